/*
 * Builds the weighing register window and the modal seals dialog opened from it. Both work on the
 * same data module: the register passes its own to the dialog, and each window is an
 * IObservadorLacre whose Atualizar shows the module's state again. In the dialog a button runs a
 * module action and then refills the edits from the current seal. In the register, the controls
 * are laid out first, FormCreate then fixes the product rights, and the data source events keep
 * the boxes and search buttons in step with the record.
 */
#include "ore/PesagemForm.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "framework/RelatorioDados.h"
#include "ore/JanelasMinerio.h"
#include "framework/ControlesCadastro.h"
#include "ore/ConsultasQuarv.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/PesagemDados.h"
#include "ore/SelecoesLote.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

namespace {
// A seal's or big bag's number: a count, never negative (0 when nothing is typed).
ui::TEditNumero* EditContagem(ui::TWinControl* pai, const std::string& nome, const std::string& campo, int x, int y) {
    auto* e = ui::Numero(ui::Place<ui::TEditNumero>(pai, nome, x, y, 120, 22), campo, {}, "0");
    e->Inteiro = true;
    return e;
}

// The edit yields a double, so the upper limit is tested before the cast, which would be undefined
// beyond the range of int. 2147483647 passes; 2147483648 raises EConvertError with the typed text
// and the field's label. The lower end relies on the box holding a count.
int Inteiro(const ui::TEditNumero* e) {
    const double v = e->Valor();
    if (v > std::numeric_limits<int32_t>::max())
        throw rtl::EConvertError(rtl::TypedRefusal(e->Text(), e->Campo));
    return static_cast<int>(v);
}
}  // namespace

// ---- Seals of a lot register ---------------------------------------------------------------

