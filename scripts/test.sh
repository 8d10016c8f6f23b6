#!/bin/bash
# Installs what is needed, builds, and runs every test: the whole ctest of build/, then the
# unit tests, the headless end-to-end scripts and the fuzz harnesses once more in
# build-sanitize/, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
# Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
status=0
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 900) || status=1

CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRASKROY_SANITIZE=ON -DRASKROY_FUZZ=ON >/dev/null
cmake --build build-sanitize
reports=$PWD/build-sanitize/sanitizer-reports
rm -rf "$reports" && mkdir -p "$reports"
# Reports go to files as well as failing the process: a script that does not look at the
# exit code still fails the run. Full stack unwinding lets the leak suppressions of the
# desktop libraries match.
export ASAN_OPTIONS="detect_stack_use_after_return=1:halt_on_error=1:fast_unwind_on_malloc=0:log_path=$reports/report"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/report"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
# The window tests stay with the first build: under the sanitizers GTK alone takes minutes.
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E '^e2e\.window_') ||
  status=1
if compgen -G "$reports/report.*" >/dev/null; then
  echo "Sanitizer reports (in $reports):"
  cat "$reports"/report.*
  status=1
fi
exit $status
