#!/usr/bin/env bash
# A shop's first week, as an ordinary user on a new database, through the
# programs' own windows, on the installed copy: the README's install command
# (cmake --install, into the tests' prefix, $1, read-only; this test's copy of
# it adds the services table the administrator puts beside the programs:
# apps/passos-teste.sh, copia_da_instalacao) and each program started from
# the prefix's links, offscreen,
# each start driven by one step file (QUARV_ROTEIRO), at least three starts
# of each program, every log read after each start.
#
# QUARVERP's first start registers an employee (the first user), a client
# with CPF and address, a supplier, a section, a unit, a tax rule and two
# products through the look-up frames, enters a purchase that raises the
# stock (its item code linking the supplier's code to the product), a term
# of three monthly instalments and a sale on it, generates the sale's note
# with its instalments, saves its DANFE for checking to PDF, enters the
# company's state registration, loads its A1 certificate with the default
# library (installed in the user's store) and names the authorities' chain
# the station trusts in the parameters window (the environment left as a new
# company has it: homologation), issues the note from its register window
# (its authorised DANFE saved to PDF, its XML saved: a homologation note),
# settles the first instalment in cash, saves the receivables report to PDF,
# prints the year's cash flow (the page it hands to the browser is kept),
# registers the bank and an account with a boleto wallet, makes a boleto of
# the second instalment, writes its remittance file and settles it with the
# bank's return file (written here as the bank does). Its second start, as
# that employee, imports a supplier's NF-e from its XML into a new entry,
# registers a second employee who is no master, a group with her rights
# (menu items and a discount limit) and chooses production in the
# parameters window, confirmed. Its third start, as the second employee,
# sells for cash with a discount she types, takes a customer's return of an
# item of the term sale and closes the cash day. PDVQUARV logs in as the
# first employee three times, the first time closing a cash sale with the
# new database's consumer client and cash term, whose NFC-e it issues (in
# production); VOVOZEZ logs in as him three times on the week's database;
# ARQUIVEX's window backs that database up, and the copy, restored, answers
# as the database does, then opens twice more. The notes go to the tests'
# fake tax authority, started here as a process of its own ($3), whose
# services table the administrator puts beside the programs before the
# folder is closed. The PDFs, the page, the remittance and the notes' XML are
# read alone (pdftotext, grep, awk, xmllint, xmlsec1). After each group of
# steps the program waits ("aguarda") while this script checks that the
# messages of those steps are exactly the expected ones, in their order, and
# that the rows the steps should have made are exactly the expected ones,
# each row named by its key, through the engine the programs prepared; after
# each start no program's log holds an error line. The step files, the
# logs, the pictures and the queries with their answers stay in
# build/test-output/primeira-semana. Run as root, the programs run as
# "nobody" with every folder in a fresh temporary one. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
autoridade_falsa="$2"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/primeira-semana"
raiz="$(mktemp -d /tmp/quarv-semana.XXXXXX)" || exit 1
pid=""
pid_autoridade=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "$pid_autoridade" ] && kill "$pid_autoridade" 2>/dev/null
  wait 2>/dev/null; remover_copia_da_instalacao "$raiz/prefixo"; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida"
  cp -r "$raiz"/fotos/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$raiz"/conferencias.txt "$saida"/ 2>/dev/null
  mkdir -p "$saida/autoridade"
  cp "$raiz"/autoridade/*.txt "$raiz"/autoridade/*.ini "$raiz"/autoridade/*.xml "$saida/autoridade/" 2>/dev/null
  # (Not the backup itself: its log is enough.)
  rm -f "$saida"/copias/*.fbk
  # The programs' own logs.
  mkdir -p "$saida/logs"
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,arquivos,arquivos/remessa,autoridade,maquina}
# The install, as the README gives it, into a prefix nobody may write; the
# station's machine-wide folder the programs' group's, of which the user is.
usuario_da_instalacao "$1"
pasta_maquina_do_grupo "$raiz/maquina"
programas="$prefixo_instalado/lib/quarv"
# The tax authority the notes go to: the tests' fake one as a process of its
# own, on 127.0.0.1 over HTTPS, with its own authority, its server's
# certificate, the A1 certificate of the new database's demonstration
# company, which the user loads in the parameters window, and the supplier's
# authorised NF-e the user imports.
iniciar_autoridade_falsa "$autoridade_falsa" "$raiz/autoridade" "$programas/Schemas/NFe" \
  "ATACADO BOM PRECO LTDA:11444777000161" 11222333000181
# The services table that replaces the built-in one, put beside the programs
# by the administrator; then the program folder is the installed copy's:
# nobody writes there (read-only, and root's own when run as root); what it
# holds is listed to compare at the end.
copia_da_instalacao "$raiz/prefixo" "$raiz/autoridade/REZoNFeServicos.ini"
prefixo="$prefixo_instalado"
programas="$prefixo/lib/quarv"
(cd "$prefixo" && find . | sort) > "$raiz/prefixo-antes.txt"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,arquivos}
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
# What the user's browser stands for: an opener that keeps the page it is
# given.
printf '#!/bin/sh\ncp "$1" "%s/arquivos/fluxo-de-caixa.html"\n' "$raiz" > "$raiz/abrir.sh"
chmod 755 "$raiz/abrir.sh"
ambiente=(env -i "${relogio[@]}" PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QUARV_OPENER="$raiz/abrir.sh"
  QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json")
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
: > "$raiz/conferencias.txt"

sql() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$(travas_dos_programas "$raiz/maquina" "$raiz/execucao")" isql-fb -q -user SYSDBA "$banco" 2>&1
}

# Starts an installed program ($2, by its link in the prefix) on the step
# file read from the input; $1 the run's name.
iniciar() {
  local nome="$1" programa="$2"
  sed "s|@RAIZ@|$raiz|g" > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  log="$raiz/$nome.log"
  lidas=0
  # (The passwords the messages show stay out of the log: whole only in the
  # user's runtime folder.)
  como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$log" \
    QUARV_ROTEIRO_SENHAS="$raiz/execucao/$nome.senhas" "$prefixo/bin/$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
}

# The messages of the running program's steps since the last check up to
# the step log's line $2 are exactly those of $3 (one a line); $1 says what
# is checked.
mensagens_desde() {
  local oque="$1" ate="$2" esperadas="$3"
  conferir_mensagens "$oque" "$(sed -n "$((lidas + 1)),${ate}p" "$log")" "$esperadas"
  lidas="$ate"
}

# Waits for the step "foto $1.png" of the running program; checks that the
# messages shown since the last check are exactly those of $5 (one a line,
# in their order; empty: none) and that the query $3 answers exactly the
# lines of $4 ($2 says what is checked); then lets the program go on
# ("aguarda $1.ok").
conferir() {
  local marca="$1" oque="$2" consulta="$3" esperado="$4" esperadas="${5:-}"
  esperar_foto "$marca" "$oque"
  mensagens_desde "$oque" "$(grep -n "^ok foto $marca.png$" "$log" | cut -d: -f1)" "$esperadas"
  local obtido
  obtido="$(sql "$consulta" | sed -e 's/[[:space:]]\+/ /g' -e 's/ $//' | grep -v '^$')"
  { echo "== $marca: $oque"; echo "$consulta"; echo "$obtido"; } >> "$raiz/conferencias.txt"
  [ "$obtido" = "$(printf '%s\n' "$esperado" | grep -v '^$')" ] ||
    falha "$oque: the rows are not those expected."$'\n'"expected:"$'\n'"$esperado"$'\n'"found:"$'\n'"$obtido"
  touch "$raiz/$marca.ok"
  chmod 644 "$raiz/$marca.ok"
}

# Reads a PDF the program saved ($1, in the files folder) alone, as text,
# and checks that it holds each of the other arguments.
conferir_pdf() {
  local arquivo="$raiz/arquivos/$1" texto
  shift
  texto="$(pdftotext -layout "$arquivo" - 2>&1)" || falha "$arquivo: $texto"
  for esperado in "$@"; do
    echo "$texto" | grep -qF -- "$esperado" || falha "$arquivo has no \"$esperado\""
  done
}

# Waits for the end of the running program's steps ($1 names the start);
# the messages shown since the last check are exactly those of $2; then no
# program's log holds an error line.
terminar() {
  esperar_passos "$log" "$1"
  # (Up to the log's end: the ending shows nothing either.)
  mensagens_desde "$1" "$(wc -l < "$log")" "${2:-}"
  conferir_logs "$raiz/casa" "$raiz/arquivos"
}

# The bank's return file of the week's boleto (nosso número 1 under the
# agreement 1234567, agency 01234-5, account 12345-6): a CNAB 240 settlement
# (occurrence 06) of 25,00, paid today, as the bank writes it.
registro() {   # a record of $1 characters of $2 ("0" or " "), then position value pairs
  local n="$1" l
  l="$(printf "%${n}s" "" | tr ' ' "$2")"
  shift 2
  while [ $# -gt 0 ]; do
    l="${l:0:$(($1 - 1))}$2${l:$(($1 - 1 + ${#2}))}"
    shift 2
  done
  printf '%s\r\n' "${l:0:$n}"
}
hoje="$(date +%d%m%Y)"
# The shop's day: the company's state's clock (Brasília, UTC-3), whatever
# the station's zone.
dia_loja() { TZ=America/Sao_Paulo date "$@"; }
{
  registro 240 " " 1 001 8 0 18 2 19 11222333000181 33 001234567 53 01234 58 5 59 000000012345 71 6 \
    73 "EMPRESA DEMONSTRACAO LTDA" 143 2 144 "$hoje" 158 000001
  registro 240 " " 1 00100011T01
  registro 240 0 1 "0010001300001T 06" 18 "0123450000000123456 " 38 "12345670000000001   " 58 7 \
    59 "0000001/02     " 74 28022027 82 000000000002500 106 "                         " \
    199 000000000000000 214 "00          "
  registro 240 0 1 "0010001300002U 06" 18 000000000000000 78 000000000002500 93 000000000002500 \
    138 "$hoje" 146 "$hoje"
  registro 240 " " 1 00100015
  registro 240 " " 1 00199999
} > "$raiz/arquivos/retorno.ret"
chmod 644 "$raiz/arquivos/retorno.ret"

# The steps of the first start of QUARVERP.
{
  cat <<'PASSOS'
janela FormPrincipal
foto 0-FormPrincipal.png
# An employee.
PASSOS
  passos_funcionario
  cat <<'PASSOS'
foto 1-funcionario.png
aguarda 1-funcionario.ok
# A client with CPF and address.
PASSOS
  passos_cliente
  cat <<'PASSOS'
foto 2-cliente.png
aguarda 2-cliente.ok
# A supplier.
PASSOS
  passos_fornecedor
  cat <<'PASSOS'
foto 3-fornecedor.png
aguarda 3-fornecedor.ok
# A section, a unit and a tax rule for the products.
PASSOS
  passos_cadastros_basicos
  cat <<'PASSOS'
foto 4-cadastros-basicos.png
aguarda 4-cadastros-basicos.ok
# Two products with prices, taxes and their supplier.
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
PASSOS
  passos_produto 'ARROZ TIPO 1 5KG' 1 10063021 4 15 25
  passos_produto 'FEIJAO CARIOCA 1KG' 1 07133319 4 6 9,90
  cat <<'PASSOS'
foto 5-produtos.png
aguarda 5-produtos.ok
# A purchase from the supplier that raises the stock: the entry starts.
janela FormPrincipal
menu EntradasCompras1
janela FormCompras
clique BtNovo
espera 1000
texto FrameRemetente/edCodigo 4
tecla Tab
texto edNotaFiscal 1001
# The note's freight mode, as its paper gives it: the supplier pays.
item cbModalidadeFrete 0 - Remetente
# The item typed into the grid: the note's item code, the product, then the
# quantity (at the product's purchase price).
texto GrdDetalhe 1
tecla Tab GrdDetalhe
texto GrdDetalhe 1
tecla Tab GrdDetalhe
espera 300
tecla Tab GrdDetalhe
tecla Tab GrdDetalhe
tecla Tab GrdDetalhe
texto GrdDetalhe 20
tecla Tab GrdDetalhe
espera 300
foto 6-compra-itens.png
# One instalment, as the dialog offers it.
aba tsItensParcelamento Parcelamento
clique btnParcelar
janela dlgParcelar
foto 6-compra-parcelar.png
clique btnOk
janela FormCompras
espera 500
# The instalment comes with R$ 0,00 (see the note): its value is typed.
texto edValorParcela 300
clique btnConfirmarParcela
espera 300
clique BtGravar
espera 1500
foto 6-compra-nova.png
aguarda 6-compra-nova.ok
# A term of three monthly instalments.
janela FormPrincipal
menu Prazos1
janela FormPrazos
clique BtNovo
espera 300
texto edDescricao 30/60/90 DIAS
opcao rgTipoVenda A prazo
# Its instalments typed into the grid, in 1, 2 and 3 months: Enter walks
# the row's columns (number, months, days) and, past the last, starts the
# next row with its number.
texto GrdDetalhe 1
tecla Enter GrdDetalhe
texto GrdDetalhe 1
tecla Enter GrdDetalhe
tecla Enter GrdDetalhe
tecla Enter GrdDetalhe
texto GrdDetalhe 2
tecla Enter GrdDetalhe
tecla Enter GrdDetalhe
tecla Enter GrdDetalhe
texto GrdDetalhe 3
espera 300
foto 9-prazo-editado.png
clique BtGravar
espera 1000
foto 9-prazo.png
aguarda 9-prazo.ok
# A sale to the client on that term, its instalments made in the closing
# window.
janela FormPrincipal
menu SadasVendas1
janela FormVendas
clique BtNovo
espera 500
texto edCliente 3
tecla Tab
texto edVendedor 2
tecla Tab
texto edPrazo 2
tecla Tab
espera 300
foto 10-venda-cabecalho.png
# The item: the product (the new row starts on its column, the item's
# number the sale's own), then three of it (Enter from one column to the
# next).
texto GrdDetalhe 1
tecla Enter GrdDetalhe
espera 300
tecla Enter GrdDetalhe
texto GrdDetalhe 3
tecla Enter GrdDetalhe
espera 300
foto 10-venda-itens.png
clique BtGravar
# Saved, the sale offers its documents to print: none now.
janela FormImpressaoRapida
foto 10-venda-impressao.png
clique btnCancelar
janela FormVendas
espera 1000
foto 10-venda.png
aguarda 10-venda.ok
# Its note, generated from the sale: a sale inside the state, its
# instalments carried into the note.
clique btnGerarNotaFiscal
janela dlgGerarNotaFiscal
espera 500
foto 11-gerar-nota.png
texto frameCFOP/edCodigo 5102
tecla Tab
marca chkAtualizarParcelas sim
espera 300
foto 11-gerar-nota-preenchido.png
clique btnGerar
janela FormNotasFiscais
espera 1000
foto 11-nota-gerada.png
aguarda 11-nota-gerada.ok
# Its DANFE seen before it is sent (no certificate yet: for checking only)
# and saved to PDF from the preview.
arquivo arquivos/danfe-conferencia.pdf
clique btnVisualizar
janela FormVisualizaRelatorio
espera 500
foto 12-danfe.png
clique sbPDF
espera 1000
clique btFecha
janela FormNotasFiscais
foto 12-danfe-salvo.png
aguarda 12-danfe-salvo.ok
# The company's state registration and its A1 certificate, set where the
# program points to ("Parâmetros › Fiscal") with the default library
# (WinCrypt: the certificate is installed in the user's store, where every
# program of this user finds it): the file chosen, its password typed, its
# summary confirmed; the authorities' chain the station trusts (the
# homologation authority's); the environment left as a new company has it
# (homologation); the counter's CSC and its number; the parameters saved.
PASSOS
  passos_dados_fiscais
  cat <<'PASSOS'
foto 20-certificado.png
# Saved, the window closes.
clique BtGravar
espera 1000
janela FormPrincipal
foto 20-parametros.png
aguarda 20-parametros.ok
# The note issued from its register window: "Imprimir" sends it to the
# authority and, authorised, previews its DANFE, saved to PDF.
janela FormNotasFiscais
resposta Sim Confirma o envio?
arquivo arquivos/danfe.pdf
clique btnImprimir
janela FormVisualizaRelatorio
espera 500
foto 21-danfe-autorizada.png
clique sbPDF
espera 1000
clique btFecha
janela FormNotasFiscais
# Its XML saved where the user chooses (before the picture that starts the
# step's check, which reads the file).
arquivo arquivos/nfe-autorizada.xml
clique btnSalvarXML
espera 500
foto 21-nota-emitida.png
aguarda 21-nota-emitida.ok
# The first instalment settled in cash: the sale's three titles added, the
# other two taken out of the list, paid in money into the cash account.
janela FormPrincipal
menu Quitao2
janela FormQtReceber
espera 500
texto edVenda 1
clique BtAdicionar
espera 800
foto 13-quitacao-titulos.png
linha GrdQuitacao 3
menu Removeritem1
linha GrdQuitacao 2
menu Removeritem1
espera 300
foto 13-quitacao-um-titulo.png
clique BtQuitar
espera 1500
foto 13-quitacao.png
aguarda 13-quitacao.ok
# The receivables report, previewed and saved to PDF.
janela FormPrincipal
menu ContasaReceber2
janela FormSEReceber
espera 500
foto 14-receber-selecao.png
arquivo arquivos/contas-a-receber.pdf
clique BtVisualizar
janela FormVisualizaRelatorio
espera 800
foto 14-receber.png
clique sbPDF
espera 1000
clique btFecha
janela FormSEReceber
foto 14-receber-salvo.png
aguarda 14-receber-salvo.ok
# The year's cash flow, printed as the program does: a page it hands to the
# user's browser (here an opener that keeps it).
janela FormPrincipal
menu Fluxodecaixa1
janela FormFluxoCaixa
espera 500
opcao rgTipoFluxoCaixa Anual
clique btnAtualizar
espera 1500
foto 15-fluxo-caixa.png
clique btnImprimir
espera 1500
foto 15-fluxo-caixa-impresso.png
aguarda 15-fluxo-caixa-impresso.ok
# The shop's account with a boleto wallet, at its bank (Banco do Brasil,
# which a new database's bank register holds).
janela FormPrincipal
menu ContasBancrias1
janela FormContas
clique BtNovo
espera 300
opcao CBTipo Bancária
texto edDescricao BANCO DO BRASIL CC
texto edNumero 12345
texto edNumeroDigito 6
texto edAgencia 1234
texto edAgenciaDigito 5
texto edCodCedente 1234567
texto FrameBanco/edCodigo 001
tecla Tab
espera 300
# The wallet: its number, the bank's standard as offered, the agreement.
texto GrdDetalhe 17
tecla Enter GrdDetalhe
tecla Enter GrdDetalhe
texto GrdDetalhe 1234567
espera 300
foto 16-conta-carteira.png
# Offered to the shipped methods without an account: not taken here.
resposta Não Usar a conta BANCO DO BRASIL CC
clique BtGravar
espera 1000
foto 16-conta.png
aguarda 16-conta.ok
# A boleto of the second instalment, made by "Gerar boletos" on that
# account's wallet.
janela FormPrincipal
menu Boletos1
janela FormBoleto
espera 500
clique btnGerarBoletos
janela FormGerarBoleto
espera 300
texto FrameDocumento/edNumDoc 0000001/02
tecla Tab
clique btnAdicionar
espera 500
texto FrameConta/edNumConta 12345
tecla Tab
espera 300
item cbCarteira 17
item cbConvenio 1234567
espera 300
foto 17-gerar-boleto.png
resposta Sim Confirma a geração?
clique btnGerar
janela FormBoleto
espera 1000
foto 17-boleto.png
aguarda 17-boleto.ok
# Its remittance file, written into the folder the user chose for them.
janela FormPrincipal
menu Remessa1
janela FormRemessa
espera 500
arquivo arquivos/remessa
clique btnDirRemessa
clique BtNovo
espera 300
texto FrameConta/edCodigo 1
tecla Tab
espera 300
item cbCarteira 17
espera 300
clique btnAdicionar
espera 800
foto 18-remessa-boletos.png
clique BtGravar
espera 1500
foto 18-remessa.png
aguarda 18-remessa.ok
# The bank's return file that settles it, opened in "Retorno" and processed.
janela FormPrincipal
menu ratarRetorno1
janela FormTratarRetorno
espera 500
texto edArquivoRetorno @RAIZ@/arquivos/retorno.ret
clique btnAbrir
espera 1500
foto 19-retorno-titulos.png
clique btnOK
espera 1500
foto 19-retorno.png
aguarda 19-retorno.ok
fim
PASSOS
} > "$raiz/quarverp-1.passos"

# ---- QUARVERP, first start: the registers, the term sale and its note, the
# parameters, the money of the week ----
iniciar quarverp-1 QUARVERP < "$raiz/quarverp-1.passos"
# The first start offers the accounts window to the methods without an
# account (answered No: the shop registers its bank account later); the
# first employee is the first user: the window tells the initial password.
conferir 1-funcionario "the employee" \
  "select P.NOME_RAZAOSOCIAL, P.CPF_CNPJ, F.MATRICULA, F.USUARIO, F.MASTER from PESSOAS P
   join FUNCIONARIOS F on F.CODIGO = P.CODIGO where P.NOME_RAZAOSOCIAL = 'JOSE DA SILVA VENDEDOR';" \
  "NOME_RAZAOSOCIAL JOSE DA SILVA VENDEDOR
CPF_CNPJ 529.982.247-25
MATRICULA 1
USUARIO S
MASTER 1" \
  "As formas de pagamento CARTÃO DE CRÉDITO, CARTÃO DE DÉBITO, PIX e DEPÓSITO BANCÁRIO sem conta: cada pagamento delas pede a conta bancária. Cadastrar agora a conta bancária da loja em Cadastros -> Contas? (Gravada, ela é oferecida a essas formas; Cadastros -> Formas de pagamento muda a de cada uma.)
Novo usuário cadastrado /  / Matrícula: 1 / Senha inicial: ****"
conferir 2-cliente "the client with CPF and address" \
  "select P.CODIGO, P.CPF_CNPJ, E.LOGRADOURO, E.NUMERO, CI.IBGE from PESSOAS P join CLIENTES C on C.CODIGO = P.CODIGO
   join ENDERECOS E on E.ID = P.ENDERECO join CIDADES CI on CI.CODIGO = E.CIDADE where P.NOME_RAZAOSOCIAL = 'ANA CLIENTE DA SILVA';" \
  "CODIGO 3
CPF_CNPJ 111.444.777-35
LOGRADOURO RUA DAS FLORES
NUMERO 100
IBGE 5300108"
conferir 3-fornecedor "the supplier" \
  "select P.CODIGO, P.CPF_CNPJ, P.TIPO_PESSOA from PESSOAS P join FORNECEDORES F on F.CODIGO = P.CODIGO
   where P.NOME_RAZAOSOCIAL = 'ATACADO BOM PRECO LTDA';" \
  "CODIGO 4
CPF_CNPJ 11.444.777/0001-61
TIPO_PESSOA J"
conferir 4-cadastros-basicos "the section, the unit and the tax rule" \
  "select S.CODIGO SECAO, S.DESCRICAO, U.UNIDADE, U.DESCRICAO UNIDADE_DESCRICAO, T.CODIGO TRIBUTACAO, T.ICMS_TIPO, T.ALIQUOTA
   from SECOES S, UNIDADES U, TRIBUTACOES T where S.DESCRICAO = 'MERCEARIA' and U.UNIDADE = 'UN' and T.CODIGO = 1;" \
  "SECAO 1
DESCRICAO MERCEARIA
UNIDADE UN
UNIDADE_DESCRICAO UNIDADE
TRIBUTACAO 1
ICMS_TIPO 00
ALIQUOTA 18.0000"
conferir 5-produtos "two products with prices, taxes and their supplier" \
  "select PR.CODIGO, PR.DESCRICAO, PR.PVISTA, PR.PCOMPRA, PR.NCM, PT.UF, PT.TRIB_SAIDA, PR.FORNECEDOR_CUSTO from PRODUTOS PR
   left join PRODUTOS_TRIBUTACOES PT on PT.PRODUTO = PR.CODIGO order by PR.CODIGO;" \
  "CODIGO 1
DESCRICAO ARROZ TIPO 1 5KG
PVISTA 25.0000
PCOMPRA 15.0000
NCM 10063021
UF DF
TRIB_SAIDA 1
FORNECEDOR_CUSTO 4
CODIGO 2
DESCRICAO FEIJAO CARIOCA 1KG
PVISTA 9.9000
PCOMPRA 6.0000
NCM 07133319
UF DF
TRIB_SAIDA 1
FORNECEDOR_CUSTO 4"
conferir 6-compra-nova "a purchase that raises the stock and links the supplier's code" \
  "select C.NOTAFISCAL, I.ITEM, I.COD_ITEM, I.PRODUTO, I.QUANT, I.VALORUNIT, P.ESTOQUEC,
   (select PF.PRODUTO from PRODUTOS_FORNECEDORES PF where PF.FORNECEDOR = 4 and PF.CODIGO = '1') PRODUTO_DO_CODIGO
   from COMPRAS C join ITCOMPRA I on I.NUMPEDIDO = C.NUMPEDIDO join PRODUTOS P on P.CODIGO = I.PRODUTO
   where C.FORNECEDOR = 4 order by I.ITEM;" \
  "NOTAFISCAL 1001
ITEM 1
COD_ITEM 1
PRODUTO 1
QUANT 20.0000
VALORUNIT 15.0000
ESTOQUEC 20.0000
PRODUTO_DO_CODIGO 1"
conferir 9-prazo "a term of three instalments" \
  "select P.CODIGO, P.QTPARC, I.PARCELA, I.MESES from PRAZOS P join ITPRAZO I on I.CODIGO = P.CODIGO
   where P.DESCRICAO = '30/60/90 DIAS' order by I.PARCELA;" \
  "CODIGO 2
QTPARC 3
PARCELA 1
MESES 1
CODIGO 2
QTPARC 3
PARCELA 2
MESES 2
CODIGO 2
QTPARC 3
PARCELA 3
MESES 3"
conferir 10-venda "a sale on three instalments" \
  "select V.NUMERO, V.CLIENTE, V.PRAZO, V.TOTALGERAL, R.NUMPARCELA, R.VALOR,
   (select ESTOQUEC from PRODUTOS where CODIGO = 1) ESTOQUE
   from VENDAS V join RECEBER R on R.NUMFATURA = V.NUMERO where V.CLIENTE = 3 order by R.NUMPARCELA;" \
  "NUMERO 1
CLIENTE 3
PRAZO 2
TOTALGERAL 75.0000
NUMPARCELA 1
VALOR 25.0000
ESTOQUE 17.0000
NUMERO 1
CLIENTE 3
PRAZO 2
TOTALGERAL 75.0000
NUMPARCELA 2
VALOR 25.0000
ESTOQUE 17.0000
NUMERO 1
CLIENTE 3
PRAZO 2
TOTALGERAL 75.0000
NUMPARCELA 3
VALOR 25.0000
ESTOQUE 17.0000"
conferir 11-nota-gerada "the sale's note generated" \
  "select N.NUMERO, N.SITUACAO, I.ITEM, I.COD_ITEM, I.QUANTIDADE, R.NUMPARCELA from NOTASFISCAIS N
   join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = N.ID_NOTAFISCAL
   join RECEBER R on R.ID_NOTAFISCAL = N.ID_NOTAFISCAL order by R.NUMPARCELA;" \
  "NUMERO 1
SITUACAO 4
ITEM 1
COD_ITEM 1
QUANTIDADE 3.0000
NUMPARCELA 1
NUMERO 1
SITUACAO 4
ITEM 1
COD_ITEM 1
QUANTIDADE 3.0000
NUMPARCELA 2
NUMERO 1
SITUACAO 4
ITEM 1
COD_ITEM 1
QUANTIDADE 3.0000
NUMPARCELA 3"
# The DANFE not authorised, and the approximate taxes not set up yet.
conferir 12-danfe-salvo "the DANFE for checking, saved to PDF" \
  "select N.NUMERO, N.SITUACAO, coalesce(N.NFE_PROTOCOLO_AUTORIZACAO, '-') PROTOCOLO from NOTASFISCAIS N;" \
  "NUMERO 1
SITUACAO 4
PROTOCOLO -" \
  "ATENÇÃO! /  / NF-e/NFC-e sem autorização de uso pela SEFAZ. Não consta protocolo de autorização de uso. /  / A visualização do DANFE será exibida estritamente para conferência.
ATENÇÃO /  / A impressão do valor aproximado dos tributos em documentos fiscais de venda a consumidor final é obrigatória pela Lei Federal nº 12.741/2012. / O método de cálculo do valor aproximado encontra-se DESATIVADO no sistema. / Acesse o menu Manutenção -> Parâmetros -> Fiscal e informe o método de cálculo. / Clique em OK para continuar sem a impressão do valor aproximado dos tributos."
# The note's client (by CPF: in homologation its name is the environment's
# notice), its item, its three instalments and the mark that it is not
# authorised.
conferir_pdf danfe-conferencia.pdf "NFe sem Autorização de Uso da SEFAZ" "111.444.777-35" \
  "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL" "ARROZ TIPO 1 5KG" \
  "Nº 001 Venc." "Nº 002 Venc." "Nº 003 Venc." "Valor original: 75,00"
# The certificate's summary is confirmed; the certificate installed in the
# station's store (sealed, the group's), the station's authorities in the user's settings; the
# environment as a new company has it.
conferir 20-parametros "the company's state registration, certificate, authorities and environment" \
  "select P.INSCEST, (select VALOR from CONFIGURACAO where NOME = 'parametros.certificado_digital') CERTIFICADO,
   (select VALOR from CONFIGURACAO where NOME = 'parametros.biblioteca_dfe') BIBLIOTECA,
   (select VALOR from CONFIGURACAO where NOME = 'nfe.ambiente') AMBIENTE,
   (select VALOR from CONFIGURACAO where NOME = 'nfce.idtoken') IDCSC from PARAMETROS P where P.EMPRESA = 1;" \
  "INSCEST 0730000000147
CERTIFICADO 03E9
BIBLIOTECA 0
AMBIENTE 2
IDCSC 1" \
  "Informações do certificado digital: /  / Nº de série: 03E9 / CN: EMPRESA DEMONSTRACAO LTDA:11222333000181 / CNPJ: 11.222.333/0001-81 / Validade: @DATAHORA@ /  / Biblioteca: OpenSSL /  / Confirma o carregamento do arquivo?"
usuario_config="$raiz/casa/.config/Teralim Rudaziza"
estacao_pfx="$raiz/maquina/Teralim Rudaziza/Certificados/03E9.pfx"
[ -f "$estacao_pfx" ] || falha "the certificate is not in the station's store"
head -c 5 "$estacao_pfx" | grep -qxF '{qv2}' || falha "the station's certificate is not sealed"
[ "$(stat -c %a "$estacao_pfx")" = 660 ] || falha "the station's certificate is not the group's alone to read and replace"
[ ! -e "$raiz/casa/.local/share/Teralim Rudaziza/Certificados/03E9.pfx" ] ||
  falha "the certificate was put in the user's own store"
tr -d '\r' < "$usuario_config/QUARVERP/QUARVERP.ini" | grep -qxF "ArquivoCA=$raiz/autoridade/ca.pem" ||
  falha "the station's authorities are not in the user's settings"
# Asked to confirm the sending; the approximate taxes still not set up.
conferir 21-nota-emitida "the note issued and authorised" \
  "select N.NUMERO, N.SITUACAO, char_length(N.NFE_CHAVE) CHAVE from NOTASFISCAIS N;" \
  "NUMERO 1
SITUACAO 0
CHAVE 44" \
  "NF-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NF-e. /  / Confirma o envio?"
chave="$(sql "select NFE_CHAVE from NOTASFISCAIS;" | awk '$1 == "NFE_CHAVE" { print $2 }')"
protocolo="$(sql "select NFE_PROTOCOLO_AUTORIZACAO from NOTASFISCAIS;" | awk '$1 == "NFE_PROTOCOLO_AUTORIZACAO" { print $2 }')"
[ -n "$protocolo" ] || falha "the note has no authorisation protocol"
# The XML the user saved, read alone: the authorised note (nfeProc) of
# homologation, valid against its schema, its signature verified, with the
# protocol stored.
xml="$raiz/arquivos/nfe-autorizada.xml"
[ -s "$xml" ] || falha "the note's XML was not saved"
grep -q "<nProt>$protocolo</nProt>" "$xml" || falha "the saved XML has not the protocol $protocolo"
grep -q "<chNFe>$chave</chNFe>" "$xml" || falha "the saved XML has not the key $chave"
grep -q "<ide>.*<tpAmb>2</tpAmb>" "$xml" || falha "the new company's first note is not a homologation note"
resultado="$(xmllint --noout --schema "$programas/Schemas/NFe/procNFe_v4.00.xsd" "$xml" 2>&1)" ||
  falha "the saved XML against procNFe_v4.00.xsd: $resultado"
resultado="$(xmlsec1 --verify --insecure --id-attr:Id infNFe "$xml" 2>&1)" ||
  falha "the saved XML's signature: $resultado"
# The DANFE of the authorised note: its key, its protocol, the three
# instalments, no mark of a note without authorisation.
conferir_pdf danfe.pdf "$protocolo" "Nº 001 Venc." "Nº 002 Venc." "Nº 003 Venc."
pdftotext -layout "$raiz/arquivos/danfe.pdf" - | grep -qF "sem Autorização de Uso" && falha "the authorised DANFE says it has no authorisation"
pdftotext "$raiz/arquivos/danfe.pdf" - | tr -d ' \n' | grep -qF "$chave" || falha "the authorised DANFE has not the key $chave"
conferir 13-quitacao "the first instalment settled in cash" \
  "select R.NUMPARCELA, R.VALOR_DEVIDO, coalesce(RC.VALORREC, 0) VALORREC, coalesce(RC.FORMA_PAGAMENTO, 0) FORMA_PAGAMENTO
   from RECEBER R left join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC where R.NUMFATURA = 1 order by R.NUMPARCELA;" \
  "NUMPARCELA 1
VALOR_DEVIDO 0.0000
VALORREC 25.0000
FORMA_PAGAMENTO 1
NUMPARCELA 2
VALOR_DEVIDO 25.0000
VALORREC 0.0000
FORMA_PAGAMENTO 0
NUMPARCELA 3
VALOR_DEVIDO 25.0000
VALORREC 0.0000
FORMA_PAGAMENTO 0"
conferir 14-receber-salvo "the receivables report" \
  "select R.NUMPARCELA, R.VALOR_DEVIDO from RECEBER R where R.VALOR_DEVIDO > 0 order by R.NUMFATURA, R.NUMPARCELA;" \
  "NUMPARCELA 2
VALOR_DEVIDO 25.0000
NUMPARCELA 3
VALOR_DEVIDO 25.0000"
# The two instalments still due, with their client.
conferir_pdf contas-a-receber.pdf "ANA CLIENTE DA SILVA" "25,00" "50,00"
conferir 15-fluxo-caixa-impresso "the cash flow" \
  "select RC.NUMDOC, RC.VALORREC from RECEBIMENTOS RC order by RC.NUMDOC;" \
  "NUMDOC 0000001/01
VALORREC 25.0000"
# The page the browser was given, read alone: the report's title, the
# money received and the purchase's instalment due this month.
[ -s "$raiz/arquivos/fluxo-de-caixa.html" ] || falha "the cash flow's page was not opened"
for esperado in "Fluxo de caixa" "25,00" "-300,00"; do
  grep -qF -- "$esperado" "$raiz/arquivos/fluxo-de-caixa.html" || falha "the cash flow's page has no \"$esperado\""
done
conferir 16-conta "the bank account with its boleto wallet" \
  "select C.CODIGO, C.NUMBANCO, C.AGENCIA, C.NUMERO, CB.CARTEIRA, CB.CONVENIO from CONTAS C
   join CARTEIRAS_BANCARIAS CB on CB.CODIGO = C.CODIGO where C.NUMBANCO = '001';" \
  "CODIGO 1
NUMBANCO 001
AGENCIA 1234
NUMERO 12345
CARTEIRA 17
CONVENIO 1234567" 'As formas de pagamento CARTÃO DE CRÉDITO, CARTÃO DE DÉBITO, PIX e DEPÓSITO BANCÁRIO sem conta: cada pagamento delas pede a conta bancária. Usar a conta BANCO DO BRASIL CC como a conta "(pré-definida)" delas? (Cadastros -> Formas de pagamento muda a de cada uma.)'
# The generation asks to confirm the account, wallet and first number.
conferir 17-boleto "a boleto of the second instalment" \
  "select BR.RECEBER_NUMDOC, B.VALOR_DOCUMENTO, B.CARTEIRA, B.CONVENIO, coalesce(B.NOSSO_NUMERO, '-') NOSSO_NUMERO
   from BOLETOS_BANCARIOS B join BOLETOS_RECEBER BR on BR.BOLETOS_BANCARIOS_ID = B.ID;" \
  "RECEBER_NUMDOC 0000001/02
VALOR_DOCUMENTO 25.00
CARTEIRA 17
CONVENIO 1234567
NOSSO_NUMERO 1" \
  "Conta: 12345 - Banco do Brasil / Carteira: 17 / Padrão: (nenhum) / Convênio: 1234567 / Nosso número inicial: 1 /  / Confirma a geração?"
# The remittance asks before adding every boleto (no filter given), then
# says where it wrote the file.
conferir 18-remessa "the boleto's remittance" \
  "select R.NUM_REMESSA, R.CARTEIRA, (select count(*) from REMESSA_BOLETOS RB where RB.REMESSA_ID = R.ID) BOLETOS
   from REMESSA R;" \
  "NUM_REMESSA 1
CARTEIRA 17
BOLETOS 1" \
  "ATENÇÃO! /  / Nenhum filtro de boletos a adicionar foi informado. / Este processo pode demorar bastante. /  / Continuar?
Arquivo de remessa gerado: /  / Banco: 001 - Banco do Brasil / Conta: 000000012345-6 / Carteira: 17 /  / Formato: CNAB240 / Local: $raiz/arquivos/remessa/cb$(dia_loja +%d%m)01.rem /  / O arquivo de remessa deve ser enviado ao banco para processamento."
# The file read alone, as CNAB 240: every record 240 characters of the
# bank 001, a file header, a batch header, the boleto's segments P, Q and R
# (P with its value, 25,00), the batch trailer and the file trailer.
remessa="$(ls "$raiz"/arquivos/remessa/*.rem 2>/dev/null | head -1)"
[ -n "$remessa" ] || falha "no remittance file in the chosen folder"
registros="$(awk '{ l = $0; sub(/\r$/, "", l)
  if (length(l) != 240 || substr(l, 1, 3) != "001") { print "bad line " NR; exit }
  t = substr(l, 8, 1); printf "%s", (t == "3" ? t substr(l, 14, 1) : t)
  if (t == "3" && substr(l, 14, 1) == "P") printf "(%s)", substr(l, 86, 15) }' "$remessa")"
[ "$registros" = "013P(000000000002500)3Q3R59" ] || falha "the remittance file's records: $registros"
conferir 19-retorno "the return file that settles the boleto" \
  "select R.NUMDOC, R.VALOR_DEVIDO, RC.VALORREC from RECEBER R join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC
   where R.NUMDOC = '0000001/02';" \
  "NUMDOC 0000001/02
VALOR_DEVIDO 0.0000
VALORREC 25.0000"
terminar quarverp-1
# The first employee's password, as the people window showed it (kept out
# of the step log).
senha="$(grep -o "Senha inicial: [^ ]*" "$raiz/execucao/quarverp-1.senhas" | head -1 | cut -d' ' -f3)"
[ -n "$senha" ] || falha "no initial password shown for the employee"
grep -qF "Senha inicial: $senha" "$raiz/quarverp-1.log" && falha "the step log holds the employee's initial password"

# ---- QUARVERP, second start, as the first employee: a supplier's NF-e
# imported from its XML; a second employee, no master, with a group of her
# rights; production chosen in the parameters window ----
cat > "$raiz/quarverp-2.passos" <<PASSOS
janela FormAcesso
texto edMatricula 1
texto edSenha $senha
clique BtOK
janela FormPrincipal
foto 30-login.png
aguarda 30-login.ok
# The supplier's NF-e into a new entry: its XML opened, the signature's
# summary confirmed, the item found by the supplier's code, the entry saved.
menu EntradasCompras1
janela FormCompras
clique BtNovo
espera 1000
arquivo @RAIZ@/autoridade/fornecedor-nfe.xml
resposta Sim Confirma a importação da NFe?
clique btnAbrirXML
espera 1500
foto 31-importacao-itens.png
clique BtGravar
espera 1500
foto 31-importacao.png
aguarda 31-importacao.ok
# The group of the cash desk: a discount limit of 10 %, cash closing.
janela FormPrincipal
menu Grupos1
janela FormGrupos
clique BtNovo
espera 300
texto edCodigo A
texto edDescricao CAIXAS
texto edLimiteDesconto 10
marca ckMANTEMCAIXA sim
clique BtGravar
espera 1000
foto 32-grupo.png
aguarda 32-grupo.ok
# Its menu items: sales, exchanges and the cash desk.
janela FormPrincipal
menu DefineAcesso1
janela FormDefineAcesso
menu SadasVendas1
clique btnGrupoA
menu rocas1
clique btnGrupoA
menu CentraldoCaixa1
clique btnGrupoA
foto 33-acesso.png
clique btnOK
janela FormPrincipal
foto 33-acesso-gravado.png
aguarda 33-acesso-gravado.ok
# The second employee, a user of that group (no master).
menu Pessoas1
janela FormContatos
$(passos_funcionaria_caixa)
foto 34-funcionaria.png
aguarda 34-funcionaria.ok
# Production chosen for the documents from now on, confirmed.
janela FormPrincipal
menu Parmetros1
janela FormParametros
espera 500
aba PCEdicao 8
resposta Sim Confirma o ambiente de produção?
item cbAmbiente Produção
clique BtGravar
espera 1000
janela FormPrincipal
foto 35-producao.png
aguarda 35-producao.ok
fim
PASSOS
iniciar quarverp-2 QUARVERP < "$raiz/quarverp-2.passos"
conferir 30-login "the first employee logged in" \
  "select L.USUARIO, L.STATUS from LOG_ACESSO L order by L.ID_ACESSO desc rows 1;" \
  "USUARIO 2
STATUS 1"
# The signature's summary confirmed (the key and the time as the XML has
# them): the supplier's signer comes from the authority chosen as the
# station's "Autoridades (CA)" in the parameters, so the import trusts it and
# gives no warning.
chave_fornecedor="$(grep -o '<chNFe>[0-9]*</chNFe>' "$raiz/autoridade/fornecedor-nfe.xml" | head -1 | tr -dc 0-9)"
[ "${#chave_fornecedor}" = 44 ] || falha "the supplier's NF-e has no key"
conferir 31-importacao "the supplier's NF-e entered, its item found by the supplier's code" \
  "select C.FORNECEDOR, C.NOTAFISCAL, C.MODELO, I.ITEM, I.COD_ITEM, I.PRODUTO, I.QUANT, I.VALORUNIT, P.ESTOQUEC
   from COMPRAS C join ITCOMPRA I on I.NUMPEDIDO = C.NUMPEDIDO join PRODUTOS P on P.CODIGO = I.PRODUTO
   where C.CHAVE_DFE is not null order by I.ITEM;" \
  "FORNECEDOR 4
NOTAFISCAL 4321
MODELO 55
ITEM 1
COD_ITEM 1
PRODUTO 1
QUANT 10.0000
VALORUNIT 15.0000
ESTOQUEC 27.0000" \
  "Chave da NFe: $chave_fornecedor / Emissão: @DATAHORA@ / Série: 1 / Número: 4321 / Emitente: 11.444.777/0001-61 - ATACADO BOM PRECO LTDA / Valor da nota fiscal: 150,00 /  / Assinado por: 11.444.777/0001-61 - ATACADO BOM PRECO LTDA /  / Confirma a importação da NFe?"
conferir 32-grupo "the cash desk's group" \
  "select G.CODIGO, G.DESCRICAO, G.LIMDESCVENDA, G.MANTEMCAIXA from GRUPOS G where G.CODIGO = 'A';" \
  "CODIGO A
DESCRICAO CAIXAS
LIMDESCVENDA 10.000
MANTEMCAIXA 1"
conferir 33-acesso-gravado "the group's menu items" \
  "select A.ITEMMENU, A.NIVEL from ACESSO A where A.GRUPO = 'A' order by A.ITEMMENU;" \
  "ITEMMENU CentraldoCaixa1
NIVEL 1
ITEMMENU SadasVendas1
NIVEL 1
ITEMMENU rocas1
NIVEL 1"
conferir 34-funcionaria "the second employee, a user of the group" \
  "select P.CODIGO, F.MATRICULA, F.USUARIO, F.MASTER, F.VENDEDOR, FG.GRUPO from PESSOAS P
   join FUNCIONARIOS F on F.CODIGO = P.CODIGO join FUNCIONARIO_GRUPO FG on FG.FUNCIONARIO = F.CODIGO
   where P.NOME_RAZAOSOCIAL = 'MARIA DO CAIXA';" \
  "CODIGO 8
MATRICULA 2
USUARIO S
MASTER 0
VENDEDOR S
GRUPO A" \
  "Novo usuário cadastrado /  / Matrícula: 2 / Senha inicial: ****"
conferir 35-producao "production chosen for every document" \
  "select C.NOME, C.VALOR from CONFIGURACAO C where C.NOME in ('nfe.ambiente', 'cte.ambiente', 'mdfe.ambiente',
   'nfse.ambiente') order by C.NOME;" \
  "NOME cte.ambiente
VALOR 1
NOME mdfe.ambiente
VALOR 1
NOME nfe.ambiente
VALOR 1
NOME nfse.ambiente
VALOR 1" \
  "Confirma o ambiente de produção? /  / Os documentos fiscais emitidos a partir de agora terão validade jurídica e serão enviados à SEFAZ de produção."
terminar quarverp-2
# The password typed at the login stays out of the step log.
grep -q "^ok texto edSenha \*\*\*$" "$raiz/quarverp-2.log" || falha "the login's password step is not in the step log"
grep -qF -- "$senha" "$raiz/quarverp-2.log" && falha "the step log holds the password typed at the login"
senha_maria="$(grep -o "Matrícula: 2 / Senha inicial: [^ ]*" "$raiz/execucao/quarverp-2.senhas" | head -1 | awk '{ print $NF }')"
[ -n "$senha_maria" ] || falha "no initial password shown for the second employee"

# ---- QUARVERP, third start, as the second employee: a cash sale with the
# discount she types, a customer's return, the cash day closed ----
cat > "$raiz/quarverp-3.passos" <<PASSOS
janela FormAcesso
texto edMatricula 2
texto edSenha $senha_maria
clique BtOK
janela FormPrincipal
foto 40-login.png
aguarda 40-login.ok
# A sale for cash to the consumer: one package of rice (its row posted),
# 5 % off; closed in money, nothing printed.
menu SadasVendas1
janela FormVendas
clique BtNovo
espera 500
texto edCliente 1
tecla Tab
texto edPrazo 1
tecla Tab
espera 300
texto GrdDetalhe 1
tecla Enter GrdDetalhe
espera 300
tecla Enter GrdDetalhe
texto GrdDetalhe 1
tecla Enter GrdDetalhe
espera 300
tecla Baixo GrdDetalhe
tecla Esc GrdDetalhe
espera 300
texto edPDesconto 5
tecla Tab
espera 300
foto 41-venda-vista-itens.png
clique BtGravar
janela FormFecharVenda
espera 500
foto 41-venda-vista-fechar.png
clique btnFechar
janela FormImpressaoRapida
clique btnCancelar
janela FormVendas
espera 1000
foto 41-venda-vista.png
aguarda 41-venda-vista.ok
# The client returns one package of the term sale.
janela FormPrincipal
menu rocas1
janela FormTrocas
clique BtNovo
espera 500
texto frameCliente/edCodigo 3
tecla Tab
texto frameResponsavel/edCodigo 8
tecla Tab
espera 300
clique btnAdicionar
janela FormPesquisar
clique BtPesquisar
espera 500
linha GrdPesquisa 1
foto 42-troca-venda.png
clique btnOK
janela FormTrocas
espera 500
texto GrdDetalhe 1
tecla Enter GrdDetalhe
espera 300
foto 42-troca-itens.png
clique BtGravar
espera 1500
foto 42-troca.png
aguarda 42-troca.ok
# The cash day closed: her day's movement in the cash desk.
janela FormPrincipal
menu CentraldoCaixa1
janela FormCentralCaixa
espera 500
clique rbLancamentos
espera 500
resposta Sim Confirma o fechamento do movimento?
clique btnFecharReabrir
espera 1000
foto 43-caixa-fechado.png
aguarda 43-caixa-fechado.ok
fim
PASSOS
iniciar quarverp-3 QUARVERP < "$raiz/quarverp-3.passos"
conferir 40-login "the second employee logged in, with her group's menu" \
  "select L.USUARIO, L.STATUS from LOG_ACESSO L order by L.ID_ACESSO desc rows 1;" \
  "USUARIO 8
STATUS 1"
# Her menu: the group's items, not the master's.
menu_maria="$(sed -n '/^Menu:/,$p' "$raiz/fotos/FormPrincipal.txt")"
printf '%s\n' "$menu_maria" | grep -qx "    &Trocas..." || falha "the second employee's menu lacks the exchanges: $menu_maria"
printf '%s\n' "$menu_maria" | grep -q "&Parâmetros..." && falha "the second employee's menu holds the master's items"
conferir 41-venda-vista "a cash sale with a discount she typed" \
  "select V.NUMERO, V.CLIENTE, V.PRAZO, V.FUNCIONARIO, V.SUBTOTAL, V.PDESCONTO, V.VDESCONTO, V.TOTALGERAL,
   (select cast(list(M.CONTA_CREDITO || ':' || M.VALOR || ':' || M.TIPOLANCTO || ':' || M.RESPONSAVEL) as varchar(200))
    from MOVCONTAS M where M.NUMVENDA = V.NUMERO) MOVIMENTO_CAIXA from VENDAS V where V.NUMERO = 2;" \
  "NUMERO 2
CLIENTE 1
PRAZO 1
FUNCIONARIO 8
SUBTOTAL 25.0000
PDESCONTO 5.000000000000000
VDESCONTO 1.2500
TOTALGERAL 23.7500
MOVIMENTO_CAIXA 99999:23.7500:VV:8"
conferir 42-troca "the client's return of one package" \
  "select T.NUMERO, T.CLIENTE, T.FUNCIONARIO, T.SITUACAO, T.VALORTOTAL, I.PEDIDO, I.ITEM, I.QUANTIDADE,
   (select ESTOQUEC from PRODUTOS where CODIGO = 1) ESTOQUE from TROCAS T join ITTROCA I on I.NUMERO = T.NUMERO
   order by I.PEDIDO, I.ITEM;" \
  "NUMERO 1
CLIENTE 3
FUNCIONARIO 8
SITUACAO P
VALORTOTAL 25.0000
PEDIDO 1
ITEM 1
QUANTIDADE 1.0000
ESTOQUE 27.0000"
# The desk closes the shop's day: the company is in DF, on São Paulo's clock,
# whatever the station's zone (from 21:00 there it is still the day before UTC's).
conferir 43-caixa-fechado "the cash day closed" \
  "select C.CONTA, C.RESPONSAVEL, C.SITUACAO, C.RESPONSAVEL_FECHAMENTO, C.SALDO_FINAL from CAIXA_INDIVIDUAL C
   order by C.CONTA, C.RESPONSAVEL;" \
  "CONTA 99999
RESPONSAVEL 8
SITUACAO 1
RESPONSAVEL_FECHAMENTO 8
SALDO_FINAL 23.7500" \
  "*** CONFIRMAR O FECHAMENTO DO MOVIMENTO *** /  / Conta: 99999 - CAIXA / Data: $(TZ=America/Sao_Paulo date +%d/%m/%Y) / Caixa: 8 - MARIA DO CAIXA /  / Confirma o fechamento do movimento?"
terminar quarverp-3

# No method of the approximate taxes is set up on a new database: the
# counter says so at each login.
aviso_tributos="Método de cálculo do valor aproximado dos tributos incidentes, obrigatório pela Lei Federal 12.741/2012, encontra-se DESATIVADO no sistema. / Informações de tributos aproximados não serão exibidos."
# ---- PDVQUARV, three starts as the first employee: a cash sale at the
# counter, in production ----
for vez in 1 2 3; do
  if [ "$vez" = 1 ]; then
    cat > "$raiz/pdvquarv-1.passos" <<PASSOS
janela FAcesso
texto edMatricula 1
texto edSenha $senha
clique BTOK
janela FTelaPrinc
foto 50-balcao.png
aguarda 50-balcao.ok
# A consumer who gives no CPF.
entrada
texto EDProduto 1
tecla Enter EDProduto
espera 800
tecla Enter EDProduto
janela FFecharVenda
texto edFormaPagamento 1
tecla Tab
texto edValor 25
clique btnConfirmar
espera 500
# No receipt printer set up yet on this terminal: the print is not retried.
resposta Não Tentar novamente
clique btnOK
espera 1500
janela FTelaPrinc
foto 51-venda-dinheiro.png
aguarda 51-venda-dinheiro.ok
fim
PASSOS
  else
    cat > "$raiz/pdvquarv-$vez.passos" <<PASSOS
janela FAcesso
texto edMatricula 1
texto edSenha $senha
clique BTOK
janela FTelaPrinc
foto 52-balcao-$vez.png
fim
PASSOS
  fi
  iniciar "pdvquarv-$vez" PDVQUARV < "$raiz/pdvquarv-$vez.passos"
  if [ "$vez" = 1 ]; then
    conferir 50-balcao "the counter's sale screen" \
      "select count(*) VENDAS from VENDAS where CLIENTE = (select PDV_CLIENTE_PADRAO from PARAMETROS);" \
      "VENDAS 1" "$aviso_tributos"
    conferir 51-venda-dinheiro "a cash sale at the counter" \
      "select V.CLIENTE, V.PRAZO, I.PRODUTO, I.QUANT, VA.VALOR_RECEBIDO, VA.FORMA_PAGAMENTO from VENDAS V
       join ITVENDA I on I.NUMERO = V.NUMERO join VENDA_AVISTA VA on VA.NUMERO = V.NUMERO
       where V.CLIENTE = (select PDV_CLIENTE_PADRAO from PARAMETROS) and V.NUMERO > 2;" \
      "CLIENTE 1
PRAZO 1
PRODUTO 1
QUANT 1.0000
VALOR_RECEBIDO 25.0000
FORMA_PAGAMENTO 1" \
      "ATENÇÃO /  / A impressão do valor aproximado dos tributos em documentos fiscais de venda a consumidor final é obrigatória pela Lei Federal nº 12.741/2012. / O método de cálculo do valor aproximado encontra-se DESATIVADO no sistema. / Acesse o menu Manutenção -> Parâmetros -> Fiscal e informe o método de cálculo. / Clique em OK para continuar sem a impressão do valor aproximado dos tributos.
Ocorreu um erro ao imprimir o DANFe NFCe. Verifique se a impressora está ligada e online /  / Tentar novamente?"
    consulta="select N.NFE_CHAVE, N.NFE_PROTOCOLO_AUTORIZACAO, N.SITUACAO from NOTASFISCAIS N where N.MODELO = '65';"
    obtido="$(sql "$consulta")"
    { echo "== 51-venda-dinheiro: the sale's NFC-e authorised"; echo "$consulta"; echo "$obtido"; } >> "$raiz/conferencias.txt"
    chave_nfce="$(echo "$obtido" | awk '$1 == "NFE_CHAVE" { print $2 }')"
    protocolo_nfce="$(echo "$obtido" | awk '$1 == "NFE_PROTOCOLO_AUTORIZACAO" { print $2 }')"
    [ "${#chave_nfce}" = 44 ] && [ -n "$protocolo_nfce" ] && echo "$obtido" | grep -qx "SITUACAO *0" ||
      falha "the counter's NFC-e is not authorised: $obtido"
  fi
  # (The second and third starts are told of the approximate taxes at the
  # login, before the main window.)
  [ "$vez" = 1 ] && terminar "pdvquarv-$vez" || terminar "pdvquarv-$vez" "$aviso_tributos"
done
# The authority, stopped, tells what it authorised and what it found wrong
# in the requests (schemas, signatures, SOAP): nothing.
kill "$pid_autoridade"
wait "$pid_autoridade" 2>/dev/null
pid_autoridade=""
for par in "$chave $protocolo" "$chave_nfce $protocolo_nfce"; do
  grep -qxF "$par" "$raiz/autoridade/autorizadas.txt" ||
    falha "the authority did not authorise $par: $(cat "$raiz/autoridade/autorizadas.txt")"
done
[ -s "$raiz/autoridade/erros.txt" ] && falha "the authority found: $(cat "$raiz/autoridade/erros.txt")"
# The NFC-e as the authority received it, read alone: valid against its
# schema (model 65), of production, its signature verified; kept with the
# files.
nfce="$raiz/arquivos/nfce-$chave_nfce.xml"
cp "$raiz/autoridade/$chave_nfce-nfe.xml" "$nfce" 2>/dev/null || falha "the authority kept no NFC-e $chave_nfce"
resultado="$(xmllint --noout --schema "$programas/Schemas/NFe/nfe_v4.00.xsd" "$nfce" 2>&1)" ||
  falha "the NFC-e against nfe_v4.00.xsd: $resultado"
grep -q "<mod>65</mod>" "$nfce" || falha "the NFC-e is not of model 65"
grep -q "<tpAmb>1</tpAmb>" "$nfce" || falha "the NFC-e did not go to production, chosen in the window"
resultado="$(xmlsec1 --verify --insecure --id-attr:Id infNFe "$nfce" 2>&1)" || falha "the NFC-e's signature: $resultado"

# ---- VOVOZEZ, three starts on the week's database as the first employee ----
for vez in 1 2 3; do
  rm -f "$raiz/fotos/FormPrincipal.txt"
  iniciar "vovozez-$vez" VOVOZEZ <<PASSOS
janela FormAcesso
texto edMatricula 1
texto edSenha $senha
clique BtOK
janela FormPrincipal
espera 300
foto 60-vovozez-$vez.png
fim
PASSOS
  terminar "vovozez-$vez"
  grep -q "Caption: EMPRESA DEMONSTRAÇÃO - Teralim QUARV Minério" "$raiz/fotos/FormPrincipal.txt" ||
    falha "VOVOZEZ is not on the week's database ($vez)"
done

# ---- ARQUIVEX, three starts: the week's database backed up through its
# window, an entry added (no compression) and run, into a folder of the
# user's; then its window twice more ----
como mkdir -p "$raiz/arquivos/copias"
iniciar arquivex-1 ARQUIVEX <<'PASSOS'
janela FormPrincipal
texto FrameNovoAgendamento1/edBancoDados @RAIZ@/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB
texto FrameNovoAgendamento1/edDestinoBackup @RAIZ@/arquivos/copias
texto FrameNovoAgendamento1/edUsername SYSDBA
marca FrameNovoAgendamento1/chkZip não
clique AddButton
espera 300
foto 70-backup-agendado.png
clique btnExecutar
espera 300
foto 70-backup.png
fim
PASSOS
terminar arquivex-1
# The copy read alone: restored by the engine's own tool into a new file,
# it answers as the week's database does.
copia="$(ls "$raiz"/arquivos/copias/*.fbk 2>/dev/null | head -1)"
[ -n "$copia" ] || falha "ARQUIVEX made no backup of the week's database"
restaurado="$raiz/temp/restaurado.fdb"
resultado="$(como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" FIREBIRD_LOCK="$(travas_dos_programas "$raiz/maquina" "$raiz/execucao")" \
  gbak -c -user SYSDBA "$copia" "$restaurado" 2>&1)" || falha "the backup does not restore: $resultado"
contagens="select (select count(*) from VENDAS) VENDAS, (select count(*) from NOTASFISCAIS) NOTAS,
  (select count(*) from RECEBIMENTOS) RECEBIMENTOS, (select count(*) from PESSOAS) PESSOAS from RDB\$DATABASE;"
semana="$(sql "$contagens")"
obtido="$(banco="$restaurado" sql "$contagens")"
{ echo "== 70-backup: the week's database restored from its backup"; echo "$contagens"; echo "$obtido"; } \
  >> "$raiz/conferencias.txt"
[ "$obtido" = "$semana" ] && echo "$obtido" | grep -qE "^VENDAS +3$" ||
  falha "the restored backup answers $obtido where the week's database answers $semana"
for vez in 2 3; do
  iniciar "arquivex-$vez" ARQUIVEX <<PASSOS
janela FormPrincipal
foto 71-arquivex-$vez.png
fim
PASSOS
  terminar "arquivex-$vez"
done
# Nothing of the week was written beside the programs.
novos="$(cd "$prefixo" && find . | sort | comm -13 "$raiz/prefixo-antes.txt" -)"
[ -z "$novos" ] || falha "written in the program folder: $novos"
conferir_instalacao
guardar
echo "ok"
