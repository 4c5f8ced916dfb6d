#pragma once
// The PIX component, the base of every PSP client and the endpoints of the
// central bank's PIX API ("/cob", "/cobv", "/pix").
//
// A PSP speaks to its provider through one HTTP client: it obtains and
// renews the OAuth token, builds each URL (percent-encoded segments and
// query), follows redirects itself (a redirect to another origin drops the
// credentials), decompresses the answer (gzip, zlib or zip, bounded) and
// turns an unexpected status into the provider's problem document. Its
// trace goes to the component's log with every secret masked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "payments/pix/REZoPIXCob.h"
#include "platform/net/Http.h"

namespace quarv {

class TREZoPixCD;
class TREZoPSP;

enum class TREZoPixCDAmbiente { ambTeste, ambProducao, ambPreProducao };

enum class TREZoPSPScope {
    scCobWrite, scCobRead, scCobVWrite, scCobVRead, scLoteCobVWrite, scLoteCobVRead, scPixWrite, scPixRead,
    scWebhookWrite, scWebhookRead, scPayloadLocationWrite, scPayloadLocationRead
};

// A set of scopes.
class TREZoPSPScopes {
public:
    TREZoPSPScopes() = default;
    TREZoPSPScopes(std::initializer_list<TREZoPSPScope> l) {
        for (auto s : l) Incluir(s);
    }
    bool Contem(TREZoPSPScope s) const { return (bits_ >> int(s)) & 1u; }
    void Incluir(TREZoPSPScope s) { bits_ |= 1u << int(s); }
    void Excluir(TREZoPSPScope s) { bits_ &= ~(1u << int(s)); }
    bool operator==(const TREZoPSPScopes&) const = default;

private:
    uint32_t bits_ = 0;
};

class EREZoPixHttpException : public EREZoPixException {
public:
    using EREZoPixException::EREZoPixException;
};
class EREZoPSPException : public EREZoPixException {
public:
    using EREZoPixException::EREZoPixException;
};

// Query parameters of a call, in order.
class TREZoQueryParams {
public:
    void Add(std::string nome, std::string valor) { itens_.emplace_back(std::move(nome), std::move(valor)); }
    // Sets (or adds) the value of a name.
    void SetValue(const std::string& nome, std::string valor);
    std::string Value(const std::string& nome) const;
    void Clear() { itens_.clear(); }
    int Count() const { return static_cast<int>(itens_.size()); }
    const std::vector<std::pair<std::string, std::string>>& Itens() const { return itens_; }
    std::string AsURL() const;
    void SetAsURL(std::string_view texto);

private:
    std::vector<std::pair<std::string, std::string>> itens_;
};

// A provider's host setting without blanks and the final "/".
std::string HostPSP(std::string_view host);

// A charge's URL with a new txid of ours after it ("/" added when missing).
std::string URLComNovoTxId(std::string url);

// The class name of a PIX object without its namespace, for the log.
std::string NomeClassePIX(const std::type_info& t);

// Percent-encoding of a URL path segment or query part.
std::string PixURLEncode(std::string_view s);

class TREZoPixDadosAutomacao {
public:
    std::string NomeSoftwareHouse, CNPJSoftwareHouse, NomeAplicacao, VersaoAplicacao;
    void Clear() { *this = TREZoPixDadosAutomacao(); }
};

class TREZoHttpProxy {
public:
    std::string Host, Port, User, Pass;
    void Clear() { *this = TREZoHttpProxy(); }
};

class TREZoPixRecebedor {
public:
    const std::string& Nome() const { return fNome; }
    void SetNome(std::string_view v);
    const std::string& Cidade() const { return fCidade; }
    void SetCidade(std::string_view v);
    const std::string& CEP() const { return fCEP; }
    void SetCEP(std::string_view v);
    const std::string& UF() const { return fUF; }
    void SetUF(std::string_view v);
    int CodCategoriaComerciante() const { return fCodCategoriaComerciante; }
    void SetCodCategoriaComerciante(int v);
    void Clear() { *this = TREZoPixRecebedor(); }

private:
    std::string fNome, fCidade, fCEP, fUF;
    int fCodCategoriaComerciante = 0;
};

// ---- endpoints ------------------------------------------------------------------------------

class TREZoPixEndPoint {
public:
    explicit TREZoPixEndPoint(TREZoPSP* psp, std::string endPoint);
    virtual ~TREZoPixEndPoint() = default;
    TREZoPixEndPoint(const TREZoPixEndPoint&) = delete;
    TREZoPixEndPoint& operator=(const TREZoPixEndPoint&) = delete;
    TREZoPIXProblema& Problema() { return fProblema; }
    const std::string& EndPoint() const { return fpEndPoint; }
    virtual void Clear() { fProblema.Clear(); }

protected:
    // The common course of an operation: prepare, call, read the answer.
    bool Executar(const std::string& metodo, int esperado, TREZoPIXSchema* resposta, const std::string& corpo = {},
                  bool comCorpo = false);
    void RegistrarLog(const std::string& linha, int nivel);
    void ExigirParametro(const std::string& valor, const char* nome);
    // CPF or CNPJ digits into "cpf" or "cnpj" (validated).
    void ParametroDocumento(const std::string& cpfCnpj);
    // The request's JSON text; "Objeto %s não preenchido" when empty.
    static std::string CorpoDoPedido(const TREZoPIXSchema& pedido, const char* nome);
    bool Revisar(const std::string& txid, const TREZoPIXSchema& pedido, const char* nomePedido,
                 TREZoPIXSchema& resposta);
    bool ConsultarPorTxId(const std::string& txid, int revisao, TREZoPIXSchema& resposta);
    // The query of a charge list (locationPresente null: not sent).
    void ParametrosLista(rtl::TDateTime inicio, rtl::TDateTime fim, const std::string& cpfCnpj,
                         const char* locationPresente, TREZoPIXStatusCobranca status, int pagAtual,
                         int itensPorPagina);

