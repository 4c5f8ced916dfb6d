/*
 * Checks the income statement from the in-memory accumulation of its lines up to the printed
 * windows, against one small set of March 2026 records in a test database. The fixture deletes and
 * inserts those records again around each of its tests, so every expected amount can be worked out
 * by hand from the inserts. One test builds the statement directly, one feeds the accumulator
 * without a query, and the others drive the forms through their controls and compare printed text,
 * stored choices and costs written back. The forms are handed no connection, so the main database
 * must be registered before they run. Changing an inserted amount moves expectations in several
 * tests at once.
 */
#include "business/finance/DRESelecaoForm.h"
#include "business/finance/LucroResumoAnualSelecao.h"

#include <gtest/gtest.h>

#include <map>

#include "business/finance/CustoMedio.h"
#include "business/finance/FinanceiroTeste.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace teste_dre {

// March 2026 of a small shop: two cash sales of subtotal 100 and total 90
// (one under an operational sales revenue, one under a financial revenue),
// a product and a service sold, receivables and payables under categories
// without a statement group (operational or not), one under a group out of
// the configured list, a receipt with interest and no discount, a cash
// payment of a bill, a transfer between accounts, and a renegotiation of
// total 0.
class DRE : public teste::TTesteModelosFinanceiro {
protected:
    // Limpar runs before the inserts as well as in TearDown, because the rows have fixed keys and
    // leftovers of an interrupted run would collide with them. The main database is registered for
    // the window tests, whose forms receive no connection.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarDRE();
        RegistrarLucroResumoAnual();
        ImportarModelos({"DRE1", "LucroResumoAnual1"});
        RegistrarBancoPrincipal([this] { return bd; });
        Limpar();
        // Parents come before the rows that refer to them. The cost history is dated January so
        // that it is in force on the sales of 10 and 11 March, while the later product update
        // changes only what counts as current. Sale 9801 holds two units of the product and one
        // service; sale 9802 has no items, so it brings revenue but no cost. Both sales carry
        // subtotal 100 and discount 10, which gives the gross 100 and net 90 the statement
        // separates.
        std::vector<std::string> sql = {
            "insert into SECOES (CODIGO, DESCRICAO) values (9801, 'DRE')",
            "insert into UNIDADES (UNIDADE, DESCRICAO) values ('DREUN', 'UNIDADE')",
            "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (8, 1, 'B', '1', "
            "'BANCO') matching (CODIGO)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, TIPO, PCOMPRA, PCUSTOR, PCUSTOG, "
            "PVISTA, FORNECEDOR_CUSTO) values ('DRE-P1', 'PRODUTO', 9801, 'DREUN', 1, 0, 10, 12, 14, 30, 502)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, TIPO, PCOMPRA, PCUSTOR, PCUSTOG, "
            "PVISTA, FORNECEDOR_CUSTO) values ('DRE-S1', 'SERVICO', 9801, 'DREUN', 1, 9, 25, 25, 40, 40, 502)",
            // The costs in force since January; the purchase price raised later
            // (the current costs follow it).
            "update HISTORICO_CUSTO set DATA_HORA = '2026-01-01 08:00', PCUSTOR = iif(PRODUTO = 'DRE-P1', 12, 25), "
            "PCUSTOG = iif(PRODUTO = 'DRE-P1', 14, 40) where PRODUTO starting with 'DRE-'",
            "update PRODUTOS set PCOMPRA = 15, PCUSTOR = 18 where CODIGO = 'DRE-P1'",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9801, 'V', '2026-03-10', 501, 1)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9802, 'V', '2026-03-11', 501, 1)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
            "values (9801, 1, 'DRE-P1', 2, 'DREUN', 1, 30, 60)",
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
            "values (9801, 2, 'DRE-S1', 1, 'DREUN', 1, 40, 40)",
            // Received into the cash: movements of their own, which the
            // statement, adding the cash rows, must not count again.
            "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO, RECEITA, CONTA) values "
            "(9801, 1, 'VV', 100, 10, 'DRE VENDAS', 99999)",
            "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, RECEITA, CONTA) values (9802, 1, 'VV', 90, "
            "'DRE FINANC', 99999)",
            "update VENDAS set SUBTOTAL = 100, VDESCONTO = 10 where NUMERO in (9801, 9802)",
            "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, RECEITA) "
            "values ('DRE-R1', 501, '2026-03-05', '2026-03-05', '2026-03-30', 50, 0, 'DRE ALUGUEL')",
            "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, RECEITA) "
            "values ('DRE-R2', 501, '2026-03-05', '2026-03-05', '2026-03-30', 20, 0, 'DRE DOACAO')",
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, DESCONTO, JUROREC, FORMA_PAGAMENTO, CONTA, "
            "CONFIRMADO) values ('DRE-R1', 1, '2026-03-20', 30, 0, 5, 1, 99999, 1)",
            "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA) values (9801, '2026-03-05', "
            "'2026-03-05', '2026-03-25', 30, 'DRE LUZ')",
            "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA) values (9802, '2026-03-05', "
            "'2026-03-05', '2026-03-25', 12, 'DRE MULTA')",
            "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA) values (9803, '2026-03-05', "
            "'2026-03-05', '2026-03-25', 7, 'DRE EXTRA')",
            "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, VALOR, DESPESA, TIPOLANCTO, HISTORICO) values "
            "(98001, '2026-03-12', 99999, 8, 'DRE LUZ', 'LD', 'CONTA DE LUZ')",
            "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, VALOR, DESPESA, TIPOLANCTO, "
            "HISTORICO) values (98002, '2026-03-12', 99999, 8, 500, 'DRE LUZ', 'TA', 'TRANSFERENCIA')",
            "insert into RENEGOCIACAO_RECEBER (NUMERO, DATA, VALOR_TOTAL) values (9801, '2026-03-15', 0)",
            "insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_DESCONTO, VALOR_JUROS, "
            "VALOR_RENEGOCIADO) values (9801, 'DRE-R2', 3, 1, 0)",
            "insert into RENEGOCIACAO_RECEBER_PARCELA (NUMERO, PARCELA, VALOR, RECEITA) values (9801, 1, 0, "
            "'DRE ALUGUEL')",
        };
        // Name, group, subgroup and operational flag. Group and subgroup carry their own SQL
        // quotes so that a plain null can stand in the same place; a null group is what makes the
        // statement name the group from the sign and the flag.
        const char* categorias[][4] = {{"DRE VENDAS", "'RECEITA OPERACIONAL'", "'Vendas de mercadorias'", "1"},
                                       {"DRE FINANC", "'RECEITAS FINANCEIRAS'", "null", "1"},
                                       {"DRE ALUGUEL", "null", "null", "1"},
                                       {"DRE DOACAO", "null", "null", "0"},
                                       {"DRE LUZ", "null", "null", "1"},
                                       {"DRE MULTA", "null", "null", "0"},
                                       {"DRE EXTRA", "'GRUPO LIVRE'", "null", "1"}};
        // Inserted at the front so that the categories exist before the sales, bills and movements
        // that name them. This reverses the categories among themselves, which does not matter as
        // none refers to another.
        for (const auto& c : categorias)
            sql.insert(sql.begin(), std::string("insert into DESPESA (DESPESA, GRUPO_DRE, SUBGRUPO_DRE, "
                                                "DESPESA_OPERACIONAL) values ('") +
                                        c[0] + "', " + c[1] + ", " + c[2] + ", " + c[3] + ")");
        Executar(*bd, sql);
    }
    // The rows go first, while the connection is still up. The registered function captures this
    // fixture, so it is replaced by an empty one before the base class tears down and the object
    // disappears.
    void TearDown() override {
        Limpar();
        RegistrarBancoPrincipal({});
        TTesteModelosFinanceiro::TearDown();
    }
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }
    // Detail rows are deleted before the records they belong to, and categories after everything
    // that uses them. MOVCONTAS is emptied for the whole of March, not just for the two numbers
    // inserted, because the cash sales and the receipt create movements under numbers the test
    // does not choose. The settings go too: a price basis saved by the window test would otherwise
    // replace the default the next run expects, and a stored group list would change the
    // positions.
    void Limpar() {
        Executar(*bd, {"delete from RENEGOCIACAO_RECEBER_PARCELA where NUMERO = 9801",
                       "delete from RENEGOCIACAO_RECEBER_TITULO where NUMERO = 9801",
                       "delete from RENEGOCIACAO_RECEBER where NUMERO = 9801",
                       "delete from MOVCONTAS where NUMLANCTO in (98001, 98002) or DATA between '2026-03-01' and "
                       "'2026-03-31'",
                       "delete from RECEBIMENTOS where NUMDOC starting with 'DRE-'",
                       "delete from RECEBER where NUMDOC starting with 'DRE-'",
                       "delete from PAGAR where ID between 9801 and 9803", "delete from VENDAS where NUMERO in (9801, 9802)",
                       "delete from PRODUTOS where CODIGO starting with 'DRE-'", "delete from SECOES where CODIGO = 9801",
                       "delete from UNIDADES where UNIDADE = 'DREUN'",
                       "delete from DESPESA where DESPESA starting with 'DRE '", "delete from CONFIGURACAO where NOME "
                       "starting with 'relatorios.dre.' or NOME = 'dre.grupos'"});
    }
    // The statement of March as "GROUP|Subgroup|Line" -> value.
    static std::map<std::string, std::string> Linhas(db::TClientDataSet& d) {
        std::map<std::string, std::string> r;
        // The map sorts its keys, so the order of the report is lost here and is checked in the
        // Accumulating test instead. A line appearing twice would keep only its last value, and
        // would then show up as a wrong amount, not as an extra entry.
        for (d.First(); !d.Eof(); d.Next())
            r[d.FieldByName("GRUPO")->AsString() + "|" + d.FieldByName("SUBGRUPO")->AsString() + "|" +
              d.FieldByName("DESPESA")->AsString()] = rtl::FormatFloat("0.00", d.FieldByName("VALOR")->AsFloat());
        return r;
    }
    std::map<std::string, std::string> Marco(int Preco, bool Atual, bool Servicos) {
        TParametrosDRE p;
        p.DataInicial = rtl::EncodeDate(2026, 3, 1);
        p.DataFinal = rtl::EncodeDate(2026, 3, 31);
        p.Preco = Preco;
        p.UsarCustoAtual = Atual;
        p.CalcularCustoServicos = Servicos;
        // The data set returned is a temporary that lives until the end of this full expression,
        // long enough for Linhas to copy its texts into the map.
        return Linhas(*MontarDRE(p, bd));
    }
};

