#pragma once
// "Gerar Receituário Agronômico": the prescription being generated, with the
// order item it belongs to, the producer's property, the product's data and
// the agronomist on three pages.
#include "framework/UnitMDialogo.h"
#include "platform/db/DB.h"

namespace ui {
class TDBEdit;
class TDBMemo;
class TLabel;
class TPageControl;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMReceituarioAgronomico;

class TdlgGerarReceituarioAgronomico : public TdlgModelo {
public:
    TdlgGerarReceituarioAgronomico(ui::TComponent* AOwner, TDMReceituarioAgronomico& DM);

    db::TDataSource dsReceituario;
    ui::TLabel* lblPedido = nullptr;
    ui::TLabel* lblItem = nullptr;
    ui::TLabel* lblCliente = nullptr;
    ui::TLabel* lblProduto = nullptr;
    ui::TLabel* lblQuantidade = nullptr;
    ui::TDBEdit* edNumero = nullptr;
    ui::TPageControl* pcDados = nullptr;
    ui::TSpeedButton* btnCidadeImovel = nullptr;
    ui::TSpeedButton* btnCidadeProfissional = nullptr;
    ui::TDBEdit* edCidadeImovel = nullptr;
    ui::TDBEdit* edCidadeProfissional = nullptr;
    // The header from the record.
    void AtualizarCabecalho();

private:
    TDMReceituarioAgronomico& FDM;
};

// Registers the dialog as the one prescriptions are generated in.
void RegistrarDialogoReceituario();

}  // namespace quarv
