#include <gtest/gtest.h>

#include <atomic>

#include "business/sales/VendasDados.h"
#include "business/sales/VendasTeste.h"
#include "common/Parametro.h"
#include "platform/db/IBEvents.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"

using namespace quarv;

namespace {

class BloqueioPedido : public teste::VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        acessoAntes = NumeroAcesso;
        NumeroAcesso = 4242;   // this login's access number
        NovaVenda(201, 1, "O");
        NovoItem("P1", 1);
        ASSERT_TRUE(dm->Gravar());
        numero = Cab("NUMERO").AsInteger();
        chave = "vendas.edicao_pedido." + std::to_string(numero);
    }
    std::string Dono() {
        return Texto("select coalesce(max(VALOR), '') from CONFIGURACAO where NOME = '" + chave + "'");
    }
    void TearDown() override {
        NumeroAcesso = acessoAntes;
        VendasTeste::TearDown();
    }
    int numero = 0;
    int32_t acessoAntes = 0;
    std::string chave;
};

TEST_F(BloqueioPedido, TwoWindowsOfOneProgramOnOneOrder) {
    EXPECT_EQ(Dono(), "") << "a saved new order holds no key";
    dm->Alterar();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(Dono(), std::to_string(NumeroAcesso));

    auto outra = teste::NovoModulo<TDMVendas>(*bd);
    ASSERT_TRUE(outra->Localizar("NUMERO", std::to_string(numero)));
    try {
        outra->Alterar();
        ADD_FAILURE() << "the second window edits too";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Registro em edição");
    }
    EXPECT_EQ(outra->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_THROW(outra->Excluir(), rtl::Exception) << "nor may it delete";

    // Cancelling releases the order; then the other window may edit it,
    // and saving releases it again.
    dm->Desistir();
    EXPECT_EQ(Dono(), "");
    outra->Alterar();
    EXPECT_EQ(outra->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    ASSERT_TRUE(outra->Gravar());
    EXPECT_EQ(Dono(), "");
}

// Another station, on a connection of its own, renews its key whenever
// "sessao" is posted; once it stops, its key is stale and is taken over.
TEST_F(BloqueioPedido, AnotherStationInEditRefusesTheEditUntilItStopsAnswering) {
    const int esperaAntes = TDMVendas::EsperaBloqueioMs();
    TDMVendas::EsperaBloqueioMs() = 5000;   // room for the other connection on a heavily loaded machine
    db::TIBDatabase estacao;
    estacao.DatabaseName = bd->DatabaseName;
    db::test::SetTestParams(estacao);
    estacao.Open();
    std::atomic<int> renovacoes{0};
    {
        db::TIBEvents eventos(&estacao);
        eventos.Events().Add(EventoSessao);
        // Without a poster the alert runs on the event thread: the other
        // station answers while this one waits.
        eventos.OnEventAlert = [&](db::TIBEvents&, const std::string&, int) {
            GravarConfiguracao(chave, TipoConfigInteiro, rtl::Variant(NumeroAcesso + 1000), &estacao, true,
                               rtl::Variant(0));
            ++renovacoes;
        };
        eventos.RegisterEvents();
        GravarConfiguracao(chave, TipoConfigInteiro, rtl::Variant(NumeroAcesso + 1000), &estacao, true, rtl::Variant(0));
        try {
            dm->Alterar();
            ADD_FAILURE() << "edited while another station edits";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Registro em edição por outro usuário");
        }
        EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
        EXPECT_GE(renovacoes.load(), 1);
        eventos.UnRegisterEvents();
    }
    // The station stopped: its key is left behind and nobody renews it.
    EXPECT_EQ(Dono(), std::to_string(NumeroAcesso + 1000));
    dm->Alterar();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(Dono(), std::to_string(NumeroAcesso));
    dm->Desistir();
    estacao.Close();
    TDMVendas::EsperaBloqueioMs() = esperaAntes;
}

}  // namespace
