#pragma once
// A fake bank on the loopback HTTPS server for the boleto web services:
// each bank's token service and collection routes, as the banks' APIs
// describe them. It checks the credentials, the token, the headers and the
// bodies it is sent, keeps the boletos it registered, records every request
// and lets a test script the next answers (status, body, gzip, delay) and
// revoke the tokens it issued.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Currency.h"

namespace quarv::boleto {
class TREZoBoleto;
class TREZoWebService;
}

namespace quarv::boleto::testews {

struct TBoletoFalso {
    std::string Id;           // the bank's key of the title (the 20 digits of Banco do Brasil)
    std::string Corpo;        // the registration body as received
    int Estado = 1;           // the bank's state code
    int TipoBaixa = 0;        // write-off kind (0: none)
    std::string Vencimento;   // as the bank writes it
    rtl::Currency Valor;
    std::string RecebidoEm;   // payment date, when paid
};

struct TOpcoesBancoFalso {
    bool ExigirCertificadoCliente = false;  // mutual TLS
};

class TBancoFalso {
public:
    explicit TBancoFalso(TOpcoesBancoFalso opcoes = {});
    ~TBancoFalso();

    std::string Host() const;
    static const std::string& AutoridadePem();
    static const xml::teste::TCertificadoTeste& CertificadoCliente();
    // A component's service hosts pointed here and this fake's authority
    // trusted; with ComCertificado, the client certificate presented too.
    TREZoWebService& Apontar(TREZoBoleto& b, std::initializer_list<const char*> Hosts, bool ComCertificado) const;

    // Banco do Brasil's credentials.
    std::string ClientID = "quarv-bb-cliente";
    std::string ClientSecret = "Segredo-BB-Muito-Secreto-77";
    std::string ChaveApp = "chave-app-bb-3141";
    std::string Escopo = "cobrancas.boletos-info cobrancas.boletos-requisicao";
    int ExpiresIn = 600;
    bool TokenSemAccessToken = false;
    // A title registered again replaces the first (for repeated runs).
    bool PermitirRepeticao = false;
    // The next registration is kept, and its answer comes this late (a
    // client's time-out then never sees it).
    int AtrasoRegistroMs = 0;

    // Sicoob's credentials (the token asks for the client id alone).
    std::string ClientIDSicoob = "quarv-sicoob-cliente";
    std::string EscopoSicoob = "boletos_consulta boletos_alteracao boletos_inclusao";
    std::string TokenSandboxSicoob = "7d2a90e4-b15c-4f07-8e3b-2c94a6d051f8";
    std::string TokenSandboxSicoobV2 = "7e2a90d4-5b1f-4c8e-a3d6-0f9b27c41e58";

    // Points a component's Sicoob settings here (hosts, client id, scope,
    // the client certificate and the test authority).
    void ConfigurarSicoob(TREZoBoleto& b) const;

    // Bradesco's client id; the token's assertion and every request's
    // signature are checked with the client certificate's public key.
    std::string ClientIDBradesco = "quarv-bradesco-cliente";
    // The canonical texts of the signed requests received, in order.
    std::vector<std::string> CanonicosBradesco() const;
    void ConfigurarBradesco(TREZoBoleto& b, const std::string& arquivoChave) const;

    // Credisis's key and agreement, checked in the envelope's header.
    std::string ChaveCredisis = "chave-credisis-<&>-55";
    std::string ConvenioCredisis = "345";
    void ConfigurarCredisis(TREZoBoleto& b) const;

    // Sicredi's partner API: the user, password and application key.
    std::string UsuarioSicredi = "123456789";
    std::string SenhaSicredi = "senha&sicredi=1";
    std::string ChaveAppSicredi = "chave-api-sicredi-6f2";
    void ConfigurarSicredi(TREZoBoleto& b) const;

    // Sicredi's e-commerce API: the client's token, one transaction key per request.
    std::string TokenECommerce = "token-ecomm-sicredi-31";
    int ChavesECommerce() const;
    void ConfigurarSicrediECommerce(TREZoBoleto& b) const;

    // Itaú's client id and secret (the API key is the client id). The fake
    // stands for the production hosts too: a registration must carry a
    // validation step ("validacao", "simulacao") unless this is set.
    std::string ClientIDItau = "quarv-itau-cliente";
    std::string ClientSecretItau = "Segredo&Itau=42";
    bool EfetivacaoItau = false;
    void ConfigurarItau(TREZoBoleto& b) const;
    // Itaú's registration gateway: the same client, its key and scope.
    std::string ChaveItau = "chave-itau-gw-8";
    void ConfigurarItauGateway(TREZoBoleto& b) const;
    // The EMV the fake gives to a boleto registered with PIX under this id.
    static std::string EMVFalso(const std::string& id);

    // Inter's client id and secret (a form of client credentials over mutual TLS).
    std::string ClientIDInter = "quarv-inter-cliente";
    std::string ClientSecretInter = "Segredo-Inter+9/=";
    void ConfigurarInter(TREZoBoleto& b) const;

    // Santander's client id (also the application key), secret and workspace.
    std::string ClientIDSantander = "quarv-santander-cliente";
    std::string ClientSecretSantander = "Segredo&Santander";
    std::string WorkspaceSantander = "ws-3f1c";
    void ConfigurarSantander(TREZoBoleto& b) const;

    // Banco do Brasil's SOAP registration (the API's credentials and token service).
    void ConfigurarBancoBrasilSOAP(TREZoBoleto& b) const;

