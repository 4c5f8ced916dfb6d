/*
 * Moves PIX charges, both immediate and due-date ones, between memory, the JSON of the API and INI
 * text. A charge is a tree of groups: its DoWriteToJSon and DoReadFromJSon handle the plain fields
 * and hand the same JSON object on to the groups it holds, while the fields common to several
 * charges go through the helpers of the base classes. INI loading starts in LoadFromIni, which
 * names the section, and passes through CarregarIni to the LerIni of the concrete class. Clear,
 * IsEmpty, assignment, writing and reading list the members by hand, so a new field has to be
 * entered in each of those its class defines.
 */
#include "payments/pix/REZoPIXCob.h"

#include "platform/json/Json.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using namespace pixjson;
using json::TJSONObject;

namespace {

// The position of an enumeration value in the INI (0 when the key is
// missing); a position the enumeration lacks is refused, naming the key.
template <class E>
E PosicaoIni(const rtl::TMemIniFile& ini, const char* Secao, const char* Chave, E Ultimo) {
    const int n = ini.ReadInteger(Secao, Chave, 0);
    // Ultimo has to be the last enumerator and the values have to run from 0 without gaps, because
    // this test is all that stands before the cast. With stcREMOVIDA_PELO_PSP as the last,
    // positions 0 to 4 pass, and -1 or 5 raises.
    if (n < 0 || n > static_cast<int>(Ultimo))
        throw EREZoPixException(rtl::Format("Valor inválido para %s: %d", {Chave, n}));
    return static_cast<E>(n);
}

// A missing key gives zero, so the caller can't tell it from a written 0. The number passes
// through a double before it becomes Currency.
rtl::Currency ValorIni(const rtl::TMemIniFile& ini, const char* Secao, const char* Chave) {
    return rtl::Currency::FromDouble(ini.ReadFloat(Secao, Chave, 0));
}

// The payer's CPF or CNPJ and name, through their setters, where given.
void LerDevedorIni(const rtl::TMemIniFile& ini, const char* Secao, TREZoPIXDevedorRecebedorBase& d) {
    // An absent or empty key skips the setter, so whatever the payer already holds stays. When the
    // section gives both documents both setters run, the CPF first.
    if (const std::string v = ini.ReadString(Secao, "devedorCPF", ""); !v.empty()) d.Setcpf(v);
    if (const std::string v = ini.ReadString(Secao, "devedorCNPJ", ""); !v.empty()) d.Setcnpj(v);
    if (const std::string v = ini.ReadString(Secao, "devedorNome", ""); !v.empty()) d.Setnome(v);
}

}  // namespace

// ---- calendar -----------------------------------------------------------------------------------

void TREZoPIXCalendarioCobBase::Clear() {
    apresentacao = criacao = rtl::TDateTime();
    apresentacao_Bias = criacao_Bias = 0;
    expiracao = 0;
}
// A zero date stands for one not set. The two biases are not counted: an offset without its date
// says nothing, so such a calendar is still empty.
bool TREZoPIXCalendarioCobBase::IsEmpty() const {
    return double(apresentacao) == 0 && double(criacao) == 0 && expiracao == 0;
}
void TREZoPIXCalendarioCobBase::Assign(const TREZoPIXCalendarioCobBase& s) {
    apresentacao = s.apresentacao;
    criacao = s.criacao;
    apresentacao_Bias = s.apresentacao_Bias;
    criacao_Bias = s.criacao_Bias;
    expiracao = s.expiracao;
}
void TREZoPIXCalendarioCobBase::DoWriteToJSon(TJSONObject& o) const {
    // Each clock time goes out with its own bias, since the offset is kept apart from the time;
    // pairing a time with the other's bias would move the instant.
    DataHora(o, "criacao", criacao, criacao_Bias);
    DataHora(o, "apresentacao", apresentacao, apresentacao_Bias);
    Inteiro(o, "expiracao", expiracao);
}
void TREZoPIXCalendarioCobBase::DoReadFromJSon(const TJSONObject& o) {
    // LerDataHora leaves time and bias untouched when the key is absent, null or empty, so a value
    // held before survives this method. expiracao, in contrast, is overwritten on every read.
    LerDataHora(o, "criacao", criacao, criacao_Bias);
    LerDataHora(o, "apresentacao", apresentacao, apresentacao_Bias);
    expiracao = static_cast<int>(LerInteiro(o, "expiracao"));
}

