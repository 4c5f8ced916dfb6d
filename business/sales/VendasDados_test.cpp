/*
 * Drives the sales data module TDMVendas against a test database and checks both its datasets in
 * memory and the rows read back by SQL after a save. The usual path is NovaVenda, NovoItem,
 * changes to header fields through Cab, then Gravar; a stored sale is re-opened with Alterar and
 * an edit is dropped with Desistir. Dialog answers and authorisers must be queued before the
 * statement that raises them, since the questions come up inside field assignments, saves and
 * deletions. The authorisation requests collect in Pedidos. The tests share dm, bd and Usuario
 * with the fixture, and many change parameters or rows by direct SQL.
 */
#include "business/sales/VendasDados.h"

#include <gtest/gtest.h>
#include <functional>

#include "business/finance/ContasDados.h"
#include "business/finance/UnitContas.h"
#include "business/products/AvisoEstoque.h"
#include "business/sales/VendasTeste.h"
#include "common/AcessoDados.h"
#include "common/ContasIntegracao.h"
#include "common/RelogioLojaTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/Grids.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using quarv::teste::DataSQL;
using rtl::Currency;

namespace {

// Adds no member of its own: it is the suite name the tests register under, and the fixture state
// they work on is taken from teste::VendasTeste.
class Vendas : public teste::VendasTeste {};

using teste::Reais;

// Follows one term sale from typing to deletion: 3 of P1 at 10.00 give 30.00, the 10 % discount
// takes 3.00 and 27.00 is stored. The deletion is then checked as the reverse of the save, with
// the stock back at 10 and the receivables, the payable and the item gone.
TEST_F(Vendas, ATermSaleMovesStockAndMakesItsReceivablesAndCommission) {
    NovaVenda(201, 2);
    EXPECT_EQ(Cab("FUNCIONARIO").AsInteger(), 101) << "the user is an active seller";
    EXPECT_EQ(Cab("TIPOCOM").AsString(), "P") << "seller rates give per-item commission";
    NovoItem("P1", 3);
    EXPECT_EQ(Item("VALORUNIT").AsCurrency(), Reais(10));
    EXPECT_EQ(Cab("SUBTOTAL").AsCurrency(), Reais(30));
    // Setting the percentage is what computes the amount. With one item the whole 3.00 lands on
    // that line, so header and items agree, which the save requires.
    Cab("PDESCONTO").SetAsFloat(10);
    EXPECT_EQ(Cab("VDESCONTO").AsCurrency(), Reais(3));
    EXPECT_EQ(Item("VDESCONTO").AsCurrency(), Reais(3)) << "the header discount went to the item";
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Reais(27));
    ASSERT_TRUE(dm->Gravar());
    // The number ties the checks below to this sale: receivables carry it in NUMFATURA, items and
    // the header in NUMERO.
    const int n = Cab("NUMERO").AsInteger();
    const std::string num = std::to_string(n);
    ConferirVendaAPrazoDeTres(n);
    // The document number is the sale's number padded with zeros to seven digits, a slash and the
    // instalment in two digits: sale 12 would give 0000012/02 here.
    EXPECT_EQ(Texto("select NUMDOC from RECEBER where NUMFATURA = " + num + " and NUMPARCELA = 2"),
              rtl::Format("%7.7d/02", {n}));
    EXPECT_EQ(Texto("select HISTORICO from RECEBER where NUMFATURA = " + num + " and NUMPARCELA = 3"),
              rtl::Format("VENDA Nº  %7.7d, PARC. 3/3", {n}));
    // These queries have no condition, so they rely on the commission being the row in PAGAR. The
    // three letters and seven digits of its number make the 10 characters counted below.
    EXPECT_EQ(Texto("select NUMERO_DOCUMENTO from PAGAR").substr(0, 3), "COM");
    EXPECT_EQ(Texto("select NUMERO_DOCUMENTO from PAGAR").size(), 10u) << "COM%7.7d";
    EXPECT_EQ(Numero("select TOTALGERAL from VENDAS where NUMERO = " + num), 27);
    VendasTeste::dialogs->ExpectMessage("recebimentos", ui::mrYes).Clear();
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Estoque("P1"), 10) << "deleting the sale restores the stock";
    EXPECT_EQ(Texto("select count(*) from RECEBER"), "0");
    EXPECT_EQ(Texto("select count(*) from PAGAR"), "0");
    EXPECT_EQ(Texto("select count(*) from ITVENDA where NUMERO = " + num), "0");
    // Deleting leaves a trace: one log row of type 'E' for each receivable removed, hence 3 for
    // three instalments.
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and TIPO = 'E'"), "3");
}

// With 10 in stock and 20 asked for, a quotation is accepted after a warning and its save leaves
// the stock alone. Turning it into type V tests the shortage again, this time needing an
// authoriser, and the save then takes the stock from 10 to -10.
TEST_F(Vendas, AQuotationWarnsAndMovesNothingAndBecomesASaleByAuthorisation) {
    UsuarioComum();
    NovaVenda(201, 1, "O");
    VendasTeste::dialogs->ExpectMessage("Estoque insuficiente!", ui::mrOk, ui::mtWarning);
    NovoItem("P1", 20);
    EXPECT_EQ(Item("QUANT").AsFloat(), 20) << "a quotation only warns";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Estoque("P1"), 10);
    EXPECT_EQ(Texto("select count(*) from RECEBER"), "0");
    const int n = Cab("NUMERO").AsInteger();

    dm->Alterar();
    VendasTeste::dialogs->ExpectMessage("Estoque do produto P1 - CAL HIDRATADA 20KG insuficiente", ui::mrOk,
                                        ui::mtWarning);
    // The authoriser queued here has no rights, so the assignment below raises and the field goes
    // back to 'O'. Warning and authoriser have to be waiting beforehand because both are used
    // within that one assignment.
    Autoriza(SemDireitos());
    EXPECT_THROW(Cab("TIPO").SetAsString("V"), rtl::Exception);
    EXPECT_EQ(Cab("TIPO").AsString(), "O") << "refused: still a quotation";
    // A fatal check, since the next line indexes the list: going on with an empty Pedidos would
    // read past its end.
    ASSERT_EQ(Pedidos.size(), 1u);
    EXPECT_NE(Pedidos[0].Texto.find("Quantidade: [20 UN] Estoque atual: [10 UN]"), std::string::npos) << Pedidos[0].Texto;

    TUsuario liberador = SemDireitos();
    // This flag is the one difference from the authoriser refused above, so it is what lets a sale
    // go through without enough stock.
    liberador.LiberarSEst = true;
    VendasTeste::dialogs->ExpectMessage("Estoque do produto P1", ui::mrOk, ui::mtWarning);
    Autoriza(liberador);
    // The question about the date comes up once the shortage has been authorised, which is why it
    // was not queued for the refused attempt.
    VendasTeste::dialogs->ExpectMessage("Deseja alterar a data da venda para a data atual?", ui::mrNo);
    Cab("TIPO").SetAsString("V");
    EXPECT_EQ(Cab("TIPO").AsString(), "V");
    EXPECT_EQ(dm->FSupervisor, 103) << "the authoriser is the record's supervisor";
    // The low-stock warning lists the product the sale took below its minimum.
    VendasTeste::dialogs->ExpectModal("FormAvisoEstoque", [](ui::TCustomForm& janela) {
        // The cast to a reference throws if the modal window is of another class, so the cells
        // below cannot be read from the wrong form.
        auto& aviso = dynamic_cast<TFormAvisoEstoque&>(janela);
        // The product is read from row 1, so a count of two stands for one product listed. Its
        // stock cell shows 10 - 20 = -10, already after the sale.
        ASSERT_EQ(aviso.grdItems->RowCount(), 2);
        EXPECT_EQ(aviso.grdItems->Cells(0, 1) + "|" + aviso.grdItems->Cells(1, 1) + "|" + aviso.grdItems->Cells(2, 1) +
                      "|" + aviso.grdItems->Cells(3, 1) + "|" + aviso.grdItems->Cells(4, 1),
                  "P1|CAL HIDRATADA 20KG|UN|-10|2");
        // Ends the modal window so that control returns to the Gravar that opened it.
        janela.Close();
    });
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Estoque("P1"), -10) << "the sale took its 20 out";
    EXPECT_EQ(Texto("select TIPO from VENDAS where NUMERO = " + std::to_string(n)), "V");
    // The authoriser, 103, is kept apart from PV_FATURADOPOR, which holds 101.
    EXPECT_EQ(Texto("select PV_FATURADOPOR from VENDAS where NUMERO = " + std::to_string(n)), "101");
}

// The first-start session "(cadastrar)" is no employee: what it sells is
// booked on the sale's seller's cash, never on -1.
TEST_F(Vendas, ASaleOfTheFirstStartSessionIsTheFirstEmployeesCash) {
    TDMAcesso::PreencherUsuarioCadastro(Usuario);
    // A fatal check: with the code of a real employee in the session, the checks below could pass
    // without showing anything about this case.
    ASSERT_EQ(Usuario.Codigo, -1);
    NovaVenda(201, 1);
    Cab("FUNCIONARIO").SetAsInteger(101);   // the seller, typed
    NovoItem("P1", 1);
    ASSERT_TRUE(dm->Gravar());
    const std::string numero = Cab("NUMERO").AsString();
    // LIST skips nulls, so a null RESPONSAVEL is turned into -9 to make it show up. A result of
    // exactly 101 then proves that no movement of the sale was left without an employee or booked
    // on another.
    EXPECT_EQ(Texto("select list(distinct coalesce(RESPONSAVEL, -9)) from MOVCONTAS where NUMVENDA = " + numero),
              "101");
    EXPECT_EQ(Texto("select count(*) from VENDA_AVISTA where NUMERO = " + numero + " and RESPONSAVEL < 0"), "0");
    EXPECT_EQ(Usuario.Codigo, -1) << "the session stays what it is";
}

