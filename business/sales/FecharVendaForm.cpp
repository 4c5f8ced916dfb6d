/*
 * Builds the modal window that settles a sale's payments: cash rows on one page, instalments on
 * the other, totals below. Grids and bound fields work straight on the datasets of the sale's data
 * module, and the buttons call the module's operations, then AtualizarEstado to enable what the
 * new state permits. The entry fields of the term page are not bound; their values reach the
 * instalments only when btnAtualizarParcelasClick passes them to GerarParcelas. The form keeps a
 * reference to the module, which must outlive it. Closing first posts or cancels a cash row still
 * being edited.
 */
#include "business/sales/FecharVendaForm.h"

#include <algorithm>
#include <cmath>

#include "business/finance/FormaPagamentoDados.h"
#include "business/sales/VendasDados.h"
#include "common/Funcoes.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/Interfaces.h"
#include "business/sales/filtroPedido.h"
#include "registers/CentroCustoDados.h"
#include "registers/FiltroCCustoFrame.h"
#include "registers/ContatosDados.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

ui::TLabel* rotuloFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& texto, int x, int y) {
    auto* l = ui::Place<ui::TLabel>(pai, dono, "", x, y, 160, 15, texto);
    return l;
}

// The caption sits at y and the box 16 below it, 21 high: a field placed at y = 46 has its box
// from 62 to 83, clear of the next row at 88. Without a caption the box still goes 16 down, so it
// lines up with its neighbours.
ui::TDBEdit* campoFechar(ui::TComponent* dono, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome,
                   const std::string& texto, const std::string& coluna, int x, int y, int largura, bool somenteLeitura) {
    if (!texto.empty()) rotuloFechar(dono, pai, texto, x, y);
    auto* e = ui::Place<ui::TDBEdit>(pai, dono, nome, x, y + 16, largura, 21);
    e->SetDataSource(&ds);
    e->SetDataField(coluna);
    if (somenteLeitura) e->SetReadOnly(true);
    return e;
}

// Unlike campoFechar, this box has no data source: its text stays in the control until a handler
// reads it.
ui::TEdit* edicaoFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                  int y, int largura) {
    rotuloFechar(dono, pai, texto, x, y);
    auto* e = ui::Place<ui::TEdit>(pai, dono, nome, x, y + 16, largura, 21);
    return e;
}

ui::TButton* botaoFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                   int y, int largura, std::function<void()> acao) {
    auto* b = ui::Place<ui::TButton>(pai, dono, nome, x, y, largura, 25, texto);
    // The action is moved into the handler, which the button keeps after this function has
    // returned.
    b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
    return b;
}

struct TColunaFechar {
    const char* Campo;
    int Largura;
    const char* Titulo = "";   // empty: the field's label
};

// The columns appear in the order of the list, so the order of the initializer is the layout the
// user sees.
ui::TDBGrid* gradeFechar(ui::TComponent* dono, ui::TWinControl* pai, const std::string& nome, db::TDataSource& ds,
                   std::initializer_list<TColunaFechar> colunas, int x, int y, int largura, int altura) {
    auto* g = ui::Place<ui::TDBGrid>(pai, dono, nome, x, y, largura, altura);
    g->SetDataSource(&ds);
    for (const TColunaFechar& c : colunas) {
        ui::TColumn* col = g->Columns().Add();
        col->SetFieldName(c.Campo);
        col->SetWidth(c.Largura);
        col->Title.Caption = c.Titulo;
    }
    return g;
}

// The revenue and group combos in a panel of their own, the splitter between
// them; the labels above (the group's follows the splitter).
template <class TCombo>
TFormFecharVenda::TReceitaGrupo receitaGrupo(ui::TComponent* dono, ui::TWinControl* pai, const std::string& nome, int x,
                                            int y, int largura, const char* chave) {
    // The form owns both boxes through dono. TCombo decides whether the pair is bound to a dataset
    // (cash page) or free (term page); the result carries them under a common base type.
    auto* receita = new TCombo(dono);
    receita->SetName("cbReceita" + nome);
    auto* grupo = new TCombo(dono);
    grupo->SetName("cbGrupo" + nome);
    return MontarCaixasDespesaGrupo(dono, pai, receita, grupo, "pn" + nome, "Receita", x, y, largura, chave);
}

}  // namespace

// montar reads dm_ from its first statements on, so it can run only once the reference is bound.
TFormFecharVenda::TFormFecharVenda(ui::TComponent* AOwner, TDMVendas& DM) : ui::TForm(AOwner), dm_(DM) { montar(); }

