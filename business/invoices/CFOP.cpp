/*
 * Builds the CFOP registration form on top of a master and detail base form. Both constructors
 * call montar, which creates the controls and moves the inherited detail grid onto the edit page;
 * FormCreate later ties them to the data module. Three look-up panels hand their searches to that
 * module. The detail grid follows the state of the detail table, so typing in it cannot open an
 * edit by itself.
 */
#include "business/invoices/CFOP.h"

#include "business/invoices/CFOPDados.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoConta.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesProdutos.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormCFOP::TFormCFOP(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormCFOP::TFormCFOP(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormCFOP::montar() {
    SetName("FormCFOP");
    SetCaption("CFOP");
    edCFOP = CampoCadastro(*this, SBEdicao, "edCFOP", "CFOP", "CFOP", 8, 8, 80);
    edNaturezaOperacao =
        CampoCadastro(*this, SBEdicao, "edNaturezaOperacao", "Natureza de operação", "NATUREZA_OPERACAO", 96, 8, 480);
    // The look-up panels in a column, their captions in the column to the
    // left, which the longest caption sets; each panel's own caption room
    // (hidden) lies between the two.
    auto quadro = [this]<class T>(T*& f, const char* nome, const char* rotulo, int y, int caixa) {
        // Each panel is shifted left by the width of its own hidden caption, so that all the boxes
        // start at 264: a caption room of 56 puts the panel at 208, one of 64 puts it at 200.
        f = ui::Place<T>(SBEdicao, this, nome, 264 - caixa, y, 433, 22);
        RotuloCadastro(*this, SBEdicao, std::string("lb") + nome, rotulo, 8, y + 4);
    };
    quadro(FrameObsFiscal, "FrameObsFiscal", "Obs. Fiscal", 52, 56);
    quadro(FrameContaContabilEFDContrib, "FrameContaContabilEFDContrib", "Conta contábil (EFD Contribuições)", 80, 64);
    quadro(FrameTributacao, "FrameTributacao", "Tributação", 108, 56);
    lbNaturezas = RotuloCadastro(*this, SBEdicao, "lbNaturezas", "Naturezas de operação alternativas", 8, 140);
    grdNatOperacao = GrdDetalhe;
    // The base form's detail grid, moved onto the edit page.
    GrdDetalhe->SetParent(SBEdicao);
    // Alignment is switched off first, since an aligned control takes its position from its parent
    // and would not keep the bounds set next.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 156, 600, 150);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    for (const char* campo : {"NATUREZA", "ITEM"}) GrdDetalhe->Columns().Add()->SetFieldName(campo);
    GrdDetalhe->Columns()[0]->SetWidth(520);
    GrdDetalhe->Columns()[1]->SetWidth(40);
    // Only the NATUREZA text can be typed; ITEM is shown but not edited.
    GrdDetalhe->Columns()[1]->ReadOnly = true;
    SetClientWidth(820);
    SetClientHeight(400);
}

// The cast is unchecked: FDM must be set and must be a TDMCFOP, whether it comes from CriarDM or
// is passed to the second constructor.
TDMCFOP& TFormCFOP::DMCFOP() const { return *static_cast<TDMCFOP*>(FDM); }

TDMCadastro* TFormCFOP::CriarDM() { return ui::New<TDMCFOP>(this); }

void TFormCFOP::FormCreate(ui::TObject* Sender) {
    // The base runs first, and everything after it needs the data module in place, because DMCFOP
    // dereferences FDM.
    TFormMCadastro1xN::FormCreate(Sender);
    dsContabilidade.SetDataSet(&DMCFOP().dstContabilidade);
    DsDetalhe.SetDataSet(&DMCFOP().TabelaDetalhe);
    FrameObsFiscal->Inicializar(
        "Obs. Fiscal", &DSLocal, "TEXTO", "TITULO", [this](ui::TObject*) { DMCFOP().PesquisarObsFiscal(); },
        ClasseFormDoMenu("Textos1"));
    // This panel reads from its own data source over dstContabilidade, while the other two use the
    // form's DSLocal. dsContabilidade therefore gets its data set above, before it is handed over.
    FrameContaContabilEFDContrib->Inicializar(
        "Conta contábil (EFD Contribuições)", &dsContabilidade, "CONTA_CONTABIL_EFD_CONTRIB",
        "CLASSIFICACAO_CC_EFD_CONTRIB", "DESCRICAO_CC_EFD_CONTRIB",
        [this](ui::TObject*) { DMCFOP().PesquisarContaContabil(); }, ClasseFormDoMenu("ContasBancrias1"));
    FrameTributacao->Inicializar(
        "Tributação", &DSLocal, "TRIBUTACAO", "DESCRICAO_TRIBUTACAO",
        [this](ui::TObject*) { DMCFOP().PesquisarTributacao(); }, ClasseFormTributacoes());
    // The description can only come from the search, not from typing.
    FrameTributacao->edNome->SetReadOnly(true);
    // A braced list needs a single element type, so the one panel of another class is cast to the
    // common base. The captions are hidden because montar already placed labels in the left
    // column.
    for (TframeEdicaoCampoEstrangeiro* f :
         {FrameObsFiscal, static_cast<TframeEdicaoCampoEstrangeiro*>(FrameContaContabilEFDContrib), FrameTributacao})
        f->lbCaption->SetVisible(false);
}

void TFormCFOP::AoEntrarEdicao() {
    // The check avoids focusing a box that is hidden or disabled at that moment.
    if (edCFOP->CanFocus()) edCFOP->SetFocus();
}

void TFormCFOP::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    // The state can change while there is no data module yet, and DMCFOP must not be called then.
    if (!FDM) return;
    const db::TDataSetState s = DMCFOP().TabelaDetalhe.State();
    // AutoEdit is on only while the detail table is already being edited, inserted into or
    // searched by key. In browse state it is off, and keystrokes in the grid change nothing.
    DsDetalhe.AutoEdit =
        s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert || s == db::TDataSetState::dsSetKey;
}

// Ties the form class to the name CFOP1, the key under which the screen is registered.
void RegistrarCFOP() { RegistrarTela<TFormCFOP>("CFOP1"); }

}  // namespace quarv
