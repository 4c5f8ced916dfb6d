/*
 * Builds, signs and reads the JSON messages of Bradesco's hybrid boleto API. GerarDados prepares a
 * request in a fixed order: URL, HTTP method, body and then GerarHeader, which signs all three, so
 * none of them may change afterwards. GerarTokenAutenticacao obtains the bearer token and sets
 * TimestampUnix, from which the signature's nonce and timestamp are derived. The body builders
 * read the current Titulo and share the helpers for interest, fine, discounts and the parts of the
 * CPF/CNPJ. A second class reads the answer, turning refusals into rejection entries and filling
 * the title data after a registration.
 */
#include "payments/boleto/webservices/REZoBoletoWBradesco.h"

#include <cmath>
#include <ctime>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONObject;
using json::TJSONValue;

namespace {

// An unset date (zero) becomes an empty text rather than a date at the start of the calendar; 1
// March 2025 becomes "01.03.2025". The dots are quoted in the mask so that they are copied
// literally.
std::string dataBradesco(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("dd\".\"mm\".\"yyyy", d) : std::string(); }

// Money amounts travel as integers in this API's registration body, while percentages go through
// ws::Quantia.
int64_t centavos(rtl::Currency v) { return CemVezes(v); }

// Accents folded, anything else outside printable ASCII a blank, the first n characters.
std::string limpo(const std::string& s, size_t n = std::string::npos) {
    // The result is plain ASCII, so a character is one byte and the cut at n cannot split one. A
    // multi-byte character that survives the accent folding becomes one blank per byte.
    std::string r;
    for (char c : rtl::RemoveAccents(s)) r += (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) ? c : ' ';
    return r.substr(0, std::min(n, r.size()));
}

// Keeps the last character even when it is a zero: "009" gives "9", "000" gives "0", and an empty
// text stays empty.
std::string semZerosAEsquerda(const std::string& s) {
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    return s.substr(i);
}

// Substring that yields an empty text when the start lies at or past the end, where substr alone
// would throw or give nothing. Short or empty postal codes, phones and documents therefore need no
// check at the call.
std::string trecho(const std::string& s, size_t inicio, size_t n) { return inicio < s.size() ? s.substr(inicio, n) : std::string(); }

// Whole days from the first date to the second, any time of day cut off; negative when the second
// date comes first.
int dias(rtl::TDateTime de, rtl::TDateTime ate) { return static_cast<int>(std::trunc(ate - de)); }

// Writes the interest fields according to the title's code. The title is not const because
// CodigoMoraPadraoWS takes it by modifiable reference, and that call has to come before the code
// is read.
void jurosBradesco(TJSONObject& o, TREZoTitulo& t) {
    CodigoMoraPadraoWS(t);
    int c = 0;
    // A code that is not a number becomes -1, which matches no branch below, so no interest field
    // is written at all.
    if (!rtl::TryStrToInt(t.GetCodigoMora(), c)) c = -1;
    if (c == 0 || c == 3) {
        o.AddPair("ptxJuroVcto", 0);
        o.AddPair("vdiaJuroMora", 0);
        o.AddPair("qdiaInicJuro", 0);
    } else if (c == 1) {
        o.AddPair("vdiaJuroMora", centavos(t.ValorMoraJuros));
        // The starting day counts from the due date: due on the 10th with interest from the 11th
        // gives 1. With a zero amount the key is left out here, whereas the percentage branch
        // below sends it as 0.
        if (t.ValorMoraJuros > 0) o.AddPair("qdiaInicJuro", dias(t.GetVencimento(), t.DataMoraJuros));
    } else if (c == 2) {
        o.AddPair("ptxJuroVcto", ws::Quantia(t.ValorMoraJuros));
        o.AddPair("qdiaInicJuro", t.ValorMoraJuros > 0 ? dias(t.GetVencimento(), t.DataMoraJuros) : 0);
    }
}

// PercentualMulta holds either a percentage or, when MultaValorFixo is set, a money amount; only
// the matching key is written. Without a fine, both keys and the day count go as zeros.
void multaBradesco(TJSONObject& o, const TREZoTitulo& t) {
    if (t.PercentualMulta > 0) {
        if (t.MultaValorFixo) o.AddPair("vmultaAtrsoPgto", centavos(t.PercentualMulta));
        else o.AddPair("pmultaAplicVcto", ws::Quantia(t.PercentualMulta));
        // A fine without its own date starts on the date set for interest.
        o.AddPair("qdiaInicMulta", dias(t.GetVencimento(), t.DataMulta > 0 ? t.DataMulta : t.DataMoraJuros));
    } else {
        o.AddPair("pmultaAplicVcto", 0);
        o.AddPair("vmultaAtrsoPgto", 0);
        o.AddPair("qdiaInicMulta", 0);
    }
}

// Walks the three discount slots with one set of rules, each slot bringing its own key names and
// error text. Type 0 sends zeros and an empty date, 1 an amount, 2 a percentage; any other type
// throws, which abandons the whole body being built.
void descontosBradesco(TJSONObject& o, const TREZoTitulo& t) {
    const struct {
        uint8_t tipo;
        rtl::Currency valor;
        rtl::TDateTime data;
        const char *perc, *val, *dat, *erro;
    } g[] = {{t.TipoDesconto, t.ValorDesconto, t.DataDesconto, "pdescBonifPgto01", "vdescBonifPgto01", "dlimDescBonif1",
              " - TipoDesconto inválido"},
             {t.TipoDesconto2, t.ValorDesconto2, t.DataDesconto2, "pdescBonifPgto02", "vdescBonifPgto02", "dlimDescBonif2",
              " - TipoDesconto2 inválido"},
             {t.TipoDesconto3, t.ValorDesconto3, t.DataDesconto3, "pdescBonifPgto03", "vdescBonifPgto03", "dlimDescBonif3",
              " - TipoDesconto3 inválido"}};
    for (const auto& d : g) {
        if (d.tipo == 0) {
            o.AddPair(d.perc, 0);
            o.AddPair(d.val, 0);
            o.AddPair(d.dat, "");
        } else if (d.tipo == 1) {
            o.AddPair(d.val, centavos(d.valor));
            o.AddPair(d.dat, dataBradesco(d.data));
        } else if (d.tipo == 2) {
            o.AddPair(d.perc, ws::Quantia(d.valor));
            o.AddPair(d.dat, dataBradesco(d.data));
        } else {
            throw EREZoBoleto(d.erro);
        }
    }
}

}  // namespace

