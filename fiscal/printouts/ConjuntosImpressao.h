#pragma once
// What the template printouts share to fill their memory data sets: the
// field catalogue of a set, the row writer that cuts texts to their field's
// size, and the phone mask of the printed forms.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace report {
class TReport;
}

namespace quarv::impressao {

// The fields of a catalogue "Name:Type[size]" joined by ";" (S text, F float,
// I integer, D date-time, B boolean, M blob, G picture blob, C currency).
void definir(db::TClientDataSet& ds, const char* campos);

// One entry of a printout's catalogue of memory data sets, and the set made
// from it.
struct TDefinicaoConjunto {
    const char* nome;
    const char* campos;
};
struct TConjuntoImpressao {
    std::string nome;
    db::TClientDataSet cds;
};
// The printout's data sets, in the catalogue's order: each named "cds" and
// its name, with its fields, created empty (one without fields is left to
// be made by its loader).
std::vector<std::unique_ptr<TConjuntoImpressao>> CriarConjuntos(std::span<const TDefinicaoConjunto> Catalogo);
// The set of that name, without regard to case; null when none.
db::TClientDataSet* ConjuntoPorNome(const std::vector<std::unique_ptr<TConjuntoImpressao>>& Conjuntos,
                                    std::string_view Nome);
// The report's data sets replaced by these, each under its name.
void EntregarConjuntos(report::TReport& Relatorio, const std::vector<std::unique_ptr<TConjuntoImpressao>>& Conjuntos);

// A loader's row: the set re-created empty, values set by name (texts cut
// to their field's size), posted once.
class TLinha {
public:
    explicit TLinha(db::TClientDataSet& ds) : d_(ds) {
        if (d_.Active()) d_.EmptyDataSet();
        else d_.CreateDataSet();
    }
    TLinha& Nova() {
        d_.Append();
        return *this;
    }
    void S(const char* campo, const std::string& v) {
        db::TField* f = d_.FieldByName(campo);
        if (f->DataType() == db::TFieldType::ftString && f->Size() > 0 && rtl::Length(v) > f->Size())
            f->SetAsString(rtl::Copy(v, 1, f->Size()));
        else f->SetAsString(v);
    }
    void F(const char* campo, double v) { d_.FieldByName(campo)->SetAsFloat(v); }
    void F(const char* campo, rtl::Currency v) { F(campo, v.ToDouble()); }
    void I(const char* campo, int v) { d_.FieldByName(campo)->SetAsInteger(v); }
    void D(const char* campo, rtl::TDateTime v) { d_.FieldByName(campo)->SetAsDateTime(v); }
    void B(const char* campo, bool v) { d_.FieldByName(campo)->SetAsBoolean(v); }
    void M(const char* campo, const std::string& v) { d_.FieldByName(campo)->SetAsString(v); }
    void Post() { d_.Post(); }
    void Cancel() { d_.Cancel(); }

private:
    db::TClientDataSet& d_;
};

// LINHAS('Set', 'Field') of the templates: the field of every row, one a
// line, numbers by the printout's own format. Raises for an unknown name.
std::string linhas(db::TClientDataSet* d, const std::string& conjunto, const std::string& campo,
                   const std::function<std::string(double)>& valor);

// A phone number as printed: the digits without leading zeros, masked by
// their count ("****-****" up to "+**(**)*****-****"); "" without digits.
std::string fone(std::string_view texto);

// A CNPJ or CPF as printed: 14 letters and digits as a CNPJ, any other count
// as a CPF of its digits; empty stays empty.
std::string documento(std::string_view s);
std::string alfanum(std::string_view s);

// Capitals without accents (Windows-1252 letters to their base letter, other
// characters above 127 to a space); space, "-", digits and letters stay,
// "'" only when apostrofo; anything else is dropped.
std::string semAcentosMaiusculas(std::string_view texto, bool apostrofo);

}  // namespace quarv::impressao
