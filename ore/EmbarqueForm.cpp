/*
 * Two windows: one picks the lots that may go into a shipment, the other is the shipment's own
 * register form. The picker fills an in-memory dataset from the database, totals the marked rows
 * and hands back their IDs, which Adicionar passes to the data module. The form keeps no figures
 * of its own: edits go to the TDMEmbarque, and Mostrar then redraws lots, seals, penalty total and
 * enabled states from it. The lots grid is a copy of DM().Lotes, rebuilt under the flag
 * mostrandoLotes_ so that its events don't take the redraw for typing. The boxes under "&Totais"
 * are bound to the register's fields and are opened or locked by estados.
 */
#include "ore/EmbarqueForm.h"

#include <algorithm>

#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "ore/ConsultasQuarv.h"
#include "ore/EmbarqueDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFinH.h"
#include "ore/JanelasMinerio.h"
#include "ore/LacreDados.h"
#include "ore/ListagemEntradaSelecao.h"
#include "ore/PesagemForm.h"
#include "ore/SelecoesEmbarque.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

using rtl::Currency;

// A figure of "&Totais": its edit, how it shows and how it is typed.
struct TFormEmbarque::TCampo {
    // The name by which Campo and CampoAlterado find the box. It is also the field's name, except
    // for NF_PESO_UMIDO, which shows PESO_UMIDO.
    std::string coluna;
    ui::TDBEdit* edit = nullptr;
    bool indexador = false;   // typed only with "Sobrepor"
    // False for computed figures such as PESO_SECO, which stay locked even while the shipment is
    // being edited.
    bool editavel = false;
};


// ---- Lot selection ----------------------------------------------------------------------

namespace {
// The fields of the selection: name, type, caption, format.
struct TCampoSelecao {
    const char* nome;
    db::TFieldType tipo;
    const char* rotulo;
    const char* formato;
    int largura;
};
// Both the dataset's fields and the grid's columns are made from this list, in this order. A row
// added here gives an empty column until Filtrar fills it.
const TCampoSelecao CamposSelecao[] = {
    {"ACAO", db::TFieldType::ftBoolean, "*", "", 22},
    {"ENTRADA_ID", db::TFieldType::ftInteger, "#", "00000", 50},
    {"NUMERO_LOTE", db::TFieldType::ftInteger, "Lote", "00000", 50},
    {"DATA", db::TFieldType::ftDate, "Data", "", 72},
    {"NOME_COOPERADO", db::TFieldType::ftString, "Nome do Cooperado", "", 160},
    {"PROCESSO_DNPM", db::TFieldType::ftString, "Processo", "", 84},
    {"TEOR_FERRO", db::TFieldType::ftFloat, "Fe %", "##0.00", 46},
    {"PESO_UMIDO", db::TFieldType::ftFloat, "Peso Úmido", ",0.00", 74},
    {"PERC_UMIDADE", db::TFieldType::ftFloat, "% Um", "##0.00", 46},
    {"PESO_SECO", db::TFieldType::ftFloat, "Peso Seco", ",0.00", 74},
    {"TEOR_ESTANHO", db::TFieldType::ftFloat, "% Sn", "##0.00", 46},
    {"ESTANHO_CONTIDO", db::TFieldType::ftFloat, "Sn", ",0.00", 64},
    {"VALOR_LME", db::TFieldType::ftFloat, "LME", ",0.00##", 70},
    {"PERC_LME_BASE", db::TFieldType::ftFloat, "% LME Base", "##0.00##", 66},
    {"VALOR_DOLAR", db::TFieldType::ftFloat, "Cot. US$", ",0.0000", 60},
};

std::string TextoProcesso(const std::string& p) {
    // "999.999/9999": a blank for each digit missing.
    std::string d = p;
    // Pads a short process and cuts a long one to ten characters, so the substr calls below can't
    // go out of range: "12345" comes out as "123.45 /" and four blanks.
    d.resize(10, ' ');
    return d.substr(0, 3) + "." + d.substr(3, 3) + "/" + d.substr(6);
}
}  // namespace

