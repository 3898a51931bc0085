#!/usr/bin/env bash
# Installs what is missing, builds the program (not its tests) and starts Quelda.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh --programa
exec build/bin/quelda "$@"
