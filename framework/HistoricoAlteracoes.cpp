/*
 * Shows the change log of one record, identified by table name and key. The data module runs the
 * query on a read transaction of its own and dresses the fields once they are open; the form owns
 * that module and displays it in a read-only grid. Both take their labels and columns from one
 * shared table. UltimaAlteracao stands apart: it answers a single question without opening the
 * module or the window.
 */
#include "framework/HistoricoAlteracoes.h"

#include "common/Funcoes.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"

namespace quarv {

namespace {

// PESSOAS is joined twice, for the user and for the supervisor. The left joins keep a log entry
// whose user or supervisor is empty or no longer registered.
const char* const SqlHistorico =
    "select LT.TABELA\n"
    ", LT.CHAVE\n"
    ", LT.ID\n"
    ", LT.TIPO\n"
    ", LT.DATAHORA\n"
    ", LT.USUARIO\n"
    ", US.NOME_RAZAOSOCIAL NOMEUSUARIO\n"
    ", LT.SUPERVISOR\n"
    ", SU.NOME_RAZAOSOCIAL NOMESUPERVISOR\n"
    ", LT.TERMINAL\n"
    "from LOG_TABELAS LT\n"
    "left join PESSOAS US on (US.CODIGO = LT.USUARIO)\n"
    "left join PESSOAS SU on (SU.CODIGO = LT.SUPERVISOR)\n"
    "where TABELA = :TABELA\n"
    "and CHAVE = :CHAVE\n"
    "order by LT.DATAHORA";

struct TColunaHistorico {
    const char* campo;
    const char* rotulo;
    int largura;   // in the window's grid; 0 = not shown
};

// The data module uses the labels for all of these fields, while the form makes columns only for
// widths above 0. TABELA, CHAVE and ID are therefore labelled but not shown.
const TColunaHistorico ColunasHistorico[] = {
    {"TABELA", "Tabela", 0},           {"CHAVE", "Chave", 0},
    {"ID", "ID", 0},                   {"TIPO", "Tipo", 63},
    {"DATAHORA", "Data/hora", 115},    {"USUARIO", "Usuário", 40},
    {"NOMEUSUARIO", "Nome do usuário", 236},
    {"SUPERVISOR", "Supervisor", 56},  {"NOMESUPERVISOR", "Nome do supervisor", 256},
    {"TERMINAL", "Terminal", 100},
};

// Null while the main data module does not exist; the history then stays closed until
// SetBancoDados is called.
db::TIBDatabase* ConexaoPrincipal() { return DMDados ? &DMDados->BDDados : nullptr; }

}  // namespace

TDMHistoricoAlteracoes::TDMHistoricoAlteracoes(ui::TComponent* owner, const std::string& tabela,
                                               const std::string& chave, db::TIBDatabase* bd)
    : ui::TComponent(owner), tabela_(tabela), chave_(chave) {
    SetName("DMHistoricoAlteracoes");
    // Reads the latest committed version of each row, even while another transaction is changing
    // it, and does not wait on locks.
    trLocal.Params().Add("read_committed");
    trLocal.Params().Add("rec_version");
    trLocal.Params().Add("nowait");
    QyHistoAlt.Name = "QyHistoAlt";
    QyHistoAlt.SQL().SetText(SqlHistorico);
    // Set before the first open below, and run again after each reopening, so the labels and the
    // text handler also apply after a change of database.
    QyHistoAlt.AfterOpen = [this](db::TDataSet&) { aposAbrir(); };
    if (!bd) bd = ConexaoPrincipal();
    if (bd) SetBancoDados(bd);
}

TDMHistoricoAlteracoes::~TDMHistoricoAlteracoes() {
    // The query is closed before the transaction it reads from is ended.
    QyHistoAlt.Close();
    db::RollbackQuietly(trLocal);
}

// Moves the query to another database: the query closes and the old transaction ends before either
// is pointed at the new one, and then the same table and key are read again.
void TDMHistoricoAlteracoes::SetBancoDados(db::TIBDatabase* bd) {
    QyHistoAlt.Close();
    if (trLocal.InTransaction()) trLocal.Rollback();
    trLocal.SetDefaultDatabase(bd);
    QyHistoAlt.SetDatabase(bd);
    QyHistoAlt.SetTransaction(&trLocal);
    abrir();
}

void TDMHistoricoAlteracoes::abrir() {
    QyHistoAlt.ParamByName("TABELA")->SetAsString(tabela_);
    QyHistoAlt.ParamByName("CHAVE")->SetAsString(chave_);
    QyHistoAlt.Open();
}

void TDMHistoricoAlteracoes::aposAbrir() {
    for (const auto& c : ColunasHistorico)
        if (db::TField* f = QyHistoAlt.FindField(c.campo)) f->SetDisplayLabel(c.rotulo);
    // Changes only the displayed text: the field still holds "A", while the grid shows
    // "Alteração".
    if (db::TField* tipo = QyHistoAlt.FindField("TIPO"))
        tipo->OnGetText = [](db::TField& f, std::string& texto, bool) { texto = DescricaoTipo(f.AsString()); };
}

std::string TDMHistoricoAlteracoes::DescricaoTipo(const std::string& tipo) {
    if (tipo == "A") return "Alteração";
    if (tipo == "E") return "Exclusão";
    if (tipo == "I") return "Inclusão";
    // An unknown type gives an empty text, so its cell is blank.
    return {};
}

// Date and time of the newest entry for the record, or 0 when there is none. Newest means the
// highest ID here, whereas the window sorts by DATAHORA.
rtl::TDateTime TDMHistoricoAlteracoes::UltimaAlteracao(const std::string& tabela, const std::string& chave,
                                                       db::TIBDatabase* bd) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) -> rtl::TDateTime {
        q.SQL().SetText(
            "select first 1 l.DATAHORA from LOG_TABELAS l where l.TABELA = :TABELA and l.CHAVE = :CHAVE "
            "order by ID desc");
        q.ParamByName("TABELA")->SetAsString(tabela);
        q.ParamByName("CHAVE")->SetAsString(chave);
        q.ExecQuery();
        return q.Eof() ? rtl::TDateTime(0) : q.FieldByName("DATAHORA")->AsDateTime();
    });
}

