/*
 * Registers, changes, writes off and consults Sicredi boletos over its REST API, and turns the
 * JSON answers into the component's return records. The request class builds the address, headers,
 * body and token separately from the same configuration, current title and operation code, so a
 * new operation has to be handled in each of those steps. A change of title takes both its path
 * and its body from one routine, which keeps the two in agreement. The answer class reads a
 * single-title answer in one method and a paged list of settled titles in another. Refusals by the
 * bank end up in the rejection list while the read itself still reports success, so callers have
 * to inspect that list.
 */
#include "payments/boleto/webservices/REZoBoletoWSicrediAPIV2.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "payments/boleto/webservices/REZoBoletoWSicrediECommerce.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONObject;
using json::TJSONValue;

namespace {

// A date of zero or less counts as not informed and gives an empty string. The hyphens are quoted
// in the mask so that they are written literally.
std::string dataSicredi(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// "hh:nn:ss" of "YYYY-MM-DDThh:nn:ss" ("" without a time).
std::string horaSicredi(const std::string& t) {
    // Nineteen is the length up to the seconds, so a bare date such as "2024-03-05" stops here and
    // the substr offsets below stay within the string. "2024-03-05T14:07:09.000" gives "14:07:09";
    // fractions and offsets after the seconds are dropped.
    if (t.size() < 19) return {};
    return t.substr(11, 2) + ":" + t.substr(14, 2) + ":" + t.substr(17, 2);
}

// Cuts by UTF-8 characters, not bytes, so an accented letter is neither split nor counted twice.
// For "ação" with n = 3 the index moves 1, 3, 5 and the first five bytes, "açã", are returned.
std::string primeirosCaracteres(const std::string& s, size_t n) {
    size_t i = 0, c = 0;
    while (i < s.size() && c < n) {
        i += rtl::utf8::CharLen(s, i);
        ++c;
    }
    return s.substr(0, i);
}

// One discount of a title, its amount paired with its limit date, so that the three sets of
// numbered fields can be walked in a loop.
struct TDescontoSicredi {
    rtl::Currency valor;
    rtl::TDateTime data;
};

// The discounts that apply: a date after 1 January 2000 and an amount.
std::vector<std::pair<int, TDescontoSicredi>> descontosValidos(const TREZoTitulo& t) {
    std::vector<std::pair<int, TDescontoSicredi>> r;
    const rtl::TDateTime limite = rtl::EncodeDate(2000, 1, 1);
    const TDescontoSicredi d[] = {{t.ValorDesconto, t.DataDesconto}, {t.ValorDesconto2, t.DataDesconto2},
                                  {t.ValorDesconto3, t.DataDesconto3}};
    // The original position, 1 to 3, travels with the discount because callers append it to the
    // JSON key. With only the second discount filled in, the result is one pair numbered 2, which
    // is sent as "valorDesconto2" and not as "valorDesconto1". The date test is strict: 1 January
    // 2000 itself is rejected.
    for (int i = 0; i < 3; ++i)
        if (d[i].data > limite && d[i].valor > rtl::Currency()) r.push_back({i + 1, d[i]});
    return r;
}

// Maps the title's document kind to the API's enumeration by exact, case-sensitive match. An empty
// or unlisted code does not fail; it is registered as DUPLICATA_MERCANTIL_INDICACAO, so a new kind
// must be added to the table to be sent as itself.
std::string especieSicredi(const std::string& e) {
    static const struct {
        const char* sigla;
        const char* texto;
    } t[] = {{"DMI", "DUPLICATA_MERCANTIL_INDICACAO"}, {"DR", "DUPLICATA_RURAL"}, {"NP", "NOTA_PROMISSORIA"},
             {"NR", "NOTA_PROMISSORIA_RURAL"}, {"NS", "NOTA_SEGUROS"}, {"RC", "RECIBO"}, {"LC", "LETRA_CAMBIO"},
             {"ND", "NOTA_DEBITO"}, {"DSI", "DUPLICATA_SERVICO_INDICACAO"}, {"OS", "OUTROS"}, {"O", "BOLETO_PROPOSTA"},
             {"P", "CARTAO_CREDITO"}};
    for (const auto& x : t)
        if (e == x.sigla) return x.texto;
    return "DUPLICATA_MERCANTIL_INDICACAO";
}

// Writes the three identification pairs shared by the payer and the final beneficiary. The person
// type follows from the number of digits: 11 is a CPF and gives PESSOA_FISICA, while another
// length is taken as a company.
void pessoa(TJSONObject& o, const std::string& documento, const std::string& nome) {
    const std::string d = rtl::DigitosCPFCNPJ(documento, "pagador ou beneficiário final", "documento");
    o.AddPair("tipoPessoa", d.size() == 11 ? "PESSOA_FISICA" : "PESSOA_JURIDICA");
    o.AddPair("documento", d);
    o.AddPair("nome", nome);
}

// Supplies a rejection when the server answered with no body, since there is then no JSON to
// explain the failure. Statuses other than 404 and 503 add nothing here.
void rejeicoesVaziasSicredi(TREZoBoletoRetornoWS& r, int status) {
    if (status == 404) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = "404";
        j.Mensagem = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
    } else if (status == 503) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = "503";
        j.Parametro = "ERRO INTERNO SICREDI";
        j.Mensagem = "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                     "Tente mais tarde.";
        j.Ocorrencia = "ERRO INTERNO nos servidores do Sicredi.";
    }
}

