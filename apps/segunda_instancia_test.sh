#!/usr/bin/env bash
# With PermitirMultiplasInstancias off, a second QUARVERP ends at once,
# silently, while the first runs; with it on (the default) both run.
set -u
programa="$1"
raiz="$(mktemp -d)"
primeiro=""
trap '[ -n "$primeiro" ] && kill "$primeiro" 2>/dev/null; wait 2>/dev/null; rm -rf "$raiz"' EXIT
export QUARV_USER_DIR="$raiz/u" QUARV_MACHINE_DIR="$raiz/m" QUARV_PROGRAM_DIR="$raiz/p"
export QUARV_LOCK_DIR="$raiz/l" QT_QPA_PLATFORM=offscreen
log() { cat "$raiz"/p/Log/*.log 2>/dev/null; }
esperar_inicio() {   # until the log shows n starts
  for _ in $(seq 1 100); do
    [ "$(log | grep -c 'Início')" -ge "$1" ] && return 0
    sleep 0.1
  done
  echo "QUARVERP did not start"; return 1
}

mkdir -p "$raiz/m/Teralim Rudaziza/QUARVERP"
printf '[Configura\xe7\xf5es]\r\nPermitirMultiplasInstancias=0\r\n' > "$raiz/m/Teralim Rudaziza/QUARVERP/QUARVERP.ini"
"$programa" >/dev/null 2>&1 &
primeiro=$!
esperar_inicio 1 || exit 1
timeout 10 "$programa" >"$raiz/saida" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { echo "second instance ended with $rc"; exit 1; }
[ "$(log | grep -c 'Início')" -eq 1 ] || { echo "second instance wrote to the log"; log; exit 1; }
[ -s "$raiz/saida" ] && { echo "second instance printed:"; cat "$raiz/saida"; exit 1; }
kill -0 "$primeiro" || { echo "first instance is gone"; exit 1; }

# The rule on: a second one starts as well.
printf '[Configura\xe7\xf5es]\r\nPermitirMultiplasInstancias=1\r\n' > "$raiz/m/Teralim Rudaziza/QUARVERP/QUARVERP.ini"
"$programa" >/dev/null 2>&1 &
segundo=$!
esperar_inicio 2 || exit 1
kill "$segundo"
echo "ok"
