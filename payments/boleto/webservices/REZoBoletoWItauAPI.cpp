/*
 * Registers, changes, writes off and queries titles through the bank's version-2 API and reads the
 * answers. DefinirURL and GerarDados both switch on the configured Operacao, one for the address
 * and the other for method and body, so an operation has to be handled in both. The sandbox has
 * hosts of its own while homologation shares those of production, which is why GerarDados bars
 * changes and write-offs there and registro asks for a mere validation. LerRetorno fills a single
 * record, LerListaRetorno one per element of the list, and both share the helpers for titles and
 * write-offs.
 */
#include "payments/boleto/webservices/REZoBoletoWItauAPI.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "payments/boleto/webservices/REZoBoletoWItau.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

constexpr const char* kClasse = "TBoletoW_Itau_API";

// The first `n` characters, or the text left-padded with "0" to `n`.
std::string ajustado(const std::string& s, size_t n) {
    // Cuts as well as pads, so the result has exactly n bytes: with n = 4, "123" gives "0123" and
    // "12345" gives "1234". An empty text becomes all zeros, so a missing field has to be caught
    // before it gets here.
    return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

// Negative numbers count as 0. The width must be large enough for the number, because ajustado
// keeps the leading digits of a longer one. An amount of 150.25 is 15025 centavos and gives
// "00000000000015025" in 17 digits; a rate of 1.5 gives "000000150000" in 12.
std::string digitos(long long v, size_t n) { return ajustado(std::to_string(v < 0 ? 0 : v), n); }

// Amount in centavos, 17 digits.
std::string valor17(rtl::Currency c) { return digitos(CemVezes(c), 17); }
// Rate × 100000, 12 digits.
std::string taxa12(rtl::Currency c) { return digitos(EmCasas(c, 5), 12); }

// An unset date gives an empty text, so optional date members are guarded by the callers.
std::string dataItau(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// Whole days from b to a, with the fraction dropped towards zero: from the 10th to the 12th is 2,
// from 18:00 to 06:00 the next morning is 0. It is negative when a comes before b, so callers put
// the later date first.
int diasItau(rtl::TDateTime a, rtl::TDateTime b) { return static_cast<int>(std::trunc(a - b)); }

// These members carry the flag as text. A member that needs a real JSON boolean, such as dia_util,
// is built with TJSONValue instead.
const char* bandeira(bool v) { return v ? "True" : "False"; }

// Ignores case and surrounding blanks. Several kinds share a code, such as "CT" and "LC" with "09"
// or "FS" and "PS" with "17", so a code cannot be turned back into one kind. A kind not in the
// table gives "99".
std::string especieItau(const std::string& especie) {
    static const struct {
        const char* sigla;
        const char* codigo;
    } t[] = {{"DM", "01"},  {"NP", "02"},  {"NS", "03"}, {"ME", "04"},  {"RC", "05"},  {"CT", "09"},  {"DS", "08"},
             {"LC", "09"},  {"EC", "16"},  {"FS", "17"}, {"PS", "17"},  {"BDP", "18"}, {"BP", "18"},  {"CBI", "88"},
             {"CC", "89"},  {"CCB", "90"}, {"CD", "91"}, {"CH", "92"},  {"DD", "15"},  {"CM", "93"},  {"CPS", "94"},
             {"DMI", "95"}, {"DSI", "96"}, {"RA", "97"}, {"TA", "98"}};
    const std::string e = rtl::AnsiUpperCase(rtl::Trim(especie));
    for (const auto& x : t)
        if (e == x.sigla) return x.codigo;
    return "99";
}

// The code of a discount at registration, indexed by kind; kinds above 7 count as no discount. It
// differs from the change table: kind 3 is "03" here and "91" in descontoAlteracao.
std::string descontoRegistro(uint8_t tipo) {
    static const char* t[] = {"00", "01", "02", "03", "91", "90", "90", "07"};
    return tipo < 8 ? t[tipo] : "00";
}

// The change column: empty for a kind the bank does not take.
std::string descontoAlteracao(uint8_t tipo) {
    // The empty text for the remaining kinds is what makes alteracao refuse them, so a new kind
    // must be added here before a change can carry it.
    switch (tipo) {
    case 0: return "00";
    case 1: return "01";
    case 2: return "02";
    case 3: return "91";
    case 5: return "90";
    default: return {};
    }
}

// The field a change of this occurrence kind goes to (the path's last segment).
std::string campoAlteracao(int tipo) {
    // The kinds listed must match the switch in alteracao: this one gives the address and that one
    // the body. Granting and cancelling share a segment, as 5 and 6 do with "desconto", and the
    // body tells them apart.
    switch (tipo) {
    case 3:
    case 4: return "abatimento";
    case 5:
    case 6:
    case 52:
    case 53: return "desconto";
    case 7: return "data_vencimento";
    case 9:
    case 10:
    case 12: return "protesto";
    case 18: return "seu_numero";
    case 37: return "juros";
    case 50:
    case 51: return "multa";
    case 55: return "data_limite_pagamento";
    default: return {};
    }
}

// Tells person from company by length: a CPF has 11 digits and a CNPJ 14, so anything above 11
// goes as "J". The kind also decides which member takes the number.
std::string pessoaItau(TJSONObject& pessoa, const std::string& documento) {
    const std::string d = rtl::DigitosCPFCNPJ(documento, "pagador", "numero_cadastro_nacional_pessoa");
    TJSONObject& tipo = pessoa.AddObject("tipo_pessoa");
    if (d.size() > 11) {
        tipo.AddPair("codigo_tipo_pessoa", "J");
        tipo.AddPair("numero_cadastro_nacional_pessoa_juridica", d);
    } else {
        tipo.AddPair("codigo_tipo_pessoa", "F");
        tipo.AddPair("numero_cadastro_pessoa_fisica", d);
    }
    return d;
}

// Registration form of a discount: zero-padded digits, as an amount for kinds 1, 3 and 4 and as a
// rate for the others. The date is written unconditionally, so callers check it first.
void descontoRegistroItem(TJSONObject& o, rtl::TDateTime d, rtl::Currency valor, uint8_t tipo) {
    o.AddPair("data_desconto", dataItau(d));
    if (tipo == 1 || tipo == 3 || tipo == 4) o.AddPair("valor_desconto", valor17(valor));
    else o.AddPair("percentual_desconto", taxa12(valor));
}

// Change form of a discount: a decimal number with 2 places for amounts and 5 for rates, not the
// padded digits of a registration. For any other kind it adds nothing.
void descontoAlteracaoItem(TJSONObject& o, rtl::Currency valor, uint8_t tipo) {
    if (tipo == 1 || tipo == 3) o.AddPair("valor_desconto", DecimalFixoWS(valor, 2));
    else if (tipo == 2 || tipo == 5) o.AddPair("percentual_desconto", DecimalFixoWS(valor, 5));
}

}  // namespace

// Turns the bank's status text into a two-digit code, ignoring case and outer blanks. A write-off
// because of payment counts as paid, "06", and not as written off, "09". An empty or unknown text
// gives "99".
std::string SituacaoItau(const std::string& texto) {
    const std::string s = rtl::AnsiUpperCase(rtl::Trim(texto));
    if (s == "EM ABERTO") return "01";
    if (s == "AGUARDANDO PAGAMENTO") return "02";
    if (s == "PAGO" || s == "PAGA" || s == "BAIXA POR TER SIDO LIQUIDADO") return "06";
    if (s == "PAGAMENTO DEVOLVIDO") return "08";
    if (s == "BAIXADO" || s == "BAIXADA") return "09";
    return "99";
}

// ---- Requests -----------------------------------------------------------------------------------------

TBoletoW_Itau_API::TBoletoW_Itau_API(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept.clear();
    if (OAuth) {
        // OAuth->Ambiente is read once, at construction, so it has to be set by then. Homologation
        // gets its token from the production service, in line with the hosts that base chooses.
        OAuth->SetURL(OAuth->Ambiente == tawsSandBox
                          ? EnderecoWS(*REZoBoleto, kItauTokenSandbox, "https://devportal.itau.com.br") + "/api/jwt"
                          : EnderecoWS(*REZoBoleto, kItauTokenProducao, "https://sts.itau.com.br") + "/api/oauth/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

// Gives an empty token without an OAuth object and raises when the service refuses, so a failed
// login ends the request here. Payload, content type, authentication kind and certificate are all
// set before GerarToken, which works with them.
std::string TBoletoW_Itau_API::GerarTokenAutenticacao() {
    if (!OAuth) return {};
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    OAuth->SetGrantType("client_credentials");
    // The form's values percent-encoded: a secret's "&" or "=" cannot add a key.
    auto f = [](const std::string& v) { return rtl::UrlEncode(v, rtl::TUrlEncoding::Form); };
    OAuth->Payload = "grant_type=client_credentials&client_id=" + f(c.ClientID) + "&client_secret=" + f(c.ClientSecret);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    OAuth->SetTipoAutenticacao(1);
    BoletoWS->GravarLog("Autenticando Token... ", 1);
    DefinirCertificado();
    if (!OAuth->GerarToken())
        throw EREZoBoletoWSException(std::string(kClasse) +
                                     rtl::Format("Erro ao gerar token de Autenticação: %s", {OAuth->ErroAutenticacao}));
    return OAuth->Token;
}

void TBoletoW_Itau_API::DefinirAuthorization() {
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

void TBoletoW_Itau_API::DefinirContentType() { ContentType = "application/json"; }

void TBoletoW_Itau_API::GerarHeader() {
    DefinirContentType();
    // Cleared first, so that repeated calls on the same object do not pile up parameters.
    ClearHeaderParams();
    const std::string& id = REZoBoleto->Cedente.CedenteWS.ClientID;
    AddHeaderParam("x-itau-apikey", id);
    AddHeaderParam("x-itau-correlationID", id);
}

// Twelve characters: agency in 4, account in 7 and check digit in 1. Agency "1234", account
// "56789" and digit "0" give "123400567890". The account's own digit steps in when no joint agency
// and account digit is set.
std::string TBoletoW_Itau_API::IdBeneficiario() const {
    const TREZoCedente& c = REZoBoleto->Cedente;
    const std::string digito = c.DigitoVerificadorAgenciaConta.empty() ? c.ContaDigito : c.DigitoVerificadorAgenciaConta;
    return ajustado(c.GetAgencia(), 4) + ajustado(c.GetConta(), 7) + ajustado(digito, 1);
}

// Appends portfolio and number to the beneficiary: "123400567890", "109" and "12345678" give
// "12340056789010912345678". Neither part is padded here, so both must already have their full
// width. Without a title the result is the beneficiary alone.
std::string TBoletoW_Itau_API::IdTitulo() const {
    return Titulo ? IdBeneficiario() + Titulo->GetCarteira() + Titulo->GetNossoNumero() : IdBeneficiario();
}

// Needed because ajustado turns an empty field into zeros: a missing agency would become "0000"
// and give an identifier of the right length for no real account. The digit is chosen as in
// IdBeneficiario, and the two must stay alike.
void TBoletoW_Itau_API::verificarBeneficiario() const {
    const TREZoCedente& c = REZoBoleto->Cedente;
    const std::string digito = c.DigitoVerificadorAgenciaConta.empty() ? c.ContaDigito : c.DigitoVerificadorAgenciaConta;
    if (c.GetAgencia().empty())
        throw EREZoBoletoWSException(std::string(kClasse) + " Obrigatório informar o agenciaBeneficiario. ");
    if (c.GetConta().empty())
        throw EREZoBoletoWSException(std::string(kClasse) + " Obrigatório informar o contaBeneficiario. ");
    if (digito.empty())
        throw EREZoBoletoWSException(std::string(kClasse) +
                                     " Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. ");
}

std::string TBoletoW_Itau_API::base(const char* chaveProducao, const char* padraoProducao, const char* caminhoProducao,
                                    const char* caminhoSandbox) const {
    // The sandbox serves everything from one host and tells the services apart by path, so the
    // production key and default are ignored there. Every other environment, homologation
    // included, goes to the production host.
    if (REZoBoleto->Configuracoes.WebService.Ambiente == tawsSandBox)
        return EnderecoWS(*REZoBoleto, kItauSandbox, "https://sandbox.devportal.itau.com.br") + caminhoSandbox;
    return EnderecoWS(*REZoBoleto, chaveProducao, padraoProducao) + caminhoProducao;
}

void TBoletoW_Itau_API::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string cash = base(kItauApiProducao, "https://api.itau.com.br", "/cash_management/v2",
                                  "/itau-ep9-gtw-cash-management-ext-v2/v2");
    // Checked before the switch, so an incomplete account raises for every operation and leaves
    // URL as it was.
    verificarBeneficiario();
    auto e = [](const std::string& v) { return rtl::UrlEncode(v); };
    switch (w.Operacao) {
    case tpInclui:
        // A registration with PIX goes to another service on another host. registro shapes its
        // body by the same IndicadorPix, so the flag must not change between the two calls.
        // Changes and write-offs use the cash management address either way.
        URL = REZoBoleto->Cedente.CedenteWS.IndicadorPix
                  ? base(kItauPixProducao, "https://secure.api.itau", "/pix_recebimentos_conciliacoes/v2",
                         "/itau-ep9-gtw-pix-recebimentos-conciliacoes-v2-ext/v2") +
                        "/boletos_pix"
                  : cash + "/boletos";
        break;
    case tpAltera:
        // The title's identifier and the changed field are both part of the path: occurrence 7
        // ends in /data_vencimento.
        URL = cash + "/boletos/" + e(IdTitulo()) + "/" + campoAlteracao(Titulo ? Titulo->OcorrenciaOriginal.Tipo : 0);
        break;
    case tpBaixa: URL = cash + "/boletos/" + e(IdTitulo()) + "/baixa"; break;
    case tpConsulta:
    case tpConsultaDetalhe: {
        // Outside the sandbox, queries have a host and path of their own. The empty sandbox path
        // passed to base is not used, since the sandbox takes the other branch.
        const std::string consulta = w.Ambiente == tawsSandBox
                                         ? cash
                                         : base(kItauConsultaProducao, "https://secure.api.cloud.itau.com.br",
                                                "/boletoscash/v2", "");
        std::string q = "id_beneficiario=" + e(IdBeneficiario());
        if (w.Operacao == tpConsulta) {
            const TREZoBoletoWSFiltroConsulta& f = w.Filtro;
            // The list takes a single inclusion date, the start of the filter's period. The page
            // is left out unless it is above zero; the ProximoIndice set by LerListaRetorno is the
            // value that asks for the following page.
            if (f.DataRegistro.DataInicio > 0) q += "&data_inclusao=" + dataItau(f.DataRegistro.DataInicio);
            if (f.IndiceContinuidade > 0) q += "&page=" + std::to_string(static_cast<long long>(f.IndiceContinuidade));
            q += "&view=full";
        } else {
            // Portfolio and number each narrow the query only when known, as in
            // codigo_carteira=109&nosso_numero=12345678&view=specific.
            if (Titulo && !Titulo->GetCarteira().empty()) q += "&codigo_carteira=" + e(Titulo->GetCarteira());
            const std::string nn = Titulo ? Titulo->GetNossoNumero() : std::string();
            if (!nn.empty()) q += "&nosso_numero=" + e(nn);
            q += "&view=specific";
        }
        URL = consulta + "/boletos?" + q;
        break;
    }
    default: URL = cash; break;
    }
}

void TBoletoW_Itau_API::GerarDados() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    // Emptied first, since the queries below set only the method and would otherwise carry the
    // body of an earlier request.
    DadosEnvio.clear();
    // Homologation speaks to the production hosts: there only a registration
    // with the validation step and the read-only queries may go.
    if (w.Ambiente == tawsHomologacao && (w.Operacao == tpAltera || w.Operacao == tpBaixa))
        throw EREZoBoletoWSException(std::string(kClasse) +
                                     " Em homologação o Itaú só valida registros: alterações e baixas "
                                     "só em produção ou no sandbox.");
    switch (w.Operacao) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera:
        MetodoHTTP = htPATCH;
        if (Titulo) DadosEnvio = alteracao();
        break;
    case tpBaixa:
        MetodoHTTP = htPATCH;
        // The address says it all, title and /baixa, so the body is just an empty JSON object.
        DadosEnvio = "{}";
        break;
    case tpConsulta:
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(w.Operacao);
    }
}

// Precondition: Titulo and OAuth are both set. Besides building the text, it may store a derived
// interest code in the title.
std::string TBoletoW_Itau_API::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    const bool pix = c.CedenteWS.IndicadorPix;
    // The processing step follows the OAuth environment while the address follows the web
    // service's, so the two settings have to agree.
    const bool producao = OAuth->Ambiente == tawsProducao;
    const std::string nn = t.GetNossoNumero();
    TJSONObject raiz;
    // With PIX the members sit at the root, without it inside "data". The reference d hides the
    // difference from the rest of the method.
    TJSONObject& d = pix ? raiz : raiz.AddObject("data");
    // Only production asks for "efetivacao". As homologation talks to the production hosts, this
    // value is what keeps its registrations a mere check.
    d.AddPair("etapa_processo_boleto", producao ? "efetivacao" : (pix ? "simulacao" : "validacao"));
    if (!pix) d.AddPair("codigo_canal_operacao", "API");
    d.AddObject("beneficiario").AddPair("id_beneficiario", IdBeneficiario());

    TJSONObject& b = d.AddObject("dado_boleto");
    b.AddPair("descricao_instrumento_cobranca", pix ? "boleto_pix" : "boleto");
    b.AddPair("tipo_boleto", "a vista");
    b.AddPair("codigo_carteira", rtl::StrToIntDef(t.GetCarteira(), 0));
    b.AddPair("valor_total_titulo", valor17(t.GetValorDocumento()));
    b.AddPair("codigo_especie", especieItau(t.EspecieDoc));
    b.AddPair("valor_abatimento", valor17(t.ValorAbatimento));
    b.AddPair("data_emissao", dataItau(t.DataDocumento));
    b.AddPair("indicador_pagamento_parcial", bandeira(t.TipoPagamento == 0));
    b.AddPair("quantidade_maximo_parcial", 0);
    b.AddPair("desconto_expresso", "False");

    const TREZoSacado& s = t.Sacado();
    TJSONObject& pagador = b.AddObject("pagador");
    TJSONObject& pessoa = pagador.AddObject("pessoa");
    pessoa.AddPair("nome_pessoa", s.NomeSacado);
    pessoaItau(pessoa, s.CNPJCPF);
    TJSONObject& end = pagador.AddObject("endereco");
    end.AddPair("nome_logradouro", s.Logradouro + " " + s.Numero);
    end.AddPair("nome_bairro", s.Bairro);
    end.AddPair("nome_cidade", s.Cidade);
    end.AddPair("sigla_UF", s.UF);
    end.AddPair("numero_CEP", s.CEP);

    // One title makes one entry, so the amount here repeats the total above.
    TJSONObject& ind = b.AddArray("dados_individuais_boleto").AddObject();
    ind.AddPair("numero_nosso_numero", nn);
    ind.AddPair("data_vencimento", dataItau(t.GetVencimento()));
    ind.AddPair("valor_titulo", valor17(t.GetValorDocumento()));
    ind.AddPair("texto_uso_beneficiario", "0");
    // The bank's number stands in when the company has given none of its own.
    ind.AddPair("texto_seu_numero", t.SeuNumero.empty() ? nn : t.SeuNumero);
    if (t.DataLimitePagamento > 0) ind.AddPair("data_limite_pagamento", dataItau(t.DataLimitePagamento));

    TJSONObject& multa = b.AddObject("multa");
    // A fine needs both a value and a date; with either missing the code is "03", none.
    // PercentualMulta is an amount when MultaValorFixo is set: 10.00 then goes out as
    // "00000000000001000".
    const bool temMulta = t.PercentualMulta > 0 && t.DataMulta > 0;
    const std::string codigoMulta = temMulta ? (t.MultaValorFixo ? "01" : "02") : "03";
    multa.AddPair("codigo_tipo_multa", codigoMulta);
    if (t.DataMulta > 0) {
        if (codigoMulta == "01") multa.AddPair("valor_multa", valor17(t.PercentualMulta));
        else if (codigoMulta == "02") multa.AddPair("percentual_multa", taxa12(t.PercentualMulta));
        // Counted from the due date: due on the 10th with a fine from the 11th gives 1.
        multa.AddPair("quantidade_dias_multa", diasItau(t.DataMulta, t.GetVencimento()));
    }

    if (t.ValorMoraJuros > 0) {
        // A code on the title wins. Otherwise CodigoMoraJuros picks it: 0 gives "93", 1 gives
        // "90", 2 gives "05" and 4 gives "91", while 3, a monthly amount, is refused. The result
        // is stored in the title, so a second call finds it already there.
        if (t.GetCodigoMora().empty()) {
            static const char* codigos[] = {"93", "90", "05", "", "91"};
            if (t.CodigoMoraJuros == 3)
                throw EREZoBoletoWSException("Não é permitido cjValorMensal na propriedade ValorMoraJuros para este Banco");
            t.SetCodigoMora("90");
            t.SetCodigoMora(t.CodigoMoraJuros < 5 ? codigos[t.CodigoMoraJuros] : "05");
        }
        const std::string& codigo = t.GetCodigoMora();
        TJSONObject& juros = b.AddObject("juros");
        juros.AddPair("codigo_tipo_juros", codigo);
        juros.AddPair("quantidade_dias_juros", diasItau(t.DataMoraJuros, t.GetVencimento()));
        // "93" is an amount, "90" to "92" are rates. With another code, such as "05", the block
        // holds just the code and the days.
        if (codigo == "93") juros.AddPair("valor_juros", valor17(t.ValorMoraJuros));
        else if (codigo == "90" || codigo == "91" || codigo == "92")
            juros.AddPair("percentual_juros", taxa12(t.ValorMoraJuros));
    }

    // The date decides whether the block goes out, not the value.
    if (t.DataDesconto > 0) {
        TJSONObject& desc = b.AddObject("desconto");
        // The first discount's kind gives the code for the whole block; the kind of the second
        // decides only whether its value goes as an amount or as a rate.
        desc.AddPair("codigo_tipo_desconto", descontoRegistro(t.TipoDesconto));
        TJSONArray& lista = desc.AddArray("descontos");
        descontoRegistroItem(lista.AddObject(), t.DataDesconto, t.ValorDesconto, t.TipoDesconto);
        if (t.ValorDesconto2 > rtl::Currency()) {
            TJSONObject& segundo = lista.AddObject();
            if (t.DataDesconto2 > 0) descontoRegistroItem(segundo, t.DataDesconto2, t.ValorDesconto2, t.TipoDesconto2);
        }
    }

    TJSONObject& div = b.AddObject("recebimento_divergente");
    // The kind plus one in two digits: 0 gives "01" and 3 gives "04". The fixed "0" in front holds
    // for kinds up to 8.
    div.AddPair("codigo_tipo_autorizacao", "0" + std::to_string(t.TipoPagamento + 1));
    const rtl::Currency zero;
    if (t.TipoPagamento != 1 && t.TipoPagamento != 3)
        div.AddPair("codigo_tipo_recebimento", t.ValorMinPagamento > zero && t.ValorMaxPagamento > zero ? "V" : "P");
    // An amount wins over a rate, so at most one form of the minimum goes out.
    if (t.ValorMinPagamento > zero) div.AddPair("valor_minimo", valor17(t.ValorMinPagamento));
    else if (t.PercentualMinPagamento > zero) div.AddPair("percentual_minimo", taxa12(t.PercentualMinPagamento));
    if (t.ValorMinPagamento > zero) div.AddPair("valor_maximo", valor17(t.ValorMaxPagamento));
    else if (t.PercentualMaxPagamento > zero) div.AddPair("percentual_maximo", taxa12(t.PercentualMaxPagamento));

    // Instructions have to be filled in from the first field on, as an empty Instrucao1 leaves out
    // the whole list. Blank ones after it are skipped.
    if (!t.Instrucao1.empty()) {
        TJSONArray& instrucoes = b.AddArray("instrucao_cobranca");
        for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3()}) {
            const std::string x = rtl::Trim(*i);
            if (x.empty()) continue;
            TJSONObject& o = instrucoes.AddObject();
            o.AddPair("codigo_instrucao_cobranca", x.substr(0, 1));
            o.AddPair("quantidade_dias_apos_vencimento", x.size() > 2 ? x.substr(2, 2) : std::string());
            o.AddPair("dia_util", TJSONValue(t.TipoDiasProtesto == 1));
        }
    }
    // Protest, and likewise the negative listing below, is asked for by its number of days: zero
    // leaves the block out.
    if (t.GetDiasDeProtesto() > 0) {
        TJSONObject& p = b.AddObject("protesto");
        p.AddPair("protesto", "True");
        p.AddPair("quantidade_dias_protesto", t.GetDiasDeProtesto());
    }
    if (t.GetDiasDeNegativacao() > 0) {
        TJSONObject& n = b.AddObject("negativacao");
        n.AddPair("negativacao", "True");
        n.AddPair("quantidade_dias_negativacao", t.GetDiasDeNegativacao());
    }
    // The PIX key goes beside dado_boleto at the root, not inside it.
    if (pix) raiz.AddObject("dados_qrcode").AddPair("chave", rtl::Trim(c.PIX.Chave));
    return raiz.ToJSON();
}

