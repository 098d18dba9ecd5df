#!/usr/bin/env bash
# The window stopped by the terminal that started it closing (SIGHUP) the
# way its close button stops it: the window's state is kept for the next
# start, and the program ends with status 0. (SIGTERM: window_smoke.sh.)
#
#   window_stop.sh MARROWIN_BINARY
source "$(dirname "$0")/window_session.sh"
binary=$1
state=$XDG_CONFIG_HOME/app.marrowin.desktop/.window-state.json

start_window "$binary"
wait_for_page
kill -HUP "$window_pid"
status=0
wait "$window_pid" || status=$?
window_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q "stopping on a signal (SIGHUP)" "$window_log" || fail "not stopped by the signal"
grep -q '"visible":true' "$state" 2>/dev/null || fail "no window state in $state"
echo "SIGHUP: the window closes, keeps its state, status 0"
