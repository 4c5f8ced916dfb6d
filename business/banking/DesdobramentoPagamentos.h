/*
 * Declares a window that keeps no payment data itself: its controls show what the module behind
 * FDM holds, and its handlers pass the user's changes back there.
 */
#pragma once
// "Desdobramento de pagamentos": one payable of a settlement paid with
// several payment methods, each payment typed, changed or removed here.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
// Only pointers to these are used here, so the names are enough and the full headers stay in the
// .cpp.
class TButton;
class TDBGrid;
class TEdit;
class TEditMoeda;
class TLabel;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TDMQuitacaoPagar;
class TFrameFiltroCampoEstrangeiro;

class TFormDesdobramentoPagamentos : public ui::TForm {
public:
    TFormDesdobramentoPagamentos(ui::TComponent* AOwner, TDMQuitacaoPagar& DM);
    ~TFormDesdobramentoPagamentos() override;

    // The controls are null until montar creates them, with the form as their owner.
    ui::TLabel* lbDocumento = nullptr;
    ui::TLabel* lbTotalPago = nullptr;
    ui::TLabel* lbRestante = nullptr;
    ui::TDBGrid* GrdPagamentos = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFormaPagamento = nullptr;
    ui::TEditMoeda* edValorPago = nullptr;
    ui::TEditMoeda* edJuros = nullptr;
    ui::TEditMoeda* edDesconto = nullptr;
    ui::TButton* btnConfirmar = nullptr;
    ui::TButton* btnCancelar = nullptr;
    ui::TButton* btnNovo = nullptr;
    ui::TButton* btnRemover = nullptr;
    ui::TButton* btnAlterar = nullptr;
    ui::TButton* btnFechar = nullptr;
    ui::TPopupMenu* MenuPagamentos = nullptr;
    ui::TMenuItem* PagarcomPIX1 = nullptr;

    void btnConfirmarClick();
    void btnNovoClick();
    void btnAlterarClick();
    void btnRemoverClick();
    void GrdPagamentosMouseDown();

private:
    void montar();
    void mostrarTotais();
    // Held by reference: the module must outlive this window, whose closing still writes to it.
    TDMQuitacaoPagar& FDM;
    db::TDataSource FDSPagamentos;
};

}  // namespace quarv
