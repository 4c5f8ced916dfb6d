// Transfers and remittances: the item's value and total kept consistent,
// the quantity rules, renumbering, a bundle, the note attached, the stock,
// and the return of a remittance less what its note's sales took.
#include "business/sales/TransferenciasDados.h"

#include <gtest/gtest.h>

#include "business/products/EdicaoSeriacaoProduto.h"
#include "business/sales/PreviaTeste.h"
#include "business/sales/UnitTransf.h"
#include "business/sales/VendasTeste.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/AbrirCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/FiltrosTeste.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

using teste::Reais;

// Child rows go before their parents: items before transfers, and the links to notes before the
// notes and sales they join. SetUp and TearDown both call this, so a test that stopped halfway
// leaves nothing for the next. Notes and sales are deleted only from 9400 to 9499 and bundles only
// at code 94, so new test rows should take numbers in those ranges.
void LimparTransferencias(db::TIBDatabase& bd) {
    Executar(bd, {"delete from ITTRANSF", "delete from TRANSFERENCIA", "delete from VENDAS_NOTASFISCAIS",
                  "delete from NF_NFE", "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9400 and 9499",
                  "delete from VENDAS where NUMERO between 9400 and 9499",
                  "delete from COMPRAS where TIPO = 'RR'", "delete from ITPACOTES where CODIGO = 94",
                  "delete from PACOTES where CODIGO = 94", "update PARAMETROS set ATUITEXC = 'N' where EMPRESA = 1"});
    // With no stored value the return deducts the sales. One test stores 0 here and relies on this
    // call to bring that default back.
    ExcluirConfiguracao("tranferencias.gerar_retorno.abater_vendas", &bd);
}

