/*
 * Builds the two selection windows for the pre-sales reports, one by period and one by product,
 * and starts the reports with the chosen filters. Most filter frames are bound to form fields
 * through pointers, so VisualizaImprime validates first and then reads the fields; client and
 * brand are asked from their frames instead. Both windows share the report type group made by
 * tipoRelatorio and end by calling the base class. RegistrarSelecoesPreVendas ties the windows to
 * their menu entries.
 */
#include "business/sales/UnitSEPreVendas.h"

#include "business/products/filtroProdutos.h"
#include "business/products/filtroSecao.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionarios.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// Item 0 is the complete report and item 1 the simplified one; VisualizaImprime in both forms
// relies on this order. No item is selected here, so the caller must do it.
ui::TRadioGroup* tipoRelatorio(TFormMSelecRel& f, int x, int y) {
    auto* rg = ui::Place<ui::TRadioGroup>(f.SbSelecao, &f, "rgTipoRelatorio", x, y, 200, 44, "Tipo de relatório");
    rg->SetColumns(2);
    for (const char* t : {"Completo", "Simplificado"}) rg->Items().Add(t);
    return rg;
}

}  // namespace

// The frames are stacked by a running y taken from their real heights, so a taller frame pushes
// the following ones down. NovaSelecao is last because it uses the controls created above.
TFormSEPreVendas::TFormSEPreVendas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEPreVendas");
    SetCaption("Pré-Vendas por Período - Seleção");
    SetClientWidth(600);
    SetClientHeight(420);
    framePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "framePeriodo", 8, 8);
    framePeriodo->SetCaption("Período");
    // The period and the forecast need separate pairs of fields, as both frames are of the same
    // class and would otherwise share their dates.
    framePeriodo->DataInicial = &FDataInicial;
    framePeriodo->DataFinal = &FDataFinal;
    framePrevisao = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "framePrevisao",
                                                         8, framePeriodo->Top() + framePeriodo->Height() + 6);
    framePrevisao->SetCaption("Previsão:");
    framePrevisao->DataInicial = &FPrevisaoInicial;
    framePrevisao->DataFinal = &FPrevisaoFinal;
    int y = framePrevisao->Top() + framePrevisao->Height() + 6;
    frameVendedores = ColocarFrame<TframeFiltroFuncionarios>(SbSelecao, this, "frameVendedores", 8, y);
    frameVendedores->SetCaption("Vendedor");
    frameVendedores->Funcionarios = &FVendedores;
    y += frameVendedores->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    FrameCliente->SetDisplayFormat("00000");
    y += FrameCliente->Height() + 6;
    rgTipoRelatorio = tipoRelatorio(*this, 8, y);
    chkAgruparVendedor =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparVendedor", 220, y + 6, 180, 17, "Agrupar por vendedor");
    chkAgruparCliente =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparCliente", 220, y + 26, 180, 17, "Agrupar por cliente");
    // Both boxes get the same handler, which passes the clicked box and the whole group so that
    // only one grouping is in force.
    for (ui::TCheckBox* c : {chkAgruparVendedor, chkAgruparCliente})
        c->OnClick = [this](ui::TObject* s) { MarcarExclusivo(s, {chkAgruparVendedor, chkAgruparCliente}); };
    NovaSelecao();
}

void TFormSEPreVendas::NovaSelecao() {
    framePeriodo->Limpar();
    framePrevisao->Limpar();
    frameVendedores->Limpar();
    FrameCliente->Limpar();
    // Back to the complete report, which also gives the group its first selection when the
    // constructor calls this method.
    rgTipoRelatorio->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    framePeriodo->SetFocus();
}

