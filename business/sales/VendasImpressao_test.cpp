// The sale window's printing and bulk operations: the order receipt in its
// forms, the quick print window and its documents, the sale price dialog,
// the quotation purge, quotations imported and orders repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "business/finance/Documento.h"
#include "business/sales/ComprovantePedido.h"
#include "business/sales/ExcluirOrcamentosDialog.h"
#include "business/sales/PrecoVendaDialog.h"
#include "business/sales/UnitImprimeComp.h"
#include "business/sales/VendasTeste.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/UnitDados.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/DBClient.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using rtl::Currency;

namespace {

// ---- The text page of the order receipt ----

// A term sale of two items with a down payment and two instalments (the
// second promotional), as the receipt reads it.
TDadosComprovante VendaAPrazo() {
    // The figures have to agree with one another: two items of 20 and 100 make the 120 subtotal,
    // 10 % off is 12, and the remaining 108 is 28 down plus two instalments of 40. Change one of
    // them and the others must follow, as must the stored page that the text test compares
    // against.
    TDadosComprovante d;
    d.Encontrado = true;
    d.Numero = 42;
    d.Tipo = "V";
    d.Data = rtl::EncodeDate(2026, 12, 10);
    d.Vendedor = 101;
    d.NomeVendedor = "VENDEDORA ANA";
    d.Ficha = 7;
    d.Subtotal = Currency(120);
    d.VDesconto = Currency(12);
    d.PDesconto = 10;
    d.TotalGeral = Currency(108);
    d.TotalProdutos = Currency(120);
    d.TipoVendaPrazo = "P";
    d.DescricaoPrazo = "ENTRADA + 30/60";
    d.AVista.push_back({"EN", Currency(28), "DINHEIRO", "DIN"});
    d.Cliente = 201;
    d.NomeCliente = "CLIENTE CARLOS";
    d.CPFCNPJ = "111.444.777-35";
    d.TipoPessoa = "F";
    d.Telefone = "(65) 3333-4444";
    d.Endereco = "RUA DAS FLORES, 10";
    d.Bairro = "CENTRO";
    d.CEP = "78000-000";
    d.Cidade = "CUIABÁ";
    d.UF = "MT";
    d.Parcelas.push_back({"0000042/01", rtl::EncodeDate(2027, 1, 10), Currency(40), Currency(40), 1, "DUP"});
    // Here the two amounts differ, 40 nominal against 36, while the first instalment has 40 in
    // both. The text test looks for 36,00, so the page has to print the second amount for this
    // one.
    d.Parcelas.push_back({"0000042/02", rtl::EncodeDate(2027, 2, 10), Currency(40), Currency(36), 0, "DUP"});
    // Each item is a pair of parallel lists with one slot per column of ColunasComprovante. Code
    // and description sit in the text list and leave zeros in the number list; quantity, unit
    // price and total do the opposite, here 2 x 10 = 20. A new column needs a slot in both lists.
    d.ItensTexto.push_back({{"P1", "CAL HIDRATADA 20KG", "", "", ""}, {0, 0, 2, 10, 20}});
    d.ItensTexto.push_back({{"P2", "ARGAMASSA", "", "", ""}, {0, 0, 2, 50, 100}});
    // The receipt printer reads its own list of the same items, so both lists have to be kept in
    // step. The last values, 0 and 12, add up to the discount of the whole sale.
    d.ItensMini.push_back({2, "UN", "P1", "CAL HIDRATADA 20KG", Currency(10), Currency(20), Currency(0)});
    d.ItensMini.push_back({2, "UN", "P2", "ARGAMASSA", Currency(50), Currency(100), Currency(12)});
    return d;
}

// The item columns a company sets in its parameters: code, description,
// quantity, unit price and a totalled item total.
constexpr const char* ColunasComprovante =
    "*|Código|PRODUTOS.CODIGO|CODIGO||8|0|\r\n"
    "*|Descrição|PRODUTOS.DESCRICAO|DESCRICAO||30|0|\r\n"
    "*|Quant.|ITVENDA.QUANT|QUANT|#,##0.00|8|0|\r\n"
    "*|Unitário|ITVENDA.VALORUNIT|VALORUNIT|#,##0.00|10|0|\r\n"
    "*|Total|ITVENDA.VALORTOTAL|VALORTOTAL|#,##0.00|10|1|";

TConfigComprovante Empresa() {
    TConfigComprovante c;
    // The columns go through the same parser that takes the parameter text, so a mistake in the
    // column string shows up in the page and not only in a parser test.
    c.Colunas = TCamposComprovante(ColunasComprovante).Avaliados();
    c.NomeEmpresa = "MATERIAIS SÃO JORGE";
    c.RazaoSocial = "MATERIAIS SAO JORGE LTDA";
    c.CNPJCPF = "11.222.333/0001-81";
    c.InscricaoEstadual = "13.123.456-7";
    c.Endereco = "AV. BRASIL, 1000";
    c.CEP = "78000-100";
    c.Cidade = "CUIABÁ";
    c.UF = "MT";
    c.Telefone = "(65) 3000-0000";
    c.RamoComercial = "V";
    // The quotation half of the text test finds this 30 again in its validity line.
    c.ValidadeOrcamento = 30;
    c.MensagemVenda = "OBRIGADO PELA PREFERÊNCIA";
    c.MensagemOrcamento = "PREÇOS SUJEITOS A ALTERAÇÃO";
    c.Versao = "1.0.0.0";
    // A fixed moment instead of the clock: the page is compared byte for byte with a stored file,
    // and a running clock could make it differ from one run to the next.
    c.Agora = rtl::EncodeDate(2026, 12, 10) + rtl::EncodeTime(15, 30, 0, 0);
    return c;
}

// The text page keeps every write inside the page and names the sale, its
// down payment, both instalments (the promotional one by its own value) and
// the totals; a quotation gets the validity line instead of payments; the
// printer bytes carry no accents and one form feed per page.
TEST(ComprovanteTexto, ATermSaleAndAQuotationOnTheTextPage) {
    TDadosComprovante d = VendaAPrazo();
    const TConfigComprovante c = Empresa();
    TPaginasTexto venda = MontarComprovanteMatricial(d, c);
    const std::string texto = venda.Texto();
    // The sample is saved before the comparison, so a failing run still leaves the new page to be
    // looked at beside the stored one.
    rtl::teste::GuardarAmostra("vendas", "comprovante-venda.txt", texto);
    // The comparison is exact, down to spaces and line ends. An intended change of layout
    // therefore needs the stored page replaced too.
    EXPECT_EQ(texto, rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) +
                                        "/business/sales/testdata/comprovante-venda-a-prazo.txt"));
    // These parts are searched for separately so that a failure names what is missing, and so that
    // a stored page replaced by a poorer one does not pass unnoticed.
    for (const char* parte : {"0000042", "CLIENTE CARLOS", "CAL HIDRATADA 20KG", "ARGAMASSA", "0000042/01",
                              "0000042/02", "10/01/2027", "10/02/2027", "36,00", "28,00", "108,00", "VENDEDORA ANA",
                              "OBRIGADO PELA PREFERÊNCIA"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
    EXPECT_EQ(texto.find("VÁLIDO ATÉ"), std::string::npos);
    const std::string bytes = venda.DadosImpressora();
    rtl::teste::GuardarAmostra("vendas", "comprovante-venda.escp", bytes);
    EXPECT_EQ(bytes.substr(0, 2), "\x1b@") << "the printer is reset first";
    // The count must equal the number of pages, so the last page ends with a form feed as well and
    // the next job starts on a fresh sheet.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), venda.Paginas());
    // In UTF-8 the accented Latin letters used here, such as Á, Ã and Ç, all begin with the byte
    // C3. Its absence shows that none was sent as it stood, and CUIABA below shows that the letter
    // was replaced and not dropped.
    EXPECT_EQ(bytes.find('\xc3'), std::string::npos) << "accents removed, no UTF-8 left";
    EXPECT_NE(bytes.find("CUIABA"), std::string::npos);

    // The same data becomes a quotation by its type alone. The down payment and instalments are
    // emptied too, since a quotation has none to list.
    d.Tipo = "O";
    d.AVista.clear();
    d.Parcelas.clear();
    const std::string orcamento = MontarComprovanteMatricial(d, c).Texto();
    rtl::teste::GuardarAmostra("vendas", "comprovante-orcamento.txt", orcamento);
    EXPECT_NE(orcamento.find("VÁLIDO ATÉ 30 DIAS APÓS SUA EMISSÃO"), std::string::npos) << orcamento;
    EXPECT_NE(orcamento.find("PREÇOS SUJEITOS A ALTERAÇÃO"), std::string::npos);
}

// Every receipt-printer line fits the columns of its font, and the table of
// a table order with no payers leaves the per-payer line out.
TEST(ComprovanteTexto, TheReceiptPrinterLinesFitThePrinter) {
    TDadosComprovante d = VendaAPrazo();
    const TConfigComprovante c = Empresa();
    for (const auto& [n, cond] : {std::pair{48, 64}, std::pair{42, 56}}) {
        const std::vector<std::string> linhas = LinhasComprovanteMiniImpressora(d, c, n, cond);
        std::string tudo;
        for (const std::string& l : linhas) tudo += l + "\n";
        rtl::teste::GuardarAmostra("vendas", "mini-" + std::to_string(n) + ".txt", tudo);
        EXPECT_NE(tudo.find("ARGAMASSA"), std::string::npos) << tudo;
        EXPECT_NE(tudo.find("108,00"), std::string::npos) << tudo;
        // The sale has no table yet, so nothing about payers may appear at either width.
        EXPECT_EQ(tudo.find("pagante"), std::string::npos);
    }
    d.TemMesa = true;
    // Zero payers is the edge case: a share per person would divide the total by zero, so the line
    // has to be left out.
    d.QtdPagantes = 0;
    std::string mesa;
    for (const std::string& l : LinhasComprovanteMiniImpressora(d, c, 48, 64)) mesa += l + "\n";
    EXPECT_EQ(mesa.find("por pessoa"), std::string::npos) << "no payers, no division\n" << mesa;
}

// ---- The sale price dialog ----

class PrecoVenda : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        // The dialog works on the current record of a dataset, so an in-memory one with just
        // price, discount and quantity stands for the sale's items. The fields must be defined
        // before CreateDataSet builds the structure from them.
        itens.FieldDefs().Add("VALORUNIT", db::TFieldType::ftCurrency);
        itens.FieldDefs().Add("PDESCONTO", db::TFieldType::ftFloat);
        itens.FieldDefs().Add("QUANT", db::TFieldType::ftFloat);
        itens.CreateDataSet();
    }
    void TearDown() override {
        // Dialogo changes this parameter in the database, so it is put back to 2 while the
        // connection is still at hand, before the base class takes its own things down.
        teste::Executar(*bd, {"update PARAMETROS set DECFIXOPVENDA = 2 where EMPRESA = 1"});
        teste::VendasTeste::TearDown();
    }
    // The sale-price decimals are 2 to 4 (the column's check).
    TdlgPrecoVenda* Dialogo(double custo, double preco, double variavel, double quant = 1, int decimais = 2) {
        // The decimals are stored before the dialog is created, so it cannot pick up the value
        // left by an earlier call.
        teste::Executar(*bd, {"update PARAMETROS set DECFIXOPVENDA = " + std::to_string(decimais) + " where EMPRESA = 1"});
        // Each call appends a row and leaves it current. A test may therefore open several dialogs
        // one after another, and Preco reads the row of the latest one.
        itens.Append();
        itens.FieldByName("VALORUNIT")->SetAsFloat(preco);
        itens.FieldByName("PDESCONTO")->SetAsFloat(0);
        itens.FieldByName("QUANT")->SetAsFloat(quant);
        // The dialog has no owner, so the test that asks for it must release it with ui::Free. It
        // keeps working on itens, which has to outlive it.
        auto* d = ui::New<TdlgPrecoVenda>(nullptr, "VALORUNIT", &itens, bd);
        d->SetCustoGerencial(rtl::Currency::FromDouble(custo));
        d->SetCustoVariavel(variavel);
        // The margins come from the cost, the variable cost and the price in the record, so all
        // three must be in place before this call.
        d->CalcularMargens();
        // The totals start as the unit figures times the quantity. A later price change moves the
        // subtotal by the difference, as the test with quantity 3 checks.
        d->SetCustoGerencialTotal(rtl::Currency::FromDouble(custo * quant));
        d->SetSubtotal(rtl::Currency::FromDouble(preco * quant));
        return d;
    }
    // Reads the price from the dataset and not from the dialog, so the tests see what was really
    // written back to the item.
    double Preco() { return itens.FieldByName("VALORUNIT")->AsFloat(); }
    db::TClientDataSet itens;
};

