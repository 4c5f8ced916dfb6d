#pragma once
// The purchase entries register: COMPRAS with its items (ITCOMPRA, the
// detail), instalments (PCCOMPRA), import declaration, freight, retentions,
// supplier item codes and the stored XML, all saved together on the
// module's transaction; the payables of the entry (PAGAR) are written in
// that same transaction at the save, and the cost update runs there too.
//
// Running totals of the header follow the items by differences (a snapshot
// of the current item); a header value (freight, discount...) typed in is
// spread over the items in proportion to their totals.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/purchases/TiposEntrada.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace ui {
class TComboBox;
class TProgressBar;
}

namespace quarv {

class TDFeDestinados;
enum class TManifestacaoDFe;
class TDMCentroCusto;
class TDMSintegraR50;
class TDMCidades;
class TDMContas;
class TDMContatos;
class TDMFormaPagamento;
class TDMFuncionarios;
class TDMTransportadores;
class TDetCollectionItem;
class TNFe;
class TParametros;
class TREZoNFe;

// The ten header values spread over the items, with the item field each
// goes to (FRETE -> VALOR_FRETE ...).
struct TValorRateado {
    const char* Cabecalho;
    const char* Item;
};
const std::vector<TValorRateado>& ValoresRateados();

// Shares of Valor over the item totals, each round2(total x Valor / Soma);
// with Soma 0 the whole value goes to the first share. What is left over
// (positive or negative) is settled on the largest share, so the shares add
// up to Valor.
std::vector<rtl::Currency> RatearValor(rtl::Currency Valor, const std::vector<rtl::Currency>& Totais);

// Retention shares of instalment values: Retencao x Valor / Total in one
// exact step, each cut to cents; the residues (ten-thousandths) go to the
// first share, so the shares add up to Retencao whenever the values add up
// to Total.
rtl::Currency RetencaoExata(rtl::Currency Retencao, rtl::Currency Total, rtl::Currency Valor);
std::vector<rtl::Currency> RatearRetencao(rtl::Currency Retencao, rtl::Currency Total,
                                          const std::vector<rtl::Currency>& Valores);

// Text of an order situation (0 "Pendente" ... 4 "Despachado", others "-").
std::string TextoSituacaoPedido(int Situacao);

class TDMCompras : public TDMCadastro1xNQUARV {
public:
    TDMCompras(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr, bool ModoInterno = false);
    ~TDMCompras() override;

    // ---- Side data sets (cached, on TRLocal) and the payables (direct) ----
    db::TIBDataSet dstParcelamento, dstImportacao, dstEntradaFrete, dstRetencao, dstProdutosFornec, dstXML;
    // The link of a stored entry to the fiscal note issued for it.
    db::TIBDataSet dstNF;
    db::TIBDataSet TBPagar;
    // The serial rows of the entry's serialised items and of every serial in
    // stock (cached, on TRLocal, saved with the entry).
    db::TIBDataSet dstSeriacao;
    // The items' ICMS ST worksheets (ITCOMPRA_ICMS_ST, cached, on TRLocal).
    db::TIBDataSet dstICMSST;

    // Set by a caller that fills items by code: the guard on imported tax
    // data is suspended.
    bool PreenchimentoAutomatico = false;
    // The items' retained CFEM plus the entry's FUNRURAL.
    rtl::Currency RetencaoTotal;
    // The highest item number of the entry; the last instalment number.
    int FMaiorItem = 0;
    int UltimaParcela = 0;

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "COMPRAS"; }
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void Alterar() override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void Desistir(bool Manter = false) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterOpen(db::TDataSet& DataSet) override;

    // ---- Header ----
    TTipoEntrada GetTipoEntrada();
    int GetTipoNotaFiscal();
    void RecalcularTotais();
    void VerificarNotaDuplicada();
    rtl::Currency PercentualSubtotal(double Percentual);
    bool SemOrigem();
    std::string NomePessoa(int Codigo);
    std::unique_ptr<rtl::TStringList> ListaNaturezasCredito();
    std::unique_ptr<rtl::TStringList> ListaCodigosNaturezaCredito();
    void EditarImportacao();
    void EditarFrete();
    bool AbrirRetencao();
    void EditarRetencao();
    void AbrirXML();
    void EditarXML();
    bool EntradaDeImportacao();
    bool NovaEntradaSemItens();

