#!/usr/bin/env python3
"""Checks an EFD-Contribuições (PIS/COFINS) file against the published layout.

Written from the layout's own description (the practical guide of the
EFD-Contribuições), independently of the program that writes the file:

- every line is framed by "|" and ends with CR LF; the file is Windows-1252;
- each register has the number of fields the layout gives it (0110 has four
  fields before layout version 003 and five from it on);
- every register stands under its parent register (the hierarchy of the
  layout), blocks in the layout's order, each opened by X001 and closed by X990;
- X990 holds the number of lines of its block; 9900 holds, per register
  type, its number of lines, and lists every type in the file exactly once;
- 9990 = 1 + the number of 9900 lines + 2; 9999 = the number of lines;
- block M agrees with itself: M200 (M600) field 02 is the sum of the
  VL_CONT_PER of its M210 (M610) of non-cumulative codes (01 to 04, 32, 71)
  and field 09 of the cumulative ones (31, 51 to 54, 72, and 32 in the
  cumulative regime alone), 05 = max(0, 02 - 03 - 04), 08 = 05 - 06 - 07,
  12 = 09 - 10 - 11, 13 = 08 + 12; the M205 (M605) of NUM_CAMPO 08 and 12
  add up to fields 08 and 12; each M210 (M610) VL_CONT_PER = VL_CONT_APUR +
  VL_AJUS_ACRES - VL_AJUS_REDUC - VL_CONT_DIFER + VL_CONT_DIFER_ANT;
- blocks A and D agree with themselves: A100 COD_SIT is "00" or "02" (the
  only situations of its field), a cancelled A100 has no dates, values or
  children, and a regular one's VL_PIS and VL_COFINS are the sums of its
  A170; a D100 or D500 that is not regular (02 to 05) has no contribution
  lines (D101/D105, D501/D505); each D200 (documents issued in the day)
  has its D201 and D205; D500
  VL_PIS and VL_COFINS are the sums of its D501 and D505;
  the participants, items and texts the documents of blocks A and D name
  (COD_PART, COD_ITEM, COD_INF) are declared in block 0 (0150, 0200, 0450),
  and the unit of every 0200 in 0190;
- every detail line's contribution (A170, C170, C175, C181/C185,
  C191/C195, C381/C385, C396, C481/C485, C491/C495, C501/C505, C601/C605,
  D101/D105, D201/D205, D501/D505, F100, F120, F130) is its base times its
  rate (a cent apart); a credit line (CST 50 to 66) with a base has a rate
  above 0, and, where the register has the field, its credit-base nature
  (NAT_BC_CRED); a line of CST 03 carries its quantity base and rate per
  unit, not a base and a percentage, and its contribution is the two
  multiplied (a cent apart); a revenue without contribution (M410, M810) carries a
  nature of three digits other than 000;
- block M against the documents: per code and rate, M210's (M610's) bases
  are the bases of the file's exit lines of taxable CSTs (01, 02, 03: codes
  01 to 03, or 51 to 53 in the cumulative regime alone) and their
  contributions the sum of those lines' contributions (half a cent a line
  and a cent apart, each line rounded on its own); the codes by a rate per
  unit (03, 53) the same by their quantity base (QUANT_BC_PIS, to the
  thousandth) and rate in reais per unit (ALIQ_PIS_QUANT) against the CST 03
  lines; per CST, M400's (M800's)
  revenue without contribution is the revenue of the exit lines of that
  CST (04, 06 to 09, a service line's 05), net of the lines' unconditional
  discounts (VL_DESC); per CST, the credit
  bases of M105 (M505, VL_BC_PIS) are the bases of the file's entry lines
  of that credit CST (50 to 66); a file whose documents hold a contribution
  or a credit has a block M with data;
- each credit of block M: M100 (M500) VL_CRED = VL_BC × ALIQ, detailed by
  its M105 (M505) whose bases add up to its own, using no more than it has
  available (VL_CRED_DESC ≤ VL_CRED_DISP) and carrying the rest
  (SLD_CRED = VL_CRED_DISP − VL_CRED_DESC); M200 (M600) VL_TOT_CRED_DESC the
  credits used, no more than the period's non-cumulative contribution; each
  M210 (M610) VL_CONT_APUR = VL_BC_CONT_AJUS × ALIQ, or, for the codes by a
  rate per unit (03, 53), which carry no ALIQ_PIS but a quantity base and a
  rate in reais per unit, QUANT_BC_PIS × ALIQ_PIS_QUANT;
- the participants, items and texts block C names (C100, C110, C170, C381,
  C385, C395, C396, C481, C485, C491, C495, C500) and F100's are declared
  in block 0;
- every PIS and COFINS CST fits the direction of its operation: 01 to 49
  the exits, 50 to 98 the entries, 99 either (C170, C175 and A170 by their
  document's IND_OPER, F100 by its own).

    verificar_efd_contribuicoes.py <file> [...]

Exit status 0 when every file holds; the faults are printed one a line.
"""
import sys

