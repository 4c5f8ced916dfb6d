# The documents of the transport registers, made from a generated CT-e,
# CT-e OS or MDF-e: the company is the issuer (one document in five another
# company's, whose question the import asks), and each party of a CT-e
# (sender, dispatcher, receiver, recipient, taker) one of the two people the
# tests' register holds, a company's CNPJ of digits in one document and of
# the alphanumeric form its layout takes in the next); an MDF-e's loading and unloading cities a few
# names (their codes of the state, with the IBGE's check digit), each new
# at its first manifest and registered at the next ones.
# Every CPF and CNPJ carries its check digits (a CNPJ keeps the letters the
# layout's pattern gave it), every CFOP is one of the table, every key of
# another document one the authority would take (its issuer's CNPJ of
# letters or digits alike); the signature names its element as
# acerto_assinatura.py makes it.
# (Written from the layouts' statement, not from the system's code.)
import importlib.util
import os

# The check digits and the signature's acerto, as the NF-e's register acerto
# has them.
_spec = importlib.util.spec_from_file_location(
    "acerto_nfe_registro", os.path.join(os.path.dirname(__file__), "../../../fiscal/nfe/testing/acerto_nfe_registro.py"))
acerto_nfe_registro = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(acerto_nfe_registro)
acerto_assinatura = acerto_nfe_registro.acerto_assinatura

EMPRESA = "11222333000181"
# Another company's documents: of the alphanumeric CNPJ (the letters worth
# their codes less 48, as the CNPJ's rule has them).
OUTRA_EMPRESA = "TR4NSP0RT00188"
# A company of the register by its CNPJ of digits, another by one of the
# alphanumeric form (12.ABC.345/01DE-35), in turn.
PESSOA_JURIDICA = ("33000167000101", "12ABC34501DE35")
PARTES = {"rem": "CNPJ", "exped": "CNPJ", "toma4": "CNPJ", "toma": "CNPJ", "receb": "CPF", "dest": "CPF"}
CPF = "11144477735"
CIDADES = ("CIDADE DO CORPUS", "VILA GERADA", "PORTO DO ESQUEMA")
UFS = {"RO": 11, "AC": 12, "AM": 13, "RR": 14, "PA": 15, "AP": 16, "TO": 17, "MA": 21, "PI": 22, "CE": 23, "RN": 24,
       "PB": 25, "PE": 26, "AL": 27, "SE": 28, "BA": 29, "MG": 31, "ES": 32, "RJ": 33, "SP": 35, "PR": 41, "SC": 42,
       "RS": 43, "MS": 50, "MT": 51, "GO": 52, "DF": 53}


def ibge(uf, k):
    """A municipality's code of the state, its check digit by the IBGE's
    rule (weights 1 and 2 from the left, a product's digits summed)."""
    seis = "%02d%04d" % (UFS.get(uf, 35), 9000 + k)
    soma = 0
    for n, c in enumerate(seis):
        p = int(c) * (2 if n % 2 else 1)
        soma += p - 9 if p >= 10 else p
    return seis + str((10 - soma % 10) % 10)


MODELOS = {"chNFe": "55", "chCTe": "57", "chMDFe": "58"}


def digito11(texto):
    """A key's check digit: weights 2 to 9 from the right over each
    character's value, its code less 48 (a digit's own value; a letter of an
    alphanumeric CNPJ 17 and up)."""
    soma, peso = 0, 2
    for c in reversed(texto):
        soma += (ord(c) - 48) * peso
        peso = 2 if peso == 9 else peso + 1
    r = soma % 11
    return 0 if r < 2 else 11 - r


def chave(texto, tag):
    """A key of another document as the authority holds one: a state's code,
    a month, a CNPJ with its check digits (the letters its pattern gave it
    kept), the model its element names, the rest of its digits and its own
    check digit."""
    digitos = "".join(c if c.isdigit() else str(ord(c) % 10) for c in texto)
    # (Series 001 and the normal way of issue: a key of a company's CNPJ,
    # not of the series and ways that carry a CPF.)
    base = ("35" + "2612" + acerto_nfe_registro.cnpj(texto[6:18]) + MODELOS.get(tag, digitos[20:22]) + "001" +
            digitos[25:34] + "1" + digitos[35:43])
    return base + str(digito11(base))


def documento(grupo, tag, texto):
    for c in grupo:
        if c.tag in ("CNPJ", "CPF", "idEstrangeiro"):
            c.tag, c.text = tag, texto
            return


def acertar(doc, rnd, i):
    inf = next((c for c in doc if c.get("Id")), None)
    emit = next((c for c in inf if c.tag == "emit"), None)
    if emit is not None:
        documento(emit, "CNPJ", OUTRA_EMPRESA if i % 5 == 3 else EMPRESA)
    juridica = PESSOA_JURIDICA[i // 2 % 2]
    for el in inf.iter():
        if el.tag in PARTES and el.find("xNome") is not None or el.tag == "toma4":
            documento(el, PARTES[el.tag], juridica if PARTES[el.tag] == "CNPJ" else CPF)
    # Every CPF and CNPJ with its check digits, every CFOP one of the table,
    # as the authority holds them.
    for el in inf.iter():
        if el.tag.startswith("CNPJ") and el.text and len(el.text) == 14:
            # Digits and capital letters as the pattern gave them.
            el.text = acerto_nfe_registro.cnpj(el.text[:12])
        elif el.tag.startswith("CPF") and el.text and len(el.text) == 11 and el.text.isdigit():
            el.text = acerto_nfe_registro.cpf(el.text[:9])
        elif el.tag == "CFOP" and el.text:
            el.text = el.text.replace(",", "1")
        elif (el.tag.startswith("ch") or el.tag.startswith("ref")) and el.text and len(el.text) == 44:
            el.text = chave(el.text, el.tag)
    ide = inf.find("ide")
    # A manifest's documents of its issuer's kind: a carrier's CT-e, or the
    # NF-e of one who carries its own goods.
    descarga = inf.find("infDoc")
    if ide is not None and ide.find("tpEmit") is not None and descarga is not None:
        proprio = i % 2 == 0
        ide.find("tpEmit").text = "2" if proprio else "1"
        for u in descarga.findall("infMunDescarga"):
            for d in u.findall("infCTe" if proprio else "infNFe"):
                u.remove(d)
    k = 0
    for el in inf.iter():
        for grupo, nome, codigo, uf in (("infMunCarrega", "xMunCarrega", "cMunCarrega", "UFIni"),
                                        ("infMunDescarga", "xMunDescarga", "cMunDescarga", "UFFim")):
            if el.tag == grupo:
                n = (i + k) % len(CIDADES)
                el.find(nome).text = CIDADES[n]
                el.find(codigo).text = ibge(ide.find(uf).text, n)
                k += 1
    acerto_assinatura.acertar(doc, rnd, i)
