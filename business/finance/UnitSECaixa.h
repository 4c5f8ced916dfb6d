#pragma once
// "Caixa - Seleção": the cash movement of a period (report "Caixa1"), by
// expense, group, kind of entry and responsible.
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TGroupBox;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TframeFiltroCampo;
class TframeFiltroDataIniFin;
class TFrameFiltroFuncionario;

// "Mostrar nome do cedente/destinatário" as last chosen
// ("relatorios.movimento_caixa.mostrar_nome"; missing: the older
// "caixa.historico.mostrar_nome", then written under the new key).
bool MostrarNomeMovimentoCaixa();

class TFormSECaixa : public TFormMSelecRel {
public:
    explicit TFormSECaixa(ui::TComponent* AOwner);

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroCampo* FrameDespesa = nullptr;
    TframeFiltroCampo* FrameGrupo = nullptr;
    ui::TCheckBox* chkAgruparDespesa = nullptr;
    ui::TCheckBox* chkSimplificado = nullptr;
    ui::TGroupBox* gbTipos = nullptr;
    ui::TCheckBox *chkVV = nullptr, *chkRB = nullptr, *chkOC = nullptr, *chkCV = nullptr, *chkPM = nullptr,
                  *chkOD = nullptr, *chkEN = nullptr;
    ui::TPopupMenu* MenuTipos = nullptr;
    ui::TMenuItem* Marcartodos1 = nullptr;
    ui::TMenuItem* Desmarcartodos1 = nullptr;
    TFrameFiltroFuncionario* FrameResponsavel = nullptr;
    ui::TCheckBox* chkAgruparResponsavel = nullptr;
    ui::TGroupBox* gbHistorico = nullptr;
    ui::TCheckBox* chkHistoricoCompleto = nullptr;
    ui::TCheckBox* chkMostrarNome = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The seven kinds of entry, in the order of the report's parameters.
    std::vector<ui::TCheckBox*> Tipos() const;

private:
    rtl::TDateTime FInicial = 0, FFinal = 0;
    void marcarTipos(bool Marcar);
    void agrupamentoClick();
};

// The menu item and the report in the catalogue.
void RegistrarSelecaoCaixa();

}  // namespace quarv
