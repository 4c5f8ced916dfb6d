/*
 * Lets the user filter sale items by promotion percentage and prints them in a layout report,
 * ungrouped or grouped by supplier, seller or customer. On print, the selection form picks one of
 * three constant group descriptions, or none, and creates the report form with it. The report form
 * composes its SQL and bands in the constructor and adds the group to the layout text in Modelo.
 * Title and query parameters follow in the callback given to ExecutarLayout. Column names in the
 * SQL, the group descriptions and the layout expressions have to agree, since they meet only as
 * text.
 */
#include "business/reports/UnitSEItensVendProm.h"

#include "business/products/filtroSecao.h"
#include "business/reports/FiltrosRelatorios.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

constexpr const char* kNeg = " bold=\"1\"";
constexpr const char* kNegDir = " bold=\"1\" align=\"right\"";
constexpr const char* kDir = " align=\"right\"";
constexpr const char* TituloProm = "Itens vendidos em promoção";

std::string coluna(double x, double w, const std::string& t, const char* extra = "") {
    return TextoLayout(x, w, t, extra, 0.5);
}

// The group of the layout: its key, label, code and name columns and the
// ordering (by name, then the percentage when asked).
struct TGrupoProm {
    // Goes into the SQL inside dense_rank, so it carries the table alias of the from clause.
    const char* Chave;
    const char* Rotulo;
    // Codigo and Nome are output column names without an alias, because the layout reads them as
    // fields of QyRelatorio.
    const char* Codigo;
    const char* Nome;
    // Ends with the code after the name, so two suppliers, sellers or customers sharing a name
    // still come as separate unbroken runs of rows. The layout's group expression is the code and
    // needs its rows together.
    const char* Ordem;
};

