#!/usr/bin/env bash
# usage: no-relogio.sh <instant> <command> [args...]
#
# Runs the command, and every program it starts, on a faked clock that starts
# at the instant given (faketime). The wrapper keeps that clock in shared
# memory named after its own process id and removes it when it ends; one that
# was killed (a test's time-out, an interrupted run) leaves it behind, and a
# later wrapper given the same id could not start ("sem_open: File exists").
# Those left by processes no longer running are removed first, this process's
# own id included (the exec keeps it).
set -u
for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
  [ -e "$f" ] || continue
  pid="${f##*_}"
  if [ "$pid" = "$$" ] || [ ! -d "/proc/$pid" ]; then
    rm -f "$f" 2>/dev/null
  fi
done
# Started on a faked clock already (the whole suite run under faketime): the
# outer clock's library and settings are left out, or the program would read
# both offsets added up (a wrapper at 31/03/2027 inside one at 31/12/2027 gave
# 02/04/2026).
if [ -n "${FAKETIME:-}" ] || [[ "${LD_PRELOAD:-}" == *libfaketime* ]]; then
  preload="$(printf '%s' "${LD_PRELOAD:-}" | tr ':' '\n' | grep -v libfaketime | paste -sd: -)"
  if [ -n "$preload" ]; then export LD_PRELOAD="$preload"; else unset LD_PRELOAD; fi
  unset FAKETIME FAKETIME_SHARED
fi
exec faketime "$@"