TEST_F(PrecoVenda, MarginsGivePricesAndPricesGiveMargins) {
    // With cost 10 and price 15 the gain is 5. MLC measures it over the cost, 5 / 10 = 50 %; MLV
    // over the price, 5 / 15 = 33.333 %; MLL takes the variable 5 % off MLV, leaving 28.333 %.
    auto* d = Dialogo(10, 15, 5);
    EXPECT_NEAR(d->MLC(), 50.0, 1e-3);
    EXPECT_NEAR(d->MLV(), 33.333, 1e-3);
    EXPECT_NEAR(d->MLL(), 28.333, 1e-3);
    // A margin over the price is undone by division: 10 / (1 - 0.50) = 20. Over the cost that same
    // price is a gain of 10 on 10, hence the 100 % below.
    d->SetMLV(50);
    EXPECT_DOUBLE_EQ(Preco(), 20.0);
    EXPECT_NEAR(d->MLC(), 100.0, 1e-3) << "the margins follow the new price";
    // At exactly 100 % the divisor 1 - 1 would be zero, so no price can be worked out and the old
    // one stays, without an error. Above 100 % the value is refused, as the loop that follows
    // checks.
    d->SetMLV(100);
    EXPECT_DOUBLE_EQ(Preco(), 20.0) << "100 % keeps the price";
    for (auto [mlv, margem] : {std::pair{true, 100.5}, std::pair{false, 96.0}}) {
        try {
            mlv ? d->SetMLV(margem) : d->SetMLL(margem);   // MLL 96 plus the variable 5 is above 100
            ADD_FAILURE() << margem << " accepted";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Percentual inválido");
        }
        // A refused margin must leave the price as it was, so the check has to come before
        // anything is written to the item.
        EXPECT_DOUBLE_EQ(Preco(), 20.0);
    }
    ui::Free(d);

    d = Dialogo(7, 9.5, 0, 1, 2);
    // The margin shown afterwards is worked out again from the rounded price: (9.33 - 7) / 7 =
    // 33.286 %, not the 33.333 % that was typed.
    d->SetMLC(33.333);
    EXPECT_DOUBLE_EQ(Preco(), 9.33) << "7 x 1.33333 = 9.33331 to the sale-price decimals";
    EXPECT_NEAR(d->MLC(), 33.286, 1e-3) << "the margin of the rounded price";
    ui::Free(d);

    d = Dialogo(10, 15, 0, 3);
    const rtl::Currency antes = d->GetSubtotal();
    d->SetPrecoUnitario(16);
    EXPECT_EQ(d->GetSubtotal() - antes, rtl::Currency(3)) << "quantity 3 times one real more";
    // The total margin uses the totals: the cost is 3 x 10 = 30 and the subtotal 3 x 16 = 48, so
    // 18 / 30 = 60 %.
    EXPECT_NEAR(d->MLCTotal(), 60.0, 1e-3);
    // A price of 8 is below the cost of 10, which gives (8 - 10) / 8 = -25 %. It is accepted and
    // only marked by colour; the price of 12 that follows must bring the normal colour back.
    d->SetPrecoUnitario(8);
    EXPECT_LT(d->MLV(), 0);
    EXPECT_EQ(d->edMLV->Font().Color, ui::clRed) << "a negative margin in red";
    d->SetPrecoUnitario(12);
    EXPECT_EQ(d->edMLV->Font().Color, ui::clWindowText);
    ui::Free(d);

    // A cost of zero would be the divisor of MLC, so the margin is reported as 0. Asking for 40 %
    // over it gives 0 x 1.4 = 0, and that zero does replace the price of 15.
    d = Dialogo(0, 15, 0);
    EXPECT_EQ(d->MLC(), 0) << "no cost, no margin over it";
    d->SetMLC(40);
    EXPECT_DOUBLE_EQ(Preco(), 0.0);
    ui::Free(d);
}

