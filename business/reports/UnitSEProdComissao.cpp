/*
 * Two selection windows and the two report layouts they run: products by commission percentage and
 * products with quantity discounts. A shared base window places the product range, section and
 * supplier frames, binds them to its fields and leaves in y the height where a derived window goes
 * on. VisualizaImprime takes the filters, creates the layout and hands over a callback that sets
 * the query parameters. Section or supplier 0 and an empty product code leave their filter open.
 * Each derived constructor ends with NovaSelecao, once its controls exist.
 */
#include "business/reports/UnitSEProdComissao.h"

#include "business/reports/FiltrosRelatorios.h"
#include <algorithm>

#include "business/products/filtroSecao.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

constexpr const char* kNegrito = " bold=\"1\"";
constexpr const char* kNegritoDireita = " bold=\"1\" align=\"right\"";
// The width of 190 equals the right edge of the last column, 166 + 24, and the top of 5.5 keeps
// the rule inside a header band 6 high. Both layouts share it, so a change of columns in one has
// to suit the other.
const std::string kLinha = "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>";

// A product is listed when its cash or its term commission lies in the
// range; an empty date leaves its side of the last-purchase range open.
class TFormREProdComissao : public TFormMRelatorio {
public:
    explicit TFormREProdComissao(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREProdComissao");
        SetTitulo("Comissão de Produtos");
        // With a range of 5 to 10, a product with 3 in cash and 7 on term is printed. A null
        // commission matches no range, and a start above the end matches nothing, since between
        // needs the lower value first. The date 30-DEC-1899 is day zero of TDateTime, so a date
        // field left at 0 switches its side off. A product without a last purchase date fails both
        // date comparisons and appears only while both sides are open.
        QyRelatorio.SQL().SetText(
            "select PR.CODIGO, PR.DESCRICAO, PR.COMISSAO, PR.COMISSAOP\n"
            "from PRODUTOS PR\n"
            "where (PR.SECAO = :SECAO or :SECAO = 0)\n"
            "  and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n"
            "  and ((PR.COMISSAO between :COMINI and :COMFIN)\n"
            "    or (PR.COMISSAOP between :COMINI and :COMFIN))\n"
            "  and (PR.DATAULTCOMPRA >= :DUCINI or :DUCINI = cast('30-DEC-1899' as DATE))\n"
            "  and (PR.DATAULTCOMPRA <= :DUCFIN or :DUCFIN = cast('30-DEC-1899' as DATE))\n"
            "  and (PR.CODIGO >= :CODIGO_INICIAL or :temCODIGO_INICIAL = 0)\n"
            "  and (PR.CODIGO <= :CODIGO_FINAL or :temCODIGO_FINAL = 0)\n"
            "order by PR.DESCRICAO, PR.CODIGO");
        ColumnHeaderBand1 = {6, TextoLayout(0, 30, "Produto", kNegrito) + TextoLayout(31, 110, "Descrição", kNegrito) +
                                    TextoLayout(142, 23, "Com. à Vista", kNegritoDireita) +
                                    TextoLayout(166, 24, "Com. a Prazo", kNegritoDireita) + kLinha};
        // The masks keep up to three decimals and drop trailing zeros, so 5 prints as 5%.
        // Positions and widths repeat those of the header band and have to change together with
        // them.
        DetailBand1 = {5, TextoLayout(0, 30, "[QyRelatorio.CODIGO]") + TextoLayout(31, 110, "[QyRelatorio.DESCRICAO]") +
                              TextoLayout(142, 23, "[FormatFloat('##0.###', QyRelatorio.COMISSAO) + '%']", " align=\"right\"") +
                              TextoLayout(166, 24, "[FormatFloat('##0.###', QyRelatorio.COMISSAOP) + '%']", " align=\"right\"")};
    }
};

