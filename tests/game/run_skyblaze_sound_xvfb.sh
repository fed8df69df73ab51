#!/usr/bin/env bash
# skyblaze heard in a real window. First with a sound device that is not
# there: the game plays, standard error holds only the one line that says so
# (none of the sound library's own complaints), and Escape ends it with 0.
# Then the real program under a private Xvfb with SDL's disk audio driver,
# which writes the sound it is given to a file at the pace of a sound card. The mouse aims into the empty sky on the left and
# fires three times; the sound file's length just before and after each click
# marks where in the sound the click came, and the checker finds one shot's
# onset in each of those places and none before the first. Escape ends the
# program with exit code 0. Every wait is a bounded retry; the whole run is
# limited to 60 seconds.
#
# Usage: run_skyblaze_sound_xvfb.sh SKYBLAZE ART_DIR CHECKER
set -euo pipefail
skyblaze=$1 art=$2 checker=$3

source "$(dirname "$0")/../support/xvfb.sh"
begin_window_test 60 "skyblaze output=skyblaze.err" "sound check=sound.check"
skyblaze=$(realpath "$skyblaze")
sound="$work/sound.raw"
bytes_per_second=$((44100 * 4))

start_xvfb 1024x768x24
# A sanitizer build's leak checker lists its suppressions at exit; not here.
(cd "$art" && SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 LSAN_OPTIONS=print_suppressions=0 exec "$skyblaze") \
  >/dev/null 2>"$work/skyblaze.err" &
program_pid=$!
wait_for_window '^Rotorstrike$' "the skyblaze window to be mapped (no device)"
said_silent() { grep -q "no sound device" "$work/skyblaze.err"; }
retry "skyblaze to say it has no sound device" said_silent
xdotool mousemove --window "$wid" 300 200 click --window "$wid" 1
xdotool windowfocus --sync "$wid"
xdotool key Escape
wait_for_exit "$program_pid" "skyblaze without a device to exit after Escape"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "without a device: exit code $exit_status after Escape, expected 0"
[ "$(cat "$work/skyblaze.err")" = "no sound device: playing silently" ] || fail "without a device, standard error held more"
echo "PASS: without a sound device skyblaze plays silently, says so in one line, and Escape ends it with 0"

(cd "$art" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" exec "$skyblaze") >/dev/null 2>"$work/skyblaze.err" &
program_pid=$!
wait_for_window '^Rotorstrike$' "the skyblaze window to be mapped"

sound_bytes() { stat -c %s "$sound" 2>/dev/null || echo 0; }
# sound_reaches BYTES: the sound file has grown to at least BYTES.
sound_reaches() { [ "$(sound_bytes)" -ge "$1" ]; }
retry "the disk audio driver to write a quarter second" sound_reaches $((bytes_per_second / 4))

xdotool mousemove --window "$wid" 60 60
retry "half a second of sound after aiming" sound_reaches $(($(sound_bytes) + bytes_per_second / 2))
clicks=()
for shot in 1 2 3; do
  kill -0 "$program_pid" 2>/dev/null || fail "skyblaze ended on its own"
  before=$(sound_bytes)
  xdotool click --window "$wid" 1
  after=$(sound_bytes)
  clicks+=("$before:$after")
  retry "0.7 seconds of sound after shot $shot" sound_reaches $((after + bytes_per_second * 7 / 10))
done

xdotool windowfocus --sync "$wid"
xdotool key Escape
wait_for_exit "$program_pid" "skyblaze to exit after Escape"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "exit code $exit_status after Escape, expected 0"
grep -q "no sound device" "$work/skyblaze.err" && fail "the disk driver gave no device"
/usr/bin/python3 "$checker" "$sound" 44100 "${clicks[@]}" >"$work/sound.check" || fail "the shots' onsets"
cat "$work/sound.check"
echo "PASS: each of three clicks is heard as a shot where it came in the sound; Escape ended skyblaze with exit code 0"