// Collects refusals from two shapes of answer: a flat object with "error" and "message", and an
// "erros" array with one object per problem. Both are tried, so one answer may add several
// rejections. The key of the flat code is a parameter because the list query reads it from "code"
// and the single-title answers from "status"; array entries use "status" in both cases.
void errosSicredi(const TJSONObject& o, TREZoBoletoRetornoWS& r, const char* chaveCodigo) {
    if (!ws::Texto(o, "error").empty()) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = ws::Texto(o, chaveCodigo);
        j.Parametro = ws::Texto(o, "error");
        j.Mensagem = ws::Texto(o, "message");
    }
    if (const json::TJSONArray* e = ws::Lista(o, "erros"))
        for (const TJSONValue& v : *e) {
            if (!v.IsObject()) continue;
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(v.AsObject(), "status");
            j.Mensagem = ws::Texto(v.AsObject(), "message");
        }
}

}  // namespace

TBoletoW_Sicredi_APIV2::TBoletoW_Sicredi_APIV2(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    const std::string host = EnderecoWS(*REZoBoleto, kSicrediApi, "https://api-parceiro.sicredi.com.br");
    // The token address is fixed at construction from the environment held by OAuth at that
    // moment, whereas DefinirURL reads the environment from the web service settings when it runs.
    // The two must agree, or a token of one environment would be presented to the other. The
    // sandbox differs by the "/sb" prefix on the same host.
    OAuth->SetURL(host + (OAuth->Ambiente == tawsProducao ? "/auth/openapi/token" : "/sb/auth/openapi/token"));
    OAuth->SetPayloadNoCorpo(true);
}

void TBoletoW_Sicredi_APIV2::DefinirContentType() {
    // The form type applies to the list query alone; the detail query, though also a GET, goes out
    // as JSON like the operations that carry a body.
    ContentType = REZoBoleto->Configuracoes.WebService.Operacao == tpConsulta ? "application/x-www-form-urlencoded"
                                                                               : "application/json; charset=utf-8";
}

