#!/usr/bin/env bash
# A shop's cash day at the desk and at the counter at once, as ordinary users
# on a new database, through the programs' own windows, on the installed copy
# ($2, the prefix; the authority's services table put beside the programs by
# the administrator: apps/passos-teste.sh, copia_da_instalacao), offscreen,
# each start driven by one step file. QUARVERP registers the counter's
# operator (the first employee, a master), a product, a client and a term of
# 30 days, the company's state registration, certificate and CSC, the shop's
# bank account, given as their own to the shipped credit card and PIX
# methods (the debit card keeps taking the account of each payment, as it
# ships; a PIX with no PSP taken to the shop's key, typed in the account's
# "Integração PIX"), the
# desk's group (the cash desk and the cash entries) and the desk's cashier,
# an employee of that group. Then, with both programs open on the database
# at once, the operator at PDVQUARV (its options menu, its payment window)
# puts a supply into the drawer, takes a withdrawal out, sells in cash with
# change, by debit card (refused without its bank account, which the
# operator then types), by PIX, by credit card under the counter's cash
# term, paid two ways (cash and debit card), on the term to the client, and
# by a cheque at sight twice, before and after QUARVERP gives that method an
# account, cancels a sale he had begun, prints the day's "MOVIMENTO DO
# CAIXA", closes the day (which prints it again) and reprints it as the day
# before; the money of every bank method is in the bank account, and each
# NFC-e the counter issued is held to its schema and signature; the cashier
# in QUARVERP's "Central de Caixa" puts a
# supply of her own and takes a withdrawal in her individual cash, prints the
# cash movement report of the day and closes her day. Every print goes to
# the station's printer as the PDF the print queue receives ("lp" stands for
# the queue, "lpstat" names it), read alone by pdftotext: each amount of the
# counter's report is the sum the script reads of the day's rows by method
# (what the sales' cash rows credited to each account, VW_MOVCONTAS, and
# what the rows of no account took; the entries of the drawer), its balance
# their sum;
# the reprint is the close's print but for the time it was printed. On the
# next day (the same programs under a clock one day ahead) the counter's
# report of the new day starts empty and open, a supply of that day is booked
# on it, and the closed day keeps its rows and its closing, its report
# reprinted again as it was; the NFC-e of the cash sale, cancelled in
# QUARVERP after the counter's close with its sale asked to go, is
# cancelled while the closed day keeps the sale, the user told why. The fake tax authority ($3) runs as a process
# of its own. With "contas" ($4, as root only; elsewhere skipped) the desk's
# cashier works in an account of the station of her own, in the programs'
# group beside the counter's: her QUARVERP opens the shop's database the
# machine-wide settings name, on the station's engine locks, prints to the
# same queue, and leaves no file other accounts may read. The step files, logs, pictures, prints and queries stay in
# build/test-output/dia-caixa. Run as root, the programs run as "nobody".
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
autoridade_falsa="$3"
contas="${4:-}"
if [ -n "$contas" ] && [ "$(id -u)" != 0 ]; then
  echo "skipped: the cashier's account is made as root"
  exit 77
