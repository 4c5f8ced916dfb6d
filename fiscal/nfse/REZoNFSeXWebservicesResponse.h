/*
 * Defines the data that travels through one NFS-e operation: what is asked, what came back, and
 * the messages about both. TNFSeWebserviceResponse carries the state common to the operations, and
 * each derived type adds its own request and result fields, some of them held in an owned record
 * that Clear replaces with a new one. TWebServices keeps these objects alive from one operation to
 * the next, so old values stay until Clear or LimparResultado removes them. The entries of erros
 * supply fixed codes and texts that TNFSeEventoCollection copies into its items.
 */
#pragma once
// The request records and the response objects of the NFS-e operations: the
// caller (the component) fills a response's request fields, the provider's
// executor builds the request into it, the transport copies the envelopes
// and the provider's reader fills the results and the Erros and Alertas
// lists. Failures are never raised here: they are items of Erros.
#include <memory>
#include <string>

#include "fiscal/dfe/REZoObjectList.h"
#include "fiscal/nfse/REZoNFSeXClass.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace quarv::nfse {

// ---- Request records ----------------------------------------------------------

struct TInfConsultaNFSe {
    // These initialisers are also the reset values: TNFSeConsultaNFSeResponse::Clear builds a new
    // record instead of emptying this one, so a field added here needs an initialiser but no line
    // in Clear.
    TTipoConsultaNFSe tpConsulta = tcPorNumero;
    TTipoRetornoNFSe tpRetorno = trXml;
    std::string NumeroIniNFSe;
    std::string NumeroFinNFSe;
    std::string SerieNFSe;
    std::string NumeroLote;
    // 0 stands for no date, the same value the responses' Clear gives their dates.
    rtl::TDateTime DataInicial = 0;
    rtl::TDateTime DataFinal = 0;
    std::string CNPJCPFPrestador;
    std::string IMPrestador;
    std::string CNPJCPFTomador;
    std::string IMTomador;
    std::string CNPJCPFIntermediario;
    std::string IMIntermediario;
    std::string RazaoIntermediario;
    std::string CadEconomico;
    std::string CodServico;
    std::string CodVerificacao;
    std::string ChaveNFSe;
    // Starts at the first page, and every Clear of the owning response brings it back to 1.
    // TInfConsultaLinkNFSe starts its own Pagina at 0.
    int Pagina = 1;
};

// What a cancellation asks for. TNFSeCancelaNFSeResponse owns it, and TNFSeSubstituiNFSeResponse
// inherits it, so the same record serves the substitution.
struct TInfCancelamento {
    std::string NumeroNFSe;
    std::string SerieNFSe;
    std::string ChaveNFSe;
    rtl::TDateTime DataEmissaoNFSe = 0;
    std::string CodCancelamento;
    std::string MotCancelamento;
    std::string NumeroLote;
    // A number here, with 0 as its initial value, while the responses hold NumeroRps as text;
    // passing one to the other takes a conversion.
    int NumeroRps = 0;
    std::string SerieRps;
    rtl::Currency ValorNFSe;
    std::string CodVerificacao;
    std::string email;
    std::string NumeroNFSeSubst;
    std::string SerieNFSeSubst;
    std::string CodServico;
    int CodMunicipio = 0;
    std::string CNPJCPFTomador;
};

struct TpedRegEvento {
    std::string Id;
    int tpAmb = 0;
    std::string verAplic;
    rtl::TDateTime dhEvento = 0;
    std::string chNFSe;
    int nPedRegEvento = 0;
    // Same initial value as tpEvento in the base response; any other event has to be chosen
    // explicitly.
    TTipoEventoNFSe tpEvento = tevCancelamento;
    int cMotivo = 0;
    std::string xMotivo;
    std::string chSubstituta;
};

// Wraps the event request so that callers reach it as InfEvento->pedRegEvento on
// TNFSeEnviarEventoResponse, whose constructor already creates it.
struct TInfEvento {
    TpedRegEvento pedRegEvento;
};

