/*
 * Builds the selection windows of the purchase, entry, order and stock reports and turns the
 * user's choices into named report parameters. Each constructor lays out its controls, binds
 * period frames and some filters to fields of the form, and ends by calling NovaSelecao, which
 * sets the starting values. VisualizaImprime checks the input where there is a period, fills a
 * TParametroArray, runs the report through ExecutarRelatorio and then hands over to the base
 * class. Two windows also share TListaEntradas, a grid-backed list of entry numbers.
 * RegistrarRelatoriosCompras ties the windows to the names they are opened by.
 */
#include "business/reports/RelatoriosCompras.h"

#include <algorithm>

#include "business/products/filtroProdutos.h"
#include "business/products/TiposProduto.h"
#include "business/products/filtroSecao.h"
#include "business/purchases/TiposEntrada.h"
#include "business/purchases/filtroCompra.h"
#include "business/reports/FiltrosRelatorios.h"
#include "business/reports/RelatoriosCheques.h"
#include "business/reports/RelatoriosContas.h"
#include "business/reports/RelatoriosMovimentos.h"
#include "business/reports/RelatoriosPagar.h"
#include "business/reports/UnitSEFiscais.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Relatorios.h"
#include "framework/filtroCampo.h"
#include "framework/filtroColecaoIniFin.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/db/IBSQL.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "registers/Pessoas2Dados.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

// The positions matter as much as the texts: 0 is every entry, 1 is the purchases and from 2 on
// there is one item for each type. ParametrosTipoEntrada and listaTiposEntrada both decide by
// these positions, so a new fixed item has to be matched in both. The list is cleared first, so
// filling the same combo twice gives no duplicates.
void PreencherTiposEntrada(ui::TComboBox& Combo) {
    Combo.Items().Clear();
    Combo.Items().Add("(Todas as entradas)");
    Combo.Items().Add("(Compras)");
    // Starts one past the purchase order and stops before the draft, so neither is offered. A type
    // added between those two enum values shows up here without further work. The text must begin
    // with the code, since the code is later cut back out of it.
    for (int t = teaPedidoCompra + 1; t < teaRascunho; ++t)
        Combo.Items().Add(CodigoTipoEntrada(t) + " - " + NomeTipoEntradaPorTipo(t));
}

// Adds exactly two parameters, TIPO first and temTIPO second. TFormSEEntradasTipoProd picks them
// up by index 0 and 1, so the order is part of the contract.
void ParametrosTipoEntrada(TParametroArray& P, const ui::TComboBox& Combo) {
    // ItemIndex is -1 when nothing is chosen; raising it to 0 treats that as all entries and keeps
    // the index into Items valid.
    const int i = std::max(0, Combo.ItemIndex());
    // An item that starts with "CP - " yields "CP". The two fixed items yield "(T" and "(C", which
    // are not codes, so TIPO holds a real code only when temTIPO is 1.
    AdicionarParametro(P, "TIPO", rtl::Variant(Combo.Items()[i].substr(0, 2)));
    // -1 stands for every entry, 0 for the purchases as a group and 1 for the single type in TIPO.
    AdicionarParametro(P, "temTIPO", rtl::Variant(i == 0 ? -1 : i == 1 ? 0 : 1));
}