// Fixture around one data module on the shared sales database. The module is driven directly,
// without its window, so field assignments run the same validations a user would meet.
class Transferencias : public ui::UiTest {
protected:
    // The tables are emptied before the module is created, so it starts with no transfers. The
    // user is a master one because attaching a note depends on that; tests that need another user
    // change it themselves.
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVendas();
        LimparTransferencias(*bd);
        LimparUsuario(Usuario);
        Usuario.Codigo = 101;
        Usuario.Master = 1;
        dm = ui::New<TDMTransferencias>(nullptr, bd);
    }
    // The module is freed before its tables are emptied. The purchase register's callback holds a
    // pointer to this fixture, so it is unregistered here, before the object goes away.
    void TearDown() override {
        ui::Free(dm);
        LimparTransferencias(*bd);
        LimparRegistrosMenu();
        RegistrarCadastroModulo("EntradasCompras1", nullptr);
        LimparUsuario(Usuario);
        ui::UiTest::TearDown();
    }
    // Stock as the database holds it now, not as the module sees it. The value comes back as text,
    // so a decimal comma is turned into a point before conversion; an empty result counts as 0.
    double Estoque(const std::string& produto) {
        std::string v = Valor(*bd, "select ESTOQUEC from PRODUTOS where CODIGO = '" + produto + "'");
        for (char& c : v)
            if (c == ',') c = '.';
        return v.empty() ? 0 : rtl::TextToNumber(v);
    }
    // Field of the current transfer. Assigning to it runs the module's validation, so it may throw
    // or open a dialog.
    db::TField& Cab(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& Item(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    // The product goes first because it fills the description and unit that the quantity is then
    // checked against. Post brings the header's totals up to date, and the new item stays current
    // for the caller to inspect.
    void NovoItem(const char* produto, double quant) {
        dm->TabelaDetalhe.Append();
        Item("PRODUTO").SetAsString(produto);
        Item("QUANT").SetAsFloat(quant);
        dm->TabelaDetalhe.Post();
    }
    // Passes only when the action throws an rtl::Exception with exactly this text. Another kind of
    // exception leaves the helper and fails the test by itself.
    void Recusa(const std::function<void()>& acao, const std::string& mensagem) {
        try {
            acao();
            ADD_FAILURE() << "accepted; expected: " << mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.what(), mensagem);
        }
    }
    // The purchase register as the menu offers it; the entry it is opened on
    // is read into Itens.
    void RegistroCompras() {
        // The screen's factory returns null, so no window is created. The module callback below
        // takes its place and sees the entry that GerarRetorno prepared. This must run before
        // GerarRetorno is called.
        teste::NovoMenuPrincipal();
        RegistrarTela("EntradasCompras1",
                      TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; }, {}});
        RegistrarCadastroModulo("EntradasCompras1", [this](TDMCadastro& c, bool) {
            // Cleared on every opening, so a second return in the same test is compared alone and
            // not added to the first.
            Itens.clear();
            Observacoes = c.TabelaPrincipal.FieldByName("OBSERVACOES")->AsString();
            EXPECT_EQ(c.TabelaPrincipal.FieldByName("TIPO")->AsString(), "RR");
            db::TDataSet& d = dynamic_cast<TDMCadastro1xN&>(c).TabelaDetalhe;
            // An item reads as product/quantity/total: 6 units of P1 worth 12.00 become "P1/6/12".
            for (d.First(); !d.Eof(); d.Next())
                Itens.push_back(d.FieldByName("PRODUTO")->AsString() + "/" + d.FieldByName("QUANT")->AsString() +
                                "/" + d.FieldByName("VALORTOTAL")->AsString());
        });
    }
    // A stored remittance to client 201 of the items, its note 9401 with the
    // NF-e key, and a sale of the quantity of P1 tied to a note that
    // references that key.
    int RemessaVendida(std::initializer_list<double> itens, double vendido) {
        // Novo starts a transfer as "S", so the kind is changed before any item is typed.
        dm->Novo();
        Cab("TIPO").SetAsString("R");
        Cab("PESSOA").SetAsInteger(201);
        for (double q : itens) {
            NovoItem("P1", q);
            dm->TabelaDetalhe.Edit();
            // The item is edited again to force 2.00 per unit whatever the product's own price: 10
            // units total 20.00. The expected totals of the returns rest on this.
            Item("VALORTOTAL").SetAsCurrency(Reais(q * 2));
            dm->TabelaDetalhe.Post();
        }
        // An NF-e access key has 44 digits. The same key on note 9401 and in the reference made by
        // note 9402 is what ties the sale to this remittance.
        const std::string chave(44, '7');
        // Note 9401 is the remittance's and 9402 the sale's. The sale is also numbered 9401, but
        // that is a sale number, unrelated to the note with the same id.
        Executar(*bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, NFE_CHAVE) values (9401, 321, 0, '" +
                           chave + "')",
                       "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (9402, 322, 0)",
                       "insert into NF_NFE (ID_NOTAFISCAL, CHAVE_NFE) values (9402, '" + chave + "')",
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9401, 'V', current_date, "
                       "202, 101)",
                       "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) "
                       "values (9401, 1, 'P1', " + std::to_string(vendido) + ", 'UN', 1, 1, 1)",
                       "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (9401, 9402)"});
        // The note is attached while the transfer is still being edited, so Gravar stores both
        // together.
        dm->AtribuirNotaFiscal(9401);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    teste::TPastasTemporarias pastas;
    db::TIBDatabase* bd = nullptr;
    // Created in SetUp and freed in TearDown; a window opened on it must be freed before then.
    TDMTransferencias* dm = nullptr;
    std::vector<std::string> Itens;
    std::string Observacoes;
};

