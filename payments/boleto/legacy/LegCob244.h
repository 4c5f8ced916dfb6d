#pragma once
// The legacy pack's thin units of Banco Cidade (244) and Nossa Caixa (151):
// the nosso-número digit, Banco Cidade's free field and the boleto texts;
// neither writes a remittance nor reads a return, and Nossa Caixa makes no
// bar code.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco244 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco244, "Banco Cidade")
};

class TLegBanco151 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco151, "Nossa Caixa")
};

}  // namespace quarv::legado