// ---- additional information ---------------------------------------------------------------------

void TREZoPIXInfoAdicional::Setnome(std::string_view v) { fnome = rtl::Copy(rtl::Trim(v), 1, 50); }
// Unlike the name, the value is not trimmed: its blanks are kept and count toward the 200.
void TREZoPIXInfoAdicional::Setvalor(std::string_view v) { fvalor = rtl::Copy(v, 1, 200); }
void TREZoPIXInfoAdicional::AssignSchema(const TREZoPIXSchema& s) {
    // A source of another class is passed over silently: nothing is copied, nothing is raised, and
    // this item keeps its values.
    if (auto* i = dynamic_cast<const TREZoPIXInfoAdicional*>(&s)) {
        fnome = i->fnome;
        fvalor = i->fvalor;
    }
}
void TREZoPIXInfoAdicional::DoWriteToJSon(TJSONObject& o) const {
    // The last argument is the helper's `sempre`: name and value are asked for even when empty, so
    // an item goes out as a full pair.
    Texto(o, "nome", fnome, true);
    Texto(o, "valor", fvalor, true);
}
void TREZoPIXInfoAdicional::DoReadFromJSon(const TJSONObject& o) {
    fnome = LerTexto(o, "nome");
    fvalor = LerTexto(o, "valor");
}

TREZoPIXInfoAdicional* TREZoPIXInfoAdicionalArray::New() {
    // Tested before the item is created, so the 50th is accepted and the 51st raises with the list
    // unchanged. NewSchema() of the typed array calls New(), so adding through it meets the same
    // limit.
    if (Count() >= 50) throw EREZoPixException("Limite de infoAdicionais atingido (50)");
    // The qualified name calls the base version directly; a plain New() would dispatch back here
    // and recurse without end.
    return TREZoPIXArrayDe::New();
}
// The comparison ignores case and the first match wins when names repeat. The array keeps
// ownership of the item returned, so the pointer dies with a Clear or a Delete of that item. No
// match gives nullptr.
TREZoPIXInfoAdicional* TREZoPIXInfoAdicionalArray::Find(std::string_view nome) const {
    for (int i = 0; i < Count(); ++i)
        if (rtl::SameText(Items(i)->nome(), nome)) return Items(i);
    return nullptr;
}

// ---- value of an immediate charge -----------------------------------------------------------------

void TREZoPIXRetirada::DoWriteToJSon(TJSONObject& o) const {
    // Withdrawal and change exclude each other in the output: when both are filled, saque is
    // written and troco is left out.
    if (!saque.IsEmpty()) saque.WriteToJSon(o);
    else troco.WriteToJSon(o);
}
void TREZoPIXRetirada::DoReadFromJSon(const TJSONObject& o) {
    // Both groups are offered the object, because nothing read so far tells which kind it carries.
    saque.ReadFromJSon(o);
    troco.ReadFromJSon(o);
}

void TREZoPIXCobValor::Clear() {
    original = rtl::Currency();
    modalidadeAlteracao = false;
    retirada.Clear();
}
void TREZoPIXCobValor::Assign(const TREZoPIXCobValor& s) {
    original = s.original;
    modalidadeAlteracao = s.modalidadeAlteracao;
    retirada.Assign(s.retirada);
}
void TREZoPIXCobValor::DoWriteToJSon(TJSONObject& o) const {
    Valor(o, "original", original, true);
    // The flag travels as the number 1 and is left out when false, so a 0 is never written.
    if (modalidadeAlteracao) Inteiro(o, "modalidadeAlteracao", 1);
    retirada.WriteToJSon(o);
}
void TREZoPIXCobValor::DoReadFromJSon(const TJSONObject& o) {
    // Read first, and it raises when the amount is absent or null; the flag and the withdrawal
    // then still hold what they had before.
    original = LerValorObrigatorio(o, "original");
    // Only the number 1 means true; a 2, for instance, reads as false.
    modalidadeAlteracao = LerInteiro(o, "modalidadeAlteracao") == 1;
    retirada.ReadFromJSon(o);
}

// ---- charge base ---------------------------------------------------------------------------------

