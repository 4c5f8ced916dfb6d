/*
 * Builds two selection forms for delivery reports, one for items still to be delivered and one for
 * deliveries, and turns what the user picks into named parameters for a report template. Each
 * constructor lays out filter frames from top to bottom, binds some of them to fields of the form
 * and ends by calling NovaSelecao, which puts the filters into their starting state.
 * VisualizaImprime checks the dates first, then gathers the parameters, saves the display options
 * to the ini file and runs the template. Those saved options are what the next NovaSelecao reads
 * back, so the ini keys must match in both methods.
 */
#include "business/reports/UnitSEEntregas.h"

#include "business/invoices/windows/FiltrosOrigem.h"
#include "business/products/filtroProdutos.h"
#include "business/sales/FiltrosEntregaTroca.h"
#include "business/sales/filtroPedido.h"
#include "business/reports/FiltrosRelatorios.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroProduto.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

namespace {

// The codes the delivery templates take as parameters.
constexpr int CodEmEntrega = 0, CodEntregue = 1, CodNaoEntrega = 2, CodAgendada = 3, CodEntregueNaVenda = 4;
// Has the same number as CodEmEntrega but belongs to another scale: it goes out as a delivery
// type, while the Cod values are delivery situations. The two must not be swapped or merged
// because they are equal.
constexpr int TipoEntregaRetirada = 0;

}  // namespace

// ---- Items to deliver -----------------------------------------------------------------------

TFormSEItensAEntregar::TFormSEItensAEntregar(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // The name doubles as the ini section that NovaSelecao and VisualizaImprime use through
    // Name(). It has to be set before the NovaSelecao call at the end of the constructor, and
    // changing it makes the form lose the options saved so far.
    SetName("FormSEItensAEntregar");
    SetCaption("Itens a entregar - Seleção");
    SetClientWidth(760);
    SetClientHeight(660);
    auto* sb = SbSelecao;
    // The frame gets the addresses of the two date fields, and VisualizaImprime later reads the
    // fields, not the frame.
    FrameDataVenda = QuadroPeriodo(this, sb, "FrameDataVenda", 8, 4, &FDataInicial, &FDataFinal);
    FrameDataVenda->SetCaption("Data da venda");
    constexpr int xCaixa = 440;
    // y is the top of the next row. Each row adds the real height of its frame plus a gap, so a
    // new filter can be put in the middle without recalculating the rows below it.
    int y = 4 + FrameDataVenda->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    chkAgruparCliente = CaixaSelecao(*this, "chkAgruparCliente", xCaixa, y + 2, "Agrupar por cliente");
    y += FrameCliente->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(sb, this, "FrameProdutos", 8, y);
    // The frame works on the form's own list through this pointer, so VisualizaImprime can take
    // the chosen products straight from FProdutos.
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    // This box sits under its frame, not in the right-hand column at xCaixa, which is why the step
    // that follows is larger than for other rows. With the frame at y = 100 and 60 high, the box
    // goes to 164 and the next row starts at 188.
    chkAgruparProduto =
        CaixaSelecao(*this, "chkAgruparProduto", 8, y + FrameProdutos->Height() + 4, "Agrupar por produto");
    y += FrameProdutos->Height() + 28;
    // The new data module is handed over together with modulos_, the list whose entries the
    // destructor frees. The supplier, brand and carrier frames below follow the same pattern.
    FrameSecao = QuadroCadastro(*this, modulos_, ui::New<TDMSecoes>(nullptr, nullptr, true), "FrameSecao", "Seção",
                                "DESCRICAO", 8, y);
    chkAgruparSecao = CaixaSelecao(*this, "chkAgruparSecao", xCaixa, y + 2, "Agrupar por seção");
    y += FrameSecao->Height() + 6;
    FrameFornecedor = QuadroCadastro(*this, modulos_, ui::New<TDMFornecedores>(nullptr, nullptr, true),
                                     "FrameFornecedor", "Fornecedor", "NOME_RAZAOSOCIAL", 8, y);
    chkAgruparFornecedor = CaixaSelecao(*this, "chkAgruparFornecedor", xCaixa, y + 2, "Agrupar por fornecedor");
    y += FrameFornecedor->Height() + 6;
    FrameMarca = QuadroCadastro(*this, modulos_, ui::New<TDMMarcas>(nullptr, nullptr, true), "FrameMarca", "Marca",
                                "DESCRICAO", 8, y);
    chkAgruparMarca = CaixaSelecao(*this, "chkAgruparMarca", xCaixa, y + 2, "Agrupar por marca");
    y += FrameMarca->Height() + 6;
    FramePedidos = ColocarFrame<TframeFiltroPedidos2>(sb, this, "FramePedidos", 8, y);
    chkAgruparPedido = CaixaSelecao(*this, "chkAgruparPedido", xCaixa, y + 2, "Agrupar por pedido");
    y += FramePedidos->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    y += FrameVendedor->Height() + 6;
    FrameTransportador = QuadroCadastro(*this, modulos_, ui::New<TDMTransportadores>(nullptr, nullptr, true),
                                        "FrameTransportador", "Transportador", "NOME_RAZAOSOCIAL", 8, y);
    FrameTransportador->AlargarRotulo(16);
    y += FrameTransportador->Height() + 8;
    chkMostrarValores = CaixaSelecao(*this, "chkMostrarValores", 8, y, "Mostrar valores", 160);
    chkMostrarSeriacao = CaixaSelecao(*this, "chkMostrarSeriacao", 180, y, "Mostrar detalhes de seriação", 220);
    // Only the grouping boxes get this handler. The two "Mostrar" boxes are left out because they
    // can be combined freely with any grouping.
    for (ui::TCheckBox* c : {chkAgruparCliente, chkAgruparProduto, chkAgruparSecao, chkAgruparFornecedor, chkAgruparMarca,
                             chkAgruparPedido})
        c->OnClick = [this](ui::TObject* s) { chkAgruparClick(s); };
    // Must stay last, since it touches every frame and box created above. Called from a
    // constructor, it runs this class's version even though the method is virtual.
    NovaSelecao();
}

