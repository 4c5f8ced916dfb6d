#include "platform/db/DB.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace db;

namespace {

// A data set fed from rows of (code, name, price) for testing the core.
class RowsDataSet : public TDataSet {
public:
    struct Row {
        int code;
        const char* name;
        int64_t priceRaw;   // Currency raw
    };
    explicit RowsDataSet(std::vector<Row> rows) : rows_(std::move(rows)) {}
    int fetched = 0;
    using TDataSet::TrackUpdates;
    using TDataSet::Unidirectional;

protected:
    void InternalOpen() override {
        next_ = 0;
        AddDefaultField("CODIGO", TFieldType::ftInteger, 0);
        AddDefaultField("NOME", TFieldType::ftString, 20);
        AddDefaultField("PRECO", TFieldType::ftBCD, 2);
        BindFields();
    }
    bool FetchRecord(TRecordBuffer& buf) override {
        if (next_ >= rows_.size()) return false;
        const Row& r = rows_[next_++];
        ++fetched;
        // Write through a browse-less path: fill the slots directly.
        TField* code = FieldByName("CODIGO");
        TField* name = FieldByName("NOME");
        TField* price = FieldByName("PRECO");
        buf.num[FieldSlot(*code)] = r.code;
        buf.str[FieldSlot(*name)] = r.name;
        buf.num[FieldSlot(*price)] = r.priceRaw;
        for (TField* f : {code, name, price})
            reinterpret_cast<uint64_t&>(buf.num[NullBase() + f->Index() / 64]) &= ~(uint64_t(1) << f->Index());
        if (r.name[0] == 0) reinterpret_cast<uint64_t&>(buf.num[NullBase()]) |= uint64_t(1) << name->Index();
        return true;
    }

private:
    std::vector<Row> rows_;
    size_t next_ = 0;
};

std::vector<RowsDataSet::Row> sampleRows() {
    return {{1, "Ana", 10000}, {2, "bruno", 25000}, {3, "Carla", 0}, {4, "", 15}};
}

std::vector<int> codes(TDataSet& ds) {
    std::vector<int> r;
    for (ds.First(); !ds.Eof(); ds.Next()) r.push_back(ds.FieldByName("CODIGO")->AsInteger());
    return r;
}

}  // namespace

TEST(DataSetCore, NavigationBofEofAndLazyFetch) {
    RowsDataSet ds(sampleRows());
    ds.Open();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.fetched, 1);   // only what the cursor needs
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Next();
    EXPECT_FALSE(ds.Bof());
    EXPECT_EQ(ds.FieldByName("codigo")->AsInteger(), 2);   // names without regard to case
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 4);
    ds.Next();   // at the end: stays on the last record
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(ds.MoveBy(-2), -2);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.MoveBy(-5), -1);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(ds.FieldByName("NADA"), EDatabaseError);
    EXPECT_EQ(ds.FindField("NADA"), nullptr);
    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.FieldCount(), 0);   // fields made from the columns go with Close
}

TEST(DataSetCore, AGridRowDrawnWhileBrowsingReadsThatRow) {
    RowsDataSet ds(sampleRows());
    ds.Open();
    ds.FetchAll();
    ds.First();
    ds.SetDisplayRow(2);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 3);
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "Carla");
    EXPECT_EQ(ds.FieldByName("PRECO")->AsCurrency(), rtl::Currency());
    ds.SetDisplayRow(-1);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "Ana");
}