# Register -> (parent register, number of fields with REG). None: top level.
LAYOUT = {
    "0000": (None, 14),
    "0001": (None, 2), "0035": ("0001", 4), "0100": ("0001", 14), "0110": ("0001", 5),
    "0111": ("0110", 6), "0120": ("0001", 3), "0140": ("0001", 9), "0145": ("0140", 6),
    "0150": ("0140", 13), "0190": ("0140", 3), "0200": ("0140", 12), "0205": ("0200", 5),
    "0206": ("0200", 2), "0208": ("0200", 4), "0400": ("0140", 3), "0450": ("0140", 3),
    "0500": ("0001", 9), "0600": ("0001", 4), "0900": ("0001", 15), "0990": ("0001", 2),
    "A001": (None, 2), "A010": ("A001", 2), "A100": ("A010", 21), "A110": ("A100", 3),
    "A111": ("A100", 3), "A120": ("A100", 9), "A170": ("A100", 18), "A990": ("A001", 2),
    "C001": (None, 2), "C010": ("C001", 3), "C100": ("C010", 29), "C110": ("C100", 3),
    "C111": ("C100", 3), "C120": ("C100", 6), "C170": ("C100", 37), "C175": ("C100", 18),
    "C180": ("C010", 8), "C181": ("C180", 11), "C185": ("C180", 11), "C188": ("C180", 3),
    "C190": ("C010", 8), "C191": ("C190", 12), "C195": ("C190", 12), "C198": ("C190", 3),
    "C199": ("C190", 6), "C380": ("C010", 8), "C381": ("C380", 10), "C385": ("C380", 10),
    "C395": ("C010", 8), "C396": ("C395", 14), "C400": ("C010", 5), "C405": ("C400", 7),
    "C481": ("C405", 10), "C485": ("C405", 10), "C489": ("C400", 3), "C490": ("C010", 4),
    "C491": ("C490", 11), "C495": ("C490", 11), "C499": ("C490", 3), "C500": ("C010", 15),
    "C501": ("C500", 8), "C505": ("C500", 8), "C509": ("C500", 3), "C600": ("C010", 22),
    "C601": ("C600", 7), "C605": ("C600", 7), "C609": ("C600", 3), "C860": ("C010", 6),
    "C870": ("C860", 14), "C880": ("C860", 13), "C890": ("C860", 3), "C990": ("C001", 2),
    "D001": (None, 2), "D010": ("D001", 2), "D100": ("D010", 23), "D101": ("D100", 9),
    "D105": ("D100", 9), "D111": ("D100", 3), "D200": ("D010", 11), "D201": ("D200", 7),
    "D205": ("D200", 7), "D209": ("D200", 3), "D300": ("D010", 19), "D309": ("D300", 3),
    "D350": ("D010", 23), "D359": ("D350", 3), "D500": ("D010", 23), "D501": ("D500", 8),
    "D505": ("D500", 8), "D509": ("D500", 3), "D600": ("D010", 19), "D601": ("D600", 9),
    "D605": ("D600", 9), "D609": ("D600", 3), "D990": ("D001", 2),
    "F001": (None, 2), "F010": ("F001", 2), "F100": ("F010", 19), "F111": ("F100", 3),
    "F120": ("F010", 18), "F129": ("F120", 3), "F130": ("F010", 21), "F139": ("F130", 3),
    "F150": ("F010", 14), "F200": ("F010", 22), "F205": ("F200", 18), "F210": ("F200", 11),
    "F211": ("F200", 3), "F500": ("F010", 16), "F510": ("F010", 16), "F525": ("F010", 11),
    "F550": ("F010", 16), "F559": ("F550", 3), "F560": ("F010", 16), "F600": ("F010", 11),
    "F700": ("F010", 8), "F800": ("F010", 9), "F990": ("F001", 2),
    "I001": (None, 2), "I010": ("I001", 4), "I100": ("I010", 12), "I199": ("I100", 3),
    "I200": ("I100", 6), "I299": ("I200", 3), "I300": ("I200", 5), "I399": ("I300", 3),
    "I990": ("I001", 2),
    "M001": (None, 2), "M100": ("M001", 15), "M105": ("M100", 10), "M110": ("M100", 7),
    "M115": ("M110", 9), "M200": ("M001", 13), "M205": ("M200", 4), "M210": ("M200", 16),
    "M211": ("M210", 6), "M215": ("M210", 10), "M220": ("M210", 7), "M225": ("M220", 9),
    "M230": ("M210", 7), "M300": ("M001", 8), "M350": ("M001", 6), "M400": ("M001", 5),
    "M410": ("M400", 5), "M500": ("M001", 15), "M505": ("M500", 10), "M510": ("M500", 7),
    "M515": ("M510", 9), "M600": ("M001", 13), "M605": ("M600", 4), "M610": ("M600", 16),
    "M611": ("M610", 6), "M615": ("M610", 10), "M620": ("M610", 7), "M625": ("M620", 9),
    "M630": ("M610", 7), "M700": ("M001", 8), "M800": ("M001", 5), "M810": ("M800", 5),
    "M990": ("M001", 2),
    "P001": (None, 2), "P010": ("P001", 2), "P100": ("P010", 12), "P110": ("P100", 5),
    "P199": ("P100", 3), "P200": ("P001", 7), "P210": ("P200", 7), "P990": ("P001", 2),
    "1001": (None, 2), "1010": ("1001", 7), "1011": ("1010", 26), "1020": ("1001", 4),
    "1050": ("1001", 19), "1100": ("1001", 18), "1101": ("1100", 22), "1102": ("1101", 4),
    "1200": ("1001", 11), "1210": ("1200", 11), "1220": ("1200", 5), "1300": ("1001", 8),
    "1500": ("1001", 18), "1501": ("1500", 22), "1502": ("1501", 4), "1600": ("1001", 11),
    "1610": ("1600", 11), "1620": ("1600", 5), "1700": ("1001", 8), "1800": ("1001", 9),
    "1809": ("1800", 3), "1900": ("1001", 13), "1990": ("1001", 2),
    "9001": (None, 2), "9900": ("9001", 3), "9990": ("9001", 2), "9999": (None, 2),
}
# 0110 before layout version 003 (COD_VER of 0000).
CAMPOS_0110_ANTES_003 = 4
# Registers whose number of fields changed with the layout version (COD_VER
# of 0000): register -> (first version of the new form, fields before it).
# Registers whose number of fields changed with the period (DT_INI of 0000,
# as yyyymmdd): register -> (first period of the new form, fields before it).
CAMPOS_ANTES_DO_PERIODO = {"D500": ("20250401", 22)}
CAMPOS_ANTES_DA_VERSAO = {"C500": ("006", 14), "M210": ("005", 13), "M610": ("005", 13)}
ORDEM_BLOCOS = "0ACDFIMP19"


