#pragma once
// The legacy pack's Citibank unit (745) and Safra unit (422): digits, free
// fields, boleto texts, CNAB 400 remittances and returns. Both write only
// CNAB 400 and code movements, species and acceptance alike.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco745 : public unidade::TLegUnidadeBase {
public:
    // Its writer, reader and code tables are published by their own names too.
    TLegBanco745() {
        Publicar<TLegBanco745>();
        operacoes_["GerarRemessaCNAB400"].Remessa = GerarRemessaCNAB400;
        operacoes_["LerRetornoCNAB400"].Retorno = LerRetornoCNAB400;
        operacoes_["VerificaOcorrenciaOriginal"].Texto = VerificaOcorrenciaOriginal;
        operacoes_["VerificaMotivoRejeicaoComando"].Texto = VerificaMotivoRejeicaoComando;
    }
    static std::string GetNomeBanco() { return "CITIBANK"; }
    static std::string CalcularDigitoNossoNumero(TLegTitulo& t);
    static std::string GetCampoLivreCodigoBarra(TLegTitulo& t);
    static void FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                               std::string& carteira, std::string& especie);
    static bool GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static std::string VerificaOcorrenciaOriginal(const std::string& codigo);
    static std::string VerificaMotivoRejeicaoComando(const std::string& codigo);
};

class TLegBanco422 : public unidade::TLegUnidadeBase {
    QUARV_UNIDADE_LEG(TLegBanco422, "Banco Safra")

    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static std::string VerificaOcorrenciaOriginal(const std::string& codigo);
    static std::string VerificaMotivoRejeicaoComando(const std::string& codigo);
};

}  // namespace quarv::legado
