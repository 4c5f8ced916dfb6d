#!/usr/bin/env python3
"""Checks a Sintegra file against the magnetic-media layout of the ICMS
operations (Convênio ICMS 57/95 and its manual of orientation), written from
the manual, independently of the program's own layout table.

Checks: every line 126 characters and ended by CR LF, 8-bit text; the record
types known and in ascending order (10, 11 first, 90 last); per record type
the numeric fields all digits and the dates valid (YYYYMMDD), the period of
record 10 consistent; records 75 within the period of record 10; the records
90: CNPJ and IE equal to record 10's, the number of records 90 in column 126,
each pair equal to the number of lines of its type and the "99" total equal
to the number of lines of the file. Between records: the models of records
50, 54 and 70 those the manual gives each; every record 54 with the record 50
of its document (CNPJ, model, series, number and, but for the items 991 to
999, the CFOP); the records 50 of a document of goods (models 01, 03, 04
and 55), received or issued, total its records 54 (values less discounts,
with IPI and the items 991 to 999) and the ST of its records 53, and a
document whose items carry a base of ST has its record 53; each record 50
of the informant's own note adds up: base, exempt and others its total; no
transport document in records 50 or 54; the situation of records 50 and 70
one of the manual's codes (N normal, S cancelled, E and X their late entries,
2 denied and 4 a number voided, those two of the NF-e only), every record 50
of one document of one situation, a document cancelled, denied or voided
with every value zero and no record 54; every product of
a record 54 (items up to 990) with its record 75 and, when it has a value,
with a quantity, and every record 75 with its NCM; every record 50 of a
document of goods (models 01, 03, 04 and 55) of value, normal or late, with
its records 54; a record 50's ICMS its base at its rate (a cent an item
apart) and a record 54 of goods with a base of ICMS with its rate; every
record 74 (inventory) of a code of possession of the
manual (another owner or holder named by its CNPJ) and with its record 75.

Usage: verificar_sintegra.py FILE. Prints "OK" with the counts, or the faults
found (one a line) and exits with 1.
"""
import datetime
import sys

LARGURA = 126
# Per type: the numeric fields (start, size) and the dates (start) of the
# manual's layout. Alphanumeric fields are not listed.
NUMERICOS = {
    "10": [(3, 14), (98, 10)],
    "11": [(37, 5), (79, 8), (115, 12)],
    "50": [(3, 14), (41, 2), (46, 6), (52, 4), (57, 13), (70, 13), (83, 13), (96, 13), (109, 13), (122, 4)],
    "51": [(3, 14), (44, 6), (50, 4), (54, 13), (67, 13), (80, 13), (93, 13)],
    "53": [(3, 14), (41, 2), (46, 6), (52, 4), (57, 13), (70, 13), (83, 13)],
    "54": [(3, 14), (17, 2), (22, 6), (28, 4), (35, 3), (52, 11), (63, 12), (75, 12), (87, 12), (99, 12),
           (111, 12), (123, 4)],
    "55": [(3, 14), (43, 3), (46, 4), (70, 13), (91, 6)],
    "56": [(3, 14), (17, 2), (22, 6), (28, 4), (35, 3), (52, 1), (53, 14), (67, 4)],
    "61": [(39, 2), (46, 6), (52, 6), (58, 13), (71, 13), (84, 12), (96, 13), (109, 13), (122, 4)],
    "70": [(3, 14), (41, 2), (46, 6), (52, 4), (56, 13), (69, 14), (83, 14), (97, 14), (111, 14), (125, 1)],
    "71": [(3, 14), (46, 6), (54, 14), (95, 6), (101, 14)],
    "74": [(25, 13), (38, 13), (52, 14)],
    "75": [(100, 5), (105, 4), (109, 5), (114, 13)],
    "76": [(3, 14), (31, 2), (37, 10), (47, 4), (51, 1), (62, 13), (75, 13), (88, 12), (100, 12), (112, 12),
           (124, 2)],
    "77": [(3, 14), (17, 2), (23, 10), (33, 4), (37, 1), (38, 3), (52, 13), (65, 12), (77, 12), (89, 12),
           (101, 2), (103, 14), (117, 10)],
    "90": [(3, 14), (126, 1)],
}
DATAS = {"10": [108, 116], "50": [31], "51": [31], "53": [31], "55": [31, 83], "61": [31], "70": [31],
         "71": [31, 82], "74": [3], "75": [3, 11], "76": [52]}
