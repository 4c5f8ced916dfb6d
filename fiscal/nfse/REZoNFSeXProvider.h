#pragma once
// The provider: the object that knows one municipal NFS-e provider (its XML,
// its web services and their addresses, how its requests are signed and
// validated, its codes). IREZoNFSeXProvider is what the component, the note
// list, the writers and the readers see of it; TREZoNFSeXProvider is the base
// of every provider (the own-layout base, the ABRASF bases and through them
// every municipal provider).
//
// Every remote operation <Op> is split into four virtual steps run by one
// executor Executar<Op>: MontarPedido<Op> (checks and request body),
// MontarMensagem<Op> (the message around it), AssinarPedido<Op> (signing) and
// LerResposta<Op> (reading the answer). The executors never raise for a
// failed operation: failures become items of the response's Erros (codes
// "X" + three digits; "X999" "Erro de Conexão: " + text for any failure while
// transmitting; "X220" "A resposta do provedor não pôde ser lida: " + why,
// naming the field, for an answer that came and cannot be read or lacks what
// the operation needs of it) and Sucesso stays false.
//
// Names used elsewhere for the same members:
//   MontarPedido<Op>     Preparar<Op>        MontarMensagem<Op>  GerarMsgDados<Op>
//   AssinarPedido<Op>    Assinar<Op>         LerResposta<Op>     TratarRetorno<Op>
//   ...Emite             ...Emitir           NovoEscritorXml     CriarGeradorXml
//   NovoLeitorXml        CriarLeitorXml      NovoWebservice      CriarClienteWebService
//   LerConfiguracaoCidade CarregarURL        MontarIdAssinatura  GetIdAtributo
//   PrepararRpsLote      AjustarRpsParaLote  AtributoIdLote      GerarIdLote
//   AtributoIdCancelamento GerarIdCancelamento ObterPastaSchemas GetSchemaPath
//   MontarLote           GerarLote           LerListaMensagens   ProcessarMensagemErros
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/nfse/REZoNFSeXClass.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXParametros.h"
#include "fiscal/nfse/REZoNFSeXWebservicesResponse.h"

namespace xml {
class TXmlNode;
}

