#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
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
        grid->OnGetCellColors = [](TObject* g, TColumn*, TGridDrawState, TColor& bg, TFont& f) {
            if (static_cast<TDBGrid*>(g)->DataSet()->FieldByName("ATIVO")->AsString() == "N") {
                bg = clSilver;
                f.Style = fsItalic;
            }
        };
    }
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
            ds.FieldByName("PRECO")->SetAsCurrency(rtl::Currency::FromRaw(12500 * (i + 3)));
            ds.FieldByName("ATIVO")->SetAsString(i == 2 ? "N" : "S");
            ds.Post();
        }
        ds.First();
        src.SetDataSet(&ds);
    }
    db::TDataSet ds;
    db::TDataSource src;
};

TEST_F(QtGridTest, GridAndDataAwareEditsInAWindow) {
    auto* f = New<TFormProdutos>(&Application(), &src);
    f->grid->Columns().Add()->SetFieldName("CODIGO");
    f->grid->Columns()[0]->SetWidth(60);
    TColumn* nome = f->grid->Columns().Add();
    nome->SetFieldName("NOME");
    nome->SetWidth(220);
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

    // The cursor moves: the edits and the view's current row follow.
    f->grid->CellClick(3, 1);
    Application().ProcessMessages();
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
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &press);
    }
    Application().ProcessMessages();
    EXPECT_EQ(m->data(m->index(3, 1)).toString(), "Oleo");
    ds.Cancel();
    Application().ProcessMessages();
    EXPECT_EQ(m->data(m->index(3, 1)).toString(), QString::fromUtf8("Óleo de soja"));

    // Typing "." into the price's window edit gives the decimal comma.
    f->edPreco->SetFocus();
    Application().ProcessMessages();
    auto* preco = qobject_cast<QLineEdit*>(static_cast<qt::Peer*>(f->edPreco->Peer())->widget.data());
    f->edPreco->SelectAll();
    for (auto [key, text] : {std::pair{Qt::Key_2, "2"}, {Qt::Key_Period, "."}, {Qt::Key_5, "5"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(text));
        QApplication::sendEvent(preco, &press);
    }
    Application().ProcessMessages();
    EXPECT_EQ(f->edPreco->Text(), "2,5");
    EXPECT_EQ(preco->text(), "2,5");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("PRECO")->AsCurrency(), rtl::Currency::FromRaw(25000));

    f->grid->CellClick(0, 1);
    Application().ProcessMessages();
    ASSERT_TRUE(qt::SaveScreenshot(*f, OutputDir() + "/FormProdutosGrid.png"));
    Free(f);
}

}  // namespace
