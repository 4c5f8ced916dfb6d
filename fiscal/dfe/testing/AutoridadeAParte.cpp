/*
 * Builds, by plain string concatenation, the SOAP answers an authority would send for a transport
 * document, and runs the HTTPS server that hands them out. A test reads the key and digest from
 * its signed document, has a protocol or event registration composed around them, wraps it in an
 * envelope and queues the result for a path. The server's handler records each POST body and then
 * takes the path's next queued answer, its permanent one, or a 500. The queues, permanent answers
 * and recorded bodies share one mutex between the handler and the calling test. The helpers that
 * run xmllint, gzip and base64 pass their input through files in the test's folder.
 */
#include "fiscal/dfe/testing/AutoridadeAParte.h"

#include <cstdio>
#include <ctime>
#include <regex>
#include <utility>

#include "platform/xml/testing/TestCertificates.h"

namespace quarv::teste {

// The three hours come off the epoch value before gmtime_r, so the UTC fields already read as
// Brasília's clock and the literal "-03:00" agrees with them whatever zone the machine is set to.
// At 12:00:00 UTC the text ends in "09:00:00-03:00".
std::string AgoraBrasilia(int segundos) {
    const std::time_t t = std::time(nullptr) - 3 * 3600 + segundos;
    std::tm u{};
    gmtime_r(&t, &u);
    char b[40];
    std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S-03:00", &u);
    return b;
}

// The exit status from pclose is dropped, so a caller that needs it must have the command print
// it, as Xmllint does with its "rc=" line. A pipe that can't be opened gives an empty text.
std::string SaidaDoComando(const std::string& comando) {
    std::string r;
    if (FILE* f = ::popen(comando.c_str(), "r")) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) r.append(b, n);
        ::pclose(f);
    }
    return r;
}

std::string Xmllint(const std::string& pasta, const std::string& texto, const std::string& schema) {
    const std::string arq = pasta + "/xmllint-entrada.xml";
    xml::teste::GravarArquivo(arq, texto);
    // xmllint reports on stderr, hence the 2>&1; the echo adds the exit code as a last line, and
    // --nonet keeps schema imports from being fetched over the network. On failure the whole
    // output is returned, so the test's message shows the reasons.
    const std::string r =
        SaidaDoComando("xmllint --noout --nonet --schema '" + schema + "' '" + arq + "' 2>&1; echo \"rc=$?\"");
    return r.find("rc=0") != std::string::npos ? std::string() : r;
}

std::string DocZipDoSistema(const std::string& pasta, const std::string& doc, int largura) {
    const std::string arq = pasta + "/doczip-entrada.xml";
    xml::teste::GravarArquivo(arq, doc);
    // The n option leaves the file name and time out of the gzip header, so equal documents give
    // equal text. Trailing line ends are trimmed afterwards, while the inner ones made by a
    // non-zero width stay.
    std::string r = SaidaDoComando("gzip -9nc '" + arq + "' | base64 -w" + std::to_string(largura));
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
}

