#!/usr/bin/env python3
"""The columns an NF-e file gives a fiscal note, read independently of the
system: one line per column, "N.0.COLUMN=value" for the note,
"I.<item>.COLUMN=value" for a product item and "S.<item>.COLUMN=value" for a
service row. Absent elements give an empty text or 0."""
import sys
import xml.etree.ElementTree as ET

NS = {"n": "http://www.portalfiscal.inf.br/nfe"}


def t(e, caminho, padrao=""):
    if e is None:
        return padrao
    x = e.find(caminho, NS)
    return x.text if x is not None and x.text is not None else padrao


def num(e, caminho):
    return float(t(e, caminho, "0") or 0)


def main():
    raiz = ET.parse(sys.argv[1]).getroot()
    inf = raiz.find(".//n:infNFe", NS)
    prot = raiz.find(".//n:protNFe/n:infProt", NS)
    ide = inf.find("n:ide", NS)
    emit = inf.find("n:emit", NS)
    dest = inf.find("n:dest", NS)
    end = dest.find("n:enderDest", NS) if dest is not None else None
    tot = inf.find("n:total/n:ICMSTot", NS)
    iss = inf.find("n:total/n:ISSQNtot", NS)
    transp = inf.find("n:transp", NS)
    saida = []

    def n(col, v):
        saida.append("N.0.%s=%s" % (col, v))

    n("NUMERO", t(ide, "n:nNF"))
    n("MODELO", t(ide, "n:mod"))
    n("SERIE", t(ide, "n:serie"))
    n("TIPO", "E" if t(ide, "n:tpNF") == "0" else "S")
    n("DESTINACAO_MERCADORIAS", 0 if t(ide, "n:indFinal") == "1" else 1)
    n("DESTINO_OPERACAO", t(ide, "n:idDest"))
    n("NFE_PRESENCA", t(ide, "n:indPres"))
    cstat = int(t(prot, "n:cStat", "0") or 0)
    n("SITUACAO", {100: 0, 150: 0, 101: 1, 151: 1, 110: 3, 301: 3, 302: 3, 303: 3}.get(cstat, 4))
    for col, tag in [("DATAEMISSAO", "n:dhEmi"), ("DATASAIDA", "n:dhSaiEnt")]:
        d = t(ide, tag)[:10]
        n(col, "%s/%s/%s" % (d[8:10], d[5:7], d[0:4]) if d else "")
    n("NATUREZA_OPERACAO", t(ide, "n:natOp"))
    n("IE_SUBST_TRIBUTARIO", t(emit, "n:IEST"))
    n("CRT", t(emit, "n:CRT"))
    n("NFE_FINALIDADE", t(ide, "n:finNFe"))
    n("NFE_TIPO_EMISSAO", t(ide, "n:tpEmis"))
    n("NFE_CHAVE", t(prot, "n:chNFe"))
    n("NFE_PROTOCOLO_AUTORIZACAO", t(prot, "n:nProt"))
    n("NOME_DESTINATARIO", t(dest, "n:xNome"))
    doc = t(dest, "n:CNPJ") or t(dest, "n:CPF")
    if len(doc) == 14:
        doc = "%s.%s.%s/%s-%s" % (doc[:2], doc[2:5], doc[5:8], doc[8:12], doc[12:])
    elif len(doc) == 11:
        doc = "%s.%s.%s-%s" % (doc[:3], doc[3:6], doc[6:9], doc[9:])
    n("CPFCNPJ_DESTINATARIO", doc)
    n("IE_DESTINATARIO", t(dest, "n:IE"))
    n("TIPO_IE_DESTINATARIO", t(dest, "n:indIEDest"))
    n("TELEFONE_DESTINATARIO", t(end, "n:fone"))
    n("LOGRADOURO_DESTINATARIO", t(end, "n:xLgr"))
    nro = t(end, "n:nro")
    n("NUMERO_DESTINATARIO", int(nro) if nro.strip().isdigit() else 0)
    n("COMPLEMENTO_DESTINATARIO", t(end, "n:xCpl"))
    n("BAIRRO_DESTINATARIO", t(end, "n:xBairro"))
    cep = t(end, "n:CEP").zfill(8)
    n("CEP_DESTINATARIO", "%s.%s-%s" % (cep[:2], cep[2:5], cep[5:]) if int(cep or 0) > 0 else "")
    n("MUNICIPIO_DESTINATARIO", t(end, "n:xMun"))
    n("UF_DESTINATARIO", t(end, "n:UF"))
    for col, tag in [("BASECALC_ICMS", "vBC"), ("VALOR_ICMS", "vICMS"), ("BASECALC_ICMS_SUBST", "vBCST"),
                     ("VALOR_ICMS_SUBST", "vST"), ("VALOR_TOTAL_PRODUTOS", "vProd"), ("VALOR_DESCONTO", "vDesc"),
                     ("VALOR_FRETE", "vFrete"), ("VALOR_SEGURO", "vSeg"), ("DESPESAS_ACESSORIAS", "vOutro"),
                     ("VALOR_FCP", "vFCP"), ("VALOR_FCP_ST", "vFCPST"), ("VALOR_FCP_UF_DEST", "vFCPUFDest"),
                     ("VALOR_ICMS_UF_DEST", "vICMSUFDest"), ("VALOR_ICMS_UF_REM", "vICMSUFRemet"),
                     ("VALOR_TOTAL_IPI", "vIPI"), ("VALOR_TOTAL_IPI_DEVOLUCAO", "vIPIDevol"),
                     ("VALOR_TOTAL_II", "vII"), ("VALOR_ICMS_DESON", "vICMSDeson"), ("VALOR_TOTAL_NOTA", "vNF")]:
        n(col, num(tot, "n:" + tag))
    n("VALOR_TOTAL_SERVICOS", num(iss, "n:vServ"))
    n("VALOR_TOTAL_ISSQN", num(iss, "n:vISS"))
    n("VALOR_TOTAL_PIS", num(tot, "n:vPIS") + num(iss, "n:vPIS"))
    n("VALOR_TOTAL_COFINS", num(tot, "n:vCOFINS") + num(iss, "n:vCOFINS"))
    n("FRETE_POR_CONTA", {"0": 1, "1": 2, "2": 0}.get(t(transp, "n:modFrete"), t(transp, "n:modFrete")))
    vol = transp.find("n:vol", NS)
    if vol is not None:
        n("QUANT_VOLUMES_TRANSP", t(vol, "n:qVol"))
        n("ESPECIE_VOLUMES_TRANSP", t(vol, "n:esp"))
        n("MARCA_VOLUMES", t(vol, "n:marca"))
        n("NUMERO_VOLUMES", t(vol, "n:nVol"))
        n("PESO_BRUTO", num(vol, "n:pesoB"))
        n("PESO_LIQUIDO", num(vol, "n:pesoL"))
    fat = inf.find("n:cobr/n:fat", NS)
    n("FATURA_NUMERO", t(fat, "n:nFat")[:11])
    n("FATURA_SUBTOTAL", num(fat, "n:vOrig"))
    n("FATURA_DESCONTO", num(fat, "n:vDesc"))
    n("DADOS_ADICIONAIS", t(inf, "n:infAdic/n:infCpl"))
    n("MENSAGEM_CORPONOTA", t(inf, "n:infAdic/n:infAdFisco"))

    credito = 0.0
    for det in inf.findall("n:det", NS):
        item = det.get("nItem")
        prod = det.find("n:prod", NS)
        imp = det.find("n:imposto", NS)
        issqn = imp.find("n:ISSQN", NS)
        pis = imp.find("n:PIS/*", NS)
        cofins = imp.find("n:COFINS/*", NS)
        servico = issqn is not None and t(issqn, "n:cListServ") != ""
        kind = "S" if servico else "I"

        def c(col, v):
            saida.append("%s.%s.%s=%s" % (kind, item, col, v))

        c("COD_ITEM", t(prod, "n:cProd")[:16])
        c("DESCRICAO", t(prod, "n:xProd"))
        c("QUANTIDADE", num(prod, "n:qCom"))
        c("UNIDADE", t(prod, "n:uCom"))
        c("VALOR_UNITARIO", num(prod, "n:vUnCom"))
        c("VALOR_TOTAL", num(prod, "n:vProd"))
        c("VALOR_DESCONTO", num(prod, "n:vDesc"))
        c("VALOR_FRETE", num(prod, "n:vFrete"))
        c("VALOR_SEGURO", num(prod, "n:vSeg"))
        c("VALOR_DESPESAS", num(prod, "n:vOutro"))
        c("CFOP", t(prod, "n:CFOP"))
        c("INFORMACOES_ADICIONAIS", t(det, "n:infAdProd"))
        base = num(prod, "n:vProd") - num(prod, "n:vDesc")
        c("CARGA_TRIBUTARIA", round(num(imp, "n:vTotTrib") / base * 100, 4) if base else 0)
        c("SOMAR_TOTAL", 1)
        c("PEDCOMPRA_NUMERO", t(prod, "n:xPed"))
        c("PIS_CST", t(pis, "n:CST"))
        c("VALOR_PIS", num(pis, "n:vPIS"))
        c("COFINS_CST", t(cofins, "n:CST"))
        c("VALOR_COFINS", num(cofins, "n:vCOFINS"))
        if servico:
            c("NCM", t(prod, "n:NCM"))
            c("ISS", num(issqn, "n:vAliq"))
            c("BASE_CALCULO", num(issqn, "n:vBC"))
            c("VALOR_ISS", num(issqn, "n:vISSQN"))
            c("TIPO_SERVICO", int("".join(ch for ch in t(issqn, "n:cListServ") if ch.isdigit())))
            c("PIS", num(pis, "n:pPIS"))
            c("PIS_BASECALC", num(pis, "n:vBC"))
            c("COFINS", num(cofins, "n:pCOFINS"))
            c("COFINS_BASECALC", num(cofins, "n:vBC"))
            continue
        icms = imp.find("n:ICMS/*", NS)
        ipi = imp.find("n:IPI", NS)
        ipitrib = imp.find("n:IPI/*[n:CST]", NS)
        c("GTIN", t(prod, "n:cEAN"))
        c("CLASS_FISCAL", t(prod, "n:NCM"))
        # A CSOSN group (the Simples Nacional's) carries no CST.
        c("ICMS_CST", t(icms, "n:orig") + t(icms, "n:CST") if t(icms, "n:CST") else "")
        c("CSOSN", t(icms, "n:orig") + t(icms, "n:CSOSN") if t(icms, "n:CSOSN") else "")
        c("ICMS_MODALIDADE_BC", t(icms, "n:modBC", "3"))
        for col, tag in [("ICMS", "pICMS"), ("ICMS_REDUCAO_BC", "pRedBC"), ("ICMS_BASECALC", "vBC"),
                         ("VALOR_ICMS", "vICMS"), ("ICMS_MARGEM_ST", "pMVAST"), ("ICMS_REDUCAO_BC_ST", "pRedBCST"),
                         ("ICMS_BASECALC_ST", "vBCST"), ("ICMS_ST", "pICMSST"), ("VALOR_ICMS_ST", "vICMSST"),
                         ("ICMS_BASECALC_FCP", "vBCFCP"), ("ICMS_FCP", "pFCP"), ("VALOR_ICMS_FCP", "vFCP"),
                         ("CREDITO_SN", "pCredSN"), ("VALOR_CREDITO_SN", "vCredICMSSN")]:
            c(col, num(icms, "n:" + tag))
        credito += num(icms, "n:vCredICMSSN")
        c("IPI_CST", t(ipitrib, "n:CST"))
        c("IPI", num(ipitrib, "n:pIPI"))
        c("IPI_BASECALC", num(ipitrib, "n:vBC"))
        c("VALOR_IPI", num(ipitrib, "n:vIPI"))
        c("IPI_COD_ENQ", t(ipi, "n:cEnq"))
        quantidade = t(pis, "n:CST") in ("03", "52")
        c("PIS", num(pis, "n:vAliqProd" if quantidade else "n:pPIS"))
        c("PIS_BASECALC", num(pis, "n:qBCProd" if quantidade else "n:vBC"))
        quantidade = t(cofins, "n:CST") in ("03", "52")
        c("COFINS", num(cofins, "n:vAliqProd" if quantidade else "n:pCOFINS"))
        c("COFINS_BASECALC", num(cofins, "n:qBCProd" if quantidade else "n:vBC"))
        c("FUNRURAL", 0)
    n("VALOR_TOTAL_CREDITO_SN", credito)
    print("\n".join(str(x) for x in saida))


main()
