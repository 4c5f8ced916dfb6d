#pragma once
// "Grupo": the expense-group register window, with the group's cost centre.
#include "framework/UnitMCadastro.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TDBEdit;
class TMenuItem;
}  // namespace ui

namespace quarv {

struct TTela;
class TDMCadastro;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormGrupo : public TFormMCadastro {
public:
    explicit TFormGrupo(ui::TComponent* AOwner);
    TFormGrupo(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edGrupo = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* frameCentroCusto = nullptr;
    ui::TMenuItem* HierarquiaDespesas1 = nullptr;   // "Hierarquia de Despesas / Receitas..."

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;

private:
    void montar();
};

// The hierarchy of expenses and revenues ("Despesas1", in preview), with or
// without the cost centres as the setting "despesas.hierarquia.incluir_ccusto"
// says (1 when missing, and then written).
void RelatorioHierarquiaDespesas(db::TIBDatabase* BancoDados);

// The window's class when its main-menu item is visible to the user.
const TTela* ClasseFormGrupo();

}  // namespace quarv
