#!/usr/bin/env bash
# The page follows the desktop's dark preference: the settings portal's
# colour scheme at start and when it changes (a stand-in portal on the
# session bus), or, without a portal, GTK's own prefer-dark setting. Keeps a
# picture of the window light and dark, at 1440×900 and at its minimum size.
#
#   window_appearance.sh MARROWIN_BINARY FAKE_SETTINGS_PORTAL ARTIFACT_DIR
source "$(dirname "$0")/window_session.sh"
binary=$1
fake_portal=$2
artifacts=$3
mkdir -p "$artifacts" "$XDG_CONFIG_HOME/app.marrowin.desktop"

# The window at a size of its own, at the screen's corner.
open_window_sized() {
  printf '{"main":{"height":%s,"width":%s,"x":0,"y":0}}\n' "$2" "$1" \
    >"$XDG_CONFIG_HOME/app.marrowin.desktop/.window-state.json"
  start_window "$binary"
  wait_for_page
}

# Whether a picture shows the page painted dark or light: the dark page is
# mostly #1c1c1e, the light one #f5f5f7.
shows_page() {  # dark|light PICTURE
  painted "$2" || return 1
  local mean
  mean=$(brightness "$2")
  case $1 in
    dark) awk -v m="$mean" 'BEGIN { exit !(m < 0.35) }' ;;
    light) awk -v m="$mean" 'BEGIN { exit !(m > 0.6) }' ;;
  esac
}

# Pictures the window once its page has painted in that scheme.
picture() {
  local shot=$artifacts/window-$1-$2.png
  wait_for_picture "$(window_titled Marrowin)" "$shot" shows_page "$1" ||
    fail "$shot is not $1 ($(brightness "$shot"))"
}

# The portal says dark, then light, at each size.
"$fake_portal" 1 2 >"$session_work/portal.out" &
portal_pid=$!
wait_until 20 grep -q ready "$session_work/portal.out" || fail "the stand-in portal did not take the portal's name"
for size in "1440 900" "980 640"; do
  read -r width height <<<"$size"
  open_window_sized "$width" "$height"
  wait_for_log "colour scheme from the desktop settings: dark"
  picture dark "${width}x$height"
  kill -USR1 "$portal_pid"
  wait_for_log "colour scheme from the desktop settings: light"
  picture light "${width}x$height"
  stop_window
  kill -USR1 "$portal_pid"  # dark again for the next size
done
kill "$portal_pid"
wait "$portal_pid" || true

# No portal: GTK's own setting holds.
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-application-prefer-dark-theme=1\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
open_window_sized 1440 900
wait_for_log "no colour scheme from the desktop settings"
picture dark gtk-setting
stop_window
echo "appearance: follows the portal's colour scheme and GTK's setting"
