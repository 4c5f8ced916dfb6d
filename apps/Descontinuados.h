#pragma once

// The discontinued controls of QUARVERP's menu (fiscal printers, coupons,
// reductions Z...) are hidden from everyone unless the shop's settings bring
// them back; a test walking every window of the menu brings them back as
// such a shop does: the settings the program wrote at the login turned on,
// the rights applied again.

#include "common/UnitDados.h"
#include "erp/UnitPrincipal.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/Forms.h"

namespace quarv::teste {

inline void ReativarDescontinuados(ui::TCustomForm& principal) {
    auto tr = NovaTransacaoGravacao();
    db::TIBSQL q(GetBancoDados(), tr.get());
    q.SQL().SetText("update CONFIGURACAO set VALOR = '1' where NOME starting with 'habilitar_controle_depreciado.'");
    q.ExecQuery();
    tr->Commit();
    dynamic_cast<TFormPrincipal&>(principal).AplicarPermissoesMenu();
}

}  // namespace quarv::teste
