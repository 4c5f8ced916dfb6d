#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer and the address and
# undefined-behaviour sanitizers (into build-fuzz/, or QUARV_FUZZ_BUILD), and
# runs each target from a copy of its corpus, all targets at once.
#
#   scripts/fuzz.sh                 every target for 60 seconds
#   scripts/fuzz.sh -t 600 cnab ofx the named targets for 10 minutes each
#   scripts/fuzz.sh -n 1000000      every target for a million inputs
#
# What a run finds (an input that crashes, hangs, leaks or trips a sanitizer)
# is kept in build-fuzz/achados/<target>/ and the script exits non-zero; the
# inputs that grew the coverage stay in build-fuzz/corpus/<target>/. A fixed
# fault's input goes into fuzz/corpus/<target>/, where the ordinary test run
# replays it for ever.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
segundos=60
execucoes=""
while getopts "t:n:" o; do
  case "$o" in
    t) segundos="$OPTARG" ;;
    n) execucoes="$OPTARG" ;;
    *) echo "uso: $0 [-t segundos | -n entradas] [alvo...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" "$root/scripts/deps-fuzz.txt"
b="${QUARV_FUZZ_BUILD:-$root/build-fuzz}"
mapfile -t todos < <(sed -n 's/^quarv_fuzz(\([a-z0-9_]*\) .*/\1/p' "$root/fuzz/CMakeLists.txt")
alvos=("$@")
[ ${#alvos[@]} -gt 0 ] || alvos=("${todos[@]}")
CC=clang-16 CXX=clang++-16 cmake -S "$root" -B "$b" -G Ninja -DQUARV_FUZZ=ON -DQUARV_QT=OFF -DQUARV_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$b" -j "${QUARV_BUILD_JOBS:-$(nproc)}" --target "${alvos[@]/#/fuzz_}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-16/bin/llvm-symbolizer}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
tmp="$b/tmp"
mkdir -p "$tmp"
export TMPDIR="$tmp"
pids=()
for a in "${alvos[@]}"; do
  mkdir -p "$b/corpus/$a" "$b/achados/$a"
  cp -n "$root/fuzz/corpus/$a/"* "$b/corpus/$a/" 2>/dev/null || true
  limite=(-max_total_time="$segundos")
  [ -z "$execucoes" ] || limite=(-runs="$execucoes")
  "$b/fuzz/fuzz_$a" "${limite[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$b/achados/$a/" "$b/corpus/$a" >"$b/achados/$a.log" 2>&1 &
  pids+=($!)
done
falhas=0
for i in "${!alvos[@]}"; do
  a="${alvos[$i]}"
  if wait "${pids[$i]}"; then r="ok"; else r="FALHOU"; falhas=$((falhas + 1)); fi
  n="$(sed -n 's/^stat::number_of_executed_units: *//p' "$b/achados/$a.log" | tail -1)"
  echo "$a: $r, ${n:-?} entradas, corpus $(ls "$b/corpus/$a" | wc -l) ($b/achados/$a.log)"
done
[ "$falhas" -eq 0 ]
