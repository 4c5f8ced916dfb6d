#pragma once
// The sale register module: sales, quotations, service orders, conditionals,
// pre-sales and table orders (VENDAS, told apart by TIPO) with their items
// (ITVENDA), instalments (PCVENDA), cash rows (VENDA_AVISTA), referral
// (VENDA_INDICACAO) and the seller's commission payable (PAGAR). Every rule
// of the items, the header and the payments runs in the field and data-set
// events of this module; the save writes, in the module's one transaction,
// the sale's rows, its receivables with their receipts, the commission
// payable and the price update, or nothing at all. Stock follows the stored
// items in the database.
//
// The operations are grouped by source file: VendasDados.cpp (data sets,
// opening, new sale), VendasItens.cpp (items), VendasCabecalho.cpp (header
// rules), VendasPagamentos.cpp (totals, instalments, cash rows, promotional
// part, receivables), VendasComissoes.cpp (commissions and the payable),
// VendasGravacao.cpp (save, deletion, authorisations).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/purchases/ItemVendaDevolvido.h"
#include "business/sales/CalculosVenda.h"
#include "business/sales/ExclusaoVenda.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Variant.h"

namespace db {
class TIBSQL;
}

namespace quarv {

class TConfiguracaoPIX;
struct TCobrancaPIXAVista;
class TDMCentroCusto;
class TDMClientes;
class TDMEndereco;
class TDMEquipesFuncionarios;
class TDMPrazos;
class TDMPrecos;
class TDMTransportadores;
class TDMProdutos;
class TDMContas;
class TDMFormaPagamento;
class TDMFuncionarios;
class TDMContatos;
class TParametros;

// A quantity as the sale messages show it (",0.###").
std::string FormatarQuantidade(double v);

// The sale types and their texts.
inline constexpr char TipoVenda = 'V';
inline constexpr char TipoOrcamento = 'O';
inline constexpr char TipoOrdemServico = 'S';
inline constexpr char TipoCondicional = 'C';
inline constexpr char TipoPreVenda = 'P';
inline constexpr char TipoMesa = 'M';
// The text of a type in the pending-order list ("Venda", "Orçamento", "O.S."...).
std::string TextoTipoVenda(const std::string& tipo);

// The payment kind of a term's TIPOVENDA: "V" 0 cash, "C" 2 agreement, else 1.
int TipoPagamentoDoPrazo(const std::string& tipoVenda);

// The product type code of services.
inline constexpr int TipoProdutoServico = 9;

// What the module knows of a product (PRODUTOS and its stock).
struct TProdutoVenda {
    bool Encontrado = false;
    std::string Codigo, Descricao, Unidade, CodigoBarras, Referencia, Situacao, Fracionado;
    double Fator = 1;
    rtl::Currency PVista;
    double Estoque = 0;          // ESTOQUEC, in the product's unit
    int Tipo = 0;
    rtl::Currency PCustoG;
    double CustoVariavel = 0;   // CUSTO_VARIAVEL, a percentage
    double Comissao = 0, ComissaoP = 0;
    int Secao = 0;
    bool UsarBCComissao = false;
    double BaseCalcComissao = 0;
    bool Seriacao = false;
    bool Servico() const { return Tipo == TipoProdutoServico; }
};

// Snapshot of an item (as reached or last posted, and as last accepted).
struct RDadosDetalhe {
    std::string Produto, NumeroSerie, Descricao, Unidade;
    double ValorUnit = 0;
    rtl::Currency Total;
    double Quant = 0;
    double Fator = 1;
    rtl::Currency Desconto;
    double PDesconto = 0;
    double PercProm = 0;
    rtl::Currency TotalNormal, TotalVendido, Comissao, ValorTrocado;
    // The cost of the quantity and the variable cost of the net total.
    rtl::Currency Custo, CustoVariavel;
};

// Quantity of a product (or a product's serial) now in the sale and as stored
// when the sale was opened, in the smallest unit.
struct TTotaisProduto {
    std::string Produto, Serie;
    double Atual = 0, Gravado = 0;
};

// The supervisor dialog: asks an authoriser for the text; fills who
// authorised (Codigo 0 or less when nobody) and whether the user chose to
// postpone. The default opens the "Autorização" dialog of the login.
struct TPedidoAutorizacao {
    std::string Texto;
    bool PermitirAtrasar = false;
    std::string Captura;
};
using TDialogoAutorizacao = std::function<bool(const TPedidoAutorizacao&, TUsuario& autorizador, bool& atrasou)>;
void RegistrarDialogoAutorizacaoVenda(TDialogoAutorizacao dialogo);
// The supervisor asked through that dialog (the registered one, else the
// login's) on the connection; who answered goes into autorizador.
bool PedirAutorizacaoVenda(const TPedidoAutorizacao& pedido, TUsuario& autorizador, db::TIBDatabase* bd);

class TDMVendas;

// The earlier orders (quotations) whose items were brought into the sale
// being edited: named in its observations at the save and deleted with it.
class TPedidosNaVenda {
public:
    explicit TPedidosNaVenda(TDMVendas& Vendas) : FVendas(Vendas) {}
    // Order numbers, as decimal text, without repeats.
    std::vector<std::string> Pedidos;
    void Adicionar(int Numero);
    // "-- Pedidos incluídos --" and one line per order that still exists
    // (none when the list is empty or "pdv.imprimir_pedidos_incluidos" is on).
    std::vector<std::string> TextoPedidos();

private:
    TDMVendas& FVendas;
};

class TDMVendas : public TDMCadastro1xNQUARV, public IModuloVendasBloqueio {
public:
    explicit TDMVendas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    ~TDMVendas() override;

