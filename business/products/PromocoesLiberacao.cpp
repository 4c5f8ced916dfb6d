// Who may change a product's promotions now; the automatic average cost as
// configured.
#include "business/products/ProdutosConfig.h"
#include "business/products/ProdutosDados.h"
#include "common/Usuario.h"

namespace quarv {

bool TDMProdutos::PodeAlterarPromocao() const {
    return Usuario.Master || Usuario.AlterarPromocao || FPromocaoLiberada;
}

bool TDMProdutos::CustoMedioAutomatico() const { return FConfig->CustoMedioAutomatico; }

}  // namespace quarv
