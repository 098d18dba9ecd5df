#!/usr/bin/env bash
# The layer check of cmake/marrowin_layer.cmake on a small tree: a file that
# includes from a layer above its own fails the check, named with its line,
# whether the include is written from the root of the tree or from the
# file's own folder, in the application and in core alike; includes from its
# own layer and the layers below pass and leave the stamp. Then the layers a
# build declares: each sees the libraries it links and nothing else.
set -euo pipefail
check=$(realpath "$(dirname "$0")/../check_layer_includes.cmake")
layers=$(realpath "$(dirname "$0")/../marrowin_layer.cmake")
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

expect_refused() {  # expected-line command...
  local expected=$1
  shift
  if output=$("$@" 2>&1); then
    echo "FAILED: an upward include passed, where the check should say: $expected"; exit 1
  fi
  grep -qF "$expected" <<<"$output" ||
    { echo "FAILED: no line naming the include in:"; echo "$output"; exit 1; }
}

expect_check_refused() {  # layer own visible expected-line
  expect_refused "$4" run_check "$1" "$2" "$3"
  [ ! -e "$root/$1.checked" ] || { echo "FAILED: a failed check left its stamp"; exit 1; }
}

expect_check_refused low apps/desktop/src/low "apps/desktop/src/low|core/base" \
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
  expect_check_refused "$layer" "$own" "$own|$below" "$own/upward.h:2: $expected"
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

# A small project: `top` links `base` through `gather`, which only gathers
# layers, and `side` stands apart.
project=$root/project
mkdir -p "$project/base" "$project/side" "$project/top"
cat >"$project/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES NONE)
include($layers)
add_library(base INTERFACE)
marrowin_layer_includes(base FOLDERS base)
add_library(side INTERFACE)
marrowin_layer_includes(side FOLDERS side)
add_library(gather INTERFACE)
target_link_libraries(gather INTERFACE base)
marrowin_layer_includes(gather)
add_library(top INTERFACE)
target_link_libraries(top INTERFACE gather)
marrowin_layer_includes(top FOLDERS top)
END
printf '#pragma once\n' > "$project/base/base.h"
printf '#pragma once\n' > "$project/side/side.h"
printf '#pragma once\n#include "base/base.h"\n' > "$project/top/top.h"
cmake -S "$project" -B "$project/build" >/dev/null

build_check() {  # layer
  cmake --build "$project/build" --target "$1_includes"
}
build_check top >/dev/null || { echo "FAILED: an include of a layer linked through another was refused"; exit 1; }
printf '#pragma once\n#include "side/side.h"\n' > "$project/top/top.h"
expect_refused "top/top.h:2: includes side/side.h, above layer top" build_check top
printf '#pragma once\n#include "top/top.h"\n' > "$project/base/base.h"
expect_refused "base/base.h:2: includes top/top.h, above layer base" build_check base
echo "ok"