    // ---- Serial numbers of the items (SeriacaoCompras.cpp) ----
    void AbrirSeriacao();
    // Whether the current serial row is the current item's (product and
    // serial), located when it is not.
    bool LocalizarSeriacaoItem();
    // The item's serial row in edit, or a new one while it has none.
    void EditarSeriacaoItem();
    // The "Seriação" dialog for the current item of a product with serial
    // control; on OK the item takes the serial, its row the dialog's values
    // and the item's quantity is 1.
    void EditarSeriacao();

    // ---- Returned-sale items (ItensDevolucaoVenda.cpp) ----
    // The current item filled from the sale item it returns (PEDIDO_NUMERO
    // and PEDIDO_ITEM): product, serial, description, what may still come
    // back, unit, total at the sale's price, discount and commission.
    void PreencherItemDevolucao();
    // A returned sale's item takes no more than its sale item may still give
    // back for the entry's return kind, in the sale item's unit.
    void ValidarQuantidadeDevolucao();
    // "Item de devolução": a new item chosen among the sale items not fully
    // exchanged or returned, of the sender's sales (every client's with
    // PesquisarTodos, which is kept for the user).
    void AdicionarItemDevolucao(bool PesquisarTodos);
    // The search's select; of the client's sales when Cliente is above 0.
    static std::string SQLItensDevolucao(int Cliente);

    // ---- Items ----
    void AbrirItens();
    // After a save: what the database filled in the items the save wrote
    // (the entry's type, the stock date and quantity, the defaults of the
    // columns the save leaves out) read into them; the items are opened again
    // when the stored rows and the records differ.
    void RelerItensGravados();
    void AbrirProdutosFornecedor();
    void CalcularValorTotalItem();
    void CalcularValorUnitarioItem();
    void CalcularValorContabilItem();
    rtl::Currency ValorItemNaNota();
    void LimparTributacaoItem();
    bool ItemTemICMSImportado();
    bool CampoDifereDoProduto(const std::string& Nome);
    int UltimoItem();
    void PercentualTotalItem(const std::string& Campo, double Percentual);
    void PercentualTotalLiquidoItem(const std::string& Campo, double Percentual);
    int SugerirCFOP();
    // The current item's CFOP by the entry CFOP rule, written when it differs
    // (nothing while the item has no product or no CST).
    void AtualizarCFOPItem();
    // F5 on an item's product columns: the product register's own search
    // (inactive products left out); the product chosen becomes the current
    // item's while the entry is edited.
    void PesquisarProduto();
    // F6: the product register window on the item's product (a new product
    // when the item has none). With the entry's NF-e at hand, its item of the
    // same number and supplier code first offers its data ("Atualizar
    // cadastro"; a new product takes it all). The window opens only when the
    // user's menu offers it (otherwise nothing is kept); the product it saves
    // becomes the item's while the entry is edited.
    void CadastrarProdutoItem();

    // ---- Supplier item codes and units ----
    bool EhFornecedor(int Codigo);
    // The client-alteration level asked before a person becomes (or is made
    // again) the entry's supplier; raises the refusal.
    void AutorizarAtivacaoFornecedor(const std::string& Documento, const std::string& Nome);
    void GravarVinculoFornecedor();
    void GravarVinculosFornecedor();
    void RemoverVinculo();
    bool UnidadeDivergente();
    void ConverterUnidadeItem();

    // ---- Instalments, retentions, payables ----
    void AbrirParcelas();
    void NovaParcela();
    void EditarParcelas();
    void ExcluirParcela();
    void CancelarParcela();
    void PostarParcela();
    void ExcluirParcelas();
    void Parcelar();
    void GerarParcelas(int FormaPagamento, int Quantidade, const std::string& CentroCusto, const std::string& Grupo,
                       const std::string& Despesa, int Convenio, int IntervaloDias, rtl::TDateTime PrimeiroVencimento);
    void RenumerarParcelas();
    rtl::Currency CalcularRetencaoParcela(double& Residuo, bool DoLiquido, rtl::Currency Valor);
    void DistribuirResiduoRetencao();
    // The instalments as proposed (a sale's return: its refund as the sale
    // was paid) keep their shares of the entry's total while the user
    // changes the items, until the user edits one of them.
    void ParcelasAcompanhamTotal();
    rtl::Currency RetencaoItens();
    void SetTotalCFEMRetido(rtl::Currency Valor) { RetencaoTotal = Valor; }
    bool ValidarParcelamento();
    void SincronizarContasPagar();
    void ExcluirContasPagar(int Numero);
    static std::string SQLContasPagar();
    uint8_t GetTipoPagamento();

