// AEG202 (data version 2.02): each message in "nfseDadosMsg" (escaped) of a
// "urn:" operation that declares the portal's namespace; once validated,
// the message's content is wrapped again in its root, declared in the ABRASF
// namespace, and followed by the "MetodoInfo" block with the access and the
// authorisation keys (escaped; masked with the issuer's credentials in the
// saved files) and the method's version; every "Resultado" of an answer is
// an error; no client certificate on the connection.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

constexpr std::string_view NsPortalAEG = "urn:uWSPortalInteg-IWSPortalInteg";

// The root AEG expects of each operation's message, and the root the family
// writes it with.
struct TRaizAEG {
    TServicoNFSe Servico;
    std::string_view Raiz;
    std::string_view Origem;
};

constexpr std::array<TRaizAEG, 10> RaizesAEG{{
    {svRecepcionar, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio"},
    {svConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio"},
    {svConsultarNFSeRps, "ConsultarNfseRpsEnvio", "ConsultarNfseRpsEnvio"},
    {svConsultarNFSePorFaixa, "ConsultarNfsePorFaixaEnvio", "ConsultarNfseFaixaEnvio"},
    {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestadoEnvio"},
    {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio", "ConsultarNfseServicoTomadoEnvio"},
    {svCancelarNFSe, "CancelarNfseEnvio", "CancelarNfseEnvio"},
    {svGerarNFSe, "GerarNfseEnvio", "GerarNfseEnvio"},
    {svRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoEnvio"},
    {svSubstituirNFSe, "SubstituirNfseEnvio", "SubstituirNfseEnvio"},
}};

}  // namespace

class TNFSeW_AEG202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_AEG202"; }
};

class TNFSeR_AEG202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceAEG202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        std::string o(n.Acao);
        if (s == svConsultarNFSePorFaixa) o = "ConsultarNfsePorFaixa";
        c.Acao = std::string(NsPortalAEG) + "#" + o;
        c.Corpo = CorpoPadraoB("urn:" + o, "nfseDadosMsg", msg, cgEscapado, " " + DeclaracaoNS("urn", NsPortalAEG));
        c.Respostas = {"return", "DocumentElement"};
        return true;
    }
};

class TREZoNFSeProviderAEG202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
        DefinirVersoes(*this, "2.02", "2.02", false);
        FConfigMsgDados.GerarNSLoteRps = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_AEG202, TNFSeR_AEG202, TREZoNFSeXWebserviceAEG202)

    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
        if (!r.Erros.Empty()) return;
        const TRaizAEG* raiz = nullptr;
        for (const TRaizAEG& x : RaizesAEG)
            if (x.Servico == servico) raiz = &x;
        if (!raiz) return;
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        const std::string nome(raiz->Raiz);
        r.ArquivoEnvio =
            Elemento(nome,
                     ConteudoDoElemento(r.ArquivoEnvio, raiz->Origem) + "<MetodoInfo><Seguranca>" +
                         ElementoEscapado("ChaveAcesso", e.WSChaveAcesso) +
                         ElementoEscapado("ChaveAutorizacao", e.WSChaveAutoriz) +
                         "</Seguranca><Versao><VersaoNumero>2.02</VersaoNumero><VersaoMetodo>" + nome +
                         "</VersaoMetodo></Versao></MetodoInfo>",
                     DeclaracaoPadrao(NameSpaceABRASFv2));
    }

    // Every "Resultado" under the node is an error: its code and its text.
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view,
                           std::string_view) override {
        for (const xml::TXmlNode& x : raiz.Children("Resultado"))
            r.Erros.Adicionar(TNFSeRClass::Texto(x, "ResultadoCodigo"), TNFSeRClass::Texto(x, "ResultadoErro"));
    }
};

namespace membros {
void RegistrarAEG() { RegistrarClasseProvedor<TREZoNFSeProviderAEG202>("TREZoNFSeProviderAEG202"); }
}  // namespace membros

}  // namespace quarv::nfse
