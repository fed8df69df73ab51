#!/usr/bin/env bash
# The real-window test: starts its own Xvfb at depth 24, runs the probe on the
# SDL backend, and checks from screenshots that the window shows the pattern one
# to one and then stretched, that typed keys and clicks reach the input queues,
# and that closing the window ends the probe with exit code 0.
# The Debian python3 (with Pillow) is called by its path: a stand-in may shadow it on PATH.
# Every wait is a bounded retry; the whole run is limited to 30 seconds.
set -euo pipefail
probe=$1 send_close=$2 checker=$3 shots=$4

source "$(dirname "$0")/../support/xvfb.sh"
begin_window_test 30 "probe output=probe.out" "probe errors=probe.err"
start_xvfb 640x480x24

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

"$send_close" "$wid"
wait_for_exit "$program_pid" "the probe to exit after the close request"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "probe exit code $exit_status, expected 0"
grep -q '^frames ' "$work/probe.out" || fail "the probe did not leave its loop"
echo "PASS: pattern one to one and stretched, key and mouse input, close -> exit code 0"
