#include "ore/AnaliseDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/FiltrosTeste.h"
#include "ore/TesteVovozez.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;

namespace {

TEST(CalculoAnalise, PesoSecoEEstanhoContido) {
    struct {
        double umido, umidade, sn, seco, contido;
    } casos[] = {{10000, 8, 60, 9200, 5520}, {10000, 100, 60, 0, 0}, {1000, 5, 60, 950, 570}};
    for (const auto& c : casos) {
        TLote l;
        l.PesoUmido = c.umido;
        l.PercUmidade = c.umidade;
        l.TeorEstanho = c.sn;
        CalcularAnalise(l);
        EXPECT_DOUBLE_EQ(l.PesoSeco, c.seco);
        EXPECT_DOUBLE_EQ(l.EstanhoContido, c.contido);
    }
    TLote manual;
    manual.Calcular = 0;
    manual.PesoUmido = 1000;
    manual.PesoSeco = 123;
    CalcularAnalise(manual);
    EXPECT_EQ(manual.PesoSeco, 123);
}

class Analise : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        PrepararFaturamento();
    }
};

// The log rows of lot 70 on the business database, by type.
std::string LogsLote70() {
    return Valor(Dados().bdQuarv, "select list(TIPO, '') from (select TIPO from LOG_TABELAS where TABELA = "
                                  "'ENTRADA_VOVOZEZ' and CHAVE = '70' order by ID)");
}

TEST_F(Analise, DoPesadoAoAnalisadoEDeVolta) {
    NovoLote(70, 70, HojeLoja() + " - 1");
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 0, PERC_UMIDADE = 7, TEOR_ESTANHO = 0 where ID = 70");
    Executar(Dados().bdQuarv, "delete from LOG_TABELAS where TABELA = 'ENTRADA_VOVOZEZ' and CHAVE = '70'");
    std::unique_ptr<TDMAnalise, LiberarModulo> dm(ui::New<TDMAnalise>(nullptr));
    db::TIBDataSet& t = dm->TabelaPrincipal;
    // "Alterar" without a record: the lot chosen in the search, then locked and edited.
    dialogs->ExpectModal("FormPesquisar", quarv::teste::EscolherNaPesquisa("ID", "70"));
    dm->Alterar();
    ASSERT_TRUE(dm->EmEdicao());
    EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 70);
    EXPECT_EQ(t.FieldByName("SITUACAO")->DisplayText(), "0-A Analisar");
    // The moisture typed before stays, the grades start at 0, today's date.
    EXPECT_DOUBLE_EQ(t.FieldByName("PERC_UMIDADE")->AsFloat(), 7);
    EXPECT_EQ(t.FieldByName("TEOR_ARSENIO")->AsFloat(), 0);
    EXPECT_EQ(std::floor(t.FieldByName("DATA_ANALISE")->AsDateTime()), DiaDaLoja());
    // Held by this station while edited.
    EXPECT_NE(Valor(Dados().bdDados, "select VALOR from CONFIGURACAO where NOME = 'entradas.edicao_lote.70'"), "");
    const rtl::TDateTime data = t.FieldByName("DATA")->AsDateTime();
    EXPECT_THROW(t.FieldByName("DATA_ANALISE")->SetAsDateTime(data - 1), rtl::Exception);
    t.FieldByName("DATA_ANALISE")->SetAsDateTime(data);   // the same day is accepted
    t.FieldByName("PERC_UMIDADE")->SetAsFloat(8);
    t.FieldByName("TEOR_ESTANHO")->SetAsFloat(60);
    t.FieldByName("TEOR_ARSENIO")->SetAsFloat(0.5);
    EXPECT_DOUBLE_EQ(t.FieldByName("PESO_SECO")->AsFloat(), 920);
    EXPECT_DOUBLE_EQ(t.FieldByName("ESTANHO_CONTIDO")->AsFloat(), 552);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(Dados().bdDados, "select SITUACAO || '/' || cast(PESO_SECO as integer) || '/' || "
                                     "cast(ESTANHO_CONTIDO as integer) || '/' || cast(TEOR_ARSENIO * 10 as integer) "
                                     "from ENTRADA where ID = 70"),
              "1/920/552/5");
    EXPECT_EQ(Valor(Dados().bdDados, "select count(*) from CONFIGURACAO where NOME = 'entradas.edicao_lote.70'"), "0");
    // The change logged on the business database, as every register's.
    EXPECT_EQ(LogsLote70(), "A");
    // Back to weighed: results zeroed, the analysis date kept.
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Valor(Dados().bdDados, "select SITUACAO || '/' || cast(PESO_SECO as integer) || '/' || "
                                     "cast(TEOR_ESTANHO as integer) || '/' || iif(DATA_ANALISE = DATA, 'S', 'N') "
                                     "from ENTRADA where ID = 70"),
              "0/0/0/S");
    EXPECT_EQ(LogsLote70(), "AE");

    // Without CALCULAR the stored weights stay.
    Executar(Dados().bdDados, "update ENTRADA set CALCULAR = 0, PESO_SECO = 123 where ID = 70");
    ASSERT_TRUE(dm->Localizar("ID", "70"));
    dm->Alterar();
    t.FieldByName("PERC_UMIDADE")->SetAsFloat(50);
    EXPECT_DOUBLE_EQ(t.FieldByName("PESO_SECO")->AsFloat(), 123);
    // Billed meanwhile at another station: the save is refused, nothing
    // written and nothing logged.
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 2 where ID = 70");
    dialogs->ExpectMessage(MsgLoteFaturado, ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    EXPECT_EQ(Valor(Dados().bdDados, "select cast(PERC_UMIDADE as integer) from ENTRADA where ID = 70"), "0");
    EXPECT_EQ(LogsLote70(), "AE");
    // A billed lot is not listed, and a stale row refuses "Alterar".
    EXPECT_FALSE(dm->Localizar("ID", "70"));
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 1 where ID = 70");
    ASSERT_TRUE(dm->Localizar("ID", "70"));
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 2 where ID = 70");
    try {
        dm->Alterar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgLoteFaturado);
    }
    EXPECT_FALSE(dm->EmEdicao());
}

}  // namespace
