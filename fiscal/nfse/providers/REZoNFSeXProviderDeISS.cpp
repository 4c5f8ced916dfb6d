// DeISS203 (data version 2.03): the ABRASF request pair under the "tns"
// prefix bound to the city's namespace, the city's SOAP action text followed
// by the action; the federal amounts and the discounts always written, the
// ISS amount too unless the city's "NaoGerarTag" names it.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

// Adapts the ABRASF 2 writer, web service and provider to this layout, leaving the reader as
// inherited. The provider's Configuracao sets versions and signatures, the writer's sets which
// amounts appear in the RPS, and MontarChamada wraps the finished message for sending. City
// parameters reach the writer through the provider's configuration.
class TNFSeW_DeISS203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_DeISS203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        // The loop goes over pointers to the writer's own members, so 1 is stored in the fields
        // themselves.
        for (int* o : {&OcorrenciaValTotTributos, &OcorrenciaDescontoCondicionado, &OcorrenciaDescontoIncondicionado,
                       &OcorrenciaValorDeducoes, &OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorIr,
                       &OcorrenciaValorCsll, &OcorrenciaValorInss, &OcorrenciaOutrasRetencoes,
                       &OcorrenciaCodigoPaisTomador, &OcorrenciaValorIss})
            *o = 1;
        const std::string naoGerar = rtl::LowerCase(Provedor().ConfigGeral().Params.ValorParametro("NaoGerarTag"));
        // Has to follow the loop, which has just set this field to 1. The parameter is lower-cased
        // and searched as a substring, so "ValorIss" or "VALORISS" anywhere in it sets -1; an
        // empty parameter leaves the amount written.
        if (naoGerar.find("valoriss") != std::string::npos) OcorrenciaValorIss = -1;
    }
};

class TNFSeR_DeISS203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceDeISS203 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        // An empty action in the ABRASF name table marks a service that has no call here; c is
        // left unfilled.
        if (n.Acao.empty()) return false;
        c.Acao = JuntarUrl(SoapActionCidade(), "/" + std::string(n.Acao));
        // The body uses the operation name, whereas the SOAP action uses the action name; the
        // table keeps them as separate entries.
        c.Corpo = CorpoPadraoA("tns:" + std::string(n.Operacao), cab, msg);
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("tns", NameSpaceCidade())};
        return true;
    }
};

class TREZoNFSeProviderDeISS203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        // Signing flags not named in this chain keep whatever the base configuration gave them.
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_DeISS203, TNFSeR_DeISS203, TREZoNFSeXWebserviceDeISS203)
};

namespace membros {
void RegistrarDeISS() { RegistrarClasseProvedor<TREZoNFSeProviderDeISS203>("TREZoNFSeProviderDeISS203"); }
}  // namespace membros

}  // namespace quarv::nfse
