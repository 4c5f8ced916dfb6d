#pragma once
// The legacy pack's Bradesco unit (237): the nosso número digit ("P" for
// remainder 1), the bar code's free field, the boleto texts, the CNAB 400
// remittance (company code, fine, one instruction among protest,
// negativation and write-off) and the reading of CNAB 400 returns.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco237 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco237, "BRADESCO")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    // The text of a two-character occurrence code (empty for blanks or an unknown code).
    static std::string DescricaoOcorrencia(const std::string& codigo);
    // The fine in hundredths of a per cent of the document value ("0000" without a fine).
    static std::string PercentualMulta(const TLegTitulo& t);
    // The four characters of the instruction: protest, negativation or write-off and its days.
    static std::string Instrucao(const TLegTitulo& t);
};

}  // namespace quarv::legado
