/*
 * Builds the window that sets a person's receivables off against their payables and passes user
 * actions on to the data module, which holds the lines and the rules. montar creates the controls
 * in the constructors; FormCreate later ties them to the module's datasets, so the module has to
 * exist by then. After that, buttons call the module and check boxes store settings, while the
 * module answers through the observer method Atualizar, which rewrites both totals.
 * atualizarEstado decides what is enabled and runs after data changes, button updates and new
 * totals.
 */
#include "business/finance/CompensacaoContas.h"

#include "business/finance/CompensacaoContasSelecao.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// These three keys are also written out in filtrosNota of the data module, which reads them when
// titles are added. A key changed on one side alone would leave the check box storing a setting
// that the lookup no longer reads.
constexpr const char* kComNF = "compensacao.adicionar.contas_com_nota_fiscal";
constexpr const char* kSemNF = "compensacao.adicionar.contas_sem_nota_fiscal";
constexpr const char* kAvulsas = "compensacao.adicionar.contas_avulsas";

}  // namespace

TFormCompensacaoContas::TFormCompensacaoContas(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormCompensacaoContas::TFormCompensacaoContas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

TFormCompensacaoContas::~TFormCompensacaoContas() {
    // The module keeps a raw pointer to this window in its observer list, so it must be withdrawn
    // before the window goes; otherwise the next notification would call a destroyed object.
    if (TDMCompensacaoContas* dm = DMCompensacao()) dm->RemoverObservador(this);
    dsCompensacaoReceber.SetDataSet(nullptr);
    dsCompensacaoPagar.SetDataSet(nullptr);
}

// Null when FDM is empty or holds another kind of module, which is why the destructor,
// atualizarEstado and Atualizar test the result before using it.
TDMCompensacaoContas* TFormCompensacaoContas::DMCompensacao() const { return dynamic_cast<TDMCompensacaoContas*>(FDM); }

TDMCadastro* TFormCompensacaoContas::CriarDM() { return ui::New<TDMCompensacaoContas>(this); }

void TFormCompensacaoContas::montar() {
    SetName("FormCompensacaoContas");
    SetCaption("Compensação de contas");
    SetClientWidth(980);
    SetClientHeight(620);
    edID = CampoCadastro(*this, SBEdicao, "edID", "ID", "ID", 8, 4, 70);
    edID->SetReadOnly(true);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data", "DATA", 86, 4, 96);
    FramePessoa = ColocarFrame<TframeEdicaoCampoEstrangeiroLabelTop>(SBEdicao, this, "FramePessoa", 190, 4, 420);
    FramePessoa->Inicializar("Pessoa", &DSLocal, "PESSOA", "NOME_RAZAOSOCIAL", [this](ui::TObject*) {
        MostrandoErro([this] { DMCompensacao()->PesquisarPessoa(); });
    });
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 620, 4);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 620, 20, 240, 44);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    gbFiltro = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbFiltro", 8, 72, 840, 96, "Filtro");
    RotuloCadastro(*this, gbFiltro, "lbTipo", "Tipo:", 8, 16);
    cbTipoDocumento = ui::Place<ui::TComboBox>(gbFiltro, this, "cbTipoDocumento", 8, 32, 130, 21);
    cbTipoDocumento->SetStyle(ui::csDropDownList);
    // The position in this list is the Tipo given to AdicionarContas: 0 takes both sides, 1 the
    // payables and 2 the receivables. Reordering the entries changes what gets added.
    for (const char* t : {"", "Contas a Pagar", "Contas a Receber"}) cbTipoDocumento->Items().Add(t);
    cbTipoDocumento->SetItemIndex(0);
    FrameVencimento = ColocarFrame<TframeFiltroDataIniFin>(gbFiltro, this, "FrameVencimento", 146, 12);
    FrameVencimento->SetCaption("Vencimento:");
    FrameVencimento->SetPermitirVazio(true);
    FrameVencimento->DataInicial = &FDataInicial;
    FrameVencimento->DataFinal = &FDataFinal;
    chkAddContasComNF =
        ui::Place<ui::TCheckBox>(gbFiltro, this, "chkAddContasComNF", 330, 14, 220, 17, "Contas com nota fiscal gerada");
    chkAddContasSemNF =
        ui::Place<ui::TCheckBox>(gbFiltro, this, "chkAddContasSemNF", 330, 34, 220, 17, "Contas sem nota fiscal gerada");
    chkAddContasAvulsas = ui::Place<ui::TCheckBox>(gbFiltro, this, "chkAddContasAvulsas", 330, 54, 220, 17, "Contas avulsas");
    btnAdicionar = ui::Place<ui::TButton>(gbFiltro, this, "btnAdicionar", 570, 28, 100, 25, "A&dicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { MostrandoErro([this] { btnAdicionarClick(); }); };
    btnConciliarContas = ui::Place<ui::TButton>(gbFiltro, this, "btnConciliarContas", 680, 28, 120, 25, "Conciliar contas");
    btnConciliarContas->OnClick = [this](ui::TObject*) { MostrandoErro([this] { btnConciliarContasClick(); }); };

    // Half of the 840 wide area less a gap of 8: (840 - 8) / 2 = 416. The left grid runs from 8 to
    // 424 and the right one from 16 + 416 = 432 to 848, in line with the filter box.
    const int meia = (840 - 8) / 2;
    lbReceber = ui::Place<ui::TLabel>(SBEdicao, this, "lbReceber", 8, 176, meia, 13, "C O N T A S   A   R E C E B E R");
    lbPagar = ui::Place<ui::TLabel>(SBEdicao, this, "lbPagar", 16 + meia, 176, meia, 13, "C O N T A S   A   P A G A R");
    grdReceber = ui::Place<ui::TDBGrid>(SBEdicao, this, "grdReceber", 8, 192, meia, 300);
    grdPagar = ui::Place<ui::TDBGrid>(SBEdicao, this, "grdPagar", 16 + meia, 192, meia, 300);
    RotuloCadastro(*this, SBEdicao, "lbTotalReceber", "Valor total:", meia - 200, 504);
    edTotalReceber = ui::Place<ui::TEdit>(SBEdicao, this, "edTotalReceber", meia - 110, 500, 118, 21);
    RotuloCadastro(*this, SBEdicao, "lbTotalPagar", "Valor total:", 16 + 2 * meia - 200, 504);
    edTotalPagar = ui::Place<ui::TEdit>(SBEdicao, this, "edTotalPagar", 16 + 2 * meia - 110, 500, 118, 21);
    for (ui::TEdit* e : {edTotalReceber, edTotalPagar}) {
        e->SetReadOnly(true);
        e->TabStop = false;
    }
    Demonstrativo1 = new ui::TMenuItem(this);
    Demonstrativo1->SetName("Demonstrativo1");
    Demonstrativo1->SetCaption("&Demonstrativo");
    Demonstrativo1->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            TDMCompensacaoContas* dm = DMCompensacao();
            if (dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty())
                ImprimirDemonstrativoCompensacao(dm->TabelaPrincipal.FieldByName("ID")->AsInteger());
        });
    };
    MenuRelatorios->Items().Add(Demonstrativo1);
}

