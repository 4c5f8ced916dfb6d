/*
 * Collects a product and a period and runs the stock movement report with them. The frames write
 * into members of the form, and NovaSelecao resets them while keeping a product fixed at creation.
 * VisualizaImprime validates the period, binds the three values and then lets the base class
 * finish.
 */
#include "business/products/MovimentoEstoqueSelecao.h"

#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"

namespace quarv {

TFormMovimentoEstoqueSelecao::TFormMovimentoEstoqueSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    montar();
}

// NovaSelecao runs twice here: inside montar with no product, then again after FProduto is set,
// and this second run locks the product frame.
TFormMovimentoEstoqueSelecao::TFormMovimentoEstoqueSelecao(ui::TComponent* AOwner, const std::string& Produto)
    : TFormMSelecRel(AOwner) {
    montar();
    FProduto = Produto;
    NovaSelecao();
}

void TFormMovimentoEstoqueSelecao::montar() {
    SetName("FormMovimentoEstoqueSelecao");
    SetCaption("Movimento do estoque - Seleção");
    SetClientWidth(560);
    SetClientHeight(200);
    FrameProduto = ColocarFrame<TframeFiltroProduto>(SbSelecao, this, "FrameProduto", 8, 8);
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "FramePeriodo", 8, 40);
    FramePeriodo->SetCaption("Período");
    FramePeriodo->SetPermitirVazio(true);
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FrameProduto->Produto = &FProduto;
    NovaSelecao();
}

// The frames are linked to the members again after the base class has done its own creation step.
void TFormMovimentoEstoqueSelecao::FormCreate() {
    TFormMSelecRel::FormCreate();
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FrameProduto->Produto = &FProduto;
}

void TFormMovimentoEstoqueSelecao::NovaSelecao() {
    // A product given at creation cannot be changed.
    const std::string produto = FProduto;
    // The frame holds a pointer to FProduto, so setting it may change the member; the copy taken
    // above is written back afterwards.
    FrameProduto->SetProduto(produto);
    FProduto = produto;
    FrameProduto->SetEnabled(produto.empty());
    FramePeriodo->Limpar();
    TFormMSelecRel::NovaSelecao();
    if (produto.empty()) FrameProduto->SetFocus();
    else FramePeriodo->SetFocus();
}

void TFormMovimentoEstoqueSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    // The code itself, bound as a value (empty: every product).
    AdicionarParametro(p, "PRODUTO", rtl::Variant(FProduto));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FramePeriodo->GetDataInicial()));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FramePeriodo->GetDataFinal()));
    ExecutarRelatorio(Sender, "MovEstoque1", p);
    // A product the user chose is cleared after the report, while a fixed one, whose frame is
    // disabled, stays for the next run.
    if (FrameProduto->Enabled()) FProduto.clear();
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarMovimentoEstoque() {
    RegistrarTela<TFormMovimentoEstoqueSelecao>("Movimentodeestoque1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
