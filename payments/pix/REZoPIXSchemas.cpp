/*
 * Holds the PIX documents in memory and moves them to and from JSON. A group or list nested in a
 * document is handed its parent's object and finds its own key there, so the Do methods chain
 * their children by passing the same object on. The setters trim, cut or check what a program
 * assigns and throw before the field changes; the JSON readers store into the fields directly, so
 * a provider's answer is kept as it came. A zero date, an empty text or a "none" enum value stands
 * for "not set", except in the withdrawal group, where a negative number does.
 */
#include "payments/pix/REZoPIXSchemas.h"

#include <algorithm>

#include "platform/json/Json.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using namespace pixjson;
using json::TJSONObject;

namespace {

// Positions count from 1. A text over the limit is shortened without an error, and a shorter one
// comes out whole.
std::string Corte(std::string_view v, int n) { return rtl::Copy(v, 1, n); }

// The Check functions answer with an error text, empty when the value is accepted; this turns a
// text into the exception. Setters call it before storing, so a refused value leaves the old one
// in place.
void Verificar(const std::string& erro) {
    if (!erro.empty()) throw EREZoPixException(erro);
}

}  // namespace

// ---- horario --------------------------------------------------------------------------------

void TREZoPIXHorario::Clear() {
    solicitacao = liquidacao = rtl::TDateTime();
    solicitacao_Bias = liquidacao_Bias = 0;
}
// The offsets count too: a bias other than 0 makes the group non-empty even with both times at
// zero, so Clear must reset all four fields.
bool TREZoPIXHorario::IsEmpty() const {
    return double(solicitacao) == 0 && double(liquidacao) == 0 && solicitacao_Bias == 0 && liquidacao_Bias == 0;
}
void TREZoPIXHorario::Assign(const TREZoPIXHorario& s) {
    solicitacao = s.solicitacao;
    liquidacao = s.liquidacao;
    solicitacao_Bias = s.solicitacao_Bias;
    liquidacao_Bias = s.liquidacao_Bias;
}
void TREZoPIXHorario::DoWriteToJSon(TJSONObject& o) const {
    DataHora(o, "solicitacao", solicitacao, solicitacao_Bias, true);
    DataHora(o, "liquidacao", liquidacao, liquidacao_Bias, true);
}
void TREZoPIXHorario::DoReadFromJSon(const TJSONObject& o) {
    LerDataHora(o, "solicitacao", solicitacao, solicitacao_Bias);
    LerDataHora(o, "liquidacao", liquidacao, liquidacao_Bias);
}

// ---- refunds --------------------------------------------------------------------------------

void TREZoPIXDevolucaoSolicitada::Setdescricao(std::string_view v) { fdescricao = Corte(v, 140); }
void TREZoPIXDevolucaoSolicitada::Clear() {
    fdescricao.clear();
    natureza = TREZoPIXNaturezaDevolucao::ndNENHUMA;
    valor = rtl::Currency();
}
bool TREZoPIXDevolucaoSolicitada::IsEmpty() const {
    return fdescricao.empty() && natureza == TREZoPIXNaturezaDevolucao::ndNENHUMA && valor == rtl::Currency();
}
void TREZoPIXDevolucaoSolicitada::Assign(const TREZoPIXDevolucaoSolicitada& s) {
    fdescricao = s.fdescricao;
    natureza = s.natureza;
    valor = s.valor;
}
// Keys missing from the section give an empty text and zeros, overwriting what the object held
// before.
void TREZoPIXDevolucaoSolicitada::LoadFromIni(std::string_view aIniStr) {
    constexpr const char* Secao = "DevolucaoSolicitada";
    const auto ini = PixIniDe(aIniStr);
    fdescricao = ini->ReadString(Secao, "descricao", "");
    // The file stores the position of the value in the enum, not its name. Reordering
    // TREZoPIXNaturezaDevolucao would change the meaning of files already saved.
    const int n = ini->ReadInteger(Secao, "naturezaDevolucao", 0);
    // Tested before the cast, since a number outside the enum would become a value no comparison
    // expects. The upper bound is ndRETIRADA, so a value added after it must move this limit as
    // well.
    if (n < 0 || n > static_cast<int>(TREZoPIXNaturezaDevolucao::ndRETIRADA))
        throw EREZoPixException(rtl::Format("Valor inválido para naturezaDevolucao: %d", {n}));
    natureza = static_cast<TREZoPIXNaturezaDevolucao>(n);
    valor = rtl::Currency::FromDouble(ini->ReadFloat(Secao, "valor", 0));
}
void TREZoPIXDevolucaoSolicitada::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "descricao", fdescricao);
    Texto(o, "natureza", PIXNaturezaDevolucaoToString(natureza));
    Valor(o, "valor", valor);
}
void TREZoPIXDevolucaoSolicitada::DoReadFromJSon(const TJSONObject& o) {
    fdescricao = LerTexto(o, "descricao");
    natureza = StringToPIXNaturezaDevolucao(LerTexto(o, "natureza"));
    valor = LerValor(o, "valor");
}

