#pragma once
// The legacy pack's Itaú unit (341): the nosso número digit, the bar code's
// free field, the boleto texts, the CNAB 400 remittance and the reading of
// CNAB 400 returns with the bank's occurrence and rejection texts.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco341 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco341, "Banco Itaú S.A.")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    // The text of a two-character occurrence code (empty for blanks or an unknown code).
    static std::string VerificaOcorrenciaOriginal(const std::string& codigo);
    // The text of the last known code of the four in the rejection field.
    static std::string VerificaMotivoRejeicaoComando(const std::string& motivos);
};

}  // namespace quarv::legado
