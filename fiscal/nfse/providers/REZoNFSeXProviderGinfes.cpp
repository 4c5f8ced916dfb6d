// Ginfes: ABRASF 1.00 with a namespace of its own for every message (on the
// host the provider-section key ProXMLNameSpace gives), the RPS and the inner
// elements in the types namespace under "ns4", the messages under "ns3", the
// fixed header "ns2:cabecalho" version 3 sent beside the message ("arg0" and
// "arg1" of the "ns1:" operations in the service namespace, ProNameSpace or
// HomNameSpace), every message signed but the RPS, and a cancellation
// message of its own. ISSFortaleza and ISSSJP speak the same dialect with
// their own wrappers, prefixes and cancellation.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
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

// The Ginfes namespace of a schema file on the host of the city table.
std::string NsGinfes(const std::string& host, std::string_view arquivo) {
    return JuntarUrl(host, "/" + std::string(arquivo));
}

// The answer of a query by RPS carries the root of the NFS-e query: it is
// named as the reader expects.
std::string RespostaPorRps(std::string texto) {
    if (texto.find("ns1:ConsultarNfsePorRpsV3Response") == std::string::npos) return texto;
    return Substituir(std::move(texto), "ns3:ConsultarNfseResposta", "ns3:ConsultarNfseRpsResposta");
}

}  // namespace

// The RPS of Ginfes and ISSFortaleza: every element under "ns4", the
// withheld amounts always written.
class TNFSeW_V03 : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        PrefixoElementos = PrefixoNameSpace = "ns4";
        DivAliq100 = true;
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaValorIss = 1;
    }
};

class TNFSeW_Ginfes : public TNFSeW_V03 {
public:
    using TNFSeW_V03::TNFSeW_V03;
    std::string NomeClasse() const override { return "TNFSeW_Ginfes"; }
    void Configuracao() override {
        TNFSeW_V03::Configuracao();
        DividirAliquotaSalvoParametro();
        AliquotaNoSimples = true;
    }
};

class TNFSeR_Ginfes : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceGinfes : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, EComercial, Declaracao, RespostaPorRps, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        if (n.Acao.empty()) return false;
        const std::string ns = NameSpaceCidade(), operacao = "ns1:" + std::string(n.Acao) + "V3";
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        const std::string args = Elemento("arg0", Carregar(cab, cgEscapado)) + Elemento("arg1", Carregar(msg, cgEscapado));
        if (s == svCancelarNFSe) {
            c.Corpo = Elemento(operacao, args);
            c.NameSpaces = {DeclaracaoNS("ns1", ns)};
        } else {
            c.Corpo = Elemento(operacao, args, " " + DeclaracaoNS("ns1", ns));
        }
        c.Respostas = {"return", std::string(n.Resposta)};
        return true;
    }
};

// The settings the three share: the "_v03" namespaces on the host of the
// city table, the fixed header and the schema names.
class TREZoNFSeProviderV03 : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
        const std::string host = XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this));
        TConfigMsgDados& m = FConfigMsgDados;
        m.XmlRps.xmlns = NsGinfes(host, "tipos_v03.xsd");
        m.LoteRps.xmlns = NsGinfes(host, "servico_enviar_lote_rps_envio_v03.xsd");
        m.ConsultarSituacao.xmlns = NsGinfes(host, "servico_consultar_situacao_lote_rps_envio_v03.xsd");
        m.ConsultarLote.xmlns = NsGinfes(host, "servico_consultar_lote_rps_envio_v03.xsd");
        m.ConsultarNFSeRps.xmlns = NsGinfes(host, "servico_consultar_nfse_rps_envio_v03.xsd");
        m.ConsultarNFSe.xmlns = m.ConsultarNFSePorFaixa.xmlns = NsGinfes(host, "servico_consultar_nfse_envio_v03.xsd");
        m.CancelarNFSe.xmlns = NsGinfes(host, "servico_cancelar_nfse_envio_v03.xsd");
        m.Prefixo = "ns3";
        m.PrefixoTS = "ns4";
        m.DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" +
                           xml::EscapeAttribute(NsGinfes(host, "cabecalho_v03.xsd")) +
                           "\"><versaoDados>3</versaoDados></ns2:cabecalho>";
        SetSchemas("***");
        TConfigSchemas& s = FConfigSchemas;
        s.Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
        s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v03.xsd";
        s.ConsultarLote = "servico_consultar_lote_rps_envio_v03.xsd";
        s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v03.xsd";
        s.ConsultarNFSe = s.ConsultarNFSePorFaixa = "servico_consultar_nfse_envio_v03.xsd";
        s.CancelarNFSe = "servico_cancelar_nfse_envio_v03.xsd";
        // Every message is validated against Ginfes's published "_v03"
        // schemas, installed beside the programs; the operations left at
        // "***" are refused.
        UsarPastaSchemasPublicados("Ginfes/3");
    }
};

