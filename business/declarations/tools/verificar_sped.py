#!/usr/bin/env python3
"""Checks a SPED Fiscal (EFD ICMS/IPI) file against the layout rules.

Usage: verificar_sped.py ARQUIVO.txt SPEDFiscal.tsv

Written from the published rules of the file, not from the program that
writes it: every line "|" + fields + "|" ending in CR LF, Windows-1252 text
(checked with iconv), each register with its layout's field count, "N"
fields of digits within their size, "D" fields valid ddmmyyyy dates, "$"
fields with at most two decimals after a comma; each block framed by its
x001 and x990 lines with x990 equal to the block's lines and the x001
indicator matching; 9900 equal to the lines of each type, 9990 and 9999
right. From the practical guide as well: every participant, item, unit and
text code a register uses is declared once in block 0 (0150, 0200, 0190,
0450, 0460); every child register follows its parent; the 0000 period and
CNPJ match the file name "SPEDFISCAL_<CNPJ>_<yyyymm>.txt" (when it has that
form); each C100's ICMS, ST and IPI bases and values equal the sums of its
C190; each C190 equals the sums of its document's C170 with the same CST,
CFOP and rate (bases, ICMS, ST and IPI; the operation value too when the
document has no freight, insurance or other charges); each H005 equals the
sum of its H010 values; G110 against its G125 and G126 (SOM_PARC, the
index of taxed exits, the appropriated ICMS and the other credits) and each
G126 likewise; E110's debits and credits against the ICMS of the
analytic registers (C190, C320, C490, C590, D190, D590) by their CFOP, its
balance, amount to pay and balance carried by the guide's formulas, and the
E116 (E250) obligations against E110's (E210's) amount to pay plus special
debits; profile A's C390 against the runs' C320; each state's E310 DIFAL and
FCP debits against the destination amounts of the issued notes (C101) and
CT-e (D101) bound there, its balances by the guide's formulas, and its E316
against its DIFAL and FCP to pay plus special debits; E520's IPI debits and
credits against its E510 by CFOP (5 and 6; 1, 2 and 3); a CPF or CNPJ field
(C350, C460, D160, D180) holds a valid one of 11 or 14 digits; a CT-e's
D100 that is not cancelled, denied or voided has its TP_CT-e. Prints one line per
fault and exits 1 when there is any.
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
    "C300": "C001", "C310": "C300", "C320": "C300", "C321": "C320", "C350": "C001", "C370": "C350",
    "C390": "C350",
    "D100": "D001", "D101": "D100", "D110": "D100", "D120": "D110", "D130": "D100", "D140": "D100", "D150": "D100",
    "D160": "D100", "D161": "D160", "D162": "D160", "D170": "D100", "D180": "D100", "D190": "D100",
    "D195": "D100", "D197": "D195",
    "H005": "H001", "H010": "H005", "H020": "H010",
    "G110": "G001", "G125": "G110", "G126": "G125", "G130": "G125", "G140": "G130",
    "K010": "K001", "K100": "K001", "K200": "K100", "K230": "K100", "K235": "K230", "K280": "K100",
    "K250": "K100", "K255": "K250", "K290": "K100", "K291": "K290", "K292": "K290", "K300": "K100", "K301": "K300",
    "K302": "K300",
    "1010": "1001", "1100": "1001", "1105": "1100", "1110": "1105", "1601": "1001",
}


def numero(valor):
    return float(valor.replace(",", ".")) if valor else 0.0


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


def verificar_guia(linhas, nome_arquivo, erros):
    registros = []
    for n, linha in enumerate(linhas, 1):
        if linha.startswith("|") and linha.endswith("|"):
            registros.append((n, linha[1:-1].split("|")))
    for n, campos in registros:
        # A CT-e that is not cancelled, denied or voided says its kind.
        if (campos[0] == "D100" and len(campos) > 12 and campos[4] in ("57", "63", "67")
                and campos[5] not in ("02", "03", "04", "05") and campos[12] == ""):
            erros.append(f"linha {n}: D100 de CT-e sem TP_CT-e")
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
        if c100 is None or not itens:
            return
        somas = collections.defaultdict(lambda: [0.0] * 6)
        for c in itens:
            chave = (c[9], c[10], numero(c[13]))
            s = somas[chave]
            s[0] += numero(c[6]) - numero(c[7]) + numero(c[17]) + numero(c[23])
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
    verificar_apuracao(registros, erros)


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
# register, its CFOP field and its ICMS field.
ANALITICOS_ICMS = {"C190": (3, 7), "C320": (3, 7), "C490": (3, 7), "C590": (3, 7), "D190": (3, 7), "D590": (3, 7)}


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
    # Profile A lists each consumer note of the runs (C350) with its analytic
    # totals (C390): they hold the runs' ICMS (C320) again.
    if any(c[0] == "C350" for _, c in registros):
        runs = sum(numero(c[6]) for _, c in registros if c[0] == "C320")
        notas = sum(numero(c[6]) for _, c in registros if c[0] == "C390")
        if abs(runs - notas) > 0.005:
            erros.append(f"C390 somam VL_ICMS {notas:.2f} mas os C320 somam {runs:.2f}")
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
    obrigacoes("E110", "E116", 13, 15)
    obrigacoes("E210", "E250", 13, 15)
    verificar_difal(registros, erros)
    obrigacoes("E310", "E316", 10, 12, 20, 22)
    verificar_ipi(registros, erros)
    verificar_ciap(registros, erros)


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


def ler_layout(caminho):
    layout = collections.defaultdict(list)
    with open(caminho, encoding="utf-8") as f:
        for linha in f:
            if linha.startswith("#") or not linha.strip():
                continue
            codigo, _, nome, tipo, tamanho = linha.rstrip("\n").split("\t")
            layout[codigo].append((nome, tipo, int(tamanho)))
    return layout


def main():
    arquivo, tabela = sys.argv[1], sys.argv[2]
    layout = ler_layout(tabela)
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
        for i, (valor, (nome, tipo, tamanho)) in enumerate(zip(campos, esperado), 1):
            onde = f"linha {n}: {reg} campo {i} {nome}"
            if tamanho and len(valor) > tamanho:
                erros.append(f"{onde}: {len(valor)} caracteres, máximo {tamanho}")
            if valor == "":
                continue
            if tipo == "N":
                if not valor.isdigit() or not valor.isascii():
                    erros.append(f"{onde}: {valor!r} não é numérico")
            elif tipo == "D":
                try:
                    if len(valor) != 8 or not valor.isdigit():
                        raise ValueError
                    datetime.date(int(valor[4:]), int(valor[2:4]), int(valor[:2]))
                except ValueError:
                    erros.append(f"{onde}: {valor!r} não é uma data ddmmaaaa")
            elif tipo == "$":
                if not re.fullmatch(r"-?\d+(,\d{1,2})?", valor):
                    erros.append(f"{onde}: {valor!r} não é um valor com até 2 decimais após vírgula")
            elif tipo in "123456":
                if not re.fullmatch(r"-?\d+(,\d{1,%s})?" % tipo, valor):
                    erros.append(f"{onde}: {valor!r} não é um número com até {tipo} decimais")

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
    verificar_guia(linhas, os.path.basename(arquivo), erros)
    for e in erros:
        print(e)
    if not erros:
        print(f"ok: {len(linhas)} linhas")
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
