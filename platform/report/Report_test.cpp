/*
 * Runs report templates, expressions, bar codes, saved pages, PDF/PNG output and print jobs
 * through their public calls and compares the results. Most layout tests fill a TMemData, load a
 * template into a TReport, hand the data set in by name and call Prepare, then read the primitives
 * of the returned pages in order. The report does not own its data sets, so each must outlive the
 * Prepare calls that read it. The SQL tests use one table in the shared test database instead.
 * Expected texts carry the users' number format, with decimal comma and thousands dot, while
 * templates and expressions write numbers with a dot.
 */
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/db/DB.h"
#include "platform/db/IBQuery.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/Process.h"
#include "platform/report/Barcode.h"
#include "platform/report/Prepared.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LocaleTest.h"
#include "platform/rtl/testing/PastaAmostras.h"

using namespace report;
using rtl::Variant;

namespace {

// A data set filled by the test.
class TMemData : public db::TDataSet {
protected:
    // There is no source to read, so opening only binds the fields. The callers add their fields
    // before Open and bring the rows in afterwards with Append and Post.
    void InternalOpen() override { BindFields(); }
};

// One row for clientes(). dia is a day of March 2026, so it must lie between 1 and 31; uf has to
// fit 2 characters and nome 40.
struct TRow {
    const char* uf;
    const char* nome;
    double valor;
    int dia;
};

// Builds an open data set holding the rows in the order given. Groups close when their expression
// changes, so callers list rows of the same uf together. The caller owns the result and must keep
// it alive while a report reads it. The cursor stays where the last Post left it, so a report has
// to go to the first row itself.
std::unique_ptr<TMemData> clientes(const std::vector<TRow>& rows) {
    auto ds = std::make_unique<TMemData>();
    ds->AddField("UF", db::TFieldType::ftString, 2);
    ds->AddField("NOME", db::TFieldType::ftString, 40);
    ds->AddField("VALOR", db::TFieldType::ftFloat);
    ds->AddField("DATA", db::TFieldType::ftDate);
    ds->Open();
    for (auto& r : rows) {
        ds->Append();
        ds->FieldByName("UF")->SetAsString(r.uf);
        ds->FieldByName("NOME")->SetAsString(r.nome);
        ds->FieldByName("VALOR")->SetAsFloat(r.valor);
        ds->FieldByName("DATA")->SetAsDateTime(rtl::EncodeDate(2026, 3, r.dia));
        ds->Post();
    }
    return ds;
}

// Every text of the pages, one per line, for comparisons.
std::vector<std::string> texts(const TPage& p) {
    // Keeps the order of Items, so comparing the whole vector also checks the order in which bands
    // and objects were placed, not just their presence.
    std::vector<std::string> r;
    for (auto& i : p.Items)
        if (i.kind == TPrimitive::Kind::Text) r.push_back(i.Text);
    return r;
}

// Compares whole texts, not parts: "Nome" finds the column heading but would not match "Nome:
// Ana".
bool has(const TPage& p, const std::string& text) {
    for (auto& t : texts(p))
        if (t == text) return true;
    return false;
}

// Stands in for a report when an expression is evaluated alone: two fields of Q, the names a test
// puts in the map, and one user function. A field outside those two raises, as an unknown field
// must.
class TEvalFixture : public TEvalContext {
public:
    std::map<std::string, Variant> names;
    Variant FieldValue(const std::string& ds, const std::string& f) override {
        if (ds == "Q" && f == "NOME") return Variant("Zé");
        if (ds == "Q" && f == "VALOR") return Variant(rtl::Currency::FromDouble(10.5));
        throw EReportError("campo");
    }
    // Returning false says the name is unknown here, and the evaluator turns that into
    // EReportError. A name that is present but null returns true with an empty value, which is how
    // "Vazio" differs from "Desconhecida".
    bool NameValue(const std::string& n, Variant& v) override {
        auto it = names.find(n);
        if (it == names.end()) return false;
        v = it->second;
        return true;
    }
    // The name arrives in upper case whatever the expression wrote: "extenso(Q.VALOR)" matches
    // "EXTENSO" here. False again means the function is not known. The argument's text is appended
    // to the result, so the test also sees the value that was passed.
    bool CallUser(const std::string& n, const std::vector<Variant>& a, Variant& v) override {
        if (n != "EXTENSO") return false;
        v = Variant("dez reais e cinquenta centavos:" + a.at(0).AsString());
        return true;
    }
};

// The list most layout tests share. On A4 with 10 mm margins 277 mm are usable; page 1 gives 14 to
// the title, 6 each to page header, column header and footer, and keeps 245 for rows. The same SUM
// covers one group in the group footer and the whole data set in the summary. [TotalPages] on page
// 1 needs the number of pages laid out after it. Changing a height here moves the page breaks
// other tests count on.
const char* kLista = R"(<report title="Clientes por UF">
  <page size="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <dataset name="Clientes"/>
  <title height="14">
    <text left="0" top="0" width="190" height="8" size="14" bold="true" align="center">[NomeEmpresa]</text>
    <text left="0" top="8" width="190" height="5" align="center">Filtro: [FILTRO]</text>
  </title>
  <pageheader height="6">
    <text left="0" top="0" width="100" height="5">Clientes por UF</text>
  </pageheader>
  <columnheader height="6">
    <text left="0" top="0" width="100" height="5" bold="true">Nome</text>
    <text left="150" top="0" width="40" height="5" bold="true" align="right">Valor</text>
  </columnheader>
  <master dataset="Clientes" height="5">
    <group expression="Clientes.UF">
      <header height="6"><text left="0" top="0" width="60" height="5" bold="true">UF: [Clientes.UF]</text></header>
      <footer height="6"><text left="100" top="0" width="90" height="5" align="right">Total [Clientes.UF]: [FormatFloat('#,##0.00', SUM(Clientes.VALOR))]</text></footer>
    </group>
    <text left="0" top="0" width="100" height="5">[Line] - [Clientes."NOME"]</text>
    <text left="100" top="0" width="40" height="5" mask="dd/mm/yyyy">[Clientes.DATA]</text>
    <text left="150" top="0" width="40" height="5" align="right" mask="#,##0.00">[Clientes.VALOR]</text>
  </master>
  <summary height="8">
    <text left="0" top="1" width="190" height="5" align="right">Total geral: [FormatFloat('#,##0.00', SUM(Clientes.VALOR))] em [COUNT()] clientes</text>
    <child name="Observacao" height="5"><text left="0" top="0" width="190" height="5">Observação final</text></child>
  </summary>
  <pagefooter height="6">
    <line left="0" top="0" width="190" height="0"/>
    <text left="0" top="1" width="190" height="5" align="right">Página [Page] de [TotalPages]</text>
  </pagefooter>
</report>)";