TFormFecharVenda::~TFormFecharVenda() {
    // These two modules are created with no owner, so no component frees them and the form has to.
    // The other controls belong to the form and go with it.
    ui::Free(FDMFormaPagamento);
    ui::Free(FDMPessoas);
}

// Read from the module on each call and not kept in the form, so AtualizarEstado follows a change
// made while the window is open.
bool TFormFecharVenda::PagamentosEditaveis() const { return dm_.FPagamentosEditaveis; }

// The order matters: data sources first, then the controls, then their starting values, and last
// the data events, whose handlers use controls from both pages.
void TFormFecharVenda::montar() {
    SetName("FormFecharVenda");
    SetCaption("Fechar venda");
    SetClientWidth(790);
    SetClientHeight(540);
    KeyPreview = true;
    dsPrincipal.SetDataSet(&dm_.TabelaPrincipal);
    dsAVista.SetDataSet(&dm_.dstAVista);
    dsPCVenda.SetDataSet(&dm_.TBPCVenda);
    const bool editando = dm_.CabecalhoEmEdicao();
    // Without AutoEdit, typing in a bound control does not put its dataset into edit. A sale
    // opened only for viewing therefore stays unchanged. This is decided once, when the window is
    // built.
    for (db::TDataSource* ds : {&dsPrincipal, &dsAVista, &dsPCVenda}) ds->AutoEdit = editando;

    // Header "Pedido".
    frmPedido = ColocarFrame<TframeFiltroPedido>(this, this, "frmPedido", 8, 20);
    // All four kinds are switched on before the number is set, because the record being closed may
    // be any of them and not just a plain sale.
    for (auto incluir : {&TframeFiltroPedido::SetIncluirOrcamentos, &TframeFiltroPedido::SetIncluirOrdensServico,
                         &TframeFiltroPedido::SetIncluirCondicionais, &TframeFiltroPedido::SetIncluirPreVendas})
        (frmPedido->*incluir)(true);
    // A record that has no number yet leaves the box blank. The frame is only for display and is
    // disabled right after.
    if (!dm_.Cab("NUMERO").IsNull()) frmPedido->SetNumero(dm_.Cab("NUMERO").AsInteger());
    frmPedido->SetEnabled(false);
    campoFechar(this, this, dsPrincipal, "edCliente", "Cliente", "NOME_RAZAOSOCIAL", 188, 4, 208, true);
    campoFechar(this, this, dsPrincipal, "edData", "Data", "DATA", 404, 4, 90, true);
    campoFechar(this, this, dsPrincipal, "edPrazo", "Prazo", "DESCPRAZO", 502, 4, 150, true);
    campoFechar(this, this, dsPrincipal, "edValor", "Valor R$", "VALORTOTAL", 660, 4, 120, true);

    pcPagamentos = ui::Place<ui::TPageControl>(this, this, "pcPagamentos", 8, 48, 774, 420);
    tsAVista = new ui::TTabSheet(this);
    tsAVista->SetName("tsAVista");
    tsAVista->SetCaption("&1 À vista");
    tsAVista->SetPageControl(pcPagamentos);
    tsAPrazo = new ui::TTabSheet(this);
    tsAPrazo->SetName("tsAPrazo");
    tsAPrazo->SetCaption("&2 A prazo");
    tsAPrazo->SetPageControl(pcPagamentos);

    // Cash page: group "Pagamento" on the current row, the rows below.
    auto quadro = [this](const char* nome, int x, int y, int largura, const char* titulo, const char* codigo,
                         const char* descricao, void (TDMVendas::*pesquisar)(), TFormRelacionado relacionado) {
        auto* f = ColocarFrame<TframeEdicaoCampoEstrangeiroLabelTop>(tsAVista, this, nome, x, y, largura);
        // The lookup goes through executar, so the buttons are brought up to date after the search
        // as well.
        f->Inicializar(titulo, &dsAVista, codigo, descricao, [this, pesquisar](ui::TObject*) { executar(pesquisar); },
                       std::move(relacionado));
        f->lbCaption->SetWidth(largura - 30);
        return f;
    };
    frmFormaAVista = quadro("frmFormaAVista", 8, 4, 300, "Forma de pagamento", "FORMA_PAGAMENTO", "DESCRICAO_FORMA",
                            &TDMVendas::PesquisarFormaPagamentoAVista, ClasseFormFormaPagamento());
    edValorAVista = campoFechar(this, tsAVista, dsAVista, "edValorAVista", "Valor R$", "VALOR_RECEBIDO", 316, 4, 100, false);
    // The account is typed by its number; its code stays in the row.
    frmContaAVista = quadro("frmContaAVista", 424, 4, 340, "Conta", "NUMERO_CONTA", "DESCRICAO_CONTA",
                            &TDMVendas::PesquisarContaAVista, ClasseFormDoMenu("ContasBancrias1"));
    frmContaAVista->edCodigo->SetWidth(90);
    // The name box starts 4 to the right of the 90 wide number box and gives up 37 of its width
    // for that. It is read only, grey and outside the tab order, since the account is chosen by
    // its number alone.
    frmContaAVista->edNome->SetBounds(94, frmContaAVista->edNome->Top(), frmContaAVista->edNome->Width() - 37,
                                      frmContaAVista->edNome->Height());
    frmContaAVista->edNome->SetReadOnly(true);
    frmContaAVista->edNome->SetColor(ui::clBtnFace);
    frmContaAVista->edNome->TabStop = false;
    frmResponsavel = quadro("frmResponsavel", 8, 46, 300, "Responsável", "RESPONSAVEL", "NOME_RESPONSAVEL",
                            &TDMVendas::SelecionarResponsavel, {});
    edTaxaAdm = campoFechar(this, tsAVista, dsAVista, "edTaxaAdm", "Taxa adm.", "TAXA_ADM", 316, 46, 70, false);
    edValorTaxa = campoFechar(this, tsAVista, dsAVista, "edValorTaxa", "Taxa R$", "VALOR_TAXA", 390, 46, 70, true);
    edValorCredito = campoFechar(this, tsAVista, dsAVista, "edValorCredito", "Valor do crédito R$", "VALOR_CREDITO", 468, 46, 100, true);
    edDataCredito = campoFechar(this, tsAVista, dsAVista, "edDataCredito", "Data do crédito", "DATA_CREDITO", 576, 46, 90, true);
    edTroco = campoFechar(this, tsAVista, dsAVista, "edTroco", "Troco R$", "VALOR_TROCO", 674, 46, 90, true);
    FAVista = receitaGrupo<ui::TDBComboBox>(this, tsAVista, "AVista", 8, 88, 380, "DespesaRW");
    // The casts hold because receitaGrupo was instantiated with TDBComboBox just above; change the
    // type there and these two must change too.
    cbReceitaAVista = static_cast<ui::TDBComboBox*>(FAVista.Despesa);
    cbGrupoAVista = static_cast<ui::TDBComboBox*>(FAVista.Grupo);
    for (auto [combo, campo] : {std::pair{cbReceitaAVista, "RECEITA"}, std::pair{cbGrupoAVista, "GRUPO"}}) {
        // Bound to the current cash row, so each cash row carries its own revenue and group. On
        // the term page one pair serves the whole generation of instalments.
        combo->SetDataSource(&dsAVista);
        combo->SetDataField(campo);
    }
    frmCentroCustoAVista = quadro("frmCentroCustoAVista", 396, 88, 250, "Centro de custo", "CENTRO_CUSTO",
                                  "DESCRICAO_CCUSTO", &TDMVendas::PesquisarCentroCustoAVista,
                                  ClasseFormDoMenu("CentrosdeCusto1"));
    edAutorizacaoAVista = campoFechar(this, tsAVista, dsAVista, "edAutorizacaoAVista", "Autorização nº", "NUMERO_AUTORIZACAO", 654, 88, 110, false);
    grdAVista = gradeFechar(this, tsAVista, "grdAVista", dsAVista,
                      {{"DESCRICAO_FORMA", 150, "Forma de pagamento"}, {"VALOR_RECEBIDO", 90}, {"NUMERO_CONTA", 90},
                       {"RESPONSAVEL", 80}, {"NOME_RESPONSAVEL", 130}, {"NUMERO_AUTORIZACAO", 90}},
                      8, 134, 650, 248);
    grdAVista->SetReadOnly(true);
    // The PIX charge of the current cash row: its cancellation and refund.
    auto* menuPIX = new ui::TPopupMenu(this);
    menuPIX->SetName("MenuPIX");
    auto itemPIX = [&](const char* nome, const char* texto, void (TDMVendas::*operacao)()) {
        auto* i = new ui::TMenuItem(this);
        i->SetName(nome);
        i->SetCaption(texto);
        // The handler captures by value, as it outlives this function; itemPIX itself may capture
        // menuPIX by reference because it is called only within montar.
        i->OnClick = [this, operacao](ui::TObject*) { executar(operacao); };
        menuPIX->Items().Add(i);
        return i;
    };
    CancelarcobrancaPIX1 = itemPIX("CancelarcobrancaPIX1", "Cancelar cobrança PIX", &TDMVendas::CancelarCobrancaPIX);
    ConsultarcobrancaPIX1 = itemPIX("ConsultarcobrancaPIX1", "Consultar cobrança PIX", &TDMVendas::ConsultarCobrancaPIX);
    EstornarcobrancaPIX1 = itemPIX("EstornarcobrancaPIX1", "Estornar cobrança PIX", &TDMVendas::EstornarCobrancaPIX);
    grdAVista->SetPopupMenu(menuPIX);
    dm_.FocarFormaPagamentoAVista = [this] {
        if (frmFormaAVista->edCodigo->CanFocus()) frmFormaAVista->SetFocus();
    };
    // A double click edits the row (its payment method takes the focus).
    grdAVista->OnDblClick = [this](ui::TObject*) {
        dm_.EditarPagamentoAVista();
        AtualizarEstado();
        // The module may decline to open the row, so the state is checked before the focus moves.
        // CanFocus covers the case where the frame is disabled because the payments cannot be
        // edited.
        if (db::InEditModes(dm_.dstAVista.State()) && frmFormaAVista->edCodigo->CanFocus()) frmFormaAVista->SetFocus();
    };
    btnConfirmar = botaoFechar(this, tsAVista, "btnConfirmar", "Confirmar", 666, 134, 100, [this] { btnConfirmarClick(); });
    // Cancelling gives up the edit of the current row only; rows already posted stay as they are.
    btnCancelarAlteracoes = botaoFechar(this, tsAVista, "btnCancelarAlteracoes", "Cancelar alterações", 666, 164, 100, [this] {
        dm_.CancelarPagamentoAVista();
        AtualizarEstado();
    });
    btnIncluirParcela = botaoFechar(this, tsAVista, "btnIncluirParcela", "Incluir parcela", 666, 194, 100, [this] {
        dm_.NovoPagamentoAVista();
        AtualizarEstado();
    });
    btnRemoverParcela = botaoFechar(this, tsAVista, "btnRemoverParcela", "Remover parcela", 666, 224, 100, [this] {
        dm_.ExcluirPagamentoAVista();
        AtualizarEstado();
    });

    // Term page.
    btnAtualizarParcelas = botaoFechar(this, tsAPrazo, "btnAtualizarParcelas", "&Atualizar parcelas", 620, 4, 140,
                                 [this] { btnAtualizarParcelasClick(); });
    btnAtualizarParcelas->SetHint("Relança as parcelas de acordo com o prazo da venda");
    // The term's payment method (active methods that make receivables), the
    // payee and the cost centre, each looked up in its register.
    db::TIBDatabase* bdModulo = dm_.FBancoDados;
    // Created without an owner and freed in the destructor. Both lookup modules work on the sale's
    // own database connection.
    FDMFormaPagamento = ui::New<TDMFormaPagamento>(nullptr, bdModulo, true);
    FDMFormaPagamento->SetFiltroTipo(2);
    FDMFormaPagamento->SetMostrarInativos(false);
    FDMPessoas = ui::New<TDMContatos>(nullptr, bdModulo, true);
    if (bdModulo) {
    }
    frmFormaAPrazo = ColocarFrame<TFrameFiltroCampoEstrangeiro>(tsAPrazo, this, "frmFormaAPrazo", 8, 6);
    frmFormaAPrazo->Inicializar("Forma de pagamento", FDMFormaPagamento, "CODIGO", "DESCRICAO", "00000",
                                ClasseFormFormaPagamento());
    frmDestinatario = ColocarFrame<TFrameFiltroCampoEstrangeiro>(tsAPrazo, this, "frmDestinatario", 8, 32);
    frmDestinatario->Inicializar("Destinatário", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000",
                                 ClasseFormDoMenu("Pessoas1"));
    frmCentroCusto = ColocarFrame<TFrameFiltroCCusto>(tsAPrazo, this, "frmCentroCusto", 8, 58);
    if (bdModulo) frmCentroCusto->DMCentroCusto()->SetBancoDados(bdModulo);
    // Room for the longer captions: the boxes move right, the description
    // gives up the width.
    for (TFrameFiltroCampoEstrangeiro* quadro : {frmFormaAPrazo, frmDestinatario}) quadro->AlargarRotulo(56);
    frmFormaAPrazo->SetOnAlterar([this](ui::TObject*) { formaAPrazoAlterada(); });
    FAPrazo = receitaGrupo<ui::TComboBox>(this, tsAPrazo, "APrazo", 412, 40, 200, "DespesaPrazoRW");
    edReceita = FAPrazo.Despesa;
    edGrupo = FAPrazo.Grupo;
    // receitaGrupo named these cbReceitaAPrazo and cbGrupoAPrazo; from here on they are found by
    // the new names only.
    edReceita->SetName("edReceita");
    edGrupo->SetName("edGrupo");
    // Only picking a revenue from the list looks up its group. The group box reacts to every
    // change of its text, so typing a group narrows the revenues too.
    edReceita->OnSelect = [this](ui::TObject*) { receitaAPrazoEscolhida(); };
    edGrupo->OnChange = [this](ui::TObject*) { grupoAPrazoAlterado(); };
    frmCentroCusto->SetOnAlterar([this](ui::TObject*) { centroCustoAPrazoAlterado(); });
    edAutorizacaoAPrazo = edicaoFechar(this, tsAPrazo, "edAutorizacaoAPrazo", "Autorização nº", 620, 40, 140);
    grdParcelas = gradeFechar(this, tsAPrazo, "grdParcelas", dsPCVenda,
                        {{"PARCELA", 50}, {"DATAVENCTO", 80}, {"VALOR", 80}, {"PROMOCIONAL", 90}, {"VPROM", 120},
                         {"FORMA_PAGAMENTO", 60, "Forma"}, {"DESCRICAO_FORMA", 150, "Forma de pagamento"},
                         {"PESSOA", 70}, {"NOME_DESTINATARIO", 150}, {"TAXA_ADM", 70}, {"VALOR_TAXA", 80, "Taxa R$"},
                         {"VALOR_LIQUIDO", 80, "Líquido R$"}, {"NUMERO_AUTORIZACAO", 90}, {"SITUACAO_PROMOCIONAL", 120},
                         {"RECEITA", 110}, {"GRUPO", 110}, {"CENTRO_CUSTO", 90}, {"DESCRICAO_CCUSTO", 170}},
                        8, 86, 758, 294);
    grdParcelas->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) { TeclaParcelas(k); };

    // Totals and "&Fechar".
    ui::TFont negrito;
    negrito.Style = ui::fsBold;
    edTotalAVista = campoFechar(this, this, dsPrincipal, "edTotalAVista", "Valor à vista R$", "TOTAL_AVISTA", 8, 476, 120, true);
    edTotalAPrazo = campoFechar(this, this, dsPrincipal, "edTotalAPrazo", "Valor a prazo R$", "TOTAL_APRAZO", 136, 476, 120, true);
    edTotalPromocional = campoFechar(this, this, dsPrincipal, "edTotalPromocional", "Valor promocional R$", "TOTAL_PROMOCIONAL",
                               264, 476, 120, true);
    edTotalTroco = campoFechar(this, this, dsPrincipal, "edTotalTroco", "Troco R$", "TOTAL_TROCO", 392, 476, 120, true);
    for (ui::TDBEdit* e : {edTotalAVista, edTotalAPrazo, edTotalPromocional, edTotalTroco}) e->SetFont(negrito);
    btnFechar = botaoFechar(this, this, "btnFechar", "&Fechar", 682, 500, 100, [this] { Close(); });
    // Esc presses this button. It therefore closes as a click does, through fechando, and does not
    // discard a cash row that already has a value.
    btnFechar->Cancel = true;

    // Pages by the payment kind.
    dm_.PrazoAtual();
    const bool entrada = dm_.PrazoComEntrada();
    // Type 0 shows only the cash page. Types 1 and 2 show the term page, and the cash page as well
    // when the term has a down payment; the cash page then opens first.
    tsAPrazo->SetTabVisible(dm_.FTipoPagamento == 1 || dm_.FTipoPagamento == 2);
    tsAVista->SetTabVisible(dm_.FTipoPagamento == 0 || entrada);
    pcPagamentos->SetActivePage(tsAVista->TabVisible() ? tsAVista : tsAPrazo);
    // The first focus: the cash payment method (or its value), else the term's.
    SetActiveControl(tsAVista->TabVisible()
                         ? (PagamentosEditaveis() ? static_cast<ui::TWinControl*>(frmFormaAVista->edCodigo)
                                                      : static_cast<ui::TWinControl*>(edValorAVista))
                         : static_cast<ui::TWinControl*>(frmFormaAPrazo->edCodigo));
    // The default term payment method: the pre-sale's, the client's, the company's.
    int forma = dm_.Cab("PV_FORMAPAGTO").AsInteger();
    if (forma <= 0) forma = dm_.LerCliente(dm_.Cab("CLIENTE").AsInteger()).PadFormaPag;
    if (forma <= 0) forma = dm_.FConfig.FormaPrazoPadrao;
    frmFormaAPrazo->SetCodigo(forma);
    frmDestinatario->SetCodigo(dm_.Cab("CLIENTE").AsInteger());
    // Every revenue and every group in the four lists; the term page's
    // defaults, its group's revenues and cost centre.
    // Free text, or only what the lists hold, by the company's setting.
    db::TIBDatabase* bd = dm_.FBancoDados;
    const ui::TComboBoxStyle estilo =
        dm_.Parametros().GetPermitirEdicaoDespesaGrupo() ? ui::csDropDown : ui::csDropDownList;
    // Each list is read once and poured into both pairs, so opening the window costs two queries
    // here and not four.
    const auto receitas = TDMDespesa::ListaDespesas("", bd);
    const auto grupos = TDMGrupo::ListaGrupos("", bd);
    for (TReceitaGrupo* par : {&FAVista, &FAPrazo}) {
        par->Despesa->SetStyle(estilo);
        par->Grupo->SetStyle(estilo);
        ListarNaCaixa(*par->Despesa, *receitas);
        ListarNaCaixa(*par->Grupo, *grupos);
    }
    // Both texts go in before grupoAPrazoAlterado, which reads the group's text to narrow the
    // revenues and to propose a cost centre.
    edReceita->SetText(dm_.FConfig.ReceitaPrazo);
    edGrupo->SetText(dm_.FConfig.GrupoPrazo);
    grupoAPrazoAlterado();
    // Set after the group's proposal, so that the company's own cost centre for term sales has the
    // last word.
    frmCentroCusto->SetCentroCusto(dm_.FConfig.CentroCustoPrazo);
    for (TReceitaGrupo* par : {&FAVista, &FAPrazo}) par->LerProporcao("FormFecharVenda");
    // The data events are connected only now: AtualizarEstado uses buttons, frames and totals that
    // did not exist earlier, and filling the boxes above should not trigger it repeatedly.
    dsAVista.OnDataChange = [this](db::TDataSource&, db::TField* campo) { classificacaoAVistaAlterada(campo); };
    dsAVista.OnStateChange = [this](db::TDataSource&) { AtualizarEstado(); };
    dsPCVenda.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarEstado(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) { fechando(acao); };
    // Needed for the first display, as the changes made before the events were connected have not
    // updated the buttons.
    AtualizarEstado();
}

