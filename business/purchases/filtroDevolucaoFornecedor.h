#pragma once
// "Nº Devolução:": a return to supplier by its number, or chosen in the
// returns' search (the button or F5).
#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMDevolucaoFornecedor;
class TEdicaoNumero;

class TFrameFiltroDevolucaoFornecedor : public ui::TFrame {
public:
    explicit TFrameFiltroDevolucaoFornecedor(ui::TComponent* AOwner = nullptr);
    ~TFrameFiltroDevolucaoFornecedor() override;

    ui::TLabel* lbCaption = nullptr;
    TEdicaoNumero* edNumero = nullptr;
    ui::TSpeedButton* btnPesqPedido = nullptr;

    int GetNumero() const;   // 0 when empty
    void SetNumero(int Numero);
    void Limpar();
    void SetFocus();
    void Pesquisar();

private:
    TDMDevolucaoFornecedor* FDM = nullptr;   // internal, for its search
};

}  // namespace quarv
