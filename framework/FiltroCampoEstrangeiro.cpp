/*
 * Keeps a code box and a description box in step through a register module. Typing in one box
 * clears the other, notes which search is due and restarts a timer; the timer, or leaving the box,
 * then runs that search. Searches by code, by description and through the search window end in
 * Alterado, which tells the owner, while clearing the boxes or loading the current row does not.
 * Writes made by the code itself run inside SemAlteracao, so they are not taken for typing.
 */
#include "framework/FiltroCampoEstrangeiro.h"

#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastro.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFrameFiltroCampoEstrangeiro::TFrameFiltroCampoEstrangeiro(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 398, 22);
    ShowHint = true;
    lbCaption = ui::Place<ui::TLabel>(this, this, "lbCaption", 0, 4, 46, 13, "Caption:");
    edCodigo = ui::Place<TEdicaoNumero>(this, this, "edCodigo", 63, 0, 50, 21);
    lbCaption->FocusControl = edCodigo;
    edDescricao = ui::Place<ui::TEdit>(this, this, "edDescricao", 119, 0, 250, 21);
    btnPesquisar = ui::Place<ui::TSpeedButton>(this, this, "btnPesquisar", 375, 0, 23, 22);
    btnPesquisar->Flat = true;
    btnPesquisar->SetHint("Pesquisar (F5)");
    ui::LoadStockGlyph(btnPesquisar->Glyph(), "search");
    btnPesquisar->ShowHint = true;
    // Owned by the frame and off until something is typed; the interval stays at the timer's
    // default.
    tmrPesquisa = new ui::TTimer(this);
    tmrPesquisa->SetName("tmrPesquisa");
    tmrPesquisa->SetEnabled(false);
    tmrPesquisa->SetOnTimer([this](ui::TObject*) { TimerDisparou(); });
    SetDisplayFormat("00000");

    // Handlers are attached after the boxes are set up, so the setup itself cannot start a search.
    edCodigo->OnChange = [this](ui::TObject*) { CodigoAlterado(); };
    edDescricao->OnChange = [this](ui::TObject*) { DescricaoAlterada(); };
    edCodigo->OnExit = [this](ui::TObject*) { Saiu(TBusca::Codigo); };
    edDescricao->OnExit = [this](ui::TObject*) { Saiu(TBusca::Descricao); };
    auto tecla = [this](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) { Tecla(s, k, sh); };
    edCodigo->OnKeyDown = tecla;
    edDescricao->OnKeyDown = tecla;
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

void TFrameFiltroCampoEstrangeiro::Alterado() {
    // The sender is the code box, whichever box or button led to the change.
    if (FOnAlterar) FOnAlterar(edCodigo);
}

void TFrameFiltroCampoEstrangeiro::ReiniciarTimer() {
    // Switching off and on restarts the count, so the search waits for a pause after the last key.
    tmrPesquisa->SetEnabled(false);
    tmrPesquisa->SetEnabled(true);
}

void TFrameFiltroCampoEstrangeiro::CodigoAlterado() {
    // Without this test, clearing the other box would run its handler, which would clear this one
    // in turn.
    if (FSemAlteracao) return;
    FBuscaPendente = TBusca::Codigo;
    SemAlteracao([&] { edDescricao->Clear(); });
    ReiniciarTimer();
}

void TFrameFiltroCampoEstrangeiro::DescricaoAlterada() {
    if (FSemAlteracao) return;
    FBuscaPendente = TBusca::Descricao;
    SemAlteracao([&] { edCodigo->Limpar(false); });
    tmrPesquisa->SetEnabled(false);
    // An emptied description schedules no search, whereas any change of the code restarts the
    // timer.
    if (!edDescricao->Text().empty()) tmrPesquisa->SetEnabled(true);
}