def verificar(caminho):
    erros = []
    dados = open(caminho, "rb").read()
    try:
        texto = dados.decode("cp1252")
    except UnicodeDecodeError as e:
        return [f"não é Windows-1252: {e}"]
    if not texto.endswith("\r\n"):
        erros.append("a última linha não termina com CR LF")
    linhas = texto.split("\r\n")[:-1] if texto.endswith("\r\n") else texto.split("\r\n")
    for n, l in enumerate(linhas, 1):
        if "\r" in l or "\n" in l:
            erros.append(f"linha {n}: quebra de linha que não é CR LF")
    registros = []
    versao = None
    periodo = None
    for n, l in enumerate(linhas, 1):
        if not (l.startswith("|") and l.endswith("|")) or len(l) < 2:
            erros.append(f"linha {n}: não está entre \"|\": {l!r}")
            registros.append(None)
            continue
        campos = l[1:-1].split("|")
        reg = campos[0]
        registros.append(reg)
        if reg not in LAYOUT:
            erros.append(f"linha {n}: registro desconhecido {reg!r}")
            continue
        esperado = LAYOUT[reg][1]
        if reg == "0000" and len(campos) > 1:
            versao = campos[1]
            if len(campos) > 5 and len(campos[5]) == 8:
                periodo = campos[5][4:] + campos[5][2:4] + campos[5][:2]
        if reg == "0110" and versao is not None and versao < "003":
            esperado = CAMPOS_0110_ANTES_003
        if reg in CAMPOS_ANTES_DA_VERSAO and versao is not None and versao < CAMPOS_ANTES_DA_VERSAO[reg][0]:
            esperado = CAMPOS_ANTES_DA_VERSAO[reg][1]
        if reg in CAMPOS_ANTES_DO_PERIODO and periodo is not None and periodo < CAMPOS_ANTES_DO_PERIODO[reg][0]:
            esperado = CAMPOS_ANTES_DO_PERIODO[reg][1]
        if len(campos) != esperado:
            erros.append(f"linha {n}: {reg} tem {len(campos)} campos, o leiaute dá {esperado}")
    if erros:
        return erros
    # Hierarchy and block order.
    pilha = []
    bloco_anterior = -1
    for n, reg in enumerate(registros, 1):
        pai = LAYOUT[reg][0]
        if pai is None:
            if reg.endswith("001"):
                b = ORDEM_BLOCOS.find(reg[0])
                if b <= bloco_anterior:
                    erros.append(f"linha {n}: bloco {reg[0]} fora da ordem do leiaute")
                bloco_anterior = b
            pilha = [reg]
            continue
        while pilha and pilha[-1] != pai:
            pilha.pop()
        if not pilha:
            erros.append(f"linha {n}: {reg} fora do registro pai {pai}")
            pilha = [reg]
            continue
        pilha.append(reg)
    if registros and registros[0] != "0000":
        erros.append("o arquivo não começa com 0000")
    if registros and registros[-1] != "9999":
        erros.append("o arquivo não termina com 9999")
    # Counts.
    contagem = {}
    for reg in registros:
        contagem[reg] = contagem.get(reg, 0) + 1
    por_bloco = {}
    for reg in registros:
        b = "0" if reg == "0000" else reg[0]
        por_bloco[b] = por_bloco.get(b, 0) + 1
    listados = {}
    for n, l in enumerate(linhas, 1):
        c = l[1:-1].split("|")
        if c[0].endswith("990") and c[0] != "9990":
            b = c[0][0]
            if int(c[1]) != por_bloco.get(b, 0):
                erros.append(f"linha {n}: {c[0]} diz {c[1]}, o bloco tem {por_bloco.get(b, 0)} linhas")
        elif c[0] == "9900":
            if c[1] in listados:
                erros.append(f"linha {n}: 9900 repete o registro {c[1]}")
            listados[c[1]] = int(c[2])
        elif c[0] == "9990":
            esperado = 1 + contagem.get("9900", 0) + 2
            if int(c[1]) != esperado:
                erros.append(f"linha {n}: 9990 diz {c[1]}, deveria ser {esperado}")
        elif c[0] == "9999":
            if int(c[1]) != len(linhas):
                erros.append(f"linha {n}: 9999 diz {c[1]}, o arquivo tem {len(linhas)} linhas")
    for regras in (verificar_bloco_m, verificar_blocos_a_d, verificar_csts, verificar_m_documentos,
                   verificar_creditos_m, verificar_m_creditos_documentos, verificar_linhas):
        erros.extend(regras(linhas))
    if listados != contagem:
        for reg in sorted(set(listados) | set(contagem)):
            if listados.get(reg) != contagem.get(reg):
                erros.append(f"9900 de {reg}: {listados.get(reg)}, o arquivo tem {contagem.get(reg)}")
    return erros


def _valor(t):
    return float(t.replace(",", ".")) if t else 0.0


def _reais(v):
    """A value as the messages give it: two decimals, halves up."""
    return f"{v + (1e-9 if v >= 0 else -1e-9):.2f}"


# A contribution a cent from its base × rate is a rounding (the float of a
# cent's difference lies a hair above 0.01).
CENTAVO = 0.01 + 1e-9


# The codes of M200 field 02 and of field 09 (the guide's lists; code 32
# is in both, the file's regime telling which: the cumulative one alone,
# 0110 COD_INC_TRIB 2, takes it to field 09).
NAO_CUMULATIVOS = {"01", "02", "03", "04", "32", "71"}
CUMULATIVOS = {"31", "32", "51", "52", "53", "54", "72"}