void TFormCompensacaoContas::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    TDMCompensacaoContas* dm = DMCompensacao();
    dm->RegistrarObservador(this);
    dsCompensacaoReceber.SetDataSet(&dm->dstCompensacaoReceber);
    dsCompensacaoPagar.SetDataSet(&dm->dstCompensacaoPagar);
    grdReceber->SetDataSource(&dsCompensacaoReceber);
    grdPagar->SetDataSource(&dsCompensacaoPagar);
    ColunasCadastro(*grdReceber, {{"RECEBER_NUMDOC", 90}, {"RECEBIMENTO_NUMREC", 30}, {"DATAVENCTO", 80},
                                  {"NOTAFISCAL", 70}, {"VALORREC", 110}});
    ColunasCadastro(*grdPagar, {{"PAGAR_ID", 60}, {"PAGAMENTO_NUMPAG", 30}, {"NUMERO_DOCUMENTO", 74},
                                {"DATAVENCTO", 80}, {"NOTAFISCAL", 60}, {"VALORPAGO", 96}});
    for (ui::TDBGrid* g : {grdReceber, grdPagar}) {
        g->SetOptions(g->Options() | ui::dgEditing);
        // A lambda rather than a value, because the main record enters and leaves editing while
        // the window is open.
        NavegacaoGradeEdicao(*g, [this] { return db::InEditModes(DSLocal.State()); });
    }
    // Lines arriving or leaving change whether balancing is possible and whether the person may be
    // changed, so both line sources refresh the enabled state.
    dsCompensacaoReceber.OnDataChange = [this](db::TDataSource&, db::TField*) { atualizarEstado(); };
    dsCompensacaoPagar.OnDataChange = [this](db::TDataSource&, db::TField*) { atualizarEstado(); };
    // Shown before the OnClick handlers are assigned below, so that loading a setting does not
    // write it back.
    chkAddContasComNF->SetChecked(LerConfiguracaoBool(kComNF, true, false, dm->FBancoDados));
    chkAddContasSemNF->SetChecked(LerConfiguracaoBool(kSemNF, true, false, dm->FBancoDados));
    chkAddContasAvulsas->SetChecked(LerConfiguracaoBool(kAvulsas, true, false, dm->FBancoDados));
    chkAddContasAvulsas->SetEnabled(chkAddContasSemNF->Checked());
    chkAddContasComNF->OnClick = [this](ui::TObject*) { chkAddContasComNFClick(); };
    chkAddContasSemNF->OnClick = [this](ui::TObject*) { chkAddContasSemNFClick(); };
    chkAddContasAvulsas->OnClick = [this](ui::TObject*) { chkAddContasAvulsasClick(); };
    Atualizar();
}

