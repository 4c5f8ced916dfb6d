/*
 * Builds the selection forms for reports on service orders, quotations and conditional sales, and
 * turns what the user picks into named report parameters. Each constructor places filter frames on
 * SbSelecao, gives the period frame the addresses of the form's date fields, and ends with
 * NovaSelecao to set the starting state. VisualizaImprime first validates the period, then fills a
 * TParametroArray from those fields and from the other controls, runs the report and finishes with
 * the base class method. The by-product form serves two kinds of document, so some of its controls
 * stay null depending on the mode.
 */
#include "business/reports/UnitSEOrdServ.h"

#include "business/reports/FiltrosRelatorios.h"
#include "business/products/filtroProdutos.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroFuncionarios.h"
#include "framework/filtroVendedor.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {

// Makes the two-way choice shared by several forms. No option is selected here, so the caller must
// set the index, either in NovaSelecao or right after the call.
ui::TRadioGroup* completoSimplificado(ui::TComponent* dono, ui::TWinControl* pai, const char* nome,
                                      const char* titulo, int x, int y) {
    // Place takes the parent before the owner, the reverse of this function's own parameter order.
    auto* r = ui::Place<ui::TRadioGroup>(pai, dono, nome, x, y, 220, 44, titulo);
    r->SetColumns(2);
    // The order of the items matters: Completo gets index 0 and Simplificado index 1, and the
    // VisualizaImprime methods test for index 1.
    r->Items().Add("Completo");
    r->Items().Add("Simplificado");
    return r;
}

}  // namespace

// ---- Service orders by period ---------------------------------------------------------------

TFormSEOrdServ::TFormSEOrdServ(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEOrdServ");
    SetCaption("Ordens de serviço por período - Seleção");
    SetClientWidth(720);
    SetClientHeight(330);
    auto* sb = SbSelecao;
    // The frame receives the addresses of the two date fields, and VisualizaImprime reads the
    // fields directly instead of asking the frame for its dates.
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    RGRelatorio = completoSimplificado(this, sb, "RGRelatorio", "Relatório", 190, 4);
    chkAgruparCliente = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCliente", 420, 8, 170, 17, "Agrupar por cliente");
    chkAgruparVendedor =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparVendedor", 420, 30, 170, 17, "Agrupar por vendedor");
    // Both boxes share one handler, which passes the clicked box and the pair to MarcarExclusivo.
    // Capturing this is enough, since the boxes are members and are looked up at click time.
    for (ui::TCheckBox* c : {chkAgruparCliente, chkAgruparVendedor})
        c->OnClick = [this](ui::TObject* s) { MarcarExclusivo(s, {chkAgruparCliente, chkAgruparVendedor}); };
    // Rows are stacked from real frame heights: with a period frame 50 high, the client frame
    // starts at 4 + 50 + 6 = 60.
    int y = 4 + FramePeriodo->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    y += FrameCliente->Height() + 6;
    FrameVendedores = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameVendedores", 8, y);
    // The frame works on the form's own vector, so the list of sellers needs no copying back
    // before the report runs.
    FrameVendedores->Funcionarios = &FVendedores;
    FrameVendedores->SetCaption("Vendedor");
    // Must stay last, because NovaSelecao dereferences the frames and boxes created above.
    NovaSelecao();
}

// Puts the filters back to their starting state, with the complete report and no grouping, before
// the base class does its own part.
void TFormSEOrdServ::NovaSelecao() {
    RGRelatorio->SetItemIndex(0);
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FrameVendedores->Limpar();
    chkAgruparCliente->SetChecked(false);
    chkAgruparVendedor->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
}

