#!/usr/bin/env bash
# PDVQUARV's instance rule and its shared database, with real processes:
# with PermitirMultiplasInstancias off a second copy brings the first forward
# and ends with 0; with it on two copies run; the count falls when a copy
# ends, so the next refused copy still sees one; QUARVERP runs beside
# PDVQUARV on the one embedded database file; no copy logs an error. Every
# wait is on a condition with a generous deadline (a loaded machine may take
# long to start Qt).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
pdv="$1"
quarverp="$2"
esquema="$3"
raiz="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$raiz"' EXIT
export XDG_CONFIG_HOME="$raiz/u" XDG_DATA_HOME="$raiz/d" XDG_CONFIG_DIRS="$raiz/m"
export QUARV_PROGRAM_DIR="$raiz/p" QUARV_LOCK_DIR="$raiz/l" XDG_RUNTIME_DIR="$raiz/r" QT_QPA_PLATFORM=offscreen
mkdir -p "$raiz/p" "$raiz/r"
chmod 700 "$raiz/r"
falha() { echo "FALHA: $*"; cat "$raiz"/d/*/*/Log/*.log 2>/dev/null | tail -20; exit 1; }

"$esquema" criar "$raiz/QUARV.FDB" >/dev/null || falha "the schema tool could not make the database"
locais="$raiz/d/Teralim Rudaziza/PDVQUARV"   # the terminal's files, in the user's data folder
"$esquema" local "$locais" >/dev/null || falha "the schema tool could not make the local files"
[ -f "$locais/DADOS.FDB" ] && [ -f "$locais/PDVQUARV.FDB" ] || falha "local files missing"

base() {   # the program's database setting
  mkdir -p "$raiz/m/Teralim Rudaziza/$1"
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$raiz/QUARV.FDB" \
    > "$raiz/m/Teralim Rudaziza/$1/$1.ini"
}
regra() {   # the per-user instance rule of PDVQUARV, 0 or 1
  mkdir -p "$raiz/u/Teralim Rudaziza/PDVQUARV"
  printf '[OpcoesGerais]\r\nPermitirMultiplasInstancias=%s\r\n' "$1" > "$raiz/u/Teralim Rudaziza/PDVQUARV/PDVQUARV.ini"
}
iniciar() {   # screenshot folder; the pid goes to $ultimo
  QUARV_SCREENSHOT_DIR="$raiz/$1" "$pdv" >"$raiz/$1.saida" 2>&1 &
  ultimo=$!
  pids+=("$ultimo")
}
esperar() {   # file, what it means
  for _ in $(seq 1 1800); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  falha "$2 (no $1 within three minutes)"
}
contagem() { cat "$raiz"/r/*.estado 2>/dev/null | while read -r p _; do kill -0 "$p" 2>/dev/null && echo "$p"; done | wc -l; }
sql() {   # a statement on the shared file, through the shared engine the programs made
  printf '%s\n' "$1" | FIREBIRD="$raiz/r/firebird-compartilhado" FIREBIRD_LOCK="$raiz/r/firebird" \
    isql-fb -q -user SYSDBA "$raiz/QUARV.FDB" >/dev/null 2>&1
}

base PDVQUARV
base QUARVERP

# Rule off (nothing set): the first copy reaches its login.
iniciar s1
primeiro=$ultimo
esperar "$raiz/s1/FAcesso.txt" "the first copy did not show its login"
grep -q "Caption: Acesso ao Sistema" "$raiz/s1/FAcesso.txt" || falha "not the login window"
# It connected: the database's instance setting reached the user's INI.
esperar "$raiz/u/Teralim Rudaziza/PDVQUARV/PDVQUARV.ini" "the first copy did not connect"
[ "$(contagem)" -eq 1 ] || falha "one copy should count"

# A second copy is refused, asks the first to come forward and ends with 0.
timeout 120 env QUARV_SCREENSHOT_DIR="$raiz/s2" "$pdv" >"$raiz/s2.saida" 2>&1
rc=$?
[ "$rc" -eq 0 ] || falha "the refused copy ended with $rc"
[ -e "$raiz/s2/FAcesso.txt" ] && falha "the refused copy showed a window"
for _ in $(seq 1 600); do
  cat "$raiz"/d/*/*/Log/*.log 2>/dev/null | grep -q "janela trazida para a frente" && break
  sleep 0.1
done
cat "$raiz"/d/*/*/Log/*.log 2>/dev/null | grep -q "janela trazida para a frente" || falha "the first copy was not brought forward"
[ "$(contagem)" -eq 1 ] || falha "a refused copy changed the count"

# Rule on (the database's setting, which each connection writes to the
# user's INI, and the INI itself): a second copy runs.
sql "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('pdv.1.multiplas_instancias', 1, '1', '0'); commit;" ||
  falha "the shared file could not be written beside the running copy"
regra 1
iniciar s3
terceiro=$ultimo
esperar "$raiz/s3/FAcesso.txt" "with the rule on, the second copy did not start"
[ "$(contagem)" -eq 2 ] || falha "two copies should count, not $(contagem)"

# The second copy ends: the count falls, so with the rule off again a new
# copy meets one running copy and is refused.
kill -9 "$terceiro"
wait "$terceiro" 2>/dev/null
regra 0
timeout 120 env QUARV_SCREENSHOT_DIR="$raiz/s4" "$pdv" >"$raiz/s4.saida" 2>&1
[ $? -eq 0 ] || falha "the copy refused after the count fell ended with an error"
[ -e "$raiz/s4/FAcesso.txt" ] && falha "a copy ran beside the first with the rule off"
[ "$(contagem)" -eq 1 ] || falha "the count did not fall to one"

# QUARVERP opens the same embedded file while the point of sale holds it.
QUARV_SCREENSHOT_DIR="$raiz/q" "$quarverp" >"$raiz/q.saida" 2>&1 &
pids+=($!)
esperar "$raiz/q/FormPrincipal.txt" "QUARVERP did not reach its main window beside PDVQUARV"
grep -qF "[$raiz/QUARV.FDB]" "$raiz/q/FormPrincipal.txt" || falha "QUARVERP is not on the shared file"
kill -0 "$primeiro" 2>/dev/null || falha "the first copy is gone"
# None of the copies logged an error.
conferir_logs "$raiz/d"
echo "ok"
