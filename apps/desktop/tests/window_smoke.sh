#!/usr/bin/env bash
# Opens the desktop window on a virtual display, waits until the page has
# loaded through the app's own scheme and its first command call came back
# through the script message handler, and keeps a screenshot of the screen.
# The window carries the program's icon; stopped, it keeps its state for the
# next start. A program whose icon files are missing still opens its window
# and says why it has no icon.
#
#   window_smoke.sh MARROWIN_BINARY ARTIFACT_DIR
source "$(dirname "$0")/window_session.sh"
binary=$1
artifacts=$2
mkdir -p "$artifacts"

start_window "$binary"
wait_for_page
grep -q "page loaded: marrowin://app/index.html" "$window_log" || fail "the page did not load"
import -window root "$artifacts/window.png"
main=$(window_titled Marrowin)
# xprop draws every icon as text, a few hundred kilobytes: grep reads it all,
# since one that stops at the first match would end xprop by SIGPIPE and
# fail the pipeline.
has_icon() { xprop -id "$main" _NET_WM_ICON | grep -a "Icon (48 x 48)" >/dev/null; }
# A loaded machine may set the window's properties a moment after the page.
wait_until 5 has_icon || fail "the window has no icon"
xprop -id "$main" WM_CLASS | grep -q '"app.marrowin.desktop"' ||
  fail "the window's class does not name the desktop entry"
stop_window

state=$XDG_CONFIG_HOME/app.marrowin.desktop/.window-state.json
grep -q '{"main":{"decorated":true,"fullscreen":false,"height":860,"maximized":false,"visible":true,"width":1320,' \
  "$state" || fail "no window state in $state: $(cat "$state")"

# The same program without its icon files.
bare=$session_work/bare
mkdir -p "$bare/bin" "$bare/lib/marrowin"
cp "$binary" "$bare/bin/"
cp "$(dirname "$binary")"/../lib/marrowin/marrowin_*.so "$bare/lib/marrowin/"
start_window "$bare/bin/marrowin"
wait_for_page
grep -q "couldn't load the window icon" "$window_log" || fail "no warning about the missing icon"
stop_window
echo "screenshot: $artifacts/window.png"
