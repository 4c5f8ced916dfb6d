#include "payments/boleto/webservices/testing/BancoFalso.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilAPI.h"
#include "payments/boleto/webservices/REZoBoletoWBradesco.h"
#include "payments/boleto/webservices/REZoBoletoWCredisis.h"
#include "platform/xml/Xml.h"
#include "payments/boleto/webservices/REZoBoletoWSicoobV3.h"
#include "payments/boleto/webservices/REZoBoletoWSicrediAPIV2.h"
#include "payments/boleto/webservices/REZoBoletoWSicrediECommerce.h"
#include "platform/xml/Certificate.h"
#include "payments/pix/REZoPIXBRCode.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto::testews {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

namespace {

constexpr const char* kBaseBB = "/cobrancas/v2/boletos";

std::string hoje() {
    const std::time_t t = std::time(nullptr);
    std::tm l{};
    localtime_r(&t, &l);
    char b[16];
    std::strftime(b, sizeof b, "%d.%m.%Y", &l);
    return b;
}

std::string erroBB(const std::string& mensagem) {
    json::TJSONObject o;
    json::TJSONObject& e = o.AddArray("erros").AddObject();
    e.AddPair("codigo", "4678420");
    e.AddPair("versao", "1");
    e.AddPair("mensagem", mensagem);
    e.AddPair("ocorrencia", "CBR00001");
    return o.ToJSON();
}

bool dataBB(const std::string& s) {
    return s.size() == 10 && s[2] == '.' && s[5] == '.' && rtl::IsDigits(s.substr(0, 2) + s.substr(3, 2) + s.substr(6));
}

}  // namespace

std::string TBancoFalso::EMVFalso(const std::string& id) {
    TREZoPIXQRCodeDinamico qr;
    qr.SetIgnoreErrors(true);
    qr.SetMerchantName("EMPRESA TESTE");
    qr.SetMerchantCity("SAO PAULO");
    qr.SetPostalCode("01310100");
    qr.SetURL("qrcodepix.bb.com.br/pix/v2/" + id);
    return qr.AsString();
}

namespace {
std::string emvFalso(const std::string& id) { return TBancoFalso::EMVFalso(id); }
}  // namespace

TBancoFalso::TBancoFalso(TOpcoesBancoFalso opcoes) {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = opcoes.ExigirCertificadoCliente;
    servidor_ = std::make_unique<net::teste::TServidorTeste>(o);
    for (const char* m : {"GET", "POST", "PATCH", "PUT", "DELETE"})
        servidor_->Rota(m, "*", [this](const TRequisicaoTeste& r) { return apiBB(r); });
    servidor_->Rota("POST", "/oauth/token", [this](const TRequisicaoTeste& r) { return tokenBB(r); });
    for (const char* v : {"/auth/server/v1.1/token", "/auth/server/v1.2/token"})
        servidor_->Rota("POST", v, [this](const TRequisicaoTeste& r) { return tokenBradesco(r); });
    for (const char* v : {"/auth/openapi/token", "/sb/auth/openapi/token"})
        servidor_->Rota("POST", v, [this](const TRequisicaoTeste& r) { return tokenSicredi(r); });
    for (const char* v : {"/api/oauth/token", "/api/jwt"})
        servidor_->Rota("POST", v, [this](const TRequisicaoTeste& r) { return tokenItau(r); });
    servidor_->Rota("POST", "/sibar/ManutencaoCobrancaBancaria/Boleto/Externo",
                    [this](const TRequisicaoTeste& r) { return soapCaixa(r, false); });
    servidor_->Rota("POST", "/sibar/ConsultaCobrancaBancaria/Boleto",
                    [this](const TRequisicaoTeste& r) { return soapCaixa(r, true); });
    servidor_->Rota("POST", "/ymbsrv/CobrancaV3EndpointService",
                    [this](const TRequisicaoTeste& r) { return soapSantander(r, false); });
    servidor_->Rota("POST", "/dl-ticket-services/TicketEndpointService",
                    [this](const TRequisicaoTeste& r) { return soapSantander(r, true); });
    servidor_->Rota("POST", "/identity/connect/token", [this](const TRequisicaoTeste& r) { return tokenItauGateway(r); });
    servidor_->Rota("POST", "/router-gateway-app/public/codigo_barras/registro",
                    [this](const TRequisicaoTeste& r) { return apiItauGateway(r); });
    servidor_->Rota("POST", "/auth/realms/cresol/protocol/openid-connect/token",
                    [this](const TRequisicaoTeste& r) { return tokenCresol(r); });
    servidor_->Rota("POST", "/gateway/v1/oauth2/token", [this](const TRequisicaoTeste& r) { return tokenSafra(r); });
    servidor_->Rota("POST", "/v1/auth", [this](const TRequisicaoTeste& r) { return tokenC6(r); });
    servidor_->Rota("POST", "/token", [this](const TRequisicaoTeste& r) { return tokenCora(r); });
    servidor_->Rota("POST", "/registrarBoleto", [this](const TRequisicaoTeste& r) { return soapBancoBrasil(r); });
    servidor_->Rota("POST", "/auth/oauth/v2/token", [this](const TRequisicaoTeste& r) { return tokenSantander(r); });
    servidor_->Rota("POST", "/oauth/v2/token", [this](const TRequisicaoTeste& r) { return tokenInter(r); });
    servidor_->Rota("POST", "/v2/ws", [this](const TRequisicaoTeste& r) { return soapCredisis(r); });
    servidor_->Rota("POST", "/auth/realms/cooperado/protocol/openid-connect/token",
                    [this](const TRequisicaoTeste& r) { return tokenSicoob(r); });
}

TBancoFalso::~TBancoFalso() = default;

std::string TBancoFalso::Host() const {
    std::string u = servidor_->Url("/");
    if (!u.empty() && u.back() == '/') u.pop_back();
    return u;
}

const std::string& TBancoFalso::AutoridadePem() { return net::teste::TServidorTeste::Autoridade().CertPem; }

const xml::teste::TCertificadoTeste& TBancoFalso::CertificadoCliente() {
    static const xml::teste::TCertificadoTeste c = net::teste::TServidorTeste::EmitirCertificadoCliente("quarv-boletos");
    return c;
}

TREZoWebService& TBancoFalso::Apontar(TREZoBoleto& b, std::initializer_list<const char*> Hosts,
                                     bool ComCertificado) const {
    TREZoWebService& w = b.Configuracoes.WebService;
    for (const char* k : Hosts) w.Enderecos[k] = Host();
    w.AutoridadesConfiaveis = AutoridadePem();
    w.UseCertificateHTTP = ComCertificado;
    if (ComCertificado) {
        w.SetCertificado(CertificadoCliente().CertPem);
        w.SetChavePrivada(CertificadoCliente().KeyPem);
    }
    return w;
}

