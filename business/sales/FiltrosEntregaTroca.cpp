/*
 * Builds three number filters, for a delivery, an exchange and an order batch, on one shared
 * layout and search path. Each constructor hands its frame to montar, which places the controls
 * and leads both the button and F5 to the frame's own Pesquisar. That method creates the register
 * module on first use, runs its search and writes the found row's number into the edit. The edit
 * is the only place the number is kept, so getters and setters go straight to it.
 */
#include "business/sales/FiltrosEntregaTroca.h"

#include "business/sales/EntregasDados.h"
#include "business/sales/LotesPedidoDados.h"
#include "business/sales/TrocasDados.h"
#include "framework/EdicaoNumero.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

namespace {

// The caption, the number edit under it and the search button beside it.
template <class Frame>
void montar(Frame& f, const char* nome, const char* rotulo, TEdicaoNumero*& edicao, const char* nomeEdicao,
            const char* dica, const char* formato = "0") {
    // Frame only has to offer lbCaption, btnPesquisar and Pesquisar(). The edit arrives as a
    // reference to a pointer because each frame names that member differently.
    f.SetName(nome);
    f.SetBounds(0, 0, 150, 40);
    f.lbCaption = ui::Place<ui::TLabel>(&f, &f, "lbCaption", 0, 0, 120, 16, rotulo);
    edicao = ui::Place<TEdicaoNumero>(&f, &f, nomeEdicao, 0, 16, 90, 21);
    edicao->SetDisplayFormat(formato);
    f.btnPesquisar = ui::Place<ui::TSpeedButton>(&f, &f, "btnPesquisar", 94, 16, 23, 21);
    f.btnPesquisar->SetHint(dica);
    f.btnPesquisar->ShowHint = true;
    ui::LoadStockGlyph(f.btnPesquisar->Glyph(), "search");
    f.btnPesquisar->OnClick = [&f](ui::TObject*) { f.Pesquisar(); };
    edicao->OnKeyDown = [&f](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // Zeroing the key marks it as handled, so F5 goes no further.
        k = 0;
        f.Pesquisar();
    };
}

// Zero or a negative number means "no number" and empties the edit.
void escrever(TEdicaoNumero& e, int numero) {
    if (numero <= 0) e.Limpar(false);
    else e.SetValor(numero, false);
}

// Keeps the new module in the frame's own pointer, so later searches reuse it. The connection is
// passed only at that creation: BancoDados must be set before the first search.
template <class M>
M& modulo(M*& m, db::TIBDatabase* bd) {
    if (!m) m = ui::New<M>(nullptr, bd, true);
    return *m;
}

}  // namespace

TFrameFiltroEntrega::TFrameFiltroEntrega(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    montar(*this, "frameEntrega", "Nº Entrega:", edEntrega, "edEntrega", "Pesquisar entregas");
}

// The module was created without an owner, so the frame must free it. The pointer is still null if
// no search was made.
TFrameFiltroEntrega::~TFrameFiltroEntrega() { ui::Free(FDMEntregas); }

int TFrameFiltroEntrega::GetEntregaID() const { return static_cast<int>(edEntrega->Valor()); }
void TFrameFiltroEntrega::SetEntregaID(int ID) { escrever(*edEntrega, ID); }

void TFrameFiltroEntrega::Pesquisar() {
    TDMEntregas& m = modulo(FDMEntregas, BancoDados);
    // The row is read only after a successful search that left the table open and not empty;
    // otherwise the number already in the edit stays.
    if (m.Pesquisar() && m.TabelaPrincipal.Active() && !m.TabelaPrincipal.IsEmpty())
        SetEntregaID(m.TabelaPrincipal.FieldByName("ID")->AsInteger());
}

TFrameFiltroTroca::TFrameFiltroTroca(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    montar(*this, "frameTroca", "Nº Troca:", edTroca, "edTroca", "Pesquisar");
}

TFrameFiltroTroca::~TFrameFiltroTroca() { ui::Free(FDMTrocas); }

int TFrameFiltroTroca::GetNumero() const { return static_cast<int>(edTroca->Valor()); }
void TFrameFiltroTroca::SetNumero(int Numero) { escrever(*edTroca, Numero); }

void TFrameFiltroTroca::Pesquisar() {
    TDMTrocas& m = modulo(FDMTrocas, BancoDados);
    if (m.Pesquisar() && m.TabelaPrincipal.Active() && !m.TabelaPrincipal.IsEmpty())
        SetNumero(m.TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
}

TframeFiltroLotePedidos::TframeFiltroLotePedidos(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    // The format pads to five digits: batch 42 is shown as 00042, while GetLote still gives 42.
    montar(*this, "frameFiltroLotePedidos", "Nº Lote:", edLote, "edLote", "Pesquisar", "00000");
}

TframeFiltroLotePedidos::~TframeFiltroLotePedidos() { ui::Free(FDMLotes); }

int TframeFiltroLotePedidos::GetLote() const { return static_cast<int>(edLote->Valor()); }
void TframeFiltroLotePedidos::SetLote(int Lote) { escrever(*edLote, Lote); }
void TframeFiltroLotePedidos::Limpar() { edLote->Limpar(false); }

void TframeFiltroLotePedidos::Pesquisar() {
    TDMLotesPedido& m = modulo(FDMLotes, BancoDados);
    if (m.Pesquisar() && m.TabelaPrincipal.Active() && !m.TabelaPrincipal.IsEmpty())
        SetLote(m.TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
}

}  // namespace quarv
