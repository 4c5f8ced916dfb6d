#pragma once
// "Histórico de Preços": the cost history and the sale-price history of a
// product per price table, over the product module's history queries.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TLabel;
class TListBox;
class TRadioButton;
}  // namespace ui

namespace quarv {

class TDMProdutos;

class TFormHistoricoPrecos : public ui::TForm {
public:
    explicit TFormHistoricoPrecos(ui::TComponent* AOwner);

    db::TDataSource dsHistoricoCusto, dsHistoricoVenda;
    ui::TLabel* lbProduto = nullptr;
    ui::TRadioButton *rbCusto = nullptr, *rbVenda = nullptr;
    ui::TListBox* lbPrecos = nullptr;
    ui::TDBGrid *grdCusto = nullptr, *grdVenda = nullptr;
    ui::TButton* BitBtn1 = nullptr;   // "&Fechar"

    void SetDMProdutos(TDMProdutos* DM);
    void FormCreate(ui::TObject* Sender);
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action);
    void BitBtn1Click(ui::TObject* Sender);
    void rbCustoClick(ui::TObject* Sender);
    void lbPrecosClick(ui::TObject* Sender);

private:
    TDMProdutos* FDM = nullptr;
};

}  // namespace quarv
