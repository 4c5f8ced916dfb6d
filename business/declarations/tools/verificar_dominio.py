#!/usr/bin/env python3
"""Checks a Domínio accounting import file against the layout table.

Every line must be Windows-1252 text ending in CR LF, begin and end with "|",
name a record of the table in field 1 and carry exactly that record's number
of fields; the first line must be record 0000 with 14 digits. A payment
(5100) or receipt (5200) of a note is followed by its entries (5110, 5210):
each entry's date a valid dd/mm/yyyy equal to its document's date of
payment, its debit and credit accounts digits and apart, its value
positive, the entries adding up to the amount paid or received. Prints one
line per fault and exits 1 when there is any; otherwise prints the record
counts.

Use: verificar_dominio.py ARQUIVO.txt data/DominioC.tsv
"""
import datetime
import sys
from collections import Counter


def _valor(texto):
    """A Domínio amount ("1182,50") in cents, or None."""
    try:
        return round(float(texto.replace(".", "").replace(",", ".")) * 100)
    except ValueError:
        return None


def _data(texto):
    try:
        return datetime.datetime.strptime(texto, "%d/%m/%Y").date()
    except ValueError:
        return None


# The document record and the entries that follow it.
LANCAMENTOS = {"5100": "5110", "5200": "5210"}


def lancamentos(linhas):
    """Each payment or receipt against its entries."""
    erros = []
    documento = None   # [line, record, date of payment, amount, sum of its entries]

    def fechar():
        if documento is not None and documento[4] != documento[3]:
            n, reg, _, valor, soma = documento
            erros.append(f"linha {n}: {reg} de {valor / 100:.2f}, os seus {LANCAMENTOS[reg]} somam {soma / 100:.2f}")

    for n, linha in enumerate(linhas, 1):
        partes = linha[1:-1].split("|")
        reg = partes[0]
        if reg in LANCAMENTOS:
            fechar()
            documento = None
            if len(partes) < 8:
                continue
            pagamento, valor = _data(partes[6]), _valor(partes[7])
            if pagamento is None:
                erros.append(f"linha {n}: {reg} com data de pagamento {partes[6]!r} inválida")
            if valor is None or valor <= 0:
                erros.append(f"linha {n}: {reg} com valor recebido {partes[7]!r}")
            documento = [n, reg, pagamento, valor or 0, 0]
        elif reg in LANCAMENTOS.values():
            pai = "5100" if reg == "5110" else "5200"
            if documento is None or documento[1] != pai:
                erros.append(f"linha {n}: {reg} sem o seu {pai}")
                continue
            if len(partes) < 5:
                continue
            data, debito, credito, valor = _data(partes[1]), partes[2], partes[3], _valor(partes[4])
            if data is None:
                erros.append(f"linha {n}: {reg} com data {partes[1]!r} inválida")
            elif documento[2] is not None and data != documento[2]:
                erros.append(f"linha {n}: {reg} de {partes[1]}, o {pai} da linha {documento[0]} é de "
                             f"{documento[2]:%d/%m/%Y}")
            for nome, conta in (("débito", debito), ("crédito", credito)):
                if not conta.isdigit():
                    erros.append(f"linha {n}: {reg} com conta de {nome} {conta!r}")
            if debito == credito:
                erros.append(f"linha {n}: {reg} com a mesma conta {debito!r} a débito e a crédito")
            if valor is None or valor <= 0:
                erros.append(f"linha {n}: {reg} com valor {partes[4]!r}")
            else:
                documento[4] += valor
        else:
            fechar()
            documento = None
    fechar()
    return erros


def main(arquivo, tabela):
    campos = Counter()
    with open(tabela, encoding="utf-8") as f:
        for linha in f:
            if linha.startswith("#") or not linha.strip():
                continue
            campos[linha.split("\t")[0]] += 1
    dados = open(arquivo, "rb").read()
    erros = []
    if not dados.endswith(b"\r\n"):
        erros.append("o arquivo não termina em CR LF")
    linhas = dados.decode("cp1252").split("\r\n")[:-1]
    contagem = Counter()
    for n, linha in enumerate(linhas, 1):
        if "\n" in linha or "\r" in linha:
            erros.append(f"linha {n}: quebra de linha solta")
        if not (linha.startswith("|") and linha.endswith("|")):
            erros.append(f"linha {n}: sem '|' no início e no fim")
            continue
        partes = linha[1:-1].split("|")
        codigo = partes[0]
        if codigo not in campos:
            erros.append(f"linha {n}: registro {codigo!r} desconhecido")
            continue
        if len(partes) != campos[codigo]:
            erros.append(f"linha {n}: {codigo} com {len(partes)} campos, esperados {campos[codigo]}")
        contagem[codigo] += 1
    erros += lancamentos(linhas)
    if not linhas or not linhas[0].startswith("|0000|"):
        erros.append("a primeira linha não é o registro 0000")
    elif not (len(linhas[0].split("|")[2]) == 14 and linhas[0].split("|")[2].isdigit()):
        erros.append("o registro 0000 não traz 14 dígitos")
    for e in erros:
        print(e)
    if erros:
        return 1
    print(" ".join(f"{c}={q}" for c, q in sorted(contagem.items())))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("uso: verificar_dominio.py ARQUIVO.txt DominioC.tsv")
    sys.exit(main(sys.argv[1], sys.argv[2]))
