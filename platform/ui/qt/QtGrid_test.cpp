/*
 * Checks the data grid's peer from the window side: the tests take the QTableView out of the
 * grid's Peer, send it Qt events and compare the view, the grid and the data set. One fixture puts
 * a form of data-aware edits over five products held in memory, the other a read-only grid over a
 * set that makes its rows on demand. Changes on one side reach the other through the application's
 * messages, so ProcessMessages() stands between most actions and their checks.
 */
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/qt/QtInternal.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace ui;
using db::TFieldType;

namespace {

// A register-like window: a few data-aware edits over a grid of products.
class TFormProdutos : public TForm {
public:
    // Places the controls and joins them to one source, so that edits, navigator and grid follow
    // the same cursor. The grid gets no columns here; each test adds those it needs, and its
    // column numbers follow from that.
    explicit TFormProdutos(TComponent* owner, db::TDataSource* src) : TForm(owner) {
        SetName("FormProdutos");
        SetCaption("Produtos");
        SetClientWidth(520);
        SetClientHeight(300);
        auto label = [this](const char* text, int l, int t) {
            auto* lb = new TLabel(this);
            lb->SetCaption(text);
            lb->SetBounds(l, t, 60, 16);
            lb->SetParent(this);
        };
        label("Código", 8, 12);
        edCodigo = bind<TDBEdit>(src, "CODIGO", 70, 8, 60);
        label("Nome", 150, 12);
        edNome = bind<TDBEdit>(src, "NOME", 200, 8, 200);
        label("Preço", 8, 40);
        edPreco = bind<TDBEdit>(src, "PRECO", 70, 36, 80);
        ckAtivo = bind<TDBCheckBox>(src, "ATIVO", 200, 36, 80);
        ckAtivo->SetCaption("Ativo");
        // The texts stored in ATIVO for the two states; the fixture fills the field with the same
        // "S" and "N".
        ckAtivo->ValueChecked = "S";
        ckAtivo->ValueUnchecked = "N";
        nav = new TDBNavigator(this);
        nav->SetParent(this);
        nav->SetBounds(300, 36, 212, 24);
        nav->SetDataSource(src);
        grid = new TDBGrid(this);
        grid->SetName("grid");
        grid->SetParent(this);
        grid->SetBounds(8, 70, 504, 222);
        grid->SetDataSource(src);
        // The handler gets no row number and reads ATIVO from the set, so it counts on the grid to
        // have the set at the row being drawn. In the fixture's data this greys the third product.
        grid->OnGetCellColors = [](TObject* g, TColumn*, TGridDrawState, TColor& bg, TFont& f) {
            if (static_cast<TDBGrid*>(g)->DataSet()->FieldByName("ATIVO")->AsString() == "N") {
                bg = clSilver;
                f.Style = fsItalic;
            }
        };
    }
    // Creates a control with the form as both owner and parent, 22 high, and joins it to a field.
    // T must have SetDataSource() and SetDataField().
    template <class T> T* bind(db::TDataSource* src, const char* field, int l, int t, int w) {
        auto* c = new T(this);
        c->SetParent(this);
        c->SetBounds(l, t, w, 22);
        c->SetDataSource(src);
        c->SetDataField(field);
        return c;
    }
    TDBEdit *edCodigo, *edNome, *edPreco;
    TDBCheckBox* ckAtivo;
    TDBNavigator* nav;
    TDBGrid* grid;
};

class QtGridTest : public qt::QtUiTest {
protected:
    void SetUp() override {
        QtUiTest::SetUp();
        ds.AddField("CODIGO", TFieldType::ftInteger)->SetDisplayLabel("Código");
        ds.AddField("NOME", TFieldType::ftString, 30)->SetDisplayLabel("Nome");
        ds.AddField("PRECO", TFieldType::ftBCD, 2)->SetDisplayLabel("Preço");
        ds.AddField("ATIVO", TFieldType::ftFixedChar, 1)->SetDisplayLabel("Ativo");
        ds.Open();
        const char* names[] = {"Arroz", "Feijão", "Farinha de mandioca", "Óleo de soja", "Café torrado"};
        for (int i = 0; i < 5; ++i) {
            ds.Append();
            ds.FieldByName("CODIGO")->SetAsInteger(i + 1);
            ds.FieldByName("NOME")->SetAsString(names[i]);
            // Raw currency counts ten-thousandths, so the prices run 3,75, 5,00, 6,25, 7,50 and
            // 8,75. The masked value test counts on 5,00 in the second row.
            ds.FieldByName("PRECO")->SetAsCurrency(rtl::Currency::FromRaw(12500 * (i + 3)));
            ds.FieldByName("ATIVO")->SetAsString(i == 2 ? "N" : "S");
            ds.Post();
        }
        // Back to the first record, where the tests expect the cursor to start.
        ds.First();
        src.SetDataSet(&ds);
    }
    // Declared before src, so it is destroyed after it and the source does not outlive its set.
    db::TDataSet ds;
    db::TDataSource src;
};

// One form goes through reading, moving, resizing, typing, pasting and drawing in turn. The steps
// build on each other: the cursor set by one is where the next one edits, and Cancel() drops a
// step's edit before the next begins.
TEST_F(QtGridTest, GridAndDataAwareEditsInAWindow) {
    auto* f = New<TFormProdutos>(&Application(), &src);
    f->grid->Columns().Add()->SetFieldName("CODIGO");
    f->grid->Columns()[0]->SetWidth(60);
    TColumn* nome = f->grid->Columns().Add();
    nome->SetFieldName("NOME");
    nome->SetWidth(220);
    // With these the grid columns are CODIGO 0, NOME 1, PRECO 2 and ATIVO 3. None is hidden, so
    // the view has the same numbers.
    f->grid->Columns().Add()->SetFieldName("PRECO");
    f->grid->Columns().Add()->SetFieldName("ATIVO");
    f->Show();
    Application().ProcessMessages();

    auto* peer = static_cast<qt::Peer*>(f->grid->Peer());
    ASSERT_NE(peer, nullptr);
    auto* view = qobject_cast<QTableView*>(peer->widget.data());
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QString::fromUtf8("Feijão"));
    EXPECT_EQ(view->columnWidth(1), 220);
    // The hint of the cell the mouse rests on reads that cell's row.
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::ToolTipRole).isValid());
    f->grid->OnGetCellHint = [this](TObject*, TColumn* c) {
        return c->FieldName() == "NOME" ? "Produto " + ds.FieldByName("NOME")->AsString() : std::string();
    };
    // The cursor is on Arroz, yet the hint asked for row 1 names Feijão: the handler reads the
    // set, so the grid must show it that row for the call and then put the cursor back, as the
    // RecNo check confirms.
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ToolTipRole).toString(), QString::fromUtf8("Produto Feijão"));
    // The handler returns an empty text for CODIGO, which the model turns into no value, so no
    // empty hint pops up.
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::ToolTipRole).isValid());
    EXPECT_EQ(ds.RecNo(), 1) << "no scrolling";

    // The cursor moves: the edits and the view's current row follow.
    f->grid->CellClick(3, 1);
    Application().ProcessMessages();
    // Grid rows count from 0 and records from 1, so row 3 is record 4.
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(view->currentIndex().row(), 3);
    auto* edit = qobject_cast<QLineEdit*>(static_cast<qt::Peer*>(f->edNome->Peer())->widget.data());
    EXPECT_EQ(edit->text(), QString::fromUtf8("Óleo de soja"));

    // A column resized in the window reaches the model.
    view->horizontalHeader()->resizeSection(1, 250);
    EXPECT_EQ(nome->Width(), 250);

    // Typing into the grid's window edits the cell through the model.
    f->grid->SetFocus();
    Application().ProcessMessages();
    for (QChar c : QString("Oleo")) {
        // The key code is worked out from the letter: 'O' is 14 after 'A', which gives Key_O. This
        // holds for plain letters A to Z, so the text is typed without its accent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &press);
    }
    Application().ProcessMessages();
    // The first key replaced the old text instead of adding to it, and the view shows the text
    // before anything is posted.
    EXPECT_EQ(m->data(m->index(3, 1)).toString(), "Oleo");
    ds.Cancel();
    Application().ProcessMessages();
    EXPECT_EQ(m->data(m->index(3, 1)).toString(), QString::fromUtf8("Óleo de soja"));

    // A number pasted into the price's cell by the window system's keys
    // reads as typed: "1.250" copied by another program is 1,25.
    f->grid->SetFocus();
    f->grid->SetSelectedIndex(2);
    Application().ProcessMessages();
    QGuiApplication::clipboard()->setText("1.250");
    {
        // Ctrl+V comes with the control character 22 as its text, V being the 22nd letter.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QApplication::sendEvent(view, &press);
    }
    Application().ProcessMessages();
    // Stores the text of the cell being edited in its field; the check on the field needs this
    // first.
    f->grid->UpdateCell();
    EXPECT_EQ(ds.FieldByName("PRECO")->AsCurrency(), rtl::Currency::FromRaw(12500));
    // The price goes back to 7,50, so the next step does not start from the pasted value.
    ds.Cancel();
    Application().ProcessMessages();

    // Typed into the price's window edit, "." is the decimal separator,
    // through the window system's own keys.
    f->edPreco->SetFocus();
    Application().ProcessMessages();
    auto* preco = qobject_cast<QLineEdit*>(static_cast<qt::Peer*>(f->edPreco->Peer())->widget.data());
    // With the old text selected, the first typed digit replaces it.
    f->edPreco->SelectAll();
    for (auto [key, text] : {std::pair{Qt::Key_2, "2"}, {Qt::Key_Period, "."}, {Qt::Key_5, "5"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(text));
        QApplication::sendEvent(preco, &press);
    }
    Application().ProcessMessages();
    EXPECT_EQ(f->edPreco->Text(), "2,5");
    EXPECT_EQ(preco->text(), "2,5");
    ds.Post();
    // 2,5 in ten-thousandths is 25000.
    EXPECT_EQ(ds.FieldByName("PRECO")->AsCurrency(), rtl::Currency::FromRaw(25000));

    // The current row keeps the colours the grid gave it, not the highlight.
    f->grid->CellClick(2, 1);
    Application().ProcessMessages();
    // Row 2 holds the product with ATIVO "N", now also the current row. The pixel tested is 3 left
    // of the cell's right edge at half height, clear of the left-aligned name, so it shows the
    // background: clSilver, 192 in each channel.
    const QRect celula = view->visualRect(m->index(2, 1));
    const QImage imagem = view->viewport()->grab().toImage();
    EXPECT_EQ(imagem.pixelColor(celula.right() - 3, celula.center().y()), QColor(192, 192, 192));

    f->grid->CellClick(0, 1);
    Application().ProcessMessages();
    ASSERT_TRUE(qt::SaveScreenshot(*f, OutputDir() + "/FormProdutosGrid.png"));
    Free(f);
}