namespace {

// Leaves the combo without a chosen item; the NovaSelecao of each window selects item 0
// afterwards. The list-only style keeps the user from typing free text, so the item position is
// enough to tell the choice.
ui::TComboBox* comboTiposEntrada(TFormMSelecRel& f, int x, int y) {
    ui::Place<ui::TLabel>(f.SbSelecao, &f, "lblTipoEntrada", x, y + 4, 100, 13, "Tipo de entrada:");
    auto* c = ui::Place<ui::TComboBox>(f.SbSelecao, &f, "cbTipoEntrada", x + 104, y, 240, 21);
    c->SetStyle(ui::csDropDownList);
    PreencherTiposEntrada(*c);
    return c;
}

// The editor takes nome as its component name and the label takes the same name with "lbl" in
// front, so one call creates two components. The editor starts 114 pixels right of x, which
// callers must allow for when they put a second field on the same row.
TEdicaoNumero* numero(TFormMSelecRel& f, const char* nome, const char* rotulo, const char* formato, int x, int y,
                      int largura = 90) {
    ui::Place<ui::TLabel>(f.SbSelecao, &f, (std::string("lbl") + nome).c_str(), x, y + 4, 110, 13, rotulo);
    auto* e = ui::Place<TEdicaoNumero>(f.SbSelecao, &f, nome, x + 114, y, largura, 21);
    e->SetDisplayFormat(formato);
    return e;
}

// The height follows the number of items: two give 20 + 40 = 60 and three give 20 + 60 = 80. The
// constructors repeat that 60 or 80 when they work out where the next row starts, so changing the
// formula or adding an item means changing them too.
ui::TRadioGroup* tipoRelatorio(TFormMSelecRel& f, int x, int y, std::initializer_list<const char*> itens) {
    auto* r = ui::Place<ui::TRadioGroup>(f.SbSelecao, &f, "RGTipoRel", x, y, 180, 20 + 20 * static_cast<int>(itens.size()),
                                         "Tipo do relatório");
    for (const char* i : itens) r->Items().Add(i);
    return r;
}

// Creates the people module, hands it back through modulo and ties a lookup frame to it. The frame
// belongs to the form, but the module has to be freed by the form's destructor. The pointer is
// overwritten without freeing what it held, so call this once for each pointer.
TFrameFiltroCampoEstrangeiro* remetente(TFormMSelecRel& f, TDMCadastro*& modulo, bool mostrarInativos, int y) {
    auto* pessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    // Set before the frame is initialised with the module, so the lookup starts out with the right
    // set of people. Only the by-period window passes false.
    pessoas->FMostrarInativos = mostrarInativos;
    modulo = pessoas;
    auto* q = new TFrameFiltroCampoEstrangeiro(&f);
    q->Dispor(f.SbSelecao, "FrameRemetente", 8, y, 400);
    q->Inicializar("Remetente", pessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    return q;
}

}  // namespace

// ---- By sender ------------------------------------------------------------------------------

TFormSEComprasFornec::TFormSEComprasFornec(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEComprasFornec");
    SetCaption("Entradas/compras por remetente - Seleção");
    SetClientWidth(700);
    SetClientHeight(380);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    // Both radio buttons sit on the same parent, which makes them exclude each other; they choose
    // the date that the period applies to.
    chkDataEntrada = ui::Place<ui::TRadioButton>(sb, this, "chkDataEntrada", 230, 10, 140, 17, "Data de entrada");
    chkDataFatura = ui::Place<ui::TRadioButton>(sb, this, "chkDataFatura", 230, 32, 140, 17, "Data da fatura");
    RGTipoRel = tipoRelatorio(*this, 390, 4, {"Completo", "Simplificado", "Apenas totais"});
    RGTipoRel->OnClick = [this](ui::TObject*) { RGTipoRelClick(); };
    // The first row is shared by the period frame and the report type group, so the next row
    // starts below the taller one. With a frame 70 high and the group of three items at 80, y
    // becomes 4 + 80 + 6 = 90.
    int y = 4 + std::max(FramePeriodo->Height(), 80) + 6;
    FrameRemetente = remetente(*this, FDMPessoas, true, y);
    y += FrameRemetente->Height() + 6;
    FrameDestino = QuadroFiltroCampo(this, sb, "FrameDestino", "Destino", "COMPRAS", "DESTINO", 8, y, 260);
    chkAgruparDestino = CaixaSelecao(*this, "chkAgruparDestino", 290, y + 18, "Agrupar por destino");
    y += FrameDestino->Height() + 6;
    FramePedido = ColocarFrame<TFrameFiltroCompra>(sb, this, "FramePedido", 8, y);
    y += FramePedido->Height() + 6;
    edNotaFiscal = numero(*this, "edNotaFiscal", "Nota fiscal nº:", "#########0", 8, y);
    y += 28;
    cbTipoEntrada = comboTiposEntrada(*this, 8, y);
    y += 30;
    chkMostrarParcelamento = CaixaSelecao(*this, "chkMostrarParcelamento", 8, y, "Mostrar parcelamento");
    NovaSelecao();
}

// Releases the module that remetente created. FrameRemetente was initialised with it, so nothing
// may use the lookup after this point.
TFormSEComprasFornec::~TFormSEComprasFornec() { ui::Free(FDMPessoas); }

// Totals only (item 2) has no use for destination or instalments, so their controls are emptied as
// well as disabled. Emptying is needed because VisualizaImprime reads them without asking whether
// they are enabled. Going back to a listing enables them again but does not bring back the earlier
// choices.
void TFormSEComprasFornec::RGTipoRelClick() {
    const bool listagem = RGTipoRel->ItemIndex() != 2;
    if (!listagem) {
        FrameDestino->Limpar();
        chkAgruparDestino->SetChecked(false);
        chkMostrarParcelamento->SetChecked(false);
    }
    FrameDestino->SetEnabled(listagem);
    chkAgruparDestino->SetEnabled(listagem);
    chkMostrarParcelamento->SetEnabled(listagem);
}

void TFormSEComprasFornec::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameRemetente->Limpar();
    FrameDestino->Limpar();
    FramePedido->Limpar();
    edNotaFiscal->Limpar();
    cbTipoEntrada->SetItemIndex(0);
    chkDataEntrada->SetChecked(true);
    chkAgruparDestino->SetChecked(false);
    chkMostrarParcelamento->SetChecked(false);
    RGTipoRel->SetItemIndex(0);
    // Called outright so that the controls that depend on the report type are enabled again for
    // item 0, whether or not setting the index from code raises a click.
    RGTipoRelClick();
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, before the window is shown, and focusing a control
    // that cannot take the focus raises an error. The test makes the same method usable in both
    // situations.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEComprasFornec::VisualizaImprime(ui::TObject* Sender) {
    const int tipo = RGTipoRel->ItemIndex();
    // No choice gives -1 and is refused here. After this line tipo is 0, 1 or 2, which the choice
    // of report name below relies on.
    if (tipo < 0 || tipo > 2) throw rtl::Exception("Tipo de relatório inválido");
    // A refused period ends the method quietly: no report runs and the base method is not called.
    if (!FramePeriodo->Validar(true, true)) return;
    // Trimmed first, so a destination made only of blanks counts as none and sends temDESTINO as
    // 0.
    const std::string destino = rtl::Trim(FrameDestino->Text());
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "REMETENTE", rtl::Variant(FrameRemetente->GetCodigo()));
    AdicionarParametro(p, "NUMPEDIDO", rtl::Variant(FramePedido->GetNumero()));
    AdicionarParametro(p, "NOTAFISCAL", rtl::Variant(static_cast<int>(edNotaFiscal->Valor())));
    // The destination typed filters the entries.
    AdicionarParametro(p, "temDESTINO", rtl::Variant(destino.empty() ? 0 : 1));
    AdicionarParametro(p, "DESTINO", rtl::Variant(destino));
    // This window has no control number field and no grouping by it, so both parameters go out as
    // the constant 0. The by-period window fills parameters of the same names from its own
    // controls.
    AdicionarParametro(p, "CONTROLE", rtl::Variant(0));
    ParametrosTipoEntrada(p, *cbTipoEntrada);
    // 0 is the entry date, 1 the invoice date and -1 neither. NovaSelecao ticks the entry date, so
    // 0 is what an untouched window sends.
    AdicionarParametro(p, "TIPO_DATA",
                       rtl::Variant(chkDataEntrada->Checked() ? 0 : chkDataFatura->Checked() ? 1 : -1));
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(tipo));
    AdicionarParametro(p, "MOSTRAR_PARCELAMENTO", rtl::Variant(Marcado(chkMostrarParcelamento)));
    AdicionarParametro(p, "AGRUPAR_DESTINO", rtl::Variant(Marcado(chkAgruparDestino)));
    AdicionarParametro(p, "AGRUPAR_CONTROLE", rtl::Variant(0));
    // Complete and simplified share one report and differ only by TIPO_RELATORIO 0 or 1; the
    // totals have a report of their own.
    ExecutarRelatorio(Sender, tipo == 2 ? "EntradasRemte2" : "EntradasRemte1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By product -----------------------------------------------------------------------------

TFormSEComprasProduto::TFormSEComprasProduto(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEComprasProduto");
    SetCaption("Entradas/Compras por Produto - Seleção");
    SetClientWidth(700);
    SetClientHeight(500);
    auto* sb = SbSelecao;
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 8, 4, &FDataInicial, &FDataFinal);
    RGTipoRel = tipoRelatorio(*this, 390, 4, {"Completo", "Simplificado"});
    int y = 4 + std::max(frameFiltroDataIniFin->Height(), 60) + 6;
    edNumPedido = numero(*this, "edNumPedido", "Pedido nº:", "0000000", 8, y);
    edNotaFiscal = numero(*this, "edNotaFiscal", "Nota Fiscal nº:", "#########0", 240, y);
    y += 28;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // The frame gets the address of FProdutos, so frame and form work on one list and
    // VisualizaImprime can read it directly. The field must live as long as the frame does.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "frameFiltroSecao", 8, y);
    // Binds the section filter to a field of the form, though the report parameter is taken from
    // GetCodigo on the frame.
    frameFiltroSecao->SetVariavel(&FSecao);
    chkAgruparSecao = CaixaSelecao(*this, "chkAgruparSecao", 450, y + 2, "Agrupar", 100);
    y += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "frameFiltroFornecedor", 8, y);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    chkAgruparFornecedor = CaixaSelecao(*this, "chkAgruparFornecedor", 450, y + 2, "Agrupar", 100);
    y += frameFiltroFornecedor->Height() + 8;
    cbTipoEntrada = comboTiposEntrada(*this, 8, y);
    y += 30;
    ui::Place<ui::TLabel>(sb, this, "lblNumeroSerie", 8, y + 4, 80, 13, "Nº de série:");
    edNumeroSerie = ui::Place<ui::TEdit>(sb, this, "edNumeroSerie", 92, y, 150, 21);
    edNumeroSerie->SetMaxLength(20);
    ui::Place<ui::TLabel>(sb, this, "lblChassi", 256, y + 4, 50, 13, "Chassi:");
    edChassi = ui::Place<ui::TEdit>(sb, this, "edChassi", 306, y, 150, 21);
    edChassi->SetMaxLength(17);
    y += 28;
    chkMostrarSeriacao = CaixaSelecao(*this, "chkMostrarSeriacao", 8, y, "Mostrar detalhes de seriação", 220);
    // Section and supplier grouping exclude each other. The handler passes on the box that was
    // clicked together with the whole pair, so MarcarExclusivo can tell which one to keep. The
    // lambda captures only the form and not the loop variable, which is gone by the time of a
    // click.
    for (ui::TCheckBox* c : {chkAgruparSecao, chkAgruparFornecedor})
        c->OnClick = [this](ui::TObject* s) { MarcarExclusivo(s, {chkAgruparSecao, chkAgruparFornecedor}); };
    NovaSelecao();
}

// Runs from the constructor too, so every control it touches must already exist when the
// constructor makes that last call.
void TFormSEComprasProduto::NovaSelecao() {
    frameFiltroDataIniFin->Limpar();
    edNumPedido->Limpar();
    edNotaFiscal->Limpar();
    FrameProdutos->Limpar();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    chkAgruparSecao->SetChecked(false);
    chkAgruparFornecedor->SetChecked(false);
    RGTipoRel->SetItemIndex(0);
    cbTipoEntrada->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (frameFiltroDataIniFin->CanFocus()) frameFiltroDataIniFin->SetFocus();
}

void TFormSEComprasProduto::VisualizaImprime(ui::TObject* Sender) {
    if (!frameFiltroDataIniFin->Validar(true, true)) return;
    // Both texts are trimmed once and used twice, for the value and for its tem flag. A serial
    // number of "  A1 " goes out as "A1" with the flag 1, while blanks alone give the flag 0.
    const std::string serie = rtl::Trim(edNumeroSerie->Text()), chassi = rtl::Trim(edChassi->Text());
    TParametroArray p;
    AdicionarParametro(p, "MOSTRAR_SERIACAO", rtl::Variant(Marcado(chkMostrarSeriacao)));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "NUMPEDIDO", rtl::Variant(static_cast<int>(edNumPedido->Valor())));
    AdicionarParametro(p, "NOTAFISCAL", rtl::Variant(static_cast<int>(edNotaFiscal->Valor())));
    // Reads the list that the product frame maintains through its pointer to FProdutos.
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(frameFiltroFornecedor->GetCodigo()));
    AdicionarParametro(p, "SECAO", rtl::Variant(frameFiltroSecao->GetCodigo()));
    AdicionarParametro(p, "NUMERO_SERIE", rtl::Variant(serie));
    AdicionarParametro(p, "temNUMERO_SERIE", rtl::Variant(serie.empty() ? 0 : 1));
    AdicionarParametro(p, "CHASSI", rtl::Variant(chassi));
    AdicionarParametro(p, "temCHASSI", rtl::Variant(chassi.empty() ? 0 : 1));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    ParametrosTipoEntrada(p, *cbTipoEntrada);
    // Only item 1 picks the simplified report; anything else, including no choice at all, falls to
    // the complete one.
    const std::string modelo = RGTipoRel->ItemIndex() == 1 ? "EntradasProduto2" : "EntradasProduto1";
    // Passes a function and not a report name, because this report needs a user function
    // registered before it runs. The lambda holds modelo and p by reference, so it may be called
    // only while this method is still running.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // Comes before the run, so that a handler is in place when the report calls SimpleRoundTo,
        // the name declared in funcoes below.
        DMRelatorio().SetOnUserFunction(FuncaoArredondamento);
        TFuncaoArray funcoes;
        AdicionarFuncao(funcoes, "SimpleRoundTo", {});
        DMRelatorio().ExecutarComFuncoes(modelo, p, funcoes, visualizar, 1, false, {});
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By period ------------------------------------------------------------------------------

