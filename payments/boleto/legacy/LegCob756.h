#pragma once
// The legacy pack's SICOOB unit (756): the nosso-número size by the
// carteira's first character, its check digit, the bar code's free field,
// the boleto texts, the CNAB 400 remittance and the reading of CNAB 400
// returns (with Banco do Brasil's occurrence and rejection texts).
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco756 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco756, "SICOOB")

    // 7 (carteira "1" with a check digit), 8 (carteira "1" without) or 9
    // (carteira "9"); another carteira is refused.
    static int TamanhoNossoNumero(const TLegTitulo& t);
    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
};

}  // namespace quarv::legado
