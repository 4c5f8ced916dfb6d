/*
 * Lets the user type a supplier return number or pick one by search, with 0 standing for an empty
 * editor. F5 and the button both call Pesquisar, which hands the search to a data module and
 * copies the chosen record's number into the editor.
 */
#include "business/purchases/filtroDevolucaoFornecedor.h"

#include "business/purchases/DevolucaoFornecedorDados.h"
#include "common/UnitDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/EdicaoNumero.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFrameFiltroDevolucaoFornecedor::TFrameFiltroDevolucaoFornecedor(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameFiltroDevolucaoFornecedor");
    SetBounds(0, 0, 200, 40);
    lbCaption = ui::Place<ui::TLabel>(this, this, "lbCaption", 0, 0, 120, 13, "Nº Devolução:");
    edNumero = ui::Place<TEdicaoNumero>(this, this, "edNumero", 0, 16, 90, 21);
    edNumero->SetDisplayFormat("0000000");
    lbCaption->FocusControl = edNumero;
    edNumero->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        k = 0;
        Pesquisar();
    };
    btnPesqPedido = ui::Place<ui::TSpeedButton>(this, this, "btnPesqPedido", 92, 16, 23, 21, "...");
    btnPesqPedido->SetHint("Pesquisar devolução");
    btnPesqPedido->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

// The module is created without an owner, so the frame has to free it.
TFrameFiltroDevolucaoFornecedor::~TFrameFiltroDevolucaoFornecedor() { ui::Free(FDM); }

int TFrameFiltroDevolucaoFornecedor::GetNumero() const {
    return edNumero->Vazio() ? 0 : static_cast<int>(edNumero->Valor());
}

void TFrameFiltroDevolucaoFornecedor::SetNumero(int Numero) {
    if (Numero <= 0) edNumero->Limpar(false);
    else edNumero->SetValor(Numero, false);
}

void TFrameFiltroDevolucaoFornecedor::Limpar() { edNumero->Limpar(false); }

void TFrameFiltroDevolucaoFornecedor::SetFocus() {
    if (edNumero->CanFocus()) edNumero->SetFocus();
}

void TFrameFiltroDevolucaoFornecedor::Pesquisar() {
    db::TIBDatabase* bd = GetBancoDados();
    if (!bd) return;
    // The module is created on the first search and reused afterwards, so it keeps the database it
    // was given then.
    if (!FDM) {
        FDM = ui::New<TDMDevolucaoFornecedor>(nullptr, bd, true);
    }
    // NUMERO is read only after the search succeeds and the module has a record; otherwise the
    // number already in the editor stays.
    if (FDM->Pesquisar() && ModuloTemRegistro(FDM)) SetNumero(FDM->TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
}

}  // namespace quarv