void TREZoPIXCobBase::Setchave(std::string_view v) {
    // CheckPixKey returns the text of the error, and an empty text means the key is accepted. The
    // exception leaves before the assignment, so a refused key keeps the previous one in place.
    const std::string e = CheckPixKey(v);
    if (!e.empty()) throw EREZoPixException(e);
    fchave = rtl::Trim(v);
}
// Text beyond 140 is cut without an error, and blanks are kept.
void TREZoPIXCobBase::SetsolicitacaoPagador(std::string_view v) { fsolicitacaoPagador = rtl::Copy(v, 1, 140); }
void TREZoPIXCobBase::Clear() {
    fchave.clear();
    fsolicitacaoPagador.clear();
    infoAdicionais.Clear();
}
bool TREZoPIXCobBase::IsEmpty() const {
    return fchave.empty() && fsolicitacaoPagador.empty() && infoAdicionais.IsEmpty();
}
// Copies the fields directly instead of calling the setters, so a key that came from an answer and
// was never checked can be copied without raising.
void TREZoPIXCobBase::AssignBase(const TREZoPIXCobBase& s) {
    fchave = s.fchave;
    fsolicitacaoPagador = s.fsolicitacaoPagador;
    infoAdicionais.Assign(s.infoAdicionais);
}
void TREZoPIXCobBase::EscreverBase(TJSONObject& o) const {
    Texto(o, "chave", fchave);
    Texto(o, "solicitacaoPagador", fsolicitacaoPagador);
    infoAdicionais.WriteToJSon(o);
}
void TREZoPIXCobBase::LerBase(const TJSONObject& o) {
    // Stored as received, without Setchave: an answer is not refused here for the form of its key,
    // nor is the payer's text cut.
    fchave = LerTexto(o, "chave");
    fsolicitacaoPagador = LerTexto(o, "solicitacaoPagador");
    infoAdicionais.ReadFromJSon(o);
}
// `status` is null for the charges that have none, and then the key is not looked at. It is read
// after LerIni, so a refused position raises when the other fields are already loaded.
void TREZoPIXCobBase::CarregarIni(std::string_view aIniStr, const char* Secao, TREZoPIXStatusCobranca* status) {
    const auto ini = PixIniDe(aIniStr);
    LerIni(*ini, Secao);
    if (status) *status = PosicaoIni(*ini, Secao, "status", TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP);
}
void TREZoPIXCobBase::LerInfoAdicionaisIni(const rtl::TMemIniFile& ini) {
    for (int i = 1;; ++i) {
        // Sections are numbered from 1 with three digits: infoAdicionais001, infoAdicionais002.
        // The first number missing ends the loop, so with 001 and 003 present only 001 is read.
        const std::string secao = "infoAdicionais" + rtl::Format("%.3d", {i});
        if (!ini.SectionExists(secao)) break;
        // New() appends, so items already in the list stay ahead of these and count toward its
        // limit; a section beyond that limit raises here instead of being dropped.
        TREZoPIXInfoAdicional* par = infoAdicionais.New();
        par->Setnome(ini.ReadString(secao, "nome", ""));
        par->Setvalor(ini.ReadString(secao, "valor", ""));
    }
}

// ---- requests ---------------------------------------------------------------------------------