// Checks both directions of the calculation. A total of 10.00 for 3 units gives 3.3333 each. A
// typed unit value of 1.2346 gives 3.7038, rounded to 3.70, and the unit value is then
// recalculated as 3.70 / 3 = 1.2333, so the two agree again.
TEST_F(Transferencias, ValorUnitarioETotalSeAcompanham) {
    dm->Novo();
    EXPECT_EQ(Cab("TIPO").AsString(), "S");
    EXPECT_EQ(Cab("MODELO").AsString() + "/" + Cab("SERIE").AsString(), "01/1");
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("P2");
    EXPECT_EQ(Item("DESCRICAO").AsString(), "ARGAMASSA");
    EXPECT_EQ(Item("UNIDADE").AsString(), "UN");
    Item("QUANT").SetAsFloat(3);
    Item("VALORTOTAL").SetAsCurrency(Reais(10));
    EXPECT_EQ(Item("PCUSTO").AsCurrency(), Reais(3.3333));
    Item("PCUSTO").SetAsCurrency(Reais(1.2346));
    EXPECT_EQ(Item("VALORTOTAL").AsCurrency(), Reais(3.70));
    EXPECT_EQ(Item("PCUSTO").AsCurrency(), Reais(1.2333)) << "re-derived from the rounded total";
    dm->TabelaDetalhe.Post();
    // The header's sums are read after Post, which is when the item counts in them.
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Reais(3.70));
    EXPECT_EQ(Cab("QUANTIDADE").AsFloat(), 3);
    // The value by the setting: the cash price.
    GravarConfiguracao("transferencia.preco_custo", TipoConfigInteiro, rtl::Variant(1), bd);
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("P2");
    EXPECT_EQ(Item("PCUSTO").AsCurrency(), Reais(50));
    dm->TabelaDetalhe.Cancel();
    // The common cleanup does not remove this setting, so it is deleted here; otherwise later
    // tests would price their items by the cash price.
    ExcluirConfiguracao("transferencia.preco_custo", bd);
    dm->Desistir();
}

// A description typed over the item's: the product search on it; a search
// given up leaves the product and its description.
TEST_F(Transferencias, DescricaoDigitadaProcuraOProduto) {
    dm->Novo();
    dm->TabelaDetalhe.Append();
    // The answer is queued before the assignment because the search opens inside SetAsString,
    // before that call returns.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "P2"));
    Item("DESCRICAO").SetAsString("ARGAM");
    EXPECT_EQ(Item("PRODUTO").AsString(), "P2");
    EXPECT_EQ(Item("DESCRICAO").AsString(), "ARGAMASSA");
    // After a cancelled search the typed text must not stay: the field goes back to the
    // description of P2.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    Item("DESCRICAO").SetAsString("NADA ASSIM");
    EXPECT_EQ(Item("PRODUTO").AsString(), "P2");
    EXPECT_EQ(Item("DESCRICAO").AsString(), "ARGAMASSA");
    dm->TabelaDetalhe.Cancel();
    dm->Desistir();
}

TEST_F(Transferencias, QuantidadeUnidadeEEstoque) {
    dm->Novo();
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("P1");
    // The three refusals leave the item on P1 with its edit still open, which the stock steps
    // below depend on.
    Recusa([&] { Item("QUANT").SetAsFloat(1000001); }, "Quantidade inválida");
    Recusa([&] { Item("UNIDADE").SetAsString("KG"); }, "Unidade KG inválida para este item");
    Recusa([&] { Item("PRODUTO").SetAsString("NADA"); }, "Produto 'NADA' não encontrado");
    // More than the stock of an outgoing transfer: a warning, the quantity kept.
    const double estoque = Estoque("P1");
    dialogs->ExpectMessage("Estoque insuficiente. Estoque atual:", ui::mrOk, ui::mtWarning);
    Item("QUANT").SetAsFloat(estoque + 5);
    EXPECT_EQ(Item("QUANT").AsFloat(), estoque + 5);
    // Replaces the excessive quantity before posting, so what is stored takes 2 units from the
    // stock and not the stock plus 5.
    Item("QUANT").SetAsFloat(2);
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Estoque("P1"), estoque - 2) << "an outgoing transfer takes stock";
    // The comma runs Alterar first, which puts the stored transfer back in edit mode; the print is
    // then refused. Desistir below leaves that mode.
    Recusa([&] { dm->Alterar(), dm->ImprimirListagem(); }, "Dados em edição");
    dm->Desistir();
}

