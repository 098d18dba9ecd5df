#!/usr/bin/env bash
# The credential store for real: a private session bus with GNOME Keyring's
# Secret Service, driven through `marrowin call`. Without a session bus the
# same commands must fail with the access sentence and store nothing. With a
# keyring that takes requests and never answers, a stop signal ends the
# command that waits on it at once, rather than after the bus's time-outs.
set -euo pipefail
marrowin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run MARROWIN_DATA_DIR=$work/data
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAILED: $*" >&2; exit 1; }
expect() {  # expect NAME EXPECTED_STDOUT COMMAND [ARGS]
  local name=$1 want=$2; shift 2
  local got
  got=$("$marrowin" call "$@" 2>&1) || true
  [ "$got" = "$want" ] || fail "$name: wanted '$want', got '$got'"
}

no_bus=$(env -u DBUS_SESSION_BUS_ADDRESS DISPLAY= "$marrowin" call save_adzuna_key '{"appId":"abc","appKey":"def"}' 2>&1) && fail "saved without a keychain"
case "$no_bus" in
  "Couldn't save the key to the system keychain: Couldn't access platform secure storage: "*) ;;
  *) fail "no bus: $no_bus" ;;
esac

tests=$(dirname "$0")
export marrowin tests work
export -f fail expect
dbus-run-session -- bash -euo pipefail -c '
  source "$tests/keyring_daemon.sh"
  start_keyring
  expect "nothing stored" "{\"adzuna\":false}" source_key_status
  expect "save" "null" save_adzuna_key "{\"appId\":\" abc123 \",\"appKey\":\"def456\"}"
  expect "stored" "{\"adzuna\":true}" source_key_status
  stored=$(secret-tool lookup service app.marrowin.desktop account source-key:adzuna)
  [ "$stored" = "{\"app_id\":\"abc123\",\"app_key\":\"def456\"}" ] || fail "stored text: $stored"
  expect "delete" "null" delete_adzuna_key
  expect "deleted" "{\"adzuna\":false}" source_key_status
  expect "delete absent api key" "null" delete_api_key "{\"provider\":\"ollama\"}"
' 2> >(grep -v "Failed to set fd limit" >&2)

# The daemon, stopped, still owns its name on the bus: requests wait there.
dbus-run-session -- bash -euo pipefail -c '
  source "$tests/keyring_daemon.sh"
  start_keyring
  kill -STOP "$keyring_pid"
  export MARROWIN_DATA_DIR=$work/stopping
  LC_ALL=C "$marrowin" call save_adzuna_key "{\"appId\":\"abc\",\"appKey\":\"def\"}" \
    2>"$work/stopping.err" &
  call=$!
  # Its database is made after the stop signals are taken over.
  for _ in $(seq 1 200); do [ -e "$MARROWIN_DATA_DIR/marrowin.db" ] && break; sleep 0.05; done
  kill -TERM "$call"
  status=0
  wait "$call" || status=$?
  kill -CONT "$keyring_pid"
  [ "$status" -eq 1 ] || fail "stopped during a look-up: status $status"
  want="Couldn'"'"'t save the key to the system keychain: Couldn'"'"'t access platform secure storage: Operation was cancelled"
  [ "$(cat "$work/stopping.err")" = "$want" ] || fail "stopped during a look-up: $(cat "$work/stopping.err")"
' 2> >(grep -v "Failed to set fd limit" >&2)
echo "keyring integration: all passed"