    // ---- Data sets (all on TRLocal, cached updates) ----
    db::TIBDataSet TBPCVenda;      // PCVENDA
    db::TIBDataSet dstAVista;      // VENDA_AVISTA
    db::TIBDataSet dstIndicacao;   // VENDA_INDICACAO
    db::TIBDataSet TBPagar;        // PAGAR (the commission payable)
    // The side rows whose rules come with their own windows: they open with
    // the sale and are saved with it.
    db::TIBDataSet dstAgendaServicos;      // AGENDA_SERVICOS of the items
    db::TIBDataSet dstOS;                  // ORDSERV, the service-order row
    db::TIBDataSet dstObjetoOS;            // OBJETO_OS of that row
    db::TIBDataSet dstItensVendaComissao;  // ITVENDA_COMISSAO, executor and team rows
    db::TIBDataSet TBTrocas;               // TROCAS linked to the sale
    db::TIBDataSet dstNF;                  // VENDAS_NOTASFISCAIS
    db::TIBQuery QyEntregas;               // deliveries holding an item of the sale
    db::TIBQuery QyItensAEntregar;         // products of the sale still to deliver
    // The exchanges whose credit the sale takes (not stored: at save the
    // exchanges are linked to the sale, TBTrocas).
    db::TClientDataSet TBTrocasVenda;
    // The two order lists, each on a read transaction of its own.
    db::TIBTransaction TRPreVendas, TRPedidosPendentes;
    db::TIBQuery QyPreVendas, dstPedidosPendentes;

    // ---- Register hooks ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "VENDAS"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    // The sale's stock moves are kept for its end (every station selling a
    // product writes its balance): moved last, in the products' order.
    void AntesAplicar() override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void Desistir(bool Manter = false) override;
    bool Excluir() override;
    bool EmEdicao() override;
    void Alterar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    // Leaving an order, by a scroll or by the list reopened (not while a
    // save applies, nor with item edits not saved): its items, their
    // commission rows and its exchanges close; the next order's open after.
    void TabelaPrincipalBeforeScroll(db::TDataSet& DataSet);
    void TabelaPrincipalBeforeOpen(db::TDataSet& DataSet) override;

    // ---- The order editing lock ----
    // Raises "Registro em edição" when another window of this program edits
    // the order, "Registro em edição por outro usuário" when another station
    // answered "sessao" with its key; otherwise returns with the key deleted.
    void BloquearEdicaoPedido();
    // Writes (deletes) "vendas.edicao_pedido.<Numero>" with the own access number.
    void BloquearRegistro(int Numero);
    void DesbloquearRegistro(int Numero);
    // How long the lock waits for the other stations' answers (200 ms).
    static int& EsperaBloqueioMs();
    // As the "sessao" reaction sees the module: an order in edit (not insert).
    bool EmEdicao() const override;
    int NumeroPedido() const override;
    void ReafirmarBloqueioPedido(int numeroPedido) override;
    // The order whose key this module wrote (0 when none).
    int FPedidoBloqueado = 0;

    // ---- What must hold to edit or delete an order (VendasPedidos.cpp) ----
    // LOTE_VENDA.LOTE of the order (0 when none or no order).
    int LotePedido();
    // The fiscal coupon of the order (0 when none or when this database
    // keeps no coupons); with IgnorarCancelados only coupons in state 0.
    int CupomFiscalPedido(bool IgnorarCancelados);
    // A sale with a fiscal note in state 0 or 4, a valid coupon, or EMITIUCUPOM "S".
    bool TemDocumentoFiscal();
    // A sale with an exchange item or a sale-return purchase item.
    bool TemTrocaOuDevolucao();
    bool PodeAlterarTipo();
    // The lot and fiscal-document refusals of an edit (Exclusao false) or a
    // deletion (true).
    void VerificarLoteEDocumentoFiscal(bool Exclusao);
    // The supervisor for a user without the right to change the order's type.
    void AutorizarAlteracao();
    bool FTemDocumentoFiscal = false, FTemTrocaOuDevolucao = false;
    // A pre-sale's item commissions were recomputed once (its key
    // "prevenda.<n>.recalculou_comissao").
    bool FRecalculouComissao = false;
    static std::string ChaveRecalculouComissao(int Numero);

    // ---- Pre-sales and pending orders (VendasPedidos.cpp) ----
    void AbrirPreVendas(int Vendedor, const std::string& Cidade, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                        const std::string& Regiao, bool Pendentes, bool Finalizadas, bool Bloqueadas, bool Canceladas);
    void AtualizarPreVendas();
    // The last line of the pre-sales select: its order (a column of the list).
    std::string OrdemPreVendas = "order by VD.DATA, VD.HORA, VD.NUMERO";
    void FecharPreVendas();
    void AbrirPreVendaSelecionada();
    void AbrirPedidosPendentes(rtl::TDateTime Data);
    void AtualizarPedidosPendentes();
    void LocalizarPedidoPendente();
    int FPosicaoPendente = 0;   // the pending order LocalizarPedidoPendente left the list on
    // The cash desk's closing of an order: true when it was saved as a sale.
    bool FecharPedido();
    void AplicarEConfirmar();
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    // An item of a bundle the sale may not edit takes its bundle with it.
    void ExcluirItemDetalhe() override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    // ---- Module state ----
    bool FTipoMesa = false;              // table orders listed (made by the table module)
    void IncluirPedidosMesa(bool Incluir = true) { FTipoMesa = Incluir; }
    int FTipoPagamento = 1;              // 0 cash, 1 term, 2 agreement
    bool FPagamentosEditaveis = true;
    bool FModoAutorizacoesPendentes = false;
    std::vector<std::string> FAutorizacoesPendentes;
    bool FLimiteCreditoTestado = false;
    bool FPodeRecalcularPrecos = true;
    TPedidosNaVenda FPedidosNaVenda{*this};   // quotations brought in
    std::string FTextoPedidosGravado;        // the lines the save added to OBSERVACOES
    bool FGravandoNova = false;            // the save stores a new sale
    // A stored sale leaving type "V" whose receivables the user agreed to
    // remove with it (asked at the save).
    // Receivables the user agreed, at this save, to see removed.
    std::vector<std::string> FRecebiveisARemover;
    bool FConferindoGravacao = false;   // inside AntesGravar