TFormSEComprasPeriodo::TFormSEComprasPeriodo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEComprasPeriodo");
    SetCaption("Entradas/Compras por período - Seleção");
    SetClientWidth(700);
    SetClientHeight(360);
    auto* sb = SbSelecao;
    // The panel is not built here, only made visible. This is the one window in the group that
    // offers the page orientation, and so the one that reads and stores it.
    PnOpcoes->SetVisible(true);
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    RGTipoRel = tipoRelatorio(*this, 390, 4, {"Completo", "Simplificado"});
    int y = 4 + std::max(FramePeriodo->Height(), 60) + 6;
    // The false leaves inactive people out of this lookup, unlike the other windows that call the
    // same helper.
    FrameRemetente = remetente(*this, FDMPessoas, false, y);
    y += FrameRemetente->Height() + 6;
    edNumPedido = numero(*this, "edNumPedido", "Nº pedido:", "0000000", 8, y);
    edNotaFiscal = numero(*this, "edNotaFiscal", "Nº da nota fiscal:", "#########0", 240, y);
    y += 28;
    edControle = numero(*this, "edControle", "Controle:", "#########0", 8, y);
    chkAgruparControle = CaixaSelecao(*this, "chkAgruparControle", 240, y + 2, "Agrupar por controle");
    y += 30;
    cbTipoEntrada = comboTiposEntrada(*this, 8, y);
    y += 30;
    chkMostrarParcelamento = CaixaSelecao(*this, "chkMostrarParcelamento", 8, y, "Mostrar parcelamento");
    NovaSelecao();
}

// The module came from remetente, so this window has to release it.
TFormSEComprasPeriodo::~TFormSEComprasPeriodo() { ui::Free(FDMPessoas); }

void TFormSEComprasPeriodo::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameRemetente->Limpar();
    for (TEdicaoNumero* e : {edNumPedido, edNotaFiscal, edControle}) e->Limpar();
    chkAgruparControle->SetChecked(false);
    RGTipoRel->SetItemIndex(0);
    chkMostrarParcelamento->SetChecked(false);
    cbTipoEntrada->SetItemIndex(0);
    // Restores the orientation used last time. The clamp keeps a hand-edited file from giving an
    // index the code does not handle: 5 becomes 1 and -3 becomes 0.
    cbOrientacao->SetItemIndex(std::clamp(GetIniFile().ReadInteger("TFormSEComprasPeriodo", "Orientacao", 0), 0, 1));
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEComprasPeriodo::VisualizaImprime(ui::TObject* Sender) {
    // Nothing is stored when the period is refused, since the orientation is written only at the
    // end.
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "NUMPEDIDO", rtl::Variant(static_cast<int>(edNumPedido->Valor())));
    AdicionarParametro(p, "NOTAFISCAL", rtl::Variant(static_cast<int>(edNotaFiscal->Valor())));
    AdicionarParametro(p, "CONTROLE", rtl::Variant(static_cast<int>(edControle->Valor())));
    AdicionarParametro(p, "REMETENTE", rtl::Variant(FrameRemetente->GetCodigo()));
    ParametrosTipoEntrada(p, *cbTipoEntrada);
    AdicionarParametro(p, "AGRUPAR_CONTROLE", rtl::Variant(Marcado(chkAgruparControle)));
    // Compares with 1 and does not send the index itself, so a group without a choice gives 0 and
    // not -1.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(RGTipoRel->ItemIndex() == 1 ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_PARCELAMENTO", rtl::Variant(Marcado(chkMostrarParcelamento)));
    // Read once, so the report that runs and the value stored for next time agree.
    const int orientacao = Orientacao();
    // The orientation picks between two separate reports; the complete or simplified choice
    // travels in TIPO_RELATORIO instead.
    ExecutarRelatorio(Sender, orientacao == 1 ? "EntradasPeriodo2" : "EntradasPeriodo1", p);
    // Written after the report, so an exception while it runs leaves the previously stored
    // orientation alone.
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteInteger("TFormSEComprasPeriodo", "Orientacao", orientacao);
    // Flushes the change to the file; the write above may still be held in memory.
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Purchase orders ------------------------------------------------------------------------

TFormSEPedCompra::TFormSEPedCompra(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEPedCompra");
    SetCaption("Pedido de compra - Seleção");
    SetClientWidth(600);
    SetClientHeight(260);
    auto* sb = SbSelecao;
    edNumPedido = numero(*this, "edNumPedido", "Pedido nº:", "0000000", 8, 4);
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 34, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data do pedido");
    int y = 34 + FramePeriodo->Height() + 6;
    // Reuses the sender lookup for the supplier, so the component is called FrameRemetente and
    // labelled "Remetente" although the form keeps it in FrameFornecedor and sends its code as
    // FORNECEDOR. The true lets inactive suppliers be picked, as orders may refer to them.
    FrameFornecedor = remetente(*this, FDMPessoas, true, y);
    y += FrameFornecedor->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    // The salesperson lookup serves here to choose the person responsible for the order, and its
    // code goes out as RESPONSAVEL. The new caption is longer, hence the wider label on the next
    // line.
    FrameVendedor->SetCaption("Responsável");
    FrameVendedor->AlargarRotulo(12);
    NovaSelecao();
}

// Releases the people module behind the supplier lookup.
TFormSEPedCompra::~TFormSEPedCompra() { ui::Free(FDMPessoas); }

void TFormSEPedCompra::NovaSelecao() {
    edNumPedido->Limpar();
    FramePeriodo->Limpar();
    FrameFornecedor->Limpar();
    FrameVendedor->Limpar();
    TFormMSelecRel::NovaSelecao();
    // The order number comes first in this window, so it takes the focus here and not the period.
    if (edNumPedido->CanFocus()) edNumPedido->SetFocus();
}

