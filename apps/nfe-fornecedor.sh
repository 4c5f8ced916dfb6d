# Sourced by the whole-program tests that import a supplier's NF-e: writes
# the note as a supplier's program does, from the layout's own element order
# (leiaute 4.00), sharing nothing with the program's NF-e classes, and signs
# it with xmlsec1 under a certificate of the supplier's own authority.
#
# nfe_fornecedor_certificado DIR NAME CNPJ: the supplier's authority
# (DIR/ca-fornecedor.pem) and its A1 certificate (DIR/fornecedor.key,
# DIR/fornecedor.pem: "NAME:CNPJ"), valid from two days ago.
# nfe_fornecedor FILE: the nfeProc of the note whose parts the caller set
# (nf_* below) to FILE, signed with DIR's certificate (nf_pasta).
# Money is in centavos everywhere here; c2v prints it as the layout's
# "0.00".
c2v() { local c="$1" s=""; [ "$c" -lt 0 ] && { s="-"; c=$((-c)); }; printf '%s%d.%02d' "$s" $((c / 100)) $((c % 100)); }
# a percentage of a value in centavos, rounded half up: pct VALUE PERCENT*100
pct() { echo $(( ($1 * $2 + 5000) / 10000 )); }

# Runs a command on the test's clock two days back ($antes).
nfe_fornecedor_antes() {
  if [[ "${LD_PRELOAD:-}" == *libfaketime* ]]; then
    FAKETIME="@$antes" "$@"
  else
    faketime "$antes" "$@"
  fi
}

nfe_fornecedor_certificado() {
  local dir="$1" nome="$2" cnpj="$3"
  mkdir -p "$dir"
  # (A clock two days back for both: the note is issued now, within them.
  # The instant is the test's own clock's, read here. On a clock already
  # faked, the instant is given to the library the process runs on: faketime
  # itself would count its offset from the machine's clock.)
  local antes
  antes="$(date -d '2 days ago' '+%Y-%m-%d %H:%M:%S')" || return 1
  nfe_fornecedor_antes openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=AC FORNECEDORES TESTE" \
    -keyout "$dir/ca-fornecedor.key" -out "$dir/ca-fornecedor.pem" >/dev/null 2>&1 || return 1
  nfe_fornecedor_antes openssl req -newkey rsa:2048 -nodes -subj "/O=$nome/CN=$nome:$cnpj" \
    -keyout "$dir/fornecedor.key" -out "$dir/fornecedor.csr" >/dev/null 2>&1 || return 1
  nfe_fornecedor_antes openssl x509 -req -in "$dir/fornecedor.csr" -CA "$dir/ca-fornecedor.pem" \
    -CAkey "$dir/ca-fornecedor.key" -set_serial 7001 -days 30 -out "$dir/fornecedor.pem" >/dev/null 2>&1
}