// An empty id is accepted and clears the field. Otherwise, under the central bank's rules
// (fIsBacen), it passes the same check as a txid but with 1 to 35 characters, where a charge's
// txid needs 26 to 35.
void TREZoPIXDevolucao::Setid(std::string_view v) {
    const std::string t = rtl::Trim(v);
    if (fIsBacen && !t.empty()) Verificar(CheckTxId(t, 35, 1));
    fid = t;
}
void TREZoPIXDevolucao::Setmotivo(std::string_view v) { fmotivo = Corte(v, 140); }
void TREZoPIXDevolucao::Clear() {
    TREZoPIXDevolucaoSolicitada::Clear();
    fid.clear();
    rtrId.clear();
    horario.Clear();
    status = TREZoPIXStatusDevolucao::stdNENHUM;
    statusPSP.clear();
    fmotivo.clear();
}
// statusPSP is not looked at: the status enum speaks for it, because reading sets both from the
// same text.
bool TREZoPIXDevolucao::IsEmpty() const {
    return TREZoPIXDevolucaoSolicitada::IsEmpty() && fid.empty() && fmotivo.empty() && rtrId.empty() &&
           status == TREZoPIXStatusDevolucao::stdNENHUM && horario.IsEmpty();
}
void TREZoPIXDevolucao::Assign(const TREZoPIXDevolucao& s) {
    TREZoPIXDevolucaoSolicitada::Assign(s);
    fid = s.fid;
    rtrId = s.rtrId;
    horario.Assign(s.horario);
    status = s.status;
    statusPSP = s.statusPSP;
    fmotivo = s.fmotivo;
}
// A schema of another class is ignored without an error, leaving this object as it was.
void TREZoPIXDevolucao::AssignSchema(const TREZoPIXSchema& s) {
    if (auto* d = dynamic_cast<const TREZoPIXDevolucao*>(&s)) Assign(*d);
}
void TREZoPIXDevolucao::DoWriteToJSon(TJSONObject& o) const {
    TREZoPIXDevolucaoSolicitada::DoWriteToJSon(o);
    Texto(o, "id", fid);
    Texto(o, "motivo", fmotivo);
    Texto(o, "rtrId", rtrId);
    // A status the enum does not know is written with the provider's own text, so reading and
    // writing an answer again does not lose it. For known values the enum decides and statusPSP is
    // ignored; changing status alone is then enough.
    Texto(o, "status", status == TREZoPIXStatusDevolucao::stdDESCONHECIDO ? statusPSP : PIXStatusDevolucaoToString(status));
    horario.WriteToJSon(o);
}
void TREZoPIXDevolucao::DoReadFromJSon(const TJSONObject& o) {
    TREZoPIXDevolucaoSolicitada::DoReadFromJSon(o);
    fid = LerTexto(o, "id");
    fmotivo = LerTexto(o, "motivo");
    rtrId = LerTexto(o, "rtrId");
    // The provider's text is kept before the conversion, as the enum cannot give an unknown one
    // back to DoWriteToJSon.
    statusPSP = rtl::Trim(LerTexto(o, "status"));
    status = StringToPIXStatusDevolucao(statusPSP);
    horario.ReadFromJSon(o);
}

