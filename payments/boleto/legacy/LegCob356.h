#pragma once
// The legacy pack's Banco Real units: Real ABN AMRO (356) and Banco Real
// (275). Both have a modulo-10 digit over nosso número, agency and account,
// write CNAB 400 remittances only and read CNAB 400 returns.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco356 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco356, "Banco Real ABN AMRO")

    // The CNAB 400 return, the one layout the unit reads.
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
};

class TLegBanco275 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco275, "Banco Real S.A.")

    // The CNAB 400 return, the one layout the unit reads.
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
};

}  // namespace quarv::legado