// Looks the abbreviation up without regard to case, so "dm" gives 2. A text outside the table is
// taken as a code already in numeric form (" 31 " gives 31), and anything else gives 0.
int EspecieBradesco(const std::string& e) {
    static const struct {
        const char* sigla;
        int codigo;
    } t[] = {{"CH", 1},   {"DM", 2},   {"DMI", 3}, {"DS", 4},   {"DSI", 5},  {"DR", 6},  {"LC", 7},  {"NCC", 8},
             {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12},  {"NPR", 13}, {"TM", 14}, {"TS", 15}, {"NS", 16},
             {"RC", 17},  {"FAT", 18}, {"ND", 19}, {"AP", 20},  {"ME", 21},  {"PC", 22}, {"DD", 23}, {"CCB", 24},
             {"FI", 25},  {"RD", 26},  {"DRI", 27}, {"EC", 28},  {"ECI", 29}, {"CC", 31}, {"BDP", 32}, {"OUT", 99}};
    for (const auto& x : t)
        if (rtl::SameText(e, x.sigla)) return x.codigo;
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(e), n) ? n : 0;
}

// The client secret is not required because the JWT-bearer grant identifies the beneficiary by
// signed claims, with the ClientID as their subject.
TBoletoW_Bradesco::TBoletoW_Bradesco(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "*/*";
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    OAuth->SetTipoAutenticacao(2);
    OAuth->ClientSecretObrigatorio = false;
}

// Any environment other than production uses the sandbox host. Token URL, request URL and the path
// that gets signed all start from this value, so they agree on the host.
std::string TBoletoW_Bradesco::host() const {
    return REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao
               ? EnderecoWS(*REZoBoleto, kBradescoApiProducao, "https://openapi.bradesco.com.br")
               : EnderecoWS(*REZoBoleto, kBradescoApiSandbox, "https://openapisandbox.prebanco.com.br");
}

