/*
 * Lists the latest accesses of the last 30 days in a grid, one per terminal or one per user.
 * Listar writes the SQL text for the chosen mode and abrir runs it in a fresh read;
 * OrdenarPorColuna swaps the last line of the text and goes through abrir again, so the sort order
 * lives in the SQL text alone. Column widths are stored per database in the INI file, while the
 * user-name column is refitted to the space the others leave.
 */
#include "erp/TerminaisAtivosForm.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/LayoutForm.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

struct TColunaTerminal {
    const char* Campo;
    const char* Rotulo;
    const char* Ordem;   // the sort expression
    int Largura;
};
// In grid order, since the index of a clicked column picks its entry here. The sort expressions 6
// and 7 are positions in Listar's select list, used for the two computed columns; reordering that
// list means changing them.
const TColunaTerminal Colunas[] = {
    {"ID_MAQUINA", "Identificação", "l.ID_MAQUINA", 90},
    {"NOME_TERMINAL", "Nome do terminal", "l.NOME_TERMINAL", 120},
    {"IP_TERMINAL", "Endereço IP", "l.IP_TERMINAL", 100},
    {"USUARIO", "Código", "l.USUARIO", 60},
    {"NOME_USUARIO", "Nome do usuário", "pe.NOME_RAZAOSOCIAL", 200},
    {"ULTIMO_ACESSO", "Último acesso", "6", 110},
    {"QTD_ACESSOS", "Acessos", "7", 70},
};
// Index of NOME_USUARIO in Colunas.
constexpr int ColunaNome = 4;

}  // namespace

// The class declares trTerminais before qyTerminais and must keep doing so, because the query is
// constructed with a pointer to the transaction.
TFormTerminaisAtivos::TFormTerminaisAtivos(ui::TComponent* AOwner)
    : ui::TForm(AOwner), trTerminais(GetBancoDados()), qyTerminais(GetBancoDados(), &trTerminais) {
    SetName("FormTerminaisAtivos");
    SetCaption("Terminais ativos");
    SetClientWidth(860);
    SetClientHeight(360);
    KeyPreview = true;
    // Reads see what other stations have committed, and a lock conflict fails at once instead of
    // waiting.
    for (const char* p : {"read_committed", "rec_version", "nowait"}) trTerminais.Params().Add(p);
    dsTerminais.AutoEdit = false;
    dsTerminais.SetDataSet(&qyTerminais);
    rbPorTerminal = ui::Place<ui::TRadioButton>(this, "rbPorTerminal", 8, 8, 100, 17, "Por terminal");
    rbPorUsuario = ui::Place<ui::TRadioButton>(this, "rbPorUsuario", 116, 8, 100, 17, "Por usuário");
    rbPorTerminal->SetChecked(true);
    grdTerminais = ui::Place<ui::TDBGrid>(this, "grdTerminais", 8, 32, 844, 320);
    grdTerminais->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdTerminais->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                             ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdTerminais->SetReadOnly(true);
    grdTerminais->SetDataSource(&dsTerminais);
    for (const auto& c : Colunas) {
        auto* col = grdTerminais->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Rotulo;
        col->SetWidth(c.Largura);
    }
    grdTerminais->OnTitleClick = [this](ui::TObject*, ui::TColumn* c) {
        for (int i = 0; i < grdTerminais->Columns().Count(); ++i)
            if (grdTerminais->Columns()[i] == c) OrdenarPorColuna(i);
    };
    grdTerminais->OnColumnResized = [this](ui::TObject*, ui::TColumn*) {
        AjustarColunaNome();
        SalvarColunas();
    };
    rbPorTerminal->OnClick = [this](ui::TObject*) { Listar(); };
    rbPorUsuario->OnClick = [this](ui::TObject*) { Listar(); };
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_ESCAPE) {
            k = 0;
            Close();
        }
    };
    OnResize = [this](ui::TObject*) { AjustarColunaNome(); };
    OnCreate = [this](ui::TObject*) {
        // Layout first, as RestaurarColunas ends by fitting the name column to the grid's width at
        // that moment.
        RestaurarLayoutForm(*this);
        RestaurarColunas();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        SalvarColunas();
        SalvarLayoutForm(*this);
    };
    Listar();
}

TFormTerminaisAtivos::~TFormTerminaisAtivos() { qyTerminais.Close(); }

void TFormTerminaisAtivos::Listar() {
    const bool porTerminal = !rbPorUsuario->Checked();
    std::string sql =
        "select l.ID_MAQUINA\n, l.NOME_TERMINAL\n, l.IP_TERMINAL\n, l.USUARIO\n, pe.NOME_RAZAOSOCIAL NOME_USUARIO\n"
        ", max(l.DATAHORA_ACESSO) ULTIMO_ACESSO\n, (\n  select count(*) from LOG_ACESSO l2\n"
        "  where l2.ID_MAQUINA = l.ID_MAQUINA\n  and l2.USUARIO = l.USUARIO\n"
        "  and cast(l2.DATAHORA_ACESSO as DM_DATA) >= :DATA\n) QTD_ACESSOS\nfrom LOG_ACESSO l\n"
        "inner join PESSOAS pe on (pe.CODIGO = l.USUARIO)\nwhere l.ID_MAQUINA is not null\n"
        "and cast(l.DATAHORA_ACESSO as DM_DATA) >= :DATA\nand not exists (\n"
        "  select l2.ID_ACESSO from LOG_ACESSO l2\n";
    // The "not exists" keeps the row with the highest ID_ACESSO of the period per terminal or per
    // user: of accesses 10 and 14 at one terminal, only 14 stays. QTD_ACESSOS counts the accesses
    // of that row's terminal and user together.
    sql += porTerminal ? "  where l2.ID_MAQUINA = l.ID_MAQUINA\n" : "  where l2.USUARIO = l.USUARIO\n";
    sql += "  and l2.ID_ACESSO > l.ID_ACESSO\n  and cast(l2.DATAHORA_ACESSO as DM_DATA) >= :DATA\n)\n"
           "group by l.ID_MAQUINA, l.NOME_TERMINAL, l.IP_TERMINAL, l.USUARIO, pe.NOME_RAZAOSOCIAL\n";
    // The whole "order by" must stay on the last line of the text, because OrdenarPorColuna
    // replaces that line.
    sql += porTerminal ? "order by l.NOME_TERMINAL, l.IP_TERMINAL, l.ID_MAQUINA"
                       : "order by pe.NOME_RAZAOSOCIAL, l.USUARIO, l.ID_MAQUINA";
    qyTerminais.Close();
    qyTerminais.SQL().SetText(sql);
    abrir();
}