// Sender is passed on to ExecutarRelatorio and to the base method, so the control that started the
// action stays known throughout.
void TFormSEOrdServ::VisualizaImprime(ui::TObject* Sender) {
    // An invalid period ends the method here: no report runs and the base method is not called
    // either.
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    // This form has no forecast period, yet the report still gets both forecast parameters, with
    // date value 0.
    AdicionarParametro(p, "PREVISAO_INICIAL", rtl::Variant::FromDate(0));
    AdicionarParametro(p, "PREVISAO_FINAL", rtl::Variant::FromDate(0));
    // The sellers travel as one parameter, built by ListaParametro from the vector that the frame
    // works on.
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    // Index 1 gives 1 and any other index gives 0, so the complete report is also what runs if
    // nothing is selected.
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(RGRelatorio->ItemIndex() == 1 ? 1 : 0));
    ExecutarRelatorio(Sender, "OrdemServPeriodo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Quotations by period -------------------------------------------------------------------

TFormSEOrcamentos::TFormSEOrcamentos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEOrcamentos");
    SetCaption("Orçamentos - Seleção");
    SetClientWidth(720);
    SetClientHeight(280);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    rgTipoRel = completoSimplificado(this, sb, "rgTipoRel", "Tipo de relatório", 190, 4);
    int y = 4 + FramePeriodo->Height() + 6;
    // A second, separate period bound to its own pair of fields, so the forecast dates never mix
    // with the document dates.
    FramePeriodoPrevisao = FaixaDatas(this, sb, "FramePeriodoPrevisao", "Previsão:", 8, y, &FPrevIni, &FPrevFin);
    y += FramePeriodoPrevisao->Height() + 8;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    // Placed with y before it moves on, so the box sits beside the seller frame, 2 units below its
    // top edge.
    chkAgruparVendedor =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparVendedor", 420, y + 2, 170, 17, "Agrupar por vendedor");
    y += FrameVendedor->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    chkAgruparCliente = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCliente", 420, y + 2, 170, 17, "Agrupar por cliente");
    NovaSelecao();
}