    // ---- Searches of the entry window (F5 on its look-ups) ----
    // Each opens a register's search window; the row chosen gives its code.
    // Sender and carrier: while the entry is edited (inactive people are left
    // out of the senders' search; one chosen anyway raises "Remetente
    // inativo").
    void PesquisarFornecedor();
    void PesquisarTransportador();
    // The current instalment's (put in edit when browsing): only while the
    // entry is edited and has an instalment.
    void PesquisarFormaPagamento();   // active methods only
    void PesquisarConta();            // the account types the method allows
    void PesquisarResponsavel();      // employees
    void PesquisarConvenio();         // people
    void PesquisarCentroCusto();
    // The freight's cities (its row put in edit): only while the entry is edited.
    void PesquisarCidadeOrigem();
    void PesquisarCidadeDestino();
    // The account types the current instalment's payment method allows:
    // "C", "B" or "CBO" (any, also when it has none).
    std::string TiposContaParcela();
    // Fills the list with the distinct values of a column (the entry's
    // destinations, the expenses, the groups), in the order read; the text
    // shown stays and is selected when listed. Other columns raise.
    void CarregarValoresDistintos(ui::TComboBox& Combo, const std::string& Tabela, const std::string& Coluna);

    // ---- The supplier's NF-e ----
    // Imports the NF-e of the file into the entry in edit (with ManterXML its
    // bytes are kept in XML_DFE as they are). Refusals raise before any field
    // changes.
    void ImportarXMLNFe(const std::string& Arquivo, bool ManterXML);
    // The same from the NF-e's bytes (in any encoding an XML may carry);
    // Origem names it in the messages.
    void ImportarTextoNFe(const std::string& Recebido, const std::string& Origem, bool ManterXML);
    // Loads the entry's NF-e (stored XML, else the key's file in the data
    // folder) into the component.
    void CarregarNFeEntrada();
    TREZoNFe& NFE();
    const std::string& CaminhoXML() const { return FCaminhoXML; }
    // The file an entry's NF-e waits in: the key (44 digits, else empty) +
    // "-nfe.xml" in the user's data folder.
    static std::string ArquivoXMLDaChave(const std::string& Chave);

    // ---- Tax worksheets of the items (ICMSItensCompras.cpp) ----
    // F4 in VALOR_ICMS_DIFAL: the DIFAL dialog for the current item; on OK
    // the item takes its DIFAL.
    void EditarDIFALItem();
    // F4 in VALOR_ICMS_ST: the ICMS ST dialog, from the item's stored
    // worksheet (reloaded when the item changed since and the user agrees);
    // on OK the worksheet is kept and carried into the item.
    void EditarICMSSTItem();
    // The item's stored worksheet into its VALOR_ICMS_ST: the ST value when
    // the item has an ICMS rate and credits are taken off the cost, else the
    // amount to pay; nothing when the note's total carries the ICMS ST.
    void AplicarICMSSTItem();
    void AbrirICMSST();
    // The product's internal ICMS rate (its taxation in the company's state).
    double AliquotaInternaProduto(const std::string& Produto);

    // ---- Return to the supplier (DevolucaoEntrada.cpp) ----
    // "Devolução": a new return of the stored entry's supplier and items,
    // completed and saved in the return window (modal); the user is warned
    // first of the entry's open payables.
    void GerarDevolucaoFornecedor();
    // The warning of the entry's open payables ("compras.gerar_devolucao.
    // mostrar_contas_pendentes"); raises "Operação cancelada pelo usuário"
    // unless confirmed.
    void AvisarContasPendentes();

