// Tecnos201: the declaration wrapped in "tcDeclaracaoPrestacaoServico", the
// service data in "tcDadosServico", Ids made of the year, the issuer's CNPJ
// and zero-padded numbers, the company name in the two queries that identify
// the issuer, the whole message as one escaped "remessa" of the operations
// "m...", and message lists whose "A0000" entries are alerts.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The digits of the text, zero-filled on the left to the width (a longer
// text keeps its first characters).
std::string Preencher(std::string_view texto, size_t largura) {
    // Punctuation goes before the width is measured: "12-3" at width 5 gives "00123". An empty
    // text gives zeros only, and "123456" at width 5 gives "12345".
    std::string d = rtl::SomenteNumeros(rtl::Trim(texto));
    if (d.size() >= largura) return d.substr(0, largura);
    return std::string(largura - d.size(), '0') + d;
}

// One table serves both directions: value to code, value to description, and code back to value. A
// change to a row therefore affects writing and reading together.
constexpr TCodigoMembro CodigosRegimeTecnos[] = {
    {retNenhum, "0", "0 - Nenhum"},
    {retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
};

// The codes start at "1", so "nobody" is written "1" here, while the regime table above writes it
// "0".
constexpr TCodigoMembro CodigosResponsavelTecnos[] = {
    {rtNenhum, "1", "1 - Nenhum"}, {rtTomador, "2", "2 - Tomador"}, {rtIntermediario, "3", "3 - Intermediário"}};


}  // namespace

