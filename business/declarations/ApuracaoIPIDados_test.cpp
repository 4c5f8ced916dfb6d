#include "business/declarations/ApuracaoIPIDados.h"

#include <gtest/gtest.h>

#include "business/declarations/MesFiscalTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using rtl::Currency;

namespace {

Currency ReaisIPI(const char* v) { return Currency::FromDouble(rtl::TextToNumber(v)); }

class ApuracaoIPI : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        teste::Executar(*bd, {"delete from APURACAO_IPI where DATA_INICIAL >= '2024-01-01' and DATA_INICIAL < '2025-01-01'"});
    }
    db::TIBDatabase* bd = nullptr;
};

// The consolidation's IPI goes to the debits (5, 6) or the credits (1, 2, 3)
// by the CFOP's first digit and moves with it; the adjustments to the other
// totals; the balance shows as IPI to pay or balance to carry.
TEST_F(ApuracaoIPI, TheTotalsFollowTheRowsAndTheBalanceSplits) {
    auto dm = teste::NovoModulo<TDMApuracaoIPI>(*bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("ANO")->SetAsInteger(2024);
    t.FieldByName("MES")->SetAsInteger(5);
    db::TDataSet& d = dm->TabelaDetalhe;
    d.Append();
    d.FieldByName("CFOP")->SetAsInteger(5102);
    d.FieldByName("VALOR_IPI")->SetAsCurrency(ReaisIPI("30.00"));
    d.Post();
    d.Append();
    d.FieldByName("CFOP")->SetAsInteger(7101);   // exports feed no total
    d.FieldByName("VALOR_IPI")->SetAsCurrency(ReaisIPI("99.00"));
    d.Post();
    auto totais = [&] {
        return rtl::CurrToDebugStr(t.FieldByName("TOTAL_DEBITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("TOTAL_CREDITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("OUTROS_DEBITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("OUTROS_CREDITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("VALOR_RECOLHER")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("SALDO_TRANSPORTAR")->AsCurrency());
    };
    EXPECT_EQ(totais(), "30.0000 0.0000 0.0000 0.0000 30.0000 0.0000");
    d.First();
    d.Edit();
    d.FieldByName("CFOP")->SetAsInteger(1102);
    d.Post();
    EXPECT_EQ(totais(), "0.0000 30.0000 0.0000 0.0000 0.0000 30.0000");
    db::TDataSet& a = dm->dstAjustes;
    a.Append();
    a.FieldByName("TIPO")->SetText("0 - Ajuste a débito");
    a.FieldByName("VALOR")->SetAsCurrency(ReaisIPI("50.00"));
    a.Post();
    EXPECT_EQ(a.FieldByName("TIPO")->Text(), "0 - Ajuste a débito");
    EXPECT_EQ(totais(), "0.0000 30.0000 50.0000 0.0000 20.0000 0.0000");
    // The IPI paid on an import is a credit.
    d.Append();
    d.FieldByName("CFOP")->SetAsInteger(3101);
    d.FieldByName("VALOR_IPI")->SetAsCurrency(ReaisIPI("12.00"));
    d.Post();
    EXPECT_EQ(totais(), "0.0000 42.0000 50.0000 0.0000 8.0000 0.0000");
    // Recalculating rebuilds the consolidation and keeps the adjustments.
    dm->RecalcularApuracao();
    EXPECT_TRUE(d.IsEmpty()) << "no documents in May 2024";
    EXPECT_EQ(totais(), "0.0000 0.0000 50.0000 0.0000 50.0000 0.0000");
    ASSERT_TRUE(dm->Gravar());
    // A second assessment of the month is refused while typing it.
    auto outra = teste::NovoModulo<TDMApuracaoIPI>(*bd);
    outra->Novo();
    // Off the new record's month first: in June its default is May already.
    outra->TabelaPrincipal.FieldByName("MES")->SetAsInteger(4);
    outra->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2024);
    EXPECT_EQ(teste::Erro([&] { outra->TabelaPrincipal.FieldByName("MES")->SetAsInteger(5); }),
              "Apuração do mês '5/2024' já está cadastrada");
    outra->Desistir();
}

// The fixture month's consolidation, rebuilt from its purchases and notes.
TEST_F(ApuracaoIPI, TheFixtureMonthIsConsolidatedByCFOP) {
    EXPECT_EQ(teste::Valor(*bd, "select list(D.CFOP || ':' || D.VALOR_CONTABIL, ' ') from (select CFOP, "
                                "VALOR_CONTABIL from APURACAO_IPI_DET where ID = (select ID from APURACAO_IPI where "
                                "DATA_INICIAL = '2025-01-01') order by CFOP) D"),
              "1556:300.00 2102:5265.00 2353:120.00 5102:941.57 6102:1586.00 6108:89.90");
}

}  // namespace
