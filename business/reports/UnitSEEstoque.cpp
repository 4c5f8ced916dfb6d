/*
 * Drives the stock report from its selection form down to the printed layout. The form turns
 * filters on and off as the chosen report, cost price and date change, and remembers some choices
 * in the ini file. When run, it validates the date ranges, saves those choices and takes one of
 * three routes: the older report form, a simplified layout built here from SQL text, or a named
 * report that gets a parameter list. In the simplified layout the parameters must be set on the
 * row query first, then copied to its companion queries, and only then may the report run. The
 * last function registers the report screens under their menu names.
 */
#include "business/reports/UnitSEEstoque.h"

#include "business/products/TiposProduto.h"
#include "business/reports/FiltrosRelatorios.h"
#include "business/reports/UnitSEProdEstBaixo.h"
#include "business/reports/UnitSEProdutosPeso.h"
#include "business/reports/UnitSEProdPromocao.h"
#include "business/reports/UnitSEProdMMVendidos.h"
#include "business/reports/UnitSEPacotes1.h"
#include "business/reports/UnitSEListaProdutos.h"
#include "business/reports/UnitREEstoque.h"
#include "business/reports/UnitSEGiroProdutos.h"
#include "business/reports/UnitSEInventario.h"
#include "business/reports/UnitSEListaPrecos.h"
#include "business/reports/UnitSEMovProdutos.h"
#include "business/reports/UnitSEProdTributacao.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CarregarRelatorio.h"
#include "framework/ControlesCadastro.h"
#include "framework/EditarRelatorio.h"
#include "framework/DadosMCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/LayoutForm.h"
#include "framework/RelatorioDados.h"
#include "framework/Relatorios.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroColecaoIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {

// Ini file section under which the form keeps the last report, the cost price and the two price
// and layout check boxes.
constexpr const char* Secao = "Estoque";
// These values are the item positions of CBRelatorio, so the order here and in the constructor's
// list must stay the same: item 5, "Estoque Simples", is vSimples. The number is also written to
// the ini file and sent as TIPO_RELATORIO, so new values belong at the end; inserting one earlier
// would change the meaning of saved choices.
enum { vSecao, vSecaoSimpl, vFornSimpl, vSecaoForn, vSecaoFornSimpl, vSimples, vSecaoTam, vSecaoTamSimpl,
       vColecaoForn, vSecaoTamFornSimpl, vMarca };
// Position of "Custo médio" in the rgPreco group, counted from 0.
constexpr int PrecoCustoMedio = 2;

// True when v is in the list. An ItemIndex of -1, nothing selected, matches no variant and so
// gives false.
bool em(int v, std::initializer_list<int> lista) {
    for (int i : lista)
        if (i == v) return true;
    return false;
}

// The figures of a simplified row: stock, at cost, at sale price.
constexpr const char* ColunasEstoque =
    "<text size=\"8\" left=\"110\" top=\"0\" width=\"26\" height=\"5\" align=\"right\" mask=\",0.####\">"
    "[QyRelatorio.ESTOQUE]</text>"
    "<text size=\"8\" left=\"137\" top=\"0\" width=\"26\" height=\"5\" align=\"right\" mask=\"###,###,##0.00\">"
    "[QyRelatorio.ESTCUSTO]</text>"
    "<text size=\"8\" left=\"164\" top=\"0\" width=\"26\" height=\"5\" align=\"right\" mask=\"###,###,##0.00\">"
    "[QyRelatorio.ESTVENDA]</text>";
// Left and width repeat those of ColunasEstoque so each heading stands over its figures. The
// columns start at 110, 137 and 164 and are 26 wide, which leaves a gap of 1 between them and ends
// at 190, the width of the rule below.
constexpr const char* TitulosEstoque =
    "<text size=\"8\" left=\"110\" top=\"0\" width=\"26\" height=\"5\" bold=\"1\" align=\"right\">Estoque</text>"
    "<text size=\"8\" left=\"137\" top=\"0\" width=\"26\" height=\"5\" bold=\"1\" align=\"right\">Est/Custo</text>"
    "<text size=\"8\" left=\"164\" top=\"0\" width=\"26\" height=\"5\" bold=\"1\" align=\"right\">Est/Venda</text>"
    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>";

// Builds the totals for both the section footer and the grand total, in the same three columns as
// the rows. The label goes into the markup as it is, so it must not contain characters that the
// markup would read as tags.
std::string totais(const char* rotulo) {
    return std::string("<line left=\"110\" top=\"0.5\" width=\"80\" height=\"0\"/>"
                       "<text size=\"8\" left=\"0\" top=\"1\" width=\"108\" height=\"5\" bold=\"1\">") +
           rotulo +
           "</text>"
           "<text size=\"8\" left=\"110\" top=\"1\" width=\"26\" height=\"5\" bold=\"1\" align=\"right\">"
           "[FormatFloat(',0.####', SUM(QyRelatorio.ESTOQUE))]</text>"
           "<text size=\"8\" left=\"137\" top=\"1\" width=\"26\" height=\"5\" bold=\"1\" align=\"right\">"
           "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.ESTCUSTO))]</text>"
           "<text size=\"8\" left=\"164\" top=\"1\" width=\"26\" height=\"5\" bold=\"1\" align=\"right\">"
           "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.ESTVENDA))]</text>";
}

