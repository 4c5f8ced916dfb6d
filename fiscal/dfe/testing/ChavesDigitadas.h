#pragma once
// Access keys as people type them or parties send them, each beside what the
// keys' shared rule keeps of it: the readers of a typed or received key walk
// the same table. The keys are built here from their layout (state, year and
// month, issuer, model, series, number, emission type, code, and the check
// digit by modulus 11 over each character's code less 48, weights 2 to 9 from
// the right), apart from the program's own key functions.
#include <string>
#include <vector>

namespace quarv::teste {

struct TChaveDigitada {
    std::string Digitada;
    std::string Guardada;   // "" where the key is refused
};

// A sound key of model `modelo` (number 79, March 2026, São Paulo) by the
// issuer's CNPJ of 14 characters, its letters kept.
std::string ChaveDoLeiaute(int modelo, const std::string& cnpj);
// The key of an issuer of an alphanumeric CNPJ ("12ABC34501DE35").
std::string ChaveAlfanumerica(int modelo);

// Keys of model `modelo` by a numeric and an alphanumeric issuer: as they
// stand, with the dots and blanks people type, in small letters, under the
// Id's prefix `prefixo` ("NFe", "CTe", "MDFe"); a letter where a digit must
// stand, a wrong check digit and a short key refused.
std::vector<TChaveDigitada> ChavesDigitadas(int modelo, const std::string& prefixo);

}  // namespace quarv::teste
