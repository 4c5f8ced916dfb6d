/*
 * Sends boleto operations to the REST collection API of Banco do Brasil and reads its answers into
 * return records. The request class takes the operation from the web service settings and the data
 * from the current title, and derives from them the headers, the token, the URL, the HTTP method
 * and the JSON body. The answer class works on the received text: one reader handles the answer
 * about a single boleto, the other a list, with a record for each boleto. Both collect the bank's
 * refusals first and read no boleto fields when there are any. An exception while reading is
 * handed to LeituraFalhou instead of reaching the caller.
 */
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilAPI.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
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

constexpr const char* kCaminhoAPI = "/cobrancas/v2";

// Keeps the digits only and, past 18 of them, the last 18, so the value fits in 64 bits. No digits
// give 0. Leading zeros vanish in the number: "01310-100" becomes 1310100.
int64_t numeroDigitos(const std::string& s) {
    const std::string d = rtl::SomenteNumeros(s);
    if (d.empty()) return 0;
    int64_t v = 0;
    rtl::TryStrToInt64(d.size() > 18 ? d.substr(d.size() - 18) : d, v);
    return v;
}

// Text that is no integer gives the default and no error. The interest code relies on this,
// falling back to 3.
int inteiro(const std::string& s, int padrao = 0) {
    int v = 0;
    return rtl::TryStrToInt(rtl::Trim(s), v) ? v : padrao;
}

// Upper case, keeping blanks, "-", ".", digits, A-Z and the accented
// capitals the bank accepts; first `n` characters, trimmed.
std::string campoBB(const std::string& texto, size_t n) {
    static const std::u32string acentos = U"ÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ";
    const std::string u = rtl::AnsiUpperCase(texto);
    std::string r;
    size_t conta = 0;
    // The limit counts characters kept, not bytes or characters read: "NF/123" yields "NF123" and
    // the slash uses up no room. An accented capital counts as one although it takes two bytes.
    for (size_t i = 0; i < u.size() && conta < n;) {
        size_t len = 1;
        const char32_t c = rtl::utf8::Decode(u, i, len);
        const bool ok = c == U' ' || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
                        acentos.find(c) != std::u32string::npos;
        if (ok) {
            r.append(u, i, len);
            ++conta;
        }
        i += len;
    }
    return rtl::Trim(r);
}

// The first `n` characters (not bytes) of a text.
std::string primeiros(const std::string& s, size_t n) {
    // Moves by whole UTF-8 characters so that the cut never splits one: two characters of "ÇÃO"
    // are four bytes. A shorter text comes back whole.
    size_t i = 0, conta = 0;
    while (i < s.size() && conta < n) {
        i += rtl::utf8::CharLen(s, i);
        ++conta;
    }
    return s.substr(0, i);
}

// Takes the last ten of the bank's 20 characters and drops their leading zeros:
// "00012345670000000042" gives "42". The loop stops before the last position, so ten zeros still
// give "0". Any other length gives an empty text.
std::string nossoNumeroDoNumero(const std::string& numero) {
    if (numero.size() != 20) return {};
    size_t i = 10;
    while (i < 19 && numero[i] == '0') ++i;
    return numero.substr(i);
}

// Eleven digits are sent as type 1, anything else as type 2. With zeroSemDigitos a document
// without digits goes as type 2 and number 0; without it, the call raises, naming whose document
// is lacking. The number goes as a JSON number, so its leading zeros are not sent.
void inscricao(TJSONObject& o, const std::string& documento, bool zeroSemDigitos, const char* quem) {
    const std::string d = rtl::DigitosCPFCNPJ(documento, quem, "numeroInscricao");
    if (d.empty() && !zeroSemDigitos)
        throw EREZoBoletoWSException(rtl::Format("CPF/CNPJ do %s não informado", {quem}));
    o.AddPair("tipoInscricao", d.size() == 11 ? 1 : 2);
    o.AddPair("numeroInscricao", numeroDigitos(d));
}

// Without a "qrCode" group the title's Pix fields keep what they had.
void lerQrCode(const TJSONObject& o, TREZoBoletoTituloRet& t) {
    if (const TJSONObject* q = ws::Objeto(o, "qrCode")) {
        t.URLPix = ws::Texto(*q, "url");
        t.TxId = ws::Texto(*q, "txId");
        t.EMV = ws::Texto(*q, "emv");
    }
}

// Gives an answer without a body a refusal the user can read. Only 404 and 503 have one; any other
// status adds nothing, so an empty list here does not by itself mean that the operation succeeded.
void rejeicoesVazias(TREZoBoletoRetornoWS& r, int status) {
    if (status == 404) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = "404";
        j.Mensagem = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
    } else if (status == 503) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = "503";
        j.Versao = "ERRO INTERNO BB";
        j.Mensagem = "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                     "Tente mais tarde.";
        j.Ocorrencia = "ERRO INTERNO nos servidores do Banco do Brasil.";
    }
}

}  // namespace

// ---- Tables -----------------------------------------------------------------------------------------

std::string DataParaBB(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("dd\".\"mm\".\"yyyy", d) : std::string(); }

// A code outside the table, such as 20, gives an empty text, which LerRetorno takes as a sign to
// leave the state alone.
std::string EstadoTituloBB(int c) {
    switch (c) {
    case 1: return "NORMAL";
    case 2: return "MOVIMENTO CARTORIO";
    case 3: return "EM CARTORIO";
    case 4: return "TITULO COM OCORRENCIA DE CARTORIO";
    case 5: return "PROTESTADO ELETRONICO";
    case 6: return "LIQUIDADO";
    case 7: return "BAIXADO";
    case 8: return "TITULO COM PENDENCIA DE CARTORIO";
    case 9: return "TITULO PROTESTADO MANUAL";
    case 10: return "TITULO BAIXADO/PAGO EM CARTORIO";
    case 11: return "TITULO LIQUIDADO/PROTESTADO";
    case 12: return "TITULO LIQUID/PGCRTO";
    case 13: return "TITULO PROTESTADO AGUARDANDO BAIXA";
    case 14: return "TITULO EM LIQUIDACAO";
    case 15: return "TITULO AGENDADO";
    case 16: return "TITULO CREDITADO";
    case 17: return "PAGO EM CHEQUE - AGUARD.LIQUIDACAO";
    case 18: return "PAGO PARCIALMENTE";
    case 19: return "PAGO PARCIALMENTE CREDITADO";
    case 21: return "TITULO AGENDADO COMPE";
    case 80: return "EM PROCESSAMENTO (ESTADO TRANSITÓRIO";
    default: return {};
    }
}

