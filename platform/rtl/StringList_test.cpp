#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace rtl;

namespace {

using Lines = std::vector<std::string>;

TStringList make(const Lines& lines) {
    TStringList l;
    for (const auto& s : lines) l.Add(s);
    return l;
}


TEST(StringList, AddInsertDeleteAndBounds) {
    TStringList l = make({"b", "a"});
    l.Insert(0, "c");
    EXPECT_EQ(l.ToVector(), (Lines{"c", "b", "a"}));
    l.Delete(1);
    EXPECT_EQ(l.ToVector(), (Lines{"c", "a"}));
    l.Move(0, 1);
    EXPECT_EQ(l.ToVector(), (Lines{"a", "c"}));
    l.Exchange(0, 1);
    EXPECT_EQ(l.ToVector(), (Lines{"c", "a"}));
    EXPECT_THROW(l[2], EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
    EXPECT_THROW(l.Insert(3, "x"), EListError);
    int marker = 0;
    l.AddObject("o", &marker);
    EXPECT_EQ(l.Objects(2), &marker);
    EXPECT_EQ(l.IndexOfObject(&marker), 2);
    EXPECT_EQ(l.IndexOf("A"), 1);   // not case-sensitive by default
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("A"), -1);
}

TEST(StringList, SortedWithDuplicatePolicies) {
    TStringList l;
    l.SetSorted(true);
    EXPECT_EQ(l.Add("pera"), 0);
    EXPECT_EQ(l.Add("banana"), 0);
    EXPECT_EQ(l.Add("uva"), 2);
    EXPECT_EQ(l.Add("Banana"), 0);   // dupIgnore: the index of the one there
    EXPECT_EQ(l.ToVector(), (Lines{"banana", "pera", "uva"}));
    l.Duplicates = TDuplicates::dupError;
    EXPECT_THROW(l.Add("PERA"), EListError);
    EXPECT_EQ(l.Count(), 3);
    l.Duplicates = TDuplicates::dupAccept;
    l.Add("pera");
    EXPECT_EQ(l.ToVector(), (Lines{"banana", "pera", "pera", "uva"}));
    int index = -1;
    EXPECT_TRUE(l.Find("PERA", index));
    EXPECT_EQ(index, 1);   // the first of the equal ones
    EXPECT_FALSE(l.Find("maçã", index));
    EXPECT_EQ(index, 1);   // where it would go
    EXPECT_EQ(l.IndexOf("uva"), 3);
    EXPECT_THROW(l.Insert(0, "x"), EListError);
    EXPECT_THROW(l.SetStrings(0, "x"), EListError);

    // Turning sorting on sorts what is there; case sensitivity re-sorts.
    TStringList u = make({"b", "C", "a"});
    u.SetSorted(true);
    EXPECT_EQ(u.ToVector(), (Lines{"a", "b", "C"}));
    u.SetCaseSensitive(true);
    EXPECT_EQ(u.ToVector(), (Lines{"C", "a", "b"}));
}

TEST(StringList, CustomSortAndOnChange) {
    TStringList l = make({"10", "9", "100"});
    int changes = 0;
    l.OnChange = [&] { ++changes; };
    l.CustomSort([](const TStringList& list, int a, int b) {
        return std::stoi(list[a]) - std::stoi(list[b]);
    });
    EXPECT_EQ(l.ToVector(), (Lines{"9", "10", "100"}));
    EXPECT_EQ(changes, 1);
    l.SetText("a\r\nb\r\n");
    EXPECT_EQ(changes, 2);   // one notice for the whole text
    l.Add("c");
    EXPECT_EQ(changes, 3);
}

TEST(StringList, NamesAndValues) {
    TStringList l = make({"Nome=João", "sem separador", "Cidade=São Paulo", "Vazio=", "a=b=c"});
    EXPECT_EQ(l.Names(0), "Nome");
    EXPECT_EQ(l.Names(1), "");
    EXPECT_EQ(l.ValueFromIndex(1), "");
    EXPECT_EQ(l.ValueFromIndex(4), "b=c");
    EXPECT_EQ(l.Values("cidade"), "São Paulo");
    EXPECT_EQ(l.Values("Vazio"), "");
    EXPECT_EQ(l.Values("nada"), "");
    EXPECT_EQ(l.IndexOfName("A"), 4);
    l.SetValues("Nome", "Maria");
    EXPECT_EQ(l[0], "Nome=Maria");
    l.SetValues("UF", "SP");   // missing: appended
    EXPECT_EQ(l[5], "UF=SP");
    l.SetValues("cidade", "");   // empty: the line goes
    EXPECT_EQ(l.IndexOfName("Cidade"), -1);
    EXPECT_EQ(l.Count(), 5);
    l.SetValues("nada", "");   // nothing to delete
    EXPECT_EQ(l.Count(), 5);
    l.SetValueFromIndex(0, "Ana");
    EXPECT_EQ(l[0], "Nome=Ana");
    l.NameValueSeparator = ':';
    l.Add("x:1");
    EXPECT_EQ(l.Values("x"), "1");

    // Values on a sorted list keep it sorted.
    TStringList s;
    s.SetSorted(true);
    s.SetValues("b", "2");
    s.SetValues("a", "1");
    s.SetValues("b", "0");
    s.SetValues("0", "z");
    EXPECT_EQ(s.ToVector(), (Lines{"0=z", "a=1", "b=0"}));
}

TEST(StringList, CommaTextQuoting) {
    const struct {
        Lines lines;
        const char* text;
    } cases[] = {
        {{"a", "b", "c"}, "a,b,c"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y", "z"}, "\"x,y\",z"},
        {{"diz \"oi\""}, "\"diz \"\"oi\"\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{}, ""},
        {{"tab\there"}, "\"tab\there\""},
        {{"ação", "é"}, "ação,é"},
    };
    for (const auto& c : cases) {
        TStringList l = make(c.lines);
        EXPECT_EQ(l.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(back.ToVector(), c.lines) << c.text;
    }
    // CommaText ignores the list's own delimiter settings.
    TStringList l = make({"a b", "c"});
    l.Delimiter = ';';
    l.StrictDelimiter = true;
    EXPECT_EQ(l.CommaText(), "\"a b\",c");
    EXPECT_EQ(l.DelimitedText(), "a b;c");
}

TEST(StringList, ReadingCommaTextNonStrict) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a b,c", {"a", "b", "c"}},          // blanks split fields too
        {"  a ,  b  ", {"a", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"\"a,b\"c,d", {"a,b", "c", "d"}},
        {"\"dois \"\"x\"\"\"", {"dois \"x\""}},
        {"\"sem fim", {"sem fim"}},
        {"a, ", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetCommaText(c.text);
        EXPECT_EQ(l.ToVector(), c.lines) << c.text;
    }
}

TEST(StringList, DelimitedTextStrict) {
    TStringList l;
    l.Delimiter = ';';
    l.StrictDelimiter = true;
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a b;c", {"a b", "c"}},
        {" a ; b ", {" a ", " b "}},
        {"a;;b;", {"a", "", "b", ""}},
        {"'x';\"y;z\"", {"'x'", "y;z"}},
        {";", {"", ""}},
    };
    for (const auto& c : cases) {
        l.SetDelimitedText(c.text);
        EXPECT_EQ(l.ToVector(), c.lines) << c.text;
    }
    l.Clear();
    l.Add("a b");
    l.Add("c;d");
    l.Add("e\"f");
    EXPECT_EQ(l.DelimitedText(), "a b;\"c;d\";\"e\"\"f\"");
    l.QuoteChar = '\'';
    l.SetDelimitedText("'a;b';c");
    EXPECT_EQ(l.ToVector(), (Lines{"a;b", "c"}));
}

TEST(StringList, TextLineBreaks) {
    TStringList l;
    l.SetText("um\r\ndois\nTrês\rquatro\r\n");
    EXPECT_EQ(l.ToVector(), (Lines{"um", "dois", "Três", "quatro"}));
    EXPECT_EQ(l.Text(), "um\r\ndois\r\nTrês\r\nquatro\r\n");
    l.SetText("a\r\n\r\nb");
    EXPECT_EQ(l.ToVector(), (Lines{"a", "", "b"}));
    l.SetText("a\r\r\nb");
    EXPECT_EQ(l.ToVector(), (Lines{"a", "", "b"}));
    l.SetText("");
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Text(), "");
    l.LineBreak = "\n";
    l.Add("x");
    EXPECT_EQ(l.Text(), "x\n");
}

using StringListFiles = test::TempFolderTest;

TEST_F(StringListFiles, LoadAndSaveInAnEncoding) {
    const std::string path = Path("lista.txt");
    TStringList l = make({"Ação", "Pão de açúcar"});
    l.SaveToFile(path, TEncoding::Windows1252);
    EXPECT_EQ(ReadFileBytes(path), "A\xE7\xE3o\r\nP\xE3o de a\xE7\xFA" "car\r\n");
    TStringList back;
    back.LoadFromFile(path, TEncoding::Windows1252);
    EXPECT_EQ(back.ToVector(), l.ToVector());

    l.SaveToFile(path);   // UTF-8
    EXPECT_EQ(ReadFileBytes(path), "Ação\r\nPão de açúcar\r\n");
    WriteFileBytes(path, "\xEF\xBB\xBF" "Ação\n");
    back.LoadFromFile(path, TEncoding::Windows1252);   // the BOM says UTF-8
    EXPECT_EQ(back.ToVector(), (Lines{"Ação"}));
    EXPECT_THROW(back.LoadFromFile(Path("nao-existe.txt")), EInOutError);
    EXPECT_EQ(back.Count(), 1);
}

}  // namespace