void TREZoPIXCobSolicitada::Clear() {
    TREZoPIXCobBase::Clear();
    calendario.Clear();
    devedor.Clear();
    loc.Clear();
    valor.Clear();
}
// Empty only when the base and all four groups are; one item of additional information is enough
// to make the request count as filled.
bool TREZoPIXCobSolicitada::IsEmpty() const {
    return TREZoPIXCobBase::IsEmpty() && calendario.IsEmpty() && devedor.IsEmpty() && loc.IsEmpty() &&
           valor.IsEmpty();
}
void TREZoPIXCobSolicitada::Assign(const TREZoPIXCobSolicitada& s) {
    AssignBase(s);
    calendario.Assign(s.calendario);
    devedor.Assign(s.devedor);
    loc.Assign(s.loc);
    valor.Assign(s.valor);
}
void TREZoPIXCobSolicitada::DoWriteToJSon(TJSONObject& o) const {
    calendario.WriteToJSon(o);
    devedor.WriteToJSon(o);
    loc.WriteToJSon(o);
    valor.WriteToJSon(o);
    EscreverBase(o);
}
void TREZoPIXCobSolicitada::DoReadFromJSon(const TJSONObject& o) {
    calendario.ReadFromJSon(o);
    devedor.ReadFromJSon(o);
    loc.ReadFromJSon(o);
    valor.ReadFromJSon(o);
    LerBase(o);
}
void TREZoPIXCobSolicitada::LerIni(const rtl::TMemIniFile& ini, const char* Secao) {
    fchave = ini.ReadString(Secao, "chave", "");
    fsolicitacaoPagador = ini.ReadString(Secao, "solicitacaoPagador", "");
    // An INI without this key gives a charge that lasts 3600 seconds, one hour, and not 0.
    calendario.expiracao = ini.ReadInteger(Secao, "expiracao", 3600);
    valor.original = ValorIni(ini, Secao, "valorOriginal");
    valor.modalidadeAlteracao = ini.ReadBool(Secao, "modalidadeAlteracao", false);
    LerDevedorIni(ini, Secao, devedor);
    LerInfoAdicionaisIni(ini);
}
void TREZoPIXCobSolicitada::LoadFromIni(std::string_view aIniStr) { CarregarIni(aIniStr, "CobSolicitada"); }
// The revision also hands over its status, read from the same section as the rest. Without a
// status key it becomes stcNENHUM.
void TREZoPIXCobRevisada::LoadFromIni(std::string_view aIniStr) { CarregarIni(aIniStr, "CobRevisada", &status); }

void TREZoPIXCobBaseCopiaCola::Clear() {
    TREZoPIXCobBase::Clear();
    pixCopiaECola.clear();
}
bool TREZoPIXCobBaseCopiaCola::IsEmpty() const { return TREZoPIXCobBase::IsEmpty() && pixCopiaECola.empty(); }
// Base fields first, then the copy-and-paste text. The immediate and due-date charges that carry
// that text call this in place of EscreverBase; calling both would write the base fields twice.
void TREZoPIXCobBaseCopiaCola::EscreverCopiaCola(TJSONObject& o) const {
    EscreverBase(o);
    Texto(o, "pixCopiaECola", pixCopiaECola);
}
void TREZoPIXCobBaseCopiaCola::LerCopiaCola(const TJSONObject& o) {
    LerBase(o);
    pixCopiaECola = LerTexto(o, "pixCopiaECola");
}

// ---- generated and complete charges ---------------------------------------------------------------

void TREZoPIXCobGerada::SettxId(std::string_view v) {
    const std::string t = rtl::Trim(v);
    // The id is checked only under the central bank's rules, so SetIsBacen has to come before this
    // call to have an effect on it. An empty id passes in either mode and clears the field.
    if (fIsBacen && !t.empty()) {
        // The maximum comes before the minimum in CheckTxId: 26 to 35 characters are allowed. A
        // 20-character id therefore raises here, but is kept when fIsBacen is false.
        const std::string e = CheckTxId(t, 35, 26);
        if (!e.empty()) throw EREZoPixException(e);
    }
    ftxId = t;
}
void TREZoPIXCobGerada::Clear() {
    TREZoPIXCobBaseCopiaCola::Clear();
    calendario.Clear();
    ftxId.clear();
    revisao = 0;
    devedor.Clear();
    loc.Clear();
    location.clear();
    status = TREZoPIXStatusCobranca::stcNENHUM;
    valor.Clear();
}
bool TREZoPIXCobGerada::IsEmpty() const {
    return TREZoPIXCobBaseCopiaCola::IsEmpty() && calendario.IsEmpty() && ftxId.empty() && revisao == 0 &&
           devedor.IsEmpty() && loc.IsEmpty() && location.empty() && status == TREZoPIXStatusCobranca::stcNENHUM &&
           valor.IsEmpty();
}
// Takes over the fields of the charge but not the fIsBacen flag, so the target goes on checking
// ids by its own mode.
void TREZoPIXCobGerada::Assign(const TREZoPIXCobGerada& s) {
    AssignBase(s);
    pixCopiaECola = s.pixCopiaECola;
    calendario.Assign(s.calendario);
    ftxId = s.ftxId;
    revisao = s.revisao;
    devedor.Assign(s.devedor);
    loc.Assign(s.loc);
    location = s.location;
    status = s.status;
    valor.Assign(s.valor);
}
void TREZoPIXCobGerada::DoWriteToJSon(TJSONObject& o) const {
    EscreverCopiaCola(o);
    calendario.WriteToJSon(o);
    devedor.WriteToJSon(o);
    loc.WriteToJSon(o);
    valor.WriteToJSon(o);
    Texto(o, "txid", ftxId);
    Inteiro(o, "revisao", revisao);
    Texto(o, "location", location);
    Texto(o, "status", PIXStatusCobrancaToString(status));
}
void TREZoPIXCobGerada::DoReadFromJSon(const TJSONObject& o) {
    LerCopiaCola(o);
    calendario.ReadFromJSon(o);
    devedor.ReadFromJSon(o);
    loc.ReadFromJSon(o);
    valor.ReadFromJSon(o);
    // Assigned directly and not through SettxId, so an id of another length in an answer is kept
    // even when fIsBacen is set.
    ftxId = LerTexto(o, "txid");
    revisao = static_cast<int>(LerInteiro(o, "revisao"));
    location = LerTexto(o, "location");
    status = StringToPIXStatusCobranca(LerTexto(o, "status"));
}