    TREZoPSP* fPSP;
    TREZoPIXProblema fProblema;
    std::string fpEndPoint;
};

class TREZoPixEndPointPix : public TREZoPixEndPoint {
public:
    explicit TREZoPixEndPointPix(TREZoPSP* psp);
    TREZoPIX Pix;
    TREZoPIXConsultados PixConsultados;
    TREZoPIXDevolucao Devolucao;
    TREZoPIXDevolucaoSolicitada DevolucaoSolicitada;
    void Clear() override;

    bool ConsultarPix(std::string e2eid);
    bool ConsultarPixRecebidos(rtl::TDateTime Inicio, rtl::TDateTime Fim, std::string TxId = {},
                               std::string CpfCnpj = {}, int PagAtual = 0, int ItensPorPagina = 100);
    bool SolicitarDevolucaoPix(std::string e2eid, std::string idDevolucao);
    bool ConsultarDevolucaoPix(std::string e2eid, std::string idDevolucao);
};

class TREZoPixEndPointCob : public TREZoPixEndPoint {
public:
    explicit TREZoPixEndPointCob(TREZoPSP* psp);
    TREZoPIXCobSolicitada CobSolicitada;
    TREZoPIXCobRevisada CobRevisada;
    TREZoPIXCobGerada CobGerada;
    TREZoPIXCobCompleta CobCompleta;
    TREZoPIXCobsConsultadas CobsConsultadas;
    void Clear() override;

    bool CriarCobrancaImediata(std::string TxId = {});
    bool RevisarCobrancaImediata(std::string TxId);
    bool ConsultarCobrancaImediata(std::string TxId, int Revisao = 0);
    bool ConsultarCobrancas(rtl::TDateTime Inicio, rtl::TDateTime Fim, std::string CpfCnpj = {},
                            bool LocationPresente = false,
                            TREZoPIXStatusCobranca AStatus = TREZoPIXStatusCobranca::stcNENHUM, int PagAtual = 0,
                            int ItensPorPagina = 100);
};

class TREZoPixEndPointCobV : public TREZoPixEndPoint {
public:
    explicit TREZoPixEndPointCobV(TREZoPSP* psp);
    TREZoPIXCobVSolicitada CobVSolicitada;
    TREZoPIXCobVRevisada CobVRevisada;
    TREZoPIXCobVGerada CobVGerada;
    TREZoPIXCobVCompleta CobVCompleta;
    TREZoPIXCobsVConsultadas CobsVConsultadas;
    void Clear() override;

