#pragma once
// "Histórico de Entradas": the purchase-entry lines of a product, filtered by
// entry type, over the product module's history query; a double-click
// opens the entry.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TDBGrid;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMProdutos;

class TFormHistoricoEntradasProdutos : public ui::TForm {
public:
    TFormHistoricoEntradasProdutos(ui::TComponent* AOwner, TDMProdutos& DM);

    db::TDataSource dsHistorico;
    ui::TLabel* lbProduto = nullptr;
    ui::TComboBox* cbTipoEntrada = nullptr;
    ui::TDBGrid* grdHistorico = nullptr;
    ui::TButton* btnFechar = nullptr;

    void cbTipoEntradaChange();
    // Opens the current line's entry in the purchases window (modal).
    void AbrirEntrada();

private:
    TDMProdutos& FDM;
};

// Registers the window as the product register's entry history.
void RegistrarHistoricoEntradasProduto();

}  // namespace quarv
