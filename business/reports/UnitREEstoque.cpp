/*
 * Builds a stock listing at a date as XML report text: bands hold column titles, product rows and
 * totals, and square-bracket expressions in them are left for the report engine to fill from
 * QyRelatorio. The constructor prepares both queries and a layout without groups. SetVariante and
 * SetFaixas then change the order, the groups, the purchase and sale ranges and the header, so
 * they have to be called before Executar. Executar passes the section and supplier filters on to
 * the serial query and hands over to the base class. Modelo takes the base model and inserts the
 * groups, their totals and, when asked for, the serial rows.
 */
#include "business/reports/UnitREEstoque.h"

#include <tuple>

#include "platform/rtl/Format.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

// Columns: product, description, reference, stock, unit, cost, price, stock
// at cost, stock at price.
std::string titulosEstoqueAntigo(double top) {
    // Invariant settings keep the decimal separator a point whatever the machine's locale, as
    // these numbers are layout attributes and not text for the reader.
    const std::string t = rtl::FormatFloat("0.0", top, rtl::InvariantFormatSettings());
    std::string r;
    // Left positions and widths are repeated by hand in DetailBand1 and partly in totaisEstoque,
    // so a column moved here has to move there too. The last column ends at 173 + 17 = 190, the
    // width of the rule under the titles.
    for (const auto& [x, w, titulo, direita] : std::initializer_list<std::tuple<const char*, const char*, const char*, bool>>{
             {"0", "20", "Produto", false}, {"21", "55", "Descrição", false}, {"77", "20", "Referência", false},
             {"98", "15", "Estoque", true}, {"114", "8", "Un", false}, {"123", "15", "Custo R$", true},
             {"139", "15", "Venda R$", true}, {"155", "17", "Est/Custo", true}, {"173", "17", "Est/Venda", true}})
        r += std::string("<text size=\"7\" left=\"") + x + "\" top=\"" + t + "\" width=\"" + w +
             "\" height=\"5\" bold=\"1\"" + (direita ? " align=\"right\"" : "") + ">" + titulo + "</text>";
    // The rule sits 5.5 below the titles' top, so the band has to be at least that much higher
    // than top: 6 for top 0 (rule at 5.5), 11 for top 5 (rule at 10.5).
    return r + "<line left=\"0\" top=\"" + rtl::FormatFloat("0.0", top + 5.5, rtl::InvariantFormatSettings()) +
           "\" width=\"190\" height=\"0\"/>";
}

// One text serves both the group footers and the report's end; only the label differs. The sums
// stand at 98, 155 and 173, under the stock and the two valued columns, while unit cost and unit
// price get no sum because adding them up would mean nothing. The label goes in unescaped, so it
// has to be valid XML text.
std::string totaisEstoque(const char* rotulo) {
    return std::string("<line left=\"98\" top=\"0.3\" width=\"92\" height=\"0\"/>"
                       "<text size=\"7\" left=\"0\" top=\"0.5\" width=\"60\" height=\"4\" bold=\"1\">") +
           rotulo +
           "</text><text size=\"7\" left=\"61\" top=\"0.5\" width=\"36\" height=\"4\" bold=\"1\">"
           "[IntToStr(COUNT()) + ' itens']</text>"
           "<text size=\"7\" left=\"98\" top=\"0.5\" width=\"15\" height=\"4\" bold=\"1\" align=\"right\">"
           "[FormatFloat(',0.####', SUM(QyRelatorio.ESTOQUE))]</text>"
           "<text size=\"7\" left=\"155\" top=\"0.5\" width=\"17\" height=\"4\" bold=\"1\" align=\"right\">"
           "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.ESTCUSTO))]</text>"
           "<text size=\"7\" left=\"173\" top=\"0.5\" width=\"17\" height=\"4\" bold=\"1\" align=\"right\">"
           "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.ESTVENDA))]</text>";
}

}  // namespace

