/*
 * Prints goods by section and size, either as sales through a named report template or as purchase
 * entries through a layout built here in code. The shared base form places the common filters and
 * leaves y at the next free row, where each derived form adds its own. The period frame is bound
 * to the two date fields, while section and supplier codes are asked of their frames when
 * printing. Printing first validates the period, then gathers the filters, runs the report and
 * ends in the inherited VisualizaImprime. Sizes are text, so "10" sorts before "9".
 */
#include "business/reports/UnitSESecaoTamanho.h"

#include "business/products/filtroSecao.h"
#include "business/purchases/TiposEntrada.h"
#include "business/reports/FiltrosRelatorios.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

void CarregarValoresDistintos(ui::TComboBox& Combo, const std::string& Tabela, const std::string& Coluna) {
    // The names are put into the statement: only these may be.
    const std::string t = rtl::UpperCase(Tabela), c = rtl::UpperCase(Coluna);
    // Table and column names cannot be bound as query parameters, hence this fixed list. The
    // comparison uses the upper-cased names, so "cor" passes as "COR", and the statement is built
    // from those same copies.
    if (t != "PRODUTOS" || (c != "MODELO" && c != "COR"))
        throw rtl::Exception("Coluna não permitida: " + Tabela + "." + Coluna);
    // Taken before the list is cleared, since the index means nothing afterwards. With no item
    // selected this stays empty and nothing is chosen again below.
    const std::string escolhido = Combo.ItemIndex() >= 0 ? Combo.Items()[Combo.ItemIndex()] : std::string();
    std::vector<std::string> valores;
    // The rows go into a vector first, so that the combo still holds its old items if the query
    // throws.
    ConsultarLinhas(
        "select distinct " + c + " from " + t + " order by 1", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) {
            // Products without a value give one NULL row, which is left out; an empty but non-null
            // text would still be listed.
            if (!q.Fields(0)->IsNull()) valores.push_back(q.Fields(0)->AsString());
        });
    Combo.Items().Clear();
    for (const std::string& v : valores) Combo.Items().Add(v);
    // The position may have moved, so the item is looked up by its text.
    if (!escolhido.empty()) Combo.SetItemIndex(Combo.Items().IndexOf(escolhido));
}

// Each part is appended only when its filter is in use. A full title reads "Entradas por
// Seção/Tamanho - (Compras) - 01/03/2026 a 31/03/2026 - DISTRIBUIDORA NORTE".
std::string TituloComprasSecTam(bool TemTipo, const std::string& Tipo, rtl::TDateTime DataIni, rtl::TDateTime DataFin,
                                int Fornecedor) {
    std::string t = "Entradas por Seção/Tamanho";
    t += TemTipo ? " - " + NomeTipoEntradaPorTipo(TipoEntradaPorCodigo(Tipo)) : std::string(" - (Compras)");
    // Zero means no date. With only one date given the title shows no period, although the query
    // still filters by that date.
    if (DataIni != 0 && DataFin != 0) t += " - " + rtl::DateToStr(DataIni) + " a " + rtl::DateToStr(DataFin);
    // Code 0 means no supplier, as in the report's query. A code that finds no row adds nothing,
    // because the append happens in the row callback.
    if (Fornecedor != 0)
        ConsultarLinhas(
            "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Fornecedor); },
            [&](db::TIBSQL& q) { t += " - " + q.Fields(0)->AsString(); });
    return t;
}

