#pragma once
// The declaration of one Sintegra file (the magnetic-media layout of ICMS
// operations): fixed-width lines of 126 characters, the record code in
// field 1, accents replaced, dates "YYYYMMDD", money and rates with two
// implied decimals and quantities with three, truncated toward zero. A
// value too long for its field, a numeric field with other characters and a
// negative amount are refused with an error naming the field.
//
// It keeps the informant's CNPJ and IE from the last record 10 appended and
// closes the file with the records 90 (GravarRegistro90): the count of every
// record type but 10 and 11, nine pairs a line, and the grand total "99".
#include <memory>
#include <string>

#include "business/declarations/BaseDeclaracaoSintegra.h"

namespace quarv::sintegra {

// The Sintegra rules of field formats.
class TClassificadorSintegra : public IClassificadorCampos {
public:
    bool ClassificarCampo(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato) const override;
};

class TDeclaracaoSintegra : public TBaseDeclaracaoSintegra {
public:
    static constexpr int Largura = 126;
    static std::shared_ptr<TDeclaracaoSintegra> Create();
    TDeclaracaoSintegra();   // through std::make_shared (Create)

    // Appends the current line; a record 10 also gives the informant.
    void Gravar() override;
    // The closing records 90; called once, after the last record.
    void GravarRegistro90();

    const std::string& CNPJInformante() const { return FCNPJ; }
    const std::string& IEInformante() const { return FIE; }

private:
    std::string FCNPJ, FIE;
    std::shared_ptr<TClassificadorSintegra> FClassificador;
};

}  // namespace quarv::sintegra
