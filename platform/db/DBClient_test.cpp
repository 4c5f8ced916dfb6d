/*
 * Drives TClientDataSet and TDataSource through their own calls and checks the row order, cursor
 * position, state and notices that come back. The fixture builds a data set of four rows; its
 * tests change it by Append, Edit or Delete and mostly compare the CODIGO values read from first
 * to last with an expected list. Index, clone and calculated-field tests build on one another's
 * steps, so a changed row or an added post shifts the lists expected further down. The event tests
 * use a data set of one field and watch it through a TDataSource.
 */
#include "platform/db/DBClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace db;

namespace {

// googletest makes a new fixture object for each test, so a test may delete rows or empty the set
// without touching the next one.
class ClientDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        cds.Name = "Itens";
        cds.FieldDefs().Add("CODIGO", TFieldType::ftInteger, 0, true);
        cds.FieldDefs().Add("NOME", TFieldType::ftString, 30);
        cds.FieldDefs().Add("PRECO", TFieldType::ftCurrency);
        cds.FieldDefs().Add("QTD", TFieldType::ftFloat);
        cds.CreateDataSet();
        // Entered as 3, 1, 2, 4, an order that no index below gives, so a list read in entry order
        // can't pass for a sorted one. The names mix upper and lower case and two rows share the
        // price 5, which makes case options and second key fields matter.
        add(3, "banana", 2.5, 4);
        add(1, "Abacaxi", 7, 1);
        add(2, "abacate", 5, 2);
        add(4, "Caju", 5, 0);
    }
    // Without ds the row goes to the fixture's set; a set passed in must have the same four
    // fields. After Post the new row is the current one, wherever the index in use has placed it.
    void add(int code, const char* name, double price, double qty, TClientDataSet* ds = nullptr) {
        TClientDataSet& d = ds ? *ds : cds;
        d.Append();
        d.FieldByName("CODIGO")->SetAsInteger(code);
        d.FieldByName("NOME")->SetAsString(name);
        d.FieldByName("PRECO")->SetAsFloat(price);
        d.FieldByName("QTD")->SetAsFloat(qty);
        d.Post();
    }
    // Reads the rows in the data set's present order. The walk ends at Eof, so the bookmark brings
    // the cursor back and callers can go on checking the current row; an empty set gives a zero
    // bookmark and there is nothing to return to.
    static std::vector<int> codes(TDataSet& d) {
        std::vector<int> out;
        TBookmark b = d.GetBookmark();
        for (d.First(); !d.Eof(); d.Next()) out.push_back(d.FieldByName("CODIGO")->AsInteger());
        if (b) d.GotoBookmark(b);
        return out;
    }
    TClientDataSet cds;
};

}  // namespace

TEST_F(ClientDataSetTest, FieldsFromDefinitionsAndEntryOrder) {
    EXPECT_EQ(cds.FieldCount(), 4);
    EXPECT_TRUE(cds.FieldByName("CODIGO")->Required);
    EXPECT_EQ(codes(cds), (std::vector<int>{3, 1, 2, 4}));
    cds.Append();
    cds.FieldByName("NOME")->SetAsString("sem código");
    EXPECT_THROW(cds.Post(), EDatabaseError);   // required
    // The refused Post leaves the insert pending; Cancel drops it, so the rows are again the four
    // of SetUp.
    cds.Cancel();
    EXPECT_TRUE(cds.Locate("NOME", rtl::Variant("CAJU"), loCaseInsensitive));
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 4);
    cds.Edit();
    cds.FieldByName("PRECO")->SetAsFloat(6);
    cds.Post();
    EXPECT_EQ(cds.FieldByName("PRECO")->AsCurrency(), rtl::Currency(6LL));
    // The cursor is still on the row that Locate found, so code 4 is the one removed.
    cds.Delete();
    EXPECT_EQ(codes(cds), (std::vector<int>{3, 1, 2}));
    cds.EmptyDataSet();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_TRUE(cds.Active());
    // With neither definitions nor fields there is nothing to create the set from.
    TClientDataSet none;
    EXPECT_THROW(none.CreateDataSet(), EDatabaseError);
}

