/*
 * Registers, changes, writes off and queries boletos over Sicoob's REST API in versions 3 and 2,
 * and reads the JSON answers into return records. The version 2 request class derives from the
 * version 3 one and shares its registration body, title keys and OAuth parameters, with versao2_
 * switching names, date format and array wrapping; both readers share lerInclusao and lerDetalhe.
 * GerarDados calls DefinirURL first, so path, HTTP method and body follow the same operation and
 * occurrence. List queries, requested in version 3 alone, take three steps driven by the filter:
 * request, file ids, download.
 */
#include "payments/boleto/webservices/REZoBoletoWSicoobV3.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <regex>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

using json::TJSONObject;
using json::TJSONValue;

namespace {

// The dashes are quoted so that FormatDateTime writes them literally. A date of zero or less
// counts as not set and gives an empty string.
std::string dataSicoob(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// Version 2's date-time: the date at midnight with the machine's offset ("2024-05-31T00:00:00-03:00").
std::string dataHoraSicoob(rtl::TDateTime d) {
    if (d <= 0) return {};
    int a = 0, m = 0, dia = 0;
    rtl::DecodeDate(d, a, m, dia);
    std::tm l{};
    l.tm_year = a - 1900;
    l.tm_mon = m - 1;
    l.tm_mday = dia;
    // With -1, mktime works out whether summer time held on that date, so the offset belongs to
    // the title's date and not to today. mktime must run before tm_gmtoff is read, because it
    // fills that field.
    l.tm_isdst = -1;
    std::mktime(&l);
    // tm_gmtoff is in seconds, so off is in minutes: -10800 gives -180, whose absolute value
    // splits into 3 hours and 0 minutes, and the sign is written apart to make "-03:00".
    const long off = l.tm_gmtoff / 60;
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT00:00:00%c%02d:%02d", a, m, dia, off < 0 ? '-' : '+',
                  static_cast<int>(std::labs(off) / 60 % 24), static_cast<int>(std::labs(off) % 60));
    return b;
}

// Strict counterpart of inteiroOu: text that is no 64-bit number raises an exception naming the
// field, instead of being replaced by a default.
int64_t inteiro64(const std::string& s, const char* campo) {
    int64_t v = 0;
    if (!rtl::TryStrToInt64(rtl::Trim(s), v))
        throw EREZoBoletoWSException(rtl::Format("'%s' não é um número válido (%s)", {s, campo}));
    return v;
}

// The amount a liquidation's history line tells after "R$" ("Liquidação R$
// 1.234,56", or "1234.56"): a line without one, or with what is no amount
// after it, is refused naming the key.
rtl::Currency valorDoHistorico(const std::string& d) {
    const size_t rs = d.find("R$");
    std::string n = rs == std::string::npos ? std::string() : rtl::Trim(d.substr(rs + 2));
    // Only the leading run of digits, dots and commas is kept, so words after the amount do not
    // spoil it. If the text after "R$" starts with anything else, n is empty and the line is
    // refused below.
    n = n.substr(0, n.find_first_not_of("0123456789.,"));
    // With a comma, dots group the thousands.
    static const std::regex brasileiro(R"(\d{1,3}(\.\d{3})+,\d+)");
    // Dots go only when the whole text has the grouped form: "1.234,56" becomes "1234,56", while
    // "1234.56" does not match and keeps its dot.
    if (std::regex_match(n, brasileiro)) n = rtl::StringReplace(n, ".", "", rtl::rfReplaceAll);
    try {
        // A failure in ValorTexto is swallowed on purpose, so that a missing amount and an
        // unreadable one both reach the throw below and give the same message with the full
        // history line.
        if (!n.empty()) return ws::ValorTexto(n, "descricaoHistorico");
    } catch (const EREZoBoletoWSException&) {
    }
    throw EREZoBoletoWSException("Valor inválido em descricaoHistorico: '" + d + "'");
}

// Lenient reading for settings such as the client number or modality: blank or non-numeric text
// gives padrao, so "" with a default of 1 is sent as 1.
int inteiroOu(const std::string& s, int padrao) {
    int v = 0;
    return rtl::TryStrToInt(rtl::Trim(s), v) ? v : padrao;
}

}  // namespace

// ---- Request ------------------------------------------------------------------------------------

TBoletoW_Sicoob_V3::TBoletoW_Sicoob_V3(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    OAuth->SetURL(EnderecoWS(*REZoBoleto, kSicoobToken, "https://auth.sicoob.com.br") +
                  "/auth/realms/cooperado/protocol/openid-connect/token");
    OAuth->SetPayloadNoCorpo(true);
}

// Every environment other than production goes to the sandbox host, whose path has an extra
// prefix. The version 3 addresses in DefinirURL are all built on this.
std::string TBoletoW_Sicoob_V3::base() const {
    return REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao
               ? EnderecoWS(*REZoBoleto, kSicoobApiProducao, "https://api.sicoob.com.br") + "/cobranca-bancaria/v3"
               : EnderecoWS(*REZoBoleto, kSicoobApiSandbox, "https://sandbox.sicoob.com.br") +
                     "/sicoob/sandbox/cobranca-bancaria/v3";
}