// GerarRemessa and Enviar are both entry points, so each calls DefinirCertificado before the base
// class starts its work.
std::string TBoletoW_Bradesco::GerarRemessa() {
    DefinirCertificado();
    return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Bradesco::Enviar() {
    DefinirCertificado();
    return TBoletoWSREST::Enviar();
}

// The type depends on the state of the token: form encoding while there is none, JSON once it
// exists. Calling this before the token is obtained would label a JSON body as a form.
void TBoletoW_Bradesco::DefinirContentType() {
    ContentType = OAuth->Token.empty() ? "application/x-www-form-urlencoded" : "application/json";
}

void TBoletoW_Bradesco::DefinirAuthorization() {
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

// Returns a token or throws, so callers need not test for an empty result. It refreshes
// TimestampUnix on every call, and GerarHeader relies on that value.
std::string TBoletoW_Bradesco::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    TimestampUnix = static_cast<int64_t>(std::time(nullptr));
    // The version appears both in the token URL and in the "ver" claim, and "aud" repeats that
    // URL; the three have to stay in step.
    const std::string versao = REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao ? "1.1" : "1.2";
    const std::string url = host() + "/auth/server/v" + versao + "/token";
    OAuth->SetURL(url);
    OAuth->SetTipoAutenticacao(2);
    OAuth->SetGrantType("urn:ietf:params:oauth:grant-type:jwt-bearer");
    TJSONObject c;
    c.AddPair("aud", url);
    c.AddPair("sub", rtl::Trim(REZoBoleto->Cedente.CedenteWS.ClientID));
    // The claims are valid from one hour before now to one hour after, which tolerates clocks that
    // differ. For a timestamp of 1700000000, "iat" is 1699996400, "exp" is 1700003600 and "jti" is
    // 1700000000000.
    c.AddPair("iat", TimestampUnix - 3600);
    c.AddPair("exp", TimestampUnix + 3600);
    c.AddPair("jti", TimestampUnix * 1000);
    c.AddPair("ver", versao);
    claims_ = c.ToJSON();
    // Compressions our reader inflates only (no "br"); each header once.
    OAuth->LimparParamsHeader();
    OAuth->AdicionarParamHeader("Accept-Encoding", "gzip, deflate");
    OAuth->AdicionarParamHeader("Accept-Charset", "UTF-8");
    OAuth->AdicionarParamHeader("Accept", "*/*");
    const bool tinha = OAuth->TokenValido();
    // The claims become the payload only when no valid token is held.
    if (!tinha) OAuth->Payload = claims_;
    if (!OAuth->GerarToken())
        throw EREZoBoletoWSException(NomeClasse() +
                                     rtl::Format("Erro ao gerar token de Autenticação: %s", {OAuth->ErroAutenticacao}));
    return OAuth->Token;
}

// Signs the request and sets the signature headers. URL, MetodoHTTP and DadosEnvio must be final
// by now, which is why GerarDados calls this last.
void TBoletoW_Bradesco::GerarHeader() {
    // Needed before anything else: the token is part of the signed text, its presence decides the
    // content type, and obtaining it sets TimestampUnix.
    if (OAuth->Token.empty()) GerarTokenAutenticacao();
    std::time_t ts = static_cast<std::time_t>(TimestampUnix);
    std::tm l{};
    localtime_r(&ts, &l);
    char quando[40];
    std::strftime(quando, sizeof quando, "%Y-%m-%dT%H:%M:%S", &l);
    // tm_gmtoff is in seconds east of UTC, so -10800 becomes -180 minutes and is printed as
    // "-03:00". The sign is written separately, and the hours and minutes come from the absolute
    // value.
    long off = l.tm_gmtoff / 60;
    char zona[16];
    std::snprintf(zona, sizeof zona, "%c%02d:%02d", off < 0 ? '-' : '+', static_cast<int>(std::labs(off) / 60 % 24),
                  static_cast<int>(std::labs(off) % 60));
    const std::string timestamp = std::string(quando) + zona;
    // The same timestamp in milliseconds, the number also used for the "jti" claim when the token
    // call set it.
    const std::string nonce = std::to_string(TimestampUnix * 1000);
    ClearHeaderParams();
    DefinirContentType();
    if (Titulo) KeyUser.clear();
    // Without a body nothing is signed, and no signature header is added.
    if (DadosEnvio.empty()) return;
    std::string caminho = URL;
    const std::string h = host();
    // The signature covers the path alone, so the host is cut off: host() followed by
    // "/v1/boleto/titulo-baixar" leaves "/v1/boleto/titulo-baixar".
    if (rtl::StartsText(h, caminho)) caminho = caminho.substr(h.size());
    // Order and line feeds are part of what is signed, including the empty line between path and
    // body. Nonce and timestamp must be the very texts sent in the headers below, or the signature
    // would not match them.
    canonico_ = rtl::Trim(TextoMetodoHTTP(MetodoHTTP)) + "\n" + rtl::Trim(caminho) + "\n" + "\n" + rtl::Trim(DadosEnvio) +
                "\n" + rtl::Trim(OAuth->Token) + "\n" + nonce + "\n" + timestamp + "\n" + "SHA256";
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    // A key given as text in the configuration takes precedence over the key file.
    const std::string chave = w.GetChavePrivada().empty() ? rtl::ReadFileBytes(w.ArquivoKEY) : w.GetChavePrivada();
    const std::string assinatura = TREZoJWTAuth(chave).Assinar(canonico_);
    AddHeaderParam("X-Brad-Signature", assinatura);
    AddHeaderParam("X-Brad-Nonce", nonce);
    AddHeaderParam("X-Brad-Timestamp", timestamp);
    AddHeaderParam("X-Brad-Algorithm", "SHA256");
    AddHeaderParam("acess-token", REZoBoleto->Cedente.CedenteWS.ClientID);
    AddHeaderParam("cpf-cnpj", rtl::DigitosCPFCNPJ(REZoBoleto->Cedente.GetCNPJCPF(), "beneficiário", "cpf-cnpj"));
}

void TBoletoW_Bradesco::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    std::string p;
    switch (w.Operacao) {
    case tpInclui: p = "/v1/boleto-hibrido/registrar-boleto"; break;
    case tpAltera: {
        // An alteration chooses its path by the title's original occurrence: 1 goes to the
        // write-off address and 7 to the alteration address. Without a title the occurrence counts
        // as 0.
        const int k = Titulo ? Titulo->OcorrenciaOriginal.Tipo : 0;
        p = k == 1 ? "/v1/boleto/titulo-baixar" : k == 7 ? "/v1/boleto/alterar-titulo" : "";
        break;
    }
    case tpBaixa: p = "/v1/boleto/titulo-baixar"; break;
    case tpConsultaDetalhe: p = "/v1/boleto/titulo-consultar"; break;
    default: break;
    }
    URL = host() + p;
}

