/*
 * Saves sales through the sale module on the test database and checks what follows: the calls to
 * the registered after-sale handlers, the commission rows of executors and teams, the side rows of
 * a service order, and the cheque window opened for a sale. Company parameters are changed by SQL
 * and the module is then rebuilt, so a test sets them before it starts its sale. Questions are
 * answered by a scripted dialogs object, with each answer queued ahead of the call that asks.
 * Handlers and callbacks are registered through free functions and hold references to a test's
 * locals, so they are cleared when the test ends.
 */
#include <gtest/gtest.h>

#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "business/sales/VendasTeste.h"
#include "common/MenuPrincipal.h"
#include "framework/AbrirCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/Interfaces.h"

using namespace quarv;

namespace {

// A sale module made after the company's parameters of the test.
class ComParametros : public teste::VendasTeste {
protected:
    // Replaces dm, so a sale in progress and any reference taken from the old module (a field, a
    // dataset) are lost. Call it before NovaVenda, or after the previous sale is saved.
    void Preparar(const std::vector<std::string>& sql) {
        teste::Executar(*bd, sql);
        ui::Free(dm);
        dm = ui::New<TDMVendas>(nullptr, bd);
    }
    // Puts back the parameter values the tests change, since the row outlives the fixture. The
    // handlers are emptied because they refer to a test's local record, which no longer exists at
    // this point.
    void TearDown() override {
        teste::Executar(*bd, {"update PARAMETROS set FPP_PADRAO = 5, IMPCOMP = 'N', TIPO_COMISSAO_SERVICOS = 0, "
                              "TIPOCOMI = 'F' where EMPRESA = 1",
                              "delete from PRODUTO_AGROTOXICO"});
        RegistrarOfertasAposVenda({});
        VendasTeste::TearDown();
    }
};

// What the handlers were asked to do, in call order. Comprovante starts at -1, so a value of 0 or
// more shows that the print handler ran.
struct TOfertasFeitas {
    std::vector<std::string> Chamadas;
    std::vector<std::string> Entradas;
    int Comprovante = -1;
};

// The handlers keep a reference to f, so f must outlive their registration. Assigning an empty
// record to f between two saves clears the log without registering again, because the object stays
// the same.
TOfertasAposVenda Registrar(TOfertasFeitas& f) {
    TOfertasAposVenda o;
    o.LancarCheques = [&f](TDMVendas& m) { f.Chamadas.push_back("cheques " + std::to_string(m.NumeroPedido())); };
    o.GerarBoletos = [&f](int n, int forma, rtl::TDateTime data) {
        f.Chamadas.push_back(rtl::Format("boletos %d %d %s", {n, forma, rtl::FormatDateTime("dd/mm/yyyy", data)}));
    };
    o.GerarReceituario = [&f](int n, int item) { f.Chamadas.push_back(rtl::Format("receituario %d %d", {n, item})); };
    o.ImprimirDocumentos = [&f](int n, const std::vector<std::string>& entradas, int comprovante) {
        f.Chamadas.push_back("imprimir " + std::to_string(n));
        f.Entradas = entradas;
        f.Comprovante = comprovante;
    };
    return o;
}

// What a stored sale offers: cheques of a new sale paid by cheque, boletos
// of boleto instalments, a prescription per agrochemical item, the quick
// print chooser; a re-save offers no cheques; nothing without the windows.
TEST_F(ComParametros, AStoredSaleOffersChequesBoletosPrescriptionsAndPrinting) {
    Preparar({"update PARAMETROS set FPP_PADRAO = 3, IMPCOMP = 'S' where EMPRESA = 1",
              "insert into PRODUTO_AGROTOXICO (CODIGO) values ('P2')"});
    NovaVenda(201, 2);
    NovoItem("P1", 1);
    NovoItem("P2", 1);
    // This first sale is saved before anything is registered; the same sale is repeated below with
    // the handlers in place.
    ASSERT_TRUE(dm->Gravar()) << "nothing is offered without the windows";

    TOfertasFeitas feitas;
    RegistrarOfertasAposVenda(Registrar(feitas));
    NovaVenda(201, 2);
    NovoItem("P1", 1);
    NovoItem("P2", 1);
    // Both answers are queued first because the questions come up inside Gravar. P2 was added
    // second, which is why the question names item 2.
    VendasTeste::dialogs->ExpectMessage("Deseja lançar os cheques?", ui::mrYes);
    VendasTeste::dialogs->ExpectMessage("Deseja gerar o Receituário Agronômico para o item 2 - ARGAMASSA", ui::mrYes);
    ASSERT_TRUE(dm->Gravar());
    const int n = Cab("NUMERO").AsInteger();
    // The comparison covers order as well as content. For a sale numbered 57 the log must be
    // "cheques 57", "receituario 57 2", "imprimir 57"; P1 is not in PRODUTO_AGROTOXICO and adds
    // nothing.
    EXPECT_EQ(feitas.Chamadas, (std::vector<std::string>{"cheques " + std::to_string(n),
                                                         rtl::Format("receituario %d 2", {n}),
                                                         "imprimir " + std::to_string(n)}));
    // Stops the test on a wrong size, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(feitas.Entradas.size(), 10u);
    EXPECT_EQ(feitas.Entradas.front(), "Imprimir comprovante");
    EXPECT_EQ(feitas.Entradas.back(), "Imprimir recibo");
    EXPECT_EQ(feitas.Comprovante, 2) << "a term sale without down payment: the empty receipt";

    // Saved again: no cheques; the boleto instalments ask for boletos.
    feitas = {};
    dm->Alterar();
    // Every instalment is changed to method 6, yet a single boletos call is expected for the whole
    // sale, carrying that 6.
    for (dm->TBPCVenda.First(); !dm->TBPCVenda.Eof(); dm->TBPCVenda.Next()) {
        dm->TBPCVenda.Edit();
        dm->Parc("FORMA_PAGAMENTO").SetAsInteger(6);
        dm->TBPCVenda.Post();
    }
    VendasTeste::dialogs->ExpectMessage("Deseja gerar os boletos bancários?", ui::mrYes);
    // The prescription question returns on the second save. Answered no, it leaves no
    // "receituario" entry in the log below.
    VendasTeste::dialogs->ExpectMessage("Deseja gerar o Receituário Agronômico para o item 2 - ARGAMASSA", ui::mrNo);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(feitas.Chamadas,
              (std::vector<std::string>{rtl::Format("boletos %d 6 %s", {n, rtl::FormatDateTime("dd/mm/yyyy", rtl::Date())}),
                                        "imprimir " + std::to_string(n)}));
}

// Adds employees with known service rates in two teams: 104 (rate 7) and 105 (rate 8) in team 1,
// 106 (rate 5) in team 2.
class Executores : public ComParametros {
protected:
    void SetUp() override {
        ComParametros::SetUp();
        // The rows are not removed at tear-down, so they are deleted here before being inserted
        // again under the same codes. Employees go before the people whose codes they share, and
        // are inserted after them.
        teste::Executar(*bd, {"delete from FUNCIONARIOS where CODIGO between 104 and 106",
                              "delete from PESSOAS where CODIGO between 104 and 106",
                              "delete from EQUIPES_FUNCIONARIOS where CODIGO in (1, 2)",
                              "insert into EQUIPES_FUNCIONARIOS (CODIGO, NOME_EQUIPE) values (1, 'MONTAGEM')",
                              "insert into EQUIPES_FUNCIONARIOS (CODIGO, NOME_EQUIPE) values (2, 'PINTURA')"});
        for (auto [codigo, nome, comissao, equipe] : {std::tuple{104, "CAIO", 7, 1}, std::tuple{105, "DIEGO", 8, 1},
                                                      std::tuple{106, "EVA", 5, 2}})
            teste::Executar(*bd, {rtl::Format("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (%d, '%s', 0)",
                                              {codigo, std::string(nome)}),
                                  rtl::Format("insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER, "
                                              "COMISSAOS, EQUIPE) values (%d, '%s', 'N', 'N', 0, %d, %d)",
                                              {codigo, std::string(nome), comissao, equipe})});
    }
    // Appends one item with a quantity of 1 and sets one further field. The product goes in first
    // because whether an executor is accepted depends on it. This name hides the base fixture's
    // one-argument Item, hence the qualified calls.
    void Item(const char* produto, const char* campo, int valor) {
        dm->TabelaDetalhe.Append();
        VendasTeste::Item("PRODUTO").SetAsString(produto);
        VendasTeste::Item("QUANT").SetAsFloat(1);
        VendasTeste::Item(campo).SetAsInteger(valor);
        dm->TabelaDetalhe.Post();
    }
    // The commission rows of sale n as item:employee=rate, separated by spaces: item 1 done by
    // employee 101 at 10 reads "1:101=10". The inner select fixes the order, so the text can be
    // compared directly; the cast drops the decimals from it.
    std::string Linhas(int n) {
        return Texto("select list(ITEM || ':' || FUNCIONARIO || '=' || cast(COMISSAO as integer), ' ') from "
                     "(select * from ITVENDA_COMISSAO where NUMERO = " + std::to_string(n) + " order by ITEM, FUNCIONARIO)");
    }
};

TEST_F(Executores, AnExecutorOfAServiceGetsItsRateAndOtherItemsNone) {
    Preparar({"update PARAMETROS set TIPO_COMISSAO_SERVICOS = 1, TIPOCOMI = 'F' where EMPRESA = 1"});
    NovaVenda(201, 1);
    Item("SERV", "FUNCIONARIO", 101);
    EXPECT_EQ(VendasTeste::Item("COMISSAO_EXECUTOR").AsFloat(), 10) << "the executor's service rate";
    // A product takes no executor unless executors on products are enabled.
    dm->TabelaDetalhe.Append();
    VendasTeste::Item("PRODUTO").SetAsString("P1");
    VendasTeste::Item("QUANT").SetAsFloat(1);
    // The refused assignment leaves the row in edit, so the Post below still stores the product,
    // without an executor. That is why the save yields a row for item 1 alone.
    EXPECT_THROW(VendasTeste::Item("FUNCIONARIO").SetAsInteger(104), std::exception) << "not a service";
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    const int n = Cab("NUMERO").AsInteger();
    EXPECT_EQ(Linhas(n), "1:101=10");

    // Another executor replaces the row; a removed item takes its rows.
    dm->Alterar();
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    VendasTeste::Item("FUNCIONARIO").SetAsInteger(105);
    dm->TabelaDetalhe.Post();
    // The last row is the product P1; deleting it leaves the service as item 1, now with employee
    // 105 and his rate of 8.
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Linhas(n), "1:105=8");
}

