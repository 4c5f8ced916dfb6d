#pragma once
// "Apuração do IPI": the monthly IPI assessment window, its consolidation by
// CFOP and CST ("Recalcular apuração") and its adjustments.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBGrid;
class TDBValueComboBox;
class TDBNavigator;
class TTabSet;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMApuracaoIPI;
class TFrameBotoesEdicaoPeq;

class TFormApuracaoIPI : public TFormMCadastro1xN {
public:
    explicit TFormApuracaoIPI(ui::TComponent* AOwner);
    TFormApuracaoIPI(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBValueComboBox* cbMes = nullptr;   // "Janeiro" .. "Dezembro"
    ui::TButton* btnRecalcular = nullptr;
    ui::TTabSheet* tsConsolidacao = nullptr;
    // The consolidation row being edited.
    ui::TDBValueComboBox* cbCST = nullptr;
    ui::TDBNavigator* nvConsolidacao = nullptr;      // post and cancel
    TFrameBotoesEdicaoPeq* fbConsolidacao = nullptr;  // new, edit, delete
    ui::TTabSet* tabAjustes = nullptr;
    ui::TDBGrid* grdAjustes = nullptr;   // kind, code and origin from lists
    db::TDataSource dsAjustes;

    TDMApuracaoIPI& DMApuracao() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

private:
    void montar();
};

}  // namespace quarv