    // ---- Fiscal records of the entry ----
    // The entry's records (made on first use, on the entry's connection and
    // transaction; their five data sets are saved first with the entry).
    TDMSintegraR50& SintegraR50();
    TDMSintegraR50* SintegraR50Criado() const { return FSintegra; }
    // Whether the entry is a document of the fiscal books: a third party's
    // note (model and number) of an entry type that counts, with items.
    bool EscrituraDadosFiscais();
    // Whether its record has a model, grid rows and a row for every item.
    bool DadosFiscaisCompletos();
    // Whether it is a note SPED's C100 declares, not cancelled, without the
    // freight mode that record carries.
    bool SemModalidadeFrete();
    // "&Recalcular" and "&Limpar" of the fiscal-data page.
    void RecalcularDadosFiscais(ui::TProgressBar* ProgressBar = nullptr);
    void LimparDadosFiscais();
    // ---- Received fiscal documents (DFeDestinadosCompras.cpp) ----
    // The distribution and manifestation on the module's connection.
    TDFeDestinados& DFeDestinados();
    // The full XML of the received document of the key imported into the
    // entry in edit (into a new entry with NovaEntrada); from memory, no
    // file is written. "XML da NF-e não localizado" without it.
    void LancarEntradaDFe(const std::string& Chave, bool NovaEntrada);
    // The entry already made from the received document of the key, or a
    // new one launched from it.
    void AbrirEntradaDoDFe(const std::string& Chave);
    // A typed key: the document fetched from the national environment (the
    // "Ciência" sent first when only its summary is at hand; "Confirmação"
    // when that is refused as late and the setting allows), then imported
    // into the entry in edit.
    void ImportarNFePorChave(const std::string& Chave);
    // The received-document list of the model (the key's 21st and 22nd
    // characters), narrowed by month and year (0: all), situation and
    // interest (-1: all), issuer CNPJ and issue date (empty, 0: any); false
    // (after the warning "Nenhum registro selecionado") when it is empty.
    db::TIBDataSet qryDFeDestinados;
    bool FiltrarDFeDestinados(const std::string& Modelo, int Mes, int Situacao, int Interesse,
                              const std::string& CNPJ, rtl::TDateTime Data, int Ano, bool Avisar = true);
    // "DFeDestinados1" previewed with the same filter values.
    void ImprimirDFeDestinados(const std::string& Modelo, int Mes, int Situacao, int Interesse,
                               const std::string& CNPJ, rtl::TDateTime Data, int Ano);
    // Opened again with the same conditions, on the same row when it is still there.
    void ReabrirDFeDestinados();
    // The list ordered by the field's column (descending when it already was).
    void OrdenarDFeDestinados(const std::string& Campo);
    // The first row whose field matches (texts by prefix and in any case,
    // others exactly), then the next one after the current; "%s '%s' não
    // localizado" when there is none.
    void LocalizarDFe(const std::string& Campo, const std::string& Valor);
    void LocalizarProximoDFe();
    // The current row's key ("" with the list closed or empty).
    std::string ChaveDFeAtual();
    // The kind sent for each row given, in order; the list reopened afterwards.
    void ManifestarSelecionados(const std::vector<db::TBookmark>& Linhas, TManifestacaoDFe Tipo,
                                const std::string& Texto);
    // The full XML of the rows given fetched by key (several rows asked
    // first: the service limits downloads per hour), the list reopened and
    // the outcome summed up.
    void DownloadNFe(const std::vector<db::TBookmark>& Linhas);
    // The national portal's consultation page of the current row's key
    // ("nfe.url_consulta_web" or, for CT-e, "cte.url_consulta_web", with
    // "{chave}" in place of the key); only an https address is opened.
    void ConsultarChaveWeb();
    // The current row's document previewed (DANFE, DACTE or DAMDFE by the
    // key's model), marked as cancelled when it is.
    void VisualizarDocumentoDFe();
    // The current row's key, now also on the clipboard.
    std::string CopiarChaveDFe();
    // The current row's full XML saved where the user chooses.
    void ExportarXMLDFe();
    // The received-document window for this module (the current month's
    // NF-e); closed with OK, the current row's entry is opened or launched.
    void AbrirManifestacaoDestinatario();

    // Whether the authority's authorisation of the key carries that digest
    // (any case); its situation query saves no service files.
    bool ConsultarDigestNFe(const std::string& Chave, const std::string& Digest);

    // ---- Documents from the entry ----
    // "Atribuir Nota Fiscal": the note chosen in the fiscal-note search linked
    // to the entry in edit (its model, series and number copied); nothing
    // for an entry never saved.
    void VincularNotaFiscal();
    void VincularNotaFiscal(int IDNotaFiscal);
    // "Gerar nota fiscal" for the entry browsed (kind 7 for a return of a
    // remittance, 6 for a returned sale, 5 otherwise); the note generated
    // opens in its window. For a user who sees the fiscal notes.
    void GerarNotaFiscal();
    // A new sale with the entry's products, quantities and units (with
    // "entradas.gerar_repasse.repetir_valor" also their unit prices and
    // discounts) in the sales window; only while browsing an entry, and for
    // a user who sees that window ("Usuário sem permissão para esta
    // operação" otherwise).
    void GerarRepasse();
    // The same into a new transfer (with "entradas.gerar_transferencia.
    // repetir_valor" the entry's unit prices as costs, and its discounts).
    void GerarTransferencia();

