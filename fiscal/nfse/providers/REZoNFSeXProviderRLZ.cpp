// RLZ203: the ABRASF request pair under the "nfse" prefix, LoteRps and the
// RPS signed, rates with two decimal places, no client certificate on the
// connection.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_RLZ203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_RLZ203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
    }
};

class TNFSeR_RLZ203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceRLZ203 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;
};

class TREZoNFSeProviderRLZ203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.UseCertificateHTTP = false;
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_RLZ203, TNFSeR_RLZ203, TREZoNFSeXWebserviceRLZ203)
};

namespace membros {
void RegistrarRLZ() { RegistrarClasseProvedor<TREZoNFSeProviderRLZ203>("TREZoNFSeProviderRLZ203"); }
}  // namespace membros

}  // namespace quarv::nfse
