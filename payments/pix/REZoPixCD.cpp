// The PIX component and the endpoint operations of the PIX API.
#include "payments/pix/REZoPixCD.h"

#include <fstream>
#include <typeinfo>

#include "payments/pix/REZoPIXBRCode.h"
#include "platform/json/Json.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The codes of the 26 states and the Federal District, in capitals; SetUF converts its input to
// capitals before comparing.
const char* const kUFs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                            "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// For log lines. In this format nn stands for minutes, because mm is taken by the month.
std::string DataLog(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }
std::string DataConsulta(rtl::TDateTime d) { return PixDateTimeToText(d, 0); }
std::string ValorPonto(rtl::Currency v) { return AmountToPixText(v); }

}  // namespace

// ---- receiver -------------------------------------------------------------------------------------

void TREZoPixRecebedor::SetNome(std::string_view v) { fNome = TextoBRCode(rtl::Copy(rtl::Trim(v), 1, 25)); }
// Trims before cutting, so leading spaces do not use up any of the 15 characters. TextoBRCode runs
// on the text after the cut.
void TREZoPixRecebedor::SetCidade(std::string_view v) { fCidade = TextoBRCode(rtl::Copy(rtl::Trim(v), 1, 15)); }
// Keeps the digits alone, so 01310-100 is stored as 01310100.
void TREZoPixRecebedor::SetCEP(std::string_view v) { fCEP = rtl::SomenteNumeros(v); }
// Accepts any case and surrounding spaces: " sp " is stored as SP. A blank text clears the state,
// and a code not in the list throws before fUF is touched, so the earlier one stays.
void TREZoPixRecebedor::SetUF(std::string_view v) {
    const std::string u = rtl::UpperCase(rtl::Trim(v));
    if (u == fUF) return;
    if (!u.empty()) {
        bool ok = false;
        // u is a std::string, so == compares the characters and not the pointers.
        for (const char* uf : kUFs) ok = ok || u == uf;
        if (!ok) throw EREZoPixException("UF inválida: " + u);
    }
    fUF = u;
}
void TREZoPixRecebedor::SetCodCategoriaComerciante(int v) {
    // Zero means that no category is set and skips the range check. Otherwise 99 is refused and
    // 100, shown as 0100, is the lowest code accepted.
    if (v != 0 && (v < 100 || v > 9999)) throw EREZoPixException("MCC fora da Faixa, 0100-9999");
    fCodCategoriaComerciante = v;
}

// ---- component ---------------------------------------------------------------------------------

TREZoPixCD::TREZoPixCD() = default;

// The component does not delete the PSP; it just clears the PSP's pointer back to it, which would
// otherwise dangle.
TREZoPixCD::~TREZoPixCD() {
    if (fPSP) fPSP->fPixCD = nullptr;
}

// Keeps the link between component and PSP the same on both sides. Passing null detaches the
// current PSP.
void TREZoPixCD::SetPSP(TREZoPSP* psp) {
    // Setting the PSP already held does nothing and logs nothing.
    if (psp == fPSP) return;
    RegistrarLog(psp ? "Atribuindo PSP: " + NomeClassePIX(typeid(*psp)) + ", Nome: " + psp->Name
                     : std::string("Atribuindo PSP: Nil"));
    if (fPSP) fPSP->fPixCD = nullptr;
    // A PSP serves one component at a time. If component A holds it and B takes it, A's fPSP
    // becomes null here; without this A would go on using a PSP whose fPixCD points to B.
    if (psp && psp->fPixCD && psp->fPixCD != this) psp->fPixCD->fPSP = nullptr;
    fPSP = psp;
    if (psp) psp->fPixCD = this;
}

// Drops the component's side of the link and leaves psp->fPixCD as it is. A PSP other than the
// attached one is ignored, so a late call from a former PSP cannot detach its successor.
void TREZoPixCD::Desligar(TREZoPSP* psp) {
    if (psp != fPSP) return;
    RegistrarLog("Removendo PSP: " + NomeClassePIX(typeid(*psp)) + ", Nome: " + psp->Name);
    fPSP = nullptr;
}

