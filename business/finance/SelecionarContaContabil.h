#pragma once
// "Selecionar conta contábil": whether a payment or receipt moves money
// through the cash desk (99999) or one bank account.
#include "framework/UnitMDialogo.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TRadioButton;
}

namespace quarv {

class TframeFiltroConta;

class TFormSelecionarContaContabil : public TdlgModelo {
public:
    explicit TFormSelecionarContaContabil(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    ui::TRadioButton* rbCaixa = nullptr;
    ui::TRadioButton* rbBanco = nullptr;
    TframeFiltroConta* FrameConta = nullptr;

    void SetConta(int Conta);
    int GetConta() const;
    void AplicarEscolha();
    // "Conta inválida" (the dialog stays open) for a bank without account.
    void btnOkClick();
};

}  // namespace quarv
