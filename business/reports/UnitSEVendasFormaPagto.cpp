/*
 * Builds two selection forms whose choices become named report parameters: sales by payment
 * method, and profit by sale and period. Each constructor lays out its filters row by row and ends
 * by calling NovaSelecao, which is also what puts the form back to its starting state. The click
 * and change handlers keep dependent boxes consistent, because VisualizaImprime reads only whether
 * a box is ticked, not whether it is enabled. VisualizaImprime validates the period first, then
 * fills a TParametroArray and passes it to ExecutarRelatorio. The profit form also remembers some
 * of its options between uses through the configuration keys declared further down.
 */
#include "business/reports/UnitSEVendasFormaPagto.h"

#include <memory>

#include "business/finance/CustoMedio.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/reports/FiltrosRelatorios.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/FiltroFormaPagtoFrame.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataHoraIniFin.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "framework/filtroVendedor.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"
#include "registers/PrazosDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {

// Items are added in the order given, and callers use the resulting ItemIndex directly as a
// parameter or saved setting. Reordering a caller's list therefore changes the meaning of numbers
// already stored and of those the report receives.
ui::TRadioGroup* grupoOpcoesLucro(TFormMSelecRel& f, const char* nome, const char* titulo, int x, int y, int largura,
                                  int altura, std::initializer_list<const char*> itens, int colunas = 1) {
    auto* r = ui::Place<ui::TRadioGroup>(f.SbSelecao, &f, nome, x, y, largura, altura, titulo);
    r->SetColumns(colunas);
    for (const char* i : itens) r->Items().Add(i);
    return r;
}

}  // namespace

// ---- Sales by payment method ----------------------------------------------------------------

TFormSEVendasFormaPagto::TFormSEVendasFormaPagto(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEVendasFormaPagto");
    SetCaption("Vendas por forma de pagamento - Seleção");
    SetClientWidth(820);
    SetClientHeight(420);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    FDMFormaPagto = ui::New<TDMFormaPagamento>(nullptr, bd, true);
    FrameFormaPagto = ColocarFrame<TFrameFiltroFormaPagto>(sb, this, "FrameFormaPagto", 8, 4);
    FrameFormaPagto->Inicializar("Forma de pagto.", FDMFormaPagto, "CODIGO", "SIGLA", "DESCRICAO", "00000");
    // The caption is longer than the frame's own.
    FrameFormaPagto->SetWidth(FrameFormaPagto->Width() + 12);
    // Shifts the edits and the button by the same 12 the frame was widened by, so a control at
    // left 100 moves to 112 and keeps its distance from the right edge. The casts give the list a
    // single element type, which the range-for needs to deduce it.
    for (ui::TControl* c : {static_cast<ui::TControl*>(FrameFormaPagto->edSigla),
                            static_cast<ui::TControl*>(FrameFormaPagto->edDescricao),
                            static_cast<ui::TControl*>(FrameFormaPagto->btnPesquisar)})
        c->SetLeft(c->Left() + 12);
    // y is the top of the next row: with a frame 40 high it becomes 4 + 40 + 6 = 50. Boxes that
    // share a row with a frame are placed at y + 2, so they must be created before y is advanced
    // by that frame's height.
    int y = 4 + FrameFormaPagto->Height() + 6;
    FramePeriodo = ColocarFrame<TFrameFiltroDataHoraIniFin>(sb, this, "FramePeriodo", 8, y);
    // The frame receives the addresses of the form's own date fields, so these fields must stay at
    // a fixed place for as long as the frame uses them.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    y += FramePeriodo->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    y += FrameCliente->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", 8, y);
    FrameCidadeRegiao->SetBancoDados(bd);
    chkAgruparCidadeRegiao = CaixaSelecao(*this, "chkAgruparCidadeRegiao", 440, y + 2, "Agrupar por cidade/região", 200);
    y += FrameCidadeRegiao->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    y += FrameVendedor->Height() + 6;
    // Created before the frame because Inicializar takes the module as its source. The same holds
    // for FDMFormaPagto above.
    FDMPrazos = ui::New<TDMPrazos>(nullptr, bd, true);
    FramePrazo = new TFrameFiltroCampoEstrangeiro(this);
    FramePrazo->Dispor(sb, "FramePrazo", 8, y, 400);
    FramePrazo->Inicializar("Prazo", FDMPrazos, "CODIGO", "DESCRICAO", "00000");
    chkAgruparPrazo = CaixaSelecao(*this, "chkAgruparPrazo", 440, y + 2, "Agrupar por prazo", 140);
    chkAgruparPrazo->OnClick = [this](ui::TObject*) { chkAgruparPrazoClick(); };
    chkSimplificado = CaixaSelecao(*this, "chkSimplificado", 590, y + 2, "Simplificado", 100);
    y += FramePrazo->Height() + 6;
    FrameFaturador = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameFaturador", 8, y);
    FrameFaturador->SetCaption("Faturador");
    FrameFaturador->SetLiberado(true);
    y += FrameFaturador->Height() + 8;
    chkAbaterDevolucoes = CaixaSelecao(*this, "chkAbaterDevolucoes", 8, y, "Abater devoluções", 160);
    // Must stay last: it touches all the frames and boxes, which are null until placed above.
    // Called from a constructor, the virtual call resolves to this class's version, even if a
    // class derived from it overrides NovaSelecao.
    NovaSelecao();
}

