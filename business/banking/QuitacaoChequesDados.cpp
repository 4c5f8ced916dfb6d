/*
 * Keeps a station's rows of QTCHEQUES in an editable dataset and settles the cheques they name.
 * Setting NUMLANCTO on a row, by hand or from Adicionar, makes preencher copy the cheque's data
 * into it; a post or delete then goes through gravar, which commits it and calls AoAlterar. The
 * list lives in FTransacao, while Quitar writes to CHEQUES in a transaction of its own, so an
 * error there leaves the list as it was. After a successful settlement Quitar calls NovaQuitacao,
 * which empties the list and opens it again.
 */
#include "business/banking/QuitacaoChequesDados.h"

#include <cmath>

#include "business/banking/ValoresBanco.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

TDMQuitacaoCheques::TDMQuitacaoCheques(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, std::string Estacao)
    : ui::TComponent(AOwner),
      FBancoDados(BancoDados ? BancoDados : GetBancoDados()),
      FEstacao(Estacao.empty() ? rtl::Copy(NomeComputador(), 1, 63) : std::move(Estacao)) {
    SetName("DMQuitacaoCheques");
    FTransacao = NovaTransacao(FBancoDados);
    db::TIBDataSet& q = QyQtCheques;
    q.SetDatabase(FBancoDados);
    q.SetTransaction(FTransacao.get());
    // Without cached updates a Post runs InsertSQL or ModifySQL at once, which is what lets gravar
    // commit row by row.
    q.SetCachedUpdates(false);
    AdicionarCampo(q, "ESTACAO", TFieldType::ftString, 63, "Estação")->Visible = false;
    AdicionarCampo(q, "NUMLANCTO", TFieldType::ftInteger, 0, "Lançamento", 0, true)->DisplayFormat = "00000";
    AdicionarCampo(q, "NUMCHEQUE", TFieldType::ftInteger, 0, "Cheque nº")->DisplayFormat = "000000";
    AdicionarCampo(q, "DATAVENCTO", TFieldType::ftDate, 0, "Vencimento");
    AdicionarCampo(q, "VALOR", TFieldType::ftBCD, 4, "Valor R$");
    AdicionarCampo(q, "JUROS", TFieldType::ftBCD, 4, "Juros R$");
    AdicionarCampo(q, "DESCONTO", TFieldType::ftBCD, 4, "Desconto R$");
    q.AddField("VALORTOTAL", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated)->SetDisplayLabel("Total R$");
    for (const char* c : {"VALOR", "JUROS", "DESCONTO", "VALORTOTAL"}) q.FieldByName(c)->DisplayFormat = ",0.00";
    q.SelectSQL().SetText(
        "select ESTACAO, NUMLANCTO, NUMCHEQUE, DATAVENCTO, VALOR, JUROS, DESCONTO from QTCHEQUES\n"
        "where ESTACAO = :ESTACAO order by DATAVENCTO, NUMLANCTO");
    q.InsertSQL().SetText(
        "insert into QTCHEQUES (ESTACAO, NUMLANCTO, NUMCHEQUE, DATAVENCTO, VALOR, JUROS, DESCONTO)\n"
        "values (:ESTACAO, :NUMLANCTO, :NUMCHEQUE, :DATAVENCTO, :VALOR, :JUROS, :DESCONTO)");
    // The OLD_ parameters carry the key as it was before the edit, so a row whose NUMLANCTO was
    // retyped is still found.
    q.ModifySQL().SetText(
        "update QTCHEQUES set NUMLANCTO = :NUMLANCTO, NUMCHEQUE = :NUMCHEQUE, DATAVENCTO = :DATAVENCTO,\n"
        "VALOR = :VALOR, JUROS = :JUROS, DESCONTO = :DESCONTO\n"
        "where ESTACAO = :OLD_ESTACAO and NUMLANCTO = :OLD_NUMLANCTO");
    q.DeleteSQL().SetText("delete from QTCHEQUES where ESTACAO = :OLD_ESTACAO and NUMLANCTO = :OLD_NUMLANCTO");
    // The total is VALOR + JUROS - DESCONTO, rounded to cents because the fields hold four
    // decimals: 100 + 1.50 - 0.25 gives 101.25, and 100.0060 gives 100.01.
    q.OnCalcFields = [](db::TDataSet& d) {
        const Currency t = Moeda(*d.FieldByName("VALOR")) + Moeda(*d.FieldByName("JUROS")) -
                           Moeda(*d.FieldByName("DESCONTO"));
        d.FieldByName("VALORTOTAL")->SetAsCurrency(Currency::FromDoubleHalfUp(std::round(t.ToDouble() * 100) / 100));
    };
    // A new row needs the station's name, or the select, which filters by ESTACAO, would not bring
    // it back. The zeros keep the amounts from starting as null.
    q.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("ESTACAO")->SetAsString(FEstacao);
        for (const char* c : {"VALOR", "JUROS", "DESCONTO"}) d.FieldByName(c)->SetAsCurrency(Currency());
    };
    q.FieldByName("NUMLANCTO")->OnChange = [this](db::TField& f) { preencher(f); };
    q.AfterPost = [this](db::TDataSet&) { gravar(); };
    q.AfterDelete = [this](db::TDataSet&) { gravar(); };
}

