// The filter frames of the stock selections: the product list and the
// section filter's exclusion list.
#include "business/products/filtroProdutos.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/products/filtroSecao.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// The filter frames look up names through the registered main database, so the test's own is
// registered for them. The function captures this and is taken back before the base class tears
// down.
class FiltrosProdutos : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (56, 'ESTOQUE DOS TESTES') "
                       "matching (CODIGO)",
                       "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO) values ('FL-1', 'SERROTE', 56, 'UN', 1, 7001) matching (CODIGO)"});
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
};

// Adding, refusing a repeat, removing and clearing: the host's array follows
// the list, and every change is told.
TEST_F(FiltrosProdutos, ListaDeProdutos) {
    auto* f = ui::New<TframeFiltroProdutos>(nullptr);
    TStr16Array codigos;
    // The host owns the array and the frame only writes to it through this pointer, so the array
    // must live until the frame is freed.
    f->Produtos = &codigos;
    int mudancas = 0;
    f->OnListaChange = [&](ui::TObject*) { ++mudancas; };
    // With no product chosen, the addition is answered by a message and the list stays empty.
    dialogs->ExpectMessage(MsgInformeProdutoAdicionar, ui::mrOk);
    f->btAddProdutoClick();
    for (const char* c : {"FL-1", "NAO-CADASTRADO-COM-MAIS-DE-16"}) {
        f->frameProduto->SetProduto(c);
        f->btAddProdutoClick();
    }
    // "NAO-CADASTRADO-" is 15 characters long, so just the C of the next word still fits.
    EXPECT_EQ(codigos, (TStr16Array{"FL-1", "NAO-CADASTRADO-C"})) << "an unknown code is kept, cut to 16";
    EXPECT_EQ(f->lbProdutos->Items()[0], "FL-1 - SERROTE");
    f->frameProduto->SetProduto("FL-1");
    dialogs->ExpectMessage("Produto FL-1 - SERROTE já está na lista!", ui::mrOk);
    f->btAddProdutoClick();
    EXPECT_EQ(f->Count(), 2);
    // Removal acts on the selected line, and the array must lose the code at the same position:
    // the one left is the second.
    f->lbProdutos->SetItemIndex(0);
    f->btExcluirProdutoClick();
    EXPECT_EQ(codigos, (TStr16Array{"NAO-CADASTRADO-C"}));
    f->btLimparListaClick();
    EXPECT_TRUE(codigos.empty());
    EXPECT_EQ(f->Count(), 0);
    EXPECT_EQ(mudancas, 5);
    ui::Free(f);
}

TEST_F(FiltrosProdutos, ListaDeExclusaoDeSecoes) {
    auto* dlg = ui::New<TFiltroSecaoExclusaoDialog>(nullptr);
    dlg->FrameSecao->SetSecao(1);
    dlg->btnAdicionarClick();
    dlg->FrameSecao->SetSecao(56);
    dlg->btnAdicionarClick();
    dlg->FrameSecao->SetSecao(1);
    try {
        dlg->btnAdicionarClick();
        ADD_FAILURE() << "a section twice";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), MsgItemJaAdicionado);
    }
    // The refused repeat leaves the list as it was. Codes are kept without padding, while the line
    // shown has five digits.
    EXPECT_EQ(dlg->Lista, (std::vector<std::string>{"1", "56"}));
    EXPECT_EQ(dlg->lbItens->Items()[1], "00056 - ESTOQUE DOS TESTES");
    ui::Free(dlg);

    auto* f = ui::New<TframeFiltroSecao>(nullptr);
    EXPECT_FALSE(f->btnListaExclusao->Visible());
    f->SetPermitirExclusao(true);
    EXPECT_TRUE(f->btnListaExclusao->Visible());
    // An empty list gives an empty string, without quotes.
    EXPECT_EQ(f->GetListaExclusao(), "");
    f->SetListaExclusao({"3", "12", "O'BRIEN"});
    // The result is ready for an SQL list: each value stands in single quotes and a quote inside a
    // value is doubled.
    EXPECT_EQ(f->GetListaExclusao(), "'3','12','O''BRIEN'");
    ui::Free(f);
}

}  // namespace