// Loads the list template over ds with the company name and the filter text.
void loadLista(TReport& r, db::TDataSet& ds, const char* empresa, const char* filtro) {
    // The company name goes in as a variable and the filter as a parameter, yet the template reads
    // both by bare name. Only the pointer to ds is handed over, so ds must stay alive until
    // Prepare has returned.
    r.LoadFromString(kLista);
    r.SetDataSet("Clientes", &ds);
    r.SetVariable("NomeEmpresa", Variant(empresa));
    r.SetParameter("FILTRO", Variant(filtro));
}

// The list laid out over rows.
TPreparedReport prepareLista(const std::vector<TRow>& rows, const char* empresa, const char* filtro) {
    // ds is declared before r, so it is destroyed after the report that points to it. Both are
    // gone when the pages are used, so the prepared report must hold its own copy of what it
    // prints.
    auto ds = clientes(rows);
    TReport r;
    loadLista(r, *ds, empresa, filtro);
    return r.Prepare();
}

}  // namespace

// Each case is compiled, evaluated and turned into text without a mask. Some fix the order of
// operations: "-Qtd + 1" is (-3) + 1 = -2, not -(3 + 1) = -4. Others fix the conversions: a text
// plus a number joins them ("ab3"), 7 / 2 is a real division, and Copy counts from 1, so
// Copy('Ana', 2, 2) is "na". A null equals null and equals the empty text, but null plus a number
// stays null and prints as nothing.
TEST(Expression, EvaluatesOperatorsFunctionsAndMasks) {
    TEvalFixture ctx;
    ctx.names["Qtd"] = Variant(3);
    ctx.names["Nome"] = Variant("Ana");
    struct Case {
        const char* expr;
        const char* text;
    } cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3,5"},
        {"'a' + 'b' + Qtd", "ab3"},
        {"Qtd >= 3 and not (Qtd = 4)", "True"},
        {"IIF(Qtd > 5, 'muito', 'pouco')", "pouco"},
        {"Q.\"NOME\" + '!'", "Zé!"},
        {"Q.VALOR * 2", "21"},
        {"FormatFloat('#,##0.00', 1234.5)", "1.234,50"},
        {"FormatFloat('000', Qtd)", "003"},
        {"FormatDateTime('dd/mm/yyyy', Data0)", "01/03/2026"},
        {"extenso(Q.VALOR)", "dez reais e cinquenta centavos:10,5"},
        {"Copy(Nome, 2, 2) + UpperCase('é')", "naÉ"},
        {"'it''s'", "it's"},
        {"-Qtd + 1", "-2"},
        {"Null = Null", "True"},
        // An empty field is the empty text beside a text: the sentence
        // around it prints whole.
        {"IIF(Vazio <> '', 'Consulta em ' + Vazio + ' ou n', 'N')", "N"},
        {"Vazio = ''", "True"},
        {"'Consulta em ' + Vazio + '.'", "Consulta em ."},
        {"Vazio + 1", ""},
    };
    // These two names can be added after the table because a name is looked up during Evaluate,
    // which first happens in the loop below.
    ctx.names["Vazio"] = Variant();
    ctx.names["Data0"] = Variant::FromDate(rtl::EncodeDate(2026, 3, 1));
    for (auto& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(ValueToText(TExpression::Compile(c.expr).Evaluate(ctx), ""), c.text);
    }
}

// Bad syntax, a missing field name and a wrong number of arguments must already fail in Compile,
// before there is a context to evaluate in.
TEST(Expression, RejectsBadTextAndUnknownNames) {
    TEvalFixture ctx;
    for (const char* bad : {"1 +", "(1", "'open", "Q.", "IIF(1,2)", "SUM()", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TExpression::Compile(bad), EReportError);
    }
    // The parentheses are balanced and the chain of minus signs is well formed, so depth alone is
    // refused here. Input nested this deeply must end in an EReportError and not exhaust the
    // stack.
    EXPECT_THROW(TExpression::Compile(std::string(5000, '(') + "1" + std::string(5000, ')')), EReportError);
    EXPECT_THROW(TExpression::Compile(std::string(5000, '-') + "1"), EReportError);
    // An unknown name, an unknown function and a division by zero are faults of evaluation; the
    // check accepts the error from either of the two steps.
    EXPECT_THROW(TExpression::Compile("Desconhecida").Evaluate(ctx), EReportError);
    EXPECT_THROW(TExpression::Compile("Apagar(1)").Evaluate(ctx), EReportError);
    EXPECT_THROW(TExpression::Compile("1 / 0").Evaluate(ctx), EReportError);
}

// A template is split into literal text and expressions once, when it is compiled. The value of
// [P] goes into the output afterwards and is not scanned again, so brackets and quotes inside it
// print as they are.
TEST(Expression, TextTemplatesKeepValuesLiteral) {
    TEvalFixture ctx;
    // A value that looks like an expression is shown as it is, never evaluated.
    ctx.names["P"] = Variant("[Q.NOME] ' + Apagar() + '");
    auto t = TTextTemplate::Compile("Valor: [P] [[x]] [FormatFloat('0.0', 2)]");
    // A doubled bracket stands for a literal one, so [[x]] prints [x]. The last part shows a mask
    // written with a dot giving a decimal comma.
    EXPECT_EQ(t.Evaluate(ctx), "Valor: [Q.NOME] ' + Apagar() + ' [x] 2,0");
    EXPECT_THROW(TTextTemplate::Compile("sem fim [P"), EReportError);
}

