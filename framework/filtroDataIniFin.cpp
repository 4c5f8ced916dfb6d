/*
 * Reads two date boxes into a pair of variables, either the owner's or the frame's own. Validar
 * zeroes both, parses, compares their order, fills open ends if asked, and lastly raises for an
 * end that is still 0. Typing and the setters change only the boxes, so the variables hold what
 * the last Validar wrote. A change in either box is passed on as one event of the frame.
 */
#include "framework/filtroDataIniFin.h"

#include "framework/ControlesCadastro.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

ui::TLabel* Rotulo(ui::TFrame* dono, const char* nome, const char* texto, int x, int y) {
    auto* l = ui::Place<ui::TLabel>(dono, dono, nome, x, y, 40, 13, texto);
    return l;
}

void Focar(ui::TWinControl* c) {
    // Focus is asked for only when the control can take it, so validating a frame that is not on
    // screen still works.
    if (c->CanFocus()) c->SetFocus();
}

void ErroData(std::string_view texto) { ui::MessageBox("", texto, ui::mtError, ui::mbOK); }

}  // namespace

TframeFiltroDataIniFin::TframeFiltroDataIniFin(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 161, 61);
    ui::TFont f = Font();
    f.Name = "Tahoma";
    f.Size = 8;
    SetFont(f);
    lblData = Rotulo(this, "lblData", "Data", 60, 0);
    lblData->SetAnchors(ui::akTop | ui::akRight);
    lblDataIni = Rotulo(this, "lblDataIni", "Inicial:", 0, 20);
    lblDataFin = Rotulo(this, "lblDataFin", "Final:", 0, 44);
    edDataINI = ui::Place<TEdicaoData>(this, this, "edDataINI", 60, 16, 101, 21);
    edDataFIN = ui::Place<TEdicaoData>(this, this, "edDataFIN", 60, 40, 101, 21);
    lblDataIni->FocusControl = edDataINI;
    lblDataFin->FocusControl = edDataFIN;
    edDataINI->OnChange = [this](ui::TObject* s) { mudou(s); };
    edDataFIN->OnChange = [this](ui::TObject* s) { mudou(s); };
}

void TframeFiltroDataIniFin::mudou(ui::TObject*) {
    // Listeners get the frame as sender, not the box that changed.
    if (FOnChange) FOnChange(this);
}

bool TframeFiltroDataIniFin::Validar(bool PreencherVazias, bool NaoExigir) {
    rtl::TDateTime& ini = DataInicial ? *DataInicial : dataInicialPropria_;
    rtl::TDateTime& fin = DataFinal ? *DataFinal : dataFinalPropria_;
    // Zero means "no date" in the steps below, so values from an earlier call must go first.
    ini = 0;
    fin = 0;
    bool resultado = true;
    if (!edDataINI->Vazia() && !edDataINI->TentarData(ini)) {
        ErroData("Data inicial inválida!");
        Focar(edDataINI);
        resultado = false;
    }
    if (!edDataFIN->Vazia() && !edDataFIN->TentarData(fin)) {
        ErroData("Data final inválida!");
        Focar(edDataFIN);
        resultado = false;
    }
    // An empty or unparsed final date is still 0 and is not compared. Equal dates pass, as a range
    // of one day.
    if (fin != 0 && fin < ini) {
        ErroData("Data final não pode ser inferior à data inicial");
        Focar(edDataINI);
        resultado = false;
    }
    // Comes before the required checks, so a filled end never raises. An end whose text did not
    // parse is filled as well, but resultado stays false, so callers must look at the result and
    // not just at the variables.
    if (PreencherVazias || FPermitirVazio) {
        if (ini == 0) ini = DataMinimaFiltro;
        if (fin == 0) fin = DataMaximaFiltro;
    }
    if (NaoExigir) return resultado;
    // Text that did not parse also leaves 0 here: with both flags false and PermitirVazio off,
    // "31/02/2024" first shows its message and then raises.
    if (ini == 0) {
        Focar(edDataINI);
        throw rtl::Exception("Informe a data inicial");
    }
    if (fin == 0) {
        Focar(edDataFIN);
        throw rtl::Exception("Informe a data final");
    }
    return resultado;
}

void TframeFiltroDataIniFin::Limpar() {
    edDataINI->SetData(0);
    edDataFIN->SetData(0);
}

rtl::TDateTime TframeFiltroDataIniFin::GetDataInicial() const {
    // The open end is given only for an empty box; other text goes to the box's own Data.
    if (FPermitirVazio && edDataINI->Vazia()) return DataMinimaFiltro;
    return edDataINI->Data();
}

rtl::TDateTime TframeFiltroDataIniFin::GetDataFinal() const {
    if (FPermitirVazio && edDataFIN->Vazia()) return DataMaximaFiltro;
    return edDataFIN->Data();
}

void TframeFiltroDataIniFin::SetDataInicial(rtl::TDateTime d) { edDataINI->SetData(d); }
void TframeFiltroDataIniFin::SetDataFinal(rtl::TDateTime d) { edDataFIN->SetData(d); }

void TframeFiltroDataIniFin::SetCaption(std::string_view s) {
    // GetCaption returns this copy, so setting the text of lblData directly does not change it.
    FCaption = std::string(s);
    lblData->SetCaption(s);
}

void TframeFiltroDataIniFin::SetFocus() { Focar(edDataINI); }

TframeFiltroDataIniFin* QuadroPeriodo(ui::TComponent* Dono, ui::TWinControl* Pai, const std::string& Nome, int X,
                                      int Y, rtl::TDateTime* Inicial, rtl::TDateTime* Final) {
    auto* q = ColocarFrame<TframeFiltroDataIniFin>(Pai, Dono, Nome, X, Y);
    // Only the pointers are kept, so both variables must outlive any call to Validar. A null
    // pointer makes the frame use its own variable.
    q->DataInicial = Inicial;
    q->DataFinal = Final;
    return q;
}

}  // namespace quarv