// Decides who owes the instalments. In a type 1 sale, a method with TIPO_CONVENIO 0 is owed by the
// client. Otherwise the method's own PESSOA is taken, or the box is cleared. With TIPO_CONVENIO 2
// and PESSOA 15 the box shows 15 and is locked; with PESSOA 0 it is emptied and the user may fill
// it in.
void TFormFecharVenda::formaAPrazoAlterada() {
    const int forma = frmFormaAPrazo->GetCodigo();
    // The zeros also serve a code that matches no row: the second callback then never runs, and
    // the method counts as having neither agreement nor person.
    int convenio = 0, pessoa = 0;
    dm_.ExecutarConsulta("select coalesce(TIPO_CONVENIO, 0), PESSOA from FORMA_PAGAMENTO where CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(forma); },
                         [&](db::TIBSQL& q) {
                             convenio = q.Fields(0)->AsInteger();
                             pessoa = q.Fields(1)->AsInteger();
                         });
    if (dm_.FTipoPagamento != 1 || convenio != 0) {
        if (pessoa > 0) frmDestinatario->SetCodigo(pessoa);
        else frmDestinatario->Limpar();
    } else {
        frmDestinatario->SetCodigo(dm_.Cab("CLIENTE").AsInteger());
    }
    frmDestinatario->SetEnabled(PagamentosEditaveis() && convenio != 0 && pessoa == 0);
}