void TFrameFiltroCampoEstrangeiro::TimerDisparou() {
    // The timer repeats, so it is stopped before the search; otherwise it could fire again while a
    // search window is open.
    tmrPesquisa->SetEnabled(false);
    if (FBuscaPendente == TBusca::Codigo) BuscarPorCodigo();
    else if (FBuscaPendente == TBusca::Descricao) BuscarPorDescricao();
}

void TFrameFiltroCampoEstrangeiro::Saiu(TBusca busca) {
    // A running timer means a typed search is still due. Leaving the box runs it at once and stops
    // the timer, so it is not done twice; with nothing typed, nothing happens.
    if (!tmrPesquisa->Enabled()) return;
    tmrPesquisa->SetEnabled(false);
    if (busca == TBusca::Codigo) BuscarPorCodigo();
    else BuscarPorDescricao();
}

// A code that is not found still empties the description and notifies the owner; without a module
// neither happens.
void TFrameFiltroCampoEstrangeiro::BuscarPorCodigo() {
    if (!FDataModule) return;
    std::string descricao;
    if (FDataModule->Localizar(FCampoCodigo, rtl::IntToStr(GetCodigo()), 0, false))
        descricao = FDataModule->TabelaPrincipal.FieldByName(GetCampoDescricao())->AsString();
    SemAlteracao([&] { edDescricao->SetText(descricao); });
    Alterado();
}

void TFrameFiltroCampoEstrangeiro::BuscarPorDescricao() {
    if (!FDataModule) return;
    // When nothing is chosen, the typed text stays, the code stays cleared and the owner is not
    // told.
    if (!FDataModule->Localizar(FCampoDescricao, edDescricao->Text(), 2, true) || !ModuloTemRegistro(FDataModule)) return;
    const int codigo = FDataModule->TabelaPrincipal.FieldByName(GetCampoCodigo())->AsInteger();
    SemAlteracao([&] { edCodigo->SetValor(codigo); });
    // Goes on through the code search, which replaces the typed fragment with the stored
    // description and notifies the owner.
    BuscarPorCodigo();
}

// The module is kept as a plain pointer and not owned, so it has to outlive its use here. With a
// null module the searches do nothing, and without a form class F6 does nothing.
void TFrameFiltroCampoEstrangeiro::Inicializar(std::string_view Caption, TDMCadastro* DataModule,
                                               std::string_view CampoCodigo, std::string_view CampoDescricao,
                                               std::string_view DisplayFormat, TFormRelacionado ClasseForm) {
    SetCaption(Caption);
    SetDataModule(DataModule);
    SetCampoCodigo(CampoCodigo);
    SetCampoDescricao(CampoDescricao);
    SetDisplayFormat(DisplayFormat);
    SetClasseForm(std::move(ClasseForm));
}

void TFrameFiltroCampoEstrangeiro::Limpar() {
    SemAlteracao([&] {
        edCodigo->Limpar(false);
        edDescricao->Clear();
    });
}

void TFrameFiltroCampoEstrangeiro::AtualizarHabilitacao() {
    const bool e = Enabled();
    lbCaption->SetEnabled(e);
    edCodigo->SetEnabled(e);
    edDescricao->SetEnabled(e);
    btnPesquisar->SetEnabled(e);
}

void TFrameFiltroCampoEstrangeiro::CarregarRegistroAtual() {
    // Without a current row the boxes keep what they show.
    if (!ModuloTemRegistro(FDataModule)) return;
    const db::TDataSet& t = FDataModule->TabelaPrincipal;
    SemAlteracao([&] {
        edCodigo->SetValor(t.FieldByName(GetCampoCodigo())->AsInteger(), false);
        edDescricao->SetText(t.FieldByName(GetCampoDescricao())->AsString());
    });
}

// Unlike CarregarRegistroAtual, this notifies the owner, through the code search, when a module is
// set.
void TFrameFiltroCampoEstrangeiro::SetCodigo(int n) {
    SemAlteracao([&] { edCodigo->SetValor(n, false); });
    BuscarPorCodigo();
}

