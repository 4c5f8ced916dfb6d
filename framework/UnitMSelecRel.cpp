/*
 * Provides the base screen on which a report's filters are chosen before it is previewed or
 * printed. The constructor builds the controls and ties the events to methods; both report buttons
 * lead to the virtual VisualizaImprime, which a descendant overrides to run its report through
 * ExecutarRelatorio and then calls the inherited version. That one stores the orientation and
 * returns the focus to the first filter. Window position and orientation are restored on creation.
 */
#include "framework/UnitMSelecRel.h"

#include "common/IniComum.h"

#include <algorithm>

#include "platform/rtl/IniFile.h"

namespace quarv {

namespace {

// The ini section is the form's Name(), so screens with different names remember their orientation
// separately.
constexpr const char* ChaveOrientacao = "OrientacaoPagina";

ui::TButton* Botao(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* texto, int topo) {
    return ui::Place<ui::TButton>(pai, dono, nome, 8, topo, 85, 25, texto);
}

// The first control below the container that takes the focus, in tab order.
ui::TWinControl* PrimeiroFocavel(const ui::TWinControl* container) {
    for (ui::TWinControl* w : container->TabList()) {
        // A control that can take the focus itself wins over those inside it.
        if (w->TabStop && w->CanFocus()) return w;
        // Nothing inside a hidden or disabled container can take the focus, so its whole branch is
        // skipped. A visible panel that is no tab stop is still searched.
        if (!w->Visible() || !w->Enabled()) continue;
        if (ui::TWinControl* dentro = PrimeiroFocavel(w)) return dentro;
    }
    return nullptr;
}

}  // namespace

TFormMSelecRel::TFormMSelecRel(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormMSelecRel");
    SetCaption("Relatório - Seleção");
    SetClientWidth(531);
    SetClientHeight(276);
    SetPosition(ui::poScreenCenter);
    // Lets the form see Enter before the focused control does; FormKeyPress depends on it.
    KeyPreview = true;

    // The panels that fill their parent (alClient) are given the bounds the
    // layout gives them.
    PnBotoes = ui::Place<ui::TPanel>(this, "PnBotoes", 430, 0, 101, 276);
    PnBotoes->SetCaption("");
    PnBotoes->SetAlign(ui::alRight);
    BtVisualizar = Botao(PnBotoes, this, "BtVisualizar", "&Visualizar", 8);
    BtImprimir = Botao(PnBotoes, this, "BtImprimir", "&Imprimir", 40);
    BtFechar = Botao(PnBotoes, this, "BtFechar", "&Fechar", 72);
    BtFechar->Cancel = true;

    PnPrincipal = ui::Place<ui::TPanel>(this, "PnPrincipal", 0, 0, 430, 276);
    PnPrincipal->SetCaption("");
    PnPrincipal->SetAlign(ui::alClient);
    PnOpcoes = ui::Place<ui::TPanel>(PnPrincipal, this, "PnOpcoes", 0, 236, 430, 40);
    PnOpcoes->SetCaption("");
    PnOpcoes->SetAlign(ui::alBottom);
    // Hidden by default: a screen whose report supports both orientations has to show it.
    PnOpcoes->SetVisible(false);
    lblOrientacao = ui::Place<ui::TLabel>(PnOpcoes, this, "lblOrientacao", 8, 12, 130, 15, "Orientação da página:");
    cbOrientacao = ui::Place<ui::TComboBox>(PnOpcoes, this, "cbOrientacao", 144, 8, 120, 21);
    cbOrientacao->SetStyle(ui::csDropDownList);
    cbOrientacao->Items().Add("Retrato");
    cbOrientacao->Items().Add("Paisagem");
    cbOrientacao->SetItemIndex(0);

    PCSelecao = ui::Place<ui::TPageControl>(PnPrincipal, this, "PCSelecao", 1, 1, 428, 274);
    PCSelecao->SetAlign(ui::alClient);
    TSPrincipal = new ui::TTabSheet(this);
    TSPrincipal->SetName("TSPrincipal");
    TSPrincipal->SetCaption("Principal");
    TSPrincipal->SetPageControl(PCSelecao);
    PCSelecao->SetActivePage(TSPrincipal);
    PnSelecao = ui::Place<ui::TPanel>(TSPrincipal, this, "PnSelecao", 0, 0, 420, 246);
    PnSelecao->SetCaption("");
    PnSelecao->SetAlign(ui::alClient);
    SbSelecao = ui::Place<ui::TScrollBox>(PnSelecao, this, "SbSelecao", 1, 1, 418, 244);
    SbSelecao->BorderStyle = ui::bsNone;
    SbSelecao->SetAlign(ui::alClient);

    BtVisualizar->OnClick = [this](ui::TObject* s) { VisualizaImprime(s); };
    BtImprimir->OnClick = [this](ui::TObject* s) { VisualizaImprime(s); };
    BtFechar->OnClick = [this](ui::TObject* s) { BtFecharClick(s); };
    OnCreate = [this](ui::TObject*) { FormCreate(); };
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction& a) { FormClose(a); };
    OnKeyPress = [this](ui::TObject*, char32_t& k) { FormKeyPress(k); };
}

