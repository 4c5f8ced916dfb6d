#pragma once
// The legacy pack's Sudameris unit (347): the printed boleto only (digit,
// free field and form texts); it writes no remittance and reads no return.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco347 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco347, "SUD.AMERIS")
};

}  // namespace quarv::legado
