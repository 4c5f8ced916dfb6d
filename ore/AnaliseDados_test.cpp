#include "ore/AnaliseDados.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ore/TesteVovozez.h"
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

TEST_F(Analise, DoPesadoAoAnalisadoEDeVolta) {
    NovoLote(70, 70, "current_date - 1");
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 0, PERC_UMIDADE = 7, TEOR_ESTANHO = 0 where ID = 70");
    TDMAnalise dm;
    ASSERT_TRUE(dm.Abrir(70));
    dm.Alterar();
    // The moisture typed before stays, the grades start at 0, today's date.
    EXPECT_DOUBLE_EQ(dm.Lote.PercUmidade, 7);
    EXPECT_EQ(dm.Lote.Teor[0], 0);
    EXPECT_EQ(std::floor(dm.Lote.DataAnalise), std::floor(rtl::Date()));
    EXPECT_THROW(dm.SetDataAnalise(dm.Lote.Data - 1), rtl::Exception);
    dm.SetDataAnalise(dm.Lote.Data);   // the same day is accepted
    dm.Lote.PercUmidade = 8;
    dm.Lote.TeorEstanho = 60;
    dm.Lote.Teor[0] = 0.5;
    dm.Gravar();
    EXPECT_EQ(Valor(Dados().bdDados, "select SITUACAO || '/' || cast(PESO_SECO as integer) || '/' || "
                                     "cast(ESTANHO_CONTIDO as integer) || '/' || cast(TEOR_ARSENIO * 10 as integer) "
                                     "from ENTRADA where ID = 70"),
              "1/920/552/5");
    // Back to weighed: results zeroed, the analysis date kept.
    dm.Excluir();
    EXPECT_EQ(Valor(Dados().bdDados, "select SITUACAO || '/' || cast(PESO_SECO as integer) || '/' || "
                                     "cast(TEOR_ESTANHO as integer) || '/' || iif(DATA_ANALISE = DATA, 'S', 'N') "
                                     "from ENTRADA where ID = 70"),
              "0/0/0/S");
    // A billed lot is refused.
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 2 where ID = 70");
    EXPECT_FALSE(dm.Abrir(70));
    try {
        dm.Alterar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgLoteFaturado);
    }
}

}  // namespace
