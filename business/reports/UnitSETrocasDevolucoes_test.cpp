// The exchanges and returns to suppliers from the menu: their parameters
// (empty periods, the product list as bound codes, the situation), and each
// template's groups and totals over one exchange and two returns of March.
#include "business/reports/UnitSETrocasDevolucoes.h"

#include <gtest/gtest.h>

#include "business/reports/RelatoriosCadastrosTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Finds a parameter by name, taking the first match. A missing name marks the test as failed and
// returns an empty value, so the remaining checks still run.
rtl::Variant Par(const TParametroArray& p, const char* nome) {
    for (const TParametro& x : p)
        if (x.Nome == nome) return x.Valor;
    ADD_FAILURE() << nome;
    return {};
}

class TrocasDevolucoes : public teste::TTesteRelatoriosCadastros {
protected:
    // The base class is set up first because the statements need bd. Cleaning before inserting
    // removes rows left by an interrupted run, which would otherwise collide with the plain
    // inserts.
    void SetUp() override {
        TTesteRelatoriosCadastros::SetUp();
        Limpar();
        // Shared records use "update or insert", so they can stay between runs. The exchange
        // returns 2 of TD-1 and 1 of TD-2 at 20 each, hence 60. The March return has 3 × 15 = 45
        // plus a line with quantity zero; the April one has 2 × 30 = 60. Client 7502 and employee
        // 7590 are not inserted here and must already exist.
        Executar(*bd, {
            "update or insert into UNIDADES (UNIDADE, DESCRICAO) values ('UN', 'UNIDADE') matching (UNIDADE)",
            "update or insert into SECOES (CODIGO, DESCRICAO) values (7501, 'FERRAGENS') matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (7581, 'DISTRIBUIDORA NORTE') matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO) values "
            "('TD-1', 'ALICATE', 7501, 'UN', 7581) matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO) values "
            "('TD-2', 'MARTELO', 7501, 'UN', 7581) matching (CODIGO)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
            "(1, 7551, 'V', '2026-03-01', 7502, 7590, 100)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL) values (7551, 1, 'TD-1', 4, 'UN', 20, 80)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL) values (7551, 2, 'TD-2', 1, 'UN', 20, 20)",
            "insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, VALORTOTAL, TOTALCOMISSAO, PEDIDO) values "
            "(7551, '2026-03-10', 7502, 7590, 'E', 60, 0, 7551)",
            "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE) values (7551, 7551, 1, 2, 'UN')",
            "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE) values (7551, 7551, 2, 1, 'UN')",
            "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, VALOR_UNITARIO) values "
            "(7551, 7, 'TD-1', 3, 'UN', 15)",
            "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, VALOR_UNITARIO) values "
            "(7552, 7, 'TD-1', 0, 'UN', 15)",
            "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, VALOR_UNITARIO) values "
            "(7553, 7, 'TD-2', 2, 'UN', 30)",
            "insert into DEVOLUCAO_FORNECEDOR (ID, NUMERO, DATA, TIPO, FORNECEDOR) values (7551, 7551, '2026-03-05', 7, 7581)",
            "insert into DEVOLUCAO_FORNECEDOR (ID, NUMERO, DATA, TIPO, FORNECEDOR) values (7552, 7552, '2026-04-05', 7, 7581)",
            "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (7551, 7551, 1)",
            "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (7551, 7552, 2)",
            "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (7552, 7553, 1)"});
    }
    // The cleaning still needs bd, so it goes before the base class's own teardown.
    void TearDown() override {
        Limpar();
        TTesteRelatoriosCadastros::TearDown();
    }
    // Deletes the lines that link returns to movements before the returns and movements
    // themselves, and the exchange before the sale it refers to. The range 7551 to 7559 is
    // reserved for this fixture; new rows should stay inside it to be removed.
    void Limpar() {
        Executar(*bd, {"delete from ITEM_DEVOLUCAO_FORNECEDOR where DEVOLUCAO_ID between 7551 and 7559",
                       "delete from DEVOLUCAO_FORNECEDOR where ID between 7551 and 7559",
                       "delete from MOVIMENTO_PRODUTO where ID between 7551 and 7559",
                       "delete from TROCAS where NUMERO between 7551 and 7559",
                       "delete from VENDAS where NUMERO between 7551 and 7559"});
    }
    // Has to be called again before each print that wants March, because printing resets the
    // period.
    static void Marco(TframeFiltroDataIniFin& f) {
        f.SetDataInicial(rtl::EncodeDate(2026, 3, 1));
        f.SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    }
};