namespace quarv::nfse {

class TREZoNFSeX;
class TNFSeWClass;
class TNFSeRClass;
class TREZoNFSeXWebservice;
class TNotaFiscal;

// The forty enumeration texts: (result, name, arguments, body of the base).
#define QUARV_ENUMERACOES_PROVEDOR(X)                                                          \
    X(std::string, SituacaoLoteRpsToStr, (TSituacaoLoteRps v))                                  \
    X(TSituacaoLoteRps, StrToSituacaoLoteRps, (bool& ok, std::string_view s))                   \
    X(std::string, SituacaoLoteRpsToDescricao, (TSituacaoLoteRps v))                            \
    X(std::string, SimNaoToStr, (TnfseSimNao v))                                                \
    X(TnfseSimNao, StrToSimNao, (bool& ok, std::string_view s))                                 \
    X(std::string, SimNaoToDescricao, (TnfseSimNao v))                                          \
    X(std::string, SimNaoOpcToStr, (TSimNaoOpc v))                                              \
    X(TSimNaoOpc, StrToSimNaoOpc, (bool& ok, std::string_view s))                               \
    X(std::string, RegimeEspecialTributacaoToStr, (TnfseRegimeEspecialTributacao v))            \
    X(TnfseRegimeEspecialTributacao, StrToRegimeEspecialTributacao, (bool& ok, std::string_view s)) \
    X(std::string, RegimeEspecialTributacaoToDescricao, (TnfseRegimeEspecialTributacao v))      \
    X(std::string, IssRetidoToStr, (TIssRetido v))                                              \
    X(TIssRetido, StrToIssRetido, (bool& ok, std::string_view s))                               \
    X(std::string, IssRetidoToDescricao, (TIssRetido v))                                        \
    X(std::string, ResponsavelRetencaoToStr, (TResponsavelRetencao v))                          \
    X(TResponsavelRetencao, StrToResponsavelRetencao, (bool& ok, std::string_view s))           \
    X(std::string, ResponsavelRetencaoToDescricao, (TResponsavelRetencao v))                    \
    X(std::string, NaturezaOperacaoToDescricao, (TnfseNaturezaOperacao v))                      \
    X(std::string, TipoPessoaNFSeToStr, (TTipoPessoaNFSe v))                                    \
    X(TTipoPessoaNFSe, StrToTipoPessoaNFSe, (bool& ok, std::string_view s))                     \
    X(std::string, ExigibilidadeISSToStr, (TExigibilidadeISS v))                                \
    X(TExigibilidadeISS, StrToExigibilidadeISS, (bool& ok, std::string_view s))                 \
    X(std::string, ExigibilidadeISSToDescricao, (TExigibilidadeISS v))                          \
    X(std::string, TipoRpsToStr, (TTipoRps v))                                                  \
    X(TTipoRps, StrToTipoRps, (bool& ok, std::string_view s))                                   \
    X(std::string, SituacaoTribToStr, (TSituacaoTrib v))                                        \
    X(TSituacaoTrib, StrToSituacaoTrib, (bool& ok, std::string_view s))                         \
    X(std::string, TributacaoToStr, (TTributacao v))                                            \
    X(TTributacao, StrToTributacao, (bool& ok, std::string_view s))                             \
    X(std::string, TributacaoToDescricao, (TTributacao v))                                      \
    X(std::string, TipoDeducaoToStr, (TTipoDeducao v))                                          \
    X(TTipoDeducao, StrToTipoDeducao, (bool& ok, std::string_view s))                           \
    X(std::string, DeducaoPorToStr, (TDeducaoPor v))                                            \
    X(TDeducaoPor, StrToDeducaoPor, (bool& ok, std::string_view s))                             \
    X(std::string, TipoTributacaoRPSToStr, (TTipoTributacaoRPS v))                              \
    X(TTipoTributacaoRPS, StrToTipoTributacaoRPS, (bool& ok, std::string_view s))               \
    X(std::string, CondicaoPagToStr, (TCondicaoPag v))                                          \
    X(TCondicaoPag, StrToCondicaoPag, (bool& ok, std::string_view s))                           \
    X(std::string, StatusRPSToStr, (TStatusRPS v))                                              \
    X(TStatusRPS, StrToStatusRPS, (bool& ok, std::string_view s))

// The fourteen operations and their responses.
#define QUARV_OPERACOES_PROVEDOR(X)                          \
    X(Emite, TNFSeEmiteResponse)                             \
    X(ConsultaSituacao, TNFSeConsultaSituacaoResponse)       \
    X(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)         \
    X(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)   \
    X(ConsultaNFSe, TNFSeConsultaNFSeResponse)               \
    X(ConsultaLinkNFSe, TNFSeConsultaLinkNFSeResponse)       \
    X(CancelaNFSe, TNFSeCancelaNFSeResponse)                 \
    X(SubstituiNFSe, TNFSeSubstituiNFSeResponse)             \
    X(GerarToken, TNFSeGerarTokenResponse)                   \
    X(EnviarEvento, TNFSeEnviarEventoResponse)               \
    X(ConsultarEvento, TNFSeConsultarEventoResponse)         \
    X(ConsultarDFe, TNFSeConsultarDFeResponse)               \
    X(ConsultarParam, TNFSeConsultarParamResponse)           \
    X(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)

// The codes a simple type of a schema allows, as far as its facets tell.
struct TCodigosDoSchema {
    bool Conhecidos = false;   // false: every code
    std::vector<std::string> Valores;
    std::vector<std::string> Padroes;   // patterns of more than literals
    bool Faixa = false;
    int Minimo = 0, Maximo = -1;
    bool Aceita(const std::string& codigo) const;
};

class IREZoNFSeXProvider {
public:
    virtual ~IREZoNFSeXProvider() = default;

    // The note's RPS (or text, or JSON) from the layout's writer, and its alerts.
    virtual bool ProduzirXml(TNFSe& nfse, std::string& xml, std::string& alertas) = 0;
    // Whether the member's city takes the special tax regime: it has a code
    // for it and, where its messages are validated, the schema they are
    // validated against accepts that code.
    virtual bool RegimeAceito(TnfseRegimeEspecialTributacao v) = 0;
    // The same for the nature of operation (its code is the layouts' own).
    virtual bool NaturezaAceita(TnfseNaturezaOperacao v) = 0;