// Builds the body of a change from the values now in the title, so the new due date, discount or
// limit has to be set there beforehand. OcorrenciaOriginal.Tipo picks the fields, in step with
// campoAlteracao. Unlike registro it leaves the title as it is, and missing data raises instead of
// being sent half filled.
std::string TBoletoW_Itau_API::alteracao() const {
    const TREZoTitulo& t = *Titulo;
    const int tipo = t.OcorrenciaOriginal.Tipo;
    const rtl::Currency zero;
    TJSONObject o;
    switch (tipo) {
    case 3:
        if (t.ValorAbatimento > zero) o.AddPair("valor_abatimento", DecimalFixoWS(t.ValorAbatimento, 2));
        break;
    // An allowance is cancelled by setting it to zero.
    case 4: o.AddPair("valor_abatimento", "0.00"); break;
    case 5:
    case 6:
    case 52:
    case 53: {
        TJSONObject& d = o.AddObject("desconto");
        // Cancelling needs neither value nor date, so it leaves before the checks that apply to
        // granting a discount.
        if (tipo == 6 || tipo == 53) {
            d.AddPair("codigo_tipo_desconto", "00");
            break;
        }
        if (!(t.ValorDesconto > zero)) throw rtl::Exception("Valor do desconto é obrigatório\r\n");
        // Kind 3 becomes "91" here, while kind 4 has no code for a change and is refused.
        const std::string codigo = descontoAlteracao(t.TipoDesconto);
        if (codigo.empty()) throw rtl::Exception("TipoDesconto não é válido para este banco\r\n");
        d.AddPair("codigo_tipo_desconto", codigo);
        if (t.TipoDesconto == 0) break;
        TJSONArray& lista = d.AddArray("descontos");
        // Discounts count back from the due date, so it is passed first: due on the 20th with a
        // discount until the 15th gives 5. Fines and interest count forward and pass the dates the
        // other way round.
        const rtl::TDateTime venc = t.GetVencimento();
        if (t.DataDesconto > 0) {
            TJSONObject& x = lista.AddObject();
            // For the first discount only kinds 1 and 2 name a number of days; kinds 3 and 5 send
            // the value alone.
            if (t.TipoDesconto == 1 || t.TipoDesconto == 2) x.AddPair("quantidade_dias_desconto", diasItau(venc, t.DataDesconto));
            descontoAlteracaoItem(x, t.ValorDesconto, t.TipoDesconto);
        }
        // The second and third discounts share one loop. One without a date is skipped; one with a
        // date sends its days whatever its kind.
        const struct {
            rtl::TDateTime data;
            rtl::Currency valor;
            uint8_t tipo;
        } outros[] = {{t.DataDesconto2, t.ValorDesconto2, t.TipoDesconto2}, {t.DataDesconto3, t.ValorDesconto3, t.TipoDesconto3}};
        for (const auto& x : outros) {
            if (!(x.data > 0)) continue;
            TJSONObject& e = lista.AddObject();
            e.AddPair("quantidade_dias_desconto", diasItau(venc, x.data));
            if (x.valor > zero) descontoAlteracaoItem(e, x.valor, x.tipo);
        }
        break;
    }
    case 7: o.AddPair("data_vencimento", dataItau(t.GetVencimento())); break;
    case 9:
    case 10:
    case 12: {
        TJSONObject& p = o.AddObject("protesto");
        // Occurrence 9 orders a protest and needs its days. The other two send only a code: 4 for
        // occurrence 10 and 9 for occurrence 12.
        if (tipo == 9) {
            if (t.GetDiasDeProtesto() <= 0) throw rtl::Exception("DiasDeProtesto obrigatório !");
            p.AddPair("codigo_tipo_protesto", 1);
            p.AddPair("quantidade_dias_protesto", t.GetDiasDeProtesto());
        } else {
            p.AddPair("codigo_tipo_protesto", tipo == 10 ? 4 : 9);
        }
        break;
    }
    case 18:
        if (t.SeuNumero.empty())
            throw rtl::Exception("Seu número é a identificação do boleto que poderá \r\n ter letras e números e "
                                 "OBRIGATÓRIAMENTE 10 posições\r\n");
        // Fits the number to exactly ten characters: "123" becomes "0000000123", and a longer one
        // keeps its first ten.
        o.AddPair("texto_seu_numero", ajustado(t.SeuNumero, 10));
        break;
    case 37:
        if (t.ValorMoraJuros > 0) {
            std::string codigo = t.GetCodigoMora();
            // Without a code on the title, only kinds 0 and 1 can be turned into one, "93" and
            // "90". The code stays in a local copy, whereas registro stores it.
            if (codigo.empty()) {
                if (t.CodigoMoraJuros > 1)
                    throw rtl::Exception("CodigoMoraJuros permitido somente \r\n cjValorDia ou cjTaxaMensal !\r\n");
                codigo = t.CodigoMoraJuros == 0 ? "93" : "90";
            }
            TJSONObject& j = o.AddObject("juros");
            j.AddPair("codigo_tipo_juros", codigo);
            j.AddPair("quantidade_dias_juros", diasItau(t.DataMoraJuros, t.GetVencimento()));
            if (codigo == "93") j.AddPair("valor_juros", DecimalFixoWS(t.ValorMoraJuros, 2));
            else if (codigo == "90") j.AddPair("percentual_juros", DecimalFixoWS(t.ValorMoraJuros, 5));
        }
        break;
    case 50:
    case 51: {
        TJSONObject& m = o.AddObject("multa");
        // Occurrence 51 removes the fine and needs just the code; occurrence 50 goes on and
        // requires both value and date.
        if (tipo == 51) {
            m.AddPair("codigo_tipo_multa", "03");
            break;
        }
        if (!(t.PercentualMulta > 0) || !(t.DataMulta > 0))
            throw rtl::Exception("A propriedade do titulo DataMulta ou PercentualMulta não foi informada ! \r\n");
        m.AddPair("codigo_tipo_multa", t.MultaValorFixo ? "01" : "02");
        if (t.MultaValorFixo) m.AddPair("valor_multa", DecimalFixoWS(t.PercentualMulta, 2));
        else m.AddPair("percentual_multa", DecimalFixoWS(t.PercentualMulta, 5));
        m.AddPair("quantidade_dias_multa", diasItau(t.DataMulta, t.GetVencimento()));
        break;
    }
    case 55:
        if (t.DataLimitePagamento > 0) o.AddPair("data_limite_pagamento", dataItau(t.DataLimitePagamento));
        break;
    default: break;
    }
    return o.ToJSON();
}

