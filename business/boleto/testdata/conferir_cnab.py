#!/usr/bin/env python3
"""Checks CNAB 240 and 400 files (remittances and returns) by the frame the
FEBRABAN layouts share, knowing nothing of the program that wrote them:
records of one length ending in CR LF (C6's and Pefisa's CNAB 400 details
of 710, a CNAB 444 detail with its NF-e key); CNAB 400 a header "0" and a trailer
"9" around the details, sequence numbers 1, 2 ... at 395-400; CNAB 240 the
file header, lots of a header, details and a trailer, the file trailer,
the bank's code on every record, each lot's and the file's counts, the
segments numbered within their lot, the dates and amounts of segments P
and U readable.

Usage: conferir_cnab.py FILE...   Prints "ok N" (N files) or one line per
fault ("FILE: record R: ...") and exits 1."""
import datetime
import sys


def data(texto):
    if texto == "00000000":
        return True
    try:
        datetime.datetime.strptime(texto, "%d%m%Y")
        return True
    except ValueError:
        return False


def modulo10(digitos):
    soma, peso = 0, 2
    for c in reversed(digitos):
        v = int(c) * peso
        soma += v // 10 + v % 10
        peso = 1 if peso == 2 else 2
    return (10 - soma % 10) % 10


# Itaú's wallets whose digit is taken over the wallet and number alone.
ITAU_SO_CARTEIRA = {"116", "117", "119", "134", "135", "136", "104", "147", "105", "112", "212", "166",
                    "113", "126", "131", "145", "150", "168"}


def conferir_itau240(r, i, erro):
    """Segments P and T: agency 19-22, account 31-35, wallet 38-40, the
    nosso número 41-48 and its modulo-10 digit at 49."""
    agencia, conta, carteira, nn, dv = r[18:22], r[30:35], r[37:40].strip(), r[40:48], r[48]
    if not (agencia + conta + carteira + nn + dv).isdigit():
        erro(i, "agência, conta, carteira ou nosso número não numéricos (19-22, 31-35, 38-49)")
        return
    base = carteira + nn if carteira in ITAU_SO_CARTEIRA else agencia + conta + carteira.zfill(3) + nn
    if int(dv) != modulo10(base):
        erro(i, "dígito do nosso número %s na posição 49, esperado %d" % (dv, modulo10(base)))


def digitos_banestes(nn):
    """Modulo 11, weights 2 to 13 from the right, 11 less the remainder (0
    for 0 and 1): over the eight digits, then over them and the first."""
    def digito(s):
        soma = sum(int(c) * (2 + k) for k, c in enumerate(reversed(s)))
        r = soma % 11
        return str(11 - r if r > 1 else 0)
    d1 = digito(nn)
    return d1 + digito(nn + d1)


def conferir_banestes(nn, i, posicao, erro):
    if not nn.isdigit():
        erro(i, "nosso número não numérico (%s)" % posicao)
    elif nn[8:] != digitos_banestes(nn[:8]):
        erro(i, "dígitos do nosso número %s (%s), esperados %s" % (nn[8:], posicao, digitos_banestes(nn[:8])))


def digito_bradesco(carteira, nn):
    """Modulo 11, weights 2 to 7 from the right, over the wallet's two
    digits and the eleven of the number: 0 for a remainder of 0, P for 1,
    else 11 less it."""
    s = carteira[-2:] + nn
    soma = sum(int(c) * (2 + k % 6) for k, c in enumerate(reversed(s)))
    r = soma % 11
    return "0" if r == 0 else "P" if r == 1 else str(11 - r)


def conferir_bradesco400(r, i, erro):
    carteira, nn, dv = r[21:24], r[70:81], r[81]
    if not (carteira + nn).isdigit():
        erro(i, "carteira ou nosso número não numéricos (22-24, 71-81)")
    elif int(nn) != 0 and dv != digito_bradesco(carteira, nn):
        erro(i, "dígito do nosso número %s na posição 82, esperado %s" % (dv, digito_bradesco(carteira, nn)))


def conferir_nordeste400(r, i, erro):
    """Modulo 11 over the seven digits, weights 2 to 8 from the right: 0 for
    remainders 0 and 1, else 11 less it."""
    nn, dv = r[62:69], r[69]
    if not (nn + dv).isdigit():
        erro(i, "nosso número não numérico (63-70)")
        return
    resto = sum(int(c) * (2 + k % 7) for k, c in enumerate(reversed(nn))) % 11
    esperado = "0" if resto <= 1 else str(11 - resto)
    if dv != esperado:
        erro(i, "dígito do nosso número %s na posição 70, esperado %s" % (dv, esperado))