    // Reads a document into the note; gives the treated text and its kind.
    // `no`, when given, is the document already parsed (an element of an
    // answer whose text `xml` is), which a reader may read instead of
    // parsing the text again.
    virtual bool InterpretarXml(const std::string& xml, TNFSe& nfse, std::string& xmlTratado, TtpXML& tipo,
                                const xml::TXmlNode* no = nullptr) = 0;

    virtual void MontarLote() = 0;
    // What an asynchronous batch's answer, taken without errors, lacks of
    // what the member's batch query needs ("" when nothing): its protocol,
    // or the batch number a member takes back from the answer.
    virtual std::string FaltaNaRespostaDoLote(const TNFSeEmiteResponse& r) = 0;
#define QUARV_EXECUTOR_INTERFACE(op, R) virtual void Executar##op() = 0;
    QUARV_OPERACOES_PROVEDOR(QUARV_EXECUTOR_INTERFACE)
#undef QUARV_EXECUTOR_INTERFACE

    virtual TConfigGeral& ConfigGeral() = 0;
    virtual TConfigWebServices& ConfigWebServices() = 0;
    virtual TConfigMsgDados& ConfigMsgDados() = 0;
    virtual TConfigAssinar& ConfigAssinar() = 0;
    virtual TConfigSchemas& ConfigSchemas() = 0;

    virtual std::string ObterPastaSchemas() = 0;

#define QUARV_ENUM_INTERFACE(R, nome, args) virtual R nome args = 0;
    QUARV_ENUMERACOES_PROVEDOR(QUARV_ENUM_INTERFACE)
#undef QUARV_ENUM_INTERFACE
};

using TProvedorNFSePtr = std::shared_ptr<IREZoNFSeXProvider>;

// An element the schema requires of an NFS-e: a group (of a complex type) or
// a value; or a group the schema lets be left out that requires values of
// its own when present (`Opcional`).
struct TGrupoDaNfse {
    std::string Nome;
    bool Grupo = true;
    // What a group of a named complex type requires in turn.
    std::vector<TGrupoDaNfse> Filhos;
    bool Opcional = false;
};

class TREZoNFSeXProvider : public IREZoNFSeXProvider {
public:
    // Raises "Componente REZoNFSeX não informado" without a component.
    explicit TREZoNFSeXProvider(TREZoNFSeX* componente);
    TREZoNFSeXProvider(const TREZoNFSeXProvider&) = delete;
    TREZoNFSeXProvider& operator=(const TREZoNFSeXProvider&) = delete;
    ~TREZoNFSeXProvider() override;

    // Runs Configuracao (called once by whoever creates the provider, since
    // a constructor cannot dispatch to the provider class's override).
    void Inicializar() { Configuracao(); }

    TREZoNFSeX& Componente() const { return *FAOwner; }

    TConfigGeral& ConfigGeral() override { return FConfigGeral; }
    TConfigWebServices& ConfigWebServices() override { return FConfigWebServices; }
    TConfigMsgDados& ConfigMsgDados() override { return FConfigMsgDados; }
    std::string FaltaNaRespostaDoLote(const TNFSeEmiteResponse& r) override;
    TConfigAssinar& ConfigAssinar() override { return FConfigAssinar; }
    TConfigSchemas& ConfigSchemas() override { return FConfigSchemas; }
    const std::string& NameSpacePadrao() const { return FNameSpacePadrao; }

    // Off for a provider whose schemas the installation does not carry: its
    // messages are not validated, and only the operations its schema names
    // mark "***" are refused ("X001"). On, an operation whose schema name is
    // empty goes unvalidated.
    bool SchemasDisponiveis = true;
    // The version a class that serves every version of its provider is
    // written for (Giss204: 2.04), set by the manager; -1 where the class
    // takes the row's. Its schemas are used where the row's version has
    // none.
    int VersaoDaClasse = -1;

