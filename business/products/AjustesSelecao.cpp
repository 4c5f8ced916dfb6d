/*
 * Builds the two selection windows for the adjustment reports and turns what the user fills in
 * into report parameters. A common base form places the number and the two periods, and each
 * derived form adds its own filter below them and then clears everything through NovaSelecao. On
 * view or print, the periods are validated first, then the filters and column settings are
 * gathered in a parameter array and handed to the report, and the base form's own handling comes
 * last. The registration function at the end makes both windows available by name.
 */
#include "business/products/AjustesSelecao.h"

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Places a date range at height y. The frame keeps the two addresses, so the dates must live as
// long as it does; the form passes its own members.
TframeFiltroDataIniFin* periodo(TFormMSelecRel& f, const char* nome, const char* titulo, int y,
                                rtl::TDateTime* inicial, rtl::TDateTime* final) {
    auto* q = ColocarFrame<TframeFiltroDataIniFin>(f.SbSelecao, &f, nome, 8, y);
    q->SetCaption(titulo);
    q->DataInicial = inicial;
    q->DataFinal = final;
    return q;
}

TEdicaoNumero* numero(TFormMSelecRel& f, int y) {
    auto* l = ui::Place<ui::TLabel>(f.SbSelecao, &f, "lbNumero", 8, y + 4, 60, 13, "Número:");
    auto* e = ui::Place<TEdicaoNumero>(f.SbSelecao, &f, "edNumero", 92, y, 80, 21);
    e->SetDisplayFormat("0000000");
    l->FocusControl = e;
    return e;
}

// The three column settings of the adjustments, as the reports take them.
void mostrarColunas(TParametroArray& p) {
    db::TIBDatabase* bd = GetBancoDados();
    // Pairs each report parameter with its setting. The reports receive the number 1 or 0, not a
    // boolean.
    for (const auto& [parametro, chave] :
         {std::pair{"MOSTRAR_MODELO", "ajustes.mostrar_modelo"}, std::pair{"MOSTRAR_COR", "ajustes.mostrar_cor"},
          std::pair{"MOSTRAR_TAMANHO", "ajustes.mostrar_tamanho"}})
        AdicionarParametro(p, parametro, rtl::Variant(LerConfiguracaoBool(chave, false, false, bd) ? 1 : 0));
}

}  // namespace

// The controls are stacked by the real height of the frame above: if FrameEstoque is 50 high,
// FrameLancamento starts at 36 + 50 + 6 = 92.
TFormSelecaoAjustes::TFormSelecaoAjustes(ui::TComponent* AOwner, const char* Nome, const char* Titulo, int Largura,
                                         int Altura)
    : TFormMSelecRel(AOwner) {
    SetName(Nome);
    SetCaption(Titulo);
    SetClientWidth(Largura);
    SetClientHeight(Altura);
    edNumero = numero(*this, 8);
    FrameEstoque = periodo(*this, "FrameEstoque", "Estoque", 36, &FEstoqueInicial, &FEstoqueFinal);
    FrameEstoque->SetPermitirVazio(true);
    FrameLancamento = periodo(*this, "FrameLancamento", "Lançamento", 36 + FrameEstoque->Height() + 6,
                              &FLancamentoInicial, &FLancamentoFinal);
    FrameLancamento->SetPermitirVazio(true);
}

// The first free height under the common filters, where derived forms place their own controls.
// With a top of 92 and a height of 50 it gives 150. It reads FrameLancamento, so it can be used
// only after the base constructor has run.
int TFormSelecaoAjustes::Abaixo() const { return FrameLancamento->Top() + FrameLancamento->Height() + 8; }

void TFormSelecaoAjustes::LimparFiltros() {
    edNumero->Limpar(false);
    FrameEstoque->Limpar();
    FrameLancamento->Limpar();
}

// The second period is not checked while the first one fails.
bool TFormSelecaoAjustes::FiltrosValidos() {
    return FrameEstoque->Validar(true, true) && FrameLancamento->Validar(true, true);
}

// Both reports take their periods under these same names. Callers run FiltrosValidos first, so the
// dates read here have passed validation.
void TFormSelecaoAjustes::AdicionarPeriodos(TParametroArray& p) {
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FrameEstoque->GetDataInicial()));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FrameEstoque->GetDataFinal()));
    AdicionarParametro(p, "LANCTO_INICIAL", rtl::Variant::FromDate(FrameLancamento->GetDataInicial()));
    AdicionarParametro(p, "LANCTO_FINAL", rtl::Variant::FromDate(FrameLancamento->GetDataFinal()));
}

