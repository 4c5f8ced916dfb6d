#pragma once
// The price-table dialog of the point of sale: the tables of the list
// qryPrecos of the sale module in a grid; "Ok" leaves the chosen row
// current.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TDBGrid;
class TButton;
}  // namespace ui

namespace quarv::pdv {

class TdlgSelecionarTabela : public ui::TForm {
public:
    TdlgSelecionarTabela(ui::TComponent* owner, db::TDataSet& precos);
    ~TdlgSelecionarTabela() override;

    ui::TLabel* lblTabela;
    ui::TDBGrid* grdTabelas;
    ui::TButton* btnOk;
    ui::TButton* btnCancelar;

    // Shows the dialog modally: true when closed with "Ok".
    static bool Selecionar(db::TDataSet& precos);

private:
    db::TDataSource fonte_;
};

}  // namespace quarv::pdv