// Recomputes every enabled flag from the module's state, so it can be called at any time and as
// often as needed. Three conditions combine: whether payments may be edited, whether a cash row is
// open for editing, and whether the sale's header is.
void TFormFecharVenda::AtualizarEstado() {
    const bool editavel = PagamentosEditaveis();
    const bool editando = db::InEditModes(dm_.dstAVista.State());
    const bool cabecalho = dm_.CabecalhoEmEdicao();
    btnConfirmar->SetEnabled(editando);
    // Tested first in each PIX condition below, so the row's fields are not read when there is no
    // cash row.
    const bool comAVista = dm_.dstAVista.Active() && !dm_.dstAVista.IsEmpty();
    // Cancelling needs a charge identifier, consulting also needs PIX_SITUACAO 1, and refunding
    // needs PIX_E2E. Blanks count as empty.
    CancelarcobrancaPIX1->SetEnabled(comAVista && !rtl::Trim(dm_.AVista("PIX_TXID").AsString()).empty());
    ConsultarcobrancaPIX1->SetEnabled(comAVista && dm_.AVista("PIX_SITUACAO").AsInteger() == 1 &&
                                      !rtl::Trim(dm_.AVista("PIX_TXID").AsString()).empty());
    EstornarcobrancaPIX1->SetEnabled(comAVista && !rtl::Trim(dm_.AVista("PIX_E2E").AsString()).empty());
    btnCancelarAlteracoes->SetEnabled(editando);
    // A row being edited must be confirmed or cancelled before another is added or removed.
    btnIncluirParcela->SetEnabled(editavel && cabecalho && !editando);
    btnRemoverParcela->SetEnabled(editavel && cabecalho && !editando);
    grdAVista->SetReadOnly(!editavel);
    frmFormaAVista->SetEnabled(editavel);
    frmContaAVista->SetEnabled(editavel);
    edTaxaAdm->SetEnabled(editavel);
    frmResponsavel->SetEnabled(editavel && Usuario.Master != 0);
    // Changing instalments by hand needs all three: editable payments, the header in edit and the
    // company's ALTPARCVENDA at "S". TeclaParcelas relies on the resulting ReadOnly of the grid.
    const bool modificar = editavel && cabecalho && rtl::Trim(dm_.ParametroEmpresa("ALTPARCVENDA")) == "S";
    grdParcelas->SetReadOnly(!modificar);
    btnAtualizarParcelas->SetEnabled(cabecalho);
    frmFormaAPrazo->SetEnabled(editavel);
    // Only the colour of a copy of the font is changed, which keeps the bold set in montar. Green
    // means that the module finds the instalments consistent, red that it does not.
    ui::TFont fonte = edTotalAPrazo->Font();
    fonte.Color = dm_.ParcelamentoConfere() ? ui::clGreen : ui::clRed;
    edTotalAPrazo->SetFont(fonte);
}

