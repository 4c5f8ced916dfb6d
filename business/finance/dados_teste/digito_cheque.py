#!/usr/bin/env python3
"""The check digit of a cheque number, written apart from the program to
check it: the number in six digits, weights 2 to 9 (then 2 again) from the
right, 11 minus the remainder of the sum by 11 (0 for remainder 0), the
result taken modulo 10. Prints "number digit" for the numbers given."""
import sys


def digito(numero):
    texto = "%06d" % numero
    soma = sum(int(c) * (2 + i % 8) for i, c in enumerate(reversed(texto)))
    resto = soma % 11
    return (0 if resto == 0 else 11 - resto) % 10


for a in sys.argv[1:]:
    print(a, digito(int(a)))
