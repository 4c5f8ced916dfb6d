#!/usr/bin/env python3
"""Writes the municipality table of the EFD-Contribuições checks.

The table holds the seven-digit IBGE codes of the reference list
data/referencia/municipios-ibge-siafi.csv (see its README for source and
licence) in ascending order, without the five municipalities installed in
2013 and of Boa Esperança do Norte (MT, installed in 2025), whose codes the
file's validation table does not hold (5,565 codes), and ends with 9999999
(abroad).

    gerar_tabmunicipios.py <csv> <output .inc>
"""
import csv
import sys

INSTALADOS_EM_2013 = {
    "1504752",  # Mojuí dos Campos (PA)
    "4212650",  # Pescaria Brava (SC)
    "4220000",  # Balneário Rincão (SC)
    "4314548",  # Pinto Bandeira (RS)
    "5006275",  # Paraíso das Águas (MS)
}
INSTALADOS_DEPOIS = {
    "5101837",  # Boa Esperança do Norte (MT), 2025
}


def main():
    origem, destino = sys.argv[1], sys.argv[2]
    with open(origem, encoding="utf-8", newline="") as f:
        codigos = sorted({l["codigo_ibge"] for l in csv.DictReader(f)} - INSTALADOS_EM_2013 - INSTALADOS_DEPOIS, key=int)
    for c in codigos:
        if len(c) != 7 or not c.isdigit():
            sys.exit(f"código IBGE inválido: {c!r}")
    codigos.append("9999999")
    with open(destino, "w", encoding="ascii") as f:
        f.write("// Written by gerar_tabmunicipios.py from municipios-ibge-siafi.csv.\n")
        for i in range(0, len(codigos), 10):
            f.write(", ".join(codigos[i:i + 10]) + ",\n")


if __name__ == "__main__":
    main()
