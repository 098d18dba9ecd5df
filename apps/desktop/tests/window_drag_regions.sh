#!/usr/bin/env bash
# Under a window manager, a double press on a drag region (the sidebar's top
# strip, a view header's title) maximizes the window and another restores
# it, and a press there moved with the button held moves the window. The
# manager takes the pointer for a move, so a move begun at the first press
# would swallow the second one.
#
#   window_drag_regions.sh MARROWIN_BINARY
window_manager=openbox
source "$(dirname "$0")/window_session.sh"
binary=$1

# Waits up to 5 s for the window to be maximized (yes) or not (no).
maximized_is() {
  if is_maximized "$main"; then [ "$1" = yes ]; else [ "$1" = no ]; fi
}
wait_for_maximized() {
  wait_until 5 maximized_is "$1"
}

start_window "$binary"
wait_for_page
main=$(window_titled Marrowin)
# A press lands on the page only once the manager has shown the window.
xdotool windowactivate --sync "$main"

# region | X Y in the window | milliseconds between the presses
cases=(
  "the sidebar's top strip|100 20|80"
  "the view header's title|260 26|150"
)
for row in "${cases[@]}"; do
  IFS='|' read -r region point delay <<<"$row"
  read -r x y <<<"$point"
  for expected in yes no; do
    xdotool mousemove --window "$main" "$x" "$y" click --repeat 2 --delay "$delay" 1
    wait_for_maximized "$expected" ||
      fail "a double press on $region: maximized is not $expected: $(xprop -id "$main" _NET_WM_STATE)"
    # GTK counts a press near a double press and within twice the
    # double-click time of its first press as the third of a triple press,
    # which toggles nothing. The next double press lands further off than
    # the double-click distance (5 pixels), so that it starts afresh however
    # soon it comes.
    x=$((x + 10))
  done
done

# Past the threshold the move starts where the pointer is; from there on the
# window follows it, once the manager has taken the pointer: the pointer
# goes on up and left in small steps until the window follows.
before=$(window_geometry "$main")
IFS='x+' read -r _ _ x0 y0 <<<"$before"
xdotool mousemove --window "$main" 100 20 mousedown 1
xdotool mousemove_relative -- 12 12
for _ in $(seq 1 20); do
  xdotool mousemove_relative -- -10 -5
  [ "$(window_geometry "$main")" != "$before" ] && break
  sleep 0.1
done
xdotool mouseup 1
IFS='x+' read -r _ _ x1 y1 <<<"$(window_geometry "$main")"
[ "$x1" -lt "$x0" ] && [ "$y1" -lt "$y0" ] ||
  fail "a drag up and left moved the window from $before to $(window_geometry "$main")"
echo "drag regions: a double press maximizes and restores the window, a drag moves it"
