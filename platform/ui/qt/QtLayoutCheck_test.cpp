// The interface font, the controls with peers of their own (spin edit,
// report list, browse edit) and the layout check, in offscreen windows.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtInternal.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace ui;

namespace {

template <class T>
T* poe(TWinControl* pai, const char* nome, int x, int y, int w, int h) {
    auto* c = new T(pai->Owner() ? pai->Owner() : pai);
    c->SetName(nome);
    c->SetBounds(x, y, w, h);
    c->SetParent(pai);
    return c;
}

// A small window laid out for Tahoma 8, as the screens are.
class TFormAgenda : public TForm {
public:
    explicit TFormAgenda(TComponent* owner) : TForm(owner) {
        SetName("FormAgenda");
        SetCaption("Agendar backup");
        SetClientWidth(420);
        SetClientHeight(300);
        lbBanco = poe<TLabel>(this, "lbBanco", 8, 4, 80, 13);
        lbBanco->SetCaption("Banco de dados");
        edBanco = poe<TFilenameEdit>(this, "edBanco", 8, 20, 404, 21);
        edDestino = poe<TDirectoryEdit>(this, "edDestino", 8, 46, 404, 21);
        edDestino->DialogTitle = "Destino do backup";
        edPreservar = poe<TSpinEdit>(this, "edPreservar", 8, 72, 60, 21);
        edPreservar->SetValue(10);
        ckZip = poe<TCheckBox>(this, "ckZip", 80, 74, 120, 17);
        ckZip->SetCaption("Compactar arquivos");
        btAdicionar = poe<TButton>(this, "btAdicionar", 8, 100, 75, 25);
        btAdicionar->SetCaption("Adicionar");
        sbPesquisar = poe<TSpeedButton>(this, "sbPesquisar", 90, 100, 23, 22);
        LoadStockGlyph(sbPesquisar->Glyph(), "search");
        rgTipo = poe<TRadioGroup>(this, "rgTipo", 120, 96, 140, 70);
        rgTipo->SetCaption("Tipo de venda");
        rgTipo->Items().Add("À vista");
        rgTipo->Items().Add("Convênio");
        lista = poe<TListView>(this, "lista", 8, 170, 404, 100);
        lista->AddColumn("Banco de dados", 250);
        lista->AddColumn("Preservar", 60);
        lista->AddColumn("Compactar").AutoSize = true;
        lista->AddItem("a.fdb", {"10", "True"});
        lista->AddItem("b.fdb", {"3", "False"});
        barra = poe<TStatusBar>(this, "barra", 0, 280, 420, 20);
        barra->SetAlign(alBottom);
        barra->AddPanel(74, "16/12/2024");
        barra->AddPanel(40, "01:23");
    }
    TLabel* lbBanco;
    TFilenameEdit* edBanco;
    TDirectoryEdit* edDestino;
    TSpinEdit* edPreservar;
    TCheckBox* ckZip;
    TButton* btAdicionar;
    TSpeedButton* sbPesquisar;
    TRadioGroup* rgTipo;
    TListView* lista;
    TStatusBar* barra;
};

class Janelas : public qt::QtUiTest {};

bool tem(const std::vector<std::string>& faltas, const std::string& parte) {
    return std::any_of(faltas.begin(), faltas.end(), [&](const std::string& f) { return f.find(parte) != std::string::npos; });
}

std::string juntas(const std::vector<std::string>& faltas) {
    std::string s;
    for (const auto& f : faltas) s += f + "\n";
    return s;
}

}  // namespace

TEST_F(Janelas, FonteDaInterfaceTemAsMedidasDoTahomaA96Pontos) {
    const QFont f = QApplication::font();
    EXPECT_EQ(f.pixelSize(), 11);
    if (std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        EXPECT_EQ(QFontInfo(f).family(), "Tahoma");
        // Tahoma's own advance of the 52 letters at 11 px, the screens' unit.
        const QFontMetrics fm(f);
        EXPECT_NEAR(fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0, 5.8, 0.6);
    } else {
        EXPECT_EQ(f.family(), "DejaVu Sans");   // the fallback
    }
}

