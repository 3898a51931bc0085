#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (window tests need no display).
#   ./test.sh [--asan]     --asan: built with AddressSanitizer and UBSan into build-asan/
set -euo pipefail
cd "$(dirname "$0")"
carpeta=build
if [ "${1:-}" = "--asan" ]; then
  carpeta=build-asan
  # Every report fails its test: leaks at exit, any undefined behaviour at once, with the
  # stack. The child program of the sieve inherits these too (its reports go to /dev/null
  # with the rest of its stderr: a failing child shows as an incomplete factorization).
  # Allocation stacks stop at FLINT, built without frame pointers; to see through it, rerun
  # one test with fast_unwind_on_malloc=0 added (far too slow for the whole suite).
  export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
scripts/bootstrap.sh "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$carpeta" --output-on-failure -j "$(nproc)"
