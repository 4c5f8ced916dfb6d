// Kalana, GovBr and geNFe: three thin providers on the ABRASF 1.00 base.
//
// Kalana authenticates with the issuer's access key ("Chave") instead of a
// client certificate: the batch, the two batch queries and the query by RPS
// travel as the content of the message's root inside an element of the
// Kalana namespace next to the key; the NFS-e query and the cancellation as
// the ABRASF request pair. GovBr wraps the escaped message in
// "tem:xmlEnvio" and moves "ValorIssRetido" after "ValorLiquidoNfse"; geNFe
// in "inputXML" of an element declaring "urn:NFSE". Both name their ids
// "id".
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The Kalana service namespace when the city table gives none.
constexpr std::string_view NameSpaceKalana = "http://www.kalana.com.br/wsnfe";
// The conventional default namespace of SOAP services.
constexpr std::string_view NameSpaceTempuri = "http://tempuri.org/";
constexpr std::string_view NameSpaceGeNFe = "urn:NFSE";

// Kalana: the wrapper, the message's root and the answer element.
struct TOperacaoKalana {
    // The key by which MontarChamada finds the row through OperacaoDaTabela.
    TServicoNFSe Servico;
    // Elemento carries the "wsn" prefix that MontarChamada binds; Raiz is the unprefixed name
    // looked up in the message, and an empty Raiz selects the header and data pair.
    std::string_view Elemento, Raiz, Resposta;
};
// Wrapper and root are not always the same word: the query by RPS takes the content of
// "ConsultarNfseRpsEnvio" and sends it in "wsn:ConsultarNfsePorRpsEnvio". A service without a row
// is refused by MontarChamada.
constexpr std::array<TOperacaoKalana, 6> OperacoesKalana{{
    {svRecepcionar, "wsn:EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta"},
    {svConsultarLote, "wsn:ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
     "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "wsn:ConsultarNfsePorRpsEnvio", "ConsultarNfseRpsEnvio", "ConsultarNfsePorRpsResposta"},
    {svConsultarNFSe, "wsn:ConsultarNfseRequest", {}, "ConsultarNfseResposta"},
    {svCancelarNFSe, "wsn:CancelarNfseRequest", {}, "CancelarNfseResposta"},
}};

// GovBr and geNFe: the operation element and the action of each.
struct TOperacaoGovBr {
    TServicoNFSe Servico;
    // The two providers share the rows and the answer name but not the spelling of operation and
    // action. AcaoGovBr is the part after the namespace's final slash, AcaoGeNFe the part after
    // "#".
    std::string_view GovBr, AcaoGovBr, GeNFe, AcaoGeNFe, Resposta;
};
// The names are matched to the service letter by letter: geNFe has "RPS" in capitals for the batch
// and "Rps" in the queries, and its actions lack the "Request" of the elements.
constexpr std::array<TOperacaoGovBr, 6> OperacoesGovBr{{
    {svRecepcionar, "RecepcionarLoteRps", "INFSEGeracao/RecepcionarLoteRps", "RecepcionarLoteRPSRequest",
     "RecepcionarLoteRPS", "EnviarLoteRpsResposta"},
    {svConsultarLote, "ConsultarLoteRps", "INFSEConsultas/ConsultarLoteRps", "ConsultarLoteRpsRequest",
     "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRps", "INFSEConsultas/ConsultarSituacaoLoteRps",
     "ConsultarSituacaoLoteRpsRequest", "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", "INFSEConsultas/ConsultarNfsePorRps", "ConsultarNfseRpsRequest",
     "ConsultarNfseRps", "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "ConsultarNfse", "INFSEConsultas/ConsultarNfse", "ConsultarNfseRequest", "ConsultarNfse",
     "ConsultarNfseResposta"},
    {svCancelarNFSe, "CancelarNfse", "INFSEGeracao/CancelarNfse", "CancelarNfseRequest", "CancelarNfse",
     "CancelarNfseResposta"},
}};

}  // namespace