TEST_F(Executores, ATeamOfAServiceGetsOneRowPerMember) {
    Preparar({"update PARAMETROS set TIPO_COMISSAO_SERVICOS = 2, TIPOCOMI = 'F' where EMPRESA = 1"});
    NovaVenda(201, 1);
    Item("SERV", "EQUIPE_FUNCIONARIOS", 1);
    // The sum of the team's rates: 7 of employee 104 plus 8 of employee 105.
    EXPECT_EQ(VendasTeste::Item("COMISSAO_EXECUTOR").AsFloat(), 15);
    dm->TabelaDetalhe.Edit();
    VendasTeste::Item("EQUIPE_FUNCIONARIOS").SetAsInteger(2);
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Linhas(Cab("NUMERO").AsInteger()), "1:106=5") << "the first team's rows went at the save";
    EXPECT_EQ(VendasTeste::Item("NOME_EQUIPE").AsString(), "PINTURA");

    // With product rates the team mode counts as the executor mode.
    Preparar({"update PARAMETROS set TIPOCOMI = 'P' where EMPRESA = 1"});
    // The update touched TIPOCOMI alone, so TIPO_COMISSAO_SERVICOS is still 2 in the table; the
    // rebuilt module nevertheless answers 1.
    EXPECT_EQ(dm->ModoExecutores(), 1);
}