class TREZoNFSeProviderGinfes : public TREZoNFSeProviderV03 {
public:
    using TREZoNFSeProviderV03::TREZoNFSeProviderV03;
    void Configuracao() override {
        TREZoNFSeProviderV03::Configuracao();
        FConfigAssinar.ConsultarNFSePorFaixa = FConfigAssinar.CancelarNFSe = true;
        FConfigGeral.SeparadorLinhas = "\\n";
        FConfigSchemas.Validar = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Ginfes, TNFSeR_Ginfes, TREZoNFSeXWebserviceGinfes)

    std::string AtributoIdCancelamento(std::string_view, std::string_view, std::string_view) override { return {}; }

    // The cancellation message of Ginfes: the default namespaces written out,
    // the code on four digits.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse&) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        const std::string im = rtl::Trim(e.InscMun);
        int codigo = rtl::StrToIntDef(rtl::Trim(i.CodCancelamento), 1);
        std::string cod = std::to_string(codigo);
        if (cod.size() < 4) cod.insert(0, 4 - cod.size(), '0');
        const TConfigMsgDados& m = FConfigMsgDados;
        r.ArquivoEnvio = "<CancelarNfseEnvio xmlns=\"" + xml::EscapeAttribute(m.CancelarNFSe.xmlns) +
                         "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Pedido xmlns=\"\">"
                         "<InfPedidoCancelamento xmlns=\"" + xml::EscapeAttribute(m.XmlRps.xmlns) +
                         "\"><IdentificacaoNfse><Numero>" + xml::EscapeText(i.NumeroNFSe) + "</Numero><Cnpj>" +
                         rtl::CaracteresCPFCNPJ(e.CNPJ) + "</Cnpj>" +
                         (im.empty() ? std::string() : "<InscricaoMunicipal>" + xml::EscapeText(im) + "</InscricaoMunicipal>") +
                         "<CodigoMunicipio>" + xml::EscapeText(FConfigGeral.CodIBGE) +
                         "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>" + cod +
                         "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
    }
};

// ---------------------------------------------------------------------------
// ISSFortaleza and ISSSJP

namespace {

// The message root of an operation, as ISSFortaleza names the element that
// carries the message.
std::string_view RaizMensagem(TServicoNFSe s) {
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

std::string SemV03(std::string texto) { return Substituir(std::move(texto), "_v03.xsd", ""); }

}  // namespace

class TNFSeW_ISSFortaleza : public TNFSeW_V03 {
public:
    using TNFSeW_V03::TNFSeW_V03;
    std::string NomeClasse() const override { return "TNFSeW_ISSFortaleza"; }
    void Configuracao() override {
        TNFSeW_V03::Configuracao();
        OcorrenciaAliquota = 1;
    }
};

class TNFSeW_ISSSJP : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSSJP"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        PrefixoElementos = PrefixoNameSpace = "tipos";
        DivAliq100 = true;
    }
};