// A product with several discount steps shows its code and description on
// its first step only.
class TFormREProdDesconto : public TFormMRelatorio {
public:
    explicit TFormREProdDesconto(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREProdDesconto");
        SetTitulo("Produtos com Desconto");
        // lag reads the product of the previous row in the same order as the final order by, so
        // REPETIDO speaks of the line printed just above. A product with steps at 10 and 50 gets 0
        // and then 1. On the very first row lag is null, the comparison is not true and iif gives
        // 0. If one of the two orders is changed alone, codes disappear from the wrong lines.
        QyRelatorio.SQL().SetText(
            "select DE.PRODUTO, PR.DESCRICAO, DE.QUANT, DE.PDESCONTO,\n"
            "  iif(lag(DE.PRODUTO) over (order by PR.DESCRICAO, DE.PRODUTO, DE.QUANT) = DE.PRODUTO, 1, 0) REPETIDO\n"
            "from DESCONTOS DE\n"
            "inner join PRODUTOS PR on (PR.CODIGO = DE.PRODUTO)\n"
            "where (PR.SITUACAO = 'A')\n"
            "  and (PR.SECAO = :SECAO or :SECAO = 0)\n"
            "  and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n"
            "  and (:temCODIGO_INICIAL = 0 or PR.CODIGO >= :CODIGO_INICIAL)\n"
            "  and (:temCODIGO_FINAL = 0 or PR.CODIGO <= :CODIGO_FINAL)\n"
            "order by PR.DESCRICAO, DE.PRODUTO, DE.QUANT");
        ColumnHeaderBand1 = {6, TextoLayout(0, 30, "Produto", kNegrito) + TextoLayout(31, 110, "Descrição", kNegrito) +
                                    TextoLayout(142, 23, "Quant. Base", kNegritoDireita) +
                                    TextoLayout(166, 24, "Desconto", kNegritoDireita) + kLinha};
        // Hides the two texts row by row and leaves the rest of the band alone, so quantity and
        // percentage still print for each step.
        constexpr const char* repetido = " visible=\"QyRelatorio.REPETIDO = 0\"";
        DetailBand1 = {5, TextoLayout(0, 30, "[QyRelatorio.PRODUTO]", repetido) +
                              TextoLayout(31, 110, "[QyRelatorio.DESCRICAO]", repetido) +
                              TextoLayout(142, 23, "[FormatFloat(',0.####', QyRelatorio.QUANT)]", " align=\"right\"") +
                              TextoLayout(166, 24, "[FormatFloat('##0.####', QyRelatorio.PDESCONTO) + '%']", " align=\"right\"")};
    }
};

// Sends each limit as a value and a flag, and the queries skip the comparison when the flag is 0.
// An empty start with a filled end gives flags 0 and 1, so every code up to the end passes. The
// value is set even when its flag is 0, because the SQL names the parameter either way.
void faixa(TFormMRelatorio& r, const std::string& ini, const std::string& fin) {
    r.SetParamInteger("temCODIGO_INICIAL", ini.empty() ? 0 : 1);
    r.SetParamString("CODIGO_INICIAL", ini);
    r.SetParamInteger("temCODIGO_FINAL", fin.empty() ? 0 : 1);
    r.SetParamString("CODIGO_FINAL", fin);
}

}  // namespace

// Stacks the frames from top to bottom, moving y by the real height of each. It does not call
// NovaSelecao itself: during base construction a virtual call would not reach the derived version,
// whose controls do not exist yet.
TFormSEProdutosFaixa::TFormSEProdutosFaixa(ui::TComponent* AOwner, const char* nome, const char* titulo, int altura)
    : TFormMSelecRel(AOwner) {
    SetName(nome);
    SetCaption(titulo);
    SetClientWidth(640);
    SetClientHeight(altura);
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lblProduto", 8, 4, 60, 13, "Produto");
    FrameProdutoIni = ColocarFrame<TframeFiltroProduto>(sb, this, "FrameProdutoIni", 8, 20);
    FrameProdutoIni->SetCaption("Inicial");
    // The frame gets the address of the field, and VisualizaImprime later reads the code from the
    // field, not from the frame.
    FrameProdutoIni->Produto = &FCodigoInicial;
    y = 20 + FrameProdutoIni->Height() + 4;
    FrameProdutoFin = ColocarFrame<TframeFiltroProduto>(sb, this, "FrameProdutoFin", 8, y);
    FrameProdutoFin->SetCaption("Final");
    FrameProdutoFin->Produto = &FCodigoFinal;
    FrameProdutoIni->SetFrameFinal(FrameProdutoFin);
    y += FrameProdutoFin->Height() + 8;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "frameFiltroSecao", 8, y);
    frameFiltroSecao->SetVariavel(&FSecao);
    y += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 8;
}

