#pragma once
// The Domínio accounting import file: "|"-delimited records, each with its
// four-digit code in field 1, written in Windows-1252 with CR LF and no
// closing record. Text fields lose their accents and any "|"; money and
// decimals are written in their shortest decimal text ("1234,5", "10", "0");
// dates as "dd/mm/yyyy"; "IE" fields keep digits and "P" (or "ISENTO");
// numeric fields are padded with zeros to their width.
//
// Made through Create; the export calls the factories of TBaseLayoutDominioC
// (one per record, TiposDominioC.h) and saves with SalvarArquivo. Its field
// classifier is installed process-wide while it is the newest declaration.
#include <memory>

#include "business/declarations/BaseLayoutDominioC.h"

namespace quarv::dominio {

// The Domínio rules of field formats: "IE" and "IE_..." names are an
// inscription that may be "ISENTO"; texts, money and the decimal kinds 3 and
// 4 are alphanumeric; everything else follows the framework's defaults.
class TFormatacaoDominio : public IClassificadorCampos {
public:
    bool ClassificarCampo(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato) const override {
        return ResolverFormatacao(Entrada, Formato);
    }
    static bool ResolverFormatacao(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato);
};

class TLayoutDominioC : public TBaseLayoutDominioC {
public:
    static std::shared_ptr<TLayoutDominioC> Create();
    TLayoutDominioC();   // through std::make_shared (Create)

private:
    std::shared_ptr<TFormatacaoDominio> FFormatacao;
};

}  // namespace quarv::dominio
