# The values of a generated NF-e that the authority holds to each other, made
# to agree as an issuer's own note has them: the access key from the fields
# it is made of, each item's vProd from its quantity and unit value, the
# ICMS of the CSTs of a base and a rate from them, the totals from the
# items, the invoice's net value from its original value and discount, and
# its duplicates summing to at least that net value. A supplier's note
# (fornecedor) is drawn apart per note, away from the walk's turns: its
# issuer a company by its CNPJ or a producer by its CPF (series 920 to 969,
# each the document of its own certificate), its state (the key's cUF, the
# issuer's UF and city), its environment, and how it bills: the whole, a
# part paid in cash, with interest, with the walk's discount. The company's
# own notes (acerto_nfe_registro.py) keep its CNPJ, its state and whole
# quantities. Every other value stays as the schema walk wrote it; the
# amounts are made small enough for their sums to keep to their fields'
# form. (Written from the rules' statement, not from the system's code.)
import datetime
from decimal import Decimal, ROUND_HALF_UP

CENTAVOS = 100
EMITENTE = "12345678000195"
PRODUTOR = "12345678909"   # the producer's e-CPF
UFS = {"11": "RO", "12": "AC", "13": "AM", "14": "RR", "15": "PA", "16": "AP", "17": "TO", "21": "MA", "22": "PI",
       "23": "CE", "24": "RN", "25": "PB", "26": "PE", "27": "AL", "28": "SE", "29": "BA", "31": "MG", "32": "ES",
       "33": "RJ", "35": "SP", "41": "PR", "42": "SC", "43": "RS", "50": "MS", "51": "MT", "52": "GO", "53": "DF"}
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


def cnpj(base):
    """A CNPJ's twelve first characters (digits or, as the new ones may be,
    letters, each worth its code less 48) and its two check digits."""
    for pesos in ((5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2), (6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2)):
        r = sum((ord(c) - 48) * p for c, p in zip(base, pesos)) % 11
        base += str(0 if r < 2 else 11 - r)
    return base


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