// The lines every basis shares, and the cost lines of each basis: the price
// in force on the sale date, the current one when asked for, services only
// when asked for; a renegotiation of total 0 stops nothing.
TEST_F(DRE, TheLines) {
    // DRE LUZ is the 30 bill plus the 8 account movement; the transfer of 500 under the same
    // category is left out. DRE ALUGUEL is the full receivable of 50, not the 30 received, and the
    // interest of 5 has its own line. The discount of 10 goes to the deductions for DRE VENDAS but
    // stays on the line of DRE FINANC, hence 100,00 against 90,00. The renegotiation contributes
    // no line, not even for its discount of 3 and interest of 1.
    const std::map<std::string, std::string> comuns = {
        {"RECEITA OPERACIONAL|Vendas de mercadorias|DRE VENDAS", "100,00"},
        {"DEDUÇÕES DA RECEITA|Devoluções e abatimentos|Abatimentos sobre vendas", "-10,00"},
        {"RECEITAS FINANCEIRAS||DRE FINANC", "90,00"},
        {"RECEITAS FINANCEIRAS||Juros recebidos", "5,00"},
        {"OUTRAS RECEITAS OPERACIONAIS||DRE ALUGUEL", "50,00"},
        {"RECEITAS NÃO OPERACIONAIS||DRE DOACAO", "20,00"},
        {"DESPESAS OPERACIONAIS||DRE LUZ", "-38,00"},
        {"DESPESAS NÃO OPERACIONAIS||DRE MULTA", "-12,00"},
        {"GRUPO LIVRE||DRE EXTRA", "-7,00"},
    };
    const std::string mercadorias = "CUSTOS|Custos das mercadorias vendidas|Custos das mercadorias";
    const std::string servicos = "CUSTOS|Custos dos serviços prestados|Custos dos serviços";
    // Two units are sold, so the purchase basis gives 2 x 10 = 20 on the sale date and 2 x 15 = 30
    // at the current price; replacement gives 2 x 12 = 24 and managerial 2 x 14 = 28. The current
    // replacement cost also expects 30, that is 15 a unit, not the 18 the product update writes.
    // The service adds 25 at purchase or 40 at managerial cost.
    struct Caso {
        int preco;
        bool atual, servicos;
        std::map<std::string, std::string> custos;
    } const casos[] = {
        {pdCompra, false, false, {{mercadorias, "-20,00"}}},
        {pdCompra, true, false, {{mercadorias, "-30,00"}}},
        {pdCompra, false, true, {{mercadorias, "-20,00"}, {servicos, "-25,00"}}},
        {pdCustoReposicao, false, false, {{mercadorias, "-24,00"}}},
        {pdCustoReposicao, true, false, {{mercadorias, "-30,00"}}},
        {pdCustoGerencial, false, true, {{mercadorias, "-28,00"}, {servicos, "-40,00"}}},
    };
    for (const Caso& c : casos) {
        std::map<std::string, std::string> esperado = comuns;
        esperado.insert(c.custos.begin(), c.custos.end());
        // Whole maps are compared, so an unexpected line fails the test just as a missing one
        // does; this is what proves that services stay out when not asked for.
        EXPECT_EQ(Marco(c.preco, c.atual, c.servicos), esperado) << c.preco << " " << c.atual << " " << c.servicos;
    }
}