TEST(DataSetCore, FilterShowsOnlyMatchingRecordsAndKeepsTheOthers) {
    RowsDataSet ds({{1, "A", 0}, {2, "B", 0}, {1, "C", 0}, {3, "D", 0}, {1, "E", 0}});
    ds.TrackUpdates = true;
    auto nomes = [&] {
        std::string r;
        for (ds.First(); !ds.Eof(); ds.Next()) r += ds.FieldByName("NOME")->AsString();
        return r;
    };
    ds.SetFilter("CODIGO = 1");
    ds.SetFiltered(true);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "A");
    EXPECT_EQ(nomes(), "ACE");
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.Last();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.MoveBy(-1), -1);
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "C");
    ds.SetRecNo(1);
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "A");
    EXPECT_FALSE(ds.Locate("NOME", rtl::Variant("B"))) << "a record left out is not found";
    EXPECT_TRUE(ds.Locate("NOME", rtl::Variant("E")));

    // The rows a grid shows, with the one being inserted.
    ds.First();
    ds.Next();
    ds.Insert();
    EXPECT_EQ(ds.DisplayRowCount(), 4);
    EXPECT_EQ(ds.DisplayRow(), 1);
    ds.FieldByName("CODIGO")->SetAsInteger(1);
    ds.FieldByName("NOME")->SetAsString("X");
    std::string linhas;
    for (int i = 0; i < ds.DisplayRowCount(); ++i) {
        ds.SetDisplayRow(i);
        linhas += ds.FieldByName("NOME")->AsString();
    }
    ds.SetDisplayRow(-1);
    EXPECT_EQ(linhas, "AXCE");
    ds.Post();
    EXPECT_EQ(nomes(), "AXCE");

    // A record posted with another value leaves the view; deleting moves to a shown one.
    ASSERT_TRUE(ds.Locate("NOME", rtl::Variant("C")));
    ds.Edit();
    ds.FieldByName("CODIGO")->SetAsInteger(2);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "E");
    EXPECT_EQ(nomes(), "AXE");
    ds.Delete();
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "X");

    ds.SetFilter("CODIGO = 9");
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_TRUE(ds.FieldByName("NOME")->IsNull());
    ds.SetFilter("NOME = 'D'");
    EXPECT_EQ(nomes(), "D");
    ds.SetFilter("CODIGO = ");
    EXPECT_TRUE(ds.IsEmpty()) << "an empty value matches nothing";
    ds.SetFiltered(false);
    EXPECT_EQ(nomes(), "ABXCD") << "every record stays in the set";
    EXPECT_THROW(ds.SetFilter("CODIGO"), EDatabaseError);
}

TEST(DataSetCore, EmptySetAndNullValues) {
    RowsDataSet empty({});
    empty.Open();
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.FieldByName("NOME")->IsNull());
    EXPECT_EQ(empty.FieldByName("CODIGO")->AsInteger(), 0);
    EXPECT_EQ(empty.GetBookmark(), 0u);

    RowsDataSet ds(sampleRows());
    ds.Open();
    ds.SetRecNo(4);
    EXPECT_TRUE(ds.FieldByName("NOME")->IsNull());
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "");
    EXPECT_EQ(ds.FieldByName("PRECO")->AsCurrency(), rtl::Currency::FromRaw(15));
    EXPECT_FALSE(ds.FieldByName("PRECO")->IsNull());
}

TEST(DataSetCore, LocateOptionsAndBookmarks) {
    RowsDataSet ds(sampleRows());
    ds.Open();
    struct Case {
        const char* value;
        TLocateOptions opts;
        int expected;   // 0: not found
    } cases[] = {
        {"Bruno", 0, 0},
        {"Bruno", loCaseInsensitive, 2},
        {"car", loCaseInsensitive | loPartialKey, 3},
        {"Car", loPartialKey, 3},
        {"car", loPartialKey, 0},
        {"Carla", 0, 3},
    };
    for (const Case& c : cases) {
        ds.First();
        bool found = ds.Locate("NOME", rtl::Variant(c.value), c.opts);
        EXPECT_EQ(found, c.expected != 0) << c.value;
        if (found) EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), c.expected) << c.value;
        else EXPECT_EQ(ds.RecNo(), 1) << "cursor stays where it was";
    }
    EXPECT_TRUE(ds.Locate("CODIGO;PRECO", {rtl::Variant(2), rtl::Variant(rtl::Currency::FromRaw(25000))}));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_TRUE(ds.Locate("NOME", rtl::Variant()));   // null matches null
    EXPECT_EQ(ds.RecNo(), 4);

    ds.SetRecNo(3);
    TBookmark b = ds.GetBookmark();
    ds.First();
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 3);
    // A bookmark is a record id: it survives an insert before the record.
    ds.First();
    ds.Insert();
    ds.FieldByName("CODIGO")->SetAsInteger(99);
    ds.Post();
    EXPECT_EQ(codes(ds), (std::vector<int>{99, 1, 2, 3, 4}));
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 3);
    EXPECT_EQ(ds.RecNo(), 4);
}

TEST(DataSetCore, EditPostCancelKeepOriginalValues) {
    RowsDataSet ds(sampleRows());
    ds.TrackUpdates = true;
    ds.Open();
    TField* name = ds.FieldByName("NOME");
    EXPECT_THROW(name->SetAsString("x"), EDatabaseError);   // not in edit mode
    ds.Edit();
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    name->SetAsString("Ana Maria");
    EXPECT_TRUE(ds.Modified());
    ds.Cancel();
    EXPECT_EQ(name->AsString(), "Ana");
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usUnmodified);

    ds.Edit();
    name->SetAsString("Ana Maria");
    ds.Post();
    EXPECT_EQ(name->AsString(), "Ana Maria");
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_EQ(name->OldValue().AsString(), "Ana");
    // A second change keeps the values as fetched.
    ds.Edit();
    name->SetAsString("Ana M.");
    ds.Post();
    EXPECT_EQ(name->OldValue().AsString(), "Ana");

    ds.Append();
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(ds.FieldByName("CODIGO")->IsNull());
    ds.FieldByName("CODIGO")->SetAsInteger(5);
    name->SetAsString("");   // empty text is stored as null
    EXPECT_TRUE(name->IsNull());
    ds.Post();
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usInserted);
    EXPECT_TRUE(name->OldValue().IsNull());
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 2, 3, 4, 5}));

    ds.Append();
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.SetRecNo(2);
    ds.Delete();
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 3, 4, 5}));
}