TDMQuitacaoCheques::~TDMQuitacaoCheques() {
    // Members are destroyed in reverse order of declaration, FTransacao before QyQtCheques, so the
    // dataset is closed here while its transaction still exists.
    QyQtCheques.Close();
    // Every post and delete was committed as it was made.
    if (FTransacao) db::RollbackQuietly(*FTransacao);
}

// What is posted stays for the station (until settled or given up).
void TDMQuitacaoCheques::gravar() {
    // CommitRetaining makes the row permanent but keeps the transaction's context, so the open
    // dataset does not lose its cursor.
    if (FTransacao->InTransaction()) FTransacao->CommitRetaining();
    if (AoAlterar) AoAlterar();
}

// Runs on each change of NUMLANCTO and copies the cheque's number, due date and amounts into the
// row before it is posted. TIPO and SITUACAO are not looked at, so a number typed by hand can
// bring a cheque that Adicionar's query would leave out. A cleared number returns early and leaves
// the other fields as they are.
void TDMQuitacaoCheques::preencher(db::TField& Campo) {
    if (Campo.IsNull()) return;
    db::TDataSet& q = Campo.DataSet();
    ConsultarLinhas(
        "select NUMCHEQUE, DATAVENCTO, VALOR, JUROS, DESCONTO from CHEQUES where NUMLANCTO = :NUMLANCTO",
        [&](db::TIBSQL& s) { s.ParamByName("NUMLANCTO")->SetAsInteger(Campo.AsInteger()); },
        [&](db::TIBSQL& s) {
            for (const char* c : {"NUMCHEQUE", "DATAVENCTO", "VALOR", "JUROS", "DESCONTO"}) {
                db::TField* o = s.FieldByName(c);
                db::TField* d = q.FieldByName(c);
                if (o->IsNull()) d->Clear();
                else d->SetAsVariant(o->AsVariant());
            }
        },
        FBancoDados);
}

void TDMQuitacaoCheques::NovaQuitacao() {
    db::TIBDataSet& q = QyQtCheques;
    // A row still being typed is given up, not posted, before the list is deleted.
    if (q.Active()) {
        q.Cancel();
        q.Close();
    }
    FTransacao->EnsureStarted();
    db::TIBSQL limpar(FBancoDados, FTransacao.get());
    limpar.SQL().SetText("delete from QTCHEQUES where ESTACAO = :ESTACAO");
    limpar.ParamByName("ESTACAO")->SetAsString(FEstacao);
    limpar.ExecQuery();
    // The deletion is committed before the reopening, so the emptied list does not depend on a
    // later post to become permanent.
    FTransacao->CommitRetaining();
    q.ParamByName("ESTACAO")->SetAsString(FEstacao);
    q.Open();
    // All rows are fetched so that RecordCount, which Quitar uses for the progress bar, counts the
    // whole list and not just the part read so far.
    q.FetchAll();
}

// A date of zero or less counts as no date, the same test Adicionar makes. So (0, 0, 0, 0) gives
// true and (0, 0, 0, 703) gives false.
bool TDMQuitacaoCheques::FiltroVazio(TDateTime VencimentoInicial, TDateTime VencimentoFinal, int Lote, int Cheque) {
    return VencimentoInicial <= 0 && VencimentoFinal <= 0 && Lote == 0 && Cheque == 0;
}

