// The economic indices: the value of an index on a date, and the value
// register's rules for choosing the index by number, abbreviation or name.
#include "registers/IndicesDados.h"

#include <gtest/gtest.h>

#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/UiTest.h"
#include "registers/VariacaoIndicesDados.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace teste_indices {

class Indices : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVariantes();
        Executar(*bd, {"delete from VARIACAO_INDICES", "delete from INDICES",
                       "insert into INDICES (ID, SIGLA, INDICE) values (1, 'USD', 'Dólar')",
                       "insert into INDICES (ID, SIGLA, INDICE) values (2, 'LME', 'Estanho')",
                       "insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values (1, '2026-03-01', 1, 1.10)",
                       "insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values (2, '2026-05-01', 1, 1.20)",
                       // Two values on one date: the later entry holds.
                       "insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values (4, '2026-06-01', 1, 1.40)",
                       "insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values (3, '2026-06-01', 1, 1.30)",
                       "insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values (5, '2026-04-10', 2, 30000)",
                       "set generator GEN_VARIACAO_INDICES_ID to 10"});
    }
    db::TIBDatabase* bd = nullptr;
};

TEST_F(Indices, ValorNaDataOuAntes) {
    auto dm = teste::NovoModulo<TDMIndices>(*bd);
    const struct {
        int Indice;
        const char* Data;
        double Valor;
    } casos[] = {
        {1, "15/04/2026", 1.10}, {1, "01/05/2026", 1.20}, {1, "28/02/2026", 0},
        {1, "02/06/2026", 1.40}, {2, "15/04/2026", 30000}, {0, "15/04/2026", 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(dm->ValorIndice(c.Indice, rtl::StrToDate(c.Data)), c.Valor) << c.Indice << " " << c.Data;
    EXPECT_DOUBLE_EQ(dm->ValorIndice(1, 0), 0);
}

TEST_F(Indices, NovaVariacaoEscolhaDoIndice) {
    auto dm = teste::NovoModulo<TDMVariacaoIndices>(*bd);
    db::TIBDataSet& t = dm->TabelaPrincipal;
    dm->Novo();
    EXPECT_EQ(t.FieldByName("DATA")->AsDateTime(), rtl::Date());
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR")->AsFloat(), 0);

    // By number: abbreviation, name and the latest value up to today.
    t.FieldByName("INDICE_ID")->SetAsInteger(1);
    EXPECT_EQ(t.FieldByName("SIGLA")->AsString(), "USD");
    EXPECT_EQ(t.FieldByName("INDICE")->AsString(), "Dólar");
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR")->AsFloat(), dm->DMIndices()->ValorIndice(1, rtl::Date()));
    // Another date proposes that date's value.
    t.FieldByName("DATA")->SetAsDateTime(rtl::StrToDate("15/04/2026"));
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR")->AsFloat(), 1.10);

    // An abbreviation no index has: refused, naming the field and the text.
    try {
        t.FieldByName("SIGLA")->SetAsString("EUR");
        ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Sigla 'EUR' não encontrado");
    }
    EXPECT_EQ(t.FieldByName("INDICE_ID")->AsInteger(), 1) << "the row keeps its index";
    EXPECT_EQ(t.FieldByName("SIGLA")->AsString(), "USD");
    EXPECT_THROW(t.FieldByName("INDICE_ID")->SetAsInteger(9), rtl::Exception);
    EXPECT_EQ(t.FieldByName("INDICE_ID")->AsInteger(), 1);

    // By abbreviation.
    t.FieldByName("SIGLA")->SetAsString("LME");
    EXPECT_EQ(t.FieldByName("INDICE_ID")->AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("INDICE")->AsString(), "Estanho");
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR")->AsFloat(), 30000);
    // The start of a name picks the index and shows its whole name; a name
    // that matches nothing falls back.
    t.FieldByName("INDICE")->SetAsString("Dó");
    EXPECT_EQ(t.FieldByName("INDICE_ID")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("INDICE")->AsString(), "Dólar");
    t.FieldByName("INDICE")->SetAsString("Nada");
    EXPECT_EQ(t.FieldByName("INDICE")->AsString(), "Dólar");
    EXPECT_EQ(t.FieldByName("INDICE_ID")->AsInteger(), 1);

    // Clearing the number empties both texts and the value.
    t.FieldByName("INDICE_ID")->Clear();
    EXPECT_EQ(t.FieldByName("SIGLA")->AsString(), "");
    EXPECT_EQ(t.FieldByName("INDICE")->AsString(), "");
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR")->AsFloat(), 0);

    // Saved: only the value register's own columns are written.
    t.FieldByName("INDICE_ID")->SetAsInteger(2);
    t.FieldByName("VALOR")->SetAsFloat(31000);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select INDICE_ID || ';' || cast(VALOR as integer) from VARIACAO_INDICES where ID = 11"), "2;31000");
    EXPECT_EQ(Valor(*bd, "select SIGLA from INDICES where ID = 2"), "LME");
}

}  // namespace teste_indices
