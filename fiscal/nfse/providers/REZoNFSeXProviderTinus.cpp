// Tinus (layouts 1.00, 1.01 and 1.02) and Thema, on the ABRASF 1.00 bases.
//
// Tinus: the message travels unchanged inside "tin:<operation>", the
// envelope binds "tin", the action is "<site>/WSNFSE.<op>.<op>". Its site
// (the message namespace of 1.00 and 1.01) is the provider-section key
// ProXMLNameSpace, the test site HomXMLNameSpace; a request of the test
// environment has the production host turned into the test host, and a
// request of layout 1.00 has its root renamed "Arg". Layout 1.02 uses the
// ABRASF 2.0x namespace everywhere and the attribute "Id".
//
// Thema: each operation is a lower-camel-case element of the Thema service
// namespace (ProNameSpace/HomNameSpace) holding "xml" with the message, the
// action "urn:<element>", batches of up to three notes going to the
// "Limitado" operation. It also emits in a synchronous batch, writes and
// reads the construction group as "ContrucaoCivil" and rewrites its answers.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The host of a site URI ("https://a.b.c" gives "a.b.c").
std::string HostDe(const std::string& uri) {
    const size_t p = uri.find("://");
    std::string h = p == std::string::npos ? uri : uri.substr(p + 3);
    const size_t barra = h.find('/');
    return barra == std::string::npos ? h : h.substr(0, barra);
}

// The root of each ABRASF 1.00 request, which layout 1.00 of Tinus calls "Arg".
std::string_view RaizTinus(TServicoNFSe s) {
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

bool Versao102(const TREZoNFSeX& c) { return c.Configuracoes().Geral().Versao == ve102; }

}  // namespace

// ---------------------------------------------------------------------------
// Tinus

class TNFSeW_Tinus : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Tinus"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        DividirAliquotaSalvoParametro();
        AliquotaNoSimples = true;
        OcorrenciaValorIss = 1;
    }
};

class TNFSeR_Tinus : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceTinus : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    // The answer comes escaped inside the result element.
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        if (n.Acao.empty()) return false;
        const TConfigWebServices& w = FREZoNFSe->Provider()->ConfigWebServices();
        const bool v102 = Versao102(*FREZoNFSe);
        const std::string producao = v102 ? std::string(NameSpaceABRASFv2) : XmlNameSpaceCidade(w, false);
        const std::string tin = v102 ? producao : XmlNameSpaceCidade(w, Homologacao());
        const std::string nome(n.Acao);
        c.Corpo = Elemento("tin:" + nome, msg);
        c.Acao = JuntarUrl(producao, "/WSNFSE." + nome + "." + nome);
        c.Respostas = {nome + "Result", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("tin", tin)};
        return true;
    }
};

class TREZoNFSeProviderTinus : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = true;
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, false));
        SetSchemas("nfsetinus.xsd");
        // Its schema is not carried by the installation.
        SchemasDisponiveis = false;
    }
    // After the validation the request is rewritten for the test host and,
    // in layout 1.00, for the root Tinus calls "Arg".
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        TREZoNFSeProviderABRASFv1::ValidarSchema(r, servico);
        if (AmbienteHomologacao(*this)) {
            const std::string de = HostDe(XmlNameSpaceCidade(FConfigWebServices, false));
            const std::string para = HostDe(XmlNameSpaceCidade(FConfigWebServices, true));
            if (!de.empty() && !para.empty()) r.ArquivoEnvio = Substituir(r.ArquivoEnvio, de, para);
        }
        const std::string_view raiz = RaizTinus(servico);
        if (Componente().Configuracoes().Geral().Versao == ve100 && !raiz.empty())
            r.ArquivoEnvio = Substituir(r.ArquivoEnvio, raiz, "Arg");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Tinus, TNFSeR_Tinus, TREZoNFSeXWebserviceTinus)
};

class TREZoNFSeProviderTinus102 : public TREZoNFSeProviderTinus {
public:
    using TREZoNFSeProviderTinus::TREZoNFSeProviderTinus;
    void Configuracao() override {
        TREZoNFSeProviderTinus::Configuracao();
        FConfigGeral.Identificador = "Id";
        SetXmlNameSpace(NameSpaceABRASFv2);
        SetSchemas("nfse.xsd");
        SchemasDisponiveis = false;
    }
};

