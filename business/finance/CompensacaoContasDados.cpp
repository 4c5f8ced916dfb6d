/*
 * Keeps one offset in memory and saves it: the main record, the lines of both sides, and the
 * payment and receipt rows those lines stand for. Titles come in through two lookup queries, in
 * bulk by adicionar or one at a time by validarTitulo; posting a line then writes its payment or
 * receipt, and deleting the line removes that row. Two flags steer the events: FAtualizando holds
 * back redraws, and FFiltrando marks a bulk load. Saving demands equal totals, and removing a
 * saved offset goes through a stored procedure instead of the line sets.
 */
#include "business/finance/CompensacaoContasDados.h"

#include <algorithm>
#include <functional>

#include "business/finance/AutorizacaoFinanceiro.h"
#include "common/ErrosFirebird.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBError.h"
#include "registers/Pessoas2Dados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {

constexpr int kContaCaixaCompensacao = 99999;

Currency valorCC(db::TDataSet& d, const char* c) {
    db::TField* f = d.FieldByName(c);
    return f->IsNull() ? Currency() : f->AsCurrency();
}

// A line or row set of the offset: cached, on the module's transaction.
void prepararConjunto(db::TIBDataSet& d, db::TIBTransaction& tr, const char* nome) {
    // With cached updates a Post on these sets stays in memory until the updates are applied, so a
    // query on the database does not see the new lines yet.
    d.Name = nome;
    d.SetTransaction(&tr);
    d.SetCachedUpdates(true);
}

db::TField* dinheiro(db::TDataSet& d, const char* nome, const char* rotulo) {
    // Four decimals are kept and two are shown: 12.3456 reads 12.35, yet the totals and the check
    // before saving use the full value.
    db::TField* f = AdicionarCampo(d, nome, TFieldType::ftBCD, 4, rotulo);
    f->DisplayFormat = ",0.00";
    return f;
}

bool podeManterCaixa(const TUsuario& u) { return u.Master || u.ManterCaixa; }

}  // namespace

TDMCompensacaoContas::TDMCompensacaoContas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMCompensacaoContas");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampo(t, "ID", TFieldType::ftInteger, 0, "ID", 1)->DisplayFormat = "00000";
    AdicionarCampo(t, "DATA", TFieldType::ftDate, 0, "Data", 0, true)->OnChange = [this](db::TField&) { mudouData(); };
    // Checked in OnValidate, so an unknown code raises out of the assignment itself. The handler
    // also fills in the name, which makes PESSOA the field to set from code and the name its
    // consequence.
    AdicionarCampo(t, "PESSOA", TFieldType::ftInteger, 0, "Código", 0, true)->OnValidate =
        [this](db::TField& f) { mudouPessoa(f); };
    AdicionarCampo(t, "NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome / Razão Social", 0, true)->OnChange =
        [this](db::TField& f) { mudouNome(f); };
    AdicionarCampo(t, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    // NOME_RAZAOSOCIAL comes from the join with PESSOAS and is left out here, so a changed name is
    // not written with the offset.
    DefinirSQLAtualizacao(t, "COMPENSACAO_CONTAS", {"DATA", "ID", "OBSERVACOES", "PESSOA"}, {"ID"});
    // The ID is drawn as soon as the record is created, not when it is posted, because the lines
    // copy it into COMPENSACAO_ID while the offset is still being typed.
    t.GeneratorField.Generator = "GEN_COMPENSACAO_ID";
    t.GeneratorField.Field = "ID";
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    prepararLinhas();
    FDMPessoas = ui::New<TDMPessoas2>(this, nullptr, true);
    FDMPessoas->SetMostrarInativos(false);
}

TDMCompensacaoContas::~TDMCompensacaoContas() = default;