std::string TBoletoW_Sicoob_V3::GerarRemessa() {
    // The certificate is set before the base class takes over, here as well as in Enviar, so that
    // either way in finds it ready.
    DefinirCertificado();
    return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Sicoob_V3::Enviar() {
    // Both values are set on every call, before the base class's Enviar runs. The version 2 class
    // overrides Enviar and goes straight to TBoletoWSREST, so it does not pass through these
    // lines.
    LoteRequisicoes = 2;
    IntervaloLote = 1000;
    DefinirCertificado();
    return TBoletoWSREST::Enviar();
}

// Only production obtains a token through OAuth. Elsewhere the bearer is a fixed sandbox token,
// which a configured address entry under kSicoobTokenSandbox can replace, and no token request is
// made from here.
void TBoletoW_Sicoob_V3::DefinirAuthorization() {
    if (REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao)
        Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
    else
        Authorization = "Authorization: Bearer " + EnderecoWS(*REZoBoleto, kSicoobTokenSandbox, kSicoobTokenSandboxPadrao);
}

void TBoletoW_Sicoob_V3::DefinirContentType() { ContentType = "application/json"; }

void TBoletoW_Sicoob_V3::GerarHeader() {
    // The list is emptied first, because this method adds to it and a second call would otherwise
    // repeat "client_id".
    ClearHeaderParams();
    DefinirContentType();
    KeyUser.clear();
    const std::string& id = REZoBoleto->Cedente.CedenteWS.ClientID;
    if (!id.empty()) AddHeaderParam("client_id", id);
}

std::string TBoletoW_Sicoob_V3::GerarTokenAutenticacao() {
    // Set again before each token is obtained, so that the parameters from DefinirParamOAuth
    // travel in the request body even if the setting has changed since the constructor.
    OAuth->SetPayloadNoCorpo(true);
    return TBoletoWSREST::GerarTokenAutenticacao();
}

void TBoletoW_Sicoob_V3::DefinirParamOAuth() {
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    // The values form-encoded (the scope's blanks as "+").
    ParamsOAuth = "client_id=" + rtl::UrlEncode(c.ClientID, rtl::TUrlEncoding::Form) +
                  "&scope=" + rtl::UrlEncode(c.Scope, rtl::TUrlEncoding::Form) + "&grant_type=client_credentials";
    // The parameters above carry no client secret, so the OAuth object is told not to require one.
    OAuth->ClientSecretObrigatorio = false;
}

// Gives the key that names a title in paths and queries: the digits of its nosso número, then the
// check digit the bank class calculates, without leading zeros. "0001234" with check digit "5"
// gives "12345". Without a title the key is empty.
std::string TBoletoW_Sicoob_V3::ChaveTitulo() const {
    if (!Titulo) return {};
    std::string k = rtl::SomenteNumeros(Titulo->GetNossoNumero()) + REZoBoleto->Banco.CalcularDigitoNossoNumero(*Titulo);
    // The loop stops one character short of the end, so a key made of zeros only is reduced to "0"
    // and not to an empty string.
    size_t i = 0;
    while (i + 1 < k.size() && k[i] == '0') ++i;
    return k.substr(i);
}

// Unlike ChaveTitulo this keeps leading zeros, since it takes the digits of the number as the bank
// class formats it for printing. It accepts a null Titulo, whereas seuNumero and
// identificacaoEmpresa read the title unless the caller has checked it.
std::string TBoletoW_Sicoob_V3::nossoNumeroImpresso() const {
    return Titulo ? rtl::SomenteNumeros(REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo)) : std::string();
}

// The document number comes first, then the title's own SeuNumero, and the printed nosso número is
// the last resort. identificacaoEmpresa skips the document number, so the two fields can differ
// for the same title.
std::string TBoletoW_Sicoob_V3::seuNumero() const {
    if (!Titulo->NumeroDocumento.empty()) return Titulo->NumeroDocumento;
    if (!Titulo->SeuNumero.empty()) return Titulo->SeuNumero;
    return nossoNumeroImpresso();
}

std::string TBoletoW_Sicoob_V3::identificacaoEmpresa() const {
    return Titulo->SeuNumero.empty() ? nossoNumeroImpresso() : Titulo->SeuNumero;
}

// Picks path and verb together for a change. Occurrences with a resource of their own get a
// suffix, so type 9 on key 12345 is a POST to "/boletos/12345/protestos". The others are a PATCH
// on the boleto itself, and there the group written by alteracao tells the bank what changes. The
// two switches therefore have to be kept in step.
TMetodoHTTP TBoletoW_Sicoob_V3::metodoAlteracao(std::string& caminho) const {
    const std::string k = "/boletos/" + rtl::UrlEncode(ChaveTitulo());
    switch (Titulo ? Titulo->OcorrenciaOriginal.Tipo : 0) {
    case 1: caminho = k + "/baixar"; return htPOST;
    case 9: caminho = k + "/protestos"; return htPOST;
    case 10: caminho = k + "/protestos"; return htPATCH;
    case 70: caminho = k + "/negativacoes"; return htDELETE;
    case 71: caminho = k + "/negativacoes"; return htPOST;
    case 72: caminho = k + "/negativacoes"; return htPATCH;
    default: caminho = k; return htPATCH;
    }
}

void TBoletoW_Sicoob_V3::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string cliente = rtl::UrlEncode(rtl::SomenteNumeros(REZoBoleto->Cedente.CodigoCedente));
    switch (w.Operacao) {
    case tpInclui: URL = base() + "/boletos"; break;
    case tpAltera: {
        std::string c;
        // Only the path is used here; GerarDados calls the same method again for the verb.
        metodoAlteracao(c);
        URL = base() + c;
        break;
    }
    case tpBaixa: URL = base() + "/boletos/" + rtl::UrlEncode(ChaveTitulo()) + "/baixar"; break;
    case tpConsultaDetalhe:
        URL = base() + "/boletos?numeroCliente=" + cliente + "&codigoModalidade=1&nossoNumero=" + rtl::UrlEncode(ChaveTitulo());
        break;
    case tpConsulta: {
        const TREZoBoletoWSFiltroConsulta& f = w.Filtro;
        int64_t arquivo = 0;
        // A blank or non-numeric file id counts as 0, which stands for "no file chosen yet" in the
        // tests below.
        if (!rtl::TryStrToInt64(rtl::Trim(f.IdArquivo), arquivo)) arquivo = 0;
        const int idArquivo = static_cast<int>(arquivo);
        // The filter says which step of the list query is due. Request 0 with file 0 asks for a
        // new movement file, request 55 with file 0 asks for the file ids, and request 55 with
        // file 7 downloads that file. A file without a request, such as 0 and 7, is refused.
        // LerListaRetorno tells the steps apart by the same two values.
        if (f.CodigoSolicitacao == 0 && idArquivo == 0) URL = base() + "/boletos/movimentacoes";
        else if (f.CodigoSolicitacao > 0 && idArquivo == 0)
            URL = base() + "/boletos/movimentacoes?numeroCliente=" + cliente +
                  "&codigoSolicitacao=" + std::to_string(f.CodigoSolicitacao);
        else if (f.CodigoSolicitacao > 0 && idArquivo > 0)
            URL = base() + "/boletos/movimentacoes/download?numeroCliente=" + cliente +
                  "&codigoSolicitacao=" + std::to_string(f.CodigoSolicitacao) + "&idArquivo=" + std::to_string(idArquivo);
        else
            throw EREZoBoletoWSException("Para sicoob seguir a ordem para o processo de consulta em lista");
        break;
    }
    default: operacaoNaoImplementada(w.Operacao);
    }
}

