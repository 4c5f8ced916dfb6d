// The order filter frame over the sales of a database of its own (the sales
// tests' sales would show in its searches).
#include "business/sales/filtroPedido.h"

#include <gtest/gtest.h>

#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/SelecaoTeste.h"
#include "framework/UnitPesquisar.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace teste_pedido {

// The database is a function-local static, so it is built when first asked for and shared by the
// whole run. A call that finds the connection closed goes through CriarBaseTeste again.
db::TIBDatabase& BasePedidos() {
    static db::TIBDatabase bd;
    if (!bd.Connected()) teste::CriarBaseTeste(bd, "pedidos.fdb");
    return bd;
}

class FiltroPedido : public ui::UiTest {
protected:
    // Runs once, before the first test. Each statement is keyed by its matching clause, so a
    // second run rewrites the same rows instead of duplicating them. The order matters: people,
    // customer and payment term come before the sales that name them, and sale and invoice before
    // the row that links the two.
    static void SetUpTestSuite() {
        db::TIBDatabase& bd = BasePedidos();
        teste::ExecutarSQL(
            bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                 "values (801, 'F', 'CLIENTE PEDIDO', 0) matching (CODIGO)",
                 "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                 "values (802, 'F', 'VENDEDOR UM', 0) matching (CODIGO)",
                 "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                 "values (803, 'F', 'VENDEDOR DOIS', 0) matching (CODIGO)",
                 "update or insert into CLIENTES (CODIGO) values (801) matching (CODIGO)",
                 "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (801, 'A VISTA', 'AV') "
                 "matching (CODIGO)",
                 // 10 a sale and 11 a quotation of seller 802; 12 a pre-sale and
                 // 13 a sale of seller 803.
                 "update or insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) "
                 "values (10, 'V', '2026-12-01', 801, 802, 801) matching (NUMERO)",
                 "update or insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) "
                 "values (11, 'O', '2026-12-01', 801, 802, 801) matching (NUMERO)",
                 "update or insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) "
                 "values (12, 'P', '2026-12-01', 801, 803, 801) matching (NUMERO)",
                 "update or insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) "
                 "values (13, 'V', '2026-12-02', 801, 803, 801) matching (NUMERO)",
                 // Sale 13's invoice 1234 was voided (situation 2).
                 "update or insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (801, 1234, 2) "
                 "matching (ID_NOTAFISCAL)",
                 "update or insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (13, 801) "
                 "matching (NUMERO, ID_NOTAFISCAL)"});
    }
    void SetUp() override {
        ui::UiTest::SetUp();
        // The frame gets its database through this callback, so a test can take the connection
        // away by registering an empty one, as NumeroValidadoPorTipoEVendedor does.
        RegistrarBancoPrincipal([] { return &BasePedidos(); });
        LimparUsuario(Usuario);
        // 802 is the seller of orders 10 and 11. That makes no difference while Master is 1, but
        // once a test clears it the code decides which orders the user may see.
        Usuario.Codigo = 802;
        Usuario.Master = 1;
    }
    void TearDown() override {
        ui::UiTest::TearDown();
        // The registered database and Usuario are global, so both are reset here to keep them from
        // reaching whatever test runs next.
        RegistrarBancoPrincipal({});
        LimparUsuario(Usuario);
    }
    // The numbers the search window lists with its first search; chosen:
    // the number to pick (0: cancel).
    std::vector<int> Pesquisar(TframeFiltroPedido& f, int escolhido = 0, int* legendas = nullptr,
                               ui::TColor* corOrcamento = nullptr) {
        std::vector<int> lista;
        // The handler must be in place before f.Pesquisar() opens the window. It fills the locals
        // by reference, which holds because the window opens and closes inside that call.
        dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) {
            auto& p = static_cast<TFormPesquisar&>(form);
            p.Pesquisar();
            auto& q = p.QyPesquisa();
            for (q.First(); !q.Eof(); q.Next()) {
                lista.push_back(q.FieldByName("NUMERO")->AsInteger());
                // CorRegistro takes no argument and answers for the row the cursor is on, so the
                // colour has to be read inside the loop.
                if (corOrcamento && q.FieldByName("TIPO")->AsString() == "O") *corOrcamento = p.CorRegistro();
            }
            if (legendas) *legendas = p.ItensLegenda();
            // Locate also moves the cursor to the row that the OK click then takes. A number that
            // is not in the list ends as a cancel, so a wrong choice shows up as an unchanged
            // frame.
            if (escolhido && q.Locate("NUMERO", rtl::Variant(escolhido))) p.BtnOKClick();
            else form.SetModalResult(ui::mrCancel);
        });
        f.Pesquisar();
        return lista;
    }
};

