#!/usr/bin/env bash
# The installed copy as an ordinary user meets it, on a machine that may also
# run the Firebird server (whose lock folder /tmp/firebird that user may not
# write): the README's install command (cmake --install, into the tests'
# prefix, made and checked by the fixture test QUARV_instalado, see
# apps/instalar_test.sh) puts the programs, the schema tool, what they read
# beside themselves and the desktop entries in a folder the user cannot
# write ($1 names it); each of the four programs, started from the prefix's
# links with no script,
# reaches its main window three times, every log read after each start, with
# the exact messages expected and no error line. The point of sale starts
# first on the account: it makes its local files and QUARVERP's first-use
# database, which QUARVERP then opens; a client is saved in QUARVERP's people
# window with the window's defaults (name and street typed, nothing else);
# VOVOZEZ makes its own database and its settings; ARQUIVEX backs the
# database up, unattended. Nothing is written in the prefix. Each program
# runs as a second process, offscreen, driven through its own menu and
# windows by a step file (QUARV_ROTEIRO). Run as root, the programs run as
# "nobody" with every folder in a fresh temporary one. The pictures and the
# step logs stay in build/test-output/instalacao. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/instalacao"
raiz="$(mktemp -d /tmp/quarv-instalacao.XXXXXX)" || exit 1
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
  mkdir -p "$saida/logs"
  cp "$raiz"/fotos/* "$raiz"/*.log "$saida"/ 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

# The install, as the README gives it, into a prefix nobody may write (the
# fixture test QUARV_instalado made it, and checked what it holds).
chmod 755 "$raiz"
prefixo="$(realpath -e "$1")" || falha "no installed copy at $1 (the test QUARV_instalado makes it)"
instalacao() { find "$prefixo" -printf '%P %s %T@\n' | sort; }
instalacao > "$raiz/instalacao.antes"

# The user and the folders a desktop session gives it; the machine-wide
# settings folder is there but not the user's to write.
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina}
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos}
  como() { env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"; }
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
ambiente=(env -i "${relogio[@]}" PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM=offscreen)
maquina=(XDG_CONFIG_DIRS="$raiz/maquina")
dados="$raiz/casa/.local/share/Teralim Rudaziza"
banco="$dados/QUARVERP/DADOS/QUARV.FDB"

# Starts an installed program ($2, by its link in the prefix) with the step
# file read from the input until the step file's end; $1 the name of the
# run; $3 the messages the run shows, one a line, exactly and in their
# order; further arguments the run's own environment. Then every log of the
# user's folders is read.
executar() {
  local nome="$1" programa="$2" esperadas="$3"
  shift 3
  cat > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  local iniciar=como
  # (No XDG_CONFIG_DIRS among the run's own variables: the machine's folder is the test's.)
  [[ " $* " == *" XDG_CONFIG_DIRS="* ]] || ! declare -F como_sem_xdg >/dev/null || iniciar=como_sem_xdg
  "$iniciar" "${ambiente[@]}" "$@" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    "$prefixo/bin/$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
  # (Ending the point of sale on its login window is a refused login.)
  conferir_mensagens "$nome" "$(sed '/^ok fim$/q' "$raiz/$nome.log")" "$esperadas"
  conferir_logs "$raiz/casa"
}

# The point of sale first, on a desktop that names its settings folders and,
# the third time, on one that does not (the prefix's own machine-wide
# folder, else the /etc/xdg fallback): as root in a mount namespace of its
# own where /etc/xdg is an empty folder of the test, so that nothing the
# machine holds there changes the result; where no such
# namespace can be made the third run names the test's folder too.
extra_sem_xdg=("${maquina[@]}")
if [ "$(id -u)" = 0 ] && unshare -m -- true 2>/dev/null; then
  mkdir -p "$raiz/etc-xdg"
  chmod 755 "$raiz/etc-xdg"
  extra_sem_xdg=()
  como_sem_xdg() {
    exec unshare -m -- sh -c 'mount --bind "$0" /etc/xdg && shift && exec env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"' \
      "$raiz/etc-xdg" - "$@"
  }
fi
for vez in 1 2 3; do
  [ "$vez" = 3 ] && extra=("${extra_sem_xdg[@]}") || extra=("${maquina[@]}")
  rm -f "$raiz/fotos/FAcesso.txt"
  executar "pdvquarv-$vez" PDVQUARV "" "${extra[@]}" <<'PASSOS'
janela FAcesso
foto 1-FAcesso.png
fim
PASSOS
  grep -q "Caption: Acesso ao Sistema" "$raiz/fotos/FAcesso.txt" || falha "not the point of sale's login window ($vez)"
  [ -f "$dados/PDVQUARV/DADOS.FDB" ] && [ -f "$dados/PDVQUARV/PDVQUARV.FDB" ] || falha "the local files were not made"
  [ -f "$banco" ] || falha "no first-use database of QUARVERP for the point of sale"
done

# QUARVERP on the database the point of sale made: a client saved, then two
# more starts.
for vez in 1 2 3; do
  if [ "$vez" = 1 ]; then
    passos='janela FormPrincipal
foto 2-FormPrincipal.png
menu Pessoas1
janela FormContatos
clique BtNovo
espera 500
texto edNome MARIA DO PRIMEIRO USO
texto edLogradouro RUA DA PRIMEIRA VEZ
texto edCEP 70000000
foto 3-FormContatos-novo.png
clique BtGravar
espera 1500
foto 4-FormContatos-gravado.png
fim'
  else
    passos='janela FormPrincipal
fim'
  fi
  rm -f "$raiz/fotos/FormPrincipal.txt"
  # Each start is a new database's first (no employee yet): the shipped
  # methods without an account are offered the accounts window (answered No).
  executar "quarverp-$vez" QUARVERP "$oferta_contas_formas" \
    "${maquina[@]}" <<< "$passos"
  janela="$raiz/fotos/FormPrincipal.txt"
  [ -s "$janela" ] || falha "no main window ($vez)"
  grep -qx "Caption: EMPRESA DEMONSTRAÇÃO - Teralim QUARV" "$janela" || falha "not the demonstration company ($vez)"
  grep -qF "[$banco]" "$janela" || falha "not on the user's own database ($vez)"
done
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

# The ore intake: with no employee yet it says so, each time.
for vez in 1 2 3; do
  rm -f "$raiz/fotos/FormPrincipal.txt"
  executar "vovozez-$vez" VOVOZEZ "Nenhum usuário cadastrado." "${maquina[@]}" <<'PASSOS'
janela FormPrincipal
foto 5-VOVOZEZ.png
fim
PASSOS
  grep -q "Caption: .*Teralim QUARV Minério" "$raiz/fotos/FormPrincipal.txt" || falha "not VOVOZEZ's main window ($vez)"
done
[ -f "$dados/VOVOZEZ/DADOS/VOVOZEZ.FDB" ] || falha "VOVOZEZ's own database was not made"

# The backup program: its schedule window three times, then unattended on
# the user's database.
for vez in 1 2 3; do
  rm -f "$raiz/fotos/FormPrincipal.txt"
  executar "arquivex-$vez" ARQUIVEX "" "${maquina[@]}" <<'PASSOS'
janela FormPrincipal
foto 6-ARQUIVEX.png
fim
PASSOS
  [ -s "$raiz/fotos/FormPrincipal.txt" ] || falha "no schedule window of ARQUIVEX ($vez)"
done
como mkdir -p "$raiz/casa/copias"
mkdir -p "$raiz/maquina/Teralim Rudaziza/ARQUIVEX"
printf '[Geral]\r\nQtdAgendamentos=1\r\n[1]\r\nBancoDados=%s\r\nDestino=%s\r\nPreservar=2\r\nZip=0\r\n' \
  "$banco" "$raiz/casa/copias" > "$raiz/maquina/Teralim Rudaziza/ARQUIVEX/ARQUIVEX.ini"
como "${ambiente[@]}" "${maquina[@]}" "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/arquivex.saida" 2>&1 ||
  falha "ARQUIVEX /EXECUTAR failed"
ls "$raiz/casa/copias"/*.fbk >/dev/null 2>&1 || falha "ARQUIVEX made no backup"

# Nothing beside the programs; no error in any log.
instalacao > "$raiz/instalacao.depois"
diff "$raiz/instalacao.antes" "$raiz/instalacao.depois" >"$raiz/instalacao.diff" ||
  falha "the installed copy changed: $(head -20 "$raiz/instalacao.diff")"
conferir_logs "$raiz/casa"
guardar
echo "ok"