// A price the user's rights mask: the window system's copy of its cell, of
// its cell being edited and of its data-aware edit takes the mask, never the
// value under it.
TEST_F(QtGridTest, ACopyOfAMaskedValueTakesTheMask) {
    auto* f = New<TFormProdutos>(&Application(), &src);
    f->grid->Columns().Add()->SetFieldName("NOME");
    f->grid->Columns()[0]->SetWidth(220);
    f->grid->Columns().Add()->SetFieldName("PRECO");
    ds.FieldByName("PRECO")->DisplayFormat = "*****;*****";
    // This format alone would show the number while editing, so the checks with the editor open
    // and the edit focused prove that the mask wins over it.
    ds.FieldByName("PRECO")->EditFormat = "0.00";   // edited as a number
    f->Show();
    Application().ProcessMessages();
    auto* view = qobject_cast<QTableView*>(static_cast<qt::Peer*>(f->grid->Peer())->widget.data());
    ASSERT_NE(view, nullptr);
    auto copiar = [](QWidget* w) {
        // A known text goes in first, so that a copy that did not happen comes back as "nada" and
        // not as the mask left by the copy before.
        QGuiApplication::clipboard()->setText("nada");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
        QApplication::sendEvent(w, &press);
        Application().ProcessMessages();
        return QGuiApplication::clipboard()->text().toStdString();
    };
    f->grid->SetFocus();
    // Two columns were added here, so column 1 is PRECO, and row 1 holds 5,00.
    f->grid->CellClick(1, 1);
    Application().ProcessMessages();
    EXPECT_EQ(copiar(view), "*****");
    // The cell in its editor.
    f->grid->SetEditorMode(true);
    Application().ProcessMessages();
    EXPECT_EQ(f->grid->CellText(1, 1), "*****");
    EXPECT_EQ(copiar(view), "*****");
    f->grid->SetEditorMode(false);
    // The edit, shown and being edited.
    auto* preco = qobject_cast<QLineEdit*>(static_cast<qt::Peer*>(f->edPreco->Peer())->widget.data());
    EXPECT_EQ(preco->text(), "*****");
    f->edPreco->SetFocus();
    Application().ProcessMessages();
    EXPECT_EQ(preco->text(), "*****");
    f->edPreco->SelectAll();
    Application().ProcessMessages();
    // Selected text is what the edit would hand to the clipboard by itself, so it is checked as
    // well as the copy.
    EXPECT_EQ(preco->selectedText().toStdString(), "*****");
    EXPECT_EQ(copiar(preco), "*****");
    // A format that shows the value copies it.
    ds.FieldByName("PRECO")->DisplayFormat = ",0.00";
    // Clicking the same cell again after the change of format shows that the mask came from the
    // format and not from the stored value.
    f->grid->SetFocus();
    f->grid->CellClick(1, 1);
    Application().ProcessMessages();
    EXPECT_EQ(copiar(view), "5,00");
    Free(f);
}