// ---- value components -----------------------------------------------------------------------

void TREZoPIXValor::DoWriteToJSon(TJSONObject& o) const { Valor(o, "valor", valor, true); }
// An amount that is absent is refused here, not read as zero.
void TREZoPIXValor::DoReadFromJSon(const TJSONObject& o) { valor = LerValorObrigatorio(o, "valor"); }

void TREZoPIXSaqueTroco::SetprestadorDoServicoDeSaque(int64_t v) {
    Verificar(CheckIspb(v));
    fprestador = v;
}
// Zero is a real value for both the amount and the provider's code, so "not set" is a negative
// number in each. DoWriteToJSon tests for that sign; clearing to 0 would make an unset group write
// an amount of zero and the code "00000000".
void TREZoPIXSaqueTroco::Clear() {
    valor = rtl::Currency::FromRaw(-10000);
    modalidadeAlteracao = false;
    modalidadeAgente = TREZoPIXModalidadeAgente::maNENHUM;
    fprestador = -1;
}
void TREZoPIXSaqueTroco::Assign(const TREZoPIXSaqueTroco& s) {
    valor = s.valor;
    modalidadeAlteracao = s.modalidadeAlteracao;
    modalidadeAgente = s.modalidadeAgente;
    fprestador = s.fprestador;
}
void TREZoPIXSaqueTroco::DoWriteToJSon(TJSONObject& o) const {
    if (valor >= rtl::Currency()) Valor(o, "valor", valor, true);
    Inteiro(o, "modalidadeAlteracao", modalidadeAlteracao ? 1 : 0, true);
    Texto(o, "modalidadeAgente", PIXModalidadeAgenteToString(modalidadeAgente));
    if (fprestador >= 0) {
        char buf[24];
        // The code has eight digits and leading zeros belong to it: 12345 is written as
        // "00012345". The buffer has room for the longest 64-bit number, 19 digits and the end
        // mark.
        std::snprintf(buf, sizeof buf, "%08lld", static_cast<long long>(fprestador));
        // The key comes from chavePrestador_ both here and in the reader, because the group does
        // not carry the same name for it everywhere.
        Texto(o, chavePrestador_, buf, true);
    }
}
void TREZoPIXSaqueTroco::DoReadFromJSon(const TJSONObject& o) {
    // An absent amount leaves the field as it was; after a Clear that is the negative mark, and
    // the amount is then not written back either.
    if (o.Contains("valor")) valor = LerValor(o, "valor");
    // Only 1 means the amount may be changed; other numbers read as false.
    modalidadeAlteracao = LerInteiro(o, "modalidadeAlteracao") == 1;
    modalidadeAgente = StringToPIXModalidadeAgente(LerTexto(o, "modalidadeAgente"));
    // "00012345" is held as 12345 and gets its zeros back when written. A text that is not a
    // number becomes -1, the same as no code.
    if (o.Contains(chavePrestador_)) fprestador = rtl::StrToInt64Def(LerTexto(o, chavePrestador_), -1);
}

