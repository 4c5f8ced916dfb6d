#pragma once
// The cost-centre register (CENTRO_CUSTO): a text code typed by the user,
// its description and the date it was entered or last changed.
#include <string>

#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TDMCentroCusto : public TDMCadastroQUARV {
public:
    explicit TDMCentroCusto(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    // DATA_INCLUSAO := today.
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
};

}  // namespace quarv
