/*
 * Runs TDMCFOP against a test database and checks both the fields in memory and the stored rows
 * read back by SQL. The fixture puts in known texts, a tax rule and an account before each of its
 * tests, and clears the CFOPs 5990 to 5999 that they create. The cases cover a new register,
 * changes with renumbering, and the choice of the text for 5929. With QUARV_TESTE_QT defined, a
 * further test shows the register in a window and saves its picture.
 */
#include "business/invoices/CFOPDados.h"

#include <gtest/gtest.h>

#include "common/PastasTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class CFOPRegistro : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();

    void SetUp() override {
        ui::UiTest::SetUp();
        // Statements that insert or update let the set-up run again on a database that already
        // holds the rows. Text 7101 is active and 7102 inactive, a difference the check on TEXTO
        // depends on.
        Executar(bd, {"delete from CFOP where CFOP between 5990 and 5999",
                      "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO, CFOP_5929) values "
                      "(7101, 1, 'ICMS DIFERIDO', 'Diferido', 1, 0) matching (CODIGO)",
                      "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO, CFOP_5929) values "
                      "(7102, 1, 'ANTIGO', 'Inativo', 0, 0) matching (CODIGO)",
                      "update or insert into TRIBUTACOES (CODIGO, ALIQUOTA) values (7101, 18) matching (CODIGO)",
                      "update or insert into CONTAS (CODIGO, CLASSIFICACAO, DESCRICAO) values "
                      "(7101, '3.1.01', 'RECEITA DE VENDAS') matching (CODIGO)"});
    }

    static void natureza(TDMCFOP& dm, const char* texto) {
        // ITEM is left out, since TabelaDetalheNewRecord numbers the row on Append.
        dm.TabelaDetalhe.Append();
        dm.TabelaDetalhe.FieldByName("NATUREZA")->SetAsString(texto);
        dm.TabelaDetalhe.Post();
    }
};

TEST_F(CFOPRegistro, ANewCFOPWithItsNaturesObservationRuleAndAccountingRow) {
    auto dm = teste::NovoModulo<TDMCFOP>(bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("CFOP")->SetAsInteger(5999);
    t.FieldByName("NATUREZA_OPERACAO")->SetAsString("VENDA ESPECIAL");
    natureza(*dm, "VENDA A");
    natureza(*dm, "VENDA B");
    // Nothing is saved yet: the numbers come from FUltimoItem, 0 + 1 and then 1 + 1.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ITEM")->AsInteger(), 2);
    try {
        t.FieldByName("TEXTO")->SetAsInteger(7102);   // inactive texts are not offered
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Cód. observação fiscal '7102' não encontrado");
    }
    t.FieldByName("TEXTO")->SetAsInteger(7101);
    EXPECT_EQ(t.FieldByName("TITULO")->AsString(), "ICMS DIFERIDO");
    // The same title again has to be accepted without changing the linked text.
    t.FieldByName("TITULO")->SetAsString("ICMS DIFERIDO");
    try {
        t.FieldByName("TRIBUTACAO")->SetAsInteger(99999);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Tributação '99999' não encontrada");
    }
    t.FieldByName("TRIBUTACAO")->SetAsInteger(7101);
    // The set-up gives the rule only a code and a rate, so the test asks for some description and
    // not for a particular one.
    EXPECT_FALSE(t.FieldByName("DESCRICAO_TRIBUTACAO")->AsString().empty());
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select NATUREZA_OPERACAO || '/' || TRIBUTACAO from CFOP where CFOP = 5999"),
              "VENDA ESPECIAL/7101");
    EXPECT_EQ(Valor(bd, "select list(ITEM || ':' || NATUREZA, ',') from (select ITEM, NATUREZA from CFOP_NATUREZA "
                        "where CFOP = 5999 order by ITEM)"),
              "1:VENDA A,2:VENDA B");
    EXPECT_EQ(Valor(bd, "select TEXTO from CFOP_OBSFISCAL where CFOP = 5999"), "7101");
    // Saved without an account, the accounting row is written all the same.
    EXPECT_EQ(Valor(bd, "select count(*) || '/' || coalesce(max(CONTA_CONTABIL_EFD_CONTRIB), -1) from CFOP_CONTABIL "
                        "where CFOP = 5999"),
              "1/-1");
    auto naturezas = TDMCFOP::Naturezas(5999, &bd);
    EXPECT_EQ(naturezas->Count(), 2);

    // 5102 is not created here, so the database has to hold it already for the number to be
    // refused. The record is then given up without saving.
    dm->Novo();
    try {
        dm->TabelaPrincipal.FieldByName("CFOP")->SetAsInteger(5102);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "CFOP '5102' já está cadastrado");
    }
    dm->Desistir();
}

