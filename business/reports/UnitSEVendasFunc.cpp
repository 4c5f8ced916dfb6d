/*
 * Opens the selection windows of the sales reports that work over a period and hands their filters
 * to the reports. A common base places the period frame, ties it to two date fields and leaves in
 * y the row where a derived window goes on. Printing takes the same path in the five windows:
 * validate the period, pass the values on through ExecutarRelatorio, then call the base class's
 * VisualizaImprime. Four windows name a template, while the one for commissions builds its query
 * and layout here in code. Validation has to come first, because the dates are read from the
 * fields and not from the frame.
 */
#include "business/reports/UnitSEVendasFunc.h"

#include "business/reports/FiltrosRelatorios.h"

#include "business/products/filtroSecao.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

// The derived class supplies the name, title and height. The period frame receives the addresses
// of FDataInicial and FDataFinal, so both fields must stay in place for as long as the frame
// exists.
TFormSEVendasPeriodoBase::TFormSEVendasPeriodoBase(ui::TComponent* AOwner, const char* nome, const char* titulo,
                                                   int altura)
    : TFormMSelecRel(AOwner) {
    SetName(nome);
    SetCaption(titulo);
    SetClientWidth(560);
    SetClientHeight(altura);
    FramePeriodo = QuadroPeriodo(this, SbSelecao, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    // Rows follow from the real height of each frame plus a gap. A derived constructor starts at
    // this y and must advance it itself when it places more than one row.
    y = 4 + FramePeriodo->Height() + 6;
}

bool TFormSEVendasPeriodoBase::ValidarPeriodo() { return FramePeriodo->Validar(true, true); }

// Expects ValidarPeriodo to have returned true. The commission report does not come through here,
// since its query uses parameter names of its own.
void TFormSEVendasPeriodoBase::ParametrosPeriodo(TParametroArray& p) const {
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
}

// ---- By seller ------------------------------------------------------------------------------

TFormSEVendasFunc::TFormSEVendasFunc(ui::TComponent* AOwner)
    : TFormSEVendasPeriodoBase(AOwner, "FormSEVendasFunc", "Vendas por vendedor - Seleção", 260) {
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(SbSelecao, this, "FrameVendedor", 8, y);
    y += FrameVendedor->Height() + 8;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblRelatorio", 8, y, 80, 13, "Relatório");
    cbRelatorio = ui::Place<ui::TComboBox>(SbSelecao, this, "cbRelatorio", 8, y + 16, 220, 21);
    cbRelatorio->SetStyle(ui::csDropDownList);
    // The order of these entries is fixed by VisualizaImprime, which uses the index both to pick
    // the template and to set SIMPLIFICADO.
    for (const char* i : {"Completo", "Simplificado", "Apenas totais - por mês", "Apenas totais - geral"})
        cbRelatorio->Items().Add(i);
    chkAbaterDevolucoes =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAbaterDevolucoes", 244, y + 18, 200, 17, "Abater devoluções");
    // Has to come last, because the reset reaches into the controls created above. Called from a
    // constructor, it runs this class's own version of NovaSelecao.
    NovaSelecao();
}

void TFormSEVendasFunc::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameVendedor->Limpar();
    cbRelatorio->SetItemIndex(0);
    // The returns choice is not emptied like the other filters but taken from the ini file, where
    // the last report left it; it is false when nothing was stored.
    chkAbaterDevolucoes->SetChecked(GetIniFile().ReadBool("FormSEVendasFunc", "AbaterDevolucoes", false));
    TFormMSelecRel::NovaSelecao();
}

void TFormSEVendasFunc::VisualizaImprime(ui::TObject* Sender) {
    if (!ValidarPeriodo()) return;
    const int tipo = cbRelatorio->ItemIndex();
    // A combo box with no entry chosen gives -1. Without this check tipo could index modelos
    // outside its four entries.
    if (tipo < 0 || tipo > 3) throw rtl::Exception("Tipo de relatório inválido");
    TParametroArray p;
    ParametrosPeriodo(p);
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    AdicionarParametro(p, "EXIBIR_NF",
                       rtl::Variant(LerConfiguracaoBool("relatorios.vendas_vendedor.exibir_nf", false, true) ? 1 : 0));
    // The first two entries share VendasFunc1 and differ in this flag alone: index 0 sends 0 and
    // index 1 sends 1. The two totals templates do not receive it.
    if (tipo <= 1) AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(tipo == 1 ? 1 : 0));
    // The template numbers do not follow the index: entry 2, totals by month, is VendasFunc4, and
    // entry 3, the general totals, is VendasFunc3.
    static const char* const modelos[] = {"VendasFunc1", "VendasFunc1", "VendasFunc4", "VendasFunc3"};
    ExecutarRelatorio(Sender, modelos[tipo], p);
    // Stored after the report, so an exception in it leaves the old choice in place. NovaSelecao
    // reads the same section and key.
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool("FormSEVendasFunc", "AbaterDevolucoes", chkAbaterDevolucoes->Checked());
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By seller and payment term -------------------------------------------------------------

