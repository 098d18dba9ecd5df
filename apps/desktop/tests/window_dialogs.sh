#!/usr/bin/env bash
# The save dialog of "Export PDF": it opens in the documents folder the
# desktop names, not in the folder the program was started from, and the
# tooltip of the button that opened it does not stay drawn over it.
#
#   window_dialogs.sh MARROWIN_BINARY ARTIFACT_DIR
source "$(dirname "$0")/window_session.sh"
binary=$1
artifacts=$2
mkdir -p "$artifacts"

documents=$HOME/Papers
mkdir -p "$documents" "$session_work/started-here" "$XDG_CONFIG_HOME"
echo 'XDG_DOCUMENTS_DIR="$HOME/Papers"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
cd "$session_work/started-here"

start_window "$binary"
wait_for_page
main=$(window_titled Marrowin)
xdotool key ctrl+3  # Documents
sleep 1.5
# "Export PDF" at the header's right end, its tooltip after a rest.
xdotool mousemove --window "$main" 1240 25
sleep 0.2
xdotool mousemove --window "$main" 1245 26
sleep 1.5
[ "$(visible_windows_of_type TOOLTIP)" -ge 1 ] || fail "no tooltip over Export PDF"
xdotool click 1
xdotool search --sync --onlyvisible --name '^Save$' >/dev/null
sleep 1
import -window root "$artifacts/window-save-dialog.png"
[ "$(visible_windows_of_type TOOLTIP)" -eq 0 ] || fail "a tooltip stays over the save dialog"

xdotool key Return
for _ in $(seq 1 100); do
  [ -s "$documents/Resume.pdf" ] && break
  sleep 0.2
done
[ -s "$documents/Resume.pdf" ] || fail "the export went elsewhere than $documents: $(ls -R "$session_work" | head -40)"
[ ! -e "$session_work/started-here/Resume.pdf" ] || fail "the export went to the working directory"
echo "save dialog: opens in the documents folder, under no tooltip"
