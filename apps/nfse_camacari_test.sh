#!/usr/bin/env bash
# An NFS-e city of the ABRASF 2.01 layout, Camaçari, as an ordinary user
# meets it on the installed copy ($1: the read-only prefix of the README's
# install command, the fixture QUARV_instalado; apps/passos-teste.sh:
# usuario_da_instalacao): QUARVERP started from the prefix's link, driven
# through its own menu and windows by a step file (QUARV_ROTEIRO),
# offscreen, on the new database it makes. The user registers the seller, a
# client, a supplier and a service of the list of services with its tax rule;
# enters the company's city (Camaçari, from the search), municipal
# registration, A1 certificate and the authorities the station trusts in the
# parameters window, and types the member's addresses and namespace in the
# NFS-e page's "Endereços..."; then sells the service three times, each sale
# made an RPS and issued from the note window, against the city's server
# (the tests' fake one, a process of its own, $2; cidade_falsa_camacari.cpp
# tells what it answers):
# - the first RPS the city receives but has not processed yet: the note
#   stays an RPS, and so it stays on its first "Consultar" (the query by
#   RPS answers that it is not processed yet); the second "Consultar"
#   converts it into the NFS-e with the city's number, verification code and
#   date; "Consultar" on the NFS-e (the query by number) then reports it, and
#   the next, once the city has substituted it by another NFS-e, tells so,
#   the note becomes cancelled (a substituted NFS-e no longer holds) and the
#   substitute, fetched from the city by its number, is recorded beside it;
# - the second, issued at once, cancelled at the city hall: "Consultar" gives
#   it cancelled, and the note becomes cancelled;
# - the third cancelled from the note window: refused first with the city's
#   error list (shown, the note left as it was), confirmed the second time,
#   the note recorded cancelled at the instant the city gives;
# - the fourth, not processed at first either, converted by the query by RPS
#   into an NFS-e the city hall has already cancelled: the note becomes that
#   NFS-e, cancelled;
# - the second queried again, once the city lists the later NFS-e beside it
#   (it reads the range of one number as open, the newest first): the note's
#   own NFS-e is reported.
# Every message the program sent and every answer of the city is valid by
# xmllint against the layout's schema the install ships.
# Run as root, the program runs as "nobody". The step file, the logs, the
# pictures and the exchanged messages stay in build/test-output/nfse-camacari.
# Run by CTest through cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
cidade_falsa="$2"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/nfse-camacari"
iniciar_raiz quarv-nfse-camacari
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs" "$saida/mensagens"
  cp -r "$raiz"/fotos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$saida"/ 2>/dev/null
  cp "$raiz"/cidade/recebidas.txt "$saida"/ 2>/dev/null
  cp "$raiz"/cidade/camacari/*.xml "$saida/mensagens/" 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

iniciar_corrida_nfse "$1" "$cidade_falsa"

# The note window's "Consultar" ($1: the picture's name), the notes then
# checked (aguardar).
passos_consultar() { printf '%s\n' "clique btnConsultar" "espera 2000" "foto $1.png" "aguarda @RAIZ@/$1.ok"; }
# The note window closed, back to the main window.
passos_fechar_nota() { printf '%s\n' "janela FormNotasFiscais" "clique BtFechar" "janela FormPrincipal"; }

# The service notes, in the order they were made, one a line: model, number,
# RPS number, verification code, situation, whether the NFS-e's XML is kept,
# the issue day and the cancellation's time ("-" for none).
notas() {
  printf 'set list on;\n%s\n' "select trim(MODELO) || ' ' || NUMERO || ' RPS ' || coalesce(RPS_NUMERO, '-') || ' ' ||
    coalesce(nullif(trim(NFE_CHAVE), ''), '-') || ' SITUACAO ' || SITUACAO || ' XML ' || iif(REPOSITORIO_ID is null, 0, 1) ||
    ' ' || cast(DATAEMISSAO as date) || ' ' || coalesce(cast(cast(NFE_DATAHORA_CANCELAMENTO as time) as varchar(13)), '-') NOTA
    from NOTASFISCAIS where MODELO in ('3E', '3R') order by ID_NOTAFISCAL;" |
    como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" FIREBIRD_LOCK="$raiz/execucao/firebird" \
      isql-fb -q -user SYSDBA "$dados/DADOS/QUARV.FDB" 2>&1 | sed -n 's/^NOTA *//p'
}
# aguardar PICTURE WHAT NOTES...: once the running program has taken the
# picture, the service notes are exactly NOTES (one an argument; WHAT says
# what is checked); then the program goes on ("aguarda PICTURE.ok").
aguardar() {
  local marca="$1" oque="$2" obtidas
  shift 2
  esperar_foto "$marca" "$oque"
  obtidas="$(notas)"
  [ "$obtidas" = "$(printf '%s\n' "$@")" ] ||
    falha "$oque: the service notes are not those expected."$'\n'"expected:"$'\n'"$(printf '%s\n' "$@")"$'\n'"found:"$'\n'"$obtidas"
  touch "$raiz/$marca.ok"
  chmod 644 "$raiz/$marca.ok"
}
# The notes after each step of the city's: the first an RPS ("Em edição",
# its RPS kept) until the city converts it, then its NFS-e (the city's
# number, code and day: the RPS's next), cancelled once substituted, its
# substitute beside it; the second cancelled as the city hall did; the third
# left as it was by the refused cancellation; the fourth converted into its
# NFS-e as cancelled.
conferir_notas() {
  # (the RPS's day, as the program sent it)
  esperar_foto 3-rps-nao-processado "the first RPS sent"
  dia="$(sed -n 's|.*<Rps><IdentificacaoRps>.*</IdentificacaoRps><DataEmissao>\([0-9-]*\)<.*|\1|p' \
    "$raiz"/cidade/camacari/01-pedido-*.xml)"
  local rps="3R 1 RPS - - SITUACAO 4 XML 1 $dia -"
  aguardar 3-rps-nao-processado "the RPS the city has not processed" "$rps"
  aguardar 4-rps-ainda-nao-processado "the RPS queried before the city processed it" "$rps"
  # (the city issues the NFS-e of an RPS it processes later on the RPS's
  # next day)
  convertida="$(date -d "$dia +1 day" +%Y-%m-%d)"
  local nfse="3E 700001 RPS 1 CAM700001 SITUACAO"
  aguardar 5-rps-convertido "the RPS converted" "$nfse 0 XML 1 $convertida -"
  aguardar 6-nfse-consultada "the NFS-e queried" "$nfse 0 XML 1 $convertida -"
  # (the substitute the city hall issued, of the first RPS's declaration)
  local substituta="3E 700009 RPS 1 CAM700009 SITUACAO 0 XML 1 $convertida -"
  aguardar 7-nfse-substituida "the NFS-e substituted and its substitute" "$nfse 1 XML 1 $convertida -" "$substituta"
  aguardar 9-nfse-cancelada-na-prefeitura "the NFS-e cancelled at the city hall" "$nfse 1 XML 1 $convertida -" \
    "$substituta" "3E 700002 RPS 2 CAM700002 SITUACAO 1 XML 1 $dia 11:30:00.0000"
  local outras=("$substituta" "3E 700002 RPS 2 CAM700002 SITUACAO 1 XML 1 $dia 11:30:00.0000")
  aguardar 11-cancelamento-recusado "the NFS-e whose cancellation the city refused" "$nfse 1 XML 1 $convertida -" \
    "${outras[@]}" "3E 700003 RPS 3 CAM700003 SITUACAO 0 XML 1 $dia -"
  outras+=("3E 700003 RPS 3 CAM700003 SITUACAO 1 XML 1 $dia 12:45:00.0000")
  esperar_foto 14-rps-ainda-nao-processado "the fourth RPS queried"
  quarto="$(sed -n 's|.*<Rps><IdentificacaoRps>.*</IdentificacaoRps><DataEmissao>\([0-9-]*\)<.*|\1|p' \
    "$raiz"/cidade/camacari/14-pedido-*.xml)"
  aguardar 14-rps-ainda-nao-processado "the fourth RPS queried before the city processed it" \
    "$nfse 1 XML 1 $convertida -" "${outras[@]}" "3R 4 RPS - - SITUACAO 4 XML 1 $quarto -"
  finais=("$nfse 1 XML 1 $convertida -" "${outras[@]}"
    "3E 700004 RPS 4 CAM700004 SITUACAO 1 XML 1 $(date -d "$quarto +1 day" +%Y-%m-%d) -")
  aguardar 15-rps-convertido-cancelado "the fourth RPS converted into an NFS-e the city hall cancelled" "${finais[@]}"
  aguardar 17-nfse-consultada-de-novo "the second NFS-e queried beside the later ones" "${finais[@]}"
}