TEST_F(CFOPRegistro, NatureNumbersObservationClearedAccountAndRenumbering) {
    // No row goes into CFOP_CONTABIL, which is why the accounting set is later expected in insert
    // state.
    Executar(bd, {"insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5990, 'OUTRA')",
                  "insert into CFOP_NATUREZA (CFOP, ITEM, NATUREZA) values (5990, 1, 'A')",
                  "insert into CFOP_NATUREZA (CFOP, ITEM, NATUREZA) values (5990, 2, 'B')",
                  "insert into CFOP_NATUREZA (CFOP, ITEM, NATUREZA) values (5990, 3, 'C')",
                  "insert into CFOP_OBSFISCAL (CFOP, TEXTO) values (5990, 7101)"});
    auto dm = teste::NovoModulo<TDMCFOP>(bd);
    ASSERT_TRUE(dm->Localizar("CFOP", "5990"));
    EXPECT_EQ(dm->UltimoItemNatureza(), 3);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TITULO")->AsString(), "ICMS DIFERIDO");
    dm->Alterar();
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    natureza(*dm, "D");
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ITEM")->AsInteger(), 3);   // the last remaining row was 2
    natureza(*dm, "E");
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ITEM")->AsInteger(), 4);

    db::TDataSet& t = dm->TabelaPrincipal;
    // Clearing the code empties the title at once and removes the link, a deletion that the count
    // after saving checks.
    t.FieldByName("TEXTO")->Clear();
    EXPECT_EQ(t.FieldByName("TITULO")->AsString(), "");
    db::TDataSet& cc = dm->dstContabilidade;
    ASSERT_EQ(static_cast<int>(cc.State()), static_cast<int>(db::TDataSetState::dsInsert));
    try {
        cc.FieldByName("CONTA_CONTABIL_EFD_CONTRIB")->SetAsInteger(-7101);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "CONTA_CONTABIL_EFD_CONTRIB '-7101' não encontrada");
    }
    // Only the classification is typed: classificacaoChange finds account 7101 and contaValidate
    // adds the description.
    cc.FieldByName("CLASSIFICACAO_CC_EFD_CONTRIB")->SetAsString("3.1.01");
    EXPECT_EQ(cc.FieldByName("CONTA_CONTABIL_EFD_CONTRIB")->AsInteger(), 7101);
    EXPECT_EQ(cc.FieldByName("DESCRICAO_CC_EFD_CONTRIB")->AsString(), "RECEITA DE VENDAS");

    // A new number: the accounting row follows at once, every row on saving.
    t.FieldByName("CFOP")->SetAsInteger(5991);
    EXPECT_EQ(cc.FieldByName("CFOP")->AsInteger(), 5991);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from CFOP where CFOP = 5990"), "0");
    // A and B were stored under 5990, while D and E existed only in memory; all four must come out
    // under 5991.
    EXPECT_EQ(Valor(bd, "select list(ITEM || NATUREZA, ',') from (select ITEM, NATUREZA from CFOP_NATUREZA "
                        "where CFOP = 5991 order by ITEM)"),
              "1A,2B,3D,4E");
    // The link was read under 5990 and deleted in the same save that renumbers the CFOP, so both
    // numbers are searched for a leftover row.
    EXPECT_EQ(Valor(bd, "select count(*) from CFOP_OBSFISCAL where CFOP in (5990, 5991)"), "0");
    EXPECT_EQ(Valor(bd, "select CONTA_CONTABIL_EFD_CONTRIB from CFOP_CONTABIL where CFOP = 5991"), "7101");

    // Renumbered again with the natures and the observation untouched.
    dm->Alterar();
    // The text is linked again while the number is still 5991, so the row is posted with that
    // number and AntesGravar has to bring it to 5992.
    t.FieldByName("TEXTO")->SetAsInteger(7101);
    t.FieldByName("CFOP")->SetAsInteger(5992);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from CFOP_NATUREZA where CFOP = 5992"), "4");
    EXPECT_EQ(Valor(bd, "select TEXTO from CFOP_OBSFISCAL where CFOP = 5992"), "7101");
}

