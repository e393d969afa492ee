#!/usr/bin/env bash
# Checks that the editor's folders include one way: a file may include the
# headers of its own folder and of the folders below it, never of a folder
# above it or beside it. From the bottom:
#   document   the document, its items, layers, names, undo, settings, files
#              and the interfaces to the window layer
#   views      projection, painters and view operations
#   dialogs    dialog fields, options, parameters and libraries
#   commands   object, lamp, camera, material, texture, mapping, layer and
#              animation commands
#   mouse      mouse modes, picking, pop-up menus and drag steps
#   prolog     the Prolog system, its scene predicates and the console bridge
#              (beside mouse)
#   requests   the request table, which calls the operation of each request
#   import     DXF, RAW and 3-D text imports
#   modules    the editor modules of every model, lamp, material and mapping
# Usage: check_editor_layers.sh [SRC_DIR]; prints each include that runs the
# wrong way and exits 1 when there is one.
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
order=(document views dialogs commands mouse prolog requests import modules)
declare -A rank=([document]=0 [views]=1 [dialogs]=2 [commands]=3 [mouse]=4 [prolog]=4 [requests]=5 [import]=6
  [modules]=7)
faults=0
for folder in "${order[@]}"; do
  dir="$src/editor/$folder"
  [ -d "$dir" ] || { echo "missing folder src/editor/$folder" >&2; faults=1; continue; }
  while IFS=: read -r file _ include; do
    target=$(sed -E 's|.*"editor/([a-z_]+)/.*|\1|' <<<"$include")
    if [ -z "${rank[$target]+set}" ]; then
      echo "${file#"$src"/}: $include names no editor folder" >&2
      faults=1
    elif [ "$target" != "$folder" ] && [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
      echo "${file#"$src"/}: $include runs from $folder to $target" >&2
      faults=1
    fi
  done < <(grep -HnE '^\s*#\s*include\s*"editor/' "$dir"/*.h "$dir"/*.cpp 2>/dev/null || true)
done
# Every file of the editor stands in one of the folders.
for file in "$src"/editor/*; do
  if [ -f "$file" ]; then
    echo "${file#"$src"/}: outside the editor's folders" >&2
    faults=1
  fi
done
exit "$faults"
