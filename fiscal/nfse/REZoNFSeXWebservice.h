#pragma once
// TREZoNFSeXWebservice: the one object that talks to a municipal NFS-e
// server for one call. A provider creates one per remote call (NovoWebservice),
// calls one per-operation method with the request text and frees it. The base
// keeps the call's address, method and content type, wraps the message into
// the envelope of its transport, saves the request and the answer when
// saving is on (credentials masked), checks the certificate, sends through
// the component's HTTP layer or its OnTransmit event (with a bounded retry
// through OnTransmitError), turns HTTP and SOAP faults into exceptions with
// readable texts and extracts the result element of the answer.
//
// The seven transports fix the content type and the envelope: SOAP 1.1,
// SOAP 1.2, plain XML, REST, REST with a JSON wrapper carrying the
// credentials, and two multipart forms.
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "platform/net/Http.h"

namespace xml {
class TXmlDocument;
}

namespace quarv::nfse {

class TREZoNFSeX;
class TConfiguracoesNFSe;
struct TEmitenteConfNFSe;

using TListaNomes = std::vector<std::string>;

// A namespace, schema location or SOAP action of a request that no outside
// party can take: empty, a path without its base, or a scheme without the
// host it needs.
struct TEnderecoInvalido {
    std::string Tipo;    // "namespace", "localização de schema" or "ação SOAP"
    std::string Valor;
    bool operator==(const TEnderecoInvalido&) const = default;
};
// Whether a namespace or address is absolute: a scheme, and, where the
// scheme is followed by "//" (as a scheme of a host, http, https, ftp, ws,
// must be), a host every label of which is named ("urn:x" stands;
// "http:/x", "http://", "https:///x", "https://./x", "https://teste./x"
// and "/x.xsd" do not).
bool EnderecoAbsoluto(std::string_view valor);
// Whether a namespace of a message stands: absolute, or a bare name as a
// service's own description may give it ("nfse", "issqnwebev3v2"); not
// empty or blank, not a path, file or host without its base ("/nfse.xsd",
// what a key left empty leaves of "<key>/nfse.xsd", "nfse.xsd",
// "www.abrasf.org.br/nfse.xsd"), not a scheme without its host; the
// namespaces members' own layouts name as they are excepted (Lençóis
// Paulista's "NotaFiscal-Geracao.xsd" and "NotaFiscal-Cancelamento.xsd",
// DSF's "http:/www.abrasf.org.br/nfse.xsd").
bool NameSpaceAceitavel(std::string_view valor);
// A base the city table gives (a namespace, an action, an address) joined to
// what a member puts after it: the base without its blanks and, when the
// rest begins with "/", without its own closing "/" ("http://x/" and "/ws"
// give "http://x/ws"; a base that ends in "#" takes the rest without its
// "/": "http://x/nfse#" and "/Op" give "http://x/nfse#Op").
std::string JuntarUrl(std::string_view base, std::string_view resto);
// The namespaces and schema locations declared in the text, the messages it
// carries escaped or in CDATA included (a schema location may name a file
// beside its namespace, but not a path without its host), and the SOAP
// action (empty, or a bare operation name, stands; a path or a scheme
// without its host does not): those that cannot stand, each once.
std::vector<TEnderecoInvalido> EnderecosInvalidos(std::string_view texto, std::string_view soapAction = {});

// A request refused before it leaves because a namespace, schema location or
// SOAP action built from the city table cannot stand (the text names the
// table's key to give): reported as "X011", nothing sent.
class ENFSeEnderecoInvalido : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

// An answer that came over the wire and is no answer of the service (its
// envelope does not parse): reported as an answer that cannot be read
// ("X220"), not as a connection error.
class ENFSeRespostaIlegivel : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

// The issuer's secrets (password, secret phrase, access and authorisation
// keys) masked in a text in every form the writers send them.
std::string MascararCredenciaisDoEmitente(std::string texto, const TEmitenteConfNFSe& e);

class TREZoNFSeXWebservice {
public:
    TREZoNFSeXWebservice(TREZoNFSeX* componente, TServicoNFSe servico, std::string url, std::string metodoHttp);
    TREZoNFSeXWebservice(const TREZoNFSeXWebservice&) = delete;
    TREZoNFSeXWebservice& operator=(const TREZoNFSeXWebservice&) = delete;
    virtual ~TREZoNFSeXWebservice() = default;

