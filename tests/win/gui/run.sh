#!/usr/bin/env bash
# Runs the window shell's display tests (the program given, and its
# arguments) in a virtual X server, with a temporary HOME and
# XDG_CONFIG_HOME so that no settings of the user are read or written.
# With --window-manager first, openbox manages the server's windows while the
# program runs (ZAVO_WINDOW_MANAGER=openbox tells the tests).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
manager=()
if [ "${1:-}" = "--window-manager" ]; then
  shift
  manager=("$here/with_window_manager.sh")
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config"
export HOME="$home" XDG_CONFIG_HOME="$home/config" GDK_BACKEND=x11
# No desktop services in the virtual server: GTK must not wait for them.
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
# What the program writes to its working folder (the Prolog log) stays there too.
program=$(realpath "$1")
shift
cd "$home"
exec xvfb-run -a -s "-screen 0 1024x768x24" "${manager[@]}" "$program" "$@"