struct TInfConsultaLinkNFSe {
    rtl::TDateTime Competencia = 0;
    rtl::TDateTime DtEmissao = 0;
    std::string NumeroNFSe;
    std::string SerieNFSe;
    int NumeroRps = 0;
    std::string SerieRps;
    std::string TipoRps;
    // Starts at 0, unlike the 1 of TInfConsultaNFSe.
    int Pagina = 0;
    std::string CNPJCPFTomador;
};

// The codes and messages every request builder uses for a missing value.
struct TMensagemErro {
    // Both views own nothing, so an entry has to point at text that lives as long as the program,
    // as the string literals below do. The list items hold std::string copies and are free of this
    // rule.
    std::string_view Codigo;
    std::string_view Descricao;
};
namespace erros {
// Being inline constexpr, the entries can sit in a header included by many sources and still be
// one object each. A new entry needs an unused code, and "X204" is taken too:
// AdicionarCancelamentoNaoConfirmado writes it directly.
inline constexpr TMensagemErro ServicoNaoImplementado{"X001", "Serviço não implementado pelo Provedor."};
inline constexpr TMensagemErro NenhumRps{"X002", "Nenhum RPS adicionado ao componente."};
inline constexpr TMensagemErro NenhumEvento{"X004", "Nenhum Evento adicionado ao componente"};
inline constexpr TMensagemErro CampoObrigatorio{"X012", "Campo exigido pelo provedor não informado no RPS."};
inline constexpr TMensagemErro Protocolo{"X101", "Número do Protocolo não informado."};
inline constexpr TMensagemErro NumeroRps{"X102", "Número do RPS não informado."};
inline constexpr TMensagemErro SerieRps{"X103", "Série do Rps não informada."};
inline constexpr TMensagemErro TipoRps{"X104", "Tipo do Rps não informado."};
inline constexpr TMensagemErro NumeroInicial{"X105", "Número Inicial da NFSe não informado."};
inline constexpr TMensagemErro NumeroFinal{"X106", "Número Final da NFSe não informado."};
inline constexpr TMensagemErro PedidoCancelamento{"X107", "Pedido de Cancelamento não informado."};
inline constexpr TMensagemErro NumeroNFSe{"X108", "Número da NFSe não informado."};
inline constexpr TMensagemErro CodCancelamento{"X109", "Código de Cancelamento não informado."};
inline constexpr TMensagemErro MotCancelamento{"X110", "Motivo do Cancelamento não informado."};
inline constexpr TMensagemErro NumeroLote{"X111", "Número do Lote não informado."};
inline constexpr TMensagemErro SerieNFSe{"X112", "Série da NFSe não informada."};
inline constexpr TMensagemErro ValorNFSe{"X113", "Valor da NFSe não informado."};
inline constexpr TMensagemErro DataInicial{"X115", "Data Inicial não informada."};
inline constexpr TMensagemErro DataFinal{"X116", "Data Final não informada."};
inline constexpr TMensagemErro CodVerificacao{"X117", "Código de Verificação/Validação não informado."};
inline constexpr TMensagemErro ChaveNFSe{"X118", "Chave da NFSe não informada."};
inline constexpr TMensagemErro CadEconomico{"X121", "Cadastro Econômico não informado."};
inline constexpr TMensagemErro DataEmissaoNFSe{"X122", "Data Emissão da NFSe não informada."};
inline constexpr TMensagemErro CodServico{"X123", "Código do Serviço não informado."};
// The issuer's credentials, named as the parameters window's NFS-e page
// labels them.
inline constexpr TMensagemErro Usuario{
    "X119", "O \"Usuário\" do provedor não foi informado: informe-o em Parâmetros › Fiscal › NFS-e."};
inline constexpr TMensagemErro Senha{
    "X120", "A \"Senha\" do provedor não foi informada: informe-a em Parâmetros › Fiscal › NFS-e."};
inline constexpr TMensagemErro ChaveDigital{
    "X124", "A \"Chave Digital\" do provedor não foi informada: informe-a em Parâmetros › Fiscal › NFS-e."};
inline constexpr TMensagemErro ChaveAutorizacao{
    "X125", "A \"Chave de Autorização\" do provedor não foi informada: informe-a em Parâmetros › Fiscal › NFS-e."};
inline constexpr TMensagemErro FraseSecreta{
    "X136", "A \"Frase Secreta\" do provedor não foi informada: informe-a em Parâmetros › Fiscal › NFS-e."};
inline constexpr TMensagemErro ChaveDPS{"X126", "Chave da DPS não informada."};
inline constexpr TMensagemErro CNPJTomador{"X127", "CNPJ do Tomador não informado."};
// Sends the user to the company data page, not to the NFS-e page the credential messages name.
inline constexpr TMensagemErro CNPJEmitente{
    "X130", "O CNPJ da empresa não foi informado: informe o \"CNPJ / CPF\" em Parâmetros › Dados da empresa."};
inline constexpr TMensagemErro Competencia{"X131", "Data de Competencia não informada."};
inline constexpr TMensagemErro Pagina{"X132", "Página de retorno da consulta não informada."};
inline constexpr TMensagemErro NumeroNFSeOuRps{"X134", "Número da NFSe ou RPS não informado."};
inline constexpr TMensagemErro NumeroNFSeSubst{"X135", "Número da NFSe Substituta não informado."};
// From here on the codes are X2xx and concern what the provider answered; the X1xx entries above
// concern values missing from the request.
inline constexpr TMensagemErro XmlVazio{"X201", "WebService retornou um XML vazio."};
inline constexpr TMensagemErro ListaNfse{"X202", "Lista de NFSe não encontrada! (ListaNfse)"};
inline constexpr TMensagemErro NenhumaNFSe{"X203", "Não foi retornado nenhuma NFSe."};
inline constexpr TMensagemErro NenhumRpsRetornado{"X208", "Não foi retornado nenhum Rps."};
inline constexpr TMensagemErro RetSubstituicao{"X205", "Retorno da Substituição não encontrado."};
inline constexpr TMensagemErro NfseSubstituida{"X206", "Nfse Substituida não encontrada."};
inline constexpr TMensagemErro NfseSubstituidora{"X207", "Nfse Substituidora não encontrada."};
inline constexpr TMensagemErro RetCancelamento{"X209", "Retorno do Cancelamento não encontrado."};
inline constexpr TMensagemErro NfseCancelamento{"X210", "Nfse do Cancelamento não encontrada."};
inline constexpr TMensagemErro NenhumEventoRetornado{"X211", "Não foi retornado nenhum Evento."};
// An answer that came and cannot be read, or lacks what the operation needs
// of it: the reason follows, naming the field (never a connection error: the
// city answered).
inline constexpr TMensagemErro RespostaIlegivel{"X220", "A resposta do provedor não pôde ser lida: "};
// An answer under an HTTP status of failure that named no error of its own
// (the status and the start of its body follow).
inline constexpr TMensagemErro StatusHttp{"X221", "O provedor não atendeu o pedido: resposta HTTP "};
// An answer of another document than the one asked for (what differs follows).
inline constexpr TMensagemErro RespostaDeOutroDocumento{"X213", "A resposta não é do documento pedido: "};
}  // namespace erros

