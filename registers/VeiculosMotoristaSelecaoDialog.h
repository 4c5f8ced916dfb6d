#pragma once
// "Veículos e Motoristas do Transportador": the user ticks the vehicles, and
// the drivers when asked, that take part in a transport. A click on a cell
// or the space bar toggles the row's tick.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TDMTransportadores;

class TdlgSelecaoVeiculosMotorista : public ui::TForm {
public:
    TdlgSelecaoVeiculosMotorista(ui::TComponent* AOwner, TDMTransportadores* DM, bool ComMotoristas);
    ~TdlgSelecaoVeiculosMotorista() override;

    db::TDataSource dsTransportador, dsVeiculos, dsMotoristas;
    ui::TGroupBox* grpTransportador = nullptr;
    ui::TLabel* lblVeiculos = nullptr;
    ui::TDBGrid* grdVeiculos = nullptr;
    ui::TLabel* lblMotoristas = nullptr;
    ui::TDBGrid* grdMotoristas = nullptr;
    ui::TButton* btnOk = nullptr;
    ui::TButton* btnCancelar = nullptr;

    // The four values of the caller, kept without use.
    void SetValores(int A, int B, int C, int D);
    // Toggles the tick of the grid's current row.
    void AlternarMarca(ui::TDBGrid& Grid);

private:
    ui::TDBGrid* novaGrade(const char* nome, db::TDataSource& fonte, const std::vector<std::string>& campos, int topo,
                           int altura);
    TDMTransportadores* FDM;
    int FValores[4] = {0, 0, 0, 0};
};

}  // namespace quarv
