#pragma once
// The two database-path windows of VOVOZEZ: its own database ("Vovozez"
// keys) and the business-management one (the business program's settings,
// or keys of its own while "Usar configurações do QUARV" is clear).
#include <memory>
#include <string>

#include "common/UnitMCaminhoBD.h"
#include "ore/ConfiguracaoBD.h"

namespace ui {
class TCheckBox;
}

namespace quarv::vovozez {

struct TConfiguracaoBDVovozezDono {
    TConfiguracaoBDVovozezDono();
    std::unique_ptr<TConfiguracaoBDVovozez> Config;
};

class TFormCaminhoBD : private TConfiguracaoBDVovozezDono, public TFormMCaminhoBD {
public:
    explicit TFormCaminhoBD(ui::TComponent* AOwner);
};

struct TConfiguracaoBDQuarvDono {
    explicit TConfiguracaoBDQuarvDono(const std::string& nomeBase);
    std::unique_ptr<TConfiguracaoBDQuarv> Config;
};

class TFormCaminhoBDQuarv : private TConfiguracaoBDQuarvDono, public TFormMCaminhoBD {
public:
    TFormCaminhoBDQuarv(ui::TComponent* AOwner, const std::string& nomeBase);
    ui::TCheckBox* chkUsarConfiguracoesQUARV;
    // Hides the connection fields while the box is ticked.
    void AtualizarCampos();
};

}  // namespace quarv::vovozez