// The 5 units stored with the sale have already left the stock, taking it from 10 to 5. An edit is
// therefore measured by what it adds to the stored rows, summed over the lines of the same
// product.
TEST_F(Vendas, StockTestCountsOnlyWhatTheEditAdds) {
    NovaVenda(201, 1);
    NovoItem("P1", 5);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Estoque("P1"), 5);
    UsuarioComum();
    dm->Alterar();
    // 5 stored, raised to 8 with 5 in stock: the 3 added fit.
    dm->TabelaDetalhe.Edit();
    // Changing the quantity of an item already stored asks about its price. The answer is queued
    // ahead because the question comes up inside SetAsFloat.
    VendasTeste::dialogs->ExpectMessage("Recalcular o preço", ui::mrNo);
    Item("QUANT").SetAsFloat(8);
    EXPECT_EQ(Item("QUANT").AsFloat(), 8);
    // Posted before another line is appended: the 3 units added here are part of the 6 that the
    // next line is tested with.
    dm->TabelaDetalhe.Post();
    // Another line of the product adding 3 more is short: 6 > 5.
    VendasTeste::dialogs->ExpectMessage("Estoque insuficiente!", ui::mrOk, ui::mtWarning);
    Autoriza(SemDireitos());
    VendasTeste::dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    dm->TabelaDetalhe.Append();
    // The product goes in before the quantity, because the quantity is tested against the stock of
    // the line's product.
    Item("PRODUTO").SetAsString("P1");
    Item("QUANT").SetAsFloat(3);
    EXPECT_TRUE(Item("QUANT").IsNull()) << "refused: nothing before, so cleared";
    EXPECT_NE(Pedidos.back().Texto.find("Quantidade informada: 6 UN"), std::string::npos) << Pedidos.back().Texto;
    // Drops the refused line. Without it the Append below would first try to post the line, which
    // has no quantity.
    dm->TabelaDetalhe.Cancel();
    // A service is never short.
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("SERV");
    // No dialog or authoriser is queued for the 50, so a stock test applied to the service would
    // show up here.
    Item("QUANT").SetAsFloat(50);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(Item("QUANT").AsFloat(), 50);
    dm->Desistir();
}

TEST_F(Vendas, ItemRulesRefuseWhatTheyMust) {
    NovaVenda(201, 1);
    dm->TabelaDetalhe.Append();
    // One row for each refusal: the field, the value typed and the exact text expected. A new
    // refusal by text value can be added as a row without touching the loop.
    struct {
        const char* campo;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"PRODUTO", "", "Valor do campo 'Produto' não pode ser vazio"},
        {"PRODUTO", "XX", "Produto 'XX' não encontrado"},
    };
    for (const auto& c : casos) {
        try {
            Item(c.campo).SetAsString(c.valor);
            // Reached when the assignment did not raise. ADD_FAILURE marks the test as failed but
            // lets the loop go on, so one wrong case does not hide the next.
            ADD_FAILURE() << c.campo << "=" << c.valor << " accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
    }
    // The line appended above is still being inserted after the two refusals and now becomes P2.
    // The refused quantities and unit that follow must leave it usable: 2 at 50.00 then give
    // 100.00.
    Item("PRODUTO").SetAsString("P2");
    EXPECT_THROW(Item("QUANT").SetAsFloat(0), rtl::Exception) << "Quantidade deve ser maior que zero";
    EXPECT_THROW(Item("QUANT").SetAsFloat(2000000), rtl::Exception) << "above vendas.quantidade_maxima";
    EXPECT_THROW(Item("UNIDADE").SetAsString("CX"), rtl::Exception) << "not a unit of the product";
    Item("QUANT").SetAsFloat(2);
    EXPECT_EQ(Item("VALORTOTAL").AsCurrency(), Reais(100));
    dm->TabelaDetalhe.Post();
    // Removing by code: 0 and negative quantities are refused, 1 of 2 leaves 1.
    for (const char* q : {"0", "-1"}) {
        // RemoverItem asks for the quantity itself, so the answer is queued first. A refused
        // answer raises and leaves the item at 2, which is checked in each round.
        VendasTeste::dialogs->ExpectInput("Informe a quantidade a remover", std::string(q));
        try {
            dm->RemoverItem(0, "P2");
            ADD_FAILURE() << q << " removed";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Quantidade inválida");
        }
        EXPECT_EQ(Item("QUANT").AsFloat(), 2);
    }
    // Two dialogs in a row: the quantity to take out, then the price question that the changed
    // quantity brings. Taking 1 from 2 keeps the line and brings the subtotal from 100.00 to
    // 50.00.
    VendasTeste::dialogs->ExpectInput("Informe a quantidade a remover", std::string("1"))
        .ExpectMessage("Recalcular o preço de venda do item?", ui::mrNo);
    dm->RemoverItem(0, "P2");
    EXPECT_EQ(Item("QUANT").AsFloat(), 1);
    EXPECT_EQ(Cab("SUBTOTAL").AsCurrency(), Reais(50));
    // A code the sale does not have raises before any quantity is asked: no answer is queued for
    // it.
    EXPECT_THROW(dm->RemoverItem(0, "P9"), rtl::Exception);
    // With 1 unit left there is nothing to ask, so no answer is queued: the line itself goes, and
    // the subtotal falls to zero with it.
    dm->RemoverItem(0, "P2");
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    EXPECT_EQ(Cab("SUBTOTAL").AsCurrency(), Currency());
    dm->Desistir();
}

TEST_F(Vendas, MaximumItemsPerSale) {
    // Written before NovaVenda, so that the sale is opened with the limit of 2 already in the
    // database. The third Append is then the one refused.
    teste::Executar(*bd, {"update PARAMETROS set MAXITVENDA = 2 where EMPRESA = 1"});
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    NovoItem("P3", 1);
    VendasTeste::dialogs->ExpectMessage("Esta venda atingiu o limite máximo de itens!", ui::mrOk, ui::mtInformation);
    // EAbort is the RTL's silent exception: the user has already read the message above, so the
    // append stops without a second error text.
    EXPECT_THROW(dm->TabelaDetalhe.Append(), rtl::EAbort);
    // The refused append must leave the detail browsing. Left in insert state, it would hold an
    // empty line that the next move or save would try to post.
    EXPECT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsBrowse);
    dm->Desistir();
}

// The discount is spread over the items by their value, and the parts have to add up to the
// header: 10 % of 183.33 is 18.33, split into 10.00, 5.00 and 3.33.
TEST_F(Vendas, DiscountSpreadAndItsAuthorisation) {
    NovaVenda(201, 1);
    NovoItem("P2", 2);   // 100.00
    NovoItem("P2", 1);   // 50.00
    NovoItem("P3", 1);   // 33.33
    Cab("PDESCONTO").SetAsFloat(10);
    EXPECT_EQ(Cab("VDESCONTO").AsCurrency(), Reais(18.33));
    std::vector<Currency> descontos;
    // Item reads the current row of the detail, so its cursor has to walk the lines to gather the
    // three amounts in order.
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        descontos.push_back(Item("VDESCONTO").AsCurrency());
    EXPECT_EQ(descontos, (std::vector<Currency>{Reais(10), Reais(5), Reais(3.33)}));
    // Works from the items up to the header. The parts already sum to 18.33, so the total must
    // come out as 183.33 - 18.33 = 165.00 and not drift by a cent.
    dm->RecalcularTotais(false);   // the header discount is the items' sum
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Reais(165));
    // A seller limited to 5 % asks above it; a refusal keeps the old rate.
    UsuarioComum();
    // Set after the 10 % was given, so that the first discount passes unasked and the 20 % below
    // is what meets the limit.
    Usuario.LimiteDescVenda = 5;
    Autoriza(SemDireitos());
    VendasTeste::dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    Cab("PDESCONTO").SetAsFloat(20);
    // Unlike the refused change of sale type, this refusal raises nothing: the assignment returns
    // with rate and amount back at their old values, while the request text still names both
    // rates.
    EXPECT_DOUBLE_EQ(Cab("PDESCONTO").AsFloat(), 10);
    EXPECT_EQ(Cab("VDESCONTO").AsCurrency(), Reais(18.33));
    EXPECT_EQ(Pedidos.back().Texto, rtl::Format("Alteração de desconto na venda de %f para %f", {10.0, 20.0}));
    dm->Desistir();
}

TEST_F(Vendas, TheDiscountInvariantStopsTheSave) {
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    // Puts 5.00 on the header while the item keeps no discount; typing a percentage would have
    // spread it. Header and items then disagree, and Gravar must raise before it writes anything.
    dm->Atribuir(Cab("VDESCONTO"), Reais(5));
    EXPECT_THROW(dm->Gravar(), rtl::Exception);
    EXPECT_EQ(Texto("select count(*) from VENDAS"), "0");
    // The refused sale stays open as a new record, so what was typed can still be corrected or
    // given up.
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    dm->Desistir();
}

