/*
 * Runs one SOAP exchange with a fiscal web service: it builds the request, wraps it in an
 * envelope, sends it through a transmit handler, an integrator or the owner's SSL object, then has
 * the answer interpreted, logged and saved. Executar fixes the order of these steps, and several
 * defaults here just report that a derived service has not implemented them. The steps hand data
 * on through members: DadosMsg goes into EnvelopeSoap, the raw answer lands in RetornoWS, and
 * RetWS is the answer text that the checks and the saving read. PrepararServico clears the message
 * and answer texts, so it has to run before a request is built.
 */
#include "fiscal/dfe/REZoDFeWebService.h"

#include "platform/rtl/Files.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoIntegrador.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// Tests shape, not meaning: the length must be a non-zero multiple of 4, and '=' may stand only in
// the last two places. "QQ==" passes, while "Q===" fails because its first '=' is at index 1 and 1
// + 2 < 4. XML fails at its first '<'.
bool EhBase64(std::string_view s) {
    if (s.empty() || s.size() % 4 != 0) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                           c == '/';
        if (!letra && !(c == '=' && i + 2 >= s.size())) return false;
    }
    return true;
}

}  // namespace

TDFeWebService::TDFeWebService(TREZoDFe& owner)
    : FPDFeOwner(owner), FPConfiguracoes(owner.Configuracoes()) {
    // Clear also reaches the owner's integrator, so constructing a service drops the parameters
    // set there.
    Clear();
}

void TDFeWebService::Clear() {
    DadosMsg.clear();
    RetornoWS.clear();
    RetWS.clear();
    Msg.clear();
    if (IREZoIntegrador* i = FPDFeOwner.Integrador()) i->LimparParametros();
}

// The owner's log handler sees the text first and can suppress the on-screen message by setting
// tratado. Display also needs both exibir and the Visualizar setting; an empty text is dropped
// before the handler is called.
void TDFeWebService::FazerLog(std::string_view msg, bool exibir) {
    if (msg.empty()) return;
    bool tratado = false;
    FPDFeOwner.FazerLog(msg, tratado);
    if (!tratado && exibir && FPConfiguracoes.WebServices().Visualizar) FPDFeOwner.ExibirMensagem(msg);
}

// True means the caller has to refuse the document. A missing digest on either side counts as no
// conflict, and with ValidarDigest off a mismatch is logged but accepted.
bool TDFeWebService::DigestRecusado(std::string_view recebido, std::string_view documento, std::string_view chave) {
    if (recebido.empty() || documento.empty() || recebido == documento) return false;
    if (FPConfiguracoes.Geral().ValidarDigest) return true;
    FazerLog("DigestValue do documento " + std::string(chave) + " não confere (verificação desligada).", false);
    return false;
}

void TDFeWebService::RecusarOutraChave(std::string_view pedida, std::initializer_list<std::string_view> chaves) {
    for (std::string_view ch : chaves) {
        // Only the candidate is reduced to digits, so pedida must already be digits only: "ID3512"
        // matches a pedida of "3512". A candidate without digits is skipped as absent.
        const std::string d = rtl::SomenteNumeros(ch);
        if (d.empty() || d == pedida) continue;
        FazerLog("Resposta da consulta de " + std::string(pedida) + " com a chave " + d + ":\r\n" + RetWS, false);
        throw EREZoDFeException("A resposta da consulta da chave " + std::string(pedida) + " é da chave " + d +
                                ": o documento não foi atualizado.");
    }
}

void TDFeWebService::GerarException(std::string_view msg, const std::exception* e) {
    FPDFeOwner.GerarException(msg, e);
}

void TDFeWebService::NaoImplementado(std::string_view passo) {
    GerarException(std::string(passo) + " não implementado para: " + NomeClasse());
}

void TDFeWebService::PrepararServico() {
    Clear();
    DefinirURL();
    if (URL.empty()) GerarException("URL não definida para: " + NomeClasse());
    DefinirServicoEAction();
    if (Servico.empty()) GerarException("Servico não definido para: " + NomeClasse());
    if (SoapAction.empty()) GerarException("SoapAction não definido para: " + NomeClasse());
    // The "*" marker has to survive the empty check above, which is why it is turned into an empty
    // action only here.
    if (SoapAction == "*") SoapAction.clear();   // sent without an action
}

void TDFeWebService::DefinirServicoEAction() {
    Servico.clear();
    SoapAction.clear();
    NaoImplementado("DefinirServicoEAction");
}

void TDFeWebService::DefinirURL() { NaoImplementado("DefinirURL"); }

