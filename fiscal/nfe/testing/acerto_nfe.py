# The values of a generated NF-e that the authority holds to each other, made
# to agree as its receipt rules read them: the access key from the fields it
# is made of, the issuer and the recipient (--fixo gives their documents),
# each item's vProd from its quantity and unit value, the ICMS of the CSTs of
# a base and a rate from them, the totals from the items, the invoice and
# its duplicates from the total. Every other value stays as the schema walk
# wrote it; the amounts are made small enough for their sums to keep to
# their fields' form. (Written from the rules' statement, not from the
# system's code.)

CENTAVOS = 100
EMITENTE = "12345678000195"
DESTINATARIO = "11222333000181"


def filho(el, nome):
    for c in el:
        if c.tag == nome:
            return c
    return None


def filhos(el, nome):
    return [c for c in el if c.tag == nome]


def valor(el, nome):
    c = filho(el, nome) if el is not None else None
    if c is None or c.text is None:
        return 0
    try:
        return round(float(c.text) * CENTAVOS)
    except ValueError:
        return 0


def reais(c):
    return "%d.%02d" % (c // CENTAVOS, c % CENTAVOS)


def por(el, nome, c):
    x = filho(el, nome)
    if x is not None:
        x.text = reais(c)


def digito11(chave):
    soma, peso = 0, 2
    for d in reversed(chave):
        soma += int(d) * peso
        peso = 2 if peso == 9 else peso + 1
    r = soma % 11
    return 0 if r < 2 else 11 - r


def pequenos(el, maximo):
    """The amounts of the group (its elements named v..., a number) kept
    below `maximo` reais, their form kept; never made zero."""
    for x in el.iter():
        if len(x) or not x.tag.startswith("v") or not x.text:
            continue
        inteiro, ponto, frac = x.text.partition(".")
        if not inteiro.isdigit() or (ponto and not frac.isdigit()):
            continue
        novo = str(int(inteiro) % maximo)
        if int(novo) == 0 and int(frac or "0") == 0 and (int(inteiro) != 0):
            novo = "1"
        x.text = novo + ponto + frac


def acertar(nfe, rnd, i):
    inf = filho(nfe, "infNFe")
    ide = filho(inf, "ide")
    emit, dest = filho(inf, "emit"), filho(inf, "dest")
    # The key from its fields.
    filho(ide, "cUF").text = "35"
    filho(ide, "mod").text = "55"
    filho(ide, "tpAmb").text = "2"
    filho(ide, "tpEmis").text = "1"
    filho(ide, "dhEmi").text = "2026-12-15T10:30:00-03:00"
    if filho(ide, "dhSaiEnt") is not None:
        filho(ide, "dhSaiEnt").text = "2026-12-15T11:00:00-03:00"
    serie = int(filho(ide, "serie").text)
    nNF = 700000 + i
    filho(ide, "nNF").text = str(nNF)
    cNF = "%08d" % (12345678 + i)
    filho(ide, "cNF").text = cNF
    # tpNF: a supplier's note to the company is one of its outputs.
    filho(ide, "tpNF").text = "1"
    # The issuer and the recipient: the supplier's certificate's company and
    # the tests' company (a CPF the walk chose becomes that CNPJ).
    for grupo, doc in ((emit, EMITENTE), (dest, DESTINATARIO)):
        for c in grupo:
            if c.tag in ("CNPJ", "CPF", "idEstrangeiro"):
                c.tag = "CNPJ"
                c.text = doc
    cnpj_text = EMITENTE
    chave = "35" + "2612" + cnpj_text + "55" + "%03d" % serie + "%09d" % nNF + "1" + cNF
    cdv = digito11(chave)
    filho(ide, "cDV").text = str(cdv)
    inf.set("Id", "NFe" + chave + str(cdv))

    itens = filhos(inf, "det")
    for k, det in enumerate(itens):
        det.set("nItem", str(k + 1))
        prod = filho(det, "prod")
        imposto = filho(det, "imposto")
        pequenos(det, 10)
        vprod = rnd.randint(1000, 9999) * CENTAVOS + rnd.randint(0, 99)
        filho(prod, "qCom").text = "1.0000"
        filho(prod, "qTrib").text = "1.0000"
        filho(prod, "vUnCom").text = reais(vprod)
        filho(prod, "vUnTrib").text = reais(vprod)
        filho(prod, "vProd").text = reais(vprod)
        icms = filho(imposto, "ICMS")
        if icms is not None and len(icms):
            g = icms[0]
            if g.tag in ("ICMS00", "ICMS10", "ICMS20", "ICMS70"):
                filho(g, "pICMS").text = "10.00"
                filho(g, "vBC").text = reais(vprod)
                filho(g, "vICMS").text = reais(vprod // 10)
        # Services' PIS and COFINS go to the ISSQN totals: none here.
        if filho(imposto, "ISSQN") is not None or filho(prod, "NCM").text == "00":
            for grupo in ("PIS", "COFINS"):
                g = filho(imposto, grupo)
                if g is not None:
                    for x in g.iter():
                        if x.tag in ("vPIS", "vCOFINS"):
                            x.text = "0.00"
    total = filho(inf, "total")
    issqn = filho(total, "ISSQNtot")
    if issqn is not None:
        pequenos(issqn, 10)
        for c in ("vPIS", "vCOFINS"):
            x = filho(issqn, c)
            if x is not None:
                issqn.remove(x)
    fin = filho(ide, "finNFe").text
    for tentativa in range(2):
        s = {k: 0 for k in ("vBC", "vICMS", "vBCST", "vST", "vFCP", "vFCPST", "vFCPSTRet", "vICMSDeson", "mono",
                             "vProd", "vFrete", "vSeg", "vOutro", "vDesc", "vII", "vIPI", "vIPIDevol", "vPIS",
                             "vCOFINS", "PISST", "COFINSST", "vTotTrib")}
        direto = False
        for det in itens:
            prod, imposto = filho(det, "prod"), filho(det, "imposto")
            servico = filho(imposto, "ISSQN") is not None or filho(prod, "NCM").text == "00"
            soma = filho(prod, "indTot").text == "1"
            veic = filho(prod, "veicProd")
            if veic is not None and filho(veic, "tpOp") is not None and filho(veic, "tpOp").text == "2":
                direto = True
            for c in ("vFrete", "vSeg", "vOutro", "vDesc"):
                s[c] += valor(prod, c)
            s["vTotTrib"] += valor(imposto, "vTotTrib")
            s["vII"] += valor(filho(imposto, "II"), "vII")
            ipi = filho(imposto, "IPI")
            s["vIPI"] += valor(filho(ipi, "IPITrib") if ipi is not None else None, "vIPI")
            devol = filho(det, "impostoDevol")
            s["vIPIDevol"] += valor(filho(devol, "IPI") if devol is not None else None, "vIPIDevol")
            icms = filho(imposto, "ICMS")
            g = icms[0] if icms is not None and len(icms) else None
            s["vICMSDeson"] += valor(g, "vICMSDeson")
            if not servico:
                for grupo, campo in (("PIS", "vPIS"), ("COFINS", "vCOFINS")):
                    x = filho(imposto, grupo)
                    if x is not None and len(x):
                        s[campo] += valor(x[0], campo)
            if soma:
                # The ST's PIS and COFINS that make up the total, of an item in it.
                for grupo, campo, ind in (("PISST", "vPIS", "indSomaPISST"),
                                          ("COFINSST", "vCOFINS", "indSomaCOFINSST")):
                    x = filho(imposto, grupo)
                    if x is not None and filho(x, ind) is not None and filho(x, ind).text == "1":
                        s[grupo] += valor(x, campo)
                for c in ("vBC", "vICMS", "vBCST", "vFCP", "vFCPST", "vFCPSTRet"):
                    s[c] += valor(g, c)
                s["vST"] += valor(g, "vICMSST")
                s["mono"] += valor(g, "vICMSMonoReten")
                if not servico or fin == "3":
                    s["vProd"] += valor(prod, "vProd")
        serv = valor(issqn, "vServ")
        if direto:
            t = (s["vProd"] + s["vFrete"] + s["vSeg"] + s["vOutro"] + s["vII"] + s["vIPI"] + serv + s["PISST"] +
                 s["COFINSST"] - s["vDesc"] - s["vICMSDeson"])
        else:
            t = (s["vProd"] + s["vST"] + s["vFrete"] + s["vSeg"] + s["vOutro"] + s["vII"] + s["vIPI"] + serv +
                 s["vFCPST"] + s["mono"] + s["vIPIDevol"] + s["PISST"] + s["COFINSST"] - s["vDesc"] -
                 s["vICMSDeson"])
        if t > 0:
            break
        # A note of services alone, with discounts: a value of its services;
        # a note whose discounts exceed its goods: no discounts.
        if issqn is not None:
            filho(issqn, "vServ").text = reais(serv - t + 100 * CENTAVOS)
        else:
            for det in itens:
                d = filho(filho(det, "prod"), "vDesc")
                if d is not None:
                    filho(det, "prod").remove(d)
                icms = filho(filho(det, "imposto"), "ICMS")
                if icms is not None and len(icms):
                    por(icms[0], "vICMSDeson", 0)
    tot = filho(total, "ICMSTot")
    for c in ("vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST", "vFCPST", "vFCPSTRet", "vProd", "vFrete",
              "vSeg", "vDesc", "vII", "vIPI", "vIPIDevol", "vPIS", "vCOFINS", "vOutro"):
        por(tot, c, s[c])
    por(tot, "vNF", t)
    if filho(tot, "vTotTrib") is not None:
        por(tot, "vTotTrib", s["vTotTrib"])
    else:
        for det in itens:
            x = filho(filho(det, "imposto"), "vTotTrib")
            if x is not None:
                filho(det, "imposto").remove(x)

    # The invoice and its duplicates: what the note charges.
    cobr = filho(inf, "cobr")
    if cobr is not None:
        fat = filho(cobr, "fat")
        if fat is not None:
            por(fat, "vOrig", t)
            por(fat, "vLiq", t)
            d = filho(fat, "vDesc")
            if d is not None:
                d.text = "0.00"
        dups = filhos(cobr, "dup")
        n = min(len(dups), t)
        for x in dups[n:]:
            cobr.remove(x)
        for k, dup in enumerate(dups[:n]):
            parte = t // n + (t % n if k == n - 1 else 0)
            filho(dup, "vDup").text = reais(parte)
            if filho(dup, "dVenc") is not None:
                filho(dup, "dVenc").text = "2027-%02d-15" % (1 + k % 12)
