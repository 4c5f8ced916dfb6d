#!/usr/bin/env bash
# PDVQUARV's instance rule and its shared database, with real processes:
# with PermitirMultiplasInstancias off a second copy brings the first forward
# and ends with 0; with it on two copies run; the count falls when a copy
# ends, so the next refused copy still sees one; QUARVERP runs beside
# PDVQUARV on the one embedded database file; no copy logs an error. Every
# wait is on a condition with a generous deadline (a loaded machine may take
# long to start Qt). The installed programs ($1, the prefix), started as an
# ordinary user (apps/passos-teste.sh: usuario_da_instalacao), the machine
# folder the test's. Run by CTest through cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
falha() { echo "FALHA: $*"; cat "$XDG_DATA_HOME"/*/*/Log/*.log 2>/dev/null | tail -20; exit 1; }
usuario_da_instalacao "$1"
pdv="$instalado/PDVQUARV"
quarverp="$instalado/QUARVERP"
esquema="$instalado/quarv-schema"
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pids=()
trap 'matar_filhos "${pids[@]}"; wait 2>/dev/null; rm -rf "$raiz"' EXIT
export XDG_CONFIG_DIRS="$raiz/m"
# The user's: the shared database's folder and the pictures' folders.
u="$raiz/usuario"
pasta_do_usuario "$u" "$u/base"
bd="$u/base/QUARV.FDB"

como "$esquema" criar "$bd" >/dev/null || falha "the schema tool could not make the database"
locais="$XDG_DATA_HOME/Teralim Rudaziza/PDVQUARV"   # the terminal's files, in the user's data folder
como "$esquema" local "$locais" >/dev/null || falha "the schema tool could not make the local files"
[ -f "$locais/DADOS.FDB" ] && [ -f "$locais/PDVQUARV.FDB" ] || falha "local files missing"

base() {   # the program's database setting
  mkdir -p "$raiz/m/Teralim Rudaziza/$1"
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$bd" \
    > "$raiz/m/Teralim Rudaziza/$1/$1.ini"
}
regra() {   # the per-user instance rule of PDVQUARV, 0 or 1
  como mkdir -p "$XDG_CONFIG_HOME/Teralim Rudaziza/PDVQUARV"
  printf '[OpcoesGerais]\r\nPermitirMultiplasInstancias=%s\r\n' "$1" |
    como tee "$XDG_CONFIG_HOME/Teralim Rudaziza/PDVQUARV/PDVQUARV.ini" >/dev/null
}
iniciar() {   # screenshot folder; the pid goes to $ultimo
  "${como[@]}" env QUARV_SCREENSHOT_DIR="$u/$1" "$pdv" >"$raiz/$1.saida" 2>&1 &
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
contagem() { cat "$XDG_RUNTIME_DIR"/*.estado 2>/dev/null | while read -r p _; do kill -0 "$p" 2>/dev/null && echo "$p"; done | wc -l; }
sql() {   # a statement on the shared file, through the shared engine the programs made
  printf '%s\n' "$1" | como env FIREBIRD="$XDG_RUNTIME_DIR/firebird-compartilhado" FIREBIRD_LOCK="$XDG_RUNTIME_DIR/firebird" \
    isql-fb -q -user SYSDBA "$bd" >/dev/null 2>&1
}

base PDVQUARV
base QUARVERP

# Rule off (nothing set): the first copy reaches its login.
iniciar s1
primeiro=$ultimo
esperar "$u/s1/FAcesso.txt" "the first copy did not show its login"
grep -q "Caption: Acesso ao Sistema" "$u/s1/FAcesso.txt" || falha "not the login window"
# It connected: the database's instance setting reached the user's INI.
esperar "$XDG_CONFIG_HOME/Teralim Rudaziza/PDVQUARV/PDVQUARV.ini" "the first copy did not connect"
[ "$(contagem)" -eq 1 ] || falha "one copy should count"

# A second copy is refused, asks the first to come forward and ends with 0.
como timeout 120 env QUARV_SCREENSHOT_DIR="$u/s2" "$pdv" >"$raiz/s2.saida" 2>&1
rc=$?
[ "$rc" -eq 0 ] || falha "the refused copy ended with $rc"
[ -e "$u/s2/FAcesso.txt" ] && falha "the refused copy showed a window"
for _ in $(seq 1 600); do
  cat "$XDG_DATA_HOME"/*/*/Log/*.log 2>/dev/null | grep -q "janela trazida para a frente" && break
  sleep 0.1
done
cat "$XDG_DATA_HOME"/*/*/Log/*.log 2>/dev/null | grep -q "janela trazida para a frente" || falha "the first copy was not brought forward"
[ "$(contagem)" -eq 1 ] || falha "a refused copy changed the count"

# Rule on (the database's setting, which each connection writes to the
# user's INI, and the INI itself): a second copy runs.
sql "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('pdv.1.multiplas_instancias', 1, '1', '0'); commit;" ||
  falha "the shared file could not be written beside the running copy"
regra 1
iniciar s3
terceiro=$ultimo
esperar "$u/s3/FAcesso.txt" "with the rule on, the second copy did not start"
[ "$(contagem)" -eq 2 ] || falha "two copies should count, not $(contagem)"

# The second copy ends: the count falls, so with the rule off again a new
# copy meets one running copy and is refused.
kill -9 "$terceiro"
wait "$terceiro" 2>/dev/null
regra 0
como timeout 120 env QUARV_SCREENSHOT_DIR="$u/s4" "$pdv" >"$raiz/s4.saida" 2>&1
[ $? -eq 0 ] || falha "the copy refused after the count fell ended with an error"
[ -e "$u/s4/FAcesso.txt" ] && falha "a copy ran beside the first with the rule off"
[ "$(contagem)" -eq 1 ] || falha "the count did not fall to one"

# QUARVERP opens the same embedded file while the point of sale holds it
# (its first start's offer of the accounts window, to the payment methods
# without an account, answered No by the step driver).
printf '%s\n' "resposta Não Cadastrar agora a conta bancária da loja" "janela FormPrincipal" > "$raiz/q.roteiro"
"${como[@]}" env QUARV_SCREENSHOT_DIR="$u/q" QUARV_ROTEIRO="$raiz/q.roteiro" QUARV_ROTEIRO_LOG="$u/q.log" \
  "$quarverp" >"$raiz/q.saida" 2>&1 &
pids+=($!)
esperar "$u/q/FormPrincipal.txt" "QUARVERP did not reach its main window beside PDVQUARV"
grep -qF "[$bd]" "$u/q/FormPrincipal.txt" || falha "QUARVERP is not on the shared file"
kill -0 "$primeiro" 2>/dev/null || falha "the first copy is gone"
# None of the copies logged an error, nor wrote into the installed copy.
conferir_logs "$XDG_DATA_HOME"
conferir_instalacao
echo "ok"
