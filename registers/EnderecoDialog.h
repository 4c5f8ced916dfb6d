#pragma once
// "Endereço": the dialog with which other screens create an address and keep
// its ID. A save that fails keeps the dialog open with the address in edit.
#include "framework/UnitMDialogo.h"
#include "platform/db/DB.h"

namespace ui {
class TDBEdit;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMEndereco;

class TdlgEndereco : public TdlgModelo {
public:
    explicit TdlgEndereco(ui::TComponent* AOwner = nullptr);

    db::TDataSource dsEndereco;
    ui::TDBEdit* edLogradouro = nullptr;
    ui::TDBEdit* edComplemento = nullptr;
    ui::TDBEdit* edBairro = nullptr;
    ui::TDBEdit* edNumero = nullptr;
    ui::TDBEdit* edCidade = nullptr;
    ui::TDBEdit* edUF = nullptr;
    ui::TDBEdit* edCEP = nullptr;
    ui::TSpeedButton* btnPesquisarCidade = nullptr;
    ui::TSpeedButton* btnBuscarCEP = nullptr;

    // The module belongs to the caller.
    void SetDMEndereco(TDMEndereco* DM);
    int GetIDEndereco() const;
    void Ok();
    void Cancelar();
    void BuscarCEP();

private:
    TDMEndereco* FDM = nullptr;
};

}  // namespace quarv
