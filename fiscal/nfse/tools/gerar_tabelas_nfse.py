#!/usr/bin/env python3
"""Writes the fixed tables of the NFS-e conversions, the city table and the
service-code table.

    gerar_tabelas_nfse.py <data folder> <output folder> [iso-codes json]

From <data folder>/referencia/municipios-ibge-siafi.csv (IBGE code, name,
state code and the four-digit federal municipality code, TOM) it writes:

  <output>/REZoNFSeXTabelaTOM.inc   the 5,571 (IBGE, TOM) pairs in IBGE order
                                    and the range of each state
  <output>/data/REZoNFSeXServicos.ini  the city table: the 44 provider
                                    sections, then one section per
                                    municipality (Nome, UF, Provedor and,
                                    where known, Versao and Params)

The provider of a municipality comes from the rows below (CIDADES) and, when
present, from <data folder>/referencia/nfse-municipios-provedores.csv
("codigo_ibge;provedor;versao;params", one municipality a line; a later row
wins). Every other municipality names the national standard (PadraoNacional,
version 1.00), which every municipality must adhere to since 1 January 2026
(Lei Complementar 214/2025, art. 62); its addresses come from the provider
section [PadraoNacional]. Addresses, links, namespaces and SOAP actions come only from
<data folder>/referencia/nfse-enderecos.csv when present ("secao;chave;valor":
the section is an IBGE code or one of the 44 provider names, the key one of
the address, link, namespace, SOAP-action or "Params" keys); none is typed
here but the national standard's. The namespaces of NAMESPACES are read from
the members' published schemas under <data folder>/schemas/nfse.

From <data folder>/referencia/paises-bacen-iso.csv (ISO alpha-2, the central
bank's code, names) and the ISO 3166-1 list of the iso-codes package:

  <output>/REZoNFSeXTabelaPaises.inc  the 248 countries in the fixed order of
                                      the country table, with the central
                                      bank's and the ISO numeric codes

From <data folder>/referencia/lista-servicos-lc116.csv ("item;descricao"):

  <output>/data/TabServicos.ini     one section per item's digits ("0107")
                                    with its Descricao, the law's own notes
                                    in parentheses left out, vetoed items
                                    left out

From the same municipalities:

  <output>/data/CidadesISSGoiania.txt  one municipality a line, "code
                                    without its first digit;name;UF", in
                                    IBGE order (the names one provider's
                                    reader takes, shipped beside the programs)

It prints the counts. The outputs are committed; a test runs this script
again and compares.
"""
import csv
import json
import os
import re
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

# Rows the central bank's table lists under another letter pair: the two
# parts of Saint Martin stand under SM, Bonaire under the former AN.
TERRITORIOS = {
    "MF": ("SM", "Parte Francesa"),
    "SX": ("SM", "Parte Holandesa"),
    "BQ": ("AN", "Bonaire"),
}

# The 44 provider sections, in this order.
PROVEDORES = (
    "ABase Agili Bauhaus Betha CIGA Citta Coplan DataSmart Desenvolve Elmar EloTech Equiplano "
    "Facundo FGMaiss Fiorilli FISSLex GeisWeb Ginfes Giss Horus IPM ISSDSF ISSLegal ISSMap ISSNet "
    "Kalana NFEletronica NFSeBrasil PadraoNacional PriMax Publica PublicSoft SafeWeb Sam SH3 Siam "
    "SigISSWeb SimplISS Sintese SpeedGov SystemPro TcheInfo Tributus WebFisco"
).split()

