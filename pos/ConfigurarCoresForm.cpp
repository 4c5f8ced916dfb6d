/*
 * Shows one row per colour of a scheme and lets each be changed, with the whole scheme loaded or
 * saved by name. All edits go to FEsquemaCores, filled from the main window in OnCreate, and
 * MostrarCores repaints the samples after each change. Row, sample, button Tag and
 * CamposEsquemaCores entry share one index, which is how a click finds its colour. The OK button
 * just closes with mrOk; no method here passes the scheme to the main window.
 */
#include "pos/ConfigurarCoresForm.h"

#include "common/Funcoes.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"
#include "pos/TelaPrinc.h"

namespace quarv::pdv {

namespace {

// Enter moves to the next control, as everywhere at the counter.
void EnterProximo(ui::TForm& f) {
    f.KeyPreview = true;
    f.OnKeyPress = [&f](ui::TObject*, char32_t& k) {
        if (k != U'\r') return;
        // With a button focused, Enter is left alone so that it can still press the button.
        if (dynamic_cast<ui::TButton*>(f.ActiveControl())) return;
        // Clearing the key consumes it, so the control being left does not handle Enter as well.
        k = 0;
        f.SelectNext(f.ActiveControl(), true, true);
    };
}

}  // namespace

// ---- "Configurar Cores" ---------------------------------------------------------

TFConfigurarCores::TFConfigurarCores(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FConfigurarCores");
    SetCaption("Configurar Cores");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(380);
    // The 80 holds two button rows: they start 12 below the colours, the second is 36 lower and 25
    // high, so 73 are used and 7 remain as margin.
    SetClientHeight(36 + QtdCoresEsquema * 28 + 80);
    lblEsquema = CriarControle<ui::TLabel>(this, this, "lblEsquema", 8, 10, 120, 18, "&Esquema de Cores:");
    lblNomeEsquema = CriarControle<ui::TLabel>(this, this, "lblNomeEsquema", 130, 10, 240, 18, "");
    ui::TFont negrito = lblNomeEsquema->Font();
    negrito.Style |= ui::fsBold;
    lblNomeEsquema->SetFont(negrito);
    for (int i = 0; i < QtdCoresEsquema; ++i) {
        const int y = 36 + i * 28;
        const std::string n = std::to_string(i);
        CriarControle<ui::TLabel>(this, this, ("lblCor" + n).c_str(), 8, y + 4, 200, 18,
                                  CamposEsquemaCores[i].Rotulo);
        Amostras[i] = CriarControle<ui::TPanel>(this, this, ("pnCor" + n).c_str(), 210, y, 60, 24);
        Amostras[i]->SetBevelOuter(ui::bvLowered);
        // Without this the panel could paint its parent's background and not the sample colour.
        Amostras[i]->ParentBackground = false;
        Botoes[i] = CriarControle<ui::TButton>(this, this, ("btnCor" + n).c_str(), 280, y, 90, 24, "Alterar...");
        Botoes[i]->Tag = i;
        Botoes[i]->OnClick = [this](ui::TObject* s) { BotaoCorClick(static_cast<int>(static_cast<ui::TButton*>(s)->Tag)); };
    }
    const int yb = 36 + QtdCoresEsquema * 28 + 12;
    btnCarregar = CriarControle<ui::TButton>(this, this, "btnCarregar", 8, yb, 110, 25, "&Carregar...");
    btnCarregar->OnClick = [this](ui::TObject*) { CarregarClick(); };
    btnSalvar = CriarControle<ui::TButton>(this, this, "btnSalvar", 124, yb, 110, 25, "&Salvar...");
    btnSalvar->OnClick = [this](ui::TObject*) { SalvarClick(); };
    btnOk = CriarControle<ui::TButton>(this, this, "btnOk", 214, yb + 36, 75, 25, "OK");
    btnOk->ModalResult = ui::mrOk;
    btnCancelar = CriarControle<ui::TButton>(this, this, "btnCancelar", 295, yb + 36, 75, 25, "Cancelar");
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    EnterProximo(*this);
    OnCreate = [this](ui::TObject*) {
        RestaurarPosicaoForm(*this);
        // With no main window, the scheme keeps the values it already had.
        if (FTelaPrinc) FEsquemaCores = FTelaPrinc->EsquemaCores();
        MostrarCores();
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

void TFConfigurarCores::MostrarCores() {
    // Campo is a pointer to member, so the table picks which field of the scheme each sample
    // shows.
    for (int i = 0; i < QtdCoresEsquema; ++i) Amostras[i]->SetColor(FEsquemaCores.*CamposEsquemaCores[i].Campo);
    lblNomeEsquema->SetCaption(nome_);
}

void TFConfigurarCores::BotaoCorClick(int tag) {
    // The tag indexes the table, so one outside it is ignored.
    if (tag < 0 || tag >= QtdCoresEsquema) return;
    // A reference into the scheme: the assignment after the dialog changes FEsquemaCores directly,
    // and cancelling the dialog leaves it as it was.
    ui::TColor& cor = FEsquemaCores.*CamposEsquemaCores[tag].Campo;
    ui::TColorDialog dialogo;
    dialogo.Color = cor;
    if (!dialogo.Execute()) return;
    cor = dialogo.Color;
    MostrarCores();
}

void TFConfigurarCores::CarregarClick() {
    std::string nome;
    // Cancelling returns before the scheme or the name changes.
    if (!ui::InputQuery("Carregar Esquema de Cores", "Nome do Esquema: ", nome)) return;
    nome = rtl::Trim(nome);
    CarregarEsquemaCores(nome, FEsquemaCores);
    nome_ = nome;
    MostrarCores();
}

void TFConfigurarCores::SalvarClick() {
    std::string nome = nome_;
    // The name is asked for only when none is set, so a scheme loaded or saved before is stored
    // again under the same name. A cancelled prompt clears the name and ends at the empty test
    // below, as does one of blanks only.
    if (nome.empty() && !ui::InputQuery("Salvar Esquema de Cores", "Nome do Esquema: ", nome)) nome.clear();
    nome = rtl::Trim(nome);
    if (nome.empty()) return;
    SalvarEsquemaCores(FEsquemaCores, nome);
    nome_ = nome;
    MostrarCores();
}

}  // namespace quarv::pdv
