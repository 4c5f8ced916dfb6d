#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
if [ -x "$root/scripts/test-services.sh" ]; then
  "$root/scripts/test-services.sh"
  # The private server ends with the run, and its watch (the shell that
  # would kill it hours later, and that shell's sleep) with it.
  parar_servidor() {
    local pasta="$root/build/test-output/firebird-server" pid vigia sono
    if vigia="$(cat "$pasta/vigia" 2>/dev/null)" && [ -n "$vigia" ]; then
      for sono in $(ps -o pid= --ppid "$vigia" 2>/dev/null); do
        [ "$(cat "/proc/$sono/comm" 2>/dev/null)" = sleep ] && kill "$vigia" "$sono" 2>/dev/null || true
      done
      rm -f "$pasta/vigia"
    fi
    pid="$(cat "$pasta/pid" 2>/dev/null)" || return 0
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ] && kill -KILL "$pid" 2>/dev/null || true
  }
  trap parar_servidor EXIT
fi
cd "$root/build"
ctest --output-on-failure -j "${QUARV_BUILD_JOBS:-$(nproc)}" --timeout 900
