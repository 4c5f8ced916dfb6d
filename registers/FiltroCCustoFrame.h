#pragma once
// The cost-centre filter ("Centro de custo:"): the code as typed, with the
// description of the cost centre whose code it is looked up on every change.
#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TDMCentroCusto;

class TFrameFiltroCCusto : public ui::TFrame {
public:
    explicit TFrameFiltroCCusto(ui::TComponent* AOwner = nullptr);
    ~TFrameFiltroCCusto() override;

    ui::TLabel* lblCCusto;
    ui::TEdit* edCCusto;
    ui::TEdit* edDescricaoCCusto;
    ui::TSpeedButton* btnPesquisar;

    // Empties both boxes.
    virtual void Limpar();
    std::string GetCentroCusto() const;
    // Writes the code box, which looks the code up.
    void SetCentroCusto(const std::string& codigo);
    void SetOnAlterar(ui::TNotifyEvent e) { FOnAlterar = std::move(e); }
    // F5 and the button: the register's search; the chosen code goes into
    // the box.
    void Pesquisar();
    TDMCentroCusto* DMCentroCusto() const { return FDMCentroCusto; }

private:
    void codigoAlterado();
    TDMCentroCusto* FDMCentroCusto = nullptr;
    ui::TNotifyEvent FOnAlterar;
};

}  // namespace quarv