class TNFSeR_ISSFortaleza : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeR_ISSSJP : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceISSFortaleza : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Declaracao, UTF8, Corpo, Entidades, Declaracao, Espacos, Quebras, EComercial, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        if (n.Acao.empty()) return false;
        const std::string raiz(RaizMensagem(s));
        std::string args = Elemento(raiz, Carregar(msg, cgEscapado));
        std::string operacao = "ns1:" + std::string(n.Acao);
        if (s != svCancelarNFSe) {
            args = Elemento("Cabecalho", Carregar(cab, cgEscapado)) + args;
            operacao += "V3";
        }
        c.Corpo = Elemento(operacao, args, " " + DeclaracaoNS("ns1", NameSpaceCidade()));
        c.Respostas = {std::string(n.Resposta), std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeXWebserviceISSSJP : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, Declaracao, Espacos, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        if (n.Acao.empty()) return false;
        c.Acao = std::string(n.Acao) + "V3";
        c.Corpo = Elemento("nfse:nfse_" + c.Acao,
                           Elemento("arg0", Carregar(cab, cgEscapado)) + Elemento("arg1", Carregar(msg, cgEscapado)));
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceCidade())};
        c.Respostas = {"return", std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderISSFortaleza : public TREZoNFSeProviderV03 {
public:
    using TREZoNFSeProviderV03::TREZoNFSeProviderV03;
    void Configuracao() override {
        TREZoNFSeProviderV03::Configuracao();
        FConfigAssinar.CancelarNFSe = true;
        TConfigMsgDados& m = FConfigMsgDados;
        m.CancelarNFSe.xmlns = SemV03(m.CancelarNFSe.xmlns);
        m.ConsultarNFSePorFaixa.xmlns = NameSpaceABRASFv1;
        m.CancelarNFSe.InfElemento = "Prestador";
        m.CancelarNFSe.DocElemento = "CancelarNfseEnvio";
        FConfigGeral.SeparadorLinhas = ";";
        // Its cancellation is Ginfes's "_v02" layout, in that package's folder.
        FConfigSchemas.CancelarNFSe = "../2/servico_cancelar_nfse_envio_v02.xsd";
        FConfigSchemas.ConsultarNFSePorFaixa = "***";
        FConfigSchemas.Validar = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSFortaleza, TNFSeR_ISSFortaleza, TREZoNFSeXWebserviceISSFortaleza)

    std::string AtributoIdCancelamento(std::string_view, std::string_view, std::string_view) override { return {}; }

    // The cancellation names the emitter and the NFS-e number only: no code
    // is asked for or sent, and the "_v03.xsd" endings leave the declarations.
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        const TNFSeParamsResponse p = Parametros(FConfigMsgDados.CancelarNFSe);
        r.ArquivoEnvio = Elemento(p.Prefixo + "CancelarNfseEnvio",
                                  Elemento(p.Prefixo + "Prestador", IdentificacaoEmitente(p.Prefixo2)) +
                                      Elemento(p.Prefixo + "NumeroNfse", xml::EscapeText(i.NumeroNFSe)),
                                  SemV03(p.NameSpace));
    }

    // The answer carries "Sucesso" and "DataHora" at its root.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagens(raiz, r);
            TRetCancelamento& rc = *r.RetCancelamento;
            rc.Sucesso = TNFSeRClass::Texto(raiz, "Sucesso");
            rc.DataHora = TNFSeRClass::DataPorTipo(raiz, "DataHora", TipoDataHoraCancelamento);
            // (the city's verdict: Sucesso true with the date of the
            // cancellation, or its messages)
            const std::string sucesso(rtl::Trim(rc.Sucesso));
            std::string motivo;
            if (!rtl::SameText(sucesso, "true") && sucesso != "1")
                motivo = sucesso.empty() ? "a resposta não traz o campo Sucesso" : "Sucesso=" + sucesso;
            else if (rc.DataHora <= 0)
                motivo = "a resposta não traz o campo DataHora";
            if (motivo.empty()) {
                rc.Situacao = "Cancelado";
                return;
            }
            rc.DataHora = 0;
            if (r.Erros.Empty()) r.Erros.AdicionarCancelamentoNaoConfirmado(motivo);
        });
    }
};

class TREZoNFSeProviderISSSJP : public TREZoNFSeProviderV03 {
public:
    using TREZoNFSeProviderV03::TREZoNFSeProviderV03;
    void Configuracao() override {
        TREZoNFSeProviderV03::Configuracao();
        FConfigAssinar.ConsultarNFSePorFaixa = true;
        TConfigMsgDados& m = FConfigMsgDados;
        m.Prefixo.clear();
        m.PrefixoTS = "tipos";
        FConfigSchemas.ConsultarNFSePorFaixa = "***";
        FConfigSchemas.Validar = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSSJP, TNFSeR_ISSSJP, TREZoNFSeXWebserviceISSSJP)

    // The cancellation's "Pedido" is unqualified in Ginfes's schema (as in
    // Ginfes's own cancellation): it takes the empty default namespace, not
    // the message's.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderV03::MontarMensagemCancelaNFSe(r, p);
        const std::string pedido = "<" + p.Prefixo + "Pedido>";
        const size_t i = r.ArquivoEnvio.find(pedido);
        if (i != std::string::npos) r.ArquivoEnvio.insert(i + pedido.size() - 1, " xmlns=\"\"");
    }

    // The NFS-e query names the emitter's CNPJ as its Id.
    void MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderV03::MontarMensagemConsultaNFSe(r, p);
        const std::string raiz = "<" + p.Prefixo + p.TagEnvio;
        if (r.ArquivoEnvio.rfind(raiz, 0) != 0) return;
        const std::string cnpj = rtl::CaracteresCPFCNPJ(FAOwner->Configuracoes().Geral().Emitente.CNPJ);
        r.ArquivoEnvio.insert(raiz.size(), " Id=\"" + cnpj + "\"");
    }
};

namespace membros {
void RegistrarGinfes() {
    RegistrarClasseProvedor<TREZoNFSeProviderGinfes>("TREZoNFSeProviderGinfes");
    RegistrarClasseProvedor<TREZoNFSeProviderISSFortaleza>("TREZoNFSeProviderISSFortaleza");
    RegistrarClasseProvedor<TREZoNFSeProviderISSSJP>("TREZoNFSeProviderISSSJP");
}
}  // namespace membros

}  // namespace quarv::nfse
