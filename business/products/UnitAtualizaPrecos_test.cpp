// The percentage price update: the count confirmed or refused inside one
// open transaction, the note of who holds it, the user's right, and a second
// station told who holds the products it tries to change.
#include "business/products/UnitAtualizaPrecos.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/filtroPreco.h"
#include "business/products/filtroSecao.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Format.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testing/Digitar.h"
#include "schema/EsquemaTeste.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

void ProdutosDaSecao(db::TIBDatabase& bd) {
    Executar(bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (9, 'ATUALIZAR') matching (CODIGO)"});
    for (auto [codigo, secao] : {std::pair{"AP-1", 9}, {"AP-2", 9}, {"AP-3", 1}})
        Executar(bd, {rtl::Format("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                                  "FORNECEDOR_CUSTO, PVISTA, PCOMPRA) values ('%s', 'PRODUTO %s', %d, 'UN', 1, "
                                  "7001, 20, 8) matching (CODIGO)",
                                  {std::string(codigo), std::string(codigo), secao})});
}

const char* const SqlPrecos =
    "select list(CODIGO || '=' || cast(PVISTA as numeric(9,2)), ' ') from (select CODIGO, PVISTA from PRODUTOS "
    "where CODIGO starting with 'AP-' order by CODIGO)";
const char* const SqlNotas = "select count(*) from CONFIGURACAO where NOME starting with 'detalhes_transacao_'";

class AtualizaPrecos : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        ProdutosDaSecao(*bd);
    }
    void TearDown() override {
        RegistrarAutorizacaoProdutos(nullptr);
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
};

TEST_F(AtualizaPrecos, ConfirmadoMudaASecaoENaoDeixaNada) {
    teste::TModulo<TFormAtualizaPrecos> f(ui::New<TFormAtualizaPrecos>(nullptr));
    EXPECT_EQ(f->CBPrecos->Text(), "À Vista");
    EXPECT_FALSE(f->framePreco->Enabled()) << "only for \"Outro Preço\"";
    EXPECT_EQ(f->framePreco->Descricao(), "A VISTA");
    f->frameSecao->SetCodigo(9);
    f->edPercentual->SetText("-5");

    // No: nothing changes, the note of the transaction is gone.
    dialogs->ExpectMessage("2 produtos a atualizar. Confirma?", ui::mrNo);
    f->btnAtualizarClick();
    EXPECT_EQ(Valor(*bd, SqlPrecos), "AP-1=20.00 AP-2=20.00 AP-3=20.00");
    EXPECT_EQ(Valor(*bd, SqlNotas), "0");
    EXPECT_EQ(f->ModalResult(), ui::mrNone);

    dialogs->ExpectMessage("2 produtos a atualizar. Confirma?", ui::mrYes);
    f->btnAtualizarClick();
    EXPECT_EQ(Valor(*bd, SqlPrecos), "AP-1=19.00 AP-2=19.00 AP-3=20.00");
    EXPECT_EQ(Valor(*bd, SqlNotas), "0");
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
}

// Products chosen one by one into the list: two, then three with a
// section that keeps one of them out; each chosen product of the section
// changes by the typed "2,5" %, the rest not at all.
TEST_F(AtualizaPrecos, ProdutosEscolhidosNaLista) {
    struct {
        std::vector<const char*> produtos;
        int secao;
        const char* confirmacao;
        const char* precos;
    } casos[] = {{{"AP-1", "AP-3"}, 0, "2 produtos a atualizar. Confirma?", "AP-1=20.50 AP-2=20.00 AP-3=20.50"},
                 {{"AP-1", "AP-2", "AP-3"}, 9, "2 produtos a atualizar. Confirma?", "AP-1=21.01 AP-2=20.50 AP-3=20.50"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.confirmacao);
        teste::TModulo<TFormAtualizaPrecos> f(ui::New<TFormAtualizaPrecos>(nullptr));
        for (const char* p : c.produtos) {
            f->frameProdutos->frameProduto->SetProduto(p);
            f->frameProdutos->btAddProdutoClick();
        }
        if (c.secao) f->frameSecao->SetCodigo(c.secao);
        ui::TypeText(f->edPercentual, "2,5");
        dialogs->ExpectMessage(c.confirmacao, ui::mrYes);
        f->btnAtualizarClick();
        EXPECT_EQ(Valor(*bd, SqlPrecos), c.precos);
        EXPECT_EQ(f->ModalResult(), ui::mrOk);
    }
}

