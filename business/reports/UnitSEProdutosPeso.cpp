/*
 * Prints the weight of the active products, per unit and for the stock held, from a form that
 * filters by section, supplier and missing weight. The form hands its choices to a report object
 * as three integer parameters, in which 0 turns a filter off. The report sets its query and bands
 * when it is constructed, so the parameters are all it needs before Executar. One report object is
 * created for each run and freed right after it.
 */
#include "business/reports/UnitSEProdutosPeso.h"

#include "business/products/filtroSecao.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

class TFormREProdutosPeso : public TFormMRelatorio {
public:
    explicit TFormREProdutosPeso(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREProdutosPeso");
        SetTitulo("Peso de Produtos");
        // SEMPESO 1 keeps a product when either weight is null, zero or negative: net 1.5 with
        // gross null is listed. The totals are rounded to three decimals in the query, so a stock
        // of 12 at 0.350 gives 4.200; a null weight or stock gives a null total.
        QyRelatorio.SQL().SetText(
            "select PR.CODIGO, PR.DESCRICAO, PR.ESTOQUEC, PR.UNIDADE, PR.PESOLIQ, PR.PESOBRUTO,\n"
            "  cast(PR.ESTOQUEC * PR.PESOLIQ as numeric(15,3)) TPESOLIQ,\n"
            "  cast(PR.ESTOQUEC * PR.PESOBRUTO as numeric(15,3)) TPESOBRUTO\n"
            "from PRODUTOS PR\n"
            "where (PR.SECAO = :SECAO or :SECAO = 0) and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)\n"
            "  and PR.SITUACAO = 'A'\n"
            "  and (coalesce(PR.PESOLIQ, 0) <= 0 or coalesce(PR.PESOBRUTO, 0) <= 0 or :SEMPESO = 0)\n"
            "order by PR.DESCRICAO, PR.CODIGO");
        // The text and the attributes are pasted in as they come, so each attribute string needs
        // its leading blank and the text must already be valid XML.
        const auto col = [](double x, double w, const char* texto, const char* alinha, const char* extra) {
            return std::string("<text size=\"8\" left=\"") + std::to_string(x) + "\" top=\"0\" width=\"" +
                   std::to_string(w) + "\" height=\"5\"" + alinha + extra + ">" + texto + "</text>";
        };
        constexpr const char* dir = " align=\"right\"";
        constexpr const char* neg = " bold=\"1\"";
        // The first number is the height of the band. The left and width pairs here repeat those
        // of DetailBand1 and must change together with them, or the titles drift off their
        // columns.
        ColumnHeaderBand1 = {6, col(0, 20, "Produto", "", neg) + col(21, 55, "Descrição", "", neg) +
                                    col(77, 17, "Peso Líq.", dir, neg) + col(95, 18, "Peso Bruto", dir, neg) +
                                    col(114, 16, "Estoque", dir, neg) + col(131, 8, "Un.", "", neg) +
                                    col(140, 24, "T. Peso Líq.", dir, neg) + col(165, 25, "T. Peso Bruto", dir, neg) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        DetailBand1 = {5, col(0, 20, "[QyRelatorio.CODIGO]", "", "") + col(21, 55, "[QyRelatorio.DESCRICAO]", "", "") +
                              col(77, 17, "[QyRelatorio.PESOLIQ]", dir, " mask=\",0.###\"") +
                              col(95, 18, "[QyRelatorio.PESOBRUTO]", dir, " mask=\",0.###\"") +
                              col(114, 16, "[QyRelatorio.ESTOQUEC]", dir, " mask=\",0.####\"") +
                              col(131, 8, "[QyRelatorio.UNIDADE]", "", "") +
                              col(140, 24, "[QyRelatorio.TPESOLIQ]", dir, " mask=\",0.###\"") +
                              col(165, 25, "[QyRelatorio.TPESOBRUTO]", dir, " mask=\",0.###\"")};
        // The sums run over the rounded totals of the rows, so they agree with the figures printed
        // above them.
        SummaryBand1 = {7, "<line left=\"0\" top=\"0.5\" width=\"190\" height=\"0\"/>" +
                               col(0, 100, "Total Geral", "", neg) +
                               col(140, 24, "[FormatFloat(',0.###', SUM(QyRelatorio.TPESOLIQ))]", dir, neg) +
                               col(165, 25, "[FormatFloat(',0.###', SUM(QyRelatorio.TPESOBRUTO))]", dir, neg)};
    }
};

}  // namespace

TFormSEProdutosPeso::TFormSEProdutosPeso(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEProdutosPeso");
    SetCaption("Peso de Produtos - Seleção");
    SetClientWidth(560);
    SetClientHeight(200);
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(SbSelecao, this, "frameFiltroSecao", 8, 8);
    // The frame keeps the address of the form's own field, here and for the supplier below.
    frameFiltroSecao->SetVariavel(&FSecao);
    int y = 8 + frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(SbSelecao, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    y += frameFiltroFornecedor->Height() + 10;
    chkSemPeso = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkSemPeso", 8, y, 300, 17,
                                          "Mostrar apenas produtos sem peso");
    // Comes last because it touches the two frames and the check box, which must exist by then.
    NovaSelecao();
}

void TFormSEProdutosPeso::NovaSelecao() {
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    chkSemPeso->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
}

void TFormSEProdutosPeso::VisualizaImprime(ui::TObject* Sender) {
    const int secao = frameFiltroSecao->GetCodigo(), fornecedor = frameFiltroFornecedor->GetCodigo();
    // The codes are read once, before the callback, and the callback takes them by reference.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        auto* r = ui::New<TFormREProdutosPeso>(this);
        // The form owns the report, so without the two calls to Free each run would leave one more
        // report alive until the form closes. The error is passed on after the cleanup.
        try {
            r->SetParamInteger("SECAO", secao);
            r->SetParamInteger("FORNECEDOR", fornecedor);
            r->SetParamInteger("SEMPESO", Marcado(chkSemPeso));
            r->Executar(visualizar, true);
        } catch (...) {
            ui::Free(r);
            throw;
        }
        ui::Free(r);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