// Runs whatever text qyTerminais holds; without a connection the query stays closed and the grid
// empty.
void TFormTerminaisAtivos::abrir() {
    qyTerminais.Close();
    if (trTerminais.InTransaction()) trTerminais.Commit();
    db::TIBDatabase* bd = GetBancoDados();
    if (!bd || !bd->Connected()) return;
    // The main database object may no longer be the one seen at construction; transaction and
    // query have to move to it together.
    if (qyTerminais.Database() != bd) {
        trTerminais.SetDefaultDatabase(bd);
        qyTerminais.SetDatabase(bd);
    }
    NovaLeitura(trTerminais);
    // The accesses are kept on the shop's clock: the last one's age is counted
    // from the shop's time of the reading.
    const rtl::TDateTime agora = AgoraLojaPadrao(bd);
    // The cast drops the time of day, so the period starts on a whole date: 45000.7 gives 44970.
    qyTerminais.ParamByName("DATA")->SetAsDate(static_cast<int>(agora) - 30);
    qyTerminais.Open();
    for (const auto& c : Colunas)
        if (db::TField* f = qyTerminais.FindField(c.Campo)) f->SetDisplayLabel(c.Rotulo);
    // The cell shows the age of the access instead of its date. Capturing agora by value measures
    // all rows from the moment of this reading.
    if (db::TField* f = qyTerminais.FindField("ULTIMO_ACESSO"))
        f->OnGetText = [agora](db::TField& campo, std::string& texto, bool) {
            texto = campo.IsNull() ? std::string() : TempoDecorrido(campo.AsDateTime(), agora);
        };
    AjustarColunaNome();
}

void TFormTerminaisAtivos::OrdenarPorColuna(int coluna) {
    if (coluna < 0 || coluna >= static_cast<int>(std::size(Colunas))) return;
    rtl::TStringList& linhas = qyTerminais.SQL();
    const std::string ordem = std::string("order by ") + Colunas[coluna].Ordem;
    std::vector<std::string> texto;
    for (int i = 0; i < linhas.Count(); ++i) texto.push_back(linhas[i]);
    if (texto.empty()) return;
    // A first click on "Acessos" writes "order by 7", a second "order by 7 desc", a third "order
    // by 7" again.
    texto.back() = texto.back() == ordem ? ordem + " desc" : ordem;
    std::string sql;
    for (size_t i = 0; i < texto.size(); ++i) sql += (i ? "\n" : "") + texto[i];
    qyTerminais.Close();
    linhas.SetText(sql);
    abrir();
}

void TFormTerminaisAtivos::AjustarColunaNome() {
    auto& cols = grdTerminais->Columns();
    if (cols.Count() <= ColunaNome) return;
    int outras = 0;
    for (int i = 0; i < cols.Count(); ++i)
        if (i != ColunaNome) outras += cols[i]->Width() + 1;
    // The indicator, the borders and a vertical scroll bar.
    const int livre = grdTerminais->ClientWidth() - outras - 12 - 20;
    // With a client width of 844 and the initial widths, the other columns take 550 + 6, which
    // leaves 844 - 556 - 32 = 256. The floor of 20 keeps the column from vanishing in a narrow
    // window.
    cols[ColunaNome]->SetWidth(std::max(20, livre));
}

std::string TFormTerminaisAtivos::secaoColunas() const {
    const std::string base = NomeBaseDados();
    return base.empty() ? Name() : base + "." + Name();
}

void TFormTerminaisAtivos::SalvarColunas() {
    rtl::TCustomIniFile& ini = GetIniFile();
    auto& cols = grdTerminais->Columns();
    for (int i = 0; i < cols.Count(); ++i)
        ini.WriteInteger(secaoColunas(), "ColumnGrid_" + std::to_string(i), cols[i]->Width());
    ini.UpdateFile();
}

void TFormTerminaisAtivos::RestaurarColunas() {
    rtl::TCustomIniFile& ini = GetIniFile();
    auto& cols = grdTerminais->Columns();
    // A width not stored yet falls back to the current one; the name column's stored width is then
    // overridden by the fit below.
    for (int i = 0; i < cols.Count(); ++i)
        cols[i]->SetWidth(ini.ReadInteger(secaoColunas(), "ColumnGrid_" + std::to_string(i), cols[i]->Width()));
    AjustarColunaNome();
}

void RegistrarTerminaisAtivos() { RegistrarTela<TFormTerminaisAtivos>("TFormTerminaisAtivos"); }

}  // namespace quarv