// As with the states, an unknown code gives an empty text. This covers 0, which is what an absent
// write-off type reads as.
std::string TipoBaixaBB(int c) {
    switch (c) {
    case 1: return "BAIXADO POR SOLICITACAO";
    case 2: return "ENTREGA FRANCO PAGAMENTO";
    case 9: return "COMANDADA BANCO";
    case 10: return "COMANDADA CLIENTE - ARQUIVO";
    case 11: return "COMANDADA CLIENTE - ON-LINE";
    case 12: return "DECURSO PRAZO - CLIENTE";
    case 13: return "DECURSO PRAZO - BANCO";
    case 15: return "PROTESTADO";
    case 31: return "LIQUIDADO ANTERIORMENTE";
    case 32: return "HABILITADO EM PROCESSO";
    case 35: return "TRANSFERIDO PARA PERDAS";
    case 51: return "REGISTRADO INDEVIDAMENTE";
    case 90: return "BAIXA AUTOMATICA";
    default: return {};
    }
}

// The code is the position in the table counted from 1: "CH" is 1, "DM" is 2 and "PC" is 22.
// Reordering or inserting entries would change the codes sent. The match is exact, case included,
// and an unknown kind gives 0.
int CodigoTipoTituloBB(const std::string& e) {
    static const char* const t[] = {"CH", "DM", "DMI", "DS",  "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                    "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    // The bound is the table's length written by hand, so it must change together with the table.
    for (int i = 0; i < 22; ++i)
        if (e == t[i]) return i + 1;
    return 0;
}

// ---- Request -----------------------------------------------------------------------------------------

TBoletoW_BancoBrasil_API::TBoletoW_BancoBrasil_API(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    // OAuth and REZoBoleto come from the base class, whose constructor has already run at this
    // point.
    const TTipoAmbienteWS amb = OAuth->Ambiente;
    const std::string host = amb == tawsHomologacao
                                 ? EnderecoWS(*REZoBoleto, kBBTokenSandbox, "https://oauth.sandbox.bb.com.br")
                                 : EnderecoWS(*REZoBoleto, kBBTokenProducao, "https://oauth.bb.com.br");
    OAuth->SetURL(host + "/oauth/token");
    OAuth->SetPayloadNoCorpo(amb != tawsProducao);
}

void TBoletoW_BancoBrasil_API::DefinirContentType() { ContentType = "application/json"; }

void TBoletoW_BancoBrasil_API::GerarHeader() {
    DefinirContentType();
    if (Titulo) ListaHeaders.clear();
    ClearHeaderParams();
    // The partner header is left out altogether when no key is configured, rather than sent empty.
    if (!REZoBoleto->KeySoftwareHouse.empty())
        AddHeaderParam("x-bb-portal-devx-cnpj-parceiro", REZoBoleto->KeySoftwareHouse);
}

void TBoletoW_BancoBrasil_API::DefinirAuthorization() {
    // The text holds the header's name as well as its value, so it is a complete header line and
    // not just the token.
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

// The same number goes into the registration as numeroTituloCliente and into the URL of later
// operations, so a change here must keep the two equal or registered boletos could no longer be
// addressed. Without a title it is empty.
std::string TBoletoW_BancoBrasil_API::IdTitulo() const {
    return Titulo ? REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo) : std::string();
}

void TBoletoW_BancoBrasil_API::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string base =
        (w.Ambiente == tawsProducao ? EnderecoWS(*REZoBoleto, kBBApiProducao, "https://api.bb.com.br")
                                    : EnderecoWS(*REZoBoleto, kBBApiHomologacao, "https://api.hm.bb.com.br")) +
        kCaminhoAPI;
    // The application key always opens the query string with "?", so whatever follows it must be
    // joined with "&".
    const std::string chave = "?gw-dev-app-key=" + rtl::UrlEncode(REZoBoleto->Cedente.CedenteWS.KeyUser);
    // Goes in the URL only for the two single-boleto queries, which have no body. The writing
    // operations carry numeroConvenio in their JSON instead.
    const std::string conv = "&numeroConvenio=" + rtl::SomenteNumeros(REZoBoleto->Cedente.Convenio);
    const std::string id = rtl::UrlEncode(IdTitulo());
    switch (w.Operacao) {
    case tpInclui: URL = base + "/boletos" + chave; break;
    case tpAltera: URL = base + "/boletos/" + id + chave; break;
    case tpBaixa: URL = base + "/boletos/" + id + "/baixar" + chave; break;
    // Building the filter raises when the situation, agency or account is missing, and URL then
    // keeps its earlier value.
    case tpConsulta: URL = base + "/boletos" + chave + "&" + MontarFiltroConsulta(); break;
    case tpConsultaDetalhe: URL = base + "/boletos/" + id + chave + conv; break;
    case tpPIXCriar: URL = base + "/boletos/" + id + "/gerar-pix" + chave; break;
    case tpPIXCancelar: URL = base + "/boletos/" + id + "/cancelar-pix" + chave; break;
    case tpPIXConsultar: URL = base + "/boletos/" + id + "/pix" + chave + conv; break;
    // An operation not listed leaves URL as it was.
    default: break;
    }
}

// The whole body of the operations that need nothing but the agreement, the boleto itself being
// named in the URL: {"numeroConvenio":1234567}.
std::string TBoletoW_BancoBrasil_API::somenteConvenio() const {
    TJSONObject o;
    o.AddPair("numeroConvenio", numeroDigitos(REZoBoleto->Cedente.Convenio));
    return o.ToJSON();
}

void TBoletoW_BancoBrasil_API::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    // Tested before anything is changed, so these two operations are turned away without touching
    // the body or the method.
    if (op == tpCancelar || op == tpTicket) operacaoNaoImplementada(op);
    // Cleared first so that a query, or a call without a title, does not send the body of an
    // earlier operation.
    DadosEnvio.clear();
    switch (op) {
    case tpInclui: MetodoHTTP = htPOST; break;
    case tpAltera: MetodoHTTP = htPATCH; break;
    case tpBaixa:
    case tpPIXCriar:
    case tpPIXCancelar: MetodoHTTP = htPOST; break;
    default: MetodoHTTP = htGET; break;
    }
    // The method is already set by now, so a list query, which needs no title, still goes out as a
    // GET with an empty body.
    if (!Titulo) return;
    switch (op) {
    case tpInclui: DadosEnvio = requisicaoIncluir(); break;
    case tpAltera: DadosEnvio = requisicaoAlterar(); break;
    case tpBaixa:
    case tpPIXCriar:
    case tpPIXCancelar: DadosEnvio = somenteConvenio(); break;
    default: break;
    }
}

