#!/usr/bin/env bash
# lumora where no display answers (a terminal over ssh): with DISPLAY and
# WAYLAND_DISPLAY unset and no video driver named, opening a good picture must
# fail at once with "Can't create window" on standard error and exit code 1,
# instead of running in a window nobody can see. A run still going after the
# limit is stopped and fails the test.
# The Debian python3 (with Pillow) is called by its path: a stand-in may shadow it on PATH.
#
# Usage: run_lumora_no_display.sh LUMORA
set -uo pipefail
lumora=$1
limit=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 -c 'import sys; from PIL import Image; Image.new("P", (16, 8), 3).save(sys.argv[1])' \
  "$work/picture.pcx" || { echo "FAIL: could not write the test picture"; exit 1; }

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  timeout --kill-after=1 "$limit" "$lumora" "$work/picture.pcx" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "FAIL: lumora was still running after ${limit} s with no display"
  exit 1
fi
if [ "$status" -ne 1 ]; then
  echo "FAIL: exit code $status, expected 1; standard error:"; cat "$work/err"
  exit 1
fi
if ! grep -qx "Can't create window" "$work/err"; then
  echo "FAIL: \"Can't create window\" missing from standard error:"; cat "$work/err"
  exit 1
fi
echo "PASS: no display -> \"Can't create window\", exit code 1"
