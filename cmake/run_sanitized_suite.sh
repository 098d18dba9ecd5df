#!/usr/bin/env bash
# Runs one sanitized test suite (cmake/marrowin_sanitize.cmake) and fails on
# any sanitizer report. The sanitizers write their reports to files rather
# than to stderr, so that a report from a program the suite starts is seen
# too: the tests capture or discard those programs' stderr.
#
#   run_sanitized_suite.sh BUILT COMMAND [ARGUMENT...]
#
# BUILT is the file of the sanitized build that COMMAND runs. Until the
# sanitized builds are made (the target sanitized_tests), a plain ctest skips
# the test, saying so, with the exit status 77 that the test's
# SKIP_RETURN_CODE names; with MARROWIN_SANITIZED_REQUIRED=1, as scripts/test
# sets it after building them, a missing build fails the test instead.
set -euo pipefail
built=$1
shift

if [ ! -x "$built" ]; then
  echo "the sanitized build is missing: build the target sanitized_tests first" \
    "(cmake --build build --target sanitized_tests, as scripts/test does);" \
    "$built is not built" >&2
  [ "${MARROWIN_SANITIZED_REQUIRED:-}" = 1 ] && exit 1
  exit 77
fi

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
for options in ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  export "$options=${!options:+${!options}:}log_path=$reports/report"
done
TSAN_OPTIONS+=:suppressions=$(dirname "$0")/tsan_suppressions.txt

status=0
"$@" || status=$?
if compgen -G "$reports/report.*" >/dev/null; then
  cat "$reports"/report.*
  echo "FAILED: the sanitizers reported the faults above" >&2
  exit 1
fi
exit "$status"