// Keeps a reference to the data module, which must outlive the window: Filtrar reads its lots to
// leave them out, and Reservar its user code. No rows are loaded here; the list stays empty until
// the first filter.
TFormSelecaoEntradas::TFormSelecaoEntradas(TDMEmbarque& dm) : ui::TForm(nullptr), dm_(dm) {
    SetName("FormSelecaoEntradas");
    SetCaption("Selecionar Entradas");
    SetClientWidth(760);
    SetClientHeight(470);
    SetPosition(ui::poScreenCenter);
    KeyPreview = true;
    EnterAsTab = true;
    for (const TCampoSelecao& c : CamposSelecao) {
        db::TField* f = cdsSelecao.AddField(c.nome, c.tipo, c.tipo == db::TFieldType::ftString ? 120 : 0);
        f->SetDisplayLabel(c.rotulo);
        if (*c.formato) f->DisplayFormat = c.formato;
    }
    cdsSelecao.CreateDataSet();
    // A mark changes by posting its row, so the totals follow each click. Loops that post many
    // rows switch totalizar_ off first, as Totalizar reads the whole list: 100 posts over 100 rows
    // would read 10000.
    cdsSelecao.AfterPost = [this](db::TDataSet&) {
        if (totalizar_) Totalizar();
    };
    cdsSelecao.AfterDelete = cdsSelecao.AfterPost;
    dsSelecaoEntradas.SetDataSet(&cdsSelecao);
    // Typing in the grid must not open a row for editing; a mark is changed only by code that
    // calls Edit and Post itself.
    dsSelecaoEntradas.AutoEdit = false;

    ui::Place<ui::TLabel>(this, "lblInstrucao", 8, 8, 300, 16, "Selecione as entradas a adicionar.");
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFinH>(this, this, "FramePeriodo", 8, 30);
    FramePeriodo->SetCaption("&Data:");
    // The frame is given the addresses of the window's own dates. Filtrar reads them after
    // Validar, and takes zero as no limit on that side.
    FramePeriodo->DataInicial = &DataInicial;
    FramePeriodo->DataFinal = &DataFinal;
    const int x = 8 + FramePeriodo->Width() + 12;
    auto* lblProcesso = ui::Place<ui::TLabel>(this, "lblProcesso", x, 33, 66, 16, "&Processo:");
    edProcesso = ui::Place<ui::TEdit>(this, "edProcesso", x + 70, 30, 100, 22);
    // Twelve characters are the ten digits plus the dot and the slash of "999.999/9999".
    edProcesso->SetMaxLength(12);
    lblProcesso->FocusControl = edProcesso;
    chkReservadas = ui::Place<ui::TCheckBox>(this, "chkReservadas", 8, 62, 300, 20, "Mostrar apenas entradas &reservadas");
    btnFiltrar = ui::Place<ui::TButton>(this, "btnFiltrar", 316, 58, 85, 27, "&Filtrar");
    grdEntrada = ui::Place<ui::TDBGrid>(this, "grdEntrada", 8, 92, 744, 270);
    grdEntrada->SetDataSource(&dsSelecaoEntradas);
    // Selected rows and marked rows are two different things here: Reservar works on the grid's
    // selection, while the ACAO mark decides what goes into the shipment and into the totals.
    grdEntrada->SetOptions(grdEntrada->Options() | ui::dgMultiSelect);
    for (const TCampoSelecao& c : CamposSelecao) {
        auto* col = grdEntrada->Columns().Add();
        col->SetFieldName(c.nome);
        col->SetWidth(c.largura);
        col->ReadOnly = true;
        if (std::string(c.nome) == "ACAO") {
            // The mark is a box with an X: checked while ACAO holds true.
            col->CheckBox = true;
            col->ValueChecked = "True";
            col->ValueUnchecked = "False";
        }
    }
    // A click in the mark column, or the space bar, turns the row's mark.
    auto marcar = [this] {
        // An empty list has no row to edit, yet the space bar still arrives here.
        if (cdsSelecao.IsEmpty()) return;
        cdsSelecao.Edit();
        cdsSelecao.FieldByName("ACAO")->SetAsBoolean(!cdsSelecao.FieldByName("ACAO")->AsBoolean());
        cdsSelecao.Post();
    };
    // The lambda marcar is captured by copy, because the handler lives on after the constructor's
    // local is gone.
    grdEntrada->OnCellClick = [this, marcar](ui::TObject*, ui::TColumn* coluna) {
        if (coluna && coluna->FieldName() == "ACAO") marcar();
    };
    grdEntrada->OnKeyPress = [marcar](ui::TObject*, char32_t& k) {
        if (k != U' ') return;
        // The key is consumed, so that the grid doesn't handle the blank as well.
        k = 0;
        marcar();
    };
    // A click on a title orders the list by that column.
    grdEntrada->OnTitleClick = [this](ui::TObject*, ui::TColumn* coluna) {
        if (coluna) cdsSelecao.SetIndexFieldNames(coluna->FieldName());
    };
    MenuGrid = new ui::TPopupMenu(this);
    MenuGrid->SetName("MenuGrid");
    auto item = [this](const char* nome, const char* caption, std::function<void()> f) {
        auto* i = new ui::TMenuItem(this);
        i->SetName(nome);
        i->SetCaption(caption);
        // The separator is passed without a function and so gets no handler.
        if (f) i->OnClick = Protegido(std::move(f));
        MenuGrid->Items().Add(i);
    };
    item("Marcartodos1", "&Marcar todos", [this] { MarcarTodos(true); });
    item("Desmarcartodos1", "&Desmarcar todos", [this] { MarcarTodos(false); });
    item("N1", "-", {});
    item("Reservar1", "&Reservar", [this] { Reservar(); });
    grdEntrada->SetPopupMenu(MenuGrid);

    // Holds the address of each member pointer, so the loop below can create the box and store it
    // in its member.
    struct TTotal {
        ui::TEdit** edit;
        const char* nome;
        const char* rotulo;
    } totais[] = {{&edQuant, "edQuant", "Quant."},         {&edFe, "edFe", "% Fe"},
                  {&edUm, "edUm", "% Um"},                 {&edSn, "edSn", "% Sn"},
                  {&edPesoUmido, "edPesoUmido", "Peso úmido"}, {&edPesoSeco, "edPesoSeco", "Peso seco"},
                  {&edEstanhoContido, "edEstanhoContido", "Sn"}};
    // Boxes 96 wide with a gap of 8 make a step of 104; the seventh starts at 632 and ends at 728,
    // inside the window's 760.
    int tx = 8;
    for (const TTotal& t : totais) {
        *t.edit = CampoRotulado(this, t.nome, t.rotulo, tx, 368, 96);
        (*t.edit)->SetReadOnly(true);
        (*t.edit)->TabStop = false;
        ui::TFont f = (*t.edit)->Font();
        f.Style |= ui::fsBold;
        (*t.edit)->SetFont(f);
        tx += 104;
    }
    btnOk = ui::Place<ui::TButton>(this, "btnOk", 576, 432, 85, 27, "&Ok");
    btnOk->ModalResult = ui::mrOk;
    btnCancelar = ui::Place<ui::TButton>(this, "btnCancelar", 667, 432, 85, 27, "&Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    btnFiltrar->OnClick = Protegido([this] { Filtrar(); });
    OnShow = [this](ui::TObject*) { FramePeriodo->SetFocus(); };
    // Shows the totals as zeros before the first filter.
    Totalizar();
}

// The handlers capture this window and write into its boxes, so they are taken off the dataset
// before the members are destroyed.
TFormSelecaoEntradas::~TFormSelecaoEntradas() {
    cdsSelecao.AfterPost = nullptr;
    cdsSelecao.AfterDelete = nullptr;
}

// Adds the lots that match to those already listed, in two phases: the IDs are read in one short
// transaction, then each lot is loaded with LerEntrada. Running it again with other dates widens
// the list and keeps earlier marks.
void TFormSelecaoEntradas::Filtrar() {
    if (!FramePeriodo->Validar(false, true)) return;
    // From here on the button and totalizar_ are off, and both ways out, the normal end and the
    // catch, have to put them back.
    btnFiltrar->SetEnabled(false);
    // Only the digits are compared, as the stored process has no punctuation: "123.456/2020" is
    // searched as "1234562020".
    std::string processo;
    for (char c : edProcesso->Text())
        if (c >= '0' && c <= '9') processo += c;
    totalizar_ = false;
    try {
        db::TIBDatabase& bd = BancoDados();
        auto tr = CriarTransacaoQuarv(bd);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(&bd, tr.get());
        // A lot's process is its own column (the only place the program keeps it).
        q.SQL().SetText(
            "select ID from ENTRADA where ((:APENAS_RESERVADAS = 0 and SITUACAO = 2) or (:APENAS_RESERVADAS = 1 and "
            "SITUACAO = 3)) and DATA between coalesce(:DATA_INICIAL, DATA) and coalesce(:DATA_FINAL, DATA) and "
            "(:TEMPROCESSO = 0 or PROCESSO_DNPM = :PROCESSO) order by NUMERO_LOTE, ID");
        // The box chooses between the two situations, not both: unchecked lists the billed lots
        // (2), checked the reserved ones (3).
        q.ParamByName("APENAS_RESERVADAS")->SetAsInteger(chkReservadas->Checked() ? 1 : 0);
        // A null limit turns its side of the between into DATA itself, so that side shuts out no
        // dated lot. With only an initial date set, the test reads DATA between that date and
        // DATA.
        if (DataInicial > 0) q.ParamByName("DATA_INICIAL")->SetAsDateTime(DataInicial);
        else q.ParamByName("DATA_INICIAL")->Clear();
        if (DataFinal > 0) q.ParamByName("DATA_FINAL")->SetAsDateTime(DataFinal);
        else q.ParamByName("DATA_FINAL")->Clear();
        // With no digits typed the flag 0 makes the process condition true for every row, whatever
        // PROCESSO holds.
        q.ParamByName("TEMPROCESSO")->SetAsInteger(processo.empty() ? 0 : 1);
        q.ParamByName("PROCESSO")->SetAsString(processo);
        // The IDs are collected and the transaction ended before any lot is loaded, so this query
        // isn't held open during the reads below.
        std::vector<int> ids;
        for (q.ExecQuery(); !q.Eof(); q.Next()) ids.push_back(q.Fields(0)->AsInteger());
        q.Close();
        guarda.Commit();
        for (int id : ids) {
            // Earlier rows stay: a lot already listed, or in the shipment, is skipped.
            bool listado = false;
            for (const TLote& l : dm_.Lotes) listado = listado || l.ID == id;
            // This search moves the dataset's current row; the First after the loop puts the user
            // back at the top.
            for (cdsSelecao.First(); !listado && !cdsSelecao.Eof(); cdsSelecao.Next())
                listado = cdsSelecao.FieldByName("ENTRADA_ID")->AsInteger() == id;
            if (listado) continue;
            TLote l;
            // A lot may have left these situations since its ID was read. The filter then stops
            // with the message, and the rows appended so far stay in the list.
            if (!LerEntrada(bd, id, l, slFaturado, slReservado)) throw rtl::Exception(MsgEntradaNaoEncontrada);
            cdsSelecao.Append();
            // New rows come in unmarked, so filtering alone doesn't change the totals or what
            // would be added.
            cdsSelecao.FieldByName("ACAO")->SetAsBoolean(false);
            cdsSelecao.FieldByName("ENTRADA_ID")->SetAsInteger(l.ID);
            cdsSelecao.FieldByName("NUMERO_LOTE")->SetAsInteger(l.NumeroLote);
            cdsSelecao.FieldByName("DATA")->SetAsDateTime(l.Data);
            cdsSelecao.FieldByName("NOME_COOPERADO")->SetAsString(l.NomeCooperado);
            cdsSelecao.FieldByName("PROCESSO_DNPM")->SetAsString(l.ProcessoDNPM.empty() ? "" : TextoProcesso(l.ProcessoDNPM));
            cdsSelecao.FieldByName("TEOR_FERRO")->SetAsFloat(l.TeorFerro);
            cdsSelecao.FieldByName("PESO_UMIDO")->SetAsFloat(l.PesoUmido);
            cdsSelecao.FieldByName("PERC_UMIDADE")->SetAsFloat(l.PercUmidade);
            cdsSelecao.FieldByName("PESO_SECO")->SetAsFloat(l.PesoSeco);
            cdsSelecao.FieldByName("TEOR_ESTANHO")->SetAsFloat(l.TeorEstanho);
            cdsSelecao.FieldByName("ESTANHO_CONTIDO")->SetAsFloat(l.EstanhoContido);
            cdsSelecao.FieldByName("VALOR_LME")->SetAsFloat(l.ValorLME);
            cdsSelecao.FieldByName("PERC_LME_BASE")->SetAsFloat(l.PercLMEBase);
            cdsSelecao.FieldByName("VALOR_DOLAR")->SetAsFloat(l.ValorDolar);
            cdsSelecao.Post();
        }
    } catch (...) {
        // Restored before the exception goes on; otherwise the button would stay disabled and
        // later marks would no longer be totalled.
        totalizar_ = true;
        btnFiltrar->SetEnabled(true);
        Totalizar();
        throw;
    }
    totalizar_ = true;
    btnFiltrar->SetEnabled(true);
    cdsSelecao.First();
    Totalizar();
}

// The IDs come in the order the list is sorted in at that moment, and Adicionar adds the lots and
// their processes in that same order. The current row is left at the end.
std::vector<int> TFormSelecaoEntradas::Marcados() {
    std::vector<int> r;
    for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next())
        if (cdsSelecao.FieldByName("ACAO")->AsBoolean()) r.push_back(cdsSelecao.FieldByName("ENTRADA_ID")->AsInteger());
    return r;
}

