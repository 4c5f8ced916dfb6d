#!/usr/bin/env bash
# Installs what is missing, builds everything and starts VOVOZEZ, the ore
# intake, beside QUARVERP on the database QUARVERP uses on this account. On
# its first start for a user the program makes what it needs: its own
# database (DADOS/VOVOZEZ.FDB in the user's data folder of the program,
# brought up to date at each start) and its empty settings (the own database,
# the business database from QUARVERP's settings); a setting already there is
# left as it is. QUARV_SEM_COMPILAR=1 starts what build/ holds without
# building.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${QUARV_SEM_COMPILAR:-}" ] || "$root/scripts/build.sh"
exec "$root/build/apps/VOVOZEZ" "$@"
