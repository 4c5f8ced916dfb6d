#!/usr/bin/env bash
# A shop updating to this release, on the installed copy ($1, the prefix) as
# an ordinary user: its databases as the previous release made and filled
# them ($2, quarv_loja_anterior: the shared one with clients, a supplier,
# titles paid in part, with interest and with a discount, a purchase on term
# with taxes withheld, products bought and sold and sealed secrets, and
# VOVOZEZ's own), opened first by each of this release's QUARVERP, PDVQUARV
# and VOVOZEZ on a copy of its own: that first start brings the database up
# to this release (no message on the way, its steps in the log), its user logs
# in and the windows of what the update changed open (the people with their
# balances, the receivables and payables, the products and their stock, the
# open PIX charges, whose tables the previous release had not; the counter's
# sale screen; each of VOVOZEZ's operations and reports); the
# balances, stock, titles' situations and secrets are then what the
# documents say, each read by a query of its own, and the other two programs
# start on that database. An update the schema tool began, killed in the
# middle of a step, is finished by the next start of QUARVERP, the data
# whole. A database of a newer release is refused by each program and by
# the schema tool, naming both versions, and nothing of it changes. No log
# holds an error line but those provoked. Run as root, the programs run as
# "nobody"; the step files, their logs, the pictures and the programs' logs
# stay in build/test-output/atualizacao. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
loja="$2"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/atualizacao"
raiz="$(mktemp -d /tmp/quarv-atualizacao.XXXXXX)" || exit 1
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs"
  cp -r "$raiz"/fotos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$saida"/ 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina,bases}
