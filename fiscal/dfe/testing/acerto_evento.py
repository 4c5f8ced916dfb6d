# The authority's registration of a generated NF-e event made the one of
# that very event, as the distribution delivers only events it registered:
# its key, kind and sequence, where it writes them, the event's, and its
# status one of an event registered (135, 136, 155, in turn). The
# registration's own signature is left out (the test signs the event alone).
# Every other value stays as the schema walk wrote it.


def filho(el, nome):
    for c in el:
        if c.tag == nome:
            return c
    return None


def acertar(doc, rnd, i):
    evento, registro = filho(doc, "evento"), filho(doc, "retEvento")
    if evento is None or registro is None:
        return
    inf, reg = filho(evento, "infEvento"), filho(registro, "infEvento")
    for campo in ("chNFe", "tpEvento", "nSeqEvento"):
        r, e = filho(reg, campo), filho(inf, campo)
        if r is not None and e is not None:
            r.text = e.text
    filho(reg, "cStat").text = ("135", "136", "155")[i % 3]
    assinatura = filho(registro, "Signature")
    if assinatura is not None:
        registro.remove(assinatura)
