#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree
# elsewhere and renders a resume with it: what is installed runs from
# wherever it is, without the build folder's files.
#
#   installed_tree.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
for file in bin/marrowin lib/marrowin/marrowin_window.so lib/marrowin/typst-worker/worker.mjs; do
  [ -e "$work/moved/$file" ] || fail "the installed tree has no $file"
done
if grep -rlF "$build" "$work/moved/lib/marrowin/typst-worker" --include='*.mjs' --include='*.json'; then
  fail "the worker's files name the build folder"
fi

export MARROWIN_DATA_DIR=$work/data
doc='{"name":"Ada Example","headline":"Platform engineer","contact":["ada@example.org"],
  "summary":"","experience":[],"education":[],"skills":["Go"],"languages":[],"paper":"a4"}'
out=$("$work/moved/bin/marrowin" call resume_render "{\"doc\":$doc,\"template\":\"clean\"}")
case "$out" in
  '{"pages":["<svg'*) ;;
  *) fail "no page rendered: ${out:0:300}" ;;
esac
echo "installed tree: renders a resume after moving"
