#pragma once
// The foreign-key panel of a bank or cash account: the user types the
// account number; the owner's module turns it into the account code, which
// stays in the (hidden) code box's field.
#include "framework/EdicaoCampoEstrangeiro.h"

namespace quarv {

class TFrameEdicaoConta : public TframeEdicaoCampoEstrangeiro {
public:
    explicit TFrameEdicaoConta(ui::TComponent* AOwner = nullptr);

    ui::TDBEdit* edNumeroConta;

    void Inicializar(std::string_view Caption, db::TDataSource* DataSource, std::string_view CampoCodigo,
                     std::string_view CampoNumeroConta, std::string_view CampoNome, ui::TNotifyEvent OnPesquisar = {},
                     TFormRelacionado ClasseForm = {}) {
        InicializarComExtra(Caption, DataSource, CampoCodigo, CampoNumeroConta, CampoNome, std::move(OnPesquisar),
                            std::move(ClasseForm));
    }
    void SetCampoNumeroConta(std::string_view s) { SetCampoExtra(s); }
    // Raised on every change of the number box's text.
    void SetOnNumeroContaAlterado(ui::TNotifyEvent e) { FOnNumeroContaAlterado = std::move(e); }
    std::string GetNumeroConta() const { return edNumeroConta->Text(); }

protected:
    ui::TNotifyEvent FOnNumeroContaAlterado;
};

}  // namespace quarv