// ---- The quotation purge ----

TEST_F(PrecoVenda, ThePurgeCountsOnlyQuotationsBeforeTheDate) {
    // Forty days back lies between the two cut-off dates used below: not yet before the 50-day
    // one, but before the 30-day one. Only the type then separates the first three orders, and
    // only the date separates the fourth from the first.
    const std::string velho = teste::DataSQL(rtl::IncDay(rtl::Date(), -40));
    teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values (9001, 'O', " +
                              velho + ", 201, 101, 1)",
                          "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values (9002, 'V', " +
                              velho + ", 201, 101, 1)",
                          "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values (9003, 'S', " +
                              velho + ", 201, 101, 1)",
                          "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values (9004, 'O', "
                          "current_date, 201, 101, 1)"});
    auto* dlg = ui::New<TdlgExcluirOrcamentos>(nullptr, bd);
    // Setting the date alone must refresh the count on the label, since nothing else is called
    // before the caption is read.
    dlg->SetData(rtl::IncDay(rtl::Date(), -50));
    EXPECT_EQ(dlg->lblQtdOrcamentos->Caption(), "0");
    dlg->SetData(rtl::IncDay(rtl::Date(), -30));
    EXPECT_EQ(dlg->ContarOrcamentos(), 1) << "sales, service orders and recent quotations stay out";
    ui::Free(dlg);

    Autoriza(Supervisor());
    // The purge gets the same cut-off the dialog counted with, so the one quotation announced is
    // the one that goes, and its deletion must leave an audit row under its number.
    dm->ExcluirOrcamentos(rtl::IncDay(rtl::Date(), -30));
    EXPECT_EQ(Texto("select list(NUMERO) from VENDAS where NUMERO > 9000"), "9002,9003,9004");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and CHAVE = '9001'"), "1");
}