void TBoletoW_Sicoob_V3::GerarDados() {
    // The address comes first because DefinirURL also checks the operation and the filter: a list
    // query with a file id but no request is refused before any body is built.
    DefinirURL();
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    // The GET branches write no body, so without this a previous request's text would go out with
    // them.
    DadosEnvio.clear();
    switch (w.Operacao) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera: {
        std::string c;
        MetodoHTTP = metodoAlteracao(c);
        if (Titulo) DadosEnvio = alteracao();
        break;
    }
    case tpBaixa: {
        MetodoHTTP = htPOST;
        TJSONObject o;
        o.AddPair("numeroCliente", inteiroOu(REZoBoleto->Cedente.CodigoCedente, 0));
        o.AddPair("codigoModalidade", inteiroOu(REZoBoleto->Cedente.Modalidade, 1));
        DadosEnvio = o.ToJSON();
        break;
    }
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    case tpConsulta:
        // Only the first step of the list query sends a body. The later two carry everything in
        // the address built by DefinirURL.
        if (w.Filtro.CodigoSolicitacao == 0) {
            MetodoHTTP = htPOST;
            DadosEnvio = movimentacao();
        } else {
            MetodoHTTP = htGET;
        }
        break;
    default: operacaoNaoImplementada(w.Operacao);
    }
}

namespace {

using TFormatoData = std::string (*)(rtl::TDateTime);

// Writes the discount fields in two styles: the full form for registrations and version 2 changes,
// and with alteracao set the form of a version 3 change. The dataSicoob parameter hides the
// function of that name, so the caller decides the date format.
void descontos(TJSONObject& o, const TREZoTitulo& t, bool alteracao, TFormatoData dataSicoob) {
    if (!alteracao) {
        o.AddPair("tipoDesconto", static_cast<int>(t.TipoDesconto));
        // Type 0 ends the work here, so second and third discounts are not sent even if their
        // dates are filled in.
        if (t.TipoDesconto == 0) return;
        if (t.TipoDesconto <= 6) {
            o.AddPair("dataPrimeiroDesconto", dataSicoob(t.DataDesconto));
            o.AddPair("valorPrimeiroDesconto", ws::Quantia(t.ValorDesconto));
        }
    } else if (t.DataDesconto > 0) {
        // In a version 3 change only types 1 and 2 send the first discount.
        if (t.TipoDesconto == 1 || t.TipoDesconto == 2) {
            o.AddPair("tipoDesconto", static_cast<int>(t.TipoDesconto));
            o.AddPair("dataPrimeiroDesconto", dataSicoob(t.DataDesconto));
            o.AddPair("valorPrimeiroDesconto", ws::Quantia(t.ValorDesconto));
        }
    } else {
        // A change without a first date is sent as type 0.
        o.AddPair("tipoDesconto", 0);
    }
    if (t.DataDesconto2 > 0) {
        o.AddPair("dataSegundoDesconto", dataSicoob(t.DataDesconto2));
        o.AddPair("valorSegundoDesconto", ws::Quantia(t.ValorDesconto2));
    }
    if (t.DataDesconto3 > 0) {
        o.AddPair("dataTerceiroDesconto", dataSicoob(t.DataDesconto3));
        o.AddPair("valorTerceiroDesconto", ws::Quantia(t.ValorDesconto3));
    }
}

// Writes the late-payment interest from the title's code. Codes 0 and 3, as well as blank or
// unreadable text, go out as type 3 with a zero value and no date. Codes 1 and 2 go with date and
// value, and any other code adds no field.
void juros(TJSONObject& o, TREZoTitulo& t, TFormatoData dataSicoob) {
    CodigoMoraPadraoWS(t);
    const int c = inteiroOu(t.GetCodigoMora(), 0);
    if (c == 0 || c == 3) {
        o.AddPair("tipoJurosMora", 3);
        o.AddPair("valorJurosMora", 0);
    } else if (c == 1 || c == 2) {
        o.AddPair("tipoJurosMora", c);
        o.AddPair("dataJurosMora", dataSicoob(t.DataMoraJuros));
        o.AddPair("valorJurosMora", ws::Quantia(t.ValorMoraJuros));
    }
}

void multa(TJSONObject& o, const TREZoTitulo& t, TFormatoData dataSicoob) {
    if (t.PercentualMulta > 0) {
        // PercentualMulta holds a fixed amount (type 1) or a rate (type 2) depending on
        // MultaValorFixo, and goes out in "valorMulta" either way.
        o.AddPair("tipoMulta", t.MultaValorFixo ? 1 : 2);
        // Without a date for the fine, the starting date of the interest is used.
        o.AddPair("dataMulta", dataSicoob(t.DataMulta > 0 ? t.DataMulta : t.DataMoraJuros));
        o.AddPair("valorMulta", ws::Quantia(t.PercentualMulta));
    } else {
        o.AddPair("tipoMulta", 0);
        o.AddPair("valorMulta", 0);
    }
}

}  // namespace

