/*
 * Registers, changes, cancels and queries boletos through C6 Bank's REST API, authorised by an
 * OAuth client-credentials token. GerarDados chooses the URL and HTTP method for the operation and
 * builds a JSON body only for registration and alteration. The bank's own id, stored when an
 * answer is read, identifies the title in the URL of later operations. Interest, fine and
 * discounts travel as groups whose deadlines are numbers of days relative to the due date, and the
 * reader turns those days back into dates.
 */
#include "payments/boleto/webservices/REZoBoletoWC6.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

// An unset date gives an empty text; 1 March 2025 gives "2025-03-01".
std::string dataC6(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// Distance in whole days, without sign: with a due date on the 10th, both the 5th and the 15th
// give 5. The caller's field decides whether the days count before or after the due date.
int prazoC6(rtl::TDateTime data, rtl::TDateTime vencimento) {
    return static_cast<int>(std::trunc(std::fabs(data - vencimento)));
}

// Production has its own host and any other environment uses the sandbox. Token and boleto
// addresses both come from here.
std::string hostC6(const TREZoBoleto& b, TTipoAmbienteWS a) {
    return a == tawsProducao ? EnderecoWS(b, kC6Producao, "https://baas-api.c6bank.info")
                             : EnderecoWS(b, kC6Sandbox, "https://baas-api-sandbox.c6bank.info");
}

// One type applies to the whole group and is taken from the first discount: 1 is sent as "V",
// anything else as "P".
void descontoC6(TJSONObject& o, const TREZoTitulo& t) {
    TJSONObject& d = o.AddObject("discount");
    d.AddPair("discount_type", t.TipoDesconto == 1 ? "V" : "P");
    const struct {
        const char* chave;
        rtl::Currency valor;
        rtl::TDateTime data;
    } x[] = {{"first", t.ValorDesconto, t.DataDesconto},
             {"second", t.ValorDesconto2, t.DataDesconto2},
             {"third", t.ValorDesconto3, t.DataDesconto3}};
    for (const auto& y : x) {
        // A slot without a positive amount is left out, so "second" can appear without "first".
        if (!(y.valor > rtl::Currency())) continue;
        TJSONObject& e = d.AddObject(y.chave);
        e.AddPair("value", ws::Quantia(y.valor));
        e.AddPair("dead_line", prazoC6(y.data, t.GetVencimento()));
    }
}

// Tested before descontoC6, which creates the "discount" group at once and would otherwise send it
// without any discount in it.
bool temDescontoC6(const TREZoTitulo& t) {
    const rtl::Currency z;
    return t.ValorDesconto > z || t.ValorDesconto2 > z || t.ValorDesconto3 > z;
}

// PercentualMulta carries the fixed amount when MultaValorFixo is set. Without a date the fine
// starts one day after the due date. Callers check that the value is positive first.
void multaC6(TJSONObject& o, const TREZoTitulo& t) {
    TJSONObject& m = o.AddObject("fine");
    m.AddPair("type", t.MultaValorFixo ? "V" : "P");
    m.AddPair("value", ws::Quantia(t.PercentualMulta));
    m.AddPair("dead_line", t.DataMulta > 0 ? prazoC6(t.DataMulta, t.GetVencimento()) : 1);
}

std::string digitosC6(const std::string& s) { return rtl::SomenteNumeros(s); }

}  // namespace

TBoletoW_C6::TBoletoW_C6(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    // The token address is set only when an OAuth object exists, and follows that object's own
    // environment.
    if (OAuth) {
        OAuth->SetURL(hostC6(*REZoBoleto, OAuth->Ambiente) + "/v1/auth");
        OAuth->SetPayloadNoCorpo(true);
    }
}

// The certificate is defined ahead of the base class's work here, in Enviar and again in
// DefinirParamOAuth, so it does not matter which of them runs first.
std::string TBoletoW_C6::GerarRemessa() {
    DefinirCertificado();
    return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_C6::Enviar() {
    DefinirCertificado();
    return TBoletoWSREST::Enviar();
}

void TBoletoW_C6::DefinirAuthorization() { Authorization = "Authorization: Bearer " + GerarTokenAutenticacao(); }

// These settings must precede the base call, which makes the token request with them.
std::string TBoletoW_C6::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetTipoAutenticacao(0);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    return TBoletoWSREST::GerarTokenAutenticacao();
}

