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
right. Prints one line per fault and exits 1 when there is any.
"""
import collections
import datetime
import re
import subprocess
import sys

BLOCOS = ["0", "B", "C", "D", "E", "G", "H", "K", "1", "9"]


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
    for e in erros:
        print(e)
    if not erros:
        print(f"ok: {len(linhas)} linhas")
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