// The accumulation by itself: the group named from the sign and the flag,
// lines found whatever their case, and the order of the configured groups
// (a group out of them first).
TEST_F(DRE, Accumulating) {
    TLinhasDRE l(PadraoGruposDRE);
    EXPECT_EQ(l.OrdemGrupo("receita operacional"), 1);
    EXPECT_EQ(l.OrdemGrupo("CSLL"), 10);
    EXPECT_EQ(l.OrdemGrupo("OUTRO"), -1);
    // Stored under group position 3. The later call for the same line differs in case and has
    // spaces around the name, yet must add to it: -5 - 1 = -6, shown with the spelling that came
    // first.
    l.AcumularLinhaDRE("CUSTOS", "Custos das mercadorias vendidas", "Custos das mercadorias", 0, rtl::Currency(-5));
    l.AcumularLinhaDRE("", "", "X", 1, rtl::Currency(3));
    // A zero must change nothing; the line X stays at 3,00.
    l.AcumularLinhaDRE("", "", "X", 1, rtl::Currency());
    l.AcumularLinhaDRE("", "", "Y", 0, rtl::Currency(-2));
    l.AcumularLinhaDRE("custos", "CUSTOS DAS MERCADORIAS VENDIDAS", " custos das mercadorias ", 0, rtl::Currency(-1));
    l.AcumularLinhaDRE("OUTRO", "", "Z", 1, rtl::Currency(4));
    // Net 90 against gross 100: the line gets 100 and the difference of -10 goes to the
    // deductions, a line this test never adds by name.
    l.AcumularLinha("RECEITA OPERACIONAL", "Vendas", "V", 1, rtl::Currency(90), rtl::Currency(100));
    // The same amounts outside the operational sales revenue: 100 and -10 both land on W, leaving
    // 90.
    l.AcumularLinha("RECEITAS FINANCEIRAS", "", "W", 1, rtl::Currency(90), rtl::Currency(100));
    std::vector<std::string> linhas;
    for (const TLinhaDRE& x : l.Linhas())
        linhas.push_back(std::to_string(x.Ordem) + " " + x.Grupo + "/" + x.Despesa + " " +
                         rtl::FormatFloat("0.00", x.Valor.ToDouble()));
    EXPECT_EQ(linhas, (std::vector<std::string>{"-1 OUTRO/Z 4,00", "1 RECEITA OPERACIONAL/V 100,00",
                                                 "2 DEDUÇÕES DA RECEITA/Abatimentos sobre vendas -10,00",
                                                 "3 CUSTOS/Custos das mercadorias -6,00", "5 RECEITAS FINANCEIRAS/W 90,00",
                                                 "6 OUTRAS RECEITAS OPERACIONAIS/X 3,00",
                                                 "8 DESPESAS NÃO OPERACIONAIS/Y -2,00"}));
}