    // ----- Construction, parameters and addresses
    virtual void Configuracao();
    virtual void LerConfiguracaoCidade();
    virtual std::string MontarIdAssinatura(std::string_view xml, std::string_view elemento,
                                           std::string_view atributo);
    virtual std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) = 0;
    virtual std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) = 0;
    virtual std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) = 0;
    // The versions of the provider whose schemas the installation carries
    // ("2.00, 2.01"), named when a row's version has none.
    std::string VersoesComSchemas();
    virtual void ValidarSchema(TNFSeWebserviceResponse& resposta, TServicoNFSe servico);
    // The message put in the form it is sent in, after it is built and
    // before it is signed (a member that adds its credentials to it or
    // renames its elements does it here, so that its signatures cover the
    // text sent); an error added stops the operation. Nothing by default.
    virtual void FinalizarMensagem(TNFSeWebserviceResponse& /*resposta*/, TServicoNFSe /*servico*/) {}
    // The issuer's credentials (the NFS-e page of the parameters window) a
    // request may carry.
    enum TCredencial : unsigned {
        crUsuario = 1u << 0,
        crSenha = 1u << 1,
        crChaveDigital = 1u << 2,   // Emitente.WSChaveAcesso
        crChaveAutorizacao = 1u << 3,
        crFraseSecreta = 1u << 4,
    };
    // The credentials the member puts into the request of `servico` (its
    // body, a header, its address, a hash or a signature), each refused
    // before anything is sent when it is empty: by default those its
    // authentication says it requires (RequerLogin: the user and the
    // password); a member whose requests carry others, or not all of them,
    // says which. A credential the member's layout lets out when empty is
    // not one of them.
    virtual unsigned CredenciaisDoPedido(TServicoNFSe servico) const;
    // Each credential of CredenciaisDoPedido left empty (or blank) refused
    // naming its field and where it is; true when none is.
    bool ConferirCredenciais(TNFSeWebserviceResponse& resposta, TServicoNFSe servico);
    // Off only where a test finds what a member's requests carry, each
    // credential left empty (nothing else turns it off).
    static inline bool ConferenciaDeCredenciais = true;
    virtual std::string PrepararRpsLote(std::string_view xml);
    virtual std::string AtributoIdLote(std::string_view numeroLote);
    virtual std::string AtributoIdCancelamento(std::string_view a, std::string_view b, std::string_view c);

    // ----- The four steps of each operation
#define QUARV_PASSOS_BASE(op, R)                                           \
    virtual void MontarPedido##op(R& resposta) = 0;                        \
    virtual void MontarMensagem##op(R& resposta, TNFSeParamsResponse& p) = 0; \
    virtual void AssinarPedido##op(R& resposta);                           \
    virtual void LerResposta##op(R& resposta) = 0;
    QUARV_OPERACOES_PROVEDOR(QUARV_PASSOS_BASE)
#undef QUARV_PASSOS_BASE

    std::string ObterPastaSchemas() override;
    // Whether the member validates against a published package it names
    // (UsarSchemasPublicados), which no row's version chooses.
    bool UsaSchemasPublicados() const { return !FPastaSchemasPublicados.empty(); }
    bool ProduzirXml(TNFSe& nfse, std::string& xml, std::string& alertas) override;
    bool RegimeAceito(TnfseRegimeEspecialTributacao v) override;
    bool NaturezaAceita(TnfseNaturezaOperacao v) override;
    bool InterpretarXml(const std::string& xml, TNFSe& nfse, std::string& xmlTratado, TtpXML& tipo,
                        const xml::TXmlNode* no = nullptr) override;

    void MontarLote() override;
#define QUARV_EXECUTOR_BASE(op, R) void Executar##op() override;
    QUARV_OPERACOES_PROVEDOR(QUARV_EXECUTOR_BASE)
#undef QUARV_EXECUTOR_BASE

#define QUARV_ENUM_BASE(R, nome, args) R nome args override;
    QUARV_ENUMERACOES_PROVEDOR(QUARV_ENUM_BASE)
