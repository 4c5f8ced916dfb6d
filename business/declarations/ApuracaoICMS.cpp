/*
 * Builds the edit form of the ICMS assessment and passes the user's actions on to its data module.
 * The constructors call montar, which creates the pages and binds their controls to the form's
 * data sources; FormCreate links those sources to the module's datasets. Button clicks call
 * methods of the module through DMApuracao, and the results come back to the screen by way of the
 * data sources. The state and data handlers of the main source decide what may be edited, so the
 * detail pages follow the edit state of the assessment itself.
 */
#include "business/declarations/ApuracaoICMS.h"

#include "business/declarations/ApuracaoICMSDados.h"
#include "common/MenuPrincipal.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// The base constructor runs first, and montar relies on it: the scroll box, the page control and
// the detail grid used there belong to the base form and must already exist.
TFormApuracaoICMS::TFormApuracaoICMS(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
TFormApuracaoICMS::TFormApuracaoICMS(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Places the controls in code, page by page. Names are set along with them, and the members kept,
// such as edMes or fbAjustes, are those that handlers need later.
void TFormApuracaoICMS::montar() {
    SetName("FormApuracaoICMS");
    SetCaption("Apuração do ICMS");
    SetClientWidth(880);
    SetClientHeight(540);
    ui::TScrollBox* sb = SBEdicao;
    RotuloCadastro(*this, sb, "lbPeriodo", "Período da apuração", 8, 8);
    // The two dates are for display only; the user enters the month and the year beside them.
    CampoCadastro(*this, sb, "edDataInicial", "De", "DATA_INICIAL", 8, 40, 90)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edDataFinal", "a", "DATA_FINAL", 106, 40, 90)->SetReadOnly(true);
    edMes = CampoNumeroCadastro(*this, sb, "edMes", "Mês de referência", "MES", 220, 40, 60);
    edAno = CampoNumeroCadastro(*this, sb, "edAno", "Ano", "ANO", 340, 40, 70);
    // The second text of each pair is what goes into TIPO_APURACAO. DSLocalDataChange compares
    // that number with taOperacoesProprias to decide whether the UF field is open.
    rgTipoApuracao = CaixaOpcoesCadastro(*this, sb, "rgTipoApuracao", "Tipo de apuração", "TIPO_APURACAO",
                                         {{"ICMS Operações Próprias", "0"},
                                          {"ICMS Diferencial de Alíquota", "1"},
                                          {"ICMS FCP", "2"},
                                          {"ICMS Substituição Tributária", "3"}},
                                         8, 84, 420, 66);
    rgTipoApuracao->SetColumns(2);
    edUF = CampoCadastro(*this, sb, "edUF", "UF", "UF", 440, 104, 40);
    CampoCadastro(*this, sb, "edSaldoAnterior", "Saldo credor anterior", "SALDO_ANTERIOR", 520, 104, 120);

    // Takes the member pointer by reference, so the created box is stored in the form and can
    // serve as the parent of the fields that follow.
    auto grupo = [&](ui::TGroupBox*& g, const char* nome, const char* titulo, int x) {
        g = ui::Place<ui::TGroupBox>(sb, this, nome, x, 160, 360, 230, titulo);
    };
    grupo(gbDebitos, "gbDebitos", "Débitos do Período", 8);
    grupo(gbCreditos, "gbCreditos", "Créditos do Período", 380);
    // These fields only show amounts that the data module works out. DSLocal is passed explicitly,
    // and the field is made read-only so that a total cannot be typed over.
    auto valor = [&](ui::TGroupBox* g, const char* nome, const char* rotulo, const char* campo, int x, int y) {
        CampoCadastro(*this, g, nome, rotulo, &DSLocal, campo, x, y, 150)->SetReadOnly(true);
    };
    valor(gbDebitos, "edTotalDebitos", "Total dos débitos", "TOTAL_DEBITOS", 8, 36);
    valor(gbDebitos, "edAjustesDebito", "Ajustes a débito", "AJUSTES_DEBITO", 180, 36);
    valor(gbDebitos, "edTotalAjustesDebito", "Total de ajustes a débito", "TOTAL_AJUSTES_DEBITO", 8, 84);
    valor(gbDebitos, "edEstornosCredito", "Estorno de créditos", "ESTORNOS_CREDITO", 180, 84);
    valor(gbDebitos, "edDebitosEspeciais", "Débitos especiais", "DEBITOS_ESPECIAIS", 8, 132);
    valor(gbDebitos, "edDebitosFCP", "Débitos FCP", "DEBITOS_FCP", 180, 132);
    btnRecalcularDebitos = ui::Place<ui::TButton>(gbDebitos, this, "btnRecalcularDebitos", 8, 172, 100, 25, "Recalcular");
    btnRecalcularDebitos->SetHint("Recalcular");
    valor(gbCreditos, "edTotalCreditos", "Total dos créditos", "TOTAL_CREDITOS", 8, 36);
    valor(gbCreditos, "edAjustesCredito", "Ajustes a crédito", "AJUSTES_CREDITO", 180, 36);
    valor(gbCreditos, "edTotalAjustesCredito", "Total de ajustes a crédito", "TOTAL_AJUSTES_CREDITO", 8, 84);
    valor(gbCreditos, "edEstornosDebito", "Estorno de débitos", "ESTORNOS_DEBITO", 180, 84);
    valor(gbCreditos, "edCreditosFCP", "Créditos FCP", "CREDITOS_FCP", 8, 132);
    btnRecalcularCreditos =
        ui::Place<ui::TButton>(gbCreditos, this, "btnRecalcularCreditos", 8, 172, 100, 25, "Recalcular");
    btnRecalcularCreditos->SetHint("Recalcular");
    // The step of 184 leaves 24 between fields 160 wide, which puts the four at 8, 192, 376 and
    // 560.
    int x = 8;
    for (const auto& [nome, rotulo, campo] :
         {std::tuple{"edSaldoApurado", "Saldo apurado", "SALDO_APURADO"},
          std::tuple{"edDeducoes", "Deduções", "TOTAL_DEDUCOES"},
          std::tuple{"edICMSRecolher", "ICMS a recolher", "ICMS_RECOLHER"},
          std::tuple{"edSaldoFinal", "Saldo credor a transportar", "SALDO_FINAL"}}) {
        CampoCadastro(*this, sb, nome, rotulo, campo, x, 404, 160)->SetReadOnly(true);
        x += 184;
    }
    // The click handlers on these pages run their work inside MostrandoErro, because the module's
    // methods report a refusal by throwing.
    btnRecalcularDebitos->OnClick = [this](ui::TObject*) { MostrandoErro([this] { DMApuracao().RecalcularDebitos(); }); };
    btnRecalcularCreditos->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMApuracao().RecalcularCreditos(); });
    };

    // The adjustments (the register's detail grid) on a page of their own.
    tsAjustes = new ui::TTabSheet(this);
    tsAjustes->SetName("tsAjustes");
    tsAjustes->SetCaption("&2 Ajustes / Benefícios / Incentivos");
    tsAjustes->SetPageControl(PCEdicao);
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(tsAjustes);
    // The alignment has to go first: an aligned grid would take its size from the page and ignore
    // the bounds set next.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(16, 16, 720, 150);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe, {{"AJUSTE", 90}, {"DESCRICAO_AJUSTE", 300}, {"DESCRICAO", 200}, {"VALOR", 90}});
    // The current adjustment in its own fields, with its small buttons.
    ui::TWinControl* a = tsAjustes;
    RotuloCadastro(*this, a, "lbAjuste", "Ajuste do ICMS:", 16, 172);
    // Stores CODIGO10 in the AJUSTE field of the current adjustment while listing
    // CODIGO_DESCRICAO. The grid above and these fields share DsDetalhe, so both always show the
    // same row.
    cbAjuste = ui::Place<ui::TDBLookupComboBox>(a, this, "cbAjuste", 16, 188, 300, 21);
    cbAjuste->SetListSource(&dsTipoAjusteICMS);
    cbAjuste->SetKeyField("CODIGO10");
    cbAjuste->SetListField("CODIGO_DESCRICAO");
    cbAjuste->SetDataSource(&DsDetalhe);
    cbAjuste->SetDataField("AJUSTE");
    CampoCadastro(*this, a, "edDescricaoAjuste", "Descrição complementar:", &DsDetalhe, "DESCRICAO", 324, 172, 200);
    CampoCadastro(*this, a, "edValorAjuste", "Valor R$:", &DsDetalhe, "VALOR", 532, 172, 90);
    nvAjuste = ui::Place<ui::TDBNavigator>(a, this, "nvAjuste", 630, 186, 54, 25);
    // The set of visible buttons is a bit mask with one bit per button; only post and cancel are
    // shown, as the other actions have their own buttons beside it.
    nvAjuste->SetVisibleButtons((1u << ui::nbPost) | (1u << ui::nbCancel));
    // Hints go by button position, hidden buttons included. The seven empty texts stand for first,
    // prior, next, last, insert, delete and edit.
    nvAjuste->SetHints({"", "", "", "", "", "", "", "Gravar", "Cancelar"});
    nvAjuste->SetDataSource(&DsDetalhe);
    fbAjustes = ColocarFrame<TFrameBotoesEdicaoPeq>(a, this, "fbAjustes", 690, 187);
    // Copied into both click handlers, since this local is gone by the time they run. CanFocus is
    // asked first because setting the focus to a control that is hidden or disabled raises an
    // error.
    auto focarAjuste = [this] {
        if (cbAjuste->CanFocus()) cbAjuste->SetFocus();
    };
    // The focus moves only after NovoAjuste has returned, so a refusal leaves it where it was.
    fbAjustes->OnNovoClick = [this, focarAjuste](ui::TObject*) {
        MostrandoErro([&] {
            DMApuracao().NovoAjuste();
            focarAjuste();
        });
    };
    fbAjustes->OnAlterarClick = [this, focarAjuste](ui::TObject*) {
        MostrandoErro([&] {
            DMApuracao().AlterarAjuste();
            focarAjuste();
        });
    };
    fbAjustes->OnExcluirClick = [this](ui::TObject*) { MostrandoErro([this] { DMApuracao().ExcluirAjuste(); }); };
    // The processes or the fiscal documents of the current adjustment.
    tabAjuste = ui::Place<ui::TTabSet>(tsAjustes, this, "tabAjuste", 16, 222, 720, 24);
    tabAjuste->Tabs().Add("Processos");
    tabAjuste->Tabs().Add("Documentos Fiscais");
    tabAjuste->TabsChanged();
    // This grid and the documents grid below occupy the same rectangle, and the tab set shows one
    // of them at a time.
    grdProcessos = GradeCadastro(*this, tsAjustes, "grdProcessos", &dsAjusteProcessos,
                                 {{"NUMERO_DA", "Doc. Arrecadação Nº", 130},
                                  {"NUMERO_PROCESSO", "Processo Nº", 110},
                                  {"ORIGEM_PROCESSO", "Origem", 130},
                                  {"DESCRICAO", "Descrição", 150},
                                  {"COMPLEMENTO", "Descrição Complementar", 180}},
                                 16, 246, 720, 150);
    for (const auto& [valor, nome] : OrigensProcessoAjuste())
        grdProcessos->Columns()[2]->PickList.Add(valor + " - " + nome);
    grdDocumentosAjuste = GradeCadastro(*this, tsAjustes, "grdDocumentosAjuste", &dsAjusteDF,
                                        {{"PESSOA", "Participante", 80},
                                         {"NOME_PESSOA", "Nome", 170},
                                         {"MODELO", "Modelo", 50},
                                         {"SERIE", "Série", 40},
                                         {"SUBSERIE", "Subsérie", 60},
                                         {"NUMERO", "Número", 70},
                                         {"DATA_EMISSAO", "Emissão", 80},
                                         {"COD_ITEM", "Cód. Item", 80},
                                         {"VALOR", "Valor R$", 80}},
                                        16, 246, 720, 150);
    // Hidden from the start to agree with the first tab; from then on the tab set's OnChange swaps
    // the two.
    grdDocumentosAjuste->SetVisible(false);
    for (ui::TDBGrid* g : {grdProcessos, grdDocumentosAjuste})
        g->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                      ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    // Tab positions decide which grid is visible, so the order in which the tabs were added
    // matters: 0 is the processes, 1 the fiscal documents.
    tabAjuste->OnChange = [this](ui::TObject*) {
        grdProcessos->SetVisible(tabAjuste->TabIndex() == 0);
        grdDocumentosAjuste->SetVisible(tabAjuste->TabIndex() == 1);
    };
    tabAjuste->SetTabIndex(0);
    // The adjustments of a change of taxation of the stock (CST 00 / 60).
    btnRecalcularAjustes = ui::Place<ui::TButton>(tsAjustes, this, "btnRecalcularAjustes", 16, 404, 100, 25, "Recalcular");
    btnRecalcularAjustes->SetHint("Recalcular os ajustes da alteração de tributação do estoque do ano anterior");
    // Starts disabled; DSLocalStateChange enables it while the assessment is being edited and
    // disables it again afterwards.
    btnRecalcularAjustes->SetEnabled(false);
    btnRecalcularAjustes->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMApuracao().RecalcularAjustesTributacao(); });
    };

    tsICMSRecolher = new ui::TTabSheet(this);
    tsICMSRecolher->SetName("tsICMSRecolher");
    tsICMSRecolher->SetCaption("&3 ICMS a Recolher");
    tsICMSRecolher->SetPageControl(PCEdicao);
    grdICMSRecolher = GradeCadastro(*this, tsICMSRecolher, "grdICMSRecolher", &dsICMSRecolher,
                                    {{"OBRIGACAO", "Cód. obrigação", 90},
                                     {"DESCRICAO_OBRIGACAO", "Obrigação", 230},
                                     {"DATA_VENCIMENTO", "Vencimento", 90},
                                     {"CODIGO_RECEITA", "Cód. receita", 90},
                                     {"MES_REFERENCIA", "Mês de referência", 110},
                                     {"VALOR", "Valor R$", 90}},
                                    16, 16, 720, 170);
    // The list only shows; the fields below edit the current obligation.
    grdICMSRecolher->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                                ui::dgRowLines | ui::dgRowSelect);
    ui::TWinControl* r = tsICMSRecolher;
    RotuloCadastro(*this, r, "lbObrigacaoICMS", "* Cód. obrigação:", 16, 194);
    // The combo writes the obligation's CODIGO into OBRIGACAO and lists its description. Its list
    // comes from dsObrigacaoICMS, while the value belongs to the current row of dsICMSRecolher.
    cbObrigacaoICMS = ui::Place<ui::TDBLookupComboBox>(r, this, "cbObrigacaoICMS", 16, 210, 360, 21);
    cbObrigacaoICMS->SetListSource(&dsObrigacaoICMS);
    cbObrigacaoICMS->SetKeyField("CODIGO");
    cbObrigacaoICMS->SetListField("DESCRICAO");
    cbObrigacaoICMS->SetDataSource(&dsICMSRecolher);
    cbObrigacaoICMS->SetDataField("OBRIGACAO");
    CampoCadastro(*this, r, "edVencimentoICMS", "* Vencimento:", &dsICMSRecolher, "DATA_VENCIMENTO", 392, 194, 100);
    CampoCadastro(*this, r, "edCodigoReceitaICMS", "* Cód. receita:", &dsICMSRecolher, "CODIGO_RECEITA", 508, 194, 100);
    CampoCadastro(*this, r, "edMesReferenciaICMS", "* Mês de referência:", &dsICMSRecolher, "MES_REFERENCIA", 624, 194,
                  110);
    CampoCadastro(*this, r, "edNumeroProcessoICMS", "Número do processo:", &dsICMSRecolher, "NUMERO_PROCESSO", 16, 240,
                  130);
    RotuloCadastro(*this, r, "lbOrigemProcessoICMS", "Origem do processo:", 162, 240);
    cbOrigemProcesso = ui::Place<ui::TDBValueComboBox>(r, this, "cbOrigemProcesso", 162, 256, 150, 21);
    // Items and values are matched by position, so each pass must add to both lists. Choosing
    // "Justiça Estadual" stores 2 and "Outros" stores 9; the numbers are not consecutive, so the
    // position itself cannot be stored.
    for (const auto& [item, valor] : {std::pair{"", ""}, std::pair{"Sefaz", "0"}, std::pair{"Justiça Federal", "1"},
                                      std::pair{"Justiça Estadual", "2"}, std::pair{"Outros", "9"}}) {
        cbOrigemProcesso->Items().Add(item);
        cbOrigemProcesso->Values().Add(valor);
    }
    cbOrigemProcesso->SetDataSource(&dsICMSRecolher);
    cbOrigemProcesso->SetDataField("ORIGEM_PROCESSO");
    CampoCadastro(*this, r, "edDescricaoProcessoICMS", "Descrição do processo:", &dsICMSRecolher, "DESCRICAO", 328, 240,
                  280);
    CampoCadastro(*this, r, "edValorICMSRecolher", "* Valor R$:", &dsICMSRecolher, "VALOR", 624, 240, 110);
    CampoCadastro(*this, r, "edComplementoICMS", "Descrição complementar:", &dsICMSRecolher, "COMPLEMENTO", 16, 286, 592);
    RotuloCadastro(*this, r, "lbCampoObrigatorioICMS", "* Campo obrigatório", 16, 334);
    // Like grupo above, this fills the member through a reference, because the click handlers are
    // attached to the members afterwards.
    auto botao = [&](ui::TButton*& b, const char* nome, const char* texto, int x) {
        b = ui::Place<ui::TButton>(r, this, nome, x, 356, 80, 25, texto);
        b->SetHint(texto);
    };
    botao(btnNovoICMSRecolher, "btnNovoICMSRecolher", "Novo", 16);
    botao(btnAlterarICMSRecolher, "btnAlterarICMSRecolher", "Alterar", 102);
    botao(btnExcluirICMSRecolher, "btnExcluirICMSRecolher", "Excluir", 188);
    // After a new obligation is started the cursor goes to its first field, provided the page is
    // in a state to take the focus.
    btnNovoICMSRecolher->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            DMApuracao().NovoICMSRecolher();
            if (cbObrigacaoICMS->CanFocus()) cbObrigacaoICMS->SetFocus();
        });
    };
    btnAlterarICMSRecolher->OnClick = [this](ui::TObject*) { MostrandoErro([this] { DMApuracao().AlterarICMSRecolher(); }); };
    btnExcluirICMSRecolher->OnClick = [this](ui::TObject*) { MostrandoErro([this] { DMApuracao().ExcluirICMSRecolher(); }); };
    montarCIAP();
    // The adjustments page hands the focus to its buttons.
    auto mudar = PCEdicao->OnChange;
    PCEdicao->OnChange = [this, mudar](ui::TObject* s) {
        if (mudar) mudar(s);
        if (PCEdicao->ActivePage() == tsAjustes && fbAjustes->CanFocus()) fbAjustes->SetFocus();
    };
}

