#pragma once
// "Vendas/Saídas": the register window of sales, quotations, service orders,
// conditionals and pre-sales over the sale module. The header fields sit at
// the top, the item grid in the middle, and a tab set switches the middle
// area between the items and the panels of delivery, exchanges,
// observations, referral, billing and service order.
#include <string>
#include <utility>
#include <vector>

#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TComboBox;
class TControl;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TGroupBox;
class TPopupMenu;
class TDBGrid;
class TDBMemo;
class TDBValueComboBox;
class TImage;
class TMenuItem;
class TPageControl;
class TPanel;
class TScrollBox;
class TSpeedButton;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMVendas;

class TFormVendas : public TFormMCadastro1xN {
public:
    explicit TFormVendas(ui::TComponent* AOwner);
    TFormVendas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    db::TDataSource dsIndicacao;

    ui::TComboBox* cbTipo = nullptr;   // "Venda", "Orçamento", "Ordem de Serviço", "Condicional", "Pré-Venda"
    ui::TDBEdit* edNumero = nullptr;
    ui::TDBEdit* edData = nullptr;
    ui::TDBEdit* edHora = nullptr;
    ui::TDBEdit* edFicha = nullptr;
    ui::TDBEdit* edCliente = nullptr;
    ui::TDBEdit* edNomeCliente = nullptr;
    ui::TDBEdit* edVendedor = nullptr;
    ui::TDBEdit* edPrazo = nullptr;
    ui::TDBEdit* edPreco = nullptr;
    ui::TDBEdit* edSubtotal = nullptr;
    ui::TDBEdit* edPDesconto = nullptr;
    ui::TDBEdit* edVDesconto = nullptr;
    ui::TDBEdit* edValorTotal = nullptr;
    ui::TDBEdit* edPComissao = nullptr;
    ui::TDBEdit* edVComissao = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TPageControl* tsItens = nullptr;   // "Itens" ... "Ordem de serviço"
    ui::TButton* btnInserirPacote = nullptr;
    ui::TButton* btnParcelamento = nullptr;
    ui::TButton* btnInsercaoMultipla = nullptr;
    ui::TButton* btnImportarOrcamento = nullptr;
    ui::TButton* btnRepetirPedido = nullptr;
    ui::TSpeedButton* btnImprimir = nullptr;            // "Imprimir": the quick print window
    ui::TSpeedButton* btnExcluirOrcamentos = nullptr;   // "Excluir orçamentos antigos"
    ui::TButton* btnGerarNotaFiscal = nullptr;        // "Gerar Nota Fiscal"
    ui::TButton* btnSelecionarNotaFiscal = nullptr;   // "Selecionar Nota Fiscal"
    ui::TDBValueComboBox* cbTipoComissao = nullptr;   // "Tipo da comissão"
    ui::TMenuItem* Removeritemporcodigo1 = nullptr;   // "Remover item por código...", Ctrl+D
    ui::TMenuItem* Removerpacote1 = nullptr;          // "Remover &pacote..."
    ui::TMenuItem* Consultarestoquedefiliais1 = nullptr;   // "Consultar estoque de filiais..."
    ui::TSpeedButton* btnPesquisarCliente = nullptr;    // "Pesquisar cliente"
    ui::TSpeedButton* btnPesquisarEndereco = nullptr;   // "Pesquisar endereço"
    ui::TSpeedButton* btnAdicionarEndereco = nullptr;   // "Adicionar endereço"
    ui::TSpeedButton* btnFotoProduto = nullptr;         // "Foto do Produto" (toggle)
    ui::TImage* imgProduto = nullptr;                   // the item product's picture
    ui::TSpeedButton* btnGerarDevolucao = nullptr;      // "Gerar devolução"
    // "Entrega": the delivery kind, carrier, expected date and freight; the
    // deliveries of the sale and what is left to deliver.
    db::TDataSource dsEntregas, dsItensAEntregar, dsTrocasVenda;
    ui::TDBValueComboBox* cbTipoEntrega = nullptr;    // "Entregue", "A entregar", "Aguardar retirada"
    ui::TDBEdit* edPrevisaoEntrega = nullptr;
    ui::TPanel* pnEntregas = nullptr;                 // "E N T R E G A S" and "I T E N S   A   E N T R E G A R"
    ui::TDBGrid* grdEntregas = nullptr;
    ui::TDBGrid* grdItensAEntregar = nullptr;
    ui::TButton* btnNovaEntrega = nullptr;            // "Nova en&trega"
    ui::TButton* btnAtualizarEntregas = nullptr;      // "Atualizar"
    // "Trocas": the exchanges whose credit the sale takes.
    ui::TDBGrid* grdTrocas = nullptr;
    ui::TButton* btnAdicionarTroca = nullptr;         // "&Adicionar"
    ui::TButton* btnNovaTroca = nullptr;              // "Nova &troca"
    // The delivery panels show for a sale ("V") delivered by the company.
    void AtualizarAbaEntrega();
    // The picture area: the current item's product picture while "Foto do
    // Produto" is down, else empty.
    void AtualizarFotoProduto();

