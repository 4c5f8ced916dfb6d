#pragma once
// "Pacotes de Produtos": the bundle register window with its item grid.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TComboBox;
class TDBCheckBox;
class TDBEdit;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMPacotes;
struct TTela;

class TFormPacotes : public TFormMCadastro1xN {
public:
    explicit TFormPacotes(ui::TComponent* AOwner);
    TFormPacotes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edCodigo = nullptr, *edDescricao = nullptr, *edData = nullptr, *edValorTotal = nullptr;
    ui::TComboBox* cbTipoPrecificacao = nullptr;   // "Preço fixo", "Preço original"
    ui::TDBCheckBox* ckPermitirEdicao = nullptr;

    TDMPacotes* DMPacotes() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The pricing type decides whether the item values are typed and sale
    // editing may be chosen.
    void AtualizarPrecificacao();
    void GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState Shift);

private:
    void montar();
};

// The window's class when its main-menu item is visible to the user.
const TTela* ClasseFormPacotes();
void RegistrarTelaPacotes();

}  // namespace quarv
