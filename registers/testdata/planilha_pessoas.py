#!/usr/bin/env python3
"""Writes the test workbook of the people import.

Usage: planilha_pessoas.py ARQUIVO.xlsx BASE

Sheet "PESSOAS" with 50 rows and sheet "INADIMPLENTES". BASE (an integer)
shifts the documents so that two workbooks do not share people. The rows:
  1-44   people with valid CPFs (BASE + n), blocks and plots n and n + 1,
         a head-office address per row, phones without "/";
  45     the document of row 1 again (skipped as duplicate);
  46     no document, a name of its own;
  47     no document, the name of row 46 (skipped as duplicate);
  48     an invalid CPF (warned, imported);
  49     phones with two "/", the defaulter of the second sheet;
  50     phones with three "/", a 45-character address with "Nº123" and a
         city the register lacks.
Row 2 has one "/" in its phones.
"""
import sys

import openpyxl


def cpf(base):
    digitos = [int(c) for c in "%09d" % base]
    for n in (10, 11):
        s = sum(d * p for d, p in zip(digitos, range(n, 1, -1)))
        r = s % 11
        digitos.append(0 if r < 2 else 11 - r)
    t = "".join(map(str, digitos))
    return "%s.%s.%s-%s" % (t[0:3], t[3:6], t[6:9], t[9:11])


def main():
    arquivo, base = sys.argv[1], int(sys.argv[2])
    livro = openpyxl.Workbook()
    folha = livro.active
    folha.title = "PESSOAS"
    folha.append(["CPF_CNPJ", "NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "RG_IE", "QD", "LT", "ENDERECO", "BAIRRO",
                  "CIDADE", "UF", "TELEFONE", "EMAIL"])
    linhas = []
    for n in range(1, 45):
        linhas.append([cpf(base + n), "PESSOA %d-%02d" % (base, n), "APELIDO %02d" % n, "RG%d" % n, n, n + 1,
                       "RUA %02d" % n, "BAIRRO %02d" % n, "Porto Velho", "RO", "(69) 3535-%04d" % n,
                       "pessoa%02d@exemplo.com.br" % n])
    linhas[1][10] = "(69) 3535-1001/3535-2001"
    linhas.append([cpf(base + 1), "REPETIDA %d" % base, "", "", 1, 1, "RUA", "", "Porto Velho", "RO", "", ""])
    linhas.append(["", "SEM DOCUMENTO %d" % base, "", "", 2, 2, "RUA", "", "Porto Velho", "RO", "", ""])
    linhas.append(["", "SEM DOCUMENTO %d" % base, "", "", 3, 3, "RUA", "", "Porto Velho", "RO", "", ""])
    linhas.append(["%03d.222.333-44" % base, "CPF ERRADO %d" % base, "", "", 3, 7, "RUA", "", "Porto Velho", "RO", "", ""])
    linhas.append([cpf(base + 49), "DEVEDORA %d" % base, "", "", 4, 4, "RUA", "", "Porto Velho", "RO",
                   "(69) 1111-1111/(69) 2222-2222/9 9999-3333", ""])
    linhas.append([cpf(base + 50), "QUATRO FONES %d" % base, "", "", 5, 5,
                   "AVENIDA DOS IMIGRANTES DO NORTE Nº123 SALA 5B", "CENTRO", "VILA SEM REGISTRO", "RO",
                   "1111-1111/2222-2222/3333-3333/ 4444-4444 ", ""])
    assert len(linhas) == 50 and len(linhas[-1][6]) == 45
    for l in linhas:
        folha.append(l)
    inadimplentes = livro.create_sheet("INADIMPLENTES")
    inadimplentes.append(["CPF_CNPJ", "NOME_RAZAOSOCIAL"])
    inadimplentes.append([cpf(base + 49), "DEVEDORA %d" % base])
    inadimplentes.append(["000.000.000-00", "OUTRA"])
    livro.save(arquivo)


if __name__ == "__main__":
    main()
