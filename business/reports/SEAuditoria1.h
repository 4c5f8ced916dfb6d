#pragma once
// "Auditoria - Seleção": the change-log entries of the registers (who
// included, changed or deleted which record of which table, when and why),
// by period, table, user and kind ("Auditoria1").
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TFrameFiltroFuncionario;
class TframeFiltroDataIniFin;

class TFSEAuditoria1 : public TFormMSelecRel {
public:
    explicit TFSEAuditoria1(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TComboBox* cbTabela = nullptr;
    TFrameFiltroFuncionario* FrameUsuario = nullptr;
    ui::TGroupBox* gbTipo = nullptr;
    ui::TCheckBox *chkInclusao = nullptr, *chkExclusao = nullptr, *chkAlteracao = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The kinds ticked, one letter a line ("I", "E", "A").
    std::string ListaTipos() const;
    TParametroArray Parametros() const;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

}  // namespace quarv