// Rebuilds the headers from scratch, clearing first so that values of a previous request, such as
// codigoBeneficiario after a write-off, do not carry over to the next.
void TBoletoW_Sicredi_APIV2::GerarHeader() {
    ClearHeaderParams();
    DefinirContentType();
    const TREZoCedente& c = REZoBoleto->Cedente;
    KeyUser = "x-api-key: " + c.CedenteWS.KeyUser;
    // The branch digit field is sent as the "posto" header and must have exactly two characters,
    // so a post such as 5 has to be configured as "05". The exception stops the request before the
    // header is added.
    if (rtl::Length(c.AgenciaDigito) != 2) throw rtl::Exception("Agência necessidade de dois digitos!");
    AddHeaderParam("posto", c.AgenciaDigito);
    AddHeaderParam("cooperativa", rtl::SomenteNumeros(c.GetAgencia()));
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    // Changes and write-offs identify the beneficiary in a header because neither their path nor
    // their body has it. Registration puts it in the body, and both queries in the URL.
    if (op == tpAltera || op == tpBaixa) AddHeaderParam("codigoBeneficiario", c.CodigoCedente);
}

// Prepares the OAuth client and leaves the token request to the base class. The header parameters
// are cleared first because they are added again on each call and would otherwise pile up.
std::string TBoletoW_Sicredi_APIV2::GerarTokenAutenticacao() {
    OAuth->LimparParamsHeader();
    OAuth->SetContentType("application/x-www-form-urlencoded");
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetTipoAutenticacao(0);
    OAuth->AdicionarParamHeader("context", "COBRANCA");
    OAuth->AdicionarParamHeader("x-api-key", REZoBoleto->Cedente.CedenteWS.KeyUser);
    return TBoletoWSREST::GerarTokenAutenticacao();
}

// Builds the body of a password grant, in which the client id serves as the user name and the
// client secret as the password.
void TBoletoW_Sicredi_APIV2::DefinirParamOAuth() {
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    // The values form-encoded, so that no character of a password changes the form.
    auto f = [](const std::string& v) { return rtl::UrlEncode(v, rtl::TUrlEncoding::Form); };
    ParamsOAuth = "username=" + f(c.ClientID) + "&password=" + f(c.ClientSecret) + "&scope=" + f(c.Scope) +
                  "&grant_type=password";
}

void TBoletoW_Sicredi_APIV2::DefinirAuthorization() {
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

// Reduces the bank's formatted number to its digits, for use in paths, queries and the
// registration body; a field laid out as "24/200001-5" would give "242000015". Without a current
// title the result is empty.
std::string TBoletoW_Sicredi_APIV2::nossoNumero() const {
    return Titulo ? rtl::SomenteNumeros(REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo)) : std::string();
}

void TBoletoW_Sicredi_APIV2::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const TREZoCedente& c = REZoBoleto->Cedente;
    const std::string base = EnderecoWS(*REZoBoleto, kSicrediApi, "https://api-parceiro.sicredi.com.br") +
                             (w.Ambiente == tawsProducao ? "/cobranca/boleto/v1" : "/sb/cobranca/boleto/v1");
    const std::string n = rtl::UrlEncode(nossoNumero());
    switch (w.Operacao) {
    case tpInclui: URL = base + "/boletos"; break;
    case tpAltera: {
        std::string caminho;
        // Called here for the path alone; the returned body is dropped, and GerarDados calls it
        // again to get the body. An unsupported kind of change therefore already throws while the
        // URL is being built. With no title, the URL stays at the base address.
        if (Titulo) alteracao(caminho);
        URL = base + caminho;
        break;
    }
    case tpBaixa: URL = base + "/boletos/" + n + "/baixa"; break;
    case tpConsulta: {
        const TREZoBoletoWSFiltroConsulta& f = w.Filtro;
        // The path used for this query lists settled titles of one day, so another situation
        // filter is refused instead of being silently ignored.
        if (f.IndicadorSituacao != 2)
            throw EREZoBoletoWSException(NomeClasse() + " Informar somente situação baixados. ");
        if (c.CodigoCedente.empty())
            throw EREZoBoletoWSException(NomeClasse() + " Obrigatório informar o codigoCedente. ");
        // Only the start of the payment period is used, as the day asked for; a longer period
        // needs one query per day. The slashes are encoded, so 5 March 2024 travels as
        // "05%2F03%2F2024".
        std::string q = "codigoBeneficiario=" + rtl::UrlEncode(c.CodigoCedente) +
                        "&dia=" + rtl::UrlEncode(rtl::FormatDateTime("dd\"/\"mm\"/\"yyyy", f.DataPagamento.DataInicio));
        // The page is sent when the continuity index is positive; at zero the parameter is left
        // out and the choice of page is the server's.
        if (f.IndiceContinuidade > 0) q += "&pagina=" + NumeroTexto(f.IndiceContinuidade);
        URL = base + "/boletos/liquidados/dia?" + q;
        break;
    }
    case tpConsultaDetalhe:
        if (c.CodigoCedente.empty())
            throw EREZoBoletoWSException(NomeClasse() + " Obrigatório informar o codigoCedente. ");
        URL = base + "/boletos?codigoBeneficiario=" + rtl::UrlEncode(c.CodigoCedente) + "&nossoNumero=" + n;
        break;
    default: break;
    }
}

