#pragma once
// The ICMS adjustment, benefit and incentive codes of the company's state
// (TIPO_AJUSTE_ICMS), for the documents that name a tax-benefit code: the
// expired ones listed too, in silver ("Expirado"). The ICMS obligation types
// (TIPO_OBRIGACAO_ICMS), read-only, for the assessment's obligation codes.
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMTipoAjusteICMS : public TDMCadastro {
public:
    explicit TDMTipoAjusteICMS(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                               bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
};

class TDMObrigacaoICMS : public TDMCadastro {
public:
    explicit TDMObrigacaoICMS(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                              bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

}  // namespace quarv
