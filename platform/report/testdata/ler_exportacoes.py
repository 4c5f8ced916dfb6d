#!/usr/bin/python3
"""Reads the files a report preview exported, each with a reader of its own
format (none of the program's code), and prints what a user would find in
them, one line each, for the test to compare:

    ler_exportacoes.py <folder> <name>

html  the texts of each page (html.parser), pages joined by " | "
csv   the rows (csv, ";" as separator), fields joined by "/"
xlsx  the rows of the first sheet (openpyxl), numbers as Python reads them
rtf   the paragraphs of each page, control words taken out
"""
import csv
import html.parser
import re
import sys

import openpyxl

pasta, nome = sys.argv[1], sys.argv[2]
base = pasta + "/" + nome


class Paginas(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.paginas, self.profundidade, self.dentro = [], 0, None

    def handle_starttag(self, tag, attrs):
        if tag == "div":
            self.profundidade += 1
            if dict(attrs).get("class") == "pagina":
                self.paginas.append([])
                self.dentro = self.profundidade

    def handle_endtag(self, tag):
        if tag == "div":
            if self.dentro == self.profundidade:
                self.dentro = None
            self.profundidade -= 1

    def handle_data(self, data):
        if self.dentro is not None and data.strip():
            self.paginas[-1].append(data.strip())


p = Paginas()
with open(base + ".html", encoding="utf-8") as f:
    texto = f.read()
p.feed(texto)
print("html:", " | ".join(" ".join(pg) for pg in p.paginas))
print("html-titulo:", re.search(r"<title>(.*?)</title>", texto).group(1))

with open(base + ".csv", encoding="utf-8-sig", newline="") as f:
    print("csv:", " ## ".join("/".join(c for c in linha if c) for linha in csv.reader(f, delimiter=";")))

planilha = openpyxl.load_workbook(base + ".xlsx").active
print("xlsx-nome:", planilha.title)
print("xlsx:", " ## ".join("/".join(repr(c) for c in linha if c is not None)
                           for linha in planilha.iter_rows(values_only=True)))

with open(base + ".rtf", encoding="ascii") as f:
    rtf = f.read()
assert rtf.startswith("{\\rtf1") and rtf.count("{") == rtf.count("}"), "RTF malformado"
corpo = re.sub(r"\{\\(fonttbl|info)(\{[^{}]*\}|[^{}])*\}", "", rtf)
corpo = re.sub(r"\\u(-?\d+)\?", lambda m: chr(int(m.group(1)) % 65536), corpo)
paginas = []
for pagina in re.split(r"\\page(?![a-z])", corpo):
    pars = []
    for par in re.split(r"\\par(?![a-z])", pagina):
        t = re.sub(r"\\tab ?", "\t", par)
        t = re.sub(r"\\[a-z]+-?\d* ?", "", t).replace("{", "").replace("}", "").strip()
        if t:
            pars.append("/".join(x.strip() for x in t.split("\t") if x.strip()))
    paginas.append(" ## ".join(pars))
print("rtf:", " | ".join(pg for pg in paginas if pg))
