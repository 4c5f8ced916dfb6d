#!/usr/bin/env bash
# A month of the shop's own through QUARVERP's windows, on the installed copy
# and a new database, as an ordinary user, and its three tax files written
# from the main menu's "Gerar arquivo fiscal..." and read line by line by this
# script alone (awk), against sums worked out by hand from the notes.
#
# The first start registers an employee, the supplier, a section, a unit, a
# tax rule and three products with their barcodes, then enters two of the
# supplier's NF-e from their XML through the purchase window ("Abrir XML..."):
# notes written here from the layout's element order (apps/nfe-fornecedor.sh,
# sharing nothing with the program), signed under the supplier's own
# authority: an industry's note with freight by the issuer (mode 0) on both
# items, a discount on one item, IPI, and an item under ST; a note whose
# relieved ICMS the supplier deducted from its total, with insurance and
# other charges. It then makes the month's PIS/COFINS and ICMS assessments
# and writes Sintegra, SPED Fiscal and EFD-Contribuições of the month. Run by
# CTest through cmake/pastas-teste.sh; the step files, logs, pictures and
# the files written stay in build/test-output/mes-fiscal.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
. "$(dirname "${BASH_SOURCE[0]}")/nfe-fornecedor.sh"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/mes-fiscal"
raiz="$(mktemp -d /tmp/quarv-mes-fiscal.XXXXXX)" || exit 1
pid=""
pid_autoridade=""
trap '[ -n "$pid" ] && matar_filhos "$pid"; [ -n "$pid_autoridade" ] && matar_filhos "$pid_autoridade"
  wait 2>/dev/null; remover_copia_da_instalacao "$raiz/prefixo"; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida"
  cp -r "$raiz"/fotos/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$raiz"/notas/*.xml "$saida"/ 2>/dev/null
  mkdir -p "$saida/logs"
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,arquivos,arquivos/fiscais,maquina,fornecedor,notas}
usuario_da_instalacao "$1"
pasta_maquina_do_grupo "$raiz/maquina"
maquina="$raiz/maquina"
# The tax authority the shop's note goes to (the tests' fake one, its
# services table put beside the programs by the administrator).
iniciar_autoridade_falsa "$2" "$raiz/autoridade" "$prefixo_instalado/lib/quarv/Schemas/NFe"
copia_da_instalacao "$raiz/prefixo" "$raiz/autoridade/REZoNFeServicos.ini"
prefixo="$prefixo_instalado"
sessao_do_usuario "$raiz"
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"

sql() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$(travas_dos_programas "$raiz/maquina" "$raiz/execucao")" isql-fb -q -user SYSDBA "$banco" 2>&1
}

# ---- The month's notes from the supplier, made as its program makes them ----
# The shop's day and month: the company's state's clock. A note issued a
# minute ago (or at the day's first second, so that it is of the shop's day).
dia_loja() { TZ=America/Sao_Paulo date "$@"; }
# The month's documents and files are of one month: started in the last ten
# minutes of a month, the run waits for the next one.
if [ "$(dia_loja -d "+10 minutes" +%m)" != "$(dia_loja +%m)" ]; then
  mes_inicio="$(dia_loja +%m)"
  while [ "$(dia_loja +%m)" = "$mes_inicio" ]; do sleep 5; done
