// Goods by section and size from the menu: the sales template by model,
// colour and size (sizes compared as text), the colours offered in their
// combo, the purchases layout by entry type with its title.
#include "business/reports/UnitSESecaoTamanho.h"

#include <gtest/gtest.h>

#include "business/reports/RelatoriosCadastrosTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Fixture with two shirts in section 7502, sizes '9' and '10', one sale and two purchase entries.
// Numbers 7561 to 7569 are kept for its sales and purchases.
class SecaoTamanho : public teste::TTesteRelatoriosCadastros {
protected:
    void SetUp() override {
        TTesteRelatoriosCadastros::SetUp();
        // Clears what an interrupted run may have left, because the sales and purchases below are
        // plain inserts and would be duplicated.
        Limpar();
        // Sale 7561 adds up to 2 x 40 + 1 x 50 = 130. Purchase 7561, of type CP, holds 5 x 20 + 4
        // x 25 = 200 over 9 units, and entry 7562, of type DV, holds 1 x 40. Master records use
        // "update or insert", so they can stay in the database between tests.
        Executar(*bd, {
            "update or insert into UNIDADES (UNIDADE, DESCRICAO) values ('UN', 'UNIDADE') matching (UNIDADE)",
            "update or insert into SECOES (CODIGO, DESCRICAO) values (7502, 'CONFECÇÕES') matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (7581, 'DISTRIBUIDORA NORTE') matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, MODELO, "
            "COR, TAMANHO) values ('ST-9', 'CAMISA 9', 7502, 'UN', 7581, 'PO', 'AZUL', '9') matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, MODELO, "
            "COR, TAMANHO) values ('ST-10', 'CAMISA 10', 7502, 'UN', 7581, 'PO', 'VERDE', '10') matching (CODIGO)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
            "(1, 7561, 'V', '2026-03-03', 7501, 7590, 130)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL) values "
            "(7561, 1, 'ST-9', 2, 'UN', 40, 80)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL) values "
            "(7561, 2, 'ST-10', 1, 'UN', 50, 50)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TOTAL_NOTA) values "
            "(7561, 'CP', 7581, '2026-03-02', 200)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TOTAL_NOTA) values "
            "(7562, 'DV', 7501, '2026-03-20', 40)",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL) values "
            "(7561, 1, 'ST-9', 5, 'UN', 20, 100)",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL) values "
            "(7561, 2, 'ST-10', 4, 'UN', 25, 100)",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL) values "
            "(7562, 1, 'ST-9', 1, 'UN', 40, 40)"});
    }
    void TearDown() override {
        // Runs before the inherited TearDown because it still needs bd.
        Limpar();
        TTesteRelatoriosCadastros::TearDown();
    }
    void Limpar() {
        Executar(*bd, {"delete from VENDAS where NUMERO between 7561 and 7569",
                       "delete from ITCOMPRA where NUMPEDIDO between 7561 and 7569",
                       "delete from COMPRAS where NUMPEDIDO between 7561 and 7569"});
    }
};

TEST_F(SecaoTamanho, VendasPorModeloCorTamanho) {
    Modelos({"VendasSecModCorTam1"});
    auto* f = AbrirPeloMenu<TFormSEVendasSecTam>("PorSeoTamanho2", "Vendas por Seção/Tamanho - Seleção");
    ASSERT_NE(f, nullptr);
    // Entering the colour box lists the colours; the one chosen stays chosen.
    f->cbCor->OnEnter(f->cbCor);
    // Checked with ASSERT because the next line would otherwise select index -1 and the test would
    // go on without a colour.
    ASSERT_GE(f->cbCor->Items().IndexOf("VERDE"), 0);
    f->cbCor->SetItemIndex(f->cbCor->Items().IndexOf("VERDE"));
    f->cbCor->OnEnter(f->cbCor);
    EXPECT_EQ(f->cbCor->Text(), "VERDE");
    // Text and index are both reset, so that the first print is not limited to one colour.
    f->cbCor->SetText("");
    f->cbCor->SetItemIndex(-1);
    // Another table is refused even though its column exists.
    EXPECT_THROW(CarregarValoresDistintos(*f->cbCor, "PESSOAS", "NOME_RAZAOSOCIAL"), rtl::Exception);
    std::string t = Imprimir(*f, "VendasSecModCorTam1");
    // The expected texts are written without blanks: "Totaldaseção3130,00" is quantity 3 followed
    // by value 130,00, and "CAMISA101UN50,00" is the product CAMISA 10, quantity 1, UN, 50,00.
    Conter(t, {"Seção:07502-CONFECÇÕES", "PO/VERDE10ST-10CAMISA101UN50,00", "PO/AZUL9ST-9CAMISA92UN80,00",
               "Totaldaseção3130,00", "TotalGeral130,00"},
           "todas");
    // "10" to "9" as text: both; from "9": only size 9.
    f->edTamINI->SetText("9");
    t = Imprimir(*f, "VendasSecModCorTam1-tamanho");
    // What remains is the line of ST-9, 2 x 40 = 80,00.
    Conter(t, {"CAMISA9", "TotalGeral80,00"}, "tamanho 9");
    EXPECT_EQ(t.find("CAMISA10"), std::string::npos);
}

TEST_F(SecaoTamanho, EntradasPorTipo) {
    auto* f = AbrirPeloMenu<TFormSEComprasSecTam>("PorSeoTamanho1", "Entradas por Seção/Tamanho - Seleção");
    ASSERT_NE(f, nullptr);
    // "(Compras)" plus nine entry types. The count guards the fixed index 8 used below, which
    // depends on the order of the types.
    ASSERT_EQ(f->cbTipoEntrada->Items().Count(), 10);
    EXPECT_EQ(f->cbTipoEntrada->Items()[0], "(Compras)");
    EXPECT_EQ(f->cbTipoEntrada->Items()[8], "DV - Devolução de Venda");
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    f->FrameFornecedor->SetCodigo(7581);
    std::string t = Visualizar(*f, "ComprasSecTam-compras");
    // Size 10 holds 4 units and size 9 holds 5, each worth 100,00. "Total:9200,00" is the section
    // footer, quantity 9 and value 200,00, and the grand total repeats it as this is the only
    // section.
    Conter(t, {"EntradasporSeção/Tamanho-(Compras)-01/03/2026a31/03/2026-DISTRIBUIDORANORTE", "Seção:07502CONFECÇÕES",
               "Tamanho:10", "ST-10CAMISA104UN25,00100,00", "Tamanho:9", "Total:5", "Total:9200,00", "TotalGeral:9200,00"},
           "compras");
    // 40,00 is the value of entry 7562, whose type DV is not among CP, CM and CC.
    EXPECT_EQ(t.find("40,00"), std::string::npos) << "a customer return is no purchase";
    // Item 8 is the DV type checked above, so the query now asks for that type alone.
    f->cbTipoEntrada->SetItemIndex(8);
    t = Visualizar(*f, "ComprasSecTam-devolucao");
    // Quantity 1 and value 40,00 run together as "140,00".
    Conter(t, {"EntradasporSeção/Tamanho-DevoluçãodeVenda", "ST-9CAMISA91UN40,0040,00", "TotalGeral:140,00"}, "DV");
    // With no filter at all the title keeps just its fixed part, and supplier 0 causes no lookup.
    EXPECT_EQ(TituloComprasSecTam(false, "", 0, 0, 0), "Entradas por Seção/Tamanho - (Compras)");
}

}  // namespace
