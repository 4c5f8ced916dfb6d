// Prodata201: the asynchronous batch in the ABRASF request pair under the
// "ser" prefix bound to the city's namespace; the federal amounts always
// written, the ISS amount never.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_Prodata201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Prodata201"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaAliquota = 1;
        OcorrenciaValorIss = -1;
        FormatoItemListaServico = 2;
    }
};

class TNFSeR_Prodata201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceProdata201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Espacos, Declaracao});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string ns = NameSpaceCidade();
        c.Acao = JuntarUrl(ns, "/" + std::string(n.Acao));
        c.Corpo = CorpoPadraoA("ser:" + std::string(n.Operacao), cab, msg);
        c.Respostas = {"outputXML", s == svConsultarNFSePorFaixa ? std::string("ConsultarNfsePorFaixaResposta")
                                                                 : std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("ser", ns)};
        return true;
    }
};

class TREZoNFSeProviderProdata201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        FConfigGeral.ModoEnvio = mdLoteAssincrono;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Prodata201, TNFSeR_Prodata201, TREZoNFSeXWebserviceProdata201)
};

namespace membros {
void RegistrarProdata() { RegistrarClasseProvedor<TREZoNFSeProviderProdata201>("TREZoNFSeProviderProdata201"); }
}  // namespace membros

}  // namespace quarv::nfse
