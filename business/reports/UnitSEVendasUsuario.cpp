/*
 * Builds two printed sales reports and the selection form that starts each one. A selection form
 * lays out its filter frames in the constructor, resets them in NovaSelecao, and in
 * VisualizaImprime checks the period, creates the layout form and binds the filter values to its
 * query. The layout forms hold the SQL and the band texts, and add groups by editing the base's
 * template in Modelo. Both sides share one convention: a code of 0 or a date of 0 leaves that
 * condition open. The parameter names in the SQL and in the SetParam calls have to match.
 */
#include "business/reports/UnitSEVendasUsuario.h"

#include "business/reports/FiltrosRelatorios.h"

#include "business/products/filtroSecao.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "framework/filtroProduto.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// Fixes the last argument of TextoLayout at 0.5, so the columns of both reports share it and
// callers give only position, width, text and attributes.
std::string colunaUsuario(double x, double w, const std::string& t, const char* extra = "") {
    return TextoLayout(x, w, t, extra, 0.5);
}

constexpr const char* kNeg = " bold=\"1\"";
constexpr const char* kNegDir = " bold=\"1\" align=\"right\"";
constexpr const char* kDir = " align=\"right\"";

// Adds the period only when both ends are set, because a 0 would otherwise print as the day 30
// December 1899; with one end or none the title stays plain.
std::string tituloPeriodo(const std::string& titulo, rtl::TDateTime ini, rtl::TDateTime fin) {
    return ini != 0 && fin != 0 ? titulo + " - " + rtl::DateToStr(ini) + " a " + rtl::DateToStr(fin) : titulo;
}

