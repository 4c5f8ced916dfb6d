// SH3200: the ABRASF request pair under the "nfse" prefix, the first answer
// tag named by the city's "ResponseTag" parameter, and "&lt;br&gt" as the
// line break of the service description.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_SH3200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SH3200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaAliquota = OcorrenciaValorIss = 1;
    }
};

class TNFSeR_SH3200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSH3200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Espacos, SemCDATA, DeclaracaoTodas, Quebras});
    }
    // Empty when the city table does not name it.
    std::string ObterResponseTag() const { return Parametros().ValorParametro("ResponseTag"); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        return ChamadaPadraoNfse(s, cab, msg, c, {ObterResponseTag()});
    }
};

class TREZoNFSeProviderSH3200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        FConfigGeral.SeparadorLinhas = "&lt;br&gt";
        FConfigAssinar.LoteRps = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SH3200, TNFSeR_SH3200, TREZoNFSeXWebserviceSH3200)
};

namespace membros {
void RegistrarSH3() { RegistrarClasseProvedor<TREZoNFSeProviderSH3200>("TREZoNFSeProviderSH3200"); }
}  // namespace membros

}  // namespace quarv::nfse
