// Betha 1.00 and Betha 2.02.
//
// 1.00 (on the ABRASF 1.00 bases): every message is the ABRASF 1.00 message
// with its root alone under the prefix "ns3" of the Betha namespace (the
// inner elements in no namespace), each Rps and the batch signed, and the
// cancellation signed on its single "Pedido" before the root is put around
// it; the payment condition is a group of its own with Betha's texts. The
// message travels as the SOAP body itself, with an empty SOAP action.
//
// 2.02 (on the ABRASF 2.0x bases): the ABRASF request pair in "tns:"
// operations of the Betha namespace, the bare action names, no client
// certificate.
//
// The Betha namespace is the provider-section key ProXMLNameSpace (and
// HomXMLNameSpace for the test environment).
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Betha's texts of the payment conditions, in the order of TCondicaoPag.
constexpr std::string_view TextosCondicao[] = {"A_VISTA", "NA_APRESENTACAO", "A_PRAZO", "CARTAO_CREDITO",
                                               "CARTAO_DEBITO"};

// The declaration of the prefix ns3 for the namespace.
std::string DeclaracaoNs3(const std::string& ns) { return " xmlns:ns3=\"" + xml::EscapeAttribute(ns) + "\""; }

}  // namespace

// ---------------------------------------------------------------------------
// 1.00

class TNFSeW_Betha : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Betha"; }

    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
        OcorrenciaOutrasInformacoes = 0;
        OcorrenciaValorIssRetido = -1;
        OcorrenciaValorIssRetido2 = 0;
        OcorrenciaInscricaoEstadualIdentificacao = 0;
    }
    bool GerarXml() override {
        // A company of the Simples Nacional states its rate.
        if (FNFSe->OptanteSimplesNacional == snSim) OcorrenciaAliquota = 1;
        TNFSeW_ABRASFv1::GerarXml();
        // The prefix of the batch's root is declared on the RPS too, so that
        // its signature stays valid where the batch declares it; the batch
        // drops the Rps attributes.
        const std::string& ns = FProvedor->ConfigMsgDados().LoteRps.xmlns;
        if (!ns.empty()) FDocumento->DeclararNamespace(ns, "ns3");
        return true;
    }
    TNo EscreverCondicaoPagamento() override {
        const TCondicaoPagamento& c = FNFSe->CondicaoPagamento;
        TNo e = CriarElemento("CondicaoPagamento");
        if (c.QtdParcela <= 0 || c.Condicao != cpAPrazo) {
            e->Adicionar(AdicionarCampo(fkStr, "#53", "Condicao", 1, 15, 1, "A_VISTA", ""));
            return e;
        }
        e->Adicionar(AdicionarCampo(fkStr, "#53", "Condicao", 1, 15, 1, FProvedor->CondicaoPagToStr(c.Condicao), ""));
        e->Adicionar(AdicionarCampo(fkInt, "#54", "QtdParcela", 1, 3, 1, c.QtdParcela, ""));
        for (TNo& p : EscreverParcelas()) e->Adicionar(std::move(p));
        if (c.Parcelas.Count() > 10)
            AdicionarAlerta("#54", "Parcelas", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return e;
    }
    TNos EscreverParcelas() override {
        TNos r;
        const TParcelasCollection& parcelas = FNFSe->CondicaoPagamento.Parcelas;
        for (int i = 0; i < parcelas.Count(); ++i) {
            const TParcelasCollectionItem& p = parcelas[i];
            TNo e = CriarElemento("Parcelas");
            e->Adicionar(AdicionarCampo(fkStr, "#55", "Parcela", 1, 3, 1, p.Parcela, ""));
            e->Adicionar(AdicionarCampo(fkDatBR, "#56", "DataVencimento", 10, 10, 1, p.DataVencimento, ""));
            e->Adicionar(AdicionarCampo(fkDe2, "#57", "Valor", 1, 18, 1, p.Valor, ""));
            r.push_back(std::move(e));
        }
        return r;
    }
};

class TNFSeR_Betha : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_Betha"; }

    bool ExtrairInfRps(const TNo& raiz) override {
        const bool r = TNFSeR_ABRASFv1::ExtrairInfRps(raiz);
        const TNo g = raiz.Child("InfRps").Child("CondicaoPagamento");
        if (g.IsNull()) return r;
        TCondicaoPagamento& c = FNFSe->CondicaoPagamento;
        bool ok = false;
        c.Condicao = FProvedor->StrToCondicaoPag(ok, Texto(g, "Condicao"));
        c.QtdParcela = Inteiro(g, "QtdParcela");
        for (const TNo& x : g.Children("Parcelas")) {
            TParcelasCollectionItem& p = c.Parcelas.New();
            p.Parcela = Texto(x, "Parcela");
            p.DataVencimento = DataPorTipo(x, "DataVencimento", fkDatBR);
            p.Valor = Moeda(x, "Valor");
        }
        return r;
    }
};

