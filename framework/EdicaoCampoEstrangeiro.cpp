/*
 * Builds the panel that shows a foreign code with its name, and ties its keys and buttons to a
 * search handler and to the register the code refers to. The setters keep each value and pass it
 * on to the controls, so the panel can be configured in one call or piece by piece. F5 and F6 in a
 * box run the same methods as the two buttons. A descendant may put another box in place of the
 * code box; binding, enabling and focus then take that box into account.
 */
#include "framework/EdicaoCampoEstrangeiro.h"

#include <typeinfo>

#include "common/MenuPrincipal.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

// Wraps a menu screen as a pair of functions, one that creates the form and one that recognises
// it. The needed members are copied out of tela, so the result does not depend on that object
// staying alive. Recognition compares the exact type: a form of a derived class does not match,
// and with no Classe nothing does.
TClasseFormCadastro ClasseFormCadastroDeTela(const TTela* tela) {
    // The empty result converts to false in TFormRelacionado, which makes F6 do nothing.
    if (!tela || !tela->Criar) return {};
    auto criar = tela->Criar;
    const std::type_info* classe = tela->Classe;
    return {[criar, classe](ui::TComponent* owner, TDMCadastro*, bool) -> TFormMCadastro* {
                ui::TCustomForm* f = CriarTela(TTela{classe, criar, {}}, owner);
                auto* cadastro = dynamic_cast<TFormMCadastro*>(f);
                // The menu can create screens of other kinds. Such a form is freed before the
                // exception is thrown, so that it does not linger under its owner.
                if (!cadastro) {
                    ui::Free(f);
                    throw rtl::Exception("A tela relacionada não é uma tela de cadastro.");
                }
                return cadastro;
            },
            [classe](const ui::TCustomForm& form) { return classe && typeid(form) == *classe; }};
}

// The parts fill the width of 433: code box 56 to 109, name box 112 to 381, buttons 387 to 410 and
// 410 to 433. Anchored to the top and right, they keep their size and move with the right edge
// when the panel is widened.
TframeEdicaoCampoEstrangeiro::TframeEdicaoCampoEstrangeiro(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 433, 22);
    const auto direitaTopo = ui::akTop | ui::akRight;
    lbCaption = ui::Place<ui::TLabel>(this, this, "lbCaption", 0, 4, 50, 13, "Caption:");
    lbCaption->SetAnchors(direitaTopo);
    edCodigo = NovaCaixa("edCodigo", 56, 53);
    edNome = NovaCaixa("edNome", 112, 269);
    lbCaption->FocusControl = edCodigo;
    auto botao = [&](const char* nome, int x, const char* dica, const char* glifo) {
        auto* b = ui::Place<ui::TSpeedButton>(this, this, nome, x, 0, 23, 22);
        b->Flat = true;
        b->SetHint(dica);
        ui::LoadStockGlyph(b->Glyph(), glifo);
        b->ShowHint = true;
        b->SetAnchors(direitaTopo);
        return b;
    };
    btnPesquisar = botao("btnPesquisar", 387, "Pesquisar (F5)", "search");
    btnAbrirFormRelacionado = botao("btnAbrirFormRelacionado", 410, "Ir para (F6)", "open");
    btnPesquisar->OnClick = [this](ui::TObject* s) { Pesquisar(s); };
    btnAbrirFormRelacionado->OnClick = [this](ui::TObject*) { AbrirFormRelacionado(); };
    // The code as typed (the field's edit text once it holds it), so that a
    // display format does not count as a change.
    auto textoCodigo = [this] { return edCodigo->Field() ? edCodigo->Field()->Text() : edCodigo->Text(); };
    edCodigo->OnEnter = [this, textoCodigo](ui::TObject*) { FTextoAoEntrar = textoCodigo(); };
    // Fires when the code differs from the text noted on entry: 10 changed to 12 calls the
    // handler, while 10 retyped as 10 does not. SameText ignores case, so "ab" turned into "AB"
    // counts as unchanged.
    edCodigo->OnExit = [this, textoCodigo](ui::TObject*) {
        if (!rtl::SameText(textoCodigo(), FTextoAoEntrar) && FOnCodigoAlterado) FOnCodigoAlterado(edCodigo);
    };
}

// Every box of the panel is made here, so F5 and F6 work in a descendant's box too. The box is
// still unbound when returned.
ui::TDBEdit* TframeEdicaoCampoEstrangeiro::NovaCaixa(const char* nome, int x, int largura) {
    auto* e = ui::Place<ui::TDBEdit>(this, this, nome, x, 0, largura, 21);
    e->SetAnchors(ui::akTop | ui::akRight);
    e->OnKeyDown = [this](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) { TeclaCampo(s, k, sh); };
    return e;
}

