#pragma once
// The layout versions of a tax file by period: the codes the authority
// published for each period, from the first layout on, and the setting
// where an administrator gives the code of a year this program does not
// know yet (a new year's layout is published before the program is
// updated) or corrects one. A period without a version is refused naming
// the version that is missing and that setting.
#include <span>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// A version: the code that applies from its month on (to the next entry).
struct TVersaoLeiaute {
    int Ano, Mes;
    const char* Codigo;
};

struct TLeiauteVersionado {
    const char* Nome;             // "SPED Fiscal (EFD ICMS/IPI)", for the messages
    const char* Configuracao;     // the key of a year is this + the year
    std::span<const TVersaoLeiaute> Versoes;   // in order
    // The last year the last version is known to apply to: the layout
    // changes every year. 0: the last version applies until another one
    // is published.
    int UltimoAno;
};

// The refusal of a period whose code is unknown, or whose year's setting
// holds a code of another form: the layout and the year, for the window that
// offers to type it.
class EVersaoLeiaute : public rtl::Exception {
public:
    EVersaoLeiaute(std::string Mensagem, const TLeiauteVersionado& L, int A)
        : rtl::Exception(std::move(Mensagem)), Leiaute(&L), Ano(A) {}
    const TLeiauteVersionado* Leiaute;
    int Ano;
};

// The code of the period starting at DataInicial: the year's setting when it
// holds one (three digits, else refused), otherwise the table's. A period
// the table does not cover raises, the year's setting created empty.
std::string VersaoLeiaute(const TLeiauteVersionado& Leiaute, rtl::TDateTime DataInicial,
                          db::TIBDatabase* Banco = nullptr);

// The year's code kept in its setting; refused, changing nothing, when it is
// not three digits.
void GravarVersaoLeiaute(const TLeiauteVersionado& Leiaute, int Ano, const std::string& Codigo,
                         db::TIBDatabase* Banco = nullptr);
// The code of DataInicial's period, or, when it is unknown, the refusal
// shown with the offer to type the year's code now: asked until it has
// three digits, kept for the year; false when the user declines.
bool ConferirVersaoLeiaute(const TLeiauteVersionado& Leiaute, rtl::TDateTime DataInicial,
                           db::TIBDatabase* Banco = nullptr);

// SPED Fiscal: "001" (2008) to "020" (2026), as published for each year.
const TLeiauteVersionado& LeiauteSPEDFiscal();
// EFD-Contribuições: "006", which applies until another one is published;
// an earlier period's code (a rectified one) comes from its year's setting.
const TLeiauteVersionado& LeiauteEFDContribuicoes();

}  // namespace quarv
