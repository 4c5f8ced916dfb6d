#pragma once
// Dates as a user may type them, each part chosen apart from the others,
// with the date each stands for by the rule of typed dates (TypedDate.h),
// worked out here from its statement: for the tests of every reader and
// every control that takes a typed date.
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace rtl::teste {

// The year two digits name in the year `atual` (by default the run's, on
// its clock), as the century rule states it: the one ending in them within
// the window's years before the current year and less than a hundred after
// that, and never past 2099 ("27" is 2027 in 2027 and in 2078, "77" is
// 1977 in 2027).
inline int AnoDoSeculo(int digitos, int atual = YearOf(Date())) {
    int ano = atual - FormatSettings().TwoDigitYearCenturyWindow;
    while (ano % 100 != digitos) ++ano;
    while (ano > 2099) ano -= 100;
    return ano;
}

struct TDataDigitada {
    std::string Texto;
    bool Valida = false;
    TDateTime Data = 0;
};

inline TDataDigitada DataDigitadaAoAcaso(std::mt19937& g) {
    auto sorteio = [&g](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(g); };
    const int atual = YearOf(Date());
    const int dia = sorteio(0, 32), mes = sorteio(0, 13);
    int ano = sorteio(0, 9) == 0 ? sorteio(1, 1899) : sorteio(1900, 2099);
    auto dois = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n % 100); };
    auto parte = [&](int n) { return n < 10 && sorteio(0, 1) == 0 ? std::to_string(n) : dois(n); };
    // 0 four digits, 1 two, 2 none, 3 none with its separator, 4 three, 5
    // one; 6 all digits (ddmmyyyy), 7 all digits (ddmmyy).
    const int forma = sorteio(0, 7);
    TDataDigitada r;
    bool formaValida = true;
    int anoLido = ano;
    auto doSeculo = [atual](int yy) { return AnoDoSeculo(yy, atual); };
    const std::string d = parte(dia), m = parte(mes);
    switch (forma) {
    case 0: r.Texto = d + "/" + m + "/" + std::string(ano < 1000 ? ano < 100 ? ano < 10 ? "000" : "00" : "0" : "") + std::to_string(ano); break;
    case 1: r.Texto = d + "/" + m + "/" + dois(ano % 100); anoLido = doSeculo(ano % 100); break;
    case 2: r.Texto = d + "/" + m; anoLido = atual; break;
    case 3: r.Texto = d + "/" + m + "/"; anoLido = atual; break;
    case 4: r.Texto = d + "/" + m + "/" + std::to_string(100 + ano % 900); formaValida = false; break;
    case 5: r.Texto = d + "/" + m + "/" + std::to_string(ano % 10); formaValida = false; break;
    case 6: r.Texto = dois(dia) + dois(mes) + std::to_string(ano + 10000).substr(1); break;
    default: r.Texto = dois(dia) + dois(mes) + dois(ano % 100); anoLido = doSeculo(ano % 100); break;
    }
    if (dia > 99 || mes > 99) formaValida = false;
    if (sorteio(0, 3) == 0) r.Texto = " " + r.Texto + " ";
    const bool bissexto = anoLido % 4 == 0 && (anoLido % 100 != 0 || anoLido % 400 == 0);
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    r.Valida = formaValida && anoLido >= 1 && mes >= 1 && mes <= 12 && dia >= 1 &&
               dia <= dias[mes - 1] + (mes == 2 && bissexto ? 1 : 0);
    if (r.Valida) r.Data = EncodeDate(anoLido, mes, dia);
    return r;
}

// The forms a user types a date in that each window of dates is held to, with
// the day each names in the run's year, and two that are no date.
struct TDataExemplar {
    const char* Texto;
    int Ano, Mes, Dia;
};
inline std::vector<TDataExemplar> DatasExemplares() {
    const int a27 = AnoDoSeculo(27);
    return {{"1/10/2027", 2027, 10, 1}, {"2/10/27", a27, 10, 2},    {"1/2/27", a27, 2, 1},
            {"01/2/2027", 2027, 2, 1},  {"29/2/2028", 2028, 2, 29}, {"01102027", 2027, 10, 1}};
}
inline const char* const DatasRecusadas[] = {"31/2/2027", "0/0/0"};

}  // namespace rtl::teste
