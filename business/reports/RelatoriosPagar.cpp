/*
 * Builds three selection windows, for payables, term sales and cash sales, and turns what the user
 * picks into the named parameters of a report. Each constructor places the filter controls, gives
 * the period frames the addresses of date fields in the form, and ends with NovaSelecao, which
 * puts the filters back to their starting values. VisualizaImprime validates first, then copies
 * controls and date fields into a TParametroArray, runs the report by name and calls the base
 * class last. Grouping boxes that exclude one another are kept in step by their click handlers, so
 * VisualizaImprime sends them without checking them again.
 */
#include "business/reports/RelatoriosPagar.h"

#include <algorithm>

#include "business/reports/FiltrosRelatorios.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/FiltroFormaPagtoFrame.h"
#include "framework/filtroCampo.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "framework/filtroFuncionarios.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FiltroCCustoFrame.h"

namespace quarv {

// ---- Payables -------------------------------------------------------------------------------

TFormSEPagar::TFormSEPagar(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // The left column is laid from top to bottom, y moving on by each frame's real height plus a
    // gap, so a frame that changes height pushes the later ones down. The date fields are passed
    // by address, and VisualizaImprime reads those fields, not the frames; a new period therefore
    // needs both a frame here and its own pair of fields.
    SetName("FormSEPagar");
    SetCaption("Contas a pagar - Seleção");
    SetClientWidth(1000);
    SetClientHeight(520);
    auto* sb = SbSelecao;
    FrameVencimento = QuadroPeriodo(this, sb, "FrameVencimento", 8, 4, &FVenctoIni, &FVenctoFin);
    FrameVencimento->SetCaption("Data de vencimento");
    FrameVencimento->lblData->SetLeft(0);
    chkAgruparVencimento = CaixaSelecao(*this, "chkAgruparVencimento", 200, 24, "Agrupar por vencimento", 200);
    // With a first frame 50 high, for example, the next one starts at 4 + 50 + 6 = 60.
    int y = 4 + FrameVencimento->Height() + 6;
    FrameEmissao = FaixaDatas(this, sb, "FrameEmissao", "Emissão:", 8, y, &FEmissaoIni, &FEmissaoFin, 20);
    y += FrameEmissao->Height() + 6;
    FrameLancamento = FaixaDatas(this, sb, "FrameLancamento", "Lançamento:", 8, y, &FLanctoIni, &FLanctoFin, 20);
    y += FrameLancamento->Height() + 6;
    FrameAgendamento =
        FaixaDatas(this, sb, "FrameAgendamento", "Previsão pagto.:", 8, y, &FAgendaIni, &FAgendaFin, 40);
    y += FrameAgendamento->Height() + 8;
    FrameDespesa = QuadroFiltroCampo(this, sb, "FrameDespesa", "Despesa", "PAGAR", "DESPESA", 8, y, 260);
    y += FrameDespesa->Height() + 6;
    FrameGrupo = QuadroFiltroCampo(this, sb, "FrameGrupo", "Grupo", "PAGAR", "GRUPO", 8, y, 260);
    y += FrameGrupo->Height() + 6;
    FrameCCusto = ColocarFrame<TFrameFiltroCCusto>(sb, this, "FrameCCusto", 8, y);
    y += FrameCCusto->Height() + 6;
    // The module has to exist before FrameCredor, which is given it on the next line. The form
    // keeps the pointer and frees it in the destructor.
    FDMPessoas = NovoModuloPessoas();
    FrameCredor = QuadroPessoa(*this, FDMPessoas, "FrameCredor", "Credor", 8, y);
    y += FrameCredor->Height() + 6;
    // A second creditor filter, by the text of the name, beside FrameCredor, which yields a code.
    // Both are sent, as NOME_CREDOR and CREDOR, and nothing here makes one clear the other.
    frameFiltroCredor = QuadroFiltroCampo(this, sb, "frameFiltroCredor", "Credor", "PAGAR", "NOME_CREDOR", 8, y, 300);
    y += frameFiltroCredor->Height() + 6;
    // FDMFormaPagto goes in still null; no other line of this class gives it a value, and the
    // destructor frees it.
    FrameTipoDocumento = QuadroFormaPagto(*this, FDMFormaPagto, "Tipo de docto.:", 8, y);

    // The right column starts again at the top with its own counter, so the two columns grow
    // independently. The group box takes yd from 4 to 56; below FrameDestino, whose height is
    // read, the rows follow in fixed steps of 22 to 30.
    const int xd = 460;
    int yd = 4;
    auto* gbFornecedor = ui::Place<ui::TGroupBox>(sb, this, "gbFornecedor", xd, yd, 240, 44, "Fornecedor");
    // The group box is the parent, so 8 and 4 count from its corner and not from the form's.
    chkCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkCooperado", 8, 4, 100, 17, "Cooperado");
    chkNaoCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkNaoCooperado", 120, 4, 110, 17, "Não-cooperado");
    yd += 52;
    FrameDestino = QuadroFiltroCampo(this, sb, "FrameDestino", "Destino", "COMPRAS", "DESTINO", xd, yd, 260, 300);
    yd += FrameDestino->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblDataBase", xd, yd + 4, 70, 13, "Posição em:");
    edDataBase = ui::Place<TEdicaoData>(sb, this, "edDataBase", xd + 74, yd, 101, 21);
    yd += 30;
    agDespesaGrupo = CaixasAgrupamento(*this, "chkAgruparDespesaGrupo", "chkSimplificadoDespesa",
                                       "Agrupar por despesa/grupo", xd, yd, "Relatório simplificado");
    yd += 22;
    agCredor = CaixasAgrupamento(*this, "chkAgruparCredor", "chkSimplificadoCredor", "Agrupar por credor", xd, yd,
                                 "Relatório simplificado");
    yd += 22;
    chkAgruparTipoDocumento = CaixaSelecao(*this, "chkAgruparTipoDocumento", xd, yd, "Agrupar por tipo de documento", 230);
    yd += 22;
    chkAgruparCCusto = CaixaSelecao(*this, "chkAgruparCCusto", xd, yd, "Agrupar por centro de custo", 230);
    yd += 22;
    chkAgruparTipoFornecedor =
        CaixaSelecao(*this, "chkAgruparTipoFornecedor", xd, yd, "Agrupar por tipo de fornecedor", 230);
    yd += 26;
    chkMostrarTituloVinculadoFichaPessoa = CaixaSelecao(*this, "chkMostrarTituloVinculadoFichaPessoa", xd, yd,
                                                        "Mostrar títulos vinculados a lançamento em ficha", 340);
    // These three exclude one another. Grouping by due date, cost centre or supplier type gets no
    // handler here and can be combined freely.
    for (ui::TCheckBox* c : {agDespesaGrupo.Agrupar, agCredor.Agrupar, chkAgruparTipoDocumento})
        c->OnClick = [this](ui::TObject* s) { chkAgruparClick(s); };
    // Must stay last, because NovaSelecao follows control pointers that are null until the lines
    // above set them. Called from a constructor, it runs this class's version even if a derived
    // class overrides it.
    NovaSelecao();
}

// The modules are held by plain pointers, so a further one added to the form needs its own line
// here.
TFormSEPagar::~TFormSEPagar() {
    ui::Free(FDMPessoas);
    ui::Free(FDMFormaPagto);
}

// Settles the exclusion among all three boxes first, then brings the simplified options in line
// with the result. The document-type grouping has no simplified option and cannot stand in the
// list of pairs, so the exclusion is a step of its own and the second call gets no sender. Sender
// is null when NovaSelecao calls this, as no box was clicked.
void TFormSEPagar::chkAgruparClick(ui::TObject* Sender) {
    MarcarExclusivo(Sender, {agDespesaGrupo.Agrupar, agCredor.Agrupar, chkAgruparTipoDocumento});
    AplicarAgrupamento(nullptr, {agDespesaGrupo, agCredor});
}

void TFormSEPagar::NovaSelecao() {
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameEmissao, FrameLancamento, FrameAgendamento}) f->Limpar();
    for (TframeFiltroCampo* f : {FrameDespesa, FrameGrupo, frameFiltroCredor, FrameDestino}) f->Limpar();
    FrameCCusto->Limpar();
    FrameCredor->Limpar();
    FrameTipoDocumento->Limpar();
    for (ui::TCheckBox* c : {chkAgruparVencimento, agDespesaGrupo.Agrupar, agCredor.Agrupar, chkAgruparTipoDocumento,
                             chkAgruparCCusto, chkAgruparTipoFornecedor})
        c->SetChecked(false);
    // The loop above leaves the two simplified boxes alone; this call, made once the groupings are
    // off, deals with them.
    chkAgruparClick(nullptr);
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    // A TDateTime counts days and holds the time as a fraction, so the cast keeps just the day:
    // 46086.75 becomes 46086. VisualizaImprime cuts both dates the same way, so a date left
    // untouched on the same day compares as equal.
    edDataBase->SetData(static_cast<int>(DiaLoja(GetBancoDados())));
    chkMostrarTituloVinculadoFichaPessoa->SetChecked(true);
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, when the window may not yet be able to take the
    // focus, hence the test.
    if (FrameVencimento->CanFocus()) FrameVencimento->SetFocus();
}

