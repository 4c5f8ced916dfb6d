/*
 * Lets the user keep the title's own interest and grace days or type others, and reports when that
 * choice changes. Clicks and finished edits end in the Set methods, which store the value, redraw
 * through mostrar only if the controls disagree with it, and then call mudou. Carregar stores and
 * redraws without reporting. The Get methods read the controls, not the stored fields.
 */
#include "business/finance/JurosCarencia.h"

#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeJurosCarencia::TframeJurosCarencia(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameJurosCarencia");
    SetBounds(0, 0, 330, 62);
    rgJurosCarencia = ui::Place<ui::TRadioGroup>(this, this, "rgJurosCarencia", 0, 0, 330, 62, "Juros/carência");
    rgJurosCarencia->Items().Add("Padrão da conta a receber");
    rgJurosCarencia->Items().Add("Juros:                          Carência:               dias.");
    rgJurosCarencia->SetItemIndex(0);
    rgJurosCarencia->OnClick = [this](ui::TObject*) {
        // The group already has the new index while FPadrao still holds the old choice, so
        // clicking the option already chosen reports nothing.
        const bool padrao = rgJurosCarencia->ItemIndex() != 1;
        habilitarEdicoes();
        if (padrao != FPadrao) SetPadrao(padrao);
    };
    edJuros = ui::Place<ui::TEditNumero>(rgJurosCarencia, this, "edJuros", 62, 20, 70, 21);
    edJuros->Campo = "Juros";
    edJuros->Formato = ",0.00##";
    edJuros->Sufixo = "%";
    edCarencia = ui::Place<ui::TEditNumero>(rgJurosCarencia, this, "edCarencia", 221, 20, 26, 21);
    edCarencia->Campo = "Carência";
    edCarencia->Formato = "##0";
    edCarencia->Inteiro = true;
    for (ui::TEdit* e : {static_cast<ui::TEdit*>(edJuros), static_cast<ui::TEdit*>(edCarencia)})
        e->OnEnter = [this, e](ui::TObject*) { FTextoEntrada = e->Text(); };
    edJuros->OnExit = [this](ui::TObject*) {
        // Text equal to what OnEnter kept means the user only passed through the field, so nothing
        // is stored or reported.
        if (edJuros->Text() != FTextoEntrada) SetJuros(lerTaxaJuros());
    };
    edCarencia->OnExit = [this](ui::TObject*) {
        if (edCarencia->Text() != FTextoEntrada) SetCarencia(lerCarencia());
    };
    mostrar();
}

// What is typed, read as every number of the windows; text that cannot be
// read is refused naming the field.
double TframeJurosCarencia::lerTaxaJuros() const { return edJuros->Valor(); }

// Rounds to the nearest day; a cast alone would cut 29.9999 to 29.
int TframeJurosCarencia::lerCarencia() const { return static_cast<int>(std::lround(edCarencia->Valor())); }

void TframeJurosCarencia::mostrar() {
    // The handler is off while the index is set, so a redraw cannot come back as a click and reach
    // SetPadrao.
    const ui::TNotifyEvent clique = std::move(rgJurosCarencia->OnClick);
    rgJurosCarencia->OnClick = nullptr;
    rgJurosCarencia->SetItemIndex(FPadrao ? 0 : 1);
    rgJurosCarencia->OnClick = clique;
    edJuros->SetValor(FTaxaJuros);
    edCarencia->SetValor(FCarencia);
    habilitarEdicoes();
}

void TframeJurosCarencia::habilitarEdicoes() {
    const bool tipadas = rgJurosCarencia->ItemIndex() == 1 && rgJurosCarencia->Enabled();
    edJuros->SetEnabled(tipadas);
    edCarencia->SetEnabled(tipadas);
}

void TframeJurosCarencia::Habilitar(bool v) {
    // The group goes first because habilitarEdicoes reads its enabled state.
    rgJurosCarencia->SetEnabled(v);
    habilitarEdicoes();
}

void TframeJurosCarencia::mudou() {
    if (FOnChange) FOnChange(this);
}

void TframeJurosCarencia::Carregar(bool TaxasTitulo, int Carencia, double TaxaJuros, double) {
    FPadrao = TaxasTitulo;
    FCarencia = Carencia;
    FTaxaJuros = TaxaJuros;
    mostrar();
}

void TframeJurosCarencia::SetPadrao(bool Padrao) {
    FPadrao = Padrao;
    if ((rgJurosCarencia->ItemIndex() == 0) != Padrao) mostrar();
    mudou();
}

void TframeJurosCarencia::SetJuros(double Taxa) {
    FTaxaJuros = Taxa;
    if (lerTaxaJuros() != Taxa) mostrar();
    mudou();
}

void TframeJurosCarencia::SetCarencia(int Dias) {
    FCarencia = Dias;
    if (lerCarencia() != Dias) mostrar();
    mudou();
}

bool TframeJurosCarencia::GetPadrao() const { return rgJurosCarencia->ItemIndex() != 1; }
// Gives 0 under the default option even if the edit still holds a rate; only GetPadrao tells that
// from a typed 0.
double TframeJurosCarencia::GetTaxaJuros() const { return GetPadrao() ? 0 : lerTaxaJuros(); }
int TframeJurosCarencia::GetCarencia() const { return GetPadrao() ? 0 : lerCarencia(); }

}  // namespace quarv