# The municipalities whose provider the table's own rows give (code:
# provider, version, Params): the first five of the table as it came, then
# each municipality that a member serves by its own name or by naming it
# (the cities of the members' own descriptions; the version theirs).
# Itacoatiara's row came with "Assinar:NaoAssinar", which the schema its
# member validates against (one that requires the signature) contradicts:
# the schema holds. Alta Floresta D'Oeste's row came without a provider: the
# shop there chooses in Parametros > NFS-e the national standard or the
# member and version its city uses (written into the user's table).
CIDADES = {
    1100015: ("", "", ""),
    1100023: ("Fiorilli", "2.00", ""),
    1200203: ("Betha", "", ""),
    1301902: ("Fiorilli", "2.00", ""),
    5216403: ("PadraoNacional", "", ""),
    5221858: ("Governa", "1.01", "VersaoArquivo:1|VersaoImpressao:3"),
    1100205: ("ISSPortoVelho", "2.00", ""),
    2304400: ("ISSFortaleza", "", ""),
    2408102: ("ISSNatal", "", ""),
    2507507: ("SisPMJP", "2.02", ""),
    2611606: ("ISSRecife", "", ""),
    2707701: ("Kalana", "", ""),
    2905701: ("ISSCamacari", "2.01", ""),
    2927408: ("ISSSalvador", "", ""),
    3106200: ("BHISS", "", ""),
    3151206: ("Contass", "", ""),
    3205309: ("ISSVitoria", "2.00", ""),
    3304557: ("ISSRio", "", ""),
    3505708: ("ISSBarueri", "", ""),
    3509502: ("ISSCampinas", "2.03", ""),
    3526803: ("ISSLencois", "", ""),
    3547304: ("NFEletronica", "", ""),
    3550308: ("ISSSaoPaulo", "", ""),
    4103701: ("ISSCambe", "", ""),
    4106902: ("ISSCuritiba", "", ""),
    4108304: ("Lexsom", "", ""),
    4125506: ("ISSSJP", "", ""),
    4209102: ("ISSJoinville", "2.04", ""),
    4314902: ("BHISS", "", ""),
    5208707: ("ISSGoiania", "2.00", ""),
}

# The keys the table's own rows give besides the addresses: the namespaces
# of the messages as the members' published schemas (data/schemas/nfse)
# declare them, read from the schema when the table is written (section,
# key without its "Pro"/"Hom", schema, the whole target namespace, only its
# scheme and host, or its folder up to the last "/"), and the keys a
# member's description gives the table with no value.
NAMESPACES = (
    ("Betha", "XMLNameSpace", "Betha/2.02/nfse_v202.xsd", "inteiro"),
    ("2304400", "XMLNameSpace", "Ginfes/3/servico_enviar_lote_rps_envio_v03.xsd", "host"),
    ("4125506", "XMLNameSpace", "Ginfes/3/servico_enviar_lote_rps_envio_v03.xsd", "host"),
    ("Ginfes", "XMLNameSpace", "Ginfes/3/servico_enviar_lote_rps_envio_v03.xsd", "host"),
    ("Giss", "XMLNameSpace", "GISS/2.04/enviar-lote-rps-envio-v2_04.xsd", "host"),
    ("ISSDSF", "XMLNameSpace", "DSF/1/ReqEnvioLoteRPS.xsd", "host"),
    ("ISSNet", "XMLNameSpace", "ISSNet/1.00/servico_enviar_lote_rps_envio.xsd", "pasta"),
    ("SimplISS", "XMLNameSpace", "SimplISS/3/nfse_3.xsd", "inteiro"),
)
CHAVES_VAZIAS = {"Kalana": ("ProConsultarNFSe", "ProCancelarNFSe")}
# The service namespaces a member's layout gives as its city's service host
# with no path, where no schema carries it (section, key, value): Belo
# Horizonte's (BHISS).
NAMESPACES_DE_SERVICO = (("3106200", "NameSpace", "http://ws.bhiss.pbh.gov.br"),)

# The provider of a municipality that no row above or file names.
PADRAO = ("PadraoNacional", "1.00", "")

VERSOES = {"1.00", "1.01", "1.02", "1.03", "2.00", "2.01", "2.02", "2.03", "2.04"}