// Deletes the middle one of three items under both values of ATUITEXC. With "S" the gap closes and
// items 1 and 3 become 1 and 2; with "N" they keep their numbers.
TEST_F(Transferencias, RenumeracaoAoExcluir) {
    for (const char* renumerar : {"S", "N"}) {
        SCOPED_TRACE(renumerar);
        Executar(*bd, {std::string("update PARAMETROS set ATUITEXC = '") + renumerar + "' where EMPRESA = 1"});
        dm->Novo();
        for (int i = 0; i < 3; ++i) NovoItem("P2", 1);
        dm->TabelaDetalhe.First();
        // First and Next put the cursor on item 2, the one to delete.
        dm->TabelaDetalhe.Next();
        dm->TabelaDetalhe.Delete();
        std::string itens;
        for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
            itens += Item("ITEM").AsString() + ",";
        EXPECT_EQ(itens, std::string(renumerar) == "S" ? "1,2," : "1,3,");
        NovoItem("P2", 1);
        // The next number follows the highest in use, not the count. With "N" items 1 and 3
        // remain, so the new one is 4, where counting would give 3 and repeat a number.
        EXPECT_EQ(Item("ITEM").AsInteger(), std::string(renumerar) == "S" ? 3 : 4);
        EXPECT_EQ(Cab("QUANTIDADE").AsFloat(), 3);
        dm->Desistir();
    }
}

TEST_F(Transferencias, PacoteNaTransferencia) {
    // Fixed pricing: 2 P1 at 4.50 and 1 P2 at 40.00, twice.
    Executar(*bd, {"insert into PACOTES (CODIGO, DATA, DESCRICAO, VALORTOTAL, TIPO_PRECIFICACAO) values (94, "
                   "current_date, 'KIT OBRA', 49, 0)",
                   "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values "
                   "(94, 1, 'P1', 2, 'UN', 4.5)",
                   "insert into ITPACOTES (CODIGO, ITEM, PRODUTO, QUANTIDADE, UNIDADE, VALORUNIT) values "
                   "(94, 2, 'P2', 1, 'UN', 40)"});
    dm->Novo();
    // Two bundles double each quantity: 4 P1 at 4.50 make 18.00 and 2 P2 at 40.00 make 80.00,
    // hence the header's 98.00.
    dm->InserirPacote(94, 2);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    dm->TabelaDetalhe.First();
    EXPECT_EQ(Item("QUANT").AsFloat(), 4);
    EXPECT_EQ(Item("VALORTOTAL").AsCurrency(), Reais(18));
    EXPECT_EQ(Item("PCUSTO").AsCurrency(), Reais(4.5));
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Reais(98));
    dm->Desistir();
    // Original pricing: the transfer's own values.
    Executar(*bd, {"update PACOTES set TIPO_PRECIFICACAO = 1 where CODIGO = 94"});
    dm->Novo();
    dm->InserirPacote(94, 1);
    dm->TabelaDetalhe.First();
    // Only the difference from the bundle's 4.50 is checked, so the test does not depend on the
    // product's own price.
    EXPECT_NE(Item("PCUSTO").AsCurrency(), Reais(4.5));
    dm->Desistir();
}