TREZoPIXComponentesValor::TREZoPIXComponentesValor() : TREZoPIXSchema("componentesValor") {
    // The provider who serves the withdrawal is written under another name
    // here than the description requires: that one is not required.
    saque.ExigirCampos({"valor", "modalidadeAgente"});
    troco.ExigirCampos({"valor", "modalidadeAgente"});
    Clear();
}
void TREZoPIXComponentesValor::Clear() {
    original.Clear();
    saque.Clear();
    troco.Clear();
    juros.Clear();
    multa.Clear();
    abatimento.Clear();
    desconto.Clear();
}
// A new component must be added here as well as in Clear, Assign and both JSON methods: left out
// of this test, a group holding nothing else would pass for empty.
bool TREZoPIXComponentesValor::IsEmpty() const {
    return original.IsEmpty() && saque.IsEmpty() && troco.IsEmpty() && juros.IsEmpty() && multa.IsEmpty() &&
           abatimento.IsEmpty() && desconto.IsEmpty();
}
void TREZoPIXComponentesValor::Assign(const TREZoPIXComponentesValor& s) {
    original.Assign(s.original);
    saque.Assign(s.saque);
    troco.Assign(s.troco);
    juros.Assign(s.juros);
    multa.Assign(s.multa);
    abatimento.Assign(s.abatimento);
    desconto.Assign(s.desconto);
}
void TREZoPIXComponentesValor::DoWriteToJSon(TJSONObject& o) const {
    original.WriteToJSon(o);
    saque.WriteToJSon(o);
    troco.WriteToJSon(o);
    juros.WriteToJSon(o);
    multa.WriteToJSon(o);
    abatimento.WriteToJSon(o);
    desconto.WriteToJSon(o);
}
void TREZoPIXComponentesValor::DoReadFromJSon(const TJSONObject& o) {
    // The original as a group, or (as some providers write it) as the
    // amount alone; null is no original.
    const json::TJSONValue* v = o.Find("original");
    // With {"original":{"valor":"37.00"}} the group reads itself from the parent object; with
    // {"original":"37.00"} the amount goes straight into original.valor. Both end as 37.00 and are
    // written back in the group form.
    if (v && v->IsObject()) original.ReadFromJSon(o);
    else if (v && !v->IsNull()) original.valor = LerValor(o, "original");
    saque.ReadFromJSon(o);
    troco.ReadFromJSon(o);
    juros.ReadFromJSon(o);
    multa.ReadFromJSon(o);
    abatimento.ReadFromJSon(o);
    desconto.ReadFromJSon(o);
}

// ---- received PIX -------------------------------------------------------------------------------

void TREZoPIX::SetendToEndId(std::string_view v) {
    // The check sees the text as given, before the trim, and runs on an empty text too, unlike the
    // one in Settxid.
    if (fIsBacen) Verificar(CheckEndToEndId(v));
    fendToEndId = rtl::Trim(v);
}
void TREZoPIX::Settxid(std::string_view v) {
    std::string t = rtl::Trim(v);
    // A BR Code carries "***" where there is no txid. It becomes empty before the length check,
    // which would otherwise refuse its 3 characters for being under 26.
    if (t == "***") t.clear();
    if (fIsBacen && !t.empty()) Verificar(CheckTxId(t, 35, 26));
    ftxid = t;
}
void TREZoPIX::SetinfoPagador(std::string_view v) { finfoPagador = Corte(v, 140); }
void TREZoPIX::Clear() {
    fendToEndId.clear();
    ftxid.clear();
    valor = rtl::Currency();
    componentesValor.Clear();
    chave.clear();
    horario = rtl::TDateTime();
    horario_Bias = 0;
    finfoPagador.clear();
    devolucoes.Clear();
}
// horario_Bias counts here, so a PIX with no time but a leftover offset is not empty.
bool TREZoPIX::IsEmpty() const {
    return fendToEndId.empty() && ftxid.empty() && valor == rtl::Currency() && componentesValor.IsEmpty() &&
           chave.empty() && double(horario) == 0 && horario_Bias == 0 && finfoPagador.empty() && devolucoes.IsEmpty();
}
// fIsBacen is not copied: the target keeps its own rule for later assignments, and the copied
// values are not checked against it.
void TREZoPIX::Assign(const TREZoPIX& s) {
    fendToEndId = s.fendToEndId;
    ftxid = s.ftxid;
    valor = s.valor;
    componentesValor.Assign(s.componentesValor);
    chave = s.chave;
    horario = s.horario;
    horario_Bias = s.horario_Bias;
    finfoPagador = s.finfoPagador;
    devolucoes.Assign(s.devolucoes);
}
void TREZoPIX::AssignSchema(const TREZoPIXSchema& s) {
    if (auto* p = dynamic_cast<const TREZoPIX*>(&s)) Assign(*p);
}
// The fields passed with a final true (endToEndId, valor and infoPagador) are written even when
// empty.
void TREZoPIX::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "endToEndId", fendToEndId, true);
    Texto(o, "txid", ftxid);
    Valor(o, "valor", valor, true);
    componentesValor.WriteToJSon(o);
    Texto(o, "chave", chave);
    // No time is no time (a provider's PIX without one is not given the zero date).
    DataHora(o, "horario", horario, horario_Bias);
    Texto(o, "infoPagador", finfoPagador, true);
    devolucoes.WriteToJSon(o);
}
void TREZoPIX::DoReadFromJSon(const TJSONObject& o) {
    fendToEndId = LerTexto(o, "endToEndId");
    ftxid = LerTexto(o, "txid");
    // Throws when the amount is absent. By then endToEndId and txid already hold the new answer's
    // values, so an object whose reading failed is a mix and should be cleared or dropped.
    valor = LerValorObrigatorio(o, "valor");
    componentesValor.ReadFromJSon(o);
    chave = LerTexto(o, "chave");
    LerDataHora(o, "horario", horario, horario_Bias);
    finfoPagador = LerTexto(o, "infoPagador");
    devolucoes.ReadFromJSon(o);
}

