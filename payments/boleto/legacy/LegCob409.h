#pragma once
// The legacy pack's Unibanco unit (409) and Bank Boston unit (479): digits,
// free fields, boleto texts, CNAB 400 remittances and returns.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco409 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco409, "UNIBANCO")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static std::string VerificaOcorrenciaOriginal(const std::string& codigo);
    static std::string VerificaMotivoRejeicaoComando(const std::string& codigo);
};

class TLegBanco479 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco479, "Bank Boston")

    // The CNAB 400 return, the one layout the unit reads.
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
};

}  // namespace quarv::legado
