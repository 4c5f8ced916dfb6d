#pragma once
// "Classes de Clientes": the late-payment terms a client inherits from its
// class, the fine and the monthly interest each as a percentage or as a
// table of amounts by document value, and the grace days. Each box shows
// what its kind needs and the window is laid out again when a kind changes.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TDBEdit;
class TDBGrid;
class TDBValueComboBox;
class TGroupBox;
class TLabel;
class TPanel;
class TSplitter;
}  // namespace ui

namespace quarv {

class TDMClassesCliente;

class TFormClassesCli : public TFormMCadastro1xN {
public:
    explicit TFormClassesCli(ui::TComponent* AOwner);
    TFormClassesCli(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TGroupBox* gbMulta = nullptr;
    ui::TDBValueComboBox* cbTipoMulta = nullptr;
    ui::TLabel* lbMulta = nullptr;
    ui::TDBEdit* edMulta = nullptr;
    ui::TPanel* pnMulta = nullptr;   // the fine tiers (GrdDetalhe)
    ui::TSplitter* Splitter1 = nullptr;
    ui::TGroupBox* gbJuros = nullptr;
    ui::TDBValueComboBox* cbTipoJuros = nullptr;
    ui::TLabel* lbJuros = nullptr;
    ui::TDBEdit* edJuros = nullptr;
    ui::TDBEdit* edCarencia = nullptr;
    ui::TDBGrid* grdJuros = nullptr;
    db::TDataSource dsJuros;

    TDMClassesCliente* DMClasses() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // Shows what each kind needs and sizes the two boxes.
    void Reorganizar();

private:
    void montar();
};

void RegistrarClassesCli();

}  // namespace quarv
