// Stock adjustments as a user makes them: the window from the main menu, the
// access code, barcode readings of units and boxes, removals, the save and
// the stock it leaves; zeroing a section; the stock recalculation.
#include "business/products/AjusteDados.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "common/PastasTeste.h"
#include "business/products/RecalcularEstoque.h"
#include "business/products/UnitAjuste.h"
#include "common/MenuPrincipal.h"
#include "common/Senhas.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/UnitSenha.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "schema/EsquemaTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class AjusteEstoque : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        DefinirIteracoesSenha(IteracoesSenhaMinimo);
        RegistrarBancoPrincipal([this] { return bd; });
        // A product sold by the unit and by the box of 12 (the box with a
        // barcode of its own), 24 units in stock since January.
        Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (56, 'ESTOQUE DOS TESTES') matching (CODIGO)",
                       "delete from ITAJUSTE where PRODUTO starting with 'AJ-'",
                       "delete from AJUSTE A where not exists(select 1 from ITAJUSTE I where I.NUMERO = A.NUMERO)",
                       "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO, PCOMPRA, PVISTA, CODIGO_BARRAS) values ('AJ-1', 'PARAFUSO SEXTAVADO', 56, "
                       "'UN', 1, 7001, 1.5, 2.5, '7890000000024') matching (CODIGO)",
                       "update or insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS) "
                       "values ('AJ-1', 'CX', 12, '7890000000017') matching (PRODUTO, UNIDADE)",
                       "insert into AJUSTE (NUMERO, DATA) values (-56, '2026-01-05')",
                       "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, "
                       "ESTOQUEREAL) values (-56, 1, 'AJ-1', 'UN', 1, 0, 24)",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (56, "
                       "'CONFERENTE DO ESTOQUE', 0) matching (CODIGO)",
                       "update PARAMETROS set SENHAAJUSTE = '" + GerarHashSenha("4321") + "'"});
        // The user who counts.
        Usuario.Codigo = 56;
    }
    void TearDown() override {
        Executar(*bd, {"update PARAMETROS set SENHAAJUSTE = null"});
        RegistrarBancoPrincipal({});
        DefinirIteracoesSenha(IteracoesSenhaPadrao);
        teste::TesteProdutos::TearDown();
    }
    std::string Estoque(const std::string& codigo) {
        return Valor(*bd, "select cast(ESTOQUEC as integer) from PRODUTOS where CODIGO = '" + codigo + "'");
    }
    // The access-code dialog answered with the code.
    void Codigo(const std::string& codigo) {
        dialogs->ExpectModal("FormSenha", [codigo](ui::TCustomForm& f) {
            auto& d = static_cast<TFormSenha&>(f);
            ui::TypeText(d.edCodigoAcesso, codigo);
            d.btnOk->Click();
        });
    }
    // One reading typed into the big edit and entered.
    static void Ler(TFormAjuste& f, const std::string& texto) {
        f.edProduto->SetFocus();
        ui::TypeText(f.edProduto, texto);
        ui::SendKeyPress(f.edProduto, U'\r');
    }
};