// Returns the JSON body of a change and sets caminho to the matching path below the base address.
// It dereferences Titulo unchecked, so callers must test it first, as DefinirURL and GerarDados
// do. An occurrence with no path of its own ends in an exception, not in an empty request.
std::string TBoletoW_Sicredi_APIV2::alteracao(std::string& caminho) const {
    const TREZoTitulo& t = *Titulo;
    const std::string n = "/boletos/" + rtl::UrlEncode(nossoNumero());
    TJSONObject o;
    const int tipo = t.OcorrenciaOriginal.Tipo;
    if (tipo == 3) {
        caminho = n + "/conceder-abatimento";
        o.AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
    } else if (tipo == 7) {
        caminho = n + "/data-vencimento";
        o.AddPair("dataVencimento", dataSicredi(t.GetVencimento()));
    } else if (tipo == 43) {
        // A discount counts here only with both amount and date filled in. Changing just the
        // amounts still needs the dates on the title, and changing just the dates still needs the
        // amounts; otherwise the discount is left out or, if none remains, the request is refused.
        const auto validos = descontosValidos(t);
        switch (t.OcorrenciaOriginal.TipoAlteracao) {
        case 0:
            caminho = n + "/desconto";
            if (validos.empty())
                throw EREZoBoletoWSException(NomeClasse() + "Para requisições de alteração de desconto é necessário "
                                                            "informar ao menos um dos campo de desconto!");
            // The keys keep the discount's own number: with the first and third valid, the body
            // has "valorDesconto1" and "valorDesconto3".
            for (const auto& [i, d] : validos) o.AddPair("valorDesconto" + std::to_string(i), ws::Quantia(d.valor));
            break;
        case 1:
            caminho = n + "/juros";
            o.AddPair("valorOuPercentual", ws::Quantia(t.ValorMoraJuros));
            break;
        case 3:
            caminho = n + "/data-desconto";
            if (validos.empty())
                throw EREZoBoletoWSException(NomeClasse() + " Para requisições de alteração de data desconto é "
                                                            "necessário informar ao menos um dos campo de data desconto!");
            for (const auto& [i, d] : validos) o.AddPair("data" + std::to_string(i), dataSicredi(d.data));
            break;
        default:
            throw EREZoBoletoWSException(
                NomeClasse() +
                rtl::Format("Operação %s nao Implementado para este Banco",
                            {"  RequisicaoAltera/Operação/tpAltera para ocorrência 31 - Complemento - " +
                             std::to_string(t.OcorrenciaOriginal.TipoAlteracao)}));
        }
    } else {
        throw EREZoBoletoWSException(NomeClasse() + rtl::Format("Operação %s nao Implementado para este Banco",
                                                                {" RequisicaoAltera/Operação/tpAltera para ocorrência " +
                                                                 std::to_string(tipo)}));
    }
    return o.ToJSON();
}

// Chooses the HTTP method and body for the operation. The body is cleared first so that a query,
// which sets none, does not send what the previous operation left behind.
void TBoletoW_Sicredi_APIV2::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DadosEnvio.clear();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera: {
        MetodoHTTP = htPATCH;
        std::string caminho;
        if (Titulo) DadosEnvio = alteracao(caminho);
        break;
    }
    case tpBaixa:
        MetodoHTTP = htPATCH;
        // The title to write off is named in the path, so the body is just an empty JSON object.
        DadosEnvio = "{}";
        break;
    case tpConsulta:
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

