#!/usr/bin/env bash
# `marrowin call` and `marrowin serve` map no GTK, WebKitGTK or JavaScriptCore
# library: only the window loads them. A command that uses no desktop
# service and reads no PDF maps none of libsecret, libnotify, GIO or Poppler
# either, and one that sends no request maps no libcurl.
#
#   headless_front_doors.sh MARROWIN_BINARY
set -euo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MARROWIN_DATA_DIR=$work/data
window_libraries='libgtk-3|libgdk-3|libwebkit2gtk|libjavascriptcoregtk'
service_libraries='libsecret|libnotify|libgio|libpoppler'
first_use_libraries='libcurl'
fail() { echo "FAILED: $*" >&2; exit 1; }
# A command that fails on its own ends the test too: name its line.
trap 'echo "FAILED: line $LINENO exited $?" >&2' ERR

# The loader names every library it maps.
LD_DEBUG=files "$binary" call providers >/dev/null 2>"$work/call.log"
grep -q "file=libstdc++" "$work/call.log" || fail "the loader named no library"
if grep -E "file=[^ ]*($window_libraries|$service_libraries|$first_use_libraries)" "$work/call.log"; then
  fail "call providers maps a library it does not use"
fi

# A scan sends requests (here to a closed port), so it loads libcurl.
"$binary" call add_board '{"provider":"greenhouse","slug":"acme","company":"Acme"}' >/dev/null
MARROWIN_CONNECT_TO=::127.0.0.1:9 LD_DEBUG=files "$binary" call scan_all >/dev/null 2>"$work/scan.log"
grep -q "file=[^ ]*libcurl" "$work/scan.log" || fail "scan_all did not load libcurl"

# A command that reads the keychain loads libsecret, and still no window.
LD_DEBUG=files "$binary" call source_key_status >/dev/null 2>"$work/keys.log" || true
grep -q "file=[^ ]*libsecret" "$work/keys.log" || fail "source_key_status did not load libsecret"
if grep -E "file=[^ ]*($window_libraries)" "$work/keys.log"; then
  fail "source_key_status maps a window library"
fi

"$binary" serve >"$work/serve.out" 2>"$work/serve.err" &
pid=$!
# A loaded machine may take a while to start it.
for _ in $(seq 1 600); do
  grep -q "Open Marrowin at" "$work/serve.out" && break
  sleep 0.1
done
maps=$(cat "/proc/$pid/maps")
kill "$pid"
wait "$pid" || true
grep -q "Open Marrowin at" "$work/serve.out" || fail "serve did not start: $(cat "$work/serve.err")"
if grep -E "$window_libraries" <<<"$maps"; then fail "serve maps a window library"; fi
echo "headless front doors: no window library mapped"
