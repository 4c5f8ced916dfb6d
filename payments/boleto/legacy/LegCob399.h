#pragma once
// The legacy pack's HSBC unit (399): nosso-número digit, free field, boleto
// texts, the CNAB 400 remittance (whatever the file's layout), the CNAB 240
// remittance (by its own name) and the CNAB 400 and CNAB 240 returns.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco399 : public unidade::TLegUnidadeBase {
public:
    TLegBanco399() {
        Publicar<TLegBanco399>();
        operacoes_["GerarRemessaCNAB400"].Remessa = GerarRemessaCNAB400;
        operacoes_["GerarRemessaCNAB240"].Remessa = GerarRemessaCNAB240;
        operacoes_["LerRetornoCNAB400"].Retorno = LerRetornoCNAB400;
        operacoes_["LerRetornoCNAB240"].Retorno = LerRetornoCNAB240;
    }
    static std::string GetNomeBanco() { return "HSBC"; }
    static std::string CalcularDigitoNossoNumero(TLegTitulo& t);
    static std::string GetCampoLivreCodigoBarra(TLegTitulo& t);
    static void FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                               std::string& carteira, std::string& especie);
    static bool GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas);
    // The text of a CNAB 400 return's occurrence code (empty for one not listed).
    static std::string VerificaOcorrenciaOriginal(const std::string& codigo);
    // The code, " - " and the text of a CNAB 400 rejection code.
    static std::string VerificaMotivoRejeicaoComando(const std::string& codigo);
    // The texts of the reason codes of a CNAB 240 segment T, each after a blank.
    static std::string VerificaMotivoRejeicaoComandoCNAB240(const std::string& motivos);
    static TEspecieDocumento EspecieDocumentoRetorno(int codigo);
};

}  // namespace quarv::legado
