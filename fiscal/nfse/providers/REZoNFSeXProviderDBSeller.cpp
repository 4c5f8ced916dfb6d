// DBSeller (layouts 1.00 and 2.04) and Contass (the DBSeller 1.00 classes
// under names of their own).
//
// The message travels in "e:<operation>" holding "xml": in one CDATA section
// in 1.00, escaped in 2.04. In 1.00 the service namespace "e" is built from
// the operation's address ("<scheme>://<host>" + "/webservice/index/" +
// "producao" or "homologacao"); in 2.04 it is the city's NameSpace. No
// message carries an id attribute, the batch alone is signed (its reference
// is the whole document), and an answer that is only an
// "ErroWebServiceResposta" gives its one error.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

constexpr std::array<TOperacaoMembro, 6> OperacoesDBSeller{{
    {svRecepcionar, "RecepcionarLoteRps", {}, "EnviarLoteRpsResposta"},
    {svConsultarLote, "ConsultarLoteRps", {}, "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRps", {}, "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", {}, "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "ConsultarNfse", {}, "ConsultarNfseResposta"},
    {svCancelarNFSe, "CancelarNfse", {}, "CancelarNfseResposta"},
}};

// The 2.04 operations; an empty answer element: the answer is "return" itself.
constexpr std::array<TOperacaoMembro, 10> OperacoesDBSeller204{{
    {svRecepcionar, "RecepcionarLoteRps", {}, "EnviarLoteRpsResposta"},
    {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", {}, {}},
    {svGerarNFSe, "GerarNfse", {}, {}},
    {svConsultarLote, "ConsultarLoteRps", {}, "ConsultarLoteRpsResposta"},
    {svConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", {}, {}},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", {}, {}},
    {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", {}, "ConsultarNfseServicoPrestadoResposta"},
    {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", {}, {}},
    {svCancelarNFSe, "CancelarNfse", {}, "CancelarNfseResposta"},
    {svSubstituirNFSe, "SubstituirNfse", {}, {}},
}};

// The one error of an "ErroWebServiceResposta" (nothing when its message is empty).
void LerErroWebService(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
    const xml::TXmlNode e = raiz.Child("ErroWebServiceResposta");
    const std::string m = TNFSeRClass::Texto(e, "MensagemErro");
    if (!m.empty()) r.Erros.Adicionar(TNFSeRClass::Texto(e, "CodigoErro"), m, "");
}

// The service namespace of a 1.00 call: scheme and host of the address,
// then the path of the environment, joined with one "/" whether the address
// has a path or ends in its host.
std::string NameSpaceDoEndereco(const std::string& url, bool homologacao) {
    const size_t barras = url.find("//");
    const size_t barra = url.find('/', barras == std::string::npos ? 0 : barras + 2);
    const std::string base = barra == std::string::npos ? url : url.substr(0, barra + 1);
    return JuntarUrl(base, std::string("/webservice/index/") + (homologacao ? "homologacao" : "producao"));
}

}  // namespace

// ---------------------------------------------------------------------------
// 1.00

class TNFSeW_DBSeller : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_DBSeller"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        OcorrenciaRegimeEspecialTributacao = -1;
    }
};

class TNFSeR_DBSeller : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceDBSeller : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, DeclaracaoTodas, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesDBSeller, s);
        if (!o) return false;
        c.Corpo = Elemento("e:" + std::string(o->Elemento), Elemento("xml", Carregar(msg, cgCDATA)));
        c.NameSpaces = {DeclaracaoNS("e", xml::EscapeAttribute(NameSpaceDoEndereco(URL, Homologacao())))};
        c.Respostas = {"return", std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProviderDBSeller : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador.clear();
        FConfigAssinar.LoteRps = true;
        FConfigAssinar.IdAtrib = false;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_DBSeller, TNFSeR_DBSeller, TREZoNFSeXWebserviceDBSeller)

    // The standard list when the answer has it, else the service's own error.
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view mensagem,
                           std::string_view lista) override {
        if (!raiz.Child(lista).IsNull()) TREZoNFSeProviderABRASFv1::LerListaMensagens(raiz, r, mensagem, lista);
        else LerErroWebService(raiz, r);
    }
};

