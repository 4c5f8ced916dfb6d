#!/usr/bin/env bash
# The first start of VOVOZEZ on an account where QUARVERP has just made its
# database: the program (started by ./scripts/run-vovozez.sh) makes its own
# database and fills its settings; with no employee registered the program says
# "Nenhum usuário cadastrado" and offers only its fixed entries; once an
# employee (a master) is registered its login opens on the business database
# and the main window shows the whole menu. Three more starts, on a desktop
# that names no settings folders (XDG_CONFIG_DIRS unset), leave the delivered
# templates in place, stored in the program's database, and the settings with
# one "[Configurações]" section each; no log holds an error line. Each
# program runs offscreen as a
# second process driven by a step file (QUARV_ROTEIRO); the scripts do not
# build (QUARV_SEM_COMPILAR). The pictures and step logs stay in
# build/test-output/vovozez-primeiro-uso. This test is about the start
# scripts of a developer's checkout (scripts/run-*.sh), which start the
# programs of its build folder: it runs from the build tree, not from the
# installed copy (QUARV_instalacao starts that one). Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
fonte="$1"
quarverp="$2"
if [ "$(realpath "$fonte/build/apps/QUARVERP" 2>/dev/null)" != "$(realpath "$quarverp")" ]; then
  echo "the start scripts run $fonte/build, not this build: skipped"
  exit 77