// The base part copies everything up to the value; the payments received exist only at this level
// and have to be added here.
void TREZoPIXCobCompleta::Assign(const TREZoPIXCobCompleta& s) {
    TREZoPIXCobGerada::Assign(s);
    pix.Assign(s.pix);
}
void TREZoPIXCobCompleta::AssignSchema(const TREZoPIXSchema& s) {
    // The source has to be a complete charge too. A TREZoPIXCobGerada, though it is the base of
    // this class, fails the cast and leaves the target unchanged.
    if (auto* c = dynamic_cast<const TREZoPIXCobCompleta*>(&s)) Assign(*c);
}

// ---- list queries -------------------------------------------------------------------------------

namespace {
// A zero date becomes an empty text instead of being formatted as a real day. Bias 0 means the
// time is written as it stands, as UTC, with no conversion.
std::string DataHoraZOuVazio(rtl::TDateTime d) { return double(d) == 0 ? std::string() : PixDateTimeToText(d, 0); }
}  // namespace

void TREZoPIXParametrosConsultaCob::Clear() {
    inicio = fim = rtl::TDateTime();
    cpf.clear();
    cnpj.clear();
    status.clear();
    locationPresente = false;
    paginacao.Clear();
}
bool TREZoPIXParametrosConsultaCob::IsEmpty() const {
    return double(inicio) == 0 && double(fim) == 0 && cpf.empty() && cnpj.empty() && status.empty() &&
           paginacao.IsEmpty();
}
void TREZoPIXParametrosConsultaCob::DoWriteToJSon(TJSONObject& o) const {
    // The period and the status are asked for even when empty, so a query without dates still
    // shows both keys; cpf and cnpj are passed without that request.
    Texto(o, "inicio", DataHoraZOuVazio(inicio), true);
    Texto(o, "fim", DataHoraZOuVazio(fim), true);
    Texto(o, "cpf", cpf);
    Texto(o, "cnpj", cnpj);
    Flag(o, "locationPresente", locationPresente);
    Texto(o, "status", status, true);
    paginacao.WriteToJSon(o);
}
void TREZoPIXParametrosConsultaCob::DoReadFromJSon(const TJSONObject& o) {
    int bias = 0;
    LerDataHora(o, "inicio", inicio, bias);
    LerDataHora(o, "fim", fim, bias);
    cpf = LerTexto(o, "cpf");
    cnpj = LerTexto(o, "cnpj");
    locationPresente = LerFlag(o, "locationPresente");
    status = LerTexto(o, "status");
    paginacao.ReadFromJSon(o);
}

void TREZoPIXCobsConsultadas::DoWriteToJSon(TJSONObject& o) const {
    parametros.WriteToJSon(o);
    cobs.WriteToJSon(o);
}
void TREZoPIXCobsConsultadas::DoReadFromJSon(const TJSONObject& o) {
    parametros.ReadFromJSon(o);
    cobs.ReadFromJSon(o);
}

// ---- due-date charges ---------------------------------------------------------------------------

