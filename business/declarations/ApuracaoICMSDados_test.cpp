#include "business/declarations/ApuracaoICMSDados.h"

#include <gtest/gtest.h>

#include "business/declarations/MesFiscalTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using rtl::Currency;

namespace {

Currency ReaisApuracao(const char* v) { return Currency::FromDouble(rtl::TextToNumber(v)); }

class ApuracaoICMS : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        teste::Executar(*bd, {"delete from APURACAO_ICMS where DATA_INICIAL >= '2024-01-01' and DATA_INICIAL < '2025-01-01'",
                              "update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values "
                              "('DF000001', 'OUTROS DEBITOS', 'DF') matching (CODIGO)",
                              "update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values "
                              "('DF020001', 'OUTROS CREDITOS', 'DF') matching (CODIGO)"});
    }
    // A new assessment of a month of 2024, of the kind and state given.
    teste::TModulo<TDMApuracaoICMS> Nova(int Mes, int Tipo = 0, const char* UF = "") {
        auto dm = teste::NovoModulo<TDMApuracaoICMS>(*bd);
        dm->Novo();
        db::TDataSet& t = dm->TabelaPrincipal;
        t.FieldByName("TIPO_APURACAO")->SetAsInteger(Tipo);
        if (*UF) t.FieldByName("UF")->SetAsString(UF);
        teste::MesDaApuracao(t, 2024, Mes);
        return dm;
    }
    static std::string Campos(TDMApuracaoICMS& dm, std::initializer_list<const char*> campos) {
        std::string r;
        for (const char* c : campos)
            r += (r.empty() ? "" : " ") + rtl::CurrToDebugStr(dm.TabelaPrincipal.FieldByName(c)->AsCurrency());
        return r;
    }
    db::TIBDatabase* bd = nullptr;
};

TEST_F(ApuracaoICMS, TheBalanceChainAndTheAdjustmentTotals) {
    auto dm = Nova(2);
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", t.FieldByName("DATA_INICIAL")->AsDateTime()), "01/02/2024");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", t.FieldByName("DATA_FINAL")->AsDateTime()), "29/02/2024");
    struct Caso {
        const char *debitos, *creditos, *anterior, *deducoes, *esperado;   // apurado, a recolher, a transportar
    };
    const Caso casos[] = {
        {"100.00", "100.00", "0", "0", "0.0000 0.0000 0.0000"},
        {"100.00", "250.00", "0", "0", "0.0000 0.0000 150.0000"},
        {"100.00", "250.00", "0", "10.00", "0.0000 -10.0000 150.0000"},
        {"500.00", "100.00", "50.00", "0", "350.0000 350.0000 0.0000"},
        {"500.00", "100.00", "0", "450.00", "400.0000 -50.0000 0.0000"},
    };
    for (const Caso& c : casos) {
        t.FieldByName("TOTAL_DEBITOS")->SetAsCurrency(ReaisApuracao(c.debitos));
        t.FieldByName("TOTAL_CREDITOS")->SetAsCurrency(ReaisApuracao(c.creditos));
        t.FieldByName("SALDO_ANTERIOR")->SetAsCurrency(ReaisApuracao(c.anterior));
        t.FieldByName("TOTAL_DEDUCOES")->SetAsCurrency(ReaisApuracao(c.deducoes));
        EXPECT_EQ(Campos(*dm, {"SALDO_APURADO", "ICMS_RECOLHER", "SALDO_FINAL"}), c.esperado)
            << c.debitos << " / " << c.creditos << " / " << c.anterior << " / " << c.deducoes;
    }
    // An adjustment's value goes to the total its code's 4th character names
    // and moves with a new code; deleting it takes it out.
    for (const char* c : {"TOTAL_DEBITOS", "TOTAL_CREDITOS", "TOTAL_DEDUCOES"}) t.FieldByName(c)->SetAsCurrency(Currency());
    dm->NovoAjuste();
    db::TDataSet& a = dm->TabelaDetalhe;
    a.FieldByName("AJUSTE")->SetAsString("DF000001");
    EXPECT_EQ(a.FieldByName("DESCRICAO_AJUSTE")->AsString(), "OUTROS DEBITOS");
    a.FieldByName("VALOR")->SetAsCurrency(ReaisApuracao("80.00"));
    a.Post();
    EXPECT_EQ(Campos(*dm, {"TOTAL_AJUSTES_DEBITO", "TOTAL_AJUSTES_CREDITO", "SALDO_APURADO"}),
              "80.0000 0.0000 80.0000");
    dm->AlterarAjuste();
    a.FieldByName("AJUSTE")->SetAsString("DF020001");
    a.Post();
    EXPECT_EQ(Campos(*dm, {"TOTAL_AJUSTES_DEBITO", "TOTAL_AJUSTES_CREDITO", "SALDO_FINAL"}),
              "0.0000 80.0000 80.0000");
    dm->ExcluirAjuste();
    EXPECT_EQ(Campos(*dm, {"TOTAL_AJUSTES_CREDITO", "SALDO_FINAL"}), "0.0000 0.0000");

    dm->NovoICMSRecolher();
    EXPECT_EQ(dm->dstICMSRecolher.FieldByName("MES_REFERENCIA")->AsString(), "022024");
    EXPECT_NE(teste::Erro([&] { dm->dstICMSRecolher.FieldByName("OBRIGACAO")->SetAsString("777"); }), "(nenhum)");
    dm->dstICMSRecolher.FieldByName("OBRIGACAO")->SetAsString("000");
    EXPECT_EQ(dm->dstICMSRecolher.FieldByName("DESCRICAO_OBRIGACAO")->AsString(), "ICMS a recolher");
    dm->dstICMSRecolher.Cancel();
}

