#!/usr/bin/env bash
# The first use by an ordinary user on a machine that may also run the
# Firebird server (whose lock folder /tmp/firebird that user may not write):
# ./scripts/run-quarverp.sh reaches QUARVERP's main window on the user's new
# database, a client is saved in the people window with the window's
# defaults (name and street typed, nothing else), ARQUIVEX backs that
# database up, and ./scripts/run-pdvquarv.sh makes the point of sale's local
# files and reaches its login window. Each
# program runs as a second process, offscreen, driven through its own menu and
# windows by a step file (QUARV_ROTEIRO); the scripts do not build
# (QUARV_SEM_COMPILAR). Run as root, the programs run as "nobody" with every
# folder in a fresh temporary one. The pictures and the step logs stay in
# build/test-output/primeiro-uso. Run by CTest through cmake/pastas-teste.sh.
set -u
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
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$raiz"' EXIT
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

# The user and the folders a desktop session gives it; the machine-wide
# settings folder is there but not the user's to write.
chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,programa,maquina}
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,programa}
  como() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
else
  como() { "$@"; }
fi
chmod 700 "$raiz/execucao"
if [ -d /tmp/firebird ] && ! como test -w /tmp/firebird; then
  echo "the Firebird server's lock folder is not the user's to write (as on a machine with the server)"
fi
# The locale the tests run under, where the user can read it.
locpath=""
if [ -n "${LOCPATH:-}" ] && [ -d "$LOCPATH" ]; then
  cp -r "$LOCPATH" "$raiz/locale" && chmod -R a+rX "$raiz/locale" && locpath="$raiz/locale"
fi
ambiente=(env -i PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_PROGRAM_DIR="$raiz/programa" QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM=offscreen
  QUARV_SEM_COMPILAR=1)

# Runs a start script with a step file until the step file's end; $1 the
# name of the run, $2 the script.
executar() {
  local nome="$1" script="$2"
  cat > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    "$fonte/scripts/$script" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  for _ in $(seq 1 1800); do
    grep -q "^ok fim$" "$raiz/$nome.log" && break
    grep -q "^FALHA" "$raiz/$nome.log" && falha "$nome: $(grep "^FALHA" "$raiz/$nome.log")"
    kill -0 "$pid" 2>/dev/null || falha "$nome: the program ended before its steps did"
    sleep 0.1
  done
  grep -q "^ok fim$" "$raiz/$nome.log" || falha "$nome: the steps did not end within three minutes"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
  # (Ending the point of sale on its login window is a refused login.)
  if sed '/^ok fim$/q' "$raiz/$nome.log" | grep "^mensagem:"; then falha "$nome: a message came up on the way"; fi
}

executar quarverp run-quarverp.sh <<'PASSOS'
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
  como "${ambiente[@]}" "$arquivex" /EXECUTAR >"$raiz/arquivex.saida" 2>&1 || falha "ARQUIVEX /EXECUTAR failed"
  ls "$raiz/casa/copias"/*.fbk >/dev/null 2>&1 || falha "ARQUIVEX made no backup"
fi

executar pdvquarv run-pdvquarv.sh <<'PASSOS'
janela FAcesso
foto 4-FAcesso.png
fim
PASSOS
grep -q "Caption: Acesso ao Sistema" "$raiz/fotos/FAcesso.txt" || falha "not the point of sale's login window"
[ -f "$raiz/programa/DADOS.FDB" ] && [ -f "$raiz/programa/PDVQUARV.FDB" ] || falha "the local files were not made"
guardar
echo "ok"
