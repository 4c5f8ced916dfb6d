#!/usr/bin/env bash
# A shop in São Paulo issues, queries and cancels its service notes through
# QUARVERP's own windows, on the installed copy ($1, the fixture
# QUARV_instalado; apps/passos-teste.sh: usuario_da_instalacao), against a
# fake São Paulo service ($2, a process of its own speaking the city's own
# layout; $3 the city's schema folder, by which every request the program
# sends and every answer the service gives is judged here with xmllint).
# The user registers the seller, a client, a service of the list of
# services and its tax rule; enters the company's city (São Paulo), its
# municipal registration, its A1 certificate, the production environment,
# the authorities the station trusts and the member's address
# ("Endereços...") in the parameters window; then:
# - sells the service and issues its RPS from the note window: the city
#   converts it at once (its number and code in the batch's answer) and the
#   batch's query gives the NFS-e, which the note becomes;
# - "Consultar" on that NFS-e reports it; the city then cancels it on its
#   own side, and the next "Consultar" gives it cancelled: the note becomes
#   SITUACAO 1;
# - sells again and issues a second RPS, which the city leaves to convert
#   (its batch's query lists no note: the user is told, the note left an
#   RPS); "Consultar" on the RPS asks the city for it by its key and the
#   note becomes the NFS-e;
# - cancels that NFS-e from the note window: refused by the city first
#   (Sucesso false and its Erro, shown; the note left authorised), then
#   confirmed (Sucesso true, with no date: the note is cancelled at the
#   shop's clock, São Paulo's, while the station's runs on UTC).
# Every RPS and cancellation signature string is checked by the fake
# service against the certificate, and every request's XML signature here
# by xmlsec1. The step file, logs, pictures and the documents exchanged stay
# in build/test-output/nfse-saopaulo. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
cidade_falsa="$2"
schemas="$3"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/nfse-saopaulo"
iniciar_raiz quarv-nfse-saopaulo
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs"
  cp -r "$raiz"/fotos/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$saida"/ 2>/dev/null
  cp -r "$raiz"/cidade/recebidas.txt "$raiz"/cidade/assinaturas.txt "$raiz"/cidade/pedidos "$raiz"/cidade/respostas "$saida"/ 2>/dev/null
  find "$dados/ArquivosNFSe" -name '*.pdf' -exec cp {} "$saida/" \; 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

# The fake São Paulo service, with the authority of its certificate and the
# A1 certificate of the new database's demonstration company.
iniciar_corrida_nfse "$1" "$cidade_falsa" "$raiz/cidade"
[ -d "$maquina/Teralim Rudaziza" ] || falha "the install made no machine-wide folder in $maquina"

# A sale of the service and its RPS, from the main window: the note
# generated (model "NFS-e"), pictured ($1), and sent from the note window.
passos_rps() {
  passos_venda 1 1
  printf '%s\n' "clique btnGerarNotaFiscal" "janela dlgGerarNotaFiscal" "espera 500" "linha cbModelo 4" "espera 300" \
    "clique btnGerar" "janela FormNotasFiscais" "espera 1000" "foto $1" "resposta Sim Confirma o envio?" \
    "clique btnImprimir" "espera 3000"
}

