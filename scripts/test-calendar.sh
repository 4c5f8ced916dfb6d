#!/usr/bin/env bash
# usage: scripts/test-calendar.sh [options] [-- ctest arguments]
#
# Runs the test programs that read the clock on each day of a span, with
# the clock of every process (the tests, the programs they start and the
# private Firebird server) moved to that day by faketime's offset, and
# prints for each day and time which tests fail. Beside the test command,
# never part of it: a day-by-day sweep takes hours.
#
#   --from YYYY-MM-DD   the first day (default: the current month's first)
#   --days N            consecutive days from it (default 35: a whole month
#                       and a week, two Saturdays and Sundays)
#   --at HH:MM,...      the times of each day (default 10:00,23:30: the
#                       month's last evening among them)
#   --zone ZONE         the machine's zone, in which the days and times are
#                       read (default America/Sao_Paulo); the tests' stations
#                       and their server keep the shop's time all the same
#                       (cmake/fuso-das-estacoes.sh)
#   --month-ends YEAR   instead of a span, the last day of the months of
#                       YEAR and the next, the first that falls on each
#                       weekday, at the last time given
#   --day YYYY-MM-DD    instead of a span, that day (may repeat)
#   --random N          instead of a span, N instants drawn at random (to the
#                       minute) in the four years from --from (default: the
#                       current month's first); the seed is printed, and
#   --seed S            draws them again from S (default: one of the run's)
#   -R REGEX            the tests (default: the programs of dates and money,
#                       those the build runs again at a month's last evening:
#                       the <program>_fim_do_mes tests' programs)
#   --all               every test program whose tests read the clock, found
#                       from their sources, instead
#   --suite             the whole suite instead, as scripts/test.sh runs it
#                       (the whole-program tests and the accounts' runs among
#                       them)
#   --out DIR           where each run's log and the summary go (default
#                       <build>/test-output/calendario)
#   --no-build          runs what the build folder holds, building nothing
#
# It builds as the test command does, into build/ (QUARV_CALENDAR_BUILD
# names another folder, configured like build/). Like any ctest run, it
# must not run beside another one on the same folder. The summary
# (resumo.txt in the output folder) has one line per day and time:
# "2027-01-08 10:00 America/Sao_Paulo sex ok" or "... FALHA <test>: <case> ...".
# The exit status is 1 when any day failed. An instant is repeated alone by
# --day YYYY-MM-DD --at HH:MM (or the same --random N --seed S). Each day's
# private server runs in a folder of the run's own (<out>/servidor), never in
# the build's, which another run may be using.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
libfaketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

if [ -n "${FAKETIME:-}" ] || [[ "${LD_PRELOAD:-}" == *libfaketime* ]]; then
  echo "test-calendar: already on a faked clock; run it on the machine's own" >&2
  exit 2
fi

de="" dias=35 horas="10:00,23:30" zona="America/Sao_Paulo" fins="" regex="" saida="" todos=0 construir=1 suite=0
sorteio="" semente=""
declare -a avulsos=() extras=()
while [ $# -gt 0 ]; do
  case "$1" in
    --from) de="$2"; shift 2 ;;
    --days) dias="$2"; shift 2 ;;
    --at) horas="$2"; shift 2 ;;
    --zone) zona="$2"; shift 2 ;;
    --month-ends) fins="$2"; shift 2 ;;
    --day) avulsos+=("$2"); shift 2 ;;
    --random) sorteio="$2"; shift 2 ;;
    --seed) semente="$2"; shift 2 ;;
    -R) regex="$2"; shift 2 ;;
    --all) todos=1; shift ;;
    --suite) suite=1; shift ;;
    --no-build) construir=0; shift ;;
    --out) saida="$2"; shift 2 ;;
    --) shift; extras=("$@"); break ;;
    *) echo "test-calendar: unknown option $1 (see the head of $0)" >&2; exit 2 ;;
  esac
done
[ -e "/usr/share/zoneinfo/$zona" ] || { echo "test-calendar: no zone $zona on this machine (tzdata)" >&2; exit 2; }

