#!/usr/bin/env python3
# Sound documents of an official schema, and the single mutations of them
# that the schema forbids, for the tests of the readers of received
# documents. Written from the XSD alone (none of the build's generated
# tables): the schema is walked, every optional group taken and left, every
# choice's branches taken in turn, every repeated element at its least, at
# a few and at its most (bounded ones up to --limite), every enumeration's
# values in turn, every pattern's alternatives in turn. Whether a document
# is sound, or a mutation forbidden, is xmllint's to judge, not this
# script's: the caller runs it on what is written here.
#
#   gerar_documentos.py --esquema nfe_v4.00.xsd --raiz NFe --semente 7 --quantos 40 --saida DIR
#       [--parte infModal=cteModalRodoviario_v4.00.xsd:rodo,...]   what an xs:any of that parent holds
#       [--fixo caminho=valor ...]   a value set at every element of that path suffix ("emit/CNPJ")
#       [--sem elemento ...]         an element never written
#       [--exigir elemento ...]      an optional element always written (the recipient of a purchase)
#       [--acerto arquivo.py]        values made to agree after the walk (acertar(doc, rnd, i) of that file)
#       [--grande elemento=N]        one more document with N of that element (its maximum)
#
# Writes DIR/NNN.xml (UTF-8; a few in ISO-8859-1 or UTF-16 with a BOM, as
# --codificacoes asks) and DIR/NNN-mMM.xml mutations, and DIR/indice.txt,
# one line a file: "valido<TAB>arquivo" or "mutacao<TAB>arquivo<TAB>tipo<TAB>campo".
# The same seed writes the same files.
import argparse
import os
import random
import re
try:
    import re._parser as sre_parse
    import re._constants as sre_c
except ImportError:   # before Python 3.11
    import sre_parse
    import sre_constants as sre_c
import sys
import xml.etree.ElementTree as ET

XS = "{http://www.w3.org/2001/XMLSchema}"
ILIMITADO = 10 ** 9


class Esquema:
    def __init__(self, arquivo):
        self.elementos, self.complexos, self.simples, self.grupos, self.gruposAtributos = {}, {}, {}, {}, {}
        self.ns = None
        self.lidos = set()
        self.ler(os.path.abspath(arquivo), raiz=True)

    def ler(self, arquivo, raiz=False):
        if arquivo in self.lidos:
            return
        self.lidos.add(arquivo)
        r = ET.parse(arquivo).getroot()
        tns = r.get("targetNamespace")
        if raiz:
            self.ns = tns
            # (a layout whose local elements are in no namespace: São Paulo's)
            self.qualificado = r.get("elementFormDefault") == "qualified"
        for f in r:
            if f.tag in (XS + "include", XS + "import") and f.get("schemaLocation"):
                self.ler(os.path.join(os.path.dirname(arquivo), f.get("schemaLocation")))
        for f in r:
            nome = f.get("name")
            f.set("{urn:gerador}ns", tns or "")
            if f.tag == XS + "element":
                self.elementos.setdefault(nome, f)
            elif f.tag == XS + "complexType":
                self.complexos.setdefault(nome, f)
            elif f.tag == XS + "simpleType":
                self.simples.setdefault(nome, f)
            elif f.tag == XS + "group":
                self.grupos.setdefault(nome, f)
            elif f.tag == XS + "attributeGroup":
                self.gruposAtributos.setdefault(nome, f)


def local(qname):
    return qname.split(":")[-1] if qname else qname


def ocorrencias(p):
    mn = int(p.get("minOccurs", "1"))
    mx = p.get("maxOccurs", "1")
    return mn, ILIMITADO if mx == "unbounded" else int(mx)