TEST_F(AjusteEstoque, UmaContagemLidaPeloCodigoDeBarrasPelaJanelaDoMenu) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    RegistrarTelasAjuste();
    // The program's window on the test's database.
    menu->Item("AjustedeEstoque1")->Click();
    auto* f = ui::Screen().FindForm<TFormAjuste>();
    ASSERT_NE(f, nullptr);
    TDMAjuste& dm = *f->DMAjuste();
    ui::Application().ProcessMessages();

    // A wrong code opens nothing.
    Codigo("1111");
    try {
        f->BtNovo->Click();
        ADD_FAILURE() << "a wrong code was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Código de acesso inválido");
    }
    EXPECT_FALSE(dm.CabecalhoEmEdicao());

    Codigo("4321");
    f->BtNovo->Click();
    ASSERT_TRUE(dm.CabecalhoEmEdicao());
    // Three boxes read by the box's barcode: an item in boxes whose computed
    // stock (24 units) is 2 boxes, valued by the box.
    Ler(*f, "3*7890000000017");
    db::TDataSet& itens = dm.TabelaDetalhe;
    ASSERT_EQ(itens.RecordCount(), 1);
    EXPECT_EQ(itens.FieldByName("UNIDADE")->AsString(), "CX");
    EXPECT_EQ(itens.FieldByName("ESTOQUEATUAL")->AsFloat(), 2);
    EXPECT_EQ(itens.FieldByName("ESTOQUEREAL")->AsFloat(), 3);
    EXPECT_EQ(itens.FieldByName("PVISTA")->AsFloat(), 30);
    EXPECT_GT(itens.FieldByName("PCUSTO")->AsFloat(), 0);
    const double custoCaixa = itens.FieldByName("PCUSTO")->AsFloat();
    // Two loose units by the product's own barcode, one taken back: an item
    // of its own that counts from zero (the units' stock is already counted).
    Ler(*f, "2*7890000000024");
    f->chkRemoverItem->SetChecked(true);
    Ler(*f, "AJ-1");
    EXPECT_FALSE(f->chkRemoverItem->Checked()) << "the removal is for one reading";
    ASSERT_EQ(itens.RecordCount(), 2);
    itens.Last();
    EXPECT_EQ(itens.FieldByName("UNIDADE")->AsString(), "UN");
    EXPECT_EQ(itens.FieldByName("ESTOQUEATUAL")->AsFloat(), 0);
    EXPECT_EQ(itens.FieldByName("ESTOQUEREAL")->AsFloat(), 1);
    EXPECT_NEAR(itens.FieldByName("PCUSTO")->AsFloat() * 12, custoCaixa, 0.01);

    // Readings that cannot be taken: their message, and nothing changes.
    for (const auto& [texto, mensagem] :
         {std::pair{"x*AJ-1", "Quantidade inválida"}, std::pair{"NAO-EXISTE", "CODIGO 'NAO-EXISTE' não encontrado"}}) {
        dialogs->ExpectMessage(mensagem, ui::mrOk, ui::mtError);
        Ler(*f, texto);
        EXPECT_TRUE(f->edProduto->Text().empty()) << texto;
    }
    EXPECT_EQ(itens.RecordCount(), 2);

    f->BtGravar->Click();
    ASSERT_FALSE(dm.EmEdicao());
    const std::string numero = dm.TabelaPrincipal.FieldByName("NUMERO")->AsString();
    EXPECT_EQ(Estoque("AJ-1"), "37") << "3 boxes and 1 unit";
    EXPECT_EQ(Valor(*bd, "select RESPONSAVEL from AJUSTE where NUMERO = " + numero), "56");
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'AJUSTE' and CHAVE = '" + numero + "'"), "1");
    EXPECT_EQ(Valor(*bd, "select cast(VALORTOTAL * 100 as integer) from AJUSTE where NUMERO = " + numero), "3250")
        << "each difference at the cash price of its unit: 1 box of 30.00 and 1 unit of 2.50";

    // Editing again: the box item down to 1; the stock follows.
    Codigo("4321");
    f->BtAlterar->Click();
    f->chkRemoverItem->SetChecked(true);
    Ler(*f, "2*7890000000017");
    // The unit taken back to nothing: its item goes.
    f->chkRemoverItem->SetChecked(true);
    Ler(*f, "AJ-1");
    EXPECT_EQ(itens.RecordCount(), 1);
    f->BtGravar->Click();
    EXPECT_EQ(Estoque("AJ-1"), "12") << "1 box";
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(principal);
    LimparRegistrosMenu();
}

