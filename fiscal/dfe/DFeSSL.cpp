/*
 * Holds the digital certificate of the fiscal documents and uses it to sign XML and to identify
 * the sender over HTTPS; it also checks signatures and validates against schemas. The certificate,
 * the HTTP client and the settings they were made from live in Impl and are renewed when those
 * settings change. The signing methods go through ExigirCertificadoVigente, which loads the
 * certificate and stops an expired one. Enviar builds the request, Executar configures the
 * connection and sends it, and failures reach the caller as exceptions, with the codes left in
 * HTTPResultCode and InternalErrorCode.
 */
#include "fiscal/dfe/DFeSSL.h"

#include <cmath>
#include <ctime>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/net/Http.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv {

// Accepts both forms of the failure: the exception Enviar has already translated, and a raw one
// from the network layer. The cast is made on a pointer, so another type gives null and not an
// exception.
bool FalhaDeComunicacao(const std::exception& e) {
    return dynamic_cast<const EREZoDFeExceptionRede*>(&e) || net::FalhaDeConexao(e);
}

struct TDFeSSL::Impl {
    xml::TCertificado certificado;
    // What the loaded certificate was loaded from.
    std::string fonteArquivo, fonteDados, fonteSenha;

    net::THttpClient http;
    // The settings the connection was configured with; a change renews it.
    std::string chaveConexao;
};

TDFeSSL::TDFeSSL() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: the unique_ptr cannot delete a type that is only declared.
TDFeSSL::~TDFeSSL() = default;

// Tells only that some source was named. A serial number or a URL alone gives true, yet
// CarregarCertificado refuses both with a message of their own.
bool TDFeSSL::CertificadoConfigurado() const {
    return !NumeroSerie.empty() || !DadosPFX.empty() || !ArquivoPFX.empty() || !URLPFX.empty();
}

// Cheap to call before each use: with path, data and password unchanged it returns at once with
// the certificate already loaded.
void TDFeSSL::CarregarCertificado() {
    Impl& m = *impl_;
    if (!m.certificado.Vazio() && m.fonteArquivo == ArquivoPFX && m.fonteDados == DadosPFX && m.fonteSenha == Senha)
        return;
    // The old certificate and its documents go first, so a load that fails leaves nothing of the
    // former owner behind and the next call tries again.
    m.certificado = {};
    CertCNPJ.clear();
    CertCPF.clear();
    if (DadosPFX.empty() && ArquivoPFX.empty()) {
        if (!NumeroSerie.empty())
            throw EREZoDFeException("Certificado digital nº de série " + NumeroSerie +
                                    " não encontrado no repositório de certificados desta estação. Acesse "
                                    "Parâmetros › Fiscal (menu Manutenção) e selecione o certificado digital.");
        if (!URLPFX.empty())
            throw EREZoDFeException(
                "Certificado por URL (URLPFX) não é suportado: informe o arquivo PFX (ArquivoPFX) ou os seus "
                "dados (DadosPFX)");
        throw EREZoDFeException("Certificado digital não informado");
    }
    try {
        // The data in memory win over the file when both are given. Executar repeats this choice
        // for the connection, and the two must stay alike, or one certificate would sign and
        // another connect.
        if (!DadosPFX.empty()) {
            m.certificado = xml::TCertificado::CarregarDados(DadosPFX, Senha);
        } else {
            if (!rtl::FileExists(ArquivoPFX))
                throw EREZoDFeException("Arquivo do certificado não encontrado: " + ArquivoPFX);
            m.certificado = xml::TCertificado::CarregarArquivo(ArquivoPFX, Senha);
        }
    } catch (const EREZoDFeException&) {
        // The missing-file exception raised above goes out unchanged; library exceptions are
        // turned into the same class, so callers deal with one.
        throw;
    } catch (const rtl::Exception& e) {
        throw EREZoDFeException(e.Message());
    }
    // Recorded only after a successful load, since these values are what lets the next call skip
    // the work.
    m.fonteArquivo = ArquivoPFX;
    m.fonteDados = DadosPFX;
    m.fonteSenha = Senha;
    CertCNPJ = m.certificado.CNPJ();
    CertCPF = m.certificado.CPF();
}

rtl::TDateTime TDFeSSL::CertDataVenc() {
    CarregarCertificado();
    return impl_->certificado.ValidoAte();
}

std::string TDFeSSL::CertNumeroSerie() {
    CarregarCertificado();
    return impl_->certificado.NumeroSerie();
}

