#!/usr/bin/env bash
# A station whose automatic backup at the entry points at a folder it cannot
# reach (an unplugged drive: a file stands where the drive's folder should be,
# which binds root as well): QUARVERP, started as a user does with an
# employee registered, says the backup failed, logs it, and reaches its login
# window on the database. The first start registers the employee through the
# people window; the second, with the backup set in the machine-wide
# settings, ends on the login window. Each start is driven by a step file
# (QUARV_ROTEIRO); the pictures and the step logs stay in
# build/test-output/backup-inacessivel. The installed program ($1, the
# prefix), started as an ordinary user (apps/passos-teste.sh:
# usuario_da_instalacao). Run by CTest through cmake/pastas-teste.sh (every
# folder of the program in a fresh temporary one).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$raiz"' EXIT
saida="${QUARV_TEST_OUTPUT_DIR:-$raiz}/backup-inacessivel"
falha() {
  echo "FALHA: $*"
  for f in "$raiz"/*.log "$raiz"/*.saida; do [ -f "$f" ] && { echo "== $f"; tail -20 "$f"; }; done
  cp "$raiz"/*.log "$saida"/ 2>/dev/null
  exit 1
}
usuario_da_instalacao "$1"
programa="$instalado/QUARVERP"
rm -rf "$saida"
pasta_do_usuario "$saida"

# Starts QUARVERP on the step file read from the input until its end; $1 the
# run's name.
executar() {
  local nome="$1"
  cat > "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  "${como[@]}" env QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" QUARV_SCREENSHOT_DIR="$saida" \
    QT_QPA_PLATFORM=offscreen "$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
  cp "$raiz/$nome.log" "$saida/"
}

# The first start: the employee, so that the next start asks for a login.
executar cadastro < <(echo "janela FormPrincipal"; passos_funcionario; printf 'foto 1-funcionario.png\nfim\n')
grep -q "^mensagem: Novo usuário cadastrado" "$raiz/cadastro.log" || falha "the employee was not registered"

# The automatic backup at the entry, into a drive that is not there.
: > "$raiz/unidade"
ini="$XDG_CONFIG_DIRS/Teralim Rudaziza/QUARVERP/QUARVERP.ini"
mkdir -p "$(dirname "$ini")"
# (The settings files are Windows-1252, as the administrators' tools write them.)
printf '[Configura\xe7\xf5es]\r\nAutoCopia=1\r\nVerificarCopia=0\r\nDestinoCopia=%s\r\n' "$raiz/unidade/COPIA" > "$ini"
executar entrada <<'PASSOS'
janela FormAcesso
foto 2-login.png
fim
PASSOS
mensagens="$(grep "^mensagem:" "$raiz/entrada.log")"
[ "$(printf '%s\n' "$mensagens" | grep -c .)" = 1 ] &&
  printf '%s\n' "$mensagens" | grep -q "^mensagem: Não foi possível fazer o backup da base de dados\." ||
  falha "the messages on the way to the login: $mensagens"
grep -q "$raiz/unidade/COPIA" <<< "$mensagens" || falha "the message does not name the backup folder: $mensagens"
[ -s "$saida/FormAcesso.txt" ] || falha "no login window"
grep -q "^Caption: Acesso ao QUARV" "$saida/FormAcesso.txt" || falha "not the login window: $(head -3 "$saida/FormAcesso.txt")"
[ -e "$raiz/unidade/COPIA" ] && falha "something was written where the drive should be"
# The log says it, and nothing else went wrong.
erros_esperados=("\[E\] BackupAutomatico \[$raiz/unidade/COPIA/QUARV_")
conferir_logs "$XDG_DATA_HOME"
grep -rq "\[E\] BackupAutomatico \[$raiz/unidade/COPIA/" "$XDG_DATA_HOME" --include='*.log' ||
  falha "the failed backup is not in the log"
conferir_instalacao
echo "ok"
