#!/usr/bin/env python3
"""Writes the fixed tables of the NFS-e conversions and the city table.

    gerar_tabelas_nfse.py <data folder> <output folder> [iso-codes json]

From <data folder>/referencia/municipios-ibge-siafi.csv (IBGE code, name,
state code and the four-digit federal municipality code, TOM) it writes:

  <output>/REZoNFSeXTabelaTOM.inc   the 5,571 (IBGE, TOM) pairs in IBGE order
                                    and the range of each state
  <output>/data/REZoNFSeXServicos.ini  the city table: one section per
                                    municipality (Nome, UF, Provedor empty)
                                    and the national-standard section

and from the ISO 3166-1 list of the iso-codes package

  <output>/REZoNFSeXTabelaPaises.inc  the 248 countries in the fixed order of
                                      the country table, with their ISO
                                      numeric codes and the central bank's
                                      codes known so far (0 where unknown)

The outputs are committed; a test runs this script again and compares.
"""
import csv
import json
import os
import sys

UF_POR_CODIGO = {
    11: "RO", 12: "AC", 13: "AM", 14: "RR", 15: "PA", 16: "AP", 17: "TO",
    21: "MA", 22: "PI", 23: "CE", 24: "RN", 25: "PB", 26: "PE", 27: "AL",
    28: "SE", 29: "BA", 31: "MG", 32: "ES", 33: "RJ", 35: "SP", 41: "PR",
    42: "SC", 43: "RS", 50: "MS", 51: "MT", 52: "GO", 53: "DF",
}

# Where the federal table and the data set disagree, the federal table holds:
# Boa Esperanca do Norte (MT) carries the code 0000.
TOM_CORRIGIDO = {5101837: 0}

# The country table's rows in their fixed order (ISO 3166-1 alpha-2).
ORDEM_PAISES = (
    "AF AL CW DE BF AD AO AI AQ AG SA DZ AR AM AW AU AT AZ BS BH BD BB BY BE BZ BM MM BO BQ BA "
    "BW BV BR BN BG BI BT CV KY KH CM CA KZ QA CL CN TW CY CC CO KM CG CK KP KR CI HR CR KW CU "
    "BJ DK DM EC EG ER AE ES SI SK US EE ET FK FO PH FI FR GA GM GH GE GS GI GD GR GL GP GU GT "
    "GG GF GN GQ GW GY HT HM HN HK HU YE IM IN ID IQ IR IE IS IL IT JM JE JP JO KI LA LS LV LB "
    "LR LY LI LT LU MO MK MG MY MW MV ML MT MP MA MH MQ MU MR YT MX MD MC MN ME FM MS MZ NA NR "
    "CX NP NI NE NG NU NF NO NC PG NZ VU OM UM NL PW PK PS PA PY PE PN PF PL PT PR KE KG GB CF "
    "DO RE ZW RO RW RU SB EH SV WS AS BL KN SX SM MF PM VC SH LC ST SN SC SL RS SG SY SO LK SZ "
    "SJ ZA SD SS SE CH SR TJ TH TZ TF IO DJ TD CZ TL TG TK TO TT TN TC TM TR TV UA UG UY UZ VA "
    "VE VN VG VI WF FJ CD ZM"
).split()

# The central bank's country codes known so far; the others stay 0 (no
# match) until the bank's table is supplied.
BACEN = {
    "AF": 132, "CW": 200, "DE": 230, "AR": 639, "BR": 1058, "CV": 1279,
    "CN": 1600, "US": 2496, "PT": 6076, "SS": 7600, "ZM": 8907,
}

CABECALHO_INI = """\
; Tabela de municipios e provedores de NFS-e.
;
; Uma secao por provedor (nome do provedor como aparece na chave Provedor)
; e uma secao por municipio (codigo IBGE de 7 digitos).
;
; Chaves de uma secao de municipio: Nome, UF, Provedor, Versao (padrao 1.00),
; Params, Pro<Operacao> e Hom<Operacao> (enderecos de producao e homologacao;
; toda operacao sem chave propria usa o endereco de Recepcionar da mesma
; secao), ProLinkURL/HomLinkURL, ProNameSpace/HomNameSpace,
; ProXMLNameSpace/HomXMLNameSpace e ProSoapAction/HomSoapAction.
; O que a secao do municipio nao informa vem da secao do seu provedor.
;
; Params=Chave1:Valor1[|Chave2:Valor2|Chave3:Valor31,Valor32...]
;   chaves separadas por "|", toda chave termina com ":";
;   uma chave logica nao precisa de valor: basta estar presente;
;   uma chave pode ter varios valores separados por ",".
;
; Os municipios estao todos aqui sem provedor; cada provedor municipal
; acrescenta as suas cidades, versoes e enderecos.
"""

