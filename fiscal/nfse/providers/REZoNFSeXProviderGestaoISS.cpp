// GestaoISS202 (data version 2.02): the ABRASF request pair under the "nfse"
// prefix; the service item as digits, the rate always written for a
// Simples Nacional optant.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Adapts the shared ABRASF v2 writer, reader, webservice and provider to one city service, mostly
// through configuration. The provider names the other three classes in its creator macro, so its
// requests are written, read and sent by them. Both Configuracao overrides run the inherited one
// first and then replace some of its settings.
class TNFSeW_GestaoISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_GestaoISS202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 1;
        // Depends on the note held in FNFSe, so the choice is made per document; for a note that
        // is not snSim the inherited occurrence stays.
        if (FNFSe->OptanteSimplesNacional == snSim) OcorrenciaAliquota = 1;
    }
};

class TNFSeR_GestaoISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceGestaoISS202 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;
    std::string TratarXmlRetornado(const std::string& r) override {
        // Cleans the answer through the listed steps before the reader parses it.
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos, Quebras});
    }
};

class TREZoNFSeProviderGestaoISS202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_GestaoISS202, TNFSeR_GestaoISS202, TREZoNFSeXWebserviceGestaoISS202)
};

namespace membros {
void RegistrarGestaoISS() {
    RegistrarClasseProvedor<TREZoNFSeProviderGestaoISS202>("TREZoNFSeProviderGestaoISS202");
}
}  // namespace membros

}  // namespace quarv::nfse
