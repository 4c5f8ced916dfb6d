#pragma once
// The freight payments of a manifest's rows as the MDF-e carries them: the
// manifest's builder and the payment event read them alike.
#include "fiscal/mdfe/REZoMDFeClasses.h"

namespace quarv {

class TDMManifesto;

// One item per payment row, with its components, instalments and bank row
// (the payment's first, or with UltimoBanco its last).
void LerPagamentosMDFe(TDMManifesto& dm, mdfe::TinfPagCollection& Pagamentos, bool UltimoBanco);

}  // namespace quarv
