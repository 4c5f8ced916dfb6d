// Digifred200: the ABRASF request pair under the "ns2" prefix, dates with
// their time, rates with two decimal places, no country codes.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Adapts the ABRASF 2 family by settings and one call builder. The writer changes formats and
// omissions after the base defaults, the provider sets signatures and the range rule, and
// MontarChamada turns a service and its message into the SOAP call. Reading stays that of the
// base.
class TNFSeW_Digifred200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Digifred200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        FormatoAliquota = fkDe2;
        // -1 leaves the country code out both for the service and for the customer.
        OcorrenciaCodigoPaisServico = OcorrenciaCodigoPaisTomador = -1;
    }
};

class TNFSeR_Digifred200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceDigifred200 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        // A service with no action in the ABRASF table is refused before anything in c is set.
        if (n.Acao.empty()) return false;
        // One value serves twice: as the start of the SOAP action and as the namespace bound to
        // "ns2", so both change with the city's setting.
        const std::string ns = NameSpaceCidade();
        c.Acao = JuntarUrl(ns, "/" + std::string(n.Acao));
        c.Corpo = CorpoPadraoA("ns2:" + std::string(n.Operacao), cab, msg);
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("ns2", ns)};
        return true;
    }
};

class TREZoNFSeProviderDigifred200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        // A query by range has to bring its final number too.
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        // No version is set in this method, so the base's versions stay in force.
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Digifred200, TNFSeR_Digifred200, TREZoNFSeXWebserviceDigifred200)
};

namespace membros {
void RegistrarDigifred() { RegistrarClasseProvedor<TREZoNFSeProviderDigifred200>("TREZoNFSeProviderDigifred200"); }
}  // namespace membros

}  // namespace quarv::nfse
