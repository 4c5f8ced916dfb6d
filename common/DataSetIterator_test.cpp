/*
 * Checks a walk over four rows and one over none, each in an inner block whose end drops the only
 * reference, so the last expectations see the data set after the destructor.
 */
#include "common/DataSetIterator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/db/DB.h"

using namespace quarv;

namespace {

TEST(DataSetIterator, PercorreERestaura) {
    db::TDataSet ds;
    ds.AddField("N", db::TFieldType::ftInteger);
    ds.Open();
    for (int i = 1; i <= 4; ++i) {
        ds.Append();
        ds.FieldByName("N")->SetAsInteger(i);
        ds.Post();
    }
    ds.First();
    ds.Next();
    ds.Next();   // on 3
    std::vector<int> vistos;
    {
        auto it = TDataSetIterator::Create(ds);
        EXPECT_TRUE(ds.ControlsDisabled());
        while (it->Next()) vistos.push_back(ds.FieldByName("N")->AsInteger());
    }
    // The walk began with the cursor on 3, so seeing 1 and 2 shows the rewind.
    EXPECT_EQ(vistos, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 3);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(DataSetIterator, VazioRetornaFalso) {
    db::TDataSet ds;
    ds.AddField("N", db::TFieldType::ftInteger);
    ds.Open();
    {
        auto it = TDataSetIterator::Create(ds);
        // Without rows the first call meets Eof at once.
        EXPECT_FALSE(it->Next());
    }
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_FALSE(ds.ControlsDisabled());
}

}  // namespace
