/*
 * Gathers an ID, a period and a person and runs the report model of the offsets with them as four
 * named parameters. The period frame is tied by address to two date fields of the form, so
 * printing reads those fields after the frame has been validated. A second path needs no window
 * and previews one offset by its ID. The people module is made with the window, the offsets module
 * at the first search, and both live until the window is destroyed.
 */
#include "business/finance/CompensacaoContasSelecao.h"

#include "business/finance/CompensacaoContasDados.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

namespace {

TParametroArray parametros(int id, rtl::TDateTime inicial, rtl::TDateTime final_, int pessoa) {
    TParametroArray p;
    AdicionarParametro(p, "ID", rtl::Variant(id));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(inicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(final_));
    AdicionarParametro(p, "PESSOA_ID", rtl::Variant(pessoa));
    return p;
}

}  // namespace

TFormCompensacaoContasSelecao::TFormCompensacaoContasSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormCompensacaoContasSelecao");
    SetCaption("Compensação de Contas - Seleção");
    SetClientWidth(560);
    SetClientHeight(260);
    auto* sb = SbSelecao;
    RotuloCadastro(*this, sb, "lbID", "ID:", 8, 8);
    edID = ui::Place<TEdicaoNumero>(sb, this, "edID", 8, 24, 80, 21);
    edID->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        // The key comes by reference: zeroing it marks F5 as handled, so nothing after this
        // handler acts on it.
        if (k != ui::VK_F5) return;
        k = 0;
        MostrandoErro([this] { PesquisarID(); });
    };
    btnPesquisarID = ui::Place<ui::TSpeedButton>(sb, this, "btnPesquisarID", 92, 24, 23, 21);
    btnPesquisarID->Flat = true;
    btnPesquisarID->SetHint("Pesquisar (F5)");
    btnPesquisarID->ShowHint = true;
    ui::LoadStockGlyph(btnPesquisarID->Glyph(), "search");
    btnPesquisarID->OnClick = [this](ui::TObject*) { MostrandoErro([this] { PesquisarID(); }); };
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 54, &FDataInicial, &FDataFinal);
    // Has no owner, hence the explicit Free in the destructor. It must exist before Inicializar
    // hands it to the person frame.
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    FramePessoa = new TFrameFiltroCampoEstrangeiro(this);
    FramePessoa->Dispor(sb, "FramePessoa", 8, FramePeriodo->Top() + FramePeriodo->Height() + 8, 400);
    FramePessoa->Inicializar("Pessoa", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    // Last, because it clears the ID box and both frames, which have to be built by now.
    NovaSelecao();
}

TFormCompensacaoContasSelecao::~TFormCompensacaoContasSelecao() {
    ui::Free(FDMPessoas);
    ui::Free(FDMCompensacao);
}

void TFormCompensacaoContasSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FramePessoa->Limpar();
    edID->SetText("");
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, before the window is shown, when a control cannot
    // take the focus; the test avoids forcing it.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormCompensacaoContasSelecao::PesquisarID() {
    if (!FDMCompensacao) {
        FDMCompensacao = ui::New<TDMCompensacaoContas>(nullptr, nullptr, true);
    }
    // A search that is cancelled leaves the ID typed before untouched.
    if (FDMCompensacao->Pesquisar())
        edID->SetValor(FDMCompensacao->TabelaPrincipal.FieldByName("ID")->AsInteger());
}

void TFormCompensacaoContasSelecao::VisualizaImprime(ui::TObject* Sender) {
    // A refused period returns here, before the report and before the base class's own step.
    if (!FramePeriodo->Validar(false, true)) return;
    // Just the preview button previews; another sender, such as BtImprimir, prints directly.
    const bool visualizar = Sender == BtVisualizar;
    DMRelatorio().Executar("CompensacaoContas1",
                           parametros(static_cast<int>(edID->Valor()), FDataInicial,
                                      FDataFinal, FramePessoa->GetCodigo()),
                           visualizar, 1, false, TZoomRelatorio::LarguraPagina);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void ImprimirDemonstrativoCompensacao(int ID) {
    // Zero dates and person leave the ID as the one criterion given: offset 12 goes as (12, 0, 0,
    // 0).
    DMRelatorio().Executar("CompensacaoContas1", parametros(ID, 0, 0, 0), true, 1, false, TZoomRelatorio::LarguraPagina);
}

void RegistrarSelecaoCompensacao() {
    RegistrarTela<TFormCompensacaoContasSelecao>("CompensaodeContas2");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