// Reuses the family's nodes and puts them inside this member's wrappers: the declaration under one
// more element, and the values under a service element that also receives the fields the family
// would write elsewhere.
class TNFSeW_Tecnos201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Tecnos201"; }

    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        FormatoItemListaServico = 2;
        FormatoAliquota = fkDe2;
        // EscreverValores below writes the service's fields beside the values, so the family's own
        // writing of them is turned off to keep them from appearing twice.
        GerarCamposServico = false;
        // OcorrenciaMunicipioIncidencia is not in this list, so that field, used in
        // EscreverValores, follows the family's setting.
        for (int* o :
             {&OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss, &OcorrenciaValorIr,
              &OcorrenciaValorCsll, &OcorrenciaValorIss, &OcorrenciaAliquota, &OcorrenciaDescontoIncondicionado,
              &OcorrenciaDescontoCondicionado, &OcorrenciaValorDeducoes, &OcorrenciaOutrasRetencoes,
              &OcorrenciaBaseCalculoCRS, &OcorrenciaIrrfIndenizacao, &OcorrenciaTipoNota, &OcorrenciaSiglaUF,
              &OcorrenciaIdCidade, &OcorrenciaEspecieDocumento, &OcorrenciaSerieTalonario,
              &OcorrenciaFormaPagamento, &OcorrenciaNumeroParcelas, &OcorrenciaNaturezaOperacao,
              &OcorrenciaRegimeEspecialTributacao, &OcorrenciaOutrasInformacoes,
              &OcorrenciaPercentualCargaTributaria, &OcorrenciaValorCargaTributaria,
              &OcorrenciaPercentualCargaTributariaMunicipal, &OcorrenciaValorCargaTributariaMunicipal,
              &OcorrenciaPercentualCargaTributariaEstadual, &OcorrenciaValorCargaTributariaEstadual,
              &OcorrenciaResponsavelRetencao, &OcorrenciaCodigoPaisServico, &OcorrenciaRazaoSocialPrestador,
              &OcorrenciaInscricaoMunicipalTomador, &OcorrenciaComplemento, &OcorrenciaCodigoPaisTomador,
              &OcorrenciaRazaoSocialIntermediario, &OcorrenciaInscricaoMunicipalIntermediario})
            *o = 1;
    }

    // "1", the provider's CPF/CNPJ digits and the RPS number padded to 16.
    void DefinirIDDeclaracao() override {
        // A 14-digit CNPJ gives 31 characters: 1 + 14 + 16, RPS 123 ending as "0000000000000123".
        // There is no year here, unlike the batch Id of AtributoIdLote. The Id is stored in the
        // note itself, replacing any earlier one.
        TNFSe& n = *FNFSe;
        n.InfID.ID = "1" + rtl::CaracteresCPFCNPJ(n.Prestador.IdentificacaoPrestador.CpfCnpj) +
                     Preencher(n.IdentificacaoRps.Numero, 16);
    }
    void ObterNamespaceDeclaracao(std::string& ns) override { ns = NameSpaceABRASFv2; }

    TNo EscreverInfDeclaracaoPrestacaoServico() override {
        // The provider's Configuracao repeats this wrapper name as DocElemento, and the inner
        // element's name as InfElemento; renaming either one here requires the same change there.
        TNo e = CriarElemento("tcDeclaracaoPrestacaoServico");
        e->Adicionar(TNFSeW_ABRASFv2::EscreverInfDeclaracaoPrestacaoServico());
        return e;
    }

    // "tcDadosServico": the values and the service's elements beside them.
    TNo EscreverValores() override {
        const TDadosServico& s = FNFSe->Servico;
        IREZoNFSeXProvider& p = *FProvedor;
        // The elements come out in the order of the calls below, so moving a call changes the
        // layout of the message.
        TNo e = CriarElemento("tcDadosServico");
        e->Adicionar(TNFSeW_ABRASFv2::EscreverValores());
        e->Adicionar(AdicionarCampo(fkStr, "#20", "IssRetido", 1, 1, 1, p.IssRetidoToStr(s.Valores.IssRetido),
                                    "Indicador de ISS Retido"));
        // Required by this member: an ISS the provider pays names no one
        // ("1 - Nenhum"), whoever the note names.
        const TResponsavelRetencao responsavel = s.Valores.IssRetido == stNormal ? rtNenhum : s.ResponsavelRetencao;
        // With stNormal, a note that names the taker still writes "1"; with the tax withheld, the
        // same note writes "2".
        e->Adicionar(AdicionarCampo(fkStr, "#21", "ResponsavelRetencao", 1, 1, OcorrenciaResponsavelRetencao,
                                    p.ResponsavelRetencaoToStr(responsavel),
                                    "Indicador de Responsável pela Retenção"));
        e->Adicionar(AdicionarCampo(fkStr, "#29", "ItemListaServico", 1, 5, 1,
                                    FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                                    "Código do Item da Lista Prestação de Serviços"));
        // Punctuation is dropped to fit the seven positions: "6201-5/01" becomes "6201501".
        e->Adicionar(AdicionarCampo(fkStr, "#30", "CodigoCnae", 1, 7, 1, rtl::SomenteNumeros(s.CodigoCnae),
                                    "Classificação Nacional de Atividades Econômicas"));
        // The one field here with a fixed occurrence of 0; the others have 1 or take it from the
        // writer's settings.
        e->Adicionar(AdicionarCampo(fkStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                                    "Codigo de tributação pelo ISSQN do municipio"));
        e->Adicionar(AdicionarCampo(fkStr, "#32", "Discriminacao", 1, 2000, 1, ConverterQuebras(s.Discriminacao),
                                    "Discriminação do Serviço"));
        e->Adicionar(AdicionarCampo(fkStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::SomenteNumeros(s.CodigoMunicipio),
                                    "Código IBGE do município"));
        // The family builds this node; only its place among the service's fields is decided here.
        e->Adicionar(EscreverCodigoPaisServico());
        e->Adicionar(AdicionarCampo(fkStr, "#36", "ExigibilidadeISS", 1, 1, 1,
                                    p.ExigibilidadeISSToStr(s.ExigibilidadeISS), "Indicador da Exigibilidade do ISS"));
        e->Adicionar(AdicionarCampo(fkInt, "#37", "MunicipioIncidencia", 7, 7, OcorrenciaMunicipioIncidencia,
                                    s.MunicipioIncidencia, "Municipio de Incidencia"));
        e->Adicionar(AdicionarCampo(fkStr, "#38", "NumeroProcesso", 1, 30, 1, s.NumeroProcesso, "Número do Processo"));
        return e;
    }
};

// Nothing is added to the family's reading. The extra level around each returned note is handled
// by the provider's NfseDoComp.
class TNFSeR_Tecnos201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceTecnos201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // The last step renames the synchronous batch answer to the name MontarChamada lists for
        // it. The search text has no angle brackets, so opening and closing tags both match, and
        // an answer that already uses the longer name does not contain it and stays as it is.
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, [](std::string t) {
                                     return Substituir(std::move(t), "EnviarLoteRpsSincronoResposta",
                                                       "EnviarLoteRpsSincronoComDadosResposta");
                                 }});
    }