// A second assessment of one period, kind and state is refused, the kind-0
// one without a state too; another state is another assessment.
TEST_F(ApuracaoICMS, ASecondAssessmentOfTheSameKeyIsRefused) {
    auto primeira = Nova(3);
    ASSERT_TRUE(primeira->Gravar());
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    auto segunda = Nova(3);
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    EXPECT_FALSE(segunda->Gravar());
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from APURACAO_ICMS where DATA_INICIAL = '2024-03-01'"), "1");
    segunda->Desistir();

    auto go = Nova(3, taDIFAL, "GO");
    ASSERT_TRUE(go->Gravar());
    auto ba = Nova(3, taDIFAL, "BA");
    ASSERT_TRUE(ba->Gravar());
    auto go2 = Nova(3, taDIFAL, "");
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    go2->TabelaPrincipal.FieldByName("UF")->SetAsString("GO");
    dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados.", ui::mrOk);
    EXPECT_FALSE(go2->Gravar());
    go2->Desistir();
}

// A credit month's balance is carried: May's new assessment brings forward
// April's 220,00 (and so pays 80,00 of its 300,00 of debits), a GO DIFAL
// one GO's and not the ordinary one's, a month after none 0; what is typed
// stays; the SPED check lists an assessment whose balance brought forward
// is not the month before's.
TEST_F(ApuracaoICMS, ANewAssessmentBringsForwardTheMonthBeforesBalance) {
    auto abril = Nova(4);
    abril->TabelaPrincipal.FieldByName("TOTAL_CREDITOS")->SetAsCurrency(Currency(220));
    ASSERT_TRUE(abril->Gravar());
    auto go = Nova(4, taDIFAL, "GO");
    go->TabelaPrincipal.FieldByName("TOTAL_CREDITOS")->SetAsCurrency(Currency(15));
    ASSERT_TRUE(go->Gravar());
    EXPECT_EQ(teste::Valor(*bd, "select SALDO_FINAL from APURACAO_ICMS where DATA_INICIAL = '2024-04-01' and "
                                "TIPO_APURACAO = 0"),
              "220");

    auto maio = Nova(5);
    db::TDataSet& t = maio->TabelaPrincipal;
    EXPECT_EQ(rtl::CurrToDebugStr(t.FieldByName("SALDO_ANTERIOR")->AsCurrency()), "220.0000");
    t.FieldByName("TOTAL_DEBITOS")->SetAsCurrency(Currency(300));
    EXPECT_EQ(Campos(*maio, {"SALDO_APURADO", "ICMS_RECOLHER", "SALDO_FINAL"}), "80.0000 80.0000 0.0000");
    ASSERT_TRUE(maio->Gravar());
    EXPECT_EQ(Campos(*Nova(5, taDIFAL, "GO"), {"SALDO_ANTERIOR"}), "15.0000");
    EXPECT_EQ(Campos(*Nova(5, taDIFAL, "BA"), {"SALDO_ANTERIOR"}), "0.0000");
    EXPECT_EQ(Campos(*Nova(7), {"SALDO_ANTERIOR"}), "0.0000") << "June has no assessment";
    EXPECT_TRUE(SaldosAnterioresDivergentes(rtl::EncodeDate(2024, 5, 1), bd).empty());

    // Typed apart from April's: the SPED check names it.
    auto junho = Nova(6);
    junho->TabelaPrincipal.FieldByName("SALDO_ANTERIOR")->SetAsCurrency(Currency(10));
    ASSERT_TRUE(junho->Gravar());
    teste::Executar(*bd, {"update APURACAO_ICMS set SALDO_ANTERIOR = 0 where DATA_INICIAL = '2024-05-01' and "
                          "TIPO_APURACAO = 0"});
    EXPECT_EQ(SaldosAnterioresDivergentes(rtl::EncodeDate(2024, 5, 1), bd),
              std::vector<std::string>{"ICMS Operações Próprias: saldo credor anterior 0,00 em 05/2024, mas a "
                                       "apuração de 04/2024 transporta 220,00"});
    EXPECT_EQ(SaldosAnterioresDivergentes(rtl::EncodeDate(2024, 6, 1), bd),
              std::vector<std::string>{"ICMS Operações Próprias: saldo credor anterior 10,00 em 06/2024, mas a "
                                       "apuração de 05/2024 transporta 0,00"});
}

