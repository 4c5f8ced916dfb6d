#pragma once
// The products tests' fixture with a product module at hand (kept apart from
// ProdutosTeste.h, which other subsystems' tests include).
#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"

namespace quarv::teste {

class TesteModuloProdutos : public TesteProdutos {
protected:
    // A product module on the test database (internal: the main row alone).
    TModulo<TDMProdutos> ModuloProdutos(bool interno = false) {
        TModulo<TDMProdutos> m(ui::New<TDMProdutos>(nullptr, bd, false, interno));
        return m;
    }
    // A new product with its required fields, left in insert.
    static void NovoProduto(TDMProdutos& dm, const std::string& descricao) {
        dm.Novo();
        db::TDataSet& t = dm.TabelaPrincipal;
        t.FieldByName("DESCRICAO")->SetAsString(descricao);
        t.FieldByName("SECAO")->SetAsInteger(1);
        t.FieldByName("UNIDADE")->SetAsString("UN");
        t.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(7001);
    }
};

}  // namespace quarv::teste