protected:
    // The header parameter is unnamed because it is not sent: the message is the whole content of
    // "remessa".
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        // "resultado" stays empty unless a service needs a result name that cannot be derived from
        // its operation.
        std::string_view o, resultado, resposta;
        switch (s) {
            case svRecepcionar: o = "mRecepcaoLoteRPS"; resposta = "RecepcaoLoteRPSResposta"; break;
            case svRecepcionarSincrono:
                o = "mEnvioLoteRPSSincronoComRetornoLista";
                resposta = "EnviarLoteRpsSincronoComDadosResposta";
                break;
            case svConsultarLote: o = "mConsultaLoteRPS"; resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarNFSePorFaixa: o = "mConsultaNFSePorFaixa"; resposta = "ConsultarNfseFaixaResposta"; break;
            case svConsultarNFSeRps: o = "mConsultaNFSePorRPS"; resposta = "ConsultarNfseRpsResposta"; break;
            case svConsultarNFSeServicoPrestado:
                o = "mConsultaNFSeServicosPrestados";
                // Adding "Result" to the operation would give
                // "mConsultaNFSeServicosPrestadosResult"; the name expected here has "Servico" in
                // the singular, so it is spelled out.
                resultado = "mConsultaNFSeServicoPrestadosResult";
                resposta = "ConsultarNfseServicoPrestadosResposta";
                break;
            case svConsultarNFSeServicoTomado:
                o = "mConsultaNFSeServicosTomadosIntermediados";
                resposta = "ConsultaNFSeServicosTomadosIntermediadosResposta";
                break;
            case svCancelarNFSe: o = "mCancelamentoNFSe"; resposta = "CancelarNfseResposta"; break;
            // GerarNfse and the substitution end here, in agreement with the two services
            // Configuracao switches off.
            default: return false;
        }
        const std::string w = NameSpaceCidade();
        // The action is the city's namespace, a slash and the operation name, so it changes with
        // the configured namespace.
        c.Acao = JuntarUrl(w, "/" + std::string(o));
        // The namespace is declared as the default one on the operation element, which is why the
        // names have no prefix and no NameSpaces entry is filled.
        c.Corpo = CorpoPadraoB(o, "remessa", msg, cgEscapado, " xmlns=\"" + w + "\"");
        // The usual result name is derived: "mRecepcaoLoteRPS" gives "mRecepcaoLoteRPSResult". The
        // element expected inside it comes second.
        c.Respostas = {resultado.empty() ? std::string(o) + "Result" : std::string(resultado), std::string(resposta)};
        return true;
    }
};

