// Who may change a product's promotions, and the supervisor's release of
// them for the product read; the automatic average cost as configured.
#include "business/products/ProdutosConfig.h"
#include "business/products/ProdutosDados.h"
#include "common/Usuario.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

bool TDMProdutos::PodeAlterarPromocao() const {
    return Usuario.Master || Usuario.AlterarPromocao || FPromocaoLiberada;
}

void TDMProdutos::LiberarAlteracaoPromocao() {
    if (PodeAlterarPromocao() || !TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    if (!autorizar(rtl::Format("Alteração de promoção de produto: %s - %s",
                               {codigo(), TabelaPrincipal.FieldByName("DESCRICAO")->AsString()}),
                   [](const TUsuario& a) { return a.Master || a.AlterarPromocao; })) {
        ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
        return;
    }
    FPromocaoLiberada = true;
}

bool TDMProdutos::CustoMedioAutomatico() const { return FConfig->CustoMedioAutomatico; }

}  // namespace quarv