    // The sale's product lookup (PRODUTOS with its stock); Encontrado false
    // when there is no such product.
    TProdutoVenda LocalizarProduto(const std::string& codigo);

    // ---- Items (VendasItens.cpp) ----
    bool RecalcularPrecoItem();
    bool VerificarEstoque();
    void ValidarQuantidadeFracionada(bool foco);
    bool AjustarQuantidadeUnidadeAdicional();
    void AtualizarPromocaoItem();
    rtl::Currency CalcularTotalItem();
    void AtualizarTotalItem(bool forcar);
    void AtualizarValorUnitarioItem();
    bool AtualizarDescontoItem();
    void AplicarPercentualDescontoItem(double percentual);
    void AplicarPercentualComissaoItem(double percentual);
    void RecalcularPrecos();
    void RemoverItem(int tipo, const std::string& texto);
    void RenumerarItens();
    bool ItemEmPromocao();
    rtl::Currency TotalNormalItens();
    double PercentualPromocao(const std::string& produto);
    // Per-product / per-serial totals (what this edit adds to stock).
    double QuantidadeAdicionada(const std::string& produto) const;
    double QuantidadeAdicionadaSerie(const std::string& produto, const std::string& serie) const;

    // ---- Bulk item operations and the price dialog (VendasImportacao.cpp) ----
    // Each with the sale in edit: an item being inserted without a product
    // is cancelled, one being edited posted; "Informe o cliente" without a
    // client. An item that cannot be added is cancelled and its message
    // listed at the end ("Erros encontrados: "); the others stay.
    void RepetirPedido();
    void ImportarOrcamento();
    void IncluirProdutosPesquisados();
    void PesquisarProdutoItem();
    // The sale price dialog on VALORUNIT (cost view authorised first).
    void EditarPrecoVendaItem();
    // Deletes the brought-in orders on the save's transaction, last first;
    // the list is emptied once the save is committed.
    void FinalizarOrcamentos(db::TIBTransaction& Transacao);
    // The orders' lines added to the observations (once per save).
    void IncluirPedidosNasObservacoes();
    // The quantity of a sale item already delivered, in delivery or
    // scheduled, in the unit of the factor ("Quantidade entregue: Fator
    // unitário não pode ser zero" for 0).
    double QuantidadeEntregue(int Numero, int Item, double FatorUnidade);

    // ---- Bundles (VendasPacotes.cpp) ----
    // "&Inserir pacote": the bundle search, then the number of bundles.
    void IncluirPacote();
    // The bundle's items, each times Quantidade, into the sale (its check
    // first: an invalid bundle adds nothing). With fixed pricing the
    // bundle's values are the items' prices, no promotion.
    void IncluirPacote(int Codigo, double Quantidade);
    // Refuses a change of an item of a bundle the sale may not edit: "Item
    // ligado a um pacote. Não é possível alterar.".
    void ValidarItemPacote();
    // Before the current item is removed: an item of a bundle that may not
    // be edited (or any bundle item, with Forcar) takes the whole bundle
    // with it once the user agrees; false when the user did not.
    bool ExcluirItensPacote(bool Forcar);
    // "Remover &pacote...": the current item's bundle out of the sale.
    void RemoverPacote();
    bool FIncluindoPacote = false;

    // ---- Header (VendasCabecalho.cpp) ----
    std::string GetTipo();
    void PrazoAtual();
    int VendedorDoUsuario();
    void RecalcularPrecosVenda(bool perguntar);
    void DistribuirDescontoVenda();
    // The percentage typed before the first item, once items give it a
    // subtotal: the header takes it and it is spread over them.
    void AplicarDescontoPendente();
    bool LocalizarCliente();

