#pragma once
// The client filter: looks clients up in a module of its own; inactive
// clients are hidden and blacklisted ones shown unless told otherwise.
#include "framework/FiltroCampoEstrangeiro.h"

namespace quarv {

class TFrameFiltroCliente : public TFrameFiltroCampoEstrangeiro {
public:
    // Without the people registers in this build the frame finds nobody.
    explicit TFrameFiltroCliente(ui::TComponent* AOwner = nullptr);

    void SetMostrarInativos(bool v);
    void SetMostrarNegativados(bool v);
    bool MostrarInativos() const { return FMostrarInativos; }
    bool MostrarNegativados() const { return FMostrarNegativados; }

private:
    bool FMostrarInativos = false;
    bool FMostrarNegativados = true;
};

}  // namespace quarv
