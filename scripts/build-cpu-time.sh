#!/usr/bin/env bash
# The CPU time of a clean build, without ccache: configures a build folder of
# its own (build-cpu-<mode>/) with every compile timed, builds it, and prints
# the sum of the compiles' user and system time. The mode is the batch option:
#   scripts/build-cpu-time.sh [ON|OFF]     (ON by default: batches of sources)
# The figure does not depend on how busy the machine is (unlike the sum of the
# durations in .ninja_log, printed beside it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
modo="${1:-ON}"
dir="$root/build-cpu-$modo"
log="$dir/compile-times.log"
rm -rf "$dir"
mkdir -p "$dir"
cat > "$dir/timed-compile.sh" <<FIM
#!/bin/sh
exec /usr/bin/time -f "%U %S" -a -o "$log" "\$@"
FIM
chmod +x "$dir/timed-compile.sh"
cmake -S "$root" -B "$dir" -G Ninja -DQUARV_UNITY="$modo" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$dir/timed-compile.sh" -DCMAKE_C_COMPILER_LAUNCHER="$dir/timed-compile.sh" \
  ${QUARV_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j "${QUARV_BUILD_JOBS:-$(nproc)}" >/dev/null
awk '{u += $1; s += $2; n++} END {printf "%d compiles: %.1f CPU-minutes (user %.1f, system %.1f)\n", n, (u + s) / 60, u / 60, s / 60}' "$log"
awk '!/^#/ {t += $2 - $1; n++} END {printf ".ninja_log: %d steps, %.1f minutes summed\n", n, t / 60000}' "$dir/.ninja_log"