void TFrameFiltroCampoEstrangeiro::SetCaption(std::string_view s) {
    FCaption = std::string(s);
    // "Cliente" is shown as "Cliente:", while Caption() returns the text as given.
    lbCaption->SetCaption(rtl::EndsStr(":", s) ? std::string(s) : std::string(s) + ":");
}

void TFrameFiltroCampoEstrangeiro::SetDisplayFormat(std::string_view s) {
    FDisplayFormat = std::string(s);
    edCodigo->SetDisplayFormat(s);
}

// Localizar receives the column as configured, but reading a field of the data set needs the name
// without its table prefix.
std::string TFrameFiltroCampoEstrangeiro::GetCampoCodigo() const { return NomeCampoDaColuna(FCampoCodigo); }
std::string TFrameFiltroCampoEstrangeiro::GetCampoDescricao() const { return NomeCampoDaColuna(FCampoDescricao); }

void TFrameFiltroCampoEstrangeiro::SetEnabled(bool e) {
    // The base state is set first because AtualizarHabilitacao reads it back through Enabled().
    ui::TFrame::SetEnabled(e);
    AtualizarHabilitacao();
}

void TFrameFiltroCampoEstrangeiro::SetFocus() {
    if (CanFocus()) ui::TFrame::SetFocus();
    if (edCodigo->CanFocus()) edCodigo->SetFocus();
}

void TFrameFiltroCampoEstrangeiro::Tecla(ui::TObject*, ui::TKey& Key, ui::TShiftState) {
    if (Key == ui::VK_F5) {
        // Zeroing the key marks it as handled, so the box does not process it too.
        Key = 0;
        Pesquisar();
    } else if (Key == ui::VK_F6) {
        Key = 0;
        AbrirFormRelacionado();
    }
}

void TFrameFiltroCampoEstrangeiro::Pesquisar() {
    if (!FDataModule) return;
    // Stops a typed search still due, which could otherwise replace the row chosen in the window.
    tmrPesquisa->SetEnabled(false);
    if (!FDataModule->Pesquisar(false) || !ModuloTemRegistro(FDataModule)) return;
    // The module already stands on the chosen row, so both boxes are filled from it without
    // another search.
    CarregarRegistroAtual();
    Alterado();
}

void TFrameFiltroCampoEstrangeiro::AbrirFormRelacionado() {
    if (FClasseForm) AbrirFormCadastro(FClasseForm.Classe, nullptr, true, true, true);
}

// With Folga 20 on the initial layout, the code moves from 63 to 83 and the description from 119
// to 139 while narrowing from 250 to 230, so its right edge stays at 369. The button is moved and
// then put back at 375, and the caption becomes 79 wide.
void TFrameFiltroCampoEstrangeiro::AlargarRotulo(int Folga) {
    for (ui::TControl* c : {static_cast<ui::TControl*>(edCodigo), static_cast<ui::TControl*>(edDescricao),
                            static_cast<ui::TControl*>(btnPesquisar)})
        c->SetLeft(c->Left() + Folga);
    edDescricao->SetWidth(edDescricao->Width() - Folga);
    btnPesquisar->SetLeft(btnPesquisar->Left() - Folga);
    lbCaption->SetWidth(edCodigo->Left() - 4);
}

void TFrameFiltroCampoEstrangeiro::Dispor(ui::TWinControl* Pai, std::string_view Nome, int X, int Y, int Largura) {
    SetName(std::string(Nome));
    SetParent(Pai);
    SetBounds(X, Y, Largura, 38);
    // Laid out for the width the window gives: the description takes what the code and button leave.
    lbCaption->SetBounds(0, 0, Largura - 30, 13);
    edCodigo->SetBounds(0, 16, 60, 21);
    // For a width of 300 the description is 209 wide and ends at 273, leaving 4 pixels before the
    // button at 277.
    edDescricao->SetBounds(64, 16, Largura - 64 - 27, 21);
    btnPesquisar->SetBounds(Largura - 23, 16, 23, 22);
}

}  // namespace quarv