// ---- location ----------------------------------------------------------------------------------

void TREZoPIXLocation::Clear() {
    criacao = rtl::TDateTime();
    criacao_Bias = 0;
    id = 0;
    location.clear();
    tipoCob = TREZoPIXTipoCobranca::tcoNenhuma;
    txId.clear();
}
// criacao_Bias is left out on purpose of the test: an offset without a time says nothing, and a
// location holding just that still counts as empty.
bool TREZoPIXLocation::IsEmpty() const {
    return double(criacao) == 0 && id == 0 && location.empty() && tipoCob == TREZoPIXTipoCobranca::tcoNenhuma &&
           txId.empty();
}
void TREZoPIXLocation::Assign(const TREZoPIXLocation& s) {
    criacao = s.criacao;
    criacao_Bias = s.criacao_Bias;
    id = s.id;
    location = s.location;
    tipoCob = s.tipoCob;
    txId = s.txId;
}
void TREZoPIXLocation::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "id", id);
    Texto(o, "tipoCob", PIXTipoCobrancaToString(tipoCob));
    DataHora(o, "criacao", criacao, criacao_Bias);
    Texto(o, "txid", txId);
    Texto(o, "location", location);
}
// The location's tipoCob tells which kind of charge it serves, "cob" or "cobv", and is turned from
// that text into the enum here.
void TREZoPIXLocation::DoReadFromJSon(const TJSONObject& o) {
    id = LerInteiro(o, "id");
    tipoCob = StringToPIXTipoCobranca(LerTexto(o, "tipoCob"));
    LerDataHora(o, "criacao", criacao, criacao_Bias);
    txId = LerTexto(o, "txid");
    location = LerTexto(o, "location");
}

// ---- payer and receiver -------------------------------------------------------------------------

void TREZoPIXDevedorRecebedorBase::Setcnpj(std::string_view v) {
    const std::string d = rtl::SomenteNumeros(v);
    if (!d.empty() && !rtl::ValidarCNPJ(d)) throw EREZoPixException("CNPJ inválido: " + std::string(v));
    fcnpj = d;
}
// Works as Setcnpj does. Neither setter clears the other's field, so changing a payer from one
// document to the other means emptying the first.
void TREZoPIXDevedorRecebedorBase::Setcpf(std::string_view v) {
    const std::string d = rtl::SomenteNumeros(v);
    if (!d.empty() && !rtl::ValidarCPF(d)) throw EREZoPixException("CPF inválido: " + std::string(v));
    fcpf = d;
}
void TREZoPIXDevedorRecebedorBase::Setnome(std::string_view v) { fnome = Corte(v, 200); }
void TREZoPIXDevedorRecebedorBase::Clear() {
    fcnpj.clear();
    fcpf.clear();
    fnome.clear();
    cep.clear();
    cidade.clear();
    email.clear();
    logradouro.clear();
    nomeFantasia.clear();
    uf.clear();
}
bool TREZoPIXDevedorRecebedorBase::IsEmpty() const {
    return fcnpj.empty() && fcpf.empty() && fnome.empty() && cep.empty() && cidade.empty() && email.empty() &&
           logradouro.empty() && nomeFantasia.empty() && uf.empty();
}
void TREZoPIXDevedorRecebedorBase::Assign(const TREZoPIXDevedorRecebedorBase& s) {
    fcnpj = s.fcnpj;
    fcpf = s.fcpf;
    fnome = s.fnome;
    cep = s.cep;
    cidade = s.cidade;
    email = s.email;
    logradouro = s.logradouro;
    nomeFantasia = s.nomeFantasia;
    uf = s.uf;
}
void TREZoPIXDevedorRecebedorBase::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "cnpj", fcnpj);
    Texto(o, "cpf", fcpf);
    Texto(o, "nome", fnome);
    Texto(o, "nomeFantasia", nomeFantasia);
    Texto(o, "email", email);
    Texto(o, "logradouro", logradouro);
    Texto(o, "cidade", cidade);
    Texto(o, "cep", cep);
    Texto(o, "uf", uf);
}
// The documents are taken without the check digits being verified, so a number the setters would
// refuse does not stop an answer from being read.
void TREZoPIXDevedorRecebedorBase::DoReadFromJSon(const TJSONObject& o) {
    fcnpj = LerTexto(o, "cnpj");
    fcpf = LerTexto(o, "cpf");
    fnome = LerTexto(o, "nome");
    nomeFantasia = LerTexto(o, "nomeFantasia");
    email = LerTexto(o, "email");
    logradouro = LerTexto(o, "logradouro");
    cidade = LerTexto(o, "cidade");
    cep = LerTexto(o, "cep");
    uf = LerTexto(o, "uf");
}