    // ---- Totals, instalments, cash rows (VendasPagamentos.cpp) ----
    void CalcularValorTotal();
    void RecalcularTotais(bool verificarSeries);
    rtl::Currency TotalAPrazo();
    rtl::Currency SaldoCliente(int cliente, rtl::TDateTime data, int modo);
    void GerarParcelas(int formaPagamento, int pessoa, bool manterTroco, const std::string& centroCusto,
                       const std::string& grupo, const std::string& receita, const std::string& autorizacao);
    bool ValidarPagamentos();
    bool CalcularTroco();
    void ValidarPagamentosAVista();
    void NovoPagamentoAVista();
    void ExcluirPagamentoAVista();
    void EditarPagamentoAVista();
    void CancelarPagamentoAVista();
    void GravarPagamentoAVista();
    // The PIX charge of the current cash row (a PIX method of an account
    // with a provider, in a sale of type V or M not yet paid): the charge
    // still open at the provider is shown again, otherwise a new one is
    // created (retried, given up or cancelled by the user after an error),
    // and the charge window follows it; its end-to-end id and state come
    // back into the row.
    void CobrarPIX();
    // The closing window's "Cancelar cobrança PIX", "Consultar cobrança
    // PIX" and "Estornar cobrança PIX" of the current cash row, with the
    // sale in edit: the provider removes the open charge (state 3), says
    // whether an open one (a sale recorded with its charge unpaid) was paid
    // (2) or removed (3), or refunds the paid one (state 4, written before
    // the provider is asked). A row already stored gets its new state at
    // once on a transaction of its own, so that cancelling the sale's edit
    // cannot lose what the provider did; the database books the money moved
    // as a movement of that day.
    void CancelarCobrancaPIX();
    void ConsultarCobrancaPIX();
    void EstornarCobrancaPIX();
    // The waits between the provider's answers (tests make them instant).
    std::function<void(int ms)> Pausar;
    // Puts the focus on the cash row's payment method (the closing window).
    std::function<void()> FocarFormaPagamentoAVista;
    // The PIX guard of the current cash row (before it is deleted and when
    // its payment method, account or amount changes): see VerificarCobrancaPIX
    // of the PIX module. The account's set-up is asked only for a row of a
    // PIX payment method (null when none or no provider).
    void VerificarCobrancaPIX();
    std::unique_ptr<TConfiguracaoPIX> ConfiguracaoPIXAVista();
    TCobrancaPIXAVista CobrancaPIXDoAVista();
    // Cancelling an edit: the guard of every cash row whose charge this edit
    // made or changed (a charge stored with the sale stays as stored).
    void VerificarCobrancasPIXDaEdicao();
    // A refund (4) takes the row's amount off (it paid nothing); written back
    // from it, the row gets Valor again.
    void GravarSituacaoPIXArmazenada(int situacao, const std::string& e2e = std::string(), rtl::Currency Valor = {});
    // The PIX state this station knows a stored cash row has: the one it was
    // read with, or the one this station stored since.
    int SituacaoPIXConhecida(int numero, int item);
    // Before a save: a stored cash row whose PIX charge another station
    // settled since it was read refuses the save (its state would be
    // written back), naming the state it has now.
    void ConferirSituacoesPIXArmazenadas();
    void aguardar(int ms);
    // The supervisor dialog (the registered one, else the login's): who
    // authorised, code 0 or less when nobody.
    void PedirAutorizador(const std::string& texto, TUsuario& quem);
    bool PrazoComEntrada();
    void ExcluirParcelas();
    void ExcluirEntradas();
    rtl::Currency Entrada();
    double ParticipacaoPromocional();
    rtl::Currency ValorPromocional(bool dePromocional, rtl::Currency a);
    double ResiduoPromocional(bool dePromocional, rtl::Currency a);
    void RecalcularResiduoPromocional();
    bool ParcelamentoConfere();
    void GerarContasReceber();
    // "Parcelamento do pedido %d inconsistente..." when the stored sale's
    // payments do not add up to its total (sales only).
    static void VerificarParcelamento(int numero, db::TIBDatabase* bd = nullptr);
    // Shows the closing window (through RegistrarFecharVenda); false when
    // none is registered.
    bool FecharVenda();

    // ---- Look-ups of the payment rows (VendasPesquisas.cpp) ----
    // The searches of the closing window's frames and of the instalment
    // grid (F5), each in the register of its key: only while the sale is
    // edited and its payments may be changed; the chosen code goes into the
    // current row (put in edit, or a new row when there is none), whose
    // rules fill the rest. A name typed into a row's name column (a payment
    // method's description, a responsible's or payee's name, a cost
    // centre's description) opens the same search on it, an account number
    // finds its account among the kinds the payment method allows; found
    // nothing, the name of the row's key comes back.
    void PesquisarFormaPagamentoAVista();
    void PesquisarFormaPagamentoParcela();
    void PesquisarContaAVista();
    void SelecionarResponsavel();
    void PesquisarCentroCustoAVista();
    void PesquisarCentroCustoParcela();
    void PesquisarDestinatarioParcela();
    // The header's searches, each in the register of its key, while the
    // sale is edited: the chosen code goes into the header (or, for the
    // referral, into its row, put in insert or edit), whose rules do the
    // rest. Clients: the active ones the user may see; sellers and the
    // biller: active employees; addresses: the client's own.
    void PesquisarCliente();
    // The module of the clients' search (made on first use, its inactive and
    // blacklisted clients hidden).
    TDMClientes& PesquisaClientes();
    // What the current user may not see stays masked in the sale's searches:
    // the clients' balance without the right to the financial history. Run
    // after every login.
    void AplicarRestricoesVenda();
    void PesquisarVendedor();
    void PesquisarPreco();
    void PesquisarPrazo();
    void PesquisarTransportador();
    void PesquisarFaturador();
    // The item's executor from the search of the active employees (the item
    // put in edit when browsing).
    void PesquisarExecutor();
    // The sale in edit takes the current user as its seller (none for no user).
    void AtualizarVendedorVenda();
    // The sale's authorised buyer from the search "Autorizado em Vendas" over
    // the client's authorised buyers (a name typed in NOMEAUTDO starts it
    // with that name).
    void PesquisarAutorizado();
    db::TIBDataSet QyPesquisaAutorizados;
    void PesquisarIndicador();
    void PesquisarEndereco();
    // Sale in edit: a new address typed in the address dialog becomes one of
    // the client's and the sale's.
    void AdicionarEndereco();
    // With "vendas.permitir_alteracao_descricao_item": the item's
    // alternative description in the one-field editor.
    void EditarDescricaoAlternativa();
    // The first picture of the item's product (empty when none), and the
    // "Foto do Produto" window showing it.
    std::string ImagemProduto();
    void MostrarFotoProduto();
    // The account kinds a cash row's payment method allows ("C", "B" or "CBO").
    std::string TiposContaFormaPagamento(int FormaPagamento);

    // ---- Commissions (VendasComissoes.cpp) ----
    void CalcularComissaoItem();
    void AtualizarValorComissaoItem();
    void AtualizarPercentualComissaoItem();
    void AtualizarPercentualComissaoVenda();
    void AtualizarValorComissaoVenda();
    void RecalcularComissoesItens();
    void AtualizarComissaoIndicacao();
    // Executor and team rows (ITVENDA_COMISSAO) of the current item: the
    // mode of TIPO_COMISSAO_SERVICOS (2 read as 1 with TIPOCOMI "P"), the
    // rows written again when its product, executor or team changes (the
    // old ones marked and deleted at the save).
    int ModoExecutores() const;
    void AtualizarComissoesExecutores();
    bool ExecutorNoItem(int Funcionario);
    void MarcarComissoesItem();
    void ExcluirComissoesMarcadas();
    void LancarComissaoPagar();
    void ExcluirComissaoPagar();
    std::string FormatarNumeroDocumentoComissao(int numero);