// The method is set before the body is built because alteracao may replace it, and the header
// comes last because it signs the result.
void TBoletoW_Bradesco::GerarDados() {
    DefinirURL();
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    // Clearing first keeps the body of an earlier request from being signed and sent when there is
    // no title.
    DadosEnvio.clear();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera:
        MetodoHTTP = htPATCH;
        if (Titulo) DadosEnvio = alteracao();
        break;
    case tpBaixa:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = baixaOuConsulta(false);
        break;
    case tpConsultaDetalhe:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = baixaOuConsulta(true);
        break;
    default: operacaoNaoImplementada(op);
    }
    GerarHeader();
}

namespace {

struct TDocumento {
    std::string raiz, filial, controle;
};

// Splits the 14 digits of a CNPJ into root, branch and check digits: "12345678000195" gives
// "12345678", "0001" and "95".
TDocumento documento(const TREZoCedente& c) {
    const std::string d = rtl::DigitosCPFCNPJ(c.GetCNPJCPF(), "beneficiário", "nuCPFCNPJ");
    return {trecho(d, 0, 8), trecho(d, 8, 4), trecho(d, 12, 2)};
}

// Branch and account joined into n digits, with the padding zeros between them. Branch 1234 and
// account 0056789 give "1234" + nine zeros + "56789" for n = 18, and "12340056789" for n = 11.
// When the two already exceed n, nothing is padded or cut.
std::string negociacao(const TREZoCedente& c, size_t n) {
    const std::string ag = rtl::SomenteNumeros(c.GetAgencia());
    const std::string ct = semZerosAEsquerda(rtl::SomenteNumeros(c.GetConta()));
    const size_t zeros = n > ag.size() + ct.size() ? n - ag.size() - ct.size() : 0;
    return ag + std::string(zeros, '0') + ct;
}

}  // namespace