// The simplified layouts: one row per section, supplier, section and
// supplier, or section and size, with the stock the database procedure sums
// for it at the date; rows without stock only when zero stock is asked for.
class TFormREEstoqueSimplificado : public TFormMRelatorio {
public:
    // The SQL and the bands are fixed here, once per report object, from variante. The two size
    // flags decide whether the size conditions, and with them their parameters, exist in the SQL
    // at all, so the caller must set a size parameter only when it passed the matching flag as
    // true.
    TFormREEstoqueSimplificado(ui::TComponent* AOwner, int variante, bool comTamanhoIni, bool comTamanhoFin)
        : TFormMRelatorio(AOwner), FAgrupaSecao(em(variante, {vSecaoFornSimpl, vSecaoTamSimpl, vSecaoTamFornSimpl})),
          FComFornecedores(variante == vSecaoTamFornSimpl) {
        SetName("FormREEstoqueSimplificado");
        // The stock of the row, by the kind of total the procedure makes.
        std::string sql, colunas, titulos;
        // The last three arguments of every SP_ESTOQUEPRO call, in this order. Before them come
        // the kind of total, the date, a null, the section, the supplier and the size, with null
        // where the kind does not need one.
        const std::string flags = ":ESTPOS, :ESTZER, :ESTNEG";
        // A limit that is not wanted is left out of the text. With either limit present, products
        // without a size drop out too, because in SQL a comparison with null is not true.
        const std::string tamanhos = std::string(comTamanhoIni ? "  and PR.TAMANHO >= :TAMANHO_INICIAL\n" : "") +
                                     (comTamanhoFin ? "  and PR.TAMANHO <= :TAMANHO_FINAL\n" : "");
        switch (variante) {
        case vSecaoSimpl:
            // The procedure is called with the code of each section. The left join keeps a section
            // for which it returns no row, with null figures; the outer filter added below then
            // drops that section unless ESTZER is 'S', since null <> 0 is not true. A SECAO of 0
            // selects all sections.
            sql = "select S.CODIGO, S.DESCRICAO, E.ESTOQUE, E.ESTCUSTO, E.ESTVENDA from SECOES S\n"
                  "left join SP_ESTOQUEPRO('S', :DATA, null, S.CODIGO, null, null, " + flags + ") E on (1 = 1)\n"
                  "where (S.CODIGO = :SECAO or :SECAO = 0)\n"
                  "order by S.DESCRICAO, S.CODIGO";
            titulos = "<text size=\"8\" left=\"0\" top=\"0\" width=\"18\" height=\"5\" bold=\"1\">Seção</text>"
                      "<text size=\"8\" left=\"20\" top=\"0\" width=\"88\" height=\"5\" bold=\"1\">Descrição</text>";
            colunas = "<text size=\"8\" left=\"0\" top=\"0\" width=\"18\" height=\"5\">[FormatFloat('00000', QyRelatorio.CODIGO)]</text>"
                      "<text size=\"8\" left=\"20\" top=\"0\" width=\"88\" height=\"5\">[QyRelatorio.DESCRICAO]</text>";
            SetTitulo("Estoque por Seção - Simplificado");
            break;
        case vFornSimpl:
            // A supplier's name is stored in PESSOAS under the same code. This text has no :SECAO
            // parameter, which is why executarSimplificado does not set one for this variant.
            sql = "select F.CODIGO, P.NOME_RAZAOSOCIAL, E.ESTOQUE, E.ESTCUSTO, E.ESTVENDA from FORNECEDORES F\n"
                  "inner join PESSOAS P on (P.CODIGO = F.CODIGO)\n"
                  "left join SP_ESTOQUEPRO('F', :DATA, null, null, F.CODIGO, null, " + flags + ") E on (1 = 1)\n"
                  "where (F.CODIGO = :FORNECEDOR or :FORNECEDOR = 0)\n"
                  "order by P.NOME_RAZAOSOCIAL, F.CODIGO";
            titulos = "<text size=\"8\" left=\"0\" top=\"0\" width=\"18\" height=\"5\" bold=\"1\">Fornecedor</text>"
                      "<text size=\"8\" left=\"20\" top=\"0\" width=\"88\" height=\"5\" bold=\"1\">Razão Social do Fornecedor</text>";
            colunas = "<text size=\"8\" left=\"0\" top=\"0\" width=\"18\" height=\"5\">[FormatFloat('00000', QyRelatorio.CODIGO)]</text>"
                      "<text size=\"8\" left=\"20\" top=\"0\" width=\"88\" height=\"5\">[QyRelatorio.NOME_RAZAOSOCIAL]</text>";
            SetTitulo("Estoque por Fornecedor - Simplificado");
            break;
        case vSecaoFornSimpl:
            // The inner select finds the pairs of section and supplier that occur among the
            // products. Three products of supplier 7 in section 2 give one row, and the same
            // supplier gets another row under each further section. Here the 'F' total also
            // receives the section, so the figures cover just that pair.
            sql = "select X.SECAO, X.DESCSECAO, X.CODIGO, X.NOME_RAZAOSOCIAL, E.ESTOQUE, E.ESTCUSTO, E.ESTVENDA from (\n"
                  "  select distinct PR.SECAO, S.DESCRICAO DESCSECAO, PR.FORNECEDOR CODIGO, P.NOME_RAZAOSOCIAL\n"
                  "  from PRODUTOS PR inner join SECOES S on (S.CODIGO = PR.SECAO)\n"
                  "  inner join FORNECEDORES F on (F.CODIGO = PR.FORNECEDOR) inner join PESSOAS P on (P.CODIGO = F.CODIGO)\n"
                  "  where (PR.SECAO = :SECAO or :SECAO = 0) and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)) X\n"
                  "left join SP_ESTOQUEPRO('F', :DATA, null, X.SECAO, X.CODIGO, null, " + flags + ") E on (1 = 1)\n"
                  "order by X.DESCSECAO, X.SECAO, X.NOME_RAZAOSOCIAL, X.CODIGO";
            titulos = "<text size=\"8\" left=\"0\" top=\"0\" width=\"18\" height=\"5\" bold=\"1\">Fornecedor</text>"
                      "<text size=\"8\" left=\"20\" top=\"0\" width=\"88\" height=\"5\" bold=\"1\">Nome / Razão Social</text>";
            colunas = "<text size=\"8\" left=\"0\" top=\"0\" width=\"18\" height=\"5\">[FormatFloat('00000', QyRelatorio.CODIGO)]</text>"
                      "<text size=\"8\" left=\"20\" top=\"0\" width=\"88\" height=\"5\">[QyRelatorio.NOME_RAZAOSOCIAL]</text>";
            SetTitulo("Estoque por Seção/Fornecedor - Simplificado");
            break;
        default:   // by section and size, with the suppliers of each size or not
            // Serves both size variants; they share the rows and differ in the title and in the
            // supplier list added below. The nullif turns the 0 that means "all suppliers" in the
            // where clause into null, the form in which the other calls pass an argument they do
            // not use. The inner join with FORNECEDORES leaves out products that have no
            // registered supplier.
            sql = "select X.SECAO, X.DESCSECAO, X.TAMANHO, E.ESTOQUE, E.ESTCUSTO, E.ESTVENDA from (\n"
                  "  select distinct PR.SECAO, S.DESCRICAO DESCSECAO, PR.TAMANHO\n"
                  "  from PRODUTOS PR inner join SECOES S on (S.CODIGO = PR.SECAO)\n"
                  "  inner join FORNECEDORES F on (F.CODIGO = PR.FORNECEDOR)\n"
                  "  where (PR.SECAO = :SECAO or :SECAO = 0) and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n" +
                  tamanhos + ") X\n"
                  "left join SP_ESTOQUEPRO('T', :DATA, null, X.SECAO, nullif(:FORNECEDOR, 0), X.TAMANHO, " + flags +
                  ") E on (1 = 1)\n"
                  "order by X.DESCSECAO, X.SECAO, X.TAMANHO";
            titulos = "<text size=\"8\" left=\"0\" top=\"0\" width=\"108\" height=\"5\" bold=\"1\">Tamanho</text>";
            colunas = "<text size=\"8\" left=\"0\" top=\"0\" width=\"108\" height=\"5\">"
                      "[IIF(QyRelatorio.TAMANHO = NULL, '** Sem tamanho especificado **', QyRelatorio.TAMANHO)]</text>";
            SetTitulo(variante == vSecaoTamSimpl ? "Estoque por Seção/Tamanho - Simplificado"
                                                 : "Estoque por Seção/Tamanho/Fornecedor - Simplificado");
            break;
        }
        // Rows without stock print only when zero stock is asked for.
        QyRelatorio.SQL().SetText("select * from (\n" + sql + "\n) R where (R.ESTOQUE <> 0 or :ESTZER = 'S')");
        if (FComFornecedores) {
            // Under each section and size, the suppliers with products of
            // them, each with its own stock figures (a row without size lists
            // none).
            QyFornecedores.SetDatabase(TRRelatorio.DefaultDatabase());
            // The extra queries run in the report's own transaction, beside the row query.
            QyFornecedores.SetTransaction(&TRRelatorio);
            // The section, supplier and size conditions repeat those of the row query and must
            // change together with them, or suppliers would be listed for sizes that have no row.
            // The zero stock filter is not applied here, so a supplier with no stock of a printed
            // size is still listed.
            QyFornecedores.SQL().SetText(
                "select X.SECAO, X.TAMANHO, X.FORNECEDOR, X.NOME_RAZAOSOCIAL, E.ESTOQUE, E.ESTCUSTO, E.ESTVENDA from (\n"
                "  select distinct PR.SECAO, PR.TAMANHO, PR.FORNECEDOR, P.NOME_RAZAOSOCIAL\n"
                "  from PRODUTOS PR inner join FORNECEDORES F on (F.CODIGO = PR.FORNECEDOR)\n"
                "  inner join PESSOAS P on (P.CODIGO = F.CODIGO)\n"
                "  where PR.TAMANHO is not null and (PR.SECAO = :SECAO or :SECAO = 0)\n"
                "    and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n" + tamanhos + ") X\n"
                "left join SP_ESTOQUEPRO('T', :DATA, null, X.SECAO, X.FORNECEDOR, X.TAMANHO, " + flags + ") E on (1 = 1)\n"
                "order by X.SECAO, X.TAMANHO, X.NOME_RAZAOSOCIAL, X.FORNECEDOR");
            // The name given here is the one Modelo uses in the dataset tag, the detail bands and
            // their filters, so all of them must agree.
            AdicionarDataSet("QyFornecedores", &QyFornecedores);
            // After the list, the row's own figures again.
            QyRodapes.SetDatabase(TRRelatorio.DefaultDatabase());
            QyRodapes.SetTransaction(&TRRelatorio);
            // Copies the text of the row query, so that query must already have its final SQL,
            // with the outer filter in place.
            QyRodapes.SQL().SetText(QyRelatorio.SQL().Text());
            AdicionarDataSet("QyRodapes", &QyRodapes);
        }
        // The variant's own columns stay within the first 108 units and the shared stock columns
        // start at 110, so any pair can be joined without overlapping.
        ColumnHeaderBand1 = {6, titulos + TitulosEstoque};
        DetailBand1 = {5, colunas + ColunasEstoque};
        SummaryBand1 = {8, totais("Total Geral")};
    }