TEST(Report, BandedListWithGroupsSummaryAndPageNumbers) {
    std::vector<TRow> rows;
    const char* ufs[] = {"MG", "RJ", "SP"};
    // Twenty rows for each state, grouped by state. Each group adds up to 20 * 1000.25 + (0 + ...
    // + 19) = 20005 + 190 = 20195, and the three together to 60585, the totals expected below.
    for (int u = 0; u < 3; ++u)
        for (int i = 0; i < 20; ++i)
            rows.push_back({ufs[u], "Cliente", 1000.25 + i, 1 + i});
    auto ds = clientes(rows);
    TReport r;
    // The filter text contains quotes and SQL words so that the check on page 1 can tell whether a
    // parameter prints exactly as given.
    loadLista(r, *ds, "Empresa Modelo Ltda", "x' or '1'='1");
    TPreparedReport p = r.Prepare();
    ASSERT_EQ(p.Title, "Clientes por UF");
    // 60 rows of 5 mm, 3 group headers and footers of 6 mm, on 277 mm less header, footer.
    ASSERT_EQ(p.Pages.size(), 2u);
    const TPage& p1 = p.Pages[0];
    EXPECT_TRUE(has(p1, "Empresa Modelo Ltda"));
    EXPECT_TRUE(has(p1, "Filtro: x' or '1'='1"));
    EXPECT_TRUE(has(p1, "Página 1 de 2"));
    EXPECT_TRUE(has(p.Pages[1], "Página 2 de 2"));
    EXPECT_TRUE(has(p1, "UF: MG"));
    EXPECT_TRUE(has(p1, "1 - Cliente"));
    EXPECT_TRUE(has(p1, "1.000,25"));
    EXPECT_TRUE(has(p1, "01/03/2026"));
    // A group takes 6 + 20 * 5 + 6 = 112 mm, so MG ends on page 1. SP starts at 224 mm of the 245
    // available and runs over the break; its total on page 2 still has to include its rows on page
    // 1.
    EXPECT_TRUE(has(p1, "Total MG: 20.195,00"));
    // The column header repeats on the new page; the title does not.
    EXPECT_TRUE(has(p.Pages[1], "Nome"));
    EXPECT_FALSE(has(p.Pages[1], "Empresa Modelo Ltda"));
    EXPECT_TRUE(has(p.Pages[1], "Total SP: 20.195,00"));
    EXPECT_TRUE(has(p.Pages[1], "Total geral: 60.585,00 em 60 clientes"));
    EXPECT_TRUE(has(p.Pages[1], "Observação final"));
    // Nothing is placed below the page footer's top.
    for (auto& pg : p.Pages) {
        for (auto& i : pg.Items) {
            // The page number is the one text inside the footer, so it is left out of the check.
            // The limit of 281 is 297 less the 10 mm bottom margin and the 6 mm footer; 1e-9
            // absorbs the rounding of summed heights.
            if (i.Text.rfind("Página", 0) != 0 && i.kind == TPrimitive::Kind::Text) {
                EXPECT_LE(i.Y + i.H, 281.0 + 1e-9);
            }
        }
    }

    // A child band hidden by name disappears.
    r.SetBandVisible("Observacao", false);
    // The same report is prepared a second time without reloading, so Prepare must read the data
    // set from its first row again. The band's visibility set in between takes effect without
    // parsing the template anew.
    TPreparedReport q = r.Prepare();
    EXPECT_FALSE(has(q.Pages.back(), "Observação final"));

    // Several reports prepared into one result.
    r.PrepareInto(q, false);
    // With clear false the pages already in q stay, so 2 and 2 make 4.
    EXPECT_EQ(q.Pages.size(), 4u);
}

// A column a user's rights hide prints as the screen shows it, whatever the
// template's mask: never the value under it.
TEST(Report, AHiddenValuePrintsItsMask) {
    // One positive, one negative and one zero value, because a display format may have a separate
    // section for each sign and none of them may let the number through.
    auto ds = clientes({{"MG", "Ana", 1234.56, 1}, {"SP", "Bia", -7.5, 2}, {"RJ", "Caio", 0, 3}});
    TReport r;
    r.LoadFromString(R"(<report title="Saldos">
  <page size="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <dataset name="Clientes"/>
  <master dataset="Clientes" height="5">
    <text left="0" top="0" width="100" height="5">[Clientes.NOME]</text>
    <text left="100" top="0" width="40" height="5" mask="#,##0.00">[Clientes.VALOR]</text>
    <text left="150" top="0" width="40" height="5">[Clientes.VALOR]</text>
  </master>
</report>)");
    r.SetDataSet("Clientes", ds.get());
    // The format belongs to the field, not to the template. It must win over the mask="#,##0.00"
    // of the second text as well as apply to the third, which has no mask.
    ds->FieldByName("VALOR")->DisplayFormat = "*****;*****";
    const TPage pagina = r.Prepare().Pages.at(0);
    EXPECT_TRUE(has(pagina, "Bia"));
    int mascaras = 0;
    for (const std::string& t : texts(pagina)) {
        mascaras += t == "*****";
        // The names contain no digits, so a digit in any text of the page could only come from a
        // value that should have been hidden.
        EXPECT_EQ(t.find_first_of("0123456789"), std::string::npos) << t;
    }
    // Three rows with two value texts each.
    EXPECT_EQ(mascaras, 6);
    // With an ordinary format on the field the values print again. The format is therefore read at
    // each Prepare and not kept from the time the data set was handed in.
    ds->FieldByName("VALOR")->DisplayFormat = ",0.00";
    EXPECT_TRUE(has(r.Prepare().Pages.at(0), "1.234,56"));
}

TEST(Report, GroupHeaderGoesWithItsFirstRow) {
    std::vector<TRow> rows;
    for (int i = 0; i < 8; ++i) rows.push_back({"A", "a", 1, 1});
    rows.push_back({"B", "b", 1, 1});
    auto ds = clientes(rows);
    TReport r;
    // 8 rows of 5 mm under a 4 mm header end at 44 mm: B's header would fit, its row not.
    r.LoadFromString(R"(<report><page size="custom" width="100" height="50" left="0" top="0" right="0" bottom="0"/>
      <dataset name="C"/><master dataset="C" height="5">
      <group expression="C.UF"><header height="4"><text left="0" top="0" width="50" height="4">UF [C.UF]</text></header></group>
      <text left="0" top="0" width="50" height="5">[C.NOME]</text></master></report>)");
    r.SetDataSet("C", ds.get());
    TPreparedReport p = r.Prepare();
    ASSERT_EQ(p.Pages.size(), 2u);
    // B's header would end at 48 mm of 50, but header and first row together need 53. The last
    // text on page 1 must therefore be a row of group A, with the header moved to page 2 beside
    // its row.
    EXPECT_EQ(texts(p.Pages[0]).back(), "a");
    EXPECT_EQ(texts(p.Pages[1]), (std::vector<std::string>{"UF B", "b"}));
}

