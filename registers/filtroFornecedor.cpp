#include "registers/filtroFornecedor.h"

#include "common/UnitDados.h"
#include "registers/FornecedoresDados.h"

namespace quarv {

TframeFiltroFornecedor::TframeFiltroFornecedor(ui::TComponent* AOwner) : TFrameFiltroCodigo(AOwner) {
    FDMFornecedores = ui::New<TDMFornecedores>(nullptr, nullptr, true);
    FDMFornecedores->FMostrarInativos = true;
    Inicializar("Fornecedor", FDMFornecedores, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    // A code that is no supplier is kept as typed: a report or a bulk update
    // over it finds nothing rather than every supplier's rows.
    FManterCodigoDesconhecido = true;
}

TframeFiltroFornecedor::~TframeFiltroFornecedor() { ui::Free(FDMFornecedores); }

}  // namespace quarv
