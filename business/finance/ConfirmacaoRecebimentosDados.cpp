/*
 * Keeps the list of receipts to confirm in an in-memory dataset and writes the confirmation to the
 * database. Typed rows and rows added by filter take the same path: setting NUMDOC and NUMREC
 * fires GetRecebimento, which refuses duplicates and fills the remaining fields from the database.
 * A second cursor, cdsClone, walks the same rows for searches and for the final update without
 * moving the record shown in the grid. Confirming runs one transaction and then empties the list.
 */
#include "business/finance/ConfirmacaoRecebimentosDados.h"

#include <cmath>

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TFieldType;

namespace {

// Fields filled by the lookup. Each name serves both as dataset field and as result column in
// GetRecebimento's query, so a change must be made in both places.
constexpr const char* kProcurados[] = {"NOME_CLIENTE", "DATAREC", "VALORREC", "DESCRICAO_CONTA", "CARTEIRA",
                                       "DATAVENCTO"};

}  // namespace

// A null database falls back to GetBancoDados(). The fields have to be defined before
// CreateDataSet, and the handlers and the clone are attached to the finished dataset.
TDMConfirmacaoRecebimentos::TDMConfirmacaoRecebimentos(db::TIBDatabase* BancoDados)
    : FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    db::TClientDataSet& c = cdsConfirmacao;
    AdicionarCampo(c, "NUMDOC", TFieldType::ftString, 11, "Nº Docto.", 0, true);
    AdicionarCampo(c, "NUMREC", TFieldType::ftInteger, 0, "#", 0, true);
    AdicionarCampo(c, "NOME_CLIENTE", TFieldType::ftString, 60, "Nome do Cliente");
    AdicionarCampo(c, "DATAREC", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(c, "VALORREC", TFieldType::ftCurrency, 0, "Valor R$");
    AdicionarCampo(c, "DESCRICAO_CONTA", TFieldType::ftString, 10, "Conta");
    AdicionarCampo(c, "CARTEIRA", TFieldType::ftString, 3, "Cart.");
    AdicionarCampo(c, "DATAVENCTO", TFieldType::ftDate, 0, "Vencto.");
    c.AddField("PRAZO", TFieldType::ftInteger, 0, db::TFieldKind::fkCalculated)->SetDisplayLabel("Prazo");
    c.CreateDataSet();
    c.FieldByName("VALORREC")->DisplayFormat = ",0.00";
    // Locked against typing; GetRecebimento lifts the flag just around its own writes.
    for (const char* k : kProcurados) c.FieldByName(k)->ReadOnly = true;
    // PRAZO is the whole days from receipt to due date: due on the 10th and received on the 7th
    // gives 3, received on the 14th gives -4. If either date is null, as in a row still being
    // typed, it is left blank.
    c.OnCalcFields = [](db::TDataSet& d) {
        db::TField* v = d.FieldByName("DATAVENCTO");
        db::TField* r = d.FieldByName("DATAREC");
        if (v->IsNull() || r->IsNull()) {
            d.FieldByName("PRAZO")->Clear();
            return;
        }
        d.FieldByName("PRAZO")->SetAsInteger(static_cast<int>(std::trunc(v->AsDateTime() - r->AsDateTime())));
    };
    // Both key fields share one handler, so the lookup runs whichever of them is filled in last.
    // The handlers capture this, so the module must stay at the same address.
    c.FieldByName("NUMDOC")->OnValidate = [this](db::TField& f) { GetRecebimento(f); };
    c.FieldByName("NUMREC")->OnValidate = [this](db::TField& f) { GetRecebimento(f); };
    // The clone shares the data but has its own position.
    cdsClone.CloneCursor(cdsConfirmacao, true);
}

TDMConfirmacaoRecebimentos::~TDMConfirmacaoRecebimentos() = default;