void TFormFecharVenda::btnConfirmarClick() {
    dm_.GravarPagamentoAVista();
    AtualizarEstado();
    // Compared after the row is posted. With a total of 100 and 60 in cash the focus returns to
    // the payment method for the next entry; at 100 it goes to the close button, so Enter can
    // finish the sale.
    if (dm_.Cab("TOTAL_AVISTA").AsCurrency() < dm_.Cab("VALORTOTAL").AsCurrency() && frmFormaAVista->edCodigo->CanFocus())
        frmFormaAVista->SetFocus();
    else if (btnFechar->CanFocus())
        btnFechar->SetFocus();
}

// F5 searches for a value for the current column, F6 opens the register behind it. Neither works
// on a read only grid, since F5 would change the instalment.
void TFormFecharVenda::TeclaParcelas(ui::TKey& k) {
    if ((k != ui::VK_F5 && k != ui::VK_F6) || grdParcelas->ReadOnly()) return;
    const db::TField* campo = grdParcelas->SelectedField();
    if (!campo) return;
    const std::string c = campo->FieldName();
    void (TDMVendas::*pesquisar)() = nullptr;
    TFormRelacionado tela;
    // The code and its description lead to the same lookup, so the user may stand on either
    // column.
    if (c == "FORMA_PAGAMENTO" || c == "DESCRICAO_FORMA") {
        pesquisar = &TDMVendas::PesquisarFormaPagamentoParcela;
        tela = ClasseFormFormaPagamento();
    } else if (c == "PESSOA" || c == "NOME_DESTINATARIO") {
        pesquisar = &TDMVendas::PesquisarDestinatarioParcela;
        tela = ClasseFormDoMenu("Pessoas1");
    } else if (c == "CENTRO_CUSTO" || c == "DESCRICAO_CCUSTO") {
        pesquisar = &TDMVendas::PesquisarCentroCustoParcela;
        tela = ClasseFormDoMenu("CentrosdeCusto1");
    } else {
        // Leaves k untouched, so on the other columns the key keeps its usual effect.
        return;
    }
    // The key has to be remembered before it is zeroed; zero tells the caller that it has been
    // handled.
    const bool f5 = k == ui::VK_F5;
    k = 0;
    if (f5) {
        executar(pesquisar);
    } else if (tela) {
        // Reached only when a register form is known for the column; otherwise F6 is consumed and
        // nothing opens.
        MostrarFormCadastro(tela.Classe, false);
    }
}

