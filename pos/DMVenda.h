#pragma once
// The sale being rung up at the terminal: the header row (cdsVenda), its
// items (cdsItemVenda) and payments (cdsPagamento) in memory, the rules that
// run when their fields change (product, prices, promotions, commissions,
// discounts, totals, customer, carrier, term, payment methods), orders,
// quotations and bundles brought into the sale, cancelling, the closing
// checks, and the recording into the shared database with the instalments
// and receivables. The sale screen and the payment window call it; windows
// and devices are reached through the hooks below, so every rule runs
// headless.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fiscal/nfe/pcnConversaoNFe.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Component.h"
#include "pos/Configuracoes.h"

namespace db {
class TIBDatabase;
class TIBQuery;
class TIBTransaction;
class TIBSQL;
class EIBError;
}  // namespace db
namespace rtl {
class TStringList;
}
namespace dev {
class TREZoPosPrinter;
}
namespace quarv {
class TConfiguracaoPIX;
class TREZoPIXCobSolicitada;
}

namespace quarv::tef {
class TREZoTEFDResp;
}

namespace quarv::pdv {

class TDMDados;
class TFormQrCodePIX;
class TCobrancasPIXLocais;
struct TCobrancaPIXLocal;

// Item-entry errors: shown by the sale screen in the large alert window.
class EMsgAlertaItem : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The supervisor who last authorised an operation of the open sale (0 none).
extern int CodSupervisorVenda;

struct TDadosVenda {
    int CodVendedor = 0;
    int NumeracaoItens = 0;
    rtl::Currency ValorPago;
    bool PromocaoExterna = false;
};

struct TDadosItemVenda {
    rtl::Currency ValorTotal, ValorComissao, ValorDesconto;
};

// The consumer printed on the receipt.
struct TDadosClienteCupom {
    std::string Nome, CPFCNPJ, IE, Logradouro, Numero, Complemento, Bairro, CEP, Cidade, UF;
    bool AEntregar = false;
    bool AguardarRetirada = false;
    // Logradouro and Complemento joined by a blank, then Numero by ", N. ".
    std::string Endereco() const;
};

// One term payment of the closing, from which the instalments are made.
struct TParcelamento {
    int FormaPagamento = 0;
    rtl::Currency Valor;
    int Parcelas = 0;
    int Convenio = 0;
    double ValorParcela = 0;
    double ValorExcedente = 0;
    std::string CodAutorizacao;
    std::string TEFRede, TEFNSU;   // the card's, when it went through the TEF
};
using TParcelamentoArray = std::vector<TParcelamento>;

// The orders and quotations brought into the open sale, in loading order.
class TPedidosNaVenda {
public:
    TPedidosNaVenda();
    ~TPedidosNaVenda();
    rtl::TStringList& ListaPedidos() { return *FListaPedidos; }
    void AddPedido(int Numero);
    void LimparLista();
    // The receipt lines, or null when the list is empty or the key
    // "pdv.imprimir_pedidos_incluidos" is off.
    std::unique_ptr<rtl::TStringList> ToStrings();

private:
    std::unique_ptr<rtl::TStringList> FListaPedidos;
};

enum TOpcoesConsulta : unsigned { ocCodigo = 1, ocCodigoBarras = 2, ocDescricao = 4, ocReferencia = 8 };
using TOpcoesConsultaSet = unsigned;
enum TRamoComercial { rcIndustria, rcComercio, rcServicos, rcConjugado };
enum class TModoCupomVenda { Especial, NFCe };

class TDMVenda : public ui::TComponent {
public:
    explicit TDMVenda(TDMDados& dados, ui::TComponent* owner = nullptr);
    ~TDMVenda() override;

    db::TClientDataSet cdsVenda;
    db::TClientDataSet cdsItemVenda;
    db::TClientDataSet cdsPagamento;
    db::TDataSet& DataSetVenda() { return cdsVenda; }
    db::TDataSet& DataSetItemVenda() { return cdsItemVenda; }
    db::TDataSet& DataSetPagamento() { return cdsPagamento; }

