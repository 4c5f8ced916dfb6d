/*
 * Checks the cash-flow projection and its window against a real test database. Each test of the
 * main fixture starts from emptied tables, inserts movements, payables and receivables through
 * small helpers, runs the data module and reads single amounts back by line type, title and
 * column. Expected values come from hand-worked cases, from a plain SQL sum or from a Python
 * script fed with the same rows, so the module is never compared with itself. The window tests
 * open the form from the main menu and answer its dialogs by expectations queued beforehand.
 * Python and xmllint must be on the machine for the export test.
 */
#include "business/finance/FluxoCaixaDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/FluxoCaixaForm.h"
#include "business/finance/filtroConta.h"
#include "business/finance/filtroContaExclusao.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include <sys/stat.h>
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif
#include "common/Parametro.h"
#include "framework/ExportarDados.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

// Returns what a shell command prints on its standard output, read in pieces of up to 4,096 bytes.
// The exit status is dropped and a command that cannot start gives an empty text, so callers must
// judge by the text itself.
std::string Saida(const std::string& comando) {
    std::string texto;
    if (FILE* p = ::popen(comando.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) texto.append(buf, n);
        ::pclose(p);
    }
    return texto;
}

TEST(FluxoCaixaPeriodos, PeriodsColumnsAndCurrentColumn) {
    // An ISO week belongs to the year of its Thursday. This Sunday ends the week whose Thursday is
    // 31 December 2020, hence week 53.
    EXPECT_EQ(SemanaISO(EncodeDate(2021, 1, 3)), 53) << "a Sunday of the previous year's last week";
    // The Thursday of this week is 1 January 2026, so the Monday in December already counts as
    // week 1.
    EXPECT_EQ(SemanaISO(EncodeDate(2025, 12, 29)), 1);
    EXPECT_EQ(SegundaSemanaISO(2026, 1), EncodeDate(2025, 12, 29));
    // 1 January 2024 is itself a Monday and opens week 1; six weeks, or 42 days, later is 12
    // February.
    EXPECT_EQ(SegundaSemanaISO(2024, 7), EncodeDate(2024, 2, 12));
}

// Supplies the rows the tests work on and the means to read the result. In its movements the debit
// account is the one money leaves and the credit account the one it enters, and null on a side
// means that no account takes part there. Account 99999 is the usual listed account, 8 a second
// one and 9 the one the tests exclude.
class FluxoCaixa : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        teste::TesteFinanceiro::SetUp();
        Limpar();
        // Written as update or insert so that accounts left by an earlier test are reused instead
        // of clashing on their code.
        Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values "
                       "(8, 1, 'B', '9876-5', 'CONTA MOVIMENTO') matching (CODIGO)",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values "
                       "(9, 1, 'B', '1111-1', 'CONTA APLICACAO') matching (CODIGO)"});
    }
    void TearDown() override {
        Limpar();
        teste::TesteFinanceiro::TearDown();
    }
    void Limpar() {
        // The settings go as well as the rows: the next module then writes its defaults again, and
        // a value set by one test, such as the 3 days of grace of EdgeRows, does not reach
        // another.
        Executar(*bd, {"delete from COMPENSACAO_PAGAMENTOS", "delete from COMPENSACAO_RECEBIMENTOS",
                       "delete from COMPENSACAO_CONTAS", "delete from CAIXA", "delete from CAIXA_INDIVIDUAL",
                       "delete from MOVCONTAS", "delete from RECEBIMENTOS", "delete from PAGAMENTOS",
                       "delete from PAGAR", "delete from RECEBER", "delete from SITUACAO_RECEBER",
                       "delete from CONFIGURACAO where NOME starting with 'fluxo_caixa.'"});
    }
    // Last numbers used for movements, payables and receivables. GoogleTest makes a new fixture
    // for each test, so numbering restarts at 1, and a row's number is its place in the order of
    // insertion.
    int mov = 0, pag = 0, rec = 0;
    // Accounts and amount are pasted in as SQL text, which is how null gets in, while the date is
    // quoted here. Further columns come as two texts that both begin with a comma, such as ",
    // FICHA_PESSOA" and ", 501". The group is the category with G- before it, so VENDAS shows as
    // G-VENDAS when lines are grouped.
    void Movimento(const std::string& data, const char* debito, const char* credito, const char* valor,
                   const char* despesa, const std::string& extra = "", const std::string& valores = "") {
        Executar(*bd, {rtl::Format("insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, VALOR, "
                                   "DESPESA, GRUPO%s) values (%d, '%s', %s, %s, %s, '%s', 'G-%s'%s)",
                                   {extra, ++mov, data, debito, credito, valor, despesa, despesa, valores})});
    }
    // Issue and entry dates are fixed, leaving the due date and the scheduled date to decide where
    // the title falls. The scheduled date is raw SQL and must bring its own quotes, unlike the due
    // date.
    void Pagar(const std::string& vencto, const char* valor, const char* despesa, const std::string& agenda = "null",
               const std::string& extra = "", const std::string& valores = "") {
        Executar(*bd, {rtl::Format("insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA, GRUPO, "
                                   "AGENDA_PAGAMENTO%s) values (%d, '2024-01-01', '2024-01-01', '%s', %s, '%s', "
                                   "'G-%s', %s%s)",
                                   {extra, ++pag, vencto, valor, despesa, despesa, agenda, valores})});
    }
    // Works as Pagar does, with the document number built from the counter (FC-1, FC-2 and so on)
    // and a situation code, 0 unless the test gives one.
    void Receber(const std::string& vencto, const char* valor, const char* receita,
                 const std::string& agenda = "null", int situacao = 0, const std::string& extra = "",
                 const std::string& valores = "") {
        Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, RECEITA, "
                                   "GRUPO, AGENDA_COBRANCA, SITUACAO, CLIENTE%s) values ('FC-%d', '2024-01-01', "
                                   "'2024-01-01', '%s', %s, '%s', 'G-%s', %s, %d, 501%s)",
                                   {extra, ++rec, vencto, valor, receita, receita, agenda, situacao, valores})});
    }
    // The amount of a line in a column ("" for TOTAL), or nothing when the line is missing.
    static bool Valor(TDMFluxoCaixa& dm, int tipo, const std::string& titulo, const std::string& coluna,
                      Currency& valor) {
        // Walks the dataset from the top and leaves it on the line found, or at the end. A missing
        // line leaves the amount untouched, so the result must be looked at before the amount is
        // used.
        db::TClientDataSet& d = dm.cdsFluxoCaixa;
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName("TPLINHA")->AsInteger() == tipo && d.FieldByName("TITULO")->AsString() == titulo) {
                valor = d.FieldByName(coluna.empty() ? "TOTAL" : coluna)->AsCurrency();
                return true;
            }
        return false;
    }
    // For lines that must exist: a missing one fails the test with its type and title and yields
    // zero. EXPECT is used because GoogleTest's ASSERT macros cannot return from a function that
    // gives back a value.
    static Currency V(TDMFluxoCaixa& dm, int tipo, const std::string& titulo, const std::string& coluna) {
        Currency v;
        EXPECT_TRUE(Valor(dm, tipo, titulo, coluna, v)) << tipo << " " << titulo;
        return v;
    }
};