void TFormSelecaoEntradas::MarcarTodos(bool marcar) {
    // Off while the rows are posted one by one; a single Totalizar at the end does for them all.
    totalizar_ = false;
    for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
        cdsSelecao.Edit();
        cdsSelecao.FieldByName("ACAO")->SetAsBoolean(marcar);
        cdsSelecao.Post();
    }
    totalizar_ = true;
    cdsSelecao.First();
    Totalizar();
}

// Totals of the marked rows, with percentages worked out from summed weights and not averaged.
// 1000 kg at 5 % moisture and 3000 kg at 9 % give 950 + 2730 = 3680 dry, so (4000 - 3680) / 4000 =
// 8 %, where the plain mean would be 7 %.
void TFormSelecaoEntradas::Totalizar() {
    int n = 0;
    double umido = 0, seco = 0, sn = 0, fe = 0;
    // Runs after each post, so the current row has to be found again once the loop has gone
    // through the list; an empty list has no row to remember.
    const db::TBookmark atual = cdsSelecao.IsEmpty() ? db::TBookmark() : cdsSelecao.Bookmark();
    for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
        if (!cdsSelecao.FieldByName("ACAO")->AsBoolean()) continue;
        ++n;
        const double u = cdsSelecao.FieldByName("PESO_UMIDO")->AsFloat();
        umido += u;
        seco += cdsSelecao.FieldByName("PESO_SECO")->AsFloat();
        sn += cdsSelecao.FieldByName("ESTANHO_CONTIDO")->AsFloat();
        // Iron is weighted by wet weight, tin below by dry weight. Grades of 2 % in 1000 kg and 4
        // % in 3000 kg make 20 + 120 = 140 kg, or 3.5 % of 4000.
        fe += cdsSelecao.FieldByName("TEOR_FERRO")->AsFloat() * u / 100;
    }
    if (!cdsSelecao.IsEmpty()) cdsSelecao.GotoBookmark(atual);
    // With nothing marked the weights are zero, and the three percentages show 0 instead of being
    // divided.
    const double teorFe = umido != 0 ? fe / umido * 100 : 0;
    const double umidade = umido != 0 ? (umido - seco) / umido * 100 : 0;
    const double teorSn = seco != 0 ? sn / seco * 100 : 0;
    edQuant->SetText(TextoNumero(n, "#,##0"));
    edFe->SetText(TextoNumero(teorFe, "#,##0.0000"));
    edUm->SetText(TextoNumero(umidade, "#,##0.0000"));
    edSn->SetText(TextoNumero(teorSn, "#,##0.0000"));
    edPesoUmido->SetText(TextoNumero(umido, "#,##0.00"));
    edPesoSeco->SetText(TextoNumero(seco, "#,##0.00"));
    edEstanhoContido->SetText(TextoNumero(sn, "#,##0.00"));
}

