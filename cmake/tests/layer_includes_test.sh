#!/usr/bin/env bash
# The layer check of cmake/marrowin_layer.cmake on a small tree: a file that
# includes from a layer above its own fails the check, named with its line;
# includes from its own layer and the layers below pass and leave the stamp.
set -euo pipefail
check=$(dirname "$0")/../check_layer_includes.cmake
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/apps/desktop/src/low" "$root/apps/desktop/src/high"
printf '#pragma once\n#include <string>\n#include "core/base/result.h"\n#include "apps/desktop/src/high/b.h"\n' \
  > "$root/apps/desktop/src/low/a.h"
printf '#pragma once\n#include "apps/desktop/src/low/a.h"\n' > "$root/apps/desktop/src/high/b.h"

run_check() {  # layer own visible
  cmake -DLAYER="$1" -DROOT="$root" -DOWN="$2" -DVISIBLE="$3" -DSTAMP="$root/$1.checked" \
    -P "$check" 2>&1
}

if output=$(run_check low apps/desktop/src/low apps/desktop/src/low); then
  echo "FAILED: an upward include passed the check"; exit 1
fi
expected="apps/desktop/src/low/a.h:4: includes apps/desktop/src/high/b.h, above layer low"
grep -qF "$expected" <<<"$output" || { echo "FAILED: no line naming the include in:"; echo "$output"; exit 1; }
[ ! -e "$root/low.checked" ] || { echo "FAILED: a failed check left its stamp"; exit 1; }

run_check high apps/desktop/src/high "apps/desktop/src/high|apps/desktop/src/low" >/dev/null ||
  { echo "FAILED: an include from the layer below was refused"; exit 1; }
[ -e "$root/high.checked" ] || { echo "FAILED: a passed check left no stamp"; exit 1; }
echo "ok"