void TFormMSelecRel::FormCreate() {
    RestaurarPosicaoForm(*this);
    rtl::TIniFile ini(ArquivoIniUsuario());
    const int i = ini.ReadInteger(Name(), ChaveOrientacao, 0);
    // A stored index outside the list falls back to portrait: with two entries, 2 or -1 becomes 0.
    cbOrientacao->SetItemIndex(i >= 0 && i < cbOrientacao->Items().Count() ? i : 0);
}

void TFormMSelecRel::FormShow() { NovaSelecao(); }

void TFormMSelecRel::FormClose(ui::TCloseAction& Action) {
    SalvarPosicaoForm(*this);
    // A modal window is freed by the screen that showed it.
    Action = Modal() ? ui::caHide : ui::caFree;
}

// Makes Enter move to the next control, as Tab does. Clearing Key keeps the control from handling
// the Enter as well.
void TFormMSelecRel::FormKeyPress(char32_t& Key) {
    if (Key != U'\r') return;
    Key = 0;
    SelectNext(ActiveControl(), true, true);
}

// This pair switches the Enter handling off and on again, for a control that needs Enter itself.
void TFormMSelecRel::DesabilitaKeyPreview(ui::TObject*) { KeyPreview = false; }
void TFormMSelecRel::HabilitaKeyPreview(ui::TObject*) { KeyPreview = true; }

void TFormMSelecRel::BtFecharClick(ui::TObject*) { Close(); }

void TFormMSelecRel::NovaSelecao() {
    SbSelecao->ScrollTo(0, 0);
    if (ui::TWinControl* c = PrimeiroFocavel(SbSelecao)) {
        // Only a visible form can take the focus at once; before that the control is just recorded
        // as the active one.
        if (Visible()) c->SetFocus();
        else SetActiveControl(c);
    }
}

void TFormMSelecRel::VisualizaImprime(ui::TObject*) {
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger(Name(), ChaveOrientacao, cbOrientacao->ItemIndex());
    }
    NovaSelecao();
    BtVisualizar->SetEnabled(true);
    BtImprimir->SetEnabled(true);
}

// No selection (-1) counts as 0, portrait.
int TFormMSelecRel::Orientacao() const { return std::max(0, cbOrientacao->ItemIndex()); }

void TFormMSelecRel::ExecutarRelatorio(ui::TObject* Sender, const std::function<void(bool)>& executar) {
    // The destructor enables the buttons again on a normal return and on an exception alike. The
    // form must therefore still exist when executar ends.
    struct Reabilitar {
        TFormMSelecRel* f;
        ~Reabilitar() {
            f->BtVisualizar->SetEnabled(true);
            f->BtImprimir->SetEnabled(true);
        }
    } reabilitar{this};
    // Keeps a second click from starting the report again while the first is still running.
    BtVisualizar->SetEnabled(false);
    BtImprimir->SetEnabled(false);
    executar(Visualizando(Sender));
}

void TFormMSelecRel::ExecutarRelatorio(ui::TObject* Sender, const std::string& nome,
                                       const TParametroArray& parametros) {
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        DMRelatorio().Executar(nome, parametros, visualizar, 1, false, TZoomRelatorio::LarguraPagina, {});
    });
}

void TFormMSelecRel::MarcarExclusivo(ui::TObject* Sender, const std::vector<ui::TCheckBox*>& caixas) {
    auto* marcada = dynamic_cast<ui::TCheckBox*>(Sender);
    // Unticking a box changes nothing else, so having none ticked is allowed.
    if (!marcada || !marcada->Checked()) return;
    for (ui::TCheckBox* c : caixas)
        if (c != marcada) c->SetChecked(false);
}

ui::TCustomForm* TrazerFormAberto(ui::TCustomForm* aberto) {
    // Shown before the reset, so that NovaSelecao finds the form visible and really moves the
    // focus.
    aberto->Show();
    aberto->BringToFront();
    if (auto* selecao = dynamic_cast<TFormMSelecRel*>(aberto)) selecao->NovaSelecao();
    return aberto;
}

TModeloImpressoraTexto ModeloImpressoraTexto() {
    // The station's choice when the user made none.
    const int padrao = TIniComum().ReadInteger("Padrao", "ModeloImp", 0);
    rtl::TIniFile ini(ArquivoIniUsuario());
    // The user's value wins over the station's. With 2 at the station and none for the user the
    // result is mitGrafico; 0 or an unknown number gives mitEpson.
    switch (ini.ReadInteger("Padrao", "ModeloImp", padrao)) {
    case 1: return mitHP;
    case 2: return mitGrafico;
    case 3: return mitRima;
    default: return mitEpson;
    }
}

}  // namespace quarv