// A computed variable is worked out once per row, however many texts and
// totals read it, and again when the row changes; one that reads itself is
// refused, as is a total inside a variable.
TEST(Report, ComputedVariablesOncePerRow) {
    std::vector<TRow> rows;
    // Values 10 and 20 fall in group A, 30 and 40 in group B, so DOBRO is 20, 40, 60, 80 and MAIS1
    // is one more each time.
    for (int i = 0; i < 4; ++i) rows.push_back({i < 2 ? "A" : "B", "n", 10.0 * (i + 1), 1});
    auto ds = clientes(rows);
    TReport r;
    r.LoadFromString(R"xml(<report><page size="custom" width="100" height="200" left="0" top="0" right="0" bottom="0"/>
      <dataset name="C"/>
      <variable name="DOBRO" expression="Dobrar(C.VALOR)"/>
      <variable name="MAIS1" expression="DOBRO + 1"/>
      <master dataset="C" height="5">
      <group expression="C.UF"><footer height="5"><text left="0" top="0" width="50" height="5">[SUM(MAIS1)]</text></footer></group>
      <text left="0" top="0" width="30" height="5">[DOBRO]</text><text left="30" top="0" width="30" height="5">[MAIS1]</text>
      </master><summary height="5"><text left="0" top="0" width="50" height="5">[SUM(DOBRO)]</text></summary></report>)xml");
    int chamadas = 0;
    // A user function gets its name in upper case and answers nullopt for names it does not
    // handle. Counting the calls shows how often DOBRO is really worked out.
    r.AddUserFunction([&](const std::string& nome, const std::vector<Variant>& a) -> std::optional<Variant> {
        if (nome != "DOBRAR") return std::nullopt;
        ++chamadas;
        return Variant(a.at(0).AsDouble() * 2);
    });
    r.SetDataSet("C", ds.get());
    TPreparedReport p = r.Prepare();
    // DOBRO is read by its own text, by MAIS1 and by both totals, yet four rows must give four
    // calls. More would mean that a value was computed again within a row.
    EXPECT_EQ(chamadas, 4);
    // The group footers give 21 + 41 = 62 and 61 + 81 = 142, the summary 20 + 40 + 60 + 80 = 200.
    // Each footer comes after the last row of its group.
    EXPECT_EQ(texts(p.Pages[0]), (std::vector<std::string>{"20", "21", "40", "41", "62", "60", "61", "80", "81", "142",
                                                           "200"}));
    // A variable that reads itself still loads and is refused when a row asks for its value, so
    // the error is expected from Prepare. A total inside a variable is refused already on loading.
    TReport circular;
    circular.LoadFromString(R"xml(<report><dataset name="C"/><variable name="X" expression="X + 1"/>
      <master dataset="C" height="5"><text left="0" top="0" width="30" height="5">[X]</text></master></report>)xml");
    circular.SetDataSet("C", ds.get());
    EXPECT_THROW(circular.Prepare(), EReportError);
    TReport total;
    EXPECT_THROW(total.LoadFromString(R"xml(<report><variable name="T" expression="SUM(C.VALOR)"/></report>)xml"),
                 EReportError);
}

TEST(Report, EmptyDataAndTemplateFaults) {
    auto ds = clientes({});
    TReport r;
    // With no rows there is still one page with the summary on it, and a sum over nothing counts
    // as 0, not as null, so it prints "0,00".
    loadLista(r, *ds, "E", "");
    TPreparedReport p = r.Prepare();
    ASSERT_EQ(p.Pages.size(), 1u);
    EXPECT_TRUE(has(p.Pages[0], "Total geral: 0,00 em 0 clientes"));

    TReport bad;
    // In turn: a master without a data set, an element the format does not know, and XML that is
    // cut off. After these failed loads there is no template to lay out, so Prepare raises too.
    EXPECT_THROW(bad.LoadFromString("<report><master/></report>"), EReportError);
    EXPECT_THROW(bad.LoadFromString("<report><bogus/></report>"), EReportError);
    EXPECT_THROW(bad.LoadFromString("<report"), EReportError);
    EXPECT_THROW(bad.Prepare(), EReportError);
    TReport missing;
    missing.LoadFromString(kLista);   // the data set was not handed in
    EXPECT_THROW(missing.Prepare(), EReportError);
}

// Templates and expressions write numbers with "."; the users' locale
// (decimal ",") changes neither what they read nor what they refuse.
TEST(Report, TemplateNumbersReadTheSameInTheUsersLocale) {
    // Switches the program to the users' locale while br lives. The locale must be installed on
    // the machine, otherwise the test stops at the assertion below.
    rtl::test::TLocale br(rtl::test::kLocaleUsuarios);
    ASSERT_TRUE(br.Ok());
    TReport r;
    r.LoadFromString(R"(<report><page size="custom" width="100" height="50" left="0" top="0" right="0" bottom="0"/>
      <title height="12.5"><text left="-9.5" top="2.25" width="50.75" height="4">[1.5 * 3] [FormatFloat('0.00', 2.5)]</text></title>
      </report>)");
    TPreparedReport p = r.Prepare();
    ASSERT_EQ(p.Pages.size(), 1u);
    const TPrimitive* t = nullptr;
    for (auto& i : p.Pages[0].Items)
        if (i.kind == TPrimitive::Kind::Text) t = &i;
    ASSERT_NE(t, nullptr);
    // The template's numbers are read with a dot, and the same values print with a comma: 1.5 * 3
    // gives "4,5". Margins are zero, so the primitive's place equals the attributes, including the
    // negative left.
    EXPECT_EQ(t->Text, "4,5 2,50");
    EXPECT_DOUBLE_EQ(t->X, -9.5);
    EXPECT_DOUBLE_EQ(t->Y, 2.25);
    EXPECT_DOUBLE_EQ(t->W, 50.75);
    TReport bad;
    // A comma, a word, a number with text left over after it, and a word that C's number parsing
    // would accept as infinity. None may be read even in part, as 9 or 1.2.
    for (const char* v : {"9,5", "x", "1.2.3", "inf"}) {
        try {
            bad.LoadFromString(std::string(R"(<report><title height="5"><text left=")") + v +
                               R"(" top="0" width="5" height="4">a</text></title></report>)");
            ADD_FAILURE() << v;
        } catch (const EReportError& e) {
            // The message has to name the element, the attribute and the refused text, so that
            // whoever edits a template can find the place.
            EXPECT_EQ(std::string(e.what()), std::string("Valor numérico inválido em text.left: \"") + v + "\"");
        }
    }
}

