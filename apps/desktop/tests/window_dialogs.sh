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

# Whether a picture shows "Export PDF" at the header's right end, in the
# accent colour of a button that takes a press: faded until the resume has
# loaded, and another view's button in its place until Documents shows.
shows_export_button() {
  [ "$(convert "$1" -format '%[hex:p{1245,26}]' info:)" = 5B6CFF ]
}

# Waits up to 10 s for the number of visible tooltips to be (-eq) or reach
# (-ge) a count.
tooltips_are() {  # -eq|-ge COUNT
  [ "$(visible_windows_of_type TOOLTIP)" "$1" "$2" ]
}
wait_for_tooltips() {  # -eq|-ge COUNT
  wait_until 10 tooltips_are "$@"
}

start_window "$binary"
wait_for_page
main=$(window_titled Marrowin)
xdotool key ctrl+3  # Documents
wait_for_picture "$main" "$session_work/documents.png" shows_export_button ||
  fail "no Export PDF to press in Documents"
# Its tooltip, once the pointer rests over it.
xdotool mousemove --window "$main" 1245 26
wait_for_tooltips -ge 1 || fail "no tooltip over Export PDF"
xdotool click 1
xdotool search --sync --onlyvisible --name '^Save$' >/dev/null
# GTK asks the page about its tooltip again as the dialog takes the grab; a
# tooltip that the page offers then stays drawn over the dialog.
wait_for_log "refused a tooltip under a modal dialog"
wait_for_tooltips -eq 0 || fail "a tooltip stays over the save dialog"
wait_for_picture root "$artifacts/window-save-dialog.png" painted || fail "the save dialog is not drawn"
[ "$(visible_windows_of_type TOOLTIP)" -eq 0 ] || fail "a tooltip came back over the save dialog"

xdotool key Return
wait_until 20 test -s "$documents/Resume.pdf" || fail "the export went elsewhere than $documents: $(ls -R "$session_work" | head -40)"
[ ! -e "$session_work/started-here/Resume.pdf" ] || fail "the export went to the working directory"
echo "save dialog: opens in the documents folder, under no tooltip"
