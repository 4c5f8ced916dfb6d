#pragma once
// The legacy pack's Banco Mercantil do Brasil unit (389): digit, free field,
// boleto texts, a CNAB 400 remittance registering every title with fixed
// codes and the CNAB 400 return (amounts and dates, no occurrence).
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco389 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco389, "Banco Mercantil Brasil")

    // The CNAB 400 return, the one layout the unit reads.
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
};

}  // namespace quarv::legado
