#!/usr/bin/env python3
"""Checks a Domínio accounting import file against the layout table.

Every line must be Windows-1252 text ending in CR LF, begin and end with "|",
name a record of the table in field 1 and carry exactly that record's number
of fields; the first line must be record 0000 with 14 digits. Prints one line
per fault and exits 1 when there is any; otherwise prints the record counts.

Use: verificar_dominio.py ARQUIVO.txt data/DominioC.tsv
"""
import sys
from collections import Counter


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
