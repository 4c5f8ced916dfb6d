#pragma once
// The product register data module: the PRODUTOS row with its joined
// descriptions and the company-state taxation, its prices per price table
// (the detail), and the companions a product carries (references, quantity
// discounts, photo, promotions, taxation per state, special kinds, serials,
// inputs, additional units, accounting, cost breakdowns, specific service).
// The register form works on one instance; every module with product lines
// creates its own, usually in internal mode (the main row alone).
//
// The database keeps PCUSTOR, PCUSTOG, ESTOQUEC, the last purchase and sale
// dates, EM_OS and the histories: the module computes PCUSTOR and PCUSTOG
// in memory while a product is edited and never writes them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace net {
class TClienteGTIN;
}
namespace rtl {
class TStringList;
}
namespace ui {
class TComboBox;
class TDBValueComboBox;
}  // namespace ui

namespace quarv {

struct TUsuario;
class TDMCadastro;

// The authorisation of one operation by a supervisor: the description shown
// and the capture of the owner window (may be empty); the answer is the
// authoriser's code (below 1: refused or cancelled) with the rights in
// Autorizador. The default shows the "Autorização" dialog.
using TAutorizacaoProduto =
    std::function<int(const std::string& Descricao, const std::string& Captura, TUsuario& Autorizador)>;
void RegistrarAutorizacaoProdutos(TAutorizacaoProduto Autorizacao);
TAutorizacaoProduto AutorizacaoProdutos();
// An operation on products the user's own rights (Criterio) allow, or that
// an authoriser who meets Criterio allows; else "Autorizador sem permissões
// suficientes" is shown and false returned.
bool AutorizarProdutos(const std::string& Descricao, const std::function<bool(const TUsuario&)>& Criterio);

class TDMProdutos : public TDMCadastro1xNQUARV {
public:
    TDMProdutos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                bool SemConsultaProdutos = false, bool ModoInterno = false);
    ~TDMProdutos() override;

    // The product modules alive now (the cost masks follow each login).
    static const std::vector<TDMProdutos*>& Abertos();

