/*
 * Sends a SOAP envelope by HTTP POST and reads the XML that comes back. Enviar has the bank class
 * set the address and envelope, runs Executar and leaves status, socket error and text in the
 * front's reader. RetornoEnvio then parses the reader's RetWS into Leitor and hands over to the
 * bank's LerRetorno or LerListaRetorno. Those find their fields through TLeituraSOAP, whose
 * lookups all end in AcharElementoWS.
 */
#include "payments/boleto/webservices/REZoBoletoWSSOAP.h"

#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

TBoletoWSSOAP::TBoletoWSSOAP(TBoletoWS* front) : TBoletoWSClass(front) {
    FormatoArquivo = "xml";
    Gerador.SetShortEmptyElements(true);
    Gerador.SetIndent(0);
}

// The hooks that raise here have no usable default, so a bank class must supply the ones its path
// reaches: Enviar calls DefinirURL and DefinirEnvelopeSoap, GerarRemessa calls DefinirRootElement,
// GerarHeader and GerarDados. The content and MIME type hooks only fill an empty field, so a value
// set earlier stays.
void TBoletoWSSOAP::DefinirEnvelopeSoap() { naoImplementado("DefinirEnvelopeSoap"); }
void TBoletoWSSOAP::DefinirURL() { naoImplementado("DefinirURL"); }
void TBoletoWSSOAP::DefinirServicoEAction() { naoImplementado("DefinirServicoEAction"); }
void TBoletoWSSOAP::DefinirContentType() {
    if (ContentType.empty()) ContentType = "text/xml; charset=utf-8";
}
void TBoletoWSSOAP::DefinirMimeType() {
    if (MimeType.empty()) MimeType = "text/xml";
}
void TBoletoWSSOAP::DefinirRootElement() { naoImplementado("RootElement"); }
void TBoletoWSSOAP::DefinirAuthorization() { naoImplementado("Authorization"); }
void TBoletoWSSOAP::GerarHeader() { naoImplementado("GerarHeader"); }
void TBoletoWSSOAP::GerarDados() { naoImplementado("GerarDados"); }
std::string TBoletoWSSOAP::DefinirNamespace() { naoImplementado("DefinirServicoEAction"); }

// SaidaHash picks the form of the SHA-256 digest: 0 gives 64 hex digits, 1 gives 44 Base64
// characters, any other value the 32 raw bytes.
std::string TBoletoWSSOAP::CalcularHash(std::string_view texto) {
    const std::string d = rtl::HashBytes(rtl::THashAlgorithm::SHA256, texto);
    if (SaidaHash == 0) return rtl::HashHex(rtl::THashAlgorithm::SHA256, texto, true);
    if (SaidaHash == 1) return rtl::Trim(rtl::Base64Encode(d));
    return d;
}

std::string TBoletoWSSOAP::GerarRemessa() {
    // The generator is a member and keeps its text between titles; without this, the second title
    // would follow the first one's XML.
    Gerador.Clear();
    DefinirRootElement();
    // RootElement is written raw and may carry attributes, which is why the closing name has a
    // field of its own. Each tag is written only if its field is filled, so a bank class sets both
    // or neither.
    if (!RootElement.empty()) Gerador.Raw("<" + RootElement + ">");
    GerarHeader();
    GerarDados();
    if (!FechaRootElement.empty()) Gerador.Raw("</" + FechaRootElement + ">");
    DadosEnvio = Gerador.Result();
    return DadosEnvio;
}

bool TBoletoWSSOAP::Enviar() {
    TRetornoEnvioClass* p = BoletoWS->RetornoBancoWS.get();
    if (p) {
        p->CodigoErroSocket = 0;
        p->RetornoHTTP.clear();
    }
    // Cleared before the hooks run, so that a header line left by the previous title is not sent
    // again. A hook that needs one sets it after this point, and Executar chooses its mode by
    // whether it is empty.
    Authorization.clear();
    DefinirURL();
    DefinirEnvelopeSoap();
    // The envelope goes out in UTF-8, the encoding it declares.
    BoletoWS->GravarLog("Comando Enviar: " + NomeClasse(), 1);
    BoletoWS->GravarLog("Envelope Enviar: " + Envelope, 4);
    // Captures by reference, so it reports status_ and RetornoWS as they are when it is called,
    // after a normal return or a throw. A status of 0 means no HTTP answer arrived.
    auto registrar = [&] {
        if (p) {
            p->HTTPResultCode = status_;
            p->RetornoHTTP = rtl::Trim("HTTP_Code=" + std::to_string(status_) + " " + RetornoWS);
        }
        BoletoWS->GravarLog("Retorno Envio: " + NomeClasse(), 1);
        BoletoWS->GravarLog("Código do Envio: " + std::to_string(status_), 1);
        if (status_ >= 200 && status_ <= 202) {
            BoletoWS->GravarLog("Retorno Envio: " + RetornoWS, 4);
        } else {
            const int erro = p ? p->CodigoErroSocket : 0;
            BoletoWS->GravarLog("Retorno Envio: " + (erro > 0 ? "\r\nErrorCode=" + std::to_string(erro) : std::string()) +
                                    "\r\nResult=" + RetornoWS,
                                4);
        }
    };
    try {
        // The result is recorded before the exception goes on, so the reader and the log hold the
        // status and socket error of a failed send too.
        Executar();
    } catch (...) {
        registrar();
        throw;
    }
    registrar();
    // A refusal gets here as false only when Authorization was set; without it, Executar has
    // already thrown for a status outside 200 to 202.
    return status_ >= 200 && status_ <= 202;
}