// Builds the registration body from the title, its payer and the beneficiary. Optional groups are
// added only when the date or amount that governs them is set, so an absent key means the title
// has no such condition. A payer without document or CEP raises before any text is returned.
std::string TBoletoW_BancoBrasil_API::requisicaoIncluir() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    TJSONObject o;
    o.AddPair("numeroConvenio", numeroDigitos(c.Convenio));
    o.AddPair("numeroCarteira", inteiro(rtl::SomenteNumeros(t.GetCarteira())));
    o.AddPair("numeroVariacaoCarteira", inteiro(rtl::SomenteNumeros(c.Modalidade)));
    o.AddPair("codigoModalidade", c.CaracTitulo == tcVinculada ? 4 : 1);
    o.AddPair("dataEmissao", DataParaBB(t.DataDocumento));
    o.AddPair("dataVencimento", DataParaBB(t.GetVencimento()));
    o.AddPair("valorOriginal", ws::Quantia(t.GetValorDocumento()));
    o.AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
    // The bank takes a count of days after the due date, not a date: due on the 10th and protest
    // on the 15th gives 5. Without a protest date the count is 0.
    o.AddPair("quantidadeDiasProtesto",
              t.GetDataProtesto() > 0 ? static_cast<int>(std::trunc(t.GetDataProtesto() - t.GetVencimento())) : 0);
    // A payment limit is what makes the boleto payable after its due date. The indicator and the
    // count of days go together or not at all.
    if (t.DataLimitePagamento > 0) {
        o.AddPair("indicadorAceiteTituloVencido", "S");
        o.AddPair("numeroDiasLimiteRecebimento", static_cast<int>(std::trunc(t.DataLimitePagamento - t.GetVencimento())));
    }
    o.AddPair("codigoAceite", t.Aceite == 0 ? "A" : "N");
    // A kind outside the table goes as code 0, with its own text still in descricaoTipoTitulo.
    o.AddPair("codigoTipoTitulo", CodigoTipoTituloBB(t.EspecieDoc));
    o.AddPair("descricaoTipoTitulo", t.EspecieDoc);
    if (t.TipoPagamento == ACEITA_QUALQUER_VALOR) o.AddPair("indicadorPermissaoRecebimentoParcial", "S");
    o.AddPair("campoUtilizacaoBeneficiario", campoBB(t.NumeroDocumento, 30));
    // The title's own number is preferred and the document number fills in when it is empty.
    // Trimming comes before the cut, so outer blanks do not use up any of the 15 characters.
    o.AddPair("numeroTituloBeneficiario",
              primeiros(rtl::Trim(rtl::AnsiUpperCase(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero)), 15));
    o.AddPair("numeroTituloCliente", IdTitulo());
    std::string mensagem;
    // Lines are joined with a carriage return and a line feed, which take two of the 30 characters
    // kept below: with two lines of 20, the second keeps only 8.
    for (int i = 0; i < t.Mensagem().Count(); ++i) mensagem += (i ? "\r\n" : "") + t.Mensagem()[i];
    o.AddPair("mensagemBloquetoOcorrencia", rtl::AnsiUpperCase(primeiros(rtl::Trim(mensagem), 30)));
    struct TDesc {
        const char* chave;
        rtl::TDateTime data;
        uint8_t tipo;
        rtl::Currency valor;
    } descontos[] = {{"desconto", t.DataDesconto, t.TipoDesconto, t.ValorDesconto},
                     {"segundoDesconto", t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2},
                     {"terceiroDesconto", t.DataDesconto3, t.TipoDesconto3, t.ValorDesconto3}};
    for (const TDesc& d : descontos) {
        // The date decides: a discount without one is not sent, even if it has an amount.
        if (d.data <= 0) continue;
        TJSONObject& x = o.AddObject(d.chave);
        x.AddPair("tipo", static_cast<int>(d.tipo));
        x.AddPair("dataExpiracao", DataParaBB(d.data));
        // One field serves both kinds: a value of 5 means R$ 5,00 for type 1 and 5% for type 2.
        // Other types go without an amount.
        if (d.tipo == 1) x.AddPair("valor", ws::Quantia(d.valor));
        else if (d.tipo == 2) x.AddPair("porcentagem", ws::Quantia(d.valor));
    }
    if (t.ValorMoraJuros > 0) {
        // Runs before the code is read, so that anything it sets on the title is taken into
        // account. A code that is not a number then counts as type 3, which is sent without an
        // amount.
        CodigoMoraPadraoWS(t);
        const int tipo = inteiro(t.GetCodigoMora(), 3);
        TJSONObject& x = o.AddObject("jurosMora");
        x.AddPair("tipo", tipo);
        if (tipo == 1) x.AddPair("valor", ws::Quantia(t.ValorMoraJuros));
        else if (tipo == 2) x.AddPair("porcentagem", ws::Quantia(t.ValorMoraJuros));
    }
    if (t.DataMulta > 0) {
        // PercentualMulta holds the amount in reais when MultaValorFixo is set and the percentage
        // otherwise: 2 goes as "valor" 2 or as "porcentagem" 2. Zero or less gives type 0, sent
        // without date or amount.
        const int tipo = t.PercentualMulta <= rtl::Currency() ? 0 : t.MultaValorFixo ? 1 : 2;
        TJSONObject& x = o.AddObject("multa");
        x.AddPair("tipo", tipo);
        if (tipo == 1 || tipo == 2) x.AddPair("data", DataParaBB(t.DataMulta));
        if (tipo == 1) x.AddPair("valor", ws::Quantia(t.PercentualMulta));
        else if (tipo == 2) x.AddPair("porcentagem", ws::Quantia(t.PercentualMulta));
    }
    const TREZoSacado& s = t.Sacado();
    {
        TJSONObject& x = o.AddObject("pagador");
        inscricao(x, s.CNPJCPF, false, "pagador");
        x.AddPair("nome", s.NomeSacado);
        x.AddPair("endereco", s.Logradouro + " " + s.Numero);
        // Checked here because numeroDigitos would turn a CEP without digits into 0 and send it.
        if (rtl::SomenteNumeros(s.CEP).empty()) throw EREZoBoletoWSException("CEP do pagador não informado");
        x.AddPair("cep", numeroDigitos(s.CEP));
        x.AddPair("cidade", s.Cidade);
        x.AddPair("bairro", s.Bairro);
        x.AddPair("uf", s.UF);
    }
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    // The final beneficiary is optional, and an empty document leaves the whole group out. The
    // payer above, in contrast, must have a document.
    if (!a.CNPJCPF.empty()) {
        TJSONObject& x = o.AddObject("beneficiarioFinal");
        inscricao(x, a.CNPJCPF, true, "beneficiário final");
        x.AddPair("nome", a.NomeAvalista);
    }
    if (t.GetDiasDeNegativacao() > 0) {
        o.AddPair("quantidadeDiasNegativacao", t.GetDiasDeNegativacao());
        o.AddPair("orgaoNegativador", inteiro(t.OrgaoNegativador()));
    }
    o.AddPair("indicadorPix", c.CedenteWS.IndicadorPix ? "S" : "N");
    return o.ToJSON();
}