    // Takes the base form's layout text and inserts the bands this variant needs just inside the
    // master element. The plain lists by section or by supplier need none and return the base text
    // unchanged.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        std::string extra;
        // A group changes when its expression changes, so the rows of one section must arrive
        // together for it to have a single header and total.
        if (FAgrupaSecao)
            extra += "<group expression=\"QyRelatorio.SECAO\"><header height=\"7\">"
                     "<text size=\"9\" left=\"0\" top=\"1\" width=\"190\" height=\"5\" bold=\"1\">Seção: "
                     "[FormatFloat('00000', QyRelatorio.SECAO)] - [QyRelatorio.DESCSECAO]</text></header>"
                     "<footer height=\"7\">" + totais("Total da seção") + "</footer></group>";
        if (FComFornecedores) {
            // The base layout must contain this exact dataset tag. If it did not, find would
            // return npos and insert would throw std::out_of_range.
            m.insert(m.find("<dataset name=\"QyParametros\"/>"),
                     "<dataset name=\"QyFornecedores\"/><dataset name=\"QyRodapes\"/>");
            // Both detail bands are tied to the current row by section and size together. Size
            // alone would not do, since the same size can occur in several sections. The suppliers
            // come first and the size total after them, in the order the bands are written.
            extra += "<detail dataset=\"QyFornecedores\" height=\"4.5\" filter=\"QyFornecedores.SECAO = QyRelatorio.SECAO "
                     "and QyFornecedores.TAMANHO = QyRelatorio.TAMANHO\">"
                     "<text size=\"7\" left=\"6\" top=\"0\" width=\"102\" height=\"4\">"
                     "[FormatFloat('00000', QyFornecedores.FORNECEDOR)] - [QyFornecedores.NOME_RAZAOSOCIAL]</text>"
                     "<text size=\"7\" left=\"110\" top=\"0\" width=\"26\" height=\"4\" align=\"right\" mask=\",0.####\">"
                     "[QyFornecedores.ESTOQUE]</text>"
                     "<text size=\"7\" left=\"137\" top=\"0\" width=\"26\" height=\"4\" align=\"right\" mask=\"###,###,##0.00\">"
                     "[QyFornecedores.ESTCUSTO]</text>"
                     "<text size=\"7\" left=\"164\" top=\"0\" width=\"26\" height=\"4\" align=\"right\" mask=\"###,###,##0.00\">"
                     "[QyFornecedores.ESTVENDA]</text></detail>"
                     "<detail dataset=\"QyRodapes\" height=\"5\" filter=\"QyRodapes.SECAO = QyRelatorio.SECAO "
                     "and QyRodapes.TAMANHO = QyRelatorio.TAMANHO\">"
                     "<line left=\"110\" top=\"0.3\" width=\"80\" height=\"0\"/>"
                     "<text size=\"7\" left=\"6\" top=\"0.5\" width=\"102\" height=\"4\">Total do tamanho "
                     "[QyRodapes.TAMANHO]</text>"
                     "<text size=\"7\" left=\"110\" top=\"0.5\" width=\"26\" height=\"4\" align=\"right\" mask=\",0.####\">"
                     "[QyRodapes.ESTOQUE]</text>"
                     "<text size=\"7\" left=\"137\" top=\"0.5\" width=\"26\" height=\"4\" align=\"right\" mask=\"###,###,##0.00\">"
                     "[QyRodapes.ESTCUSTO]</text>"
                     "<text size=\"7\" left=\"164\" top=\"0.5\" width=\"26\" height=\"4\" align=\"right\" mask=\"###,###,##0.00\">"
                     "[QyRodapes.ESTVENDA]</text></detail>";
        }
        if (extra.empty()) return m;
        // The position is looked up only now because inserting the dataset tags may have shifted
        // the text. The insertion point is after the first '>' that follows "<master ", so no
        // attribute of that tag may contain this character.
        const auto mestre = m.find("<master ");
        const auto fim = m.find('>', mestre);
        m.insert(fim + 1, extra);
        return m;
    }

    // These stay without SQL unless the variant lists suppliers. They are handed to the report by
    // address and so live as members, not as locals of the constructor.
    db::TIBQuery QyFornecedores, QyRodapes;

    // The supplier list and the footers read the row query's filters.
    void CopiarParametros() {
        // The other variants have no companion queries to fill.
        if (!FComFornecedores) return;
        for (db::TIBQuery* q : {&QyFornecedores, &QyRodapes})
            for (int i = 0; i < q->Params().Count(); ++i) {
                // Parameters are matched by name, so each one used in the supplier query must also
                // appear in the row query. Call this after the last parameter is set and before
                // Executar; a value set later would reach the rows but not the lists beneath them.
                db::TParam* p = q->Params()[i];
                p->AssignParam(*QyRelatorio.ParamByName(p->Name()));
            }
    }