#undef QUARV_ENUM_BASE

    // ----- Shared building blocks
    // "<p:Cnpj>" (14 digits) or "<p:Cpf>" element of the digits; "" without digits.
    static std::string GetCpfCnpj(std::string_view valor, std::string_view prefixo = {});
    static std::string GetInscMunic(std::string_view valor, std::string_view prefixo = {});
    std::string GetCabecalho(std::string_view nameSpace = {});
    void DefinirNameSpaceValidacao(TServicoNFSe servico);
    void SetSchemas(std::string_view nome) { FConfigSchemas.SetSchemas(nome); }
    // A member whose messages are the plain layout of a published package:
    // every message is validated against `arquivo` of the package's folder
    // `pasta` below PathSchemas ("ABRASF/2.02"), not of its own folder.
    void UsarSchemasPublicados(std::string_view pasta, std::string_view arquivo) {
        SetSchemas(arquivo);
        UsarPastaSchemasPublicados(pasta);
    }
    // The same for a package of one schema per message: the names the
    // member set stay, looked up in the package's folder `pasta`.
    void UsarPastaSchemasPublicados(std::string_view pasta) {
        FPastaSchemasPublicados = pasta;
        SchemasDisponiveis = true;
    }
    void SetXmlNameSpace(std::string_view ns);
    // The address of the operation in the environment of the component.
    std::string GetURLServico(TServicoNFSe servico);
    // The message when an operation has no address.
    std::string MensagemSemURL() const;
    // Whether the city table gives what the operation needs, before anything
    // is built: its address (unless only the message is built) and the keys
    // the member cannot do without; "X010" or "X011" naming them otherwise.
    bool ConferirTabela(TNFSeWebserviceResponse& resposta, TServicoNFSe servico, bool comEndereco = true);
    // Each note that leaves empty what the member's city requires of every
    // RPS (the municipal taxation code, where ExigeCodigoTributacaoMunicipio)
    // refused ("X012") naming it, before anything is built.
    bool ConferirCamposObrigatorios(TNFSeWebserviceResponse& resposta);
    // Whether the member's layout takes a CNPJ of the alphanumeric form (its
    // schema's CNPJ a string of fourteen characters, as ABRASF's tsCnpj):
    // elsewhere a party's CNPJ with a letter is refused by name before
    // anything is built, never written as its digits.
    virtual bool CNPJComLetras() const { return false; }
    // The parties of an RPS whose CPF/CNPJ the member's layout cannot hold,
    // each an X012 naming the party and the RPS.
    void ConferirDocumentosDasPartes(const TNFSe& nfse, TNFSeWebserviceResponse& resposta);
    // The company's own CNPJ where the layout cannot hold it, before any
    // operation is built.
    bool ConferirDocumentoDaEmpresa(TNFSeWebserviceResponse& resposta);
    // The fields of an RPS the member's own layout cannot do without, each
    // missing one an X012 naming it (none by default).
    virtual void ConferirCamposDoMembro(const TNFSe& nfse, TNFSeWebserviceResponse& resposta) {
        (void)nfse, (void)resposta;
    }

    // An NFS-e of an answer into the note (a new one when null). An NFS-e of
    // an ABRASF layout (1.00 or 2), of the national standard or of Infisc's
    // 1.01 that lacks a group or (but Infisc's) a value its schema requires
    // of InfNfse or infNFSe, or a value a group of it requires (the
    // member's own carried schema, else the published ABRASF one of its
    // layout's version, else, for an ABRASF 2 version no schema here states,
    // every ABRASF 2 schema here), or one of a layout of its own (São Paulo's NFe,
    // DSF's Nota) that lacks any element its carried schema requires of it,
    // raises naming it: it is not taken.
    TNotaFiscal* CarregarXmlNfse(TNotaFiscal* nota, const std::string& xml);
    // The same for an element of a parsed answer: its text is kept and the
    // note read from the element itself.
    TNotaFiscal* CarregarXmlNfse(TNotaFiscal* nota, const xml::TXmlNode& no);
    // Every NFS-e of an answer's list held to its layout's groups (as
    // CarregarXmlNfse holds one) before any is taken: one that lacks one
    // raises naming it, and no note of the list is taken or saved. With
    // daEmpresa (the answer to the company's own RPS: an emission, a batch
    // query), each note is also held to be the company's (its provider the
    // company's CNPJ) and each number to appear once in the answer.
    void ConferirNotasDaResposta(const std::vector<xml::TXmlNode>& notas, bool daEmpresa = false);
    // The note a query by RPS is answered with, held as the company's
    // (ConferirNotasDaResposta with daEmpresa) and, when it names its RPS,
    // to be the RPS asked about: otherwise it raises naming both, nothing taken.
    void ConferirNotaDoRps(const xml::TXmlNode& nota, const std::string& rps);
    // Two NFS-e numbers as a city writes them are one (zeros in front aside);
    // either one absent is no contradiction.
    static bool MesmoNumeroNFSe(const std::string& a, const std::string& b);
    void SalvarXmlRps(TNotaFiscal& nota);
    void SalvarXmlNfse(TNotaFiscal& nota);
    void SalvarPDFNfse(std::string_view nome, std::string_view pdf);
    void SalvarXmlEvento(std::string_view nome, std::string_view conteudo);
    void SalvarXmlCancelamento(std::string_view nome, std::string_view conteudo);

    // The component's response objects.
    TNFSeEmiteResponse& GerarLoteResponse() const;