    // Cora's client id (the token asks for it alone, over mutual TLS).
    std::string ClientIDCora = "quarv-cora-cliente";
    void ConfigurarCora(TREZoBoleto& b) const;

    // Santander's SOAP services: the ticket given and the station expected.
    std::string EstacaoSantander = "EST1";
    void ConfigurarSantanderSOAP(TREZoBoleto& b) const;

    // Cresol's user, password and key line.
    std::string UsuarioCresol = "usuario.cresol";
    std::string SenhaCresol = "Senha&Cresol=1";
    void ConfigurarCresol(TREZoBoleto& b) const;

    // Safra's client, user and password.
    std::string ClientIDSafra = "quarv-safra", UsuarioSafra = "usuario.safra", SenhaSafra = "Senha Safra&1";
    void ConfigurarSafra(TREZoBoleto& b) const;

    // C6's client id and secret (over mutual TLS).
    std::string ClientIDC6 = "quarv-c6", ClientSecretC6 = "Segredo-C6/2";
    void ConfigurarC6(TREZoBoleto& b) const;

    // Banrisul's client (Basic on its token service, shared path with Santander's) and beneficiary code.
    std::string ClientIDBanrisul = "quarv-banrisul", ClientSecretBanrisul = "Segredo:Banrisul", ConvenioBanrisul = "0010123456";
    void ConfigurarBanrisul(TREZoBoleto& b) const;

    // PenseBank: the client id is the bearer; the key line is checked.
    std::string ClientIDPense = "pense-cliente-77", ChavePense = "11222333000181";
    void ConfigurarPenseBank(TREZoBoleto& b) const;

    // Kobana: the API token and the wallet it answers.
    std::string TokenKobana = "kobana-token-secreto-91";
    void ConfigurarKobana(TREZoBoleto& b) const;

    // Caixa's service bus: the beneficiary's CNPJ the fake takes the header's
    // digest with (a wrong digest is refused with the bus's business error).
    std::string CNPJCaixa = "11222333000181";
    void ConfigurarCaixa(TREZoBoleto& b) const;
    // The digests received, in order.
    std::vector<std::string> AutenticacoesCaixa() const;

    // Points a component's Banco do Brasil settings here: hosts, credentials,
    // the test authority, homologation.
    void ConfigurarBancoBrasil(TREZoBoleto& b) const;

    // The next call of this HTTP method ("POST", "PATCH", "GET") to Banco do
    // Brasil's API, Sicredi's partner API or Credisis's service is refused in
    // that bank's own form (Banco do Brasil's "erros" list of code 4678420,
    // Sicredi's "error" of status 422, Credisis's "code" 12 in its
    // registration's answer), yet answered HTTP 200; the bank keeps nothing
    // of it. Empty: none.
    std::string RecusarCom200;
    // The next answer to an API call (not the token service), used once.
    void Proxima(net::teste::TRespostaTeste resposta);
    void RevogarTokens();
    int TokensEmitidos() const;
    // Answers compressed with gzip from now on.
    void SetGzip(bool gzip);

    std::vector<net::teste::TRequisicaoTeste> Recebidas() const { return servidor_->Recebidas(); }
    // The calls of the API alone (token requests left out).
    std::vector<net::teste::TRequisicaoTeste> Chamadas() const;
    // The boletos held, by id.
    std::map<std::string, TBoletoFalso> Boletos() const;
    // `vencimento` (as the bank writes it): the due date of a title the bank
    // holds that was not registered here.
    void AlterarBoleto(const std::string& id, int estado, int tipoBaixa = 0, const std::string& vencimento = "");

private:
    net::teste::TRespostaTeste tokenBB(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiBB(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste tokenBradesco(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiBradesco(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste soapCredisis(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste tokenSicredi(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiSicredi(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste apiSicoobV2(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste apiECommerce(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste tokenSicoob(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiSicoob(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste tokenItau(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiItau(const net::teste::TRequisicaoTeste& r, const std::string& base,
                                       const std::string& caminho);
    net::teste::TRespostaTeste tokenInter(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiInter(const net::teste::TRequisicaoTeste& r, bool pix, const std::string& caminho);
    net::teste::TRespostaTeste tokenSantander(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiSantander(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste soapBancoBrasil(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste tokenCora(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiCora(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste soapSantander(const net::teste::TRequisicaoTeste& r, bool ticket);
    net::teste::TRespostaTeste tokenItauGateway(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiItauGateway(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste tokenCresol(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiCresol(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste tokenSafra(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiSafra(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste tokenC6(const net::teste::TRequisicaoTeste& r);
    net::teste::TRespostaTeste apiC6(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste apiBanrisul(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste apiPenseBank(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste apiKobana(const net::teste::TRequisicaoTeste& r, const std::string& caminho);
    net::teste::TRespostaTeste soapCaixa(const net::teste::TRequisicaoTeste& r, bool consulta);
    net::teste::TRespostaTeste json(int status, const std::string& corpo) const;

    std::unique_ptr<net::teste::TServidorTeste> servidor_;
    mutable std::mutex mutex_;
    std::deque<net::teste::TRespostaTeste> proximas_;
    std::vector<std::string> tokens_;
    std::map<std::string, TBoletoFalso> boletos_;
    int emitidos_ = 0;
    std::vector<std::string> canonicos_;
    std::vector<std::string> autenticacoesCaixa_;
    std::vector<std::string> chavesECommerce_;
    int chavesEmitidas_ = 0;
    bool gzip_ = false;
};

}  // namespace quarv::boleto::testews
