#!/usr/bin/env bash
# skyblaze in a real window: first its start-up failure in a folder without
# artwork (SDL's dummy driver, no display), then the real program in the
# build's artwork folder under a private Xvfb: the mouse moves the crosshair and
# turns the gun (checked from screenshots), a click fires, and Escape ends it
# with exit code 0.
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

# Typed through the server's own input (XTEST) into the focused window: a key
# event sent to the window itself could outlive it, as Escape destroys it.
xdotool windowfocus --sync "$wid"
xdotool key Escape
wait_for_exit "$program_pid" "skyblaze to exit after Escape"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "exit code $exit_status after Escape, expected 0"
echo "PASS: the crosshair followed the mouse, the gun turned, a click fired; Escape ended skyblaze with exit code 0"