// The period and its columns by type, the caption of TOTAL and the column
// holding today.
TEST_F(FluxoCaixa, PeriodsAndColumns) {
    // One module serves all the cases, so each also shows that nothing of the previous period
    // remains.
    TDMFluxoCaixa dm(bd);
    struct {
        int tipo, ano, mes, semana;
        rtl::TDateTime atual, inicial, final;
        std::vector<std::string> colunas;   // first and last names, and how many
        size_t quantas;
        // Written as the column's place from zero plus 2, because two fields stand before the
        // columns: July is column 6 of the year, hence 8. -1 stands for a period without today.
        int atualIndice;
        std::string legenda;
    } casos[] = {
        {0, 2024, 7, 29, EncodeDate(2024, 7, 15), EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), {"01", "12"}, 12, 6 + 2, "2024"},
        {0, 2023, 7, 29, EncodeDate(2024, 7, 15), EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31), {"01", "12"}, 12, -1, "2023"},
        // February 2026 starts on a Sunday: the first column is the week of 26 January.
        {1, 2026, 2, 5, EncodeDate(2026, 2, 9), EncodeDate(2026, 2, 1), EncodeDate(2026, 2, 28), {"02|05", "02|09"}, 5, 2 + 2, "fevereiro"},
        // The Monday that closes a week and opens the next: the later one.
        {1, 2024, 7, 28, EncodeDate(2024, 7, 8), EncodeDate(2024, 7, 1), EncodeDate(2024, 7, 31), {"07|27", "07|31"}, 5, 1 + 2, "julho"},
        {2, 2024, 7, 29, EncodeDate(2024, 7, 17), EncodeDate(2024, 7, 15), EncodeDate(2024, 7, 21), {"2024-07-15", "2024-07-21"}, 7, 2 + 2, "Semana 29"},
        // December with week 1: the week of the next year.
        {2, 2025, 12, 1, EncodeDate(2024, 7, 17), EncodeDate(2025, 12, 29), EncodeDate(2026, 1, 4), {"2025-12-29", "2026-01-04"}, 7, -1, "Semana 1"},
    };
    for (const auto& c : casos) {
        dm.SetDataAtual(c.atual);
        dm.SetAno(c.ano);
        dm.SetMes(c.mes);
        dm.SetSemana(c.semana);
        dm.SetTipo(c.tipo);
        // The dates are compared before Atualizar, which shows that the setters alone already move
        // the period.
        EXPECT_EQ(dm.DataInicial(), c.inicial) << c.tipo << " " << c.ano;
        EXPECT_EQ(dm.DataFinal(), c.final) << c.tipo << " " << c.ano;
        dm.Atualizar();
        // Fatal on purpose: front() and back() below have no meaning on an empty list.
        ASSERT_EQ(dm.Colunas().size(), c.quantas) << c.tipo << " " << c.ano;
        EXPECT_EQ(dm.Colunas().front().Nome, c.colunas[0]);
        EXPECT_EQ(dm.Colunas().back().Nome, c.colunas[1]);
        EXPECT_EQ(dm.IndiceColunaAtual(), c.atualIndice) << c.tipo << " " << c.ano;
        EXPECT_EQ(dm.cdsFluxoCaixa.FieldByName("TOTAL")->DisplayLabel(), c.legenda);
    }
    dm.SetTipo(0);
    dm.SetAno(2024);
    dm.Atualizar();
    EXPECT_EQ(dm.cdsFluxoCaixa.FieldByName("07")->DisplayLabel(), "julho");
    // A year below 1000 keeps the dates.
    dm.SetAno(999);
    // The dates of 2024 set just before are still there.
    EXPECT_EQ(dm.DataInicial(), EncodeDate(2024, 1, 1));

    // Free period: one column a day, at most the maximum of days.
    dm.SetTipo(3);
    dm.SetDataInicial(EncodeDate(2024, 1, 1));
    // Both ends count, so adding 399 days gives 400 columns. 2024 has 366 days, so the last one is
    // 3 February 2025.
    dm.SetDataFinal(EncodeDate(2024, 1, 1) + 399);
    dm.Atualizar();
    EXPECT_EQ(dm.Colunas().size(), 400u);
    EXPECT_EQ(dm.Colunas().front().Titulo, "01/01/2024");
    EXPECT_EQ(dm.cdsFluxoCaixa.FieldByName("TOTAL")->DisplayLabel(), "01/01/2024 a 03/02/2025");
    // One day more makes 401, the first length above the default maximum of 400.
    dm.SetDataFinal(EncodeDate(2024, 1, 1) + 400);
    try {
        dm.Atualizar();
        ADD_FAILURE() << "401 days accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Período selecionado excede o máximo permitido.\nContate o administrador do sistema");
    }
    // The refusal comes before the columns are rebuilt, so those of the accepted period remain.
    EXPECT_EQ(dm.Colunas().size(), 400u) << "nothing rebuilt";
    // The maximum comes from its setting, written with its default.
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'fluxo_caixa.periodo_maximo_dias'"), "400");
    // One entry that is more than decimal digits is enough to refuse the call.
    EXPECT_THROW(dm.SetContasExcluidas({"8", "9 or 1=1"}), rtl::Exception);
}

