#pragma once
// The legacy pack's Banco Santander unit (353): digit, free field, boleto
// texts, the CNAB 400 remittance and the CNAB 400 return.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco353 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco353, "Banco Santander")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static std::string VerificaOcorrenciaOriginal(const std::string& codigo);
};

}  // namespace quarv::legado