// The handlers' lambdas call the module through here, never by "(dm_.*acao)()"
// in their own body: g++ 12 under -fsanitize=vptr compiles a member-pointer
// call on a member read through a lambda's captured this with the object
// left unloaded when the member function is not virtual.
void TFormFecharVenda::executar(void (TDMVendas::*acao)()) {
    (dm_.*acao)();
    // Searches and PIX operations may alter the row that the buttons depend on. If the operation
    // throws, this refresh is skipped.
    AtualizarEstado();
}

void TFormFecharVenda::btnAtualizarParcelasClick() {
    bool manterTroco = false;
    // Asked only when there is change to keep. Any answer other than Yes, closing the question
    // included, leaves manterTroco false.
    if (dm_.Cab("TOTAL_TROCO").AsCurrency() > rtl::Currency())
        manterTroco = ui::MessageDlg("Manter troco?", ui::mtConfirmation, ui::mbYesNo, ui::mbYes) == ui::mrYes;
    // The term fields are read at this moment. Editing them later does not touch the instalments
    // until the button is pressed again.
    dm_.GerarParcelas(frmFormaAPrazo->GetCodigo(), frmDestinatario->GetCodigo(), manterTroco,
                      rtl::Trim(frmCentroCusto->GetCentroCusto()),
                      rtl::Trim(edGrupo->Text()), rtl::Trim(edReceita->Text()), rtl::Trim(edAutorizacaoAPrazo->Text()));
    AtualizarEstado();
}