void TDMCompensacaoContas::PesquisarPessoa() {
    if (!PessoaEditavel()) return;
    if (FDMPessoas->Pesquisar())
        TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(FDMPessoas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Each side has two sets: the visible lines, mapped onto a link table, and the rows of PAGAMENTOS
// or RECEBIMENTOS, loaded by the same :ID. The lines show amounts read from the joined payment or
// receipt; the events set here carry what is typed back to the second set.
void TDMCompensacaoContas::prepararLinhas() {
    // The receivables of the offset.
    db::TIBDataSet& r = dstCompensacaoReceber;
    prepararConjunto(r, TRLocal, "dstCompensacaoReceber");
    AdicionarCampo(r, "COMPENSACAO_ID", TFieldType::ftInteger, 0, "Compensação")->Visible = false;
    AdicionarCampo(r, "RECEBER_NUMDOC", TFieldType::ftString, 11, "Nº documento", 1, true)->OnValidate =
        [this](db::TField& f) { validarTitulo(f, false); };
    // ReadOnly is meant for typing in the grid; preencherLinha fills such fields through
    // AtribuirCalculado instead of a plain assignment.
    AdicionarCampo(r, "RECEBIMENTO_NUMREC", TFieldType::ftInteger, 0, "#")->ReadOnly = true;
    AdicionarCampo(r, "DATAREC", TFieldType::ftDate, 0, "Data");
    dinheiro(r, "JUROREC", "Juros R$")->Visible = false;
    dinheiro(r, "DESCONTO", "Desconto R$")->Visible = false;
    dinheiro(r, "VALORREC", "Valor recebido R$");
    dinheiro(r, "TAXA_COBRANCA", "Taxa cobrança R$")->Visible = false;
    AdicionarCampo(r, "PERC_COMISSAO", TFieldType::ftFloat, 0, "Comissão %")->Visible = false;
    dinheiro(r, "VALOR_COMISSAO", "Comissão R$")->Visible = false;
    AdicionarCampo(r, "CONTA", TFieldType::ftInteger, 0, "Conta", 0, true)->Visible = false;
    for (const char* c : {"RESPONSAVEL", "FORMA_PAGAMENTO", "COBRADOR"})
        AdicionarCampo(r, c, TFieldType::ftInteger, 0, c)->Visible = false;
    AdicionarCampo(r, "DATAVENCTO", TFieldType::ftDate, 0, "Vencto.")->ReadOnly = true;
    AdicionarCampo(r, "DATAEMISSAO", TFieldType::ftDate, 0, "Emissão")->ReadOnly = true;
    AdicionarCampo(r, "NOTAFISCAL", TFieldType::ftInteger, 0, "NF Nº")->ReadOnly = true;
    r.SelectSQL().SetText(
        "select CR.COMPENSACAO_ID, CR.RECEBER_NUMDOC, CR.RECEBIMENTO_NUMREC, RB.DATAREC, RB.JUROREC, RB.DESCONTO,\n"
        "RB.VALORREC, RB.TAXA_COBRANCA, RB.PERC_COMISSAO, RB.VALOR_COMISSAO, RB.CONTA, RB.RESPONSAVEL,\n"
        "RB.FORMA_PAGAMENTO, RB.COBRADOR, RC.DATAVENCTO, RC.DATAEMISSAO, NF.NUMERO NOTAFISCAL\n"
        "from COMPENSACAO_RECEBIMENTOS CR\n"
        "left join RECEBIMENTOS RB on (RB.NUMDOC = CR.RECEBER_NUMDOC and RB.NUMREC = CR.RECEBIMENTO_NUMREC)\n"
        "left join RECEBER RC on (RC.NUMDOC = CR.RECEBER_NUMDOC)\n"
        "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
        "where CR.COMPENSACAO_ID = :ID\n"
        "order by CR.RECEBER_NUMDOC, CR.RECEBIMENTO_NUMREC");
    // Just the three key columns belong to the link table. Dates and amounts come from the joins,
    // so gravarRecebimento must copy them to dstRecebimento or they would be lost at saving.
    DefinirSQLAtualizacao(r, "COMPENSACAO_RECEBIMENTOS", {"COMPENSACAO_ID", "RECEBER_NUMDOC", "RECEBIMENTO_NUMREC"},
                          {"COMPENSACAO_ID", "RECEBER_NUMDOC", "RECEBIMENTO_NUMREC"});
    r.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("COMPENSACAO_ID")->SetAsInteger(idAtual());
        d.FieldByName("DATAREC")->SetAsDateTime(dataAtual());
        for (const char* c : {"JUROREC", "DESCONTO", "VALORREC", "TAXA_COBRANCA", "VALOR_COMISSAO"})
            d.FieldByName(c)->SetAsCurrency(Currency());
        d.FieldByName("PERC_COMISSAO")->SetAsFloat(0);
        d.FieldByName("CONTA")->SetAsInteger(LerConfiguracaoInt("compensacao.conta_credito", kContaCaixaCompensacao, true, FBancoDados));
        d.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
        d.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
    };
    // Runs before the line itself is posted, so an error in writing the receipt keeps the line
    // from being posted too.
    r.BeforePost = [this](db::TDataSet& d) { gravarRecebimento(d); };
    r.BeforeDelete = [this](db::TDataSet& d) { excluirRecebimento(d); };
    r.AfterPost = [this](db::TDataSet&) { notificar(); };
    r.AfterDelete = [this](db::TDataSet&) { notificar(); };

    // The payables of the offset.
    db::TIBDataSet& p = dstCompensacaoPagar;
    prepararConjunto(p, TRLocal, "dstCompensacaoPagar");
    AdicionarCampo(p, "COMPENSACAO_ID", TFieldType::ftInteger, 0, "Compensação")->Visible = false;
    AdicionarCampo(p, "PAGAR_ID", TFieldType::ftInteger, 0, "ID", 1, true)->OnValidate =
        [this](db::TField& f) { validarTitulo(f, true); };
    AdicionarCampo(p, "PAGAMENTO_NUMPAG", TFieldType::ftInteger, 0, "#")->ReadOnly = true;
    AdicionarCampo(p, "NUMERO_DOCUMENTO", TFieldType::ftString, 60, "Nº documento")->ReadOnly = true;
    AdicionarCampo(p, "DATAPAGTO", TFieldType::ftDate, 0, "Data");
    dinheiro(p, "JUROPAGO", "Juros R$")->Visible = false;
    dinheiro(p, "DESCONTO", "Desconto R$")->Visible = false;
    dinheiro(p, "VALORPAGO", "Valor pago R$");
    AdicionarCampo(p, "CONTA", TFieldType::ftInteger, 0, "Conta", 0, true)->Visible = false;
    for (const char* c : {"FORMA_PAGAMENTO", "RESPONSAVEL"})
        AdicionarCampo(p, c, TFieldType::ftInteger, 0, c)->Visible = false;
    AdicionarCampo(p, "DATAEMISSAO", TFieldType::ftDate, 0, "Emissão")->ReadOnly = true;
    AdicionarCampo(p, "DATAVENCTO", TFieldType::ftDate, 0, "Vencimento")->ReadOnly = true;
    AdicionarCampo(p, "NOTAFISCAL", TFieldType::ftInteger, 0, "NF Nº")->ReadOnly = true;
    p.SelectSQL().SetText(
        "select CP.COMPENSACAO_ID, CP.PAGAR_ID, CP.PAGAMENTO_NUMPAG, PG.NUMERO_DOCUMENTO, PM.DATAPAGTO, PM.JUROPAGO,\n"
        "PM.DESCONTO, PM.VALORPAGO, PM.CONTA, PM.FORMA_PAGAMENTO, PM.RESPONSAVEL, PG.DATAEMISSAO, PG.DATAVENCTO,\n"
        "NF.NUMERO NOTAFISCAL\n"
        "from COMPENSACAO_PAGAMENTOS CP\n"
        "left join PAGAMENTOS PM on (PM.ID = CP.PAGAR_ID and PM.NUMPAG = CP.PAGAMENTO_NUMPAG)\n"
        "left join PAGAR PG on (PG.ID = CP.PAGAR_ID)\n"
        "left join COMPRAS CO on (CO.NUMPEDIDO = PG.COMPRA)\n"
        "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = CO.ID_NOTAFISCAL)\n"
        "where CP.COMPENSACAO_ID = :ID\n"
        "order by CP.PAGAR_ID, CP.PAGAMENTO_NUMPAG");
    DefinirSQLAtualizacao(p, "COMPENSACAO_PAGAMENTOS", {"COMPENSACAO_ID", "PAGAR_ID", "PAGAMENTO_NUMPAG"},
                          {"COMPENSACAO_ID", "PAGAR_ID", "PAGAMENTO_NUMPAG"});
    p.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("COMPENSACAO_ID")->SetAsInteger(idAtual());
        d.FieldByName("DATAPAGTO")->SetAsDateTime(dataAtual());
        for (const char* c : {"JUROPAGO", "DESCONTO", "VALORPAGO"}) d.FieldByName(c)->SetAsCurrency(Currency());
        d.FieldByName("CONTA")->SetAsInteger(LerConfiguracaoInt("compensacao.conta_debito", kContaCaixaCompensacao, true, FBancoDados));
        d.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        d.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
    };
    p.BeforePost = [this](db::TDataSet& d) { gravarPagamento(d); };
    p.BeforeDelete = [this](db::TDataSet& d) { excluirPagamento(d); };
    p.AfterPost = [this](db::TDataSet&) { notificar(); };
    p.AfterDelete = [this](db::TDataSet&) { notificar(); };

    // The payment and receipt rows the offset writes.
    db::TIBDataSet& pm = dstPagamento;
    prepararConjunto(pm, TRLocal, "dstPagamento");
    const std::vector<std::string> colunasPagamento = AdicionarCamposLista(
        pm, "ID:i NUMPAG:i DATAPAGTO:d JUROPAGO:n4 DESCONTO:n4 VALORPAGO:n4 FORMA_PAGAMENTO:i CONTA:i RESPONSAVEL:i");
    // The literal already ends with the first alias, so substr(3) cuts the three characters of the
    // leading "PM." from the joined list. An alias of another length would need another number.
    pm.SelectSQL().SetText("select PM." + JuntarColunas(colunasPagamento, "PM.").substr(3) +
                           "\nfrom PAGAMENTOS PM\n"
                           "inner join COMPENSACAO_PAGAMENTOS CP on (CP.PAGAR_ID = PM.ID and CP.PAGAMENTO_NUMPAG = PM.NUMPAG)\n"
                           "where CP.COMPENSACAO_ID = :ID");
    DefinirSQLAtualizacao(pm, "PAGAMENTOS", colunasPagamento, {"ID", "NUMPAG"});
    db::TIBDataSet& rb = dstRecebimento;
    prepararConjunto(rb, TRLocal, "dstRecebimento");
    const std::vector<std::string> colunasRecebimento = AdicionarCamposLista(
        rb, "NUMDOC:s11 NUMREC:i COBRADOR:i CONTA:i DATAREC:d DESCONTO:n4 FORMA_PAGAMENTO:i JUROREC:n4 "
            "PERC_COMISSAO:f RESPONSAVEL:i TAXA_COBRANCA:n2 VALOR_COMISSAO:n2 VALORREC:n4 CONFIRMADO:i "
            "DATA_CONFIRMACAO:d DIAS_CREDITO:i");
    rb.SelectSQL().SetText("select RB." + JuntarColunas(colunasRecebimento, "RB.").substr(3) +
                           "\nfrom RECEBIMENTOS RB\n"
                           "inner join COMPENSACAO_RECEBIMENTOS CR on (CR.RECEBER_NUMDOC = RB.NUMDOC and "
                           "CR.RECEBIMENTO_NUMREC = RB.NUMREC)\n"
                           "where CR.COMPENSACAO_ID = :ID");
    DefinirSQLAtualizacao(rb, "RECEBIMENTOS", colunasRecebimento, {"NUMDOC", "NUMREC"});
}

