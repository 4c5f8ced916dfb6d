// The stock dialogs as real windows, each kept as a screenshot that passes
// the layout check: "Seriação" in both views, "Zerar estoque", "Lista de
// exclusão", "Aviso de estoque baixo" and the access code asked by an
// adjustment.
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <memory>

#include "business/products/AvisoEstoque.h"
#include "business/products/EdicaoSeriacaoProduto.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/SeriacaoDocumento.h"
#include "business/products/UnitAjuste.h"
#include "business/products/filtroSecao.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/UnitSenha.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class JanelasEstoque : public ui::qt::QtUiTest {
protected:
    // Pending events are processed before the capture, so the window has been laid out and
    // painted. A failed screenshot is reported under its name without ending the test, and the
    // later dialogs are still tried.
    void Foto(ui::TCustomForm& f, const std::string& nome) {
        f.Show();
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, OutputDir() + "/" + nome + ".png")) << nome;
    }
};

TEST_F(JanelasEstoque, DialogosDoEstoque) {
    teste::TAmbienteProdutos ambiente;
    db::TIBDatabase& bd = ambiente.bd;
    // The lambda refers to the local database, so the registration must be undone before this test
    // returns.
    RegistrarBancoPrincipal([&bd] { return &bd; });
    // "update or insert ... matching" makes the setup repeatable on a database that already holds
    // these rows. The product has two lots, with L-0101 the earlier by both number and expiry
    // date.
    Executar(bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (56, 'ESTOQUE DOS TESTES') matching (CODIGO)",
                  "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, SERIACAO, VACINA) values ('JS-1', 'VACINA NA JANELA', 56, 'UN', 1, 7001, 1, 1) "
                  "matching (CODIGO)",
                  "update or insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_VALIDADE, VENCIMENTO, LABORATORIO) "
                  "values ('JS-1', 'L-0101', '2027-01-31', '202701', 'LABORATORIO SUL') matching (CODIGO, NUMERO_SERIE)",
                  "update or insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_VALIDADE) values ('JS-1', 'L-0303', "
                  "'2027-03-31') matching (CODIGO, NUMERO_SERIE)"});
    // "Seriação" as a sale asks it, in the form and in the grid views.
    for (int visualizacao : {0, 1}) {
        TPedidoSeriacao pedido;
        pedido.Produto = "JS-1";
        pedido.Descricao = "VACINA NA JANELA";
        pedido.Visualizacao = visualizacao;
        pedido.SelecionarPrimeiro = true;
        pedido.MostrarDisponivel = true;
        pedido.BancoDados = &bd;
        // Registered before SolicitarSeriacao, which blocks in the modal dialog until this handler
        // presses OK. No lot is picked in the handler, so the expected L-0101 comes from
        // SelecionarPrimeiro.
        dialogs->ExpectModal("dlgSeriacaoProduto", [&, visualizacao](ui::TCustomForm& janela) {
            Foto(janela, visualizacao == 0 ? "dlgSeriacaoProduto" : "dlgSeriacaoProduto_Grade");
            dynamic_cast<TdlgSeriacaoProduto&>(janela).btnOk->Click();
        });
        std::string serie;
        EXPECT_TRUE(SolicitarSeriacao(pedido, serie));
        EXPECT_EQ(serie, "L-0101");
    }

    auto* zerar = ui::New<TdlgZerarEstoque>(nullptr);
    Foto(*zerar, "dlgZerarEstoque");
    ui::Free(zerar);

    auto* exclusao = ui::New<TFiltroSecaoExclusaoDialog>(nullptr);
    // Each click adds the section currently set in the frame, so two different sections must give
    // two entries.
    exclusao->FrameSecao->SetSecao(1);
    exclusao->btnAdicionarClick();
    exclusao->FrameSecao->SetSecao(5);
    exclusao->btnAdicionarClick();
    EXPECT_EQ(exclusao->Lista.size(), 2u);
    Foto(*exclusao, "FiltroSecaoExclusaoDialog");
    ui::Free(exclusao);

    // Both stocks, -10 and 1.5, lie under the minimum of 2. The list is declared outside the
    // dialog, which receives just its address, and outlives it.
    TLista lista;
    for (const auto& [codigo, descricao, atual] :
         {std::tuple{"P1", "CAL HIDRATADA 20KG", -10.0}, std::tuple{"P22", "ARGAMASSA COLANTE AC-III", 1.5}}) {
        auto item = std::make_unique<TItemLista>();
        item->SetCodigo(codigo);
        item->SetDescricao(descricao);
        item->SetUnidade("UN");
        item->SetEstoqueAtual(atual);
        item->SetEstoqueMinimo(2);
        // Ownership of the item passes to the list.
        lista.Adicionar(std::move(item));
    }
    auto* aviso = ui::New<TFormAvisoEstoque>(nullptr);
    aviso->SetLista(&lista);
    aviso->PreencherGrade();
    // Row 2 holds the second item, so the items start at row 1 and keep the order in which they
    // were added.
    EXPECT_EQ(aviso->grdItems->Cells(1, 2), "ARGAMASSA COLANTE AC-III");
    Foto(*aviso, "FormAvisoEstoque");
    ui::Free(aviso);

    auto* senha = ui::New<TFormSenha>(nullptr);
    senha->SetConfirmar(true);
    Foto(*senha, "FormSenha_Ajuste");
    ui::Free(senha);
    // Clears the registered accessor while the database it refers to still exists.
    RegistrarBancoPrincipal({});
}

}  // namespace
#endif
