#!/usr/bin/env bash
# The layering check of the editor's folders passes a tree whose includes run
# down, and names each include that runs up or sideways.
# Usage: check_editor_layers_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in document views dialogs commands mouse prolog requests import modules; do
  mkdir -p "$work/editor/$folder"
done
echo '#include "editor/document/a.h"' >"$work/editor/commands/b.cpp"
echo '#include "editor/commands/b.h"' >"$work/editor/mouse/c.cpp"
echo '#include "editor/mouse/c.h"' >"$work/editor/mouse/c.cpp"
if ! "$check" "$work"; then
  echo "a tree whose includes run down was refused" >&2
  exit 1
fi
echo '#include "editor/mouse/c.h"' >"$work/editor/dialogs/d.h"
echo '#include "editor/prolog/e.h"' >"$work/editor/mouse/e.cpp"
echo '#include "editor/e.h"' >"$work/editor/modules/f.cpp"
touch "$work/editor/loose.cpp"
if out=$("$check" "$work" 2>&1); then
  echo "includes that run up or sideways passed" >&2
  exit 1
fi
for expected in \
  'editor/dialogs/d.h: #include "editor/mouse/c.h" runs from dialogs to mouse' \
  'editor/mouse/e.cpp: #include "editor/prolog/e.h" runs from mouse to prolog' \
  'editor/modules/f.cpp: #include "editor/e.h" names no editor folder' \
  'editor/loose.cpp: outside the editor'"'"'s folders'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "missing from the report: $expected" >&2
    echo "$out" >&2
    exit 1
  fi
done