// Builds the registration body from the current title, which must be set. Optional charges and
// terms are omitted when zero, not sent as zero, while the payer's name and address fields are
// sent even if empty.
std::string TBoletoW_Sicredi_APIV2::registro() {
    const TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    TJSONObject o;
    o.AddPair("tipoCobranca", c.CedenteWS.IndicadorPix ? "HIBRIDO" : "NORMAL");
    o.AddPair("codigoBeneficiario", c.CodigoCedente);
    o.AddPair("especieDocumento", especieSicredi(t.EspecieDoc));
    o.AddPair("nossoNumero", nossoNumero());
    o.AddPair("seuNumero", t.SeuNumero);
    o.AddPair("dataVencimento", dataSicredi(t.GetVencimento()));
    // Dates count in days, so the difference is the number of days after the due date: due on the
    // 10th and protested on the 15th gives 5. Truncation drops a time of day that either date may
    // carry.
    if (t.GetDataProtesto() > 0)
        o.AddPair("diasProtestoAuto", static_cast<int>(std::trunc(t.GetDataProtesto() - t.GetVencimento())));
    if (t.GetDiasDeNegativacao() > 0) o.AddPair("diasNegativacaoAuto", t.GetDiasDeNegativacao());
    o.AddPair("valor", ws::Quantia(t.GetValorDocumento()));
    const auto validos = descontosValidos(t);
    // One kind covers all the discounts of the title, so amounts and percentages cannot be mixed
    // in a registration. The kind is written only if a valid discount follows.
    if (!validos.empty())
        o.AddPair("tipoDesconto",
                  t.TipoDesconto == 2 || t.TipoDesconto == 5 || t.TipoDesconto == 6 ? "PERCENTUAL" : "VALOR");
    for (const auto& [i, d] : validos) {
        o.AddPair("valorDesconto" + std::to_string(i), ws::Quantia(d.valor));
        o.AddPair("dataDesconto" + std::to_string(i), dataSicredi(d.data));
    }
    if (t.ValorMoraJuros > 0) {
        // Mora code "B" makes the same field a percentage; with other codes it is sent as an
        // amount.
        o.AddPair("tipoJuros", t.GetCodigoMora() == "B" ? "PERCENTUAL" : "VALOR");
        o.AddPair("juros", ws::Quantia(t.ValorMoraJuros));
    }
    if (t.PercentualMulta > 0) o.AddPair("multa", ws::Quantia(t.PercentualMulta));
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = o.AddObject("pagador");
    pessoa(p, s.CNPJCPF, s.NomeSacado);
    p.AddPair("endereco", s.Logradouro + " " + s.Numero);
    p.AddPair("cidade", s.Cidade);
    p.AddPair("uf", s.UF);
    p.AddPair("cep", rtl::SomenteNumeros(s.CEP));
    if (!s.Fone.empty()) p.AddPair("telefone", s.Fone);
    if (!s.Email.empty()) p.AddPair("email", s.Email);
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    // The document decides whether there is a final beneficiary: a name without a document sends
    // none. Its address fields are added only when filled in, unlike the payer's.
    if (!a.CNPJCPF.empty()) {
        TJSONObject& b = o.AddObject("beneficiarioFinal");
        pessoa(b, a.CNPJCPF, a.NomeAvalista);
        const std::pair<const char*, std::string> campos[] = {
            {"logradouro", a.Logradouro}, {"complemento", a.Complemento}, {"numeroEndereco", a.Numero},
            {"cidade", a.Cidade},         {"uf", a.UF},                   {"cep", rtl::SomenteNumeros(a.CEP)},
            {"telefone", a.Fone},         {"email", a.Email}};
        for (const auto& [k, v] : campos)
            if (!v.empty()) b.AddPair(k, v);
    }
    std::string mensagem;
    for (int i = 0; i < t.Mensagem().Count(); ++i) mensagem += t.Mensagem()[i];
    // The lines are joined just for this test, so a list holding nothing but blanks sends no
    // "mensagens" array at all.
    if (!rtl::Trim(mensagem).empty()) {
        json::TJSONArray& m = o.AddArray("mensagens");
        // At most four lines of 80 characters are sent, and the rest are dropped without an error.
        // A blank line among filled ones is kept as an empty entry and uses up one of the four
        // places.
        for (int i = 0; i < t.Mensagem().Count() && i < 4; ++i) m.Add(primeirosCaracteres(rtl::Trim(t.Mensagem()[i]), 80));
    }
    std::string info;
    for (int i = 0; i < t.Informativo().Count(); ++i) info += t.Informativo()[i];
    // Unlike the messages, these lines are not trimmed, neither in the test nor when sent, so
    // leading spaces survive and count toward the 80 characters. The limit here is five lines.
    if (!info.empty()) {
        json::TJSONArray& m = o.AddArray("informativos");
        for (int i = 0; i < t.Informativo().Count() && i < 5; ++i) m.Add(primeirosCaracteres(t.Informativo()[i], 80));
    }
    return o.ToJSON();
}

