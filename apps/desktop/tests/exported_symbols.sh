#!/usr/bin/env bash
# The program exports at most 100 dynamic symbols (what the loader keeps for
# the shared libraries it uses; none of the program's own), and each module
# at most 20, among them its one entry, marrowin_module_entry.
#
#   exported_symbols.sh MARROWIN_BINARY
set -euo pipefail
binary=$1
modules=$(dirname "$binary")/../lib/marrowin
fail() { echo "FAILED: $*" >&2; exit 1; }
exported() { nm -D --defined-only "$1" | awk '{ print $NF }'; }

count=$(exported "$binary" | wc -l)
[ "$count" -le 100 ] || fail "the program exports $count symbols"
if exported "$binary" | grep -E '^_ZN8marrowin|^marrowin_'; then
  fail "the program exports symbols of its own"
fi
echo "marrowin: $count"

found=0
for module in "$modules"/marrowin_*.so; do
  count=$(exported "$module" | wc -l)
  [ "$count" -le 20 ] || fail "$(basename "$module") exports $count symbols"
  exported "$module" | grep -qx marrowin_module_entry || fail "$(basename "$module") has no entry"
  echo "$(basename "$module"): $count"
  found=$((found + 1))
done
[ "$found" -gt 0 ] || fail "no module in $modules"
