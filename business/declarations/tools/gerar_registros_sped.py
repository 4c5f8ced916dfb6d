#!/usr/bin/env python3
"""Writes the register classes of a delimited layout from its table.

Input: a layout table (code, position, name, kind, size; one line per field,
registers in ascending code) and the layout it describes: "sped" (the SPED
Fiscal, data/SPEDFiscal.tsv, the default) or "dominio" (the Domínio
accounting import, data/DominioC.tsv). Output, in the folder given (names of
the SPED Fiscal; the Domínio's are TiposDominioC.h, BaseLayoutDominioC.h and
TiposDominioC.cpp):
  TiposSPEDFiscal.h      one class TRegistro<codigo> per register, with a
                         typed getter and setter per field, and the factories;
  BaseDeclaracaoSPED.h   TBaseDeclaracaoSPED, declaring one factory per register;
  TiposSPEDFiscal.cpp    the dictionary table.

Register objects are small values (the declaration and the code); the
accessors and factories are one-line inline calls into TRegistroGerado, so
nothing is instantiated per register and the generated code compiles fast. A field whose name is not an identifier ("Série") gets no
accessors: GetCampo and SetCampo reach it by position.
"""
import re
import sys
from collections import OrderedDict

PERFIS = {
    "sped": dict(tabela="data/SPEDFiscal.tsv", ns="spedfiscal", tipos="TiposSPEDFiscal",
                 base="BaseDeclaracaoSPED", classe="TBaseDeclaracaoSPED", dicionario="DicionarioSPEDFiscal",
                 titulo="SPED Fiscal", primeiro="Tipo", objeto="declaration"),
    "dominio": dict(tabela="data/DominioC.tsv", ns="dominio", tipos="TiposDominioC",
                    base="BaseLayoutDominioC", classe="TBaseLayoutDominioC", dicionario="DicionarioDominio",
                    titulo="Domínio", primeiro="Identificacao", objeto="layout"),
}
P = PERFIS["sped"]


def ler(caminho):
    registros = OrderedDict()
    with open(caminho, encoding="utf-8") as f:
        for n, linha in enumerate(f, 1):
            linha = linha.rstrip("\n")
            if not linha or linha.startswith("#"):
                continue
            partes = linha.split("\t")
            if len(partes) != 5:
                sys.exit(f"{caminho}:{n}: esperadas 5 colunas")
            codigo, pos, nome, tipo, tamanho = partes
            campos = registros.setdefault(codigo, [])
            if int(pos) != len(campos) + 1:
                sys.exit(f"{caminho}:{n}: posição {pos} fora de ordem em {codigo}")
            if not re.fullmatch(r"[XNDC$1-6]", tipo):
                sys.exit(f"{caminho}:{n}: tipo {tipo!r} desconhecido")
            campos.append((nome, tipo, int(tamanho)))
    codigos = list(registros)
    if codigos != sorted(codigos) or len(set(codigos)) != len(codigos):
        sys.exit(f"{caminho}: registros fora de ordem ou repetidos")
    for codigo, campos in registros.items():
        if campos[0] != (P["primeiro"], "X", 4):
            sys.exit(f"{caminho}: o campo 1 de {codigo} não é {P['primeiro']} X 4")
    return registros


IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
TIPOS = {
    "X": ("std::string", "std::string_view", "CampoTexto", "DefinirTexto"),
    "N": ("std::string", "std::string_view", "CampoTexto", "DefinirTexto"),
    "C": ("std::string", "std::string_view", "CampoTexto", "DefinirTexto"),
    "$": ("rtl::Currency", "rtl::Currency", "CampoMoeda", "DefinirMoeda"),
    "D": ("rtl::TDateTime", "rtl::TDateTime", "CampoData", "DefinirData"),
}
NUMERO = ("double", "double", "CampoNumero", "DefinirNumero")
RESERVADOS = {"GetCampo", "SetCampo"}


def c_str(texto):
    return '"' + "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else
                         "".join(f"\\{b:03o}" for b in c.encode("utf-8")) for c in texto) + '"'