// The side rows of an order open with it and are saved and deleted with it.
TEST_F(ComParametros, SideRowsOpenWithTheOrderAndGoWithIt) {
    NovaVenda(201, 1, "S");
    NovoItem("SERV", 1);
    ASSERT_TRUE(dm->Gravar());
    const std::string n = Cab("NUMERO").AsString();
    EXPECT_EQ(Texto("select SITUACAO from ORDSERV where NUMERO = " + n), "0") << "the service order's own row";
    teste::Executar(*bd, {"insert into OBJETO_OS (ID, DESCRICAO, CLIENTE) values (9901, 'TRATOR', 201)",
                          "update ORDSERV set OBJETO_ID = 9901, SITUACAO = 1 where NUMERO = " + n,
                          "insert into ENTREGA (ID, TIPO, SITUACAO, MOTIVO_NAO_ENTREGA) values (9901, 1, 2, 4)",
                          "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE) values (9901, " + n +
                              ", 1, 1)"});
    // The rows above were written by SQL behind the module's back; locating the order again makes
    // its side datasets read them.
    ASSERT_TRUE(dm->Localizar("NUMERO", n));
    EXPECT_EQ(dm->dstOS.FieldByName("DESCRICAO")->AsString(), "TRATOR");
    EXPECT_EQ(dm->dstObjetoOS.RecordCount(), 1);
    // The stored values are the numbers inserted above (1, 2 and 4). DisplayText gives the wording
    // shown for them, so a change to the wording shows up here and not in the data.
    EXPECT_EQ(dm->QyEntregas.FieldByName("TIPO")->DisplayText(), "Transporte");
    EXPECT_EQ(dm->QyEntregas.FieldByName("SITUACAO")->DisplayText(), "Não entregue");
    EXPECT_EQ(dm->QyEntregas.FieldByName("MOTIVO_NAO_ENTREGA")->DisplayText(), "Endereço insuficiente");

    dm->Alterar();
    // Neither this dataset nor dstObjetoOS is posted before Gravar, so the checks below also
    // require the save to take in pending edits.
    dm->dstOS.Edit();
    dm->dstOS.FieldByName("ODOMETRO")->SetAsFloat(1234.5);
    dm->dstObjetoOS.Edit();
    dm->dstObjetoOS.FieldByName("MARCA")->SetAsString("VALMET");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Numero("select ODOMETRO from ORDSERV where NUMERO = " + n), 1234.5);
    // Joins the brand and the row count: "VALMET1" means the existing object was updated in place,
    // not stored a second time.
    EXPECT_EQ(Texto("select MARCA || count(*) from OBJETO_OS where ID = 9901 group by MARCA"), "VALMET1");

    teste::Executar(*bd, {"delete from ENTREGA where ID = 9901"});
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from ORDSERV where NUMERO = " + n), "0");
    teste::Executar(*bd, {"delete from OBJETO_OS where ID = 9901"});
}

