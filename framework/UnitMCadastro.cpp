/*
 * Drives a register window: clicks, keys and closing become calls on the data module FDM, and the
 * data source DSLocal reports the table's state back to the buttons and the status bar. The
 * constructor builds the controls and hooks up the handlers; FormCreate, run later, obtains the
 * module and connects DSLocal to it. Closing asks the module about pending changes and then frees
 * the window, and FormDestroy disconnects the table before it frees a module handed over for that.
 * The functions at the end adopt a newly built window, or find an open one and show it.
 */
#include "framework/UnitMCadastro.h"

#include "common/Funcoes.h"
#include "framework/DadosMCadastro.h"
#include "framework/HistoricoAlteracoes.h"
#include "framework/JanelasCadastro.h"
#include "framework/UnitFiltrar.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

using db::TDataSetState;

namespace {

// The button sits on the panel pai but belongs to the form. Left edge and size are fixed, so a
// column of buttons differs just in topo.
ui::TButton* NovoBotao(TFormMCadastro* form, ui::TWinControl* pai, const char* nome, const char* legenda, int topo) {
    return ui::Place<ui::TButton>(pai, form, nome, 9, topo, 90, 25, legenda);
}

ui::TSpeedButton* NovoBotaoRapido(TFormMCadastro* form, ui::TWinControl* pai, const char* nome, const char* dica,
                                  const char* glifo, int esquerda, int topo) {
    auto* b = ui::Place<ui::TSpeedButton>(pai, form, nome, esquerda, topo, 28, 25);
    b->SetHint(dica);
    ui::LoadStockGlyph(b->Glyph(), glifo);
    b->Flat = true;
    b->ShowHint = true;
    return b;
}

}  // namespace

TFormMCadastro::TFormMCadastro(ui::TComponent* AOwner) : TFormMCadastro(AOwner, nullptr, false) {}