// Builds the registration body for both versions. It reads Titulo unchecked, so callers test it
// first, as both GerarDados methods do.
std::string TBoletoW_Sicoob_V3::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    // Version 2 names the contract and modality otherwise, writes date-times and wraps the object in an array.
    const bool v2 = versao2_;
    const TFormatoData data = v2 ? dataHoraSicoob : dataSicoob;
    TJSONObject o;
    o.AddPair(v2 ? "numeroContrato" : "numeroCliente", inteiroOu(c.CodigoCedente, 0));
    o.AddPair(v2 ? "modalidade" : "codigoModalidade", inteiroOu(c.Modalidade, 1));
    // Account and check digit form one number: account "12345" with digit "6" is sent as 123456. A
    // letter in either makes inteiro64 raise an exception, so nothing is sent with a wrong
    // account.
    o.AddPair("numeroContaCorrente", inteiro64(c.GetConta() + c.ContaDigito, "numeroContaCorrente"));
    o.AddPair(v2 ? "especieDocumento" : "codigoEspecieDocumento", t.EspecieDoc);
    o.AddPair("dataEmissao", data(t.DataDocumento));
    const std::string nn = rtl::SomenteNumeros(t.GetNossoNumero());
    // A nosso número that is blank or all zeros leaves the field out. Otherwise the printed form
    // is sent, not the digits tested here.
    if (!nn.empty() && inteiro64(nn, "nossoNumero") > 0) {
        const std::string impresso = nossoNumeroImpresso();
        int64_t v = 0;
        o.AddPair("nossoNumero", rtl::TryStrToInt64(impresso, v) ? v : 0);
    }
    o.AddPair("seuNumero", seuNumero());
    o.AddPair("identificacaoBoletoEmpresa", identificacaoEmpresa());
    o.AddPair("identificacaoEmissaoBoleto", c.ResponEmissao == tbBancoEmite ? 1 : 2);
    o.AddPair("identificacaoDistribuicaoBoleto", c.ResponEmissao == tbBancoEmite ? 1 : 2);
    o.AddPair("valor", ws::Quantia(t.GetValorDocumento()));
    o.AddPair("dataVencimento", data(t.GetVencimento()));
    if (t.DataLimitePagamento != 0) o.AddPair("dataLimitePagamento", data(t.DataLimitePagamento));
    // An instalment of 0 is sent as 1.
    o.AddPair("numeroParcela", std::max(1, t.GetParcela()));
    o.AddPair("aceite", t.Aceite == 0);
    if (t.GetDataProtesto() > 0) {
        o.AddPair("codigoProtesto", t.TipoDiasProtesto == 0 ? 1 : 2);
        // Dates count in days, so the difference is the number of days after the due date: due on
        // day 45000 with protest on day 45005 gives 5. trunc drops a time of day left in either
        // value.
        o.AddPair("numeroDiasProtesto", static_cast<int>(std::trunc(t.GetDataProtesto() - t.GetVencimento())));
    }
    if (t.GetDiasDeNegativacao() > 0) {
        o.AddPair("codigoNegativacao", 2);
        o.AddPair("numeroDiasNegativacao", t.GetDiasDeNegativacao());
    }
    descontos(o, t, false, data);
    if (v2 && t.ValorAbatimento != rtl::Currency()) o.AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
    juros(o, t, data);
    multa(o, t, data);
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = o.AddObject("pagador");
    p.AddPair("numeroCpfCnpj", rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "numeroCpfCnpj"));
    p.AddPair("nome", s.NomeSacado);
    p.AddPair("endereco", s.Logradouro + " " + s.Numero);
    p.AddPair("bairro", s.Bairro);
    p.AddPair("cidade", s.Cidade);
    p.AddPair("cep", rtl::SomenteNumeros(s.CEP));
    p.AddPair("uf", s.UF);
    // Version 2 takes the e-mail as a list, version 3 as plain text; without an address neither
    // form is written.
    if (!s.Email.empty()) {
        if (v2) p.AddArray("email").Add(s.Email);
        else p.AddPair("email", s.Email);
    }
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    if (!a.CNPJCPF.empty()) {
        TJSONObject& b = o.AddObject("beneficiarioFinal");
        b.AddPair("nome", a.NomeAvalista);
        b.AddPair("numeroCpfCnpj", rtl::DigitosCPFCNPJ(a.CNPJCPF, "beneficiário final", "numeroCpfCnpj"));
    }
    if (!t.Instrucao1.empty()) {
        // m points at the array to fill, which version 2 keeps inside an object with a type and
        // version 3 puts directly in the body. The loop below then serves both and leaves out
        // empty instructions.
        json::TJSONArray* m = nullptr;
        if (v2) {
            TJSONObject& x = o.AddObject("mensagensInstrucao");
            x.AddPair("tipoInstrucao", 1);
            m = &x.AddArray("mensagens");
        } else {
            m = &o.AddArray("mensagensInstrucao");
        }
        for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3(), &t.Instrucao4(), &t.Instrucao5()})
            if (!i->empty()) m->Add(*i);
    }
    o.AddPair("gerarPdf", false);
    o.AddPair("codigoCadastrarPIX", c.CedenteWS.IndicadorPix ? 1 : 0);
    return v2 ? "[" + o.ToJSON() + "]" : o.ToJSON();
}

// Builds the body of a version 3 change, with each kind of change in a group of its own.
// Occurrences that metodoAlteracao sends to their own path, such as protest or write-off, need no
// group and carry just the client and modality.
std::string TBoletoW_Sicoob_V3::alteracao() {
    TREZoTitulo& t = *Titulo;
    TJSONObject o;
    o.AddPair("numeroCliente", inteiroOu(REZoBoleto->Cedente.CodigoCedente, 0));
    o.AddPair("codigoModalidade", inteiroOu(REZoBoleto->Cedente.Modalidade, 1));
    switch (t.OcorrenciaOriginal.Tipo) {
    case 5:
    case 52: descontos(o.AddObject("desconto"), t, true, dataSicoob); break;
    case 7:
        // The group is added only if there is a due date to send; the abatement below follows the
        // same rule with its value.
        if (t.GetVencimento() != 0) o.AddObject("prorrogacaoVencimento").AddPair("dataVencimento", dataSicoob(t.GetVencimento()));
        break;
    case 18: {
        TJSONObject& x = o.AddObject("seuNumero");
        x.AddPair("seuNumero", seuNumero());
        x.AddPair("identificacaoBoletoEmpresa", identificacaoEmpresa());
        break;
    }
    case 37:
    case 49: juros(o.AddObject("jurosMora"), t, dataSicoob); break;
    case 50: multa(o.AddObject("multa"), t, dataSicoob); break;
    case 54:
        if (t.ValorAbatimento != rtl::Currency()) o.AddObject("abatimento").AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
        break;
    default: break;
    }
    return o.ToJSON();
}

std::string TBoletoW_Sicoob_V3::movimentacao() const {
    const TREZoBoletoWSFiltroConsulta& f = REZoBoleto->Configuracoes.WebService.Filtro;
    TJSONObject o;
    o.AddPair("numeroCliente", inteiroOu(REZoBoleto->Cedente.CodigoCedente, 0));
    // Situation 1 is refined by the due state: state 1 gives type 3, state 2 gives type 4 and the
    // rest type 1. Situations 2 and 3 give types 5 and 6. Any other situation keeps 0 and the
    // field is left out.
    int tipo = 0;
    if (f.IndicadorSituacao == 1) tipo = f.SituacaoVencimento == 1 ? 3 : f.SituacaoVencimento == 2 ? 4 : 1;
    else if (f.IndicadorSituacao == 2) tipo = 5;
    else if (f.IndicadorSituacao == 3) tipo = 6;
    if (tipo) o.AddPair("tipoMovimento", tipo);
    // An unset date arrives here as an empty string, since dataSicoob does not refuse it.
    o.AddPair("dataInicial", dataSicoob(f.DataMovimento.DataInicio));
    o.AddPair("dataFinal", dataSicoob(f.DataMovimento.DataFinal));
    return o.ToJSON();
}

// ---- Answers --------------------------------------------------------------------------------------

