#!/usr/bin/env python3
"""Checks JSON bodies against the schemas of an OpenAPI 3.0 description.

Usage: validar_openapi.py openapi.yaml corpos.json

corpos.json is a list of {"esquema": name, "json": text}. Each text is read
and checked against components/schemas/<name>: types (with "nullable"),
required properties, enumerations, string lengths and patterns, number
bounds, array items and the combinators allOf, anyOf and oneOf, resolving
"$ref" inside the document. A small structural check of our own: the
validators that know the OpenAPI dialect are not packaged for this system.
Prints one line per fault and exits 1 when there is any.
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


def validar(doc, esquema, valor, caminho, erros):
    if "$ref" in esquema:
        validar(doc, resolver(doc, esquema["$ref"]), valor, caminho, erros)
        return
    if valor is None:
        if not esquema.get("nullable", False) and "type" in esquema:
            erros.append(f"{caminho}: nulo não permitido")
        return
    for sub in esquema.get("allOf", []):
        validar(doc, sub, valor, caminho, erros)
    for chave in ("anyOf", "oneOf"):
        if chave in esquema:
            validos = 0
            for sub in esquema[chave]:
                e = []
                validar(doc, sub, valor, caminho, e)
                validos += not e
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
        for req in esquema.get("required", []):
            if req not in valor:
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


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        doc = yaml.safe_load(f)
    with open(sys.argv[2], encoding="utf-8") as f:
        corpos = json.load(f)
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