// Clears the bound strings as well as the frames, so no old code can reach the next report. Both
// NovaSelecao overrides call it before anything else.
void TFormSEProdutosFaixa::LimparFaixa() {
    FrameProdutoIni->Limpar();
    FrameProdutoFin->Limpar();
    FCodigoInicial.clear();
    FCodigoFinal.clear();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
}

// ---- Commission of products -----------------------------------------------------------------

TFormSEProdComissao::TFormSEProdComissao(ui::TComponent* AOwner)
    : TFormSEProdutosFaixa(AOwner, "FormSEProdComissao", "Comissão de Produtos", 400) {
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lblComissao", 8, y + 4, 70, 13, "Comissão");
    edComINI = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "edComINI", 82, y, 70, 21), "Comissão");
    ui::Place<ui::TLabel>(sb, this, "lblComA", 158, y + 4, 10, 13, "a");
    edComFIN = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "edComFIN", 172, y, 70, 21), "Comissão");
    // The 30 added to y clears the row of commission fields, which are 21 high.
    FrameUltimaCompra = QuadroPeriodo(this, sb, "FrameUltimaCompra", 8, y + 30, &FCompraIni, &FCompraFin);
    FrameUltimaCompra->SetCaption("Última Compra");
    NovaSelecao();
}

void TFormSEProdComissao::NovaSelecao() {
    LimparFaixa();
    FrameUltimaCompra->Limpar();
    // The empty start and the end of 100 agree with the 0 and 100 that VisualizaImprime passes to
    // NumeroDigitado.
    edComINI->SetText("");
    edComFIN->SetText("100");
    BtVisualizar->SetEnabled(true);
    BtImprimir->SetEnabled(true);
    TFormMSelecRel::NovaSelecao();
    FrameProdutoIni->SetFocus();
}

// A period that fails validation ends the method before a layout is created or the inherited step
// runs. Codes and percentages are read once, ahead of the run. The callbacks hold references to
// these locals, so they have to run before the method returns.
void TFormSEProdComissao::VisualizaImprime(ui::TObject* Sender) {
    if (!FrameUltimaCompra->Validar(false, true)) return;
    const std::string ini = rtl::Trim(FCodigoInicial), fin = rtl::Trim(FCodigoFinal);
    const double comIni = NumeroDigitado(edComINI, 0), comFin = NumeroDigitado(edComFIN, 100);
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        ExecutarLayout(ui::New<TFormREProdComissao>(this), visualizar, [&](TFormMRelatorio& r) {
            r.SetParamInteger("SECAO", frameFiltroSecao->GetCodigo());
            r.SetParamInteger("FORNECEDOR", frameFiltroFornecedor->GetCodigo());
            r.SetParamValor("COMINI", db::TFieldType::ftFloat, rtl::Variant(comIni));
            r.SetParamValor("COMFIN", db::TFieldType::ftFloat, rtl::Variant(comFin));
            r.SetParamValor("DUCINI", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FCompraIni));
            r.SetParamValor("DUCFIN", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FCompraFin));
            faixa(r, ini, fin);
        });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Products with a discount ---------------------------------------------------------------

TFormSEProdDesconto::TFormSEProdDesconto(ui::TComponent* AOwner)
    : TFormSEProdutosFaixa(AOwner, "FormSEProdDesconto", "Produtos com Desconto - Seleção", 260) {
    NovaSelecao();
}

void TFormSEProdDesconto::NovaSelecao() {
    LimparFaixa();
    TFormMSelecRel::NovaSelecao();
    FrameProdutoIni->SetFocus();
}

// There is no period to validate here. With no filter set, the report lists every discount step of
// the products whose SITUACAO is 'A'.
void TFormSEProdDesconto::VisualizaImprime(ui::TObject* Sender) {
    const std::string ini = rtl::Trim(FCodigoInicial), fin = rtl::Trim(FCodigoFinal);
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        ExecutarLayout(ui::New<TFormREProdDesconto>(this), visualizar, [&](TFormMRelatorio& r) {
            r.SetParamInteger("SECAO", frameFiltroSecao->GetCodigo());
            r.SetParamInteger("FORNECEDOR", frameFiltroFornecedor->GetCodigo());
            faixa(r, ini, fin);
        });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