// The answer document, escaped in "outputXML" or bare in the body, decoded
// before it is looked up.
class TREZoNFSeXWebserviceOutputXml : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    // Shared by the three providers below. Their calls name the answer elements in Respostas,
    // which can be found as elements only once the escaped document has been turned back into
    // markup.
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Entidades}); }
};

// ---------------------------------------------------------------------------
// Kalana

class TNFSeW_Kalana : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Kalana"; }
    void Configuracao() override {
        // The base assigns its defaults first; the item format set after it is the only setting
        // changed for Kalana.
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
    }
};

class TNFSeR_Kalana : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceKalana : public TREZoNFSeXWebserviceOutputXml {
public:
    using TREZoNFSeXWebserviceOutputXml::TREZoNFSeXWebserviceOutputXml;

protected:
    // The table row decides the form of the call: a row with a root sends the message's content as
    // plain XML beside the key, a row without one sends header and message as escaped text.
    bool MontarChamada(TServicoNFSe s, const std::string& cabecalho, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoKalana* o = OperacaoDaTabela(OperacoesKalana, s);
        if (!o) return false;
        // The key is put into the body by joining strings, so an "&" or "<" in it must be escaped
        // or the request would not be well-formed.
        const std::string chave =
            Elemento("Chave", xml::EscapeText(FREZoNFSe->Configuracoes().Geral().Emitente.WSChaveAcesso));
        if (o->Raiz.empty()) {
            // The ABRASF pair, escaped in full so that an "&" of a text stays an
            // entity of the message.
            c.Corpo = Elemento(o->Elemento, Elemento("nfseCabecMsg", Carregar(cabecalho, cgEscapado)) +
                                                Elemento("nfseDadosMsg", Carregar(msg, cgEscapado)));
            // The answer is looked for inside "outputXML" here, whereas the calls of the other
            // branch name the answer element directly.
            c.Respostas = {"outputXML", std::string(o->Resposta)};
        } else {
            // The content stays unescaped because it becomes child elements of the wrapper, not
            // text.
            const std::string m = ConteudoDoElemento(msg, o->Raiz);
            // The position of the key depends on the service: the status query has it after the
            // message content, the others before. A batch query thus becomes
            // "wsn:ConsultarLoteRpsEnvio" holding first "Chave", then the content.
            c.Corpo = Elemento(o->Elemento, s == svConsultarSituacao ? m + chave : chave + m);
            c.Respostas = {std::string(o->Resposta)};
        }
        const std::string ns = NameSpaceCidade();
        // The namespace of the city wins and the constant steps in only when that is empty. It is
        // escaped as an attribute value because it ends up between quotes.
        c.NameSpaces = {DeclaracaoNS("wsn", xml::EscapeAttribute(ns.empty() ? std::string(NameSpaceKalana) : ns))};
        // The call goes out without a SOAP action, so whatever the structure held before is
        // emptied.
        c.Acao.clear();
        return true;
    }
};

class TREZoNFSeProviderKalana : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        // These settings go together: no certificate on the connection, none demanded of the
        // issuer, and the access key required instead, since MontarChamada writes it into the
        // requests.
        FConfigGeral.UseCertificateHTTP = false;
        FConfigGeral.Autenticacao.RequerCertificado = false;
        FConfigGeral.Autenticacao.RequerChaveAcesso = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Kalana, TNFSeR_Kalana, TREZoNFSeXWebserviceKalana)
};

// ---------------------------------------------------------------------------
// GovBr

class TNFSeW_GovBr : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_GovBr"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        // The rate is always written. The two settings for "ValorIssRetido" work as a pair: -1
        // removes it from its usual place and 0 opens the second place, so changing just one would
        // write the element twice or not at all.
        OcorrenciaAliquota = 1;
        OcorrenciaValorIssRetido = -1;
        OcorrenciaValorIssRetido2 = 0;
    }
};

