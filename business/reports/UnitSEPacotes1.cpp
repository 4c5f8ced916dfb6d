/*
 * Lists bundles with their items, through a selection form and a report that the form creates for
 * each run. The form collects an optional bundle code and a period and passes them as query
 * parameters. The report sets its SQL and bands in its constructor, and Modelo adds a group per
 * bundle to the template text supplied by the base class.
 */
#include "business/reports/UnitSEPacotes1.h"

#include "business/sales/PacotesDados.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroDataIniFin.h"

namespace quarv {

namespace {

// Builds one text element on the top line of a band. Content and extra are inserted as given, so
// extra must begin with a space to stay apart from the height attribute. Numbers are written with
// six decimals, so 21 becomes 21.000000.
std::string campo(double x, double w, const std::string& conteudo, const char* extra = "") {
    return "<text size=\"8\" left=\"" + std::to_string(x) + "\" top=\"0\" width=\"" + std::to_string(w) +
           "\" height=\"5\"" + extra + ">" + conteudo + "</text>";
}

// One row per item (one empty row for a bundle without items), grouped by
// bundle; the bundle's stored total counts once, on its first row.
class TFormREPacotes1 : public TFormMRelatorio {
public:
    explicit TFormREPacotes1(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREPacotes1");
        SetTitulo("");
        // A bundle with stored total 100 and items 1, 2 and 3 yields 100, 0 and 0 in VALORTOTAL,
        // so summing the column gives 100 and not 300. The left joins keep bundles without items,
        // whose ITEM is null. PACOTE = 0 selects all bundles, and a null date leaves that end of
        // the period open. Sorting by date and code keeps the rows of a bundle together, which the
        // group needs.
        QyRelatorio.SQL().SetText(
            "select PA.CODIGO, PA.DATA, PA.DESCRICAO, IT.ITEM, IT.PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO,\n"
            "  IT.QUANTIDADE, IT.UNIDADE, IT.VALORUNIT, IT.QUANTIDADE * IT.VALORUNIT VALORTOTAL_ITEM,\n"
            "  case when IT.ITEM is null or IT.ITEM = (select min(I2.ITEM) from ITPACOTES I2 where I2.CODIGO = PA.CODIGO)\n"
            "    then PA.VALORTOTAL else 0 end VALORTOTAL\n"
            "from PACOTES PA\n"
            "left join ITPACOTES IT on (IT.CODIGO = PA.CODIGO)\n"
            "left join PRODUTOS PR on (PR.CODIGO = IT.PRODUTO)\n"
            "where (PA.CODIGO = :PACOTE or :PACOTE = 0)\n"
            "  and (cast(:DATAINI as date) is null or PA.DATA >= :DATAINI)\n"
            "  and (cast(:DATAFIN as date) is null or PA.DATA <= :DATAFIN)\n"
            "order by PA.DATA, PA.CODIGO, IT.ITEM");
        // Both attribute strings start with a space, as campo requires.
        constexpr const char* neg = " bold=\"1\"";
        constexpr const char* dir = " align=\"right\"";
        // These three columns use the same positions as the bundle line in the group header, so
        // change both together.
        ColumnHeaderBand1 = {6, campo(0, 20, "Pacote", neg) + campo(21, 120, "Descrição", neg) +
                                    campo(142, 48, "Data", neg) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        // Quantities and values are tested against ITEM, so that the row of a bundle without items
        // prints blanks instead of zeros. The column positions repeat those of the captions in
        // Modelo.
        DetailBand1 = {5, campo(8, 12, "[IIF(QyRelatorio.ITEM = NULL, '', FormatFloat('000', QyRelatorio.ITEM))]") +
                              campo(21, 24, "[QyRelatorio.PRODUTO]") + campo(46, 64, "[QyRelatorio.DESCRICAO_PRODUTO]") +
                              campo(111, 18, "[IIF(QyRelatorio.ITEM = NULL, '', FormatFloat('###,##0.###', QyRelatorio.QUANTIDADE))]", dir) +
                              campo(130, 10, "[QyRelatorio.UNIDADE]") +
                              campo(141, 24, "[IIF(QyRelatorio.ITEM = NULL, '', FormatFloat('###,###,##0.00', QyRelatorio.VALORUNIT))]", dir) +
                              campo(166, 24, "[IIF(QyRelatorio.ITEM = NULL, '', FormatFloat('###,###,##0.00', QyRelatorio.VALORTOTAL_ITEM))]", dir)};
        // Sums the stored bundle totals, whereas the group footer sums quantity times unit price.
        // The two figures therefore come from different columns.
        SummaryBand1 = {7, "<line left=\"0\" top=\"0.5\" width=\"190\" height=\"0\"/>" + campo(0, 100, "Total Geral:", neg) +
                               campo(141, 49, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.VALORTOTAL))]",
                                     " align=\"right\" bold=\"1\"")};
    }
    // Extends the base template instead of replacing it, so the bands set in the constructor still
    // come from the base method.
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        // The header holds two lines in a height of 12: the bundle's data at 0 and the item
        // captions at 6. Code 42 prints as 00042.
        const std::string grupo =
            "<group expression=\"QyRelatorio.CODIGO\"><header height=\"12\">" +
            campo(0, 20, "[FormatFloat('00000', QyRelatorio.CODIGO)]", " bold=\"1\"") +
            campo(21, 120, "[QyRelatorio.DESCRICAO]", " bold=\"1\"") +
            campo(142, 48, "[DateToStr(QyRelatorio.DATA)]", " bold=\"1\"") +
            "<text size=\"7\" left=\"8\" top=\"6\" width=\"12\" height=\"5\" bold=\"1\">Item</text>"
            "<text size=\"7\" left=\"21\" top=\"6\" width=\"24\" height=\"5\" bold=\"1\">Produto</text>"
            "<text size=\"7\" left=\"46\" top=\"6\" width=\"64\" height=\"5\" bold=\"1\">Descrição</text>"
            "<text size=\"7\" left=\"111\" top=\"6\" width=\"18\" height=\"5\" bold=\"1\" align=\"right\">Quant.</text>"
            "<text size=\"7\" left=\"130\" top=\"6\" width=\"10\" height=\"5\" bold=\"1\">Un.</text>"
            "<text size=\"7\" left=\"141\" top=\"6\" width=\"24\" height=\"5\" bold=\"1\" align=\"right\">Valor Unit. R$</text>"
            "<text size=\"7\" left=\"166\" top=\"6\" width=\"24\" height=\"5\" bold=\"1\" align=\"right\">Valor Total R$</text>"
            "</header><footer height=\"7\">"
            "<line left=\"111\" top=\"0.5\" width=\"79\" height=\"0\"/>" +
            campo(46, 64, "Total do Pacote", " bold=\"1\"") +
            campo(111, 18, "[FormatFloat('###,##0.###', SUM(QyRelatorio.QUANTIDADE))]", " align=\"right\" bold=\"1\"") +
            campo(141, 49, "[FormatFloat('###,###,##0.00', SUM(QyRelatorio.VALORTOTAL_ITEM))]",
                  " align=\"right\" bold=\"1\"") +
            "</footer></group>";
        // The base text must contain a master element with attributes. The group goes right after
        // its opening tag: if a 14-character tag starts at 100, its closing bracket is at 113 and
        // the group is inserted at 114.
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, grupo);
        return m;
    }
};

}  // namespace