fi
agora="$(dia_loja +%s)"
emissao=$((agora - 60))
[ "$(dia_loja -d "@$emissao" +%d)" = "$(dia_loja -d "@$agora" +%d)" ] || emissao="$agora"
nf_emissao="$(dia_loja -d "@$emissao" +%Y-%m-%dT%H:%M:%S)-03:00"
ano="$(dia_loja -d "@$agora" +%Y)"
mes="$(dia_loja -d "@$agora" +%m)"
meses=(Janeiro Fevereiro Março Abril Maio Junho Julho Agosto Setembro Outubro Novembro Dezembro)
nome_mes="${meses[$((10#$mes - 1))]}"
nf_pasta="$raiz/fornecedor"
nfe_fornecedor_certificado "$nf_pasta" "ATACADO BOM PRECO LTDA" 11444777000161 || falha "no supplier's certificate"
nf_emit="11444777000161|ATACADO BOM PRECO LTDA|0734567800123|3"
nf_dest="11222333000181|EMPRESA DEMONSTRACAO LTDA|0730000000147"
# Note 7101, an industry's (CRT 3), its freight paid by the issuer (mode 0):
# item 1, 20 screws at 12,50 = 250,00 less 10,00 discount plus 20,00 freight:
# ICMS base 260,00 at 18 % = 46,80, IPI 5 % of 260,00 = 13,00; item 2, 10
# breakers at 8,00 = 80,00 plus 10,00 freight under ST (CST 10): ICMS base
# 90,00 = 16,20, IPI 4,50, ST base (90,00 + 4,50) x 1,40 = 132,30, ST 18 % of
# it less 16,20 = 7,61. Total 330,00 - 10,00 + 30,00 + 17,50 + 7,61 = 375,11.
nf_det=""
nf_item 1 A1 7891234567895 "PARAFUSO SEXTAVADO" 73181500 5101 20 1250 25000 2000 0 1000 0 \
  "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>260.00</vBC><pICMS>18.00</pICMS><vICMS>46.80</vICMS></ICMS00>" \
  "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>260.00</vBC><pIPI>5.00</pIPI><vIPI>13.00</vIPI></IPITrib></IPI>" \
  "<PISAliq><CST>01</CST><vBC>260.00</vBC><pPIS>1.65</pPIS><vPIS>4.29</vPIS></PISAliq>" \
  "<COFINSAliq><CST>01</CST><vBC>260.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>19.76</vCOFINS></COFINSAliq>"
nf_item 2 A2 7891234567901 "DISJUNTOR 20A" 85362000 5401 10 800 8000 1000 0 0 0 \
  "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>90.00</vBC><pICMS>18.00</pICMS><vICMS>16.20</vICMS><modBCST>4</modBCST><pMVAST>40.00</pMVAST><vBCST>132.30</vBCST><pICMSST>18.00</pICMSST><vICMSST>7.61</vICMSST></ICMS10>" \
  "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>90.00</vBC><pIPI>5.00</pIPI><vIPI>4.50</vIPI></IPITrib></IPI>" \
  "<PISAliq><CST>01</CST><vBC>90.00</vBC><pPIS>1.65</pPIS><vPIS>1.49</vPIS></PISAliq>" \
  "<COFINSAliq><CST>01</CST><vBC>90.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>6.84</vCOFINS></COFINSAliq>"
nf_numero=7101 nf_tot="35000 6300 0 13230 761 33000 3000 0 1000 1750 0 37511 578 2660" nf_modfrete=0 \
  nfe_fornecedor "$raiz/notas/nfe-7101.xml" || falha "note 7101 not signed: $(cat "$raiz/notas/nfe-7101.xml.xmlsec")"
chave_7101="$nf_chave"
# Note 7102, its freight by the recipient (mode 1, none charged): 4 drills at
# 100,00 = 400,00 exempt (CST 40) with its ICMS of 72,00 relieved and
# deducted from the total, insurance 5,00 and other charges 3,00: total
# 400,00 - 72,00 + 5,00 + 3,00 = 336,00.
nf_det=""
nf_item 1 B1 7891234567918 "FURADEIRA 500W" 84672100 5101 4 10000 40000 0 500 0 300 \
  "<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>72.00</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>1</indDeduzDeson></ICMS40>" \
  "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>" \
  "<PISAliq><CST>01</CST><vBC>400.00</vBC><pPIS>1.65</pPIS><vPIS>6.60</vPIS></PISAliq>" \
  "<COFINSAliq><CST>01</CST><vBC>400.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>30.40</vCOFINS></COFINSAliq>"
nf_numero=7102 nf_tot="0 0 7200 0 0 40000 0 500 0 0 300 33600 660 3040" nf_modfrete=1 \
  nfe_fornecedor "$raiz/notas/nfe-7102.xml" || falha "note 7102 not signed"
