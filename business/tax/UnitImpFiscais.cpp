/*
 * Builds the fiscal printers window in code and ties its controls to the printer data module. Both
 * constructors end in montar, which fills the base form's scroll box with the fields, the two
 * grids and the buttons. The grids get their datasets later, in FormCreate, because these belong
 * to the data module. From then on DSLocalStateChange lets the grids start an edit only while the
 * printer record itself is being edited or inserted.
 */
#include "business/tax/UnitImpFiscais.h"

#include "business/tax/ImpFiscaisDados.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormImpFiscais::TFormImpFiscais(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
// DM has to be a TDMImpFiscais, since DMImpFiscais casts to that type without checking.
TFormImpFiscais::TFormImpFiscais(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Runs in the constructors, after the base has made SBEdicao and GrdDetalhe. It must not touch the
// data module; fields bind to DSLocal by name only.
void TFormImpFiscais::montar() {
    SetName("FormImpFiscais");
    SetCaption("Impressoras Fiscais");
    SetClientWidth(900);
    SetClientHeight(600);
    ui::TScrollBox* sb = SBEdicao;
    CampoCadastro(*this, sb, "edID", "ID", "IMPFISCAL_ID", 8, 8, 60)->SetReadOnly(true);
    RotuloCadastro(*this, sb, "lbModelo", "Modelo", 76, 8);
    cbModelo = ui::Place<ui::TDBValueComboBox>(sb, this, "cbModelo", 76, 24, 150, 21);
    // A drop-down list takes no free typing, so MODELO can only be set to one of the listed
    // values.
    cbModelo->SetStyle(ui::csDropDownList);
    // Items and Values are parallel lists and must grow together: the third entry shows
    // TextoModelo(3) and stores "3" in MODELO.
    for (int m = 1; m <= 7; ++m) {
        cbModelo->Items().Add(TDMImpFiscais::TextoModelo(m));
        cbModelo->Values().Add(std::to_string(m));
    }
    cbModelo->SetDataSource(&DSLocal);
    cbModelo->SetDataField("MODELO");
    CampoCadastro(*this, sb, "edDescricao", "Descrição", "DESCRICAO", 234, 8, 280);
    CampoCadastro(*this, sb, "edIndTotRecebimentos", "Índice Tot. Recebimentos:", "IND_TOT_RECEBIMENTOS", 522, 8, 160);

    gbInformacoes = ui::Place<ui::TGroupBox>(sb, this, "gbInformacoes", 8, 56, 430, 160, "Informações da impressora");
    edNrCaixa = CampoNumeroCadastro(*this, gbInformacoes, "edNrCaixa", "Nº da ECF", "NR_CAIXA", 8, 20, 80);
    CampoCadastro(*this, gbInformacoes, "edNrSerie", "Nº de fabricação", &DSLocal, "NR_SERIE", 96, 20, 150);
    CampoCadastro(*this, gbInformacoes, "edDescModelo", "Modelo", &DSLocal, "DESC_MODELO", 254, 20, 160);
    gbSoftwareBasico = ui::Place<ui::TGroupBox>(gbInformacoes, this, "gbSoftwareBasico", 8, 66, 410, 76, "Soft. Básico");
    CampoCadastro(*this, gbSoftwareBasico, "edDataSB", "Data:", &DSLocal, "DATA_SB", 8, 16, 100);
    CampoCadastro(*this, gbSoftwareBasico, "edHoraSB", "Hora:", &DSLocal, "HORA_SB", 116, 16, 90);
    CampoCadastro(*this, gbSoftwareBasico, "edVersaoSB", "Versão:", &DSLocal, "VERSAO_SB", 214, 16, 120);

    gbContribuinte = ui::Place<ui::TGroupBox>(sb, this, "gbContribuinte", 446, 56, 330, 160, "Contribuinte atual");
    CampoCadastro(*this, gbContribuinte, "edNumUsuario", "Nº Usuário", &DSLocal, "NUM_USUARIO", 8, 20, 80);
    CampoCadastro(*this, gbContribuinte, "edCOOInicial", "COO", &DSLocal, "COO_INICIAL", 96, 20, 80);
    CampoCadastro(*this, gbContribuinte, "edCROInicial", "CRO", &DSLocal, "CRO_INICIAL", 184, 20, 80);
    CampoCadastro(*this, gbContribuinte, "edGTInicial", "GT", &DSLocal, "GT_INICIAL", 8, 68, 100);
    CampoCadastro(*this, gbContribuinte, "edDataCadastro", "Cadastro", &DSLocal, "DATA_AQUISICAO", 116, 68, 100);
    // The time of the register beside its date, under the one label.
    auto* hora = ui::Place<ui::TDBEdit>(gbContribuinte, this, "edHoraCadastro", 224, 84, 80, 21);
    // The top of 84 is the row's 68 plus 16, the same drop as from the label of cbModelo at 8 to
    // its combo at 24, so the edit lines up with the date.
    hora->SetDataSource(&DSLocal);
    hora->SetDataField("HORA_CADASTRO");

    // The base form's detail grid moves here, under the boxes, beside the
    // payment forms.
    gbTributacoes = ui::Place<ui::TGroupBox>(sb, this, "gbTributacoes", 8, 228, 380, 250, "T R I B U T A Ç Õ E S");
    GrdDetalhe->SetParent(gbTributacoes);
    // The alignment is removed before the bounds are set; an aligned control would be resized by
    // its parent and lose them.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(4, 2, 366, 222);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe, {{"TRIBUTACAO", 90}, {"ALIQUOTA", 90}, {"INCIDENCIA", 70}, {"SEQUENCIA", 70}});
    gbFormasPagto =
        ui::Place<ui::TGroupBox>(sb, this, "gbFormasPagto", 396, 228, 380, 250, "F O R M A S   D E   P A G A M E N T O");
    // The columns are given as field, title and width. The closing numbers are the bounds, equal
    // to those of GrdDetalhe, so both grids sit alike in their boxes.
    grdFormasPagto = GradeCadastro(*this, gbFormasPagto, "grdFormasPagto", &dsFormasPagto,
                                   {{"SIGLA_FP", "FP", 50}, {"DESCRICAO", "Descrição", 200}, {"INDICE", "#", 60}}, 4,
                                   2, 366, 222);
    grdFormasPagto->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                               ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    // Column 0 is SIGLA_FP by its place in the list above; reordering that list would lock another
    // column.
    grdFormasPagto->Columns()[0]->Color = ui::clBtnFace;
    grdFormasPagto->Columns()[0]->ReadOnly = true;
    NavegacaoGradeEdicao(*grdFormasPagto, [] { return false; });
    // Reading from and programming the printer itself are not done here:
    // the buttons are there, disabled.
    btnCapturar = ui::Place<ui::TButton>(sb, this, "btnCapturar", 8, 486, 100, 25, "Capturar");
    btnCapturar->SetEnabled(false);
    btnProgramarFormasPagto = ui::Place<ui::TButton>(sb, this, "btnProgramarFormasPagto", 396, 486, 200, 25,
                                                     "Programar formas de pagamento");
    btnProgramarFormasPagto->SetEnabled(false);
}

// FDM must already be set: the reference is taken with no null check, which is why
// DSLocalStateChange tests FDM before calling this.
TDMImpFiscais& TFormImpFiscais::DMImpFiscais() const { return *static_cast<TDMImpFiscais*>(FDM); }

// The form is passed as the owner of the new module.
TDMCadastro* TFormImpFiscais::CriarDM() { return ui::New<TDMImpFiscais>(this); }

// The base runs first, as the data module has to exist before its detail datasets can be attached.
void TFormImpFiscais::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    DsDetalhe.SetDataSet(&DMImpFiscais().TabelaDetalhe);
    dsFormasPagto.SetDataSet(&DMImpFiscais().dstImpFiscal_FormasPagto);
}

// CanFocus is asked first, so nothing happens while the combo is unable to take the focus.
void TFormImpFiscais::AoEntrarEdicao() {
    if (cbModelo->CanFocus()) cbModelo->SetFocus();
}

void TFormImpFiscais::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    // The state can change before there is a data module; the grids then keep their current
    // setting.
    if (!FDM) return;
    const db::TDataSetState s = DMImpFiscais().TabelaPrincipal.State();
    const bool editando = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
    // With AutoEdit off, typing in a grid does not put its dataset into edit. In browse state both
    // grids are therefore for reading, and they open and close together with the main record.
    DsDetalhe.AutoEdit = editando;
    dsFormasPagto.AutoEdit = editando;
}

// The lookup goes by the name of the menu item, so renaming that item in the menu means changing
// the text here too.
const TTela* ClasseFormImpFiscais() { return ClasseFormDoMenu("ImpressorasFiscais1"); }

}  // namespace quarv