TEST_F(CFOPRegistro, ObservationTextOf5929) {
    // Both sources are emptied first, as a flag or link left in the database would hide the 0
    // case.
    Executar(bd, {"update TEXTOS set CFOP_5929 = 0", "delete from CFOP_OBSFISCAL where CFOP = 5929"});
    EXPECT_EQ(TDMCFOP::TextoObservacao5929(&bd), 0);
    Executar(bd, {"insert into CFOP_OBSFISCAL (CFOP, TEXTO) values (5929, 7102)"});
    // 7102 is inactive, yet it is returned: this look-up does not test SITUACAO.
    EXPECT_EQ(TDMCFOP::TextoObservacao5929(&bd), 7102);
    Executar(bd, {"update TEXTOS set CFOP_5929 = 1 where CODIGO = 7101"});
    // With both present, the flagged text wins over the linked one.
    EXPECT_EQ(TDMCFOP::TextoObservacao5929(&bd), 7101);
    Executar(bd, {"update TEXTOS set CFOP_5929 = 0", "delete from CFOP_OBSFISCAL where CFOP = 5929"});
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include "business/invoices/CFOP.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace {

class CFOPJanela : public ui::qt::QtUiTest {};

// The register as a real window on a CFOP with natures (screenshot kept
// under the build folder).
TEST_F(CFOPJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    Executar(bd, {"update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (7103, 1, "
                  "'ICMS DIFERIDO', 'Diferido', 1) matching (CODIGO)",
                  "update or insert into CFOP_NATUREZA (CFOP, ITEM, NATUREZA) values (5102, 1, 'VENDA DE MERCADORIA') "
                  "matching (CFOP, ITEM)",
                  "update or insert into CFOP_NATUREZA (CFOP, ITEM, NATUREZA) values (5102, 2, 'VENDA A ORDEM') "
                  "matching (CFOP, ITEM)",
                  "update or insert into CFOP_OBSFISCAL (CFOP, TEXTO) values (5102, 7103) matching (CFOP, TEXTO)"});
    // The module has no owner and is handed to the window, so the test frees both itself, the
    // window first because it uses the module.
    auto* dm = ui::New<TDMCFOP>(nullptr, &bd);
    auto* form = ui::New<TFormCFOP>(nullptr, dm, false);
    form->Show();
    ASSERT_TRUE(dm->Localizar("CFOP", "5102"));
    // Pending events are handled before the picture is taken, so that the window can show the CFOP
    // just found.
    ui::Application().ProcessMessages();
    // CFOP is a hidden field of the detail set, which leaves ITEM and NATUREZA as the two columns.
    EXPECT_EQ(form->GrdDetalhe->Columns().Count(), 2);
    const std::string arquivo = OutputDir() + "/FormCFOP.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, arquivo));
    ui::Free(form);
    ui::Free(dm);
    // Only the child rows of 5102 are removed. The CFOP itself has to stay, as the
    // duplicate-number check in the first test counts on it.
    Executar(bd, {"delete from CFOP_NATUREZA where CFOP = 5102", "delete from CFOP_OBSFISCAL where CFOP = 5102"});
}

}  // namespace
#endif
