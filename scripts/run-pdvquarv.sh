#!/usr/bin/env bash
# Installs what is missing, builds everything and starts PDVQUARV on the
# database QUARVERP uses on this account (QUARVERP makes it on its first
# start; run ./scripts/run-quarverp.sh once before). The point of sale's two
# local files (DADOS.FDB and PDVQUARV.FDB, in the user's data folder of the
# program) are made by the schema tool when missing. QUARV_SEM_COMPILAR=1
# starts what build/ holds without building (tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${QUARV_SEM_COMPILAR:-}" ] || "$root/scripts/build.sh"
apps="$root/build/apps"
. "$root/scripts/comum.sh"
"$root/build/schema/quarv-schema" local "$dados/PDVQUARV" >/dev/null

# The database location of PDVQUARV: when it has none, the one QUARVERP uses.
pdv_ini="$usuario/PDVQUARV/PDVQUARV-maquina.ini"
if [ -z "$(ini_valor "$pdv_ini" CaminhoBD)" ]; then
  caminho=""
  for ini in "$usuario/QUARVERP/QUARVERP-maquina.ini" "$maquina/QUARVERP/QUARVERP.ini"; do
    caminho="$(ini_valor "$ini" CaminhoBD)"
    [ -n "$caminho" ] && break
  done
  if [ -z "$caminho" ]; then
    echo "QUARVERP has no database on this account yet: start it once with ./scripts/run-quarverp.sh" >&2
    exit 1
  fi
  for chave in TipoServidor=0 db_Protocolo=0 "CaminhoBD=$caminho"; do
    ini_definir "$pdv_ini" $'Configura\xe7\xf5es' "${chave%%=*}" "${chave#*=}"
  done
fi
exec "$apps/PDVQUARV" "$@"