TEST(Report, MasterDetailVisibilityPicturesAndBarcodes) {
    auto pedidos = std::make_unique<TMemData>();
    pedidos->AddField("NUMERO", db::TFieldType::ftInteger);
    pedidos->AddField("LOGO", db::TFieldType::ftBlob);
    pedidos->Open();
    TPage tiny{2, 2, {}};
    // 25.4 dots per inch make one pixel per millimetre, so 2 mm give 2 pixels.
    std::string png = RenderPng(tiny, 25.4);   // a 2 x 2 pixel PNG
    for (int n : {1, 2}) {
        pedidos->Append();
        pedidos->FieldByName("NUMERO")->SetAsInteger(n);
        // The second order keeps a null LOGO, and a picture without data must add no image to the
        // page.
        if (n == 1) pedidos->FieldByName("LOGO")->SetAsString(png);
        pedidos->Post();
    }
    auto itens = std::make_unique<TMemData>();
    itens->AddField("PEDIDO", db::TFieldType::ftInteger);
    itens->AddField("PRODUTO", db::TFieldType::ftString, 20);
    itens->Open();
    // The items are not sorted by order: Feijão of order 2 stands between the two items of order
    // 1. The detail must go through the whole data set for each master row and pick rows by its
    // filter.
    for (auto [p, prod] : {std::pair{1, "Arroz"}, {2, "Feijão"}, {1, "Café"}}) {
        itens->Append();
        itens->FieldByName("PEDIDO")->SetAsInteger(p);
        itens->FieldByName("PRODUTO")->SetAsString(prod);
        itens->Post();
    }
    TReport r;
    r.LoadFromString(R"(<report>
      <dataset name="P"/><dataset name="I"/>
      <master dataset="P" height="10">
        <text left="0" top="0" width="50" height="5">Pedido [P.NUMERO]</text>
        <text left="50" top="0" width="50" height="5" visible="P.NUMERO = 2">segundo</text>
        <picture left="100" top="0" width="10" height="10" source="P.LOGO"/>
        <barcode type="itf" left="120" top="0" width="60" height="10" text="[FormatFloat('0000', P.NUMERO)]"/>
        <detail dataset="I" height="5" filter="I.PEDIDO = P.NUMERO">
          <text left="5" top="0" width="50" height="5">[Line]. [I.PRODUTO]</text>
          <child height="4" visible="I.PRODUTO = 'Café'"><text left="5" top="0" width="50" height="4">(moído)</text></child>
        </detail>
      </master></report>)");
    r.SetDataSet("P", pedidos.get());
    r.SetDataSet("I", itens.get());
    TPreparedReport p = r.Prepare();
    ASSERT_EQ(p.Pages.size(), 1u);
    // [Line] counts the rows that pass the filter and starts again for each master row, so Café is
    // 2 although it is third in the data set, and Feijão is 1. The child band follows Café alone
    // because its visible expression reads the current detail row.
    EXPECT_EQ(texts(p.Pages[0]), (std::vector<std::string>{"Pedido 1", "1. Arroz", "2. Café", "(moído)", "Pedido 2",
                                                           "segundo", "1. Feijão"}));
    int images = 0, barcodes = 0;
    double yItem = 0;
    for (auto& i : p.Pages[0].Items) {
        if (i.kind == TPrimitive::Kind::Image) ++images;
        if (i.kind == TPrimitive::Kind::Barcode) {
            ++barcodes;
            // Prepare already fills in the bars, so rendering needs no encoding. The mask '0000'
            // gives four digits, as this code needs an even number of them.
            EXPECT_EQ(i.Modules, EncodeITF(i.Text));
        }
        if (i.Text == "1. Feijão") yItem = i.Y;
    }
    EXPECT_EQ(images, 1);   // the second order has no logo
    EXPECT_EQ(barcodes, 2);
    // 10 mm margin + order 1 (10) + 2 items (5 each) + child (4) + order 2 (10).
    EXPECT_DOUBLE_EQ(yItem, 10 + 10 + 5 + 5 + 4 + 10);
}

TEST(Report, StretchedTextGrowsItsBandAndBreaksPages) {
    auto ds = std::make_unique<TMemData>();
    ds->AddField("OBS", db::TFieldType::ftMemo);
    ds->Open();
    std::string longa;
    // 60 times 17 characters, far more than one line of a 100 mm box holds, so the 5 mm height can
    // only be a minimum.
    for (int i = 0; i < 60; ++i) longa += "observação longa ";
    for (int i = 0; i < 12; ++i) {
        ds->Append();
        ds->FieldByName("OBS")->SetAsString(longa);
        ds->Post();
    }
    TReport r;
    r.LoadFromString(R"(<report><dataset name="D"/>
      <master dataset="D" height="5"><text left="0" top="0" width="100" height="5" stretch="true">[D.OBS]</text></master>
      <pagefooter height="5"><text left="0" top="0" width="50" height="5">[Page]</text></pagefooter></report>)");
    r.SetDataSet("D", ds.get());
    TPreparedReport p = r.Prepare();
    ASSERT_GT(p.Pages.size(), 1u);
    double prevBottom = 0;
    const TPage& first = p.Pages[0];
    for (auto& i : first.Items) {
        // Skips the page number, which lies in the footer. What is left are the stretched texts,
        // in order from top to bottom, so each is checked against the bottom of the one before.
        if (i.Text != longa) continue;
        EXPECT_GT(i.H, 20.0);                      // many lines at 100 mm
        EXPECT_GE(i.Y + 1e-9, prevBottom);         // bands do not overlap
        EXPECT_LE(i.Y + i.H, 297 - 10 - 5 + 1e-9);  // nor run into the footer
        prevBottom = i.Y + i.H;
    }
}