// A set read a row at a time, as a query's cursor is.
class LazyDataSet : public db::TDataSet {
public:
    explicit LazyDataSet(int rows) : total_(rows) {}
    // Rows handed out so far and also the number of the last one; the tests read it to see how far
    // the grid has read.
    int fetched = 0;

protected:
    // The fields are added before BindFields(), as FetchRecord() asks for their slots. Resetting
    // the counter makes a reopened set start again at item 1.
    void InternalOpen() override {
        fetched = 0;
        AddDefaultField("CODIGO", TFieldType::ftInteger, 0);
        AddDefaultField("NOME", TFieldType::ftString, 20);
        BindFields();
    }
    bool FetchRecord(db::TRecordBuffer& buf) override {
        // False tells the set that there are no more rows; the counter then stays at total_.
        if (fetched >= total_) return false;
        ++fetched;
        db::TField* code = FieldByName("CODIGO");
        db::TField* name = FieldByName("NOME");
        buf.num[FieldSlot(*code)] = fetched;
        buf.str[FieldSlot(*name)] = "Item " + std::to_string(fetched);
        // Null flags are kept as bits from NullBase() on, one for each field index. Clearing bit 0
        // for CODIGO and bit 1 for NOME marks both as having a value.
        for (db::TField* f : {code, name})
            reinterpret_cast<uint64_t&>(buf.num[NullBase() + f->Index() / 64]) &= ~(uint64_t(1) << f->Index());
        return true;
    }

private:
    int total_;
};

