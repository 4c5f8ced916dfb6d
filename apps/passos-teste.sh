# Sourced by the tests that drive a program by a step file (QUARV_ROTEIRO).
# esperar_passos LOG [NAME]: waits until the program started as $pid has
# written "ok fim" to LOG (its step log), failing through the caller's
# falha() on a failed step, on the program's end before its steps did, or
# after three minutes; then waits ten seconds at most for the program to end,
# kills it and clears pid.
esperar_passos() {
  local log="$1" nome="${2:+$2: }"
  for _ in $(seq 1 1800); do
    grep -q "^ok fim$" "$log" && break
    grep -q "^FALHA" "$log" && falha "$nome$(grep "^FALHA" "$log")"
    # (A program that ended right after its last step wrote it.)
    kill -0 "$pid" 2>/dev/null || grep -q "^ok fim$" "$log" ||
      falha "${nome}the program ended before its steps did"
    sleep 0.1
  done
  grep -q "^ok fim$" "$log" || falha "${nome}the steps did not end within three minutes"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}