// There are two ways to stop before the report runs: a period refused by Validar ends the method
// with a plain return, while an unreadable position date raises an exception. Neither reaches the
// base class call at the end.
void TFormSEPagar::VisualizaImprime(ui::TObject* Sender) {
    for (TframeFiltroDataIniFin* f : {FrameEmissao, FrameVencimento, FrameLancamento, FrameAgendamento})
        if (!f->Validar(false, true)) return;
    rtl::TDateTime base = 0;
    // The focus is moved first, because the throw leaves the method at once; the user then finds
    // the cursor in the field to correct. The value of base is used only after TentarData has
    // returned true.
    if (!edDataBase->TentarData(base)) {
        if (edDataBase->CanFocus()) edDataBase->SetFocus();
        throw rtl::Exception("Data de posição inválida!");
    }
    // Read afresh instead of being kept from NovaSelecao, so a window left open while the store's
    // day moves on compares its old position date with the new day.
    const int hoje = static_cast<int>(DiaLoja(GetBancoDados()));
    TParametroArray p;
    // The parameter names are plain strings that the compiler cannot match with the report, so
    // renaming one means changing both sides. The dates go in as the fields hold them; a 0 gets no
    // special treatment here.
    AdicionarParametro(p, "VENCIMENTO_INICIAL", rtl::Variant::FromDate(FVenctoIni));
    AdicionarParametro(p, "VENCIMENTO_FINAL", rtl::Variant::FromDate(FVenctoFin));
    AdicionarParametro(p, "AGRUPAR_DATA", rtl::Variant(Marcado(chkAgruparVencimento)));
    AdicionarParametro(p, "EMISSAO_INICIAL", rtl::Variant::FromDate(FEmissaoIni));
    AdicionarParametro(p, "EMISSAO_FINAL", rtl::Variant::FromDate(FEmissaoFin));
    AdicionarParametro(p, "LANCAMENTO_INICIAL", rtl::Variant::FromDate(FLanctoIni));
    AdicionarParametro(p, "LANCAMENTO_FINAL", rtl::Variant::FromDate(FLanctoFin));
    AdicionarParametro(p, "AGENDAMENTO_INICIAL", rtl::Variant::FromDate(FAgendaIni));
    AdicionarParametro(p, "AGENDAMENTO_FINAL", rtl::Variant::FromDate(FAgendaFin));
    // Trimmed, so a filter holding only blanks is sent as empty text.
    AdicionarParametro(p, "DESPESA", rtl::Variant(rtl::Trim(FrameDespesa->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(FrameGrupo->Text())));
    AdicionarParametro(p, "AGRUPAR_DESPESA_GRUPO", rtl::Variant(Marcado(agDespesaGrupo.Agrupar)));
    // Each of the two groupings sends its own simplified flag, unlike the term sales, where one
    // flag serves all three.
    AdicionarParametro(p, "SIMPLIFICADO_DESPESA", rtl::Variant(Marcado(agDespesaGrupo.Simplificado)));
    AdicionarParametro(p, "CCUSTO", rtl::Variant(FrameCCusto->GetCentroCusto()));
    AdicionarParametro(p, "AGRUPAR_CCUSTO", rtl::Variant(Marcado(chkAgruparCCusto)));
    AdicionarParametro(p, "CREDOR", rtl::Variant(FrameCredor->GetCodigo()));
    AdicionarParametro(p, "NOME_CREDOR", rtl::Variant(rtl::Trim(frameFiltroCredor->Text())));
    AdicionarParametro(p, "AGRUPAR_CREDOR", rtl::Variant(Marcado(agCredor.Agrupar)));
    AdicionarParametro(p, "SIMPLIFICADO_CREDOR", rtl::Variant(Marcado(agCredor.Simplificado)));
    AdicionarParametro(p, "COOPERADO", rtl::Variant(Marcado(chkCooperado)));
    AdicionarParametro(p, "NAO_COOPERADO", rtl::Variant(Marcado(chkNaoCooperado)));
    AdicionarParametro(p, "AGRUPAR_TIPO_FORNECEDOR", rtl::Variant(Marcado(chkAgruparTipoFornecedor)));
    AdicionarParametro(p, "TIPO_DOCUMENTO", rtl::Variant(FrameTipoDocumento->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_TIPO_DOCUMENTO", rtl::Variant(Marcado(chkAgruparTipoDocumento)));
    AdicionarParametro(p, "DESTINO", rtl::Variant(rtl::Trim(FrameDestino->Text())));
    AdicionarParametro(p, "DATABASE", rtl::Variant::FromDate(static_cast<int>(base)));
    // Tells the report whether the position differs from the store's day: with hoje at 46086, a
    // base of 46086 gives 0, while 46085 or 46087 gives 1. DATABASE itself is sent in either case.
    AdicionarParametro(p, "temDATABASE", rtl::Variant(static_cast<int>(base) != hoje ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_TITULO_VINCULADO_FICHA_PESSOA",
                       rtl::Variant(Marcado(chkMostrarTituloVinculadoFichaPessoa)));
    ExecutarRelatorio(Sender, "Pagar1", p);
    // Comes after the report, so it is skipped if ExecutarRelatorio throws.
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Sales on term --------------------------------------------------------------------------

TFormSEVendasAPrazo::TFormSEVendasAPrazo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // The grouping boxes stand at x 490 beside the frame they belong to and use that frame's y, so
    // each pair has to be placed before y moves on to the next row.
    SetName("FormSEVendasAPrazo");
    SetCaption("Vendas a Prazo - Seleção");
    SetClientWidth(960);
    SetClientHeight(400);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = 4 + FramePeriodo->Height() + 6;
    FrameVendedores = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameVendedores", 8, y);
    // The frame receives the address of FVendedores, the same vector that VisualizaImprime reads
    // for LISTA_VENDEDORES, so the choice of sellers passes through the form's own field.
    FrameVendedores->Funcionarios = &FVendedores;
    FrameVendedores->SetCaption("Vendedor");
    agVendedor = CaixasAgrupamento(*this, "chkAgruparVendedor", "chkSimplificadoVendedor", "Agrupar por vendedor", 490, y + 2);
    y += FrameVendedores->Height() + 6;
    frameFiltroCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "frameFiltroCliente", 8, y);
    agCliente = CaixasAgrupamento(*this, "chkAgruparCliente", "chkSimplificadoCliente", "Agrupar por cliente", 490, y + 18);
    y += frameFiltroCliente->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", 8, y);
    FrameCidadeRegiao->SetBancoDados(GetBancoDados());
    agCidadeRegiao = CaixasAgrupamento(*this, "chkAgruparCidadeRegiao", "chkSimplificadoCidadeRegiao",
                                       "Agrupar por cidade/região", 490, y + 18);
    // familia() copies the three pairs as they stand, so this loop has to follow the last
    // CaixasAgrupamento call; any earlier it would meet null pointers. The copies end with the
    // loop, but the handlers are set on the check boxes themselves, and each click calls familia()
    // again.
    for (const TAgrupamentoSimplificado& a : familia())
        a.Agrupar->OnClick = [this](ui::TObject* s) { AplicarAgrupamento(s, familia()); };
    NovaSelecao();
}

// FVendedores is not emptied directly; that is left to FrameVendedores, which holds its address.
void TFormSEVendasAPrazo::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameVendedores->Limpar();
    frameFiltroCliente->Limpar();
    FrameCidadeRegiao->Limpar();
    for (const TAgrupamentoSimplificado& a : familia()) a.Agrupar->SetChecked(false);
    // No sender, since no box was clicked: the simplified options are just brought in line with
    // all groupings being off.
    AplicarAgrupamento(nullptr, familia());
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEVendasAPrazo::VisualizaImprime(ui::TObject* Sender) {
    // FDataInicial and FDataFinal are read only after the period has been accepted.
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CIDADE", rtl::Variant(rtl::Trim(FrameCidadeRegiao->GetCidade())));
    AdicionarParametro(p, "REGIAO", rtl::Variant(rtl::Trim(FrameCidadeRegiao->GetRegiao())));
    AdicionarParametro(p, "AGRUPAR_CIDADE_REGIAO", rtl::Variant(Marcado(agCidadeRegiao.Agrupar)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(frameFiltroCliente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(agCliente.Agrupar)));
    // The whole vector becomes one value, so several sellers travel in a single parameter.
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(agVendedor.Agrupar)));
    // One flag for the three groupings. With sellers grouped and simplified, AGRUPAR_VENDEDOR and
    // SIMPLIFICADO are both set, and the grouping flag is what shows which one is meant.
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(AlgumSimplificado(familia()) ? 1 : 0));
    ExecutarRelatorio(Sender, "VendasAPrazo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Cash sales -----------------------------------------------------------------------------

TFormSEVendasAVista::TFormSEVendasAVista(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEVendasAVista");
    SetCaption("Vendas à vista - Seleção");
    SetClientWidth(800);
    SetClientHeight(360);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    auto* gbMostrar = ui::Place<ui::TGroupBox>(sb, this, "gbMostrar", 230, 4, 240, 44, "Mostrar");
    chkMostrarVV = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkMostrarVV", 8, 4, 110, 17, "Vendas à vista");
    chkMostrarEN = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkMostrarEN", 126, 4, 100, 17, "Entradas");
    int y = 4 + FramePeriodo->Height() + 6;
    // As in the payables window, the still null FDMFormaPagto is passed here and freed by the
    // destructor.
    FrameFormaPagto = QuadroFormaPagto(*this, FDMFormaPagto, "Forma de pagto", 8, y);
    chkAgruparFPV = CaixaSelecao(*this, "chkAgruparFPV", 440, y + 2, "Agrupar por forma de pagamento", 230);
    y += FrameFormaPagto->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    chkAgruparCliente = CaixaSelecao(*this, "chkAgruparCliente", 440, y + 18, "Agrupar por cliente", 200);
    y += FrameCliente->Height() + 6;
    // Built as a TFrameFiltroVendedor but kept through a TFrameFiltroFuncionario pointer, so the
    // form can use only what that more general type declares.
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    y += FrameVendedor->Height() + 6;
    FrameResponsavel = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameResponsavel", 8, y);
    FrameResponsavel->SetCaption("Responsável");
    FrameResponsavel->SetLiberado(true);
    FrameResponsavel->AlargarRotulo(12);
    // These two groupings have no simplified options, so MarcarExclusivo alone is enough. The
    // lambda reads both pointers from the form at the time of the click.
    for (ui::TCheckBox* c : {chkAgruparFPV, chkAgruparCliente})
        c->OnClick = [this](ui::TObject* s) { MarcarExclusivo(s, {chkAgruparFPV, chkAgruparCliente}); };
    NovaSelecao();
}

TFormSEVendasAVista::~TFormSEVendasAVista() { ui::Free(FDMFormaPagto); }

// Both boxes of "Mostrar" are switched on, which meets the demand of VisualizaImprime for at least
// one, so a new selection needs only a valid period.
void TFormSEVendasAVista::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameFormaPagto->Limpar();
    FrameCliente->Limpar();
    FrameVendedor->Limpar();
    FrameResponsavel->Limpar();
    chkAgruparFPV->SetChecked(false);
    chkAgruparCliente->SetChecked(false);
    chkMostrarVV->SetChecked(true);
    chkMostrarEN->SetChecked(true);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEVendasAVista::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    // Either box alone is enough; only both being off stops the report. The period is tested
    // before this, so with both mistakes present the period is dealt with first.
    if (!chkMostrarVV->Checked() && !chkMostrarEN->Checked()) {
        if (chkMostrarVV->CanFocus()) chkMostrarVV->SetFocus();
        throw rtl::Exception("Selecione ao menos uma opção 'Mostrar'");
    }
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "FORMA_PAGAMENTO", rtl::Variant(FrameFormaPagto->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_FPV", rtl::Variant(Marcado(chkAgruparFPV)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "RESPONSAVEL", rtl::Variant(FrameResponsavel->GetCodigo()));
    // After the test above, at least one of these two flags is on.
    AdicionarParametro(p, "MOSTRAR_VV", rtl::Variant(Marcado(chkMostrarVV)));
    AdicionarParametro(p, "MOSTRAR_EN", rtl::Variant(Marcado(chkMostrarEN)));
    ExecutarRelatorio(Sender, "VendasAVista1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