// Contass: the DBSeller 1.00 classes under names of their own.
class TNFSeW_Contass : public TNFSeW_DBSeller {
public:
    using TNFSeW_DBSeller::TNFSeW_DBSeller;
    std::string NomeClasse() const override { return "TNFSeW_Contass"; }
};

class TNFSeR_Contass : public TNFSeR_DBSeller {
public:
    using TNFSeR_DBSeller::TNFSeR_DBSeller;
};

class TREZoNFSeXWebserviceContass : public TREZoNFSeXWebserviceDBSeller {
public:
    using TREZoNFSeXWebserviceDBSeller::TREZoNFSeXWebserviceDBSeller;
};

class TREZoNFSeProviderContass : public TREZoNFSeProviderDBSeller {
public:
    using TREZoNFSeProviderDBSeller::TREZoNFSeProviderDBSeller;
    QUARV_CRIADORES_MEMBRO(TNFSeW_Contass, TNFSeR_Contass, TREZoNFSeXWebserviceContass)
};

// ---------------------------------------------------------------------------
// 2.04

class TNFSeW_DBSeller204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_DBSeller204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        TagTomador = "TomadorServico";
        OcorrenciaCodigoPaisServico = OcorrenciaCodigoPaisTomador = -1;
        for (int* o : {&OcorrenciaValorDeducoes, &OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss,
                       &OcorrenciaValorIr, &OcorrenciaValorCsll, &OcorrenciaOutrasRetencoes, &OcorrenciaValTotTributos,
                       &OcorrenciaValorIss, &OcorrenciaAliquota, &OcorrenciaDescontoIncondicionado,
                       &OcorrenciaDescontoCondicionado})
            *o = 1;
    }
};

class TNFSeR_DBSeller204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceDBSeller204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, DeclaracaoTodas, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesDBSeller204, s);
        if (!o) return false;
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = Elemento("e:" + std::string(o->Elemento), Elemento("xml", Carregar(msg, cgEscapado)));
        c.NameSpaces = {DeclaracaoNS("e", xml::EscapeAttribute(NameSpaceCidade()))};
        c.Respostas = {"return"};
        if (!o->Resposta.empty()) c.Respostas.push_back(std::string(o->Resposta));
        return true;
    }
};

class TREZoNFSeProviderDBSeller204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        FConfigGeral.Identificador.clear();
        FConfigGeral.FaixaExigeNumeroFinal = true;
        DefinirVersoes(*this, "2.04", "2.04", true);
        FConfigWebServices.AtribVersao.clear();
        SetXmlNameSpace(NameSpaceABRASFv1);
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        FConfigAssinar.LoteRps = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_DBSeller204, TNFSeR_DBSeller204, TREZoNFSeXWebserviceDBSeller204)

    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view lista,
                           std::string_view mensagem) override {
        if (!raiz.Child(lista).IsNull()) TREZoNFSeProviderABRASFv2::LerListaMensagens(raiz, r, lista, mensagem);
        else LerErroWebService(raiz, r);
    }

    // The services rendered: the provider and the criteria inside an
    // unprefixed "ConsultarNfseEnvio", without a page.
    void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        const std::string& P = p.Prefixo;
        r.ArquivoEnvio = Elemento(P + "ConsultarNfseServicoPrestadoEnvio",
                                  Elemento("ConsultarNfseEnvio",
                                           Elemento(P + "Prestador", IdentificacaoEmitente(p.Prefixo2)) + p.Xml),
                                  p.NameSpace);
    }
};

namespace membros {
void RegistrarDBSeller() {
    RegistrarClasseProvedor<TREZoNFSeProviderDBSeller>("TREZoNFSeProviderDBSeller");
    RegistrarClasseProvedor<TREZoNFSeProviderDBSeller204>("TREZoNFSeProviderDBSeller204");
    RegistrarClasseProvedor<TREZoNFSeProviderContass>("TREZoNFSeProviderContass");
}
}  // namespace membros

}  // namespace quarv::nfse