// ---- Quotations imported and orders repeated ----

class Importacao : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        // The connection is handed over as a function that reads bd through this fixture each time
        // it is called, so the registration must not outlive the fixture.
        RegistrarBancoPrincipal([this] { return bd; });
    }
    void TearDown() override {
        // Cleared before the base class tears down, because the registered function still points
        // to this object.
        RegistrarBancoPrincipal({});
        teste::VendasTeste::TearDown();
    }
    // An order of client 201 with one item at a price of its own.
    void Pedido(int numero, const char* tipo, int diasAtras, const char* produto, const char* quant, const char* unit,
                const char* total) {
        const std::string n = std::to_string(numero);
        // The rows go straight into the tables, past the sale's own rules. That is what allows a
        // date in the past and a price other than today's; the caller has to pass a total that
        // fits, such as 2 x 9.5 = 19.
        teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values (" + n +
                                  ", '" + tipo + "', " + teste::DataSQL(rtl::IncDay(rtl::Date(), -diasAtras)) +
                                  ", 201, 101, 2)",
                              "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                              "VALORTOTAL) values (" + n + ", 1, '" + produto + "', " + quant + ", 'UN', 1, " + unit +
                                  ", " + total + ")"});
    }
    // The search window lists these numbers and picks the one asked.
    std::vector<int> Escolher(int numero) {
        // The handler runs later, when the search window opens, and by then this method has
        // returned. The shared pointer keeps the list alive for both the handler and the fixture.
        auto lista = std::make_shared<std::vector<int>>();
        dialogs->ExpectModal("FormPesquisar", [lista, numero](ui::TCustomForm& form) {
            auto& p = static_cast<TFormPesquisar&>(form);
            p.Pesquisar();
            auto& q = p.QyPesquisa();
            for (q.First(); !q.Eof(); q.Next()) lista->push_back(q.FieldByName("NUMERO")->AsInteger());
            // The loop above leaves the cursor at the end, so Locate has to place it on the wanted
            // row before OK takes it. If the number is not listed the window is cancelled, so it
            // cannot stay open and the test goes on to its own checks.
            if (q.Locate("NUMERO", rtl::Variant(numero))) p.BtnOKClick();
            else form.SetModalResult(ui::mrCancel);
        });
        // What was listed is read from here, in the order of the calls. The returned vector is
        // always empty and the callers ignore it.
        listas.push_back(lista);
        return {};
    }
    std::vector<std::shared_ptr<std::vector<int>>> listas;
};

// A valid quotation comes in at its own prices, an expired one at today's;
// both are named in the observations and deleted with the sale's save,
// each with its audit row.
TEST_F(Importacao, QuotationsComeInAndGoWithTheSave) {
    Pedido(9101, "O", 2, "P1", "2", "9.5", "19");   // valid (VALORC 10 days)
    Pedido(9102, "O", 40, "P2", "1", "45", "45");   // expired
    Pedido(9103, "V", 1, "P3", "1", "30", "30");    // a sale: never offered
    NovaVenda(201, 2);
    // The window and the message both open inside ImportarOrcamento, so what to do with them has
    // to be arranged before that call.
    Escolher(9101);
    dialogs->ExpectMessage("Importação do orçamento 0009101", ui::mrOk);
    dm->ImportarOrcamento();
    ASSERT_EQ(listas.size(), 1u);
    EXPECT_EQ(*listas[0], (std::vector<int>{9101, 9102})) << "quotations of the client only";
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Item("VALORUNIT").AsFloat(), 9.5) << "a valid quotation keeps its price";
    Escolher(9102);
    dialogs->ExpectMessage("Importação do orçamento 0009102", ui::mrOk);
    dm->ImportarOrcamento();
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    // The order had P2 at 45 and the item comes in at 50, so the price was taken afresh and not
    // copied.
    EXPECT_DOUBLE_EQ(Item("VALORUNIT").AsFloat(), 50.0) << "an expired one takes today's price";
    ASSERT_TRUE(dm->Gravar());
    const std::string obs = Cab("OBSERVACOES").AsString();
    EXPECT_NE(obs.find("-- Pedidos incluídos --"), std::string::npos) << obs;
    EXPECT_NE(obs.find("0009101 "), std::string::npos) << obs;
    EXPECT_NE(obs.find("0009102 "), std::string::npos) << obs;
    // The imported quotations are gone only after Gravar; the sale that was never offered is still
    // there.
    EXPECT_EQ(Texto("select count(*) from VENDAS where NUMERO in (9101, 9102)"), "0");
    EXPECT_EQ(Texto("select count(*) from VENDAS where NUMERO = 9103"), "1");
    // The audit text carries the number of the new sale, which ties each deleted quotation to the
    // order that took its place. One row for each makes 2.
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and JUSTIFICATIVA = "
                    "'Orçamento finalizado no pedido " +
                    Cab("NUMERO").AsString() + "'"),
              "2");
    EXPECT_TRUE(dm->FPedidosNaVenda.Pedidos.empty()) << "the list goes once the save is committed";
}

