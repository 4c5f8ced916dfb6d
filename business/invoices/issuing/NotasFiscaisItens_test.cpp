/*
 * Exercises how an invoice's item and service fields drive one another, through the data module's
 * datasets instead of a form. SetUp stores a two-item sale note and opens it in a module of its
 * own; a test then types into fields, which recomputes the dependent ones at once, and posts the
 * row, which brings the header totals up to date. Gravar writes to the database, so a test that
 * checks stored rows queries them by SQL after it, or reopens the note with abrir. Counters and
 * flags read from the module show how often totals ran and whether a bulk pass is still marked as
 * running. Amounts are compared as text, so that rounding to the cent is checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "business/invoices/issuing/CalculoItemNota.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/UiTest.h"
#include "registers/IBPTDados.h"
#include "registers/IBPTTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace edicaoitensteste {

// Cuts the last two of the four decimals when both are zero, so "64.8000" becomes "64.80". An
// amount that was not rounded to cents, such as "4.8708", keeps its four decimals and fails a
// comparison with "4.87".
std::string Txt(rtl::Currency c) {
    std::string s = rtl::CurrToDebugStr(c);
    return s.size() > 2 && s.compare(s.size() - 2, 2, "00") == 0 ? s.substr(0, s.size() - 2) : s;
}

// Gives each test a freshly stored note and an open module. The accessors go through dm at each
// call, so they stay right after abrir swaps the module; a reference a test keeps to a field or
// dataset belongs to the module it was taken from.
class EdicaoItens : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseEmissao();
    teste::TModulo<TDMNotasFiscais> dm;
    int nota = 0;

    // The base class is set up first, then the tables are emptied, so that counts and lists in the
    // tests see just their own note. Removing the next-number settings also keeps numbering from
    // going on from an earlier test.
    void SetUp() override {
        ui::UiTest::SetUp();
        Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'"});
        // Item 1 is a boxed product, 2 × 120 = 240.00, and has a taxable-unit row; item 2 is 10 ×
        // 5 = 50.00 and has none. The tests rely on these totals, for example 240 + 50 = 290
        // before any edit.
        nota = teste::NotaDeVenda(bd, "55", 9501, 9201, {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}}, 1);
        abrir();
    }
    // Replaces the module and loads the note from the database again. Edits not saved are lost,
    // the counters start over, and function hooks set on the previous module are gone.
    void abrir() {
        dm = teste::NovoModulo<TDMNotasFiscais>(bd);
        teste::AbrirNota(*dm, nota);
    }
    db::TDataSet& I() { return dm->TabelaDetalhe; }
    db::TField& Item(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    db::TField& Nota(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    std::string V(const char* c) { return Txt(Item(c).AsCurrency()); }
    // The note for final consumption and its first item in edit as a plain
    // taxed item: CST 00 at 18 %, PIS 01 at
    // 1.65 %, COFINS 01 at 7.6 %, no IPI, nothing else.
    void itemSimples() {
        // The note has to be in edit before its items can be. The item is left in edit on return,
        // with nothing posted, so the caller decides when the header totals are recomputed.
        dm->Alterar();
        Nota("DESTINACAO_MERCADORIAS").SetAsInteger(0);
        I().First();
        I().Edit();
        for (const char* c : {"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS", "VALOR_DESCONTO", "ICMS_REDUCAO_BC",
                              "ICMS_DIFERIMENTO", "ICMS_FCP", "ICMS_MARGEM_ST", "ICMS_ST", "IPI", "II", "FUNRURAL"})
            Item(c).SetAsInteger(0);
        Item("IPI_CST").Clear();
        Item("ICMS_MOTIVO_DESON").Clear();
        Item("ICMS_CST").SetAsString("000");
        Item("ICMS").SetAsInteger(18);
        Item("PIS_CST").SetAsString("01");
        Item("PIS").SetAsFloat(1.65);
        Item("COFINS_CST").SetAsString("01");
        Item("COFINS").SetAsFloat(7.6);
    }
};

}  // namespace edicaoitensteste
using namespace edicaoitensteste;

// The cases run on one item and build on each other: a row of the table starts from the values the
// rows above it left behind.
TEST_F(EdicaoItens, OneTypedFieldRecomputesItsDependants) {
    itemSimples();
    ASSERT_EQ(Nota("DESTINACAO_MERCADORIAS").AsInteger(), 0);
    // Quantity × unit price → total → bases → values.
    struct Caso {
        const char* campo;
        const char* valor;
        const char* total, *baseICMS, *icms, *basePIS, *pis, *cofins;
    };
    // First row traced: 3 × 120 = 360.00, ICMS at 18 % is 64.80, and the PIS and COFINS base
    // leaves that ICMS out, 360.00 − 64.80 = 295.20. PIS is then 4.8708, rounded to 4.87, and
    // COFINS 22.4352, rounded to 22.44.
    const Caso casos[] = {
        {"QUANTIDADE", "3", "360.00", "360.00", "64.80", "295.20", "4.87", "22.44"},
        {"VALOR_UNITARIO", "100", "300.00", "300.00", "54.00", "246.00", "4.06", "18.70"},
        // A discount leaves the total and still recomputes the bases.
        {"VALOR_DESCONTO", "50", "300.00", "250.00", "45.00", "205.00", "3.38", "15.58"},
        {"VALOR_FRETE", "10", "300.00", "260.00", "46.80", "213.20", "3.52", "16.20"},
        {"ICMS_REDUCAO_BC", "0", "300.00", "260.00", "46.80", "213.20", "3.52", "16.20"},
    };
    for (const Caso& c : casos) {
        // SetText goes the way of typed text. Later rows keep the discount: 300 − 50 + 10 of
        // freight gives the base 260.00, and typing a reduction of 0 over 0 must leave the amounts
        // as they were.
        Item(c.campo).SetText(c.valor);
        EXPECT_EQ(V("VALOR_TOTAL"), c.total) << c.campo;
        EXPECT_EQ(V("ICMS_BASECALC"), c.baseICMS) << c.campo;
        EXPECT_EQ(V("ICMS_BASECALC_FCP"), c.baseICMS) << c.campo;
        EXPECT_EQ(V("VALOR_ICMS"), c.icms) << c.campo;
        EXPECT_EQ(V("VALOR_ICMS_OPERACAO"), c.icms) << c.campo;
        EXPECT_EQ(V("PIS_BASECALC"), c.basePIS) << c.campo;
        EXPECT_EQ(V("COFINS_BASECALC"), c.basePIS) << c.campo;
        EXPECT_EQ(V("VALOR_PIS"), c.pis) << c.campo;
        EXPECT_EQ(V("VALOR_COFINS"), c.cofins) << c.campo;
    }
    // A typed total gives the unit price back; on a quantity of 0, 0.
    Item("VALOR_TOTAL").SetText("330");
    // 330 over the quantity of 3 left by the first case.
    EXPECT_DOUBLE_EQ(Item("VALOR_UNITARIO").AsFloat(), 110);
    Item("QUANTIDADE").SetAsInteger(0);
    EXPECT_TRUE(Item("VALOR_TOTAL").AsCurrency().IsZero());
    // With no quantity there is nothing to divide by, so the unit price becomes 0 and no division
    // error is raised.
    Item("VALOR_TOTAL").SetText("50");
    EXPECT_EQ(Item("VALOR_UNITARIO").AsFloat(), 0);

    // Deferral 0 → 100: no ICMS due, all of the operation's deferred.
    Item("QUANTIDADE").SetAsInteger(1);
    Item("VALOR_UNITARIO").SetAsInteger(1000);
    Item("VALOR_DESCONTO").SetAsInteger(0);
    Item("VALOR_FRETE").SetAsInteger(0);
    // The operation's ICMS is 18 % of 1000 = 180.00. Full deferral moves that whole amount to the
    // deferred column and leaves nothing due, while the operation's value itself stays.
    Item("ICMS_DIFERIMENTO").SetAsInteger(100);
    EXPECT_TRUE(Item("VALOR_ICMS").AsCurrency().IsZero());
    EXPECT_EQ(V("VALOR_ICMS_DIFERIDO"), "180.00");
    EXPECT_EQ(V("VALOR_ICMS_DIFERIDO"), V("VALOR_ICMS_OPERACAO"));

    // ST below the own ICMS gives 0.
    Item("ICMS_CST").SetAsString("010");
    // The margin raises the ST base to 1000 × 1.10 = 1100.00, and the FCP base for ST follows it.
    // 12 % of that is less than the item's own ICMS, so the difference would be negative and is
    // held at zero.
    Item("ICMS_MARGEM_ST").SetAsInteger(10);
    Item("ICMS_ST").SetAsInteger(12);
    EXPECT_EQ(V("ICMS_BASECALC_ST"), "1100.00");
    EXPECT_EQ(V("ICMS_BASECALC_FCP_ST"), "1100.00");
    EXPECT_TRUE(Item("VALOR_ICMS_ST").AsCurrency().IsZero()) << "132.00 less the own 180.00";

    // Per-unit PIS of a boxed item takes its taxable-unit row's quantity.
    ASSERT_TRUE(dm->LocalizarItemTributavel());
    // Read before the CST changes, so that the base expected below comes from the side row and not
    // from the item's own quantity, which is 1 by now.
    const double tributavel = dm->dstItensTributavel.FieldByName("QUANTIDADE")->AsFloat();
    Item("PIS").SetAsFloat(0.5);
    Item("PIS_CST").SetText("03 - Operação Tributável com Alíquota por Unidade de Medida de Produto");
    EXPECT_EQ(Item("PIS_CST").AsString(), "03");
    EXPECT_EQ(Item("PIS_BASECALC").AsFloat(), tributavel);
    EXPECT_EQ(V("VALOR_PIS"), Txt(r2(TValorExato::Decimal(tributavel) * TValorExato::Texto("0.5"))));
}

// Follows the recompute counter through the life of a note: load, save without changes, typing,
// post. An unwanted recompute on load or save could silently rewrite the amounts of a note already
// stored.
TEST_F(EdicaoItens, TotalsFollowEachPostOnceAndNothingFollowsLoadingOrSaving) {
    EXPECT_EQ(dm->FTotaisRecalculados, 0) << "loading a note recomputes nothing";
    // Joins the header total and the ICMS of the items into one string, so a single comparison
    // after the save shows whether any of them moved.
    const std::string antes = Valor(bd, "select VALOR_TOTAL_NOTA || ' ' || (select list(VALOR_ICMS) from "
                                        "ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(nota) +
                                        ") from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(nota));
    dm->Alterar();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(dm->FTotaisRecalculados, 0) << "saving recomputes nothing";
    EXPECT_EQ(Valor(bd, "select VALOR_TOTAL_NOTA || ' ' || (select list(VALOR_ICMS) from ITENS_NOTAFISCAL where "
                        "ID_NOTAFISCAL = " + std::to_string(nota) + ") from NOTASFISCAIS where ID_NOTAFISCAL = " +
                        std::to_string(nota)),
              antes);

    itemSimples();
    // Taken while the item is still in edit, so the post below is the one event that may raise the
    // counter.
    const int antesDeDigitar = dm->FTotaisRecalculados;
    Item("QUANTIDADE").SetAsInteger(3);
    Item("VALOR_IPI").SetAsInteger(0);
    EXPECT_EQ(dm->FTotaisRecalculados, antesDeDigitar) << "typing does not recompute the header";
    // The post, and not the typing before it, carries the item into the header. Both items count:
    // 3 × 120 = 360.00 plus 50.00 gives the 410.00 checked below.
    I().Post();
    EXPECT_EQ(dm->FTotaisRecalculados, antesDeDigitar + 1);
    rtl::Currency soma;
    for (I().First(); !I().Eof(); I().Next()) soma += Item("VALOR_ICMS").AsCurrency();
    EXPECT_EQ(Nota("VALOR_ICMS").AsCurrency(), soma);
    EXPECT_EQ(Txt(Nota("VALOR_TOTAL_PRODUTOS").AsCurrency()), "410.00");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select VALOR_TOTAL from ITENS_NOTAFISCAL where ITEM = 1 and ID_NOTAFISCAL = " +
                            std::to_string(nota)),
              "360");
}

TEST_F(EdicaoItens, AnImportKeepsItsImportedBasesAndRefusesAFullICMSRate) {
    itemSimples();
    // A plain base is made first, so that there is a known value to hold on to while the import
    // flag is up.
    Item("QUANTIDADE").SetAsInteger(1);
    Item("VALOR_UNITARIO").SetAsInteger(1000);
    const std::string base = V("ICMS_BASECALC"), pis = V("PIS_BASECALC");
    // While an XML import fills the item, typed values keep the bases.
    dm->FImportandoXML = true;
    // Outside an import these two columns take part in the bases. With the flag up, the amounts
    // read from the document stay as given and do not set off a recompute.
    Item("VALOR_IPI").SetAsInteger(77);
    Item("VALOR_ICMS").SetAsInteger(99);
    EXPECT_EQ(V("ICMS_BASECALC"), base);
    EXPECT_EQ(V("PIS_BASECALC"), pis);
    dm->FImportandoXML = false;

    // CFOP 3102 marks the item as an import. The refusal comes from the rate's own assignment,
    // which also has to put the former rate back.
    Item("CFOP").SetAsInteger(3102);
    try {
        Item("ICMS").SetAsInteger(100);
        FAIL() << "an import at 100 % must be refused";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("100%"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Item("ICMS").AsInteger(), 18) << "the rate keeps its value";
    // An item made an import after its rate was 100 % is refused when its base is due.
    Item("CFOP").SetAsInteger(5102);
    // The order matters: 100 % is accepted under the domestic CFOP, and the change to 3102 does
    // not throw by itself. The next change that needs the base, here the quantity, raises the
    // error.
    Item("ICMS").SetAsInteger(100);
    Item("CFOP").SetAsInteger(3102);
    EXPECT_THROW(Item("QUANTIDADE").SetAsInteger(2), rtl::Exception);
}

// CST_CSOSN is one column that stands for two fields. Text entered in it is routed to ICMS_CST or
// to CSOSN, and the other of the two becomes null.
TEST_F(EdicaoItens, CodeColumnsTakeTheirEntries) {
    // The reference stays good for the whole test because the module is not reopened here.
    db::TField& cc = Item("CST_CSOSN");
    ASSERT_NE(Nota("CRT").AsInteger(), 1);
    EXPECT_EQ(cc.AsString(), Item("ICMS_CST").AsString()) << "a normal-regime note shows the ICMS CST";
    itemSimples();
    struct Caso {
        const char* texto;
        const char* cst;    // "" null
        int csosn;          // -1 null
    };
    // The code is what comes before the dash, and its length decides the field. Four digits are an
    // origin digit and a CSOSN, so "0102" gives 102; three digits are an origin and a two-digit
    // CST, so "561" is kept whole as origin 5 with CST 61.
    const Caso casos[] = {
        {"0102 - Nacional - Tributada sem crédito", "", 102},
        {"0900", "", 900},
        {"020 - Com redução", "020", -1},
        {"561", "561", -1},
    };
    for (const Caso& c : casos) {
        cc.SetText(c.texto);
        EXPECT_EQ(Item("ICMS_CST").AsString(), c.cst) << c.texto;
        if (c.csosn < 0) EXPECT_TRUE(Item("CSOSN").IsNull()) << c.texto;
        else EXPECT_EQ(Item("CSOSN").AsInteger(), c.csosn) << c.texto;
    }
    try {
        // Three digits, so it is read as a CST: origin 0 is fine, but 99 is no CST of the ICMS.
        // The refused text must leave the 561 of the last case in place, which is checked after
        // the catch.
        cc.SetText("099");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "ICMS_CST inválido");
    }
    EXPECT_EQ(Item("ICMS_CST").AsString(), "561");
    EXPECT_THROW(Item("ICMS_CST").SetText("900"), rtl::Exception) << "origin 9 is not an origin";
    Item("ICMS_CST").SetText("");
    EXPECT_TRUE(Item("ICMS_CST").IsNull());

    Item("ICMS_MOTIVO_DESON").SetText("9 - Outros");
    EXPECT_EQ(Item("ICMS_MOTIVO_DESON").AsInteger(), 9);
    // Blank text clears the column, just as empty text does for the CST; it is not read as the
    // number 0.
    Item("ICMS_MOTIVO_DESON").SetText(" ");
    EXPECT_TRUE(Item("ICMS_MOTIVO_DESON").IsNull());
    Item("ICMS_MODALIDADE_BC").SetText("3 - Valor da operação");
    EXPECT_EQ(Item("ICMS_MODALIDADE_BC").AsInteger(), 3);
    // Columns differ on text without a number: this one raises an error, while CSOSN below takes
    // "abcd" as 0. A change to shared parsing code has to keep both behaviours.
    EXPECT_THROW(Item("ICMS_MODALIDADE_BC").SetText("x - nada"), rtl::Exception);
    Item("IPI_CST").SetText("50 - Saída tributada");
    EXPECT_EQ(Item("IPI_CST").AsString(), "50");
    Item("CSOSN").SetText("abcd");
    EXPECT_EQ(Item("CSOSN").AsInteger(), 0);
}

// Some item columns are stored in side tables with one row per item. Posting the item creates or
// removes those rows in the module, and the save carries the result to the database.
TEST_F(EdicaoItens, SideRowsFollowAPostedAndADeletedItem) {
    itemSimples();
    const std::string n = std::to_string(nota);
    // Single-phase ICMS: a row while the CST is one of the fuel codes.
    Item("ICMS_CST").SetAsString("061");
    Item("ICMS_BASECALC_QTD_MONO_RET").SetAsInteger(24);
    I().Post();
    ASSERT_TRUE(dm->LocalizarItemICMSMonofasico());
    // The post does two things: it writes the quantity to the side row and adds it to the header's
    // own total.
    EXPECT_EQ(dm->dstItensICMSMonofasico.FieldByName("ICMS_BASECALC_QTD_MONO_RET")->AsInteger(), 24);
    EXPECT_EQ(Txt(Nota("BASECALC_QTD_ICMS_MONO_RET").AsCurrency()), "24.00");
    // Destination-state columns: a row while any is filled.
    I().Edit();
    Item("ICMS_UF_DEST").SetAsInteger(18);
    I().Post();
    EXPECT_EQ(Item("TEM_ICMS_UF_DEST").AsInteger(), 1);
    EXPECT_TRUE(dm->LocalizarItemICMSUFDest());
    // Export data.
    I().Edit();
    Item("EXPORTA_REGISTRO").SetAsString("RE123");
    I().Post();
    EXPECT_EQ(Item("TEM_EXPORTACAO").AsInteger(), 1);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from ITENSNF_ICMS_MONOFASICO where ID_NOTAFISCAL = " + n), "1");
    EXPECT_EQ(Valor(bd, "select ICMS_UF_DEST from ITENSNF_ICMS_UF_DEST where ITEM = 1 and ID_NOTAFISCAL = " + n), "18");
    EXPECT_EQ(Valor(bd, "select NUMERO_REGISTRO from ITENSNF_EXPORTACAO where ID_NOTAFISCAL = " + n), "RE123");

    // Back to CST 00, the destination columns and the export cleared: the
    // rows go on the next post.
    abrir();
    // Runs on a reopened note, so the rows removed below are ones read from the database and not
    // ones just created in memory.
    dm->Alterar();
    I().First();
    I().Edit();
    Item("ICMS_CST").SetAsString("000");
    // The destination and export groups have to be emptied completely. One column left with a
    // value, for example ICMS_INTERESTADUAL, would be enough to keep that group's row and its TEM_
    // flag.
    for (const char* c : {"ICMS_BASECALC_UF_DEST", "ICMS_BASECALC_FCP_UF_DEST", "ICMS_FCP_UF_DEST", "ICMS_UF_DEST",
                          "ICMS_INTERESTADUAL", "ICMS_PART_UF_DEST", "VALOR_FCP_UF_DEST", "VALOR_ICMS_UF_DEST",
                          "VALOR_ICMS_UF_REM", "EXPORTA_REGISTRO", "EXPORTA_CHAVE_NFE", "EXPORTA_QUANTIDADE"})
        Item(c).Clear();
    I().Post();
    EXPECT_EQ(Item("TEM_ICMS_UF_DEST").AsInteger(), 0);
    EXPECT_EQ(Item("TEM_EXPORTACAO").AsInteger(), 0);
    EXPECT_FALSE(dm->LocalizarItemICMSMonofasico());
    ASSERT_TRUE(dm->Gravar());
    // The export table names the invoice item ITEM_NOTAFISCAL, because its ITEM counts the export
    // rows within an item; the other two tables use ITEM for the invoice item.
    for (const char* t : {"ITENSNF_ICMS_MONOFASICO", "ITENSNF_ICMS_UF_DEST", "ITENSNF_EXPORTACAO"})
        EXPECT_EQ(Valor(bd, std::string("select count(*) from ") + t + " where ID_NOTAFISCAL = " + n +
                                (std::string(t) == "ITENSNF_EXPORTACAO" ? " and ITEM_NOTAFISCAL = 1" : " and ITEM = 1")),
                  "0")
            << t;

    // Deleting the boxed item takes its taxable-unit row and the totals follow.
    abrir();
    ASSERT_EQ(Valor(bd, "select count(*) from ITENSNF_TRIBUTAVEL where ID_NOTAFISCAL = " + n), "1");
    dm->Alterar();
    I().First();
    ASSERT_EQ(Item("TEM_TRIBUTAVEL").AsInteger(), 1);
    // The side row leaves the module together with its item, before anything is saved. The
    // products total drops from 290.00 to the 50.00 of the second item.
    I().Delete();
    EXPECT_EQ(dm->dstItensTributavel.RecordCount(), 0);
    EXPECT_EQ(Txt(Nota("VALOR_TOTAL_PRODUTOS").AsCurrency()), "50.00");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from ITENSNF_TRIBUTAVEL where ID_NOTAFISCAL = " + n), "0");
    EXPECT_EQ(Valor(bd, "select count(*) from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + n), "1");
}

// Deleting an item renumbers the others 1, 2, 3... and their per-item rows
// go with them: in the module at once, and in the database at the save,
// without reaching the rows of the item deleted. Two deletions in one edit
// carry the last item's rows twice.
TEST_F(EdicaoItens, DeletingAnItemRenumbersTheOthersWithTheirRows) {
    // Holds the id of the current note. Both lambdas capture it by reference, so after novaNota
    // the queries in gravado turn to the new note.
    std::string n;
    // A note of three items (10.00, 40.00, 90.00) where every item has every
    // kind of per-item row, told apart by their values (11, 22, 33).
    auto novaNota = [&](int numero) {
        Executar(bd, {"delete from NOTASFISCAIS"});
        nota = teste::NotaDeVenda(bd, "55", 9503, 9201,
                                  {{"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 2, "20"}, {"NF1", "UN", 1, 3, "30"}}, numero);
        n = std::to_string(nota);
        // The rows are written by SQL before the module opens, so it loads them like any stored
        // note. Item 3, for instance, gets 33, "KG3" and "RE33", and a row that ends up with the
        // wrong item shows by its value.
        for (const char* i : {"1", "2", "3"}) {
            const std::string v = std::string(i) + i;
            // CST 061 keeps the single-phase row legitimate: under a CST outside the fuel codes, a
            // post would remove it.
            Executar(bd, {"update ITENS_NOTAFISCAL set ICMS_CST = '061' where ID_NOTAFISCAL = " + n + " and ITEM = " + i,
                          "insert into ITENSNF_ICMS_UF_DEST (ID_NOTAFISCAL, ITEM, ICMS_UF_DEST) values (" + n + ", " + i +
                              ", " + v + ")",
                          "insert into ITENSNF_ICMS_MONOFASICO (ID_NOTAFISCAL, ITEM, ICMS_ADREM) values (" + n + ", " + i +
                              ", " + v + ")",
                          "insert into ITENSNF_TRIBUTAVEL (ID_NOTAFISCAL, ITEM, UNIDADE, QUANTIDADE, VALOR_UNITARIO) "
                          "values (" + n + ", " + i + ", 'KG" + i + "', " + v + ", 1)",
                          "insert into ITENSNF_EXPORTACAO (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM, NUMERO_REGISTRO) values (" +
                              n + ", " + i + ", 1, 'RE" + v + "')",
                          "insert into ITENSNF_IMPORTACAO (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM) values (" + n + ", " + i +
                              ", 1)",
                          "insert into ITENSNF_IMPORTACAO_ADICAO (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM_IMPORTACAO, ITEM, "
                          "NUMERO) values (" + n + ", " + i + ", 1, 1, " + v + ")"});
        }
        abrir();
        ASSERT_EQ(I().RecordCount(), 3);
    };
    // The stored items and each per-item table as "item:value".
    auto gravado = [&] {
        // The pairs are a table and the expression printed for each of its rows.
        // ITENSNF_IMPORTACAO shows the item number alone, since the rows inserted there hold no
        // distinguishing value.
        const std::pair<const char*, const char*> tabelas[] = {
            {"ITENS_NOTAFISCAL", "ITEM || ':' || cast(VALOR_TOTAL as integer)"},
            {"ITENSNF_ICMS_UF_DEST", "ITEM || ':' || cast(ICMS_UF_DEST as integer)"},
            {"ITENSNF_ICMS_MONOFASICO", "ITEM || ':' || cast(ICMS_ADREM as integer)"},
            {"ITENSNF_TRIBUTAVEL", "ITEM || ':' || UNIDADE"},
            {"ITENSNF_EXPORTACAO", "ITEM_NOTAFISCAL || ':' || NUMERO_REGISTRO"},
            {"ITENSNF_IMPORTACAO", "ITEM_NOTAFISCAL"},
            {"ITENSNF_IMPORTACAO_ADICAO", "ITEM_NOTAFISCAL || ':' || NUMERO"},
        };
        std::string r;
        // The inner query sorts the rows before list joins them, which makes the string
        // comparable. Tables are closed with a semicolon, so a missing or extra row can be traced
        // to its table.
        for (const auto& [t, c] : tabelas)
            r += Valor(bd, std::string("select list(") + c + ", ' ') from (select * from " + t +
                               " where ID_NOTAFISCAL = " + n + " order by 2)") + ";";
        return r;
    };

    novaNota(3);
    dm->Alterar();
    ASSERT_TRUE(I().Locate("ITEM", rtl::Variant(2)));
    I().Delete();
    // In the module: items 1 and 2, the former item 3 with its rows.
    std::string itens;
    for (I().First(); !I().Eof(); I().Next())
        itens += Item("ITEM").AsString() + ":" + Txt(Item("VALOR_TOTAL").AsCurrency()) + " ";
    EXPECT_EQ(itens, "1:10.00 2:90.00 ");
    // The flag is up while the items are renumbered and has to be down again afterwards, or later
    // edits would still be handled as part of the renumbering.
    EXPECT_FALSE(dm->FRenumerandoItens);
    EXPECT_EQ(Txt(Nota("VALOR_TOTAL_PRODUTOS").AsCurrency()), "100.00");
    ASSERT_TRUE(I().Locate("ITEM", rtl::Variant(2)));
    ASSERT_TRUE(dm->LocalizarItemTributavel());
    EXPECT_EQ(dm->dstItensTributavel.FieldByName("UNIDADE")->AsString(), "KG3");
    EXPECT_EQ(Valor(bd, "select count(*) from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + n), "3") << "nothing written yet";
    ASSERT_TRUE(dm->Gravar());
    // Position 2 now holds 90, 33, "KG3" and "RE33" in the tables, the values of the former item
    // 3. Nothing of the deleted item, neither 40 nor 22, remains.
    EXPECT_EQ(gravado(), "1:10 2:90;1:11 2:33;1:11 2:33;1:KG1 2:KG3;1:RE11 2:RE33;1 2;1:11 2:33;");
    // Read back, the item shows its rows.
    abrir();
    I().Last();
    for (const char* f : {"TEM_ICMS_UF_DEST", "TEM_ICMS_MONOFASICO", "TEM_TRIBUTAVEL", "TEM_EXPORTACAO", "TEM_ADICAO"})
        EXPECT_EQ(Item(f).AsInteger(), 1) << f;
    EXPECT_EQ(Item("EXPORTA_REGISTRO").AsString(), "RE33");

    // The first item deleted twice in one edit: the former item 3 is item 1.
    novaNota(4);
    dm->Alterar();
    I().First();
    I().Delete();
    I().First();
    // Makes sure the second deletion hits the former item 2, now first. The last item therefore
    // moves from 3 to 2 and then to 1, and the save has to take its stored rows from 3 to 1.
    ASSERT_EQ(Txt(Item("VALOR_TOTAL").AsCurrency()), "40.00");
    I().Delete();
    ASSERT_EQ(I().RecordCount(), 1);
    EXPECT_EQ(Item("ITEM").AsInteger(), 1);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(gravado(), "1:90;1:33;1:33;1:KG3;1:RE33;1;1:33;");
}

TEST_F(EdicaoItens, DestinationStateOfANonContributorInAnotherState) {
    // The rate lookups are replaced on this module, so the expected amounts do not depend on
    // stored rates. They would be lost if the note were reopened. EXPECT is used inside them
    // because ASSERT cannot be used in a function that returns a value.
    dm->AliquotaDestinoItem = [](const std::string& produto, const std::string& uf, TValorExato& reducao,
                                 TValorExato& fcp) {
        EXPECT_EQ(uf, "MG");
        reducao = 0;
        fcp = 2;
        return TValorExato(produto == "NF1" ? 18 : 0);
    };
    dm->AliquotaInterestadualItem = [](const std::string& o, const std::string& d, int origem, rtl::TDateTime) {
        EXPECT_EQ(o + d + std::to_string(origem), "SPMG0");
        return TValorExato(12);
    };
    dm->PartilhaDestinoItem = [](rtl::TDateTime) { return TValorExato(100); };
    itemSimples();
    // Posted before the counter is read, since a post recomputes the totals too and would spoil
    // the count of one.
    I().Post();
    Nota("TIPO_IE_DESTINATARIO").SetAsInteger(9);
    const int antes = dm->FTotaisRecalculados;
    Nota("UF_DESTINATARIO").SetAsString("MG");
    // Both items are recalculated for the new state, yet the counter rises by one and not by two:
    // totals are held back until the pass is over.
    EXPECT_EQ(dm->FTotaisRecalculados, antes + 1) << "the pass recomputes the totals once at its end";
    I().First();
    // NF1: 2 boxes at 120 = 240; (18 − 12) % of 240 to the destination.
    EXPECT_EQ(V("ICMS_UF_DEST"), "18.00");
    EXPECT_EQ(V("ICMS_BASECALC_UF_DEST"), "240.00");
    EXPECT_EQ(V("ICMS_BASECALC_FCP_UF_DEST"), "240.00");
    EXPECT_EQ(V("ICMS_INTERESTADUAL"), "12.00");
    // 240.00 × 6 % = 14.40, all of it for the destination because the share hook returns 100. The
    // FCP hook's 2 % gives 4.80 on the same base.
    EXPECT_EQ(V("VALOR_ICMS_UF_DEST"), "14.40");
    EXPECT_EQ(V("VALOR_FCP_UF_DEST"), "4.80");
    EXPECT_EQ(Txt(Nota("VALOR_ICMS_UF_DEST").AsCurrency()), "14.40");
    I().Next();
    EXPECT_TRUE(Item("ICMS_UF_DEST").AsCurrency().IsZero()) << "a product without a destination rate";
    EXPECT_TRUE(Item("ICMS_BASECALC_UF_DEST").AsCurrency().IsZero());

    // Issued before 2016: no destination data.
    Nota("DATAEMISSAO").SetAsDateTime(rtl::EncodeDate(2015, 12, 31));
    // Changing the issue date reran the items, so amounts computed a moment ago for MG are
    // cleared, in the header as well.
    I().First();
    EXPECT_TRUE(Item("ICMS_BASECALC_UF_DEST").AsCurrency().IsZero());
    EXPECT_TRUE(Item("VALOR_ICMS_UF_DEST").AsCurrency().IsZero());
    EXPECT_TRUE(Nota("VALOR_ICMS_UF_DEST").AsCurrency().IsZero());
}

TEST_F(EdicaoItens, PassesShowTheirProgressFromTwentyItems) {
    // A note of 25 items.
    std::vector<teste::TItemVendaTeste> itens(25, teste::TItemVendaTeste{"NF2", "UN", 1, 1, "2"});
    Executar(bd, {"delete from NOTASFISCAIS"});
    nota = teste::NotaDeVenda(bd, "55", 9502, 9201, itens, 2);
    // The module takes this setting when it opens, so it is set just for abrir and put back right
    // after. The 1.25 found later shows that the opened module keeps the value it read. The text
    // uses a decimal comma.
    GravarConfiguracao("impostos.sn", TipoConfigTexto, rtl::Variant(std::string("1,25")), &bd);
    abrir();
    GravarConfiguracao("impostos.sn", TipoConfigTexto, rtl::Variant(std::string("0")), &bd);
    ASSERT_EQ(I().RecordCount(), 25);
    dm->Alterar();
    // Read after opening and before the state changes, so the 25 items have to account for a
    // single recompute of the totals.
    const int antes = dm->FTotaisRecalculados;
    Nota("UF_DESTINATARIO").SetAsString("RJ");
    EXPECT_EQ(dm->FPassagensComProgresso, 1);
    EXPECT_EQ(dm->FTotaisRecalculados, antes + 1);
    EXPECT_FALSE(dm->FPassagemItens);

    // The regime pass: Simples Nacional clears the ICMS bases and gives the
    // SN credit rate to CSOSN 101.
    for (I().First(); !I().Eof(); I().Next()) {
        // These edits and posts one by one are not passes: the progress count checked after the
        // regime change has risen by just one.
        I().Edit();
        Item("CSOSN").SetAsInteger(101);
        I().Post();
    }
    Nota("CRT").SetAsInteger(1);
    EXPECT_EQ(dm->FPassagensComProgresso, 2);
    for (I().First(); !I().Eof(); I().Next()) {
        EXPECT_TRUE(Item("ICMS_BASECALC").AsCurrency().IsZero());
        EXPECT_EQ(V("CREDITO_SN"), "1.25");
    }
    EXPECT_TRUE(Nota("BASECALC_ICMS").AsCurrency().IsZero());

    // A failure inside a pass clears the bulk flag and reaches the caller.
    I().Last();
    I().Edit();
    // Prepares an import at 100 %. The rate is set before the CFOP, since the reverse order can be
    // refused at the rate itself. Under CRT 1 the item still posts, as no ICMS base is worked out
    // for it.
    Item("ICMS").SetAsInteger(100);
    Item("CFOP").SetAsInteger(3102);
    I().Post();
    // Going back to the normal regime makes the base due again, and the pass fails on the prepared
    // item. Left up, the flag would make later edits act as if a pass were still running.
    EXPECT_THROW(Nota("CRT").SetAsInteger(3), rtl::Exception);
    EXPECT_FALSE(dm->FPassagemItens);
}

// Service rows have their own dataset and rules but share the header with the goods. One row is
// built up field by field, and the totals are read after its post.
TEST_F(EdicaoItens, ServiceRowsKeepTheirISSInStep) {
    dm->Alterar();
    db::TDataSet& S = dm->dstServicos;
    auto campo = [&](const char* c) -> db::TField& { return *S.FieldByName(c); };
    auto v = [&](const char* c) { return Txt(campo(c).AsCurrency()); };
    S.Append();
    // Append already fills the row number and marks the row as counted in the total.
    EXPECT_EQ(campo("ITEM").AsInteger(), 1);
    EXPECT_EQ(campo("SOMAR_TOTAL").AsInteger(), 1);
    campo("DESCRICAO").SetAsString("MONTAGEM");
    campo("ISS").SetAsFloat(5);
    campo("QUANTIDADE").SetAsInteger(2);
    campo("VALOR_UNITARIO").SetText("50,5");
    EXPECT_EQ(v("VALOR_TOTAL"), "101.00");
    EXPECT_EQ(v("BASE_CALCULO"), "101.00");
    EXPECT_EQ(v("VALOR_ISS"), "5.05");
    // A base typed by hand is written again when the discount changes.
    campo("BASE_CALCULO").SetAsInteger(80);
    EXPECT_EQ(v("VALOR_ISS"), "4.00");
    // The discount goes to 1 and then to null. Null counts as no discount, so the base returns to
    // 2 × 50.50 = 101.00 and the typed 80 is gone.
    campo("VALOR_DESCONTO").SetAsInteger(1);
    campo("VALOR_DESCONTO").Clear();
    EXPECT_EQ(v("BASE_CALCULO"), "101.00");
    // PIS per unit on the quantity; withholdings on the ISS base.
    campo("PIS").SetAsFloat(0.5);
    campo("PIS_CST").SetAsString("03");
    // Under CST 03 the base is the quantity, 2, and not an amount: 2 × 0.50 = 1.00.
    EXPECT_EQ(v("PIS_BASECALC"), "2.00");
    EXPECT_EQ(v("VALOR_PIS"), "1.00");
    campo("IR").SetAsFloat(1.5);
    // 1.5 % of 101.00 is 1.515, an exact half cent that has to round up.
    EXPECT_EQ(v("VALOR_IR"), "1.52");
    // Texts of the code columns.
    campo("ISSQN_TIPOTRIB").SetText("2 - Retida");
    EXPECT_EQ(campo("ISSQN_TIPOTRIB").AsInteger(), 2);
    EXPECT_EQ(campo("ISSQN_TIPOTRIB").DisplayText(), "2 - Retida");
    EXPECT_THROW(campo("ISSQN_TIPOTRIB").SetText("Retida"), rtl::EConvertError);
    EXPECT_EQ(campo("ISSQN_TIPOTRIB").AsInteger(), 2) << "a refused text changes nothing";
    // The text is matched without regard to case or outer blanks. Unlike the ISS column above,
    // unknown text raises no error here and is stored as −1.
    campo("PISCOFINS_TIPOTRIB").SetText(" não RETIDA ");
    EXPECT_EQ(campo("PISCOFINS_TIPOTRIB").AsInteger(), 0);
    EXPECT_EQ(campo("PISCOFINS_TIPOTRIB").DisplayText(), "Não retida");
    campo("PISCOFINS_TIPOTRIB").SetText("talvez");
    EXPECT_EQ(campo("PISCOFINS_TIPOTRIB").AsInteger(), -1);
    campo("TIPO_SERVICO").SetText("1401 - Lubrificação, limpeza e revisão");
    EXPECT_EQ(campo("TIPO_SERVICO").AsInteger(), 1401);
    campo("CARGA_TRIBUTARIA").SetAsInteger(10);
    EXPECT_EQ(v("VALOR_TRIBUTOS"), "10.10");
    S.Post();
    EXPECT_EQ(Txt(Nota("VALOR_TOTAL_SERVICOS").AsCurrency()), "101.00");
    EXPECT_EQ(Txt(Nota("VALOR_TOTAL_ISSQN").AsCurrency()), "5.05");
    EXPECT_EQ(Txt(dm->SomarIRServicos()), "1.52");
    // Returns one rate for the whole note, which is possible only while the service rows agree on
    // it.
    EXPECT_DOUBLE_EQ(dm->AliquotaISSQNServicos(), 5);
    EXPECT_EQ(dm->TipoTributacaoISSQNServicos(), 2);

    // Rows 1 and 5: the next is 6; rates that differ are refused.
    S.Append();
    campo("ITEM").SetAsInteger(5);
    campo("ISS").SetAsFloat(2);
    S.Post();
    S.Append();
    // Numbering goes on from the 5 and not from the count of rows, which would give 3 and could
    // later collide with a number in use.
    EXPECT_EQ(campo("ITEM").AsInteger(), 6);
    S.Cancel();
    // The rows now carry 5 % and 2 %. The cancelled row is out of the dataset, so it plays no part
    // in the refusal.
    EXPECT_THROW(dm->AliquotaISSQNServicos(), rtl::Exception);
    S.Last();
    S.Delete();
    EXPECT_EQ(Txt(Nota("VALOR_TOTAL_ISSQN").AsCurrency()), "5.05") << "the totals follow a deleted row";
}

TEST_F(EdicaoItens, ApproximateTaxFromTheIBPTTable) {
    // A table in force with the boxed product's NCM.
    const std::string arquivo = pastas.raiz + "/ibpt.csv";
    teste::CarregarTabelaIBPTArroz(bd, arquivo, *dialogs);
    // As with other settings read at opening, the value is changed for the length of abrir and
    // then put back.
    GravarConfiguracao("impostos.origem_tributos", TipoConfigInteiro, rtl::Variant(2), &bd);
    abrir();
    GravarConfiguracao("impostos.origem_tributos", TipoConfigInteiro, rtl::Variant(1), &bd);
    itemSimples();
    Item("CLASS_FISCAL").SetAsString("10063021");
    EXPECT_EQ(V("CARGA_TRIBUTARIA"), "22.20") << "state 18 + federal of national goods 4.2";
    // The first digit of the CST is the origin. Turning it from 0 to 1 selects the federal rate of
    // imported goods without the NCM being typed again.
    Item("ICMS_CST").SetAsString("100");
    EXPECT_EQ(V("CARGA_TRIBUTARIA"), "24.80") << "imported goods: 18 + 6.8";
    // The item still totals 2 × 120 = 240.00, so the expected amount is 240.00 × 0.248 = 59.52.
    EXPECT_EQ(V("VALOR_TRIBUTOS"), Txt(r2(TValorExato(Item("VALOR_TOTAL").AsCurrency()) * TValorExato::Texto("0.248"))));
    // Not for resale.
    I().Post();
    Nota("DESTINACAO_MERCADORIAS").SetAsInteger(1);
    I().First();
    I().Edit();
    // The same code is assigned again on purpose: the assignment is what looks the rate up, now
    // under the other destination.
    Item("CLASS_FISCAL").SetAsString("10063021");
    EXPECT_TRUE(Item("CARGA_TRIBUTARIA").AsCurrency().IsZero());
    // SetUp does not clear this table, so the rows loaded here are removed by the test itself.
    Executar(bd, {"delete from TABELA_IBPT"});
}

// An item of CST 03 is saved with its rate in reais per unit (quantity ×
// rate), and refused without one, naming the item and the tax, the stored
// note left as it was.
TEST_F(EdicaoItens, ACST03ItemIsSavedOnlyWithItsRatePerUnit) {
    // PIS and COFINS data in one string, read before and after the refused save, to show that it
    // left no partial write.
    const std::string consulta = "select PIS_CST || ' ' || VALOR_PIS || ' ' || COFINS_CST from ITENS_NOTAFISCAL where "
                                 "ITEM = 1 and ID_NOTAFISCAL = " + std::to_string(nota);
    const std::string antes = Valor(bd, consulta);
    // The second value is the tax with its Portuguese article, which differs between the two and
    // appears twice in the message.
    for (const auto& [cst, imposto] : {std::pair<const char*, const char*>{"PIS_CST", "do PIS"}, {"COFINS_CST", "da COFINS"}}) {
        SCOPED_TRACE(cst);
        itemSimples();
        Item(cst).SetAsString("03");
        // The item is accepted at the post even with a zero rate; the check belongs to the save.
        Item(std::string(cst) == "PIS_CST" ? "PIS" : "COFINS").SetAsFloat(0);
        I().Post();
        // Stays empty if the save goes through, and then the comparison with the full message
        // fails.
        std::string erro;
        try {
            dm->Gravar();
        } catch (const rtl::Exception& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, std::string("O item 1 (produto NF1) tem o CST 03 ") + imposto +
                            " (alíquota por unidade de medida) sem a alíquota em reais por unidade.\r\rInforme no "
                            "item (ou no cadastro do produto) a alíquota " + imposto +
                            " em reais por unidade e grave a nota novamente.");
        EXPECT_EQ(Valor(bd, consulta), antes);
        // Drops the refused edit and reopens the stored note, so the COFINS round does not inherit
        // the PIS problem of the first.
        dm->Desistir();
        abrir();
    }
    itemSimples();
    Item("PIS").SetAsFloat(0.25);
    Item("PIS_CST").SetAsString("03");
    I().Post();
    ASSERT_TRUE(dm->Gravar());
    // 12 boxes × their taxable units × R$ 0,25.
    const double quantidade = Item("PIS_BASECALC").AsFloat();
    EXPECT_GT(quantidade, 0);
    EXPECT_EQ(Valor(bd, "select PIS_CST from ITENS_NOTAFISCAL where ITEM = 1 and ID_NOTAFISCAL = " +
                            std::to_string(nota)),
              "03");
    EXPECT_NEAR(std::stod(Valor(bd, "select VALOR_PIS from ITENS_NOTAFISCAL where ITEM = 1 and ID_NOTAFISCAL = " +
                                        std::to_string(nota))),
                std::round(quantidade * 25) / 100, 1e-9);
}