// Turns the grid's selected lots, marked or not, from billed (2) into reserved (3) and takes them
// off the list. Each lot has its own transaction, so when one stops the loop, those before it are
// already reserved.
void TFormSelecaoEntradas::Reservar() {
    if (!Confirmar("Confirma a reserva dos lotes selecionados?", true)) return;
    // The bookmarks are copied first, since the loop moves the current row and the selection is
    // cleared later.
    std::vector<db::TBookmark> selecionadas;
    for (int i = 0; i < grdEntrada->SelectedRows().Count(); ++i) selecionadas.push_back(grdEntrada->SelectedRows()[i]);
    db::TIBDatabase& bd = BancoDados();
    std::vector<db::TBookmark> reservadas;
    for (db::TBookmark b : selecionadas) {
        cdsSelecao.GotoBookmark(b);
        const int id = cdsSelecao.FieldByName("ENTRADA_ID")->AsInteger();
        // A lot edited at another station stops the reservation here.
        VerificarBloqueio(id);
        auto tr = CriarTransacaoQuarv(bd);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(&bd, tr.get());
        // Testing the situation in the update itself decides the case where another station has
        // changed the lot since it was listed: no row is affected and the lot is left alone. Lots
        // listed as already reserved end the same way.
        q.SQL().SetText("update ENTRADA set SITUACAO = 3 where ID = :ID and SITUACAO = 2");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        const bool feita = q.RowsAffected() == 1;
        guarda.Commit();
        if (!feita) continue;   // a lot in another situation keeps its row
        // Written after the commit and on another database, so a lot that wasn't changed leaves no
        // log entry.
        GravarLogEntrada(BancoQuarv(), id, 'A', dm_.CodigoUsuario);
        reservadas.push_back(b);
    }
    // Cleared before the rows are deleted, so that the selection doesn't keep bookmarks of rows
    // that are gone.
    grdEntrada->SelectedRows().Clear();
    for (db::TBookmark b : reservadas) {
        cdsSelecao.GotoBookmark(b);
        // Each deletion totals the list again through AfterDelete, so a reserved lot that was
        // marked leaves the totals too.
        cdsSelecao.Delete();
    }
}

// ---- Shipments ------------------------------------------------------------------------------