    bool CriarCobranca(std::string TxId);
    bool RevisarCobranca(std::string TxId);
    bool ConsultarCobranca(std::string TxId, int Revisao = 0);
    bool ConsultarCobrancas(rtl::TDateTime Inicio, rtl::TDateTime Fim, std::string CpfCnpj = {},
                            bool LocationPresente = false,
                            TREZoPIXStatusCobranca AStatus = TREZoPIXStatusCobranca::stcNENHUM, int PagAtual = 0,
                            int ItensPorPagina = 100);
};

// ---- PSP base --------------------------------------------------------------------------------

// A credential held exclusive-or scrambled with a key of its own.
class TSegredoEmbaralhado {
public:
    std::string Get() const;
    // False when the value is the one already held.
    bool Set(std::string_view valor, rtl::TDateTime agora);

private:
    std::string valor_, chave_;
};

// The request being prepared and the answer of the last send.
struct TREZoHttpEstado {
    net::THttpHeaders Headers;
    std::string Body, ContentType, UserName, Password;
    std::string ProtocolVersion;   // "1.1" where a provider's service needs it; empty: the client's choice
    net::THttpHeaders RespHeaders;
    std::string ReasonPhrase;
    void Limpar() {
        Headers.Clear();
        Body.clear();
        ContentType.clear();
        UserName.clear();
        Password.clear();
        ProtocolVersion.clear();
    }
};

using TREZoQuandoTransmitirHttp =
    std::function<void(std::string& url, std::string& metodo, net::THttpHeaders& headers, std::string& body)>;
using TREZoQuandoReceberRespostaHttp = std::function<void(const std::string& url, const std::string& metodo,
                                                          const net::THttpHeaders& headers, int& resultCode,
                                                          std::string& body)>;
using TREZoQuandoAcessarEndPoint =
    std::function<void(const std::string& endPoint, std::string& url, std::string& metodo)>;
using TREZoQuandoReceberRespostaEndPoint = std::function<void(const std::string& endPoint, const std::string& url,
                                                              const std::string& metodo, int& resultCode,
                                                              std::string& body)>;
// What a PSP may ask for when a key or certificate was not given.
enum class TREZoOpenSSLCredential { crePubKey, crePrivKey, crePFX, creCertX09 };
using TREZoQuandoNecessitarCredencial = std::function<void(TREZoOpenSSLCredential tipo, std::string& resposta)>;
using TREZoOnAntesAutenticar = std::function<void(std::string& token, rtl::TDateTime& validade)>;
using TREZoOnDepoisAutenticar = std::function<void(const std::string& token, rtl::TDateTime validade)>;

class TREZoPSP {
public:
    TREZoPSP();
    virtual ~TREZoPSP();
    TREZoPSP(const TREZoPSP&) = delete;
    TREZoPSP& operator=(const TREZoPSP&) = delete;

    std::string Name;   // the component name shown in the log

    TREZoPIXAPIVersion APIVersion = TREZoPIXAPIVersion::ver262;
    const std::string& ChavePIX() const { return fChavePIX; }
    void SetChavePIX(std::string_view v);
    TREZoPIXTipoChave TipoChave() const { return fTipoChave; }
    TREZoPSPScopes Scopes{TREZoPSPScope::scCobWrite, TREZoPSPScope::scCobRead, TREZoPSPScope::scPixWrite,
                          TREZoPSPScope::scPixRead};
    std::string ClientID() const { return fClientID.Get(); }
    void SetClientID(std::string_view v);
    std::string ClientSecret() const { return fClientSecret.Get(); }
    void SetClientSecret(std::string_view v);

    TREZoPixEndPointPix& epPix() { return *fepPix; }
    TREZoPixEndPointCob& epCob() { return *fepCob; }
    TREZoPixEndPointCobV& epCobV() { return *fepCobV; }

    TREZoPixCD* REZoPixCD() const { return fPixCD; }
    void SetREZoPixCD(TREZoPixCD* cd);

    bool IsBacen() const { return fpIsBacen; }
    bool Autenticado() const { return fpAutenticado; }
    void SetAutenticado(bool v) { fpAutenticado = v; }
    rtl::TDateTime ValidadeToken() const { return fpValidadeToken; }
    const std::string& Token() const { return fpToken; }

