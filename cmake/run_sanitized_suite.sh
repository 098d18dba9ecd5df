#!/usr/bin/env bash
# Runs one sanitized test suite (cmake/marrowin_sanitize.cmake) and fails on
# any sanitizer report. The sanitizers write their reports to files rather
# than to stderr, so that a report from a program the suite starts is seen
# too: the tests capture or discard those programs' stderr.
#
#   run_sanitized_suite.sh EXECUTABLE [ARGUMENT...]
set -euo pipefail
executable=$1
shift

if [ ! -x "$executable" ]; then
  echo "$executable is not built: run scripts/test, or" \
    "cmake --build build --target sanitized_tests" >&2
  exit 1
fi

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
for options in ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  export "$options=${!options:+${!options}:}log_path=$reports/report"
done

status=0
"$executable" "$@" || status=$?
if compgen -G "$reports/report.*" >/dev/null; then
  cat "$reports"/report.*
  echo "FAILED: the sanitizers reported the faults above" >&2
  exit 1
fi
exit "$status"