private:
    // Set for the variants that have a section above a second level. It is kept because Modelo
    // needs it after the constructor's argument is gone.
    bool FAgrupaSecao;
    // Whenever this is true FAgrupaSecao is true as well, so the supplier bands always come with a
    // section group.
    bool FComFornecedores;
};

// Places a date range frame and ties it to two date variables. The frame keeps their addresses, so
// they must live as long as it does; the callers pass fields of the form itself.
TframeFiltroDataIniFinH* faixa(TFormMSelecRel& f, const char* nome, const char* titulo, int y, rtl::TDateTime* ini,
                               rtl::TDateTime* fim) {
    auto* q = ColocarFrame<TframeFiltroDataIniFinH>(f.SbSelecao, &f, nome, 8, y);
    q->SetCaption(titulo);
    // Room for the longer captions beside the dates.
    q->SetBounds(8, y, 320, q->Height());
    // The parts fit side by side in the 320 width: caption 0 to 92, first date 96 to 197,
    // separator 204 to 210, last date 218 to 319.
    q->lblData->SetBounds(0, 4, 92, 13);
    q->edDataINI->SetBounds(96, 0, 101, 21);
    q->lblA->SetBounds(204, 4, 6, 13);
    q->edDataFIN->SetBounds(218, 0, 101, 21);
    q->DataInicial = ini;
    q->DataFinal = fim;
    return q;
}

// Places a frame that looks up a record by code. The module must exist before the call. The name
// column is a parameter because suppliers use NOME_RAZAOSOCIAL where sections and brands use
// DESCRICAO. The mask is the one the report rows use, where code 42 shows as 00042.
TFrameFiltroCampoEstrangeiro* codigo(TFormMSelecRel& f, const char* nome, const char* titulo, int y, TDMCadastro* dm,
                                     const char* descricao) {
    auto* q = ColocarFrame<TFrameFiltroCampoEstrangeiro>(f.SbSelecao, &f, nome, 8, y);
    q->Inicializar(titulo, dm, "CODIGO", descricao, "00000");
    return q;
}


}  // namespace

// Tells the complete reports from the rest. vSimples is not among them, although VisualizaImprime
// sends it down the same parameter list route, so code that means both must test for both.
bool TFormSEEstoque::Completo(int v) { return em(v, {vSecao, vSecaoForn, vSecaoTam, vColecaoForn, vMarca}); }