def acertar(nfe, rnd, i, fornecedor=True):
    inf = filho(nfe, "infNFe")
    ide = filho(inf, "ide")
    emit, dest = filho(inf, "emit"), filho(inf, "dest")
    # The key from its fields.
    if fornecedor:
        cuf = rnd.choice(sorted(UFS))
        filho(ide, "tpAmb").text = rnd.choice("12")
        produtor = rnd.random() < 0.35
    else:
        cuf, produtor = "35", False
        filho(ide, "tpAmb").text = "2"
    filho(ide, "cUF").text = cuf
    filho(ide, "mod").text = "55"
    filho(ide, "tpEmis").text = "1"
    filho(ide, "dhEmi").text = "2026-12-15T10:30:00-03:00"
    if filho(ide, "dhSaiEnt") is not None:
        filho(ide, "dhSaiEnt").text = "2026-12-15T11:00:00-03:00"
    serie = int(filho(ide, "serie").text)
    if fornecedor:
        # A CPF's notes are of the series 920 to 969, a CNPJ's of none of
        # those kept apart (890 on).
        serie = 920 + serie % 50 if produtor else serie % 890
        filho(ide, "serie").text = str(serie)
    nNF = 700000 + i
    filho(ide, "nNF").text = str(nNF)
    cNF = "%08d" % (12345678 + i)
    filho(ide, "cNF").text = cNF
    # tpNF: a supplier's note to the company is one of its outputs.
    filho(ide, "tpNF").text = "1"
    # The issuer, by the document of its certificate, and the recipient,
    # the tests' company.
    # A company's establishment of each state is one of its own (the
    # certificate's company, the head office, signs for all of them); the
    # head office is São Paulo's.
    emitente = EMITENTE
    if fornecedor and cuf != "35":
        emitente = cnpj(EMITENTE[:8] + "%04d" % (2 + sorted(UFS).index(cuf)))
    for c in emit:
        if c.tag in ("CNPJ", "CPF"):
            c.tag, c.text = ("CPF", PRODUTOR) if produtor else ("CNPJ", emitente)
    for c in dest:
        if c.tag in ("CNPJ", "CPF", "idEstrangeiro"):
            c.tag = "CNPJ"
            c.text = DESTINATARIO
    if fornecedor:
        # The issuer's state and city are the key's.
        ender = filho(emit, "enderEmit")
        filho(ender, "UF").text = UFS[cuf]
        filho(ender, "cMun").text = cuf + filho(ender, "cMun").text[2:]
        filho(ide, "cMunFG").text = cuf + filho(ide, "cMunFG").text[2:]
        # Registered with the state as exempt: the walk's digits are no
        # registration of any state's form.
        filho(emit, "IE").text = "ISENTO"
    documento = "000" + PRODUTOR if produtor else emitente
    chave = cuf + "2612" + documento + "55" + "%03d" % serie + "%09d" % nNF + "1" + cNF
    cdv = digito11(chave)
    filho(ide, "cDV").text = str(cdv)
    inf.set("Id", "NFe" + chave + str(cdv))

    itens = filhos(inf, "det")
    for k, det in enumerate(itens):
        det.set("nItem", str(k + 1))
        prod = filho(det, "prod")
        imposto = filho(det, "imposto")
        pequenos(det, 10)
        if fornecedor:
            # The walk's quantity and unit value, in their forms (up to four
            # and ten places), below a thousand; vProd their product.
            q, v = filho(prod, "qCom"), filho(prod, "vUnCom")
            inteiro, ponto, frac = q.text.partition(".")
            q.text = str(int(inteiro) % 1000) + ponto + frac
            vprod = int((Decimal(q.text) * Decimal(v.text) * CENTAVOS).quantize(Decimal(1), ROUND_HALF_UP))
            if vprod == 0:
                q.text = "1" + ponto + frac
                v.text = "1" + v.text[v.text.find("."):] if "." in v.text else "1"
                vprod = int((Decimal(q.text) * Decimal(v.text) * CENTAVOS).quantize(Decimal(1), ROUND_HALF_UP))
            filho(prod, "qTrib").text = q.text
            filho(prod, "vUnTrib").text = v.text
        else:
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
        # The services' value is that of the service items the total takes
        # (the supplier's own: the walk writes one of its own).
        serv = 0
        if fornecedor:
            for det in itens:
                prod, imposto = filho(det, "prod"), filho(det, "imposto")
                if ((filho(imposto, "ISSQN") is not None or filho(prod, "NCM").text == "00") and
                        filho(prod, "indTot").text == "1" and fin != "3"):
                    serv += valor(prod, "vProd")
        if fornecedor and (serv or (issqn is not None and filho(issqn, "vServ") is not None)):
            if issqn is None:
                issqn = type(total)("ISSQNtot")
                competencia = type(total)("dCompet")
                competencia.text = "2026-12-15"
                issqn.append(competencia)
                total.insert(list(total).index(filho(total, "ICMSTot")) + 1, issqn)
            if filho(issqn, "vServ") is None:
                issqn.insert(0, type(total)("vServ"))
            por(issqn, "vServ", serv)
            if not serv:
                # (a value the layout writes only above zero)
                issqn.remove(filho(issqn, "vServ"))
        elif not fornecedor:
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
        if issqn is not None and not fornecedor:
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
    if cobr is None:
        return
    if not fornecedor:
        fat = filho(cobr, "fat")
        if fat is not None:
            por(fat, "vOrig", t)
            por(fat, "vLiq", t)
            d = filho(fat, "vDesc")
            if d is not None:
                d.text = "0.00"
        duplicatas(cobr, t, False)
        return
    # Drawn apart: a part paid in cash (the invoice, or the duplicates
    # without one, of the rest), interest on the duplicates.
    vista = t * rnd.randint(10, 50) // 100 if rnd.random() < 0.3 else 0
    juros = rnd.random() < 0.3
    fat = filho(cobr, "fat")
    cobrado = t - vista
    if fat is not None:
        orig, desc, liq = filho(fat, "vOrig"), filho(fat, "vDesc"), filho(fat, "vLiq")
        if orig is None and desc is not None:
            # A discount is of an original value.
            fat.remove(desc)
            desc = None
        if orig is not None and rnd.random() < 0.5:
            # A discount drawn apart from the walk's turns.
            if desc is None:
                desc = type(fat)("vDesc")
                fat.insert(list(fat).index(orig) + 1, desc)
            desc.text = "%d.%02d" % (rnd.randint(0, 9), rnd.randint(1, 99))
        # The walk's discount, below half the original value.
        d = min(valor(fat, "vDesc"), cobrado // 2) if desc is not None else 0
        if desc is not None:
            por(fat, "vDesc", d)
        if orig is not None:
            por(fat, "vOrig", cobrado)
        cobrado -= d
        if liq is not None:
            por(fat, "vLiq", cobrado)
        if orig is None and liq is None:
            cobrado = t
    duplicatas(cobr, cobrado + (cobrado * 2 // 100 if juros else 0), True)


def duplicatas(cobr, soma, fornecedor):
    """The duplicates summing to soma, as many as the walk wrote that a cent
    each can make; a supplier's due a month apart from the note's day."""
    dups = filhos(cobr, "dup")
    n = min(len(dups), soma)
    for x in dups[n:]:
        cobr.remove(x)
    for k, dup in enumerate(dups[:n]):
        parte = soma // n + (soma % n if k == n - 1 else 0)
        filho(dup, "vDup").text = reais(parte)
        if filho(dup, "dVenc") is None:
            continue
        if fornecedor:
            filho(dup, "dVenc").text = (datetime.date(2026, 12, 15) + datetime.timedelta(days=30 * (k + 1))).isoformat()
        else:
            filho(dup, "dVenc").text = "2027-%02d-15" % (1 + k % 12)
