/*
 * Runs the selection windows of the paid and the received accounts, from laying out the filters to
 * starting the report. A constructor stacks the filters in two columns, gives the date filters the
 * addresses of the window's date members, wires the grouping boxes to AplicarAgrupamento and ends
 * with NovaSelecao, which needs the whole window built. VisualizaImprime validates the dates,
 * gathers the selection into a TParametroArray, runs the portrait or landscape report and calls
 * the base method last. The free functions build the grouping pairs and register filters for both
 * windows, whose destructors free the register modules.
 */
#include "business/reports/RelatoriosContas.h"

#include <algorithm>
#include <string_view>

#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/filtroConta.h"
#include "business/reports/FiltrosRelatorios.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/FiltroFormaPagtoFrame.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "framework/filtroFuncionarios.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FiltroCCustoFrame.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

// Sender is the grouping just clicked, or null when the boxes were changed by code and just the
// state of the pairs has to follow. Familia may be a temporary copy: the pairs hold pointers, so
// the changes land on the window's own boxes.
void AplicarAgrupamento(ui::TObject* Sender, const std::vector<TAgrupamentoSimplificado>& Familia) {
    std::vector<ui::TCheckBox*> caixas;
    for (const TAgrupamentoSimplificado& a : Familia) caixas.push_back(a.Agrupar);
    TFormMSelecRel::MarcarExclusivo(Sender, caixas);
    for (const TAgrupamentoSimplificado& a : Familia) {
        // Read after MarcarExclusivo, so a grouping it has just cleared counts as unticked.
        // Ticking the creditor while the account and its "Simplificado" are ticked leaves the
        // account's "Simplificado" disabled and unticked; left ticked, it would still make
        // AlgumSimplificado answer true for the creditor report.
        a.Simplificado->SetEnabled(a.Agrupar->Checked());
        if (!a.Agrupar->Checked()) a.Simplificado->SetChecked(false);
    }
}

TAgrupamentoSimplificado CaixasAgrupamento(TFormMSelecRel& f, const char* nome, const char* nomeSimplificado,
                                           const char* texto, int x, int y, const char* textoSimplificado) {
    TAgrupamentoSimplificado a;
    a.Agrupar = CaixaSelecao(f, nome, x, y, texto, 230);
    // The second box starts 236 to the right, 6 past the 230 given to the first. The view compares
    // the characters, not the pointer, so the same caption from another literal also gets 100; a
    // different caption gets 160.
    a.Simplificado = CaixaSelecao(f, nomeSimplificado, x + 236, y, textoSimplificado,
                                  std::string_view(textoSimplificado) == "Simplificado" ? 100 : 160);
    // The pair starts with its grouping unticked, and from here on AplicarAgrupamento decides when
    // the box is enabled.
    a.Simplificado->SetEnabled(false);
    return a;
}

// Fills modulo with a module created without an owner, so the caller has to keep it and free it;
// the frame returned works over that same module and must not be used after it is gone.
TFrameFiltroFormaPagto* QuadroFormaPagto(TFormMSelecRel& f, TDMCadastro*& modulo, const char* titulo, int x, int y) {
    auto* dm = ui::New<TDMFormaPagamento>(nullptr, nullptr, true);
    modulo = dm;
    auto* q = ColocarFrame<TFrameFiltroFormaPagto>(f.SbSelecao, &f, "FrameFormaPagto", x, y);
    q->Inicializar(titulo, dm, "CODIGO", "SIGLA", "DESCRICAO", "00000");
    // Room for the longer captions.
    q->SetWidth(q->Width() + 40);
    // The code box, the description and the search button move right by the 40 the frame has just
    // gained, which leaves that space to the caption and keeps their distance to the right edge.
    // The casts give the list one element type, since the three controls are declared with types
    // of their own.
    for (ui::TControl* c : {static_cast<ui::TControl*>(q->edSigla), static_cast<ui::TControl*>(q->edDescricao),
                            static_cast<ui::TControl*>(q->btnPesquisar)})
        c->SetLeft(c->Left() + 40);
    return q;
}