TFormSEEstoque::TFormSEEstoque(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEEstoque");
    SetCaption("Estoque - Seleção");
    SetClientWidth(660);
    SetClientHeight(620);
    // y runs down the form as controls are placed. Most steps add the real height of the frame
    // just created, so the rows below follow if a frame changes size.
    int y = 8;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblDataEstoque", 8, y + 3, 100, 13, "Data do estoque:");
    edDataEstoque = ui::Place<TEdicaoData>(SbSelecao, this, "edDataEstoque", 112, y, 90, 21);
    // The handler uses CBRelatorio and chkMostrarSeriacao, which do not exist yet, so no date may
    // be set before the constructor has created them. NovaSelecao sets the first one at the end.
    edDataEstoque->OnChange = [this](ui::TObject*) { edDataEstoqueChange(); };
    ui::Place<ui::TLabel>(SbSelecao, this, "lblRelatorio", 214, y + 3, 60, 13, "Relatório:");
    CBRelatorio = ui::Place<ui::TComboBox>(SbSelecao, this, "CBRelatorio", 278, y, 256, 21);
    CBRelatorio->SetStyle(ui::csDropDownList);
    // The texts must stand in the order of the variant enum, since the code compares ItemIndex
    // with those values.
    for (const char* i : {"Por Seção - Completo", "Por Seção - Simplificado", "Por Fornecedor - Simplificado",
                          "Por Seção/Fornecedor - Completo", "Por Seção/Fornecedor - Simplificado", "Estoque Simples",
                          "Por Seção/Tamanho - Completo", "Por Seção/Tamanho - Simplificado",
                          "Por Coleção/Fornecedor - Completo", "Por Seção/Tamanho/Fornecedor - Simplificado",
                          "Por Marca - Completo"})
        CBRelatorio->Items().Add(i);
    CBRelatorio->OnChange = [this](ui::TObject*) { CBRelatorioChange(); };
    y += 30;
    // The modules are created without an owner, and the destructor frees them.
    FDMSecoes = ui::New<TDMSecoes>(nullptr);
    FrameSecao = codigo(*this, "FrameSecao", "Seção", y, FDMSecoes, "DESCRICAO");
    y += FrameSecao->Height() + 4;
    auto* fornecedores = ui::New<TDMFornecedores>(nullptr);
    // Inactive suppliers are switched on before the frame receives the module, so they can be
    // chosen as a filter too.
    fornecedores->SetMostrarInativos(true);
    FDMFornecedores = fornecedores;
    FrameFornecedor = codigo(*this, "FrameFornecedor", "Fornecedor", y, FDMFornecedores, "NOME_RAZAOSOCIAL");
    y += FrameFornecedor->Height() + 4;
    FDMMarcas = ui::New<TDMMarcas>(nullptr);
    FrameMarca = codigo(*this, "FrameMarca", "Marca", y, FDMMarcas, "DESCRICAO");
    y += FrameMarca->Height() + 8;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblTamanho", 8, y + 3, 60, 13, "Tamanho:");
    ui::Place<ui::TLabel>(SbSelecao, this, "lblTamIni", 72, y + 3, 40, 13, "Inicial:");
    edTamINI = ui::Place<ui::TEdit>(SbSelecao, this, "edTamINI", 114, y, 40, 21);
    edTamINI->SetMaxLength(2);
    ui::Place<ui::TLabel>(SbSelecao, this, "lblTamFin", 166, y + 3, 34, 13, "Final:");
    edTamFIN = ui::Place<ui::TEdit>(SbSelecao, this, "edTamFIN", 202, y, 40, 21);
    edTamFIN->SetMaxLength(2);
    y += 28;
    frameFiltroColecaoIniFin = ColocarFrame<TframeFiltroColecaoIniFin>(SbSelecao, this, "frameFiltroColecaoIniFin", 8, y);
    y += frameFiltroColecaoIniFin->Height() + 4;
    // The range frames for purchase, sale and validity write to the form's own date fields, which
    // the run methods read directly.
    FrameUltimaCompra = faixa(*this, "FrameUltimaCompra", "Última compra:", y, &FCompraIni, &FCompraFin);
    y += FrameUltimaCompra->Height() + 2;
    FrameUltimaVenda = faixa(*this, "FrameUltimaVenda", "Última venda:", y, &FVendaIni, &FVendaFin);
    y += FrameUltimaVenda->Height() + 2;
    FrameValidadeSeriacao = faixa(*this, "FrameValidadeSeriacao", "Validade:", y, &FValidadeIni, &FValidadeFin);
    y += FrameValidadeSeriacao->Height() + 6;
    chkComEstoque = CaixaSelecao(*this, "chkComEstoque", 8, y, "Produtos com estoque", 220);
    chkMostrarSeriacao = CaixaSelecao(*this, "chkMostrarSeriacao", 280, y, "Mostrar detalhes de seriação", 250);
    chkMostrarSeriacao->OnClick = [this](ui::TObject*) { chkMostrarSeriacaoClick(); };
    y += 22;
    chkEstoqueZero = CaixaSelecao(*this, "chkEstoqueZero", 8, y, "Produtos com estoque zerado", 220);
    chkUsarPrecoAtual = CaixaSelecao(*this, "chkUsarPrecoAtual", 280, y, "Usar preço atual do item", 250);
    y += 22;
    chkEstoqueNeg = CaixaSelecao(*this, "chkEstoqueNeg", 8, y, "Produtos com estoque negativo", 220);
    y += 28;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblTipoProduto", 8, y + 3, 40, 13, "Tipo:");
    cbTipoProduto = ui::Place<ui::TComboBox>(SbSelecao, this, "cbTipoProduto", 52, y, 230, 21);
    cbTipoProduto->SetStyle(ui::csDropDownList);
    // The empty first item means no filter by type. It shifts the others by one: item 3 of the
    // list is product type 2, and VisualizaImprime subtracts 1 to get back to it.
    cbTipoProduto->Items().Add("");
    for (int i = 0; i < QuantidadeTiposProduto; ++i) cbTipoProduto->Items().Add(NomeTipoProduto(i));
    cbTipoProduto->OnChange = [this](ui::TObject*) { CBRelatorioChange(); };
    y += 32;
    rgPreco = ui::Place<ui::TRadioGroup>(SbSelecao, this, "rgPreco", 8, y, 526, 60, "Preço de custo a mostrar");
    // The position is what gets saved and sent as PRECO, and PrecoCustoMedio refers to the third
    // entry, so the order matters.
    for (const char* i : {"Compra", "Custo de reposição", "Custo médio", "Custo gerencial"}) rgPreco->Items().Add(i);
    rgPreco->SetColumns(2);
    rgPreco->OnClick = [this](ui::TObject*) { rgPrecoClick(); };
    y += 66;
    chkUsarModeloAntigo = CaixaSelecao(*this, "chkUsarModeloAntigo", 8, y, "Usar modelo antigo", 220);
    // The setting is read when the form is created. While the box is hidden, ModeloAntigo answers
    // false and the older layout cannot be chosen.
    chkUsarModeloAntigo->SetVisible(LerConfiguracaoBool("relatorios.habilitar_modelos_antigos", false, true));
    chkUsarModeloAntigo->OnClick = [this](ui::TObject*) { chkUsarModeloAntigoClick(); };
    // Must come last, since it touches nearly all the controls created above and runs their change
    // handlers.
    NovaSelecao();
}

TFormSEEstoque::~TFormSEEstoque() {
    ui::Free(FDMSecoes);
    ui::Free(FDMFornecedores);
    ui::Free(FDMMarcas);
}

// Decides whether the current price box is free or forced. With a complete report and any cost but
// the average, the user chooses. With the average cost it is disabled and unchecked. With another
// report, CBRelatorioChange has already set the price to position 1, so the box is disabled and
// checked.
void TFormSEEstoque::rgPrecoClick() {
    const bool medio = rgPreco->ItemIndex() == PrecoCustoMedio;
    chkUsarPrecoAtual->SetEnabled(Completo(CBRelatorio->ItemIndex()) && !medio);
    if (!chkUsarPrecoAtual->Enabled()) chkUsarPrecoAtual->SetChecked(!medio);
}

