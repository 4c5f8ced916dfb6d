/*
 * Talks to Cresol's REST API about one boleto title at a time: the request side builds address,
 * verb, body and token, and the answer side turns the JSON back into the library's return record.
 * The operation set in the web service configuration steers both the address and the body, and the
 * answer's header carries it again for reading. Sending puts the certificate in place first and
 * then leaves the sequence to the REST base class. The token comes from a separate host, with the
 * application's and the beneficiary's credentials in one form.
 */
#include "payments/boleto/webservices/REZoBoletoWCresol.h"

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

// A date of zero or below counts as unset and gives an empty text. The quoted hyphens in the mask
// are literal, so the result has the form 2024-03-05.
std::string dataCresol(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// Cuts to n characters rather than n bytes, so an accented letter is not split in two: "São" with
// n = 2 gives "Sã", which is three bytes. A shorter text comes back whole.
std::string cortadoCresol(const std::string& s, size_t n) {
    size_t i = 0, c = 0;
    while (i < s.size() && c < n) {
        i += rtl::utf8::CharLen(s, i);
        ++c;
    }
    return s.substr(0, i);
}

// Whatever is not production is treated as development.
bool producaoCresol(TTipoAmbienteWS a) { return a == tawsProducao; }

}  // namespace

// The token address is settled here, from the environment OAuth holds at construction, while
// DefinirURL works out the API host anew on each call. EnderecoWS gives the host configured under
// the key, with the literal as its default.
TBoletoW_Cresol::TBoletoW_Cresol(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    if (OAuth) {
        OAuth->SetURL((producaoCresol(OAuth->Ambiente)
                           ? EnderecoWS(*REZoBoleto, kCresolAuthProducao, "https://auth.cresol.com.br")
                           : EnderecoWS(*REZoBoleto, kCresolAuthDesenvolvimento, "https://auth-dev.cresol.com.br")) +
                      "/auth/realms/cresol/protocol/openid-connect/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

// The certificate goes in before the base class takes over, because building the header asks for a
// token and that is already a request to the bank.
std::string TBoletoW_Cresol::GerarRemessa() {
    DefinirCertificado();
    return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Cresol::Enviar() {
    DefinirCertificado();
    return TBoletoWSREST::Enviar();
}

// Authorization holds the complete header line, its name included, not just the token.
void TBoletoW_Cresol::DefinirAuthorization() {
    KeyUser = REZoBoleto->Cedente.CedenteWS.KeyUser;
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

// These settings are applied again before each token request, so that the credentials travel in
// the form body built by DefinirParamOAuth.
std::string TBoletoW_Cresol::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetTipoAutenticacao(0);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    return TBoletoWSREST::GerarTokenAutenticacao();
}

// In this password grant the client is the application, and the beneficiary's ClientID and
// ClientSecret go as username and password. Each value is form-encoded, or an ampersand inside a
// password would start a new parameter: "a&b" goes as "a%26b".
void TBoletoW_Cresol::DefinirParamOAuth() {
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    auto f = [](const std::string& v) { return rtl::UrlEncode(v, rtl::TUrlEncoding::Form); };
    ParamsOAuth = "client_id=" + f(EnderecoWS(*REZoBoleto, kCresolClientIDAplicacao, "tilvexGro")) +
                  "&scope=" + f(c.Scope) +
                  "&client_secret=" + f(EnderecoWS(*REZoBoleto, kCresolClientSecretAplicacao, "v7nq2kx8d")) +
                  "&username=" + f(c.ClientID) + "&password=" + f(c.ClientSecret) + "&grant_type=password";
}

// Clearing first keeps the parameters of an earlier request from being sent again.
void TBoletoW_Cresol::GerarHeader() {
    ClearHeaderParams();
    DefinirContentType();
    DefinirAuthorization();
}

void TBoletoW_Cresol::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string base = (w.Ambiente == tawsProducao
                                  ? EnderecoWS(*REZoBoleto, kCresolApiProducao, "https://api.cresol.com.br")
                                  : EnderecoWS(*REZoBoleto, kCresolApiDesenvolvimento, "https://api-dev.cresol.com.br")) +
                             "/";
    // Only the digits of the bank's id are kept, so it needs no URL encoding in the path.
    const std::string id = Titulo ? rtl::SomenteNumeros(Titulo->IdTituloBanco()) : std::string();
    switch (w.Operacao) {
    case tpInclui: URL = base + "titulos/"; break;
    // A change and a query share one address, such as titulos/123; the verb set in GerarDados, PUT
    // or GET, tells them apart.
    case tpAltera:
    case tpConsultaDetalhe: URL = base + "titulos/" + id; break;
    case tpBaixa: URL = base + "titulos/" + id + "/operacao/baixar"; break;
    default: URL = base; break;
    }
}

void TBoletoW_Cresol::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DefinirURL();
    // The body is emptied for every operation, so a query or a write-off does not carry what an
    // earlier registration left there.
    DadosEnvio.clear();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    // Occurrence type 7 is the one let through; type 9, for example, throws with its number in the
    // message.
    case tpAltera: {
        MetodoHTTP = htPUT;
        // Only the due date changes here: another change would go to the API's root.
        if (Titulo && Titulo->OcorrenciaOriginal.Tipo != 7)
            throw EREZoBoletoWSException(
                NomeClasse() + rtl::Format("Operação %s nao Implementado para este Banco",
                                           {"ALTERA_BOLETO ocorrência " + std::to_string(Titulo->OcorrenciaOriginal.Tipo)}));
        TJSONObject o;
        // A title without a due date leaves the object empty, and the body is then "{}".
        if (Titulo && Titulo->GetVencimento() > 0) o.AddPair("dtVencimento", dataCresol(Titulo->GetVencimento()));
        DadosEnvio = o.ToJSON();
        break;
    }
    // The address alone says what to write off, so no body is sent.
    case tpBaixa: MetodoHTTP = htPUT; break;
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

// Needs Titulo set, which GerarDados checks before calling. It may also fill in the title's
// interest code, which stays on the title afterwards.
std::string TBoletoW_Cresol::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoSacado& s = t.Sacado();
    TJSONObject o;
    o.AddPair("idEmissao", 2);
    // A kind that is not a number is sent as 2.
    o.AddPair("idEspecie", rtl::StrToIntDef(t.EspecieDoc, 2));
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "docPagador");
    // A CPF has 11 digits and gives payer type "0"; another length is taken as a company's CNPJ,
    // type "1".
    o.AddPair("tipoPagador", doc.size() == 11 ? "0" : "1");
    o.AddPair("docPagador", doc);
    o.AddPair("pagadorNome", cortadoCresol(s.NomeSacado, 50));
    o.AddPair("pagadorEndereco", s.Logradouro);
    o.AddPair("pagadorEnderecoNumero", s.Numero);
    o.AddPair("pagadorBairro", s.Bairro);
    // The CEP's digits: "88000-100" is the number 88000100, not 0.
    o.AddPair("pagadorCep", rtl::StrToIntDef(rtl::SomenteNumeros(s.CEP), 0));
    o.AddPair("pagadorCidade", s.Cidade);
    o.AddPair("pagadorUf", s.UF);
    o.AddPair("numeroDocumento", t.NumeroDocumento);
    o.AddPair("dtVencimento", dataCresol(t.GetVencimento()));
    o.AddPair("dtDocumento", dataCresol(t.DataDocumento));
    o.AddPair("valorNominal", ws::Quantia(t.GetValorDocumento()));
    // The key is left out, rather than sent empty, when the title has no number yet.
    if (const std::string nn = t.GetNossoNumero(); !nn.empty()) o.AddPair("nossoNumero", nn);
    if (t.ValorDesconto > rtl::Currency()) o.AddPair("valorDesconto", ws::Quantia(t.ValorDesconto));
    // A code already on the title wins. Otherwise CodigoMoraJuros is shifted by one: 0 (amount)
    // gives "1", 1 (rate) gives "2" and the rest give "3" (exempt).
    if (t.GetCodigoMora().empty()) t.SetCodigoMora(t.CodigoMoraJuros == 0 ? "1" : t.CodigoMoraJuros == 1 ? "2" : "3");
    // A code that cannot be read as a number becomes 0 and is sent as exempt.
    const int codigo = rtl::StrToIntDef(t.GetCodigoMora(), 0);
    if (codigo == 0 || codigo == 3) {
        o.AddPair("cdTipoJuros", "ISENTO");
        o.AddPair("valorJuros", 0);
    } else if (codigo == 1 || codigo == 2) {
        o.AddPair("cdTipoJuros", codigo == 1 ? "VALOR_FIXO" : "VALOR_PERCENTUAL");
        o.AddPair("valorJuros", ws::Quantia(t.ValorMoraJuros));
    }
    // PercentualMulta holds either a rate or an amount, and MultaValorFixo says which: 2 is two
    // per cent when the flag is false and 2.00 in money when it is true.
    if (t.PercentualMulta > 0) {
        o.AddPair("cdTipoMulta", t.MultaValorFixo ? "VALOR_FIXO" : "VALOR_PERCENTUAL");
        o.AddPair("valorMulta", ws::Quantia(t.PercentualMulta));
    } else {
        o.AddPair("cdTipoMulta", "ISENTO");
        o.AddPair("valorMulta", 0);
    }
    if (t.GetDiasDeProtesto() > 0) o.AddPair("nrProtestoDias", t.GetDiasDeProtesto());
    return "[" + o.ToJSON() + "]";
}

// Returning true means the answer was read, not that the bank accepted: a refusal also returns
// true, with an entry in the rejection list.
bool TRetornoEnvio_Cresol::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    const std::string texto = rtl::Trim(RetWS);
    if (texto.empty()) return true;
    try {
        // An array of titles; an object whose members hold arrays is one title.
        if (texto[0] == '[') {
            const TJSONArray a = TJSONArray::Parse(texto);
            // The return record has room for one title, so a longer array is refused; the
            // exception is caught below and ends in LeituraFalhou.
            if (a.Count() > 1) throw rtl::Exception("Retorno com mais de um título.");
            r.JSON = a.Count() > 0 ? a[0].ToJSON() : std::string("{}");
        } else {
            r.JSON = texto;
        }
        const TJSONObject o = TJSONObject::Parse(r.JSON);
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        // Only status 200 goes on to the title's fields. Another status becomes a single rejection
        // with the answer's code and message.
        if (HTTPResultCode != 200) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "code");
            j.Mensagem = ws::Texto(o, "message");
            return true;
        }
        const TOperacao op = r.Header.Operacao;
        // When the answer brings no document number, the digits of the nosso número take its
        // place.
        auto seuNumero = [&] {
            const std::string n = ws::Texto(o, "NumeroDocumento");
            return n.empty() ? rtl::SomenteNumeros(ws::Texto(o, "nossoNumero")) : n;
        };
        // The codes are kept twice, in the id group and in the title group, and both copies must
        // agree.
        auto codigos = [&] {
            // The bank's id: what a registration and a query answer with.
            id.Id = ws::Texto(o, "id", ws::Obrigatorio);
            t.CodBarras = id.CodBarras = ws::Texto(o, "codigoBarras");
            t.LinhaDig = id.LinhaDig = ws::Texto(o, "linhaDigitavel");
            t.NossoNumero = id.NossoNum = ws::Texto(o, "nossoNumero");
        };
        if (op == tpInclui) {
            codigos();
            t.Vencimento = ws::Data(o, "dtVencimento");
            t.SeuNumero = seuNumero();
            t.EspecieDoc = ws::Texto(o, "idEspecie");
            t.DataDocumento = ws::Data(o, "dtDocumento");
            t.ValorDocumento = ws::Valor(o, "valorNominal");
            t.ValorDesconto = ws::Valor(o, "valorDesconto");
        } else if (op == tpConsultaDetalhe) {
            codigos();
            r.IndicadorContinuidade = false;
            t.Vencimento = ws::Data(o, "dtvencimento", ws::Obrigatorio);
            t.ValorDocumento = ws::Valor(o, "valorNominal", ws::Obrigatorio);
            t.PercentualMulta = ws::Texto(o, "cdTipoMulta") == "ISENTO" ? rtl::Currency() : ws::Valor(o, "valorMulta");
            const std::string juros = ws::Texto(o, "cdTipoJuros");
            // The codes are those registro starts from: 0 for an amount, 1 for a rate, 2 for
            // exempt. A type that is neither exempt nor fixed is read as a rate.
            if (juros == "ISENTO") {
                t.CodigoMoraJuros = 2;
                t.ValorMoraJuros = rtl::Currency();
            } else {
                t.CodigoMoraJuros = juros == "VALOR_FIXO" ? 0 : 1;
                t.ValorMoraJuros = ws::Valor(o, "valorJuros");
            }
            t.SeuNumero = seuNumero();
            t.DataRegistro = ws::Data(o, "dtDocumento");
            t.EstadoTituloCobranca = ws::Texto(o, "status");
            const std::string s = rtl::AnsiUpperCase(t.EstadoTituloCobranca);
            // The names are searched for within the status, in upper case, and a status that
            // matches none leaves the code as it was.
            if (s.find("EM_ABERTO") != std::string::npos) t.CodigoEstadoTituloCobranca = "1";
            if (s.find("BAIXADO_MANUALMENTE") != std::string::npos) t.CodigoEstadoTituloCobranca = "7";
            if (s.find("LIQUIDADO") != std::string::npos) t.CodigoEstadoTituloCobranca = "6";
            t.Sacado.NomeSacado = ws::Texto(o, "pagadorNome");
            t.Sacado.Cidade = ws::Texto(o, "pagadorCidade");
            t.Sacado.UF = ws::Texto(o, "pagadorUf");
            t.Sacado.Bairro = ws::Texto(o, "pagadorBairro");
            t.Sacado.CEP = ws::Texto(o, "pagadorCep");
            t.Sacado.Numero = ws::Texto(o, "pagadorEnderecoNumero");
            t.Sacado.Logradouro = ws::Texto(o, "pagadorEndereco");
            t.Sacado.CNPJCPF = ws::Texto(o, "docPagador");
            // Without a settlement there is no credit or payment to report, so both are blanked
            // and the document date serves as the movement date.
            if (t.CodigoEstadoTituloCobranca != "6") {
                t.DataCredito = 0;
                t.ValorPago = rtl::Currency();
                t.DataMovimento = ws::Data(o, "dtDocumento");
            } else if (const TJSONArray* oc = ws::Lista(o, "ocorrencias")) {
                // The payment details come from occurrences of type "C". With several of them, the
                // last one's dates and amount stand.
                for (const TJSONValue& v : *oc) {
                    if (!v.IsObject() || ws::Texto(v.AsObject(), "tipo") != "C") continue;
                    t.DataMovimento = t.DataBaixa = ws::Data(v.AsObject(), "dtOcorrencia");
                    t.DataCredito = ws::Data(v.AsObject(), "dtCredito");
                    t.ValorPago = ws::Valor(v.AsObject(), "valor");
                }
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// The factory ignores its second argument, so the same pair of classes is created whatever its
// value.
void RegistrarCresol() {
    RegistrarClientesWS(cobBancoCresol, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Cresol, TRetornoEnvio_Cresol>(front);
    });
}

}  // namespace quarv::boleto
