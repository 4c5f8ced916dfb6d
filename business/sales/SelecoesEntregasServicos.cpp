/*
 * Four report selection windows for deliveries, expected deliveries, services performed and price
 * changes. Each constructor stacks filter frames and check boxes down the window and ends with
 * NovaSelecao, which puts the starting values in. VisualizaImprime then validates the period,
 * packs the filters into named parameters, runs the report by name and calls the base version
 * last. Date frames and product frames are given pointers to fields of the form, and the
 * parameters are built from those fields. The expected-deliveries window stores its display
 * choices in the user's INI file, while the price window stores its base price in the
 * configuration.
 */
#include "business/sales/SelecoesEntregasServicos.h"

#include "business/products/filtroProdutos.h"
#include "business/sales/VendasDados.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CidadesDados.h"
#include "registers/FornecedoresDados.h"
#include "registers/ReferenciasFiscaisDados.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

namespace {

// Codes passed to the reports as parameters. Two of them also have to agree with the order of
// cbSituacao: "Agendada" is entry 4 and "Entregue na venda" entry 5, and VisualizaImprime sends
// the index less one, giving 3 and 4.
constexpr int CodAgendada = 3, TipoEntregaRetirada = 0, SituacaoEntregueNaVenda = 4, CodAgendamento = 3;
constexpr const char* ChavePrecoBase = "relatorios.abatimentos_acrescimos_periodo.preco_base";

// Places a date range frame and ties it to two date fields of the form. The frame holds their
// addresses, so ini and fim must be members that live as long as the frame, not locals of the
// constructor.
TframeFiltroDataIniFin* periodo(TFormMSelecRel& f, const char* nome, const char* titulo, int y, rtl::TDateTime* ini,
                                rtl::TDateTime* fim) {
    auto* q = ColocarFrame<TframeFiltroDataIniFin>(f.SbSelecao, &f, nome, 8, y);
    q->SetCaption(titulo);
    q->DataInicial = ini;
    q->DataFinal = fim;
    return q;
}

// A code filter over a register module of the form ("00000").
TFrameFiltroCampoEstrangeiro* codigo(TFormMSelecRel& f, const char* nome, const char* titulo, int y, TDMCadastro* dm,
                                     const char* descricao) {
    auto* q = ColocarFrame<TFrameFiltroCampoEstrangeiro>(f.SbSelecao, &f, nome, 8, y);
    q->Inicializar(titulo, dm, "CODIGO", descricao, "00000");
    return q;
}

// Every box is 17 high, whatever its width. The constructors count on this when they leave room
// for a box below a frame.
ui::TCheckBox* caixa(TFormMSelecRel& f, const char* nome, int x, int y, const char* texto, int largura = 170) {
    return ui::Place<ui::TCheckBox>(f.SbSelecao, &f, nome, x, y, largura, 17, texto);
}

// Makes the boxes of a group exclude one another. Each handler holds its own copy of the list and
// of the callback, because the callers pass temporaries that are gone once this returns; capturing
// by reference would leave the handlers dangling.
void exclusivas(const std::vector<ui::TCheckBox*>& grupo, const std::function<void()>& depois = {}) {
    for (ui::TCheckBox* c : grupo)
        c->OnClick = [grupo, depois](ui::TObject* s) {
            // The group is settled before the callback runs, so depois reads the final state of
            // the boxes and not the one before the click.
            TFormMSelecRel::MarcarExclusivo(s, grupo);
            if (depois) depois();
        };
}

ui::TComboBox* combo(TFormMSelecRel& f, const char* nome, int x, int y, int largura,
                     std::initializer_list<const char*> itens) {
    auto* c = ui::Place<ui::TComboBox>(f.SbSelecao, &f, nome, x, y, largura, 21);
    c->SetStyle(ui::csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    return c;
}

// A percentage typed ("12,5" or "12,5%"); empty is 0. Text that cannot be
// read is refused naming the field.
double percentual(ui::TEditNumero& e) {
    // Tested before Valor so that a blank field means 0 and does not reach the conversion.
    if (e.Vazio()) return 0;
    try {
        return e.Valor();
    } catch (const rtl::EConvertError&) {
        // Puts the user back in the field that failed, if it can take the focus. The same
        // exception is then rethrown, so the caller stops before running the report.
        if (e.CanFocus()) e.SetFocus();
        throw;
    }
}

}  // namespace

// ---- Deliveries by carrier ----

TFormSelecaoEntregasTransportador::TFormSelecaoEntregasTransportador(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoEntregasTransportador");
    SetCaption("Entregas por transportador - Seleção");
    SetClientWidth(560);
    SetClientHeight(300);
    // The delivery period comes first, and each later top is worked out from the height of the
    // frame above it. With a frame 50 high, the sale period would start at 8 + 50 + 6 = 64. A new
    // filter goes between two of these steps and must add its own height to y.
    FrameDataEntrega = periodo(*this, "FrameDataEntrega", "Entrega", 8, &FEntregaInicial, &FEntregaFinal);
    int y = FrameDataEntrega->Top() + FrameDataEntrega->Height() + 6;
    FrameDataVenda = periodo(*this, "FrameDataVenda", "Venda", y, &FVendaInicial, &FVendaFinal);
    y += FrameDataVenda->Height() + 6;
    // Created without an owner, so the destructor of this form has to free it. It must exist
    // before codigo, which hands it to the frame.
    FDMTransportadores = ui::New<TDMTransportadores>(nullptr);
    FrameTransportador = codigo(*this, "FrameTransportador", "Transportador", y, FDMTransportadores, "NOME_RAZAOSOCIAL");
    FrameTransportador->AlargarRotulo(16);
    y += FrameTransportador->Height() + 8;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblSituacao", 8, y + 3, 60, 13, "Situação:");
    // The position of each entry is its meaning: the report gets the index less one. Reordering or
    // inserting an entry changes the codes sent.
    cbSituacao = combo(*this, "cbSituacao", 80, y, 160,
                       {"(todos)", "Em entrega", "Entregue", "Não entregue", "Agendada", "Entregue na venda"});
    chkMostrarEntregasNaVenda = caixa(*this, "chkMostrarEntregasNaVenda", 260, y + 2, "Listar entregas na venda");
    // Comes last because it dereferences the controls created above. Called from a constructor, it
    // runs this class's version even if a derived class overrides it.
    NovaSelecao();
}

TFormSelecaoEntregasTransportador::~TFormSelecaoEntregasTransportador() { ui::Free(FDMTransportadores); }

void TFormSelecaoEntregasTransportador::NovaSelecao() {
    FrameDataEntrega->Limpar();
    FrameDataVenda->Limpar();
    FrameTransportador->Limpar();
    cbSituacao->SetItemIndex(0);
    chkMostrarEntregasNaVenda->SetChecked(true);
    TFormMSelecRel::NovaSelecao();
    FrameDataEntrega->SetFocus();
}

void TFormSelecaoEntregasTransportador::VisualizaImprime(ui::TObject* Sender) {
    // The second frame is checked only when the first passes. Either refusal leaves before a
    // parameter is built or the report is run.
    if (!FrameDataEntrega->Validar(true) || !FrameDataVenda->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_ENTREGA_INICIAL", rtl::Variant::FromDate(FEntregaInicial));
    AdicionarParametro(p, "DATA_ENTREGA_FINAL", rtl::Variant::FromDate(FEntregaFinal));
    AdicionarParametro(p, "DATA_VENDA_INICIAL", rtl::Variant::FromDate(FVendaInicial));
    AdicionarParametro(p, "DATA_VENDA_FINAL", rtl::Variant::FromDate(FVendaFinal));
    AdicionarParametro(p, "TRANSPORTADOR", rtl::Variant(FrameTransportador->GetCodigo()));
    AdicionarParametro(p, "SITUACAO", rtl::Variant(cbSituacao->ItemIndex() - 1));
    AdicionarParametro(p, "MOSTRAR_ENTREGAS_NA_VENDA", rtl::Variant(Marcado(chkMostrarEntregasNaVenda)));
    AdicionarParametro(p, "COD_AGENDADA", rtl::Variant(CodAgendada));
    AdicionarParametro(p, "TIPO_ENTREGA_RETIRADA", rtl::Variant(TipoEntregaRetirada));
    AdicionarParametro(p, "SITUACAO_ENTREGA_ENTREGUE_NA_VENDA", rtl::Variant(SituacaoEntregueNaVenda));
    ExecutarRelatorio(Sender, "Entregas6", p);
    // Skipped when ExecutarRelatorio throws, since the exception leaves the method before this
    // point.
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Expected deliveries ----

TFormSelecaoPrevisaoEntregas::TFormSelecaoPrevisaoEntregas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoPrevisaoEntregas");
    SetCaption("Previsão de entregas - Seleção");
    SetClientWidth(740);
    SetClientHeight(640);
    // Left edge of the column of grouping boxes that stand beside their filters.
    constexpr int xCaixa = 430;
    FramePeriodo = periodo(*this, "FramePeriodo", "Data prevista", 8, &FDataInicial, &FDataFinal);
    chkAgruparData = caixa(*this, "chkAgruparData", xCaixa, 30, "Agrupar por data");
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    FrameCliente->SetDisplayFormat("00000");
    chkAgruparCliente = caixa(*this, "chkAgruparCliente", xCaixa, y + 2, "Agrupar por cliente");
    y += FrameCliente->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "FrameProdutos", 8, y);
    // The frame works on the form's own FProdutos, which VisualizaImprime later turns into the
    // LISTA_PRODUTOS parameter.
    FrameProdutos->Produtos = &FProdutos;
    chkAgruparProduto = caixa(*this, "chkAgruparProduto", 8, y + FrameProdutos->Height() + 4, "Agrupar por produto");
    // The box above starts 4 below the frame and is 17 high, so it ends at 21. Advancing by 28
    // leaves 7 free before the brand filter.
    y += FrameProdutos->Height() + 28;
    FDMMarcas = ui::New<TDMMarcas>(nullptr);
    FrameMarca = codigo(*this, "FrameMarca", "Marca", y, FDMMarcas, "DESCRICAO");
    chkAgruparMarca = caixa(*this, "chkAgruparMarca", xCaixa, y + 2, "Agrupar por marca");
    y += FrameMarca->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(SbSelecao, this, "FrameVendedor", 8, y);
    y += FrameVendedor->Height() + 6;
    FDMTransportadores = ui::New<TDMTransportadores>(nullptr);
    FrameTransportador = codigo(*this, "FrameTransportador", "Transportador", y, FDMTransportadores, "NOME_RAZAOSOCIAL");
    FrameTransportador->AlargarRotulo(16);
    y += FrameTransportador->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(SbSelecao, this, "FrameCidadeRegiao", 8, y);
    chkAgruparCidadeRegiao = caixa(*this, "chkAgruparCidadeRegiao", xCaixa, y + 2, "Agrupar por cidade/região", 170);
    y += FrameCidadeRegiao->Height() + 6;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblUF", 8, y + 3, 30, 13, "UF:");
    // Starts with the blank entry alone, which stands for no state chosen. NovaSelecao takes a
    // count of 1 as the sign that the states are still to be loaded.
    cbUF = combo(*this, "cbUF", 40, y, 60, {});
    cbUF->Items().Add("");
    y += 30;
    chkPreVendas = caixa(*this, "chkPreVendas", 8, y, "Pré-vendas", 120);
    chkOrcamentos = caixa(*this, "chkOrcamentos", 136, y, "Orçamentos", 120);
    chkAgendamentos = caixa(*this, "chkAgendamentos", 264, y, "Agendamentos", 120);
    y += 24;
    chkMostrarValores = caixa(*this, "chkMostrarValores", 8, y, "Mostrar valores", 120);
    chkMostrarPeso = caixa(*this, "chkMostrarPeso", 136, y, "Mostrar peso", 120);
    chkMostrarObservacoes = caixa(*this, "chkMostrarObservacoes", 264, y, "Mostrar observações", 160);
    chkMostrarPrazo = caixa(*this, "chkMostrarPrazo", 430, y, "Mostrar prazo", 120);
    y += 22;
    chkMostrarTotalizacao = caixa(*this, "chkMostrarTotalizacao", 8, y, "Mostrar totalização", 160);
    chkMostrarProdutos = caixa(*this, "chkMostrarProdutos", 180, y, "Produtos", 100);
    chkMostrarServicos = caixa(*this, "chkMostrarServicos", 290, y, "Serviços", 100);
    // By date combines with any of the others.
    exclusivas({chkAgruparProduto, chkAgruparCliente, chkAgruparMarca, chkAgruparCidadeRegiao});
    // Needs the controls and also the name set at the top, because the stored choices are read
    // from the INI section called Name().
    NovaSelecao();
}

TFormSelecaoPrevisaoEntregas::~TFormSelecaoPrevisaoEntregas() {
    // Both modules were created without an owner, so nothing but this destructor is set up here to
    // release them.
    ui::Free(FDMMarcas);
    ui::Free(FDMTransportadores);
}

// The one table behind both reading and writing the remembered boxes: the box, its INI key and the
// value used when the key is absent. A box added here is restored and saved with no other change.
// The keys are already in users' files, so the uneven "chk" prefix has to stay; renaming one would
// lose the stored choice and bring back the default. Call it only after the constructor has
// created the boxes, as it copies their pointers.
std::vector<TFormSelecaoPrevisaoEntregas::TCaixaLembrada> TFormSelecaoPrevisaoEntregas::lembradas() const {
    return {{chkPreVendas, "PreVendas", true},
            {chkOrcamentos, "Orcamentos", true},
            {chkAgendamentos, "Agendamentos", true},
            {chkMostrarValores, "MostrarValores", true},
            {chkMostrarPeso, "MostrarPeso", true},
            {chkMostrarObservacoes, "MostrarObservacoes", false},
            {chkMostrarTotalizacao, "MostrarTotalizacao", true},
            {chkMostrarProdutos, "chkMostrarProdutos", true},
            {chkMostrarServicos, "chkMostrarServicos", true},
            {chkMostrarPrazo, "chkMostrarPrazo", false}};
}

void TFormSelecaoPrevisaoEntregas::NovaSelecao() {
    rtl::TIniFile ini(ArquivoIniUsuario());
    // Resetting brings back the choices of the last successful run, not fixed values. On a first
    // use "PreVendas" is absent and comes up ticked, while "MostrarPrazo" comes up clear.
    for (const TCaixaLembrada& c : lembradas()) c.Caixa->SetChecked(ini.ReadBool(Name(), c.Chave, c.Padrao));
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FrameProdutos->Limpar();
    FrameMarca->Limpar();
    FrameVendedor->Limpar();
    FrameTransportador->Limpar();
    FrameCidadeRegiao->Limpar();
    // The states of the registered cities, read when the window is reset.
    if (cbUF->Items().Count() <= 1) {
        // Failing to read the states does not stop the window from opening. When the read throws
        // or gives nothing, the list keeps its blank entry alone, so the next reset tries again.
        try {
            if (auto ufs = ListaUFs(true)) cbUF->Items().AddStrings(*ufs);
        } catch (const std::exception&) {
        }
    }
    cbUF->SetItemIndex(0);
    for (ui::TCheckBox* c : {chkAgruparData, chkAgruparCliente, chkAgruparProduto, chkAgruparMarca})
        c->SetChecked(false);
    FramePeriodo->SetFocus();
    TFormMSelecRel::NovaSelecao();
}

void TFormSelecaoPrevisaoEntregas::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true)) return;
    // Refused by exception before the report runs and before the INI file is written, so three
    // cleared boxes are never stored as the user's choice.
    if (!chkPreVendas->Checked() && !chkOrcamentos->Checked() && !chkAgendamentos->Checked())
        throw rtl::Exception("Selecione ao menos um tipo de previsão de entregas");
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "AGRUPAR_DATA_PREVISTA", rtl::Variant(Marcado(chkAgruparData)));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "AGRUPAR_PRODUTO", rtl::Variant(Marcado(chkAgruparProduto)));
    AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_MARCA", rtl::Variant(Marcado(chkAgruparMarca)));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "TRANSPORTADOR", rtl::Variant(FrameTransportador->GetCodigo()));
    AdicionarParametro(p, "CIDADE", rtl::Variant(rtl::Trim(FrameCidadeRegiao->GetCidade())));
    AdicionarParametro(p, "REGIAO", rtl::Variant(rtl::Trim(FrameCidadeRegiao->GetRegiao())));
    // Sends the text of the state, not its index, so the order of the list is free to change. The
    // blank entry goes out as an empty string.
    AdicionarParametro(p, "UF", rtl::Variant(cbUF->Text()));
    AdicionarParametro(p, "AGRUPAR_CIDADE_REGIAO", rtl::Variant(Marcado(chkAgruparCidadeRegiao)));
    AdicionarParametro(p, "PRE_VENDAS", rtl::Variant(Marcado(chkPreVendas)));
    AdicionarParametro(p, "ORCAMENTOS", rtl::Variant(Marcado(chkOrcamentos)));
    AdicionarParametro(p, "AGENDAMENTOS", rtl::Variant(Marcado(chkAgendamentos)));
    AdicionarParametro(p, "COD_AGENDAMENTO", rtl::Variant(CodAgendamento));
    AdicionarParametro(p, "MOSTRAR_VALORES", rtl::Variant(Marcado(chkMostrarValores)));
    AdicionarParametro(p, "MOSTRAR_PESO", rtl::Variant(Marcado(chkMostrarPeso)));
    // This window has no control for choosing or grouping by order, so both parameters are sent
    // with fixed values.
    AdicionarParametro(p, "LISTA_PEDIDOS", rtl::Variant(std::string()));
    AdicionarParametro(p, "AGRUPAR_PEDIDO", rtl::Variant(0));
    AdicionarParametro(p, "MOSTRAR_OBSERVACOES", rtl::Variant(Marcado(chkMostrarObservacoes)));
    AdicionarParametro(p, "MOSTRAR_PRAZO", rtl::Variant(Marcado(chkMostrarPrazo)));
    AdicionarParametro(p, "MOSTRAR_TOTALIZACAO", rtl::Variant(Marcado(chkMostrarTotalizacao)));
    AdicionarParametro(p, "MOSTRAR_PRODUTOS", rtl::Variant(Marcado(chkMostrarProdutos)));
    AdicionarParametro(p, "MOSTRAR_SERVICOS", rtl::Variant(Marcado(chkMostrarServicos)));
    // A failed run leaves the display choices as they were stored.
    const std::vector<TCaixaLembrada> caixas = lembradas();
    // The states are copied before the run, so what is stored is what the report was asked for,
    // even if a box changes while it runs. Entry i of marcadas belongs to entry i of caixas.
    std::vector<bool> marcadas;
    for (const TCaixaLembrada& c : caixas) marcadas.push_back(c.Caixa->Checked());
    ExecutarRelatorio(Sender, "Entregas5", p);
    {
        // The block ends the life of the INI object before the base method is called.
        rtl::TIniFile ini(ArquivoIniUsuario());
        for (size_t i = 0; i < caixas.size(); ++i) ini.WriteBool(Name(), caixas[i].Chave, marcadas[i]);
        ini.UpdateFile();
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Services performed ----

TFormServicosExecutadosSelecao::TFormServicosExecutadosSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormServicosExecutadosSelecao");
    SetCaption("Serviços executados - Seleção");
    SetClientWidth(560);
    SetClientHeight(260);
    FramePeriodo = periodo(*this, "FramePeriodo", "Período", 8, &FDataInicial, &FDataFinal);
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 6;
    FrameExecutor = ColocarFrame<TFrameFiltroFuncionario>(SbSelecao, this, "FrameExecutor", 8, y);
    FrameExecutor->SetCaption("Executor");
    FrameExecutor->SetLiberado(true);
    y += FrameExecutor->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    FrameCliente->SetDisplayFormat("00000");
    y += FrameCliente->Height() + 8;
    chkMostrarPercentualComissao =
        caixa(*this, "chkMostrarPercentualComissao", 8, y, "Mostrar percentual de comissão", 240);
    // Runs once the frames and the box exist, and clears them all before the window is first used.
    NovaSelecao();
}

void TFormServicosExecutadosSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FrameExecutor->Limpar();
    chkMostrarPercentualComissao->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
}

void TFormServicosExecutadosSelecao::VisualizaImprime(ui::TObject* Sender) {
    // A refused period ends the method quietly, with neither the report nor the base method
    // called.
    if (!FramePeriodo->Validar(true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "EXECUTOR", rtl::Variant(FrameExecutor->GetCodigo()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // Team, city, sale type and the simplified layout have no control in this window. They are
    // sent as 0 or empty text so that the report still gets a value under each name.
    AdicionarParametro(p, "EQUIPE", rtl::Variant(0));
    AdicionarParametro(p, "CIDADE", rtl::Variant(std::string()));
    AdicionarParametro(p, "AGRUPAR_CIDADE", rtl::Variant(0));
    AdicionarParametro(p, "TIPOVENDA", rtl::Variant(std::string()));
    AdicionarParametro(p, "MOSTRAR_PERCENTUAL", rtl::Variant(Marcado(chkMostrarPercentualComissao)));
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(0));
    AdicionarParametro(p, "TIPO_SERVICO", rtl::Variant(TipoProdutoServico));
    ExecutarRelatorio(Sender, "ServicosExecutados1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Price reductions and increases ----

TFormAbatimentosAcrescimosSelecao::TFormAbatimentosAcrescimosSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormAbatimentosAcrescimosSelecao");
    SetCaption("Abatimentos/acréscimos - Seleção");
    SetClientWidth(740);
    SetClientHeight(640);
    constexpr int xCaixa = 430;
    FramePeriodo = periodo(*this, "FramePeriodo", "Período", 8, &FDataInicial, &FDataFinal);
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 6;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "FrameProdutos", 8, y);
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    // Here y moves past the frame before the boxes are placed, so both sit on a row of their own
    // below it. The 24 added next covers their height of 17 and a gap of 7.
    y += FrameProdutos->Height() + 4;
    chkAgruparProduto = caixa(*this, "chkAgruparProduto", 8, y, "Agrupar por produto");
    chkSimplificadoProduto = caixa(*this, "chkSimplificadoProduto", 190, y, "Simplificado", 120);
    y += 24;
    // This module and the two for suppliers and brands have no owner and are released in the
    // destructor. A further module needs a matching ui::Free there.
    FDMSecoes = ui::New<TDMSecoes>(nullptr);
    FrameSecao = codigo(*this, "FrameSecao", "Seção", y, FDMSecoes, "DESCRICAO");
    chkAgruparSecao = caixa(*this, "chkAgruparSecao", xCaixa, y + 2, "Agrupar");
    y += FrameSecao->Height() + 6;
    FDMFornecedores = ui::New<TDMFornecedores>(nullptr);
    FrameFornecedor = codigo(*this, "FrameFornecedor", "Fornecedor", y, FDMFornecedores, "NOME_RAZAOSOCIAL");
    chkAgruparFornecedor = caixa(*this, "chkAgruparFornecedor", xCaixa, y + 2, "Agrupar");
    y += FrameFornecedor->Height() + 6;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(SbSelecao, this, "FrameVendedor", 8, y);
    chkAgruparVendedor = caixa(*this, "chkAgruparVendedor", xCaixa, y + 2, "Agrupar");
    y += FrameVendedor->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    FrameCliente->SetDisplayFormat("00000");
    chkAgruparCliente = caixa(*this, "chkAgruparCliente", xCaixa, y + 2, "Agrupar");
    y += FrameCliente->Height() + 6;
    FDMMarcas = ui::New<TDMMarcas>(nullptr);
    FrameMarca = codigo(*this, "FrameMarca", "Marca", y, FDMMarcas, "DESCRICAO");
    chkAgruparMarca = caixa(*this, "chkAgruparMarca", xCaixa, y + 2, "Agrupar");
    y += FrameMarca->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(SbSelecao, this, "FrameCidadeRegiao", 8, y);
    chkAgruparCidadeRegiao = caixa(*this, "chkAgruparCidadeRegiao", xCaixa, y + 2, "Agrupar por cidade/região", 170);
    y += FrameCidadeRegiao->Height() + 8;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblPercentual", 8, y + 3, 70, 13, "Percentual:");
    edPercentualInicial = ui::Numero(ui::Place<ui::TEditNumero>(SbSelecao, this, "edPercentualInicial", 80, y, 60, 21), "Percentual", "%");
    ui::Place<ui::TLabel>(SbSelecao, this, "lblPercentualA", 146, y + 3, 12, 13, "a");
    edPercentualFinal = ui::Numero(ui::Place<ui::TEditNumero>(SbSelecao, this, "edPercentualFinal", 160, y, 60, 21), "Percentual", "%");
    ui::Place<ui::TLabel>(SbSelecao, this, "lblPercentualDe", 226, y + 3, 18, 13, "de");
    // Its index goes to the report unchanged, and VisualizaImprime treats index 2 as increases
    // only, so the order of the entries matters.
    cbPercentualTipo = combo(*this, "cbPercentualTipo", 248, y, 120, {"(todos)", "Abatimento", "Acréscimo"});
    y += 28;
    chkOrdenarPercentual = caixa(*this, "chkOrdenarPercentual", 8, y, "Ordenar por percentual");
    chkListarItensSemAbatimentoAcrescimo =
        caixa(*this, "chkListarItensSemAbatimentoAcrescimo", 190, y, "Listar itens sem abatimento/acréscimo", 280);
    y += 26;
    ui::Place<ui::TLabel>(SbSelecao, this, "lblPrecoBase", 8, y + 3, 70, 13, "Preço base:");
    cbPrecoBase = combo(*this, "cbPrecoBase", 80, y, 140, {"Preço de venda", "Preço de tabela"});
    // Covers a change made by the user. NovaSelecao calls the same method itself after setting the
    // index, so the reset does not depend on this event.
    cbPrecoBase->OnChange = [this](ui::TObject*) { atualizarPrecoAtual(); };
    chkUsarPrecoAtual = caixa(*this, "chkUsarPrecoAtual", 236, y + 2, "Usar preço atual do item", 200);
    // All seven boxes carry the callback, not just the product one, because ticking another box
    // can clear the product box and "Simplificado" has to follow.
    exclusivas({chkAgruparProduto, chkAgruparSecao, chkAgruparFornecedor, chkAgruparVendedor, chkAgruparCliente,
                chkAgruparMarca, chkAgruparCidadeRegiao},
               [this] { atualizarSimplificado(); });
    // No grouping has been chosen by the user yet, so this sets the starting state of
    // "Simplificado" to match the product box.
    atualizarSimplificado();
    NovaSelecao();
}

TFormAbatimentosAcrescimosSelecao::~TFormAbatimentosAcrescimosSelecao() {
    ui::Free(FDMSecoes);
    ui::Free(FDMFornecedores);
    ui::Free(FDMMarcas);
}

// Keeps "Simplificado" available only while grouping by product. It is cleared as well as
// disabled, because VisualizaImprime sends its tick without looking at whether it is enabled.
void TFormAbatimentosAcrescimosSelecao::atualizarSimplificado() {
    const bool produto = chkAgruparProduto->Checked();
    chkSimplificadoProduto->SetEnabled(produto);
    if (!produto) chkSimplificadoProduto->SetChecked(false);
}

// Ties "Usar preço atual do item" to index 1, "Preço de tabela". Going back to the sale price
// clears the box too, so USAR_PRECO_ATUAL cannot go out ticked with the wrong base.
void TFormAbatimentosAcrescimosSelecao::atualizarPrecoAtual() {
    const bool tabela = cbPrecoBase->ItemIndex() == 1;
    chkUsarPrecoAtual->SetEnabled(tabela);
    if (!tabela) chkUsarPrecoAtual->SetChecked(false);
}

void TFormAbatimentosAcrescimosSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameProdutos->Limpar();
    // The casts give the braced list a single element type, without which it would not compile:
    // the frames for seller and client are of other classes than the plain code filters.
    for (TFrameFiltroCampoEstrangeiro* q : {static_cast<TFrameFiltroCampoEstrangeiro*>(FrameSecao), FrameFornecedor,
                                            static_cast<TFrameFiltroCampoEstrangeiro*>(FrameVendedor),
                                            static_cast<TFrameFiltroCampoEstrangeiro*>(FrameCliente), FrameMarca})
        q->Limpar();
    FrameCidadeRegiao->Limpar();
    edPercentualInicial->SetText("");
    edPercentualFinal->SetText("");
    cbPercentualTipo->SetItemIndex(0);
    int base = 0;
    // A configuration that cannot be read leaves base at 0, so the window still opens, with the
    // sale price chosen.
    try {
        base = LerConfiguracaoInt(ChavePrecoBase, 0, false);
    } catch (const std::exception&) {
    }
    // Only a stored 1 selects the table price. Any other value, such as 2 or -1, becomes 0 and
    // cannot point outside the two entries.
    cbPrecoBase->SetItemIndex(base == 1 ? 1 : 0);
    chkUsarPrecoAtual->SetChecked(false);
    // Must follow the choice of the base price, since it reads the index just set to enable or
    // disable the box.
    atualizarPrecoAtual();
    FramePeriodo->SetFocus();
    TFormMSelecRel::NovaSelecao();
}

void TFormAbatimentosAcrescimosSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true)) return;
    // Index 2 is "Acréscimo" and index 1 is "Preço de tabela": asking for increases only is
    // accepted with the table price alone. The exception leaves before the percentages are read.
    if (cbPercentualTipo->ItemIndex() == 2 && cbPrecoBase->ItemIndex() != 1)
        throw rtl::Exception("Para mostrar apenas acréscimos selecione o preço base 'Preço de tabela'");
    // Both fields are read before the parameters are built, the initial one first. If both hold
    // unreadable text, the focus goes to the initial one and the report is not run. Blank fields
    // give 0 and 0.
    const double inicial = percentual(*edPercentualInicial), final = percentual(*edPercentualFinal);
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_PRODUTO", rtl::Variant(Marcado(chkAgruparProduto)));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    AdicionarParametro(p, "AGRUPAR_CLIENTE", rtl::Variant(Marcado(chkAgruparCliente)));
    AdicionarParametro(p, "AGRUPAR_MARCA", rtl::Variant(Marcado(chkAgruparMarca)));
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(Marcado(chkSimplificadoProduto)));
    AdicionarParametro(p, "CIDADE", rtl::Variant(rtl::Trim(FrameCidadeRegiao->GetCidade())));
    AdicionarParametro(p, "REGIAO", rtl::Variant(rtl::Trim(FrameCidadeRegiao->GetRegiao())));
    AdicionarParametro(p, "AGRUPAR_CIDADE_REGIAO", rtl::Variant(Marcado(chkAgruparCidadeRegiao)));
    AdicionarParametro(p, "PERCENTUAL_INICIAL", rtl::Variant(inicial));
    AdicionarParametro(p, "PERCENTUAL_FINAL", rtl::Variant(final));
    AdicionarParametro(p, "TIPO_ABATIMENTO_ACRESCIMO", rtl::Variant(cbPercentualTipo->ItemIndex()));
    AdicionarParametro(p, "ORDENAR_PERCENTUAL", rtl::Variant(Marcado(chkOrdenarPercentual)));
    AdicionarParametro(p, "LISTAR_ZERADOS", rtl::Variant(Marcado(chkListarItensSemAbatimentoAcrescimo)));
    AdicionarParametro(p, "PRECO_BASE", rtl::Variant(cbPrecoBase->ItemIndex()));
    AdicionarParametro(p, "USAR_PRECO_ATUAL", rtl::Variant(Marcado(chkUsarPrecoAtual)));
    ExecutarRelatorio(Sender, "AbatAcrescPeriodo1", p);
    // Stored after the report has run, so a run that throws keeps the previous preference. The
    // value is the list index, 0 or 1, under the same key that NovaSelecao reads.
    GravarConfiguracao(ChavePrecoBase, TipoConfigInteiro, rtl::Variant(cbPrecoBase->ItemIndex()), nullptr, false,
                       rtl::Variant(0));
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Ties each window class to a text key and then registers the standard reports. The keys are
// identifiers and not captions, so their odd spelling must be kept.
void RegistrarSelecoesEntregasServicos() {
    RegistrarTela<TFormSelecaoEntregasTransportador>("Portransportador1");
    RegistrarTela<TFormSelecaoPrevisaoEntregas>("Previsodeentregas1");
    RegistrarTela<TFormServicosExecutadosSelecao>("Serviosexecutados1");
    RegistrarTela<TFormAbatimentosAcrescimosSelecao>("Abatimentosacrscimos1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