TEST(DataSetCore, RequiredReadOnlyValidateAndChangeEvents) {
    RowsDataSet ds(sampleRows());
    ds.Open();
    TField* code = ds.FieldByName("CODIGO");
    TField* name = ds.FieldByName("NOME");
    code->Required = true;
    ds.Append();
    EXPECT_THROW(ds.Post(), EDatabaseError);
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);   // nothing lost
    ds.Cancel();

    int changes = 0;
    name->OnValidate = [](TField& f) {
        if (f.AsString() == "proibido") throw rtl::Exception("Nome inválido");
    };
    name->OnChange = [&](TField&) { ++changes; };
    ds.Edit();
    name->SetAsString("Beatriz");
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(name->SetAsString("proibido"), rtl::Exception);
    EXPECT_EQ(name->AsString(), "Beatriz");   // the previous value is put back
    EXPECT_EQ(changes, 1);
    // Detached and re-attached, as a caller that sets a value silently does.
    auto saved = name->OnChange;
    name->OnChange = nullptr;
    name->SetAsString("Bia");
    name->OnChange = saved;
    EXPECT_EQ(changes, 1);
    name->SetAsString("Bea");
    EXPECT_EQ(changes, 2);
    ds.Post();

    name->ReadOnly = true;
    ds.Edit();
    EXPECT_THROW(name->SetAsString("x"), EDatabaseError);
    ds.Cancel();

    name->OnGetText = [](TField& f, std::string& text, bool display) {
        text = (display ? "[" : "<") + f.AsString() + (display ? "]" : ">");
    };
    EXPECT_EQ(name->DisplayText(), "[Bea]");
    EXPECT_EQ(name->Text(), "<Bea>");
}

TEST(DataSetCore, AUnidirectionalSetsReusedRowStartsEveryFieldNull) {
    // The one record is read again for each row: a calculated field given a
    // value only on the first row is null on the next.
    RowsDataSet ds(sampleRows());
    ds.Unidirectional = true;
    TField* calc = ds.AddField("DOBRO", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    ds.OnCalcFields = [&](TDataSet& d) {
        if (d.FieldByName("CODIGO")->AsInteger() == 1) calc->SetAsInteger(2);
    };
    ds.Open();
    EXPECT_EQ(calc->AsInteger(), 2);
    ds.Next();
    ASSERT_FALSE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 2);
    EXPECT_TRUE(calc->IsNull());
}

TEST(DataSetCore, CalculatedFieldsAndPersistentFields) {
    RowsDataSet ds(sampleRows());
    TField* calc = ds.AddField("DOBRO", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    calc->SetDisplayLabel("Dobro");
    int calls = 0;
    ds.OnCalcFields = [&](TDataSet& d) {
        ++calls;
        d.FieldByName("DOBRO")->SetAsInteger(d.FieldByName("CODIGO")->AsInteger() * 2);
    };
    ds.Open();
    ASSERT_EQ(ds.FieldCount(), 4);
    EXPECT_EQ(ds.Fields()[3], calc);   // calculated fields after the columns
    EXPECT_EQ(calc->AsInteger(), 2);
    ds.Last();
    EXPECT_EQ(calc->AsInteger(), 8);
    EXPECT_EQ(calc->DisplayLabel(), "Dobro");
    EXPECT_EQ(ds.FieldByName("NOME")->DisplayLabel(), "NOME");
    // Setting a data field in edit recomputes, and the controls of the
    // calculated field hear of it as well as those of the field typed in.
    ds.First();
    TDataSource src(&ds);
    std::vector<std::string> avisos;
    src.OnDataChange = [&](TDataSource&, TField* f) {
        if (f) avisos.push_back(f->FieldName());
    };
    ds.Edit();
    ds.FieldByName("CODIGO")->SetAsInteger(21);
    EXPECT_EQ(calc->AsInteger(), 42);
    EXPECT_EQ(avisos, (std::vector<std::string>{"CODIGO", "DOBRO"}));
    ds.Cancel();
    EXPECT_EQ(calc->AsInteger(), 2);
    EXPECT_GT(calls, 0);
    // Persistent fields survive Close.
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 1);
    EXPECT_EQ(ds.FindField("DOBRO"), calc);
}