TEST_F(Transferencias, ListagemEDemonstrativoDaRemessa) {
    // The 10 units at 2.00 give the "20,00" looked for in both reports.
    const int n = RemessaVendida({10}, 4);
    for (const char* nome : {"ListagemTransf1", "Transferencia3"}) {
        const std::string texto = teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "transferencias", nome, [&] {
            if (std::string(nome) == "ListagemTransf1")
                dm->ImprimirListagem();
            else
                dm->ImprimirDemonstrativoRetorno();
        });
        for (const std::string& esperado : {std::string("CAL HIDRATADA 20KG"), std::string("CLIENTE CARLOS"),
                                            rtl::Format("%7.7d", {n}), std::string("20,00")})
            EXPECT_NE(texto.find(esperado), std::string::npos) << nome << ": " << esperado << "\n" << texto;
    }
    dm->Alterar();
    Recusa([&] { dm->ImprimirListagem(); }, "Dados em edição");
    dm->Desistir();
    // The period listing, complete and simplified, of remittances in an open
    // period; a period without them lists none.
    const auto periodo = [&](int tipo, rtl::TDateTime inicio, rtl::TDateTime fim) {
        // A number of 0 sets no filter: the remittance is found below although its own number is
        // not 0.
        return teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "transferencias", "Transferencia1", [&] {
            TParametroArray par;
            AdicionarParametro(par, "TIPO_RELATORIO", rtl::Variant(tipo));
            AdicionarParametro(par, "TIPO", rtl::Variant(std::string("R")));
            AdicionarParametro(par, "NUMERO", rtl::Variant(0));
            AdicionarParametro(par, "PESSOA", rtl::Variant(201));
            AdicionarParametro(par, "DATA_INICIAL", rtl::Variant::FromDate(inicio));
            AdicionarParametro(par, "DATA_FINAL", rtl::Variant::FromDate(fim));
            DMRelatorio().Executar("Transferencia1", par, true, 1, false, TZoomRelatorio::PaginaInteira);
        });
    };
    const std::string completo = periodo(0, rtl::TDateTime(0), rtl::TDateTime(2958465));
    EXPECT_NE(completo.find(rtl::Format("%7.7d", {n})), std::string::npos) << completo;
    EXPECT_NE(completo.find("001 P1 CAL HIDRATADA 20KG 10 UN 20,00"), std::string::npos) << completo;
    // Start and end are both today and the remittance is still listed, so the period includes its
    // end days.
    const std::string simples = periodo(1, rtl::Date(), rtl::Date());
    EXPECT_NE(simples.find(rtl::Format("%7.7d", {n})), std::string::npos) << simples;
    EXPECT_EQ(simples.find("10 UN"), std::string::npos) << simples;
    // The period ends yesterday, so the remittance made by this test falls outside it.
    const std::string vazio = periodo(0, rtl::IncDay(rtl::Date(), -9), rtl::IncDay(rtl::Date(), -1));
    EXPECT_EQ(vazio.find("CAL HIDRATADA"), std::string::npos) << vazio;
}

TEST_F(Transferencias, RetornoDaRemessaAbateAsVendasDaNota) {
    RegistroCompras();
    // Of the 10 units sent 4 were sold, so 6 come back, worth 12.00 at 2.00 each.
    const int n = RemessaVendida({10}, 4);
    EXPECT_EQ(Valor(*bd, "select NOTAFISCAL || '/' || ID_NOTAFISCAL from TRANSFERENCIA"), "321/9401")
        << "the note's id is kept for the return";
    dm->GerarRetorno();
    EXPECT_EQ(Itens, (std::vector<std::string>{"P1/6/12"}));
    EXPECT_EQ(Observacoes, rtl::Format("Retorno referente à remessa Nº %7.7d, NF 0000321", {n}));
    // Without deducting the sales, everything comes back.
    GravarConfiguracao("tranferencias.gerar_retorno.abater_vendas", TipoConfigBooleano, rtl::Variant(0), bd);
    // The same stored remittance is returned again, now whole: 10 units for 20.00.
    dm->GerarRetorno();
    EXPECT_EQ(Itens, (std::vector<std::string>{"P1/10/20"}));
}

