#!/usr/bin/env bash
# A shop's first week, as an ordinary user on a new database, through the
# programs' own windows and their start scripts (which do not build:
# QUARV_SEM_COMPILAR), offscreen, each driven by one step file
# (QUARV_ROTEIRO). QUARVERP registers an employee (the first user), a client
# with CPF and address, a supplier, a section, a unit, a tax rule and two
# products through the look-up frames, enters a purchase that raises the
# stock, a term of three monthly instalments and a sale on it, generates the
# sale's note with its instalments, saves its DANFE for checking to PDF,
# enters the company's state registration and loads its A1 certificate in
# the parameters window, issues the note from its register window (its
# authorised DANFE saved to PDF, its XML saved), settles the first
# instalment in cash, saves the receivables report to PDF,
# prints the year's cash flow (the page it hands to the browser is kept),
# registers the bank and an account with a boleto wallet, makes a boleto of
# the second instalment, writes its remittance file and settles it with the
# bank's return file (written here as the bank does); PDVQUARV logs in as
# that employee and closes a cash sale with the new database's consumer
# client and cash term, whose NFC-e it issues; VOVOZEZ logs in as him on the
# week's database; ARQUIVEX's window backs that database up, and the copy,
# restored, answers as the database does. The notes go to the tests'
# fake tax authority, started here as a process of its own ($3). The PDFs,
# the page, the remittance and the notes' XML are read alone (pdftotext,
# grep, awk, xmllint, xmlsec1). After each group of steps
# the program waits ("aguarda") while this script reads the rows the steps
# should have made, through the engine the programs prepared, and checks
# that no message but the expected ones came up; at the end no program's log
# holds an error line. The step files, the logs,
# the pictures and the queries with their answers stay in
# build/test-output/primeira-semana. Run as root, the programs run as
# "nobody" with every folder in a fresh temporary one. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
fonte="$1"
quarverp="$2"
autoridade_falsa="$3"
if [ "$(realpath "$fonte/build/apps/QUARVERP" 2>/dev/null)" != "$(realpath "$quarverp")" ]; then
  echo "the start scripts run $fonte/build, not this build: skipped"
  exit 77
