# Shared by the real-window test scripts (source it): the test's scratch
# folder, deadline and failure report, a bounded retry and a private virtual
# X server.
#
# start_xvfb takes an explicit display number rather than -displayfd: an
# explicit display is locked before the server opens its sockets, so two tests
# starting servers at the same moment can never end up sharing one display
# (with -displayfd they can, and a program then talks to the other test's server).

# begin_window_test SECONDS [LABEL=FILE...]: makes the scratch folder (work) and
# limits the whole run to SECONDS from now (deadline). On exit, however the test
# ends, the program under test (program_pid, empty when none runs) is killed,
# Xvfb is stopped and the scratch folder removed. It defines fail MESSAGE,
# which prints the message, then each FILE (named relative to work) under its
# LABEL, and exits with 1. Scripts that only borrow start_xvfb set work,
# deadline and fail themselves.
begin_window_test() {
  work=$(mktemp -d)
  deadline=$((SECONDS + $1))
  shift
  failure_logs=("$@")
  xvfb_pid="" program_pid=""
  trap end_window_test EXIT
  fail() {
    local log
    echo "FAIL: $*"
    for log in "${failure_logs[@]}"; do
      echo "--- ${log%%=*}:"
      cat "$work/${log#*=}" 2>/dev/null || true
    done
    exit 1
  }
}

end_window_test() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}

# retry DESCRIPTION COMMAND...: runs the command every 50 ms until it succeeds, within the deadline.
retry() {
  local what=$1; shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.05
  done
}

# start_xvfb SCREEN [XVFB_ARGUMENT...] (e.g. 640x480x24): starts Xvfb on a free
# display, exports DISPLAY and sets xvfb_pid. Stop it with stop_xvfb.
# -noreset: by default the server resets when its last client leaves (the
# readiness check below, or a program that has just ended), and on a busy
# machine a program connecting during the reset fails to open the display.
start_xvfb() {
  local screen=$1 display attempt
  shift
  for attempt in $(seq 1 40); do
    display=$(( 100 + (RANDOM + $$ + attempt * 7919) % 5000 ))
    [ -e "/tmp/.X${display}-lock" ] && continue
    Xvfb ":$display" -screen 0 "$screen" -nolisten tcp -noreset "$@" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # Ready once the display's lock names our server and its socket answers; a
    # server that finds the display taken exits at once. Until then another
    # test's server may be answering on that display, hence the lock check.
    while kill -0 "$xvfb_pid" 2>/dev/null; do
      if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X${display}-lock")" = "$xvfb_pid" ] &&
        DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$display"
        unset SDL_VIDEODRIVER WAYLAND_DISPLAY
        return 0
      fi
      [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for Xvfb on :$display"
      sleep 0.05
    done
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  fail "could not start Xvfb (see $work/xvfb.log)"
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# wait_for_window TITLE_PATTERN DESCRIPTION: waits until a visible window's
# title matches the pattern (xdotool's regular expression); sets wid.
wait_for_window() {
  local pattern=$1
  visible_window() { wid=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1) && [ -n "$wid" ]; }
  retry "$2" visible_window
}

# screenshot WINDOW PNG: the window's picture as it is on the server, written as a PNG.
screenshot() {
  xwd -silent -id "$1" >"$work/screenshot.xwd" 2>/dev/null &&
    /usr/bin/convert "xwd:$work/screenshot.xwd" "png:$2" 2>/dev/null
}

# wait_for_exit PID DESCRIPTION: waits until the process has ended; sets
# exit_status to its exit code.
wait_for_exit() {
  local pid=$1
  process_ended() { ! kill -0 "$pid" 2>/dev/null; }
  retry "$2" process_ended
  exit_status=0
  wait "$pid" || exit_status=$?
}
