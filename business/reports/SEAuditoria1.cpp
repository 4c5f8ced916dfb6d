/*
 * Builds the selection window of the audit report and turns what the user picks into the report's
 * named parameters. The controls are created in the constructor, which ends by resetting them
 * through NovaSelecao. On print or preview, VisualizaImprime checks the period first and then runs
 * "Auditoria1" with the values Parametros collects.
 */
#include "business/reports/SEAuditoria1.h"

#include "common/AcessoDados.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFSEAuditoria1::TFSEAuditoria1(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FSEAuditoria1");
    SetCaption("Auditoria - Seleção");
    SetClientWidth(600);
    SetClientHeight(260);
    auto* sb = SbSelecao;
    // The frame receives the addresses of the two date fields, and Parametros later reads the
    // period from those fields instead of asking the frame.
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = 4 + FramePeriodo->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblTabela", 8, y + 4, 40, 13, "Tabela:");
    cbTabela = ui::Place<ui::TComboBox>(sb, this, "cbTabela", 56, y, 240, 21);
    // The blank entry stands for no table filter. The names after it are read once, while the form
    // is built, but a name can also be typed.
    cbTabela->Items().Add("");
    TDMAcesso acesso(nullptr, GetBancoDados());
    for (const std::string& t : acesso.TabelasComHistorico()) cbTabela->Items().Add(t);
    y += 30;
    FrameUsuario = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameUsuario", 8, y);
    FrameUsuario->SetCaption("Usuário");
    FrameUsuario->SetLiberado(true);
    y += FrameUsuario->Height() + 8;
    gbTipo = ui::Place<ui::TGroupBox>(sb, this, "gbTipo", 8, y, 330, 46, "Tipo");
    chkInclusao = ui::Place<ui::TCheckBox>(gbTipo, this, "chkInclusao", 10, 4, 90, 17, "Inclusão");
    chkExclusao = ui::Place<ui::TCheckBox>(gbTipo, this, "chkExclusao", 110, 4, 90, 17, "Exclusão");
    chkAlteracao = ui::Place<ui::TCheckBox>(gbTipo, this, "chkAlteracao", 210, 4, 100, 17, "Alteração");
    // Comes last because the reset touches the controls created above.
    NovaSelecao();
}

void TFSEAuditoria1::NovaSelecao() {
    FramePeriodo->Limpar();
    cbTabela->SetText("");
    FrameUsuario->Limpar();
    for (ui::TCheckBox* c : {chkInclusao, chkExclusao, chkAlteracao}) c->SetChecked(true);
    TFormMSelecRel::NovaSelecao();
    // The constructor also gets here, before the window is shown, so focus is moved only if the
    // frame can take it.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

// Each letter ends with a line break, the last one too: with Inclusão unticked the result is
// "E\nA\n".
std::string TFSEAuditoria1::ListaTipos() const {
    std::string l;
    if (chkInclusao->Checked()) l += "I\n";
    if (chkExclusao->Checked()) l += "E\n";
    if (chkAlteracao->Checked()) l += "A\n";
    return l;
}

TParametroArray TFSEAuditoria1::Parametros() const {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "USUARIO", rtl::Variant(FrameUsuario->GetCodigo()));
    AdicionarParametro(p, "TABELA", rtl::Variant(cbTabela->Text()));
    AdicionarParametro(p, "LISTA_TIPOS", rtl::Variant(ListaTipos()));
    return p;
}

void TFSEAuditoria1::VisualizaImprime(ui::TObject* Sender) {
    // A refused period ends the method before the report or the inherited step runs.
    if (!FramePeriodo->Validar(true, true)) return;
    ExecutarRelatorio(Sender, "Auditoria1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
