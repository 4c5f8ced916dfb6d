/*
 * Answers HTTP requests in tests with handlers that each test registers. The constructor sends GET
 * and POST on any path to Responder, which picks a handler by SOAP action first and by method and
 * path after that. The two route tables share one mutex, so routes can be added while requests are
 * being answered. The static helpers build the replies a handler returns and take apart the
 * envelopes it receives.
 */
#include "fiscal/nfse/testing/ServidorCidade.h"

namespace quarv::nfse::teste {

TServidorCidade::TServidorCidade(net::teste::TOpcoesServidorTeste opcoes) : FServidor(std::move(opcoes)) {
    // The handlers capture this object, so it must stay at the same address while the server runs.
    for (const char* metodo : {"GET", "POST"})
        FServidor.Rota(metodo, "*", [this](const TRequisicaoTeste& q) { return Responder(q); });
}

// Registering the same action again replaces its handler. The action is written without quotes,
// since AcaoDe removes them before the lookup.
void TServidorCidade::RotaAcao(const std::string& acao, TRespondedor r) {
    std::lock_guard<std::mutex> t(FTrava);
    FAcoes[acao] = std::move(r);
}

void TServidorCidade::Rota(const std::string& metodo, const std::string& caminho, TRespondedor r) {
    std::lock_guard<std::mutex> t(FTrava);
    FCaminhos[{metodo, caminho}] = std::move(r);
}

// A SOAPAction header wins over the content type. With the type application/soap+xml;
// action="abc"; charset=utf-8, the text after the seven characters of action= is cut at the
// semicolon and loses its quotes, giving abc.
std::string TServidorCidade::AcaoDe(const TRequisicaoTeste& q) {
    auto semAspas = [](std::string s) {
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
        return s;
    };
    const std::string cabecalho = q.Cabecalho("SOAPAction");
    if (!cabecalho.empty()) return semAspas(cabecalho);
    const std::string tipo = q.Cabecalho("Content-Type");
    const size_t p = tipo.find("action=");
    if (p == std::string::npos) return {};
    std::string a = tipo.substr(p + 7);
    const size_t fim = a.find(';');
    if (fim != std::string::npos) a = a.substr(0, fim);
    return semAspas(a);
}

TRespostaTeste TServidorCidade::Responder(const TRequisicaoTeste& q) {
    TRespondedor r;
    {
        // The handler is copied under the lock and called after it is released. A handler may
        // therefore register further routes, which would deadlock on this non-recursive mutex if
        // it were still held.
        std::lock_guard<std::mutex> t(FTrava);
        const auto a = FAcoes.find(AcaoDe(q));
        if (a != FAcoes.end()) {
            r = a->second;
        } else {
            // The query is cut off before the lookup, so /nota?id=1 finds the route of /nota, and
            // a route registered with a question mark would never match.
            std::string caminho = q.Caminho;
            const size_t p = caminho.find('?');
            if (p != std::string::npos) caminho.resize(p);
            auto c = FCaminhos.find({q.Metodo, caminho});
            if (c == FCaminhos.end()) c = FCaminhos.find({q.Metodo, "*"});
            if (c != FCaminhos.end()) r = c->second;
        }
    }
    // An empty function means that no route matched.
    if (r) return r(q);
    TRespostaTeste n;
    n.Status = 404;
    n.Corpo = "Not Found";
    return n;
}

TRespostaTeste TServidorCidade::Soap11(const std::string& corpo, int status) {
    TRespostaTeste a;
    a.Status = status;
    a.ContentType = "text/xml; charset=utf-8";
    // The body is inserted as markup, so the caller escapes any plain text in it.
    a.Corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
              corpo + "</soap:Body></soap:Envelope>";
    return a;
}

TRespostaTeste TServidorCidade::FalhaSoap11(const std::string& codigo, const std::string& texto, int status) {
    return Soap11("<soap:Fault><faultcode>" + codigo + "</faultcode><faultstring>" + texto +
                      "</faultstring></soap:Fault>",
                  status);
}

TRespostaTeste TServidorCidade::FalhaSoap12(const std::string& codigo, const std::string& texto, int status) {
    // SOAP 1.2 has its own content type, namespace and fault layout, so this cannot be built on
    // Soap11. The standard codes are qualified names and need the soap: prefix, as in soap:Sender.
    TRespostaTeste a;
    a.Status = status;
    a.ContentType = "application/soap+xml; charset=utf-8";
    a.Corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
              "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault><soap:Code><soap:Value>" +
              codigo + "</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"pt\">" + texto +
              "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
    return a;
}

TRespostaTeste TServidorCidade::Json(const std::string& corpo, int status) { return Texto(corpo, "application/json", status); }

TRespostaTeste TServidorCidade::Texto(const std::string& corpo, const std::string& tipo, int status) {
    TRespostaTeste a;
    a.Status = status;
    a.ContentType = tipo;
    a.Corpo = corpo;
    return a;
}

std::string TServidorCidade::CorpoSoap(const std::string& envelope) {
    for (const char* p : {"soapenv:", ""}) {
        const std::string abre = "<" + std::string(p) + "Body>", fecha = "</" + std::string(p) + "Body>";
        const size_t a = envelope.find(abre), b = envelope.rfind(fecha);
        // The first opening tag and the last closing tag are paired, so a Body nested in the
        // message stays in the result. The order check also keeps the unsigned length below from
        // wrapping round when the closing tag comes first.
        if (a != std::string::npos && b != std::string::npos && b >= a + abre.size())
            return envelope.substr(a + abre.size(), b - a - abre.size());
    }
    return {};
}

}  // namespace quarv::nfse::teste
