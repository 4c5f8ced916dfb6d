#pragma once
// "Textos": the standard-texts register window; with mail merge on, a panel
// inserts merge tags ("<<group:item>>") at the caret of the text.
#include "framework/UnitMCadastroQUARV.h"

namespace ui {
class TComboBox;
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
class TMemo;
class TPanel;
}  // namespace ui

namespace quarv {

struct TTela;

class TFormTextos : public TFormMCadastroQUARV {
public:
    explicit TFormTextos(ui::TComponent* AOwner);
    TFormTextos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBRadioGroup* rgTipo = nullptr;
    ui::TDBEdit* edTitulo = nullptr;
    ui::TMemo* edTexto = nullptr;
    ui::TDBRadioGroup* rgSituacao = nullptr;
    ui::TDBCheckBox* chkCFOP5929 = nullptr;
    ui::TPanel* pnlMalaDireta = nullptr;
    ui::TComboBox* cbGrupo = nullptr;
    ui::TComboBox* cbItem = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormShow(ui::TObject* Sender) override;
    void BtGravarClick(ui::TObject* Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void GrupoEscolhido();
    void ItemEscolhido();

private:
    void montar();
};

const TTela* ClasseFormTextos();

}  // namespace quarv
