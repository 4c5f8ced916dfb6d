#include "registers/filtroFornecedor.h"

#include "common/UnitDados.h"
#include "registers/FornecedoresDados.h"

namespace quarv {

TframeFiltroFornecedor::TframeFiltroFornecedor(ui::TComponent* AOwner) : TFrameFiltroCodigo(AOwner) {
    FDMFornecedores = ui::New<TDMFornecedores>(nullptr, true);
    FDMFornecedores->FMostrarInativos = true;
    if (db::TIBDatabase* bd = GetBancoDados()) FDMFornecedores->SetBancoDados(bd);
    Inicializar("Fornecedor", FDMFornecedores, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
}

TframeFiltroFornecedor::~TframeFiltroFornecedor() { ui::Free(FDMFornecedores); }

}  // namespace quarv
