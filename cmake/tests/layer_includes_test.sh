#!/usr/bin/env bash
# The layer check of cmake/marrowin_layer.cmake on a small tree: a file that
# includes from a layer above its own fails the check, named with its line,
# whether the include is written from the root of the tree or from the
# file's own folder, in the application and in core alike; includes from its
# own layer and the layers below pass and leave the stamp.
set -euo pipefail
check=$(dirname "$0")/../check_layer_includes.cmake
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/apps/desktop/src/low" "$root/apps/desktop/src/high" "$root/core/base" \
  "$root/core/http" "$root/sources"
printf '#pragma once\n#include <string>\n#include "core/base/result.h"\n#include "apps/desktop/src/high/b.h"\n' \
  > "$root/apps/desktop/src/low/a.h"
printf '#pragma once\n#include "apps/desktop/src/low/a.h"\n' > "$root/apps/desktop/src/high/b.h"
printf '#pragma once\n#include "b.h"\n#include "../low/a.h"\n' > "$root/apps/desktop/src/high/c.h"
printf '#pragma once\n#include <string>\n' > "$root/core/base/result.h"
printf '#pragma once\n#include "core/base/result.h"\n#include "../base/result.h"\n' \
  > "$root/core/http/session.h"
printf '#pragma once\n#include "core/http/session.h"\n' > "$root/sources/client.h"

run_check() {  # layer own visible
  cmake -DLAYER="$1" -DROOT="$root" -DOWN="$2" -DVISIBLE="$3" -DSTAMP="$root/$1.checked" \
    -P "$check" 2>&1
}

expect_refused() {  # layer own visible expected-line
  if output=$(run_check "$1" "$2" "$3"); then
    echo "FAILED: an upward include passed the check of layer $1, which should say: $4"; exit 1
  fi
  grep -qF "$4" <<<"$output" || { echo "FAILED: no line naming the include in:"; echo "$output"; exit 1; }
  [ ! -e "$root/$1.checked" ] || { echo "FAILED: a failed check left its stamp"; exit 1; }
}

expect_refused low apps/desktop/src/low "apps/desktop/src/low|core/base" \
  "apps/desktop/src/low/a.h:4: includes apps/desktop/src/high/b.h, above layer low"
sed -i 4d "$root/apps/desktop/src/low/a.h"

# Upward includes written in other ways, each alone in a file of its own
# after a first line: the include, the layer, its folder, the folder below
# it, and what the check must say.
upward=(
  '#include "../high/b.h"|low|apps/desktop/src/low|core/base|includes apps/desktop/src/high/b.h (written ../high/b.h), above layer low'
  '#include "core/http/session.h"|core|core/base||includes core/http/session.h, above layer core'
  '#include <sources/client.h>|core|core/base||includes sources/client.h, above layer core'
  '#  include "../../apps/desktop/src/low/a.h"|core|core/base||includes apps/desktop/src/low/a.h (written ../../apps/desktop/src/low/a.h), above layer core'
)
for case in "${upward[@]}"; do
  IFS='|' read -r include layer own below expected <<<"$case"
  printf '#pragma once\n%s\n' "$include" > "$root/$own/upward.h"
  expect_refused "$layer" "$own" "$own|$below" "$own/upward.h:2: $expected"
  rm "$root/$own/upward.h"
done

# Includes from the root and relative ones, beside the file and into the
# layers below: the layer, the folder, and what the layer sees.
in_place=(
  "high|apps/desktop/src/high|apps/desktop/src/high|apps/desktop/src/low|core/base"
  "http|core/http|core/http|core/base"
  "sources|sources|sources|core/http|core/base"
)
for case in "${in_place[@]}"; do
  IFS='|' read -r layer own visible <<<"$case"
  run_check "$layer" "$own" "$visible" >/dev/null ||
    { echo "FAILED: layer $layer's includes from its own folders and below were refused"; exit 1; }
  [ -e "$root/$layer.checked" ] || { echo "FAILED: a passed check left no stamp"; exit 1; }
done
echo "ok"
