// Virtual202: the ABRASF request pair under the prefix "nfse" (the ABRASF
// web-service namespace of the city table), a SOAP action of its own and
// most values of the RPS required.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

class TNFSeW_Virtual202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Virtual202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        for (int* o : {&OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss, &OcorrenciaValorIr,
                       &OcorrenciaValorCsll, &OcorrenciaValorIss, &OcorrenciaOutrasRetencoes, &OcorrenciaAliquota,
                       &OcorrenciaDescontoIncondicionado, &OcorrenciaDescontoCondicionado,
                       &OcorrenciaResponsavelRetencao, &OcorrenciaMunicipioIncidencia, &OcorrenciaCodigoPaisServico,
                       &OcorrenciaRazaoSocialIntermediario, &OcorrenciaInscricaoMunicipalIntermediario})
            *o = 1;
    }
    // The service takes an Id made of two double quotes on the declaration.
    void DefinirIDDeclaracao() override { FNFSe->InfID.ID = "\"\""; }
    void DefinirIDRps() override { FNFSe->InfID.ID = "\"\""; }
};

class TNFSeR_Virtual202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceVirtual202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string ns = NameSpaceCidade();
        // The action names are the standard ones in capitals, but the range
        // query's ("CONSULTARNFSEFAIXA").
        const std::string acao = s == svConsultarNFSePorFaixa ? "CONSULTARNFSEFAIXA" : rtl::UpperCase(n.Acao);
        c.Acao = JuntarUrl(ns, "/action/awsnfsebarradogarcas." + acao);
        c.Corpo = CorpoPadraoA("nfse:" + std::string(n.Operacao), cab, msg);
        c.Respostas = {"return", "outputXML",
                       s == svConsultarNFSePorFaixa ? "ConsultarNfsePorFaixaResposta" : std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("nfse", ns)};
        return true;
    }
};

class TREZoNFSeProviderVirtual202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        FConfigGeral.UseCertificateHTTP = false;
        DefinirVersoes(*this, "2.02", "2.02", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Virtual202, TNFSeR_Virtual202, TREZoNFSeXWebserviceVirtual202)
};

namespace membros {
void RegistrarVirtual() { RegistrarClasseProvedor<TREZoNFSeProviderVirtual202>("TREZoNFSeProviderVirtual202"); }
}  // namespace membros

}  // namespace quarv::nfse
