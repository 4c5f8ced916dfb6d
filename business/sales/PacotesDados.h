#pragma once
// "Pacotes de Produtos": the register of product bundles (PACOTES) with
// their items (ITPACOTES). A bundle is priced at the fixed unit values kept
// in it or at its products' cash prices now ("Preço original"), read by the
// selects so that they follow price changes; a sale takes a bundle's items in
// one step and may change single items only when the bundle allows it.
// Bundles brought from elsewhere ("pacotes.<code>.origem") are not listed.
#include <functional>
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"

namespace quarv {

class TDMProdutos;

// The items of a stored bundle with their unit values, in item order, as a
// sale or a transfer takes them; Precificacao gets the bundle's pricing.
struct TItemPacoteValor {
    std::string Produto, Unidade;
    double Quantidade = 0;
    rtl::Currency Valor;
};
std::vector<TItemPacoteValor> ItensPacoteComValor(int Codigo, int& Precificacao, db::TIBDatabase* BancoDados);

class TDMPacotes : public TDMCadastro1xNQUARV {
public:
    explicit TDMPacotes(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    ~TDMPacotes() override;

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "PACOTES"; }
    void AoAlterarBancoDados() override;
    // The items are checked (an invalid bundle is not saved) and the total
    // recomputed.
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterOpen(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    // ---- Operations ----
    // Raises "Pacote %5.5d - %s contém dados inválidos:" listing every item
    // whose product is missing or inactive or whose unit may not be sold.
    void ValidarPacote();
    // Header VALORTOTAL := the sum of the item totals.
    void RecalcularTotal();
    // The products' search for the current item row (F5).
    void PesquisarProduto();
    // "Preço original": sale editing on and every item's price and unit
    // read again from its product.
    void AtualizarPrecificacao();
    // The item values are typed only for "Preço fixo".
    void AtualizarSomenteLeitura();
    // Items 1, 2, 3... after a deletion, when the company keeps item numbers
    // without gaps (PARAMETROS.ATUITEXC).
    void RenumerarItens();
    // Once per database (marker "pacotes.dados.versao_atualizada"): the edit
    // permission of each bundle from the older keys
    // "pacotes.permitir_edicao.<code>".
    void ConverterDadosPacotes();

    int TipoPrecificacao();
    bool CabecalhoEmEdicao() const;
    TDMProdutos& Produtos();

private:
    TDMProdutos* FProdutos = nullptr;
    std::string FDescricao;       // description of the product last looked up
    int FMaiorItem = 0;
    rtl::Currency FTotalItemAnterior, FTotalExcluido;
    bool FRenumerando = false;
    bool FDefinindoProduto = false;
    bool FAtualizandoPrecificacao = false;

    void abrirItens();
    // Each item put in edit, changed and posted; the current row kept.
    void editarItens(const std::function<void()>& Editar);
    void validarProduto(db::TField& Campo);
    void aplicarProduto(const std::string& Codigo);
    void validarUnidade(db::TField& Campo);
    void localizarPorDescricao(db::TField& Campo);
    void somarAoTotal(const rtl::Currency& Valor);
    bool renumerarAoExcluir();
};

}  // namespace quarv
