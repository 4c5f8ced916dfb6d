// The supplier list and the cost detail windows of the product register.
#include "business/products/JanelasProduto.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosModuloTeste.h"
#include "common/Usuario.h"
#include "platform/ui/DBCtrls.h"
#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

class JanelasProduto : public teste::TesteModuloProdutos {};

TEST_F(JanelasProduto, TheSupplierListSumsPurchasesOtherEntriesAndOrders) {
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO) values ('LF-1', 'PRODUTO LISTADO', 1, 'UN', 1, 7001) matching (CODIGO)",
                   "delete from COMPRAS where NUMPEDIDO between 980001 and 980004",
                   "delete from PRODUTOS_FORNECEDORES where PRODUTO = 'LF-1'",
                   "insert into PRODUTOS_FORNECEDORES (FORNECEDOR, CODIGO, PRODUTO) values (7001, 'ABC-9', 'LF-1')"});
    struct TEntrada {
        int numero;
        const char *tipo, *data;
        int quant;
        const char* valor;
    };
    for (const TEntrada& e : {TEntrada{980001, "CP", "2026-03-01", 10, "100"}, {980002, "CP", "2026-05-01", 30, "200"},
                              {980003, "BB", "2026-06-01", 2, "0"}, {980004, "PC", "2026-09-01", 5, "50"}})
        Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA) values (" +
                           std::to_string(e.numero) + ", '" + e.tipo + "', 7001, '" + e.data + "', '" + e.data + "')",
                       "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL, "
                       "VALOR_CONTABIL) values (" +
                           std::to_string(e.numero) + ", 1, 'LF-1', " + std::to_string(e.quant) + ", 'UN', 1, " +
                           e.valor + ", " + e.valor + ")"});
    auto dm = ModuloProdutos();
    ASSERT_TRUE(dm->Localizar("CODIGO", "LF-1"));
    std::string linha;
    dialogs->ExpectModal("FormListaFornecedoresProduto", [&](ui::TCustomForm& f) {
        auto& l = static_cast<TFormListaFornecedoresProduto&>(f);
        EXPECT_EQ(l.lbProduto->Caption(), "LF-1 - PRODUTO LISTADO");
        db::TDataSet& q = dm->qryListaFornecedores;
        for (const char* c : {"FORNECEDOR", "COMPRAS", "QUANT_COMPRA", "CUSTO_COMPRA", "CUSTO_MEDIO", "QUANT_ENTRADA",
                              "QUANT_PEDIDO", "CODIGO_FORNECEDOR"})
            linha += rtl::Trim(q.FieldByName(c)->AsString()) + "|";
        linha += rtl::DateToStr(q.FieldByName("ULTIMA_COMPRA")->AsDateTime());
        f.SetModalResult(ui::mrOk);
    });
    dm->MostrarFornecedores();
    EXPECT_EQ(linha, "7001|2|40|300|7,5|2|5|ABC-9|01/05/2026");
}

TEST_F(JanelasProduto, TheCostDetailOpensOnTheFieldAskedAndOnlyForWhoSeesCosts) {
    auto dm = ModuloProdutos();
    NovoProduto(*dm, "DETALHE");
    bool focado = false;
    dialogs->ExpectModal("FormDetalhementoCustosProduto", [&](ui::TCustomForm& f) {
        auto& d = static_cast<TFormDetalhementoCustosProduto&>(f);
        focado = d.Campo("V.ICMS")->Focused();
        EXPECT_TRUE(db::InEditModes(dm->dstCustoVariavel.State())) << "the breakdowns are ready to type";
        EXPECT_TRUE(d.Campo("PCUSTOG")->ReadOnly());
        f.SetModalResult(ui::mrOk);
    });
    dm->MostrarDetalhamentoCustos("CUSTO_VARIAVEL");
    EXPECT_TRUE(focado);
    Usuario.Master = 0;
    Usuario.VerPCusto = 0;
    EXPECT_THROW(dm->MostrarDetalhamentoCustos(""), rtl::Exception);
    Usuario.Master = 1;
    dm->Desistir();
}

#ifdef QUARV_TESTE_QT
class JanelasProdutoQt : public ui::qt::QtUiTest {};

// The cost detail and the supplier list as real windows: layout checked,
// screenshots kept.
TEST_F(JanelasProdutoQt, LayoutAndScreenshots) {
    teste::TAmbienteProdutos ambiente;
    db::TIBDatabase& bd = ambiente.bd;
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, PVISTA) values ('JAN-2', 'PRODUTO DAS JANELAS', 1, 'UN', 1, 7001, 10, 15) "
                  "matching (CODIGO)"});
    auto* dm = ui::New<TDMProdutos>(nullptr, false, false, false);
    dm->SetBancoDados(&bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "JAN-2"));
    dm->Alterar();
    dm->qryListaFornecedores.ParamByName("PRODUTO")->SetAsString("JAN-2");
    dm->qryListaFornecedores.Open();
    ui::TForm* janelas[] = {new TFormDetalhementoCustosProduto(nullptr, *dm),
                            new TFormListaFornecedoresProduto(nullptr, *dm)};
    for (ui::TForm* f : janelas) {
        f->Show();
        ui::Application().ProcessMessages();
        const std::string arquivo = OutputDir() + "/" + f->Name() + ".png";
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
        EXPECT_TRUE(std::filesystem::exists(arquivo));
        for (const std::string& falha : ui::qt::CheckLayout(*f)) ADD_FAILURE() << f->Name() << ": " << falha;
        ui::Free(f);
    }
    dm->Desistir();
    ui::Free(dm);
}
#endif

}  // namespace
