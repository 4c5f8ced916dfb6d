// ISSVitoria200 (data version 2.01): each message escaped in "mensagemXML" of
// an operation in the ABRASF namespace, that namespace as the action base;
// the federal amounts and the ISS amount always written; "A31" is an alert.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Adapts the ABRASF v2 base classes to one web service, overriding just what differs. The
// provider's Configuracao fixes schema, signatures and versions, and QUARV_CRIADORES_MEMBRO ties
// it to its writer, reader and transport. A request then goes through MontarChamada, and the raw
// answer through TratarXmlRetornado before it is read. Both Configuracao overrides call the base
// first, because the base would otherwise overwrite the values set here. RegistrarISSVitoria makes
// the provider available under its class name.
class TNFSeW_ISSVitoria200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSVitoria200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaValorIss = 1;
    }
};

class TNFSeR_ISSVitoria200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceISSVitoria200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, Declaracao, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        // The range query is the one service whose operation name does not come from the
        // NomesABRASF table. The action, the body and the "Result" element are all built from this
        // name, while the inner answer element stays the table's n.Resposta.
        const std::string o = s == svConsultarNFSePorFaixa ? std::string("ConsultarNfseFaixa") : std::string(n.Acao);
        c.Acao = std::string(NameSpaceABRASFv2) + "/" + o;
        c.Corpo = CorpoPadraoB(o, "mensagemXML", msg, cgEscapado, DeclaracaoPadrao(NameSpaceABRASFv2));
        c.Respostas = {o + "Result", std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderISSVitoria200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", false);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSVitoria200, TNFSeR_ISSVitoria200, TREZoNFSeXWebserviceISSVitoria200)

    bool MensagemEhAlerta(const std::string& codigo, const std::string& m, const std::string& k) override {
        // Must stay the mirror of MensagemEhErro: "A31" answers true here and false there, so it
        // is never counted as both. Any other code is left to the base in both methods.
        return codigo == "A31" || TREZoNFSeProviderABRASFv2::MensagemEhAlerta(codigo, m, k);
    }
    bool MensagemEhErro(const std::string& codigo, const std::string& m, const std::string& k) override {
        return codigo != "A31" && TREZoNFSeProviderABRASFv2::MensagemEhErro(codigo, m, k);
    }
};

namespace membros {
void RegistrarISSVitoria() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSVitoria200>("TREZoNFSeProviderISSVitoria200");
}
}  // namespace membros

}  // namespace quarv::nfse