    TREZoQuandoTransmitirHttp QuandoTransmitirHttp;
    TREZoQuandoReceberRespostaHttp QuandoReceberRespostaHttp;
    TREZoOnAntesAutenticar OnAntesAutenticar;
    TREZoOnDepoisAutenticar OnDepoisAutenticar;
    // The clock of the token's validity (tests set a virtual one).
    std::function<rtl::TDateTime()> Agora;

    // The HTTP client (tests add their authority to it).
    net::THttpClient& HttpSend() { return fHttpSend; }
    std::vector<std::string>& URLPathParams() { return fURLPathParams; }
    TREZoQueryParams& URLQueryParams() { return fURLQueryParams; }
    TREZoHttpEstado& Http() { return fHttp; }

    virtual std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente);
    virtual void ConfigurarHTTP();
    virtual void ConfigurarProxy();
    virtual void ConfigurarTimeOut();
    virtual void ConfigurarHeaders(const std::string& method, const std::string& url);
    virtual void ConfigurarAutenticacao(const std::string& method, const std::string& endPoint);
    virtual void AjustarCaminhoEndPoint(const std::string& method, const std::string& endPoint);
    virtual void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint);
    virtual void AjustarCorpoEndPoint(const std::string& method, const std::string& endPoint, std::string& body);
    virtual void LimparHTTP();
    virtual void PrepararHTTP();
    virtual bool AcessarEndPoint(const std::string& method, const std::string& endPoint, int& resultCode,
                                 std::string& respostaHttp);
    virtual std::string CalcularURLEndPoint(const std::string& method, const std::string& endPoint);
    virtual std::string CalcularEndPointPath(const std::string& method, const std::string& endPoint);
    virtual std::string ScopeToString(TREZoPSPScope scope);
    virtual bool TransmitirHttp(const std::string& method, const std::string& url, int& resultCode,
                                std::string& respostaHttp);
    virtual void TratarRetornoComErro(int resultCode, const std::string& respostaHttp, TREZoPIXProblema& problema);
    virtual void CompletarProblema(TREZoPIXProblema& problema, int resultCode, const std::string& respostaHttp);
    // The fields the API's answers require that this provider's own answers
    // do not carry, as TLeituraRespostaPIX names them: none for a provider
    // of the API itself.
    virtual std::vector<std::string> CamposNaoInformados() const { return {}; }
    virtual void Clear();
    virtual void Autenticar();
    virtual void VerificarValidadeToken();
    virtual void RenovarToken();
    virtual void VerificarAutenticacao();
    // A token the provider refused (401) although it was issued to us: a new
    // one asked once, the request's own state (headers, body, path, query)
    // kept for its single retry; true when a new token came.
    bool RenovarTokenRecusado();
    // Whether the token comes from the provider's token service (false: a
    // fixed token of the account, which asking again cannot change).
    virtual bool TokenDoServico() const { return true; }

    std::string ScopesToString(const TREZoPSPScopes& scopes);
    void VerificarPSPAtribuido() const;
    [[noreturn]] void DispararExcecao(const EREZoPixException& e);
    void RegistrarLog(const std::string& linha, int nivel = 1);
    // The text with tokens, secrets and keys replaced by asterisks.
    std::string Mascarar(std::string texto) const;

protected:
    void ChamarEventoQuandoAcessarEndPoint(const std::string& endPoint, std::string& url, std::string& method);
    void ChamarEventoQuandoReceberRespostaEndPoint(const std::string& endPoint, const std::string& url,
                                                   const std::string& method, int& resultCode, std::string& body);
    rtl::TDateTime AgoraPSP() const { return Agora ? Agora() : rtl::Now(); }
    // Sends the token request prepared in Http() and keeps its answer: the
    // token, its validity ("expires_in" seconds from now) and, when asked,
    // the refresh token (else emptied). With `clientId`, the answer's
    // "client_id" must be that one.
    void SolicitarToken(const std::string& url, int esperado, bool comRefresh, const std::string* clientId = nullptr);
    // For providers that are not the central bank's API: ids are not checked
    // by the endpoints' documents.
    void DesligarRegrasBacen();
    // A JSON token request ("grant_type", and "scope" when asked) with the
    // client's credentials as HTTP basic authentication.
    void PrepararTokenJSON(bool comScope);

    std::string fChavePIX;
    TREZoPIXTipoChave fTipoChave = TREZoPIXTipoChave::tchNenhuma;
    std::vector<std::string> fURLPathParams;
    TREZoQueryParams fURLQueryParams;
    TSegredoEmbaralhado fClientID, fClientSecret;
    std::unique_ptr<TREZoPixEndPointPix> fepPix;
    std::unique_ptr<TREZoPixEndPointCob> fepCob;
    std::unique_ptr<TREZoPixEndPointCobV> fepCobV;
    TREZoPixCD* fPixCD = nullptr;
    net::THttpClient fHttpSend;
    TREZoHttpEstado fHttp;
    bool fpIsBacen = true;
    bool fpAutenticado = false;
    // The last answer came from another origin than the one asked (a
    // redirect), which was sent no credentials.
    bool fpRespostaDeOutraOrigem = false;
    std::string fpToken, fpRefreshToken;
    rtl::TDateTime fpValidadeToken = 0;
    TREZoQuandoAcessarEndPoint fpQuandoAcessarEndPoint;
    TREZoQuandoReceberRespostaEndPoint fpQuandoReceberRespostaEndPoint;

    friend class TREZoPixCD;
};

