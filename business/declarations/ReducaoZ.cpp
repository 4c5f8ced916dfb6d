/*
 * Lays out the edit form for Z reductions and keeps its two print buttons and its detail grid in
 * step with the main table. Both constructors build the controls through montar; FormCreate then
 * binds what needs the data module: the detail source and the printer lookup. From there the data
 * source's change and state events lead to atualizarBotoes, which reads the table afresh instead
 * of keeping a state of its own. The CAT 52 button runs the import on this same data module.
 */
#include "business/declarations/ReducaoZ.h"

#include "business/declarations/ImportacaoCAT52.h"
#include "business/declarations/ReducaoZDados.h"
#include "business/tax/UnitImpFiscais.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormReducaoZ::TFormReducaoZ(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
TFormReducaoZ::TFormReducaoZ(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormReducaoZ::montar() {
    SetName("FormReducaoZ");
    SetCaption("Redução Z");
    SetClientWidth(780);
    SetClientHeight(540);
    ui::TScrollBox* sb = SBEdicao;
    FrameECF = QuadroLabelTop(this, sb, "FrameECF", 8, 8, 420);
    CampoCadastro(*this, sb, "edNrSerie", "Nº de Fabricação", "NR_SERIE", 444, 8, 180)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edData", "Data de Movimento", "DATA", 8, 56, 100);
    CampoCadastro(*this, sb, "edEmissao", "Emissão", "DATAHORA_EMISSAO", 124, 56, 140);
    CampoCadastro(*this, sb, "edVendaBruta", "Venda Bruta R$", "VENDA_BRUTA", 280, 56, 130);
    CampoCadastro(*this, sb, "edGrandeTotal", "Grande Total R$", "GRANDE_TOTAL", 426, 56, 130);
    CampoCadastro(*this, sb, "edCOO", "Contador de Ordem de Operação (COO):", "COO", 8, 100, 90);
    CampoCadastro(*this, sb, "edCRZ", "Contador de Redução Z (CRZ):", "CRZ", 280, 100, 90);
    CampoCadastro(*this, sb, "edCRO", "Contador de Reinício de Operação (CRO):", "CRO", 8, 144, 90);
    CampoCadastro(*this, sb, "edGNF", "GNF", "GNF", 280, 144, 90);
    gbTotalizadores = ui::Place<ui::TGroupBox>(sb, this, "gbTotalizadores", 8, 188, 640, 210,
                                               "TOTALIZADORES PARCIAIS DA REDUÇÃO Z");
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(gbTotalizadores);
    // The alignment is cleared before the bounds are set, since an aligned control takes its size
    // from its parent and would not keep them.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(4, 2, 626, 182);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe,
                    {{"CODIGO_TOTALIZADOR", 90}, {"VALOR", 120}, {"NUMERO_TOTALIZADOR", 80}, {"DESCRICAO_TOTALIZADOR", 260}});
    // Printing on the fiscal printer itself is not done here: the buttons
    // are there, without an action.
    btnSegundaVia = ui::Place<ui::TButton>(sb, this, "btnSegundaVia", 8, 408, 190, 25, "Emitir 2ª via da redução Z");
    btnFitaDetalhe = ui::Place<ui::TButton>(sb, this, "btnFitaDetalhe", 206, 408, 260, 25, "Emitir fita detalhe do dia");
    // DMReducaoZ() is called when the action runs, so FDM need not be set while the controls are
    // being laid out.
    cat52::BotaoImportarCAT52(*this, PnBotoes, 298,
                              [this](const std::string& Arquivo) { ImportarReducoesZCAT52(DMReducaoZ(), Arquivo); });
}

// The cast is unchecked: FDM must be non-null and hold a TDMReducaoZ, also when the module comes
// in through the second constructor.
TDMReducaoZ& TFormReducaoZ::DMReducaoZ() const { return *static_cast<TDMReducaoZ*>(FDM); }

TDMCadastro* TFormReducaoZ::CriarDM() { return ui::New<TDMReducaoZ>(this); }

void TFormReducaoZ::FormCreate(ui::TObject* Sender) {
    // FDM must be set by the time the base returns, as the next line dereferences it.
    TFormMCadastro1xN::FormCreate(Sender);
    DsDetalhe.SetDataSet(&DMReducaoZ().TabelaDetalhe);
    FrameECF->Inicializar("ECF", &DSLocal, "IMPFISCAL_ID", "DESCRICAO_ECF",
                          [this](ui::TObject*) { DMReducaoZ().PesquisarECF(); }, ClasseFormImpFiscais());
    atualizarBotoes();
}

void TFormReducaoZ::AoEntrarEdicao() { FrameECF->SetFocus(); }

void TFormReducaoZ::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    atualizarBotoes();
}

void TFormReducaoZ::atualizarBotoes() {
    // Without a data module there is no table to ask, so the buttons stay as they are.
    if (!FDM) return;
    db::TDataSet& t = DMReducaoZ().TabelaPrincipal;
    // While a record is being edited or inserted, what is on screen is not yet what is stored, so
    // only browsing counts. Active() comes first so that a closed table is not asked for its rows.
    const bool navegando = t.Active() && t.State() == db::TDataSetState::dsBrowse && !t.IsEmpty();
    btnSegundaVia->SetEnabled(navegando);
    btnFitaDetalhe->SetEnabled(navegando);
    // The day stays empty outside browsing, which takes the previous record's date off the
    // caption.
    std::string dia;
    if (navegando) dia = " " + t.FieldByName("DATA")->AsString();
    btnFitaDetalhe->SetCaption("Emitir fita detalhe do dia" + dia);
}

void TFormReducaoZ::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    if (!FDM) return;
    const db::TDataSetState s = DMReducaoZ().TabelaPrincipal.State();
    // Typing in the grid can open a detail row only while the reduction itself is being edited or
    // inserted.
    DsDetalhe.AutoEdit = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
    atualizarBotoes();
}

}  // namespace quarv