    // ---- Save and deletion (VendasGravacao.cpp) ----
    bool ConfirmarAutorizacoesPendentes();
    void LimparAutorizacoesPendentes();
    void AtualizarPrecos();
    void AvisarEstoqueBaixo();
    // F4 on an item's product: the serial dialog in choosing mode, the
    // chosen serial into the item (VendasSeriacao.cpp).
    void SelecionarNumeroSerie();
    // The offers once a sale is stored (each through the window its own
    // subsystem registers; without one the offer is not made).
    bool TemPagamentoEmCheque();
    void LancarCheques();
    void GerarBoletos();
    void GerarReceituarios();
    void ImprimirDocumentos();
    bool ExcluirOrcamento(int numero, const std::string& justificativa, db::TIBTransaction& transacao);
    void ExcluirOrcamentos(rtl::TDateTime data);
    void ConfirmarExclusaoRecebimentos();
    // A stored sale of type "V" saved with another type: its receivables stay
    // unless the user agrees to remove them; one with receipts (or
    // renegotiated) is refused, naming it. False cancels the save.
    bool ConfirmarRemocaoRecebiveis();
    std::vector<int> ParcelasDaVenda();
    // Asks the supervisor; in pending mode only collects the text. Permite
    // tests the authoriser's rights (master users always pass). Failure
    // shows "Autorizador sem permissões suficientes" unless silenciosa, or
    // semAutorizador when given and nobody authorised.
    bool Autorizar(const std::string& texto, bool adiavel, const std::function<bool(const TUsuario&)>& permite,
                   bool silenciosa = false, const char* semAutorizador = nullptr);

    // ---- Exchanges, deliveries and the return (VendasTrocas.cpp) ----
    // Brings one exchange into the sale (0: chosen in the search among the
    // pending ones and those of this sale); "Troca já adicionada a esta
    // venda" for one already in.
    void AdicionarTroca(int Numero);
    // The exchange register on a new exchange; one saved comes into the sale.
    void NovaTroca();
    // The list from the exchanges stored with the sale (the credit unchanged).
    void CarregarTrocas();
    // The current exchange of the list in the exchange register.
    void AbrirTroca();
    // At save: the exchanges of the list are linked to the sale and marked
    // effective, those taken out are released and pending again; an
    // exchange another sale took meanwhile refuses the save.
    void VincularTrocas();
    // The discount of the items that have exchanged quantity.
    rtl::Currency DescontoItensTrocados();
    // The deliveries of the sale and what is left to deliver of it.
    void AbrirEntregas();
    // The current delivery of the list in the delivery register.
    void AbrirEntrega();
    // The delivery register on a new delivery of the sale's items left to deliver.
    void NovaEntrega();
    // "Gerar devolução": the purchase register on a new "DV" entry holding
    // what was not exchanged or returned of the stored sale.
    void GerarDevolucao();

    // ---- The service order of an order (VendasOS.cpp) ----
    // The order's service-order row (reopened only for another order) and,
    // always, its objects.
    void AbrirOS();
    // AbrirOS, then the row in insert (none yet) or edit: when an order is
    // created, put in edit or changes type.
    void EditarOS();
    // A new object for the row being edited (its ID into OBJETO_ID).
    void NovoObjetoOS();
    // A known object picked in the search window (the client's only with
    // SomenteCliente) into OBJETO_ID; nothing without a choice.
    void PesquisarObjetoOS(bool SomenteCliente);
    // At save: the pending object posted; on a new order the objects left
    // empty removed (with the row when that holds nothing either); every
    // object takes the order's client.
    void GravarObjetosOS();
    // At save: the row's state when the type went from "S" to "V" or back.
    void AtualizarSituacaoOS();
    // Clients refused service orders and the open-order limit per seller;
    // raises "Usuário sem permissão para esta operação" when not authorised.
    void ValidarAberturaOS();
    // Executor, team and next execution of the current item: read-only
    // unless the item is a service (or executors on products are enabled).
    void AtualizarCamposExecutor();
    // Whether the current item takes an executor or a team: a service, or
    // any product where the shop takes executors on products.
    bool ItemTemExecutor();
    // The object search (objects with their owner and the last order's
    // owner, repair responsible and odometer).
    db::TIBDataSet QyPesquisaObjetosOS;

    // ---- Fiscal notes of the sale (VendasNotas.cpp) ----
    // Notes of the sale in state 0 (normal) or 4 (in edition), read on a
    // transaction of its own.
    int QuantidadeNotasFiscais();
    // The sale form's "Gerar Nota Fiscal": the generation dialog for the
    // sale shown in browse, then the note register on the new note (both
    // through RegistrarGeracaoNotaVenda).
    void GerarNotaFiscal();
    // "Selecionar Nota Fiscal": links a note chosen in the notes' search to
    // the sale in edit, at once when its total, recipient document, issue
    // date and normal state match the sale, otherwise after the question.
    void AtribuirNotaFiscal();

