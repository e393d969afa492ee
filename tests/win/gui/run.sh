#!/usr/bin/env bash
# Runs the window shell's display tests (the program given, and its
# arguments) in a virtual X server, with a temporary HOME and
# XDG_CONFIG_HOME so that no settings of the user are read or written.
#
#   run.sh [--window-manager] PROGRAM [ARGUMENT...]
#
# With --window-manager, openbox manages the server's windows (title bars,
# frames) from before the program starts until it ends.
set -euo pipefail
if [ "${1:-}" = "--inside-xvfb" ]; then
  # Second stage, inside the server: the window manager, then the program.
  shift
  if [ "${ZAVO_TEST_WINDOW_MANAGER:-0}" = 1 ]; then
    openbox >/dev/null 2>&1 &
    wm=$!
    trap 'kill "$wm" 2>/dev/null || true' EXIT
    # The program waits for it to manage windows (tests/win/gui/window_manager.h).
  fi
  "$@"
  exit $?
fi
window_manager=0
if [ "${1:-}" = "--window-manager" ]; then
  window_manager=1
  shift
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config"
export HOME="$home" XDG_CONFIG_HOME="$home/config" GDK_BACKEND=x11
export ZAVO_TEST_WINDOW_MANAGER=$window_manager
# No desktop services in the virtual server: GTK must not wait for them.
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
# What the program writes to its working folder (the Prolog log) stays there too.
program=$(realpath "$1")
shift
here=$(realpath "$0")
cd "$home"
xvfb-run -a -s "-screen 0 1024x768x24" "$here" --inside-xvfb "$program" "$@"