// The items sold for less than the product's current cash price; the
// product range goes as bound codes.
class TFormREItensVendPreco : public TFormMRelatorio {
public:
    // AgruparFunc acts in two places that have to agree: it picks the row order here and, through
    // FAgrupar, decides whether Modelo adds the group. The grouped order puts the employee's code
    // right after the name, so that two employees with the same name do not interleave and break
    // up each other's groups.
    TFormREItensVendPreco(ui::TComponent* AOwner, bool AgruparFunc) : TFormMRelatorio(AOwner), FAgrupar(AgruparFunc) {
        SetName("FormREItensVendPreco");
        // DESCONTOS is the item's own discount plus its share of the sale's CREDITOTROCAS, split
        // in proportion to VALORTOTAL. With SUBTOTAL 200, CREDITOTROCAS 20 and an item of 50 with
        // a discount of 3, the share is 20 * 50 / 200 = 5, so DESCONTOS is 8 and the net
        // VALORTOTAL 42. A SUBTOTAL of 0 or null gives a share of 0 and avoids a division by zero.
        // The date 30-DEC-1899 is TDateTime 0, the unset date, and makes its condition true for
        // every row.
        QyRelatorio.SQL().SetText(
            "select ITV.NUMERO, VD.DATA, ITV.ITEM, ITV.PRODUTO, PR.DESCRICAO, ITV.QUANTVD, ITV.UNIDADE, ITV.VALORUNIT,\n"
            "  cast(coalesce(ITV.VDESCONTO, 0) + iif(coalesce(VD.SUBTOTAL, 0) = 0, 0,\n"
            "    coalesce(VD.CREDITOTROCAS, 0) * coalesce(ITV.VALORTOTAL, 0) / VD.SUBTOTAL) as numeric(15,2)) DESCONTOS,\n"
            "  cast(coalesce(ITV.VALORTOTAL, 0) - coalesce(ITV.VDESCONTO, 0) - iif(coalesce(VD.SUBTOTAL, 0) = 0, 0,\n"
            "    coalesce(VD.CREDITOTROCAS, 0) * coalesce(ITV.VALORTOTAL, 0) / VD.SUBTOTAL) as numeric(15,2)) VALORTOTAL,\n"
            "  VD.CLIENTE,\n"
            "  PE.NOME_RAZAOSOCIAL NOME_CLIENTE, VD.FUNCIONARIO, FU.NOME_RAZAOSOCIAL NOMEFUNC\n"
            "from ITVENDA ITV\n"
            "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
            "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
            "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)\n"
            "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
            "inner join PESSOAS FU on (FU.CODIGO = VD.FUNCIONARIO)\n"
            "where VD.TIPO = 'V' and ITV.VALORUNIT < PR.PVISTA\n"
            "  and (VD.DATA >= :DATAINI or :DATAINI = cast('30-DEC-1899' as date))\n"
            "  and (VD.DATA <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as date))\n"
            "  and (:SECAO = 0 or PR.SECAO = :SECAO)\n"
            "  and (:FORNECEDOR = 0 or PR.FORNECEDOR = :FORNECEDOR)\n"
            "  and (:FUNCIONARIO = 0 or VD.FUNCIONARIO = :FUNCIONARIO)\n"
            "  and (:temPRODUTO_INICIAL = 0 or ITV.PRODUTO >= :PRODUTO_INICIAL)\n"
            "  and (:temPRODUTO_FINAL = 0 or ITV.PRODUTO <= :PRODUTO_FINAL)\n" +
            std::string(AgruparFunc ? "order by FU.NOME_RAZAOSOCIAL, VD.FUNCIONARIO, VD.DATA, ITV.NUMERO, ITV.ITEM"
                                    : "order by VD.DATA, ITV.NUMERO, ITV.ITEM"));
        // The header, detail and total bands repeat the same left edges, so a column has to be
        // moved in all of them. Neighbours are 1 apart: the first ends at 0 + 16 = 16 and the
        // second starts at 17. The last ends at 180 + 10 = 190, the width of the line below.
        ColumnHeaderBand1 = {6, colunaUsuario(0, 16, "Pedido Nº", kNeg) + colunaUsuario(17, 17, "Data", kNeg) +
                                    colunaUsuario(35, 8, "Item", kNeg) + colunaUsuario(44, 20, "Produto", kNeg) +
                                    colunaUsuario(65, 40, "Descrição", kNeg) + colunaUsuario(106, 14, "Quant.", kNegDir) +
                                    colunaUsuario(121, 8, "Un.", kNeg) + colunaUsuario(130, 15, "Unit. R$", kNegDir) +
                                    colunaUsuario(146, 16, "Desc. R$", kNegDir) +
                                    colunaUsuario(163, 16, "Total R$", kNegDir) + colunaUsuario(180, 10, "Func.", kNeg) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        // The zero masks pad to a fixed length: order 123 prints as 0000123 and item 7 as 007. The
        // quantity mask shows decimals only where there are some, so 2.5 keeps one decimal as a
        // quantity but gets two as a price.
        DetailBand1 = {5, colunaUsuario(0, 16, "[FormatFloat('0000000', QyRelatorio.NUMERO)]") +
                              colunaUsuario(17, 17, "[DateToStr(QyRelatorio.DATA)]") +
                              colunaUsuario(35, 8, "[FormatFloat('000', QyRelatorio.ITEM)]") +
                              colunaUsuario(44, 20, "[QyRelatorio.PRODUTO]") + colunaUsuario(65, 40, "[QyRelatorio.DESCRICAO]") +
                              colunaUsuario(106, 14, "[FormatFloat('###,###,##0.###', QyRelatorio.QUANTVD)]", kDir) +
                              colunaUsuario(121, 8, "[QyRelatorio.UNIDADE]") +
                              colunaUsuario(130, 15, "[FormatFloat('###,###,##0.00', QyRelatorio.VALORUNIT)]", kDir) +
                              colunaUsuario(146, 16, "[FormatFloat(',0.00', QyRelatorio.DESCONTOS)]", kDir) +
                              colunaUsuario(163, 16, "[FormatFloat(',0.00', QyRelatorio.VALORTOTAL)]", kDir) +
                              colunaUsuario(180, 10, "[FormatFloat('00000', QyRelatorio.FUNCIONARIO)]")};
        SummaryBand1 = {7, totais("Total Geral")};
    }
    // Without grouping the base's template is returned unchanged. With it, a group that breaks on
    // FUNCIONARIO is added, and its footer reuses the columns of the summary band under another
    // label.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        if (!FAgrupar) return m;
        const std::string grupo = "<group expression=\"QyRelatorio.FUNCIONARIO\"><header height=\"6\">" +
                                  colunaUsuario(0, 190, "Funcionário: [FormatFloat('00000', QyRelatorio.FUNCIONARIO)] - "
                                                        "[QyRelatorio.NOMEFUNC]", kNeg) +
                                  "</header><footer height=\"7\">" + totais("Total") + "</footer></group>";
        // The inner find locates the master tag, the outer one the end of that opening tag, and +
        // 1 makes the group its first child. This relies on the base's template having a master
        // tag with a space after its name and no closing bracket inside its attributes.
        m.insert(m.find('>', m.find("<master ")) + 1, grupo);
        return m;
    }

private:
    // The quantity total gets a wider box than its column but the same right edge, 96 + 24 = 106 +
    // 14 = 120, so a long sum still lines up with the figures above it.
    static std::string totais(const std::string& rotulo) {
        return colunaUsuario(0, 95, rotulo, kNeg) +
               colunaUsuario(96, 24, "[FormatFloat('###,###,##0.###', SUM(QyRelatorio.QUANTVD))]", kNegDir) +
               colunaUsuario(146, 16, "[FormatFloat(',0.00', SUM(QyRelatorio.DESCONTOS))]", kNegDir) +
               colunaUsuario(163, 16, "[FormatFloat(',0.00', SUM(QyRelatorio.VALORTOTAL))]", kNegDir);
    }
    // Has to agree with the row order already written into the SQL, so it is set in the
    // constructor and not changed afterwards.
    bool FAgrupar;
};

