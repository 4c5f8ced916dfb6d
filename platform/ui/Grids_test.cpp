/*
 * Exercises the string grid and the tab set through the calls that stand for the user's keys and
 * clicks, and through those the program makes itself. Each test builds a form, puts the control on
 * it, counts or records the events, and frees the form at the end.
 */
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/UiTest.h"

using namespace ui;

namespace {

class StringGrid : public UiTest {};

// A grid keeps one body row when emptied; the check-box columns read "1";
// keys and clicks stay on body cells.
TEST_F(StringGrid, BodyRowsChecksAndCursor) {
    auto* form = New<TForm>(nullptr);
    auto* g = new TStringGrid(form);
    g->SetParent(form);
    g->SetColCount(2);
    g->SetRowCount(1);
    // The one title row forces a second row, although 1 was asked for.
    EXPECT_EQ(g->RowCount(), 2);
    g->SetCells(0, 0, "Título");
    g->SetCells(1, 0, "Fixa");
    g->SetCheckColumn(1, true);
    g->SetRowCount(3);
    g->SetCells(0, 1, "A");
    g->SetCells(0, 2, "B");
    g->SetCells(1, 2, "1");
    EXPECT_FALSE(g->CellChecked(1, 1));
    EXPECT_TRUE(g->CellChecked(1, 2));
    EXPECT_TRUE(g->CheckColumn(1));
    EXPECT_FALSE(g->CheckColumn(0));
    int duplos = 0;
    g->OnDblClick = [&](TObject*) { ++duplos; };
    form->Show();
    g->SetFocus();
    EXPECT_EQ(g->Row(), 1);
    SendKey(g, VK_DOWN);
    // Row 2 is the last of three, so the second press stays there.
    SendKey(g, VK_DOWN);
    EXPECT_EQ(g->Row(), 2);
    SendKey(g, VK_UP);
    SendKey(g, VK_UP);
    EXPECT_EQ(g->Row(), 1);   // never onto the titles
    g->CellDblClick(0, 0);
    EXPECT_EQ(duplos, 0);
    // Column 0, row 2 is a body cell: the double click selects it and then runs OnDblClick.
    g->CellDblClick(0, 2);
    EXPECT_EQ(duplos, 1);
    EXPECT_EQ(g->Row(), 2);
    g->ClearBody();
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->Cells(0, 0), "Título");
    EXPECT_EQ(g->Cells(0, 1), "");
    // The cursor was on row 2, which ClearBody removed, so it falls back to the remaining body
    // row.
    EXPECT_EQ(g->Row(), 1);
    Free(form);
}

// The program's choice runs OnChange only; the user's may be refused.
TEST_F(StringGrid, TabSetSwitchesAndMayRefuse) {
    auto* form = New<TForm>(nullptr);
    auto* t = new TTabSet(form);
    t->SetParent(form);
    for (const char* s : {"Produtos", "Serviços", "Retenções"}) t->Tabs().Add(s);
    t->TabsChanged();
    EXPECT_EQ(t->TabIndex(), 0);
    std::vector<int> mudou;
    bool permitir = true;
    int perguntas = 0;
    t->OnChange = [&](TObject*) { mudou.push_back(t->TabIndex()); };
    t->OnChanging = [&](TObject*, int, bool& ok) {
        ++perguntas;
        ok = permitir;
    };
    // The program's own choice reaches OnChange without passing through OnChanging.
    t->SetTabIndex(2);
    EXPECT_EQ(perguntas, 0);
    EXPECT_TRUE(t->UserSelect(1));
    permitir = false;
    EXPECT_FALSE(t->UserSelect(0));
    // An index past the last tab is refused without asking, which is why perguntas ends at 2 and
    // not 3.
    EXPECT_FALSE(t->UserSelect(7));
    EXPECT_EQ(t->TabIndex(), 1);
    EXPECT_EQ(mudou, (std::vector<int>{2, 1}));
    EXPECT_EQ(perguntas, 2);
    Free(form);
}

}  // namespace