std::string TDMCompensacaoContas::GetSQLPrincipal() {
    return "select CC.ID, CC.DATA, CC.PESSOA, PE.NOME_RAZAOSOCIAL, CC.OBSERVACOES\n"
           "from COMPENSACAO_CONTAS CC\n"
           "inner join PESSOAS PE on (PE.CODIGO = CC.PESSOA)";
}

std::string TDMCompensacaoContas::GetTabelaLog() { return "COMPENSACAO_CONTAS"; }

void TDMCompensacaoContas::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal, &dstPagamento, &dstCompensacaoPagar, &dstRecebimento, &dstCompensacaoReceber};
}

void TDMCompensacaoContas::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    // Both queries were created with the previous database; dropping them makes filtroPagar and
    // filtroReceber build new ones at their next use.
    QyFiltroPagar.reset();
    QyFiltroReceber.reset();
    if (FDMPessoas) FDMPessoas->SetBancoDados(FBancoDados);
    for (db::TIBDataSet* d : {&dstPagamento, &dstCompensacaoPagar, &dstRecebimento, &dstCompensacaoReceber}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
}

// ---- State --------------------------------------------------------------------------------

int TDMCompensacaoContas::idAtual() const {
    const db::TField* f = TabelaPrincipal.FindField("ID");
    // Zero stands for closed, missing or null, so callers get a usable parameter value without
    // testing for it.
    return TabelaPrincipal.Active() && f && !f->IsNull() ? f->AsInteger() : 0;
}

TDateTime TDMCompensacaoContas::dataAtual() const {
    const db::TField* f = TabelaPrincipal.FindField("DATA");
    return TabelaPrincipal.Active() && f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
}

int TDMCompensacaoContas::pessoaAtual() const {
    const db::TField* f = TabelaPrincipal.FindField("PESSOA");
    return TabelaPrincipal.Active() && f && !f->IsNull() ? f->AsInteger() : 0;
}