// The cast is unchecked: it holds because CriarDM creates this type, and a module passed to the
// constructor must be of it too. It must not be called while FDM is null, which is why the data
// source handlers test that first.
TDMApuracaoICMS& TFormApuracaoICMS::DMApuracao() const { return *static_cast<TDMApuracaoICMS*>(FDM); }

// The form is passed as owner of the module.
TDMCadastro* TFormApuracaoICMS::CriarDM() { return ui::New<TDMApuracaoICMS>(this); }

void TFormApuracaoICMS::FormCreate(ui::TObject* Sender) {
    // The base version has to run first: the lines below reach through FDM, which must be set by
    // the time it returns.
    TFormMCadastro1xN::FormCreate(Sender);
    // The controls were bound to these sources in montar, so linking a dataset here brings all the
    // controls of that source to life at once.
    DsDetalhe.SetDataSet(&DMApuracao().TabelaDetalhe);
    dsICMSRecolher.SetDataSet(&DMApuracao().dstICMSRecolher);
    dsObrigacaoICMS.SetDataSet(&DMApuracao().qryObrigacaoICMS);
    dsTipoAjusteICMS.SetDataSet(&DMApuracao().qryTipoAjusteICMS);
    dsAjusteProcessos.SetDataSet(&DMApuracao().dstAjusteProcessos);
    dsAjusteDF.SetDataSet(&DMApuracao().dstAjusteDF);
    dsApuracaoCIAP.SetDataSet(&DMApuracao().dstApuracaoCIAP);
    dsMovimentacaoCIAP.SetDataSet(&DMApuracao().dstMovimentacaoCIAP);
    dsMovimentacaoCIAP_OC.SetDataSet(&DMApuracao().dstMovimentacaoCIAP_OC);
    dsMovimentacaoCIAP_DF.SetDataSet(&DMApuracao().dstMovimentacaoCIAP_DF);
}

