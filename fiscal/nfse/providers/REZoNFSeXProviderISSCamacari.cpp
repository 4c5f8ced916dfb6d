// ISSCamacari201 (data version 2.01): the ABRASF request pair under the
// "nfse" prefix, the service item as stored, CDATA marks taken off answers.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_ISSCamacari201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSCamacari201"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 4;   // as stored
    }
};

class TNFSeR_ISSCamacari201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceISSCamacari201 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, SemCDATA});
    }
};

class TREZoNFSeProviderISSCamacari201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSCamacari201, TNFSeR_ISSCamacari201, TREZoNFSeXWebserviceISSCamacari201)
};

namespace membros {
void RegistrarISSCamacari() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSCamacari201>("TREZoNFSeProviderISSCamacari201");
}
}  // namespace membros

}  // namespace quarv::nfse
