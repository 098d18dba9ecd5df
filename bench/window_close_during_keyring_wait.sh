#!/usr/bin/env bash
# How long the window takes to close (SIGTERM, as a logout sends it) while
# its first commands wait on a keyring that takes requests and never
# answers, against closing it with the keyring answering. Runs on a virtual
# display with a private session bus, as the window's tests do (Xvfb, dbus,
# GNOME Keyring); the keyring is stopped with SIGSTOP, so that it keeps its
# name on the bus. Rounds alternate between the two, and the ratio is taken
# round by round.
#
#   bench/window_close_during_keyring_wait.sh [--rounds 3] [--marrowin build/bin/marrowin]
rounds=3
marrowin=$(dirname "$0")/../build/bin/marrowin
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --marrowin) marrowin=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--marrowin PATH]" >&2; exit 2 ;;
  esac
done
marrowin=$(realpath "$marrowin")
tests=$(dirname "$0")/../apps/desktop/tests
source "$tests/window_session.sh" --rounds "$rounds" --marrowin "$marrowin"
source "$tests/keyring_daemon.sh"
start_keyring

# Seconds from SIGTERM to the program's end, once the page's first calls
# have had two seconds to reach the keyring.
close_seconds() {
  start_window "$marrowin"
  wait_for_page
  sleep 2
  local start end
  start=$(date +%s.%N)
  kill -TERM "$window_pid"
  wait "$window_pid" || fail "the window ended with status $?"
  end=$(date +%s.%N)
  window_pid=
  echo "$end - $start" | bc
}

hung=() answering=() ratios=()
for _ in $(seq 1 "$rounds"); do
  answering+=("$(close_seconds)")
  kill -STOP "$keyring_pid"
  hung+=("$(close_seconds)")
  kill -CONT "$keyring_pid"
  ratios+=("$(echo "${hung[-1]} / ${answering[-1]}" | bc -l)")
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
echo "the window closed with SIGTERM while its first commands wait on a keyring that never answers, against a keyring that answers ($rounds rounds)"
printf '  %-22s median %8.3f s   (%s)\n' "keyring never answers" "$(median "${hung[@]}")" "${hung[*]}"
printf '  %-22s median %8.3f s   (%s)\n' "keyring answers" "$(median "${answering[@]}")" "${answering[*]}"
printf '  ratio: median %.1f   (%s)\n' "$(median "${ratios[@]}")" "${ratios[*]}"