// The items of the sales with a promotion percentage in the range (with
// INCSPROM also those without one when the range takes in 0), their
// discounts with the item's share of the exchange credit; NGRUPO numbers
// the groups, so the last row holds their count.
class TFormREItensVendProm : public TFormMRelatorio {
public:
    TFormREItensVendProm(ui::TComponent* AOwner, const TGrupoProm* Grupo, bool OrdenarPercentual)
        : TFormMRelatorio(AOwner), FGrupo(Grupo) {
        SetName("FormREItensVendProm");
        // The group's ordering comes first and the percentage after it, so sorting by percentage
        // works inside each group and does not split it.
        const std::string ordem = Grupo ? std::string(Grupo->Ordem) + ", " : std::string();
        // Without a group the rank is taken over the constant 0, which gives each row the same
        // NGRUPO; the count is not printed in that case.
        const std::string chave = Grupo ? Grupo->Chave : "0";
        // The exchange credit of a sale is spread over its items by their share of SUBTOTAL. With
        // a credit of 20, a subtotal of 200, an item total of 50 and its own discount of 3, the
        // item's share is 5, so DESCONTOS is 8 and VALORTOTAL is 42. A zero or null SUBTOTAL gives
        // no share instead of a division by zero. VLRPROM is what the promotion took off: 3 units
        // at 8.00 against a normal 10.00 give 6.00 out of a TOTALNORMAL of 30.00. The inner joins
        // drop an item whose customer, seller or supplier has no matching row.
        QyRelatorio.SQL().SetText(
            "select ITV.NUMERO, VD.DATA, ITV.ITEM, ITV.PRODUTO, PR.DESCRICAO, ITV.QUANTVD, ITV.UNIDADE,\n"
            "  coalesce(ITV.VALORNORMAL, 0) VALORNORMAL, coalesce(ITV.VALORUNIT, 0) VALORUNIT,\n"
            "  cast(coalesce(ITV.VDESCONTO, 0) + iif(coalesce(VD.SUBTOTAL, 0) = 0, 0,\n"
            "    coalesce(VD.CREDITOTROCAS, 0) * coalesce(ITV.VALORTOTAL, 0) / VD.SUBTOTAL) as numeric(15,2)) DESCONTOS,\n"
            "  cast(coalesce(ITV.VALORTOTAL, 0) - coalesce(ITV.VDESCONTO, 0) - iif(coalesce(VD.SUBTOTAL, 0) = 0, 0,\n"
            "    coalesce(VD.CREDITOTROCAS, 0) * coalesce(ITV.VALORTOTAL, 0) / VD.SUBTOTAL) as numeric(15,2)) VALORTOTAL,\n"
            "  coalesce(ITV.PERCPROM, 0) PERCPROM, VD.CLIENTE, PEC.NOME_RAZAOSOCIAL NOME_CLIENTE,\n"
            "  VD.FUNCIONARIO, FU.NOME_RAZAOSOCIAL NOMEFUNC, PR.FORNECEDOR, PEF.NOME_RAZAOSOCIAL NOME_FORNECEDOR,\n"
            "  cast(ITV.QUANTVD * (coalesce(ITV.VALORNORMAL, 0) - coalesce(ITV.VALORUNIT, 0)) as numeric(15,2)) VLRPROM,\n"
            "  cast(ITV.QUANTVD * coalesce(ITV.VALORNORMAL, 0) as numeric(15,2)) TOTALNORMAL,\n"
            "  dense_rank() over (order by " + chave + ") NGRUPO\n"
            "from ITVENDA ITV\n"
            "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
            "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
            "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)\n"
            "inner join PESSOAS PEC on (PEC.CODIGO = CL.CODIGO)\n"
            "inner join PESSOAS FU on (FU.CODIGO = VD.FUNCIONARIO)\n"
            "inner join FORNECEDORES FO on (FO.CODIGO = PR.FORNECEDOR)\n"
            "inner join PESSOAS PEF on (PEF.CODIGO = FO.CODIGO)\n"
            "where VD.TIPO = 'V'\n"
            "  and (VD.DATA >= :DATAINI or :DATAINI = cast('30-DEC-1899' as date))\n"
            "  and (VD.DATA <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as date))\n"
            "  and (:SECAO = 0 or PR.SECAO = :SECAO)\n"
            "  and (:FORNECEDOR = 0 or PR.FORNECEDOR = :FORNECEDOR)\n"
            "  and (:FUNCIONARIO = 0 or VD.FUNCIONARIO = :FUNCIONARIO)\n"
            "  and (:CLIENTE = 0 or VD.CLIENTE = :CLIENTE)\n"
            "  and ((:INCSPROM = 0 and coalesce(ITV.PERCPROM, 0) <> 0 and ITV.PERCPROM between :PERCINI and :PERCFIN)\n"
            "    or (:INCSPROM = 1 and coalesce(ITV.PERCPROM, 0) between :PERCINI and :PERCFIN))\n"
            "  and (:temPRODUTO_INICIAL = 0 or ITV.PRODUTO >= :PRODUTO_INICIAL)\n"
            "  and (:temPRODUTO_FINAL = 0 or ITV.PRODUTO <= :PRODUTO_FINAL)\n"
            "order by " + ordem + (OrdenarPercentual ? "ITV.PERCPROM, " : "") + "VD.DATA, ITV.NUMERO, ITV.ITEM");
        // The left and width pairs are repeated in DetailBand1, and the right edges in totais, so
        // a column that moves has to move in all three. The last column ends at 167 + 23 = 190,
        // the width of the rule below the titles.
        ColumnHeaderBand1 = {6, coluna(0, 16, "Pedido Nº", kNeg) + coluna(17, 17, "Data", kNeg) +
                                    coluna(35, 7, "Item", kNeg) + coluna(43, 44, "Produto", kNeg) +
                                    coluna(88, 14, "Quant.", kNegDir) + coluna(103, 8, "Un.", kNeg) +
                                    coluna(112, 17, "Normal R$", kNegDir) + coluna(130, 17, "Unit. R$", kNegDir) +
                                    coluna(148, 18, "Total R$", kNegDir) + coluna(167, 23, "Prom.", kNegDir) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        DetailBand1 = {5, coluna(0, 16, "[FormatFloat('0000000', QyRelatorio.NUMERO)]") +
                              coluna(17, 17, "[DateToStr(QyRelatorio.DATA)]") +
                              coluna(35, 7, "[FormatFloat('000', QyRelatorio.ITEM)]") +
                              coluna(43, 44, "[QyRelatorio.DESCRICAO]") +
                              coluna(88, 14, "[FormatFloat('###,##0.###', QyRelatorio.QUANTVD)]", kDir) +
                              coluna(103, 8, "[QyRelatorio.UNIDADE]") +
                              coluna(112, 17, "[FormatFloat('###,###,##0.00', QyRelatorio.VALORNORMAL)]", kDir) +
                              coluna(130, 17, "[FormatFloat('###,###,##0.00', QyRelatorio.VALORUNIT)]", kDir) +
                              coluna(148, 18, "[FormatFloat(',0.00', QyRelatorio.VALORTOTAL)]", kDir) +
                              coluna(167, 23,
                                     "[FormatFloat('##0.#', QyRelatorio.PERCPROM) + '% (' + "
                                     "FormatFloat(',0.00', QyRelatorio.VLRPROM) + ')']",
                                     kDir)};
        // The same row of sums serves here for the whole report and in Modelo for each group's
        // footer.
        std::string resumo = totais("Total Geral");
        // The number of groups is MAX(NGRUPO) because the rank follows the code while the rows are
        // sorted by name, so the last row printed need not hold the highest number. With no rows
        // the text is left blank. The band grows from 7 to 11 to hold this second line.
        if (Grupo)
            resumo += TextoLayout(0, 190, std::string("[IIF(COUNT() = 0, '', 'Quant. ") + Grupo->Rotulo +
                                              ": ' + FormatFloat('0', MAX(QyRelatorio.NGRUPO)))]",
                                  kNeg, 5.5);
        SummaryBand1 = {Grupo ? 11.0 : 7.0, resumo};
    }
    // Takes the inherited layout text and adds a group element whose header shows code and name
    // and whose footer shows the sums. Ungrouped reports use the inherited text unchanged.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        if (!FGrupo) return m;
        const std::string grupo = std::string("<group expression=\"QyRelatorio.") + FGrupo->Codigo +
                                  "\"><header height=\"6\">" +
                                  coluna(0, 190,
                                         std::string(FGrupo->Rotulo) + ": [FormatFloat('00000', QyRelatorio." +
                                             FGrupo->Codigo + ")] - [QyRelatorio." + FGrupo->Nome + "]",
                                         kNeg) +
                                  "</header><footer height=\"7\">" + totais("Total") + "</footer></group>";
        // The group goes right after the bracket that closes the opening master tag, which makes
        // it the first child of that element. This relies on the inherited text having a master
        // tag with at least one attribute, as the search includes the blank after its name.
        m.insert(m.find('>', m.find("<master ")) + 1, grupo);
        return m;
    }

private:
    // The quantities, unit prices and totals, the normal total and the
    // promotion's share of it with its amount.
    static std::string totais(const std::string& rotulo) {
        // Quantity starts further left than in the detail rows, to give long sums room, yet ends
        // at the same edge: 75 + 27 = 88 + 14 = 102. The percentage is weighted by value: 4.00 off
        // a normal 20.00 together with nothing off a normal 80.00 gives 4 / 100 = 4%, not the
        // average of 20% and 0%. A normal total of zero prints 0 rather than dividing.
        return coluna(0, 74, rotulo, kNeg) +
               coluna(75, 27, "[FormatFloat('###,##0.###', SUM(QyRelatorio.QUANTVD))]", kNegDir) +
               coluna(112, 17, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.TOTALNORMAL))]", kNegDir) +
               coluna(130, 17, "[FormatFloat(',0.00', SUM(QyRelatorio.VALORUNIT))]", kNegDir) +
               coluna(148, 18, "[FormatFloat(',0.00', SUM(QyRelatorio.VALORTOTAL))]", kNegDir) +
               coluna(167, 23,
                      "[FormatFloat('##0.#', IIF(SUM(QyRelatorio.TOTALNORMAL) > 0, SUM(QyRelatorio.VLRPROM) / "
                      "SUM(QyRelatorio.TOTALNORMAL) * 100, 0)) + '% (' + FormatFloat(',0.00', "
                      "SUM(QyRelatorio.VLRPROM)) + ')']",
                      kNegDir);
    }
    // Not owned; null means no grouping. It points at one of the constants below, which outlive
    // any form.
    const TGrupoProm* FGrupo;
};