TEST_F(Janelas, JanelaBemPostaPassaESuasPecasFalamComOModelo) {
    auto* f = New<TFormAgenda>(nullptr);
    f->Show();
    Application().ProcessMessages();
    EXPECT_TRUE(qt::CheckLayout(*f).empty()) << juntas(qt::CheckLayout(*f));
    qt::SaveScreenshot(*f, OutputDir() + "/FormAgenda.png");

    // The spin edit's arrows step the model.
    auto* spin = qobject_cast<QAbstractSpinBox*>(static_cast<qt::Peer*>(f->edPreservar->Peer())->widget.data());
    ASSERT_NE(spin, nullptr);
    spin->stepBy(2);
    EXPECT_EQ(f->edPreservar->Value(), 12);
    spin->stepBy(-1);
    EXPECT_EQ(f->edPreservar->Value(), 11);

    // The report list: titled columns, rows, and the row the user picks.
    auto* tree = qobject_cast<QTreeWidget*>(static_cast<qt::Peer*>(f->lista->Peer())->widget.data());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->headerItem()->text(0), "Banco de dados");
    EXPECT_EQ(tree->columnWidth(0), 250);
    EXPECT_EQ(tree->header()->sectionResizeMode(2), QHeaderView::Stretch);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(2), "False");
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(f->lista->ItemIndex(), 1);
    f->lista->SetItemIndex(0);
    EXPECT_EQ(tree->indexOfTopLevelItem(tree->currentItem()), 0);

    // The browse buttons open their dialogs and put the choice in the edit.
    auto botao = [](TControl* c) {
        auto* le = qobject_cast<QLineEdit*>(static_cast<qt::Peer*>(c->Peer())->widget.data());
        return le ? le->findChild<QAction*>("browse") : nullptr;
    };
    ASSERT_NE(botao(f->edBanco), nullptr);
    ASSERT_NE(botao(f->edDestino), nullptr);
    int mudancas = 0;
    f->edDestino->OnChange = [&](TObject*) { ++mudancas; };
    dialogs->ExpectFile(TDialogKind::OpenFile, {"/dados/QUARV.FDB"}).ExpectFile(TDialogKind::Folder, {"/copias"});
    botao(f->edBanco)->trigger();
    botao(f->edDestino)->trigger();
    EXPECT_EQ(f->edBanco->Text(), "/dados/QUARV.FDB");
    EXPECT_EQ(f->edDestino->Text(), "/copias");
    EXPECT_EQ(mudancas, 1);
    dialogs->ExpectFile(TDialogKind::Folder, {});   // cancelled: nothing changes
    SendKeyDown(f->edDestino, VK_RETURN, ssCtrl);
    EXPECT_EQ(f->edDestino->Text(), "/copias");
    Free(f);
}

// The same window spoilt in each way the check looks for.
TEST_F(Janelas, JanelaEstreitaFalhaNomeandoJanelaEControle) {
    qt::TLayoutFaultsKept guardadas;
    auto* f = New<TFormAgenda>(nullptr);
    f->btAdicionar->SetWidth(40);                  // caption cut
    f->sbPesquisar->Glyph().Clear();               // nothing to see
    f->lbBanco->AutoSize = false;
    f->lbBanco->SetWidth(50);                      // label cut
    f->rgTipo->SetHeight(34);                      // items cut top and bottom
    f->lista->Columns(1).Width = 30;               // "Preservar" cut
    f->barra->SetPanelWidth(0, 50);                // the date loses digits
    f->ckZip->SetLeft(50);                         // over the spin edit
    f->SetClientWidth(300);                        // the edits run past the window
    f->Show();
    Application().ProcessMessages();
    const auto faltas = qt::CheckLayout(*f);
    EXPECT_TRUE(tem(faltas, "FormAgenda.btAdicionar: button \"Adicionar\" needs")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "FormAgenda.sbPesquisar: button with neither caption nor glyph")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "FormAgenda.lbBanco: label \"Banco de dados\" needs")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "FormAgenda.rgTipo: item \"À vista\"")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "FormAgenda.lista: column title \"Preservar\"")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "FormAgenda.barra: panel 0 \"16/12/2024\"")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "overlaps ckZip") || tem(faltas, "FormAgenda.ckZip: overlaps edPreservar")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "FormAgenda.edBanco: cut by its parent FormAgenda")) << juntas(faltas);
    // An overlap the screen means is named and passes.
    const auto aceitas = qt::CheckLayout(*f, {"ckZip/edPreservar"});
    EXPECT_EQ(aceitas.size() + 1, faltas.size()) << juntas(aceitas);
    Free(f);
}

