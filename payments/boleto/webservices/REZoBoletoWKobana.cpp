/*
 * Turns titles into JSON requests for the Kobana service and reads its answers back into the title
 * records. GerarRemessa fixes the environment, then carteira writes the account ids into the
 * shared CedenteWS settings, and then the base class's GerarRemessa runs. GerarDados sets the HTTP
 * method and body; for a change, a cancellation or a detail query it first stores the looked-up id
 * in idAtual_, which DefinirURL puts in the path. Enviar holds back a registration the service
 * already knows. LerRetorno reads an answer about one title, LerListaRetorno an array of them, and
 * both hand exceptions to LeituraFalhou.
 */
#include "payments/boleto/webservices/REZoBoletoWKobana.h"

#include "payments/boleto/webservices/LeituraJSON.h"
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

// An unset date (zero or below) becomes an empty string. The dashes are quoted in the mask so that
// they are copied as they stand: 5 March 2024 gives 2024-03-05.
std::string dataKobana(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// The code is the position in the table plus one, padded to two digits, so the order of the
// entries is the mapping and a new one may only go at the end. DM at index 1 gives 02, NCE at
// index 8 gives 09, NCI at index 9 gives 10. Blanks around the text and its case are ignored; a
// text outside the table, also an empty one, gives 99.
std::string especieKobana(const std::string& e) {
    static const char* t[] = {"CH",  "DM",  "DMI", "DS",  "DSI", "DR",  "LC",  "NCC", "NCE", "NCI", "NCR", "NP",
                              "NPR", "TM",  "TS",  "NS",  "RC",  "FAT", "ND",  "AP",  "ME",  "PC",  "NF",  "DD",
                              "CPR", "CTR", "CSG", "EC",  "CPS", "WR",  "DP",  "CSR", "CAR", "ARE", "CC",  "BDP",
                              "NPD", "DAE", "DAM", "DAU", "CCB", "FI",  "RD",  "DRI", "ECI"};
    const std::string x = rtl::AnsiUpperCase(rtl::Trim(e));
    for (size_t i = 0; i < std::size(t); ++i)
        if (x == t[i]) return (i < 9 ? "0" : "") + std::to_string(i + 1);
    return "99";
}

// Serves both the detail answer and the list answer, so a key changed here changes both readings.
void pagadorKobana(const TJSONObject& o, TREZoBoletoSacadoRet& s) {
    s.NomeSacado = ws::Texto(o, "customer_person_name");
    s.Cidade = ws::Texto(o, "customer_city_name");
    s.UF = ws::Texto(o, "customer_state");
    s.Bairro = ws::Texto(o, "customer_neighborhood");
    s.CEP = ws::Texto(o, "customer_zipcode");
    s.Numero = ws::Texto(o, "customer_address_number");
    s.Complemento = ws::Texto(o, "customer_address_complement");
    s.Logradouro = ws::Texto(o, "customer_address");
    s.CNPJCPF = ws::Texto(o, "customer_cnpj_cpf");
}

}  // namespace

// Writes its keys even when a value is empty, zero or false. The defaults of the struct are
// therefore real values in the request, not gaps.
std::string TBankBillet::ToJsonString() const {
    TJSONObject o;
    o.AddPair("bank_billet_account_id", static_cast<long long>(bank_billet_account_id));
    o.AddPair("amount", ws::Quantia(amount));
    o.AddPair("expire_at", dataKobana(expire_at));
    const std::pair<const char*, const std::string*> textos[] = {
        {"customer_person_name", &customer_person_name},
        {"customer_cnpj_cpf", &customer_cnpj_cpf},
        {"customer_state", &customer_state},
        {"customer_city_name", &customer_city_name},
        {"customer_zipcode", &customer_zipcode},
        {"customer_address", &customer_address},
        {"customer_address_complement", &customer_address_complement},
        {"customer_address_number", &customer_address_number},
        {"customer_email", &customer_email},
        {"customer_email_cc", &customer_email_cc},
        {"customer_neighborhood", &customer_neighborhood}};
    for (const auto& [k, v] : textos) o.AddPair(k, *v);
    o.AddPair("interest_type", interest_type);
    o.AddPair("interest_days_type", interest_days_type);
    o.AddPair("fine_type", fine_type);
    o.AddPair("discount_type", discount_type);
    o.AddPair("charge_type", charge_type);
    o.AddPair("dispatch_type", dispatch_type);
    o.AddPair("document_type", document_type);
    o.AddPair("acceptance", acceptance);
    o.AddPair("our_number", our_number);
    o.AddPair("prevent_registration", TJSONValue(prevent_registration));
    o.AddPair("ignore_email", TJSONValue(ignore_email));
    o.AddPair("ignore_sms", TJSONValue(ignore_sms));
    o.AddPair("ignore_whatsapp", TJSONValue(ignore_whatsapp));
    o.AddPair("pix_txid", pix_txid);
    o.AddPair("prevent_pix", TJSONValue(prevent_pix));
    o.AddPair("instructions_mode", instructions_mode);
    o.AddPair("interest_Percentage", TJSONValue(interest_Percentage));
    o.AddPair("instructions", instructions);
    o.AddPair("document_date", dataKobana(document_date));
    o.AddPair("document_number", document_number);
    return o.ToJSON();
}

