#!/usr/bin/env bash
# Configures and builds everything into build/ (Release with debug info).
# CI=true turns warnings into errors.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S "$root" -B "$root/build" -G Ninja -DQUARV_WERROR=$werror ${QUARV_CMAKE_ARGS:-} >/dev/null
cmake --build "$root/build" -j "${QUARV_BUILD_JOBS:-$(nproc)}"
