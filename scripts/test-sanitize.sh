#!/usr/bin/env bash
# Builds everything with g++ and the address and undefined-behaviour
# sanitizers (QUARV_SANITIZE) into build-sanitize/ (or QUARV_SANITIZE_BUILD),
# starts a test Firebird server of its own for the two-station tests, and runs
# every test through CTest there; arguments go to CTest (-R nfe runs only the
# tests whose names match). The tests run with the sanitizers' options of
# cmake/quarv.cmake (QUARV_SANITIZER_ENV): the first report ends the program
# that made it with a failure, and leaks are reported but those of the
# libraries listed in cmake/lsan.supp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
b="${QUARV_SANITIZE_BUILD:-$root/build-sanitize}"
jobs="${QUARV_BUILD_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
CC=gcc CXX=g++ cmake -S "$root" -B "$b" -G Ninja -DQUARV_SANITIZE=ON -DQUARV_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUARV_CMAKE_ARGS:-} >/dev/null
cmake --build "$b" -j "$jobs"
if [ -x "$root/scripts/test-services.sh" ]; then
  # The sanitized suite takes a few hours.
  QUARV_TEST_OUTPUT_DIR="$b/test-output" QUARV_FB_TEST_SECONDS=14400 "$root/scripts/test-services.sh"
fi
cd "$b"
ctest --output-on-failure -j "$jobs" --timeout 2700 "$@"
