/*
 * Runs the units, sections, NCM and brands modules against a real test database and checks both
 * the fields in memory and the rows stored. The database is shared, so rows left by one test would
 * be seen by the next: SetUp clears what the unit and NCM tests insert and resets the commission
 * type, while the section and brand tests delete their own rows at the end. Modules are created
 * after the data they depend on, since some of them read it only on connecting.
 */
#include "registers/ReferenciasFiscaisDados.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/CondicaoCampo.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Each test starts from the shared database with its leftovers removed, including those of a run
// that stopped halfway.
class ReferenciasFiscais : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVariantes();
        // The tests keep to NCM codes starting with 99 and to units CAIXA... and SAÇO, so these
        // deletes leave other rows alone. TIPOCOMI goes back to null because the section test sets
        // it to 'P'.
        Executar(*bd, {"delete from NCM where CODIGO starting with '99'",
                       "delete from UNIDADES where UNIDADE starting with 'CAIXA' or UNIDADE = 'SAÇO'",
                       "update PARAMETROS set TIPOCOMI = null"});
    }
    // Points to the shared database, which the fixture does not own.
    db::TIBDatabase* bd = nullptr;
};

TEST_F(ReferenciasFiscais, ANewUnitGetsItsShortNameAndFactorAndARepeatedUnitIsRefused) {
    auto dm = teste::NovoModulo<TDMUnidades>(*bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_DOUBLE_EQ(t.FieldByName("FATOR")->AsFloat(), 1);
    // Assigning the field is enough to fire OnValidate and OnChange, as typing would.
    t.FieldByName("UNIDADE")->SetAsString("CAIXA1");
    EXPECT_EQ(t.FieldByName("UNIDADE_REDUZIDA")->AsString(), "CAI");
    t.FieldByName("DESCRICAO")->SetAsString("CAIXA COM 10");
    ASSERT_TRUE(dm->Gravar());
    // Reads the stored row back with plain SQL; FATOR turned into text there carries 15 decimals.
    EXPECT_EQ(Valor(*bd, "select UNIDADE_REDUZIDA || '|' || FATOR from UNIDADES where UNIDADE = 'CAIXA1'"),
              "CAI|1.000000000000000");
    EXPECT_EQ(dm->Descricao("CAIXA1"), "CAIXA COM 10");
    // A unit not registered gives an empty text, not an error.
    EXPECT_EQ(dm->Descricao("NADA"), "");
    // The short name counts letters: an accented one is never split.
    dm->Novo();
    t.FieldByName("UNIDADE")->SetAsString("SAÇO");
    EXPECT_EQ(t.FieldByName("UNIDADE_REDUZIDA")->AsString(), "SAÇ");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select UNIDADE_REDUZIDA from UNIDADES where UNIDADE = 'SAÇO'"), "SAÇ");

    dm->Novo();
    // The refusal comes from the assignment itself, before any save, so ADD_FAILURE is reached
    // only if nothing was thrown.
    try {
        dm->TabelaPrincipal.FieldByName("UNIDADE")->SetAsString("CAIXA1");
        ADD_FAILURE() << "a stored unit was taken again";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Unidade 'CAIXA1' já está cadastrada");
    }
    // The refused insert is still open and has to be dropped.
    dm->Desistir();
}

TEST_F(ReferenciasFiscais, SectionsRelativeCommissionIsReadOnlyWithCommissionsByProduct) {
    auto livre = teste::NovoModulo<TDMSecoes>(*bd);
    EXPECT_FALSE(livre->TabelaPrincipal.FieldByName("COMISSAOREL")->ReadOnly);
    livre->Novo();
    EXPECT_EQ(livre->TabelaPrincipal.FieldByName("BALANCA")->AsString(), "N");
    EXPECT_DOUBLE_EQ(livre->TabelaPrincipal.FieldByName("COMISSAOREL")->AsFloat(), 0);
    livre->Desistir();
    Executar(*bd, {"update PARAMETROS set TIPOCOMI = 'P'"});
    // A second module is needed: the first read the commission type when it was connected and
    // would still allow editing.
    auto porProduto = teste::NovoModulo<TDMSecoes>(*bd);
    EXPECT_TRUE(porProduto->TabelaPrincipal.FieldByName("COMISSAOREL")->ReadOnly);
}

// A section is known by its description: one left empty is refused and
// nothing is stored.
TEST_F(ReferenciasFiscais, ASectionWithoutDescriptionIsRefused) {
    auto dm = teste::NovoModulo<TDMSecoes>(*bd);
    const std::string antes = Valor(*bd, "select count(*) from SECOES");
    dm->Novo();
    // The expected dialog has to be registered before the save that raises it.
    dialogs->ExpectMessage("Informe o valor do campo 'Descrição'", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    // The refused record stays in edition, so filling in the description is enough for the second
    // save to succeed.
    EXPECT_TRUE(dm->EmEdicao());
    EXPECT_EQ(Valor(*bd, "select count(*) from SECOES"), antes);
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("FERRAMENTAS");
    EXPECT_TRUE(dm->Gravar());
    // SetUp does not clear SECOES, so the row is removed here.
    Executar(*bd, {"delete from SECOES where DESCRICAO = 'FERRAMENTAS'"});
}

TEST_F(ReferenciasFiscais, TheNCMTreeListsEachAncestorOnceAndExpiredCodesAreMarked) {
    // Builds one branch, 99 > 9901 > 990110, with two items below it. Their final validities,
    // yesterday and today, stand on either side of the expiry limit; the three parents have none.
    Executar(*bd, {"insert into NCM (CODIGO, DESCRICAO, CODIGO_PAI) values ('99', 'CAPITULO', null)",
                   "insert into NCM (CODIGO, DESCRICAO, CODIGO_PAI) values ('9901', 'POSICAO', '99')",
                   "insert into NCM (CODIGO, DESCRICAO, CODIGO_PAI) values ('990110', 'SUBPOSICAO', '9901')",
                   "insert into NCM (CODIGO, DESCRICAO, CODIGO_PAI, VIGENCIA_FINAL) "
                   "values ('99011010', 'ITEM A', '990110', current_date - 1)",
                   "insert into NCM (CODIGO, DESCRICAO, CODIGO_PAI, VIGENCIA_FINAL) "
                   "values ('99011020', 'ITEM B', '990110', current_date)"});
    auto dm = teste::NovoModulo<TDMNCM>(*bd);
    dm->SetModoLista(true);
    auto codigos = [&] {
        // A multiset keeps repeated codes, so an ancestor listed twice would make the comparison
        // fail. Codes are trimmed because the field has a fixed length of 8.
        std::multiset<std::string> c;
        db::TDataSet& t = dm->TabelaPrincipal;
        for (t.First(); !t.Eof(); t.Next()) c.insert(rtl::Trim(t.FieldByName("CODIGO")->AsString()));
        return c;
    };
    ASSERT_TRUE(dm->Localizar("CODIGO", "99011010"));
    EXPECT_EQ(codigos(), (std::multiset<std::string>{"99", "9901", "990110", "99011010"}));
    // Three codes found (by prefix) sharing their ancestors: each listed once.
    ASSERT_TRUE(dm->Localizar("CODIGO", "990110", 2));
    // The prefix finds 990110 and its two items. Climbing from each would give 3 + 4 + 4 = 11
    // rows; distinct brings them down to 5.
    EXPECT_EQ(codigos(), (std::multiset<std::string>{"99", "9901", "990110", "99011010", "99011020"}));
    EXPECT_EQ(dm->GetSQLPesquisa().find("recursive"), std::string::npos) << "the search window lists plain codes";

    // Yesterday's final validity is expired; today's and none are not.
    dm->SetModoLista(false);
    // One rule only, however often the module has registered it.
    ASSERT_EQ(dm->FRegistrosDestacados.size(), 1u);
    const TRegistroDestacado& regra = dm->FRegistrosDestacados[0];
    EXPECT_EQ(regra.Legenda, "Expirado");
    // List mode is off by now, so each search returns the code's own row without its ancestors.
    // 990110 covers the null validity, which must not count as expired.
    for (auto [codigo, expirado] : {std::pair{"99011010", true}, {"99011020", false}, {"990110", false}}) {
        ASSERT_TRUE(dm->Localizar("CODIGO", codigo));
        EXPECT_EQ(RegraAtende(regra, *dm->TabelaPrincipal.FieldByName("VIGENCIA_FINAL")), expirado) << codigo;
    }
}

TEST_F(ReferenciasFiscais, BrandsOpenEmptyAndNumberNewRowsFromTheirGenerator) {
    auto dm = teste::NovoModulo<TDMMarcas>(*bd);
    // Open and empty are checked apart, since a closed dataset would not be ready for a new brand.
    EXPECT_TRUE(dm->TabelaPrincipal.Active());
    EXPECT_TRUE(dm->TabelaPrincipal.IsEmpty());
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("MARCA DE TESTE");
    ASSERT_TRUE(dm->Gravar());
    // No CODIGO was typed, so a positive one must have come from the generator.
    EXPECT_GT(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger(), 0);
    EXPECT_EQ(Valor(*bd, "select count(*) from MARCAS where DESCRICAO = 'MARCA DE TESTE'"), "1");
    Executar(*bd, {"delete from MARCAS where DESCRICAO = 'MARCA DE TESTE'"});
}

}  // namespace
