// SimplISS 1.00 and SimplISS 2.03.
//
// 1.00 (on the ABRASF 1.00 bases): the ABRASF 1.00 messages under the prefix
// "nfse" of the SimplISS message namespace (the provider-section key
// ProXMLNameSpace); after validation the message root becomes "sis:<root>"
// with the same content, and it travels inside "sis:<operation>" followed by
// the web-service user and password in "sis:pParam". The service namespace
// (ProNameSpace, path "/Sistema.Ws.Nfse") is "sis" and the stem of the
// action; its types namespace ("sis1") is the same with ".Cn" at the end.
//
// 2.03 (on the ABRASF 2.0x bases): the ABRASF request pair in "nfse:"
// operations of the ABRASF web-service namespace (ProNameSpace), the
// asynchronous batch as the default, SimplISS's own regime codes.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The root of each ABRASF 1.00 request.
std::string_view RaizSimplISS(TServicoNFSe s) {
    // A service outside this list gives an empty view, which ValidarSchema takes as the sign to
    // leave the message as it is. The names carry no prefix; the caller adds "nfse:" or "sis:".
    switch (s) {
        case svRecepcionar: return "EnviarLoteRpsEnvio";
        case svConsultarSituacao: return "ConsultarSituacaoLoteRpsEnvio";
        case svConsultarLote: return "ConsultarLoteRpsEnvio";
        case svConsultarNFSeRps: return "ConsultarNfseRpsEnvio";
        case svConsultarNFSe: return "ConsultarNfseEnvio";
        case svCancelarNFSe: return "CancelarNfseEnvio";
        default: return {};
    }
}

// A value of the body: markup, quotes and apostrophes escaped.
std::string EscaparValor(std::string_view v) {
    // EscapeText has to run first. Applied after the replacements, it would escape the "&" of
    // their entities again and turn "&quot;" into "&amp;quot;". In this order a"b&c gives
    // a&quot;b&amp;c.
    return rtl::StringReplace(rtl::StringReplace(xml::EscapeText(v), "\"", "&quot;", rtl::rfReplaceAll), "'", "&#39;",
                              rtl::rfReplaceAll);
}

// Each row holds the value, the code sent and the text shown to the user. The three regime methods
// of the 2.03 provider share the table, so a new regime is one new row. The first row gives
// retNenhum an empty code, which lets a missing regime be written and read without a special case.
constexpr TCodigoMembro CodigosRegimeSimplISS[] = {
    {retNenhum, "", ""},
    {retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {retTribFaturamentoVariavel, "7", "7 - Tributação por Faturamento (Variável)"},
    {retFixo, "8", "8 - Fixo"},
    {retIsencao, "9", "9 - Isenção"},
    {retImune, "10", "10 - Imune"},
    {retExigibSuspensaJudicial, "11", "11 - Exigibilidade suspensa por decisão judicial"},
    {retExigibSuspensaAdm, "12", "12 - Exigibilidade suspensa por procedimento administrativo"},
};

}  // namespace

// ---------------------------------------------------------------------------
// 1.00

class TNFSeW_SimplISS : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_SimplISS"; }
    // The base goes first so that the values below stand over its own.
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 2;
        OcorrenciaOutrasInformacoes = 0;
        OcorrenciaInscricaoEstadualIdentificacao = 0;
        // This must be the prefix the provider sets in FConfigMsgDados, the one ValidarSchema
        // searches for and the one MontarChamada declares. A change in only one of these places
        // leaves elements under a prefix that nothing matches.
        PrefixoElementos = PrefixoNameSpace = "nfse";
    }
    // Returns one "ItensServico" node for each item, in the order of the collection, and an empty
    // list when there are none. Each node is moved into the list, so e must not be used after the
    // push_back.
    TNos EscreverItensServico() override {
        TNos r;
        const TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
        for (int i = 0; i < itens.Count(); ++i) {
            const TItemServicoCollectionItem& item = itens[i];
            TNo e = CriarElemento("ItensServico");
            e->Adicionar(AdicionarCampo(fkStr, "#55", "Descricao", 1, 100, 1, item.Descricao, ""));
            e->Adicionar(AdicionarCampo(fkDe2, "#56", "Quantidade", 1, 15, 1, item.Quantidade, ""));
            e->Adicionar(AdicionarCampo(fkDe2, "#57", "ValorUnitario", 1, 15, 1, item.ValorUnitario, ""));
            r.push_back(std::move(e));
        }
        // The limit only raises an alert and drops nothing: 999 items pass silently, while 1000
        // items give 1000 nodes and one alert.
        if (itens.Count() > 999)
            AdicionarAlerta("#54", "ItensServico", "", "Número de ocorrências maior que o máximo permitido - Máximo 999");
        return r;
    }
};