"$root/scripts/install-deps.sh"
b="${QUARV_CALENDAR_BUILD:-$root/build}"
if [ "$construir" = 0 ]; then
  [ -f "$b/CTestTestfile.cmake" ] || { echo "test-calendar: nothing built in $b" >&2; exit 2; }
elif [ "$b" = "$root/build" ]; then
  "$root/scripts/build.sh"
else
  werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S "$root" -B "$b" -G Ninja -DQUARV_WERROR=$werror ${QUARV_CMAKE_ARGS:-} >/dev/null
  cmake --build "$b" -j "${QUARV_BUILD_JOBS:-$(nproc)}"
fi
jobs="${QUARV_BUILD_JOBS:-$(nproc)}"
saida="${saida:-$b/test-output/calendario}"
mkdir -p "$saida"
# Absolute: the tests run from the build folder and the server from its own.
saida="$(cd "$saida" && pwd)"

# The days and times, as "YYYY-MM-DD HH:MM".
IFS=',' read -r -a lista_horas <<<"$horas"
declare -a instantes=()
if [ -n "$sorteio" ]; then
  semente="${semente:-$(( $(date +%s%N) % 1000000 ))}"
  echo "test-calendar: $sorteio instants drawn from --seed $semente"
  RANDOM="$semente"
  de="${de:-$(date +%Y-%m-01)}"
  for i in $(seq 1 "$sorteio"); do
    # Four years of minutes (2103840) from two draws of 15 bits.
    minuto=$(( (RANDOM * 32768 + RANDOM) % 2103840 ))
    instantes+=("$(TZ="$zona" date -d "$de +$((minuto / 1440)) day" +%F) $(printf '%02d:%02d' $((minuto % 1440 / 60)) $((minuto % 60)))")
  done
elif [ -n "$fins" ]; then
  declare -A vistos=()
  for ano in "$fins" $((fins + 1)); do
    for mes in $(seq 1 12); do
      fim="$(date -d "$ano-$mes-01 +1 month -1 day" +%F)"
      semana="$(date -d "$fim" +%u)"
      [ -n "${vistos[$semana]:-}" ] && continue
      vistos[$semana]=1
      instantes+=("$fim ${lista_horas[-1]}")
    done
  done