// Creates and fills the table once for all tests of the suite. They share the rows, so a test that
// changed them would break the others.
class ReportSql : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& d = db::test::SharedTestDatabase();
        db::TIBTransaction tr(&d);
        tr.StartTransaction();
        db::TIBQuery q(&d, &tr);
        q.SQL().SetText("create table CLIENTES (CODIGO integer, NOME varchar(40))");
        q.ExecSQL();
        tr.Commit();
        // InterBase and Firebird let a new table be used only after its creation is committed, so
        // the inserts need a transaction of their own.
        tr.StartTransaction();
        for (auto [c, n] : {std::pair{1, "Ana"}, {2, "Bruno"}, {3, "x' or '1'='1"}}) {
            q.SQL().SetText("insert into CLIENTES values (:C, :N)");
            q.ParamByName("C")->SetAsInteger(c);
            q.ParamByName("N")->SetAsString(n);
            q.ExecSQL();
        }
        // Reports read in their own transaction and see these rows only once they are committed.
        tr.Commit();
    }
    // The SQL is pasted into the XML as it is, so it must not contain < or &. The summary reads
    // [NOME], so each test has to set that parameter even when its query does not use it.
    static std::string tpl(const std::string& sql) {
        return R"(<report title="SQL"><dataset name="Q"><sql>)" + sql + R"(</sql></dataset>
          <master dataset="Q" height="5"><text left="0" top="0" width="50" height="5">[Q.CODIGO]:[Q.NOME]</text></master>
          <summary height="5"><text left="0" top="0" width="50" height="5">[COUNT()] de [NOME]</text></summary></report>)";
    }
};

TEST_F(ReportSql, ParametersAreBoundValuesNeverQueryText) {
    TReport r;
    r.SetDatabase(&db::test::SharedTestDatabase());
    r.LoadFromString(tpl("select CODIGO, NOME from CLIENTES where NOME = :NOME order by CODIGO"));
    r.SetParameter("NOME", Variant("x' or '1'='1"));
    TPreparedReport p = r.Prepare();
    // Only the row whose name is literally the hostile text.
    EXPECT_EQ(texts(p.Pages[0]), (std::vector<std::string>{"3:x' or '1'='1", "1 de x' or '1'='1"}));
    // The value now looks like a field reference. No name equals it, so no row prints, and the
    // summary must show the brackets and not a CODIGO.
    r.SetParameter("NOME", Variant("[Q.CODIGO]"));
    p = r.Prepare();
    EXPECT_EQ(texts(p.Pages[0]), (std::vector<std::string>{"0 de [Q.CODIGO]"}));
}

TEST_F(ReportSql, OnlySelectsRunAndParametersMustBeGiven) {
    TReport r;
    r.SetDatabase(&db::test::SharedTestDatabase());
    // Loading accepts the statement; the refusal is expected from Prepare, when the SQL would run.
    // NOME is given so that a missing parameter is not what raises.
    r.LoadFromString(tpl("delete from CLIENTES"));
    r.SetParameter("NOME", Variant(""));
    EXPECT_THROW(r.Prepare(), EReportError);
    r.LoadFromString(tpl("select CODIGO, NOME from CLIENTES where CODIGO = :COD"));
    EXPECT_THROW(r.Prepare(), EReportError);   // :COD not given
    r.SetParameter("COD", Variant(2));
    // The connection and the parameter NOME were set before the second load and still hold, so
    // only COD had to be added after the failed Prepare.
    EXPECT_EQ(texts(r.Prepare().Pages[0])[0], "2:Bruno");
    db::TIBTransaction tr(&db::test::SharedTestDatabase());
    db::TIBQuery count(&db::test::SharedTestDatabase(), &tr);
    count.SQL().SetText("select count(*) from CLIENTES");
    count.Open();
    // All three rows are still there, which shows that the delete was refused before it ran and
    // not just reported afterwards.
    EXPECT_EQ(count.Fields()[0]->AsInteger(), 3);
}

TEST(Barcode, KnownEncodings) {
    // EAN-13 of 7891234567895: start, six left digits by parity of 7, centre, right, end.
    EXPECT_EQ(EAN13CheckDigit("789123456789"), 5);
    // Given 12 digits, the encoder adds the check digit itself. The size is 3 + 6 * 7 + 5 + 6 * 7
    // + 3 = 95 modules, which puts the centre at 45 and the last digit at 85, the offsets used
    // below.
    std::string ean = EncodeEAN13("789123456789");
    EXPECT_EQ(ean.size(), 95u);
    EXPECT_EQ(ean.substr(0, 3), "101");
    EXPECT_EQ(ean.substr(3, 7), "0110111");    // 8 in the L set (7 gives the parities LGLGLG)
    EXPECT_EQ(ean.substr(45, 5), "01010");
    EXPECT_EQ(ean.substr(92), "101");
    EXPECT_EQ(ean.substr(85, 7), "1001110");   // check digit 5 in the R set
    // Thirteen digits are taken only when the last one is right; here it is 0 where 5 is due. The
    // next text is too short and has letters.
    EXPECT_THROW(EncodeEAN13("7891234567890"), EReportError);
    EXPECT_THROW(EncodeEAN13("12ab"), EReportError);

    // Code 128 of "AB": start B (211214), A=33 (111323), B=34 (131123), check (104+33+68)%103=102 (411131), stop.
    auto widths = [](std::string_view w) {
        std::string r;
        // Turns element widths into modules, starting with a bar and alternating: "211214" becomes
        // 11 0 1 00 1 0000. Symbols can be converted one by one and joined, because six elements
        // end on a space and the next symbol starts with a bar again. The stop symbol has seven
        // and ends on a bar.
        char c = '1';
        for (char d : w) {
            r.append(static_cast<size_t>(d - '0'), c);
            c = c == '1' ? '0' : '1';
        }
        return r;
    };
    EXPECT_EQ(EncodeCode128("AB"), widths("211214") + widths("111323") + widths("131123") + widths("411131") +
                                       widths("2331112"));
    // Digits go in code set C: start C (211232), 12, 34, check (105+12+68)%103=82 (121241).
    EXPECT_EQ(EncodeCode128("1234"),
              widths("211232") + widths("112232") + widths("131123") + widths("121241") + widths("2331112"));
    EXPECT_THROW(EncodeCode128(""), EReportError);

    // Interleaved 2 of 5 of "12": start, 1 in bars (wnnnw) interleaved with 2 in spaces (nwnnw), stop.
    EXPECT_EQ(EncodeITF("12"), "1010" "111" "0" "1" "000" "1" "0" "1" "0" "111" "000" "111" "0" "1");
    // Each pair of digits takes 18 modules, with wide elements of 3: six narrow ones and four
    // wide. The start adds 4 and the stop 5.
    EXPECT_EQ(EncodeITF(std::string(44, '0')).size(), 4u + 22 * 18 + 5);
    // Digits go in pairs, one in the bars and one in the spaces. An odd count is refused, not
    // filled up with a zero, which would change the number.
    EXPECT_THROW(EncodeITF("123"), EReportError);

    TQrCode qr = EncodeQR("https://exemplo.com.br/pix");
    // 21 modules a side is the smallest QR code. Modules holds the square row by row without a
    // quiet zone, so its first seven are the top edge of the upper left finder.
    EXPECT_GE(qr.Size, 21);
    EXPECT_EQ(qr.Modules.size(), static_cast<size_t>(qr.Size * qr.Size));
    EXPECT_EQ(qr.Modules.substr(0, 7), "1111111");   // finder pattern
}