// TotalAPrazo is the figure the credit check works with: what the client owes by the balance, plus
// this sale's term total while the balance does not hold it yet. It reads 300 + 800 = 1100 for the
// new sale, 1100 from the balance alone once stored, and 300 after the instalments are paid.
TEST_F(Vendas, CreditExposureOfANewAndOfAStoredSale) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(202, 2);
    NovoItem("P2", 16);   // 800.00
    // The instalments are made before the save so that TOTAL_APRAZO already holds the 800.00 and
    // the exposure can be read on an unsaved sale.
    dm->GerarParcelas(5, 202, false, "", "", "DUPLICATAS", "");
    EXPECT_EQ(Cab("TOTAL_APRAZO").AsCurrency(), Reais(800));
    EXPECT_EQ(dm->TotalAPrazo(), Reais(1100)) << "800 on term, balance -300";
    UsuarioComum();
    VendasTeste::dialogs->ExpectMessage("Limite de crédito ultrapassado\rSaldo Atual: R$ -1100,00", ui::mrOk,
                                        ui::mtWarning);
    Autoriza(SemDireitos());
    VendasTeste::dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtError);
    // A refused credit release is reported by a false result, not by an exception, and the sale
    // stays in edition: the next Gravar saves it with no retyping.
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Pedidos.back().Texto, "Liberar venda: Limite de crédito ultrapassado");
    TUsuario liberador = SemDireitos();
    // This right alone, added to a user without others, is enough to release a sale above the
    // credit limit.
    liberador.LiberarVenda = true;
    VendasTeste::dialogs->ExpectMessage("Limite de crédito ultrapassado", ui::mrOk, ui::mtWarning);
    Autoriza(liberador);
    ASSERT_TRUE(dm->Gravar());
    dm->Alterar();
    // The database keeps the balance from the person's movements: the stored
    // sale is in it (-300 - 800), so its term total is not counted again.
    EXPECT_EQ(dm->TotalAPrazo(), Reais(1100)) << "the stored sale's term total no longer counts";
    ASSERT_TRUE(dm->Gravar()) << "the term total did not grow: no credit check";
    // Its instalments paid, the balance is -300 again: re-opened, the sale of
    // 800.00 exposes 300.00.
    const std::string n = Cab("NUMERO").AsString();
    // Writes one receipt of the full value for each receivable of the sale, so 800.00 is paid and
    // the balance goes from -1100 back to -300.
    teste::Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                          "select NUMDOC, 1, current_date, VALOR, 1, 99999 from RECEBER where NUMFATURA = " + n});
    EXPECT_EQ(Numero("select SALDO from PESSOAS where CODIGO = 202"), -300);
    dm->Alterar();
    EXPECT_EQ(dm->TotalAPrazo(), Reais(300));
    dm->Desistir();
}

// A client with a limit of 500,00 whose three titles of 100,00 were
// renegotiated into four instalments of 305,70 in all owes 305,70: a term
// sale of 50,00 is within what is left of the limit. A debit of 200,00 the
// statement books ten days on counts on the final balance and not on the
// sale's day ("Saldo do dia").
TEST_F(Vendas, TheCreditLimitReadsWhatTheOpenTitlesOweOnTheBalanceChosen) {
    // Both dates are made into SQL literals once and joined into the statements below, so that
    // every row uses the same two days.
    const std::string hoje = DataSQL(rtl::Date()), depois = DataSQL(rtl::IncDay(rtl::Date(), 10));
    teste::Executar(*bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (251, 'CLIENTE EVA', 0)",
                          "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (251, 'P', 500)"});
    for (const char* t : {"R1", "R2", "R3"})
        teste::Executar(*bd, {std::string("insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, "
                                          "VALOR) values ('") + t + "', " + hoje + ", " + hoje + ", 251, " + hoje +
                                  ", 100)"});
    // The old titles are tied to the renegotiation as settled at 100 each, and four new ones
    // replace them: 2 x 76.43 + 2 x 76.42 = 305.70. The old ones stay in RECEBER, so a balance
    // that counted both sets would read 605.70.
    teste::Executar(*bd, {"insert into RENEGOCIACAO_RECEBER (NUMERO, DATA, PESSOA, QTD_PARCELAS, VALOR_TOTAL) values "
                          "(901, " + hoje + ", 251, 4, 305.70)",
                          "insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, "
                          "VALOR_RENEGOCIADO, VALOR_QUITADO) select 901, NUMDOC, 2, 0.90, 102.90, 100 from RECEBER "
                          "where CLIENTE = 251",
                          "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, "
                          "RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA) select 'RN00901/0' || P, " + hoje + ", " + hoje +
                              ", 251, " + depois + ", iif(P < 3, 76.43, 76.42), 901, P from (select 1 P from "
                              "RDB$DATABASE union all select 2 from RDB$DATABASE union all select 3 from RDB$DATABASE "
                              "union all select 4 from RDB$DATABASE)"});
    EXPECT_EQ(Numero("select SALDO from PESSOAS where CODIGO = 251"), -305.70);
    NovaVenda(251, 2);
    NovoItem("P2", 1);   // 50.00
    UsuarioComum();
    // 305.70 + 50.00 = 355.70 is below the 500 limit. No dialog and no authoriser is queued, so a
    // check that still counted the three old titles would fail here.
    ASSERT_TRUE(dm->Gravar()) << "within the limit: no message, no release";
    EXPECT_TRUE(Pedidos.empty());
    EXPECT_EQ(Numero("select SALDO from PESSOAS where CODIGO = 251"), -355.70) << "the sale stored";
    Usuario.Master = 1;
    // The debit is dated ten days ahead, which separates the two balances: 355.70 on the day and
    // 555.70 at the end, on either side of the 500 limit.
    teste::Executar(*bd, {"insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, PESSOA, HISTORICO, DC, VALOR) values "
                          "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), " + depois + ", 'F9', 251, 'ADIANTAMENTO', 'D', 200)"});
    // Setting '1' reads the final balance, 555.70, and '0' the balance of the day, 355.70.
    for (const char* base : {"1", "0"}) {
        teste::Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('parametros.valor_base_limite_credito', 0, '" + std::string(base) + "') matching (NOME)"});
        // The module is freed and made again once the setting is written, so that it starts with
        // that setting and keeps nothing from the previous round.
        ui::Free(dm);
        dm = ui::New<TDMVendas>(nullptr, bd);
        // Over the limit on the final balance only: told when the client is chosen.
        if (base[0] == '1')
            VendasTeste::dialogs->ExpectMessage("Limite de crédito ultrapassado.\r\nSaldo Atual: -555,70", ui::mrOk,
                                                ui::mtInformation);
        NovaVenda(251, 2);
        EXPECT_EQ(dm->TotalAPrazo(), Reais(base[0] == '1' ? 555.70 : 355.70)) << base;
        dm->Desistir();
    }
    // Takes out what the test added for person 251, in an order that ends with the client and then
    // the person the other rows refer to.
    teste::Executar(*bd, {"delete from CONFIGURACAO where NOME = 'parametros.valor_base_limite_credito'",
                          "delete from FICHA_PESSOA where PESSOA = 251", "delete from RENEGOCIACAO_RECEBER where NUMERO = 901",
                          "delete from RECEBER where NUMFATURA is not null", "delete from VENDAS where CLIENTE = 251",
                          "delete from RECEBER where CLIENTE = 251", "delete from CLIENTES where CODIGO = 251",
                          "delete from PESSOAS where CODIGO = 251"});
}

// The highest rate of a sale commission is MAXPCOMV, whatever MAXPCOMP holds.
TEST_F(Vendas, TheSaleCommissionLimitIsMAXPCOMV) {
    UsuarioComum();
    Usuario.AlterarPadroesCli = true;
    Usuario.AlteraCom = true;
    // The rows cross both limits with a rate so that reading the wrong one shows. In the first, 8
    // is under the product limit of 10 but must be refused by the sale's 5; in the third, 8 is
    // over the product's 5 and must pass, as the sale has no limit.
    const struct {
        const char* maxProduto;
        const char* maxVenda;
        double taxa;
        bool recusada;
    } casos[] = {
        {"10", "5", 8, true},
        {"0", "5", 8, true},    // no product limit: the sale's still holds
        {"5", "0", 8, false},   // no sale limit: none
        {"0", "5", 4, false},
    };
    for (const auto& c : casos) {
        teste::Executar(*bd, {std::string("update PARAMETROS set TIPOCOMI = 'P', ALTERACOMI = 'S', MAXPCOMP = ") +
                              c.maxProduto + ", MAXPCOMV = " + c.maxVenda + " where EMPRESA = 1"});
        NovaVenda(201, 1);
        NovoItem("P2", 1);
        // Moves the sale from commission per item ('P') to 'V' before the rate is set, so that
        // PCOMISSAO is held to the limit for the sale.
        Cab("TIPOCOM").SetAsString("V");
        try {
            Cab("PCOMISSAO").SetAsFloat(c.taxa);
            EXPECT_FALSE(c.recusada) << c.maxProduto << "/" << c.maxVenda << " accepted " << c.taxa;
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(c.recusada) << c.maxProduto << "/" << c.maxVenda << ": " << e.what();
            EXPECT_STREQ(e.what(), "Comissão superior à máxima permitida.");
        }
        dm->Desistir();
    }
    // The loop leaves the last case's values in PARAMETROS, so they are set here to a state with
    // no commission limits.
    teste::Executar(*bd, {"update PARAMETROS set TIPOCOMI = 'F', ALTERACOMI = 'N', MAXPCOMP = 0, MAXPCOMV = 0 "
                          "where EMPRESA = 1"});
}