// A PSP that requires mutual TLS: a client certificate and its key (PEM
// texts or files) or a PFX container with its password, handed to TLS in
// memory.
class TREZoPSPCertificate : public TREZoPSP {
public:
    const std::string& ArquivoCertificado() const { return fArquivoCertificado; }
    void SetArquivoCertificado(std::string_view v);
    const std::string& ArquivoChavePrivada() const { return fArquivoChavePrivada; }
    void SetArquivoChavePrivada(std::string_view v);
    const std::string& ArquivoPFX() const { return fArquivoPFX; }
    void SetArquivoPFX(std::string_view v);
    std::string SenhaPFX() const { return fSenhaPFX.Get(); }
    void SetSenhaPFX(std::string_view v) { fSenhaPFX.Set(v, AgoraPSP()); }
    const std::string& Certificado() const { return fCertificado; }
    void SetCertificado(std::string v);
    const std::string& ChavePrivada() const { return fChavePrivada; }
    void SetChavePrivada(std::string v);
    const std::string& PFX() const { return fPFX; }
    void SetPFX(std::string v);

    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
    virtual bool TemPFX(const std::string& method, const std::string& url);
    virtual bool TemCertificado(const std::string& method, const std::string& url);
    virtual bool TemChavePrivada(const std::string& method, const std::string& url);

protected:
    std::string fArquivoCertificado, fArquivoChavePrivada, fArquivoPFX;
    TSegredoEmbaralhado fSenhaPFX;
    std::string fCertificado, fChavePrivada, fPFX;
};

// ---- component --------------------------------------------------------------------------------

class TREZoPixCD {
public:
    TREZoPixCD();
    ~TREZoPixCD();
    TREZoPixCD(const TREZoPixCD&) = delete;
    TREZoPixCD& operator=(const TREZoPixCD&) = delete;

    TREZoPixCDAmbiente Ambiente = TREZoPixCDAmbiente::ambTeste;
    std::string ArqLOG;
    TREZoPixDadosAutomacao DadosAutomacao;
    int NivelLog = 1;
    TREZoHttpProxy Proxy;
    std::function<void(const std::string& linha, bool& tratado)> QuandoGravarLog;
    TREZoPixRecebedor Recebedor;
    int TimeOut = 90000;

    TREZoPSP* PSP() const { return fPSP; }
    void SetPSP(TREZoPSP* psp);

    void RegistrarLog(const std::string& linha, int nivel = 1);
    void GravarLogEmArquivo(const std::string& linha);
    [[noreturn]] void DispararExcecao(const EREZoPixException& e);
    void VerificarPSPAtribuido();

    std::string GerarQRCodeDinamico(const std::string& Location, std::string TxId = {},
                                    rtl::Currency Valor = rtl::Currency());
    std::string GerarQRCodeEstatico(rtl::Currency Valor, const std::string& infoAdicional = {},
                                    std::string TxId = {});
    std::string GerarQRCodeEstatico(const std::string& ChavePix, rtl::Currency Valor,
                                    const std::string& infoAdicional, std::string TxId);

private:
    friend class TREZoPSP;
    void Desligar(TREZoPSP* psp);   // the PSP is going away
    TREZoPSP* fPSP = nullptr;
};

}  // namespace quarv
