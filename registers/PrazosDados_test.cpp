/*
 * Exercises the payment terms register against a test database, from the defaults of a new term to
 * the rows stored by a save. Each test starts with empty tables, enters data through the module's
 * datasets as a user would, and then reads the fields or queries the tables directly. A dialog
 * that a save will raise is announced to the dialogs object before the call that raises it.
 */
#include "registers/PrazosDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/VariantesTeste.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Holds the module under test and short helpers for the fields of the current term and instalment.
class Prazos : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVariantes();
        // Instalments are deleted before the terms they belong to. Resetting the generator makes
        // the first new term get CODIGO 1, which several tests rely on.
        Executar(*bd, {"delete from ITPRAZO", "delete from PRAZOS", "set generator GEN_PRAZOS_CODIGO to 0"});
        dm = ui::New<TDMPrazos>(nullptr, bd);
    }
    void TearDown() override {
        // The module is freed before the base class takes down the user interface environment it
        // was created in.
        ui::Free(dm);
        ui::UiTest::TearDown();
    }
    db::TField& Termo(const char* campo) { return *dm->TabelaPrincipal.FieldByName(campo); }
    db::TField& Parcela(const char* campo) { return *dm->TabelaDetalhe.FieldByName(campo); }
    void NovoTermo(const char* descricao, const char* iguais) {
        dm->Novo();
        Termo("DESCRICAO").SetAsString(descricao);
        Termo("IGUAIS").SetAsString(iguais);
    }
    void NovaParcela(int dias, double taxa) {
        dm->TabelaDetalhe.Append();
        Parcela("DIAS").SetAsInteger(dias);
        // With equal rates TAXA is read-only, so the rate passed is ignored; those tests pass 0.
        if (!Parcela("TAXA").ReadOnly) Parcela("TAXA").SetAsFloat(taxa);
        dm->TabelaDetalhe.Post();
    }
    std::string Texto(const std::string& sql) { return Valor(*bd, sql); }
    double Numero(const std::string& sql) { return rtl::StrToFloat(Texto(sql)); }
    db::TIBDatabase* bd = nullptr;
    TDMPrazos* dm = nullptr;
};

TEST_F(Prazos, ANewTermStartsWithItsDefaults) {
    dm->Novo();
    EXPECT_EQ(Termo("CODIGO").AsInteger(), 1) << "from GEN_PRAZOS_CODIGO";
    EXPECT_EQ(rtl::Trim(Termo("TIPOVENDA").AsString()), "P");
    EXPECT_EQ(Termo("SITUACAO").AsString(), "A");
    EXPECT_EQ(Termo("IGUAIS").AsString(), "S");
    EXPECT_EQ(Termo("DATAESP").AsString(), "N");
    EXPECT_EQ(Termo("ENTRADA").AsString(), "N");
    EXPECT_EQ(Termo("MODIFICADOR_PRECO").AsString(), "A");
    EXPECT_EQ(Termo("COMISSAO_RELATIVA").AsFloat(), 100);
    EXPECT_EQ(Termo("QTPARC").AsInteger(), 0);
    EXPECT_EQ(dm->TipoVenda(), 1);
    EXPECT_EQ(dm->AjusteDiaUtil(), 0);
    EXPECT_TRUE(dm->TabelaDetalhe.Active()) << "instalments can be added at once";
    EXPECT_TRUE(Parcela("TAXA").ReadOnly) << "equal rates are computed";
    EXPECT_FALSE(Parcela("DIAS").ReadOnly);
    EXPECT_TRUE(Parcela("DATA").ReadOnly);
    // Changing the flag must swap the open fields at once, through its OnChange event, without
    // posting the term.
    Termo("DATAESP").SetAsString("S");
    EXPECT_TRUE(Parcela("DIAS").ReadOnly);
    EXPECT_FALSE(Parcela("DATA").ReadOnly);
}

TEST_F(Prazos, UnequalRatesMustAddUpToAHundred) {
    NovoTermo("SEM PARCELAS", "N");
    // A cash term is used because a credit term would be refused earlier, for having no
    // instalments. Here the empty list reaches the sum check with a total of 0.
    Termo("TIPOVENDA").SetAsString("V");
    dialogs->ExpectMessage("Soma das taxas de amortização deve ser igual a 100%", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert) << "still being entered";
    EXPECT_EQ(Texto("select count(*) from PRAZOS"), "0");

    // Entry goes on in the same unsaved term, which shows that a refused save loses nothing: 40 +
    // 60 = 100 is then accepted.
    NovaParcela(30, 40);
    NovaParcela(60, 60);
    EXPECT_DOUBLE_EQ(Termo("TAXA_AMORTIZACAO").AsFloat(), 100);
    EXPECT_EQ(Termo("QTPARC").AsInteger(), 2);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select QTPARC from PRAZOS"), "2");
    EXPECT_DOUBLE_EQ(Numero("select TAXA from ITPRAZO where PARCELA = 1"), 40);
    EXPECT_DOUBLE_EQ(Numero("select TAXA from ITPRAZO where PARCELA = 2"), 60);

    // Editing a rate keeps the running total.
    dm->Alterar();
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    Parcela("TAXA").SetAsFloat(30);
    dm->TabelaDetalhe.Post();
    // The first rate went from 40 to 30, so the total moves by -10 from 100.
    EXPECT_DOUBLE_EQ(Termo("TAXA_AMORTIZACAO").AsFloat(), 90);
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    // Deleting the second instalment takes its 60 off the 90.
    EXPECT_DOUBLE_EQ(Termo("TAXA_AMORTIZACAO").AsFloat(), 30);
    EXPECT_EQ(Termo("QTPARC").AsInteger(), 1);
    dm->Desistir();
}

