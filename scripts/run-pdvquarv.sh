#!/usr/bin/env bash
# Installs what is missing, builds everything and starts PDVQUARV. On its
# first start for a user the program makes what it needs: its two local files
# (DADOS.FDB and PDVQUARV.FDB, in the user's data folder of the program) and,
# while its settings name no database, the one QUARVERP uses on this account
# (QUARVERP's first-use database when QUARVERP has made none yet).
# QUARV_SEM_COMPILAR=1 starts what build/ holds without building.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${QUARV_SEM_COMPILAR:-}" ] || "$root/scripts/build.sh"
exec "$root/build/apps/PDVQUARV" "$@"