OPERACOES = (
    "Recepcionar ConsultarSituacao ConsultarLote ConsultarNFSeRps ConsultarNFSe ConsultarLinkNFSe "
    "CancelarNFSe GerarNFSe RecepcionarSincrono SubstituirNFSe AbrirSessao FecharSessao GerarToken "
    "EnviarEvento ConsultarEvento ConsultarDFe ConsultarParam ConsultarNFSePorChave "
    "ConsultarNFSePorFaixa ConsultarNFSeServicoPrestado ConsultarNFSeServicoTomado TesteEnvio "
    "ConsultarSeqRps"
).split()
CHAVES_ENDERECO = {a + o for a in ("Pro", "Hom") for o in OPERACOES + ["LinkURL", "NameSpace", "XMLNameSpace", "SoapAction"]}
CHAVES_ENDERECO.add("Params")

# The law's own notes on an item's wording.
NOTA_LEI = re.compile(r"\s*\((?:Redação dada|Incluíd[oa]|Vide|Revogad[oa])[^()]*\)")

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
; Enderecos, links, namespaces e SOAP actions vem somente dos arquivos
; publicados pelos provedores e prefeituras (nfse-enderecos.csv) e, os
; namespaces das mensagens, dos schemas publicados de cada provedor.
;
; Origem das linhas: uma secao para cada municipio da tabela de municipios do
; IBGE e da Receita Federal (data/referencia/municipios-ibge-siafi.csv), com
; nome e UF; escrita por fiscal/nfse/tools/gerar_tabelas_nfse.py (nao editar a
; mao). Municipio cujo provedor esta tabela nao conhece usa o padrao nacional
; da NFS-e (Provedor=PadraoNacional, Versao=1.00, enderecos da secao
; [PadraoNacional]): desde 1 de janeiro de 2026 todo municipio deve aderir ao
; padrao nacional da NFS-e (Lei Complementar 214/2025, art. 62). Os municipios
; atendidos por um provedor com sistema proprio conhecido trazem esse provedor.
; Um municipio com Provedor vazio espera a escolha da loja em Parametros >
; NFS-e: o padrao nacional, ou o provedor e a versao que o municipio usa,
; gravados no arquivo do usuario (abaixo).
; Um municipio sem o endereco de uma operacao recusa-a antes de montar a
; mensagem; o usuario informa os enderecos (e o namespace que o provedor
; exige) em Parametros > NFS-e, gravados no arquivo REZoNFSeXServicos.ini da
; pasta da configuracao "nfse.path_config", cujas chaves valem sobre as desta
; tabela, uma a uma.
"""

PADRAO_NACIONAL = """\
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


def tabela_cidades_issgoiania(municipios):
    return "".join("%s;%s;%s\r\n" % (str(ibge)[1:], nome, uf) for ibge, _, nome, uf in municipios)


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


def ler_csv(caminho, delimitador):
    with open(caminho, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter=delimitador))


def ler_provedores(pasta_dados, codigos):
    """The (provider, version, Params) of each municipality that has one."""
    cidades = dict(CIDADES)
    caminho = os.path.join(pasta_dados, "referencia", "nfse-municipios-provedores.csv")
    if os.path.exists(caminho):
        for n, l in enumerate(ler_csv(caminho, ";"), start=2):
            ibge = int(l["codigo_ibge"])
            provedor, versao = l["provedor"].strip(), (l.get("versao") or "").strip()
            if ibge not in codigos:
                raise SystemExit("%s:%d: municipio %d desconhecido" % (caminho, n, ibge))
            if not provedor or not provedor.isalnum():
                raise SystemExit("%s:%d: provedor invalido" % (caminho, n))
            if versao and versao not in VERSOES:
                raise SystemExit("%s:%d: versao %s invalida" % (caminho, n, versao))
            cidades[ibge] = (provedor, versao, (l.get("params") or "").strip())
    return cidades


def ler_enderecos(pasta_dados, codigos):
    """The address keys of each section (IBGE code text or provider name)."""
    enderecos = {}
    caminho = os.path.join(pasta_dados, "referencia", "nfse-enderecos.csv")
    if not os.path.exists(caminho):
        return enderecos
    for n, l in enumerate(ler_csv(caminho, ";"), start=2):
        secao, chave, valor = l["secao"].strip(), l["chave"].strip(), l["valor"].strip()
        if secao not in PROVEDORES and not (secao.isdigit() and int(secao) in codigos):
            raise SystemExit("%s:%d: secao %s desconhecida" % (caminho, n, secao))
        if chave not in CHAVES_ENDERECO:
            raise SystemExit("%s:%d: chave %s desconhecida" % (caminho, n, chave))
        if any(c in valor for c in "\r\n"):
            raise SystemExit("%s:%d: valor com quebra de linha" % (caminho, n))
        enderecos.setdefault(secao, {})[chave] = valor
    return enderecos