    TDadosVenda DadosVenda;
    TDadosClienteCupom DadosClienteCupom;
    TPedidosNaVenda PedidosNaVenda;

    // ---- What the module asks of the screen (set by the screen; tests set
    // them too). Unset, searches and authorisations open the point of sale's
    // own windows.
    // The search window over an open data set: true with the chosen row current.
    std::function<bool(const std::string& titulo, db::TDataSet& dados)> Pesquisar;
    // That search, or the point of sale's search window when unset.
    bool Pesquisa(const std::string& titulo, db::TDataSet& dados);
    // The supervisor window: the code of whoever authenticated (0 none).
    std::function<int(const std::string& motivo)> SolicitarAutorizacao;
    // The payment window: true when closed with OK; the flag says whether
    // the discount may be edited.
    std::function<bool(bool permitirDesconto)> MostrarTelaPagamento;
    // The price-table dialog over qryPrecos: true with the chosen row current.
    std::function<bool(db::TDataSet& precos)> SelecionarTabelaDialogo;
    // The receipt mode of the sale screen (the closing checks read it).
    std::function<TModoCupomVenda()> ModoImpressaoCupom;
    // Card and PIX steps of a payment row; unset they do nothing.
    std::function<bool()> TEFHabilitado;
    std::function<bool()> UltimaTransacaoTEFAprovada;
    std::function<bool(db::TDataSet& pagamento)> ExecutarTEF;     // before post; false stops the post
    std::function<void(db::TDataSet& pagamento)> DesfazerTEF;     // before delete; raises when confirmed
    // Replaces the PIX charge of a row (unset: the account's PSP, below).
    std::function<void(db::TDataSet& pagamento)> GerarCobrancaPIX;
    // Shows the PIX window modally (unset: ShowModal); tests drive it.
    std::function<void(TFormQrCodePIX& janela)> MostrarQrCodePIX;
    // The sale screen's receipt printer (none: the window sets one up).
    std::function<dev::TREZoPosPrinter*()> ImpressoraRecibo;
    // A pause between recording attempts (tests count them).
    std::function<void(int ms)> Pausar;
    // Called at each step of a PIX charge's life that a failure must
    // survive ("criada", "paga", "estorno"); tests kill the program there.
    std::function<void(const std::string& momento)> MomentoPIX;

    // The terminal's PIX charges an earlier run left unended, settled at the
    // start: a charge recorded with its sale is closed; one paid without a
    // sale is refunded; one open is cancelled at its PSP; one recorded
    // unpaid with its sale is asked about again and the sale's row follows.
    // The lines tell the operator what was done (empty: nothing to tell).
    std::vector<std::string> RetomarCobrancasPIX();

    // ---- Open sale
    bool AbrirVenda(int CodVendedor);
    void AtualizarDadosVenda();
    int ClienteAVista();
    // The sale's default term, read when its row was made; before a sale
    // opens, the one it will open with (its first item is priced on it).
    int PrazoAVista() const;
    int ObterVendedor();
    int VendedorPadrao() const;
    void CalcularTroco();
    void LimparVenda();
    void AtualizarCampoSemOnChange(db::TField& Campo, const rtl::Variant& Valor);
    bool HaCampo(db::TIBDatabase& AConexao, const std::string& ARelationName, const std::string& AFieldName);
    void SetData2Via(rtl::TDateTime data);
    rtl::TDateTime Data2Via() const { return FData2Via; }
    db::TIBQuery& qryVenda2Via() { return *FqryVenda2Via; }
    TRamoComercial GetRamoComercial();
    static char GetReferenciaTributacao(const std::string& Incidencia) { return Incidencia == "2" ? 'S' : 'T'; }
    int GetNumCupomPedido(int NumPedido);
    std::string GetNomeVendedor();
    bool VendaAberta() const;
    // SUBTOTAL - VDESCONTO - CREDITOTROCAS of the sale row.
    rtl::Currency TotalGeral() const;