// The sales by the user whose insertion of the sale the change log holds.
class TFormREVendasUsuario : public TFormMRelatorio {
public:
    explicit TFormREVendasUsuario(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREVendasUsuario");
        // LOG_TABELAS is matched on a text key, hence the cast of NUMERO. TIPO = 'I' takes
        // insertion rows only, so a later change logged for another user does not move the sale to
        // that user. The joins are inner ones, so a sale without such a log row is left out.
        // PESSOAS is joined three times: PE for the client, FU for the logged user and FU2 for the
        // sale's employee. The order puts USUARIO after the name because the group breaks on the
        // code and two users may share a name.
        QyRelatorio.SQL().SetText(
            "select VD.NUMERO, VD.DATA, VD.CLIENTE, PE.NOME_RAZAOSOCIAL, coalesce(VD.TOTALGERAL, 0) TOTALGERAL,\n"
            "  LT.USUARIO, FU.NOME_RAZAOSOCIAL NOMEUSUARIO, FU2.NOME_RAZAOSOCIAL NOMEVENDEDOR\n"
            "from VENDAS VD\n"
            "inner join PESSOAS FU2 on (FU2.CODIGO = VD.FUNCIONARIO)\n"
            "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)\n"
            "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
            "inner join LOG_TABELAS LT on (LT.TABELA = 'VENDAS' and LT.CHAVE = cast(VD.NUMERO as varchar(30)) and LT.TIPO = 'I')\n"
            "inner join PESSOAS FU on (FU.CODIGO = LT.USUARIO)\n"
            "where VD.TIPO = 'V'\n"
            "  and (:USUARIO = 0 or LT.USUARIO = :USUARIO)\n"
            "  and (:VENDEDOR = 0 or VD.FUNCIONARIO = :VENDEDOR)\n"
            "  and (VD.DATA >= :DATAINI or :DATAINI = cast('30-DEC-1899' as date))\n"
            "  and (VD.DATA <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as date))\n"
            "order by FU.NOME_RAZAOSOCIAL, LT.USUARIO, VD.NUMERO");
        ColumnHeaderBand1 = {6, colunaUsuario(0, 18, "Nº Pedido", kNeg) + colunaUsuario(19, 18, "Data", kNeg) +
                                    colunaUsuario(38, 80, "Cliente", kNeg) + colunaUsuario(119, 24, "Total R$", kNegDir) +
                                    colunaUsuario(145, 45, "Vendedor", kNeg) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        DetailBand1 = {5, colunaUsuario(0, 18, "[FormatFloat('0000000', QyRelatorio.NUMERO)]") +
                              colunaUsuario(19, 18, "[DateToStr(QyRelatorio.DATA)]") +
                              colunaUsuario(38, 80, "[QyRelatorio.NOME_RAZAOSOCIAL]") +
                              colunaUsuario(119, 24, "[FormatFloat('###,###,##0.00', QyRelatorio.TOTALGERAL)]", kDir) +
                              colunaUsuario(145, 45, "[QyRelatorio.NOMEVENDEDOR]")};
        SummaryBand1 = {7, totais("Total Geral")};
    }
    // Here the group is added on every run, with no switch, and it counts on the query's order to
    // keep the rows of one user together.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        const std::string grupo = "<group expression=\"QyRelatorio.USUARIO\"><header height=\"6\">" +
                                  colunaUsuario(0, 190, "Usuário: [FormatFloat('00000', QyRelatorio.USUARIO)] - "
                                                        "[QyRelatorio.NOMEUSUARIO]", kNeg) +
                                  "</header><footer height=\"7\">" + totais("Total") + "</footer></group>";
        m.insert(m.find('>', m.find("<master ")) + 1, grupo);
        return m;
    }

private:
    // COUNT() counts detail rows, which puts the number of sales next to their sum, in the space
    // of the seller column.
    static std::string totais(const std::string& rotulo) {
        return colunaUsuario(0, 80, rotulo, kNeg) +
               colunaUsuario(119, 24, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.TOTALGERAL))]", kNegDir) +
               colunaUsuario(145, 45, "['Quant.: ' + IntToStr(COUNT())]", kNeg);
    }
};

}  // namespace