fi
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/primeira-semana"
raiz="$(mktemp -d /tmp/quarv-semana.XXXXXX)" || exit 1
pid=""
pid_autoridade=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "$pid_autoridade" ] && kill "$pid_autoridade" 2>/dev/null
  wait 2>/dev/null; chmod -R u+w "$raiz/programa" 2>/dev/null; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida"
  cp -r "$raiz"/fotos/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$raiz"/conferencias.txt "$saida"/ 2>/dev/null
  mkdir -p "$saida/autoridade"
  cp "$raiz"/autoridade/*.txt "$raiz"/autoridade/*.ini "$saida/autoridade/" 2>/dev/null
  # (Not the backup itself: its log is enough.)
  rm -f "$saida"/copias/*.fbk
  # The programs' own logs.
  mkdir -p "$saida/logs"
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}
falha() {
  echo "FALHA: $*"
  for f in "$raiz"/*.log "$raiz"/*.saida; do [ -f "$f" ] && { echo "== $f"; tail -30 "$f"; }; done
  guardar
  exit 1
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,programa,maquina,arquivos,arquivos/remessa}
# The program folder holds what the installed copy carries beside the
# programs: the print templates, the fiscal schemas, the reports.
programas="$(dirname "$quarverp")"
for f in Report Schemas Relatorios RelatoriosVovozez CidadesISSGoiania.txt; do
  [ -e "$programas/$f" ] && cp -r "$programas/$f" "$raiz/programa/"
done
# The tax authority the note goes to: the tests' fake one as a process of
# its own, on 127.0.0.1 over HTTPS, with its own authority, its server's
# certificate and the A1 certificate of the new database's demonstration
# company, which the user loads in the parameters window. The services
# table it writes goes beside the programs, where an install keeps the table
# that replaces the built-in one.
mkdir -p "$raiz/autoridade"
"$autoridade_falsa" "$raiz/autoridade" "$programas/Schemas/NFe" "EMPRESA DEMONSTRACAO LTDA:11222333000181" 1234 \
  > "$raiz/autoridade.saida" 2>&1 &
pid_autoridade=$!
for _ in $(seq 1 300); do
  [ -f "$raiz/autoridade/pronto" ] && break
  kill -0 "$pid_autoridade" 2>/dev/null || break
  sleep 0.1
done
[ -f "$raiz/autoridade/pronto" ] || { echo "FALHA: the fake authority did not start: $(cat "$raiz/autoridade.saida")"; exit 1; }
cp "$raiz/autoridade/REZoNFeServicos.ini" "$raiz/programa/"
chmod 644 "$raiz"/autoridade/*
# The programs trust that authority as a station trusts the homologation
# authority's chain: among the system's authorities. In a mount namespace of
# their own the system's bundle is the system's plus the test's; nothing
# outside it changes.
sistema=/etc/ssl/certs/ca-certificates.crt
[ -f "$sistema" ] || { echo "no system bundle of authorities ($sistema): skipped"; exit 77; }
cat "$sistema" "$raiz/autoridade/ca.pem" > "$raiz/autoridades.crt"
chmod 644 "$raiz/autoridades.crt"
# The program folder is the installed copy's: nobody writes there (read-only,
# and root's own when run as root); what it holds is listed to compare at the
# end.
chmod -R a-w "$raiz/programa"
(cd "$raiz/programa" && find . | sort) > "$raiz/programa-antes.txt"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,arquivos}
  como() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
  confiando() {
    unshare -m -- sh -c 'mount --bind "$0" '"$sistema"' && exec setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"' \
      "$raiz/autoridades.crt" "$@"
  }
else
  como() { "$@"; }
  # As the user, in a namespace of the user's own, mapped back to the user.
  confiando() {
    unshare -rm -- sh -c 'b="$0" u="$1" g="$2"; shift 2; mount --bind "$b" '"$sistema"' &&
      exec unshare --map-user="$u" --map-group="$g" -- "$@"' "$raiz/autoridades.crt" "$(id -u)" "$(id -g)" "$@"
  }
fi
confiando true 2>/dev/null || { echo "no mount namespace for the programs' authorities: skipped"; exit 77; }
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
ambiente=(env -i PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_PROGRAM_DIR="$raiz/programa" QUARV_SCREENSHOT_DIR="$raiz/fotos" QUARV_OPENER="$raiz/abrir.sh"
  QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json" QUARV_SEM_COMPILAR=1)
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
: > "$raiz/conferencias.txt"

sql() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$raiz/execucao/firebird" isql-fb -q -user SYSDBA "$banco" 2>&1
}

# Starts a program by its start script ($2) on the step file read from the
# input; $1 the run's name.
iniciar() {
  local nome="$1" script="$2"
  # (A program without a start script of its own is started as it is.)
  case "$script" in /*) ;; *) script="$fonte/scripts/$script" ;; esac
  sed "s|@RAIZ@|$raiz|g" > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  log="$raiz/$nome.log"
  # (The passwords the messages show stay out of the log: whole only in the
  # user's runtime folder.)
  confiando "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$log" \
    QUARV_ROTEIRO_SENHAS="$raiz/execucao/$nome.senhas" "$script" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
}

lidas=0
# Waits for the step "foto $1.png" of the running program, then checks that
# the query $3 answers the lines of $4 ($2 says what is checked), and lets the
# program go on ("aguarda $1.ok").
conferir() {
  local marca="$1" oque="$2" consulta="$3" esperado="$4"
  for _ in $(seq 1 1800); do
    grep -q "^ok foto $marca.png$" "$log" && break
    grep -q "^FALHA" "$log" && falha "$oque: $(grep "^FALHA" "$log")"
    kill -0 "$pid" 2>/dev/null || falha "$oque: the program ended before its steps did"
    sleep 0.1
  done
  grep -q "^ok foto $marca.png$" "$log" || falha "$oque: the step did not end within three minutes"
  # The messages the step showed: only those a user expects there.
  local mensagens
  mensagens="$(sed -n "$((lidas + 1)),\$p" "$log" | sed "/^ok foto $marca.png$/q" | grep "^mensagem:")"
  lidas="$(grep -n "^ok foto $marca.png$" "$log" | cut -d: -f1)"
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

# Waits for the end of the running program's steps; given a name ($1), no
# message came up in them.
terminar() {
  esperar_passos "$log"
  [ -n "${1:-}" ] || return 0
  local mensagens
  mensagens="$(grep "^mensagem:" "$log")"
  [ -z "$mensagens" ] || falha "$1: a message came up: $mensagens"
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

iniciar quarverp run-quarverp.sh <<'PASSOS'
janela FormPrincipal
foto 0-FormPrincipal.png
# An employee.
menu Pessoas1
janela FormContatos
clique BtNovo
espera 300
opcao rgPessoa Masculino
texto edNome JOSE DA SILVA VENDEDOR
texto edCPFCNPJ 52998224725
marca chkFuncionario sim
texto edLogradouro QUADRA 10 CASA 5
texto edBairro ASA SUL
texto edCEP 70200000
texto edCidade Brasília
tecla Tab
clique BtGravar
espera 1000
foto 1-funcionario.png
aguarda 1-funcionario.ok
# A client with CPF and address.
clique BtNovo
espera 300
opcao rgPessoa Feminino
texto edNome ANA CLIENTE DA SILVA
texto edCPFCNPJ 11144477735
marca chkCliente sim
texto edLogradouro RUA DAS FLORES
texto edNumero 100
texto edBairro CENTRO
texto edCEP 70040010
texto edCidade Brasília
tecla Tab
clique BtGravar
espera 1000
foto 2-cliente.png
aguarda 2-cliente.ok
# A supplier.
clique BtNovo
espera 300
opcao rgPessoa Jurídica
texto edNome ATACADO BOM PRECO LTDA
texto edCPFCNPJ 11444777000161
marca chkFornecedor sim
marca chkCliente não
texto edLogradouro AVENIDA DAS INDUSTRIAS
texto edNumero 500
texto edBairro SETOR INDUSTRIAL
texto edCEP 70610000
texto edCidade Brasília
clique BtGravar
espera 1000
foto 3-fornecedor.png
aguarda 3-fornecedor.ok
# A section, a unit and a tax rule for the products.
janela FormPrincipal
menu Sees1
janela FormSecoes
clique BtNovo
espera 300
texto edCodigo 1
texto edDescricao MERCEARIA
clique BtGravar
espera 800
janela FormPrincipal
menu UnidadesdeMedida1
janela FormUnidades
clique BtNovo
espera 300
texto edUnidade UN
texto edDescricao UNIDADE
texto edFator 1
clique BtGravar
espera 800
janela FormPrincipal
menu Tributaes1
janela FormTributacoes
clique BtNovo
espera 300
texto edCodigo 1
linha cbIncidencia 1
linha cbOrigem 1
linha cbTipo 1
texto edAliquota 18
clique BtGravar
espera 800
foto 4-cadastros-basicos.png
aguarda 4-cadastros-basicos.ok
# Two products with prices, taxes and their supplier.
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
clique BtNovo
espera 300
texto edDescricao ARROZ TIPO 1 5KG
texto FrameUnidade/edCodigo UN
tecla Tab
texto edFator 1
texto FrameSecao/edCodigo 1
tecla Tab
texto FrameTributacao/edCodigo 1
tecla Tab
texto edNCM 10063021
texto FrameFornecedor/edCodigo 4
tecla Tab
texto edPCompra 15
texto edPVista 25
clique BtGravar
espera 1000
clique BtNovo
espera 300
texto edDescricao FEIJAO CARIOCA 1KG
texto FrameUnidade/edCodigo UN
tecla Tab
texto edFator 1
texto FrameSecao/edCodigo 1
tecla Tab
texto FrameTributacao/edCodigo 1
tecla Tab
texto edNCM 07133319
texto FrameFornecedor/edCodigo 4
tecla Tab
texto edPCompra 6
texto edPVista 9,90
clique BtGravar
espera 1000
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
# The item: its number, the product, then three of it (Enter from one
# column to the next).
texto GrdDetalhe 1
tecla Enter GrdDetalhe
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
# program points to ("Parâmetros › Fiscal"): the library that keeps the
# certificate in the database (every program and station reads it there;
# the station's own file would go to the machine's settings, which an
# ordinary user may not write), the file chosen, its password typed, its
# summary confirmed; the counter's CSC and its number; the parameters saved.
# (The options of the page are named by their order: op68 "Biblioteca",
# op85 "CSC", op86 "ID CSC".)
janela FormPrincipal
menu Parmetros1
janela FormParametros
espera 500
texto edInscEst 0730000000147
aba PCEdicao 8
item op68 OpenSSL
texto op85 0123456789ABCDEF
texto op86 1
arquivo @RAIZ@/autoridade/certificado.pfx
entrada 1234
resposta Sim Confirma o carregamento
clique btnCertificado
espera 500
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
# The shop's bank and its account with a boleto wallet.
janela FormPrincipal
menu Bancos1
janela FormBancos
clique BtNovo
espera 300
texto edNumBanco 001
texto edNome BANCO DO BRASIL
clique BtGravar
espera 800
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

# The first employee is the first user: the window tells the initial password.
esperadas="^mensagem: Novo usuário cadastrado"
conferir 1-funcionario "the employee" \
  "select P.NOME_RAZAOSOCIAL, P.CPF_CNPJ from PESSOAS P join FUNCIONARIOS F on F.CODIGO = P.CODIGO where P.NOME_RAZAOSOCIAL = 'JOSE DA SILVA VENDEDOR';" \
  "NOME_RAZAOSOCIAL JOSE DA SILVA VENDEDOR
CPF_CNPJ 529.982.247-25"
# This station issues its notes in homologation: the setting an installer
# writes for a station under test ("nfe.ambiente" 2; no window offers it),
# before any note window reads it.
sql "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.ambiente', 0, '2') matching (NOME); commit;" \
  >> "$raiz/conferencias.txt"
esperadas=""
conferir 2-cliente "the client with CPF and address" \
  "select P.CPF_CNPJ, E.LOGRADOURO, E.NUMERO, CI.IBGE from PESSOAS P join CLIENTES C on C.CODIGO = P.CODIGO
   join ENDERECOS E on E.ID = P.ENDERECO join CIDADES CI on CI.CODIGO = E.CIDADE where P.NOME_RAZAOSOCIAL = 'ANA CLIENTE DA SILVA';" \
  "CPF_CNPJ 111.444.777-35
LOGRADOURO RUA DAS FLORES
NUMERO 100
IBGE 5300108"
conferir 3-fornecedor "the supplier" \
  "select P.CPF_CNPJ, P.TIPO_PESSOA from PESSOAS P join FORNECEDORES F on F.CODIGO = P.CODIGO where P.NOME_RAZAOSOCIAL = 'ATACADO BOM PRECO LTDA';" \
  "CPF_CNPJ 11.444.777/0001-61
TIPO_PESSOA J"
conferir 4-cadastros-basicos "the section, the unit and the tax rule" \
  "select (select count(*) from SECOES where DESCRICAO = 'MERCEARIA') SECOES,
   (select count(*) from UNIDADES where UNIDADE = 'UN') UNIDADES,
   (select count(*) from TRIBUTACOES where ICMS_TIPO = '00' and ALIQUOTA = 18) TRIBUTACOES from RDB\$DATABASE;" \
  "SECOES 1
UNIDADES 1
TRIBUTACOES 1"
conferir 5-produtos "two products with prices, taxes and their supplier" \
  "select PR.DESCRICAO, PR.PVISTA, PR.NCM, PT.UF, PT.TRIB_SAIDA, PR.FORNECEDOR_CUSTO from PRODUTOS PR
   left join PRODUTOS_TRIBUTACOES PT on PT.PRODUTO = PR.CODIGO order by PR.DESCRICAO;" \
  "DESCRICAO ARROZ TIPO 1 5KG
PVISTA 25.0000
NCM 10063021
UF DF
TRIB_SAIDA 1
FORNECEDOR_CUSTO 4
DESCRICAO FEIJAO CARIOCA 1KG
PVISTA 9.9000
NCM 07133319"
esperadas="."
conferir 6-compra-nova "a purchase that raises the stock" \
  "select I.PRODUTO, I.QUANT, I.VALORUNIT, (select ESTOQUEC from PRODUTOS where CODIGO = I.PRODUTO) ESTOQUE
   from COMPRAS C join ITCOMPRA I on I.NUMPEDIDO = C.NUMPEDIDO where C.FORNECEDOR = 4;" \
  "PRODUTO 1
QUANT 20.0000
ESTOQUE 20.0000"
conferir 9-prazo "a term of three instalments" \
  "select P.CODIGO, P.QTPARC, (select count(*) from ITPRAZO I where I.CODIGO = P.CODIGO) PARCELAS,
   cast((select list(I.MESES, '/') from ITPRAZO I where I.CODIGO = P.CODIGO) as varchar(20)) MESES
   from PRAZOS P where P.DESCRICAO = '30/60/90 DIAS';" \
  "QTPARC 3
PARCELAS 3
MESES 1/2/3"
conferir 10-venda "a sale on three instalments" \
  "select V.CLIENTE, V.PRAZO, V.TOTALGERAL, (select count(*) from RECEBER R where R.NUMFATURA = V.NUMERO) PARCELAS,
   (select sum(R.VALOR) from RECEBER R where R.NUMFATURA = V.NUMERO) RECEBER,
   (select ESTOQUEC from PRODUTOS where CODIGO = 1) ESTOQUE
   from VENDAS V where V.CLIENTE = 3;" \
  "TOTALGERAL 75.0000
PARCELAS 3
RECEBER 75.0000
ESTOQUE 17.0000"
conferir 11-nota-gerada "the sale's note generated" \
  "select count(*) NOTAS, (select count(*) from ITENS_NOTAFISCAL) ITENS,
   (select count(*) from RECEBER where ID_NOTAFISCAL is not null) RECEBER_NOTA from NOTASFISCAIS;" \
  "NOTAS 1
ITENS 1
RECEBER_NOTA 3"
# The DANFE not authorised, and the approximate taxes not set up yet.
esperadas="^mensagem: ATENÇÃO"
conferir 12-danfe-salvo "the DANFE for checking, saved to PDF" \
  "select N.SITUACAO, coalesce(N.NFE_PROTOCOLO_AUTORIZACAO, '-') PROTOCOLO from NOTASFISCAIS N;" \
  "SITUACAO 4
PROTOCOLO -"
# The note's client (by CPF: in homologation its name is the environment's
# notice), its item, its three instalments and the mark that it is not
# authorised.
conferir_pdf danfe-conferencia.pdf "NFe sem Autorização de Uso da SEFAZ" "111.444.777-35" \
  "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL" "ARROZ TIPO 1 5KG" \
  "Nº 001 Venc." "Nº 002 Venc." "Nº 003 Venc." "Valor original: 75,00"
# The certificate's summary is confirmed.
esperadas="^mensagem: Informações do certificado digital"
conferir 20-parametros "the company's state registration and certificate" \
  "select P.INSCEST, (select VALOR from CONFIGURACAO where NOME = 'parametros.biblioteca_dfe') BIBLIOTECA,
   (select VALOR from CONFIGURACAO where NOME = 'nfce.idtoken') IDCSC from PARAMETROS P where P.EMPRESA = 1;" \
  "INSCEST 0730000000147
BIBLIOTECA 1
IDCSC 1"
# Asked to confirm the sending; the approximate taxes still not set up.
esperadas="^mensagem: (NF-e gerada e pronta para o envio|ATENÇÃO)"
conferir 21-nota-emitida "the note issued and authorised" \
  "select N.SITUACAO, char_length(N.NFE_CHAVE) CHAVE, N.NFE_CHAVE, N.NFE_PROTOCOLO_AUTORIZACAO from NOTASFISCAIS N;" \
  "SITUACAO 0
CHAVE 44"
chave="$(sql "select NFE_CHAVE from NOTASFISCAIS;" | awk '$1 == "NFE_CHAVE" { print $2 }')"
protocolo="$(sql "select NFE_PROTOCOLO_AUTORIZACAO from NOTASFISCAIS;" | awk '$1 == "NFE_PROTOCOLO_AUTORIZACAO" { print $2 }')"
[ -n "$protocolo" ] || falha "the note has no authorisation protocol"
# The XML the user saved, read alone: the authorised note (nfeProc) valid
# against its schema, its signature verified, with the protocol stored.
xml="$raiz/arquivos/nfe-autorizada.xml"
[ -s "$xml" ] || falha "the note's XML was not saved"
grep -q "<nProt>$protocolo</nProt>" "$xml" || falha "the saved XML has not the protocol $protocolo"
grep -q "<chNFe>$chave</chNFe>" "$xml" || falha "the saved XML has not the key $chave"
resultado="$(xmllint --noout --schema "$programas/Schemas/NFe/procNFe_v4.00.xsd" "$xml" 2>&1)" ||
  falha "the saved XML against procNFe_v4.00.xsd: $resultado"
resultado="$(xmlsec1 --verify --insecure --id-attr:Id infNFe "$xml" 2>&1)" ||
  falha "the saved XML's signature: $resultado"
# The DANFE of the authorised note: its key, its protocol, the three
# instalments, no mark of a note without authorisation.
conferir_pdf danfe.pdf "$protocolo" "Nº 001 Venc." "Nº 002 Venc." "Nº 003 Venc."
pdftotext -layout "$raiz/arquivos/danfe.pdf" - | grep -qF "sem Autorização de Uso" && falha "the authorised DANFE says it has no authorisation"
pdftotext "$raiz/arquivos/danfe.pdf" - | tr -d ' \n' | grep -qF "$chave" || falha "the authorised DANFE has not the key $chave"
esperadas=""
conferir 13-quitacao "the first instalment settled in cash" \
  "select R.NUMPARCELA, R.VALOR_DEVIDO, RC.VALORREC, RC.FORMA_PAGAMENTO, RC.CONTA from RECEBER R
   left join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC where R.NUMFATURA = 1 order by R.NUMPARCELA;" \
  "NUMPARCELA 1
VALOR_DEVIDO 0.0000
VALORREC 25.0000
FORMA_PAGAMENTO 1
NUMPARCELA 2
VALOR_DEVIDO 25.0000"
conferir 14-receber-salvo "the receivables report" "select count(*) EM_ABERTO from RECEBER where VALOR_DEVIDO > 0;" \
  "EM_ABERTO 2"
# The two instalments still due, with their client.
conferir_pdf contas-a-receber.pdf "ANA CLIENTE DA SILVA" "25,00" "50,00"
conferir 15-fluxo-caixa-impresso "the cash flow" "select sum(VALORREC) RECEBIDO from RECEBIMENTOS;" "RECEBIDO 25.0000"
# The page the browser was given, read alone: the report's title, the
# money received and the purchase's instalment due this month.
[ -s "$raiz/arquivos/fluxo-de-caixa.html" ] || falha "the cash flow's page was not opened"
for esperado in "Fluxo de caixa" "25,00" "-300,00"; do
  grep -qF -- "$esperado" "$raiz/arquivos/fluxo-de-caixa.html" || falha "the cash flow's page has no \"$esperado\""
done
conferir 16-conta "the bank account with its boleto wallet" \
  "select C.NUMBANCO, C.AGENCIA, C.NUMERO, CB.CARTEIRA, CB.PADRAO, CB.CONVENIO from CONTAS C
   join CARTEIRAS_BANCARIAS CB on CB.CODIGO = C.CODIGO where C.NUMBANCO = '001';" \
  "AGENCIA 1234
NUMERO 12345
CARTEIRA 17
CONVENIO 1234567"
# The generation asks to confirm the account, wallet and first number.
esperadas="^mensagem: Conta: 12345 - BANCO DO BRASIL"
conferir 17-boleto "a boleto of the second instalment" \
  "select B.VALOR_DOCUMENTO, B.CARTEIRA, B.CONVENIO, BR.RECEBER_NUMDOC, coalesce(B.NOSSO_NUMERO, '-') NOSSO_NUMERO
   from BOLETOS_BANCARIOS B join BOLETOS_RECEBER BR on BR.BOLETOS_BANCARIOS_ID = B.ID;" \
  "VALOR_DOCUMENTO 25.00
CARTEIRA 17
CONVENIO 1234567
RECEBER_NUMDOC 0000001/02"
# The remittance asks before adding every boleto (no filter given), then
# says where it wrote the file.
esperadas="^mensagem: (ATENÇÃO!|Arquivo de remessa gerado:)"
conferir 18-remessa "the boleto's remittance" \
  "select R.NUM_REMESSA, R.CARTEIRA, (select count(*) from REMESSA_BOLETOS RB where RB.REMESSA_ID = R.ID) BOLETOS
   from REMESSA R;" \
  "NUM_REMESSA 1
CARTEIRA 17
BOLETOS 1"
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
esperadas=""
conferir 19-retorno "the return file that settles the boleto" \
  "select R.VALOR_DEVIDO, RC.VALORREC, RC.CONTA from RECEBER R join RECEBIMENTOS RC on RC.NUMDOC = R.NUMDOC
   where R.NUMDOC = '0000001/02';" \
  "VALOR_DEVIDO 0.0000
VALORREC 25.0000"
terminar

# At the counter, as the employee the first week registered, with the initial
# password the people window showed him.
senha="$(grep -o "Senha inicial: [^ ]*" "$raiz/execucao/quarverp.senhas" | head -1 | cut -d' ' -f3)"
[ -n "$senha" ] || falha "no initial password shown for the employee"
grep -qF "Senha inicial: $senha" "$raiz/quarverp.log" && falha "the step log holds the employee's initial password"
lidas=0
# A new database has no approximate-tax method set yet: the counter says so.
esperadas="^mensagem: Método de cálculo do valor aproximado dos tributos"
iniciar pdvquarv run-pdvquarv.sh <<PASSOS
janela FAcesso
texto edMatricula 1
texto edSenha $senha
clique BTOK
janela FTelaPrinc
foto 7-balcao.png
aguarda 7-balcao.ok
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
foto 8-venda-dinheiro.png
aguarda 8-venda-dinheiro.ok
fim
PASSOS
conferir 7-balcao "the counter's sale screen" \
  "select count(*) VENDAS from VENDAS where CLIENTE = (select PDV_CLIENTE_PADRAO from PARAMETROS);" "VENDAS 0"
# The sale's NFC-e is issued with the company's certificate; no printer for
# its DANFE (nor for the receipt) on a new terminal yet: the print is not
# retried.
esperadas="^mensagem: (ATENÇÃO|Ocorreu um erro ao imprimir o (DANFe NFCe|relatório))"
conferir 8-venda-dinheiro "a cash sale at the counter" \
  "select V.CLIENTE, V.PRAZO, I.PRODUTO, I.QUANT, VA.VALOR_RECEBIDO, VA.FORMA_PAGAMENTO from VENDAS V
   join ITVENDA I on I.NUMERO = V.NUMERO join VENDA_AVISTA VA on VA.NUMERO = V.NUMERO
   where V.CLIENTE = (select PDV_CLIENTE_PADRAO from PARAMETROS) and V.PRAZO = (select PDV_PRAZO_PADRAO from PARAMETROS);" \
  "PRODUTO 1
VALOR_RECEBIDO 25.0000
FORMA_PAGAMENTO 1"
consulta="select N.NFE_CHAVE, N.NFE_PROTOCOLO_AUTORIZACAO, N.SITUACAO, N.VALOR_TOTAL_PRODUTOS from NOTASFISCAIS N where N.MODELO = '65';"
obtido="$(sql "$consulta")"
{ echo "== 8-venda-dinheiro: the sale's NFC-e authorised"; echo "$consulta"; echo "$obtido"; } >> "$raiz/conferencias.txt"
chave_nfce="$(echo "$obtido" | awk '$1 == "NFE_CHAVE" { print $2 }')"
protocolo_nfce="$(echo "$obtido" | awk '$1 == "NFE_PROTOCOLO_AUTORIZACAO" { print $2 }')"
[ "${#chave_nfce}" = 44 ] && [ -n "$protocolo_nfce" ] && echo "$obtido" | grep -qx "SITUACAO *0" ||
  falha "the counter's NFC-e is not authorised: $obtido"
terminar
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
# schema (model 65), its signature verified; kept with the files.
nfce="$raiz/arquivos/nfce-$chave_nfce.xml"
cp "$raiz/autoridade/$chave_nfce-nfe.xml" "$nfce" 2>/dev/null || falha "the authority kept no NFC-e $chave_nfce"
resultado="$(xmllint --noout --schema "$programas/Schemas/NFe/nfe_v4.00.xsd" "$nfce" 2>&1)" ||
  falha "the NFC-e against nfe_v4.00.xsd: $resultado"
grep -q "<mod>65</mod>" "$nfce" || falha "the NFC-e is not of model 65"
resultado="$(xmlsec1 --verify --insecure --id-attr:Id infNFe "$nfce" 2>&1)" || falha "the NFC-e's signature: $resultado"
# The ore intake on the week's database: the employee logs in and reaches
# its main window.
iniciar vovozez run-vovozez.sh <<PASSOS
janela FormAcesso
texto edMatricula 1
texto edSenha $senha
clique BtOK
janela FormPrincipal
espera 300
foto 22-vovozez.png
fim
PASSOS
terminar VOVOZEZ
grep -q "Caption: EMPRESA DEMONSTRAÇÃO - Teralim QUARV Minério" "$raiz/fotos/FormPrincipal.txt" ||
  falha "VOVOZEZ is not on the week's database"
# The week's database backed up through the backup program's window: an
# entry added (no compression) and run, into a folder of the user's.
como mkdir -p "$raiz/arquivos/copias"
iniciar arquivex "$programas/ARQUIVEX" <<'PASSOS'
janela FormPrincipal
texto FrameNovoAgendamento1/edBancoDados @RAIZ@/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB
texto FrameNovoAgendamento1/edDestinoBackup @RAIZ@/arquivos/copias
texto FrameNovoAgendamento1/edUsername SYSDBA
marca FrameNovoAgendamento1/chkZip não
clique AddButton
espera 300
foto 23-backup-agendado.png
clique btnExecutar
espera 300
foto 23-backup.png
fim
PASSOS
terminar ARQUIVEX
# The copy read alone: restored by the engine's own tool into a new file,
# it answers as the week's database does.
copia="$(ls "$raiz"/arquivos/copias/*.fbk 2>/dev/null | head -1)"
[ -n "$copia" ] || falha "ARQUIVEX made no backup of the week's database"
restaurado="$raiz/temp/restaurado.fdb"
resultado="$(como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" FIREBIRD_LOCK="$raiz/execucao/firebird" \
  gbak -c -user SYSDBA "$copia" "$restaurado" 2>&1)" || falha "the backup does not restore: $resultado"
contagens="select (select count(*) from VENDAS) VENDAS, (select count(*) from NOTASFISCAIS) NOTAS,
  (select count(*) from RECEBIMENTOS) RECEBIMENTOS, (select count(*) from PESSOAS) PESSOAS from RDB\$DATABASE;"
semana="$(sql "$contagens")"
obtido="$(banco="$restaurado" sql "$contagens")"
{ echo "== 23-backup: the week's database restored from its backup"; echo "$contagens"; echo "$obtido"; } \
  >> "$raiz/conferencias.txt"
[ "$obtido" = "$semana" ] && echo "$obtido" | grep -qE "^VENDAS +2$" ||
  falha "the restored backup answers $obtido where the week's database answers $semana"
# Nothing of the week was written beside the programs.
novos="$(cd "$raiz/programa" && find . | sort | comm -13 "$raiz/programa-antes.txt" -)"
[ -z "$novos" ] || falha "written in the program folder: $novos"
# No program logged an error through the week.
conferir_logs "$raiz/casa" "$raiz/arquivos"
guardar
echo "ok"
