#!/usr/bin/env bash
# Runs tests/e2e/atspi.py against the real program on a display and desktop bus of its own:
# Xvfb with openbox, a private D-Bus session and the AT-SPI bus started here, so that it needs
# no desktop session (CI runs as root without one). With "orca", runs tests/e2e/orca.py with
# the Orca screen reader listening, its speech written to a log instead of a sound card.
# Exit 77 (skipped) when one of them cannot start.
#   tests/e2e/atspi.sh PROGRAM [orca]
set -uo pipefail
programa=$(realpath "${1:?Uso: atspi.sh PROGRAMA [orca]}")
conOrca=${2:-}
aqui=$(dirname "$(realpath "$0")")
lanzador=/usr/libexec/at-spi-bus-launcher
for falta in xvfb-run dbus-run-session dbus-send; do
  command -v "$falta" >/dev/null || { echo "SKIP: falta $falta"; exit 77; }
done
[ -x "$lanzador" ] || { echo "SKIP: falta $lanzador (at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: falta python3-pyatspi"; exit 77; }
if [ -n "$conOrca" ]; then
  for falta in orca script; do
    command -v "$falta" >/dev/null || { echo "SKIP: falta $falta (orca, speech-dispatcher)"; exit 77; }
  done
  # Orca will not start beside another Orca of this user, wherever it runs.
  if pgrep -x -u "$(id -u)" orca >/dev/null; then echo "SKIP: ya hay un Orca en marcha"; exit 77; fi
fi

# Settings, runtime folder and home of their own: the user's are never touched.
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
mkdir -m 700 "$temporal/run"
export HOME="$temporal" XDG_CONFIG_HOME="$temporal/config" XDG_RUNTIME_DIR="$temporal/run"
export XDG_DATA_HOME="$temporal/data" XDG_CACHE_HOME="$temporal/cache"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
unset QT_QPA_PLATFORM
export registro="$temporal/orca.log"
if [ -n "$conOrca" ]; then
  # speech-dispatcher needs a locale that exists, and speaks to the null sound device.
  export LANG=C.UTF-8
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
  sed 's/^# *AudioOutputMethod .*/AudioOutputMethod "alsa"/' /etc/speech-dispatcher/speechd.conf \
    > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
  printf 'pcm.!default { type null }\n' > "$HOME/.asoundrc"
fi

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
  # A window manager, as a desktop has: it maps, activates and gives the focus to the windows.
  gestor=""
  if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    gestor=$!
    sleep 0.5
  fi
  lector=""
  guion="$aqui/atspi.py"
  if [ -n "$conOrca" ]; then
    # On a pseudo-terminal, Orca's debug file is written line by line.
    script -qfec "exec orca --debug-file=/dev/tty" "$registro" </dev/null >/dev/null &
    lector=$!
    guion="$aqui/orca.py"
  fi
  /usr/bin/python3 "$guion" "$programa" "$registro"
  codigo=$?
  if [ -n "$lector" ]; then
    pkill -P "$lector" 2>/dev/null
    kill "$lector" 2>/dev/null
    for pid in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*; do
      [ -f "$pid" ] && kill "$(cat "$pid")" 2>/dev/null
    done
  fi
  [ -n "$gestor" ] && kill "$gestor" 2>/dev/null
  kill "$bus" 2>/dev/null
  wait "$bus" 2>/dev/null
  exit $codigo
FIN
export lanzador programa aqui conOrca

timeout --kill-after=10 280 xvfb-run -a -s "-screen 0 1400x900x24" \
  dbus-run-session -- bash -c "$dentro" 2> >(grep -v -e 'fd limit' -e 'dbus-daemon' -e 'SpiRegistry' >&2)
codigo=$?
[ $codigo -eq 124 ] && { echo "FALLO: no terminó a tiempo"; exit 1; }
exit $codigo