// The handler is called whatever the level. NivelLog limits just the file: with NivelLog at 1, a
// line of level 2 reaches the handler but not the file.
void TREZoPixCD::RegistrarLog(const std::string& linha, int nivel) {
    bool tratado = false;
    if (QuandoGravarLog) QuandoGravarLog(linha, tratado);
    // A handler that sets tratado to true takes over the line, and nothing goes to the file.
    if (!tratado && NivelLog >= nivel) GravarLogEmArquivo(linha);
}

void TREZoPixCD::GravarLogEmArquivo(const std::string& linha) {
    // No file name means that logging to a file is off.
    if (ArqLOG.empty()) return;
    try {
        // Opened and closed for each line, so a line is on its way to disk before the operation
        // continues. Append mode keeps the earlier lines, and binary mode keeps the line end as
        // written.
        std::ofstream f(ArqLOG, std::ios::app | std::ios::binary);
        f << rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) << " - " << linha << "\n";
    } catch (...) {
        // A log that cannot be written loses the line, not the operation.
    }
}

// Logs first, so the refusal leaves a trace even if the caller swallows the exception. It does not
// return, and callers rely on that to stop.
void TREZoPixCD::DispararExcecao(const EREZoPixException& e) {
    RegistrarLog(NomeClassePIX(typeid(e)) + ": " + e.what(), 1);
    throw e;
}

// After this returns, fPSP can be used without a null check.
void TREZoPixCD::VerificarPSPAtribuido() {
    if (!fPSP) DispararExcecao(EREZoPixException("Componente REZoPSP não atribuido"));
}

// Builds the code for a charge that lives at Location. It works from the receiver's data and needs
// no PSP attached.
std::string TREZoPixCD::GerarQRCodeDinamico(const std::string& Location, std::string TxId,
                                            rtl::Currency Valor) {
    std::string log = "GerarQRCodeDinamico( " + Location;
    if (!TxId.empty()) log += ", " + TxId;
    if (Valor > rtl::Currency()) log += ", " + ValorPonto(Valor);
    RegistrarLog(log + " )");
    // Problems are gathered and raised together, so a receiver without name and city is told of
    // both at once.
    std::string erros;
    if (Recebedor.Nome().empty()) erros += "Nome do Recebedor não informado\r\n";
    if (Recebedor.Cidade().empty()) erros += "Cidade do Recebedor não informada\r\n";
    if (!erros.empty()) DispararExcecao(EREZoPixException(erros));
    TREZoPIXQRCodeDinamico q;
    q.SetMerchantName(Recebedor.Nome());
    q.SetMerchantCity(Recebedor.Cidade());
    q.SetPostalCode(Recebedor.CEP());
    q.SetMerchantCategoryCode(Recebedor.CodCategoriaComerciante());
    q.SetURL(Location);
    if (!TxId.empty()) q.SetTxId(TxId);
    // A zero amount is left out of the code, and so is an empty TxId on the line above.
    if (Valor != rtl::Currency()) q.SetTransactionAmount(Valor);
    const std::string r = q.AsString();
    RegistrarLog("   " + r);
    return r;
}

std::string TREZoPixCD::GerarQRCodeEstatico(rtl::Currency Valor, const std::string& infoAdicional,
                                            std::string TxId) {
    // The key comes from the PSP, so one has to be attached. The overload below takes the key as
    // an argument and works without a PSP.
    VerificarPSPAtribuido();
    return GerarQRCodeEstatico(fPSP->ChavePIX(), Valor, infoAdicional, TxId);
}

