// ISSNet 1.00, on the ABRASF 1.00 bases, and ISSNet 2.04, on the ABRASF 2.0x
// bases.
//
// 1.00:
// Each message has its own schema namespace: the provider-section key
// ProXMLNameSpace (the folder of ISSNet's schemas, ending in "/") followed by
// the schema file name; the RPS and the inner elements of every message are
// "tc:" of "tipos_complexos.xsd". The RPS names the provider's CpfCnpj, the
// taker's Cidade and Estado and the MunicipioPrestacaoServico its own way;
// before validation the emitter's Cnpj of a message is put in "tc:CpfCnpj"
// and the cancellation's Pedido in "p1:CancelarNfseEnvio". The message
// travels escaped inside "xml" of an element named after the operation in
// the service namespace (ProNameSpace), the action "<namespace>/<operation>".
//
// 2.04: the ABRASF 2.0x messages with a "Pedido" group in four queries, the
// cancellation's municipality fixed in the test environment, the NFS-e link
// query; header and message travel as they are in "nfse:<operation>" of the
// ABRASF web-service namespace (ProNameSpace).
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The answer and the texts the reader is given: prefixes taken off, the
// line-break marks turned into ";" and the stray control characters removed.
std::string LimparISSNet(std::string t) { return TratarRetorno(std::move(t), {Prefixos, Quebras}); }

}  // namespace

// Writer of the 1.00 RPS. The ABRASF 1.00 base drives the writing and calls the overrides below
// where ISSNet's layout departs from it: provider, taker's municipality and place of service. They
// read FNFSe, the note being written, so it has to be set before any of them runs.
class TNFSeW_ISSNet : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSNet"; }
    void Configuracao() override {
        // The base goes first so that the assignments below are the last ones made. Called
        // afterwards, it could put back its own values over ISSNet's.
        TNFSeW_ABRASFv1::Configuracao();
        PrefixoElementos = PrefixoNameSpace = "tc";
        FormatoItemListaServico = Provedor().ConfigGeral().Params.TemParametro("NaoFormatarItemServico") ? 4 : 3;
        DividirAliquotaSalvoParametro();
        OcorrenciaAliquota = OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = 1;
        OcorrenciaValorIr = OcorrenciaValorCsll = OcorrenciaValorIss = 1;
    }
    // The order of the Adicionar calls is the order of the elements in the message: CpfCnpj, then
    // InscricaoMunicipal. Since this provider validates against the schemas before sending, keep
    // that order when adding a field.
    TNo EscreverPrestador() override {
        const TIdentificacao& id = FNFSe->Prestador.IdentificacaoPrestador;
        TNo e = CriarElemento("Prestador");
        e->Adicionar(GerarCPFCNPJ(id.CpfCnpj));
        e->Adicionar(AdicionarCampo(fkStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
                                    "Inscrição Municipal"));
        return e;
    }
    // Returns two sibling nodes rather than one parent, so the caller puts both straight into the
    // taker's address. The city code is reduced to its digits first: "35.50308" is written as
    // "3550308".
    TNos EscreverMunicipioTomador() override {
        const TEndereco& a = FNFSe->Tomador.Endereco;
        TNos r;
        r.push_back(AdicionarCampo(fkStr, "#43", "Cidade", 7, 7, 0, rtl::SomenteNumeros(a.CodigoMunicipio),
                                   "Código IBGE do município"));
        r.push_back(AdicionarCampo(fkStr, "#44", "Estado", 2, 2, 0, a.UF, "Sigla da UF"));
        return r;
    }
    TNo EscreverMunicipioPrestacao() override {
        return AdicionarCampo(fkStr, "#33", "MunicipioPrestacaoServico", 1, 7, 1,
                              rtl::SomenteNumeros(FNFSe->Servico.CodigoMunicipio), "Código IBGE do município");
    }
};

class TNFSeR_ISSNet : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_ISSNet"; }
    // Runs the base's normalisation and then the same LimparISSNet that the web service applies to
    // an answer, so a note reaches the reader in the same form whether its text comes from an
    // answer or is handed to the reader directly.
    std::string NormatizarXml(std::string_view texto) override {
        return LimparISSNet(TNFSeR_ABRASFv1::NormatizarXml(texto));
    }
};