def verificar_bloco_m(linhas):
    erros = []
    for consolidacao, receita, detalhe in (("M200", "M205", "M210"), ("M600", "M605", "M610")):
        m200 = None
        m205 = {"08": 0.0, "12": 0.0}
        nc = cum = 0.0
        cumulativo = False
        for n, l in enumerate(linhas, 1):
            c = l[1:-1].split("|")
            if c[0] == "0110" and len(c) > 1:
                cumulativo = c[1] == "2"
            elif c[0] == consolidacao:
                m200 = (n, [_valor(x) for x in c[1:]])
            elif c[0] == receita and len(c) >= 4:
                m205[c[1]] = m205.get(c[1], 0.0) + _valor(c[3])
            elif c[0] == detalhe and len(c) >= 13:
                v = [_valor(x) for x in c[2:]]
                apur, acres, reduc, difer, difer_ant, per = v[-6], v[-5], v[-4], v[-3], v[-2], v[-1]
                if abs(apur + acres - reduc - difer + difer_ant - per) > 0.005:
                    erros.append(f"linha {n}: {detalhe} VL_CONT_PER {per:.2f} não é "
                                 f"{apur:.2f} + {acres:.2f} - {reduc:.2f} - {difer:.2f} + {difer_ant:.2f}")
                if c[1] in NAO_CUMULATIVOS and not (cumulativo and c[1] in CUMULATIVOS):
                    nc += per
                elif c[1] in CUMULATIVOS:
                    cum += per
        if m200 is None:
            continue
        n, f = m200
        # f[0] is field 02 ... f[11] field 13.
        regras = [("02", f[0], nc), ("09", f[7], cum), ("05", f[3], max(0.0, f[0] - f[1] - f[2])),
                  ("08", f[6], f[3] - f[4] - f[5]), ("12", f[10], f[7] - f[8] - f[9]), ("13", f[11], f[6] + f[10]),
                  ("08 nos " + receita, f[6] if m205["08"] else 0.0, m205["08"]),
                  ("12 nos " + receita, f[10] if m205["12"] else 0.0, m205["12"])]
        for campo, valor, esperado in regras:
            if abs(valor - esperado) > 0.005:
                erros.append(f"linha {n}: {consolidacao} campo {campo}: {valor:.2f}, deveria ser {esperado:.2f}")
    return erros


# The exit detail lines whose taxable CSTs (01, 02) make block M's
# contributions, and the document whose IND_OPER must be 1 (an exit) for
# C170 and A170; their fields are those of LINHAS_CONTRIBUICAO.
DETALHES_M = {"C170": "C100", "A170": "A100", "C175": None, "C181": None, "C185": None, "C381": None,
              "C385": None, "C481": None, "C485": None, "C491": None, "C495": None, "C601": None, "C605": None,
              "D201": None, "D205": None}


def com_documento(linhas):
    """Each line's number and fields, with the last C100 and A100 met (the
    documents whose IND_OPER their items follow)."""
    pais = {}
    for n, l in enumerate(linhas, 1):
        c = l[1:-1].split("|")
        if c[0] in ("C100", "A100"):
            pais[c[0]] = c
        yield n, c, pais


# The field of each exit detail line's revenue (VL_ITEM, C175's VL_OPR),
# and of its unconditional discount where the register has one (VL_DESC):
# the revenue is net of it.
RECEITA_LINHA = {"A170": 4, "C170": 6, "C175": 2, "C181": 3, "C185": 3, "C381": 3, "C385": 3, "C481": 2, "C485": 2,
                 "C491": 4, "C495": 4, "C601": 2, "C605": 2, "D201": 2, "D205": 2}
DESCONTO_LINHA = {"A170": 5, "C170": 7, "C175": 3, "C181": 4, "C185": 4}
# The service lines: their CST 05 is a revenue without contribution (M400,
# M800); a goods line's is the contribution of code 32.
LINHAS_SERVICO = {"A170", "D201", "D205"}
CST_SEM_CONTRIBUICAO = {"04", "06", "07", "08", "09"}