// A code typed into the product's box and Enter adds it to the list (the
// dialog's default button "Atualizar" took the key and asked to update
// every product); a list of codes pasted there (a column of a spreadsheet,
// or codes apart by blanks and tabs) and Enter: each code is an entry of
// the list and each of those products is counted; an unknown one is listed
// as a typed code is, and counts nothing.
TEST_F(AtualizaPrecos, CodigosColadosNaListaSaoCadaUmUmProduto) {
    struct {
        const char* colado;
        std::vector<std::string> lista;
        const char* confirmacao;
        bool digitado = false;   // typed key by key rather than pasted
    } casos[] = {{"AP-2", {"AP-2 - PRODUTO AP-2"}, "1 produtos a atualizar. Confirma?", true},
                 {"AP-1\r\nAP-3\r\n", {"AP-1 - PRODUTO AP-1", "AP-3 - PRODUTO AP-3"}, "2 produtos a atualizar. Confirma?"},
                 {"AP-2 AP-3\tAP-9", {"AP-2 - PRODUTO AP-2", "AP-3 - PRODUTO AP-3", "AP-9 - "},
                  "2 produtos a atualizar. Confirma?"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colado);
        teste::TModulo<TFormAtualizaPrecos> f(ui::New<TFormAtualizaPrecos>(nullptr));
        f->Show();
        ui::TEdit* codigo = f->frameProdutos->frameProduto->edProduto;
        ui::teste::Digitar(codigo, c.colado, !c.digitado);
        ASSERT_EQ(f->ActiveControl(), codigo);
        ui::SendKey(codigo, ui::VK_RETURN);
        std::vector<std::string> lista;
        for (int i = 0; i < f->frameProdutos->lbProdutos->Count(); ++i)
            lista.push_back(f->frameProdutos->lbProdutos->Items()[i]);
        EXPECT_EQ(lista, c.lista);
        ui::TypeText(f->edPercentual, "10");
        dialogs->ExpectMessage(c.confirmacao, ui::mrNo);
        f->btnAtualizarClick();
    }
    EXPECT_EQ(Valor(*bd, SqlPrecos), "AP-1=20.00 AP-2=20.00 AP-3=20.00");
}

// Prices that do not divide evenly: the new price is the exact product
// rounded half up at the price's decimals, 0,60 + 2,5 % being 0,615 and so
// 0,62 (binary floating point made it 0,6149... and 0,61), also when
// lowered (0,60 - 2,5 % = 0,585, 0,59) and on another price table.
TEST_F(AtualizaPrecos, PrecosQueNaoDividemExatoArredondamMetadeParaCima) {
    Executar(*bd, {"update PRODUTOS set PVISTA = 0.60 where CODIGO = 'AP-1'",
                   "update PRODUTOS set PVISTA = 1.40 where CODIGO = 'AP-2'",
                   "update PRODUTOS set PVISTA = 3.00 where CODIGO = 'AP-3'"});
    struct {
        const char* percentual;
        const char* precos;
    } casos[] = {{"2,5", "AP-1=0.62 AP-2=1.44 AP-3=3.08"}, {"-2,5", "AP-1=0.60 AP-2=1.40 AP-3=3.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.percentual);
        teste::TModulo<TFormAtualizaPrecos> f(ui::New<TFormAtualizaPrecos>(nullptr));
        for (const char* p : {"AP-1", "AP-2", "AP-3"}) {
            f->frameProdutos->frameProduto->SetProduto(p);
            f->frameProdutos->btAddProdutoClick();
        }
        ui::TypeText(f->edPercentual, c.percentual);
        dialogs->ExpectMessage("3 produtos a atualizar. Confirma?", ui::mrYes);
        f->btnAtualizarClick();
        EXPECT_EQ(Valor(*bd, SqlPrecos), c.precos);
    }
    // Lowered from the exact halves: 0,62 - 2,5 % = 0,6045 (0,60), 1,44 -
    // 2,5 % = 1,404 (1,40), 3,08 - 2,5 % = 3,003 (3,00).
    EXPECT_EQ(Valor(*bd, "select cast(PVISTA * 10000 as integer) from PRODUTOS where CODIGO = 'AP-1'"), "6000")
        << "stored at the price's decimals";
}

TEST_F(AtualizaPrecos, EntradasRecusadas) {
    teste::TModulo<TFormAtualizaPrecos> f(ui::New<TFormAtualizaPrecos>(nullptr));
    for (const char* p : {"", "0", "0,0%"}) {
        f->edPercentual->SetText(p);
        EXPECT_THROW(
            {
                try {
                    f->btnAtualizarClick();
                } catch (const rtl::Exception& e) {
                    EXPECT_STREQ(e.what(), "Informe o percentual de atualização!");
                    throw;
                }
            },
            rtl::Exception)
            << p;
    }
    f->edPercentual->SetText("10");
    f->CBPrecos->SetItemIndex(-1);
    EXPECT_THROW(f->btnAtualizarClick(), rtl::Exception);
    // "Outro Preço" enables the price table; none chosen sends table 0.
    f->CBPrecos->UserSelect(3);
    EXPECT_TRUE(f->framePreco->Enabled());
    f->frameSecao->SetCodigo(9);
    dialogs->ExpectMessage("0 produtos a atualizar. Confirma?", ui::mrNo);
    f->btnAtualizarClick();
    EXPECT_EQ(Valor(*bd, SqlPrecos), "AP-1=20.00 AP-2=20.00 AP-3=20.00");
}

TEST_F(AtualizaPrecos, UsuarioSemDireitoPrecisaDeAutorizador) {
    Usuario.Master = 0;
    Usuario.AlterarProduto = 0;
    std::string pedido;
    int nivelAutorizador = 0;
    RegistrarAutorizacaoProdutos([&](const std::string& descricao, const std::string&, TUsuario& a) {
        pedido = descricao;
        a.Codigo = 3;
        a.AlterarProduto = nivelAutorizador;
        return 3;
    });
    teste::TModulo<TFormAtualizaPrecos> f(ui::New<TFormAtualizaPrecos>(nullptr));
    f->frameSecao->SetCodigo(9);
    f->edPercentual->SetText("10");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk);
    f->btnAtualizarClick();
    EXPECT_EQ(pedido, "Atualização de preços: 10,0%");
    EXPECT_EQ(Valor(*bd, SqlPrecos), "AP-1=20.00 AP-2=20.00 AP-3=20.00");
    nivelAutorizador = 1;
    dialogs->ExpectMessage("2 produtos a atualizar. Confirma?", ui::mrYes);
    f->btnAtualizarClick();
    EXPECT_EQ(Valor(*bd, SqlPrecos), "AP-1=22.00 AP-2=22.00 AP-3=20.00");
}