# The models each record holds (the manual's tables of documents).
MODELOS = {"50": {"01", "03", "04", "06", "21", "22", "55"}, "54": {"01", "03", "04", "55"},
           "70": {"07", "08", "8B", "09", "10", "11", "26", "27", "57", "67"}}
# The situations of records 50 and 70; those whose document declares no value.
SITUACOES = {"N", "S", "E", "X", "2", "4"}
SEM_VALORES = {"S", "X", "2", "4"}
# The values of record 50: total, base, ICMS, exempt, others and rate.
VALORES_50 = [(57, 13), (70, 13), (83, 13), (96, 13), (109, 13), (122, 4)]
ORDEM = ["10", "11", "50", "51", "53", "54", "55", "56", "57", "60", "61", "70", "71", "74", "75", "76", "77",
         "85", "86", "88", "90"]


def campo(linha, inicio, tamanho):
    return linha[inicio - 1:inicio - 1 + tamanho]


def data(texto):
    try:
        return datetime.date(int(texto[:4]), int(texto[4:6]), int(texto[6:8]))
    except ValueError:
        return None


def verificar(caminho):
    erros = []
    dados = open(caminho, "rb").read()
    if not dados.endswith(b"\r\n"):
        erros.append("o arquivo não termina com CR LF")
    linhas = dados.split(b"\r\n")
    if linhas and linhas[-1] == b"":
        linhas.pop()
    texto = [l.decode("cp1252", errors="replace") for l in linhas]
    contagem = {}
    anterior = -1
    periodo = None
    r10 = None
    r90 = []
    for n, l in enumerate(texto, 1):
        if len(linhas[n - 1]) != LARGURA or "\n" in l or "\r" in l:
            erros.append(f"linha {n}: {len(linhas[n - 1])} caracteres (esperados {LARGURA}, CR LF ao fim)")
            continue
        tipo = l[:2]
        if tipo not in ORDEM:
            erros.append(f"linha {n}: tipo {tipo!r} desconhecido")
            continue
        if ORDEM.index(tipo) < anterior:
            erros.append(f"linha {n}: tipo {tipo} fora da ordem crescente")
        anterior = ORDEM.index(tipo)
        contagem[tipo] = contagem.get(tipo, 0) + 1
        for inicio, tamanho in NUMERICOS.get(tipo, []):
            valor = campo(l, inicio, tamanho)
            if not valor.isdigit():
                erros.append(f"linha {n}: tipo {tipo}, posição {inicio}: {valor!r} não é numérico")
        for inicio in DATAS.get(tipo, []):
            d = data(campo(l, inicio, 8))
            if d is None:
                erros.append(f"linha {n}: tipo {tipo}, posição {inicio}: data {campo(l, inicio, 8)!r} inválida")
            elif tipo == "75" and periodo and not (periodo[0] <= d <= periodo[1]):
                erros.append(f"linha {n}: registro 75 fora do período do registro 10")
        if tipo == "10":
            r10 = l
            ini, fim = data(campo(l, 108, 8)), data(campo(l, 116, 8))
            if ini and fim:
                if ini > fim:
                    erros.append("registro 10: data inicial depois da final")
                periodo = (ini, fim)
            for pos in (124, 125, 126):
                if not l[pos - 1].isdigit():
                    erros.append(f"registro 10: código da posição {pos} ausente")
        if tipo == "90":
            r90.append(l)
    if not texto or texto[0][:2] != "10":
        erros.append("a primeira linha não é o registro 10")
    if len(texto) < 2 or texto[1][:2] != "11":
        erros.append("a segunda linha não é o registro 11")
    if not r90 or texto[-1][:2] != "90":
        erros.append("o arquivo não termina com registros 90")
    elif r10:
        pares = {}
        for l in r90:
            if campo(l, 3, 14) != campo(r10, 3, 14) or campo(l, 17, 14).strip() != campo(r10, 17, 14).strip():
                erros.append("registro 90: CNPJ ou IE diferente do registro 10")
            if campo(l, 126, 1) != str(len(r90)):
                erros.append(f"registro 90: posição 126 {campo(l, 126, 1)!r}, são {len(r90)} registros 90")
            corpo = l[30:120]
            for i in range(0, 90, 10):
                par = corpo[i:i + 10]
                if not par.strip():
                    continue
                if not par.isdigit():
                    erros.append(f"registro 90: par {par!r} inválido")
                    continue
                pares[par[:2]] = int(par[2:])
        total = pares.pop("99", None)
        if total != len(texto):
            erros.append(f"registro 90: total 99 = {total}, o arquivo tem {len(texto)} linhas")
        esperado = {t: q for t, q in contagem.items() if t not in ("10", "11", "90")}
        if pares != esperado:
            erros.append(f"registro 90: totais {pares} diferentes das linhas {esperado}")
    erros += entre_registros(texto)
    return erros, contagem


