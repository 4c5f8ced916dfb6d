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
#include <memory>
#include <string>
#include <vector>

#include "business/purchases/TiposEntrada.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace quarv {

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
    TDMCompras(ui::TComponent* AOwner = nullptr, bool ModoInterno = false, bool Reservado = false,
               db::TIBDatabase* Database = nullptr);
    ~TDMCompras() override;

    // ---- Side data sets (cached, on TRLocal) and the payables (direct) ----
    db::TIBDataSet dstParcelamento, dstImportacao, dstEntradaFrete, dstRetencao, dstProdutosFornec, dstXML;
    db::TIBDataSet TBPagar;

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

    // ---- Items ----
    void AbrirItens();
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
    rtl::Currency RetencaoItens();
    void SetTotalCFEMRetido(rtl::Currency Valor) { RetencaoTotal = Valor; }
    bool ValidarParcelamento();
    void SincronizarContasPagar();
    void ExcluirContasPagar(int Numero);
    static std::string SQLContasPagar();
    uint8_t GetTipoPagamento();

    // ---- The supplier's NF-e ----
    // Imports the NF-e of the file into the entry in edit (with ManterXML its
    // text is kept in XML_DFE). Refusals raise before any field changes.
    void ImportarXMLNFe(const std::string& Arquivo, bool ManterXML);
    // Loads the entry's NF-e (stored XML, else the key's file in the data
    // folder) into the component.
    void CarregarNFeEntrada();
    TREZoNFe& NFE();
    const std::string& CaminhoXML() const { return FCaminhoXML; }
    // The file an entry's NF-e waits in: the key (44 digits, else empty) +
    // "-nfe.xml" in the user's data folder.
    static std::string ArquivoXMLDaChave(const std::string& Chave);

    TParametros& Parametros() { return *FParametros; }

private:
    struct TItemValores;
    std::unique_ptr<TItemValores> FSnapshot;
    std::unique_ptr<TParametros> FParametros;
    std::unique_ptr<TREZoNFe> FNFe;
    db::TIBDatabase* FDatabaseInicial = nullptr;

    // Guard flags (one operation each, cleared on every way out).
    bool FAcumulando = false, FRateando = false, FCalculandoTotalItem = false, FRenumerando = false,
         FDistribuindoResiduo = false, FValidandoChave = false, FExcluindoUltimo = false;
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
    void definirLados();
    void rateiar(const TValorRateado& Valor);
    void validarValorAgregado(db::TField& Campo);
    void lembrarItem();
    void somarAoCabecalho(int Sinal, const TItemValores& Novo, const TItemValores& Antigo);
    TItemValores valoresItem();
    void validarFornecedor(db::TField& Campo);
    void validarProduto(db::TField& Campo);
    void validarCodigoItem(db::TField& Campo);
    void validarFormaPagamento(db::TField& Campo);
    void observarSituacaoPedido(db::TField& Campo);
    void atribuirProdutoItem(const std::string& Codigo);
    void lerProduto(const std::string& Codigo);
    void abrirPorEntrada(db::TIBDataSet& DataSet, bool SoSeOutra);
    void editarOuIncluir(db::TIBDataSet& DataSet);
    int numeroEntrada();
    std::string despesaPadrao(const char* Sufixo, const std::string& Padrao);
    // The NF-e's issuer registered as a supplier; its person code.
    int CadastrarEmitente(const TNFe& NFe);
    // One statement binding :U, on a transaction of its own.
    void executarNaTransacaoPropria(const std::string& SQL, const std::string& Valor);
    void verificarContaPaga(db::TDataSet& Pagar, bool Excluir, const std::string& Mudanca);
};

}  // namespace quarv
