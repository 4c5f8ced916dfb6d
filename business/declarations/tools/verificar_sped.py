#!/usr/bin/env python3
"""Checks a SPED Fiscal (EFD ICMS/IPI) file against the layout rules.

Usage: verificar_sped.py ARQUIVO.txt

Written from the published rules of the file, not from the program that
writes it, and reading nothing but the file: every line "|" + fields + "|"
ending in CR LF, Windows-1252 text (checked with iconv), each register with
the published layout's fields (its own table below): their count, numeric
fields of digits within their size, dates valid ddmmyyyy, amounts and
quantities with no more decimals after the comma than the layout gives, texts
within their size; each block framed by its x001 and x990 lines with x990
equal to the block's lines and the x001 indicator matching; 9900 equal to the
lines of each type, 9990 and 9999 right. From the practical guide as well:
every participant, item, unit and text code a register uses is declared once
in block 0 (0150, 0200, 0190, 0450, 0460); every child register follows its
parent; the 0000 period and CNPJ match the file name
"SPEDFISCAL_<CNPJ>_<yyyymm>.txt" (when it has that form); each C100 with
what the layout requires of its model and situation (an NF-e's or NFC-e's
valid access key, a regular document's participant and C190, no children
under a cancelled one); each C100's ICMS,
ST and IPI bases and values equal the sums of its C190, its VL_DOC the sum
of their VL_OPR, its VL_MERC and VL_DESC those of its C170; each C500, D100 and
D500 its ICMS bases and values those of its C590, D190 or D590; every CFOP of
a document (C170 and its analytic registers) fits its direction (1, 2 or 3 on
an entry, 5, 6 or 7 on an exit; the runs and coupons, C320, C390 and C490,
are exits); each flag of 1010 "S" exactly when the registers it announces
follow; each C190 equals the sums of its document's C170 with the same CST,
CFOP and rate (bases, ICMS, ST and IPI; the operation value, less the
relief deducted, too when the document has no freight, insurance or other
charges); each H005 equals the
sum of its H010 values; G110 against its G125 and G126 (SOM_PARC, the index
of taxed exits, the appropriated ICMS and the other credits) and each G126
likewise; E110's debits and credits against the ICMS of the analytic
registers (C190, C320, C390, C490, C590, D190, D590) by their CFOP, its
balance, amount to pay and balance carried by the guide's formulas, and the
E116 (E250) obligations against E110's (E210's) amount to pay plus special
debits; E110's, E210's and E310's adjustment fields against their E111, E220
and E311 by the kind of the code; each state of the ST withheld on the exit notes (C100 VL_ICMS_ST, by
their participant's state) has its E200, whose E210 VL_RETENCAO_ST is that
sum, whose returns and reimbursements are the ST of its entries at those
CFOPs and whose document credits are no more than the documents' ST
adjustments (an ordinary entry's ST credits nothing); the consumer notes (model 02) declared once, by the file's profile
(profile A note by note in C350 to C390, profile B by runs in C300 to C321),
no note of a C350 inside a C300's run; each state's E310 DIFAL and FCP
debits against the destination amounts of the issued notes (C101) and CT-e
(D101) bound there, its balances by the guide's formulas, and its E316
against its DIFAL and FCP to pay plus special debits; E520's IPI debits and
credits against its E510 by CFOP (5 and 6; 1, 2 and 3); a CPF or CNPJ field
(C350, C460, D160, D180) holds a valid one of 11 or 14 digits; a CT-e's D100
that is not cancelled, denied or voided has its TP_CT-e, a complementary
one (TP_CT-e 1) the situation of a complementary document (06 to 08), and a
complementary, cancelling or substitute one (1 to 3) its CHV_CTE_REF; the C170 of an
issued document (C100 IND_EMIT 0) with PIS or COFINS CST 03 (a rate per unit
of the product) carries its quantity base and its rate in reais per unit
(QUANT_BC_PIS, ALIQ_PIS_QUANT), no base and no percentage, and its amount is
the two multiplied, a cent apart. A register the table
does not hold is a fault: the table grows with the registers the files use.
Prints one line per fault and exits 1 when there is any.
"""
import collections
import datetime
import os
import re
import subprocess
import sys

BLOCOS = ["0", "B", "C", "D", "E", "G", "H", "K", "1", "9"]

# Where block 0 declares each kind of code: register and field (REG is 1).
DECLARACOES = {"participante": ("0150", 2), "item": ("0200", 2), "unidade": ("0190", 2),
               "informação complementar": ("0450", 2), "observação": ("0460", 2)}
# The fields that use those codes, by register.
USOS = {
    "0200": [(6, "unidade")],
    "0220": [(2, "unidade")],
    "C100": [(4, "participante")],
    "C110": [(2, "informação complementar")],
    "C113": [(4, "participante")],
    "C170": [(3, "item"), (6, "unidade")],
    "C190": [(12, "observação")],
    "C195": [(2, "observação")],
    "C197": [(4, "item")],
    "C321": [(2, "item"), (4, "unidade")],
    "C370": [(3, "item"), (5, "unidade")],
    "C500": [(4, "participante")],
    "D100": [(4, "participante")],
    "D190": [(12, "observação")],
    "D195": [(2, "observação")],
    "D197": [(4, "item")],
    "D500": [(4, "participante")],
    "H010": [(2, "item"), (3, "unidade"), (10, "participante")],
    "K200": [(3, "item"), (6, "participante")],
    "K230": [(5, "item")],
    "K235": [(3, "item")],
    "K250": [(3, "item")], "K255": [(3, "item")], "K291": [(2, "item")], "K292": [(2, "item")],
    "K301": [(2, "item")], "K302": [(2, "item")],
    "K280": [(3, "item"), (7, "participante")],
    "G130": [(3, "participante")],
    "G140": [(3, "item"), (5, "unidade")],
    "1110": [(2, "participante")],
    "1601": [(2, "participante"), (3, "participante")],
}
# The parent of each child register (the guide's hierarchy; a register of
# level 2 is a child of its block's opening).
PAIS = {
    "0005": "0001", "0015": "0001", "0100": "0001", "0150": "0001", "0175": "0150", "0190": "0001",
    "0200": "0001", "0205": "0200", "0206": "0200", "0210": "0200", "0220": "0200", "0221": "0220",
    "0300": "0001", "0305": "0300", "0400": "0001", "0450": "0001", "0460": "0001", "0500": "0001",
    "0600": "0001",
    "C100": "C001", "C101": "C100", "C105": "C100", "C110": "C100", "C111": "C110", "C112": "C110", "C113": "C110",
    "C114": "C110", "C115": "C110", "C116": "C110", "C120": "C100", "C130": "C100", "C140": "C100",
    "C141": "C140", "C160": "C100", "C165": "C100", "C170": "C100", "C171": "C170", "C172": "C170",
    "C173": "C170", "C174": "C170", "C175": "C170", "C176": "C170", "C177": "C170", "C178": "C170",
    "C179": "C170", "C180": "C170", "C181": "C170", "C185": "C100", "C186": "C100", "C190": "C100",
    "C191": "C190", "C195": "C100", "C197": "C195",
    "C500": "C001", "C510": "C500", "C590": "C500", "C591": "C590", "C595": "C500", "C597": "C595",
    "C300": "C001", "C310": "C300", "C320": "C300", "C321": "C320", "C350": "C001", "C370": "C350",
    "C390": "C350", "C400": "C001", "C405": "C400", "C410": "C405", "C420": "C405", "C425": "C420", "C460": "C405",
    "C465": "C460", "C470": "C460", "C480": "C405", "C490": "C405",
    "D100": "D001", "D101": "D100", "D110": "D100", "D120": "D110", "D130": "D100", "D140": "D100", "D150": "D100",
    "D160": "D100", "D161": "D160", "D162": "D160", "D170": "D100", "D180": "D100", "D190": "D100",
    "D195": "D100", "D197": "D195", "D500": "D001", "D510": "D500", "D530": "D500", "D590": "D500",
    "H005": "H001", "H010": "H005", "H020": "H010",
    "G110": "G001", "G125": "G110", "G126": "G125", "G130": "G125", "G140": "G130",
    "K010": "K001", "K100": "K001", "K200": "K100", "K230": "K100", "K235": "K230", "K280": "K100",
    "K250": "K100", "K255": "K250", "K290": "K100", "K291": "K290", "K292": "K290", "K300": "K100", "K301": "K300",
    "K302": "K300",
    "1010": "1001", "1100": "1001", "1105": "1100", "1110": "1105", "1601": "1001",
}


def numero(valor):
    """A field's number; 0 when empty or not a number (the field's form is
    told apart)."""
    try:
        return float(valor.replace(",", ".")) if valor else 0.0
    except ValueError:
        return 0.0