// Clears both periods, the two code filters, the grouping boxes and the report type.
void TFormSEOrcamentos::NovaSelecao() {
    FramePeriodo->Limpar();
    FramePeriodoPrevisao->Limpar();
    FrameVendedor->Limpar();
    FrameCliente->Limpar();
    chkAgruparVendedor->SetChecked(false);
    chkAgruparCliente->SetChecked(false);
    rgTipoRel->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    // The constructor also runs this method, so focus is requested only if the frame can take it
    // at that moment.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEOrcamentos::VisualizaImprime(ui::TObject* Sender) {
    // The document period is checked first, and if it fails the forecast check is skipped. The
    // forecast call differs in its first argument, which is false here and true for the document
    // period.
    if (!FramePeriodo->Validar(true, true) || !FramePeriodoPrevisao->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "PREVISAO_INICIAL", rtl::Variant::FromDate(FPrevIni));
    AdicionarParametro(p, "PREVISAO_FINAL", rtl::Variant::FromDate(FPrevFin));
    // A single seller code is sent here, not a list as on the service order form, because this
    // form uses TFrameFiltroVendedor.
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(rgTipoRel->ItemIndex() == 1 ? 1 : 0));
    ExecutarRelatorio(Sender, "OrcamentosPeriodo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By product -----------------------------------------------------------------------------

TFormSEDocumentosProduto::TFormSEDocumentosProduto(ui::TComponent* AOwner, bool Orcamentos)
    : TFormMSelecRel(AOwner), FOrcamentos(Orcamentos) {
    // The mode gives the form its name and caption, so the two variants remain distinct although
    // they share one class.
    SetName(Orcamentos ? "FormSEOrcamentosProduto" : "FormSEOrdServProd");
    SetCaption(Orcamentos ? "Orçamentos por produto - Seleção" : "Ordens de serviço por produto - Seleção");
    SetClientWidth(1140);
    SetClientHeight(470);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = 4 + FramePeriodo->Height() + 6;
    // The controls in this branch exist only for quotations and those in the other branch only for
    // service orders. The unused pointers keep their null defaults, which NovaSelecao and
    // VisualizaImprime rely on. Only the forecast row pushes y down.
    if (Orcamentos) {
        rgTipoRelatorio = completoSimplificado(this, sb, "rgTipoRelatorio", "Tipo de relatório", 190, 4);
        rgTipoRelatorio->SetItemIndex(0);
        FramePeriodoPrevisao = FaixaDatas(this, sb, "FramePeriodoPrevisao", "Previsão:", 8, y, &FPrevIni, &FPrevFin);
        y += FramePeriodoPrevisao->Height() + 8;
    } else {
        // The two boxes have the group box as parent, so their positions are relative to it and
        // not to the selection area.
        auto* gb = ui::Place<ui::TGroupBox>(sb, this, "gbMostrar", 190, 4, 200, 44, "Mostrar");
        chkMostrarProdutos = ui::Place<ui::TCheckBox>(gb, this, "chkMostrarProdutos", 8, 4, 90, 17, "Produtos");
        chkMostrarServicos = ui::Place<ui::TCheckBox>(gb, this, "chkMostrarServicos", 100, 4, 90, 17, "Serviços");
    }
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // The product frame edits FProdutos in place, and VisualizaImprime later turns that vector
    // into LISTA_PRODUTOS.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    if (Orcamentos) {
        FrameVendedores = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameVendedores", 8, y);
        FrameVendedores->Funcionarios = &FVendedores;
        FrameVendedores->SetCaption("Vendedor");
        // Sits under the seller frame: with y = 200 and a frame 80 high, its top is 284.
        chkAgruparVendedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparVendedor", 8,
                                                      y + FrameVendedores->Height() + 4, 170, 17, "Agrupar por vendedor");
    }
    // Left edge of the second column. y is reset below so that this column starts again from the
    // top, next to the first.
    const int xd = 536;
    y = 4;
    // Gathers the grouping boxes as they are created, so that the handler attached at the end
    // covers the complete set.
    std::vector<ui::TCheckBox*> grupos;
    // Creates one lookup row of the right column: a foreign-key frame over the given data module
    // and, if asked for, a grouping box beside it. It captures y by reference, so the order of the
    // calls is the order on screen. With frames 40 high, successive rows start at 4, 48 and 92.
    auto consulta = [&](TDMCadastro* dm, const char* nome, const char* titulo, const char* descricao,
                        ui::TCheckBox** agrupar, const char* nomeAgrupar) {
        // From here the form is responsible for the module, and its destructor frees what this
        // list holds.
        modulos_.push_back(dm);
        auto* f = new TFrameFiltroCampoEstrangeiro(this);
        f->Dispor(sb, nome, xd, y, 360);
        f->Inicializar(titulo, dm, "CODIGO", descricao, "00000");
        // A box is made only for quotations and only if the caller passed a place to store it. In
        // service order mode the target pointer therefore stays null, even for section and
        // supplier.
        if (agrupar && Orcamentos) {
            *agrupar = ui::Place<ui::TCheckBox>(sb, this, nomeAgrupar, xd + 368, y + 18, 72, 17, "Agrupar");
            grupos.push_back(*agrupar);
        }
        y += f->Height() + 4;
        return f;
    };
    FrameSecao = consulta(ui::New<TDMSecoes>(nullptr, nullptr, true), "FrameSecao", "Seção", "DESCRICAO",
                          &chkAgruparSecao, "chkAgruparSecao");
    FrameFornecedor = consulta(ui::New<TDMFornecedores>(nullptr, nullptr, true), "FrameFornecedor", "Fornecedor",
                               "NOME_RAZAOSOCIAL", &chkAgruparFornecedor, "chkAgruparFornecedor");
    // The third lookup depends on the mode: brand for quotations, team for service orders. The
    // team row passes null for the box, so it has no grouping option.
    if (Orcamentos)
        FrameMarca = consulta(ui::New<TDMMarcas>(nullptr, nullptr, true), "FrameMarca", "Marca", "DESCRICAO",
                              &chkAgruparMarca, "chkAgruparMarca");
    else
        FrameEquipe = consulta(ui::New<TDMEquipesFuncionarios>(nullptr, nullptr, true), "FrameEquipe", "Equipe",
                               "NOME_EQUIPE", nullptr, nullptr);
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", xd, y);
    if (Orcamentos) {
        chkAgruparCliente = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCliente", xd + 406, y + 2, 72, 17, "Agrupar");
        grupos.push_back(chkAgruparCliente);
        // This box was created earlier with the left column and joins the set only now, which
        // makes five mutually linked boxes.
        grupos.push_back(chkAgruparVendedor);
        // Runs after the last push_back, because each handler keeps its own copy of the list. A
        // reference would dangle once the constructor returns and the local vector is gone.
        for (ui::TCheckBox* c : grupos) c->OnClick = [grupos](ui::TObject* s) { MarcarExclusivo(s, grupos); };
    }
    NovaSelecao();
}

