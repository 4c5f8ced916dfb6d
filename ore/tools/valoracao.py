#!/usr/bin/env python3
# The lot valuation in decimal arithmetic, for the cross-check of the
# program's (binary floating point) one: one case a line on stdin,
#   umido umidade teor_sn ferro_penal lme dolar base multa taxa retencao teor_as desc_as taxa_as
# and one line out: peso_seco contido penal_as pk kg_seco lote retencao a_receber taxa
import sys
from decimal import Decimal as D, ROUND_HALF_UP


def r2(x):
    return x.quantize(D("0.01"), rounding=ROUND_HALF_UP)


for linha in sys.stdin:
    if not linha.strip():
        continue
    (umido, umidade, sn, pferro, lme, dolar, base, multa, taxa, ret, tas, das, vas) = map(D, linha.split())
    perc = base - multa - taxa
    seco = (100 - umidade) * umido / 100
    contido = sn * seco / 100
    penal = max(tas - das, D(0))
    vpen = r2(vas * dolar * penal * seco / 1000)
    pk = r2(vpen / seco) if seco > 0 else D(0)
    g = sn - pferro
    b = lme / 1000 * dolar * (perc / 100) * (g / 100)
    kg = r2(b) - pk
    lote = r2(b * seco) - vpen
    retencao = r2(ret * lote / 100)
    receber = r2(lote - retencao)
    vtaxa = r2(lme / 1000 * dolar * (taxa / 100) * (g / 100) * seco)
    print(" ".join(str(v) for v in (seco, contido, vpen, pk, kg, lote, retencao, receber, vtaxa)))
