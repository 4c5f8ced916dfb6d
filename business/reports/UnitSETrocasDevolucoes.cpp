/*
 * Builds the selection windows for exchanges and supplier returns and turns their filters into
 * report parameters. Each window creates its controls in its constructor, binds frames to its own
 * fields by pointer and finishes with NovaSelecao, which needs those controls to exist. On a print
 * request, VisualizaImprime validates the period, gathers Parametros, runs the template and then
 * calls the inherited step. That step resets the filters, so the parameters have to be taken
 * before it. The two product windows share a base class that lays out and clears their common
 * frames.
 */
#include "business/reports/UnitSETrocasDevolucoes.h"

#include "business/products/filtroSecao.h"
#include "business/sales/filtroPedido.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/InterfacesPessoas.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

// Each code is trimmed and ended by a newline, the last one included, so {"TD-1", "X'Y"} becomes
// "TD-1\nX'Y\n". An empty list gives an empty string. Quotes are left alone because the text
// travels as a parameter value.
std::string ListaProdutos(const TStr16Array& Produtos) {
    std::string l;
    for (const std::string& p : Produtos) l += rtl::Trim(p) + "\n";
    return l;
}

namespace {

// The order of the items is part of the contract: index 0 is the complete report and 1 the
// simplified one, and callers test or send that index. The height of 44 is the same 44 the period
// windows use when they place the next row.
ui::TRadioGroup* TipoRelatorio(TFormMSelecRel* f, ui::TWinControl* pai, int x, int y, const char* titulo) {
    auto* rg = ui::Place<ui::TRadioGroup>(pai, f, "RGTipoRel", x, y, 220, 44, titulo);
    rg->SetColumns(2);
    rg->Items().Add("Completo");
    rg->Items().Add("Simplificado");
    rg->SetItemIndex(0);
    return rg;
}

}  // namespace

// Lays out the shared frames from top to bottom and leaves y at the first free position, from
// which the derived constructor goes on. NovaSelecao is not called here because the derived
// windows' own controls do not exist yet; each derived constructor calls it at its end.
TFormSEPorProdutoDevolvido::TFormSEPorProdutoDevolvido(ui::TComponent* AOwner, const char* Nome, const char* Titulo,
                                                       int Altura)
    : TFormMSelecRel(AOwner) {
    SetName(Nome);
    SetCaption(Titulo);
    SetClientWidth(700);
    SetClientHeight(Altura);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data");
    y = 4 + FramePeriodo->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // The frame edits the form's own list through this pointer, so Parametros sees the chosen
    // products without copying them back.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    FrameSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "FrameSecao", 8, y);
    FrameSecao->SetVariavel(&FSecao);
    y += FrameSecao->Height() + 6;
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "FrameFornecedor", 8, y);
    FrameFornecedor->SetVariavel(&FFornecedor);
    y += FrameFornecedor->Height() + 8;
}

// Clears just the four frames of the base class. The derived NovaSelecao calls it and then resets
// its own controls.
void TFormSEPorProdutoDevolvido::LimparProdutos() {
    FramePeriodo->Limpar();
    FrameProdutos->Limpar();
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
}

// ---- Exchanges by product -------------------------------------------------------------------

TFormSETrocasProduto::TFormSETrocasProduto(ui::TComponent* AOwner)
    : TFormSEPorProdutoDevolvido(AOwner, "FormSETrocasProduto", "Trocas por Produto - Seleção", 430) {
    auto* sb = SbSelecao;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    y += FrameCliente->Height() + 6;
    FramePedido = ColocarFrame<TframeFiltroPedido>(sb, this, "FramePedido", 8, y);
    // Has to stay last: NovaSelecao uses FrameCliente and FramePedido, which are null until the
    // lines above have run.
    NovaSelecao();
}

void TFormSETrocasProduto::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    LimparProdutos();
    FrameCliente->Limpar();
    FramePedido->Limpar();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

TParametroArray TFormSETrocasProduto::Parametros() {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // This window offers no choice of situation, so it sends the same "T" that the period window
    // sends when nothing is chosen there.
    AdicionarParametro(p, "SITUACAO", rtl::Variant(std::string("T")));
    AdicionarParametro(p, "PEDIDO_NUMERO", rtl::Variant(FramePedido->GetNumeroValidado()));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaProdutos(FProdutos)));
    return p;
}

void TFormSETrocasProduto::VisualizaImprime(ui::TObject* Sender) {
    // Validation also settles the dates: with both ends empty it leaves 01/01/0100 and 31/12/9999
    // in the bound fields. Parametros reads those fields, so it must come afterwards.
    if (!FramePeriodo->Validar(true, true)) return;
    const TParametroArray p = Parametros();
    ExecutarRelatorio(Sender, "TrocasProduto1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Returns to suppliers by product --------------------------------------------------------

TFormSEDevFornProduto::TFormSEDevFornProduto(ui::TComponent* AOwner)
    : TFormSEPorProdutoDevolvido(AOwner, "FormSEDevFornProduto", "Devoluções a fornecedor - Por produto - Seleção",
                                 400) {
    auto* sb = SbSelecao;
    RGTipoRel = TipoRelatorio(this, sb, 8, y, "Tipo de relatório");
    chkMostrarQuantidadeZero = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarQuantidadeZero", 240, y + 16, 300, 17,
                                                        "Mostrar lançamentos com quantidade zero");
    NovaSelecao();
}

void TFormSEDevFornProduto::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    // The base frames are cleared first, then the two controls that only this window has; the
    // focus goes to the period when it can take it.
    LimparProdutos();
    RGTipoRel->SetItemIndex(0);
    chkMostrarQuantidadeZero->SetChecked(false);
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

TParametroArray TFormSEDevFornProduto::Parametros() const {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaProdutos(FProdutos)));
    AdicionarParametro(p, "MOSTRAR_QUANTIDADE_ZERO", rtl::Variant(Marcado(chkMostrarQuantidadeZero)));
    return p;
}