TFormEmbarque::TFormEmbarque(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

// For a caller that brings its own data module. It has to be a TDMEmbarque, because DM() casts to
// that type without checking.
TFormEmbarque::TFormEmbarque(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Builds the controls, and the order matters: GrdDetalhe exists only after criarLotes, which the
// popup menu needs, and btnRecalcular only after criarTotais, before its OnClick is set. The
// handlers ask for DM() when they run, not when they are made here.
void TFormEmbarque::montar() {
    SetName("FormEmbarque");
    SetCaption("Embarque");
    SetClientWidth(836);
    SetClientHeight(624);
    ui::TWinControl* pai = SBEdicao;
    edID = CampoCadastro(*this, pai, "edID", "ID:", "ID", 8, 8, 70);
    edData = CampoCadastro(*this, pai, "edData", "Data:", "DATA", 86, 8, 96);
    edNumero = CampoCadastro(*this, pai, "edNumero", "Embarque Nº:", "NUMERO_EMBARQUE", 190, 8, 90);
    edCliente = CampoCadastro(*this, pai, "edCliente", "Cliente", "CLIENTE", 288, 8, 70);
    btnPesquisarCliente = BotaoPesquisa(pai, "btnPesquisarCliente", 360, 24, edCliente, [this] { PesquisarCliente(); });
    edNomeCliente = CampoCadastro(*this, pai, "edNomeCliente", "Nome do Cliente", "NOME_CLIENTE", 388, 8, 324);
    clientes_ = ui::New<TDMCliente>(this, nullptr, true);
    edProcessos = CampoCadastro(*this, pai, "edProcessos", "Processo(s):", "PROCESSOS_DNPM", 8, 52, 704);
    ui::Place<ui::TLabel>(pai, this, "lblObservacoes", 8, 96, 120, 16, "Observações");
    mmObservacoes = ui::Place<ui::TDBMemo>(pai, this, "mmObservacoes", 8, 112, 344, 40);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    ui::Place<ui::TLabel>(pai, this, "lblLacre", 360, 96, 120, 16, "Lacre(s) Nº:");
    edLacre = ui::Place<ui::TMemo>(pai, this, "edLacre", 360, 112, 260, 40);
    edLacre->SetReadOnly(true);
    btnLacre = ui::Place<ui::TButton>(pai, this, "btnLacre", 626, 112, 86, 27, "&Lacres");
    // The seals window works on this same data module, so on its return only the seals' text has
    // to be read again.
    btnLacre->OnClick = Protegido([this] {
        TFormLacres f(nullptr, DM());
        f.ShowModal();
        Atualizar();
    });
    PCGridTotais = ui::Place<ui::TPageControl>(pai, this, "PCGridTotais", 8, 160, 704, 402);
    tsLotes = new ui::TTabSheet(this);
    tsLotes->SetName("tsLotes");
    tsLotes->SetCaption("&Lotes");
    tsLotes->SetPageControl(PCGridTotais);
    tsTotais = new ui::TTabSheet(this);
    tsTotais->SetName("tsTotais");
    tsTotais->SetCaption("&Totais");
    tsTotais->SetPageControl(PCGridTotais);
    PCGridTotais->SetActivePage(tsLotes);
    criarLotes();
    MenuGrid = new ui::TPopupMenu(this);
    MenuGrid->SetName("MenuGrid");
    Removeritem1 = new ui::TMenuItem(this);
    Removeritem1->SetName("Removeritem1");
    Removeritem1->SetCaption("&Remover item");
    Removeritem1->SetShortCut(ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    Removeritem1->OnClick = Protegido([this] {
        // Repeats the test that estados applies to the menu item, so that Ctrl+Del does nothing
        // outside an edit.
        if (!DM().EmEdicao()) return;
        // A row still being typed is dropped first; the item then removes the listed lot on which
        // the grid comes to rest, if there is one.
        if (Lotes.State() != db::TDataSetState::dsBrowse) Lotes.Cancel();
        if (Lotes.IsEmpty()) return;
        const int id = Lotes.FieldByName("ENTRADA_ID")->AsInteger();
        // The lot is found by its ID, not by the grid's row number. The size is read again on each
        // turn, so the bound follows the removal.
        for (size_t i = 0; i < DM().Lotes.size(); ++i)
            if (DM().Lotes[i].ID == id) DM().RemoverLote(i);
        Mostrar();
    });
    Removertodos1 = new ui::TMenuItem(this);
    Removertodos1->SetName("Removertodos1");
    Removertodos1->SetCaption("Remover &todos...");
    Removertodos1->OnClick = Protegido([this] {
        if (!DM().EmEdicao() || DM().Lotes.empty() || !Confirmar("Confirma a remoção?", true)) return;
        // Empties the list in memory only. The lots' situations in the database change when the
        // shipment is saved, so Desistir still brings them back.
        DM().Lotes.clear();
        Mostrar();
    });
    MenuGrid->Items().Add(Removeritem1);
    MenuGrid->Items().Add(Removertodos1);
    GrdDetalhe->SetPopupMenu(MenuGrid);
    btnAdicionar = ui::Place<ui::TButton>(tsLotes, "btnAdicionar", 4, 322, 90, 27, "A&dicionar");
    btnLimpar = ui::Place<ui::TButton>(tsLotes, "btnLimpar", 100, 322, 90, 27, "&Limpar");
    criarTotais();
    auto item = [this](const char* nome, const char* caption, std::function<void()> f) {
        ItemRelatorio(MenuRelatorios, nome, caption, std::move(f));
    };
    item("DemonstrativoEmbarque1", "&Demonstrativo de embarque", [this] { ImprimirRelatorio("EmbarqueVovozez"); });
    item("DemonstrativoLacres1", "Demonstrativo - &Lacres...", [this] { ImprimirRelatorio("DemonstrativoLacres3"); });
    item("DemonstrativoLacresEntrada1", "Demonstrativo - Lacres de &Entrada...",
         [this] { ImprimirRelatorio("DemonstrativoLacres2"); });
    item("LotesEmbarque1", "Lotes do embarque...", [this] {
        // The preset is taken by the reset the window makes on showing.
        TFormLotesEmbarqueSelecao f(nullptr);
        f.SetIdEmbarque(DM().ID);
        f.ShowModal();
    });
    item("ListagemLotesEmbarque1", "Listagem de lotes do embarque...", [this] {
        TFormListagemEntradaSelecao f(this);
        f.SetNumeroEmbarque(DM().NumeroEmbarque);
        f.NovaSelecao();
        f.ShowModal();
    });
    item("ListagemEmbarque1", "&Listagem de embarque...", [] { AbrirFormulario<TFormSelecaoListagemEmbarque>(); });
    item("SpreadEmbarque1", "&Spread do embarque...", [] { AbrirFormulario<TFormSelecaoSpreadEmbarque>(); });
    btnAdicionar->OnClick = Protegido([this] { Adicionar(); });
    btnLimpar->OnClick = Protegido([this] {
        DM().Lotes.clear();
        Mostrar();
    });
    btnRecalcular->OnClick = Protegido([this] { Recalcular(); });
}

// Defined here and not in the header, because destroying the boxes in campos_ needs the complete
// TCampo, which only this file has.
TFormEmbarque::~TFormEmbarque() = default;

// An unchecked cast: FDM must be set and be a TDMEmbarque. Methods that can be reached by events
// before the module exists test FDM first.
TDMEmbarque& TFormEmbarque::DM() { return static_cast<TDMEmbarque&>(*FDM); }

TDMCadastro* TFormEmbarque::CriarDM() {
    // The form owns the module it creates and registers itself as its observer; FormDestroy undoes
    // the registration.
    auto* dm = ui::New<TDMEmbarque>(this);
    dm->AdicionarObservador(this);
    return dm;
}

void TFormEmbarque::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    Mostrar();
}

void TFormEmbarque::FormDestroy(ui::TObject* Sender) {
    // Done before the inherited call, while FDM can still be used, so that the module doesn't go
    // on notifying a form being destroyed. The dynamic_cast also covers a null FDM, giving null.
    if (auto* dm = dynamic_cast<TDMLacre*>(FDM)) dm->RemoverObservador(this);
    TFormMCadastro::FormDestroy(Sender);
}

void TFormEmbarque::AoEntrarEdicao() {
    // The shipment as the register began its edit (a new one: today).
    Mostrar();
    // The box may be unable to take the focus, for instance while the form isn't visible, and is
    // then left alone.
    if (edData->CanFocus()) edData->SetFocus();
}

// The redraw comes after the inherited save, when the module has its final ID, lots and state. The
// handlers for Alterar and Desistir below follow the same order.
void TFormEmbarque::BtGravarClick(ui::TObject* Sender) {
    TFormMCadastro::BtGravarClick(Sender);
    Mostrar();
}

void TFormEmbarque::BtAlterarClick(ui::TObject* Sender) {
    TFormMCadastro::BtAlterarClick(Sender);
    Mostrar();
}

void TFormEmbarque::BtDesistirClick(ui::TObject* Sender) {
    TFormMCadastro::BtDesistirClick(Sender);
    Mostrar();
}

void TFormEmbarque::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro::DSLocalStateChange(Sender);
    Mostrar();
}

// Receives both changes of record (Field null) and changes of a single field. While editing, a
// change of record doesn't redraw: Mostrar rebuilds the lots grid and would throw away a row being
// typed.
void TFormEmbarque::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    if (!FDM) return;
    // A record of its own shown (the members follow it).
    if (!Field) {
        if (!FDM->EmEdicao()) Mostrar();
        return;
    }
    // The penalty total is computed from the record and has no field behind it, so its box is
    // refreshed by hand whenever a field changes.
    if (FDM->EmEdicao()) edPenalTotal_->SetText(TextoMoeda(DM().Valores.ValorPenalTotal()));
    // Ticking "Sobrepor" opens or locks the indexer boxes at once.
    if (Field->FieldName() == "SOBREPOR_INDEXADORES") estados();
}

void TFormEmbarque::Atualizar() {
    edLacre->SetText(FDM ? DM().TextoLacres() : std::string());
    Repaint();
}

// Redraws whatever isn't bound to a field. It may be called at any time and repeatedly: without a
// module it does nothing, and with neither a saved shipment nor an edit it leaves the boxes blank.
void TFormEmbarque::Mostrar() {
    if (!FDM) return;
    TDMEmbarque& d = DM();
    const bool tem = d.ID > 0 || d.EmEdicao();
    edLacre->SetText(tem ? d.TextoLacres() : std::string());
    mostrarLotes();
    edPenalTotal_->SetText(tem ? TextoMoeda(d.Valores.ValorPenalTotal()) : std::string());
    estados();
}