class QtGridMouseTest : public qt::QtUiTest {
    // A grid tried as a piece of the backend, not a screen of the system.
    qt::TLayoutFaultsKept pecas;

protected:
    void SetUp() override {
        QtUiTest::SetUp();
        lazy.Open();
        src.SetDataSet(&lazy);
        form = New<TForm>(&Application());
        form->SetName("FormLista");
        form->SetClientWidth(400);
        form->SetClientHeight(240);
        grid = new TDBGrid(form);
        grid->SetParent(form);
        grid->SetAlign(alClient);
        // With dgRowSelect the whole row is selected, and dgIndicator puts the 12 pixels in front
        // of the columns that columnAt() counts.
        grid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect);
        grid->SetReadOnly(true);
        grid->SetDataSource(&src);
        grid->Columns().Add()->SetFieldName("CODIGO");
        grid->Columns()[0]->SetWidth(80);
        grid->Columns().Add()->SetFieldName("NOME");
        grid->Columns()[1]->SetWidth(150);
        form->Show();
        Application().ProcessMessages();
        view = qobject_cast<QTableView*>(static_cast<qt::Peer*>(grid->Peer())->widget.data());
        // A fatal failure in SetUp() keeps the test's body from running with a null view.
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The form goes first, while the set and source its grid reads still exist; they are
        // members and are destroyed after TearDown().
        Free(form);
        QtUiTest::TearDown();
    }
    // Delivers the event straight to the widget before returning, without the window system. The
    // point is in the widget's own coordinates, so callers pass the viewport that at was measured
    // in.
    static void send(QWidget* to, QEvent::Type type, Qt::MouseButton button, QPoint at) {
        QMouseEvent e(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, button, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    // The column under a grid point, found from the widths after the indicator.
    int columnAt(int x) const {
        // Adds up the right edges: with widths 80 and 150, x 12 to 91 is column 0, 92 to 241 is
        // column 1, and from 242 on the result is -1. A point inside the indicator also counts as
        // column 0.
        int edge = 12;
        for (int i = 0; i < grid->Columns().Count(); ++i)
            if (x < (edge += grid->Columns()[i]->Width())) return i;
        return -1;
    }
    LazyDataSet lazy{1000};
    db::TDataSource src;
    TForm* form = nullptr;
    TDBGrid* grid = nullptr;
    QTableView* view = nullptr;
};

// Two halves: reading on to the end of a long set, and not reading at all while a row is being
// inserted.
TEST_F(QtGridMouseTest, RowsAreReadAsTheViewScrollsToTheEnd) {
    QAbstractItemModel* m = view->model();
    // A screenful is read at once, not the whole set.
    EXPECT_GT(m->rowCount(), 240 / 20);
    EXPECT_LT(lazy.fetched, 1000);
    EXPECT_EQ(m->rowCount(), grid->RowCount());
    // Each scroll to the end lets the view ask for another batch. At 100 rows a batch, ten or so
    // rounds are enough; the limit of 50 makes a stalled read fail the check below instead of
    // looping for ever.
    for (int i = 0; i < 50 && m->rowCount() < 1000; ++i) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        Application().ProcessMessages();
    }
    EXPECT_EQ(m->rowCount(), 1000);
    // The model's rows count from 0 and the items from 1.
    EXPECT_EQ(m->data(m->index(999, 1)).toString(), "Item 1000");
    // Reading on never moved the cursor.
    EXPECT_EQ(lazy.RecNo(), 1);
    EXPECT_FALSE(m->canFetchMore({}));

    // While a row is being inserted, nothing more is read.
    LazyDataSet other(500);
    other.Open();
    src.SetDataSet(&other);
    Application().ProcessMessages();
    int shown = m->rowCount();
    other.Insert();
    EXPECT_FALSE(m->canFetchMore({}));
    // Called directly, without asking canFetchMore() first, to show that fetchMore() refuses by
    // itself.
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), shown);
    other.Cancel();
    // other is local and dies at the end of the test, before src does, so the source lets go of it
    // first.
    src.SetDataSet(nullptr);
}

