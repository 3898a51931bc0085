#!/usr/bin/env bash
# Runs tests/e2e/atspi.py against the real program on a display and desktop bus of its own:
# Xvfb, a private D-Bus session and the AT-SPI bus started here, so that it needs no desktop
# session (CI runs as root without one). Exit 77 (skipped) when one of them cannot start.
#   tests/e2e/atspi.sh PROGRAM
set -uo pipefail
programa=$(realpath "${1:?Uso: atspi.sh PROGRAMA}")
aqui=$(dirname "$(realpath "$0")")
lanzador=/usr/libexec/at-spi-bus-launcher
for falta in xvfb-run dbus-run-session dbus-send; do
  command -v "$falta" >/dev/null || { echo "SKIP: falta $falta"; exit 77; }
done
[ -x "$lanzador" ] || { echo "SKIP: falta $lanzador (at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: falta python3-pyatspi"; exit 77; }

# Settings, runtime folder and home of their own: the user's are never touched.
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
mkdir -m 700 "$temporal/run"
export HOME="$temporal" XDG_CONFIG_HOME="$temporal/config" XDG_RUNTIME_DIR="$temporal/run"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
unset QT_QPA_PLATFORM

# What runs inside the private session bus.
read -r -d '' dentro <<'FIN'
  "$lanzador" --launch-immediately &
  bus=$!
  listo=""
  for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1; then listo=1; break; fi
    sleep 0.2
  done
  if [ -z "$listo" ]; then
    echo "SKIP: el bus AT-SPI no arranca"
    kill "$bus" 2>/dev/null
    exit 77
  fi
  /usr/bin/python3 "$aqui/atspi.py" "$programa"
  codigo=$?
  kill "$bus" 2>/dev/null
  wait "$bus" 2>/dev/null
  exit $codigo
FIN
export lanzador programa aqui

timeout --kill-after=10 150 xvfb-run -a -s "-screen 0 1400x900x24" \
  dbus-run-session -- bash -c "$dentro" 2> >(grep -v -e 'fd limit' -e 'dbus-daemon' -e 'SpiRegistry' >&2)
codigo=$?
[ $codigo -eq 124 ] && { echo "FALLO: no terminó a tiempo"; exit 1; }
exit $codigo
