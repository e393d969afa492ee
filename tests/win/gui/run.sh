#!/usr/bin/env bash
# Runs the window shell's display tests (the program given, and its
# arguments) in a virtual X server, with a temporary HOME and
# XDG_CONFIG_HOME so that no settings of the user are read or written.
# With --window-manager first, openbox manages the server's windows while the
# program runs (ZAVO_WINDOW_MANAGER=openbox tells the tests).
#
# The server picks a free display itself and says which once it takes
# connections (-displayfd), and it has ended when this script ends: a server
# still closing down while the next one starts can take away the display the
# next one was given (its clients then cannot connect). It does not reset
# when its last client leaves (-noreset): a client connecting meanwhile, such
# as openbox just after a check of the screen, would be refused.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
manager=()
if [ "${1:-}" = "--window-manager" ]; then
  shift
  manager=("$here/with_window_manager.sh")
fi
home=$(mktemp -d)
server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap stop_server EXIT
mkdir -p "$home/config"
export HOME="$home" XDG_CONFIG_HOME="$home/config" GDK_BACKEND=x11
# No desktop services in the virtual server: GTK must not wait for them.
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XAUTHORITY
# What the program writes to its working folder (the Prolog log) stays there too.
program=$(realpath "$1")
shift
cd "$home"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$home/display" 2>"$home/server.log" &
server=$!
display=
for _ in $(seq 1 300); do
  display=$(head -n 1 "$home/display" 2>/dev/null || true)
  if [ -n "$display" ]; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$home/server.log" >&2
  exit 1
fi
export DISPLAY=":$display"
set +e
"${manager[@]}" "$program" "$@"
status=$?
set -e
exit "$status"
