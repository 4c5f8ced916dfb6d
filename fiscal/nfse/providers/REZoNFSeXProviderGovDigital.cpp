// GovDigital200 and GovDigital201: the ABRASF request pair under the "nfse"
// prefix, the RPS and the batch signed, the rate as a fraction of 1 unless
// the city's Params name "NaoDividir100". Both keep the data version 2.00.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Two RPS writers, one reader and one webservice class are tied together by a provider template
// whose parameter is the writer. The two registered providers thus share signing, transport and
// reading, and their writers differ only in the name they report.
class TNFSeW_GovDigital200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_GovDigital200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base configuration so that this value stands. Without the parameter a rate
        // of 5 is written as 0.05; with it, as 5.
        DivAliq100 = !Provedor().ConfigGeral().Params.TemParametro("NaoDividir100");
    }
};

class TNFSeW_GovDigital201 : public TNFSeW_GovDigital200 {
public:
    using TNFSeW_GovDigital200::TNFSeW_GovDigital200;
    std::string NomeClasse() const override { return "TNFSeW_GovDigital201"; }
};

class TNFSeR_GovDigital200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceGovDigital200 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;
    std::string TratarXmlRetornado(const std::string& r) override {
        // The same five steps as Giss204, but with Entidades ahead of Quebras and Prefixos ahead
        // of Declaracao.
        return TratarRetorno(r, {Corpo, Entidades, Quebras, Prefixos, Declaracao});
    }
};

// W is the writer class the provider creates; a change in the body reaches both versions.
template <class W>
class TREZoNFSeProviderGovDigital : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        // The RPS has a flag for each message that carries it: batch, single emission and
        // replacement. Flags not named here, such as those of the queries, keep the base
        // configuration's values.
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(W, TNFSeR_GovDigital200, TREZoNFSeXWebserviceGovDigital200)
};

using TREZoNFSeProviderGovDigital200 = TREZoNFSeProviderGovDigital<TNFSeW_GovDigital200>;
using TREZoNFSeProviderGovDigital201 = TREZoNFSeProviderGovDigital<TNFSeW_GovDigital201>;

namespace membros {
void RegistrarGovDigital() {
    RegistrarClasseProvedor<TREZoNFSeProviderGovDigital200>("TREZoNFSeProviderGovDigital200");
    RegistrarClasseProvedor<TREZoNFSeProviderGovDigital201>("TREZoNFSeProviderGovDigital201");
}
}  // namespace membros

}  // namespace quarv::nfse
