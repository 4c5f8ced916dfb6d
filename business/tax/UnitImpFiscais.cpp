#include "business/tax/UnitImpFiscais.h"

#include "business/tax/ImpFiscaisDados.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormImpFiscais::TFormImpFiscais(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
TFormImpFiscais::TFormImpFiscais(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormImpFiscais::montar() {
    SetName("FormImpFiscais");
    SetCaption("Impressoras Fiscais");
    SetClientWidth(780);
    SetClientHeight(500);
    ui::TScrollBox* sb = SBEdicao;
    CampoCadastro(*this, sb, "edID", "ID", "IMPFISCAL_ID", 8, 8, 60)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edModelo", "Modelo", "MODELO", 76, 8, 130);
    edDescricao = CampoCadastro(*this, sb, "edDescricao", "Descrição", "DESCRICAO", 214, 8, 280);
    CampoCadastro(*this, sb, "edNrCaixa", "Nº do ECF", "NR_CAIXA", 502, 8, 80);
    CampoCadastro(*this, sb, "edNrSerie", "Nº de fabricação", "NR_SERIE", 8, 52, 200);
    CampoCadastro(*this, sb, "edDescModelo", "Nome do Modelo", "DESC_MODELO", 216, 52, 200);
    CampoCadastro(*this, sb, "edNumUsuario", "Nº Usuário", "NUM_USUARIO", 424, 52, 80);
    CampoCadastro(*this, sb, "edVersaoSB", "Versão do software básico", "VERSAO_SB", 8, 96, 160);
    CampoCadastro(*this, sb, "edDataSB", "Data de gravação do SB", "DATA_SB", 176, 96, 150);
    CampoCadastro(*this, sb, "edHoraSB", "Hora de gravação do SB", "HORA_SB", 334, 96, 150);
    CampoCadastro(*this, sb, "edCOOInicial", "COO Inicial", "COO_INICIAL", 8, 140, 90);
    CampoCadastro(*this, sb, "edCROInicial", "CRO Inicial", "CRO_INICIAL", 106, 140, 90);
    CampoCadastro(*this, sb, "edGTInicial", "GT Inicial", "GT_INICIAL", 204, 140, 120);
    CampoCadastro(*this, sb, "edNumAplicativo", "Nº Aplicativo", "NUM_APLICATIVO", 332, 140, 90);
    CampoCadastro(*this, sb, "edIndTotRecebimentos", "Índice Tot. Recebimentos", "IND_TOT_RECEBIMENTOS", 430, 140, 150);
    RotuloCadastro(*this, sb, "lbTributacoes", "Índices das tributações", 8, 188);
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(sb);
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 206, 600, 180);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe, {{"TRIBUTACAO", 90}, {"ALIQUOTA", 90}, {"INCIDENCIA", 70}, {"SEQUENCIA", 70}});
    tsFormasPagto = new ui::TTabSheet(this);
    tsFormasPagto->SetName("tsFormasPagto");
    tsFormasPagto->SetCaption("&2 Formas de pagamento");
    tsFormasPagto->SetPageControl(PCEdicao);
    grdFormasPagto = GradeCadastro(*this, tsFormasPagto, "grdFormasPagto", &dsFormasPagto,
                                   {{"FORMAPAGTO", "Forma de Pagto.", 110},
                                    {"SIGLA_FP", "Sigla", 60},
                                    {"DESCRICAO", "Descrição", 280},
                                    {"INDICE", "Índice", 70}},
                                   16, 16, 620, 360);
    grdFormasPagto->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                               ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    // Reading from and programming the printer itself are not done here:
    // the buttons are there, disabled.
    btnCapturar = ui::Place<ui::TButton>(sb, this, "btnCapturar", 8, 392, 100, 25, "Capturar");
    btnCapturar->SetEnabled(false);
    btnProgramarFormasPagto = ui::Place<ui::TButton>(tsFormasPagto, this, "btnProgramarFormasPagto", 16, 384, 200, 25,
                                                     "Programar formas de pagamento");
    btnProgramarFormasPagto->SetEnabled(false);
}

TDMImpFiscais& TFormImpFiscais::DMImpFiscais() const { return *static_cast<TDMImpFiscais*>(FDM); }

TDMCadastro* TFormImpFiscais::CriarDM() { return ui::New<TDMImpFiscais>(this); }

void TFormImpFiscais::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    DsDetalhe.SetDataSet(&DMImpFiscais().TabelaDetalhe);
    dsFormasPagto.SetDataSet(&DMImpFiscais().dstImpFiscal_FormasPagto);
}

void TFormImpFiscais::AoEntrarEdicao() {
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

void TFormImpFiscais::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    if (!FDM) return;
    const db::TDataSetState s = DMImpFiscais().TabelaPrincipal.State();
    const bool editando = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
    DsDetalhe.AutoEdit = editando;
    dsFormasPagto.AutoEdit = editando;
}

const TTela* ClasseFormImpFiscais() { return ClasseFormDoMenu("ImpressorasFiscais1"); }

}  // namespace quarv
