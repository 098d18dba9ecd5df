#!/usr/bin/env bash
# Opens the desktop window on a virtual display, waits until the page has
# loaded through the app's own scheme and its first command call came back
# through the script message handler, and keeps a screenshot of the screen.
# Stopped, the window keeps its geometry for the next start.
#
#   window_smoke.sh MARROWIN_BINARY ARTIFACT_DIR
set -euo pipefail
binary=$1
artifacts=$2
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MARROWIN_DATA_DIR=$work/data XDG_CONFIG_HOME=$work/config
# A virtual display has no GPU: with accelerated compositing the web view
# paints nothing that a screenshot of the display can see.
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export BINARY=$binary LOG=$work/window.log SHOT=$artifacts/window.png

xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  "$BINARY" 2>"$LOG" &
  pid=$!
  for _ in $(seq 1 120); do
    grep -qE "first call \(.*\) succeeded" "$LOG" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  import -window root "$SHOT" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
'

cat "$LOG"
grep -q "page loaded: marrowin://app/index.html" "$LOG" || { echo "the page did not load"; exit 1; }
grep -qE "first call \(.*\) succeeded" "$LOG" || { echo "no command came back"; exit 1; }
state=$XDG_CONFIG_HOME/app.marrowin.desktop/.window-state.json
grep -q '"height":860,"maximized":false,"width":1320' "$state" || { echo "no window state in $state"; exit 1; }
echo "screenshot: $SHOT"
