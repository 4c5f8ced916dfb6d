/*
 * Two selection windows that take one order number and hand it to a printing routine. Both get the
 * number from the shared order filter through numeroValidado and stop there if it is refused. The
 * print call then runs inside executar, which passes it the preview flag, shows an exception as a
 * dialog and goes on to the base VisualizaImprime only after a success. The receipt window also
 * keeps the last form used in the user's INI file, written after printing and read back by
 * NovaSelecao.
 */
#include "business/sales/SelecaoComprovante.h"

#include "business/sales/ComprovantePedido.h"
#include "business/sales/filtroPedido.h"
#include "common/Funcoes.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

TframeFiltroPedido* quadroPedido(TFormMSelecRel& f) {
    auto* q = ui::Place<TframeFiltroPedido>(f.SbSelecao, &f, "frameFiltroPedido", 8, 8, 172, 22);
    return q;
}

// Runs the printing, showing what it raises.
template <class F>
void executar(TFormMSelecRel& f, ui::TObject* Sender, F&& imprimir) {
    try {
        imprimir(f.Visualizando(Sender));
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    // The qualified name calls the base version directly. An unqualified call would dispatch to
    // the override that called executar and recurse without end.
    f.TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace

namespace {

// The frame's number, or its refusal shown (false).
bool numeroValidado(TframeFiltroPedido& quadro, int& numero) {
    try {
        numero = quadro.GetNumeroValidado();
        return true;
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return false;
    }
}

}  // namespace

TFormSECompEntrega::TFormSECompEntrega(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECompEntrega");
    SetCaption("Comprovante de entrega - Seleção");
    frameFiltroPedido = quadroPedido(*this);
    frameFiltroPedido->SetIncluirOrcamentos(true);
    frameFiltroPedido->SetIncluirOrdensServico(true);
    frameFiltroPedido->SetIncluirCondicionais(true);
    frameFiltroPedido->SetIncluirPreVendas(true);
    ui::Place<ui::TLabel>(SbSelecao, this, "lblFormulario", 8, 40, 120, 13, "F&ormulário:");
    cbFormulario = ui::Place<ui::TComboBox>(SbSelecao, this, "cbFormulario", 8, 56, 200, 21);
    cbFormulario->SetStyle(ui::csDropDownList);
    for (const char* t : {"Matricial", "Gráfico", "Gráfico (Pré-impresso)", "Mini impressora"})
        cbFormulario->Items().Add(t);
}

void TFormSECompEntrega::NovaSelecao() {
    frameFiltroPedido->Limpar();
    const int f = rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("Comprovante", "Formulario", 0);
    // An index outside the four entries, such as 4 or -1, falls back to 0, "Matricial".
    cbFormulario->SetItemIndex(f >= 0 && f < 4 ? f : 0);
    TFormMSelecRel::NovaSelecao();
    frameFiltroPedido->SetFocus();
}

void TFormSECompEntrega::VisualizaImprime(ui::TObject* Sender) {
    int numero = 0;
    if (!numeroValidado(*frameFiltroPedido, numero)) return;
    // With nothing selected the index is -1, which becomes 0.
    const int formulario = std::max(0, cbFormulario->ItemIndex());
    executar(*this, Sender, [&](bool visualizar) {
        if (numero > 0) ImprimirPedido(numero, formulario, visualizar, 1);
        // Reached only when printing has not thrown, so a failed print leaves the stored form as
        // it was.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("Comprovante", "Formulario", formulario);
        ini.UpdateFile();
    });
}

TFormSelecaoDemonstrativoColeta::TFormSelecaoDemonstrativoColeta(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoDemonstrativoColeta");
    SetCaption("Demonstrativo para coleta");
    frameFiltroPedido = quadroPedido(*this);
}

void TFormSelecaoDemonstrativoColeta::NovaSelecao() {
    frameFiltroPedido->Limpar();
    TFormMSelecRel::NovaSelecao();
    frameFiltroPedido->SetFocus();
}

void TFormSelecaoDemonstrativoColeta::VisualizaImprime(ui::TObject* Sender) {
    int numero = 0;
    if (!numeroValidado(*frameFiltroPedido, numero)) return;
    executar(*this, Sender, [&](bool visualizar) {
        if (numero > 0) DemonstrativoColeta(numero, visualizar);
    });
}

}  // namespace quarv
