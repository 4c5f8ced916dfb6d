#pragma once
// The legacy pack's BMC unit (394), Bicbanco unit (320) and BCN unit (291):
// three CNAB 400 remittances that share one detail from the carteira on.
// BMC and Bicbanco number and print their titles as Unibanco does; BCN reads
// no return.
#include "payments/boleto/legacy/LegCob409.h"

namespace quarv::legado {

// Numbered and printed as Unibanco.
class TLegBanco394 : public TLegBanco409 {
    QUARV_UNIDADE_LEG_SOBRE(TLegBanco394, "BMC")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static std::string VerificaOcorrenciaOriginal(const std::string& codigo);
};

// Numbered and printed as Unibanco.
class TLegBanco320 : public TLegBanco409 {
    QUARV_UNIDADE_LEG_SOBRE(TLegBanco320, "BICBANCO")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static std::string VeriOcorrencia(const std::string& codigo);
    static std::string VeriRejeicao(const std::string& codigo);
};

class TLegBanco291 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco291, "BCN")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
};

}  // namespace quarv::legado