TFormSEAjuste::TFormSEAjuste(ui::TComponent* AOwner)
    : TFormSelecaoAjustes(AOwner, "FormSEAjuste", "Ajuste de Estoque - Seleção", 520, 300) {
    RGOrdenacao = ui::Place<ui::TRadioGroup>(SbSelecao, this, "RGOrdenacao", 8, Abaixo(), 300, 44, "Ordenação");
    for (const char* o : {"Item", "Código", "Descrição"}) RGOrdenacao->Items().Add(o);
    RGOrdenacao->SetColumns(3);
    RGOrdenacao->SetItemIndex(0);
    // Called last because it clears and focuses controls that must already exist. During
    // construction the call reaches this class's own version.
    NovaSelecao();
}

void TFormSEAjuste::NovaSelecao() {
    LimparFiltros();
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, when the window may not yet be able to take the
    // focus, hence the test.
    if (edNumero->CanFocus()) edNumero->SetFocus();
}

void TFormSEAjuste::VisualizaImprime(ui::TObject* Sender) {
    if (!FiltrosValidos()) return;
    TParametroArray p;
    AdicionarParametro(p, "NUMERO", rtl::Variant(static_cast<int>(edNumero->Valor())));
    AdicionarPeriodos(p);
    // With no option marked, ItemIndex is -1 and the report is ordered by item, the first option.
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(RGOrdenacao->ItemIndex() < 0 ? 0 : RGOrdenacao->ItemIndex()));
    mostrarColunas(p);
    ExecutarRelatorio(Sender, "AjustesPeriodo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

TFormSEAjustesProduto::TFormSEAjustesProduto(ui::TComponent* AOwner)
    : TFormSelecaoAjustes(AOwner, "FormSEAjustesProduto", "Ajustes por Produto", 660, 380) {
    // Placed at its own size under the name its constructor gives it (ColocarFrame would rename it).
    FrameProdutos = new TframeFiltroProdutos(this);
    FrameProdutos->SetParent(SbSelecao);
    FrameProdutos->SetBounds(8, Abaixo(), FrameProdutos->Width(), FrameProdutos->Height());
    // The frame works on the form's own list through this address, and VisualizaImprime later
    // reads the chosen products from it.
    FrameProdutos->Produtos = &Produtos;
    // Enter in the product's code adds it; with nothing typed it moves on.
    ui::TEdit* ed = FrameProdutos->frameProduto->edProduto;
    // With key preview on, the form sees keys before the field does. It is off while the code
    // field has the focus, so that Enter reaches the handler below, and on again when leaving.
    ed->OnEnter = [this](ui::TObject* s) { DesabilitaKeyPreview(s); };
    ed->OnExit = [this](ui::TObject* s) { HabilitaKeyPreview(s); };
    ed->OnKeyPress = [this, ed](ui::TObject*, char32_t& k) {
        if (k != U'\r') return;
        // Zeroing the key consumes the Enter, so the edit does not process it as well.
        k = 0;
        if (!rtl::Trim(ed->Text()).empty()) FrameProdutos->btAddProdutoClick();
        else SelectNext(ed, true, true);
    };
    NovaSelecao();
}

// The product list is emptied along with the common filters, or the next report would still be
// limited to the earlier products.
void TFormSEAjustesProduto::NovaSelecao() {
    LimparFiltros();
    FrameProdutos->Limpar();
    TFormMSelecRel::NovaSelecao();
    FrameEstoque->SetFocus();
}

void TFormSEAjustesProduto::VisualizaImprime(ui::TObject* Sender) {
    if (!FiltrosValidos()) return;
    TParametroArray p;
    AdicionarPeriodos(p);
    // The whole list of chosen products travels as a single parameter value.
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(Produtos)));
    AdicionarParametro(p, "NUMERO", rtl::Variant(static_cast<int>(edNumero->Valor())));
    mostrarColunas(p);
    ExecutarRelatorio(Sender, "AjustesProduto1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Ties each window class to the name it is opened by, and registers the standard reports too.
void RegistrarSelecoesAjuste() {
    RegistrarTela<TFormSEAjuste>("AjustesdeEstoque1");
    RegistrarTela<TFormSEAjustesProduto>("PorProduto4");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