// Index 30 lies inside the document number, so state, month and issuer stay as they were. A 9
// becomes 1 and any other digit goes up by one, so the result differs from the input. A text that
// isn't 44 long comes back unchanged, which the caller in the header catches by comparing the two
// keys.
std::string OutraChaveDoEmitente(std::string chave) {
    if (chave.size() != 44) return chave;
    chave[30] = chave[30] == '9' ? '1' : static_cast<char>(chave[30] + 1);
    int soma = 0, peso = 2;
    // Index 42, just left of the check digit, has weight 2; the weight grows to 9 at index 35 and
    // starts again from 2 at index 34.
    for (int i = 42; i >= 0; --i) {
        soma += (chave[static_cast<size_t>(i)] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which don't fit in one digit, so they become 0; a
    // remainder of 4 gives 7.
    chave[43] = static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
    return chave;
}

// The value goes in as it stands, without escaping, so it must already be valid XML content.
std::string Elemento(const std::string& prefixo, const std::string& nome, const std::string& valor) {
    const std::string p = prefixo.empty() ? "" : prefixo + ":";
    return "<" + p + nome + ">" + valor + "</" + p + nome + ">";
}

// No namespace is declared on the protocol: its prefix, or the default namespace, must come from
// the root that encloses it. When signed, the same id goes into infProt and into the signature's
// Reference, for example "CTe135270000077777", and the signature follows infProt as its sibling.
std::string ProtocoloDoTransporte(const std::string& doc, const std::string& versao, const std::string& chave,
                                  const std::string& digVal, const std::string& nProt, const std::string& prefixo,
                                  bool assinado) {
    const std::string p = prefixo.empty() ? "" : prefixo + ":";
    auto e = [&](const std::string& nome, const std::string& valor) { return Elemento(prefixo, nome, valor); };
    const std::string id = doc + nProt;
    const std::string motivo = "Autorizado o uso do " + doc;
    return "<" + p + "prot" + doc + " versao=\"" + versao + "\"><" + p + "infProt" +
           (assinado ? " Id=\"" + id + "\"" : std::string()) + ">" + e("tpAmb", "2") +
           e("verAplic", "SP-" + doc + "-1") + e("ch" + doc, chave) + e("dhRecbto", AgoraBrasilia()) +
           e("nProt", nProt) + e("digVal", digVal) + e("cStat", "100") + e("xMotivo", motivo) + "</" + p + "infProt>" +
           (assinado ? AssinaturaDaAutoridade(id, !prefixo.empty()) : std::string()) + "</" + p + "prot" + doc + ">";
}

// Returns two siblings, infEvento and its signature, so the caller must supply the enclosing
// retEvento element and the namespaces. The sequence number is fixed at 1.
std::string RegistroDoEvento(const std::string& doc, const std::string& chave, const std::string& tpEvento,
                             const std::string& xEvento, const std::string& nProt, const std::string& prefixo) {
    const std::string p = prefixo.empty() ? "" : prefixo + ":";
    auto e = [&](const std::string& nome, const std::string& valor) { return Elemento(prefixo, nome, valor); };
    const std::string id = "ID" + nProt;
    return "<" + p + "infEvento Id=\"" + id + "\">" + e("tpAmb", "2") + e("verAplic", "SP-" + doc + "-1") +
           e("cOrgao", "35") + e("cStat", "135") + e("xMotivo", "Evento registrado e vinculado ao " + doc) +
           e("ch" + doc, chave) + e("tpEvento", tpEvento) + e("xEvento", xEvento) + e("nSeqEvento", "1") +
           e("dhRegEvento", AgoraBrasilia(2)) + e("nProt", nProt) + "</" + p + "infEvento>" +
           AssinaturaDaAutoridade(id, !prefixo.empty());
}

// Each value is the first match in the text and stays empty when nothing matches. The Id must be
// in double quotes with exactly 44 digits after the prefix, and DigestValue must be written
// without a namespace prefix.
TChaveEDigest ChaveEDigest(const std::string& assinado, const std::string& doc) {
    TChaveEDigest r;
    std::smatch m;
    if (std::regex_search(assinado, m, std::regex("Id=\"" + doc + "([0-9]{44})\""))) r.Chave = m[1];
    if (std::regex_search(assinado, m, std::regex("<DigestValue>([^<]+)</DigestValue>"))) r.Digest = m[1];
    return r;
}

std::string ConsultaAutorizada(const std::string& doc, const std::string& ns, const std::string& versao,
                               const std::string& resultado, const std::string& wsdl, const std::string& chave,
                               const std::string& digVal, const std::string& nProt, const std::string& prefixo) {
    const std::string p = prefixo.empty() ? "" : prefixo + ":";
    // The result element around the payload sets the wsdl namespace as the default, so an
    // unprefixed payload has to declare its own again or its elements would fall into the
    // service's namespace.
    const std::string decl = prefixo.empty() ? " xmlns=\"" + ns + "\"" : " xmlns:" + prefixo + "=\"" + ns + "\"";
    auto e = [&](const std::string& nome, const std::string& valor) { return Elemento(prefixo, nome, valor); };
    const std::string motivo = "Autorizado o uso do " + doc;
    // Left unsigned, so the root needs no "ds" declaration even when the payload is prefixed.
    const std::string prot = ProtocoloDoTransporte(doc, versao, chave, digVal, nProt, prefixo, false);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><" + resultado + " xmlns=\"" + wsdl + "\"><" + p + "retConsSit" + doc + decl + " versao=\"" + versao +
           "\">" + e("tpAmb", "2") + e("verAplic", "SP-" + doc + "-1") + e("cStat", "100") + e("xMotivo", motivo) +
           e("cUF", "35") + prot + "</" + p + "retConsSit" + doc + "></" + resultado + "></soap:Body></soap:Envelope>";
}

// Only the Reference URI follows the argument; digest, signature and certificate are the same for
// every id.
std::string AssinaturaDaAutoridade(const std::string& id, bool prefixada) {
    const std::string p = prefixada ? "ds:" : "";
    auto a = [&](const std::string& nome, const std::string& alg) {
        return "<" + p + nome + " Algorithm=\"" + alg + "\"/>";
    };
    return "<" + p + "Signature" + (prefixada ? "" : " xmlns=\"http://www.w3.org/2000/09/xmldsig#\"") + "><" + p +
           "SignedInfo>" + a("CanonicalizationMethod", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315") +
           a("SignatureMethod", "http://www.w3.org/2000/09/xmldsig#rsa-sha1") + "<" + p + "Reference URI=\"#" + id +
           "\"><" + p + "Transforms>" + a("Transform", "http://www.w3.org/2000/09/xmldsig#enveloped-signature") +
           a("Transform", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315") + "</" + p + "Transforms>" +
           a("DigestMethod", "http://www.w3.org/2000/09/xmldsig#sha1") + "<" + p +
           "DigestValue>q83vEjRWeJq83vEjRWeJq83vEjQ=</" + p + "DigestValue></" + p + "Reference></" + p + "SignedInfo><" +
           p + "SignatureValue>c2VmYXotc3AgYXNzaW5hdHVyYQ==</" + p + "SignatureValue><" + p + "KeyInfo><" + p +
           "X509Data><" + p + "X509Certificate>TUlJQ2VydGlmaWNhZG9TRUZBWg==</" + p + "X509Certificate></" + p +
           "X509Data></" + p + "KeyInfo></" + p + "Signature>";
}

std::string RespostaDoTransporte(const std::string& ns, const std::string& versao, const std::string& servico,
                                 const std::string& resultado, const std::string& raiz, const std::string& corpo,
                                 const std::string& prefixo) {
    // The parts that go into the body write "ds:" signatures when they have a prefix, so the root
    // declares "ds" in that case; an unprefixed signature declares its namespace itself. The body
    // must therefore be built with the same prefix as is passed here.
    const std::string decl = prefixo.empty() ? " xmlns=\"" + ns + "\""
                                             : " xmlns:" + prefixo + "=\"" + ns +
                                                   "\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"";
    const std::string p = prefixo.empty() ? "" : prefixo + ":";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<env:Body><" + resultado + " xmlns=\"" + ns + "/wsdl/" + servico + "\"><" + p + raiz + decl + " versao=\"" +
           versao + "\">" + corpo + "</" + p + raiz + "></" + resultado + "></env:Body></env:Envelope>";
}

std::string PayloadDaResposta(const std::string& soap, const std::string& resultado) {
    // The search runs on to the end of the opening tag, so its attributes are skipped. When the
    // element is absent, npos + 1 wraps to 0 and the whole text is returned.
    const size_t a = soap.find('>', soap.find("<" + resultado)) + 1;
    return soap.substr(a, soap.find("</" + resultado) - a);
}

// The handler captures this and uses the mutex and the maps. The server is the last member
// declared, so it is built after them and destroyed before them; keep it last.
TAutoridadeAParte::TAutoridadeAParte() {
    servidor.Rota("POST", "*", [this](const net::teste::TRequisicaoTeste& q) {
        // The lock is held until the answer is ready, Gerar included, so a Gerar function must not
        // call Responder, Pedidos or UltimoPedido: the mutex isn't recursive.
        std::lock_guard l(trava);
        // Recorded before an answer is looked for, so requests that end in the 500 are counted
        // too.
        pedidos[q.Caminho].push_back(q.Corpo);
        net::teste::TRespostaTeste r;
        TRespostaAParte a;
        // Queued answers go first, in order, and the permanent one serves once the queue is empty:
        // with two queued and one permanent, the third request onwards gets the permanent one.
        if (auto& fila = respostas[q.Caminho]; !fila.empty()) {
            a = std::move(fila.front());
            fila.pop_front();
        } else if (auto f = fixas.find(q.Caminho); f != fixas.end()) {
            // Copied rather than moved, since the next request needs it again; the move of the
            // body below empties just this copy.
            a = f->second;
        } else {
            r.Status = 500;
            r.Corpo = "sem resposta preparada para " + q.Caminho;
            return r;
        }
        r.Corpo = a.Gerar ? a.Gerar(q.Corpo) : std::move(a.Corpo);
        r.ContentType = a.Soap11 ? "text/xml; charset=utf-8" : "application/soap+xml; charset=utf-8";
        r.Fechar = a.Fechar;
        r.CortarEm = a.CortarEm;
        return r;
    });
}

// A second permanent answer for a path replaces the first, while queued ones add up.
void TAutoridadeAParte::Responder(const std::string& caminho, TRespostaAParte r, bool sempre) {
    std::lock_guard l(trava);
    if (sempre) fixas[caminho] = std::move(r);
    else respostas[caminho].push_back(std::move(r));
}

size_t TAutoridadeAParte::Pedidos(const std::string& caminho) {
    std::lock_guard l(trava);
    return pedidos[caminho].size();
}

// Returns a copy made under the lock, as the handler may grow the list later. An empty text means
// either no request or an empty body.
std::string TAutoridadeAParte::UltimoPedido(const std::string& caminho) {
    std::lock_guard l(trava);
    auto& v = pedidos[caminho];
    return v.empty() ? std::string() : v.back();
}

}  // namespace quarv::teste