// The average cost: filled for the period's items without one when the
// basis is the average cost; items of another period are neither filled
// nor looked at.
TEST_F(DRE, AverageCost) {
    Executar(*bd, {"update ITVENDA set CUSTO_MEDIO = null where NUMERO = 9801"});
    EXPECT_TRUE(TCustoMedio::ExisteItemSemCustoMedio(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 31), bd));
    EXPECT_FALSE(TCustoMedio::ExisteItemSemCustoMedio(rtl::EncodeDate(2026, 4, 1), rtl::EncodeDate(2026, 4, 30), bd));
    // Filling April must leave both March items empty, hence the count of 2.
    TCustoMedio::AtualizarCustoMedioVendas("", false, rtl::EncodeDate(2026, 4, 1), rtl::EncodeDate(2026, 4, 30), bd);
    EXPECT_EQ(Texto("select count(*) from ITVENDA where NUMERO = 9801 and CUSTO_MEDIO is null"), "2");
    // With a product given and both dates 0 no period limits the fill, so the March item of DRE-P1
    // is reached; the service item remains as the one still empty.
    TCustoMedio::AtualizarCustoMedioVendas("DRE-P1", false, 0, 0, bd);
    EXPECT_EQ(Texto("select count(*) from ITVENDA where NUMERO = 9801 and CUSTO_MEDIO is null"), "1");
    // The window fills the rest before the statement.
    auto* f = ui::New<TFormDRESelecao>(nullptr);
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    f->rgPreco->SetItemIndex(pdCustoMedio);
    f->BtImprimir->Click();
    EXPECT_EQ(Texto("select count(*) from ITVENDA where NUMERO = 9801 and CUSTO_MEDIO is null"), "0");
    // Item 1 was filled by the call for its product above. Its 12 is the cost in the January
    // history, not the 18 the product received later.
    EXPECT_EQ(Texto("select cast(CUSTO_MEDIO as numeric(18,2)) from ITVENDA where NUMERO = 9801 and ITEM = 1"),
              "12");
    ui::Free(f);
}

