#!/usr/bin/env bash
# What an ordinary user's own actions write, and where, on the installed
# copy ($1: the read-only prefix of the README's install command, the fixture
# QUARV_instalado; apps/passos-teste.sh: usuario_da_instalacao): QUARVERP
# started from the prefix's link by an account whose session gives HOME and
# no XDG_*_HOME folder (the default ones under HOME), the machine-wide
# settings folder the install's (<prefix>/etc/xdg, the README's for such a
# prefix), not the user's to write; driven through its own menu and windows
# by a step file (QUARV_ROTEIRO), offscreen, on the new database it makes.
# The user registers an employee (the seller), a client, a supplier, two
# products (goods and a service of the list of services) and their tax
# rules, sells the goods and generates a model "01" note of the sale,
# previews it (saved to PDF from the preview) and prints it on the station's
# text printer (the print system here a stand-in that keeps the job); then,
# as a shop in Joinville, whose municipal member the program's city table
# names without addresses, enters the company's city, municipal
# registration, A1 certificate and the authorities the station trusts in the
# parameters window, types the member's addresses in the NFS-e page's
# "Endereços...", saves them, and issues an RPS of a sale of the service,
# which reaches the city's server (the tests' fake one, a process of its
# own, $2) at the address typed; the city takes the batch and its query
# gives the NFS-e, which the note becomes: stored with the city's number
# and verification code, its DANFSe saved as PDF with the values the city
# computed and the city hall's CNPJ the user typed; then cancels the NFS-e
# from the note window, which the city refuses first with its error list
# (shown, the note left as it was) and confirms the second time, the note
# recorded cancelled at the instant the city gives. The print's
# layout goes to the user's data folder, the city table the user typed to
# the user's NFS-e table; nothing is written in the prefix (the program
# folder and the machine-wide one).
# Run as root, the program runs as "nobody". The step file, the logs, the
# pictures, the PDF and the printed job stay in
# build/test-output/pastas-usuario. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
cidade_falsa="$2"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/pastas-usuario"
iniciar_raiz quarv-pastas-usuario
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs"
  cp -r "$raiz"/fotos/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$saida"/ 2>/dev/null
  cp "$raiz"/cidade/recebidas.txt "$saida"/ 2>/dev/null
  find "$dados/ArquivosNFSe" -name '*.pdf' -exec cp {} "$saida/" \; 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,arquivos,cidade,bin}
usuario_da_instalacao "$1"
prefixo="$prefixo_instalado"
maquina="$prefixo/etc/xdg"
[ -d "$maquina/Teralim Rudaziza" ] || falha "the install made no machine-wide folder in $maquina"
iniciar_cidade_falsa "$cidade_falsa"
# The station's print system, as far as the programs see it: one text
# printer, whose jobs are kept.
printf '#!/bin/sh\necho Matricial\n' > "$raiz/bin/lpstat"
printf '#!/bin/sh\nfor a; do f="$a"; done\necho "$*" >> "%s/arquivos/lp.txt"\ncp "$f" "%s/arquivos/impressao-$(ls "%s/arquivos" | grep -c "^impressao-").prn"\n' \
  "$raiz" "$raiz" "$raiz" > "$raiz/bin/lp"
