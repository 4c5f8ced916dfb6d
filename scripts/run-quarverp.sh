#!/usr/bin/env bash
# Installs what is missing, builds everything and starts QUARVERP.
# QUARV_SEM_COMPILAR=1 starts what build/ holds without building (tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -n "${QUARV_SEM_COMPILAR:-}" ] || "$root/scripts/build.sh"
if [ -x "$root/build/apps/QUARVERP" ]; then
  exec "$root/build/apps/QUARVERP" "$@"
else
  echo "Build complete. The QUARVERP program is not part of this version yet."
fi