// A hidden box counts as off, whatever its checked state.
bool TFormSEEstoque::ModeloAntigo() const { return chkUsarModeloAntigo->Visible() && chkUsarModeloAntigo->Checked(); }

// The validity range applies when serial details are shown in the current layout. It depends just
// on the state of the boxes, so the other handlers call it again after changing one of them.
void TFormSEEstoque::chkMostrarSeriacaoClick() {
    FrameValidadeSeriacao->SetEnabled(chkMostrarSeriacao->Checked() && !ModeloAntigo());
}

void TFormSEEstoque::chkUsarModeloAntigoClick() {
    // The old layout knows no product type.
    cbTipoProduto->SetEnabled(!ModeloAntigo());
    // Back to the empty entry, so no product type stays selected in a list the user can no longer
    // change.
    if (ModeloAntigo()) cbTipoProduto->SetItemIndex(0);
    // The validity range also depends on the layout, so its state is worked out again.
    chkMostrarSeriacaoClick();
}

// After a date change, serial details stay available only when the date is the store's current day
// and the report is a complete one. Choosing any earlier day clears the box, and the validity
// range is then disabled through chkMostrarSeriacaoClick.
void TFormSEEstoque::edDataEstoqueChange() {
    const bool hoje = edDataEstoque->Data() == DiaLoja(GetBancoDados());
    chkMostrarSeriacao->SetEnabled(hoje && Completo(CBRelatorio->ItemIndex()));
    if (!chkMostrarSeriacao->Enabled()) chkMostrarSeriacao->SetChecked(false);
    chkMostrarSeriacaoClick();
}

// Brings the filters in line with the chosen report. The order matters: the cost price is fixed
// before rgPrecoClick reads it, and the layout and serial boxes are settled before
// chkMostrarSeriacaoClick works out the validity range from them.
void TFormSEEstoque::CBRelatorioChange() {
    const int v = CBRelatorio->ItemIndex();
    const bool completo = Completo(v), comColecao = completo || v == vSimples;
    FrameUltimaCompra->SetVisible(comColecao);
    FrameUltimaVenda->SetVisible(comColecao);
    // The brand code is not cleared when the frame is disabled, so it is still there when the user
    // returns to a report that takes it. VisualizaImprime sends 0 in its parameter list meanwhile.
    FrameMarca->SetEnabled(em(v, {vSecao, vSimples, vSecaoTam, vColecaoForn, vMarca}));
    rgPreco->SetEnabled(completo);
    // The other reports take no cost choice, so "Custo de reposição" is shown. As the group is
    // disabled, this forced value is not saved over the user's own.
    if (!completo) rgPreco->SetItemIndex(1);
    chkMostrarSeriacao->SetEnabled(completo);
    frameFiltroColecaoIniFin->SetEnabled(comColecao);
    frameFiltroColecaoIniFin->TabStop = comColecao;
    // Cleared as well as disabled, because the run methods read the collection limits without
    // checking whether the frame is enabled.
    if (!comColecao) frameFiltroColecaoIniFin->Limpar();
    const bool semTamanho = v == vSecaoSimpl || v == vSecaoForn;
    // The size texts are also read without looking at the enabled state, so a size left over from
    // another report would still act as a filter.
    if (semTamanho) {
        edTamINI->SetText("");
        edTamFIN->SetText("");
    }
    edTamINI->SetEnabled(!semTamanho);
    edTamFIN->SetEnabled(!semTamanho);
    if (v == vSecaoSimpl) FrameFornecedor->Limpar();
    FrameFornecedor->SetEnabled(v != vSecaoSimpl);
    // Called after the report and price are settled, since it reads both.
    rgPrecoClick();
    chkUsarModeloAntigo->SetEnabled(completo);
    if (!chkUsarModeloAntigo->Visible() || !chkUsarModeloAntigo->Enabled()) chkUsarModeloAntigo->SetChecked(false);
    if (!chkMostrarSeriacao->Enabled()) chkMostrarSeriacao->SetChecked(false);
    chkMostrarSeriacaoClick();
}

// Returns the filters to their starting state, then restores the choices kept in the ini file from
// the last run. It serves both the constructor and a later request for a new selection.
void TFormSEEstoque::NovaSelecao() {
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    FrameMarca->Limpar();
    edTamINI->SetText("");
    edTamFIN->SetText("");
    frameFiltroColecaoIniFin->Limpar();
    cbTipoProduto->SetItemIndex(0);
    edDataEstoque->SetData(DiaLoja(GetBancoDados()));
    chkComEstoque->SetChecked(true);
    chkEstoqueZero->SetChecked(false);
    chkEstoqueNeg->SetChecked(false);
    chkMostrarSeriacao->SetChecked(false);
    FrameUltimaCompra->Limpar();
    FrameUltimaVenda->Limpar();
    FrameValidadeSeriacao->Limpar();
    rtl::TCustomIniFile& ini = GetIniFile();
    const int preco = ini.ReadInteger(Secao, "Preco", 1);
    // An ini value outside the four prices falls back to 1: a stored 7 gives "Custo de reposição"
    // and does not reach the group.
    rgPreco->SetItemIndex(preco >= 0 && preco < 4 ? preco : 1);
    chkUsarPrecoAtual->SetChecked(ini.ReadBool(Secao, "UsarPrecoAtual", false));
    // When the box is hidden its saved value is not read, and it stays in the ini file for when
    // the option is enabled again.
    if (chkUsarModeloAntigo->Visible()) {
        chkUsarModeloAntigo->SetChecked(ini.ReadBool(Secao, "UsarModeloAntigo", false));
        chkUsarModeloAntigoClick();
    }
    const int relatorio = ini.ReadInteger(Secao, "Relatorio", 0);
    // The saved report is checked against the list's own count, so a number from a longer list
    // selects the first report.
    CBRelatorio->SetItemIndex(relatorio >= 0 && relatorio < CBRelatorio->Items().Count() ? relatorio : 0);
    // Comes after the restored price and layout, because it may override them: a saved price of 3
    // becomes 1 when the saved report is a simplified one.
    CBRelatorioChange();
    TFormMSelecRel::NovaSelecao();
    // The constructor runs this method before the form is on screen, when the frame may not be
    // able to take the focus.
    if (FrameSecao->CanFocus()) FrameSecao->SetFocus();
}

