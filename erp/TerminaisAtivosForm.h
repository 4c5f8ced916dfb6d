#pragma once
// "Terminais ativos": the stations (or the users) that logged in during the
// last 30 days by the server's clock, each with its latest access, from the
// access log.
#include <string>

#include "platform/db/DB.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"

namespace ui {
class TDBGrid;
class TRadioButton;
}  // namespace ui

namespace quarv {

class TFormTerminaisAtivos : public ui::TForm {
public:
    explicit TFormTerminaisAtivos(ui::TComponent* AOwner = nullptr);
    ~TFormTerminaisAtivos() override;

    db::TIBTransaction trTerminais;
    db::TIBQuery qyTerminais;
    db::TDataSource dsTerminais;
    ui::TDBGrid* grdTerminais = nullptr;
    ui::TRadioButton* rbPorTerminal = nullptr;
    ui::TRadioButton* rbPorUsuario = nullptr;

    // Rebuilds the list (by terminal or by user, by name).
    void Listar();
    // A click on a column title: ordered by it, then by it descending.
    void OrdenarPorColuna(int coluna);
    // The name column takes what the grid has left.
    void AjustarColunaNome();
    void SalvarColunas();
    void RestaurarColunas();

private:
    void abrir();
    std::string secaoColunas() const;
};

void RegistrarTerminaisAtivos();

}  // namespace quarv
