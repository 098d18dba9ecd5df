# Sourced inside a private session bus: start_keyring starts GNOME Keyring's
# Secret Service there, unlocked, and sets keyring_pid once the daemon owns
# its name on the bus, which it takes a moment after it starts. Stopped with
# `kill -STOP "$keyring_pid"`, it keeps the name: requests then wait there,
# never answered.
#
#   source "$(dirname "$0")/keyring_daemon.sh"
#   start_keyring
start_keyring() {
  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  keyring_pid=
  for _ in $(seq 1 100); do
    keyring_pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
      string:org.freedesktop.secrets 2>/dev/null | awk '{print $2}') || true
    [ -n "$keyring_pid" ] && return 0
    sleep 0.1
  done
  echo "FAILED: the keyring never took its name on the bus" >&2
  exit 1
}