namespace {

constexpr const char* kNegritoST = " bold=\"1\"";
constexpr const char* kNegritoDireitaST = " bold=\"1\" align=\"right\"";

// The purchases layout: the constructor sets the query and the bands, and Modelo adds the two
// groups to the inherited template text. Parameters and title come from the selection form before
// it runs.
class TFormREComprasSecTam : public TFormMRelatorio {
public:
    explicit TFormREComprasSecTam(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREComprasSecTam");
        SetTitulo("Compras por Seção/Tamanho");
        // Each filter has a value that turns it off: date zero, which is 30-DEC-1899 for a
        // TDateTime, code 0 for section and supplier, and 0 in the temXXX flags for texts. Without
        // an entry type only CP, CM and CC count as purchases. The order must begin with SECAO and
        // TAMANHO, because the groups break whenever those values change from one row to the next;
        // otherwise a section would be printed in several pieces.
        QyRelatorio.SQL().SetText(
            "select PR.SECAO, SE.DESCRICAO as NOMESECAO, PR.TAMANHO, CP.NUMPEDIDO, CP.DATAENTRADA, ITC.ITEM, "
            "ITC.PRODUTO, PR.DESCRICAO as NOMEPRODUTO, ITC.QUANT, ITC.UNIDADE, ITC.VALORUNIT, ITC.VALORTOTAL\n"
            "from ITCOMPRA ITC inner join COMPRAS CP on CP.NUMPEDIDO = ITC.NUMPEDIDO\n"
            "inner join PRODUTOS PR on PR.CODIGO = ITC.PRODUTO inner join SECOES SE on SE.CODIGO = PR.SECAO\n"
            "where (CP.DATAENTRADA >= :DATAINI or :DATAINI = cast('30-DEC-1899' as date))\n"
            "  and (CP.DATAENTRADA <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as date))\n"
            "  and ((:temTIPO = 0 and CP.TIPO in ('CP', 'CM', 'CC')) or (:temTIPO <> 0 and CP.TIPO = :TIPO))\n"
            "  and (CP.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n"
            "  and (PR.SECAO = :SECAO or :SECAO = 0)\n"
            "  and (:temTAMANHO_INICIAL = 0 or PR.TAMANHO >= :TAMANHO_INICIAL)\n"
            "  and (:temTAMANHO_FINAL = 0 or PR.TAMANHO <= :TAMANHO_FINAL)\n"
            "order by PR.SECAO, PR.TAMANHO, CP.DATAENTRADA, ITC.NUMPEDIDO, PR.DESCRICAO");
        // Positions and widths must match those of DetailBand1 and Totais, or headings and sums
        // drift from their columns. The last column ends at 164 + 26 = 190, the width of the line
        // below the headings.
        ColumnHeaderBand1 = {6, TextoLayout(0, 16, "Pedido Nº", kNegritoST) + TextoLayout(17, 23, "Data Entrada", kNegritoST) +
                                    TextoLayout(41, 20, "Produto", kNegritoST) + TextoLayout(62, 50, "Descrição", kNegritoST) +
                                    TextoLayout(113, 16, "Quant.", kNegritoDireitaST) + TextoLayout(130, 7, "Un.", kNegritoST) +
                                    TextoLayout(138, 25, "Valor Unit. R$", kNegritoDireitaST) +
                                    TextoLayout(164, 26, "Valor Total R$", kNegritoDireitaST) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        // Quantities show up to four decimals and none when whole, so 5 prints as "5"; unit prices
        // show a third decimal only when there is one.
        DetailBand1 = {5, TextoLayout(0, 16, "[FormatFloat('0000000', QyRelatorio.NUMPEDIDO)]") +
                              TextoLayout(17, 23, "[FormatDateTime('dd/mm/yyyy', QyRelatorio.DATAENTRADA)]") +
                              TextoLayout(41, 20, "[QyRelatorio.PRODUTO]") + TextoLayout(62, 50, "[QyRelatorio.NOMEPRODUTO]") +
                              TextoLayout(113, 16, "[FormatFloat(',0.####', QyRelatorio.QUANT)]", " align=\"right\"") +
                              TextoLayout(130, 7, "[QyRelatorio.UNIDADE]") +
                              TextoLayout(138, 25, "[FormatFloat('###,###,##0.00#', QyRelatorio.VALORUNIT)]", " align=\"right\"") +
                              TextoLayout(164, 26, "[FormatFloat('###,###,##0.00', QyRelatorio.VALORTOTAL)]", " align=\"right\"")};
        SummaryBand1 = {7, Totais("Total Geral:")};
    }
    // Shared by the size footer, the section footer and the summary: the same SUM expressions add
    // up the rows of whichever band they stand in. The label may span 100 because the sums start
    // at 113.
    static std::string Totais(const std::string& rotulo) {
        return TextoLayout(0, 100, rotulo, kNegritoST, 1) +
               TextoLayout(113, 16, "[FormatFloat(',0.####', SUM(QyRelatorio.QUANT))]", kNegritoDireitaST, 1) +
               TextoLayout(164, 26, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.VALORTOTAL))]", kNegritoDireitaST, 1);
    }
    // Edits the text of the inherited template, so the title must be set before this is called.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        // The title grows with the type, the period and the supplier: a long
        // one is printed smaller, so that it stays on its line.
        if (rtl::ToUtf32(Titulo()).size() > 60) {
            const auto t = m.find("size=\"13\"");
            if (t != std::string::npos) m.replace(t, 9, "size=\"10\"");
        }
        // The section group comes first, as the outer one, with size inside it, in the same order
        // as the query's sort.
        const std::string grupos =
            "<group expression=\"QyRelatorio.SECAO\"><header name=\"GHSecao\" height=\"6\">" +
            TextoLayout(0, 190, "Seção: [FormatFloat('00000', QyRelatorio.SECAO)] [QyRelatorio.NOMESECAO]", kNegritoST) +
            "</header><footer name=\"GFSecao\" height=\"7\">" + Totais("Total:") + "</footer></group>"
            "<group expression=\"QyRelatorio.TAMANHO\"><header name=\"GHTamanho\" height=\"6\">" +
            TextoLayout(4, 186, "Tamanho: [QyRelatorio.TAMANHO]", kNegritoST) +
            "</header><footer name=\"GFTamanho\" height=\"7\">" + Totais("Total:") + "</footer></group>";
        // The groups have to stand inside the master element, so they go right after the end of
        // its opening tag.
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, grupos);
        return m;
    }
};

}  // namespace

