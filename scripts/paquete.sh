#!/usr/bin/env bash
# Builds the Debian package from build/ under the C locale (the plainest a build machine may
# have) and checks it with lintian, which fails it on any error. Prints every tag it reports.
#   scripts/paquete.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -d "$build" ] || scripts/bootstrap.sh
rm -f "$build"/quelda_*.deb
LC_ALL=C cmake --build "$build" --target package
paquete=$(ls "$build"/quelda_*.deb)
echo "Paquete: $paquete"
# Lintian refuses nothing for being run as root, but says so: that line is noise here.
codigo=0
salida=$(lintian --fail-on error --display-info "$paquete" 2>&1) || codigo=$?
printf '%s\n' "$salida" | grep -v 'running with root privileges' || true
if [ "$codigo" -ne 0 ]; then
  echo "lintian encuentra errores en $paquete" >&2
  exit 1
fi
echo "lintian: sin errores"