// Validates a change to either half of the key. With one half still null it clears the looked-up
// fields and accepts; with both present it refuses a key already in the list, then loads the
// receipt. Throwing from OnValidate rejects the value.
void TDMConfirmacaoRecebimentos::GetRecebimento(db::TField& Campo) {
    db::TDataSet& c = cdsConfirmacao;
    db::TField& numdoc = *c.FieldByName("NUMDOC");
    db::TField& numrec = *c.FieldByName("NUMREC");
    auto limpar = [&] {
        for (const char* k : kProcurados) {
            db::TField& f = *c.FieldByName(k);
            f.ReadOnly = false;
            f.Clear();
            f.ReadOnly = true;
        }
    };
    if (numdoc.IsNull() || numrec.IsNull()) {
        limpar();
        return;
    }
    const std::string doc = numdoc.AsString();
    const int rec = numrec.AsInteger();
    // While a posted row is edited, the clone still contains that row, so its bookmark is excluded
    // from the duplicate search. Otherwise retyping 1 over 1 in row A/1 would clash with itself. A
    // row being inserted isn't in the clone yet and needs no exclusion.
    const bool editando = c.State() == db::TDataSetState::dsEdit;
    const db::TBookmark atual = editando ? c.GetBookmark() : 0;
    for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next())
        if (cdsClone.FieldByName("NUMDOC")->AsString() == doc && cdsClone.FieldByName("NUMREC")->AsInteger() == rec &&
            !(editando && cdsClone.GetBookmark() == atual))
            throw rtl::Exception(rtl::Format("Documento '%s' já lançado", {Campo.AsString()}));
    // Stays false when the query returns no row. Because of CONFIRMADO = 0 and the inner joins,
    // that covers a receipt already confirmed, or one lacking its account or client, as well as an
    // unknown key.
    bool achou = false;
    ConsultarLinhas(
        "select RB.NUMDOC, RB.NUMREC, RB.DATAREC, RB.VALORREC, RB.CONTA, RB.CARTEIRA, CT.NUMERO DESCRICAO_CONTA,\n"
        "RC.DATAVENCTO, PE.NOME_RAZAOSOCIAL NOME_CLIENTE\n"
        "from RECEBIMENTOS RB\n"
        "join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
        "join CONTAS CT on (CT.CODIGO = RB.CONTA)\n"
        "join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "where RB.NUMDOC = :NUMDOC and RB.NUMREC = :NUMREC and RB.CONFIRMADO = 0",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMDOC")->SetAsString(doc);
            q.ParamByName("NUMREC")->SetAsInteger(rec);
        },
        [&](db::TIBSQL& q) {
            achou = true;
            for (const char* k : kProcurados) {
                db::TField& f = *c.FieldByName(k);
                f.ReadOnly = false;
                f.SetValue(q.FieldByName(k)->Value());
                f.ReadOnly = true;
            }
        },
        FBancoDados);
    if (!achou)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado",
                                         {std::string("Nº Documento/Parcela"), doc + "/" + std::to_string(rec)}));
}