// Without a client nothing is searched; a sale's items are repeated.
TEST_F(Importacao, RepeatingAnOrderNeedsTheClient) {
    // The price of 30 differs from today's 33.33 on purpose, so the last check can tell a fresh
    // price from a copied one.
    Pedido(9201, "V", 5, "P3", "4", "30", "120");
    dm->Novo();
    Cab("PRAZO").SetAsInteger(1);
    // No search window is arranged here, so the missing client has to be noticed before any search
    // begins.
    try {
        dm->RepetirPedido();
        ADD_FAILURE() << "repeated without a client";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Informe o cliente");
    }
    // The refusal leaves the new sale open and usable: with the client filled in, the same call
    // goes through.
    Cab("CLIENTE").SetAsInteger(201);
    Escolher(9201);
    dm->RepetirPedido();
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    EXPECT_EQ(Item("PRODUTO").AsString(), "P3");
    EXPECT_DOUBLE_EQ(Item("QUANT").AsFloat(), 4);
    EXPECT_DOUBLE_EQ(Item("VALORUNIT").AsFloat(), 33.33) << "at today's price";
    // The sale was only needed on screen, so it is given up without being saved.
    dm->Desistir();
}

// The header's searches put the chosen code into the sale, whose rules
// fill the rest; a client hidden from a seller is not listed.
TEST_F(Importacao, TheHeaderSearchesFillTheSale) {
    auto escolher = [this](const char* campo, int valor, std::vector<int>* listados = nullptr) {
        // The inner function copies what it uses, because the arguments of the outer one are gone
        // when the window opens. The list is passed as a pointer, so it must still exist when the
        // search is called.
        dialogs->ExpectModal("FormPesquisar", [=](ui::TCustomForm& janela) {
            auto& p = dynamic_cast<TFormPesquisar&>(janela);
            p.Pesquisar();
            auto& q = p.QyPesquisa();
            if (listados)
                for (q.First(); !q.Eof(); q.Next()) listados->push_back(q.FieldByName(campo)->AsInteger());
            // In a handler a failed assertion leaves only the handler, not the whole test, so the
            // value is named in the message to make the cause plain.
            ASSERT_TRUE(q.Locate(campo, rtl::Variant(valor))) << valor << " not listed";
            p.BtnOKClick();
        });
    };
    dm->Novo();
    escolher("CODIGO", 202);
    dm->PesquisarCliente();
    EXPECT_EQ(Cab("CLIENTE").AsInteger(), 202);
    EXPECT_EQ(Cab("NOME_RAZAOSOCIAL").AsString(), "CLIENTE DORA");
    escolher("CODIGO", 4);
    dm->PesquisarPrazo();
    EXPECT_EQ(Cab("PRAZO").AsInteger(), 4);
    EXPECT_EQ(Cab("DESCPRAZO").AsString(), "30/60");
    // A seller already present in the new sale would hide a search that does nothing. With the
    // field empty, 101 can only come from the chosen row.
    Cab("FUNCIONARIO").Clear();
    escolher("CODIGO", 101);
    dm->PesquisarVendedor();
    EXPECT_EQ(Cab("FUNCIONARIO").AsInteger(), 101);
    EXPECT_EQ(Cab("NOMEFUNCIONARIO").AsString(), "VENDEDORA ANA");
    dm->Desistir();

    // A seller who sees only her own clients is offered none of the others.
    UsuarioComum();
    Usuario.ConsultarOutrosClientes = 0;
    // Client 201 is tied to seller 101, and the list must then hold him alone; client 202, found
    // by the earlier search, has to be missing.
    teste::Executar(*bd, {"update CLIENTES set PADFUNCIONARIO = 101 where CODIGO = 201"});
    dm->Novo();
    std::vector<int> listados;
    escolher("CODIGO", 201, &listados);
    dm->PesquisarCliente();
    EXPECT_EQ(listados, (std::vector<int>{201}));
    dm->Desistir();
    // The tie to the seller is undone so that it does not narrow the client lists of other tests.
    teste::Executar(*bd, {"update CLIENTES set PADFUNCIONARIO = null where CODIGO = 201"});
}

