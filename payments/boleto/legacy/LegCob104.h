#pragma once
// The legacy pack's bank units: Caixa (104) with its CNAB 400 and CNAB 240
// remittances and returns, and the units of the other banks, which give
// their names and answer that their files are not available yet.
#include "payments/boleto/legacy/LegCobranca.h"

namespace quarv::legado {

class TLegBanco104 : public TLegBancoUnidade {
public:
    TLegBanco104();
    const TOperacaoLeg* Operacao(const std::string& nome) override;

    static std::string GetNomeBanco() { return "Caixa Econ. Federal"; }
    static std::string CalcularDigitoNossoNumero(TLegTitulo& t);
    static std::string GetCampoLivreCodigoBarra(TLegTitulo& t);
    static void FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                               std::string& carteira, std::string& especie);
    static bool GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas);
    static bool GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas);
    static TTipoOcorrencia TipoOcorrenciaCNAB240(int codigo);
    static std::string MotivoRejeicaoCNAB240(int codigo);

private:
    std::map<std::string, TOperacaoLeg> operacoes_;
};

// Registers the pack's bank units; safe to call again.
void RegistrarUnidadesLeg();

}  // namespace quarv::legado
