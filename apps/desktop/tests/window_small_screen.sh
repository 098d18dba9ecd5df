#!/usr/bin/env bash
# On a screen below the window's minimum size (1024x600), under a window
# manager whose title bar adds to the window's height, the whole framed
# window lies inside the work area: at a first start, restored from a state
# saved larger or lower than the screen allows, and maximized, which the
# window's minimum size must not hold taller. Keeps a screenshot of
# the first start, where the sidebar down to "Add a job" must show.
#
#   window_small_screen.sh MARROWIN_BINARY ARTIFACT_DIR
window_screen=1024x600
window_manager=openbox
source "$(dirname "$0")/window_session.sh"
binary=$1
artifacts=$2
mkdir -p "$artifacts"

# X Y WIDTH HEIGHT of the work area, as the window manager declares it.
read -r area_x area_y area_width area_height < <(xprop -root _NET_WORKAREA | tr -d ',' | awk '{ print $3, $4, $5, $6 }')

# LEFT RIGHT TOP BOTTOM of the window's frame.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' | awk '{ print $3, $4, $5, $6 }'
}

# WIDTHxHEIGHT+X+Y of the window with its frame.
framed_geometry() {
  local left right top bottom width height x y
  read -r left right top bottom <<<"$(frame_extents "$1")"
  IFS='x+' read -r width height x y <<<"$(window_geometry "$1")"
  echo "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))"
}

inside_work_area() {
  local width height x y
  IFS='x+' read -r width height x y <<<"$1"
  [ "$x" -ge "$area_x" ] && [ "$y" -ge "$area_y" ] &&
    [ $((x + width)) -le $((area_x + area_width)) ] && [ $((y + height)) -le $((area_y + area_height)) ]
}

frame_inside_work_area() {
  inside_work_area "$(framed_geometry "$1")"
}

# saved: X Y WIDTH HEIGHT MAXIMIZED, or none | screenshot
cases=(
  "none|window-small-screen.png"
  "0 0 1320 860 false|"
  "20 100 1000 560 false|"
  "0 0 1320 860 true|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r saved screenshot <<<"$row"
  if [ "$saved" = none ]; then
    rm -f "$window_state_file"
  else
    read -r x y width height maximized <<<"$saved"
    save_window_state "$x" "$y" "$width" "$height" "$maximized"
  fi
  start_window "$binary"
  wait_for_page
  main=$(window_titled Marrowin)
  wait_for_property -id "$main" _NET_FRAME_EXTENTS || fail "saved $saved: the window has no frame"
  # The manager frames the window as it shows; the window fits itself then,
  # and the check below says where it ended up otherwise.
  wait_until 5 frame_inside_work_area "$main" || true
  shown=$(framed_geometry "$main")
  inside_work_area "$shown" ||
    fail "saved $saved: the framed window at $shown leaves the work area ${area_width}x${area_height}+$area_x+$area_y"
  if [ -n "$screenshot" ]; then
    wait_for_picture "$main" "$session_work/window.png" painted ||
      fail "saved $saved: the page is not drawn at its new size"
    import -window root "$artifacts/$screenshot"
    echo "screenshot: $artifacts/$screenshot"
  fi
  stop_window
done
echo "small screen: the framed window fits the work area"