TEST_F(ClientDataSetTest, IndexesOrderTheRowsAndKeepThemOrderedOnPost) {
    struct Case {
        const char* fields;
        TIndexOptions options;
        const char* desc;
        const char* caseIns;
        std::vector<int> order;
    };
    // An index-wide option applies to all its fields, while desc names single ones. For PRECO;QTD
    // with QTD descending, 2.5 comes first (row 3), then the two at 5 by quantity 2 and 0 (rows 2
    // and 4), then 7 (row 1). With both PRECO and CODIGO descending the tie at 5 gives 4 before 2.
    for (const Case& c : {Case{"CODIGO", 0, "", "", {1, 2, 3, 4}},
                          Case{"CODIGO", ixDescending, "", "", {4, 3, 2, 1}},
                          Case{"NOME", 0, "", "", {1, 4, 2, 3}},                    // upper case first
                          Case{"NOME", ixCaseInsensitive, "", "", {2, 1, 3, 4}},
                          Case{"PRECO;QTD", 0, "QTD", "", {3, 2, 4, 1}},
                          Case{"PRECO;CODIGO", ixDescending, "", "", {1, 4, 2, 3}}}) {
        // Each round defines IDX anew, so the previous definition has to go first.
        cds.IndexDefs().clear();
        cds.AddIndex("IDX", c.fields, c.options, c.desc, c.caseIns);
        cds.SetIndexName("IDX");
        EXPECT_EQ(codes(cds), c.order) << c.fields << " " << c.options;
    }
    cds.SetIndexFieldNames("CODIGO");
    EXPECT_EQ(codes(cds), (std::vector<int>{1, 2, 3, 4}));
    // A posted row goes to its place and stays current.
    cds.First();
    cds.Edit();
    // Code 1 turned into 9 moves from first to last: 2, 3, 4, 9, hence RecNo 4.
    cds.FieldByName("CODIGO")->SetAsInteger(9);
    cds.Post();
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 9);
    EXPECT_EQ(cds.RecNo(), 4);
    add(0, "zero", 0, 0);
    EXPECT_EQ(cds.RecNo(), 1);
    EXPECT_EQ(codes(cds), (std::vector<int>{0, 2, 3, 4, 9}));
    cds.SetIndexFieldNames("");
    // The edited row keeps its place of entry: 9 stands where 1 was entered, second.
    EXPECT_EQ(codes(cds), (std::vector<int>{3, 9, 2, 4, 0}));   // entry order
    EXPECT_THROW(cds.SetIndexFieldNames("NAO_EXISTE"), EDatabaseError);
    EXPECT_THROW(cds.SetIndexName("NAO_EXISTE"), EDatabaseError);
    // The two refused index changes leave the set usable and in entry order, so the new row comes
    // last.
    add(5, "cinco", 0, 0);
    EXPECT_EQ(codes(cds), (std::vector<int>{3, 9, 2, 4, 0, 5}));
}

