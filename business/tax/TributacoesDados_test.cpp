/*
 * Checks the tax-rules module against a test database, both through its fields in memory and
 * through the rows it leaves in the tables. The tests seed their rows with Executar, open a new
 * rule with Novo and end it with Gravar or Desistir. What was saved is read back with Valor, in
 * SQL of its own, so a module that only looks right in memory fails. The database session is
 * shared between tests, so seeds are written to be repeatable and the shop clock is put back after
 * use.
 */
#include "business/tax/TributacoesDados.h"

#include <gtest/gtest.h>

#include <chrono>

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/PastasTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// The UiTest base supplies the dialogs object, with which a test answers modal windows.
class Tributacoes : public ui::UiTest {
protected:
    // GoogleTest builds a fixture object for each test, so the folders last for one test.
    teste::TPastasTemporarias pastas;
};

TEST_F(Tributacoes, ANewRuleIsANationalICMSRuleAndItsObservationTextGoesWithIt) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    // "update or insert ... matching (CODIGO)" overwrites a text 801 left by an earlier run, so
    // the seed can be repeated without a duplicate key.
    Executar(bd, {"update or insert into TEXTOS (CODIGO, TITULO, TEXTO, SITUACAO) values (801, 'DIFERIMENTO', "
                  "'Diferido conforme regulamento', 1) matching (CODIGO)"});
    auto dm = teste::NovoModulo<TDMTributacoes>(bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("INCIDENCIA")->AsString(), "1");
    EXPECT_EQ(t.FieldByName("ICMS_TIPO")->AsString(), "00");
    EXPECT_EQ(t.FieldByName("ICMS_MODALIDADE_BC")->AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("ICMS_MODALIDADE_BC_ST")->AsInteger(), 4);
    EXPECT_EQ(dm->GetTipoImposto(), tiICMS);
    // An unknown text code has to be refused at the assignment itself, before any save.
    EXPECT_THROW(t.FieldByName("TEXTO")->SetAsInteger(99999), rtl::Exception);
    t.FieldByName("TEXTO")->SetAsInteger(801);
    // TITULO is never assigned here: the module fills it in when TEXTO takes a valid code.
    EXPECT_EQ(t.FieldByName("TITULO")->AsString(), "DIFERIMENTO");
    t.FieldByName("ALIQUOTA")->SetAsFloat(12);
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = t.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(bd, "select TEXTO from TRIBUTACOES_OBSFISCAL where CODIGO = " + cod), "801");
    EXPECT_EQ(Valor(bd, "select ICMS_CST from TRIBUTACOES where CODIGO = " + cod), "000");
    // The second half edits the same rule: emptying TEXTO must delete the link row on saving, not
    // leave it with a null text.
    dm->Alterar();
    t.FieldByName("TEXTO")->Clear();
    t.FieldByName("INCIDENCIA")->SetAsString("2");
    EXPECT_EQ(dm->GetTipoImposto(), tiISS);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from TRIBUTACOES_OBSFISCAL where CODIGO = " + cod), "0");
    dm->Alterar();
    t.FieldByName("INCIDENCIA")->SetAsString("3");
    // The assignment of "3" passes; the error comes when the tax type is asked for. Desistir then
    // drops the edit, so the saved rule keeps "2".
    EXPECT_THROW(dm->GetTipoImposto(), rtl::Exception);
    dm->Desistir();
}

}  // namespace

namespace {

// The adjustment codes the rule offers, of those starting with the prefix.
std::vector<std::string> AjustesOferecidos(TDMTributacoes& dm, const std::string& Prefixo) {
    // The filter depends on the rule's current COD_AJUSTE, so it is applied again on each call
    // before the rows are read.
    dm.FiltrarAjustesICMS();
    std::vector<std::string> oferecidos;
    for (dm.tblAjustesICMS.First(); !dm.tblAjustesICMS.Eof(); dm.tblAjustesICMS.Next()) {
        const std::string c = rtl::Trim(dm.tblAjustesICMS.FieldByName("CODIGO")->AsString());
        // rfind with start position 0 can match only at the beginning, which makes this a "starts
        // with" test. Codes outside the prefix, which the database may already hold, are left out
        // of the comparison.
        if (c.rfind(Prefixo, 0) == 0) oferecidos.push_back(c);
    }
    return oferecidos;
}

// A new rule starts at index 1 in every printer; the adjustment codes offered
// are the company's state's valid ones plus the rule's own, expired or not.
TEST_F(Tributacoes, ANewRuleIsIndexedInEveryPrinterAndOffersItsAdjustmentCodes) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    const std::string uf = TParametros(&bd).GetUF();
    // Any state other than the company's will do: GO gives MT, and everything else gives GO.
    const std::string outra = uf == "GO" ? "MT" : "GO";
    // The printers are emptied first because the test expects exactly two detail rows. ZZ000001
    // and ZZ000002 both ended yesterday and differ only in that the rule will use the first;
    // ZZ000003 has no end date, and ZZ000004 belongs to the other state.
    Executar(bd, {"delete from IMPFISCAIS", "delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'ZZ'",
                  "insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_CAIXA) values (71, 1, 'CAIXA A', 1)",
                  "insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_CAIXA) values (72, 4, 'CAIXA B', 2)",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZZ000001', '" + uf +
                      "', current_date - 1)",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZZ000002', '" + uf +
                      "', current_date - 1)",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF) values ('ZZ000003', '" + uf + "')",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF) values ('ZZ000004', '" + outra + "')"});
    auto dm = teste::NovoModulo<TDMTributacoes>(bd);
    dm->Novo();
    // The detail rows must be there right after Novo, one for each printer, before anything is
    // saved.
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        EXPECT_EQ(dm->TabelaDetalhe.FieldByName("SEQUENCIA")->AsInteger(), 1);
    dm->TabelaPrincipal.FieldByName("COD_AJUSTE")->SetAsString("ZZ000001");
    ASSERT_TRUE(dm->Gravar());
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // The inner select sorts by printer so that list() joins the pairs in a fixed order.
    EXPECT_EQ(Valor(bd, "select list(IMPFISCAL_ID || ':' || SEQUENCIA) from (select * from IMPFISCAL_TRIBUTACOES "
                        "where TRIBUTACAO = " + codigo + " order by IMPFISCAL_ID)"),
              "71:1,72:1");
    // ZZ000001 stays although expired, because the rule holds it; ZZ000002, just as expired, drops
    // out. The vectors are compared in order, so the codes must also come sorted.
    EXPECT_EQ(AjustesOferecidos(*dm, "ZZ"), (std::vector<std::string>{"ZZ000001", "ZZ000003"}));
    Executar(bd, {"delete from TRIBUTACOES where CODIGO = " + codigo, "delete from IMPFISCAIS",
                  "delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'ZZ'"});
}

}  // namespace