{
  cat <<'PASSOS'
janela FormPrincipal
PASSOS
  passos_funcionario
  passos_cliente
  passos_fornecedor
  passos_cadastros_basicos
  cat <<'PASSOS'
# The services' tax rule: ISS at 2 %; the service (of the list of services'
# item 1.07).
PASSOS
  passos_tributacao_iss
  cat <<'PASSOS'
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
PASSOS
  passos_produto 'SUPORTE TECNICO' 2 00000000 4 0 100 $'aba PCEdicao 2\ntexto edLST 107'
  cat <<'PASSOS'
# The company in Camaçari: its city from the search, its municipal
# registration; the A1 certificate, the authorities the station trusts; the
# member's addresses and its service's namespace typed in the NFS-e page
# ("Endereços..."); the parameters saved.
PASSOS
  passos_empresa_na_cidade CAMAÇARI 54321 1-cidade
  passos_enderecos_nfse @CIDADE@/camacari 2-enderecos-nfse "texto edtNameSpace http://nfse.abrasf.org.br"
  cat <<'PASSOS'
# The first RPS: received, not processed yet; queried twice by RPS (not yet,
# then converted), then twice by number (as issued, then substituted).
PASSOS
  passos_rps 1 3-gerar-rps 3-rps 3-rps-nao-processado
  echo "aguarda @RAIZ@/3-rps-nao-processado.ok"
  passos_consultar 4-rps-ainda-nao-processado
  passos_consultar 5-rps-convertido
  passos_consultar 6-nfse-consultada
  passos_consultar 7-nfse-substituida
  passos_fechar_nota
  cat <<'PASSOS'
# The second: issued at once, its DANFSe shown; cancelled at the city hall.
PASSOS
  passos_rps 1 8-gerar-rps 8-rps 8-nfse-emitida
  printf '%s\n' "janela FormVisualizaRelatorio" "clique btFecha" "janela FormNotasFiscais"
  passos_consultar 9-nfse-cancelada-na-prefeitura
  passos_fechar_nota
  cat <<'PASSOS'
# The third: issued, then cancelled from the note window, refused first.
PASSOS
  passos_rps 1 10-gerar-rps 10-rps 10-nfse-emitida
  cat <<'PASSOS'
janela FormVisualizaRelatorio
clique btFecha
janela FormNotasFiscais
PASSOS
  passos_cancelar_nfse 11-cancelamento-recusado
  echo "aguarda @RAIZ@/11-cancelamento-recusado.ok"
  passos_cancelar_nfse 12-nfse-cancelada
  passos_fechar_nota
  cat <<'PASSOS'
# The fourth: received, not processed yet; converted by the second query by
# RPS into an NFS-e the city hall has cancelled.
PASSOS
  passos_rps 1 13-gerar-rps 13-rps 13-rps-nao-processado
  passos_consultar 14-rps-ainda-nao-processado
  passos_consultar 15-rps-convertido-cancelado
  cat <<'PASSOS'
# The second again, found by the window's search (by its code: the third
# note, the substitute the second), queried once more, when the city lists
# the later NFS-e beside it.
PASSOS
  passos_localizar_nota 3 16-pesquisa
  passos_consultar 17-nfse-consultada-de-novo
  echo fim
} | sed -e "s|@RAIZ@|$raiz|g" -e "s|@CIDADE@|$url_cidade|g" > "$raiz/quarverp.roteiro"
rodar_quarverp_e_parar_cidade conferir_notas
# The day the city received the first batch (the RPS's), as the program
# shows it.
mensagens="$raiz/cidade/camacari"
recebido="$(sed -n 's|.*<DataRecebimento>\([0-9-]*\)T.*|\1|p' "$mensagens"/01-resposta-*.xml)"
[ -n "$recebido" ] || falha "the city answered no batch: $(ls "$mensagens")"
data="$(date -d "$recebido" +%d/%m/%Y)"
data4="$(date -d "$(sed -n 's|.*<DataRecebimento>\([0-9-]*\)T.*|\1|p' "$mensagens"/14-resposta-*.xml)" +%d/%m/%Y)"
mensagens_da_conta
conferir_mensagens quarverp "$(cat "$log")" "$oferta_contas_formas
Novo usuário cadastrado /  / Matrícula: 1 / Senha inicial: ****
Informações do certificado digital: /  / Nº de série: 03E9 / CN: EMPRESA DEMONSTRACAO LTDA:11222333000181 / CNPJ: 11.222.333/0001-81 / Validade: @DATAHORA@ /  / Biblioteca: OpenSSL /  / Confirma o carregamento do arquivo?
$certificado_proprio
$chave_propria
ATENÇÃO /  / A impressão do valor aproximado dos tributos em documentos fiscais de venda a consumidor final é obrigatória pela Lei Federal nº 12.741/2012. / O método de cálculo do valor aproximado encontra-se DESATIVADO no sistema. / Acesse o menu Manutenção -> Parâmetros -> Fiscal e informe o método de cálculo. / Clique em OK para continuar sem a impressão do valor aproximado dos tributos.
NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?
Método: Enviar Lote Síncrono / Lote: 1 / Data: $data / Protocolo: CAM-1 / Sucesso: FALHA /   / Erros: / Código...: E92 / Mensagem.: Esse RPS ainda não foi processado: consulte-o mais tarde. / Correção.:  / --------- / Código...: X202 / Mensagem.: Lista de NFSe não encontrada! (ListaNfse) / Correção.: 
Método: Consultar NFSe Por Rps / Número do RPS: 1 / Série do RPS: 1 / Sucesso: FALHA /   / Erros: / Código...: E92 / Mensagem.: Esse RPS ainda não foi processado: consulte-o mais tarde. / Correção.: Aguarde o processamento do lote. / --------- / Código...: X203 / Mensagem.: Não foi retornado nenhuma NFSe. / Correção.: 
Número da NFSe: 700001 / Código de verificação: CAM700001
Número da NFSe: 700001 / Código de verificação: CAM700001 /  / NFS-E SUBSTITUÍDA pela NFS-e 700009
A NFS-e 700009, que substituiu a NFS-e 700001, foi registrada.
NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?
Número da NFSe: 700002 / Código de verificação: CAM700002 /  / NFS-E CANCELADA
NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?
Cancelamento de NFS-e /  / Código de cancelamento: 2 / Justificativa: Servico prestado em duplicidade /  / Confirma o cancelamento da NFS-e com as informações acima?
Método: Cancelar NFSe / Numero da NFSe: 700003 / Série da NFSe:  /   / Situação:  / Sucesso: FALHA /   / Erros: / Código...: E79 / Mensagem.: Nota fiscal com guia de recolhimento paga / Correção.: Solicite o cancelamento na prefeitura
Cancelamento de NFS-e /  / Código de cancelamento: 2 / Justificativa: Servico prestado em duplicidade /  / Confirma o cancelamento da NFS-e com as informações acima?
NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?
Método: Enviar Lote Síncrono / Lote: 4 / Data: $data4 / Protocolo: CAM-4 / Sucesso: FALHA /   / Erros: / Código...: E92 / Mensagem.: Esse RPS ainda não foi processado: consulte-o mais tarde. / Correção.:  / --------- / Código...: X202 / Mensagem.: Lista de NFSe não encontrada! (ListaNfse) / Correção.: 
Método: Consultar NFSe Por Rps / Número do RPS: 4 / Série do RPS: 1 / Sucesso: FALHA /   / Erros: / Código...: E92 / Mensagem.: Esse RPS ainda não foi processado: consulte-o mais tarde. / Correção.: Aguarde o processamento do lote. / --------- / Código...: X203 / Mensagem.: Não foi retornado nenhuma NFSe. / Correção.: 
Número da NFSe: 700002 / Código de verificação: CAM700002 /  / NFS-E CANCELADA"
# (the city's answers that the first RPS is not processed yet, and its
# refusal of the first cancellation, logged as the note register logs a
# refusal)
erros_esperados=('EnviarNFSe \[ID=[0-9]+; RPS=[14]\]: .*E92' 'ConsultarRPS \[ID=[0-9]+; RPS=[14]\]: .*E92'
  'CancelarNFSe \[ID=[0-9]+; NFSe=700003; RPS=3\]: .*E79')
