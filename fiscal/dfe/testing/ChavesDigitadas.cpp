/*
 * Builds 44-character access keys from fixed fields plus a computed check digit, then derives a
 * table of typed forms, each paired with the key expected back or with "" for a refusal.
 */
#include "fiscal/dfe/testing/ChavesDigitadas.h"

#include <cctype>
#include <cstdio>

namespace quarv::teste {

namespace {

char DigitoVerificador(const std::string& corpo) {
    int soma = 0;
    for (size_t i = 0; i < corpo.size(); ++i)
        soma += (corpo[corpo.size() - 1 - i] - '0') * static_cast<int>(2 + i % 8);
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which don't fit one character, so both become 0; a
    // remainder of 4 gives 7.
    return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

}  // namespace

std::string ChaveDoLeiaute(int modelo, const std::string& cnpj) {
    char resto[32];
    // model, series 1, number 79, emission 1, code 12345678
    std::snprintf(resto, sizeof resto, "%02d%03d%09d%d%08d", modelo, 1, 79, 1, 12345678);
    // 6 + 14 + 23 characters make the 43 before the check digit; a CNPJ of another length would
    // shift the fixed positions changed in ChavesDigitadas.
    const std::string corpo = "352603" + cnpj + resto;
    return corpo + DigitoVerificador(corpo);
}

std::string ChaveAlfanumerica(int modelo) { return ChaveDoLeiaute(modelo, "12ABC34501DE35"); }

std::vector<TChaveDigitada> ChavesDigitadas(int modelo, const std::string& prefixo) {
    const std::string numerica = ChaveDoLeiaute(modelo, "11222333000181");
    const std::string alfanumerica = ChaveAlfanumerica(modelo);
    std::string pontuada, espacada, minuscula;
    for (size_t i = 0; i < alfanumerica.size(); i += 4) {
        pontuada += (i ? "." : "") + alfanumerica.substr(i, 4);
        espacada += (i ? " " : "") + alfanumerica.substr(i, 4);
    }
    for (char c : alfanumerica) minuscula += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string letraNoNumero = alfanumerica;
    // Index 30 falls inside the nine-digit number, which spans 25 to 33.
    letraNoNumero[30] = 'A';
    std::string outroDigito = alfanumerica;
    // '9' wraps to '0' so the last character stays a digit.
    outroDigito[43] = outroDigito[43] == '9' ? '0' : static_cast<char>(outroDigito[43] + 1);
    return {
        {numerica, numerica},
        {alfanumerica, alfanumerica},
        {pontuada, alfanumerica},
        {espacada, alfanumerica},
        {minuscula, alfanumerica},
        {prefixo + alfanumerica, alfanumerica},
        {letraNoNumero, ""},
        {outroDigito, ""},
        {alfanumerica.substr(0, 43), ""},
    };
}

}  // namespace quarv::teste
