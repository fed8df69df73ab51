#!/usr/bin/env bash
# skyblaze in a real window: first its start-up failure in a folder without
# artwork (SDL's dummy driver, no display), then the real program in the
# build's artwork folder under a private Xvfb: the mouse moves the crosshair and
# turns the gun (checked from screenshots), a click fires, F11 shows the game
# fullscreen centred on black with the crosshair under the pointer, Alt+Enter
# brings the window back, and Escape ends it with exit code 0.
# The Debian python3 (with Pillow) and convert are called by their paths: stand-ins may shadow them on PATH.
# Every wait is a bounded retry; the whole run is limited to 60 seconds.
#
# Usage: run_skyblaze_xvfb.sh SKYBLAZE ART_DIR CHECKER SHOTS_DIR
set -euo pipefail
skyblaze=$1 art=$2 checker=$3 shots=$4

source "$(dirname "$0")/../support/xvfb.sh"
begin_window_test 60 "skyblaze output=skyblaze.err"
skyblaze=$(realpath "$skyblaze")

mkdir "$work/empty"
status=0
got=$(cd "$work/empty" && SDL_VIDEODRIVER=dummy DISPLAY= "$skyblaze" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "without artwork: exit code $status, expected 1"
[ "$got" = "Problem loading skyblaze artwork: Can't open file" ] || fail "without artwork: printed [$got]"
echo "PASS: without artwork it prints the artwork problem with \"Can't open file\" and exits with 1"

mkdir -p "$shots"
start_xvfb 1024x768x24
(cd "$art" && exec "$skyblaze") >/dev/null 2>"$work/skyblaze.err" &
program_pid=$!
wait_for_window '^Rotorstrike$' "the skyblaze window to be mapped"

# shoot NAME X Y [CHECKER OPTION...]: screenshots until the crosshair shows at (X, Y).
shoot() {
  local name=$1 x=$2 y=$3
  shift 3
  kill -0 "$program_pid" 2>/dev/null || fail "skyblaze ended on its own"
  screenshot "$wid" "$shots/$name.png" &&
    /usr/bin/python3 "$checker" "$shots/$name.png" "$art/skyback.pcx" "$x" "$y" "$@" >"$work/shot.check"
}

# Far left and high in the sky, then right and low: the crosshair follows
# (and leaves its old place), the gun turns from its far-left to its right image.
xdotool mousemove --window "$wid" 100 110
retry "the crosshair at (100, 110) (see $work/shot.check)" shoot aim-left 100 110
cat "$work/shot.check"
xdotool mousemove --window "$wid" 560 300
retry "the crosshair at (560, 300) and the gun turned (see $work/shot.check)" \
  shoot aim-right 560 300 --away 100 110 --gun-unlike "$shots/aim-left.png"
cat "$work/shot.check"

xdotool click 1
sleep_until() { [ "$SECONDS" -ge "$1" ]; }
until_time=$((SECONDS + 1))
retry "a second of play after firing" sleep_until "$until_time"
kill -0 "$program_pid" 2>/dev/null || fail "skyblaze ended after the click"

# F11: the window covers the 1024 by 768 screen, the 640 by 480 game at
# (192, 144) on black; the pointer at screen (292, 254) puts the crosshair on
# canvas (100, 110).
xdotool windowfocus --sync "$wid"
xdotool key F11
covers() { xdotool getwindowgeometry "$wid" | tr -d ' \n' | grep -q 'Position:0,0.*Geometry:1024x768'; }
retry "the window to cover the screen" covers
xdotool mousemove 292 254
shoot_fullscreen() {
  kill -0 "$program_pid" 2>/dev/null || fail "skyblaze ended on its own"
  xwd -silent -root >"$work/root.xwd" 2>/dev/null &&
    /usr/bin/convert "xwd:$work/root.xwd" "png:$shots/fullscreen.png" 2>/dev/null &&
    /usr/bin/convert "$shots/fullscreen.png" -crop 640x480+192+144 +repage "png:$shots/fullscreen-game.png" &&
    /usr/bin/python3 "$checker" "$shots/fullscreen-game.png" "$art/skyback.pcx" 100 110 >"$work/shot.check" &&
    /usr/bin/python3 -c '
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
for point in [(0, 0), (191, 400), (832, 400), (500, 143), (500, 624), (1023, 767)]:
    if image.getpixel(point) != (0, 0, 0):
        sys.exit(f"border at {point} is {image.getpixel(point)}")
' "$shots/fullscreen.png" >>"$work/shot.check" 2>&1
}
retry "the game centred on black with the crosshair at (100, 110) (see $work/shot.check)" shoot_fullscreen
cat "$work/shot.check"
xdotool key alt+Return
windowed() { xdotool getwindowgeometry "$wid" | tr -d ' ' | grep -q 'Geometry:640x480'; }
retry "the window back at 640 by 480" windowed
echo "PASS: F11 covered the screen with the game centred on black and the crosshair under the pointer; Alt+Enter came back"

# Typed through the server's own input (XTEST) into the focused window: a key
# event sent to the window itself could outlive it, as Escape destroys it.
xdotool windowfocus --sync "$wid"
xdotool key Escape
wait_for_exit "$program_pid" "skyblaze to exit after Escape"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "exit code $exit_status after Escape, expected 0"
echo "PASS: the crosshair followed the mouse, the gun turned, a click fired; Escape ended skyblaze with exit code 0"
