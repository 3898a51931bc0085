#!/usr/bin/env bash
# Installs what is missing, builds and starts Quelda.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
exec build/bin/quelda "$@"