def documento_valido(digitos):
    """A CPF (11 digits) or a CNPJ (14) with its check digits right."""
    if not digitos.isdigit() or len(digitos) not in (11, 14) or len(set(digitos)) == 1:
        return False
    def dv(base, pesos):
        r = sum(int(d) * p for d, p in zip(base, pesos)) % 11
        return "0" if r < 2 else str(11 - r)
    if len(digitos) == 11:
        p1, p2 = list(range(10, 1, -1)), list(range(11, 1, -1))
    else:
        p1, p2 = [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2], [6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
    corpo = digitos[:-2]
    d1 = dv(corpo, p1)
    return digitos[-2:] == d1 + dv(corpo + d1, p2)


# The fields that hold a CPF or a CNPJ, its length telling which: register and
# field.
CPF_OU_CNPJ = {"C350": 6, "C460": 9, "D160": 3, "D180": 8}


def verificar_guia(linhas, nome_arquivo, leiaute, erros):
    # The rules of the contents read the lines of a known register with the
    # layout's field count (the others are told apart already).
    registros = []
    for n, linha in enumerate(linhas, 1):
        if linha.startswith("|") and linha.endswith("|"):
            campos = linha[1:-1].split("|")
            if len(campos) == len(leiaute.get(campos[0], ())):
                registros.append((n, campos))
    for n, campos in registros:
        # A CT-e that is not cancelled, denied or voided says its kind.
        if (campos[0] == "D100" and len(campos) > 12 and campos[4] in ("57", "63", "67")
                and campos[5] not in ("02", "03", "04", "05") and campos[12] == ""):
            erros.append(f"linha {n}: D100 de CT-e sem TP_CT-e")
        # A complementary CT-e is a complementary document (06, or 07 and 08
        # of its kind); it, a cancelling and a substitute CT-e name the CT-e
        # they refer to (CHV_CTE_REF).
        if (campos[0] == "D100" and len(campos) > 13 and campos[4] in ("57", "63", "67")
                and campos[5] not in ("02", "03", "04", "05")):
            tipo = {"1": "complementar", "2": "de anulação", "3": "substituto"}.get(campos[12])
            if campos[12] == "1" and campos[5] not in ("06", "07", "08"):
                erros.append(f"linha {n}: D100 de CT-e complementar com COD_SIT {campos[5]}")
            if tipo and campos[13] == "":
                erros.append(f"linha {n}: D100 de CT-e {tipo} sem CHV_CTE_REF")
        k = CPF_OU_CNPJ.get(campos[0])
        if k and len(campos) >= k and campos[k - 1] and not documento_valido(campos[k - 1]):
            erros.append(f"linha {n}: {campos[0]} campo {k} {campos[k - 1]!r} não é CPF nem CNPJ válido")
    # Codes declared once, codes used declared.
    declarados = {k: collections.Counter() for k in DECLARACOES}
    for n, campos in registros:
        for tipo, (reg, campo) in DECLARACOES.items():
            if campos[0] == reg and len(campos) >= campo:
                declarados[tipo][campos[campo - 1]] += 1
    for tipo, contagem in declarados.items():
        for codigo, vezes in contagem.items():
            if vezes > 1:
                erros.append(f"{tipo} {codigo!r} declarado {vezes} vezes em {DECLARACOES[tipo][0]}")
    for n, campos in registros:
        for campo, tipo in USOS.get(campos[0], []):
            if len(campos) >= campo and campos[campo - 1] and campos[campo - 1] not in declarados[tipo]:
                erros.append(f"linha {n}: {campos[0]} usa {tipo} {campos[campo - 1]!r}, "
                             f"que o registro {DECLARACOES[tipo][0]} não declara")
    # Children after their parent.
    cadeia = []
    for n, campos in registros:
        reg = campos[0]
        pai = PAIS.get(reg)
        if pai is None:
            cadeia = [reg]
            continue
        antes = list(cadeia)
        while cadeia and cadeia[-1] != pai:
            cadeia.pop()
        if not cadeia:
            erros.append(f"linha {n}: {reg} fora de um registro {pai}")
            cadeia = antes
            continue
        cadeia.append(reg)
    # The period and CNPJ of 0000 against the file name.
    m = re.fullmatch(r"SPEDFISCAL_(\w+)_(\d{4})(\d{2})\.txt", nome_arquivo)
    if m and registros and registros[0][1][0] == "0000":
        c = registros[0][1]
        ano, mes = int(m.group(2)), int(m.group(3))
        ultimo = (datetime.date(ano + mes // 12, mes % 12 + 1, 1) - datetime.timedelta(days=1)).day
        if c[3] != f"01{mes:02d}{ano}" or c[4] != f"{ultimo:02d}{mes:02d}{ano}":
            erros.append(f"0000: período {c[3]} a {c[4]} não é o do nome do arquivo ({mes:02d}/{ano})")
        if c[6] != m.group(1):
            erros.append(f"0000: CNPJ {c[6]!r} não é o do nome do arquivo ({m.group(1)})")
    # C100's totals against its C190, and each C190 against the C170 of its
    # document.
    def fechar(c100, itens, analiticos):
        if c100 is not None and analiticos and len(c100) >= 25 and c100[20] != "":
            for k, campo, nome in ((20, 5, "VL_BC_ICMS"), (21, 6, "VL_ICMS"), (22, 7, "VL_BC_ICMS_ST"),
                                   (23, 8, "VL_ICMS_ST"), (24, 10, "VL_IPI")):
                soma = sum(numero(c[campo]) for _, c in analiticos)
                if abs(numero(c100[k]) - soma) > 0.005:
                    erros.append(f"C100 {c100[7]}: {nome} {c100[k]} mas os C190 somam {soma:.2f}")
        # The document's value is the sum of its operations (VL_OPR, each
        # with its share of charges, ST and IPI, less discounts and the
        # relief deducted); its goods and discounts those of its items.
        if c100 is not None and analiticos and len(c100) >= 17 and c100[11] != "":
            soma = sum(numero(c[4]) for _, c in analiticos)
            if abs(numero(c100[11]) - soma) > 0.005:
                erros.append(f"C100 {c100[7]}: VL_DOC {c100[11]} mas os VL_OPR dos C190 somam {soma:.2f}")
        if c100 is not None and itens and len(c100) >= 17 and c100[15] != "":
            for k, campo, nome in ((15, 6, "VL_MERC"), (13, 7, "VL_DESC")):
                soma = sum(numero(c[campo]) for c in itens)
                if abs(numero(c100[k]) - soma) > 0.005:
                    erros.append(f"C100 {c100[7]}: {nome} {c100[k]} mas os C170 somam {soma:.2f}")
        if c100 is None or not itens:
            return
        somas = collections.defaultdict(lambda: [0.0] * 6)
        for c in itens:
            chave = (c[9], c[10], numero(c[13]))
            s = somas[chave]
            # The operation: the item less its discount and the relief the
            # supplier deducted (VL_ABAT_NT), with its ST and IPI.
            s[0] += numero(c[6]) - numero(c[7]) + numero(c[17]) + numero(c[23]) - (
                numero(c[37]) if len(c) > 37 else 0.0)
            s[1] += numero(c[12]); s[2] += numero(c[14]); s[3] += numero(c[15]); s[4] += numero(c[17])
            s[5] += numero(c[23])
        sem_despesas = all(numero(c100[k]) == 0 for k in (17, 18, 19)) if len(c100) >= 20 else True
        vistos = set()
        for n, c in analiticos:
            chave = (c[1], c[2], numero(c[3]))
            vistos.add(chave)
            if chave not in somas:
                erros.append(f"linha {n}: C190 {c[1]}/{c[2]}/{c[3]} sem C170 com esse CST, CFOP e alíquota")
                continue
            s = somas[chave]
            esperado = [(5, "VL_BC_ICMS", s[1]), (6, "VL_ICMS", s[2]), (7, "VL_BC_ICMS_ST", s[3]),
                        (8, "VL_ICMS_ST", s[4]), (10, "VL_IPI", s[5])]
            if sem_despesas:
                esperado.insert(0, (4, "VL_OPR", s[0]))
            for k, nome, valor in esperado:
                if abs(numero(c[k]) - valor) > 0.005:
                    erros.append(f"linha {n}: C190 {nome} {c[k]} mas os C170 somam {valor:.2f}")
        for chave in somas:
            if chave not in vistos:
                erros.append(f"C100 {c100[7]}: C170 de {chave[0]}/{chave[1]}/{chave[2]:g} sem o C190")
    c100, itens, analiticos = None, [], []
    for n, campos in registros:
        reg = campos[0]
        if reg == "C170":
            itens.append(campos)
        elif reg == "C190":
            analiticos.append((n, campos))
        elif reg == "C100" or not reg.startswith("C1"):
            fechar(c100, itens, analiticos)
            c100, itens, analiticos = (campos if reg == "C100" else None), [], []
    fechar(c100, itens, analiticos)
    # Each H005 equals the sum of its H010.
    def inventario(h005, soma):
        if h005 is not None and abs(numero(h005[1][2]) - soma) > 0.005:
            erros.append(f"linha {h005[0]}: H005 VL_INV {h005[1][2]} mas os H010 somam {soma:.2f}")
    h005, soma = None, 0.0
    for n, campos in registros:
        if campos[0] == "H010":
            soma += numero(campos[5])
        elif campos[0] not in ("H020", "H030"):
            inventario(h005, soma)
            h005, soma = ((n, campos) if campos[0] == "H005" else None), 0.0
    inventario(h005, soma)
    verificar_c100(registros, erros)
    verificar_documentos(registros, erros)
    verificar_bloco1(registros, erros)
    verificar_apuracao(registros, erros)
    verificar_por_unidade(registros, erros)


# C170's PIS and COFINS fields: CST, VL_BC, ALIQ (%), QUANT_BC, ALIQ_QUANT
# (reais per unit), VL.
C170_PIS_COFINS = ((24, 25, 26, 27, 28, 29), (30, 31, 32, 33, 34, 35))


def verificar_por_unidade(registros, erros):
    """An issued document's C170 of CST 03 by its quantity and rate per unit."""
    emitido = False
    for n, campos in registros:
        if campos[0] == "C100" and len(campos) > 2:
            emitido = campos[2] == "0"
        if campos[0] != "C170" or not emitido:
            continue
        for nome, (cst, base, aliq, quant, aliq_quant, valor) in zip(("PIS", "COFINS"), C170_PIS_COFINS):
            if valor >= len(campos) or campos[cst] != "03":
                continue
            q, a = numero(campos[quant]), numero(campos[aliq_quant])
            if q <= 0 or a <= 0 or numero(campos[base]) or numero(campos[aliq]):
                erros.append(f"linha {n}: C170 do CST 03 do {nome} sem a quantidade da base e a alíquota por "
                             f"unidade (ou com base e alíquota percentual)")
            elif abs(numero(campos[valor]) - q * a) > 0.01 + 1e-9:
                erros.append(f"linha {n}: C170 VL_{nome} {campos[valor]}, {campos[quant]} × R$ {campos[aliq_quant]} "
                             f"por unidade dá {q * a:.2f}")


def chave_valida(chave):
    """44 digits whose last is the modulus-11 check digit of the others
    (weights 2 to 9 from the right)."""
    if len(chave) != 44 or not chave.isdigit():
        return False
    soma = sum(int(d) * (2 + i % 8) for i, d in enumerate(reversed(chave[:43])))
    resto = soma % 11
    return int(chave[43]) == (0 if resto < 2 else 11 - resto)


# A C100's situations: regular (its participant, but an NFC-e's, and at least
# one C190), and those of an identification alone (no child register).
SITUACOES_REGULARES = {"00", "01", "06", "07", "08"}
SITUACOES_SEM_FILHOS = {"02", "03", "04", "05"}


def verificar_c100(registros, erros):
    """What the layout requires of a C100 for its model and situation: the
    access key of an NF-e or NFC-e (models 55 and 65) but of a voided number
    (05), 44 digits with their check digit; the participant of a regular
    document but an NFC-e; a C190 for every regular document; no child
    register under a cancelled, denied or voided one, whose fields are its
    identification alone (REG to CHV_NFE, no participant)."""
    def fechar(doc):
        if doc is None:
            return
        n, c, filhos = doc
        situacao, modelo = c[5], c[4]
        if modelo in ("55", "65") and situacao != "05" and not chave_valida(c[8]):
            erros.append(f"linha {n}: C100 {c[7]} do modelo {modelo} sem chave de acesso válida ({c[8]!r})")
        if situacao in SITUACOES_REGULARES:
            if modelo != "65" and not c[3]:
                erros.append(f"linha {n}: C100 {c[7]} sem o participante (COD_PART)")
            if "C190" not in filhos:
                erros.append(f"linha {n}: C100 {c[7]} de situação {situacao} sem C190")
        if situacao in SITUACOES_SEM_FILHOS and (c[3] or any(c[9:])):
            erros.append(f"linha {n}: C100 {c[7]} de situação {situacao} com campos além da identificação "
                         f"(REG a CHV_NFE)")
        if situacao in SITUACOES_SEM_FILHOS and filhos:
            erros.append(f"linha {n}: C100 {c[7]} de situação {situacao} com registros filhos "
                         f"({', '.join(sorted(set(filhos)))})")
    doc = None
    for n, c in registros:
        if c[0] == "C100":
            fechar(doc)
            doc = (n, c, []) if len(c) > 8 else None
        elif doc is not None and c[0].startswith("C1"):
            doc[2].append(c[0])
        else:
            fechar(doc)
            doc = None
    fechar(doc)


# The flags of 1010 (field, name) and the registers each announces.
INDICADORES_1010 = [(2, "IND_EXP", ("1100",)), (3, "IND_CCRF", ("1200",)), (4, "IND_COMB", ("1300",)),
                    (5, "IND_USINA", ("1390",)), (6, "IND_VA", ("1400",)), (7, "IND_EE", ("1500",)),
                    (8, "IND_CART", ("1600", "1601")), (9, "IND_FORM", ("1700",)), (10, "IND_AER", ("1800",)),
                    (11, "IND_GIAF1", ("1960",)), (12, "IND_GIAF3", ("1970",)), (13, "IND_GIAF4", ("1980",)),
                    (14, "IND_REST_RESSARC_COMPL_ICMS", ("1250",))]


def verificar_bloco1(registros, erros):
    """Each flag of 1010 "S" exactly when the registers it announces follow."""
    presentes = {c[0] for _, c in registros}
    for n, c in registros:
        if c[0] != "1010":
            continue
        for k, nome, grupo in INDICADORES_1010:
            tem = any(r in presentes for r in grupo)
            if (c[k - 1] == "S") != tem:
                erros.append(f"linha {n}: 1010 {nome} {c[k - 1]} mas o arquivo {'tem' if tem else 'não tem'} "
                             f"registro {'/'.join(grupo)}")


# The documents whose ICMS totals are those of their analytic registers: the
# analytic register and, as (document field, analytic field, name) 1-based,
# the totals that add up.
DOCUMENTOS_ANALITICOS = {
    "C500": ("C590", [(19, 6, "VL_BC_ICMS"), (20, 7, "VL_ICMS"), (21, 8, "VL_BC_ICMS_ST"), (22, 9, "VL_ICMS_ST")]),
    "D100": ("D190", [(19, 6, "VL_BC_ICMS"), (20, 7, "VL_ICMS")]),
    "D500": ("D590", [(18, 6, "VL_BC_ICMS"), (19, 7, "VL_ICMS")]),
}
# Where the CFOP is, by register (1-based): the lines of a document with a
# direction of its own (IND_OPER, field 2), and those that are always exits.
CFOP_DOCUMENTO = {"C170": 11, "C190": 3, "C590": 3, "D190": 3, "D590": 3}
CFOP_SAIDA = {"C320": 3, "C390": 3, "C490": 3}


def verificar_documentos(registros, erros):
    """Each C500, D100 and D500 against its analytic registers; the CFOP of
    every document line against the direction of its operation."""
    def direcao(cfop):
        return "entrada" if cfop[:1] in ("1", "2", "3") else "saída" if cfop[:1] in ("5", "6", "7") else None
    def fechar(doc):
        if doc is None:
            return
        n, c, filhos = doc
        analitico, somados = DOCUMENTOS_ANALITICOS.get(c[0], (None, []))
        linhas = [f for _, f in filhos if f[0] == analitico]
        if linhas and len(c) >= max(k for k, _, _ in somados) and c[somados[0][0] - 1] != "":
            for k, a, nome in somados:
                soma = sum(numero(f[a - 1]) for f in linhas)
                if abs(numero(c[k - 1]) - soma) > 0.005:
                    erros.append(f"linha {n}: {c[0]} {nome} {c[k - 1]} mas os {analitico} somam {soma:.2f}")
        esperada = {"0": "entrada", "1": "saída"}.get(c[1])
        for m, f in filhos:
            k = CFOP_DOCUMENTO.get(f[0])
            if esperada and k and len(f) >= k and f[k - 1] and direcao(f[k - 1]) != esperada:
                erros.append(f"linha {m}: {f[0]} com CFOP {f[k - 1]} num documento de {esperada} "
                             f"({c[0]} IND_OPER {c[1]})")
    doc = None
    for n, c in registros:
        reg = c[0]
        if reg in ("C100", "C500", "D100", "D500"):
            fechar(doc)
            doc = (n, c, [])
        elif doc is not None and PAIS.get(reg) not in (None, reg[0] + "001"):
            doc[2].append((n, c))
        else:
            fechar(doc)
            doc = None
        k = CFOP_SAIDA.get(reg)
        if k and len(c) >= k and c[k - 1] and direcao(c[k - 1]) != "saída":
            erros.append(f"linha {n}: {reg} com CFOP {c[k - 1]}, que não é de saída")
    fechar(doc)


def sentido_icms(cfop):
    """1 for a debit, -1 for a credit, 0 for neither: 5, 6 and 7 and 1605 are
    debits; 1, 2 and 3 other than 1605, and 5605 (the reversal of a credit),
    credits."""
    if cfop == "5605":
        return -1
    if cfop == "1605" or cfop[:1] in ("5", "6", "7"):
        return 1
    if cfop[:1] in ("1", "2", "3"):
        return -1
    return 0


# The analytic registers whose ICMS makes E110's debits and credits: the
# register, its CFOP field and its ICMS field (the consumer notes' C320 or
# C390, whichever the file writes).
ANALITICOS_ICMS = {"C190": (3, 7), "C320": (3, 7), "C390": (3, 7), "C490": (3, 7), "C590": (3, 7), "D190": (3, 7),
                   "D590": (3, 7)}
# The registers of the consumer notes (model 02), by the profile that gives
# them: runs for profile B, each note for profile A.
NOTAS_CONSUMIDOR = {"A": ("C350", "C370", "C390"), "B": ("C300", "C310", "C320", "C321")}


def verificar_notas_consumidor(registros, erros):
    """The consumer notes are declared once: profile A lists them note by
    note (C350 with C370 and C390) and writes no runs, profile B writes the
    runs (C300 to C321) and no notes; whatever the profile, no note of a C350
    lies inside a run of a C300 of its series and day."""
    perfil = registros[0][1][13] if registros and registros[0][1][0] == "0000" else ""
    for outro, proprios in NOTAS_CONSUMIDOR.items():
        if outro == perfil:
            continue
        if perfil in NOTAS_CONSUMIDOR:
            for n, c in registros:
                if c[0] in proprios:
                    erros.append(f"linha {n}: {c[0]} num arquivo de perfil {perfil}, que declara as notas de "
                                 f"venda a consumidor em {NOTAS_CONSUMIDOR[perfil][0]}")
    corridas = [(c[2], c[6], int(c[4]), int(c[5])) for _, c in registros
                if c[0] == "C300" and c[4].isdigit() and c[5].isdigit()]
    for n, c in registros:
        if c[0] == "C350" and c[3].isdigit():
            numero_nota = int(c[3])
            for serie, dia, inicio, fim in corridas:
                if serie == c[1] and dia == c[4] and inicio <= numero_nota <= fim:
                    erros.append(f"linha {n}: nota de venda a consumidor {c[1]}/{c[3]} de {c[4]} declarada em C350 "
                                 f"e no C300 de {inicio} a {fim}")


def verificar_apuracao(registros, erros):
    debitos = creditos = 0.0
    for n, campos in registros:
        if campos[0] in ANALITICOS_ICMS:
            cfop, icms = ANALITICOS_ICMS[campos[0]]
            sentido = sentido_icms(campos[cfop - 1])
            if sentido > 0:
                debitos += numero(campos[icms - 1])
            elif sentido < 0:
                creditos += numero(campos[icms - 1])
    e110 = [(n, c) for n, c in registros if c[0] == "E110"]
    for n, c in e110:
        v = [0.0] + [numero(x) for x in c[1:]]
        if abs(v[1] - debitos) > 0.005:
            erros.append(f"linha {n}: E110 VL_TOT_DEBITOS {c[1]} mas os registros analíticos somam {debitos:.2f}")
        if abs(v[5] - creditos) > 0.005:
            erros.append(f"linha {n}: E110 VL_TOT_CREDITOS {c[5]} mas os registros analíticos somam {creditos:.2f}")
        saldo = v[1] + v[2] + v[3] + v[4] - (v[5] + v[6] + v[7] + v[8] + v[9])
        for k, nome, esperado in ((10, "VL_SLD_APURADO", max(saldo, 0.0)),
                                  (13, "VL_SLD_CREDOR_TRANSPORTAR", max(-saldo, 0.0)),
                                  (12, "VL_ICMS_RECOLHER", v[10] - v[11])):
            if abs(v[k] - esperado) > 0.005:
                erros.append(f"linha {n}: E110 {nome} {c[k]} mas a conta dá {esperado:.2f}")
    verificar_notas_consumidor(registros, erros)
    # The obligations against the amount to pay and the special debits (the
    # fields of the parent that add up to them).
    def obrigacoes(pai, filho, *somados):
        grupo = None
        soma = 0.0
        def fechar_grupo():
            if grupo is not None:
                n, c = grupo
                esperado = sum(numero(c[k - 1]) for k in somados)
                if abs(soma - esperado) > 0.005:
                    erros.append(f"linha {n}: {filho} somam {soma:.2f} mas {pai} pede {esperado:.2f}")
        for n, c in registros:
            if c[0] == pai:
                fechar_grupo()
                grupo, soma = (n, c), 0.0
            elif c[0] == filho:
                soma += numero(c[2])
            elif grupo is not None and c[0][:2] not in (pai[:2],):
                fechar_grupo()
                grupo = None
        fechar_grupo()
    verificar_ajustes(registros, erros)
    obrigacoes("E110", "E116", 13, 15)
    obrigacoes("E210", "E250", 13, 15)
    verificar_difal(registros, erros)
    verificar_st(registros, erros)
    obrigacoes("E310", "E316", 10, 12, 20, 22)
    verificar_ipi(registros, erros)
    verificar_ciap(registros, erros)


# The fields of an assessment register that sum its adjustments, by the
# guide: the register, its adjustments' register, and for each field (1-based)
# its name, the adjustments' codes it takes (the code's 3rd character, None
# for any, and its 4th characters) and whether the documents may add to it
# (deductions: the field is no less than the adjustments).
AJUSTES_APURACAO = {
    "E110": ("E111", [(4, "VL_TOT_AJ_DEBITOS", None, "0", False), (5, "VL_ESTORNOS_CRED", None, "1", False),
                      (8, "VL_TOT_AJ_CREDITOS", None, "2", False), (9, "VL_ESTORNOS_DEB", None, "3", False),
                      (12, "VL_TOT_DED", None, "4", True)]),
    "E210": ("E220", [(6, "VL_OUT_CRED_ST", None, "23", False), (9, "VL_OUT_DEB_ST", None, "01", False),
                      (12, "VL_DEDUCOES_ST", None, "4", True)]),
    "E310": ("E311", [(5, "VL_OUT_DEB_DIFAL", "2", "01", False), (7, "VL_OUT_CRED_DIFAL", "2", "23", False),
                      (9, "VL_DEDUCOES_DIFAL", "2", "4", True), (15, "VL_OUT_DEB_FCP", "3", "01", False),
                      (17, "VL_OUT_CRED_FCP", "3", "23", False), (19, "VL_DEDUCOES_FCP", "3", "4", True)]),
}


def verificar_ajustes(registros, erros):
    """E110, E210 and E310's adjustment fields against the sums of their
    E111, E220 and E311 (VL_AJ_APUR) by the code's kind: its 4th character
    (0 other debits, 1 reversed credits, 2 other credits, 3 reversed debits,
    4 deductions) and, for E311, its 3rd (2 DIFAL, 3 FCP)."""
    def fechar(grupo):
        if grupo is None:
            return
        n, c, ajustes = grupo
        for k, nome, terceiro, quartos, minimo in AJUSTES_APURACAO[c[0]][1]:
            soma = sum(numero(a[3]) for a in ajustes if len(a[1]) >= 4 and a[1][3] in quartos
                       and (terceiro is None or a[1][2] == terceiro))
            valor = numero(c[k - 1]) if len(c) >= k else 0.0
            if (valor < soma - 0.005) if minimo else abs(valor - soma) > 0.005:
                erros.append(f"linha {n}: {c[0]} {nome} {c[k - 1]} mas os {AJUSTES_APURACAO[c[0]][0]} que o "
                             f"compõem somam {soma:.2f}")
    grupo = None
    for n, c in registros:
        if c[0] in AJUSTES_APURACAO:
            fechar(grupo)
            grupo = (n, c, [])
        elif grupo is not None and c[0] == AJUSTES_APURACAO[grupo[1][0]][0] and len(c) >= 4:
            grupo[2].append(c)
        elif grupo is not None and c[0][:2] != grupo[1][0][:2]:
            fechar(grupo)
            grupo = None
    fechar(grupo)


def verificar_ciap(registros, erros):
    """G110 against its G125 and G126, by the guide's formulas: the index is
    the taxed and exported exits over the total exits (four decimals,
    truncated), the appropriated ICMS the instalments times the index, the
    other credits the sum of the G126 appropriated; each G126 the same."""
    def indice(tributadas, total):
        return int(tributadas / total * 10000 + 1e-9) / 10000 if total > 0 else 0.0
    grupo = None
    def fechar(g):
        if g is None:
            return
        n, c, parcelas, outros = g
        v = [0.0] + [numero(x) for x in c[1:]]
        if abs(v[4] - parcelas) > 0.005:
            erros.append(f"linha {n}: G110 SOM_PARC {c[4]} mas os G125 somam {parcelas:.2f}")
        esperado = indice(v[5], v[6])
        if abs(v[7] - esperado) > 0.00005:
            erros.append(f"linha {n}: G110 IND_PER_SAI {c[7]} mas {c[5]} / {c[6]} dá {esperado:.4f}")
        if abs(v[8] - round(v[4] * v[7] + 1e-9, 2)) > 0.005:
            erros.append(f"linha {n}: G110 ICMS_APROP {c[8]} mas SOM_PARC × IND_PER_SAI dá {v[4] * v[7]:.2f}")
        if abs(v[9] - outros) > 0.005:
            erros.append(f"linha {n}: G110 SOM_ICMS_OC {c[9]} mas os G126 somam {outros:.2f}")
    for n, c in registros:
        if c[0] == "G110":
            fechar(grupo)
            grupo = [n, c, 0.0, 0.0]
        elif c[0] == "G125" and grupo is not None:
            grupo[2] += numero(c[9])
        elif c[0] == "G126" and grupo is not None:
            v = [0.0] + [numero(x) for x in c[1:]]
            grupo[3] += v[8]
            esperado = indice(v[5], v[6])
            if abs(v[7] - esperado) > 0.00005:
                erros.append(f"linha {n}: G126 IND_PER_SAI {c[7]} mas {c[5]} / {c[6]} dá {esperado:.4f}")
            if abs(v[8] - round(v[4] * v[7] + 1e-9, 2)) > 0.005:
                erros.append(f"linha {n}: G126 VL_PARC_APROP {c[8]} mas VL_PARC_PASS × IND_PER_SAI dá "
                             f"{v[4] * v[7]:.2f}")
        elif not c[0].startswith("G1"):
            fechar(grupo)
            grupo = None
    fechar(grupo)


def verificar_ipi(registros, erros):
    """E520 of each IPI period (its E500): its debits against the E510 IPI of
    CFOP 5 and 6, its credits against that of CFOP 1, 2 and 3."""
    debitos = creditos = 0.0
    for n, c in registros:
        if c[0] == "E500":
            debitos = creditos = 0.0
        elif c[0] == "E510":
            if c[1][:1] in ("5", "6"):
                debitos += numero(c[5])
            elif c[1][:1] in ("1", "2", "3"):
                creditos += numero(c[5])
        elif c[0] == "E520":
            if abs(numero(c[2]) - debitos) > 0.005:
                erros.append(f"linha {n}: E520 VL_DEB_IPI {c[2]} mas os E510 de CFOP 5 e 6 somam {debitos:.2f}")
            if abs(numero(c[3]) - creditos) > 0.005:
                erros.append(f"linha {n}: E520 VL_CRED_IPI {c[3]} mas os E510 de CFOP 1, 2 e 3 somam {creditos:.2f}")


# The states by the first two digits of their IBGE municipality codes.
UF_IBGE = {"11": "RO", "12": "AC", "13": "AM", "14": "RR", "15": "PA", "16": "AP", "17": "TO", "21": "MA",
           "22": "PI", "23": "CE", "24": "RN", "25": "PB", "26": "PE", "27": "AL", "28": "SE", "29": "BA",
           "31": "MG", "32": "ES", "33": "RJ", "35": "SP", "41": "PR", "42": "SC", "43": "RS", "50": "MS",
           "51": "MT", "52": "GO", "53": "DF"}


# The CFOPs of the ST returned (VL_DEVOL_ST) and reimbursed (VL_RESSARC_ST).
CFOP_DEVOLUCAO_ST = {"1410", "1411", "1414", "1415", "1660", "1661", "1662", "2410", "2411", "2414", "2415", "2660",
                     "2661", "2662"}
CFOP_RESSARCIMENTO_ST = {"1603", "2603"}


def verificar_st(registros, erros):
    """The ICMS-ST withheld on the exit notes (C100 VL_ICMS_ST), by the state
    of their participant (the company's own without one): each state has
    its E200, whose E210 VL_RETENCAO_ST is that sum. On the credit side, the
    ST of the state's entry documents (C190 of an entry C100): VL_DEVOL_ST
    and VL_RESSARC_ST together are that of the return and reimbursement
    CFOPs, and VL_AJ_CREDITOS_ST, the credits of the documents, is no more
    than the documents' ST adjustments (C197 whose code's fourth character
    is 1): the ST of an ordinary entry was paid to the supplier and credits
    nothing, and an exit gives no ST credit."""
    municipio = {c[1]: c[7] for _, c in registros if c[0] == "0150"}
    propria = registros[0][1][8] if registros and registros[0][1][0] == "0000" else ""
    st = collections.defaultdict(float)
    devolvido = collections.defaultdict(float)
    ajustes_documentos = collections.defaultdict(float)
    entrada = None
    for _, c in registros:
        if c[0] == "C100":
            uf = UF_IBGE.get(municipio.get(c[3], "")[:2]) or propria
            entrada = uf if c[1] == "0" else None
            if len(c) > 23 and c[1] == "1" and numero(c[23]) > 0:
                st[uf] += numero(c[23])
        elif c[0] == "C190" and entrada is not None and len(c) > 8:
            if c[2] in CFOP_DEVOLUCAO_ST or c[2] in CFOP_RESSARCIMENTO_ST:
                devolvido[entrada] += numero(c[8])
        elif c[0] == "C197" and entrada is not None and len(c) > 6 and c[1][3:4] == "1":
            ajustes_documentos[entrada] += numero(c[6])
        elif c[0][:1] != "C":
            entrada = None
    estados = {}
    estado = None
    for n, c in registros:
        if c[0] == "E200":
            estado = c[1]
        elif c[0] == "E210" and estado is not None:
            estados[estado] = (n, numero(c[7]) if len(c) > 7 else 0.0)
            if len(c) > 6:
                devolucoes = numero(c[3]) + numero(c[4])
                if abs(devolucoes - devolvido[estado]) > 0.005:
                    erros.append(f"linha {n}: E210 de {estado}: VL_DEVOL_ST + VL_RESSARC_ST {devolucoes:.2f} mas as "
                                 f"entradas devolvidas e ressarcidas têm {devolvido[estado]:.2f} de ICMS-ST")
                if numero(c[6]) > ajustes_documentos[estado] + 0.005:
                    erros.append(f"linha {n}: E210 de {estado}: VL_AJ_CREDITOS_ST {numero(c[6]):.2f} mas os ajustes "
                                 f"dos documentos dão {ajustes_documentos[estado]:.2f} de crédito de ICMS-ST")
    for uf, valor in sorted(st.items()):
        if uf not in estados:
            erros.append(f"ICMS-ST de {valor:.2f} retido nas notas de saída para {uf} sem o seu E200")
        elif abs(estados[uf][1] - valor) > 0.005:
            erros.append(f"linha {estados[uf][0]}: E210 de {uf}: VL_RETENCAO_ST {estados[uf][1]:.2f} mas as notas "
                         f"de saída retêm {valor:.2f}")


def verificar_difal(registros, erros):
    """E310 of each state (its E300): its DIFAL and FCP debits against the
    destination state's amounts of the issued notes (C101, by the state of
    their participant) and CT-e (D101, by the municipality where the service
    ends), and its balances by the guide's formulas."""
    municipio = {c[1]: c[7] for _, c in registros if c[0] == "0150"}
    difal = collections.defaultdict(float)
    fcp = collections.defaultdict(float)
    uf = None
    for _, c in registros:
        if c[0] == "C100":
            uf = UF_IBGE.get(municipio.get(c[3], "")[:2]) if c[1] == "1" else None
        elif c[0] == "D100":
            uf = UF_IBGE.get(c[-1][:2]) if c[1] == "1" else None
        elif c[0] in ("C101", "D101") and uf:
            fcp[uf] += numero(c[1])
            difal[uf] += numero(c[2])
    estado = None
    for n, c in registros:
        if c[0] == "E300":
            estado = c[1]
        elif c[0] == "E310":
            v = [0.0, 0.0] + [numero(x) for x in c[1:]]   # v[k] is field k
            for base, nome, documentos in ((0, "DIFAL", difal), (10, "FCP", fcp)):
                if abs(v[base + 4] - documentos.get(estado, 0.0)) > 0.005:
                    erros.append(f"linha {n}: E310 de {estado}: débitos de {nome} {c[base + 3]} mas os "
                                 f"documentos somam {documentos.get(estado, 0.0):.2f}")
                saldo = v[base + 4] + v[base + 5] - v[base + 3] - v[base + 6] - v[base + 7]
                for k, campo, esperado in ((base + 8, "saldo devedor", max(saldo, 0.0)),
                                           (base + 10, "a recolher", max(saldo, 0.0) - v[base + 9]),
                                           (base + 11, "saldo credor a transportar", max(-saldo, 0.0))):
                    if abs(v[k] - esperado) > 0.005:
                        erros.append(f"linha {n}: E310 de {estado}: {nome} {campo} {c[k - 1]} mas a conta dá "
                                     f"{esperado:.2f}")


# The registers' fields as the published layout gives them (REG, field 1, is
# left out): name and form. C<n> text of at most n characters (C alone: no
# limit); N<n> digits, at most n (N=<n>: exactly n); D a date ddmmaaaa;
# V<k> a number with up to k decimals after a comma.
LEIAUTE_PUBLICADO = """
0000 COD_VER:N=3 COD_FIN:N1 DT_INI:D DT_FIN:D NOME:C100 CNPJ:N=14 CPF:N=11 UF:C2 IE:C14 COD_MUN:N=7 IM:C
     SUFRAMA:C9 IND_PERFIL:C1 IND_ATIV:N1
0001 IND_MOV:C1
0002 CLAS_ESTAB_IND:N2
0005 FANTASIA:C60 CEP:N=8 END:C60 NUM:C10 COMPL:C60 BAIRRO:C60 FONE:C11 FAX:C11 EMAIL:C
0015 UF_ST:C2 IE_ST:C14
0100 NOME:C100 CPF:N=11 CRC:C15 CNPJ:N=14 CEP:N=8 END:C60 NUM:C10 COMPL:C60 BAIRRO:C60 FONE:C11 FAX:C11 EMAIL:C
     COD_MUN:N=7
0150 COD_PART:C60 NOME:C100 COD_PAIS:N5 CNPJ:N=14 CPF:N=11 IE:C14 COD_MUN:N=7 SUFRAMA:C9 END:C60 NUM:C10
     COMPL:C60 BAIRRO:C60
0175 DT_ALT:D NR_CAMPO:C2 CONT_ANT:C100
0190 UNID:C6 DESCR:C
0200 COD_ITEM:C60 DESCR_ITEM:C COD_BARRA:C COD_ANT_ITEM:C60 UNID_INV:C6 TIPO_ITEM:N2 COD_NCM:C8 EX_IPI:C3
     COD_GEN:N2 COD_LST:C5 ALIQ_ICMS:V2 CEST:N7
0205 DESCR_ANT_ITEM:C DT_INI:D DT_FIM:D COD_ANT_ITEM:C60
0206 COD_COMB:C
0210 COD_ITEM_COMP:C60 QTD_COMP:V6 PERDA:V4
0220 UNID_CONV:C6 FAT_CONV:V6 COD_BARRA:C
0221 COD_ITEM_ATOMICO:C60 QTD_CONTIDA:V6
0300 COD_IND_BEM:C60 IDENT_MERC:N1 DESCR_ITEM:C COD_PRNC:C60 COD_CTA:C60 NR_PARC:N3
0305 COD_CCUS:C60 FUNC:C VIDA_UTIL:N3
0400 COD_NAT:C10 DESCR_NAT:C
0450 COD_INF:C6 TXT:C
0460 COD_OBS:C6 TXT:C
0500 DT_ALT:D COD_NAT_CC:C2 IND_CTA:C1 NIVEL:N5 COD_CTA:C NOME_CTA:C
0600 DT_ALT:D COD_CCUS:C CCUS:C
0990 QTD_LIN_0:N
B001 IND_DAD:C1
B510 IND_PROF:C1 IND_ESC:C1 IND_SOC:C1 CPF:N=11 NOME:C100
B990 QTD_LIN_B:N
C001 IND_MOV:C1
C100 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C3 NUM_DOC:N9 CHV_NFE:N=44 DT_DOC:D
     DT_E_S:D VL_DOC:V2 IND_PGTO:C1 VL_DESC:V2 VL_ABAT_NT:V2 VL_MERC:V2 IND_FRT:C1 VL_FRT:V2 VL_SEG:V2
     VL_OUT_DA:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2 VL_IPI:V2 VL_PIS:V2 VL_COFINS:V2
     VL_PIS_ST:V2 VL_COFINS_ST:V2
C101 VL_FCP_UF_DEST:V2 VL_ICMS_UF_DEST:V2 VL_ICMS_UF_REM:V2
C110 COD_INF:C6 TXT_COMPL:C
C113 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D CHV_DOCE:N=44
C114 COD_MOD:C2 ECF_FAB:C21 ECF_CX:N3 NUM_DOC:N9 DT_DOC:D
C120 COD_DOC_IMP:C1 NUM_DOC_IMP:C12 PIS_IMP:V2 COFINS_IMP:V2 NUM_ACDRAW:C20
C140 IND_EMIT:C1 IND_TIT:C2 DESC_TIT:C NUM_TIT:C QTD_PARC:N2 VL_TIT:V2
C141 NUM_PARC:N2 DT_VCTO:D VL_PARC:V2
C170 NUM_ITEM:N3 COD_ITEM:C60 DESCR_COMPL:C QTD:V5 UNID:C6 VL_ITEM:V2 VL_DESC:V2 IND_MOV:C1 CST_ICMS:N=3
     CFOP:N=4 COD_NAT:C10 VL_BC_ICMS:V2 ALIQ_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 ALIQ_ST:V2 VL_ICMS_ST:V2
     IND_APUR:C1 CST_IPI:C2 COD_ENQ:C3 VL_BC_IPI:V2 ALIQ_IPI:V2 VL_IPI:V2 CST_PIS:N2 VL_BC_PIS:V2 ALIQ_PIS:V4
     QUANT_BC_PIS:V3 ALIQ_PIS_QUANT:V4 VL_PIS:V2 CST_COFINS:N2 VL_BC_COFINS:V2 ALIQ_COFINS:V4
     QUANT_BC_COFINS:V3 ALIQ_COFINS_QUANT:V4 VL_COFINS:V2 COD_CTA:C VL_ABAT_NT:V2
C179 BC_ST_ORIG_DEST:V2 ICMS_ST_REP:V2 ICMS_ST_COMPL:V2 BC_RET:V2 ICMS_RET:V2
C181 COD_MOT_REST_COMPL:C5 QUANT_CONV:V6 UNID:C6 COD_MOD_SAIDA:C2 SERIE_SAIDA:C3 ECF_FAB_SAIDA:C21
     NUM_DOC_SAIDA:N9 CHV_DFE_SAIDA:N=44 DT_DOC_SAIDA:D NUM_ITEM_SAIDA:N3 VL_UNIT_CONV_SAIDA:V6
     VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA:V6 VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA:V6
     VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA:V6 VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA:V6
     VL_UNIT_ICMS_OP_CONV_SAIDA:V6 VL_UNIT_ICMS_ST_CONV_REST:V6 VL_UNIT_FCP_ST_CONV_REST:V6
     VL_UNIT_ICMS_ST_CONV_COMPL:V6 VL_UNIT_FCP_ST_CONV_COMPL:V6
C190 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2
     VL_RED_BC:V2 VL_IPI:V2 COD_OBS:C6
C195 COD_OBS:C6 TXT_COMPL:C
C197 COD_AJ:C10 DESCR_COMPL_AJ:C COD_ITEM:C60 VL_BC_ICMS:V2 ALIQ_ICMS:V2 VL_ICMS:V2 VL_OUTROS:V2
C300 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC_INI:N6 NUM_DOC_FIN:N6 DT_DOC:D VL_DOC:V2 VL_PIS:V2 VL_COFINS:V2 COD_CTA:C
C310 NUM_DOC_CANC:N6
C320 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_RED_BC:V2 COD_OBS:C6
C321 COD_ITEM:C60 QTD:V3 UNID:C6 VL_ITEM:V2 VL_DESC:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_PIS:V2 VL_COFINS:V2
C350 SER:C4 SUB_SER:C3 NUM_DOC:N6 DT_DOC:D CNPJ_CPF:N14 VL_MERC:V2 VL_DOC:V2 VL_DESC:V2 VL_PIS:V2
     VL_COFINS:V2 COD_CTA:C
C370 NUM_ITEM:N3 COD_ITEM:C60 QTD:V3 UNID:C6 VL_ITEM:V2 VL_DESC:V2
C390 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_RED_BC:V2 COD_OBS:C6
C400 COD_MOD:C2 ECF_MOD:C20 ECF_FAB:C21 ECF_CX:N3
C405 DT_DOC:D CRO:N3 CRZ:N6 NUM_COO_FIN:N9 GT_FIN:V2 VL_BRT:V2
C410 VL_PIS:V2 VL_COFINS:V2
C420 COD_TOT_PAR:C7 VLR_ACUM_TOT:V2 NR_TOT:N2 DESCR_NR_TOT:C
C425 COD_ITEM:C60 QTD:V3 UNID:C6 VL_ITEM:V2 VL_PIS:V2 VL_COFINS:V2
C460 COD_MOD:C2 COD_SIT:N=2 NUM_DOC:N9 DT_DOC:D VL_DOC:V2 VL_PIS:V2 VL_COFINS:V2 CPF_CNPJ:N14 NOM_ADQ:C60
C470 COD_ITEM:C60 QTD:V3 QTD_CANC:V3 UNID:C6 VL_ITEM:V2 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_PIS:V2
     VL_COFINS:V2
C490 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 COD_OBS:C6
C500 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C4 SUB:N3 COD_CONS:C2 NUM_DOC:N9
     DT_DOC:D DT_E_S:D VL_DOC:V2 VL_DESC:V2 VL_FORN:V2 VL_SERV_NT:V2 VL_TERC:V2 VL_DA:V2 VL_BC_ICMS:V2
     VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2 COD_INF:C6 VL_PIS:V2 VL_COFINS:V2 TP_LIGACAO:N1
     COD_GRUPO_TENSAO:C2 CHV_DOCE:N=44 FIN_DOCE:N1 CHV_DOCE_REF:N=44 IND_DEST:N1 COD_MUN_DEST:N=7 COD_CTA:C
     COD_MOD_DOC_REF:N2 HASH_DOC_REF:C32 SER_DOC_REF:C4 NUM_DOC_REF:N9 MES_DOC_REF:N6 ENER_INJET:V2
     OUTRAS_DED:V2
C590 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2
     VL_RED_BC:V2 COD_OBS:C6
C990 QTD_LIN_C:N
D001 IND_MOV:C1
D100 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C4 SUB:C3 NUM_DOC:N9 CHV_CTE:N=44
     DT_DOC:D DT_A_P:D TP_CTE:N1 CHV_CTE_REF:N=44 VL_DOC:V2 VL_DESC:V2 IND_FRT:C1 VL_SERV:V2 VL_BC_ICMS:V2
     VL_ICMS:V2 VL_NT:V2 COD_INF:C6 COD_CTA:C COD_MUN_ORIG:N=7 COD_MUN_DEST:N=7
D101 VL_FCP_UF_DEST:V2 VL_ICMS_UF_DEST:V2 VL_ICMS_UF_REM:V2
D160 DESPACHO:C CNPJ_CPF_REM:N14 IE_REM:C14 COD_MUN_ORI:N=7 CNPJ_CPF_DEST:N14 IE_DEST:C14 COD_MUN_DEST:N=7
D190 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_RED_BC:V2 COD_OBS:C6
D195 COD_OBS:C6 TXT_COMPL:C
D197 COD_AJ:C10 DESCR_COMPL_AJ:C COD_ITEM:C60 VL_BC_ICMS:V2 ALIQ_ICMS:V2 VL_ICMS:V2 VL_OUTROS:V2
D500 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D DT_A_P:D
     VL_DOC:V2 VL_DESC:V2 VL_SERV:V2 VL_SERV_NT:V2 VL_TERC:V2 VL_DA:V2 VL_BC_ICMS:V2 VL_ICMS:V2 COD_INF:C6
     VL_PIS:V2 VL_COFINS:V2 COD_CTA:C TP_ASSINANTE:N1
D590 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_UF:V2 VL_ICMS_UF:V2
     VL_RED_BC:V2 COD_OBS:C6
D990 QTD_LIN_D:N
E001 IND_MOV:C1
E100 DT_INI:D DT_FIN:D
E110 VL_TOT_DEBITOS:V2 VL_AJ_DEBITOS:V2 VL_TOT_AJ_DEBITOS:V2 VL_ESTORNOS_CRED:V2 VL_TOT_CREDITOS:V2
     VL_AJ_CREDITOS:V2 VL_TOT_AJ_CREDITOS:V2 VL_ESTORNOS_DEB:V2 VL_SLD_CREDOR_ANT:V2 VL_SLD_APURADO:V2
     VL_TOT_DED:V2 VL_ICMS_RECOLHER:V2 VL_SLD_CREDOR_TRANSPORTAR:V2 DEB_ESP:V2
E111 COD_AJ_APUR:C8 DESCR_COMPL_AJ:C VL_AJ_APUR:V2
E112 NUM_DA:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C
E113 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2 CHV_DOCE:N=44
E116 COD_OR:C3 VL_OR:V2 DT_VCTO:D COD_REC:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C MES_REF:N=6
E200 UF:C2 DT_INI:D DT_FIN:D
E210 IND_MOV_ST:C1 VL_SLD_CRED_ANT_ST:V2 VL_DEVOL_ST:V2 VL_RESSARC_ST:V2 VL_OUT_CRED_ST:V2
     VL_AJ_CREDITOS_ST:V2 VL_RETENCAO_ST:V2 VL_OUT_DEB_ST:V2 VL_AJ_DEBITOS_ST:V2 VL_SLD_DEV_ANT_ST:V2
     VL_DEDUCOES_ST:V2 VL_ICMS_RECOL_ST:V2 VL_SLD_CRED_ST_TRANSPORTAR:V2 DEB_ESP_ST:V2
E220 COD_AJ_APUR:C8 DESCR_COMPL_AJ:C VL_AJ_APUR:V2
E230 NUM_DA:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C
E240 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2 CHV_DOCE:N=44
E250 COD_OR:C3 VL_OR:V2 DT_VCTO:D COD_REC:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C MES_REF:N=6
E300 UF:C2 DT_INI:D DT_FIN:D
E310 IND_MOV_FCP_DIFAL:C1 VL_SLD_CRED_ANT_DIFAL:V2 VL_TOT_DEBITOS_DIFAL:V2 VL_OUT_DEB_DIFAL:V2
     VL_TOT_CREDITOS_DIFAL:V2 VL_OUT_CRED_DIFAL:V2 VL_SLD_DEV_ANT_DIFAL:V2 VL_DEDUCOES_DIFAL:V2
     VL_RECOL_DIFAL:V2 VL_SLD_CRED_TRANSPORTAR_DIFAL:V2 DEB_ESP_DIFAL:V2 VL_SLD_CRED_ANT_FCP:V2
     VL_TOT_DEB_FCP:V2 VL_OUT_DEB_FCP:V2 VL_TOT_CRED_FCP:V2 VL_OUT_CRED_FCP:V2 VL_SLD_DEV_ANT_FCP:V2
     VL_DEDUCOES_FCP:V2 VL_RECOL_FCP:V2 VL_SLD_CRED_TRANSPORTAR_FCP:V2 DEB_ESP_FCP:V2
E311 COD_AJ_APUR:C8 DESCR_COMPL_AJ:C VL_AJ_APUR:V2
E312 NUM_DA:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C
E313 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2
E316 COD_OR:C3 VL_OR:V2 DT_VCTO:D COD_REC:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C MES_REF:N=6
E500 IND_APUR:C1 DT_INI:D DT_FIN:D
E510 CFOP:N=4 CST_IPI:C2 VL_CONT_IPI:V2 VL_BC_IPI:V2 VL_IPI:V2
E520 VL_SD_ANT_IPI:V2 VL_DEB_IPI:V2 VL_CRED_IPI:V2 VL_OD_IPI:V2 VL_OC_IPI:V2 VL_SC_IPI:V2 VL_SD_IPI:V2
E530 IND_AJ:C1 VL_AJ:V2 COD_AJ:C3 IND_DOC:C1 NUM_DOC:C DESCR_AJ:C
E531 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2 CHV_NFE:N=44
E990 QTD_LIN_E:N
G001 IND_MOV:C1
G110 DT_INI:D DT_FIN:D SALDO_IN_ICMS:V2 SOM_PARC:V2 VL_TRIB_EXP:V2 VL_TOTAL:V2 IND_PER_SAI:V8 ICMS_APROP:V2
     SOM_ICMS_OC:V2
G125 COD_IND_BEM:C60 DT_MOV:D TIPO_MOV:C2 VL_IMOB_ICMS_OP:V2 VL_IMOB_ICMS_ST:V2 VL_IMOB_ICMS_FRT:V2
     VL_IMOB_ICMS_DIF:V2 NUM_PARC:N3 VL_PARC_PASS:V2
G126 DT_INI:D DT_FIM:D NUM_PARC:N3 VL_PARC_PASS:V2 VL_TRIB_OC:V2 VL_TOTAL:V2 IND_PER_SAI:V8 VL_PARC_APROP:V2
G130 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 SERIE:C3 NUM_DOC:N9 CHV_NFE_CTE:N=44 DT_DOC:D NUM_DA:C
G140 NUM_ITEM:N3 COD_ITEM:C60 QTDE:V5 UNID:C6 VL_ICMS_OP_APLICADO:V2 VL_ICMS_ST_APLICADO:V2
     VL_ICMS_FRT_APLICADO:V2 VL_ICMS_DIF_APLICADO:V2
G990 QTD_LIN_G:N
H001 IND_MOV:C1
H005 DT_INV:D VL_INV:V2 MOT_INV:C2
H010 COD_ITEM:C60 UNID:C6 QTD:V3 VL_UNIT:V6 VL_ITEM:V2 IND_PROP:C1 COD_PART:C60 TXT_COMPL:C COD_CTA:C
     VL_ITEM_IR:V2
H020 CST_ICMS:N=3 BC_ICMS:V2 VL_ICMS:V2
H990 QTD_LIN_H:N
K001 IND_MOV:C1
K010 IND_TP_LEIAUTE:C1
K100 DT_INI:D DT_FIN:D
K200 DT_EST:D COD_ITEM:C60 QTD:V3 IND_EST:C1 COD_PART:C60
K230 DT_INI_OP:D DT_FIN_OP:D COD_DOC_OP:C30 COD_ITEM:C60 QTD_ENC:V6
K235 DT_SAIDA:D COD_ITEM:C60 QTD:V6 COD_INS_SUBST:C60
K250 DT_PROD:D COD_ITEM:C60 QTD:V6
K255 DT_CONS:D COD_ITEM:C60 QTD:V6 COD_INS_SUBST:C60
K280 DT_EST:D COD_ITEM:C60 QTD_COR_POS:V3 QTD_COR_NEG:V3 IND_EST:C1 COD_PART:C60
K290 DT_INI_OP:D DT_FIN_OP:D COD_DOC_OP:C30
K291 COD_ITEM:C60 QTD:V6
K292 COD_ITEM:C60 QTD:V6
K300 DT_PROD:D
K301 COD_ITEM:C60 QTD:V6
K302 COD_ITEM:C60 QTD:V6
K990 QTD_LIN_K:N
1001 IND_MOV:C1
1010 IND_EXP:C1 IND_CCRF:C1 IND_COMB:C1 IND_USINA:C1 IND_VA:C1 IND_EE:C1 IND_CART:C1 IND_FORM:C1 IND_AER:C1
     IND_GIAF1:C1 IND_GIAF3:C1 IND_GIAF4:C1 IND_REST_RESSARC_COMPL_ICMS:C1
1100 IND_DOC:N1 NRO_DE:C14 DT_DE:D NAT_EXP:N1 NRO_RE:N12 DT_RE:D CHC_EMB:C18 DT_CHC:D DT_AVB:D TP_CHC:N2
     PAIS:N3
1105 COD_MOD:C2 SERIE:C3 NUM_DOC:N9 CHV_NFE:N=44 DT_DOC:D COD_ITEM:C60
1110 COD_PART:C60 COD_MOD:C2 SER:C4 NUM_DOC:N9 DT_DOC:D CHV_NFE:N=44 NR_MEMO:N QTD:V3 UNID:C6
1601 COD_PART_IP:C60 COD_PART_IT:C60 TOT_VS:V2 TOT_ISS:V2 TOT_OUTROS:V2
1990 QTD_LIN_1:N
9001 IND_MOV:C1
9900 REG_BLC:C4 QTD_REG_BLC:N
9990 QTD_LIN_9:N
9999 QTD_LIN:N
"""


def ler_leiaute(texto):
    """The table above by register: a list of (name, form, size, exact)."""
    leiaute = {}
    atual = None
    for linha in texto.splitlines():
        if not linha.strip():
            continue
        partes = linha.split()
        if not linha.startswith(" "):
            atual = leiaute.setdefault(partes.pop(0), [("REG", "C", 4, True)])
        for p in partes:
            nome, forma = p.split(":")
            exato = "=" in forma
            letra, tamanho = forma[0], forma[1:].lstrip("=")
            atual.append((nome, letra, int(tamanho) if tamanho else 0, exato))
    return leiaute


def main():
    arquivo = sys.argv[1]
    layout = ler_leiaute(LEIAUTE_PUBLICADO)
    erros = []
    dados = open(arquivo, "rb").read()
    iconv = subprocess.run(["iconv", "-f", "WINDOWS-1252", "-t", "UTF-8", arquivo],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if iconv.returncode != 0:
        erros.append("não é texto Windows-1252 válido: " + iconv.stderr.decode(errors="replace").strip())
    if dados and not dados.endswith(b"\r\n"):
        erros.append("a última linha não termina em CR LF")
    brutas = dados.split(b"\r\n")[:-1] if dados.endswith(b"\r\n") else dados.split(b"\r\n")
    linhas = []
    for n, b in enumerate(brutas, 1):
        if b"\r" in b or b"\n" in b:
            erros.append(f"linha {n}: quebra de linha que não é CR LF")
        linhas.append(b.decode("cp1252", errors="replace"))

    tipos = collections.Counter()
    ordem_blocos = []
    for n, linha in enumerate(linhas, 1):
        if not (linha.startswith("|") and linha.endswith("|")):
            erros.append(f"linha {n}: não começa e termina com '|'")
            continue
        campos = linha[1:-1].split("|")
        reg = campos[0]
        tipos[reg] += 1
        if reg not in layout:
            erros.append(f"linha {n}: registro desconhecido {reg!r}")
            continue
        if not ordem_blocos or ordem_blocos[-1] != reg[0]:
            ordem_blocos.append(reg[0])
        esperado = layout[reg]
        if len(campos) != len(esperado):
            erros.append(f"linha {n}: {reg} com {len(campos)} campos, o leiaute tem {len(esperado)}")
            continue
        for i, (valor, (nome, forma, tamanho, exato)) in enumerate(zip(campos, esperado), 1):
            onde = f"linha {n}: {reg} campo {i} {nome}"
            if valor == "":
                continue
            if forma == "C":
                if tamanho and len(valor) > tamanho:
                    erros.append(f"{onde}: {len(valor)} caracteres, máximo {tamanho}")
            elif forma == "N":
                if not valor.isdigit() or not valor.isascii():
                    erros.append(f"{onde}: {valor!r} não é numérico")
                elif exato and len(valor) != tamanho:
                    erros.append(f"{onde}: {len(valor)} dígitos, o leiaute pede {tamanho}")
                elif tamanho and len(valor) > tamanho:
                    erros.append(f"{onde}: {len(valor)} dígitos, máximo {tamanho}")
            elif forma == "D":
                try:
                    if len(valor) != 8 or not valor.isdigit():
                        raise ValueError
                    datetime.date(int(valor[4:]), int(valor[2:4]), int(valor[:2]))
                except ValueError:
                    erros.append(f"{onde}: {valor!r} não é uma data ddmmaaaa")
            elif forma == "V":
                if not re.fullmatch(r"-?\d+(,\d{1,%d})?" % tamanho, valor):
                    erros.append(f"{onde}: {valor!r} não é um número com até {tamanho} decimais após vírgula")

    # Blocks in order, each framed, its count right.
    presentes = [b for b in BLOCOS if any(t[0] == b for t in tipos)]
    if [b for b in ordem_blocos] != presentes:
        erros.append(f"blocos fora de ordem ou repetidos: {''.join(ordem_blocos)}")
    if linhas and not linhas[0].startswith("|0000|"):
        erros.append("a primeira linha não é 0000")
    for bloco in BLOCOS[:-1]:
        do_bloco = [(n, l) for n, l in enumerate(linhas, 1) if l[1:2] == bloco]
        if not do_bloco:
            erros.append(f"bloco {bloco} ausente")
            continue
        abertura = [l for _, l in do_bloco if l.startswith(f"|{bloco}001|")]
        fecho = [l for _, l in do_bloco if l.startswith(f"|{bloco}990|")]
        if len(abertura) != 1 or len(fecho) != 1:
            erros.append(f"bloco {bloco}: sem uma abertura e um encerramento")
            continue
        qtd = len(do_bloco)
        if fecho[0] != f"|{bloco}990|{qtd}|":
            erros.append(f"bloco {bloco}: {fecho[0]} mas o bloco tem {qtd} linhas")
        indicador = "0" if qtd > 2 else "1"
        if abertura[0] != f"|{bloco}001|{indicador}|":
            erros.append(f"bloco {bloco}: {abertura[0]} com {qtd} linhas (indicador {indicador})")
    nove = [l[1:-1].split("|") for l in linhas if l[1:2] == "9"]
    contados = {c[1]: c[2] for c in nove if c[0] == "9900"}
    for t, q in tipos.items():
        if contados.get(t) != str(q):
            erros.append(f"9900 de {t}: {contados.get(t)!r}, o arquivo tem {q}")
    for t in contados:
        if t not in tipos:
            erros.append(f"9900 de {t}, que o arquivo não tem")
    fim = [c for c in nove if c[0] in ("9990", "9999")]
    if [c[0] for c in fim] != ["9990", "9999"]:
        erros.append("9990 e 9999 ausentes ou fora de ordem")
    else:
        if fim[0][1] != str(len(nove)):
            erros.append(f"9990 com {fim[0][1]}, o bloco 9 tem {len(nove)} linhas")
        if fim[1][1] != str(len(linhas)):
            erros.append(f"9999 com {fim[1][1]}, o arquivo tem {len(linhas)} linhas")
        if linhas[-1][1:5] != "9999":
            erros.append("a última linha não é 9999")
    verificar_guia(linhas, os.path.basename(arquivo), layout, erros)
    for e in erros:
        print(e)
    if not erros:
        print(f"ok: {len(linhas)} linhas")
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