// Runs the older layout of a complete report. The report object belongs to the form but is freed
// here on both paths; otherwise every run would leave one behind until the form closes.
void TFormSEEstoque::executarAntigo(ui::TObject* Sender, int v, const std::string& pos, const std::string& zer,
                                    const std::string& neg) {
    auto* r = ui::New<TFormREEstoque>(this);
    try {
        r->SetComEstoque(chkComEstoque->Checked());
        r->SetEstoqueZero(chkEstoqueZero->Checked());
        r->SetEstoqueNeg(chkEstoqueNeg->Checked());
        r->SetMostrarSeriacao(chkMostrarSeriacao->Checked());
        // These fields are filled through the range frames, which VisualizaImprime has validated
        // before calling this method.
        r->SetFaixas(FCompraIni, FCompraFin, FVendaIni, FVendaFin);
        const std::string tamIni = rtl::Trim(edTamINI->Text()), tamFin = rtl::Trim(edTamFIN->Text());
        const std::string colIni = frameFiltroColecaoIniFin->GetColecaoInicial(),
                          colFin = frameFiltroColecaoIniFin->GetColecaoFinal();
        r->SetVariante(v);
        // Each size and collection limit goes as a pair: a 0 or 1 that tells whether there is a
        // limit, and its text. An empty initial size sends 0 and "", while "M" sends 1 and "M".
        r->SetParamInteger("temTAMANHO_INICIAL", tamIni.empty() ? 0 : 1);
        r->SetParamString("TAMANHO_INICIAL", tamIni);
        r->SetParamInteger("temTAMANHO_FINAL", tamFin.empty() ? 0 : 1);
        r->SetParamString("TAMANHO_FINAL", tamFin);
        r->SetParamInteger("temCOLECAO_INICIAL", colIni.empty() ? 0 : 1);
        r->SetParamString("COLECAO_INICIAL", colIni);
        r->SetParamInteger("temCOLECAO_FINAL", colFin.empty() ? 0 : 1);
        r->SetParamString("COLECAO_FINAL", colFin);
        r->SetParamValor("DATA", db::TFieldType::ftDate, rtl::Variant::FromDate(edDataEstoque->Data()));
        r->SetParamInteger("USAR_PRECO_ATUAL", Marcado(chkUsarPrecoAtual));
        r->SetParamString("ESTPOS", pos);
        r->SetParamString("ESTZER", zer);
        r->SetParamString("ESTNEG", neg);
        r->SetTitulo("Estoque - " + edDataEstoque->TextoData() + " - " + CBRelatorio->Text());
        r->SetParamInteger("SECAO", FrameSecao->GetCodigo());
        r->SetParamInteger("FORNECEDOR", FrameFornecedor->GetCodigo());
        r->SetParamInteger("MARCA", FrameMarca->GetCodigo());
        r->Executar(Visualizando(Sender), true);
    } catch (...) {
        // Frees the report and passes the error on, so the caller sees the failure.
        ui::Free(r);
        throw;
    }
    ui::Free(r);
}

// Builds and runs one of the simplified layouts. Every parameter set here must exist in the SQL
// that the constructor wrote for the same variant, so the conditions below mirror the ones given
// to it.
void TFormSEEstoque::executarSimplificado(ui::TObject* Sender, int v, const std::string& pos, const std::string& zer,
                                          const std::string& neg) {
    const std::string tamIni = rtl::Trim(edTamINI->Text()), tamFin = rtl::Trim(edTamFIN->Text());
    // The size limits count in these two variants only; in the others, a size typed in the form
    // does not reach the SQL.
    const bool porTamanho = v == vSecaoTamSimpl || v == vSecaoTamFornSimpl;
    auto* r = ui::New<TFormREEstoqueSimplificado>(this, v, porTamanho && !tamIni.empty(),
                                                   porTamanho && !tamFin.empty());
    try {
        r->SetTitulo("Estoque - " + edDataEstoque->TextoData() + " - " + CBRelatorio->Text());
        r->SetParamValor("DATA", db::TFieldType::ftDate, rtl::Variant::FromDate(edDataEstoque->Data()));
        r->SetParamString("ESTPOS", pos);
        r->SetParamString("ESTZER", zer);
        r->SetParamString("ESTNEG", neg);
        // The list by supplier has no :SECAO in its SQL and the list by section has no
        // :FORNECEDOR, so each is skipped for that variant.
        if (v != vFornSimpl) r->SetParamInteger("SECAO", FrameSecao->GetCodigo());
        if (v != vSecaoSimpl) r->SetParamInteger("FORNECEDOR", FrameFornecedor->GetCodigo());
        // The same tests as in the constructor call. With "P" as the first size and the last one
        // empty, the SQL holds TAMANHO_INICIAL alone, and that is the one set here.
        if (porTamanho && !tamIni.empty()) r->SetParamString("TAMANHO_INICIAL", tamIni);
        if (porTamanho && !tamFin.empty()) r->SetParamString("TAMANHO_FINAL", tamFin);
        // Has to stay between the last parameter and Executar, because it copies the values as
        // they are at this moment.
        r->CopiarParametros();
        r->Executar(Visualizando(Sender), true);
    } catch (...) {
        ui::Free(r);
        throw;
    }
    ui::Free(r);
}