std::string TREZoPixCD::GerarQRCodeEstatico(const std::string& ChavePix, rtl::Currency Valor,
                                            const std::string& infoAdicional, std::string TxId) {
    RegistrarLog("GerarQRCodeEstatico( " + ValorPonto(Valor) + ", " + ChavePix + ", " + infoAdicional + ", " + TxId +
                 " )");
    // Gathers every complaint before raising, as in the dynamic code, and adds the checks of the
    // key.
    std::string erros;
    if (Recebedor.Nome().empty()) erros += "Nome do Recebedor não informado\r\n";
    if (Recebedor.Cidade().empty()) erros += "Cidade do Recebedor não informada\r\n";
    if (rtl::Trim(ChavePix).empty()) erros += "Chave Pix não informada\r\n";
    // Beyond being present, the key has to be of a kind that PixKeyKind recognises.
    if (PixKeyKind(ChavePix) == TREZoPIXTipoChave::tchNenhuma) erros += "Chave Pix inválida\r\n";
    if (!erros.empty()) DispararExcecao(EREZoPixException(erros));
    TREZoPIXQRCodeEstatico q;
    q.SetMerchantName(Recebedor.Nome());
    q.SetMerchantCity(Recebedor.Cidade());
    q.SetPostalCode(Recebedor.CEP());
    q.SetMerchantCategoryCode(Recebedor.CodCategoriaComerciante());
    q.SetPixKey(ChavePix);
    // Amount, additional info and TxId are handed over even when zero or empty, whereas the
    // dynamic code skips a zero amount and an empty TxId.
    q.SetTransactionAmount(Valor);
    q.SetAdditionalInfo(infoAdicional);
    q.SetTxId(TxId);
    const std::string r = q.AsString();
    RegistrarLog("   " + r);
    return r;
}

// ---- endpoints --------------------------------------------------------------------------------------

namespace {

// The API's problem document (a "type" and a "title", as every refusal of
// the central bank's layout carries them), which no answer of an operation
// is: some providers send it with a status of success.
bool DocumentoProblema(const std::string& corpo) {
    const std::string t = rtl::Trim(corpo);
    // Saves the parse for anything that cannot be a JSON object, such as an empty body or an
    // array.
    if (t.empty() || t.front() != '{') return false;
    try {
        const json::TJSONObject o = json::TJSONObject::Parse(t);
        const json::TJSONValue* titulo = o.Find("title");
        const json::TJSONValue* tipo = o.Find("type");
        // Both keys must be present and hold strings: {"title":"x"} alone or a null type does not
        // make a problem document.
        return titulo && titulo->IsString() && tipo && tipo->IsString();
    } catch (const rtl::Exception&) {
        return false;   // not JSON: the answer's own reading says what it lacks
    }
}

}  // namespace

// Refusing a null PSP here lets the other methods use fPSP without checking it.
TREZoPixEndPoint::TREZoPixEndPoint(TREZoPSP* psp, std::string endPoint) : fPSP(psp), fpEndPoint(std::move(endPoint)) {
    if (!psp) throw EREZoPixException("Componente REZoPSP não atribuido");
}

void TREZoPixEndPoint::RegistrarLog(const std::string& linha, int nivel) { fPSP->RegistrarLog(linha, nivel); }

void TREZoPixEndPoint::ExigirParametro(const std::string& valor, const char* nome) {
    // Spaces alone count as missing.
    if (rtl::Trim(valor).empty())
        throw EREZoPixException(rtl::Format("Parâmetros %s inválido ou não informado", {nome}));
}

// Adds the payer filter to the query, choosing the kind by length. "11.222.333/0001-81" leaves 14
// digits, more than 11, and becomes cnpj=11222333000181; up to 11 digits are checked as a CPF. It
// writes to the current query, so the callers run PrepararHTTP first.
void TREZoPixEndPoint::ParametroDocumento(const std::string& cpfCnpj) {
    const std::string d = rtl::SomenteNumeros(cpfCnpj);
    // No digits means no filter, not an error.
    if (d.empty()) return;
    if (d.size() > 11) {
        if (!rtl::ValidarCNPJ(d)) throw EREZoPixException("CNPJ inválido: " + cpfCnpj);
        fPSP->URLQueryParams().Add("cnpj", d);
    } else {
        if (!rtl::ValidarCPF(d)) throw EREZoPixException("CPF inválido: " + cpfCnpj);
        fPSP->URLQueryParams().Add("cpf", d);
    }
}

