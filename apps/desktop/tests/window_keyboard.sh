#!/usr/bin/env bash
# At the first launch on a new account (empty cache), the keyboard reaches
# the page without a click: Ctrl+K opens the command menu, whose "Add a job"
# opens the sheet, and the job typed there is saved. The saved job, read
# back through `marrowin call`, shows that every key arrived.
#
#   window_keyboard.sh MARROWIN_BINARY
source "$(dirname "$0")/window_session.sh"
binary=$1

start_window "$binary"
wait_for_page
# The page reads the keys in the order they came and is done with each one
# before it reads the next: the menu that Ctrl+K opens has taken the focus
# by the time the next key is read, and so has the sheet that Return opens.
# The keys follow each other without a wait, as a quick typist's do.
xdotool key ctrl+k
xdotool type --delay 30 "add a job"
xdotool key Return
xdotool type --delay 30 "Keyboard probe"
xdotool key Tab
xdotool type --delay 30 "Acme"
xdotool key ctrl+Return

# Reads the stored jobs into $jobs; succeeds once the probe is among them.
probe_stored() {
  jobs=$("$binary" call list_jobs '{"filter":{}}')
  grep -q '"title":"Keyboard probe"' <<<"$jobs"
}
wait_until 10 probe_stored && grep -q '"company":"Acme"' <<<"$jobs" ||
  fail "the keys did not reach the page: $jobs"
echo "first launch: the keyboard reaches the page without a click"