void TBoletoW_C6::DefinirParamOAuth() {
    DefinirCertificado();
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    // Form encoding keeps reserved characters in the credentials from splitting the parameters: a
    // secret "a&b" is sent as "a%26b".
    auto f = [](const std::string& v) { return rtl::UrlEncode(v, rtl::TUrlEncoding::Form); };
    ParamsOAuth = "client_id=" + f(c.ClientID) + "&client_secret=" + f(c.ClientSecret) + "&grant_type=client_credentials";
}

void TBoletoW_C6::GerarHeader() {
    ClearHeaderParams();
    DefinirContentType();
    if (Titulo) KeyUser.clear();
    // EnderecoWS serves here to look up the partner name rather than a host, with the literal as
    // its default.
    AddHeaderParam("partner-software-name", EnderecoWS(*REZoBoleto, kC6Parceiro, "ZuravodIVOd"));
}

void TBoletoW_C6::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string base = hostC6(*REZoBoleto, w.Ambiente) + "/v1/bank_slips";
    // Encoded because the id becomes a path segment. Without a title it is empty.
    const std::string id = rtl::UrlEncode(Titulo ? Titulo->IdTituloBanco() : std::string());
    switch (w.Operacao) {
    // Registration posts to the collection with a trailing slash, while the other operations add
    // the title's id to the same base.
    case tpInclui: URL = base + "/"; break;
    case tpAltera:
    case tpConsultaDetalhe: URL = base + "/" + id; break;
    case tpBaixa:
    case tpCancelar: URL = base + "/" + id + "/cancel"; break;
    default: URL = base; break;
    }
}

// Write-off, cancellation and query are fully described by URL and method, so their body stays
// empty; the clear beforehand removes what an earlier request left.
void TBoletoW_C6::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DefinirURL();
    DadosEnvio.clear();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera:
        MetodoHTTP = htPUT;
        if (Titulo) DadosEnvio = alteracao();
        break;
    case tpBaixa:
    case tpCancelar: MetodoHTTP = htPUT; break;
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