void TREZoPIXCalendarioCobVBase::Clear() {
    fcriacao = fdataDeVencimento = rtl::TDateTime();
    criacao_Bias = 0;
    validadeAposVencimento = 0;
}
// Here a bias alone is enough to make the calendar count as filled, unlike in the calendar of the
// immediate charge: 180 in criacao_Bias with no dates gives false.
bool TREZoPIXCalendarioCobVBase::IsEmpty() const {
    return double(fcriacao) == 0 && criacao_Bias == 0 && double(fdataDeVencimento) == 0 &&
           validadeAposVencimento == 0;
}
void TREZoPIXCalendarioCobVBase::Assign(const TREZoPIXCalendarioCobVBase& s) {
    fcriacao = s.fcriacao;
    criacao_Bias = s.criacao_Bias;
    fdataDeVencimento = s.fdataDeVencimento;
    validadeAposVencimento = s.validadeAposVencimento;
}
void TREZoPIXCalendarioCobVBase::DoWriteToJSon(TJSONObject& o) const {
    DataHora(o, "criacao", fcriacao, criacao_Bias);
    Data(o, "dataDeVencimento", fdataDeVencimento);
    // Zero is a real value, no days after the due date, and is written as 0. A negative number is
    // the way to leave the key out: -1 writes nothing.
    if (validadeAposVencimento >= 0) Inteiro(o, "validadeAposVencimento", validadeAposVencimento, true);
}
void TREZoPIXCalendarioCobVBase::DoReadFromJSon(const TJSONObject& o) {
    LerDataHora(o, "criacao", fcriacao, criacao_Bias);
    fdataDeVencimento = LerData(o, "dataDeVencimento");
    validadeAposVencimento = static_cast<int>(LerInteiro(o, "validadeAposVencimento"));
}

void TREZoPIXDescontoDataFixa::AssignSchema(const TREZoPIXSchema& s) {
    if (auto* d = dynamic_cast<const TREZoPIXDescontoDataFixa*>(&s)) {
        data = d->data;
        valorPerc = d->valorPerc;
    }
}
void TREZoPIXDescontoDataFixa::DoWriteToJSon(TJSONObject& o) const {
    Data(o, "data", data, true);
    Valor(o, "valorPerc", valorPerc, true);
}
void TREZoPIXDescontoDataFixa::DoReadFromJSon(const TJSONObject& o) {
    data = LerData(o, "data");
    // An absent key gives 0, while a text that is not money with at most two decimals raises,
    // naming the field: "5.25" is read, "10.005" is refused.
    valorPerc = LerValor(o, "valorPerc");
}

TREZoPIXDescontoDataFixa* TREZoPIXDescontosDataFixa::New() {
    // Three fixed-date discounts fit; asking for a fourth raises before anything is added.
    if (Count() >= 3) throw EREZoPixException("Limite de descontoDataFixa atingido (3)");
    return TREZoPIXArrayDe::New();
}

void TREZoPIXDesconto::Clear() {
    modalidade = TREZoPIXDescontoModalidade::pdmNenhum;
    valorPerc = rtl::Currency();
    descontosDataFixa.Clear();
}
bool TREZoPIXDesconto::IsEmpty() const {
    return modalidade == TREZoPIXDescontoModalidade::pdmNenhum && valorPerc == rtl::Currency() &&
           descontosDataFixa.IsEmpty();
}
void TREZoPIXDesconto::Assign(const TREZoPIXDesconto& s) {
    modalidade = s.modalidade;
    valorPerc = s.valorPerc;
    descontosDataFixa.Assign(s.descontosDataFixa);
}
void TREZoPIXDesconto::DoWriteToJSon(TJSONObject& o) const {
    // Without a modality the discount has no meaning, so nothing is written even if valorPerc or
    // the list is filled.
    if (modalidade == TREZoPIXDescontoModalidade::pdmNenhum) return;
    Inteiro(o, "modalidade", static_cast<int>(modalidade));
    // The order of the enumerators decides the form: from pdmValorDiaCorrido on, one valorPerc
    // applies; below it, the list of dates does. Their positions are also the numbers sent, so
    // moving or inserting one changes both.
    if (modalidade >= TREZoPIXDescontoModalidade::pdmValorDiaCorrido) Valor(o, "valorPerc", valorPerc, true);
    else descontosDataFixa.WriteToJSon(o);
}
void TREZoPIXDesconto::DoReadFromJSon(const TJSONObject& o) {
    // Has to be read first, because it selects which of the two forms is looked for. The member of
    // the other form is not touched and keeps what it held.
    modalidade = static_cast<TREZoPIXDescontoModalidade>(LerInteiro(o, "modalidade"));
    if (modalidade >= TREZoPIXDescontoModalidade::pdmValorDiaCorrido) valorPerc = LerValor(o, "valorPerc");
    else descontosDataFixa.ReadFromJSon(o);
}

