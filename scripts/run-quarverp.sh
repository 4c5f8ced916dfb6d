#!/usr/bin/env bash
# Installs what is missing, builds everything and starts QUARVERP.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
if [ -x "$root/build/apps/QUARVERP" ]; then
  exec "$root/build/apps/QUARVERP" "$@"
else
  echo "Build complete. The QUARVERP program is not part of this version yet."
fi
