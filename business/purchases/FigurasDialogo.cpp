/*
 * Keeps a number and its edit box in step. Typed text passes through OnChange into FNumero and
 * then to AoDigitar; a value set by the program goes through Definir and mostrar, which rewrites
 * the box with OnChange held off by FMostrando.
 */
#include "business/purchases/FigurasDialogo.h"

#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::compras {

// The handlers capture this, so the figure must stay at the same address while its box can still
// fire them.
TFigura::TFigura(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, int X, int Y, int Largura,
                 bool Digitavel, bool Taxa, const char* Campo)
    : FTaxa(Taxa), FCampo(Campo) {
    if (Taxa) {
        Edit = ui::Numero(ui::Place<ui::TEditNumero>(Pai, Dono, Nome, X, Y, Largura, 21), Campo);
    } else {
        auto* e = ui::Place<ui::TEditMoeda>(Pai, Dono, Nome, X, Y, Largura, 21);
        e->Campo = Campo;
        Edit = e;
    }
    Edit->Alignment = ui::taRightJustify;
    if (!Digitavel) {
        Edit->SetReadOnly(true);
        Edit->SetColor(ui::clBtnFace);
        Edit->TabStop = false;
    }
    // Taken as it is typed, once it reads as a number ("1.234,5"); text that
    // is none is refused when the user leaves the box.
    Edit->OnChange = [this](ui::TObject*) {
        if (FMostrando || Edit->ReadOnly()) return;
        const std::string t = rtl::Trim(Edit->Text());
        double v = 0;
        if (FTaxa) {
            // An empty box counts as zero; half-typed text leaves the last good value in place.
            if (!t.empty() && !rtl::TryTypedToFloat(t, v)) return;
        } else {
            rtl::Currency c;
            if (!t.empty() && !rtl::TryTypedToCurr(t, c)) return;
            v = c.ToDouble();
        }
        // Retyping "5" over "5,00" is no change, so AoDigitar does not run.
        if (std::fabs(v - FNumero) <= 1e-12 * std::max(1.0, std::fabs(v))) return;
        FNumero = v;
        if (AoDigitar) AoDigitar();
    };
    Edit->OnExit = [this](ui::TObject*) {
        const std::string t = rtl::Trim(Edit->Text());
        double v = 0;
        // Throws before mostrar, so the refused text stays visible.
        if (FTaxa && !t.empty() && !rtl::TryTypedToFloat(t, v)) throw rtl::EConvertError(rtl::TypedRefusal(t, FCampo));
        mostrar();
    };
    mostrar();
}

void TFigura::Definir(double v) {
    FNumero = v;
    mostrar();
}

void TFigura::mostrar() {
    // SetText fires OnChange; unguarded, a rate of 1.23456 shown as "1,2346" would come back
    // rounded.
    FMostrando = true;
    Edit->SetText(rtl::FormatFloat(FTaxa ? "0.00##" : ",0.00", FNumero));
    FMostrando = false;
}

ui::TLabel* RotuloFigura(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Texto, int X, int Y,
                         int Largura) {
    return ui::Place<ui::TLabel>(Pai, Dono, Nome, X, Y, Largura, 13, Texto);
}

}  // namespace quarv::compras