chmod 755 "$raiz"/bin/*
sessao_do_usuario "$raiz" "$raiz/bin:"
dados="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP"

# The steps: the registers, the paper note, the company in Joinville,
# the member's addresses and the RPS.
{
  cat <<'PASSOS'
janela FormPrincipal
foto 0-principal.png
# The seller, the first employee.
PASSOS
  passos_funcionario
  cat <<'PASSOS'
# A client with CPF and address, the products' supplier.
PASSOS
  passos_cliente
  passos_fornecedor
  passos_cadastros_basicos
  cat <<'PASSOS'
# The services' tax rule: ISS at 2 %.
PASSOS
  passos_tributacao_iss
  cat <<'PASSOS'
foto 2-tributacoes.png
# The goods and the service (of the list of services' item 1.07).
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
PASSOS
  passos_produto 'ARROZ TIPO 1 5KG' 1 10063021 4 15 25
  passos_produto 'SUPORTE TECNICO' 2 00000000 4 0 100 $'aba PCEdicao 2\ntexto edLST 107'
  cat <<'PASSOS'
foto 3-produtos.png
# A sale of the goods, for cash, and its paper note (model 01).
janela FormPrincipal
PASSOS
  passos_venda 1 2
  cat <<'PASSOS'
foto 4-venda.png
clique btnGerarNotaFiscal
janela dlgGerarNotaFiscal
espera 500
linha cbModelo 1
espera 300
texto frameCFOP/edCodigo 5102
tecla Tab
espera 300
foto 5-gerar-nota-papel.png
clique btnGerar
janela FormNotasFiscais
espera 1000
foto 5-nota-papel.png
# Previewed, saved to PDF from the preview, then printed.
arquivo arquivos/nota-papel.pdf
clique btnVisualizar
janela FormVisualizaRelatorio
espera 500
foto 6-nota-papel-previa.png
clique sbPDF
espera 1000
clique btFecha
janela FormNotasFiscais
clique btnImprimir
janela FormConfiguraImpressao
item cbImpressora Matricial
foto 7-configurar-impressao.png
clique BtOK
janela FormNotasFiscais
espera 1000
foto 7-nota-papel-impressa.png
clique BtFechar
# The same note from the menu's print selection, on the fifth form, "Layout
# Personalizado", with the file it offers: the layout delivered with the
# programs. Previewed and saved to PDF.
janela FormPrincipal
menu NotaFiscal1
janela FormSENotaFiscal
espera 500
item FrameModeloDF/cbModelo 01 - Nota Fiscal
espera 300
item cbLayoutNF Layout Personalizado
texto edNotaInicial 1
texto edNotaFinal 1
foto 7-formulario-5.png
arquivo arquivos/nota-papel-formulario-5.pdf
clique BtVisualizar
janela FormVisualizaRelatorio
espera 500
foto 7-formulario-5-previa.png
clique sbPDF
espera 1000
clique btFecha
janela FormSENotaFiscal
clique BtFechar
# The company in Joinville: its city from the search, its municipal
# registration; the A1 certificate (loaded into the user's store), the
# authorities the station trusts; the city hall's CNPJ and the member's
# addresses typed in the NFS-e page ("Endereços..."); the parameters saved.
PASSOS
  passos_empresa_na_cidade JOINVILLE 12345 8-cidade
  printf '%s\n' "texto edCNPJPrefeitura 83.169.623/0001-10" "foto 9-fiscal.png"
  passos_enderecos_nfse @CIDADE@/joinville 10-enderecos-nfse
  cat <<'PASSOS'
foto 11-parametros.png
# A sale of the service and its RPS, issued from the note window.
PASSOS
  passos_rps 2 12-gerar-rps 12-rps 13-rps-enviado
  cat <<'PASSOS'
# The NFS-e cancelled from the note window: the city refuses the first
# request with its error list, the note left authorised; the second it
# confirms.
janela FormVisualizaRelatorio
clique btFecha
janela FormNotasFiscais
PASSOS
  passos_cancelar_nfse 14-cancelamento-recusado
  passos_cancelar_nfse 15-nfse-cancelada
  echo fim
} | sed -e "s|@RAIZ@|$raiz|g" -e "s|@CIDADE@|$url_cidade|g" > "$raiz/quarverp.roteiro"
rodar_quarverp_e_parar_cidade
mensagens_da_conta
conferir_mensagens quarverp "$(cat "$log")" "$oferta_contas_formas
Novo usuário cadastrado /  / Matrícula: 1 / Senha inicial: ****
Informações do certificado digital: /  / Nº de série: 03E9 / CN: EMPRESA DEMONSTRACAO LTDA:11222333000181 / CNPJ: 11.222.333/0001-81 / Validade: @DATAHORA@ /  / Biblioteca: OpenSSL /  / Confirma o carregamento do arquivo?
$certificado_proprio
$chave_propria
ATENÇÃO /  / A impressão do valor aproximado dos tributos em documentos fiscais de venda a consumidor final é obrigatória pela Lei Federal nº 12.741/2012. / O método de cálculo do valor aproximado encontra-se DESATIVADO no sistema. / Acesse o menu Manutenção -> Parâmetros -> Fiscal e informe o método de cálculo. / Clique em OK para continuar sem a impressão do valor aproximado dos tributos.
NFS-e gerada e pronta para o envio. / Confira todos os dados antes de enviar a NFS-e. /  / Confirma o envio?
Cancelamento de NFS-e /  / Código de cancelamento: 2 / Justificativa: Servico prestado em duplicidade /  / Confirma o cancelamento da NFS-e com as informações acima?
Método: Cancelar NFSe / Numero da NFSe: 900001 / Série da NFSe:  /   / Situação:  / Sucesso: FALHA /   / Erros: / Código...: E79 / Mensagem.: Nota fiscal com guia de recolhimento paga / Correção.: Solicite o cancelamento na prefeitura
Cancelamento de NFS-e /  / Código de cancelamento: 2 / Justificativa: Servico prestado em duplicidade /  / Confirma o cancelamento da NFS-e com as informações acima?"
# (the city's refusal of the first cancellation, logged as the note
# register logs a refusal)
erros_esperados=('CancelarNFSe \[ID=[0-9]+; NFSe=900001; RPS=[0-9]+\]: .*E79')
conferir_logs "$raiz/casa"

# The paper note, read alone: the preview's PDF and the printer's job (ESC/P,
# raw, to the printer chosen).
texto="$(pdftotext -layout "$raiz/arquivos/nota-papel.pdf" - 2>&1)" || falha "the preview's PDF: $texto"
for esperado in 0000001 "ANA CLIENTE DA SILVA" "111.444.777-35" "ARROZ TIPO 1 5KG" "50,00"; do
  grep -qF -- "$esperado" <<< "$texto" || falha "the preview's PDF has no \"$esperado\""
done
[ "$(ls "$raiz"/arquivos/impressao-*.prn 2>/dev/null | wc -l)" = 1 ] || falha "not one print job: $(ls "$raiz/arquivos")"
grep -qx -- "-d Matricial -n 1 -o raw -- .*" "$raiz/arquivos/lp.txt" || falha "the job did not go raw to the printer: $(cat "$raiz/arquivos/lp.txt")"
impresso="$(tr -d '\000-\011\013-\037' < "$raiz/arquivos/impressao-0.prn")"
[ "$(head -c 2 "$raiz/arquivos/impressao-0.prn")" = $'\e@' ] || falha "the job does not start with the printer's reset"
for esperado in 0000001 "ANA CLIENTE DA SILVA" "ARROZ TIPO 1 5KG" "50,00"; do
  grep -qF -- "$esperado" <<< "$impresso" || falha "the printed note has no \"$esperado\""
done
# The fifth form from the menu: the delivered layout's page, the file it
# offered remembered as the user's choice.
texto="$(pdftotext -layout "$raiz/arquivos/nota-papel-formulario-5.pdf" - 2>&1)" || falha "the fifth form's PDF: $texto"
for esperado in 0000001 "ANA CLIENTE DA SILVA" "111.444.777-35" "ARROZ TIPO 1 5KG" "50,00"; do
  grep -qF -- "$esperado" <<< "$texto" || falha "the fifth form's PDF has no \"$esperado\""
done
escolhido="$(find "$raiz/casa" -name QUARVERP.ini -exec sed -n '/^\[FormSENotaFiscal\]/,/^\[/s/^edLayoutNF=//p' {} + 2>/dev/null | tr -d '\r')"
[ "$escolhido" = "$prefixo/lib/quarv/Layouts/Modelo001.lnf" ] ||
  falha "the fifth form did not offer the delivered layout: \"$escolhido\""
# Its layout, the built-in model written as the user's template under its
# own name, in the user's data folder (the program folder, the install's,
# holds the one delivered with the programs).
grep -q "^\[" "$dados/Layouts/Modelo001.lnf" 2>/dev/null || falha "no layout in the user's data folder: $(ls -R "$dados")"

# The city's addresses in the user's NFS-e table, and the RPS sent there.
tabela="$dados/NFSe/REZoNFSeXServicos.ini"
[ -f "$tabela" ] || falha "no NFS-e city table in the user's data folder: $(ls -R "$dados")"
for chave in ProRecepcionar HomRecepcionar; do
  grep -qxF "$chave=$url_cidade/joinville" <(sed -n '/^\[4209102\]/,/^\[/p' "$tabela" | tr -d '\r') ||
    falha "the user's table has not Joinville's $chave typed: $(cat "$tabela")"
done
grep -qF "POST /joinville $url_cidade/" "$raiz/cidade/recebidas.txt" 2>/dev/null ||
  falha "the RPS did not reach the address typed: $(cat "$raiz/cidade/recebidas.txt" 2>/dev/null)"
# The batch, then its query, then the two cancellations; the note, the
# NFS-e the city gave: its number and verification code, its XML kept,
# cancelled at the instant the city confirmed (its refusal recorded nothing).
[ "$(cut -d' ' -f3 "$raiz/cidade/recebidas.txt" | sed 's|.*/||' | tr '\n' ' ')" = "EnviarLoteRpsEnvio ConsultarLoteRpsEnvio CancelarNfseEnvio CancelarNfseEnvio " ] ||
  falha "not the batch, its query and the two cancellations: $(cat "$raiz/cidade/recebidas.txt")"