// The edge rows of the projection, today being 15 July 2024.
TEST_F(FluxoCaixa, EdgeRows) {
    // Set before the module is made, because its constructor is where the settings are read.
    GravarConfiguracao("fluxo_caixa.dias_carencia_receitas", TipoConfigInteiro, 3, bd);
    // Real movements: before the year (opening balance), in the year, a
    // transfer between two listed accounts and one to an excluded account.
    Movimento("2023-12-31", "null", "99999", "1000", "SALDO");
    Movimento("2023-12-31", "9", "null", "50", "SALDO");                  // out of the excluded account: ignored
    // With the 25 further down, VENDAS comes to 225 in March.
    Movimento("2024-03-10", "null", "99999", "200", "VENDAS");
    Movimento("2024-03-11", "99999", "null", "80", "ALUGUEL");
    // Both accounts are listed, so the 300 appear once as a receipt and once as an expense and
    // leave the balance as it was.
    Movimento("2024-03-12", "99999", "8", "300", "DEPOSITO");             // between listed accounts
    // Only one side is listed, so this is a plain expense of 40.
    Movimento("2024-03-13", "8", "9", "40", "APLICACAO");                 // to the excluded account
    Movimento("2024-03-14", "null", "8", "25", "VENDAS", ", FICHA_PESSOA", ", 501");
    // Joins the 80 above for an ALUGUEL of -90 in March, and is the only row with a cost centre.
    Movimento("2024-03-15", "99999", "null", "10", "ALUGUEL", ", CENTRO_CUSTO", ", 'LOJA'");
    Movimento("2024-07-16", "null", "99999", "7", "VENDAS");              // future movements are real too
    // Expected payments: overdue (today), scheduled, paid, due in August.
    Pagar("2024-06-01", "60", "FORNECEDORES");
    // The scheduled date wins over the due date: the 70 fall in August, not in September.
    Pagar("2024-09-30", "70", "FORNECEDORES", "'2024-08-05 10:00:00'");
    // Paid in full, so nothing is left to expect and August shows only the 15 of the next row
    // under IMPOSTOS.
    Pagar("2024-08-20", "90", "IMPOSTOS", "null", ", VALORPAGO", ", 90");
    Pagar("2024-08-20", "15", "IMPOSTOS", "null", ", FICHA_PESSOA", ", 501");
    // Expected receipts: overdue (never), scheduled in the past (due date),
    // scheduled later (+3 days), lost, due late December (+3: next year).
    Receber("2024-06-01", "11", "SERVICOS");
    Receber("2024-08-01", "22", "SERVICOS", "'2024-07-01'");
    // 28 September plus 3 days is 1 October, so September stays at zero and October gets the 33.
    Receber("2024-08-01", "33", "SERVICOS", "'2024-09-28'");
    Receber("2024-08-01", "44", "SERVICOS", "null", 4);
    // 30 December plus 3 days is 2 January 2025, outside the year shown.
    Receber("2024-12-30", "55", "SERVICOS");
    Receber("2024-07-12", "66", "SERVICOS", "'2024-07-15'");               // scheduled today: +3

    TDMFluxoCaixa dm(bd);
    EXPECT_EQ(dm.DiasCarenciaReceitas(), 3);
    dm.SetDataAtual(EncodeDate(2024, 7, 15));
    dm.SetAno(2024);
    dm.SetTipo(0);
    dm.SetContasExcluidas({"9"});
    dm.Atualizar();
    // March adds 225 and 300 in receipts and takes 300, 40 and 90 in expenses: 525 less 430 leaves
    // 95, and 1,000 becomes 1,095. July adds 7 and 66 and takes 60, ending at 1,108. August takes
    // 85 and adds 22 and October adds 33, so the year ends at 1,078. Receipts of SERVICOS total 66
    // + 22 + 33 = 121.
    struct {
        int tipo;
        const char* titulo;
        const char* coluna;
        Currency valor;
    } casos[] = {
        {lfcSaldoInicial, "SALDO INICIAL", "01", 1000},
        {lfcSaldoInicial, "SALDO INICIAL", "", 1000},
        {lfcReceita, "VENDAS", "03", 225},
        {lfcReceita, "DEPOSITO", "03", 300},
        {lfcDespesa, "DEPOSITO", "03", -300},
        {lfcDespesa, "APLICACAO", "03", -40},
        {lfcDespesa, "ALUGUEL", "03", -90},
        {lfcReceita, "VENDAS", "07", 7},
        {lfcDespesa, "FORNECEDORES", "07", -60},
        {lfcDespesa, "FORNECEDORES", "08", -70},
        {lfcDespesa, "IMPOSTOS", "08", -15},
        {lfcReceita, "SERVICOS", "07", 66},
        {lfcReceita, "SERVICOS", "08", 22},
        {lfcReceita, "SERVICOS", "09", 0},
        {lfcReceita, "SERVICOS", "10", 33},
        {lfcReceita, "SERVICOS", "12", 0},
        {lfcReceita, "SERVICOS", "", 121},
        {lfcTotalReceitas, "TOTAL DE RECEITAS", "03", 525},
        {lfcTotalDespesas, "TOTAL DE DESPESAS", "03", -430},
        {lfcSaldoPeriodo, "SALDO DO PERÍODO", "03", 95},
        {lfcSaldoFinal, "SALDO FINAL", "03", 1095},
        {lfcSaldoInicial, "SALDO INICIAL", "07", 1095},
        {lfcSaldoFinal, "SALDO FINAL", "07", 1108},
        {lfcSaldoFinal, "SALDO FINAL", "12", 1095 + 13 - 85 + 22 + 33},
        {lfcSaldoFinal, "SALDO FINAL", "", 1095 + 13 - 85 + 22 + 33},
        {lfcReceitas, "RECEITAS", "", 0},
        {lfcDespesas, "DESPESAS", "05", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(V(dm, c.tipo, c.titulo, c.coluna), c.valor) << c.titulo << " " << c.coluna;
    EXPECT_EQ(dm.cdsFluxoCaixa.RecordCount(), 15) << "2, 3, three of 4, 5, 6, five of 7, 8, 9, 10";
    dm.cdsFluxoCaixa.First();
    EXPECT_EQ(dm.cdsFluxoCaixa.FieldByName("TITULO")->AsString(), "SALDO INICIAL");
    // January and February have no movements, so March still opens with the 1,000 brought from
    // 2023.
    EXPECT_EQ(dm.cdsFluxoCaixa.FieldByName("03")->DisplayText(), "1.000,00");
    dm.cdsFluxoCaixa.Next();
    EXPECT_EQ(dm.cdsFluxoCaixa.FieldByName("03")->DisplayText(), "-") << "a zero shows a dash";
    EXPECT_EQ(dm.cdsFluxoCaixa.FieldByName("TOTAL")->DisplayText(), "") << "a zero total shows nothing";

    // Transfers left out (the one to the excluded account stays), entries on
    // a person's card left out, one cost centre, by group.
    dm.SetIgnorarTransferencias(true);
    dm.SetIgnorarLancamentosFicha(true);
    dm.SetAgrupamento(1);
    dm.Atualizar();
    Currency v;
    // The transfer between two listed accounts is gone from the receipts, line and all, and not
    // merely shown as zero.
    EXPECT_FALSE(Valor(dm, lfcReceita, "G-DEPOSITO", "03", v));
    // Account 9 is excluded, so money sent there really leaves the accounts shown and is not
    // treated as a transfer.
    EXPECT_EQ(V(dm, lfcDespesa, "G-APLICACAO", "03"), Currency(-40));
    // The 225 of before less the 25 entered on a person's card.
    EXPECT_EQ(V(dm, lfcReceita, "G-VENDAS", "03"), Currency(200));
    EXPECT_FALSE(Valor(dm, lfcDespesa, "G-IMPOSTOS", "08", v)) << "the card's payable left out, the paid one too";
    EXPECT_EQ(V(dm, lfcSaldoInicial, "SALDO INICIAL", ""), Currency(1000)) << "the opening balance is not filtered";
    dm.SetCentroCusto("LOJA");
    dm.Atualizar();
    // Of the two ALUGUEL rows only the 10 carries the cost centre LOJA.
    EXPECT_EQ(V(dm, lfcDespesa, "G-ALUGUEL", ""), Currency(-10));
    EXPECT_FALSE(Valor(dm, lfcReceita, "G-VENDAS", "", v));

    // One account over a past free period; a period after today adds what is expected before it to
    // the opening balance (unfiltered by card and cost centre).
    dm.SetCentroCusto("");
    dm.SetIgnorarTransferencias(false);
    dm.SetIgnorarLancamentosFicha(false);
    // Account 9 is still in the exclusion list here, yet the 40 sent to it count as an expense of
    // account 8.
    dm.SetConta(8);
    dm.SetTipo(3);
    dm.SetDataInicial(EncodeDate(2024, 3, 1));
    dm.SetDataFinal(EncodeDate(2024, 3, 31));
    dm.Atualizar();
    // Account 8 has no movement before March, so it opens at zero and ends at 300 - 40 + 25 = 285.
    EXPECT_EQ(V(dm, lfcSaldoFinal, "SALDO FINAL", ""), Currency(300 - 40 + 25)) << "a past period: no expected title";
    dm.SetConta(0);
    dm.SetDataInicial(EncodeDate(2024, 9, 1));
    dm.SetDataFinal(EncodeDate(2024, 9, 30));
    dm.Atualizar();
    // The 1,095 of March, the movement of 7 in July and the titles expected before 1 September
    // make 1,045. The receipt of 33 is missing because its grace takes it to 1 October.
    EXPECT_EQ(V(dm, lfcSaldoInicial, "SALDO INICIAL", ""), Currency(1095 + 7 + 66 + 22 - 60 - 70 - 15));
}

// The opening balance of a first day anywhere in a month, of one account
// and of all but the excluded ones, is what the movements before it sum up,
// read from MOVCONTAS alone; a movement moved to another month or removed
// moves it.
TEST_F(FluxoCaixa, TheOpeningBalanceOfAnyDayIsTheSumOfTheMovementsBefore) {
    const char* contas[] = {"99999", "8", "9", "null"};
    // Ninety movements, one every 4 days from 3 October 2023 to 23 September 2024. The term i / 4
    // shifts the credit side every four rows, so each debit choice meets each credit choice in
    // turn, itself and null included. Amounts differ from row to row: i = 5 gives 45.05.
    for (int i = 0; i < 90; ++i)
        Movimento(rtl::FormatDateTime("yyyy-mm-dd", EncodeDate(2023, 10, 3) + i * 4), contas[i % 4],
                  contas[(i + 1 + i / 4) % 4], rtl::Format("%d.%2.2d", {10 + i * 7, i % 100}).c_str(), "CAT");
    // Numbers follow the order of insertion, so 3 is the row of i = 2, dated 11 October 2023 until
    // this moves it to the last day of May. A balance kept from the earlier state of the table
    // would now be wrong.
    Executar(*bd, {"update MOVCONTAS set DATA = '2024-05-31' where NUMLANCTO in (3, 40)",
                   "delete from MOVCONTAS where NUMLANCTO in (7, 41, 42)"});
    // The reference value: credits less debits strictly before the day, in whole cents as text.
    // The rule is the tail of a comparison, such as "= 8" or "<> 9", and is applied to each side.
    // The coalesce turns the null that SQL gives for a sum over no rows into 0, which the first
    // date needs.
    auto soma = [&](const std::string& dia, const std::string& regra) {
        return db::test::FirstValue(
            *bd, "select cast((coalesce(sum(iif(CONTA_CREDITO is not null and CONTA_CREDITO " + regra +
                     ", VALOR, 0)), 0) - coalesce(sum(iif(CONTA_DEBITO is not null and CONTA_DEBITO " + regra +
                     ", VALOR, 0)), 0)) * 100 as bigint) from MOVCONTAS where DATA < '" + dia + "'");
    };
    // The days are picked at the edges: before the first movement, the first and the middle of a
    // month, a leap day, the last day of May where two rows were moved, the two days after it, and
    // a day later than all the movements.
    for (const rtl::TDateTime d : {EncodeDate(2023, 10, 1), EncodeDate(2023, 11, 1), EncodeDate(2024, 1, 17),
                                   EncodeDate(2024, 2, 29), EncodeDate(2024, 5, 31), EncodeDate(2024, 6, 1),
                                   EncodeDate(2024, 6, 2), EncodeDate(2025, 1, 1)}) {
        const std::string dia = rtl::FormatDateTime("yyyy-mm-dd", d);
        SCOPED_TRACE(dia);
        // New modules for each day and each choice of accounts, so that no account or exclusion
        // carries over. The balance needs only the first day; neither a type nor a last day is
        // set.
        TDMFluxoCaixa conta(bd);
        conta.SetDataAtual(d);
        conta.SetDataInicial(d);
        conta.SetConta(8);
        // Both sides are brought to whole cents, since amounts such as 45.05 have no exact binary
        // form.
        EXPECT_EQ(std::to_string(std::llround(conta.SaldoInicial().ToDouble() * 100)), soma(dia, "= 8"));
        TDMFluxoCaixa todas(bd);
        todas.SetDataAtual(d);
        todas.SetDataInicial(d);
        todas.SetContasExcluidas({"9"});
        EXPECT_EQ(std::to_string(std::llround(todas.SaldoInicial().ToDouble() * 100)), soma(dia, "<> 9"));
    }
    // Guards against an agreement that proves nothing: had the sums all been zero, the comparisons
    // above would pass just as well.
    EXPECT_NE(soma("2024-06-01", "= 8"), "0");
}

// A year of movements on three accounts (one excluded) and open titles:
// the balances of each month equal python3's from the same rows; the grid
// exported in its four formats.
TEST_F(FluxoCaixa, BalancesOfAYearAndExports) {
    const std::string pasta = rtl::teste::PastaAmostras("financeiro");
    const std::string csv = pasta + "/FluxoCaixa-fixture.csv";
    std::ofstream f(csv);
    const char* contas[] = {"99999", "8", "9"};
    // A fixed seed and a generator of its own give the same rows on each run and machine. Unsigned
    // arithmetic wraps by definition, and the shift drops the lowest bits, which repeat after a
    // few steps in this kind of generator.
    unsigned semente = 12345;
    auto aleatorio = [&](unsigned n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 8) % n;
    };
    for (int i = 0; i < 400; ++i) {
        // Spans 1 December 2023 to 23 January 2025, so some rows fall before the year and go into
        // the opening balance, and some after it and must not count.
        const rtl::TDateTime d = EncodeDate(2023, 12, 1) + aleatorio(420);
        const char* debito = aleatorio(3) ? contas[aleatorio(3)] : "null";
        // A movement without a debit account always gets a credit account, so no row is left
        // without any.
        const char* credito = std::string(debito) == "null" || aleatorio(2) ? contas[aleatorio(3)] : "null";
        // The two draws stand in a braced list, which C++ evaluates from left to right; as plain
        // function arguments their order could change with the compiler.
        const std::string valor = rtl::Format("%d.%2.2d", {static_cast<int>(aleatorio(900) + 1), static_cast<int>(aleatorio(100))});
        const std::string data = rtl::FormatDateTime("yyyy-mm-dd", d);
        Movimento(data, debito, credito, valor.c_str(), "CAT");
        // The CSV gets the very values inserted, so the script and the module start from the same
        // rows.
        f << "M," << data << "," << debito << "," << credito << "," << valor << "\n";
    }
    for (int i = 0; i < 60; ++i) {
        // Due dates run from 1 March 2024 to 24 January 2025, on both sides of the 15 July taken
        // as today. Odd turns make payables and even ones receivables, 30 of each.
        const std::string data = rtl::FormatDateTime("yyyy-mm-dd", EncodeDate(2024, 3, 1) + aleatorio(330));
        const std::string valor = rtl::Format("%d.50", {static_cast<int>(aleatorio(500) + 1)});
        if (i % 2) {
            Pagar(data, valor.c_str(), "CAT");
            f << "P," << data << ",,," << valor << "\n";
        } else {
            Receber(data, valor.c_str(), "CAT");
            f << "R," << data << ",,," << valor << "\n";
        }
    }
    // Closed now so that the rows still buffered reach the disk before Python reads them.
    f.close();
    const std::string script = pasta + "/FluxoCaixa-saldos.py";
    // The script repeats the rules in their simplest form: an overdue payable moves to today, an
    // overdue receivable is skipped, and account 9 counts on neither side. It works in whole cents
    // and prints the opening balance and then the running balance of each month. The temporary
    // stream closes the file at the end of the statement, before the script is run.
    std::ofstream(script) << R"(import csv, sys, datetime
today = datetime.date(2024, 7, 15)
excl = {'9'}
opening = 0
months = [0] * 12
for kind, d, deb, cred, val in csv.reader(open(sys.argv[1])):
    d = datetime.date.fromisoformat(d)
    v = round(float(val) * 100)
    if kind == 'M':
        s = (v if cred not in ('null', *excl) else 0) - (v if deb not in ('null', *excl) else 0)
        if d.year < 2024:
            opening += s
        elif d.year == 2024:
            months[d.month - 1] += s
    else:
        e = max(d, today) if kind == 'P' else d
        if kind == 'R' and e < today:
            continue
        if e.year == 2024:
            months[e.month - 1] += -v if kind == 'P' else v
b = opening
print(b)
for m in months:
    b += m
    print(b)
)";
    const std::string saida = Saida("python3 '" + script + "' '" + csv + "'");
    std::vector<int64_t> esperados;
    for (size_t p = 0, q; (q = saida.find('\n', p)) != std::string::npos; p = q + 1)
        esperados.push_back(std::stoll(saida.substr(p, q - p)));
    // One opening balance and twelve months. Fatal because the comparisons below index the list up
    // to 12; the script's output is shown in the message, as a failed run prints nothing here.
    ASSERT_EQ(esperados.size(), 13u) << saida;

    // No grace is set in this test, so the default of 0 days applies, in line with a script that
    // adds none.
    TDMFluxoCaixa dm(bd);
    dm.SetDataAtual(EncodeDate(2024, 7, 15));
    dm.SetAno(2024);
    dm.SetTipo(0);
    dm.SetContasExcluidas({"9"});
    dm.Atualizar();
    EXPECT_EQ(std::llround(V(dm, lfcSaldoInicial, "SALDO INICIAL", "").ToDouble() * 100), esperados[0]);
    // Position 0 of the list is the opening balance, so month m sits at position m.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(std::llround(V(dm, lfcSaldoFinal, "SALDO FINAL", rtl::Format("%2.2d", {m})).ToDouble() * 100),
                  esperados[m])
            << m;

    // The title, twelve months and the total: the 14 columns counted in the CSV further down.
    std::vector<TColunaExportacao> colunas{{"TITULO", " "}};
    for (const auto& c : dm.Colunas()) colunas.push_back({c.Nome, c.Titulo});
    colunas.push_back({"TOTAL", dm.LegendaPeriodo()});
    const struct {
        TFormatoExportacao formato;
        const char* extensao;
    } formatos[] = {{TFormatoExportacao::Planilha, "xls"},
                    {TFormatoExportacao::Html, "html"},
                    {TFormatoExportacao::Csv, "csv"},
                    {TFormatoExportacao::Xml, "xml"}};
    for (const auto& x : formatos) {
        const std::string arquivo = pasta + "/FluxoCaixa-exportado." + x.extensao;
        ExportarDados(dm.cdsFluxoCaixa, colunas, x.formato, arquivo);
        // The spreadsheet is checked with the XML parser as well, since the exporter writes it as
        // XML text. The CSV is read back below.
        if (x.formato == TFormatoExportacao::Planilha || x.formato == TFormatoExportacao::Xml) {
            EXPECT_EQ(std::system(("xmllint --noout '" + arquivo + "'").c_str()), 0) << arquivo;
        }
    }
    const std::string lido = Saida(
        "python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], encoding='utf-8'))); "
        "print(len(r), len(r[0]), r[0][1], r[-1][0])\" '" + pasta + "/FluxoCaixa-exportado.csv'");
    // One row more than the dataset has, for the header. The first month's caption and the last
    // line's title show that columns and lines kept their order.
    EXPECT_EQ(lido, rtl::Format("%d 14 janeiro SALDO FINAL\n", {dm.cdsFluxoCaixa.RecordCount() + 1}));
}

