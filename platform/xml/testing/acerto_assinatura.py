# The signature a generated document carries made to name its signed
# element, as every reader of a received document asks (one Reference, its
# URI "#" and the Id of the element under the document element that has
# one); the rest of it stays as the schema walk wrote it.


def acertar(doc, rnd, i):
    inf = next((c for c in doc if c.get("Id")), None)
    assinatura = next((c for c in doc if c.tag == "Signature"), None)
    if inf is None or assinatura is None:
        return
    info = next(c for c in assinatura if c.tag == "SignedInfo")
    refs = [c for c in info if c.tag == "Reference"]
    for r in refs[1:]:
        info.remove(r)
    refs[0].set("URI", "#" + inf.get("Id"))