TBoletoW_Kobana::TBoletoW_Kobana(TBoletoWS* front) : TBoletoWSREST(front) {
    DefinirContentType();
    Accept = "application/json";
}

// Depends on Producao, which GerarRemessa sets; until then it is false and the sandbox host is
// chosen. carteira, boletoConhecido and DefinirURL share it, so they address the same environment.
std::string TBoletoW_Kobana::Base() const {
    return Producao ? EnderecoWS(*REZoBoleto, kKobanaProducao, "https://api.kobana.com.br")
                    : EnderecoWS(*REZoBoleto, kKobanaSandbox, "https://api-sandbox.kobana.com.br");
}

// The value is a complete header line, name included, whereas carteira and boletoConhecido pass
// name and value separately. The configured ClientSecret is itself the token.
void TBoletoW_Kobana::DefinirAuthorization() {
    Authorization = "Authorization: Bearer " + REZoBoleto->Cedente.CedenteWS.ClientSecret;
}

void TBoletoW_Kobana::GerarHeader() {
    ClearHeaderParams();
    // The uid is the one carteira stored. When the service returned none, ClientID is empty and
    // the header is left out.
    if (!REZoBoleto->Cedente.CedenteWS.ClientID.empty())
        AddHeaderParam("X_ACCOUNT_UID", REZoBoleto->Cedente.CedenteWS.ClientID);
    DefinirContentType();
}