banco="$dados/DADOS/QUARV.FDB"
nota="$(printf 'set list on;\nselect MODELO, NUMERO, NFE_CHAVE, SITUACAO, iif(REPOSITORIO_ID is null, 0, 1) XML, cast(NFE_DATAHORA_CANCELAMENTO as time) CANCELADA from NOTASFISCAIS where MODELO in (%s);\n' "'3E', '3R'" |
  como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" FIREBIRD_LOCK="$raiz/execucao/firebird" \
    isql-fb -q -user SYSDBA "$banco" 2>&1 | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')"
[ "$nota" = "MODELO 3E NUMERO 900001 NFE_CHAVE CV-900001 SITUACAO 1 XML 1 CANCELADA 12:45:00.0000" ] ||
  falha "the service note is not the NFS-e cancelled as the city confirmed it: $nota"
# Its DANFSe, read alone: the number and the code the city gave.
danfse="$(find "$dados/ArquivosNFSe" -name '*.pdf' 2>/dev/null | head -1)"
[ -n "$danfse" ] || falha "no DANFSe saved: $(ls -R "$dados" 2>&1 | head -40)"
texto="$(pdftotext -layout "$danfse" - 2>&1)" || falha "the DANFSe's PDF: $texto"
for esperado in 900001 CV-900001 "ANA CLIENTE DA SILVA"; do
  grep -qF -- "$esperado" <<< "$texto" || falha "the DANFSe has no \"$esperado\""
done
# Its values, those the city computed from the RPS of the 100,00 service at
# 2%: no deductions, the base 100,00, the rate 2,00, the ISS 2,00 and the net
# 100,00, under the city hall's CNPJ the user typed.
grep -qE '^01\.07 +0,00 +100,00 +2,00 +2,00 +100,00 *$' <<< "$texto" ||
  falha "the DANFSe's values are not the note's: $(grep -A1 'BASE DE CÁLCULO' <<< "$texto")"
grep -qF "CNPJ: 83.169.623/0001-10" <<< "$texto" || falha "the DANFSe has not the city hall's CNPJ"

# Nothing written in the prefix: the program folder and the machine-wide
# settings folder are as the install left them.
conferir_instalacao
echo "ok"