TFormSEVendasFuncPrazo::TFormSEVendasFuncPrazo(ui::TComponent* AOwner)
    : TFormSEVendasPeriodoBase(AOwner, "FormSEVendasFuncPrazo", "Vendas por vendedor/prazo - Seleção", 200) {
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(SbSelecao, this, "FrameVendedor", 8, y);
    NovaSelecao();
}

void TFormSEVendasFuncPrazo::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameVendedor->Limpar();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEVendasFuncPrazo::VisualizaImprime(ui::TObject* Sender) {
    if (!ValidarPeriodo()) return;
    TParametroArray p;
    ParametrosPeriodo(p);
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    // The window has no filter for the term, so the parameter is sent with a fixed 0.
    AdicionarParametro(p, "PRAZO", rtl::Variant(0));
    ExecutarRelatorio(Sender, "VendasFuncPrazo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By supplier ----------------------------------------------------------------------------

TFormSEVendasFornec::TFormSEVendasFornec(ui::TComponent* AOwner)
    : TFormSEVendasPeriodoBase(AOwner, "FormSEVendasFornec", "Vendas por fornecedor - Seleção", 200) {
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "FrameFornecedor", 8, y);
    // FFornecedor is already 0 when the frame gets its address, since members are initialised
    // before this body runs. The report takes the code from GetCodigo and not from the field.
    FrameFornecedor->SetVariavel(&FFornecedor);
    NovaSelecao();
}

void TFormSEVendasFornec::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameFornecedor->Limpar();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEVendasFornec::VisualizaImprime(ui::TObject* Sender) {
    if (!ValidarPeriodo()) return;
    TParametroArray p;
    ParametrosPeriodo(p);
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    ExecutarRelatorio(Sender, "VendasFornec1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By section -----------------------------------------------------------------------------

TFormSEVendasSecao::TFormSEVendasSecao(ui::TComponent* AOwner)
    : TFormSEVendasPeriodoBase(AOwner, "FormSEVendasSecao", "Vendas por Seção - Seleção", 200) {
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "frameFiltroSecao", 8, y);
    frameFiltroSecao->SetVariavel(&FSecao);
    NovaSelecao();
}

void TFormSEVendasSecao::NovaSelecao() {
    // The base reset comes first here, unlike in the other windows, so that moving the focus is
    // the last step.
    TFormMSelecRel::NovaSelecao();
    frameFiltroSecao->Limpar();
    FramePeriodo->Limpar();
    // The constructor also comes through here, before the window is shown, so the focus moves only
    // if the frame can take it.
    if (frameFiltroSecao->CanFocus()) frameFiltroSecao->SetFocus();
}

void TFormSEVendasSecao::VisualizaImprime(ui::TObject* Sender) {
    if (!ValidarPeriodo()) return;
    TParametroArray p;
    ParametrosPeriodo(p);
    AdicionarParametro(p, "SECAO", rtl::Variant(frameFiltroSecao->GetCodigo()));
    ExecutarRelatorio(Sender, "VendasSecao1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Items above the product's commission --------------------------------------------------

namespace {

class TFormREVendasAcimaComissao : public TFormMRelatorio {
public:
    // The query has three parameters, EMPRESA_ATUAL, DATAINI and DATAFIN, which the caller must
    // set before Executar. The joins are inner ones, so a sale whose term is not in PRAZOS, or a
    // company with no row in PARAMETROS, gives no lines. For a product with 3 % for cash and 5 %
    // for instalments, an item at 4 % is listed in a cash sale but not in an instalment sale.
    explicit TFormREVendasAcimaComissao(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREVendasAcimaComissao");
        // The company pays commission by product, the sale is one with
        // commission by product, and the item's percentage exceeds the
        // product's cash (cash terms) or term (instalment terms) commission.
        QyRelatorio.SQL().SetText(
            "select ITV.NUMERO, VD.DATA, ITV.ITEM, ITV.PRODUTO, PR.DESCRICAO, ITV.QUANTVD, ITV.VALORUNIT,\n"
            "  ITV.VALORTOTAL, ITV.COMISSAO\n"
            "from ITVENDA ITV\n"
            "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
            "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
            "inner join PARAMETROS PM on (PM.EMPRESA = :EMPRESA_ATUAL)\n"
            "inner join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO)\n"
            "where VD.DATA between :DATAINI and :DATAFIN\n"
            "  and (PM.TIPOCOMI = 'P') and (VD.TIPO = 'V') and (VD.TIPOCOM = 'P') and (PR.COMISSAO > 0)\n"
            "  and (((PZ.TIPOVENDA = 'V  ') and (ITV.COMISSAO > PR.COMISSAO))\n"
            "    or ((PZ.TIPOVENDA = 'P  ') and (ITV.COMISSAO > PR.COMISSAOP)))\n"
            "order by VD.DATA, ITV.NUMERO, PR.DESCRICAO, ITV.PRODUTO");
        constexpr const char* dir = " align=\"right\"";
        constexpr const char* neg = " bold=\"1\"";
        constexpr const char* negDir = " bold=\"1\" align=\"right\"";
        // TextoLayout takes the left edge and the width first. The columns keep a gap of 1 and end
        // at 176 + 14 = 190, the width of the rule below them. The detail band repeats the same
        // pairs, so a column has to be moved in both.
        ColumnHeaderBand1 = {6, TextoLayout(0, 16, "Pedido Nº", neg) + TextoLayout(17, 18, "Data", neg) + TextoLayout(36, 9, "Item", neg) +
                                    TextoLayout(46, 22, "Produto", neg) + TextoLayout(69, 50, "Descrição", neg) +
                                    TextoLayout(120, 15, "Quant.", negDir) + TextoLayout(136, 18, "Unit. R$", negDir) +
                                    TextoLayout(155, 20, "Total R$", negDir) + TextoLayout(176, 14, "Com. %", negDir) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        // The masks pad with zeros: sale 42, item 1 prints as 000042 and 001. The commission is
        // formatted inside its expression because a percent sign follows the number.
        DetailBand1 = {5, TextoLayout(0, 16, "[QyRelatorio.NUMERO]", " mask=\"000000\"") +
                              TextoLayout(17, 18, "[DateToStr(QyRelatorio.DATA)]") +
                              TextoLayout(36, 9, "[QyRelatorio.ITEM]", " mask=\"000\"") + TextoLayout(46, 22, "[QyRelatorio.PRODUTO]") +
                              TextoLayout(69, 50, "[QyRelatorio.DESCRICAO]") +
                              TextoLayout(120, 15, "[QyRelatorio.QUANTVD]", " align=\"right\" mask=\",0.####\"") +
                              TextoLayout(136, 18, "[QyRelatorio.VALORUNIT]", " align=\"right\" mask=\"###,###,##0.00\"") +
                              TextoLayout(155, 20, "[QyRelatorio.VALORTOTAL]", " align=\"right\" mask=\"###,###,##0.00\"") +
                              TextoLayout(176, 14, "[FormatFloat('##0.###', QyRelatorio.COMISSAO) + '%']", dir)};
        // The quantity total starts further left than its column to leave room for longer sums,
        // but ends at the same right edge: 110 + 25 = 120 + 15 = 135.
        SummaryBand1 = {7, "<line left=\"0\" top=\"0.5\" width=\"190\" height=\"0\"/>" + TextoLayout(0, 60, "Total Geral", neg) +
                               TextoLayout(110, 25, "[FormatFloat('###,###,##0.###', SUM(QyRelatorio.QUANTVD))]", negDir) +
                               TextoLayout(155, 20, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.VALORTOTAL))]", negDir)};
    }
};

}  // namespace

std::string TituloVendasAcimaComissao(rtl::TDateTime Inicial, rtl::TDateTime Final) {
    std::string t = "Vendas Acima da Comissão";
    // A date of 0 stands for an open end. One open end is enough to leave the period out of the
    // title, so a half-filled range shows no dates at all.
    if (Inicial > 0 && Final > 0) t += " - " + rtl::DateToStr(Inicial) + " a " + rtl::DateToStr(Final);
    return t;
}

TFormSEVendasAcimaComissao::TFormSEVendasAcimaComissao(ui::TComponent* AOwner)
    : TFormSEVendasPeriodoBase(AOwner, "FormSEVendasAcimaComissao", "Vendas Acima da Comissão", 150) {
    NovaSelecao();
}

void TFormSEVendasAcimaComissao::NovaSelecao() {
    FramePeriodo->Limpar();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEVendasAcimaComissao::VisualizaImprime(ui::TObject* Sender) {
    if (!ValidarPeriodo()) return;
    // This overload takes a function instead of a template name, and the function receives the
    // choice between preview and print. A new report is created on each call, with its title and
    // parameters set before it runs.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        auto* r = ui::New<TFormREVendasAcimaComissao>(this);
        try {
            r->SetTitulo(TituloVendasAcimaComissao(FDataInicial, FDataFinal));
            // The company is fixed as 1, so the type of commission is read from that company's row
            // in PARAMETROS.
            r->SetParamInteger("EMPRESA_ATUAL", 1);
            r->SetParamValor("DATAINI", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataInicial));
            r->SetParamValor("DATAFIN", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataFinal));
            r->Executar(visualizar, true);
        } catch (...) {
            // The report is freed on both ways out, and the exception goes on to the caller of
            // this function.
            ui::Free(r);
            throw;
        }
        ui::Free(r);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