// Returns the body as a string of its own, so the caller can clear the schema afterwards. A schema
// with nothing filled gives "{}", which is refused before any request is made.
std::string TREZoPixEndPoint::CorpoDoPedido(const TREZoPIXSchema& s, const char* nome) {
    const std::string body = rtl::Trim(s.AsJSON());
    if (body.empty() || body == "{}") throw EREZoPixException(rtl::Format("Objeto %s não preenchido", {nome}));
    return body;
}

// Carries out the request that the caller has prepared. True means that the expected status came
// and resposta was filled; false means that the provider refused and the error went to
// TratarRetornoComErro with fProblema. An answer that cannot be read is neither, and its exception
// passes through to the caller.
bool TREZoPixEndPoint::Executar(const std::string& metodo, int esperado, TREZoPIXSchema* resposta,
                                const std::string& corpo, bool comCorpo) {
    if (comCorpo) {
        // Works on a copy, because AjustarCorpoEndPoint may change the body to suit the provider
        // while corpo is const.
        std::string body = corpo;
        fPSP->AjustarCorpoEndPoint(metodo, fpEndPoint, body);
        fPSP->Http().Body = body;
        fPSP->Http().ContentType = "application/json";
    }
    int status = 0;
    std::string respostaHttp;
    fPSP->AcessarEndPoint(metodo, fpEndPoint, status, respostaHttp);
    // A token refused before its validity ends (revoked, or the provider's
    // clock ahead of ours): a 401 means the request was not carried out, so
    // it is sent once more with a new token.
    if (status == 401 && fPSP->RenovarTokenRecusado()) fPSP->AcessarEndPoint(metodo, fpEndPoint, status, respostaHttp);
    // Has to come before the normal reading, which would otherwise take a refusal sent with a
    // success status for the answer itself.
    if (status == esperado && DocumentoProblema(respostaHttp)) {
        // Refused, whatever its status says: told by its own title and detail.
        RegistrarLog(rtl::Format("Documento de problema com o status %d", {status}), 2);
        fPSP->TratarRetornoComErro(status, respostaHttp, fProblema);
        return false;
    }
    if (status == esperado) {
        // The answer held to the fields the API requires.
        const TLeituraRespostaPIX leitura(fPSP->CamposNaoInformados());
        // leitura is still in scope during this call, so the reading runs under the required-field
        // rules it sets up. A missing amount, for instance, throws from here.
        resposta->SetAsJSON(respostaHttp);
        return true;
    }
    // Any other status ends here, including a 401 that remained after the second attempt.
    fPSP->TratarRetornoComErro(status, respostaHttp, fProblema);
    return false;
}

// Shared by the revisions of immediate and due-date charges, which differ in the request object
// and its name.
bool TREZoPixEndPoint::Revisar(const std::string& txid, const TREZoPIXSchema& pedido, const char* nomePedido,
                               TREZoPIXSchema& resposta) {
    ExigirParametro(txid, "txid");
    // Must run before Clear(): pedido is a member of this same endpoint, and clearing first would
    // leave an empty body. A refused request also throws here with its data still intact.
    const std::string corpo = CorpoDoPedido(pedido, nomePedido);
    fPSP->PrepararHTTP();
    fPSP->URLPathParams().push_back(txid);
    Clear();
    return Executar("PATCH", 200, &resposta, corpo, true);
}

// Clearing first does no harm here, since a query sends no body. It does empty the endpoint's
// request objects too, so fill those after a query and not before.
bool TREZoPixEndPoint::ConsultarPorTxId(const std::string& txid, int revisao, TREZoPIXSchema& resposta) {
    ExigirParametro(txid, "txid");
    Clear();
    fPSP->PrepararHTTP();
    fPSP->URLPathParams().push_back(txid);
    // Revision 0 is taken as no revision asked for and is not sent.
    if (revisao != 0) fPSP->URLQueryParams().Add("revisao", std::to_string(revisao));
    return Executar("GET", 200, &resposta);
}

