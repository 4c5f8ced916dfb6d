/*
 * Builds the small frames in which a user picks where a note comes from: a number, a document, or
 * a list of orders or documents. The two list frames wrap a single-entry frame and get their list
 * box and buttons from montarLista. "Adic." moves the inner frame's value into the list and "Rem."
 * takes the selected entry out. Each list is held twice, as text in the list box and as a public
 * vector, and the two must keep the same entries in the same order.
 */
#include "business/invoices/windows/FiltrosOrigem.h"

#include <algorithm>
#include <functional>

#include "business/finance/ReceberDados.h"
#include "business/invoices/windows/ControlesNotas.h"
#include "framework/EdicaoNumero.h"
#include "business/sales/filtroPedido.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The top of 16 puts the button level with the edit box, which sits under a caption.
ui::TSpeedButton* botaoPesquisa(ui::TFrame& f, const char* dica, int x) {
    auto* b = ui::Place<ui::TSpeedButton>(&f, &f, "btnPesquisar", x, 16, 23, 21, "...");
    b->SetHint(dica);
    return b;
}

// A list frame: the inner frame at the top left, the list box beside it, the
// "Adic." and "Rem." buttons under the inner frame.
void montarLista(ui::TFrame& f, ui::TFrame* interno, const char* nomeLista, ui::TListBox*& lista,
                 ui::TButton*& adicionar, ui::TButton*& remover, std::function<void()> aoAdicionar,
                 std::function<void()> aoRemover) {
    // The inner frame, made by the caller, at the top left; the list and its buttons go under it.
    interno->SetParent(&f);
    interno->SetLeft(0);
    interno->SetTop(0);
    // The layout follows the inner frame's size, which must therefore be final by now. For the
    // document frame, 150 by 40, the list starts at 154, the buttons at a height of 44, and the
    // whole frame is 264 wide.
    const int largura = interno->Width();
    const int abaixo = interno->Height() + 4;
    lista = ui::Place<ui::TListBox>(&f, &f, nomeLista, largura + 4, 0, 110, 104);
    f.SetBounds(f.Left(), f.Top(), largura + 114, 110);
    // The action is moved into the button's handler, which keeps it after this function returns.
    // The reference to f is used only while the buttons are being made here.
    auto botao = [&f, abaixo](const char* nome, const char* texto, int x, std::function<void()> acao) {
        auto* b = ui::Place<ui::TButton>(&f, &f, nome, x, abaixo, 56, 23, texto);
        b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        return b;
    };
    adicionar = botao("btnAdicionar", "Adic.", 0, std::move(aoAdicionar));
    // 60 is the first button's width of 56 plus a gap of 4.
    remover = botao("btnRemover", "Rem.", 60, std::move(aoRemover));
}

}  // namespace

// ---- A number ----------------------------------------------------------------

TframeFiltroNumero::TframeFiltroNumero(ui::TComponent* AOwner, std::string_view Rotulo) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 200, 40);
    lbCaption = RotuloNota(*this, this, Rotulo, 0, 0, 120);
    EDNumero = NumeroNota(*this, this, "EDNumero", "", 0, 16, 90);
    EDNumero->SetDisplayFormat("0");
}

int TframeFiltroNumero::GetNumero() const { return static_cast<int>(EDNumero->Valor()); }

// Zero and negative numbers mean "no number": the box is emptied instead of showing them.
void TframeFiltroNumero::SetNumero(int Numero) {
    if (Numero <= 0) EDNumero->Limpar(false);
    else EDNumero->SetValor(Numero, false);
}

void TframeFiltroNumero::Limpar() { EDNumero->Limpar(false); }

void TframeFiltroNumero::SetFocus() {
    // A box that cannot take the focus is left alone, so this call may change nothing.
    if (EDNumero->CanFocus()) EDNumero->SetFocus();
}

// ---- A list of orders --------------------------------------------------------------

TframeFiltroPedidos2::TframeFiltroPedidos2(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("framePedidos2");
    framePedido = new TframeFiltroPedido(this);
    framePedido->SetName("framePedido");
    montarLista(*this, framePedido, "lbPedidos", lbPedidos, btnAdicionar, btnRemover, [this] { Adicionar(); },
                [this] { Remover(); });
}

void TframeFiltroPedidos2::Adicionar() {
    // The destructor returns the focus to the number box on every way out: nothing to add, a
    // duplicate that throws, or a number added.
    struct Foco {
        TframeFiltroPedido* f;
        ~Foco() { f->SetFocus(); }
    } foco{framePedido};
    const int numero = framePedido->GetNumeroValidado();
    if (numero == 0) return;
    // The number is padded with zeros to seven digits, so 42 becomes "0000042". The duplicate
    // search compares this text, and Remover reads the number back from its first seven
    // characters; a new format has to be changed in both places.
    const std::string texto = rtl::Format("%7.7d", {numero});
    // Thrown before anything is changed, so both lists stay as they were and the typed number
    // remains in the box.
    if (lbPedidos->Items().IndexOf(texto) >= 0) throw rtl::Exception("Item já está na lista");
    Pedidos.push_back(numero);
    lbPedidos->Items().Add(texto);
    framePedido->Limpar();
}

