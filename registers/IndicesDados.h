#pragma once
// The register of economic indices (INDICES): an abbreviation and a name
// for each index, and the value of an index on a date from VARIACAO_INDICES.
#include "framework/DadosMCadastro.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TDMIndices : public TDMCadastro {
public:
    explicit TDMIndices(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    std::string GetSQLPrincipal() override;

    // The value recorded for the index on the latest date not after Data;
    // of several values on that date, the one entered last. 0 for no index,
    // no date or no value, without a query for the first two.
    double ValorIndice(int IndiceID, rtl::TDateTime Data);
};

}  // namespace quarv