void TframeEdicaoCampoEstrangeiro::AtribuirDataSource(db::TDataSource* DataSource) {
    edCodigo->SetDataSource(DataSource);
    edNome->SetDataSource(DataSource);
    if (FCaixaExtra) FCaixaExtra->SetDataSource(DataSource);
}

// Reads the panel's own state, so that state has to be set before this runs, as SetEnabled does.
void TframeEdicaoCampoEstrangeiro::AtualizarHabilitacao() {
    const bool e = Enabled();
    lbCaption->SetEnabled(e);
    edCodigo->SetEnabled(e);
    edNome->SetEnabled(e);
    btnPesquisar->SetEnabled(e);
    btnAbrirFormRelacionado->SetEnabled(e);
    if (FCaixaExtra) FCaixaExtra->SetEnabled(e);
}

void TframeEdicaoCampoEstrangeiro::Inicializar(std::string_view Caption, db::TDataSource* DataSource,
                                               std::string_view CampoCodigo, std::string_view CampoNome,
                                               ui::TNotifyEvent OnPesquisar, TFormRelacionado ClasseForm) {
    SetCaption(Caption);
    SetDataSource(DataSource);
    SetCampoCodigo(CampoCodigo);
    SetCampoNome(CampoNome);
    SetOnPesquisar(std::move(OnPesquisar));
    SetClasseForm(std::move(ClasseForm));
}

// The descendant's box must already exist: SetCampoExtra binds the field name to it at that
// moment, and a box created later takes the data source but not the name.
void TframeEdicaoCampoEstrangeiro::InicializarComExtra(std::string_view Caption, db::TDataSource* DataSource,
                                                       std::string_view CampoCodigo, std::string_view CampoExtra,
                                                       std::string_view CampoNome, ui::TNotifyEvent OnPesquisar,
                                                       TFormRelacionado ClasseForm) {
    Inicializar(Caption, DataSource, CampoCodigo, CampoNome, std::move(OnPesquisar), std::move(ClasseForm));
    SetCampoExtra(CampoExtra);
}

ui::TDBEdit* TframeEdicaoCampoEstrangeiro::NovaCaixaNoLugarDoCodigo(const char* nome, int x, int largura) {
    FCaixaExtra = NovaCaixa(nome, x, largura);
    // First in the tab order, as it takes the place of the code box. That one is hidden but stays
    // bound to its field.
    FCaixaExtra->SetTabOrder(0);
    FCaixaExtra->SetDataSource(FDataSource);
    edCodigo->Hide();
    lbCaption->FocusControl = FCaixaExtra;
    return FCaixaExtra;
}

void TframeEdicaoCampoEstrangeiro::SetCampoExtra(std::string_view s) {
    FCampoExtra = std::string(s);
    if (FCaixaExtra) FCaixaExtra->SetDataField(s);
}

void TframeEdicaoCampoEstrangeiro::SetCaption(std::string_view s) {
    FCaption = std::string(s);
    lbCaption->SetCaption(s);
}

void TframeEdicaoCampoEstrangeiro::SetDataSource(db::TDataSource* DataSource) {
    FDataSource = DataSource;
    AtribuirDataSource(DataSource);
}

void TframeEdicaoCampoEstrangeiro::SetCampoCodigo(std::string_view s) {
    FCampoCodigo = std::string(s);
    edCodigo->SetDataField(s);
}

void TframeEdicaoCampoEstrangeiro::SetCampoNome(std::string_view s) {
    FCampoNome = std::string(s);
    edNome->SetDataField(s);
}

void TframeEdicaoCampoEstrangeiro::SetEnabled(bool e) {
    ui::TFrame::SetEnabled(e);
    AtualizarHabilitacao();
}

void TframeEdicaoCampoEstrangeiro::SetFocus() {
    if (CanFocus()) ui::TFrame::SetFocus();
    // The replacement box wins when there is one, since the code box is then hidden.
    ui::TDBEdit* caixa = FCaixaExtra ? FCaixaExtra : edCodigo;
    if (caixa->CanFocus()) caixa->SetFocus();
}

void TframeEdicaoCampoEstrangeiro::TeclaCampo(ui::TObject* Sender, ui::TKey& Key, ui::TShiftState) {
    if (Key == ui::VK_F5) {
        // Zeroing the key marks it as handled, and this is done before the action, which may open
        // another window.
        Key = 0;
        Pesquisar(Sender);
    } else if (Key == ui::VK_F6) {
        Key = 0;
        AbrirFormRelacionado();
    }
}

void TframeEdicaoCampoEstrangeiro::Pesquisar(ui::TObject* Sender) {
    if (FOnPesquisar) FOnPesquisar(Sender);
}

void TframeEdicaoCampoEstrangeiro::AbrirFormRelacionado() {
    // Does nothing when no register was given, for example when the user may not open it.
    if (FClasseForm) MostrarFormCadastro(FClasseForm.Classe, false);
}

}  // namespace quarv