void TBoletoWSSOAP::Executar() {
    // Reset first, so that a send that fails before any answer does not report the previous
    // title's status and text.
    status_ = 0;
    RetornoWS.clear();
    if (DFeSSL) HTTPSend->SetTimeout(DFeSSL->TimeOut);
    if (DFeSSL && DFeSSL->UseCertificateHTTP) {
        // A key or certificate held in memory wins; the file is read only when the memory value is
        // empty and a path is configured.
        const std::string chave = DFeSSL->GetChavePrivada().empty() && !DFeSSL->ArquivoKEY.empty()
                                      ? rtl::ReadFileBytes(DFeSSL->ArquivoKEY)
                                      : DFeSSL->GetChavePrivada();
        const std::string cert = DFeSSL->GetCertificado().empty() && !DFeSSL->ArquivoCRT.empty()
                                     ? rtl::ReadFileBytes(DFeSSL->ArquivoCRT)
                                     : DFeSSL->GetCertificado();
        if (!chave.empty() && !cert.empty()) HTTPSend->SetClientCertificatePem(cert, chave);
    }
    net::THttpRequest req;
    req.Method = "POST";
    req.Url = URL;
    req.Body = Envelope;
    if (Authorization.empty()) {
        if (!SoapAction.empty()) req.Headers.Add("SOAPAction", "\"" + SoapAction + "\"");
        req.ContentType = MimeType.empty() ? "application/soap+xml; charset=utf-8" : MimeType;
    } else {
        if (!SoapAction.empty()) req.Headers.Add("SOAPAction", "\"" + SoapAction + "\"");
        // Authorization holds a whole header line, split at its first colon: "Authorization:
        // Bearer a:b" gives the name "Authorization" and the value "Bearer a:b". Text with no
        // colon adds no header.
        const size_t dp = Authorization.find(':');
        if (dp != std::string::npos)
            req.Headers.Add(rtl::Trim(Authorization.substr(0, dp)), rtl::Trim(Authorization.substr(dp + 1)));
        req.ContentType = ContentType;
    }
    BoletoWS->GravarLog("URL: [POST] " + URL, 1);
    TRetornoEnvioClass* p = BoletoWS->RetornoBancoWS.get();
    net::THttpResponse r;
    try {
        r = HTTPSend->Execute(req);
    } catch (const net::ENetError& e) {
        // Kept above zero even when the network error has no code, because 0 is what Enviar sets
        // to mean no socket error.
        if (p) p->CodigoErroSocket = e.Codigo > 0 ? e.Codigo : 1;
        throw;
    }
    // Stored before inflating, which throws when the answer exceeds the size limit; the log then
    // still shows the real status.
    status_ = r.StatusCode;
    RetornoWS = DescompactarRespostaWS(r.Body);
    if (Authorization.empty() && (status_ < 200 || status_ > 202))
        throw EREZoBoletoWSException(rtl::Format("Erro Interno: %d\r\nErro HTTP: %d\r\nURL: %s", {0, status_, URL}) +
                                     "\r\n" + r.StatusText + "\r\n" + RetornoWS);
}

bool TRetornoEnvioSOAP::RetornoEnvio(int indice) {
    // Parsed as it came: the parser decodes the entities of the texts.
    try {
        Leitor = xml::TXmlDocument::Parse(RetWS);
    } catch (const std::exception& e) {
        // Not XML: the reader finds nothing, and an answer of success that
        // is not XML is none.
        Leitor = xml::TXmlDocument();
        // The failure is only noted and reading goes on with the empty document; the kept
        // ErroLeitura makes ExigeValores false. A blank answer is not noted as a failure.
        if (!rtl::Trim(RetWS).empty()) LeituraFalhou(e);
    }
    if (!REZoBoleto || REZoBoleto->ListadeBoletos.empty()) return LerListaRetorno();
    // An index outside the list raises std::out_of_range here, before any result is touched.
    Titulo = REZoBoleto->ListadeBoletos.at(static_cast<size_t>(indice)).get();
    return LerRetorno(Titulo->RetornoWeb());
}

// True only for a 2xx answer with a body that parsed. The range is wider than the 200 to 202 that
// Enviar accepts.
bool TRetornoEnvioSOAP::ExigeValores() const {
    return HTTPResultCode >= 200 && HTTPResultCode < 300 && !RetWS.empty() && Leitor.Root() && ErroLeitura.empty();
}