#define QUARV_RESPOSTA_PROVEDOR(op, R) R& op##Response() const;
    QUARV_OPERACOES_PROVEDOR(QUARV_RESPOSTA_PROVEDOR)
#undef QUARV_RESPOSTA_PROVEDOR

protected:
    // The signing step (one for every operation): signs ArquivoEnvio with the
    // message element of the operation when its flag is set; a signer failure
    // becomes "X801". prefixoInf is put before the signed element's name.
    void AssinarPedido(TNFSeWebserviceResponse& resposta, bool assinar, const TDocElement& elemento,
                       std::string_view prefixoInf = {});
    // The id attribute's name of the signed elements.
    std::string NomeAtributoId() const;
    // The note's RPS signed in place (document element prefixo + the RPS
    // element, its info element signed); a signer failure becomes "X801" of
    // the response and false.
    bool AssinarRps(TNotaFiscal& nota, const std::string& prefixo, TNFSeWebserviceResponse& resposta);
    // The message prefix P, the types prefix T, the declarations N and the
    // element's own declaration of a request element (the RPS namespace
    // compared with that of comparar).
    struct TNameSpaces {
        std::string P, T, N, NElemento;
    };
    TNameSpaces CalcularNameSpaces(const TDocElement& elemento, const std::string& comparar) const;
    // The batch checks of an emission (number, count against the maximum and
    // the minimum); true when they all pass.
    bool ConferirLote(TNFSeEmiteResponse& r);
    // The message element of the emission's send mode.
    const TDocElement& ElementoDoEnvio(TModoEnvio modo) const;
    // Whether the RPS of an emission in this send mode are signed.
    bool AssinarRpsDoEnvio(TModoEnvio modo) const;
    // The version attribute text of a batch (empty without an attribute name).
    std::string AtributoVersao() const;
    // The platform's enveloped signature of xml (raises on failure).
    std::string Assinar(std::string_view xml, std::string_view docElemento, std::string_view infElemento,
                        std::string_view atributoId, std::string_view idAssinatura);
    // The status of the component.
    void DefinirStatus(TStatusNFSeX status);
    // Sets the component idle and raises "Serviço não implementado para este
    // provedor.".
    [[noreturn]] void NaoImplementado();

    // One executor run: building, signing, validation, transmission and
    // reading; failures become errors of the response.
    struct TPassosExecucao {
        TStatusNFSeX StatusMontagem = sxOcioso;
        TServicoNFSe Servico = svRecepcionar;
        // When set, the service is asked after the building step.
        std::function<TServicoNFSe()> ServicoDepoisDeMontar;
        bool CopiarHtml = false;
        TStatusNFSeX StatusTransmissao = sxTransmissao;
        std::function<void()> Montar;
        std::function<void()> Assinar;
        std::function<void(TREZoNFSeXWebservice&)> Preparar;   // prefix, path
        std::function<std::string(TREZoNFSeXWebservice&, const std::string&, const std::string&)> Chamar;
        std::function<void()> Ler;
    };
    void Executar(TNFSeWebserviceResponse& resposta, const TPassosExecucao& passos);
    // For a provider whose answer tells success its own way: called by a
    // reading step, the result the executor gives instead of "no error".
    void DefinirSucessoProprio(bool sucesso) { FSucessoProprio = sucesso ? 1 : 0; }

    TREZoNFSeX* FAOwner;
    TConfigGeral FConfigGeral;
    TConfigWebServices FConfigWebServices;
    TConfigMsgDados FConfigMsgDados;
    TConfigAssinar FConfigAssinar;
    TConfigSchemas FConfigSchemas;
    std::string FPastaSchemasPublicados;
    std::string FNameSpacePadrao;
    // -1: none given (DefinirSucessoProprio).
    int FSucessoProprio = -1;
    // The codes the validating schema accepts, by simple type (each read once).
    std::map<std::string, TCodigosDoSchema> FCodigosDosSchemas;
    // The ABRASF layout a class is built on (1 or 2; 0 outside them): the
    // published schemas of its data version serve where the member carries
    // none, when that version is of its layout.
    int FamiliaABRASF = 0;
    // The groups (and, for a layout of its own, the values) the layout
    // requires of an NFS-e or of its information (InfNfse, the national
    // standard's and Infisc's infNFSe, São Paulo's NFe...: the layout
    // FLeiauteDaNfse of the provider's table), read once.
    bool FGruposDaNfseLidos = false;
    std::vector<TGrupoDaNfse> FGruposDaNfse;
    int FLeiauteDaNfse = -1;
    // The ABRASF 2 versions whose carried schemas all require those groups,
    // when the member's own version has none here ("2.01, 2.02 e 2.04").
    std::string FVersoesDosGrupos;
    // What the layout's RPS declaration (an ABRASF 2 note's
    // DeclaracaoPrestacaoServico, `DoLeiaute`) requires that every published
    // ABRASF 2 schema here requires of it too, read once.
    bool FDeclaracaoLida = false;
    std::vector<TGrupoDaNfse> FDeclaracao;
    const std::vector<TGrupoDaNfse>& DeclaracaoDeTodoABRASF2(const std::vector<TGrupoDaNfse>& DoLeiaute);
    const std::vector<TGrupoDaNfse>& GruposDaNfse();
    void ConferirGruposDaNfse(const xml::TXmlNode& no);
    // A value an answer's NFS-e must carry to be read where no schema of its
    // layout is here (its number, code, date, values, parties): its path
    // below the note's element ("IdentificacaoNfse/Numero"; "total/ISS/" a
    // group alone) and its form (any text when null). One absent, empty or not of its form raises naming it
    // (a group of its path absent: the group): the note is not taken.
    struct TValorDaNfse {
        const char* Caminho;
        bool (*Legivel)(std::string_view) = nullptr;
    };
    static bool ValorLegivel(std::string_view texto);
    void ConferirValoresDaNfse(const xml::TXmlNode& nota, std::initializer_list<TValorDaNfse> valores,
                               const std::string& numero) const;
    bool CodigoAceitoPeloSchema(const std::string& tipo, const std::string& codigo);
    // While an emission or a query of its batch or RPS is read: the NFS-e
    // the answer confirms must carry its number (SalvarXmlNfse).
    bool FEmissaoEmLeitura = false;

