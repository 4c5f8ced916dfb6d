#pragma once
// The five parameter objects of a provider: TConfigGeral (identity, limits,
// send mode, flags, the city table's free parameters), TConfigWebServices
// (versions, production and homologation addresses), TConfigMsgDados
// (element names and namespaces of every message), TConfigAssinar (which
// messages are signed) and TConfigSchemas (the schema of every message).
//
// Names used elsewhere for the same members:
//   here                          elsewhere
//   UseCertificateHTTP            UsaCertificadoHTTP
//   EnviarHeaderAuthorization     UsaCabecalhoAutorizacao
//   MaxRpsGerarNFSe               MaxRpsUnitario
//   MinRps                        MinRpsLote
//   FaixaExigeNumeroFinal         FaixaSempreComNumeroFinal
//   AtribVersao                   AtribVerLote
//   GerarNSLoteRps                NamespaceNoLote
//   GerarPrestadorLoteRps         PrestadorNoLote
//   UsarNumLoteConsLote           NumeroLoteNaConsulta
//   IdAtrib                       IdAtribIdentificador
//   IdSignature                   PrefixoIdAssinatura
//   RequerCertificado ...         ExigeCertificado ...
//   EnviarLoteAssincrono ...      ServicoRecepcionar ... (offered services)
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXWebservicesResponse.h"
#include "platform/rtl/StringList.h"

namespace quarv::nfse {

class TIniCidades;

// The city table's "Params": "Chave1:Valor1|Chave2|..." turned into
// name=value lines.
class TREZoNFSeXConfigParams {
public:
    void CarregarParams(std::string_view texto);
    bool TemParametro(std::string_view nome) const;
    std::string ValorParametro(std::string_view nome) const;
    bool ParamTemValor(std::string_view nome, std::string_view valor) const;
    const std::string& AsString() const { return FAsString; }
    const rtl::TStringList& Lista() const { return FLista; }

private:
    int IndiceDe(std::string_view nome) const;
    std::string FAsString;
    rtl::TStringList FLista;
};

struct TREZoNFSeXAutenticacao {
    bool RequerCertificado = true;
    bool RequerLogin = false;
    bool RequerChaveAcesso = false;
    bool RequerChaveAutorizacao = false;
    bool RequerFraseSecreta = false;
};

struct TServicosDispobilizados {
    bool EnviarLoteAssincrono = false;
    bool EnviarLoteSincrono = false;
    bool EnviarUnitario = false;
    bool ConsultarSituacao = false;
    bool ConsultarLote = false;
    bool ConsultarRps = false;
    bool ConsultarNfse = false;
    bool ConsultarFaixaNfse = false;
    bool ConsultarServicoPrestado = false;
    bool ConsultarServicoTomado = false;
    bool CancelarNfse = false;
    bool SubstituirNfse = false;
    bool GerarToken = false;
    bool EnviarEvento = false;
    bool ConsultarEvento = false;
    bool ConsultarDFe = false;
    bool ConsultarParam = false;
    bool ConsultarSeqRps = false;
    bool ConsultarLinkNfse = false;
    bool ConsultarNfseChave = false;
    bool TestarEnvio = false;
};

struct TREZoNFSeXParticularidades {
    bool PermiteMaisDeUmServico = false;
    bool PermiteTagOutrasInformacoes = false;
};

class TConfigGeral {
public:
    std::string Identificador = "Id";
    std::string SeparadorLinhas = ";";
    bool UseCertificateHTTP = true;
    bool EnviarHeaderAuthorization = false;
    int MaxRpsGerarNFSe = 1;
    int MaxRpsLote = 50;
    int MinRps = 1;
    bool TabServicosExt = false;
    TModoEnvio ModoEnvio = mdAutomatico;
    bool ConsultaSituacaoAposEnvio = false;
    bool ConsultaLoteRpsAposEnvio = true;
    bool ConsultaNFSeAposCancelar = true;
    bool ConsultaPorFaixa = false;
    bool CancelamentoExigeMotivo = false;
    bool CancelamentoExigeSerie = false;
    bool CancelamentoExigeCodVerificacao = false;
    bool FaixaExigeNumeroFinal = false;
    // The member's city takes no RPS without its municipal taxation code
    // (its layout has no service code but that one, or its schema requires
    // it): an RPS without one is refused before it is built.
    bool ExigeCodigoTributacaoMunicipio = false;
    // The member's emission and cancellation ride on the login token
    // (GerarToken): the component asks the city for one before the first of
    // them and keeps it until it expires.
    bool TokenAntesDasOperacoes = false;
    // The member's query by number asks the city for the notes of a period
    // (its layout has no number to ask by): the note's day is sent as the
    // period, and the note of the number is taken from the city's list.
    bool ConsultaPorNumeroNoPeriodo = false;
    TREZoNFSeXConfigParams Params;
    TnfseProvedor Provedor = proNenhum;
    TVersaoNFSe Versao = ve100;
    std::string xMunicipio;
    uint8_t Ambiente = 0;   // 0 production, 1 homologation
    std::string CodIBGE;
    bool ItensNaDiscriminacao = false;
    TLayout Layout = loABRASF;
    std::string IniTabServicos;
    uint8_t FormatoArqEnvio = 0;       // 0 XML, 1 JSON, 2 text
    uint8_t FormatoArqRetorno = 0;
    uint8_t FormatoArqEnvioSoap = 0;
    uint8_t FormatoArqRetornoSoap = 0;
    uint8_t FormatoArqRps = 0;
    uint8_t FormatoArqNFSe = 0;
    uint8_t FormatoArqEvento = 0;
    bool ImprimirLocalPrestServ = false;
    // A flag no code of the framework reads (two providers clear it).
    bool DetalharServico = true;
    TREZoNFSeXAutenticacao Autenticacao;
    TServicosDispobilizados ServicosDisponibilizados;
    TREZoNFSeXParticularidades Particularidades;

