#!/usr/bin/env bash
# blokspin in a real window: first its start-up failures in a folder without
# artwork (SDL's dummy driver) and with artwork but no display, then, in the
# folder of test artwork, the real program under a private Xvfb: a screenshot must show textured cubes
# over the background, and Escape must end it with exit code 0.
# The Debian python3 (with Pillow) and convert are called by their paths: stand-ins may shadow them on PATH.
# Every wait is a bounded retry; the whole run is limited to 60 seconds.
#
# Usage: run_blokspin_xvfb.sh BLOKSPIN WRITE_TEST_ARTWORK CHECKER SHOTS_DIR
set -euo pipefail
blokspin=$1 write_artwork=$2 checker=$3 shots=$4

source "$(dirname "$0")/../support/xvfb.sh"
begin_window_test 60 "blokspin output=blokspin.err"
blokspin=$(realpath "$blokspin")

mkdir "$work/empty"
status=0
got=$(cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$blokspin" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "without artwork: exit code $status, expected 1"
[ "$got" = "Can't load texture maps!" ] || fail "without artwork: printed [$got]"
echo "PASS: without artwork it prints \"Can't load texture maps!\" and exits with 1"

mkdir "$work/art" "$shots" -p
"$write_artwork" "$work/art" || fail "could not write the test artwork"
# Where no display answers, the window cannot be made: it says so and stops at once.
status=0
got=$(cd "$work/art" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout --kill-after=1 5 "$blokspin" 2>&1) ||
  status=$?
[ "$status" -eq 1 ] || fail "without a display: exit code $status, expected 1"
printf '%s\n' "$got" | grep -qx "Can't create window" || fail "without a display: printed [$got]"
echo "PASS: without a display it prints \"Can't create window\" and exits with 1"
start_xvfb 1024x768x24

(cd "$work/art" && exec "$blokspin") >/dev/null 2>"$work/blokspin.err" &
program_pid=$!
wait_for_window '^Spinning Blocks$' "the blokspin window to be mapped"

# Cubes start small in the distance: shoot until one is near enough to show its texture.
shoot() {
  kill -0 "$program_pid" 2>/dev/null || fail "blokspin ended on its own"
  screenshot "$wid" "$shots/blokspin.png" &&
    /usr/bin/python3 "$checker" "$shots/blokspin.png" "$work/art/tmaps.pcx" >"$work/shot.check"
}
retry "textured cubes over the background (see $work/shot.check)" shoot
cat "$work/shot.check"

# Typed through the server's own input (XTEST) into the focused window: a key
# event sent to the window itself could outlive it, as Escape destroys it.
xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 10 10
xdotool key Escape
wait_for_exit "$program_pid" "blokspin to exit after Escape"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "exit code $exit_status after Escape, expected 0"
echo "PASS: textured cubes shown over the background; Escape ended blokspin with exit code 0"
