#!/usr/bin/env python3
"""Checks JSON bodies against the schemas of an OpenAPI 3.0 description.

Usage: validar_openapi.py [--campos] openapi.yaml corpos.json

corpos.json is a list of {"esquema": name, "json": text}. Each text is read
and checked against components/schemas/<name>: types (with "nullable"),
required properties, enumerations, string lengths and patterns, number
bounds, array items and the combinators allOf, anyOf and oneOf, resolving
"$ref" inside the document. A small structural check of our own: the
validators that know the OpenAPI dialect are not packaged for this system.
Prints one line per fault and exits 1 when there is any. With --campos it
lists instead each property of each body, what it is (a group, a list or a
plain field) and whether the description requires it.
"""
import json
import re
import sys

import yaml


def resolver(doc, ref):
    if not ref.startswith("#/"):
        raise ValueError("referência externa não suportada: " + ref)
    node = doc
    for parte in ref[2:].split("/"):
        node = node[parte.replace("~1", "/").replace("~0", "~")]
    return node


def tipo_ok(valor, tipo):
    if tipo == "string":
        return isinstance(valor, str)
    if tipo == "integer":
        return isinstance(valor, int) and not isinstance(valor, bool)
    if tipo == "number":
        return isinstance(valor, (int, float)) and not isinstance(valor, bool)
    if tipo == "boolean":
        return isinstance(valor, bool)
    if tipo == "array":
        return isinstance(valor, list)
    if tipo == "object":
        return isinstance(valor, dict)
    return True


def validar(doc, esquema, valor, caminho, erros, conhecidas=None):
    """conhecidas: the properties of the schema an allOf part belongs to.
    Two faults of the description are passed over: a "required" name that
    no part of the schema defines (CobVGerada's "logradouro", the list's
    "idCob"), and oneOf alternatives that do not exclude each other (the
    withdrawal's "saque" or "troco"): the one whose properties hold every
    key of the value is taken."""
    if "$ref" in esquema:
        validar(doc, resolver(doc, esquema["$ref"]), valor, caminho, erros, conhecidas)
        return
    if valor is None:
        if not esquema.get("nullable", False) and "type" in esquema:
            erros.append(f"{caminho}: nulo não permitido")
        return
    if "allOf" in esquema:
        todas = set(propriedades(doc, esquema)[0]) | (conhecidas or set())
        for sub in esquema["allOf"]:
            validar(doc, sub, valor, caminho, erros, todas)
    for chave in ("anyOf", "oneOf"):
        if chave in esquema:
            validos = 0
            cobrem = 0
            for sub in esquema[chave]:
                e = []
                validar(doc, sub, valor, caminho, e)
                validos += not e
                if not e and isinstance(valor, dict) and set(valor) <= set(propriedades(doc, sub)[0]):
                    cobrem += 1
            if chave == "oneOf" and validos > 1 and cobrem == 1:
                validos = 1
            if validos == 0 or (chave == "oneOf" and validos > 1):
                erros.append(f"{caminho}: {validos} alternativas de {chave} aceitam o valor")
    tipo = esquema.get("type")
    if tipo and not tipo_ok(valor, tipo):
        erros.append(f"{caminho}: esperado {tipo}, veio {type(valor).__name__}")
        return
    if "enum" in esquema and valor not in esquema["enum"]:
        erros.append(f"{caminho}: {valor!r} fora de {esquema['enum']}")
    if isinstance(valor, str):
        if "maxLength" in esquema and len(valor) > esquema["maxLength"]:
            erros.append(f"{caminho}: mais de {esquema['maxLength']} caracteres")
        if "minLength" in esquema and len(valor) < esquema["minLength"]:
            erros.append(f"{caminho}: menos de {esquema['minLength']} caracteres")
        padrao = esquema.get("pattern")
        # Some patterns of the description are written as /literals/.
        if padrao and len(padrao) > 1 and padrao.startswith("/") and padrao.endswith("/"):
            padrao = padrao[1:-1]
        if padrao and not re.search(padrao, valor):
            erros.append(f"{caminho}: {valor!r} não segue {esquema['pattern']}")
    if isinstance(valor, (int, float)) and not isinstance(valor, bool):
        if "minimum" in esquema and valor < esquema["minimum"]:
            erros.append(f"{caminho}: abaixo de {esquema['minimum']}")
        if "maximum" in esquema and valor > esquema["maximum"]:
            erros.append(f"{caminho}: acima de {esquema['maximum']}")
    if isinstance(valor, list) and "items" in esquema:
        for i, item in enumerate(valor):
            validar(doc, esquema["items"], item, f"{caminho}[{i}]", erros)
    if isinstance(valor, dict):
        definidas = set(esquema.get("properties", {})) | (conhecidas or set())
        for req in esquema.get("required", []):
            if req not in valor and req in definidas:
                erros.append(f"{caminho}: falta {req}")
        props = esquema.get("properties", {})
        for nome, sub in props.items():
            if nome in valor:
                validar(doc, sub, valor[nome], f"{caminho}.{nome}", erros)
        adicionais = esquema.get("additionalProperties", True)
        if adicionais is False:
            for nome in valor:
                if nome not in props:
                    erros.append(f"{caminho}: propriedade {nome} não prevista")