    // ---- Settings (read at creation; * again at every new sale) ----
    struct TConfiguracao {
        bool AtrasoAutorizacoes = false;
        bool ComissaoPorValor = false;
        bool QuantidadeZero = false;
        int MaxItens = 0;
        std::string TipoComissao;        // TIPOCOMI
        double MaxComissaoProduto = 0;   // MAXPCOMP
        double MaxComissaoVenda = 0;     // MAXPCOMV
        bool AvisoEstoqueBaixo = false;
        int DecimaisPreco = 2;
        int FormaCalculoTotal = 1;
        bool UsarVendedorPadrao = true;
        double QuantidadeMaxima = 1000000;
        int CasasConversaoFator = 3;
        bool ConfirmarRecalculoPrecos = true;
        bool AlterarDescricaoItem = false;   // vendas.permitir_alteracao_descricao_item
        bool RevalidarLimiteCredito = true;
        bool RevalidarDescontoTipo = true;
        bool AlterarComissao = false;    // ALTERACOMI
        bool LancarComissaoPagar = false;
        int TipoComissaoServicos = 0;
        std::string IdentificacaoProduto;
        std::string TipoSaidaPadrao;
        int TransportadorPadrao = 0;
        bool PermitirVendaDataAnterior = true;
        bool BloquearPrazo = false;
        int BloquearPrazoDias = 30;
        int RecAutoGen = 1;
        int FormaPrazoPadrao = 5;
        int FormaVistaPadrao = 1;
        bool RenumerarItens = false;
        bool PermitirSemItens = false;
        int ArredondamentoParcelas = 0;
        int SituacaoPromocao = 0;
        int ValorBaseLimite = 1;
        int AlterarDataVenda = 1;
        bool ImprimirComprovante = false;
        int ClientePadrao = 0;
        // The defaults of the instalments' revenue, group and cost centre.
        std::string ReceitaPrazo = "DUPLICATAS", GrupoPrazo, CentroCustoPrazo;
    } FConfig;
    TParametros& Parametros();
    std::string ParametroEmpresa(const std::string& coluna);
    std::string Configuracao(const std::string& chave, const std::string& padrao);
    bool ConfiguracaoBool(const std::string& chave, bool padrao);
    int ConfiguracaoInt(const std::string& chave, int padrao);

    // ---- Running values ----
    RDadosDetalhe FAntes, FAtual;        // item snapshots
    std::vector<TTotaisProduto> FTotaisProduto, FTotaisSerie;
    rtl::Currency FTotalNormal;          // sum of the items' TOTALNORMAL
    rtl::Currency FCusto, FCustoVariavel;
    int FMaiorItem = 0, FMaiorParcela = 0, FMaiorAVista = 0;
    rtl::Currency FValorParcelaAnterior, FPromocionalParcelaAnterior;
    rtl::Currency FRecebidoAnterior, FTrocoAnterior;
    double FResiduoAcumulado = 0, FResiduoParcela = 0;
    // Previous header values (Part of the change detection of the rules).
    std::string FTipoAnterior, FTipoCarregado;
    int FClienteAnterior = 0, FVendedorAnterior = 0, FVendedorAutorizado = 0;
    int FPrazoAnterior = 0, FPrazoCredito = 0, FPrecoAnterior = 0, FPrecoCliente = 0;
    std::string FTipoComAnterior, FTipoComAutorizado;
    double FPComissaoAplicada = 0, FPComissaoAutorizada = 0, FPDescontoAnterior = 0;
    // A percentage accepted while the sale had no items: spread over them
    // when the first one is posted.
    double FPDescontoPendente = 0;
    rtl::TDateTime FDataAnterior = 0, FHoraAnterior = 0;
    // The PIX state this station last wrote to a stored cash row (number,
    // item) in this edit: a later write is guarded on it.
    std::map<std::pair<int, int>, int> FSituacaoPIXGravada;
    rtl::Currency FTotalAPrazoCarregado;
    int FPrazoUltimaGeracao = 0;
    rtl::TDateTime FDataUltimaGeracao = 0;
    std::string FNomeClienteAnterior, FNomeVendedorAnterior;
    bool FPadraoComissaoCliente = false;
    double FComissaoAtualItem = 0;       // COMISSAO of the item as last accepted

    // Re-entrancy guards and flags of the rules.
    bool FCalculandoPreco = false;
    bool FUnitarioCalculaTotal = true, FTotalCalculaUnitario = true;
    bool FEscrevendoTotal = false;
    bool FDistribuindoDesconto = false;
    bool FDistribuindoComissao = false;
    bool FPostandoItens = false;
    bool FRenumerando = false;
    bool FCarregando = false;
    bool FCalculandoTroco = false;
    bool FAtualizandoParcela1 = false;