// A page not shown yet is measured with the room of the pages, not with the
// size its widget had before the tab widget ever showed it.
TEST_F(Janelas, PaginaAindaNaoMostradaTemOEspacoDasPaginas) {
    qt::TLayoutFaultsKept guardadas;
    auto* f = New<TForm>(nullptr);
    f->SetName("FormPaginas");
    f->SetClientWidth(420);
    f->SetClientHeight(300);
    auto* pc = poe<TPageControl>(f, "pc", 0, 0, 420, 300);
    auto* primeira = new TTabSheet(f);
    primeira->SetName("primeira");
    primeira->SetCaption("Primeira");
    primeira->SetPageControl(pc);
    auto* segunda = new TTabSheet(f);
    segunda->SetName("segunda");
    segunda->SetCaption("Segunda");
    segunda->SetPageControl(pc);
    poe<TEdit>(segunda, "cabe", 8, 8, 380, 21);
    poe<TEdit>(segunda, "passa", 8, 40, 500, 21);
    pc->SetActivePage(primeira);
    f->Show();
    Application().ProcessMessages();
    const auto faltas = qt::CheckLayout(*f);
    EXPECT_FALSE(tem(faltas, "FormPaginas.cabe:")) << juntas(faltas);
    EXPECT_TRUE(tem(faltas, "FormPaginas.passa: cut by its parent segunda")) << juntas(faltas);
    Free(f);
}

