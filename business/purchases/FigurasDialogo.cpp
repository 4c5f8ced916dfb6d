#include "business/purchases/FigurasDialogo.h"

#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::compras {

namespace {

// The typed number in the Brazilian form ("1.234,5"); 0 when not a number.
double lerNumero(const std::string& texto) {
    std::string s;
    for (char c : rtl::Trim(texto))
        if (c != '.' && c != '%') s += c;
    double v = 0;
    return rtl::TryStrToFloat(s, v) ? v : 0;
}

}  // namespace

TFigura::TFigura(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, int X, int Y, int Largura,
                 bool Digitavel, bool Taxa)
    : FTaxa(Taxa) {
    Edit = ui::Place<ui::TEdit>(Pai, Dono, Nome, X, Y, Largura, 21);
    Edit->Alignment = ui::taRightJustify;
    if (!Digitavel) {
        Edit->SetReadOnly(true);
        Edit->SetColor(ui::clBtnFace);
        Edit->TabStop = false;
    }
    Edit->OnChange = [this](ui::TObject*) {
        if (FMostrando || Edit->ReadOnly()) return;
        const double v = lerNumero(Edit->Text());
        if (std::fabs(v - FNumero) <= 1e-12 * std::max(1.0, std::fabs(v))) return;
        FNumero = v;
        if (AoDigitar) AoDigitar();
    };
    Edit->OnExit = [this](ui::TObject*) { mostrar(); };
    mostrar();
}

void TFigura::Definir(double v) {
    FNumero = v;
    mostrar();
}

void TFigura::mostrar() {
    FMostrando = true;
    Edit->SetText(rtl::FormatFloat(FTaxa ? "0.00##" : ",0.00", FNumero));
    FMostrando = false;
}

ui::TLabel* RotuloFigura(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Texto, int X, int Y,
                         int Largura) {
    return ui::Place<ui::TLabel>(Pai, Dono, Nome, X, Y, Largura, 13, Texto);
}

}  // namespace quarv::compras