class TNFSeR_SimplISS : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// Built on the 2.0x web-service class although the provider and its messages are of the 1.00 kind.
// The operation names therefore come explicitly from NomesABRASFv1 in MontarChamada.
class TREZoNFSeXWebserviceSimplISS : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Prefixos}); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        // A service without an action name in the 1.00 table has no call here, and c is left
        // unchanged.
        if (n.Acao.empty()) return false;
        const TEmitenteConfNFSe& e = FREZoNFSe->Configuracoes().Geral().Emitente;
        const std::string servico = NameSpaceCidade(), nome(n.Acao);
        // User and password escaped both: neither may change the body.
        const std::string credenciais = Elemento("sis:pParam", Elemento("sis1:P1", EscaparValor(e.WSUser)) +
                                                                   Elemento("sis1:P2", EscaparValor(e.WSSenha)));
        // The message enters as XML, not as escaped text, with the credentials as its next sibling
        // inside the operation. By this point ValidarSchema has already given it its "sis:" root.
        c.Corpo = Elemento("sis:" + nome, msg + credenciais);
        c.Acao = JuntarUrl(servico, "/INfseService/" + nome);
        // The answer is looked for in the element named after the operation with "Result" at the
        // end.
        c.Respostas = {nome + "Result"};
        // The three prefixes used in the body are declared here. "nfse" is needed because
        // ValidarSchema drops the old root together with its xmlns:nfse declaration, while the
        // elements inside keep the prefix. Its address comes from the same XmlNameSpaceCidade that
        // the provider's Configuracao uses, so that the message sent stays in the namespace it was
        // validated in.
        c.NameSpaces = {DeclaracaoNS("sis", servico), DeclaracaoNS("sis1", servico + ".Cn"),
                        DeclaracaoNS("nfse", XmlNameSpaceCidade(FREZoNFSe->Provider()->ConfigWebServices(), Homologacao()))};
        return true;
    }
};

class TREZoNFSeProviderSimplISS : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador = "id";
        g.UseCertificateHTTP = false;
        g.DetalharServico = true;
        // The web service writes WSUser and WSSenha into each call, so the login is required,
        // while the HTTP connection is set to go without the certificate.
        g.Autenticacao.RequerLogin = true;
        // The namespace depends on the city's settings and on whether the environment is the test
        // one, so it is worked out here and not written as a constant.
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        FConfigMsgDados.Prefixo = FConfigMsgDados.PrefixoTS = "nfse";
        // Every message is validated against SimplISS's published schema.
        UsarSchemasPublicados("SimplISS/3", "nfse_3.xsd");
    }
    // The message root, once validated, becomes "sis:<root>" around the same content.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        // Validation has to come before the root is rewritten: the schema describes the "nfse:"
        // root, and the "sis:" one belongs only to the call.
        TREZoNFSeProviderABRASFv1::ValidarSchema(r, servico);
        const std::string raiz(RaizSimplISS(servico));
        // Services without a 1.00 root keep the message exactly as the base method left it.
        if (raiz.empty()) return;
        // The start tag is matched as text, so it must equal what the message builder writes, down
        // to the escaped namespace in the attribute. An extra attribute on the root would prevent
        // the match.
        const std::string inicio =
            "<nfse:" + raiz + " xmlns:nfse=\"" + xml::EscapeAttribute(FConfigMsgDados.LoteRps.xmlns) + "\">";
        const std::string fim = "</nfse:" + raiz + ">";
        std::string conteudo;
        const size_t a = r.ArquivoEnvio.find(inicio);
        if (a != std::string::npos) {
            // The end tag is searched for only after the start tag, and the content is the text
            // strictly between them, with neither root tag included.
            const size_t de = a + inicio.size(), b = r.ArquivoEnvio.find(fim, de);
            if (b != std::string::npos) conteudo = r.ArquivoEnvio.substr(de, b - de);
        }
        // The new root declares no namespace of its own. It depends on the "sis" declaration that
        // MontarChamada adds to the call, so this text is not a complete document until then.
        r.ArquivoEnvio = "<sis:" + raiz + ">" + conteudo + "</sis:" + raiz + ">";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SimplISS, TNFSeR_SimplISS, TREZoNFSeXWebserviceSimplISS)
};