std::string TBoletoW_C6::registro() {
    const TREZoTitulo& t = *Titulo;
    // The reference is mandatory and limited to 10 characters, checked before any JSON is built.
    if (rtl::Length(t.SeuNumero) < 1 || rtl::Length(t.SeuNumero) > 10)
        throw rtl::Exception("Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!");
    // The number must be zero in one of two spellings. If the bank's maximum length is 10, "0" and
    // ten zeros pass, while an empty text or "000" throws. The number itself comes back in the
    // answer as "internal_id".
    const std::string nn = Titulo->GetNossoNumero();
    if (nn != "0" && nn != std::string(static_cast<size_t>(REZoBoleto->Banco.GetTamanhoMaximoNossoNum()), '0'))
        throw rtl::Exception("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
    TJSONObject o;
    o.AddPair("external_reference_id", t.SeuNumero);
    o.AddPair("amount", ws::Quantia(t.GetValorDocumento()));
    o.AddPair("due_date", dataC6(t.GetVencimento()));
    // The joined text serves only to find out whether any line has content; if all are blank, the
    // "instructions" array is not created.
    std::string mensagem;
    for (int i = 0; i < t.Mensagem().Count(); ++i) mensagem += t.Mensagem()[i];
    if (!rtl::Trim(mensagem).empty()) {
        // Up to four lines, each trimmed and cut to 80 characters.
        TJSONArray& a = o.AddArray("instructions");
        for (int i = 0; i < t.Mensagem().Count() && i < 4; ++i) {
            const std::string l = rtl::Trim(t.Mensagem()[i]);
            // k counts bytes and c counts characters, so the cut falls between characters: 80
            // letters of two bytes each give k = 160.
            size_t k = 0, c = 0;
            while (k < l.size() && c < 80) {
                k += rtl::utf8::CharLen(l, k);
                ++c;
            }
            a.Add(l.substr(0, k));
        }
    }
    if (temDescontoC6(t)) descontoC6(o, t);
    if (t.ValorMoraJuros > 0) {
        TJSONObject& j = o.AddObject("interest");
        const uint8_t k = t.CodigoMoraJuros;
        // Codes 1 and 4 are rates ("P") and the others amounts ("V").
        j.AddPair("type", k == 1 || k == 4 ? "P" : "V");
        // Codes 1 and 3 hold monthly values, sent as a daily part rounded to two places: 3.00 a
        // month becomes 0.10 a day. Other codes are sent unchanged.
        j.AddPair("value", k == 1 || k == 3 ? ws::Quantia(rtl::RoundCurrABNT(t.ValorMoraJuros / 30, 2))
                                            : ws::Quantia(t.ValorMoraJuros));
        // Without a date, interest starts one day after the due date.
        j.AddPair("dead_line", t.DataMoraJuros > 0 ? prazoC6(t.DataMoraJuros, t.GetVencimento()) : 1);
    }
    if (t.PercentualMulta > 0) multaC6(o, t);
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = o.AddObject("payer");
    p.AddPair("name", s.NomeSacado);
    p.AddPair("tax_id", digitosC6(s.CNPJCPF));
    TJSONObject& e = p.AddObject("address");
    e.AddPair("street", s.Logradouro);
    int64_t numero = 0;
    // The address number is numeric in this request, so a text such as "S/N" or "12A" is sent as
    // 0.
    if (!rtl::TryStrToInt64(rtl::Trim(s.Numero), numero)) numero = 0;
    e.AddPair("number", static_cast<long long>(numero));
    e.AddPair("complement", s.Complemento);
    e.AddPair("city", s.Cidade);
    e.AddPair("state", s.UF);
    e.AddPair("zip_code", digitosC6(s.CEP));
    // The key is omitted when there is no e-mail, instead of being sent empty.
    if (!s.Email.empty()) p.AddPair("email", s.Email);
    return o.ToJSON();
}

// Sends only the field that the original occurrence changes. An unlisted occurrence, or a charge
// or discount without a positive value, gives an empty object.
std::string TBoletoW_C6::alteracao() const {
    const TREZoTitulo& t = *Titulo;
    TJSONObject o;
    switch (t.OcorrenciaOriginal.Tipo) {
    case 7: o.AddPair("due_date", dataC6(t.GetVencimento())); break;
    case 38: o.AddPair("amount", ws::Quantia(t.GetValorDocumento())); break;
    case 49:
        if (t.ValorMoraJuros > 0) {
            // Only the monthly codes are accepted in an alteration, 1 for a rate and 3 for an
            // amount; any other throws before the request is made.
            if (t.CodigoMoraJuros != 1 && t.CodigoMoraJuros != 3)
                throw rtl::Exception("CodigoMoraJuros Inválido: permitido somente :: cjTaxaMensal,cjValorMensal !");
            TJSONObject& j = o.AddObject("interest");
            j.AddPair("type", t.CodigoMoraJuros == 1 ? "P" : "V");
            j.AddPair("value", ws::Quantia(t.ValorMoraJuros));
            j.AddPair("dead_line", t.DataMoraJuros > 0 ? prazoC6(t.DataMoraJuros, t.GetVencimento()) : 1);
        }
        break;
    case 50:
        if (t.PercentualMulta > 0) multaC6(o, t);
        break;
    case 52:
        if (temDescontoC6(t)) descontoC6(o, t);
        break;
    default: break;
    }
    return o.ToJSON();
}

// Returns true for any answer that could be read, including a refusal, which is reported through
// ListaRejeicao.
bool TRetornoEnvio_C6::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    // A blank body is accepted as an answer without data.
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        // Both conditions are needed: a successful answer also has a "status", read further down
        // as the state of the title.
        if (HTTPResultCode > 399 && ws::Tem(o, "status")) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "status");
            j.Versao = "Correlation_id:" + ws::Texto(o, "correlation_id");
            j.Mensagem = ws::Texto(o, "title");
            j.Campo = ws::Texto(o, "type");
            j.Ocorrencia = ws::Texto(o, "detail");
        }
        const TOperacao op = r.Header.Operacao;
        // Write-off and cancellation answers carry nothing that is read here.
        if (!r.ListaRejeicao.empty() || (op != tpInclui && op != tpAltera && op != tpConsultaDetalhe)) return true;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        // The identifiers are stored twice, in IDBoleto and in TituloRet, so either structure can
        // be used by the caller.
        t.CodBarras = id.CodBarras = rtl::SomenteNumeros(ws::Texto(o, "bar_code"));
        t.LinhaDig = id.LinhaDig = rtl::SomenteNumeros(ws::Texto(o, "digitable_line"));
        t.NossoNumero = id.NossoNum = ws::Texto(o, "internal_id");
        // The bank's id of the title: what a registration and a query answer with.
        t.IdTituloBanco = id.Id = ws::Texto(o, "id", op == tpAltera ? ws::Opcional : ws::Obrigatorio);
        t.Carteira = ws::Texto(o, "billing_scheme");
        t.IndicadorEsquemaCobranca = t.Carteira == "3";
        t.SeuNumero.clear();
        // A registration ends with the identifiers; the fields below are filled for alterations
        // and queries.
        if (op == tpInclui) return true;
        // A query must bring the due date and the amount, while an alteration's answer may omit
        // them.
        const ws::TPresenca consulta = op == tpConsultaDetalhe ? ws::Obrigatorio : ws::Opcional;
        t.Vencimento = ws::Data(o, "due_date", consulta);
        t.ValorDocumento = ws::Valor(o, "amount", consulta);
        t.ValorAtual = ws::Valor(o, "amount");
        // Only the first payment in the list is used, and its date and amount fill all the related
        // fields.
        if (const TJSONArray* p = ws::Lista(o, "payments"); p && p->Count() > 0 && (*p)[0].IsObject()) {
            const TJSONObject& x = (*p)[0].AsObject();
            t.DataCredito = t.DataBaixa = t.DataMovimento = ws::Data(x, "date");
            t.ValorPago = t.ValorRecebido = ws::Valor(x, "amount");
        }
        t.DataRegistro = ws::Data(o, "emission_date");
        t.EstadoTituloCobranca = ws::Texto(o, "status");
        if (const TJSONObject* j = ws::Objeto(o, "interest")) {
            const std::string tipo = ws::Texto(*j, "type");
            if (tipo == "P" || tipo == "V") {
                t.CodigoMoraJuros = tipo == "P" ? 1 : 3;
                // A rate as written: a monthly rate sent as its daily part (0.1) is no whole number.
                t.ValorMoraJuros = ws::Valor(*j, "value");
                // The reverse of the request's day count: due on the 10th with a "dead_line" of 5
                // gives the 15th. Vencimento must therefore be read before this point.
                t.DataMoraJuros = t.Vencimento + ws::Inteiro(*j, "dead_line");
            } else {
                // Any other type is stored as code 2 with a zero value, so no earlier interest
                // remains.
                t.CodigoMoraJuros = 2;
                t.ValorMoraJuros = rtl::Currency();
            }
        }
        if (const TJSONObject* m = ws::Objeto(o, "fine")) {
            const std::string tipo = ws::Texto(*m, "type");
            if (tipo == "P" || tipo == "V") {
                t.PercentualMulta = ws::Valor(*m, "value");
                t.MultaValorFixo = tipo == "V";
                // A fixed fine is stored both in PercentualMulta, where the request builder
                // expects it, and in ValorMulta.
                if (tipo == "V") t.ValorMulta = ws::Valor(*m, "value");
                t.DataMulta = t.Vencimento + ws::Inteiro(*m, "dead_line");
            } else {
                t.PercentualMulta = rtl::Currency();
                t.ValorMulta = rtl::Currency();
                t.MultaValorFixo = false;
            }
        }
        if (const TJSONObject* d = ws::Objeto(o, "discount")) {
            const TJSONObject* f = ws::Objeto(*d, "first");
            t.CodigoDesconto = f && ws::Texto(*f, "discount_type") == "V" ? 1 : 2;
            // The second and third discounts into their own fields.
            const struct {
                const char* chave;
                rtl::Currency* valor;
                rtl::TDateTime* data;
            } x[] = {{"first", &t.ValorDesconto, &t.DataDesconto},
                     {"second", &t.ValorDesconto2, &t.DataDesconto2},
                     {"third", &t.ValorDesconto3, &t.DataDesconto3}};
            // Each slot present in the answer is written through its pointers; an absent slot
            // leaves its fields untouched.
            for (const auto& y : x)
                if (const TJSONObject* e = ws::Objeto(*d, y.chave)) {
                    *y.valor = ws::Valor(*e, "value");
                    *y.data = t.Vencimento + ws::Inteiro(*e, "dead_line");
                }
        }
        if (const TJSONObject* p = ws::Objeto(o, "payer")) {
            t.Sacado.NomeSacado = ws::Texto(*p, "name");
            if (const TJSONObject* e = ws::Objeto(*p, "address")) {
                t.Sacado.Cidade = ws::Texto(*e, "city");
                t.Sacado.UF = ws::Texto(*e, "state");
                t.Sacado.CEP = ws::Texto(*e, "zip_code");
                t.Sacado.Numero = ws::Texto(*e, "number");
                t.Sacado.Logradouro = ws::Texto(*e, "street");
            }
            // No district is read from the answer, so the field is emptied rather than keeping an
            // earlier value.
            t.Sacado.Bairro.clear();
            t.Sacado.CNPJCPF = ws::Texto(*p, "tax_id");
            t.Sacado.Email = ws::Texto(*p, "email");
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// Pairs the request class with its answer reader under cobBancoC6, and must run before clients for
// that bank are requested.
void RegistrarC6() {
    RegistrarClientesWS(cobBancoC6, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_C6, TRetornoEnvio_C6>(front);
    });
}

}  // namespace quarv::boleto