// Typed items: a quantity above the company's maximum, an unknown code
// answered No and the same product and unit twice are refused with their
// messages, and nothing is stored; a sale still to deliver counts in the
// computed stock when the adjustment says so.
TEST_F(AjusteEstoque, ItensDigitadosRecusadosEAEntregar) {
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('ajuste.quantidade_maxima', 2, "
                   "'100') matching (NOME)",
                   "update or insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA) values "
                   "(1, -56, 'V', '2026-01-06', 1, 1, 1) matching (NUMERO)",
                   "update or insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values "
                   "(-56, 1, 'AJ-1', 4, 'UN', 1) matching (NUMERO, ITEM)"});
    ASSERT_EQ(Estoque("AJ-1"), "20");
    teste::TModulo<TDMAjuste> dm(ui::New<TDMAjuste>(nullptr));
    dm->SetDispensarCodigoAcesso(true);
    const std::string antes = Valor(*bd, "select count(*) from AJUSTE");
    dm->Novo();
    db::TDataSet& itens = dm->TabelaDetalhe;
    itens.Append();
    itens.FieldByName("PRODUTO")->SetAsString("AJ-1");
    EXPECT_EQ(itens.FieldByName("ESTOQUEATUAL")->AsFloat(), 20);
    try {
        itens.FieldByName("ESTOQUEREAL")->SetAsFloat(101);
        ADD_FAILURE() << "above the maximum";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), MsgQuantidadeInvalida);
    }
    itens.FieldByName("ESTOQUEREAL")->SetAsFloat(21);
    itens.Post();
    itens.Append();
    dialogs->ExpectMessage("Produto 'AJ-NAO' não cadastrado. Cadastrar agora?", ui::mrNo);
    try {
        itens.FieldByName("PRODUTO")->SetAsString("AJ-NAO");
        ADD_FAILURE() << "an unknown code";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Produto 'AJ-NAO' não encontrado");
    }
    try {
        itens.FieldByName("PRODUTO")->SetAsString("AJ-1");
        ADD_FAILURE() << "the same product and unit twice";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Registro duplicado!");
    }
    itens.Cancel();
    dm->Desistir();
    EXPECT_EQ(Valor(*bd, "select count(*) from AJUSTE"), antes);

    // With the to-deliver flag the 4 sold but not delivered are still here.
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("INCLUIR_QTD_A_ENTREGAR_ESTOQUE")->SetAsInteger(1);
    itens.Append();
    itens.FieldByName("PRODUTO")->SetAsString("AJ-1");
    EXPECT_EQ(itens.FieldByName("ESTOQUEATUAL")->AsFloat(), 24);
    itens.FieldByName("ESTOQUEREAL")->SetAsFloat(24);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Estoque("AJ-1"), "20") << "counted as it was: nothing moves";
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'ajuste.quantidade_maxima'",
                   "delete from ITVENDA where NUMERO = -56", "delete from VENDAS where NUMERO = -56"});
}

// A company without an access code sets one at the first adjustment.
TEST_F(AjusteEstoque, SemCodigoDeAcessoOPrimeiroAjusteDefineUm) {
    Executar(*bd, {"update PARAMETROS set SENHAAJUSTE = null"});
    teste::TModulo<TDMAjuste> dm(ui::New<TDMAjuste>(nullptr));
    dialogs->ExpectModal("FormSenha", [](ui::TCustomForm& f) {
        auto& d = static_cast<TFormSenha&>(f);
        EXPECT_TRUE(d.edConfirmacao->Visible());
        ui::TypeText(d.edCodigoAcesso, "9876");
        ui::TypeText(d.edConfirmacao, "9876");
        d.btnOk->Click();
    });
    EXPECT_TRUE(dm->ValidarCodigoAcesso());
    EXPECT_TRUE(VerificarSenha("9876", Valor(*bd, "select SENHAAJUSTE from PARAMETROS where EMPRESA = 1")));
    Codigo("9876");
    EXPECT_TRUE(dm->ValidarCodigoAcesso());
}