void TFormSEPreVendas::VisualizaImprime(ui::TObject* Sender) {
    // Empty period ends are open; an empty forecast is no restriction.
    if (!framePeriodo->Validar(true) || !framePrevisao->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "PREVISAO_INICIAL", rtl::Variant::FromDate(FPrevisaoInicial));
    AdicionarParametro(p, "PREVISAO_FINAL", rtl::Variant::FromDate(FPrevisaoFinal));
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // Only index 1 means simplified; anything else, including -1 for no selection, goes out as 0.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(rgTipoRelatorio->ItemIndex() == 1 ? 1 : 0));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    // The same report serves both types here, told apart by TIPO_RELATORIO. The product window
    // picks between two report names instead.
    ExecutarRelatorio(Sender, "PreVendasPeriodo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// The filters run down the left side and each grouping box stands at x 414, level with the filter
// it belongs to. That is why a box is placed before y moves on to the next row.
TFormSEPreVendasProduto::TFormSEPreVendasProduto(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEPreVendasProduto");
    SetCaption("Pré-vendas por produto - Seleção");
    SetClientWidth(690);
    SetClientHeight(560);
    framePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "framePeriodo", 8, 8);
    framePeriodo->SetCaption("Período");
    framePeriodo->DataInicial = &FDataInicial;
    framePeriodo->DataFinal = &FDataFinal;
    int y = framePeriodo->Top() + framePeriodo->Height() + 6;
    frameVendedores = ColocarFrame<TframeFiltroFuncionarios>(SbSelecao, this, "frameVendedores", 8, y);
    frameVendedores->SetCaption("Vendedor");
    frameVendedores->Funcionarios = &FVendedores;
    y += frameVendedores->Height() + 6;
    frameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "frameProdutos", 8, y);
    frameProdutos->Produtos = &FProdutos;
    frameProdutos->SetEnterAdiciona();
    y += frameProdutos->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    FrameCliente->SetDisplayFormat("00000");
    chkAgruparCliente =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparCliente", 414, y + 2, 150, 17, "Agrupar por cliente");
    y += FrameCliente->Height() + 6;
    frameSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "frameSecao", 8, y);
    // VisualizaImprime takes section and supplier from FSecao and FFornecedor, the variables bound
    // here; both start at 0.
    frameSecao->SetVariavel(&FSecao);
    chkAgruparSecao = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparSecao", 414, y + 2, 150, 17, "Agrupar por seção");
    y += frameSecao->Height() + 6;
    frameFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "frameFornecedor", 8, y);
    frameFornecedor->SetVariavel(&FFornecedor);
    chkAgruparFornecedor = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparFornecedor", 414, y + 2, 150, 17,
                                                    "Agrupar por fornecedor");
    y += frameFornecedor->Height() + 6;
    // Must exist before frameMarca is initialised, as the frame looks up brands through it. The
    // form keeps the pointer and frees it in the destructor.
    FDMMarcas = ui::New<TDMMarcas>(nullptr, nullptr, true);
    frameMarca = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, "frameMarca", 8, y);
    frameMarca->Inicializar("Marca", FDMMarcas, "CODIGO", "DESCRICAO", "00000");
    chkAgruparMarca = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparMarca", 414, y + 2, 150, 17, "Agrupar por marca");
    y += frameMarca->Height() + 6;
    rgTipoRelatorio = tipoRelatorio(*this, 8, y);
    const std::vector<ui::TCheckBox*> grupos = {chkAgruparSecao, chkAgruparFornecedor, chkAgruparCliente,
                                                chkAgruparMarca};
    // The group is captured by value because the vector is local to the constructor; a reference
    // would dangle by the time a box is clicked.
    for (ui::TCheckBox* c : grupos) c->OnClick = [grupos](ui::TObject* s) { MarcarExclusivo(s, grupos); };
    // Set once here and not in this form's NovaSelecao, which differs from the period window,
    // where each new selection returns to the complete report.
    rgTipoRelatorio->SetItemIndex(0);
    NovaSelecao();
}

// Pairs with the creation in the constructor; the module is made with null arguments, and this is
// where it is released.
TFormSEPreVendasProduto::~TFormSEPreVendasProduto() { ui::Free(FDMMarcas); }

// Clears the seven filters before the base class runs, and leaves the user at the period, the
// first field to fill in.
void TFormSEPreVendasProduto::NovaSelecao() {
    framePeriodo->Limpar();
    frameProdutos->Limpar();
    frameSecao->Limpar();
    frameFornecedor->Limpar();
    FrameCliente->Limpar();
    frameMarca->Limpar();
    frameVendedores->Limpar();
    TFormMSelecRel::NovaSelecao();
    framePeriodo->SetFocus();
}

void TFormSEPreVendasProduto::VisualizaImprime(ui::TObject* Sender) {
    // A period that is not accepted stops here, before any parameter is built, and the window
    // stays as it was.
    if (!framePeriodo->Validar(true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(FSecao));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FFornecedor));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "MARCA", rtl::Variant(frameMarca->GetCodigo()));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    // At most one of these four is meant to be set, which the click handlers from the constructor
    // take care of; nothing is checked again here.
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "AGRUPAR_MARCA", rtl::Variant(Marcado(chkAgruparMarca)));
    // No restriction by city, region or kind of sale from this window.
    for (const char* vazio : {"CIDADE", "REGIAO", "TIPOVENDA"}) AdicionarParametro(p, vazio, rtl::Variant(std::string()));
    // The report type is not a parameter here but selects the report by name: index 1 gives
    // PreVendasProduto2, any other value PreVendasProduto1.
    ExecutarRelatorio(Sender, rgTipoRelatorio->ItemIndex() == 1 ? "PreVendasProduto2" : "PreVendasProduto1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecoesPreVendas() {
    // The strings are the keys that tie each window to its menu item, so they must be kept exactly
    // as spelled.
    RegistrarTela<TFormSEPreVendas>("PorPerodo8");
    RegistrarTela<TFormSEPreVendasProduto>("PorProduto11");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
