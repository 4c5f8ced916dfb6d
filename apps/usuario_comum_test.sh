#!/usr/bin/env bash
# The first use by an ordinary user of an installed copy (the programs, their
# data and the start scripts in a folder the user cannot write), on a machine
# that may also run the Firebird server (whose lock folder /tmp/firebird that
# user may not write): ./scripts/run-quarverp.sh reaches QUARVERP's main
# window on the user's new database, a client is saved in the people window
# with the window's defaults (name and street typed, nothing else), ARQUIVEX
# backs that database up, ./scripts/run-pdvquarv.sh makes the point of sale's
# local files and reaches its login window (with XDG_CONFIG_DIRS set and
# without it), and ./scripts/run-vovozez.sh reaches VOVOZEZ's main window on
# its new database. Nothing is written beside the programs and no log holds an
# error line. Each program runs as a second process, offscreen, driven through
# its own menu and windows by a step file (QUARV_ROTEIRO); the scripts do not
# build (QUARV_SEM_COMPILAR). Run as root, the programs run as "nobody" with
# every folder in a fresh temporary one. The pictures and the step logs stay
# in build/test-output/primeiro-uso. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
fonte="$1"
quarverp="$2"
arquivex="${3:-}"
if [ "$(realpath "$fonte/build/apps/QUARVERP" 2>/dev/null)" != "$(realpath "$quarverp")" ]; then
  echo "the start scripts run $fonte/build, not this build: skipped"
  exit 77