chave_7102="$nf_chave"
for n in 7101 7102; do
  r="$(xmllint --noout --schema "$prefixo/lib/quarv/Schemas/NFe/procNFe_v4.00.xsd" "$raiz/notas/nfe-$n.xml" 2>&1)" ||
    falha "note $n against procNFe_v4.00.xsd: $r"
done
chmod 644 "$raiz"/notas/*.xml
[ "$(id -u)" = 0 ] && chown -R 65534:65534 "$raiz/arquivos" "$raiz/notas"

# ---- QUARVERP's first start ----
importar() {   # the supplier's note $1 into a new entry, saved
  printf '%s\n' "janela FormPrincipal" "menu EntradasCompras1" "janela FormCompras" "clique BtNovo" "espera 1000" \
    "arquivo @RAIZ@/notas/nfe-$1.xml" "resposta Sim Confirma a importação da NFe?" "clique btnAbrirXML" \
    "espera 1500" "foto importacao-$1.png" "clique BtGravar" "espera 1500" "foto entrada-$1.png" "janela FormPrincipal"
}
arquivo_fiscal() {   # the layout $1 of the month written into the files' folder
  printf '%s\n' "janela FormPrincipal" "menu Gerararquivofiscal1" "janela dlgArquivosFiscais" \
    "item cbArquivoFiscal $1" "item cbMes $nome_mes" "texto seAno $ano" "texto edDestino @RAIZ@/arquivos/fiscais" \
    "espera 300" "foto arquivo-$2.png" "resposta Sim Confirma a geração do arquivo?" \
    "resposta Sim NF-e 1/2 de $(dia_loja -d "@$agora" +%d/%m/%Y): em edição"
  # A year past the last whose SPED Fiscal layout this version knows (2026,
  # code 020): its code typed as the authority publishes one a year.
  [ "$2" = sped ] && [ "$ano" -gt 2026 ] &&
    printf '%s\n' "resposta Sim Deseja informar agora o código" "entrada $(printf '%03d' $((20 + ano - 2026)))"
  printf '%s\n' "clique btnGerar" "espera 3000" \
    "clique btnFechar" "janela FormPrincipal"
}
apuracao() {   # the month's assessment of $1 ("PIS" or "COFINS"), calculated and saved
  local item=ApuraodoPIS1 janela=FormApuracaoPis
  [ "$1" = COFINS ] && { item=ApuraodaCOFINS1; janela=FormApuracaoCofins; }
  printf '%s\n' "janela FormPrincipal" "menu $item" "janela $janela" "clique BtNovo" "espera 500" \
    "item cbMes $nome_mes" "texto seAno $ano" "tecla Tab" "clique btnRecalcular" "espera 2000" "foto apuracao-$1.png" \
    "clique BtGravar" "espera 1500" "foto apuracao-$1-gravada.png" "janela FormPrincipal"
}
{
  printf '%s\n' "janela FormPrincipal"
  passos_funcionario
  passos_cliente
  passos_fornecedor
  passos_cadastros_basicos
  printf '%s\n' "janela FormPrincipal" "menu ProdutosServios1" "janela FormProdutos"
  passos_produto 'PARAFUSO SEXTAVADO' 1 73181500 4 12,50 25 "texto edCodigoBarras 7891234567895"
  passos_produto 'DISJUNTOR 20A' 1 85362000 4 8 16 "texto edCodigoBarras 7891234567901"
  passos_produto 'FURADEIRA 500W' 1 84672100 4 100 180 "texto edCodigoBarras 7891234567918"
  printf '%s\n' "janela FormPrincipal" "menu Parmetros1" "janela FormParametros" "espera 500" \
    "texto edInscEst 0730000000147" "aba pcEmpresa Contabilista" "texto edCBNome MARTA CONTADORA" \
    "texto edCBCPF 12345678909" "texto edCBCRC DF012345O" "texto edCBTelefone 6133334444" \
    "texto edCBEmail marta@contabil.com.br" "texto edCBLogradouro SCS QUADRA 2" "texto edCBNumero 10" \
    "texto edCBBairro ASA SUL" "texto edCBCidade Brasília" "texto edCBUF DF" "texto edCBCEP 70302000" \
    "aba PCEdicao 8" "arquivo @RAIZ@/autoridade/certificado.pfx" "entrada C3rt1f1c4d0-A1" \
    "resposta Sim Confirma o carregamento" "clique btnCertificado" "espera 500" \
    "texto edArquivoCA @RAIZ@/autoridade/ca.pem" "clique BtGravar" "espera 1000" "janela FormPrincipal"
  importar 7101
  importar 7102
  # A sale of five screws to the client, its note generated and given
  # freight, insurance and other charges before it is issued.
  printf '%s\n' "janela FormPrincipal"
  passos_venda 1 5
  printf '%s\n' "clique btnGerarNotaFiscal" "janela dlgGerarNotaFiscal" "espera 500" "texto frameCFOP/edCodigo 5102" \
    "tecla Tab" "clique btnGerar" "janela FormNotasFiscais" "espera 1000" "clique BtAlterar" "espera 500" \
    "texto edFrete 15" "texto edSeguro 4" "texto edDespesas 2,50" "tecla Tab" \
    "aba PCEdicao 2" "espera 300" "linha grdPagamentos 1" "tecla Tab grdPagamentos" "tecla Tab grdPagamentos" \
    "tecla Tab grdPagamentos" "tecla Tab grdPagamentos" "texto grdPagamentos 146,50" "tecla Enter grdPagamentos" \
    "espera 300" "foto nota-pagamentos.png" "aba PCEdicao 1" "clique BtGravar" "espera 1000" \
    "foto nota-saida.png" "resposta Sim Confirma o envio?" "clique btnImprimir" "janela FormVisualizaRelatorio" \
    "espera 500" "clique btFecha" "janela FormNotasFiscais" "arquivo @RAIZ@/arquivos/nfe-saida.xml" \
    "clique btnSalvarXML" "espera 500" "foto nota-emitida.png"
  # A second sale, of a drill, whose note is generated and left in edition:
  # each file names it before it is written, and declares it not.
  printf '%s\n' "janela FormPrincipal"
  passos_venda 3 1
  printf '%s\n' "clique btnGerarNotaFiscal" "janela dlgGerarNotaFiscal" "espera 500" "texto frameCFOP/edCodigo 5102" \
    "tecla Tab" "clique btnGerar" "janela FormNotasFiscais" "espera 1000" "foto nota-em-edicao.png"
  apuracao PIS
  apuracao COFINS
  printf '%s\n' "janela FormPrincipal" "menu ApuraodoICMS1" "janela FormApuracaoICMS" "clique BtNovo" "espera 500" \
    "texto edMes $((10#$mes))" "texto edAno $ano" "tecla Tab" "clique btnRecalcularDebitos" "espera 1000" \
    "clique btnRecalcularCreditos" "espera 1000" "foto apuracao-ICMS.png" "clique BtGravar" \
    "espera 1500" "foto apuracao-ICMS-gravada.png" "janela FormPrincipal"
  arquivo_fiscal "Sintegra" sintegra
  arquivo_fiscal "EFD ICMS/IPI (SPED Fiscal)" sped
  arquivo_fiscal "EFD Contribuições" efd
  printf '%s\n' "fim"
} > "$raiz/quarverp-1.roteiro"
sed -i "s|@RAIZ@|$raiz|g" "$raiz/quarverp-1.roteiro"
chmod 644 "$raiz/quarverp-1.roteiro"
log="$raiz/quarverp-1.log"
: > "$log"
chmod 666 "$log"
como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/quarverp-1.roteiro" QUARV_ROTEIRO_LOG="$log" \
  QUARV_ROTEIRO_SENHAS="$raiz/execucao/quarverp-1.senhas" "$prefixo/bin/QUARVERP" > "$raiz/quarverp-1.saida" 2>&1 &
pid=$!
esperar_passos "$log" quarverp-1
# Each file written and told so, nothing else shown but the questions.
[ "$(grep -c '^mensagem: Arquivo fiscal gerado com sucesso!$' "$log")" = 3 ] ||
  falha "not every file was told written:"$'\n'"$(grep '^mensagem' "$log")"
[ "$(grep -c "^mensagem: Há 1 documento(s) fiscal(is) em edição, pendente(s) ou em contingência no período informado, que o arquivo não declara: /  / NF-e 1/2 de $(dia_loja -d "@$agora" +%d/%m/%Y): em edição / " "$log")" = 3 ] ||
  falha "the note in edition was not named before each file:"$'\n'"$(grep '^mensagem' "$log")"
conferir_logs "$raiz/casa" "$raiz/arquivos"
fiscais="$raiz/arquivos/fiscais"
cnpj=11222333000181
sintegra="$fiscais/SINTEGRA_${cnpj}_$mes$ano.txt"
sped="$fiscais/SPEDFISCAL_${cnpj}_$ano$mes.txt"
efd="$fiscais/EFDCONTRIBUICOES_${cnpj}_$ano$mes.txt"
for f in "$sintegra" "$sped" "$efd"; do [ -s "$f" ] || falha "$(basename "$f") not written"; done
guardar

# ---- The files read alone (numbers as awk reads them in C) ----
export LC_ALL=C
erros=""
erro() { erros+="$*"$'\n'; }
# A SPED line's fields, "|"-separated, the amounts in "1.234,56" or "1234,56".
campos() { awk -F'|' -v r="$2" '$2 == r' "$1" | tr -d '\r'; }
# The hand sums, per note: SPED Fiscal's C100 (VL_DOC VL_DESC VL_ABAT_NT
# VL_MERC IND_FRT VL_FRT VL_SEG VL_OUT_DA VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST
# VL_ICMS_ST VL_IPI), its C170s (item: VL_ITEM VL_DESC CST_ICMS CFOP VL_BC_ICMS
# ALIQ_ICMS VL_ICMS VL_BC_ICMS_ST ALIQ_ST VL_ICMS_ST VL_IPI VL_ABAT_NT) and
# C190s (CST CFOP ALIQ: VL_OPR VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST
# VL_IPI), Sintegra's records 50 (CFOP: total base ICMS).
esperado_c100="1 146,5 0 0 125 0 15 4 2,5 146,5 26,37 0 0 0
7101 375,11 10 0 330 0 30 0 0 260 46,8 132,3 7,61 17,5
7102 336 0 72 400 1 0 5 3 0 0 0 0 0"
esperado_c170="7101 1 250 10 000 1102 260 18 46,8 0 0 0 13 0
7101 2 80 0 060 1403 0 18 0 132,3 18 7,61 4,5 0
7102 1 400 0 000 1102 0 0 0 0 0 0 0 72"
esperado_c190="1 000 5102 18 146,5 146,5 26,37 0 0 0
7101 000 1102 18 273 260 46,8 0 0 13
7101 060 1403 18 102,11 0 0 132,3 7,61 4,5
7102 000 1102 0 336 0 0 0 0 0"
esperado_50="1 5102 146,50 146,50 26,37
7101 1102 273,00 260,00 46,80
7101 1403 102,11 0,00 0,00
7102 1102 336,00 0,00 0,00"
obtido_c100="$(campos "$sped" C100 | awk -F'|' '{print $9+0, $13, $15, $16, $17, $18, $19, $20, $21, $22, $23, $24, $25, $26}' | sort -n)"
[ "$obtido_c100" = "$esperado_c100" ] || erro "SPED Fiscal's C100 are not the notes':"$'\n'"$esperado_c100"$'\n'"found:"$'\n'"$obtido_c100"
obtido_c170="$(awk -F'|' '$2 == "C100" {n = $9 + 0} $2 == "C170" {print n, $3, $8, $9, $11, $12, $14, $15, $16, $17, $18, $19, $25, $39}' "$sped" | tr -d '\r')"
[ "$obtido_c170" = "$esperado_c170" ] || erro "SPED Fiscal's C170 are not the notes' items:"$'\n'"$esperado_c170"$'\n'"found:"$'\n'"$obtido_c170"
# EFD-Contribuições' C170: each item's own value and discount.
esperado_efd_c170="1 1 125,00 0,00
7101 1 250,00 10,00
7101 2 80,00 0,00
7102 1 400,00 0,00"
obtido_efd_c170="$(awk -F'|' '$2 == "C100" {n = $9 + 0} $2 == "C170" {print n, $3, $8, $9}' "$efd" | tr -d '\r' | sort -n)"
[ "$obtido_efd_c170" = "$esperado_efd_c170" ] ||
  erro "EFD-Contribuições' C170 are not the notes' items:"$'\n'"$esperado_efd_c170"$'\n'"found:"$'\n'"$obtido_efd_c170"
# Block M: the sale's revenue 125,00 and its base 146,50 less its ICMS 26,37
# = 120,13 under code 01, at the rate its product has (none: 0 %), as in the
# note's C170 and its NF-e (CST 01, pPIS 0).
esperado_m="M210 01 125,00 120,13 0,0000 0,00 0,00
M610 01 125,00 120,13 0,0000 0,00 0,00"
obtido_m="$(awk -F'|' '$2 == "M210" || $2 == "M610" {print $2, $3, $4, $5, $9, $12, $17}' "$efd" | tr -d '\r')"
[ "$obtido_m" = "$esperado_m" ] || erro "EFD-Contribuições' block M is not the sale's:"$'\n'"$esperado_m"$'\n'"found:"$'\n'"$obtido_m"
obtido_c190="$(awk -F'|' '$2 == "C100" {n = $9 + 0} $2 == "C190" {print n, $3, $4, $5, $6, $7, $8, $9, $10, $12}' "$sped" | tr -d '\r' | sort -n -s -k1,1)"
[ "$obtido_c190" = "$esperado_c190" ] || erro "SPED Fiscal's C190 are not the notes':"$'\n'"$esperado_c190"$'\n'"found:"$'\n'"$obtido_c190"
obtido_50="$(awk '/^50/ {printf "%d %s %.2f %.2f %.2f\n", substr($0, 46, 6), substr($0, 52, 4), substr($0, 57, 13) / 100, substr($0, 70, 13) / 100, substr($0, 83, 13) / 100}' "$sintegra" | tr . , | sort -n -s -k1,1)"
[ "$obtido_50" = "$esperado_50" ] || erro "Sintegra's records 50 are not the notes':"$'\n'"$esperado_50"$'\n'"found:"$'\n'"$obtido_50"
# The rules every document's lines keep, in each file, whatever the case:
# a C100's value is its goods less discount and deducted relief plus freight,
# insurance, other charges, ST and IPI, and the sum of its C190; its C170s'
# discounts are its own; a C190's base, ICMS, ST base, ST and IPI those of its
# C170s of the same CST, CFOP and rate; Sintegra's records 50 of a note sum to
# its records 54 (goods less discount plus IPI, the charges' lines 991 to 999)
# with its records 53's ST, and to the C100's value; E110's credits are the
# entries' C190 ICMS.
regras="$(awk -F'|' -v arquivo="$(basename "$sped")" -v efd="$(basename "$efd")" '
  function v(x) { gsub(/\./, "", x); sub(/,/, ".", x); return x + 0 }
  function fechar() {
    if (n == "") return
    if (sprintf("%.2f", doc) != sprintf("%.2f", composto)) printf "%s: C100 %s VL_DOC %.2f, its parts %.2f\n", a, n, doc, composto
    if (a == arquivo && sprintf("%.2f", doc) != sprintf("%.2f", opr)) printf "%s: C100 %s VL_DOC %.2f, its C190 %.2f\n", a, n, doc, opr
    if (sprintf("%.2f", desc) != sprintf("%.2f", descItens)) printf "%s: C100 %s VL_DESC %.2f, its C170 %.2f\n", a, n, desc, descItens
    for (k in c170) if (a == arquivo && sprintf("%.2f", c170[k]) != sprintf("%.2f", c190[k])) printf "%s: C190 %s of %s %.2f, its C170 %.2f\n", a, k, n, c190[k], c170[k]
    delete c170; delete c190; n = ""
  }
  FNR == 1 { fechar(); a = FILENAME; sub(/.*\//, "", a) }
  $2 == "C100" { fechar(); n = $9 + 0; doc = v($13); desc = v($15); opr = 0; descItens = 0
    composto = v($17) - v($15) - v($16) + v($19) + v($20) + v($21) + v($25) + v($26) }
  $2 == "C170" { descItens += v($9); chave = $11 "/" $12 "/" v($15)
    c170[chave "/VL_BC_ICMS"] += v($14); c170[chave "/VL_ICMS"] += v($16); c170[chave "/VL_BC_ICMS_ST"] += v($17)
    c170[chave "/VL_ICMS_ST"] += v($19); c170[chave "/VL_IPI"] += v($25) }
  $2 == "C190" { opr += v($6); chave = $3 "/" $4 "/" v($5); if (substr($4, 1, 1) < 5) credito += v($8); else debito += v($8)
    c190[chave "/VL_BC_ICMS"] += v($7); c190[chave "/VL_ICMS"] += v($8); c190[chave "/VL_BC_ICMS_ST"] += v($9)
    c190[chave "/VL_ICMS_ST"] += v($10); c190[chave "/VL_IPI"] += v($12) }
  $2 == "E110" { if (sprintf("%.2f", v($3)) != sprintf("%.2f", debito)) printf "%s: E110 debits %.2f, the exits C190 %.2f\n", a, v($3), debito
    if (sprintf("%.2f", v($7)) != sprintf("%.2f", credito)) printf "%s: E110 credits %.2f, the entries C190 %.2f\n", a, v($7), credito }
  END { fechar() }' "$sped" "$efd" | tr -d '\r')"
[ -z "$regras" ] || erro "$regras"
regras50="$(awk '
  /^50/ { n = substr($0, 46, 6) + 0; total[n] += substr($0, 57, 13) / 100 }
  /^53/ { n = substr($0, 46, 6) + 0; itens[n] += substr($0, 70, 13) / 100 }
  /^54/ { n = substr($0, 22, 6) + 0; item = substr($0, 35, 3) + 0
    if (item >= 991) itens[n] += substr($0, 63, 12) / 100
    else itens[n] += (substr($0, 63, 12) - substr($0, 75, 12) + substr($0, 111, 12)) / 100 }
  END { for (n in total) if (sprintf("%.2f", total[n]) != sprintf("%.2f", itens[n]))
    printf "Sintegra: the records 50 of note %d total %.2f, its records 54 and 53 %.2f\n", n, total[n], itens[n] }' "$sintegra")"
[ -z "$regras50" ] || erro "$regras50"
cp "$raiz/arquivos/nfe-saida.xml" "$raiz/notas/nfe-1.xml" || falha "the issued note's XML was not saved"
for n in 1 7101 7102; do
  vnf="$(grep -o '<vNF>[^<]*' "$raiz/notas/nfe-$n.xml" | cut -d'>' -f2)"
  soma="$(awk -v n="$n" '/^50/ && substr($0, 46, 6) + 0 == n { t += substr($0, 57, 13) / 100 } END { printf "%.2f", t }' "$sintegra")"
  [ "$soma" = "$vnf" ] || erro "Sintegra: note $n's records 50 total $soma for its vNF $vnf"
done
# Each product's replacement cost as the notes make it, for a shop that
# credits the ICMS its files take (E110) and recovers no IPI (no E500):
# (250,00 - 10,00 + 20,00 + 13,00 - 46,80) / 20 = 11,31; the ST item, no
# credit, (80,00 + 10,00 + 4,50 + 7,61) / 10 = 10,211; the relieved drills,
# (400,00 - 72,00 + 5,00 + 3,00) / 4 = 84,00.
custos="$(sql "select P.CODIGO, cast(P.PCUSTOR as numeric(18,4)) CUSTO from PRODUTOS P order by P.CODIGO;" |
  awk '$1 == "CODIGO" {c = $2} $1 == "CUSTO" {print c, $2}')"
[ "$custos" = "1 11.3100
2 10.2110
3 84.0000" ] || erro "the products' costs are not the notes': $(echo $custos)"
grep -q '^|E500|' "$sped" && erro "SPED Fiscal declares an IPI assessment for a shop that pays no IPI"
[ -z "$erros" ] || falha "the month's files are not its notes':"$'\n'"$erros"
echo "the month's three files agree with its notes"