void TBancoFalso::ConfigurarBancoBrasil(TREZoBoleto& b) const {
    TREZoWebService& w = b.Configuracoes.WebService;
    for (const char* k : {kBBApiProducao, kBBApiHomologacao, kBBTokenProducao, kBBTokenSandbox}) w.Enderecos[k] = Host();
    w.AutoridadesConfiaveis = AutoridadePem();
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientID;
    c.ClientSecret = ClientSecret;
    c.KeyUser = ChaveApp;
    c.Scope = "cobrancas.boletos-info%20cobrancas.boletos-requisicao";
}

void TBancoFalso::ConfigurarSicoob(TREZoBoleto& b) const {
    TREZoWebService& w = Apontar(b, {kSicoobApiProducao, kSicoobApiSandbox, kSicoobToken}, true);
    w.VersaoDF = "V3";
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientIDSicoob;
    c.ClientSecret = ClientIDSicoob;
    c.Scope = EscopoSicoob;
}

void TBancoFalso::ConfigurarBradesco(TREZoBoleto& b, const std::string& arquivoChave) const {
    TREZoWebService& w = Apontar(b, {kBradescoApiProducao, kBradescoApiSandbox}, false);
    w.ArquivoKEY = arquivoChave;
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientIDBradesco;
    c.ClientSecret = ClientIDBradesco;
}

std::vector<std::string> TBancoFalso::CanonicosBradesco() const {
    std::lock_guard<std::mutex> l(mutex_);
    return canonicos_;
}

void TBancoFalso::ConfigurarCredisis(TREZoBoleto& b) const {
    Apontar(b, {kCredisisWS}, false);
    b.Cedente.CedenteWS.ClientSecret = ChaveCredisis;
    b.Cedente.CedenteWS.KeyUser = ChaveCredisis;
    b.Cedente.Convenio = ConvenioCredisis;
}

void TBancoFalso::ConfigurarSicredi(TREZoBoleto& b) const {
    TREZoWebService& w = Apontar(b, {kSicrediApi}, false);
    w.VersaoDF = "V2";
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = UsuarioSicredi;
    c.ClientSecret = SenhaSicredi;
    c.KeyUser = ChaveAppSicredi;
    c.Scope = "cobranca";
}

void TBancoFalso::ConfigurarSicrediECommerce(TREZoBoleto& b) const {
    TREZoWebService& w = Apontar(b, {kSicrediECommerce}, true);
    w.VersaoDF = "";
    b.Cedente.CedenteWS.ClientID = TokenECommerce;
}

int TBancoFalso::ChavesECommerce() const {
    std::lock_guard<std::mutex> l(mutex_);
    return chavesEmitidas_;
}

void TBancoFalso::Proxima(TRespostaTeste resposta) {
    std::lock_guard<std::mutex> l(mutex_);
    proximas_.push_back(std::move(resposta));
}

void TBancoFalso::RevogarTokens() {
    std::lock_guard<std::mutex> l(mutex_);
    tokens_.clear();
}

int TBancoFalso::TokensEmitidos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return emitidos_;
}

void TBancoFalso::SetGzip(bool gzip) {
    std::lock_guard<std::mutex> l(mutex_);
    gzip_ = gzip;
}

std::vector<TRequisicaoTeste> TBancoFalso::Chamadas() const {
    std::vector<TRequisicaoTeste> r;
    for (TRequisicaoTeste& q : servidor_->Recebidas())
        if (!rtl::EndsStr("/token", q.Caminho)) r.push_back(std::move(q));
    return r;
}

std::map<std::string, TBoletoFalso> TBancoFalso::Boletos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return boletos_;
}

void TBancoFalso::AlterarBoleto(const std::string& id, int estado, int tipoBaixa, const std::string& vencimento) {
    std::lock_guard<std::mutex> l(mutex_);
    TBoletoFalso& b = boletos_[id];
    b.Id = id;
    if (!vencimento.empty()) b.Vencimento = vencimento;
    b.Estado = estado;
    b.TipoBaixa = tipoBaixa;
    if (estado == 6) b.RecebidoEm = hoje();
}

TRespostaTeste TBancoFalso::json(int status, const std::string& corpo) const {
    TRespostaTeste r;
    r.Status = status;
    r.ContentType = "application/json";
    if (gzip_ && !corpo.empty()) {
        r.Corpo = rtl::GzipCompress(corpo);
        r.Cabecalhos.emplace_back("Content-Encoding", "gzip");
    } else {
        r.Corpo = corpo;
    }
    return r;
}

TRespostaTeste TBancoFalso::tokenBB(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    const std::string esperado = "Basic " + rtl::Base64Encode(ClientID + ":" + ClientSecret);
    if (r.Cabecalho("Authorization") != esperado) {
        return json(401, R"({"error":"invalid_client","error_description":"Credenciais do cliente inválidas"})");
    }
    if (r.Parametro("grant_type") != "client_credentials" || r.Parametro("scope") != Escopo)
        return json(400, R"({"error":"invalid_request","error_description":"grant_type ou scope inválido"})");
    ++emitidos_;
    const std::string token = "tokbb-" + std::to_string(emitidos_) + "-x9f3k2";
    tokens_.push_back(token);
    json::TJSONObject o;
    if (!TokenSemAccessToken) o.AddPair("access_token", token);
    o.AddPair("token_type", "Bearer");
    o.AddPair("expires_in", ExpiresIn);
    return json(201, o.ToJSON());
}