// ---------------------------------------------------------------------------
// Thema

class TNFSeW_Thema : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Thema"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        DividirAliquotaSalvoParametro();
        NomeConstrucaoCivil = "ContrucaoCivil";
        OcorrenciaAliquota = OcorrenciaValorIss = 1;
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = OcorrenciaValorCsll = 1;
    }
};

class TNFSeR_Thema : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_Thema"; }
    void Configuracao() override {
        TNFSeR_ABRASFv1::Configuracao();
        NomeConstrucaoCivil = "ContrucaoCivil";
    }
};

class TREZoNFSeXWebserviceThema : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, Declaracao, Espacos, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string operacao;
        switch (s) {
            case svRecepcionar:
            case svRecepcionarSincrono:
                operacao = FREZoNFSe->NotasFiscais().Count() <= 3 ? "recepcionarLoteRpsLimitado" : "recepcionarLoteRps";
                break;
            case svConsultarLote: operacao = "consultarLoteRps"; break;
            case svConsultarSituacao: operacao = "consultarSituacaoLoteRps"; break;
            case svConsultarNFSeRps: operacao = "consultarNfsePorRps"; break;
            case svConsultarNFSe: operacao = "consultarNfse"; break;
            case svCancelarNFSe: operacao = "cancelarNfse"; break;
            default: return false;
        }
        const std::string_view resposta =
            s == svRecepcionarSincrono ? std::string_view("EnviarLoteRpsResposta") : NomesABRASFv1(s).Resposta;
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = Elemento(operacao, Elemento("xml", Carregar(msg, cgEscapado)),
                           " xmlns=\"" + xml::EscapeAttribute(NameSpaceCidade()) + "\"");
        c.Acao = "urn:" + operacao;
        c.Respostas = {"return", std::string(resposta)};
        return true;
    }
};

class TREZoNFSeProviderThema : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = true;
        FConfigMsgDados.LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Thema, TNFSeR_Thema, TREZoNFSeXWebserviceThema)

    std::string NaturezaOperacaoToDescricao(TnfseNaturezaOperacao v) override {
        switch (v) {
            case no63: return "6.3 - Tributação fora do municipio com retenção de ISS";
            case no64: return "6.4 - Tributacao fora do municipio sem retenção de ISS";
            default: return TREZoNFSeProviderABRASFv1::NaturezaOperacaoToDescricao(v);
        }
    }

    // The synchronous modes build the batch of the asynchronous one, without
    // its batch-number and minimum checks.
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        if (r.ModoEnvio == mdLoteAssincrono) {
            TREZoNFSeProviderABRASFv1::MontarPedidoEmite(r);
            return;
        }
        const int n = Componente().NotasFiscais().Count();
        if (n == 0) {
            r.Erros.Adicionar(erros::NenhumRps);
            return;
        }
        if (n > r.MaxRps) {
            r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                          " RPS) excedido. Quantidade atual: " + std::to_string(n));
            return;
        }
        MontarLoteRps(r, FConfigMsgDados.LoteRpsSincrono);
    }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override { MensagemLote(r, p); }

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        if (r.ModoEnvio == mdLoteAssincrono) {
            TREZoNFSeProviderABRASFv1::LerRespostaEmite(r);
            return;
        }
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerEmissaoComNotas(*this, raiz, r);
            r.Sucesso = r.Erros.Empty();
        });
    }

    void LerConfirmacaoCancelamento(const xml::TXmlNode& e, TNFSeWebserviceResponse& r) override {
        LerCancelamentoConfirmado(e, r, TipoDataHoraCancelamento);
    }
};

namespace membros {
void RegistrarTinus() {
    RegistrarClasseProvedor<TREZoNFSeProviderTinus>("TREZoNFSeProviderTinus");
    RegistrarClasseProvedor<TREZoNFSeProviderTinus102>("TREZoNFSeProviderTinus102");
    RegistrarClasseProvedor<TREZoNFSeProviderThema>("TREZoNFSeProviderThema");
}
}  // namespace membros

}  // namespace quarv::nfse
