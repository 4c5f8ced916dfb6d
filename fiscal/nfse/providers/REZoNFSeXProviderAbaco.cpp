// Abaco: layouts 1.00 and 1.01 on the ABRASF 1.00 base, 2.04 on the ABRASF
// 2.0x base.
//
// Every operation is "e:<operation>.Execute" holding the header and the
// message escaped in "e:Nfsecabecmsg" and "e:Nfsedadosmsg"; the action is
// the service namespace followed by "action/A<OPERATION>.Execute", and the
// answer comes escaped in "Outputxml". The 1.00 messages are in the service
// namespace (1.01: in none, the header keeping it), the batch id is "L"
// and its number, the RPS id its digits and series.
#include <array>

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

// The service namespace when the city table gives none (scheme and host,
// no path, no closing "/").
constexpr std::string_view NameSpaceAbacoPadrao = "http://nfse.abaco.com.br";

// The body element and the end of the action of each operation.
constexpr std::array<TOperacaoMembro, 6> OperacoesAbaco{{
    {svRecepcionar, "RecepcionarLoteRPS", "ARECEPCIONARLOTERPS", "EnviarLoteRpsResposta"},
    {svConsultarLote, "ConsultarLoteRps", "ACONSULTARLOTERPS", "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRps", "ACONSULTARSITUACAOLOTERPS", "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", "ACONSULTARNFSEPORRPS", "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "ConsultarNfse", "ACONSULTARNFSE", "ConsultarNfseResposta"},
    {svCancelarNFSe, "CancelarNfse", "ACANCELARNFSE", "CancelarNfseResposta"},
}};

constexpr std::array<TOperacaoMembro, 8> OperacoesAbaco204{{
    {svRecepcionar, "A24_RecepcionarLoteRPS", "AA24_RECEPCIONARLOTERPS", "EnviarLoteRpsResposta"},
    {svConsultarLote, "A24_ConsultarLoteRps", "AA24_CONSULTARLOTERPS", "ConsultarLoteRpsResposta"},
    {svConsultarNFSeRps, "A24_ConsultarNfsePorRps", "AA24_CONSULTARNFSEPORRPS", "ConsultarNfseRpsResposta"},
    {svConsultarNFSePorFaixa, "A24_ConsultarNfsePorFaixa", "AA24_CONSULTARNFSEPORFAIXA", "ConsultarNfsePorFaixaResposta"},
    {svConsultarNFSeServicoPrestado, "A24_ConsultarNfseServicoPrestado", "AA24_CONSULTARNFSESERVICOPRESTADO",
     "ConsultarNfseServicoPrestadoResposta"},
    {svConsultarNFSeServicoTomado, "A24_ConsultarNfseServicoTomado", "AA24_CONSULTARNFSESERVICOTOMADO",
     "ConsultarNfseServicoTomadoResposta"},
    {svCancelarNFSe, "A24_CancelarNfse", "AA24_CANCELARNFSE", "CancelarNfseResposta"},
    {svSubstituirNFSe, "A24_SubstituirNfse", "AA24_SUBSTITUIRNFSE", "SubstituirNfseResposta"},
}};

// The service namespace of the environment: the city table's, or the default.
std::string NameSpaceAbaco(const TConfigWebServices& w, bool homologacao) {
    // The test environment falls back first to the production entry and then to the default, so a
    // city table with a single namespace serves both environments.
    std::string ns = homologacao ? w.Homologacao.NameSpace : w.Producao.NameSpace;
    if (ns.empty()) ns = w.Producao.NameSpace;
    if (ns.empty()) ns = NameSpaceAbacoPadrao;
    while (!ns.empty() && ns.back() == '/') ns.pop_back();
    // No closing "/" is left by now, so a table value ending in "//" and the same value without it
    // give one string. Both the "e" prefix and the start of the action are built from it and have
    // to agree.
    return ns;
}

// Fills the call for either layout; the size is a template parameter because the two tables differ
// in length. For svRecepcionar in the first table the body is "e:RecepcionarLoteRPS.Execute" and
// the action is the namespace followed by "/action/ARECEPCIONARLOTERPS.Execute".
template <size_t N>
bool ChamadaAbaco(const std::array<TOperacaoMembro, N>& tabela, const std::string& ns, TServicoNFSe s,
                  const std::string& cabecalho, const std::string& msg, TChamadaSoap& c) {
    const TOperacaoMembro* o = OperacaoDaTabela(tabela, s);
    // An operation without a row leaves the call untouched, and false tells the caller that the
    // layout does not have it.
    if (!o) return false;
    // Escaped in full, so that an "&" of a text stays an entity of the message.
    c.Corpo = Elemento("e:" + std::string(o->Elemento) + ".Execute",
                       Elemento("e:Nfsecabecmsg", Carregar(cabecalho, cgEscapado)) +
                           Elemento("e:Nfsedadosmsg", Carregar(msg, cgEscapado)));
    // The namespace ends up inside an attribute, so it is escaped as one here; the action below
    // takes the same text unescaped.
    c.NameSpaces = {DeclaracaoNS("e", xml::EscapeAttribute(ns))};
    c.Acao = JuntarUrl(ns, "/action/" + std::string(o->Acao) + ".Execute");
    // The element that holds the escaped answer comes first, then the root expected inside it,
    // which is the fourth column of the table.
    c.Respostas = {"Outputxml", std::string(o->Resposta)};
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// 1.00 and 1.01

class TNFSeW_Abaco : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Abaco"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        // These settings come after the base configuration so that they replace its values.
        FormatoItemListaServico = 3;
        DividirAliquotaSalvoParametro();
        // An occurrence of -1 leaves the tag out, so the taker's country code is not written.
        OcorrenciaCodigoPaisTomador = -1;
    }
    // The digits of the RPS number and its series, nothing in front.
    void DefinirIDRps() override {
        // Number "000123" with series "A1" gives "000123A1": leading zeros stay, and other
        // characters of the number are dropped while those of the series are kept.
        FNFSe->InfID.ID = rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
    }
};