// With this setting on, a user may put off an authorisation. The first request still opens a
// dialog, which is postponed; the later ones are collected silently, and the save asks for all of
// them at once.
TEST_F(Vendas, ThreeDeferredAuthorisationsInOneDialog) {
    teste::Executar(*bd, {"insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                          "('vendas.habilitar_atraso_autorizacoes', 1, '1')",
                          "insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                          "('vendas.revalidar_desconto_alteracao_tipo_saida', 1, '0')"});
    // The module is replaced after the two settings are inserted, so that the new one starts with
    // them.
    ui::Free(dm);
    dm = ui::New<TDMVendas>(nullptr, bd);
    UsuarioComum();
    Usuario.LimiteDescVenda = 5;
    // Leaves type V as the one this user may choose, so that 'P' further down becomes the third
    // thing to authorise.
    Usuario.TiposSaidaPermitidos = "V";
    NovaVenda(201, 1);
    NovoItem("P2", 2);
    // Prepares a postponement as the answer to the next request, which the promotion two lines
    // below raises.
    Atrasa();
    dm->TabelaDetalhe.Edit();
    Item("PERCPROM").SetAsFloat(10);   // postponed: the first text
    EXPECT_TRUE(dm->FModoAutorizacoesPendentes);
    EXPECT_EQ(Item("VALORUNIT").AsCurrency(), Reais(45)) << "the promotion reprices the item";
    dm->TabelaDetalhe.Post();
    // 8 is above the user's limit of 5. As the postponed mode is already on, this adds a request
    // to the list without a dialog and the value is kept.
    Cab("PDESCONTO").SetAsFloat(8);    // collected
    EXPECT_EQ(dm->FAutorizacoesPendentes.size(), 2u);
    Cab("TIPO").SetAsString("P");      // a type the user may not use: collected
    EXPECT_EQ(dm->FAutorizacoesPendentes.size(), 3u);
    // Going back to a permitted type does not withdraw the request for 'P': its text is still
    // expected in the dialog at the save.
    Cab("TIPO").SetAsString("V");
    Autoriza(Supervisor());
    ASSERT_TRUE(dm->Gravar());
    // The two entries are the postponed dialog at index 0 and the one at the save at index 1. The
    // size is asserted first because the next line takes index 1.
    ASSERT_EQ(Pedidos.size(), 2u) << "one dialog postponed, one at the save";
    const std::string& texto = Pedidos[1].Texto;
    EXPECT_NE(texto.find("Alteração de promoção"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Alteração de desconto na venda"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Alteração de tipo de saída para 'P'"), std::string::npos) << texto;
    // A save that has been authorised also ends the postponed mode, so the next request will open
    // a dialog again.
    EXPECT_FALSE(dm->FModoAutorizacoesPendentes);
}

TEST_F(Vendas, AFailedSaveAtTheReceivablesWritesNothing) {
    NovaVenda(201, 2);
    NovoItem("P1", 3);
    // Makes the instalments ahead of the save so that one of them can be changed before Gravar
    // turns them into receivables.
    dm->GerarParcelas(5, 201, false, "", "", "DUPLICATAS", "");
    dm->TBPCVenda.First();
    dm->TBPCVenda.Edit();
    // A value the dataset accepts but the save does not know. The failure therefore comes inside
    // Gravar, when it deals with this instalment, and not while typing.
    dm->Atribuir(*dm->TBPCVenda.FieldByName("SITUACAO_PROMOCIONAL"), 7);
    dm->TBPCVenda.Post();
    VendasTeste::dialogs->ExpectMessage("Situação promocional não definida: 7", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    // The header, the receivables, the payable and the stock must all be as before: a partial
    // write in any of these places would show in one of the four checks.
    EXPECT_EQ(Texto("select count(*) from VENDAS"), "0");
    EXPECT_EQ(Texto("select count(*) from RECEBER"), "0");
    EXPECT_EQ(Texto("select count(*) from PAGAR"), "0");
    EXPECT_EQ(Estoque("P1"), 10);
    EXPECT_TRUE(dm->EmEdicao()) << "still being edited";
    // Mends the same row in the same module instead of typing the sale again. This shows that the
    // failed save left the datasets in memory whole and still editable.
    dm->TBPCVenda.First();
    dm->TBPCVenda.Edit();
    dm->Atribuir(*dm->TBPCVenda.FieldByName("SITUACAO_PROMOCIONAL"), 0);
    dm->TBPCVenda.Post();
    ASSERT_TRUE(dm->Gravar()) << "the same edits save once mended";
    EXPECT_EQ(Texto("select count(*) from RECEBER"), "3");
}

TEST_F(Vendas, CashSaleChangeAndInstalmentsRemoved) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 1);
    NovoItem("P2", 2);   // 100.00
    dm->dstAVista.Append();
    EXPECT_EQ(dm->dstAVista.FieldByName("TIPO")->AsString(), "VV");
    // A new payment row proposes what is still open, the full 100.00 here as there is no other
    // row.
    EXPECT_EQ(dm->dstAVista.FieldByName("VALOR_RECEBIDO")->AsCurrency(), Reais(100)) << "what is left to pay";
    dm->dstAVista.FieldByName("VALOR_RECEBIDO")->SetAsCurrency(Reais(50));
    dm->dstAVista.FieldByName("CONTA")->SetAsInteger(99999);
    dm->dstAVista.Post();
    dm->dstAVista.Append();
    dm->dstAVista.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(10);
    dm->dstAVista.FieldByName("VALOR_RECEBIDO")->SetAsCurrency(Reais(60));
    dm->dstAVista.FieldByName("CONTA")->SetAsInteger(99999);
    dm->dstAVista.Post();
    // 50.00 + 60.00 were received for 100.00. The 10.00 of change sits on the first row, the cash
    // one, although the second row caused it, so the cursor goes back.
    dm->dstAVista.First();
    EXPECT_EQ(dm->dstAVista.FieldByName("VALOR_TROCO")->AsCurrency(), Reais(10)) << "the cash row gives the change";
    EXPECT_EQ(Cab("TOTAL_TROCO").AsCurrency(), Reais(10));
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(Cab("NUMERO").AsInteger());
    EXPECT_EQ(Numero("select sum(VALOR_TROCO) from VENDA_AVISTA where NUMERO = " + n), 10);
    EXPECT_EQ(Texto("select count(*) from PCVENDA where NUMERO = " + n), "0");
    EXPECT_EQ(Texto("select count(*) from RECEBER"), "0") << "a cash sale has no receivables";
    dm->TBPCVenda.Close();
    TDMVendas::VerificarParcelamento(Cab("NUMERO").AsInteger(), bd);
    // The check above passes because 110.00 received less 10.00 change is the 100.00 sold. With
    // the change set to 0 the rows claim 110.00 for a sale of 100.00, and the same call must
    // raise.
    teste::Executar(*bd, {"update VENDA_AVISTA set VALOR_TROCO = 0 where NUMERO = " + n});
    EXPECT_THROW(TDMVendas::VerificarParcelamento(Cab("NUMERO").AsInteger(), bd), rtl::Exception);
}

// A cheque taken at the desk is in the cheques register on its row's account
// for what it paid (the change comes from the cash), as at the counter: it
// follows the row while in hand, and goes when the row is no cheque.
TEST_F(Vendas, ADeskChequeIsInTheChequesRegisterForWhatItPaid) {
    // The cheques are emptied first so that the count over the whole table at the end speaks for
    // this sale alone.
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1", "delete from CHEQUES"});
    NovaVenda(201, 1);
    NovoItem("P2", 2);   // 100.00
    // Fills the current payment row and posts it; the caller must have put dstAVista into insert
    // or edit beforehand. The method goes in before the account because choosing a method can
    // change the account proposed for the row.
    auto linha = [&](int forma, double valor) {
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(forma);
        dm->AVista("CONTA").SetAsInteger(99999);
        dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Reais(valor));
        dm->dstAVista.Post();
    };
    dm->dstAVista.Append();
    // A cheque of 70.00, followed by 40.00 in cash: 110.00 for a sale of 100.00. The 10.00 change
    // comes out of the cash, so the cheque must be registered at its full 70.00.
    linha(2, 70);
    dm->dstAVista.Append();
    linha(1, 40);
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(Cab("NUMERO").AsInteger());
    // Joins each cheque to its payment row by sale and item number, so the text also proves the
    // link. With no match LIST gives null, which the test expects to read as an empty text.
    auto cheques = [&] {
        return Texto("select list(CH.TIPO || ':' || CH.SITUACAO || ':' || CH.CLIENTE || ':' || CH.CONTA || ':' || "
                     "cast(CH.VALOR as numeric(18,2)) || ':' || A.FORMA_PAGAMENTO, ' ') from CHEQUES CH "
                     "join VENDA_AVISTA A on A.NUMERO = CH.NUMVENDA and A.ITEM = CH.AVISTA_ITEM where CH.NUMVENDA = " + n);
    };
    // A step with its method and amounts, and the register expected after it. 60 + 50 keeps 10.00
    // of change, while 60 + 40 is exactly the 100.00 sold.
    struct Passo {
        const char* oque;
        int forma;
        double cheque, dinheiro;
        const char* esperado;
    } passos[] = {{"the cheque of 70,00 and 40,00 in cash, 10,00 change", 0, 0, 0, "R:0:201:99999:70.00:2"},
                  {"its amount changed", 2, 60, 50, "R:0:201:99999:60.00:2"},
                  {"the row made cash", 1, 60, 40, ""}};
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.oque);
        // A method of 0 marks the first step, which checks the sale as already saved. The others
        // re-open it and rewrite both rows, the cheque's first and then the cash.
        if (p.forma != 0) {
            dm->Alterar();
            dm->dstAVista.First();
            dm->dstAVista.Edit();
            linha(p.forma, p.cheque);
            dm->dstAVista.Next();
            dm->dstAVista.Edit();
            linha(1, p.dinheiro);
            ASSERT_TRUE(dm->Gravar());
        }
        EXPECT_EQ(cheques(), p.esperado);
    }
    // Counts the table itself, because the join above would miss a cheque left behind without a
    // matching payment row.
    EXPECT_EQ(Texto("select count(*) from CHEQUES"), "0");
}