#ifdef QUARV_TESTE_QT
TEST_F(AtualizaPrecos, JanelaNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/produtos");
    auto* f = ui::New<TFormAtualizaPrecos>(nullptr);
    f->edPercentual->SetText("-5");
    f->frameSecao->SetCodigo(9);
    f->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormAtualizaPrecos.png"));
    ui::Free(f);
}
#endif

}  // namespace

// ---- Two stations on the test server ------------------------------------------------

namespace {

// A station whose update, while it waits for the answer, lets the test act.
class TAtualizaPrecosEstacao : public TFormAtualizaPrecos {
public:
    using TFormAtualizaPrecos::TFormAtualizaPrecos;
    std::function<bool(int)> AoConfirmar;

protected:
    bool ConfirmarAtualizacao(int Conta) override { return AoConfirmar ? AoConfirmar(Conta) : false; }
};

class DuasEstacoesPrecos : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        if (!teste::BaseNoServidor("precos.fdb", {&bdA, &bdB}))
            GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
        antes = Usuario;
        Usuario.Codigo = 57;
        Usuario.Nome = "GERENTE";
        Usuario.Master = 1;
        Executar(bdA, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
                       "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
                       "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7001, 'FORNECEDOR', 0)",
                       "insert into FORNECEDORES (CODIGO) values (7001)"});
        ProdutosDaSecao(bdA);
        RegistrarBancoPrincipal([this] { return &bdA; });
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        Usuario = antes;
        if (bdB.Connected()) bdB.Close();
        if (bdA.Connected()) bdA.DropDatabase();
        ui::UiTest::TearDown();
    }
    db::TIBDatabase bdA, bdB;
    TUsuario antes;
};

TEST_F(DuasEstacoesPrecos, ASegundaSabeQuemSeguraOsProdutos) {
    teste::TModulo<TAtualizaPrecosEstacao> a(ui::New<TAtualizaPrecosEstacao>(nullptr));
    teste::TModulo<TAtualizaPrecosEstacao> b(ui::New<TAtualizaPrecosEstacao>(nullptr));
    a->SetBancoDados(&bdA);
    b->SetBancoDados(&bdB);
    for (auto* f : {a.get(), b.get()}) {
        f->frameSecao->SetCodigo(9);
        f->edPercentual->SetText("10");
    }
    bool bConfirmou = false;
    b->AoConfirmar = [&](int) { return bConfirmou = true; };
    a->AoConfirmar = [&](int conta) {
        EXPECT_EQ(conta, 2);
        EXPECT_EQ(Valor(bdB, SqlNotas), "1") << "the holder's note is readable meanwhile";
        dialogs->ExpectMessage("Bloqueado pelo usuário: 00057:GERENTE no terminal " + NomeComputador(), ui::mrOk);
        b->btnAtualizarClick();
        return true;
    };
    a->btnAtualizarClick();
    EXPECT_FALSE(bConfirmou);
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Valor(bdB, SqlPrecos), "AP-1=22.00 AP-2=22.00 AP-3=20.00") << "only the first station's update";
    EXPECT_EQ(Valor(bdB, SqlNotas), "0");
}

}  // namespace