void TFormApuracaoICMS::AoEntrarEdicao() {
    // The main page is brought up before the focus is moved, since a field on a page that is not
    // showing cannot take it.
    PCEdicao->SetActivePage(TSPrincipal);
    if (edMes->CanFocus()) edMes->SetFocus();
}

// Follows the main table in and out of editing. The details have no edit state of their own to go
// by, so everything they allow is derived from the assessment's state.
void TFormApuracaoICMS::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    // The event can arrive while there is no module yet, and DMApuracao would then dereference a
    // null pointer.
    if (!FDM) return;
    const db::TDataSetState s = DMApuracao().TabelaPrincipal.State();
    const bool editando = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
    // With AutoEdit on, typing in a linked control puts its dataset into edit mode. Turning it off
    // outside an edit keeps the adjustments, processes, obligations and CIAP rows from being
    // changed by mere typing.
    DsDetalhe.AutoEdit = editando;
    btnRecalcularAjustes->SetEnabled(editando);
    dsICMSRecolher.AutoEdit = dsAjusteProcessos.AutoEdit = dsAjusteDF.AutoEdit = editando;
    for (db::TDataSource* d : {&dsApuracaoCIAP, &dsMovimentacaoCIAP, &dsMovimentacaoCIAP_OC, &dsMovimentacaoCIAP_DF})
        d->AutoEdit = editando;
}

void TFormApuracaoICMS::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // A null Field means the whole record changed, for instance after moving to another
    // assessment, so the UF state is worked out again. A change to a single field matters only
    // when it is TIPO_APURACAO.
    if (!FDM || (Field && Field->FieldName() != "TIPO_APURACAO")) return;
    // The state belongs to the DIFAL, FCP and ICMS-ST assessments only.
    db::TDataSet& t = DMApuracao().TabelaPrincipal;
    // Active is tested first, so a closed table simply disables the field and its columns are not
    // read.
    edUF->SetEnabled(t.Active() && t.FieldByName("TIPO_APURACAO")->AsInteger() != taOperacoesProprias);
}

}  // namespace quarv
