/*
 * Builds the selection window of the payment forecast and registers its report template and its
 * screen. The window has no filters, so the report runs with an empty parameter list.
 */
#include "business/banking/UnitSEPrevPagamentos.h"

#include "common/MenuPrincipal.h"
#include "framework/RelatorioCatalogo.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormSEPrevPagamentos::TFormSEPrevPagamentos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEPrevPagamentos");
    SetCaption("Previsão de Pagamentos - Seleção");
    SetClientWidth(420);
    SetClientHeight(160);
    RegistrarRelatorioPrevisaoPagamentos();
    ui::Place<ui::TLabel>(SbSelecao, this, "lbSemFiltros", 8, 8, 380, 13,
                          "As contas a pagar em aberto, por data de vencimento.");
}

void TFormSEPrevPagamentos::NovaSelecao() { TFormMSelecRel::NovaSelecao(); }

void TFormSEPrevPagamentos::VisualizaImprime(ui::TObject* Sender) {
    ExecutarRelatorio(Sender, "PrevisaoPagamentos1", TParametroArray{});
}

// Both the screen's registration and the window's constructor call this, so the template is there
// whichever runs first; the static flag makes the later calls do nothing.
void RegistrarRelatorioPrevisaoPagamentos() {
    static bool feito = false;
    if (feito) return;
    feito = true;
    TRelatorio("PrevisaoPagamentos1", "Previsão de Pagamentos", "PrevisaoPagamentos1.xml").Registrar();
}

// No menu item names it: it is opened by its class name.
void RegistrarPrevisaoPagamentos() {
    RegistrarRelatorioPrevisaoPagamentos();
    RegistrarTela<TFormSEPrevPagamentos>("TFormSEPrevPagamentos");
}

}  // namespace quarv
