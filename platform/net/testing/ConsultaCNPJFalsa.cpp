/*
 * Imitates two CNPJ lookup services for tests, each on its own local server and with its own JSON
 * layout. Both describe the single company in Empresa. The handlers read Empresa and the switches
 * when a request arrives, so a test can change them between requests. Limitar acts on both
 * servers, while each failure switch acts on one. Successful answers pass through resposta, which
 * picks the encoding; error answers are returned directly.
 */
#include "platform/net/testing/ConsultaCNPJFalsa.h"

#include <string_view>

#include "platform/rtl/Encoding.h"

namespace net::teste {

namespace {
// Cuts 14 characters into 2, 3, 3, 4 and 2: "ABCDEFGHIJKLMN" becomes "AB.CDE.FGH/IJKL-MN". Any
// other length comes back unchanged.
std::string Formatado(const std::string& c) {
    if (c.size() != 14) return c;
    return c.substr(0, 2) + "." + c.substr(2, 3) + "." + c.substr(5, 3) + "/" + c.substr(8, 4) + "-" + c.substr(12);
}
// Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
std::string Ultimo(const std::string& caminho) { return caminho.substr(caminho.rfind('/') + 1); }
// A JSON text value, null when empty.
std::string Valor(const std::string& v) { return v.empty() ? "null" : "\"" + v + "\""; }
}  // namespace

TConsultaCNPJFalsa::TConsultaCNPJFalsa()
    : cnpjws_(std::make_unique<TServidorTeste>()), receitaws_(std::make_unique<TServidorTeste>()) {
    cnpjws_->Rota("GET", "*", [this](const TRequisicaoTeste& r) {
        // Tested before everything else: while Limitar is set, the answer is 429 even if the
        // failure switch is on or the CNPJ is unknown.
        if (Limitar)
            return TRespostaTeste{429,
                                  "{\"status\":429,\"titulo\":\"Muitas requisições\",\"detalhes\":\"Excedido o "
                                  "limite máximo de 3 consultas por minuto\"}",
                                  "application/json", {{"Retry-After", "60"}}, 0};
        if (FalharCNPJWS) return TRespostaTeste{500, "{\"status\":500,\"titulo\":\"Erro interno\"}", "application/json", {}, 0};
        const TEmpresaFalsa& e = Empresa;
        // rfind with position 0 is a prefix test. The last path segment must equal the CNPJ
        // exactly as Empresa holds it.
        if (r.Caminho.rfind("/cnpj/", 0) != 0 || Ultimo(r.Caminho) != e.CNPJ)
            return TRespostaTeste{404,
                                  "{\"status\":404,\"titulo\":\"Não Encontrado\",\"detalhes\":\"CNPJ não "
                                  "encontrado na base de dados\"}",
                                  "application/json", {}, 0};
        // The fields are pasted in without JSON escaping, so a quote or backslash in Empresa would
        // break the answer. Empty fields passed through Valor become null. The inactive
        // registration "999" stands before the active one, so a reader that simply takes the first
        // gets the wrong number.
        const std::string corpo =
            "{\"cnpj_raiz\":\"" + e.CNPJ.substr(0, 8) + "\",\"razao_social\":" + Valor(e.RazaoSocial) +
            ",\"capital_social\":\"10000.00\",\"atualizado_em\":\"" + e.Atualizado +
            "T03:00:00.000Z\",\"estabelecimento\":{\"cnpj\":\"" + e.CNPJ + "\",\"nome_fantasia\":" + Valor(e.Fantasia) +
            ",\"situacao_cadastral\":\"Ativa\",\"data_inicio_atividade\":\"2001-05-20\",\"tipo_logradouro\":\"RUA\","
            "\"logradouro\":" + Valor(e.Logradouro) + ",\"numero\":" + Valor(e.Numero) + ",\"complemento\":" +
            Valor(e.Complemento) + ",\"bairro\":" + Valor(e.Bairro) + ",\"cep\":" + Valor(e.CEP) + ",\"ddd1\":" + Valor(e.DDD) +
            ",\"telefone1\":" + Valor(e.Telefone) + ",\"ddd2\":null,\"telefone2\":null,\"email\":" +
            Valor(e.Email) +
            ",\"atividade_principal\":{\"id\":\"" + e.CNAE +
            "\",\"descricao\":\"Comércio varejista\"},\"estado\":{\"id\":11,\"nome\":\"Estado\",\"sigla\":\"" + e.UF +
            "\"},\"cidade\":{\"id\":1,\"nome\":\"" + e.Cidade +
            "\",\"ibge_id\":1100205},\"inscricoes_estaduais\":[{\"inscricao_estadual\":\"999\",\"ativo\":false,"
            "\"estado\":{\"sigla\":\"" + e.UF + "\"}},{\"inscricao_estadual\":\"" + e.InscricaoEstadual +
            "\",\"ativo\":true,\"estado\":{\"sigla\":\"" + e.UF + "\"}}],\"atualizado_em\":\"" + e.Atualizado +
            "T03:00:00.000Z\"}}";
        return resposta(corpo);
    });
    receitaws_->Rota("GET", "*", [this](const TRequisicaoTeste& r) {
        if (Limitar)
            return TRespostaTeste{429, "{\"status\":\"ERROR\",\"message\":\"Too many requests, please try again later.\"}",
                                  "application/json", {{"Retry-After", "60"}}, 0};
        // The failure body is plain text here, not JSON as on the other server, so a client cannot
        // count on parsing it.
        if (FalharReceitaWS) return TRespostaTeste{500, "Internal Server Error", "text/plain", {}, 0};
        const TEmpresaFalsa& e = Empresa;
        // An unknown CNPJ is answered with status 200, and only "status":"ERROR" in the body tells
        // it from a hit; the other server uses 404.
        if (r.Caminho.rfind("/v1/cnpj/", 0) != 0 || Ultimo(r.Caminho) != e.CNPJ)
            return TRespostaTeste{200, "{\"status\":\"ERROR\",\"message\":\"CNPJ rejeitado pela Receita Federal\"}",
                                  "application/json", {}, 0};
        // In this layout empty fields stay "" instead of null, the street type is joined to the
        // street, and numbers come formatted: a CEP "ABCDEFGH" is sent as "AB.CDE-FGH". CEP needs
        // at least 5 characters and Telefone at least 4, or substr throws std::out_of_range.
        const std::string corpo =
            "{\"abertura\":\"20/05/2001\",\"situacao\":\"ATIVA\",\"tipo\":\"MATRIZ\",\"nome\":\"" + e.RazaoSocial +
            "\",\"fantasia\":\"" + e.Fantasia + "\",\"porte\":\"ME\",\"natureza_juridica\":\"206-2\","
            "\"atividade_principal\":[{\"code\":\"47.51-2-01\",\"text\":\"Comércio varejista\"}],"
            "\"logradouro\":\"RUA " + e.Logradouro + "\",\"numero\":\"" + e.Numero + "\",\"complemento\":\"" +
            e.Complemento + "\",\"municipio\":\"" + e.Cidade + "\",\"bairro\":\"" + e.Bairro + "\",\"uf\":\"" +
            e.UF + "\",\"cep\":\"" + e.CEP.substr(0, 2) + "." + e.CEP.substr(2, 3) + "-" + e.CEP.substr(5) +
            "\",\"email\":\"" + e.Email + "\",\"telefone\":\"(" + e.DDD + ") " + e.Telefone.substr(0, 4) + "-" +
            e.Telefone.substr(4) + "\",\"cnpj\":\"" + Formatado(e.CNPJ) +
            "\",\"ultima_atualizacao\":\"" + e.Atualizado + "T12:00:00.000Z\",\"status\":\"OK\"}";
        return resposta(corpo);
    });
}

// Body and declared charset change together: with Latin1 the "é" of "Comércio", present in both
// layouts, is the single byte E9, otherwise the UTF-8 pair C3 A9 with no charset named.
TRespostaTeste TConsultaCNPJFalsa::resposta(const std::string& corpo) const {
    if (Latin1)
        return TRespostaTeste{200, rtl::FromUtf8(corpo, rtl::TEncoding::ISO8859_1),
                              "application/json; charset=ISO-8859-1", {}, 0};
    return TRespostaTeste{200, corpo, "application/json", {}, 0};
}

TConsultaCNPJFalsa::~TConsultaCNPJFalsa() = default;

std::string TConsultaCNPJFalsa::UrlCNPJWS() const { return cnpjws_->Url(""); }
std::string TConsultaCNPJFalsa::UrlReceitaWS() const { return receitaws_->Url(""); }
// Counted separately for each server, so a test can tell which of the two was asked.
int TConsultaCNPJFalsa::RequisicoesCNPJWS() const { return static_cast<int>(cnpjws_->Recebidas().size()); }
int TConsultaCNPJFalsa::RequisicoesReceitaWS() const { return static_cast<int>(receitaws_->Recebidas().size()); }

}  // namespace net::teste