void TFormFecharVenda::receitaAPrazoEscolhida() {
    const std::string grupo = TDMDespesa::GrupoDaDespesa(rtl::Trim(edReceita->Text()), dm_.FBancoDados);
    // A revenue with no group leaves the group and the cost centre as the user had them.
    if (grupo.empty()) return;
    edGrupo->SetText(grupo);
    // Called directly so that the revenue list and the cost centre follow the new group without
    // relying on SetText to fire OnChange.
    grupoAPrazoAlterado();
}

void TFormFecharVenda::grupoAPrazoAlterado() {
    const std::string grupo = rtl::Trim(edGrupo->Text());
    // Done before the test for an empty group, because clearing the group must bring back the full
    // list of revenues.
    ListarNaCaixa(*edReceita, *TDMDespesa::ListaDespesas(grupo, dm_.FBancoDados));
    if (grupo.empty()) return;
    const std::string centro = TDMGrupo::CentroCustoDoGrupo(grupo, dm_.FBancoDados);
    // The cost centre is replaced only by a different, non-empty one. A group without a centre
    // keeps the user's choice, and an equal one does not set the frame again.
    if (!centro.empty() && centro != rtl::Trim(frmCentroCusto->GetCentroCusto())) frmCentroCusto->SetCentroCusto(centro);
}