// ---- Responses ------------------------------------------------------------------

struct TNFSeEventoCollectionItem {
    // The item owns its texts. Correcao may be empty, and Texto then leaves out the parentheses.
    std::string Codigo;
    std::string Descricao;
    std::string Correcao;
};

// The same type serves Erros and Alertas, so the list a message is added to decides its weight.
// Adding one changes nothing else: Sucesso of the response has to be set separately.
class TNFSeEventoCollection : public TREZoObjectList<TNFSeEventoCollectionItem> {
public:
    // The index counts from 0 and is handed to Items as it is.
    TNFSeEventoCollectionItem& GetItem(int i) { return Items(i); }
    const TNFSeEventoCollectionItem& GetItem(int i) const { return Items(i); }
    // A new message with the three texts.
    TNFSeEventoCollectionItem& Adicionar(std::string_view codigo, std::string_view descricao,
                                         std::string_view correcao = {});
    // Takes a fixed entry and leaves Correcao empty: Adicionar(erros::Protocolo) gives "X101" with
    // its text. Entries whose text ends open, such as "X220" and "X213", expect a reason after
    // them, so their text has to be joined with it first.
    TNFSeEventoCollectionItem& Adicionar(const TMensagemErro& m) { return Adicionar(m.Codigo, m.Descricao); }
    // "X220": the answer came and could not be read, for the reason given.
    TNFSeEventoCollectionItem& AdicionarRespostaIlegivel(std::string_view motivo);
    // "X204": the city answered a cancellation without confirming it, for
    // the reason given; the note stays as it was.
    TNFSeEventoCollectionItem& AdicionarCancelamentoNaoConfirmado(std::string_view motivo);
    // The messages as "code - text" lines (for logs and exception texts).
    std::string Texto() const;
};