// A sale paid part in cash and part by PIX on the methods a new database
// has (PIX without an account of its own): the PIX row is refused on the
// cash desk its row started on, naming the form, until it names a bank
// account; the cash desk gets the cash alone, the bank account the PIX.
TEST_F(Vendas, APIXRowTakesABankAccountNeverTheCash) {
    // As a new database, no bank account in use.
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1",
                          "update CONTAS set SITUACAO = 0 where TIPO = 'B'"});
    // The sale of 20.00 is split so that the two amounts cannot be confused: 9.50 in cash and
    // 10.50 by PIX.
    NovaVenda(201, 1);
    NovoItem("P1", 2);   // 20.00
    dm->dstAVista.Append();
    EXPECT_EQ(dm->dstAVista.FieldByName("CONTA")->AsInteger(), 99999) << "cash on the cash desk";
    dm->dstAVista.FieldByName("VALOR_RECEBIDO")->SetAsCurrency(Reais(9.5));
    dm->dstAVista.Post();
    dm->dstAVista.Append();
    dm->dstAVista.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(8);
    EXPECT_TRUE(dm->dstAVista.FieldByName("CONTA")->IsNull()) << "the cash desk proposed for the PIX";
    EXPECT_EQ(dm->dstAVista.FieldByName("NUMERO_CONTA")->AsString(), "");
    dm->dstAVista.FieldByName("VALOR_RECEBIDO")->SetAsCurrency(Reais(10.5));
    // Tries to post the current row and compares the error text. "(posted)" stays when nothing is
    // raised, so a wrong acceptance is reported as well. A refused Post leaves the row in
    // insertion, so later calls try the same row again.
    auto recusada = [&](const std::string& texto) {
        std::string erro = "(posted)";
        try {
            dm->dstAVista.Post();
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, texto);
    };
    // Without any bank account the user is told to register one.
    recusada("Informe a conta bancária do pagamento em PIX. Nenhuma conta bancária está cadastrada: cadastre-a em "
             "Cadastros -> Contas e informe-a no pagamento");
    // The user does so in the accounts' window: a new bank account typed
    // and saved.
    int banco = 0;
    {
        // The accounts window gets its own module on the same database, so the sale in dm stays
        // open with its unposted PIX row while the account is registered.
        auto contas = teste::NovoModulo<TDMContas>(*bd);
        auto* janela = ui::New<TFormContas>(nullptr, contas.get(), false);
        janela->Show();
        janela->BtNovo->Click();
        janela->CBTipo->SetItemIndex(0);   // "Bancária"
        janela->CBTipo->Click();
        for (const auto& [campo, texto] : {std::pair{"edDescricao", "BANCO DA LOJA"}, {"edNumero", "88001"}}) {
            auto* ed = janela->Find<ui::TWinControl>(campo);
            ASSERT_NE(ed, nullptr) << campo;
            // Focus is given before the text is typed, as a user would do, so the account is
            // entered through the window's controls and not by setting fields.
            ed->SetFocus();
            ui::TypeText(ed, texto);
        }
        // Offered to the methods that have no account: not taken here.
        this->dialogs->ExpectMessage("PIX e DEPÓSITO BANCÁRIO sem conta: cada pagamento delas pede a conta bancária. "
                                     "Usar a conta BANCO DA LOJA como a conta \"(pré-definida)\" delas?",
                                     ui::mrNo, ui::mtConfirmation);
        // The save raises the question queued above. Answered No, it leaves the PIX method without
        // an account, so the pending row must still be refused afterwards.
        janela->BtGravar->Click();
        // The code is kept in the outer variable because window and module are both gone after
        // this block.
        banco = contas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        // The window was made over the module, so it is freed first; the module goes when the
        // block ends.
        ui::Free(janela);
    }
    ASSERT_EQ(Texto("select TIPO || ':' || SITUACAO || ':' || trim(NUMERO) from CONTAS where CODIGO = " +
                    std::to_string(banco)),
              "B:1:88001");
    // The row still has no account, but now that a bank account exists the text no longer tells
    // the user to register one.
    recusada("Informe a conta bancária do pagamento em PIX");
    EXPECT_THROW(dm->dstAVista.FieldByName("CONTA")->SetAsInteger(99999), rtl::Exception) << "the cash is no bank";
    // Accepted by the field, unlike the cash desk above, yet not enough for Post: the account must
    // also be able to receive a PIX.
    dm->dstAVista.FieldByName("CONTA")->SetAsInteger(banco);
    // With no PSP, the account takes a PIX to the shop's key only.
    recusada("Pagamento PIX em PIX: a conta " + std::to_string(banco) +
             " não tem integração com um PSP nem a chave PIX da loja, e o PIX não pode ser recebido. No QUARVERP, em "
             "Cadastros -> Contas, botão \"Integração PIX\" da conta, escolha o PSP ou, para receber na chave PIX da "
             "loja, deixe o PSP \"(nenhum)\" e informe a chave");
    // The key is stored with the account and not with the sale. Once it is saved, the row refused
    // three times is posted with nothing else changed.
    std::unique_ptr<TConfiguracaoPIX> chave = GetConfiguracaoPIX(banco, bd);
    chave->SetChavePIX("11222333000181");
    chave->Gravar(banco, bd);
    dm->dstAVista.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(Cab("NUMERO").AsInteger());
    // The order is fixed in the inner select so that the list comes out by item: the cash row
    // first, then the PIX.
    EXPECT_EQ(Texto("select list(CONTA || ':' || cast(VALOR_RECEBIDO as numeric(9,2)), ' ') from (select * from "
                    "VENDA_AVISTA where NUMERO = " + n + " order by ITEM)"),
              "99999:9.50 " + std::to_string(banco) + ":10.50");
    // The same two pairs are expected in the account movements, which shows that no part of the
    // PIX was credited to the cash desk.
    EXPECT_EQ(Texto("select list(CONTA_CREDITO || ':' || cast(VALOR as numeric(9,2)), ' ') from (select * from "
                    "MOVCONTAS where NUMVENDA = " + n + " order by NUMLANCTO)"),
              "99999:9.50 " + std::to_string(banco) + ":10.50");
    teste::Executar(*bd, {"delete from MOVCONTAS where NUMVENDA = " + n, "delete from VENDAS where NUMERO = " + n,
                          "delete from CONTAS where CODIGO = " + std::to_string(banco),
                          "delete from CONFIGURACAO where NOME starting with 'contas.integracao_pix.'"});
}

// Two promotion levels in force: the sale takes the highest level's, as the
// product module does (level 1 at 5 % open-ended, level 2 at 20 % for the
// days around today); a row of a type other than 0 or 1 gives nothing.
TEST_F(Vendas, TheHighestPromotionLevelInForceWins) {
    // Clears the product's promotions first, so that the two rows inserted here decide the result.
    // The second runs from three days ago to four days ahead, so both are in force today.
    teste::Executar(*bd, {"delete from PRODUTOS_PROMOCAO where CODIGO = 'P3'",
                          "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('P3', 1, '0', 5)",
                          "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_INICIO, DATAHORA_FIM) "
                          "values ('P3', 2, '0', 20, current_date - 3, current_date + 4)"});
    NovaVenda(201, 1);
    NovoItem("P3", 1);
    EXPECT_DOUBLE_EQ(Item("PERCPROM").AsFloat(), 20);
    dm->Desistir();
    // Level 3 is now the highest in force, but its type gives nothing. The expected 0 shows that
    // the highest level decides even then: the sale does not fall back to the 20 % of level 2.
    teste::Executar(*bd, {"insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, PROMV, PROMP) "
                          "values ('P3', 3, '2', 30, 30, 30)"});
    NovaVenda(201, 1);
    NovoItem("P3", 1);
    EXPECT_DOUBLE_EQ(Item("PERCPROM").AsFloat(), 0);
    dm->Desistir();
    teste::Executar(*bd, {"delete from PRODUTOS_PROMOCAO where CODIGO = 'P3'"});
}