// The query works in three layers: the innermost picks the products and their cost and price, the
// next adds the stock at :DATA, and the outer one multiplies them and filters by the sign of the
// stock. For a day other than today, unless current prices are asked for, the newest history row
// before the following midnight counts, so a change made late on :DATA itself is included; equal
// times are settled by the higher ID, and a product without history falls back to its current
// value. A filter code of 0 means no filter.
TFormREEstoque::TFormREEstoque(ui::TComponent* AOwner, db::TIBDatabase* bd) : TFormMRelatorio(AOwner, bd) {
    SetName("FormREEstoque");
    // The row's cost and price at the date (the histories), its stock at the
    // date by the signs asked for, valued at them.
    FSelect =
        "select R.*, cast(R.ESTOQUE * R.PCUSTOR as numeric(15,4)) ESTCUSTO,\n"
        "  cast(R.ESTOQUE * R.PVISTA as numeric(15,4)) ESTVENDA from (\n"
        "select P.*, (select ESTOQUE from SP_ESTOQUEPRO('P', :DATA, P.CODIGO, null, null, null, 'S', 'S', 'S')) ESTOQUE\n"
        "from (\n"
        "select PR.CODIGO, PR.DESCRICAO, PR.PRIMREF, PR.UNIDADE, PR.SECAO, SE.DESCRICAO DESCSECAO, PR.FORNECEDOR,\n"
        "  PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR, PR.TAMANHO, PR.COLECAO, PR.SERIACAO, PR.VACINA,\n"
        "  iif(exists(select 1 from PRODUTO_VEICULO V where V.CODIGO = PR.CODIGO), 1, 0) VEICULO, PR.MARCA,\n"
        "  MA.DESCRICAO DESCRICAO_MARCA,\n"
        "  case when cast(:DATA as date) = current_date or cast(:USAR_PRECO_ATUAL as integer) = 1 then PR.PCUSTOR\n"
        "    else coalesce((select first 1 H.PCUSTOR from HISTORICO_CUSTO H where H.PRODUTO = PR.CODIGO\n"
        "      and H.DATA_HORA < dateadd(1 day to cast(:DATA as date)) order by H.DATA_HORA desc, H.ID desc), PR.PCUSTOR)\n"
        "  end PCUSTOR,\n"
        "  case when cast(:DATA as date) = current_date or cast(:USAR_PRECO_ATUAL as integer) = 1 then PR.PVISTA\n"
        "    else coalesce((select first 1 H.VALOR from HISTORICO_VENDA H where H.PRODUTO = PR.CODIGO and H.PRECO = 0\n"
        "      and H.DATA_HORA < dateadd(1 day to cast(:DATA as date)) order by H.DATA_HORA desc, H.ID desc), PR.PVISTA)\n"
        "  end PVISTA\n"
        "from PRODUTOS PR\n"
        "left join UNIDADES UN on (UN.UNIDADE = PR.UNIDADE)\n"
        "left join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
        "left join FORNECEDORES FO on (FO.CODIGO = PR.FORNECEDOR)\n"
        "left join PESSOAS PE on (PE.CODIGO = FO.CODIGO)\n"
        "left join MARCAS MA on (MA.CODIGO = PR.MARCA)\n"
        "where (PR.SECAO = :SECAO or :SECAO = 0) and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n"
        "  and (PR.MARCA = :MARCA or :MARCA = 0)\n"
        "  and PR.SITUACAO = 'A' and PR.TIPO <> 9\n"
        "  and (:temTAMANHO_INICIAL = 0 or PR.TAMANHO >= :TAMANHO_INICIAL)\n"
        "  and (:temTAMANHO_FINAL = 0 or PR.TAMANHO <= :TAMANHO_FINAL)\n"
        "  and (:temCOLECAO_INICIAL = 0 or PR.COLECAO >= :COLECAO_INICIAL)\n"
        "  and (:temCOLECAO_FINAL = 0 or PR.COLECAO <= :COLECAO_FINAL)\n"
        "  and (cast(:ULTIMA_COMPRA_INICIAL as date) = date '1899-12-30' or PR.DATAULTCOMPRA >= :ULTIMA_COMPRA_INICIAL)\n"
        "  and (cast(:ULTIMA_COMPRA_FINAL as date) = date '1899-12-30' or PR.DATAULTCOMPRA <= :ULTIMA_COMPRA_FINAL)\n"
        "  and (cast(:ULTIMA_VENDA_INICIAL as date) = date '1899-12-30' or PR.DATAULTVENDA >= :ULTIMA_VENDA_INICIAL)\n"
        "  and (cast(:ULTIMA_VENDA_FINAL as date) = date '1899-12-30' or PR.DATAULTVENDA <= :ULTIMA_VENDA_FINAL)\n"
        ") P) R\n"
        // A product prints by the sign of its stock, as asked.
        "where (R.ESTOQUE > 0 and :ESTPOS = 'S') or (R.ESTOQUE = 0 and :ESTZER = 'S') or (R.ESTOQUE < 0 and :ESTNEG = 'S')";
    // FSelect is kept without an order by, so that SetVariante can append one to it. Until that is
    // called the rows come in no defined order and FGrupos is empty, which gives a plain list
    // without groups.
    QyRelatorio.SQL().SetText(FSelect);
    QySeriacao.SetDatabase(TRRelatorio.DefaultDatabase());
    QySeriacao.SetTransaction(&TRRelatorio);
    // Only section and supplier narrow this query; brand, size, collection and the date ranges do
    // not. The surplus rows do no harm, because the detail written by Modelo keeps just those
    // whose CODIGO equals that of the product being printed. Products whose SERIACAO is null or 0
    // have no rows here.
    QySeriacao.SQL().SetText(
        "select S.CODIGO, S.NUMERO_SERIE, S.CHASSI, S.MOTOR, S.RENAVAM, S.ANO_FABRICACAO, S.ANO_MODELO, S.TIPO_PINTURA,\n"
        "  S.LABORATORIO, S.NUMERO_LOTE, S.FABRICACAO, S.VENCIMENTO, S.ENTRADAS - S.SAIDAS ESTOQUE,\n"
        "  iif(exists(select 1 from PRODUTO_VEICULO V where V.CODIGO = S.CODIGO), 1, 0) VEICULO, P.VACINA\n"
        "from SERIACAO S inner join PRODUTOS P on (P.CODIGO = S.CODIGO)\n"
        "where S.EM_ESTOQUE = 1 and coalesce(P.SERIACAO, 0) <> 0\n"
        "  and (P.SECAO = :SECAO or :SECAO = 0) and (P.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n"
        "order by S.CODIGO, S.NUMERO_SERIE");
    // The name registered here has to match the dataset name and the QySeriacao expressions that
    // Modelo writes.
    AdicionarDataSet("QySeriacao", &QySeriacao);
    // The same header that SetFaixas builds when all its bounds are 0.
    ColumnHeaderBand1 = {6, titulosEstoqueAntigo(0)};
    // Masks format the numeric cells: ',0.####' shows a stock of 1.5 with one decimal and a whole
    // stock with none, while the money columns keep two.
    DetailBand1 = {4.5,
                   "<text size=\"7\" left=\"0\" top=\"0\" width=\"20\" height=\"4\">[QyRelatorio.CODIGO]</text>"
                   "<text size=\"7\" left=\"21\" top=\"0\" width=\"55\" height=\"4\">[QyRelatorio.DESCRICAO]</text>"
                   "<text size=\"7\" left=\"77\" top=\"0\" width=\"20\" height=\"4\">[QyRelatorio.PRIMREF]</text>"
                   "<text size=\"7\" left=\"98\" top=\"0\" width=\"15\" height=\"4\" align=\"right\" mask=\",0.####\">"
                   "[QyRelatorio.ESTOQUE]</text>"
                   "<text size=\"7\" left=\"114\" top=\"0\" width=\"8\" height=\"4\">[QyRelatorio.UNIDADE]</text>"
                   "<text size=\"7\" left=\"123\" top=\"0\" width=\"15\" height=\"4\" align=\"right\" mask=\",0.00\">"
                   "[QyRelatorio.PCUSTOR]</text>"
                   "<text size=\"7\" left=\"139\" top=\"0\" width=\"15\" height=\"4\" align=\"right\" mask=\"###,###,##0.00\">"
                   "[QyRelatorio.PVISTA]</text>"
                   "<text size=\"7\" left=\"155\" top=\"0\" width=\"17\" height=\"4\" align=\"right\" mask=\",0.00\">"
                   "[QyRelatorio.ESTCUSTO]</text>"
                   "<text size=\"7\" left=\"173\" top=\"0\" width=\"17\" height=\"4\" align=\"right\" mask=\",0.00\">"
                   "[QyRelatorio.ESTVENDA]</text>"};
    SummaryBand1 = {6, totaisEstoque("Total Geral")};
}

