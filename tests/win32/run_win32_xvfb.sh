#!/usr/bin/env bash
# The Win32 backend in real windows: Windows executables under Wine on a
# private Xvfb. Usage: run_win32_xvfb.sh unit|probe|skyblaze|blokspin|lumora EXE CHECKER [...]
#   unit: the backend's own GoogleTest suite, on a real display.
#   probe: the window opens at its size and shows the canvas pixels exactly;
#     a new colour table shows; keys, clicks and the wheel arrive as messages;
#     a message box appears and goes away on Return; fullscreen stretches the
#     copy, and leaving it gives back the size; Escape ends it with 0.
#   skyblaze: the backdrop is on screen, a click fires, Escape exits 0.
#   blokspin: two screenshots a moment apart differ (the cubes move).
#   lumora (EXE CHECKER LINUX_LUMORA PICTURE): lumora.exe shows the picture
#     with exactly the pixels the Linux lumora shows, also from a folder
#     named Bilder/Grüße/Фото.
# The Debian python3 (with Pillow) is called by its path: stand-ins may shadow it on PATH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/support/xvfb.sh"
kind=$1 exe=$2 checker=$3 art=${4:-}
begin_window_test 120 "program log=program.log" "probe log=probe.log" "Xvfb=xvfb.log"
start_xvfb 800x600x24
wine_run="$root/scripts/wine-run"

logged() { grep -qx "$1" "$work/probe.log" 2>/dev/null; }
wait_logged() { retry "the probe to log '$1'" logged "$1"; }
# Without a window manager Wine activates a window when it is clicked; keys
# then go to it.
focus() { xdotool windowfocus "$1" 2>/dev/null || true; }
# press KEY LINE: the key again until the probe logs the line (the click that
# activates the window may still be on its way when the first one goes).
press() {
  local key=$1 line=$2
  pressed() { focus "$wid"; xdotool key "$key"; logged "$line" || { sleep 0.2; logged "$line"; }; }
  retry "the probe to log '$line'" pressed
}
shot_matches() { screenshot "$wid" "$work/shot.png" && /usr/bin/python3 "$checker" "$work/shot.png" "$@" >"$work/check.log" 2>&1; }

case $kind in
unit)
  "$wine_run" --fresh "$exe" --gtest_brief=1 >"$work/program.log" 2>&1 || { cat "$work/program.log"; fail "the backend's tests failed"; }
  tail -n 3 "$work/program.log"
  "$wine_run" --stop
  ;;
probe)
  "$wine_run" --fresh "$exe" "$work/probe.log" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_logged "ready 240 160"
  wait_for_window '^palette8 probe$' "the probe's window"
  size=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  [ "$size" = "240x160" ] || fail "the client area is $size, not 240x160"
  retry "the pattern on screen" shot_matches 0 || true
  shot_matches 0 || fail "the client area does not show the canvas: $(cat "$work/check.log")"
  echo "probe: $(cat "$work/check.log")"

  xdotool mousemove --window "$wid" 17 42 click 1
  wait_logged "click 17 42"
  xdotool mousemove --window "$wid" 100 90 click 3
  wait_logged "right 100 90"
  xdotool mousemove --window "$wid" 60 30 click 2
  wait_logged "middle 60 30"
  xdotool click 4
  wait_logged "wheel 120 at 60"
  xdotool click 5
  wait_logged "wheel -120 at 60"
  press p "palette"
  retry "the new colours on screen" shot_matches 1
  echo "probe: after the colour change, $(cat "$work/check.log")"

  press a "key 65 0"
  wait_logged "char 97"
  wait_logged "keyup 65"
  press Return "key 13 13"
  echo "probe: keys, clicks and the wheel arrived as messages"

  press m "box open"
  box_shown() { box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n1) && [ -n "$box" ]; }
  retry "the message box" box_shown
  focus "$box"
  xdotool key Return
  wait_logged "box closed"
  box_gone() { ! xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; }
  retry "the message box to go" box_gone
  echo "probe: the message box appeared and went away on Return"

  press f "fullscreen 1"
  wait_logged "size 800 600"
  retry "the stretched copy" shot_matches 1 800 600
  echo "probe: fullscreen, the copy stretched to 800x600: $(cat "$work/check.log")"

  press w "windowed 1"
  wait_logged "size 240 160"
  retry "the pattern one to one again" shot_matches 1
  echo "probe: back from fullscreen at 240x160, $(cat "$work/check.log")"

  press Escape "quit"
  wait_for_exit "$program_pid" "the probe to end"
  program_pid=""
  [ "$exit_status" -eq 0 ] || fail "the probe ended with $exit_status"
  ;;