// ---------------------------------------------------------------------------
// 2.03

class TNFSeW_SimplISS203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SimplISS203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        // The number of decimals of the rate is chosen by the provider's parameters: with
        // "Aliquota4Casas" present the format is fkDe4, otherwise fkDe2. A rate of 2.0125 needs
        // the first to keep all its digits.
        FormatoAliquota = Provedor().ConfigGeral().Params.TemParametro("Aliquota4Casas") ? fkDe4 : fkDe2;
        OcorrenciaOutrasInformacoes = 0;
        GerarIDRps = true;
        // The loop gives all the listed fields the same occurrence through pointers to the
        // members. It runs after the base configuration, so its value is the one that stands; a
        // field left out of the list keeps what the base gave it.
        for (int* o : {&OcorrenciaValorDeducoes, &OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss,
                       &OcorrenciaValorIr, &OcorrenciaValorCsll, &OcorrenciaOutrasRetencoes, &OcorrenciaValTotTributos,
                       &OcorrenciaValorIss, &OcorrenciaAliquota, &OcorrenciaDescontoIncondicionado,
                       &OcorrenciaDescontoCondicionado, &OcorrenciaCodigoPaisServico})
            *o = 1;
    }
};

class TNFSeR_SimplISS203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeR_SimplISS203"; }
    // A fallback for the additional information: the base reads the service first, and this
    // override acts only when the base left the text empty and the "Servico" element exists. Text
    // already found is never replaced.
    void ExtrairServico(const TNo& e) override {
        TNFSeR_ABRASFv2::ExtrairServico(e);
        const TNo s = e.Child("Servico");
        if (s.IsNull() || !FNFSe->OutrasInformacoes.empty()) return;
        // Line breaks come in two forms, an escaped br tag and the configured separator. The tag
        // is first turned into the separator, and the separator then into CR LF. With "|" as the
        // separator, "a&lt;br&gt;b|c" becomes "a|b|c" and then three lines.
        const std::string t =
            rtl::StringReplace(Texto(s, "OutrasInformacoes"), "&lt;br&gt;", SeparadorLinhas, rtl::rfReplaceAll);
        // With no separator configured there is nothing to search for, so the second replacement
        // is skipped. The first one has then simply removed the br tags.
        FNFSe->OutrasInformacoes = SeparadorLinhas.empty() ? t : rtl::StringReplace(t, SeparadorLinhas, "\r\n", rtl::rfReplaceAll);
    }
};

class TREZoNFSeXWebserviceSimplISS203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, Declaracao, Espacos, Quebras, Prefixos});
    }