// ---- Answers ---------------------------------------------------------------------------------------------

namespace {

bool textoNaoVazio(const TJSONObject& o, const char* chave) { return !ws::Texto(o, chave).empty(); }

// An error's code as a number: 0 when it is none (an error answer tells
// codes as texts too).
int codigoErro(const TJSONObject& o, const char* chave) {
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(ws::Texto(o, chave)), n) ? n : 0;
}

// The error members of an answer of status 300 or more.
void errosItau(const TJSONObject& o, TREZoBoletoRetornoWS& r) {
    // Answers come in two shapes, codigo with mensagem or codigo_erro with mensagem_erro. With
    // none of the four filled, r stays as it is. The rejections added here also tell LerRetorno
    // that the title's members may be missing.
    if (!textoNaoVazio(o, "codigo") && !textoNaoVazio(o, "mensagem") && !textoNaoVazio(o, "codigo_erro") &&
        !textoNaoVazio(o, "mensagem_erro"))
        return;
    r.CodRetorno = ws::Texto(o, "codigo");
    // A codigo that is not a positive number is no usable error code, so codigo_erro is tried
    // instead and gives one rejection.
    if (codigoErro(o, "codigo") < 1) {
        if (codigoErro(o, "codigo_erro") > 0) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "codigo_erro");
            j.Mensagem = ws::Texto(o, "mensagem_erro");
        }
        return;
    }
    r.DetalheRetorno = ws::Texto(o, "mensagem");
    // Each faulty field becomes a rejection of its own; the general text has gone to
    // DetalheRetorno.
    if (const TJSONArray* campos = ws::Lista(o, "campos"))
        for (const TJSONValue& v : *campos) {
            if (!v.IsObject()) continue;
            const TJSONObject& c = v.AsObject();
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(c, "codigo");
            j.Versao = ws::Texto(c, "versao");
            j.Mensagem = ws::Texto(c, "mensagem");
            j.Ocorrencia = ws::Texto(c, "ocorrencia");
            j.Valor = ws::Texto(c, "valor");
        }
}

