#include "business/reports/RelatoriosVendas.h"

#include "business/reports/UnitSEReceber.h"
#include "common/MenuPrincipal.h"
#include "framework/Relatorios.h"

namespace quarv {

void RegistrarRelatoriosVendas() {
    RegistrarRelatoriosPadrao();
    RegistrarTela<TFormSEReceber>("ContasaReceber2");
}

}  // namespace quarv
