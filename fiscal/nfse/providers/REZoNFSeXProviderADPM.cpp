// ADPM203 (data version 2.03): the ABRASF request pair under the "nfse"
// prefix, the authorisation key in the "Authorization" header of every
// request, rates with two decimal places.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_ADPM203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ADPM203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
    }
};

class TNFSeR_ADPM203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeProviderADPM203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.EnviarHeaderAuthorization = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ADPM203, TNFSeR_ADPM203, TREZoNFSeXWebservicePadraoNfse)
};

namespace membros {
void RegistrarADPM() { RegistrarClasseProvedor<TREZoNFSeProviderADPM203>("TREZoNFSeProviderADPM203"); }
}  // namespace membros

}  // namespace quarv::nfse
