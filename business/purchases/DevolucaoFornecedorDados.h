#pragma once
// "Devolução a Fornecedor": goods sent back to a supplier. A numbered header
// (DEVOLUCAO_FORNECEDOR) with its items (ITEM_DEVOLUCAO_FORNECEDOR), each a
// product movement (MOVIMENTO_PRODUTO) of the return's kind: 7, a return,
// takes the goods out of stock; 12, a symbolic return, moves nothing (the
// database keeps the stock, schema/ESTOQUE.md). From a stored return the
// outgoing note is generated, or an existing note linked.
#include <functional>
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"

namespace quarv {

class TDMDevolucaoFornecedor;
struct TTela;

// The note windows of the invoice subsystem as the returns reach them
// (registered at start-up by that subsystem; until then generating a note
// says the screen is not available).
struct TNotasDevolucaoFornecedor {
    // "Gerar nota fiscal" for the return of that number and origin kind (1
    // "Devolução", 2 "Devolução Simbólica"), modal; the note's id, 0 when
    // cancelled.
    std::function<int(int Numero, int TipoOrigem)> Gerar;
    // The note register on the note, not modal, as a new window.
    std::function<void(int IDNotaFiscal)> Abrir;
    // The notes' search; the chosen note's id, 0 when none.
    std::function<int(db::TIBDatabase*)> Escolher;
};
void RegistrarNotasDevolucaoFornecedor(TNotasDevolucaoFornecedor Notas);

// The return window when the user's menu offers "&Devolução a fornecedor...";
// null otherwise (the user's right to returns).
const TTela* ClasseFormDevolucaoFornecedor();

class TDMDevolucaoFornecedor : public TDMCadastro1xNQUARV {
public:
    explicit TDMDevolucaoFornecedor(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                    bool ModoInterno = false);
    ~TDMDevolucaoFornecedor() override;

    // The return's movements (cached, on TRLocal) and the note link.
    db::TIBDataSet dstMovimentoProduto, dstNF;
    // Set while items are filled by the program (a return made from an entry).
    bool FInterno = false;

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "DEVOLUCAO_FORNECEDOR"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;

    // ---- Operations ----
    bool CabecalhoEmEdicao() const;
    void GerarNotaFiscal();
    void AtribuirNotaFiscal();
    void AtribuirNotaFiscal(int IDNotaFiscal);
    bool PodeAtribuirNotaFiscal();
    void PesquisarFornecedor();
    void PesquisarTransportador();
    void PesquisarProduto();
    void AbrirCadastroProduto();
    void EditarNumeroSerie();
    void AplicarPercentualDesconto(double Percentual);
    // "Imprimir &Demonstrativo...": the report of the current return.
    void ImprimirDemonstrativo();
    // The next free number (the highest stored plus 1).
    int ProximoNumero();

private:
    int FMaiorItem = 0;
    int FNumeroProposto = 0;
    std::string FNomeFornecedor, FNomeTransportador, FDescricao;
    double FQuantidade = 0;
    rtl::Currency FDesconto, FTotal;
    bool FEscrevendoNome = false;

    int idAtual();
    void lembrarItem();
    void validarPessoa(db::TField& Campo, const char* CampoNome, std::string& Nome, bool Transportador);
    void nomeDigitado(db::TField& Campo, const char* CampoCodigo, const std::string& Nome, bool Transportador);
    void validarProduto(db::TField& Campo);
    void validarReferencia(db::TField& Campo);
    void validarCodigoBarras(db::TField& Campo);
    void descricaoDigitada(db::TField& Campo);
    void validarUnidade(db::TField& Campo);
    void escreverMovimento();
    void abrirItens();
    void somar(int Sinal, double Quantidade, rtl::Currency Total, rtl::Currency Desconto);
};

}  // namespace quarv