    // Key "Params" of the section (empty when absent) into Params.
    void LerParams(const TIniCidades& ini, std::string_view secao);
};

// The addresses and texts of one environment.
struct TWebserviceInfo {
    std::string LinkURL;
    std::string NameSpace;
    std::string XMLNameSpace;
    std::string Recepcionar;
    std::string ConsultarLote;
    std::string ConsultarNFSeRps;
    std::string ConsultarSituacao;
    std::string ConsultarNFSe;
    std::string ConsultarNFSePorChave;
    std::string ConsultarNFSePorFaixa;
    std::string ConsultarNFSeServicoPrestado;
    std::string ConsultarNFSeServicoTomado;
    std::string ConsultarLinkNFSe;
    std::string CancelarNFSe;
    std::string GerarNFSe;
    std::string RecepcionarSincrono;
    std::string SubstituirNFSe;
    std::string AbrirSessao;
    std::string FecharSessao;
    std::string TesteEnvio;
    std::string SoapAction;
    std::string GerarToken;
    std::string EnviarEvento;
    std::string ConsultarEvento;
    std::string ConsultarDFe;
    std::string ConsultarParam;
    std::string ConsultarSeqRps;
};

// A key of the city table that a member reads besides the addresses and the
// three namespace keys (its own name, or a parameter of the row's Params),
// one for each environment, as the parameters window asks for it.
struct TChavePropria {
    std::string Pro, Hom;             // "ProNameSpaceEL"/"HomNameSpaceEL"; a parameter's name
    std::string Rotulo;               // the member's words for it
    std::string ValorPro, ValorHom;   // what the table gives
    bool Parametro = false;           // a parameter of Params, not a key of its own (Pro
                                      // and Hom the same name: one value for both)
    bool SemEsquema = false;          // a host and path given without "http://"
    bool Texto = false;               // a code, not an address: any text but blanks
    bool Exigida = true;              // without it the member cannot build its messages
};

// The field of the parameters' "Endereços..." dialog that gives a key, as
// the dialog labels it ("Namespace do serviço"): the member's own words
// where it gives them (`rotulo`, accelerator and colon dropped), else the
// dialog's for the key (`chave` "NameSpace", "XMLNameSpace", "SoapAction").
std::string CampoDaJanela(const std::string& rotulo, std::string_view chave = {});
// Where the user gives it: the parameters' NFS-e page, and its dialog of
// addresses.
inline constexpr std::string_view PaginaDaNFSe = "Parâmetros › Fiscal › NFS-e";
inline constexpr std::string_view OndeSeInforma = "Parâmetros › Fiscal › NFS-e › \"Endereços...\"";

class TConfigWebServices {
public:
    std::string VersaoDados;
    std::string VersaoAtrib;
    std::string AtribVersao;
    TWebserviceInfo Producao;
    TWebserviceInfo Homologacao;
    // The keys of the city table besides the addresses that the member
    // cannot do without (set by its Configuracao): without them its
    // operations are refused before anything is built, the keys named.
    bool ExigeNameSpace = false;      // ProNameSpace / HomNameSpace
    bool ExigeXMLNameSpace = false;   // ProXMLNameSpace / HomXMLNameSpace
    bool ExigeSoapAction = false;     // ProSoapAction / HomSoapAction
    // The keys it reads where it has a value of its own when the table
    // gives none: asked for in the window, not required.
    bool LeNameSpace = false, LeXMLNameSpace = false, LeSoapAction = false;
    // The member's own words for a key it asks for, as the parameters
    // window labels it ("" the window's own).
    std::string RotuloNameSpace, RotuloXMLNameSpace, RotuloSoapAction;
    // The member's keys of its own (set by its Configuracao or as it reads
    // the city table).
    std::vector<TChavePropria> ChavesProprias;