// ---- Items below the cash price -------------------------------------------------------------

TFormSEItensVendPreco::TFormSEItensVendPreco(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEItensVendPreco");
    SetCaption("Itens vendidos abaixo do preço à vista - Seleção");
    SetClientWidth(640);
    SetClientHeight(380);
    auto* sb = SbSelecao;
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 8, 4, &FDataInicial, &FDataFinal);
    // y is the running top edge: the frame's top, its height and a gap. A period frame 40 high
    // would give 4 + 40 + 6 = 50, so the layout follows the real heights.
    int y = 4 + frameFiltroDataIniFin->Height() + 6;
    // The two frame pointers are passed to be filled in; nothing else here assigns them, and
    // NovaSelecao uses both. The result is the y from which the next frame goes on.
    y = FaixaProdutos(this, sb, "frameFiltroProduto", 8, y, &FProdutoIni, &FProdutoFin, frameFiltroProdutoIni,
                      frameFiltroProdutoFin) + 8;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "frameFiltroSecao", 8, y);
    frameFiltroSecao->SetVariavel(&FSecao);
    y += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 6;
    frameFiltroFuncionario = ColocarFrame<TFrameFiltroVendedor>(sb, this, "frameFiltroFuncionario", 8, y);
    y += frameFiltroFuncionario->Height() + 6;
    chkAgruparFunc = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparFunc", 8, y, 220, 17, "Agrupar por Funcionário");
    // Has to stay last, since it uses the frames and the check box created above.
    NovaSelecao();
}

void TFormSEItensVendPreco::NovaSelecao() {
    frameFiltroDataIniFin->Limpar();
    frameFiltroProdutoIni->Limpar();
    frameFiltroProdutoFin->Limpar();
    // The texts are cleared here as well, so the product range is empty whatever the frames do
    // with their variables.
    FProdutoIni.clear();
    FProdutoFin.clear();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    frameFiltroFuncionario->Limpar();
    chkAgruparFunc->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, before the form can be on screen, so focus moves
    // only if the frame can take it.
    if (frameFiltroDataIniFin->CanFocus()) frameFiltroDataIniFin->SetFocus();
}