// Transport of 1.00. It derives from the 2.0x web-service base although the messages are ABRASF
// 1.00, because what it needs from there is the call built through MontarChamada. The names of the
// answers still come from the 1.00 table, NomesABRASFv1.
class TREZoNFSeXWebserviceISSNet : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override {
        // Two passes: the inner one opens the envelope and deals with the entities, the outer one
        // takes off prefixes and line-break marks. The message comes back as escaped text, so its
        // tags have to become real tags before their prefixes can be removed.
        return LimparISSNet(TratarRetorno(r, {Corpo, Entidades, EComercial, Declaracao, Espacos}));
    }

protected:
    // Fills the call for one service, or returns false for a service ISSNet 1.00 does not offer.
    // The header text is taken without a name because this version sends none.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string operacao;
        // The spelling is the service's own and is not regular: "ConsultaSituacaoLoteRPS" has no
        // "r" after "Consulta", and "ConsultarNFSePorRPS" differs in case from "ConsultarNfse".
        // The one string feeds the body element, the action and the result name, so a change here
        // alters all three together.
        switch (s) {
            case svRecepcionar: operacao = "RecepcionarLoteRps"; break;
            case svConsultarLote: operacao = "ConsultarLoteRps"; break;
            case svConsultarSituacao: operacao = "ConsultaSituacaoLoteRPS"; break;
            case svConsultarNFSeRps: operacao = "ConsultarNFSePorRPS"; break;
            case svConsultarNFSe: operacao = "ConsultarNfse"; break;
            case svCancelarNFSe: operacao = "CancelarNfse"; break;
            default: return false;
        }
        const std::string ns = NameSpaceCidade();
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = Elemento(operacao,
                           Elemento("xml", Carregar("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + msg, cgEscapado)),
                           " xmlns=\"" + xml::EscapeAttribute(ns) + "\"");
        c.Acao = JuntarUrl(ns, "/" + operacao);
        // Names of the elements that hold the answer, outer one first. For svRecepcionar the first
        // is "RecepcionarLoteRpsResult", followed by the ABRASF 1.00 response element for the same
        // service.
        c.Respostas = {operacao + "Result", std::string(NomesABRASFv1(s).Resposta)};
        return true;
    }
};

