// The look-ups of the payment rows, the PIX guard of a cash row and of a
// cancelled edit, and leaving an order.
#include <gtest/gtest.h>

#include "business/sales/VendasDados.h"
#include "business/sales/VendasTeste.h"
#include "framework/FiltrosTeste.h"

using namespace quarv;
using rtl::Currency;

namespace {

class PesquisasVenda : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        static bool dados = false;
        if (!dados) {
            dados = true;
            teste::Executar(*bd, {
                "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, ANALITICA) "
                "values (501, 1, 'B', current_date, '12345-6', 'BANCO DA PRACA', 1, 0) matching (CODIGO)",
                "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, TIPO_CONTA) values "
                "(11, 'DEPOSITO EM CAIXA', 1, 0, 'C') matching (CODIGO)",
                "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) values "
                "(12, 'PIX LOJA', 1, 0, 501, '17') matching (CODIGO)",
                "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('LOJA', 'LOJA CENTRO') matching (CODIGO)",
                "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('VENDAS', 'LOJA') matching (GRUPO)",
                "update or insert into DESPESA (DESPESA, GRUPO) values ('CARNES', 'VENDAS') matching (DESPESA)",
            });
        }
    }
    db::TField& AV(const char* c) { return dm->AVista(c); }
    // The search window: searches the text (or everything) and confirms the
    // row whose column holds the value.
    void Escolher(const std::string& campo, const std::string& valor, const std::string& texto = {}) {
        VendasTeste::dialogs->ExpectModal("FormPesquisar", [=](ui::TCustomForm& f) {
            auto& p = dynamic_cast<TFormPesquisar&>(f);
            p.edPesquisa->SetText(texto);
            p.Pesquisar();
            ASSERT_TRUE(p.QyPesquisa().Locate(campo, rtl::Variant(valor))) << valor << " not listed";
            p.BtnOKClick();
        });
    }
};

TEST_F(PesquisasVenda, TheCashRowSearchesWriteTheirKeysAndTypedNamesFindThem) {
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    // Outside an edit nothing is searched.
    dm->Desistir();
    dm->PesquisarFormaPagamentoAVista();
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    Escolher("CODIGO", "10");
    dm->PesquisarFormaPagamentoAVista();
    EXPECT_EQ(dm->dstAVista.State(), db::TDataSetState::dsInsert) << "a new row for the choice";
    EXPECT_EQ(AV("FORMA_PAGAMENTO").AsInteger(), 10);
    EXPECT_EQ(AV("DESCRICAO_FORMA").AsString(), "CARTAO");
    EXPECT_EQ(AV("CONTA").AsInteger(), 99999) << "the method's account";

    // A description typed: the search on it chooses the method.
    Escolher("CODIGO", "1", "DIN");
    AV("DESCRICAO_FORMA").SetAsString("DIN");
    EXPECT_EQ(AV("FORMA_PAGAMENTO").AsInteger(), 1);
    EXPECT_EQ(AV("DESCRICAO_FORMA").AsString(), "DINHEIRO");
    // A search given up puts the method's name back.
    VendasTeste::dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    AV("DESCRICAO_FORMA").SetAsString("O'NEIL; drop");
    EXPECT_EQ(AV("FORMA_PAGAMENTO").AsInteger(), 1);
    EXPECT_EQ(AV("DESCRICAO_FORMA").AsString(), "DINHEIRO");

    // The account by its number, among the kinds the method allows.
    AV("NUMERO_CONTA").SetAsString("12345-6");
    EXPECT_EQ(AV("CONTA").AsInteger(), 501);
    EXPECT_EQ(AV("NUMERO_CONTA").AsString(), "12345-6");
    AV("NUMERO_CONTA").SetAsString("99-nada");
    EXPECT_EQ(AV("CONTA").AsInteger(), 501);
    EXPECT_EQ(AV("NUMERO_CONTA").AsString(), "12345-6") << "no such account: the number comes back";
    AV("FORMA_PAGAMENTO").SetAsInteger(11);   // cash accounts only
    EXPECT_EQ(dm->TiposContaFormaPagamento(11), "C");
    EXPECT_THROW(AV("CONTA").SetAsInteger(501), rtl::Exception) << "a bank account for a cash-desk method";
    AV("CONTA").SetAsInteger(99999);
    Escolher("NUMERO", "CAIXA");
    dm->PesquisarContaAVista();
    EXPECT_EQ(AV("CONTA").AsInteger(), 99999);

    // The responsible: by code its name, by name its code.
    AV("RESPONSAVEL").SetAsInteger(102);
    EXPECT_EQ(AV("NOME_RESPONSAVEL").AsString(), "GERENTE BETO");
    Escolher("CODIGO", "101", "VENDEDORA");
    AV("NOME_RESPONSAVEL").SetAsString("VENDEDORA");
    EXPECT_EQ(AV("RESPONSAVEL").AsInteger(), 101);
    EXPECT_EQ(AV("NOME_RESPONSAVEL").AsString(), "VENDEDORA ANA");
    Escolher("CODIGO", "102");
    dm->SelecionarResponsavel();
    EXPECT_EQ(AV("RESPONSAVEL").AsInteger(), 102);

    // The cost centre: a code that exists gives its description; an empty one clears.
    try {
        AV("CENTRO_CUSTO").SetAsString("NENHUM");
        ADD_FAILURE() << "an unknown cost centre was accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Centro de custo 'NENHUM' não encontrado");
    }
    AV("CENTRO_CUSTO").SetAsString("LOJA");
    EXPECT_EQ(AV("DESCRICAO_CCUSTO").AsString(), "LOJA CENTRO");
    AV("CENTRO_CUSTO").SetAsString(" ");
    EXPECT_TRUE(AV("CENTRO_CUSTO").IsNull());
    EXPECT_TRUE(AV("DESCRICAO_CCUSTO").IsNull());
    Escolher("CODIGO", "LOJA");
    dm->PesquisarCentroCustoAVista();
    EXPECT_EQ(AV("DESCRICAO_CCUSTO").AsString(), "LOJA CENTRO");
    // A revenue brings its group, the group its cost centre.
    AV("CENTRO_CUSTO").Clear();
    AV("RECEITA").SetAsString("CARNES");
    EXPECT_EQ(AV("GRUPO").AsString(), "VENDAS");
    EXPECT_EQ(AV("CENTRO_CUSTO").AsString(), "LOJA");
    EXPECT_EQ(AV("DESCRICAO_CCUSTO").AsString(), "LOJA CENTRO");
    dm->dstAVista.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string n = Cab("NUMERO").AsString();
    EXPECT_EQ(Texto("select FORMA_PAGAMENTO || '/' || CONTA || '/' || RESPONSAVEL || '/' || CENTRO_CUSTO "
                    "from VENDA_AVISTA where NUMERO = " + n),
              "11/99999/102/LOJA");
    EXPECT_EQ(Texto("select RECEITA || '/' || GRUPO from VENDA_AVISTA where NUMERO = " + n), "CARNES/VENDAS");
}

