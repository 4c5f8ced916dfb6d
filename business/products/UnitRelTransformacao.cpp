/*
 * Two selection windows turn a period into production run reports. Each hands the addresses of its
 * two dates to a period frame, checks the frame when the user previews or prints, and then reads
 * the dates back from its own members. The first window looks up the runs of the period and
 * prepares one statement for each before the document is issued; the second passes the period
 * itself to a single report. Both finish by calling the base form's VisualizaImprime, which is
 * skipped when the period is refused.
 */
#include "business/products/UnitRelTransformacao.h"

#include <vector>

#include "business/products/UnitTransformacao.h"
#include "business/products/TransformacaoDados.h"
#include "common/MenuPrincipal.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
// The frame keeps pointers to the caller's dates, not copies, so both must live as long as the
// frame. The two forms pass their own members for this reason.
TframeFiltroDataIniFin* periodo(TFormMSelecRel& f, rtl::TDateTime* inicial, rtl::TDateTime* final) {
    auto* p = ColocarFrame<TframeFiltroDataIniFin>(f.SbSelecao, &f, "framePeriodo", 8, 8);
    p->SetCaption("Período");
    p->DataInicial = inicial;
    p->DataFinal = final;
    return p;
}
}  // namespace

TFormSelecaoDemonstrativoTransformacao::TFormSelecaoDemonstrativoTransformacao(ui::TComponent* AOwner)
    : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoDemonstrativoTransformacao");
    SetCaption("Demonstrativo da transformação / industrialização - Seleção");
    SetClientWidth(520);
    SetClientHeight(200);
    framePeriodo = periodo(*this, &FDataInicial, &FDataFinal);
    ui::Place<ui::TLabel>(SbSelecao, this, "lbCarregando", 8, 84, 100, 13, "Carregando");
    pbCarregando = ui::Place<ui::TProgressBar>(SbSelecao, this, "pbCarregando", 8, 100, 360, 17);
    pbCarregando->SetVisible(false);
    // NovaSelecao uses framePeriodo without a null check, so it has to come after the frame is
    // created.
    NovaSelecao();
}

void TFormSelecaoDemonstrativoTransformacao::NovaSelecao() {
    framePeriodo->Limpar();
    TFormMSelecRel::NovaSelecao();
    framePeriodo->SetFocus();
}

void TFormSelecaoDemonstrativoTransformacao::VisualizaImprime(ui::TObject* Sender) {
    // An empty end is the earliest or the latest date.
    if (!framePeriodo->Validar(true)) return;
    std::vector<int> runs;
    // Kind 0 runs qualify when either end falls in the period, or when they have no end date; kind
    // 1 runs qualify by their end date alone. For 1 to 31 March, a run from 20 March to 5 April is
    // listed if it is kind 0 and left out if it is kind 1.
    ConsultarLinhas(
        "select t.ID from TRANSFORMACAO t where (t.TIPO_PRODUCAO = 0 and (t.DATA_INICIAL between :DATA_INICIAL and "
        ":DATA_FINAL or t.DATA_FINAL between :DATA_INICIAL and :DATA_FINAL or t.DATA_FINAL is null)) or "
        "(t.TIPO_PRODUCAO = 1 and t.DATA_FINAL between :DATA_INICIAL and :DATA_FINAL) order by t.DATA_FINAL, "
        "t.DATA_INICIAL, t.ID",
        [&](db::TIBSQL& q) {
            q.ParamByName("DATA_INICIAL")->SetAsDateTime(FDataInicial);
            q.ParamByName("DATA_FINAL")->SetAsDateTime(FDataFinal);
        },
        [&](db::TIBSQL& q) { runs.push_back(q.Fields(0)->AsInteger()); });
    // Read once, before the loop, so every statement in the document gets the same price setting.
    const int usarPrecoAtual = UsarPrecoAtualTransformacao();
    auto parametros = [&](int id) {
        TParametroArray p;
        AdicionarParametro(p, "TRANSFORMACAO_ID", rtl::Variant(id));
        AdicionarParametro(p, "USAR_PRECO_ATUAL", rtl::Variant(usarPrecoAtual));
        return p;
    };
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        if (runs.empty()) {
            // No run in the period: the statement of none.
            DMRelatorio().Executar("Transformacao1", parametros(0), visualizar, 1, false, TZoomRelatorio::PaginaInteira);
            return;
        }
        pbCarregando->SetMax(static_cast<int>(runs.size()));
        pbCarregando->SetPosition(0);
        pbCarregando->SetVisible(true);
        // The destructor hides the bar on leaving the lambda, also when preparing a statement
        // throws.
        struct Fim {
            ui::TProgressBar* b;
            ~Fim() { b->SetVisible(false); }
        } fim{pbCarregando};
        // The third argument is true for the first run only. With runs 5, 8 and 9, Preparar gets
        // true, false, false, and Executar then issues the document with the parameters of run 5.
        // The bar moves after each statement is prepared, so it reaches its maximum of 3 before
        // Executar starts.
        for (size_t i = 0; i < runs.size(); ++i) {
            DMRelatorio().Preparar("Transformacao1", parametros(runs[i]), i == 0);
            pbCarregando->SetPosition(static_cast<int>(i + 1));
        }
        DMRelatorio().Executar("Transformacao1", parametros(runs.front()), visualizar, 1, false,
                               TZoomRelatorio::PaginaInteira);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

TFormTransformacaoPeriodoSelecao::TFormTransformacaoPeriodoSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormTransformacaoPeriodoSelecao");
    SetCaption("Transformações/industrializações por período");
    SetClientWidth(520);
    SetClientHeight(160);
    framePeriodo = periodo(*this, &FDataInicial, &FDataFinal);
    NovaSelecao();
}

void TFormTransformacaoPeriodoSelecao::NovaSelecao() {
    framePeriodo->Limpar();
    TFormMSelecRel::NovaSelecao();
    framePeriodo->SetFocus();
}

void TFormTransformacaoPeriodoSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!framePeriodo->Validar(true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "USAR_PRECO_ATUAL", rtl::Variant(UsarPrecoAtualTransformacao()));
    // One execution covers the whole period: the report receives the two dates rather than run
    // IDs, so no list is built here and an empty period needs no separate branch.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        DMRelatorio().Executar("Transformacao2", p, visualizar, 1, false, TZoomRelatorio::PaginaInteira);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarTransformacao() {
    RegistrarTela<TFormTransformacao>("IndustrializaoTransformao1");
    RegistrarDialogoSeriacaoTransformacao(DialogoSeriacaoTransformacao);
    RegistrarTela<TFormSelecaoDemonstrativoTransformacao>("Demonstrativo1");
    RegistrarTela<TFormTransformacaoPeriodoSelecao>("Porperodo9");
    // RegistrarEtiquetas calls this as well, so it has to tolerate being called more than once.
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
