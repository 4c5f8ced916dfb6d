#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer and the address and
# undefined-behaviour sanitizers (into build-fuzz/, or QUARV_FUZZ_BUILD), and
# runs each target from a copy of its corpus, all targets at once.
#
#   scripts/fuzz.sh                 every target for 60 seconds
#   scripts/fuzz.sh -t 600 cnab ofx the named targets for 10 minutes each
#   scripts/fuzz.sh -n 1000000      every target for a million inputs
#   scripts/fuzz.sh -w 4 -t 600 nfe nfe with four processes on one corpus
#
# What a run finds (an input that crashes, hangs, leaks or trips a sanitizer)
# is kept in build-fuzz/achados/<target>/ and the script exits non-zero; the
# inputs that grew the coverage stay in build-fuzz/corpus/<target>/. A fixed
# fault's input goes into fuzz/corpus/<target>/, where the ordinary test run
# replays it for ever. With -w, each target runs that many processes
# (libFuzzer's -jobs), the inputs of -n shared among them; their logs are in
# build-fuzz/achados/<target>.trabalhos/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
segundos=60
execucoes=""
trabalhos=1
while getopts "t:n:w:" o; do
  case "$o" in
    t) segundos="$OPTARG" ;;
    n) execucoes="$OPTARG" ;;
    w) trabalhos="$OPTARG" ;;
    *) echo "uso: $0 [-t segundos | -n entradas] [-w processos] [alvo...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" "$root/scripts/deps-fuzz.txt"
# Absolute, since with -w the processes run in a folder of their own.
b="$(realpath -m "${QUARV_FUZZ_BUILD:-$root/build-fuzz}")"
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
  [ -z "$execucoes" ] || limite=(-runs="$(((execucoes + trabalhos - 1) / trabalhos))")
  opcoes=("${limite[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$b/achados/$a/")
  if [ "$trabalhos" -gt 1 ]; then
    # Each process writes its log as fuzz-<n>.log in the folder it runs in.
    rm -rf "$b/achados/$a.trabalhos"
    mkdir -p "$b/achados/$a.trabalhos"
    (cd "$b/achados/$a.trabalhos" &&
      exec "$b/fuzz/fuzz_$a" -jobs="$trabalhos" -workers="$trabalhos" "${opcoes[@]}" "$b/corpus/$a") \
      >"$b/achados/$a.log" 2>&1 &
  else
    "$b/fuzz/fuzz_$a" "${opcoes[@]}" "$b/corpus/$a" >"$b/achados/$a.log" 2>&1 &
  fi
  pids+=($!)
done
# The inputs a target ran: the sum over its processes.
entradas() {
  local logs=("$b/achados/$1.log")
  [ "$trabalhos" -le 1 ] || logs=("$b/achados/$1.trabalhos/"fuzz-*.log)
  cat "${logs[@]}" 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}'
}
falhas=0
for i in "${!alvos[@]}"; do
  a="${alvos[$i]}"
  if wait "${pids[$i]}"; then r="ok"; else r="FALHOU"; falhas=$((falhas + 1)); fi
  n="$(entradas "$a")"
  echo "$a: $r, $n entradas, corpus $(ls "$b/corpus/$a" | wc -l) ($b/achados/$a.log)"
done
[ "$falhas" -eq 0 ]