private:
    std::string SalvarTexto(const std::string& pasta, const std::string& nome, std::string conteudo,
                            uint8_t formato);
};

// A file name part from request or answer data: only letters, digits, "_"
// and "-" are kept.
std::string NomeArquivoSeguro(std::string_view texto);
// The text without its first XML declaration.
std::string RemoverDeclaracaoXml(std::string_view texto);
// The XML declaration of UTF-8.
inline constexpr std::string_view DeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Whether the text's XML declaration declares UTF-8.
bool DeclaraUTF8(std::string_view texto);
// The text with the UTF-8 declaration in front unless it already declares
// UTF-8.
std::string GarantirDeclaracaoUTF8(std::string_view texto);
// The extension of a file saved in the format (1 JSON, 2 text, else XML).
std::string ExtensaoFormato(uint8_t formato);
// Every CR LF, CR and LF removed.
std::string RemoverQuebrasLinha(std::string_view texto);
// The host of an address, with its port when it names one
// ("https://a.b:8443/x" gives "a.b:8443").
std::string HostDaUrl(std::string_view url);

// The element `nome` of the text with its own tags: the name compared without
// regard to case and followed by a blank or ">"; when absent unprefixed, the
// prefix written before ":nome" is tried. "" when absent.
std::string ElementoComTags(const std::string& texto, const std::string& nome);
// The attribute texts of the first start tag of `nome` (everything after the
// name up to the ">" that ends the tag).
std::string AtributosInicio(const std::string& texto, const std::string& nome);
// The reading of an XML answer: "X201" for an empty one, the parse, ler on
// its document element, and "X220" "A resposta do provedor não pôde ser
// lida: ..." for any failure while parsing or reading.
void LerRetornoXml(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler);

}  // namespace quarv::nfse
