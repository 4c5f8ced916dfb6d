#pragma once
// For the tests of every road that takes a CNPJ: the alphanumeric CNPJ by
// its rule's own statement, written apart from the code under test, and
// random ones made by it. Include only from *_test.cpp files.
#include <random>
#include <string>

namespace rtl::test {

// Twelve places of digits or capital letters, each worth its character code
// less 48 ("0" 0 ... "9" 9, "A" 17 ... "Z" 42), then two check digits: the
// first of the twelve with the weights 5 4 3 2 9 8 7 6 5 4 3 2, the second
// of the thirteen with 6 5 4 3 2 9 8 7 6 5 4 3 2; each is 0 when the sum
// leaves a remainder of 0 or 1 by 11, else 11 less the remainder.
inline std::string DigitosCNPJPeloEnunciado(const std::string& doze) {
    static constexpr int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    auto digito = [](const std::string& s, const int* pesos) {
        int soma = 0;
        for (size_t i = 0; i < s.size(); ++i) soma += (static_cast<unsigned char>(s[i]) - 48) * pesos[i];
        const int r = soma % 11;
        return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
    };
    const char dv1 = digito(doze, pesos1);
    return std::string(1, dv1) + digito(doze + dv1, pesos2);
}

// A CNPJ as the statement has it: 14 characters, letters only in the first
// twelve, not one character repeated, both check digits right.
inline bool CNPJPeloEnunciado(const std::string& c) {
    if (c.size() != 14) return false;
    for (size_t i = 0; i < 14; ++i) {
        const bool digito = c[i] >= '0' && c[i] <= '9', letra = c[i] >= 'A' && c[i] <= 'Z';
        if (!(digito || (letra && i < 12))) return false;
    }
    if (c.find_first_not_of(c[0]) == std::string::npos) return false;
    return c.substr(12) == DigitosCNPJPeloEnunciado(c.substr(0, 12));
}

// A random CNPJ with its check digits: `forma` 0 of digits only, 1 of
// letters only in its first twelve, anything else of both at random.
inline std::string CNPJAoAcaso(std::mt19937& rnd, int forma) {
    static const std::string alfabeto = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string doze;
    for (int i = 0; i < 12; ++i)
        doze += forma == 0 ? alfabeto[rnd() % 10] : forma == 1 ? alfabeto[10 + rnd() % 26] : alfabeto[rnd() % 36];
    return doze + DigitosCNPJPeloEnunciado(doze);
}

// The CNPJ in its mask, "12.ABC.345/01DE-35".
inline std::string CNPJMascarado(const std::string& c) {
    return c.substr(0, 2) + "." + c.substr(2, 3) + "." + c.substr(5, 3) + "/" + c.substr(8, 4) + "-" + c.substr(12);
}

}  // namespace rtl::test
