#pragma once
// The legacy pack's Banespa (033) and Banestado (038) units: digits, free
// fields and boleto texts. Neither reads returns; Banestado writes no
// remittance, and Banespa's CNAB 400 detail is not available (see the source).
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco033 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco033, "BANESPA")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    // The two closing digits of the free field over its first 23 digits.
    static std::string DigitosLivre(const std::string& texto);
};

class TLegBanco038 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco038, "BANESTADO")
};

}  // namespace quarv::legado