    // ---- Items
    bool LocalizarProduto(const std::string& ACodigoProduto, const std::string& ACodigoOriginal,
                          bool PermitirBuscaDescricao);
    db::TIBQuery& qryProdutos() { return *FqryProdutos; }
    void ConsultarPreco(const std::string& TextoPesquisa, const std::string& OrderBy, TOpcoesConsultaSet Opcoes);
    db::TIBQuery& qryConsultaPrecos() { return *FqryConsultaPrecos; }
    bool ValidarQuantidade(const std::string& CodigoProduto, double Quant, int CodUsuario);
    double ConsultarEstoque(const std::string& CodigoProduto);
    double CalcularQuantidadeTotal(const std::string& CodProduto);
    void VerificarTributacoes();

    // ---- Prices, tables, promotions, commissions
    rtl::Currency CalcularPreco(const std::string& CodigoProduto, double Quantidade, const std::string& Unidade,
                                int Prazo, int Preco);
    double CalcularPercentualPromocao(const std::string& CodigoProduto, int Prazo);
    double CalcularPercentualComissao(const std::string& CodigoProduto, int Vendedor, int Prazo, double PercDesc);
    bool ValidarPreco(const std::string& CodigoProduto, double Quantidade, const std::string& Unidade, int Prazo,
                      int FormaPagto, rtl::Currency Preco, int CodigoUsuario);
    void SelecionarTabela();
    int PrecoAtual() const { return FPrecoAtual; }
    void SetPrecoAtual(int p) { FPrecoAtual = p; }
    std::string DescricaoPrecoAtual();
    db::TIBQuery& qryPrecos() { return *FqryPrecos; }
    void AtualizarPercentualComissaoVenda();
    void AtualizarValorComissaoVenda();
    void CalcularComissaoItem();

    // ---- Discounts and totals
    rtl::Currency CalcularValorTotalItem(double Quantidade, rtl::Currency ValorUnitario);
    // The quantity of a price label: the label's price over the unit price,
    // in the item's four decimals, whose total is the label's price.
    double QuantidadeDaEtiqueta(rtl::Currency PrecoEtiqueta, rtl::Currency ValorUnitario);
    void CalcularTotalItem();
    void RatearDescontoVenda();
    bool ValidarDesconto(int CodUsuario, rtl::Currency Desconto, rtl::Currency SubTotal);
    void ConferirTotaisVenda();

    // ---- External promotions
    void AplicarPromocaoExterna();
    void RemoverPromocaoExterna();

    // ---- Customer, carrier and term
    void AtualizarDadosCliente(const std::string& CPFCNPJ);
    void AtualizarDadosClienteCupom();
    void AtualizarTipoEntrega();
    bool LocalizarPrazo(int CodigoPrazo, const std::string& DescricaoPrazo, bool RaiseException);
    // The credit rules of a term for the client, the limit weighed against
    // what the sale puts on term.
    bool ValidarClientePrazo(int Cliente, int Prazo, std::string& Mensagem, rtl::Currency TotalAPrazo);
    char TipoVendaPrazo(int Prazo);
    db::TIBQuery& qryPrazos() { return *FqryPrazos; }
    // Every active customer who is not blocked, for the customer search (the
    // caller closes it).
    db::TIBQuery& AbrirPesquisaClientes();
    // Every carrier whose person is active, for the carrier search (the
    // caller closes it).
    db::TIBQuery& AbrirPesquisaTransportadores();

    // ---- Orders, quotations and bundles
    bool InserirConjunto(int ValorChave);
    void CarregarConjuntoParaVendaAtual(double AQuantidade);
    bool LocalizarPedido(int Numero);
    bool LocalizarPacote(int Codigo);
    void CarregarPedido();
    void CarregarPacote(double Quantidade);
    void ExcluirPedidosBase();
    // The kind of key of InserirConjunto (the terminal's choice by default).
    std::function<TChaveConjunto()> ChaveConjunto;

    // ---- Cancelling
    std::vector<int> CarregarListaItensCancelar(int ItemBase);
    int PacotePermiteEdicao(int Codigo);
    bool ExcluirItemVenda(int NumItem);
    void CancelarVenda();
    bool ExcluirVenda(int Numero, int CodSupervisor, const std::string& Justificativa);