TEST(Render, PdfTextAndPngPage) {
    std::vector<TRow> rows;
    // 45 rows and two groups take 225 + 24 = 249 mm, just over the 245 of page 1, hence two pages.
    // The sum is 10.5 * (0 + ... + 44) = 10.5 * 990 = 10395, and row 21 gives the 220,50 looked
    // for below. The day stays within 1 to 28.
    for (int i = 0; i < 45; ++i) rows.push_back({i < 25 ? "MG" : "SP", "Açúcar & Café", 10.5 * i, 1 + i % 28});
    TPreparedReport p = prepareLista(rows, "Comércio São João", "[NomeEmpresa]");
    // A bar code and a QR code on the first page as well.
    TPrimitive bc;
    bc.kind = TPrimitive::Kind::Barcode;
    bc.X = 140, bc.Y = 22, bc.W = 40, bc.H = 10;
    bc.Text = "7891234567895";
    bc.Barcode = TBarcodeType::EAN13;
    bc.ShowText = true;
    bc.Font.Size = 8;
    // Prepare encodes the bar codes of a template, but this primitive is made by hand, so its
    // modules must be filled in here. They have to be encoded again after the type changes to QR.
    EncodeBarcode(bc.Barcode, bc.Text, bc.Modules, bc.Columns);
    p.Pages[0].Items.push_back(bc);
    bc.Barcode = TBarcodeType::QRCode;
    bc.X = 185, bc.Y = 10, bc.W = bc.H = 14;
    EncodeBarcode(bc.Barcode, "QR", bc.Modules, bc.Columns);
    p.Pages[0].Items.push_back(bc);

    const std::string out = rtl::amostras::PastaAmostras("relatorios");
    std::string pdf = out + "/report_lista.pdf";
    SavePdf(p, pdf, {"Clientes", "QUARVERP", "Exportado do QUARVERP", "QUARVERP", {}, {}, {}});
    SavePng(p.Pages[0], out + "/report_lista_p1.png", 96);
    std::string png = rtl::ReadFileBytes(out + "/report_lista_p1.png");
    EXPECT_EQ(png.substr(1, 3), "PNG");

    std::string txt = out + "/report_lista.txt";
    // Needs pdftotext on the machine. Reading the text back checks that accented letters can be
    // extracted from the PDF and are not merely drawn.
    auto res = os::RunProgram("pdftotext", {"-raw", pdf, txt}, 20000);
    ASSERT_EQ(res.ExitCode, 0);
    std::string text = rtl::ReadFileBytes(txt);
    for (const char* want : {"Comércio São João", "Filtro: [NomeEmpresa]", "Açúcar & Café", "Página 1 de 2",
                             "Página 2 de 2", "Total geral: 10.395,00 em 45 clientes", "220,50"}) {
        SCOPED_TRACE(want);
        EXPECT_NE(text.find(want), std::string::npos);
    }
}

// A text wider or taller than its box is named, with the report, page and
// place; one that fits, or one wrapped in a box tall enough, is not. A
// rendering with QUARV_SCREENSHOT_DIR set writes the faults there.
TEST(Render, TextsTheirBoxesCutAreReported) {
    report::TPreparedReport r;
    r.Title = "DANFE";
    r.Pages.resize(1);
    // Adds a text to the page with a fixed place from the top, font and size, so that only box and
    // wrapping decide whether it fits.
    auto texto = [&](const std::string& t, double x, double w, double h, bool quebra = false) {
        report::TPrimitive p;
        p.Text = t;
        p.X = x;
        p.Y = 10;
        p.W = w;
        p.H = h;
        p.WordWrap = quebra;
        p.Font.Family = "Liberation Serif";
        p.Font.Size = 6;
        r.Pages[0].Items.push_back(p);
    };
    texto("5.102", 10, 6.2, 3);                         // fits
    texto("5.102", 20, 3.5, 3);                         // "5.10" and a cut
    texto("NATUREZA DA OPERAÇÃO", 30, 40, 1.2);         // too low
    texto("VENDA DE MERCADORIA ADQUIRIDA", 80, 20, 8, true);   // wrapped in three lines
    // Starts from a copy of the first, fitting text and changes the copy. push_back may take an
    // element of the same vector even when it has to grow.
    r.Pages[0].Items.push_back(r.Pages[0].Items[0]);
    r.Pages[0].Items.back().Text = "José da Silva";   // the hook of the "J" moves the text inside
    r.Pages[0].Items.back().Font.Family = "DejaVu Sans";
    r.Pages[0].Items.back().Font.Size = 10;
    r.Pages[0].Items.back().W = 40;
    r.Pages[0].Items.back().H = 5;
    const auto faltas = report::CheckTextFit(r);
    std::string todas;
    for (const std::string& f : faltas) todas += f + "\n";
    // Stops before the entries are indexed, and prints all faults found when the count differs.
    ASSERT_EQ(faltas.size(), 2u) << todas;
    // Only the start is compared, because the size needed depends on the measurements of the
    // installed font.
    EXPECT_EQ(faltas[0].rfind("DANFE, page 1: text \"5.102\" at 20,0/10,0 mm needs ", 0), 0u) << faltas[0];
    EXPECT_NE(faltas[1].find("\"NATUREZA DA OPERAÇÃO\""), std::string::npos) << faltas[1];

    // The folder is removed first so that a file left by an earlier run cannot satisfy the check.
    const std::string pasta = std::filesystem::temp_directory_path() / "quarv-impressos";
    std::filesystem::remove_all(pasta);
    const char* antes = std::getenv("QUARV_SCREENSHOT_DIR");
    // Copies the old value before setenv, since the pointer getenv returned may no longer hold it
    // afterwards. The variable is put back, or removed if it was not set, so that other tests
    // render as before.
    const std::string anterior = antes ? antes : "";
    ::setenv("QUARV_SCREENSHOT_DIR", pasta.c_str(), 1);
    (void)report::RenderPdf(r);
    if (antes) ::setenv("QUARV_SCREENSHOT_DIR", anterior.c_str(), 1);
    else ::unsetenv("QUARV_SCREENSHOT_DIR");
    // The report's title gives the file its name, and the content is the list from CheckTextFit,
    // one fault per line in the same order.
    EXPECT_EQ(rtl::ReadFileBytes(pasta + "/Impresso-DANFE.layout.txt"), faltas[0] + "\n" + faltas[1] + "\n");
    std::filesystem::remove_all(pasta);
}

