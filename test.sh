#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (window tests need no display).
#   ./test.sh [--asan]
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh "$@"
carpeta=build
[ "${1:-}" = "--asan" ] && carpeta=build-asan
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$carpeta" --output-on-failure -j "$(nproc)"
