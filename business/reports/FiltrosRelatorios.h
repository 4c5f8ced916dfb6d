#pragma once
// Small pieces the sales, receivables and fiscal report selections share:
// a number typed in a percentage or rate box and the one-line date range.
#include <string>

#include "framework/UnitMRelatorio.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TComponent;
class TEdit;
class TWinControl;
}  // namespace ui

namespace quarv {

class TframeFiltroDataIniFin;

// The number typed with either decimal separator, a "%" or blanks after it
// left out; Padrao when the box is empty or holds no number.
double NumeroDigitado(const ui::TEdit* Caixa, double Padrao = 0);

// A one-line date range named Nome at (X, Y) of Pai, captioned Titulo,
// that fills Inicial and Final.
TframeFiltroDataIniFin* FaixaDatas(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Titulo,
                                   int X, int Y, rtl::TDateTime* Inicial, rtl::TDateTime* Final);

// A text of a layout band at (X, Top) mm, W wide, 5 high, in size 8 unless
// Extra says otherwise.
std::string TextoLayout(double X, double W, const std::string& Texto, const char* Extra = "", double Top = 0);

// A layout of one run: filled, shown or printed (empty results allowed),
// freed in every case.
template <class Preencher>
void ExecutarLayout(TFormMRelatorio* Layout, bool Visualizar, Preencher preencher) {
    try {
        preencher(*Layout);
        Layout->Executar(Visualizar, true);
    } catch (...) {
        ui::Free(Layout);
        throw;
    }
    ui::Free(Layout);
}

}  // namespace quarv