// Sets what can be typed or clicked from the module's state alone, so calling it again is
// harmless. The boxes under "&Totais" are left to HabilitarIndexadores.
void TFormEmbarque::estados() {
    if (!FDM) return;
    const bool edicao = DM().EmEdicao();
    for (ui::TDBEdit* e : {edData, edNumero, edCliente, edProcessos}) {
        e->SetReadOnly(!edicao);
        e->SetColor(edicao ? ui::clWindow : ui::clBtnFace);
    }
    for (ui::TDBEdit* e : {edID, edNomeCliente}) {
        // The ID comes from the register and the name from the client's code, so neither is typed,
        // even in an edit.
        e->SetReadOnly(true);
        e->TabStop = false;
        e->SetColor(ui::clBtnFace);
    }
    mmObservacoes->SetReadOnly(!edicao);
    btnAdicionar->SetEnabled(edicao);
    btnLimpar->SetEnabled(edicao);
    btnRecalcular->SetEnabled(edicao);
    GrdDetalhe->SetReadOnly(!edicao);
    // Removing needs a lot as well as an edit, which is why posting a typed lot calls estados
    // again.
    Removeritem1->SetEnabled(edicao && !DM().Lotes.empty());
    Removertodos1->SetEnabled(edicao && !DM().Lotes.empty());
    chkSobrepor->SetEnabled(edicao);
    HabilitarIndexadores(DM().Valores.SobreporIndexadores != 0);
    btnPesquisarCliente->SetEnabled(edicao);
}

// ---- "&Totais" ---------------------------------------------------------------------------------

namespace {
// The columns of the lots grid: field, type, caption, format.
struct TColunaLote {
    const char* campo;
    db::TFieldType tipo;
    const char* rotulo;
    const char* formato;
    int largura;
};
// ENTRADA_ID has to stay first: criarLotes opens and locks the typed column as Columns()[0].
const TColunaLote ColunasLotes[] = {
    {"ENTRADA_ID", db::TFieldType::ftInteger, "Entrada #", "000000", 64},
    {"NUMERO_LOTE", db::TFieldType::ftInteger, "Lote", "000000", 56},
    {"PROCESSO_DNPM", db::TFieldType::ftString, "Processo", "", 84},
    {"DATA", db::TFieldType::ftDate, "Data", "", 72},
    {"TEOR_FERRO", db::TFieldType::ftFloat, "% Fe", "0.00##", 48},
    {"PESO_UMIDO", db::TFieldType::ftFloat, "Peso Úmido", ",0.00", 76},
    {"PERC_UMIDADE", db::TFieldType::ftFloat, "% Um.", "##0.0", 44},
    {"PESO_SECO", db::TFieldType::ftFloat, "Peso Seco", ",0.00", 76},
    {"TEOR_ESTANHO", db::TFieldType::ftFloat, "% Sn", "##0.0", 44},
    {"ESTANHO_CONTIDO", db::TFieldType::ftFloat, "Sn", ",0.00", 64},
    {"VALOR_LME", db::TFieldType::ftFloat, "LME", ",0.00##", 70},
    {"PERC_LME_BASE", db::TFieldType::ftFloat, "% LME Base", ",0.00##", 70},
    {"VALOR_DOLAR", db::TFieldType::ftFloat, "Cot. US$", ",0.0000", 60},
};

// The lot's figures into the current row.
void LoteNaLinha(const TLote& l, db::TDataSet& t) {
    // ENTRADA_ID isn't written here. This also runs inside that field's OnValidate, where setting
    // it would start the validation again.
    t.FieldByName("NUMERO_LOTE")->SetAsInteger(l.NumeroLote);
    const std::string& p = l.ProcessoDNPM;
    // Only a process of exactly ten characters gets its punctuation; one of another length is
    // shown as stored.
    t.FieldByName("PROCESSO_DNPM")->SetAsString(p.size() == 10 ? p.substr(0, 3) + "." + p.substr(3, 3) + "/" + p.substr(6)
                                                               : p);
    t.FieldByName("DATA")->SetAsDateTime(l.Data);
    t.FieldByName("TEOR_FERRO")->SetAsFloat(l.TeorFerro);
    t.FieldByName("PESO_UMIDO")->SetAsFloat(l.PesoUmido);
    t.FieldByName("PERC_UMIDADE")->SetAsFloat(l.PercUmidade);
    t.FieldByName("PESO_SECO")->SetAsFloat(l.PesoSeco);
    t.FieldByName("TEOR_ESTANHO")->SetAsFloat(l.TeorEstanho);
    t.FieldByName("ESTANHO_CONTIDO")->SetAsFloat(l.EstanhoContido);
    t.FieldByName("VALOR_LME")->SetAsFloat(l.ValorLME);
    t.FieldByName("PERC_LME_BASE")->SetAsFloat(l.PercLMEBase);
    t.FieldByName("VALOR_DOLAR")->SetAsFloat(l.ValorDolar);
}
}  // namespace