# The steps: the registers, the company in São Paulo, the member's address,
# the two service notes.
{
  cat <<'PASSOS'
janela FormPrincipal
foto 0-principal.png
PASSOS
  passos_funcionario
  passos_cliente
  passos_fornecedor
  passos_cadastros_basicos
  cat <<'PASSOS'
# The services' tax rule: ISS at 2 %.
clique BtNovo
espera 300
texto edCodigo 2
linha cbIncidencia 2
texto edAliquotaISS 2
clique BtGravar
espera 800
# The service (of the list of services' item 1.07).
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
PASSOS
  passos_produto 'SUPORTE TECNICO' 2 00000000 4 0 100 $'aba PCEdicao 2\ntexto edLST 107'
  cat <<'PASSOS'
foto 1-servico.png
# The company in São Paulo: its city from the search, its municipal
# registration (the city's eight digits); the A1 certificate, production,
# the authorities the station trusts; the member's address typed in the
# NFS-e page ("Endereços...": São Paulo has a production address only).
PASSOS
  passos_empresa_na_cidade 'SÃO PAULO' 12345678 2-cidade $'resposta Sim Confirma o ambiente de produção\nlinha cbAmbiente 1'
  cat <<'PASSOS'
foto 3-fiscal.png
clique btnEnderecosNFSe
janela dlgEnderecosNFSe
texto edtProducao @CIDADE@/sp
foto 4-enderecos-nfse.png
clique btnOk
janela FormParametros
espera 300
clique BtGravar
espera 1000
janela FormPrincipal
# The first sale of the service and its RPS, issued from the note window:
# the city converts it at once.
PASSOS
  passos_rps 5-rps.png
  cat <<'PASSOS'
janela FormVisualizaRelatorio
foto 6-danfse.png
clique btFecha
# Its query: authorised; the city cancels it on its own side, and the next
# query gives it cancelled.
janela FormNotasFiscais
clique btnConsultar
espera 2000
foto 7-consultada.png
aguarda @RAIZ@/7-consultada.ok
clique btnConsultar
espera 2000
foto 8-cancelada-pela-cidade.png
clique BtFechar
# The second sale and its RPS, which the city leaves to convert; then
# "Consultar" on the RPS.
janela FormPrincipal
PASSOS
  passos_rps 9-rps.png
  cat <<'PASSOS'
foto 9-rps-a-converter.png
aguarda @RAIZ@/9-rps-a-converter.ok
clique btnConsultar
espera 2000
foto 10-rps-convertido.png
# Its cancellation: refused, then confirmed.
entrada 1
entrada Servico prestado em duplicidade
resposta Sim Confirma o cancelamento
clique btnCancelarNFe
espera 3000
foto 11-cancelamento-recusado.png
aguarda @RAIZ@/11-cancelamento-recusado.ok
entrada 1
entrada Servico prestado em duplicidade
resposta Sim Confirma o cancelamento
clique btnCancelarNFe
espera 3000
foto 12-nfse-cancelada.png
fim
PASSOS
} | sed -e "s|@RAIZ@|$raiz|g" -e "s|@CIDADE@|$url_cidade|g" > "$raiz/quarverp.roteiro"
chmod 644 "$raiz/quarverp.roteiro"
log="$raiz/quarverp.log"
: > "$log"
chmod 666 "$log"
# A query of the user's database as the user's account reads it, beside the
# running program (its lock folder).
banco="$dados/DADOS/QUARV.FDB"
ler_banco() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$(travas_dos_programas "$maquina" "$raiz/execucao")" isql-fb -q -user SYSDBA "$banco" 2>&1 |
    tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
# conferir_no_passo PICTURE WHAT QUERY EXPECTED: once the step "foto
# PICTURE.png" is done, the query answers EXPECTED (its rows on one line),
# and the program goes on (the step "aguarda" after the picture).
conferir_no_passo() {
  for _ in $(seq 1 1800); do
    grep -q "^ok foto $1.png$" "$log" && break
    grep -q "^FALHA" "$log" && falha "$2: $(grep "^FALHA" "$log")"
    kill -0 "$pid" 2>/dev/null || falha "$2: the program ended before its steps did"
    sleep 0.1
  done
  grep -q "^ok foto $1.png$" "$log" || falha "$2: the step did not end within three minutes"
  local obtido
  obtido="$(ler_banco "$3")"
  [ "$obtido" = "$4" ] || falha "$2: $obtido"
  touch "$raiz/$1.ok"
  chmod 644 "$raiz/$1.ok"
}
# São Paulo's wall clock around the run (the station's runs on UTC).
antes="$(TZ=America/Sao_Paulo date '+%Y-%m-%d %H:%M:%S')"
como "${ambiente[@]}" TZ=UTC QUARV_ROTEIRO="$raiz/quarverp.roteiro" QUARV_ROTEIRO_LOG="$log" \
  "$prefixo/bin/QUARVERP" > "$raiz/quarverp.saida" 2>&1 &