// A note whose total, recipient and date match the sale is linked at once;
// a cancelled one asks first, naming its state; No links nothing.
TEST_F(Importacao, ANoteIsLinkedWhenItMatchesOrTheUserAgrees) {
    NovaVenda(201, 1);
    // One P2 at 50 makes the sale total 50, the value of both notes. Recipient and date agree as
    // well, so the state is the only thing that can make one note ask and the other not.
    NovoItem("P2", 1);
    ASSERT_TRUE(dm->Gravar());
    const std::string venda = Cab("NUMERO").AsString();
    // One note has the CPF with its punctuation and the other has bare digits, both the same
    // number as the client's, so the comparison has to work on the digits.
    teste::Executar(*bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, SITUACAO, DATAEMISSAO, "
                          "CPFCNPJ_DESTINATARIO, NOME_DESTINATARIO, VALOR_TOTAL_NOTA) values (9301, 77, '55', '1', 0, "
                          "current_date, '111.444.777-35', 'CLIENTE CARLOS', 50)",
                          "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, SITUACAO, DATAEMISSAO, "
                          "CPFCNPJ_DESTINATARIO, NOME_DESTINATARIO, VALOR_TOTAL_NOTA) values (9302, 78, '55', '1', 1, "
                          "current_date, '11144477735', 'CLIENTE CARLOS', 50)"});
    auto escolher = [this](int id) {
        dialogs->ExpectModal("FormPesquisar", [id](ui::TCustomForm& janela) {
            auto& p = dynamic_cast<TFormPesquisar&>(janela);
            p.Pesquisar();
            ASSERT_TRUE(p.QyPesquisa().Locate("ID_NOTAFISCAL", rtl::Variant(id)));
            p.BtnOKClick();
        });
    };
    // The sale is already saved and is opened again for editing; the link reaches the table with
    // the second save.
    dm->Alterar();
    escolher(9302);
    dialogs->ExpectMessage("Situação: Cancelada", ui::mrNo);
    dm->AtribuirNotaFiscal();
    // No message is arranged for this note, since a full match must be linked without a question.
    escolher(9301);
    dm->AtribuirNotaFiscal();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select list(ID_NOTAFISCAL) from VENDAS_NOTASFISCAIS where NUMERO = " + venda), "9301");
    EXPECT_EQ(dm->QuantidadeNotasFiscais(), 1);
    // The links are deleted before the notes they refer to.
    teste::Executar(*bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS where ID_NOTAFISCAL > 9300"});
}

// ---- The printed documents and the quick print window ----

class ImpressaoRapida : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        // The stored parameters get the same item columns as the text tests, so the receipt of a
        // stored sale is built through the real path from the database.
        teste::Executar(*bd, {std::string("update PARAMETROS set ITENSCOMP = '") + ColunasComprovante +
                              "' where EMPRESA = 1"});
        // Both ways out for a text page are replaced, the preview first and the printer second.
        // They write down what was asked and keep the contents, so no window opens and nothing
        // reaches a printer.
        RegistrarSaidaTexto({[this](const TPaginasTexto& p, const std::string& titulo, const std::string&) {
                                 saidas.push_back("visualizar " + titulo);
                                 texto = p.Texto();
                             },
                             [this](const std::string& dados, const std::string& titulo, int copias) {
                                 saidas.push_back("imprimir " + titulo + " x" + std::to_string(copias));
                                 bytes = dados;
                             }});
        RegistrarSaidaMiniImpressora({[this](const std::vector<std::string>& linhas, int copias) {
            saidas.push_back("mini x" + std::to_string(copias));
            mini = linhas;
        }});
    }
    void TearDown() override {
        // The registered outputs write into this fixture's fields, so they must be withdrawn
        // before the object goes away.
        RegistrarSaidaTexto({});
        RegistrarSaidaMiniImpressora({});
        RegistrarBancoPrincipal({});
        teste::Executar(*bd, {"update PARAMETROS set ITENSCOMP = null where EMPRESA = 1"});
        teste::VendasTeste::TearDown();
    }
    int VendaGravada() {
        NovaVenda(201, 2);
        NovoItem("P1", 3);
        // This must be an expectation and not an assertion: the fatal form returns without a value
        // and does not compile in a method that returns int.
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    std::vector<std::string> saidas;
    std::string texto, bytes;
    std::vector<std::string> mini;
};