TFormSEItensAEntregar::~TFormSEItensAEntregar() {
    // The form keeps the data modules of its lookup frames in this list and frees them here; the
    // carrier module of the other form is held in a field of its own instead.
    for (TDMCadastro* m : modulos_) ui::Free(m);
}

void TFormSEItensAEntregar::chkAgruparClick(ui::TObject* Sender) {
    // The clicked box is passed along with the whole group so that one grouping at most stays
    // chosen. A new grouping box has to be added here, in the constructor's handler loop and in
    // the reset loop of NovaSelecao.
    MarcarExclusivo(Sender, {chkAgruparCliente, chkAgruparProduto, chkAgruparSecao, chkAgruparFornecedor,
                             chkAgruparMarca, chkAgruparPedido});
}

void TFormSEItensAEntregar::NovaSelecao() {
    FrameDataVenda->Limpar();
    FrameCliente->Limpar();
    FrameProdutos->Limpar();
    for (TFrameFiltroCampoEstrangeiro* f : {FrameSecao, FrameFornecedor, FrameMarca, FrameTransportador}) f->Limpar();
    FramePedidos->Limpar();
    FrameVendedor->Limpar();
    for (ui::TCheckBox* c : {chkAgruparCliente, chkAgruparProduto, chkAgruparSecao, chkAgruparFornecedor,
                             chkAgruparMarca, chkAgruparPedido})
        c->SetChecked(false);
    // The display options return to the values stored by the last report run, not to unchecked. A
    // tick changed since then without running the report is lost, and a key that does not exist
    // yet gives false.
    rtl::TCustomIniFile& ini = GetIniFile();
    chkMostrarValores->SetChecked(ini.ReadBool(Name(), "chkMostrarValores", false));
    chkMostrarSeriacao->SetChecked(ini.ReadBool(Name(), "chkMostrarSeriacao", false));
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, when the form may not be ready to take the focus,
    // so it is requested only if the frame can accept it.
    if (FrameDataVenda->CanFocus()) FrameDataVenda->SetFocus();
}