pid=$!
notas="select MODELO, NUMERO, NFE_CHAVE, SITUACAO, iif(REPOSITORIO_ID is null, 0, 1) XML, RPS_NUMERO,
  iif(NFE_DATAHORA_CANCELAMENTO is null, 0, 1) DATA_CANCELAMENTO from NOTASFISCAIS where MODELO in ('3E', '3R')
  order by ID_NOTAFISCAL;"
conferir_no_passo 7-consultada "the NFS-e the city reported authorised is not left so" "$notas" \
  "MODELO 3E NUMERO 70001 NFE_CHAVE VQ070001 SITUACAO 0 XML 1 RPS_NUMERO 1 DATA_CANCELAMENTO 0"
conferir_no_passo 9-rps-a-converter "the RPS the city has not converted is not left an RPS" "$notas" \
  "MODELO 3E NUMERO 70001 NFE_CHAVE VQ070001 SITUACAO 1 XML 1 RPS_NUMERO 1 DATA_CANCELAMENTO 1 MODELO 3R NUMERO 2 NFE_CHAVE <null> SITUACAO 4 XML 0 RPS_NUMERO <null> DATA_CANCELAMENTO 0"
conferir_no_passo 11-cancelamento-recusado "the NFS-e whose cancellation the city refused is not left authorised" "$notas" \
  "MODELO 3E NUMERO 70001 NFE_CHAVE VQ070001 SITUACAO 1 XML 1 RPS_NUMERO 1 DATA_CANCELAMENTO 1 MODELO 3E NUMERO 70002 NFE_CHAVE VQ070002 SITUACAO 0 XML 1 RPS_NUMERO 2 DATA_CANCELAMENTO 0"