    // ---- Payments
    bool NovoPagamento();
    void ConfirmarPagamento();
    bool ConcluiuPagamento(bool& AGravar);
    void CancelarPagamento();
    void ExcluirPagamento();
    void CancelarPagamentosPendentes();
    int FormaPagamentoAVista() const;
    int FormaPagamentoAPrazo() const;
    int FormaPagamentoConvenioPadrao();
    bool LocalizarFormaPagamento(int Codigo, const std::string& Descricao, const std::string& Sigla,
                                 bool RaiseException);
    // The methods the payment search offers for a term: only those of the
    // term's kind (0 for a cash term, 1 otherwise) when the term is a cash
    // one or takes no down payment; every method without a term.
    void AbrirPesquisaFormasPagamento(int Prazo);
    bool LocalizarConvenio(int Codigo, const std::string& Nome, bool RaiseException);
    db::TIBQuery& qryConvenios() { return *FqryConvenios; }
    // Every account with its bank's name, for the account search (the
    // caller closes it).
    db::TIBQuery& AbrirPesquisaContas();
    std::string GetDescricaoFormaPagamento(int ACodigo);
    // The last change voucher of a user (0 when none).
    int GetNumUltimoVale(int Responsavel);
    db::TIBQuery& qryFormaPagto() { return *FqryFormaPagto; }
    // Refuses a change of a payment row whose PIX charge is open or paid.
    void ValidarAlteracaoPagamentoPIX();
    // The payment window's menu: the open charge of the current row
    // cancelled, the paid one refunded.
    void CancelarPagamentoPIX();
    void EstornarPagamentoPIX();

    // ---- Closing
    bool FecharVenda();
    void ValidarFechamento();
    const TParcelamentoArray& Parcelamentos() const { return FParcelamentoArray; }

    // ---- Recording and receivables
    // The sale, its items, its cash rows, its instalments and receivables
    // and the audit row, in one transaction: a sale is never recorded
    // without the receivables of its term payments. EMITIUCUPOM takes
    // EmitiuCupom ("X": the sale asks for an NFC-e, which the next start
    // completes when this run cannot).
    bool GravarVenda();
    // What the operator is told while it is not known whether the server
    // kept a sale whose commit went unanswered.
    static std::string TextoVendaNaoConfirmada(int numero);
    std::string EmitiuCupom = "N";
    // With EmitiuCupom "X" the sale is recorded with what its NFC-e is
    // issued with (VENDAS_NFCE): DadosClienteCupom and these lines of
    // additional information, so that the next start issues the same
    // document.
    std::vector<std::string> MensagensNFCe;

    // ---- Card payments (TEF) of the open sale
    // Records an approved card of the current payment in the terminal's
    // PAGAMENTOS; a failure is logged and shown, the payment row stays (it
    // keeps the card's network and NSU, so removing it still undoes it).
    bool InserirPagamentoTEF(const tef::TREZoTEFDResp& UltResp);
    // Undoes the pending card of the current payment (before its row goes):
    // "Pagamento TEF [nsu] já foi Confirmado." when confirmed already.
    bool ExcluirPagamentoTEF();
    // "select REDE, NSU from PAGAMENTOS ..." of the current payment, open.
    std::unique_ptr<db::TIBQuery> PagamentoTEFAtualQuery(ui::TComponent* AOwner);
    // The current payment's method: whether it is a card method and its
    // NFC-e payment kind.
    void CarregarFormaPagamentoTEF(bool& aTemTEF, TpcnFormaPagamento& aFormaPagamento);
    // The acquirer's discount on an approved card: the sale's discount
    // grows and the current payment shrinks by it.
    void AplicarDescontoAdquirente(rtl::Currency desconto);
    // The card step of a payment's post: false when the card was not
    // approved (the post stops).
    bool PassoTEFPagamento();
    // Generates the receivables again on a transaction of their own, and
    // tells whether the payments force an NFC-e.
    void GravarParcelas(int Numero, bool& AAlteraModo);
    // A payment that forces an NFC-e (TEF card, card or PIX code).
    bool PagamentosExigemNFCe();
    // A term sale with a term payment: it has receivables.
    bool PagamentosGeramParcelas();
    // On the transaction given (inside the sale's), else on its own.
    void GerarContasAReceber(int NumVenda, db::TIBTransaction* Transacao = nullptr);
    bool EmApplyUpdates() const { return FEmApplyUpdates; }
    db::TIBTransaction& TransacaoVenda() { return *FTransacaoVenda; }

