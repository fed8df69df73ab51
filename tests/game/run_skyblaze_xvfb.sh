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

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- skyblaze output:"; cat "$work/skyblaze.err" 2>/dev/null || true; exit 1; }
deadline=$((SECONDS + 60))

source "$(dirname "$0")/../support/xvfb.sh"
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
game_pid=$!
find_window() { wid=$(xdotool search --onlyvisible --name '^Rotorstrike$' 2>/dev/null | head -n1) && [ -n "$wid" ]; }
retry "the skyblaze window to be mapped" find_window

# shoot NAME X Y [CHECKER OPTION...]: screenshots until the crosshair shows at (X, Y).
shoot() {
  local name=$1 x=$2 y=$3
  shift 3
  kill -0 "$game_pid" 2>/dev/null || fail "skyblaze ended on its own"
  xwd -silent -id "$wid" >"$work/shot.xwd" 2>/dev/null &&
    /usr/bin/convert "xwd:$work/shot.xwd" "png:$shots/$name.png" 2>/dev/null &&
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
kill -0 "$game_pid" 2>/dev/null || fail "skyblaze ended after the click"

# Typed through the server's own input (XTEST) into the focused window: a key
# event sent to the window itself could outlive it, as Escape destroys it.
xdotool windowfocus --sync "$wid"
xdotool key Escape
game_exited() { ! kill -0 "$game_pid" 2>/dev/null; }
retry "skyblaze to exit after Escape" game_exited
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit code $status after Escape, expected 0"
echo "PASS: the crosshair followed the mouse, the gun turned, a click fired; Escape ended skyblaze with exit code 0"