def verificar_m_documentos(linhas):
    """Block M against the file's own documents. Per tax, code and rate, the
    M210 (M610) bases (VL_BC_CONT) are the bases of the exit lines of the
    CSTs of that code (01, 02 and 03 give codes 01, 02 and 03, or 51, 52 and
    53 in the cumulative regime alone, 0110 COD_INC_TRIB 2) at that rate,
    and their contributions (VL_CONT_APUR) the sum of those lines'
    contributions (each line rounded on its own: half a cent a line apart,
    and a cent). Per tax and CST, the revenue without contribution of M400
    (M800, VL_TOT_REC) is the revenue of the exit lines of that CST (04, 06
    to 09, and a service line's 05), to the cent. A file whose documents
    hold contributions or credits has a block M with data."""
    erros = []
    detalhes = ({}, {})
    apurados = ({}, {})
    # The codes by a rate per unit: (code, rate per unit) -> [quantity,
    # contribution, lines].
    unidades = ({}, {})
    apurados_unidade = ({}, {})
    receitas = ({}, {})
    isentas = ({}, {})
    linha_m = [None, None]
    m001 = None
    com_contribuicao = None
    cumulativo = False
    for n, c, pais in com_documento(linhas):
        reg = c[0]
        if reg == "0110" and len(c) > 1:
            cumulativo = c[1] == "2"
        if reg == "M001":
            m001 = (n, c[1] if len(c) > 1 else "")
        if reg in LINHAS_CONTRIBUICAO and com_contribuicao is None:
            for campos in LINHAS_CONTRIBUICAO[reg]:
                if campos is None or max(campos) >= len(c):
                    continue
                cst = c[campos[0]]
                if (cst in ("01", "02", "03", "05") and _valor(c[campos[3]]) > 0) or (
                        cst_credito(cst) and _valor(c[campos[1]]) > 0):
                    com_contribuicao = (n, reg, cst)
        if reg in DETALHES_M:
            pai = DETALHES_M[reg]
            if pai is not None and (pais.get(pai) is None or pais[pai][1] != "1"):
                continue
            for k, campos in enumerate(LINHAS_CONTRIBUICAO[reg]):
                if campos is None or max(campos) >= len(c):
                    continue
                cst, base, aliquota, valor = campos
                if c[cst] == "03" and valor == aliquota + 3:
                    codigo = "53" if cumulativo else "03"
                    chave = (codigo, round(_valor(c[aliquota + 2]), 4))
                    d = unidades[k].setdefault(chave, [0.0, 0.0, 0])
                    d[0] += _valor(c[aliquota + 1])
                    d[1] += _valor(c[valor])
                    d[2] += 1
                elif c[cst] in ("01", "02", "03") and c[aliquota]:
                    codigo = ("5" if cumulativo else "0") + c[cst][1]
                    chave = (codigo, round(_valor(c[aliquota]), 4))
                    d = detalhes[k].setdefault(chave, [0.0, 0.0, 0])
                    d[0] += _valor(c[base])
                    d[1] += _valor(c[valor])
                    d[2] += 1
                elif c[cst] in CST_SEM_CONTRIBUICAO or (c[cst] == "05" and reg in LINHAS_SERVICO):
                    receita = RECEITA_LINHA[reg]
                    if receita < len(c):
                        desconto = DESCONTO_LINHA.get(reg)
                        liquida = _valor(c[receita]) - (_valor(c[desconto]) if desconto is not None else 0.0)
                        receitas[k][c[cst]] = receitas[k].get(c[cst], 0.0) + liquida
        elif reg in ("M210", "M610") and len(c) in (13, 16):
            k = 0 if reg == "M210" else 1
            aliquota = c[7] if len(c) == 16 else c[4]
            if c[1] in ("03", "53"):
                quant, aliq_quant = (c[8], c[9]) if len(c) == 16 else (c[5], c[6])
                chave = (c[1], round(_valor(aliq_quant), 4))
                a = apurados_unidade[k].setdefault(chave, [0.0, 0.0])
                a[0] += _valor(quant)
                a[1] += _valor(c[-6])
                linha_m[k] = linha_m[k] or n
            elif aliquota:
                chave = (c[1], round(_valor(aliquota), 4))
                a = apurados[k].setdefault(chave, [0.0, 0.0])
                a[0] += _valor(c[3])
                a[1] += _valor(c[-6])
                linha_m[k] = linha_m[k] or n
        elif reg in ("M400", "M800") and len(c) > 2:
            k = 0 if reg == "M400" else 1
            isentas[k][c[1]] = isentas[k].get(c[1], 0.0) + _valor(c[2])
        elif reg in ("M200", "M600"):
            k = 0 if reg == "M200" else 1
            linha_m[k] = linha_m[k] or n
    if m001 is not None and m001[1] == "1" and com_contribuicao is not None:
        n, reg, cst = com_contribuicao
        erros.append(f"linha {m001[0]}: bloco M sem dados, mas o {reg} da linha {n} (CST {cst}) tem contribuição "
                     f"ou crédito a apurar")
    for k, nome, isenta in ((0, "M210", "M400"), (1, "M610", "M800")):
        if linha_m[k] is None:
            continue
        for chave in sorted(set(detalhes[k]) | set(apurados[k])):
            codigo, aliquota = chave
            if codigo not in ("01", "02", "03", "51", "52", "53"):
                continue   # the codes no exit line of the file makes alone
            a = apurados[k].get(chave, [0.0, 0.0])
            d = detalhes[k].get(chave, [0.0, 0.0, 0])
            if abs(a[0] - d[0]) > 0.005:
                erros.append(f"linha {linha_m[k]}: {nome} do código {codigo} à alíquota {aliquota:g}: base "
                             f"{a[0]:.2f}, os documentos do arquivo somam {d[0]:.2f}")
            if abs(a[1] - d[1]) > CENTAVO + 0.005 * d[2]:
                erros.append(f"linha {linha_m[k]}: {nome} do código {codigo} à alíquota {aliquota:g}: contribuição "
                             f"{a[1]:.2f}, os documentos do arquivo somam {d[1]:.2f}")
        for chave in sorted(set(unidades[k]) | set(apurados_unidade[k])):
            codigo, aliquota = chave
            a = apurados_unidade[k].get(chave, [0.0, 0.0])
            d = unidades[k].get(chave, [0.0, 0.0, 0])
            if abs(a[0] - d[0]) > 0.0005 + 0.0005 * d[2]:
                erros.append(f"linha {linha_m[k]}: {nome} do código {codigo} à alíquota de R$ {aliquota:g} por "
                             f"unidade: quantidade da base {a[0]:.3f}, os documentos do arquivo somam {d[0]:.3f}")
            if abs(a[1] - d[1]) > CENTAVO + 0.005 * d[2]:
                erros.append(f"linha {linha_m[k]}: {nome} do código {codigo} à alíquota de R$ {aliquota:g} por "
                             f"unidade: contribuição {a[1]:.2f}, os documentos do arquivo somam {d[1]:.2f}")
        for cst in sorted(set(receitas[k]) | set(isentas[k])):
            a, d = isentas[k].get(cst, 0.0), receitas[k].get(cst, 0.0)
            if abs(a - d) > 0.005:
                erros.append(f"linha {linha_m[k]}: {isenta} do CST {cst}: receita {a:.2f}, os documentos do arquivo "
                             f"somam {d:.2f}")
    return erros


# The entry detail lines with credit: register -> the document register
# whose IND_OPER (field 01) tells an entry ("0"), None when the register is
# an entry's own.
CREDITOS_M = {"C170": "C100", "A170": "A100", "C191": None, "C195": None, "C396": None, "C501": None,
              "C505": None, "D101": None, "D105": None, "D501": None, "D505": None}


