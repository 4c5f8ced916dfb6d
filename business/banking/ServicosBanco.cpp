#include "business/banking/ServicosBanco.h"

#include "business/banking/ConciliacaoBancaria.h"
#include "business/banking/UnitMovContas.h"
#include "business/banking/UnitQtPagar.h"
#include "common/MenuPrincipal.h"

namespace quarv {

void RegistrarBanco() {
    RegistrarTela<TFormMovContas>("ControleBancrio1");
    RegistrarQuitacaoPagar();
    RegistrarConciliacaoBancaria();
}

}  // namespace quarv