// The sold quantity is shared between items of the same product, in item order. Of 12 sold, the
// first item takes 10 and leaves 2; the second returns 5 - 2 = 3, worth 6.00. The first item has
// nothing to return and is absent from the entry.
TEST_F(Transferencias, RetornoDeDoisItensDoMesmoProduto) {
    RegistroCompras();
    RemessaVendida({10, 5}, 12);
    std::vector<std::string> progresso;
    dm->AoProgredir = [&](const std::string& status, int posicao, int total) {
        const std::string visto = total < 0 ? "fim" : status + " @" + std::to_string(posicao) + "/" + std::to_string(total);
        // Equal reports in a row are kept once, so the test checks the sequence of steps and not
        // how often each is announced.
        if (progresso.empty() || progresso.back() != visto) progresso.push_back(visto);
    };
    dm->GerarRetorno();
    EXPECT_EQ(Itens, (std::vector<std::string>{"P1/3/6"})) << "the first item used up by the sales";
    EXPECT_EQ(progresso, (std::vector<std::string>{"Gerando tabela de retorno @0/0",
                                                   "Processando item 1 de 2: P1 - CAL HIDRATADA 20KG @1/2",
                                                   "Processando item 2 de 2: P1 - CAL HIDRATADA 20KG @2/2", "fim"}));
    TDadosRetornoArray vendidos{{"P1", 12}};
    // AbaterVendas changes the map it receives, so the order of these calls matters. This one uses
    // 10 of the 12 units and leaves 2 for the next.
    EXPECT_EQ(AbaterVendas(vendidos, "P1", 10, 1), 0);
    // Factor 12 makes one box hold 12 base units; less 2 sold, 10 remain, returned as 10 / 12 of a
    // box.
    EXPECT_EQ(AbaterVendas(vendidos, "P1", 1, 12), 10.0 / 12) << "a box of 12 less the 2 units left sold";
    // A product without sales in the map comes back whole.
    EXPECT_EQ(AbaterVendas(vendidos, "P2", 4, 1), 4);
}

// A serial product's item takes the serial chosen in the dialog and a
// quantity of 1; cancelling keeps it; other products ask nothing.
TEST_F(Transferencias, NumeroDeSerieEscolhidoNoDialogo) {
    RegistrarBancoPrincipal([this] { return bd; });
    // The common cleanup does not delete this product or its serial, so the statements update
    // existing rows and can run again on the same database.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, PVISTA, SERIACAO) values ('PS', 'MOTOSSERRA', 1, 'UN', 1, 900, 700, 1) "
                   "matching (CODIGO)",
                   "update or insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_VALIDADE) values ('PS', 'S-MAIO', "
                   "'2027-05-31') matching (CODIGO, NUMERO_SERIE)"});
    dm->Novo();
    Cab("TIPO").SetAsString("R");
    dm->TabelaDetalhe.Append();
    // A value the dialog would not give, so the later comparison with an empty text proves the
    // callback ran.
    std::string mostrado = "?";
    dialogs->ExpectModal("dlgSeriacaoProduto", [&](ui::TCustomForm& janela) {
        auto& dlg = dynamic_cast<TdlgSeriacaoProduto&>(janela);
        EXPECT_EQ(dlg.FrameSeriacao->Modo(), 2) << "choosing an existing serial";
        mostrado = dlg.FrameSeriacao->GetNumeroSerie();
        dlg.FrameSeriacao->SetNumeroSerie("S-MAIO");
        dlg.btnOk->Click();
    });
    // Assigning a serial product opens the dialog at once, within this call.
    Item("PRODUTO").SetAsString("PS");
    EXPECT_EQ(mostrado, "");
    EXPECT_EQ(Item("NUMERO_SERIE").AsString(), "S-MAIO");
    EXPECT_EQ(Item("QUANT").AsFloat(), 1);
    dm->TabelaDetalhe.Post();
    dialogs->ExpectModal("dlgSeriacaoProduto", [&](ui::TCustomForm& janela) {
        auto& dlg = dynamic_cast<TdlgSeriacaoProduto&>(janela);
        mostrado = dlg.FrameSeriacao->GetNumeroSerie();
        dlg.btnCancelar->Click();
    });
    dm->SolicitarNumeroSerie();
    EXPECT_EQ(mostrado, "S-MAIO") << "the dialog starts on the item's serial";
    EXPECT_EQ(Item("NUMERO_SERIE").AsString(), "S-MAIO");
    // No dialog is expected here, and the empty serial shows that nothing carries over from the
    // previous item.
    NovoItem("P2", 2);
    EXPECT_EQ(Item("NUMERO_SERIE").AsString(), "");
    EXPECT_EQ(Item("QUANT").AsFloat(), 2);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select NUMERO_SERIE || '/' || QUANT from ITTRANSF where PRODUTO = 'PS'"), "S-MAIO/1.0000");
    // TearDown does not undo this registration, whose lambda points to this fixture.
    RegistrarBancoPrincipal({});
}

