#pragma once
// The legacy pack's Banestes unit (021): the nosso-número digit, the free
// field closed by its two check digits, the boleto texts, the CNAB 400
// remittance (whatever the file's layout) and the CNAB 400 return.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco021 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco021, "BANESTES")

    // The CNAB 400 return, the one layout the unit reads.
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
};

// The free field's check digits: the first by modulo 10 (weights 2, 1 from
// the right, products above 9 less 9)...
int CalcularPrimeiroDigito(const std::string& digitos);
// ...the second by modulo 11 with weights 2 to 7 over the digits and the
// first; a remainder of 1 raises the first (9 wraps to 0) and starts again.
int CalcularSegundoDigito(const std::string& digitos, int& primeiro);
// Both, as two characters.
std::string CalcularDuploDigito(const std::string& digitos);

}  // namespace quarv::legado
