#pragma once
// The point of sale's search window (caption "Resultado da Pesquisa",
// the title above the grid): the rows of an open data set in a
// read-only grid; OK leaves the chosen row current. The window neither
// opens nor closes the data set.
#include <string>

#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TDBGrid;
class TButton;
class TLabel;
}  // namespace ui

namespace quarv::pdv {

class TFTelaPesq : public ui::TForm {
public:
    TFTelaPesq(ui::TComponent* owner, const std::string& titulo, db::TDataSet& dados);
    ~TFTelaPesq() override;

    ui::TLabel* lblTitulo;
    ui::TDBGrid* grdPesquisa;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;

    // Shows the window modally: true when closed with OK.
    static bool Pesquisar(const std::string& titulo, db::TDataSet& dados);

private:
    db::TDataSource fonte_;
};

}  // namespace quarv::pdv