TEST_F(FiltroPedido, NovoQuadroVendasSoDepoisOrcamentosEmVerde) {
    auto* f = ui::New<TframeFiltroPedido>(nullptr);
    int legendas = -1;
    // Of the four seeded orders only 10 and 13 have type V; quotation 11 joins them once
    // quotations are accepted, and pre-sale 12 stays out of both lists.
    EXPECT_EQ(Pesquisar(*f, 0, &legendas), (std::vector<int>{10, 13}));
    EXPECT_EQ(legendas, 0) << "sales have no legend";
    f->SetIncluirOrcamentos(true);
    ui::TColor cor = ui::clBlack;
    int alteracoes = 0;
    f->SetOnAlterar([&](ui::TObject*) { ++alteracoes; });
    EXPECT_EQ(Pesquisar(*f, 11, &legendas, &cor), (std::vector<int>{10, 11, 13}));
    EXPECT_EQ(legendas, 1);
    EXPECT_EQ(cor, ui::clGreen);
    EXPECT_EQ(f->EDNumero->Valor(), 11) << "the chosen order";
    // The test asks only for at least one notification, since the exact number is not part of what
    // it checks.
    EXPECT_GT(alteracoes, 0);
    EXPECT_EQ(f->GetNumeroValidado(), 11);
    // With no type accepted the search adds no type condition.
    f->SetIncluirVendas(false);
    f->SetIncluirOrcamentos(false);
    EXPECT_EQ(f->SQLPesquisa().find("VD.TIPO ="), std::string::npos);
    // The frame was created with no owner, so the test has to free it itself.
    ui::Free(f);
}

TEST_F(FiltroPedido, NumeroValidadoPorTipoEVendedor) {
    auto* f = ui::New<TframeFiltroPedido>(nullptr);
    // True only when validation raises exactly the not-found message for this number. An accepted
    // number gives false, and so does an exception with another text, so the reason for the
    // refusal is tested too.
    auto recusado = [&](int numero) {
        f->SetNumero(numero);
        try {
            f->GetNumeroValidado();
        } catch (const rtl::Exception& e) {
            return e.Message() == "Pedido " + std::to_string(numero) + " não localizado";
        }
        return false;
    };
    // An empty box gives 0 with no query, even without a connection.
    RegistrarBancoPrincipal({});
    f->Limpar();
    EXPECT_EQ(f->GetNumeroValidado(), 0);
    RegistrarBancoPrincipal([] { return &BasePedidos(); });
    EXPECT_TRUE(recusado(12)) << "pre-sales not accepted";
    f->SetIncluirPreVendas(true);
    f->SetNumero(12);
    EXPECT_EQ(f->GetNumeroValidado(), 12);
    // A sale always passes the type test.
    f->SetIncluirVendas(false);
    f->SetNumero(10);
    EXPECT_EQ(f->GetNumeroValidado(), 10);
    EXPECT_TRUE(recusado(99)) << "no such order";

    // A seller who may not consult others: only his orders, in the search
    // and on confirmation.
    Usuario.Master = 0;
    Usuario.ConsultarOutrosVendedores = 0;
    f->SetIncluirVendas(true);
    // Sales and pre-sales are both accepted at this point, so 12 and 13 drop out only because they
    // belong to seller 803. Order 11 is the user's own, but quotations are still off.
    EXPECT_EQ(Pesquisar(*f), (std::vector<int>{10}));
    EXPECT_TRUE(recusado(13));
    Usuario.ConsultarOutrosVendedores = 1;
    f->SetNumero(13);
    EXPECT_EQ(f->GetNumeroValidado(), 13);
    ui::Free(f);
}

TEST_F(FiltroPedido, PesquisaPelasNotasFiscais) {
    auto* f = ui::New<TframeFiltroPedido>(nullptr);
    std::vector<int> lista;
    // The mark is a value the column would not hold, so an empty text at the end proves that the
    // handler ran and read the field.
    std::string notas = "?";
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        p.CBCampoPesq->SetItemIndex(4);   // "Notas fiscais"
        // Invoice 1234 is found by part of its number. Order 12 also exists, so getting 13 alone
        // shows that the text was compared with invoices and not with order numbers.
        p.edPesquisa->SetText("12");
        p.Pesquisar();
        auto& q = p.QyPesquisa();
        for (q.First(); !q.Eof(); q.Next()) lista.push_back(q.FieldByName("NUMERO")->AsInteger());
        // The loop left the cursor past the last row, so it goes back before the field is read.
        q.First();
        notas = q.FieldByName("LISTA_NOTAFISCAL")->AsString();
        form.SetModalResult(ui::mrCancel);
    });
    f->Pesquisar();
    EXPECT_EQ(lista, (std::vector<int>{13})) << "found by the invoice whatever its situation";
    EXPECT_EQ(notas, "") << "the column lists only invoices in situations 0 and 4";
    EXPECT_EQ(f->EDNumero->Valor(), 0) << "a cancelled search changes nothing";
    ui::Free(f);
}

}  // namespace teste_pedido
