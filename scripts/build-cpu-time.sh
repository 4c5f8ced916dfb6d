#!/usr/bin/env bash
# The CPU time of a clean build, without ccache: configures a build folder of
# its own (build-cpu-<mode>/) with every compile and link timed, builds it, and
# prints the sum of the compiles' user and system time (the links' apart). The
# mode is the batch option:
#   scripts/build-cpu-time.sh [ON|OFF]     (ON by default: batches of sources)
# The figure does not depend on how busy the machine is (unlike the sum of the
# durations in .ninja_log, printed beside it). The log (compile-times.log in
# the folder) gives each compile's user and system seconds and its object; the
# slowest are printed last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
modo="${1:-ON}"
dir="$root/build-cpu-$modo"
log="$dir/compile-times.log"
rm -rf "$dir"
mkdir -p "$dir"
# timed-<step>.sh runs a compile or a link, adding its user and system
# seconds and its output to <step>-times.log.
for passo in compile link; do
  cat > "$dir/timed-$passo.sh" <<FIM
#!/bin/sh
saida=
anterior=
for a in "\$@"; do
  if [ "\$anterior" = "-o" ]; then saida="\$a"; fi
  anterior="\$a"
done
exec /usr/bin/time -f "%U %S \$saida" -a -o "$dir/$passo-times.log" "\$@"
FIM
  chmod +x "$dir/timed-$passo.sh"
done
cmake -S "$root" -B "$dir" -G Ninja -DQUARV_UNITY="$modo" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$dir/timed-compile.sh" -DCMAKE_C_COMPILER_LAUNCHER="$dir/timed-compile.sh" \
  -DCMAKE_CXX_LINKER_LAUNCHER="$dir/timed-link.sh" -DCMAKE_C_LINKER_LAUNCHER="$dir/timed-link.sh" \
  ${QUARV_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j "${QUARV_BUILD_JOBS:-$(nproc)}" >/dev/null
awk '{u += $1; s += $2; n++} END {printf "%d compiles: %.1f CPU-minutes (user %.1f, system %.1f)\n", n, (u + s) / 60, u / 60, s / 60}' "$log"
awk '{u += $1; s += $2; n++} END {printf "%d links: %.1f CPU-minutes\n", n, (u + s) / 60}' "$dir/link-times.log"
awk '!/^#/ {t += $2 - $1; n++} END {printf ".ninja_log: %d steps, %.1f minutes summed\n", n, t / 60000}' "$dir/.ninja_log"
echo "slowest compiles (CPU seconds):"
awk '{printf "%8.1f %s\n", $1 + $2, $3}' "$log" | sort -rn | awk -v n="${QUARV_MAIS_LENTOS:-20}" 'NR <= n'