def gerar(registros, destino):
    cab = f"// Generated from {P['tabela']} by tools/gerar_registros_sped.py: do not edit.\n"
    h = [cab, "#pragma once\n",
         f'#include "business/declarations/{P["base"]}.h"\n\n',
         f"namespace quarv::{P['ns']} {{\n\n"]
    for codigo, campos in registros.items():
        h.append(f"class TRegistro{codigo} final : public TRegistroGerado {{\npublic:\n"
                 "    using TRegistroGerado::TRegistroGerado;\n")
        for i, (nome, tipo, _) in enumerate(campos, 1):
            if not IDENT.fullmatch(nome):
                h.append(f"    // Field {i} has no accessors: GetCampo({i}) / SetCampo({i}, ...).\n")
                continue
            if "Get" + nome in RESERVADOS or "Set" + nome in RESERVADOS:
                # A field named "Campo": its accessors take no index, so they
                # overload the indexed ones, which stay visible.
                h.append("    using TRegistroGerado::GetCampo;\n    using TRegistroGerado::SetCampo;\n")
            ret, arg, ler_, definir = TIPOS.get(tipo, NUMERO)
            h.append(f"    {ret} Get{nome}() const {{ return {ler_}({i}); }}\n"
                     f"    void Set{nome}({arg} v) {{ {definir}({i}, v); }}\n")
        h.append("};\n\n")
    h.append("// The factories: a fresh line of the register, and its typed view.\n")
    for codigo in registros:
        h.append(f"inline TRegistro{codigo} {P['classe']}::Registro{codigo}() "
                 f'{{ return TRegistro{codigo}(shared_from_this(), "{codigo}", true); }}\n')
    h.append(f"\n}}  // namespace quarv::{P['ns']}\n")

    b = [cab, "#pragma once\n", "#include <memory>\n\n",
         '#include "business/declarations/Declaracoes.h"\n\n',
         f"namespace quarv::{P['ns']} {{\n\n"]
    for codigo in registros:
        b.append(f"class TRegistro{codigo};\n")
    b.append(f"\n// The {P['titulo']} layouts, built once per process on first use.\n"
             f"std::shared_ptr<TDicionarioGerado> {P['dicionario']}();\n\n"
             f"// The {P['titulo']} {P['objeto']} with one factory per register: each starts\n"
             "// a new current line of its register and hands back its typed view\n"
             f"// (defined with the register classes in {P['tipos']}.h).\n"
             f"class {P['classe']} : public TDeclaracao {{\npublic:\n"
             "    using TDeclaracao::TDeclaracao;\n")
    for codigo in registros:
        b.append(f"    TRegistro{codigo} Registro{codigo}();\n")
    b.append(f"}};\n\n}}  // namespace quarv::{P['ns']}\n")

    c = [cab, f'#include "business/declarations/{P["base"]}.h"\n\n',
         f"namespace quarv::{P['ns']} {{\n\nnamespace {{\n"
         "struct TCampo {\n    const char* Nome;\n    char Tipo;\n    short Tamanho;\n};\n"
         "struct TRegistro {\n    const char* Codigo;\n    short Primeiro;\n    short Quantidade;\n};\n\n"
         "const TCampo campos[] = {\n"]
    primeiro = 0
    tabela = []
    for codigo, campos in registros.items():
        c.append("    " + ", ".join(f"{{{c_str(n)}, '{t}', {s}}}" for n, t, s in campos) + ",\n")
        tabela.append(f'    {{"{codigo}", {primeiro}, {len(campos)}}},\n')
        primeiro += len(campos)
    c.append("};\n\nconst TRegistro registros[] = {\n")
    c.extend(tabela)
    c.append("};\n}  // namespace\n\n"
             f"std::shared_ptr<TDicionarioGerado> {P['dicionario']}() {{\n"
             "    static const std::shared_ptr<TDicionarioGerado> d = [] {\n"
             "        auto r = std::make_shared<TDicionarioGerado>();\n"
             "        for (const TRegistro& reg : registros) {\n"
             "            TListaDeEntradas& l = r->AdicionarRegistro(reg.Codigo);\n"
             "            for (int i = 0; i < reg.Quantidade; ++i) {\n"
             "                const TCampo& f = campos[reg.Primeiro + i];\n"
             "                l.AdicionarCampo(f.Tamanho, std::string(1, f.Tipo), f.Nome);\n"
             "            }\n"
             "        }\n"
             "        return r;\n"
             "    }();\n"
             "    return d;\n}\n\n")
    c.append(f"\n}}  // namespace quarv::{P['ns']}\n")

    for nome, partes in ((P["tipos"] + ".h", h), (P["base"] + ".h", b), (P["tipos"] + ".cpp", c)):
        texto = "".join(partes)
        with open(f"{destino}/{nome}", "w", encoding="utf-8") as f:
            f.write(texto)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] not in PERFIS):
        sys.exit("uso: gerar_registros_sped.py TABELA.tsv PASTA_DESTINO [sped|dominio]")
    if len(sys.argv) == 4:
        P = PERFIS[sys.argv[3]]
    gerar(ler(sys.argv[1]), sys.argv[2])