class Gerador:
    def __init__(self, esquema, args, rnd, partes, fixos, sem, grandes):
        self.e, self.args, self.rnd = esquema, args, rnd
        self.partes, self.fixos, self.sem, self.grandes = partes, fixos, sem, grandes
        self.rodizio = {}   # each choice, enumeration and alternative: the next to take
        self.modo = "variado"
        self.esquemasPartes = {}
        self.ocorr = {}     # each element written: its particle's (minOccurs, maxOccurs)

    # The next of n for that place (every one taken in turn over the documents).
    def vez(self, chave, n):
        k = self.rodizio.get(chave, self.rnd.randrange(n))
        self.rodizio[chave] = (k + 1) % n
        return k % n

    def quantas(self, chave, mn, mx, nome=None):
        if nome in self.grandes and self.modo == "grande":
            return max(mn, min(mx, self.grandes[nome]))
        limite = min(mx, self.args.limite)
        if self.modo == "minimo":
            return mn
        if self.modo == "maximo":
            return max(mn, limite)
        # Taken and left, at its least, a few and its most, in turn.
        opcoes = sorted({mn, min(limite, max(mn, 1)), min(limite, mn + 2), limite})
        return opcoes[self.vez(("n",) + chave, len(opcoes))]

    # ---- documents ----

    def documento(self, raiz, modo):
        self.modo = modo
        decl = self.e.elementos[raiz]
        el = self.elemento(decl, decl.get("{urn:gerador}ns"), raiz, [raiz], self.e)
        if self.e.qualificado or not self.e.ns:
            el.set("xmlns", self.e.ns)
        else:
            # Only the document element in the layout's namespace, by a prefix.
            el.tag = "p:" + el.tag
            el.set("xmlns:p", self.e.ns)
        return el

    def elemento(self, decl, ns, nome, caminho, e):
        el = ET.Element(nome)
        fixo = self.fixado(caminho)
        tipo = decl.get("type")
        ct = decl.find(XS + "complexType")
        st = decl.find(XS + "simpleType")
        if tipo and local(tipo) in e.complexos and not tipo.startswith("xs:"):
            ct = e.complexos[local(tipo)]
        elif tipo:
            st = e.simples.get(local(tipo)) if not tipo.startswith("xs:") else None
            if st is None:
                el.text = fixo if fixo is not None else self.valorBase(local(tipo), {}, caminho)
                return el
        if ct is not None:
            self.complexo(ct, el, caminho, e)
            if fixo is not None:
                el.text = fixo
        else:
            el.text = fixo if fixo is not None else self.valor(st, caminho, e)
        return el

    def fixado(self, caminho):
        texto = "/".join(caminho)
        for sufixo, valor in self.fixos:
            if texto == sufixo or texto.endswith("/" + sufixo):
                return valor
        return None

    def complexo(self, ct, el, caminho, e):
        self.atributos(ct, el, caminho, e)
        for f in ct:
            if f.tag in (XS + "sequence", XS + "choice", XS + "all", XS + "group"):
                self.particula(f, el, caminho, e)
            elif f.tag == XS + "simpleContent":
                ext = f[0]
                base = ext.get("base")
                self.atributos(ext, el, caminho, e)
                if local(base) in e.simples and not base.startswith("xs:"):
                    el.text = self.valor(e.simples[local(base)], caminho, e)
                else:
                    el.text = self.valorBase(local(base), {}, caminho)
            elif f.tag == XS + "complexContent":
                ext = f[0]
                base = e.complexos[local(ext.get("base"))]
                self.complexo(base, el, caminho, e)
                self.complexo(ext, el, caminho, e)

    def atributos(self, no, el, caminho, e):
        for a in no:
            if a.tag == XS + "attributeGroup":
                self.atributos(e.gruposAtributos[local(a.get("ref"))], el, caminho, e)
            if a.tag != XS + "attribute":
                continue
            nome = a.get("name") or local(a.get("ref"))
            uso = a.get("use", "optional")
            if uso == "prohibited":
                continue
            if uso == "optional" and self.vez(("a",) + tuple(caminho) + (nome,), 2) == 0 and self.modo != "maximo":
                continue
            fixo = self.fixado(caminho + ["@" + nome])
            if fixo is not None:
                el.set(nome, fixo)
            elif a.get("fixed") is not None:
                el.set(nome, a.get("fixed"))
            elif a.find(XS + "simpleType") is not None:
                el.set(nome, self.valor(a.find(XS + "simpleType"), caminho + ["@" + nome], e))
            elif a.get("type") and not a.get("type").startswith("xs:") and local(a.get("type")) in e.simples:
                el.set(nome, self.valor(e.simples[local(a.get("type"))], caminho + ["@" + nome], e))
            else:
                el.set(nome, self.valorBase(local(a.get("type") or "string"), {}, caminho + ["@" + nome]))

    def particula(self, p, el, caminho, e):
        mn, mx = ocorrencias(p)
        chave = tuple(caminho) + (p.tag, str(id(p) % 100003))
        if p.tag == XS + "element":
            nome = p.get("name") or local(p.get("ref"))
            if nome in self.sem:
                return
            decl = e.elementos[local(p.get("ref"))] if p.get("ref") else p
            if nome in self.args.exigir:
                mn = max(mn, 1)
            n = self.quantas(chave, mn, mx, nome)
            for _ in range(n):
                filho = self.elemento(decl, None, nome, caminho + [nome], e)
                # An element of another schema's namespace (the signature's).
                if p.get("ref") and decl.get("{urn:gerador}ns") != e.ns:
                    filho.set("xmlns", decl.get("{urn:gerador}ns"))
                self.ocorr[id(filho)] = (mn, mx)
                el.append(filho)
            return
        if p.tag == XS + "any":
            parte = self.partes.get(caminho[-1])
            if parte is None:
                return
            # What the layout leaves to any element: one of the parts
            # declared for that group, in turn.
            k = self.vez(("parte",) + tuple(caminho), len(parte))
            arquivo, nome = parte[k]
            if arquivo not in self.esquemasPartes:
                self.esquemasPartes[arquivo] = Esquema(arquivo)
            pe = self.esquemasPartes[arquivo]
            decl = pe.elementos[nome]
            filho = self.elemento(decl, None, nome, caminho + [nome], pe)
            filho.set("xmlns", pe.ns)
            el.append(filho)
            return
        n = self.quantas(chave, mn, mx)
        for _ in range(n):
            if p.tag == XS + "group":
                for f in e.grupos[local(p.get("ref"))]:
                    self.particula(f, el, caminho, e)
            elif p.tag == XS + "choice":
                ramos = [f for f in p if f.tag in (XS + "element", XS + "sequence", XS + "choice", XS + "group", XS + "any")]
                self.particula(ramos[self.vez(("c",) + chave, len(ramos))], el, caminho, e)
            else:
                for f in p:
                    if f.tag in (XS + "element", XS + "sequence", XS + "choice", XS + "group", XS + "any"):
                        self.particula(f, el, caminho, e)

    # ---- values ----

    def facetas(self, st, e):
        """The restriction chain of a simple type: [(facets of a step)], and the built-in base."""
        passos = []
        while st is not None:
            r = st.find(XS + "restriction")
            if r is None:   # a list or a union: taken as text
                return passos, "string"
            f = {"padroes": [], "valores": []}
            for c in r:
                v = c.get("value")
                if c.tag == XS + "pattern":
                    f["padroes"].append(v)
                elif c.tag == XS + "enumeration":
                    f["valores"].append(v)
                elif c.tag in (XS + "length", XS + "minLength", XS + "maxLength"):
                    f[c.tag[len(XS):]] = int(v)
                elif c.tag in (XS + "whiteSpace", XS + "minInclusive", XS + "maxInclusive", XS + "totalDigits",
                               XS + "fractionDigits"):
                    f[c.tag[len(XS):]] = v
            passos.append(f)
            base = r.get("base")
            if base is None:
                st = r.find(XS + "simpleType")
                continue
            if base.startswith("xs:") or local(base) not in e.simples:
                return passos, local(base)
            st = e.simples[local(base)]
        return passos, "string"

    def valor(self, st, caminho, e):
        chave = tuple(caminho)
        u = st.find(XS + "union") if st is not None else None
        if u is not None:
            # A union: one of its member types, in turn.
            membros = [e.simples.get(local(m)) for m in (u.get("memberTypes") or "").split()]
            membros += list(u.findall(XS + "simpleType"))
            k = self.vez(("u",) + chave, len(membros))
            m = membros[k]
            if m is None:
                m = (u.get("memberTypes") or "").split()[k]
                return self.valorBase(local(m), {}, chave)
            return self.valor(m, caminho, e)
        passos, base = self.facetas(st, e)
        for f in passos:
            if f["valores"]:
                return f["valores"][self.vez(("v",) + chave, len(f["valores"]))]
        for tentativa in range(200):
            v = self.candidato(passos, base, chave, tentativa)
            if self.confere(v, passos, base):
                return v
        raise SystemExit("sem valor para " + "/".join(caminho) + ": " + repr(passos))

    def candidato(self, passos, base, chave, tentativa):
        for f in passos:
            if f["padroes"]:
                p = f["padroes"][self.vez(("p",) + chave, len(f["padroes"]))]
                return self.doPadrao(p, chave, tentativa)
        return self.valorBase(base, self.comprimentos(passos), chave)

    def comprimentos(self, passos):
        c = {}
        for f in passos:
            for k in ("length", "minLength", "maxLength"):
                if k in f and k not in c:
                    c[k] = f[k]
        return c

    def confere(self, v, passos, base="string"):
        if base == "base64Binary":
            return True
        for f in passos:
            if f["padroes"] and not any(re.fullmatch(xsdParaPython(p), v) for p in f["padroes"]):
                return False
            n = len(v)
            if "length" in f and n != f["length"]:
                return False
            if "minLength" in f and n < f["minLength"]:
                return False
            if "maxLength" in f and n > f["maxLength"]:
                return False
            for limite, fora in (("minInclusive", lambda x, l: x < l), ("maxInclusive", lambda x, l: x > l)):
                if limite in f:
                    try:
                        if fora(float(v), float(f[limite])):
                            return False
                    except ValueError:
                        pass
        return True

    def valorBase(self, base, c, chave):
        if base in ("date",):
            return "2026-12-%02d" % self.rnd.randint(1, 28)
        if base in ("dateTime",):
            return "2026-12-15T10:%02d:00-03:00" % self.rnd.randint(0, 59)
        if base in ("base64Binary",):
            import base64
            return base64.b64encode(bytes(self.rnd.randrange(256) for _ in range(c.get("length", 20)))).decode()
        if base in ("anyURI",):
            return "https://exemplo.com.br/x"
        if base in ("decimal", "double", "float"):
            return "%d.%02d" % (self.rnd.randint(0, 999), self.rnd.randint(0, 99))
        if base in ("int", "integer", "long", "short", "unsignedByte", "nonNegativeInteger", "positiveInteger",
                    "unsignedInt", "unsignedShort", "byte"):
            return str(self.rnd.randint(1, 99))
        if base == "boolean":
            return self.rnd.choice(("true", "false"))
        if base == "gYearMonth":
            return "2026-12"
        if base == "ID":
            return "ID%d" % self.rnd.randint(1, 10 ** 6)
        mn = c.get("length", c.get("minLength", 1))
        mx = c.get("length", c.get("maxLength", max(mn, 20)))
        n = self.rnd.randint(mn, min(mx, mn + 30))
        return self.texto(n)

    def texto(self, n):
        letras = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ÁÉÍÓÚÇÃÕçãõáéíóú-.,"
        t = "".join(self.rnd.choice(letras) for _ in range(n))
        if n and t[0] == " ":
            t = "X" + t[1:]
        if n and t[-1] == " ":
            t = t[:-1] + "X"
        return t

    def doPadrao(self, padrao, chave, tentativa):
        arvore = sre_parse.parse(xsdParaPython(padrao))
        return self.gerar(arvore, chave, tentativa)

    def gerar(self, itens, chave, tentativa):
        r = []
        for op, av in itens:
            if op == sre_c.LITERAL:
                r.append(chr(av))
            elif op == sre_c.NOT_LITERAL:
                r.append("A" if av != ord("A") else "B")
            elif op == sre_c.ANY:
                r.append("A")
            elif op == sre_c.IN:
                r.append(self.daClasse(av, chave))
            elif op in (sre_c.MAX_REPEAT, sre_c.MIN_REPEAT):
                mn, mx, sub = av
                mx = mn + 20 if mx == sre_c.MAXREPEAT else mx
                # At its least, its most and between, in turn (and at random
                # once a first candidate has failed).
                opcoes = sorted({mn, mx, (mn + mx) // 2})
                n = opcoes[self.vez(("r",) + chave + (len(r),), len(opcoes))] if tentativa == 0 else \
                    self.rnd.randint(mn, mx)
                for _ in range(n):
                    r.append(self.gerar(sub, chave, tentativa))
            elif op == sre_c.SUBPATTERN:
                r.append(self.gerar(av[-1], chave, tentativa))
            elif op == sre_c.BRANCH:
                ramos = av[1]
                k = self.vez(("b",) + chave, len(ramos)) if tentativa == 0 else self.rnd.randrange(len(ramos))
                r.append(self.gerar(ramos[k], chave, tentativa))
            elif op == sre_c.AT:
                pass
            elif op == sre_c.CATEGORY:
                r.append(self.daCategoria(av))
            else:
                raise SystemExit("padrão não suportado: %r" % (op,))
        return "".join(r)

    def daCategoria(self, cat):
        if cat == sre_c.CATEGORY_DIGIT:
            return self.rnd.choice("0123456789")
        if cat == sre_c.CATEGORY_SPACE:
            return " "
        if cat == sre_c.CATEGORY_WORD:
            return self.rnd.choice("abcXYZ")
        return "A"

    def daClasse(self, itens, chave):
        negado = any(op == sre_c.NEGATE for op, _ in itens)
        faixas = []
        for op, av in itens:
            if op == sre_c.LITERAL:
                faixas.append((av, av))
            elif op == sre_c.RANGE:
                faixas.append(av)
            elif op == sre_c.CATEGORY:
                if av == sre_c.CATEGORY_DIGIT:
                    faixas.append((48, 57))
                elif av == sre_c.CATEGORY_SPACE:
                    faixas.append((32, 32))
                else:
                    faixas.append((65, 90))
        if negado:
            for c in list(range(65, 91)) + list(range(48, 58)):
                if not any(a <= c <= b for a, b in faixas):
                    return chr(c)
            return "~"
        a, b = faixas[self.rnd.randrange(len(faixas))]
        # Printable, a letter of the Latin-1 block now and then.
        a = max(a, 32)
        if a > b:
            return chr(b)
        if b > 126 and a <= 126 and self.rnd.random() < 0.15:
            return chr(self.rnd.choice([c for c in (0xC1, 0xC7, 0xE3, 0xE9, 0xF5) if a <= c <= b] or [a]))
        return chr(self.rnd.randint(a, min(b, 126)))


def xsdParaPython(p):
    # The XSD pattern as a Python one: the same for what the layouts write,
    # but "\d" and classes kept to their ASCII reading, anchored as a whole.
    return "(?:" + p.replace("\\d", "[0-9]") + ")"


# ---- mutations ----

def mutacoes(doc, gerador, rnd, quantas):
    """Single changes the schema may forbid: a required element taken out, an
    element repeated beyond its maximum, a value not of its form, a required
    attribute taken out. (xmllint tells which are forbidden.)"""
    tipos = ["ausente", "excesso", "valor", "atributo"]
    candidatos = {t: [] for t in tipos}
    pais = {c: p for p in doc.iter() for c in p}
    # What lies in another namespace (the signature) is the caller's to write again.
    alheios = set()
    for el in doc.iter():
        if el is not doc and (id(pais[el]) in alheios or el.get("xmlns", doc.get("xmlns")) != doc.get("xmlns")):
            alheios.add(id(el))
    for el in doc.iter():
        if el is doc or id(el) not in gerador.ocorr or id(el) in alheios:
            continue
        mn, mx = gerador.ocorr[id(el)]
        pai = pais[el]
        irmaos = [c for c in pai if c.tag == el.tag]
        if len(list(el)) == 0 and el.text is not None:
            candidatos["valor"].append(el)
        if irmaos[0] is el and mn >= 1:
            candidatos["ausente"].append(el)
        if irmaos[-1] is el and mx <= 1000:
            candidatos["excesso"].append((el, mx - len(irmaos) + 1))
        for a in el.attrib:
            if a != "xmlns":
                candidatos["atributo"].append((el, a))
    r = []
    for k in range(quantas):
        t = tipos[k % len(tipos)]
        if not candidatos[t]:
            continue
        alvo = candidatos[t][rnd.randrange(len(candidatos[t]))]
        r.append((t, alvo))
    return r, pais


def aplicar(doc, pais, tipo, alvo):
    """The mutation on a copy; (copy, field named)."""
    import copy
    caminho = []
    mais = 0
    if tipo == "excesso":
        alvo, mais = alvo
    no = alvo[0] if tipo == "atributo" else alvo
    while no in pais:
        pai = pais[no]
        caminho.append(list(pai).index(no))
        no = pai
    novo = copy.deepcopy(doc)
    x = novo
    for i in reversed(caminho):
        x = list(x)[i]
    if tipo == "atributo":
        del x.attrib[alvo[1]]
        return novo, alvo[1]
    nome = x.tag
    # The parent in the copy.
    pai = novo
    for i in reversed(caminho[1:]):
        pai = list(pai)[i]
    if tipo == "ausente":
        for c in [c for c in pai if c.tag == nome]:
            pai.remove(c)
    elif tipo == "excesso":
        # Up to one beyond its maximum.
        ultimo = list(pai).index(x)
        for _ in range(mais):
            pai.insert(ultimo + 1, copy.deepcopy(x))
    else:
        x.text = (x.text or "") + "\u2603,1"
    return novo, nome


def escrever(el, arquivo, codificacao):
    texto = ET.tostring(el, encoding="unicode")
    if codificacao == "UTF-16":
        dados = "\ufeff".encode("utf-16-le") + ('<?xml version="1.0" encoding="UTF-16"?>' + texto).encode("utf-16-le")
    elif codificacao == "ISO-8859-1":
        dados = ('<?xml version="1.0" encoding="ISO-8859-1"?>' + texto).encode("iso-8859-1", "xmlcharrefreplace")
    else:
        dados = ('<?xml version="1.0" encoding="UTF-8"?>' + texto).encode("utf-8")
    with open(arquivo, "wb") as f:
        f.write(dados)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--esquema", required=True)
    ap.add_argument("--raiz", required=True)
    ap.add_argument("--semente", type=int, required=True)
    ap.add_argument("--quantos", type=int, default=20)
    ap.add_argument("--mutacoes", type=int, default=4)
    ap.add_argument("--limite", type=int, default=3)
    ap.add_argument("--saida", required=True)
    ap.add_argument("--prefixo", default="")
    ap.add_argument("--parte", action="append", default=[])
    ap.add_argument("--fixo", action="append", default=[])
    ap.add_argument("--sem", action="append", default=[])
    ap.add_argument("--exigir", action="append", default=[])
    ap.add_argument("--grande", action="append", default=[])
    ap.add_argument("--codificacoes", default="UTF-8")
    ap.add_argument("--acerto", default="")
    args = ap.parse_args()
    pasta = os.path.dirname(os.path.abspath(args.esquema))
    partes = {}
    for p in args.parte:
        grupo, resto = p.split("=", 1)
        partes[grupo] = [(os.path.join(pasta, a.split(":")[0]), a.split(":")[1]) for a in resto.split(",")]
    fixos = [tuple(f.split("=", 1)) for f in args.fixo]
    grandes = {g.split("=")[0]: int(g.split("=")[1]) for g in args.grande}
    rnd = random.Random(args.semente)
    esquema = Esquema(args.esquema)
    g = Gerador(esquema, args, rnd, partes, fixos, set(args.sem), grandes)
    acerto = None
    if args.acerto:
        import importlib.util
        spec = importlib.util.spec_from_file_location("acerto", args.acerto)
        modulo = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(modulo)
        acerto = modulo.acertar
    os.makedirs(args.saida, exist_ok=True)
    codificacoes = args.codificacoes.split(",")
    indice = []
    modos = ["minimo", "maximo"] + ["variado"] * max(0, args.quantos - 2) + (["grande"] if grandes else [])
    for i, modo in enumerate(modos):
        doc = g.documento(args.raiz, modo)
        if acerto:
            acerto(doc, rnd, i)
        nome = "%s%03d.xml" % (args.prefixo, i)
        escrever(doc, os.path.join(args.saida, nome), codificacoes[i % len(codificacoes)])
        indice.append("valido\t" + nome)
        if modo == "grande":
            continue
        muts, pais = mutacoes(doc, g, rnd, args.mutacoes)
        for k, (tipo, alvo) in enumerate(muts):
            novo, campo = aplicar(doc, pais, tipo, alvo)
            m = "%s%03d-m%02d.xml" % (args.prefixo, i, k)
            escrever(novo, os.path.join(args.saida, m), "UTF-8")
            indice.append("mutacao\t%s\t%s\t%s" % (m, tipo, campo))
    with open(os.path.join(args.saida, "indice.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(indice) + "\n")


if __name__ == "__main__":
    main()
