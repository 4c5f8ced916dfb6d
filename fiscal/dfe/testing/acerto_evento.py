# The authority's registration of a generated event (an NF-e's, a CT-e's or
# an MDF-e's) made the one of that very event, as the distribution delivers
# only events it registered: its key, kind and sequence, where it writes
# them, the event's, and its status one of an event registered for that
# document (in turn). A CT-e's or MDF-e's event says the kind of the detail
# its detEvento holds. The registration's own signature is left out (the
# test signs the event alone). Every other value stays as the schema walk
# wrote it.

TIPOS = {
    # The CT-e's.
    "evCCeCTe": "110110", "evCancCTe": "110111", "evEPECCTe": "110113", "evRegMultimodal": "110160",
    "evPrestDesacordo": "610110", "evCancPrestDesacordo": "610111", "evGTV": "110170", "evCECTe": "110180",
    "evCancCECTe": "110181", "evIECTe": "110190", "evCancIECTe": "110191",
    # The MDF-e's.
    "evCancMDFe": "110111", "evEncMDFe": "110112", "evIncCondutorMDFe": "110114", "evIncDFeMDFe": "110115",
    "evPagtoOperMDFe": "110116", "evConfirmaServMDFe": "110117", "evAlteracaoPagtoServMDFe": "110118",
}

REGISTRADOS = {
    "procEventoNFe": ("135", "136", "155"),
    "procEventoCTe": ("134", "135", "136"),
    "procEventoMDFe": ("135", "136"),
}


def filho(el, nome):
    for c in el:
        if c.tag == nome:
            return c
    return None


def acertar(doc, rnd, i):
    # The NF-e's event and registration are "evento" and "retEvento"; the
    # others' carry the document's name ("eventoCTe", "retEventoMDFe").
    sufixo = "" if doc.tag == "procEventoNFe" else doc.tag[len("procEvento"):]
    evento, registro = filho(doc, "evento" + sufixo), filho(doc, "retEvento" + sufixo)
    if evento is None or registro is None:
        return
    inf, reg = filho(evento, "infEvento"), filho(registro, "infEvento")
    det = filho(inf, "detEvento")
    tipo = filho(inf, "tpEvento")
    if det is not None and tipo is not None and len(det) and det[0].tag in TIPOS:
        tipo.text = TIPOS[det[0].tag]
    chave = {"procEventoNFe": "chNFe", "procEventoCTe": "chCTe", "procEventoMDFe": "chMDFe"}[doc.tag]
    for campo in (chave, "tpEvento", "nSeqEvento"):
        r, e = filho(reg, campo), filho(inf, campo)
        if r is not None and e is not None:
            r.text = e.text
    estados = REGISTRADOS[doc.tag]
    filho(reg, "cStat").text = estados[i % len(estados)]
    assinatura = filho(registro, "Signature")
    if assinatura is not None:
        registro.remove(assinatura)
