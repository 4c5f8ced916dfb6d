#pragma once
// The employee filter: looks employees up in a module of its own. A user who
// may not consult other employees sees only himself, greyed out.
#include "framework/FiltroCampoEstrangeiro.h"

namespace quarv {

class TFrameFiltroFuncionario : public TFrameFiltroCampoEstrangeiro {
public:
    // Without the people registers in this build the frame finds nobody.
    explicit TFrameFiltroFuncionario(ui::TComponent* AOwner = nullptr);

    // Empties the choice; for a user who may not consult other employees
    // (neither Master nor CONSULTAR_FUNCIONARIOS, unless SetLiberado) the
    // frame shows the user's own code and name and cannot be changed.
    void Limpar() override;
    void SetFocus() override;
    // Any user may choose any employee.
    void SetLiberado(bool v) { FLiberado = v; }
    void SetMostrarInativos(bool v);

private:
    bool FLiberado = false;
};

}  // namespace quarv