// Makes the in-memory copy of the lots and the grid over it. The events let the user type a lot's
// ID in a new row only, while mostrandoLotes_ tells them to stand aside when mostrarLotes does the
// writing.
void TFormEmbarque::criarLotes() {
    for (const TColunaLote& c : ColunasLotes) {
        // Fourteen characters hold the punctuated process, which takes twelve.
        db::TField* f = Lotes.AddField(c.campo, c.tipo, c.tipo == db::TFieldType::ftString ? 14 : 0);
        f->SetDisplayLabel(c.rotulo);
        if (*c.formato) f->DisplayFormat = c.formato;
    }
    Lotes.CreateDataSet();
    // Only a new row takes a typed lot; the lots already listed stay as they are.
    Lotes.AfterInsert = [this](db::TDataSet&) { GrdDetalhe->Columns()[0]->ReadOnly = false; };
    auto fechar = [this](db::TDataSet&) { GrdDetalhe->Columns()[0]->ReadOnly = true; };
    Lotes.AfterCancel = fechar;
    // Moving between rows sets the lock again from the row's state, so a listed lot can't be
    // overtyped.
    Lotes.AfterScroll = [this](db::TDataSet& t) {
        GrdDetalhe->Columns()[0]->ReadOnly = t.State() != db::TDataSetState::dsInsert;
    };
    Lotes.BeforeInsert = [this](db::TDataSet&) {
        // Refuses a new row outside an edit. EAbort is the silent exception, so the user sees no
        // message, and the redraw is let through because it also inserts rows.
        if (!mostrandoLotes_ && !DM().EmEdicao()) throw rtl::EAbort("");
    };
    // A typed ID becomes a lot here: the module looks it up and puts it at the end of its list,
    // and its figures fill the rest of the row. If the module refuses it, the exception leaves the
    // validation before the row is filled.
    Lotes.FieldByName("ENTRADA_ID")->OnValidate = [this](db::TField& f) {
        // During a redraw the ID comes from DM().Lotes itself; adding it again would touch the
        // very list being read.
        if (mostrandoLotes_) return;
        DM().AdicionarLote(f.AsInteger());
        LoteNaLinha(DM().Lotes.back(), Lotes);
    };
    Lotes.AfterPost = [this, fechar](db::TDataSet& t) {
        fechar(t);
        if (!mostrandoLotes_) estados();
    };
    DsLotes.SetDataSet(&Lotes);
    GrdDetalhe = ui::Place<ui::TDBGrid>(tsLotes, "GrdDetalhe", 4, 4, 688, 310);
    GrdDetalhe->SetDataSource(&DsLotes);
    // Entering the grid of a shipment in edit without lots opens a row for the first one.
    GrdDetalhe->OnEnter = [this](ui::TObject*) {
        if (!GrdDetalhe->ReadOnly() && Lotes.IsEmpty() && Lotes.State() == db::TDataSetState::dsBrowse)
            Lotes.Append();
    };
    for (const TColunaLote& c : ColunasLotes) {
        auto* col = GrdDetalhe->Columns().Add();
        col->SetFieldName(c.campo);
        col->SetWidth(c.largura);
        // All columns start locked, the first one too; only an inserted row opens it.
        col->ReadOnly = true;
        if (std::string(c.campo) != "ENTRADA_ID" && std::string(c.campo) != "PROCESSO_DNPM") col->Color = ui::clBtnFace;
    }
}

// Rebuilds the grid's rows from the module's lots, leaving it empty when there is neither a saved
// shipment nor an edit. A row not yet posted is cancelled and lost.
void TFormEmbarque::mostrarLotes() {
    mostrandoLotes_ = true;
    try {
        if (Lotes.State() != db::TDataSetState::dsBrowse) Lotes.Cancel();
        Lotes.EmptyDataSet();
        if (DM().ID > 0 || DM().EmEdicao()) {
            for (const TLote& l : DM().Lotes) {
                Lotes.Append();
                Lotes.FieldByName("ENTRADA_ID")->SetAsInteger(l.ID);
                LoteNaLinha(l, Lotes);
                Lotes.Post();
            }
        }
        Lotes.First();
    } catch (...) {
        // The flag must go back to false on failure as well; left true, lots typed later would no
        // longer reach the module.
        mostrandoLotes_ = false;
        throw;
    }
    mostrandoLotes_ = false;
}

void TFormEmbarque::criarTotais() {
    // A box of the shipment's figures over its field (the second "Peso Úmido"
    // of the invoice shows the same field); editavel: typed while editing
    // (with "Sobrepor" for the indexers).
    auto campo = [this](ui::TWinControl* pai, const std::string& coluna, const char* rotulo, int x, int y, int w,
                        bool editavel, bool indexador) {
        auto c = std::make_unique<TCampo>();
        c->coluna = coluna;
        c->indexador = indexador;
        c->editavel = editavel;
        // The invoice's box needs a name of its own for the control and for Campo, but reads the
        // same field as the "Peso Úmido" above it.
        const std::string campo = coluna == "NF_PESO_UMIDO" ? "PESO_UMIDO" : coluna;
        if (rotulo) {
            // With a caption the label goes above the box. The invoice and impurity boxes pass
            // none, because their labels are placed in a column or a heading row.
            c->edit = CampoCadastro(*this, pai, "ed" + coluna, rotulo, campo, x, y, w);
        } else {
            c->edit = ui::Place<ui::TDBEdit>(pai, this, "ed" + coluna, x, y, w, 20);
            c->edit->SetDataSource(&DSLocal);
            c->edit->SetDataField(campo);
        }
        campos_.push_back(std::move(c));
    };
    ui::TWinControl* t = tsTotais;
    campo(t, "VALOR_LME", "LME:", 4, 4, 90, true, true);
    campo(t, "VALOR_DOLAR", "US$:", 100, 4, 80, true, true);
    campo(t, "PERC_LME", "% LME:", 186, 4, 70, true, true);
    chkSobrepor = ui::Place<ui::TDBCheckBox>(t, this, "chkSobrepor", 264, 22, 90, 20, "Sobrepor");
    chkSobrepor->SetDataSource(&DSLocal);
    chkSobrepor->SetDataField("SOBREPOR_INDEXADORES");
    // The shipment keeps this choice as an integer, so the box stores 1 and 0 instead of a
    // boolean.
    chkSobrepor->ValueChecked = "1";
    chkSobrepor->ValueUnchecked = "0";
    campo(t, "TEOR_FERRO", "% Teor Ferro:", 360, 4, 80, true, false);
    campo(t, "PESO_UMIDO", "Peso Úmido:", 4, 48, 90, true, false);
    campo(t, "PERC_UMIDADE", "% Umid.:", 100, 48, 60, true, false);
    campo(t, "PESO_SECO", "Peso Seco:", 166, 48, 90, false, false);
    campo(t, "TEOR_ESTANHO", "% Sn:", 262, 48, 60, true, false);
    campo(t, "ESTANHO_CONTIDO", "Sn:", 328, 48, 90, false, false);
    campo(t, "VALOR_KG", "R$/Kg:", 4, 92, 90, false, false);
    campo(t, "VALOR_EMBARQUE", "Valor do Embarque R$:", 100, 92, 130, false, false);
    btnRecalcular = ui::Place<ui::TButton>(t, "btnRecalcular", 240, 106, 90, 27, "&Recalcular");

    auto* nf = ui::Place<ui::TGroupBox>(t, "gbNotaFiscal", 450, 4, 242, 144, "Nota Fiscal");
    campo(nf, "NF_PESO_UMIDO", nullptr, 130, 18, 104, false, false);
    campo(nf, "VALOR_KG_NF", nullptr, 130, 39, 104, false, false);
    campo(nf, "VALOR_NF", nullptr, 130, 60, 104, false, false);
    campo(nf, "ICMS", nullptr, 90, 81, 40, true, false);
    campo(nf, "VALOR_ICMS", nullptr, 134, 81, 100, false, false);
    campo(nf, "CFEM", nullptr, 90, 102, 40, true, false);
    campo(nf, "VALOR_CFEM", nullptr, 134, 102, 100, false, false);
    const std::pair<const char*, const char*> rotulos[] = {{"lblNFPesoUmido", "Peso Úmido:"},
                                                           {"lblValorKgNF", "R$/Kg:"},
                                                           {"lblValorNF", "Valor da Nota Fiscal:"},
                                                           {"lblICMS", "Acréscimo ICMS:"},
                                                           {"lblCFEM", "Desconto CFEM:"}};
    // Rows are 21 apart, like the boxes above, with the text 2 lower to line up with them: boxes
    // at 18, 39, 60, labels at 20, 41, 62. The last two labels are narrower to leave room for the
    // rate box at 90.
    for (int i = 0; i < 5; ++i)
        ui::Place<ui::TLabel>(nf, rotulos[i].first, 8, 20 + i * 21, i < 3 ? 120 : 80, 16, rotulos[i].second);

    auto* imp = ui::Place<ui::TGroupBox>(t, "gbImpurezas", 4, 150, 688, 216, "Impurezas");
    const char* titulos[] = {"Teor:", "Desc. Teor:", "Penal. Teor:", "Penal. US$/%:", "Penal. R$"};
    for (int k = 0; k < 5; ++k)
        ui::Place<ui::TLabel>(imp, std::string("lblImpureza") + std::to_string(k), 130 + k * 110, 12, 104, 16,
                              titulos[k]);
    // One row per impurity, its field names made from the prefix and the Impurezas entry. The
    // index must match NomesImpurezas and the seven-place arrays of TEmbarque. Rows run from 30 to
    // 156, and the total's box takes the next step, 177.
    for (int i = 0; i < 7; ++i) {
        const std::string x = Impurezas[i];
        const int y = 30 + i * 21;
        ui::Place<ui::TLabel>(imp, "lbl" + x, 8, y + 2, 118, 16, NomesImpurezas[i]);
        campo(imp, "TEOR_" + x, nullptr, 130, y, 104, true, true);
        campo(imp, "DESC_TEOR_" + x, nullptr, 240, y, 104, true, true);
        campo(imp, "PENAL_TEOR_" + x, nullptr, 350, y, 104, false, false);
        campo(imp, "VALOR_PENAL_PORC_TEOR_" + x, nullptr, 460, y, 104, true, true);
        campo(imp, "VALOR_PENAL_TEOR_" + x, nullptr, 570, y, 104, false, false);
    }
    ui::Place<ui::TLabel>(imp, "lblPenalTotal", 350, 180, 110, 16, "Penal. Impurezas R$");
    // A plain edit, since the total is a sum with no field of its own; DSLocalDataChange and
    // Mostrar fill it.
    edPenalTotal_ = ui::Place<ui::TEdit>(imp, this, "edVALOR_PENAL_TOTAL", 570, 177, 104, 20);
    edPenalTotal_->SetReadOnly(true);
    edPenalTotal_->TabStop = false;
    edPenalTotal_->SetColor(ui::clBtnFace);
}