void TDMCompensacaoContas::fecharLinhas() {
    for (db::TIBDataSet* d : {&dstCompensacaoReceber, &dstRecebimento, &dstCompensacaoPagar, &dstPagamento})
        if (d->Active()) d->Close();
}

void TDMCompensacaoContas::abrirLinhas() {
    fecharLinhas();
    if (!TabelaPrincipal.Active()) return;
    const int id = idAtual();
    TRLocal.EnsureStarted();
    FAtualizando = true;
    try {
        for (db::TIBDataSet* d : {&dstCompensacaoReceber, &dstRecebimento, &dstCompensacaoPagar, &dstPagamento}) {
            d->ParamByName("ID")->SetAsInteger(id);
            d->Open();
        }
    } catch (...) {
        FAtualizando = false;
        throw;
    }
    FAtualizando = false;
    lembrarListados();
    NotificarObservadores();
    FNomePessoa = TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString();
}

void TDMCompensacaoContas::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    // The previous offset's lines may still be open at this point. Without the flag, setting DATA
    // would run mudouData over them and rewrite their dates and their payment rows.
    FAtualizando = true;
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    FAtualizando = false;
    FNomePessoa.clear();
    // Reopening with the new ID gives open, empty sets, the state PessoaEditavel asks for before a
    // person can be chosen.
    abrirLinhas();
}

void TDMCompensacaoContas::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalAfterScroll(DataSet);
    // While saving or editing, reopening would throw away the cached lines of the offset being
    // worked on.
    if (FGravando || db::InEditModes(TabelaPrincipal.State())) return;
    abrirLinhas();
}

bool TDMCompensacaoContas::PessoaEditavel() {
    // The person is fixed once a line exists on either side, because the titles were looked up for
    // that person. Emptying both sides frees the field again.
    return db::InEditModes(TabelaPrincipal.State()) && dstCompensacaoPagar.Active() &&
           dstCompensacaoReceber.Active() && dstCompensacaoPagar.IsEmpty() && dstCompensacaoReceber.IsEmpty();
}

void TDMCompensacaoContas::mudouPessoa(db::TField& Campo) {
    if (Campo.IsNull()) {
        FNomePessoa.clear();
        definirNome("");
        return;
    }
    std::string nome;
    bool achou = false;
    ConsultarLinhas(
        "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
        [&](db::TIBSQL& q) {
            nome = q.Fields(0)->AsString();
            achou = true;
        },
        FBancoDados);
    // An unknown code raises before FNomePessoa changes, so the name of the last valid person is
    // still the reference for mudouNome.
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    FNomePessoa = nome;
    definirNome(nome);
}

void TDMCompensacaoContas::definirNome(const std::string& Nome) {
    // Setting the name fires mudouNome, which would take it for typed text and search again; the
    // flag makes that call return at once. It is lowered on failure too, or later typing would be
    // ignored.
    FNomeInterno = true;
    try {
        TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(Nome);
    } catch (...) {
        FNomeInterno = false;
        throw;
    }
    FNomeInterno = false;
}

// A typed name searches the people whose names begin with it; whatever
// happens, the name shown is the one of the person whose code is set.
void TDMCompensacaoContas::mudouNome(db::TField& Campo) {
    if (FNomeInterno) return;
    const std::string texto = rtl::Trim(Campo.AsString());
    // With "ABC" as the current name, typing "abc" searches nothing because SameText ignores case.
    // Typing "DE" does search, and a hit sets PESSOA, whose validation replaces both FNomePessoa
    // and the name shown.
    if (!texto.empty() && !rtl::SameText(texto, FNomePessoa) && PessoaEditavel() &&
        FDMPessoas->Localizar("NOME_RAZAOSOCIAL", texto, 2, true))
        TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(FDMPessoas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    // After a hit the two names agree and nothing happens; with no hit, or with the person locked
    // by existing lines, the typed text gives way to the valid name.
    if (!rtl::SameText(Campo.AsString(), FNomePessoa)) definirNome(FNomePessoa);
}

// ---- Observers ----------------------------------------------------------------------------

void TDMCompensacaoContas::RegistrarObservador(IObservadorCompensacao* Observador) {
    if (std::find(FObservadores.begin(), FObservadores.end(), Observador) == FObservadores.end())
        FObservadores.push_back(Observador);
}

void TDMCompensacaoContas::RemoverObservador(IObservadorCompensacao* Observador) {
    FObservadores.erase(std::remove(FObservadores.begin(), FObservadores.end(), Observador), FObservadores.end());
}

void TDMCompensacaoContas::NotificarObservadores() {
    // The loop walks a copy, so an observer may register or withdraw while being told without
    // disturbing the iteration.
    for (IObservadorCompensacao* o : std::vector<IObservadorCompensacao*>(FObservadores)) o->Atualizar();
}

void TDMCompensacaoContas::notificar() {
    // During a bulk load adicionar keeps the set of titles itself and rebuilds it at the end, so
    // the work per line is skipped. FAtualizando alone is milder: the titles are still relisted
    // and just the observers wait.
    if (FFiltrando) return;
    lembrarListados();
    if (!FAtualizando) NotificarObservadores();
}

// ---- Totals and numbers -------------------------------------------------------------------

Currency TDMCompensacaoContas::soma(db::TDataSet& Linhas, const char* Campo) {
    Currency total;
    if (!Linhas.Active()) return total;
    // Summing moves the cursor; the bookmark puts it back and the disabled controls keep the grids
    // still. ConciliarContas relies on this, as it asks for the total while standing on the line
    // it is about to cut.
    const db::TBookmark atual = Linhas.GetBookmark();
    Linhas.DisableControls();
    for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) total += valorCC(Linhas, Campo);
    if (Linhas.BookmarkValid(atual)) Linhas.GotoBookmark(atual);
    Linhas.EnableControls();
    return total;
}

Currency TDMCompensacaoContas::TotalPagar() { return soma(dstCompensacaoPagar, "VALORPAGO"); }
Currency TDMCompensacaoContas::TotalReceber() { return soma(dstCompensacaoReceber, "VALORREC"); }