// Holds what differs outside the declaration: settings, Ids of batch and cancellation, the company
// name added to two queries, the cancellation message, the reading of message lists, and the code
// tables that the writer reaches through FProvedor.
class TREZoNFSeProviderTecnos201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.CancelamentoExigeMotivo = true;
        g.FaixaExigeNumeroFinal = true;
        // MontarChamada has no case for these two, so enabling one here also needs an operation
        // there.
        g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.SubstituirNfse = false;
        g.Particularidades.PermiteTagOutrasInformacoes = true;
        // Signs the RPS, alone or in GerarNfse, and the cancellation. The batch option is not
        // touched and keeps the family's value.
        FConfigAssinar.Rps = FConfigAssinar.RpsGerarNFSe = FConfigAssinar.CancelarNFSe = true;
        DefinirVersoes(*this, "20.01", "20.01", false);
        TConfigMsgDados& m = FConfigMsgDados;
        // InfElemento is the inner element and DocElemento the wrapper around it, as the writer's
        // EscreverInfDeclaracaoPrestacaoServico nests them. Both the single RPS and the batch need
        // the pair.
        m.XmlRps.InfElemento = m.LoteRps.InfElemento = "InfDeclaracaoPrestacaoServico";
        m.XmlRps.DocElemento = m.LoteRps.DocElemento = "tcDeclaracaoPrestacaoServico";
        // Environment 1 takes the homologation namespace, any other value the production one. The
        // text is built at this moment, so a later change of environment needs Configuracao to run
        // again.
        m.DadosCabecalho = GetCabecalho(g.Ambiente == 1 ? FConfigWebServices.Homologacao.XMLNameSpace
                                                         : FConfigWebServices.Producao.XMLNameSpace);
        TConfigSchemas& sc = FConfigSchemas;
        // The general setting comes before the individual names, so that these replace it for
        // their services.
        SetSchemas("***");
        sc.ConsultarLote = "ConsultarLoteRpsEnvio.xsd";
        sc.ConsultarNFSeRps = "ConsultarNfseRpsEnvio.xsd";
        sc.ConsultarNFSePorFaixa = "ConsultarNfseFaixaEnvio.xsd";
        sc.ConsultarNFSeServicoPrestado = "ConsultarNfseServicoPrestadoEnvio.xsd";
        sc.CancelarNFSe = "CancelarNfseEnvio.xsd";
        sc.GerarNFSe = "GeracaoNFSe.xsd";
        sc.RecepcionarSincrono = "EnviarLoteRpsSincronoEnvio.xsd";
        sc.SubstituirNFSe = "SubstituicaoNFSe.xsd";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Tecnos201, TNFSeR_Tecnos201, TREZoNFSeXWebserviceTecnos201)

    std::string AtributoIdLote(std::string_view numeroLote) override {
        // The leading space lets the text be placed straight after a tag name. Batch 42 with a
        // 14-digit CNPJ gives 35 characters: 1 + 4 + 14 + 16, ending in "42". The year is that of
        // the clock, not of the notes, so the same batch built again after New Year gets another
        // Id.
        return " " + FConfigGeral.Identificador + "=\"1" + rtl::FormatDateTime("yyyy", rtl::Now()) +
               rtl::CaracteresCPFCNPJ(FAOwner->Configuracoes().Geral().Emitente.CNPJ) + Preencher(numeroLote, 16) + "\"";
    }
    // Number 45 becomes "000000045" after the CNPJ, which is used as received. Neither the leading
    // "1" nor the year is part of this Id, and the second argument plays no part.
    std::string AtributoIdCancelamento(std::string_view cnpj, std::string_view, std::string_view numero) override {
        return " " + FConfigGeral.Identificador + "=\"" + std::string(cnpj) + Preencher(numero, 9) + "\"";
    }

    // The company name stands before the issuer's municipal registration
    // (after its CpfCnpj when it has none).
    void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        // The name must be in place before the family's step runs: text inserted into a message
        // already signed would make its signature invalid.
        InserirRazaoSocial(r.ArquivoEnvio);
        TREZoNFSeProviderABRASFv2::AssinarPedidoConsultaLoteRps(r);
    }
    void AssinarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        // Same order as in the batch query, for the same reason.
        InserirRazaoSocial(r.ArquivoEnvio);
        TREZoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSeporRps(r);
    }

    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        const std::string& T = p.Prefixo2;
        // The cancellation data must be present, as the pointer is used without a test.
        const TInfCancelamento& i = *r.InfCancelamento;
        const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
        // The note number is escaped here, while the series and the verification code are inserted
        // as they come, so they must already be complete XML fragments or empty. The issuer's data
        // come from the configuration, not from the request.
        const std::string ident = Elemento(T + "Numero", xml::EscapeText(i.NumeroNFSe)) + p.Serie +
                                  Elemento(T + "CpfCnpj", GetCpfCnpj(g.Emitente.CNPJ, T)) +
                                  GetInscMunic(g.Emitente.InscMun, T) +
                                  Elemento(T + "CodigoMunicipio", std::to_string(g.CodigoMunicipio())) +
                                  p.CodigoVerificacao;
        // The reason follows the code as a ready fragment, and IdAttr supplies the attributes of
        // this element, the one that carries the Id.
        const std::string inf = Elemento(T + "InfPedidoCancelamento",
                                         Elemento(T + "IdentificacaoNfse", ident) +
                                             Elemento(T + "CodigoCancelamento", xml::EscapeText(i.CodCancelamento)) +
                                             p.Motivo,
                                         p.IdAttr);
        // The root uses the first prefix and bears the namespace declarations; everything inside
        // uses the second. Any earlier content of ArquivoEnvio is replaced.
        r.ArquivoEnvio = Elemento(p.Prefixo + "CancelarNfseEnvio", Elemento(T + "Pedido", inf), p.NameSpace);
    }

    // The issue answer wraps each note once more: CompNfse/tcCompNfse/Nfse.
    xml::TXmlNode NfseDoComp(const xml::TXmlNode& comp) const override {
        // There is no fallback to a "Nfse" placed directly under the given node.
        return comp.Child("tcCompNfse").Child("Nfse");
    }

    // The first of ListaMensagemRetorno, ListaMensagemRetornoLote and
    // MensagemRetorno; "A0000" is an alert, any other code an error; then
    // the alert list.
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view lista,
                           std::string_view mensagem) override {
        // The first group found wins and the other names are not read. When none exists, only the
        // alert list at the end is considered.
        xml::TXmlNode grupo = raiz.Child(lista);
        if (grupo.IsNull()) grupo = raiz.Child("ListaMensagemRetornoLote");
        if (grupo.IsNull()) grupo = raiz.Child("MensagemRetorno");
        // A group without children of the expected name counts as its own single item, which
        // covers a "MensagemRetorno" that holds the code and text directly.
        auto itens = [&](const xml::TXmlNode& g) {
            std::vector<xml::TXmlNode> v = g.Children(mensagem);
            if (v.empty()) v.push_back(g);
            return v;
        };
        if (!grupo.IsNull())
            for (const xml::TXmlNode& i : itens(grupo)) {
                const std::string c = TNFSeRClass::Texto(i, "Codigo"), m = TNFSeRClass::Texto(i, "Mensagem"), k = TNFSeRClass::Texto(i, "Correcao");
                // The text decides whether there is a message: an entry with a code but no text is
                // skipped. A text with an empty code goes on and counts as an error.
                if (m.empty()) continue;
                if (c == "A0000")
                    r.Alertas.Adicionar(c, m, k);
                else
                    r.Erros.Adicionar(c, m, k);
            }
        // Read even when the group above gave errors, so one answer can fill both lists. Here the
        // code does not matter: every entry with a text is an alert.
        const xml::TXmlNode alertas = raiz.Child("ListaMensagemAlertaRetorno");
        if (alertas.IsNull()) return;
        for (const xml::TXmlNode& i : itens(alertas))
            if (!TNFSeRClass::Texto(i, "Mensagem").empty())
                r.Alertas.Adicionar(TNFSeRClass::Texto(i, "Codigo"), TNFSeRClass::Texto(i, "Mensagem"), TNFSeRClass::Texto(i, "Correcao"));
    }

    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
        return CodigoDoValor(CodigosRegimeTecnos, v);
    }
    std::string RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) override {
        return DescricaoDoValor(CodigosRegimeTecnos, v);
    }
    // An unknown code yields retNenhum, and "ok" is how a caller can tell that from a real "0".
    // The cast is needed because the same table type serves two enumerations.
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
        return static_cast<TnfseRegimeEspecialTributacao>(ValorDoCodigo(CodigosRegimeTecnos, s, retNenhum, ok));
    }
    std::string ResponsavelRetencaoToStr(TResponsavelRetencao v) override {
        return CodigoDoValor(CodigosResponsavelTecnos, v);
    }
    std::string ResponsavelRetencaoToDescricao(TResponsavelRetencao v) override {
        return DescricaoDoValor(CodigosResponsavelTecnos, v);
    }
    // Reads back what ResponsavelRetencaoToStr writes: "2" gives rtTomador. The fallback is
    // rtNenhum, whose own code is "1".
    TResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override {
        return static_cast<TResponsavelRetencao>(ValorDoCodigo(CodigosResponsavelTecnos, s, rtNenhum, ok));
    }