def entre_registros(texto):
    """The rules that tie records to one another."""
    erros = []
    por_tipo = {}
    for n, l in enumerate(texto, 1):
        if len(l) == LARGURA:
            por_tipo.setdefault(l[:2], []).append((n, l))
    posicoes = {"50": 41, "54": 17, "70": 41}
    for tipo, inicio in posicoes.items():
        for n, l in por_tipo.get(tipo, []):
            modelo = campo(l, inicio, 2)
            if modelo not in MODELOS[tipo]:
                erros.append(f"linha {n}: registro {tipo} de modelo {modelo!r}, que o registro não admite")
    # The situation (position 126) of records 50 and 70.
    for tipo in ("50", "70"):
        for n, l in por_tipo.get(tipo, []):
            if campo(l, 126, 1) not in SITUACOES:
                erros.append(f"linha {n}: registro {tipo} de situação {campo(l, 126, 1)!r}, que não é código do "
                             f"manual")
            elif tipo == "50" and campo(l, 126, 1) in ("2", "4") and campo(l, 41, 2) != "55":
                erros.append(f"linha {n}: registro 50 de situação {campo(l, 126, 1)} e modelo {campo(l, 41, 2)}: "
                             f"só a NF-e é denegada ou inutilizada")
    # The documents of records 50: (CNPJ, model, series, number), their CFOPs
    # and situations.
    notas = {}
    situacoes = {}
    for n, l in por_tipo.get("50", []):
        chave = (campo(l, 3, 14), campo(l, 41, 2), campo(l, 43, 3).strip(), campo(l, 46, 6))
        notas.setdefault(chave, set()).add(campo(l, 52, 4))
        situacoes.setdefault(chave, set()).add(campo(l, 126, 1))
        if campo(l, 126, 1) in SEM_VALORES and any(
                campo(l, inicio, tamanho) != "0" * tamanho for inicio, tamanho in VALORES_50):
            erros.append(f"linha {n}: registro 50 do documento {'/'.join(chave)} de situação {campo(l, 126, 1)} "
                         f"com valores")
    for chave, s in situacoes.items():
        if len(s) > 1:
            erros.append(f"documento {'/'.join(chave)} de situações {sorted(s)} nos seus registros 50")
    transportes = {(campo(l, 3, 14), campo(l, 41, 2), campo(l, 46, 6)) for _, l in por_tipo.get("70", [])}
    codigos = {}
    for n, l in por_tipo.get("54", []):
        chave = (campo(l, 3, 14), campo(l, 17, 2), campo(l, 19, 3).strip(), campo(l, 22, 6))
        item = campo(l, 35, 3)
        cfops = notas.get(chave)
        if cfops is None:
            erros.append(f"linha {n}: registro 54 sem o registro 50 do documento {'/'.join(chave)}")
        elif situacoes[chave] & SEM_VALORES:
            erros.append(f"linha {n}: registro 54 do documento {'/'.join(chave)} de situação "
                         f"{''.join(sorted(situacoes[chave]))}, que não tem itens")
        elif item.isdigit() and int(item) < 991 and campo(l, 28, 4) not in cfops:
            erros.append(f"linha {n}: registro 54 de CFOP {campo(l, 28, 4)} que o registro 50 do documento "
                         f"{'/'.join(chave)} não tem")
        if (chave[0], chave[1], chave[3]) in transportes:
            erros.append(f"linha {n}: registro 54 de um documento de transporte do registro 70")
        if item.isdigit() and int(item) <= 990:
            codigos.setdefault(campo(l, 38, 14).strip().upper(), n)
            # The quantity of goods (three decimals): a product of value
            # declared with none is a quantity the file lost.
            if campo(l, 52, 11) == "0" * 11 and campo(l, 63, 12).isdigit() and int(campo(l, 63, 12)) > 0:
                erros.append(f"linha {n}: registro 54 do item {item} do documento {'/'.join(chave)} com valor "
                             f"e sem quantidade")
    # The documents of goods (records 50 of a model with items, received,
    # "T", or issued, "P"): their total is their records 54 (the product
    # values less discounts, with IPI, the items 991 to 999 with them) and
    # the ST their records 53 declare; a note whose items carry a base of ST
    # has its record 53. The accounting value of a record 50 of the
    # informant's own note is its base, its exempt and its other amounts.
    def valor(l, inicio, tamanho):
        texto = campo(l, inicio, tamanho)
        return int(texto) / 100 if texto.isdigit() else 0.0
    entradas = {}
    for n, l in por_tipo.get("50", []):
        if campo(l, 56, 1) == "P" and campo(l, 126, 1) not in SEM_VALORES and abs(
                valor(l, 57, 13) - valor(l, 70, 13) - valor(l, 96, 13) - valor(l, 109, 13)) > 0.005:
            erros.append(f"linha {n}: registro 50 de total {valor(l, 57, 13):.2f}, mas base {valor(l, 70, 13):.2f}, "
                         f"isenta {valor(l, 96, 13):.2f} e outras {valor(l, 109, 13):.2f}")
        if campo(l, 41, 2) in MODELOS["54"]:
            chave = (campo(l, 3, 14), campo(l, 41, 2), campo(l, 43, 3).strip(), campo(l, 46, 6))
            e = entradas.setdefault(chave, [n, 0.0, 0.0, 0.0, False])
            e[1] += valor(l, 57, 13)
    for n, l in por_tipo.get("53", []):
        chave = (campo(l, 3, 14), campo(l, 41, 2), campo(l, 43, 3).strip(), campo(l, 46, 6))
        if chave in entradas:
            entradas[chave][3] += valor(l, 70, 13)
    for n, l in por_tipo.get("54", []):
        chave = (campo(l, 3, 14), campo(l, 17, 2), campo(l, 19, 3).strip(), campo(l, 22, 6))
        if chave in entradas:
            entradas[chave][2] += valor(l, 63, 12) - valor(l, 75, 12) + valor(l, 111, 12)
            entradas[chave][4] = entradas[chave][4] or valor(l, 99, 12) > 0
    for chave, (n, total, itens, st, com_st) in entradas.items():
        if abs(total - itens - st) > 0.005:
            erros.append(f"linha {n}: registro 50 do documento {'/'.join(chave)} de total {total:.2f}, mas os "
                         f"registros 54 somam {itens:.2f} e os registros 53 retêm {st:.2f}")
        if com_st and st == 0:
            erros.append(f"linha {n}: documento {'/'.join(chave)} com base de ICMS-ST nos registros 54 e sem o "
                         f"registro 53")
    for chave in notas:
        if (chave[0], chave[1], chave[3]) in transportes:
            erros.append(f"registro 50 de um documento de transporte do registro 70: {'/'.join(chave)}")
    produtos = set()
    for n, l in por_tipo.get("75", []):
        produtos.add(campo(l, 19, 14).strip().upper())
        if not campo(l, 33, 8).strip():
            erros.append(f"linha {n}: registro 75 sem o código NCM")
    for codigo, n in codigos.items():
        if codigo not in produtos:
            erros.append(f"linha {n}: produto {codigo!r} do registro 54 sem o seu registro 75")
    # A document of goods (a model with items) of value, normal or a late
    # entry, declares its items: its records 50 have their records 54.
    com_itens = {(campo(l, 3, 14), campo(l, 17, 2), campo(l, 19, 3).strip(), campo(l, 22, 6))
                 for _, l in por_tipo.get("54", [])}
    for n, l in por_tipo.get("50", []):
        chave = (campo(l, 3, 14), campo(l, 41, 2), campo(l, 43, 3).strip(), campo(l, 46, 6))
        if (campo(l, 41, 2) in MODELOS["54"] and campo(l, 126, 1) in ("N", "E") and valor(l, 57, 13) > 0
                and chave not in com_itens):
            erros.append(f"linha {n}: registro 50 do documento {'/'.join(chave)} sem os seus registros 54")
    # A record 50's ICMS is its base at its rate (a cent apart for each item
    # of its document and CFOP, rounded one by one); a record 54 of goods
    # with a base of ICMS has its rate.
    itens_50 = {}
    for n, l in por_tipo.get("54", []):
        item = campo(l, 35, 3)
        chave = (campo(l, 3, 14), campo(l, 17, 2), campo(l, 19, 3).strip(), campo(l, 22, 6), campo(l, 28, 4))
        itens_50[chave] = itens_50.get(chave, 0) + 1
        if item.isdigit() and int(item) <= 990 and valor(l, 87, 12) > 0 and valor(l, 123, 4) == 0:
            erros.append(f"linha {n}: registro 54 do item {item} do documento {'/'.join(chave[:4])} com base de "
                         f"ICMS {valor(l, 87, 12):.2f} e sem alíquota")
    for n, l in por_tipo.get("50", []):
        chave = (campo(l, 3, 14), campo(l, 41, 2), campo(l, 43, 3).strip(), campo(l, 46, 6), campo(l, 52, 4))
        base, icms, aliquota = valor(l, 70, 13), valor(l, 83, 13), valor(l, 122, 4)
        if abs(base * aliquota / 100 - icms) > 0.01 * max(1, itens_50.get(chave, 0)) + 0.0001:
            erros.append(f"linha {n}: registro 50 do documento {'/'.join(chave[:4])} de base {base:.2f} à alíquota "
                         f"{aliquota:.2f}, mas ICMS {icms:.2f}")
    # The inventory (records 74): the code of possession one of the manual's
    # (1 the informant's in its possession, 2 its own held by others, 3
    # others' held by it), another owner or holder named by its CNPJ, and
    # every product with its record 75.
    for n, l in por_tipo.get("74", []):
        posse = campo(l, 51, 1)
        if posse not in ("1", "2", "3"):
            erros.append(f"linha {n}: registro 74 de código de posse {posse!r}, que não é código do manual")
        elif posse != "1" and campo(l, 52, 14).strip("0") == "":
            erros.append(f"linha {n}: registro 74 de posse {posse} sem o CNPJ do possuidor ou proprietário")
        if campo(l, 11, 14).strip().upper() not in produtos:
            erros.append(f"linha {n}: produto {campo(l, 11, 14).strip()!r} do registro 74 sem o seu registro 75")
    return erros


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("uso: verificar_sintegra.py ARQUIVO")
    erros, contagem = verificar(sys.argv[1])
    if erros:
        print("\n".join(erros))
        sys.exit(1)
    print("OK " + " ".join(f"{t}:{q}" for t, q in sorted(contagem.items())))
