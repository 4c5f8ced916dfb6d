# The notes of the company's own register, made from a generated NF-e as
# acerto_nfe.py makes a supplier's agree, then turned round: the company is
# the issuer (one note in five another company's, whose question the import
# asks), the recipients a few people, each new at its first note and
# registered at the next ones, and one note in three an NFC-e (every other
# one of them to no recipient, as a consumer's may be, the others to a
# consumer of a document and name alone). The recipient's name and address,
# which the authority requires of an NF-e, are asked of the walk
# (--exigir xNome --exigir enderDest), its city one of the IBGE's table
# in Brazil.
# Every CPF and CNPJ carries its check digits, every CFOP is one of the
# table. The key follows its fields
# again. (Written from the layout's statement, not from the system's
# code.)
import importlib.util
import os

_spec = importlib.util.spec_from_file_location("acerto_nfe", os.path.join(os.path.dirname(__file__), "acerto_nfe.py"))
acerto_nfe = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(acerto_nfe)
filho = acerto_nfe.filho
_spec = importlib.util.spec_from_file_location(
    "acerto_assinatura", os.path.join(os.path.dirname(__file__), "../../../platform/xml/testing/acerto_assinatura.py"))
acerto_assinatura = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(acerto_assinatura)

EMPRESA = "11222333000181"
OUTRA_EMPRESA = "12345678000195"
DESTINATARIOS = (("CNPJ", "45123987000170"), ("CPF", "31846502942"), ("CNPJ", "58173426000127"))


cnpj = acerto_nfe.cnpj


def cpf(base):
    for n in (10, 11):
        r = sum(int(c) * (n - k) for k, c in enumerate(base)) * 10 % 11
        base += str(r % 10)
    return base


def acertar(nfe, rnd, i):
    acerto_nfe.acertar(nfe, rnd, i, fornecedor=False)
    inf = filho(nfe, "infNFe")
    ide = filho(inf, "ide")
    modelo = "65" if i % 3 == 2 else "55"
    filho(ide, "mod").text = modelo
    emitente = OUTRA_EMPRESA if i % 5 == 3 else EMPRESA
    for c in filho(inf, "emit"):
        if c.tag == "CNPJ":
            c.text = emitente
    dest = filho(inf, "dest")
    if dest is not None:
        if modelo == "65" and i % 2 == 0:
            inf.remove(dest)
        else:
            endereco = filho(dest, "enderDest")
            if modelo == "65":
                dest.remove(endereco)
            else:
                # A city of the IBGE's table, as the authority holds it.
                filho(endereco, "cMun").text = "3550308"
                filho(endereco, "xMun").text = "SAO PAULO"
                filho(endereco, "UF").text = "SP"
                for c, v in (("cPais", "1058"), ("xPais", "BRASIL")):
                    if filho(endereco, c) is not None:
                        filho(endereco, c).text = v
            tag, doc = DESTINATARIOS[i % len(DESTINATARIOS)]
            for c in dest:
                if c.tag in ("CNPJ", "CPF", "idEstrangeiro"):
                    c.tag, c.text = tag, doc
    # Every CPF and CNPJ of the note with its check digits, as the
    # authority holds each of them.
    for el in inf.iter():
        if el.tag.startswith("CNPJ") and el.text and len(el.text) == 14:
            el.text = cnpj(el.text[:12])
        elif el.tag.startswith("CPF") and el.text and len(el.text) == 11 and el.text.isdigit():
            el.text = cpf(el.text[:9])
        # A CFOP of the table: digits (the layout's class lets a comma in).
        elif el.tag == "CFOP" and el.text:
            el.text = el.text.replace(",", "1")
    serie = int(filho(ide, "serie").text)
    chave = ("35" + "2612" + emitente + modelo + "%03d" % serie + "%09d" % int(filho(ide, "nNF").text) + "1" +
             filho(ide, "cNF").text)
    cdv = acerto_nfe.digito11(chave)
    filho(ide, "cDV").text = str(cdv)
    inf.set("Id", "NFe" + chave + str(cdv))
    acerto_assinatura.acertar(nfe, rnd, i)