// Sets the groups and the matching order together, as rows of one group must come next to each
// other for its header and total to print once. Each order therefore begins with the group
// columns, outer group first, and ends with description and code, which makes it repeatable for
// products of equal description.
void TFormREEstoque::SetVariante(int v) {
    FGrupos.clear();
    std::string ordem;
    switch (v) {
    case 3: FGrupos = {"SECAO", "FORNECEDOR"}; ordem = "order by R.SECAO, R.FORNECEDOR, R.DESCRICAO, R.CODIGO"; break;
    case 6: FGrupos = {"SECAO", "TAMANHO"}; ordem = "order by R.SECAO, R.TAMANHO, R.DESCRICAO, R.CODIGO"; break;
    case 8: FGrupos = {"COLECAO", "FORNECEDOR"}; ordem = "order by R.COLECAO, R.FORNECEDOR, R.DESCRICAO, R.CODIGO"; break;
    // Brands sort by name, yet the group breaks on the code; MARCA as second key keeps two brands
    // of the same name from mixing.
    case 10: FGrupos = {"MARCA"}; ordem = "order by R.DESCRICAO_MARCA, R.MARCA, R.DESCRICAO, R.CODIGO"; break;
    // Any other number, 0 included, groups by section alone.
    default: FGrupos = {"SECAO"}; ordem = "order by R.SECAO, R.DESCRICAO, R.CODIGO"; break;
    }
    // Starting again from FSelect replaces the earlier order, so repeated calls do not pile up
    // order by clauses.
    QyRelatorio.SQL().SetText(FSelect + "\n" + ordem);
}

