#pragma once
// The figures of the entry's tax worksheets: each figure holds its value and
// shows it in its box; a typed text is taken only when it reads as another
// value, so a figure the program sets does not come back as typed.
#include <functional>
#include <string>

#include "platform/rtl/Currency.h"

namespace ui {
class TComponent;
class TEdit;
class TLabel;
class TWinControl;
}  // namespace ui

namespace quarv::compras {

class TFigura {
public:
    // Taxa: a rate shown "0.00##"; otherwise an amount shown ",0.00". Campo
    // names the figure in the refusal of a text that is no number.
    TFigura(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, int X, int Y, int Largura, bool Digitavel,
            bool Taxa, const char* Campo);
    ui::TEdit* Edit = nullptr;
    // Run when the user typed another value (after it was kept).
    std::function<void()> AoDigitar;
    double Numero() const { return FNumero; }   // a rate as typed; an amount is Moeda()
    rtl::Currency Moeda() const { return rtl::Currency::FromDouble(FNumero); }
    // Keeps the value and shows it.
    void Definir(double v);
    void Definir(rtl::Currency v) { Definir(v.ToDouble()); }

private:
    double FNumero = 0;
    bool FTaxa;
    std::string FCampo;
    bool FMostrando = false;
    void mostrar();
};

// A caption on the dialog's panel.
ui::TLabel* RotuloFigura(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Texto, int X, int Y,
                         int Largura);

}  // namespace quarv::compras