    // ---- Companions (TabelaDetalhe: prices per price table) ----
    db::TIBDataSet TBReferencias, TBDescontos, dstImagem, dstFotoProduto, dstPromocao, dstTributacaoEstado,
        dstTributacoes, dstProdutoAgrotoxico, dstProdutoVeiculo, dstSeriacao, dstProdutoAtivoImob,
        dstProdutoArmamento, dstProdutoMedicamento, dstProdutoCombustivel, dstProdutoPapelImune, dstProdutoInsumos,
        dstUnidades, dstContabilidade, dstCustoReposicao, dstCustoVariavel, dstServicoEspecifico;
    // Read-only transaction of the histories.
    db::TIBTransaction TRConsulta;
    db::TIBDataSet qryHistoricoCusto, qryHistoricoVenda;
    // The product's cash sales (type V) of the last DIAS_MEDIA days:
    // QUANTIDADE, VALOR (line totals less discounts), and their daily
    // averages QTD_MEDIA and VALOR_MEDIO.
    db::TIBDataSet QyMedia;
    // What each supplier of the product (the cost supplier and those of its
    // supplier codes) sold of it: purchases, other entries and orders.
    db::TIBDataSet qryListaFornecedores;
    // The purchase-entry lines of the product (newest first), by the entry
    // type filter of FiltrarHistoricoEntradas, with the line's unit cost.
    db::TIBDataSet qryHistoricoEntradas;
    // The fields of the "Contas contábeis" search.
    db::TIBDataSet qryContasContabeis;

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "PRODUTOS"; }
    void GetDataSets(TADataSets& DataSets) override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void AntesGravar(bool& Cancelar) override;
    void PostarDataSets() override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void Alterar() override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalBeforeInsert(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterOpen(db::TDataSet& DataSet) override;

    // ---- Options ----
    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    void SetMostrarUsoConsumo(bool Valor) { FMostrarUsoConsumo = Valor; }
    void SetCodigoManual(bool Valor);
    bool ModoInterno() const { return FModoInterno; }
    bool OutrosPrecosHabilitados() const;

    // ---- Types ----
    int GetTipoProduto();

    // ---- Companions ----
    void AbrirReferencias();
    void AbrirDescontos();
    void AbrirUnidades();
    void AbrirFoto();
    void AbrirPromocoes();
    void AbrirTributacaoEstado();
    void AbrirTributacoes();
    void AbrirSeriacao();
    void AbrirInsumos();
    void AbrirAgrotoxico();
    void AbrirVeiculo();
    void AbrirArmamento();
    void AbrirMedicamento();
    void AbrirAtivoImobilizado();
    void AbrirCombustivel();
    void AbrirPapelImune();
    void AbrirContabilidade();
    void AbrirServicoEspecifico();
    void AbrirCustoAquisicao();
    void AbrirCustoVariavel();
    // Opens the single-row companion and puts it in edit, or appends it.
    void PrepararTributacaoEstado();
    void PrepararAgrotoxico();
    void PrepararVeiculo();
    void PrepararArmamento();
    void PrepararMedicamento();
    void PrepararAtivoImobilizado();
    void PrepararCombustivel();
    void PrepararPapelImune();
    void PrepararContabilidade();
    void PrepararServicoEspecifico();
    void PrepararCustoAquisicao();
    void PrepararCustoVariavel();

    // ---- References ----
    // A provisional reference for a new product (sequential: the next number
    // of GEN_REFERENCIAS_REFERENCIA, not drawn; EAN-13: the code padded to
    // twelve digits with its check digit, final).
    void GerarReferenciaAutomatica();
    // At save: each provisional reference takes a number drawn from the
    // generator.
    void GerarReferenciasAutomaticas();
    // The current reference row is provisional.
    bool GetReferenciaAutomatica();

    // ---- Additional units ----
    // The current unit row contradicts the main unit (factor 0; the main
    // unit with another factor; another unit with the main factor).
    bool UnidadeInconsistente();
    // The units marked national and export taxable when the units were read
    // (kept up to date as rows are posted).
    const std::string& UnidadeTributavelNacional() const { return FTributavelNacional; }
    const std::string& UnidadeTributavelExportacao() const { return FTributavelExportacao; }

    // ---- Search windows of the related registers ----
    // Each opens the register's search and writes the chosen key into its
    // field; those marked "editing" do nothing while the product browses.
    void PesquisarSecao();
    void PesquisarUnidade();
    void PesquisarUnidadeAdicional();                        // editing
    void PesquisarTributacao();
    void PesquisarTributacaoUF(const std::string& Campo);    // editing
    void PesquisarMarca();                                   // editing
    void PesquisarGenero();                                  // editing
    void PesquisarNCM();                                     // editing
    void PesquisarCEST();                                    // editing
    void PesquisarFornecedor();                              // editing
    void PesquisarFabricante();                              // editing
    void PesquisarTipoCombustivelANP();                      // editing
    void PesquisarBemPrincipal();
    void PesquisarInsumo();
    void PesquisarCentroCusto();                             // editing
    void PesquisarConta();                                   // editing
    // The accounting accounts: the classified account chosen in the
    // "Contas contábeis" search.
    void PesquisarContaContabilInventario();
    void PesquisarContaContabilReceitas();
    void PesquisarContaContabilDespesas();
    // The search of the accounts with a classification; the code of the
    // account chosen (0 when none).
    int SelecionarContaContabil();
    // The register a look-up uses (made on first use, owned by the module).
    TDMCadastro& ModuloBusca(const std::string& Nome);

    // ---- Register rules ----
    // "Alteração de campo de produto" authorisation of a changed field.
    void VerificarPermissaoAlteracao(db::TField& Campo);
    void VerificarDuplicidadeCodBarras(db::TField& Campo);
    int GetProxCodigoDisponivel(long long Inicial);
    // The CST of the product's rule for the state: Tipo 0 entry, 1 exit.
    bool CSTPorUF(int Tipo, const std::string& UF, std::string& CST);
    void CalcularCargaTributaria();
    // The approximate tax burden (%) of a product row by the company's
    // source of tax figures.
    double CargaTributariaDoProduto(db::TDataSet& Linha);
    void ValoresPadrao();
    // Section "UltimoProduto" of the user's INI: written before a new
    // product's row is posted, copied into the next new product when the
    // company asks for it.
    void GravarUltimoProduto();
    void CopiarUltimoProduto();
    // An integer 0 or an empty text is not assigned.
    void AtribuirValorPadrao(db::TField& Campo, const std::string& Valor);

    // ---- GTIN ----
    // The local check of the product's or the current unit's barcode; the
    // message when it fails.
    bool ValidarGTINProduto(std::string& Mensagem);
    bool ValidarGTINUnidade(std::string& Mensagem);
    // Queries the code in the GTIN service; with Gravar (and the product in
    // edit) CampoTipo takes the kind the answer gives; with Exibir the answer
    // is shown and a failure raised. True only when the code was found.
    bool ConsultarGTIN(const std::string& Codigo, bool Exibir, db::TField& CampoTipo, bool Gravar);
    bool ConsultarGTINProduto(bool Exibir, bool Gravar);
    bool ConsultarGTINUnidade(bool Exibir, bool Gravar);
    // The client as the fiscal documents sign: the station's certificate
    // file or the PKCS#12 stored as BINARIO "CERT_A1" (by the DF-e library
    // setting) with the company's certificate password; the address, the
    // time-out ("gtin.timeout") and the files kept. Done once, when the
    // client is first used.
    void ConfigurarGTIN();
    net::TClienteGTIN& ClienteGTIN();
    // Where the query's files go: the request and answer ("-cons-gtin.xml",
    // "-ret-cons-gtin.xml") and their envelopes ("-soap.xml"); empty when
    // that kind is not kept.
    std::string PastaArquivosGTIN() const;
    std::string PastaEnvelopesGTIN() const;
    // The kind of barcode an answer's status gives (Codigo: the code asked);
    // false for a status that leaves the kind.
    static bool TipoCodBarraPorStatus(int Status, int TipoGTIN, const std::string& Codigo, int& Tipo);

    // ---- Costs, margins, prices ----
    rtl::Currency PrecoPorMargem(db::TField& Campo, int Tipo, double Margem);
    void CalcularPrecoVista(double Margem);
    void CalcularPrecoTabela(double Margem);
    void AplicarPercentualCompra(const std::string& NomeCampo, double Percentual);
    void CalcularMLC(db::TField& Campo, rtl::Currency Preco);
    void CalcularMLV(db::TField& Campo, rtl::Currency Preco);
    void CalcularMLL(db::TField& Campo, rtl::Currency Preco);
    void CalcularCustoReposicao();
    void CalcularCustoGerencial();
    void RecalcularMargens();
    void AtualizarOutrosPrecos(double Percentual);
    void RecalcularCustoAquisicao();
    void IniciarDetalheCustoAquisicao(bool Avisar);
    void DescartarDetalheCustoAquisicao();
    void RecalcularCustoVariavel();
    rtl::Currency CustoReposicaoEm(rtl::TDateTime Data);
    rtl::Currency CustoMedio(rtl::TDateTime Data);
    void ConfigurarFormatosCusto();
    // "produtos.custo_medio_automatico" as read (or turned off since).
    bool CustoMedioAutomatico() const;
    std::function<void(TDMProdutos&)> OnInicioCustoMedio, OnFimCustoMedio;
    void SetCustoJanelaAberta(bool Valor) { FJanelaCusto = Valor; }

    // ---- Promotions and histories ----
    // New, change and delete a promotion level of the product in edit, for
    // users with ALTERAPROMOCAO or with a supervisor's authorisation.
    void NovaPromocao();
    void AlterarPromocao();
    void ExcluirPromocao();
    // The "Alteração de promoção de produto" authorisation, asked once per
    // product read; false (after the notice) when refused.
    bool LiberarAlteracaoPromocao();
    bool PromocaoLiberada() const { return FPromocaoLiberada; }
    void SetPromocaoLiberada(bool Valor) { FPromocaoLiberada = Valor; }
    // The promotion rows may be changed by the current user now.
    bool PodeAlterarPromocao() const;
    double PercentualPromocao(int TipoPreco, rtl::TDateTime Data, rtl::TDateTime Hora);
    rtl::Currency PrecoPromocional(double Percentual);
    void PercentualPorValorPromocional(db::TField& Campo, rtl::Currency Valor);
    void AbrirHistoricoCusto();
    void AbrirHistoricoVenda(int Preco);
    // The window "Histórico de Preços" of the current product, modal.
    void MostrarHistoricoPrecos();
    // The average of the last Dias days ("Quantidade de dias inválida" for
    // 0 or less) into QyMedia; Dias becomes the next default
    // ("produtos.dias_media_vendas").
    void CalcularMediaVendas(int Dias);
    // "Fornecedores do Produto", modal.
    void MostrarFornecedores();
    // "Histórico de Entradas", modal, for users who may open the entries.
    void MostrarHistoricoEntradas();
    // TemTipo -2 orders only, -1 every entry but orders, 0 the purchases
    // (CP, CM, CC), 1 the entries of type Tipo; the current line is kept.
    void FiltrarHistoricoEntradas(int TemTipo, const std::string& Tipo);
    // The stock-movement report of the current product (with the
    // supervisor's authorisation for users who do not see costs).
    void MostrarMovimentoEstoque();
    // "Detalhamento de custos", modal, focused on the field named (may be
    // empty); only for users who see costs.
    void MostrarDetalhamentoCustos(const std::string& Campo);

    // ---- Value lists of the form (cleared, then filled) ----
    void CarregarColecoes(ui::TComboBox& Combo);
    void CarregarCombustiveis(ui::TDBValueComboBox& Combo);
    void CarregarCondicoesVeiculo(ui::TDBValueComboBox& Combo);
    void CarregarCoresDenatran(ui::TDBValueComboBox& Combo);
    void CarregarEspeciesVeiculo(ui::TDBValueComboBox& Combo);
    void CarregarTiposVeiculo(ui::TDBValueComboBox& Combo);   // a blank entry first
    // A blank entry, then "code - description" of the revenue natures of the
    // PIS/COFINS CST; the codes alone.
    std::unique_ptr<rtl::TStringList> ListaNaturezaReceita(const std::string& CST);
    std::unique_ptr<rtl::TStringList> ListaCodigosNaturezaReceita(const std::string& CST);

    // ---- A product from another issuer's product XML ----
    // False (the product made current, nothing changed) when its code
    // exists; else a new product with its unit and tax rule (both registered
    // when missing), saved.
    bool ImportarProdutoXML(const std::string& Arquivo, int Secao, int Fornecedor);

    // ---- Photo ----
    // A JPEG read from the bytes, reduced to the largest side of the settings.
    void CarregarFotoBytes(std::string Jpeg);
    void CarregarFoto(const std::string& Arquivo);
    void LimparFoto();

    // The authorisation used by the rules (the dialog unless replaced).
    TAutorizacaoProduto Autorizacao;

private:
    struct TConfig;
    std::unique_ptr<TConfig> FConfig;
    std::unique_ptr<net::TClienteGTIN> FGTIN;
    bool FMostrarInativos = true, FMostrarUsoConsumo = true, FCodigoManual = false, FInserindo = false;
    bool FSemConsultaProdutos = false;
    bool FRecalculando = false;          // the module rewrites many fields
    bool FGravandoAquisicao = false, FIniciandoAquisicao = false;
    bool FGravandoVariavel = false, FIniciandoVariavel = false;
    bool FResumoAlterado = false, FJanelaCusto = false, FPromocaoLiberada = false;
    bool FDetalheLiberado = false;      // inserts and deletes of the price rows allowed
    bool FSemPermissao = false;         // field checks off (computed margins)
    rtl::Currency FPVistaLido;
    double FFatorLido = 0;
    int FUltimoNivel = 0, FUltimoInsumo = 0;
    std::string FNomeFornecedor;
    std::string FTributavelNacional, FTributavelExportacao;
    bool FReferenciasGeradas = false, FRenumerandoInsumos = false;
    bool FPreenchendoConta = false;     // an account's code and classification fill each other
    // The descriptions last looked up, by data set and description field.
    struct TDescricaoLembrada {
        db::TDataSet* Dados;
        std::string Campo, Texto;
    };
    std::vector<TDescricaoLembrada> FDescricoes;
    std::vector<std::pair<std::string, TDMCadastro*>> FModulosBusca;

    void definirCampos();
    void lerConfiguracao();
    void definirCompanheiros();
    void definirCompanheirosBase();
    void definirPromocoes();
    void definirTributacaoEstado();
    void definirCompanheirosUnicos();
    void definirUnidadesCustos();
    void definirHistoricos();
    // The rules of the fields and data sets, in the order they are wired.
    void ligarRegras();
    void ligarRegrasProduto();
    void ligarRegrasHistoricos();
    void ligarRegrasPrecos();
    void ligarRegrasDetalhes();
    void ligarRegrasPromocoes();
    void ligarRegrasFoto();
    std::string codigo();
    // Opens a companion for the current product (a single-row one is kept
    // when it already holds it).
    void abrir(db::TIBDataSet& DataSet, bool UmaLinha);
    void preparar(db::TIBDataSet& DataSet);
    void excluirSeExiste(db::TIBDataSet& DataSet);
    void propagarCodigo();
    void acertarPrecoVista(db::TField& Campo);
    void acertarValorTabela(db::TField& Campo);
    void fatorAlterado(db::TField& Campo);
    void ajustarPreco(db::TField& Campo, int Tipo, double Margem);
    void recalcularPrecosUnidades();
    void paraCadaPreco(const std::function<void(db::TDataSet&)>& Acao);
    void descricaoPorCodigo(db::TField& Codigo, const std::string& SQL, const std::string& Destino,
                            const std::string& Mensagem);
    void ligarBuscas();
    void ligarEspeciais();
    // Clears every special-kind mark but the one named.
    void desmarcarEspeciais(const std::string& Marcada);
    void ligarBusca(db::TIBDataSet& Dados, const void* Busca);
    void ligarConta(db::TDataSet& Dados, const void* Busca);
    void pesquisarContaContabil(const std::string& Campo);
    std::string& descricaoLembrada(db::TField& Descricao);
    void lembrarDescricoes(db::TDataSet& DataSet);
    void lembrarTributaveis();
    bool pesquisarEm(const std::string& Modulo, db::TDataSet& Destino, const std::string& Campo,
                     const std::string& Chave, bool SoEmEdicao);
    void gravarArquivoGTIN(const std::string& Pasta, const std::string& Nome, const std::string& Conteudo);
    bool autorizar(const std::string& Descricao, const std::function<bool(const TUsuario&)>& Criterio,
                   bool Captura = true);
    double margemConfigurada() const;
    int decimaisVenda() const;
};

