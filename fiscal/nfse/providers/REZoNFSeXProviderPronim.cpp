// Pronim 1.00, 2.02 and 2.03.
//
// The ABRASF messages without their default namespace (built so, so that
// their signatures cover the text sent; validated with it), the header "tem:cabecalho" in the SOAP header, and each
// operation as "tem:<operation>" holding "tem:xmlEnvio" with the message
// (escaped in 1.00, in CDATA in 2.0x). The actions are
// <service namespace>INFSEGeracao/ or INFSEConsultas/ + the operation; the
// service namespace is the provider-section key ProNameSpace, declared as
// "tem" on the envelope.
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

std::string CabecalhoPronim(std::string_view versao, std::string_view dados) {
    return "<tem:cabecalho versao=\"" + xml::EscapeAttribute(versao) + "\"><tem:versaoDados>" + xml::EscapeText(dados) +
           "</tem:versaoDados></tem:cabecalho>";
}

// The request validated as the layout's schema describes it, with its
// namespace on the root: it is built and sent without one.
template <class Base>
void ValidarSemNameSpace(Base& p, TNFSeWebserviceResponse& r, TServicoNFSe servico, std::string_view ns) {
    const std::string enviado = r.ArquivoEnvio;
    r.ArquivoEnvio = ComNameSpacePadrao(enviado, ns);
    p.Base::ValidarSchema(r, servico);
    r.ArquivoEnvio = enviado;
}

struct TOperacaoPronim {
    TServicoNFSe Servico;
    const char* Envoltorio;
    const char* Grupo;      // "INFSEGeracao" or "INFSEConsultas"
    const char* Resultado;
    const char* Resposta;
};

constexpr TOperacaoPronim OperacoesPronim100[] = {
    {svRecepcionar, "RecepcionarLoteRps", "INFSEGeracao", "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRps", "INFSEConsultas", "ConsultarSituacaoLoteRpsResult",
     "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarLote, "ConsultarLoteRps", "INFSEConsultas", "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", "INFSEConsultas", "ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "ConsultarNfse", "INFSEConsultas", "ConsultarNfseResult", "ConsultarNfseResposta"},
    {svCancelarNFSe, "CancelarNfse", "INFSEGeracao", "CancelarNfseResult", "CancelarNfseResposta"},
};

constexpr TOperacaoPronim OperacoesPronim202[] = {
    {svRecepcionar, "RecepcionarLoteRps", "INFSEGeracao", "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
    {svRecepcionarSincrono, "EnviarLoteRpsSincrono", "INFSEGeracao", "EnviarLoteRpsSincronoResult",
     "EnviarLoteRpsSincronoResposta"},
    {svGerarNFSe, "GerarNfse", "INFSEGeracao", "GerarNfseResponseResult", "GerarNfseResposta"},
    {svConsultarLote, "ConsultarLoteRps", "INFSEConsultas", "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
    {svConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "INFSEConsultas", "ConsultarNfseResult",
     "ConsultarNfseFaixaResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", "INFSEConsultas", "ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
    {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "INFSEConsultas",
     "ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"},
    {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "INFSEConsultas", "ConsultarNfseServicoTomadoResult",
     "ConsultarNfseServicoTomadoResposta"},
    {svCancelarNFSe, "CancelarNfse", "INFSEGeracao", "CancelarNfseResult", "CancelarNfseResposta"},
    {svSubstituirNFSe, "SubstituirNfse", "INFSEGeracao", "SubstituirNfseResult", "SubstituirNfseResposta"},
};

}  // namespace

// The transport of both layouts: the table of the layout and how the message is carried.
template <const auto& Operacoes, TCarga Carga>
class TREZoNFSeXWebservicePronimBase : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        if constexpr (Carga == cgCDATA)
            return TratarRetorno(r, {Corpo, Quebras, Entidades, EComercial, Declaracao, Espacos});
        else
            return TratarRetorno(r, {Corpo, Entidades, EComercial, Declaracao, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        for (const TOperacaoPronim& o : Operacoes) {
            if (o.Servico != s) continue;
            const std::string ns = NameSpaceCidade();
            c.Corpo = Elemento(std::string("tem:") + o.Envoltorio, Elemento("tem:xmlEnvio", Carregar(msg, Carga)));
            c.Acao = JuntarUrl(ns, "/" + std::string(o.Grupo) + "/" + o.Envoltorio);
            c.Respostas = {o.Resultado, o.Resposta};
            c.NameSpaces = {DeclaracaoNS("tem", ns)};
            c.CabecalhoSoap = cab;
            return true;
        }
        return false;
    }
};

// Escaped in full in 1.00, so that an "&" of a text stays an entity of the message.
using TREZoNFSeXWebservicePronim = TREZoNFSeXWebservicePronimBase<OperacoesPronim100, cgEscapado>;
using TREZoNFSeXWebservicePronim202 = TREZoNFSeXWebservicePronimBase<OperacoesPronim202, cgCDATA>;

class TNFSeW_Pronim : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Pronim"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        OcorrenciaOutrasRetencoes = OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = 1;
        OcorrenciaValorIr = OcorrenciaValorCsll = OcorrenciaValorIss = OcorrenciaBaseCalculo = OcorrenciaAliquota = 1;
        OcorrenciaValorIssRetido = -1;
        OcorrenciaValorIssRetido2 = 0;
    }
};

