#pragma once
// The boleto engine's online services: the front that one send of the
// engine creates (TBoletoWS), which picks the bank's request class and
// answer reader by collection type and API version, sends every title and
// writes the web-service log; the bases of the request classes and readers,
// the REST base over our HTTP client, the OAuth token client and the JWT
// signer. The bank clients live in units of their own and register here.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "payments/boleto/REZoBoleto.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

class EREZoBoletoWSException : public rtl::Exception {
public:
    using Exception::Exception;
};

class TBoletoWS;
class TRetornoEnvioClass;

// ---- Log ------------------------------------------------------------------------------

// Credentials of a log line replaced by asterisks: the value of every
// "Authorization:" line after its scheme word, the form keys "client_secret",
// "password" and "assertion", the JSON keys "access_token", "refresh_token",
// "client_secret" and "chaveTransacao", and every occurrence of the given values (empty ones are
// not searched for).
std::string MascararCredenciais(std::string texto, const std::vector<std::string>& segredos);

// The log file of the web services: "dd/mm/yy hh:nn:ss:zzz -03:00 - text"
// lines. The file holds payers' data, so it is made readable by its owner
// only; file errors are swallowed.
class TLogBoletoWS {
public:
    explicit TLogBoletoWS(TREZoBoleto* boleto);
    // Level 0 writes nothing; the masked text goes to the component's
    // OnGravarLog, then to the file when the handler took it or the
    // configured level reaches this one.
    void GravarLog(std::string_view texto, int nivel, const std::vector<std::string>& segredos) const;
    void EscreverLog(std::string_view linha) const;
    // Whether a line of this level goes anywhere (a handler, or the configured level).
    bool Registra(int nivel) const;
    const std::string& ArquivoLog() const { return arquivoLog_; }

private:
    TREZoBoleto* boleto_;
    std::string arquivoLog_;
};

// ---- Token client -----------------------------------------------------------------------

class TOAuth {
public:
    TOAuth(net::THttpClient* http, TREZoBoleto* boleto, TBoletoWS* front);

    void SetURL(std::string_view v) { if (v != url_) url_ = std::string(v); }
    void SetContentType(std::string_view v) { if (v != contentType_) contentType_ = std::string(v); }
    void SetGrantType(std::string_view v) { if (v != grantType_) grantType_ = std::string(v); }
    void SetPayloadNoCorpo(bool v) { PayloadNoCorpo = v; }
    void SetTipoAutenticacao(uint8_t v) { TipoAutenticacao = v; }

    const std::string& GetURL() const;
    std::string GetContentType() const;
    std::string GetGrantType() const;
    const std::string& GetClientID() const;
    std::string GetClientSecret() const;
    const std::string& GetScope() const;

    void AdicionarParamHeader(std::string nome, std::string valor) {
        ParamsHeader.emplace_back(std::move(nome), std::move(valor));
    }
    void LimparParamsHeader() { ParamsHeader.clear(); }

    // A token valid now (kept, from the host's event, or asked for); raises
    // "Falha na Autenticação: ..." when the token service refuses.
    bool GerarToken();
    // Whether the token held still serves: a token is renewed this long
    // before the bank says it expires, so that a request sent near the end
    // never reaches the bank with a token just gone.
    static constexpr int MargemRenovacaoSegundos = 60;
    bool TokenValido() const;
    // The bank refused the token it issued (HTTP 401): dropped here and from
    // the host's keeping, so that the next GerarToken asks for a new one.
    void DescartarToken();

    std::string Scope, ClientID, ClientSecret, Token;
    TTipoAmbienteWS Ambiente;
    rtl::TDateTime ValidadeToken = 0;
    std::string ErroAutenticacao;
    bool PayloadNoCorpo = false;
    std::string Payload;
    // 0 no authorization header, 1 Basic with the client's id and secret, 2 JWT assertion.
    uint8_t TipoAutenticacao = 1;
    std::vector<std::pair<std::string, std::string>> ParamsHeader;
    bool ClientSecretObrigatorio = true;
    // Token requests made (for the host's counters and the tests).
    int RequisicoesToken = 0;

private:
    bool enviarRequisicao(const std::string& autorizacao);
    void processarResposta(const net::THttpResponse& r);
    void carregarCertificados();
    void log(std::string_view texto, int nivel) const;

    net::THttpClient* http_;
    TREZoBoleto* boleto_;
    TBoletoWS* front_;
    std::string url_, contentType_, grantType_;
    std::string chaveJWT_;
    std::string tokenRecusado_;
};

// ---- JWT signer ----------------------------------------------------------------------