def verificar_m_creditos_documentos(linhas):
    """Per tax and credit CST, the bases of block M's credit details (M105,
    M505: VL_BC_PIS, field 06) are the bases of the file's entry lines of
    that CST, to the cent; a tax whose consolidation (M200, M600) is absent,
    or a file of the cumulative regime alone (0110 COD_INC_TRIB 2), is not
    compared."""
    erros = []
    documentos = ({}, {})
    apurados = ({}, {})
    linha_m = [None, None]
    for n, c, pais in com_documento(linhas):
        reg = c[0]
        if reg == "0110" and len(c) > 1 and c[1] == "2":
            return erros   # the cumulative regime alone takes no credit
        if reg in CREDITOS_M:
            pai = CREDITOS_M[reg]
            if pai is not None and (pais.get(pai) is None or pais[pai][1] != "0"):
                continue
            for k, campos in enumerate(LINHAS_CONTRIBUICAO[reg]):
                if campos is None or max(campos) >= len(c):
                    continue
                if cst_credito(c[campos[0]]) and _valor(c[campos[1]]) > 0:
                    documentos[k][c[campos[0]]] = documentos[k].get(c[campos[0]], 0.0) + _valor(c[campos[1]])
        elif reg in ("M105", "M505") and len(c) >= 7:
            k = 0 if reg == "M105" else 1
            apurados[k][c[2]] = apurados[k].get(c[2], 0.0) + _valor(c[6])
        elif reg in ("M200", "M600"):
            linha_m[0 if reg == "M200" else 1] = n
    for k, nome in ((0, "M105"), (1, "M505")):
        if linha_m[k] is None:
            continue
        for cst in sorted(set(documentos[k]) | set(apurados[k])):
            a, d = apurados[k].get(cst, 0.0), documentos[k].get(cst, 0.0)
            if abs(a - d) > 0.005:
                erros.append(f"linha {linha_m[k]}: {nome} do CST {cst}: base de crédito {a:.2f}, as entradas do "
                             f"arquivo somam {d:.2f}")
    return erros


def verificar_creditos_m(linhas):
    """Each credit of block M: M100 (M500) VL_CRED = VL_BC × ALIQ, detailed
    by its M105 (M505), whose bases (VL_BC_PIS, field 06) add up to its
    VL_BC; each M210 (M610) VL_CONT_APUR = VL_BC_CONT_AJUS × ALIQ."""
    erros = []
    credito = None   # (line, register, fields, details, sum of their bases)
    descontados = {}   # M100, M500: the credit they use in the period

    def fechar():
        if credito is None:
            return
        n, reg, c, detalhes, soma = credito
        filho = "M105" if reg == "M100" else "M505"
        if _valor(c[3]) > 0 and detalhes == 0:
            erros.append(f"linha {n}: {reg} de crédito {c[1]} sem {filho} que detalhe a sua base")
        elif detalhes and abs(_valor(c[3]) - soma) > 0.005:
            erros.append(f"linha {n}: {reg} VL_BC {c[3] or 'vazio'}, os {filho} somam {soma:.2f}")

    for n, l in enumerate(linhas, 1):
        c = l[1:-1].split("|")
        reg = c[0]
        if reg in ("M100", "M500") and len(c) >= 15:
            fechar()
            credito = (n, reg, c, 0, 0.0)
            if c[3] and c[4]:
                esperado = _valor(c[3]) * _valor(c[4]) / 100
                if abs(_valor(c[7]) - esperado) > CENTAVO:
                    erros.append(f"linha {n}: {reg} VL_CRED {c[7] or 'vazio'}, {c[3]} × {c[4]} % dá {_reais(esperado)}")
            disponivel, descontado, saldo = _valor(c[11]), _valor(c[13]), _valor(c[14])
            if descontado > disponivel + 0.005:
                erros.append(f"linha {n}: {reg} desconta {c[13]} de um crédito disponível de {c[11]}")
            if abs(saldo - (disponivel - descontado)) > 0.005:
                erros.append(f"linha {n}: {reg} SLD_CRED {c[14]}, {c[11]} - {c[13]} dá {disponivel - descontado:.2f}")
            descontados[reg] = descontados.get(reg, 0.0) + descontado
            continue
        if reg in ("M105", "M505") and credito is not None and len(c) >= 7:
            nc, r, cc, d, soma = credito
            credito = (nc, r, cc, d + 1, soma + _valor(c[6]))
            continue
        if reg in ("M110", "M115", "M510", "M515"):
            continue
        fechar()
        credito = None
        if reg in ("M200", "M600") and len(c) >= 4:
            # The credit used is the credits', and no more than the period's
            # non-cumulative contribution.
            filho = "M100" if reg == "M200" else "M500"
            if abs(_valor(c[2]) - descontados.get(filho, 0.0)) > 0.005:
                erros.append(f"linha {n}: {reg} VL_TOT_CRED_DESC {c[2]}, os {filho} descontam "
                             f"{descontados.get(filho, 0.0):.2f}")
            if _valor(c[2]) > _valor(c[1]) + 0.005:
                erros.append(f"linha {n}: {reg} desconta créditos de {c[2]} de uma contribuição de {c[1]}")
        if reg in ("M210", "M610") and len(c) in (13, 16) and c[1] in ("03", "53"):
            # By a rate per unit: no percentage, a quantity base and a rate
            # in reais per unit, and the contribution the two multiplied.
            aliquota, quant, aliq_quant = (c[7], c[8], c[9]) if len(c) == 16 else (c[4], c[5], c[6])
            if aliquota or _valor(quant) <= 0 or _valor(aliq_quant) <= 0:
                erros.append(f"linha {n}: {reg} do código {c[1]} sem a quantidade da base e a alíquota por unidade "
                             f"(ou com alíquota percentual)")
            elif abs(_valor(c[-6]) - _valor(quant) * _valor(aliq_quant)) > CENTAVO:
                erros.append(f"linha {n}: {reg} VL_CONT_APUR {c[-6]}, {quant} × R$ {aliq_quant} por unidade dá "
                             f"{_reais(_valor(quant) * _valor(aliq_quant))}")
        elif reg in ("M210", "M610") and len(c) in (13, 16):
            base, aliquota = (c[6], c[7]) if len(c) == 16 else (c[3], c[4])
            if base and aliquota:
                esperado = _valor(base) * _valor(aliquota) / 100
                if abs(_valor(c[-6]) - esperado) > CENTAVO:
                    erros.append(f"linha {n}: {reg} VL_CONT_APUR {c[-6]}, {base} × {aliquota} % dá {_reais(esperado)}")
    fechar()
    return erros


