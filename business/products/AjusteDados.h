#pragma once
// Stock adjustments (AJUSTE / ITAJUSTE): a physical count. Each item keeps
// the stock the system computes for the adjustment's stock date and the
// stock found; the database moves the product's stock by the difference
// (in the item's unit: the computed stock, the cost and the cash price are
// all converted into it). Items are typed in the grid or read as
// "[quantity*]code" by a barcode reader; a selection of products can be set
// to zero by SP_ZERAESTOQUE. Every new adjustment, edit, deletion and
// zeroing asks the access code of the company (PARAMETROS.SENHAAJUSTE),
// unless the module works for an import (SetDispensarCodigoAcesso).
//
// One product may have several items: one per unit and serial (a box read
// by its barcode and single units are two items). The stock the system
// computes is counted once: the first item of a product and serial carries
// it, the others start from zero, and deleting the carrier hands it on.
#include <map>
#include <memory>
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TDMProdutos;

inline constexpr const char* MsgDadosNaoEmEdicao = "Dados não estão em modo de edição";
inline constexpr const char* MsgQuantidadeInvalida = "Quantidade inválida";

class TDMAjuste : public TDMCadastro1xNQUARV {
public:
    explicit TDMAjuste(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    ~TDMAjuste() override;

    // Read-committed look-ups: the products read, the stock to deliver.
    db::TIBTransaction TRConsulta;
    db::TIBDataSet qryProduto;
    db::TIBSQL QyEstoque, QyEstoqueSeriacao, QyAEntregar;
    // What an item takes of its product at the stock date.
    db::TIBSQL QyProduto;
    db::TIBSQL QyProdutoEstoque;   // the same row with its stock at the date

    // ---- Settings (read at creation) ----
    struct TConfig {
        bool UsarCustoReposicao = true;
        int TipoVisualizacaoSeriacao = 0;
        bool IncluirQtdAEntregar = false;
        int QuantidadeMaxima = 1000000;
        bool MostrarModelo = false, MostrarCor = false, MostrarTamanho = false;
        std::string IdentificacaoProduto;   // 'B' barcode, 'R' reference, else the code
    } FConfig;

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "AJUSTE"; }
    void AoAlterarBancoDados() override;
    void Novo() override;
    void Alterar() override;
    bool Excluir() override;
    // AoClicarGravar: the totals of the items into the header.
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterOpen(db::TDataSet& DataSet) override;

    // ---- Operations ----
    void SetDispensarCodigoAcesso(bool Valor) { FDispensarCodigoAcesso = Valor; }
    // The access code: true when typed right; false when cancelled;
    // "Código de acesso inválido" when wrong. With no code stored yet the
    // dialog asks a new one (twice) and keeps it.
    bool ValidarCodigoAcesso();
    // Adds (or, with Remover, takes away) the quantity of the product read.
    void AdicionarItemLido(const std::string& Texto, bool Remover, double Quantidade);
    // Opens qryProduto for the text; false with Cancelado when the pick list
    // was cancelled. "CODIGO '%s' não encontrado" when nothing matches.
    bool LocalizarProdutoLido(const std::string& Texto, bool& Cancelado);
    void PesquisarProduto();
    bool PosicionarProduto();
    void SolicitarNumeroSerie();
    void TotalizarItens(rtl::Currency& Valor, rtl::Currency& Custo);
    // One new adjustment from SP_ZERAESTOQUE, with its audit row; shown.
    // The number the procedure took (0 when nothing was done).
    int ZerarEstoque(int Secao, const std::string& LocacaoInicial, const std::string& LocacaoFinal, int Responsavel,
                     bool Inativo, bool Ativo, bool Negativo, bool Positivo, rtl::TDateTime Data);
    // The product module of the look-ups (made on first use).
    TDMProdutos& Produtos();
    bool CabecalhoEmEdicao() const;

private:
    bool FDispensarCodigoAcesso = false;
    bool FDefinindoProduto = false;
    int FMaiorItem = 0;
    rtl::Currency FCustoAnterior, FValorAnterior;
    std::string FDescricao, FReferencia, FCodigoBarras;
    // A unit read by its barcode, taken by the product rule.
    std::string FUnidadeLida;
    double FFatorLido = 0;
    // A serial chosen before the item was made (a reading).
    bool FSerieDefinida = false;
    std::string FSerieLida;
    // Items per product and serial, and the current item's pair as scrolled to.
    std::map<std::string, int> FItensPorProduto;
    std::string FProdutoAtual;
    double FEstoqueAtualRemovido = 0, FFatorRemovido = 1;
    TDMProdutos* FProdutos = nullptr;
    // The product row the product rule read, for the item's stock and
    // prices computed right after it (then dropped).
    std::shared_ptr<const void> FProdutoLido;

    void lerConfiguracao();
    void validarProduto(db::TField& Campo);
    void validarUnidade(db::TField& Campo);
    void localizarPorReferencia(db::TField& Campo);
    void localizarPorCodigoBarras(db::TField& Campo);
    void localizarPorDescricao(db::TField& Campo);
    // The product by its code (inactive ones too), registering it when the
    // user says so; false never: "não encontrado" raises.
    void localizarOuCadastrar(const std::string& Campo, const std::string& Valor, const std::string& Rotulo);
    // Stock, cost and cash price of the current item at the stock date,
    // in its unit.
    void calcularItem();
    // The product's stock at the adjustment's date (of the serial, when
    // given); Lido is the product's own stock when it was read with its row.
    double estoqueDoProduto(const std::string& Produto, const std::string& Serie, const double* Lido = nullptr);
    std::string chaveProduto(db::TDataSet& DataSet) const;
    // The key FItensPorProduto counts items by: product and serial.
    static std::string chaveProduto(const std::string& Produto, const std::string& Serie) {
        return Produto + '\x1f' + Serie;
    }
    void recontarItens();
    bool estoqueContadoEmOutroItem(db::TDataSet& DataSet);
    std::string rotuloIdentificacao() const;
};

// The adjustment is being inserted and has no items yet.
bool AjusteNovoSemItens(TDMAjuste& DM);

// The select of a product read (params TABELA, CODIGO, CODIGO_BARRAS,
// DESCRICAO, REFERENCIA): CODIGO, DESCRICAO, UNIDADE, DESCSECAO, VALOR, NCM,
// FRACIONADO, FATOR_UNIDADE, FATOR_UNIDADE_PRODUTO.
std::string SQLProdutoLido();

// Reading "[quantity*]code": the quantity before the first "*" (1 without
// one; "Quantidade inválida" when it is not a number) and the code after it.
double ExtrairQtdTexto(const std::string& Texto);
std::string ExtrairProdutoTexto(const std::string& Texto);

}  // namespace quarv
