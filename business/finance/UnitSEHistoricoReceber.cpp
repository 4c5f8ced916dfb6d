/*
 * Turns the choices of one window into the parameters of either of two receivables reports. The
 * constructor builds the controls, wires the two grouping boxes to their click methods and ends in
 * NovaSelecao. VisualizaImprime validates the period, reads the dates the period frame keeps in
 * FDataInicial and FDataFinal, and picks the report by the position in rgTipoRelatorio. Nothing
 * here is stored between runs.
 */
#include "business/finance/UnitSEHistoricoReceber.h"

#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

TFormSEHistoricoReceber::TFormSEHistoricoReceber(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEHistoricoReceber");
    SetCaption("Histórico de contas a receber");
    SetClientWidth(580);
    SetClientHeight(340);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 6;
    // Created before the debtor frame because Inicializar needs it for the lookup; the form frees
    // it in its destructor.
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    FrameDevedor = new TFrameFiltroCampoEstrangeiro(this);
    FrameDevedor->Dispor(sb, "FrameDevedor", 8, y, 400);
    FrameDevedor->Inicializar("Devedor", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    y += FrameDevedor->Height() + 6;
    // Takes the current y by reference, which is why revenue and group end up side by side: y
    // moves on after both are placed.
    auto filtro = [&](const char* nome, const char* titulo, const char* campo, int x) {
        return QuadroFiltroCampo(this, sb, nome, titulo, "RECEBER", campo, x, y, 200);
    };
    FrameReceita = filtro("FrameReceita", "Receita", "RECEITA", 8);
    FrameGrupo = filtro("FrameGrupo", "Grupo", "GRUPO", 216);
    y += FrameReceita->Height() + 6;
    chkAgruparReceitaGrupo =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparReceitaGrupo", 8, y, 200, 17, "Agupar por receita/grupo");
    chkAgruparDevedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparDevedor", 216, y, 200, 17, "Agrupar por devedor");
    // The starting grouping is set here and not in NovaSelecao, before the handlers exist, so no
    // click code runs for it.
    chkAgruparDevedor->SetChecked(true);
    chkAgruparReceitaGrupo->OnClick = [this](ui::TObject*) { chkAgruparReceitaGrupoClick(); };
    chkAgruparDevedor->OnClick = [this](ui::TObject*) { chkAgruparDevedorClick(); };
    y += 24;
    rgTipoRelatorio = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoRelatorio", 8, y, 300, 44, "Tipo do relatório");
    rgTipoRelatorio->SetColumns(2);
    // The order matters: VisualizaImprime takes index 1 as the simplified report.
    rgTipoRelatorio->Items().Add("Completo");
    rgTipoRelatorio->Items().Add("Simplificado");
    NovaSelecao();
}

TFormSEHistoricoReceber::~TFormSEHistoricoReceber() { ui::Free(FDMPessoas); }

void TFormSEHistoricoReceber::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameDevedor->Limpar();
    FrameReceita->Limpar();
    FrameGrupo->Limpar();
    rgTipoRelatorio->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEHistoricoReceber::chkAgruparDevedorClick() {
    // Acts when the box becomes ticked and not when it is cleared. Clearing the partner can raise
    // the partner's click, but that finds Checked false and stops, so no guard flag is needed.
    if (chkAgruparDevedor->Checked()) chkAgruparReceitaGrupo->SetChecked(false);
}

void TFormSEHistoricoReceber::chkAgruparReceitaGrupoClick() {
    if (chkAgruparReceitaGrupo->Checked()) chkAgruparDevedor->SetChecked(false);
}

// Revenue and group go as bound texts (empty for any).
void TFormSEHistoricoReceber::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    // With both groupings off this sends 1, the same value as grouping by revenue and group.
    AdicionarParametro(p, "TIPO", rtl::Variant(chkAgruparDevedor->Checked() ? 0 : 1));
    AdicionarParametro(p, "DEVEDOR", rtl::Variant(FrameDevedor->GetCodigo()));
    AdicionarParametro(p, "RECEITA", rtl::Variant(rtl::Trim(FrameReceita->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(FrameGrupo->Text())));
    // Both reports receive the same parameter list, so a parameter renamed here has to be renamed
    // in both. Index 0 or no selection gives "Receber5".
    ExecutarRelatorio(Sender, rgTipoRelatorio->ItemIndex() == 1 ? "Receber7" : "Receber5", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoHistoricoReceber() {
    RegistrarTela<TFormSEHistoricoReceber>("HistricodeContasaReceber1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
