// Ginfes: ABRASF 1.00 with a namespace of its own for every message (on the
// host the provider-section key ProXMLNameSpace gives), the RPS and the inner
// elements in the types namespace under "ns4", the messages under "ns3", the
// fixed header "ns2:cabecalho" version 3 sent beside the message ("arg0" and
// "arg1" of the "ns1:" operations in the service namespace, ProNameSpace or
// HomNameSpace), every message signed but the RPS, and a cancellation
// message of its own.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

// The Ginfes namespace of a schema file on the host of the city table.
std::string NsGinfes(const std::string& host, std::string_view arquivo) {
    std::string h = host;
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h + "/" + std::string(arquivo);
}

// The answer of a query by RPS carries the root of the NFS-e query: it is
// named as the reader expects.
std::string RespostaPorRps(std::string texto) {
    if (texto.find("ns1:ConsultarNfsePorRpsV3Response") == std::string::npos) return texto;
    return Substituir(std::move(texto), "ns3:ConsultarNfseResposta", "ns3:ConsultarNfseRpsResposta");
}

}  // namespace

class TNFSeW_Ginfes : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Ginfes"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        PrefixoElementos = PrefixoNameSpace = "ns4";
        DivAliq100 = !Provedor().ConfigGeral().Params.TemParametro("NaoDividir100");
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaValorIss = 1;
    }
    bool GerarXml() override {
        if (FNFSe->OptanteSimplesNacional == snSim) OcorrenciaAliquota = 1;
        return TNFSeW_ABRASFv1::GerarXml();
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

class TREZoNFSeProviderGinfes : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
        a.ConsultarNFSePorFaixa = a.CancelarNFSe = true;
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
        FConfigGeral.SeparadorLinhas = "\\n";
        SetSchemas("***");
        TConfigSchemas& s = FConfigSchemas;
        s.Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
        s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v03.xsd";
        s.ConsultarLote = "servico_consultar_lote_rps_envio_v03.xsd";
        s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v03.xsd";
        s.ConsultarNFSe = s.ConsultarNFSePorFaixa = "servico_consultar_nfse_envio_v03.xsd";
        s.CancelarNFSe = "servico_cancelar_nfse_envio_v03.xsd";
        s.Validar = false;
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
                         rtl::SomenteNumeros(e.CNPJ) + "</Cnpj>" +
                         (im.empty() ? std::string() : "<InscricaoMunicipal>" + xml::EscapeText(im) + "</InscricaoMunicipal>") +
                         "<CodigoMunicipio>" + xml::EscapeText(FConfigGeral.CodIBGE) +
                         "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>" + cod +
                         "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
    }
};

namespace membros {
void RegistrarGinfes() { RegistrarClasseProvedor<TREZoNFSeProviderGinfes>("TREZoNFSeProviderGinfes"); }
}  // namespace membros

}  // namespace quarv::nfse
