#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
if [ -x "$root/scripts/test-services.sh" ]; then
  "$root/scripts/test-services.sh"
fi
cd "$root/build"
ctest --output-on-failure -j "${QUARV_BUILD_JOBS:-$(nproc)}" --timeout 900
