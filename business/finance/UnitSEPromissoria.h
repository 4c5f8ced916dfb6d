#pragma once
// "Promissória - Seleção" and "Carnê - Seleção": the promissory notes and the
// payment booklet of a sale or of one receivable, on the form chosen; the
// choices are kept per user.
#include "framework/UnitMSelecRel.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TSpeedButton;
}  // namespace ui

namespace quarv {

// The sale box of both windows: empty is none; a number that is no sale is
// refused ("Pedido %d não localizado").
int VendaValidada(const ui::TEdit* Edit, db::TIBDatabase* BancoDados);

class TFormSEPromissoria : public TFormMSelecRel {
public:
    explicit TFormSEPromissoria(ui::TComponent* AOwner);

    ui::TEdit* FramePedido = nullptr;
    ui::TEdit* edNumDocumento = nullptr;
    ui::TComboBox* cbTipo = nullptr;
    ui::TEdit* edLayout = nullptr;
    ui::TSpeedButton* btnLayout = nullptr;
    db::TIBDatabase* BancoDados = nullptr;   // null: the main connection

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    void tipoAlterado();
};

class TFormSECarne : public TFormMSelecRel {
public:
    explicit TFormSECarne(ui::TComponent* AOwner);

    ui::TEdit* FramePedido = nullptr;
    ui::TEdit* edNumDocumento = nullptr;
    ui::TComboBox* cbFormulario = nullptr;
    ui::TCheckBox* chkIncluirEntrada = nullptr;
    ui::TGroupBox* gbVias = nullptr;
    ui::TCheckBox* chkViaCliente = nullptr;
    ui::TCheckBox* chkViaLoja = nullptr;
    db::TIBDatabase* BancoDados = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    void documentoAlterado();
};

void RegistrarSelecaoPromissoria();

}  // namespace quarv
