/*
 * Plays the tax authority for the tests: a local HTTPS server passes POST requests to the handler
 * given at construction, and the functions here help read the request and build the answer.
 * LerPedido extracts the message and lists protocol mismatches without stopping, Valido and
 * GrupoValido check texts against the schema folder, and EnvelopeResposta wraps a reply. Errors,
 * counts and request texts are read through accessors that copy them under `trava`, so whatever
 * fills them while the server runs must hold the same mutex. The distribution helpers page
 * documents by NSU and check what was saved on disk.
 */
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"

namespace quarv::teste {

namespace {
const std::string SOAP12 = "http://www.w3.org/2003/05/soap-envelope";
}

std::string Agora(int adiantarSegundos) {
    // Brasília's clock, whatever the machine's zone.
    const std::time_t t = std::time(nullptr) + adiantarSegundos - 3 * 3600;
    std::tm tm{};
    // The three hours are already off t, so it is broken down as UTC: 13:20:30 UTC prints as
    // 10:20:30-03:00. A local-time conversion would shift it again.
    gmtime_r(&t, &tm);
    char b[40];
    std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
    return b;
}

std::string AgoraDaAutoridade(int cUF, std::initializer_list<int> amazonicos, int adiantarSegundos) {
    const bool amazonico = std::find(amazonicos.begin(), amazonicos.end(), cUF) != amazonicos.end();
    // One flag picks both the hours taken off here and the suffix written below; if they
    // disagreed, the text would name another instant. 13:20:30 UTC becomes 09:20:30-04:00 for a
    // listed state.
    const int horas = amazonico ? 4 : 3;
    const std::time_t t = std::time(nullptr) + adiantarSegundos - horas * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char b[40];
    std::strftime(b, sizeof b, amazonico ? "%Y-%m-%dT%H:%M:%S-04:00" : "%Y-%m-%dT%H:%M:%S-03:00", &tm);
    return b;
}

int UFDoPedido(std::string_view pedido, int padrao) {
    auto digitos = [&](size_t i) {
        return i + 2 <= pedido.size() && pedido[i] >= '0' && pedido[i] <= '9' && pedido[i + 1] >= '0' &&
               pedido[i + 1] <= '9';
    };
    // The order of this list decides, not the position in the text, and just the first occurrence
    // of each marker is tried. An access key opens with the state code, so a chNFe starting 3526
    // gives 35; a marker not followed by two digits is passed over.
    for (std::string_view marca : {"Id=\"NFe", "Id=\"CTe", "Id=\"MDFe", "<chNFe>", "<chCTe>", "<chMDFe>"}) {
        const size_t i = pedido.find(marca);
        if (i != std::string_view::npos && digitos(i + marca.size()))
            return (pedido[i + marca.size()] - '0') * 10 + (pedido[i + marca.size() + 1] - '0');
    }
    for (std::string_view marca : {"<cUF>", "<cOrgao>", "<cUFAutor>"}) {
        const size_t i = pedido.find(marca);
        if (i != std::string_view::npos && digitos(i + marca.size()))
            return (pedido[i + marca.size()] - '0') * 10 + (pedido[i + marca.size() + 1] - '0');
    }
    return padrao;
}

// The width is a minimum: Digitos(3, 7) gives 007, but Digitos(3, 1234) stays 1234.
std::string Digitos(std::size_t n, long long v) {
    char b[40];
    std::snprintf(b, sizeof b, "%0*lld", static_cast<int>(n), v);
    return b;
}

// `corpo` goes in unescaped, so it must already be well-formed XML. Its unprefixed elements
// inherit ns, the default namespace declared on the result element.
std::string EnvelopeResposta(std::string_view resultado, std::string_view ns, std::string_view corpo,
                             std::string_view prefixo) {
    const std::string p(prefixo), r(resultado);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + p + ":Envelope xmlns:" + p + "=\"" + SOAP12 + "\"><" + p +
           ":Body><" + r + " xmlns=\"" + std::string(ns) + "\">" + std::string(corpo) + "</" + r + "></" + p +
           ":Body></" + p + ":Envelope>";
}

std::string FalhaSoap() {
    return "<soap:Envelope xmlns:soap=\"" + SOAP12 +
           "\"><soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
           "<soap:Reason><soap:Text xml:lang=\"pt\">Erro interno</soap:Text></soap:Reason></soap:Fault></soap:Body>"
           "</soap:Envelope>";
}

std::string RespostaDistribuicao(const std::string& ns,
                                 const std::vector<std::pair<std::string, std::string>>& documentos,
                                 const std::string& pedido) {
    // After the query's ultNSU, at most 50 a query, as the service answers.
    long long desde = 0;
    // The leading 0 makes an empty ultNSU read as 0, where stoll alone would throw.
    if (const size_t a = pedido.find("ultNSU>"); a != std::string::npos)
        desde = std::stoll("0" + pedido.substr(a + 7, pedido.find('<', a) - a - 7));
    const long long total = static_cast<long long>(documentos.size());
    std::string lote;
    long long nsu = std::min(desde, total);
    // nsu is the zero-based index of the next document, whose NSU is nsu + 1. With 120 documents
    // and ultNSU 50 it sends NSUs 51 to 100 and stops at 100, the ultNSU for the next query. A
    // query beyond the end was cut to the total above, so it gets no documents.
    for (; nsu < total && nsu - desde < 50; ++nsu) {
        const auto& [schema, documento] = documentos[static_cast<size_t>(nsu)];
        lote += "<docZip NSU=\"" + Digitos(15, nsu + 1) + "\" schema=\"" + schema + "\">" +
                rtl::Base64Encode(rtl::GzipCompress(documento)) + "</docZip>";
    }
    const bool achou = !lote.empty();
    return "<retDistDFeInt xmlns=\"" + ns + "\" versao=\"1.00\"><tpAmb>2</tpAmb><verAplic>AN-FALSA</verAplic><cStat>" +
           std::string(achou ? "138" : "137") + "</cStat><xMotivo>" +
           (achou ? "Documento localizado" : "Nenhum documento localizado") + "</xMotivo><dhResp>" +
           Agora().substr(0, 19) + "</dhResp><ultNSU>" + Digitos(15, nsu) + "</ultNSU><maxNSU>" + Digitos(15, total) +
           "</maxNSU>" + (achou ? "<loteDistDFeInt>" + lote + "</loteDistDFeInt>" : std::string()) +
           "</retDistDFeInt>";
}

std::string DocumentoHostil(const std::string& xml, const std::string& prefixo, const std::string& chave) {
    return rtl::StringReplace(xml, "Id=\"" + prefixo + chave + "\"",
                              "Id=\"" + prefixo + "../../../../../.." + CaminhoHostil(chave) + "\"", rtl::rfReplaceAll);
}

// The first 20 characters of an NF-e key are state, year and month, and issuer, so keys equal in
// these share one file.
std::string CaminhoHostil(const std::string& chave) { return "/tmp/quarv-hostil-" + chave.substr(0, 20); }

std::string ProblemaDaDistribuicao(const std::vector<std::string>& salvos, const std::string& nome,
                                   const std::string& pasta, const std::string& chave) {
    // Tested first, so a stray file is reported even when the saved list looks right; one left by
    // an earlier run counts too. The size test must stay ahead of salvos[0].
    if (rtl::FileExists(CaminhoHostil(chave))) return "hostile document written at " + CaminhoHostil(chave);
    if (salvos.size() != 1) return std::to_string(salvos.size()) + " files saved";
    const std::string& s = salvos[0];
    if (rtl::ExtractFileName(s) != nome) return "saved as " + s;
    if (s.rfind(pasta, 0) != 0) return "saved outside " + pasta + ": " + s;
    if (!rtl::FileExists(s)) return "not written: " + s;
    return {};
}

// `servidor` is the last member declared, so it is destroyed first, while the mutex and the
// records still exist for a handler that uses them.
TServidorFiscalFalso::TServidorFiscalFalso(std::string pasta, net::teste::TManipulador atender)
    : pastaSchemas(std::move(pasta)) {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    servidor = std::make_unique<net::teste::TServidorTeste>(o);
    servidor->Rota("POST", "*", std::move(atender));
}

std::string TServidorFiscalFalso::Url(const std::string& caminho) const { return servidor->Url("/" + caminho); }

std::vector<std::string> TServidorFiscalFalso::Erros() const {
    // The returned copy is made before the lock is released, so the caller can walk it while
    // requests still arrive.
    std::lock_guard l(trava);
    return erros;
}

int TServidorFiscalFalso::Requisicoes(const std::string& servico) const {
    std::lock_guard l(trava);
    auto it = requisicoes.find(servico);
    return it == requisicoes.end() ? 0 : it->second;
}

std::vector<std::string> TServidorFiscalFalso::Pedidos(const std::string& servico) const {
    std::lock_guard l(trava);
    auto it = pedidos.find(servico);
    return it == pedidos.end() ? std::vector<std::string>{} : it->second;
}

bool TServidorFiscalFalso::Valido(const std::string& texto, const std::string& schema, std::string& d) const {
    return xml::ValidarXml(texto, pastaSchemas + "/" + schema, d);
}

// Cut out of its document, a group may lack the namespace it inherited. When no xmlns appears
// before the first '>' (npos, the largest value, also counts as after it), ns is inserted right
// behind the tag name, at 1 for the '<' plus the name's length.
bool TServidorFiscalFalso::GrupoValido(const xml::TXmlNode& grupo, const std::string& ns, const std::string& schema,
                                       std::string& d) const {
    std::string texto = grupo ? grupo.OuterXml() : std::string();
    if (texto.empty()) {
        d = "grupo ausente";
        return false;
    }
    // Its namespace is the document's, declared above it.
    if (texto.find(" xmlns=") > texto.find('>')) texto.insert(1 + grupo.Name().size(), " xmlns=\"" + ns + "\"");
    return Valido(texto, schema, d);
}

TServidorFiscalFalso::TPedidoSoap TServidorFiscalFalso::LerPedido(
    const net::teste::TRequisicaoTeste& q, const std::string& nome, const std::string& ns, const std::string& acao,
    std::string_view elemento, bool zipado, std::string_view interno,
    const std::function<void(const xml::TXmlNode&)>& cabecalho, std::vector<std::string>& problemas) {
    const auto doc = xml::TXmlDocument::Parse(q.Corpo);
    if (doc.Root().NamespaceURI() != SOAP12) problemas.push_back(nome + ": not SOAP 1.2");
    if (cabecalho) cabecalho(doc.Root().Child("Header"));
    const auto body = doc.Root().Child("Body");
    const auto dados = elemento.empty() ? body.FirstChild() : body.Child(elemento);
    if (!dados) throw std::runtime_error("no " + std::string(elemento.empty() ? "body element" : elemento));
    TPedidoSoap r;
    const std::string local = dados.LocalName();
    // An element name ending in Zip marks the message as zipped and also adds ZIP to the expected
    // action. `zipado` alone covers a service whose content is zipped under a plain name, and
    // leaves the action as it is.
    const bool zipNoNome = local.size() > 3 && local.compare(local.size() - 3, 3, "Zip") == 0;
    r.Zipado = zipado || zipNoNome;
    const std::string tipo = q.Cabecalho("Content-Type");
    if (tipo.find("application/soap+xml") == std::string::npos ||
        tipo.find("action=\"" + ns + "/" + acao + (zipNoNome ? "ZIP" : "") + "\"") == std::string::npos)
        problemas.push_back(nome + ": content type " + tipo);
    if (dados.NamespaceURI() != ns) problemas.push_back(nome + ": body namespace " + dados.NamespaceURI());
    if (r.Zipado) {
        r.Mensagem = rtl::Inflate(rtl::Base64Decode(rtl::Trim(dados.Text())));
        return r;
    }
    auto msg = dados.FirstChild();
    if (!interno.empty() && msg.LocalName() == interno) msg = msg.FirstChild();
    // The message as sent (its namespace declared on it).
    const std::string fecho = "</" + msg.Name() + ">";
    // The parsed tree tells which element is the message, but its text is cut from the raw body,
    // so spacing and attribute order stay as sent. rfind takes the last closing tag, which keeps
    // nested elements of the same name inside. A self-closed message has no closing tag and is
    // serialized from the tree.
    const size_t a = q.Corpo.find("<" + msg.Name());
    const size_t b = q.Corpo.rfind(fecho);
    r.Mensagem = a == std::string::npos || b == std::string::npos ? msg.StandaloneXml()
                                                                  : q.Corpo.substr(a, b + fecho.size() - a);
    return r;
}

}  // namespace quarv::teste