TEST_F(PesquisasVenda, InstalmentSearchesAndALockedPaymentSearchNothing) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 2);
    NovoItem("P2", 3);
    dm->GerarParcelas(5, 201, false, "", "", "DUPLICATAS", "");
    dm->TBPCVenda.First();
    dm->TBPCVenda.Edit();
    Escolher("CODIGO", "202", "CLIENTE D");
    dm->Parc("NOME_DESTINATARIO").SetAsString("CLIENTE D");
    EXPECT_EQ(dm->Parc("PESSOA").AsInteger(), 202);
    EXPECT_EQ(dm->Parc("NOME_DESTINATARIO").AsString(), "CLIENTE DORA");
    Escolher("CODIGO", "LOJA");
    dm->PesquisarCentroCustoParcela();
    EXPECT_EQ(dm->Parc("DESCRICAO_CCUSTO").AsString(), "LOJA CENTRO");
    Escolher("CODIGO", "5");
    dm->PesquisarFormaPagamentoParcela();
    EXPECT_EQ(dm->Parc("FORMA_PAGAMENTO").AsInteger(), 5);
    dm->TBPCVenda.Post();
    // Payments locked (the cash centre's user without the right): no window opens.
    dm->FPagamentosEditaveis = false;
    dm->PesquisarDestinatarioParcela();
    dm->PesquisarFormaPagamentoAVista();
    dm->FPagamentosEditaveis = true;
    Escolher("CODIGO", "201");
    dm->PesquisarDestinatarioParcela();
    EXPECT_EQ(dm->Parc("PESSOA").AsInteger(), 201);
    dm->TBPCVenda.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select PESSOA || '/' || CENTRO_CUSTO from PCVENDA where PARCELA = 1 and NUMERO = " +
                    Cab("NUMERO").AsString()),
              "201/LOJA");
}