// A period that fails validation ends the method before anything runs, the base's part included.
// Otherwise the report runs first and the base's VisualizaImprime follows.
void TFormSEItensVendPreco::VisualizaImprime(ui::TObject* Sender) {
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    // Trimmed copies, so that blanks around a code do not count in the range. The lambdas below
    // hold them by reference and therefore have to run before this method returns.
    const std::string ini = rtl::Trim(FProdutoIni), fin = rtl::Trim(FProdutoFin);
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The check box is read at creation because the layout's constructor already needs the
        // answer for its order by.
        ExecutarLayout(ui::New<TFormREItensVendPreco>(this, chkAgruparFunc->Checked()), visualizar,
                              [&](TFormMRelatorio& r) {
                                  r.SetTitulo(tituloPeriodo("Itens vendidos abaixo do preço à vista", FDataInicial,
                                                            FDataFinal));
                                  r.SetParamValor("DATAINI", db::TFieldType::ftDateTime,
                                                  rtl::Variant::FromDate(FDataInicial));
                                  r.SetParamValor("DATAFIN", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataFinal));
                                  // The codes come from the frames at the moment of running; 0
                                  // switches the condition off in the SQL.
                                  r.SetParamInteger("SECAO", frameFiltroSecao->GetCodigo());
                                  r.SetParamInteger("FORNECEDOR", frameFiltroFornecedor->GetCodigo());
                                  r.SetParamInteger("FUNCIONARIO", frameFiltroFuncionario->GetCodigo());
                                  ParametrosFaixaProdutos(r, ini, fin);
                              });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Sales by user ----------------------------------------------------------------------------

TFormSEVendasUsuario::TFormSEVendasUsuario(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEVendasUsuario");
    SetCaption("Vendas por Usuário (Operador) - Seleção");
    SetClientWidth(600);
    SetClientHeight(240);
    auto* sb = SbSelecao;
    frameFiltroUsuario = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "frameFiltroUsuario", 8, 4);
    frameFiltroUsuario->SetCaption("Usuário");
    frameFiltroUsuario->SetLiberado(true);
    // The same running top edge as in the other form, here starting below the user frame.
    int y = 4 + frameFiltroUsuario->Height() + 6;
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 8, y, &FDataInicial, &FDataFinal);
    frameFiltroDataIniFin->SetCaption("Data da Venda");
    y += frameFiltroDataIniFin->Height() + 6;
    frameFiltroVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "frameFiltroVendedor", 8, y);
    // Runs once all three frames exist, as it clears each of them.
    NovaSelecao();
}

// Own filters first, then the base's part, as in the other selection form.
void TFormSEVendasUsuario::NovaSelecao() {
    frameFiltroUsuario->Limpar();
    frameFiltroDataIniFin->Limpar();
    frameFiltroVendedor->Limpar();
    TFormMSelecRel::NovaSelecao();
}

// Follows the same course as the item report: validation, layout, parameters, then the base. There
// is no option to pass on, as this layout has a single row order.
void TFormSEVendasUsuario::VisualizaImprime(ui::TObject* Sender) {
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        ExecutarLayout(ui::New<TFormREVendasUsuario>(this), visualizar, [&](TFormMRelatorio& r) {
            r.SetTitulo(tituloPeriodo("Vendas por Usuário (Operador)", FDataInicial, FDataFinal));
            // USUARIO is compared with the user in the change log and VENDEDOR with the employee
            // on the sale itself. With both given, a sale has to match both: user 5 and seller 8
            // lists what 5 entered for 8.
            r.SetParamInteger("USUARIO", frameFiltroUsuario->GetCodigo());
            r.SetParamInteger("VENDEDOR", frameFiltroVendedor->GetCodigo());
            r.SetParamValor("DATAINI", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataInicial));
            r.SetParamValor("DATAFIN", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataFinal));
        });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