void TFormSEItensAEntregar::VisualizaImprime(ui::TObject* Sender) {
    // A rejected period leaves before anything else happens: no report is run and the ini file is
    // not touched.
    if (!FrameDataVenda->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_VENDA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_VENDA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // Goes out as a single parameter that holds the whole list of products; the orders further
    // down are sent in the same way.
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
    // The template receives the situation codes as parameters, so the numbers are defined in one
    // place, at the top of this file. The names must match those the template reads.
    AdicionarParametro(p, "COD_AGENDADA", rtl::Variant(CodAgendada));
    AdicionarParametro(p, "COD_EM_ENTREGA", rtl::Variant(CodEmEntrega));
    AdicionarParametro(p, "COD_ENTREGUE", rtl::Variant(CodEntregue));
    AdicionarParametro(p, "COD_NAO_ENTREGA", rtl::Variant(CodNaoEntrega));
    AdicionarParametro(p, "LISTA_PEDIDOS", rtl::Variant(ListaParametro(FramePedidos->Pedidos)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "AGRUPAR_PRODUTO", rtl::Variant(Marcado(chkAgruparProduto)));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "AGRUPAR_MARCA", rtl::Variant(Marcado(chkAgruparMarca)));
    AdicionarParametro(p, "AGRUPAR_PEDIDO", rtl::Variant(Marcado(chkAgruparPedido)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "TRANSPORTADOR", rtl::Variant(FrameTransportador->GetCodigo()));
    AdicionarParametro(p, "MOSTRAR_VALORES", rtl::Variant(Marcado(chkMostrarValores)));
    AdicionarParametro(p, "MOSTRAR_SERIACAO", rtl::Variant(Marcado(chkMostrarSeriacao)));
    // Saved before the report runs, so the choice is kept even if the report then fails with an
    // exception.
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool(Name(), "chkMostrarValores", chkMostrarValores->Checked());
    ini.WriteBool(Name(), "chkMostrarSeriacao", chkMostrarSeriacao->Checked());
    ini.UpdateFile();
    ExecutarRelatorio(Sender, "Entregas3", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Deliveries -----------------------------------------------------------------------------

TFormSEEntregas::TFormSEEntregas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEEntregas");
    SetCaption("Entregas - Seleção");
    SetClientWidth(780);
    SetClientHeight(430);
    auto* sb = SbSelecao;
    constexpr int xCaixa = 440;
    FrameDataEntrega = QuadroPeriodo(this, sb, "FrameDataEntrega", 8, 4, &FEntregaInicial, &FEntregaFinal);
    FrameDataEntrega->SetCaption("Data da entrega");
    // Shares the first row with the delivery dates, starting at x = 230. Only the height of the
    // date frame moves y on, so this frame must not grow taller than that one without adjusting
    // the step.
    FrameEntrega = ColocarFrame<TFrameFiltroEntrega>(sb, this, "FrameEntrega", 230, 4);
    FrameEntrega->lbCaption->SetCaption("Entrega nº:");
    // A shortcut to the edit inside the frame, not a second control; the form does not create or
    // free it.
    edNumEntrega = FrameEntrega->edEntrega;
    edNumEntrega->SetDisplayFormat("0000000");
    chkAgruparEntrega = CaixaSelecao(*this, "chkAgruparEntrega", xCaixa, 22, "Agrupar por entrega");
    int y = 4 + FrameDataEntrega->Height() + 6;
    FrameDataVenda = FaixaDatas(this, sb, "FrameDataVenda", "Data da venda", 8, y, &FVendaInicial, &FVendaFinal, 30);
    y += FrameDataVenda->Height() + 6;
    FramePedido = ColocarFrame<TframeFiltroPedido>(sb, this, "FramePedido", 8, y);
    chkAgruparPedido = CaixaSelecao(*this, "chkAgruparPedido", xCaixa, y + 2, "Agrupar por pedido");
    y += FramePedido->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    chkAgruparCliente = CaixaSelecao(*this, "chkAgruparCliente", xCaixa, y + 2, "Agrupar por cliente");
    y += FrameCliente->Height() + 6;
    FrameProduto = ColocarFrame<TframeFiltroProduto>(sb, this, "FrameProduto", 8, y);
    // The frame writes to and reads from the form's FProduto through this pointer, so the field
    // must live as long as the frame is in use.
    FrameProduto->Produto = &FProduto;
    chkAgruparProduto = CaixaSelecao(*this, "chkAgruparProduto", xCaixa, y + 2, "Agrupar por produto");
    y += FrameProduto->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    y += FrameVendedor->Height() + 6;
    // Kept in a field because this form has a single data module to free, which the destructor
    // does.
    FDMTransportadores = ui::New<TDMTransportadores>(nullptr, nullptr, true);
    FrameTransportador = new TFrameFiltroCampoEstrangeiro(this);
    FrameTransportador->Dispor(sb, "FrameTransportador", 8, y, 400);
    FrameTransportador->Inicializar("Transportador", FDMTransportadores, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    FrameTransportador->AlargarRotulo(16);
    y += FrameTransportador->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblSituacao", 8, y + 3, 60, 13, "Situação:");
    cbSituacao = ui::Place<ui::TComboBox>(sb, this, "cbSituacao", 70, y, 160, 21);
    cbSituacao->SetStyle(ui::csDropDownList);
    for (const char* s : {"(todos)", "Em entrega", "Entregue", "Não entregue", "Agendada", "Entregue na venda"})
        cbSituacao->Items().Add(s);
    chkAgruparSituacao = CaixaSelecao(*this, "chkAgruparSituacao", xCaixa, y + 2, "Agrupar por situação");
    y += 30;
    chkMostrarValores = CaixaSelecao(*this, "chkMostrarValores", 8, y, "Mostrar valores", 160);
    chkMostrarEntregasNaVenda = CaixaSelecao(*this, "chkMostrarEntregasNaVenda", 180, y, "Listar entregas na venda", 200);
    // "Mostrar valores" and "Listar entregas na venda" stay out of this loop, as they are
    // independent options and not groupings.
    for (ui::TCheckBox* c : {chkAgruparEntrega, chkAgruparCliente, chkAgruparProduto, chkAgruparPedido, chkAgruparSituacao})
        c->OnClick = [this](ui::TObject* s) { AgruparCheckClick(s); };
    NovaSelecao();
}

TFormSEEntregas::~TFormSEEntregas() { ui::Free(FDMTransportadores); }

void TFormSEEntregas::AgruparCheckClick(ui::TObject* Sender) {
    // Takes the same five boxes as the handler loop in the constructor; both lists have to change
    // together.
    MarcarExclusivo(Sender, {chkAgruparEntrega, chkAgruparCliente, chkAgruparProduto, chkAgruparPedido,
                             chkAgruparSituacao});
}

void TFormSEEntregas::btnPesquisarEntregaClick() { FrameEntrega->Pesquisar(); }

void TFormSEEntregas::NovaSelecao() {
    FrameDataEntrega->Limpar();
    // This frame is emptied by giving it ID 0, unlike its neighbours, which have Limpar called.
    FrameEntrega->SetEntregaID(0);
    FramePedido->Limpar();
    FrameDataVenda->Limpar();
    FrameCliente->Limpar();
    FrameProduto->Limpar();
    // VisualizaImprime takes the product from this string and not from the frame, so the string
    // itself is emptied too; otherwise an old product could go on filtering the next report.
    FProduto.clear();
    FrameVendedor->Limpar();
    FrameTransportador->Limpar();
    // "Agrupar por situação" keeps its state.
    for (ui::TCheckBox* c : {chkAgruparEntrega, chkAgruparPedido, chkAgruparCliente, chkAgruparProduto})
        c->SetChecked(false);
    cbSituacao->SetItemIndex(0);
    rtl::TCustomIniFile& ini = GetIniFile();
    // The section is written out here and in VisualizaImprime instead of coming from Name(), so
    // the two places must keep the same text.
    chkMostrarValores->SetChecked(ini.ReadBool("FormSEEntregas", "chkMostrarValores", false));
    chkMostrarEntregasNaVenda->SetChecked(ini.ReadBool("FormSEEntregas", "chkMostrarEntregasNaVenda", false));
    TFormMSelecRel::NovaSelecao();
    if (FrameDataEntrega->CanFocus()) FrameDataEntrega->SetFocus();
}

void TFormSEEntregas::VisualizaImprime(ui::TObject* Sender) {
    // The sale dates are checked only when the delivery dates have passed, so the user deals with
    // one period at a time. Both checks come before the order lookup.
    if (!FrameDataEntrega->Validar(false, true) || !FrameDataVenda->Validar(false, true)) return;
    // An order the order frame cannot find stops the run with its message.
    const int pedido = FramePedido->GetNumeroValidado();
    TParametroArray p;
    AdicionarParametro(p, "DATA_ENTREGA_INICIAL", rtl::Variant::FromDate(FEntregaInicial));
    AdicionarParametro(p, "DATA_ENTREGA_FINAL", rtl::Variant::FromDate(FEntregaFinal));
    AdicionarParametro(p, "DATA_VENDA_INICIAL", rtl::Variant::FromDate(FVendaInicial));
    AdicionarParametro(p, "DATA_VENDA_FINAL", rtl::Variant::FromDate(FVendaFinal));
    AdicionarParametro(p, "ID_ENTREGA", rtl::Variant(FrameEntrega->GetEntregaID()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // Blanks around the typed code are dropped, and a field with only blanks becomes an empty
    // string.
    AdicionarParametro(p, "PRODUTO", rtl::Variant(rtl::Trim(FProduto)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "TRANSPORTADOR", rtl::Variant(FrameTransportador->GetCodigo()));
    AdicionarParametro(p, "SITUACAO", rtl::Variant(cbSituacao->ItemIndex() - 1));
    AdicionarParametro(p, "NUMPEDIDO", rtl::Variant(pedido));
    AdicionarParametro(p, "AGRUPAR_ENTREGA", rtl::Variant(Marcado(chkAgruparEntrega)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "AGRUPAR_PRODUTO", rtl::Variant(Marcado(chkAgruparProduto)));
    AdicionarParametro(p, "AGRUPAR_PEDIDO", rtl::Variant(Marcado(chkAgruparPedido)));
    AdicionarParametro(p, "AGRUPAR_SITUACAO_ENTREGA", rtl::Variant(Marcado(chkAgruparSituacao)));
    AdicionarParametro(p, "MOSTRAR_VALORES", rtl::Variant(Marcado(chkMostrarValores)));
    AdicionarParametro(p, "MOSTRAR_ENTREGAS_NA_VENDA", rtl::Variant(Marcado(chkMostrarEntregasNaVenda)));
    AdicionarParametro(p, "COD_AGENDADA", rtl::Variant(CodAgendada));
    AdicionarParametro(p, "TIPO_ENTREGA_RETIRADA", rtl::Variant(TipoEntregaRetirada));
    // Gives the template the code for deliveries made at the sale, next to the
    // MOSTRAR_ENTREGAS_NA_VENDA option sent above.
    AdicionarParametro(p, "SITUACAO_ENTREGA_ENTREGUE_NA_VENDA", rtl::Variant(CodEntregueNaVenda));
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool("FormSEEntregas", "chkMostrarValores", chkMostrarValores->Checked());
    ini.WriteBool("FormSEEntregas", "chkMostrarEntregasNaVenda", chkMostrarEntregasNaVenda->Checked());
    // Both options are written out before the template runs, so a failing report does not lose
    // them.
    ini.UpdateFile();
    ExecutarRelatorio(Sender, "Entregas2", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
