#!/usr/bin/env bash
# A start-up failure in the window's front door: the sentence is printed, a
# small error dialog shows it to a user who sees no terminal, and once that
# is closed the program ends with status 1.
#
#   window_start_failure.sh MARROWIN_BINARY ARTIFACT_DIR
source "$(dirname "$0")/window_session.sh"
binary=$1
artifacts=$2
mkdir -p "$artifacts"

# A data folder that cannot be created: its parent is a file.
touch "$session_work/file"
export MARROWIN_DATA_DIR=$session_work/file/data
start_window "$binary"
dialog=$(window_titled Marrowin)
xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q DIALOG || fail "no error dialog"
wait_for_picture "$dialog" "$session_work/dialog.png" painted || fail "the error dialog is not drawn"
import -window root "$artifacts/window-start-failure.png"
xdotool windowfocus --sync "$dialog" key Escape
status=0
wait "$window_pid" || status=$?
window_pid=
[ "$status" -eq 1 ] || fail "the program ended with status $status"
expected="Failed to setup app: error encountered during setup hook: creating $MARROWIN_DATA_DIR: Not a directory"
grep -qxF "$expected" "$window_log" || fail "the sentence was not printed"
echo "start-up failure: printed, shown in a dialog, status 1"