// Builds the full registration body. Many keys carry fixed values, and fields without data are
// still sent, as zeros or empty texts.
std::string TBoletoW_Bradesco::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    const TDocumento d = documento(c);
    const std::string docDigitos = rtl::DigitosCPFCNPJ(c.GetCNPJCPF(), "beneficiário", "nuCPFCNPJ");
    const std::string nn = rtl::SomenteNumeros(t.GetNossoNumero());
    TJSONObject o;
    o.AddPair("registrarTitulo", 1);
    o.AddPair("codUsuario", "APISERVIC");
    o.AddPair("nroCpfCnpjBenef", d.raiz);
    o.AddPair("filCpfCnpjBenef", d.filial);
    // A CPF has only 11 digits, with its check digits at positions 9 and 10 counted from zero, so
    // they are taken from there instead of from the CNPJ split.
    o.AddPair("digCpfCnpjBenef", c.GetTipoInscricao() == pJuridica ? d.controle : trecho(docDigitos, 9, 2));
    o.AddPair("tipoAcesso", 2);
    o.AddPair("cpssoaJuridContr", 0);
    o.AddPair("ctpoContrNegoc", 0);
    o.AddPair("nseqContrNegoc", 0);
    o.AddPair("cidtfdProdCobr", semZerosAEsquerda(t.GetCarteira()));
    o.AddPair("cnegocCobr", negociacao(c, 18));
    o.AddPair("codigoBanco", 237);
    o.AddPair("filler", "");
    o.AddPair("eNseqContrNegoc", 0);
    o.AddPair("tipoRegistro", 1);
    o.AddPair("cprodtServcOper", 0);
    o.AddPair("ctitloCobrCdent", nn);
    const std::string doc = rtl::Trim(t.NumeroDocumento);
    // The client's reference falls back from the document number to SeuNumero and then to the
    // nosso-número, so the key is filled whenever one of them is.
    o.AddPair("ctitloCliCdent", !doc.empty() ? doc : !t.SeuNumero.empty() ? t.SeuNumero : nn);
    o.AddPair("demisTitloCobr", dataBradesco(t.DataDocumento));
    o.AddPair("dvctoTitloCobr", dataBradesco(t.GetVencimento()));
    o.AddPair("cidtfdTpoVcto", 0);
    o.AddPair("cindcdEconmMoeda", "00006");
    o.AddPair("vnmnalTitloCobr", centavos(t.GetValorDocumento()));
    o.AddPair("qmoedaNegocTitlo", 0);
    o.AddPair("cespceTitloCobr", EspecieBradesco(t.EspecieDoc));
    o.AddPair("cindcdAceitSacdo", "N");
    // Protest fields go out only when the protest date lies after the due date; an unset date
    // fails this test, and the keys are then absent.
    if (t.GetDataProtesto() > t.GetVencimento()) {
        if (t.TipoDiasProtesto == 0) o.AddPair("ctpoProteTitlo", 1);
        else if (t.TipoDiasProtesto == 1) o.AddPair("ctpoProteTitlo", 2);
        o.AddPair("ctpoPrzProte", dias(t.GetVencimento(), t.GetDataProtesto()));
        o.AddPair("ctpoProteDecurs", 1);
        o.AddPair("ctpoPrzDecurs", 0);
    }
    o.AddPair("cctrlPartcTitlo", 0);
    o.AddPair("cformaEmisPplta", 2);
    o.AddPair("cindcdPgtoParcial", "N");
    o.AddPair("qtdePgtoParcial", 0);
    o.AddPair("filler1", "");
    jurosBradesco(o, t);
    multaBradesco(o, t);
    // An invalid discount type throws here, so no registration body is produced for such a title.
    descontosBradesco(o, t);
    o.AddPair("vabtmtTitloCobr", centavos(t.ValorAbatimento));
    o.AddPair("viofPgtoTitlo", 0);
    o.AddPair("filler2", "");
    const TREZoSacado& s = t.Sacado();
    const std::string cep = rtl::SomenteNumeros(s.CEP), fone = rtl::SomenteNumeros(s.Fone);
    o.AddPair("isacdoTitloCobr", limpo(s.NomeSacado, 70));
    o.AddPair("elogdrSacdoTitlo", limpo(s.Logradouro, 40));
    o.AddPair("enroLogdrSacdo", s.Numero);
    o.AddPair("ecomplLogdrSacdo", limpo(s.Complemento, 15));
    // The postal code is sent in two keys: "12345678" becomes "12345" and "678".
    o.AddPair("ccepSacdoTitlo", trecho(cep, 0, 5));
    o.AddPair("ccomplCepSacdo", trecho(cep, 5, 3));
    o.AddPair("ebairoLogdrSacdo", limpo(s.Bairro, 40));
    o.AddPair("imunSacdoTitlo", limpo(s.Cidade, 30));
    o.AddPair("csglUfSacdo", limpo(s.UF, 2));
    o.AddPair("indCpfCnpjSacdo", s.Pessoa == pJuridica ? "2" : "1");
    o.AddPair("nroCpfCnpjSacdo", rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "nroCpfCnpjSacdo"));
    o.AddPair("renderEletrSacdo", s.Email.substr(0, std::min<size_t>(70, s.Email.size())));
    o.AddPair("cdddFoneSacdo", trecho(fone, 0, 3));
    o.AddPair("cfoneSacdoTitlo", trecho(fone, 0, 11));
    for (const char* k : {"bancoDeb", "agenciaDeb", "agenciaDebDv", "contaDeb", "bancoCentProt", "agenciaDvCentPr"})
        o.AddPair(k, 0);
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    const std::string acep = rtl::SomenteNumeros(a.CEP), afone = rtl::SomenteNumeros(a.Fone);
    o.AddPair("isacdrAvalsTitlo", limpo(a.NomeAvalista, 40));
    // The guarantor's fields are written for every title, so empty data must pass through these
    // helpers as well.
    o.AddPair("nroCpfCnpjSacdr", trecho(rtl::DigitosCPFCNPJ(a.CNPJCPF, "sacador avalista", "nroCpfCnpjSacdr"), 0, 14));
    o.AddPair("ccepSacdrTitlo", trecho(acep, 0, 5));
    o.AddPair("ccomplCepSacdr", trecho(acep, 5, 3));
    o.AddPair("elogdrSacdrAvals", limpo(a.Logradouro, 10));
    o.AddPair("enroLogdrSacdr", a.Numero);
    o.AddPair("ecomplLogdrSacdr", limpo(a.Complemento, 15));
    o.AddPair("ebairoLogdrSacdr", limpo(a.Bairro, 40));
    o.AddPair("imunSacdrAvals", limpo(a.Cidade, 40));
    o.AddPair("csglUfSacdr", limpo(a.UF, 2));
    o.AddPair("indCpfCnpjSacdr", a.Pessoa == pJuridica ? "2" : "1");
    o.AddPair("renderEletrSacdr", a.Email.substr(0, std::min<size_t>(70, a.Email.size())));
    o.AddPair("cdddFoneSacdr", trecho(afone, 0, 3));
    o.AddPair("cfoneSacdrTitlo", trecho(afone, 0, 11));
    o.AddPair("filler3", "");
    o.AddPair("fase", 1);
    o.AddPair("cindcdCobrMisto", "S");
    // Sent empty in the request. Two of these names, "iconcPgtoSpi" and "wqrcdPdraoMercd", are
    // read from the answer by LerRetorno as the PIX TxId and EMV text.
    for (const char* k : {"ialiasAdsaoCta", "iconcPgtoSpi", "caliasAdsaoCta", "ilinkGeracQrcd", "wqrcdPdraoMercd",
                          "validadeAposVencimento", "filler4"})
        o.AddPair(k, "");
    return o.ToJSON();
}