def ler_namespaces(pasta_dados, enderecos):
    """Adds to the sections' keys the namespaces of NAMESPACES and the keys
    of CHAVES_VAZIAS, a key of the addresses' file winning."""
    for secao, chave, schema, parte in NAMESPACES:
        caminho = os.path.join(pasta_dados, "schemas", "nfse", schema)
        with open(caminho, encoding="utf-8") as f:
            achado = re.search(r'targetNamespace="([^"]+)"', f.read())
        if not achado:
            raise SystemExit("%s: sem targetNamespace" % caminho)
        valor = achado.group(1)
        if parte == "host":
            valor = re.match(r"[a-z]+://[^/]+", valor).group(0)
        elif parte == "pasta":
            valor = valor[: valor.rindex("/") + 1]
        chaves = enderecos.setdefault(secao, {})
        for ambiente in ("Pro", "Hom"):
            chaves.setdefault(ambiente + chave, valor)
    for secao, chave, valor in NAMESPACES_DE_SERVICO:
        chaves = enderecos.setdefault(secao, {})
        for ambiente in ("Pro", "Hom"):
            chaves.setdefault(ambiente + chave, valor)
    for secao, nomes in CHAVES_VAZIAS.items():
        for nome in nomes:
            enderecos.setdefault(secao, {}).setdefault(nome, "")
    return enderecos


def linhas_chaves(chaves):
    return "".join("%s=%s\n" % (k, v) for k, v in chaves.items())


def tabela_cidades(municipios, cidades, enderecos):
    partes = [CABECALHO_INI]
    for nome in PROVEDORES:
        partes.append("\n[%s]\n" % nome)
        if nome == "PadraoNacional":
            partes.append(PADRAO_NACIONAL)
        partes.append(linhas_chaves(enderecos.get(nome, {})))
    for ibge, _, nome, uf in municipios:
        provedor, versao, params = cidades.get(ibge, PADRAO)
        partes.append("\n[%d]\nNome=%s\nUF=%s\nProvedor=%s\n" % (ibge, nome, uf, provedor))
        if versao:
            partes.append("Versao=%s\n" % versao)
        if params:
            partes.append("Params=%s\n" % params)
        partes.append(linhas_chaves(enderecos.get(str(ibge), {})))
    return "".join(partes).replace("\n", "\r\n")


def contagens_cidades(municipios, cidades, enderecos):
    com = [c for m in municipios if (c := cidades.get(m[0])) and c[0]]
    sem = [m for m in municipios if (c := cidades.get(m[0])) and not c[0]]
    nomes = {c[0] for c in com}
    return [
        ("secoes de provedor", len(PROVEDORES)),
        ("secoes de municipio", len(municipios)),
        ("municipios com provedor proprio", len(com)),
        ("municipios sem provedor", len(sem)),
        ("municipios no padrao nacional", len(municipios) - len(com) - len(sem)),
        ("com Versao", sum(1 for c in com if c[1])),
        ("com Params", sum(1 for c in com if c[2])),
        ("nomes de provedor", len(nomes)),
        ("nomes sem secao de provedor", len(nomes - set(PROVEDORES))),
        ("secoes com enderecos", len(enderecos)),
    ]