void TREZoPIXCobVValor::Clear() {
    original = rtl::Currency();
    abatimento.Clear();
    desconto.Clear();
    juros.Clear();
    multa.Clear();
}
bool TREZoPIXCobVValor::IsEmpty() const {
    return original == rtl::Currency() && abatimento.IsEmpty() && desconto.IsEmpty() && juros.IsEmpty() &&
           multa.IsEmpty();
}
void TREZoPIXCobVValor::Assign(const TREZoPIXCobVValor& s) {
    original = s.original;
    abatimento.Assign(s.abatimento);
    desconto.Assign(s.desconto);
    juros.Assign(s.juros);
    multa.Assign(s.multa);
}
void TREZoPIXCobVValor::DoWriteToJSon(TJSONObject& o) const {
    // The original amount is asked for even at zero, which agrees with the reader, where its
    // absence raises.
    Valor(o, "original", original, true);
    abatimento.WriteToJSon(o);
    desconto.WriteToJSon(o);
    juros.WriteToJSon(o);
    multa.WriteToJSon(o);
}
void TREZoPIXCobVValor::DoReadFromJSon(const TJSONObject& o) {
    original = LerValorObrigatorio(o, "original");
    abatimento.ReadFromJSon(o);
    desconto.ReadFromJSon(o);
    juros.ReadFromJSon(o);
    multa.ReadFromJSon(o);
}

void TREZoPIXCobVSolicitada::Clear() {
    TREZoPIXCobBaseCopiaCola::Clear();
    calendario.Clear();
    devedor.Clear();
    loc.Clear();
    valor.Clear();
}
bool TREZoPIXCobVSolicitada::IsEmpty() const {
    return TREZoPIXCobBaseCopiaCola::IsEmpty() && calendario.IsEmpty() && devedor.IsEmpty() && loc.IsEmpty() &&
           valor.IsEmpty();
}
void TREZoPIXCobVSolicitada::DoWriteToJSon(TJSONObject& o) const {
    EscreverCopiaCola(o);
    calendario.WriteToJSon(o);
    devedor.WriteToJSon(o);
    loc.WriteToJSon(o);
    valor.WriteToJSon(o);
}
void TREZoPIXCobVSolicitada::DoReadFromJSon(const TJSONObject& o) {
    LerCopiaCola(o);
    calendario.ReadFromJSon(o);
    devedor.ReadFromJSon(o);
    loc.ReadFromJSon(o);
    valor.ReadFromJSon(o);
}
void TREZoPIXCobVSolicitada::LerIni(const rtl::TMemIniFile& ini, const char* Secao) {
    // A given key goes through the setter, so an invalid one raises and stops the load at the
    // first field. An absent or empty key skips the setter and keeps the present value; the text
    // for the payer follows the same pattern.
    if (const std::string v = ini.ReadString(Secao, "chave", ""); !v.empty()) Setchave(v);
    if (const std::string v = ini.ReadString(Secao, "solicitacaoPagador", ""); !v.empty()) SetsolicitacaoPagador(v);
    calendario.Setcriacao(ini.ReadDateTime(Secao, "criacao", 0));
    // Minutes to add to the clock time to reach UTC, so the sign is the reverse of the written
    // offset: for -03:00 the INI holds 180.
    calendario.criacao_Bias = ini.ReadInteger(Secao, "criacaoBias", 0);
    calendario.SetdataDeVencimento(ini.ReadDateTime(Secao, "dataDeVencimento", 0));
    // A missing key gives 0, which the calendar writes to the JSON as an explicit 0.
    calendario.validadeAposVencimento = ini.ReadInteger(Secao, "validadeAposVencimento", 0);
    valor.original = ValorIni(ini, Secao, "valorOriginal");
    // Each modality is checked against the last member of its own enumeration, so the limits
    // differ from key to key. A position out of range raises with the fields above already set.
    valor.multa.modalidade =
        PosicaoIni(ini, Secao, "multaModalidade", TREZoPIXValoresModalidade::pvmPercentual);
    valor.multa.valorPerc = ValorIni(ini, Secao, "multaValorPercentual");
    valor.juros.modalidade =
        PosicaoIni(ini, Secao, "jurosModalidade", TREZoPIXJurosModalidade::pjmPercentualAnoDiasUteis);
    valor.juros.valorPerc = ValorIni(ini, Secao, "jurosValorPercentual");
    valor.abatimento.modalidade =
        PosicaoIni(ini, Secao, "abatimentoModalidade", TREZoPIXValoresModalidade::pvmPercentual);
    valor.abatimento.valorPerc = ValorIni(ini, Secao, "abatimentoValorPercentual");
    valor.desconto.modalidade =
        PosicaoIni(ini, Secao, "descontoModalidade", TREZoPIXDescontoModalidade::pdmPercentualDiaUtil);
    valor.desconto.valorPerc = ValorIni(ini, Secao, "descontoValorPercentual");
    LerDevedorIni(ini, Secao, devedor);
    LerInfoAdicionaisIni(ini);
}
void TREZoPIXCobVSolicitada::LoadFromIni(std::string_view aIniStr) { CarregarIni(aIniStr, "CobVSolicitada"); }
void TREZoPIXCobVRevisada::LoadFromIni(std::string_view aIniStr) { CarregarIni(aIniStr, "CobVRevisada", &status); }

