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
exec faketime "$@"
