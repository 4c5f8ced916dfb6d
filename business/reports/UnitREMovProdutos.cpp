/*
 * Fills and lays out the product movement report: the constructor sets the query and the fixed
 * bands, the calculated-field handler works out the opening and closing stock of a row, and the
 * print hook decides whether its line appears. Group names and the turnover type come from outside
 * before the run. Modelo then adds the groups to the base layout text, so HabilitarGrupo, SetOrdem
 * and SetTipoCalculoGiro must be called before it is built. ENTRADAS and SAIDAS have no column of
 * their own; they feed the turnover in the footers that Totais writes.
 */
#include "business/reports/UnitREMovProdutos.h"

#include <cmath>

#include "platform/db/DB.h"
#include "platform/report/Report.h"
#include "platform/rtl/Format.h"

namespace quarv {

namespace {

// The PRODUTOS.TIPO value whose rows get a closing stock of 0, whatever their movements.
constexpr int ProdutoServicoMov = 9;

// The number columns, left to right: the field of the row, the total of the
// footers (the same field summed) and the column's caption.
struct TColunaMov {
    const char* Campo;
    const char* Titulo;
};
// The order here is the order on the page, and the headers, the detail line and the footers walk
// this same table. A Campo must exist in QyRelatorio, either from the query or as a calculated
// field added in the constructor.
constexpr TColunaMov ColunasMov[] = {
    {"ESTINICIAL", "Estoque Inicial"}, {"COMPRAS_ENTRADAS", "Compras Entradas"}, {"VENDAS", "Vendas"},
    {"ORDSERV", "Ord. Serv."},         {"DEVFORN", "Dev. Forn."},              {"TROCAS_DEVOLUCOES", "Trocas e Devol."},
    {"TRANSFERENCIAS", "Transfe-rências"}, {"TRANSFORMACOES", "Industr. Transf"}, {"AJUSTES", "Ajustes"},
    {"ESTFINAL", "Estoque Final"},     {"ESTOQUEC", "Estoque Atual"}};
// Millimetres: the 11 columns of 18.5 start at 73 and end at 73 + 203.5 = 276.5, the full width. A
// further column needs a narrower LarguraNumeroMov or it runs past the rules drawn across the
// page.
constexpr double XNumerosMov = 73, LarguraNumeroMov = 18.5, LarguraMov = 276.5;

// Invariant settings keep the decimal point whatever the regional settings: 18.5 gives "18.5" and
// 73 gives "73.0", as the layout attributes need.
std::string MmMov(double v) { return rtl::FormatFloat("0.0#", v, rtl::InvariantFormatSettings()); }

// Both conteudo and extra go in as they stand. The extra attributes follow a closing quote
// directly, so they must begin with a space.
std::string TextoMov(double x, double y, double w, double h, const std::string& conteudo, const std::string& extra = {},
                  int tamanho = 7) {
    return "<text size=\"" + std::to_string(tamanho) + "\" left=\"" + MmMov(x) + "\" top=\"" + MmMov(y) + "\" width=\"" + MmMov(w) + "\" height=\"" + MmMov(h) +
           "\"" + extra + ">" + conteudo + "</text>";
}

double Arred4Mov(double v) { return std::round(v * 10000) / 10000; }

}  // namespace

TFormREMovProdutos::TFormREMovProdutos(ui::TComponent* AOwner, db::TIBDatabase* bd) : TFormMRelatorio(AOwner, bd) {
    SetName("FormREMovProdutos");
    SetTamanhoPapel(tpA4);
    SetMargemDireita(10);
    SetOrientacao(orPaisagem);
    QyEstInicial.SetDatabase(TRRelatorio.DefaultDatabase());
    QyEstInicial.SetTransaction(&TRRelatorio);
    QyEstInicial.SQL().SetText(
        "select ESTOQUE from SP_ESTOQUEPRO('P', :DATA, :PRODUTO, null, null, null, 'S', 'S', 'S')");
    FSelect =
        "select SP_MP.*, PR.ESTOQUEC, PR.SECAO, SE.DESCRICAO as NOMESECAO, PR.TAMANHO, PR.FORNECEDOR,\n"
        "  PE.NOME_RAZAOSOCIAL, PE.APELIDO_FANTASIA, PR.TIPO, PR.COLECAO\n"
        "from SP_MOVPRODUTOS(:DATAINI, :DATAFIN, :LISTA_PRODUTOS, :SECAO, :FORNECEDOR, :COLECAOINI, :COLECAOFIN,\n"
        "  :INATIVOS, :SERVICOS) SP_MP\n"
        "inner join PRODUTOS PR on (PR.CODIGO = SP_MP.PRODUTO)\n"
        "inner join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
        "inner join FORNECEDORES FO on (FO.CODIGO = PR.FORNECEDOR)\n"
        "inner join PESSOAS PE on (PE.CODIGO = FO.CODIGO)";
    // FSelect is kept apart from the query so that SetOrdem can start again from the text without
    // an "order by".
    QyRelatorio.SQL().SetText(FSelect);
    // These fields are not in the select; QyRelatorioCalcFields fills them row by row. A new one
    // needs both its name here and a value set there.
    for (const char* c : {"ESTINICIAL", "COMPRAS_ENTRADAS", "TROCAS_DEVOLUCOES", "ENTRADAS", "SAIDAS", "ESTFINAL"})
        QyRelatorio.AddField(c, db::TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated);
    QyRelatorio.OnCalcFields = [this](db::TDataSet& ds) { QyRelatorioCalcFields(ds); };

    // Column headers: two lines of 7 points in 11 mm.
    std::string cab = TextoMov(0, 6, 22, 4, "Produto", " bold=\"1\"") + TextoMov(22, 6, 51, 4, "Descrição", " bold=\"1\"");
    double x = XNumerosMov;
    for (const TColunaMov& c : ColunasMov) {
        // The width is 0.5 less than the step, which leaves a gap between right-aligned
        // neighbours.
        cab += TextoMov(x, 1, LarguraNumeroMov - 0.5, 9, c.Titulo, " bold=\"1\" align=\"right\" valign=\"bottom\" wordwrap=\"1\"");
        x += LarguraNumeroMov;
    }
    cab += "<line left=\"0\" top=\"10.5\" width=\"" + MmMov(LarguraMov) + "\" height=\"0\"/>";
    ColumnHeaderBand1 = {11, cab};
    std::string det = TextoMov(0, 0, 22, 4, "[QyRelatorio.PRODUTO]") + TextoMov(22, 0, 51, 4, "[QyRelatorio.DESCRICAO]");
    x = XNumerosMov;
    for (const TColunaMov& c : ColunasMov) {
        det += TextoMov(x, 0, LarguraNumeroMov - 0.5, 4, std::string("[QyRelatorio.") + c.Campo + "]",
                     " align=\"right\" mask=\",0.####\"");
        x += LarguraNumeroMov;
    }
    DetailBand1 = {4, det};
    // Builds the summary band, which has no text until this call.
    SetTipoCalculoGiro(0);
}

void TFormREMovProdutos::HabilitarGrupo(const std::string& nome) { FGrupos.push_back(nome); }

// Starts from FSelect each time, so a second call replaces the earlier order instead of adding to
// it. With groups on, the order has to bring the rows of a group together, outer group first.
void TFormREMovProdutos::SetOrdem(const std::string& ordem) { QyRelatorio.SQL().SetText(FSelect + "\n" + ordem); }

void TFormREMovProdutos::QyRelatorioCalcFields(db::TDataSet& ds) {
    auto v = [&](const char* c) { return ds.FieldByName(c)->AsFloat(); };
    auto set = [&](const char* c, double quantidade) { ds.FieldByName(c)->SetAsFloat(quantidade); };
    // The stock at the end of the day before the period.
    QyEstInicial.Close();
    // DATAINI must already be set on QyRelatorio when its rows are read. Subtracting 1 from a date
    // goes back one day, so a period from the 10th opens with the stock of the 9th.
    QyEstInicial.ParamByName("DATA")->SetAsDate(QyRelatorio.ParamByName("DATAINI")->AsDateTime() - 1);
    QyEstInicial.ParamByName("PRODUTO")->SetAsString(ds.FieldByName("PRODUTO")->AsString());
    QyEstInicial.Open();
    const double inicial = QyEstInicial.FieldByName("ESTOQUE")->AsFloat();
    QyEstInicial.Close();
    set("ESTINICIAL", inicial);
    const double compras = v("COMPRAS"), retdev = v("RETDEV"), ajustes = v("AJUSTES"), transf = v("TRANSFERENCIAS"),
                 industr = v("TRANSFORMACOES"), vendas = v("VENDAS"), os = v("ORDSERV"), devforn = v("DEVFORN");
    const double trocasDev = v("TROCAS") + v("DEVOLUCOES");
    set("COMPRAS_ENTRADAS", compras + retdev);
    set("TROCAS_DEVOLUCOES", trocasDev);
    // Type 0 splits the signed movements by sign; type 1 nets them into the inputs and leaves
    // sales as the sole output. Purchases 10, adjustment -3, sales 5: type 0 gives inputs 10 and
    // outputs 8, type 1 gives 7 and 5. Either way opening + ENTRADAS - SAIDAS equals the closing
    // stock, except for services, so a new kind of movement must enter both branches and ESTFINAL.
    if (FTipoCalculoGiro == 0) {
        set("ENTRADAS", compras + retdev + std::max(ajustes, 0.0) + trocasDev + std::max(transf, 0.0) +
                            std::max(industr, 0.0));
        set("SAIDAS", vendas + os + devforn + std::fabs(std::min(ajustes, 0.0)) + std::fabs(std::min(transf, 0.0)) +
                          std::fabs(std::min(industr, 0.0)));
    } else {
        set("ENTRADAS", compras + retdev + ajustes + trocasDev + transf + industr - devforn - os);
        set("SAIDAS", vendas);
    }
    set("ESTFINAL", ds.FieldByName("TIPO")->AsInteger() == ProdutoServicoMov
                        ? 0.0
                        : inicial + compras + retdev + ajustes + trocasDev + transf + industr - vendas - os - devforn);
}

bool TFormREMovProdutos::LinhaImpressa() const {
    auto v = [&](const char* c) { return QyRelatorio.FieldByName(c)->AsFloat(); };
    const double e = Arred4Mov(v("ESTOQUEC")), f = Arred4Mov(v("ESTFINAL"));
    // Tested first, so the differences-only choice drops a matching row even when rows without
    // movement are asked for.
    if (f == e && FApenasDiferenca) return false;
    if (FMostrarSemMovimento) return true;
    // Each quantity is tested alone, not their sum: purchases of 5 and sales of 5 cancel out, yet
    // the row still prints.
    for (const char* c : {"COMPRAS", "VENDAS", "ORDSERV", "DEVFORN", "RETDEV", "AJUSTES", "TRANSFERENCIAS",
                          "TRANSFORMACOES"})
        if (v(c) != 0) return true;
    // A row that reaches this point prints if its current stock, rounded to four decimals, is not
    // zero.
    return e != 0;
}

void TFormREMovProdutos::AntesImprimir(report::TBeforePrintItem& item) {
    if (item.IsBand) {
        if (item.Name == "DetailBand1") item.Visible = FDetalhe && LinhaImpressa();
        return;
    }
    // The turnover prints in white (nothing on the page) when it is not asked for.
    if (item.Primitive && item.Name.starts_with("QRGiro"))
        item.Primitive->Font.Color = FMostrarGiro ? 0x000000 : 0xFFFFFF;
}

// A footer: caption, count and turnover, the sums under their columns.
std::string TFormREMovProdutos::Totais(const std::string& nome, const std::string& rotulo, bool linha) const {
    const std::string base = FTipoCalculoGiro == 0 ? "saídas" : "vendas";
    // The name starts with "QRGiro" because AntesImprimir finds the turnover text by that prefix.
    // The IIF avoids a division by zero when there are no inputs; outputs of 8 over inputs of 16
    // give 50%.
    std::string b = "<line left=\"" + MmMov(XNumerosMov) + "\" top=\"0.3\" width=\"" + MmMov(LarguraMov - XNumerosMov) +
                    "\" height=\"0\"/>" + TextoMov(0, 0.5, 20, 4, rotulo, " bold=\"1\"") +
                    TextoMov(22, 0.5, 50, 4, "[IntToStr(COUNT()) + ' itens']", " bold=\"1\"") +
                    "<text name=\"QRGiro" + nome + "\" size=\"7\" left=\"0\" top=\"4.5\" width=\"72\" height=\"4\">"
                    "Giro (" + base + "): [FormatFloat('#,##0.##%', IIF(SUM(QyRelatorio.ENTRADAS) = 0, 0, "
                    "SUM(QyRelatorio.SAIDAS) / SUM(QyRelatorio.ENTRADAS) * 100))]</text>";
    double x = XNumerosMov;
    for (const TColunaMov& c : ColunasMov) {
        b += TextoMov(x, 0.5, LarguraNumeroMov - 0.5, 4,
                   std::string("[FormatFloat('###,###,##0.#', SUM(QyRelatorio.") + c.Campo + "))]",
                   " bold=\"1\" align=\"right\"");
        x += LarguraNumeroMov;
    }
    if (linha) b += "<line left=\"0\" top=\"8.8\" width=\"" + MmMov(LarguraMov) + "\" height=\"0\"/>";
    return b;
}

void TFormREMovProdutos::SetTipoCalculoGiro(int v) {
    FTipoCalculoGiro = v;
    // The word "saídas" or "vendas" is written into the band text, so the summary must be rebuilt
    // when the type changes. The group footers need no such step, as Modelo builds them from the
    // current type.
    SummaryBand1 = {9.5, Totais("Geral", "Total Geral:", false)};
}

std::string TFormREMovProdutos::Modelo() const {
    std::string m = TFormMRelatorio::Modelo();
    std::string grupos;
    for (const std::string& g : FGrupos) {
        // The footer takes the header's name with its first two letters changed: "GHSecao" gives
        // "GFSecao", and its turnover text is "QRGiroSecao".
        std::string expressao, cabecalho, rodape = "GF" + g.substr(2);
        if (g == "GHColecao") {
            expressao = "QyRelatorio.COLECAO";
            cabecalho = "Coleção: [QyRelatorio.COLECAO]";
        } else if (g == "GHFornecedor") {
            expressao = "QyRelatorio.FORNECEDOR";
            cabecalho = "Fornecedor: [FormatFloat('00000', QyRelatorio.FORNECEDOR)] [QyRelatorio.NOME_RAZAOSOCIAL]";
        } else if (g == "GHSecao") {
            expressao = "QyRelatorio.SECAO";
            cabecalho = "Seção: [FormatFloat('00000', QyRelatorio.SECAO)] [QyRelatorio.NOMESECAO]";
        } else {
            // Any name other than the three tested above ends up grouped by size.
            expressao = "QyRelatorio.TAMANHO";
            cabecalho = "Tamanho: [QyRelatorio.TAMANHO]";
        }
        grupos += "<group expression=\"" + expressao + "\"><header name=\"" + g + "\" height=\"5.5\">" +
                  TextoMov(0, 0.5, LarguraMov, 4.5, cabecalho, " bold=\"1\"", 8) + "</header><footer name=\"" +
                  rodape + "\" height=\"9.5\">" + Totais(g.substr(2), "Total:", FLinhaRodape) + "</footer></group>";
    }
    if (!grupos.empty()) {
        // The groups go right after the opening tag of the master element, in the order they were
        // switched on. The base layout must therefore contain "<master "; without groups its text
        // is returned unchanged.
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, grupos);
    }
    return m;
}

}  // namespace quarv