fi
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/dia-caixa${contas:+-contas}"
raiz="$(mktemp -d /tmp/quarv-dia-caixa.XXXXXX)" || exit 1
caixa_conta=""
pid=""
pid_pdv=""
pid_erp=""
pid_autoridade=""
trap 'for p in "$pid" "$pid_pdv" "$pid_erp"; do [ -n "$p" ] && kill -9 "$p" 2>/dev/null; done
  [ -n "$pid_autoridade" ] && kill "$pid_autoridade" 2>/dev/null
  wait 2>/dev/null; [ -n "$caixa_conta" ] && userdel "$caixa_conta" 2>/dev/null
  remover_copia_da_instalacao "$raiz/prefixo"; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs" "$saida/autoridade"
  cp -r "$raiz"/fotos/* "$raiz"/fotos-caixa/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida \
    "$raiz"/conferencias.txt "$saida"/ 2>/dev/null
  cp "$raiz"/autoridade/*.txt "$saida/autoridade/" 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  [ -d "$raiz/casa-caixa" ] && mkdir -p "$saida/logs/caixa" &&
    find "$raiz/casa-caixa" -name '*.log' -exec cp {} "$saida/logs/caixa/" \; 2>/dev/null
  return 0
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina,arquivos,autoridade,bin}
usuario_da_instalacao "$2"
pasta_maquina_do_grupo "$raiz/maquina"
programas="$prefixo_instalado/lib/quarv"
iniciar_autoridade_falsa "$autoridade_falsa" "$raiz/autoridade" "$programas/Schemas/NFe"
copia_da_instalacao "$raiz/prefixo" "$raiz/autoridade/REZoNFeServicos.ini"
programas="$prefixo_instalado/lib/quarv"
# The station's printer queue: "lpstat" names it, "lp" keeps each job it is
# given (a PDF) in the files folder, numbered in the order printed.
printf '#!/bin/sh\necho Relatorios\n' > "$raiz/bin/lpstat"
printf '#!/bin/sh\nfor a; do f="$a"; done\nn=$(ls "%s/arquivos" | grep -c "^impressao-")\ncp "$f" "%s/arquivos/impressao-$((n + 1)).pdf"\n' \
  "$raiz" "$raiz" > "$raiz/bin/lp"
chmod 755 "$raiz"/bin/*
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,arquivos}
  como() { env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"; }
else
  como() { "$@"; }
fi
chmod 700 "$raiz/execucao"
locpath="$(localidade_legivel "$raiz/locale")"
printf '{"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]}\n' \
  > "$raiz/telas.json"
chmod 644 "$raiz/telas.json"
ambiente=(env -i "${relogio[@]}" PATH="$raiz/bin:/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody
  LANG="${LANG:-pt_BR.UTF-8}" ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json")
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
: > "$raiz/conferencias.txt"
# The cashier's own account, in the programs' group (nobody's): her session's
# folders, the queue's folder she prints into, and the settings of the
# station naming the shop's database.
ambiente_caixa=("${ambiente[@]}")
como_caixa() { como "$@"; }
sessao_caixa="$raiz/execucao"
if [ -n "$contas" ]; then
  caixa_conta="qdc$(basename "$raiz" | cut -d. -f2 | tr 'A-Z' 'a-z' | tr -cd 'a-z0-9')"
  useradd --system --no-create-home --no-user-group --gid 65534 --shell /usr/sbin/nologin "$caixa_conta" ||
    falha "the cashier's account could not be made"
  mkdir -p "$raiz"/{casa-caixa,execucao-caixa,temp-caixa,fotos-caixa}
  chown -R "$caixa_conta":65534 "$raiz"/{casa-caixa,execucao-caixa,temp-caixa,fotos-caixa}
  chmod 700 "$raiz/execucao-caixa"
  chmod 2770 "$raiz/arquivos"
  sessao_caixa="$raiz/execucao-caixa"
  ambiente_caixa=(env -i "${relogio[@]}" PATH="$raiz/bin:/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa-caixa"
    USER="$caixa_conta" LANG="${LANG:-pt_BR.UTF-8}" ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
    XDG_RUNTIME_DIR="$raiz/execucao-caixa" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp-caixa"
    QUARV_SCREENSHOT_DIR="$raiz/fotos-caixa" QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json")
  como_caixa() { env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid="$caixa_conta" --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"; }
fi

sql() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$(travas_dos_programas "$raiz/maquina" "$raiz/execucao")" isql-fb -q -ch UTF8 -user SYSDBA "$banco" 2>&1
}
# One value of a query (the column $2 of its first row).
valor_sql() { sql "$1" | awk -v c="$2" '$1 == c { $1 = ""; sub(/^ +/, ""); print; exit }'; }
# Starts an installed program ($2) on the step file read from the input; $1
# the run's name; $3 (optional) a clock offset in days ("+1d"), counted from
# the clock the run itself reads (date +%s: a suite already on a faked
# clock, whatever the spelling of its FAKETIME, moves it too).
iniciar() {
  local nome="$1" programa="$instalado/$2" desvio="${3:-}" conta="${4:-}"
  sed "s|@RAIZ@|$raiz|g" > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  local -a relogio_dia=()
  if [ -n "$desvio" ]; then
    local dias="${desvio//[^0-9]/}"
    relogio_dia=(LD_PRELOAD="$libfaketime" FAKETIME_FMT=%s FAKETIME="@$(( $(date +%s) + dias * 86400 ))"
      FAKETIME_DONT_FAKE_MONOTONIC=1)
  fi
  if [ "$conta" = caixa ]; then
    como_caixa "${ambiente_caixa[@]}" "${relogio_dia[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" \
      QUARV_ROTEIRO_LOG="$raiz/$nome.log" QUARV_ROTEIRO_SENHAS="$sessao_caixa/$nome.senhas" "$programa" \
      >"$raiz/$nome.saida" 2>&1 &
  else
    como "${ambiente[@]}" "${relogio_dia[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
      QUARV_ROTEIRO_SENHAS="$raiz/execucao/$nome.senhas" "$programa" >"$raiz/$nome.saida" 2>&1 &
  fi
  pid=$!
}
# Waits for the step "foto $2.png" of the run $1 (its step log), checks that
# only the messages matching $esperadas came up since the last check of that
# run and that the query $4 answers the lines of $5 ($3 says what is
# checked), and lets the program go on.
declare -A lidas=()
# Waits for the step "foto $2.png" of the run $1 ($3 says what for).
esperar_foto() {
  local log="$raiz/$1.log"
  for _ in $(seq 1 1800); do
    grep -q "^ok foto $2.png$" "$log" && return 0
    grep -q "^FALHA" "$log" && falha "$3: $(grep "^FALHA" "$log")"
    sleep 0.1
  done
  falha "$3: the step did not end within three minutes"
}
conferir() {
  local nome="$1" marca="$2" oque="$3" consulta="$4" esperado="$5" log="$raiz/$1.log"
  esperar_foto "$nome" "$marca" "$oque"
  local mensagens de="${lidas[$nome]:-0}"
  mensagens="$(sed -n "$((de + 1)),\$p" "$log" | sed "/^ok foto $marca.png$/q" | grep "^mensagem:")"
  lidas[$nome]="$(grep -n "^ok foto $marca.png$" "$log" | cut -d: -f1)"
  while IFS= read -r m; do
    [ -z "$m" ] && continue
    echo "$m" | grep -qE "${esperadas:-^$}" || falha "$oque: the message \"$m\""
  done <<< "$mensagens"
  local obtido
  obtido="$(sql "$consulta" | sed -e 's/[[:space:]]\+/ /g' -e 's/ $//' | grep -v '^$')"
  { echo "== $marca: $oque"; echo "$consulta"; echo "$obtido"; } >> "$raiz/conferencias.txt"
  while IFS= read -r linha; do
    [ -z "$linha" ] && continue
    echo "$obtido" | grep -qxF "$linha" || falha "$oque: no \"$linha\" in: $obtido"
  done <<< "$esperado"
  touch "$raiz/$marca.ok"
  chmod 644 "$raiz/$marca.ok"
}
# The run $1 ended its steps; its program ($2, the pid) ended.
terminar() {
  pid="$2"
  esperar_passos "$raiz/$1.log" "$1"
}
# The amount as the reports print it: "1.234,56".
reais() {
  LC_ALL=C awk -v v="$1" 'BEGIN {
    s = sprintf("%.2f", v < 0 ? -v : v); i = substr(s, 1, length(s) - 3); d = substr(s, length(s) - 1)
    while (length(i) > 3) { r = "." substr(i, length(i) - 2) r; i = substr(i, 1, length(i) - 3) }
    printf "%s%s%s,%s", (v < 0 ? "-" : ""), i, r, d }'
}
# The print $1 (a job the queue kept) as text, one page after the other.
texto_impressao() {
  local f="$raiz/arquivos/$1"
  [ -s "$f" ] || falha "no print $1 reached the printer: $(ls "$raiz/arquivos")"
  pdftotext -layout "$f" - 2>&1 || falha "$1 is no PDF"
}
impressoes() { ls "$raiz/arquivos" | grep -c "^impressao-"; }
# The last job the printer got.
ultima() { printf 'impressao-%s.pdf' "$(impressoes)"; }

# The counter's "MOVIMENTO DO CAIXA" of the operator $2 on the day $3
# (yyyy-mm-dd) in the print $1: the day, the cash state $4, every sum of the
# day's rows by method and by expense as the script reads them, each under
# its group, and the balance their signed sum.
conferir_movimento() {
  local impressao="$1" operador="$2" dia="$3" estado="$4" texto linhas saldo=0 grupo descricao valor
  texto="$(texto_impressao "$impressao")"
  { echo "== $impressao"; echo "$texto"; } >> "$raiz/conferencias.txt"
  echo "$texto" | grep -qF "MOVIMENTO DO CAIXA" || falha "$impressao is not the cash movement: $texto"
  echo "$texto" | grep -qF "DATA: $(date -d "$dia" +%d/%m/%Y)" || falha "$impressao is not of $dia: $texto"
  echo "$texto" | grep -qE "CAIXA $estado" || falha "$impressao does not say the cash is $estado: $texto"
  # The rows: the sales' cash rows by method (what each credited to its
  # account that day, read from the accounts' movements, and what those of
  # no account took), the term instalments by method, and the drawer's
  # entries by expense.
  linhas="$(sql "select 'VV' G, D, sum(V) V from (
      select F.DESCRICAO D, MV.VALOR V from VW_MOVCONTAS MV join MOVCONTAS M on M.NUMLANCTO = MV.NUMLANCTO
      join VENDA_AVISTA VA on VA.NUMERO = M.NUMVENDA and VA.ITEM = M.AVISTA_ITEM join VENDAS V on V.NUMERO = VA.NUMERO
      join FORMA_PAGAMENTO F on F.CODIGO = VA.FORMA_PAGAMENTO
      where MV.DC = 'C' and MV.TIPOLANCTO = 'VV' and cast(MV.DATA as date) = '$dia' and MV.RESPONSAVEL = $operador
      union all select F.DESCRICAO, VA.VALOR_RECEBIDO - coalesce(VA.VALOR_TROCO, 0) from VENDA_AVISTA VA
      join VENDAS V on V.NUMERO = VA.NUMERO join FORMA_PAGAMENTO F on F.CODIGO = VA.FORMA_PAGAMENTO
      where V.TIPO = 'V' and V.DATA = '$dia' and V.FUNCIONARIO = $operador and VA.TIPO = 'VV' and VA.CONTA is null)
      group by D
    union all select 'VP', F.DESCRICAO, sum(P.VALOR - coalesce(P.PROMOCIONAL, 0)) from PCVENDA P
      join VENDAS V on V.NUMERO = P.NUMERO join FORMA_PAGAMENTO F on F.CODIGO = P.FORMA_PAGAMENTO
      where V.TIPO = 'V' and V.DATA = '$dia' and V.FUNCIONARIO = $operador group by F.DESCRICAO
    union all select iif(M.CONTA_CREDITO = 99999, 'OC', 'OD'), M.DESPESA, sum(M.VALOR) from MOVCONTAS M
      where 99999 in (M.CONTA_CREDITO, M.CONTA_DEBITO) and M.TIPOLANCTO = 'LD' and cast(M.DATA as date) = '$dia'
      and M.RESPONSAVEL = $operador group by 1, 2;" |
    awk '$1 == "G" { g = $2 } $1 == "D" { $1 = ""; sub(/^ +/, ""); d = $0 } $1 == "V" { print g "|" d "|" $2 }')"
  { echo "-- the day's rows"; echo "$linhas"; } >> "$raiz/conferencias.txt"
  [ -n "$linhas" ] || [ "$5" = vazio ] || falha "no rows of $dia for the operator $operador"
  while IFS='|' read -r grupo descricao valor; do
    [ -z "$grupo" ] && continue
    local rotulo
    case "$grupo" in
      VV) rotulo="VENDAS À VISTA"; saldo="$(LC_ALL=C awk -v a="$saldo" -v b="$valor" 'BEGIN { printf "%.4f", a + b }')" ;;
      VP) rotulo="VENDAS A PRAZO" ;;
      OC) rotulo="OUTROS CRÉDITOS"; saldo="$(LC_ALL=C awk -v a="$saldo" -v b="$valor" 'BEGIN { printf "%.4f", a + b }')" ;;
      OD) rotulo="OUTROS DÉBITOS"; saldo="$(LC_ALL=C awk -v a="$saldo" -v b="$valor" 'BEGIN { printf "%.4f", a - b }')"
          valor="-$valor" ;;   # a debit is printed below zero
    esac
    echo "$texto" | grep -qF "$rotulo" || falha "$impressao has no group \"$rotulo\": $texto"
    echo "$texto" | grep -qE "^ +$descricao +$(reais "$valor")\$" ||
      falha "$impressao has no line \"$descricao $(reais "$valor")\" ($rotulo): $texto"
  done <<< "$linhas"
  # Every detail line of the print is one of those rows (none left out,
  # none more).
  local detalhe
  detalhe="$(echo "$texto" | grep -cE '^     [^ ].* -?[0-9.]+,[0-9]{2}$')"
  [ "$detalhe" = "$(printf '%s\n' "$linhas" | grep -c '|')" ] ||
    falha "$impressao lists $detalhe amounts, the day has $(printf '%s\n' "$linhas" | grep -c '|') rows: $texto"
  echo "$texto" | grep -qE "^SALDO R\\$ +$(reais "$saldo")\$" ||
    falha "$impressao's balance is not $(reais "$saldo"): $texto"
}
# A print without the line of the time it was printed (the server's time,
# the operator's code and name).
sem_hora() { texto_impressao "$1" | grep -vE '^ *[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} '; }

libfaketime="$(ls /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 2>/dev/null)"
[ -n "$libfaketime" ] || falha "no libfaketime for the next day (the package faketime, scripts/deps.txt)"

# ---- The shop's registers, in QUARVERP -------------------------------------------------
iniciar quarverp QUARVERP <<PASSOS
# At the first start the methods without an account are offered the
# accounts window: not yet, the shop registers its bank account below.
resposta Não Cadastrar agora a conta bancária da loja
janela FormPrincipal
foto 0-FormPrincipal.png
aguarda 0-FormPrincipal.ok
# A first product tried before anything it needs is registered: the user is
# told what to register and where.
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
clique BtNovo
espera 300
texto edDescricao PRIMEIRO PRODUTO
clique BtGravar
espera 800
clique BtDesistir
espera 300
clique BtFechar
espera 300
janela FormPrincipal
# The counter's operator.
$(passos_funcionario)
$(passos_cliente)
$(passos_fornecedor)
$(passos_cadastros_basicos)
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
$(passos_produto 'ARROZ TIPO 1 5KG' 1 10063021 4 15 25)
# A term of one instalment in 30 days.
janela FormPrincipal
menu Prazos1
janela FormPrazos
clique BtNovo
espera 300
texto edDescricao 30 DIAS
opcao rgTipoVenda A prazo
texto GrdDetalhe 1
tecla Enter GrdDetalhe
texto GrdDetalhe 1
espera 300
clique BtGravar
espera 1000
# The shop's bank account, and the credit card and PIX given it as their own.
$(passos_conta_bancaria "BANCO DA LOJA" 88001)
texto edNumeroDigito 0
# Asked whether the methods without an account take this one: not here, the
# debit card keeps asking each payment's.
resposta Não Usar a conta BANCO DA LOJA
clique BtGravar
espera 1000
# Its customers pay by PIX to the shop's own key: the account's "Integração
# PIX" holds it, with no PSP.
clique btnIntegracaoPIX
janela dlgIntegracaoPIXCfg
espera 300
item cbPSP (nenhum)
texto edChavePIX 11222333000181
resposta OK Configurações salvas
clique btnOk
espera 500
janela FormContas
janela FormPrincipal
menu FormasdePagamento1
janela FormFormaPagamento
espera 300
$(passos_conta_da_forma "CARTÃO DE CRÉDITO" 88001)
$(passos_conta_da_forma PIX 88001)
foto 1-cadastros.png
aguarda 1-cadastros.ok
# The company's state registration, its certificate and CSC.
$(passos_dados_fiscais)
clique BtGravar
espera 1000
janela FormPrincipal
foto 2-parametros.png
aguarda 2-parametros.ok
fim
PASSOS
pid_erp=$pid
esperadas=".*"
conferir quarverp 0-FormPrincipal "QUARVERP's first start" "select count(*) VENDAS from VENDAS;" ""
conferir quarverp 1-cadastros "the operator, the client, the product, the term and the bank account" \
  "select P.CODIGO, P.PVISTA from PRODUTOS P; select QTPARC from PRAZOS where DESCRICAO = '30 DIAS';
   select F.CODIGO || ':' || F.TIPO || ':' || F.TIPO_CONTA || ':' || coalesce(C.NUMERO, '-') || ':' || coalesce(C.TIPO, '-') FORMA
   from FORMA_PAGAMENTO F left join CONTAS C on C.CODIGO = F.CONTA where F.CODIGO in (4, 7, 8) order by F.CODIGO;" "PVISTA 25.0000
QTPARC 1
FORMA 4:0:9:88001:B
FORMA 7:0:B:-:-
FORMA 8:0:9:88001:B"
conferir quarverp 2-parametros "the fiscal data" \
  "select VALOR from CONFIGURACAO where NOME like 'nfce.%csc%' or NOME like '%.csc';" ""
grep -qF "Mensagem: Informe o valor do campo 'Código da seção'. O banco de dados ainda não tem o que o produto pede: cadastre a seção em Cadastros -> Seções, a unidade em Cadastros -> Unidades de medida, a tributação em Cadastros -> Outros cadastros -> Tributações e o fornecedor em Cadastros -> Pessoas, marcado \"Fornecedor\", e escolha-os no produto" \
  "$raiz/quarverp.log" || falha "a new database's first product was not told what to register"
grep -qF "mensagem: As formas de pagamento CARTÃO DE CRÉDITO, CARTÃO DE DÉBITO, PIX e DEPÓSITO BANCÁRIO sem conta: cada pagamento delas pede a conta bancária. Cadastrar agora a conta bancária da loja em Cadastros -> Contas?" \
  "$raiz/quarverp.log" || falha "the first start did not offer the methods without an account the shop's bank account"
grep -qF "mensagem: As formas de pagamento CARTÃO DE CRÉDITO, CARTÃO DE DÉBITO, PIX e DEPÓSITO BANCÁRIO sem conta" "$raiz/quarverp.log" ||
  falha "the shop's first bank account did not offer itself to the methods without an account"
terminar quarverp "$pid_erp"
pid_erp=""
senha="$(grep -o "Senha inicial: [^ ]*" "$raiz/execucao/quarverp.senhas" | head -1 | cut -d' ' -f3)"
[ -n "$senha" ] || falha "no initial password shown for the operator"

# The desk's group (the cash desk, the cash entries and their report) and
# its cashier, registered by the operator, a master.
iniciar quarverp-2 QUARVERP <<PASSOS
$(passos_entrada 1 "$senha")
janela FormPrincipal
menu Grupos1
janela FormGrupos
clique BtNovo
espera 300
texto edCodigo A
texto edDescricao CAIXAS
marca ckMANTEMCAIXA sim
clique BtGravar
espera 1000
janela FormPrincipal
menu DefineAcesso1
janela FormDefineAcesso
menu CentraldoCaixa1
clique btnGrupoA
menu MovimentodoCaixa1
clique btnGrupoA
menu MovimentodoCaixa2
clique btnGrupoA
clique btnOK
# The desk's cashier, a user of that group.
janela FormPrincipal
menu Pessoas1
janela FormContatos
$(passos_funcionaria_caixa)
foto 2-caixa.png
aguarda 2-caixa.ok
fim
PASSOS
pid_erp=$pid
conferir quarverp-2 2-caixa "the desk's cashier" \
  "select F.MASTER, F.USUARIO, FG.GRUPO from PESSOAS P join FUNCIONARIOS F on F.CODIGO = P.CODIGO
   join FUNCIONARIO_GRUPO FG on FG.FUNCIONARIO = F.CODIGO where P.NOME_RAZAOSOCIAL = 'MARIA DO CAIXA';" \
  "MASTER 0
GRUPO A"
terminar quarverp-2 "$pid_erp"
pid_erp=""
senha_maria="$(grep -o "Matrícula: 2 / Senha inicial: [^ ]*" "$raiz/execucao/quarverp-2.senhas" | head -1 | awk '{ print $NF }')"
[ -n "$senha_maria" ] || falha "no initial password shown for the cashier"
operador="$(valor_sql "select F.CODIGO from FUNCIONARIOS F where F.MATRICULA = '1';" CODIGO)"
caixa="$(valor_sql "select F.CODIGO from FUNCIONARIOS F where F.MATRICULA = '2';" CODIGO)"
cliente="$(valor_sql "select CODIGO from PESSOAS where NOME_RAZAOSOCIAL = 'ANA CLIENTE DA SILVA';" CODIGO)"
prazo="$(valor_sql "select CODIGO from PRAZOS where DESCRICAO = '30 DIAS';" CODIGO)"
# The product's code, the generator's next after the first product refused.
produto="$(valor_sql "select CODIGO from PRODUTOS where DESCRICAO = 'ARROZ TIPO 1 5KG';" CODIGO)"
[ -n "$operador" ] && [ -n "$caixa" ] && [ -n "$cliente" ] && [ -n "$prazo" ] && [ -n "$produto" ] ||
  falha "the registers are not all there"
# The shop's day: the company's state's clock (Brasília), whatever the
# station's zone (a connection of this script's tells the database no shop's
# clock, so its DIA_LOJA() is the server's day).
hoje="$(TZ=America/Sao_Paulo date +%Y-%m-%d)"
amanha="$(date -d "$hoje + 1 day" +%Y-%m-%d)"
hoje_br="$(date -d "$hoje" +%d/%m/%Y)"

# ---- The counter and the desk at once ---------------------------------------------------
iniciar pdvquarv PDVQUARV <<PASSOS
janela FAcesso
texto edMatricula 1
texto edSenha $senha
clique BTOK
janela FTelaPrinc
foto 10-balcao.png
aguarda 10-balcao.ok
# No receipt printer at this counter: its prints go to the station's
# printer, set up in the terminal's configuration.
menu MenuFiscal/Configurar...
janela FConfiguracoes
item cbProtocolo (Gráfico)
item cbImpressora Relatorios
foto 10-configuracao.png
clique btnOK
janela FTelaPrinc
# A supply of 100,00 and a withdrawal of 30,00, each with its receipt.
menu MenuFiscal/Suprimento...
janela FormSuprimentoSangria
texto edValorPago 100
texto edDiscriminacao TROCO DO DIA
resposta Sim Confirma a emissão o Suprimento
clique btnOK
espera 500
janela FTelaPrinc
menu MenuFiscal/Sangria...
janela FormSuprimentoSangria
texto edValorPago 30
texto edDiscriminacao DEPOSITO NO BANCO
resposta Sim Confirma a emissão a Sangria
clique btnOK
espera 500
janela FTelaPrinc
foto 11-suprimento-sangria.png
aguarda 11-suprimento-sangria.ok
# In cash, 30,00 handed for 25,00.
$(passos_venda_balcao $produto 1 30)
janela FTelaPrinc
foto 12-dinheiro.png
aguarda 12-dinheiro.ok
# Two packages by debit card: refused without its bank account, which the
# operator then types in the payment's "Conta" box.
$(passos_venda_balcao_pagamentos 2*$produto "7 50 88001" "texto edFormaPagamento 7
tecla Tab
texto edValor 50
clique btnConfirmar
espera 500")
janela FTelaPrinc
foto 13-cartao.png
aguarda 13-cartao.ok
# One by PIX.
$(passos_venda_balcao $produto 8 25)
janela FTelaPrinc
foto 14-pix.png
aguarda 14-pix.ok
# One by bank deposit, into the account the operator types.
$(passos_venda_balcao_pagamentos $produto "9 25 88001")
janela FTelaPrinc
foto 14-deposito.png
aguarda 14-deposito.ok
# Two by credit card, under the counter's cash term.
$(passos_venda_balcao 2*$produto 4 50)
janela FTelaPrinc
foto 14-credito.png
aguarda 14-credito.ok
# One paid two ways: 10,00 in cash and the rest by debit card.
$(passos_venda_balcao_pagamentos $produto "1 10
7 15 88001")
janela FTelaPrinc
foto 14-dois.png
aguarda 14-dois.ok
# Three on the term, to the client.
$(passos_venda_balcao 3*$produto 5 75 "texto edCliente $cliente
tecla Tab
texto edPrazo $prazo
tecla Tab
espera 500")
janela FTelaPrinc
foto 15-prazo.png
aguarda 15-prazo.ok
# One on the term by a post-dated cheque, one by boleto: the register's
# other term methods.
$(passos_venda_balcao $produto 3 25 "texto edCliente $cliente
tecla Tab
texto edPrazo $prazo
tecla Tab
espera 500")
janela FTelaPrinc
$(passos_venda_balcao $produto 6 25 "texto edCliente $cliente
tecla Tab
texto edPrazo $prazo
tecla Tab
espera 500")
janela FTelaPrinc
foto 15-prazo-outras.png
aguarda 15-prazo-outras.ok
# One by a cheque at sight, a method of no account: refused naming it, then
# paid into the account the operator types; then (QUARVERP gives the method
# the bank account meanwhile) one more.
$(passos_venda_balcao_pagamentos $produto "2 25 88001" "texto edFormaPagamento 2
tecla Tab
texto edValor 25
clique btnConfirmar
espera 500")
janela FTelaPrinc
foto 15-cheque.png
aguarda 15-cheque.ok
$(passos_venda_balcao $produto 2 25)
janela FTelaPrinc
foto 15-cheque-conta.png
aguarda 15-cheque-conta.ok
# A sale begun and cancelled.
entrada
texto EDProduto $produto
tecla Enter EDProduto
espera 800
resposta OK confirmar o cancelamento
menu MenuFiscal/Cancelar venda
espera 1000
janela FTelaPrinc
foto 16-cancelada.png
aguarda 16-cancelada.ok
# The day's movement printed.
menu MenuFiscal/Movimento
espera 1000
janela FTelaPrinc
foto 17-movimento.png
aguarda 17-movimento.ok
# The day closed: the movement printed again.
resposta Sim Confirma o fechamento
menu MenuFiscal/Fechar movimento
espera 1000
janela FTelaPrinc
foto 18-fechado.png
aguarda 18-fechado.ok
# The closed day's movement reprinted.
entrada $hoje_br
menu MenuFiscal/Movimento anterior...
espera 1000
janela FTelaPrinc
foto 19-reimpressao.png
aguarda 19-reimpressao.ok
fim
PASSOS
pid_pdv=$pid
esperadas=".*"
conferir pdvquarv 10-balcao "the counter's sale screen" "select count(*) VENDAS from VENDAS;" "VENDAS 0"

# The desk opened beside the counter, by its cashier (in her own account,
# the shop's database named by the station's settings, as its
# administrator names it).
if [ -n "$contas" ]; then
  mkdir -p "$raiz/maquina/Teralim Rudaziza/QUARVERP"
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$banco" \
    > "$raiz/maquina/Teralim Rudaziza/QUARVERP/QUARVERP.ini"
  chmod 755 "$raiz/maquina/Teralim Rudaziza/QUARVERP"
  chmod 644 "$raiz/maquina/Teralim Rudaziza/QUARVERP/QUARVERP.ini"
fi
iniciar quarverp-caixa QUARVERP "" caixa <<PASSOS
janela FormAcesso
texto edMatricula 2
tecla Tab
texto edSenha $senha_maria
clique BtOK
janela FormPrincipal
menu CentraldoCaixa1
janela FormCentralCaixa
espera 500
clique rbLancamentos
espera 500
clique btnSuprimento
janela FormCaixa
texto edHistorico TROCO DA CENTRAL
texto edValor 40
clique BtGravar
espera 1000
janela FormCentralCaixa
clique btnSangria
janela FormCaixa
texto edHistorico RECOLHIMENTO
texto edValor 15,5
clique BtGravar
espera 1000
janela FormCentralCaixa
foto 20-central.png
aguarda 20-central.ok
# The day's cash movement report, printed on the station's printer.
menu MovimentodoCaixa1
janela FormSECaixa
espera 500
foto 21-selecao.png
clique BtImprimir
espera 2000
# Her day closed.
janela FormCentralCaixa
resposta Sim Confirma o fechamento do movimento?
clique btnFecharReabrir
espera 1000
foto 22-central-fechada.png
aguarda 22-central-fechada.ok
fim
PASSOS
pid_erp=$pid

aceitas="^mensagem: (ATENÇÃO /  / A impressão do valor aproximado dos tributos|Confirma a emissão|Pressione OK para confirmar o cancelamento|\\*\\*\\* CONFIRMAR O FECHAMENTO DO MOVIMENTO \\*\\*\\* /  / Conta: 99999 - CAIXA / Data: [0-9/]+ / Caixa: [0-9]+ - (JOSE DA SILVA VENDEDOR|MARIA DO CAIXA))"
esperadas="$aceitas"
conferir pdvquarv 11-suprimento-sangria "the counter's supply and withdrawal" \
  "select M.CONTA_CREDITO, M.CONTA_DEBITO, M.VALOR, M.DESPESA, M.TIPOLANCTO from MOVCONTAS M
   where M.RESPONSAVEL = $operador and M.TIPOLANCTO = 'LD' order by M.NUMLANCTO;" \
  "CONTA_CREDITO 99999
VALOR 100.0000
DESPESA SUPRIMENTO
CONTA_DEBITO 99999
VALOR 30.0000
DESPESA SANGRIA"
[ "$(impressoes)" = 2 ] || falha "the supply and the withdrawal did not print their receipts: $(ls "$raiz/arquivos")"
texto_impressao impressao-1.pdf | grep -qE "TOTAL R\\$ +100,00" || falha "the supply's receipt: $(texto_impressao impressao-1.pdf)"
texto_impressao impressao-2.pdf | grep -qE "TOTAL R\\$ +30,00" || falha "the withdrawal's receipt: $(texto_impressao impressao-2.pdf)"
venda() {   # the last sale's total, and each of its payments: method, amount, change and account (number/type)
  echo "select V.FUNCIONARIO, V.TOTALGERAL from VENDAS V where V.NUMERO = (select max(NUMERO) from VENDAS);
    select VA.FORMA_PAGAMENTO || ':' || VA.VALOR_RECEBIDO || ':' || coalesce(VA.VALOR_TROCO, 0) || ':' ||
      coalesce(trim(C.NUMERO) || '/' || C.TIPO, '-') PAGAMENTOS
    from VENDA_AVISTA VA left join CONTAS C on C.CODIGO = VA.CONTA where VA.NUMERO = (select max(NUMERO) from VENDAS);"
}
conferir pdvquarv 12-dinheiro "a cash sale with change" "$(venda)" "FUNCIONARIO $operador
TOTALGERAL 25.0000
PAGAMENTOS 1:30.0000:5.0000:CAIXA/C"
esperadas="$aceitas|^mensagem: Informe a conta bancária do pagamento em CARTÃO DE DÉBITO\. Informe-a no pagamento ou, no QUARVERP, dê à forma a conta da loja \(Cadastros -> Formas de pagamento, conta \"\(pré-definida\)\"\)$"
conferir pdvquarv 13-cartao "a debit card sale, refused without its bank account, then paid into it" "$(venda)" "TOTALGERAL 50.0000
PAGAMENTOS 7:50.0000:0.0000:88001/B"
grep -q "^mensagem: Informe a conta bancária do pagamento em CARTÃO DE DÉBITO" "$raiz/pdvquarv.log" ||
  falha "the debit card without its bank account was not refused"
esperadas="$aceitas"
conferir pdvquarv 14-pix "a PIX sale, into the method's bank account" "$(venda)" "TOTALGERAL 25.0000
PAGAMENTOS 8:25.0000:0.0000:88001/B"
conferir pdvquarv 14-deposito "a bank deposit sale, into the account typed" "$(venda)" "TOTALGERAL 25.0000
PAGAMENTOS 9:25.0000:0.0000:88001/B"
conferir pdvquarv 14-credito "a credit card sale under the cash term" "$(venda)" "TOTALGERAL 50.0000
PAGAMENTOS 4:50.0000:0.0000:88001/B"
conferir pdvquarv 14-dois "a sale paid two ways" "$(venda)" "TOTALGERAL 25.0000
PAGAMENTOS 1:10.0000:0.0000:CAIXA/C
PAGAMENTOS 7:15.0000:0.0000:88001/B"
conferir pdvquarv 15-prazo "a term sale to the client" \
  "select V.CLIENTE, V.PRAZO, P.VALOR, P.FORMA_PAGAMENTO from VENDAS V join PCVENDA P on P.NUMERO = V.NUMERO
   where V.NUMERO = (select max(NUMERO) from VENDAS);" \
  "CLIENTE $cliente
PRAZO $prazo
VALOR 75.0000
FORMA_PAGAMENTO 5"
conferir pdvquarv 15-prazo-outras "term sales by a post-dated cheque and by boleto" \
  "select P.FORMA_PAGAMENTO || ':' || P.VALOR PARCELA from PCVENDA P
   where P.NUMERO > (select max(NUMERO) - 2 from VENDAS) order by P.NUMERO;" \
  "PARCELA 3:25.0000
PARCELA 6:25.0000"
# The cheque at sight, a method of no account: refused naming it and paid
# into the account typed; then given the bank account in QUARVERP's methods
# window while the counter waits.
esperadas="$esperadas|^mensagem: Informe a conta do pagamento em CHEQUE À VISTA\. Informe-a no pagamento ou, no QUARVERP, dê à forma a conta da loja \(Cadastros -> Formas de pagamento, conta \"\(pré-definida\)\"\)$"
esperar_foto pdvquarv 15-cheque "a cheque at sight of no account"
iniciar quarverp-cheque QUARVERP <<PASSOS
$(passos_entrada 1 "$senha")
janela FormPrincipal
menu FormasdePagamento1
janela FormFormaPagamento
espera 300
$(passos_conta_da_forma "CHEQUE À VISTA" 88001)
fim
PASSOS
terminar quarverp-cheque "$pid"
pid="$pid_erp"
conferir pdvquarv 15-cheque "a cheque at sight of no account, refused, then paid into the account typed" "$(venda)
  select F.TIPO_CONTA || ':' || coalesce(C.NUMERO, '-') CHEQUE from FORMA_PAGAMENTO F left join CONTAS C on C.CODIGO = F.CONTA
  where F.CODIGO = 2;" "TOTALGERAL 25.0000
PAGAMENTOS 2:25.0000:0.0000:88001/B
CHEQUE 9:88001"
grep -q "^mensagem: Informe a conta do pagamento em CHEQUE À VISTA" "$raiz/pdvquarv.log" ||
  falha "the cheque without its account was not refused"
conferir pdvquarv 15-cheque-conta "a cheque at sight given its account" "$(venda)" "TOTALGERAL 25.0000
PAGAMENTOS 2:25.0000:0.0000:88001/B"
# No bank method's money is left out of a bank account.
[ "$(valor_sql "select count(*) N from VENDA_AVISTA VA join FORMA_PAGAMENTO F on F.CODIGO = VA.FORMA_PAGAMENTO
  left join CONTAS C on C.CODIGO = VA.CONTA where VA.FORMA_PAGAMENTO in (4, 7, 8, 9) and C.TIPO is distinct from 'B';" N)" = 0 ] ||
  falha "a card or PIX of the day reached no bank account"
# Every method of the methods register was taken today (the register's own
# list, cash and term alike); each cash row into an account of the kinds its
# account kind allows, its movement on that account for what was kept, and
# each cheque in the cheques register on that account; each instalment a
# title of the receivables of its sale, method and amount.
faltam="$(sql "select F.DESCRICAO FALTA from FORMA_PAGAMENTO F where F.SITUACAO = 1 and not exists (
  select 1 from VENDAS V where V.TIPO = 'V' and V.DATA = '$hoje' and (
    exists (select 1 from VENDA_AVISTA VA where VA.NUMERO = V.NUMERO and VA.FORMA_PAGAMENTO = F.CODIGO)
    or exists (select 1 from PCVENDA P where P.NUMERO = V.NUMERO and P.FORMA_PAGAMENTO = F.CODIGO)));" | grep '^FALTA')"
[ -z "$faltam" ] || falha "methods of the register not taken at the counter: $faltam"
[ "$(valor_sql "select count(*) N from PCVENDA P join VENDAS V on V.NUMERO = P.NUMERO
  where V.TIPO = 'V' and V.DATA = '$hoje' and (select count(*) from RECEBER R where R.NUMFATURA = P.NUMERO
    and R.FORMAPAGTO = P.FORMA_PAGAMENTO and R.VALOR = P.VALOR) <> 1;" N)" = 0 ] ||
  falha "an instalment of the day is no title of the receivables"
fora="$(valor_sql "select count(*) N from VENDA_AVISTA VA join VENDAS V on V.NUMERO = VA.NUMERO
  join FORMA_PAGAMENTO F on F.CODIGO = VA.FORMA_PAGAMENTO left join CONTAS C on C.CODIGO = VA.CONTA
  where V.TIPO = 'V' and V.DATA = '$hoje' and F.TIPO = 0 and (C.TIPO is null
    or position(trim(C.TIPO) in iif(trim(F.TIPO_CONTA) in ('C', 'B'), trim(F.TIPO_CONTA), 'CBO')) = 0
    or (select coalesce(sum(MV.VALOR_DC), 0) from VW_MOVCONTAS MV join MOVCONTAS M on M.NUMLANCTO = MV.NUMLANCTO
        where M.NUMVENDA = VA.NUMERO and M.AVISTA_ITEM = VA.ITEM and MV.CONTA = VA.CONTA)
      <> VA.VALOR_RECEBIDO - coalesce(VA.VALOR_TROCO, 0)
         - round((VA.VALOR_RECEBIDO - coalesce(VA.VALOR_TROCO, 0)) * coalesce(VA.TAXA_ADM, 0) / 100, 2)
    or (F.TIPO_NFCE = '02' and not exists (select 1 from CHEQUES CH where CH.NUMVENDA = VA.NUMERO
        and CH.AVISTA_ITEM = VA.ITEM and CH.CONTA = VA.CONTA and CH.TIPO = 'R'
        and CH.VALOR = VA.VALOR_RECEBIDO - coalesce(VA.VALOR_TROCO, 0))));" N)"
[ "$fora" = 0 ] || falha "$fora cash rows of the day not booked where the money is"
# The day's sales in cash, by card and by PIX, whose NFC-e are read at the
# end (the authority gives what it received when it stops).
vendas_nfce="$(sql "select distinct VA.NUMERO N from VENDA_AVISTA VA where VA.FORMA_PAGAMENTO in (1, 4, 7, 8);" |
               awk '$1 == "N" { print $2 }')"
conferir pdvquarv 16-cancelada "a sale begun and cancelled" \
  "select count(*) VENDAS_DO_DIA from VENDAS V where V.TIPO = 'V' and V.DATA = '$hoje';" "VENDAS_DO_DIA 11"
conferir pdvquarv 17-movimento "the day's movement printed" "select count(*) N from RDB\$DATABASE;" "N 1"
movimento="$(ultima)"
conferir_movimento "$movimento" "$operador" "$hoje" ABERTO
conferir pdvquarv 18-fechado "the counter's day closed" \
  "select C.SITUACAO, C.RESPONSAVEL_FECHAMENTO from CAIXA_INDIVIDUAL C where C.CONTA = 99999
   and C.RESPONSAVEL = $operador and C.DATA = '$hoje';" \
  "SITUACAO 1
RESPONSAVEL_FECHAMENTO $operador"
fechamento_impresso="$(ultima)"
[ "$fechamento_impresso" != "$movimento" ] || falha "the close printed no movement"
conferir_movimento "$fechamento_impresso" "$operador" "$hoje" FECHADO
conferir pdvquarv 19-reimpressao "the closed day reprinted" "select count(*) N from RDB\$DATABASE;" "N 1"
reimpressao="$(ultima)"
[ "$reimpressao" != "$fechamento_impresso" ] || falha "the reprint printed nothing"
diff <(sem_hora "$fechamento_impresso") <(sem_hora "$reimpressao") > "$raiz/reimpressao.diff" ||
  falha "the reprint is not the close's print: $(cat "$raiz/reimpressao.diff")"
conferir quarverp-caixa 20-central "the desk's supply and withdrawal, in the cashier's own cash" \
  "select M.CONTA_CREDITO, M.CONTA_DEBITO, M.VALOR, M.RESPONSAVEL from MOVCONTAS M
   where M.RESPONSAVEL = $caixa order by M.NUMLANCTO;" \
  "CONTA_CREDITO 99999
VALOR 40.0000
CONTA_DEBITO 99999
VALOR 15.5000"
conferir quarverp-caixa 22-central-fechada "the cashier's day closed at the desk" \
  "select C.SITUACAO, C.SALDO_FINAL from CAIXA_INDIVIDUAL C where C.CONTA = 99999 and C.RESPONSAVEL = $caixa
   and C.DATA = '$hoje';" "SITUACAO 1
SALDO_FINAL 24.5000"
impressao_central="$(ultima)"
[ "$impressao_central" != "$reimpressao" ] || falha "the desk's report reached no printer"
# The desk's report: each of her entries of the day as the script reads it,
# on its side, the period's totals and the final balance.
texto="$(texto_impressao "$impressao_central")"
{ echo "== $impressao_central"; echo "$texto"; } >> "$raiz/conferencias.txt"
echo "$texto" | grep -qF "Movimento do caixa" && echo "$texto" | grep -qF "Dia: $hoje_br" ||
  falha "$impressao_central is not the desk's cash movement of $hoje_br: $texto"
creditos=0
debitos=0
while IFS='|' read -r historico lado valor; do
  [ -z "$historico" ] && continue
  echo "$texto" | grep -qE "^$hoje_br +[0-9]+ +O$lado +$historico +$(reais "$valor")\$" ||
    falha "$impressao_central has no line \"$historico\" of $(reais "$valor") on the side $lado: $texto"
  if [ "$lado" = C ]; then creditos="$(LC_ALL=C awk -v a="$creditos" -v b="$valor" 'BEGIN { printf "%.4f", a + b }')"
  else debitos="$(LC_ALL=C awk -v a="$debitos" -v b="$valor" 'BEGIN { printf "%.4f", a + b }')"; fi
done < <(sql "select M.HISTORICO H, iif(M.CONTA_CREDITO = 99999, 'C', 'D') L, M.VALOR V from MOVCONTAS M
  where M.RESPONSAVEL = $caixa and cast(M.DATA as date) = '$hoje' and 99999 in (M.CONTA_CREDITO, M.CONTA_DEBITO)
  order by M.NUMLANCTO;" |
  awk '$1 == "H" { $1 = ""; sub(/^ +/, ""); h = $0 } $1 == "L" { l = $2 } $1 == "V" { print h "|" l "|" $2 }')
[ "$creditos" != 0 ] && [ "$debitos" != 0 ] || falha "no entries of the cashier read for $hoje"
echo "$texto" | grep -qE "Total do período +$(reais "$creditos") +$(reais "$debitos")\$" ||
  falha "$impressao_central's totals are not $(reais "$creditos") and $(reais "$debitos"): $texto"
echo "$texto" | grep -qE "Saldo final +$(reais "$(LC_ALL=C awk -v a="$creditos" -v b="$debitos" 'BEGIN { print a - b }')")\$" ||
  falha "$impressao_central's final balance: $texto"
terminar pdvquarv "$pid_pdv"
pid_pdv=""
terminar quarverp-caixa "$pid_erp"
pid_erp=""
if [ -n "$contas" ]; then
  [ -n "$(find "$raiz/casa-caixa" -name 'QUARVERP-*.log' -user "$caixa_conta" 2>/dev/null)" ] ||
    falha "the desk's QUARVERP wrote no log in the cashier's account"
  [ -z "$(find "$raiz/casa-caixa" -iname '*.fdb' 2>/dev/null)" ] ||
    falha "the desk's QUARVERP made a database of its own: $(find "$raiz/casa-caixa" -iname '*.fdb')"
fi
fechamento="$(sql "select C.SITUACAO, C.SALDO_FINAL from CAIXA_INDIVIDUAL C where C.CONTA = 99999 and C.DATA = '$hoje'
  and C.RESPONSAVEL = $operador;")"

# ---- The day's sales by payment method, in QUARVERP --------------------------------------
# Printed from its menu with no filter, each method's total is what the day's
# movements put on that method's accounts (the cash rows, by VW_MOVCONTAS,
# net of the change) or the receivables' titles of its sales (the term),
# read by the script; their count, and the general total.
impressao_antes="$(ultima)"
iniciar quarverp-formas QUARVERP <<PASSOS
$(passos_entrada 1 "$senha")
janela FormPrincipal
menu PorFormadePagamento1
janela FormSEVendasFormaPagto
espera 500
clique BtImprimir
espera 2000
foto 24-formas.png
aguarda 24-formas.ok
fim
PASSOS
pid_erp=$pid
esperadas=""
conferir quarverp-formas 24-formas "the sales by payment method printed" "select count(*) N from RDB\$DATABASE;" "N 1"
terminar quarverp-formas "$pid_erp"
pid_erp=""
impressao_formas="$(ultima)"
[ "$impressao_formas" != "$impressao_antes" ] || falha "the sales by payment method reached no printer"
texto="$(texto_impressao "$impressao_formas")"
{ echo "== $impressao_formas"; echo "$texto"; } >> "$raiz/conferencias.txt"
echo "$texto" | grep -qF "Vendas por forma de pagamento" || falha "$impressao_formas is not the sales by payment method: $texto"
por_forma="$(sql "select F.SIGLA || ' - ' || F.DESCRICAO D, count(*) N, sum(X.V) V from (
    select VA.FORMA_PAGAMENTO FP, (select sum(MV.VALOR_DC) from VW_MOVCONTAS MV join MOVCONTAS M on M.NUMLANCTO = MV.NUMLANCTO
      where M.NUMVENDA = VA.NUMERO and M.AVISTA_ITEM = VA.ITEM and MV.CONTA = VA.CONTA and M.TIPOLANCTO = 'VV') V
    from VENDA_AVISTA VA join VENDAS V on V.NUMERO = VA.NUMERO where V.TIPO = 'V'
    union all select R.FORMAPAGTO, R.VALOR from RECEBER R join VENDAS V on V.NUMERO = R.NUMFATURA where V.TIPO = 'V') X
  join FORMA_PAGAMENTO F on F.CODIGO = X.FP group by 1;" |
  awk '$1 == "D" { $1 = ""; sub(/^ +/, ""); d = $0 } $1 == "N" { n = $2 } $1 == "V" { print d "|" n "|" $2 }')"
{ echo "-- the movements by method"; echo "$por_forma"; } >> "$raiz/conferencias.txt"
[ "$(printf '%s\n' "$por_forma" | grep -c '|')" = "$(valor_sql "select count(*) N from FORMA_PAGAMENTO where SITUACAO = 1;" N)" ] ||
  falha "the day's movements do not hold every method of the register: $por_forma"
total=0
pagamentos=0
while IFS='|' read -r descricao n valor; do
  [ -z "$descricao" ] && continue
  echo "$texto" | grep -qE "^ *Total $descricao - $n pagamentos +$(reais "$valor") +0,00 +$(reais "$valor")\$" ||
    falha "$impressao_formas has no total \"$descricao - $n pagamentos $(reais "$valor")\": $texto"
  total="$(LC_ALL=C awk -v a="$total" -v b="$valor" 'BEGIN { printf "%.4f", a + b }')"
  pagamentos=$((pagamentos + n))
done <<< "$por_forma"
echo "$texto" | grep -qE "^ *Total Geral - $pagamentos pagamentos +$(reais "$total") +0,00 +$(reais "$total")\$" ||
  falha "$impressao_formas's general total is not $pagamentos payments of $(reais "$total"): $texto"

# ---- A cash sale's NFC-e cancelled after the counter's day closed ---------------------
# In QUARVERP's note window, the user asked to delete the sale too: the
# authority registers the cancellation and the note is cancelled, but the
# closed day keeps its sale and its money, the user told why.
venda_dinheiro="$(valor_sql "select min(VA.NUMERO) N from VENDA_AVISTA VA where VA.FORMA_PAGAMENTO = 1;" N)"
nota_dinheiro="$(valor_sql "select VN.ID_NOTAFISCAL N from VENDAS_NOTASFISCAIS VN where VN.NUMERO = $venda_dinheiro;" N)"
[ -n "$nota_dinheiro" ] || falha "the cash sale $venda_dinheiro has no NFC-e"
iniciar quarverp-cancelamento QUARVERP <<PASSOS
$(passos_nota 1 "$senha" "$nota_dinheiro")
entrada Cancelamento a pedido do consumidor
resposta Sim Você informou a justificativa
resposta Sim Excluir venda vinculada
clique btnCancelarNFe
espera 2000
foto 23-cancelada-depois.png
aguarda 23-cancelada-depois.ok
fim
PASSOS
pid_erp=$pid
esperadas="^mensagem: (Você informou a justificativa|Resultado do processamento do evento obtido|Excluir venda vinculada|Ocorreu um erro ao atualizar a venda vinculada à NFC-e /  / Mensagem: Movimento do dia já está fechado! /  / Conta: 99999 / Data: [0-9/]+$)"
conferir quarverp-cancelamento 23-cancelada-depois "the NFC-e cancelled after the close, its sale kept" \
  "select N.SITUACAO, V.TIPO, V.EMITIUCUPOM from VENDAS V join VENDAS_NOTASFISCAIS VN on VN.NUMERO = V.NUMERO
   join NOTASFISCAIS N on N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL where V.NUMERO = $venda_dinheiro;" \
  "SITUACAO 1
TIPO V"
grep -q "^mensagem: Ocorreu um erro ao atualizar a venda vinculada à NFC-e /  / Mensagem: Movimento do dia já está fechado!" \
  "$raiz/quarverp-cancelamento.log" || falha "the user was not told why the sale stayed"
terminar quarverp-cancelamento "$pid_erp"
pid_erp=""
[ "$(sql "select C.SITUACAO, C.SALDO_FINAL from CAIXA_INDIVIDUAL C where C.CONTA = 99999 and C.DATA = '$hoje'
  and C.RESPONSAVEL = $operador;")" = "$fechamento" ] || falha "the cancellation changed the closed day's closing"

# ---- The next day ----------------------------------------------------------------------
iniciar pdvquarv-amanha PDVQUARV +1d <<PASSOS
janela FAcesso
texto edMatricula 1
texto edSenha $senha
clique BTOK
janela FTelaPrinc
foto 30-amanha.png
aguarda 30-amanha.ok
menu MenuFiscal/Movimento
espera 1000
janela FTelaPrinc
foto 31-movimento-novo.png
aguarda 31-movimento-novo.ok
# A supply of the new day (the fake authority keeps the real clock: no
# NFC-e is issued under this one).
menu MenuFiscal/Suprimento...
janela FormSuprimentoSangria
texto edValorPago 20
texto edDiscriminacao TROCO DO DIA
resposta Sim Confirma a emissão o Suprimento
clique btnOK
espera 500
janela FTelaPrinc
menu MenuFiscal/Movimento
espera 1000
janela FTelaPrinc
foto 32-venda-amanha.png
aguarda 32-venda-amanha.ok
entrada $hoje_br
menu MenuFiscal/Movimento anterior...
espera 1000
janela FTelaPrinc
foto 33-reimpressao.png
aguarda 33-reimpressao.ok
fim
PASSOS
pid_pdv=$pid
esperadas=".*"
conferir pdvquarv-amanha 30-amanha "the counter on the next day" "select count(*) N from RDB\$DATABASE;" "N 1"
conferir pdvquarv-amanha 31-movimento-novo "the new day's movement printed" "select count(*) N from RDB\$DATABASE;" "N 1"
movimento_novo="$(ultima)"
conferir_movimento "$movimento_novo" "$operador" "$amanha" ABERTO vazio
conferir pdvquarv-amanha 32-venda-amanha "a supply of the next day, on its day" \
  "select cast(M.DATA as date) DIA, M.VALOR from MOVCONTAS M where M.NUMLANCTO = (select max(NUMLANCTO) from MOVCONTAS);" \
  "DIA $amanha
VALOR 20.0000"
conferir_movimento "$(ultima)" "$operador" "$amanha" ABERTO
conferir pdvquarv-amanha 33-reimpressao "the closed day reprinted on the next" "select count(*) N from RDB\$DATABASE;" "N 1"
reimpressao="$(ultima)"
[ "$reimpressao" != "$movimento_novo" ] || falha "the next day's reprint printed nothing"
diff <(sem_hora "$fechamento_impresso") <(sem_hora "$reimpressao") > "$raiz/reimpressao-amanha.diff" ||
  falha "the next day's reprint is not the close's print: $(cat "$raiz/reimpressao-amanha.diff")"
terminar pdvquarv-amanha "$pid_pdv"
pid_pdv=""
[ "$(sql "select C.SITUACAO, C.SALDO_FINAL from CAIXA_INDIVIDUAL C where C.CONTA = 99999 and C.DATA = '$hoje'
  and C.RESPONSAVEL = $operador;")" = "$fechamento" ] || falha "the closed day's closing changed: $fechamento"

# Each NFC-e of the day's sales in cash, by card and by PIX, as the
# authority received it, read alone.
kill "$pid_autoridade" 2>/dev/null
wait "$pid_autoridade" 2>/dev/null
pid_autoridade=""
[ -n "$vendas_nfce" ] || falha "no sale of the day by cash, card or PIX"
for numero in $vendas_nfce; do
  nota="$(nfce_da_venda "$numero")" || falha "${nota#FALHA: }"
done
erros_esperados=('Erro ao imprimir|DANFe')
conferir_logs "$raiz/casa" ${contas:+"$raiz/casa-caixa"}
conferir_instalacao
guardar
echo "ok"