PADRAO_NACIONAL = """\
[PadraoNacional]
ProRecepcionar=https://sefin.nfse.gov.br/sefinnacional
HomRecepcionar=https://sefin.producaorestrita.nfse.gov.br/SefinNacional
ProConsultarDFe=https://adn.nfse.gov.br/contribuintes
HomConsultarDFe=https://adn.producaorestrita.nfse.gov.br/contribuintes
ProLinkURL=https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=%CodVerif%
HomLinkURL=https://www.producaorestrita.nfse.gov.br/ConsultaPublica/?tpc=1&chave=%CodVerif%
"""


def ler_municipios(pasta_dados):
    caminho = os.path.join(pasta_dados, "referencia", "municipios-ibge-siafi.csv")
    with open(caminho, encoding="utf-8", newline="") as f:
        linhas = list(csv.DictReader(f))
    municipios = []
    for l in linhas:
        ibge = int(l["codigo_ibge"])
        tom = TOM_CORRIGIDO.get(ibge, int(l["siafi_id"]))
        municipios.append((ibge, tom, l["nome"].strip(), UF_POR_CODIGO[int(l["codigo_uf"])]))
    municipios.sort()
    ibges = [m[0] for m in municipios]
    toms = [m[1] for m in municipios]
    if len(set(ibges)) != len(ibges) or len(set(toms)) != len(toms):
        raise SystemExit("pares repetidos na tabela de municipios")
    if not all(0 <= t <= 9997 for t in toms):
        raise SystemExit("codigo TOM fora de 0..9997")
    return municipios


def escrever(caminho, texto):
    with open(caminho, "w", encoding="utf-8", newline="") as f:
        f.write(texto)


def tabela_tom(municipios):
    saida = [
        "// Generated by fiscal/nfse/tools/gerar_tabelas_nfse.py from",
        "// data/referencia/municipios-ibge-siafi.csv; do not edit.",
        "// The (IBGE, TOM) pairs in IBGE order, and each state's first pair,",
        "// count and lowest and highest IBGE code.",
        "#define QUARV_PARES_TOM \\",
    ]
    linha = []
    for ibge, tom, _, _ in municipios:
        linha.append("{%d, %d}," % (ibge, tom))
        if len(linha) == 6:
            saida.append("    " + " ".join(linha) + " \\")
            linha = []
    if linha:
        saida.append("    " + " ".join(linha) + " \\")
    saida[-1] = saida[-1][:-2]
    saida.append("")
    saida.append("#define QUARV_FAIXAS_UF \\")
    inicio = 0
    while inicio < len(municipios):
        uf = municipios[inicio][0] // 100000
        fim = inicio
        while fim < len(municipios) and municipios[fim][0] // 100000 == uf:
            fim += 1
        saida.append("    {%d, %d, %d, %d, %d}, \\" % (
            uf, municipios[inicio][0], municipios[fim - 1][0], inicio, fim - inicio))
        inicio = fim
    saida[-1] = saida[-1][:-2]
    saida.append("")
    return "\n".join(saida)


def tabela_cidades(municipios):
    partes = [CABECALHO_INI, "\n", PADRAO_NACIONAL]
    for ibge, _, nome, uf in municipios:
        partes.append("\n[%d]\nNome=%s\nUF=%s\nProvedor=\n" % (ibge, nome, uf))
    return "".join(partes).replace("\n", "\r\n")


def tabela_paises(caminho_iso):
    with open(caminho_iso, encoding="utf-8") as f:
        iso = {p["alpha_2"]: int(p["numeric"]) for p in json.load(f)["3166-1"]}
    saida = [
        "// Generated by fiscal/nfse/tools/gerar_tabelas_nfse.py from the ISO 3166-1",
        "// list of the iso-codes package; do not edit. Rows: alpha-2, the central",
        "// bank's code (0 while unknown), ISO numeric code.",
        "#define QUARV_PAISES \\",
    ]
    for sigla in ORDEM_PAISES:
        saida.append('    {"%s", %d, %d}, \\' % (sigla, BACEN.get(sigla, 0), iso[sigla]))
    saida[-1] = saida[-1][:-2]
    saida.append("")
    return "\n".join(saida)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    pasta_dados, pasta_saida = sys.argv[1], sys.argv[2]
    caminho_iso = sys.argv[3] if len(sys.argv) > 3 else "/usr/share/iso-codes/json/iso_3166-1.json"
    municipios = ler_municipios(pasta_dados)
    os.makedirs(os.path.join(pasta_saida, "data"), exist_ok=True)
    escrever(os.path.join(pasta_saida, "REZoNFSeXTabelaTOM.inc"), tabela_tom(municipios))
    escrever(os.path.join(pasta_saida, "data", "REZoNFSeXServicos.ini"), tabela_cidades(municipios))
    escrever(os.path.join(pasta_saida, "REZoNFSeXTabelaPaises.inc"), tabela_paises(caminho_iso))


if __name__ == "__main__":
    main()