// The module is borrowed, not owned: several filters of a window may share one, as the debtor and
// the indicator do in the received accounts. It has to exist before the call, while the frame
// itself is created with the window as its owner.
TFrameFiltroCampoEstrangeiro* QuadroPessoa(TFormMSelecRel& f, TDMCadastro* pessoas, const char* nome, const char* titulo,
                                           int x, int y) {
    auto* q = new TFrameFiltroCampoEstrangeiro(&f);
    q->Dispor(f.SbSelecao, nome, x, y, 400);
    q->Inicializar(titulo, pessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    return q;
}

// Created without an owner, so whoever calls this must pass the result to ui::Free, as both
// destructors below do.
TDMCadastro* NovoModuloPessoas() {
    auto* p = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    return p;
}

// One answer serves the whole family because the report takes a single SIMPLIFICADO flag.
// AplicarAgrupamento unticks the box of a grouping that is off, so a true here belongs to a
// grouping that is in force. An empty family gives false.
bool AlgumSimplificado(const std::vector<TAgrupamentoSimplificado>& familia) {
    return std::any_of(familia.begin(), familia.end(),
                       [](const TAgrupamentoSimplificado& a) { return a.Simplificado->Checked(); });
}

namespace {

// Takes the dates by value, so the members must already hold the validated period when this is
// called.
void datas(TParametroArray& p, const char* inicial, const char* final_, rtl::TDateTime i, rtl::TDateTime f) {
    AdicionarParametro(p, inicial, rtl::Variant::FromDate(i));
    AdicionarParametro(p, final_, rtl::Variant::FromDate(f));
}

}  // namespace

// ---- Paid accounts --------------------------------------------------------------------------

TFormSECtasPagas::TFormSECtasPagas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECtasPagas");
    SetCaption("Contas pagas - Seleção");
    SetClientWidth(920);
    SetClientHeight(520);
    PnOpcoes->SetVisible(true);
    auto* sb = SbSelecao;
    // The frame receives the addresses of FPagtoIni and FPagtoFin, and VisualizaImprime later
    // reads the period from those members rather than from the frame. The other date filters are
    // tied to their members in the same way.
    FramePagto = QuadroPeriodo(this, sb, "FramePagto", 8, 4, &FPagtoIni, &FPagtoFin);
    FramePagto->SetCaption("Data de pagamento");
    // y is the top of the next filter: the previous top plus the real height of the frame plus a
    // gap. A first frame 50 high would put the second at 4 + 50 + 6 = 60. A filter added in
    // between must advance y too, or the following ones overlap it.
    int y = 4 + FramePagto->Height() + 6;
    FrameVencto = FaixaDatas(this, sb, "FrameVencto", "Vencimento", 8, y, &FVenctoIni, &FVenctoFin, 20);
    y += FrameVencto->Height() + 6;
    FrameEmissao = FaixaDatas(this, sb, "FrameEmissao", "Emissão", 8, y, &FEmissaoIni, &FEmissaoFin, 20);
    y += FrameEmissao->Height() + 6;
    FrameLancamento = FaixaDatas(this, sb, "FrameLancamento", "Lançamento", 8, y, &FLanctoIni, &FLanctoFin, 20);
    y += FrameLancamento->Height() + 8;
    // Must come before QuadroPessoa, which hands the pointer on to the frame at once.
    FDMPessoas = NovoModuloPessoas();
    FrameCredor = QuadroPessoa(*this, FDMPessoas, "FrameCredor", "Credor", 8, y);
    y += FrameCredor->Height() + 6;
    // A second way to find the creditor: a payable may carry just a name in NOME_CREDOR, without a
    // registered person, and the code filter above has nothing to match there.
    FrameNomeCredor = QuadroFiltroCampo(this, sb, "FrameNomeCredor", "Credor:", "PAGAR", "NOME_CREDOR", 8, y, 300);
    y += FrameNomeCredor->Height() + 6;
    FrameFormaPagto = QuadroFormaPagto(*this, FDMFormaPagto, "Forma de pagto.", 8, y);
    y += FrameFormaPagto->Height() + 6;
    FrameDespesa = QuadroFiltroCampo(this, sb, "FrameDespesa", "Despesa:", "PAGAR", "DESPESA", 8, y, 300);
    y += FrameDespesa->Height() + 6;
    FrameGrupo = QuadroFiltroCampo(this, sb, "FrameGrupo", "Grupo:", "PAGAR", "GRUPO", 8, y, 300);
    y += FrameGrupo->Height() + 6;
    FrameCCusto = ColocarFrame<TFrameFiltroCCusto>(sb, this, "FrameCCusto", 8, y);
    y += FrameCCusto->Height() + 6;

    const int xd = 440;
    int yd = 4;
    auto* gbFornecedor = ui::Place<ui::TGroupBox>(sb, this, "gbFornecedor", xd, yd, 240, 44, "Fornecedor");
    chkCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkCooperado", 8, 4, 100, 17, "Cooperado");
    chkNaoCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkNaoCooperado", 120, 4, 110, 17, "Não-cooperado");
    yd += 52;
    FrameConta = ColocarFrame<TframeFiltroConta>(sb, this, "FrameConta", xd, yd);
    FrameConta->SetIncluirContaCaixa(true);
    yd += FrameConta->Height() + 6;
    FrameDestino = QuadroFiltroCampo(this, sb, "FrameDestino", "Destino", "COMPRAS", "DESTINO", xd, yd, 260, 300);
    yd += FrameDestino->Height() + 10;
    agFP = CaixasAgrupamento(*this, "chkAgruparFP", "chkSimplificadoFP", "Agrupar por forma de pagamento", xd, yd);
    yd += 22;
    agDespesaGrupo = CaixasAgrupamento(*this, "chkAgruparDespesaGrupo", "chkSimplificadoDespesaGrupo",
                                 "Agrupar por despesa/grupo", xd, yd);
    yd += 22;
    agCredor = CaixasAgrupamento(*this, "chkAgruparCredor", "chkSimplificadoCredor", "Agrupar por credor", xd, yd);
    yd += 22;
    agConta = CaixasAgrupamento(*this, "chkAgruparConta", "chkSimplificadoConta", "Agrupar por conta", xd, yd);
    yd += 22;
    // This box and the supplier type below stay outside familia(): they have no "Simplificado",
    // and ticking them does not clear the exclusive groupings, so they can be combined with one of
    // those.
    chkAgruparCCusto = CaixaSelecao(*this, "chkAgruparCCusto", xd, yd, "Agrupar por centro de custo", 230);
    yd += 22;
    chkAgruparTipoFornecedor =
        CaixaSelecao(*this, "chkAgruparTipoFornecedor", xd, yd, "Agrupar por tipo de fornecedor", 230);
    // Runs after the four pairs are filled, because familia() copies their pointers and an
    // unfilled pair would be null here. The handler asks for familia() again at the click instead
    // of keeping a reference to this loop's temporary vector.
    for (const TAgrupamentoSimplificado& a : familia())
        a.Agrupar->OnClick = [this](ui::TObject* s) { AplicarAgrupamento(s, familia()); };
    // Last on purpose: it touches the filters and boxes created above. Called from a constructor,
    // it runs this class's version even if a derived class overrides it.
    NovaSelecao();
}