// The order receipt of a stored sale in its forms: the text page (preview
// and printer), the receipt printer, the graphic report (preview, its PDF
// checked), and an unknown form refused.
TEST_F(ImpressaoRapida, TheReceiptOfAStoredSaleInItsForms) {
    const int n = VendaGravada();
    // The arguments are the order, the form, whether to preview, the copies and the database. Form
    // 3 depends on the preview flag: printed directly it goes to the receipt printer, previewed it
    // opens the report Pedido3.
    ImprimirPedido(n, 0, true, 1, bd);
    ImprimirPedido(n, 0, false, 2, bd);
    ImprimirPedido(n, 3, false, 1, bd);
    ASSERT_EQ(saidas.size(), 3u);
    EXPECT_EQ(saidas[0].rfind("visualizar", 0), 0u);
    EXPECT_EQ(saidas[1].substr(saidas[1].size() - 2), "x2");
    EXPECT_EQ(saidas[2], "mini x1");
    EXPECT_NE(texto.find("CAL HIDRATADA 20KG"), std::string::npos) << texto;
    EXPECT_NE(texto.find(rtl::Format("%7.7d/01", {n})), std::string::npos) << texto;
    rtl::teste::GuardarAmostra("vendas", "venda-gravada.escp", bytes);
    // The text page speaks the user's printer model ("Padrao"/"ModeloImp"):
    // an HP printer gets PCL, a Rima printer ESC/P with blanks for columns.
    for (const auto& [modelo, amostra] : {std::pair{1, "venda-gravada.pcl"}, std::pair{3, "venda-gravada-rima.prn"}}) {
        rtl::TIniFile(ArquivoIniUsuario()).WriteInteger("Padrao", "ModeloImp", modelo);
        ImprimirPedido(n, 0, false, 1, bd);
        rtl::teste::GuardarAmostra("vendas", amostra, bytes);
        if (modelo == 1) {
            // The literal is in two pieces because E is a hexadecimal digit: written together, the
            // escape would take it in as part of the number. The at sign, ampersand and dollar
            // used in the other sequences need no such split.
            EXPECT_EQ(bytes.substr(0, 2), "\x1b" "E") << "PCL starts with its reset";
            EXPECT_NE(bytes.find("\x1b&l"), std::string::npos) << "PCL page settings";
        } else {
            EXPECT_EQ(bytes.substr(0, 2), "\x1b@");
            EXPECT_EQ(bytes.find("\x1b$"), std::string::npos) << "no absolute positions on a Rima";
        }
        EXPECT_NE(bytes.find("CAL HIDRATADA 20KG"), std::string::npos) << amostra;
    }
    // The key is removed so that later prints use the default printer model again.
    rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Padrao", "ModeloImp");
    std::string linhas;
    for (const std::string& l : mini) linhas += l + "\n";
    rtl::teste::GuardarAmostra("vendas", "venda-gravada-mini.txt", linhas);
    EXPECT_NE(linhas.find("CAL HIDRATADA"), std::string::npos) << linhas;

    // The reports need the database set and their layout imported under its name before they can
    // be printed, which the loop does for each of the four.
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(bd);
    const struct {
        const char* Relatorio;
        std::function<void()> Imprimir;
    } graficos[] = {{"Pedido1", [&] { ImprimirPedido(n, 1, true, 1, bd); }},
                    {"Pedido2", [&] { ImprimirPedido(n, 2, true, 1, bd); }},
                    {"Pedido3", [&] { ImprimirPedido(n, 3, true, 1, bd); }},   // a preview goes to the report
                    {"Coleta1", [&] { DemonstrativoColeta(n, true, bd); }}};
    for (const auto& g : graficos) {
        const std::string nome = g.Relatorio;
        r.ImportarRelatorio(nome, nome, 0, std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/" + nome + ".xml");
        std::string pdf;
        // The file is written while the preview is open, since the report belongs to that window.
        // The path is set only inside the handler, so an empty one afterwards means that no
        // preview appeared.
        dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
            auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
            pdf = pastas.raiz + "/" + nome + ".pdf";
            report::SavePdf(previa.Relatorio(), pdf);
            f.SetModalResult(ui::mrOk);
        });
        g.Imprimir();
        ASSERT_FALSE(pdf.empty()) << nome;
        rtl::teste::GuardarAmostraArquivo("vendas", nome + ".pdf", pdf);
        // The text is read back by the external program pdftotext, which has to be installed where
        // the tests run.
        ASSERT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode, 0);
        const std::string saida = rtl::ReadFileBytes(pdf + ".txt");
        EXPECT_NE(saida.find("CAL HIDRATADA 20KG"), std::string::npos) << nome << "\n" << saida;
        EXPECT_NE(saida.find(rtl::Format("%7.7d", {n})), std::string::npos) << nome << "\n" << saida;
        // Three units of P1 at 10 make 30,00. The collection statement is left out of this check.
        if (nome != "Coleta1") {
            EXPECT_NE(saida.find("30,00"), std::string::npos) << nome << "\n" << saida;
        }
    }

    try {
        ImprimirPedido(n, 7, true, 1, bd);
        ADD_FAILURE() << "form 7 printed";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Tipo de relatório inválido");
    }
    // Instalments that do not add up to the sale print nothing.
    teste::Executar(*bd, {"update PCVENDA set VALOR = 1 where NUMERO = " + std::to_string(n) + " and PARCELA = 1"});
    // The outputs recorded so far are dropped, so the emptiness checked afterwards speaks only of
    // the refused print.
    saidas.clear();
    try {
        ImprimirPedido(n, 0, true, 1, bd);
        ADD_FAILURE() << "printed";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  rtl::Format("Parcelamento do pedido %d inconsistente. Corrija e tente novamente", {n}));
    }
    EXPECT_TRUE(saidas.empty());
    // A quotation has no collection statement: nothing and no message.
    teste::Executar(*bd, {"update VENDAS set TIPO = 'O' where NUMERO = " + std::to_string(n)});
    // No window is arranged for this call, so it has to return before opening a preview.
    DemonstrativoColeta(n, true, bd);
}

// Each kind keeps its flag and its place per user; a user without them
// takes the machine-wide ones.
TEST_F(ImpressaoRapida, DocumentsKeepTheirFlagsAndPlacesPerUser) {
    // Only the machine-wide file gets values here. The user has none yet, so the first document
    // must fall back to these, and the stored place 3 must win over the 2 passed when it is
    // created.
    TIniComum().WriteBool("Comprovante", "TComprovante", true);
    TIniComum().WriteInteger("Comprovante", "PosicaoTComprovante", 3);
    auto doc = CriarDocumentoVenda("Imprimir comprovante", 2);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->GetImprimir()) << "the machine's default";
    EXPECT_EQ(doc->GetPosicao(), 3);
    doc->SetImprimir(false);
    doc->SetPosicao(1);
    // The order number does not matter, because an unticked document stops after storing its flag.
    doc->Imprimir(1, true);   // stores the flag; prints nothing once unticked
    EXPECT_TRUE(saidas.empty());
    // A second object shares nothing with the first in memory, so the values it shows must have
    // come from the user's file.
    auto outro = CriarDocumentoVenda("Imprimir comprovante", 2);
    EXPECT_FALSE(outro->GetImprimir()) << "the user's own flag now";
    EXPECT_EQ(outro->GetPosicao(), 1);
    // The fallback passed here is false, so true can only be the value still stored for the
    // machine.
    EXPECT_TRUE(TIniComum().ReadBool("Comprovante", "TComprovante", false)) << "the machine's default stays";
}

