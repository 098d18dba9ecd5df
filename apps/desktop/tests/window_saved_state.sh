#!/usr/bin/env bash
# The window comes back where it was saved when that fits the screen, and
# within the screen's work area when it does not: a state saved on a larger
# screen, or at a place no screen covers, opens the window whole, on screen,
# with its page loaded. A maximized window stays maximized, and a first
# start opens at the configured size only where it fits. Closed, the window
# keeps the state it was shown with. Keeps a screenshot of the window
# restored from a state far larger than the screen.
#
#   window_saved_state.sh MARROWIN_BINARY ARTIFACT_DIR
window_screen=1280x800
source "$(dirname "$0")/window_session.sh"
binary=$1
artifacts=$2
mkdir -p "$artifacts"
# saved: X Y WIDTH HEIGHT MAXIMIZED, or none | shown: WIDTHxHEIGHT+X+Y | screenshot
cases=(
  "none|1280x800+0+0|"
  "50000 50000 30000 20000 false|1280x800+0+0|window-oversized-state.png"
  "100 60 1000 700 false|1000x700+100+60|"
  "-5000 3000 1000 700 false|1000x700+0+100|"
  "50000 50000 30000 20000 true|1280x800+0+0|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r saved shown screenshot <<<"$row"
  if [ "$saved" = none ]; then
    rm -f "$window_state_file"
    maximized=false
  else
    read -r x y width height maximized <<<"$saved"
    save_window_state "$x" "$y" "$width" "$height" "$maximized"
  fi

  start_window "$binary"
  wait_for_page
  grep -q "page loaded: marrowin://app/index.html" "$window_log" || fail "$saved: the page did not load"
  main=$(window_titled Marrowin)
  [ "$(window_geometry "$main")" = "$shown" ] ||
    fail "saved $saved: shown at $(window_geometry "$main"), expected $shown"
  if [ "$maximized" = true ]; then
    is_maximized "$main" ||
      fail "saved $saved: the window is not maximized: $(xprop -id "$main" _NET_WM_STATE)"
  fi
  if [ -n "$screenshot" ]; then
    import -window root "$artifacts/$screenshot"
    echo "screenshot: $artifacts/$screenshot"
  fi
  stop_window

  IFS='x+' read -r width height x y <<<"$shown"
  expected=$(window_state_text "$x" "$y" "$width" "$height" "$maximized")
  [ "$(cat "$window_state_file")" = "$expected" ] ||
    fail "saved $saved: kept $(cat "$window_state_file"), expected $expected"
done
echo "saved window states: restored when they fit the screen, fitted to it when not"