TEST(DataSetCore, DisableControlsDefersNotifications) {
    struct Link : TDataLink {
        int changed = 0, scrolled = 0;
        void DataSetChanged() override { ++changed; }
        void DataSetScrolled() override { ++scrolled; }
    } link;
    RowsDataSet ds(sampleRows());
    TDataSource src(&ds);
    src.AddLink(&link);
    ds.Open();
    int scrolledBefore = link.scrolled;
    ds.DisableControls();
    ds.DisableControls();
    ds.Next();
    ds.Next();
    ds.EnableControls();
    EXPECT_EQ(link.scrolled, scrolledBefore);
    EXPECT_EQ(link.changed, 0);
    ds.EnableControls();
    EXPECT_EQ(link.changed, 1);   // one refresh when the last disable ends
    ds.Next();
    EXPECT_EQ(link.scrolled, scrolledBefore + 1);
}

TEST(DataSetCore, TextsFollowTheBrazilianFormatsAndDisplayFormat) {
    RowsDataSet ds({{1, "Ação", 12345678}, {2, "b", 0}});
    TField* when = ds.AddField("QUANDO", TFieldType::ftDate, 0, TFieldKind::fkInternalCalc);
    ds.OnCalcFields = [](TDataSet& d) { d.FieldByName("QUANDO")->SetAsDateTime(45306); };
    ds.Open();
    TField* price = ds.FieldByName("PRECO");
    EXPECT_EQ(price->AsString(), "1234,5678");
    price->DisplayFormat = ",0.00";
    EXPECT_EQ(price->DisplayText(), "1.234,57");
    EXPECT_EQ(when->AsString(), "15/01/2024");
    when->DisplayFormat = "dd/mm/yy";
    EXPECT_EQ(when->DisplayText(), "15/01/24");
    // Accented letters compare without regard to case.
    EXPECT_TRUE(ds.Locate("NOME", rtl::Variant("AÇÃO"), loCaseInsensitive));
    ds.Edit();
    price->SetAsString("2,5");
    EXPECT_EQ(price->AsCurrency(), rtl::Currency::FromRaw(25000));
    EXPECT_THROW(price->SetAsString("abc"), rtl::EConvertError);
    // What a user types back reads as the screen shows it.
    price->SetAsCurrency(rtl::Currency::FromRaw(12345678));
    price->SetText(price->DisplayText());
    EXPECT_EQ(price->AsCurrency(), rtl::Currency::FromRaw(12345700));
    price->SetText("1.500,00");
    EXPECT_EQ(price->AsCurrency(), rtl::Currency::FromRaw(15000000));
    EXPECT_THROW(price->SetText("1.50,00"), rtl::EConvertError);
    price->SetText("R$ 2.50");
    EXPECT_EQ(price->AsCurrency(), rtl::Currency::FromRaw(25000));
    // What it cannot read is refused naming the field, the value kept.
    for (const char* t : {"1e3", "1,500.00"}) {
        try {
            price->SetText(t);
            ADD_FAILURE() << t;
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(t) + "' não é um valor válido para o campo '" +
                                       price->DisplayLabel() + "'");
        }
        EXPECT_EQ(price->AsCurrency(), rtl::Currency::FromRaw(25000));
    }
    ds.Cancel();
}

namespace {

// A data set of `ints` integer fields and `texts` text fields; row r holds
// r * 1000 + i in integer field i and "linha r campo i ..." in text field i
// (long enough to live outside the text object).
class WideDataSet : public TDataSet {
public:
    WideDataSet(int rows, int ints, int texts) : rows_(rows), ints_(ints), texts_(texts) {}
    static std::string Texto(int r, int i) { return "linha " + std::to_string(r) + " campo " + std::to_string(i) + " com folga"; }
    // Every row read as written, from the first.
    bool Confere() {
        int r = 0;
        for (First(); !Eof(); Next(), ++r) {
            for (int i = 0; i < ints_; ++i)
                if (Fields()[i]->AsInteger() != r * 1000 + i) return false;
            for (int i = 0; i < texts_; ++i)
                if (Fields()[ints_ + i]->AsString() != Texto(r, i)) return false;
        }
        return r == rows_;
    }

protected:
    void InternalOpen() override {
        next_ = 0;
        for (int i = 0; i < ints_; ++i) AddDefaultField("N" + std::to_string(i), TFieldType::ftInteger, 0);
        for (int i = 0; i < texts_; ++i) AddDefaultField("T" + std::to_string(i), TFieldType::ftString, 60);
        BindFields();
    }
    bool FetchRecord(TRecordBuffer& buf) override {
        if (next_ >= rows_) return false;
        for (int i = 0; i < ints_ + texts_; ++i) {
            TField* f = Fields()[i];
            if (i < ints_) buf.num[FieldSlot(*f)] = next_ * 1000 + i;
            else buf.str[FieldSlot(*f)] = Texto(next_, i - ints_);
            reinterpret_cast<uint64_t&>(buf.num[NullBase() + i / 64]) &= ~(uint64_t(1) << (i % 64));
        }
        ++next_;
        return true;
    }

private:
    int rows_, ints_, texts_, next_ = 0;
};

}  // namespace

