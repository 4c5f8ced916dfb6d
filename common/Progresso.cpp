/*
 * Shows a small progress window during long work and lets that work be interrupted. A
 * TIndicadorProgresso holds the window for as long as it lives and forwards its calls to the
 * TFProgresso that Inicializar creates. The work runs in the caller and drives the window: status
 * and position changes pump the message queue, and a requested stop comes back as an exception
 * from the position change.
 */
#include "common/Progresso.h"

#include "platform/ui/StockGlyphs.h"

#include "platform/ui/Graphics.h"

namespace quarv {

namespace {
// A function-local static is built on first use, so registration works even during another file's
// static initialisation.
std::function<void(const std::string&)>& observador() {
    static std::function<void(const std::string&)> o;
    return o;
}
}  // namespace

// There is one slot: a new observer replaces the previous one, and an empty function turns
// notification off.
void RegistrarObservadorProgresso(std::function<void(const std::string& Status)> Observador) {
    observador() = std::move(Observador);
}

TFProgresso::TFProgresso(ui::TComponent* AOwner, std::string_view AStatus) : ui::TForm(AOwner) {
    SetName("FProgresso");
    SetCaption("Em execução...");
    SetBorderStyle(ui::bsDialog);
    BorderIcons = 0;
    FormStyle = ui::fsStayOnTop;
    SetPosition(ui::poScreenCenter);
    SetClientWidth(350);
    SetClientHeight(98);
    ui::TFont fonte = Font();
    fonte.Style = ui::fsBold;
    SetFont(fonte);

    lblAguarde = ui::Place<ui::TLabel>(this, this, "lblAguarde", 8, 8, 334, 16, "Aguarde...");
    lblAguarde->AutoSize = false;
    lblAguarde->Alignment = ui::taCenter;

    pbBarra = ui::Place<ui::TProgressBar>(this, this, "pbBarra", 8, 32, 334, 22);

    btnParar = ui::Place<ui::TSpeedButton>(this, this, "btnParar", 320, 32, 22, 22);
    btnParar->SetHint("Parar");
    ui::LoadStockGlyph(btnParar->Glyph(), "clear");
    btnParar->ShowHint = true;
    btnParar->SetVisible(false);
    btnParar->OnClick = [this](ui::TObject*) { btnPararClick(); };

    lblStatus = ui::Place<ui::TLabel>(this, this, "lblStatus", 8, 62, 334, 28);
    lblStatus->AutoSize = false;

    // Comes last because it writes to lblStatus, calls the observer and pumps messages.
    SetStatus(AStatus);
}

TFProgresso* TFProgresso::Inicializar(std::string_view AStatus, int AMaxValue, bool AHabilitarParar) {
    auto* f = new TFProgresso(&ui::Application(), AStatus);
    f->SetMaxValue(AMaxValue);
    f->SetHabilitarParar(AHabilitarParar);
    f->Show();
    f->Repaint();
    return f;
}

void TFProgresso::SetMaxValue(int Value) {
    FMaxValue = Value;
    pbBarra->SetMax(Value);
}

// FParar is read after the pump, so a stop requested while messages are handled ends this same
// step. By then the new position is already stored and shown.
void TFProgresso::SetProgresso(int Value) {
    FProgresso = Value;
    pbBarra->SetPosition(Value);
    ui::Application().ProcessMessages();
    if (FParar)
        throw EProcessoInterrompido(FTipoParada == ppSistema ? "Processo interrompido pelo sistema"
                                                              : "Processo interrompido pelo usuário");
}

bool TFProgresso::IncProgresso() {
    if (FProgresso > FMaxValue) return false;
    SetProgresso(FProgresso + 1);
    return true;
}

void TFProgresso::SetStatus(std::string_view Value) {
    FStatus = std::string(Value);
    lblStatus->SetCaption(Value);
    if (observador()) observador()(FStatus);
    ui::Application().ProcessMessages();
}

void TFProgresso::SetHabilitarParar(bool Value) {
    FHabilitarParar = Value;
    btnParar->SetVisible(Value);
    // With the button the bar is 320 - 16 = 304 wide and ends at 312, 8 short of the button;
    // without it, 350 - 16 = 334.
    pbBarra->SetWidth(Value ? btnParar->Left() - 16 : ClientWidth() - 16);
}

TIndicadorProgresso::TIndicadorProgresso(std::string_view Status, int MaxValue, bool HabilitarParar)
    : FJanela(TFProgresso::Inicializar(Status, MaxValue, HabilitarParar)) {}
// Also runs when EProcessoInterrompido unwinds the caller's scope, so an interrupted job leaves no
// window behind.
TIndicadorProgresso::~TIndicadorProgresso() { ui::Free(FJanela); }
int TIndicadorProgresso::MaxValue() const { return FJanela->MaxValue(); }
void TIndicadorProgresso::SetMaxValue(int Value) { FJanela->SetMaxValue(Value); }
int TIndicadorProgresso::Progresso() const { return FJanela->Progresso(); }
void TIndicadorProgresso::SetProgresso(int Value) { FJanela->SetProgresso(Value); }
bool TIndicadorProgresso::IncProgresso() { return FJanela->IncProgresso(); }
const std::string& TIndicadorProgresso::Status() const { return FJanela->Status(); }
void TIndicadorProgresso::SetStatus(std::string_view Value) { FJanela->SetStatus(Value); }
void TIndicadorProgresso::Ocultar() { FJanela->Hide(); }

}  // namespace quarv
