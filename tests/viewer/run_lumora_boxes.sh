#!/usr/bin/env bash
# lumora's start-up failures as message boxes on a real X server: starts its
# own Xvfb, lets lumora fail (a missing file, then no file at all), checks
# from a screenshot that the box is mapped and shows the text, dismisses it
# with Return and with a click on its button, and expects the program's exit
# code 0 and the text on standard error as well. Then where no box may or can
# be shown, with SDL_VIDEODRIVER=offscreen and on a server without the fonts a
# box needs: standard error keeps the text and the program still ends.
# The Debian python3 (with Pillow) and convert are called by their paths: stand-ins may shadow them on PATH.
# Every wait is a bounded retry; the whole run is limited to 40 seconds.
#
# Usage: run_lumora_boxes.sh LUMORA FIND_WINDOW CHECKER SHOTS_DIR
set -euo pipefail
lumora=$1 find_window=$2 checker=$3 shots=$4

source "$(dirname "$0")/../support/xvfb.sh"
begin_window_test 40 "lumora output=lumora.err" "Xvfb output=xvfb.log"
mkdir -p "$shots"

viewer_exited() { ! kill -0 "$program_pid" 2>/dev/null; }

# finish TEXT: waits for lumora to end and expects exit code 0 with TEXT on standard error.
finish() {
  wait_for_exit "$program_pid" "lumora to exit"
  program_pid=""
  [ "$exit_status" -eq 0 ] || fail "exit code $exit_status, expected 0"
  grep -qxF "$1" "$work/lumora.err" || fail "standard error lacks [$1]"
}

# show_box NAME TEXT ARGUMENT...: starts lumora with the arguments and waits
# until its box is mapped and a screenshot of it shows TEXT; sets wid and button.
show_box() {
  local name=$1 text=$2
  shift 2
  "$lumora" "$@" >/dev/null 2>"$work/lumora.err" &
  program_pid=$!
  find_box() {
    wid=$("$find_window" Error) && [ -n "$wid" ] && return 0
    viewer_exited && fail "lumora ended without showing a box for [$text]"
    return 1
  }
  retry "the box of [$text] to be mapped" find_box
  shoot() {
    screenshot "$wid" "$shots/$name.png" &&
      /usr/bin/python3 "$checker" "$shots/$name.png" "$text" >"$work/$name.check"
  }
  retry "the box to show [$text] (see $work/$name.check)" shoot
  head -n1 "$work/$name.check"
  button=$(sed -n 's/^button //p' "$work/$name.check")
}

start_xvfb 1024x768x24

missing="$work/missing.pcx"
text="Problem with file: $missing (Can't open file)"
show_box missing_file "$text" "$missing"
xdotool windowfocus --sync "$wid"
xdotool key Return
finish "$text"
echo "PASS: [$text] shown in a box, dismissed with Return, exit code 0"

text="Must supply filename on command line!"
show_box no_file "$text"
read -r x y <<<"$button"
xdotool mousemove --window "$wid" "$x" "$y" click 1
finish "$text"
echo "PASS: [$text] shown in a box, dismissed with a click, exit code 0"

# Windows drawn into memory by request: a box would wait where nobody sees it.
text="Problem with file: $missing (Can't open file)"
SDL_VIDEODRIVER=offscreen "$lumora" "$missing" >/dev/null 2>"$work/lumora.err" &
program_pid=$!
finish "$text"
echo "PASS: SDL_VIDEODRIVER=offscreen: no box, [$text] on standard error, exit code 0"

# Only the server's two built-in fonts: no font the box can draw with.
stop_xvfb
start_xvfb 1024x768x24 -fp built-ins
text="Problem with file: $missing (Can't open file)"
"$lumora" "$missing" >/dev/null 2>"$work/lumora.err" &
program_pid=$!
finish "$text"
echo "PASS: no fonts for a box: [$text] on standard error, exit code 0"
