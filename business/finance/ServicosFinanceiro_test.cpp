// The finance services as the registers before this folder use them: the
// product register searches a fixed asset's account in the accounts register.
#include "business/finance/ServicosFinanceiro.h"

#include <gtest/gtest.h>

#include <memory>

#include "business/finance/FinanceiroTeste.h"
#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/TiposProduto.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/UnitPesquisar.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class ContasDoProduto : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        produtos = std::make_unique<teste::TAmbienteProdutos>();
        RegistrarFinanceiro();
        // Active numbered accounts: those the register's search offers.
        Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, CLASSIFICACAO, DESCRICAO) "
                       "values (9201, 1, 'O', '9201-0', '1.2.01', 'IMOBILIZADO') matching (CODIGO)",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (9202, 1, "
                       "'B', '9202-0', 'BANCO DO ATIVO') matching (CODIGO)"});
    }
    void TearDown() override {
        produtos.reset();
        TesteFinanceiro::TearDown();
    }
    // The search window of the accounts: picks the account with the code
    // (0: cancels).
    void Escolher(int codigo) {
        dialogs->ExpectModal("FormPesquisar", [codigo](ui::TCustomForm& form) {
            auto& p = static_cast<TFormPesquisar&>(form);
            p.Pesquisar();
            if (codigo && p.QyPesquisa().Locate("CODIGO", rtl::Variant(codigo)))
                p.BtnOKClick();
            else
                form.SetModalResult(ui::mrCancel);
        });
    }
    std::unique_ptr<teste::TAmbienteProdutos> produtos;
};

TEST_F(ContasDoProduto, TheFixedAssetsAccountIsChosenInTheAccountsRegister) {
    teste::TModulo<TDMProdutos> dm(ui::New<TDMProdutos>(nullptr, bd));
    // Only while the product is edited.
    dm->PesquisarConta();
    EXPECT_TRUE(dialogs->Shown().empty());

    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("DESCRICAO")->SetAsString("EMPILHADEIRA");
    t.FieldByName("TIPO")->SetAsInteger(ValorDoTipoProduto(8));
    Escolher(9201);
    dm->PesquisarConta();
    db::TDataSet& ativo = dm->dstProdutoAtivoImob;
    EXPECT_EQ(ativo.FieldByName("CONTA")->AsInteger(), 9201);
    EXPECT_EQ(ativo.FieldByName("CLASS_CONTA")->AsString(), "1.2.01");
    EXPECT_EQ(ativo.FieldByName("DESCRICAO_CONTA")->AsString(), "IMOBILIZADO");
    // Another account without a classification; a search given up changes
    // nothing.
    Escolher(9202);
    dm->PesquisarConta();
    EXPECT_EQ(ativo.FieldByName("CONTA")->AsInteger(), 9202);
    EXPECT_EQ(ativo.FieldByName("CLASS_CONTA")->AsString(), "");
    EXPECT_EQ(ativo.FieldByName("DESCRICAO_CONTA")->AsString(), "BANCO DO ATIVO");
    Escolher(0);
    dm->PesquisarConta();
    EXPECT_EQ(ativo.FieldByName("CONTA")->AsInteger(), 9202);
    EXPECT_EQ(dialogs->Pending(), 0u);
    dm->Desistir();
}

// The people register's "&Histórico do cliente" opens this folder's client
// history window, modal, on the register's own client.
class HistoricoPeloCadastro : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarFinanceiro();
    }
};

TEST_F(HistoricoPeloCadastro, ThePeopleRegisterOpensTheClientsHistory) {
    teste::TPastasTemporarias pastas;
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    auto* dm = ui::New<TDMContatos>(nullptr, bd);
    auto* f = ui::New<TFormContatos>(nullptr, dm, false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "501", 0, false));
    ASSERT_TRUE(f->btnHistoricoCliente->Enabled());
    std::string cliente;
    dialogs->ExpectModal("FormHistoricoCli", [&](ui::TCustomForm& h) {
        EXPECT_EQ(h.Caption(), "Histórico do cliente");
        cliente = dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString();
        h.SetModalResult(ui::mrOk);
    });
    f->btnHistoricoCliente->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_EQ(cliente, "CLIENTE UM");
    ui::Free(f);
    ui::Free(dm);
    Usuario = antes;
}

}  // namespace