skyblaze | blokspin)
  cp "$art"/* "$work/"
  (cd "$work" && exec "$wine_run" --fresh "$exe") >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for_window '.' "a window of $kind"
  big_window() {
    wid=$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
      g=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')
      [ "${g%x*}" -ge 320 ] 2>/dev/null && echo "$w" && break; done) && [ -n "$wid" ]
  }
  retry "the program's window" big_window
  if [ "$kind" = skyblaze ]; then
    retry "the backdrop on screen" shot_matches backdrop
    echo "skyblaze: $(cat "$work/check.log")"
    cp "$work/shot.png" "$work/before.png"
    focus "$wid"
    xdotool mousemove --window "$wid" 320 150 click 1
    fired() { screenshot "$wid" "$work/shot.png" && /usr/bin/python3 "$checker" "$work/before.png" fired "$work/shot.png" >"$work/check.log" 2>&1; }
    retry "a shot fired" fired
    echo "skyblaze: $(cat "$work/check.log")"
  else
    screenshot "$wid" "$work/first.png" || fail "no screenshot"
    moved() { screenshot "$wid" "$work/shot.png" && /usr/bin/python3 "$checker" "$work/first.png" moved "$work/shot.png" >"$work/check.log" 2>&1; }
    retry "the cubes to move" moved
    echo "blokspin: $(cat "$work/check.log")"
  fi
  # The click that activates the window may still be on its way: Escape
  # again until the program has ended.
  xdotool mousemove --window "$wid" 10 10 click 1
  escaped() { focus "$wid"; xdotool key Escape; ! kill -0 "$program_pid" 2>/dev/null || { sleep 0.2; ! kill -0 "$program_pid" 2>/dev/null; }; }
  retry "$kind to end on Escape" escaped
  wait_for_exit "$program_pid" "$kind to end"
  program_pid=""
  [ "$exit_status" -eq 0 ] || fail "$kind ended with $exit_status"
  ;;
lumora)
  linux_lumora=$4 picture=$5
  [ -x "$linux_lumora" ] || fail "no Linux lumora at $linux_lumora to compare with (make build first)"
  cp "$picture" "$work/picture.pcx"
  one_window() { wid=$(xdotool search --onlyvisible --name 'picture.pcx' 2>/dev/null | head -n1) && [ -n "$wid" ]; }
  painted() { screenshot "$wid" "$work/$1.png" && /usr/bin/python3 "$checker" "$work/$1.png" painted >"$work/check.log" 2>&1; }
  (cd "$work" && exec "$linux_lumora" picture.pcx) >"$work/program.log" 2>&1 &
  program_pid=$!
  retry "the Linux lumora's window" one_window
  retry "the Linux lumora's picture" painted linux
  kill "$program_pid"; wait "$program_pid" 2>/dev/null || true
  program_pid=""
  gone() { ! xdotool search --onlyvisible --name 'picture.pcx' >/dev/null 2>&1; }
  retry "the Linux lumora's window to go" gone
  (cd "$work" && exec "$wine_run" --fresh "$exe" picture.pcx) >"$work/program.log" 2>&1 &
  program_pid=$!
  retry "lumora.exe's window" one_window
  same() { painted windows && /usr/bin/python3 "$checker" "$work/linux.png" same "$work/windows.png" >"$work/check.log" 2>&1; }
  retry "lumora.exe to show what the Linux lumora shows" same
  echo "lumora: $(cat "$work/check.log")"
  kill "$program_pid"; wait "$program_pid" 2>/dev/null || true
  program_pid=""

  # A name outside any ANSI code page, given on the command line.
  mkdir -p "$work/Bilder/Grüße/Фото"
  cp "$picture" "$work/Bilder/Grüße/Фото/Straße.pcx"
  (cd "$work" && exec "$wine_run" --fresh "$exe" "Bilder/Grüße/Фото/Straße.pcx") >"$work/program.log" 2>&1 &
  program_pid=$!
  one_window() { wid=$(xdotool search --onlyvisible --name 'Straße.pcx' 2>/dev/null | head -n1) && [ -n "$wid" ]; }
  retry "lumora.exe's window on Bilder/Grüße/Фото/Straße.pcx" one_window
  retry "the picture from Bilder/Grüße/Фото" same
  echo "lumora: Bilder/Grüße/Фото/Straße.pcx opened, $(cat "$work/check.log")"
  kill "$program_pid"; wait "$program_pid" 2>/dev/null || true
  program_pid=""
  "$wine_run" --stop
  ;;
*) fail "unknown test $kind" ;;
esac
echo "PASS: $kind"
