#!/usr/bin/env bash
# The real lumora's start-up failures on SDL's dummy video driver: each text
# reaches standard error and the program ends with exit code 0. Arguments are
# joined by single spaces into one file name.
#
# Usage: run_lumora_failures.sh LUMORA
set -uo pipefail
lumora=$1
export SDL_VIDEODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect EXPECTED_TEXT ARGUMENT...: lumora with the arguments prints the text and exits with 0.
expect() {
  local want=$1; shift
  local got status
  got=$("$lumora" "$@" 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [ "$got" != "$want" ]; then
    echo "FAIL: lumora $*: exit code $status (expected 0), output: [$got] (expected [$want])"
    failed=1
  else
    echo "PASS: lumora $*: $want"
  fi
}

expect "Must supply filename on command line!"
expect "Problem with file: $work/my picture.pcx (Can't open file)
no such file, or it cannot be read" "$work/my" "picture.pcx"
printf 'GIF89a' >"$work/picture.jpg"
expect "Problem with file: $work/picture.jpg (Invalid filename or extension)
no picture format reads this extension (PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM, IFF do)" "$work/picture.jpg"
exit $failed