// The window from the main menu: the choices enabled by the type, a year
// refreshed with the current column, the exclusion list kept in the user's
// INI, the print page private and removed on close, the export.
TEST_F(FluxoCaixa, TheWindow) {
    teste::TPastasTemporarias pastas;
    // The window finds its database through this registration. The function holds the fixture
    // itself, so it is taken back at the end of the test.
    RegistrarBancoPrincipal([this] { return bd; });
    // (the shop's day, as the window takes it: at a year's turn the
    // station's clock may be in another year)
    const rtl::TDateTime hoje = DiaLojaPadrao(bd);
    const int ano = rtl::YearOf(hoje);
    // January of the current year, so the amount stands in column 01 whatever day the test runs.
    Movimento(rtl::Format("%4.4d-01-10", {ano}), "null", "99999", "120", "VENDAS");
    // On account 9, to show that the exclusion made in the dialog reaches the projection.
    Movimento(rtl::Format("%4.4d-01-11", {ano}), "null", "9", "500", "APLICACAO");
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarFluxoCaixa(); });
    menu->Item("Fluxodecaixa1")->Click();
    auto* f = ui::Screen().FindForm<TFormFluxoCaixa>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Fluxo de caixa");
    EXPECT_EQ(f->rgTipoFluxoCaixa->ItemIndex(), 2) << "weekly by default";
    EXPECT_TRUE(f->cbSemana->Enabled());
    EXPECT_FALSE(f->FramePeriodo->Enabled());
    EXPECT_TRUE(f->chkIgnorarTransferencias->Checked());
    EXPECT_TRUE(f->rbDetalhado->Checked());
    EXPECT_EQ(f->cbAno->Items().Count(), 100);
    EXPECT_EQ(f->cbAno->Items()[0], rtl::IntToStr(ano + 79));
    EXPECT_EQ(f->lblDataPrevisaoReceitas->Caption(), "Data de previsão de receitas: D+0");
    EXPECT_EQ(f->cbSemana->Text(), rtl::IntToStr(SemanaISO(hoje)));
    EXPECT_FALSE(f->btnImprimir->Enabled());

    // Setting the index is enough to run the type's handler, so the boxes are checked straight
    // away.
    f->rgTipoFluxoCaixa->SetItemIndex(3);
    EXPECT_FALSE(f->cbAno->Enabled());
    EXPECT_EQ(f->cbAno->Text(), "");
    EXPECT_TRUE(f->FramePeriodo->Enabled());
    f->rgTipoFluxoCaixa->SetItemIndex(0);
    EXPECT_FALSE(f->cbMes->Enabled());
    EXPECT_EQ(f->cbAno->Text(), rtl::IntToStr(ano));
    EXPECT_EQ(f->FramePeriodo->GetDataInicial(), EncodeDate(ano, 1, 1));
    EXPECT_EQ(f->FramePeriodo->GetDataFinal(), EncodeDate(ano, 12, 31));

    // The exclusion list: the dialog shows the account, refuses it twice.
    dialogs->ExpectModal("FiltroContaExclusaoDialog", [this](ui::TCustomForm& form) {
        auto& d = dynamic_cast<TFiltroContaExclusaoDialog&>(form);
        d.FrameConta->SetConta(9);
        d.btnAdicionar->Click();
        ASSERT_EQ(d.lbContas->Items().Count(), 1);
        EXPECT_EQ(d.lbContas->Items()[0], "00009 - 1111-1");
        d.FrameConta->SetConta(9);
        try {
            d.btnAdicionar->Click();
            ADD_FAILURE() << "an account listed twice";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Item já está adicionado à lista");
        }
        EXPECT_EQ(d.Contas, std::vector<std::string>{"9"});
        d.btnFechar->Click();
    });
    f->btnListaExclusao->Click();
    EXPECT_EQ(f->ContasExcluidas, std::vector<std::string>{"9"});
    // A year typed as no year is refused naming the box, nothing listed;
    // the year chosen again, the list comes.
    f->cbAno->SetFocus();
    f->cbAno->SelectAll();
    ui::TypeText(f->cbAno, "2.026");
    dialogs->ExpectMessage("'2.026' não é um valor válido para o campo 'Ano'", ui::mrOk);
    f->btnAtualizar->Click();
    // The refusal comes before the projection is run, so there is still nothing to print.
    EXPECT_FALSE(f->btnImprimir->Enabled());
    f->cbAno->SetItemIndex(f->cbAno->Items().IndexOf(rtl::IntToStr(ano)));
    f->btnAtualizar->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    // January is at index 2, after the two leading fields, so a month stands at its number plus 1:
    // July at 8.
    EXPECT_EQ(f->Modulo().IndiceColunaAtual(), rtl::MonthOf(hoje) + 1);
    EXPECT_EQ(f->grdFluxoCaixa->SelectedField()->FieldName(), rtl::Format("%2.2d", {rtl::MonthOf(hoje)}));
    EXPECT_TRUE(f->btnImprimir->Enabled());
    EXPECT_TRUE(f->btnExportar->Enabled());
    Currency v;
    EXPECT_TRUE(Valor(f->Modulo(), lfcReceita, "VENDAS", "01", v));
    EXPECT_EQ(v, Currency(120));
    EXPECT_FALSE(Valor(f->Modulo(), lfcReceita, "APLICACAO", "01", v)) << "the excluded account left out";
    // A single code is stored without any separator.
    EXPECT_EQ(GetIniFile().ReadString("TFormFluxoCaixa", "FrameConta-Exclusao", "?"), "9");
    EXPECT_EQ(GetIniFile().ReadInteger("TFormFluxoCaixa", "rgTipoFluxoCaixa", -1), 0);

    ::setenv("QUARV_OPENER", "/bin/true", 1);
    // The opener is /bin/true for this click alone, so the page is written without a browser
    // starting.
    f->btnImprimir->Click();
    ::unsetenv("QUARV_OPENER");
    // A copy, not a reference: closing the window clears the path and frees the form, and the name
    // is needed afterwards to see that the file is gone.
    const std::string pagina = f->ArquivoTemporario();
    ASSERT_TRUE(rtl::FileExists(pagina));
    struct stat st {};
    ASSERT_EQ(::stat(pagina.c_str(), &st), 0);
    // The file has the mode given to open, and its folder must be closed to others too.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(std::filesystem::path(pagina).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(rtl::ReadFileBytes(pagina).find("<title>Fluxo de caixa</title>"), std::string::npos);

    const std::string planilha = rtl::teste::PastaAmostras("financeiro") + "/FluxoCaixa-janela.xls";
    // The answer to the save dialog is queued before the button that shows it.
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {planilha});
    f->btnExportar->Click();
    EXPECT_EQ(std::system(("xmllint --noout '" + planilha + "'").c_str()), 0);
    EXPECT_NE(rtl::ReadFileBytes(planilha).find("SALDO FINAL"), std::string::npos);

    // A later window reads the choices back.
    f->Close();
    // Closing frees the form, and the pending messages are run so that this is finished; the old
    // pointer must not be used after this, and the next search gives a new window.
    ui::Application().ProcessMessages();
    EXPECT_FALSE(rtl::FileExists(pagina)) << "the print page removed on close";
    menu->Item("Fluxodecaixa1")->Click();
    f = ui::Screen().FindForm<TFormFluxoCaixa>();
    ASSERT_NE(f, nullptr);
    // The yearly type, and not the weekly default, proves that the choice came from the INI.
    EXPECT_EQ(f->rgTipoFluxoCaixa->ItemIndex(), 0);
    EXPECT_EQ(f->ContasExcluidas, std::vector<std::string>{"9"});
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