    TDMVendas* DMVendas() const;
    TDMCadastro* CriarDM() override;
    // The module made (the menu's window makes it here): what the window
    // takes from it follows.
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // A new item's row is typed from its product: the item number is the
    // sale's own, so the focus passes over it.
    void GrdDetalheColEnter(ui::TObject* Sender) override;

    // The layout by the sale kind: the object group for service orders.
    void AjustarLayoutTipo();
    // The object group: "Objeto" with its search and new-object buttons and
    // the object's and the order's fields, enabled while the object has a
    // description.
    db::TDataSource dsOS, dsObjetoOS;
    ui::TGroupBox* gbObjetoOS = nullptr;
    ui::TDBEdit* edObjetoOS = nullptr;
    ui::TSpeedButton* btnPesquisarObjeto = nullptr;   // "Pesquisar objeto"
    ui::TSpeedButton* btnNovoObjeto = nullptr;        // "Novo objeto (F2)"
    ui::TPopupMenu* MenuObjetos = nullptr;
    ui::TMenuItem* PesquisarObjetosCliente1 = nullptr;   // "F5 Pesquisar objetos do &cliente..."
    ui::TMenuItem* PesquisarTodosObjetos1 = nullptr;     // "Shift-F5 Pesquisar todos os objetos..."
    // "Ordem de serviço": opening, closing, state and the quick bay.
    ui::TDBEdit* edAberturaOS = nullptr;
    ui::TDBValueComboBox* cbSituacaoOS = nullptr;
    ui::TDBCheckBox* ckBoxRapido = nullptr;
    static constexpr int AlturaObjetoOS = 80;
    void AtualizarCamposObjeto();
    // The order has its service-order row (the tab may be shown).
    bool TemOS() const;
    // F2 / F5 / Shift+F5 in "Objeto"; true when the key was used.
    bool TeclaObjeto(ui::TKey Tecla, ui::TShiftState Estado);
    // Ctrl+Tab / Ctrl+Shift+Tab: the next / previous tab, wrapping around.
    void TrocarAba(bool proxima);
    // The hint of a grid row: the normal unit price when above the price charged.
    std::string DicaCelula(int linha) const;
    // "Remover item por código..." until the user stops.
    void RemoverItemPorCodigo();
    void btnParcelamentoClick();
    // The generation dialog for the sale shown, then the note register.
    void btnGerarNotaFiscalClick();

    // F4 / F5 / Shift+F5 in the item grid; true when the key was used.
    bool TeclaItem(ui::TKey Tecla, ui::TShiftState Estado);
    // F5 in a header field: the search of its key; true when it has one.
    bool PesquisarCampo(ui::TControl* Controle);
    // F6 in a header field: the register of its key (not modal); true when
    // the field has one.
    bool AbrirCadastroDoCampo(ui::TControl* Controle);
    // The quotation purge: the cut-off date (server date minus the
    // quotation validity), a confirmation, then the deletion.
    void ExcluirOrcamentosAntigos();

private:
    bool FImportarOrcamento = false;   // "vendas.importar_orcamento.habilitar"
    bool FRepetirPedido = false;       // "vendas.repetir_pedido.habilitar"
    bool FPesquisaItem = true;         // "vendas.permitir_pesquisa_item"
    void operacao(void (TDMVendas::*acao)());
    void abrirProdutoDoItem();
    void montar();
    // What the window takes from its module: the data of its tabs, and the
    // item columns by the module's settings (the product's identification,
    // the commission by value or rate, the executors).
    void ligarModulo();
    void montarAbasEntregaTrocas();
    void montarObjetoOS();
    void montarAbaOS();
    std::vector<std::pair<ui::TControl*, int>> FAbaixoObjeto;   // controls below the client, at their own top
    ui::TScrollBox* paginaAba(int Indice, const char* Nome);
    void tipoEscolhido();
};

// The cheques' window, modal, on a new received cheque of the sale's
// client (nothing when the user may not open it).
void LancarChequesDaVenda(TDMVendas& Venda);
void RegistrarTelasVendas();

}  // namespace quarv