    // Re-entrancy guards of the discount rules.
    bool AlterouDescontoVenda = false;
    bool AlterandoItem = false;
    bool CalcularDescontoPeloValor = false;
    bool FRecalculandoDescontoPromocaoExterna = false;
    bool CarregandoConjunto = false;
    bool CarregandoClientePeloCPFCNPJ = false;

private:
    // The card steps of the payment rows, bound to the terminal's TEF object.
    void LigarTEF();
    struct TDadosTabelas;
    void CriarDataSets();
    void CriarConsultasCadastro();
    db::TIBDatabase& BD();
    db::TField& V(const char* nome) const { return *cdsVenda.FieldByName(nome); }
    db::TField& I(const char* nome) const { return *cdsItemVenda.FieldByName(nome); }
    db::TField& P(const char* nome) const { return *cdsPagamento.FieldByName(nome); }
    int Autorizacao(const std::string& motivo);
    void Log(const std::string& texto);

    // Handlers.
    void DataSetVendaNewRecord();
    void DataSetVendaCalcFields();
    void DataSetVendaAfterPost();
    void DataSetVendaAfterScroll();
    void DataSetVendaFUNCIONARIOValidate();
    void DataSetVendaCLIENTEValidate();
    void DataSetVendaNOME_CLIENTEChange();
    void DataSetVendaPRAZOValidate();
    void DataSetVendaPRAZOChange();
    void DataSetVendaDESCRICAO_PRAZOChange();
    void DataSetVendaTRANSPORTADORValidate();
    void DataSetVendaNOME_TRANSPORTADORChange();
    void DataSetVendaSUBTOTALChange();
    void DataSetVendaVDESCONTOChange();
    void DataSetVendaVDESCONTOValidate();
    void DataSetVendaPDESCONTOChange();
    void DataSetItemVendaNewRecord();
    void DataSetItemVendaAfterScroll();
    void DataSetItemVendaBeforePost();
    void DataSetItemVendaAfterPost();
    void DataSetItemVendaBeforeDelete();
    void DataSetItemVendaAfterDelete();
    void DataSetItemVendaPRODUTOChange();
    void DataSetItemVendaVDESCONTOChange();
    void cdsPagamentoNewRecord();
    void cdsPagamentoFORMA_PAGAMENTOValidate();
    void cdsPagamentoDESCRICAO_FPChange();
    void cdsPagamentoCONTAValidate();
    void cdsPagamentoNUMERO_CONTAChange();
    void cdsPagamentoPESSOAValidate();
    void cdsPagamentoNOME_PESSOAChange();
    void cdsPagamentoNUM_PARCELASValidate();
    void cdsPagamentoBeforeEdit();
    void cdsPagamentoBeforePost();
    // Refuses a row of a bank form (TIPO_CONTA "B") paid at once without a
    // bank account, naming the form.
    void ValidarContaPagamento();
    void cdsPagamentoAfterPost();
    void cdsPagamentoBeforeDelete();
    void ValidarValorPagamentoVenda();
    // What the current row pays: its amount, none once its PIX was refunded.
    rtl::Currency ValorPagoPagamento() const;
    // The PIX charge of the current row, its window and its state.
    void GerarCobrancaPIXPagamento();
    // The Shipay order's reference and one "item_<ITEM>" entry per item.
    void AdicionarItensShipay(TREZoPIXCobSolicitada& s);
    // The account's PIX settings when the row's method is an integrated PIX
    // and the account has a PSP; null otherwise.
    std::unique_ptr<TConfiguracaoPIX> ConfiguracaoPIXPagamento();
    void EditarPagamento();
    // The terminal's record of its PIX charges (its own connection).
    TCobrancasPIXLocais& CobrancasPIX();
    // The charges of the recorded sale's rows, ended in the terminal's record.
    void MarcarCobrancasPIXGravadas();
    // Whether the server kept the sale (its row and its audit row, by the
    // save's mark): empty while the server cannot be reached.
    std::optional<bool> VendaGuardadaNoServidor(int numero, int64_t marca);
    // The refusal naming what a sale has from its opening and lacks now
    // (its term, its seller); "" when it has them.
    std::string PadraoAusente();
    // The save found kept after its commit's answer was lost: told and done.
    bool VendaGuardadaAposQueda(int numero);
    // The current row's charge, as the terminal keeps it; a failure is logged.
    void AtualizarCobrancaPIXLocal(int situacao);
    // A refund the PSP made: ended in the terminal's record.
    void ConcluirEstornoPIX(const std::string& txid);
    // At the closing, each refund of this sale the PSP had not settled yet is
    // asked again: made, it is ended; not made, the payment counts again and
    // the closing stops naming it; still in processing (or unanswered), the
    // sale closes without the payment and the next start settles it.
    void ConferirEstornosPIX();
    // One charge left by an earlier run; the line for the operator.
    std::string RetomarCobrancaPIX(const TCobrancaPIXLocal& c);
    // A refund the PSP had not settled when the run ended (gravada: the
    // state of its row on the shared database, -1 for no row).
    std::string RetomarEstornoPIX(const TCobrancaPIXLocal& c, int gravada);
    std::unique_ptr<dev::TREZoPosPrinter> ImpressoraDoTerminal();
    void ImprimirRelatorioPIX(const std::string& nome,
                              const std::vector<std::pair<std::string, rtl::Variant>>& parametros);
    void ValidarPagamentos();
    // The term's instalment lines number each term payment's instalments
    // from 1; else refused, naming the term and the payment.
    void ConferirParcelasDoPrazo();
    // A PIX charge still unpaid (state 1) at the closing: the operator
    // confirms the closing without it, or goes back (silent abort).
    void ConfirmarPIXNaoPago();
    void PesquisarCliente(const std::string& texto);
    void PesquisarTransportador(const std::string& texto);
    void SetCampoSilencioso(db::TField& campo, const rtl::Variant& valor) { AtualizarCampoSemOnChange(campo, valor); }