    // ---- Reports of the entry (preview at the page width) ----
    // An order's "PedCompra1"; nothing for other types.
    void ImprimirPedidoCompra();
    // "ListagemEntrada1" of any entry but an order or a draft.
    void ImprimirListagem();

    TParametros& Parametros() { return *FParametros; }

private:
    struct TItemValores;
    std::unique_ptr<TItemValores> FSnapshot;
    std::unique_ptr<TParametros> FParametros;
    std::unique_ptr<TREZoNFe> FNFe;
    std::unique_ptr<TDFeDestinados> FDFeDestinados;
    TDMSintegraR50* FSintegra = nullptr;
    // The fiscal records follow a change of the item's CFOP or rates.
    void atualizarItemFiscal();

    // The proposed instalments' amounts when proposed (empty: they follow
    // nothing) and the follow-up running.
    std::vector<rtl::Currency> FPartesParcelas;
    bool FAcompanhandoTotal = false;
    void acompanharTotalNasParcelas();
    // Guard flags (one operation each, cleared on every way out).
    bool FPreenchendoVenda = false;
    // FItemDaNFe: an NF-e item being written into the entry (its CSTs are the note's).
    bool FItemDaNFe = false;
    bool FAcumulando = false, FRateando = false, FCalculandoTotalItem = false, FRenumerando = false,
         FDistribuindoResiduo = false, FValidandoChave = false, FExcluindoUltimo = false, FPercorrendoItens = false;
    // Settings read at creation.
    std::string FCSTConsumo;
    bool FFormatoAntigoNumDoc = false;
    int FTamanhoMinimoObservacao = 0;
    // Remembered state.
    std::string FNomeFornecedor, FNomeTransportador, FChaveDFe, FChaveImportada, FCaminhoXML;
    std::string FDespesaPadrao, FGrupoPadrao, FCentroCustoPadrao;
    rtl::Currency FValorUnitLembrado, FValorTotalLembrado;
    rtl::Currency FRetencaoAnterior[8];

