#!/usr/bin/env bash
# The suite's smoke run of one benchmark program ($1, its arguments after):
# it must end well and no benchmark of it may report an error of its own
# checks (which the benchmark library prints and still ends with 0).
set -u
saida="$("$@" 2>&1)"
rc=$?
printf '%s\n' "$saida"
[ "$rc" = 0 ] || { echo "FALHA: $1 ended with $rc"; exit 1; }
if grep -q "ERROR OCCURRED" <<< "$saida"; then
  echo "FALHA: $1: $(grep "ERROR OCCURRED" <<< "$saida" | head -5)"
  exit 1
fi
exit 0