    // Recording.
    void GravarDadosVenda();
    void GravarDadosNFCe(db::TIBTransaction& tr, int numero);
    void AtualizarParcelamento(const struct TVendaGravada& venda, db::TIBTransaction& tr);

    TDMDados& FDados;
    std::unique_ptr<TCobrancasPIXLocais> FCobrancasPIX;
    std::set<std::string> FEstornosPendentes;   // txids of this sale's refunds the PSP has not settled
    std::unique_ptr<db::TIBQuery> FqryProdutos, FqryConsultaPrecos, FqryPrecos, FqryVenda2Via, FqryPrazos,
        FqryFormaPagto, FqryConvenios, FqryClientes, FqryTransportador, FqryPedido, FqryItensPedido, FqryPacote,
        FqryItensPacote, FqryContas;
    std::unique_ptr<db::TIBTransaction> FTransacaoVenda, FTransacaoReceber, FTransacaoConsulta;
    TDadosItemVenda DadosItem;
    rtl::Currency _ValorPago;
    TParcelamentoArray FParcelamentoArray;
    int FPrecoAtual = 0;
    int FPrazoPadraoVendaPDV = 0;
    bool FEmApplyUpdates = false;
    // The sale whose commit was sent and whose answer never came: the next
    // save of it first asks the server whether it kept it (its audit row
    // with the save's mark).
    int FVendaNaoConfirmada = 0;
    int64_t FMarcaVendaNaoConfirmada = 0;
    rtl::TDateTime FData2Via = 0;
    int FProximoIdPacote = 1;
};

// The process's sale module (null before it is made and after it is freed).
extern TDMVenda* DMVenda;

// Rounding to cents: half away from zero, and truncation.
rtl::Currency ArredondarCentavos(rtl::Currency v);
rtl::Currency TruncarCentavosMoeda(rtl::Currency v);

}  // namespace quarv::pdv
