// SisPMJP202: the ABRASF request pair; the ISS value is written or not by
// the special regime of each RPS.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Keeps the ABRASF v2 writer with its own item and rate formats, and decides before each RPS is
// written whether the ISS value goes into it.
class TNFSeW_SisPMJP202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SisPMJP202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 3;
        FormatoAliquota = fkDe2;
    }
    // ValorIss: required for a municipal micro-enterprise, and for ME EPP
    // outside the Simples Nacional; never written otherwise.
    bool GerarXml() override {
        const TNFSe& n = *FNFSe;
        // A municipal micro-enterprise qualifies whatever its Simples Nacional option. With
        // retMicroempresarioEmpresaPP, snNao gives 1 and another option gives -1.
        const bool comIss = n.RegimeEspecialTributacao == retMicroempresaMunicipal ||
                            (n.RegimeEspecialTributacao == retMicroempresarioEmpresaPP && n.OptanteSimplesNacional == snNao);
        // Set in both directions on each call, so a writer used for several notes doesn't carry
        // the previous note's choice into the next. It must precede the base GerarXml, which does
        // the writing.
        OcorrenciaValorIss = comIss ? 1 : -1;
        return TNFSeW_ABRASFv2::GerarXml();
    }
};

class TNFSeR_SisPMJP202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSisPMJP202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // Corpo comes first to reach the content of the envelope; Prefixos follows Entidades so
        // that it also meets the tags that were escaped until then.
        return TratarRetorno(r, {Corpo, Entidades, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        // The standard ABRASF call fits here as it is; the one thing supplied is "outputXML", the
        // element that holds the answer.
        return ChamadaPadraoNfse(s, cab, msg, c, {"outputXML"});
    }
};

class TREZoNFSeProviderSisPMJP202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        // Of the signing flags, this provider turns on the batch's and leaves the others as the
        // base set them.
        FConfigAssinar.LoteRps = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SisPMJP202, TNFSeR_SisPMJP202, TREZoNFSeXWebserviceSisPMJP202)
};

namespace membros {
void RegistrarSisPMJP() { RegistrarClasseProvedor<TREZoNFSeProviderSisPMJP202>("TREZoNFSeProviderSisPMJP202"); }
}  // namespace membros

}  // namespace quarv::nfse
