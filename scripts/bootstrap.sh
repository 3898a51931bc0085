#!/usr/bin/env bash
# Installs the Debian packages Quelda needs (only the missing ones), configures CMake into
# a build folder and builds with every core.
#   scripts/bootstrap.sh [--asan]     build/ (Release with assertions) or build-asan/
#   scripts/bootstrap.sh --paquetes   only the packages (scripts/fuzz.sh starts with this)
#   scripts/bootstrap.sh --programa   build/ with only the program, its tool and their data
#                                     (run.sh: the first start waits for no test or benchmark)
set -euo pipefail
cd "$(dirname "$0")/.."

# clang-14 and its runtime libraries (libFuzzer, the sanitizers) build the fuzz targets.
paquetes=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libflint-dev libgmp-dev
          libprimesieve-dev libecm-dev libprimecount-dev googletest libgtest-dev
          libgmock-dev libbenchmark-dev pari-gp primesieve qt6-translations-l10n fonts-liberation2
          fonts-dejavu xvfb xauth openbox lintian at-spi2-core python3-pyatspi dbus clang-14
          libclang-rt-14-dev orca)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Instalando: ${faltan[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${faltan[@]}"
fi

[ "${1:-}" = "--paquetes" ] && exit 0

carpeta=build
opciones=(-DCMAKE_BUILD_TYPE=Release)
entorno=()
if [ "${1:-}" = "--asan" ]; then
  carpeta=build-asan
  # No benchmarks: they are never run sanitized and would only lengthen the build.
  opciones=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELDA_SANITIZE=ON -DQUELDA_BENCH=OFF)
  # The build runs sanitized programs of its own: the clip generator, and every test program
  # to list its tests. Their leaks are looked for when the tests run, not while listing.
  entorno=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
fi
objetivos=()
[ "${1:-}" = "--programa" ] && objetivos=(--target quelda quelda-num clips doc)
cmake -S . -B "$carpeta" -G Ninja "${opciones[@]}" >/dev/null
env "${entorno[@]}" cmake --build "$carpeta" -j "$(nproc)" "${objetivos[@]}"