// Builds the body of a change from the title's occurrence type. Each handled type sets one
// indicator to "S" and puts the new data in a group of its own, left out when the title lacks that
// data. A type not handled sends only the agreement number.
std::string TBoletoW_BancoBrasil_API::requisicaoAlterar() {
    TREZoTitulo& t = *Titulo;
    TJSONObject o;
    o.AddPair("numeroConvenio", numeroDigitos(REZoBoleto->Cedente.Convenio));
    struct TDesc {
        uint8_t tipo;
        rtl::Currency valor;
        rtl::TDateTime data;
        const char* nome;  // Primeiro, Segundo, Terceiro
    } descontos[] = {{t.TipoDesconto, t.ValorDesconto, t.DataDesconto, "Primeiro"},
                     {t.TipoDesconto2, t.ValorDesconto2, t.DataDesconto2, "Segundo"},
                     {t.TipoDesconto3, t.ValorDesconto3, t.DataDesconto3, "Terceiro"}};
    // The object of the discounts with an amount, keys made of the prefixes
    // and "Primeiro", "Segundo", "Terceiro"; left out when none has one.
    auto descontosAlterados = [&](const char* objeto, const char* valor_, const char* percentual, const char* data) {
        bool algum = false;
        for (const TDesc& d : descontos)
            if (d.valor != rtl::Currency()) algum = true;
        if (!algum) return;
        TJSONObject& x = o.AddObject(objeto);
        for (const TDesc& d : descontos) {
            if (d.valor <= rtl::Currency()) continue;
            // The caller's prefix and this ending form the key: "valor" gives
            // "valorPrimeiroDesconto", while "novoValor" gives "novoValorPrimeiroDesconto". That
            // is how one routine serves both granting and changing discounts.
            const std::string n = std::string(d.nome) + "Desconto";
            x.AddPair("tipo" + n, static_cast<int>(d.tipo));
            if (d.tipo == 1) x.AddPair(valor_ + n, ws::Quantia(d.valor));
            else if (d.tipo == 2) x.AddPair(percentual + n, ws::Quantia(d.valor));
            x.AddPair(data + n, DataParaBB(d.data));
        }
    };
    switch (t.OcorrenciaOriginal.Tipo) {
    case 3:
        o.AddPair("indicadorIncluirAbatimento", "S");
        if (t.ValorAbatimento > rtl::Currency()) o.AddObject("abatimento").AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
        break;
    // Both types change an existing rebate and send the same body. Type 3 above grants one and
    // uses other key names.
    case 4:
    case 54:
        o.AddPair("indicadorAlterarAbatimento", "S");
        if (t.ValorAbatimento > rtl::Currency())
            o.AddObject("alteracaoAbatimento").AddPair("novoValorAbatimento", ws::Quantia(t.ValorAbatimento));
        break;
    case 5:
        o.AddPair("indicadorAtribuirDesconto", "S");
        descontosAlterados("desconto", "valor", "percentual", "data");
        break;
    case 7:
        o.AddPair("indicadorNovaDataVencimento", "S");
        if (t.GetVencimento() > 0) o.AddObject("alteracaoData").AddPair("novaDataVencimento", DataParaBB(t.GetVencimento()));
        break;
    case 9:
        o.AddPair("indicadorProtestar", "S");
        if (t.GetDiasDeProtesto() > 0) o.AddObject("protesto").AddPair("quantidadeDiasProtesto", t.GetDiasDeProtesto());
        break;
    case 10: o.AddPair("indicadorSustacaoProtesto", "S"); break;
    case 12: o.AddPair("indicadorCancelarProtesto", "S"); break;
    case 13: o.AddPair("indicadorDispensarJuros", "S"); break;
    case 14: {
        o.AddPair("indicadorAlterarEnderecoPagador", "S");
        const TREZoSacado& s = t.Sacado();
        TJSONObject& x = o.AddObject("alteracaoEndereco");
        x.AddPair("enderecoPagador", s.Logradouro);
        x.AddPair("bairroPagador", s.Bairro);
        x.AddPair("cidadePagador", s.Cidade);
        x.AddPair("UFPagador", s.UF);
        // The CEP goes as the title's text here, whereas the registration sends it as a number.
        x.AddPair("CEPPagador", s.CEP);
        break;
    }
    case 18:
        o.AddPair("indicadorAlterarSeuNumero", "S");
        if (!t.SeuNumero.empty()) o.AddObject("alteracaoSeuNumero").AddPair("codigoSeuNumero", t.SeuNumero);
        break;
    case 37:
        o.AddPair("indicadorCobrarJuros", "S");
        if (t.ValorMoraJuros > 0) {
            // Types 1 and 2 send the same field as an amount or as a rate. A code that is not a
            // number becomes 3, which sends the type alone.
            const int tipo = inteiro(t.GetCodigoMora(), 3);
            TJSONObject& x = o.AddObject("juros");
            x.AddPair("tipoJuros", tipo);
            if (tipo == 1) x.AddPair("valorJuros", ws::Quantia(t.ValorMoraJuros));
            else if (tipo == 2) x.AddPair("taxaJuros", ws::Quantia(t.ValorMoraJuros));
        }
        break;
    case 50:
        o.AddPair("indicadorCobrarMulta", "S");
        if (t.DataMulta > 0) {
            // No fine is type 3 in a change, while the registration uses 0 for it, so the two
            // mappings cannot be merged as they stand.
            const int tipo = t.PercentualMulta <= rtl::Currency() ? 3 : t.MultaValorFixo ? 1 : 2;
            TJSONObject& x = o.AddObject("multa");
            x.AddPair("tipoMulta", tipo);
            x.AddPair("dataInicioMulta", DataParaBB(t.DataMulta));
            if (tipo == 1) x.AddPair("valorMulta", ws::Quantia(t.PercentualMulta));
            else if (tipo == 2) x.AddPair("taxaMulta", ws::Quantia(t.PercentualMulta));
        }
        break;
    case 51: o.AddPair("indicadorDispensarMulta", "S"); break;
    case 52:
        o.AddPair("indicadorAlterarDesconto", "S");
        descontosAlterados("alteracaoDesconto", "novoValor", "novoPercentual", "novaDataLimite");
        break;
    case 53:
        o.AddPair("indicadorAlterarDataDesconto", "S");
        // The group is opened only when at least one date is set, so it is never sent empty.
        // Discounts without a date are skipped inside it.
        if (t.DataDesconto > 0 || t.DataDesconto2 > 0 || t.DataDesconto3 > 0) {
            TJSONObject& x = o.AddObject("alteracaoDataDesconto");
            for (const TDesc& d : descontos)
                if (d.data > 0) x.AddPair("novaDataLimite" + std::string(d.nome) + "Desconto", DataParaBB(d.data));
        }
        break;
    case 55: {
        o.AddPair("indicadorAlterarPrazoBoletoVencido", "S");
        // Due on 10 June with a limit of 25 June gives 15 days. Without a limit date the
        // difference would be the due date's whole day number, so the test of DataLimitePagamento
        // below is what keeps that out. A limit on the due date gives 0 and no group.
        const int dias = static_cast<int>(std::fabs(std::trunc(t.DataLimitePagamento - t.GetVencimento())));
        if (t.DataLimitePagamento > 0 && dias > 0) o.AddObject("alteracaoPrazo").AddPair("quantidadeDiasAceite", dias);
        break;
    }
    case 66:
        o.AddPair("indicadorNegativar", "S");
        if (t.GetDiasDeNegativacao() > 0) {
            TJSONObject& x = o.AddObject("negativacao");
            x.AddPair("quantidadeDiasNegativacao", t.GetDiasDeNegativacao());
            x.AddPair("tipoNegativacao", 1);
        }
        break;
    case 84:
        o.AddPair("indicadorNovoValorNominal", "S");
        if (t.GetValorDocumento() != rtl::Currency()) {
            TJSONObject& x = o.AddObject("alteracaoValor");
            if (t.GetValorDocumento() > rtl::Currency()) x.AddPair("novoValorNominal", ws::Quantia(t.GetValorDocumento()));
        }
        break;
    default: break;
    }
    return o.ToJSON();
}