TFormLacres::TFormLacres(ui::TComponent* AOwner, TDMLacre& DM) : ui::TForm(AOwner), dm_(DM) {
    SetName("FormLacres");
    SetCaption("Lacres");
    SetClientWidth(360);
    SetClientHeight(330);
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    dsEntradaLacre.SetDataSet(&dm_.dstEntradaLacre);
    dsEntrada.SetDataSet(&dm_.TabelaPrincipal);
    // Typing in a control bound to the register's record must not put that record into edit; here
    // it is merely shown.
    dsEntrada.AutoEdit = false;
    // The caption is the display label of field 0, so the seals dataset must have its fields
    // before the dialog is built.
    lblEntradaEmbarque = ui::Place<ui::TLabel>(this, "lblEntradaEmbarque", 8, 12, 70, 16,
                                               dm_.dstEntradaLacre.Fields().Fields(0)->DisplayLabel());
    edEntradaID = ui::Place<ui::TDBEdit>(this, "edEntradaID", 84, 8, 80, 22);
    edEntradaID->SetDataSource(&dsEntrada);
    edEntradaID->SetDataField("ID");
    edEntradaID->SetReadOnly(true);
    edEntradaID->SetColor(ui::clBtnFace);
    grdLacres = GradeCadastro(*this, this, "grdLacres", &dsEntradaLacre,
                              {{"NUMERO_LACRE", "Lacre Nº", 150}, {"NUMERO_BIG_BAG", "Big Bag Nº", 150}}, 8, 38, 344, 180);
    // Whole rows are selected and cells are not edited: the grid picks a seal, and the numbers are
    // typed in the two edits below.
    grdLacres->SetOptions((grdLacres->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    grdLacres->SetReadOnly(true);
    grdLacres->OnMouseDown = [this](ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { preencher(); };
    grdLacres->OnCellClick = [this](ui::TObject*, ui::TColumn*) { preencher(); };
    grdLacres->OnDblClick = [this](ui::TObject*) {
        // The change is started before the edits are filled, because preencher decides by
        // EstadoLacre whether to show the current seal or blanks.
        dm_.AlterarLacre();
        preencher();
        SetActiveControl(edLacre);
    };
    ui::Place<ui::TLabel>(this, "lblLacre", 8, 226, 100, 16, "Lacre");
    edLacre = EditContagem(this, "edLacre", "Lacre", 8, 242);
    ui::Place<ui::TLabel>(this, "lblBigBag", 136, 226, 100, 16, "Big Bag");
    edBigBag = EditContagem(this, "edBigBag", "Big Bag", 136, 242);
    btnNovo = ui::Place<ui::TButton>(this, "btnNovo", 8, 290, 64, 27, "Novo");
    btnNovo->SetHint("Novo");
    btnConfirmar = ui::Place<ui::TButton>(this, "btnConfirmar", 76, 290, 70, 27, "Confirmar");
    btnCancelar = ui::Place<ui::TButton>(this, "btnCancelar", 150, 290, 64, 27, "Cancelar");
    btnRemover = ui::Place<ui::TButton>(this, "btnRemover", 218, 290, 64, 27, "Remover");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 286, 290, 66, 27, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->ModalResult = ui::mrOk;
    // Cancelling the seal being typed, or closing, reads nothing of it: a
    // number the box refuses never keeps the user in the dialog.
    btnCancelar->CausesValidation = false;
    btnFechar->CausesValidation = false;
    // Common frame of the four action buttons: run the action, refill the edits, then optionally
    // return to the seal number. If the action throws, the refill is skipped, so the numbers stay
    // as they were typed and can be corrected.
    auto depois = [this](std::function<void()> f, bool focar) {
        return Protegido([this, f, focar] {
            f();
            preencher();
            if (focar) SetActiveControl(edLacre);
        });
    };
    btnNovo->OnClick = depois([this] { dm_.NovoLacre(); }, true);
    btnConfirmar->OnClick = depois([this] {
        // Both numbers are converted before the module is called, so one that is too large leaves
        // the seal unconfirmed and still being typed.
        dm_.ConfirmarLacre(Inteiro(edLacre), Inteiro(edBigBag));
    }, true);
    btnCancelar->OnClick = depois([this] { dm_.CancelarLacre(); }, false);
    // Only the cached rows of a record in edit (saved or cancelled with it).
    btnRemover->OnClick = depois([this] {
        // The record's state is tested again at the click, besides the enabling done in Atualizar.
        if (dm_.EmEdicao()) dm_.RemoverLacre();
    }, true);
    EnterAsTab = true;
    // Registered once the controls exist, because Atualizar uses the buttons. The two calls that
    // follow give the first button states and the first contents of the edits.
    dm_.AdicionarObservador(this);
    Atualizar();
    preencher();
}

// The module outlives the dialog, so it must stop notifying it, and the data sources must let go
// of the module's datasets, before the members are destroyed.
TFormLacres::~TFormLacres() {
    dm_.RemoverObservador(this);
    dsEntradaLacre.SetDataSet(nullptr);
    dsEntrada.SetDataSet(nullptr);
}

// EstadoLacre 0 means that no seal is being typed. In state 1, for example, Novo and Remover are
// off while Confirmar and Cancelar are on; back at 0, Remover also needs the record to be in edit.
void TFormLacres::Atualizar() {
    Repaint();
    const bool digitando = dm_.EstadoLacre != 0;
    btnNovo->SetEnabled(!digitando);
    btnRemover->SetEnabled(!digitando && dm_.EmEdicao());
    btnConfirmar->SetEnabled(digitando);
    btnCancelar->SetEnabled(digitando);
}

void TFormLacres::preencher() {
    db::TIBDataSet& l = dm_.dstEntradaLacre;
    // State 1 is a new seal: the edits start blank even if the grid stands on an existing row. A
    // closed or empty dataset has no row to read and gives blanks too.
    if (dm_.EstadoLacre == 1 || !l.Active() || l.IsEmpty()) {
        edLacre->SetText("");
        edBigBag->SetText("");
        return;
    }
    // Zero-padded to seven digits: 123 is shown as 0000123. A longer number is shown whole.
    edLacre->SetText(rtl::Format("%7.7d", {l.FieldByName("NUMERO_LACRE")->AsInteger()}));
    edBigBag->SetText(rtl::Format("%7.7d", {l.FieldByName("NUMERO_BIG_BAG")->AsInteger()}));
}

// ---- Weighing -------------------------------------------------------------------------

TFormPesagem::TFormPesagem(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormPesagem::TFormPesagem(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

TFormPesagem::~TFormPesagem() = default;

// Shared by both constructors, so that the controls exist before FormCreate and the data source
// events touch them.
void TFormPesagem::montar() {
    SetName("FormPesagem");
    SetCaption("Pesagem");
    SetClientWidth(724);
    SetClientHeight(420);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data:", "DATA", 8, 8, 96);
    edLote = CampoCadastro(*this, SBEdicao, "edLote", "Lote nº:", "NUMERO_LOTE", 112, 8, 80);
    edPesoUmido = CampoCadastro(*this, SBEdicao, "edPesoUmido", "Peso Úmido:", "PESO_UMIDO", 200, 8, 110);
    edCooperado = CampoCadastro(*this, SBEdicao, "edCooperado", "Cooperado", "COOPERADO", 8, 52, 70);
    edNomeCooperado = CampoCadastro(*this, SBEdicao, "edNomeCooperado", "Nome do Cooperado", "NOME_COOPERADO", 86, 52, 300);
    // The module is looked up at the click and not while the window is being laid out; the same
    // holds for the other two searches.
    btnPesquisarCooperado = BotaoPesquisa(SBEdicao, "btnPesquisarCooperado", 390, 68, edCooperado,
                                          [this] { DM().PesquisarCooperado(); });
    edProduto = CampoCadastro(*this, SBEdicao, "edProduto", "Produto", "PRODUTO", 420, 52, 90);
    btnPesquisarProduto = BotaoPesquisa(SBEdicao, "btnPesquisarProduto", 514, 68, edProduto,
                                        [this] { DM().PesquisarProduto(); });
    lblDescricaoProduto = ui::Place<ui::TLabel>(SBEdicao, this, "lblDescricaoProduto", 420, 96, 170, 16);
    lblDescricaoProduto->SetCaption("");
    edDestinatario = CampoCadastro(*this, SBEdicao, "edDestinatario", "# Dest.", "DESTINATARIO", 8, 96, 70);
    edNomeDestinatario =
        CampoCadastro(*this, SBEdicao, "edNomeDestinatario", "Destinatário", "NOME_DESTINATARIO", 86, 96, 300);
    btnPesquisarDestinatario = BotaoPesquisa(SBEdicao, "btnPesquisarDestinatario", 390, 112, edDestinatario,
                                             [this] { DM().PesquisarDestinatario(); });
    ui::Place<ui::TLabel>(SBEdicao, this, "lblLacres", 8, 140, 120, 16, "Lacre(s) nº:");
    edLacre = ui::Place<ui::TMemo>(SBEdicao, this, "edLacre", 8, 156, 478, 40);
    // The memo is display only: its text is put together by the module and set in Atualizar, while
    // changes go through the button beside it.
    edLacre->SetReadOnly(true);
    edLacre->TabStop = false;
    edLacre->SetColor(ui::clBtnFace);
    btnLacre = ui::Place<ui::TButton>(SBEdicao, this, "btnLacre", 494, 156, 96, 27, "&Lacres");
    btnLacre->OnClick = Protegido([this] { Lacres(); });
    // The receipt runs whatever is shown (an empty list gives the lot 0).
    auto idLote = [this] {
        // Evaluated at each run, so a report follows the record shown at that moment. No module, a
        // closed table, no ID field or a null ID all give 0.
        db::TField* f = FDM && FDM->TabelaPrincipal.Active() ? FDM->TabelaPrincipal.FindField("ID") : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    ReciboCooperado1 = ItemRelatorio(MenuRelatorios, "ReciboCooperado1", "&Recibo - Cooperado", [idLote] {
        TParametroArray p;
        AdicionarParametro(p, "ID", rtl::Variant(idLote()));
        DMRelatorio().Executar("ReciboVovozez1", p, true, 1, false, TZoomRelatorio::LarguraPagina);
    });
    ReciboDestinatario1 = ItemRelatorio(MenuRelatorios, "ReciboDestinatario1", "R&ecibo - Destinatário...",
                                        [] { AbrirFormulario<TFormReciboDestinatarioSelecao>(); });
    DemonstrativoLacres1 = ItemRelatorio(MenuRelatorios, "DemonstrativoLacres1", "Demonstrativo - &Lacres", [idLote] {
        // Unlike the member's receipt, this report has nothing to run for without a saved lot
        // number, so an ID of 0 ends it quietly.
        if (idLote() <= 0) return;
        TParametroArray p;
        AdicionarParametro(p, "ID", rtl::Variant(idLote()));
        DMRelatorio().Executar("DemonstrativoLacres", p, true, 1, false, TZoomRelatorio::LarguraPagina);
    });
    Etiquetas1 = ItemRelatorio(MenuRelatorios, "Etiquetas1", "&Etiquetas...",
                               [] { AbrirFormulario<TFormEtiquetasPesagemSelecao>(); });
}

// The cast is unchecked: FDM must be set and must be a TDMPesagem, which is what CriarDM makes.
// Callers that may run without a module test FDM first.
TDMPesagem& TFormPesagem::DM() { return static_cast<TDMPesagem&>(*FDM); }

TDMCadastro* TFormPesagem::CriarDM() {
    auto* dm = ui::New<TDMPesagem>(this);
    // Paired with RemoverObservador in FormDestroy.
    dm->AdicionarObservador(this);
    return dm;
}

void TFormPesagem::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    // The product is changed only where the parameters allow it.
    const bool produto = DMDados && Parametros().PermitirAlteracaoProduto();
    edProduto->SetReadOnly(!produto);
    edProduto->TabStop = produto;
    edProduto->SetColor(produto ? ui::clWindow : ui::clBtnFace);
    btnPesquisarProduto->SetVisible(produto);
    // Run again because the product search is enabled according to edProduto's read-only state,
    // which was set just above.
    DSLocalStateChange(DSLocal);
}

void TFormPesagem::FormDestroy(ui::TObject* Sender) {
    // A null FDM makes the cast yield null, so nothing is removed. The removal comes before the
    // inherited handler runs.
    if (auto* dm = dynamic_cast<TDMLacre*>(FDM)) dm->RemoverObservador(this);
    TFormMCadastro::FormDestroy(Sender);
}

void TFormPesagem::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormPesagem::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro::DSLocalStateChange(Sender);
    if (!FDM) return;
    const bool edicao = FDM->EmEdicao();
    // The lot number: typed in manual numbering; a preview in red while a
    // new lot is weighed in automatic numbering.
    const bool manual = DMDados && DM().NumeracaoManual();
    edLote->SetReadOnly(!manual);
    edLote->TabStop = manual;
    edLote->SetColor(manual ? ui::clWindow : ui::clBtnFace);
    ui::TFont f = edLote->Font();
    // Red needs both an insert and automatic numbering. An existing lot, or a new one numbered by
    // hand, keeps the normal text colour.
    f.Color = FDM->TabelaPrincipal.State() == db::TDataSetState::dsInsert && !manual ? ui::clRed : ui::clWindowText;
    edLote->SetFont(f);
    btnPesquisarCooperado->SetEnabled(edicao);
    btnPesquisarDestinatario->SetEnabled(edicao);
    // Two conditions: the record is in edit and the parameters left the product box writable.
    btnPesquisarProduto->SetEnabled(edicao && !edProduto->ReadOnly());
}

void TFormPesagem::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    // A null Field stands for a change of the whole record and refreshes the description too; a
    // change of a field other than PRODUTO leaves it alone.
    if (!FDM || (Field && Field->FieldName() != "PRODUTO")) return;
    // Cut to the first 30 characters, counted from 1, to fit the label.
    lblDescricaoProduto->SetCaption(rtl::Copy(DM().DescricaoProduto(), 1, 30));
}

void TFormPesagem::Atualizar() {
    edLacre->SetText(FDM ? DM().TextoLacres() : std::string());
    Repaint();
}

void TFormPesagem::Lacres() {
    // The dialog has no owner and lives on the stack, so it is destroyed when this method returns.
    // Its changes reach the memo through the shared module.
    TFormLacres f(nullptr, DM());
    f.ShowModal();
    Atualizar();
}

}  // namespace quarv::vovozez
