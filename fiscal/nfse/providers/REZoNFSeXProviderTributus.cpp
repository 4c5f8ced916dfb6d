// Tributus204: header and message in CDATA, the authorisation token in the
// address ("?tokenAuth="), the provider identification of the batch inside
// "Prestador" and Id attributes named "id".
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// Connects the Tributus 2.04 service to the ABRASF v2 family by overriding only what differs. The
// provider's Configuracao sets signing, versions and authentication. Its factory methods then hand
// out the matching writer, reader and web service. For each call the web service turns the service
// code into a SOAP action, body and namespaces, all built on the city's namespace. The provider
// must be registered under its name before it can be created from it.
class TNFSeW_Tributus204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Tributus204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
        GerarIDRps = true;
    }
};

class TNFSeR_Tributus204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceTributus204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        // An empty action name means the service has no call here; false is returned before
        // anything in c is filled.
        if (n.Acao.empty()) return false;
        // One base serves both the action and the "api" prefix, so the prefix in the body and its
        // declaration below must change together.
        const std::string base = JuntarUrl(NameSpaceCidade(), "/nfse/api/");
        c.Acao = base + std::string(n.Acao);
        c.Corpo = CorpoPadraoA("api:" + std::string(n.Operacao), cab, msg, cgCDATA);
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("api", base)};
        // A cancellation or a query declares both "api" and "xd"; the three issuing services
        // declare "api" alone.
        if (s != svRecepcionar && s != svRecepcionarSincrono && s != svGerarNFSe)
            c.NameSpaces.push_back(DeclaracaoNS("xd", "http://www.w3.org/2000/09/xmldsig#"));
        return true;
    }
};

class TREZoNFSeProviderTributus204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.Identificador = "id";
        FConfigGeral.Autenticacao.RequerChaveAutorizacao = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.04", "2.04", true);
        FConfigMsgDados.GerarPrestadorLoteRps = true;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Tributus204>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Tributus204>(*this, nfse);
    }
    // The operation's address followed by the authorisation token, encoded
    // for the address (an empty key still gives "?tokenAuth=").
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        const std::string url = GetURLServico(servico);
        // Tested before the token is added, because the joined address would never be empty.
        if (url.empty()) LevantarSemURL(*this);
        // Trimmed first, then encoded, so that stray blanks around the key do not end up encoded
        // in the address.
        return NovoWebserviceMembro<TREZoNFSeXWebserviceTributus204>(
            *this, servico, url + "?tokenAuth=" + CodificarParaUrl(rtl::Trim(FAOwner->Configuracoes().Geral().Emitente.WSChaveAutoriz)));
    }
};

namespace membros {
void RegistrarTributus() { RegistrarClasseProvedor<TREZoNFSeProviderTributus204>("TREZoNFSeProviderTributus204"); }
}  // namespace membros

}  // namespace quarv::nfse
