#pragma once
// "Manutenção de contas": closes or reopens a day of an account (the cash
// desk for all its responsibles or for one of them).
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TLabel;
class TRadioButton;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TEdicaoData;
class TFrameFiltroFuncionario;
class TframeFiltroConta;

class TFormManutencaoConta : public ui::TForm {
public:
    explicit TFormManutencaoConta(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    ui::TRadioButton* rbFecharMovimento = nullptr;
    ui::TRadioButton* rbReabrirMovimento = nullptr;
    ui::TLabel* lbData = nullptr;
    TEdicaoData* edData = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TRadioGroup* rgCaixa = nullptr;
    TFrameFiltroFuncionario* FrameResponsavel = nullptr;
    ui::TButton* BTOK = nullptr;
    ui::TButton* BTFechar = nullptr;

    void SetConta(int Codigo);
    void SetContaHabilitada(bool Valor);
    // The cash choice and the responsible as the user and the account allow.
    void AplicarRegras();
    void BTOKClick();

private:
    db::TIBDatabase* bd_;
};

}  // namespace quarv
