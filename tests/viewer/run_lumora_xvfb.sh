#!/usr/bin/env bash
# lumora in a real window: starts its own Xvfb, opens each picture with the
# real program on the SDL backend, compares screenshots with what the window
# should show (one to one, and stretched after a resize) and with Pillow's
# decode (every pixel exact, or a small mean error for pictures of more than
# 236 colours), closes the window as a window manager would and expects exit
# code 0. Besides the pictures named, it opens a palette PNG that Pillow
# writes for it and PHOTO written by Pillow as an RGB PNG. Last, lumora closes
# on q and on Escape, the second time from fullscreen (F11).
# The Debian python3 (with Pillow) and convert are called by their paths: stand-ins may shadow them on PATH.
# Every wait is a bounded retry; the whole run is limited to 60 seconds.
#
# Usage: run_lumora_xvfb.sh LUMORA SEND_CLOSE LUMORA_REFERENCE CHECKER PNG_MAKER PHOTO SHOTS_DIR EXPECTATION=PICTURE...
# where EXPECTATION is exact or close.
set -euo pipefail
lumora=$1 send_close=$2 reference=$3 checker=$4 png_maker=$5 photo=$6 shots=$7
shift 7

source "$(dirname "$0")/../support/xvfb.sh"
begin_window_test 60 "lumora output=lumora.err"
start_xvfb 1024x768x24
mkdir -p "$shots" "$work/png"
/usr/bin/python3 "$png_maker" "$work/png" "$photo" || fail "Pillow could not write the PNG pictures"

for entry in "$@" "exact=$work/png/palette.png" "close=$work/png/photo.png"; do
  expectation=${entry%%=*} picture=${entry#*=}
  shot=$(basename "$picture")
  shot=${shot%.*}
  "$reference" "$picture" "$work/$shot.ppm" "$work/$shot.pgm" || fail "no reference for $picture"
  read -r width height < <(sed -n 2p "$work/$shot.ppm")

  "$lumora" "$picture" >/dev/null 2>"$work/lumora.err" &
  program_pid=$!
  title_pattern="^File: $(printf '%s' "$picture" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  wait_for_window "$title_pattern" "the window of $picture to be mapped"

  # shoot NAME SCALE: a screenshot of the window that shows the picture at that scale.
  shoot() {
    screenshot "$wid" "$shots/$1.png" &&
      /usr/bin/python3 "$checker" "$shots/$1.png" "$picture" "$work/$shot.ppm" "$2" "$expectation" \
        >"$work/$1.check"
  }
  retry "$picture one to one (see $work/$shot.check)" shoot "$shot" 1
  cat "$work/$shot.check"

  xdotool windowsize "$wid" $((width * 2)) $((height * 2))
  retry "$picture stretched (see $work/${shot}_stretched.check)" shoot "${shot}_stretched" 2
  cat "$work/${shot}_stretched.check"

  "$send_close" "$wid" || fail "could not ask the window of $picture to close"
  wait_for_exit "$program_pid" "lumora to exit after the close request"
  program_pid=""
  [ "$exit_status" -eq 0 ] || fail "lumora $picture: exit code $exit_status, expected 0"
  echo "PASS: $picture one to one and stretched, closed with exit code 0"
done

# Keys that close: q, then F11 and Escape from fullscreen.
for keys in "q" "F11 Escape"; do
  "$lumora" "$work/png/palette.png" >/dev/null 2>"$work/lumora.err" &
  program_pid=$!
  wait_for_window "^File: .*palette\.png\$" "the window of palette.png to be mapped"
  xdotool windowfocus --sync "$wid"
  if [ "$keys" != q ]; then
    xdotool key F11
    covers() { xdotool getwindowgeometry "$wid" | tr -d ' \n' | grep -q 'Position:0,0.*Geometry:1024x768'; }
    retry "lumora fullscreen" covers
  fi
  xdotool key "${keys##* }"
  wait_for_exit "$program_pid" "lumora to close on ${keys##* }"
  program_pid=""
  [ "$exit_status" -eq 0 ] || fail "lumora after ${keys##* }: exit code $exit_status, expected 0"
done
echo "PASS: lumora closed on q, and on Escape from fullscreen, with exit code 0"
