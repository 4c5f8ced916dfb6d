#pragma once
// "Cidades": the cities register window, with the country look-up panel.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBComboBox;
class TDBEdit;
}  // namespace ui

namespace quarv {

struct TTela;
class TframeEdicaoCampoEstrangeiro;

class TFormCidades : public TFormMCadastro {
public:
    explicit TFormCidades(ui::TComponent* AOwner);
    TFormCidades(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edCidade = nullptr;
    ui::TDBComboBox* cbUF = nullptr;
    ui::TDBEdit* edIBGE = nullptr;
    TframeEdicaoCampoEstrangeiro* framePais = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    // On a record change the UFs are listed again (with "EX").
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

private:
    void montar();
};

const TTela* ClasseFormCidades();

}  // namespace quarv