conferir_logs "$raiz/casa"

# Every window shown passes the layout check: the faults written beside each
# picture, none.
[ -n "$(find "$raiz/fotos" -name '*.layout.txt')" ] || falha "no window pictured: $(ls "$raiz/fotos")"
defeitos="$(find "$raiz/fotos" -name '*.layout.txt' -size +0c -exec sh -c 'echo "== $1"; cat "$1"' _ {} \;)"
[ -z "$defeitos" ] || falha "windows with layout faults:"$'\n'"$defeitos"

# What reached the city, each operation at the address and under the action
# typed, in the order of the user's clicks (a query by number after each
# cancellation request, as the component does, and the substitute's after
# the query that found the first substituted).
esperadas="RecepcionarLoteRpsSincrono ConsultarNfsePorRps ConsultarNfsePorRps ConsultarNfsePorFaixa ConsultarNfsePorFaixa"
esperadas+=" ConsultarNfsePorFaixa RecepcionarLoteRpsSincrono ConsultarNfsePorFaixa RecepcionarLoteRpsSincrono CancelarNfse ConsultarNfsePorFaixa"
esperadas+=" CancelarNfse ConsultarNfsePorFaixa RecepcionarLoteRpsSincrono ConsultarNfsePorRps ConsultarNfsePorRps"
esperadas+=" ConsultarNfsePorFaixa"
recebidas="$(sed -n "s|^POST /camacari http://nfse.abrasf.org.br/||p" "$raiz/cidade/recebidas.txt" | tr '\n' ' ' | sed 's/ $//')"
[ "$recebidas" = "$esperadas" ] || falha "not the operations the user asked for: $(cat "$raiz/cidade/recebidas.txt")"
# Every message the program sent and every answer the city gave, valid by the
# layout's schema as the install ships it.
esquema="$prefixo/lib/quarv/Schemas/ABRASF/2.01/nfse_v201.xsd"
[ -f "$esquema" ] || falha "the install ships no ABRASF 2.01 schema: $esquema"
[ "$(ls "$mensagens"/*-pedido-*.xml | wc -l)" = 17 ] && [ "$(ls "$mensagens"/*-resposta-*.xml | wc -l)" = 17 ] ||
  falha "not seventeen messages and seventeen answers: $(ls "$mensagens")"
for arquivo in "$mensagens"/*.xml; do
  xmllint --noout --schema "$esquema" "$arquivo" > "$raiz/xmllint.saida" 2>&1 ||
    falha "$(basename "$arquivo") is not valid by the layout's schema: $(cat "$raiz/xmllint.saida")"
done

# The notes at the end, as the last query left them.
obtidas="$(notas)"
[ "$obtidas" = "$(printf '%s\n' "${finais[@]}")" ] ||
  falha "the service notes are not the city's NFS-e as it answered them:"$'\n'"$obtidas"$'\n'"expected:"$'\n'"$(printf '%s\n' "${finais[@]}")"

# Nothing written in the prefix: the program folder and the machine-wide
# settings folder are as the install left them.
conferir_instalacao
echo "ok"