const TGrupoProm GrupoFornecedor{"PR.FORNECEDOR", "Fornecedor", "FORNECEDOR", "NOME_FORNECEDOR",
                                 "PEF.NOME_RAZAOSOCIAL, PR.FORNECEDOR"};
const TGrupoProm GrupoVendedor{"VD.FUNCIONARIO", "Vendedor", "FUNCIONARIO", "NOMEFUNC",
                               "FU.NOME_RAZAOSOCIAL, VD.FUNCIONARIO"};
const TGrupoProm GrupoCliente{"VD.CLIENTE", "Cliente", "CLIENTE", "NOME_CLIENTE",
                              "PEC.NOME_RAZAOSOCIAL, VD.CLIENTE"};

}  // namespace

std::string TituloItensVendProm(rtl::TDateTime Inicial, rtl::TDateTime Final, double PercIni, double PercFin) {
    std::string t = TituloProm;
    // The period appears only when both dates are set, although the query also accepts a single
    // limit. A range of 0 to 99 without dates gives "Itens vendidos em promoção - 0% a 99%";
    // percentages are shown without decimals.
    if (Inicial != 0 && Final != 0) t += " - " + rtl::DateToStr(Inicial) + " a " + rtl::DateToStr(Final);
    return t + " - " + rtl::Format("%.0f%% a %.0f%%", {PercIni, PercFin});
}

