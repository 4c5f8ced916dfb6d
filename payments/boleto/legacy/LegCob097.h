#pragma once
// The legacy pack's Credisis unit (097), on the frame of the Banco do
// Brasil unit: nosso-número digit always "0", the bar code's free field,
// the boleto texts, CNAB 240 (four segments a title, negativation) and
// CNAB 400 remittances and the reading of both returns.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco097 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco097, "Credisis")

    static bool GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    // The 20-character nosso número of the CNAB 240 segments P and Q.
    static std::string NossoNumeroComposto(const TLegTitulo& t);
    // Instruction lines 1 to 3 of segments R and S, from the title's instructions.
    static std::vector<std::string> LinhasInstrucao(const TLegTitulo& t);
};

}  // namespace quarv::legado