class TREZoJWTAuth {
public:
    explicit TREZoJWTAuth(std::string chavePrivada) : ChavePrivada(std::move(chavePrivada)) {}
    // header.claims.signature, each part base64url.
    std::string GerarJWT(std::string_view claims) const;
    // The RS256 signature of the text in base64url.
    std::string Assinar(std::string_view texto) const;
    // With `codificar` the text's bytes go through Base64 first; then "+"
    // becomes "-", "/" "_", and "=", CR, LF and blanks go.
    static std::string Base64URL(std::string_view texto, bool codificar);

    std::string ChavePrivada;
};

// ---- Request and answer bases ----------------------------------------------------------

class TBoletoWSClass {
public:
    explicit TBoletoWSClass(TBoletoWS* front);
    virtual ~TBoletoWSClass();
    TBoletoWSClass(const TBoletoWSClass&) = delete;
    TBoletoWSClass& operator=(const TBoletoWSClass&) = delete;

    virtual std::string GerarRemessa();
    virtual bool Enviar();
    virtual std::string NomeClasse() const { return "TBoletoWSClass"; }

    TREZoBoleto* REZoBoleto = nullptr;
    TREZoTitulo* Titulo = nullptr;
    TREZoWebService* DFeSSL = nullptr;
    std::unique_ptr<net::THttpClient> HTTPSend;
    TBoletoWS* BoletoWS;
    std::unique_ptr<TOAuth> OAuth;
    std::string RetornoWS, DadosEnvio;
    std::string FormatoArquivo = "xml";
    int LoteRequisicoes = 0, IntervaloLote = 0;

protected:
    [[noreturn]] void naoImplementado(const char* metodo) const;
    // "<class>Operação <op> nao Implementado para este Banco".
    [[noreturn]] void operacaoNaoImplementada(TOperacao op) const;
};

class TRetornoEnvioClass {
public:
    explicit TRetornoEnvioClass(TREZoBoleto* boleto) : REZoBoleto(boleto) {}
    virtual ~TRetornoEnvioClass() = default;
    virtual bool LerListaRetorno();
    virtual bool LerRetorno(TREZoBoletoRetornoWS& retorno);
    virtual bool RetornoEnvio(int indice);
    // The answer to the title of this index read (RetornoEnvio); an answer
    // of success (HTTP 2xx) that does not read raises "Resposta do banco não
    // pôde ser lida (HTTP <status>): <why>": it is never taken for a title
    // registered, changed or found with nothing in it.
    void LerResposta(int indice);
    virtual std::string NomeClasse() const { return "TRetornoEnvioClass"; }
    // The answer's text, trimmed, a UTF-8 byte-order mark in front left out.
    void SetRetWS(std::string_view v);
    // What every reading starts with: the status, the body sent and the operation.
    void IniciarRetorno(TREZoBoletoRetornoWS& r) const;
    // A new result of a list answer, started so.
    TREZoBoletoRetornoWS& NovoRetornoLista() const;

    TREZoBoleto* REZoBoleto;
    TREZoTitulo* Titulo = nullptr;
    std::string RetWS, DadosEnviados;
    int CodigoErroSocket = 0;
    std::string RetornoHTTP;
    int HTTPResultCode = 0;
    // Why the last answer did not read (empty: it read).
    std::string ErroLeitura;

protected:
    [[noreturn]] void naoImplementado(const char* metodo) const;
    // What a reader that failed gives: the failure kept, false.
    bool LeituraFalhou(const std::exception& e) {
        ErroLeitura = e.what();
        return false;
    }
};

// ---- REST base ---------------------------------------------------------------------------

enum TMetodoHTTP : uint8_t { htPOST, htGET, htPATCH, htPUT, htDELETE };
const char* TextoMetodoHTTP(TMetodoHTTP m);

// Upper bound of an answer after inflating it.
constexpr size_t kLimiteRespostaBoletoWS = size_t(32) << 20;
// An answer marked as gzip, zlib or zip inflated (within the limit, else
// EREZoBoletoWSException); any other, or one that does not inflate, as it
// came; a UTF-8 byte-order mark in front of the text left out.
std::string DescompactarRespostaWS(const std::string& corpo);

class TBoletoWSREST : public TBoletoWSClass {
public:
    explicit TBoletoWSREST(TBoletoWS* front);

    std::string GerarRemessa() override;
    bool Enviar() override;
    std::string NomeClasse() const override { return "TBoletoWSREST"; }

    virtual void DefinirAuthorization();
    virtual void DefinirContentType();
    virtual void DefinirURL();
    virtual void GerarHeader();
    virtual void GerarDados();
    virtual std::string GerarTokenAutenticacao();
    virtual void DefinirParamOAuth();