void TDFeWebService::DefinirDadosMsg() {
    DadosMsg.clear();
    NaoImplementado("DefinirDadosMsg");
}

bool TDFeWebService::TratarResposta() {
    NaoImplementado("TratarResposta");
    return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
    NaoImplementado("GerarVersaoDadosSoap");
    return {};
}

void TDFeWebService::DefinirParametrosIntegrador() {
    IREZoIntegrador* i = FPDFeOwner.Integrador();
    if (!i) return;
    // Clearing comes first, so an override that adds parameters must do so after calling this.
    // EnviarDados adds "dados" later, at sending time.
    i->LimparParametros();
    i->SetParametro("versaoDados", VersaoServico);
    i->SetParametro("cUF", std::to_string(FPConfiguracoes.WebServices().UFCodigo()));
}

std::string TDFeWebService::GerarUFSoap() {
    return "<cUF>" + std::to_string(FPConfiguracoes.WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::GerarCabecalhoSoap() { return GerarUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarNameSpaceWSDL() const { return FPDFeOwner.GetNameSpaceURI() + "/wsdl/"; }

std::string TDFeWebService::GerarPrefixoArquivo() { return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()); }

// Plain concatenation without escaping: DadosMsg enters byte for byte, which keeps signed content
// intact but requires it to be well-formed already. Servico and DadosMsg must be set before this
// runs. An empty HeaderElement leaves out the whole header.
void TDFeWebService::DefinirEnvelopeSoap() {
    const std::string& v = SoapVersion;
    std::string e;
    e.reserve(DadosMsg.size() + 512);
    e += "<" + v + ":Envelope " + SoapEnvelopeAtributtes + ">";
    if (!HeaderElement.empty()) {
        e += "<" + v + ":Header>";
        e += "<" + HeaderElement + " xmlns=\"" + Servico + "\">";
        e += GerarCabecalhoSoap();
        e += "</" + HeaderElement + ">";
        e += "</" + v + ":Header>";
    }
    e += "<" + v + ":Body>";
    e += "<" + BodyElement + " xmlns=\"" + Servico + "\">";
    e += DadosMsg;
    e += "</" + BodyElement + ">";
    e += "</" + v + ":Body>";
    e += "</" + v + ":Envelope>";
    EnvelopeSoap = std::move(e);
}

// Finds a suffix for which no file that the enabled save options would write exists yet. If
// "P-env.xml" is taken it tries "P-2-env.xml", then "P-3-env.xml". The suffix stays in
// FSufixoArquivo, so the search for the response name starts from the one the request used.
std::string TDFeWebService::PrefixoLivre(const std::string& prefixo, const std::string& arquivo) {
    const bool salvar = FPConfiguracoes.Geral().Salvar, soap = FPConfiguracoes.WebServices().Salvar;
    if ((!salvar && !soap) || arquivo.empty()) return prefixo + FSufixoArquivo;
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(FPConfiguracoes.Arquivos().PathSalvar());
    auto ocupado = [&](const std::string& p) {
        return (salvar && rtl::FileExists(pasta + p + "-" + arquivo + ".xml")) ||
               (soap && rtl::FileExists(pasta + p + "-" + arquivo + "-soap.xml"));
    };
    for (int n = 2; ocupado(prefixo + FSufixoArquivo); ++n) FSufixoArquivo = "-" + std::to_string(n);
    return prefixo + FSufixoArquivo;
}

void TDFeWebService::SalvarEnvio() {
    if (ArqEnv.empty()) return;
    // The files of an earlier exchange under the same name (a batch number
    // sent again) stay: this one takes the next free sequence.
    FSufixoArquivo.clear();
    const std::string prefixo = PrefixoLivre(GerarPrefixoArquivo(), ArqEnv);
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(prefixo + "-" + ArqEnv + ".xml", DadosMsg, {}, XmlEstaAssinado(DadosMsg));
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(prefixo + "-" + ArqEnv + "-soap.xml", EnvelopeSoap, {}, XmlEstaAssinado(EnvelopeSoap));
}

// FSufixoArquivo is deliberately not reset here, so the response carries the request's sequence
// unless that name is already taken.
void TDFeWebService::SalvarResposta() {
    if (ArqResp.empty()) return;
    const std::string prefixo = PrefixoLivre(GerarPrefixoArquivo(), ArqResp);
    if (FPConfiguracoes.Geral().Salvar) FPDFeOwner.Gravar(prefixo + "-" + ArqResp + ".xml", RetWS);
    if (FPConfiguracoes.WebServices().Salvar) FPDFeOwner.Gravar(prefixo + "-" + ArqResp + "-soap.xml", RetornoWS);
}

// An empty RetWS counts as failure; the raw answer, if there is one, is appended to the error so
// its content is not lost.
void TDFeWebService::VerificarResposta() {
    if (!RetWS.empty()) return;
    std::string msg = "Erro ao obter resposta do webservice.";
    if (!RetornoWS.empty()) msg += "\r\n" + RetornoWS;
    throw EREZoDFeException(msg);
}

void TDFeWebService::RespostaIlegivel(std::string_view falta) {
    FazerLog("Resposta ilegível de " + URL + " (falta " + std::string(falta) + "):\r\n" +
                 (RetornoWS.empty() ? RetWS : RetornoWS),
             false);
    throw EREZoDFeException("Resposta ilegível do webservice: falta " + std::string(falta));
}

void TDFeWebService::VerificarValidadeCertificado() {
    TDFeSSL& ssl = FPDFeOwner.SSL();
    if (!FPConfiguracoes.Certificados().VerificarValidade || !ssl.CertificadoConfigurado()) return;
    ssl.ExigirCertificadoVigente();
}

void TDFeWebService::AssinarDadosMsg(std::string_view conteudoXML, std::string_view docElement,
                                     std::string_view infElement, std::string_view msgErro,
                                     std::string_view signatureNode, std::string_view selectionNamespaces,
                                     std::string_view idSignature) {
    try {
        // Inside the try, so a certificate failure is reported under msgErro just like a signing
        // failure. DadosMsg is replaced only once signing has returned.
        VerificarValidadeCertificado();
        DadosMsg = FPDFeOwner.SSL().Assinar(conteudoXML, docElement, infElement, signatureNode,
                                            selectionNamespaces, idSignature);
    } catch (const std::exception& e) {
        GerarException(msgErro, &e);
    }
}

void TDFeWebService::ConfigurarOpcoesGerador(TGeradorOpcoes& opcoes) const {
    quarv::ConfigurarOpcoesGerador(opcoes, FPConfiguracoes);
}

void TDFeWebService::EnviarDados() {
    RetWS.clear();
    RetornoWS.clear();
    VerificarValidadeCertificado();

    // Only an unsigned envelope is re-encoded: a signed one goes byte for byte.
    std::string envio = EnvelopeSoap;
    // An empty MimeType is treated as XML. This is done once, before the loop, so a resend carries
    // the same bytes.
    if ((MimeType.empty() || rtl::LowerCase(MimeType).find("xml") != std::string::npos) && !envio.empty() &&
        !XmlEstaAssinado(envio))
        envio = ComDeclaracaoUTF8(envio);

    // Counts sends in total, not extra ones: with 3, a handler that keeps asking gets two resends
    // and the third failure is raised. With 0 or 1 the first failure stands.
    const int maximo = FPConfiguracoes.WebServices().Tentativas();
    int envios = 0;
    bool retentar = false;
    do {
        retentar = false;
        bool tratado = false;
        RetWS.clear();
        RetornoWS.clear();
        FHTTPResultCode = 0;
        FInternalErrorCode = 0;
        try {
            ++envios;
            if (FPDFeOwner.OnTransmit) {
                std::string resposta;
                int http = 0, interno = 0;
                FPDFeOwner.OnTransmit(envio, URL, SoapAction, MimeType, resposta, http, interno);
                RetornoWS = std::move(resposta);
                FHTTPResultCode = http;
                FInternalErrorCode = interno;
                if (interno != 0) throw EREZoDFeException("Erro ao Transmitir");
            } else if (IREZoIntegrador* integrador = FPDFeOwner.Integrador()) {
                integrador->SetParametro("dados", rtl::Base64Encode(envio));
                const std::vector<std::string> r = integrador->Enviar(MetodoIntegrador);
                // Three to five values mean an error with its text at index 2. Six values are a
                // success with an empty answer, and the payload is read from index 6 when there
                // are more.
                if (r.size() < 6) {
                    // The third value is the error text; without one the
                    // answer cannot be read.
                    if (r.size() < 3) throw EREZoDFeException("Resposta do Integrador inválida");
                    throw EREZoDFeException(r[2]);
                }
                const std::string& valor = r.size() > 6 ? r[6] : std::string();
                RetornoWS = valor;
                if (EhBase64(valor)) {
                    try {
                        RetornoWS = rtl::Base64Decode(valor);
                    } catch (const rtl::Exception&) {
                        // Passing the shape test does not guarantee decodable text, so the value
                        // is kept as received if decoding fails.
                        RetornoWS = valor;
                    }
                }
            } else {
                TDFeSSL& ssl = FPDFeOwner.SSL();
                // The codes are copied before rethrowing because the outer handler passes them to
                // OnTransmitError and uses them to recognise a time-out.
                try {
                    RetornoWS = ssl.Enviar(envio, URL, SoapAction, MimeType, AuthorizationHeader, ValidateReturnCode);
                } catch (...) {
                    FHTTPResultCode = ssl.HTTPResultCode;
                    FInternalErrorCode = ssl.InternalErrorCode;
                    throw;
                }
                FHTTPResultCode = ssl.HTTPResultCode;
                FInternalErrorCode = ssl.InternalErrorCode;
            }
        } catch (const std::exception&) {
            if (FPDFeOwner.OnTransmitError)
                FPDFeOwner.OnTransmitError(FHTTPResultCode, FInternalErrorCode, URL, envio, SoapAction, retentar,
                                           tratado);
            // A time-out is raised whatever the handler answered, so it is not resent here.
            if (FInternalErrorCode == CodigoErroTimeOut) throw EREZoDFeExceptionTimeOut("Connection Time Out");
            if (!retentar && !tratado) throw;
            // A handler that always asks again would send for ever: after
            // Tentativas sends the last failure stands.
            if (retentar && envios >= maximo) throw;
            // Handled without a resend: the loop ends normally with an empty answer. A transmit
            // handler may have filled RetornoWS before its failure was raised, so it is cleared.
            if (!retentar) RetornoWS.clear();
        }
    } while (retentar);
}

// The names are tried in order and the first with non-blank content wins; an empty result means
// none was found.
std::string TDFeWebService::ConteudoResposta(std::initializer_list<std::string_view> nomes) const {
    TLeitor l;
    l.SetArquivo(RetornoWS);
    for (std::string_view n : nomes) {
        // The payload with the namespaces it takes from the envelope.
        const std::string c = rtl::Trim(l.rConteudoXml(n));
        if (!c.empty()) return c;
    }
    return {};
}

void TDFeWebService::ServicoEAcao(std::string_view palavra, std::string_view acao) {
    Servico = GerarNameSpaceWSDL() + std::string(palavra);
    // No separator is inserted, so acao must bring its own, as in "/consulta".
    SoapAction = Servico + std::string(acao);
}

// Repeats the exchange while Executar returns true. Tentativas counts the repeats after the first
// run, so 5 allows up to six runs, and an interval of 200 ms is raised to 1000. A supplied
// aguardar replaces sleeping and is called even for a wait of 0.
void TDFeWebService::ExecutarEnquantoProcessa(const std::function<void(unsigned ms)>& aguardar) {
    auto esperar = [&](unsigned ms) {
        if (aguardar)
            aguardar(ms);
        else if (ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    const TWebServicesConf& ws = FPConfiguracoes.WebServices();
    esperar(ws.AguardarConsultaRet);
    const unsigned intervalo = std::max(1000u, ws.IntervaloTentativas());
    // The qualified name bypasses virtual dispatch, so an Executar override can call this method
    // without recursing into itself.
    bool processando = TDFeWebService::Executar();
    for (int tentativa = 0; processando && tentativa < ws.Tentativas(); ++tentativa) {
        esperar(intervalo);
        processando = TDFeWebService::Executar();
    }
}

bool TDFeWebService::Executar() {
    bool resultado = false;
    FazerLog("Inicio " + NomeClasse(), false);
    // Outside the try: if preparation fails, EncerrarServico is not called. Once it has succeeded,
    // both exits below call it.
    PrepararServico();
    try {
        DefinirDadosMsg();
        if (FPDFeOwner.Integrador()) DefinirParametrosIntegrador();
        DefinirEnvelopeSoap();
        SalvarEnvio();
        try {
            try {
                EnviarDados();
                resultado = TratarResposta();
            } catch (...) {
                // Logging and saving happen before the error is converted further out, so an
                // answer that could not be interpreted is still recorded.
                FazerLog(GerarMsgLog(), true);
                SalvarResposta();
                throw;
            }
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
        } catch (const EREZoDFeException& e) {
            // Time-outs included: logged, and raised unless the log handler
            // handled them.
            bool tratado = false;
            FPDFeOwner.FazerLog("ERRO: " + e.Message(), tratado);
            if (!tratado) throw;
            // Needed because TratarResposta may already have returned true before a later step
            // failed. The false also stops the repetition in ExecutarEnquantoProcessa.
            resultado = false;
        } catch (const std::exception& e) {
            resultado = false;
            GerarException(GerarMsgErro(e), &e);
        }
    } catch (...) {
        EncerrarServico();
        throw;
    }
    EncerrarServico();
    return resultado;
}

}  // namespace quarv