// Builds an array holding one object. Three identifying keys are written first, and the original
// occurrence then decides which field is added; an occurrence not listed sends the three alone.
std::string TBoletoW_Bradesco::alteracao() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    json::TJSONArray lista;
    TJSONObject& o = lista.AddObject();
    // Uses the digits of the nosso-número as the bank's layout prints it, while registro and
    // baixaOuConsulta send the title's own number.
    const std::string impresso = rtl::SomenteNumeros(REZoBoleto->Banco.MontarCampoNossoNumero(t));
    o.AddPair("numeroContrato", c.CodigoCedente);
    o.AddPair("modalidade", c.Modalidade);
    o.AddPair("nossoNumero", impresso);
    switch (t.OcorrenciaOriginal.Tipo) {
    // SeuNumero comes first here and the document number second, the reverse of the order in
    // registro.
    case 1: o.AddPair("seuNumero", !t.SeuNumero.empty() ? t.SeuNumero : !t.NumeroDocumento.empty() ? t.NumeroDocumento : impresso); break;
    case 5:
    case 52: descontosBradesco(o, t); break;
    case 7: o.AddPair("dataVencimento", dataBradesco(t.GetVencimento())); break;
    // Occurrences 9 and 10 replace the PATCH set by GerarDados. This works because the header is
    // signed only after the body is built.
    case 9: MetodoHTTP = htPOST; break;
    case 10: MetodoHTTP = htDELETE; break;
    case 37: jurosBradesco(o, t); break;
    case 50: multaBradesco(o, t); break;
    // The rebate goes through ws::Quantia here, unlike the integer that registro sends.
    case 54: o.AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento)); break;
    case 64: o.AddPair("especieDocumento", EspecieBradesco(t.EspecieDoc)); break;
    default: break;
    }
    return lista.ToJSON();
}