// Choosing a client with returned cheques asks to list them (the client's
// document kept as digits, the issuer's formatted); the cheque offered after
// the sale is a received one of the sale's client, in the window the user may
// open.
TEST_F(ComParametros, ReturnedChequesOfTheClientAndTheSalesCheque) {
    teste::Executar(*bd, {"insert into EMITENTES (CPFCNPJ, NOMERAZAO) values ('111.444.777-35', 'CLIENTE CARLOS')",
                          "insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, EMITENTE, VALOR, JUROS, DESCONTO, "
                          "NUMCHEQUE) values (950, 'R', 2, '111.444.777-35', 80, 5, 0, 1)"});
    // The total is the cheque's 80 plus JUROS of 5, with a DESCONTO of 0. It is queued before
    // NovaVenda, which sets client 201 and so triggers the question.
    VendasTeste::dialogs->ExpectMessage(
        "Há 1 cheque(s) devolvido(s) para este CPF/CNPJ, no valor total de R$ 85,00. Deseja listá-los?", ui::mrNo);
    NovaVenda(201, 1);
    EXPECT_EQ(dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
    Cab("CLIENTE").SetAsInteger(202);   // no document: nothing asked

    int aberturas = 0;
    std::string tipo, cliente;
    // Stands in for the cheque window: it copies the fields while the module is open and returns
    // without saving.
    RegistrarCadastroModulo("Cadastro1", [&](TDMCadastro& m, bool) {
        ++aberturas;
        tipo = m.TabelaPrincipal.FieldByName("TIPO")->AsString();
        cliente = m.TabelaPrincipal.FieldByName("NOME_CLIENTE")->AsString();
    });
    LancarChequesDaVenda(*dm);
    EXPECT_EQ(aberturas, 0) << "no main window: the user may not open the cheques";

    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    new TMenuPrincipal(*principal);
    // Makes the screen known to the menu, which the second call needs before it opens the cheque.
    // The factory may return null because the callback registered above does the window's part.
    RegistrarTela("Cadastro1", TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; },
                                     {}});
    LancarChequesDaVenda(*dm);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(tipo, "R");
    // The sale was moved from client 201 to 202 above, so the cheque must carry the current
    // client's name and not the first one's.
    EXPECT_EQ(cliente, "CLIENTE DORA");
    // The one row is the returned cheque inserted at the start.
    EXPECT_EQ(Texto("select count(*) from CHEQUES"), "1") << "the window left without a save stores nothing";
    dm->Desistir();
    ui::Free(principal);
    LimparRegistrosMenu();
    // The callback refers to locals of this test, so it must not stay registered.
    RegistrarCadastroModulo("Cadastro1", {});
    // A returned cheque left behind would bring up the question again in a later test that chooses
    // client 201.
    teste::Executar(*bd, {"delete from CHEQUES", "delete from EMITENTES"});
}

}  // namespace