class TREZoNFSeXWebserviceBetha : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    // An "&" of a text stays one: the entities are decoded and every loose
    // "&" escaped again.
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, Prefixos, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const char* resposta = nullptr;
        switch (s) {
            case svRecepcionar: resposta = "EnviarLoteRpsResposta"; break;
            case svConsultarLote: resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarSituacao: resposta = "ConsultarSituacaoLoteRpsResposta"; break;
            case svConsultarNFSeRps: resposta = "ConsultarNfseRpsResposta"; break;
            case svConsultarNFSe: resposta = "ConsultarNfseResposta"; break;
            case svCancelarNFSe: resposta = "CancelarNfseResposta"; break;
            default: return false;
        }
        c.Corpo = msg;
        c.Respostas = {resposta};
        return true;
    }
};

class TREZoNFSeProviderBetha : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = true;
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        FConfigMsgDados.ConsultarNFSeRps.DocElemento = "ConsultarNfsePorRpsEnvio";
        FConfigMsgDados.XmlRps.xmlns.clear();
        SetSchemas("***");
        TConfigSchemas& s = FConfigSchemas;
        s.Recepcionar = "servico_enviar_lote_rps_envio_v01.xsd";
        s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v01.xsd";
        s.ConsultarLote = "servico_consultar_lote_rps_envio_v01.xsd";
        s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v01.xsd";
        s.ConsultarNFSe = "servico_consultar_nfse_envio_v01.xsd";
        s.CancelarNFSe = "servico_cancelar_nfse_envio_v01.xsd";
        SchemasDisponiveis = false;
        FConfigGeral.DetalharServico = true;
        FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Betha, TNFSeR_Betha, TREZoNFSeXWebserviceBetha)

    std::string CondicaoPagToStr(TCondicaoPag v) override {
        return v < std::size(TextosCondicao) ? std::string(TextosCondicao[v]) : std::string();
    }
    TCondicaoPag StrToCondicaoPag(bool& ok, std::string_view s) override {
        for (size_t i = 0; i < std::size(TextosCondicao); ++i)
            if (rtl::SameText(s, TextosCondicao[i])) {
                ok = true;
                return static_cast<TCondicaoPag>(i);
            }
        ok = false;
        return cpAVista;
    }

#define QUARV_BETHA_REENRAIZAR(op, R)                \
    void MontarPedido##op(R& r) override {           \
        FConfigMsgDados.Prefixo.clear();             \
        TREZoNFSeProviderABRASFv1::MontarPedido##op(r); \
        Reenraizar(r);                               \
    }
    QUARV_BETHA_REENRAIZAR(Emite, TNFSeEmiteResponse)
    QUARV_BETHA_REENRAIZAR(ConsultaSituacao, TNFSeConsultaSituacaoResponse)
    QUARV_BETHA_REENRAIZAR(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
    QUARV_BETHA_REENRAIZAR(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
    QUARV_BETHA_REENRAIZAR(ConsultaNFSe, TNFSeConsultaNFSeResponse)
#undef QUARV_BETHA_REENRAIZAR

    // Only the Pedido is kept; it is signed alone and then put in the root.
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        FConfigMsgDados.Prefixo.clear();
        TREZoNFSeProviderABRASFv1::MontarPedidoCancelaNFSe(r);
        if (r.ArquivoEnvio.empty()) return;
        // The Pedido declares the root's prefix, so that its signature stays
        // valid inside the root.
        const std::string pedido = Conteudo(r.ArquivoEnvio, "CancelarNfseEnvio");
        r.ArquivoEnvio = pedido.rfind("<Pedido>", 0) == 0
                             ? "<Pedido" + DeclaracaoNs3(FConfigMsgDados.CancelarNFSe.xmlns) + pedido.substr(7)
                             : pedido;
        FConfigMsgDados.Prefixo = "ns3";
    }
    void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        FConfigMsgDados.Prefixo.clear();
        TREZoNFSeProviderABRASFv1::AssinarPedidoCancelaNFSe(r);
        FConfigMsgDados.Prefixo = "ns3";
        if (r.Erros.Empty()) r.ArquivoEnvio = Raiz("CancelarNfseEnvio", r.ArquivoEnvio);
    }