namespace {

// A window spoilt in the ways the check reaches beyond single captions.
class TFormDefeitos : public TForm {
public:
    explicit TFormDefeitos(TComponent* owner) : TForm(owner) {
        SetName("FormDefeitos");
        SetCaption("Defeitos");
        SetClientWidth(520);
        SetClientHeight(420);
        // A button past the visible area of its scroll box.
        sbDados = poe<TScrollBox>(this, "sbDados", 8, 8, 200, 60);
        btGerar = poe<TButton>(sbDados, "btGerar", 120, 8, 110, 25);
        btGerar->SetCaption("Gerar Nota Fiscal");
        // Tabs wider than the bar.
        pcAbas = poe<TPageControl>(this, "pcAbas", 216, 8, 150, 60);
        int n = 0;
        for (const char* aba : {"Dados da empresa", "Fiscal", "Financeiro"}) {
            auto* folha = new TTabSheet(this);
            folha->SetName("ts" + std::to_string(++n));
            folha->SetCaption(aba);
            folha->SetPageControl(pcAbas);
        }
        // A list whose last column lies past what it shows.
        lvBackups = poe<TListView>(this, "lvBackups", 8, 76, 200, 80);
        lvBackups->AddColumn("Banco de dados", 150);
        lvBackups->AddColumn("Compactar", 80);
        lvBackups->AddItem("a.fdb", {"True"});
        // Items 9 and 8 px high: the accent of "À" and the descender of "q" cut.
        rbAVista = poe<TRadioButton>(this, "rbAVista", 216, 76, 120, 9);
        rbAVista->SetCaption("À vista");
        ckQuantidade = poe<TCheckBox>(this, "ckQuantidade", 216, 90, 120, 8);
        ckQuantidade->SetCaption("Por quantidade");
        // A grid column titled with its field's name.
        grdItens = poe<TDBGrid>(this, "grdItens", 8, 164, 360, 100);
        TColumn* numero = grdItens->Columns().Add();
        numero->SetFieldName("NUMERO_SERIE");
        numero->SetWidth(90);
        TColumn* produto = grdItens->Columns().Add();
        produto->SetFieldName("PRODUTO");
        produto->Title.Caption = "Produto";
        produto->SetWidth(90);
        // A tool-bar picture of 32 x 32.
        sbVendas = poe<TSpeedButton>(this, "sbVendas", 376, 8, 36, 36);
        LoadStockGlyph(sbVendas->Glyph(), "tb-sales");
        // Contents: a word-wrapped label of three lines in the room of one,
        // an amount shown wider than its edit (a typed note may scroll), a
        // chosen item wider than its combo, a cell wider than its column,
        // the last column cut at the grid's edge.
        lbAviso = poe<TLabel>(this, "lbAviso", 376, 160, 90, 14);
        lbAviso->AutoSize = false;
        lbAviso->WordWrap = true;
        lbAviso->SetCaption("Cancelar NF-e e inutilizar a numeração");
        edTotal = poe<TEdit>(this, "edTotal", 376, 180, 40, 21);
        edTotal->SetText("R$ 1.234.567,89");
        edTotal->SetReadOnly(true);
        edObs = poe<TEdit>(this, "edObs", 420, 180, 40, 21);
        edObs->SetText("Entregar depois das 18 horas");
        // A typed folder its option keeps disabled scrolls as well, once enabled.
        edPasta = poe<TEdit>(this, "edPasta", 464, 180, 40, 21);
        edPasta->SetText("/home/usuario/.local/share/COPIA");
        edPasta->SetEnabled(false);
        cbForma = poe<TComboBox>(this, "cbForma", 376, 206, 60, 21);
        cbForma->Items().Add("Transferência bancária");
        cbForma->SetItemIndex(0);
        sgItens = poe<TStringGrid>(this, "sgItens", 8, 272, 200, 80);
        sgItens->SetColCount(3);
        sgItens->SetRowCount(2);
        sgItens->SetCells(0, 0, "Item");
        sgItens->SetCells(1, 0, "Nome");
        sgItens->SetCells(2, 0, "Total");
        sgItens->SetColWidths(0, 40);
        sgItens->SetColWidths(1, 80);
        sgItens->SetColWidths(2, 80);
        sgItens->SetCells(0, 1, "1");
        sgItens->SetCells(1, 1, "Detalhamento de custos");
        sgItens->SetCells(2, 1, "0,00");
    }
    TScrollBox* sbDados;
    TButton* btGerar;
    TPageControl* pcAbas;
    TListView* lvBackups;
    TRadioButton* rbAVista;
    TCheckBox* ckQuantidade;
    TDBGrid* grdItens;
    TSpeedButton* sbVendas;
    TLabel* lbAviso;
    TEdit *edTotal, *edObs, *edPasta;
    TComboBox* cbForma;
    TStringGrid* sgItens;
};

}  // namespace