TEST_F(TrocasDevolucoes, Trocas) {
    Modelos({"TrocasProduto1", "TrocasPeriodo1"});
    auto* f = AbrirPeloMenu<TFormSETrocasProduto>("PorProduto7", "Trocas por Produto - Seleção");
    ASSERT_NE(f, nullptr);
    // Both dates empty: the lowest and the highest dates.
    ASSERT_TRUE(f->FramePeriodo->Validar(true, true));
    // Taken after Validar, which is what puts the limits of an open period into the form's fields.
    TParametroArray p = f->Parametros();
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", Par(p, "DATA_INICIAL").AsDateTime()), "01/01/0100");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", Par(p, "DATA_FINAL").AsDateTime()), "31/12/9999");
    EXPECT_EQ(Par(p, "SITUACAO").AsString(), "T");
    EXPECT_EQ(Par(p, "LISTA_PRODUTOS").AsString(), "");
    // The apostrophe shows that the codes travel as a bound value: it comes through unescaped and
    // unchanged.
    f->FProdutos = {"TD-1", "X'Y"};
    EXPECT_EQ(Par(f->Parametros(), "LISTA_PRODUTOS").AsString(), "TD-1\nX'Y\n");
    // Emptied again so that the printed report covers both products.
    f->FProdutos.clear();
    std::string t = Imprimir(*f, "TrocasProduto1");
    // The compared text has no spaces, so neighbouring columns run together: 007551 followed by
    // 10/03/2026. The amounts are 2 × 20 = 40,00 and 1 × 20 = 20,00, together 60,00.
    Conter(t, {"Trocasporproduto", "TD-1-ALICATE", "00755110/03/2026", "07502-BRUNOD'ÁVILA", "2UN", "40,00",
               "TD-2-MARTELO", "20,00", "TotalGeral60,00"},
           "por produto");
    auto* g = AbrirPeloMenu<TFormSETrocasPeriodo>("PorPerodo4", "Trocas por período - Seleção");
    ASSERT_NE(g, nullptr);
    Marco(*g->FramePeriodo);
    ASSERT_TRUE(g->FramePeriodo->Validar(true, true));
    EXPECT_EQ(Par(g->Parametros(), "SITUACAO").AsString(), "T");
    t = Imprimir(*g, "TrocasPeriodo1");
    Conter(t, {"Trocasporperíodo", "Efetivada60,00", "TD-1-ALICATE2UN", "Total:1trocas60,00"}, "por período");
    Marco(*g->FramePeriodo);
    // Index 0 asks for pending exchanges, and the only exchange inserted is an effected one, so
    // the total is zero.
    g->CBSituacao->SetItemIndex(0);
    g->RGTipoRel->SetItemIndex(1);
    t = Imprimir(*g, "TrocasPeriodo1-pendentes");
    Conter(t, {"Total:0trocas"}, "pendentes");
}

TEST_F(TrocasDevolucoes, DevolucoesAFornecedor) {
    CopiarModelos("business/purchases/Relatorios", {"DevolucaoFornecedor1"});
    CopiarModelos("business/reports/Relatorios", {"DevolucaoFornecedor2", "DevolucaoFornecedor3"});
    EXPECT_EQ(ImportarRelatoriosPasta(bd), 4);
    auto* f = AbrirPeloMenu<TFormSEDevFornProduto>("PorProduto3", "Devoluções a fornecedor - Por produto - Seleção");
    ASSERT_NE(f, nullptr);
    Marco(*f->FramePeriodo);
    std::string t = Imprimir(*f, "DevolucaoFornecedor2");
    // "TotalGeral345,00" is the quantity 3 followed by the value 45,00, not one number. The zero
    // line adds nothing to either.
    Conter(t, {"PorProduto-Completo", "TD-1-ALICATE", "000755105/03/2026", "07581-DISTRIBUIDORANORTE", "3UN", "45,00",
               "TotalGeral345,00"},
           "completo");
    EXPECT_EQ(t.find("MARTELO"), std::string::npos) << "April";
    EXPECT_EQ(t.find("0UN"), std::string::npos) << "no zero quantity";
    // Simplified, the zero quantities shown, the whole period.
    f->RGTipoRel->SetItemIndex(1);
    // Set after the first print, since the reset unticks it. The same reset emptied the period,
    // which is why the April return now appears.
    f->chkMostrarQuantidadeZero->SetChecked(true);
    EXPECT_EQ(Par(f->Parametros(), "MOSTRAR_QUANTIDADE_ZERO").AsInteger(), 1);
    t = Imprimir(*f, "DevolucaoFornecedor3");
    // Again quantity and value joined: 3 and 45,00, 2 and 60,00, and in total 5 and 105,00.
    Conter(t, {"PorProduto-Simplificado", "TD-1-ALICATE345,00", "TD-2-MARTELO260,00", "TotalGeral5105,00"},
           "simplificado");
    auto* g = AbrirPeloMenu<TFormSEDevFornPeriodo>("PorPerodo3", "Devoluções ao Fornecedor - Por Período");
    ASSERT_NE(g, nullptr);
    // Read before any date is entered or validated, so the fields still hold their initial 0.
    TParametroArray p = g->Parametros();
    EXPECT_EQ(Par(p, "ID").AsInteger(), 0);
    EXPECT_EQ(Par(p, "DATA_INICIAL").AsDateTime(), 0) << "empty dates stay 0";
    // Only the start is given; it leaves out the return of 5 March and keeps that of 5 April.
    g->frameFiltroDataIniFin->SetDataInicial(rtl::EncodeDate(2026, 4, 1));
    g->RGTipoRel->SetItemIndex(1);
    t = Imprimir(*g, "DevolucaoFornecedor1");
    Conter(t, {"MARTELO"}, "por período");
    EXPECT_EQ(t.find("ALICATE"), std::string::npos) << t;
    // This window's NovaSelecao leaves the report type alone, unlike the other windows tested
    // here.
    EXPECT_EQ(g->RGTipoRel->ItemIndex(), 1) << "kept";
}

}  // namespace
