/*
 * Looks a company number up in one of two web services and brings both answers into the same
 * TDadosCNPJ. Consultar checks the number, sends a GET through the shared THttpClient and sorts
 * the status; Objeto then parses the body, and LerCNPJWS or LerReceitaWS copies the fields. False
 * means that the service has no data for the number, while other failures leave as exceptions.
 * Provedor is read at each look-up, so it can be changed between calls.
 */
#include "platform/net/ConsultaCNPJ.h"

#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace net {

namespace {

// Keeps ASCII digits only: "11.222.333/0001-81" becomes "11222333000181".
std::string Digitos(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r.push_back(c);
    return r;
}

bool UrlAceita(const std::string& url) {
    return rtl::StartsText("https://", url) || rtl::StartsText("http://", url);
}

// The request paths start with "/", so a base that kept its own would give a double slash.
std::string SemBarraFinal(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// "2023-05-10T03:00:00.000Z", "2000-01-01" or "01/01/2000": the date; 0 when none.
rtl::TDateTime DataServico(std::string_view s) {
    // Ten characters hold the date in each of the accepted forms; the time and its zone are
    // ignored, so no shift of day is made.
    s = s.substr(0, 10);
    rtl::TDateTime d = 0;
    // The fifth character tells the forms apart: "-" in "2000-01-01", a digit in "01/01/2000".
    // Parts that are not numbers become 0 and are left for TryEncodeDate to judge.
    if (s.size() == 10 && s[4] == '-') {
        const int a = rtl::StrToIntDef(s.substr(0, 4), 0), m = rtl::StrToIntDef(s.substr(5, 2), 0),
                  dia = rtl::StrToIntDef(s.substr(8, 2), 0);
        if (rtl::TryEncodeDate(a, m, dia, d)) return d;
        return 0;
    }
    return rtl::TryStrToDate(s, d) ? d : 0;
}

// The answer read in the charset it declares (a Latin-1 answer is one).
json::TJSONObject Objeto(const THttpResponse& r) {
    // The charset conversion is inside the try as well, so an rtl::Exception from it or from the
    // parser reaches the caller as one ECNPJ with the HTTP status.
    try {
        return json::TJSONObject::Parse(r.TextoUtf8());
    } catch (const rtl::Exception&) {
        throw ECNPJ(rtl::Format("Resposta inválida do serviço de consulta de CNPJ (HTTP %d)", {r.StatusCode}));
    }
}

// Too many look-ups (HTTP 429): told, with the wait the service asks for.
void ExigirDentroDoLimite(const THttpResponse& r) {
    if (r.StatusCode != 429) return;
    int segundos = 0;
    std::string texto =
        "O serviço de consulta de CNPJ recusou a consulta por excesso de consultas (HTTP 429): tente de novo";
    // Retry-After may also carry a date by the HTTP standard; that, a missing header or a zero
    // gives the vague wait. "60" gives "em 60 segundos".
    if (rtl::TryStrToInt(rtl::Trim(r.Header("Retry-After")), segundos) && segundos > 0)
        texto += rtl::Format(" em %d segundos", {segundos});
    else
        texto += " em alguns minutos";
    throw ECNPJ(texto + ".");
}

// A null object gives an empty text, so nested look-ups such as the city's name need no check at
// each step.
std::string Texto(const json::TJSONObject* o, std::string_view chave) {
    return o ? rtl::Trim(o->GetString(chave)) : std::string();
}

// The registry's data of one establishment ("estabelecimento").
void LerCNPJWS(const json::TJSONObject& raiz, TDadosCNPJ& d) {
    const json::TJSONObject* e = raiz.GetObject("estabelecimento");
    if (!e) throw ECNPJ("Resposta inválida do serviço de consulta de CNPJ: sem estabelecimento");
    d.CNPJ = Digitos(Texto(e, "cnpj"));
    d.RazaoSocial = Texto(&raiz, "razao_social");
    d.Fantasia = Texto(e, "nome_fantasia");
    d.Abertura = DataServico(Texto(e, "data_inicio_atividade"));
    // The street's kind alone ("RUA") is no street.
    const std::string tipo = Texto(e, "tipo_logradouro"), rua = Texto(e, "logradouro");
    // "RUA" and "DAS FLORES" give "RUA DAS FLORES"; without a kind the street's name stands alone.
    d.Logradouro = rua.empty() ? std::string() : rtl::Trim((tipo.empty() ? "" : tipo + " ") + rua);
    d.Numero = Texto(e, "numero");
    d.Complemento = Texto(e, "complemento");
    d.Bairro = Texto(e, "bairro");
    d.CEP = Texto(e, "cep");
    d.Cidade = Texto(e->GetObject("cidade"), "nome");
    d.UF = Texto(e->GetObject("estado"), "sigla");
    const std::string fone1 = Texto(e, "ddd1") + Texto(e, "telefone1");
    const std::string fone2 = Texto(e, "ddd2") + Texto(e, "telefone2");
    d.Telefone = fone2.empty() ? fone1 : fone1 + " / " + fone2;
    d.Email = Texto(e, "email");
    // Takes the first registration that is active and belongs to the company's own state, so d.UF
    // has to be filled before this loop. An entry that does not say whether it is active counts as
    // active.
    if (const json::TJSONArray* ies = e->GetArray("inscricoes_estaduais")) {
        for (const auto& v : *ies) {
            if (!v.IsObject()) continue;
            const json::TJSONObject& ie = v.AsObject();
            if (!ie.GetBoolean("ativo", true) || !rtl::SameText(Texto(ie.GetObject("estado"), "sigla"), d.UF)) continue;
            d.InscricaoEstadual = Texto(&ie, "inscricao_estadual");
            break;
        }
    }
    d.CNAE = Texto(e->GetObject("atividade_principal"), "id");
    if (d.CNAE.empty()) d.CNAE = Texto(e->GetObject("atividade_principal"), "subclasse");
    d.UltimaAtualizacao = DataServico(Texto(e, "atualizado_em"));
    // The establishment's own date comes first; the company's is used only when that one is
    // missing or unreadable.
    if (d.UltimaAtualizacao == 0) d.UltimaAtualizacao = DataServico(Texto(&raiz, "atualizado_em"));
}

void LerReceitaWS(const json::TJSONObject& o, TDadosCNPJ& d) {
    d.CNPJ = Digitos(Texto(&o, "cnpj"));
    d.RazaoSocial = Texto(&o, "nome");
    d.Fantasia = Texto(&o, "fantasia");
    d.Abertura = DataServico(Texto(&o, "abertura"));
    d.Logradouro = Texto(&o, "logradouro");
    d.Numero = Texto(&o, "numero");
    d.Complemento = Texto(&o, "complemento");
    d.Bairro = Texto(&o, "bairro");
    d.CEP = Texto(&o, "cep");
    d.Cidade = Texto(&o, "municipio");
    d.UF = Texto(&o, "uf");
    d.Telefone = Texto(&o, "telefone");
    d.Email = Texto(&o, "email");
    // The main activity comes as a list here; its first entry is used, and an empty list leaves
    // CNAE empty.
    if (const json::TJSONArray* a = o.GetArray("atividade_principal"); a && a->Count() > 0 && (*a)[0].IsObject())
        d.CNAE = Texto(&(*a)[0].AsObject(), "code");
    d.UltimaAtualizacao = DataServico(Texto(&o, "ultima_atualizacao"));
}

}  // namespace

// Fifteen seconds replace the HTTP client's default of thirty.
TConsultaCNPJ::TConsultaCNPJ() : http_(std::make_unique<THttpClient>()) { http_->SetTimeout(15000); }
// Defined here, where THttpClient is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TConsultaCNPJ::~TConsultaCNPJ() = default;

// A refused address raises before anything is stored, so the former one stays in use. Any provider
// other than cwsReceitaWS, cwsNenhum included, sets the cwsCNPJWS address.
void TConsultaCNPJ::SetUrlBase(TProvedorConsultaCNPJ provedor, const std::string& url) {
    if (!UrlAceita(url)) throw ECNPJ("Endereço do serviço de consulta de CNPJ inválido: " + url);
    (provedor == cwsReceitaWS ? urlReceitaWS_ : urlCNPJWS_) = SemBarraFinal(url);
}

const std::string& TConsultaCNPJ::UrlBase(TProvedorConsultaCNPJ provedor) const {
    return provedor == cwsReceitaWS ? urlReceitaWS_ : urlCNPJWS_;
}

void TConsultaCNPJ::SetTimeout(int ms) { http_->SetTimeout(ms); }
THttpClient& TConsultaCNPJ::Http() { return *http_; }

bool TConsultaCNPJ::Consultar(std::string_view cnpj, TDadosCNPJ& dados) {
    const std::string numero = Digitos(cnpj);
    // Only the count of digits is checked, not the check digits. The test comes before dados is
    // cleared, so a malformed number leaves the caller's data as it was.
    if (numero.size() != 14) throw ECNPJ("CNPJ inválido");
    dados = {};
    THttpHeaders cabecalhos;
    cabecalhos.Add("Accept", "application/json");
    if (Provedor == cwsCNPJWS) {
        const THttpResponse r = http_->Get(SemBarraFinal(urlCNPJWS_) + "/cnpj/" + numero, cabecalhos);
        if (r.StatusCode == 404) return false;   // the registry knows no such number
        // Must come before the general status test, which would report a 429 without the advice to
        // wait.
        ExigirDentroDoLimite(r);
        if (!r.Ok())
            throw ECNPJ(rtl::Format("Serviço de consulta de CNPJ respondeu HTTP %d", {r.StatusCode}));
        LerCNPJWS(Objeto(r), dados);
        if (dados.CNPJ.empty()) dados.CNPJ = numero;   // left out: the number asked, never none
        return true;
    }
    if (Provedor == cwsReceitaWS) {
        const THttpResponse r = http_->Get(SemBarraFinal(urlReceitaWS_) + "/v1/cnpj/" + numero, cabecalhos);
        ExigirDentroDoLimite(r);
        if (!r.Ok())
            throw ECNPJ(rtl::Format("Serviço de consulta de CNPJ respondeu HTTP %d", {r.StatusCode}));
        const json::TJSONObject o = Objeto(r);
        const std::string status = Texto(&o, "status");
        // This service tells an unknown number inside the body, in "status", and not by a 404 as
        // the other does. A status that is neither ERROR nor OK, a missing one included, is a
        // failure and not "no data".
        if (rtl::SameText(status, "ERROR")) return false;
        if (!rtl::SameText(status, "OK")) throw ECNPJ("Resposta inválida do serviço de consulta de CNPJ: " + status);
        LerReceitaWS(o, dados);
        if (dados.CNPJ.empty()) dados.CNPJ = numero;
        return true;
    }
    // Reached with cwsNenhum: no request was sent, though dados has already been emptied.
    throw ECNPJ("Serviço de consulta de CNPJ não definido");
}

}  // namespace net
