// Giss204 (layout 2.04): the ABRASF request pair under the "nfse" prefix;
// each message in a namespace and schema of its own under the city's XML
// namespace; the queries and the cancellation written with the prefixes
// "ns3" (message) and "ns4" (types), the batch with the types' namespace
// declared on its type elements; the cancellation names the configured
// municipality; countries travel as ISO 3166 numeric codes.
//
// Each operation sets the prefixes it is written with before it is built
// (empty for the emission and the replacement, "ns3"/"ns4" for the queries
// and the cancellation), so that no operation depends on which one ran
// before it. Every message is the form GISS's published schemas accept:
// the single emission's and the replacement's RPS is an element of the
// message, its declaration (and the replacement's cancellation request)
// declares the types' namespace; the dates of a services query's period
// are elements of the message. The services-taken query carries no
// signature, which its schema has no place for.
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_Giss204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Giss204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaAliquota = 1;
        OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
    TNo EscreverCodigoPaisServico() override {
        return AdicionarCampo(fkInt, "#35", "CodigoPais", 4, 4, OcorrenciaCodigoPaisServico,
                              ConverterCodigoBacenParaCodigoISO(FNFSe->Servico.CodigoPais), "Código do País");
    }
    TNo EscreverCodigoPaisTomador() override {
        return AdicionarCampo(fkInt, "#44", "CodigoPais", 4, 4, OcorrenciaCodigoPaisTomador,
                              ConverterCodigoBacenParaCodigoISO(FNFSe->Tomador.Endereco.CodigoPais), "Código do País");
    }
};

class TNFSeR_Giss204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    int ExtrairCodigoPaisServico(const TNo& e) override {
        return ConverterCodigoISOParaCodigoBacen(TNFSeR_ABRASFv2::ExtrairCodigoPaisServico(e));
    }
    int ExtrairCodigoPaisTomador(const TNo& e) override {
        return ConverterCodigoISOParaCodigoBacen(TNFSeR_ABRASFv2::ExtrairCodigoPaisTomador(e));
    }
};

class TREZoNFSeXWebserviceGiss204 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, Declaracao, Prefixos});
    }
};

