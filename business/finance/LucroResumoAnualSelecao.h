#pragma once
// "Lucro resumido anual": the sales of a year month by month with their
// cost at the chosen price basis and the profit ("LucroResumoAnual1"); the
// basis and the current-price box remembered per user and database.
#include "framework/UnitMSelecRel.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TLucroResumoAnualSelecaoForm : public TFormMSelecRel {
public:
    explicit TLucroResumoAnualSelecaoForm(ui::TComponent* AOwner);

    ui::TComboBox* cbAno = nullptr;
    ui::TRadioGroup* rgPreco = nullptr;
    ui::TCheckBox* chkUsarCustoAtual = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The INI section of the choices: the form's name, a point and the database's.
    std::string Secao() const;
};

void RegistrarLucroResumoAnual();

}  // namespace quarv