private:
    // Edits the finished message as text, and both queries share it. The tags are sought without a
    // prefix, so a message with prefixed names would pass unchanged.
    void InserirRazaoSocial(std::string& mensagem) const {
        // Accents are removed first so that "São João" becomes "Sao Joao"; the filter below would
        // otherwise turn the accented letters into spaces.
        const std::string nome = rtl::RemoveAccents(FAOwner->Configuracoes().Geral().Emitente.RazSocial);
        std::string limpo;
        // Keeps backspace, line feed, carriage return and printable ASCII. Any other byte becomes
        // one space, so a remaining multi-byte character leaves several.
        for (unsigned char ch : nome)
            limpo += (ch == 8 || ch == 10 || ch == 13 || (ch >= 32 && ch < 127)) ? static_cast<char>(ch) : ' ';
        // Escaping comes after the filter: "Silva & Cia" enters the message as "Silva &amp; Cia".
        const std::string elemento = "<RazaoSocial>" + xml::EscapeText(limpo) + "</RazaoSocial>";
        size_t p = mensagem.find("<InscricaoMunicipal>");
        if (p == std::string::npos) {
            p = mensagem.find("</CpfCnpj>");
            // With neither tag there is no place for the name, and the message stays as it was.
            if (p == std::string::npos) return;
            // Ten is the length of "</CpfCnpj>", which moves the position from the start of the
            // closing tag to just after it.
            p += 10;
        }
        mensagem.insert(p, elemento);
    }
};

namespace membros {
// The provider becomes known under this text only once this function is called, so the text must
// match the name by which it is looked up.
void RegistrarTecnos() { RegistrarClasseProvedor<TREZoNFSeProviderTecnos201>("TREZoNFSeProviderTecnos201"); }
}  // namespace membros

}  // namespace quarv::nfse
