#!/usr/bin/env python3
"""Writes the Sintegra record classes from the layout table.

Input: data/Sintegra.tsv (code, position, name, kind, size, start column; one
line per field, records in the file's order). Output, in the folder given:
  BaseDeclaracaoSintegra.h  TBaseDeclaracaoSintegra with one factory per
                            record (NovoRegistro<codigo>);
  TiposSintegra.h           one class TRegistro<codigo> per record, with a
                            typed getter and setter per named field;
  TiposSintegra.cpp         the dictionary table.

The table is checked: field 1 is Tipo N 2; every record but 90 covers the
126 columns without gap or overlap; names are unique within a record. A
nameless field (a blank area) gets no accessors.
"""
import re
import sys
from collections import OrderedDict

LARGURA = 126
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
TIPOS = {
    "X": ("std::string", "std::string_view", "CampoTexto", "DefinirTexto"),
    "N": ("std::string", "std::string_view", "CampoTexto", "DefinirTexto"),
    "$": ("rtl::Currency", "rtl::Currency", "CampoMoeda", "DefinirMoeda"),
    "D": ("rtl::TDateTime", "rtl::TDateTime", "CampoData", "DefinirData"),
    "3": ("double", "double", "CampoNumero", "DefinirNumero"),
}


def ler(caminho):
    registros = OrderedDict()
    with open(caminho, encoding="utf-8") as f:
        for n, linha in enumerate(f, 1):
            linha = linha.rstrip("\n")
            if not linha or linha.startswith("#"):
                continue
            partes = linha.split("\t")
            if len(partes) != 6:
                sys.exit(f"{caminho}:{n}: esperadas 6 colunas")
            codigo, pos, nome, tipo, tamanho, inicio = partes
            campos = registros.setdefault(codigo, [])
            if int(pos) != len(campos) + 1:
                sys.exit(f"{caminho}:{n}: posição {pos} fora de ordem em {codigo}")
            if tipo not in TIPOS:
                sys.exit(f"{caminho}:{n}: tipo {tipo!r} desconhecido")
            if nome and not IDENT.fullmatch(nome):
                sys.exit(f"{caminho}:{n}: nome {nome!r} inválido")
            campos.append((nome, tipo, int(tamanho), int(inicio)))
    for codigo, campos in registros.items():
        if campos[0][:3] != ("Tipo", "N", 2) or campos[0][3] != 1:
            sys.exit(f"{caminho}: o campo 1 de {codigo} não é Tipo N 2")
        nomes = [c[0] for c in campos if c[0]]
        if len(nomes) != len(set(nomes)):
            sys.exit(f"{caminho}: nomes repetidos em {codigo}")
        coluna = 1
        for nome, _, tamanho, inicio in campos:
            if codigo != "90" and inicio != coluna:
                sys.exit(f"{caminho}: {codigo}.{nome or '-'} começa em {inicio}, esperado {coluna}")
            if inicio < coluna or inicio + tamanho - 1 > LARGURA:
                sys.exit(f"{caminho}: {codigo}.{nome or '-'} fora da linha")
            coluna = inicio + tamanho
        if codigo != "90" and coluna != LARGURA + 1:
            sys.exit(f"{caminho}: {codigo} termina na coluna {coluna - 1}")
    return registros


