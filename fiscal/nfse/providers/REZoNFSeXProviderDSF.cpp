// DSF in three layouts.
//
// DSF (ABRASF 1.00): every operation a "nfse:<Operation>V3" call whose
// "arg0" carries the fixed header and "arg1" the message, both in CDATA; the
// ABRASF 2.0x namespace written with a single slash after the scheme (in
// the header and in the message); the batch and the cancellation signed.
// DSF200 (2.00): the bare message inside "nfse:<Operation>", no SOAP action,
// rates with two decimal places, the RPS and the batch signed; the first
// ABRASF default namespace taken off the request once it is validated (the
// text sent and saved).
// DSF203 (2.03): DSF200 with no message namespace, "\s\n" as line break and
// the queries and the cancellation signed too.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

namespace {

// "http://x" -> "http:/x": the form DSF's service expects.
std::string BarraUnica(std::string_view ns) {
    std::string r(ns);
    if (const size_t p = r.find("://"); p != std::string::npos) r.erase(p + 1, 1);
    return r;
}

constexpr std::array<TOperacaoMembro, 6> OperacoesDSF{{
    {svRecepcionar, "nfse:RecepcionarLoteRpsV3", {}, "EnviarLoteRpsResposta"},
    {svConsultarLote, "nfse:ConsultarLoteRpsV3", {}, "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "nfse:ConsultarSituacaoLoteRpsV3", {}, "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "nfse:ConsultarNfsePorRpsV3", {}, "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "nfse:ConsultarNfseV3", {}, "ConsultarNfseResposta"},
    {svCancelarNFSe, "nfse:CancelarNfseV3", {}, "CancelarNfseResposta"},
}};

constexpr std::array<TOperacaoMembro, 10> OperacoesDSF200{{
    {svRecepcionar, "nfse:RecepcionarLoteRps", {}, "EnviarLoteRpsResposta"},
    {svRecepcionarSincrono, "nfse:RecepcionarLoteRpsSincrono", {}, "EnviarLoteRpsSincronoResposta"},
    {svGerarNFSe, "nfse:GerarNfse", {}, "GerarNfseResposta"},
    {svConsultarLote, "nfse:ConsultarLoteRps", {}, "ConsultarLoteRpsResposta"},
    {svConsultarNFSePorFaixa, "nfse:ConsultarNfseFaixa", {}, "ConsultarNfseFaixaResposta"},
    {svConsultarNFSeRps, "nfse:ConsultarNfsePorRps", {}, "ConsultarNfseRpsResposta"},
    {svConsultarNFSeServicoPrestado, "nfse:ConsultarNfseServicoPrestado", {}, "ConsultarNfseServicoPrestadoResposta"},
    {svConsultarNFSeServicoTomado, "nfse:ConsultarNfseServicoTomado", {}, "ConsultarNfseServicoTomadoResposta"},
    {svCancelarNFSe, "nfse:CancelarNfse", {}, "CancelarNfseResposta"},
    {svSubstituirNFSe, "nfse:SubstituirNfse", {}, "SubstituirNfseResposta"},
}};

}  // namespace

// ---------------------------------------------------------------------------
// DSF (ABRASF 1.00)

class TNFSeW_DSF : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_DSF"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        for (int* o : {&OcorrenciaAliquota, &OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss,
                       &OcorrenciaValorIr, &OcorrenciaValorCsll, &OcorrenciaValorIss})
            *o = 1;
    }
};

class TNFSeR_DSF : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceDSF : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {UTF8, Declaracao, Corpo, Entidades});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesDSF, s);
        if (!o) return false;
        const std::string dados = Substituir(msg, NameSpaceABRASFv2, BarraUnica(NameSpaceABRASFv2));
        c.Corpo = Elemento(o->Elemento,
                           Elemento("arg0", Carregar(cab, cgCDATA)) + Elemento("arg1", Carregar(dados, cgCDATA)));
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceABRASFv2)};
        c.Respostas = {"return", std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProviderDSF : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
        SetXmlNameSpace(NameSpaceABRASFv2);
        FConfigWebServices.AtribVersao = "versao";
        FConfigMsgDados.DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + BarraUnica(NameSpaceABRASFv2) +
                                         "\"><versaoDados>3</versaoDados></ns2:cabecalho>";
        // Its schemas are not carried by the installation.
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_DSF, TNFSeR_DSF, TREZoNFSeXWebserviceDSF)

    // The signed messages take the service's form of the namespace before
    // they are signed, so that the signature covers the message as it is
    // sent (the call would otherwise rewrite it after the signature).
    void AssinarPedidoEmite(TNFSeEmiteResponse& r) override {
        r.ArquivoEnvio = Substituir(r.ArquivoEnvio, NameSpaceABRASFv2, BarraUnica(NameSpaceABRASFv2));
        TREZoNFSeProviderABRASFv1::AssinarPedidoEmite(r);
    }
    void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        r.ArquivoEnvio = Substituir(r.ArquivoEnvio, NameSpaceABRASFv2, BarraUnica(NameSpaceABRASFv2));
        TREZoNFSeProviderABRASFv1::AssinarPedidoCancelaNFSe(r);
    }
};

// ---------------------------------------------------------------------------
// DSF200 and DSF203

class TNFSeW_DSF200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_DSF200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        GerarNSRps = false;
    }
};

class TNFSeR_DSF200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceDSF200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, EspacosTodos, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesDSF200, s);
        if (!o) return false;
        c.Corpo = Elemento(o->Elemento, msg);
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceServicoABRASF)};
        c.Respostas = {std::string(o->Resposta)};
        return true;
    }
};

class TREZoNFSeProviderDSF200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.SeparadorLinhas = "&#xD;&#xA;";
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
        // Sent without the ABRASF namespace on its root: built so, so that
        // the batch's signature covers the text sent.
        SetXmlNameSpace("");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_DSF200, TNFSeR_DSF200, TREZoNFSeXWebserviceDSF200)

    // Validated with the namespace the layout's schema gives its root.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        const std::string enviado = r.ArquivoEnvio;
        if (!FNameSpacePadrao.empty()) return TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
        r.ArquivoEnvio = ComNameSpacePadrao(enviado, NameSpaceABRASFv2);
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
        r.ArquivoEnvio = enviado;
    }
};

class TREZoNFSeProviderDSF203 : public TREZoNFSeProviderDSF200 {
public:
    using TREZoNFSeProviderDSF200::TREZoNFSeProviderDSF200;
    void Configuracao() override {
        TREZoNFSeProviderDSF200::Configuracao();
        FConfigGeral.SeparadorLinhas = "\\s\\n";
        TConfigAssinar& a = FConfigAssinar;
        a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = true;
        a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", false);
        SetXmlNameSpace("");
    }
};

namespace membros {
void RegistrarDSF() {
    RegistrarClasseProvedor<TREZoNFSeProviderDSF>("TREZoNFSeProviderDSF");
    RegistrarClasseProvedor<TREZoNFSeProviderDSF200>("TREZoNFSeProviderDSF200");
    RegistrarClasseProvedor<TREZoNFSeProviderDSF203>("TREZoNFSeProviderDSF203");
}
}  // namespace membros

}  // namespace quarv::nfse