class TREZoNFSeProviderGiss204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // Every message is validated against GISS's published schemas (one
        // per message, installed beside the programs in "Giss/2.04").
        SchemasDisponiveis = true;
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteAssincrono;
        g.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
        a.ConsultarNFSeServicoPrestado = a.CancelarNFSe = true;
        a.RpsGerarNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.04", "2.04", false);
        FConfigMsgDados.GerarPrestadorLoteRps = true;

        const std::string base = XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this));
        TConfigMsgDados& m = FConfigMsgDados;
        TConfigSchemas& s = FConfigSchemas;
        const struct {
            TDocElement* Elemento;
            std::string* Esquema;
            const char* Nome;
        } mensagens[] = {
            {&m.LoteRps, &s.Recepcionar, "enviar-lote-rps-envio-v2_04.xsd"},
            {&m.LoteRpsSincrono, &s.RecepcionarSincrono, "enviar-lote-rps-sincrono-envio-v2_04.xsd"},
            {&m.ConsultarLote, &s.ConsultarLote, "consultar-lote-rps-envio-v2_04.xsd"},
            {&m.ConsultarNFSeRps, &s.ConsultarNFSeRps, "consultar-nfse-rps-envio-v2_04.xsd"},
            {&m.ConsultarNFSePorFaixa, &s.ConsultarNFSePorFaixa, "consultar-nfse-faixa-envio-v2_04.xsd"},
            {&m.ConsultarNFSeServicoPrestado, &s.ConsultarNFSeServicoPrestado,
             "consultar-nfse-servico-prestado-envio-v2_04.xsd"},
            {&m.ConsultarNFSeServicoTomado, &s.ConsultarNFSeServicoTomado,
             "consultar-nfse-servico-tomado-envio-v2_04.xsd"},
            {&m.CancelarNFSe, &s.CancelarNFSe, "cancelar-nfse-envio-v2_04.xsd"},
            {&m.GerarNFSe, &s.GerarNFSe, "gerar-nfse-envio-v2_04.xsd"},
            {&m.SubstituirNFSe, &s.SubstituirNFSe, "substituir-nfse-envio-v2_04.xsd"},
        };
        m.XmlRps.xmlns = JuntarUrl(base, "/tipos-v2_04.xsd");
        for (const auto& x : mensagens) {
            x.Elemento->xmlns = JuntarUrl(base, "/" + std::string(x.Nome));
            *x.Esquema = x.Nome;
        }
        // The published schema of the replacement declares as its target the
        // namespace of the single emission's answer: the message carries it.
        m.SubstituirNFSe.xmlns = JuntarUrl(base, "/gerar-nfse-resposta-v2_04.xsd");
        m.DadosCabecalho = GetCabecalho(JuntarUrl(base, "/cabecalho-v2_04.xsd"));
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Giss204, TNFSeR_Giss204, TREZoNFSeXWebserviceGiss204)

    // The batch modes declare the types' namespace on the four type elements.
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        if (r.ModoEnvio != mdLoteAssincrono && r.ModoEnvio != mdLoteSincrono && r.ModoEnvio != mdTesteEnvio) {
            r.ArquivoEnvio = Elemento(p.Prefixo + p.TagEnvio, DeclaracaoNosTipos(p.Xml), p.NameSpace);
            return;
        }
        const std::string& P = p.Prefixo;
        const std::string& T = p.Prefixo2;
        const std::string tipos = DeclaracaoPadrao(FConfigMsgDados.XmlRps.xmlns);
        std::string lote = Elemento(T + "NumeroLote", xml::EscapeText(r.NumeroLote), tipos);
        lote += Elemento(T + "Prestador", IdentificacaoEmitente(T), tipos);
        lote += Elemento(T + "QuantidadeRps", std::to_string(FAOwner->NotasFiscais().Count()), tipos);
        lote += Elemento(T + "ListaRps", p.Xml, tipos);
        r.ArquivoEnvio =
            Elemento(P + p.TagEnvio, Elemento(P + "LoteRps", lote, p.NameSpace2 + p.IdAttr + p.Versao), p.NameSpace);
    }

    // Each operation's own prefixes, set before the family builds it.
#define QUARV_GISS_PREFIXOS(op, R, mensagem, tipos)     \
    void MontarPedido##op(R& r) override {              \
        Prefixos(mensagem, tipos);                      \
        TREZoNFSeProviderABRASFv2::MontarPedido##op(r); \
    }
    QUARV_GISS_PREFIXOS(Emite, TNFSeEmiteResponse, "", "")
    QUARV_GISS_PREFIXOS(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, "ns3", "ns4")
    QUARV_GISS_PREFIXOS(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, "ns3", "ns4")
    QUARV_GISS_PREFIXOS(ConsultaNFSePorFaixa, TNFSeConsultaNFSeResponse, "ns3", "ns4")
    QUARV_GISS_PREFIXOS(CancelaNFSe, TNFSeCancelaNFSeResponse, "ns3", "ns4")
    QUARV_GISS_PREFIXOS(ConsultaNFSeServicoPrestado, TNFSeConsultaNFSeResponse, "ns3", "ns4")
    QUARV_GISS_PREFIXOS(ConsultaNFSeServicoTomado, TNFSeConsultaNFSeResponse, "ns3", "ns4")