class TREZoNFSeProviderISSNet : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador.clear();
        FConfigMsgDados.PrefixoTS = "tc";
        // Must come before the calls to definir, which then write the real file names of the six
        // messages over this general value.
        SetSchemas("***");
        TConfigMsgDados& m = FConfigMsgDados;
        TConfigSchemas& s = FConfigSchemas;
        // Sets a message's namespace and its schema file from the same name, so the two cannot
        // drift apart. A message moved to another schema file needs just its one line below
        // changed.
        const auto definir = [&](TDocElement& e, std::string& schema, const char* arquivo) {
            e.xmlns = Schema(arquivo);
            schema = arquivo;
        };
        // The RPS gets a namespace but no schema file of its own: its types live in the shared
        // types file, and it is validated as part of the batch that carries it.
        m.XmlRps.xmlns = Schema("tipos_complexos.xsd");
        definir(m.LoteRps, s.Recepcionar, "servico_enviar_lote_rps_envio.xsd");
        definir(m.ConsultarSituacao, s.ConsultarSituacao, "servico_consultar_situacao_lote_rps_envio.xsd");
        definir(m.ConsultarLote, s.ConsultarLote, "servico_consultar_lote_rps_envio.xsd");
        definir(m.ConsultarNFSeRps, s.ConsultarNFSeRps, "servico_consultar_nfse_rps_envio.xsd");
        definir(m.ConsultarNFSe, s.ConsultarNFSe, "servico_consultar_nfse_envio.xsd");
        definir(m.CancelarNFSe, s.CancelarNFSe, "servico_cancelar_nfse_envio.xsd");
        // The installation carries its published schemas: every message is
        // validated, in its final form, before it is sent.
        SchemasDisponiveis = true;
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.CancelarNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSNet, TNFSeR_ISSNet, TREZoNFSeXWebserviceISSNet)

    // The Pedido alone, with the three declarations of the cancellation.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse&) override {
        // InfCancelamento is dereferenced without a test, so it must be filled in before this
        // method is called.
        const TInfCancelamento& i = *r.InfCancelamento;
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        // The Cnpj stays a plain "tc:Cnpj" here. The cancellation is the one message below that
        // does not pass through PorCpfCnpj, so nothing wraps it later.
        const std::string ident = Elemento("tc:Numero", xml::EscapeText(i.NumeroNFSe)) +
                                  Elemento("tc:Cnpj", rtl::CaracteresCPFCNPJ(e.CNPJ)) + GetInscMunic(e.InscMun, "tc:") +
                                  Elemento("tc:CodigoMunicipio", xml::EscapeText(FConfigGeral.CodIBGE));
        // The declarations sit on Pedido for now. AssinarPedidoCancelaNFSe later looks for exactly
        // this text, produced by the same NameSpaceCancelamento, and moves it to the root. Writing
        // the attributes by hand here, or in another order, would stop that search from matching.
        r.ArquivoEnvio = Elemento("Pedido",
                                  Elemento("tc:InfPedidoCancelamento",
                                           Elemento("tc:IdentificacaoNfse", ident) +
                                               Elemento("tc:CodigoCancelamento", xml::EscapeText(i.CodCancelamento))),
                                  NameSpaceCancelamento());
    }

    // The city's forms of the messages, made before signing so that the
    // signature covers the message as it is sent: the cancellation goes in
    // its root, every other message gets the emitter's Cnpj in "tc:CpfCnpj".
#define QUARV_ISSNET_CPFCNPJ(op, R)                              \
    void AssinarPedido##op(R& r) override {                      \
        PorCpfCnpj(r.ArquivoEnvio);                              \
        TREZoNFSeProviderABRASFv1::AssinarPedido##op(r);         \
    }
    // Each line expands to one override that changes ArquivoEnvio and then hands it to the base.
    // The first argument is pasted onto "AssinarPedido", so it must be the exact ending of a base
    // method's name, or the override will not compile.
    QUARV_ISSNET_CPFCNPJ(Emite, TNFSeEmiteResponse)
    QUARV_ISSNET_CPFCNPJ(ConsultaSituacao, TNFSeConsultaSituacaoResponse)
    QUARV_ISSNET_CPFCNPJ(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
    QUARV_ISSNET_CPFCNPJ(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
    QUARV_ISSNET_CPFCNPJ(ConsultaNFSe, TNFSeConsultaNFSeResponse)
#undef QUARV_ISSNET_CPFCNPJ
    void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        // Rebuilds the declarations rather than storing them, which works because they depend only
        // on the configuration and the environment. Neither may change between building the
        // message and signing it.
        const std::string ns = NameSpaceCancelamento();
        std::string t = r.ArquivoEnvio;
        const size_t p = t.find(ns);
        // Takes the declarations off Pedido so that they appear once, on the new root. The
        // prefixes "tc" and "p1" stay bound for everything inside, since the root now encloses it.
        if (p != std::string::npos) t.erase(p, ns.size());
        r.ArquivoEnvio = "<p1:CancelarNfseEnvio" + ns + ">" + t + "</p1:CancelarNfseEnvio>";
        TREZoNFSeProviderABRASFv1::AssinarPedidoCancelaNFSe(r);
    }

private:
    // The emitter's Cnpj element alone: without a municipal registration
    // after it, nothing of the RPS that follows is taken in.
    static void PorCpfCnpj(std::string& x) {
        // Only the first "<tc:Cnpj>" is treated, and a message without the complete element is
        // left unchanged. "<tc:Cnpj>1</tc:Cnpj>" becomes
        // "<tc:CpfCnpj><tc:Cnpj>1</tc:Cnpj></tc:CpfCnpj>". A second run would find the inner
        // element again and wrap it twice, so this must run once per message.
        const size_t a = x.find("<tc:Cnpj>");
        if (a == std::string::npos) return;
        const size_t b = x.find("</tc:Cnpj>", a);
        if (b == std::string::npos) return;
        // The 10 is the length of "</tc:Cnpj>", which puts the new closing tag right after it. The
        // closing tag is inserted before the opening one because an insertion at the later
        // position leaves a valid; the other way round, b would have shifted.
        x.insert(b + 10, "</tc:CpfCnpj>");
        x.insert(a, "<tc:CpfCnpj>");
    }
    // The namespace of one of ISSNet's schema files.
    std::string Schema(const char* arquivo) const {
        // The folder depends on the environment, so test and production messages can carry
        // different namespaces.
        return JuntarUrl(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)), "/" + std::string(arquivo));
    }
    std::string NameSpaceCancelamento() const {
        // The text starts with a blank because it is placed directly after an element name, both
        // in Pedido and in the root. Keep that blank: without it the name and the first attribute
        // would run together.
        return " xmlns:ts=\"" + xml::EscapeAttribute(Schema("tipos_simples.xsd")) + "\" xmlns:tc=\"" +
               xml::EscapeAttribute(Schema("tipos_complexos.xsd")) + "\" xmlns:p1=\"" +
               xml::EscapeAttribute(Schema("servico_cancelar_nfse_envio.xsd")) + "\"";
    }
};