// QUARVERP's sale takes the promotions in force on the shop's clock (in São
// Paulo), the counter's rule: 5 % open, 20 % for the whole of the shop's
// day, 30 % from its next day; the sale takes 20 %. (Run also at 22:30 of
// a month's last day in São Paulo with the machine and its database engine
// in UTC, already the next day there.)
TEST_F(Vendas, ThePromotionInForceIsTheShopsClocks) {
    // Created before the dates are read, because DIA_LOJA() must already answer with the shop's
    // day when the rows are built from it.
    teste::TRelogioLojaSaoPaulo loja(*bd);
    const std::string hoje = Texto("select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE");
    const std::string amanha = Texto("select cast(DIA_LOJA() + 1 as varchar(10)) from RDB$DATABASE");
    // Level 3 would win if the next day had already begun. At 22:30 in São Paulo it is 01:30 of
    // the next day in UTC, so a sale that read the machine's date would take 30 % and not 20 %.
    teste::Executar(*bd, {"delete from PRODUTOS_PROMOCAO where CODIGO = 'P3'",
                          "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('P3', 1, '0', 5)",
                          "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_INICIO, DATAHORA_FIM) "
                          "values ('P3', 2, '0', 20, '" + hoje + " 00:00:00', '" + hoje + " 23:59:59')",
                          "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_INICIO) values "
                          "('P3', 3, '0', 30, '" + amanha + " 00:00:00')"});
    NovaVenda(201, 1);
    NovoItem("P3", 1);
    EXPECT_DOUBLE_EQ(Item("PERCPROM").AsFloat(), 20);
    dm->Desistir();
    teste::Executar(*bd, {"delete from PRODUTOS_PROMOCAO where CODIGO = 'P3'"});
}

// A term sale of 3 with 2 delivered: its quantity holds to what left the
// shop (2 accepted, 1 refused, and in a unit whose factor brings it below),
// its item and the sale itself are not deleted while the delivery stands.
TEST_F(Vendas, TheSoldQuantityHoldsToWhatWasDelivered) {
    // Gives P1 a second unit worth half of the first, so that a change of unit alone can bring the
    // quantity under what was delivered.
    teste::Executar(*bd, {"update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE) values "
                          "('P1', 'CX', 0.5) matching (PRODUTO, UNIDADE)"});
    NovaVenda(201, 2);
    NovoItem("P1", 3);
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(Cab("NUMERO").AsInteger());
    // The delivery is written straight into its tables, tied to the sale by its number and item 1,
    // for 2 of the 3 units sold.
    teste::Executar(*bd, {"insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (18501, 1, 201)",
                          "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                          "values (18501, " + n + ", 1, 2, 'UN', 1)"});
    dm->Alterar();
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    const std::string texto = "Quantidade vendida não pode ser inferior à quantidade já entregue ou agendada para entrega";
    // Both changes end below the 2 delivered: 1 x 1 = 1 and 3 x 0.5 = 1.5. They run on the same
    // line in edition, so each refusal has to restore the old value, which the two checks after
    // the loop confirm.
    for (const std::function<void()>& mudar : std::initializer_list<std::function<void()>>{
             [&] { Item("QUANT").SetAsFloat(1); },
             [&] { Item("UNIDADE").SetAsString("CX"); }}) {   // 3 boxes of half a unit: 1,5
        try {
            mudar();
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), texto);
        }
    }
    EXPECT_DOUBLE_EQ(Item("QUANT").AsFloat(), 3);
    EXPECT_EQ(Item("UNIDADE").AsString(), "UN");
    VendasTeste::dialogs->ExpectMessage("Recalcular o preço de venda do item?", ui::mrNo);
    // Equal to the delivered 2, so it is accepted: the rule refuses less than what was delivered,
    // not the same amount.
    Item("QUANT").SetAsFloat(2);
    dm->TabelaDetalhe.Post();
    EXPECT_DOUBLE_EQ(Item("QUANT").AsFloat(), 2) << "what was delivered, at its edge";
    VendasTeste::dialogs->ExpectMessage("Não é permitido excluir este item pois há entregas para ele", ui::mrOk);
    EXPECT_THROW(dm->TabelaDetalhe.Delete(), rtl::Exception);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    dm->Desistir();
    // The sale is located again after the edit is dropped, so that Excluir acts on the stored
    // record.
    ASSERT_TRUE(dm->Localizar("NUMERO", n));
    try {
        dm->Excluir();
        ADD_FAILURE() << "deleted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Não é permitido excluir este pedido pois há entregas para ele");
    }
    EXPECT_EQ(Texto("select count(*) from ITVENDA where NUMERO = " + n), "1");
    teste::Executar(*bd, {"delete from ENTREGA where ID = 18501", "delete from ITEM_ENTREGA where ID = 18501"});
}

// An order changed after its first truck: the delivered item (the second,
// 2 of P2) keeps its product, and keeps its number when an item before it
// is deleted with the items renumbered (ATUITEXC): the delivery still names
// the P2 that left the shop, the items after it renumbered around it.
TEST_F(Vendas, ADeliveredItemKeepsItsProductAndItsNumber) {
    // Turns on the renumbering of items after a deletion, without which the delivered item would
    // face no risk of changing its number.
    teste::Executar(*bd, {"update PARAMETROS set ATUITEXC = 'S' where EMPRESA = 1"});
    NovaVenda(201, 2);
    NovoItem("P1", 3);
    NovoItem("P2", 2);
    NovoItem("P3", 1);
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(Cab("NUMERO").AsInteger());
    teste::Executar(*bd, {"insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (18502, 1, 201)",
                          "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
                          "values (18502, " + n + ", 2, 2, 'UN', 1)"});
    // Reaches the sale's line by its item number, as the delivery does. If deleting item 1 simply
    // moved the others up, P3 would become item 2 and this query would name P3 for a delivery of
    // P2.
    const std::string entregue = "select I.PRODUTO || ':' || I.QUANT from ITEM_ENTREGA IE join ITVENDA I on "
                                 "I.NUMERO = IE.NUMERO_VENDA and I.ITEM = IE.ITEM_VENDA where IE.ID = 18502";
    ASSERT_EQ(Texto(entregue), "P2:2.0000");
    dm->Alterar();
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("ITEM", rtl::Variant(2)));
    dm->TabelaDetalhe.Edit();
    try {
        Item("PRODUTO").SetAsString("P3");
        ADD_FAILURE() << "the delivered item's product changed";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Não é permitido alterar o produto deste item pois há entregas para ele");
    }
    EXPECT_EQ(rtl::Trim(Item("PRODUTO").AsString()), "P2");
    // Leaves the edit that the refusal kept open, so that the cursor can move to item 1 without
    // posting this line.
    dm->TabelaDetalhe.Cancel();
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("ITEM", rtl::Variant(1)));
    dm->TabelaDetalhe.Delete();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto(entregue), "P2:2.0000");
    // P2 is held at 2 and P3 stays at 3, so number 1 is left free: a gap is accepted to keep the
    // delivery's reference right.
    EXPECT_EQ(Texto("select list(ITEM || ':' || trim(PRODUTO), ' ') from (select ITEM, PRODUTO from ITVENDA where "
                    "NUMERO = " + n + " order by ITEM)"),
              "2:P2 3:P3");
    teste::Executar(*bd, {"delete from ENTREGA where ID = 18502", "delete from ITEM_ENTREGA where ID = 18502",
                          "update PARAMETROS set ATUITEXC = 'N' where EMPRESA = 1"});
}

TEST_F(Vendas, MainSelectHidesTableOrdersAndOtherSellersSales) {
    // Three sales tell the two filters apart: 9001 is of type M by seller 101, 9002 of type V by
    // 102, and 9003 of type V by 101.
    teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values "
                          "(9001, 'M', current_date, 201, 101, 1)",
                          "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values "
                          "(9002, 'V', current_date, 201, 102, 1)",
                          "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values "
                          "(9003, 'V', current_date, 201, 101, 1)"});
    // Asks GetSQLPrincipal for the text on every call, so that changes to Usuario and FTipoMesa
    // between calls take effect. The dataset is closed before its SQL is replaced and opened again
    // after.
    auto numeros = [&] {
        std::string r;
        dm->TabelaPrincipal.Close();
        dm->TabelaPrincipal.SelectSQL().SetText(dm->GetSQLPrincipal() + "\norder by VD.NUMERO");
        dm->TabelaPrincipal.Open();
        for (; !dm->TabelaPrincipal.Eof(); dm->TabelaPrincipal.Next()) r += Cab("NUMERO").AsString() + " ";
        return r;
    };
    EXPECT_EQ(numeros(), "9002 9003 ");
    UsuarioComum();
    Usuario.ConsultarOutrosVendedores = 0;
    EXPECT_EQ(numeros(), "9003 ") << "only the user's own sales";
    // Lets the type M sale in, while 9002 stays out: the filter on sellers still holds.
    dm->FTipoMesa = true;
    EXPECT_EQ(numeros(), "9001 9003 ");
    // This lookup by number finds 9002 although the list above hides it from the same user.
    EXPECT_EQ(ClienteDoPedido(9002, bd), 201);
    EXPECT_EQ(TipoDoPedido(9001, bd), "M");
    // The column is passed as text, so anything more than a plain name must be refused with an
    // exception.
    EXPECT_THROW(ValoresDistintos("NOME; drop table VENDAS", "PESSOAS", bd), rtl::Exception);
}