elif [ ${#avulsos[@]} -gt 0 ]; then
  for d in "${avulsos[@]}"; do
    for h in "${lista_horas[@]}"; do instantes+=("$d $h"); done
  done
else
  de="${de:-$(date +%Y-%m-01)}"
  for i in $(seq 0 $((dias - 1))); do
    d="$(date -d "$de +$i day" +%F)"
    for h in "${lista_horas[@]}"; do instantes+=("$d $h"); done
  done
fi

# The tests: the programs of dates and money (each <program>_fim_do_mes
# test's program); with --all each test program (a CTest test running a
# program of the build, not a whole-program script nor one on a clock of
# its own) whose test sources read the clock.
if [ "$suite" = 1 ]; then
  [ -z "$regex" ] && [ "$todos" = 0 ] || { echo "test-calendar: --suite takes no -R nor --all" >&2; exit 2; }
elif [ -z "$regex" ] && [ "$todos" = 0 ]; then
  regex="$(cd "$b" && ctest -N | sed -n 's/^ *Test *#[0-9]*: \(quarv_[A-Za-z0-9_]*\)_fim_do_mes$/\1_test/p' | sort -u |
    paste -sd'|')"
  [ -n "$regex" ] && regex="^($regex)\$"
fi
if [ "$suite" = 0 ] && [ -z "$regex" ]; then
  regex="$(cd "$b" && ctest --show-only=json-v1 | python3 -c '
import json, os, re, sys
raiz, build = sys.argv[1], sys.argv[2]
relogio = re.compile(r"rtl::Date\(\)|rtl::Now\(\)|\bDate\(\)|\bNow\(\)|DiaLoja|AgoraLoja|current_date|current_timestamp"
                     r"|localtimestamp|DIA_LOJA|AGORA_LOJA|time\(nullptr\)|system_clock", re.I)
nomes = []
for t in json.load(sys.stdin)["tests"]:
    comando = t.get("command") or []
    if not any(c.endswith("/pastas-teste.sh") for c in comando) or any("no-relogio" in c for c in comando):
        continue
    programa = comando[-1] if comando else ""
    if not programa.startswith(build + "/") or not re.search(r"/quarv_\w+_test$", programa):
        continue
    pasta = os.path.join(raiz, os.path.relpath(os.path.dirname(programa), build))
    if os.path.relpath(pasta, raiz).split(os.sep)[0] == "apps":
        continue
    fontes = [os.path.join(pasta, f) for f in os.listdir(pasta) if f.endswith("_test.cpp")] if os.path.isdir(pasta) else []
    if any(relogio.search(open(f, encoding="utf-8", errors="replace").read()) for f in fontes):
        nomes.append(re.escape(t["name"]))
print("^(" + "|".join(sorted(nomes)) + ")$" if nomes else "")
' "$root" "$b")"
  [ -n "$regex" ] || { echo "test-calendar: no test program reads the clock?" >&2; exit 2; }
fi

servidor="$saida/servidor"
mkdir -p "$servidor"
resumo="$saida/resumo.txt"
: >"$resumo"
declare -a selecao=()
[ "$suite" = 1 ] || selecao=(-R "$regex")
echo "test-calendar: ${#instantes[@]} instants in $zona, tests ${regex:-(the whole suite)}" | tee -a "$resumo"
# The day's server and its watch end with the day.
parar_servidor() {
  local pid vigia
  pid="$(cat "$servidor/firebird-server/pid" 2>/dev/null || true)"
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ] && kill -KILL "$pid" 2>/dev/null || true
  vigia="$(cat "$servidor/firebird-server/vigia" 2>/dev/null || true)"
  [ -n "$vigia" ] && kill -KILL "$vigia" $(pgrep -P "$vigia" 2>/dev/null) 2>/dev/null || true
}
trap parar_servidor EXIT
falhou=0
for instante in "${instantes[@]}"; do
  alvo="$(TZ="$zona" date -d "$instante" +%s)"
  # The offset from the machine's clock, in seconds (faketime's "+N").
  desvio=$((alvo - $(date +%s)))
  semana="$(TZ="$zona" LC_TIME=pt_BR.UTF-8 date -d "@$alvo" +%a 2>/dev/null || TZ="$zona" date -d "@$alvo" +%a)"
  nome="$(echo "$instante" | tr ' :' '_-')"
  log="$saida/$nome.log"
  relogio=(env TZ="$zona" LD_PRELOAD="$libfaketime" FAKETIME="+${desvio}" FAKETIME_DONT_FAKE_MONOTONIC=1
           QUARV_FB_ENV="$servidor/firebird-server.env")
  {
    echo "== $instante $zona (FAKETIME=+$desvio)"
    # The private server on the same clock, started anew for each day.
    "${relogio[@]}" QUARV_TEST_OUTPUT_DIR="$servidor" "$root/scripts/test-services.sh" || true
  } >"$log" 2>&1
  set +e
  (cd "$b" && "${relogio[@]}" ctest --output-on-failure -j "$jobs" --timeout 900 "${selecao[@]}" "${extras[@]}") \
    >>"$log" 2>&1
  rc=$?
  set -e
  parar_servidor
  if [ $rc -eq 0 ]; then
    linha="$instante $zona $semana ok"
  else
    falhou=1
    # Each failed test with the cases it names.
    falhas="$(awk '
      /^[ \t]*[0-9]+ - .* \((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted|Exception)/ {
        sub(/^[ \t]*[0-9]+ - /, ""); print "  " $0 }' "$log")"
    casos="$(grep -ho '^\[  FAILED  \] [A-Za-z0-9_/]*\.[A-Za-z0-9_./]*' "$log" | sed 's/^\[  FAILED  \] //' | sort -u | tr '\n' ' ')"
    linha="$instante $zona $semana FALHA:"$'\n'"$falhas"$'\n'"  casos: ${casos:-?}"
  fi
  echo "$linha" | tee -a "$resumo"
done
exit $falhou