// Liberar counts only with a module given: for a null DM the flag stays false. The window
// registers itself last, once its controls exist, because ResolverAlteracoesPendentes may be
// called from then on.
TFormMCadastro::TFormMCadastro(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : ui::TForm(AOwner), FDM(DM), FLiberarDM(DM != nullptr && Liberar) {
    InstalarJanelasCadastro();
    montar();
    RegistrarAlteracoesPendentes(this);
}

// Undoes the registration made in the constructor, so that the list of windows to ask does not
// keep a pointer to a destroyed one.
TFormMCadastro::~TFormMCadastro() { RemoverAlteracoesPendentes(this); }

// Asks this window about its unsaved edit without closing it. True means nothing stands in the
// way, false that the user or a failed save holds it back.
bool TFormMCadastro::ResolverAlteracoesPendentes() {
    // A window already closed (freed on the next turn of the loop) asks
    // nothing.
    if (!Visible() || !FDM || FDM->Destroying() || !FDM->EmEdicao()) return true;
    // Brought forward first, so the user sees which record the question is about.
    BringToFront();
    bool pode = true;
    // The close handler is called directly to get the same question and the same error handling as
    // a real close.
    FormCloseQuery(this, pode);
    return pode;
}

// Builds the controls and assigns the handlers without touching FDM, which may still be null at
// this point.
void TFormMCadastro::montar() {
    SetName("FormMCadastro");
    SetClientWidth(640);
    SetClientHeight(420);
    // Lets the form see keys before the focused control does, which FormKeyPress needs to turn
    // Enter into a move to the next field.
    KeyPreview = true;
    ShowHint = true;
    SetFont(ui::TFont{});   // Tahoma 8

    // Its width is set before the alignment places it at the right edge.
    PnBotoes = new ui::TPanel(this);
    PnBotoes->SetName("PnBotoes");
    PnBotoes->SetWidth(108);
    PnBotoes->SetAlign(ui::alRight);
    PnBotoes->SetParent(this);

    // Save first in tab order: it is where Enter ends up after the fields.
    BtGravar = NovoBotao(this, PnBotoes, "BtGravar", "&Gravar", 238);
    BtDesistir = NovoBotao(this, PnBotoes, "BtDesistir", "&Desistir", 268);
    // Clicked or by its shortcut (it is enabled only in edit), it leaves the
    // edit whatever the field left holds. Esc stays the focused control's:
    // a field puts back what it held, a grid drops the row it edits.
    BtDesistir->CausesValidation = false;
    BtNovo = NovoBotao(this, PnBotoes, "BtNovo", "&Novo", 8);
    BtAlterar = NovoBotao(this, PnBotoes, "BtAlterar", "&Alterar", 38);
    BtExcluir = NovoBotao(this, PnBotoes, "BtExcluir", "&Excluir", 68);
    BtExcluir->SetEnabled(false);
    BtPesquisar = NovoBotao(this, PnBotoes, "BtPesquisar", "&Pesquisar", 98);
    BtFiltrar = NovoBotao(this, PnBotoes, "BtFiltrar", "&Filtrar", 128);

    DBNavigator1 = ui::Place<ui::TDBNavigator>(PnBotoes, this, "DBNavigator1", 9, 160, 90, 25);
    // One bit per button. Only the four movement buttons are shown; inserting, deleting and saving
    // go through the form's own buttons and their checks.
    DBNavigator1->SetVisibleButtons((1u << ui::nbFirst) | (1u << ui::nbPrior) | (1u << ui::nbNext) |
                                    (1u << ui::nbLast));
    DBNavigator1->SetDataSource(&DSLocal);

    BtHistoAlt = NovoBotaoRapido(this, PnBotoes, "BtHistoAlt", "Histórico de Alterações", "history", 9, 196);
    btnRelatorios = NovoBotaoRapido(this, PnBotoes, "btnRelatorios", "Relatórios", "reports", 40, 196);
    btnDefinirValorSequencia = NovoBotaoRapido(this, PnBotoes, "btnDefinirValorSequencia", "Alterar sequencial", "sequence", 71, 196);

    BtFechar = NovoBotao(this, PnBotoes, "BtFechar", "&Fechar", 360);
    BtFechar->SetAnchors(ui::akLeft | ui::akBottom);

    // Its height, font and panels are set before it joins the bottom edge.
    SBBarra = new ui::TStatusBar(this);
    SBBarra->SetName("SBBarra");
    SBBarra->SetAlign(ui::alBottom);
    SBBarra->SetHeight(19);
    ui::TFont fonte;
    fonte.Style = ui::fsBold;
    fonte.Color = ui::clRed;
    SBBarra->SetFont(fonte);
    SBBarra->AddPanel(200, "Arquivo de dados fechado");
    SBBarra->AddPanel(50);
    SBBarra->SetParent(this);

    PCEdicao = ui::Place<ui::TPageControl>(this, this, "PCEdicao", ui::alClient);
    TSPrincipal = new ui::TTabSheet(this);
    TSPrincipal->SetName("TSPrincipal");
    TSPrincipal->SetCaption("&1 Principal");
    TSPrincipal->SetPageControl(PCEdicao);
    SBEdicao = ui::Place<ui::TScrollBox>(TSPrincipal, this, "SBEdicao", ui::alClient);
    SBEdicao->BorderStyle = ui::bsNone;

    MenuRelatorios = new ui::TPopupMenu(this);
    MenuRelatorios->SetName("MenuRelatorios");

    // Typing in a bound control does not start an edit by itself, so BtAlterar and its check for
    // outside changes are not bypassed.
    DSLocal.AutoEdit = false;
    // A module of the caller's freed while this window waits to be freed
    // closes its data sets as it goes: nothing of it is shown any more.
    DSLocal.OnStateChange = [this](db::TDataSource& s) {
        if (!FDM || !FDM->Destroying()) DSLocalStateChange(s);
    };
    DSLocal.OnDataChange = [this](db::TDataSource& s, db::TField* f) {
        if (!FDM || !FDM->Destroying()) DSLocalDataChange(s, f);
    };

    BtNovo->OnClick = [this](ui::TObject* s) { BtNovoClick(s); };
    BtAlterar->OnClick = [this](ui::TObject* s) { BtAlterarClick(s); };
    BtExcluir->OnClick = [this](ui::TObject* s) { BtExcluirClick(s); };
    BtPesquisar->OnClick = [this](ui::TObject* s) { BtPesquisarClick(s); };
    BtFiltrar->OnClick = [this](ui::TObject* s) { BtFiltrarClick(s); };
    BtGravar->OnClick = [this](ui::TObject* s) { BtGravarClick(s); };
    BtDesistir->OnClick = [this](ui::TObject* s) { BtDesistirClick(s); };
    BtFechar->OnClick = [this](ui::TObject* s) { BtFecharClick(s); };
    BtHistoAlt->OnClick = [this](ui::TObject* s) { ChamaHistoricoAlteracoes(s); };
    btnRelatorios->OnClick = [this](ui::TObject* s) { btnRelatoriosClick(s); };
    btnDefinirValorSequencia->OnClick = [this](ui::TObject* s) { btnDefinirValorSequenciaClick(s); };

    OnCreate = [this](ui::TObject* s) { FormCreate(s); };
    OnShow = [this](ui::TObject* s) { FormShow(s); };
    OnActivate = [this](ui::TObject* s) { FormActivate(s); };
    OnKeyPress = [this](ui::TObject* s, char32_t& k) { FormKeyPress(s, k); };
    OnCloseQuery = [this](ui::TObject* s, bool& pode) { FormCloseQuery(s, pode); };
    OnClose = [this](ui::TObject* s, ui::TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](ui::TObject* s) { FormDestroy(s); };
}

// ---- Life ------------------------------------------------------------------------

void TFormMCadastro::FormCreate(ui::TObject*) {
    FFecharAoGravar = false;
    FModoModal = false;
    RestaurarPosicaoForm(*this);
    // Judged once, here: report items have to be in the menu before this runs, or the button stays
    // hidden.
    btnRelatorios->SetVisible(MenuRelatorios->Items().Count() > 0);
    if (!FDM) FDM = CriarDM();
    // Must come before the two updates below, which read the table and its state through DSLocal.
    DSLocal.SetDataSet(&FDM->TabelaPrincipal);
    DBNavigator1->SetHints({"Primeiro", "Anterior", "Próximo", "Último"});
    AtualizaBotoes();
    AtualizaStatus();
}

// A window can be shown with its module already inserting, editing or waiting for search keys.
// AoEntrarEdicao is then called here, as no button click will do it.
void TFormMCadastro::FormShow(ui::TObject*) {
    AtualizaBotoes();
    PCEdicao->SetActivePageIndex(0);
    if (FDM && (FDM->EmEdicao() || FDM->TabelaPrincipal.State() == TDataSetState::dsSetKey)) AoEntrarEdicao();
}

void TFormMCadastro::FormActivate(ui::TObject*) {
    if (FDM) FDM->Atualizar();
}

// Makes Enter move to the next control in tab order, as Tab does.
void TFormMCadastro::FormKeyPress(ui::TObject*, char32_t& Key) {
    if (Key != U'\r') return;
    ui::TWinControl* ativo = ActiveControl();
    // Memos take Enter as a new line and buttons as a click.
    if (dynamic_cast<ui::TMemo*>(ativo) || dynamic_cast<ui::TButtonControl*>(ativo)) return;
    // Zeroing the key consumes it, so the control being left does not handle Enter as well.
    Key = 0;
    SelectNext(ativo, true, true);
}

// The module decides whether the window may close. If it raises, for example while saving, the
// message is shown and the window stays open, so the typed data is not lost. Without a module
// CanClose keeps the value it came with.
void TFormMCadastro::FormCloseQuery(ui::TObject*, bool& CanClose) {
    if (!FDM) return;
    try {
        CanClose = FDM->ConfirmarAlteracoesPendentes();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        CanClose = false;
    }
    // The answer may have ended the edit even when the window stays open.
    AtualizaBotoes();
}

void TFormMCadastro::FormClose(ui::TObject*, ui::TCloseAction& Action) {
    // The window is destroyed after closing, not just hidden. Pointers to it must not be used
    // afterwards, which is why the openers below go through TWeak.
    Action = ui::caFree;
    SalvarPosicaoForm(*this);
}

void TFormMCadastro::FormDestroy(ui::TObject*) {
    // Disconnected first, so that DSLocal holds no table of a module that is about to be freed.
    DSLocal.SetDataSet(nullptr);
    if (FLiberarDM) ui::FreeAndNil(FDM);
}

// ---- State ----------------------------------------------------------------------------

void TFormMCadastro::AtualizaBotoes() {
    db::TDataSet* ds = DSLocal.DataSet();
    bool aberto = ds && ds->Active();
    bool editando = aberto && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
    BtNovo->SetEnabled(!editando);
    BtAlterar->SetEnabled(!editando);
    BtPesquisar->SetEnabled(!editando);
    BtFiltrar->SetEnabled(!editando);
    BtExcluir->SetEnabled(aberto);
    BtGravar->SetEnabled(editando);
    BtDesistir->SetEnabled(editando);
    BtFechar->SetEnabled(true);
    // The history needs a record to look up and a log table to read. The null test on FDM comes
    // before the call through it.
    BtHistoAlt->SetEnabled(aberto && !ds->IsEmpty() && FDM && !FDM->GetTabelaLog().empty());
    // Each refresh hides this button again, so showing it has to come after this call.
    btnDefinirValorSequencia->SetVisible(false);
}

void TFormMCadastro::AtualizaStatus() {
    const char* texto = nullptr;
    switch (DSLocal.State()) {
    case TDataSetState::dsInactive:
        texto = "Arquivo de dados fechado";
        break;
    case TDataSetState::dsBrowse:
        texto = "Visualizando registros";
        break;
    case TDataSetState::dsEdit:
        texto = "Editando registro";
        break;
    case TDataSetState::dsInsert:
        texto = "Inserindo registro";
        break;
    default:
        // Other states, such as waiting for search keys, leave the previous text in place.
        return;
    }
    SBBarra->SetPanelText(0, texto);
}

void TFormMCadastro::DSLocalStateChange(db::TDataSource&) {
    AtualizaBotoes();
    AtualizaStatus();
}

// The table's state is the same after a move between records, but whether it is empty may have
// changed, and BtHistoAlt depends on that.
void TFormMCadastro::DSLocalDataChange(db::TDataSource&, db::TField*) { AtualizaBotoes(); }

void TFormMCadastro::SetModoModal(bool Valor) {
    FModoModal = Valor;
    // With Cancel set, Esc acts as a click on BtFechar; without it, Esc does not close the window
    // through this button.
    BtFechar->Cancel = Valor;
}

void TFormMCadastro::SetTextoStatusCadastro(const std::string& Texto) {
    SBBarra->SetPanelText(1, Texto);
    // Repainted at once, so the text also appears during long work that does not return to the
    // message loop.
    Repaint();
}

std::string TFormMCadastro::GetTextoStatusCadastro() const { return SBBarra->Panels(1).Text; }

// ---- Buttons ------------------------------------------------------------------------------

void TFormMCadastro::focarNovo() {
    if (BtNovo->Visible() && BtNovo->CanFocus()) BtNovo->SetFocus();
}

void TFormMCadastro::BtNovoClick(ui::TObject*) {
    {
        // The inner block ends the wait cursor before the page is changed and AoEntrarEdicao runs.
        ui::TWaitCursor ampulheta;
        FDM->Novo();
    }
    PCEdicao->SetActivePageIndex(0);
    AoEntrarEdicao();
    AtualizaBotoes();
}

void TFormMCadastro::BtAlterarClick(ui::TObject*) {
    // Comes before Alterar, so an exception raised here leaves the record out of edit.
    FDM->VerificarAlteracaoExterna();
    FDM->Alterar();
    PCEdicao->SetActivePageIndex(0);
    // Alterar may return without having started an edit, and then there is no field to prepare.
    if (FDM->EmEdicao()) AoEntrarEdicao();
    AtualizaBotoes();
}

void TFormMCadastro::BtExcluirClick(ui::TObject*) {
    FDM->VerificarAlteracaoExterna();
    if (Confirmar("Confirma a exclusão do registro?", false, this)) FDM->Excluir();
    AtualizaBotoes();
    focarNovo();
}

// Saves and then decides by the table's state, not by whether an error was shown. Still in edit,
// the window stays on the record for correction; back in browse, it closes or offers a new record.
void TFormMCadastro::BtGravarClick(ui::TObject*) {
    // Both are switched off during the save, so a second click cannot start another or cancel the
    // one under way. AtualizaBotoes gives them back according to the state.
    BtGravar->SetEnabled(false);
    BtDesistir->SetEnabled(false);
    try {
        FDM->Gravar();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    AtualizaBotoes();
    if (FDM->TabelaPrincipal.State() != TDataSetState::dsBrowse) return;
    if (FFecharAoGravar) {
        Close();
        return;
    }
    focarNovo();
    PCEdicao->SetActivePageIndex(0);
}

void TFormMCadastro::BtDesistirClick(ui::TObject*) {
    FDM->Desistir(false);
    AtualizaBotoes();
    focarNovo();
    // A window opened for a single edit has nothing left to do once that edit is given up.
    if (FFecharAoGravar) Close();
}

void TFormMCadastro::BtPesquisarClick(ui::TObject*) {
    FDM->Pesquisar(false);
    AtualizaBotoes();
}

namespace {

// Shows a dialog of the form modally and frees it; true when confirmed.
template <class Dialogo, class... Args>
bool MostrarDialogo(ui::TComponent* dono, Args&&... args) {
    auto* d = ui::New<Dialogo>(dono, std::forward<Args>(args)...);
    // The modal loop can run code that destroys the dialog, so the pointer is asked for again
    // through vivo before it is freed.
    ui::TWeak<Dialogo> vivo(d);
    bool ok = false;
    try {
        ok = d->ShowModal() == ui::mrOk;
    } catch (...) {
        // The dialog is freed on the error path too, and the exception then goes on to the caller.
        ui::Free(vivo.get());
        throw;
    }
    ui::Free(vivo.get());
    return ok;
}

}  // namespace

void TFormMCadastro::BtFiltrarClick(ui::TObject*) {
    // The dialog writes the lines and values into the module on OK; they take effect on the table
    // only with AplicarFiltro.
    if (MostrarDialogo<TFormFiltrar>(this, FDM)) {
        FDM->AplicarFiltro();
        AtualizaBotoes();
    }
}

void TFormMCadastro::BtFecharClick(ui::TObject*) { Close(); }

void TFormMCadastro::ChamaHistoricoAlteracoes(ui::TObject*) {
    MostrarDialogo<TFormHistoricoAlt>(this, FDM->GetTabelaLog(), FDM->GetChavePrincipal(), FDM->BancoDadosLog());
}

void TFormMCadastro::btnRelatoriosClick(ui::TObject*) {
    int x = 0, y = 0;
    btnRelatorios->FormOrigin(x, y);
    // The menu opens just below the button, in screen coordinates. With the form at 100, 50, the
    // button's origin at 572, 196 and its height 25, that is 672, 271.
    MenuRelatorios->Popup(Left() + x, Top() + y + btnRelatorios->Height());
}

void TFormMCadastro::btnDefinirValorSequenciaClick(ui::TObject*) {
    // The module holds the last number used while the user sees the next one, hence the 1 added
    // here and taken off below. A stored 41 is offered as 42; typing 100 stores 99, and the next
    // record gets 100.
    std::string valor = rtl::IntToStr(FDM->GetValorSequencia() + 1);
    if (ui::InputQuery("Alterar Sequencial", "Informe o código desejado para o próximo registro: ", valor))
        FDM->SetValorSequencia(rtl::KeyedToInt(valor, "Código do próximo registro") - 1);
}

// ---- Keys ------------------------------------------------------------------------------------

void TFormMCadastro::PulaPagina(ui::TObject* Sender, char32_t& Key) {
    if (Key != U'\r') return;
    Key = 0;
    PCEdicao->SelectNextPage(true);
    SelectNext(dynamic_cast<ui::TWinControl*>(Sender), true, true);
}

// ---- Openers -------------------------------------------------------------------------------------

TFormMCadastro* AdotarFormCadastro(TFormMCadastro* form, ui::TComponent* AOwner) {
    try {
        if (AOwner) {
            // The name is changed before the insertion, since an owner does not accept two
            // components of the same name. A second window of one class therefore gets another
            // name.
            form->SetName(NomeLivre(AOwner, form->Name()));
            AOwner->InsertComponent(form);
        }
        form->AfterConstruction();
    } catch (...) {
        ui::Free(form);
        throw;
    }
    return form;
}

// Unless a new instance is asked for, an open window of the class is reused. With a DM given, it
// must also be the one showing that module; with none, the first of the class will do.
TFormMCadastro* AbrirFormCadastro(const TClasseFormCadastro& Classe, TDMCadastro* DM, bool Modal,
                                  bool FecharAoGravar, bool NovaInstancia) {
    TFormMCadastro* form = nullptr;
    if (!NovaInstancia)
        for (int i = 0; i < ui::Screen().FormCount() && !form; ++i) {
            ui::TCustomForm* f = ui::Screen().Forms(i);
            if (!Classe.Instancia(*f)) continue;
            auto* cadastro = dynamic_cast<TFormMCadastro*>(f);
            if (cadastro && (!DM || cadastro->GetDM() == DM)) form = cadastro;
        }
    // Liberar is passed as false, so the module remains the caller's to free.
    if (!form) form = Classe.Criar(&ui::Application(), DM, false);
    // Set on a reused window as well, so the way it was opened earlier does not carry over.
    form->SetFecharAoGravar(FecharAoGravar);
    // Esc closes the window only when all three hold: modal, closing on save, and an instance of
    // its own.
    form->SetModoModal(Modal && FecharAoGravar && NovaInstancia);
    if (Modal) {
        ui::TWeak<TFormMCadastro> vivo(form);
        form->ShowModal();
        // Closing sets the window to be freed, so the caller gets whatever vivo still holds and
        // has to allow for null.
        return vivo.get();
    }
    form->Show();
    form->BringToFront();
    return form;
}

TFormMCadastro* MostrarFormCadastro(const TClasseFormCadastro& Classe, bool NovaInstancia) {
    return AbrirFormCadastro(Classe, nullptr, false, false, NovaInstancia);
}

}  // namespace quarv
