# The answers of the authority's event, status and distribution services,
# made by a walk of their return schemas, made to say something of the
# request they answer: each a code its service gives, in turn over the
# answers (the event's registration among those of an event registered or
# refused, the batch's own among received and refused), and the packages
# of a distribution answer of 138, every other one of them a summary of a
# note (resNFe 1.01, gzip and Base64 as the service packs it) and the
# others left as the walk wrote them: of a schema not known or that do not
# decode. A CT-e's or MDF-e's event registration now and then of another
# document or sequence than the event's (a registration not of the event). Every other
# value stays as the walk wrote it.
import base64
import gzip

LOTE = ("128", "128", "128", "215")
REGISTRO = ("135", "136", "155", "573", "494", "580")
STATUS = ("107", "108", "109")
DISTRIBUICAO = ("138", "137", "656", "138")
REGISTRO_CTE = ("135", "136", "134", "631", "494", "135")
OUTRO_CTE = "35261211222333000181570010000009991000009990"
REGISTRO_MDFE = ("135", "136", "631", "135", "494", "135")
OUTRO_MDFE = "35261211222333000181580010000009991000009990"
NS = "http://www.portalfiscal.inf.br/nfe"


def filho(el, nome):
    for c in el:
        if c.tag == nome:
            return c
    return None


def chave(numero):
    base = "3526121234567800019555001%09d1%08d" % (numero, numero)
    pesos, soma = 2, 0
    for d in reversed(base):
        soma += int(d) * pesos
        pesos = 2 if pesos == 9 else pesos + 1
    dv = 11 - soma % 11
    return base + str(0 if dv >= 10 else dv)


def resumo(numero):
    return ("<resNFe versao=\"1.01\" xmlns=\"" + NS + "\"><chNFe>" + chave(numero) +
            "</chNFe><CNPJ>12345678000195</CNPJ><xNome>Loja Gerada</xNome><IE>111</IE>"
            "<dhEmi>2026-12-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.25</vNF><digVal>AAAA</digVal>"
            "<dhRecbto>2026-12-01T10:00:05-03:00</dhRecbto><nProt>135260000000001</nProt>"
            "<cSitNFe>1</cSitNFe></resNFe>")


def acertar(doc, rnd, i):
    if doc.tag == "retEnvEvento":
        filho(doc, "cStat").text = LOTE[i % len(LOTE)]
        for k, ret in enumerate(c for c in doc if c.tag == "retEvento"):
            filho(filho(ret, "infEvento"), "cStat").text = REGISTRO[(i + k) % len(REGISTRO)]
    elif doc.tag == "retEventoCTe":
        inf = filho(doc, "infEvento")
        filho(inf, "cStat").text = REGISTRO_CTE[i % len(REGISTRO_CTE)]
        if i % len(REGISTRO_CTE) == len(REGISTRO_CTE) - 1 and filho(inf, "chCTe") is not None:
            filho(inf, "chCTe").text = OUTRO_CTE
    elif doc.tag == "retEventoMDFe":
        # A registration now of another manifest, now of another sequence.
        inf = filho(doc, "infEvento")
        k = i % len(REGISTRO_MDFE)
        filho(inf, "cStat").text = REGISTRO_MDFE[k]
        if k == 3 and filho(inf, "chMDFe") is not None:
            filho(inf, "chMDFe").text = OUTRO_MDFE
        if k == 5 and filho(inf, "nSeqEvento") is not None:
            filho(inf, "nSeqEvento").text = "2"
    elif doc.tag in ("retConsStatServ", "retConsStatServCTe", "retConsStatServMDFe"):
        filho(doc, "cStat").text = STATUS[i % len(STATUS)]
    elif doc.tag == "retDistDFeInt":
        cStat = DISTRIBUICAO[i % len(DISTRIBUICAO)]
        filho(doc, "cStat").text = cStat
        lote = filho(doc, "loteDistDFeInt")
        if lote is not None and cStat != "138":
            doc.remove(lote)
        elif lote is not None:
            for k, z in enumerate(lote):
                if k % 2 == 0:
                    z.set("schema", "resNFe_v1.01.xsd")
                    z.text = base64.b64encode(gzip.compress(resumo(i * 10 + k + 1).encode())).decode()
