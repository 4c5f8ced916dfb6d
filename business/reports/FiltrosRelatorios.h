#pragma once
// Small pieces the sales, receivables and fiscal report selections share:
// a number typed in a percentage or rate box and the one-line date range.
#include <string>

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

}  // namespace quarv