void TframeFiltroPedidos2::Remover() {
    const int i = lbPedidos->ItemIndex();
    if (i < 0) return;
    lbPedidos->Items().Delete(i);
    // The vector is rebuilt from the remaining entries instead of erasing one position, so it
    // matches the list box again. "0000042" is read back as 42, and text that is not a number
    // would give 0.
    Pedidos.clear();
    for (int k = 0; k < lbPedidos->Items().Count(); ++k)
        Pedidos.push_back(rtl::StrToIntDef(rtl::Copy(lbPedidos->Items()[k], 1, 7), 0));
}

void TframeFiltroPedidos2::Limpar() {
    framePedido->Limpar();
    lbPedidos->Clear();
    Pedidos.clear();
}

// ---- One document ---------------------------------------------------------------------

TframeFiltroDocumento::TframeFiltroDocumento(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameDocumento");
    SetBounds(0, 0, 150, 40);
    lbCaption = RotuloNota(*this, this, "Nº Documento:", 0, 0, 120);
    edNumDoc = TextoNota(*this, this, "edNumDoc", "", 0, 16, 100);
    btnPesquisar = botaoPesquisa(*this, "Pesquisar", 104);
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
    edNumDoc->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            // Clearing the key marks it as handled, so F5 does nothing beyond opening the search.
            k = 0;
            Pesquisar();
        }
    };
}

TframeFiltroDocumento::~TframeFiltroDocumento() { ui::Free(FDMReceber); }

std::string TframeFiltroDocumento::GetNumDoc() const { return edNumDoc->Text(); }
void TframeFiltroDocumento::SetNumDoc(std::string_view Texto) { edNumDoc->SetText(Texto); }
void TframeFiltroDocumento::Limpar() { edNumDoc->SetText(""); }
void TframeFiltroDocumento::SetFocus() {
    if (edNumDoc->CanFocus()) edNumDoc->SetFocus();
}

void TframeFiltroDocumento::Pesquisar() {
    // The module is kept after the first search and used again by later ones, until the destructor
    // frees it.
    if (!FDMReceber) FDMReceber = ui::New<TDMReceber>(nullptr, nullptr, true);
    // The tests run in this order so that the field is read only after a successful search with an
    // open, non-empty table. Otherwise the box keeps its text.
    if (FDMReceber->Pesquisar() && FDMReceber->TabelaPrincipal.Active() && !FDMReceber->TabelaPrincipal.IsEmpty())
        SetNumDoc(FDMReceber->TabelaPrincipal.FieldByName("NUMDOC")->AsString());
}

// ---- A list of documents ----------------------------------------------------------------

TFrameFiltroDocumentos::TFrameFiltroDocumentos(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameDocumentos");
    frameDocumento = new TframeFiltroDocumento(this);
    montarLista(*this, frameDocumento, "lbDocumentos", lbDocumentos, btnAdicionar, btnRemover,
                [this] { Adicionar(); }, [this] { Remover(); });
}

// Unlike the list of orders, a duplicate is reported in a message box and not thrown, so the focus
// line at the end is reached in that case too. The text is taken as typed, without a check against
// the register.
void TFrameFiltroDocumentos::Adicionar() {
    const std::string texto = frameDocumento->GetNumDoc();
    if (!texto.empty()) {
        if (lbDocumentos->Items().IndexOf(texto) < 0) {
            Documentos.push_back(texto);
            lbDocumentos->Items().Add(texto);
            // Emptied only after an addition; a duplicate stays in the box for the user to
            // correct.
            frameDocumento->Limpar();
        } else {
            ui::MessageDlg("Item já está na lista", ui::mtError, ui::mbOK);
        }
    }
    frameDocumento->SetFocus();
}

void TFrameFiltroDocumentos::Remover() {
    const int i = lbDocumentos->ItemIndex();
    if (i < 0) return;
    lbDocumentos->Items().Delete(i);
    Documentos.clear();
    // The entries are the document texts themselves, so they are copied back without any
    // conversion.
    for (int k = 0; k < lbDocumentos->Items().Count(); ++k) Documentos.push_back(lbDocumentos->Items()[k]);
}

// Clears the box, the list and the vector together; leaving the vector out would keep documents
// the user no longer sees.
void TFrameFiltroDocumentos::Limpar() {
    frameDocumento->Limpar();
    lbDocumentos->Clear();
    Documentos.clear();
}

}  // namespace quarv