TFormSEPacotes1::TFormSEPacotes1(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEPacotes1");
    SetCaption("Listagem de Pacotes - Seleção");
    SetClientWidth(560);
    SetClientHeight(200);
    // Created before the frame because Inicializar needs it; the destructor frees it.
    FDMPacotes = ui::New<TDMPacotes>(nullptr, nullptr, true);
    FramePacote = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, "FramePacote", 8, 8);
    FramePacote->Inicializar("Pacote", FDMPacotes, "CODIGO", "DESCRICAO", "00000");
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "FramePeriodo", 8, 8 + FramePacote->Height() + 8);
    FramePeriodo->SetCaption("Data");
    // Binds the dates by hand, since the frame is placed directly and not through a helper that
    // takes the addresses.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    NovaSelecao();
}

TFormSEPacotes1::~TFormSEPacotes1() { ui::Free(FDMPacotes); }

// With both filters cleared, the base class completes the reset.
void TFormSEPacotes1::NovaSelecao() {
    FramePacote->Limpar();
    FramePeriodo->Limpar();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEPacotes1::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    const int pacote = FramePacote->GetCodigo();
    // The callback captures pacote by reference, so it may only be called while this method is
    // running.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // A fresh report is built for each run, and its parameters must be set before Executar
        // uses the query.
        auto* r = ui::New<TFormREPacotes1>(this);
        try {
            r->SetParamInteger("PACOTE", pacote);
            r->SetParamValor("DATAINI", db::TFieldType::ftDate, rtl::Variant::FromDate(FDataInicial), true);
            r->SetParamValor("DATAFIN", db::TFieldType::ftDate, rtl::Variant::FromDate(FDataFinal), true);
            r->Executar(visualizar, true);
        } catch (...) {
            // Frees the report before passing the exception on; the normal path frees it after the
            // block, so it is released exactly once either way.
            ui::Free(r);
            throw;
        }
        ui::Free(r);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
