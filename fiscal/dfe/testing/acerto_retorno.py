# The answers of the authority's event, status and distribution services,
# made by a walk of their return schemas, made to say something of the
# request they answer: each a code its service gives, in turn over the
# answers (the event's registration among those of an event registered or
# refused, the batch's own among received and refused), and the packages
# of a distribution answer of 138, every other one of them a summary of a
# note (resNFe 1.01, gzip and Base64 as the service packs it) and the
# others left as the walk wrote them: of a schema not known or that do not
# decode. Every other value stays as the walk wrote it.
import base64
import gzip

LOTE = ("128", "128", "128", "215")
REGISTRO = ("135", "136", "155", "573", "494", "580")
STATUS = ("107", "108", "109")
DISTRIBUICAO = ("138", "137", "656", "138")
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
    elif doc.tag == "retConsStatServ":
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