// Zeroing one section sets each of its products to zero, positive and
// negative stock alike, in one adjustment with its audit row.
TEST_F(AjusteEstoque, ZerarUmaSecaoDeixaCadaProdutoEmZero) {
    Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (57, 'ZERAGEM') matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO) values ('AJ-Z1', 'A ZERAR POSITIVO', 57, 'UN', 1, 7001) matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO) values ('AJ-Z2', 'A ZERAR NEGATIVO', 57, 'UN', 1, 7001) matching (CODIGO)",
                   "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, "
                   "ESTOQUEREAL) values (-56, 2, 'AJ-Z1', 'UN', 1, 0, 7)",
                   "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, "
                   "ESTOQUEREAL) values (-56, 3, 'AJ-Z2', 'UN', 1, 0, -4)"});
    ASSERT_EQ(Estoque("AJ-Z1"), "7");
    ASSERT_EQ(Estoque("AJ-Z2"), "-4");
    teste::TModulo<TDMAjuste> dm(ui::New<TDMAjuste>(nullptr));
    Codigo("4321");
    dialogs->ExpectMessage("Será gerado um novo ajuste alterando o estoque de todos os itens para zero", ui::mrYes);
    const int numero = dm->ZerarEstoque(57, "", "", 56, true, true, true, true, rtl::Date());
    ASSERT_GT(numero, 0);
    EXPECT_EQ(Estoque("AJ-Z1"), "0");
    EXPECT_EQ(Estoque("AJ-Z2"), "0");
    EXPECT_EQ(Estoque("AJ-1"), "24") << "another section";
    EXPECT_EQ(Valor(*bd, "select count(*) from ITAJUSTE where NUMERO = " + std::to_string(numero)), "2");
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'AJUSTE' and CHAVE = '" +
                             std::to_string(numero) + "'"),
              "1");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), numero) << "the register shows it";
    // A wrong code zeroes nothing.
    Executar(*bd, {"insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, "
                   "ESTOQUEREAL) values (-56, 4, 'AJ-Z1', 'UN', 1, 0, 5)"});
    Codigo("0000");
    EXPECT_THROW(dm->ZerarEstoque(57, "", "", 56, true, true, true, true, rtl::Date()), rtl::Exception);
    EXPECT_EQ(Estoque("AJ-Z1"), "5");
}

// The recalculation puts back a stored stock that no longer matches the
// movements, one product or all of them.
TEST_F(AjusteEstoque, RecalcularRefazOEstoqueGuardado) {
    Executar(*bd, {"update ESTOQUE_PRODUTO set ESTOQUE = 999 where PRODUTO = 'AJ-1'"});
    ASSERT_EQ(Estoque("AJ-1"), "999");
    TDMRecalcularEstoque dm(bd);
    std::vector<std::string> vistos;
    std::vector<int> posicoes;
    int total = 0;
    dm.OnProgresso = [&](const std::string& p, int i, int n) {
        vistos.push_back(p);
        posicoes.push_back(i);
        total = n;
        EXPECT_LE(i, n);
    };
    dm.RecalcularProduto("AJ-1", 1, 1);
    EXPECT_EQ(Estoque("AJ-1"), "24");
    ASSERT_EQ(vistos.size(), 1u);
    Executar(*bd, {"update ESTOQUE_PRODUTO set ESTOQUE = -3 where PRODUTO = 'AJ-1'"});
    vistos.clear();
    posicoes.clear();
    dm.RecalcularTodos();
    EXPECT_EQ(Estoque("AJ-1"), "24");
    EXPECT_EQ(std::to_string(vistos.size()), Valor(*bd, "select count(*) from PRODUTOS"));
    // The positions run from 0 to n - 1, each with the total n.
    for (size_t i = 0; i < posicoes.size(); ++i) EXPECT_EQ(posicoes[i], static_cast<int>(i));
    EXPECT_EQ(total, static_cast<int>(vistos.size()));

    // A product another station holds in an open transaction stops the run
    // with the server's text; nothing of that product is left half done.
    db::TIBDatabase outra;
    outra.DatabaseName = bd->DatabaseName;
    db::test::SetTestParams(outra);
    outra.Open();
    db::TIBTransaction tr(&outra);
    tr.StartTransaction();
    db::TIBSQL q(&outra);
    q.SetTransaction(&tr);
    q.SQL().SetText("update ESTOQUE_PRODUTO set ESTOQUE = ESTOQUE where PRODUTO = 'AJ-1'");
    q.ExecQuery();
    try {
        dm.RecalcularProduto("AJ-1", 1, 1);
        ADD_FAILURE() << "the locked product was recalculated";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("update conflicts with concurrent update"), std::string::npos) << e.what();
    }
    tr.Rollback();
    outra.Close();
    dm.RecalcularProduto("AJ-1", 1, 1);
    EXPECT_EQ(Estoque("AJ-1"), "24");
}

}  // namespace