# The access key's check digit: modulus 11, weights 2 to 9 from the right.
dv_chave() {
  local c="$1" s=0 p=2 i r
  for ((i = ${#c} - 1; i >= 0; i--)); do s=$((s + ${c:i:1} * p)); p=$((p == 9 ? 2 : p + 1)); done
  r=$((s % 11))
  [ "$r" -lt 2 ] && echo 0 || echo $((11 - r))
}

# One item (det): nf_item N CPROD EAN XPROD NCM CFOP QTY UNIT VPROD VFRETE VSEG VDESC VOUTRO ICMS IPI PIS COFINS,
# ICMS..COFINS the groups' XML as the caller writes them.
nf_item() {
  local n="$1" cprod="$2" ean="$3" xprod="$4" ncm="$5" cfop="$6" q="$7" un="$8" vprod="$9"
  local vfrete="${10}" vseg="${11}" vdesc="${12}" voutro="${13}"
  local x="<det nItem=\"$n\"><prod><cProd>$cprod</cProd><cEAN>$ean</cEAN><xProd>$xprod</xProd><NCM>$ncm</NCM>"
  x+="<CFOP>$cfop</CFOP><uCom>UN</uCom><qCom>$q.0000</qCom><vUnCom>$(c2v "$un")</vUnCom><vProd>$(c2v "$vprod")</vProd>"
  x+="<cEANTrib>$ean</cEANTrib><uTrib>UN</uTrib><qTrib>$q.0000</qTrib><vUnTrib>$(c2v "$un")</vUnTrib>"
  [ "$vfrete" -gt 0 ] && x+="<vFrete>$(c2v "$vfrete")</vFrete>"
  [ "$vseg" -gt 0 ] && x+="<vSeg>$(c2v "$vseg")</vSeg>"
  [ "$vdesc" -gt 0 ] && x+="<vDesc>$(c2v "$vdesc")</vDesc>"
  [ "$voutro" -gt 0 ] && x+="<vOutro>$(c2v "$voutro")</vOutro>"
  x+="<indTot>1</indTot></prod><imposto><ICMS>${14}</ICMS>${15}<PIS>${16}</PIS><COFINS>${17}</COFINS></imposto></det>"
  nf_det+="$x"
}

# The note: nf_numero, nf_emissao (yyyy-mm-ddThh:mm:ss-03:00), nf_emit
# ("CNPJ|NAME|IE|CRT"), nf_dest ("CNPJ|NAME|IE"), nf_det (nf_item), nf_tot
# (the ICMSTot values "vBC vICMS vICMSDeson vBCST vST vProd vFrete vSeg vDesc
# vIPI vOutro vNF vPIS vCOFINS"), nf_modfrete; both parties in Brasília.
nfe_fornecedor() {
  local arquivo="$1" dir="$nf_pasta"
  local ecnpj enome eie ecrt dcnpj dnome die
  IFS='|' read -r ecnpj enome eie ecrt <<< "$nf_emit"
  IFS='|' read -r dcnpj dnome die <<< "$nf_dest"
  local t=($nf_tot)
  local aamm="${nf_emissao:2:2}${nf_emissao:5:2}"
  local cnf
  cnf="$(printf '%08d' $(( (nf_numero * 7919) % 100000000 )))"
  local base
  base="53${aamm}${ecnpj}55001$(printf '%09d' "$nf_numero")1${cnf}"
  local dv
  dv="$(dv_chave "$base")"
  local chave="$base$dv"
  local endereco="<xLgr>SIA TRECHO 3</xLgr><nro>100</nro><xBairro>ZONA INDUSTRIAL</xBairro><cMun>5300108</cMun><xMun>Brasilia</xMun><UF>DF</UF><CEP>71200030</CEP><cPais>1058</cPais><xPais>Brasil</xPais>"
  local x='<NFe xmlns="http://www.portalfiscal.inf.br/nfe">'
  x+="<infNFe versao=\"4.00\" Id=\"NFe$chave\"><ide><cUF>53</cUF><cNF>$cnf</cNF><natOp>VENDA</natOp><mod>55</mod>"
  x+="<serie>1</serie><nNF>$nf_numero</nNF><dhEmi>$nf_emissao</dhEmi><dhSaiEnt>$nf_emissao</dhSaiEnt><tpNF>1</tpNF>"
  x+="<idDest>1</idDest><cMunFG>5300108</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>$dv</cDV><tpAmb>2</tpAmb>"
  x+="<finNFe>1</finNFe><indFinal>0</indFinal><indPres>9</indPres><procEmi>0</procEmi><verProc>FORN 1.0</verProc></ide>"
  x+="<emit><CNPJ>$ecnpj</CNPJ><xNome>$enome</xNome><enderEmit>$endereco</enderEmit><IE>$eie</IE><CRT>$ecrt</CRT></emit>"
  x+="<dest><CNPJ>$dcnpj</CNPJ><xNome>$dnome</xNome><enderDest>$endereco</enderDest><indIEDest>1</indIEDest>"
  x+="<IE>$die</IE></dest>$nf_det"
  x+="<total><ICMSTot><vBC>$(c2v "${t[0]}")</vBC><vICMS>$(c2v "${t[1]}")</vICMS><vICMSDeson>$(c2v "${t[2]}")</vICMSDeson>"
  x+="<vFCP>0.00</vFCP><vBCST>$(c2v "${t[3]}")</vBCST><vST>$(c2v "${t[4]}")</vST><vFCPST>0.00</vFCPST>"
  x+="<vFCPSTRet>0.00</vFCPSTRet><vProd>$(c2v "${t[5]}")</vProd><vFrete>$(c2v "${t[6]}")</vFrete>"
  x+="<vSeg>$(c2v "${t[7]}")</vSeg><vDesc>$(c2v "${t[8]}")</vDesc><vII>0.00</vII><vIPI>$(c2v "${t[9]}")</vIPI>"
  x+="<vIPIDevol>0.00</vIPIDevol><vPIS>$(c2v "${t[12]}")</vPIS><vCOFINS>$(c2v "${t[13]}")</vCOFINS><vOutro>$(c2v "${t[10]}")</vOutro>"
  x+="<vNF>$(c2v "${t[11]}")</vNF></ICMSTot></total><transp><modFrete>$nf_modfrete</modFrete></transp>"
  # One duplicate, due in 30 days.
  x+="<cobr><fat><nFat>$nf_numero</nFat><vOrig>$(c2v "${t[11]}")</vOrig><vDesc>0.00</vDesc><vLiq>$(c2v "${t[11]}")</vLiq></fat>"
  x+="<dup><nDup>001</nDup><dVenc>$(date -d "${nf_emissao:0:10} + 30 days" +%Y-%m-%d)</dVenc><vDup>$(c2v "${t[11]}")</vDup></dup></cobr>"
  x+="<pag><detPag><tPag>15</tPag><vPag>$(c2v "${t[11]}")</vPag></detPag></pag></infNFe>"
  x+='<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>'
  x+='<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>'
  x+='<SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>'
  x+="<Reference URI=\"#NFe$chave\"><Transforms>"
  x+='<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>'
  x+='<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>'
  x+='<DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue></DigestValue></Reference>'
  x+='</SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate>'
  x+='</X509Data></KeyInfo></Signature></NFe>'
  printf '%s' "$x" > "$arquivo.modelo"
  xmlsec1 --sign --privkey-pem "$dir/fornecedor.key,$dir/fornecedor.pem" --id-attr:Id infNFe \
    --output "$arquivo.assinada" "$arquivo.modelo" >"$arquivo.xmlsec" 2>&1 || return 1
  local nfe digest
  nfe="$(sed -e '1{/^<?xml/d}' "$arquivo.assinada" | tr -d '\n')"
  digest="$(grep -o '<DigestValue>[^<]*' "$arquivo.assinada" | head -1 | cut -d'>' -f2)"
  {
    printf '<?xml version="1.0" encoding="UTF-8"?><nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">'
    printf '%s' "$nfe"
    printf '<protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>DF-1.0</verAplic><chNFe>%s</chNFe>' "$chave"
    printf '<dhRecbto>%s</dhRecbto><nProt>353%012d</nProt><digVal>%s</digVal><cStat>100</cStat>' \
      "$nf_emissao" "$nf_numero" "$digest"
    printf '<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>'
  } > "$arquivo"
  rm -f "$arquivo.modelo" "$arquivo.assinada" "$arquivo.xmlsec"
  nf_chave="$chave"
}
