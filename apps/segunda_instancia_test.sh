#!/usr/bin/env bash
# With PermitirMultiplasInstancias off, a second QUARVERP ends at once,
# silently, while the first runs; a copy under another file name starts; with
# the rule on (the default) a second one starts as well. No copy logs an
# error. The installed programs ($1, the prefix), started as an ordinary user
# (apps/passos-teste.sh: usuario_da_instalacao), with a machine folder of the
# test's. Run by CTest through cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
falha() { echo "FALHA: $*"; exit 1; }
usuario_da_instalacao "$1"
programa="$instalado/QUARVERP"
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pids=()
# The instances started here are stopped outright: the database engine they
# carry holds on to SIGTERM.
trap 'matar_filhos "${pids[@]}"; wait 2>/dev/null; rm -rf "$raiz"' EXIT
export XDG_CONFIG_DIRS="$raiz/m"
log() { cat "$XDG_DATA_HOME"/*/*/Log/*.log 2>/dev/null; }   # the user's data folder of each program
iniciar() { "${como[@]}" "$1" >/dev/null 2>&1 & pids+=($!); }
esperar_inicios() {   # until the logs show n starts
  for _ in $(seq 1 100); do
    [ "$(log | grep -c 'Início')" -ge "$1" ] && return 0
    sleep 0.1
  done
  echo "QUARVERP did not start"; return 1
}
regra() {   # program name, 0 or 1
  mkdir -p "$raiz/m/Teralim Rudaziza/$1"
  printf '[Configura\xe7\xf5es]\r\nPermitirMultiplasInstancias=%s\r\n' "$2" > "$raiz/m/Teralim Rudaziza/$1/$1.ini"
}

regra QUARVERP 0
iniciar "$programa"
esperar_inicios 1 || exit 1
como timeout 10 "$programa" >"$raiz/saida" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { echo "second instance ended with $rc"; exit 1; }
[ "$(log | grep -c 'Início')" -eq 1 ] || { echo "second instance wrote to the log"; log; exit 1; }
[ -s "$raiz/saida" ] && { echo "second instance printed:"; cat "$raiz/saida"; exit 1; }
kill -0 "${pids[0]}" || { echo "first instance is gone"; exit 1; }

# (A copy of the installed program elsewhere, by the administrator.)
mkdir -p "$raiz/bin"
cp "$(realpath "$programa")" "$raiz/bin/QUARVERP2"
regra QUARVERP2 0
iniciar "$raiz/bin/QUARVERP2"
esperar_inicios 2 || exit 1

regra QUARVERP 1
iniciar "$programa"
esperar_inicios 3 || exit 1
# No copy logged an error; nothing was written into the installed copy.
conferir_logs "$XDG_DATA_HOME"
conferir_instalacao
echo "ok"