// The two modules have no owner to release them. The frames are not freed here, since the window
// owns them.
TFormSECtasPagas::~TFormSECtasPagas() {
    ui::Free(FDMFormaPagto);
    ui::Free(FDMPessoas);
}

void TFormSECtasPagas::NovaSelecao() {
    for (TframeFiltroDataIniFin* f : {FramePagto, FrameVencto, FrameEmissao, FrameLancamento}) f->Limpar();
    FrameFormaPagto->Limpar();
    FrameDespesa->Limpar();
    FrameCredor->Limpar();
    FrameNomeCredor->Limpar();
    FrameGrupo->Limpar();
    FrameCCusto->Limpar();
    FrameConta->Limpar();
    FrameDestino->Limpar();
    // The account grouping keeps its state.
    for (ui::TCheckBox* c : {agFP.Agrupar, agDespesaGrupo.Agrupar, agCredor.Agrupar, chkAgruparCCusto,
                             chkAgruparTipoFornecedor})
        c->SetChecked(false);
    // The account is missing from the list above, so when ticked it survives the reset together
    // with its "Simplificado", while the other three pairs lose theirs. There is no clicked box,
    // hence the null Sender.
    AplicarAgrupamento(nullptr, familia());
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, at a moment when the frame may not be able to take
    // the focus yet, so it is asked first.
    if (FramePagto->CanFocus()) FramePagto->SetFocus();
}

