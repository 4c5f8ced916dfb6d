#!/usr/bin/env bash
# The counter's PIX and cards, as an ordinary user on a new database, through
# the programs' own windows, on the installed copy ($2, the prefix; the card
# client's library and the authority's services table put beside the
# programs by the administrator: apps/passos-teste.sh, copia_da_instalacao),
# offscreen, each start driven by one step file. QUARVERP
# registers an employee, a product and its tax rule, the company's state
# registration, certificate and CSC, the terminal's card provider, the
# shop's bank account with its PIX integration (the bank's certificate and
# credentials) and two payment methods: PIX on that account and a credit
# card through the TEF. PDVQUARV then sells five times: paid by PIX (the
# charge's QR window polls until the PSP says paid); a PIX charge cancelled
# in its window and the sale paid in cash instead; a card through the
# CliSiTef client; cash plus card; and QUARVERP's note window cancels the
# NFC-e of the PIX sale, which keeps its sale and payment (unlinked) with
# the warning naming the PIX to refund. The fakes run as processes of their
# own on 127.0.0.1 with one test authority: the tax authority ($3), the PSP
# ($4) and the CliSiTef stand-in ($5, the folder of its library, installed
# beside the programs as the vendor's would be). After each group of steps
# the program waits while this script reads the rows through the engine the
# programs prepared; the NFC-e are read alone as the authority received
# them (xmllint against the schema, xmlsec1); the PSP's bodies against its
# API's description; at the end no program's log holds an error line. The
# step files, logs, pictures and queries stay in
# build/test-output/balcao. Run as root, the programs run as "nobody".
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
fonte="$1"
autoridade_falsa="$3"
psp_falso="$4"
clisitef="$5"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/balcao"
raiz="$(mktemp -d /tmp/quarv-balcao.XXXXXX)" || exit 1
pid=""
pid_autoridade=""
pid_psp=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; for p in "$pid_autoridade" "$pid_psp"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
  wait 2>/dev/null; remover_copia_da_instalacao "$raiz/prefixo"; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs" "$saida/autoridade" "$saida/psp"
  cp -r "$raiz"/fotos/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$raiz"/conferencias.txt \
    "$raiz"/clisitef*.txt "$saida"/ 2>/dev/null
  cp "$raiz"/autoridade/*.txt "$saida/autoridade/" 2>/dev/null
  cp "$raiz"/psp/*.txt "$raiz"/psp/*.json "$saida/psp/" 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina,arquivos,autoridade,psp,autoridade-teste}
usuario_da_instalacao "$2"
pasta_maquina_do_grupo "$raiz/maquina"
programas="$prefixo_instalado/lib/quarv"
[ -f "$clisitef/CliSiTef32I.dll" ] || falha "no CliSiTef stand-in in $clisitef"
# The fakes, each a process of its own, issuing their certificates from one
# authority of the run.
export QUARV_AUTORIDADE_TESTE="$raiz/autoridade-teste"
iniciar_falso() {   # name, folder, command...
  local nome="$1" pasta="$2"
  shift 2
  "$@" > "$raiz/$nome.saida" 2>&1 &
  ultimo_falso=$!
  for _ in $(seq 1 300); do
    [ -f "$pasta/pronto" ] && return 0
    kill -0 "$ultimo_falso" 2>/dev/null || break
    sleep 0.1
  done
  echo "FALHA: the fake $nome did not start: $(cat "$raiz/$nome.saida")"
  exit 1
}
iniciar_falso autoridade "$raiz/autoridade" "$autoridade_falsa" "$raiz/autoridade" "$programas/Schemas/NFe" \
  "EMPRESA DEMONSTRACAO LTDA:11222333000181" "C3rt1f1c4d0-A1"
pid_autoridade=$ultimo_falso
iniciar_falso psp "$raiz/psp" "$psp_falso" "$raiz/psp"
pid_psp=$ultimo_falso
unset QUARV_AUTORIDADE_TESTE
cmp -s "$raiz/autoridade/ca.pem" "$raiz/psp/ca.pem" || falha "the fakes do not share their authority"
# The card client's library beside the programs, where the vendor's goes,
# and the authority's services table, as the administrator puts them there.
copia_da_instalacao "$raiz/prefixo" "$clisitef/CliSiTef32I.dll" "$raiz/autoridade/REZoNFeServicos.ini"
programas="$prefixo_instalado/lib/quarv"
# The bank's files for the PIX integration: its certificate for the shop,
# the shop's key and the request it made for it.
cp "$raiz/psp/cliente.pem" "$raiz/psp/cliente.key" "$raiz/arquivos/"
openssl req -new -key "$raiz/arquivos/cliente.key" -subj "/CN=EMPRESA DEMONSTRACAO LTDA" \
  -out "$raiz/arquivos/cliente.csr" 2>/dev/null || falha "openssl could not make the certificate request"
chmod 644 "$raiz"/autoridade/* "$raiz"/psp/* "$raiz"/arquivos/*
. <(sed 's/^/psp_/' "$raiz/psp/credenciais")
psp_host="$(cat "$raiz/psp/pronto")"
sistema=/etc/ssl/certs/ca-certificates.crt
[ -f "$sistema" ] || { echo "no system bundle of authorities ($sistema): skipped"; exit 77; }
cat "$sistema" "$raiz/autoridade/ca.pem" > "$raiz/autoridades.crt"
chmod 644 "$raiz/autoridades.crt"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,arquivos}
  como() { env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"; }
  confiando() {
    unshare -m -- sh -c 'mount --bind "$0" '"$sistema"' && exec env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"' \
      "$raiz/autoridades.crt" "$@"
  }
else
  como() { "$@"; }
  confiando() {
    unshare -rm -- sh -c 'b="$0" u="$1" g="$2"; shift 2; mount --bind "$b" '"$sistema"' &&
      exec unshare --map-user="$u" --map-group="$g" -- "$@"' "$raiz/autoridades.crt" "$(id -u)" "$(id -g)" "$@"
  }
fi
confiando true 2>/dev/null || { echo "no mount namespace for the programs' authorities: skipped"; exit 77; }
chmod 700 "$raiz/execucao"
locpath="$(localidade_legivel "$raiz/locale")"
printf '{"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]}\n' \
  > "$raiz/telas.json"
chmod 644 "$raiz/telas.json"
# The card client's script (rewritten before each card) and the record of
# its calls.
: > "$raiz/clisitef-roteiro.txt"
: > "$raiz/clisitef-registro.txt"
chmod 666 "$raiz"/clisitef-*.txt
ambiente=(env -i "${relogio[@]}" PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos"
  QUARV_CLISITEF_ROTEIRO="$raiz/clisitef-roteiro.txt" QUARV_CLISITEF_REGISTRO="$raiz/clisitef-registro.txt"
  QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json")
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
: > "$raiz/conferencias.txt"

sql() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$(travas_dos_programas "$raiz/maquina" "$raiz/execucao")" isql-fb -q -user SYSDBA "$banco" 2>&1
}
iniciar() {
  local nome="$1" programa="$instalado/$2"
  sed "s|@RAIZ@|$raiz|g" > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  log="$raiz/$nome.log"
  lidas=0
  # (The passwords the messages show stay out of the log: whole only in the
  # user's runtime folder.)
  confiando "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$log" \
    QUARV_ROTEIRO_SENHAS="$raiz/execucao/$nome.senhas" "$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
}
# Waits for the step "foto $1.png", checks that only the messages matching
# $esperadas came up since the last check and that the query $3 answers the
# lines of $4 ($2 says what is checked), and lets the program go on.
conferir() {
  local marca="$1" oque="$2" consulta="$3" esperado="$4"
  esperar_foto "$marca" "$oque"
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
# ---- The shop's registers and settings, in QUARVERP ---------------------------------------
# A support setting that has no window: the PIX services of the providers'
# test environment, the PSP's there (an install points them as it points the
# authority's table).
iniciar quarverp QUARVERP <<PASSOS
janela FormPrincipal
foto 0-FormPrincipal.png
aguarda 0-FormPrincipal.ok
# The employee who sells at the counter.
$(passos_funcionario)
# The product's supplier.
$(passos_fornecedor)
# A section, a unit, a tax rule and the product.
$(passos_cadastros_basicos)
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
$(passos_produto 'ARROZ TIPO 1 5KG' 1 10063021 3 15 25)
foto 1-cadastros.png
aguarda 1-cadastros.ok
# The company's state registration, its certificate and CSC (fiscal page);
# the terminal's card provider, CliSiTef on its server with the shop's code
# (point-of-sale page).
janela FormPrincipal
menu Parmetros1
janela FormParametros
espera 500
texto edInscEst 0730000000147
aba PCEdicao 8
item cbBiblioteca OpenSSL
texto edCSC 0123456789ABCDEF
texto edIdCSC 1
arquivo @RAIZ@/autoridade/certificado.pfx
entrada C3rt1f1c4d0-A1
resposta Sim Confirma o carregamento
clique btnCertificado
espera 500
aba PCEdicao 9
item cbProvedorTEF CliSiTEF
texto edCodigoLojaTEF 42
texto edServidorTEF 127.0.0.1
foto 2-parametros-pdv.png
clique BtGravar
espera 1000
janela FormPrincipal
foto 2-parametros.png
aguarda 2-parametros.ok
# The shop's account at its bank (Sicredi, which a new database's bank
# register holds), with the PIX integration the bank set up: the key, the
# client's credentials, the key and request made for the bank's certificate
# and the certificate it gave.
menu ContasBancrias1
janela FormContas
clique BtNovo
espera 300
opcao CBTipo Bancária
texto edDescricao SICREDI PIX
texto edNumero 54321
texto edNumeroDigito 0
texto edAgencia 0101
texto edAgenciaDigito 0
texto FrameBanco/edCodigo 748
tecla Tab
espera 300
# The shipped methods without an account are not this shop's PIX and card.
resposta Não Usar a conta SICREDI PIX
clique BtGravar
espera 1000
arquivo @RAIZ@/arquivos/cliente.key
arquivo @RAIZ@/arquivos/cliente.csr
arquivo @RAIZ@/arquivos/cliente.pem
clique btnIntegracaoPIX
janela dlgIntegracaoPIXCfg
item cbPSP Sicredi
texto edChavePIX $psp_chave
texto edClientID $psp_client_id
texto edClientSecret $psp_client_secret
clique btnCarregarCertificado
foto 3-integracao-pix.png
clique btnOk
janela FormContas
espera 500
foto 3-conta-pix.png
aguarda 3-conta-pix.ok
# The counter's PIX on that account, and a credit card paid through the TEF.
janela FormPrincipal
menu FormasdePagamento1
janela FormFormaPagamento
clique BtNovo
espera 300
texto edCodigo 21
texto edDescricao PIX BALCAO
texto edSigla PXB
item cbTipoNFCe 17 - PIX - Dinâmico
opcao cbTipoConta (pré-definida)
texto FrameConta/edCodigo 54321
tecla Tab
espera 300
clique BtGravar
espera 1000
clique BtNovo
espera 300
texto edCodigo 22
texto edDescricao CARTAO CREDITO TEF
texto edSigla CCT
marca chkTEF sim
item cbTipoNFCe 03 - Cartão de Crédito
opcao cbTipoConta (pré-definida)
texto FrameConta/edCodigo 54321
tecla Tab
espera 300
clique BtGravar
espera 1000
foto 4-formas-pagamento.png
aguarda 4-formas-pagamento.ok
fim
PASSOS
# The first start offers the accounts window to the methods without an
# account (answered No: the shop registers its accounts below).
esperadas="^mensagem: As formas de pagamento .* sem conta: .* Cadastrar agora a conta bancária da loja em Cadastros -> Contas\\?"
conferir 0-FormPrincipal "QUARVERP's first start" "select count(*) USUARIOS from FUNCIONARIOS;" ""
# (Support settings an install points at its providers, as it points the
# authority's services table; no window sets them.)
sql "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0') matching (NOME);
update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '$psp_host') matching (NOME);
commit;" > /dev/null
esperadas="^mensagem: Novo usuário cadastrado"
conferir 1-cadastros "the employee and the product" \
  "select P.CODIGO, P.NCM, P.PVISTA from PRODUTOS P;" "CODIGO 1
NCM 10063021"
esperadas="^mensagem: Informações do certificado digital"
conferir 2-parametros "the fiscal data and the card provider" \
  "select NOME, VALOR from CONFIGURACAO where NOME in ('tef.1.provedor', 'tef.1.codigo_loja', 'tef.1.nome_servidor') order by NOME;" \
  "VALOR 42
VALOR 127.0.0.1
VALOR 1"
esperadas="^mensagem: (Configurações salvas|As formas de pagamento .* sem conta: .* Usar a conta SICREDI PIX como)"
conferir 3-conta-pix "the PIX account" \
  "select VALOR from CONFIGURACAO where NOME = 'contas.integracao_pix.' || (select CODIGO from CONTAS where NUMERO = '54321') || '.psp';" \
  "VALOR 5"
esperadas=""
conferir 4-formas-pagamento "the payment methods" \
  "select CODIGO, TIPO_NFCE, TEF, (select NUMERO from CONTAS C where C.CODIGO = F.CONTA) NUMERO_CONTA from FORMA_PAGAMENTO F where CODIGO in (21, 22) order by CODIGO;" \
  "TIPO_NFCE 17
NUMERO_CONTA 54321
TIPO_NFCE 03
TEF 1
NUMERO_CONTA 54321"
esperar_passos "$log" quarverp
senha="$(grep -o "Senha inicial: [^ ]*" "$raiz/execucao/quarverp.senhas" | head -1 | cut -d' ' -f3)"
[ -n "$senha" ] || falha "no initial password shown for the employee"

# ---- The counter, in PDVQUARV ------------------------------------------------------------
lidas=0
iniciar pdvquarv PDVQUARV <<PASSOS
janela FAcesso
texto edMatricula 1
texto edSenha $senha
clique BTOK
# No receipt printer on this terminal yet: nothing to check, no alert.
janela FTelaPrinc
foto 5-balcao.png
aguarda 5-balcao.ok
# 1. Paid by PIX: the charge's window polls the PSP, which says paid. A
# second item first, its first cancelled by F10 in the product field.
entrada
texto EDProduto 1
tecla Enter EDProduto
espera 800
texto EDProduto 1
tecla Enter EDProduto
espera 800
entrada 1
tecla F10 EDProduto
espera 500
tecla Enter EDProduto
janela FFecharVenda
texto edFormaPagamento 21
tecla Tab
texto edValor 25
clique btnConfirmar
janela FormQrCodePIX
foto 6-qrcode.png
espera 7000
janela FFecharVenda
foto 6-pix-pago.png
# No receipt printer on this terminal: the DANFCE is not retried.
resposta Não Tentar novamente
clique btnOK
espera 2000
janela FTelaPrinc
foto 6-venda-pix.png
aguarda 6-venda-pix.ok
# 2. A PIX charge the customer does not pay, cancelled in its window (Esc);
# the sale paid in cash instead, on the same payment row.
entrada
texto EDProduto 1
tecla Enter EDProduto
espera 800
tecla Enter EDProduto
janela FFecharVenda
texto edFormaPagamento 21
tecla Tab
texto edValor 25
clique btnConfirmar
janela FormQrCodePIX
espera 1000
resposta Sim Cancelar a cobrança?
tecla Esc
espera 1500
janela FFecharVenda
texto edFormaPagamento 1
tecla Tab
clique btnConfirmar
espera 500
foto 7-pix-cancelado-dinheiro.png
resposta Não Tentar novamente
clique btnOK
espera 2000
janela FTelaPrinc
foto 7-venda-dinheiro.png
aguarda 7-venda-dinheiro.ok
# 3. A credit card through the TEF: approved, the window closes by itself.
entrada
texto EDProduto 1
tecla Enter EDProduto
espera 800
tecla Enter EDProduto
janela FFecharVenda
texto edFormaPagamento 22
tecla Tab
texto edValor 25
resposta Não Tentar novamente
resposta Não Erro na impressão
clique btnConfirmar
espera 3000
janela FTelaPrinc
foto 8-venda-cartao.png
aguarda 8-venda-cartao.ok
# 4. Part in cash, the rest by card.
entrada
texto EDProduto 1
tecla Enter EDProduto
espera 800
tecla Enter EDProduto
janela FFecharVenda
texto edFormaPagamento 1
tecla Tab
texto edValor 10
clique btnConfirmar
espera 300
texto edFormaPagamento 22
tecla Tab
texto edValor 15
resposta Não Tentar novamente
resposta Não Erro na impressão
clique btnConfirmar
espera 3000
janela FTelaPrinc
foto 9-venda-dividida.png
aguarda 9-venda-dividida.ok
fim
PASSOS
esperadas=".*"
conferir 5-balcao "the counter's sale screen" "select count(*) VENDAS from VENDAS;" "VENDAS 0"
echo "CONCLUIDA" > "$raiz/psp/roteiro"
conferir 6-venda-pix "a sale paid by PIX" \
  "select VA.FORMA_PAGAMENTO, VA.PIX_SITUACAO, VA.VALOR_RECEBIDO, char_length(VA.PIX_E2E) E2E, V.EMITIUCUPOM,
   (select count(*) from ITVENDA I where I.NUMERO = V.NUMERO) ITENS,
   (select min(I.ITEM) from ITVENDA I where I.NUMERO = V.NUMERO) PRIMEIRO from VENDAS V
   join VENDA_AVISTA VA on VA.NUMERO = V.NUMERO where V.NUMERO = (select max(NUMERO) from VENDAS);" \
  "FORMA_PAGAMENTO 21
PIX_SITUACAO 2
VALOR_RECEBIDO 25.0000
E2E 32
ITENS 1
PRIMEIRO 2"
venda_pix="$(sql "select max(NUMERO) N from VENDAS;" | awk '$1 == "N" { print $2 }')"
echo "ATIVA" > "$raiz/psp/roteiro"
conferir 7-venda-dinheiro "a PIX charge cancelled and the sale paid in cash" \
  "select VA.FORMA_PAGAMENTO, VA.PIX_SITUACAO, coalesce(VA.PIX_TXID, '-') TXID, coalesce(VA.PIX_E2E, '-') E2E,
   coalesce(VA.PIX_QRCODE, '-') QRCODE from VENDA_AVISTA VA where VA.NUMERO = (select max(NUMERO) from VENDAS);" \
  "FORMA_PAGAMENTO 1
PIX_SITUACAO 0
TXID -
E2E -
QRCODE -"
aprovacao() {   # NSU, authorisation: the card dialogue of an approval
  printf '%s\n' "inicia|10000" "passo|0|134|0|0|$1" "passo|0|133|0|0|9$1" "passo|0|156|0|0|REDECARD" \
    "passo|0|950|0|0|01425787000104" "passo|0|951|0|0|2" "passo|0|952|0|0|$2" \
    "passo|0|121|0|0|VIA CLIENTE\\nCARTAO DE CREDITO" "passo|0|122|0|0|VIA ESTABELECIMENTO\\nCARTAO DE CREDITO" "fim|0"
}
aprovacao 123456 A123456 > "$raiz/clisitef-roteiro.txt"
conferir 8-venda-cartao "a card sale through the TEF" \
  "select VA.FORMA_PAGAMENTO, VA.NUMERO_AUTORIZACAO, VA.VALOR_RECEBIDO from VENDA_AVISTA VA
   where VA.NUMERO = (select max(NUMERO) from VENDAS);" \
  "FORMA_PAGAMENTO 22
NUMERO_AUTORIZACAO A123456"
aprovacao 123457 A123457 > "$raiz/clisitef-roteiro.txt"
conferir 9-venda-dividida "a sale part in cash, part by card" \
  "select cast(list(VA.FORMA_PAGAMENTO || ':' || VA.VALOR_RECEBIDO, ' ') as varchar(200)) PAGAMENTOS from
   (select * from VENDA_AVISTA where NUMERO = (select max(NUMERO) from VENDAS) order by ITEM) VA;" \
  "PAGAMENTOS 1:10.0000 22:15.0000"
esperar_passos "$log" pdvquarv

# ---- The NFC-e of the PIX sale cancelled in QUARVERP's note window ------------------------
nota_pix="$(sql "select VN.ID_NOTAFISCAL N from VENDAS_NOTASFISCAIS VN where VN.NUMERO = $venda_pix;" |
  awk '$1 == "N" { print $2 }')"
[ -n "$nota_pix" ] || falha "the PIX sale has no note"
iniciar quarverp-cancelamento QUARVERP <<PASSOS
$(passos_nota 1 "$senha" "$nota_pix" 10-pesquisa)
foto 10-nota.png
entrada Cancelamento a pedido do consumidor
resposta Sim Você informou a justificativa
# Asked to delete the sale, the user would say yes: a sale whose PIX was
# received is never asked about, it stays.
resposta Sim Excluir venda vinculada
clique btnCancelarNFe
espera 2000
foto 10-nfce-cancelada.png
aguarda 10-nfce-cancelada.ok
fim
PASSOS
esperadas="^mensagem: (Você informou a justificativa|Resultado do processamento do evento obtido|A venda $venda_pix tem pagamento confirmado e não foi excluída: ela foi desvinculada da NFC-e)"
conferir 10-nfce-cancelada "the PIX sale's NFC-e cancelled, the sale and its PIX kept" \
  "select N.SITUACAO, V.EMITIUCUPOM, VA.PIX_SITUACAO, char_length(VA.PIX_E2E) E2E from VENDAS V
   join VENDA_AVISTA VA on VA.NUMERO = V.NUMERO left join VENDAS_NOTASFISCAIS VN on VN.NUMERO = V.NUMERO
   left join NOTASFISCAIS N on N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL where V.NUMERO = $venda_pix;" \
  "SITUACAO 1
EMITIUCUPOM N
PIX_SITUACAO 2
E2E 32"
# The warning names the PIX to refund.
grep -qE -- "- PIX de R\\$ 25,00 \\(E2E E[0-9A-Za-z]{31}\\): estorne-o pela tela de vendas" "$log" ||
  falha "the warning does not name the PIX to refund"
esperar_passos "$log" quarverp-cancelamento

# ---- What the outside parties were told --------------------------------------------------
for p in "$pid_autoridade" "$pid_psp"; do kill "$p"; wait "$p" 2>/dev/null; done
pid_autoridade=""
pid_psp=""
# The authority: four NFC-e authorised, nothing wrong in the requests.
[ "$(wc -l < "$raiz/autoridade/autorizadas.txt")" = 4 ] ||
  falha "the authority did not authorise four NFC-e: $(cat "$raiz/autoridade/autorizadas.txt")"
[ -s "$raiz/autoridade/erros.txt" ] && falha "the authority found: $(cat "$raiz/autoridade/erros.txt")"
# Each NFC-e read alone; its payments as the sale was paid: the PIX; cash;
# the TEF card as integrated, with the acquirer, brand and authorisation.
vendas=($(sql "select NUMERO from VENDAS order by NUMERO;" | awk '$1 == "NUMERO" { print $2 }'))
[ "${#vendas[@]}" = 4 ] || falha "four sales expected, not ${vendas[*]}"
cartao='<card><tpIntegra>1</tpIntegra><CNPJ>01425787000104</CNPJ><tBand>02</tBand><cAut>'
esperado_pag=("<detPag><indPag>0</indPag><tPag>17</tPag><vPag>25.00</vPag>"
  "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>25.00</vPag></detPag>"
  "<detPag><indPag>0</indPag><tPag>03</tPag><vPag>25.00</vPag>${cartao}A123456</cAut>"
  "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>10.00</vPag></detPag><detPag><indPag>0</indPag><tPag>03</tPag><vPag>15.00</vPag>${cartao}A123457</cAut>")
for i in 0 1 2 3; do
  pag="$(pagamentos "$(nfce_da_venda "${vendas[$i]}")")"
  echo "== NFC-e of sale ${vendas[$i]}: $pag" >> "$raiz/conferencias.txt"
  printf '%s' "$pag" | grep -qF -- "${esperado_pag[$i]}" ||
    falha "the payments of sale ${vendas[$i]}'s NFC-e: $pag (expected ${esperado_pag[$i]})"
done
# The PSP: the paid charge and the removed one, every body as its API
# describes it.
grep -qE "^[0-9a-f]{32} CONCLUIDA E[0-9A-Za-z]{31} 25.00 0$" "$raiz/psp/cobrancas.txt" &&
  grep -qE "^[0-9a-f]{32} REMOVIDA_PELO_USUARIO_RECEBEDOR - 25.00 0$" "$raiz/psp/cobrancas.txt" ||
  falha "the PSP's charges: $(cat "$raiz/psp/cobrancas.txt")"
resultado="$(python3 "$fonte/payments/pix/testing/validar_openapi.py" "$fonte/data/referencia/pix/openapi.yaml" \
  "$raiz/psp/corpos.json" 2>&1)" || falha "the PSP's bodies against its API: $resultado"
# The card client: both cards confirmed once, none undone.
[ "$(grep -c '^Finaliza|1|' "$raiz/clisitef-registro.txt")" = 2 ] && ! grep -q '^Finaliza|0|' "$raiz/clisitef-registro.txt" ||
  falha "the cards were not confirmed once each: $(grep '^Finaliza' "$raiz/clisitef-registro.txt")"
# No program logged an error but the card receipts' (the terminal has no
# receipt printer: the operator declined to retry them).
erros_esperados=('Erro ao executar "OnComandaECFAbreVinculado"')
conferir_logs "$raiz/casa"
conferir_instalacao
guardar
echo "ok"