# The detail lines with a contribution: register -> the (CST, base, rate,
# contribution) fields (REG is field 0) of its PIS and of its COFINS lines,
# None where the register carries no line of that tax.
LINHAS_CONTRIBUICAO = {
    "A170": ((8, 9, 10, 11), (12, 13, 14, 15)), "C170": ((24, 25, 26, 29), (30, 31, 32, 35)),
    "C175": ((4, 5, 6, 9), (10, 11, 12, 15)),
    "C181": ((1, 5, 6, 9), None), "C185": (None, (1, 5, 6, 9)),
    "C191": ((2, 6, 7, 10), None), "C195": (None, (2, 6, 7, 10)),
    "C381": ((1, 4, 5, 8), None), "C385": (None, (1, 4, 5, 8)),
    "C396": ((5, 6, 7, 8), (9, 10, 11, 12)),
    "C481": ((1, 3, 4, 7), None), "C485": (None, (1, 3, 4, 7)),
    "C491": ((2, 5, 6, 9), None), "C495": (None, (2, 5, 6, 9)),
    "C501": ((1, 4, 5, 6), None), "C505": (None, (1, 4, 5, 6)),
    "C601": ((1, 3, 4, 5), None), "C605": (None, (1, 3, 4, 5)),
    "D101": ((3, 5, 6, 7), None), "D105": (None, (3, 5, 6, 7)),
    "D201": ((1, 3, 4, 5), None), "D205": (None, (1, 3, 4, 5)),
    "D501": ((1, 4, 5, 6), None), "D505": (None, (1, 4, 5, 6)),
    "F100": ((6, 7, 8, 9), (10, 11, 12, 13)), "F120": ((7, 8, 9, 10), (11, 12, 13, 14)),
    "F130": ((10, 11, 12, 13), (14, 15, 16, 17)),
}
# The field of the credit-base nature (NAT_BC_CRED) of the registers that
# have one; a line of a credit CST (50 to 66) must carry it.
NATUREZA_CREDITO = {"A170": 6, "C396": 4, "C501": 3, "C505": 3, "D101": 4, "D105": 4, "D501": 3, "D505": 3,
                    "F100": 14, "F120": 1, "F130": 1, "M105": 1, "M505": 1}


def cst_credito(cst):
    """A CST of an operation with credit (50 to 66)."""
    return cst.isdigit() and 50 <= int(cst) <= 66


def verificar_linhas(linhas):
    """Every detail line's contribution is its base times its rate (a cent
    apart); a credit line (CST 50 to 66) with a base has a rate and carries
    its credit-base nature."""
    erros = []
    for n, l in enumerate(linhas, 1):
        c = l[1:-1].split("|")
        reg = c[0]
        for campos in LINHAS_CONTRIBUICAO.get(reg, ()):
            if campos is None or max(campos) >= len(c):
                continue
            cst, base, aliquota, valor = campos
            if c[base] and c[aliquota]:
                esperado = _valor(c[base]) * _valor(c[aliquota]) / 100
                if abs(_valor(c[valor]) - esperado) > CENTAVO:
                    erros.append(f"linha {n}: {reg} campo {valor + 1:02d} {c[valor] or 'vazio'}, "
                                 f"{c[base]} × {c[aliquota]} % dá {_reais(esperado)}")
            # CST 03 is a rate per unit: the quantity base and the rate in
            # reais (the two fields between the rate and the contribution),
            # no base and percentage.
            if c[cst] == "03" and valor == aliquota + 3 and (
                    _valor(c[aliquota + 1]) <= 0 or _valor(c[aliquota + 2]) <= 0 or c[base] or c[aliquota]):
                erros.append(f"linha {n}: {reg} do CST 03 sem a quantidade da base e a alíquota por unidade "
                             f"(ou com base e alíquota percentual)")
            elif c[cst] == "03" and valor == aliquota + 3:
                esperado = _valor(c[aliquota + 1]) * _valor(c[aliquota + 2])
                if abs(_valor(c[valor]) - esperado) > CENTAVO:
                    erros.append(f"linha {n}: {reg} campo {valor + 1:02d} {c[valor] or 'vazio'}, "
                                 f"{c[aliquota + 1]} × R$ {c[aliquota + 2]} por unidade dá {_reais(esperado)}")
            if cst_credito(c[cst]) and _valor(c[base]) > 0 and c[aliquota] != "" and _valor(c[aliquota]) == 0:
                erros.append(f"linha {n}: {reg} de crédito (CST {c[cst]}) com base {c[base]} e alíquota 0")
        if reg in ("M410", "M810") and len(c) > 1 and (not c[1].isdigit() or len(c[1]) != 3 or c[1] == "000"):
            erros.append(f"linha {n}: {reg} com natureza da receita '{c[1]}', que a tabela da receita não tem")
        k = NATUREZA_CREDITO.get(reg)
        if k is not None and k < len(c) and not c[k]:
            csts = [x[0] for x in LINHAS_CONTRIBUICAO.get(reg, ()) if x is not None]
            if reg in ("M105", "M505"):
                csts = [2]
            if any(i < len(c) and cst_credito(c[i]) for i in csts):
                erros.append(f"linha {n}: {reg} de crédito (CST {c[csts[0]]}) sem a natureza da base (NAT_BC_CRED)")
    return erros


# Parent -> (its children, {child: (field summed, field of the parent it adds up to)}).
SOMAS = {"A100": ({"A110", "A111", "A120", "A170"}, {"A170": ((11, 15), (15, 17))}),
         "D100": ({"D101", "D105", "D111"}, {}),
         "D200": ({"D201", "D205", "D209"}, {}),
         "D500": ({"D501", "D505", "D509"}, {"D501": ((6,), (20,)), "D505": ((6,), (21,))})}