fi
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/primeiro-uso"
raiz="$(mktemp -d /tmp/quarv-usuario.XXXXXX)" || exit 1
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; wait 2>/dev/null; chmod -R u+w "$raiz" 2>/dev/null; rm -rf "$raiz"' EXIT
falha() {
  echo "FALHA: $*"
  for f in "$raiz"/*.log "$raiz"/*.saida; do [ -f "$f" ] && { echo "== $f"; tail -20 "$f"; }; done
  guardar
  exit 1
}
guardar() {
  [ -d "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida"
  cp "$raiz"/fotos/* "$raiz"/*.log "$saida"/ 2>/dev/null
  return 0
}

# The installed copy: what the build delivers beside the programs, and the
# start scripts, in a folder nobody but its owner may write (and its owner
# no more than anyone).
chmod 755 "$raiz"
instalado="$raiz/instalado"
mkdir -p "$instalado/build/apps" "$instalado/build/schema"
cp -r "$fonte/scripts" "$instalado/"
apps="$(dirname "$quarverp")"
for f in QUARVERP PDVQUARV VOVOZEZ ARQUIVEX Schemas Relatorios RelatoriosVovozez Report CidadesISSGoiania.txt; do
  [ -e "$apps/$f" ] && cp -r "$apps/$f" "$instalado/build/apps/"
done
cp "$(dirname "$apps")/schema/quarv-schema" "$instalado/build/schema/"
chmod -R a-w "$instalado"
chmod a+rx "$raiz"
instalacao() { find "$instalado" -printf '%P %s %T@\n' | sort; }
instalacao > "$raiz/instalacao.antes"

# The user and the folders a desktop session gives it; the machine-wide
# settings folder is there but not the user's to write.
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina}
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos}
  como() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
else
  como() { "$@"; }
fi
chmod 700 "$raiz/execucao"
if [ -d /tmp/firebird ] && ! como test -w /tmp/firebird; then
  echo "the Firebird server's lock folder is not the user's to write (as on a machine with the server)"
fi
# The locale the tests run under, where the user can read it.
locpath="$(localidade_legivel "$raiz/locale")"
# (XDG_CONFIG_DIRS is given by the runs that want it.)
ambiente=(env -i PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM=offscreen QUARV_SEM_COMPILAR=1)
maquina=(XDG_CONFIG_DIRS="$raiz/maquina")

# Runs a start script of the installed copy with a step file until the step
# file's end; $1 the name of the run, $2 the script, $3 the one message the
# run may meet (a pattern), further arguments the run's own environment.
executar() {
  local nome="$1" script="$2" permitida="${3:-}"
  shift 3 2>/dev/null || shift $#
  cat > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  como "${ambiente[@]}" "$@" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    "$instalado/scripts/$script" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
  # (Ending the point of sale on its login window is a refused login.)
  local mensagens
  mensagens="$(sed '/^ok fim$/q' "$raiz/$nome.log" | grep "^mensagem:")"
  [ -n "$permitida" ] && mensagens="$(printf '%s\n' "$mensagens" | grep -v "^mensagem: $permitida")"
  [ -z "$mensagens" ] || falha "$nome: a message came up on the way: $mensagens"
}

executar quarverp run-quarverp.sh "" "${maquina[@]}" <<'PASSOS'
janela FormPrincipal
foto 1-FormPrincipal.png
menu Pessoas1
janela FormContatos
clique BtNovo
espera 500
texto edNome MARIA DO PRIMEIRO USO
texto edLogradouro RUA DA PRIMEIRA VEZ
texto edCEP 70000000
foto 2-FormContatos-novo.png
clique BtGravar
espera 1500
foto 3-FormContatos-gravado.png
fim
PASSOS
janela="$raiz/fotos/FormPrincipal.txt"
[ -s "$janela" ] || falha "no main window"
grep -qx "Caption: EMPRESA DEMONSTRAÇÃO - Teralim QUARV" "$janela" || falha "not the demonstration company"
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
grep -qF "[$banco]" "$janela" || falha "not on the user's own database"
[ "$(stat -c %u "$banco")" = "$(como id -u)" ] || falha "the database is not the user's"

# The client as the window saved it, read through the engine the programs prepared.
sql() {
  printf '%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$raiz/execucao/firebird" isql-fb -q -user SYSDBA "$banco" 2>&1
}
cliente="$(sql "set list on; select C.CLASSE, CC.DESCRICAO, C.SITUACAO from PESSOAS P
  join CLIENTES C on (C.CODIGO = P.CODIGO) join CLASSESCLI CC on (CC.CODIGO = C.CLASSE)
  where P.NOME_RAZAOSOCIAL = 'MARIA DO PRIMEIRO USO';")"
echo "$cliente" | grep -q "^CLASSE *1$" || falha "the client was not saved with the new database's class: $cliente"

# The backup program, unattended, on the user's database.
if [ -n "$arquivex" ]; then
  como mkdir -p "$raiz/casa/copias"
  mkdir -p "$raiz/maquina/Teralim Rudaziza/ARQUIVEX"
  printf '[Geral]\r\nQtdAgendamentos=1\r\n[1]\r\nBancoDados=%s\r\nDestino=%s\r\nPreservar=2\r\nZip=0\r\n' \
    "$banco" "$raiz/casa/copias" > "$raiz/maquina/Teralim Rudaziza/ARQUIVEX/ARQUIVEX.ini"
  como "${ambiente[@]}" "${maquina[@]}" "$instalado/build/apps/ARQUIVEX" /EXECUTAR >"$raiz/arquivex.saida" 2>&1 ||
    falha "ARQUIVEX /EXECUTAR failed"
  ls "$raiz/casa/copias"/*.fbk >/dev/null 2>&1 || falha "ARQUIVEX made no backup"
fi

# The point of sale, on a desktop that names its settings folders and on one
# that does not (the /etc/xdg fallback).
dados="$raiz/casa/.local/share/Teralim Rudaziza"
for vez in 1 2; do
  [ "$vez" = 1 ] && extra=("${maquina[@]}") || extra=()
  rm -f "$raiz/fotos/FAcesso.txt"
  executar "pdvquarv-$vez" run-pdvquarv.sh "" "${extra[@]}" <<'PASSOS'
janela FAcesso
foto 4-FAcesso.png
fim
PASSOS
  grep -q "Caption: Acesso ao Sistema" "$raiz/fotos/FAcesso.txt" || falha "not the point of sale's login window ($vez)"
  grep -q "variável não associada\|unbound variable" "$raiz/pdvquarv-$vez.saida" && falha "the script stopped on an unset variable"
done
[ -f "$dados/PDVQUARV/DADOS.FDB" ] && [ -f "$dados/PDVQUARV/PDVQUARV.FDB" ] || falha "the local files were not made"

# The ore intake on its new database: with no employee yet it says so.
executar vovozez run-vovozez.sh "Nenhum usuário cadastrado" <<'PASSOS'
janela FormPrincipal
foto 5-VOVOZEZ.png
fim
PASSOS
[ -f "$dados/VOVOZEZ/DADOS/VOVOZEZ.FDB" ] || falha "VOVOZEZ's own database was not made"

# Nothing beside the programs; no error in any log.
instalacao > "$raiz/instalacao.depois"
diff "$raiz/instalacao.antes" "$raiz/instalacao.depois" >"$raiz/instalacao.diff" ||
  falha "the installed copy changed: $(head -20 "$raiz/instalacao.diff")"
conferir_logs "$raiz/casa"
guardar
echo "ok"