TEST_F(QtGridMouseTest, RightClickOnATitleTellsTheColumn) {
    std::vector<std::pair<TMouseButton, int>> downs;
    grid->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int) { downs.emplace_back(b, x); };
    QHeaderView* h = view->horizontalHeader();
    // The second title goes first, so downs[0] belongs to column 1 and downs[1] to column 0.
    for (int section : {1, 0}) {
        // 3 pixels inside the title's right edge, where a wrong offset shows: for column 0, x is
        // 77 and the grid gets 12 + 77 = 89, still below its edge at 92. Leaving out the indicator
        // on one side would be enough to move points near an edge into the other column.
        int x = h->sectionViewportPosition(section) + h->sectionSize(section) - 3;
        send(h->viewport(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(x, h->height() / 2));
        send(h->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(x, h->height() / 2));
    }
    // Two presses were counted, so the releases did not raise OnMouseDown.
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].first, mbRight);
    EXPECT_EQ(columnAt(downs[0].second), 1);
    EXPECT_EQ(columnAt(downs[1].second), 0);

    // Scrolled sideways, the point still falls in the column clicked.
    grid->Columns()[0]->SetWidth(500);
    Application().ProcessMessages();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    Application().ProcessMessages();
    // Without a real scroll the next check would pass without testing the offset.
    ASSERT_GT(h->offset(), 0);
    // The title's position in the viewport is already less by the scroll, and the peer adds the
    // scroll back: the grid gets 12 + 500 + 5 = 517, inside column 1, which runs from 512 to 661.
    int x = h->sectionViewportPosition(1) + 5;
    send(h->viewport(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(x, 4));
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(columnAt(downs[2].second), 1);
}

// Sends the four events of a real double click. The first press moves the cursor to row 2, record
// 3, and OnDblClick must come once for the whole sequence.
TEST_F(QtGridMouseTest, DoubleClickOnARowReachesTheGrid) {
    int dbl = 0;
    grid->OnDblClick = [&](TObject*) { ++dbl; };
    QPoint at = view->visualRect(view->model()->index(2, 1)).center();
    send(view->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, at);
    send(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
    send(view->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    send(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
    Application().ProcessMessages();
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(lazy.RecNo(), 3);
}

}  // namespace
