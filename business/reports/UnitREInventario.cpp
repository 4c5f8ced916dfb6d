/*
 * Prints the inventory at a date, either with values or as a sheet for counting by hand. The
 * constructor prepares the query and two calculated fields, and the setters for order and grouping
 * rewrite its order by through ordenar. At run time Executar sets the zero-stock parameters and
 * has montarBandas lay out the columns before the base class takes over. For each row
 * QyRelatorioCalcFields picks the unit cost and works out the total, and Modelo inserts the groups
 * using the footer that montarBandas left in FTotais.
 */
#include "business/reports/UnitREInventario.h"

#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/DB.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Math.h"

namespace quarv {

namespace {

// Makes one text cell of fixed height 4, with positions written to at most one decimal and a point
// as separator. The extra attributes follow a closing quote directly, so they have to begin with a
// space. The content is not escaped and must already be valid XML text.
std::string textoInv(double x, double w, const std::string& conteudo, const std::string& extra = {}, double top = 0,
                     int tamanho = 7) {
    return "<text size=\"" + std::to_string(tamanho) + "\" left=\"" + rtl::FormatFloat("0.#", x, rtl::InvariantFormatSettings()) + "\" top=\"" +
           rtl::FormatFloat("0.#", top, rtl::InvariantFormatSettings()) + "\" width=\"" +
           rtl::FormatFloat("0.#", w, rtl::InvariantFormatSettings()) + "\" height=\"4\"" + extra + ">" + conteudo +
           "</text>";
}

}  // namespace

// The tax data is that of the state of the company's own address, reached through PARAMETROS,
// ENDERECOS and CIDADES; as these are left joins, a product without taxation for that state is
// still listed, with nulls. The 'is distinct from' tests keep products whose TIPO is null, which a
// plain <> would drop. Types 7 and 8 come in only through their own parameters. An inactive
// product with stock 3 is listed in any case, but with stock 0 it needs both zero-stock parameters
// at 1.
TFormREInventario::TFormREInventario(ui::TComponent* AOwner, db::TIBDatabase* bd) : TFormMRelatorio(AOwner, bd) {
    SetName("FormREInventario");
    SetTitulo("Inventário");
    FZebrado = GetIniFile().ReadBool("REInventario", "DetalheZebrado", false);
    // The costs of the stock date (the history) unless it is today or the
    // current costs are asked for; the stock at the date; the products
    // listed (one code a line) when any.
    FSelect =
        "select R.* from (\n"
        "select PR.LOCACAO, PR.UNIDADE, PR.CODIGO, PR.DESCRICAO, PR.PRIMREF as REFERENCIA, PR.SECAO,\n"
        "  SE.DESCRICAO as DESCRICAO_SECAO, PR.SITUACAO, PT.TRIB_SAIDA, T.ICMS_CST, T.DESCRICAO as DESCRICAO_TRIBUTACAO,\n"
        "  T.ALIQUOTA, (select ESTOQUE from SP_ESTOQUEPRO('P', :DATA_ESTOQUE, PR.CODIGO, null, null, null, 'S', 'S', 'S'))\n"
        "  as ESTOQUE,\n"
        "  case when cast(:DATA_ESTOQUE as date) = current_date or cast(:USAR_CUSTO_ATUAL as integer) = 1 then PR.PCOMPRA\n"
        "    else coalesce((select first 1 H.PCOMPRA from HISTORICO_CUSTO H where H.PRODUTO = PR.CODIGO\n"
        "      and cast(H.DATA_HORA as date) <= :DATA_ESTOQUE order by H.DATA_HORA desc, H.ID desc), PR.PCOMPRA) end PCOMPRA,\n"
        "  case when cast(:DATA_ESTOQUE as date) = current_date or cast(:USAR_CUSTO_ATUAL as integer) = 1 then PR.PCUSTOR\n"
        "    else coalesce((select first 1 H.PCUSTOR from HISTORICO_CUSTO H where H.PRODUTO = PR.CODIGO\n"
        "      and cast(H.DATA_HORA as date) <= :DATA_ESTOQUE order by H.DATA_HORA desc, H.ID desc), PR.PCUSTOR) end PCUSTOR,\n"
        "  case when cast(:DATA_ESTOQUE as date) = current_date or cast(:USAR_CUSTO_ATUAL as integer) = 1 then PR.PCUSTOG\n"
        "    else coalesce((select first 1 H.PCUSTOG from HISTORICO_CUSTO H where H.PRODUTO = PR.CODIGO\n"
        "      and cast(H.DATA_HORA as date) <= :DATA_ESTOQUE order by H.DATA_HORA desc, H.ID desc), PR.PCUSTOG) end PCUSTOG\n"
        "from PRODUTOS PR\n"
        "left join PARAMETROS PA on (PA.EMPRESA = 1)\n"
        "left join ENDERECOS EN on (EN.ID = PA.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = CI.UF)\n"
        "left join TRIBUTACOES T on (T.CODIGO = PT.TRIB_SAIDA)\n"
        "left join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
        "where (PR.SECAO = :SECAO or :SECAO = 0)\n"
        "  and (PR.FORNECEDOR_CUSTO = :FORNECEDOR or :FORNECEDOR = 0)\n"
        "  and PR.TIPO is distinct from 9\n"
        "  and (PR.TIPO is distinct from 7 or :MOSTRAR_USO_CONSUMO = 1)\n"
        "  and (PR.TIPO is distinct from 8 or :MOSTRAR_ATIVO_IMOBILIZADO = 1)\n"
        "  and (:temLOCACAO_INICIAL = 0 or PR.LOCACAO >= :LOCACAO_INICIAL)\n"
        "  and (:temLOCACAO_FINAL = 0 or PR.LOCACAO <= :LOCACAO_FINAL)\n"
        "  and (coalesce(cast(:LISTA_PRODUTOS as varchar(32000)), '') = ''\n"
        "    or exists (select 1 from SP_LISTA_TEXTOS(:LISTA_PRODUTOS) L where L.VALOR = PR.CODIGO))\n"
        ") R\n"
        // Positive stock always; zero or negative when asked (inactive ones
        // only when asked for too): the totals take the rows printed.
        "where R.ESTOQUE > 0 or (:ZERADO_NEGATIVO = 1 and (R.SITUACAO = 'A' or :ZERADO_NEGATIVO_INATIVO = 1))";
    QyRelatorio.SQL().SetText(FSelect);
    // These fields do not come from the select; they exist so that the bands can print and sum
    // them like columns, and the handler below fills them.
    for (const char* c : {"VALORUNIT", "TOTAL"}) QyRelatorio.AddField(c, db::TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated);
    QyRelatorio.OnCalcFields = [this](db::TDataSet& ds) { QyRelatorioCalcFields(ds); };
    QyPrecoMedio.SetDatabase(TRRelatorio.DefaultDatabase());
    QyPrecoMedio.SetTransaction(&TRRelatorio);
    // Kept as a separate query because it runs inside the calculation of a QyRelatorio row, whose
    // cursor must stay where it is.
    QyPrecoMedio.SQL().SetText("select * from SP_PRECO_MEDIO(:PRODUTO, :DATA)");
    // Gives the query its first order, so it is complete even if no setter is called.
    ordenar();
}

void TFormREInventario::SetOrdenacao(int o) {
    FOrdenacao = o;
    ordenar();
}
void TFormREInventario::SetAgruparLocacao(bool v) {
    FAgruparLocacao = v;
    ordenar();
}
void TFormREInventario::SetAgruparCST(bool v) {
    FAgruparCST = v;
    ordenar();
}
void TFormREInventario::SetAgruparSecao(bool v) {
    FAgruparSecao = v;
    ordenar();
}

// Group columns come first, in the sequence section, location, taxation, and Modelo writes its
// groups in that same sequence; change both together or groups would break up and repeat. Sections
// sort by name with the code after it, to keep apart two of the same name. Grouped by section with
// order 1, the text ends in "R.DESCRICAO_SECAO, R.SECAO, R.CODIGO"; any order but 1 and 2 means by
// description.
void TFormREInventario::ordenar() {
    std::string ordem = "order by ";
    if (FAgruparSecao) ordem += "R.DESCRICAO_SECAO, R.SECAO, ";
    if (FAgruparLocacao) ordem += "R.LOCACAO, ";
    if (FAgruparCST) ordem += "R.TRIB_SAIDA, ";
    ordem += FOrdenacao == 1 ? "R.CODIGO" : FOrdenacao == 2 ? "R.REFERENCIA" : "R.DESCRICAO";
    QyRelatorio.SQL().SetText(FSelect + "\n" + ordem);
}

// Asks the database for the product's average price at FDataEstoque. A failure does not stop the
// report: it is logged and the replacement cost passed in takes its place, so that row is valued
// on another basis than the rest.
rtl::Currency TFormREInventario::CalcularPrecoMedio(const std::string& produto, rtl::Currency custoReposicao) {
    try {
        QyPrecoMedio.Close();
        QyPrecoMedio.ParamByName("PRODUTO")->SetAsString(produto);
        QyPrecoMedio.ParamByName("DATA")->SetAsDate(FDataEstoque);
        QyPrecoMedio.Open();
        // Read by position, so the price has to stay the first output column of SP_PRECO_MEDIO.
        const rtl::Currency v = QyPrecoMedio.Fields()[0]->AsCurrency();
        QyPrecoMedio.Close();
        return v;
    } catch (const std::exception& e) {
        // Closed here too, as the exception may have come after Open.
        QyPrecoMedio.Close();
        GravarLog(rtl::Format("[%s] %s.CalcularPrecoMedio(%s): %s", {std::string("E"), Name(), produto, std::string(e.what())}));
        return custoReposicao;
    }
}

// Works out the value of one row. FPreco chooses the cost: 0 for PCOMPRA, 2 for the average price,
// 3 for PCUSTOG and any other number for PCUSTOR. Choice 2 runs an extra query at every call,
// which makes long lists slower.
void TFormREInventario::QyRelatorioCalcFields(db::TDataSet& ds) {
    rtl::Currency unit;
    switch (FPreco) {
    case 0: unit = ds.FieldByName("PCOMPRA")->AsCurrency(); break;
    case 2: unit = CalcularPrecoMedio(ds.FieldByName("CODIGO")->AsString(), ds.FieldByName("PCUSTOR")->AsCurrency()); break;
    case 3: unit = ds.FieldByName("PCUSTOG")->AsCurrency(); break;
    default: unit = ds.FieldByName("PCUSTOR")->AsCurrency(); break;
    }
    ds.FieldByName("VALORUNIT")->SetAsFloat(unit.ToDouble());
    // Rounding happens per row, so the sums in the footers agree with the printed figures: 3 units
    // at 1.2345 give 3.7035, which is stored and summed as 3.70.
    ds.FieldByName("TOTAL")->SetAsFloat(rtl::SimpleRoundTo(ds.FieldByName("ESTOQUE")->AsFloat() * unit.ToDouble(), -2));
}

void TFormREInventario::Executar(bool Visualizar, bool IgnorarVazio) {
    // A count sheet always includes zero and negative stock, since the count may find goods where
    // the system has none. Inactive products still depend on their own flag.
    SetParamInteger("ZERADO_NEGATIVO", FMostrarZeradoNegativo || FConferencia ? 1 : 0);
    SetParamInteger("ZERADO_NEGATIVO_INATIVO", FMostrarZeradoNegativoInativo ? 1 : 0);
    // The title names the date only when it is not the store's current day.
    if (FDataEstoque != DiaLoja(GetBancoDados())) SetTitulo("Inventário - Posição em " + rtl::DateToStr(FDataEstoque));
    // Must come before the base call: the bands and FTotais depend on flags that may have changed
    // since construction.
    montarBandas();
    TFormMRelatorio::Executar(Visualizar, IgnorarVazio);
}

void TFormREInventario::montarBandas() {
    // The count sheet: a line for the count first, the stock beside it only
    // when asked for, no values; otherwise the stock and the values.
    const bool estoque = !FConferencia || FMostrarEstoqueAtual, ambos = FConferencia && FMostrarEstoqueAtual;
    // With stock and count side by side the columns after them start 15 further right, and the
    // description pays for it.
    const double desloc = ambos ? 15 : 0;
    std::string cab, det;
    // Adds title and cell with the same position and width, which keeps them aligned; the extra
    // attributes go to both, bold to the title alone.
    auto coluna = [&](double x, double w, const char* titulo, const std::string& campo, const std::string& extra = {}) {
        cab += textoInv(x, w, titulo, " bold=\"1\"" + extra);
        det += textoInv(x, w, campo, extra);
    };
    if (estoque) coluna(0, 14, "Quant.", "[FormatFloat(',0.###', QyRelatorio.ESTOQUE)]", " align=\"right\"");
    if (FConferencia) coluna(ambos ? 15 : 0, 14, "Contagem", "________");
    // Without both columns x0 is 15, the description runs from 45 to 115 and the reference starts
    // at 116. With both, x0 is 30, the description shrinks from 70 to 55 and runs from 60 to 115,
    // and the reference again starts at 30 + 101 - 15 = 116.
    const double x0 = FConferencia ? 15 + desloc : 15;
    coluna(x0, 8, "Un.", "[QyRelatorio.UNIDADE]");
    coluna(x0 + 9, 20, "Produto", "[QyRelatorio.CODIGO]");
    coluna(x0 + 30, 70 - desloc, "Descrição", "[QyRelatorio.DESCRICAO]");
    coluna(x0 + 101 - desloc, 20, "Referência", "[QyRelatorio.REFERENCIA]");
    // The reference ends at 136, so the values fit from 137 up to 162 + 28 = 190; a count sheet
    // leaves that space blank.
    if (!FConferencia) {
        coluna(137, 24, "Unit.R$", "[FormatFloat('###,##0.00##', QyRelatorio.VALORUNIT)]", " align=\"right\"");
        coluna(162, 28, "Total R$", "[FormatFloat(',0.00', QyRelatorio.TOTAL)]", " align=\"right\"");
    }
    // Shared by the report's end and the group footers. Each sum appears only if its column is
    // printed, so a count sheet without stock shows just the number of items.
    auto totais = [&](const char* rotulo) {
        std::string t = textoInv(0, 40, rotulo, " bold=\"1\"", 0.5) +
                        textoInv(41, 40, "['Ítens: ' + IntToStr(COUNT())]", " bold=\"1\"", 0.5);
        if (estoque)
            t += textoInv(82, 60, "Estoque: [FormatFloat(',0.###', SUM(QyRelatorio.ESTOQUE))]", " bold=\"1\"", 0.5);
        if (!FConferencia)
            t += textoInv(150, 40, "[FormatFloat(',0.00', SUM(QyRelatorio.TOTAL))]", " bold=\"1\" align=\"right\"", 0.5);
        return t;
    };
    ColumnHeaderBand1 = {6, cab + "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
    DetailBand1 = {4.5, det};
    SummaryBand1 = {6, "<line left=\"0\" top=\"0.2\" width=\"190\" height=\"0\"/>" + totais("Total Geral")};
    // Stored because the groups are put together later, in Modelo, which is const and only reads
    // it.
    FTotais = totais("Total");
}

// Without grouping the base model is returned unchanged. Every group carries the same footer text,
// so FTotais has to be filled by montarBandas first.
std::string TFormREInventario::Modelo() const {
    std::string m = TFormMRelatorio::Modelo();
    std::string grupos;
    auto grupo = [&](const char* expr, const std::string& titulo) {
        grupos += std::string("<group expression=\"") + expr + "\"><header height=\"5.5\">" +
                  textoInv(0, 190, titulo, " bold=\"1\"", 0.5, 8) + "</header><footer height=\"5.5\">" +
                  FTotais + "</footer></group>";
    };
    if (FAgruparSecao) grupo("QyRelatorio.SECAO", "Seção: [FormatFloat('00000', QyRelatorio.SECAO)] [QyRelatorio.DESCRICAO_SECAO]");
    if (FAgruparLocacao) grupo("QyRelatorio.LOCACAO", "Locação: [QyRelatorio.LOCACAO]");
    // Products without taxation form a group of their own, where the null tests print an empty
    // code and rate.
    if (FAgruparCST)
        grupo("QyRelatorio.TRIB_SAIDA", "Tributação: [QyRelatorio.DESCRICAO_TRIBUTACAO] "
                                        "[IIF(QyRelatorio.TRIB_SAIDA = NULL, '', FormatFloat('00000', QyRelatorio.TRIB_SAIDA))] "
                                        "Alíquota [IIF(QyRelatorio.ALIQUOTA = NULL, '', FormatFloat('##0.##%', QyRelatorio.ALIQUOTA))]");
    // Places the groups straight after the opening master tag, which the base model therefore has
    // to contain.
    if (!grupos.empty()) m.insert(m.find('>', m.find("<master ")) + 1, grupos);
    return m;
}

}  // namespace quarv
