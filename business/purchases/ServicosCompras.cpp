#include "business/purchases/ServicosCompras.h"

#include "business/purchases/HistoricoEntradasProdutoForm.h"
#include "business/purchases/TiposEntrada.h"
#include "business/purchases/UnitCompras.h"
#include "common/MenuPrincipal.h"

namespace quarv {

void RegistrarCompras() {
    RegistrarTiposEntrada();
    RegistrarHistoricoEntradasProduto();
    RegistrarTela<TFormCompras>("EntradasCompras1");
}

}  // namespace quarv