// Starts a list query from a clean state and adds just the filters given. stcNENHUM, a page of
// zero and a page size of zero each leave their parameter out.
void TREZoPixEndPoint::ParametrosLista(rtl::TDateTime inicio, rtl::TDateTime fim, const std::string& cpfCnpj,
                                       const char* locationPresente, TREZoPIXStatusCobranca status, int pagAtual,
                                       int itensPorPagina) {
    Clear();
    fPSP->PrepararHTTP();
    TREZoQueryParams& q = fPSP->URLQueryParams();
    q.Add("inicio", DataConsulta(inicio));
    q.Add("fim", DataConsulta(fim));
    ParametroDocumento(cpfCnpj);
    // A pointer gives three states: "true", "false" or, when null, no parameter at all.
    if (locationPresente) q.Add("locationPresente", locationPresente);
    if (status != TREZoPIXStatusCobranca::stcNENHUM) q.Add("status", PIXStatusCobrancaToString(status));
    if (pagAtual > 0) q.Add("paginacao.paginaAtual", std::to_string(pagAtual));
    if (itensPorPagina > 0) q.Add("paginacao.itensPorPagina", std::to_string(itensPorPagina));
}

TREZoPixEndPointPix::TREZoPixEndPointPix(TREZoPSP* psp) : TREZoPixEndPoint(psp, "/pix") {}

// Empties the refund request along with the answers, so code that sends DevolucaoSolicitada has to
// take its JSON before calling this.
void TREZoPixEndPointPix::Clear() {
    TREZoPixEndPoint::Clear();
    Pix.Clear();
    PixConsultados.Clear();
    Devolucao.Clear();
    DevolucaoSolicitada.Clear();
}

bool TREZoPixEndPointPix::ConsultarPix(std::string e2eid) {
    RegistrarLog("ConsultarPix( " + e2eid + " )", 2);
    ExigirParametro(e2eid, "e2eid");
    if (fPSP->IsBacen()) {
        // CheckEndToEndId returns the error text, empty when the id is well formed. The check
        // comes before Clear(), so a refused id leaves the earlier results in place.
        const std::string e = CheckEndToEndId(e2eid);
        if (!e.empty()) throw EREZoPixException(e);
    }
    Clear();
    fPSP->PrepararHTTP();
    fPSP->URLPathParams().push_back(e2eid);
    return Executar("GET", 200, &Pix);
}

bool TREZoPixEndPointPix::ConsultarPixRecebidos(rtl::TDateTime Inicio, rtl::TDateTime Fim, std::string TxId,
                                                std::string CpfCnpj, int PagAtual, int ItensPorPagina) {
    RegistrarLog("ConsultarPixRecebidos( " + DataLog(Inicio) + ", " + DataLog(Fim) + ", " + TxId + ", " + CpfCnpj +
                     ", " + std::to_string(PagAtual) + ", " + std::to_string(ItensPorPagina) + " )",
                 2);
    Clear();
    fPSP->PrepararHTTP();
    TREZoQueryParams& q = fPSP->URLQueryParams();
    q.Add("inicio", DataConsulta(Inicio));
    q.Add("fim", DataConsulta(Fim));
    // A txid of spaces alone adds no filter. A real one is sent trimmed, together with
    // txIdPresente=true.
    if (!rtl::Trim(TxId).empty()) {
        q.Add("txid", rtl::Trim(TxId));
        q.Add("txIdPresente", "true");
    }
    ParametroDocumento(CpfCnpj);
    if (PagAtual > 0) q.Add("paginacao.paginaAtual", std::to_string(PagAtual));
    if (ItensPorPagina > 0) q.Add("paginacao.itensPorPagina", std::to_string(ItensPorPagina));
    return Executar("GET", 200, &PixConsultados);
}

