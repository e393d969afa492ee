#!/usr/bin/env bash
# Runs the program given (with its arguments) on the current X display while
# openbox manages its windows: openbox starts first, the program once openbox
# has taken the screen (the root window names its check window), and openbox
# ends with the program. The program's exit status is the script's.
set -uo pipefail
said=$(mktemp)
trap 'rm -f "$said"' EXIT
openbox --sm-disable >"$said" 2>&1 &
manager=$!
for _ in $(seq 1 200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then break; fi
  if ! kill -0 "$manager" 2>/dev/null; then
    echo "openbox did not start:" >&2
    cat "$said" >&2
    exit 1
  fi
  sleep 0.05
done
export ZAVO_WINDOW_MANAGER=openbox
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$status"
