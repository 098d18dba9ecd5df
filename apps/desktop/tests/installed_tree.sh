#!/usr/bin/env bash
# Installs the build into a temporary prefix as the README says, stripped,
# checks the desktop entry and icons that menus read and that no program or
# module keeps its debug information, moves the installed tree elsewhere and
# renders a resume with it: what is installed runs from wherever it is,
# without the build folder's files.
#
#   installed_tree.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installed" --strip >/dev/null

# Menus and docks find the program through its desktop entry and icons.
entry=$work/installed/share/applications/app.marrowin.desktop
[ -f "$entry" ] || fail "the installed tree has no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi
grep -qx "Exec=\"$work/installed/bin/marrowin\"" "$entry" || fail "Exec does not name the program"
grep -qx "Icon=app.marrowin.desktop" "$entry" || fail "the entry names another icon"
icons=$work/installed/share/icons/hicolor
for size in 16 24 32 48 64 128 256 512; do
  icon=$icons/${size}x$size/apps/app.marrowin.desktop.png
  identify -format "%wx%h" "$icon" 2>/dev/null | grep -qx "${size}x$size" || fail "no ${size}px icon"
done
[ -f "$icons/scalable/apps/app.marrowin.desktop.svg" ] || fail "no scalable icon"

# The debug information is most of the build's program; what is installed to
# run has none, nor a symbol table.
for file in "$work"/installed/bin/marrowin "$work"/installed/lib/marrowin/marrowin_*.so; do
  sections=$(readelf --section-headers --wide "$file")
  if grep -qE ' \.(symtab|debug_[a-z_]+) ' <<<"$sections"; then
    fail "${file#"$work/installed/"} keeps its debug information"
  fi
done

mv "$work/installed" "$work/moved"
for file in bin/marrowin lib/marrowin/marrowin_window.so lib/marrowin/typst-worker/worker.mjs \
  lib/marrowin/icons/hicolor/48x48/apps/app.marrowin.desktop.png; do
  [ -e "$work/moved/$file" ] || fail "the installed tree has no $file"
done
if grep -rlF "$build" "$work/moved/lib/marrowin/typst-worker" --include='*.mjs' --include='*.json'; then
  fail "the worker's files name the build folder"
fi

export MARROWIN_DATA_DIR=$work/data
doc='{"name":"Ada Example","headline":"Platform engineer","contact":["ada@example.org"],
  "summary":"","experience":[],"education":[],"skills":["Go"],"languages":[],"paper":"a4"}'
render() {  # TREE [PATH]: renders the resume with the tree's program, PATH as given
  env PATH="${2-$PATH}" "$1/bin/marrowin" call resume_render "{\"doc\":$doc,\"template\":\"clean\"}" \
    2>"$work/stderr"
}
expect_pages() {
  case "$1" in
    '{"pages":["<svg'*) ;;
    *) fail "$2: no page rendered: ${1:0:300} $(cat "$work/stderr")" ;;
  esac
}
expect_pages "$(render "$work/moved")" "after moving"

# Without a Node of the machine's: a tree that has its own (the private
# Node a build brought, or here a link to the machine's) runs the worker with
# it, found beside the worker; a tree without tells the user so in one
# sentence.
node_beside_worker=lib/marrowin/node/bin/node
if [ -e "$build/$node_beside_worker" ] && [ ! -x "$work/moved/$node_beside_worker" ]; then
  fail "the build's private Node was not installed"
fi
no_node=$work/no-node
mkdir "$no_node"
cp -a "$work/moved" "$work/with-node"
if [ ! -e "$work/with-node/$node_beside_worker" ]; then
  mkdir -p "$(dirname "$work/with-node/$node_beside_worker")"
  ln -s "$(command -v node)" "$work/with-node/$node_beside_worker"
fi
rm -rf "$work/moved/lib/marrowin/node"
expect_pages "$(render "$work/with-node" "$no_node")" "with its own Node and none on PATH"
if render "$work/moved" "$no_node" >/dev/null; then
  fail "rendered without any Node"
fi
expected="couldn't lay out the document: Node.js was not found; install Node.js 18 or newer (Debian's nodejs package) and try again"
[ "$(cat "$work/stderr")" = "$expected" ] || fail "without any Node: $(cat "$work/stderr")"
echo "installed tree: renders a resume after moving, with its own Node or the machine's, and says when it has none"
