// Etherium, two transports. 2.03: the ABRASF request pair without prefixes
// in the default namespace of the city's namespace + "/", the action that
// namespace + "/" + the operation; the synchronous batch's answer element
// renamed after the operation; answer dates month first. 2.04: the message
// alone, escaped in "xml" of a "ws:" operation bound to the city's namespace
// of the environment, the action that namespace + "#" + the operation.
#include <array>

#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

namespace {

// Operation word and answer element of each service.
struct TOperacaoEtherium {
    // Search key of the tables below: OperacaoDaTabela looks a service up by it, and a null result
    // makes MontarChamada return false.
    TServicoNFSe Servico;
    // Goes into the request's operation element and the SOAP action, and with "Result" appended is
    // the first answer name tried in c.Respostas.
    std::string_view O;
    std::string_view Resposta;
};

// 2.03 (no queries of services provided or taken).
constexpr std::array<TOperacaoEtherium, 8> Operacoes203{{
    {svRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono"},
    {svGerarNFSe, "GerarNfse", "GerarNfseResposta"},
    {svConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {svConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixa"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {svCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {svSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
}};

// The range query is "ConsultarNfseFaixa" here, not "ConsultarNfsePorFaixa". The array size must
// match the rows: a larger number still compiles and leaves zero-valued rows with empty names at
// the end.
constexpr std::array<TOperacaoEtherium, 10> Operacoes204{{
    {svRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {svGerarNFSe, "GerarNfse", "GerarNfseResposta"},
    {svConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {svConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
    {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {svCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {svSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
}};

}  // namespace

// ---------------------------------------------------------------------------
// Etherium203

class TNFSeW_Etherium203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Etherium203"; }
    void Configuracao() override {
        // The base runs first so that the assignments after it win over its values.
        TNFSeW_ABRASFv2::Configuracao();
        // NN.NN whatever the city's parameters say.
        FormatoItemListaServico = 0;
        FormatoAliquota = fkDe2;
    }
};

// Reading is wholly inherited; the month-first dates come from the provider's Configuracao, not
// from this class.
class TNFSeR_Etherium203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceEtherium203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // The rename works on the text TratarRetorno gives back. It is tied to the synchronous
        // result element because the asynchronous batch legitimately answers in
        // "EnviarLoteRpsResposta", the name its own table row expects; renaming that too would
        // hide its answer.
        std::string t = TratarRetorno(r, {Corpo, Entidades, Declaracao});
        // The synchronous batch answers in the asynchronous element: named
        // after the operation, the answer tag finds it.
        if (t.find("RecepcionarLoteRpsSincronoResult") != std::string::npos)
            t = Substituir(std::move(t), "EnviarLoteRpsResposta", "RecepcionarLoteRpsSincrono");
        return t;
    }

protected:
    // A service without a row returns false before anything is written to c.
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoEtherium* o = OperacaoDaTabela(Operacoes203, s);
        if (!o) return false;
        // The slash is already part of ns, so the action is plain concatenation: "urn:cidade" and
        // GerarNfse give "urn:cidade/GerarNfse".
        const std::string ns = JuntarUrl(NameSpaceCidade(), "/");
        const std::string op(o->O);
        c.Acao = ns + op;
        c.Corpo = CorpoPadraoA(op, cab, msg);
        // For GerarNfse these are "GerarNfseResult" and "GerarNfseResposta". For the synchronous
        // batch the second is the bare operation name, which TratarXmlRetornado puts in place.
        c.Respostas = {op + "Result", std::string(o->Resposta)};
        // Escaped because the namespace lands inside a quoted attribute, where a bare "&" or quote
        // would break the envelope; the action above uses it unescaped.
        c.NameSpaces = {"xmlns=\"" + xml::EscapeAttribute(ns) + "\""};
        return true;
    }
};

class TREZoNFSeProviderEtherium203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        // With month first, 03/04 is the 4th of March; a day-first reading would swap the two
        // without an error for days up to 12.
        TipoDataRecebimento = TipoDataEmissao = TipoDataHoraCancelamento = TNFSeRClass::TipoDataMesDiaAno;
        TServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
        // Matches Operacoes203, which has no row for either service, so MontarChamada would refuse
        // them.
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", false);
        // The header in the transport's namespace, not the ABRASF one.
        const TConfigWebServices& w = FConfigWebServices;
        // Must be joined with "/" just as MontarChamada does, so that header and call share one
        // namespace. The environment is read when Configuracao runs; a later switch leaves this
        // text as it was until it runs again.
        FConfigMsgDados.DadosCabecalho =
            GetCabecalho(JuntarUrl(AmbienteHomologacao(*this) ? w.Homologacao.NameSpace : w.Producao.NameSpace, "/"));
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Etherium203, TNFSeR_Etherium203, TREZoNFSeXWebserviceEtherium203)
};

// ---------------------------------------------------------------------------
// Etherium204

class TNFSeW_Etherium204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Etherium204"; }
    void Configuracao() override {
        // Base first, as in the 2.03 writer, but FormatoItemListaServico is not fixed here and
        // stays as the base leaves it.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        TagTomador = "TomadorServico";
        OcorrenciaAliquota = 1;
        OcorrenciaCep = 1;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCodigoPaisTomador = -1;
    }
};

class TNFSeR_Etherium204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceEtherium204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // No rename is needed, unlike 2.03: the synchronous batch has its own answer name in
        // Operacoes204.
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Quebras});
    }

protected:
    // The header parameter is unnamed because this transport does not send it.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoEtherium* o = OperacaoDaTabela(Operacoes204, s);
        if (!o) return false;
        const std::string ns = NameSpaceCidade();
        const std::string op(o->O);
        // The namespace is used as configured, with no slash added: "urn:cidade" and GerarNfse
        // give "urn:cidade#GerarNfse".
        c.Acao = ns + "#" + op;
        // The "ws" prefix must be the one declared in c.NameSpaces below, or the operation element
        // would have an unbound prefix.
        c.Corpo = CorpoPadraoB("ws:" + op, "xml", msg, cgEscapado);
        c.Respostas = {op + "Result", std::string(o->Resposta)};
        c.NameSpaces = {DeclaracaoNS("ws", xml::EscapeAttribute(ns))};
        return true;
    }
};

class TREZoNFSeProviderEtherium204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        // DadosCabecalho is not rebuilt as in 2.03, since MontarChamada drops the header.
        DefinirVersoes(*this, "2.04", "2.04", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Etherium204, TNFSeR_Etherium204, TREZoNFSeXWebserviceEtherium204)
};

namespace membros {
// Registration happens when this function runs, not at static initialisation. The names are plain
// strings, so renaming a class does not change the name it is registered under.
void RegistrarEtherium() {
    RegistrarClasseProvedor<TREZoNFSeProviderEtherium203>("TREZoNFSeProviderEtherium203");
    RegistrarClasseProvedor<TREZoNFSeProviderEtherium204>("TREZoNFSeProviderEtherium204");
}
}  // namespace membros

}  // namespace quarv::nfse