TEST_F(ClientDataSetTest, ClonesShareTheRowsEachInItsOwnOrder) {
    TClientDataSet clone;
    clone.CloneCursor(cds, true);
    clone.SetIndexFieldNames("CODIGO");
    EXPECT_EQ(codes(clone), (std::vector<int>{1, 2, 3, 4}));
    // A row added through the clone shows in the source, and back.
    add(0, "zero", 1, 1, &clone);
    EXPECT_EQ(codes(cds), (std::vector<int>{3, 1, 2, 4, 0}));
    ASSERT_TRUE(cds.Locate("CODIGO", rtl::Variant(3)));
    cds.Edit();
    cds.FieldByName("CODIGO")->SetAsInteger(7);
    cds.FieldByName("NOME")->SetAsString("banana prata");
    cds.Post();
    EXPECT_EQ(codes(clone), (std::vector<int>{0, 1, 2, 4, 7}));
    ASSERT_TRUE(clone.Locate("CODIGO", rtl::Variant(7)));
    EXPECT_EQ(clone.FieldByName("NOME")->AsString(), "banana prata");
    // A bookmark of one cursor finds the same row in the other.
    clone.GotoBookmark(cds.GetBookmark());
    // The row is first in the source and last in the clone, so the bookmark can't be a position.
    EXPECT_EQ(clone.FieldByName("CODIGO")->AsInteger(), 7);
    // The clone's cursor stays on its row when the source deletes another.
    ASSERT_TRUE(clone.Locate("CODIGO", rtl::Variant(4)));
    // Row 1 stands before row 4 in the clone's order 0, 1, 2, 4, 7. A cursor kept as a mere
    // position would slip to 7 after the delete.
    ASSERT_TRUE(cds.Locate("CODIGO", rtl::Variant(1)));
    cds.Delete();
    EXPECT_EQ(clone.FieldByName("CODIGO")->AsInteger(), 4);
    EXPECT_EQ(codes(clone), (std::vector<int>{0, 2, 4, 7}));
    // A clone taking the source's settings keeps its order.
    cds.SetIndexFieldNames("NOME");
    TClientDataSet second;
    second.CloneCursor(cds);
    EXPECT_EQ(codes(second), codes(cds));
    cds.EmptyDataSet();
    EXPECT_TRUE(clone.IsEmpty());
    EXPECT_TRUE(second.IsEmpty());
}

TEST_F(ClientDataSetTest, CalculatedFieldsFollowTheRowAndCanBeIndexed) {
    TClientDataSet d;
    d.AddField("CODIGO", TFieldType::ftInteger);
    d.AddField("PRECO", TFieldType::ftCurrency);
    d.AddField("QTD", TFieldType::ftFloat);
    d.AddField("TOTAL", TFieldType::ftCurrency, 0, TFieldKind::fkInternalCalc);
    d.AddField("ROTULO", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    int calls = 0;
    // Reads only from the ds it is handed and writes both calculated fields. How often it runs
    // isn't fixed, so the test asks only for more than zero calls.
    d.OnCalcFields = [&](TDataSet& ds) {
        ++calls;
        ds.FieldByName("TOTAL")->SetAsCurrency(
            rtl::Currency::FromDouble(ds.FieldByName("PRECO")->AsFloat() * ds.FieldByName("QTD")->AsFloat()));
        ds.FieldByName("ROTULO")->SetAsString("#" + ds.FieldByName("CODIGO")->AsString());
    };
    d.CreateDataSet();
    d.SetIndexFieldNames("TOTAL");
    for (auto [code, price, qty] : {std::tuple{1, 10.0, 3.0}, std::tuple{2, 4.0, 2.0}, std::tuple{3, 1.0, 50.0}}) {
        d.Append();
        d.FieldByName("CODIGO")->SetAsInteger(code);
        d.FieldByName("PRECO")->SetAsFloat(price);
        d.FieldByName("QTD")->SetAsFloat(qty);
        d.Post();
    }
    EXPECT_GT(calls, 0);
    EXPECT_EQ(codes(d), (std::vector<int>{2, 1, 3}));   // totals 8, 30, 50
    d.First();
    EXPECT_EQ(d.FieldByName("TOTAL")->AsCurrency(), rtl::Currency(8LL));
    EXPECT_EQ(d.FieldByName("ROTULO")->AsString(), "#2");
    EXPECT_THROW(d.FieldByName("TOTAL")->SetAsInteger(1), EDatabaseError);   // browse state
    // First has put the cursor on row 2, price 4, so a quantity of 100 gives 400 even before Post.
    // Posting then moves the row behind totals 30 and 50.
    d.Edit();
    d.FieldByName("QTD")->SetAsFloat(100);
    EXPECT_EQ(d.FieldByName("TOTAL")->AsCurrency(), rtl::Currency(400LL));   // recalculated at once
    d.Post();
    EXPECT_EQ(codes(d), (std::vector<int>{1, 3, 2}));
    TClientDataSet clone;
    clone.CloneCursor(d);
    clone.First();
    EXPECT_EQ(clone.FieldByName("TOTAL")->AsCurrency(), rtl::Currency(30LL));
}

TEST_F(ClientDataSetTest, SetKeyFindsRowsByTheCurrentIndex) {
    EXPECT_THROW(cds.SetKey(), EDatabaseError);   // no index
    cds.AddIndex("NOME_PRECO", "PRECO;NOME", ixCaseInsensitive, "PRECO");
    cds.SetIndexName("NOME_PRECO");   // 7 Abacaxi, 5 abacate, 5 Caju, 2.5 banana
    // Starts on banana, so GotoKey has to move the cursor to pass.
    cds.Last();
    cds.SetKey();
    EXPECT_EQ(cds.State(), TDataSetState::dsSetKey);
    // In the key state these assignments fill the search key, not the current row. "CAJU" finds
    // "Caju" because the index ignores case.
    cds.FieldByName("PRECO")->SetAsFloat(5);
    cds.FieldByName("NOME")->SetAsString("CAJU");
    EXPECT_EQ(cds.FieldByName("NOME")->AsString(), "CAJU");   // the key buffer
    EXPECT_TRUE(cds.GotoKey());
    EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 4);
    // Only the leading fields given count.
    EXPECT_TRUE(cds.FindKey({rtl::Variant(5.0)}));
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 2);
    EXPECT_FALSE(cds.FindKey({rtl::Variant(6.0)}));
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 2);   // stays
    cds.FindNearest({rtl::Variant(6.0)});   // descending prices: the first below 6
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 2);
    // No price is as low as 1, so the cursor ends on the last row, 2.5 banana.
    cds.FindNearest({rtl::Variant(1.0)});
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 3);
    // Leaving the key state by a cancel or a move keeps the rows untouched.
    cds.SetKey();
    cds.FieldByName("NOME")->SetAsString("x");
    cds.Cancel();
    EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds.FieldByName("NOME")->AsString(), "banana");
    cds.SetKey();
    cds.First();
    EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds.FieldByName("CODIGO")->AsInteger(), 1);
}