// One row of Resumos. A response can list several documents this way, while its own NumeroNota,
// Link and similar fields hold one value each.
struct TNFSeResumoCollectionItem {
    std::string NumeroNota;
    // The provider's own ids of the note and of its RPS, where it gives them.
    std::string idNota;
    std::string idRps;
    std::string CodigoVerificacao;
    std::string NumeroRps;
    std::string SerieRps;
    std::string Link;
    rtl::TDateTime Data = 0;
    std::string NomeArq;
    // Filled by single providers (the national distribution and events).
    int64_t NSU = 0;
    std::string ChaveDFe;
    std::string TipoDoc;
    std::string Descricao;
    std::string Situacao;
    std::string Protocolo;
};
using TNFSeResumoCollection = TREZoObjectList<TNFSeResumoCollectionItem>;

// Base of the response types. Code that handles any operation can work through a reference to it,
// and Clear is virtual so that such code also resets the derived fields.
class TNFSeWebserviceResponse {
public:
    // Has to be spelled out: declaring the deleted copy constructor stops the compiler from
    // supplying a default one.
    TNFSeWebserviceResponse() = default;
    // With copying deleted no move is generated either, so a response is passed by reference or
    // pointer. This also prevents a derived response from being sliced down to the base.
    TNFSeWebserviceResponse(const TNFSeWebserviceResponse&) = delete;
    TNFSeWebserviceResponse& operator=(const TNFSeWebserviceResponse&) = delete;
    virtual ~TNFSeWebserviceResponse() = default;

    std::string Situacao;
    std::string DescSituacao;
    std::string NumeroLote;
    // False until something sets it, so an operation that stops halfway does not read as a
    // success.
    bool Sucesso = false;
    std::string NumeroNota;
    std::string SerieNota;
    rtl::TDateTime Data = 0;
    rtl::TDateTime DataCanc = 0;
    bool NfseCancelada = false;
    std::string idNota;
    std::string idRps;
    std::string Link;
    std::string Protocolo;
    std::string NumeroRps;
    std::string SerieRps;
    // TNFSeEmiteResponse, TNFSeConsultaLoteRpsResponse, TNFSeConsultaNFSeporRpsResponse and
    // TNFSeSubstituiNFSeResponse each declare a member of this name too. Through a base reference
    // the name reaches this one, through the derived type the derived one; they are separate
    // values.
    std::string CodigoVerificacao;        // kept by Clear
    std::string idEvento;
    // TNFSeConsultarEventoResponse uses this same field but resets it to tevNenhum.
    TTipoEventoNFSe tpEvento = tevCancelamento;
    int nSeqEvento = 0;
    std::string NumNotaSubstituidora;     // kept by Clear
    TNFSeEventoCollection Alertas;
    TNFSeEventoCollection Erros;
    TNFSeResumoCollection Resumos;
    // LimparResultado does not touch the envelopes, files and raw texts from here on; only Clear
    // empties them.
    std::string EnvelopeEnvio;
    std::string EnvelopeRetorno;
    std::string ArquivoEnvio;
    std::string ArquivoRetorno;
    std::string HtmlRetorno;
    // Two texts no code of the framework reads (kept for the providers).
    std::string XmlEnvio;
    std::string XmlRetorno;
    // The HTTP status of the service's answer (0: none came).
    int CodigoHttp = 0;

    // An override calls its parent's Clear first and then sets what it adds. Several constructors
    // call it as well; there it resolves to the class whose constructor is running, not to a class
    // derived further.
    virtual void Clear();

    const std::string& GetArquivoEnvio() const { return ArquivoEnvio; }
    // Takes the text by value and moves it in, so a temporary is stored without a copy.
    void SetArquivoEnvio(std::string v) { ArquivoEnvio = std::move(v); }
    const std::string& GetArquivoRetorno() const { return ArquivoRetorno; }
    void SetArquivoRetorno(std::string v) { ArquivoRetorno = std::move(v); }