    void definirCabecalho();
    void definirItens();
    void definirParcelas();
    void definirSeriacao();
    void definirICMSST();
    bool localizarICMSSTItem();
    void definirDFeDestinados();
    // The entry's items copied into a new document of another register,
    // shown in the window of the menu item.
    void gerarDocumentoDosItens(const char* Item, TDMCadastro* Modulo, const char* ChaveRepetirValor,
                                const char* CampoValor);
    bool localizarDFeDesde(const std::string& Campo, const std::string& Valor, bool Proximo);
    std::string FLocalizarDFeCampo, FLocalizarDFeValor;
    void definirLados();
    void rateiar(const TValorRateado& Valor);
    void validarValorAgregado(db::TField& Campo);
    void lembrarItem();
    void lembrarItem(TItemValores Valores);
    // A pass of the module over the items: the rows it goes through take no
    // snapshot (only the current row's serves, for the header's differences);
    // the row it leaves current takes it once at the end.
    void percorrerItens(const std::function<void()>& Passagem);
    void somarAoCabecalho(int Sinal, const TItemValores& Novo, const TItemValores& Antigo);
    TItemValores valoresItem();
    void validarFornecedor(db::TField& Campo);
    void atualizarCFEMItens();
    void validarProduto(db::TField& Campo);
    void validarCodigoItem(db::TField& Campo);
    void validarFormaPagamento(db::TField& Campo);
    // The instalment's responsible := the logged-in user, when an employee.
    void responsavelUsuario();
    void observarSituacaoPedido(db::TField& Campo);
    void atribuirProdutoItem(const std::string& Codigo);
    void lerProduto(const std::string& Codigo);
    // The product a typed code, reference or barcode names, offering to
    // register it when none has it and to reactivate an inactive one;
    // raises when neither is accepted.
    enum class TChaveProduto { Codigo, Referencia, CodigoBarras };
    std::string localizarOuCadastrarProduto(const db::TField& Campo, TChaveProduto Chave);
    // A barcode of products and their other units: the one found, or the
    // one chosen in a grid when several have it.
    void localizarProdutoPorCodigoBarras(const db::TField& Campo);
    // A typed part of a description: the one active product having it, or
    // the one chosen in the products search.
    void localizarProdutoPorDescricao(const db::TField& Campo);
    void abrirPorEntrada(db::TIBDataSet& DataSet, bool SoSeOutra);
    void editarOuIncluir(db::TIBDataSet& DataSet);
    int numeroEntrada();
    std::string despesaPadrao(const char* Sufixo, const std::string& Padrao);
    // A new supplier with the document (Preencher completes it) in the
    // people window; the code of the person saved there with that document
    // (0 when none was).
    int cadastrarFornecedor(const std::string& Documento, const std::function<void(TDMContatos&)>& Preencher);
    // The NF-e's issuer as a new supplier, with the NF-e's data.
    int CadastrarEmitente(const TNFe& NFe);
    // The steps of ImportarTextoNFe (ImportarNFeCompras.cpp).
    const TNFe* nfeConferida(const std::string& Recebido, const std::string& Arquivo);
    int fornecedorDaNFe(const TNFe& NFe);
    void cabecalhoDaNFe(const TNFe& NFe, int Fornecedor);
    void parcelasDaNFe(const TNFe& NFe);
    static bool DesoneracaoDeduzida(const TNFe& NFe);
    static rtl::Currency ValorCobradoNFe(const TNFe& NFe);
    // What the instalments of the entry in edit add up to: what its imported
    // NF-e charges (ValorCobradoNFe), else the entry's total.
    rtl::Currency ValorDoParcelamento(bool& PelaNFe);
    void itensDaNFe(const TNFe& NFe);
    void itemDaNFe(const TDetCollectionItem& Det, int I, int Crt, bool CreditoICMS, bool CreditoSN, bool Direto);
    // The units an imported note brought that UNIDADES lacks: the items take
    // them at once, the register gets them with the entry's save (a given-up
    // entry leaves none behind).
    std::vector<std::string> FUnidadesNovas;
    bool unidadeNova(const std::string& Unidade) const;
    void gravarUnidadesNovas();
    void registrarUnidade(db::TIBSQL& Q, const std::string& Unidade);
    void verificarContaPaga(db::TDataSet& Pagar, bool Excluir, const std::string& Mudanca);

    // ---- Look-ups of the entry window ----
    // The registers the searches and typed names use, made on first use.
    TDMContatos *FDMRemetentes = nullptr, *FDMConvenios = nullptr;
    TDMTransportadores* FDMTransportadores = nullptr;
    TDMFormaPagamento* FDMFormaPagamento = nullptr;
    TDMContas* FDMContas = nullptr;
    TDMFuncionarios* FDMFuncionarios = nullptr;
    TDMCentroCusto* FDMCentroCusto = nullptr;
    TDMCidades* FDMCidades = nullptr;
    // Raised while the module writes a look-up's name (not a typed one).
    int FEscritaInterna = 0;
    TDMContatos& remetentes();
    TDMContatos& convenios();
    TDMTransportadores& transportadores();
    TDMFormaPagamento& formasPagamento();
    TDMContas& contas();
    TDMFuncionarios& funcionarios();
    TDMCentroCusto& centrosCusto();
    TDMCidades& cidades();
    void liberarPesquisas();
    void atualizarBancoPesquisas();
    void ligarNomesDigitados();
    // A look-up's name written by the module.
    void escreverNome(db::TField& Campo, const rtl::Variant& Valor);
    // A name typed in place of the code: unless it is the code's own name,
    // the register's search on ColunaNome with the text as a prefix; a row
    // chosen gives its code (whose rules write the name). The field then
    // shows the name of the code again (SQLNome reads it by :CODIGO).
    void nomeDigitado(db::TField& Nome, db::TField& Codigo, const std::function<TDMCadastro&()>& Modulo,
                      const char* ColunaNome, const char* SQLNome);
    rtl::Variant nomeDoCodigo(const char* SQLNome, const db::TField& Codigo);
    bool podePesquisarParcela();
    void pesquisarParcela(TDMCadastro& Modulo, const char* Campo);
    void pesquisarCidade(const char* Campo);
    // The account of that code (or, with a number, of that number) when its
    // type is among Tipos; false when none.
    bool lerConta(int Codigo, const std::string& Numero, const std::string& Tipos, int& CodigoLido,
                  std::string& NumeroLido, std::string& Descricao);
};

}  // namespace quarv