    // The 23 addresses of one environment ("Pro"/"Hom" + operation; every one
    // but Recepcionar defaults to Recepcionar).
    void LerUrlProducao(const TIniCidades& ini, std::string_view secao);
    void LerUrlHomologacao(const TIniCidades& ini, std::string_view secao);
    void LerLinkURLProducao(const TIniCidades& ini, std::string_view secao);
    void LerLinkURLHomologacao(const TIniCidades& ini, std::string_view secao);
    void LerNameSpaceProducao(const TIniCidades& ini, std::string_view secao);
    void LerNameSpaceHomologacao(const TIniCidades& ini, std::string_view secao);
    void LerXMLNameSpaceProducao(const TIniCidades& ini, std::string_view secao);
    void LerXMLNameSpaceHomologacao(const TIniCidades& ini, std::string_view secao);
    void LerSoapActionProducao(const TIniCidades& ini, std::string_view secao);
    void LerSoapActionHomologacao(const TIniCidades& ini, std::string_view secao);
};

struct TDocElement {
    std::string xmlns;
    std::string InfElemento;
    std::string DocElemento;
};

class TConfigMsgDados {
public:
    TConfigMsgDados();
    std::string Prefixo;
    std::string PrefixoTS;
    std::string DadosCabecalho;
    TDocElement XmlRps;
    TDocElement LoteRps;
    TDocElement LoteRpsSincrono;
    TDocElement ConsultarSituacao;
    TDocElement ConsultarLote;
    TDocElement ConsultarNFSeRps;
    TDocElement ConsultarNFSe;
    TDocElement ConsultarNFSePorChave;
    TDocElement ConsultarNFSePorFaixa;
    TDocElement ConsultarNFSeServicoPrestado;
    TDocElement ConsultarNFSeServicoTomado;
    TDocElement ConsultarLinkNFSe;
    TDocElement CancelarNFSe;
    TDocElement GerarNFSe;
    TDocElement SubstituirNFSe;
    TDocElement AbrirSessao;
    TDocElement FecharSessao;
    TDocElement GerarToken;
    TDocElement EnviarEvento;
    TDocElement ConsultarEvento;
    TDocElement ConsultarDFe;
    TDocElement ConsultarParam;
    TDocElement ConsultarSeqRps;
    bool GerarNSLoteRps = false;
    bool GerarPrestadorLoteRps = false;
    bool UsarNumLoteConsLote = false;

    // The 23 elements, for walking them (in the order above).
    TDocElement* Elementos(int i);
    static constexpr int QuantidadeElementos = 23;
    // The element of an operation ("none" gives null: batch generation, test
    // batch and svTodos).
    TDocElement* ElementoDe(TServicoNFSe servico);
};

class TConfigAssinar {
public:
    bool Rps = false;
    bool LoteRps = false;
    bool ConsultarSituacao = false;
    bool ConsultarLote = false;
    bool ConsultarNFSeRps = false;
    bool ConsultarNFSe = false;
    bool ConsultarNFSePorChave = false;
    bool ConsultarNFSePorFaixa = false;
    bool ConsultarNFSeServicoPrestado = false;
    bool ConsultarNFSeServicoTomado = false;
    bool ConsultarLinkNFSe = false;
    bool CancelarNFSe = false;
    bool RpsGerarNFSe = false;
    bool LoteGerarNFSe = false;
    bool RpsSubstituirNFSe = false;
    bool SubstituirNFSe = false;
    bool AbrirSessao = false;
    bool FecharSessao = false;
    bool GerarToken = false;
    bool EnviarEvento = false;
    bool ConsultarEvento = false;
    bool ConsultarDFe = false;
    bool ConsultarParam = false;
    bool ConsultarSeqRps = false;
    bool IdAtrib = true;
    // A flag no code of the framework reads.
    bool IncluirURI = false;
    TAssinaturas Assinaturas = taConfigProvedor;
    std::string IdSignature;
};

class TConfigSchemas {
public:
    std::string Recepcionar;
    std::string ConsultarSituacao;
    std::string ConsultarLote;
    std::string ConsultarNFSeRps;
    std::string ConsultarNFSe;
    std::string ConsultarNFSePorChave;
    std::string ConsultarNFSePorFaixa;
    std::string ConsultarNFSeServicoPrestado;
    std::string ConsultarNFSeServicoTomado;
    std::string CancelarNFSe;
    std::string GerarNFSe;
    std::string RecepcionarSincrono;
    std::string SubstituirNFSe;
    std::string AbrirSessao;
    std::string FecharSessao;
    std::string Teste;
    std::string GerarToken;
    std::string EnviarEvento;
    std::string ConsultarEvento;
    std::string ConsultarDFe;
    std::string ConsultarParam;
    std::string ConsultarSeqRps;
    std::string ConsultarLinkNFSe;
    bool Validar = true;
    // The simple types the schemas give the codes the RPS takes from the
    // company's settings (what the parameters window offers is what they
    // allow).
    std::string TipoNatureza = "tsNaturezaOperacao";
    std::string TipoRegime = "tsRegimeEspecialTributacao";

    // Every schema name := nome, Validar := true.
    void SetSchemas(std::string_view nome);
    // The same, the operations marked "***" (refused) left so.
    void SetSchemasOferecidos(std::string_view nome);
    // The schema of an operation.
    const std::string& SchemaDe(TServicoNFSe servico) const;

private:
    void DefinirSchemas(std::string_view nome, bool manterRecusados);
};

}  // namespace quarv::nfse