// Checks the input, saves the choices and sends the request to one of three report routes. The
// base class step at the end is reached only if the validation passed and the report did not
// throw.
void TFormSEEstoque::VisualizaImprime(ui::TObject* Sender) {
    // The frames are checked before anything is saved or run. The first one that refuses its dates
    // ends the method, with the ini file untouched.
    for (TframeFiltroDataIniFinH* f : {FrameValidadeSeriacao, FrameUltimaCompra, FrameUltimaVenda})
        if (!f->Validar(false, true)) return;
    // A date of 0 or less is taken as not filled in. The focus moves first, so the user is already
    // in the field when the message appears.
    if (edDataEstoque->Data() <= 0) {
        edDataEstoque->SetFocus();
        throw rtl::Exception("Data do estoque inválida");
    }
    const int v = CBRelatorio->ItemIndex();
    rtl::TCustomIniFile& ini = GetIniFile();
    // The choices are stored before the report runs, so they are kept even if it fails.
    ini.WriteInteger(Secao, "Relatorio", v);
    // A disabled control holds a value forced by the form, so it is not saved. After a run with a
    // simplified report the group shows 1, but a price of 3 saved earlier remains in the file.
    if (rgPreco->Enabled()) ini.WriteInteger(Secao, "Preco", rgPreco->ItemIndex());
    if (chkUsarPrecoAtual->Enabled()) ini.WriteBool(Secao, "UsarPrecoAtual", chkUsarPrecoAtual->Checked());
    if (chkUsarModeloAntigo->Visible() && chkUsarModeloAntigo->Enabled())
        ini.WriteBool(Secao, "UsarModeloAntigo", chkUsarModeloAntigo->Checked());
    // Writes out whatever the ini object still holds in memory.
    ini.UpdateFile();
    // The stock boxes travel as 'S' or 'N'; the simplified SQL compares :ESTZER with 'S' to decide
    // whether rows without stock remain.
    const std::string pos = chkComEstoque->Checked() ? "S" : "N", zer = chkEstoqueZero->Checked() ? "S" : "N",
                      neg = chkEstoqueNeg->Checked() ? "S" : "N";
    // This test must come before the next one, which also accepts every complete report and would
    // hide the older layout.
    if (Completo(v) && ModeloAntigo()) {
        // The lambda captures the locals by reference, so it has to run before this method returns
        // and must not be stored for later.
        ExecutarRelatorio(Sender, [&](bool) { executarAntigo(Sender, v, pos, zer, neg); });
    } else if (v == vSimples || Completo(v)) {
        // -1 stands for no product type, whether the empty entry or nothing is selected. Any other
        // entry is converted from list position to the type's value, as in item 3, which gives
        // ValorDoTipoProduto(2).
        const int tipo = cbTipoProduto->ItemIndex() >= 1 ? ValorDoTipoProduto(cbTipoProduto->ItemIndex() - 1) : -1;
        TParametroArray p;
        // One list serves both named reports, with the variant number telling the complete layouts
        // apart.
        AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(v));
        AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
        AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
        // A disabled brand frame may still hold a code chosen for another report, so 0 goes in its
        // place.
        AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->Enabled() ? FrameMarca->GetCodigo() : 0));
        AdicionarParametro(p, "ESTPOS", rtl::Variant(pos));
        AdicionarParametro(p, "ESTZER", rtl::Variant(zer));
        AdicionarParametro(p, "ESTNEG", rtl::Variant(neg));
        AdicionarParametro(p, "TIPO_PRODUTO", rtl::Variant(tipo));
        AdicionarParametro(p, "DATA", rtl::Variant::FromDate(edDataEstoque->Data()));
        AdicionarParametro(p, "ULTIMA_COMPRA_INICIAL", rtl::Variant::FromDate(FCompraIni));
        AdicionarParametro(p, "ULTIMA_COMPRA_FINAL", rtl::Variant::FromDate(FCompraFin));
        AdicionarParametro(p, "ULTIMA_VENDA_INICIAL", rtl::Variant::FromDate(FVendaIni));
        AdicionarParametro(p, "ULTIMA_VENDA_FINAL", rtl::Variant::FromDate(FVendaFin));
        // Size and collection limits are always sent, as empty text when not filled in, unlike in
        // the simplified layouts, where an unused limit is left out.
        AdicionarParametro(p, "TAMANHO_INICIAL", rtl::Variant(rtl::Trim(edTamINI->Text())));
        AdicionarParametro(p, "TAMANHO_FINAL", rtl::Variant(rtl::Trim(edTamFIN->Text())));
        AdicionarParametro(p, "COLECAO_INICIAL", rtl::Variant(frameFiltroColecaoIniFin->GetColecaoInicial()));
        AdicionarParametro(p, "COLECAO_FINAL", rtl::Variant(frameFiltroColecaoIniFin->GetColecaoFinal()));
        AdicionarParametro(p, "MOSTRAR_DETALHE_SERIACAO", rtl::Variant(Marcado(chkMostrarSeriacao)));
        AdicionarParametro(p, "USAR_PRECO_ATUAL", rtl::Variant(Marcado(chkUsarPrecoAtual)));
        AdicionarParametro(p, "PRECO", rtl::Variant(rgPreco->ItemIndex()));
        AdicionarParametro(p, "VALIDADE_INICIAL", rtl::Variant::FromDate(FValidadeIni));
        AdicionarParametro(p, "VALIDADE_FINAL", rtl::Variant::FromDate(FValidadeFin));
        // The simple list has its own report, and all the complete variants share the other one.
        ExecutarRelatorio(Sender, v == vSimples ? "Estoque1" : "Estoque2", p);
    } else {
        // What remains are the five simplified variants, whose layouts are built in this file.
        ExecutarRelatorio(Sender, [&](bool) { executarSimplificado(Sender, v, pos, zer, neg); });
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Links each menu name to the form it opens. The names are lookup keys, and several lack letters,
// such as "Inventrio1"; they must be kept exactly as written, since a corrected spelling would be
// a different key.
void RegistrarRelatoriosProdutos() {
    RegistrarRelatoriosPadrao();
    // This is the key of the selection screen. The same text is used in VisualizaImprime as the
    // name of the report to run, so renaming one does not rename the other.
    RegistrarTela<TFormSEEstoque>("Estoque1");
    RegistrarTela<TFormSEProdEstBaixo>("ProdutoscomEstoqueBaixo1");
    RegistrarTela<TFormSEProdutosPeso>("PesodeProdutos1");
    RegistrarTela<TFormSEProdPromocao>("ProdutosemPromoo2");
    RegistrarTela<TFormSEProdMMVendidos>("MaisMenosVendidos1");
    RegistrarTela<TFormSEPacotes1>("ListagemdePacotes1");
    RegistrarTela<TFormSEListaProdutos>("ListagemdeProdutos1");
    RegistrarTela<TFormSEMovProdutos>("MovimentaodeProdutos1");
    RegistrarTela<TFormSEProdTributacao>("ProdutosporTributao1");
    RegistrarTela<TFormSEGiroProdutos>("GirodeProdutos1");
    RegistrarTela<TFormSEListaPrecos>("ListadePreos1");
    RegistrarTela<TFormSEInventario>("Inventrio1");
    RegistrarTela<TdlgCarregarRelatorio>("CarregarRelatrio1");
    RegistrarEdicaoRelatorios();
}

}  // namespace quarv
