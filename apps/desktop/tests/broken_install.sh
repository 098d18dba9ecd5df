#!/usr/bin/env bash
# A broken installation is one sentence and exit status 1 before any command
# runs: the program copied without its lib/marrowin folder, a module missing,
# a module damaged (cut short, or a FIFO, a folder, an empty file or another
# module in its place), and a module of another build (here the real one
# with its build id changed) are each refused by every front door, whatever
# the command would have needed: never a fault in the loader, nor a wait on a
# FIFO.
#
#   broken_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MARROWIN_DATA_DIR=$work/data MARROWIN_CONNECT_TO=::127.0.0.1:9
fail() { echo "FAILED: $*" >&2; exit 1; }
id=$(sed -nE 's/^#define MARROWIN_BUILD_ID "([0-9a-f]+)"$/\1/p' "$build/build_id/marrowin_build_id.h")
[ ${#id} -eq 64 ] || fail "no build id in $build/build_id"

# tree NAME: a copy of the program and its modules, without the worker.
tree() {
  mkdir -p "$work/$1/bin" "$work/$1/lib/marrowin"
  cp "$build/bin/marrowin" "$work/$1/bin/"
  cp "$build"/lib/marrowin/marrowin_*.so "$work/$1/lib/marrowin/"
}

# refused TREE SENTENCE_END ARGS...: the run ends with status 1 and one line,
# the sentence, which ends as expected.
refused() {
  local tree=$1 ending=$2 status=0
  shift 2
  timeout 20 "$work/$tree/bin/marrowin" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" -eq 1 ] || fail "$tree: marrowin $* ended with $status: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$tree: marrowin $* printed $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$tree: marrowin $* said $(cat "$work/err")"
  grep -q "$ending\$" "$work/err" || fail "$tree: marrowin $* said $(cat "$work/err")"
}

tree whole
"$work/whole/bin/marrowin" call providers >/dev/null || fail "a whole tree does not run"

mkdir -p "$work/alone/bin"
cp "$build/bin/marrowin" "$work/alone/bin/"
missing='/lib/marrowin/marrowin_window.so is missing: reinstall Marrowin'
refused alone "$missing" call add_job_manual \
  '{"job":{"title":"Ingénieur","company":"Société Générale","location":"Paris","url":""}}'
refused alone "$missing" call scan_all
refused alone "$missing" serve
refused alone "$missing"

tree without_curl
rm "$work/without_curl/lib/marrowin/marrowin_curl.so"
refused without_curl '/lib/marrowin/marrowin_curl.so is missing: reinstall Marrowin' call scan_all

# Cut short within what the loader maps, the window module faults the loader
# unless refused first; the window mode loads it before anything else.
damaged() { echo "/lib/marrowin/$1 is damaged: reinstall Marrowin"; }
tree truncated
truncate -s 8192 "$work/truncated/lib/marrowin/marrowin_window.so"
refused truncated "$(damaged marrowin_window.so)"
refused truncated "$(damaged marrowin_window.so)" call providers
tree fifo
rm "$work/fifo/lib/marrowin/marrowin_curl.so"
mkfifo "$work/fifo/lib/marrowin/marrowin_curl.so"
refused fifo "$(damaged marrowin_curl.so)" call providers
refused fifo "$(damaged marrowin_curl.so)" serve
tree folder
rm "$work/folder/lib/marrowin/marrowin_keyring.so"
mkdir "$work/folder/lib/marrowin/marrowin_keyring.so"
refused folder "$(damaged marrowin_keyring.so)" call providers
tree empty
: >"$work/empty/lib/marrowin/marrowin_opener.so"
refused empty "$(damaged marrowin_opener.so)" call providers
# Another module of this build would answer a table of another shape.
tree renamed
cp "$build/lib/marrowin/marrowin_notifier.so" "$work/renamed/lib/marrowin/marrowin_curl.so"
refused renamed "$(damaged marrowin_curl.so)" call scan_all

tree other_build
LC_ALL=C sed -i "s/$id/$(printf '%064d' 0)/g" "$work/other_build/lib/marrowin/marrowin_pdf_text.so"
other='/lib/marrowin/marrowin_pdf_text.so was built for another version of Marrowin: reinstall Marrowin'
refused other_build "$other" call providers
refused other_build "$other" serve
echo "broken installations: one sentence each"
