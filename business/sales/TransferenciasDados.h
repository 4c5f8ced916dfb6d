#pragma once
// "Transferências/remessas": goods leaving the company without a sale
// (TRANSFERENCIA with its items ITTRANSF): an outgoing transfer ("S") or a
// remittance for sale ("R") to a reseller, whose return comes back as an
// "RR" purchase entry holding what the reseller did not sell. The stock
// moves in the database (schema/ESTOQUE.md).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"

namespace quarv {

// What was sold of each product through sales tied to a note, in base units.
using TDadosRetornoArray = std::map<std::string, double>;

// The return quantity of an item of Quantidade (in a unit of factor Fator):
// the item uses up as much of what is left sold of its product as it holds.
double AbaterVendas(TDadosRetornoArray& Vendidos, const std::string& Produto, double Quantidade, double Fator);

class TDMProdutos;

class TDMTransferencias : public TDMCadastro1xNQUARV {
public:
    explicit TDMTransferencias(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                               bool ModoInterno = false);
    ~TDMTransferencias() override;

    // How the return shows its progress (the window sets it): a status with
    // the position of a count; a count below 0 ends it.
    std::function<void(const std::string& Status, int Posicao, int Total)> AoProgredir;

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "TRANSFERENCIA"; }
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;

    // ---- Operations ----
    bool CabecalhoEmEdicao() const;
    rtl::Currency SomarItens();
    // The item's unit value and cash price by "transferencia.preco_custo".
    void AtualizarPrecosItem();
    void AtualizarTotalItem();
    void AtualizarCustoPorTotal();
    void RenumerarItens();
    // The item's serial chosen in the serial dialog (serial products only):
    // the serial and a quantity of 1.
    void SolicitarNumeroSerie();
    // "&Inserir pacote": the bundle search, then how many bundles.
    void InserirPacote();
    void InserirPacote(int Codigo, double Quantidade);
    // "Gerar Nota Fiscal" (kind 3 for "S", 4 for "R").
    void GerarNotaFiscal();
    // "Atribuir Nota Fiscal": a note chosen in the notes' search.
    void AtribuirNotaFiscal();
    void AtribuirNotaFiscal(int IDNotaFiscal);
    // The note may be chosen: while editing, by the master user or while
    // the transfer has no note.
    bool PodeAtribuirNotaFiscal();
    // "Gerar retorno" of a stored remittance: a new "RR" entry in the
    // purchase register holding what was not sold.
    void GerarRetorno();
    TDadosRetornoArray CarregarVendasAbater();
    void ImprimirListagem();
    void ImprimirDemonstrativoRetorno();
    void PesquisarProduto();
    void PesquisarDestinatario();
    void PesquisarTransportador();

private:
    int FMaiorItem = 0;
    bool FRenumerando = false;
    struct TDadosDetalhe {
        std::string Produto, Descricao, Unidade;
        rtl::Currency Total;
        double Quantidade = 0, Fator = 1;
    } FAnterior;   // the current item as it was when it became current
    std::string FNomePessoa, FNomeTransportador;
    std::string FDescricao;   // the item's description in force
    bool FDefinindoDescricao = false;
    bool FAtualizandoValores = false;

    int numeroAtual();
    void progredir(const std::string& Status, int Posicao, int Total);
    void lembrarItem();
    void validarProduto(db::TField& Campo);
    void descricaoDigitada(db::TField& Campo);
    struct TLiberarProdutos {
        void operator()(TDMProdutos* p) const;
    };
    using TModuloProdutos = std::unique_ptr<TDMProdutos, TLiberarProdutos>;
    TModuloProdutos produtosPesquisa();
    void validarUnidade(db::TField& Campo);
    void validarQuantidade(db::TField& Campo);
    void validarPessoa(db::TField& Campo, const char* CampoNome, std::string& Nome);
    void nomeDigitado(db::TField& Campo, const char* CampoCodigo, const std::string& Nome, bool Transportador);
    void imprimir(const char* Relatorio);
};

}  // namespace quarv