// A card payment reaches its account on its credit date (the sale's plus the
// method's credit days) for what is left after the card's fee.
TEST_F(Vendas, ACardSaleIsCreditedOnItsCreditDateNetOfItsFee) {
    // The method charges 2.5 % and credits after 30 days into account 502. On 50.00 the fee is
    // 1.25, which leaves the 48.75 expected below.
    teste::Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, "
                          "ANALITICA) values (502, 1, 'B', current_date, '555-1', 'BANCO DO CARTAO', 1, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                          "TAXA_ADM, DIAS_CREDITO) values (13, 'CREDITO LOJA', 1, 0, 502, '03', 2.5, 30) "
                          "matching (CODIGO)"});
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    dm->dstAVista.Append();
    dm->AVista("FORMA_PAGAMENTO").SetAsInteger(13);
    dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(50));
    dm->GravarPagamentoAVista();
    EXPECT_EQ(dm->AVista("VALOR_CREDITO").AsCurrency(), Currency::FromDouble(48.75));
    ASSERT_TRUE(dm->Gravar());
    // The date is compared as a distance from today, so the expected 30 does not depend on the day
    // the test runs.
    EXPECT_EQ(Texto("select list(CONTA_CREDITO || ':' || VALOR || ':' || (DATA - current_date)) from MOVCONTAS "
                    "where NUMVENDA = " + Cab("NUMERO").AsString()),
              "502:48.7500:30");
    // The sales go first, then the payment method they use, and last the account that the method
    // points to.
    teste::Executar(*bd, {"delete from VENDAS", "delete from FORMA_PAGAMENTO where CODIGO = 13",
                          "delete from CONTAS where CODIGO = 502"});
}

TEST_F(Vendas, APaidCommissionPayableIsKeptAtResave) {
    NovaVenda(201, 2);
    NovoItem("P1", 3);
    ASSERT_TRUE(dm->Gravar());
    // The sale keeps the id of its commission payable. It is asserted not to be empty because it
    // is joined into the SQL texts that follow.
    const std::string id = Texto("select COMISSAO_PAGAR_ID from VENDAS where NUMERO = " + Cab("NUMERO").AsString());
    ASSERT_FALSE(id.empty());
    // Marks the commission as paid directly in the table, behind the module's back, so the module
    // has to find this out from the database at the next save.
    teste::Executar(*bd, {"update PAGAR set VALORPAGO = 1.50 where ID = " + id});
    const std::string documento = Texto("select NUMERO_DOCUMENTO from PAGAR where ID = " + id);
    dm->Alterar();
    VendasTeste::dialogs->ExpectMessage("Recalcular o preço", ui::mrNo);
    dm->TabelaDetalhe.Edit();
    // Raises the sale from 30.00 to 40.00, which would change the commission. The payable must
    // nevertheless keep its 1.50.
    Item("QUANT").SetAsFloat(4);
    dm->TabelaDetalhe.Post();
    VendasTeste::dialogs->ExpectMessage("A comissão desta venda já foi paga e não será alterada.", ui::mrOk);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select NUMERO_DOCUMENTO from PAGAR where ID = " + id), documento) << "not rewritten";
    EXPECT_EQ(Numero("select VALOR from PAGAR where ID = " + id), 1.5);
    VendasTeste::dialogs->ExpectMessage("recebimentos", ui::mrYes).Clear();
    VendasTeste::dialogs->ExpectMessage("A comissão desta venda já foi paga e não será excluída.", ui::mrOk);
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from PAGAR where ID = " + id), "1") << "a paid commission stays";
}

TEST_F(Vendas, ADeletedQuotationLeavesNoRowBehind) {
    // The quotation is given an item, an instalment, a cash row and a referral, so that a deletion
    // that forgot one of the four child tables would show.
    NovaVenda(201, 3, "O");
    NovoItem("P2", 1);
    dm->dstAVista.Append();
    dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(10));
    dm->dstAVista.Post();
    dm->GerarParcelas(5, 201, false, "", "", "DUPLICATAS", "");
    dm->dstIndicacao.FieldByName("PESSOA")->SetAsInteger(202);
    ASSERT_TRUE(dm->Gravar());
    const int n = Cab("NUMERO").AsInteger();
    const std::string num = std::to_string(n);
    // Checks first that a row exists in each child table; without this the zeros expected after
    // the deletion could be met by tables that were empty all along.
    for (const char* t : {"ITVENDA", "PCVENDA", "VENDA_AVISTA", "VENDA_INDICACAO"})
        EXPECT_EQ(Texto(std::string("select count(*) from ") + t + " where NUMERO = " + num), "1") << t;
    // The deletion runs in the caller's transaction, so it is committed here before the counts are
    // read.
    db::TIBTransaction tr(bd);
    tr.StartTransaction();
    EXPECT_TRUE(dm->ExcluirOrcamento(n, "teste", tr));
    tr.Commit();
    for (const char* t : {"VENDAS", "ITVENDA", "PCVENDA", "VENDA_AVISTA", "VENDA_INDICACAO"})
        EXPECT_EQ(Texto(std::string("select count(*) from ") + t + " where NUMERO = " + num), "0") << t;
    // The text passed to ExcluirOrcamento is stored in the log of the header's deletion, where
    // CHAVE holds the sale's number.
    EXPECT_EQ(Texto("select JUSTIFICATIVA from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and CHAVE = '" + num +
                    "'"),
              "teste");
}

// A stored sale whose term or instalments change: a receivable left without
// its instalment is removed only when the user agrees, and never while it
// holds a receipt; more instalments ask nothing.
TEST_F(Vendas, ATermChangeRemovesReceivablesOnlyWithTheUsersConsent) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 2);
    NovoItem("P1", 3);
    ASSERT_TRUE(dm->Gravar());
    const int n = Cab("NUMERO").AsInteger();
    const std::string num = std::to_string(n), terceira = rtl::Format("%7.7d/03", {n});
    const std::string receber = "select count(*) from RECEBER where NUMFATURA = " + num;
    const std::string prazo = "select PRAZO from VENDAS where NUMERO = " + num;
    // Re-opens the sale and changes its term, answering No to new prices. It does not save, so
    // each caller queues the dialogs for its own Gravar first.
    auto alterarPrazo = [&](int codigo) {
        dm->Alterar();
        VendasTeste::dialogs->ExpectMessage("Recalcular os preços da venda?", ui::mrNo);
        Cab("PRAZO").SetAsInteger(codigo);
    };
    // A receipt of 5.00 on the third receivable, the one that loses its instalment when the term
    // goes from three instalments to fewer.
    teste::Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values ('" +
                          terceira + "', 1, current_date, 5, 1, 99999)"});
    const std::string recusa = "A conta a receber " + terceira + " desta venda tem R$ 5,00 em recebimentos.\r\n";
    for (int codigo : {4, 1}) {   // two instalments; cash
        SCOPED_TRACE(codigo);
        alterarPrazo(codigo);
        VendasTeste::dialogs->ExpectMessage(recusa + "Não é possível alterar o prazo ou as parcelas da venda.",
                                            ui::mrOk, ui::mtError);
        EXPECT_FALSE(dm->Gravar());
        // The refused save leaves the sale in edition. It is dropped and located again because the
        // next round starts with its own Alterar.
        dm->Desistir();
        ASSERT_TRUE(dm->Localizar("NUMERO", num));
        EXPECT_EQ(Texto(receber), "3") << "refused: every receivable stays";
        EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS"), "1");
        EXPECT_EQ(Texto(prazo), "2");
    }
    // Deleting the instalment itself in the window is refused the same way.
    dm->Alterar();
    ASSERT_TRUE(dm->TBPCVenda.Locate("PARCELA", rtl::Variant(3)));
    VendasTeste::dialogs->ExpectMessage(recusa + "Não é possível excluir a parcela.", ui::mrOk, ui::mtError);
    // The refusal has already been shown as a message, so the deletion ends in a silent EAbort and
    // the three instalments remain.
    EXPECT_THROW(dm->TBPCVenda.Delete(), rtl::EAbort);
    EXPECT_EQ(dm->TBPCVenda.RecordCount(), 3);
    dm->Desistir();
    ASSERT_TRUE(dm->Localizar("NUMERO", num));

    // Without the receipt, the same change of term is no longer refused outright: it becomes a
    // question that the user can answer.
    teste::Executar(*bd, {"delete from RECEBIMENTOS"});
    alterarPrazo(4);
    VendasTeste::dialogs->ExpectMessage("Há 1 contas a receber desta venda sem parcela (" + terceira + ")", ui::mrNo,
                                        ui::mtConfirmation);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Texto(receber), "3") << "No is the default and keeps them, and the sale";
    EXPECT_EQ(Texto(prazo), "2");
    VendasTeste::dialogs->ExpectMessage("Há 1 contas a receber desta venda sem parcela", ui::mrYes, ui::mtConfirmation);
    // Saves the edit that the first No left open; the term is not set again. With Yes the third
    // receivable goes, and the two left must still add up to 30.00.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto(receber), "2");
    EXPECT_EQ(Numero("select sum(VALOR) from RECEBER where NUMFATURA = " + num), 30);
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and TIPO = 'E' and CHAVE = '" +
                    terceira + "'"),
              "1");

    // Back to three instalments: nothing goes, nothing is asked.
    alterarPrazo(2);
    // From two instalments to three no receivable is left over, so no question is queued for this
    // save.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto(receber), "3");

    // Cash: every receivable would go.
    alterarPrazo(1);
    VendasTeste::dialogs->ExpectMessage("Há 3 contas a receber desta venda sem parcela", ui::mrNo, ui::mtConfirmation);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Texto(receber), "3");
    EXPECT_EQ(Texto(prazo), "2");
}