// The distinct values of a column the product form lists (only the columns
// it lists; any other raises): trimmed, empty ones left out, in order; or as
// read.
void PreencherComboValoresDistintos(const std::string& Tabela, const std::string& Campo, ui::TComboBox& Combo,
                                    db::TIBDatabase* BancoDados = nullptr);
std::unique_ptr<rtl::TStringList> ListaValoresDistintos(const std::string& Tabela, const std::string& Campo,
                                                       db::TIBDatabase* BancoDados = nullptr);
// A blank entry, then "code - description" of the IPI framing codes (or the
// codes alone).
std::unique_ptr<rtl::TStringList> ListaEnquadramentoIPI(bool SoCodigos, db::TIBDatabase* BancoDados = nullptr);

// The entry history window, registered by the purchases (not available
// until then).
void RegistrarJanelaHistoricoEntradas(std::function<void(TDMProdutos&)> Mostrar);

// Sets an inactive product active again (with the reactivation authorisation
// for users that need it) and writes its change-log row.
void ReativarProduto(const std::string& Codigo, db::TIBDatabase* BancoDados = nullptr);

// The promotion percentage of the product at the moment, for every road
// that prices it: the highest level whose period holds the moment; a row of
// type 0 gives its general percentage, of type 1 the cash one (TipoPreco 0)
// or the term one, of any other type 0.
double PercentualPromocaoProduto(const std::string& Codigo, int TipoPreco, rtl::TDateTime Momento,
                                 db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
