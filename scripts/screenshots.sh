#!/usr/bin/env bash
# Renders the main window, the About window and every lesson window to PNG files.
#   scripts/screenshots.sh FOLDER [BUILD_DIR]
# As a user sees them: on an Xvfb screen under the openbox window manager (decorations, window
# placement, the first layout of a mapped window) when both are installed, offscreen otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
destino=$(realpath -m "${1:?Uso: scripts/screenshots.sh CARPETA [BUILD]}")
build=${2:-build}
programa="$build/bin/quelda"
[ -x "$programa" ] || { echo "No está $programa: ejecute scripts/bootstrap.sh" >&2; exit 1; }
cmake --build "$build" --target quelda clips doc >/dev/null
mkdir -p "$destino"
# A private settings folder, so the pictures do not depend on (or change) the user's own.
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
escritorio=()
if command -v xvfb-run >/dev/null && command -v openbox >/dev/null; then
  escritorio=(tests/support/con_openbox.sh 1400x900)
else
  export QT_QPA_PLATFORM=offscreen
fi
"${escritorio[@]}" "$programa" --capturas "$destino"
# Each lesson's pages with a worked example in them, as the lessons' own capture tests draw them.
paginas="$destino/paginas"
mkdir -p "$paginas"
cmake --build "$build" >/dev/null
for prueba in "$build"/tests/test_*; do
  [ -x "$prueba" ] || continue
  QUELDA_CAPTURAS="$paginas" QUELDA_CARPETA="$build/bin" QUELDA_DOC="$build/bin/Doc" \
    "${escritorio[@]}" "$prueba" --gtest_filter='*Captura*' >/dev/null 2>&1 || true
done
ls "$destino" "$paginas"