class TNFSeR_Pronim : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeProviderPronim : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        FConfigGeral.UseCertificateHTTP = false;
        FConfigAssinar.LoteRps = true;
        FConfigMsgDados.DadosCabecalho = CabecalhoPronim("1.00", "1.00");
        // The base schema of the installation's folder, which does not carry it.
        SchemasDisponiveis = false;
        SetXmlNameSpace("");
    }
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        ValidarSemNameSpace<TREZoNFSeProviderABRASFv1>(*this, r, servico, NameSpaceABRASFv1);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Pronim, TNFSeR_Pronim, TREZoNFSeXWebservicePronim)
};

class TNFSeW_Pronim202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Pronim202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        GetOpcoes().SuprimirDecimais = !Provedor().ConfigGeral().Params.TemParametro("NaoSuprimirDecimais");
    }
    bool GerarXml() override {
        if (FNFSe->OptanteSimplesNacional == snSim) OcorrenciaAliquota = 1;
        if (FNFSe->Servico.Valores.IssRetido != stRetencao) OcorrenciaResponsavelRetencao = -1;
        if (rtl::SomenteNumeros(FNFSe->Tomador.Endereco.CodigoMunicipio) != "9999999") OcorrenciaCodigoPaisTomador = -1;
        return TNFSeW_ABRASFv2::GerarXml();
    }
};

class TNFSeR_Pronim202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeProviderPronim202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
        DefinirVersoesPronim("2.02", "202");
        SetXmlNameSpace("");
    }
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        ValidarSemNameSpace<TREZoNFSeProviderABRASFv2>(*this, r, servico, NameSpaceABRASFv2);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Pronim202, TNFSeR_Pronim202, TREZoNFSeXWebservicePronim202)

protected:
    void DefinirVersoesPronim(std::string_view dados, std::string_view atrib) {
        DefinirVersoes(*this, dados, atrib, false);
        FConfigMsgDados.DadosCabecalho = CabecalhoPronim(atrib, dados);
    }
};

class TREZoNFSeProviderPronim203 : public TREZoNFSeProviderPronim202 {
public:
    using TREZoNFSeProviderPronim202::TREZoNFSeProviderPronim202;
    void Configuracao() override {
        TREZoNFSeProviderPronim202::Configuracao();
        DefinirVersoesPronim("2.03", "203");
    }
};

namespace membros {
void RegistrarPronim() {
    RegistrarClasseProvedor<TREZoNFSeProviderPronim>("TREZoNFSeProviderPronim");
    RegistrarClasseProvedor<TREZoNFSeProviderPronim202>("TREZoNFSeProviderPronim202");
    RegistrarClasseProvedor<TREZoNFSeProviderPronim203>("TREZoNFSeProviderPronim203");
}
}  // namespace membros

}  // namespace quarv::nfse