private:
    // The content of the root start tag "<nome xmlns="ns">" up to the root's
    // first end tag ("" without that start tag).
    std::string Conteudo(const std::string& mensagem, const std::string& nome) const {
        const std::string inicio =
            "<" + nome + " xmlns=\"" + xml::EscapeAttribute(FConfigMsgDados.LoteRps.xmlns) + "\">";
        const size_t a = mensagem.find(inicio);
        if (a == std::string::npos) return {};
        const size_t de = a + inicio.size();
        const size_t b = mensagem.find("</" + nome + ">", de);
        return mensagem.substr(de, b == std::string::npos ? std::string::npos : b - de);
    }
    std::string Raiz(const std::string& nome, const std::string& conteudo) const {
        return "<ns3:" + nome + DeclaracaoNs3(FConfigMsgDados.LoteRps.xmlns) + ">" + conteudo + "</ns3:" + nome + ">";
    }
    void Reenraizar(TNFSeWebserviceResponse& r) {
        if (!r.ArquivoEnvio.empty()) {
            const size_t fim = r.ArquivoEnvio.find_first_of(" >", 1);
            const std::string nome = r.ArquivoEnvio.substr(1, fim - 1);
            r.ArquivoEnvio = Raiz(nome, Conteudo(r.ArquivoEnvio, nome));
        }
        FConfigMsgDados.Prefixo = "ns3";
    }
};

// ---------------------------------------------------------------------------
// 2.02

class TNFSeW_Betha202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Betha202"; }

    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 1;
        OcorrenciaCodigoPaisServico = -1;
    }
    void DefinirIDDeclaracao() override {
        FNFSe->InfID.ID = "rps" + rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero);
    }
    bool GerarXml() override {
        OcorrenciaResponsavelRetencao = FNFSe->Servico.Valores.IssRetido == stNormal ? -1 : 0;
        OcorrenciaCodigoPaisTomador =
            rtl::SomenteNumeros(FNFSe->Tomador.Endereco.CodigoMunicipio) == "9999999" ? 1 : -1;
        return TNFSeW_ABRASFv2::GerarXml();
    }
};

class TNFSeR_Betha202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceBetha202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, EComercial, DeclaracaoTodas, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        struct TOperacao {
            TServicoNFSe Servico;
            const char* Envoltorio;
            const char* Acao;
            const char* Resposta;
        };
        static constexpr TOperacao Operacoes[] = {
            {svRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsEnvio", "EnviarLoteRpsResposta"},
            {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoEnvio",
             "EnviarLoteRpsSincronoResposta"},
            {svGerarNFSe, "GerarNfse", "GerarNfseEnvio", "GerarNfseResposta"},
            {svConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
            {svConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio", "ConsultarNfseFaixaResposta"},
            {svConsultarNFSeRps, "ConsultarNfsePorRps", "ConsultarNfseRpsEnvio", "ConsultarNfseRpsResposta"},
            {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoEnvio",
             "ConsultarNfseServicoPrestadoResposta"},
            {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoEnvio",
             "ConsultarNfseServicoTomadoResposta"},
            {svCancelarNFSe, "CancelarNfse", "CancelarNfseEnvio", "CancelarNfseResposta"},
            {svSubstituirNFSe, "SubstituirNfse", "SubstituirNfseEnvio", "SubstituirNfseResposta"},
        };
        for (const TOperacao& o : Operacoes) {
            if (o.Servico != s) continue;
            c.Acao = o.Acao;
            // Escaped in full: an "&" of a text must stay an entity inside
            // the escaped message.
            c.Corpo = CorpoPadraoA(std::string("tns:") + o.Envoltorio, cab, msg, cgEscapado);
            c.Respostas = {"return", o.Resposta};
            c.NameSpaces = {DeclaracaoNS("tns", XmlNameSpaceCidade(FREZoNFSe->Provider()->ConfigWebServices(), Homologacao()))};
            return true;
        }
        return false;
    }
};

class TREZoNFSeProviderBetha202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // Its published schema is installed: every message is validated
        // against it before it is sent.
        SchemasDisponiveis = true;
        FConfigGeral.UseCertificateHTTP = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.02";
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        SetSchemas("nfse_v202.xsd");
    }
    std::string AtributoIdLote(std::string_view numeroLote) override {
        if (FConfigGeral.Identificador.empty()) return {};
        return " " + FConfigGeral.Identificador + "=\"" + xml::EscapeAttribute("lote" + std::string(numeroLote)) + "\"";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Betha202, TNFSeR_Betha202, TREZoNFSeXWebserviceBetha202)
};

namespace membros {
void RegistrarBetha() {
    RegistrarClasseProvedor<TREZoNFSeProviderBetha>("TREZoNFSeProviderBetha");
    RegistrarClasseProvedor<TREZoNFSeProviderBetha202>("TREZoNFSeProviderBetha202");
}
}  // namespace membros

}  // namespace quarv::nfse
