#!/usr/bin/env bash
# Runs a command as a user's desktop would show it: on an Xvfb screen of the given size, under
# the openbox window manager (which decorates, places and maps the windows).
#   con_openbox.sh ANCHOxALTO COMMAND [ARGUMENTS...]
# Exits 77 (skipped) when Xvfb or openbox is not installed, else with the command's code.
set -uo pipefail
pantalla=${1:?Uso: con_openbox.sh ANCHOxALTO ORDEN...}
shift
command -v xvfb-run >/dev/null && command -v openbox >/dev/null || exit 77
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
# Openbox starts the command once it manages the screen, and ends when the command has ended.
{
  echo '#!/usr/bin/env bash'
  printf 'cd %q\n' "$PWD"
  printf 'QT_QPA_PLATFORM=xcb'
  printf ' %q' "$@"
  printf '\necho $? > %q\nopenbox --exit\n' "$trabajo/codigo"
} > "$trabajo/orden.sh"
chmod +x "$trabajo/orden.sh"
xvfb-run -a -s "-screen 0 ${pantalla}x24" openbox --startup "$trabajo/orden.sh"
if [ ! -s "$trabajo/codigo" ]; then
  echo "openbox no llegó a ejecutar la orden" >&2
  exit 1
fi
exit "$(cat "$trabajo/codigo")"