namespace {

// An adjustment code's validity is counted on the shop's day: with the
// company in São Paulo and its connection told the shop's clock as the
// program tells it, a code that starts tomorrow in the shop is not offered
// and one that ended yesterday neither, those of today are. Run again at
// 22:30 of 31/01 in São Paulo on a server in UTC (quarv_tax_virada_do_mes),
// where the code from 01/02 already starts on the server's day.
TEST_F(Tributacoes, AnAdjustmentCodeIsInForceOnTheShopsDay) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    const std::string uf = TParametros(&bd).GetUF();
    // São Paulo's clock (UTC-3, no summer time).
    RegistrarRelogioLoja([](db::TIBDatabase&) {
        using namespace std::chrono;
        // Unix seconds over 86400 give days, and 25569 is the TDateTime day number of the Unix
        // epoch. Exactly one day after the epoch in UTC this yields 1 + 25569 - 0.125 = 25569.875,
        // which is 21:00 of the day before in the shop.
        return rtl::TDateTime(duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569.0 -
                              3.0 / 24);
    });
    // Undoes the clock and the seeded codes on leaving the test, also when an assertion or an
    // exception ends it early. Being declared before dm, it is destroyed after it.
    struct TVolta {
        db::TIBDatabase& bd;
        ~TVolta() {
            RegistrarRelogioLoja({});
            AcertarRelogioLoja(bd, DataHoraServidor(&bd));   // the other tests' session as it was
            Executar(bd, {"delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'ZY'"});
        }
    } volta{bd};
    // The order matters: the clock is registered, the connection is set by it, and only then is
    // the shop's day read for the seeds.
    AcertarRelogioLoja(bd);
    const rtl::TDateTime hoje = DiaLoja(&bd);
    // Gives a quoted SQL date literal, counted in days from the shop's today: dia(1) is tomorrow,
    // dia(-1) yesterday.
    auto dia = [&](int dias) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", hoje + dias) + "'"; };
    Executar(bd, {"insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_INICIAL) values ('ZY000001', '" + uf + "', " +
                      dia(1) + ")",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_INICIAL) values ('ZY000002', '" + uf + "', " +
                      dia(0) + ")",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZY000003', '" + uf + "', " +
                      dia(-1) + ")",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZY000004', '" + uf + "', " +
                      dia(0) + ")"});
    auto dm = teste::NovoModulo<TDMTributacoes>(bd);
    dm->Novo();
    // Both ends of the validity are inclusive: ZY000002 starts today and ZY000004 ends today.
    // ZY000001 starts tomorrow and ZY000003 ended yesterday.
    EXPECT_EQ(AjustesOferecidos(*dm, "ZY"), (std::vector<std::string>{"ZY000002", "ZY000004"}));
    dm->Desistir();
}

TEST_F(Tributacoes, TheObservationIsPickedInTheTextsSearch) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    Executar(bd, {"update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (802, 1, 'ISENCAO', "
                  "'Isento conforme regulamento', 1) matching (CODIGO)"});
    auto dm = teste::NovoModulo<TDMTributacoes>(bd);
    dm->Novo();
    // The answer to the window must be queued before the search is called, since the call returns
    // only after the modal window closes.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    dm->PesquisarObservacaoFiscal();
    EXPECT_TRUE(dm->TabelaPrincipal.FieldByName("TEXTO")->IsNull()) << "cancelled: nothing chosen";
    // Searching again after a cancel must work on the same module, and the chosen text must bring
    // its title as a typed code does.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "802"));
    dm->PesquisarObservacaoFiscal();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TEXTO")->AsInteger(), 802);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TITULO")->AsString(), "ISENCAO");
    dm->Desistir();
}

}  // namespace