usuario_da_instalacao "$1"
pasta_maquina_do_grupo "$raiz/maquina"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,bases}
  como() { env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"; }
else
  como() { "$@"; }
fi
chmod 700 "$raiz/execucao"
locpath="$(localidade_legivel "$raiz/locale")"
# A shop's screen (the offscreen platform's own is 800 x 800): the sale
# screen opens maximised on it.
printf '{"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]}\n' \
  > "$raiz/telas.json"
chmod 644 "$raiz/telas.json"
ambiente=(env -i "${relogio[@]}" PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json")
dados="$raiz/casa/.local/share/Teralim Rudaziza"
configuracoes="$raiz/casa/.config/Teralim Rudaziza"
# The errors this test provokes on purpose, each with its reason (the logs
# are read for every other).
erros_esperados=()

# A station of the previous release: the user's folders as that release's
# programs left them (the own settings naming the shared database, VOVOZEZ's
# database in its data folder) with both databases of the shop; $1 the copy.
loja_anterior() {
  banco="$raiz/bases/$1.fdb"
  vovozez="$dados/VOVOZEZ/DADOS/VOVOZEZ.FDB"
  rm -rf "$raiz/casa/.local" "$raiz/casa/.config"
  como mkdir -p "$configuracoes/QUARVERP" "$dados/VOVOZEZ/DADOS"
  como "${ambiente[@]}" QUARV_SENHA_INICIAL=segredo "$loja" criar "$banco" "$vovozez" > "$raiz/$1-criar.saida" 2>&1 ||
    falha "the previous release's databases could not be made: $(cat "$raiz/$1-criar.saida")"
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$banco" |
    como sh -c 'umask 077 && cat > "$0"' "$configuracoes/QUARVERP/QUARVERP-maquina.ini"
}

# Starts an installed program ($2) on the step file read from the input and
# waits for its end; $1 the run's name. The messages it showed are then
# exactly those of $3 (one a line; empty: none).
iniciar() {
  local nome="$1" programa="$2" esperadas="${3:-}"
  cat > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    "$instalado/$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
  conferir_mensagens "$nome" "$(cat "$raiz/$nome.log")" "$esperadas"
}

# A login's steps: the window $1, the matrícula $2 and password $3 typed, OK
# ($4) clicked.
login() { printf 'janela %s\ntexto edMatricula %s\ntexto edSenha %s\nclique %s\n' "$@"; }
# The user's login and the windows of what the update changed, each through
# QUARVERP's menu.
passos_quarverp() {
  login FormAcesso ADMIN segredo BtOK
  cat <<PASSOS
janela FormPrincipal
menu Pessoas1
janela FormContatos
foto $1-pessoas.png
janela FormPrincipal
menu Lanamento2
janela FormReceber
foto $1-receber.png
janela FormPrincipal
menu Lanamento1
janela FormPagar
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
foto $1-produtos.png
janela FormPrincipal
menu CobrancasPIXemAberto1
janela FormCobrancasPIX
foto $1-pix.png
fim
PASSOS
}
passos_pdvquarv() {
  login FAcesso 1 caixa-1 BTOK
  printf 'janela FTelaPrinc\nfoto %s-pdv.png\nfim\n' "$1"
}
# VOVOZEZ's login and the window of each of its operations and reports.
passos_vovozez() {
  login FormAcesso ADMIN segredo BtOK
  printf 'janela FormPrincipal\nfoto %s-vovozez.png\n' "$1"
  local par
  for par in VovozezPesagem1:FormPesagem VovozezAnalise1:FormAnalise VovozezFaturamento1:FormEntradaVovozez \
             VovozezEmbarque1:FormEmbarque VovozezListagem1:FormListagemEntradaSelecao \
             ListagemdeEmbarque1:FormSelecaoListagemEmbarque SpreaddeEmbarque1:FormSelecaoSpreadEmbarque; do
    printf 'janela FormPrincipal\nmenu %s\njanela %s\nfoto %s-%s.png\n' "${par%%:*}" "${par#*:}" "$1" "${par#*:}"
  done
  printf 'fim\n'
}
# The database's level and the shop's data are those of this release.
conferir_loja() {
  local r
  r="$(como "${ambiente[@]}" "$loja" conferir "$banco" "${2:-}" 2>&1)" || falha "$1: $r"
}
# What the update told in the program's log: each step, or what it ran.
atualizado_no_log() {
  grep -rqE "Atualizando o banco de dados: passo|banco de dados atualizado para a versão" "$dados/$1" ||
    falha "$1 told nothing of the update in its log"
}

# What the counter tells its cashier of the shop's settings at the login
# (the shop has no method of the taxes' approximate amount set).
aviso_pdvquarv="Método de cálculo do valor aproximado dos tributos incidentes, obrigatório pela Lei Federal 12.741/2012, encontra-se DESATIVADO no sistema. / Informações de tributos aproximados não serão exibidos."
# Starts program $2 of the run $1 on its steps, with the messages it shows.
executar() {
  local esperadas=""
  [ "$2" = PDVQUARV ] && esperadas="$aviso_pdvquarv"
  iniciar "$1" "$2" "$esperadas" < <(passos_"$(echo "$2" | tr 'A-Z' 'a-z')" "$1")
}

# Each program the first of this release on the shop's database.
for primeiro in QUARVERP PDVQUARV VOVOZEZ; do
  loja_anterior "$primeiro"
  executar "$primeiro-primeiro" "$primeiro"
  atualizado_no_log "$primeiro"
  conferir_loja "after $primeiro's first start" "$([ "$primeiro" = VOVOZEZ ] && echo "$vovozez")"
  for outro in QUARVERP PDVQUARV VOVOZEZ; do
    [ "$outro" = "$primeiro" ] && continue
    executar "$primeiro-$outro" "$outro"
  done
  conferir_loja "after the three programs" "$vovozez"
  conferir_logs "$raiz/casa"
done

# The schema tool's update killed in a step (the third it tells): the next
# start of QUARVERP finishes it.
loja_anterior interrompida
como "${ambiente[@]}" "$instalado/quarv-schema" atualizar "$banco" > "$raiz/interrompida.saida" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  [ "$(grep -c "Atualizando o banco de dados: passo" "$raiz/interrompida.saida")" -ge 3 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
grep -q "passo(s) executado(s)" "$raiz/interrompida.saida" && falha "the update was not cut short: $(cat "$raiz/interrompida.saida")"
como "${ambiente[@]}" "$instalado/quarv-schema" versao "$banco" | grep -q "^A atualizar" ||
  falha "the update cut short left the database at this release's level"
executar interrompida-quarverp QUARVERP
conferir_loja "after the update cut short, finished by QUARVERP"

# A database of a newer release: each program refuses it, naming both
# versions, and so does the schema tool; nothing of it changes.
como "${ambiente[@]}" "$loja" adiante "$banco" || falha "the database could not be made a newer release's"
versao="$(como "${ambiente[@]}" "$instalado/quarv-schema" versao "$banco")"
nivel_banco="$(printf '%s\n' "$versao" | sed -n 1p)"
nivel_programa="$(printf '%s\n' "$versao" | sed -n 's/^Mais nova que esta versão do sistema, \(.*\)\.$/\1/p')"
[ -n "$nivel_programa" ] || falha "not a newer database: $versao"
case "$nivel_banco" in "99.0.0 (passo 99999; passos que esta versão do sistema não conhece: 99999)") ;;
  *) falha "the newer database's level is told as: $nivel_banco" ;; esac
como "${ambiente[@]}" "$loja" retrato "$banco" > "$raiz/adiante-antes.txt"
recusa="A versão do banco de dados é incompatível com esta versão do sistema. /  / Versão do Sistema: $nivel_programa / Versão do Banco de Dados: $nivel_banco /  / O banco de dados está numa versão mais nova do sistema (99.0.0). Instale nesta estação a versão que o atualizou, ou uma mais nova. Nada foi alterado no banco de dados."
# QUARVERP says so, looks for its update (the maker's services, not set
# here) and ends.
nome=adiante-quarverp
printf 'janela FormAcesso\nfim\n' > "$raiz/$nome.roteiro"
: > "$raiz/$nome.log"
chmod 644 "$raiz/$nome.roteiro"
chmod 666 "$raiz/$nome.log"
como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
  "$instalado/QUARVERP" >"$raiz/$nome.saida" 2>&1 &
pid=$!
for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && falha "QUARVERP did not end on a newer database"
wait "$pid"
pid=""
conferir_mensagens "$nome" "$(cat "$raiz/$nome.log")" "$recusa
Os serviços do fabricante não estão configurados neste computador (seção [ServicosWeb], chave Endereco, do arquivo $raiz/maquina/Teralim Rudaziza/QUARVERP/QUARVERP.ini)."
# PDVQUARV says so as it connects, as its login tries the database again
# (the matrícula typed, as off-line) and at its OK, and stays off-line; the
# login ended, it ends.
recusa_pdv="$(printf '%s' "$recusa" | sed 's/Versão do Sistema/Versão do sistema/; s/Versão do Banco de Dados/Versão do banco de dados/')"
iniciar adiante-pdvquarv PDVQUARV "Erro ao conectar-se à base de dados remota. /  / Mensagem: $recusa_pdv
Erro ao conectar-se à base de dados remota. /  / Mensagem: $recusa_pdv
$recusa_pdv
Acesso ao sistema negado!" < <(login FAcesso 1 caixa-1 BTOK; printf 'espera 500\nfim\n')
# VOVOZEZ says so and offers only the way to other databases.
iniciar adiante-vovozez VOVOZEZ "$recusa" <<'PASSOS'
janela FormPrincipal
fim
PASSOS
# The schema tool refuses it too.
if como "${ambiente[@]}" "$instalado/quarv-schema" atualizar "$banco" > "$raiz/adiante-esquema.saida" 2>&1; then
  falha "the schema tool took a newer database: $(cat "$raiz/adiante-esquema.saida")"
fi
grep -qF "Versão do Banco de Dados: $nivel_banco" "$raiz/adiante-esquema.saida" ||
  falha "the schema tool's refusal names not the database's level: $(cat "$raiz/adiante-esquema.saida")"
como "${ambiente[@]}" "$loja" retrato "$banco" > "$raiz/adiante-depois.txt"
mudou="$(diff "$raiz/adiante-antes.txt" "$raiz/adiante-depois.txt")" || falha "the newer database was written: $mudou"
conferir_logs "$raiz/casa"
conferir_instalacao
guardar
echo "ok"