// Returns the pairs joined by "&" with no leading mark, which DefinirURL supplies:
// "indicadorSituacao=A&agenciaBeneficiario=1234&contaBeneficiario=56789". The three mandatory
// items are checked first, and an optional filter left at zero is not sent.
std::string TBoletoW_BancoBrasil_API::MontarFiltroConsulta() const {
    const TREZoBoletoWSFiltroConsulta& f = REZoBoleto->Configuracoes.WebService.Filtro;
    const TREZoCedente& c = REZoBoleto->Cedente;
    if (f.IndicadorSituacao == 0)
        throw EREZoBoletoWSException(NomeClasse() + " Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
    if (c.GetAgencia().empty())
        throw EREZoBoletoWSException(NomeClasse() + " Obrigatório informar o agenciaBeneficiario. ");
    if (c.GetConta().empty()) throw EREZoBoletoWSException(NomeClasse() + " Obrigatório informar o contaBeneficiario. ");
    std::vector<std::string> p;
    auto add = [&](const char* k, const std::string& v) { p.push_back(std::string(k) + "=" + rtl::UrlEncode(v)); };
    // Only 2 gives "B". Any other value that passed the check above gives "A".
    add("indicadorSituacao", f.IndicadorSituacao == 2 ? "B" : "A");
    if (f.ContaCaucao > 0) add("contaCaucao", std::to_string(f.ContaCaucao));
    add("agenciaBeneficiario", rtl::SomenteNumeros(c.GetAgencia()));
    add("contaBeneficiario", rtl::SomenteNumeros(c.GetConta()));
    if (f.CarteiraConvenio > 0) add("carteiraConvenio", std::to_string(f.CarteiraConvenio));
    if (f.VariacaoCarteiraConvenio > 0) add("variacaoCarteiraConvenio", std::to_string(f.VariacaoCarteiraConvenio));
    if (f.ModalidadeCobranca > 0) add("modalidadeCobranca", std::to_string(f.ModalidadeCobranca));
    const std::string doc = rtl::DigitosCPFCNPJ(f.CNPJCPFPagador, "pagador", "cnpjPagador/cpfPagador");
    // The bank takes the check digits apart from the rest: 14 digits split into 12 and 2, and 11
    // into 9 and 2. Without a payer's document neither pair is added.
    if (doc.size() == 14) {
        add("cnpjPagador", doc.substr(0, 12));
        add("digitoCNPJPagador", doc.substr(12));
    } else if (doc.size() == 11) {
        add("cpfPagador", doc.substr(0, 9));
        add("digitoCPFPagador", doc.substr(9));
    }
    // The entries refer to the periods inside the settings and copy nothing. Each end of a period
    // is sent on its own, so a query may have only a start or only an end. The payment period goes
    // out under the movement keys.
    const struct {
        const char* ini;
        const char* fim;
        const TREZoDataPeriodo& per;
    } periodos[] = {{"dataInicioVencimento", "dataFimVencimento", f.DataVencimento},
                    {"dataInicioRegistro", "dataFimRegistro", f.DataRegistro},
                    {"dataInicioMovimento", "dataFimMovimento", f.DataPagamento}};
    for (const auto& x : periodos) {
        if (x.per.DataInicio > 0) add(x.ini, DataParaBB(x.per.DataInicio));
        if (x.per.DataFinal > 0) add(x.fim, DataParaBB(x.per.DataFinal));
    }
    if (f.CodigoEstadoTituloCobranca > 0) add("codigoEstadoTituloCobranca", std::to_string(f.CodigoEstadoTituloCobranca));
    // Three states: 0 leaves the filter out, 2 asks for overdue boletos and any other value for
    // those not overdue.
    if (f.BoletoVencido != 0) add("boletoVencido", f.BoletoVencido == 2 ? "S" : "N");
    // The index as a plain number, whatever the user's locale.
    if (f.IndiceContinuidade > 0) add("indice", NumeroTexto(f.IndiceContinuidade));
    return rtl::JoinStrings(p, "&");
}

// ---- Answers ------------------------------------------------------------------------------------------

void TRetornoEnvio_BancoBrasil_API::inicio(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    // Set before the answer is read, so a refused or empty answer still tells which title it
    // concerns. Successful reads may replace it with the bank's number.
    if (Titulo) r.DadosRet.IDBoleto.NossoNum = Titulo->GetNossoNumero();
}

// Reads the answer about one boleto. True means that the answer could be read, not that the bank
// accepted the operation: refusals also return true, and the caller finds them in ListaRejeicao.
bool TRetornoEnvio_BancoBrasil_API::LerRetorno(TREZoBoletoRetornoWS& r) {
    try {
        inicio(r);
        if (RetWS.empty()) {
            rejeicoesVazias(r, HTTPResultCode);
            return true;
        }
        // Text that is not valid JSON raises here and ends in the catch below, with r.JSON not yet
        // filled from it.
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        // The bank's error lists are its refusal whatever the status: an
        // answer of success that carries them registered, changed or wrote
        // off nothing.
        if (const json::TJSONArray* erros = ws::Lista(o, "erros"); erros && erros->Count() > 0) {
            for (const TJSONValue& v : *erros) {
                if (!v.IsObject()) continue;
                const TJSONObject& e = v.AsObject();
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                // Entries come in two shapes. One of the three short names is enough to choose the
                // first; otherwise the names ending in "Mensagem" are read, and that shape has no
                // occurrence text.
                if (ws::Tem(e, "codigo") || ws::Tem(e, "mensagem") || ws::Tem(e, "ocorrencia")) {
                    j.Codigo = ws::Texto(e, "codigo");
                    j.Versao = ws::Texto(e, "versao");
                    j.Mensagem = ws::Texto(e, "mensagem");
                    j.Ocorrencia = ws::Texto(e, "ocorrencia");
                } else {
                    j.Codigo = ws::Texto(e, "codigoMensagem");
                    j.Versao = ws::Texto(e, "versaoMensagem");
                    j.Mensagem = ws::Texto(e, "textoMensagem");
                }
            }
        } else if (!ws::Texto(o, "error").empty()) {
            // Reached only when "erros" is absent or empty. The error's name goes into Versao, as
            // this shape has no version.
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "statusCode");
            j.Versao = ws::Texto(o, "error");
            j.Mensagem = ws::Texto(o, "message");
        }
        // Read in addition to the forms above, so its refusals join any already collected. The
        // messages are also joined into MsgRetorno, as in "A, B".
        if (const json::TJSONArray* errors = ws::Lista(o, "errors")) {
            std::vector<std::string> msgs;
            for (const TJSONValue& v : *errors) {
                if (!v.IsObject()) continue;
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = ws::Texto(v.AsObject(), "code");
                j.Mensagem = ws::Texto(v.AsObject(), "message");
                msgs.push_back(j.Mensagem);
            }
            r.MsgRetorno = rtl::JoinStrings(msgs, ", ");
        }
        // Stops before the fields are read. A refused registration has no linhaDigitavel, and
        // requiring it would turn the bank's own reasons into a reading failure.
        if (!r.ListaRejeicao.empty()) return true;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        // Copies the identification into the title's record, so it has to be called after the
        // three fields of id are final.
        auto copiarId = [&] {
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
        };
        switch (r.Header.Operacao) {
        case tpInclui: {
            id.CodBarras = ws::Texto(o, "codigoBarraNumerico");
            // The one field a registration cannot do without: lacking it, the answer counts as a
            // failed reading, not as a registered boleto.
            id.LinhaDig = ws::Texto(o, "linhaDigitavel", ws::Obrigatorio);
            const std::string numero = ws::Texto(o, "numero");
            // Falls back to the title's number when the bank sends none. IdTituloBanco below uses
            // only what the bank sent, so it is then empty.
            id.NossoNum = numero.empty() && Titulo ? Titulo->GetNossoNumero() : numero;
            copiarId();
            t.Carteira = ws::Texto(o, "numeroCarteira");
            t.VariacaoCarteira = ws::Inteiro(o, "numeroVariacaoCarteira");
            t.CodigoCliente = ws::Numero(o, "codigoCliente");
            t.Contrato = ws::Texto(o, "numeroContratoCobranca");
            t.IdTituloBanco = nossoNumeroDoNumero(numero);
            lerQrCode(o, t);
            break;
        }
        case tpConsultaDetalhe: {
            id.CodBarras = ws::Texto(o, "textoCodigoBarrasTituloCobranca");
            id.LinhaDig = ws::Texto(o, "codigoLinhaDigitavel");
            id.NossoNum = ws::Texto(o, "id");
            if (id.NossoNum.empty() && id.LinhaDig.size() >= 29)
                id.NossoNum = "000" + id.LinhaDig.substr(11, 7) + id.LinhaDig.substr(19, 10);
            copiarId();
            t.IdTituloBanco = nossoNumeroDoNumero(ws::Texto(o, "id"));
            t.Carteira = ws::Texto(o, "numeroCarteiraCobranca");
            t.VariacaoCarteira = ws::Inteiro(o, "numeroVariacaoCarteiraCobranca");
            t.Contrato = ws::Texto(o, "numeroContratoCobranca");
            t.SeuNumero = ws::Texto(o, "numeroTituloCedenteCobranca");
            t.NumeroDocumento = ws::Texto(o, "textoCampoUtilizacaoCedente");
            t.DataRegistro = t.DataMovimento = ws::Data(o, "dataRegistroTituloCobranca", ws::TFormaDataWS::BR);
            // Due date and original amount are required, so an answer without them fails instead
            // of reporting a boleto of zero value. The other dates and amounts read as 0 when
            // absent.
            t.Vencimento = ws::Data(o, "dataVencimentoTituloCobranca", ws::TFormaDataWS::BR, ws::Obrigatorio);
            t.ValorDocumento = ws::Valor(o, "valorOriginalTituloCobranca", ws::Obrigatorio);
            t.CodigoEstadoTituloCobranca = ws::Texto(o, "codigoEstadoTituloCobranca");
            // The text is replaced only for a known code. The write-off type further down may
            // replace it again.
            if (std::string e = EstadoTituloBB(ws::Inteiro(o, "codigoEstadoTituloCobranca")); !e.empty())
                t.EstadoTituloCobranca = e;
            t.CodigoCanalPagamento = ws::Texto(o, "codigoCanalPagamento");
            t.DataDocumento = ws::Data(o, "dataEmissaoTituloCobranca", ws::TFormaDataWS::BR);
            t.DataCredito = ws::Data(o, "dataCreditoLiquidacao", ws::TFormaDataWS::BR);
            t.DataBaixa = ws::Data(o, "dataRecebimentoTitulo", ws::TFormaDataWS::BR);
            t.DataDesconto = ws::Data(o, "dataDescontoTitulo", ws::TFormaDataWS::BR);
            t.DataDesconto2 = ws::Data(o, "dataSegundoDescontoTitulo", ws::TFormaDataWS::BR);
            t.DataDesconto3 = ws::Data(o, "dataTerceiroDescontoTitulo", ws::TFormaDataWS::BR);
            t.DataMulta = ws::Data(o, "dataMultaTitulo", ws::TFormaDataWS::BR);
            t.DataProtesto = ws::Data(o, "dataProtestoTituloCobranca", ws::TFormaDataWS::BR);
            t.ValorAtual = ws::Valor(o, "valorAtualTituloCobranca");
            t.ValorPago = ws::Valor(o, "valorPagoSacado");
            t.ValorRecebido = ws::Valor(o, "valorCreditoCedente");
            // The bank's codes are not the record's: 0 becomes 2, 1 (an amount) becomes 0 and 2 (a
            // percentage) becomes 1. An absent code reads as 0 and so becomes 2. ValorMoraJuros
            // holds either the amount or the percentage, and the code tells which.
            switch (ws::Inteiro(o, "codigoTipoJuroMora")) {
            case 0: t.CodigoMoraJuros = 2; break;
            case 1:
                t.CodigoMoraJuros = 0;
                t.ValorMoraJuros = ws::Valor(o, "valorJuroMoraTitulo");
                break;
            case 2:
                t.CodigoMoraJuros = 1;
                t.ValorMoraJuros = ws::Valor(o, "percentualJuroMoraTitulo");
                break;
            default: break;
            }
            // Unlike the interest and fine codes, these are kept as the bank sends them. A code
            // outside 0 to 2 leaves CodigoDesconto as it was.
            switch (ws::Inteiro(o, "codigoDescontoTitulo")) {
            case 0: t.CodigoDesconto = 0; break;
            case 1:
                t.CodigoDesconto = 1;
                t.ValorDesconto = ws::Valor(o, "valorDescontoTitulo");
                t.DataDesconto = ws::Data(o, "dataDescontoTitulo", ws::TFormaDataWS::BR);
                break;
            case 2:
                t.CodigoDesconto = 2;
                t.ValorDesconto = ws::Valor(o, "percentualDescontoTitulo");
                t.DataDesconto = ws::Data(o, "dataDescontoTitulo", ws::TFormaDataWS::BR);
                break;
            default: break;
            }
            // The references let the loop below write straight into the title's record. Only the
            // amounts are taken here: the dates were read above, and a code other than 1 or 2
            // leaves the amount alone.
            const struct {
                const char* codigo;
                const char* valor;
                const char* percentual;
                rtl::Currency& destino;
            } outros[] = {{"codigoSegundoDescontoTitulo", "valorSegundoDescontoTitulo", "percentualSegundoDescontoTitulo",
                           t.ValorDesconto2},
                          {"codigoTerceiroDescontoTitulo", "valorTerceiroDescontoTitulo",
                           "percentualTerceiroDescontoTitulo", t.ValorDesconto3}};
            for (const auto& d : outros) {
                const int k = ws::Inteiro(o, d.codigo);
                if (k == 1) d.destino = ws::Valor(o, d.valor);
                else if (k == 2) d.destino = ws::Valor(o, d.percentual);
            }
            t.ValorOutrosCreditos = ws::Valor(o, "valorOutroRecebido");
            t.ValorIOF = ws::Valor(o, "valorImpostoSobreOprFinanceirasRecebidoTitulo");
            t.ValorAbatimento = ws::Valor(o, "valorAbatimentoTituloCobranca");
            // Shifted like the interest codes: 0 becomes 2, 1 becomes 0 and 2 becomes 1.
            // PercentualMulta receives the value in both cases and MultaValorFixo says how to read
            // it, the same convention the registration uses when sending.
            switch (ws::Inteiro(o, "codigoTipoMulta")) {
            case 0: t.CodigoMulta = 2; break;
            case 1:
                t.CodigoMulta = 0;
                t.ValorMulta = ws::Valor(o, "valorMultaTituloCobranca");
                t.PercentualMulta = t.ValorMulta;
                t.MultaValorFixo = true;
                break;
            case 2:
                t.CodigoMulta = 1;
                t.ValorMulta = ws::Valor(o, "percentualMultaTitulotuloCobranca");
                t.PercentualMulta = t.ValorMulta;
                t.MultaValorFixo = false;
                break;
            default: break;
            }
            // Comes after the state on purpose: when the boleto has a known write-off type, its
            // text takes the place of the state's.
            if (std::string b = TipoBaixaBB(ws::Inteiro(o, "codigoTipoBaixaTitulo")); !b.empty()) t.EstadoTituloCobranca = b;
            // An absent code reads as 0, so this field becomes "0" and not an empty text.
            t.CodigoOcorrenciaCartorio = std::to_string(ws::Inteiro(o, "codigoOcorrenciaCartorio"));
            t.Sacado.NomeSacado = ws::Texto(o, "nomeSacadoCobranca");
            // The payer's document, which the bank gives as a number: its
            // leading zeros back by its kind (1 a CPF, 2 a CNPJ).
            if (std::string doc = rtl::SomenteNumeros(ws::Texto(o, "numeroInscricaoSacadoCobranca")); !doc.empty()) {
                // Any kind other than 1, an absent one included, is padded to 14. With kind 1,
                // "1234567890" becomes "01234567890". A document already long enough is left
                // whole.
                const size_t tamanho = ws::Inteiro(o, "codigoTipoInscricaoSacado") == 1 ? 11 : 14;
                if (doc.size() < tamanho) doc.insert(0, tamanho - doc.size(), '0');
                t.Sacado.CNPJCPF = doc;
            }
            t.Sacado.Logradouro = ws::Texto(o, "textoEnderecoSacadoCobranca");
            t.Sacado.Bairro = ws::Texto(o, "nomeBairroSacadoCobranca");
            t.Sacado.Cidade = ws::Texto(o, "nomeMunicipioSacadoCobranca");
            break;
        }
        case tpBaixa:
            t.Contrato = ws::Texto(o, "numeroContratoCobranca");
            t.DataBaixa = ws::Data(o, "dataBaixa", ws::TFormaDataWS::BR);
            t.HoraBaixa = ws::Texto(o, "horarioBaixa");
            break;
        case tpAltera:
            t.Contrato = ws::Texto(o, "numeroContratoCobranca");
            // The moment of a change goes to the receipt, while a write-off stores its own in the
            // title's record.
            r.DadosRet.Comprovante.Data = ws::Data(o, "dataAtualizacao", ws::TFormaDataWS::BR);
            r.DadosRet.Comprovante.Hora = ws::Texto(o, "horarioAtualizacao");
            break;
        case tpPIXCriar:
        case tpPIXCancelar: lerQrCode(o, t); break;
        case tpPIXConsultar:
            id.NossoNum = t.NossoNumero = ws::Texto(o, "id");
            t.ValorDocumento = ws::Valor(o, "valorOriginalTituloCobranca");
            t.DataRegistro = ws::Data(o, "dataRegistroTituloCobranca", ws::TFormaDataWS::BR);
            lerQrCode(o, t);
            break;
        default: break;
        }
        return true;
    } catch (const std::exception& e) {
        // Fields read before the failure stay in r, so a failed reading may leave the record
        // partly filled.
        return LeituraFalhou(e);
    }
}