// Sends a PUT to /pix/{e2eid}/devolucao/{idDevolucao} and expects 201. Fill DevolucaoSolicitada
// first; the answer arrives in Devolucao.
bool TREZoPixEndPointPix::SolicitarDevolucaoPix(std::string e2eid, std::string idDevolucao) {
    RegistrarLog("SolicitarDevolucaoPix( " + e2eid + ", " + idDevolucao + " )", 2);
    ExigirParametro(e2eid, "e2eid");
    // The refund id is demanded here just for a PSP with IsBacen on, while ConsultarDevolucaoPix
    // demands it in every case.
    if (fPSP->IsBacen()) ExigirParametro(idDevolucao, "idDevolucao");
    // Taken before the Clear() below, which empties DevolucaoSolicitada.
    const std::string body = rtl::Trim(DevolucaoSolicitada.AsJSON());
    if (body.empty() || body == "{}") throw EREZoPixException("Objeto DevolucaoSolicitada não preenchido");
    fPSP->PrepararHTTP();
    // The order of these calls is the order of the segments in the path.
    fPSP->URLPathParams().push_back(e2eid);
    fPSP->URLPathParams().push_back("devolucao");
    fPSP->URLPathParams().push_back(idDevolucao);
    Clear();
    return Executar("PUT", 201, &Devolucao, body, true);
}

bool TREZoPixEndPointPix::ConsultarDevolucaoPix(std::string e2eid, std::string idDevolucao) {
    RegistrarLog("ConsultarDevolucaoPix( " + e2eid + ", " + idDevolucao + " )", 2);
    ExigirParametro(e2eid, "e2eid");
    ExigirParametro(idDevolucao, "idDevolucao");
    // Follows the two checks, so a call without its ids leaves the earlier results untouched.
    Clear();
    fPSP->PrepararHTTP();
    fPSP->URLPathParams().push_back(e2eid);
    fPSP->URLPathParams().push_back("devolucao");
    fPSP->URLPathParams().push_back(idDevolucao);
    return Executar("GET", 200, &Devolucao);
}

TREZoPixEndPointCob::TREZoPixEndPointCob(TREZoPSP* psp) : TREZoPixEndPoint(psp, "/cob") {
    // Using psp here is fine even though it could have been null, because the base constructor has
    // already thrown in that case. The flag is read once, so the schemas keep the value it had
    // when the endpoint was created.
    const bool bacen = psp->IsBacen();
    CobSolicitada.SetIsBacen(bacen);
    CobRevisada.SetIsBacen(bacen);
    CobGerada.SetIsBacen(bacen);
    CobCompleta.SetIsBacen(bacen);
    CobsConsultadas.SetIsBacen(bacen);
}

void TREZoPixEndPointCob::Clear() {
    TREZoPixEndPoint::Clear();
    CobSolicitada.Clear();
    CobRevisada.Clear();
    CobGerada.Clear();
    CobCompleta.Clear();
    CobsConsultadas.Clear();
}

bool TREZoPixEndPointCob::CriarCobrancaImediata(std::string TxId) {
    RegistrarLog("CriarCobrancaImediata( " + TxId + " )", 2);
    // The body is built before Clear() empties CobSolicitada. An unfilled request throws here,
    // before anything is sent.
    const std::string corpo = CorpoDoPedido(CobSolicitada, "CobSolicitada");
    fPSP->PrepararHTTP();
    // With a txid the charge is created by PUT at /cob/{txid}; without one it is a POST to /cob.
    // Both expect 201.
    const bool comTxId = !rtl::Trim(TxId).empty();
    if (comTxId) fPSP->URLPathParams().push_back(TxId);
    const std::string metodo = comTxId ? "PUT" : "POST";
    Clear();
    return Executar(metodo, 201, &CobGerada, corpo, true);
}

bool TREZoPixEndPointCob::RevisarCobrancaImediata(std::string TxId) {
    RegistrarLog("RevisarCobrancaImediata( " + TxId + " )", 2);
    // The revised charge comes back in CobGerada, the same object that a creation fills.
    return Revisar(TxId, CobRevisada, "CobRevisada", CobGerada);
}