class TNFSeR_Abaco : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceAbaco : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return EspacosTodos(TratarRetorno(r, {Corpo, Entidades}));
    }

protected:
    // Without a provider there is no city table to consult, and the default namespace is used. The
    // 2.04 web service inherits this method, so both layouts resolve their namespace in the same
    // way.
    std::string NameSpaceServico() const {
        IREZoNFSeXProvider* p = FREZoNFSe->Provider();
        return p ? NameSpaceAbaco(p->ConfigWebServices(), Homologacao()) : std::string(NameSpaceAbacoPadrao);
    }
    bool MontarChamada(TServicoNFSe s, const std::string& cabecalho, const std::string& msg, TChamadaSoap& c) override {
        return ChamadaAbaco(OperacoesAbaco, NameSpaceServico(), s, cabecalho, msg, c);
    }
};

class TREZoNFSeProviderAbaco : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        // AtributoIdLote uses this name for the batch attribute and returns no attribute when it
        // is empty.
        FConfigGeral.Identificador = "id";
        FConfigAssinar.LoteRps = true;
        FConfigAssinar.IdAtrib = false;
        // The messages take their namespace from the same function as the call, so the two match
        // for a given environment.
        SetXmlNameSpace(NameSpaceAbaco(FConfigWebServices, AmbienteHomologacao(*this)));
        DefinirVersoes(*this, "V2010", "201001", true);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Abaco, TNFSeR_Abaco, TREZoNFSeXWebserviceAbaco)

    std::string AtributoIdLote(std::string_view numeroLote) override {
        if (FConfigGeral.Identificador.empty()) return {};
        // Batch 15 gives id="L15" with a space in front, so the text can follow an element name
        // directly. The number is escaped because it goes inside quotes.
        return " " + FConfigGeral.Identificador + "=\"" + xml::EscapeAttribute("L" + std::string(numeroLote)) + "\"";
    }
};

// 1.01: the messages in no namespace; the header keeps the service's.
class TREZoNFSeProviderAbaco101 : public TREZoNFSeProviderAbaco {
public:
    using TREZoNFSeProviderAbaco::TREZoNFSeProviderAbaco;
    void Configuracao() override {
        TREZoNFSeProviderAbaco::Configuracao();
        // This has to follow the inherited configuration, which sets the service namespace. The
        // call is not affected: NameSpaceServico reads the city table and not the message
        // namespace.
        SetXmlNameSpace("");
    }
};

// ---------------------------------------------------------------------------
// 2.04

class TNFSeW_Abaco204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Abaco204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_Abaco204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// Takes the namespace lookup from the 1.0x web service and changes two things: the table of
// operations and the cleaning of the answer, which also has the Quebras step between Corpo and
// Entidades.
class TREZoNFSeXWebserviceAbaco204 : public TREZoNFSeXWebserviceAbaco {
public:
    using TREZoNFSeXWebserviceAbaco::TREZoNFSeXWebserviceAbaco;

    std::string TratarXmlRetornado(const std::string& r) override {
        return EspacosTodos(TratarRetorno(r, {Corpo, Quebras, Entidades}));
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cabecalho, const std::string& msg, TChamadaSoap& c) override {
        return ChamadaAbaco(OperacoesAbaco204, NameSpaceServico(), s, cabecalho, msg, c);
    }
};

// Built on the 2.0x base and not on TREZoNFSeProviderAbaco, so the "L" batch id and the settings
// of the older layouts do not reach it.
class TREZoNFSeProviderAbaco204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteAssincrono;
        g.FaixaExigeNumeroFinal = true;
        // OperacoesAbaco204 has no row for the synchronous batch nor for the single RPS, so both
        // services are switched off here and sending goes by asynchronous batch.
        g.ServicosDisponibilizados.EnviarLoteSincrono = false;
        g.ServicosDisponibilizados.EnviarUnitario = false;
        FConfigAssinar.Rps = FConfigAssinar.CancelarNFSe = true;
        FConfigAssinar.LoteRps = false;
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        DefinirVersoes(*this, "2.04", "201001", true);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Abaco204, TNFSeR_Abaco204, TREZoNFSeXWebserviceAbaco204)
};

namespace membros {
void RegistrarAbaco() {
    // The text is the name under which each class is registered, so it has to stay equal to the
    // name the provider is looked up by.
    RegistrarClasseProvedor<TREZoNFSeProviderAbaco>("TREZoNFSeProviderAbaco");
    RegistrarClasseProvedor<TREZoNFSeProviderAbaco101>("TREZoNFSeProviderAbaco101");
    RegistrarClasseProvedor<TREZoNFSeProviderAbaco204>("TREZoNFSeProviderAbaco204");
}
}  // namespace membros

}  // namespace quarv::nfse