// The company moved to Rio Branco (Acre, five hours behind UTC, no summer
// time), its connection told Acre's clock as a program's is: the cash flow
// opens on the shop's day, Acre's, whatever the station's zone (its week,
// the year of its yearly flow, the month column it stands on), and the
// money moved on that day is in the year shown. Run again at 23:30 of
// 31/12/2027 in Acre on a station in UTC (quarv_finance_acre), already
// 01/01/2028 there.
TEST_F(FluxoCaixa, TheWindowOpensOnTheShopsDayOfACompanyInAcre) {
    teste::TPastasTemporarias pastas;
    // The present city is kept as text so that it can be put back at the end.
    const std::string cidade = Texto("select CIDADE from ENDERECOS where ID = (select ENDERECO from PARAMETROS where "
                                     "EMPRESA = 1)");
    // Takes any SQL expression, which lets the same function set the city by a subselect and
    // restore it by its plain code. The parameters are released after the update so that they are
    // read again with the new city.
    const auto mover = [this](const std::string& c) {
        Executar(*bd, {"update ENDERECOS set CIDADE = " + c +
                       " where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
        LiberarParametros();
    };
    mover("(select first 1 CODIGO from CIDADES where IBGE = 1200401)");
    // Restores the city in its destructor, so this happens even when an ASSERT leaves the test
    // early. It refers to mover and cidade, which are declared before it and so outlive it; the
    // session's clock, declared after it, ends first.
    struct TDeVolta {
        std::function<void()> f;
        ~TDeVolta() { f(); }
    } deVolta{[&] { mover(cidade); }};
    const teste::TSessaoNoRelogioDaLoja relogio(*bd);
    RegistrarBancoPrincipal([this] { return bd; });
    // Acre's day worked out here, apart from the program's clock.
    const std::time_t t = std::time(nullptr) - 5 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0, so 127 and 11 mean December 2027.
    const int ano = tm.tm_year + 1900, mes = tm.tm_mon + 1;
    const rtl::TDateTime hoje = EncodeDate(ano, mes, tm.tm_mday);
    Movimento(rtl::FormatDateTime("yyyy-mm-dd", hoje), "null", "99999", "120", "VENDAS");

    auto* menu = teste::NovoMenuPrincipal([] { RegistrarFluxoCaixa(); });
    menu->Item("Fluxodecaixa1")->Click();
    auto* f = ui::Screen().FindForm<TFormFluxoCaixa>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbSemana->Text(), rtl::IntToStr(SemanaISO(hoje)));
    EXPECT_EQ(f->cbAno->Items()[0], rtl::IntToStr(ano + 79));
    f->rgTipoFluxoCaixa->SetItemIndex(0);
    EXPECT_EQ(f->cbAno->Text(), rtl::IntToStr(ano));
    EXPECT_EQ(f->FramePeriodo->GetDataInicial(), EncodeDate(ano, 1, 1));
    EXPECT_EQ(f->FramePeriodo->GetDataFinal(), EncodeDate(ano, 12, 31));
    f->btnAtualizar->Click();
    // The month's number plus 1, for the two fields before the columns; a module on the station's
    // clock would point elsewhere at the turn of a month.
    EXPECT_EQ(f->Modulo().IndiceColunaAtual(), mes + 1);
    const std::string coluna = rtl::Format("%2.2d", {mes});
    Currency v;
    EXPECT_TRUE(Valor(f->Modulo(), lfcReceita, "VENDAS", coluna, v)) << "the shop's day's money in the year shown";
    EXPECT_EQ(v, Currency(120));
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

}  // namespace

#ifdef QUARV_TESTE_QT
namespace {

// Kept apart from the fixture above because it needs the Qt base, and built only when the Qt tests
// are enabled.
class FluxoCaixaJanela : public ui::qt::QtUiTest {};

TEST_F(FluxoCaixaJanela, Screenshots) {
    teste::TPastasTemporarias pastas;
    // Uses the shared finance database as it stands; this fixture neither empties tables nor
    // inserts rows.
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    auto* f = ui::New<TFormFluxoCaixa>(nullptr);
    // The monthly type is chosen and computed first so that the picture shows a grid with its
    // columns.
    f->rgTipoFluxoCaixa->SetItemIndex(1);
    f->btnAtualizar->Click();
    MostrarConferirELiberar(f, "FormFluxoCaixa");
    MostrarConferirELiberar(ui::New<TFiltroContaExclusaoDialog>(nullptr), "FiltroContaExclusaoDialog");
    RegistrarBancoPrincipal({});
}

}  // namespace
#endif