TFormSEItensVendProm::TFormSEItensVendProm(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEItensVendProm");
    SetCaption("Itens Vendidos em Promoção - Seleção");
    SetClientWidth(780);
    SetClientHeight(440);
    auto* sb = SbSelecao;
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 8, 4, &FDataInicial, &FDataFinal);
    auto* gbPerc = ui::Place<ui::TGroupBox>(sb, this, "gbPercentual", 230, 4, 230, 48, "Percentual");
    edPercINI = ui::Numero(ui::Place<ui::TEditNumero>(gbPerc, this, "edPercINI", 8, 2, 80, 21), "Percentual", "%");
    ui::Place<ui::TLabel>(gbPerc, this, "lblPercA", 96, 6, 12, 13, "a");
    edPercFIN = ui::Numero(ui::Place<ui::TEditNumero>(gbPerc, this, "edPercFIN", 112, 2, 80, 21), "Percentual", "%");
    // The handler uses chkIncluirItensSemPromocao, which is created further down, so the text of
    // edPercINI must not change before that box exists.
    edPercINI->OnChange = [this](ui::TObject*) { edPercINIChange(); };
    // The row is as high as the taller of the period frame and 52, which leaves room for the
    // percentage box of 48 beside it. With a frame of 48 the next row starts at 4 + 52 + 6 = 62.
    int y = 4 + std::max(frameFiltroDataIniFin->Height(), 52) + 6;
    y = FaixaProdutos(this, sb, "frameFiltroProduto", 8, y, &FProdutoIni, &FProdutoFin, frameFiltroProdutoIni,
                      frameFiltroProdutoFin) + 8;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "frameFiltroSecao", 8, y);
    // The frame gets the address of a member of this form, so FSecao has to live as long as the
    // frame uses it; the same holds for FFornecedor.
    frameFiltroSecao->SetVariavel(&FSecao);
    y += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    chkAgruparFornec = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparFornec", 440, y + 2, 200, 17, "Agrupar por Fornecedor");
    y += frameFiltroFornecedor->Height() + 6;
    frameFiltroFuncionario = ColocarFrame<TFrameFiltroVendedor>(sb, this, "frameFiltroFuncionario", 8, y);
    chkAgruparVendedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparVendedor", 440, y + 2, 200, 17, "Agrupar por Vendedor");
    y += frameFiltroFuncionario->Height() + 6;
    frameFiltroCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "frameFiltroCliente", 8, y);
    chkAgruparCliente = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCliente", 440, y + 2, 200, 17, "Agrupar por Cliente");
    y += frameFiltroCliente->Height() + 8;
    chkOrdenarPercentual =
        ui::Place<ui::TCheckBox>(sb, this, "chkOrdenarPercentual", 8, y, 200, 17, "Ordenar pelo Percentual");
    chkIncluirItensSemPromocao = ui::Place<ui::TCheckBox>(sb, this, "chkIncluirItensSemPromocao", 220, y, 220, 17,
                                                          "Incluir ítens sem promoção");
    // The three boxes share one handler, which receives the clicked box and the whole set, because
    // the report takes a single group.
    for (ui::TCheckBox* c : {chkAgruparFornec, chkAgruparVendedor, chkAgruparCliente})
        c->OnClick = [this](ui::TObject* s) {
            MarcarExclusivo(s, {chkAgruparFornec, chkAgruparVendedor, chkAgruparCliente});
        };
    // Has to come last, since it touches the controls created above.
    NovaSelecao();
}