    std::string Prefixo;
    std::string Path;
    std::string HtmlRetorno;
    std::string MetodoHttp;
    std::string TagFault = "Fault";
    std::string TagFaultCode = "faultcode";
    std::string TagFaultString = "faultstring";
    std::string URL;
    std::string MimeType;
    std::string Envio;
    std::string Retorno;
    // The HTTP status of the last answer (0 when none came).
    int CodigoHttp = 0;
    bool UsarOuterXml = true;
    std::string ArquivoEnvio;
    std::string ArquivoResposta;
    std::string DadosMsg;
    // The request being prepared: the headers the transport and
    // DefinirCabecalhos add (taken fresh by GerarEnvelope).
    net::THttpRequest HttpClient;

    TServicoNFSe Servico() const { return FServico; }
    TREZoNFSeX* REZoNFSe() const { return FREZoNFSe; }
    TConfiguracoesNFSe& Configuracoes() const;

    // ----- Virtual operations
    virtual void FazerLog(std::string_view texto, bool mostrar = false);
    virtual void GerarException(std::string_view texto, const std::exception* e = nullptr);
    virtual std::string ExtrairCorpoSoap(const std::string& resposta);
    virtual std::string PrefixoDosArquivos();
    virtual void ArquivarEnvio(const std::string& envio, const std::string& dadosMsg);
    virtual void ArquivarRespostaSoap(const std::string& retorno);
    virtual void ArquivarResposta(const std::string& resultado);
    virtual void DefinirCabecalhos(net::THttpHeaders& cabecalhos);
    virtual std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                                      const TListaNomes& nameSpaces, const std::string& cabecalho) = 0;
    virtual std::string LocalizarResultado(const std::string& resposta, const TListaNomes& nomes);
    virtual std::string TratarXmlRetornado(const std::string& resposta);
    virtual void TratarFalhaSoap(const xml::TXmlDocument& documento);
    virtual void VerificarCertificado();
    virtual void EnviarRequisicao(const std::string& soapAction);
    virtual void TransmitirHttp(int& codigoHttp, int& codigoInterno);
    virtual void ConfigurarHttp(net::THttpRequest& requisicao);
    virtual void VerificarErroHttp(int codigoHttp);

    // ----- Per-operation methods (the base raises "Serviço não implementado
    // para este provedor."); arguments: the SOAP header text and the message.
#define QUARV_OPERACOES_WEBSERVICE(X)                                                                 \
    X(Recepcionar) X(ConsultarLote) X(ConsultarSituacao) X(ConsultarNFSeRps) X(ConsultarNFSe)         \
    X(ConsultarNFSePorChave) X(ConsultarNFSePorFaixa) X(ConsultarNFSeServicoPrestado)                \
    X(ConsultarNFSeServicoTomado) X(ConsultarLinkNFSe) X(CancelarNFSe) X(GerarNFSe)                  \
    X(RecepcionarSincrono) X(SubstituirNFSe) X(GerarToken) X(AbrirSessao) X(FecharSessao)            \
    X(TesteEnvio) X(EnviarEvento) X(ConsultarEvento) X(ConsultarDFe) X(ConsultarParam) X(ConsultarSeqRps)
#define QUARV_OPERACAO_WS(nome) virtual std::string nome(const std::string& cabecalho, const std::string& mensagem);
    QUARV_OPERACOES_WEBSERVICE(QUARV_OPERACAO_WS)
#undef QUARV_OPERACAO_WS

    // ----- One call
    std::string Executar(const std::string& soapAction, const std::string& mensagem, const TListaNomes& nomes,
                         const TListaNomes& nameSpaces);
    std::string ExecutarCabecalho(const std::string& soapAction, const std::string& mensagem,
                                  const TListaNomes& nomes, const TListaNomes& nameSpaces,
                                  const std::string& cabecalho);

