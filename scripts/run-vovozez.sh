#!/usr/bin/env bash
# Installs what is missing, builds everything and starts VOVOZEZ, the ore
# intake, beside QUARVERP on the database QUARVERP uses on this account
# (QUARVERP makes it on its first start; run ./scripts/run-quarverp.sh once
# before). The program's own database (DADOS/VOVOZEZ.FDB beside the program)
# is made, or brought up to date, by the schema tool. Empty settings are
# filled: the own database on the local engine, the business database from
# QUARVERP's settings, the folder of the program's report templates.
# QUARV_SEM_COMPILAR=1 starts what build/ holds without building (tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${QUARV_SEM_COMPILAR:-}" ] || "$root/scripts/build.sh"
apps="$root/build/apps"
pasta="${QUARV_PROGRAM_DIR:-$apps}"
mkdir -p "$pasta/DADOS"
"$root/build/schema/quarv-schema" vovozez "$pasta/DADOS/VOVOZEZ.FDB" >/dev/null

fabricante="Teralim Rudaziza"
usuario="${QUARV_USER_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}}/$fabricante"
maquina="${QUARV_MACHINE_DIR:-${XDG_CONFIG_DIRS%%:*}}"
maquina="${maquina:-/etc/xdg}/$fabricante"
# The settings file of VOVOZEZ: its machine-wide INI with "Vovozez" replaced
# by "QUARV" (the user's layer of it, which this account may write).
ini="$usuario/QUARV/QUARV-maquina.ini"
mkdir -p "$(dirname "$ini")"
secao() { grep -qas "^\[$1\]" "$ini" "$maquina/QUARV/QUARV.ini"; }
if ! secao 'Vovozez'; then
  printf '[Vovozez]\r\nTipoServidor=0\r\ndb_ProtocoloFirebird=0\r\nCaminhoBD=%s\r\n' "$pasta/DADOS/VOVOZEZ.FDB" >> "$ini"
fi
if ! secao $'Configura\xe7\xf5es'; then
  caminho=""
  for q in "$usuario/QUARVERP/QUARVERP-maquina.ini" "$maquina/QUARVERP/QUARVERP.ini"; do
    [ -f "$q" ] || continue
    caminho="$(grep -a "^CaminhoBD=" "$q" | head -1 | cut -d= -f2- | tr -d '\r')"
    [ -n "$caminho" ] && break
  done
  if [ -z "$caminho" ]; then
    echo "QUARVERP has no database on this account yet: start it once with ./scripts/run-quarverp.sh" >&2
    exit 1
  fi
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$caminho" >> "$ini"
fi
# Both programs keep a "RelatorioBase": VOVOZEZ's templates have a folder of
# their own, named in its own settings.
proprio="$usuario/VOVOZEZ/VOVOZEZ-maquina.ini"
if ! grep -qas "^Diret.*Relat.*=" "$proprio"; then
  mkdir -p "$(dirname "$proprio")"
  printf '[Configura\xe7\xf5es]\r\nDiret\xf3rioRelat\xf3rios=%s\r\n' "$apps/RelatoriosVovozez" >> "$proprio"
fi
exec "$apps/VOVOZEZ" "$@"