# Register -> [(field, register of block 0 that declares it)].
REFERENCIAS = {"A100": [(3, "0150")], "A110": [(1, "0450")], "A170": [(2, "0200")], "D100": [(3, "0150")],
               "D500": [(3, "0150")], "0200": [(5, "0190")], "C100": [(3, "0150")], "C110": [(1, "0450")],
               "C170": [(2, "0200")], "C381": [(2, "0200")], "C385": [(2, "0200")], "C395": [(2, "0150")],
               "C396": [(1, "0200")], "C481": [(8, "0200")], "C485": [(8, "0200")], "C491": [(1, "0200")],
               "C495": [(1, "0200")], "C500": [(1, "0150")], "F100": [(2, "0150"), (3, "0200")]}


def verificar_blocos_a_d(linhas):
    erros = []
    declarados = {}
    for l in linhas:
        c = l[1:-1].split("|")
        if c[0] in ("0150", "0190", "0200", "0450"):
            declarados.setdefault(c[0], set()).add(c[1])
    for n, l in enumerate(linhas, 1):
        c = l[1:-1].split("|")
        for campo, tabela in REFERENCIAS.get(c[0], ()):
            if c[campo] and c[campo] not in declarados.get(tabela, set()):
                erros.append(f"linha {n}: {c[0]} cita {c[campo]!r}, que o {tabela} não declara")
    pai = None   # (line, fields, {child: count}, {parent field: sum})

    def fechar():
        if pai is None:
            return
        n, c, filhos, somas = pai
        reg = c[0]
        if reg == "A100" and c[4] == "00":
            for campo, soma in somas.items():
                if filhos.get("A170") and abs(_valor(c[campo]) - soma) > 0.005:
                    erros.append(f"linha {n}: A100 campo {campo + 1:02d} {c[campo]}, os A170 somam {soma:.2f}")
        if reg == "A100" and c[4] == "02":
            if any(c[i] for i in range(9, 21)):
                erros.append(f"linha {n}: A100 cancelado com datas ou valores")
            if filhos:
                erros.append(f"linha {n}: A100 cancelado com registros filhos")
        if reg in ("D100", "D500") and c[5] in ("02", "03", "04", "05") and any(
                filhos.get(f) for f in ("D101", "D105", "D501", "D505")):
            erros.append(f"linha {n}: {reg} de situação {c[5]} com registros de contribuição")
        if reg == "D200":
            for filho in ("D201", "D205"):
                if not filhos.get(filho):
                    erros.append(f"linha {n}: D200 sem {filho}")
        if reg == "D500":
            for campo, soma in somas.items():
                filho = "D501" if campo == 20 else "D505"
                if filhos.get(filho) and abs(_valor(c[campo]) - soma) > 0.005:
                    erros.append(f"linha {n}: D500 campo {campo + 1:02d} {c[campo]}, os {filho} somam {soma:.2f}")

    for n, l in enumerate(linhas, 1):
        c = l[1:-1].split("|")
        reg = c[0]
        if reg == "A100" and c[4] not in ("00", "02"):
            erros.append(f"linha {n}: A100 com COD_SIT {c[4]!r}, o leiaute aceita 00 e 02")
        if reg in SOMAS:
            fechar()
            pai = (n, c, {}, {})
            continue
        if pai is not None and reg in SOMAS[pai[1][0]][0]:
            pai[2][reg] = pai[2].get(reg, 0) + 1
            for campo, campo_pai in zip(*SOMAS[pai[1][0]][1].get(reg, ((), ()))):
                pai[3][campo_pai] = pai[3].get(campo_pai, 0.0) + _valor(c[campo])
            continue
        fechar()
        pai = None
    fechar()
    return erros


# Where each register carries its PIS and COFINS CSTs (field positions, REG
# at 0) and the direction of its operation: "E" entry, "S" exit, or the
# register whose IND_OPER field (0 entry, 1 exit) tells it.
CSTS = {
    "C170": ((24, 30), "C100"), "C181": ((1,), "S"), "C185": ((1,), "S"), "C191": ((2,), "E"),
    "C195": ((2,), "E"), "C381": ((1,), "S"), "C385": ((1,), "S"), "C481": ((1,), "S"), "C485": ((1,), "S"),
    "C491": ((2,), "S"), "C495": ((2,), "S"), "C501": ((1,), "E"), "C505": ((1,), "E"), "C601": ((1,), "S"),
    "C605": ((1,), "S"), "D101": ((3,), "E"), "D105": ((3,), "E"), "D201": ((1,), "S"), "D205": ((1,), "S"),
    "D501": ((1,), "E"), "D505": ((1,), "E"), "A170": ((8, 12), "A100"), "C175": ((4, 10), "C100"),
    "C396": ((5, 9), "E"), "F100": ((6, 10), "F100"), "F120": ((7, 11), "E"), "F130": ((10, 14), "E"),
}


def cst_cabe(cst, sentido):
    """The CST table's ranges: 01 to 49 the exits, 50 to 98 the entries, 99
    either."""
    if not cst.isdigit():
        return True
    n = int(cst)
    return n == 99 or (1 <= n <= 49 if sentido == "S" else 50 <= n <= 98)


def verificar_csts(linhas):
    """Each CST against the direction of its operation."""
    erros = []
    for n, c, pais in com_documento(linhas):
        reg = c[0]
        if reg not in CSTS:
            continue
        campos, sentido = CSTS[reg]
        if sentido == reg:
            # Its own IND_OPER: 0 a cost with credit, 1 and 2 revenues.
            sentido = "E" if c[1] == "0" else "S"
        elif sentido in pais or sentido in ("C100", "A100"):
            pai = pais.get(sentido)
            if pai is None or len(pai) < 2:
                continue
            sentido = "E" if pai[1] == "0" else "S"
        for k in campos:
            if k < len(c) and c[k] and not cst_cabe(c[k], sentido):
                erros.append(f"linha {n}: {reg} com CST {c[k]}, que não cabe numa operação de "
                             f"{'entrada' if sentido == 'E' else 'saída'}")
    return erros


def main():
    falhou = False
    for caminho in sys.argv[1:]:
        for e in verificar(caminho):
            print(f"{caminho}: {e}")
            falhou = True
    sys.exit(1 if falhou else 0)


if __name__ == "__main__":
    main()