bool TREZoPixEndPointCob::ConsultarCobrancaImediata(std::string TxId, int Revisao) {
    RegistrarLog("ConsultarCobrancaImediata( " + TxId + ", " + std::to_string(Revisao) + " )", 2);
    return ConsultarPorTxId(TxId, Revisao, CobCompleta);
}

bool TREZoPixEndPointCob::ConsultarCobrancas(rtl::TDateTime Inicio, rtl::TDateTime Fim, std::string CpfCnpj,
                                             bool LocationPresente, TREZoPIXStatusCobranca AStatus, int PagAtual,
                                             int ItensPorPagina) {
    RegistrarLog("ConsultarCobrancas( " + DataLog(Inicio) + ", " + DataLog(Fim) + ", " + CpfCnpj + ", " +
                     (LocationPresente ? "True" : "False") + ", " + PIXStatusCobrancaToString(AStatus) + ", " +
                     std::to_string(PagAtual) + ", " + std::to_string(ItensPorPagina) + " )",
                 2);
    // The location filter is sent in both cases here, so false asks for the charges without a
    // location and does not mean no filter.
    ParametrosLista(Inicio, Fim, CpfCnpj, LocationPresente ? "true" : "false", AStatus, PagAtual, ItensPorPagina);
    return Executar("GET", 200, &CobsConsultadas);
}

TREZoPixEndPointCobV::TREZoPixEndPointCobV(TREZoPSP* psp) : TREZoPixEndPoint(psp, "/cobv") {}

void TREZoPixEndPointCobV::Clear() {
    TREZoPixEndPoint::Clear();
    CobVSolicitada.Clear();
    CobVRevisada.Clear();
    CobVGerada.Clear();
    CobVCompleta.Clear();
    CobsVConsultadas.Clear();
}

bool TREZoPixEndPointCobV::CriarCobranca(std::string TxId) {
    RegistrarLog("CriarCobrancaVencimento( " + TxId + " )", 2);
    // A due-date charge has no POST form in this class: the txid is part of the path and cannot be
    // left out.
    ExigirParametro(TxId, "txid");
    const std::string corpo = CorpoDoPedido(CobVSolicitada, "CobVSolicitada");
    fPSP->PrepararHTTP();
    fPSP->URLPathParams().push_back(TxId);
    // Comes after corpo is built, since it empties CobVSolicitada.
    Clear();
    return Executar("PUT", 201, &CobVGerada, corpo, true);
}

bool TREZoPixEndPointCobV::RevisarCobranca(std::string TxId) {
    RegistrarLog("RevisarCobranca(" + TxId + ")", 2);
    return Revisar(TxId, CobVRevisada, "CobVRevisada", CobVGerada);
}

bool TREZoPixEndPointCobV::ConsultarCobranca(std::string TxId, int Revisao) {
    RegistrarLog("ConsultarCobrancaVencimento( " + TxId + ", " + std::to_string(Revisao) + " )", 2);
    return ConsultarPorTxId(TxId, Revisao, CobVCompleta);
}

bool TREZoPixEndPointCobV::ConsultarCobrancas(rtl::TDateTime Inicio, rtl::TDateTime Fim, std::string CpfCnpj,
                                              bool LocationPresente, TREZoPIXStatusCobranca AStatus, int PagAtual,
                                              int ItensPorPagina) {
    RegistrarLog(rtl::Format("ConsultarCobrancas(%s, %s, %s, %s, %s, %s, %s)",
                             {DataLog(Inicio), DataLog(Fim), CpfCnpj, LocationPresente ? "True" : "False",
                              PIXStatusCobrancaToString(AStatus), std::to_string(PagAtual),
                              std::to_string(ItensPorPagina)}),
                 2);
    // Differs from the immediate charges: false passes null, so the filter is left out and charges
    // with and without a location can both come back.
    ParametrosLista(Inicio, Fim, CpfCnpj, LocationPresente ? "true" : nullptr, AStatus, PagAtual, ItensPorPagina);
    return Executar("GET", 200, &CobsVConsultadas);
}

}  // namespace quarv
