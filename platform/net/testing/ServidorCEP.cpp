/*
 * Answers postal-code lookups from a map that tests fill, through one catch-all GET route
 * registered in the constructor. The route checks a forced failure first, then the shape of the
 * path, then the map, and re-encodes only the answer for a CEP that was found. The handler and the
 * setters take the same mutex, so a test may change data or settings while requests are being
 * served.
 */
#include "platform/net/testing/ServidorCEP.h"

#include <regex>

#include "platform/rtl/Encoding.h"

namespace net::teste {

namespace {

// A quote or backslash inside the text gets a backslash before it: a"b becomes "a\"b".
std::string aspasJson(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

TOpcoesServidorTeste opcoesCEP(bool https) {
    TOpcoesServidorTeste o;
    o.Https = https;
    return o;
}

}  // namespace

TServidorCEPTeste::TServidorCEPTeste(bool https) : servidor_(opcoesCEP(https)) {
    servidor_.Rota("GET", "*", [this](const TRequisicaoTeste& req) {
        TRespostaTeste r;
        r.ContentType = "application/json; charset=utf-8";
        std::lock_guard<std::mutex> g(trava_);
        // Tested before the path, so a forced status also covers malformed addresses and unknown
        // numbers.
        if (falha_) {
            r.Status = falha_;
            r.Corpo = "falha";
            return r;
        }
        static const std::regex caminho("^/ws/([0-9]{8})/json/$");
        std::smatch m;
        if (!std::regex_match(req.Caminho, m, caminho)) {
            r.Status = 400;
            r.Corpo = "<html>Bad Request</html>";
            r.ContentType = "text/html";
            return r;
        }
        auto it = ceps_.find(m[1].str());
        if (it == ceps_.end()) {
            r.Corpo = "{\n  \"erro\": true\n}";
            return r;
        }
        const std::string d = it->first;
        const TCEPTeste& c = it->second;
        r.Corpo = "{\"cep\": " + aspasJson(d.substr(0, 5) + "-" + d.substr(5)) +
                  ", \"logradouro\": " + aspasJson(c.Logradouro) + ", \"complemento\": " + aspasJson(c.Complemento) +
                  ", \"unidade\": \"\", \"bairro\": " + aspasJson(c.Bairro) + ", \"localidade\": " +
                  aspasJson(c.Localidade) + ", \"uf\": " + aspasJson(c.UF) + ", \"ibge\": " + aspasJson(c.IBGE) +
                  ", \"gia\": \"\", \"ddd\": \"11\", \"siafi\": \"7107\"}";
        // The body is converted once it is whole, and the charset in the Content-Type has to
        // change with it, or the client would misread accented letters.
        if (latin1_) {
            r.Corpo = rtl::FromUtf8(r.Corpo, rtl::TEncoding::ISO8859_1);
            r.ContentType = "application/json; charset=ISO-8859-1";
        }
        return r;
    });
}

void TServidorCEPTeste::Adicionar(const std::string& digitos, TCEPTeste cep) {
    std::lock_guard<std::mutex> g(trava_);
    // Adding the same digits again replaces the earlier entry.
    ceps_[digitos] = std::move(cep);
}

void TServidorCEPTeste::SetLatin1(bool latin1) {
    std::lock_guard<std::mutex> g(trava_);
    latin1_ = latin1;
}

void TServidorCEPTeste::SetStatusFalha(int status) {
    std::lock_guard<std::mutex> g(trava_);
    falha_ = status;
}

std::string TServidorCEPTeste::Url() const {
    std::string u = servidor_.Url("/");
    u.pop_back();
    return u;
}

}  // namespace net::teste