// Hands the four bounds to the query and rebuilds the column header to tell the reader which
// ranges apply.
void TFormREEstoque::SetFaixas(rtl::TDateTime compraIni, rtl::TDateTime compraFin, rtl::TDateTime vendaIni,
                               rtl::TDateTime vendaFin) {
    // A TDateTime of 0 is 1899-12-30, the very date the query compares with to leave a bound open.
    // Once a bound is set, products with a null last purchase or sale date drop out, since a
    // comparison with null is not true.
    SetParamValor("ULTIMA_COMPRA_INICIAL", db::TFieldType::ftDate, rtl::Variant::FromDate(compraIni));
    SetParamValor("ULTIMA_COMPRA_FINAL", db::TFieldType::ftDate, rtl::Variant::FromDate(compraFin));
    SetParamValor("ULTIMA_VENDA_INICIAL", db::TFieldType::ftDate, rtl::Variant::FromDate(vendaIni));
    SetParamValor("ULTIMA_VENDA_FINAL", db::TFieldType::ftDate, rtl::Variant::FromDate(vendaFin));
    // The filter line: the ranges set, an unset bound as the zero date.
    std::vector<std::string> partes;
    // One set bound is enough for the range to print, with both its ends.
    if (compraIni != 0 || compraFin != 0)
        partes.push_back("Última Compra: " + rtl::DateToStr(compraIni) + " a " + rtl::DateToStr(compraFin));
    if (vendaIni != 0 || vendaFin != 0)
        partes.push_back("Última Venda: " + rtl::DateToStr(vendaIni) + " a " + rtl::DateToStr(vendaFin));
    std::string linha;
    for (const std::string& p : partes) linha += (linha.empty() ? "" : " - ") + p;
    // With a filter line the titles move down by 5 and the band grows from 6 to 11. The line is
    // escaped because it becomes part of the XML; the titles are markup already and must not be.
    ColumnHeaderBand1 = linha.empty() ? TBandaLayout{6, titulosEstoqueAntigo(0)}
                                      : TBandaLayout{11, "<text size=\"7\" left=\"0\" top=\"0\" width=\"190\" height=\"4\">" +
                                                             xml::EscapeText(linha) + "</text>" + titulosEstoqueAntigo(5)};
}

void TFormREEstoque::Executar(bool Visualizar, bool IgnorarVazio) {
    // Copied at each run and before the base call, so that the serial rows follow the filters the
    // main query has at that moment.
    for (const char* p : {"SECAO", "FORNECEDOR"}) QySeriacao.ParamByName(p)->AssignParam(*QyRelatorio.ParamByName(p));
    TFormMRelatorio::Executar(Visualizar, IgnorarVazio);
}