class TNFSeR_GovBr : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceGovBr : public TREZoNFSeXWebserviceOutputXml {
public:
    using TREZoNFSeXWebserviceOutputXml::TREZoNFSeXWebserviceOutputXml;

protected:
    // The header text is not used; the operation holds the escaped message alone.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoGovBr* o = OperacaoDaTabela(OperacoesGovBr, s);
        if (!o) return false;
        // The message travels as text inside "tem:xmlEnvio". Its own tags are escaped so that they
        // do not become part of the envelope's XML.
        c.Corpo = CorpoPadraoB("tem:" + std::string(o->GovBr), "tem:xmlEnvio", msg, cgEscapado);
        c.NameSpaces = {DeclaracaoNS("tem", NameSpaceTempuri)};
        // The namespace already ends in a slash, so the action is appended directly; for the batch
        // the part added is "INFSEGeracao/RecepcionarLoteRps".
        c.Acao = std::string(NameSpaceTempuri) + std::string(o->AcaoGovBr);
        c.Respostas = {"outputXML", std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProviderGovBr : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        // Replaces the identifier name set by the base, and therefore has to follow the call to
        // it.
        FConfigGeral.Identificador = "id";
        FConfigGeral.UseCertificateHTTP = false;
        // Switches on the signatures of the RPS and of the cancellation; the other signature
        // settings stay as the base left them. The HTTP setting above concerns the connection and
        // not these signatures.
        FConfigAssinar.Rps = FConfigAssinar.CancelarNFSe = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_GovBr, TNFSeR_GovBr, TREZoNFSeXWebserviceGovBr)
};

// ---------------------------------------------------------------------------
// geNFe

class TNFSeW_geNFe : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_geNFe"; }
};

class TNFSeR_geNFe : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebservicegeNFe : public TREZoNFSeXWebserviceOutputXml {
public:
    using TREZoNFSeXWebserviceOutputXml::TREZoNFSeXWebserviceOutputXml;

protected:
    // Uses the same table as GovBr but its GeNFe columns, and likewise leaves out the header text.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoGovBr* o = OperacaoDaTabela(OperacoesGovBr, s);
        if (!o) return false;
        // The last argument declares "ns1" on the operation element itself. Its leading blank
        // separates the declaration from the element name.
        c.Corpo = CorpoPadraoB("ns1:" + std::string(o->GeNFe), "inputXML", msg, cgEscapado,
                               " " + DeclaracaoNS("ns1", NameSpaceGeNFe));
        // Nothing is left to declare on the envelope, because "ns1" is already bound on the
        // operation element.
        c.NameSpaces.clear();
        // Namespace and action are joined by "#": the batch gives "urn:NFSE#RecepcionarLoteRPS",
        // without the "Request" of its element.
        c.Acao = std::string(NameSpaceGeNFe) + "#" + std::string(o->AcaoGeNFe);
        c.Respostas = {"outputXML", std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProvidergeNFe : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        FConfigGeral.UseCertificateHTTP = false;
        TConfigAssinar& a = FConfigAssinar;
        // Besides the batch and the cancellation, three queries are signed too. The signature of
        // the single RPS is not touched here, unlike in GovBr.
        a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_geNFe, TNFSeR_geNFe, TREZoNFSeXWebservicegeNFe)
};

namespace membros {
// The strings are the registration keys. The compiler does not tie them to the class names, so
// renaming a class leaves its key as it was.
void RegistrarKalana() {
    RegistrarClasseProvedor<TREZoNFSeProviderKalana>("TREZoNFSeProviderKalana");
    RegistrarClasseProvedor<TREZoNFSeProviderGovBr>("TREZoNFSeProviderGovBr");
    RegistrarClasseProvedor<TREZoNFSeProvidergeNFe>("TREZoNFSeProvidergeNFe");
}
}  // namespace membros

}  // namespace quarv::nfse