// Adds the unconfirmed receipts that match the filters. Zero in Cliente, Pedido or Conta, and
// blank text in Carteira or Documento, switch that filter off; the due-date range always applies,
// both ends included.
void TDMConfirmacaoRecebimentos::AdicionarRecebimentos(int Cliente, int Pedido, const std::string& Carteira,
                                                        int Conta, const std::string& Documento,
                                                        rtl::TDateTime VenctoInicial, rtl::TDateTime VenctoFinal) {
    const std::string documento = rtl::Trim(Documento), carteira = rtl::Trim(Carteira);
    // The keys are collected first and the rows appended after the query ends, because each append
    // runs a lookup query of its own.
    std::vector<std::pair<std::string, int>> chaves;
    ConsultarLinhas(
        "select RB.NUMDOC, RB.NUMREC\n"
        "from RECEBIMENTOS RB\n"
        "join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
        "where RC.DATAVENCTO between :VENCTO_INICIAL and :VENCTO_FINAL\n"
        "and (RC.CLIENTE = :CLIENTE or :CLIENTE = 0)\n"
        "and (RC.NUMFATURA = :PEDIDO or :PEDIDO = 0)\n"
        "and (RB.NUMDOC = :DOCUMENTO or :TEM_DOCUMENTO = 0)\n"
        "and (RB.CONTA = :CONTA or :CONTA = 0)\n"
        "and (RB.CARTEIRA = :CARTEIRA or :TEM_CARTEIRA = 0)\n"
        "and RB.CONFIRMADO = 0",
        [&](db::TIBSQL& q) {
            q.ParamByName("VENCTO_INICIAL")->SetAsDateTime(std::floor(VenctoInicial));
            q.ParamByName("VENCTO_FINAL")->SetAsDateTime(std::floor(VenctoFinal));
            q.ParamByName("CLIENTE")->SetAsInteger(Cliente);
            q.ParamByName("PEDIDO")->SetAsInteger(Pedido);
            q.ParamByName("DOCUMENTO")->SetAsString(documento);
            // Text filters need a separate flag, as they have no zero to mean "no filter": a
            // document of two spaces trims to empty, the flag becomes 0 and every document passes.
            q.ParamByName("TEM_DOCUMENTO")->SetAsInteger(documento.empty() ? 0 : 1);
            q.ParamByName("CONTA")->SetAsInteger(Conta);
            q.ParamByName("CARTEIRA")->SetAsString(carteira);
            q.ParamByName("TEM_CARTEIRA")->SetAsInteger(carteira.empty() ? 0 : 1);
        },
        [&](db::TIBSQL& q) { chaves.emplace_back(q.FieldByName("NUMDOC")->AsString(), q.FieldByName("NUMREC")->AsInteger()); },
        FBancoDados);
    db::TClientDataSet& c = cdsConfirmacao;
    c.DisableControls();
    try {
        for (const auto& [doc, rec] : chaves) {
            bool presente = false;
            for (cdsClone.First(); !cdsClone.Eof() && !presente; cdsClone.Next())
                presente = cdsClone.FieldByName("NUMDOC")->AsString() == doc &&
                           cdsClone.FieldByName("NUMREC")->AsInteger() == rec;
            // Overlapping batches are expected, so a key already listed is skipped here; appending
            // it would make GetRecebimento throw and stop the batch.
            if (presente) continue;
            c.Append();
            try {
                // Setting NUMDOC finds NUMREC still null and only clears the looked-up fields;
                // setting NUMREC completes the key and triggers the lookup.
                c.FieldByName("NUMDOC")->SetAsString(doc);
                c.FieldByName("NUMREC")->SetAsInteger(rec);
                c.Post();
            } catch (...) {
                // Drops the half-filled row, so the dataset isn't left in insert mode. Rows posted
                // earlier in the batch remain.
                c.Cancel();
                throw;
            }
        }
    } catch (...) {
        // Each DisableControls needs its EnableControls, on this path too, or the grid would stop
        // refreshing.
        c.EnableControls();
        throw;
    }
    c.EnableControls();
}

// Marks the listed receipts as confirmed on the given date, in one transaction, and returns those
// it didn't change. With A/1, A/2 and B/1 listed and A/2 confirmed meanwhile elsewhere, A/1 and
// B/1 are updated and the result is "A/2".
std::vector<std::string> TDMConfirmacaoRecebimentos::ConfirmarRecebimentos(rtl::TDateTime Data) {
    db::TClientDataSet& c = cdsConfirmacao;
    // Settles a row still being edited, so that a modified one is posted and the clone's walk
    // includes it.
    c.CheckBrowseMode();
    std::vector<std::string> outros;
    auto tr = NovaTransacao(FBancoDados);
    db::TIBSQL q(FBancoDados, tr.get());
    db::TTransactionGuard guarda(*tr);
    // Testing CONFIRMADO = 0 again in the update itself keeps the date of a receipt confirmed
    // since it was listed.
    q.SQL().SetText(
        "update RECEBIMENTOS set CONFIRMADO = 1, DATA_CONFIRMACAO = :DATA where NUMDOC = :NUMDOC and NUMREC = :NUMREC "
        "and CONFIRMADO = 0");
    for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next()) {
        q.ParamByName("DATA")->SetAsDateTime(std::floor(Data));
        q.ParamByName("NUMDOC")->SetAsString(cdsClone.FieldByName("NUMDOC")->AsString());
        q.ParamByName("NUMREC")->SetAsInteger(cdsClone.FieldByName("NUMREC")->AsInteger());
        q.ExecQuery();
        // No affected row means the receipt was no longer there unconfirmed; it is reported and
        // the loop goes on.
        if (q.RowsAffected() == 0)
            outros.push_back(cdsClone.FieldByName("NUMDOC")->AsString() + "/" + cdsClone.FieldByName("NUMREC")->AsString());
    }
    guarda.Commit();
    // Only after the commit, so a failed update leaves the list intact.
    Limpar();
    return outros;
}

// Empties the list, and with it the clone that shares its data. A pending edit is cancelled first,
// so the unfinished row is discarded and not posted.
void TDMConfirmacaoRecebimentos::Limpar() {
    db::TClientDataSet& c = cdsConfirmacao;
    if (db::InEditModes(c.State())) c.Cancel();
    c.DisableControls();
    c.EmptyDataSet();
    c.EnableControls();
}

}  // namespace quarv