void TFormSEDevFornProduto::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    // The inherited step resets the filters even when the run fails.
    try {
        // Index 1 selects the simplified template; 0, or no selection at all, selects the complete
        // one. Parametros is evaluated inside the try, so an error while gathering the filters is
        // handled like a failed run.
        ExecutarRelatorio(Sender, RGTipoRel->ItemIndex() == 1 ? "DevolucaoFornecedor3" : "DevolucaoFornecedor2",
                          Parametros());
    } catch (...) {
        TFormMSelecRel::VisualizaImprime(Sender);
        // Rethrows the same exception, so the caller still learns of the failure after the reset.
        throw;
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Exchanges by period --------------------------------------------------------------------

TFormSETrocasPeriodo::TFormSETrocasPeriodo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSETrocasPeriodo");
    SetCaption("Trocas por período - Seleção");
    SetClientWidth(620);
    SetClientHeight(280);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data");
    RGTipoRel = TipoRelatorio(this, sb, 200, 4, "Tipo do relatório");
    // The period frame and the report type stand side by side, so the next row starts below the
    // taller of them. A frame 40 high gives 4 + 44 + 6 = 54, one 60 high gives 70.
    int y = 4 + std::max(FramePeriodo->Height(), 44) + 6;
    // The client module is created only when the people services are available; otherwise
    // FDMClientes stays null and is passed on as such.
    if (ServicosPessoasDisponiveis()) FDMClientes = ServicosPessoas().CriarDMClientes(nullptr, nullptr, true);
    FrameCliente = new TFrameFiltroCampoEstrangeiro(this);
    FrameCliente->Dispor(sb, "FrameCliente", 8, y, 420);
    FrameCliente->Inicializar("Cliente", FDMClientes, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    y += FrameCliente->Height() + 6;
    FramePedido = ColocarFrame<TframeFiltroPedido>(sb, this, "FramePedido", 8, y);
    y += FramePedido->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lblSituacao", 8, y + 4, 54, 13, "Situação:");
    CBSituacao = ui::Place<ui::TComboBox>(sb, this, "CBSituacao", 66, y, 150, 21);
    CBSituacao->SetStyle(ui::csDropDownList);
    // The positions matter: Parametros maps index 0 to "P" and 1 to "E", so reordering or
    // inserting items changes what is sent.
    CBSituacao->Items().Add("Pendente");
    CBSituacao->Items().Add("Efetivada");
    NovaSelecao();
}

// The form created this data module itself and keeps the only pointer declared here, so it
// releases it.
TFormSETrocasPeriodo::~TFormSETrocasPeriodo() { ui::Free(FDMClientes); }

void TFormSETrocasPeriodo::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FramePedido->Limpar();
    // No item selected is the starting state, which Parametros turns into "T".
    CBSituacao->SetItemIndex(-1);
    RGTipoRel->SetItemIndex(0);
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

TParametroArray TFormSETrocasPeriodo::Parametros() {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "PEDIDO_NUMERO", rtl::Variant(FramePedido->GetNumeroValidado()));
    const int s = CBSituacao->ItemIndex();
    // "P" for Pendente, "E" for Efetivada, and "T" for anything else, including the -1 of an empty
    // combo box.
    AdicionarParametro(p, "SITUACAO", rtl::Variant(std::string(s == 0 ? "P" : s == 1 ? "E" : "T")));
    // An empty radio group reports -1; the lower bound turns that into 0, the complete report.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(std::max(0, RGTipoRel->ItemIndex())));
    return p;
}

void TFormSETrocasPeriodo::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    const TParametroArray p = Parametros();
    ExecutarRelatorio(Sender, "TrocasPeriodo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Returns to suppliers by period ---------------------------------------------------------

TFormSEDevFornPeriodo::TFormSEDevFornPeriodo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEDevFornPeriodo");
    SetCaption("Devoluções ao Fornecedor - Por Período");
    SetClientWidth(600);
    SetClientHeight(200);
    auto* sb = SbSelecao;
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 8, 4, &FDataInicial, &FDataFinal);
    frameFiltroDataIniFin->SetCaption("Data");
    RGTipoRel = TipoRelatorio(this, sb, 200, 4, "Tipo do Relatório");
    const int y = 4 + std::max(frameFiltroDataIniFin->Height(), 44) + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    NovaSelecao();
}

// The report type is not touched here, so the user's choice survives a print; the constructor does
// not need a reset either, since TipoRelatorio already selects index 0.
void TFormSEDevFornPeriodo::NovaSelecao() {
    frameFiltroDataIniFin->Limpar();
    frameFiltroFornecedor->Limpar();
    TFormMSelecRel::NovaSelecao();
    if (frameFiltroDataIniFin->CanFocus()) frameFiltroDataIniFin->SetFocus();
}

TParametroArray TFormSEDevFornPeriodo::Parametros() const {
    TParametroArray p;
    AdicionarParametro(p, "ID", rtl::Variant(0));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(frameFiltroFornecedor->GetCodigo()));
    AdicionarParametro(p, "TIPO", rtl::Variant(std::max(0, RGTipoRel->ItemIndex())));
    return p;
}

void TFormSEDevFornPeriodo::VisualizaImprime(ui::TObject* Sender) {
    // The first argument is false here, while the other three windows pass true.
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    ExecutarRelatorio(Sender, "DevolucaoFornecedor1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