protected:
    // Looks the service up in a table and derives the whole call from its row. For svCancelarNFSe
    // the action ends in "/INfseService/CancelarNfse", the body element is
    // "nfse:CancelarNfseRequest", and the answer is sought in "outputXML" and
    // "CancelarNfseResposta".
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        struct TOperacao {
            TServicoNFSe Servico;
            const char* Acao;
            const char* Resposta;
        };
        // The answer name is kept in its own column because it does not always follow from the
        // action: RecepcionarLoteRps is answered by EnviarLoteRpsResposta. There is no row for the
        // synchronous batch, in agreement with the provider, which switches that service off.
        static constexpr TOperacao Operacoes[] = {
            {svRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
            {svGerarNFSe, "GerarNfse", "GerarNfseResposta"},
            {svConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
            {svConsultarNFSeRps, "ConsultarNfseRps", "ConsultarNfseRpsResposta"},
            {svConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
            {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
            {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
            {svCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
            {svSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
        };
        for (const TOperacao& o : Operacoes) {
            if (o.Servico != s) continue;
            const std::string ns = NameSpaceCidade();
            c.Acao = JuntarUrl(ns, "/INfseService/" + std::string(o.Acao));
            // Escaped in full, so that an "&" of a text stays an entity of the message.
            c.Corpo = CorpoPadraoA("nfse:" + std::string(o.Acao) + "Request", cab, msg, cgEscapado);
            // Two names are given: the output parameter that wraps the answer and the root of the
            // answer document itself.
            c.Respostas = {"outputXML", o.Resposta};
            c.NameSpaces = {DeclaracaoNS("nfse", ns)};
            return true;
        }
        // No row matched: the service has no operation here and c was not touched.
        return false;
    }
};

class TREZoNFSeProviderSimplISS203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // Every message is validated against SimplISS's published 2.03 schema.
        UsarSchemasPublicados("SimplISS/2.03", "nfse_v2.0.3.xsd");
        // The default sending mode and the service switched off below belong together.
        // MontarChamada has no synchronous operation, so neither line should change without a new
        // row in its table.
        FConfigGeral.ModoEnvio = mdLoteAssincrono;
        FConfigGeral.ServicosDisponibilizados.EnviarLoteSincrono = false;
        TConfigAssinar& a = FConfigAssinar;
        // Only these three flags are set here; the signature of the cancellation keeps whatever
        // the base configuration decided.
        a.Rps = a.LoteRps = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
        FConfigMsgDados.GerarNSLoteRps = true;
    }
    // The RPS keeps the root the writer gave it.
    std::string PrepararRpsLote(std::string_view xml) override { return std::string(xml); }
    // Leaves the reading to the shared routine and only states the format of the confirmation's
    // date, which here has a time as well.
    void LerConfirmacaoCancelamento(const xml::TXmlNode& comp, TNFSeWebserviceResponse& r) override {
        LerCancelamentoConfirmado(comp, r, fkDatHor);
    }
    // The code comes from the table and not from the position of the value, so reordering the
    // enumeration does no harm: retImune gives "10" and retExigibSuspensaAdm gives "12".
    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
        return CodigoDoValor(CodigosRegimeSimplISS, v);
    }
    std::string RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) override {
        return DescricaoDoValor(CodigosRegimeSimplISS, v);
    }
    // retNenhum is passed as the default for a code the table lacks, and ok tells the caller how
    // the search went. The cast is needed because the shared lookup does not return this
    // enumeration.
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
        return static_cast<TnfseRegimeEspecialTributacao>(ValorDoCodigo(CodigosRegimeSimplISS, s, retNenhum, ok));
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SimplISS203, TNFSeR_SimplISS203, TREZoNFSeXWebserviceSimplISS203)
};

namespace membros {
// The two layouts are separate providers, each registered under its own class name. The text must
// be exactly the one by which the provider will be asked for.
void RegistrarSimplISS() {
    RegistrarClasseProvedor<TREZoNFSeProviderSimplISS>("TREZoNFSeProviderSimplISS");
    RegistrarClasseProvedor<TREZoNFSeProviderSimplISS203>("TREZoNFSeProviderSimplISS203");
}
}  // namespace membros

}  // namespace quarv::nfse
