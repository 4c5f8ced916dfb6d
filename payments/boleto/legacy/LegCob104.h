#pragma once
// The legacy pack's Caixa unit (104) with its CNAB 400 and CNAB 240
// remittances and returns.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco104 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco104, "Caixa Econ. Federal")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas);
    static TTipoOcorrencia TipoOcorrenciaCNAB240(int codigo);
    static std::string MotivoRejeicaoCNAB240(int codigo);
};

}  // namespace quarv::legado
