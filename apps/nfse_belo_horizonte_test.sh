#!/usr/bin/env bash
# Belo Horizonte's NFS-e as a shop there meets it, on the installed copy
# ($1: the read-only prefix, the fixture QUARV_instalado), QUARVERP driven
# through its own menu and windows by a step file (QUARV_ROTEIRO), offscreen,
# on the new database it makes, against the city's service faked by a process
# of its own ($2, answering from the city's schema $3, which it validates
# every message and answer against, verifying the signatures). The user
# registers the seller, a client, the service and its ISS rule; enters the
# company's city (Belo Horizonte), municipal registration, A1 certificate,
# the authorities the station trusts, the city's service code and the
# member's addresses in the parameters window; then, from the note window:
# - issues an RPS of a sale of the service: the city takes the batch (its
#   protocol) but has not processed it when its situation and the batch are
#   queried (its message shown): the note stays the RPS, as it does when
#   "Consultar" first finds it not processed either; "Consultar" then finds
#   its NFS-e by the RPS, which the note becomes;
# - "Consultar" on the NFS-e reports it (by its number); its cancellation is
#   refused by the city first (its error list shown, the note left
#   authorised) and confirmed the second time, the note recorded cancelled at
#   the instant the city gives;
# - issues a second RPS, which the city processes at once (its NFS-e from the
#   batch's query); "Consultar" reports it authorised, and after the city
#   cancelled it on its own side reports it cancelled, the note recorded so.
# Run as root, the program runs as "nobody". The step file, the logs, the
# pictures and the messages exchanged stay in
# build/test-output/nfse-belo-horizonte. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
cidade_falsa="$2"
schema="$3"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/nfse-belo-horizonte"
iniciar_raiz quarv-nfse-bh
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  if [ -n "$pid_cidade" ]; then
    kill "$pid_cidade"
    wait "$pid_cidade" 2>/dev/null
    pid_cidade=""
  fi
  rm -rf "$saida"
  mkdir -p "$saida/logs" "$saida/trocas"
  cp -r "$raiz"/fotos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$saida"/ 2>/dev/null
  cp "$raiz"/cidade/recebidas.txt "$raiz"/cidade/falhas.txt "$saida"/ 2>/dev/null
  cp "$raiz"/cidade/trocas/* "$saida/trocas/" 2>/dev/null
  mkdir -p "$saida/guardados"
  find "$dados/ArquivosNFSe" -type f -exec cp {} "$saida/guardados/" \; 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

# The fake city, with the authority of its certificates and the A1
# certificate of the new database's demonstration company.
iniciar_corrida_nfse "$1" "$cidade_falsa" "$raiz/cidade" "$schema"

# A sale of the service for cash, its RPS generated and sent from the note
# window ($1: the pictures' prefix); the batch's situation polled by the
# program for a few seconds.
passos_rps() {
  cat <<PASSOS
janela FormPrincipal
PASSOS
  passos_venda 2 1
  cat <<PASSOS
clique btnGerarNotaFiscal
janela dlgGerarNotaFiscal
espera 500
linha cbModelo 4
espera 300
clique btnGerar
janela FormNotasFiscais
espera 1000
foto $1-rps.png
resposta Sim Confirma o envio?
clique btnImprimir
espera 9000
PASSOS
}
passos_cancelar() {
  printf '%s\n' "entrada 2" "entrada Servico prestado em duplicidade" "resposta Sim Confirma o cancelamento" \
    "clique btnCancelarNFe" "espera 3000" "foto $1.png"
}

{
  cat <<'PASSOS'
janela FormPrincipal
foto 0-principal.png
PASSOS
  passos_funcionario
  passos_cliente
  passos_fornecedor
  passos_cadastros_basicos
  passos_tributacao_iss
  printf '%s\n' "foto 1-tributacoes.png" "janela FormPrincipal" "menu ProdutosServios1" "janela FormProdutos"
  passos_produto 'ARROZ TIPO 1 5KG' 1 10063021 4 15 25
  passos_produto 'SUPORTE TECNICO' 2 00000000 4 0 100 $'aba PCEdicao 2\ntexto edLST 107'
  cat <<'PASSOS'
foto 1-produtos.png
# The company in Belo Horizonte: its city from the search, its municipal
# registration; the A1 certificate, the authorities the station trusts; the
# city's service code and the member's addresses in the NFS-e page.
PASSOS
  passos_empresa_na_cidade 'BELO HORIZONTE' 12345 2-cidade
  cat <<'PASSOS'
texto edCodigoTributacaoMunicipio 010700188
foto 3-fiscal.png
clique btnEnderecosNFSe
janela dlgEnderecosNFSe
texto edtProducao @CIDADE@/bhiss
texto edtHomologacao @CIDADE@/bhiss
foto 4-enderecos-nfse.png
clique btnOk
janela FormParametros
espera 300
clique BtGravar
espera 1000
PASSOS
  # The first RPS: the batch not processed yet, the note left the RPS.
  passos_rps 5
  cat <<'PASSOS'
foto 5-rps-nao-processado.png
# The RPS queried while the city has not processed it: still the RPS;
# queried again, its NFS-e found, then reported by its number.
clique btnConsultar
espera 3000
foto 6-rps-nao-processado.png
clique btnConsultar
espera 3000
foto 6-rps-consultado.png
clique btnConsultar
espera 3000
foto 7-nfse-consultada.png
PASSOS
  passos_cancelar 8-cancelamento-recusado
  passos_cancelar 9-nfse-cancelada
  printf '%s\n' "clique BtFechar"
  # The second RPS, processed at once: its DANFSe previewed.
  passos_rps 10
  cat <<'PASSOS'
janela FormVisualizaRelatorio
foto 10-danfse.png
clique btFecha
janela FormNotasFiscais
clique btnConsultar
espera 3000
foto 11-nfse-autorizada.png
clique btnConsultar
espera 3000
foto 12-nfse-cancelada-pela-cidade.png
fim
PASSOS
} | sed -e "s|@RAIZ@|$raiz|g" -e "s|@CIDADE@|$url_cidade|g" > "$raiz/quarverp.roteiro"
rodar_quarverp_e_parar_cidade
# Every message the program sent valid by the city's schema, its signatures
# sound; every answer of the city valid as well.
[ -f "$raiz/cidade/falhas.txt" ] || falha "the fake city wrote no list of failures"
[ ! -s "$raiz/cidade/falhas.txt" ] || falha "the city found faults: $(cat "$raiz/cidade/falhas.txt")"
# The messages shown: the batch not processed yet, with the city's own,
# and the RPS at its first query; the NFS-e reported; the city's refusal of the first cancellation; the second
# NFS-e reported authorised, then cancelled.
mensagens_da_conta
cancelamento="Cancelamento de NFS-e /  / Código de cancelamento: 2 / Justificativa: Servico prestado em duplicidade /  / Confirma o cancelamento da NFS-e com as informações acima?"
envio="NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?"
conferir_mensagens quarverp "$(cat "$log")" "$oferta_contas_formas
Novo usuário cadastrado /  / Matrícula: 1 / Senha inicial: ****
Informações do certificado digital: /  / Nº de série: 03E9 / CN: EMPRESA DEMONSTRACAO LTDA:11222333000181 / CNPJ: 11.222.333/0001-81 / Validade: @DATAHORA@ /  / Biblioteca: OpenSSL /  / Confirma o carregamento do arquivo?
$certificado_proprio
$chave_propria
ATENÇÃO /  / A impressão do valor aproximado dos tributos em documentos fiscais de venda a consumidor final é obrigatória pela Lei Federal nº 12.741/2012. / O método de cálculo do valor aproximado encontra-se DESATIVADO no sistema. / Acesse o menu Manutenção -> Parâmetros -> Fiscal e informe o método de cálculo. / Clique em OK para continuar sem a impressão do valor aproximado dos tributos.
$envio
Método: Consultar o Lote de Rps / Lote:  / Protocolo: PBH1 / Situação: 3 / Sucesso: FALHA /   / Erros: / Código...: E92 / Mensagem.: Esse RPS foi enviado para a nossa base de dados, mas ainda não foi processado / Correção.: Faça uma nova consulta mais tarde.
Método: Consultar NFSe Por Rps / Número do RPS: 1 / Série do RPS: 1 / Sucesso: FALHA /   / Erros: / Código...: E92 / Mensagem.: Esse RPS foi enviado para a nossa base de dados, mas ainda não foi processado / Correção.: Faça uma nova consulta mais tarde.
Número da NFSe: 900001 / Código de verificação: CV900001
$cancelamento
Método: Cancelar NFSe / Numero da NFSe: 900001 / Série da NFSe:  /   / Situação:  / Sucesso: FALHA /   / Erros: / Código...: E79 / Mensagem.: Nota fiscal com guia de recolhimento paga / Correção.: Solicite o cancelamento na prefeitura
$cancelamento
$envio
Número da NFSe: 900002 / Código de verificação: CV900002
Número da NFSe: 900002 / Código de verificação: CV900002 /  / NFS-E CANCELADA"
# What reached the city, in order: the first batch, its situation polled and
# the batch queried; the RPS queried twice; the NFS-e queried; each cancellation
# followed by the program's query of the note; the second batch, processed;
# the second NFS-e queried twice.
esperadas="RecepcionarLoteRps EnviarLoteRpsEnvio
$(for _ in 1 2 3 4 5; do echo "ConsultarSituacaoLoteRps ConsultarSituacaoLoteRpsEnvio"; done)
ConsultarLoteRps ConsultarLoteRpsEnvio
ConsultarNfsePorRps ConsultarNfseRpsEnvio
ConsultarNfsePorRps ConsultarNfseRpsEnvio
ConsultarNfse ConsultarNfseFaixaEnvio
CancelarNfse CancelarNfseEnvio
ConsultarNfse ConsultarNfseFaixaEnvio
CancelarNfse CancelarNfseEnvio
ConsultarNfse ConsultarNfseFaixaEnvio
RecepcionarLoteRps EnviarLoteRpsEnvio
ConsultarSituacaoLoteRps ConsultarSituacaoLoteRpsEnvio
ConsultarLoteRps ConsultarLoteRpsEnvio
ConsultarNfse ConsultarNfseFaixaEnvio
ConsultarNfse ConsultarNfseFaixaEnvio"
recebidas="$(sed 's|^http://ws.bhiss.pbh.gov.br/||' "$raiz/cidade/recebidas.txt")"
[ "$recebidas" = "$esperadas" ] || falha "not what the city should have received:"$'\n'"$recebidas"
# The notes: the first the NFS-e its RPS became, cancelled at the instant the
# city confirmed (its refusal recorded nothing), its batch's protocol kept;
# the second the NFS-e of its batch (an authorised batch keeps no protocol),
# cancelled as the city's query gave it, at the instant the city gives.
banco="$dados/DADOS/QUARV.FDB"
notas="$(printf 'set list on;\nselect MODELO, NUMERO, NFE_CHAVE, SITUACAO, NFE_RECIBO, cast(NFE_DATAHORA_CANCELAMENTO as time) CANCELADA from NOTASFISCAIS where MODELO in (%s) order by ID_NOTAFISCAL;\n' "'3E', '3R'" |
  como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" FIREBIRD_LOCK="$raiz/execucao/firebird" \
    isql-fb -q -user SYSDBA "$banco" 2>&1 | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')"
[ "$notas" = "MODELO 3E NUMERO 900001 NFE_CHAVE CV900001 SITUACAO 1 NFE_RECIBO PBH1 CANCELADA 12:45:00.0000 MODELO 3E NUMERO 900002 NFE_CHAVE CV900002 SITUACAO 1 NFE_RECIBO <null> CANCELADA 16:20:00.0000" ] ||
  falha "the service notes are not the NFS-e as the city gave them: $notas"
# Each NFS-e the program keeps is the city's as it gave it: valid by the
# city's schema, the city's signature sound.
for numero in 900001 900002; do
  guardada="$(find "$dados/ArquivosNFSe" -name "$numero-nfse.xml" | head -1)"
  [ -n "$guardada" ] || falha "the NFS-e $numero was not kept: $(find "$dados/ArquivosNFSe" -type f)"
  xmllint --noout --schema "$schema" "$guardada" > "$raiz/guardada.saida" 2>&1 ||
    falha "the NFS-e $numero kept is not the city's: $(cat "$raiz/guardada.saida")"
  xmlsec1 --verify --trusted-pem "$raiz/cidade/ca.pem" --id-attr:Id InfNfse "$guardada" > "$raiz/guardada.saida" 2>&1 ||
    falha "the NFS-e $numero kept has not the city's signature: $(cat "$raiz/guardada.saida")"
done
conferir_logs "$raiz/casa"
conferir_instalacao
echo "ok"