// "Por período..." of the transfers' reports: the kind, the number and the
// recipient reach the report; a new selection starts over.
TEST_F(Transferencias, RelatorioPorPeriodoPeloMenu) {
    RegistrarBancoPrincipal([this] { return bd; });
    const int n = RemessaVendida({10}, 4);
    auto* menu = teste::NovoMenuPrincipal();
    RegistrarTelaTransferencias();
    menu->Item("PorPerodo5")->Click();
    auto* f = ui::Screen().FindForm<TFormSETransf1>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Transferências - Seleção");
    EXPECT_EQ(f->cbTipo->Text(), "Saída");
    EXPECT_EQ(f->frameTransferencia->GetNumero(), 0);
    const auto relatorio = [&] {
        return teste::TextoDaPrevia(*dialogs, *bd, pastas.raiz, "transferencias", "Transferencia1",
                                    [&] { f->BtVisualizar->Click(); });
    };
    EXPECT_EQ(relatorio().find(rtl::Format("%7.7d", {n})), std::string::npos) << "a remittance is no outgoing transfer";
    f->cbTipo->UserSelect(1);
    // The number, recipient and kind filters apply together: with the same number but recipient
    // 202, the remittance is no longer found.
    f->frameTransferencia->SetNumero(n);
    f->frameDestinatario->SetCodigo(201);
    f->RGTipoRel->SetItemIndex(1);
    std::string texto = relatorio();
    EXPECT_NE(texto.find(rtl::Format("%7.7d", {n})), std::string::npos) << texto;
    EXPECT_EQ(texto.find("10 UN"), std::string::npos) << "simplified: " << texto;
    f->frameDestinatario->SetCodigo(202);
    texto = relatorio();
    EXPECT_EQ(texto.find(rtl::Format("%7.7d", {n})), std::string::npos) << "another recipient: " << texto;
    f->NovaSelecao();
    EXPECT_EQ(f->frameTransferencia->GetNumero(), 0);
    EXPECT_EQ(f->cbTipo->Text(), "Saída");
    EXPECT_EQ(f->frameDestinatario->GetCodigo(), 0);
    ui::Free(f);
    LimparRegistrosMenu();
    RegistrarBancoPrincipal({});
}

TEST_F(Transferencias, NotaSoParaQuemPode) {
    // A new transfer has no note yet, so it may receive one. Once a note is attached, being in
    // edit mode is not enough and the user must be a master one.
    dm->Novo();
    EXPECT_TRUE(dm->PodeAtribuirNotaFiscal());
    Executar(*bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (9403, 323, 0)"});
    dm->AtribuirNotaFiscal(9403);
    Usuario.Master = 0;
    EXPECT_FALSE(dm->PodeAtribuirNotaFiscal()) << "another user keeps the note attached";
    Usuario.Master = 1;
    EXPECT_TRUE(dm->PodeAtribuirNotaFiscal());
    dm->Desistir();
}

// The note of a transfer is generated with the origin kind of its type.
TEST_F(Transferencias, NotaPeloTipoDeOrigem) {
    // Records each request and answers false, so no real note is generated and the test sees just
    // the number and origin kind passed.
    struct TGeracaoTeste : TGeracaoNotaVenda {
        std::vector<std::pair<int, int>> Pedidas;
        bool GerarNota(int Numero, int TipoOrigem, TNotaGeradaVenda&) override {
            Pedidas.emplace_back(Numero, TipoOrigem);
            return false;
        }
        void AbrirNota(int, int) override {}
    };
    auto geracao = std::make_shared<TGeracaoTeste>();
    RegistrarGeracaoNotaVenda(geracao);
    teste::NovoMenuPrincipal();
    RegistrarTela("NotasFiscais1", TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; }, {}});
    dm->Novo();
    NovoItem("P2", 1);
    ASSERT_TRUE(dm->Gravar());
    const int n = Cab("NUMERO").AsInteger();
    dm->GerarNotaFiscal();
    // The same transfer is reopened to change its kind, so both requests carry the same number and
    // differ only in origin: 3 for "S", then 4 for "R".
    dm->Alterar();
    Cab("TIPO").SetAsString("R");
    ASSERT_TRUE(dm->Gravar());
    dm->GerarNotaFiscal();
    EXPECT_EQ(geracao->Pedidas, (std::vector<std::pair<int, int>>{{n, 3}, {n, 4}}));
    // Removes the fake generator so that later tests do not use it.
    RegistrarGeracaoNotaVenda(nullptr);
}