// Gives null for a name that has no box, so a caller has to test the result.
ui::TEdit* TFormEmbarque::Campo(const std::string& coluna) const {
    if (coluna == "VALOR_PENAL_TOTAL") return edPenalTotal_;
    for (const auto& c : campos_)
        if (c->coluna == coluna) return c->edit;
    return nullptr;
}

// Takes what is typed in a box as if the user had left it, by pushing the text into its field. A
// locked box is skipped, so a computed figure can't be changed this way.
void TFormEmbarque::CampoAlterado(const std::string& coluna) {
    for (const auto& c : campos_)
        if (c->coluna == coluna && !c->edit->ReadOnly()) {
            try {
                c->edit->UpdateRecord();
            } catch (const rtl::Exception&) {
                // The value refused: the box shows the shipment's again.
                c->edit->SetText(FDM->TabelaPrincipal.FieldByName(c->coluna)->DisplayText());
                Mostrar();
                // Passed on so that the caller can show why the value was refused; the box has
                // already gone back to the field's value.
                throw;
            }
        }
    Mostrar();
}

// A box opens only in an edit, only if it can be typed at all and, for an indexer, only with
// "Sobrepor" on. So in an edit without it TEOR_FERRO opens, VALOR_LME stays locked, and PESO_SECO
// is locked in either case.
void TFormEmbarque::HabilitarIndexadores(bool ligado) {
    const bool edicao = DM().EmEdicao();
    for (const auto& c : campos_) {
        const bool editavel = edicao && c->editavel && (!c->indexador || ligado);
        c->edit->SetReadOnly(!editavel);
        c->edit->TabStop = editavel;
        c->edit->SetColor(editavel ? ui::clWindow : ui::clBtnFace);
    }
}

void TFormEmbarque::Adicionar() {
    if (!DM().EmEdicao()) return;
    TFormSelecaoEntradas f(DM());
    // The window is a local variable, so its marks can still be read after it has closed.
    if (f.ShowModal() != ui::mrOk) return;
    // Each lot added brings its process, repeats kept.
    std::string processos = DM().ProcessosDNPM;
    for (int id : f.Marcados()) {
        // A lot already in the shipment is passed over here, because its process would otherwise
        // be written a second time. It also ensures that back() below is the lot just added.
        if (std::any_of(DM().Lotes.begin(), DM().Lotes.end(), [id](const TLote& l) { return l.ID == id; })) continue;
        DM().AdicionarLote(id);
        processos += (processos.empty() ? "" : ", ") + TextoProcesso(DM().Lotes.back().ProcessoDNPM);
    }
    // Written to the register's field, as typing would do, so that the bound box and the module
    // both receive it.
    DM().TabelaPrincipal.FieldByName("PROCESSOS_DNPM")->SetAsString(processos);
    Mostrar();
}

void TFormEmbarque::PesquisarCliente() {
    if (!DM().EmEdicao()) return;
    const std::string codigo = PesquisarCodigo(*clientes_);
    // An empty code means nothing was chosen, and the client stays. A code that isn't registered
    // makes SetCliente throw.
    if (!codigo.empty()) DM().SetCliente(rtl::StrToInt(codigo));
    Mostrar();
}

// The warning doesn't undo anything: the totals are already calculated when it appears. Lots with
// different LME values leave that figure at zero with "Sobrepor" on, and the redraw opens the
// boxes for typing it.
void TFormEmbarque::Recalcular() {
    const std::string aviso = DM().Recalcular();
    if (!aviso.empty()) ui::MessageBox("", aviso, ui::mtWarning, ui::mbOK);
    Mostrar();
}

void TFormEmbarque::ImprimirRelatorio(const std::string& relatorio) {
    // Reports read the shipment from the database by its ID, so one that hasn't been saved has
    // nothing to print.
    if (DM().ID <= 0) return;
    TParametroArray p;
    AdicionarParametro(p, "ID", rtl::Variant(DM().ID));
    DMRelatorio().Executar(relatorio, p, true, 1, false, TZoomRelatorio::LarguraPagina);
}

}  // namespace quarv::vovozez