std::string TDFeSSL::CertRazaoSocial() {
    CarregarCertificado();
    const std::string cn = impl_->certificado.CommonName();
    // The common name ends in a colon and the owner's number: "EMPRESA TESTE:12345678000195" gives
    // "EMPRESA TESTE". The last colon is used, so one inside the name is kept.
    const size_t p = cn.rfind(':');
    return p == std::string::npos ? cn : cn.substr(0, p);
}

// Returns quietly when the two belong together and throws when they differ. Both are first reduced
// to the characters of a CPF or CNPJ, so a mask makes no difference.
void ConferirCNPJCertificado(std::string_view CNPJDocumento, std::string_view CNPJCertificado) {
    // Whole documents: an alphanumeric CNPJ's digits alone are no CNPJ, and
    // the check would be skipped for it.
    const std::string doc = rtl::CaracteresCPFCNPJ(CNPJDocumento);
    const std::string cert = rtl::CaracteresCPFCNPJ(CNPJCertificado);
    // An issuer by its CPF (a rural producer) signs with its own e-CPF.
    if (doc.size() == 11 && cert.size() == 11) {
        if (doc != cert) throw EREZoDFeException("O CPF do Documento é diferente do CPF do Certificado Digital");
        return;
    }
    // Without a full CNPJ on both sides there is nothing to compare, and the call ends without an
    // error.
    if (doc.size() != 14 || cert.size() != 14) return;
    if (!rtl::ValidarCNPJ(doc)) throw EREZoDFeException("Erro CNPJ Documento: CNPJ inválido");
    // Only the first eight characters, the root shared by a company's branches, have to match: a
    // document of 12345678000195 passes with a certificate of 12345678000276.
    if (doc.compare(0, 8, cert, 0, 8) != 0)
        throw EREZoDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

void TDFeSSL::ValidarCNPJCertificado(std::string_view CNPJDocumento) {
    CarregarCertificado();
    // The CPF is used only for a certificate that carries no CNPJ.
    ConferirCNPJCertificado(CNPJDocumento, CertCNPJ.empty() ? CertCPF : CertCNPJ);
}

// Zero means that the end is not known and never counts as expired. The end instant itself already
// does.
bool CertificadoExpirado(rtl::TDateTime fimUTC, rtl::TDateTime agoraUTC) { return fimUTC > 0 && agoraUTC >= fimUTC; }

// The end is kept in UTC and shown on the clock of the state, so near midnight the day in the
// message can differ from the UTC day.
std::string CertificadoExpirouEm(rtl::TDateTime fimUTC, std::string_view uf, const TTimeZoneConf& fuso) {
    return "O certificado digital expirou em " +
           rtl::FormatDateTime("dd/mm/yyyy hh:nn", DataHoraUTCNoFuso(fimUTC, uf, fuso));
}

// Prefers the end read from the certificate. If that fails, the reason goes to erroLeitura when
// the caller passed one, and the given validade is used; without it the result is 0, which
// CertificadoExpirado takes as not expired.
rtl::TDateTime FimDoCertificado(TDFeSSL& ssl, rtl::TDateTime validade, std::string_view uf, const TTimeZoneConf& fuso,
                                std::string* erroLeitura) {
    try {
        return ssl.CertDataVenc();
    } catch (const std::exception& e) {
        if (erroLeitura) *erroLeitura = e.what();
    }
    if (validade <= 0) return 0;
    const rtl::TDateTime dia = std::floor(validade);
    // Turns local midnight of that day into UTC. At three hours behind UTC the inner difference is
    // -3 h, so midnight becomes 03:00 UTC.
    return dia - (DataHoraUTCNoFuso(dia, uf, fuso) - dia);
}

void TDFeSSL::ExigirCertificadoVigente() {
    const rtl::TDateTime fim = CertDataVenc();
    // Agora, when set, replaces the system clock; it has to give UTC, because the certificate's
    // end is in UTC.
    if (!CertificadoExpirado(fim, Agora ? Agora() : AgoraUTC())) return;
    throw EREZoDFeCertificadoExpirado(
        CertificadoExpirouEm(fim, UF, Fuso) +
        ": nenhum documento é assinado ou enviado com ele (o fisco recusa o que for assinado com um certificado "
        "expirado, também em contingência).\r\rAcesse Parâmetros › Fiscal (menu "
        "Manutenção) e carregue um novo certificado digital.");
}

// ---------------------------------------------------------------------------
// XML

std::string TDFeSSL::Assinar(std::string_view conteudoXML, std::string_view docElement,
                             std::string_view infElement, std::string_view /*signatureNode*/,
                             std::string_view /*selectionNamespaces*/, std::string_view idSignature) {
    // Also loads the certificate, which the signing call below takes straight from impl_.
    ExigirCertificadoVigente();
    xml::TOpcoesAssinatura opcoes;
    if (!idSignature.empty()) opcoes.AtributosSignature = " Id=\"" + std::string(idSignature) + "\"";
    try {
        return xml::AssinarXml(conteudoXML, docElement, infElement, impl_->certificado, opcoes).Xml;
    } catch (const rtl::Exception& e) {
        throw EREZoDFeException(e.Message());
    }
}

// A shorter way to sign text whose form is known: the canonical form is taken from the text
// itself, without building a document tree. Whenever a condition is not met the work goes to
// Assinar, so callers get a signed text or an exception either way.
std::string TDFeSSL::AssinarTextoGerado(std::string_view conteudoXML, std::string_view docElement,
                                        std::string_view infElement, std::string_view nameSpace, std::string_view id,
                                        const TGrupoEscrito* escrito) {
    // The root's start tag, after a declaration: exactly the element in its
    // default namespace, so the signed element inherits nothing else.
    std::string_view t = conteudoXML;
    if (t.starts_with("<?xml")) {
        const size_t fim = t.find("?>");
        // A declaration that is never closed leaves t empty; the comparison with the root then
        // fails and Assinar takes over.
        t = fim == std::string_view::npos ? std::string_view() : t.substr(fim + 2);
    }
    // The closing bracket is part of the comparison: a root with one more attribute or namespace
    // after this one does not match and goes to Assinar.
    const std::string raiz = "<" + std::string(docElement) + " xmlns=\"" + std::string(nameSpace) + "\">";
    if (!id.empty() && t.starts_with(raiz) && conteudoXML.find("<Signature") == std::string_view::npos) {
        // With escrito the form comes from what was noted while the group was being written;
        // without it, it is worked out from the text.
        const TFormaCanonica canonica = escrito ? FormaCanonicaEscrita(conteudoXML, infElement, nameSpace, *escrito)
                                                : FormaCanonicaDoGrupo(conteudoXML, infElement, nameSpace);
        if (!canonica.Vazia()) {
            ExigirCertificadoVigente();
            // These are views, so canonica and conteudoXML have to stay alive until the signing is
            // done.
            const std::vector<std::string_view> pedacos = canonica.Pedacos();
            try {
                std::string assinado =
                    xml::AssinarTextoCanonico(conteudoXML, docElement, infElement, pedacos, id, impl_->certificado).Xml;
                // An empty result is no error here: control falls through to Assinar at the end.
                if (!assinado.empty()) return assinado;
            } catch (const rtl::Exception& e) {
                throw EREZoDFeException(e.Message());
            }
        }
    }
    return Assinar(conteudoXML, docElement, infElement);
}

// Gives the result as the return value and the reason in msgErro. With infElement the check has a
// second step, since a valid signature may refer to some element other than the one the caller
// relies on.
bool TDFeSSL::VerificarAssinatura(std::string_view conteudoXML, std::string& msgErro, std::string_view infElement) {
    msgErro.clear();
    const auto r = xml::VerificarAssinaturaXml(conteudoXML);
    if (!r.Valida) {
        msgErro = r.Erro;
        return false;
    }
    if (!infElement.empty()) {
        // The signature must cover the element asked for.
        try {
            const auto doc = xml::TXmlDocument::Parse(conteudoXML);
            const xml::TXmlNode raiz = doc.Root();
            const xml::TXmlNode alvo = raiz.LocalName() == infElement ? raiz : raiz.Find(infElement);
            // A missing element or one without an Id leaves this empty, and an empty Id counts as
            // not covered. Otherwise a reference must read "#" followed by exactly this Id.
            const std::string id = alvo ? alvo.Attribute("Id") : std::string();
            bool coberto = false;
            for (const auto& uri : r.Referencias)
                if (!id.empty() && uri == "#" + id) coberto = true;
            if (!coberto) {
                msgErro = "A assinatura não se refere ao elemento " + std::string(infElement);
                return false;
            }
        } catch (const rtl::Exception& e) {
            msgErro = e.Message();
            return false;
        }
    }
    return true;
}

// A schema that cannot be loaded is reported like an invalid document, by false and a message.
// Validation errors are joined into msgErro, one to a line.
bool TDFeSSL::Validar(std::string_view conteudoXML, const std::string& arqSchema, std::string& msgErro,
                      xml::TValidadorXml validador) {
    msgErro.clear();
    std::shared_ptr<const xml::TXmlSchema> schema;
    try {
        schema = xml::TXmlSchema::Load(arqSchema);
    } catch (const rtl::Exception& e) {
        msgErro = "Erro ao carregar o schema " + arqSchema + ": " + e.Message();
        return false;
    }
    std::vector<std::string> erros;
    if (schema->Validate(conteudoXML, &erros, validador)) return true;
    for (const auto& e : erros) {
        if (!msgErro.empty()) msgErro += "\r\n";
        msgErro += e;
    }
    return false;
}

// Despite its name it returns the text signed with the certificate's key over the chosen digest,
// not the bare digest, and so it needs a certificate in force.
std::string TDFeSSL::CalcHash(std::string_view texto, TSSLDgst dgst, bool saidaBase64) {
    ExigirCertificadoVigente();
    xml::TAlgoritmoDigest alg;
    switch (dgst) {
        case dgstSHA:
        case dgstSHA1: alg = xml::TAlgoritmoDigest::SHA1; break;
        case dgstSHA256: alg = xml::TAlgoritmoDigest::SHA256; break;
        case dgstSHA512: alg = xml::TAlgoritmoDigest::SHA512; break;
        default: throw EREZoDFeException("Algoritmo de hash não suportado");
    }
    std::string assinatura = impl_->certificado.Assinar(texto, alg);
    // Without Base64 the result is raw bytes, which may include zeros; it has to be handled by its
    // length.
    return saidaBase64 ? rtl::Base64Encode(assinatura) : assinatura;
}

// ---------------------------------------------------------------------------
// HTTP

namespace {

// The result is used as the lowest version accepted, not as the only one. Types outside the four
// listed leave the choice to the client's default.
net::TVersaoTLS VersaoTLS(TSSLType t) {
    switch (t) {
        case LT_TLSv1: return net::TVersaoTLS::TLSv1_0;
        case LT_TLSv1_1: return net::TVersaoTLS::TLSv1_1;
        case LT_TLSv1_2: return net::TVersaoTLS::TLSv1_2;
        case LT_TLSv1_3: return net::TVersaoTLS::TLSv1_3;
        default: return net::TVersaoTLS::Padrao;
    }
}

// The reason of a SOAP fault in an answer, "" when it holds none.
std::string MotivoFalhaSoap(std::string_view corpo) {
    try {
        // Called only for its exception: the fault's reason travels in ESoapFault. A body that is
        // not SOAP, such as an HTML error page, raises another exception and gives the empty text.
        net::ExtrairCorpoSoap(corpo);
    } catch (const net::ESoapFault& f) {
        return f.Message();
    } catch (const rtl::Exception&) {
    }
    return {};
}

}  // namespace

net::THttpResponse TDFeSSL::Executar(const net::THttpRequest& requisicao, bool comCertificado) {
    Impl& m = *impl_;
    if (comCertificado) CarregarCertificado();
    // A connection is kept until the certificate, the proxy, the authorities
    // or the TLS floor change.
    // The authorities as the file holds them now: a file replaced (an
    // authority taken off) is the list from the next request on.
    std::string autoridades;
    if (!ArquivoCA.empty()) {
        if (!rtl::FileExists(ArquivoCA))
            throw EREZoDFeException("Arquivo de autoridades certificadoras não encontrado: " + ArquivoCA);
        autoridades = rtl::ReadFileBytes(ArquivoCA);
    }
    // The separator keeps neighbouring fields apart: host "proxy1" with port "80" and host "proxy"
    // with port "180" would otherwise both read "proxy180". A lone dash stands for a request
    // without a certificate, and the long contents enter as hashes.
    const std::string chave = (comCertificado ? m.fonteArquivo + '\x1f' +
                                                    std::to_string(std::hash<std::string>{}(m.fonteDados))
                                              : std::string("-")) +
                              '\x1f' + ProxyHost + '\x1f' + ProxyPort + '\x1f' + ProxyUser + '\x1f' + ArquivoCA +
                              '\x1f' + std::to_string(std::hash<std::string>{}(autoridades)) + '\x1f' +
                              std::to_string(SSLType);
    if (chave != m.chaveConexao) {
        m.http.SetVersaoMinimaTLS(VersaoTLS(SSLType));
        // A port that is empty or not a number becomes 0.
        m.http.SetProxy(ProxyHost, rtl::StrToIntDef(ProxyPort, 0), ProxyUser, ProxyPass);
        try {
            m.http.SetTrustedAuthorities(autoridades);
        } catch (const rtl::Exception& e) {
            throw EREZoDFeException("Arquivo de autoridades certificadoras inválido: " + e.Message());
        }
        if (comCertificado) {
            xml::CarregarProvedoresOpenSSL();
            const std::string pfx = !DadosPFX.empty() ? DadosPFX : rtl::ReadFileBytes(ArquivoPFX);
            m.http.SetClientCertificatePkcs12(pfx, Senha);
        } else {
            // The client is reused, so the certificate of an earlier request has to be taken off
            // for one that goes without.
            m.http.ClearClientCertificate();
        }
        // Stored last: if a step above throws, these settings are not noted as applied, and a new
        // attempt with them configures the client again.
        m.chaveConexao = chave;
    }
    // Set on each request and left out of the key, so a new time-out does not renew the
    // connection.
    m.http.SetTimeout(TimeOut);
    return m.http.Execute(requisicao);
}

std::string TDFeSSL::Enviar(const std::string& conteudoXML, const std::string& url, const std::string& soapAction,
                            const std::string& mimeType, const std::string& authorizationHeader,
                            bool validateReturnCode) {
    // Both codes are cleared first, so after an exception the caller does not read those of an
    // earlier request.
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    net::THttpRequest req;
    req.Method = "POST";
    req.Url = url;
    req.Body = conteudoXML;
    // A document the authority may have acted on is never sent twice by the
    // transport: a connection dropped after it went out is the answer lost.
    req.EnviarUmaVez = true;
    if (mimeType.empty()) {
        // SOAP 1.2 carries the action inside the content type, so this branch adds no SOAPAction
        // header.
        req.ContentType = net::ContentTypeSoap(net::TVersaoSoap::Soap12, soapAction);
    } else {
        req.ContentType = mimeType;
        // A SOAP 1.1 service takes its action in a header of its own.
        if (!soapAction.empty() && rtl::LowerCase(mimeType).find("soap+xml") == std::string::npos)
            req.Headers.Add("SOAPAction", "\"" + soapAction + "\"");
    }
    if (!authorizationHeader.empty()) req.Headers.Add("Authorization", authorizationHeader);

    net::THttpResponse resp;
    try {
        // Only network errors are translated below. An exception of Executar itself, such as a
        // missing authorities file, goes out as it is, with both codes still 0.
        resp = Executar(req);
    } catch (const net::ENetError& e) {
        // A connection dropped after the request went out is an answer lost,
        // as a time-out is: the authority may hold the document.
        InternalErrorCode = e.Tipo == net::TTipoFalhaRede::TempoEsgotado || net::RespostaPerdida(e)
                                ? CodigoErroTimeOut
                                : (e.Codigo != 0 ? e.Codigo : -1);
        // (The point of sale tells a technical failure by this text.)
        const std::string texto = "Erro ao enviar os dados para " + net::UrlParaLog(url) + ": " + e.Message();
        // A failed connection gets a class of its own, which FalhaDeComunicacao recognizes; other
        // network errors use the general one.
        if (net::FalhaDeConexao(e)) throw EREZoDFeExceptionRede(texto);
        throw EREZoDFeException(texto);
    }
    // Stored before the status is judged, so it can be read even when one of the checks below
    // throws.
    HTTPResultCode = resp.StatusCode;
    // A redirect is no answer, and the document is not sent again elsewhere
    // (least of all in the clear).
    if (validateReturnCode && resp.StatusCode >= 300 && resp.StatusCode < 400) {
        InternalErrorCode = resp.StatusCode;
        const std::string destino = resp.Header("Location");
        throw EREZoDFeException("O servidor de " + net::UrlParaLog(url) + " respondeu " +
                                std::to_string(resp.StatusCode) + " mandando a requisição para " +
                                (rtl::LowerCase(destino).rfind("http:", 0) == 0 ? "um endereço sem criptografia (http), "
                                                                                 : "outro endereço, ") +
                                net::UrlParaLog(destino) + ": ela não foi reenviada.");
    }
    // Without validateReturnCode an error status is not judged here, and the body is returned like
    // any other answer.
    if (validateReturnCode && resp.StatusCode >= 400) {
        InternalErrorCode = resp.StatusCode;
        std::string msg = "Erro HTTP " + std::to_string(resp.StatusCode) + " de " + net::UrlParaLog(url);
        // A SOAP service may explain an error status in a fault inside the body; that reason is
        // added to the message when there is one.
        const std::string falha = MotivoFalhaSoap(resp.Body);
        if (!falha.empty()) msg += ": " + falha;
        throw EREZoDFeException(msg);
    }
    // The answer as text of its declared charset: an authority's Latin-1
    // answer read, and its documents kept, as UTF-8.
    try {
        return resp.TextoDeclaradoUtf8();
    } catch (const rtl::EEncodingError& e) {
        throw EREZoDFeException("Resposta ilegível de " + net::UrlParaLog(url) + ": " + e.Message());
    }
}

}  // namespace quarv