TEST_F(Prazos, EqualRatesAreSharedWhenSaved) {
    NovoTermo("À VISTA", "S");
    Termo("TIPOVENDA").SetAsString("V");
    // Equal rates skip the sum check, so unlike the cash term with unequal rates this one can be
    // saved empty.
    ASSERT_TRUE(dm->Gravar()) << "a cash term without instalments";
    EXPECT_EQ(Texto("select QTPARC from PRAZOS where CODIGO = 1"), "0");

    NovoTermo("3X", "S");
    NovaParcela(30, 0);
    NovaParcela(60, 0);
    NovaParcela(90, 0);
    // The cursor is still on the last row posted, whose number came from the highest one before it
    // plus one.
    EXPECT_EQ(Parcela("PARCELA").AsInteger(), 3) << "numbered from the highest";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select QTPARC from PRAZOS where CODIGO = 2"), "3");
    for (int p = 1; p <= 3; ++p)
        EXPECT_NEAR(Numero("select TAXA from ITPRAZO where CODIGO = 2 and PARCELA = " + std::to_string(p)),
                    100.0 / 3, 1e-9);
}

// A credit term ("P", the default) without instalments would make a sale
// that owes nothing: refused with a message, whatever its rates.
TEST_F(Prazos, ACreditTermNeedsAnInstalment) {
    // Both settings must give the same message, since the count is checked before the rates are
    // looked at.
    for (const char* iguais : {"S", "N"}) {
        NovoTermo("A PRAZO", iguais);
        dialogs->ExpectMessage("Um prazo de venda a prazo precisa de ao menos uma parcela", ui::mrOk, ui::mtError);
        EXPECT_FALSE(dm->Gravar()) << iguais;
        EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
        EXPECT_EQ(Texto("select count(*) from PRAZOS"), "0");
        // Abandons the refused term so that the next pass starts a new one.
        dm->Desistir();
    }
    NovoTermo("30 DIAS", "S");
    NovaParcela(30, 0);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select QTPARC from PRAZOS"), "1");
}

TEST_F(Prazos, SharingFromAnInstalmentKeepsTheEarlierOnes) {
    NovoTermo("ENTRADA E 2X", "N");
    NovaParcela(0, 50);
    NovaParcela(30, 10);
    NovaParcela(60, 10);
    // The rates start at 50 + 10 + 10 = 70. Instalment 1 is kept, and the other two share the
    // remaining 50.
    dm->DistribuirTaxas(2);
    dm->TabelaDetalhe.First();
    EXPECT_DOUBLE_EQ(Parcela("TAXA").AsFloat(), 50);
    dm->TabelaDetalhe.Next();
    EXPECT_DOUBLE_EQ(Parcela("TAXA").AsFloat(), 25);
    dm->TabelaDetalhe.Next();
    EXPECT_DOUBLE_EQ(Parcela("TAXA").AsFloat(), 25);
    // The total follows the posts made while sharing: 70 + 15 + 15 = 100.
    EXPECT_DOUBLE_EQ(Termo("TAXA_AMORTIZACAO").AsFloat(), 100);
    // The term has unequal rates, so this save checks the sum instead of sharing again.
    ASSERT_TRUE(dm->Gravar());
}

TEST_F(Prazos, PromotionTermsAreInactivatedAndCanBeHidden) {
    NovoTermo("PROMOÇÃO", "S");
    Termo("TIPOVENDA").SetAsString("PR ");
    dialogs->ExpectMessage("Tipo de venda Promoção não é mais aceito, prazo será inativado", ui::mrOk,
                           ui::mtWarning);
    // The save succeeds without instalments because only the exact code "P" requires them. The
    // warning comes from the post of the term, which changes SITUACAO on the way.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select SITUACAO from PRAZOS"), "I");
    NovoTermo("NORMAL", "S");
    NovaParcela(30, 0);
    ASSERT_TRUE(dm->Gravar());

    // The flag only shapes the next select, so the search that follows is what drops the inactive
    // term from the list.
    dm->SetMostrarInativos(false);
    ASSERT_TRUE(dm->Localizar("DESCRICAO", "", 2));
    EXPECT_EQ(dm->TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(Termo("DESCRICAO").AsString(), "NORMAL");
    ASSERT_EQ(dm->FRegistrosDestacados.size(), 1u);
    EXPECT_EQ(dm->FRegistrosDestacados[0].Legenda, "Inativo");
}

TEST_F(Prazos, CodesOfTheTermsOptions) {
    // The rows are written straight to the table, so the test controls the padded codes, the -1
    // and the null exactly as they are stored.
    Executar(*bd, {"insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, AJUSTE_DIA_UTIL, ARREDONDAR) "
                   "values (7, 'CONVÊNIO', 'C  ', -1, 1)",
                   "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, AJUSTE_DIA_UTIL) values (8, 'À VISTA', 'V  ', null)"});
    ASSERT_TRUE(dm->Localizar("CODIGO", "7"));
    EXPECT_EQ(dm->TipoVenda(), 2);
    EXPECT_EQ(dm->AjusteDiaUtil(), 2);
    EXPECT_EQ(dm->Arredondar(), 1);
    ASSERT_TRUE(dm->Localizar("CODIGO", "8"));
    EXPECT_EQ(dm->TipoVenda(), 0);
    EXPECT_EQ(dm->AjusteDiaUtil(), 0) << "a null adjustment reads as none";
}

}  // namespace