def gerar(registros, destino):
    cab = "// Generated from data/Sintegra.tsv by tools/gerar_registros_sintegra.py: do not edit.\n"
    h = [cab, "#pragma once\n", '#include "business/declarations/BaseDeclaracaoSintegra.h"\n\n',
         "namespace quarv::sintegra {\n\n"]
    for codigo, campos in registros.items():
        h.append(f"class TRegistro{codigo} final : public TRegistroGerado {{\npublic:\n"
                 "    using TRegistroGerado::TRegistroGerado;\n")
        for i, (nome, tipo, _, _) in enumerate(campos, 1):
            if not nome:
                continue
            ret, arg, ler_, definir = TIPOS[tipo]
            h.append(f"    {ret} Get{nome}() const {{ return {ler_}({i}); }}\n"
                     f"    void Set{nome}({arg} v) {{ {definir}({i}, v); }}\n")
        h.append("};\n\n")
    h.append("// The factories: a fresh line of the record, and its typed view.\n")
    for codigo in registros:
        h.append(f"inline TRegistro{codigo} TBaseDeclaracaoSintegra::NovoRegistro{codigo}() "
                 f'{{ return TRegistro{codigo}(shared_from_this(), "{codigo}", true); }}\n')
    h.append("\n}  // namespace quarv::sintegra\n")

    b = [cab, "#pragma once\n", "#include <memory>\n\n", '#include "business/declarations/Declaracoes.h"\n\n',
         "namespace quarv::sintegra {\n\n"]
    for codigo in registros:
        b.append(f"class TRegistro{codigo};\n")
    b.append("\n// The Sintegra layouts, built once per process on first use.\n"
             "std::shared_ptr<TDicionarioGerado> DicionarioSintegra();\n\n"
             "// The Sintegra declaration with one factory per record: each starts a new\n"
             "// current line of its record and hands back its typed view (defined with\n"
             "// the record classes in TiposSintegra.h).\n"
             "class TBaseDeclaracaoSintegra : public TDeclaracao {\npublic:\n"
             "    using TDeclaracao::TDeclaracao;\n")
    for codigo in registros:
        b.append(f"    TRegistro{codigo} NovoRegistro{codigo}();\n")
    b.append("};\n\n}  // namespace quarv::sintegra\n")

    c = [cab, '#include "business/declarations/BaseDeclaracaoSintegra.h"\n\n',
         "namespace quarv::sintegra {\n\nnamespace {\n"
         "struct TCampo {\n    const char* Nome;\n    char Tipo;\n    short Tamanho;\n    short Inicio;\n};\n"
         "struct TRegistro {\n    const char* Codigo;\n    short Primeiro;\n    short Quantidade;\n};\n\n"
         "const TCampo campos[] = {\n"]
    primeiro = 0
    tabela = []
    for codigo, campos in registros.items():
        c.append("    " + ", ".join(f'{{"{n}", \'{t}\', {s}, {i}}}' for n, t, s, i in campos) + ",\n")
        tabela.append(f'    {{"{codigo}", {primeiro}, {len(campos)}}},\n')
        primeiro += len(campos)
    c.append("};\n\nconst TRegistro registros[] = {\n")
    c.extend(tabela)
    c.append("};\n}  // namespace\n\n"
             "std::shared_ptr<TDicionarioGerado> DicionarioSintegra() {\n"
             "    static const std::shared_ptr<TDicionarioGerado> d = [] {\n"
             "        auto r = std::make_shared<TDicionarioGerado>();\n"
             "        for (const TRegistro& reg : registros) {\n"
             "            TListaDeEntradas& l = r->AdicionarRegistro(reg.Codigo);\n"
             "            for (int i = 0; i < reg.Quantidade; ++i) {\n"
             "                const TCampo& f = campos[reg.Primeiro + i];\n"
             "                l.AdicionarCampoPosicional(f.Inicio, f.Tamanho, std::string(1, f.Tipo), f.Nome);\n"
             "            }\n"
             "        }\n"
             "        return r;\n"
             "    }();\n"
             "    return d;\n}\n\n}  // namespace quarv::sintegra\n")

    for nome, partes in (("TiposSintegra.h", h), ("BaseDeclaracaoSintegra.h", b), ("TiposSintegra.cpp", c)):
        with open(f"{destino}/{nome}", "w", encoding="utf-8") as f:
            f.write("".join(partes))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("uso: gerar_registros_sintegra.py Sintegra.tsv PASTA_DESTINO")
    gerar(ler(sys.argv[1]), sys.argv[2])