    // Sucesso false, and the three lists emptied (the executors' first step).
    void LimparResultado();
};

class TNFSeEmiteResponse : public TNFSeWebserviceResponse {
public:
    TNFSeEmiteResponse() { Clear(); }
    int MaxRps = 0;
    int MinRps = 0;
    // Clear returns it to mdLoteAssincrono, so another mode has to be chosen after Clear, not
    // before.
    TModoEnvio ModoEnvio = mdLoteAssincrono;
    std::string CodigoVerificacao;
    std::string NomeArq;
    void Clear() override;
};

// Adds no fields: the batch number, the protocol and the situation are the inherited ones.
class TNFSeConsultaSituacaoResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override;
};

class TNFSeConsultaLoteRpsResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaLoteRpsResponse() { Clear(); }
    std::string CodigoVerificacao;
    void Clear() override;
};

// Sucesso is text here, not the bool of the response that owns this record.
struct TNFSeCancelamento {
    rtl::TDateTime DataHora = 0;
    std::string Motivo;
    std::string Sucesso;
};

class TNFSeConsultaNFSeporRpsResponse : public TNFSeWebserviceResponse {
public:
    // Creates Cancelamento without going through Clear, so it can be dereferenced from the start;
    // the strings are empty by themselves.
    TNFSeConsultaNFSeporRpsResponse() : Cancelamento(std::make_unique<TNFSeCancelamento>()) {}
    std::string NumeroRps;
    std::string SerieRps;
    std::string TipoRps;
    std::string CodigoVerificacao;
    std::string CadEconomico;
    std::unique_ptr<TNFSeCancelamento> Cancelamento;
    void Clear() override;
};

class TNFSeConsultaNFSeResponse : public TNFSeWebserviceResponse {
public:
    // The call is what creates InfConsultaNFSe: the member itself starts null, and without Clear
    // the first access to the query would go through a null pointer.
    TNFSeConsultaNFSeResponse() { Clear(); }
    TServicoNFSe Metodo = svConsultarNFSe;
    std::unique_ptr<TInfConsultaNFSe> InfConsultaNFSe;
    void Clear() override;
};

class TNFSeConsultaLinkNFSeResponse : public TNFSeWebserviceResponse {
public:
    // As in the note query, Clear creates the record the member needs before its first use.
    TNFSeConsultaLinkNFSeResponse() { Clear(); }
    TServicoNFSe Metodo = svConsultarLinkNFSe;
    std::unique_ptr<TInfConsultaLinkNFSe> InfConsultaLinkNFSe;
    void Clear() override;
};

// The answer side of a cancellation. Sucesso is text, as in TNFSeCancelamento, and NotasCanceladas
// leaves room for more than one note.
struct TRetCancelamento {
    std::string Situacao;
    // The service's own answer, and the link it gives.
    std::string Resposta;
    std::string Link;
    rtl::TDateTime DataHora = 0;
    std::string Sucesso;
    TPedidoCancelamento Pedido;
    TREZoObjectList<TIdentificacaoNfse> NotasCanceladas;
};

// Holds both halves of a cancellation, the request in InfCancelamento and the answer in
// RetCancelamento. Clear replaces the two together, so the request is filled after it.
class TNFSeCancelaNFSeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeCancelaNFSeResponse() { Clear(); }
    std::unique_ptr<TInfCancelamento> InfCancelamento;
    std::unique_ptr<TRetCancelamento> RetCancelamento;
    void Clear() override;
};

class TNFSeSubstituiNFSeResponse : public TNFSeCancelaNFSeResponse {
public:
    // The parent constructor has already run its own Clear by now, and this call replaces the two
    // records it made with fresh ones.
    TNFSeSubstituiNFSeResponse() { Clear(); }
    std::string CodigoVerificacao;
    std::string PedCanc;
    std::string NumNotaSubstituida;
    std::string NumNotaSubstituidora;
    void Clear() override;
};

class TNFSeGerarTokenResponse : public TNFSeWebserviceResponse {
public:
    std::string Token;
    rtl::TDateTime DataExpiracao = 0;
    void Clear() override;
};