// Gives null when the member is missing or is anything but an object. The pointer refers into o,
// which has to outlive it.
const TJSONObject* objetoNaoNulo(const TJSONObject& o, const char* chave) {
    const TJSONValue* v = ws::Achar(o, chave);
    return v && v->IsObject() ? &v->AsObject() : nullptr;
}

bool temNaoNulo(const TJSONObject& o, const char* chave) { return ws::Tem(o, chave); }

// The individual members a detail or list answer gives of each title.
void individualConsulta(const TJSONObject& i, TREZoBoletoRetornoWS& r) {
    TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
    TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    // Keeps the bank's own wording beside the code derived from it. When an answer holds several
    // individual entries, each call overwrites the one before and the last remains.
    t.EstadoTituloCobranca = ws::Texto(i, "situacao_geral_boleto");
    t.CodigoEstadoTituloCobranca = SituacaoItau(t.EstadoTituloCobranca);
    t.NossoNumero = ws::Texto(i, "numero_nosso_numero");
    t.Vencimento = ws::Data(i, "data_vencimento");
    t.SeuNumero = ws::Texto(i, "texto_seu_numero");
    t.CodBarras = ws::Texto(i, "codigo_barras");
    t.LinhaDig = ws::Texto(i, "numero_linha_digitavel");
    t.ValorDocumento = ws::Valor(i, "valor_titulo");
    id.CodBarras = t.CodBarras;
    id.LinhaDig = t.LinhaDig;
    id.NossoNum = t.NossoNumero;
}

