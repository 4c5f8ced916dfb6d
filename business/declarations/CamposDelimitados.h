#pragma once
// The fields of a line of a delimited tax file ("|REG|...|"), as the checks
// of a written file's contents read them (ConferenciaSPEDFiscal,
// efd-contribuicoes/ConferenciaEFD).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace quarv::declaracoes {

// The fields between the line's first and last "|" (REG first); empty when
// the line is not framed by "|".
inline std::vector<std::string> CamposDelimitados(const std::string& Linha) {
    std::vector<std::string> c;
    if (Linha.size() < 2 || Linha.front() != '|' || Linha.back() != '|') return c;
    for (size_t p = 1;;) {
        const size_t q = Linha.find('|', p);
        if (q == std::string::npos) break;
        c.push_back(Linha.substr(p, q - p));
        p = q + 1;
    }
    return c;
}

// A field by its place (REG is 0); empty beyond the line.
inline const std::string& CampoOuVazio(const std::vector<std::string>& Campos, size_t Indice) {
    static const std::string vazio;
    return Indice < Campos.size() ? Campos[Indice] : vazio;
}

// A field's number (decimal comma); 0 when empty or not a number.
inline double NumeroDoCampo(const std::string& Valor) {
    if (Valor.empty()) return 0.0;
    std::string t = Valor;
    std::replace(t.begin(), t.end(), ',', '.');
    char* fim = nullptr;
    const double d = std::strtod(t.c_str(), &fim);
    return fim && *fim == '\0' ? d : 0.0;
}

// The faults a check found, one a line ("\r" before each), the first 20 and
// how many more.
inline std::string ListaDeFaltas(const std::vector<std::string>& Faltas) {
    std::string r;
    const size_t mostradas = std::min<size_t>(Faltas.size(), 20);
    for (size_t i = 0; i < mostradas; ++i) r += "\r" + Faltas[i];
    if (Faltas.size() > mostradas) r += "\r(e mais " + std::to_string(Faltas.size() - mostradas) + ")";
    return r;
}

}  // namespace quarv::declaracoes