// Without a provider set up the row's own PIX state holds: an open or paid
// charge cannot be changed or deleted, nor an edit that made one cancelled;
// a charge stored with the sale does not hold the cancel.
TEST_F(PesquisasVenda, ThePIXGuardOfACashRowAndOfACancelledEdit) {
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    dm->dstAVista.Append();
    AV("FORMA_PAGAMENTO").SetAsInteger(12);
    EXPECT_EQ(AV("CONTA").AsInteger(), 501);
    dm->Atribuir(AV("PIX_SITUACAO"), 1);
    dm->Atribuir(AV("PIX_TXID"), std::string("TX1"));
    dm->dstAVista.Post();
    const struct {
        int situacao;
        const char* mensagem;   // empty: allowed
    } casos[] = {
        {1, "Não é possível alterar ou remover o pagamento com cobrança PIX ativa"},
        {2, "Não é possível alterar ou remover o pagamento com cobrança PIX confirmada"},
        {6, "Não é possível alterar ou remover o pagamento com cobrança PIX confirmada"},
        {3, ""},
        {4, ""},
    };
    for (const auto& c : casos) {
        dm->dstAVista.Edit();
        dm->Atribuir(AV("PIX_SITUACAO"), c.situacao);
        try {
            AV("VALOR_RECEBIDO").SetAsCurrency(Currency(50));
            EXPECT_STREQ("", c.mensagem) << c.situacao;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), c.mensagem) << c.situacao;
        }
        dm->dstAVista.Post();
    }
    dm->dstAVista.Edit();
    dm->Atribuir(AV("PIX_SITUACAO"), 2);
    dm->dstAVista.Post();
    EXPECT_THROW(dm->dstAVista.Delete(), rtl::Exception);
    EXPECT_THROW(dm->Desistir(), rtl::Exception) << "a paid charge of this edit stops the cancel";
    EXPECT_TRUE(dm->EmEdicao());
    ASSERT_TRUE(dm->Gravar());
    const std::string n = Cab("NUMERO").AsString();
    // Stored with the sale: the edit's cancel loses nothing.
    dm->Alterar();
    dm->Desistir();
    EXPECT_NE(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    // Charged in this edit: the cancel is refused.
    ASSERT_TRUE(dm->Localizar("NUMERO", n));
    dm->Alterar();
    dm->dstAVista.Append();
    AV("FORMA_PAGAMENTO").SetAsInteger(12);
    dm->Atribuir(AV("PIX_SITUACAO"), 1);
    EXPECT_THROW(dm->Desistir(), rtl::Exception);
    dm->Atribuir(AV("PIX_SITUACAO"), 0);
    dm->Desistir();
    EXPECT_NE(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
}

// A module driven by code leaves the previous order's items behind when it
// moves on: the next order's totals start from its own rows.
TEST_F(PesquisasVenda, LeavingAnOrderClosesItsItems) {
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 1, "O");
    NovoItem("P2", 2);
    ASSERT_TRUE(dm->Gravar());
    const std::string primeiro = Cab("NUMERO").AsString();
    NovaVenda(201, 1, "O");
    NovoItem("P3", 1);
    ASSERT_TRUE(dm->Gravar());
    const std::string segundo = Cab("NUMERO").AsString();
    auto* interno = ui::New<TDMVendas>(nullptr, bd, true);
    ASSERT_TRUE(interno->Localizar("TIPO", "O"));
    interno->TabelaPrincipal.FetchAll();
    ASSERT_EQ(interno->TabelaPrincipal.RecordCount(), 2);
    ASSERT_TRUE(interno->Localizar("NUMERO", primeiro));
    interno->AbrirDetalhes();
    EXPECT_EQ(interno->FTotalNormal, Currency(100));
    ASSERT_TRUE(interno->Localizar("NUMERO", segundo));
    EXPECT_FALSE(interno->TabelaDetalhe.Active()) << "reopened on another order: the first one's items closed";
    EXPECT_EQ(interno->FTotalNormal, Currency());
    ASSERT_TRUE(interno->Localizar("TIPO", "O"));
    interno->TabelaPrincipal.First();
    interno->AbrirDetalhes();
    const Currency antes = interno->FTotalNormal;
    interno->TabelaPrincipal.Next();
    EXPECT_FALSE(interno->TabelaDetalhe.Active()) << "scrolled to the next order";
    interno->AbrirDetalhes();
    EXPECT_NE(interno->FTotalNormal, antes);
    EXPECT_EQ(interno->FTotalNormal + antes, Currency::FromDouble(133.33));
    ui::Free(interno);
    // The window's module opens the next order's rows itself.
    ASSERT_TRUE(dm->Localizar("NUMERO", primeiro));
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    EXPECT_EQ(dm->Item("PRODUTO").AsString(), "P2");
}

}  // namespace
