#!/usr/bin/env bash
# Runs a command in a virtual X display of its own. Tests that draw in one shared display wait on each
# other's frames, and on a busy machine an animation there may not get a single frame for seconds.
# Xvfb picks a free display number itself (-displayfd), so tests started together never race for one.
set -uo pipefail
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null; }
xvfb=$XVFB_PID
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
if ! read -r -t 60 number <&"${XVFB[0]}"; then
  echo "with_display: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
