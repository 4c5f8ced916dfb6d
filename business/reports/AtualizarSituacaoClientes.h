#pragma once
// "Atualizar Situação de Clientes": every client who has not bought for more
// than the days given moves to the chosen situation, with the motive added
// to the client's and one change-log row each, all or nothing.
#include "framework/UnitMDialogo.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
}  // namespace ui

namespace quarv {

class TEdicaoNumero;

class TFAtualizarSituacaoClientes : public TdlgModelo {
public:
    explicit TFAtualizarSituacaoClientes(ui::TComponent* AOwner = nullptr);
    TEdicaoNumero* edDias = nullptr;
    ui::TCheckBox *chkIncluirInativos = nullptr, *chkIncluirNegativados = nullptr;
    ui::TComboBox* CBSituacaoCliente = nullptr;
    ui::TEdit* edMotivo = nullptr;
    // The update; closes the dialog with OK when it went through, else shows
    // why and stays open.
    void btnOkClick();
};

}  // namespace quarv