    bool GravarTexto(const std::string& nomeArquivo, const std::string& conteudo, const std::string& pasta = {});
    std::string ObterUrlBase() const;
    static std::string ExtrairCodigoHtml(const std::string& resposta);
    static std::string NormatizarXmlUTF8(const std::string& texto);
    // The content of the SOAP Body (the prefixes the envelope declares and
    // the body uses declared again on its first element), or the whole text
    // when it has no Body.
    static std::string CorpoSoap(const std::string& resposta);
    static std::string CorpoSoap(std::string&& resposta);
    // The text with every credential of the issuer and every Authorization
    // value replaced by asterisks (saved files and log lines).
    std::string MascararCredenciais(std::string texto) const;

    // How many times OnTransmitError may ask for a retry in one call.
    static constexpr int MaximoRetentativas = 3;

protected:
    // Raises ENFSeEnderecoInvalido, naming the city table's key to give,
    // when the request as enveloped (or its message) or its SOAP action holds
    // a namespace, schema location or action that cannot stand.
    void ConferirEnderecos(const std::string& soapAction) const;
    // Takes the request fresh (headers and body cleared) for the envelope.
    void NovaRequisicao();
    void Arquivar(const std::string& texto, const std::string& tag, bool soap, uint8_t formato, bool salvar);

    TREZoNFSeX* FREZoNFSe;
    TServicoNFSe FServico;
    // The provider's UseCertificateHTTP, taken by VerificarCertificado.
    bool FUsarCertificado = true;
};

class TREZoNFSeXWebserviceSoap11 : public TREZoNFSeXWebservice {
public:
    TREZoNFSeXWebserviceSoap11(TREZoNFSeX* componente, std::string mimeType, std::string metodoHttp,
                               std::string url, TServicoNFSe servico);
    std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                              const TListaNomes& nameSpaces, const std::string& cabecalho) override;
};

class TREZoNFSeXWebserviceSoap12 : public TREZoNFSeXWebservice {
public:
    TREZoNFSeXWebserviceSoap12(TREZoNFSeX* componente, std::string mimeType, std::string metodoHttp,
                               std::string url, TServicoNFSe servico);
    std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                              const TListaNomes& nameSpaces, const std::string& cabecalho) override;
};

class TREZoNFSeXWebserviceNoSoap : public TREZoNFSeXWebservice {
public:
    TREZoNFSeXWebserviceNoSoap(TREZoNFSeX* componente, std::string mimeType, std::string metodoHttp,
                               std::string url, TServicoNFSe servico);
    std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                              const TListaNomes& nameSpaces, const std::string& cabecalho) override;
    std::string ExtrairCorpoSoap(const std::string& resposta) override { return resposta; }
};

class TREZoNFSeXWebserviceRest : public TREZoNFSeXWebserviceNoSoap {
public:
    using TREZoNFSeXWebserviceNoSoap::TREZoNFSeXWebserviceNoSoap;
    std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                              const TListaNomes& nameSpaces, const std::string& cabecalho) override;
};

// {"xml": message, "usuario": user, "senha": password}, written by the JSON
// layer (fully escaped).
class TREZoNFSeXWebserviceRest2 : public TREZoNFSeXWebserviceNoSoap {
public:
    using TREZoNFSeXWebserviceNoSoap::TREZoNFSeXWebserviceNoSoap;
    std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                              const TListaNomes& nameSpaces, const std::string& cabecalho) override;
};

class TREZoNFSeXWebserviceMulti1 : public TREZoNFSeXWebserviceNoSoap {
public:
    TREZoNFSeXWebserviceMulti1(TREZoNFSeX* componente, std::string mimeType, std::string metodoHttp,
                               std::string url, TServicoNFSe servico);
    std::string Boundary;
    std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                              const TListaNomes& nameSpaces, const std::string& cabecalho) override;
};

class TREZoNFSeXWebserviceMulti2 : public TREZoNFSeXWebserviceNoSoap {
public:
    TREZoNFSeXWebserviceMulti2(TREZoNFSeX* componente, std::string mimeType, std::string metodoHttp,
                               std::string url, TServicoNFSe servico);
    std::string Boundary;
    std::string GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                              const TListaNomes& nameSpaces, const std::string& cabecalho) override;
};

// The request and answer file tags of an operation.
void TagsArquivosServico(TServicoNFSe servico, std::string& envio, std::string& resposta);

}  // namespace quarv::nfse