// ---- Two stations on the test server ------------------------------------------------

namespace {

// Zeroing at one station while another is counting: each adjustment keeps
// its own number, the zeroing's audit row and the adjustment it shows are the
// one the procedure made, and the other station's count is saved whole.
class DuasEstacoesAjuste : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        if (!teste::BaseNoServidor("ajuste.fdb", {&bdA, &bdB}))
            GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
        antes = Usuario;
        Usuario.Codigo = 56;
        Executar(bdA, {"insert into SECOES (CODIGO, DESCRICAO) values (57, 'ZERAGEM')",
                       "insert into SECOES (CODIGO, DESCRICAO) values (58, 'CONTAGEM')",
                       "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7001, 'FORNECEDOR', 0)",
                       "insert into FORNECEDORES (CODIGO) values (7001)",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (56, 'CONFERENTE', 0)",
                       "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) "
                       "values ('Z-1', 'A ZERAR', 57, 'UN', 1, 7001)",
                       "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO) "
                       "values ('C-1', 'CONTADO', 58, 'UN', 1, 7001)",
                       "insert into AJUSTE (NUMERO, DATA) values (-1, '2026-01-05')",
                       "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, "
                       "ESTOQUEREAL) values (-1, 1, 'Z-1', 'UN', 1, 0, 9)"});
    }
    void TearDown() override {
        Usuario = antes;
        if (bdB.Connected()) bdB.Close();
        if (bdA.Connected()) bdA.DropDatabase();
        ui::UiTest::TearDown();
    }
    db::TIBDatabase bdA, bdB;
    TUsuario antes;
};

TEST_F(DuasEstacoesAjuste, ZerarEnquantoOutraEstacaoConta) {
    teste::TModulo<TDMAjuste> contagem(ui::New<TDMAjuste>(nullptr, &bdB));
    contagem->SetDispensarCodigoAcesso(true);
    contagem->Novo();
    contagem->TabelaDetalhe.Append();
    contagem->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("C-1");
    contagem->TabelaDetalhe.FieldByName("ESTOQUEREAL")->SetAsFloat(6);
    contagem->TabelaDetalhe.Post();

    teste::TModulo<TDMAjuste> zeragem(ui::New<TDMAjuste>(nullptr, &bdA));
    zeragem->SetDispensarCodigoAcesso(true);
    dialogs->ExpectMessage("Será gerado um novo ajuste", ui::mrYes);
    const int numero = zeragem->ZerarEstoque(57, "", "", 56, true, true, true, true, rtl::Date());
    ASSERT_GT(numero, 0);
    ASSERT_TRUE(contagem->Gravar());
    const int outro = contagem->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    EXPECT_NE(outro, numero);
    EXPECT_EQ(zeragem->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), numero);
    EXPECT_EQ(Valor(bdA, "select list(CHAVE) from LOG_TABELAS where TABELA = 'AJUSTE' and TIPO = 'I' and CHAVE = '" +
                             std::to_string(numero) + "'"),
              std::to_string(numero));
    EXPECT_EQ(Valor(bdA, "select cast(ESTOQUEC as integer) from PRODUTOS where CODIGO = 'Z-1'"), "0");
    EXPECT_EQ(Valor(bdA, "select cast(ESTOQUEC as integer) from PRODUTOS where CODIGO = 'C-1'"), "6");
    EXPECT_EQ(Valor(bdA, "select list(PRODUTO) from ITAJUSTE where NUMERO = " + std::to_string(numero)), "Z-1");
    EXPECT_EQ(Valor(bdA, "select list(PRODUTO) from ITAJUSTE where NUMERO = " + std::to_string(outro)), "C-1");
}

}  // namespace