TFormHistoricoAlt::TFormHistoricoAlt(ui::TComponent* owner, const std::string& tabela, const std::string& chave,
                                     db::TIBDatabase* bd)
    : ui::TForm(owner) {
    SetName("FormHistoricoAlt");
    SetCaption("Histórico de alterações");
    SetBorderStyle(ui::bsSizeToolWin);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(542);
    SetClientHeight(373);
    // Lets the form see keys before the grid does, which the Escape handler below depends on.
    KeyPreview = true;
    GrdHistorico = ui::Place<ui::TDBGrid>(this, this, "GrdHistorico", ui::alClient);
    GrdHistorico->SetReadOnly(true);
    GrdHistorico->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                             ui::dgTabs | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    for (const auto& c : ColunasHistorico) {
        if (!c.largura) continue;
        ui::TColumn* col = GrdHistorico->Columns().Add();
        col->SetFieldName(c.campo);
        col->SetWidth(c.largura);
    }
    // Created without a component owner, because the unique_ptr alone owns it; an owner would
    // delete it a second time.
    dm_ = std::make_unique<TDMHistoricoAlteracoes>(nullptr, tabela, chave, bd);
    DSHistorico.SetDataSet(&dm_->QyHistoAlt);
    GrdHistorico->SetDataSource(&DSHistorico);
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_ESCAPE) {
            // Zeroing the key marks it as handled, so the grid does not receive the Escape as
            // well.
            k = 0;
            Close();
        }
    };
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// Detaches the grid and then the data source before the members are destroyed, so neither is left
// pointing at a dataset that goes away with dm_.
TFormHistoricoAlt::~TFormHistoricoAlt() {
    GrdHistorico->SetDataSource(nullptr);
    DSHistorico.SetDataSet(nullptr);
}

}  // namespace quarv