// The window lists the entries by their stored places, moves them with the
// spin buttons (storing every place), prints the ticked ones in order and
// leaves nothing printed on cancel.
TEST_F(ImpressaoRapida, TheWindowOrdersTicksAndPrints) {
    const int n = VendaGravada();
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteBool("Comprovante", "TComprovante", true);
    // The stored places 1, 0 and 2 differ from the order of entradas, so the window can show the
    // collection statement first only if it sorts by them.
    ini.WriteInteger("Comprovante", "Formulario", 0);
    ini.WriteInteger("Comprovante", "PosicaoTComprovante", 1);
    ini.WriteInteger("Comprovante", "PosicaoTDemonstrativoColeta", 0);
    ini.WriteInteger("Comprovante", "PosicaoTDuplicata", 2);
    // The values have to be on disk before the window opens, because other code reads the file
    // through objects of its own.
    ini.UpdateFile();
    const std::vector<std::string> entradas = {"Imprimir comprovante", "Imprimir demonstrativo para coleta",
                                               "Imprimir duplicata(s)"};
    dialogs->ExpectModal("FormImpressaoRapida", [&](ui::TCustomForm& f) {
        auto& j = dynamic_cast<TFormImpressaoRapida&>(f);
        EXPECT_EQ(j.edNumero->Text(), rtl::Format("%7.7d", {n}));
        ASSERT_EQ(j.clbImprimir->Items().Count(), 3);
        EXPECT_EQ(j.clbImprimir->Items()[0], "Imprimir demonstrativo para coleta");
        EXPECT_EQ(j.clbImprimir->Items()[1], "Imprimir comprovante");
        EXPECT_TRUE(j.clbImprimir->Checked(1));
        EXPECT_FALSE(j.clbImprimir->Checked(0));
        // The spin button moves the selected entry, so the receipt is selected first.
        j.clbImprimir->SetItemIndex(1);
        j.SpinButton1->UpClick();
        EXPECT_EQ(j.clbImprimir->Items()[0], "Imprimir comprovante");
        EXPECT_TRUE(j.clbImprimir->Checked(0)) << "the mark moves with the entry";
        // The tick is removed just before cancelling, to show later that the stored flag was not
        // touched.
        j.clbImprimir->UserCheck(0, false);
        j.btnCancelar->Click();
    });
    MostrarImpressaoRapida(n, entradas, 2);
    EXPECT_TRUE(saidas.empty()) << "cancel prints nothing";
    // A new object reads the file again, so the checks do not see what ini still holds. The places
    // changed to 0, 1 and 2 even though the window was cancelled, and a fallback of -1 would
    // expose a place that was never written.
    rtl::TIniFile depois(ArquivoIniUsuario());
    EXPECT_EQ(depois.ReadInteger("Comprovante", "PosicaoTComprovante", -1), 0);
    EXPECT_EQ(depois.ReadInteger("Comprovante", "PosicaoTDemonstrativoColeta", -1), 1);
    EXPECT_EQ(depois.ReadInteger("Comprovante", "PosicaoTDuplicata", -1), 2);
    EXPECT_TRUE(depois.ReadBool("Comprovante", "TComprovante", false)) << "a cancel stores no flag";

    dialogs->ExpectModal("FormImpressaoRapida", [&](ui::TCustomForm& f) {
        auto& j = dynamic_cast<TFormImpressaoRapida&>(f);
        // The order from the first window must be there when it opens again, and the receipt is
        // still ticked because the cancel dropped the change.
        EXPECT_EQ(j.clbImprimir->Items()[0], "Imprimir comprovante");
        j.btnVisualizar->Click();
    });
    MostrarImpressaoRapida(n, entradas, 2);
    ASSERT_EQ(saidas.size(), 1u) << "only the ticked receipt";
    EXPECT_EQ(saidas[0].rfind("visualizar", 0), 0u);
}

#ifdef QUARV_TESTE_QT
// Built only with the Qt tests. It does not derive from the sales fixture, so the test prepares
// its own folders and database.
class ImpressaoJanelas : public ui::qt::QtUiTest {};

// The new windows as real windows: the layout check and their pictures.
TEST_F(ImpressaoJanelas, Screenshots) {
    // The temporary folders last as long as this variable, so it has to stay in scope until the
    // last window is released.
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVendas();
    auto* rapida = ui::New<TFormImpressaoRapida>(nullptr);
    rapida->SetNumero(42);
    for (const char* e : {"Imprimir comprovante", "Imprimir demonstrativo para coleta", "Imprimir nota(s) fiscal(is)"})
        rapida->AdicionarDocumento(e, CriarDocumentoVenda(e, 0));
    rapida->FormShow();
    rapida->Show();
    // The pending messages are handled before each picture, so that the window has been laid out
    // and painted when it is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*rapida, OutputDir() + "/FormImpressaoRapida.png"));
    ui::Free(rapida);

    db::TClientDataSet itens;
    itens.FieldDefs().Add("VALORUNIT", db::TFieldType::ftCurrency);
    itens.FieldDefs().Add("PDESCONTO", db::TFieldType::ftFloat);
    itens.FieldDefs().Add("QUANT", db::TFieldType::ftFloat);
    itens.CreateDataSet();
    // The dialog reads the current record, so a row must exist before it is created. A price of 15
    // over a cost of 10 gives the picture margins other than zero.
    itens.Append();
    itens.FieldByName("VALORUNIT")->SetAsFloat(15);
    itens.FieldByName("QUANT")->SetAsFloat(2);
    auto* preco = ui::New<TdlgPrecoVenda>(nullptr, "VALORUNIT", &itens, &bd);
    preco->SetCodItem("P1");
    preco->SetDescricaoItem("CAL HIDRATADA 20KG");
    preco->SetCustoGerencial(rtl::Currency(10));
    preco->CalcularMargens();
    preco->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*preco, OutputDir() + "/dlgPrecoVenda.png"));
    ui::Free(preco);

    auto* purga = ui::New<TdlgExcluirOrcamentos>(nullptr, &bd);
    purga->SetData(rtl::Date());
    purga->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*purga, OutputDir() + "/dlgExcluirOrcamentos.png"));
    ui::Free(purga);
}
#endif

}  // namespace