// Both modules are created with a null first argument and held by this form, which releases them
// here.
TFormSEVendasFormaPagto::~TFormSEVendasFormaPagto() {
    ui::Free(FDMFormaPagto);
    ui::Free(FDMPrazos);
}

void TFormSEVendasFormaPagto::chkAgruparPrazoClick() {
    chkSimplificado->SetEnabled(chkAgruparPrazo->Checked());
    // Disabling alone is not enough. A tick left behind on the disabled box would still make
    // VisualizaImprime choose the short report by term although the grouping is off.
    if (!chkAgruparPrazo->Checked()) chkSimplificado->SetChecked(false);
}

void TFormSEVendasFormaPagto::NovaSelecao() {
    FrameFormaPagto->Limpar();
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FrameCidadeRegiao->Limpar();
    FrameVendedor->Limpar();
    FramePrazo->Limpar();
    FrameFaturador->Limpar();
    for (ui::TCheckBox* c : {chkAgruparCidadeRegiao, chkAgruparPrazo, chkSimplificado, chkAbaterDevolucoes})
        c->SetChecked(false);
    // Called directly so that the enabled state follows the boxes just cleared, without depending
    // on SetChecked to raise a click. After a reset "Simplificado" is therefore both unticked and
    // disabled.
    chkAgruparPrazoClick();
    TFormMSelecRel::NovaSelecao();
    FrameFormaPagto->SetFocus();
}

