# The company's notes of acerto_nfe_registro.py, each to a recipient of its
# own (a CNPJ or CPF made from the note's number in the corpus, with its
# check digits), so that every note of an NF-e brings a person new to the
# register. (Written from the layout's statement, not from the system's
# code.)
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "acerto_nfe_registro", os.path.join(os.path.dirname(__file__), "acerto_nfe_registro.py"))
registro = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(registro)


def acertar(nfe, rnd, i):
    registro.acertar(nfe, rnd, i)
    dest = registro.filho(registro.filho(nfe, "infNFe"), "dest")
    if dest is None:
        return
    for c in dest:
        if c.tag == "CNPJ":
            c.text = registro.cnpj("7731%06d01" % i)
        elif c.tag == "CPF":
            c.text = registro.cpf("773%06d" % i)