TEST(ClientDataSetEvents, SourceTellsStateAndDataChanges) {
    TClientDataSet d;
    d.FieldDefs().Add("A", TFieldType::ftInteger);
    d.CreateDataSet();
    TDataSource src(&d);
    // Declared after src and so destroyed before it, while the handlers still refer to it. This
    // relies on a source calling no handler as it goes.
    std::vector<std::string> log;
    src.OnStateChange = [&](TDataSource& s) { log.push_back("state " + std::to_string(static_cast<int>(s.State()))); };
    // A null field stands for a change of the whole row; a field is passed when just that one was
    // set.
    src.OnDataChange = [&](TDataSource&, TField* f) { log.push_back(f ? "field " + f->FieldName() : "data"); };
    d.Append();
    d.FieldByName("A")->SetAsInteger(1);
    d.Post();
    EXPECT_NE(std::find(log.begin(), log.end(), "state 3"), log.end());   // insert
    EXPECT_NE(std::find(log.begin(), log.end(), "field A"), log.end());
    // The data notice of Post comes after its change of state, so it closes the log.
    EXPECT_EQ(log.back(), "data");
    EXPECT_EQ(src.State(), TDataSetState::dsBrowse);
}

// A source being destroyed calls none of its handlers: what they capture may
// be gone already.
TEST(ClientDataSetEvents, SourceDestroyedCallsNoHandler) {
    TClientDataSet d;
    d.FieldDefs().Add("A", TFieldType::ftInteger);
    d.CreateDataSet();
    int chamadas = 0;
    {
        TDataSource src(&d);
        src.OnStateChange = [&](TDataSource&) { ++chamadas; };
        src.OnDataChange = [&](TDataSource&, TField*) { ++chamadas; };
        d.Append();
        d.Cancel();
        // Proves that the handlers are connected; without this a final count of zero would mean
        // nothing. The reset then leaves only calls made during destruction to be counted.
        ASSERT_GT(chamadas, 0);
        chamadas = 0;
    }
    EXPECT_EQ(chamadas, 0);
}
