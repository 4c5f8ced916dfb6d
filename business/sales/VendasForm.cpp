/*
 * Builds the sale entry screen in code on top of a master/detail register form and registers it
 * with the related sales screens. The controls are created once during construction, while the
 * data sources and the setting-dependent grid columns are bound separately, so that step can be
 * repeated when the module is known. Buttons and keys mostly hand a TDMVendas method to one
 * helper, which shows its exceptions and then refreshes the buttons. Changes in the sale come back
 * through the data source event, which re-reads settings, adjusts the layout to the sale type and
 * enables what the current state allows. The last functions connect the form to the menu, to other
 * windows and to the steps offered after a sale.
 */
#include "business/sales/VendasForm.h"

#include <tuple>

#include "business/finance/ChequesDados.h"
#include "business/sales/ComprovantePedido.h"
#include "business/sales/EntregasForm.h"
#include "business/sales/UnitTransf.h"
#include "business/sales/UnitTrocas.h"
#include "business/sales/ExcluirOrcamentosDialog.h"
#include "business/sales/FecharVendaForm.h"
#include "business/sales/SelecaoComprovante.h"
#include "business/sales/UnitSEContrato.h"
#include "business/sales/SelecoesEntregasServicos.h"
#include "business/sales/AgendaServicosForm.h"
#include "business/sales/CobrancasPIXForm.h"
#include "business/sales/MesasForm.h"
#include "business/sales/PreVendasForm.h"
#include "business/sales/UnitSEPreVendas.h"
#include "business/sales/UnitImprimeComp.h"
#include "business/sales/UnitPacotes.h"
#include "business/sales/VendasDados.h"
#include "business/products/UnitProdutos.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/MenuPrincipal.h"
#include "common/Usuario.h"
#include "framework/DialogosEdicao.h"
#include "framework/AbrirCadastro.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "registers/ContatosForm.h"
#include "registers/UnitPrazos.h"
#include "registers/UnitPrecos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StockGlyphs.h"
#include "platform/ui/StdCtrls.h"

#include "business/products/EstoqueFiliais.h"
#include "business/sales/GerarReceituarioAgronomicoDialog.h"
#include "business/sales/ReceituarioAgronomicoDados.h"
#include "business/sales/UnitLotes.h"

namespace quarv {

namespace {

// Caption and stored code of each sale type. The position in this table is also the item index in
// cbTipo: tipoEscolhido turns index 2 into "S", and AjustarLayoutTipo turns "S" back into index 2.
// That second loop counts to a literal 5, so a new type must change the bound there too.
constexpr const char* TiposVenda[][2] = {
    {"Venda", "V"}, {"Orçamento", "O"}, {"Ordem de Serviço", "S"}, {"Condicional", "C"}, {"Pré-Venda", "P"}};

// The order here fixes the page indices that the rest of the code writes as literals: 0 is the
// item grid, 3 the notes, 4 the referral, 5 the billing and 6 the service order. Inserting a tab
// in the middle shifts those numbers and would put panels and tests on the wrong page.
constexpr const char* Abas[] = {"Itens", "Entrega", "Trocas", "Observações", "Indicação", "Faturamento",
                                "Ordem de serviço"};

}  // namespace

// The controls are built here, possibly before a module exists; ligarModulo accepts a null module,
// and FormCreate runs it again later.
TFormVendas::TFormVendas(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormVendas::TFormVendas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Gives null when the form has no module or holds one of another class, which is why the handlers
// test the result before using it.
TDMVendas* TFormVendas::DMVendas() const { return dynamic_cast<TDMVendas*>(FDM); }

TDMCadastro* TFormVendas::CriarDM() { return ui::New<TDMVendas>(this); }

void TFormVendas::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    // montar already bound whatever module the form had during construction. Binding again after
    // the base class's FormCreate picks up a module that was set since then.
    ligarModulo();
}

// Can be run any number of times, because it only assigns sources, field names and visibility.
// Without a module the sources are detached and the defaults apply: the identification column
// shows PRODUTO, COMISSAO is visible and the executor and team columns are hidden.
void TFormVendas::ligarModulo() {
    TDMVendas* dm = DMVendas();
    dsIndicacao.SetDataSet(dm ? &dm->dstIndicacao : nullptr);
    dsEntregas.SetDataSet(dm ? &dm->QyEntregas : nullptr);
    dsItensAEntregar.SetDataSet(dm ? &dm->QyItensAEntregar : nullptr);
    dsTrocasVenda.SetDataSet(dm ? &dm->TBTrocasVenda : nullptr);
    dsOS.SetDataSet(dm ? &dm->dstOS : nullptr);
    dsObjetoOS.SetDataSet(dm ? &dm->dstObjetoOS : nullptr);
    // One identification column by the company's setting.
    const std::string id = dm ? dm->FConfig.IdentificacaoProduto : std::string();
    const char* colunaId = id == "B" ? "CODIGO_BARRAS" : id == "R" ? "REFERENCIA" : "PRODUTO";
    const bool porValor = dm && dm->FConfig.ComissaoPorValor;
    // A value of 1 shows the single executor's columns, 2 shows the team's, and 0 hides both
    // groups. COMISSAO_EXECUTOR goes with either group, so it shows for any value other than 0.
    const int executores = dm ? dm->FConfig.TipoComissaoServicos : 0;
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        const std::string n = c->FieldName();
        // Tests for all three names because an earlier run may have renamed the column already.
        // With the setting "B", PRODUTO becomes CODIGO_BARRAS; a later run with "R" still finds it
        // under that name and makes it REFERENCIA.
        if (n == "PRODUTO" || n == "CODIGO_BARRAS" || n == "REFERENCIA") c->SetFieldName(colunaId);
        if (n == "FUNCIONARIO" || n == "NOME_EXECUTOR") c->SetVisible(executores == 1);
        if (n == "EQUIPE_FUNCIONARIOS" || n == "NOME_EQUIPE") c->SetVisible(executores == 2);
        if (n == "COMISSAO_EXECUTOR") c->SetVisible(executores != 0);
        if (n == "COMISSAO") c->SetVisible(!porValor);
        if (n == "VALOR_COMISSAO") c->SetVisible(porValor);
    }
}