// Reads a list query, adding the records itself. The first one is created before anything is read,
// so that a refusal, an empty body or a failure has a record to be kept in.
bool TRetornoEnvio_BancoBrasil_API::LerListaRetorno() {
    TREZoBoletoRetornoWS* r = &REZoBoleto->AdicionarRetornoWeb();
    try {
        inicio(*r);
        if (RetWS.empty()) {
            rejeicoesVazias(*r, HTTPResultCode);
            return true;
        }
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r->JSON = o.ToJSON();
        if (const json::TJSONArray* erros = ws::Lista(o, "erros")) {
            for (const TJSONValue& v : *erros) {
                if (!v.IsObject()) continue;
                TREZoBoletoRejeicao& j = r->CriarRejeicaoLista();
                // List answers are read in this one shape, with codigoRetorno as the occurrence.
                j.Codigo = ws::Texto(v.AsObject(), "codigoMensagem");
                j.Versao = ws::Texto(v.AsObject(), "versaoMensagem");
                j.Mensagem = ws::Texto(v.AsObject(), "textoMensagem");
                j.Ocorrencia = ws::Texto(v.AsObject(), "codigoRetorno");
            }
        }
        if (!ws::Texto(o, "error").empty()) {
            TREZoBoletoRejeicao& j = r->CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "statusCode");
            j.Versao = ws::Texto(o, "error");
            j.Mensagem = ws::Texto(o, "message");
        }
        if (!r->ListaRejeicao.empty()) return true;
        const json::TJSONArray* boletos = ws::Lista(o, "boletos");
        // An answer with neither refusals nor a list leaves the single record without boleto data
        // and still counts as read.
        if (!boletos) return true;
        // Paging data belongs to the whole answer. It is read once and copied to each boleto's
        // record, so any of them can tell whether more follow.
        const bool continua = ws::Texto(o, "indicadorContinuidade") == "S";
        const int proximo = ws::Inteiro(o, "proximoIndice");
        bool primeiro = true;
        for (const TJSONValue& v : *boletos) {
            if (!v.IsObject()) continue;
            const TJSONObject& b = v.AsObject();
            // The first boleto uses the record created at the start and each later one gets its
            // own, so three boletos give three records. Entries that are not objects are skipped
            // before this and take none.
            if (!primeiro) {
                r = &REZoBoleto->AdicionarRetornoWeb();
                inicio(*r);
            }
            primeiro = false;
            r->IndicadorContinuidade = continua;
            r->ProximoIndice = proximo;
            // Bound only after r may have moved to a new record; bound earlier, they would write
            // into the previous boleto.
            TREZoBoletoIDBoleto& id = r->DadosRet.IDBoleto;
            TREZoBoletoTituloRet& t = r->DadosRet.TituloRet;
            // No barcode or payment line is read from a list entry, so both are left empty here
            // and in the title's record.
            id.CodBarras.clear();
            id.LinhaDig.clear();
            const std::string nn = ws::Texto(b, "numeroBoletoBB");
            id.NossoNum = nn.empty() && Titulo ? Titulo->GetNossoNumero() : nn;
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            t.IdTituloBanco = nossoNumeroDoNumero(id.NossoNum);
            // Optional here, unlike in the detailed query: a boleto without a due date or amount
            // reads as 0 and does not cost the rest of the list. A malformed value still stops the
            // reading, and the boletos already read keep their records.
            t.Vencimento = ws::Data(b, "dataVencimento", ws::TFormaDataWS::BR);
            t.ValorDocumento = ws::Valor(b, "valorOriginal");
            t.Carteira = rtl::SomenteNumeros(ws::Texto(b, "carteiraConvenio"));
            t.VariacaoCarteira = ws::Inteiro(b, "variacaoCarteiraConvenio");
            t.CodigoEstadoTituloCobranca = rtl::SomenteNumeros(ws::Texto(b, "codigoEstadoTituloCobranca"));
            t.EstadoTituloCobranca = ws::Texto(b, "estadoTituloCobranca");
            t.Contrato = ws::Texto(b, "contrato");
            t.DataRegistro = ws::Data(b, "dataRegistro", ws::TFormaDataWS::BR);
            t.DataMovimento = ws::Data(b, "dataMovimento", ws::TFormaDataWS::BR);
            t.DataCredito = ws::Data(b, "dataCredito", ws::TFormaDataWS::BR);
            t.DataBaixa = ws::Data(b, "dataRecebimentoTitulo", ws::TFormaDataWS::BR);
            t.DataDesconto = ws::Data(b, "dataDescontoTitulo", ws::TFormaDataWS::BR);
            t.DataDesconto2 = ws::Data(b, "dataSegundoDescontoTitulo", ws::TFormaDataWS::BR);
            t.DataDesconto3 = ws::Data(b, "dataTerceiroDescontoTitulo", ws::TFormaDataWS::BR);
            t.DataMulta = ws::Data(b, "dataMultaTitulo", ws::TFormaDataWS::BR);
            t.DataProtesto = ws::Data(b, "dataProtestoTituloCobranca", ws::TFormaDataWS::BR);
            t.ValorAtual = ws::Valor(b, "valorAtual");
            t.ValorPago = ws::Valor(b, "valorPago");
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// Ties the API's code to a factory that makes the request and answer classes as a pair, since the
// second reads what the first asked for. The factory ignores its integer argument.
void RegistrarBancoBrasilAPI() {
    RegistrarClientesWS(cobBancoDoBrasilAPI, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_BancoBrasil_API, TRetornoEnvio_BancoBrasil_API>(front);
    });
}

}  // namespace quarv::boleto