// Only adds to the base model, and reads FGrupos and FMostrarSeriacao as they are when it is
// called.
std::string TFormREEstoque::Modelo() const {
    std::string m = TFormMRelatorio::Modelo();
    // The base model has to contain this exact tag: if find returns npos, insert throws
    // std::out_of_range.
    m.insert(m.find("<dataset name=\"QyParametros\"/>"), "<dataset name=\"QySeriacao\"/>");
    std::string extra;
    // Groups are written in the order of FGrupos, which is that of the sort keys. For variant 3
    // the section comes first and the supplier second.
    for (const std::string& g : FGrupos) {
        std::string cabecalho;
        // Codes are padded to five digits, so section 7 prints as 00007. The last branch takes
        // whatever is not named before it, so a new group column needs its own branch or it would
        // print a brand header.
        if (g == "SECAO") cabecalho = "Seção: [FormatFloat('00000', QyRelatorio.SECAO)] - [QyRelatorio.DESCSECAO]";
        else if (g == "FORNECEDOR")
            cabecalho = "Fornecedor: [FormatFloat('00000', QyRelatorio.FORNECEDOR)] - [QyRelatorio.NOME_FORNECEDOR]";
        else if (g == "TAMANHO")
            cabecalho = "Tamanho: [IIF(QyRelatorio.TAMANHO = NULL, '** Sem tamanho especificado **', QyRelatorio.TAMANHO)]";
        else if (g == "COLECAO") cabecalho = "Coleção: [QyRelatorio.COLECAO]";
        else cabecalho = "Marca: [FormatFloat('00000', QyRelatorio.MARCA)] - [QyRelatorio.DESCRICAO_MARCA]";
        extra += "<group expression=\"QyRelatorio." + g + "\"><header height=\"5.5\">"
                 "<text size=\"8\" left=\"0\" top=\"0.5\" width=\"190\" height=\"4.5\" bold=\"1\">" + cabecalho +
                 "</text></header><footer height=\"6\">" + totaisEstoque("Total") + "</footer></group>";
    }
    // The filter ties the units to their product. Vehicles show chassis and engine data and no
    // quantity; vaccines show laboratory, lot and dates with the quantity; other products show
    // just the serial number and the quantity.
    if (FMostrarSeriacao)
        extra += "<detail dataset=\"QySeriacao\" height=\"4\" filter=\"QySeriacao.CODIGO = QyRelatorio.CODIGO\">"
                 "<text size=\"6\" left=\"21\" top=\"0\" width=\"30\" height=\"3.5\">[QySeriacao.NUMERO_SERIE]</text>"
                 "<text size=\"6\" left=\"52\" top=\"0\" width=\"102\" height=\"3.5\" visible=\"QySeriacao.VEICULO = 1\">"
                 "Chassi: [QySeriacao.CHASSI]  Motor: [QySeriacao.MOTOR]  Renavam: [QySeriacao.RENAVAM]  "
                 "Ano: [QySeriacao.ANO_FABRICACAO]/[QySeriacao.ANO_MODELO]  Pintura: [QySeriacao.TIPO_PINTURA]</text>"
                 "<text size=\"6\" left=\"52\" top=\"0\" width=\"102\" height=\"3.5\" "
                 "visible=\"(QySeriacao.VEICULO = 0) and (QySeriacao.VACINA = 1)\">"
                 "Laboratório: [QySeriacao.LABORATORIO]  Lote: [QySeriacao.NUMERO_LOTE]  "
                 "Fabricação: [QySeriacao.FABRICACAO]  Vencimento: [QySeriacao.VENCIMENTO]</text>"
                 "<text size=\"6\" left=\"98\" top=\"0\" width=\"15\" height=\"3.5\" align=\"right\" mask=\",0.####\" "
                 "visible=\"QySeriacao.VEICULO = 0\">[QySeriacao.ESTOQUE]</text></detail>";
    if (!extra.empty()) {
        // The insertion point is right after the '>' that closes the opening master tag, so the
        // groups become its first children. The search takes the first '>' it meets, so no
        // attribute of that tag may contain one.
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, extra);
    }
    return m;
}

}  // namespace quarv