    void DefinirCertificado();
    void DefinirProxy();
    void Executar();
    TBoletoWSREST& AddHeaderParam(std::string nome, std::string valor) {
        HeaderParams.emplace_back(std::move(nome), std::move(valor));
        return *this;
    }
    TBoletoWSREST& ClearHeaderParams() {
        HeaderParams.clear();
        return *this;
    }

    std::vector<std::string> ListaHeaders;
    std::string URL, ContentType, KeyUser, Identificador, Accept, Authorization;
    TMetodoHTTP MetodoHTTP = htPOST;
    std::string ParamsOAuth;
    std::vector<std::pair<std::string, std::string>> HeaderParams;

private:
    net::THttpResponse resposta_;
};

class TRetornoEnvioREST : public TRetornoEnvioClass {
public:
    using TRetornoEnvioClass::TRetornoEnvioClass;
    bool RetornoEnvio(int indice) override;
    std::string NomeClasse() const override { return "TRetornoEnvioREST"; }
};

// ---- Front ---------------------------------------------------------------------------------

struct TParClientesWS {
    std::unique_ptr<TBoletoWSClass> Requisicao;
    std::unique_ptr<TRetornoEnvioClass> Retorno;
};
// How a bank client pair is made; `versao` is 0 or the version 1-3 the
// settings name ("V2", "2", "02": 2).
using TFabricaClientesWS = std::function<TParClientesWS(TBoletoWS& front, int versao)>;
void RegistrarClientesWS(TREZoTipoCobranca tipo, TFabricaClientesWS fabrica);
// The pair of an integrator (Kobana), chosen for its beneficiaries whatever the bank.
void RegistrarIntegradoraWS(TREZoIntegradoraBoleto integradora, TFabricaClientesWS fabrica);
// The pair of a request class and its reader for a front.
template <class Requisicao, class Retorno>
TParClientesWS CriarClientesWS(TBoletoWS& front);

// The API version the settings' text names: "Vn" (any case) or a whole
// number n, for n from 1 to 3; 0 for any other text.
int VersaoWS(std::string_view versaoDF);

class TBoletoWS : public IBoletoWS {
public:
    explicit TBoletoWS(TREZoBoleto& boleto);
    ~TBoletoWS() override;

    bool Enviar() override;
    bool TemRetorno() const override { return RetornoBancoWS != nullptr; }
    int CodigoRetorno() const override { return RetornoBancoWS ? RetornoBancoWS->CodigoErroSocket : 0; }
    std::string TextoRetorno() const override { return RetornoBancoWS ? RetornoBancoWS->RetornoHTTP : std::string(); }

    void DefinirClasseWS(TREZoTipoCobranca tipo);
    // The masked message to the log (level 1 commands, addresses, statuses
    // and errors; level 4 headers and bodies).
    void GravarLog(std::string_view texto, int nivel) const;
    // The secrets a log line must not show: the beneficiary's id, secret and
    // key, the current token and authorization line.
    std::vector<std::string> Segredos() const;
    const std::string& ArquivoLog() const { return log_.ArquivoLog(); }

    TREZoTipoCobranca TipoCobrancaAtual = cobNenhum;
    std::unique_ptr<TBoletoWSClass> BancoWS;
    TREZoBoleto* REZoBoleto;
    std::unique_ptr<TRetornoEnvioClass> RetornoBancoWS;
    std::string RetornoWS;
    // Pauses between titles (the tests replace it to count them).
    std::function<void(int ms)> Pausar;

private:
    TLogBoletoWS log_;
};

template <class Requisicao, class Retorno>
TParClientesWS CriarClientesWS(TBoletoWS& front) {
    TParClientesWS p;
    p.Requisicao = std::make_unique<Requisicao>(&front);
    p.Retorno = std::make_unique<Retorno>(front.REZoBoleto);
    return p;
}

// The front as the engine's web-service factory, with every bank client.
void RegistrarServicosWebBoleto();

// ---- Helpers the clients share ---------------------------------------------------------------

// The settings' address for a key, else the default (hosts of the banks'
// APIs: TREZoWebService::Enderecos overrides them).
std::string EnderecoWS(const TREZoBoleto& boleto, const std::string& chave, const std::string& padrao);
// An empty interest code set from the interest kind: "1" an amount per day,
// "2" a monthly rate, "3" any other (the layout may refuse it).
void CodigoMoraPadraoWS(TREZoTitulo& t);
// A number written the same in every locale (shortest exact form).
std::string NumeroTexto(double v);
// An amount or a rate with exactly this many decimals and "." in every
// locale, rounded half away from zero on its exact value.
std::string DecimalFixoWS(rtl::Currency v, int casas);
// A text for the banks' XML: accents removed, tabs and line breaks made
// blanks, runs of blanks collapsed, both ends trimmed.
std::string TextoLimpoWS(std::string_view s);

}  // namespace quarv::boleto