void TFormSEPedCompra::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    // The editor holds a number with a display mask; the cast sends a plain integer, so the
    // leading zeros seen on screen never reach the report.
    AdicionarParametro(p, "NUMPEDIDO", rtl::Variant(static_cast<int>(edNumPedido->Valor())));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "RESPONSAVEL", rtl::Variant(FrameVendedor->GetCodigo()));
    ExecutarRelatorio(Sender, "PedCompra1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Purchase-order listing -----------------------------------------------------------------

TFormSEListagemPedCompra::TFormSEListagemPedCompra(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEListagemPedCompra");
    SetCaption("Pedidos de compra - Seleção");
    SetClientWidth(720);
    SetClientHeight(300);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data do pedido");
    RGTipoRel = tipoRelatorio(*this, 390, 4, {"Completo", "Simplificado"});
    int y = 4 + std::max(FramePeriodo->Height(), 60) + 6;
    // A second date range with its own pair of fields, so the expected date and the order date can
    // be filtered independently.
    FramePrevisao = FaixaDatas(this, sb, "FramePrevisao", "Previsão", 8, y, &FPrevisaoIni, &FPrevisaoFin, 10);
    y += FramePrevisao->Height() + 8;
    FrameRemetente = remetente(*this, FDMPessoas, true, y);
    y += FrameRemetente->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    FrameVendedor->SetCaption("Responsável");
    FrameVendedor->AlargarRotulo(12);
    y += FrameVendedor->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblSituacao", 8, y + 4, 60, 13, "Situação:");
    cbSituacao = ui::Place<ui::TComboBox>(sb, this, "cbSituacao", 72, y, 140, 21);
    cbSituacao->SetStyle(ui::csDropDownList);
    // The order of these texts is the coding: the report receives the position less one. An item
    // inserted in the middle would shift the codes of those after it.
    for (const char* i : {"", "Pendente", "Confirmado", "Encerrado", "Cancelado"}) cbSituacao->Items().Add(i);
    NovaSelecao();
}

TFormSEListagemPedCompra::~TFormSEListagemPedCompra() { ui::Free(FDMPessoas); }

void TFormSEListagemPedCompra::NovaSelecao() {
    // The expected dates stay.
    FramePeriodo->Limpar();
    FrameRemetente->Limpar();
    FrameVendedor->Limpar();
    RGTipoRel->SetItemIndex(0);
    cbSituacao->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEListagemPedCompra::VisualizaImprime(ui::TObject* Sender) {
    // The expected dates are checked only once the order dates have passed, and either refusal
    // stops the report.
    if (!FramePeriodo->Validar(false, true) || !FramePrevisao->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "PREVISAO_INICIAL", rtl::Variant::FromDate(FPrevisaoIni));
    AdicionarParametro(p, "PREVISAO_FINAL", rtl::Variant::FromDate(FPrevisaoFin));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameRemetente->GetCodigo()));
    // The blank first item gives -1, "Pendente" gives 0, "Confirmado" 1, "Encerrado" 2 and
    // "Cancelado" 3.
    AdicionarParametro(p, "SITUACAO_PEDIDO", rtl::Variant(cbSituacao->ItemIndex() - 1));
    // In this report TIPO carries the complete (0) or simplified (1) layout, not an entry type as
    // it does in the entry reports.
    AdicionarParametro(p, "TIPO", rtl::Variant(RGTipoRel->ItemIndex() == 1 ? 1 : 0));
    AdicionarParametro(p, "RESPONSAVEL", rtl::Variant(FrameVendedor->GetCodigo()));
    ExecutarRelatorio(Sender, "ListagemPedCompra1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- The list of entries --------------------------------------------------------------------

void TListaEntradas::Montar(ui::TStringGrid* Grade, std::vector<std::string> Titulos, std::string NaoLocalizada) {
    grade_ = Grade;
    naoLocalizada_ = std::move(NaoLocalizada);
    grade_->SetColCount(5);
    // Row 0 is the heading and does not scroll, so entry number i of the list sits in row i + 1.
    grade_->SetFixedRows(1);
    const int larguras[] = {55, 71, 62, 256, 75};
    for (int c = 0; c < 5; ++c) {
        grade_->SetColWidths(c, larguras[c]);
        grade_->SetCells(c, 0, Titulos[static_cast<size_t>(c)]);
    }
    // Draws the empty list, which gives the grid its starting number of rows.
    mostrar();
}

// Looks the entry up in the database and appends it, or raises and leaves the list as it was. The
// duplicate test comes first, so a number already listed costs no query.
void TListaEntradas::Adicionar(int Numero) {
    // 0 means the user has given no number; pressing the button then does nothing and shows no
    // error.
    if (Numero == 0) return;
    for (const TEntrada& e : entradas_)
        if (e.Numero == Numero) throw rtl::Exception("Pedido já está adicionado à lista");
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    db::TIBSQL q(bd, &tr);
    // The read has its own short transaction. The exception for a missing entry leaves before
    // Commit is reached, and ending the transaction is then up to the guard.
    db::TTransactionGuard leitura(tr);
    // Type 'PC' is left out, so a number that belongs to a purchase order is reported as not
    // found. The left join keeps an entry whose supplier has no row in PESSOAS; its name is then
    // null.
    q.SQL().SetText(
        "select CP.NUMPEDIDO, CP.DATAENTRADA, CP.NOTAFISCAL, CP.FORNECEDOR, FO.NOME_RAZAOSOCIAL NOME_FORNECEDOR, "
        "CP.TOTAL_NOTA from COMPRAS CP left join PESSOAS FO on (FO.CODIGO = CP.FORNECEDOR) "
        "where CP.TIPO <> 'PC' and CP.NUMPEDIDO = :NUMPEDIDO");
    // The number is bound as a parameter and not pasted into the text of the query.
    q.ParamByName("NUMPEDIDO")->SetAsInteger(Numero);
    q.ExecQuery();
    if (q.Eof()) throw rtl::Exception(naoLocalizada_);
    TEntrada e;
    e.Numero = q.Fields(0)->AsInteger();
    e.Data = q.Fields(1)->AsDateTime();
    e.NotaFiscal = q.Fields(2)->AsInteger();
    // Columns are read by position. Position 3 is the supplier's code, which the list does not
    // keep, so the name comes from 4. Changing the select list means renumbering these reads.
    e.Fornecedor = q.Fields(4)->AsString();
    e.Total = q.Fields(5)->AsCurrency();
    q.Close();
    leitura.Commit();
    // Appended only after the commit, so a failure while reading never leaves a half-filled entry
    // in the list.
    entradas_.push_back(e);
    mostrar();
}

// Removes the entry of the selected grid row, row 1 being entradas_[0].
void TListaEntradas::Remover() {
    const int linha = grade_->Row();
    // An empty list still shows one blank body row. With that row selected linha is 1 and the size
    // is 0, so the test returns before erase is given an invalid position.
    if (linha < 1 || linha > static_cast<int>(entradas_.size())) return;
    entradas_.erase(entradas_.begin() + (linha - 1));
    mostrar();
}

void TListaEntradas::Limpar() {
    entradas_.clear();
    mostrar();
}

// Gives the numbers in the order they were added, without repeats because Adicionar refuses them;
// an empty list gives an empty vector.
std::vector<int> TListaEntradas::Numeros() const {
    std::vector<int> n;
    for (const TEntrada& e : entradas_) n.push_back(e.Numero);
    return n;
}

// Redraws the whole body from entradas_, which is the real data; the grid is only its picture.
// Every method that changes the list must end by calling this, or rows and entries stop matching
// and Remover would take out the wrong one.
void TListaEntradas::mostrar() {
    grade_->ClearBody();
    // A grid needs at least one row besides its fixed one, hence the minimum of 2. No entries and
    // one entry both give 2 rows, and three entries give 4.
    grade_->SetRowCount(std::max<int>(2, static_cast<int>(entradas_.size()) + 1));
    for (size_t i = 0; i < entradas_.size(); ++i) {
        const TEntrada& e = entradas_[i];
        const int r = static_cast<int>(i) + 1;
        // Pads the number with zeros to seven digits, so 42 is shown as 0000042.
        grade_->SetCells(0, r, rtl::Format("%7.7d", {e.Numero}));
        grade_->SetCells(1, r, rtl::DateToStr(e.Data));
        grade_->SetCells(2, r, rtl::Format("%7.7d", {e.NotaFiscal}));
        grade_->SetCells(3, r, e.Fornecedor);
        // The mask groups thousands and shows two decimals, with the separators of the current
        // settings; 1234.5 appears as 1,234.50 where the comma groups.
        grade_->SetCells(4, r, rtl::FormatFloat(",0.00", e.Total.ToDouble()));
    }
}

namespace {

// The entry types of the chosen item as a list of codes, one a line: every
// type but the order and the draft, the purchases, or the one type.
std::string listaTiposEntrada(const ui::TComboBox& c) {
    // Like ParametrosTipoEntrada, treats no choice as the first item.
    const int i = std::max(0, c.ItemIndex());
    // Here the choice of all entries is spelled out code by code and not sent as a flag. The list
    // is fixed, so a new type that PreencherTiposEntrada starts to offer must be added by hand to
    // be included.
    if (i == 0) return ListaParametro(std::vector<std::string>{"CP", "CM", "CC", "ET", "EC", "RD", "RR", "DV", "BB"});
    // The purchases are the first three codes of the full list above.
    if (i == 1) return ListaParametro(std::vector<std::string>{"CP", "CM", "CC"});
    // Item 2 and later start with their code, so the first two letters are the one type wanted.
    return ListaParametro(std::vector<std::string>{c.Items()[i].substr(0, 2)});
}


// The filters the two windows over a list of entries share: the entry date,
// section (with its grouping), supplier (inactive ones too), entry type and
// the list with "Adicionar" and "Remover"; the Y below them.
template <class F>
int filtrosDaLista(F& f, std::vector<TDMCadastro*>& modulos, const char* agruparSecao,
                   std::vector<std::string> titulos, const char* naoLocalizada) {
    // Works with any F that has these control members, the two date fields, a Lista and the two
    // button handlers, all reachable from here. The windows need no common base of their own, but
    // a member renamed in one of them stops this from compiling.
    auto* sb = f.SbSelecao;
    f.FrameDataEntrada = QuadroPeriodo(&f, sb, "FrameDataEntrada", 8, 4, &f.FDataInicial, &f.FDataFinal);
    int y = 4 + f.FrameDataEntrada->Height() + 6;
    // QuadroCadastro receives the new module together with modulos, the list that the destructors
    // of both windows walk to free what was created.
    f.FrameSecao = QuadroCadastro(f, modulos, ui::New<TDMSecoes>(nullptr, nullptr, true), "FrameSecao", "Seção",
                                  "DESCRICAO", 8, y);
    f.chkAgruparSecao = CaixaSelecao(f, "chkAgruparSecao", 420, y + 18, agruparSecao, 160);
    y += f.FrameSecao->Height() + 6;
    auto* fornecedores = ui::New<TDMFornecedores>(nullptr, nullptr, true);
    // Set before the lookup is built on the module.
    fornecedores->SetMostrarInativos(true);
    f.FrameFornecedor = QuadroCadastro(f, modulos, fornecedores, "FrameFornecedor", "Fornecedor", "NOME_RAZAOSOCIAL", 8, y);
    y += f.FrameFornecedor->Height() + 8;
    f.cbTipoEntrada = comboTiposEntrada(f, 8, y);
    y += 30;
    f.FramePedido = ColocarFrame<TFrameFiltroCompra>(sb, &f, "FramePedido", 8, y);
    // Placed from the real width of the frame, so the button moves along if the frame changes.
    // "Remover" starts 96 pixels further on, which is the 90 of this button and a gap of 6.
    f.btnAdicionar = ui::Place<ui::TButton>(sb, &f, "btnAdicionar", 8 + f.FramePedido->Width() + 8, y + 14, 90, 23,
                                            "Adicionar");
    // The handler keeps a reference to the window, which holds because the button belongs to that
    // window and goes with it.
    f.btnAdicionar->OnClick = [&f](ui::TObject*) { f.btnAdicionarClick(); };
    f.btnRemover = ui::Place<ui::TButton>(sb, &f, "btnRemover", f.btnAdicionar->Left() + 96, y + 14, 90, 23, "Remover");
    f.btnRemover->OnClick = [&f](ui::TObject*) { f.btnRemoverClick(); };
    y += f.FramePedido->Height() + 6;
    f.grdPedidos = ui::Place<ui::TStringGrid>(sb, &f, "grdPedidos", 8, y, 540, 110);
    // Must follow the creation of the grid and come before the constructor calls NovaSelecao,
    // since that clears the list and so draws on the grid.
    f.Lista.Montar(f.grdPedidos, std::move(titulos), naoLocalizada);
    // The grid is 110 high and 8 more pixels separate it from the row the caller places next.
    return y + 118;
}

}  // namespace

// ---- Entries' delivery list -----------------------------------------------------------------

TFormSERomaneioEntradas::TFormSERomaneioEntradas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSERomaneioEntradas");
    SetCaption("Romaneio de entradas - Seleção");
    SetClientWidth(760);
    SetClientHeight(520);
    // The titles and the message are the only texts that differ between the two list windows,
    // together with the caption of the section box.
    int y = filtrosDaLista(*this, modulos_, "Agrupar por seção",
                           {"Pedido nº", "Data entrada", "Nota fiscal", "Fornecedor", "Total nota R$"},
                           "Entrada/compra não localizada");
    chkAgruparPedido = CaixaSelecao(*this, "chkAgruparPedido", 8, y, "Agrupar por pedido", 160);
    chkConferencia = CaixaSelecao(*this, "chkConferencia", 180, y, "Conferência", 120);
    chkConferencia->OnClick = [this](ui::TObject*) { chkConferenciaClick(); };
    chkMostrarQuantidade = CaixaSelecao(*this, "chkMostrarQuantidade", 310, y, "Mostrar quantidades", 160);
    NovaSelecao();
}

// Frees every module made for the lookups, not just one as in the windows with a single people
// module.
TFormSERomaneioEntradas::~TFormSERomaneioEntradas() {
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

// If Adicionar raises, the two lines after it do not run and the number stays in the field to be
// corrected. On success the field is emptied and focused, ready for the next number.
void TFormSERomaneioEntradas::btnAdicionarClick() {
    Lista.Adicionar(FramePedido->GetNumero());
    FramePedido->Limpar();
    FramePedido->SetFocus();
}

void TFormSERomaneioEntradas::btnRemoverClick() { Lista.Remover(); }

// Quantities may be hidden only while "Conferência" is ticked. Any click on it first turns the
// quantities back on, so unticking it leaves them shown and locked. For example, with the first
// ticked and the second not, unticking the first gives quantities ticked and disabled.
void TFormSERomaneioEntradas::chkConferenciaClick() {
    if (!chkMostrarQuantidade->Checked()) chkMostrarQuantidade->SetChecked(true);
    chkMostrarQuantidade->SetEnabled(chkConferencia->Checked());
}

void TFormSERomaneioEntradas::NovaSelecao() {
    FrameDataEntrada->Limpar();
    FrameSecao->Limpar();
    chkAgruparSecao->SetChecked(false);
    FrameFornecedor->Limpar();
    cbTipoEntrada->SetItemIndex(0);
    FramePedido->Limpar();
    Lista.Limpar();
    chkAgruparPedido->SetChecked(false);
    rtl::TCustomIniFile& ini = GetIniFile();
    // Restored before the quantities on purpose of order: the click handler of this box can tick
    // the quantities, and the stored value set on the next line must have the last word. With
    // nothing stored, the window opens without checking and with quantities.
    chkConferencia->SetChecked(ini.ReadBool("FormSERomaneioEntradas", "Conferencia", false));
    chkMostrarQuantidade->SetChecked(ini.ReadBool("FormSERomaneioEntradas", "MostrarQuantidade", true));
    // Repeats the rule of chkConferenciaClick without its forced tick, so that a stored choice to
    // hide the quantities survives.
    chkMostrarQuantidade->SetEnabled(chkConferencia->Checked());
    TFormMSelecRel::NovaSelecao();
    if (FrameDataEntrada->CanFocus()) FrameDataEntrada->SetFocus();
}

void TFormSERomaneioEntradas::VisualizaImprime(ui::TObject* Sender) {
    if (!FrameDataEntrada->Validar(false, true)) return;
    rtl::TCustomIniFile& ini = GetIniFile();
    // The choices are stored before the report runs, so they are kept even when it fails.
    ini.WriteBool("FormSERomaneioEntradas", "Conferencia", chkConferencia->Checked());
    ini.WriteBool("FormSERomaneioEntradas", "MostrarQuantidade", chkMostrarQuantidade->Checked());
    ini.UpdateFile();
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    // This report takes a list of codes and not the TIPO and temTIPO pair.
    AdicionarParametro(p, "TIPO_ENTRADA", rtl::Variant(listaTiposEntrada(*cbTipoEntrada)));
    AdicionarParametro(p, "LISTA_PEDIDOS", rtl::Variant(ListaParametro(Lista.Numeros())));
    AdicionarParametro(p, "AGRUPAR_PEDIDO", rtl::Variant(Marcado(chkAgruparPedido)));
    AdicionarParametro(p, "CONFERENCIA", rtl::Variant(Marcado(chkConferencia)));
    AdicionarParametro(p, "MOSTRAR_QUANTIDADE", rtl::Variant(Marcado(chkMostrarQuantidade)));
    // There is no box for this grouping in the window, so it is sent as switched off.
    AdicionarParametro(p, "AGRUPAR_LOCACAO", rtl::Variant(0));
    ExecutarRelatorio(Sender, "RomaneioEntradas1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Price suggestion -----------------------------------------------------------------------

TFormSESugestaoPreco::TFormSESugestaoPreco(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSESugestaoPreco");
    SetCaption("Sugestão de Preço");
    SetClientWidth(820);
    SetClientHeight(560);
    auto* sb = SbSelecao;
    int y = filtrosDaLista(*this, modulos_, "Agrupar por Seção",
                           {"Nº Pedido", "Data Entrada", "Nota Fiscal", "Fornecedor", "Total Nota R$"},
                           "Entrada/Compra não localizada");
    ui::Place<ui::TLabel>(sb, this, "lblMargemIdeal", 8, y + 4, 80, 13, "Margem Ideal:");
    edMargemIdeal = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "edMargemIdeal", 92, y, 90, 21), "Margem Ideal", "%", "##0.####");
    rgTipoCalculo = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoCalculo", 200, y - 4, 480, 44, "Cálculo da Margem");
    // Three columns put the three choices side by side, which is why the group can be only 44
    // high.
    rgTipoCalculo->SetColumns(3);
    // The position is what the report receives and what the settings file keeps. Changing the
    // order would give a new meaning to choices already stored.
    for (const char* i : {"Custo Gerencial", "Custo Médio do Estoque", "Custo da Última Entrada"})
        rgTipoCalculo->Items().Add(i);
    y += 48;
    chkMostrarSemEstoque = CaixaSelecao(*this, "chkMostrarSemEstoque", 8, y, "Mostrar itens sem estoque", 200);
    NovaSelecao();
}

// Frees the section and supplier modules created in filtrosDaLista.
TFormSESugestaoPreco::~TFormSESugestaoPreco() {
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

// Same sequence as in the delivery list window: the field is cleared only when the entry was
// accepted.
void TFormSESugestaoPreco::btnAdicionarClick() {
    Lista.Adicionar(FramePedido->GetNumero());
    FramePedido->Limpar();
    FramePedido->SetFocus();
}

void TFormSESugestaoPreco::btnRemoverClick() { Lista.Remover(); }

void TFormSESugestaoPreco::NovaSelecao() {
    FrameDataEntrada->Limpar();
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    chkAgruparSecao->SetChecked(false);
    cbTipoEntrada->SetItemIndex(0);
    FramePedido->Limpar();
    Lista.Limpar();
    chkMostrarSemEstoque->SetChecked(false);
    rtl::TCustomIniFile& ini = GetIniFile();
    // The margin used last time, or 0 when none has been stored yet.
    edMargemIdeal->SetValor(ini.ReadFloat("FormSESugestaoPreco", "MargemIdeal", 0));
    // Keeps the stored position within the three choices, so a value of 7 selects the last one.
    rgTipoCalculo->SetItemIndex(std::clamp(ini.ReadInteger("FormSESugestaoPreco", "TipoCalculo", 0), 0, 2));
    TFormMSelecRel::NovaSelecao();
    if (FrameDataEntrada->CanFocus()) FrameDataEntrada->SetFocus();
}

void TFormSESugestaoPreco::VisualizaImprime(ui::TObject* Sender) {
    if (!FrameDataEntrada->Validar(false, true)) return;
    // Read a single time, so the margin in the report and the margin stored after it are the same
    // number.
    const double margem = NumeroDigitado(edMargemIdeal);
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "TIPO_ENTRADA", rtl::Variant(listaTiposEntrada(*cbTipoEntrada)));
    AdicionarParametro(p, "LISTA_PEDIDOS", rtl::Variant(ListaParametro(Lista.Numeros())));
    AdicionarParametro(p, "MARGEM_IDEAL", rtl::Variant(margem));
    // With nothing selected the index is -1, which is sent as 0, the managerial cost.
    AdicionarParametro(p, "TIPO_CALCULO", rtl::Variant(std::max(0, rgTipoCalculo->ItemIndex())));
    AdicionarParametro(p, "MOSTRAR_SEM_ESTOQUE", rtl::Variant(Marcado(chkMostrarSemEstoque)));
    ExecutarRelatorio(Sender, "SugestaoPreco1", p);
    // Here the storing follows the report, so a report that raises leaves the earlier margin and
    // calculation type in the file.
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteFloat("FormSESugestaoPreco", "MargemIdeal", margem);
    ini.WriteInteger("FormSESugestaoPreco", "TipoCalculo", std::max(0, rgTipoCalculo->ItemIndex()));
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Purchase suggestion --------------------------------------------------------------------

namespace {
// Joined to a short name to form a setting's full key, such as
// "relatorios.sugestao_compra.agrupar_secao". NovaSelecao reads and VisualizaImprime writes under
// the same keys, so a change of prefix makes the stored choices fall back to their defaults.
constexpr const char* ChaveSugestao = "relatorios.sugestao_compra.";
}  // namespace

TFormSESugestaoCompra::TFormSESugestaoCompra(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSESugestaoCompra");
    SetCaption("Sugestão de Compra - Seleção");
    SetClientWidth(1060);
    SetClientHeight(560);
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lblDataCompra", 8, 8, 100, 13, "Data da compra:");
    edDataCompra = ui::Place<TEdicaoData>(sb, this, "edDataCompra", 112, 4, 101, 21);
    ui::Place<ui::TLabel>(sb, this, "lblDataEstoque", 230, 8, 80, 13, "Estoque até:");
    edDataEstoque = ui::Place<TEdicaoData>(sb, this, "edDataEstoque", 314, 4, 101, 21);
    FramePeriodoMediaVendas = QuadroPeriodo(this, sb, "FramePeriodoMediaVendas", 8, 32, &FMediaIni, &FMediaFin);
    FramePeriodoMediaVendas->SetCaption("Período para média");
    FramePeriodoMediaVendas->lblData->SetLeft(0);
    int y = 32 + FramePeriodoMediaVendas->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // As in the by-product window, the frame edits the form's own list through this pointer.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 6;
    FrameSecao = ColocarFrame<TframeFiltroSecao>(sb, this, "FrameSecao", 8, y);
    FrameSecao->SetVariavel(&FSecao);
    y += FrameSecao->Height() + 6;
    FrameFornecedor = ColocarFrame<TframeFiltroFornecedor>(sb, this, "FrameFornecedor", 8, y);
    FrameFornecedor->SetVariavel(&FFornecedor);
    // The window has two columns, with y running down the left one and yd down the right. The
    // right one starts 12 pixels past the product frame: a frame 500 wide puts it at 8 + 500 + 12
    // = 520.
    const int xd = 8 + FrameProdutos->Width() + 12;
    int yd = 4;
    FrameMarca = QuadroCadastro(*this, modulos_, ui::New<TDMMarcas>(nullptr, nullptr, true), "FrameMarca", "Marca",
                                "DESCRICAO", xd, yd);
    yd += FrameMarca->Height() + 6;
    FrameVendedor = QuadroCadastro(*this, modulos_, ui::New<TDMFuncionarios>(nullptr, nullptr, true), "FrameVendedor",
                                   "Vendedor", "NOME_RAZAOSOCIAL", xd, yd);
    yd += FrameVendedor->Height() + 6;
    FrameColecao = ColocarFrame<TframeFiltroColecaoIniFin>(sb, this, "FrameColecao", xd, yd);
    yd += FrameColecao->Height() + 10;
    chkAgruparSecao = CaixaSelecao(*this, "chkAgruparSecao", xd, yd, "Agrupar por seção", 200);
    yd += 22;
    chkAgruparFornecedor = CaixaSelecao(*this, "chkAgruparFornecedor", xd, yd, "Agrupar por fornecedor", 200);
    yd += 22;
    // Indented by 16, like the box after it, because both count only when grouping by supplier is
    // ticked.
    chkMultiplosFornecedores = CaixaSelecao(*this, "chkMultiplosFornecedores", xd + 16, yd, "Múltiplos fornecedores", 200);
    yd += 22;
    chkMostrarCodigoItemFornecedor =
        CaixaSelecao(*this, "chkMostrarCodigoItemFornecedor", xd + 16, yd, "Mostrar código do item", 200);
    yd += 26;
    chkApenasSugestao = CaixaSelecao(*this, "chkApenasSugestao", xd, yd, "Exibir apenas itens com sugestão de compra", 300);
    yd += 22;
    chkAbaterDevolucoes = CaixaSelecao(*this, "chkAbaterDevolucoes", xd, yd,
                                       "Abater devoluções de venda e trocas do total de saídas", 320);
    yd += 22;
    chkIncluirDevolucoesFornecedor = CaixaSelecao(*this, "chkIncluirDevolucoesFornecedor", xd, yd,
                                                  "Incluir devoluções a fornecedor no total de saídas", 320);
    // Both boxes share a handler that also updates the two indented ones, since ticking the
    // section can untick the supplier.
    for (ui::TCheckBox* c : {chkAgruparSecao, chkAgruparFornecedor})
        c->OnClick = [this](ui::TObject* s) { AgruparCheckBoxClick(s); };
    NovaSelecao();
}

// Frees the brand and salesperson modules that the two lookups were built on.
TFormSESugestaoCompra::~TFormSESugestaoCompra() {
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

// The order matters: MarcarExclusivo settles which of the two groupings stays ticked, and only
// then can the boxes that depend on the supplier grouping be brought into line.
void TFormSESugestaoCompra::AgruparCheckBoxClick(ui::TObject* Sender) {
    MarcarExclusivo(Sender, {chkAgruparSecao, chkAgruparFornecedor});
    chkAgruparFornecedorClick();
}

// Without grouping by supplier the two dependent boxes are unticked as well as disabled, so
// neither the report nor the stored settings can receive a leftover tick. With it they are enabled
// and keep their state.
void TFormSESugestaoCompra::chkAgruparFornecedorClick() {
    for (ui::TCheckBox* c : {chkMultiplosFornecedores, chkMostrarCodigoItemFornecedor}) {
        c->SetEnabled(chkAgruparFornecedor->Checked());
        if (!chkAgruparFornecedor->Checked()) c->SetChecked(false);
    }
}

// Mixes fresh values with remembered ones: dates and filters start over, while the seven boxes
// come back from the stored settings.
void TFormSESugestaoCompra::NovaSelecao() {
    const auto chave = [](const char* c) { return std::string(ChaveSugestao) + c; };
    // The cast drops the time of day, so both dates below fall on whole days.
    const int hoje = static_cast<int>(DiaLoja(GetBancoDados()));
    edDataCompra->SetData(hoje);
    // Stock is planned one month ahead by default: a purchase on 15 March gives 15 April. IncMonth
    // stays inside the target month, so 31 January gives the last day of February.
    edDataEstoque->SetData(rtl::IncMonth(hoje, 1));
    FramePeriodoMediaVendas->Limpar();
    FrameProdutos->Limpar();
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    chkAgruparSecao->SetChecked(LerConfiguracaoBool(chave("agrupar_secao"), false, true));
    chkAgruparFornecedor->SetChecked(LerConfiguracaoBool(chave("agrupar_fornecedor"), false, true));
    // Brings the dependent boxes into line with the grouping just restored, before their own
    // settings are considered.
    chkAgruparFornecedorClick();
    // The two dependent settings are read only when the supplier grouping is on; otherwise the
    // boxes stay unticked and disabled whatever was stored for them.
    if (chkAgruparFornecedor->Checked()) {
        chkMultiplosFornecedores->SetChecked(LerConfiguracaoBool(chave("multiplos_fornecedores"), false, true));
        chkMostrarCodigoItemFornecedor->SetChecked(
            LerConfiguracaoBool(chave("mostrar_codigo_item_fornecedor"), false, true));
    }
    FrameVendedor->Limpar();
    FrameMarca->Limpar();
    FrameColecao->Limpar();
    chkApenasSugestao->SetChecked(LerConfiguracaoBool(chave("apenas_sugestao"), false, true));
    chkAbaterDevolucoes->SetChecked(LerConfiguracaoBool(chave("abater_devolucoes"), false, true));
    // The one setting whose default is true; the list in VisualizaImprime has to carry the same
    // default for it.
    chkIncluirDevolucoesFornecedor->SetChecked(LerConfiguracaoBool(chave("incluir_devolucoes_fornecedor"), true, true));
    TFormMSelecRel::NovaSelecao();
    if (edDataCompra->CanFocus()) edDataCompra->SetFocus();
}

void TFormSESugestaoCompra::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodoMediaVendas->Validar(false, true)) return;
    // The period check can pass with dates left blank, and an average cannot do without them, so
    // each end is tested here. A value of 0 or below counts as no date.
    if (FMediaIni <= 0) {
        if (FramePeriodoMediaVendas->CanFocus()) FramePeriodoMediaVendas->SetFocus();
        throw rtl::Exception("Informe a data inicial para média");
    }
    if (FMediaFin <= 0) throw rtl::Exception("Informe a data final para média");
    rtl::TDateTime compra = 0, estoque = 0;
    // TentarData reports failure by its result and fills the variable on success. Both dates are
    // tested before any parameter is added, so the report never starts with the initial 0 of a
    // failed one.
    if (!edDataCompra->TentarData(compra)) throw rtl::Exception("Data da compra inválida!");
    if (!edDataEstoque->TentarData(estoque)) throw rtl::Exception("Data do estoque inválida!");
    TParametroArray p;
    AdicionarParametro(p, "DATA_COMPRA", rtl::Variant::FromDate(compra));
    AdicionarParametro(p, "DATA_ESTOQUE", rtl::Variant::FromDate(estoque));
    AdicionarParametro(p, "DATA_MEDIA_INICIAL", rtl::Variant::FromDate(FMediaIni));
    AdicionarParametro(p, "DATA_MEDIA_FINAL", rtl::Variant::FromDate(FMediaFin));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    // Is 0 whenever the supplier grouping is off, because chkAgruparFornecedorClick unticks the
    // box.
    AdicionarParametro(p, "MULTIPLOS_FORNECEDORES", rtl::Variant(Marcado(chkMultiplosFornecedores)));
    AdicionarParametro(p, "MOSTRAR_CODIGO_ITEM_FORNECEDOR", rtl::Variant(Marcado(chkMostrarCodigoItemFornecedor)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "NOME_VENDEDOR", rtl::Variant(FrameVendedor->Descricao()));
    AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
    AdicionarParametro(p, "COLECAO_INICIAL", rtl::Variant(FrameColecao->GetColecaoInicial()));
    AdicionarParametro(p, "COLECAO_FINAL", rtl::Variant(FrameColecao->GetColecaoFinal()));
    AdicionarParametro(p, "EXIBIR_APENAS_SUGESTAO", rtl::Variant(Marcado(chkApenasSugestao)));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    AdicionarParametro(p, "INCLUIR_DEVOLUCOES_FORNECEDOR", rtl::Variant(Marcado(chkIncluirDevolucoesFornecedor)));
    ExecutarRelatorio(Sender, "SugestaoCompra1", p);
    // Runs after the report, so a failing one does not change what is remembered. Each tuple is a
    // box, the end of its key and its default, which must agree with the one NovaSelecao passes
    // when reading. All the tuples must have the same type, so a new line needs a box, a text
    // literal and an int.
    for (auto [caixa, chave, padrao] :
         {std::tuple{chkAgruparSecao, "agrupar_secao", 0}, std::tuple{chkAgruparFornecedor, "agrupar_fornecedor", 0},
          std::tuple{chkMultiplosFornecedores, "multiplos_fornecedores", 0},
          std::tuple{chkMostrarCodigoItemFornecedor, "mostrar_codigo_item_fornecedor", 0},
          std::tuple{chkApenasSugestao, "apenas_sugestao", 0}, std::tuple{chkAbaterDevolucoes, "abater_devolucoes", 0},
          std::tuple{chkIncluirDevolucoesFornecedor, "incluir_devolucoes_fornecedor", 1}})
        GravarConfiguracao(std::string(ChaveSugestao) + chave, TipoConfigBooleano, rtl::Variant(Marcado(caixa)), nullptr,
                           false, rtl::Variant(padrao));
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Physical and financial summary ---------------------------------------------------------

TFormResumoFisicoFinanceiroSelecao::TFormResumoFisicoFinanceiroSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormResumoFisicoFinanceiroSelecao");
    SetCaption("Resumo Físico/Financeiro - Seleção");
    SetClientWidth(420);
    SetClientHeight(120);
    auto* lbl = ui::Place<ui::TLabel>(SbSelecao, this, "lblDataInicial", 8, 8, 80, 13, "Data &Inicial:");
    edDataInicial = ui::Place<TEdicaoData>(SbSelecao, this, "edDataInicial", 92, 4, 101, 21);
    lbl->FocusControl = edDataInicial;
    NovaSelecao();
}

void TFormResumoFisicoFinanceiroSelecao::NovaSelecao() {
    // 0 is the zero value of TDateTime and serves here as the cleared state.
    edDataInicial->SetData(0);
    TFormMSelecRel::NovaSelecao();
    if (edDataInicial->CanFocus()) edDataInicial->SetFocus();
}

void TFormResumoFisicoFinanceiroSelecao::VisualizaImprime(ui::TObject* Sender) {
    TParametroArray p;
    // The date is taken straight from the editor; this window has no period frame and so no
    // Validar step before the report.
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(edDataInicial->Data()));
    ExecutarRelatorio(Sender, "ResumoFisicoFin1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Products' ABC curve -------------------------------------------------------------------

TFormSEProdCurvaABC::TFormSEProdCurvaABC(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEProdCurvaABC");
    SetCaption("Curva ABC de Produtos - Seleção");
    SetClientWidth(480);
    SetClientHeight(160);
    auto* sb = SbSelecao;
    frameFiltroDataIniFin1 = QuadroPeriodo(this, sb, "frameFiltroDataIniFin1", 8, 4, &FDataInicial, &FDataFinal);
    // Tells the user that the range applies to the date of sale.
    frameFiltroDataIniFin1->SetCaption("Data da Venda");
    auto* lbl = ui::Place<ui::TLabel>(sb, this, "lblClassificacao", 230, 8, 80, 13, "Classificação:");
    lbl->SetVisible(false);
    cbClassificacao = ui::Place<ui::TComboBox>(sb, this, "cbClassificacao", 230, 24, 100, 21);
    cbClassificacao->SetVisible(false);
    NovaSelecao();
}

void TFormSEProdCurvaABC::NovaSelecao() {
    frameFiltroDataIniFin1->Limpar();
    cbClassificacao->Items().Clear();
    cbClassificacao->SetText("");
    TFormMSelecRel::NovaSelecao();
    if (frameFiltroDataIniFin1->CanFocus()) frameFiltroDataIniFin1->SetFocus();
}

void TFormSEProdCurvaABC::VisualizaImprime(ui::TObject* Sender) {
    // Both dates are read from fields bound to the frame, and only once it has accepted the range.
    if (!frameFiltroDataIniFin1->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CLASSIFICACAO", rtl::Variant(cbClassificacao->Text()));
    ExecutarRelatorio(Sender, "ProdCurvaABC1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Vaccine control sheet ------------------------------------------------------------------

TFormFichaControleVacinaSelecao::TFormFichaControleVacinaSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormFichaControleVacinaSelecao");
    SetCaption("Ficha de Controle de Vacinas - Seleção");
    SetClientWidth(560);
    SetClientHeight(200);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    int y = 4 + FramePeriodo->Height() + 6;
    FrameProduto = ColocarFrame<TframeFiltroProduto>(sb, this, "FrameProduto", 8, y);
    // The frame writes the chosen product to this field of the form, which is why NovaSelecao also
    // clears the field.
    FrameProduto->Produto = &FProduto;
    y += FrameProduto->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblPartida", 8, y + 4, 50, 13, "Partida:");
    cbPartida = ui::Place<ui::TComboBox>(sb, this, "cbPartida", 62, y, 180, 21);
    // The lots depend on the product, which can change at any time, so the list is filled each
    // time the user enters the combo and not once in the constructor.
    cbPartida->OnEnter = [this](ui::TObject*) { cbPartidaEnter(); };
    NovaSelecao();
}

// Reloads the lots of the product now in the frame. Only the choices are renewed; what the user
// had typed or picked is kept, even if it is not among the new lots.
void TFormFichaControleVacinaSelecao::cbPartidaEnter() {
    // Saved before the items are cleared and put back at the end, since refilling a combo can lose
    // its text.
    const std::string texto = cbPartida->Text();
    cbPartida->Items().Clear();
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    db::TIBSQL q(bd, &tr);
    db::TTransactionGuard leitura(tr);
    // One lot can appear on many serial rows, so distinct lists it once; rows without a lot number
    // are left out because they would give a blank choice.
    q.SQL().SetText("select distinct NUMERO_LOTE from SERIACAO where CODIGO = :CODIGO and NUMERO_LOTE is not null");
    q.ParamByName("CODIGO")->SetAsString(rtl::Trim(FrameProduto->GetProduto()));
    for (q.ExecQuery(); !q.Eof(); q.Next()) cbPartida->Items().Add(q.Fields(0)->AsString());
    // The query is closed before the commit ends the transaction it was reading in.
    q.Close();
    leitura.Commit();
    cbPartida->SetText(texto);
}

void TFormFichaControleVacinaSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameProduto->Limpar();
    // Empties the bound field explicitly as well, so it does not depend on what the frame's own
    // clearing does to it.
    FProduto.clear();
    cbPartida->Items().Clear();
    cbPartida->SetText("");
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormFichaControleVacinaSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "PRODUTO", rtl::Variant(rtl::Trim(FrameProduto->GetProduto())));
    // Sends the text and not the position, so a lot typed by hand counts the same as one picked
    // from the list.
    AdicionarParametro(p, "NUMERO_LOTE", rtl::Variant(rtl::Trim(cbPartida->Text())));
    ExecutarRelatorio(Sender, "FichaControleVacina1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Entries by product type ----------------------------------------------------------------

TFormSEEntradasTipoProd::TFormSEEntradasTipoProd(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEEntradasTipoProd");
    SetCaption("Entradas/Compras por tipo de produto - Seleção");
    SetClientWidth(640);
    SetClientHeight(260);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data");
    int y = 4 + FramePeriodo->Height() + 6;
    auto* fornecedores = ui::New<TDMFornecedores>(nullptr, nullptr, true);
    // The member keeps the pointer for the destructor, while the typed local is what the frame is
    // initialised with.
    FDMFornecedores = fornecedores;
    FrameFornecedor = new TFrameFiltroCampoEstrangeiro(this);
    FrameFornecedor->Dispor(sb, "FrameFornecedor", 8, y, 400);
    FrameFornecedor->Inicializar("Fornecedor", fornecedores, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    y += FrameFornecedor->Height() + 8;
    cbTipoEntrada = comboTiposEntrada(*this, 8, y);
    y += 30;
    ui::Place<ui::TLabel>(sb, this, "lblTipoProduto", 8, y + 4, 100, 13, "Tipo de produto:");
    cbTipoProduto = ui::Place<ui::TComboBox>(sb, this, "cbTipoProduto", 112, y, 240, 21);
    cbTipoProduto->SetStyle(ui::csDropDownList);
    // Takes position 0, so each product type sits one place after its own index; VisualizaImprime
    // subtracts that one again.
    cbTipoProduto->Items().Add("(todos)");
    for (int t = 0; t < QuantidadeTiposProduto; ++t) cbTipoProduto->Items().Add(NomeTipoProduto(t));
    NovaSelecao();
}

// Releases the supplier module created in the constructor.
TFormSEEntradasTipoProd::~TFormSEEntradasTipoProd() { ui::Free(FDMFornecedores); }

void TFormSEEntradasTipoProd::NovaSelecao() {
    FramePeriodo->Limpar();
    cbTipoProduto->SetItemIndex(0);
    FrameFornecedor->Limpar();
    cbTipoEntrada->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

void TFormSEEntradasTipoProd::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    // Reuses the common coding of the entry type, but this report expects other parameter names.
    // The pair is built in a scratch array and its values copied over: tipo[0] is TIPO and tipo[1]
    // is temTIPO, in the order ParametrosTipoEntrada adds them.
    TParametroArray tipo;
    ParametrosTipoEntrada(tipo, *cbTipoEntrada);
    AdicionarParametro(p, "TIPO_ENTRADA", tipo[0].Valor);
    AdicionarParametro(p, "temTIPO_ENTRADA", tipo[1].Valor);
    const int produto = cbTipoProduto->ItemIndex();
    AdicionarParametro(p, "TIPO_PRODUTO", rtl::Variant(produto <= 0 ? -1 : ValorDoTipoProduto(produto - 1)));
    ExecutarRelatorio(Sender, "EntradasTipoProd1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Binds each window class to the name it is registered under, including windows for accounts,
// payables and cheques that are declared in other headers. The names are keys, so spellings such
// as "PorPerodo1" must stay exactly as they are for a lookup by that name to find the window. A
// new window of this group needs its line here.
void RegistrarRelatoriosCompras() {
    RegistrarRelatoriosPadrao();
    RegistrarTela<TFormSEComprasFornec>("PorFornecedor1");
    RegistrarTela<TFormSEComprasProduto>("PorProduto1");
    RegistrarTela<TFormSEComprasPeriodo>("PorPerodo1");
    RegistrarTela<TFormSECtasPagas>("ContasPagas1");
    RegistrarTela<TFormSECtasRecebidas>("ContasRecebidas1");
    RegistrarTela<TFormSEPagar>("ContasaPagar2");
    RegistrarTela<TFormSEVendasAPrazo>("VendasaPrazo1");
    RegistrarTela<TFormSEVendasAVista>("VendasVista1");
    RegistrarTela<TFormSEChequesRecebidos>("Recebidos1");
    RegistrarTela<TFormSEChequesEmitidos>("Emitidos1");
    RegistrarTela<TFormSEPedCompra>("PedidodeCompra1");
    RegistrarTela<TFormSEEntradasTipoProd>("PorTipodeProduto1");
    RegistrarTela<TFormSEListagemPedCompra>("ListagemdePedidos1");
    RegistrarTela<TFormSEProdCurvaABC>("CurvaABC2");
    RegistrarTela<TFormSERomaneioEntradas>("Romaneiodeentradas1");
    RegistrarTela<TFormSESugestaoPreco>("SugestodePreo1");
    RegistrarTela<TFormSESugestaoCompra>("Sugestodecompra1");
    RegistrarTela<TFormResumoFisicoFinanceiroSelecao>("ResumoFsicoFinanceiro1");
    RegistrarTela<TFormFichaControleVacinaSelecao>("FichadeControledeVacina1");
    RegistrarTela<TFormSEMovContas>("PorConta1");
    RegistrarTela<TFormSEMovDespesas>("PorDespesa1");
}

}  // namespace quarv
