#!/usr/bin/env bash
# Installs what is missing, builds everything and starts PDVQUARV on the
# database QUARVERP uses on this account (QUARVERP makes it on its first
# start; run ./scripts/run-quarverp.sh once before). The point of sale's two
# local files (DADOS.FDB and PDVQUARV.FDB, beside the program) are made by the
# schema tool when missing. QUARV_SEM_COMPILAR=1 starts what build/ holds
# without building (tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${QUARV_SEM_COMPILAR:-}" ] || "$root/scripts/build.sh"
apps="$root/build/apps"
pasta="${QUARV_PROGRAM_DIR:-$apps}"
"$root/build/schema/quarv-schema" local "$pasta"

# The database location of PDVQUARV: when it has none, the one QUARVERP uses.
fabricante="Teralim Rudaziza"
usuario="${QUARV_USER_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}}/$fabricante"
pdv_ini="$usuario/PDVQUARV/PDVQUARV-maquina.ini"
if ! grep -qs "^CaminhoBD=" "$pdv_ini"; then
  caminho=""
  for ini in "$usuario/QUARVERP/QUARVERP-maquina.ini" \
             "${QUARV_MACHINE_DIR:-${XDG_CONFIG_DIRS%%:*}}/$fabricante/QUARVERP/QUARVERP.ini"; do
    [ -f "$ini" ] || continue
    caminho="$(grep -a "^CaminhoBD=" "$ini" | head -1 | cut -d= -f2- | tr -d '\r')"
    [ -n "$caminho" ] && break
  done
  if [ -z "$caminho" ]; then
    echo "QUARVERP has no database on this account yet: start it once with ./scripts/run-quarverp.sh" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$pdv_ini")"
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$caminho" >> "$pdv_ini"
fi
exec "$apps/PDVQUARV" "$@"