class TNFSeEnviarEventoResponse : public TNFSeWebserviceResponse {
public:
    // InfEvento is created here alone. Clear does not replace it, so an event filled in before
    // Clear is still there after it.
    TNFSeEnviarEventoResponse() : InfEvento(std::make_unique<TInfEvento>()) {}
    std::string xMotivo;
    rtl::TDateTime DataHora = 0;
    std::unique_ptr<TInfEvento> InfEvento;
    void Clear() override;
};

class TNFSeConsultarEventoResponse : public TNFSeWebserviceResponse {
public:
    // Needed for tpEvento: the base initialises it to tevCancelamento, and only this class's Clear
    // turns it into tevNenhum.
    TNFSeConsultarEventoResponse() { Clear(); }
    std::string ChaveNFSe;
    void Clear() override;
};

class TNFSeConsultarDFeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultarDFeResponse() { Clear(); }
    // Starts at -1, so a number that was never set can be told from 0. The NSU of a
    // TNFSeResumoCollectionItem starts at 0 instead.
    int64_t NSU = -1;
    std::string ChaveNFSe;
    void Clear() override;
};

class TNFSeConsultarParamResponse : public TNFSeWebserviceResponse {
public:
    // Runs the same reset a later Clear does, so a new object and a cleared one start from equal
    // values.
    TNFSeConsultarParamResponse() { Clear(); }
    TParametroMunicipal tpParamMunic = pmConvenio;
    int CodigoMunicipio = 0;
    std::string CodigoServico;
    rtl::TDateTime Competencia = 0;
    std::string NumeroBeneficio;
    rtl::TStringList Parametros;
    void Clear() override;
};

class TNFSeConsultarSeqRpsResponse : public TNFSeWebserviceResponse {
public:
    std::string CodCid;
    std::string IMPrestador;
    std::string CPFCNPJRemetente;
    int NroUltimoRps = 0;
    void Clear() override;
};

class TNFSeAbreSessaoResponse : public TNFSeWebserviceResponse {
public:
    std::string HashIdent;
};

class TNFSeFechaSessaoResponse : public TNFSeWebserviceResponse {
public:
    std::string HashIdent;
};

// The parts a request builder hands to its message step.
struct TNFSeParamsResponse {
    // A plain value outside the response hierarchy: it can be copied and has no Erros list.
    std::string Xml;
    std::string TagEnvio;
    std::string Prefixo;
    std::string Prefixo2;
    std::string NameSpace;
    std::string NameSpace2;
    std::string IdAttr;
    std::string Versao;
    std::string Serie;
    std::string Motivo;
    std::string CodigoVerificacao;
    // Assigns a newly built object, so a member added above is reset without touching this line.
    // The Clear methods of the responses name their fields one by one and do need the new line.
    void Clear() { *this = TNFSeParamsResponse{}; }
};

// One response per operation, owned by the component.
class TWebServices {
public:
    // GerarLote and Emite share a type but are separate objects, so the result of one does not
    // overwrite the other's. As the responses cannot be copied, neither can this class; the
    // component hands out references.
    TNFSeEmiteResponse GerarLote;
    TNFSeEmiteResponse Emite;
    TNFSeConsultaSituacaoResponse ConsultaSituacao;
    TNFSeConsultaLoteRpsResponse ConsultaLoteRps;
    TNFSeConsultaNFSeporRpsResponse ConsultaNFSeporRps;
    TNFSeConsultaNFSeResponse ConsultaNFSe;
    TNFSeConsultaLinkNFSeResponse ConsultaLinkNFSe;
    TNFSeCancelaNFSeResponse CancelaNFSe;
    TNFSeSubstituiNFSeResponse SubstituiNFSe;
    TNFSeGerarTokenResponse GerarToken;
    TNFSeEnviarEventoResponse EnviarEvento;
    TNFSeConsultarEventoResponse ConsultarEvento;
    TNFSeConsultarDFeResponse ConsultarDFe;
    TNFSeConsultarParamResponse ConsultarParam;
    TNFSeConsultarSeqRpsResponse ConsultarSeqRps;
};

}  // namespace quarv::nfse