void TFormSEItensVendProm::edPercINIChange() {
    double inicial = 0;
    // The variable starts at 0, so if Ler stores nothing the box stays enabled.
    edPercINI->Ler(inicial);
    chkIncluirItensSemPromocao->SetEnabled(inicial == 0);
}

void TFormSEItensVendProm::NovaSelecao() {
    frameFiltroDataIniFin->Limpar();
    frameFiltroProdutoIni->Limpar();
    frameFiltroProdutoFin->Limpar();
    // The range texts are emptied here as well, so VisualizaImprime finds them blank whether or
    // not clearing the frames writes back to them.
    FProdutoIni.clear();
    FProdutoFin.clear();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    frameFiltroFuncionario->Limpar();
    frameFiltroCliente->Limpar();
    edPercINI->SetText("0%");
    edPercFIN->SetText("99%");
    chkAgruparFornec->SetChecked(false);
    chkAgruparVendedor->SetChecked(true);
    chkAgruparCliente->SetChecked(false);
    chkOrdenarPercentual->SetChecked(false);
    chkIncluirItensSemPromocao->SetChecked(false);
    // Called directly so that the box gets its enabled state even if setting the text raises no
    // change event.
    edPercINIChange();
    TFormMSelecRel::NovaSelecao();
    // The constructor also runs this method, at a time when the control may not be able to take
    // the focus yet, hence the test.
    if (frameFiltroDataIniFin->CanFocus()) frameFiltroDataIniFin->SetFocus();
}

void TFormSEItensVendProm::VisualizaImprime(ui::TObject* Sender) {
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    // Read once, so the title and the query parameters show the same range.
    const double percIni = NumeroDigitado(edPercINI), percFin = NumeroDigitado(edPercFIN);
    // Supplier wins over seller and seller over customer if more than one box is checked; with
    // none checked the pointer is null and the report is ungrouped.
    const TGrupoProm* grupo = chkAgruparFornec->Checked()     ? &GrupoFornecedor
                              : chkAgruparVendedor->Checked() ? &GrupoVendedor
                              : chkAgruparCliente->Checked()  ? &GrupoCliente
                                                              : nullptr;
    const std::string ini = rtl::Trim(FProdutoIni), fin = rtl::Trim(FProdutoFin);
    // Both callbacks capture locals by reference, so they have to run before this method returns.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        ExecutarLayout(ui::New<TFormREItensVendProm>(this, grupo, chkOrdenarPercentual->Checked()), visualizar,
                       [&](TFormMRelatorio& r) {
                           r.SetTitulo(TituloItensVendProm(FDataInicial, FDataFinal, percIni, percFin));
                           // An unset date is 0, which as a TDateTime is 30 December 1899, the
                           // value the query reads as no limit.
                           r.SetParamValor("DATAINI", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataInicial));
                           r.SetParamValor("DATAFIN", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataFinal));
                           // A code of 0 switches the matching condition off in the query, so an
                           // empty filter lists everything; this holds for the four codes.
                           r.SetParamInteger("SECAO", frameFiltroSecao->GetCodigo());
                           r.SetParamInteger("FORNECEDOR", frameFiltroFornecedor->GetCodigo());
                           r.SetParamInteger("FUNCIONARIO", frameFiltroFuncionario->GetCodigo());
                           r.SetParamInteger("CLIENTE", frameFiltroCliente->GetCodigo());
                           // The box can stay checked while disabled, and that does no harm: with
                           // a range of 5 to 99 an item without a percentage counts as 0 and falls
                           // outside it. With 0 to 99 the value 1 lets such items in, and 0 keeps
                           // them out.
                           r.SetParamInteger("INCSPROM", Marcado(chkIncluirItensSemPromocao));
                           r.SetParamValor("PERCINI", db::TFieldType::ftFloat, rtl::Variant(percIni));
                           r.SetParamValor("PERCFIN", db::TFieldType::ftFloat, rtl::Variant(percFin));
                           ParametrosFaixaProdutos(r, ini, fin);
                       });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