// Reads the matching entry numbers first, then appends them one by one, leaving preencher to load
// the amounts and gravar to commit. Returns how many rows were really added.
int TDMQuitacaoCheques::Adicionar(TDateTime VencimentoInicial, TDateTime VencimentoFinal, int Lote, int Cheque,
                                  ui::TProgressBar* Barra, ui::TLabel* Rotulo) {
    db::TIBDataSet& q = QyQtCheques;
    if (!q.Active()) NovaQuitacao();
    // Posts a row still being edited, so that the query's "not exists" on QTCHEQUES already sees
    // it.
    q.CheckBrowseMode();
    std::vector<int> cheques;
    ConsultarLinhas(
        "select CH.NUMLANCTO from CHEQUES CH\n"
        "where CH.TIPO = 'R' and CH.SITUACAO in (0, 2)\n"
        "and (:LOTE = 0 or exists(select 1 from ITENSLOTECHQ IL where IL.NUMERO = :LOTE and IL.NUMLANCTO = "
        "CH.NUMLANCTO))\n"
        "and (CH.DATAVENCTO >= :VENCIMENTO_INICIAL or :TEM_INICIAL = 0)\n"
        "and (CH.DATAVENCTO <= :VENCIMENTO_FINAL or :TEM_FINAL = 0)\n"
        "and (CH.NUMCHEQUE = :NUMCHEQUE or :NUMCHEQUE = 0)\n"
        "and not exists(select 1 from QTCHEQUES QT where QT.ESTACAO = :ESTACAO and QT.NUMLANCTO = CH.NUMLANCTO)\n"
        "order by CH.DATAVENCTO, CH.NUMLANCTO",
        [&](db::TIBSQL& s) {
            s.ParamByName("LOTE")->SetAsInteger(Lote);
            // The time of day is dropped, so a limit of 5 May 14:30 means 5 May. An absent limit
            // is sent as 0 just to fill the parameter; TEM_INICIAL = 0 is what turns the condition
            // off.
            s.ParamByName("VENCIMENTO_INICIAL")->SetAsDate(VencimentoInicial > 0 ? std::floor(VencimentoInicial) : 0);
            s.ParamByName("TEM_INICIAL")->SetAsInteger(VencimentoInicial > 0 ? 1 : 0);
            s.ParamByName("VENCIMENTO_FINAL")->SetAsDate(VencimentoFinal > 0 ? std::floor(VencimentoFinal) : 0);
            s.ParamByName("TEM_FINAL")->SetAsInteger(VencimentoFinal > 0 ? 1 : 0);
            s.ParamByName("NUMCHEQUE")->SetAsInteger(Cheque);
            s.ParamByName("ESTACAO")->SetAsString(FEstacao);
        },
        [&](db::TIBSQL& s) { cheques.push_back(s.Fields(0)->AsInteger()); }, FBancoDados);
    if (Rotulo) Rotulo->SetVisible(true);
    if (Barra) {
        Barra->SetPosition(0);
        Barra->SetMax(static_cast<int>(cheques.size()));
        Barra->SetVisible(true);
    }
    int adicionados = 0;
    q.DisableControls();
    try {
        for (int n : cheques) {
            // ProcessMessages below lets window events run between rows, so the list is looked up
            // again before adding the number.
            if (!q.Locate("NUMLANCTO", n)) {
                q.Append();
                q.FieldByName("NUMLANCTO")->SetAsInteger(n);
                q.Post();
                ++adicionados;
            }
            if (Barra) Barra->StepBy(1);
            ui::Application().ProcessMessages();
        }
    } catch (...) {
        // Only the row in progress is dropped; those already posted were committed by gravar and
        // stay in the list.
        q.Cancel();
        q.EnableControls();
        if (Rotulo) Rotulo->SetVisible(false);
        if (Barra) Barra->SetVisible(false);
        throw;
    }
    // Reopening puts the new rows in the select's order, by due date and entry number, instead of
    // the order they were appended in.
    q.Close();
    q.Open();
    q.FetchAll();
    q.EnableControls();
    if (Rotulo) Rotulo->SetVisible(false);
    if (Barra) Barra->SetVisible(false);
    return adicionados;
}

// A row being inserted counts as content even before it is posted, so Quitar calls CheckBrowseMode
// before asking.
bool TDMQuitacaoCheques::Vazia() {
    db::TIBDataSet& q = QyQtCheques;
    return !q.Active() || (q.IsEmpty() && q.State() != db::TDataSetState::dsInsert);
}

Currency TDMQuitacaoCheques::Total() {
    Currency t;
    db::TIBDataSet& q = QyQtCheques;
    if (!q.Active() || q.IsEmpty()) return t;
    // Walking the rows would post or disturb a row being edited, so outside browse mode there is
    // no bookmark and the total returned is zero.
    const db::TBookmark marca = q.State() == db::TDataSetState::dsBrowse ? q.GetBookmark() : 0;
    if (!marca) return t;
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) t += Moeda(*q.FieldByName("VALORTOTAL"));
    q.GotoBookmark(marca);
    q.EnableControls();
    return t;
}