// The windows from the main menu: the statement printed with its groups
// and deduction, the choices written and read back by the next selection;
// the annual summary month by month, its choices in the user's INI section
// of the database; an invalid period runs nothing.
TEST_F(DRE, TheWindows) {
    auto* menu = teste::NovoMenuPrincipal([] {
        RegistrarDRE();
        RegistrarLucroResumoAnual();
    });
    menu->Item("DRE1")->Click();
    auto* f = ui::Screen().FindForm<TFormDRESelecao>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Demonstrativo do Resultado do Exercício - Seleção");
    EXPECT_EQ(f->rgPreco->ItemIndex(), pdCustoReposicao);
    EXPECT_FALSE(f->chkUsarCustoAtual->Checked());
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    f->rgPreco->SetItemIndex(pdCompra);
    f->chkCalcularCustoServicos->SetChecked(true);
    f->BtImprimir->Click();
    // The result is the sum of the common lines, 198, less 20 of goods and 25 of services: 153.
    Conferir("DRE1", "DemonstrativodoResultadodoExercício",
             {"RECEITAOPERACIONAL", "DEDUÇÕESDARECEITA", "Abatimentossobrevendas-10,00", "CUSTOS",
              "Custosdasmercadorias-20,00", "Custosdosserviços-25,00", "GRUPOLIVRE", "DESPESASNÃOOPERACIONAIS",
              "TotaldeRECEITAOPERACIONAL100,00", "Resultadodoexercício153,00"},
             {});
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'relatorios.dre.preco_a_mostrar'"), "1");
    // A new selection must bring back the saved basis, not the initial pdCustoReposicao.
    f->NovaSelecao();
    EXPECT_EQ(f->rgPreco->ItemIndex(), pdCompra);
    EXPECT_TRUE(f->chkCalcularCustoServicos->Checked());
    PeriodoInvalidoNaoImprime(*f);
    ui::Free(f);

    menu->Item("Lucroresumoanual1")->Click();
    auto* l = ui::Screen().FindForm<TLucroResumoAnualSelecaoForm>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Caption(), "Lucro resumido anual");
    EXPECT_EQ(l->cbAno->Items().Count(), 100);
    EXPECT_EQ(l->cbAno->Text(), rtl::IntToStr(rtl::YearOf(rtl::Date())));
    l->cbAno->SetItemIndex(l->cbAno->Items().IndexOf("2026"));
    l->rgPreco->SetItemIndex(1);
    l->BtImprimir->Click();
    // March: 100,00 sold, 10 x 2 + 25 of cost at the purchase prices in force.
    Conferir("LucroResumoAnual1", "Lucroresumidoanual", {"03/2026100,0045,0055,00", "Totaldoano100,0045,0055,00"},
             {"04/2026"});
    // The fallback of -1 makes a key that was never written fail the check.
    EXPECT_EQ(GetIniFile().ReadInteger(l->Secao(), "Preco", -1), 1);
    // Printing starts a new selection (the current year): March's year again.
    l->cbAno->SetItemIndex(l->cbAno->Items().IndexOf("2026"));
    l->chkUsarCustoAtual->SetChecked(true);
    l->BtImprimir->Click();
    // At the current purchase price the cost is 2 x 15 + 25 = 55, which leaves 45 of the 100 sold.
    Conferir("LucroResumoAnual1-atual", "Lucroresumidoanual", {"03/2026100,0055,0045,00"}, {});
    l->NovaSelecao();
    EXPECT_EQ(l->rgPreco->ItemIndex(), 1);
    EXPECT_TRUE(l->chkUsarCustoAtual->Checked());
    ui::Free(l);
    ui::Free(&menu->Form());
}

}  // namespace teste_dre

#ifdef QUARV_TESTE_QT
namespace teste_dre {

class DREJanela : public ui::qt::QtUiTest {};

// This fixture inserts no records and registers no database of its own here, so the test registers
// one before creating the windows and clears it at the end.
TEST_F(DREJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    MostrarConferirELiberar(ui::New<TFormDRESelecao>(nullptr), "FormDRESelecao");
    MostrarConferirELiberar(ui::New<TLucroResumoAnualSelecaoForm>(nullptr), "LucroResumoAnualSelecaoForm");
    RegistrarBancoPrincipal({});
}

}  // namespace teste_dre
#endif