// Frees the data modules that the constructor created for the lookup frames.
TFormSEDocumentosProduto::~TFormSEDocumentosProduto() {
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

// Works for both modes by testing the pointers that only one of them fills. The period, product,
// client, section and supplier frames exist in either mode.
void TFormSEDocumentosProduto::NovaSelecao() {
    FramePeriodo->Limpar();
    if (FramePeriodoPrevisao) FramePeriodoPrevisao->Limpar();
    FrameProdutos->Limpar();
    if (FrameVendedores) FrameVendedores->Limpar();
    // One of the brand and team pointers is always null here, hence the test inside the loop.
    for (TFrameFiltroCampoEstrangeiro* f : {FrameSecao, FrameFornecedor, FrameMarca, FrameEquipe})
        if (f) f->Limpar();
    FrameCliente->Limpar();
    // The two boxes are created together, so testing one covers both. They start ticked, so a new
    // selection shows products and services alike.
    if (chkMostrarProdutos) {
        chkMostrarProdutos->SetChecked(true);
        chkMostrarServicos->SetChecked(true);
    }
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

// Validates, then builds one of two parameter sets according to FOrcamentos. The frames that
// belong to one mode are dereferenced without a test inside the matching branch, so the flag and
// the controls made in the constructor must agree.
void TFormSEDocumentosProduto::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    // In service order mode there is no forecast frame, and the null test skips the check.
    if (FramePeriodoPrevisao && !FramePeriodoPrevisao->Validar(false, true)) return;
    TParametroArray p;
    // Maps a box to 1 or 0 and accepts null, so a box that was never created counts as not ticked.
    auto marca = [](const ui::TCheckBox* c) { return rtl::Variant(c && c->Checked() ? 1 : 0); };
    if (FOrcamentos) {
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
        AdicionarParametro(p, "PREVISAO_INICIAL", rtl::Variant::FromDate(FPrevIni));
        AdicionarParametro(p, "PREVISAO_FINAL", rtl::Variant::FromDate(FPrevFin));
        AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
        AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
        AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
        AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
        AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
        AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
        AdicionarParametro(p, "AGRUPAR_SECAO", marca(chkAgruparSecao));
        AdicionarParametro(p, "AGRUPAR_FORNECEDOR", marca(chkAgruparFornecedor));
        AdicionarParametro(p, "AGRUPAR_CLIENTE", marca(chkAgruparCliente));
        AdicionarParametro(p, "AGRUPAR_MARCA", marca(chkAgruparMarca));
        AdicionarParametro(p, "AGRUPAR_VENDEDOR", marca(chkAgruparVendedor));
        // The form has no controls for these three filters, so they go out as empty strings to
        // keep the parameter names present.
        for (const char* vazio : {"CIDADE", "REGIAO", "TIPOVENDA"}) AdicionarParametro(p, vazio, rtl::Variant(std::string()));
        // The choice selects a different report here instead of setting a SIMPLIFICADO parameter:
        // index 1 runs OrcamentosProduto2, anything else OrcamentosProduto1.
        ExecutarRelatorio(Sender, rgTipoRelatorio->ItemIndex() == 1 ? "OrcamentosProduto2" : "OrcamentosProduto1", p);
    } else {
        AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
        AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
        AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
        AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
        AdicionarParametro(p, "EQUIPE", rtl::Variant(FrameEquipe->GetCodigo()));
        // The team's description is sent along with its code, unlike the other lookups, which send
        // the code alone.
        AdicionarParametro(p, "DESCRICAO_EQUIPE", rtl::Variant(FrameEquipe->Descricao()));
        AdicionarParametro(p, "MOSTRAR_SERVICOS", marca(chkMostrarServicos));
        AdicionarParametro(p, "MOSTRAR_PRODUTOS", marca(chkMostrarProdutos));
        // Service orders offer no grouping in this form, so the three switches are sent as a fixed
        // 0.
        for (const char* zero : {"AGRUPAR_SECAO", "AGRUPAR_FORNECEDOR", "AGRUPAR_CLIENTE"})
            AdicionarParametro(p, zero, rtl::Variant(0));
        ExecutarRelatorio(Sender, "OrdemServProduto1", p);
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Conditional sales ----------------------------------------------------------------------

TFormCondicionaisPeriodoSelecao::TFormCondicionaisPeriodoSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormCondicionaisPeriodoSelecao");
    SetCaption("Condicionais por Período - Seleção");
    SetClientWidth(620);
    SetClientHeight(240);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    // Only the group is created here; NovaSelecao, called at the end, selects its first option.
    RGRelatorio = completoSimplificado(this, sb, "RGRelatorio", "Relatório", 190, 4);
    int y = 4 + FramePeriodo->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    y += FrameVendedor->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    NovaSelecao();
}

// Returns to the complete report with empty filters, then offers focus to the period for the next
// entry.
void TFormCondicionaisPeriodoSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameVendedor->Limpar();
    FrameCliente->Limpar();
    RGRelatorio->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormCondicionaisPeriodoSelecao::VisualizaImprime(ui::TObject* Sender) {
    // The first argument is false, as it is for the forecast periods, whereas the by-product form
    // below passes true.
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // The same 0 or 1 choice that other forms send as SIMPLIFICADO goes out under the name
    // TIPO_RELATORIO.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(RGRelatorio->ItemIndex() == 1 ? 1 : 0));
    // Calls the report module directly instead of going through ExecutarRelatorio, so the flag
    // that ExecutarRelatorio would work out has to be derived from Sender here.
    DMRelatorio().Executar("CondicionaisPeriodo1", p, Visualizando(Sender), 1, false, TZoomRelatorio::LarguraPagina);
    TFormMSelecRel::VisualizaImprime(Sender);
}

TFormCondicionaisProdutoSelecao::TFormCondicionaisProdutoSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormCondicionaisProdutoSelecao");
    SetCaption("Condicionais por produto - Seleção");
    SetClientWidth(660);
    SetClientHeight(360);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = 4 + FramePeriodo->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // Must be set before the form is used, since LISTA_PRODUTOS is built from this vector and not
    // from the frame.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    y += FrameCliente->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    NovaSelecao();
}

// There is no report type or grouping to reset here, only the four filter frames.
void TFormCondicionaisProdutoSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameProdutos->Limpar();
    FrameCliente->Limpar();
    FrameVendedor->Limpar();
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

// Sends the period, the product list and the two codes. This report has a single layout, so no
// type parameter is added.
void TFormCondicionaisProdutoSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    DMRelatorio().Executar("CondicionaisProduto1", p, Visualizando(Sender), 1, false, TZoomRelatorio::LarguraPagina);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