void TFormCompensacaoContas::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormCompensacaoContas::atualizarEstado() {
    TDMCompensacaoContas* dm = DMCompensacao();
    if (!dm) return;
    const bool edicao = db::InEditModes(DSLocal.State());
    btnAdicionar->SetEnabled(edicao);
    // ConciliarContas raises an error when either side is empty; the same condition keeps the
    // button off here.
    btnConciliarContas->SetEnabled(edicao && dm->dstCompensacaoReceber.Active() &&
                                   !dm->dstCompensacaoReceber.IsEmpty() && dm->dstCompensacaoPagar.Active() &&
                                   !dm->dstCompensacaoPagar.IsEmpty());
    FramePessoa->SetEnabled(dm->PessoaEditavel());
}

void TFormCompensacaoContas::AtualizaBotoes() {
    TFormMCadastro::AtualizaBotoes();
    // Has to follow the base call, whose own choice for this button it overrides in every state.
    BtAlterar->SetEnabled(false);
    atualizarEstado();
}

void TFormCompensacaoContas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    atualizarEstado();
}

// The module calls this after lines are opened, posted or deleted, and FormCreate calls it once
// for the first display. Both totals are summed anew from the lines each time, so no running total
// has to be kept in step.
void TFormCompensacaoContas::Atualizar() {
    TDMCompensacaoContas* dm = DMCompensacao();
    if (!dm) return;
    edTotalPagar->SetText(rtl::FormatCurr("R$ ,0.00", dm->TotalPagar()));
    edTotalReceber->SetText(rtl::FormatCurr("R$ ,0.00", dm->TotalReceber()));
    atualizarEstado();
}

void TFormCompensacaoContas::btnAdicionarClick() {
    if (!FrameVencimento->Validar(false, true)) return;
    // ItemIndex is -1 when nothing is selected; max turns that into 0, which means both sides. If
    // the module throws, the lines below are skipped and the filter stays as typed.
    DMCompensacao()->AdicionarContas(std::max(0, cbTipoDocumento->ItemIndex()), FrameVencimento->GetDataInicial(),
                                     FrameVencimento->GetDataFinal());
    cbTipoDocumento->SetItemIndex(0);
    FrameVencimento->Limpar();
    if (cbTipoDocumento->CanFocus()) cbTipoDocumento->SetFocus();
}

void TFormCompensacaoContas::btnConciliarContasClick() { DMCompensacao()->ConciliarContas(); }

void TFormCompensacaoContas::chkAddContasComNFClick() {
    GravarConfiguracao(kComNF, 1, rtl::Variant(chkAddContasComNF->Checked() ? 1 : 0), DMCompensacao()->FBancoDados);
}

// Payables without a purchase count as having no note in filtroPagar, so with this box off the
// lookup would drop them anyway; chkAddContasAvulsas is therefore cleared and disabled along with
// it. Ticking this box again enables the other but does not tick it.
void TFormCompensacaoContas::chkAddContasSemNFClick() {
    const bool marcado = chkAddContasSemNF->Checked();
    GravarConfiguracao(kSemNF, 1, rtl::Variant(marcado ? 1 : 0), DMCompensacao()->FBancoDados);
    if (!marcado) chkAddContasAvulsas->SetChecked(false);   // stored by its own click
    chkAddContasAvulsas->SetEnabled(marcado);
}

void TFormCompensacaoContas::chkAddContasAvulsasClick() {
    GravarConfiguracao(kAvulsas, 1, rtl::Variant(chkAddContasAvulsas->Checked() ? 1 : 0), DMCompensacao()->FBancoDados);
}

void RegistrarCompensacaoContas() { RegistrarTela<TFormCompensacaoContas>("CompensaodeContas1"); }

}  // namespace quarv
