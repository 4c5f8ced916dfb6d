/*
 * Builds the selection window for the service agenda report and turns what the user picks into
 * report parameters. The period and product frames work on the form's own fields through pointers,
 * while the client frame is asked for its code at printing time. NovaSelecao empties the filters,
 * and VisualizaImprime validates, collects the parameters, runs the report and then hands over to
 * the base class.
 */
#include "business/sales/UnitSEAgendaServicos.h"

#include "business/products/filtroProdutos.h"
#include "common/Funcoes.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"

namespace quarv {

// Each frame is placed 6 units below the previous one from its real height. NovaSelecao comes last
// because it uses all three frames.
TFormSEAgendaServicos::TFormSEAgendaServicos(ui::TComponent* AOwner) : TFormSelecaoRelatorio(AOwner) {
    SetName("FormSEAgendaServicos");
    SetCaption("Agenda de Serviços - Seleção");
    SetClientWidth(680);
    SetClientHeight(400);
    framePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "framePeriodo", 8, 8);
    framePeriodo->SetCaption("Período");
    // VisualizaImprime reads these fields after Validar, not the frame.
    framePeriodo->DataInicial = &FDataInicial;
    framePeriodo->DataFinal = &FDataFinal;
    framePeriodo->SetPermitirVazio(true);
    int y = framePeriodo->Top() + framePeriodo->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    FrameCliente->SetDisplayFormat("00000");
    y += FrameCliente->Height() + 6;
    frameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "frameProdutos", 8, y);
    frameProdutos->Produtos = &FProdutos;
    NovaSelecao();
}

void TFormSEAgendaServicos::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    framePeriodo->Limpar();
    FrameCliente->Limpar();
    frameProdutos->Limpar();
    framePeriodo->SetFocus();
}

void TFormSEAgendaServicos::VisualizaImprime(ui::TObject* Sender) {
    // Empty dates stay empty: no limit on that side.
    if (!framePeriodo->Validar(false, true)) return;
    TParametroArray p;
    // An end held as 0 goes out as an empty Variant, not as the date that 0 would stand for.
    AdicionarParametro(p, "DATA_INICIAL", FDataInicial > 0 ? rtl::Variant::FromDate(FDataInicial) : rtl::Variant());
    AdicionarParametro(p, "DATA_FINAL", FDataFinal > 0 ? rtl::Variant::FromDate(FDataFinal) : rtl::Variant());
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    ExecutarRelatorio(Sender, "AgendaServicos1", p);
    TFormSelecaoRelatorio::VisualizaImprime(Sender);
}

void AbrirSelecaoAgendaServicos() { MostrarModalELiberar(ui::New<TFormSEAgendaServicos>(nullptr)); }

void RegistrarSelecaoAgendaServicos() {
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