// A value a user's rights hide (a display format of asterisks alone) shows
// the mask in every text, whatever the value, its sign, its type, an edit
// format or a text handler; the value itself stays for the program.
TEST(DataSetCore, AHiddenValueShowsItsMaskInEveryText) {
    TDataSet ds;
    ds.AddField("MOEDA", TFieldType::ftBCD, 4);
    ds.AddField("REAL", TFieldType::ftFloat);
    ds.AddField("INTEIRO", TFieldType::ftInteger);
    ds.AddField("TEXTO", TFieldType::ftString, 20);
    ds.AddField("DIA", TFieldType::ftDate);
    ds.Open();
    for (const char* valor : {"1234,5", "-7", "0"}) {
        ds.Append();
        for (TField* f : ds.Fields())
            f->SetAsString(f->DataType() == TFieldType::ftDate      ? std::string("15/01/2024")
                           : f->DataType() == TFieldType::ftInteger ? std::string(valor).substr(0, 4)
                                                                    : std::string(valor));
        ds.Post();
    }
    ds.Append();   // a row of nothing shows nothing
    ds.Post();
    for (const char* mascara : {"*****;*****", "***;***;***", "********"}) {
        for (TField* f : ds.Fields()) {
            f->DisplayFormat = mascara;
            f->EditFormat = ",0.00";
            f->OnGetText = [](TField& c, std::string& t, bool) { t = c.AsString(); };
            EXPECT_TRUE(f->ValueHidden());
            for (ds.First(); !ds.Eof(); ds.Next()) {
                SCOPED_TRACE(std::string(mascara) + " " + f->FieldName() + " row " + std::to_string(ds.RecNo()));
                const std::string esperado = f->IsNull() ? "" : std::string(mascara).substr(0, std::string(mascara).find(';'));
                EXPECT_EQ(f->DisplayText(), esperado);
                EXPECT_EQ(f->Text(), esperado);
            }
            f->OnGetText = nullptr;
        }
    }
    ds.First();
    EXPECT_EQ(ds.FieldByName("MOEDA")->AsCurrency(), rtl::Currency::FromRaw(12345000));
    // A format that shows something is no mask.
    for (const char* formato : {"", ",0.00", "R$ *0.00", "##0.0%", ";"}) {
        ds.FieldByName("MOEDA")->DisplayFormat = formato;
        EXPECT_FALSE(ds.FieldByName("MOEDA")->ValueHidden()) << formato;
    }
}

TEST(DataSetCore, RowsOfTwoSizesFetchedInTurnsAndClosedOnAnotherThread) {
    // Rows of two sizes take their memory in turns on one thread (each size
    // from its own blocks), are read and closed on another while a third set
    // of the first size fetches here, and read again once opened anew.
    constexpr int kLinhas = 700;   // several slabs and reserves of each size
    WideDataSet pequeno(kLinhas, 3, 1), largo(kLinhas, 30, 2), outro(kLinhas, 3, 1);
    pequeno.Open();
    largo.Open();
    while (pequeno.FetchMore(1) + largo.FetchMore(1) > 0) {
    }
    ASSERT_EQ(pequeno.RecordCount(), kLinhas);
    ASSERT_EQ(largo.RecordCount(), kLinhas);
    bool conferidos = false;
    std::thread fecha([&] {
        conferidos = pequeno.Confere() && largo.Confere();
        pequeno.Close();
        largo.Close();
    });
    outro.Open();
    outro.FetchAll();
    fecha.join();
    EXPECT_TRUE(conferidos);
    EXPECT_TRUE(outro.Confere());
    outro.Close();
    for (WideDataSet* ds : {&pequeno, &largo}) {
        ds->Open();
        EXPECT_TRUE(ds->Confere());
        ds->Close();
    }
}
