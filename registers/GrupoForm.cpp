/*
 * Builds the expense-group window on top of the register base. Both constructors run the same
 * layout routine, and the cost-centre panel is bound to its fields later, when the form's create
 * handler runs. A cost-centre search is handed to the data module, so the window never writes the
 * chosen code itself. The hierarchy report needs only a connection and can also run without the
 * window.
 */
#include "registers/GrupoForm.h"

#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioDados.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "registers/CentroCustoForm.h"
#include "registers/GrupoDados.h"

namespace quarv {

TFormGrupo::TFormGrupo(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormGrupo::TFormGrupo(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormGrupo::montar() {
    SetName("FormGrupo");
    SetCaption("Grupo");
    edGrupo = CampoCadastro(*this, SBEdicao, "edGrupo", "Grupo", "GRUPO", 8, 8, 300);
    frameCentroCusto = ColocarFrame<TframeEdicaoCampoEstrangeiroLabelTop>(SBEdicao, this, "frameCentroCusto", 8, 52);
    HierarquiaDespesas1 = new ui::TMenuItem(this);
    HierarquiaDespesas1->SetName("HierarquiaDespesas1");
    HierarquiaDespesas1->SetCaption("Hierarquia de Despesas / Receitas...");
    // FDM is read at the click, so the report uses the connection the module has at that moment,
    // or null without a module.
    HierarquiaDespesas1->OnClick = [this](ui::TObject*) { RelatorioHierarquiaDespesas(FDM ? FDM->FBancoDados : nullptr); };
    MenuRelatorios->Items().Add(HierarquiaDespesas1);
}

void TFormGrupo::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    frameCentroCusto->Inicializar(
        "Centro de Custo", &DSLocal, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
        [this](ui::TObject*) {
            // The cast gives null when the window was handed a module of another class, and the
            // search then does nothing.
            if (auto* dm = dynamic_cast<TDMGrupo*>(FDM)) dm->PesquisarCentroCusto();
        },
        FormCentroCustoPermitido());
}

// Created with the form as its owner.
TDMCadastro* TFormGrupo::CriarDM() { return ui::New<TDMGrupo>(this); }

void TFormGrupo::AoEntrarEdicao() {
    if (edGrupo->CanFocus()) edGrupo->SetFocus();
}

void RelatorioHierarquiaDespesas(db::TIBDatabase* BancoDados) {
    TParametroArray parametros;
    AdicionarParametro(parametros, "INCLUIR_CCUSTO",
                       LerConfiguracaoInt("despesas.hierarquia.incluir_ccusto", 1, true, BancoDados));
    DMRelatorio().Executar("Despesas1", parametros, true);
}

const TTela* ClasseFormGrupo() { return ClasseFormDoMenu("GruposdeDespesas1"); }

}  // namespace quarv