// Places the filters common to both forms from top to bottom. It does not call NovaSelecao, since
// the controls of the derived forms do not exist yet; each derived constructor does so at its end.
TFormSESecaoTamanho::TFormSESecaoTamanho(ui::TComponent* AOwner, const char* Nome, const char* Titulo)
    : TFormMSelecRel(AOwner) {
    SetName(Nome);
    SetCaption(Titulo);
    SetClientWidth(620);
    SetClientHeight(300);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data");
    // Every row starts below the real height of the frame above it, so a frame that changes height
    // moves the rest down.
    y = 4 + FramePeriodo->Height() + 6;
    FrameSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "FrameSecao", 8, y);
    FrameSecao->SetVariavel(&FSecao);
    y += FrameSecao->Height() + 6;
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "FrameFornecedor", 8, y);
    FrameFornecedor->SetVariavel(&FFornecedor);
    y += FrameFornecedor->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblTamanho", 8, y + 4, 60, 13, "Tamanho:");
    edTamINI = ui::Place<ui::TEdit>(sb, this, "edTamINI", 72, y, 40, 21);
    ui::Place<ui::TLabel>(sb, this, "lblTamA", 118, y + 4, 10, 13, "a");
    edTamFIN = ui::Place<ui::TEdit>(sb, this, "edTamFIN", 132, y, 40, 21);
    for (ui::TEdit* e : {edTamINI, edTamFIN}) e->SetMaxLength(2);
    // Leaves y below the size row for the derived constructors to go on from.
    y += 30;
}

void TFormSESecaoTamanho::LimparComuns() {
    FramePeriodo->Limpar();
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    edTamINI->SetText("");
    edTamFIN->SetText("");
}

// ---- Sales ----------------------------------------------------------------------------------

TFormSEVendasSecTam::TFormSEVendasSecTam(ui::TComponent* AOwner)
    : TFormSESecaoTamanho(AOwner, "FormSEVendasSecTam", "Vendas por Seção/Tamanho - Seleção") {
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lblModelo", 8, y + 4, 50, 13, "Modelo:");
    cbModelo = ui::Place<ui::TComboBox>(sb, this, "cbModelo", 72, y, 120, 21);
    ui::Place<ui::TLabel>(sb, this, "lblCor", 210, y + 4, 30, 13, "Cor:");
    cbCor = ui::Place<ui::TComboBox>(sb, this, "cbCor", 244, y, 160, 21);
    for (ui::TComboBox* c : {cbModelo, cbCor}) c->SetMaxLength(2);
    // The lists are read each time the box is entered, so products added while the form is open
    // show up and opening the form costs no query.
    cbModelo->OnEnter = [this](ui::TObject*) { CarregarValoresDistintos(*cbModelo, "PRODUTOS", "MODELO"); };
    cbCor->OnEnter = [this](ui::TObject*) { CarregarValoresDistintos(*cbCor, "PRODUTOS", "COR"); };
    // Must come last, as it clears the combos created above.
    NovaSelecao();
}