void TREZoPIXCobVGerada::Clear() {
    TREZoPIXCobBaseCopiaCola::Clear();
    calendario.Clear();
    txId.clear();
    revisao = 0;
    devedor.Clear();
    recebedor.Clear();
    loc.Clear();
    status = TREZoPIXStatusCobranca::stcNENHUM;
    valor.Clear();
}
bool TREZoPIXCobVGerada::IsEmpty() const {
    return TREZoPIXCobBaseCopiaCola::IsEmpty() && calendario.IsEmpty() && txId.empty() && revisao == 0 &&
           devedor.IsEmpty() && recebedor.IsEmpty() && loc.IsEmpty() &&
           status == TREZoPIXStatusCobranca::stcNENHUM && valor.IsEmpty();
}
void TREZoPIXCobVGerada::DoWriteToJSon(TJSONObject& o) const {
    EscreverCopiaCola(o);
    calendario.WriteToJSon(o);
    devedor.WriteToJSon(o);
    recebedor.WriteToJSon(o);
    loc.WriteToJSon(o);
    valor.WriteToJSon(o);
    // The id, the revision and the status are asked for even when empty or zero, so a first
    // revision goes out as 0; the generated immediate charge passes the same three without that
    // request.
    Texto(o, "txid", txId, true);
    Inteiro(o, "revisao", revisao, true);
    Texto(o, "status", PIXStatusCobrancaToString(status), true);
}
void TREZoPIXCobVGerada::DoReadFromJSon(const TJSONObject& o) {
    LerCopiaCola(o);
    calendario.ReadFromJSon(o);
    devedor.ReadFromJSon(o);
    recebedor.ReadFromJSon(o);
    loc.ReadFromJSon(o);
    valor.ReadFromJSon(o);
    // A plain member here, with no setter: no length is checked whether it comes from JSON or from
    // a caller.
    txId = LerTexto(o, "txid");
    revisao = static_cast<int>(LerInteiro(o, "revisao"));
    status = StringToPIXStatusCobranca(LerTexto(o, "status"));
}

void TREZoPIXCobVCompleta::AssignSchema(const TREZoPIXSchema& s) {
    if (auto* c = dynamic_cast<const TREZoPIXCobVCompleta*>(&s)) {
        // Copies by writing the source as JSON and reading it back, so only what DoWriteToJSon
        // emits and DoReadFromJSon takes is carried over. A validadeAposVencimento of -1, for
        // example, is not in that text. A field missing from either side would be lost in the
        // copy.
        SetAsJSON(c->AsJSON());
    }
}

void TREZoPIXCobsVConsultadas::DoWriteToJSon(TJSONObject& o) const {
    parametros.WriteToJSon(o);
    cobs.WriteToJSon(o);
}
// The query parameters echoed in the answer are read before the charges; an exception in them
// leaves the list unread.
void TREZoPIXCobsVConsultadas::DoReadFromJSon(const TJSONObject& o) {
    parametros.ReadFromJSon(o);
    cobs.ReadFromJSon(o);
}

}  // namespace quarv