    // ---- Helpers of the rules ----
    db::TField& Cab(const char* campo) { return *TabelaPrincipal.FieldByName(campo); }
    db::TField& Item(const char* campo) { return *TabelaDetalhe.FieldByName(campo); }
    db::TField& Parc(const char* campo) { return *TBPCVenda.FieldByName(campo); }
    db::TField& AVista(const char* campo) { return *dstAVista.FieldByName(campo); }
    bool CabecalhoEmEdicao() const;
    // Sets a field's value without its rules running (restored after).
    void Atribuir(db::TField& campo, const rtl::Variant& valor);
    // Sets a value the program computes into a field the user may not type
    // in; its rules run.
    void Escrever(db::TField& campo, const rtl::Variant& valor);
    // A statement on the module's transaction, prepared once per text.
    db::TIBSQL& Consulta(const std::string& sql);
    void ExecutarConsulta(const std::string& sql, const std::function<void(db::TIBSQL&)>& parametros,
                          const std::function<void(db::TIBSQL&)>& linha = {});
    // Reads PRAZOS of the sale's term (empty when none).
    struct TPrazoVenda {
        bool Encontrado = false;
        int Codigo = 0;
        std::string TipoVenda, Entrada;
        double PercAcrescimo = 0, ComissaoRelativa = 100;
        TPrazoParcelas Parcelas;
    };
    TPrazoVenda LerPrazo(int codigo);
    struct TClienteVenda {
        bool Encontrado = false;
        int Codigo = 0;
        std::string Nome, CPFCNPJ, Situacao, Motivo;
        rtl::Currency Limite;
        int PadPrazo = 0, PadFormaPag = 0, PadFuncionario = 0, PadPreco = 0, Endereco = 0;
        std::string PadTipoCom;
        double PadPComissao = 0;
    };
    TClienteVenda LerCliente(int codigo);
    void ReconstruirTotaisItens();
    void AbrirDetalhes();
    void LerConfiguracoesNovaVenda();

private:
    rtl::Currency FValorTrocaAtual;   // the current exchange row's value when it became current
    bool FCarregandoTrocas = false;
    void criarTrocasVenda();
    // The look-up modules, made on first use (owned; two of one register
    // cannot share an owner, so none has one).
    TDMFormaPagamento* FPesqFormasAVista = nullptr;
    TDMFormaPagamento* FPesqFormasAPrazo = nullptr;
    TDMContas* FPesqContas = nullptr;
    TDMFuncionarios* FPesqFuncionarios = nullptr;
    TDMFuncionarios* FPesqVendedores = nullptr;
    TDMCentroCusto* FPesqCentrosCusto = nullptr;
    TDMContatos* FPesqPessoas = nullptr;
    TDMClientes* FPesqClientes = nullptr;
    TDMPrecos* FPesqPrecos = nullptr;
    TDMPrazos* FPesqPrazos = nullptr;
    TDMTransportadores* FPesqTransportadores = nullptr;
    TDMEndereco* FPesqEnderecos = nullptr;
    TDMEquipesFuncionarios* FPesqEquipes = nullptr;
    TDMEquipesFuncionarios& pesqEquipes();
    // The rules of an item's executor and team, their codes and names typed.
    void ligarExecutorEquipe();
    // The header search: the module's search and its chosen code into the field.
    void pesquisarCabecalho(TDMCadastro& Modulo, db::TDataSet& Linha, db::TField& Campo, const char* Chave = "CODIGO");
    TDMProdutos* FPesqProdutos = nullptr;
    TDMProdutos& pesqProdutos();
    // Appends an item with the values and posts it; the message of a
    // refusal (the item cancelled), empty when it went in.
    std::string incluirItem(const std::vector<std::pair<const char*, rtl::Variant>>& valores);
    void fecharItemPendente();
    TDMFormaPagamento& pesqFormas(bool aVista);
    TDMContas& pesqContas(int formaPagamento);
    TDMFuncionarios& pesqFuncionarios();
    TDMFuncionarios& pesqVendedores();
    TDMCentroCusto& pesqCentrosCusto();
    TDMContatos& pesqPessoas();
    void atualizarBancoPesquisas();
    void liberarPesquisas();
    void ligarPesquisasPagamento();
    // The row a search writes into, in edit; false when the sale or its
    // payments may not be changed.
    bool podePesquisarPagamento() const;
    void editarLinha(db::TDataSet& d);
    // The module's search; the chosen row's CODIGO into the field of the row.
    void pesquisarPara(TDMCadastro& Modulo, db::TDataSet& Linha, db::TField& Campo);
    // A name typed into Nome: the module's search on its column; a chosen
    // row's key into Codigo; otherwise Nome gets the key's name back
    // (NomeDoCodigo).
    void nomeDigitado(db::TField& Nome, db::TField& Codigo, TDMCadastro& Modulo, const char* ColunaCodigo,
                      const char* ColunaNome, const char* NomeDoCodigo);
    rtl::Variant nomeDoCodigo(const char* sql, const db::TField& codigo);
    void validarCentroCusto(db::TField& f, db::TField& descricao);
    void criarCampos();
    void lerConfiguracoesCriacao();
    void criarCamposItens();
    static void formatarValores(db::TDataSet& ds);
    void criarCamposPagamentos();
    void criarCamposLaterais();
    // Opens the side rows of the current order (VendasLaterais.cpp).
    void abrirLaterais();
    void ligarRegrasItens();
    void ligarRegrasPacote();
    TDMCadastro* FPesqPacotes = nullptr;
    void ligarRegrasCabecalho();
    void ligarRegrasPagamentos();
    void itemValidarProduto(db::TField& f);
    void itemProdutoAlterado(db::TField& f);
    void itemValidarUnidade(db::TField& f);
    void itemUnidadeAlterada(db::TField& f);
    void itemValidarQuantidade(db::TField& f);
    void itemQuantidadeAlterada(db::TField& f);
    void itemUnitarioAlterado(db::TField& f);
    void itemTotalAlterado(db::TField& f);
    void itemDescontoAlterado(db::TField& f);
    void itemPDescontoAlterado(db::TField& f);
    void itemPromocaoAlterada(db::TField& f);
    void itemComissaoAlterada(db::TField& f);
    void agendarServicoItem(db::TDataSet& d);
    void itemAntesPostar(db::TDataSet& d);
    void itemAntesEditar(db::TDataSet& d);
    void itemAntesExcluir(db::TDataSet& d);
    void itemCalcular(db::TDataSet& d);
    void somarTotaisProduto(const std::string& produto, const std::string& serie, double quantidade);
    void tirarDoCabecalho(const RDadosDetalhe& antes);
    RDadosDetalhe fotografarItem();
    // Informado: the discount typed, an amount or a percentage (only
    // whether it is above 0 counts).
    void validarDescontoTabelaPreco(double Informado);
    void cabValidarTipo(db::TField& f);
    void cabTipoAlterado(db::TField& f);
    void cabValidarData(db::TField& f);
    // The shop's moment (its day and hour), the station's clock only when
    // the database cannot be asked.
    rtl::TDateTime agoraLoja() const;
    void cabDataAlterada(db::TField& f);
    void cabValidarCliente(db::TField& f);
    void cabClienteAlterado(db::TField& f);
    void cabVendedorAlterado(db::TField& f);
    void cabValidarPreco(db::TField& f);
    void cabPrecoAlterado(db::TField& f);
    void cabValidarPrazo(db::TField& f);
    void cabPrazoAlterado(db::TField& f);
    void cabValidarVDesconto(db::TField& f);
    void cabVDescontoAlterado(db::TField& f);
    void cabPDescontoAlterado(db::TField& f);
    void cabSubtotalAlterado(db::TField& f);
    void cabTipoComAlterado(db::TField& f);
    void cabValidarPComissao(db::TField& f);
    void cabPComissaoAlterada(db::TField& f);
    void cabTotalQtdAlterado(db::TField& f);
    void cabValorTotalAlterado(db::TField& f);
    void cabValidarTransportador(db::TField& f);
    void cabValidarAutorizado(db::TField& f);
    void pesquisarAutorizado(const std::string& Nome);
    void cabValidarEndereco(db::TField& f);
    std::vector<std::string> problemasCredito(const TClienteVenda& c, bool& excedido, bool textosTipo);
    void parcNovo(db::TDataSet& d);
    void parcDepoisPostar(db::TDataSet& d);
    void parcDepoisExcluir(db::TDataSet& d);
    void parcAntesExcluir(db::TDataSet& d);
    void parcDepoisRolar(db::TDataSet& d);
    void parcValorAlterado(db::TField& f);
    void parcVPromAlterado(db::TField& f);
    void parcValidarValor(db::TField& f);
    void parcValidarForma(db::TField& f);
    void parcValidarDestinatario(db::TField& f);
    void parcCalcular(db::TDataSet& d);
    void avNovo(db::TDataSet& d);
    void avAntesPostar(db::TDataSet& d);
    // The item's quantity in the unit of the factor against what was
    // delivered or scheduled of it.
    void conferirEntregue(double Quant, double Fator);
    bool contaDosTipos(int conta, const std::string& tipos);
    void avDepoisPostar(db::TDataSet& d);
    void avAntesExcluir(db::TDataSet& d);
    void avDepoisExcluir(db::TDataSet& d);
    void avDepoisRolar(db::TDataSet& d);
    void avValidarForma(db::TField& f);
    void avValidarConta(db::TField& f);
    void avRecebidoAlterado(db::TField& f);
    void avCalcular(db::TDataSet& d);
    void indNovo(db::TDataSet& d);
    void indValidarPessoa(db::TField& f);
    void removerRecebiveisOrfaos(int numero, const std::vector<int>& parcelasVivas);
    void abrirParcelas();
    void abrirAVista();
    void abrirIndicacao();
    // The items, instalments, cash rows and referral of the current header.
    void abrirSetsDoPedido();
    // The header values the next edit compares with (at a scroll and after a
    // save); the item totals are rebuilt from the rows, read again when
    // reabrirDetalhes.
    void lembrarCabecalho(bool reabrirDetalhes);
    void editarIndicacao();
    void criarCamposOS();
    void dstOSNewRecord(db::TDataSet& DataSet);
    void dstOSOBJETO_IDValidate(db::TField& Campo);
    // Runs the object search with a condition of its own (bound values).
    void abrirPesquisaObjetos(const std::string& condicao, const std::function<void(db::TIBDataSet&)>& parametros);
    // The type the opening checks last passed (or were authorised for).
    std::string FTipoAberturaOS;

