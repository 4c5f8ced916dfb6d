#include "business/banking/ServicosBanco.h"

#include "business/banking/AvisoVencimentos.h"
#include "business/banking/AvisoVencimentosDados.h"
#include "business/banking/ConciliacaoBancaria.h"
#include "business/banking/QuitacaoPagarDados.h"
#include "business/banking/UnitLotesCheques.h"
#include "business/banking/UnitMovContas.h"
#include "business/banking/UnitQtCheques.h"
#include "business/banking/UnitQtPagar.h"
#include "business/banking/UnitSEPrevPagamentos.h"
#include "business/finance/ServicosFinanceiro.h"
#include "common/MenuPrincipal.h"
#include "common/Usuario.h"

namespace quarv {

void RegistrarBanco() {
    RegistrarTela<TFormMovContas>("ControleBancrio1");
    RegistrarQuitacaoPagar();
    RegistrarConciliacaoBancaria();
    RegistrarLotesCheques();
    RegistrarQuitacaoCheques();
    RegistrarPrevisaoPagamentos();
    RegistrarJanelaAvisoVencimentos([](TDMAvisoVencimentos& dm) {
        auto* f = new TFormAvisoVencimentos(&dm, dm);
        f->ShowModal();
        ui::Free(f);
    });
    RegistrarAvisoVencimentos();
    // Another user logging in while settlements are open: they settle in the
    // new user's name, and a supervisor who is that user no longer counts.
    RegistrarNovoUsuarioCobranca([] {
        for (TDMQuitacaoPagar* dm : TDMQuitacaoPagar::Instancias()) {
            dm->SetCodigoUsuario(Usuario.Codigo);
            if (dm->Supervisor() == Usuario.Codigo) dm->SetSupervisor(0);
        }
    });
}

}  // namespace quarv