// Catches a SOAP Fault delivered with a 2xx status, which the status alone would pass as success.
// The code and message are stored in the result before the throw, so they remain there for whoever
// handles it. Other statuses return untouched.
void TRetornoEnvioSOAP::RecusarFalhaSOAP(TREZoBoletoRetornoWS& r) const {
    if (HTTPResultCode < 200 || HTTPResultCode >= 300) return;
    TLeituraSOAP l(Leitor);
    const xml::TXmlNode corpo = l.Corpo();
    // Corpo falls back to the root when there is no Body, so the Fault may be that node itself;
    // Grupo looks only below the node it is given.
    const xml::TXmlNode f = corpo && corpo.LocalName() == "Fault" ? corpo : l.Grupo(corpo, "Fault");
    if (!f) return;
    r.CodRetorno = l.Texto(f, "faultcode");
    r.MsgRetorno = l.Texto(f, "faultstring");
    throw EREZoBoletoWSException("Falha SOAP do banco: " + r.CodRetorno + " - " + r.MsgRetorno);
}

// Success is a code made only of zeros: "0" and " 000 " pass, while "", "01" and "0A" do not.
bool CodigoDeSucessoWS(std::string_view codigo) {
    const std::string c = rtl::Trim(codigo);
    return !c.empty() && c.find_first_not_of('0') == std::string::npos;
}

void RejeicaoDoBancoWS(TREZoBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem) {
    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = codigo;
    j.Mensagem = mensagem;
}

// Names a field in messages by its group, such as "titulo/valor", or by the field alone when the
// group is null.
std::string TLeituraSOAP::Chave(const xml::TXmlNode& g, std::string_view nome) {
    return g ? g.LocalName() + "/" + std::string(nome) : std::string(nome);
}

xml::TXmlNode TLeituraSOAP::Corpo() {
    const xml::TXmlNode c = AcharElementoWS(raiz_, "Body", true, documentos_);
    return c ? c : raiz_;
}

// Group names must match in exact case, while Corpo and No ignore case.
xml::TXmlNode TLeituraSOAP::Grupo(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p) {
    const xml::TXmlNode n = AcharElementoWS(g, nome, false, documentos_);
    if (!n && p == ws::Obrigatorio)
        throw EREZoBoletoWSException("Grupo obrigatório ausente na resposta do banco: " + std::string(nome));
    return n;
}

xml::TXmlNode TLeituraSOAP::No(const xml::TXmlNode& g, std::string_view nome) {
    return AcharElementoWS(g, nome, true, documentos_);
}

// A missing element and a blank one count the same: both give an empty text, or raise when the
// field is mandatory. Valor, Data and Inteiro read through here, so that check comes before their
// conversion.
std::string TLeituraSOAP::Texto(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p) {
    const xml::TXmlNode n = No(g, nome);
    std::string t = n ? rtl::Trim(n.Text()) : std::string();
    if (t.empty() && p == ws::Obrigatorio)
        throw EREZoBoletoWSException("Campo obrigatório ausente na resposta do banco: " + Chave(g, nome));
    return t;
}

rtl::Currency TLeituraSOAP::Valor(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p) {
    return ws::ValorTexto(Texto(g, nome, p), Chave(g, nome));
}

rtl::TDateTime TLeituraSOAP::Data(const xml::TXmlNode& g, std::string_view nome, ws::TFormaDataWS forma,
                                  ws::TPresenca p) {
    return ws::DataTexto(Texto(g, nome, p), Chave(g, nome), forma);
}

int64_t TLeituraSOAP::Inteiro(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p) {
    return ws::InteiroTexto(Texto(g, nome, p), Chave(g, nome));
}

xml::TXmlNode AcharElementoWS(const xml::TXmlNode& no, std::string_view nome, bool semCaixa,
                              std::vector<xml::TXmlDocument>& documentos) {
    if (!no) return {};
    // Depth first, in document order: a match nested under the first child is returned before a
    // later direct child of the same name. The starting node itself is not tested, and namespace
    // prefixes are ignored.
    for (xml::TXmlNode f = no.FirstChild(); f; f = f.NextSibling()) {
        const std::string n = f.LocalName();
        if (semCaixa ? rtl::SameTextAscii(n, nome) : n == nome) return f;
        if (xml::TXmlNode r = AcharElementoWS(f, nome, semCaixa, documentos)) return r;
        if (!f.FirstChild()) {
            // A text that is a document of its own (escaped XML inside an element).
            const std::string t = rtl::Trim(f.Text());
            if (t.size() > 2 && t[0] == '<') {
                try {
                    // Kept in the caller's list because the node returned belongs to this
                    // document, which must outlive the call. Text that begins with "<" but does
                    // not parse is passed over as plain text and the search goes on.
                    documentos.push_back(xml::TXmlDocument::Parse(t));
                    const xml::TXmlNode raiz = documentos.back().Root();
                    const std::string rn = raiz.LocalName();
                    // Tested here because the recursive call looks only below the node it
                    // receives.
                    if (semCaixa ? rtl::SameTextAscii(rn, nome) : rn == nome) return raiz;
                    if (xml::TXmlNode r = AcharElementoWS(raiz, nome, semCaixa, documentos)) return r;
                } catch (const std::exception&) {
                }
            }
        }
    }
    return {};
}

}  // namespace quarv::boleto
