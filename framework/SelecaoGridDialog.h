#pragma once
// "Selecione o item desejado": a row of a data set picked in a grid
// (double-click or Enter confirms, Esc cancels). The caller's data set is
// left on the chosen row. Its layout is stored only when confirmed.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TDBGrid;
}

namespace quarv {

class TdlgSelecaoGrid : public ui::TForm {
public:
    explicit TdlgSelecaoGrid(ui::TComponent* AOwner = nullptr);
    ~TdlgSelecaoGrid() override;
    db::TDataSource dsGrid;
    ui::TDBGrid* grdGrid = nullptr;
    void SetDataSet(db::TDataSet* DataSet);
    // Every column title in upper case (done whenever the set opens).
    void TitulosMaiusculos();

private:
    struct TLigacao;
    std::unique_ptr<TLigacao> FLigacao;
};

}  // namespace quarv