TEST(Prepared, SavedPagesLoadBackTheSame) {
    // Markup characters and leading and trailing spaces are what XML most easily changes, so they
    // must come back exactly.
    TPreparedReport p = prepareLista({{"MG", "Zé & <Cia>", 1.5, 1}, {"SP", "  espaços  ", 2, 2}}, "Empresa", "f");
    TPrimitive img;
    img.kind = TPrimitive::Kind::Image;
    // The length is given because the bytes contain a zero, where a plain literal would end. Seven
    // counts the literal's six bytes and its closing zero.
    img.Data = std::string("\x89PNG\0\x01", 7);
    p.Pages[0].Items.push_back(img);
    TPrimitive qr;
    qr.kind = TPrimitive::Kind::Barcode;
    qr.Barcode = TBarcodeType::QRCode;
    EncodeBarcode(qr.Barcode, "x", qr.Modules, qr.Columns);
    p.Pages[0].Items.push_back(qr);
    // The pages go through text only, with no file and no template, so whatever a renderer needs
    // later, bar modules and picture bytes included, has to be in that text.
    TPreparedReport q = LoadPreparedFromString(SavePreparedToString(p));
    ASSERT_EQ(q.Pages.size(), p.Pages.size());
    EXPECT_EQ(q.Title, p.Title);
    ASSERT_EQ(q.Pages[0].Items.size(), p.Pages[0].Items.size());
    for (size_t i = 0; i < p.Pages[0].Items.size(); ++i) {
        const TPrimitive &a = p.Pages[0].Items[i], &b = q.Pages[0].Items[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.Text, b.Text);
        EXPECT_EQ(a.Data, b.Data);
        EXPECT_EQ(a.Modules, b.Modules);
        EXPECT_DOUBLE_EQ(a.Y, b.Y);
        EXPECT_EQ(a.Font.Bold, b.Font.Bold);
        EXPECT_EQ(a.Align, b.Align);
    }
    // Another root element, a size that is not a number and a file that does not exist must all
    // raise the same error type, so a caller needs one handler.
    EXPECT_THROW(LoadPreparedFromString("<report/>"), EReportError);
    EXPECT_THROW(LoadPreparedFromString("<prepared><page width=\"x\" height=\"1\"/></prepared>"), EReportError);
    EXPECT_THROW(LoadPreparedFromFile("/nao/existe.qrp"), EReportError);
}

TEST(Render, LpArgumentsAndPrintThroughSpooler) {
    TPrintJob job;
    job.Printer = "Fila; rm -rf /";
    job.Copies = 2;
    job.Title = "Relatório $(x)";
    job.Raw = true;
    // Printer and title each stay a single argument, with blanks and shell characters unchanged.
    // The "--" ends the options, so a file name that starts with "-" is taken as a file.
    EXPECT_EQ(BuildLpArguments(job, "-arquivo.pdf"),
              (std::vector<std::string>{"-d", "Fila; rm -rf /", "-n", "2", "-t", "Relatório $(x)", "-o", "raw", "-o",
                                        "collate=true", "--", "-arquivo.pdf"}));
    // A default job names no printer and has no title, so -d and -t are left out, not passed
    // empty, and no -o options follow.
    EXPECT_EQ(BuildLpArguments({}, "a"), (std::vector<std::string>{"-n", "1", "--", "a"}));

    // Reads the file inside PrintFile, because PrintData removes it before it returns. A spooler
    // must be done with the file, or have its own copy, by the end of that call.
    struct TFake : TSpooler {
        std::string seen, file;
        void PrintFile(const TPrintJob&, const std::string& f) override {
            file = f;
            seen = rtl::ReadFileBytes(f);
        }
    } fake;
    TPrintJob cru;
    cru.Title = "t";
    cru.Raw = true;
    PrintData("dados crus", cru, fake);
    EXPECT_EQ(fake.seen, "dados crus");
    EXPECT_FALSE(rtl::FileExists(fake.file));   // removed after spooling
}

namespace {

// Striped bands: white first, then the colour, row after row, behind the
// row's objects; a new preparation starts white again.
TEST(Zebra, FundoAlternadoAtrasDaLinha) {
    auto ds = clientes({{"SP", "A", 1, 1}, {"SP", "B", 2, 2}, {"RJ", "C", 3, 3}});
    TReport r;
    r.LoadFromString(
        "<report><page size=\"A4\" left=\"10\" right=\"20\"/><dataset name=\"C\"/>"
        "<master dataset=\"C\" height=\"5\" zebra=\"#D5E9EA\">"
        "<text left=\"0\" top=\"0\" width=\"50\" height=\"5\">[C.NOME]</text></master></report>");
    r.SetDataSet("C", ds.get());
    // Three rows print white, colour, white. If the alternation carried over, the second pass
    // would start with the colour, so an odd number of rows is needed to notice it.
    for (int vez = 0; vez < 2; ++vez) {
        TPreparedReport p = r.Prepare();
        const auto& itens = p.Pages.at(0).Items;
        ASSERT_EQ(itens.size(), 6u);
        for (size_t i = 0; i < 3; ++i) {
            // Background and text alternate in Items, the rectangle first, so it is painted
            // beneath the text of its row: three rows give the six items.
            const TPrimitive& fundo = itens[2 * i];
            EXPECT_EQ(fundo.kind, TPrimitive::Kind::Rect);
            EXPECT_TRUE(fundo.Filled);
            EXPECT_FALSE(fundo.Frame);
            EXPECT_EQ(fundo.FillColor, i % 2 == 0 ? 0xFFFFFFu : 0xD5E9EAu);
            EXPECT_DOUBLE_EQ(fundo.X, 10);
            // The background spans the page between the margins, 210 - 10 - 20 = 180 mm, and not
            // just the 50 mm of the text.
            EXPECT_DOUBLE_EQ(fundo.W, 180);
            EXPECT_DOUBLE_EQ(fundo.Y, itens[2 * i + 1].Y);
        }
    }
}

}  // namespace