TEST_F(Janelas, DefeitosAlemDasLegendasSaoNomeados) {
    qt::TLayoutFaultsKept guardadas;
    auto* f = New<TFormDefeitos>(nullptr);
    f->Show();
    Application().ProcessMessages();
    // The picture of 32 px is drawn at its size; drawn at 16 it is a fault.
    auto* botao = qobject_cast<QToolButton*>(static_cast<qt::Peer*>(f->sbVendas->Peer())->widget.data());
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->iconSize(), QSize(32, 32));
    EXPECT_FALSE(tem(qt::CheckLayout(*f), "FormDefeitos.sbVendas:")) << juntas(qt::CheckLayout(*f));
    botao->setIconSize(QSize(16, 16));

    std::filesystem::create_directories(qt::SpoiltWindowsDir());
    EXPECT_TRUE(qt::SaveScreenshot(*f, qt::SpoiltWindowsDir() + "/FormDefeitos.png"));
    const auto& faltas = guardadas.Faults;
    for (const char* esperada : {
             "FormDefeitos.btGerar: needs scrolling in sbDados",
             "FormDefeitos.pcAbas: tabs need",
             "FormDefeitos.pcAbas: tab \"Financeiro\" needs",
             "FormDefeitos.lvBackups: column \"Compactar\" at 150-230 is past the visible area",
             "FormDefeitos.rbAVista: radio button \"À vista\" has its accents cut at the top",
             "FormDefeitos.ckQuantidade: check box \"Por quantidade\" has its descenders cut at the bottom",
             "FormDefeitos.grdItens: column title \"NUMERO_SERIE\" is the field's name",
             "FormDefeitos.sbVendas: picture of 32x32 px drawn at 16x16",
             "FormDefeitos.lbAviso: label \"Cancelar NF-e e inutilizar a numeração\" needs",
             "FormDefeitos.edTotal: text \"R$ 1.234.567,89\" needs",
             "FormDefeitos.cbForma: text \"Transferência bancária\" needs",
             "FormDefeitos.sgItens: cell \"Detalhamento de custos\" of column",
             "FormDefeitos.sgItens: column \"Total\" at",
         })
        EXPECT_TRUE(tem(faltas, esperada)) << esperada << "\n" << juntas(faltas);
    EXPECT_FALSE(tem(faltas, "\"Produto\"")) << juntas(faltas);
    // What fits passes: the item number, the short amount.
    EXPECT_FALSE(tem(faltas, "cell \"1\"")) << juntas(faltas);
    EXPECT_FALSE(tem(faltas, "cell \"0,00\"")) << juntas(faltas);
    EXPECT_FALSE(tem(faltas, "FormDefeitos.edObs:")) << juntas(faltas);
    EXPECT_FALSE(tem(faltas, "FormDefeitos.edPasta:")) << juntas(faltas);
    // The faults are written beside the picture.
    std::ifstream texto(qt::SpoiltWindowsDir() + "/FormDefeitos.layout.txt");
    const std::string escritas((std::istreambuf_iterator<char>(texto)), std::istreambuf_iterator<char>());
    EXPECT_NE(escritas.find("FormDefeitos.lvBackups: column \"Compactar\""), std::string::npos) << escritas;
    Free(f);
}

// A window larger than a station's screen, and a message box whose button
// cannot hold its caption.
TEST_F(Janelas, JanelaMaiorQueATelaECaixaDeMensagem) {
    qt::TLayoutFaultsKept guardadas;
    auto* f = New<TForm>(nullptr);
    f->SetName("FormGrande");
    f->SetClientWidth(1400);
    f->SetClientHeight(300);
    f->Show();
    Application().ProcessMessages();
    EXPECT_TRUE(tem(qt::CheckLayout(*f), "FormGrande: window of")) << juntas(qt::CheckLayout(*f));
    f->SetClientWidth(1000);
    Application().ProcessMessages();
    EXPECT_FALSE(tem(qt::CheckLayout(*f), "FormGrande: window of")) << juntas(qt::CheckLayout(*f));
    Free(f);

    QMessageBox box;
    box.setText(QString::fromUtf8("Confirma o cancelamento da NF-e?"));
    QPushButton* sim = box.addButton(QString::fromUtf8("Sim"), QMessageBox::AcceptRole);
    box.show();
    box.adjustSize();
    EXPECT_TRUE(qt::CheckMessageBox(box).empty()) << juntas(qt::CheckMessageBox(box));
    sim->setText(QString::fromUtf8("Confirmar o cancelamento agora"));
    sim->setFixedWidth(40);
    EXPECT_TRUE(tem(qt::CheckMessageBox(box), "Mensagem: button \"Confirmar o cancelamento agora\" needs"))
        << juntas(qt::CheckMessageBox(box));
}