def ler_bacen(pasta_dados):
    """The central bank's code of each alpha-2 code of the country table: the
    first row of a pair written twice, the territories of TERRITORIOS from
    their rows under the other pair."""
    linhas = ler_csv(os.path.join(pasta_dados, "referencia", "paises-bacen-iso.csv"), ",")
    bacen = {}
    for l in linhas:
        bacen.setdefault(l["iso_alfa2"].strip(), int(l["codigo_bacen"]))
    for sigla, (sob, nome) in TERRITORIOS.items():
        achados = [int(l["codigo_bacen"]) for l in linhas if l["iso_alfa2"].strip() == sob and nome in l["nome_pt"]]
        if len(achados) != 1:
            raise SystemExit("linha de %s (%s) nao encontrada" % (sigla, nome))
        bacen[sigla] = achados[0]
    faltam = [s for s in ORDEM_PAISES if s not in bacen]
    if faltam:
        raise SystemExit("paises sem codigo do Banco Central: " + " ".join(faltam))
    return bacen


def tabela_paises(bacen, caminho_iso):
    with open(caminho_iso, encoding="utf-8") as f:
        iso = {p["alpha_2"]: int(p["numeric"]) for p in json.load(f)["3166-1"]}
    saida = [
        "// Generated by fiscal/nfse/tools/gerar_tabelas_nfse.py from",
        "// data/referencia/paises-bacen-iso.csv and the ISO 3166-1 list of the",
        "// iso-codes package; do not edit. Rows: alpha-2, the central bank's code,",
        "// ISO numeric code.",
        "#define QUARV_PAISES \\",
    ]
    for sigla in ORDEM_PAISES:
        saida.append('    {"%s", %d, %d}, \\' % (sigla, bacen[sigla], iso[sigla]))
    saida[-1] = saida[-1][:-2]
    saida.append("")
    return "\n".join(saida)


def tabela_servicos(pasta_dados):
    """The service-code table and its count of items."""
    partes = [
        "; Tabela de servicos da lista anexa a Lei Complementar 116/2003 (com as\n",
        "; alteracoes das Leis Complementares 157/2016 e 183/2021): uma secao por\n",
        "; codigo de servico (somente os digitos) com a chave Descricao.\n",
    ]
    itens = 0
    vistos = set()
    for l in ler_csv(os.path.join(pasta_dados, "referencia", "lista-servicos-lc116.csv"), ";"):
        item, descricao = l["item"].strip(), l["descricao"].strip()
        if not re.fullmatch(r"\d{2}\.\d{2}", item) or item in vistos:
            raise SystemExit("item de servico invalido ou repetido: " + item)
        vistos.add(item)
        if descricao.strip("() ").upper() == "VETADO":
            continue
        descricao = NOTA_LEI.sub("", descricao).strip()
        partes.append("\n[%s]\nDescricao=%s\n" % (item.replace(".", ""), descricao))
        itens += 1
    return "".join(partes).replace("\n", "\r\n"), itens


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    pasta_dados, pasta_saida = sys.argv[1], sys.argv[2]
    caminho_iso = sys.argv[3] if len(sys.argv) > 3 else "/usr/share/iso-codes/json/iso_3166-1.json"
    municipios = ler_municipios(pasta_dados)
    codigos = {m[0] for m in municipios}
    cidades = ler_provedores(pasta_dados, codigos)
    enderecos = ler_namespaces(pasta_dados, ler_enderecos(pasta_dados, codigos))
    bacen = ler_bacen(pasta_dados)
    servicos, itens = tabela_servicos(pasta_dados)
    os.makedirs(os.path.join(pasta_saida, "data"), exist_ok=True)
    escrever(os.path.join(pasta_saida, "REZoNFSeXTabelaTOM.inc"), tabela_tom(municipios))
    escrever(os.path.join(pasta_saida, "data", "REZoNFSeXServicos.ini"), tabela_cidades(municipios, cidades, enderecos))
    escrever(os.path.join(pasta_saida, "REZoNFSeXTabelaPaises.inc"), tabela_paises(bacen, caminho_iso))
    escrever(os.path.join(pasta_saida, "data", "TabServicos.ini"), servicos)
    escrever(os.path.join(pasta_saida, "data", "CidadesISSGoiania.txt"), tabela_cidades_issgoiania(municipios))
    for nome, n in contagens_cidades(municipios, cidades, enderecos) + [("paises", len(ORDEM_PAISES)), ("itens de servico", itens)]:
        print("%s: %d" % (nome, n))


if __name__ == "__main__":
    main()