// ---- paging and the PIX list query ---------------------------------------------------------------

bool TREZoPIXPaginacao::IsEmpty() const {
    return paginaAtual == 0 && itensPorPagina == 0 && quantidadeDePaginas == 0 && quantidadeTotalDeItens == 0;
}
void TREZoPIXPaginacao::Assign(const TREZoPIXPaginacao& s) {
    paginaAtual = s.paginaAtual;
    itensPorPagina = s.itensPorPagina;
    quantidadeDePaginas = s.quantidadeDePaginas;
    quantidadeTotalDeItens = s.quantidadeTotalDeItens;
}
// Pages count from 0 and deslocamento is the number of items skipped. With 250 items, 100 per page
// and 200 skipped, the page is 200 / 100 = 2 and the count (250 + 99) / 100 = 3. An empty result
// still has one page, by the max with 1. A page size of zero or less means everything on one page:
// the total becomes the page size and the page is 0.
void TREZoPIXPaginacao::Preencher(int total, int porPagina, int deslocamento) {
    quantidadeTotalDeItens = total;
    itensPorPagina = porPagina > 0 ? porPagina : total;
    paginaAtual = porPagina > 0 ? deslocamento / porPagina : 0;
    quantidadeDePaginas = porPagina > 0 ? std::max(1, (total + porPagina - 1) / porPagina) : 1;
}
// All four numbers are written even at zero, since page 0 is the first page and a total of 0 is a
// valid answer.
void TREZoPIXPaginacao::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "itensPorPagina", itensPorPagina, true);
    Inteiro(o, "paginaAtual", paginaAtual, true);
    Inteiro(o, "quantidadeDePaginas", quantidadeDePaginas, true);
    Inteiro(o, "quantidadeTotalDeItens", quantidadeTotalDeItens, true);
}
void TREZoPIXPaginacao::DoReadFromJSon(const TJSONObject& o) {
    itensPorPagina = static_cast<int>(LerInteiro(o, "itensPorPagina"));
    paginaAtual = static_cast<int>(LerInteiro(o, "paginaAtual"));
    quantidadeDePaginas = static_cast<int>(LerInteiro(o, "quantidadeDePaginas"));
    quantidadeTotalDeItens = static_cast<int>(LerInteiro(o, "quantidadeTotalDeItens"));
}

namespace {
std::string DataHoraZ(rtl::TDateTime d) {
    // Without this test an unset limit would be formatted as the zero date. The bias of 0 below
    // writes the time as UTC.
    if (double(d) == 0) return {};
    return PixDateTimeToText(d, 0);
}
}  // namespace

