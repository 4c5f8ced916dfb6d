#pragma once
// The legacy pack's Banco da Amazônia unit (003): free field, boleto texts,
// the bank's instruction line and the CNAB 150 return of collections
// credited by the bank; no remittance and no nosso-número digit.
#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

class TLegBanco003 : public unidade::TLegUnidadeBase {
public:
    TLegBanco003() {
        Publicar<TLegBanco003>();
        operacoes_["GetInstrucaoBanco"].DoTitulo = GetInstrucaoBanco;
    }
    static std::string GetNomeBanco() { return "Banco da Amazônia S/A"; }
    static std::string CalcularDigitoNossoNumero(TLegTitulo& t);
    static std::string GetCampoLivreCodigoBarra(TLegTitulo& t);
    static std::string GetInstrucaoBanco(TLegTitulo& t);
    static void FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                               std::string& carteira, std::string& especie);
    static bool GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas);
    static bool LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas);
    // A date written yyyymmdd (the platform's conversion error when it is not one).
    static rtl::TDateTime TextoParaData(const std::string& texto);
};

}  // namespace quarv::legado
