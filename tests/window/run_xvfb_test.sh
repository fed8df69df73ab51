#!/usr/bin/env bash
# The real-window test: starts its own Xvfb at depth 24, runs the probe on the
# SDL backend, and checks from screenshots that the window shows the pattern one
# to one and then stretched, that typed keys and clicks reach the input queues,
# that a table of keys arrives as key codes with key-up after key-down and the
# held state between, that ten quick clicks are ten presses, that F11 covers
# the screen with the pattern centred at a whole scale and maps a click back to
# its canvas pixel, and that closing the window ends the probe with exit code 0.
# A second probe plays with SDL's virtual game controller: its pad arrives as a
# pad with its button and stick, in messages and in the pad state.
# The Debian python3 (with Pillow) is called by its path: a stand-in may shadow it on PATH.
# Every wait is a bounded retry; the whole run is limited to 60 seconds.
set -euo pipefail
probe=$1 send_close=$2 checker=$3 shots=$4

source "$(dirname "$0")/../support/xvfb.sh"
begin_window_test 60 "probe output=probe.out" "probe errors=probe.err"
start_xvfb 800x600x24

title="palette8 probe $$"
"$probe" "$title" >"$work/probe.out" 2>"$work/probe.err" &
program_pid=$!

wait_for_window "^${title}\$" "the probe window to be mapped"
mkdir -p "$shots"

# shoot NAME WIDTH HEIGHT: a screenshot of the window that shows the pattern at that size.
shoot() {
  screenshot "$wid" "$shots/$1.png" &&
    /usr/bin/python3 "$checker" "$shots/$1.png" "$2" "$3" >"$work/$1.check"
}
retry "the pattern one to one (see $work/one_to_one.check)" shoot one_to_one 64 48
cat "$work/one_to_one.check"

xdotool windowsize "$wid" 128 96
retry "the probe to report the new size" grep -q '^size 128 96$' "$work/probe.out"
retry "the stretched pattern" shoot stretched 128 96
cat "$work/stretched.check"

xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 10 12
xdotool type --delay 20 "a"
xdotool key Escape
xdotool click 1
xdotool click 3
retry "the typed character" grep -q '^key 97$' "$work/probe.out"
retry "Escape" grep -q '^key 27$' "$work/probe.out"
retry "the left click" grep -q '^mouse 2 10 12$' "$work/probe.out"
retry "the left button release" grep -q '^mouse 3 10 12$' "$work/probe.out"
retry "the right click" grep -q '^mouse 5 10 12$' "$work/probe.out"

# Each key of the table arrives with its code, held until its key-up.
# keysym:code pairs (the Windows virtual-key numbers).
keys="Left:37 Right:39 Up:38 Down:40 F1:112 F12:123 Escape:27 Return:13 space:32 Tab:9 BackSpace:8
  Home:36 End:35 Prior:33 Next:34 Insert:45 Delete:46 Shift_L:160 Shift_R:161 Control_L:162 Control_R:163
  Alt_L:164 a:65 z:90 0:48 9:57 minus:189 slash:191 KP_Divide:111 KP_Multiply:106"
for pair in $keys; do
  xdotool key "${pair%%:*}"
done
# in_order CODE: the key's down (held) comes before its up (released).
in_order() {
  local down up
  down=$(grep -n "^keydown $1 held 1\$" "$work/probe.out" | head -n1 | cut -d: -f1)
  up=$(grep -n "^keyup $1 held 0\$" "$work/probe.out" | head -n1 | cut -d: -f1)
  [ -n "$down" ] && [ -n "$up" ] && [ "$down" -lt "$up" ]
}
for pair in $keys; do
  retry "key ${pair%%:*} as code ${pair#*:}, down then up (see $work/probe.out)" in_order "${pair#*:}"
done
# Held while another key comes and goes.
xdotool keydown Left
retry "Left held" grep -q '^keydown 37 held 1$' "$work/probe.out"
xdotool key Up
xdotool keyup Left
held_through() { awk '/^keydown 38 held 1$/ {up = 1} up && /^keyup 38 held 0$/ {done = 1} done && /^keyup 37 held 0$/ {ok = 1} END {exit !ok}' "$work/probe.out"; }
retry "Left held through Up" held_through
echo "PASS: $(echo $keys | wc -w) keys arrived as their codes, each down then up, and Left stayed held through Up"

