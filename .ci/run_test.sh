#!/usr/bin/env bash
# The check of .ci/run on planted changes, each in a command of its own that
# .ci/run runs in place of the test suite: a new file, a chmod and a removal
# in the maker's folder of the home, a "quarv-*" entry left in the temporary
# and in the shared-memory folder, a "QUARVtemp_*" file, a write into a
# "quarv-*" folder that was there before the run, and an entry the check
# cannot read each fail it, named; a file written elsewhere in the home does
# not, and the command's own exit status is kept. The home and the system folders are the test's own (HOME, the XDG
# folders, QUARV_CI_TEMPORARIAS); /etc/xdg is the machine's, left untouched.
set -u
ci="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/run"
raiz="$(mktemp -d "${TMPDIR:-/tmp}/ci-teste.XXXXXX")" || exit 1
trap 'rm -rf "$raiz"' EXIT
export HOME="$raiz/casa" XDG_CONFIG_HOME="$raiz/casa/.config" XDG_DATA_HOME="$raiz/casa/.local/share"
export QUARV_CI_TEMPORARIAS="$raiz/tmp $raiz/shm"
maker="$XDG_CONFIG_HOME/Teralim Rudaziza"
mkdir -p "$maker/QUARVERP" "$XDG_DATA_HOME/Teralim Rudaziza" "$raiz/tmp" "$raiz/shm"
echo "[Geral]" >"$maker/QUARVERP/QUARVERP.ini"
(umask 077 && echo ABCD >"$maker/credenciais.chave")
falhas=0
# caso <description> <exit status expected> <text expected ("" for none)> <command>
# As root every entry is readable: the case of one that is not runs .ci/run
# without the capabilities that let root read past an entry's rights.
antes_do_ci=()
caso() {
  local descricao="$1" esperado="$2" texto="$3" comando="$4" saida rc
  saida="$(${antes_do_ci[@]+"${antes_do_ci[@]}"} "$ci" bash -c "$comando" 2>&1)"
  rc=$?
  if [ "$rc" != "$esperado" ]; then
    echo "FALHOU: $descricao: saída $rc, esperada $esperado"; printf '%s\n' "$saida" | sed 's/^/  /'
    falhas=$((falhas + 1))
  elif [ -n "$texto" ] && ! printf '%s\n' "$saida" | grep -qF -- "$texto"; then
    echo "FALHOU: $descricao: sem \"$texto\" na saída:"; printf '%s\n' "$saida" | sed 's/^/  /'
    falhas=$((falhas + 1))
  elif [ -z "$texto" ] && [ -n "$saida" ]; then
    echo "FALHOU: $descricao: nada esperado na saída:"; printf '%s\n' "$saida" | sed 's/^/  /'
    falhas=$((falhas + 1))
  else
    echo "ok: $descricao"
  fi
}
caso "um arquivo novo na pasta do fabricante" 1 "$maker/QUARVERP/novo.ini (criado: tipo f" \
  "echo x >'$maker/QUARVERP/novo.ini'"
rm -f "$maker/QUARVERP/novo.ini"
caso "o mesmo arquivo reescrito com outro conteúdo" 1 "$maker/QUARVERP/QUARVERP.ini (alterado: " \
  "echo '[Outro]' >'$maker/QUARVERP/QUARVERP.ini'"
echo "[Geral]" >"$maker/QUARVERP/QUARVERP.ini"
caso "a chave da máquina aberta a todos" 1 "$maker/credenciais.chave (alterado: tipo f, modo 600," \
  "chmod 644 '$maker/credenciais.chave'"
chmod 600 "$maker/credenciais.chave"
caso "um arquivo removido" 1 "$maker/QUARVERP/QUARVERP.ini (removido: " \
  "rm '$maker/QUARVERP/QUARVERP.ini'"
echo "[Geral]" >"$maker/QUARVERP/QUARVERP.ini"
caso "uma pasta quarv-* deixada na pasta temporária" 1 "$raiz/tmp/quarv-notas-papelX" \
  "mkdir '$raiz/tmp/quarv-notas-papelX'"
caso "um quarv-* deixado na memória compartilhada" 1 "$raiz/shm/quarv_dbtest_1" \
  "touch '$raiz/shm/quarv_dbtest_1'"
caso "um QUARVtemp_* deixado na pasta temporária" 1 "$raiz/tmp/QUARVtemp_4Gh2/QUARVtemp_17.html (criado: " \
  "mkdir '$raiz/tmp/QUARVtemp_4Gh2' && echo '<html>' >'$raiz/tmp/QUARVtemp_4Gh2/QUARVtemp_17.html'"
rm -rf "$raiz/tmp/QUARVtemp_4Gh2"
mkdir -p "$raiz/tmp/quarv-de-antes"
echo a >"$raiz/tmp/quarv-de-antes/dados"
caso "uma pasta quarv-* de antes da execução escrita por ela" 1 \
  "$raiz/tmp/quarv-de-antes/dados (alterado: " "echo b >'$raiz/tmp/quarv-de-antes/dados'"
caso "um arquivo novo numa pasta quarv-* de antes da execução" 1 \
  "$raiz/tmp/quarv-de-antes/novo (criado: " "touch '$raiz/tmp/quarv-de-antes/novo'"
rm -rf "$raiz/tmp/quarv-de-antes"
caso "uma pasta quarv-* de antes da execução removida por ela" 0 "" \
  "true"
if [ "$(id -u)" = 0 ]; then
  antes_do_ci=(setpriv --bounding-set=-dac_override,-dac_read_search)
  "${antes_do_ci[@]}" true 2>/dev/null || {
    echo "FALHOU: não foi possível rodar .ci/run sem ler além dos direitos (setpriv)"; falhas=$((falhas + 1)); }
fi
mkdir -p "$maker/fechada" "$raiz/tmp/quarv-fechado"
echo x >"$raiz/tmp/quarv-fechado/dado"
chmod 000 "$maker/fechada" "$raiz/tmp/quarv-fechado/dado"
caso "uma pasta que a verificação não pode ler" 1 "$maker/fechada" "true"
caso "um arquivo que a verificação não pode ler" 1 "$raiz/tmp/quarv-fechado/dado: conteúdo ilegível" "true"
chmod 700 "$maker/fechada" "$raiz/tmp/quarv-fechado/dado"
rmdir "$maker/fechada"
rm -rf "$raiz/tmp/quarv-fechado"
antes_do_ci=()
caso "outros arquivos da casa e das pastas temporárias" 0 "" \
  "echo x >'$HOME/.bash_history'; mkdir -p '$HOME/.cache/outro' '$XDG_CONFIG_HOME/outro-programa'; \
   echo y >'$XDG_CONFIG_HOME/outro-programa/config'; touch '$raiz/tmp/outro-programa.sock'"
caso "a saída do comando" 3 "" "exit 3"
[ "$falhas" = 0 ] || { echo "$falhas caso(s) falharam"; exit 1; }
