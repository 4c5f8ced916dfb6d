#pragma once
// The foreign-key panel of a payment method: the user types its
// abbreviation; the owner's module turns it into the method's code, which
// stays in the (hidden) code box's field.
#include "framework/EdicaoCampoEstrangeiro.h"

namespace quarv {

class TFrameEdicaoFormaPagto : public TframeEdicaoCampoEstrangeiro {
public:
    explicit TFrameEdicaoFormaPagto(ui::TComponent* AOwner = nullptr);

    ui::TDBEdit* edSigla;

    void Inicializar(std::string_view Caption, db::TDataSource* DataSource, std::string_view CampoCodigo,
                     std::string_view CampoSigla, std::string_view CampoNome, ui::TNotifyEvent OnPesquisar = {},
                     TFormRelacionado ClasseForm = {}) {
        InicializarComExtra(Caption, DataSource, CampoCodigo, CampoSigla, CampoNome, std::move(OnPesquisar),
                            std::move(ClasseForm));
    }
    void SetCampoSigla(std::string_view s) { SetCampoExtra(s); }
};

}  // namespace quarv