esperar_passos "$log" quarverp
depois="$(TZ=America/Sao_Paulo date '+%Y-%m-%d %H:%M:%S')"
# The city's service, stopped, tells what reached it.
kill "$pid_cidade"
wait "$pid_cidade" 2>/dev/null
pid_cidade=""
guardar
# Every window the user met passes the layout check (its faults, one a line,
# beside its picture).
for f in "$raiz"/fotos/*.layout.txt; do
  [ -f "$f" ] || falha "no window's layout was checked: $(ls "$raiz/fotos")"
  [ ! -s "$f" ] || falha "the window of $(basename "$f" .layout.txt) fails the layout check: $(cat "$f")"
done
# What the user was told: the NFS-e's query, authorised and then cancelled
# by the city; the RPS the city has not converted; the city's refusal of the
# first cancellation, with its error.
mensagens_da_conta
# The station on UTC is told at login that its zone is not the shop's.
conferir_mensagens quarverp "$(cat "$log")" "O relógio desta estação (@DATAHORA@) está 3 horas adiantado em relação ao relógio da loja (@DATAHORA@), que é o do estado da empresa: o fuso horário desta estação (UTC+00:00) não é o da loja. Confira o fuso horário da estação (e se ela ainda segue um horário de verão que acabou): o que ela grava é datado pelo relógio da loja, que fica errado numa estação de fuso errado cujo relógio foi acertado à mão.
$oferta_contas_formas
Novo usuário cadastrado /  / Matrícula: 1 / Senha inicial: ****
Informações do certificado digital: /  / Nº de série: 03EA / CN: EMPRESA DEMONSTRACAO LTDA:11222333000181 / CNPJ: 11.222.333/0001-81 / Validade: @DATAHORA@ /  / Biblioteca: OpenSSL /  / Confirma o carregamento do arquivo?
$certificado_proprio
Confirma o ambiente de produção? /  / Os documentos fiscais emitidos a partir de agora terão validade jurídica e serão enviados à SEFAZ de produção.
$chave_propria
ATENÇÃO /  / A impressão do valor aproximado dos tributos em documentos fiscais de venda a consumidor final é obrigatória pela Lei Federal nº 12.741/2012. / O método de cálculo do valor aproximado encontra-se DESATIVADO no sistema. / Acesse o menu Manutenção -> Parâmetros -> Fiscal e informe o método de cálculo. / Clique em OK para continuar sem a impressão do valor aproximado dos tributos.
NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?
Número da NFSe: 70001 / Código de verificação: VQ070001
Número da NFSe: 70001 / Código de verificação: VQ070001 /  / NFS-E CANCELADA
NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?
Método: Consultar o Lote de Rps / Lote: 4102 / Protocolo:  / Situação: true / Sucesso: FALHA /   / Erros: / Código...: X203 / Mensagem.: Não foi retornado nenhuma NFSe. / Correção.: 
Cancelamento de NFS-e /  / Código de cancelamento: 1 / Justificativa: Servico prestado em duplicidade /  / Confirma o cancelamento da NFS-e com as informações acima?
Método: Cancelar NFSe / Numero da NFSe: 70002 / Série da NFSe:  /   / Situação:  / Sucesso: FALHA /   / Erros: / Código...: 1305 / Mensagem.: NFS-e com guia de recolhimento emitida não pode ser cancelada. / Correção.: 
Cancelamento de NFS-e /  / Código de cancelamento: 1 / Justificativa: Servico prestado em duplicidade /  / Confirma o cancelamento da NFS-e com as informações acima?"
# (the city's answers the test provokes, logged as the note register logs a
# refusal: the RPS not converted yet, the first cancellation refused)
erros_esperados=('EnviarNFSe \[ID=[0-9]+; RPS=[0-9]+\]: .*X203' 'CancelarNFSe \[ID=[0-9]+; NFSe=70002; RPS=[0-9]+\]: .*1305')
conferir_logs "$raiz/casa"

# Every request the program sent valid by the city's schema of its
# operation, and its XML signature sound by the certificate's authority;
# every answer the service gave valid by its schema.
pedido_schema() {
  case "$1" in
    envioLoteRPS) echo PedidoEnvioLoteRPS_v01.xsd ;; envioRPS) echo PedidoEnvioRPS_v01.xsd ;;
    consultaLote) echo PedidoConsultaLote_v01.xsd ;; consultaNFe) echo PedidoConsultaNFe_v01.xsd ;;
    cancelamentoNFe) echo PedidoCancelamentoNFe_v01.xsd ;; *) echo "" ;;
  esac
}
resposta_schema() {
  case "$1" in
    envioLoteRPS) echo RetornoEnvioLoteRPS_v01.xsd ;; envioRPS) echo RetornoEnvioRPS_v01.xsd ;;
    consultaLote | consultaNFe) echo RetornoConsulta_v01.xsd ;; cancelamentoNFe) echo RetornoCancelamentoNFe_v01.xsd ;;
    *) echo "" ;;
  esac
}
for arquivo in "$raiz"/cidade/pedidos/*.xml; do
  [ -f "$arquivo" ] || falha "no request reached the city: $(cat "$raiz/cidade.saida")"
  operacao="$(basename "$arquivo" .xml | cut -d- -f2)"
  schema="$(pedido_schema "$operacao")"
  [ -n "$schema" ] || falha "a request of an operation the test does not expect: $arquivo"
  saida_xmllint="$(xmllint --noout --nonet --schema "$schemas/$schema" "$arquivo" 2>&1)" ||
    falha "the program's request $(basename "$arquivo") is not valid by $schema: $saida_xmllint"
  saida_xmlsec="$(xmlsec1 --verify --trusted-pem "$raiz/cidade/ca.pem" "$arquivo" 2>&1)" ||
    falha "the XML signature of the program's request $(basename "$arquivo") does not verify: $saida_xmlsec"
done
for arquivo in "$raiz"/cidade/respostas/*.xml; do
  operacao="$(basename "$arquivo" .xml | cut -d- -f2)"
  schema="$(resposta_schema "$operacao")"
  saida_xmllint="$(xmllint --noout --nonet --schema "$schemas/$schema" "$arquivo" 2>&1)" ||
    falha "the fake city's answer $(basename "$arquivo") is not valid by $schema: $saida_xmllint"
done
# The operations, in the order the user's actions make them (each
# cancellation followed by the note's query).
[ "$(tr '\n' ' ' < "$raiz/cidade/recebidas.txt")" = "envioLoteRPS consultaLote consultaNFe consultaNFe envioLoteRPS consultaLote consultaNFe cancelamentoNFe consultaNFe cancelamentoNFe consultaNFe " ] ||
  falha "not the operations the user's actions make: $(cat "$raiz/cidade/recebidas.txt")"
# The layout's signature strings: the two RPS and the two cancellations,
# each signed by the certificate's key.
! grep -q '^FALHA' "$raiz/cidade/assinaturas.txt" || falha "a signature string does not verify: $(cat "$raiz/cidade/assinaturas.txt")"
[ "$(cut -d' ' -f1-3 "$raiz/cidade/assinaturas.txt" | tr '\n' ' ')" = "ok RPS 1 ok RPS 2 ok cancelamento 70002 ok cancelamento 70002 " ] ||
  falha "not the signature strings of the two RPS and the two cancellations: $(cat "$raiz/cidade/assinaturas.txt")"
# The notes: the first the NFS-e 70001 the city converted at once, cancelled
# by the city and found so by its query; the second the NFS-e 70002 of the
# RPS the city converted when asked for it, cancelled as the city confirmed
# it, at the shop's clock: São Paulo's wall time during the run (the
# station's, UTC, three hours ahead, would fall outside it).
final="$(ler_banco "$notas")"
[ "$final" = "MODELO 3E NUMERO 70001 NFE_CHAVE VQ070001 SITUACAO 1 XML 1 RPS_NUMERO 1 DATA_CANCELAMENTO 1 MODELO 3E NUMERO 70002 NFE_CHAVE VQ070002 SITUACAO 1 XML 1 RPS_NUMERO 2 DATA_CANCELAMENTO 1" ] ||
  falha "the service notes are not the city's two NFS-e, both cancelled: $final"
cancelada="$(ler_banco "select cast(NFE_DATAHORA_CANCELAMENTO as varchar(24)) QUANDO from NOTASFISCAIS
  where MODELO = '3E' and NUMERO = 70002;" | sed -n 's/^QUANDO //p' | cut -c1-19)"
[[ ! "$cancelada" < "${antes%:*}" && ! "$cancelada" > "$depois" ]] ||
  falha "the NFS-e 70002 is not cancelled at the shop's clock (São Paulo's, between $antes and $depois): $cancelada"
# The first NFS-e's DANFSe, read alone: the number, the code and the values
# the city gave (the 100,00 service at 2 %: the base 100,00, the ISS 2,00).
danfse="$(find "$dados/ArquivosNFSe" -name '70001*.pdf' 2>/dev/null | head -1)"
[ -n "$danfse" ] || falha "no DANFSe of the NFS-e 70001 saved: $(ls -R "$dados" 2>&1 | head -40)"
texto="$(pdftotext -layout "$danfse" - 2>&1)" || falha "the DANFSe's PDF: $texto"
for esperado in 70001 VQ070001 "ANA CLIENTE DA SILVA"; do
  grep -qF -- "$esperado" <<< "$texto" || falha "the DANFSe has no \"$esperado\""
done
# (issued on the shop's day, São Paulo's, at the hour the city gave)
dia_antes="$(date -d "$antes" '+%d/%m/%Y')" dia_depois="$(date -d "$depois" '+%d/%m/%Y')"
grep -qE "($dia_antes|$dia_depois) 09:30:00" <<< "$texto" || falha "the DANFSe is not of the shop's day at the city's hour"
grep -qE '^0*01\.07 +0,00 +100,00 +2,00 +2,00 +100,00 *$' <<< "$texto" ||
  falha "the DANFSe's values are not the city's: $(grep -A1 'BASE DE CÁLCULO' <<< "$texto")"

# Nothing written in the prefix.
conferir_instalacao
echo "ok"