void TFormSEVendasFormaPagto::VisualizaImprime(ui::TObject* Sender) {
    // A period that fails validation ends the method before any parameter is built, so neither the
    // report nor the base class step runs.
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    // Filters are sent even when left blank, so the report receives the full set of names on each
    // run. The names are plain strings, and a misspelling would not be caught by the compiler.
    AdicionarParametro(p, "FORMA_PAGAMENTO", rtl::Variant(FrameFormaPagto->GetCodigo()));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FramePeriodo->GetDataHoraInicial()));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FramePeriodo->GetDataHoraFinal()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "CIDADE", rtl::Variant(FrameCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(FrameCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "AGRUPAR_CIDADE_REGIAO", rtl::Variant(Marcado(chkAgruparCidadeRegiao)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "PRAZO", rtl::Variant(FramePrazo->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_PRAZO", rtl::Variant(Marcado(chkAgruparPrazo)));
    AdicionarParametro(p, "SIMPLIFICADO_PRAZO", rtl::Variant(Marcado(chkSimplificado)));
    AdicionarParametro(p, "FATURADOR", rtl::Variant(FrameFaturador->GetCodigo()));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    // "Simplificado" can be ticked only while grouping by term, so the short report is run only
    // with AGRUPAR_PRAZO set as well. Both reports get the same parameters.
    ExecutarRelatorio(Sender, chkSimplificado->Checked() ? "VendasFormaPagtoPz1" : "VendasFormaPagto1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Profit by sale and period --------------------------------------------------------------

namespace {
// Read in NovaSelecao and written at the end of VisualizaImprime. The constants keep the two sides
// on the same key; changing a text makes the form stop finding the choices saved under the old
// one.
constexpr const char* ChavePreco = "relatorios.lucro_venda_periodo.preco_a_mostrar";
constexpr const char* ChaveCustoAtual = "relatorios.lucro_venda_periodo.usar_custo_atual";
constexpr const char* ChaveOrdenacao = "relatorios.lucro_venda_periodo.ordenacao";
}  // namespace

TFormSELucroVendaPeriodo::TFormSELucroVendaPeriodo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSELucroVendaPeriodo");
    SetCaption("Lucro por venda/período  - Seleção");
    SetClientWidth(880);
    SetClientHeight(470);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data");
    auto* gbPedido = ui::Place<ui::TGroupBox>(sb, this, "gbPedido", 230, 4, 250, 48, "Pedido nº");
    ui::Place<ui::TLabel>(gbPedido, this, "lblPedidoINI", 8, 6, 40, 13, "Inicial:");
    edPedidoINI = ui::Place<TEdicaoNumero>(gbPedido, this, "edPedidoINI", 50, 2, 70, 21);
    ui::Place<ui::TLabel>(gbPedido, this, "lblPedidoFIN", 128, 6, 40, 13, "Final:");
    edPedidoFIN = ui::Place<TEdicaoNumero>(gbPedido, this, "edPedidoFIN", 168, 2, 70, 21);
    for (TEdicaoNumero* e : {edPedidoINI, edPedidoFIN}) e->SetDisplayFormat("0000000");
    chkServicos = CaixaSelecao(*this, "chkServicos", 500, 8, "Mostrar serviços", 150);
    // Clears the taller of the period frame and the order group. The group starts at 4 and is 48
    // high, so it ends at 52; with a period frame 40 high, the next row starts at 4 + 52 + 8 = 64.
    int y = 4 + std::max(FramePeriodo->Height(), 52) + 8;
    constexpr int xAgrupar = 420, xSimplificado = 600;
    // Completes a row whose frame already stands at the current y: adds its pair of boxes, then
    // moves y below the frame. It must be called right after each frame is placed, or the next one
    // would overlap. The box pointers come in by reference because the lambda fills the form's
    // fields through them.
    auto linha = [&](TFrameFiltroCampoEstrangeiro* f, const char* nomeAgrupar, const char* textoAgrupar,
                     const char* nomeSimplificado, ui::TCheckBox*& agrupar, ui::TCheckBox*& simplificado) {
        agrupar = CaixaSelecao(*this, nomeAgrupar, xAgrupar, y + 2, textoAgrupar, 170);
        simplificado = CaixaSelecao(*this, nomeSimplificado, xSimplificado, y + 2, "Simplificado", 100);
        simplificado->SetEnabled(false);
        // Captures only this, as the handler outlives the constructor and its locals, y among
        // them. The clicked box arrives as the argument, so one handler serves the four groupings.
        agrupar->OnClick = [this](ui::TObject* s) { chkAgruparClick(s); };
        y += f->Height() + 6;
    };
    auto* secoes = ui::New<TDMSecoes>(nullptr, nullptr, true);
    // Receives modulos_, the list whose modules the destructor frees.
    FrameSecao = QuadroCadastro(*this, modulos_, secoes, "FrameSecao", "Seção", "DESCRICAO", 8, y);
    linha(FrameSecao, "chkAgruparSecao", "Agrupar por seção", "chkSimplificadoSecao", chkAgruparSecao,
          chkSimplificadoSecao);
    FrameFornecedor = QuadroCadastro(*this, modulos_, ui::New<TDMFornecedores>(nullptr, nullptr, true),
                                     "FrameFornecedor", "Fornecedor", "NOME_RAZAOSOCIAL", 8, y);
    linha(FrameFornecedor, "chkAgruparFornecedor", "Agrupar por fornecedor", "chkSimplificadoFornecedor",
          chkAgruparFornecedor, chkSimplificadoFornecedor);
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    FrameVendedor->SetMostrarInativos(true);
    FrameVendedor->SetOnAlterar([this](ui::TObject*) { FrameVendedorChange(); });
    linha(FrameVendedor, "chkAgruparVendedor", "Agrupar por vendedor", "chkSimplificadoVendedor", chkAgruparVendedor,
          chkSimplificadoVendedor);
    // The local keeps the concrete type for the two setter calls, while the field is declared with
    // the more general frame type.
    auto* frameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    frameCliente->SetMostrarInativos(true);
    frameCliente->SetMostrarNegativados(true);
    FrameCliente = frameCliente;
    FrameCliente->SetOnAlterar([this](ui::TObject*) { FrameClienteChange(); });
    linha(FrameCliente, "chkAgruparCliente", "Agrupar por cliente", "chkSimplificadoCliente", chkAgruparCliente,
          chkSimplificadoCliente);
    y += 4;
    // The index is what the report gets as TIPO_VENDA: 0 for "À vista", 1 for "A prazo", and -1
    // while neither is chosen, which is the state after a reset.
    rgTipoVenda = grupoOpcoesLucro(*this, "rgTipoVenda", "Tipo de venda", 8, y, 200, 44, {"À vista", "A prazo"}, 2);
    // Sent as PRECO and saved by position, so "Custo de reposição" is 2. Index 0, "Custo médio",
    // also triggers the cost update in VisualizaImprime, so it must stay first.
    rgPrecoAMostrar = grupoOpcoesLucro(*this, "rgPrecoAMostrar", "Preço a mostrar", 220, y, 200, 96,
                            {"Custo médio", "Compra", "Custo de reposição", "Custo gerencial"});
    rgPrecoAMostrar->OnClick = [this](ui::TObject*) { rgPrecoAMostrarClick(); };
    rgOrdenacao = grupoOpcoesLucro(*this, "rgOrdenacao", "Ordenação", 430, y, 320, 112,
                        {"Descrição do item", "Valor total de vendas", "MLC - Margem de lucro sobre o custo",
                         "MLV - Margem de lucro sobre a venda", "MLL - Margem de lucro líquida"});
    chkUsarCustoAtual = CaixaSelecao(*this, "chkUsarCustoAtual", 8, y + 52, "Usar custo atual do item", 200);
    chkAbaterDevolucoes = CaixaSelecao(*this, "chkAbaterDevolucoes", 8, y + 76, "Abater devoluções", 200);
    NovaSelecao();
}

TFormSELucroVendaPeriodo::~TFormSELucroVendaPeriodo() {
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

// Runs for a click on a grouping box, and with a null Sender when code has changed the boxes and
// only the dependent ones need to be brought into line.
void TFormSELucroVendaPeriodo::chkAgruparClick(ui::TObject* Sender) {
    MarcarExclusivo(Sender, {chkAgruparSecao, chkAgruparFornecedor, chkAgruparVendedor, chkAgruparCliente});
    // Comes after the exclusive marking because it reads the result. If seller grouping is ticked
    // while section grouping was on with its "Simplificado", the section pair ends unticked with
    // its short option disabled, and the seller's short option becomes available.
    for (auto [agrupar, simplificado] : {std::pair{chkAgruparSecao, chkSimplificadoSecao},
                                         std::pair{chkAgruparFornecedor, chkSimplificadoFornecedor},
                                         std::pair{chkAgruparVendedor, chkSimplificadoVendedor},
                                         std::pair{chkAgruparCliente, chkSimplificadoCliente}}) {
        simplificado->SetEnabled(agrupar->Checked());
        if (!agrupar->Checked()) simplificado->SetChecked(false);
    }
}

namespace {
// Unticks as well as disables, since the tick is what goes to the report. Releasing the box again
// does not bring back an earlier tick.
void liberarAgrupamento(ui::TCheckBox* agrupar, bool livre) {
    agrupar->SetEnabled(livre);
    if (!livre) agrupar->SetChecked(false);
}
}  // namespace

void TFormSELucroVendaPeriodo::FrameVendedorChange() {
    // Code 0 stands for no seller chosen. Choosing seller 15, for example, disables and clears the
    // seller grouping, and the refresh that follows then clears its "Simplificado" too.
    liberarAgrupamento(chkAgruparVendedor, FrameVendedor->GetCodigo() == 0);
    chkAgruparClick(nullptr);
}

void TFormSELucroVendaPeriodo::FrameClienteChange() {
    liberarAgrupamento(chkAgruparCliente, FrameCliente->GetCodigo() == 0);
    chkAgruparClick(nullptr);
}

// The item's current cost means nothing for a cash sale's own cost: it is
// offered unless "À vista" is chosen.
void TFormSELucroVendaPeriodo::rgPrecoAMostrarClick() {
    const bool livre = rgTipoVenda->ItemIndex() != 0;
    chkUsarCustoAtual->SetEnabled(livre);
    if (!livre) chkUsarCustoAtual->SetChecked(false);
}

void TFormSELucroVendaPeriodo::NovaSelecao() {
    FramePeriodo->Limpar();
    edPedidoINI->Limpar();
    edPedidoFIN->Limpar();
    chkServicos->SetChecked(false);
    // The seller frame is cleared separately because its field has a different pointer type, and
    // the braced list needs one common type.
    for (TFrameFiltroCampoEstrangeiro* f : {FrameSecao, FrameFornecedor, FrameCliente}) f->Limpar();
    FrameVendedor->Limpar();
    // Enables the boxes explicitly, so a grouping blocked by an earlier seller or customer is
    // available again whether or not clearing the frames raised their change handlers.
    for (ui::TCheckBox* c : {chkAgruparSecao, chkAgruparFornecedor, chkAgruparVendedor, chkAgruparCliente}) {
        c->SetChecked(false);
        c->SetEnabled(true);
    }
    chkAgruparClick(nullptr);
    rgTipoVenda->SetItemIndex(-1);
    // The group has four items, so a stored number outside 0 to 3 is pulled to the nearest end: 7
    // selects item 3 and -2 selects item 0. The sort order below is limited to 0 to 4 in the same
    // way for its five items.
    rgPrecoAMostrar->SetItemIndex(std::clamp(LerConfiguracaoInt(ChavePreco, 0, true), 0, 3));
    rgPrecoAMostrarClick();
    // Depends on the two steps above: with the sale type at -1 the box has just been enabled, so
    // the saved choice can be applied. The test on Enabled keeps a disabled box from being ticked.
    chkUsarCustoAtual->SetChecked(chkUsarCustoAtual->Enabled() && LerConfiguracaoBool(ChaveCustoAtual, false, true));
    rgOrdenacao->SetItemIndex(std::clamp(LerConfiguracaoInt(ChaveOrdenacao, 0, true), 0, 4));
    chkAbaterDevolucoes->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    // This also runs from the constructor, so focus is requested only when the frame can take it.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSELucroVendaPeriodo::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    // Only the average cost option needs this preparation; with the other three prices the method
    // goes straight to the parameters.
    if (rgPrecoAMostrar->ItemIndex() == 0) {
        // The average cost of every sold item that lacks one, committed
        // before the report reads it.
        std::unique_ptr<TFProgresso, void (*)(TFProgresso*)> progresso(
            TFProgresso::Inicializar("Atualizando custo médio de vendas", 0, false), [](TFProgresso* p) {
                // The deleter closes the progress window before freeing it. It runs at the end of
                // this block, so the window is gone before the report starts, and also if the
                // update throws.
                p->Close();
                ui::Free(p);
            });
        progresso->SetCaption("Atualizando custo médio de vendas");
        if (TCustoMedio::ExisteItemSemCustoMedio(0, 0))
            TCustoMedio::AtualizarCustoMedioVendas("", !LerConfiguracaoBool("parametros.atualizar_preco_medio_vendas",
                                                                            false, true),
                                                   FDataInicial, FDataFinal);
    }
    TParametroArray p;
    // These are the fields whose addresses the constructor handed to the period frame; they are
    // read only once Validar has accepted the period.
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "PEDIDO_INICIAL", rtl::Variant(static_cast<int>(edPedidoINI->Valor())));
    AdicionarParametro(p, "PEDIDO_FINAL", rtl::Variant(static_cast<int>(edPedidoFIN->Valor())));
    AdicionarParametro(p, "MOSTRAR_SERVICOS", rtl::Variant(Marcado(chkServicos)));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "TIPO_VENDA", rtl::Variant(rgTipoVenda->ItemIndex()));
    AdicionarParametro(p, "PRECO", rtl::Variant(rgPrecoAMostrar->ItemIndex()));
    AdicionarParametro(p, "USAR_CUSTO_ATUAL", rtl::Variant(Marcado(chkUsarCustoAtual)));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    // One flag serves the four groupings: chkAgruparClick leaves a short option ticked only under
    // a ticked grouping, and the AGRUPAR_ parameters say which one it is. Seller grouping with its
    // short option sends AGRUPAR_VENDEDOR as marked and SIMPLIFICADO as 1.
    const bool simplificado = chkSimplificadoSecao->Checked() || chkSimplificadoFornecedor->Checked() ||
                              chkSimplificadoVendedor->Checked() || chkSimplificadoCliente->Checked();
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(simplificado ? 1 : 0));
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(rgOrdenacao->ItemIndex()));
    ExecutarRelatorio(Sender, "LucroVendaPeriodo1", p);
    // Saved after the report call, so an invalid period or an exception from the report leaves the
    // earlier settings untouched. Only price, current cost and sort order are remembered; the
    // filters and groupings start blank on the next reset.
    GravarConfiguracao(ChavePreco, TipoConfigInteiro, rtl::Variant(rgPrecoAMostrar->ItemIndex()));
    GravarConfiguracao(ChaveCustoAtual, TipoConfigBooleano, rtl::Variant(Marcado(chkUsarCustoAtual)));
    GravarConfiguracao(ChaveOrdenacao, TipoConfigInteiro, rtl::Variant(rgOrdenacao->ItemIndex()));
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