// ---- Answers ------------------------------------------------------------------------------------------

bool TRetornoEnvio_Sicredi_APIV2::LerRetorno(TREZoBoletoRetornoWS& r) {
    // Parsing and the mandatory fields may throw; the handler at the end turns that into the
    // result of LeituraFalhou, so standard exceptions from the reading stop there.
    try {
        const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
        IniciarRetorno(r);
        if (RetWS.empty()) {
            rejeicoesVaziasSicredi(r, HTTPResultCode);
            return true;
        }
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        // The bank's error fields are its refusal whatever the status.
        errosSicredi(o, r, "status");
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        if (op == tpAltera || op == tpConsultaDetalhe) {
            // A query's answer taken is the title.
            const ws::TPresenca consulta =
                op == tpConsultaDetalhe && r.ListaRejeicao.empty() ? ws::Obrigatorio : ws::Opcional;
            t.CodBarras = id.CodBarras = ws::Texto(o, "codigoBarras");
            t.LinhaDig = id.LinhaDig = ws::Texto(o, "linhaDigitavel");
            t.Carteira = ws::Texto(o, "carteira");
            t.SeuNumero = ws::Texto(o, "seuNumero");
            t.NossoNumero = id.NossoNum = ws::Texto(o, "nossoNumero");
            if (const TJSONObject* p = ws::Objeto(o, "pagador")) {
                t.Sacado.NomeSacado = ws::Texto(*p, "nome");
                t.Sacado.CNPJCPF = ws::Texto(*p, "documento");
            }
            t.DataRegistro = ws::Data(o, "dataEmissao");
            t.Vencimento = ws::Data(o, "dataVencimento", consulta);
            // First value of the write-off date; the situation tests below may replace it with
            // "dataBaixa" or with the settlement's own date, so this assignment has to come before
            // them.
            t.DataBaixa = ws::Data(o, "dataPagamento");
            t.HoraBaixa = horaSicredi(ws::Texto(o, "dataPagamento"));
            t.ValorDocumento = ws::Valor(o, "valorNominal", consulta);
            t.EstadoTituloCobranca = rtl::AnsiUpperCase(ws::Texto(o, "situacao"));
            const std::string& s = t.EstadoTituloCobranca;
            // The situation was upper-cased above, so the server's letter case does not matter.
            // The tests are independent and look for fragments: a text containing more than one of
            // them keeps the code of the last match.
            if (s.find("EM CARTEIRA") != std::string::npos || s.find("VENCIDO") != std::string::npos)
                t.CodigoEstadoTituloCobranca = "1";
            if (s.find("BAIXADO POR SOLICITACAO") != std::string::npos) {
                t.CodigoEstadoTituloCobranca = "7";
                t.DataBaixa = ws::Data(o, "dataBaixa");
                t.HoraBaixa = horaSicredi(ws::Texto(o, "dataBaixa"));
            }
            if (s.find("LIQUIDADO") != std::string::npos) t.CodigoEstadoTituloCobranca = "6";
            t.PercentualMulta = ws::Valor(o, "valorMulta");
            t.ValorAbatimento = ws::Valor(o, "abatimento");
            t.ValorMoraJuros = ws::Valor(o, "juros");
            t.DiasDeProtesto = ws::Inteiro(o, "diasProtesto");
            t.TxId = ws::Texto(o, "txId");
            t.EMV = ws::Texto(o, "codigoQrCode");
            // For a settled title the amounts actually applied on payment replace the registered
            // interest and rebate read above. This block must therefore stay after those reads.
            if (t.CodigoEstadoTituloCobranca == "6")
                if (const TJSONObject* l = ws::Objeto(o, "dadosLiquidacao")) {
                    t.ValorPago = ws::Valor(*l, "valor");
                    t.ValorMoraJuros = ws::Valor(*l, "juros");
                    t.ValorAbatimento = ws::Valor(*l, "abatimento");
                    t.DataBaixa = ws::Data(*l, "data");
                    t.HoraBaixa = horaSicredi(ws::Texto(*l, "data"));
                    t.ValorDesconto = ws::Valor(*l, "desconto");
                    t.ValorMulta = ws::Valor(*l, "multa");
                }
            if (const json::TJSONArray* d = ws::Lista(o, "descontos")) {
                // The pointers line up the array's positions with the numbered fields: the second
                // entry fills ValorDesconto2 and DataDesconto2. An entry that is not an object is
                // skipped without moving the following ones up, and entries past the third are
                // ignored.
                rtl::Currency* valores[] = {&t.ValorDesconto, &t.ValorDesconto2, &t.ValorDesconto3};
                rtl::TDateTime* datas[] = {&t.DataDesconto, &t.DataDesconto2, &t.DataDesconto3};
                for (int i = 0; i < d->Count() && i < 3; ++i) {
                    if (!(*d)[i].IsObject()) continue;
                    *valores[i] = ws::Valor((*d)[i].AsObject(), "valorDesconto");
                    *datas[i] = ws::Data((*d)[i].AsObject(), "dataLimite");
                }
            }
        } else if (op == tpBaixa) {
            // Read before the rejection test, so the command's status and transaction id are
            // available even for a refused write-off.
            t.CodigoEstadoTituloCobranca = ws::Texto(o, "statusComando");
            id.Id = ws::Texto(o, "transactionId");
            t.EstadoTituloCobranca = ws::Texto(o, "tipoMensagem");
        }
        // True means that the answer was read, not that the bank accepted it. Leaving here also
        // keeps a refused registration from being reported as unreadable for want of its
        // "linhaDigitavel".
        if (!r.ListaRejeicao.empty()) return true;
        if (op == tpInclui) {
            // A registration taken is the title.
            id.CodBarras = ws::Texto(o, "codigoBarras");
            // The one field demanded of an accepted registration: without the typeable line there
            // is no usable boleto to hand back.
            id.LinhaDig = ws::Texto(o, "linhaDigitavel", ws::Obrigatorio);
            id.NossoNum = ws::Texto(o, "nossoNumero");
            t.URLPix.clear();
            // The registration answer spells these keys "txid" and "qrCode", while the detail
            // query reads "txId" and "codigoQrCode"; the two sets are not interchangeable.
            t.TxId = ws::Texto(o, "txid");
            t.EMV = ws::Texto(o, "qrCode");
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
        } else if (op == tpBaixa) {
            t.NossoNumero = ws::Texto(o, "nossoNumero");
            t.DataBaixa = ws::Data(o, "dataMovimento");
            t.HoraBaixa = horaSicredi(ws::Texto(o, "dataMovimento"));
        } else if (op == tpAltera) {
            t.NossoNumero = ws::Texto(o, "nossoNumero");
            t.DataMovimento = ws::Data(o, "dataMovimento");
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

bool TRetornoEnvio_Sicredi_APIV2::LerListaRetorno() {
    // A pointer, not a reference, because the loop below moves it to a new record for each further
    // title.
    TREZoBoletoRetornoWS* r = &NovoRetornoLista();
    try {
        if (RetWS.empty()) {
            // An empty 400 has no explanation in a body, so the HTTP return text becomes the
            // message. The helper called next adds nothing for 400, so the rejection is not
            // duplicated.
            if (HTTPResultCode == 400) {
                TREZoBoletoRejeicao& j = r->CriarRejeicaoLista();
                j.Codigo = "400";
                j.Mensagem = RetornoHTTP;
            }
            rejeicoesVaziasSicredi(*r, HTTPResultCode);
            return true;
        }
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r->JSON = o.ToJSON();
        // Error fields are looked at only from status 400 up, unlike in LerRetorno, which examines
        // them at any status.
        if (HTTPResultCode >= 400) errosSicredi(o, *r, "code");
        if (!r->ListaRejeicao.empty()) return true;
        const TJSONValue* prox = ws::Achar(o, "hasNext");
        // Must be a JSON boolean: a missing "hasNext" or the text "true" counts as no further
        // page. The flag and the raw JSON are stored before the loop, so they are found in the
        // first record alone, which is where paging has to look.
        r->IndicadorContinuidade = prox && prox->IsBoolean() && prox->AsBoolean();
        const json::TJSONArray* itens = ws::Lista(o, "items");
        if (!itens) return true;
        bool primeiro = true;
        for (const TJSONValue& v : *itens) {
            if (!v.IsObject()) continue;
            const TJSONObject& m = v.AsObject();
            // The first title reuses the record created at the top and the others get their own:
            // three titles give three records. An empty list still leaves one record, with no
            // title data in it.
            if (!primeiro) r = &REZoBoleto->AdicionarRetornoWeb();
            primeiro = false;
            TREZoBoletoIDBoleto& id = r->DadosRet.IDBoleto;
            TREZoBoletoTituloRet& t = r->DadosRet.TituloRet;
            id.CodBarras.clear();
            id.LinhaDig.clear();
            id.NossoNum = ws::Texto(m, "nossoNumero");
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            // The list gives a single date per payment, so it serves as both the settlement and
            // the credit date.
            t.DataBaixa = t.DataCredito = ws::Data(m, "dataPagamento");
            t.HoraBaixa = horaSicredi(ws::Texto(m, "dataPagamento"));
            t.SeuNumero = ws::Texto(m, "seuNumero");
            t.ValorAtual = ws::Valor(m, "valor");
            t.ValorDocumento = ws::Valor(m, "valor");
            t.ValorRecebido = t.ValorPago = ws::Valor(m, "valorLiquidado");
            t.ValorMoraJuros = ws::Valor(m, "jurosLiquido");
            t.ValorDesconto = ws::Valor(m, "descontoLiquido");
            // The fine received is stored among the other credits here, not in the ValorMulta
            // field that the detail query fills.
            t.ValorOutrosCreditos = ws::Valor(m, "multaLiquida");
            t.ValorAbatimento = ws::Valor(m, "abatimentoLiquido");
            t.Informativo.Clear();
            // The kind of settlement is carried in the informative lines, cleared beforehand so
            // that it is their sole entry.
            t.Informativo.Add(ws::Texto(m, "tipoLiquidacao"));
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarSicrediAPIV2() {
    // Requests and answers are registered as a pair, so the version picks both classes together
    // and an answer is read by the class written for its API.
    RegistrarClientesWS(cobSicred, [](TBoletoWS& front, int versao) {
        // Other versions go to the e-commerce API.
        return versao == 2 ? CriarClientesWS<TBoletoW_Sicredi_APIV2, TRetornoEnvio_Sicredi_APIV2>(front)
                           : CriarClientesWS<TBoletoW_Sicredi_APIECOMM, TRetornoEnvio_Sicredi_APIECOMM>(front);
    });
}

}  // namespace quarv::boleto