// Write-off and query share the same identification of the title and differ only in the last key.
std::string TBoletoW_Bradesco::baixaOuConsulta(bool consulta) const {
    const TREZoCedente& c = REZoBoleto->Cedente;
    const TDocumento d = documento(c);
    TJSONObject o;
    TJSONObject& doc = o.AddObject("cpfCnpj");
    doc.AddPair("cpfCnpj", d.raiz);
    doc.AddPair("filial", d.filial);
    doc.AddPair("controle", d.controle);
    o.AddPair("produto", semZerosAEsquerda(Titulo->GetCarteira()));
    o.AddPair("negociacao", negociacao(c, 11));
    o.AddPair("nossoNumero", rtl::SomenteNumeros(Titulo->GetNossoNumero()));
    o.AddPair("sequencia", "0");
    if (consulta) o.AddPair("status", 0);
    else o.AddPair("codigoBaixa", "57");
    return o.ToJSON();
}

// The return value tells whether the answer could be read, not whether the bank accepted the
// request: refusals also return true and are found in ListaRejeicao.
bool TRetornoEnvio_Bradesco::LerRetorno(TREZoBoletoRetornoWS& r) {
    try {
        IniciarRetorno(r);
        if (RetWS.empty()) return true;
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        const int s = HTTPResultCode;
        // These four statuses are read as refusals; with any other status no rejection entry is
        // created.
        if (s == 207 || s == 400 || s == 406 || s == 500) {
            const json::TJSONArray* det = ws::Lista(o, "details");
            // With a list of details each object in it becomes one rejection; without one, the
            // general code and message form a single rejection.
            if (!det || det->Count() == 0) {
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = ws::Texto(o, "code");
                j.Mensagem = ws::Texto(o, "message");
            } else {
                for (const TJSONValue& v : *det) {
                    if (!v.IsObject()) continue;
                    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                    j.Codigo = ws::Texto(v.AsObject(), "name");
                    j.Mensagem = ws::Texto(v.AsObject(), "value");
                }
            }
        }
        // Title data is read only from a registration that was not refused.
        if (!r.ListaRejeicao.empty() || r.Header.Operacao != tpInclui) return true;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        t.NossoNumero = ws::Texto(o, "ctitloCobrCdent");
        t.CodBarras = ws::Texto(o, "codBarras10");
        // The typeable line is the one field requested as mandatory; the others are read without
        // that mark.
        t.LinhaDig = ws::Texto(o, "linhaDig10", ws::Obrigatorio);
        t.EstadoTituloCobranca = t.CodigoEstadoTituloCobranca = ws::Texto(o, "codStatus10");
        t.SeuNumero = ws::Texto(o, "snumero10");
        t.DataRegistro = ws::Data(o, "dataReg10");
        t.DataDocumento = ws::Data(o, "dataEmis10");
        t.ValorDocumento = ws::Valor(o, "valMoeda10");
        t.Vencimento = ws::Data(o, "dataVencto10");
        t.TxId = ws::Texto(o, "iconcPgtoSpi");
        t.EMV = ws::Texto(o, "wqrcdPdraoMercd");
        return true;
    } catch (const std::exception& e) {
        // Exceptions raised while parsing or reading end up here, so they do not reach the caller
        // directly.
        return LeituraFalhou(e);
    }
}

// Has to run before the clients for cobBradesco can be found; it pairs the request class with the
// class that reads its answers.
void RegistrarBradesco() {
    RegistrarClientesWS(cobBradesco, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Bradesco, TRetornoEnvio_Bradesco>(front);
    });
}

}  // namespace quarv::boleto