// The order of the steps matters. The header rows must exist before their positions are recorded,
// the tab sheets before their panels are filled, and the grid columns before ligarModulo renames
// and hides them.
void TFormVendas::montar() {
    SetName("FormVendas");
    SetCaption("Vendas/Saídas");
    SetClientWidth(1000);
    SetClientHeight(600);
    // Lets the form's own OnKeyDown, set at the end of this method, see keys before the focused
    // control does. Without it F5, F6 and Ctrl+Tab would not work from the edit fields.
    KeyPreview = true;

    // The header, in the rows the screen was drawn with: the order, the
    // customer, the address (with the fiscal notes' buttons under their
    // list), the seller, term and price, and the totals.
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Nº pedido", "NUMERO", 8, 4, 80);
    edNumero->SetReadOnly(true);
    RotuloCadastro(*this, SBEdicao, "lbTipo", "Tipo", 96, 4);
    // This box is not bound to a field. tipoEscolhido writes the choice to TIPO and
    // AjustarLayoutTipo sets the box from the module, so both directions have to be kept in step
    // by hand.
    cbTipo = ui::Place<ui::TComboBox>(SBEdicao, this, "cbTipo", 96, 20, 130, 21);
    cbTipo->SetStyle(ui::csDropDownList);
    for (const auto& t : TiposVenda) cbTipo->Items().Add(t[0]);
    cbTipo->OnChange = [this](ui::TObject*) { tipoEscolhido(); };
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data", "DATA", 234, 4, 90);
    edHora = CampoCadastro(*this, SBEdicao, "edHora", "Hora", "HORA", 332, 4, 70);
    edFicha = CampoCadastro(*this, SBEdicao, "edFicha", "Ficha/controle", "NUMCTRLVEND", 410, 4, 90);
    CampoCadastro(*this, SBEdicao, "edCupomFiscal", "Cupom fiscal", "CUPOM_FISCAL", 508, 4, 80)->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edNotasFiscais", "Notas fiscais", "LISTA_NOTAFISCAL", 596, 4, 268)
        ->SetReadOnly(true);
    edCliente = CampoCadastro(*this, SBEdicao, "edCliente", "Código", "CLIENTE", 8, 48, 70);
    edNomeCliente = CampoCadastro(*this, SBEdicao, "edNomeCliente", "Nome / Razão social", "NOME_RAZAOSOCIAL", 86, 48, 234);
    CampoCadastro(*this, SBEdicao, "edFantasia", "Nome de fantasia", "APELIDO_FANTASIA", 354, 48, 180)->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edCPFCNPJ", "CNPJ/CPF", "CPF_CNPJ", 542, 48, 120)->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edTelefone", "Telefone", "TELEFONE", 670, 48, 120)->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edEndereco", "Endereço", "ENDERECO_COMPLETO", 8, 92, 200)->SetReadOnly(true);
    // The client's searches: the client, one of its addresses, a new address.
    auto pesquisa = [this](const char* nome, const char* dica, const char* glifo, int x, int y,
                           void (TDMVendas::*acao)()) {
        auto* b = ui::Place<ui::TSpeedButton>(SBEdicao, this, nome, x, y, 23, 21);
        b->SetHint(dica);
        b->ShowHint = true;
        ui::LoadStockGlyph(b->Glyph(), glifo);
        // The method pointer is copied into the handler, since the parameters of this lambda are
        // gone by the time the button is clicked.
        b->OnClick = [this, acao](ui::TObject*) { operacao(acao); };
        return b;
    };
    btnPesquisarCliente =
        pesquisa("btnPesquisarCliente", "Pesquisar cliente", "search", 323, 64, &TDMVendas::PesquisarCliente);
    btnPesquisarEndereco =
        pesquisa("btnPesquisarEndereco", "Pesquisar endereço", "search", 210, 108, &TDMVendas::PesquisarEndereco);
    btnAdicionarEndereco =
        pesquisa("btnAdicionarEndereco", "Adicionar endereço", "add", 235, 108, &TDMVendas::AdicionarEndereco);
    CampoCadastro(*this, SBEdicao, "edBairro", "Bairro", "BAIRRO", 266, 92, 130)->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edCidade", "Cidade", "CIDADE", 404, 92, 130)->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edUF", "UF", "UF", 542, 92, 36)->SetReadOnly(true);
    btnGerarNotaFiscal = ui::Place<ui::TButton>(SBEdicao, this, "btnGerarNotaFiscal", 596, 106, 120, 25, "Gerar Nota Fiscal");
    btnGerarNotaFiscal->OnClick = [this](ui::TObject*) { btnGerarNotaFiscalClick(); };
    btnSelecionarNotaFiscal =
        ui::Place<ui::TButton>(SBEdicao, this, "btnSelecionarNotaFiscal", 720, 106, 144, 25, "Selecionar Nota Fiscal");
    btnSelecionarNotaFiscal->OnClick = [this](ui::TObject*) { operacao(&TDMVendas::AtribuirNotaFiscal); };
    edVendedor = CampoCadastro(*this, SBEdicao, "edVendedor", "Vendedor", "FUNCIONARIO", 8, 136, 70);
    CampoCadastro(*this, SBEdicao, "edNomeVendedor", "", "NOMEFUNCIONARIO", 86, 136, 200)->SetReadOnly(true);
    edPrazo = CampoCadastro(*this, SBEdicao, "edPrazo", "Prazo", "PRAZO", 294, 136, 70);
    CampoCadastro(*this, SBEdicao, "edDescPrazo", "", "DESCPRAZO", 372, 136, 160)->SetReadOnly(true);
    edPreco = CampoCadastro(*this, SBEdicao, "edPreco", "Preço", "PRECO", 540, 136, 70);
    CampoCadastro(*this, SBEdicao, "edDescPreco", "", "DESCPRECO", 618, 136, 160)->SetReadOnly(true);
    edSubtotal = CampoCadastro(*this, SBEdicao, "edSubtotal", "Sub-total R$", "SUBTOTAL", 8, 180, 100);
    edSubtotal->SetReadOnly(true);
    edPDesconto = CampoCadastro(*this, SBEdicao, "edPDesconto", "Desc. %", "PDESCONTO", 116, 180, 70);
    edVDesconto = CampoCadastro(*this, SBEdicao, "edVDesconto", "Desconto R$", "VDESCONTO", 194, 180, 90);
    CampoCadastro(*this, SBEdicao, "edCreditos", "Créditos R$", "CREDITOTROCAS", 292, 180, 90)->SetReadOnly(true);
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor total R$", "VALORTOTAL", 390, 180, 100);
    edValorTotal->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edQuant", "Quant.", "TOTAL_QTD", 498, 180, 70)->SetReadOnly(true);
    RotuloCadastro(*this, SBEdicao, "lbTipoComissao", "Tipo da comissão", 576, 180);
    cbTipoComissao = ui::Place<ui::TDBValueComboBox>(SBEdicao, this, "cbTipoComissao", 576, 196, 100, 21);
    cbTipoComissao->SetStyle(ui::csDropDownList);
    // Items and Values pair up by position: the caption shown at index 0 stores "P" and the one at
    // index 1 stores "V". Add to both lists in the same order, or the field receives the code of
    // another caption.
    cbTipoComissao->Items().Add("Por Produto");
    cbTipoComissao->Values().Add("P");
    cbTipoComissao->Items().Add("Por Venda");
    cbTipoComissao->Values().Add("V");
    cbTipoComissao->SetDataSource(&DSLocal);
    cbTipoComissao->SetDataField("TIPOCOM");
    edPComissao = CampoCadastro(*this, SBEdicao, "edPComissao", "Com. %", "PCOMISSAO", 684, 180, 70);
    edVComissao = CampoCadastro(*this, SBEdicao, "edVComissao", "Comissão R$", "VCOMISSAO", 762, 180, 90);
    edVComissao->SetReadOnly(true);

    // The rows below the client move down while the object group shows.
    for (int i = 0; i < SBEdicao->ControlCount(); ++i) {
        ui::TControl* c = SBEdicao->Controls(i);
        // Keeps each control with its original top, so that AjustarLayoutTipo computes positions
        // from the start value and repeated calls do not add up. The seller's row begins at 136;
        // the buttons beside the address, at 106 and 108, stay where they are. The scan has to run
        // before the object group, the tab set and the lower buttons are created, otherwise those
        // would be moved as well.
        if (c->Top() >= 136) FAbaixoObjeto.push_back({c, c->Top()});
    }
    montarObjetoOS();

    // The tab set: the grid on "Itens", a panel on each other tab.
    tsItens = ui::Place<ui::TPageControl>(SBEdicao, this, "tsItens", 8, 224, 856, 276);
    for (const char* aba : Abas) {
        auto* p = new ui::TTabSheet(this);
        p->SetCaption(aba);
        p->SetPageControl(tsItens);
    }
    tsItens->OnChanging = [this](ui::TObject*, bool& permitir) {
        // "Ordem de serviço" needs the sale's service-order row (silently).
        (void)permitir;
    };
    tsItens->OnChange = [this](ui::TObject*) {
        // Page 6 is already active when this runs, so a sale without a service order is sent back
        // to page 0 first, and the lines below then work with the corrected index. TrocarAba and
        // AoEntrarEdicao change the page from code and set the grid's visibility themselves.
        if (tsItens->ActivePageIndex() == 6 && !TemOS()) tsItens->SetActivePageIndex(0);
        GrdDetalhe->SetVisible(tsItens->ActivePageIndex() == 0);
        if (tsItens->ActivePageIndex() == 6 && edAberturaOS->CanFocus()) edAberturaOS->SetFocus();
    };
    // The base form's detail grid fills this page.
    GrdDetalhe->SetParent(tsItens->Pages(0));
    GrdDetalhe->SetAlign(ui::alClient);
    auto pagina = [this](int indice, const char* nome) { return paginaAba(indice, nome); };
    ui::TScrollBox* sbObservacoes = pagina(3, "SBObservacoes");
    RotuloCadastro(*this, sbObservacoes, "lbObservacoes", "Observações:", 8, 4);
    mmObservacoes = ui::Place<ui::TDBMemo>(sbObservacoes, this, "mmObservacoes", 8, 20, 600, 200);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    ui::TScrollBox* sbIndicacao = pagina(4, "SBIndicacao");
    for (const auto& [nome, rotulo, campo, x] :
         {std::tuple{"edIndicadoPor", "Indicado por", "PESSOA", 8},
          std::tuple{"edComissaoIndicacao", "Comissão %", "COMISSAO", 86},
          std::tuple{"edValorComissaoIndicacao", "Comissão R$", "VALOR_COMISSAO", 164}})
        CampoCadastro(*this, sbIndicacao, nome, rotulo, &dsIndicacao, campo, x, 4, 70);
    ui::TScrollBox* sbFaturamento = pagina(5, "SBFaturamento");
    CampoCadastro(*this, sbFaturamento, "edFaturadoPor", "Faturado por:", "PV_FATURADOPOR", 8, 4, 70);
    // The client's authorised buyer who made the purchase (F5: the search).
    CampoCadastro(*this, sbFaturamento, "edAutorizado", "Autorizado", "AUTORIZADO", 86, 4, 70);
    CampoCadastro(*this, sbFaturamento, "edNomeAutorizado", "Nome do autorizado", "NOMEAUTDO", 164, 4, 240);
    montarAbasEntregaTrocas();
    montarAbaOS();
    tsItens->SetActivePageIndex(0);

    // Item columns: the identification column's field and which columns
    // show are the module's (ligarModulo).
    for (const char* c : {"ITEM", "PRODUTO", "DESCRICAO", "QUANT", "UNIDADE", "FATOR_CONVERSAO", "PERCPROM", "VALORUNIT",
                          "VALORTOTAL", "VDESCONTO", "COMISSAO", "VALOR_COMISSAO", "QTD_TROCA_DEVOLUCAO",
                          "FUNCIONARIO", "NOME_EXECUTOR", "EQUIPE_FUNCIONARIOS", "NOME_EQUIPE", "COMISSAO_EXECUTOR",
                          "DATA_AGENDAMENTO"})
        GrdDetalhe->Columns().Add()->SetFieldName(c);
    // The list above creates every column, including those the settings hide, because ligarModulo
    // renames and toggles existing columns but never adds one.
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        if (c->FieldName() == "VDESCONTO") c->ButtonStyle = ui::TColumn::cbsEllipsis;
        if (c->FieldName() == "DESCRICAO") c->SetWidth(220);
        if (c->FieldName() == "DATA_AGENDAMENTO") c->SetWidth(90);
        // Wide enough for their titles where the settings show them.
        if (c->FieldName() == "VALOR_COMISSAO") c->SetWidth(72);
        if (c->FieldName() == "FUNCIONARIO") c->SetWidth(104);
        if (c->FieldName() == "COMISSAO_EXECUTOR") c->SetWidth(132);
    }
    // Has to come after the columns are added: called earlier, its loop would find no columns to
    // rename or hide.
    ligarModulo();
    GrdDetalhe->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor&,
                                         ui::TFont& fonte) {
        TDMVendas* d = DMVendas();
        // With no open item table or no rows there is no field to read, so the cell keeps the
        // colours it came with.
        if (!d || !d->TabelaDetalhe.Active() || d->TabelaDetalhe.IsEmpty()) return;
        if ((estado & ui::gdFocused) && (estado & ui::gdSelected)) {
            fonte.Color = ui::clHighlightText;
            return;
        }
        // An exchange or return takes precedence over a promotion. An item with
        // QTD_TROCA_DEVOLUCAO of 1 and PERCPROM of 10 is drawn red; purple appears only when the
        // first value is not above zero.
        if (d->TabelaDetalhe.FieldByName("QTD_TROCA_DEVOLUCAO")->AsFloat() > 0) fonte.Color = ui::clRed;
        else if (d->TabelaDetalhe.FieldByName("PERCPROM")->AsFloat() > 0) fonte.Color = ui::clPurple;
        else fonte.Color = ui::clWindowText;
    };

    // Buttons below the grid.
    auto botao = [this](const char* nome, const char* texto, int x, std::function<void()> acao) {
        // The buttons sit at 506, just under the tab set, which ends at 224 + 276 = 500.
        // AjustarLayoutTipo keeps that lower edge fixed, so this row never has to move.
        auto* b = ui::Place<ui::TButton>(SBEdicao, this, nome, x, 506, 130, 25, texto);
        b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        return b;
    };
    btnInserirPacote = botao("btnInserirPacote", "&Inserir pacote", 8, [this] {
        try {
            if (TDMVendas* d = DMVendas()) d->IncluirPacote();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    });
    btnParcelamento = botao("btnParcelamento", "Parcela&mento", 146, [this] { btnParcelamentoClick(); });
    btnInsercaoMultipla = botao("btnInsercaoMultipla", "Inserção múltipla", 284,
                                [this] { operacao(&TDMVendas::IncluirProdutosPesquisados); });
    btnImportarOrcamento =
        botao("btnImportarOrcamento", "Importar orçamento", 422, [this] { operacao(&TDMVendas::ImportarOrcamento); });
    btnRepetirPedido = botao("btnRepetirPedido", "Repetir pedido", 560, [this] { operacao(&TDMVendas::RepetirPedido); });

    // The sale's own tools beside the register's.
    btnImprimir = ui::Place<ui::TSpeedButton>(PnBotoes, this, "btnImprimir", 9, 298, 28, 25);
    btnExcluirOrcamentos = ui::Place<ui::TSpeedButton>(PnBotoes, this, "btnExcluirOrcamentos", 40, 298, 28, 25);
    for (auto [b, dica, glifo] : {std::tuple{btnImprimir, "Imprimir", "print"},
                                  std::tuple{btnExcluirOrcamentos, "Excluir orçamentos antigos", "remove"}}) {
        b->SetHint(dica);
        ui::LoadStockGlyph(b->Glyph(), glifo);
        b->Flat = true;
        b->ShowHint = true;
    }
    btnImprimir->OnClick = [this](ui::TObject*) { operacao(&TDMVendas::ImprimirDocumentos); };
    // "Foto do Produto": the item product's first picture beside the tools,
    // its state kept per user.
    btnFotoProduto = ui::Place<ui::TSpeedButton>(PnBotoes, this, "btnFotoProduto", 71, 298, 28, 25);
    btnFotoProduto->SetHint("Foto do Produto");
    btnFotoProduto->ShowHint = true;
    btnFotoProduto->Flat = true;
    btnFotoProduto->SetCaption("Foto");
    // A speed button stays pressed only when it belongs to a group, and AllowAllUp lets the single
    // button of this group be released again by a second click.
    btnFotoProduto->GroupIndex = 2;
    btnFotoProduto->AllowAllUp = true;
    // The saved state is restored before OnClick is assigned and before imgProduto exists, so this
    // step can neither write the setting back nor ask for a picture. The picture first loads on a
    // later click or row change.
    btnFotoProduto->SetDown(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Vendas", "MostrarFotoProduto", false));
    btnFotoProduto->OnClick = [this](ui::TObject*) {
        rtl::TIniFile(ArquivoIniUsuario()).WriteBool("Vendas", "MostrarFotoProduto", btnFotoProduto->Down());
        AtualizarFotoProduto();
    };
    imgProduto = ui::Place<ui::TImage>(PnBotoes, this, "imgProduto", 4, 358, 100, 100);
    // Together with Proportional this fits a picture of any size into the 100 by 100 area without
    // distorting it.
    imgProduto->Stretch = true;
    imgProduto->Proportional = true;
    imgProduto->OnDblClick = [this](ui::TObject*) { operacao(&TDMVendas::MostrarFotoProduto); };
    // A new item row (not a field of it) changes the picture.
    DsDetalhe.OnDataChange = [this](db::TDataSource&, db::TField* campo) {
        if (!campo) AtualizarFotoProduto();
    };
    btnExcluirOrcamentos->OnClick = [this](ui::TObject*) { ExcluirOrcamentosAntigos(); };

    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState estado) {
        // Zeroing the key marks it as handled, so the grid does not also act on it. TeclaItem
        // returns false for keys it has no use for, and those keep their normal effect.
        if (TeclaItem(tecla, estado)) tecla = 0;
    };
    // The discount's ellipsis does what F4 does there.
    GrdDetalhe->OnEditButtonClick = [this](ui::TObject*) { TeclaItem(ui::VK_F4, 0); };

    Removeritemporcodigo1 = new ui::TMenuItem(this);
    Removeritemporcodigo1->SetName("Removeritemporcodigo1");
    Removeritemporcodigo1->SetCaption("Remover item por código...");
    Removeritemporcodigo1->SetShortCut(ui::ShortCut('D', ui::ssCtrl));
    Removeritemporcodigo1->OnClick = [this](ui::TObject*) { RemoverItemPorCodigo(); };
    MenuGrid->Items().Add(Removeritemporcodigo1);
    Removerpacote1 = new ui::TMenuItem(this);
    Removerpacote1->SetName("Removerpacote1");
    Removerpacote1->SetCaption("Remover &pacote...");
    Removerpacote1->OnClick = [this](ui::TObject*) {
        try {
            if (TDMVendas* d = DMVendas()) d->RemoverPacote();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    MenuGrid->Items().Add(Removerpacote1);
    // The current item's product at the other branches.
    Consultarestoquedefiliais1 = new ui::TMenuItem(this);
    Consultarestoquedefiliais1->SetName("Consultarestoquedefiliais1");
    Consultarestoquedefiliais1->SetCaption("Consultar estoque de filiais...");
    Consultarestoquedefiliais1->OnClick = [this](ui::TObject*) {
        TDMVendas* d = DMVendas();
        // The product is read from the current row, so a closed or empty item table ends the
        // command without a message.
        if (!d || !d->TabelaDetalhe.Active() || d->TabelaDetalhe.IsEmpty()) return;
        try {
            TDMEstoqueFiliais::ConsultarEstoqueFiliais(rtl::Trim(d->Item("PRODUTO").AsString()),
                                                       rtl::Trim(d->Item("CODIGO_BARRAS").AsString()), d->FBancoDados);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    MenuGrid->Items().Add(Consultarestoquedefiliais1);

    OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState estado) {
        // The object field is asked first, so a key it handles never reaches the general rules
        // below. F5 is taken only without Shift, because Shift+F5 belongs to the item grid's
        // multiple insertion. F5 and F6 are consumed only when the focused control is in the
        // lookup tables; otherwise the key goes on to the control's own handler.
        if (ActiveControl() == edObjetoOS && TeclaObjeto(tecla, estado)) {
            tecla = 0;
        } else if (tecla == ui::VK_TAB && (estado & ui::ssCtrl)) {
            TrocarAba(!(estado & ui::ssShift));
            tecla = 0;
        } else if (tecla == ui::VK_F5 && !(estado & ui::ssShift) && PesquisarCampo(ActiveControl())) {
            tecla = 0;
        } else if (tecla == ui::VK_F6 && AbrirCadastroDoCampo(ActiveControl())) {
            tecla = 0;
        }
    };
}

// Common path for running a module method from the screen. It does nothing without a module, shows
// any standard exception as an error dialog, and refreshes the buttons even after a failure, since
// the method may have changed the sale before it threw. It takes only methods without parameters
// that return void.
void TFormVendas::operacao(void (TDMVendas::*acao)()) {
    TDMVendas* d = DMVendas();
    if (!d) return;
    try {
        (d->*acao)();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    AtualizaBotoes();
}

// Returns true when the key belongs to the selected column, even if the operation then fails or is
// cancelled, so the caller swallows the key in those cases too. A read-only grid takes no item
// keys at all.
bool TFormVendas::TeclaItem(ui::TKey tecla, ui::TShiftState estado) {
    TDMVendas* d = DMVendas();
    if (!d || GrdDetalhe->ReadOnly()) return false;
    db::TField* campo = GrdDetalhe->SelectedField();
    const std::string nome = campo ? campo->FieldName() : std::string();
    const bool produto = nome == "PRODUTO" || nome == "REFERENCIA" || nome == "CODIGO_BARRAS" || nome == "DESCRICAO";
    // F4 on the item's product: its serial number (or lot).
    // F4 on the item's product: its alternative description, then its serial
    // number (or lot); F6 its register, closing after a save.
    if (tecla == ui::VK_F4 && produto) {
        // Each call has its own error handling, so a failure while editing the description is
        // shown and the serial number step still follows.
        operacao(&TDMVendas::EditarDescricaoAlternativa);
        operacao(&TDMVendas::SelecionarNumeroSerie);
        return true;
    }
    if (tecla == ui::VK_F6 && produto) {
        abrirProdutoDoItem();
        return true;
    }
    if (tecla == ui::VK_F4 && nome == "VALORUNIT") {
        operacao(&TDMVendas::EditarPrecoVendaItem);
        return true;
    }
    // F4 on the discount or the commission in money: that percentage of the item.
    if (tecla == ui::VK_F4 && (nome == "VDESCONTO" || nome == "VALOR_COMISSAO")) {
        double percentual = 0;
        try {
            // When no percentage comes back the item stays untouched, but the key still counts as
            // handled. The try block covers both the question and the calculation, so an error in
            // either one ends in the same dialog.
            if (!CalcularPercentual(percentual)) return true;
            if (nome == "VDESCONTO") d->AplicarPercentualDescontoItem(percentual);
            else d->AplicarPercentualComissaoItem(percentual);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
        AtualizaBotoes();
        return true;
    }
    if (tecla == ui::VK_F5 && (nome == "FUNCIONARIO" || nome == "NOME_EXECUTOR")) {
        operacao(&TDMVendas::PesquisarExecutor);
        return true;
    }
    if (tecla == ui::VK_F5 && produto) {
        // F5 alone searches a product for the current item, while Shift+F5 opens the same multiple
        // insertion as the button below the grid.
        operacao((estado & ui::ssShift) ? &TDMVendas::IncluirProdutosPesquisados : &TDMVendas::PesquisarProdutoItem);
        return true;
    }
    return false;
}

// Finds the register by the control's name, so renaming one of these controls in montar silently
// disables F6 for it. True means that the control is in the table, even when the related form is
// not available and nothing opens; F6 is then consumed all the same.
bool TFormVendas::AbrirCadastroDoCampo(ui::TControl* Controle) {
    if (!Controle) return false;
    const std::string nome = Controle->Name();
    // The register of the field's key, where the user's menu offers it.
    const struct {
        const char* Controles[2];
        const TTela* (*Cadastro)();
    } cadastros[] = {{{"edCliente", "edNomeCliente"}, &ClasseFormContatos},
                     {{"edVendedor", "edNomeVendedor"}, &ClasseFormContatos},
                     {{"edPrazo", "edDescPrazo"}, &ClasseFormPrazos},
                     {{"edPreco", "edDescPreco"}, &ClasseFormPrecos},
                     {{"edFaturadoPor", ""}, &ClasseFormContatos},
                     {{"edIndicadoPor", ""}, &ClasseFormContatos}};
    // The test on the first character of the second name skips entries that list a single control,
    // so a control without a name cannot match a blank entry.
    for (const auto& c : cadastros)
        if (nome == c.Controles[0] || (*c.Controles[1] && nome == c.Controles[1])) {
            const TFormRelacionado form(c.Cadastro());
            if (form) MostrarFormCadastro(form.Classe, false);
            return true;
        }
    return false;
}

void TFormVendas::abrirProdutoDoItem() {
    TDMVendas* d = DMVendas();
    // A new row may not have a product yet, so the null test is needed besides the one for an
    // empty table.
    if (!d || !d->TabelaDetalhe.Active() || d->TabelaDetalhe.IsEmpty() || d->Item("PRODUTO").IsNull()) return;
    AbrirProdutoNoCadastro(d->Item("PRODUTO").AsString());
}

void TFormVendas::AtualizarFotoProduto() {
    TDMVendas* d = DMVendas();
    std::string imagem;
    // The module is asked for the picture only while the button is down. Otherwise the image
    // control receives no bytes, which is how switching the button off replaces the picture shown
    // before.
    if (d && btnFotoProduto->Down()) imagem = d->ImagemProduto();
    imgProduto->LoadFromBytes(imagem);
}

// Works like AbrirCadastroDoCampo but runs a search of the module. The code and the name field of
// the same entity share one entry, so F5 gives the same search in either. The result tells the
// form's key handler whether to consume the key.
bool TFormVendas::PesquisarCampo(ui::TControl* Controle) {
    if (!Controle) return false;
    const std::string nome = Controle->Name();
    const struct {
        const char* Controles[2];
        void (TDMVendas::*Pesquisa)();
    } pesquisas[] = {{{"edCliente", "edNomeCliente"}, &TDMVendas::PesquisarCliente},
                     {{"edVendedor", "edNomeVendedor"}, &TDMVendas::PesquisarVendedor},
                     {{"edPrazo", "edDescPrazo"}, &TDMVendas::PesquisarPrazo},
                     {{"edPreco", "edDescPreco"}, &TDMVendas::PesquisarPreco},
                     {{"edEndereco", ""}, &TDMVendas::PesquisarEndereco},
                     {{"edFaturadoPor", ""}, &TDMVendas::PesquisarFaturador},
                     {{"edIndicadoPor", ""}, &TDMVendas::PesquisarIndicador},
                     {{"edAutorizado", "edNomeAutorizado"}, &TDMVendas::PesquisarAutorizado}};
    for (const auto& p : pesquisas)
        if (nome == p.Controles[0] || (*p.Controles[1] && nome == p.Controles[1])) {
            operacao(p.Pesquisa);
            return true;
        }
    return false;
}

void TFormVendas::ExcluirOrcamentosAntigos() {
    TDMVendas* d = DMVendas();
    if (!d) return;
    // The proposed limit is the server's date less the validity of a quotation in days, with the
    // time of day removed. With a validity of 10 days, on the 25th it proposes the 15th. Using the
    // database server's clock keeps a wrong clock on the workstation from shifting the limit.
    const rtl::TDateTime proposta =
        rtl::DateOf(rtl::IncDay(DataHoraServidor(d->FBancoDados), -d->Parametros().GetValidadeOrcamento()));
    auto* dlg = ui::New<TdlgExcluirOrcamentos>(nullptr, d->FBancoDados);
    dlg->SetData(proposta);
    const bool ok = dlg->ShowModal() == ui::mrOk;
    // The date must be read before the dialog is freed. It is the user's value, which may differ
    // from the proposal, and it is the one used in the confirmation and in the deletion.
    const rtl::TDateTime data = dlg->GetData();
    ui::Free(dlg);
    if (!ok) return;
    // The default button is No, so pressing Enter by reflex does not delete anything.
    if (ui::MessageDlg("Confirma a exclusão de orçamentos ANTERIORES a " + rtl::FormatDateTime("dd/mm/yyyy", data) +
                           "?\r\rATENÇÃO: Este processo é IRREVERSÍVEL!",
                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;
    try {
        d->ExcluirOrcamentos(data);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

void TFormVendas::TrocarAba(bool proxima) {
    const int n = tsItens->PageCount();
    int i = tsItens->ActivePageIndex();
    for (int passo = 0; passo < n; ++passo) {
        // Adding n - 1 instead of subtracting 1 keeps the index from going negative. With 7 tabs,
        // going back from 0 gives (0 + 6) % 7 = 6; if the sale has no service order that page is
        // skipped and the next step gives 5. The loop makes at most n steps, so it ends even if no
        // page is accepted.
        i = (i + (proxima ? 1 : n - 1)) % n;
        // "Ordem de serviço" is refused while the sale has no service-order row.
        if (i == 6 && !TemOS()) continue;
        tsItens->SetActivePageIndex(i);
        GrdDetalhe->SetVisible(i == 0);
        return;
    }
}

// Text of the hint for a grid row, counted from zero, or nothing when the row does not exist or
// the normal price is not above the price charged. With VALORNORMAL 10 and VALORUNIT 8.50 the hint
// shows 10; with both at 10 there is none.
std::string TFormVendas::DicaCelula(int linha) const {
    TDMVendas* d = DMVendas();
    if (!d || !d->TabelaDetalhe.Active() || linha < 0 || linha >= d->TabelaDetalhe.RecordCount()) return {};
    const db::TBookmark marca = d->TabelaDetalhe.GetBookmark();
    // Reading another row moves the shared item cursor. The bound controls are switched off
    // meanwhile so that the screen does not follow, and the bookmark brings the cursor back before
    // they are switched on again.
    d->TabelaDetalhe.DisableControls();
    // Record numbers start at 1, while the row passed in starts at 0.
    d->TabelaDetalhe.SetRecNo(linha + 1);
    const double normal = d->TabelaDetalhe.FieldByName("VALORNORMAL")->AsFloat();
    const double unit = d->TabelaDetalhe.FieldByName("VALORUNIT")->AsFloat();
    if (d->TabelaDetalhe.BookmarkValid(marca)) d->TabelaDetalhe.GotoBookmark(marca);
    d->TabelaDetalhe.EnableControls();
    if (normal <= unit) return {};
    return "Valor Unit. sem Promoção: " + rtl::FormatFloat("R$ #,##0.00", normal);
}

void TFormVendas::tipoEscolhido() {
    TDMVendas* d = DMVendas();
    const int i = cbTipo->ItemIndex();
    // The type is written only while the header is being edited, and an index of -1 means that
    // nothing is selected.
    if (!d || i < 0 || !d->CabecalhoEmEdicao()) return;
    try {
        d->Cab("TIPO").SetAsString(TiposVenda[i][1]);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    // Runs after a failure as well: it sets the box from the type the module reports, so a choice
    // that was refused does not remain on the screen.
    AjustarLayoutTipo();
}

// Brings the screen in line with the sale's type and can be called repeatedly, since each position
// is computed from a fixed base and not from the current one. It runs on a record change, on
// changes of TIPO or OBSERVACOES and after a choice in cbTipo.
void TFormVendas::AjustarLayoutTipo() {
    TDMVendas* d = DMVendas();
    if (!d || !d->TabelaPrincipal.Active()) return;
    const std::string tipo = d->GetTipo();
    for (int i = 0; i < 5; ++i)
        if (tipo == TiposVenda[i][1]) cbTipo->SetItemIndex(i);
    // The asterisk tells the user from any tab that there are notes. Text made of blanks alone
    // does not count.
    tsItens->Pages(3)->SetCaption(rtl::Trim(d->Cab("OBSERVACOES").AsString()).empty() ? "Observações"
                                                                                        : "Observações *");
    // A service order (or a sale with an equipment) shows its object above
    // the seller's row, which moves down with the tabs.
    db::TField* equipamento = d->TabelaPrincipal.FindField("EQUIPAMENTO");
    // EQUIPAMENTO is looked up with FindField because it may be absent from the table; then only
    // the type decides. A plain sale with an equipment filled in shows the object group just as a
    // service order does.
    const bool objeto = tipo == "S" || (equipamento && !rtl::Trim(equipamento->AsString()).empty());
    gbObjetoOS->SetVisible(objeto);
    const int desce = objeto ? AlturaObjetoOS : 0;
    for (const auto& [c, topo] : FAbaixoObjeto) c->SetTop(topo + desce);
    // The tab set loses in height what it gains in top, so its lower edge stays at 500. If
    // AlturaObjetoOS were 60, the top would be 284 and the height 216. The notes and the exchange
    // grid inside shrink by the same amount to stay within the page.
    tsItens->SetBounds(tsItens->Left(), 224 + desce, tsItens->Width(), 276 - desce);
    mmObservacoes->SetHeight(200 - desce);
    grdTrocas->SetHeight(190 - desce);
    if (db::TField* f = d->TabelaDetalhe.FindField("DATA_AGENDAMENTO")) f->Visible = objeto;
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i)
        if (GrdDetalhe->Columns()[i]->FieldName() == "DATA_AGENDAMENTO") GrdDetalhe->Columns()[i]->SetVisible(objeto);
    AtualizarCamposObjeto();
}

void TFormVendas::AoEntrarEdicao() {
    tsItens->SetActivePageIndex(0);
    GrdDetalhe->SetVisible(true);
    // AtualizaBotoes disables cbTipo when the type may not change, and a disabled control cannot
    // take the focus, so the entry then starts at edFicha.
    if (cbTipo->CanFocus()) cbTipo->SetFocus();
    else if (edFicha->CanFocus()) edFicha->SetFocus();
}

void TFormVendas::GrdDetalheColEnter(ui::TObject* Sender) {
    TFormMCadastro1xN::GrdDetalheColEnter(Sender);
    auto* grade = dynamic_cast<ui::TDBGrid*>(Sender);
    // The steps below index the detail grid's columns, so events sent by any other control stop
    // after the base class's handling.
    if (!grade || grade != GrdDetalhe) return;
    db::TDataSet* itens = grade->DataSet();
    const int i = grade->SelectedIndex();
    // Guards the column access that follows, since the grid may have no dataset or no valid
    // selected column at this moment.
    if (!itens || i < 0 || i >= grade->Columns().Count()) return;
    const std::string coluna = grade->Columns()[i]->FieldName();
    // An executor's or team's column of an item of a product that is no
    // service (where the shop takes no executors on products) is passed as
    // Enter passes a column.
    if ((coluna == "FUNCIONARIO" || coluna == "NOME_EXECUTOR" || coluna == "EQUIPE_FUNCIONARIOS" ||
         coluna == "NOME_EQUIPE" || coluna == "COMISSAO_EXECUTOR") &&
        !itens->IsEmpty() && !itens->FieldByName("PRODUTO")->IsNull() && !DMVendas()->ItemTemExecutor()) {
        ui::TKey enter = ui::VK_RETURN;
        grade->DefaultKeyDown(enter, 0);
        return;
    }
    // Only a row being inserted jumps over ITEM; on an existing row the user can stay on that
    // column. The check on i + 1 makes sure there is a column to move to.
    if (itens->State() != db::TDataSetState::dsInsert || i + 1 >= grade->Columns().Count() || coluna != "ITEM") return;
    // The identification column follows the item number.
    grade->SetSelectedIndex(i + 1);
}

void TFormVendas::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMVendas* d = DMVendas();
    const bool aberto = d && d->TabelaPrincipal.Active() && !d->TabelaPrincipal.IsEmpty();
    // False without a module, so the expressions below that start with editando can use d without
    // testing it again. It also keeps the module's checks on notes and on the type from running
    // outside an edit.
    const bool editando = d && d->CabecalhoEmEdicao();
    btnParcelamento->SetEnabled(aberto || editando);
    btnInserirPacote->SetEnabled(editando);
    btnPesquisarObjeto->SetEnabled(editando);
    btnNovoObjeto->SetEnabled(editando);
    // A fiscal note is generated only from a loaded sale that is not being edited, and the same
    // condition governs printing further down.
    btnGerarNotaFiscal->SetEnabled(aberto && !editando);
    // Another note is chosen while editing, by the master user or while the
    // order has none yet.
    btnSelecionarNotaFiscal->SetEnabled(editando && (Usuario.Master != 0 || d->QuantidadeNotasFiscais() == 0));
    // Changed only where the company lets the sale's commission change.
    const bool alteraComissao = d && d->FConfig.AlterarComissao;
    cbTipoComissao->SetEnabled(alteraComissao);
    cbTipoComissao->TabStop = alteraComissao;
    btnInsercaoMultipla->SetEnabled(editando && FPesquisaItem);
    // No type change for an order with a fiscal document, an exchange or a
    // return, nor for a new one when the company fixes its type.
    cbTipo->SetEnabled(editando && d->PodeAlterarTipo());
    Removeritemporcodigo1->SetEnabled(editando);
    Removerpacote1->SetEnabled(editando);
    btnImprimir->SetEnabled(aberto && !editando);
    // Importing and repeating are offered where the company turns them on;
    // an order is repeated only into a sale without items.
    const bool importar = d && FImportarOrcamento;
    const bool repetir = d && FRepetirPedido;
    btnImportarOrcamento->SetVisible(importar);
    btnImportarOrcamento->SetEnabled(importar && editando);
    btnRepetirPedido->SetVisible(repetir);
    btnRepetirPedido->SetEnabled(repetir && editando && d->TabelaDetalhe.Active() && d->TabelaDetalhe.IsEmpty());
    AtualizarAbaEntrega();
}

// A null Field means that the record or its state changed rather than one value. Only then are the
// settings read and the buttons refreshed; a change in a single field touches just the layout or
// the delivery tab that depends on it. The refresh also updates the delivery tab, so the null case
// does not need to name it.
void TFormVendas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    if (!Field || Field->FieldName() == "TIPO" || Field->FieldName() == "OBSERVACOES") AjustarLayoutTipo();
    if (Field && (Field->FieldName() == "TIPO_ENTREGA" || Field->FieldName() == "TIPO")) AtualizarAbaEntrega();
    if (!Field) {
        TDMVendas* d = DMVendas();
        db::TIBDatabase* bd = d ? d->FBancoDados : nullptr;
        // The three flags have to be loaded before AtualizaBotoes below, which uses them to show
        // or enable the buttons.
        FImportarOrcamento = LerConfiguracaoBool("vendas.importar_orcamento.habilitar", false, false, bd);
        FRepetirPedido = LerConfiguracaoBool("vendas.repetir_pedido.habilitar", false, false, bd);
        FPesquisaItem = LerConfiguracaoBool("vendas.permitir_pesquisa_item", true, false, bd);
        AtualizaBotoes();
    }
}

void TFormVendas::btnParcelamentoClick() {
    TDMVendas* d = DMVendas();
    if (!d) return;
    // The closing window works directly on this form's module, so what it changes belongs to the
    // same sale. It is created without an owner and therefore freed here once the modal call
    // returns.
    auto* f = ui::New<TFormFecharVenda>(nullptr, *d);
    f->ShowModal();
    ui::Free(f);
}

void TFormVendas::btnGerarNotaFiscalClick() {
    TDMVendas* d = DMVendas();
    if (!d) return;
    try {
        d->GerarNotaFiscal();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    AtualizaBotoes();
}

void TFormVendas::RemoverItemPorCodigo() {
    TDMVendas* d = DMVendas();
    if (!d) return;
    const std::string& id = d->FConfig.IdentificacaoProduto;
    // The question and the removal follow the identification the company uses: "R" gives 1, "B"
    // gives 2, and any other setting falls back to 0, the product code. RemoverItem receives this
    // number to know how to read the typed text.
    const int tipo = id == "R" ? 1 : id == "B" ? 2 : 0;
    const std::string qual = tipo == 1 ? "a referência" : tipo == 2 ? "o código de barras" : "o código";
    for (;;) {
        std::string texto;
        // Cancelling the input leaves the loop at once. An error in the removal does not: it is
        // shown, and the user is then asked whether to go on, with Yes as the default, so a
        // mistyped code can be entered again.
        if (!ui::InputQuery("Remover item", "Informe " + qual + " do produto a remover do pedido", texto)) return;
        try {
            d->RemoverItem(tipo, texto);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
        if (ui::MessageDlg("Deseja excluir outro item?", ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes) return;
    }
}

// Opens the cheque register on the sale's database with a module of its own, either on an existing
// cheque or on a new one. The module lives only for this call, so the window has to be modal.
void LancarChequesDaVenda(TDMVendas& Venda) {
    db::TIBDatabase* bd = Venda.TabelaPrincipal.Database();
    auto dm = std::unique_ptr<TDMCheques>(ui::New<TDMCheques>(nullptr, bd));
    // The sale's save put its cheques in the register: the first still in
    // hand opens for its bank and number; a sale with none, a new cheque.
    std::string lancamento;
    // A sale without a positive number cannot be searched for, so it skips the query and goes on
    // to a new cheque.
    if (Venda.NumeroPedido() > 0)
        NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
            q.SQL().SetText("select first 1 NUMLANCTO from CHEQUES where NUMVENDA = :NUMERO and SITUACAO = 0 "
                            "order by AVISTA_ITEM");
            q.ParamByName("NUMERO")->SetAsInteger(Venda.NumeroPedido());
            q.ExecQuery();
            if (!q.Eof()) lancamento = q.Fields(0)->AsString();
        });
    // Finding an entry number is not enough: if the register cannot locate it, the code also falls
    // through to a new cheque.
    if (!lancamento.empty() && dm->Localizar("NUMLANCTO", lancamento)) {
        dm->Alterar();
    } else {
        dm->Novo();
        db::TDataSet& t = dm->TabelaPrincipal;
        t.FieldByName("TIPO")->SetAsString("R");
        const db::TField* cliente = Venda.TabelaPrincipal.FindField("CLIENTE");
        // The new cheque takes over the sale's customer when there is one; without it the field is
        // left for the user to fill in.
        if (cliente && !cliente->IsNull()) t.FieldByName("CLIENTE")->SetAsInteger(cliente->AsInteger());
    }
    AbrirCadastroModal("Cadastro1", *dm, false);
    // If the window closes with the cheque still being edited, the pending change is given up
    // here, before the module is destroyed.
    if (dm->EmEdicao()) dm->Desistir();
}

// Connects the sales screens to the rest of the program. The text given for a screen is its key:
// "SadasVendas1" appears here, in the modal opener and in the module registration, and the three
// must stay the same, odd spelling included. The calls with a lambda only store it; the code
// inside runs when another part opens a sale.
void RegistrarTelasVendas() {
    RegistrarTela<TFormVendas>("SadasVendas1");
    RegistrarTela<TFormSECompEntrega>("CompEntrega1");
    RegistrarTela<TFormSelecaoDemonstrativoColeta>("Coleta1");
    RegistrarTela<TFormSEContrato>("Contrato1");
    RegistrarSelecoesPreVendas();
    RegistrarSelecoesEntregasServicos();
    RegistrarTelaPacotes();
    RegistrarTelaEntregas();
    RegistrarTelaTrocas();
    RegistrarTelaTransferencias();
    RegistrarTelaMesas();
    RegistrarTelaCobrancasPIX();
    RegistrarTelaPreVendas();
    RegistrarTelaAgendaServicos();
    // The sale form on a module of another window (a pre-sale, a service
    // order from the agenda, an order the cash desk could not close).
    RegistrarFormVendasModal([](TDMVendas& Modulo) {
        // Comes before the opening, so an exception thrown by this check leaves the form unopened.
        ExigirTelaDoMenu("SadasVendas1");
        AbrirFormCadastro(ClasseFormCadastro<TFormVendas>(), &Modulo, true, true, true);
    });
    // A sale another register started (the pass-through sale of an entry).
    RegistrarCadastroModulo("SadasVendas1", [](TDMCadastro& dm, bool fechar) {
        // The caller decides the flag called fechar, whereas the modal opener above passes true in
        // its place. Both show the form on a module that the caller already has, handed over by
        // address.
        AbrirFormCadastro<TFormVendas>(&dm, true, fechar, true);
    });
    RegistrarTelasLotes();
    RegistrarRelatoriosComprovante();
    // These are slots that hold functions to be called once a sale is done. Assigning them runs
    // nothing, and LancarChequesDaVenda later receives the module of the sale concerned.
    OfertasAposVenda().ImprimirDocumentos = MostrarImpressaoRapida;
    OfertasAposVenda().LancarCheques = LancarChequesDaVenda;
    OfertasAposVenda().GerarReceituario = [](int Numero, int Item) { GerarReceituarioDaVenda(Numero, Item); };
    RegistrarDialogoReceituario();
    RegistrarFecharVendaForm();
    RegistrarServicosVendasModulo();
}

}  // namespace quarv