def conferir400(regs, erro):
    if regs[0][0] != "0" or regs[0][1] not in "12":
        erro(1, "o header não começa por 01 (remessa) ou 02 (retorno)")
    if regs[-1][0] != "9":
        erro(len(regs), "o último registro não é o trailer 9")
    for i, r in enumerate(regs, 1):
        if r[394:400] != "%06d" % i:
            erro(i, "sequência %r nas posições 395-400, esperada %06d" % (r[394:400], i))
        if 1 < i < len(regs) and not r[0].isdigit():
            erro(i, "tipo de registro %r" % r[0])
        if 1 < i < len(regs) and r[0] == "1" and regs[0][76:79] == "021":
            conferir_banestes(r[62:72], i, "63-72", erro)
        if 1 < i < len(regs) and r[0] == "1" and regs[0][76:79] in ("237", "133", "099", "084"):
            conferir_bradesco400(r, i, erro)
        if 1 < i < len(regs) and r[0] == "1" and regs[0][76:79] == "004":
            conferir_nordeste400(r, i, erro)


def conferir240(regs, erro):
    banco = regs[0][0:3]
    lotes = 0
    lote = None
    for i, r in enumerate(regs, 1):
        if r[0:3] != banco:
            erro(i, "banco %r, o header diz %r" % (r[0:3], banco))
        tipo = r[7]
        if i == 1:
            if tipo != "0" or r[3:7] != "0000":
                erro(i, "não é o header do arquivo")
            continue
        if tipo == "1":
            if lote is not None:
                erro(i, "header de lote dentro do lote %s" % lote[0])
            lote = [r[3:7], 1, 0]   # number, records, last segment's sequence
            lotes += 1
        elif tipo == "3":
            if lote is None or r[3:7] != lote[0]:
                erro(i, "detalhe fora do seu lote")
                continue
            lote[1] += 1
            seq = r[8:13]
            if not seq.isdigit() or int(seq) != lote[2] + 1:
                erro(i, "segmento numerado %r depois de %d" % (seq, lote[2]))
            lote[2] = int(seq) if seq.isdigit() else lote[2] + 1
            seg = r[13]
            if seg == "P" and not (data(r[77:85]) and r[85:100].isdigit()):
                erro(i, "segmento P sem vencimento (78-85) ou valor (86-100) legíveis")
            if seg == "U" and not (r[77:92].isdigit() and data(r[137:145]) and data(r[145:153])):
                erro(i, "segmento U sem valor pago (78-92) ou datas (138-153) legíveis")
            if banco == "341" and seg in "PT":
                conferir_itau240(r, i, erro)
            if banco == "021" and seg in "PT":
                conferir_banestes(r[37:47], i, "38-47", erro)
        elif tipo == "5":
            if lote is None:
                erro(i, "trailer de lote sem lote")
                continue
            lote[1] += 1
            if r[17:23] != "%06d" % lote[1]:
                erro(i, "o trailer do lote conta %r registros, o lote tem %d" % (r[17:23], lote[1]))
            lote = None
        elif tipo == "9":
            if i != len(regs):
                erro(i, "trailer do arquivo antes do fim")
            if r[17:23] != "%06d" % lotes:
                erro(i, "o trailer conta %r lotes, o arquivo tem %d" % (r[17:23], lotes))
            if r[23:29] != "%06d" % len(regs):
                erro(i, "o trailer conta %r registros, o arquivo tem %d" % (r[23:29], len(regs)))
        else:
            erro(i, "tipo de registro %r" % tipo)
    if regs[-1][7] != "9":
        erro(len(regs), "falta o trailer do arquivo")


def conferir(caminho):
    faltas = []
    bruto = open(caminho, "rb").read()
    if not bruto.endswith(b"\r\n"):
        faltas.append("%s: o arquivo não termina em CR LF" % caminho)
        return faltas
    regs = [r.decode("latin-1") for r in bruto[:-2].split(b"\r\n")]

    def erro(n, texto):
        faltas.append("%s: registro %d: %s" % (caminho, n, texto))

    # BRB's remittance (DCB) begins with a header of 39 characters.
    if len(regs[0]) == 39 and regs[0].startswith("DCB") and len(regs) > 1:
        regs = regs[1:]
        if not regs[-1].startswith("9"):
            erro(len(regs) + 1, "falta o trailer 9")
            return faltas
        for i, r in enumerate(regs, 2):
            if len(r) != 400:
                erro(i, "tamanho %d, o detalhe do DCB tem 400" % len(r))
        return faltas
    tamanho = len(regs[0])
    if tamanho not in (240, 400):
        erro(1, "tamanho %d" % tamanho)
        return faltas
    # C6's and Pefisa's CNAB 400 detail carries an extension from 401 to 710;
    # a CNAB 444 detail the NF-e key (digits) at 401-444.
    longo = tamanho == 400 and regs[0][76:79] in ("336", "174")
    for i, r in enumerate(regs, 1):
        cnab444 = tamanho == 400 and len(r) == 444 and r[0] == "1" and r[400:].isdigit()
        if len(r) != tamanho and not (longo and len(r) == 710 and r[0] == "1") and not cnab444:
            erro(i, "tamanho %d, o header tem %d" % (len(r), tamanho))
    if faltas:
        return faltas
    (conferir240 if tamanho == 240 else conferir400)(regs, erro)
    return faltas


def main():
    faltas = [f for c in sys.argv[1:] for f in conferir(c)]
    for f in faltas:
        print(f)
    if faltas or len(sys.argv) < 2:
        sys.exit(1)
    print("ok %d" % (len(sys.argv) - 1))


if __name__ == "__main__":
    main()