// ---------------------------------------------------------------------------
// 2.04

class TNFSeW_ISSNet204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSNet204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaInformacoesComplementares = OcorrenciaCodigoNbs = 0;
        // These two lines go together: Discriminacao and CodigoMunicipio get -1 where their
        // counterparts ending in 2 get 1. Change one line only with the other in view.
        OcorrenciaDiscriminacao = OcorrenciaCodigoMunicipio = -1;
        OcorrenciaDiscriminacao2 = OcorrenciaCodigoMunicipio2 = 1;
        OcorrenciaCodigoPaisServico = OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
    // These choices depend on the note, not on the city, so they are made here rather than in
    // Configuracao, and before the base's GerarXml, which does the writing.
    bool GerarXml() override {
        const TEndereco& a = FNFSe->Tomador.Endereco;
        // Either mark is enough to count the taker as foreign: the code "9999999" once reduced to
        // digits, or the state "EX". The country of the service is then raised from -1 to 1 only
        // if the service is also an export; a taker in "EX" with any other ExigibilidadeISS leaves
        // it at -1.
        const bool exterior = rtl::SomenteNumeros(a.CodigoMunicipio) == "9999999" || a.UF == "EX";
        if (exterior && FNFSe->Servico.ExigibilidadeISS == exiExportacao) OcorrenciaCodigoPaisServico = 1;
        if (FNFSe->OptanteSimplesNacional == snSim || FNFSe->RegimeEspecialTributacao == retMicroempresarioIndividual) {
            // For a Simples Nacional or MEI provider, each parameter of the city raises its own
            // field, independently of the other. With neither parameter present, the occurrences
            // stay as configured.
            const TREZoNFSeXConfigParams& p = Provedor().ConfigGeral().Params;
            if (p.TemParametro("TagAliquotaObrigSN")) OcorrenciaAliquota = 1;
            if (p.TemParametro("TagValorISSObrigSN")) OcorrenciaValorIss = 1;
        }
        return TNFSeW_ABRASFv2::GerarXml();
    }
};

class TNFSeR_ISSNet204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeR_ISSNet204"; }
    std::string NormatizarXml(std::string_view texto) override {
        return LimparISSNet(TNFSeR_ABRASFv2::NormatizarXml(texto));
    }
};

