#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end QUARVERP, PDVQUARV and ARQUIVEX's schedule
# window, started as a user does (offscreen), in an orderly way within five
# seconds whatever window or dialog is open: no question is asked, the
# program ends by itself (no SIGKILL, no exit status of a signal), its log
# says why and holds no error line (a database that does not answer is told
# in a message, not logged as an error: no case expects one). Also run as
# "timeout 10 PROGRAM", the way a session manager or a service stops it. Each
# case gets folders of its own. The installed programs ($1, the prefix),
# started as an ordinary user (apps/passos-teste.sh: usuario_da_instalacao).
# Run by CTest through cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$raiz"' EXIT
falha() {
  echo "FALHA: $*"
  [ -n "${caso:-}" ] && find "$caso" -name '*.log' -exec tail -5 {} \; 2>/dev/null
  [ -n "${caso:-}" ] && cat "$caso/saida" 2>/dev/null | tail -10
  exit 1
}
usuario_da_instalacao "$1"
quarverp="$instalado/QUARVERP"
pdv="$instalado/PDVQUARV"
esquema="$instalado/quarv-schema"
arquivex="$instalado/ARQUIVEX"
vivo() { local s; s="$(ps -o stat= -p "$1" 2>/dev/null)"; [ -n "$s" ] && [ "${s:0:1}" != "Z" ]; }

preparar() {   # a fresh set of folders for one case: the user's, and a machine folder
  caso="$raiz/$1"
  mkdir -p "$caso"/m
  pasta_do_usuario "$caso"/u "$caso"/d "$caso"/l "$caso"/r "$caso"/t "$caso"/s
  chmod 700 "$caso/r"
  export XDG_CONFIG_HOME="$caso/u" XDG_DATA_HOME="$caso/d" XDG_CONFIG_DIRS="$caso/m"
  export QUARV_LOCK_DIR="$caso/l" XDG_RUNTIME_DIR="$caso/r"
  export TMPDIR="$caso/t" QUARV_SCREENSHOT_DIR="$caso/s" QT_QPA_PLATFORM=offscreen
}
base() {   # the program's database setting: a file, or a server that does not answer
  mkdir -p "$caso/m/Teralim Rudaziza/$1"
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$2" \
    > "$caso/m/Teralim Rudaziza/$1/$1.ini"
}
iniciar() { "${como[@]}" "$@" >"$caso/saida" 2>&1 & pid=$!; }
esperar_janela() {   # the window's name (its picture's text file)
  for _ in $(seq 1 1800); do
    [ -s "$caso/s/$1.txt" ] && return 0
    vivo "$pid" || falha "ended before showing $1"
    sleep 0.1
  done
  falha "no $1 within three minutes"
}
encerrar() {   # signal (TERM, INT, HUP), what is open
  sleep 1
  vivo "$pid" || falha "$2: the program ended before the signal"
  kill -"$1" "$pid"
  for _ in $(seq 1 50); do
    vivo "$pid" || break
    sleep 0.1
  done
  vivo "$pid" && falha "$2: still running five seconds after SIG$1"
  wait "$pid"
  rc=$?
  pid=""
  [ "$rc" -lt 128 ] || falha "$2: ended by the signal itself (status $rc), not by the program"
  grep -rqF "Encerramento pedido pelo sistema (SIG$1)" "$caso" --include='*.log' ||
    falha "$2: the log does not say why it ended"
  grep -rqF "Deseja" "$caso"/s/*.txt 2>/dev/null && falha "$2: a question was shown"
  conferir_logs "$caso/d"
}

pasta_do_usuario "$raiz/base"
como "$esquema" criar "$raiz/base/QUARV.FDB" >/dev/null || falha "the schema tool could not make the database"

# The point of sale's first start on a shared database that does not
# answer: its connection message is open (a message box: no picture of it is
# taken).
preparar pdv-primeiro-inicio
base PDVQUARV "127.0.0.1/1:/nao/existe.fdb"
iniciar "$pdv"
sleep 8
[ -e "$caso/s/FAcesso.txt" ] && falha "PDVQUARV went past its connection message"
encerrar TERM "PDVQUARV with its connection message"

# Its login window on the shared database, ended by Ctrl+C.
preparar pdv-login
como "$esquema" local "$caso/d/Teralim Rudaziza/PDVQUARV" >/dev/null || falha "the schema tool could not make the local files"
base PDVQUARV "$raiz/base/QUARV.FDB"
iniciar "$pdv"
esperar_janela FAcesso
encerrar INT "PDVQUARV with its login window"

# QUARVERP on its main window; then, on a database that does not answer,
# with the message it shows, ended by a hang-up.
preparar quarverp
# (The new database's first start offers the accounts window to the payment
# methods without an account: the step driver answers No.)
printf '%s\n' "resposta Não Cadastrar agora a conta bancária da loja" "janela FormPrincipal" > "$caso/passos.roteiro"
export QUARV_ROTEIRO="$caso/passos.roteiro" QUARV_ROTEIRO_LOG="$caso/t/passos.log"
iniciar "$quarverp"
esperar_janela FormPrincipal
encerrar TERM "QUARVERP on its main window"
unset QUARV_ROTEIRO QUARV_ROTEIRO_LOG
grep -rqF "Encerramento" "$caso" --include='*.log' || falha "QUARVERP did not log its end"

preparar quarverp-sem-base
base QUARVERP "127.0.0.1/1:/nao/existe.fdb"
iniciar "$quarverp"
sleep 8
encerrar HUP "QUARVERP with a database that does not answer"

# The backup program's schedule window.
preparar arquivex
iniciar "$arquivex"
sleep 5
encerrar TERM "ARQUIVEX with its schedule window"

# As "timeout 10 PROGRAM" stops them: both end by themselves, no SIGKILL.
for programa in "$pdv" "$quarverp"; do
  preparar "timeout-$(basename "$programa")"
  como "$esquema" local "$caso/d/Teralim Rudaziza/PDVQUARV" >/dev/null || falha "the schema tool could not make the local files"
  base "$(basename "$programa")" "127.0.0.1/1:/nao/existe.fdb"
  inicio=$(date +%s)
  como timeout -k 20 10 "$programa" >"$caso/saida" 2>&1
  rc=$?
  fim=$(date +%s)
  [ "$rc" -eq 124 ] || falha "timeout 10 $(basename "$programa"): status $rc (124: ended by itself on SIGTERM)"
  [ $((fim - inicio)) -le 16 ] || falha "timeout 10 $(basename "$programa"): took $((fim - inicio)) s"
  grep -rqF "Encerramento pedido pelo sistema (SIGTERM)" "$caso" --include='*.log' ||
    falha "timeout 10 $(basename "$programa"): the log does not say why it ended"
  conferir_logs "$caso/d"
done
conferir_instalacao
echo "ok"