// With payments 1 and 2 saved the result is 3; with none, max is null, coalesce gives 0 and the
// result is 1. Lines still held in the cache are not counted.
int TDMCompensacaoContas::ProximoNumeroPagamento(int PagarID) {
    int n = 1;
    ConsultarLinhas(
        "select coalesce(max(NUMPAG), 0) + 1 from PAGAMENTOS where ID = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(PagarID); },
        [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, FBancoDados);
    return n;
}

int TDMCompensacaoContas::ProximoNumeroRecebimento(const std::string& NumDoc) {
    int n = 1;
    ConsultarLinhas(
        "select coalesce(max(NUMREC), 0) + 1 from RECEBIMENTOS where NUMDOC = :NUMDOC",
        [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(NumDoc); },
        [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, FBancoDados);
    return n;
}

// ---- The titles that may enter ------------------------------------------------------------

db::TIBSQL& TDMCompensacaoContas::filtroPagar() {
    // The parameters switch conditions off while the text stays the same: a null date leaves that
    // end open, ID 0 takes every title, and a nonzero flag lifts its test. With COM_NF 1 and
    // SEM_NF 0 the rows with TEM_NF 1 remain; with both at 0 the two tests exclude each other and
    // nothing comes back. AVULSA 0 drops payables without a purchase.
    if (!QyFiltroPagar) {
        QyFiltroPagar = std::make_unique<db::TIBSQL>(FBancoDados, &TRLocal);
        // A payable has a note when its purchase has a valid fiscal note, or
        // a typed note number on a purchase of note kind 1.
        QyFiltroPagar->SQL().SetText(
            "select ID, NUMERO_DOCUMENTO, DATAVENCTO, DEVIDO, NOTAFISCAL, SITUACAO from (\n"
            "select PG.ID, PG.NUMERO_DOCUMENTO, PG.DATAVENCTO, PG.DEVIDO, PG.COMPRA,\n"
            "coalesce(NF.NUMERO, CO.NOTAFISCAL) NOTAFISCAL, NF.SITUACAO,\n"
            "iif((NF.ID_NOTAFISCAL is not null and NF.SITUACAO = 0) or\n"
            "    (CO.TIPO_NOTA_FISCAL = 1 and coalesce(CO.NOTAFISCAL, 0) > 0), 1, 0) TEM_NF\n"
            "from PAGAR PG\n"
            "left join COMPRAS CO on (CO.NUMPEDIDO = PG.COMPRA)\n"
            "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = CO.ID_NOTAFISCAL)\n"
            "where PG.QUITADO = 'N' and PG.FORNECEDOR = :CODIGO\n"
            "and (cast(:DATA_INICIAL as date) is null or PG.DATAVENCTO >= :DATA_INICIAL)\n"
            "and (cast(:DATA_FINAL as date) is null or PG.DATAVENCTO <= :DATA_FINAL)\n"
            "and (:ID = 0 or PG.ID = :ID)) T\n"
            "where (:COM_NF <> 0 or T.TEM_NF = 0) and (:SEM_NF <> 0 or T.TEM_NF = 1)\n"
            "and (:AVULSA <> 0 or T.COMPRA is not null)\n"
            "order by DATAVENCTO, ID");
    }
    return *QyFiltroPagar;
}

db::TIBSQL& TDMCompensacaoContas::filtroReceber() {
    if (!QyFiltroReceber) {
        QyFiltroReceber = std::make_unique<db::TIBSQL>(FBancoDados, &TRLocal);
        // Here the note test needs no derived column. For a title without a note "is not null" is
        // false, so the whole test is false rather than unknown, and COM_NF 0 keeps the title. A
        // note whose SITUACAO is another number than 0 counts as no note, though its number is
        // still returned. AVULSA 0 drops receivables without NUMFATURA.
        QyFiltroReceber->SQL().SetText(
            "select RC.NUMDOC, RC.DATAVENCTO, RC.VALOR_DEVIDO, NF.NUMERO NOTAFISCAL\n"
            "from RECEBER RC\n"
            "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
            "where RC.SITUACAO not in (1, 4) and RC.CLIENTE = :CODIGO\n"
            "and (cast(:DATA_INICIAL as date) is null or RC.DATAVENCTO >= :DATA_INICIAL)\n"
            "and (cast(:DATA_FINAL as date) is null or RC.DATAVENCTO <= :DATA_FINAL)\n"
            "and (:temNUMDOC = 0 or RC.NUMDOC = :NUMDOC)\n"
            "and (:COM_NF <> 0 or not (NF.ID_NOTAFISCAL is not null and NF.SITUACAO = 0))\n"
            "and (:SEM_NF <> 0 or (NF.ID_NOTAFISCAL is not null and NF.SITUACAO = 0))\n"
            "and (:AVULSA <> 0 or RC.NUMFATURA is not null)\n"
            "order by RC.DATAVENCTO, RC.NUMDOC");
    }
    return *QyFiltroReceber;
}

namespace {

void limites(db::TIBSQL& q, TDateTime inicial, TDateTime final_) {
    for (auto [nome, d] : {std::pair{"DATA_INICIAL", inicial}, std::pair{"DATA_FINAL", final_}}) {
        // A date of 0 means no limit: the cleared parameter is null, which makes the first half of
        // the matching SQL condition true for all rows.
        if (d > 0) q.ParamByName(nome)->SetAsDate(d);
        else q.ParamByName(nome)->Clear();
    }
}

void filtrosNota(db::TIBSQL& q, bool Configuracao, db::TIBDatabase* bd) {
    // Without Configuracao the settings are not read and the three flags become 1, which lets a
    // typed title in whatever its note. Otherwise they are read at each run, so a box ticked in
    // the window counts from the next lookup.
    q.ParamByName("COM_NF")->SetAsInteger(
        !Configuracao || LerConfiguracaoBool("compensacao.adicionar.contas_com_nota_fiscal", true, false, bd));
    q.ParamByName("SEM_NF")->SetAsInteger(
        !Configuracao || LerConfiguracaoBool("compensacao.adicionar.contas_sem_nota_fiscal", true, false, bd));
    q.ParamByName("AVULSA")->SetAsInteger(
        !Configuracao || LerConfiguracaoBool("compensacao.adicionar.contas_avulsas", true, false, bd));
}

}  // namespace

void TDMCompensacaoContas::AdicionarContas(int Tipo, TDateTime DataInicial, TDateTime DataFinal) {
    // Values other than 0, 1 and 2 add nothing. Observers are told once here, after both sides,
    // because adicionar keeps them quiet for each line.
    if (Tipo == 0 || Tipo == 1) AdicionarContasPagar(DataInicial, DataFinal);
    if (Tipo == 0 || Tipo == 2) AdicionarContasReceber(DataInicial, DataFinal);
    NotificarObservadores();
}

void TDMCompensacaoContas::AdicionarContasPagar(TDateTime DataInicial, TDateTime DataFinal) {
    adicionar(true, DataInicial, DataFinal);
}

void TDMCompensacaoContas::AdicionarContasReceber(TDateTime DataInicial, TDateTime DataFinal) {
    adicionar(false, DataInicial, DataFinal);
}

// The lookup of one side run for the offset's person: every open title in
// the range as the settings allow (Titulo empty), or the one typed.
db::TIBSQL& TDMCompensacaoContas::abrirFiltro(bool Pagar, TDateTime DataInicial, TDateTime DataFinal,
                                               const std::string& Titulo) {
    // The query object is shared by the bulk load and the check of typed titles, so opening it
    // ends any run in progress on that side. Callers get it on the first row, or at Eof when
    // nothing matched, and close it themselves.
    db::TIBSQL& q = Pagar ? filtroPagar() : filtroReceber();
    TRLocal.EnsureStarted();
    q.Close();
    limites(q, DataInicial, DataFinal);
    if (Pagar) {
        q.ParamByName("ID")->SetAsInteger(Titulo.empty() ? 0 : rtl::StrToIntDef(Titulo, 0));
    } else {
        q.ParamByName("temNUMDOC")->SetAsInteger(Titulo.empty() ? 0 : 1);
        q.ParamByName("NUMDOC")->SetAsString(Titulo);
    }
    q.ParamByName("CODIGO")->SetAsInteger(pessoaAtual());
    filtrosNota(q, Titulo.empty(), FBancoDados);
    q.ExecQuery();
    return q;
}

// A line from the lookup's current row: the title's due date, note and
// document, its next payment or receipt number, the offset's date and the
// whole open amount.
void TDMCompensacaoContas::preencherLinha(db::TDataSet& Linha, db::TIBSQL& q, bool Pagar) {
    if (Pagar) AtribuirCalculado(*Linha.FieldByName("NUMERO_DOCUMENTO"), q.FieldByName("NUMERO_DOCUMENTO")->Value());
    AtribuirCalculado(*Linha.FieldByName("DATAVENCTO"), q.FieldByName("DATAVENCTO")->Value());
    if (q.FieldByName("NOTAFISCAL")->AsInteger() > 0)
        AtribuirCalculado(*Linha.FieldByName("NOTAFISCAL"), q.FieldByName("NOTAFISCAL")->Value());
    const int numero = Pagar ? ProximoNumeroPagamento(q.FieldByName("ID")->AsInteger())
                             : ProximoNumeroRecebimento(q.FieldByName("NUMDOC")->AsString());
    AtribuirCalculado(*Linha.FieldByName(Pagar ? "PAGAMENTO_NUMPAG" : "RECEBIMENTO_NUMREC"), rtl::Variant(numero));
    Linha.FieldByName(Pagar ? "DATAPAGTO" : "DATAREC")->SetAsDateTime(dataAtual());
    Linha.FieldByName(Pagar ? "VALORPAGO" : "VALORREC")
        ->SetAsCurrency(q.FieldByName(Pagar ? "DEVIDO" : "VALOR_DEVIDO")->AsCurrency());
}

void TDMCompensacaoContas::adicionar(bool Pagar, TDateTime DataInicial, TDateTime DataFinal) {
    db::TIBDataSet& linhas = Pagar ? dstCompensacaoPagar : dstCompensacaoReceber;
    const char* chave = Pagar ? "PAGAR_ID" : "RECEBER_NUMDOC";
    const char* coluna = Pagar ? "ID" : "NUMDOC";
    std::set<std::string>& listados = Pagar ? FPagarListados : FReceberListados;
    // FFiltrando turns off validarTitulo, which setting the key would otherwise trigger; it would
    // close and rerun the very query being walked here. It also silences notificar until the end.
    FAtualizando = FFiltrando = true;
    db::TIBSQL& q = abrirFiltro(Pagar, DataInicial, DataFinal, "");
    try {
        for (; !q.Eof(); q.Next()) {
            const std::string titulo = q.FieldByName(coluna)->AsString();
            // insert reports whether the title is new, so the test and the bookkeeping are one
            // step. With 10 listed and 10 and 12 found, 10 is skipped and 12 becomes a line.
            if (!listados.insert(titulo).second) continue;
            linhas.Append();
            linhas.FieldByName(chave)->SetAsString(titulo);
            preencherLinha(linhas, q, Pagar);
            linhas.Post();
        }
    } catch (...) {
        // Lines posted before the error stay. The unfinished one is cancelled, and as its title is
        // already in the set, lembrarListados has to rebuild the set from the lines that remain.
        if (db::InEditModes(linhas.State())) linhas.Cancel();
        q.Close();
        FAtualizando = FFiltrando = false;
        lembrarListados();
        throw;
    }
    q.Close();
    FAtualizando = FFiltrando = false;
    lembrarListados();
}

// A title typed by hand: open and of the offset's person, whatever the
// settings; a title already listed is refused at once (both lines would
// draw one payment or receipt number and the save would fail).
void TDMCompensacaoContas::validarTitulo(db::TField& Campo, bool Pagar) {
    if (FFiltrando || Campo.IsNull() || Campo.AsString().empty()) return;
    recusarRepetido(Campo, (Pagar ? FPagarListados : FReceberListados).count(Campo.AsString()) > 0);
    // Dates of 0 open the whole due range, and a title that is not empty sets the note flags
    // aside. The offset's person and the open state still restrict the lookup.
    db::TIBSQL& q = abrirFiltro(Pagar, 0, 0, Campo.AsString());
    if (q.Eof()) {
        q.Close();
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    }
    try {
        preencherLinha(Campo.DataSet(), q, Pagar);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

void TDMCompensacaoContas::recusarRepetido(db::TField& Campo, bool Listado) {
    const rtl::Variant antigo = Campo.DataSet().State() == db::TDataSetState::dsEdit ? Campo.OldValue() : rtl::Variant();
    if (Listado && !(!antigo.IsNull() && rtl::VarToStr(antigo) == Campo.AsString()))
        throw rtl::Exception(rtl::Format("%s '%s' já lançado", {Campo.DisplayLabel(), Campo.AsString()}));
}

void TDMCompensacaoContas::lembrarListados() {
    auto ler = [](db::TIBDataSet& d, const char* campo, std::set<std::string>& listados) {
        // Keys are kept as text for both sides, although PAGAR_ID is an integer, so one lambda and
        // one set type serve both. Whoever searches the sets must use AsString too.
        listados.clear();
        if (!d.Active()) return;
        const db::TBookmark atual = d.GetBookmark();
        d.DisableControls();
        for (d.First(); !d.Eof(); d.Next()) listados.insert(d.FieldByName(campo)->AsString());
        if (d.BookmarkValid(atual)) d.GotoBookmark(atual);
        d.EnableControls();
    };
    ler(dstCompensacaoPagar, "PAGAR_ID", FPagarListados);
    ler(dstCompensacaoReceber, "RECEBER_NUMDOC", FReceberListados);
}

// ---- The payment and receipt rows of the lines --------------------------------------------

void TDMCompensacaoContas::gravarPagamento(db::TDataSet& Linha) {
    db::TIBDataSet& pm = dstPagamento;
    const int id = Linha.FieldByName("PAGAR_ID")->AsInteger();
    const int numero = Linha.FieldByName("PAGAMENTO_NUMPAG")->AsInteger();
    // The line is posted again when its date or amount changes, and the row it already produced
    // must then be updated, not added a second time. Title and number together identify that row.
    if (pm.Active() && pm.Locate("ID;NUMPAG", {rtl::Variant(id), rtl::Variant(numero)})) {
        pm.Edit();
    } else {
        pm.Append();
        pm.FieldByName("ID")->SetAsInteger(id);
        pm.FieldByName("NUMPAG")->SetAsInteger(numero);
    }
    for (const char* c : {"DATAPAGTO", "JUROPAGO", "DESCONTO", "VALORPAGO", "FORMA_PAGAMENTO", "CONTA", "RESPONSAVEL"})
        pm.FieldByName(c)->SetValue(Linha.FieldByName(c)->Value());
    pm.Post();
}

void TDMCompensacaoContas::gravarRecebimento(db::TDataSet& Linha) {
    db::TIBDataSet& rb = dstRecebimento;
    const std::string numdoc = Linha.FieldByName("RECEBER_NUMDOC")->AsString();
    const int numero = Linha.FieldByName("RECEBIMENTO_NUMREC")->AsInteger();
    if (rb.Active() && rb.Locate("NUMDOC;NUMREC", {rtl::Variant(numdoc), rtl::Variant(numero)})) {
        rb.Edit();
    } else {
        rb.Append();
        rb.FieldByName("NUMDOC")->SetAsString(numdoc);
        rb.FieldByName("NUMREC")->SetAsInteger(numero);
    }
    for (const char* c : {"DATAREC", "JUROREC", "DESCONTO", "TAXA_COBRANCA", "PERC_COMISSAO", "VALOR_COMISSAO",
                          "VALORREC", "FORMA_PAGAMENTO", "CONTA", "COBRADOR", "RESPONSAVEL"})
        rb.FieldByName(c)->SetValue(Linha.FieldByName(c)->Value());
    rb.FieldByName("DIAS_CREDITO")->SetAsInteger(0);
    // An offset receipt is confirmed at once.
    rb.FieldByName("CONFIRMADO")->SetAsInteger(1);
    rb.FieldByName("DATA_CONFIRMACAO")->SetValue(Linha.FieldByName("DATAREC")->Value());
    rb.Post();
}

void TDMCompensacaoContas::excluirPagamento(db::TDataSet& Linha) {
    db::TIBDataSet& pm = dstPagamento;
    if (pm.Active() && pm.Locate("ID;NUMPAG", {Linha.FieldByName("PAGAR_ID")->Value(),
                                               Linha.FieldByName("PAGAMENTO_NUMPAG")->Value()}))
        pm.Delete();
}

void TDMCompensacaoContas::excluirRecebimento(db::TDataSet& Linha) {
    db::TIBDataSet& rb = dstRecebimento;
    if (rb.Active() && rb.Locate("NUMDOC;NUMREC", {Linha.FieldByName("RECEBER_NUMDOC")->Value(),
                                                   Linha.FieldByName("RECEBIMENTO_NUMREC")->Value()}))
        rb.Delete();
}

// The offset's date is the date of every line.
void TDMCompensacaoContas::mudouData() {
    if (FAtualizando) return;
    const TDateTime d = dataAtual();
    FAtualizando = true;
    try {
        for (auto [linhas, campo] : {std::pair{&dstCompensacaoReceber, "DATAREC"}, std::pair{&dstCompensacaoPagar, "DATAPAGTO"}}) {
            if (!linhas->Active()) continue;
            for (linhas->First(); !linhas->Eof(); linhas->Next()) {
                // Each Post runs BeforePost, so the payment or receipt takes the new date together
                // with its line. A date typed on a single line is overwritten. Observers are not
                // told, as the amounts do not change.
                linhas->Edit();
                linhas->FieldByName(campo)->SetAsDateTime(d);
                linhas->Post();
            }
        }
    } catch (...) {
        FAtualizando = false;
        throw;
    }
    FAtualizando = false;
}

// ---- Balancing ----------------------------------------------------------------------------

void TDMCompensacaoContas::ConciliarContas() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    db::TIBDataSet& r = dstCompensacaoReceber;
    db::TIBDataSet& p = dstCompensacaoPagar;
    if (!r.Active() || r.IsEmpty()) throw rtl::Exception("Nenhuma conta a receber foi relacionada.");
    if (!p.Active() || p.IsEmpty()) throw rtl::Exception("Nenhuma conta a pagar foi relacionada.");
    FAtualizando = true;
    // The larger side loses whole lines from its end while it stays at or
    // above the other; the last line kept takes the exact difference.
    auto aparar = [](db::TIBDataSet& lado, const char* campo, const std::function<Currency()>& total, Currency outro) {
        lado.Last();
        Currency t = total();
        while (outro < t && !lado.IsEmpty()) {
            const Currency v = valorCC(lado, campo);
            // An exact fit is not greater, so it goes to the delete branch: a total of 180 against
            // 150 with a last line of 30 removes that line whole rather than leaving a line of
            // zero.
            if (outro > t - v) {
                lado.Edit();
                lado.FieldByName(campo)->SetAsCurrency(v - (t - outro));
                lado.Post();
            } else {
                lado.Delete();
                lado.Last();
            }
            t = total();
        }
    };
    try {
        // Take payables of 100, 50 and 30 against receivables of 120. The total is 180, and
        // without the 30 it would be 150, still not below 120, so that line is deleted. Without
        // the 50 it would be 100, so that line is cut by 150 - 120 and keeps 20. The second call
        // then finds equal totals and does nothing. When the payables are the smaller side, the
        // first call does nothing and the second trims the receivables.
        aparar(p, "VALORPAGO", [this] { return TotalPagar(); }, TotalReceber());
        aparar(r, "VALORREC", [this] { return TotalReceber(); }, TotalPagar());
    } catch (...) {
        FAtualizando = false;
        throw;
    }
    FAtualizando = false;
    NotificarObservadores();
}

// ---- Save and reversal --------------------------------------------------------------------

void TDMCompensacaoContas::AntesGravar(bool& Cancelar) {
    TDMCadastroQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // A line still being typed is posted first, so its amount counts in the totals and its payment
    // or receipt row is written.
    for (db::TIBDataSet* d : {&dstCompensacaoPagar, &dstCompensacaoReceber})
        if (db::InEditModes(d->State())) d->Post();
    // Compared to the last of the four decimals: 100.0010 against 100.0000 is refused although
    // both read 100.00. Two sides without lines both total zero and pass.
    if (TotalReceber() != TotalPagar()) throw rtl::Exception("Totais de contas a pagar e receber não conferem");
}

void TDMCompensacaoContas::AntesConfirmar() {
    TDMCadastroQUARV::AntesConfirmar();
    db::TIBSQL q(FBancoDados, &TRLocal);
    // The received amount of a title is recomputed from all its receipts, not increased, so
    // running this again gives the same result: receipts of 30 and 70 make 100. It shares TRLocal
    // with the receipts, so both are confirmed or undone together.
    q.SQL().SetText("update RECEBER set VALORREC = (select sum(VALORREC) from RECEBIMENTOS where NUMDOC = "
                    "RECEBER.NUMDOC) where NUMDOC = :NUMDOC");
    db::TIBDataSet& rb = dstRecebimento;
    for (rb.First(); !rb.Eof(); rb.Next()) {
        q.ParamByName("NUMDOC")->SetAsString(rb.FieldByName("NUMDOC")->AsString());
        q.ExecQuery();
    }
}

bool TDMCompensacaoContas::Excluir() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return false;
    const int id = idAtual();
    const int pessoa = pessoaAtual();
    // A user without the right needs someone who has it. A result under 1 ends the method before
    // any data is touched. In the request text person 42 appears as [00042].
    if (!podeManterCaixa(Usuario)) {
        const int autorizador = AutorizarOperacao(
            Owner(), FBancoDados, podeManterCaixa,
            rtl::Format("Excluir compensação %d: %s [%5.5d]",
                        {id, TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString(), pessoa}));
        if (autorizador < 1) return false;
        // Holds the authoriser for this one reversal. The paths out below reset it, so a later
        // operation does not inherit the authorisation.
        FSupervisor = autorizador;
    }
    try {
        db::TTransactionGuard guarda(TRLocal);
        db::TIBSQL q(FBancoDados, &TRLocal);
        // The procedure does the reversal in the database, so the BeforeDelete handlers of the
        // lines do not run.
        q.SQL().SetText("execute procedure SP_ESTORNAR_COMPENSACAO :COMPENSACAO_ID");
        q.ParamByName("COMPENSACAO_ID")->SetAsInteger(id);
        q.ExecQuery();
        const std::string chave = GetChavePrincipal();
        const std::string justificativa = GetJustificativaExclusao();
        // Written on TRLocal ahead of the commit, so the log entry and the reversal are confirmed
        // together.
        if (!FDesabilitarLog) GravarLog(1, TabelaPrincipal.State(), chave, justificativa, &TRLocal);
        fecharLinhas();
        guarda.Commit();
    } catch (const db::EIBError& e) {
        FSupervisor = 0;
        MostrarErroFirebird(e);
        return false;
    } catch (const std::exception& e) {
        FSupervisor = 0;
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return false;
    }
    FSupervisor = 0;
    Atualizar();
    return true;
}

}  // namespace quarv