// The beneficiary's wallet account at Kobana, found or created; its ids go
// into the settings for the requests that follow.
void TBoletoW_Kobana::carteira() {
    const TREZoCedente& c = REZoBoleto->Cedente;
    TJSONObject o;
    TJSONObject& p = o.AddObject("payload");
    p.AddPair("Banco", REZoBoleto->Banco.Numero());
    const std::pair<const char*, std::string> textos[] = {
        {"Nome", c.Nome}, {"FantasiaCedente", c.FantasiaCedente}, {"CodigoCedente", c.CodigoCedente},
        {"CodigoTransmissao", c.CodigoTransmissao}, {"Agencia", c.GetAgencia()}, {"AgenciaDigito", c.AgenciaDigito},
        {"Conta", c.GetConta()}, {"ContaDigito", c.ContaDigito}, {"Modalidade", c.Modalidade}, {"Convenio", c.Convenio}};
    for (const auto& [k, v] : textos) p.AddPair(k, v);
    // The enumerations travel as their ordinal numbers, so reordering one of these types would
    // change what the service is told without any error here.
    p.AddPair("TipoDocumento", static_cast<int>(c.TipoDocumento));
    p.AddPair("TipoCarteira", static_cast<int>(c.TipoCarteira));
    p.AddPair("ResponEmissao", static_cast<int>(c.ResponEmissao));
    p.AddPair("CaracTitulo", static_cast<int>(c.CaracTitulo));
    p.AddPair("CNPJCPF", c.GetCNPJCPF());
    p.AddPair("TipoInscricao", static_cast<int>(c.GetTipoInscricao()));
    const std::pair<const char*, std::string> endereco[] = {
        {"Logradouro", c.Logradouro}, {"NumeroRes", c.NumeroRes}, {"Complemento", c.Complemento}, {"Bairro", c.Bairro},
        {"Cidade", c.Cidade}, {"UF", c.UF}, {"CEP", c.CEP}, {"Telefone", c.Telefone},
        {"DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta}};
    for (const auto& [k, v] : endereco) p.AddPair(k, v);
    p.AddPair("IdentDistribuicao", static_cast<int>(c.IdentDistribuicao));
    p.AddPair("Operacao", c.Operacao);
    if (!c.PIX.Chave.empty()) {
        TJSONObject& x = p.AddObject("PIX");
        x.AddPair("TipoChavePIX", static_cast<int>(c.PIX.TipoChavePIX));
        x.AddPair("Chave", c.PIX.Chave);
    }
    // This request goes straight through HTTPSend and not through the base class's Enviar, so
    // DadosEnvio, URL and MetodoHTTP, which belong to the title's own call, are not used or
    // changed here.
    net::THttpRequest req;
    req.Method = "POST";
    req.Url = Base() + "/v2/rezo/accounts/find_or_create";
    req.Headers.Add("authorization", "Bearer " + c.CedenteWS.ClientSecret);
    req.ContentType = "application/json";
    req.Body = o.ToJSON();
    BoletoWS->GravarLog("URL: [POST] " + req.Url, 1);
    const net::THttpResponse r = HTTPSend->Execute(req);
    const TJSONObject resposta = TJSONObject::Parse(DescompactarRespostaWS(r.Body));
    // An answer without a data object resets both ids: KeyUser becomes 0 and ClientID empty, so
    // ids from an earlier beneficiary are not carried over. consulta then adds no account filter
    // and registro sends account 0.
    const TJSONObject* dados = ws::Objeto(resposta, "data");
    TREZoCedenteWS& w = REZoBoleto->Cedente.CedenteWS;
    w.KeyUser = dados ? std::to_string(static_cast<long long>(ws::Numero(*dados, "bank_billet_account_id"))) : "0";
    w.ClientID = dados ? ws::Texto(*dados, "account_uid") : std::string();
}

// Whether the integrator already knows the current title.
bool TBoletoW_Kobana::boletoConhecido() {
    // Only the letters and digits of the bank's formatted number go into the search:
    // 109/00012345-6 becomes 109000123456. The cast is needed because isalnum is undefined for
    // negative char values, which the bytes of accented text can be.
    std::string chave;
    for (char ch : rtl::Trim(REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo)))
        if (std::isalnum(static_cast<unsigned char>(ch))) chave += ch;
    net::THttpRequest req;
    req.Method = "GET";
    req.Url = Base() + "/v1/bank_billets?bank_billet_account_id=" + rtl::UrlEncode(REZoBoleto->Cedente.CedenteWS.KeyUser) +
              "&processed_our_number_raw=" + rtl::UrlEncode(chave);
    req.Headers.Add("authorization", "Bearer " + REZoBoleto->Cedente.CedenteWS.ClientSecret);
    req.ContentType = "application/json";
    BoletoWS->GravarLog("URL: [GET] " + req.Url, 1);
    const net::THttpResponse r = HTTPSend->Execute(req);
    // One match is enough. An exception from the parse is not caught here: it leaves Enviar as
    // well, before the registration goes out.
    return TJSONArray::Parse(DescompactarRespostaWS(r.Body)).Count() > 0;
}

// The order is fixed: Base needs Producao, carteira needs Base, and registro, consulta and
// GerarHeader need the ids that carteira stored.
std::string TBoletoW_Kobana::GerarRemessa() {
    Producao = REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao;
    carteira();
    return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Kobana::Enviar() {
    // A boleto the integrator knows is not registered again; a change of a known boleto does go.
    if (Titulo && REZoBoleto->Configuracoes.WebService.Operacao == tpInclui && boletoConhecido()) {
        BoletoWS->GravarLog("Boleto já registrado na Kobana: não enviado.", 1);
        // Clearing the text keeps the answer of an earlier call from being taken for this title's.
        RetornoWS.clear();
        return false;
    }
    return TBoletoWSREST::Enviar();
}

// Builds the list query. With a title it filters by number and payer; without one it asks for what
// was updated since yesterday. Number 000123 in account 77 gives our_number=123, the payer filter
// if there is one, then bank_billet_account_id=77&per_page=50.
std::string TBoletoW_Kobana::consulta() const {
    std::vector<std::string> p;
    if (Titulo) {
        std::string nn = rtl::SomenteNumeros(Titulo->GetNossoNumero());
        // Leading zeros are dropped for the filter. In a number of zeros only, z is npos and no
        // our_number is sent, which also keeps substr from throwing.
        const size_t z = nn.find_first_not_of('0');
        if (!nn.empty() && nn != "00000000" && z != std::string::npos) p.push_back("our_number=" + nn.substr(z));
        const std::string& doc = Titulo->Sacado().CNPJCPF;
        if (!rtl::DigitosCPFCNPJ(doc, "pagador", "cnpj_cpf").empty()) p.push_back("cnpj_cpf=" + rtl::UrlEncode(doc));
    } else {
        p.push_back("updated_from=" + dataKobana(rtl::Date() - 1));
    }
    // A KeyUser that is not a number, or the 0 stored by carteira when no account came back,
    // leaves the account filter out.
    int64_t conta = 0;
    if (rtl::TryStrToInt64(REZoBoleto->Cedente.CedenteWS.KeyUser, conta) && conta != 0)
        p.push_back("bank_billet_account_id=" + std::to_string(static_cast<long long>(conta)));
    p.push_back("per_page=50");
    std::string q;
    for (const std::string& x : p) q += (q.empty() ? "" : "&") + x;
    return q;
}

// Kobana's id of the current title, by a query of its own.
std::string TBoletoW_Kobana::idBoleto() {
    TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string dados = DadosEnvio;
    const TMetodoHTTP metodo = MetodoHTTP;
    const TOperacao op = w.Operacao;
    // The destructor puts the borrowed fields back on return and on a throw alike. Operacao lives
    // in the shared settings and DefinirURL reads it again, so a value left at tpConsulta would
    // send a cancellation to the list address. RetornoWS is cleared so that the lookup's array
    // does not pass for the answer of the real call.
    struct TRestaurar {
        TBoletoW_Kobana& k;
        TREZoWebService& w;
        std::string dados;
        TMetodoHTTP metodo;
        TOperacao op;
        ~TRestaurar() {
            k.DadosEnvio = dados;
            k.MetodoHTTP = metodo;
            w.Operacao = op;
            k.RetornoWS.clear();
        }
    } restaurar{*this, w, dados, metodo, op};
    // The object's own request fields are borrowed for the lookup. With tpConsulta set, DefinirURL
    // takes consulta() and does not need idAtual_, which is still empty at this point.
    DadosEnvio.clear();
    MetodoHTTP = htGET;
    w.Operacao = tpConsulta;
    TBoletoWSREST::Enviar();
    // A failure here is the lookup's own, not the answer's: the message is what the user sees.
    auto semResposta = [&] {
        if (TRetornoEnvioClass* p = BoletoWS->RetornoBancoWS.get()) {
            p->RetornoHTTP.clear();
            p->CodigoErroSocket = 0;
        }
    };
    TJSONArray a;
    try {
        a = TJSONArray::Parse(rtl::Trim(RetornoWS));
    } catch (const std::exception&) {
        semResposta();
        std::string cabecalhos;
        for (const std::string& l : ListaHeaders) cabecalhos += l + " ";
        // The message is built before restaurar is destroyed, so it shows the method and answer of
        // the lookup and not those of the real call.
        throw rtl::Exception(rtl::Format("Não foi possível validar o JSON de retorno para o método chamado: URL=%s "
                                         "?Requisição=%s ?Headers:%s?BodyEnvio:%s?JSONRetornado:%s",
                                         {URL, TextoMetodoHTTP(MetodoHTTP), cabecalhos, DadosEnvio, RetornoWS}));
    }
    // When several boletos match, the first is taken. The count is tested first because an empty
    // array has no element 0, and the id can only be sought in an object.
    if (a.Count() == 0 || !a[0].IsObject() || !ws::Tem(a[0].AsObject(), "id")) {
        semResposta();
        throw rtl::Exception("Não foi possível encontrar o ID do boleto");
    }
    return ws::Texto(a[0].AsObject(), "id");
}

// Reads idAtual_ and so must run after GerarDados for the operations that name a boleto. With id
// 123, occurrence 28 goes to /v1/bank_billets/123/pay, another change to /v1/bank_billets/123 and
// a cancellation to /v1/bank_billets/123/cancel.
void TBoletoW_Kobana::DefinirURL() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    const std::string base = Base() + "/v1/bank_billets";
    const std::string id = rtl::UrlEncode(idAtual_);
    switch (op) {
    case tpInclui: URL = base; break;
    case tpAltera:
        URL = base + "/" + id + (Titulo && Titulo->OcorrenciaOriginal.Tipo == 28 ? "/pay" : "");
        break;
    case tpBaixa: URL = base + "/" + id + "/cancel"; break;
    case tpConsulta: URL = base + "?" + consulta(); break;
    case tpConsultaDetalhe: URL = base + "/" + id; break;
    default: URL = base; break;
    }
}

// Requires a title, which GerarDados tests before the call. Fields not assigned here go out with
// the defaults of TBankBillet.
std::string TBoletoW_Kobana::registro() const {
    const TREZoTitulo& t = *Titulo;
    const TREZoSacado& s = t.Sacado();
    const TREZoCedente& c = REZoBoleto->Cedente;
    TBankBillet b;
    int64_t conta = 0;
    if (!rtl::TryStrToInt64(c.CedenteWS.KeyUser, conta)) conta = 0;
    b.bank_billet_account_id = conta;
    b.amount = t.GetValorDocumento();
    b.expire_at = t.GetVencimento();
    b.customer_person_name = s.NomeSacado;
    b.customer_cnpj_cpf = s.CNPJCPF;
    b.customer_state = s.UF;
    b.customer_city_name = s.Cidade;
    b.customer_zipcode = s.CEP;
    b.customer_address = s.Logradouro;
    b.customer_address_complement = s.Complemento;
    b.customer_address_number = s.Numero;
    b.customer_email = b.customer_email_cc = s.Email;
    b.customer_neighborhood = s.Bairro;
    b.interest_days_type = t.TipoDiasNegativacao == 1 ? 1 : 0;
    b.fine_type = t.PercentualMulta > 0 ? 2 : 0;
    switch (c.CaracTitulo) {
    case tcVinculada: b.charge_type = 2; break;
    case tcCaucionada: b.charge_type = 3; break;
    case tcDescontada: b.charge_type = 4; break;
    case tcVendor: b.charge_type = 5; break;
    default: b.charge_type = 1; break;
    }
    b.dispatch_type = t.EmissaoPeloBanco ? 2 : 1;
    b.document_type = especieKobana(t.EspecieDoc);
    b.acceptance = t.Aceite == 0 ? "A" : "N";
    b.our_number = Titulo->GetNossoNumero();
    b.prevent_registration = REZoBoleto->Homologacao;
    b.pix_txid = c.CedenteWS.IndicadorPix ? c.PIX.Chave : std::string();
    b.instructions_mode = 1;
    // The break goes before each line but the first, so lines A and B are joined with one break
    // and none follows B.
    for (int i = 0; i < t.Mensagem().Count(); ++i) b.instructions += (i ? "\n" : "") + t.Mensagem()[i];
    b.document_date = t.DataDocumento;
    b.document_number = t.NumeroDocumento;
    return b.ToJsonString();
}

void TBoletoW_Kobana::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    // Both fields are cleared first so that a body or an id left from an earlier call cannot reach
    // this one.
    DadosEnvio.clear();
    idAtual_.clear();
    if (Titulo && (op == tpAltera || op == tpBaixa || op == tpConsultaDetalhe)) {
        // A change is accepted only for occurrence 28, sent as a payment, or 33, sent as new title
        // data. The test comes before idBoleto so that a refused change costs no request.
        if (op == tpAltera && Titulo->OcorrenciaOriginal.Tipo != 28 && Titulo->OcorrenciaOriginal.Tipo != 33)
            throw EREZoBoletoWSException(
                NomeClasse() + rtl::Format("Operação %s nao Implementado para este Banco",
                                           {"ALTERA_BOLETO ocorrência " + std::to_string(Titulo->OcorrenciaOriginal.Tipo)}));
        idAtual_ = idBoleto();
    }
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera: {
        MetodoHTTP = htPUT;
        if (!Titulo) break;
        const TREZoTitulo& t = *Titulo;
        TJSONObject o;
        // Zero amounts and unset dates are left out in both branches, so an empty field of the
        // title is not sent as a new value.
        if (t.OcorrenciaOriginal.Tipo == 28) {
            if (t.ValorPago > rtl::Currency()) o.AddPair("paid_amount", ws::Quantia(t.ValorPago));
            if (t.DataCredito > 0) o.AddPair("paid_at", dataKobana(t.DataCredito));
        } else {
            if (t.GetValorDocumento() > rtl::Currency()) o.AddPair("amount", ws::Quantia(t.GetValorDocumento()));
            if (t.GetVencimento() > 0) o.AddPair("expire_at", dataKobana(t.GetVencimento()));
            if (t.GetDiasDeProtesto() > 0) o.AddPair("days_for_sue", t.GetDiasDeProtesto());
            // The five instructions go out in each change of this kind, with a break after each,
            // empty or not: a title with just X in Instrucao1 sends X followed by five breaks.
            o.AddPair("instructions", t.Instrucao1 + "\n" + t.Instrucao2 + "\n" + t.Instrucao3() + "\n" + t.Instrucao4() +
                                          "\n" + t.Instrucao5() + "\n");
            if (t.ValorAbatimento > rtl::Currency()) o.AddPair("reduction_amount", ws::Quantia(t.ValorAbatimento));
        }
        DadosEnvio = o.ToJSON();
        break;
    }
    case tpBaixa: MetodoHTTP = htPUT; break;
    case tpConsulta:
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

// ---- Answers ------------------------------------------------------------------------------------------------

bool TRetornoEnvio_Kobana::LerRetorno(TREZoBoletoRetornoWS& r) {
    // An empty body ends the reading before the HTTP code is judged. With a body, a code from 300
    // up gives false, and an exception gives whatever LeituraFalhou returns.
    IniciarRetorno(r);
    bool valor = true;
    const TOperacao op = r.Header.Operacao;
    // A 204 means success without content, but a detail query asked for a title, so it is recorded
    // as a rejection. valor carries the false past the test for an empty body below.
    if (HTTPResultCode == 204 && op == tpConsultaDetalhe) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = "400";
        j.Ocorrencia = "204";
        j.Mensagem = "A requisição foi processada com êxito e não está retornando conteúdo.";
        valor = false;
    }
    if (rtl::Trim(RetWS).empty()) return valor;
    try {
        if (HTTPResultCode >= 300) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            const TJSONObject o = TJSONObject::Parse(RetWS);
            if (HTTPResultCode >= 400 && HTTPResultCode <= 404) {
                if (const TJSONArray* e = ws::Lista(o, "errors"); e && e->Count() > 0 && (*e)[0].IsObject()) {
                    j.Codigo = ws::Texto((*e)[0].AsObject(), "code");
                    j.Ocorrencia = ws::Texto((*e)[0].AsObject(), "title");
                    j.Mensagem = ws::Texto((*e)[0].AsObject(), "detail");
                }
            } else if (HTTPResultCode == 500 && ws::Tem(o, "error")) {
                j.Codigo = "500";
                j.Mensagem = ws::Texto(o, "error");
            } else {
                // An answer in neither of the shapes above is kept whole in the message, so the
                // user still sees what came back.
                j.Codigo = std::to_string(HTTPResultCode);
                j.Ocorrencia = "Retorno mensagem de erro não tratado.";
                j.Mensagem = "JSON: " + RetWS;
            }
            return false;
        }
        if (!r.ListaRejeicao.empty()) return valor;
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        // A registration's and a query's answer are the title.
        auto codigos = [&] {
            // The codes and the number go to both IDBoleto and TituloRet. The line, due date and
            // amount are marked as required; the other fields are not.
            t.CodBarras = id.CodBarras = ws::Texto(o, "barcode");
            t.LinhaDig = id.LinhaDig = ws::Texto(o, "line", ws::Obrigatorio);
            t.NossoNumero = id.NossoNum = ws::Texto(o, "processed_our_number");
            t.Vencimento = ws::Data(o, "expire_at", ws::Obrigatorio);
            t.ValorDocumento = ws::Valor(o, "amount", ws::Obrigatorio);
            t.EspecieDoc = ws::Texto(o, "document_type_label");
        };
        if (op == tpInclui) {
            codigos();
            t.DataDocumento = ws::Data(o, "document_date");
            t.ValorDesconto = ws::Valor(o, "discount_value");
            t.NumeroDocumento = ws::Texto(o, "document_number");
            t.SeuNumero = rtl::Trim(t.NumeroDocumento);
        } else if (op == tpConsultaDetalhe) {
            id.Id = ws::Texto(o, "id");
            codigos();
            r.IndicadorContinuidade = false;
            t.Contrato = ws::Texto(o, "bank_billet_account_id");
            // The fine numbers are translated, not copied: 0 becomes 2, 1 stays 1 and brings the
            // percentage, 2 becomes 0 and brings the fixed value. Another number leaves the fine
            // fields as they were.
            switch (ws::Inteiro(o, "fine_type")) {
            case 0: t.CodigoMulta = 2; break;
            case 1:
                t.CodigoMulta = 1;
                t.PercentualMulta = ws::Valor(o, "fine_percentage");
                t.MultaValorFixo = false;
                break;
            case 2:
                t.CodigoMulta = 0;
                t.ValorMulta = ws::Valor(o, "fine_value");
                t.MultaValorFixo = true;
                break;
            default: break;
            }
            t.NumeroDocumento = t.SeuNumero = rtl::Trim(ws::Texto(o, "document_number"));
            t.DataRegistro = ws::Data(o, "created_at");
            t.DataCredito = ws::Data(o, "paid_at");
            t.EstadoTituloCobranca = ws::Texto(o, "status");
            // Compared in capitals, so the case used by the service does not matter, while the
            // field keeps the original text. A status not listed here leaves the code as it was.
            const std::string s = rtl::AnsiUpperCase(t.EstadoTituloCobranca);
            if (s == "OPENED") t.CodigoEstadoTituloCobranca = "1";
            else if (s == "VERIFICAR" || s == "CANCELED") t.CodigoEstadoTituloCobranca = "7";
            else if (s == "PAID") t.CodigoEstadoTituloCobranca = "6";
            t.ValorPago = ws::Valor(o, "paid_amount");
            pagadorKobana(o, t.Sacado);
        }
        return valor;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

bool TRetornoEnvio_Kobana::LerListaRetorno() {
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TJSONArray a = TJSONArray::Parse(RetWS);
        for (const TJSONValue& v : a) {
            // Skipped before NovoRetornoLista is called, so an element that is no object leaves no
            // blank entry behind.
            if (!v.IsObject()) continue;
            const TJSONObject& e = v.AsObject();
            TREZoBoletoRetornoWS& r = NovoRetornoLista();
            TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
            r.DadosRet.IDBoleto.Id = ws::Texto(e, "id");
            r.DadosRet.IDBoleto.NossoNum = ws::Texto(e, "processed_our_number");
            r.IndicadorContinuidade = false;
            t.NossoNumero = r.DadosRet.IDBoleto.NossoNum;
            t.Vencimento = ws::Data(e, "expire_at");
            t.ValorDocumento = ws::Valor(e, "amount");
            t.ValorAtual = ws::Valor(e, "amount");
            t.ValorPago = ws::Valor(e, "paid_amount");
            t.NumeroDocumento = ws::Texto(e, "document_number");
            t.SeuNumero = rtl::Trim(t.NumeroDocumento);
            pagadorKobana(e, t.Sacado);
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// The caller asks for this pair directly; unlike RegistrarPenseBank, nothing is tied to a bank
// code, as the integrator serves beneficiaries of any bank.
TParClientesWS CriarClientesKobana(TBoletoWS& front) {
    return CriarClientesWS<TBoletoW_Kobana, TRetornoEnvio_Kobana>(front);
}

}  // namespace quarv::boleto