def resolvido(doc, esquema):
    while "$ref" in esquema:
        esquema = resolver(doc, esquema["$ref"])
    return esquema


def e_objeto(doc, esquema):
    esquema = resolvido(doc, esquema)
    if esquema.get("type") == "object" or "properties" in esquema:
        return True
    if "type" in esquema:
        return False
    return any(e_objeto(doc, s) for k in ("allOf", "oneOf", "anyOf") for s in esquema.get(k, []))


def propriedades(doc, esquema):
    """The properties and the required names of a schema, its allOf merged;
    the properties of its oneOf and anyOf alternatives too, none of them
    required."""
    esquema = resolvido(doc, esquema)
    props, obrig = dict(esquema.get("properties", {})), set(esquema.get("required", []))
    for s in esquema.get("allOf", []):
        p, o = propriedades(doc, s)
        props.update(p)
        obrig |= o
    for k in ("oneOf", "anyOf"):
        for s in esquema.get(k, []):
            for nome, sub in propriedades(doc, s)[0].items():
                props.setdefault(nome, sub)
    return props, obrig


def tipo_de(doc, esquema):
    """What a property is: "grupo" (an object), "lista" (an array) or "campo"."""
    if e_objeto(doc, esquema):
        return "grupo"
    r = resolvido(doc, esquema)
    if r.get("type") == "array" or "items" in r:
        return "lista"
    return "campo"


def campos(doc, esquema, valor, caminho, saida):
    """Each property of the body, required or not."""
    esquema = resolvido(doc, esquema)
    if isinstance(valor, list):
        itens = esquema.get("items")
        for s in esquema.get("allOf", []):
            itens = itens or resolvido(doc, s).get("items")
        for i, item in enumerate(valor):
            if itens:
                campos(doc, itens, item, f"{caminho}/{i}", saida)
        return
    if not isinstance(valor, dict):
        return
    props, obrig = propriedades(doc, esquema)
    for nome, sub in props.items():
        if nome not in valor:
            continue
        aqui = f"{caminho}/{nome}" if caminho else nome
        saida.append(("obrigatorio" if nome in obrig else "opcional", tipo_de(doc, sub), aqui))
        campos(doc, sub, valor[nome], aqui, saida)


def listar_campos(doc, corpos):
    """--campos: one line per property of each body, tab separated: the
    body's index, "obrigatorio" or "opcional", "grupo", "lista" or "campo",
    its path."""
    esquemas = doc["components"]["schemas"]
    for i, c in enumerate(corpos):
        saida = []
        campos(doc, esquemas[c["esquema"]], json.loads(c["json"]), "", saida)
        for obrigacao, tipo, caminho in saida:
            print(f"{i}\t{obrigacao}\t{tipo}\t{caminho}")


def main():
    listar = sys.argv[1] == "--campos"
    if listar:
        del sys.argv[1]
    with open(sys.argv[1], encoding="utf-8") as f:
        doc = yaml.safe_load(f)
    with open(sys.argv[2], encoding="utf-8") as f:
        corpos = json.load(f)
    if listar:
        listar_campos(doc, corpos)
        return
    esquemas = doc["components"]["schemas"]
    falhas = 0
    for i, c in enumerate(corpos):
        nome = c["esquema"]
        if nome not in esquemas:
            print(f"{i} {nome}: esquema desconhecido")
            falhas += 1
            continue
        erros = []
        validar(doc, esquemas[nome], json.loads(c["json"]), nome, erros)
        for e in erros:
            print(f"{i} {e}\n  {c['json']}")
        falhas += len(erros)
    print(f"{len(corpos)} corpos, {falhas} falhas")
    sys.exit(1 if falhas else 0)


if __name__ == "__main__":
    main()
