/*
 * Builds the IPI assessment window and ties it to its data module: a main page with month, year
 * and totals, and a consolidation page with rows by CFOP and CST above the adjustments grid. Both
 * constructors run montar, which creates controls and handlers; the two child data sources get
 * their datasets later, in FormCreate. The window does no arithmetic: buttons and grids change
 * datasets of TDMApuracaoIPI, whose events keep the totals. Editing the child rows depends on the
 * main record being in edit, which DSLocalStateChange applies to the sources and the buttons check
 * at each click.
 */
#include "business/declarations/ApuracaoIPI.h"

#include "business/declarations/ApuracaoIPIDados.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"

namespace quarv {

TFormApuracaoIPI::TFormApuracaoIPI(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
TFormApuracaoIPI::TFormApuracaoIPI(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Nothing here reads the data module at once: the lambdas call DMApuracao() only when they run, so
// this can be called from a constructor.
void TFormApuracaoIPI::montar() {
    SetName("FormApuracaoIPI");
    SetCaption("Apuração do IPI");
    SetClientWidth(820);
    SetClientHeight(500);
    ui::TScrollBox* sb = SBEdicao;
    RotuloCadastro(*this, sb, "lbPeriodo", "Período da Apuração", 8, 8);
    // The dates are shown but not typed; the user picks the period through the month and year
    // fields.
    CampoCadastro(*this, sb, "edDataInicial", "De", "DATA_INICIAL", 8, 32, 90)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edDataFinal", "a", "DATA_FINAL", 106, 32, 90)->SetReadOnly(true);
    RotuloCadastro(*this, sb, "lbMes", "Mês de Referência", 220, 16);
    cbMes = ui::Place<ui::TDBValueComboBox>(sb, this, "cbMes", 220, 32, 110, 21);
    cbMes->SetStyle(ui::csDropDownList);
    for (const char* m : {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
        cbMes->Items().Add(m);
    // Items and Values pair up by position, so the names must stay in calendar order: "Março" is
    // third and stores 3 in MES.
    for (int i = 1; i <= 12; ++i) cbMes->Values().Add(std::to_string(i));
    cbMes->SetDataSource(&DSLocal);
    cbMes->SetDataField("MES");
    CampoNumeroCadastro(*this, sb, "edAno", "Ano", "ANO", 340, 32, 70);
    CampoCadastro(*this, sb, "edSaldoAnterior", "Saldo Credor Anterior", "SALDO_ANTERIOR", 8, 84, 150);
    auto* g = ui::Place<ui::TGroupBox>(sb, this, "gbApuracao", 8, 136, 520, 190, "Apuração");
    int i = 0;
    for (const auto& [nome, rotulo, campo] :
         {std::tuple{"edTotalDebitos", "Total dos Débitos", "TOTAL_DEBITOS"},
          std::tuple{"edOutrosDebitos", "Outros Débitos", "OUTROS_DEBITOS"},
          std::tuple{"edTotalCreditos", "Total dos Créditos", "TOTAL_CREDITOS"},
          std::tuple{"edOutrosCreditos", "Outros Créditos", "OUTROS_CREDITOS"},
          std::tuple{"edValorRecolher", "IPI a Recolher", "VALOR_RECOLHER"},
          std::tuple{"edSaldoTransportar", "Saldo Credor a Transportar", "SALDO_TRANSPORTAR"}}) {
        // Fills two columns, left to right: i = 3 gives x = 8 + 250 = 258 and y = 24 + 48 = 72,
        // the right box of the second row.
        CampoCadastro(*this, g, nome, rotulo, &DSLocal, campo, 8 + (i % 2) * 250, 24 + (i / 2) * 48, 160)
            ->SetReadOnly(true);
        ++i;
    }
    btnRecalcular = ui::Place<ui::TButton>(sb, this, "btnRecalcular", 8, 340, 150, 25, "Recalcular apuração");
    // Outside an edit or insert of the main record RecalcularApuracao returns without doing
    // anything, so a click then has no effect.
    btnRecalcular->OnClick = [this](ui::TObject*) { MostrandoErro([this] { DMApuracao().RecalcularApuracao(); }); };

    tsConsolidacao = new ui::TTabSheet(this);
    tsConsolidacao->SetName("tsConsolidacao");
    tsConsolidacao->SetCaption("&2 Consolidação dos Valores");
    tsConsolidacao->SetPageControl(PCEdicao);
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(tsConsolidacao);
    // The alignment is cleared first, because an aligned control would have its bounds set by its
    // parent.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(16, 16, 660, 100);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe,
                    {{"CFOP", 70}, {"CST", 50}, {"VALOR_CONTABIL", 130}, {"BASE_CALCULO", 130}, {"VALOR_IPI", 120}});
    // The current consolidation row in its own fields.
    ui::TWinControl* c = tsConsolidacao;
    CampoCadastro(*this, c, "edCFOP", "CFOP:", &DsDetalhe, "CFOP", 16, 122, 70);
    RotuloCadastro(*this, c, "lbCST", "CST:", 100, 122);
    cbCST = ui::Place<ui::TDBValueComboBox>(c, this, "cbCST", 100, 138, 300, 21);
    cbCST->SetStyle(ui::csDropDownList);
    for (const char* cst : {"", "00 - Entrada com recuperação de crédito", "01 - Entrada tributada com alíquota zero",
                            "02 - Entrada isenta", "03 - Entrada não-tributada", "04 - Entrada imune",
                            "05 - Entrada com suspensão", "49 - Outras entradas", "50 - Saída tributada",
                            "51 - Saída tributada com alíquota zero", "52 - Saída isenta", "53 - Saída não-tributada",
                            "54 - Saída imune", "55 - Saída com suspensão", "99 - Outras saídas"}) {
        cbCST->Items().Add(cst);
        // Only the two-digit code goes to the table: "50 - Saída tributada" stores "50". A new
        // entry must therefore begin with its code.
        cbCST->Values().Add(std::string(cst).substr(0, std::string(cst).empty() ? 0 : 2));
    }
    cbCST->SetDataSource(&DsDetalhe);
    cbCST->SetDataField("CST");
    CampoCadastro(*this, c, "edValorContabilIPI", "Valor Contábil R$:", &DsDetalhe, "VALOR_CONTABIL", 16, 166, 130);
    CampoCadastro(*this, c, "edBaseCalculoIPI", "Base de Cálculo R$:", &DsDetalhe, "BASE_CALCULO", 160, 166, 130);
    CampoCadastro(*this, c, "edValorIPI", "Valor do IPI R$:", &DsDetalhe, "VALOR_IPI", 304, 166, 130);
    nvConsolidacao = ui::Place<ui::TDBNavigator>(c, this, "nvConsolidacao", 416, 136, 54, 25);
    nvConsolidacao->SetVisibleButtons((1u << ui::nbPost) | (1u << ui::nbCancel));
    // Hints follow the navigator's button order, hidden buttons included, so the two texts sit at
    // positions 7 and 8, those of nbPost and nbCancel.
    nvConsolidacao->SetHints({"", "", "", "", "", "", "", "Gravar", "Cancelar"});
    nvConsolidacao->SetDataSource(&DsDetalhe);
    fbConsolidacao = ColocarFrame<TFrameBotoesEdicaoPeq>(c, this, "fbConsolidacao", 478, 137);
    // They act while the assessment is being edited.
    auto consolidacao = [this]() -> db::TDataSet* {
        db::TDataSet& d = DMApuracao().TabelaDetalhe;
        return db::InEditModes(DMApuracao().TabelaPrincipal.State()) && d.Active() ? &d : nullptr;
    };
    // The helper is captured by value in these handlers, since they outlive montar. A null result
    // means the main record is not being edited or the detail is closed, and the click is ignored.
    fbConsolidacao->OnNovoClick = [this, consolidacao](ui::TObject*) {
        MostrandoErro([&] {
            if (db::TDataSet* d = consolidacao()) {
                d->Append();
                if (cbCST->CanFocus()) cbCST->SetFocus();
            }
        });
    };
    fbConsolidacao->OnAlterarClick = [this, consolidacao](ui::TObject*) {
        MostrandoErro([&] {
            if (db::TDataSet* d = consolidacao(); d && !d->IsEmpty()) {
                d->Edit();
                if (cbCST->CanFocus()) cbCST->SetFocus();
            }
        });
    };
    // Only the row is deleted here; the data module's BeforeDelete takes its IPI out of the
    // totals.
    fbConsolidacao->OnExcluirClick = [consolidacao](ui::TObject*) {
        MostrandoErro([&] {
            if (db::TDataSet* d = consolidacao(); d && !d->IsEmpty()) d->Delete();
        });
    };
    tabAjustes = ui::Place<ui::TTabSet>(c, this, "tabAjustes", 16, 206, 684, 24);
    tabAjustes->Tabs().Add("Ajustes");
    tabAjustes->TabsChanged();
    tabAjustes->SetTabIndex(0);
    grdAjustes = GradeCadastro(*this, tsConsolidacao, "grdAjustes", &dsAjustes,
                               {{"ITEM", "Item", 35},
                                {"TIPO", "Tipo", 125},
                                {"VALOR", "Valor R$", 80},
                                {"COD_AJUSTE", "Cód. Ajuste", 75},
                                {"NUMERO_DOC", "Nº Documento", 90},
                                {"ORIGEM_DOC", "Origem", 150},
                                {"DESCRICAO", "Descrição", 100}},
                               16, 230, 684, 170);
    grdAjustes->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    // Columns are addressed by position in the list above, counted from 0: 1 is TIPO, 3
    // COD_AJUSTE, 5 ORIGEM_DOC. Reordering the columns means changing these indexes. The texts
    // match what the fields' OnGetText shows, and OnSetText reads back the leading digit.
    for (const char* t : {"0 - Ajuste a débito", "1 - Ajuste a crédito"}) grdAjustes->Columns()[1]->PickList.Add(t);
    for (const char* o : {"0 - Processo Judicial", "1 - Processo Administrativo", "2 - PER/DCOMP", "9 – Outros"})
        grdAjustes->Columns()[5]->PickList.Add(o);
    // One click opens the editor in columns that have a list. CanEditCell keeps it shut when the
    // grid does not accept editing.
    grdAjustes->OnCellClick = [this](ui::TObject*, ui::TColumn* coluna) {
        if (coluna && coluna->PickList.Count() > 0 && grdAjustes->CanEditCell()) grdAjustes->SetEditorMode(true);
    };
    // Each page hands the focus to where its work starts.
    auto mudar = PCEdicao->OnChange;
    // The handler found on the page control is saved in mudar and run first; replacing it without
    // that call would lose what it does.
    PCEdicao->OnChange = [this, mudar](ui::TObject* s) {
        if (mudar) mudar(s);
        if (PCEdicao->ActivePage() == TSPrincipal && cbMes->CanFocus()) cbMes->SetFocus();
        else if (PCEdicao->ActivePage() == tsConsolidacao && fbConsolidacao->CanFocus()) fbConsolidacao->SetFocus();
    };
}

// The cast is unchecked: FDM must be set and must be a TDMApuracaoIPI, also when it comes in
// through the second constructor.
TDMApuracaoIPI& TFormApuracaoIPI::DMApuracao() const { return *static_cast<TDMApuracaoIPI*>(FDM); }

TDMCadastro* TFormApuracaoIPI::CriarDM() { return ui::New<TDMApuracaoIPI>(this); }

// The base runs first, as the lines after it need the data module. The adjustment codes come from
// the database, so their list is filled here and not in montar; clearing it first avoids doubled
// entries.
void TFormApuracaoIPI::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    DsDetalhe.SetDataSet(&DMApuracao().TabelaDetalhe);
    dsAjustes.SetDataSet(&DMApuracao().dstAjustes);
    grdAjustes->Columns()[3]->PickList.Clear();
    grdAjustes->Columns()[3]->PickList.AddStrings(DMApuracao().ListarAjustesIPI());
}

// The page is activated before the focus is set, because a control on a hidden page cannot take
// it.
void TFormApuracaoIPI::AoEntrarEdicao() {
    PCEdicao->SetActivePage(TSPrincipal);
    if (cbMes->CanFocus()) cbMes->SetFocus();
}

void TFormApuracaoIPI::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    // The state can change before there is a data module, and DMApuracao() would then dereference
    // null.
    if (!FDM) return;
    const db::TDataSetState s = DMApuracao().TabelaPrincipal.State();
    const bool editando = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
    // With AutoEdit off, typing in a bound control does not put a child row in edit while the main
    // record is only being browsed.
    DsDetalhe.AutoEdit = editando;
    dsAjustes.AutoEdit = editando;
    grdAjustes->SetReadOnly(!editando);
}

}  // namespace quarv