// The window from the main menu: the kind chosen in its list, an item
// typed, the buttons of a stored remittance.
TEST_F(Transferencias, PelaJanelaDoMenu) {
    auto* menu = teste::NovoMenuPrincipal();
    // Makes the menu open the window on this fixture's module, so Cab and Item read the same
    // records the window shows.
    teste::TelaNoModulo<TFormTransferencias>("ransferncias1", dm);
    menu->Item("ransferncias1")->Click();
    auto* f = ui::Screen().FindForm<TFormTransferencias>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    EXPECT_TRUE(f->edData->Focused());
    EXPECT_EQ(f->cbTipo->Text(), "Saída");
    EXPECT_FALSE(f->btnGerarRetorno->Enabled());
    f->cbTipo->UserSelect(1);
    EXPECT_EQ(Cab("TIPO").AsString(), "R");
    // The button follows the kind chosen in the list, before the remittance is even stored.
    EXPECT_TRUE(f->btnGerarRetorno->Enabled());
    Cab("PESSOA").SetAsInteger(201);
    NovoItem("P2", 2);
    f->BtGravar->Click();
    EXPECT_FALSE(dm->CabecalhoEmEdicao());
    // No price was typed: the 60.00 is 2 units at the 30.00 the module took from the product.
    EXPECT_EQ(Valor(*bd, "select TIPO || '/' || VALORTOTAL from TRANSFERENCIA"), "R/60.0000") << "2 at the replacement cost";
    EXPECT_TRUE(f->btnGerarNotaFiscal->Enabled());
    EXPECT_TRUE(f->Imprimirdemonstrativo1->Enabled());
    // The window works on the module, so it goes first; TearDown frees the module afterwards.
    ui::Free(f);
    LimparRegistrosMenu();
}

#ifdef QUARV_TESTE_QT
// Does not derive from the fixture above, so its tests create, clean and free what they use
// themselves.
class FormTransferenciasJanela : public ui::qt::QtUiTest {};

TEST_F(FormTransferenciasJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVendas();
    LimparTransferencias(bd);
    auto* dm = ui::New<TDMTransferencias>(nullptr, &bd);
    auto* f = ui::New<TFormTransferencias>(nullptr, dm, false);
    f->Show();
    f->BtNovo->Click();
    dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(201);
    for (const char* p : {"P1", "P2"}) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(p);
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(1);
        dm->TabelaDetalhe.Post();
    }
    // Lets pending events, painting included, be handled before the image is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormTransferencias.png"));
    // Ends the edit without storing, then the window is freed before the module it displays.
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
    LimparTransferencias(bd);
}

TEST_F(FormTransferenciasJanela, SelecaoPorPeriodo) {
    db::TIBDatabase& bd = teste::BaseVendas();
    // This window receives no database or module, so the main database is registered for it and
    // unregistered at the end.
    RegistrarBancoPrincipal([&bd] { return &bd; });
    auto* f = ui::New<TFormSETransf1>(nullptr);
    f->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormSETransf1.png"));
    ui::Free(f);
    RegistrarBancoPrincipal({});
}
#endif

}  // namespace