// A stored sale saved with another type keeps its receivables unless the user
// agrees to remove them; a receivable with a receipt refuses the change.
TEST_F(Vendas, ASaleLeavingTypeVKeepsItsReceivablesUnlessTheUserAgrees) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 2);
    NovoItem("P1", 3);
    ASSERT_TRUE(dm->Gravar());
    const int n = Cab("NUMERO").AsInteger();
    const std::string num = std::to_string(n), segunda = rtl::Format("%7.7d/02", {n});
    const std::string receber = "select count(*) from RECEBER where NUMFATURA = " + num;
    const std::string tipo = "select TIPO from VENDAS where NUMERO = " + num;
    ASSERT_EQ(Texto(receber), "3");
    // The second receivable gets a receipt of 5.00, which is enough to block the change for the
    // whole sale.
    teste::Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values ('" +
                          segunda + "', 1, current_date, 5, 1, 99999)"});
    dm->Alterar();
    // Nothing is asked when the type is typed, although receivables exist: the refusal comes at
    // the save.
    Cab("TIPO").SetAsString("O");
    VendasTeste::dialogs->ExpectMessage("A conta a receber " + segunda + " desta venda tem R$ 5,00 em recebimentos",
                                        ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Texto(receber), "3");
    EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS"), "1");
    EXPECT_EQ(Texto(tipo), "V");
    // Gives up the blocked edit; the sale is located and opened afresh once the receipt is gone.
    dm->Desistir();

    teste::Executar(*bd, {"delete from RECEBIMENTOS"});
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    dm->Alterar();
    Cab("TIPO").SetAsString("O");
    VendasTeste::dialogs->ExpectMessage("Há 3 contas a receber para esta venda", ui::mrNo, ui::mtConfirmation);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Texto(receber), "3") << "No keeps them, and the sale";
    EXPECT_EQ(Texto(tipo), "V");
    VendasTeste::dialogs->ExpectMessage("Há 3 contas a receber para esta venda", ui::mrYes, ui::mtConfirmation);
    // The same open edit is saved after the earlier No. All three receivables go with the change
    // of type, each leaving a deletion row in the log.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto(receber), "0");
    EXPECT_EQ(Texto(tipo), "O");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and TIPO = 'E'"), "3");
    // A quotation saved again asks nothing.
    dm->Alterar();
    ASSERT_TRUE(dm->Gravar());
}

// A stored sale whose quantity changes without a new price: the item's
// discount follows its new total and the header's the items'; saved, read
// back in another module and edited again, twice.
TEST_F(Vendas, AQuantityChangeWithoutANewPriceKeepsTheDiscountsTogether) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 2);
    NovoItem("P1", 3);
    NovoItem("P2", 1);
    // 10 % of 30.00 and of 50.00: the items start with 3.00 and 5.00, and the header with 8.00.
    Cab("PDESCONTO").SetAsFloat(10);   // 3.00 + 5.00
    ASSERT_TRUE(dm->Gravar());
    const std::string num = Cab("NUMERO").AsString();
    const std::string itens = "select sum(VDESCONTO) from ITVENDA where NUMERO = " + num;
    const std::string cabecalho = "select VDESCONTO from VENDAS where NUMERO = " + num;
    ASSERT_EQ(Numero(cabecalho), 8);
    const double quantidades[] = {4, 7};
    const double descontos[] = {9, 12};   // 10 % of 40 + 50 and of 70 + 50
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // A new module in each round reads the sale back from the database, so the second round
        // works on what the first one stored and not on values kept in memory.
        auto outra = teste::NovoModulo<TDMVendas>(*bd);
        ASSERT_TRUE(outra->Localizar("NUMERO", num));
        outra->Alterar();
        ASSERT_TRUE(outra->TabelaDetalhe.Locate("PRODUTO", rtl::Variant("P1")));
        outra->TabelaDetalhe.Edit();
        VendasTeste::dialogs->ExpectMessage("Recalcular o preço", ui::mrNo);
        outra->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(quantidades[vez]);
        EXPECT_EQ(outra->TabelaDetalhe.FieldByName("VALORTOTAL")->AsCurrency(), Reais(quantidades[vez] * 10));
        // P1 costs 10.00, so 10 % of a line is 1.00 per unit and the discount equals the quantity:
        // 4.00 and then 7.00.
        EXPECT_EQ(outra->TabelaDetalhe.FieldByName("VDESCONTO")->AsCurrency(), Reais(quantidades[vez]))
            << "10 % of the new total";
        outra->TabelaDetalhe.Post();
        EXPECT_EQ(outra->TabelaPrincipal.FieldByName("VDESCONTO")->AsCurrency(), Reais(descontos[vez]));
        ASSERT_TRUE(outra->Gravar());
        EXPECT_EQ(Numero(cabecalho), descontos[vez]);
        EXPECT_EQ(Numero(itens), descontos[vez]);
        // Total less discount: 40 + 50 - 9 = 81 in the first round and 70 + 50 - 12 = 108 in the
        // second.
        EXPECT_EQ(Numero("select TOTALGERAL from VENDAS where NUMERO = " + num),
                  quantidades[vez] * 10 + 50 - descontos[vez]);
    }
}

TEST_F(Vendas, AReceiptAboveItsInstalmentMovesToTheNextOneAtResave) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 2);
    NovoItem("P1", 3);   // 10 + 10 + 10
    ASSERT_TRUE(dm->Gravar());
    const int n = Cab("NUMERO").AsInteger();
    const std::string primeira = rtl::Format("%7.7d/01", {n}), segunda = rtl::Format("%7.7d/02", {n});
    // Puts 15.00 on an instalment of 10.00 by direct SQL, so the excess is there before the module
    // opens the sale.
    teste::Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                          "values ('" + primeira + "', 1, current_date, 15, 10, 99999)"});
    // Opened and saved with no change: the save itself spreads the receipts. Of the 15.00, 10.00
    // stays on the first instalment and 5.00 becomes a receipt on the second.
    dm->Alterar();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Numero("select VALORREC from RECEBIMENTOS where NUMDOC = '" + primeira + "'"), 10) << "capped";
    EXPECT_EQ(Texto("select CONTA || '/' || FORMA_PAGAMENTO || '/' || VALORREC from RECEBIMENTOS where NUMDOC = '" +
                    segunda + "'"),
              "99999/10/5.0000")
        << "the excess went to the next instalment, in the cash desk, by the same method";
    EXPECT_EQ(Numero("select VALORREC from RECEBER where NUMDOC = '" + segunda + "'"), 5) << "kept from the receipts";
}

TEST_F(Vendas, ItemsKeepTheAverageCostAtTheSaleDate) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 1);
    NovoItem("P3", 2);
    // The row is posted as proposed: a new payment row starts with the amount still to pay, on the
    // cash desk.
    dm->dstAVista.Append();
    dm->dstAVista.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(Cab("NUMERO").AsInteger());
    const std::string custo = "select CUSTO_MEDIO from ITVENDA where NUMERO = " + n;
    EXPECT_EQ(Numero(custo), 10) << "1000.00 for 100 bought";
    // A purchase dated before the sale changes the average at its date.
    teste::Executar(*bd, {"insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
                          "values (1, 90, 'P3', 10, 'UN', 1, 120)"});
    // Nothing is edited between opening and saving, so the new cost comes from the save itself,
    // which works out the average again: 1120 / 110 = 10.1818.
    dm->Alterar();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Numero(custo), 10.1818) << "1120.00 for 110, at the re-save";
    // Left in place, this purchase would keep shifting the average cost of P3.
    teste::Executar(*bd, {"delete from ITCOMPRA where NUMPEDIDO = 1 and ITEM = 90"});
}

}  // namespace

namespace {

// The notes that count for a sale are those normal or in edition; without
// the note register the sale form's "Gerar Nota Fiscal" is refused.
TEST_F(Vendas, NotesOfASaleAndItsNoteGeneration) {
    NovaVenda(201, 3);
    NovoItem("P2", 1);
    dm->GerarParcelas(5, 201, false, "", "", "DUPLICATAS", "");
    ASSERT_TRUE(dm->Gravar());
    const std::string num = std::to_string(Cab("NUMERO").AsInteger());
    EXPECT_EQ(dm->QuantidadeNotasFiscais(), 0);
    // Removes notes with these numbers first, so that the inserts below do not collide with rows
    // left from before.
    teste::Executar(*bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL between 9801 and 9804"});
    // Four notes that differ in their situation, all tied to the same sale. Two of them are
    // expected to count, so a count of every linked note would give 4 and fail.
    const int situacoes[] = {0, 1, 4, 6};
    for (int i = 0; i < 4; ++i) {
        const std::string id = std::to_string(9801 + i);
        teste::Executar(*bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (" + id + ", " + id + ", " +
                           std::to_string(situacoes[i]) + ")",
                       "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (" + num + ", " + id + ")"});
    }
    EXPECT_EQ(dm->QuantidadeNotasFiscais(), 2);
    try {
        // The refusal is an exception with a fixed text. A plain return would mean that a note was
        // generated, which the next line reports as a failure.
        dm->GerarNotaFiscal();
        ADD_FAILURE() << "generated";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Usuário sem permissão para esta operação");
    }
    teste::Executar(*bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL between 9801 and 9804"});
}

}  // namespace
