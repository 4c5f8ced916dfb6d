#pragma once
// "Estoque de filiais": the stock and price of one product at the other
// branches of the company, asked of the maker's API for the branches of
// "parametros.filiais_quarv_api" under the codes each knows the product by.
#include <string>
#include <vector>

#include "common/QUARVAPIWS.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TDBGrid;
}

namespace quarv {

// The branches to ask for the product: each person of a tax number of the
// setting, in the order met, with its supplier codes of the product (none
// when it does not supply it). Numbers that match no person are left out.
std::vector<TFilialRequisicao> FiliaisDoProduto(const std::string& Produto, db::TIBDatabase* bd = nullptr);

class TDMEstoqueFiliais : public ui::TComponent {
public:
    explicit TDMEstoqueFiliais(ui::TComponent* AOwner = nullptr);
    db::TClientDataSet cdsInfoProduto;

    // The whole lookup: nothing without branches; "Nenhum registro
    // selecionado" without an answer; the window with the answer.
    static void ConsultarEstoqueFiliais(const std::string& Produto, const std::string& CodBarras,
                                        db::TIBDatabase* bd = nullptr, TQUARVAPIWS* api = nullptr);
    void MostrarEstoqueFiliais(const std::string& Produto, const TInfoProdutoList& Lista);
};

class TFormEstoqueFiliais : public ui::TForm {
public:
    explicit TFormEstoqueFiliais(ui::TComponent* AOwner = nullptr);
    db::TDataSource dsInfoProduto;
    ui::TDBGrid* grdInfoProduto = nullptr;
    void SetDMEstoqueFiliais(TDMEstoqueFiliais& DM);
};

}  // namespace quarv