void TFormSEVendasSecTam::NovaSelecao() {
    LimparComuns();
    for (ui::TComboBox* c : {cbModelo, cbCor}) {
        // Dropping the items as well as the text leaves no stale list; the next OnEnter fills it
        // again.
        c->Items().Clear();
        c->SetText("");
    }
    TFormMSelecRel::NovaSelecao();
    // The constructor also runs this method, when the form may not yet be able to take the focus,
    // hence the test.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

// The names are those the template expects, so renaming one here means changing the template too.
TParametroArray TFormSEVendasSecTam::Parametros() const {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "TAMANHO_INICIAL", rtl::Variant(edTamINI->Text()));
    AdicionarParametro(p, "TAMANHO_FINAL", rtl::Variant(edTamFIN->Text()));
    AdicionarParametro(p, "MODELO", rtl::Variant(cbModelo->Text()));
    AdicionarParametro(p, "COR", rtl::Variant(cbCor->Text()));
    return p;
}

void TFormSEVendasSecTam::VisualizaImprime(ui::TObject* Sender) {
    // With a period that is refused nothing is printed and the inherited step is not reached.
    if (!FramePeriodo->Validar(false, true)) return;
    ExecutarRelatorio(Sender, "VendasSecModCorTam1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Purchase entries -----------------------------------------------------------------------

TFormSEComprasSecTam::TFormSEComprasSecTam(ui::TComponent* AOwner)
    : TFormSESecaoTamanho(AOwner, "FormSEComprasSecTam", "Entradas por Seção/Tamanho - Seleção") {
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lblTipoEntrada", 8, y + 4, 100, 13, "Tipo de entrada:");
    cbTipoEntrada = ui::Place<ui::TComboBox>(sb, this, "cbTipoEntrada", 112, y, 260, 21);
    // Nothing can be typed into this style of combo, which lets VisualizaImprime rely on every
    // text beginning with a type code, except the first item.
    cbTipoEntrada->SetStyle(ui::csDropDownList);
    cbTipoEntrada->Items().Add("(Compras)");
    // The types must stay consecutive from teaCompra to teaBonificacao, as the loop walks the
    // numbers between them.
    for (int t = teaCompra; t <= teaBonificacao; ++t)
        cbTipoEntrada->Items().Add(CodigoTipoEntrada(t) + " - " + NomeTipoEntradaPorTipo(t));
    NovaSelecao();
}

void TFormSEComprasSecTam::NovaSelecao() {
    LimparComuns();
    // Goes back to "(Compras)", which means no single type.
    cbTipoEntrada->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEComprasSecTam::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    // Item 0 is "(Compras)", so only a higher index names one type; no selection, -1, counts as
    // purchases too.
    const bool temTipo = cbTipoEntrada->ItemIndex() > 0;
    // Copy counts from 1: "DV - Devolução de Venda" gives "DV". This needs type codes of exactly
    // two characters.
    const std::string tipo = temTipo ? rtl::Copy(cbTipoEntrada->Items()[cbTipoEntrada->ItemIndex()], 1, 2) : "";
    // Trimmed so that a size of blanks alone counts as empty and switches its limit off.
    const std::string ini = rtl::Trim(edTamINI->Text()), fin = rtl::Trim(edTamFIN->Text());
    // The lambda captures the locals above by reference, so it has to run before this method
    // returns.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        auto* r = ui::New<TFormREComprasSecTam>(this);
        ExecutarLayout(r, visualizar, [&](TFormMRelatorio& l) {
            l.SetParamValor("DATAINI", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataInicial));
            l.SetParamValor("DATAFIN", db::TFieldType::ftDateTime, rtl::Variant::FromDate(FDataFinal));
            l.SetParamInteger("SECAO", FrameSecao->GetCodigo());
            l.SetParamInteger("FORNECEDOR", FrameFornecedor->GetCodigo());
            l.SetParamString("TAMANHO_INICIAL", ini);
            // The flag, not the empty text, turns the limit off. With "9" and an empty end the
            // query keeps TAMANHO >= '9' with no upper limit, which as text leaves out '10'.
            l.SetParamInteger("temTAMANHO_INICIAL", ini.empty() ? 0 : 1);
            l.SetParamString("TAMANHO_FINAL", fin);
            l.SetParamInteger("temTAMANHO_FINAL", fin.empty() ? 0 : 1);
            l.SetParamString("TIPO", tipo);
            l.SetParamInteger("temTIPO", temTipo ? 1 : 0);
            // Built from the same values as the parameters, so that the heading states the filters
            // really applied.
            l.SetTitulo(TituloComprasSecTam(temTipo, tipo, FDataInicial, FDataFinal, FrameFornecedor->GetCodigo()));
        });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
