#!/usr/bin/env bash
# usage: no-relogio.sh <instant> <command> [args...]
#
# Runs the command, and every program it starts, on a faked clock that starts
# at the instant given (faketime); with the run's private server of the
# multi-station tests started, a server of its own on that clock (below). The wrapper keeps that clock in shared
# memory named after its own process id and removes it when it ends; one that
# was killed (a test's time-out, an interrupted run) leaves it behind, and a
# later wrapper given the same id could not start ("sem_open: File exists").
# Those left by processes no longer running are removed first, this process's
# own id included (the exec keeps it).
set -u
# Started on a faked clock already (the whole suite run under faketime): the
# outer clock's library and settings are left out before anything else runs,
# with the shell's own words only (a program started before would run on that
# library: under a bare LD_PRELOAD of it, without its settings, the cleaning's
# rm died of "Bus error" and the wrapper hung), or the program would read both
# offsets added up (a wrapper at 31/03/2027 inside one at 31/12/2027 gave
# 02/04/2026).
if [ -n "${FAKETIME:-}" ] || [[ "${LD_PRELOAD:-}" == *libfaketime* ]]; then
  preload=""
  set -f
  IFS=': ' read -r -a partes <<<"${LD_PRELOAD:-}" || true
  set +f
  for p in "${partes[@]}"; do
    [[ -z "$p" || "$p" == *libfaketime* ]] || preload="${preload:+$preload:}$p"
  done
  if [ -n "$preload" ]; then export LD_PRELOAD="$preload"; else unset LD_PRELOAD; fi
  unset FAKETIME FAKETIME_SHARED
fi
# A zone by name that the machine does not have would silently read as UTC:
# the run would test nothing of it.
if [[ "${TZ:-}" == */* ]] && [ ! -e "/usr/share/zoneinfo/${TZ#:}" ]; then
  echo "no-relogio.sh: o fuso $TZ não existe nesta máquina (o pacote tzdata, scripts/deps.txt)" >&2
  exit 1
fi
# The wrapper keeps its clock in shared memory named after its own process
# id; those left by processes no longer running are removed (see above),
# this process's own id included (the exec keeps it).
for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
  [ -e "$f" ] || continue
  pid="${f##*_}"
  if [ "$pid" = "$$" ] || [ ! -d "/proc/$pid" ]; then
    rm -f "$f" 2>/dev/null
  fi
done
# A private server of the multi-station tests on this clock, when the run
# has one (scripts/test-services.sh; a run that names its own by
# QUARV_FB_ENV, as the calendar's, has that one): the run's own is on
# another clock, and a station a day off its server books no money. Made in
# the test's own temporary folder, named to the tests by QUARV_FB_ENV, ended
# with the run.
servidor_da_execucao="${QUARV_FB_ENV:-${QUARV_TEST_OUTPUT_DIR:-}/firebird-server.env}"
if [ -f "$servidor_da_execucao" ]; then
  servidor="$(mktemp -d "${TMPDIR:-/tmp}/quarv-servidor-XXXXXX")"
  # One at a time per run: two servers starting together would take one port.
  if QUARV_TEST_OUTPUT_DIR="$servidor" QUARV_FB_TEST_SECONDS=7200 \
      flock "$servidor_da_execucao" \
      faketime "$1" "$(dirname "${BASH_SOURCE[0]}")/../scripts/test-services.sh" >"$servidor/inicio.log" 2>&1; then
    export QUARV_FB_ENV="$servidor/firebird-server.env"
  else
    echo "no-relogio.sh: the private server on this clock did not start:" >&2
    cat "$servidor/inicio.log" >&2
  fi
  faketime "$@"
  rc=$?
  pid="$(cat "$servidor/firebird-server/pid" 2>/dev/null)"
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ] && kill -KILL "$pid" 2>/dev/null
  vigia="$(cat "$servidor/firebird-server/vigia" 2>/dev/null)"
  [ -n "$vigia" ] && kill -KILL "$vigia" $(pgrep -P "$vigia" 2>/dev/null) 2>/dev/null
  rm -rf "$servidor" 2>/dev/null
  exit $rc
fi
exec faketime "$@"