// Works in the opposite direction to grupoAPrazoAlterado: the centre narrows the groups on offer.
// It calls none of the other handlers, so the two do not chase each other.
void TFormFecharVenda::centroCustoAPrazoAlterado() {
    ListarNaCaixa(*edGrupo, *TDMGrupo::ListaGrupos(rtl::Trim(frmCentroCusto->GetCentroCusto()), dm_.FBancoDados));
}

// campo is null when the change concerns the whole row, as on moving to another one, and is passed
// on as it comes.
void TFormFecharVenda::classificacaoAVistaAlterada(db::TField* campo) {
    AtualizarListasDespesaGrupo(*cbReceitaAVista, *cbGrupoAVista, campo, dm_.FBancoDados);
}

// A row left in edit is posted if it has a value, say 50.00, and cancelled if it is still at zero.
// The close action is left alone, so the window closes in either case.
void TFormFecharVenda::fechando(ui::TCloseAction&) {
    if (db::InEditModes(dm_.dstAVista.State())) {
        if (dm_.AVista("VALOR_RECEBIDO").AsCurrency() > rtl::Currency()) dm_.GravarPagamentoAVista();
        else dm_.CancelarPagamentoAVista();
        // Posting can leave the row in edit; it is then cancelled, so the module does not get back
        // a dataset with an edit pending.
        if (db::InEditModes(dm_.dstAVista.State())) dm_.CancelarPagamentoAVista();
    }
    // Counterpart of LerProporcao in montar; both must use the same form name for the splitter
    // positions to be found again.
    for (const TReceitaGrupo* par : {&FAVista, &FAPrazo}) par->GravarProporcao("FormFecharVenda");
}

// Hands over a function that opens this window, so the code that calls it needs no knowledge of
// the form's class. It has to run before the first sale is closed.
void RegistrarFecharVendaForm() {
    RegistrarFecharVenda([](TDMVendas& dm) {
        auto* f = ui::New<TFormFecharVenda>(nullptr, dm);
        // Returns only when the window has closed, after fechando has run, so the form can be
        // freed on the next line.
        f->ShowModal();
        ui::Free(f);
    });
}

}  // namespace quarv
