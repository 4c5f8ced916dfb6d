/*
 * Connects to the bank's Pix API and also obtains the client certificate that its production calls
 * use. Ordinary calls take their URL, headers and token from the overridden methods, and
 * CertificadoNaURL decides whether certificate and key accompany a request. To enrol,
 * SolicitarCertificado calls GerarCertificadoCSR for the signing request and posts it with a
 * bearer token. Both need an attached REZoPixCD, which supplies the receiver's data and the
 * environment.
 */
#include "payments/pix/REZoPIXPSPItau.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/RequisicaoCertificado.h"

namespace quarv {

TREZoPSPItau::TREZoPSPItau() { Name = "Itau"; }

std::string TREZoPSPItau::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    return ambiente == TREZoPixCDAmbiente::ambProducao
               ? HostPSP(HostProducao) + "/pix_recebimentos/v2"
               : HostPSP(HostTeste) + "/sandboxapi/pix_recebimentos_ext_v2/v2";
}

std::string TREZoPSPItau::URLToken(TREZoPixCDAmbiente ambiente) const {
    return ambiente == TREZoPixCDAmbiente::ambProducao ? HostPSP(HostTokenProducao) + "/as/token.oauth2"
                                                       : HostPSP(HostTeste) + "/api/jwt";
}

// The credentials travel in the form body, not in a header, so each is encoded: an "&" in the
// secret would otherwise end the field early.
void TREZoPSPItau::Autenticar() {
    LimparHTTP();
    fHttp.Body = "grant_type=client_credentials&client_id=" + PixURLEncode(ClientID()) +
                 "&client_secret=" + PixURLEncode(ClientSecret());
    fHttp.ContentType = "application/x-www-form-urlencoded";
    SolicitarToken(URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste), 200, true);
}

// The request for a certificate is sent without one, since it is the step that obtains it. The
// match is on the "/solicitacao" part of the URL that SolicitarCertificado builds, so the two must
// change together.
bool TREZoPSPItau::CertificadoNaURL(const std::string& url) const {
    return fPixCD && fPixCD->Ambiente == TREZoPixCDAmbiente::ambProducao && url.find("/solicitacao") == std::string::npos;
}

bool TREZoPSPItau::TemCertificado(const std::string& method, const std::string& url) {
    return CertificadoNaURL(url) && TREZoPSPCertificate::TemCertificado(method, url);
}

bool TREZoPSPItau::TemChavePrivada(const std::string& method, const std::string& url) {
    return CertificadoNaURL(url) && TREZoPSPCertificate::TemChavePrivada(method, url);
}

void TREZoPSPItau::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TREZoPSPCertificate::ConfigurarHeaders(method, url);
    const std::string id = rtl::Trim(xCorrelationID);
    // A blank xCorrelationID yields a new id at each call; a filled one is repeated on every
    // request until it is changed.
    fHttp.Headers.Set("x-correlationID", id.empty() ? FormatAsGuid(NewPixId()) : id);
    if (fPixCD && fPixCD->Ambiente == TREZoPixCDAmbiente::ambTeste && !fpToken.empty())
        fHttp.Headers.Set("x-sandbox-token", fpToken);
}

void TREZoPSPItau::AjustarParametrosEndPoint(const std::string&, const std::string&) {
    if (!SandboxStatusCode.empty()) fURLQueryParams.SetValue("status_code", SandboxStatusCode);
}

// The key comes from the first source that has one: an existing key file, the key in memory, then
// the QuandoNecessitarCredenciais callback. A file name that points to nothing falls through to
// the next source.
std::string TREZoPSPItau::GerarCertificadoCSR() {
    VerificarPSPAtribuido();
    std::string chave;
    if (!fArquivoChavePrivada.empty() && rtl::FileExists(fArquivoChavePrivada))
        chave = rtl::ReadFileBytes(fArquivoChavePrivada);
    else if (!fChavePrivada.empty())
        chave = fChavePrivada;
    else if (QuandoNecessitarCredenciais) {
        std::string resposta;
        QuandoNecessitarCredenciais(TREZoOpenSSLCredential::crePrivKey, resposta);
        if (!rtl::Trim(resposta).empty()) chave = resposta;
    }
    // This dereference relies on the VerificarPSPAtribuido call at the top.
    const TREZoPixCD& cd = *fPixCD;
    const std::pair<const char*, std::string> exigidos[] = {
        {"ClientID", ClientID()},
        {"REZoPixCD.Recebedor.Nome", cd.Recebedor.Nome()},
        {"REZoPixCD.Recebedor.Cidade", cd.Recebedor.Cidade()},
        {"REZoPixCD.Recebedor.UF", cd.Recebedor.UF()},
        {"REZoPixCD.DadosAutomacao.NomeAplicacao", cd.DadosAutomacao.NomeAplicacao}};
    // Blank counts as missing, and the first gap stops the request by name: without a state the
    // message is "Propriedade REZoPixCD.Recebedor.UF não atribuida".
    for (const auto& [nome, valor] : exigidos)
        if (rtl::Trim(valor).empty())
            throw EREZoPSPException(rtl::Format("Propriedade %s não atribuida", {std::string(nome)}));
    xml::TNomeRequisicao n;
    n.CommonName = ClientID();
    n.Organizacao = cd.Recebedor.Nome();
    n.Pais = "BR";
    n.Estado = cd.Recebedor.UF();
    n.Localidade = cd.Recebedor.Cidade();
    n.UnidadeOrganizacional = cd.DadosAutomacao.NomeAplicacao;
    try {
        return xml::GerarRequisicaoCertificado(chave, n, xml::TAlgoritmoDigest::SHA512);
    } catch (const rtl::Exception& e) {
        // Rethrown so that callers meet the same exception type as for a missing property.
        throw EREZoPSPException(e.what());
    }
}

std::string TREZoPSPItau::SolicitarCertificado(const std::string& TokenTemporario) {
    VerificarPSPAtribuido();
    std::string url;
    if (fPixCD->Ambiente == TREZoPixCDAmbiente::ambProducao) {
        url = HostPSP(HostTokenProducao) + "/seguranca/v1/certificado/solicitacao";
    } else {
        // The test service takes the ordinary access token, so one is secured first. Production
        // skips this step and normally relies on TokenTemporario.
        VerificarAutenticacao();
        url = HostPSP(HostTeste) + "/sandboxapi/seguranca/v1/certificado/solicitacao";
    }
    // Built before fHttp is touched, so a missing property throws before any of the request is
    // prepared.
    const std::string corpo = GerarCertificadoCSR();
    LimparHTTP();
    fHttp.Body = corpo;
    // The caller's token takes precedence over the session's; with neither, the request carries no
    // Authorization header.
    const std::string token = !TokenTemporario.empty() ? TokenTemporario : fpToken;
    if (!token.empty()) fHttp.Headers.Add("Authorization", "Bearer " + token);
    fHttp.ContentType = "text/plain";
    int status = 0;
    std::string resposta;
    TransmitirHttp("POST", url, status, resposta);
    if (status != 200)
        DispararExcecao(EREZoPixHttpException(
            rtl::Format("Erro HTTP: %d, Metodo: %s, URL: %s", {status, std::string("POST"), url})));
    // The text is returned as received; neither the certificate nor the new secret is stored in
    // this object.
    return resposta;
}

}  // namespace quarv