# Ten quick clicks: presses and double clicks, ten in all.
presses() { grep -cE '^mouse (2|4) ' "$work/probe.out" || true; }
before=$(presses)
xdotool click --repeat 10 --delay 40 1
ten_more() { [ "$(presses)" -eq $((before + 10)) ]; }
retry "ten presses from ten quick clicks (see $work/probe.out)" ten_more
grep -q '^mouse 4 ' "$work/probe.out" || fail "no double click among the quick clicks"
echo "PASS: ten quick clicks came as ten presses (double clicks among them)"

# The middle button, and the wheel a notch away from the user and back.
xdotool click 2
xdotool click 4
xdotool click 5
retry "the middle button down" grep -q '^mouse 8 ' "$work/probe.out"
retry "the middle button up" grep -q '^mouse 9 ' "$work/probe.out"
retry "the wheel a notch up" grep -q '^wheel 120$' "$work/probe.out"
retry "the wheel a notch down" grep -q '^wheel -120$' "$work/probe.out"
echo "PASS: the middle button and the wheel, a notch each way"

# F11: the window covers the 800 by 600 screen; the 64 by 48 pattern shows at
# 12 times its size (768 by 576) at (16, 12) on black.
xdotool key F11
retry "the probe to go fullscreen" grep -q '^size 800 600$' "$work/probe.out"
grep -q '^picture 16 12 784 588$' "$work/probe.out" || fail "picture not centred at scale 12: $(grep '^picture' "$work/probe.out" | tail -n1)"
covers() { xdotool getwindowgeometry "$wid" | tr -d ' ' | grep -q 'Geometry:800x600' && xdotool getwindowgeometry "$wid" | tr -d ' ' | grep -q 'Position:0,0'; }
retry "the X window to cover the screen ($(xdotool getwindowgeometry "$wid" | tr '\n' ' '))" covers
shoot_screen() {
  xwd -silent -root >"$work/root.xwd" 2>/dev/null &&
    /usr/bin/convert "xwd:$work/root.xwd" "png:$shots/fullscreen.png" 2>/dev/null &&
    /usr/bin/convert "$shots/fullscreen.png" -crop 768x576+16+12 +repage "png:$shots/fullscreen_picture.png" &&
    /usr/bin/python3 "$checker" "$shots/fullscreen_picture.png" 768 576 >"$work/fullscreen.check" &&
    /usr/bin/python3 -c '
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
for point in [(0, 0), (15, 300), (784, 300), (400, 11), (400, 588), (799, 599)]:
    if image.getpixel(point) != (0, 0, 0):
        sys.exit(f"border at {point} is {image.getpixel(point)}")
' "$shots/fullscreen.png" >>"$work/fullscreen.check" 2>&1
}
retry "the pattern at scale 12 centred on black (see $work/fullscreen.check)" shoot_screen
cat "$work/fullscreen.check"
# Screen point (16 + 12 * 5 + 6, 12 + 12 * 7 + 6) shows canvas pixel (5, 7).
xdotool mousemove 82 102 click 1
retry "the click on canvas pixel (5, 7)" grep -q '^canvas 5 7$' "$work/probe.out"
xdotool key F11
windowed_again() { [ "$(grep -c '^size 128 96$' "$work/probe.out")" -ge 2 ]; }
retry "the window back at 128 by 96" windowed_again
echo "PASS: F11 covered the screen with the pattern at scale 12 centred on black, a click mapped to its pixel, F11 came back"

"$send_close" "$wid"
wait_for_exit "$program_pid" "the probe to exit after the close request"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "probe exit code $exit_status, expected 0"
grep -q '^frames ' "$work/probe.out" || fail "the probe did not leave its loop"
echo "PASS: pattern one to one and stretched, key and mouse input, close -> exit code 0"

PROBE_VIRTUAL_PAD=1 "$probe" "$title pad" >"$work/pad.out" 2>"$work/probe.err" &
program_pid=$!
failure_logs+=("pad probe output=pad.out")
wait_for_window "^${title} pad\$" "the pad probe window to be mapped"
retry "the virtual pad to arrive as pad 0" grep -q '^pad added 0$' "$work/pad.out"
retry "South down, held" grep -q '^pad 0 button 0 down held 1$' "$work/pad.out"
retry "the left stick fully right" grep -q '^pad 0 axis 0 32767 state 1.00$' "$work/pad.out"
"$send_close" "$wid"
wait_for_exit "$program_pid" "the pad probe to exit after the close request"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "pad probe exit code $exit_status, expected 0"
echo "PASS: SDL's virtual game controller came as pad 0 with South held and the stick at 1.00"