namespace {

bool assinaturaValida(const std::string& texto, const std::string& assinaturaB64Url) {
    try {
        const xml::TCertificado c = xml::TCertificado::CarregarPublico(TBancoFalso::CertificadoCliente().CertPem);
        return c.VerificarAssinatura(texto, rtl::Base64UrlDecode(assinaturaB64Url), xml::TAlgoritmoDigest::SHA256);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TRespostaTeste TBancoFalso::tokenBradesco(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    auto erro = [&](const char* m) {
        return json(401, std::string(R"({"error":"invalid_grant","error_description":")") + m + "\"}");
    };
    if (r.Parametro("grant_type") != "urn:ietf:params:oauth:grant-type:jwt-bearer") return erro("grant_type inválido");
    const std::vector<std::string> p = rtl::SplitString(r.Parametro("assertion"), ".");
    if (p.size() != 3 || !assinaturaValida(p[0] + "." + p[1], p[2])) return erro("Assinatura inválida");
    json::TJSONObject claims;
    try {
        claims = json::TJSONObject::Parse(rtl::Base64UrlDecode(p[1]));
    } catch (const std::exception&) {
        return erro("Claims ilegíveis");
    }
    if (claims.GetString("sub") != ClientIDBradesco) return erro("Cliente desconhecido");
    if (claims.GetString("aud") != servidor_->Url(r.Caminho)) return erro("aud inválido");
    if (claims.GetInt64("jti") != claims.GetInt64("iat") * 1000 + 3600000) return erro("jti inválido");
    ++emitidos_;
    const std::string token = "tokbrad-" + std::to_string(emitidos_) + "-zz81";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("token_type", "Bearer");
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// Bradesco's API (the caller holds the lock): the bearer, the client id and
// the request signature over the canonical text.
TRespostaTeste TBancoFalso::apiBradesco(const TRequisicaoTeste& r, const std::string& caminho) {
    auto erro = [&](int status, const std::string& m) {
        json::TJSONObject o;
        o.AddPair("code", std::to_string(status));
        o.AddPair("message", m);
        o.AddArray("details");
        return json(status, o.ToJSON());
    };
    const std::string auth = r.Cabecalho("Authorization");
    std::string token;
    for (const std::string& t : tokens_)
        if (auth == "Bearer " + t) token = t;
    if (token.empty()) return erro(401, "Token inválido");
    if (r.Cabecalho("acess-token") != ClientIDBradesco) return erro(401, "acess-token inválido");
    const std::string canonico = r.Metodo + "\n" + caminho + "\n\n" + rtl::Trim(r.Corpo) + "\n" + token + "\n" +
                                 r.Cabecalho("X-Brad-Nonce") + "\n" + r.Cabecalho("X-Brad-Timestamp") + "\nSHA256";
    canonicos_.push_back(canonico);
    if (r.Cabecalho("X-Brad-Algorithm") != "SHA256" || !assinaturaValida(canonico, r.Cabecalho("X-Brad-Signature")))
        return erro(400, "Assinatura da requisição inválida");
    json::TJSONObject corpo;
    try {
        // The changes come as an array of one object.
        if (rtl::StartsStr("[", rtl::Trim(r.Corpo))) {
            const json::TJSONArray a = json::TJSONArray::Parse(r.Corpo);
            if (a.Count() != 1 || !a[0].IsObject()) return erro(400, "Alteração sem título");
            corpo = a[0].AsObject();
            if (corpo.GetString("nossoNumero").empty()) return erro(400, "nossoNumero obrigatório");
        } else {
            corpo = json::TJSONObject::Parse(r.Corpo);
        }
    } catch (const std::exception&) {
        return erro(400, "JSON inválido");
    }
    if (caminho == "/v1/boleto-hibrido/registrar-boleto") {
        const std::string nn = corpo.GetString("ctitloCobrCdent");
        if (nn.empty() || corpo.GetString("nroCpfCnpjBenef").size() != 8 || corpo.GetInt("codigoBanco") != 237)
            return erro(400, "Dados do beneficiário inválidos");
        if (boletos_.count(nn)) {
            json::TJSONObject o;
            o.AddPair("code", "400");
            o.AddPair("message", "Erro de validação");
            json::TJSONObject& d = o.AddArray("details").AddObject();
            d.AddPair("name", "ctitloCobrCdent");
            d.AddPair("value", "Título já registrado");
            return json(400, o.ToJSON());
        }
        TBoletoFalso& b = boletos_[nn];
        b.Id = nn;
        b.Corpo = r.Corpo;
        b.Vencimento = corpo.GetString("dvctoTitloCobr");
        b.Valor = corpo.GetCurrency("vnmnalTitloCobr") / 100;
        json::TJSONObject o;
        o.AddPair("ctitloCobrCdent", nn);
        o.AddPair("codBarras10", "2379" + std::string(40, '3'));
        o.AddPair("linhaDig10", "23790" + std::string(42, '4'));
        o.AddPair("codStatus10", "01");
        o.AddPair("snumero10", corpo.GetString("ctitloCliCdent"));
        o.AddPair("dataReg10", "2024-05-01");
        o.AddPair("dataEmis10", "2024-05-01");
        o.AddPair("valMoeda10", b.Valor);
        o.AddPair("dataVencto10", "2024-05-20");
        o.AddPair("iconcPgtoSpi", "BRAD" + nn);
        o.AddPair("wqrcdPdraoMercd", emvFalso(nn));
        return json(200, o.ToJSON());
    }
    return json(200, R"({"status":200,"mensagem":"Processado"})");
}

namespace {

std::string escapar(const std::string& s) {
    std::string r;
    for (char c : s) r += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return r;
}

TRespostaTeste soap(int status, const std::string& corpo) {
    TRespostaTeste r;
    r.Status = status;
    r.ContentType = "text/xml; charset=utf-8";
    r.Corpo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
              "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:ns1=\"urn:CredisisBoletoInterface-CredisisWebService\"><SOAP-ENV:Body>" +
              corpo + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return r;
}

}  // namespace

// Credisis's SOAP service: the action, the key and agreement of the header,
// one boleto with its composed nosso número; the answer carries part of its
// data as escaped XML and the payer's name as the bank read it.
TRespostaTeste TBancoFalso::soapCredisis(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    auto falha = [&](const std::string& m) {
        return soap(500, "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>" + escapar(m) +
                             "</faultstring></SOAP-ENV:Fault>");
    };
    if (r.Cabecalho("SOAPAction") != "\"INCLUSAO\"") return falha("SOAPAction inválida");
    if (r.Parametro("wsdl").empty() && r.Parametros.empty()) return falha("Endereço sem wsdl");
    xml::TXmlDocument d;
    try {
        d = xml::TXmlDocument::Parse(r.Corpo);
    } catch (const std::exception&) {
        return falha("Envelope ilegível");
    }
    const xml::TXmlNode raiz = d.Root();
    const xml::TXmlNode chave = raiz.Find("Chave");
    if (!chave || chave.ChildText("token") != ChaveCredisis || chave.ChildText("convenio") != ConvenioCredisis)
        return falha("Chave inválida");
    const xml::TXmlNode boleto = raiz.Find("boleto");
    if (!boleto) return falha("Sem boleto");
    const std::string nn = boleto.ChildText("nossonumero");
    const xml::TXmlNode pagador = boleto.Child("pagador");
    if (nn.size() != 20 || !rtl::StartsStr("097", nn) || !pagador || pagador.ChildText("nome").empty())
        return falha("Boleto inválido");
    if (boletos_.count(nn)) return falha("Nosso número já registrado");
    if (!RecusarCom200.empty() && RecusarCom200 == r.Metodo) {
        RecusarCom200.clear();
        return soap(200, "<ns1:gerarBoletosResponse><code>12</code><message>Convênio " + escapar(ConvenioCredisis) +
                             " sem permissão de registro</message></ns1:gerarBoletosResponse>");
    }
    TBoletoFalso& b = boletos_[nn];
    b.Id = nn;
    b.Corpo = r.Corpo;
    b.Vencimento = boleto.ChildText("dataVencimento");
    const std::string interno = "<dados><idWeb>WEB" + nn.substr(14) + "</idWeb><numeroSequencial>" +
                                std::to_string(boletos_.size()) + "</numeroSequencial><NOSSONUMERO>" + nn +
                                "</NOSSONUMERO></dados>";
    return soap(200, "<ns1:gerarBoletosResponse><retorno>" + escapar(interno) + "</retorno><linhaDigitavel>09790" +
                         std::string(42, '5') + "</linhaDigitavel><codigoBarras>0979" + std::string(40, '6') +
                         "</codigoBarras><dataLimitePagamento>" + b.Vencimento + "</dataLimitePagamento><code>0</code>"
                         "<message>Boleto de " + escapar(pagador.ChildText("nome")) +
                         " registrado</message></ns1:gerarBoletosResponse>");
}

TRespostaTeste TBancoFalso::tokenSicredi(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (!r.Cabecalho("Authorization").empty() || r.Cabecalho("context") != "COBRANCA" ||
        r.Cabecalho("x-api-key") != ChaveAppSicredi)
        return json(401, R"({"error":"unauthorized","error_description":"Cabeçalhos inválidos"})");
    if (r.Parametro("grant_type") != "password" || r.Parametro("username") != UsuarioSicredi ||
        r.Parametro("password") != SenhaSicredi || r.Parametro("scope") != "cobranca")
        return json(401, R"({"error":"invalid_grant","error_description":"Usuário ou senha inválidos"})");
    ++emitidos_;
    const std::string token = "toksicredi-" + std::to_string(emitidos_) + "-k4";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("expires_in", ExpiresIn);
    o.AddPair("refresh_token", "refresh-" + token);
    return json(200, o.ToJSON());
}

// Sicredi's partner API (the caller holds the lock).
TRespostaTeste TBancoFalso::apiSicredi(const TRequisicaoTeste& r, const std::string& caminho) {
    auto erro = [&](int status, const std::string& m) {
        json::TJSONObject o;
        o.AddPair("status", status);
        o.AddPair("error", "Bad Request");
        o.AddPair("message", m);
        return json(status, o.ToJSON());
    };
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return erro(401, "Token inválido");
    if (r.Cabecalho("x-api-key") != ChaveAppSicredi || r.Cabecalho("posto").size() != 2 || r.Cabecalho("cooperativa").empty())
        return erro(400, "Cabeçalhos de cooperativa e posto obrigatórios");
    if (!RecusarCom200.empty() && RecusarCom200 == r.Metodo) {
        RecusarCom200.clear();
        return json(200, R"({"status":422,"error":"Unprocessable Entity","message":"Beneficiário bloqueado"})");
    }
    json::TJSONObject corpo;
    if (!r.Corpo.empty()) {
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return erro(400, "JSON inválido");
        }
    }
    if (r.Metodo == "POST" && caminho == "/boletos") {
        const std::string nn = corpo.GetString("nossoNumero");
        const json::TJSONObject* p = corpo.GetObject("pagador");
        if (nn.empty() || !p || p->GetString("documento").empty() || corpo.GetString("codigoBeneficiario").empty())
            return erro(400, "Boleto inválido");
        if (boletos_.count(nn)) return erro(422, "Nosso número já registrado");
        TBoletoFalso& b = boletos_[nn];
        b.Id = nn;
        b.Corpo = r.Corpo;
        b.Vencimento = corpo.GetString("dataVencimento");
        b.Valor = corpo.GetCurrency("valor");
        json::TJSONObject o;
        o.AddPair("linhaDigitavel", "74891" + std::string(42, '7'));
        o.AddPair("codigoBarras", "7489" + std::string(40, '8'));
        o.AddPair("nossoNumero", nn);
        if (corpo.GetString("tipoCobranca") == "HIBRIDO") {
            o.AddPair("txid", "SICREDI" + nn);
            o.AddPair("qrCode", emvFalso(nn));
        }
        return json(201, o.ToJSON());
    }
    if (r.Metodo == "GET" && caminho == "/boletos") {
        auto it = boletos_.find(r.Parametro("nossoNumero"));
        if (it == boletos_.end() || r.Parametro("codigoBeneficiario").empty()) return json(404, "");
        static const char* situacoes[] = {"", "EM CARTEIRA", "", "", "", "", "LIQUIDADO", "BAIXADO POR SOLICITACAO"};
        json::TJSONObject o;
        o.AddPair("nossoNumero", it->first);
        o.AddPair("dataVencimento", it->second.Vencimento);
        o.AddPair("valorNominal", it->second.Valor);
        o.AddPair("situacao", situacoes[it->second.Estado >= 0 && it->second.Estado <= 7 ? it->second.Estado : 1]);
        if (it->second.Estado == 6) {
            json::TJSONObject& d = o.AddObject("dadosLiquidacao");
            d.AddPair("valor", it->second.Valor);
            d.AddPair("data", "2024-05-21T09:30:00");
        }
        return json(200, o.ToJSON());
    }
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");
    if (r.Metodo == "PATCH" && partes.size() == 4 && partes[1] == "boletos") {
        auto it = boletos_.find(partes[2]);
        if (it == boletos_.end()) return erro(404, "Boleto não encontrado");
        if (r.Cabecalho("codigoBeneficiario").empty()) return erro(400, "codigoBeneficiario obrigatório");
        json::TJSONObject o;
        o.AddPair("nossoNumero", it->first);
        if (partes[3] == "baixa") {
            it->second.Estado = 7;
            o.AddPair("statusComando", "MOVIMENTO_ENVIADO");
            o.AddPair("transactionId", "tx-" + it->first);
            o.AddPair("tipoMensagem", "BAIXA");
        } else if (partes[3] == "data-vencimento") {
            it->second.Vencimento = corpo.GetString("dataVencimento");
        }
        o.AddPair("dataMovimento", "2024-05-10T10:00:00");
        return json(202, o.ToJSON());
    }
    return erro(404, "Caminho desconhecido");
}

// Sicoob's API version 2 (the caller holds the lock): bodies are arrays of one title.
TRespostaTeste TBancoFalso::apiSicoobV2(const TRequisicaoTeste& r, const std::string& caminho) {
    auto erro = [&](int status, const std::string& m) {
        json::TJSONObject o;
        o.AddPair("httpCode", std::to_string(status));
        o.AddPair("httpMessage", "Erro");
        o.AddPair("moreInformation", m);
        return json(status, o.ToJSON());
    };
    const bool sandbox = rtl::StartsStr("/sicoob/", r.Caminho);
    bool valido = sandbox && r.Cabecalho("Authorization") == "Bearer " + TokenSandboxSicoobV2;
    if (!sandbox)
        for (const std::string& t : tokens_)
            if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return erro(401, "Token inválido");
    if (r.Cabecalho("client_id") != ClientIDSicoob) return erro(401, "client_id ausente");
    json::TJSONObject corpo;
    if (!r.Corpo.empty()) {
        try {
            const json::TJSONArray a = json::TJSONArray::Parse(r.Corpo);
            if (a.Count() != 1 || !a[0].IsObject()) return erro(400, "Corpo deve ser uma lista de um título");
            corpo = a[0].AsObject();
        } catch (const std::exception&) {
            return erro(400, "JSON inválido");
        }
        if (!corpo.Find("numeroContrato") || !corpo.Get("numeroContrato").IsNumber() || !corpo.Find("modalidade"))
            return erro(400, "numeroContrato e modalidade obrigatórios");
    }
    if (r.Metodo == "POST" && caminho == "/boletos") {
        const std::string venc = corpo.GetString("dataVencimento");
        if (venc.size() != 25 || venc[10] != 'T') return erro(400, "dataVencimento deve ser data e hora");
        const std::string nn = std::to_string(corpo.GetInt64("nossoNumero"));
        TBoletoFalso& b = boletos_[nn];
        b.Id = nn;
        b.Corpo = r.Corpo;
        b.Vencimento = venc;
        b.Valor = corpo.GetCurrency("valor");
        json::TJSONObject o;
        json::TJSONObject& item = o.AddArray("resultado").AddObject();
        json::TJSONObject& st = item.AddObject("status");
        st.AddPair("codigo", 200);
        st.AddPair("mensagem", "Boleto registrado");
        json::TJSONObject& x = item.AddObject("boleto");
        x.AddPair("numeroContrato", corpo.GetInt64("numeroContrato"));
        x.AddPair("nossoNumero", corpo.GetInt64("nossoNumero"));
        x.AddPair("codigoBarras", "7569" + std::string(40, '1'));
        x.AddPair("linhaDigitavel", "75691" + std::string(42, '2'));
        x.AddPair("dataVencimento", venc);
        x.AddPair("especieDocumento", corpo.GetString("especieDocumento"));
        x.AddPair("valor", b.Valor);
        x.AddPair("identificacaoBoletoEmpresa", corpo.GetString("identificacaoBoletoEmpresa"));
        return json(207, o.ToJSON());
    }
    if (r.Metodo == "GET" && caminho == "/boletos") {
        auto it = boletos_.find(r.Parametro("nossoNumero"));
        if (it == boletos_.end() || r.Parametro("numeroContrato").empty() || r.Parametro("modalidade") != "1")
            return json(204, "");
        json::TJSONObject o;
        json::TJSONObject& x = o.AddObject("resultado");
        x.AddPair("numeroContaCorrente", "123456");
        x.AddPair("nossoNumero", std::stoll(it->first));
        x.AddPair("dataVencimento", it->second.Vencimento);
        x.AddPair("valor", it->second.Valor);
        x.AddPair("situacaoBoleto", it->second.Estado == 7 ? "Baixado" : "Em Aberto");
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "PATCH" && caminho == "/boletos/prorrogacoes/data-vencimento") {
        auto it = boletos_.find(std::to_string(corpo.GetInt64("nossoNumero")));
        if (it == boletos_.end()) return erro(404, "Boleto não encontrado");
        it->second.Vencimento = corpo.GetString("dataVencimento");
        return json(204, "");
    }
    if (caminho == "/boletos/baixa" && r.Metodo == "PATCH") {
        auto it = boletos_.find(std::to_string(corpo.GetInt64("nossoNumero")));
        if (it == boletos_.end()) return erro(404, "Boleto não encontrado");
        it->second.Estado = 7;
        return json(204, "");
    }
    return erro(404, "Caminho desconhecido");
}

// Sicredi's e-commerce API (the caller holds the lock): a key for each request, used once.
TRespostaTeste TBancoFalso::apiECommerce(const TRequisicaoTeste& r, const std::string& caminho) {
    auto erro = [&](int status, const std::string& codigo, const std::string& m) {
        json::TJSONObject o;
        o.AddPair("codigo", codigo);
        o.AddPair("mensagem", m);
        o.AddPair("parametro", "token");
        return json(status, o.ToJSON());
    };
    if (caminho == "/autenticacao" && r.Metodo == "POST") {
        if (r.Cabecalho("token") != TokenECommerce) return erro(401, "E0001", "Token inválido");
        const std::string chave = "chave-" + std::to_string(++chavesEmitidas_) + "-e7";
        chavesECommerce_.push_back(chave);
        json::TJSONObject o;
        o.AddPair("chaveTransacao", chave);
        o.AddPair("dataExpiracao", "2030-01-01T00:00:00");
        return json(200, o.ToJSON());
    }
    auto k = std::find(chavesECommerce_.begin(), chavesECommerce_.end(), r.Cabecalho("token"));
    if (k == chavesECommerce_.end()) return erro(401, "E0002", "Chave de transação inválida ou já usada");
    chavesECommerce_.erase(k);
    json::TJSONObject corpo;
    if (!r.Corpo.empty()) {
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return erro(400, "E0003", "JSON inválido");
        }
        if (corpo.GetString("agencia").empty() || corpo.GetString("posto").empty() || corpo.GetString("cedente").empty())
            return erro(400, "E0004", "agencia, posto e cedente obrigatórios");
    }
    if (caminho == "/emissao") {
        const std::string nn = corpo.GetString("nossoNumero");
        if (nn.empty() || corpo.GetString("dataVencimento").size() != 10 || corpo.GetString("dataVencimento")[2] != '/')
            return erro(400, "E0005", "Dados do boleto inválidos");
        TBoletoFalso& b = boletos_[nn];
        b.Id = nn;
        b.Corpo = r.Corpo;
        b.Vencimento = corpo.GetString("dataVencimento");
        b.Valor = corpo.GetCurrency("valor");
        json::TJSONObject o;
        o.AddPair("linhaDigitavel", "74891" + std::string(42, '9'));
        o.AddPair("codigoBarra", "7489" + std::string(40, '0'));
        o.AddPair("nossoNumero", nn);
        return json(201, o.ToJSON());
    }
    if (caminho == "/comandoInstrucao") {
        auto it = boletos_.find(corpo.GetString("nossoNumero"));
        if (it == boletos_.end()) return erro(404, "E0006", "Título não encontrado");
        const std::string comando = corpo.GetString("instrucaoComando");
        if (comando == "PEDIDO_BAIXA") it->second.Estado = 7;
        if (comando == "ALTERACAO_VENCIMENTO") it->second.Vencimento = corpo.GetString("data1");
        return json(200, R"({"transactionId":"x","dataHoraRegistro":"2024-05-10T10:00:00"})");
    }
    if (caminho == "/consulta" && r.Metodo == "GET") {
        json::TJSONArray a;
        for (const auto& [nn, b] : boletos_) {
            if (!r.Parametro("nossoNumero").empty() && r.Parametro("nossoNumero") != nn) continue;
            json::TJSONObject& o = a.AddObject();
            o.AddPair("nossoNumero", nn);
            o.AddPair("dataVencimento", b.Vencimento.substr(6, 4) + "-" + b.Vencimento.substr(3, 2) + "-" + b.Vencimento.substr(0, 2));
            o.AddPair("valor", b.Valor);
            o.AddPair("situacao", b.Estado == 7 ? "BAIXADO POR SOLICITACAO" : "EM CARTEIRA");
        }
        return json(200, a.ToJSON());
    }
    return erro(404, "E0404", "Caminho desconhecido");
}

TRespostaTeste TBancoFalso::tokenSicoob(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r.Cabecalho("Authorization") != "Basic " + rtl::Base64Encode(ClientIDSicoob + ":") ||
        r.Parametro("client_id") != ClientIDSicoob)
        return json(401, R"({"error":"unauthorized_client","error_description":"Cliente inválido"})");
    if (r.Parametro("grant_type") != "client_credentials" || r.Parametro("scope") != EscopoSicoob)
        return json(400, R"({"error":"invalid_scope","error_description":"Escopo inválido"})");
    ++emitidos_;
    const std::string token = "toksicoob-" + std::to_string(emitidos_) + "-q7w1";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// Sicoob's collection API (the caller holds the lock).
TRespostaTeste TBancoFalso::apiSicoob(const TRequisicaoTeste& r, const std::string& caminho) {
    auto mensagem = [&](int status, const std::string& m) {
        json::TJSONObject o;
        json::TJSONObject& e = o.AddArray("mensagens").AddObject();
        e.AddPair("mensagem", m);
        e.AddPair("codigo", "5001");
        return json(status, o.ToJSON());
    };
    const bool sandbox = rtl::StartsStr("/sicoob/", r.Caminho);
    const std::string auth = r.Cabecalho("Authorization");
    bool valido = sandbox ? auth == "Bearer " + TokenSandboxSicoob : false;
    if (!sandbox)
        for (const std::string& t : tokens_)
            if (auth == "Bearer " + t) valido = true;
    if (!valido) return mensagem(401, "Token inválido");
    if (r.Cabecalho("client_id") != ClientIDSicoob) return mensagem(401, "client_id ausente");
    json::TJSONObject corpo;
    if (!r.Corpo.empty()) {
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return mensagem(400, "JSON inválido");
        }
        if (!corpo.Find("numeroCliente") || !corpo.Get("numeroCliente").IsNumber() ||
            (!corpo.Find("codigoModalidade") && caminho != "/boletos/movimentacoes"))
            return mensagem(400, "numeroCliente e codigoModalidade obrigatórios");
    }
    // The movements of a period, in three calls: the request, its files, a file.
    if (caminho == "/boletos/movimentacoes" && r.Metodo == "POST") {
        if (!corpo.Find("tipoMovimento") || corpo.GetString("dataInicial").size() != 10)
            return mensagem(400, "Período ou tipo de movimento inválido");
        return json(200, R"({"resultado":{"mensagem":"Solicitação recebida","codigoSolicitacao":4242}})");
    }
    if (caminho == "/boletos/movimentacoes" && r.Metodo == "GET") {
        if (r.Parametro("codigoSolicitacao") != "4242") return mensagem(404, "Solicitação desconhecida");
        return json(200, R"({"resultado":{"mensagem":"Pronto","quantidadeArquivo":2,"idArquivos":[901,902]}})");
    }
    if (caminho == "/boletos/movimentacoes/download" && r.Metodo == "GET") {
        if (r.Parametro("idArquivo") != "901") return mensagem(404, "Arquivo desconhecido");
        const std::string movimentos =
            R"([{"numeroContaCorrente":"123456","numeroTitulo":"71","siglaMovimento":"LIQUI","tipoOpFinanceira":"05",)"
            R"("valorTitulo":150.0,"valorLiquido":148.5,"dataLiquidacao":"2024-05-21T00:00:00-03:00"},)"
            R"({"numeroTitulo":"81","siglaMovimento":"BAIX","tipoOpFinanceira":"09","valorTitulo":10}])";
        json::TJSONObject o;
        o.AddObject("resultado").AddPair("arquivo", rtl::Base64Encode(rtl::GzipCompress(movimentos)));
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "POST" && caminho == "/boletos") {
        const json::TJSONObject* p = corpo.GetObject("pagador");
        if (!p || p->GetString("numeroCpfCnpj").empty() || corpo.GetString("dataVencimento").size() != 10 ||
            !corpo.Find("numeroContaCorrente"))
            return mensagem(400, "Dados do boleto inválidos");
        const std::string nn = std::to_string(corpo.GetInt64("nossoNumero"));
        if (boletos_.count(nn)) return mensagem(400, "Nosso número já registrado");
        TBoletoFalso& b = boletos_[nn];
        b.Id = nn;
        b.Corpo = r.Corpo;
        b.Vencimento = corpo.GetString("dataVencimento");
        b.Valor = corpo.GetCurrency("valor");
        json::TJSONObject o;
        json::TJSONObject& x = o.AddObject("resultado");
        x.AddPair("numeroCliente", corpo.GetInt64("numeroCliente"));
        x.AddPair("codigoModalidade", 1);
        x.AddPair("nossoNumero", corpo.GetInt64("nossoNumero"));
        x.AddPair("codigoBarras", "7569" + std::string(40, '1'));
        x.AddPair("linhaDigitavel", "75691" + std::string(42, '2'));
        x.AddPair("seuNumero", corpo.GetString("seuNumero"));
        x.AddPair("identificacaoBoletoEmpresa", corpo.GetString("identificacaoBoletoEmpresa") + "   ");
        x.AddPair("valor", b.Valor);
        x.AddPair("dataVencimento", b.Vencimento + "T00:00:00-03:00");
        x.AddPair("dataEmissao", corpo.GetString("dataEmissao") + "T00:00:00-03:00");
        x.AddPair("codigoEspecieDocumento", corpo.GetString("codigoEspecieDocumento"));
        if (corpo.GetInt("codigoCadastrarPIX") == 1) x.AddPair("qrCode", emvFalso(nn));
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "GET" && caminho == "/boletos") {
        auto it = boletos_.find(r.Parametro("nossoNumero"));
        if (it == boletos_.end() || r.Parametro("numeroCliente").empty()) return json(204, "");
        static const char* situacoes[] = {"", "Em Aberto", "", "", "", "", "Liquidado", "Baixado"};
        json::TJSONObject o;
        json::TJSONObject& x = o.AddObject("resultado");
        x.AddPair("nossoNumero", std::stoll(it->first));
        x.AddPair("valor", it->second.Valor);
        x.AddPair("dataVencimento", it->second.Vencimento + "T00:00:00-03:00");
        x.AddPair("situacaoBoleto", situacoes[it->second.Estado >= 0 && it->second.Estado <= 7 ? it->second.Estado : 1]);
        x.AddPair("tipoMulta", 3);
        x.AddPair("tipoJurosMora", 3);
        x.AddPair("valorJurosMora", 0);
        if (it->second.Estado == 6) {
            json::TJSONObject& h = x.AddArray("listaHistorico").AddObject();
            h.AddPair("tipoHistorico", 6);
            h.AddPair("dataHistorico", "2024-05-21T10:00:00-03:00");
            h.AddPair("descricaoHistorico", "Liquidação R$ 1.234,56");
        }
        return json(200, o.ToJSON());
    }
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");
    // "", "boletos", key[, action]
    if (partes.size() >= 3 && partes[1] == "boletos") {
        auto it = boletos_.find(partes[2]);
        if (it == boletos_.end()) return mensagem(404, "Boleto não encontrado");
        const std::string acao = partes.size() > 3 ? partes[3] : std::string();
        if (acao == "baixar" && r.Metodo == "POST") it->second.Estado = 7;
        if (acao.empty() && r.Metodo == "PATCH")
            if (const json::TJSONObject* v = corpo.GetObject("prorrogacaoVencimento"))
                it->second.Vencimento = v->GetString("dataVencimento");
        return json(204, "");
    }
    return mensagem(404, "Caminho desconhecido");
}

TRespostaTeste TBancoFalso::apiBB(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    std::string caminho = r.Caminho;
    if (size_t q = caminho.find('?'); q != std::string::npos) caminho.resize(q);
    if (!proximas_.empty()) {
        TRespostaTeste p = std::move(proximas_.front());
        proximas_.pop_front();
        return p;
    }
    if (rtl::StartsStr("/v1/boleto", caminho)) return apiBradesco(r, caminho);
    if (rtl::StartsStr("/v1/bank_slips/", caminho)) return apiC6(r, caminho.substr(15));
    if (caminho == "/gateway/cobrancas/v1/boletos") return apiSafra(r);
    if (rtl::StartsStr("/v1/bank_billets", caminho) || caminho == "/v2/rezo/accounts/find_or_create")
        return apiKobana(r, caminho);
    if (rtl::StartsStr("/pense/Boleto", caminho)) return apiPenseBank(r, caminho.substr(6));
    if (rtl::StartsStr("/cobranca/v1/boletos", caminho)) return apiBanrisul(r, caminho.substr(20));
    if (rtl::StartsStr("/titulos/", caminho)) return apiCresol(r, caminho.substr(9));
    if (rtl::StartsStr("/v2/invoices", caminho)) return apiCora(r, caminho.substr(12));
    if (rtl::StartsStr("/collection_bill_management/v2/", caminho)) return apiSantander(r, caminho.substr(30));
    if (rtl::StartsStr("/cobranca/v2/boletos", caminho)) return apiInter(r, false, caminho.substr(20));
    if (rtl::StartsStr("/cobranca/v3/cobrancas", caminho)) return apiInter(r, true, caminho.substr(22));
    for (const char* b : {"/cash_management/v2", "/itau-ep9-gtw-cash-management-ext-v2/v2",
                          "/pix_recebimentos_conciliacoes/v2", "/itau-ep9-gtw-pix-recebimentos-conciliacoes-v2-ext/v2",
                          "/boletoscash/v2"})
        if (rtl::StartsStr(std::string(b) + "/", caminho)) return apiItau(r, b, caminho.substr(std::string(b).size()));
    if (rtl::StartsStr("/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto", caminho))
        return apiECommerce(r, caminho.substr(std::string("/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto").size()));
    for (const char* b : {"/cobranca/boleto/v1", "/sb/cobranca/boleto/v1"})
        if (rtl::StartsStr(b, caminho)) return apiSicredi(r, caminho.substr(std::string(b).size()));
    for (const char* b : {"/cobranca-bancaria/v2", "/sicoob/sandbox/cobranca-bancaria/v2"})
        if (rtl::StartsStr(b, caminho)) return apiSicoobV2(r, caminho.substr(std::string(b).size()));
    for (const char* b : {"/cobranca-bancaria/v3", "/sicoob/sandbox/cobranca-bancaria/v3"})
        if (rtl::StartsStr(b, caminho)) return apiSicoob(r, caminho.substr(std::string(b).size()));
    if (!rtl::StartsStr(kBaseBB, caminho)) return json(404, "");
    const std::string auth = r.Cabecalho("Authorization");
    bool valido = false;
    for (const std::string& t : tokens_)
        if (auth == "Bearer " + t) valido = true;
    if (!valido) return json(401, R"({"statusCode":401,"error":"Unauthorized","message":"Token inválido"})");
    if (r.Parametro("gw-dev-app-key") != ChaveApp)
        return json(401, R"({"statusCode":401,"error":"Unauthorized","message":"gw-dev-app-key inválida"})");
    std::string resto = caminho.substr(std::string(kBaseBB).size());
    if (!resto.empty() && resto[0] == '/') resto.erase(0, 1);
    const std::vector<std::string> partes = rtl::SplitString(resto, "/");
    const std::string id = partes.empty() ? std::string() : partes[0];
    const std::string acao = partes.size() > 1 ? partes[1] : std::string();
    if (!RecusarCom200.empty() && RecusarCom200 == r.Metodo) {
        RecusarCom200.clear();
        return json(200, erroBB("Convênio bloqueado para esta operação"));
    }
    json::TJSONObject corpo;
    if (!r.Corpo.empty()) {
        if (!rtl::StartsText("application/json", r.Cabecalho("Content-Type")))
            return json(415, erroBB("Content-Type deve ser application/json"));
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return json(400, erroBB("JSON inválido"));
        }
    }
    if (r.Metodo == "POST" && id.empty()) {
        const std::string numero = corpo.GetString("numeroTituloCliente");
        const json::TJSONObject* pagador = corpo.GetObject("pagador");
        if (numero.size() != 20 || !rtl::StartsStr("000", numero) || !rtl::IsDigits(numero))
            return json(400, erroBB("numeroTituloCliente inválido"));
        if (!corpo.Find("numeroConvenio") || !corpo.Get("numeroConvenio").IsNumber() || corpo.GetInt64("numeroConvenio") <= 0)
            return json(400, erroBB("numeroConvenio inválido"));
        if (!dataBB(corpo.GetString("dataVencimento")) || !dataBB(corpo.GetString("dataEmissao")))
            return json(400, erroBB("Data em formato inválido"));
        if (!corpo.Find("valorOriginal") || !corpo.Get("valorOriginal").IsNumber() || corpo.GetCurrency("valorOriginal") <= 0)
            return json(400, erroBB("valorOriginal inválido"));
        if (!pagador || !pagador->Find("numeroInscricao") || pagador->GetString("nome").empty())
            return json(400, erroBB("Pagador inválido"));
        if (boletos_.count(numero) && !PermitirRepeticao) return json(400, erroBB("Título já registrado"));
        TBoletoFalso& b = boletos_[numero];
        b.Id = numero;
        b.Corpo = r.Corpo;
        b.Vencimento = corpo.GetString("dataVencimento");
        b.Valor = corpo.GetCurrency("valorOriginal");
        json::TJSONObject o;
        o.AddPair("numero", numero);
        o.AddPair("numeroCarteira", corpo.GetInt("numeroCarteira"));
        o.AddPair("numeroVariacaoCarteira", corpo.GetInt("numeroVariacaoCarteira"));
        o.AddPair("codigoCliente", 704950054);
        o.AddPair("linhaDigitavel", "00190000090" + numero.substr(3, 7) + "0" + numero.substr(10) + "17800000" + "15000");
        o.AddPair("codigoBarraNumerico", "0019" + std::string(40, '0'));
        o.AddPair("numeroContratoCobranca", 19581316);
        if (corpo.GetString("indicadorPix") == "S") {
            json::TJSONObject& q = o.AddObject("qrCode");
            q.AddPair("url", "qrcodepix.bb.com.br/pix/v2/" + numero);
            q.AddPair("txId", "BOLETO" + numero);
            q.AddPair("emv", emvFalso(numero));
        }
        TRespostaTeste resposta = json(201, o.ToJSON());
        resposta.AtrasoMs = std::exchange(AtrasoRegistroMs, 0);
        return resposta;
    }
    auto it = boletos_.find(id);
    if (it == boletos_.end()) return json(404, "");
    TBoletoFalso& b = it->second;
    if (corpo.Count() > 0 && (!corpo.Find("numeroConvenio") || !corpo.Get("numeroConvenio").IsNumber()))
        return json(400, erroBB("numeroConvenio inválido"));
    if (r.Metodo == "PATCH" && acao.empty()) {
        if (const json::TJSONObject* d = corpo.GetObject("alteracaoData")) b.Vencimento = d->GetString("novaDataVencimento");
        json::TJSONObject o;
        o.AddPair("numeroContratoCobranca", 19581316);
        o.AddPair("dataAtualizacao", hoje());
        o.AddPair("horarioAtualizacao", "10:11:12");
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "POST" && acao == "baixar") {
        b.Estado = 7;
        b.TipoBaixa = 11;
        json::TJSONObject o;
        o.AddPair("numeroContratoCobranca", 19581316);
        o.AddPair("dataBaixa", hoje());
        o.AddPair("horarioBaixa", "10:11:12");
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "GET" && acao.empty()) {
        if (r.Parametro("numeroConvenio").empty()) return json(400, erroBB("numeroConvenio obrigatório"));
        json::TJSONObject o;
        o.AddPair("codigoLinhaDigitavel", "00190000090" + id.substr(3, 7) + "0" + id.substr(10) + "17800000" + "15000");
        o.AddPair("textoCodigoBarrasTituloCobranca", "0019" + std::string(40, '0'));
        o.AddPair("numeroCarteiraCobranca", 17);
        o.AddPair("numeroVariacaoCarteiraCobranca", 35);
        o.AddPair("numeroContratoCobranca", 19581316);
        o.AddPair("dataRegistroTituloCobranca", hoje());
        o.AddPair("dataVencimentoTituloCobranca", b.Vencimento);
        o.AddPair("valorOriginalTituloCobranca", b.Valor);
        o.AddPair("codigoEstadoTituloCobranca", b.Estado);
        o.AddPair("codigoTipoBaixaTitulo", b.TipoBaixa);
        o.AddPair("dataRecebimentoTitulo", b.Estado == 7 || b.Estado == 6 ? (b.RecebidoEm.empty() ? hoje() : b.RecebidoEm) : "");
        // What the registration and the later changes said.
        json::TJSONObject reg;
        try {
            reg = json::TJSONObject::Parse(b.Corpo);
        } catch (const std::exception&) {
        }
        o.AddPair("numeroTituloCedenteCobranca", reg.GetString("numeroTituloBeneficiario"));
        o.AddPair("textoCampoUtilizacaoCedente", reg.GetString("campoUtilizacaoBeneficiario"));
        o.AddPair("valorAbatimentoTituloCobranca", reg.GetCurrency("valorAbatimento"));
        const json::TJSONObject* juros = reg.GetObject("jurosMora");
        o.AddPair("codigoTipoJuroMora", juros ? juros->GetInt("tipo") : 0);
        if (juros) o.AddPair("valorJuroMoraTitulo", juros->GetCurrency("valor"));
        const json::TJSONObject* multa = reg.GetObject("multa");
        o.AddPair("codigoTipoMulta", multa ? multa->GetInt("tipo") : 0);
        if (multa) o.AddPair("valorMultaTituloCobranca", multa->GetCurrency("valor"));
        if (const json::TJSONObject* d = reg.GetObject("desconto")) {
            o.AddPair("codigoDescontoTitulo", d->GetInt("tipo"));
            o.AddPair("valorDescontoTitulo", d->GetCurrency("valor"));
            o.AddPair("dataDescontoTitulo", d->GetString("dataExpiracao"));
        }
        o.AddPair("codigoOcorrenciaCartorio", 0);
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "POST" && (acao == "gerar-pix" || acao == "cancelar-pix")) {
        json::TJSONObject o;
        json::TJSONObject& q = o.AddObject("qrCode");
        q.AddPair("url", acao == "gerar-pix" ? "qrcodepix.bb.com.br/pix/v2/" + id : "");
        q.AddPair("txId", acao == "gerar-pix" ? "BOLETO" + id : "");
        q.AddPair("emv", acao == "gerar-pix" ? emvFalso(id) : "");
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "GET" && acao == "pix") {
        json::TJSONObject o;
        o.AddPair("id", id);
        o.AddPair("valorOriginalTituloCobranca", b.Valor);
        o.AddPair("dataRegistroTituloCobranca", hoje());
        json::TJSONObject& q = o.AddObject("qrCode");
        q.AddPair("url", "qrcodepix.bb.com.br/pix/v2/" + id);
        q.AddPair("txId", "BOLETO" + id);
        q.AddPair("emv", emvFalso(id));
        return json(200, o.ToJSON());
    }
    return json(404, "");
}

}  // namespace quarv::boleto::testews
