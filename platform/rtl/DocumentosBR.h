#pragma once
// Brazilian document numbers by their published check-digit rules: CPF,
// CNPJ and the state registration of each state; and the digit arithmetic
// these rules share with the fiscal keys and codes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

namespace digitos {

inline bool EhDigito(char c) { return c >= '0' && c <= '9'; }
// A digit's value, and a capital letter's in a CNPJ of the alphanumeric form
// (its code less 48: "A" is 17): the check-digit sums read both alike.
inline int ValorDigito(char c) { return c - '0'; }
// A place of a CNPJ's base (its first twelve): a digit or a capital letter.
inline bool EhCaractereCNPJ(char c) { return EhDigito(c) || (c >= 'A' && c <= 'Z'); }

// The whole number of a run of digits; -1 when empty or not all digits.
inline int64_t NumeroDe(std::string_view s) {
    if (s.empty() || s.size() > 18) return -1;
    int64_t n = 0;
    for (char c : s) {
        if (!EhDigito(c)) return -1;
        n = n * 10 + ValorDigito(c);
    }
    return n;
}
// Numeric extraction of a part of a key: 0 when not numeric.
inline int ParteNumerica(std::string_view digitos, size_t pos1, size_t tamanho) {
    if (pos1 < 1 || pos1 - 1 >= digitos.size()) return 0;
    const int64_t n = NumeroDe(digitos.substr(pos1 - 1, tamanho));
    return n < 0 ? 0 : static_cast<int>(n);
}

// Sum of digit x weight over the first weights.size() digits.
template <size_t N>
int SomaPesos(std::string_view d, const std::array<int, N>& pesos) {
    int s = 0;
    for (size_t i = 0; i < N && i < d.size(); ++i) s += ValorDigito(d[i]) * pesos[i];
    return s;
}
// Sum of the first n digits with weights n+1 .. 2 (or inicial .. inicial-n+1).
inline int SomaDecrescente(std::string_view d, size_t n, int inicial = 0) {
    if (inicial == 0) inicial = static_cast<int>(n) + 1;
    int s = 0;
    for (size_t i = 0; i < n && i < d.size(); ++i) s += ValorDigito(d[i]) * (inicial - int(i));
    return s;
}
// 11 - r, 0 when that is 10 or 11 (r < 2).
inline int Mod11(int soma) {
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}
inline int Mod10(int soma) {
    const int r = soma % 10;
    return r == 0 ? 0 : 10 - r;
}
inline char Caractere(int digito) { return static_cast<char>('0' + digito); }

inline bool TodosIguais(std::string_view d) {
    return !d.empty() && std::all_of(d.begin(), d.end(), [&](char c) { return c == d[0]; });
}

// The document without the separators people type; "" when anything else is left
// that is not a digit.
inline std::string SemSeparadores(std::string_view s, std::string_view separadores = " .-/") {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        if (separadores.find(c) != std::string_view::npos) continue;
        r += c;
    }
    return r;
}

// Mod-11 digit of the digits with weights 2 .. pesoMaximo from the right.
int DigitoModulo11(std::string_view digitos, int pesoMaximo = 9);
// Both check digits of a CNPJ (base 12, weights up to 9) or CPF (base 9,
// weights up to 11) given without separators: the base of digits, or, with
// letrasNaBase (a CNPJ), of digits and capital letters; the check digits
// always digits.
bool DigitosDocumentoCorretos(std::string_view d, size_t base, int pesoMaximo, bool letrasNaBase = false);

}  // namespace digitos

// CNPJ and CPF: blanks, dots, dashes and slashes are ignored; what is left
// must be 14 (11) characters, not all equal, with both check digits right.
// A CNPJ's first twelve are digits or capital letters (the alphanumeric
// form), its last two digits; a CPF is digits only.
bool ValidarCNPJ(std::string_view cnpj);
bool ValidarCPF(std::string_view cpf);
// More than 11 characters (digits and letters): a CNPJ; otherwise a CPF.
bool ValidarCNPJouCPF(std::string_view documento);
// A CPF or CNPJ as it is compared and stored without its mask: its digits
// and letters (small ones made capitals), every other sign left out. The one
// normalisation of a CPF/CNPJ: "taking its digits" would turn
// "12.ABC.345/0001-77" into another document.
std::string CaracteresCPFCNPJ(std::string_view documento);
// A CNPJ of the alphanumeric form: a letter among its characters.
bool TemLetraCPFCNPJ(std::string_view documento);
// A party's CPF/CNPJ for a field whose layout holds digits alone: its digits,
// or, for an alphanumeric CNPJ (which its digits would turn into another
// document, a CPF even), an rtl::Exception naming the party (parte: "tomador",
// "pagador") and the field.
std::string DigitosCPFCNPJ(std::string_view documento, std::string_view parte, std::string_view campo);
// State registration for the state uf (each state's published check-digit
// rule); "ISENTO" is accepted for every state.
bool ValidarIE(std::string_view ie, std::string_view uf);

}  // namespace rtl