#undef QUARV_GISS_PREFIXOS

    // The period's dates are elements of the services queries' own schemas.
    void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        p.Xml = DatasNaMensagem(std::move(p.Xml));
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeServicoPrestado(r, p);
    }
    void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        p.Xml = DatasNaMensagem(std::move(p.Xml));
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeServicoTomado(r, p);
    }

    // The replacement, unprefixed: its cancellation request written and
    // signed again as it travels inside it (the one the framework built for
    // it is the cancellation's own message, with that message's prefixes).
    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
        Prefixos("", "");
        TNFSeCancelaNFSeResponse canc;
        *canc.InfCancelamento = *r.InfCancelamento;
        TREZoNFSeProviderABRASFv2::MontarPedidoCancelaNFSe(canc);
        if (canc.Erros.Empty()) AssinarPedidoCancelaNFSe(canc);
        if (!canc.Erros.Empty()) {
            for (const auto& e : canc.Erros) r.Erros.Adicionar(e.Codigo, e.Descricao);
            return;
        }
        r.PedCanc = ExtrairConteudoTag(canc.ArquivoEnvio, "CancelarNfseEnvio", false, true);
        TREZoNFSeProviderABRASFv2::MontarPedidoSubstituiNFSe(r);
    }
    void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override {
        p.Xml = DeclaracaoNosTipos(p.Xml);
        TREZoNFSeProviderABRASFv2::MontarMensagemSubstituiNFSe(r, p);
    }

    void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        p.Xml = Substituir(std::move(p.Xml), "ns4", "ns3");
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSePorFaixa(r, p);
    }
    // "Pedido" under the message prefix, the Id but no second declaration on
    // "InfPedidoCancelamento", the configured municipality. Unprefixed (inside
    // the replacement) the request's body declares the types' namespace.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        const std::string& P = p.Prefixo;
        const std::string& T = p.Prefixo2;
        const TInfCancelamento& i = *r.InfCancelamento;
        const TEmitenteConfNFSe& emit = FAOwner->Configuracoes().Geral().Emitente;
        const std::string ident =
            Elemento(T + "Numero", xml::EscapeText(i.NumeroNFSe)) + p.Serie +
            Elemento(T + "CpfCnpj", GetCpfCnpj(emit.CNPJ, T)) + GetInscMunic(emit.InscMun, T) +
            Elemento(T + "CodigoMunicipio", std::to_string(FAOwner->Configuracoes().Geral().CodigoMunicipio())) +
            p.CodigoVerificacao;
        const std::string inf =
            Elemento(T + "InfPedidoCancelamento",
                     Elemento(T + "IdentificacaoNfse", ident) +
                         Elemento(T + "CodigoCancelamento", xml::EscapeText(i.CodCancelamento)) + p.Motivo,
                     (T.empty() ? DeclaracaoPadrao(FConfigMsgDados.XmlRps.xmlns) : std::string()) + p.IdAttr);
        r.ArquivoEnvio = Elemento(P + "CancelarNfseEnvio", Elemento(P + "Pedido", inf), p.NameSpace);
    }
    void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        AssinarPedido(r, FConfigAssinar.CancelarNFSe, FConfigMsgDados.CancelarNFSe,
                      FConfigMsgDados.PrefixoTS.empty() ? std::string() : FConfigMsgDados.PrefixoTS + ":");
    }

private:
    void Prefixos(std::string_view mensagem, std::string_view tipos) {
        FConfigMsgDados.Prefixo = mensagem;
        FConfigMsgDados.PrefixoTS = tipos;
    }
    // The unprefixed RPS with its declaration in the types' namespace, the
    // "Rps" element left to the message's. The signature of the declaration
    // still verifies: its namespace is the one it was signed with.
    std::string DeclaracaoNosTipos(const std::string& rps) const {
        return Substituir(rps, "<InfDeclaracaoPrestacaoServico",
                          "<InfDeclaracaoPrestacaoServico" + DeclaracaoPadrao(FConfigMsgDados.XmlRps.xmlns));
    }
    static std::string DatasNaMensagem(std::string criterios) {
        for (const char* d : {"DataInicial", "DataFinal"})
            criterios = Substituir(std::move(criterios), std::string("ns4:") + d, std::string("ns3:") + d);
        return criterios;
    }
};

namespace membros {
void RegistrarGiss() { RegistrarClasseProvedor<TREZoNFSeProviderGiss204>("TREZoNFSeProviderGiss204"); }
}  // namespace membros

}  // namespace quarv::nfse
