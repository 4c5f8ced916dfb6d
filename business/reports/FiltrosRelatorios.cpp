#include "business/reports/FiltrosRelatorios.h"

#include <algorithm>

#include "framework/ControlesCadastro.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

double NumeroDigitado(const ui::TEdit* Caixa, double Padrao) {
    std::string t = rtl::Trim(Caixa->Text());
    std::replace(t.begin(), t.end(), '.', ',');
    if (const size_t p = t.find('%'); p != std::string::npos) t.erase(p);
    t = rtl::Trim(t);
    return t.empty() ? Padrao : rtl::StrToFloatDef(t, Padrao);
}

std::string TextoLayout(double X, double W, const std::string& Texto, const char* Extra, double Top) {
    return "<text size=\"8\" left=\"" + std::to_string(X) + "\" top=\"" + std::to_string(Top) + "\" width=\"" +
           std::to_string(W) + "\" height=\"5\"" + Extra + ">" + Texto + "</text>";
}

TframeFiltroDataIniFin* FaixaDatas(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Titulo,
                                   int X, int Y, rtl::TDateTime* Inicial, rtl::TDateTime* Final) {
    auto* f = ColocarFrame<TframeFiltroDataIniFinH>(Pai, Dono, Nome, X, Y);
    f->SetCaption(Titulo);
    f->DataInicial = Inicial;
    f->DataFinal = Final;
    return f;
}

}  // namespace quarv