// Has to run after individualConsulta, because a write-off by payment replaces the status set
// there. dataHora says whether the date comes with a time: the detail query passes true and the
// list false.
void baixaConsulta(const TJSONObject& baixa, TREZoBoletoTituloRet& t, bool dataHora) {
    t.DataBaixa = ws::Data(baixa, "data_inclusao_alteracao_baixa",
                           dataHora ? ws::TFormaDataWS::ISOHora : ws::TFormaDataWS::ISO);
    const std::string motivo = ws::Texto(baixa, "motivo_baixa");
    // The reason replaces the messages gathered so far instead of joining them.
    t.Mensagem.Clear();
    t.Mensagem.Add(motivo);
    if (rtl::AnsiUpperCase(motivo) == "BAIXA POR TER SIDO LIQUIDADO") {
        t.EstadoTituloCobranca = rtl::AnsiUpperCase(motivo);
        t.CodigoEstadoTituloCobranca = "06";
    }
}

// With an empty body the HTTP status is all there is to go by, so 404 and 503 get a rejection
// written here. Any other status leaves the record without one.
void rejeicoesVaziasItau(TREZoBoletoRetornoWS& r, int status) {
    if (status == 404) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = "404";
        j.Mensagem = "O servidor não conseguiu encontrar o recurso solicitado.";
    } else if (status == 503) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = "503";
        j.Versao = "ERRO INTERNO ITAU";
        j.Mensagem = "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                     "Tente mais tarde.";
        j.Ocorrencia = "ERRO INTERNO nos servidores do Banco do Itaú.";
    }
}