void TFormSECtasPagas::VisualizaImprime(ui::TObject* Sender) {
    // The first period that fails stops the run with a plain return: no report is started, the
    // base method is not reached and the selection stays as typed. The date members are read just
    // after this loop, once the four periods have passed.
    for (TframeFiltroDataIniFin* f : {FramePagto, FrameVencto, FrameEmissao, FrameLancamento})
        if (!f->Validar(false, true)) return;
    TParametroArray p;
    datas(p, "PAGTO_INICIAL", "PAGTO_FINAL", FPagtoIni, FPagtoFin);
    datas(p, "VENCTO_INICIAL", "VENCTO_FINAL", FVenctoIni, FVenctoFin);
    datas(p, "EMISSAO_INICIAL", "EMISSAO_FINAL", FEmissaoIni, FEmissaoFin);
    datas(p, "LANCAMENTO_INICIAL", "LANCAMENTO_FINAL", FLanctoIni, FLanctoFin);
    // The code and the free name go as two separate parameters. The text filters are trimmed, so a
    // box holding nothing but spaces reaches the report as an empty text.
    AdicionarParametro(p, "CREDOR", rtl::Variant(FrameCredor->GetCodigo()));
    AdicionarParametro(p, "NOME_CREDOR", rtl::Variant(rtl::Trim(FrameNomeCredor->Text())));
    AdicionarParametro(p, "FORMA_PAGAMENTO", rtl::Variant(FrameFormaPagto->GetCodigo()));
    AdicionarParametro(p, "DESPESA", rtl::Variant(rtl::Trim(FrameDespesa->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(FrameGrupo->Text())));
    AdicionarParametro(p, "CCUSTO", rtl::Variant(FrameCCusto->GetCentroCusto()));
    AdicionarParametro(p, "COOPERADO", rtl::Variant(Marcado(chkCooperado)));
    AdicionarParametro(p, "NAO_COOPERADO", rtl::Variant(Marcado(chkNaoCooperado)));
    AdicionarParametro(p, "CONTA", rtl::Variant(FrameConta->CodigoConta));
    AdicionarParametro(p, "DESTINO", rtl::Variant(rtl::Trim(FrameDestino->Text())));
    AdicionarParametro(p, "AGRUPAR_FP", rtl::Variant(Marcado(agFP.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_DESPESA_GRUPO", rtl::Variant(Marcado(agDespesaGrupo.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_CCUSTO", rtl::Variant(Marcado(chkAgruparCCusto)));
    AdicionarParametro(p, "AGRUPAR_CREDOR", rtl::Variant(Marcado(agCredor.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_CONTA", rtl::Variant(Marcado(agConta.Agrupar)));
    // The report learns which grouping is on from the AGRUPAR_ parameters and learns here whether
    // it is shortened; the pair itself is not named.
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(AlgumSimplificado(familia()) ? 1 : 0));
    AdicionarParametro(p, "AGRUPAR_TIPO_FORNECEDOR", rtl::Variant(Marcado(chkAgruparTipoFornecedor)));
    // Orientation 1 is the landscape page and picks the second template; other values use the
    // first. Both receive the same parameters.
    ExecutarRelatorio(Sender, Orientacao() == 1 ? "CtasPagas2" : "CtasPagas1", p);
    // Reached after the report has run, so an early return or an exception above leaves the
    // selection untouched.
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Received accounts ----------------------------------------------------------------------

namespace {
// Read twice: the constructor takes the captions from it and VisualizaImprime sends it to the
// report. The captions are set once, so a changed setting shows in the next window opened.
constexpr const char* ChaveTipoFP = "relatorios.contas_recebidas.tipo_fp";
constexpr const char* ChaveQuebrarLinhas = "relatorios.contas_recebidas.quebrar_linhas";
}  // namespace

TFormSECtasRecebidas::TFormSECtasRecebidas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECtasRecebidas");
    SetCaption("Contas recebidas - Seleção");
    SetClientWidth(1000);
    SetClientHeight(600);
    PnOpcoes->SetVisible(true);
    auto* sb = SbSelecao;
    FrameRecebimento = QuadroPeriodo(this, sb, "FrameRecebimento", 8, 4, &FRecIni, &FRecFin);
    FrameRecebimento->SetCaption("Data do recebimento");
    FrameRecebimento->lblData->SetLeft(0);
    int y = 4 + FrameRecebimento->Height() + 6;
    FrameLancto = FaixaDatas(this, sb, "FrameLancto", "Lançamento:", 8, y, &FLanctoIni, &FLanctoFin, 20);
    y += FrameLancto->Height() + 6;
    FrameVencto = FaixaDatas(this, sb, "FrameVencto", "Vencimento:", 8, y, &FVenctoIni, &FVenctoFin, 20);
    y += FrameVencto->Height() + 6;
    FrameEmissao = FaixaDatas(this, sb, "FrameEmissao", "Emissão:", 8, y, &FEmissaoIni, &FEmissaoFin, 20);
    y += FrameEmissao->Height() + 6;
    FrameCredito = FaixaDatas(this, sb, "FrameCredito", "Crédito:", 8, y, &FCreditoIni, &FCreditoFin, 20);
    y += FrameCredito->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblNumDoc", 8, y + 4, 90, 13, "Nº documento:");
    edNumDoc = ui::Place<ui::TEdit>(sb, this, "edNumDoc", 100, y, 100, 21);
    edNumDoc->SetMaxLength(11);
    ui::Place<ui::TLabel>(sb, this, "lblNumPedido", 214, y + 4, 70, 13, "Nº pedido:");
    edNumPedido = ui::Place<TEdicaoNumero>(sb, this, "edNumPedido", 286, y, 90, 21);
    // Just the display is padded, 91001 showing as 0091001; VisualizaImprime sends the number
    // itself.
    edNumPedido->SetDisplayFormat("0000000");
    y += 30;
    // One module serves both the debtor and the indicator filter, so it is freed once.
    FDMPessoas = NovoModuloPessoas();
    FrameDevedor = QuadroPessoa(*this, FDMPessoas, "FrameDevedor", "Devedor", 8, y);
    y += FrameDevedor->Height() + 6;
    FrameResponsavel = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameResponsavel", 8, y);
    FrameResponsavel->SetCaption("Responsável");
    FrameResponsavel->SetLiberado(true);
    FrameResponsavel->AlargarRotulo(12);
    y += FrameResponsavel->Height() + 6;
    // 0 means the document type of the title; other values, and the default 1, mean the payment
    // method of the receipt. The same filter frame and grouping pair serve both meanings, and just
    // the captions change.
    const bool tipoDocumento = LerConfiguracaoInt(ChaveTipoFP, 1, true) == 0;
    const std::string tituloFP = tipoDocumento ? "Tipo de documento" : "Forma de pagamento";
    FrameFormaPagto = QuadroFormaPagto(*this, FDMFormaPagto, tituloFP.c_str(), 8, y);
    y += FrameFormaPagto->Height() + 6;
    FrameCobrador = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameCobrador", 8, y);
    FrameCobrador->SetCaption("Cobrador");
    FrameCobrador->SetLiberado(true);
    y += FrameCobrador->Height() + 6;
    FrameIndicador = QuadroPessoa(*this, FDMPessoas, "FrameIndicador", "Indicador", 8, y);
    y += FrameIndicador->Height() + 6;
    FrameVendedores = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameVendedores", 8, y);
    // The frame works on the window's own vector, which VisualizaImprime turns into
    // LISTA_VENDEDORES; FVendedores must therefore stay at the same address while the frame
    // exists.
    FrameVendedores->Funcionarios = &FVendedores;
    FrameVendedores->SetCaption("Vendedor");

    const int xd = 460;
    int yd = 4;
    FrameConta = ColocarFrame<TframeFiltroConta>(sb, this, "FrameConta", xd, yd);
    FrameConta->SetIncluirContaCaixa(true);
    yd += FrameConta->Height() + 6;
    FrameReceita = QuadroFiltroCampo(this, sb, "FrameReceita", "Receita", "RECEBER", "RECEITA", xd, yd, 260);
    yd += FrameReceita->Height() + 6;
    FrameGrupo = QuadroFiltroCampo(this, sb, "FrameGrupo", "Grupo", "RECEBER", "GRUPO", xd, yd, 260);
    yd += FrameGrupo->Height() + 6;
    FrameCCusto = ColocarFrame<TFrameFiltroCCusto>(sb, this, "FrameCCusto", xd, yd);
    yd += FrameCCusto->Height() + 8;
    // Fills chkRelacionamento, which NovaSelecao ticks at the end of this constructor and
    // VisualizaImprime checks.
    gbRelacionamento = GrupoRelacionamentos(this, sb, xd, yd, chkRelacionamento);
    yd += 74;
    agReceitaGrupo = CaixasAgrupamento(*this, "chkAgruparReceitaGrupo", "chkSimplificadoReceitaGrupo",
                                 "Agrupar por receita/grupo", xd, yd);
    yd += 22;
    agDevedor = CaixasAgrupamento(*this, "chkAgruparDevedor", "chkSimplificadoDevedor", "Agrupar por devedor", xd, yd);
    yd += 22;
    agCobrador = CaixasAgrupamento(*this, "chkAgruparCobrador", "chkSimplificadoCobrador", "Agrupar por cobrador", xd, yd);
    yd += 22;
    agConta = CaixasAgrupamento(*this, "chkAgruparConta", "chkSimplificadoConta", "Agrupar por conta", xd, yd);
    yd += 22;
    // The caption follows the setting: "Forma de pagamento" becomes "Agrupar por forma de
    // pagamento". The joined string is a temporary that lives until the call ends, long enough for
    // c_str().
    agFPV = CaixasAgrupamento(*this, "chkAgruparFPV", "chkSimplificadoFPV",
                        ("Agrupar por " + rtl::LowerCase(tituloFP)).c_str(), xd, yd);
    yd += 22;
    agVendedor = CaixasAgrupamento(*this, "chkAgruparVendedor", "chkSimplificadoVendedor", "Agrupar por vendedor", xd, yd);
    yd += 22;
    agIndicador =
        CaixasAgrupamento(*this, "chkAgruparIndicador", "chkSimplificadoIndicador", "Agrupar por indicador", xd, yd);
    yd += 22;
    chkAgruparCCusto = CaixaSelecao(*this, "chkAgruparCCusto", xd, yd, "Agrupar por centro de custo", 230);
    for (const TAgrupamentoSimplificado& a : familia())
        a.Agrupar->OnClick = [this](ui::TObject* s) { AplicarAgrupamento(s, familia()); };
    NovaSelecao();
}

TFormSECtasRecebidas::~TFormSECtasRecebidas() {
    ui::Free(FDMFormaPagto);
    ui::Free(FDMPessoas);
}

// Passing false leaves the window in a state VisualizaImprime refuses until at least one
// relationship is ticked again.
void TFormSECtasRecebidas::MenuRelacionamentoClick(bool Marcar) {
    for (ui::TCheckBox* c : chkRelacionamento) c->SetChecked(Marcar);
}

void TFormSECtasRecebidas::NovaSelecao() {
    for (TframeFiltroDataIniFin* f : {FrameRecebimento, FrameLancto, FrameVencto, FrameEmissao, FrameCredito})
        f->Limpar();
    edNumDoc->Clear();
    edNumPedido->Limpar();
    FrameReceita->Limpar();
    FrameGrupo->Limpar();
    FrameCCusto->Limpar();
    FrameDevedor->Limpar();
    FrameVendedores->Limpar();
    FrameFormaPagto->Limpar();
    FrameResponsavel->Limpar();
    FrameCobrador->Limpar();
    FrameIndicador->Limpar();
    FrameConta->Limpar();
    // Unlike the paid accounts, the account grouping is cleared here too. With the whole family
    // unticked, the next call disables and unticks every "Simplificado".
    for (const TAgrupamentoSimplificado& a : familia()) a.Agrupar->SetChecked(false);
    AplicarAgrupamento(nullptr, familia());
    chkAgruparCCusto->SetChecked(false);
    MenuRelacionamentoClick(true);
    TFormMSelecRel::NovaSelecao();
    if (FrameRecebimento->CanFocus()) FrameRecebimento->SetFocus();
}

void TFormSECtasRecebidas::VisualizaImprime(ui::TObject* Sender) {
    for (TframeFiltroDataIniFin* f : {FrameRecebimento, FrameLancto, FrameVencto, FrameEmissao, FrameCredito})
        if (!f->Validar(false, true)) return;
    // Thrown before a parameter is collected, so nothing is printed and the selection stays. The
    // test is also true for an empty list of boxes.
    if (std::none_of(chkRelacionamento.begin(), chkRelacionamento.end(), [](ui::TCheckBox* c) { return c->Checked(); }))
        throw rtl::Exception("Selecione ao menos um tipo de relacionamento do devedor");
    TParametroArray p;
    datas(p, "RECBTO_INICIAL", "RECBTO_FINAL", FRecIni, FRecFin);
    datas(p, "LANCTO_INICIAL", "LANCTO_FINAL", FLanctoIni, FLanctoFin);
    datas(p, "VENCTO_INICIAL", "VENCTO_FINAL", FVenctoIni, FVenctoFin);
    datas(p, "EMISSAO_INICIAL", "EMISSAO_FINAL", FEmissaoIni, FEmissaoFin);
    datas(p, "CREDITO_INICIAL", "CREDITO_FINAL", FCreditoIni, FCreditoFin);
    // Tells the report whose code FORMA_PAGAMENTO and AGRUPAR_FP refer to. A title registered with
    // method 9103 and received with 9101 is grouped under 9103 when this is 0.
    AdicionarParametro(p, "TIPO_FP", rtl::Variant(LerConfiguracaoInt(ChaveTipoFP, 1, true)));
    AdicionarParametro(p, "FORMA_PAGAMENTO", rtl::Variant(FrameFormaPagto->GetCodigo()));
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "RESPONSAVEL", rtl::Variant(FrameResponsavel->GetCodigo()));
    AdicionarParametro(p, "NUMDOC", rtl::Variant(rtl::Trim(edNumDoc->Text())));
    AdicionarParametro(p, "NUMPEDIDO", rtl::Variant(static_cast<int>(edNumPedido->Valor())));
    AdicionarParametro(p, "RECEITA", rtl::Variant(rtl::Trim(FrameReceita->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(FrameGrupo->Text())));
    AdicionarParametro(p, "CCUSTO", rtl::Variant(FrameCCusto->GetCentroCusto()));
    // The report calls the debtor CLIENTE, here and in AGRUPAR_CLIENTE below.
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameDevedor->GetCodigo()));
    AdicionarParametro(p, "COBRADOR", rtl::Variant(FrameCobrador->GetCodigo()));
    AdicionarParametro(p, "INDICADOR", rtl::Variant(FrameIndicador->GetCodigo()));
    AdicionarParametro(p, "CONTA", rtl::Variant(FrameConta->CodigoConta));
    ParametrosRelacionamentos(p, chkRelacionamento);
    AdicionarParametro(p, "AGRUPAR_FP", rtl::Variant(Marcado(agFPV.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_COBRADOR", rtl::Variant(Marcado(agCobrador.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_CONTA", rtl::Variant(Marcado(agConta.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(agDevedor.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_RECEITA_GRUPO", rtl::Variant(Marcado(agReceitaGrupo.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_CCUSTO", rtl::Variant(Marcado(chkAgruparCCusto)));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(agVendedor.Agrupar)));
    AdicionarParametro(p, "AGRUPAR_INDICADOR", rtl::Variant(Marcado(agIndicador.Agrupar)));
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(AlgumSimplificado(familia()) ? 1 : 0));
    AdicionarParametro(p, "QUEBRAR_LINHAS", rtl::Variant(LerConfiguracaoBool(ChaveQuebrarLinhas, true, true) ? 1 : 0));
    ExecutarRelatorio(Sender, Orientacao() == 1 ? "CtasRecebidas2" : "CtasRecebidas1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