fi
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/vovozez-primeiro-uso"
raiz="$(mktemp -d /tmp/quarv-vovozez.XXXXXX)"   # (a folder named after the program) || exit 1
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$raiz"' EXIT
guardar() {
  [ -d "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida"
  cp "$raiz"/fotos/* "$raiz"/*.log "$saida"/ 2>/dev/null
  return 0
}
falha() {
  echo "FALHA: $*"
  for f in "$raiz"/*.log "$raiz"/*.saida; do [ -f "$f" ] && { echo "== $f"; tail -20 "$f"; }; done
  guardar
  exit 1
}
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina}
chmod 700 "$raiz/execucao"
ambiente=(env -i "${relogio[@]}" PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${LOCPATH:+LOCPATH="$LOCPATH"}
  XDG_RUNTIME_DIR="$raiz/execucao" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM=offscreen QUARV_SEM_COMPILAR=1)
maquina=(XDG_CONFIG_DIRS="$raiz/maquina")
# Without XDG_CONFIG_DIRS the programs fall back to /etc/xdg: a run as root
# would write the machine's own folder, so it sees an empty folder of the test
# there instead (a mount namespace). An ordinary user cannot make one: its
# starts "without" name the test's folder too, so that nothing the machine
# holds in /etc/xdg changes the result.
sem_xdg=()
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$raiz/etc-xdg"
  sem_xdg=(unshare -m -- sh -c 'mount --bind "$0" /etc/xdg && exec "$@"' "$raiz/etc-xdg")
  "${sem_xdg[@]}" true 2>/dev/null || { echo "no mount namespace to keep /etc/xdg untouched: skipped"; exit 77; }
fi

# Runs a start script with the step file read from the input until its end;
# $1 the name of the run, $2 the script, further arguments the run's own
# environment (XDG_CONFIG_DIRS set unless "sem-xdg" is given).
executar() {
  local nome="$1" script="$2"
  shift 2
  local extra=("${maquina[@]}") isolar=()
  [ "${1:-}" = sem-xdg ] && [ "${#sem_xdg[@]}" -gt 0 ] && extra=() && isolar=("${sem_xdg[@]}")
  cat > "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  "${isolar[@]}" "${ambiente[@]}" "${extra[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    "$fonte/scripts/$script" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
}
menu() { sed -n '/^Menu/,$p' "$raiz/fotos/$1.txt"; }

executar quarverp run-quarverp.sh <<'PASSOS'
janela FormPrincipal
fim
PASSOS
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
[ -f "$banco" ] || falha "QUARVERP made no database"

# No employee yet: the message and the fixed entries.
executar sem-funcionario run-vovozez.sh <<'PASSOS'
janela FormPrincipal
foto 1-sem-funcionario.png
fim
PASSOS
proprio="$raiz/casa/.local/share/Teralim Rudaziza/VOVOZEZ/DADOS/VOVOZEZ.FDB"
[ -f "$proprio" ] || falha "the program's own database was not made"
grep -q "^mensagem: Nenhum usuário cadastrado" "$raiz/sem-funcionario.log" || falha "no 'Nenhum usuário cadastrado'"
cp "$raiz/fotos/FormPrincipal.txt" "$raiz/fotos/sem-funcionario.txt"
grep -q "&Trocar usuário" "$raiz/fotos/sem-funcionario.txt" || falha "the fixed entries are not shown"
if grep -q "&Pesagem\|Manu&tenção" "$raiz/fotos/sem-funcionario.txt"; then falha "more than the fixed entries"; fi

# The first employee, as the business program registers one (a master).
sql() {
  printf '%s\n' "$1" | "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$raiz/execucao/firebird" isql-fb -q -user SYSDBA "$banco" 2>&1
}
senha="$(printf '%s' 'minerio-1' | md5sum | cut -d' ' -f1)"
sql "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values (9001, 'F', 'ANA BALANCEIRA', 0);
insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER, VENDEDOR) values (9001, 'ANA', '$senha', 'S', 1, 'N');
commit;" | grep -i "error\|erro" && falha "the employee was not registered"

executar login run-vovozez.sh <<'PASSOS'
janela FormAcesso
foto 2-FormAcesso.png
texto edMatricula ANA
texto edSenha minerio-1
clique BtOK
janela FormPrincipal
espera 300
foto 3-FormPrincipal.png
fim
PASSOS
if sed '/^ok fim$/q' "$raiz/login.log" | grep "^mensagem:"; then falha "a message came up on the way"; fi
janela="$raiz/fotos/FormPrincipal.txt"
grep -q "Caption: EMPRESA DEMONSTRAÇÃO - Teralim QUARV Minério" "$janela" || falha "not the business database's company"
for item in "&Minério" "&Pesagem..." "Análise..." "Faturamento..." "&Embarque..." "&Relatórios" \
            "&Listagem de Entrada..." "Manu&tenção" "&Define Acesso..." "&Parâmetros..." "&Editar Relatório..." \
            "A&juda" "&Sobre"; do
  grep -qF "$item" "$janela" || falha "the menu lacks $item"
done

# Three more starts without XDG_CONFIG_DIRS (the /etc/xdg fallback).
entregues="$(ls "$fonte/build/apps/RelatoriosVovozez" | grep -c '\.xml$')"
[ "$entregues" -gt 1 ] || falha "the build delivers no templates of VOVOZEZ"
for vez in 3 4 5; do
  executar "inicio-$vez" run-vovozez.sh sem-xdg <<'PASSOS'
janela FormAcesso
fim
PASSOS
  grep -q "variável não associada\|unbound variable" "$raiz/inicio-$vez.saida" && falha "the script stopped on an unset variable"
done
# As root the fallback was the test's folder mounted over /etc/xdg: the
# machine-wide folder is the administrator's, and no start wrote into it.
[ "$(id -u)" != 0 ] || [ -z "$(ls -A "$raiz/etc-xdg")" ] ||
  falha "the starts without XDG_CONFIG_DIRS wrote into the machine's folder /etc/xdg: $(cd "$raiz/etc-xdg" && find . | tr '\n' ' ')"
[ "$(ls "$fonte/build/apps/RelatoriosVovozez" | grep -c '\.xml$')" = "$entregues" ] ||
  falha "delivered templates were removed"
guardados="$(printf 'set list on; select NOME from RELATORIO;\n' | "${ambiente[@]}" \
  FIREBIRD="$raiz/execucao/firebird-compartilhado" FIREBIRD_LOCK="$raiz/execucao/firebird" \
  isql-fb -q -user SYSDBA "$proprio" 2>&1 | awk '/^NOME /{print $2}')"
for f in "$fonte/build/apps/RelatoriosVovozez"/*.xml; do
  printf '%s\n' "$guardados" | grep -qx "$(basename "$f" .xml)" || falha "$(basename "$f") is not in the report store"
done
usuario="$raiz/casa/.config/Teralim Rudaziza"
for ini in "$usuario/VOVOZEZ/VOVOZEZ-maquina.ini" "$usuario/QUARV/QUARV-maquina.ini"; do
  [ -f "$ini" ] || [ "$ini" = "$usuario/VOVOZEZ/VOVOZEZ-maquina.ini" ] || falha "no $ini"
  [ -f "$ini" ] || continue
  n="$(LC_ALL=C grep -c $'^\\[Configura\xe7\xf5es\\]' "$ini")"
  [ "$n" = 1 ] || falha "$ini has $n [Configurações] sections"
done
# No error in the logs of the five starts.
conferir_logs "$raiz/casa"
guardar
echo "ok"