// An empty result is reported as a rejection with code "00", so the caller finds an entry to show
// although the read itself succeeded.
void listaVazia(TREZoBoletoRetornoWS& r) {
    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = "00";
    j.Mensagem = "Lista de retorno vazia!";
}

}  // namespace

bool TRetornoEnvio_Itau_API::LerRetorno(TREZoBoletoRetornoWS& r) {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    IniciarRetorno(r);
    // The title's own number is set first, so even an empty answer, which counts as success, can
    // be matched to its title.
    if (Titulo) r.DadosRet.IDBoleto.NossoNum = Titulo->GetNossoNumero();
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        // Read before the title, because whether ListaRejeicao is empty decides what is required
        // below and whether a detail answer is read at all.
        if (HTTPResultCode >= 300) errosItau(o, r);
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        if (op == tpInclui) {
            // A registration taken is the title, its codes in its one individual boleto.
            const ws::TPresenca exigido = r.ListaRejeicao.empty() ? ws::Obrigatorio : ws::Opcional;
            // The title may come wrapped in "data" or directly at the root; both are accepted.
            const TJSONObject* dados = objetoNaoNulo(o, "data");
            const TJSONObject* b = ws::Objeto(dados ? *dados : o, "dado_boleto", exigido);
            // An empty object stands in when dado_boleto is missing, as it may be after a
            // rejection, so the reads below need no null check. It must live as long as x, which
            // may refer to it.
            const TJSONObject vazio;
            const TJSONObject& x = b ? *b : vazio;
            t.Carteira = ws::Texto(x, "codigo_carteira");
            t.ValorDocumento = ws::Valor(x, "valor_total_titulo") / 100;
            t.EspecieDoc = ws::Texto(x, "codigo_especie");
            t.DataDocumento = ws::Data(x, "data_emissao");
            if (const TJSONObject* p = ws::Objeto(x, "pagador")) {
                const TJSONObject* pessoa = ws::Objeto(*p, "pessoa");
                if (pessoa) {
                    t.Sacado.NomeSacado = ws::Texto(*pessoa, "nome_pessoa");
                    if (t.Sacado.NomeSacado.empty()) t.Sacado.NomeSacado = ws::Texto(*pessoa, "nome_razao_social_pagador");
                    // The kind of person names the member that holds the document: "F" reads the
                    // CPF, anything else the CNPJ.
                    if (const TJSONObject* tp = ws::Objeto(*pessoa, "tipo_pessoa"))
                        t.Sacado.CNPJCPF = ws::Texto(*tp, ws::Texto(*tp, "codigo_tipo_pessoa") == "F"
                                                              ? "numero_cadastro_pessoa_fisica"
                                                              : "numero_cadastro_nacional_pessoa_juridica");
                }
                if (const TJSONObject* e = ws::Objeto(*p, "endereco")) {
                    t.Sacado.Logradouro = ws::Texto(*e, "nome_logradouro");
                    t.Sacado.Bairro = ws::Texto(*e, "nome_bairro");
                    t.Sacado.Cidade = ws::Texto(*e, "nome_cidade");
                    t.Sacado.UF = ws::Texto(*e, "sigla_UF");
                    t.Sacado.CEP = ws::Texto(*e, "numero_CEP");
                }
            }
            if (const TJSONObject* a = ws::Objeto(x, "sacador_avalista")) {
                t.SacadoAvalista.CNPJCPF = ws::Texto(*a, "numero_cadastro_pessoa_fisica");
                t.SacadoAvalista.NomeAvalista = ws::Texto(*a, "nome_pessoa");
                if (t.SacadoAvalista.NomeAvalista.empty()) t.SacadoAvalista.NomeAvalista = ws::Texto(*a, "nome_fantasia");
            }
            if (const TJSONArray* lista = ws::Lista(x, "dados_individuais_boleto", exigido))
                for (const TJSONValue& v : *lista) {
                    if (!v.IsObject()) continue;
                    const TJSONObject& i = v.AsObject();
                    id.Id = ws::Texto(i, "id_boleto_individual");
                    t.CodBarras = id.CodBarras = ws::Texto(i, "codigo_barras");
                    t.LinhaDig = id.LinhaDig = ws::Texto(i, "numero_linha_digitavel", exigido);
                    id.NossoNum = ws::Texto(i, "numero_nosso_numero");
                    // The title's number fills in for an answer that gives none, as the plain read
                    // above has just replaced the value set at the start.
                    if (id.NossoNum.empty() && Titulo) id.NossoNum = Titulo->GetNossoNumero();
                    t.NossoNumero = id.NossoNum;
                    t.Vencimento = ws::Data(i, "data_vencimento");
                    t.SeuNumero = ws::Texto(i, "texto_seu_numero");
                    t.DataProcessamento = ws::Data(i, "data_processamento");
                    t.UsoBanco = ws::Texto(i, "uso_banco");
                    t.ValorDesconto = ws::Valor(i, "valor_desconto");
                    t.ValorOutrasDeducoes = ws::Valor(i, "valor_outra_deducao");
                    t.ValorMoraJuros = ws::Valor(i, "valor_juro_multa");
                    t.ValorOutrosCreditos = ws::Valor(i, "valor_outro_acrescimo");
                    t.ValorPago = ws::Valor(i, "valor_total_cobrado");
                    t.ValorDocumento = ws::Valor(i, "valor_titulo");
                    t.Informativo.Add(ws::Texto(i, "texto_informacao_cliente_beneficiario"));
                    t.Mensagem.Add(ws::Texto(i, "local_pagamento"));
                }
            if (dados)
                if (const TJSONObject* q = ws::Objeto(*dados, "dados_qrcode")) {
                    t.EMV = ws::Texto(*q, "emv");
                    t.TxId = ws::Texto(*q, "txid");
                    t.URLPix = t.URL = ws::Texto(*q, "location");
                }
        } else if (op == tpConsultaDetalhe && r.ListaRejeicao.empty()) {
            // The list is taken from "data" when that member is present and from dado_boleto
            // otherwise. A missing or empty list adds a rejection, yet the method still returns
            // true.
            const TJSONArray* lista = temNaoNulo(o, "data") ? ws::Lista(o, "data") : ws::Lista(o, "dado_boleto");
            if (!lista || lista->Count() == 0) listaVazia(r);
            if (lista)
                for (const TJSONValue& v : *lista) {
                    if (!v.IsObject()) continue;
                    const TJSONObject& e = v.AsObject();
                    id.Id = ws::Texto(e, "id_boleto");
                    // Asked for as required, which is why b is used below without a null check.
                    const TJSONObject* b = ws::Objeto(e, "dado_boleto", ws::Obrigatorio);
                    t.DataRegistro = t.DataDocumento = ws::Data(*b, "data_emissao");
                    t.ValorAbatimento = ws::Valor(*b, "valor_abatimento");
                    if (const TJSONObject* q = ws::Objeto(*b, "qrcode_pix")) t.EMV = ws::Texto(*q, "emv");
                    // Read before the payments, as it sets the ValorDocumento they are compared
                    // with.
                    if (const TJSONArray* ind = ws::Lista(*b, "dados_individuais_boleto"))
                        for (const TJSONValue& i : *ind)
                            if (i.IsObject()) individualConsulta(i.AsObject(), r);
                    if (const TJSONArray* pg = ws::Lista(*b, "pagamentos_cobranca"))
                        for (const TJSONValue& p : *pg) {
                            if (!p.IsObject()) continue;
                            const TJSONObject& x = p.AsObject();
                            // The payment date comes with a time here and serves as both
                            // processing and credit date. With several payments, the values of the
                            // last one remain.
                            t.DataProcessamento = t.DataCredito =
                                ws::Data(x, "data_inclusao_pagamento", ws::TFormaDataWS::ISOHora);
                            t.ValorPago = ws::Valor(x, "valor_pago_total_cobranca");
                            t.ValorMulta = ws::Valor(x, "valor_pago_multa_cobranca");
                            t.ValorMoraJuros = ws::Valor(x, "valor_pago_juro_cobranca");
                            t.ValorDesconto = ws::Valor(x, "valor_pago_desconto_cobranca");
                            t.ValorAbatimento = ws::Valor(x, "valor_pago_abatimento_cobranca");
                            // What was paid above the title's value is kept as a charge: 102.50
                            // paid on a title of 100.00 gives 2.50.
                            if (t.ValorDocumento < t.ValorPago) t.ValorDespesaCobranca = t.ValorPago - t.ValorDocumento;
                        }
                    if (const TJSONObject* baixa = ws::Objeto(*b, "baixa")) baixaConsulta(*baixa, t, true);
                }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

bool TRetornoEnvio_Itau_API::LerListaRetorno() {
    // Made before anything is read, so that an empty, rejected or unreadable answer still has a
    // record to report in.
    TREZoBoletoRetornoWS& primeiro = NovoRetornoLista();
    if (RetWS.empty()) {
        rejeicoesVaziasItau(primeiro, HTTPResultCode);
        return true;
    }
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        primeiro.JSON = o.ToJSON();
        // Takes three things together: an error status, a codigo member, and a text in codigo or
        // mensagem. CodRetorno gets the code as a number, so one that is not numeric shows as "0".
        if (HTTPResultCode >= 300 && ws::Achar(o, "codigo") && (textoNaoVazio(o, "codigo") || textoNaoVazio(o, "mensagem"))) {
            primeiro.CodRetorno = std::to_string(codigoErro(o, "codigo"));
            TREZoBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = primeiro.CodRetorno;
            j.Mensagem = ws::Texto(o, "mensagem");
        }
        // After a rejection the list is not read; true here means that the answer was understood,
        // not that the query succeeded.
        if (!primeiro.ListaRejeicao.empty()) return true;
        if (const TJSONObject* p = ws::Objeto(o, "page")) {
            const int pagina = ws::Inteiro(*p, "page");
            // Page 1 of 3 leaves 2 to go, so the indicator is set and ProximoIndice becomes 2. On
            // page 3 of 3 the indicator is false and ProximoIndice is not touched.
            primeiro.IndicadorContinuidade = ws::Inteiro(*p, "total_pages") - pagina > 0;
            if (primeiro.IndicadorContinuidade) primeiro.ProximoIndice = pagina + 1;
        }
        const TJSONArray* dados = ws::Lista(o, "data");
        if (!dados || dados->Count() == 0) {
            listaVazia(primeiro);
            return true;
        }
        TREZoBoletoRetornoWS* r = &primeiro;
        for (int k = 0; k < dados->Count(); ++k) {
            // The first element uses the record made at the start and each later one gets its own.
            // The record is added before the element is checked, so records and elements stay in
            // step even when one is not an object.
            if (k > 0) r = &NovoRetornoLista();
            if (!(*dados)[k].IsObject()) continue;
            const TJSONObject& e = (*dados)[k].AsObject();
            TREZoBoletoTituloRet& t = r->DadosRet.TituloRet;
            r->DadosRet.IDBoleto.Id = ws::Texto(e, "id_boleto");
            const TJSONObject* b = ws::Objeto(e, "dado_boleto");
            // An element without dado_boleto keeps a record that holds nothing but its identifier.
            if (!b) continue;
            t.DataRegistro = ws::Data(*b, "data_emissao");
            if (const TJSONArray* ind = ws::Lista(*b, "dados_individuais_boleto"))
                for (const TJSONValue& v : *ind) {
                    if (!v.IsObject()) continue;
                    const TJSONObject& i = v.AsObject();
                    // Fills the members shared with the detail query; the lines after it read
                    // those that are taken from the list alone.
                    individualConsulta(i, *r);
                    t.DataProcessamento = ws::Data(i, "data_processamento");
                    t.UsoBanco = ws::Texto(i, "uso_banco");
                    t.ValorDesconto = ws::Valor(i, "valor_desconto");
                    t.ValorOutrasDeducoes = ws::Valor(i, "valor_outra_deducao");
                    t.ValorMoraJuros = ws::Valor(i, "valor_juro_multa");
                    t.ValorOutrosCreditos = ws::Valor(i, "valor_outro_acrescimo");
                    t.Informativo.Add(ws::Texto(i, "texto_informacao_cliente_beneficiario"));
                    t.Mensagem.Add(ws::Texto(i, "local_pagamento"));
                }
            if (const TJSONArray* pg = ws::Lista(*b, "pagamentos_cobranca"))
                for (const TJSONValue& p : *pg) {
                    if (!p.IsObject()) continue;
                    // Read here in the default date form, unlike the detail query, which expects a
                    // time as well.
                    t.DataMovimento = t.DataProcessamento = ws::Data(p.AsObject(), "data_inclusao_pagamento");
                    t.ValorPago = ws::Valor(p.AsObject(), "valor_pago_total_cobranca");
                }
            if (const TJSONObject* q = ws::Objeto(*b, "qrcode_pix")) t.EMV = ws::Texto(*q, "emv");
            // Comes last, so that a write-off by payment has the final say on the status.
            if (const TJSONObject* baixa = ws::Objeto(*b, "baixa")) baixaConsulta(*baixa, t, false);
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// Ties the bank to its client classes; the version is examined when a client is created, not here.
// Request and return classes are chosen as a pair, since each reader knows just the answer format
// of its own service.
void RegistrarItauAPI() {
    RegistrarClientesWS(cobItau, [](TBoletoWS& front, int versao) {
        // Any other version registers through the gateway.
        if (versao == 2) return CriarClientesWS<TBoletoW_Itau_API, TRetornoEnvio_Itau_API>(front);
        return CriarClientesWS<TBoletoW_Itau, TRetornoEnvio_Itau>(front);
    });
}

}  // namespace quarv::boleto
