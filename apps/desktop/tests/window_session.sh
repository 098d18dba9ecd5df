# Sourced by the tests that open the real window. Each test runs on a
# virtual display of its own, with a private session bus, no window manager
# (unless the test sets window_manager=openbox before sourcing this file),
# and fresh data, config, cache and home folders: a first launch on a new
# account. Sourcing it re-runs the sourcing script in that setting.
#
#   source "$(dirname "$0")/window_session.sh"
#   start_window "$binary"; wait_for_page; ...; stop_window
# The folders are set before the bus starts, so that the services it starts
# (the keyring) keep their files there too.
if [ -z "${MARROWIN_WINDOW_SESSION:-}" ]; then
  MARROWIN_WINDOW_SESSION=$(mktemp -d)
  export MARROWIN_WINDOW_SESSION
  export MARROWIN_DATA_DIR=$MARROWIN_WINDOW_SESSION/data HOME=$MARROWIN_WINDOW_SESSION/home
  export XDG_CONFIG_HOME=$MARROWIN_WINDOW_SESSION/config XDG_CACHE_HOME=$MARROWIN_WINDOW_SESSION/cache
  export XDG_DATA_HOME=$MARROWIN_WINDOW_SESSION/share XDG_RUNTIME_DIR=$MARROWIN_WINDOW_SESSION/run
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # A virtual display has no GPU: with accelerated compositing the web view
  # paints nothing that a screenshot of the display can see. No screen reader
  # listens either.
  export WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1
  exec dbus-run-session -- "$0" "$@"
fi
set -euo pipefail
session_work=$MARROWIN_WINDOW_SESSION
window_log=$session_work/window.log
window_pid=
wm_pid=

# Xvfb picks a free display itself and names it, so that tests running side
# by side never race for one. A test may set window_screen (WIDTHxHEIGHT)
# before sourcing this file for a screen of another size. Left to itself,
# the server resets whenever its last client leaves and drops a client
# still connecting then, such as the window manager when a wait's xprop
# ends as it starts.
Xvfb -displayfd 3 -screen 0 "${window_screen:-1600x1000}x24" -nolisten tcp -noreset \
  3>"$session_work/display" 2>"$session_work/xvfb.log" &
display_pid=$!
for _ in $(seq 1 100); do
  [ -s "$session_work/display" ] && break
  sleep 0.05
done
[ -s "$session_work/display" ] || { cat "$session_work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$session_work/display")

stop_window() {
  [ -n "$window_pid" ] || return 0
  kill "$window_pid" 2>/dev/null || true
  wait "$window_pid" 2>/dev/null || true
  window_pid=
}
# Also after a failure, when the window manager or the display may have
# ended already: a kill that fails must not stop the rest under set -e.
end_session() {
  stop_window
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  kill "$display_pid" 2>/dev/null || true
  wait "$display_pid" || true
  rm -rf "$session_work"
}
trap end_session EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -f "$window_log" ] && cat "$window_log" >&2
  exit 1
}

# Runs COMMAND every tenth of a second until it succeeds, for up to
# SECONDS; fails when it never did.
wait_until() {  # SECONDS COMMAND...
  local tries=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Whether the root window (-root) or a window (-id WINDOW) has a property:
# xprop names its type where it is set, and says "not found." where not.
has_property() {  # -root | -id WINDOW, PROPERTY
  xprop "$@" 2>/dev/null | grep -q "^${*: -1}("
}

# Waits up to 20 s for a property to be set. A window manager sets what it
# states one property at a time, some a moment after it has claimed the
# screen or framed the window: each test waits for the ones it reads.
wait_for_property() {  # -root | -id WINDOW, PROPERTY
  wait_until 20 has_property "$@"
}

# A window manager frames the window, places it, and takes the pointer for a
# move; it is ready once it has claimed the screen and declared its work
# area, which the window fits into.
if [ "${window_manager:-}" = openbox ]; then
  openbox --sm-disable >"$session_work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_for_property -root _NET_SUPPORTING_WM_CHECK && wait_for_property -root _NET_WORKAREA ||
    { cat "$session_work/openbox.log" >&2; fail "openbox claimed no screen or declared no work area"; }
fi

# The window's own output goes to the log, which the waits read; each start
# begins a new log. It is emptied here, before the window starts: the
# background command's own redirection would empty it only once the new
# process runs, and a wait could meanwhile read the last start's log.
start_window() {
  : >"$window_log"
  "$1" 2>>"$window_log" &
  window_pid=$!
}

# Waits up to 60 s for an extended regular expression in the log.
wait_for_log() {
  for _ in $(seq 1 600); do
    grep -qE "$1" "$window_log" 2>/dev/null && return 0
    kill -0 "$window_pid" 2>/dev/null || fail "the window ended before \"$1\""
    sleep 0.1
  done
  fail "no \"$1\" in the log"
}

# The page has loaded and its first command came back, so its scripts run.
wait_for_page() {
  wait_for_log "first call \(.*\) succeeded"
}

# The visible top-level window with that title.
window_titled() {
  xdotool search --sync --onlyvisible --name "^$1\$" | head -1
}

# Counts the visible windows of one kind (NORMAL, DIALOG, TOOLTIP, ...).
visible_windows_of_type() {
  local count=0 id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1" &&
      count=$((count + 1))
  done
  echo "$count"
}

# The window's saved state, and its text as the window writes it.
window_state_file=$XDG_CONFIG_HOME/app.marrowin.desktop/.window-state.json
window_state_text() {  # X Y WIDTH HEIGHT MAXIMIZED
  printf '{"main":{"decorated":true,"fullscreen":false,"height":%s,"maximized":%s,"visible":true,"width":%s,"x":%s,"y":%s}}\n' \
    "$4" "$5" "$3" "$1" "$2"
}

# Leaves that state for the next start.
save_window_state() {  # X Y WIDTH HEIGHT MAXIMIZED
  mkdir -p "$(dirname "$window_state_file")"
  window_state_text "$@" >"$window_state_file"
}

# Whether the window manager holds that window maximized.
is_maximized() {
  local wm_state
  wm_state=$(xprop -id "$1" _NET_WM_STATE)
  grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$wm_state" && grep -q _NET_WM_STATE_MAXIMIZED_HORZ <<<"$wm_state"
}

# WIDTHxHEIGHT+X+Y of a window's contents, as the X server has it.
window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print w "x" h "+" x "+" y }'
}

# The mean brightness of a picture, from 0 (black) to 1 (white).
brightness() {
  convert "$1" -colorspace Gray -format "%[fx:mean]" info:
}

# Whether a picture shows more than one colour: the page has painted what
# it shows, not only its background.
painted() {
  convert "$1" -colorspace Gray -format "%[fx:standard_deviation]" info: | awk '{ exit !($1 > 0.01) }'
}

# Waits up to 30 s for the picture of a window (root: the screen) to pass
# CHECK, run with the picture's file last, and to stay the same from one
# picture to the next; FILE keeps the last one taken. The page paints in a
# process of its own some time after the window has logged what changed,
# and may take more than one pass to paint it all.
wait_for_picture() {  # WINDOW FILE CHECK...
  local window=$1 file=$2 before=$session_work/picture-before.png
  shift 2
  rm -f "$before"
  for _ in $(seq 1 60); do
    import -window "$window" "$file"
    if "$@" "$file" && [ -f "$before" ] && compare -metric AE "$before" "$file" null: 2>/dev/null; then
      return 0
    fi
    cp "$file" "$before"
    sleep 0.5
  done
  return 1
}
