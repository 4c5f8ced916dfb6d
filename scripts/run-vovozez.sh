#!/usr/bin/env bash
# Installs what is missing, builds everything and starts VOVOZEZ, the ore
# intake, beside QUARVERP on the database QUARVERP uses on this account
# (QUARVERP makes it on its first start; run ./scripts/run-quarverp.sh once
# before). The program's own database (DADOS/VOVOZEZ.FDB in the user's data
# folder of the program) is made, or brought up to date, by the schema tool.
# Empty settings are filled: the own database on the local engine, the
# business database from QUARVERP's settings, the folder of the program's
# report templates. A setting already there is left as it is.
# QUARV_SEM_COMPILAR=1 starts what build/ holds without building (tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${QUARV_SEM_COMPILAR:-}" ] || "$root/scripts/build.sh"
apps="$root/build/apps"
. "$root/scripts/comum.sh"
proprio="$dados/VOVOZEZ/DADOS/VOVOZEZ.FDB"
mkdir -p "$(dirname "$proprio")"
"$root/build/schema/quarv-schema" vovozez "$proprio" >/dev/null

# The settings file of VOVOZEZ: its machine-wide INI with "Vovozez" replaced
# by "QUARV" (the user's layer of it, which this account may write).
ini="$usuario/QUARV/QUARV-maquina.ini"
secao() { ini_tem_secao "$ini" "$1" || ini_tem_secao "$maquina/QUARV/QUARV.ini" "$1"; }
if ! secao 'Vovozez'; then
  for chave in TipoServidor=0 db_ProtocoloFirebird=0 "CaminhoBD=$proprio"; do
    ini_definir "$ini" Vovozez "${chave%%=*}" "${chave#*=}"
  done
fi
if ! secao $'Configura\xe7\xf5es'; then
  caminho=""
  for q in "$usuario/QUARVERP/QUARVERP-maquina.ini" "$maquina/QUARVERP/QUARVERP.ini"; do
    caminho="$(ini_valor "$q" CaminhoBD)"
    [ -n "$caminho" ] && break
  done
  if [ -z "$caminho" ]; then
    echo "QUARVERP has no database on this account yet: start it once with ./scripts/run-quarverp.sh" >&2
    exit 1
  fi
  for chave in TipoServidor=0 db_Protocolo=0 "CaminhoBD=$caminho"; do
    ini_definir "$ini" $'Configura\xe7\xf5es' "${chave%%=*}" "${chave#*=}"
  done
fi
# Both programs keep a "RelatorioBase": VOVOZEZ's templates have a folder of
# their own (read where the build delivers them), named in its own settings.
ini_definir "$usuario/VOVOZEZ/VOVOZEZ-maquina.ini" $'Configura\xe7\xf5es' $'Diret\xf3rioRelat\xf3rios' \
  "$apps/RelatoriosVovozez"
exec "$apps/VOVOZEZ" "$@"