void TREZoPIXParametrosConsultaPix::Clear() {
    inicio = fim = rtl::TDateTime();
    txid.clear();
    cpf.clear();
    cnpj.clear();
    txIdPresente = devolucaoPresente = false;
    paginacao.Clear();
}
void TREZoPIXParametrosConsultaPix::DoWriteToJSon(TJSONObject& o) const {
    // Both limits keep their keys when unset, with an empty text from DataHoraZ; the filters after
    // them are optional.
    Texto(o, "inicio", DataHoraZ(inicio), true);
    Texto(o, "fim", DataHoraZ(fim), true);
    Texto(o, "txid", txid);
    Flag(o, "txIdPresente", txIdPresente);
    Flag(o, "devolucaoPresente", devolucaoPresente);
    Texto(o, "cpf", cpf);
    Texto(o, "cnpj", cnpj);
    paginacao.WriteToJSon(o);
}
void TREZoPIXParametrosConsultaPix::DoReadFromJSon(const TJSONObject& o) {
    int bias = 0;
    LerDataHora(o, "inicio", inicio, bias);
    LerDataHora(o, "fim", fim, bias);
    txid = LerTexto(o, "txid");
    txIdPresente = LerFlag(o, "txIdPresente");
    devolucaoPresente = LerFlag(o, "devolucaoPresente");
    cpf = LerTexto(o, "cpf");
    cnpj = LerTexto(o, "cnpj");
    paginacao.ReadFromJSon(o);
}

void TREZoPIXConsultados::DoWriteToJSon(TJSONObject& o) const {
    parametros.WriteToJSon(o);
    pix.WriteToJSon(o);
}
// The paging inside parametros tells whether more is left to ask for: paginaAtual 0 with
// quantidadeDePaginas 1 is the last page, while 0 of 3 leaves pages 1 and 2.
void TREZoPIXConsultados::DoReadFromJSon(const TJSONObject& o) {
    parametros.ReadFromJSon(o);
    pix.ReadFromJSon(o);
}

// ---- problem -----------------------------------------------------------------------------------

void TREZoPIXViolacao::AssignSchema(const TREZoPIXSchema& s) {
    // Copies field by field after the cast; a field added to the class must be added here too, or
    // copies lose it.
    if (auto* v = dynamic_cast<const TREZoPIXViolacao*>(&s)) {
        razao = v->razao;
        propriedade = v->propriedade;
        valor = v->valor;
    }
}
void TREZoPIXViolacao::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "razao", razao);
    Texto(o, "propriedade", propriedade);
    Texto(o, "valor", valor);
}
void TREZoPIXViolacao::DoReadFromJSon(const TJSONObject& o) {
    razao = LerTexto(o, "razao");
    propriedade = LerTexto(o, "propriedade");
    valor = LerTexto(o, "valor");
}

void TREZoPIXProblema::Clear() {
    type_uri.clear();
    title.clear();
    detail.clear();
    correlationId.clear();
    status = 0;
    violacoes.Clear();
}
// Written with its three fixed keys even when nothing is set.
bool TREZoPIXProblema::IsEmpty() const { return false; }
void TREZoPIXProblema::Assign(const TREZoPIXProblema& s) {
    type_uri = s.type_uri;
    title = s.title;
    detail = s.detail;
    correlationId = s.correlationId;
    status = s.status;
    violacoes.Assign(s.violacoes);
}
// type, title and status carry the final true that keeps their keys in the document; the detail,
// the correlation id and the violations are extras.
void TREZoPIXProblema::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "type", type_uri, true);
    Texto(o, "title", title, true);
    Inteiro(o, "status", status, true);
    Texto(o, "detail", detail);
    Texto(o, "correlationId", correlationId);
    violacoes.WriteToJSon(o);
}
// The "type" key is kept in type_uri, and the violations read themselves from the same object.
void TREZoPIXProblema::DoReadFromJSon(const TJSONObject& o) {
    type_uri = LerTexto(o, "type");
    title = LerTexto(o, "title");
    status = static_cast<int>(LerInteiro(o, "status"));
    detail = LerTexto(o, "detail");
    correlationId = LerTexto(o, "correlationId");
    violacoes.ReadFromJSon(o);
}

}  // namespace quarv