class TREZoNFSeXWebserviceISSNet204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    // Unlike 1.00, the prefixes are not taken off at this point. The reader of this version does
    // that itself, through LimparISSNet in NormatizarXml.
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, Espacos, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        struct TOperacao {
            TServicoNFSe Servico;
            const char* Nome;
            const char* Resposta;
        };
        // The response names are kept in their own column because they cannot be derived from the
        // operation: "ConsultarNfsePorFaixa" answers with "ConsultarNfseFaixaResposta", and
        // "SubstituirNfse" with a name ending in "Result". A service without a row here makes
        // MontarChamada return false.
        static constexpr TOperacao Operacoes[] = {
            {svRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
            {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
            {svGerarNFSe, "GerarNfse", "GerarNfseResposta"},
            {svConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
            {svConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"},
            {svConsultarNFSeRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
            {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
            {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
            {svConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta"},
            {svCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
            {svSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult"},
        };
        for (const TOperacao& o : Operacoes) {
            if (o.Servico != s) continue;
            const std::string ns = NameSpaceCidade();
            c.Acao = JuntarUrl(ns, "/" + std::string(o.Nome));
            // The prefix "nfse" is written into the element here and bound to the namespace two
            // lines below. The two must keep the same prefix, or the request element would have no
            // namespace.
            c.Corpo = CorpoPadraoA(std::string("nfse:") + o.Nome, cab, msg, cgBruto);
            c.Respostas = {o.Resposta};
            c.NameSpaces = {DeclaracaoNS("nfse", ns)};
            return true;
        }
        return false;
    }
};

class TREZoNFSeProviderISSNet204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        // Four characters, not a line break: the doubled backslashes leave a literal backslash,
        // "s", backslash, "n" in the separator.
        g.SeparadorLinhas = "\\s\\n";
        g.FaixaExigeNumeroFinal = true;
        // Switches on the link query, which also relies on its row in the operations table and on
        // the three ConsultaLinkNFSe methods below.
        g.ServicosDisponibilizados.ConsultarLinkNfse = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = true;
        a.ConsultarNFSeServicoTomado = a.ConsultarLinkNFSe = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
        a.IdAtrib = false;
        DefinirVersoes(*this, "2.04", "1.00", true);
        FConfigMsgDados.GerarPrestadorLoteRps = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSNet204, TNFSeR_ISSNet204, TREZoNFSeXWebserviceISSNet204)

    std::string NaturezaOperacaoToDescricao(TnfseNaturezaOperacao v) override {
        switch (v) {
            case no1: return "1 - Exigível";
            case no2: return "2 - Não Incidência";
            case no4: return "4 - Exportação";
            case no5: return "5 - Imunidade";
            case no6: return "6 - Exigibilidade Suspensa por Decisão Judicial";
            case no7: return "7 - Exigibilidade Suspensa por Processo Administrativo";
            default: return TREZoNFSeProviderABRASFv2::NaturezaOperacaoToDescricao(v);
        }
    }

    // The batch query without prefixes.
    void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, TNFSeParamsResponse& p) override {
        r.ArquivoEnvio = Elemento(p.TagEnvio, Elemento("Prestador", IdentificacaoEmitente({})) +
                                                  Elemento("Protocolo", xml::EscapeText(r.Protocolo)),
                                  p.NameSpace);
    }
    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) override {
        const std::string ident = Elemento("Numero", xml::EscapeText(r.NumeroRps)) +
                                  Elemento("Serie", xml::EscapeText(r.SerieRps)) +
                                  Elemento("Tipo", xml::EscapeText(r.TipoRps));
        // This query has the "Pedido" group around its content, which the batch query above does
        // not. The RPS identification comes before the provider inside it.
        r.ArquivoEnvio = Elemento(p.TagEnvio,
                                  Elemento("Pedido", Elemento("IdentificacaoRps", ident) +
                                                         Elemento("Prestador", IdentificacaoEmitente({}))),
                                  p.NameSpace);
    }
    void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        Paginada(r, p, "ConsultarNfseFaixaEnvio", "Prestador");
    }
    void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        Paginada(r, p, "ConsultarNfseServicoPrestadoEnvio", "Prestador");
    }
    void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        // In this query the emitter is the one asking, not the provider of the service, so its
        // identification goes in "Consulente" instead of "Prestador".
        Paginada(r, p, "ConsultarNfseServicoTomadoEnvio", "Consulente");
    }

    // The municipality of the cancellation: the configured one, or 5002704 in the test environment.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        const TEmitenteConfNFSe& emit = Componente().Configuracoes().Geral().Emitente;
        // In the test environment the configured code is ignored altogether; in production it is
        // sent as configured.
        const std::string municipio = AmbienteHomologacao(*this) ? std::string("5002704") : FConfigGeral.CodIBGE;
        const std::string ident = Elemento("Numero", xml::EscapeText(i.NumeroNFSe)) +
                                  Elemento("CpfCnpj", GetCpfCnpj(emit.CNPJ, {})) + GetInscMunic(emit.InscMun) +
                                  Elemento("CodigoMunicipio", xml::EscapeText(municipio));
        const std::string inf = Elemento("InfPedidoCancelamento",
                                         Elemento("IdentificacaoNfse", ident) +
                                             Elemento("CodigoCancelamento", xml::EscapeText(i.CodCancelamento)),
                                         p.IdAttr + p.NameSpace2);
        r.ArquivoEnvio = Elemento("CancelarNfseEnvio", Elemento("Pedido", inf), p.NameSpace);
    }

    // ----- The NFS-e link
    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        const TInfConsultaLinkNFSe& i = *r.InfConsultaLinkNFSe;
        const TEmitenteConfNFSe& emit = Componente().Configuracoes().Geral().Emitente;
        if (emit.CNPJ.empty()) {
            r.Erros.Adicionar("X130", "O CNPJ da empresa não foi informado: informe o \"CNPJ / CPF\" em Parâmetros › Dados da empresa.");
            return;
        }
        if (emit.InscMun.empty()) {
            r.Erros.Adicionar("X129", "A inscrição municipal da empresa não foi informada: informe a \"Insc. municipal\" em Parâmetros › Dados da empresa.");
            return;
        }
        // A note number is enough by itself and skips these checks. Without one, at least an RPS
        // number, an issue date or a Competencia is needed, and an RPS number brings its series
        // and type with it: RPS 12 without a series is refused, while an issue date with NumeroRps
        // 0 passes without either.
        if (i.NumeroNFSe.empty()) {
            if (i.NumeroRps == 0 && i.DtEmissao == 0 && i.Competencia == 0) {
                r.Erros.Adicionar(erros::NumeroNFSe);
                return;
            }
            if (i.NumeroRps != 0 && i.SerieRps.empty()) {
                r.Erros.Adicionar(erros::SerieRps);
                return;
            }
            if (i.NumeroRps != 0 && i.TipoRps.empty()) {
                r.Erros.Adicionar(erros::TipoRps);
                return;
            }
        }
        if (i.Pagina == 0) {
            r.Erros.Adicionar(erros::Pagina);
            return;
        }
        const TDocElement& e = FConfigMsgDados.ConsultarLinkNFSe;
        // Only NameSpace is filled in, because it is the one field MontarMensagemConsultaLinkNFSe
        // reads. If that method comes to use another field, it has to be set here as well.
        TNFSeParamsResponse p;
        p.NameSpace = CalcularNameSpaces(e, e.xmlns).N;
        MontarMensagemConsultaLinkNFSe(r, p);
    }
    void MontarMensagemConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r, TNFSeParamsResponse& p) override {
        const TInfConsultaLinkNFSe& i = *r.InfConsultaLinkNFSe;
        const auto data = [](rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); };
        std::string selecao;
        // Exactly one selection is sent, by precedence: note number, RPS, issue date, Competencia.
        // With both a note number and an RPS filled in, the RPS is ignored. The last branch
        // assumes Competencia is set, which MontarPedidoConsultaLinkNFSe has checked.
        if (!i.NumeroNFSe.empty()) {
            selecao = Elemento("NumeroNfse", xml::EscapeText(i.NumeroNFSe));
        } else if (i.NumeroRps != 0) {
            selecao = Elemento("IdentificacaoRps", Elemento("Numero", std::to_string(i.NumeroRps)) +
                                                       Elemento("Serie", xml::EscapeText(i.SerieRps)) +
                                                       Elemento("Tipo", xml::EscapeText(i.TipoRps)));
        } else if (i.DtEmissao != 0) {
            // The query takes a period, so a single issue date is sent as both its first and its
            // last day.
            selecao = Elemento("PeriodoEmissao",
                               Elemento("DataInicial", data(i.DtEmissao)) + Elemento("DataFinal", data(i.DtEmissao)));
        } else {
            int ano = 0, mes = 0, dia = 0;
            rtl::DecodeDate(i.Competencia, ano, mes, dia);
            // Any day in Competencia stands for its whole month: the 10th of a leap year's
            // February gives the 1st to the 29th. If that month is still running, the end is
            // brought back to today, so on the 15th the period is the 1st to the 15th.
            rtl::TDateTime fim = rtl::EncodeDate(ano, mes, rtl::DaysInAMonth(ano, mes));
            if (fim > rtl::Date()) fim = rtl::Date();
            selecao = Elemento("PeriodoCompetencia", Elemento("DataInicial", data(rtl::EncodeDate(ano, mes, 1))) +
                                                          Elemento("DataFinal", data(fim)));
        }
        r.ArquivoEnvio = Elemento("ConsultarUrlNfseEnvio",
                                  Elemento("Pedido", Elemento("Prestador", IdentificacaoEmitente({})) + selecao +
                                                         Elemento("Pagina", std::to_string(i.Pagina))),
                                  p.NameSpace);
    }
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode lista = raiz.Child("ListaLinks");
            // Success is decided by the presence of ListaLinks, not by what it holds. An empty
            // list sets Sucesso to true here and adds NenhumaNFSe to Erros, so a caller needs
            // both. The city's own messages are read just when the list is missing.
            r.Sucesso = !lista.IsNull();
            if (lista.IsNull()) {
                LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
                return;
            }
            const std::vector<xml::TXmlNode> links = lista.Children("Links");
            if (links.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            for (const xml::TXmlNode& l : links) {
                const xml::TXmlNode nfse = l.Child("IdentificacaoNfse");
                if (nfse.IsNull()) return;
                const xml::TXmlNode rps = l.Child("IdentificacaoRps");
                TNFSeResumoCollectionItem& resumo = r.Resumos.New();
                resumo.NumeroNota = TNFSeRClass::Texto(nfse, "Numero");
                resumo.NumeroRps = TNFSeRClass::Texto(rps, "Numero");
                resumo.SerieRps = TNFSeRClass::Texto(rps, "Serie");
                resumo.Link = TNFSeRClass::Texto(l, "UrlVisualizacaoNfse");
                // Every item goes into Resumos, while the fields of r itself keep the first one
                // that has a link. As long as Link is empty the next item replaces what was
                // copied: if the first of two items has no address, r ends up with the numbers and
                // link of the second.
                if (r.Link.empty()) {
                    r.NumeroNota = resumo.NumeroNota;
                    r.NumeroRps = resumo.NumeroRps;
                    r.SerieRps = resumo.SerieRps;
                    r.Link = resumo.Link;
                }
            }
        });
    }

private:
    // Common body of the three paged queries, which differ in the root element and in the name
    // given to the emitter's group. The filter in p.Xml must already be built when this is called;
    // it goes between the identification and Pagina. InfConsultaNFSe must be set, and its page
    // number is sent as it stands.
    void Paginada(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p, const char* raiz, const char* quem) {
        r.ArquivoEnvio = Elemento(raiz,
                                  Elemento("Pedido", Elemento(quem, IdentificacaoEmitente({})) + p.Xml +
                                                         Elemento("Pagina", std::to_string(r.InfConsultaNFSe->Pagina))),
                                  p.NameSpace);
    }
};

namespace membros {
// Binds each class to the text name it is registered under. The string is separate from the class
// name, so renaming a class does not change the name it is found by.
void RegistrarISSNet() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSNet>("TREZoNFSeProviderISSNet");
    RegistrarClasseProvedor<TREZoNFSeProviderISSNet204>("TREZoNFSeProviderISSNet204");
}
}  // namespace membros

}  // namespace quarv::nfse