// Checks date and list, then updates the cheques one by one and commits once after the last, so
// that an error on the third also undoes the first two.
void TDMQuitacaoCheques::Quitar(TDateTime Data, const std::string& Favorecido, const std::string& Telefone,
                                ui::TProgressBar* Barra, ui::TLabel* Rotulo) {
    if (Data <= 0) throw rtl::Exception("Data da quitação não pode ser nula");
    db::TIBDataSet& q = QyQtCheques;
    // Settles the state of a pending row first: a changed one is posted and takes part in the
    // settlement, an untouched new one is dropped.
    if (q.Active()) q.CheckBrowseMode();
    if (Vazia()) throw rtl::Exception("Seleção vazia");
    auto transacao = NovaTransacao(FBancoDados);
    db::TIBSQL existe(FBancoDados, transacao.get());
    existe.SQL().SetText("select NUMLANCTO from CHEQUES where NUMLANCTO = :NUMLANCTO");
    db::TIBSQL atualizar(FBancoDados, transacao.get());
    atualizar.SQL().SetText(
        "update CHEQUES set JUROS = :JUROS, DESCONTO = :DESCONTO, SITUACAO = 1, DATA_SITUACAO = :DATA,\n"
        "FAVORECIDO = coalesce(:FAVORECIDO, FAVORECIDO), TELEFONE = coalesce(:TELEFONE, TELEFONE)\n"
        "where NUMLANCTO = :NUMLANCTO");
    // Blanks are trimmed before the cut to 40 and 30 characters, so a payee of spaces alone
    // becomes empty and is sent as null, and the coalesce in the update keeps what the cheque had.
    const std::string favorecido = rtl::Copy(rtl::Trim(Favorecido), 1, 40), telefone = rtl::Copy(rtl::Trim(Telefone), 1, 30);
    if (Rotulo) Rotulo->SetVisible(true);
    if (Barra) {
        Barra->SetPosition(0);
        Barra->SetMax(q.RecordCount());
        Barra->SetVisible(true);
    }
    auto esconder = [&] {
        if (Rotulo) Rotulo->SetVisible(false);
        if (Barra) Barra->SetVisible(false);
    };
    q.DisableControls();
    try {
        db::TTransactionGuard guarda(*transacao);
        for (q.First(); !q.Eof(); q.Next()) {
            const int numero = q.FieldByName("NUMLANCTO")->AsInteger();
            bool achou = false;
            existe.ParamByName("NUMLANCTO")->SetAsInteger(numero);
            existe.ExecQuery();
            achou = !existe.Eof();
            // The cursor must be closed before the same statement is executed for the next row.
            existe.Close();
            // A listed number with no row in CHEQUES is passed over, with neither update nor audit
            // row.
            if (achou) {
                atualizar.ParamByName("JUROS")->SetAsCurrency(Moeda(*q.FieldByName("JUROS")));
                atualizar.ParamByName("DESCONTO")->SetAsCurrency(Moeda(*q.FieldByName("DESCONTO")));
                atualizar.ParamByName("DATA")->SetAsDate(std::floor(Data));
                if (favorecido.empty()) atualizar.ParamByName("FAVORECIDO")->Clear();
                else atualizar.ParamByName("FAVORECIDO")->SetAsString(favorecido);
                if (telefone.empty()) atualizar.ParamByName("TELEFONE")->Clear();
                else atualizar.ParamByName("TELEFONE")->SetAsString(telefone);
                atualizar.ParamByName("NUMLANCTO")->SetAsInteger(numero);
                atualizar.ExecQuery();
                // The audit row is written in the settlement's own transaction, so it is kept or
                // undone together with the update.
                GravarLogTabela(*transacao, "CHEQUES", std::to_string(numero), "A", Usuario.Codigo, 0, "");
            }
            if (Barra) Barra->StepBy(1);
            ui::Application().ProcessMessages();
        }
        guarda.Commit();
    } catch (...) {
        q.First();
        q.EnableControls();
        esconder();
        throw;
    }
    q.EnableControls();
    esconder();
    // The list is emptied only after the commit; a failed settlement leaves it ready to be tried
    // again.
    NovaQuitacao();
}

}  // namespace quarv