    std::map<std::string, std::unique_ptr<db::TIBSQL>> FConsultas;
    std::unique_ptr<TParametros> FParametrosTemporarios;
};

// The name of a person by code (":CODIGO"), as the payment rows show it.
extern const char* const kNomePessoaPagamento;

// The sale modules alive now (the main window and the lock read them).
const std::vector<TDMVendas*>& ModulosVendas();
// The sale form, registered by the sale screens: opened modally on the
// module as a new instance that closes after saving.
void RegistrarFormVendasModal(std::function<void(TDMVendas&)> abrir);
// The registered sale form on the module, modally; nothing when none is.
void AbrirFormVendasModal(TDMVendas& Modulo);

// Registers the sale services with the core (done with the sale screens).
void RegistrarServicosVendasModulo();


// The windows a stored sale offers, registered by their subsystems.
struct TOfertasAposVenda {
    // The cheque window ("Cheques") for the sale just stored, modal.
    std::function<void(TDMVendas&)> LancarCheques;
    // "Gerar boleto bancário" for the sale, payment method 6 and the sale date, modal.
    std::function<void(int Numero, int FormaPagamento, rtl::TDateTime Data)> GerarBoletos;
    // The agronomic prescription of an item of the sale.
    std::function<void(int Numero, int Item)> GerarReceituario;
    // The quick print chooser "Imprimir" for the sale with these entries, in
    // order; TipoComprovante: 0 the cash-sale receipt, 1 the down-payment
    // receipt, 2 the empty receipt (listed, prints nothing).
    std::function<void(int Numero, const std::vector<std::string>& Entradas, int TipoComprovante)> ImprimirDocumentos;
};
void RegistrarOfertasAposVenda(TOfertasAposVenda Ofertas);
TOfertasAposVenda& OfertasAposVenda();

// The closing window, registered by the sale screens (the module shows it
// from the save when the payments do not match).
void RegistrarFecharVenda(std::function<void(TDMVendas&)> abrir);

// "Endereço" for a new address of the person, which becomes one of the
// person's addresses; its ID, 0 when cancelled.
int AdicionarEnderecoPessoa(int Pessoa, db::TIBDatabase* BancoDados);

// The client of a stored sale (0 for a number of 0 or less) and its type letter.
int ClienteDoPedido(int numero, db::TIBDatabase* bd = nullptr);
std::string TipoDoPedido(int numero, db::TIBDatabase* bd = nullptr);
// The distinct values of a column, names from code only (checked against the
// allowed list).
std::vector<std::string> ValoresDistintos(const std::string& coluna, const std::string& tabela,
                                          db::TIBDatabase* bd = nullptr);

}  // namespace quarv