// The fixture month's assessment, recalculated: credits of the two January
// purchases at 12 %, the electricity bill and the bought CT-e; debits of the
// three NF-e, the NFC-e, the consumer note, the reduced coupons and the issued
// CT-e; a state is needed
// for the other kinds; browsing, nothing is recalculated.
TEST_F(ApuracaoICMS, RecalculatingTheFixtureMonth) {
    // 2,900.00 and 2,365.00 at 12 %, 300.00 at 25 %, 120.00 at 12 %; 917.60,
    // 14.98, 8.99 and 25.47 at 20 %, 1,586.00, 89.90 and 250.00 at 12 %.
    EXPECT_EQ(teste::Valor(*bd, "select TOTAL_CREDITOS || ' ' || TOTAL_DEBITOS || ' ' || SALDO_APURADO || ' ' || "
                                "SALDO_FINAL from APURACAO_ICMS where DATA_INICIAL = '2025-01-01' and TIPO_APURACAO = 0"),
              "721.20 424.53 0.00 296.67");
    // Goiás's DIFAL (the NF-e's 6.29 and the CT-e's 17.50) and FCP (1.80),
    // each paid by its obligation.
    EXPECT_EQ(teste::Valor(*bd, "select list(A.TIPO_APURACAO || ' ' || A.UF || ' ' || A.TOTAL_DEBITOS || ' ' || "
                                "A.SALDO_APURADO || ' ' || (select sum(R.VALOR) from ICMS_RECOLHER R where R.ID = "
                                "A.ID), ' | ') from APURACAO_ICMS A where A.DATA_INICIAL = '2025-01-01' and "
                                "A.TIPO_APURACAO in (1, 2)"),
              "1 GO 23.79 23.79 23.79 | 2 GO 1.80 1.80 1.80");
    auto dm = Nova(5, taDIFAL);
    EXPECT_EQ(teste::Erro([&] { dm->RecalcularDebitos(); }), "Nenhuma UF informada");
    dm->TabelaPrincipal.FieldByName("TIPO_APURACAO")->SetAsInteger(taST);
    EXPECT_EQ(teste::Erro([&] { dm->RecalcularCreditos(); }), "Nenhuma UF informada");
    dm->Desistir();
    auto lendo = teste::NovoModulo<TDMApuracaoICMS>(*bd);
    EXPECT_EQ(teste::Erro([&] { lendo->RecalcularDebitos(); }), "(nenhum)");
}

}  // namespace
