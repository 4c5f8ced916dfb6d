/*
 * Looks up a Brazilian postal code over HTTP and turns the JSON answer into an address record. The
 * client is set up with a provider number and base address; each look-up then checks the provider,
 * reduces the input to digits, sends one GET and sorts the reply into nothing found, an ECEP or
 * one address. Errors raised by the HTTP call itself pass through unchanged, so callers can tell
 * an unreachable service from a bad answer.
 */
#include "platform/net/Cep.h"

#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Strings.h"

namespace net {

namespace {

// Indexed by the TWebServiceCEP value, so the order must match the enum: entry 10 is "ViaCep". A
// new provider needs its name here and, since NomeWebServiceCEP checks against BrasilAPI as the
// last one, a new upper bound there.
constexpr const char* kNomesWebServiceCEP[] = {
    "Nenhum",  "BuscarCep", "CepLivre",      "RepublicaVirtual", "Bases4you", "RNSolucoes", "KingHost", "ByJG",
    "Correios", "DevMedia", "ViaCep", "CorreiosSIGEP", "CepAberto", "WSCep", "OpenCep", "BrasilAPI"};

// Keeps the ASCII digits and drops the rest: "01.001-000" becomes "01001000".
std::string digitosCEP(std::string_view cep) {
    std::string r;
    for (char c : cep)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

}  // namespace

std::string NomeWebServiceCEP(int webService) {
    if (webService < 0 || webService > static_cast<int>(TWebServiceCEP::BrasilAPI)) return {};
    return kNomesWebServiceCEP[webService];
}

// The provider number is not checked here; an unusable one is refused at the first BuscarPorCEP.
TCEPCliente::TCEPCliente(int webService, std::string chaveAcesso)
    : webService_(webService), chave_(std::move(chaveAcesso)), urlBase_(UrlPadraoViaCep),
      http_(std::make_unique<THttpClient>()) {
    http_->SetTimeout(15000);
    http_->SetConnectTimeout(10000);
}

// Defined here because the header only forward-declares THttpClient, and unique_ptr needs the
// complete type to delete it.
TCEPCliente::~TCEPCliente() = default;

void TCEPCliente::SetUrlBase(const std::string& url) {
    const std::string u = rtl::Trim(url);
    const std::string minusc = rtl::LowerCase(u);
    if (minusc.rfind("https://", 0) != 0 && minusc.rfind("http://", 0) != 0)
        throw ECEP("Endereço do serviço de CEP inválido: " + u + " (use http ou https)");
    urlBase_ = u;
    while (!urlBase_.empty() && urlBase_.back() == '/') urlBase_.pop_back();
}

void TCEPCliente::SetTimeout(int ms) { http_->SetTimeout(ms); }

THttpClient& TCEPCliente::Http() { return *http_; }

std::vector<TEnderecoCEP> TCEPCliente::BuscarPorCEP(std::string_view cep) {
    // Checked before the digits, so an unavailable provider raises even for a malformed CEP.
    if (webService_ != static_cast<int>(TWebServiceCEP::ViaCep)) {
        const std::string nome = NomeWebServiceCEP(webService_);
        // An empty name means a number outside the table, which is reported like 0.
        if (webService_ == 0 || nome.empty()) throw ECEP("Nenhum serviço de CEP definido");
        throw ECEP("O serviço de CEP \"" + nome + "\" não está disponível nesta versão.");
    }
    const std::string digitos = digitosCEP(cep);
    if (digitos.size() != 8) return {};
    // Only digits go into the path: the typed text never shapes the address.
    const THttpResponse resp = http_->Get(urlBase_ + "/ws/" + digitos + "/json/");
    // These two statuses count as "no such CEP", so they must be handled before the general error
    // test below.
    if (resp.StatusCode == 400 || resp.StatusCode == 404) return {};
    if (resp.StatusCode == 429)
        throw ECEP("O serviço de CEP recusou a consulta por excesso de consultas (HTTP 429): tente de novo em "
                   "alguns minutos.");
    if (!resp.Ok())
        throw ECEP("Erro ao consultar o CEP: o serviço respondeu " + std::to_string(resp.StatusCode) + " " +
                   resp.StatusText);
    json::TJSONObject o;
    try {
        // Read in the charset the answer declares (a Latin-1 answer is one).
        o = json::TJSONObject::Parse(resp.TextoUtf8());
    } catch (const rtl::Exception& e) {
        throw ECEP("Resposta inválida do serviço de CEP: " + e.Message());
    }
    // An unknown CEP: {"erro": true} (some versions write "true" as text).
    if (const json::TJSONValue* erro = o.Find("erro"); erro && !erro->IsNull()) {
        // A real boolean is taken as it is; anything else counts only if its text is "true" in any
        // letter case. {"erro": false} goes on to the address.
        if (erro->IsBoolean() ? erro->AsBoolean() : rtl::LowerCase(erro->AsString()) == "true") return {};
    }
    // Missing or null keys leave empty strings. TipoLogradouro is not filled, as the street type
    // comes inside "logradouro".
    TEnderecoCEP e;
    e.CEP = o.GetString("cep");
    e.Logradouro = o.GetString("logradouro");
    e.Complemento = o.GetString("complemento");
    e.Bairro = o.GetString("bairro");
    e.Municipio = o.GetString("localidade");
    e.UF = o.GetString("uf");
    e.IBGE_Municipio = o.GetString("ibge");
    return {e};
}

}  // namespace net