bool TRetornoEnvio_Sicoob_V3::LerRetorno(TREZoBoletoRetornoWS& r) {
    try {
        const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
        IniciarRetorno(r);
        // Filled in before the body is looked at, so that the record names its title even if the
        // answer is empty or a rejection.
        if (Titulo) r.DadosRet.IDBoleto.NossoNum = Titulo->GetNossoNumero();
        bool resultado = true;
        // Status 204 on a query means that no boleto was found. It is turned into a rejection with
        // status 400, in this object as well as in the record, so that callers do not take the
        // empty answer for a title.
        if (HTTPResultCode == 204 && op == tpConsultaDetalhe) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = "400";
            j.Ocorrencia = "204";
            j.Mensagem = "A requisição foi processada com êxito e não está retornando conteúdo.";
            HTTPResultCode = 400;
            r.HTTPResultCode = 400;
            resultado = false;
        }
        if (RetWS.empty()) return resultado;
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        if (const json::TJSONArray* m = ws::Lista(o, "mensagens"))
            for (const TJSONValue& v : *m) {
                if (!v.IsObject()) continue;
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = ws::Texto(v.AsObject(), "codigo");
                j.Mensagem = ws::Texto(v.AsObject(), "mensagem");
            }
        // With any message from the bank, reading stops here. Going on would demand a "resultado"
        // that a refusal need not carry and bury the bank's message under a reading error.
        if (!r.ListaRejeicao.empty()) return resultado;
        // Changes and write-offs return no title to read, so the absence of messages is all that
        // is checked for them.
        if (op != tpInclui && op != tpConsultaDetalhe) return resultado;
        // A registration's and a query's answer are the title.
        const TJSONObject* res = ws::Objeto(o, "resultado", ws::Obrigatorio);
        if (op == tpInclui) lerInclusao(*res, r);
        else lerDetalhe(*res, r);
        return resultado;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// Reads a registered title for both versions, which is why some fields are looked up under two
// names. The digitable line is the one field marked as required.
void TRetornoEnvio_Sicoob_V3::lerInclusao(const TJSONObject& res_, TREZoBoletoRetornoWS& r) {
    const TJSONObject* res = &res_;
    TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        id.CodBarras = ws::Texto(*res, "codigoBarras");
        id.LinhaDig = ws::Texto(*res, "linhaDigitavel", ws::Obrigatorio);
        id.NossoNum = ws::Texto(*res, "nossoNumero");
            id.URLPDF = ws::Texto(*res, "pdfBoleto");
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            // The title's own number fills in only the identification; t.NossoNumero keeps what
            // the answer brought, even if that is empty.
            if (id.NossoNum.empty() && Titulo) id.NossoNum = Titulo->GetNossoNumero();
            t.Contrato = ws::Texto(*res, ws::Tem(*res, "numeroCliente") ? "numeroCliente" : "numeroContrato");
            t.EMV = t.URLPix = ws::Texto(*res, "qrCode");
            t.Vencimento = ws::Data(*res, "dataVencimento");
            t.NossoNumero = ws::Texto(*res, "nossoNumero");
            t.EspecieDoc = ws::Texto(*res, ws::Tem(*res, "codigoEspecieDocumento") ? "codigoEspecieDocumento" : "especieDocumento");
            t.DataDocumento = ws::Data(*res, "dataEmissao");
            t.ValorDocumento = ws::Valor(*res, "valor");
            t.ValorDesconto = ws::Valor(*res, "valorPrimeiroDesconto");
            t.NumeroDocumento = ws::Texto(*res, "seuNumero");
            t.SeuNumero = rtl::Trim(ws::Texto(*res, "identificacaoBoletoEmpresa"));
}

// Reads a queried title for both versions. Due date and value are required here, while the
// digitable line, required after a registration, is optional.
void TRetornoEnvio_Sicoob_V3::lerDetalhe(const TJSONObject& res_, TREZoBoletoRetornoWS& r) {
    const TJSONObject* res = &res_;
    TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
    id.CodBarras = ws::Texto(*res, "codigoBarras");
    id.LinhaDig = ws::Texto(*res, "linhaDigitavel");
    id.NossoNum = ws::Texto(*res, "nossoNumero");
    r.IndicadorContinuidade = false;
    t.NossoNumero = id.NossoNum;
    t.Vencimento = ws::Data(*res, "dataVencimento", ws::Obrigatorio);
    t.ValorDocumento = ws::Valor(*res, "valor", ws::Obrigatorio);
    t.EspecieDoc = ws::Texto(*res, ws::Tem(*res, "codigoEspecieDocumento") ? "codigoEspecieDocumento" : "especieDocumento");
    t.Contrato = ws::Texto(*res, ws::Tem(*res, "numeroCliente") ? "numeroCliente" : "numeroContrato");
    if (id.NossoNum.empty() && Titulo) id.NossoNum = Titulo->GetNossoNumero();
    // The bank's type is stored one lower: 1, a fixed amount, as code 0; 2, a rate, as code 1; and
    // 3 as code 2 with a zero value. Any other number leaves the code, rate and date of the fine
    // untouched.
    switch (ws::Inteiro(*res, "tipoMulta")) {
    case 1:
        t.CodigoMulta = 0;
        t.PercentualMulta = ws::Valor(*res, "valorMulta");
        t.MultaValorFixo = true;
        t.DataMulta = ws::Data(*res, "dataMulta");
        break;
    case 2:
        t.CodigoMulta = 1;
        t.PercentualMulta = ws::Valor(*res, "valorMulta");
        t.MultaValorFixo = false;
        t.DataMulta = ws::Data(*res, "dataMulta");
        break;
    case 3:
        t.CodigoMulta = 2;
        t.PercentualMulta = rtl::Currency();
        break;
    default: break;
    }
    t.ValorMulta = t.PercentualMulta;
    const int jm = ws::Inteiro(*res, "tipoJurosMora");
    // The range is tested before subtracting, because a type of 0 would give -1 and wrap to 255 in
    // the uint8_t. Types 1 to 3 become codes 0 to 2, and type 3 has no date to read.
    if (jm >= 1 && jm <= 3) {
        t.CodigoMoraJuros = static_cast<uint8_t>(jm - 1);
        t.ValorMoraJuros = ws::Valor(*res, "valorJurosMora");
        if (jm != 3) t.DataMoraJuros = ws::Data(*res, "dataJurosMora");
    }
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    // Repeated after the fallback above, so here the title's own number reaches both places when
    // the answer has none.
    t.NossoNumero = id.NossoNum;
    t.NumeroDocumento = ws::Texto(*res, "seuNumero");
    t.SeuNumero = rtl::Trim(ws::Texto(*res, "identificacaoBoletoEmpresa"));
    t.DataRegistro = ws::Data(*res, "dataEmissao");
    const std::string situacao = ws::Texto(*res, "situacaoBoleto");
    t.EstadoTituloCobranca = situacao;
    // The bank's wording is kept as received in the state, while the code is found from an
    // upper-case copy. A wording not listed here leaves the code as it was.
    const std::string u = rtl::AnsiUpperCase(situacao);
    if (u == "EM ABERTO") t.CodigoEstadoTituloCobranca = "1";
    else if (u == "BAIXADO" || u == "CANCELADO") t.CodigoEstadoTituloCobranca = "7";
    else if (u == "LIQUIDADO") t.CodigoEstadoTituloCobranca = "6";
    t.URLPix = t.EMV = ws::Texto(*res, "qrCode");
    if (const TJSONObject* p = ws::Objeto(*res, "pagador")) {
        t.Sacado.NomeSacado = ws::Texto(*p, "nome");
        t.Sacado.Cidade = ws::Texto(*p, "cidade");
        t.Sacado.UF = ws::Texto(*p, "uf");
        t.Sacado.Bairro = ws::Texto(*p, "bairro");
        t.Sacado.CEP = ws::Texto(*p, "cep");
        t.Sacado.Numero = ws::Texto(*p, "numero");
        t.Sacado.Logradouro = ws::Texto(*p, "endereco");
        t.Sacado.CNPJCPF = ws::Texto(*p, "numeroCpfCnpj");
    }
    if (situacao == "Liquidado")
        if (const json::TJSONArray* h = ws::Lista(*res, "listaHistorico"))
            for (const TJSONValue& v : *h) {
                // Only history entries of type 6 give the payment date and amount; if there are
                // several, the last one stays. An entry without a readable amount makes
                // valorDoHistorico raise an exception, and the caller then reports the whole
                // answer as failed.
                if (!v.IsObject() || ws::Inteiro(v.AsObject(), "tipoHistorico") != 6) continue;
                t.DataBaixa = ws::Data(v.AsObject(), "dataHistorico");
                t.ValorPago = valorDoHistorico(ws::Texto(v.AsObject(), "descricaoHistorico"));
            }
}

bool TRetornoEnvio_Sicoob_V3::LerListaRetorno() {
    // The first record exists before anything is parsed, so the raw JSON, rejections and the
    // detail text have a place to go even when the list turns out empty.
    TREZoBoletoRetornoWS* r = &NovoRetornoLista();
    try {
        const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
        if (Titulo) r->DadosRet.IDBoleto.NossoNum = Titulo->GetNossoNumero();
        if (RetWS.empty()) return true;
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r->JSON = o.ToJSON();
        if (HTTPResultCode > 399) {
            if (!ws::Texto(o, "mensagems").empty()) {
                TREZoBoletoRejeicao& j = r->CriarRejeicaoLista();
                j.Codigo = ws::Texto(o, "codigo");
                j.Mensagem = ws::Texto(o, "mensagem");
            }
            if (const json::TJSONArray* m = ws::Lista(o, "mensagens"))
                for (const TJSONValue& v : *m) {
                    if (!v.IsObject()) continue;
                    TREZoBoletoRejeicao& j = r->CriarRejeicaoLista();
                    j.Codigo = ws::Texto(v.AsObject(), "codigo");
                    j.Mensagem = ws::Texto(v.AsObject(), "mensagem");
                }
        }
        const TJSONObject* res = ws::Objeto(o, "resultado");
        if (HTTPResultCode >= 200 && HTTPResultCode <= 299 && res) {
            // The number of files is appended to the message, so "OK" with 2 files reads
            // "OK-Quantidade de arquivos :2".
            r->DetalheRetorno = ws::Texto(*res, "mensagem");
            if (ws::Tem(*res, "quantidadeArquivo"))
                r->DetalheRetorno += "-Quantidade de arquivos :" + ws::Texto(*res, "quantidadeArquivo");
        }
        // Rejections or a missing "resultado" leave just the first record; the answer still counts
        // as read.
        if (!r->ListaRejeicao.empty() || !res) return true;
        int64_t arquivo = 0;
        if (!rtl::TryStrToInt64(rtl::Trim(w.Filtro.IdArquivo), arquivo)) arquivo = 0;
        bool primeiro = true;
        // Hands out the record for the next entry. The first call returns the record already
        // created above, and later calls add a new one, so three entries give three records and no
        // blank one in front.
        auto proximo = [&]() -> TREZoBoletoRetornoWS& {
            if (!primeiro) r = &REZoBoleto->AdicionarRetornoWeb();
            primeiro = false;
            return *r;
        };
        // First step: the request number is kept in IdTituloBanco. The caller has to put it into
        // the filter's CodigoSolicitacao for the next step.
        if (w.Filtro.CodigoSolicitacao == 0 && arquivo == 0) {
            r->DadosRet.TituloRet.IdTituloBanco = ws::Texto(*res, "codigoSolicitacao");
        } else if (arquivo == 0) {
            // Second step: each file id gets its own record, again in IdTituloBanco, whether the
            // bank sends it as text or as a number. One of them goes into the filter's IdArquivo
            // for the download.
            if (const json::TJSONArray* ids = ws::Lista(*res, "idArquivos"))
                for (const TJSONValue& v : *ids)
                    proximo().DadosRet.TituloRet.IdTituloBanco = v.IsString() ? v.AsString() : std::to_string(v.AsInt64());
        } else {
            const std::string arq = ws::Texto(*res, "arquivo");
            if (arq.empty()) return true;
            const std::string bruto = rtl::Base64Decode(arq);
            const unsigned char b0 = bruto.empty() ? 0 : static_cast<unsigned char>(bruto[0]);
            // The first byte shows whether the decoded content is compressed in a form handled
            // here: gzip streams begin with 0x1F and zlib streams commonly with 0x78. Anything
            // else, empty content included, is reported as false before Inflate is tried.
            if (b0 != 0x1F && b0 != 0x78) return false;
            const std::string texto = rtl::Inflate(bruto, rtl::TZFormat::Auto, kLimiteRespostaBoletoWS);
            const json::TJSONArray lista = json::TJSONArray::Parse(texto);
            for (const TJSONValue& v : lista) {
                if (!v.IsObject()) continue;
                const TJSONObject& m = v.AsObject();
                // Taken only after the entry has proved to be an object, so skipped entries do not
                // leave empty records behind.
                TREZoBoletoRetornoWS& x = proximo();
                TREZoBoletoTituloRet& t = x.DadosRet.TituloRet;
                x.Header.Operacao = tpConsulta;
                x.Header.SetConta(ws::Texto(m, "numeroContaCorrente"));
                x.DadosRet.IDBoleto.CodBarras = t.CodBarras = ws::Texto(m, "codigoBarras");
                x.IndicadorContinuidade = false;
                t.Vencimento = ws::Data(m, "dataVencimentoTitulo");
                t.DataRegistro = ws::Data(m, "dataInicioMovimento");
                t.ValorDocumento = ws::Valor(m, "valorTitulo");
                t.ValorPago = ws::Valor(m, "valorLiquido");
                t.ValorMoraJuros = ws::Valor(m, "valorMora");
                t.ValorDespesaCobranca = ws::Valor(m, "valorTarifaMovimento");
                t.ValorDesconto = ws::Valor(m, "valorDesconto");
                t.ValorAbatimento = ws::Valor(m, "valorAbatimento");
                t.SeuNumero = ws::Texto(m, "seuNumero");
                x.DadosRet.IDBoleto.NossoNum = t.NossoNumero = ws::Texto(m, "numeroTitulo");
                t.DataMovimento = ws::Data(m, "dataLiquidacao");
                t.DataCredito = ws::Data(m, "dataPrevisaoCredito");
                t.DataBaixa = t.DataMovimento;
                t.EMV = ws::Texto(m, "qrCode");
                const std::string sigla = ws::Texto(m, "siglaMovimento");
                // Settlements and write-offs take the state's code from "tipoOpFinanceira". The
                // other abbreviations set only the wording, and an unknown one sets neither.
                if (sigla == "LIQUI") {
                    t.EstadoTituloCobranca = "Liquidado";
                    t.CodigoEstadoTituloCobranca = ws::Texto(m, "tipoOpFinanceira");
                } else if (sigla == "ENTR") t.EstadoTituloCobranca = "Em Aberto";
                else if (sigla == "PROR") t.EstadoTituloCobranca = "Prorrogado";
                else if (sigla == "AVENC") t.EstadoTituloCobranca = "A Vencer";
                else if (sigla == "VENC") t.EstadoTituloCobranca = "Vencido";
                else if (sigla == "BAIX") {
                    t.EstadoTituloCobranca = "Baixado";
                    t.CodigoEstadoTituloCobranca = ws::Texto(m, "tipoOpFinanceira");
                }
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// ---- Version 2 ------------------------------------------------------------------------------------------

TBoletoW_Sicoob::TBoletoW_Sicoob(TBoletoWS* front) : TBoletoW_Sicoob_V3(front) { versao2_ = true; }

// Calls the REST base class directly, past the version 3 Enviar, so the certificate has to be set
// here again.
bool TBoletoW_Sicoob::Enviar() {
    DefinirCertificado();
    return TBoletoWSREST::Enviar();
}

void TBoletoW_Sicoob::DefinirAuthorization() {
    if (REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao)
        Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
    else
        Authorization = "Authorization: Bearer " + EnderecoWS(*REZoBoleto, kSicoobV2TokenSandbox, kSicoobV2TokenSandboxPadrao);
}

// Uses the same address keys as the version 3 base, so a host configured there applies to both
// versions and only the path differs.
std::string TBoletoW_Sicoob::baseV2() const {
    return REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao
               ? EnderecoWS(*REZoBoleto, kSicoobApiProducao, "https://api.sicoob.com.br") + "/cobranca-bancaria/v2"
               : EnderecoWS(*REZoBoleto, kSicoobApiSandbox, "https://sandbox.sicoob.com.br") +
                     "/sicoob/sandbox/cobranca-bancaria/v2";
}

// The path and method of a change by the title's occurrence.
TMetodoHTTP TBoletoW_Sicoob::alteracaoV2(std::string& caminho) const {
    // In version 2 the path does not name the title; the body does, through the fields written by
    // cabeca in GerarDados. A type added here also needs its fields in the switch there. Verbs are
    // not the same as in version 3: type 10 is a DELETE here and a PATCH there.
    switch (Titulo ? Titulo->OcorrenciaOriginal.Tipo : 0) {
    case 1: caminho = "/boletos/baixa"; return htPATCH;
    case 18: caminho = "/boletos/seu-numero"; return htPATCH;
    case 5:
    case 52: caminho = "/boletos/descontos"; return htPATCH;
    case 7: caminho = "/boletos/prorrogacoes/data-vencimento"; return htPATCH;
    case 9: caminho = "/boletos/protestos"; return htPOST;
    case 10: caminho = "/boletos/protestos"; return htDELETE;
    case 37:
    case 49: caminho = "/boletos/encargos/juros-mora"; return htPATCH;
    case 50: caminho = "/boletos/encargos/multas"; return htPATCH;
    case 54: caminho = "/boletos/abatimentos"; return htPATCH;
    case 64: caminho = "/boletos/especie-documento"; return htPATCH;
    case 70: caminho = "/boletos/negativacoes"; return htDELETE;
    case 71: caminho = "/boletos/negativacoes"; return htPOST;
    case 72: caminho = "/boletos/negativacoes"; return htPATCH;
    default: caminho.clear(); return htPATCH;
    }
}

void TBoletoW_Sicoob::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    switch (w.Operacao) {
    case tpInclui: URL = baseV2() + "/boletos"; break;
    case tpAltera: {
        std::string c;
        alteracaoV2(c);
        URL = baseV2() + c;
        break;
    }
    case tpBaixa: URL = baseV2() + "/boletos/baixa"; break;
    case tpConsultaDetalhe:
        URL = baseV2() + "/boletos?numeroContrato=" + rtl::UrlEncode(rtl::SomenteNumeros(REZoBoleto->Cedente.CodigoCedente)) +
              "&modalidade=1&nossoNumero=" + rtl::UrlEncode(ChaveTitulo());
        break;
    // Version 2 has no list query here, so tpConsulta ends in this branch along with other
    // unsupported operations.
    default: operacaoNaoImplementada(w.Operacao);
    }
}

void TBoletoW_Sicoob::GerarDados() {
    DefinirURL();
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DadosEnvio.clear();
    const TREZoCedente& c = REZoBoleto->Cedente;
    // Fields that identify the title, at the head of both write-off and change bodies. A printed
    // number that does not fit a 64-bit integer is sent as 0.
    auto cabeca = [&](TJSONObject& o) {
        o.AddPair("numeroContrato", inteiroOu(c.CodigoCedente, 0));
        o.AddPair("modalidade", inteiroOu(c.Modalidade, 1));
        int64_t n = 0;
        o.AddPair("nossoNumero", rtl::TryStrToInt64(nossoNumeroImpresso(), n) ? n : 0);
    };
    // The order is the reverse of seuNumero: the title's SeuNumero comes before the document
    // number. It reads Titulo directly, so it may be called only after the null test in each
    // branch.
    auto seuNumeroBaixa = [&] {
        const TREZoTitulo& t = *Titulo;
        return rtl::Trim(!t.SeuNumero.empty() ? t.SeuNumero : !t.NumeroDocumento.empty() ? t.NumeroDocumento
                                                                                            : nossoNumeroImpresso());
    };
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpBaixa: {
        MetodoHTTP = htPATCH;
        if (!Titulo) break;
        TJSONObject o;
        cabeca(o);
        o.AddPair("seuNumero", seuNumeroBaixa());
        DadosEnvio = "[" + o.ToJSON() + "]";
        break;
    }
    case tpAltera: {
        std::string caminho;
        MetodoHTTP = alteracaoV2(caminho);
        if (!Titulo) break;
        TREZoTitulo& t = *Titulo;
        TJSONObject o;
        cabeca(o);
        switch (t.OcorrenciaOriginal.Tipo) {
        case 1:
        case 18: o.AddPair("seuNumero", seuNumeroBaixa()); break;
        case 5:
        // Called with alteracao false although this is a change: version 2 takes the same flat
        // fields as its registration, so type 0 is sent alone and clears nothing else in the body.
        case 52: descontos(o, t, false, dataHoraSicoob); break;
        case 7:
            if (t.GetVencimento() != 0) o.AddPair("dataVencimento", dataHoraSicoob(t.GetVencimento()));
            break;
        case 37:
        case 49: juros(o, t, dataHoraSicoob); break;
        case 50: multa(o, t, dataHoraSicoob); break;
        case 54:
            if (t.ValorAbatimento != rtl::Currency()) o.AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
            break;
        case 64:
            if (!t.EspecieDoc.empty()) o.AddPair("especieDocumento", t.EspecieDoc);
            break;
        default: break;
        }
        // Like the registration, a version 2 change or write-off is an array, here with a single
        // title in it.
        DadosEnvio = "[" + o.ToJSON() + "]";
        break;
    }
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

bool TRetornoEnvio_Sicoob::LerRetorno(TREZoBoletoRetornoWS& r) {
    try {
        const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
        IniciarRetorno(r);
        // Same conversion of an empty query answer as in version 3, but this one returns at once
        // without looking at the body.
        if (HTTPResultCode == 204 && op == tpConsultaDetalhe) {
            HTTPResultCode = 400;
            r.HTTPResultCode = 400;
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = "400";
            j.Ocorrencia = "204";
            j.Mensagem = "A requisição foi processada com êxito e não está retornando conteúdo.";
            return false;
        }
        if (RetWS.empty()) return true;
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        // Version 2 can accept the request as a whole and still refuse a title, so each entry's
        // own status is checked: 200 is passed over, while 400 becomes a rejection with its
        // message.
        if (const json::TJSONArray* res = ws::Lista(o, "resultado"))
            for (const TJSONValue& v : *res) {
                if (!v.IsObject()) continue;
                const TJSONObject* st = ws::Objeto(v.AsObject(), "status");
                if (!st) continue;
                const TJSONValue* cod = ws::Achar(*st, "codigo");
                if (cod && cod->IsNumber() && cod->AsInt() > 299) {
                    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                    j.Codigo = std::to_string(cod->AsInt());
                    j.Mensagem = ws::Texto(*st, "mensagem");
                }
            }
        // An error can also come as a flat object with "httpCode" instead of a list. Its two texts
        // are joined into one message, which is copied to MsgRetorno as well.
        if (const TJSONValue* h = ws::Achar(o, "httpCode"); h && !h->IsNull()) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "httpCode");
            j.Mensagem = ws::Texto(o, "httpMessage") + ". " + ws::Texto(o, "moreInformation");
            r.MsgRetorno = j.Mensagem;
        }
        if (const json::TJSONArray* m = ws::Lista(o, "mensagens"))
            for (const TJSONValue& v : *m) {
                if (!v.IsObject()) continue;
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = ws::Texto(v.AsObject(), "codigo");
                j.Mensagem = ws::Texto(v.AsObject(), "mensagem");
            }
        // All the forms of refusal have been collected by now. Stopping here keeps the required
        // reads below from failing on an answer that has no title.
        if (!r.ListaRejeicao.empty()) return true;
        // A registration's and a query's answer are the title.
        if (op == tpInclui) {
            const json::TJSONArray* res = ws::Lista(o, "resultado", ws::Obrigatorio);
            // The registration sends one title, so the first entry is the one read. The count is
            // tested before indexing, and an empty list is reported as a missing group.
            if (res->Count() == 0 || !(*res)[0].IsObject())
                throw EREZoBoletoWSException("Grupo obrigatório ausente na resposta do banco: boleto");
            lerInclusao(*ws::Objeto((*res)[0].AsObject(), "boleto", ws::Obrigatorio), r);
        } else if (op == tpConsultaDetalhe) {
            if (const TJSONObject* res = ws::Objeto(o, "resultado", ws::Obrigatorio)) {
                // For a query "resultado" is the title itself and not a list, so it goes to
                // lerDetalhe directly, after the account has been put in the header.
                r.Header.SetConta(ws::Texto(*res, "numeroContaCorrente"));
                lerDetalhe(*res, r);
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarSicoobV3() {
    // Other versions go to the older Sicoob service.
    auto fabrica = [](TBoletoWS& front, int versao) {
        // Request class and reader are created as a pair, since each reader expects the answer
        // layout of its own version.
        return versao == 3 ? CriarClientesWS<TBoletoW_Sicoob_V3, TRetornoEnvio_Sicoob_V3>(front)
                           : CriarClientesWS<TBoletoW_Sicoob, TRetornoEnvio_Sicoob>(front);
    };
    // Both bank identifiers share one factory, so a title is handled alike under either.
    RegistrarClientesWS(cobBancoob, fabrica);
    RegistrarClientesWS(cobBancoSicoob, fabrica);
}

}  // namespace quarv::boleto
