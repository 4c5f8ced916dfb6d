#pragma once
// "Trocas": goods a client gives back from earlier sales (TROCAS, ITTROCA):
// which items of which orders, in what quantity and unit, at the order
// item's value less its discount, with the commission that value carries.
// A pending exchange ("P") is a credit a later sale may take; once a sale
// takes it, it is effective ("E") and can no longer be changed or deleted.
// "Desistência" gives up goods sold and not yet delivered; "Devolução"
// brings back goods delivered (or sold without delivery).
#include <string>
#include <vector>

#include "business/purchases/ItemVendaDevolvido.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"

namespace quarv {

// A list of names with an amount each: the same name (without regard to
// case) adds to its amount.
class TTotalizador {
public:
    void Adicionar(const std::string& Nome, rtl::Currency Valor);
    int Count() const { return static_cast<int>(FNomes.size()); }
    const std::string& GetNome(int i) const { return FNomes.at(static_cast<size_t>(i)); }
    rtl::Currency GetValor(int i) const;
    void SetValor(int i, rtl::Currency Valor);
    // "%s=%.2f" of the name and its amount.
    std::string GetLinha(int i) const;

private:
    std::vector<std::string> FNomes, FValores;   // amounts kept as money texts
};

// An order item as an exchange reads it; the quantities committed are in
// the order item's unit.
// The sale item an exchange gives back.
using TItemTroca = TItemVendaDevolvido;

// The sale-item search of an exchange ("Itens de Troca"): order items of
// sales not fully exchanged or returned; the latest Limite sales when above
// 0; the client's only when Cliente is above 0.
std::string SQLItensTroca(int Limite, int Cliente);

class TDMClientes;
class TDMFuncionarios;

class TDMTrocas : public TDMCadastro1xNQUARV {
public:
    explicit TDMTrocas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    ~TDMTrocas() override;

    // The search options of "&Adicionar", kept in the user's INI.
    bool FPesquisarTodas = true;
    bool FPesquisarLimiteVendas = false;
    int FPesquisarLimiteVendasQtd = 50;

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "TROCAS"; }
    // An effective exchange is neither changed nor deleted (a sale may
    // have taken it since it was read).
    bool Excluir() override;
    void AntesGravar(bool& Cancelar) override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;

    // ---- Operations ----
    bool TrocaPendente();
    bool CabecalhoEmEdicao() const;
    // "&Adicionar": a new item row chosen from the client's sales.
    void AdicionarItem();
    // The sale-item search; the row chosen fills the current item.
    void PesquisarItemVenda();
    // The order item with what other exchanges of the kind and returns
    // took of it; false when there is no such item.
    bool LerItemTroca(int Pedido, int Item, TItemTroca& Lido);
    void PesquisarCliente();
    void PesquisarResponsavel();
    // "Gerar Nota Fiscal" of the stored exchange (origin kind 9).
    void GerarNotaFiscal();
    // "&Comprovante...": the report "Troca1".
    void ImprimirComprovante();
    void GravarOpcoesPesquisa();

private:
    TDMClientes* FClientes = nullptr;
    TDMFuncionarios* FFuncionarios = nullptr;
    std::string FNomeCliente, FNomeResponsavel;
    rtl::Currency FValorItem, FComissaoItem;   // the current item row as last seen
    bool FPreenchendo = false;

    int numeroAtual();
    std::string situacaoGravada();
    void buscaItemPedido();
    void validarQuantidade();
    void validarUnidade(db::TField& Campo);
    void validarCliente(db::TField& Campo);
    void nomeClienteDigitado(db::TField& Campo);
    void validarResponsavel(db::TField& Campo);
    void nomeResponsavelDigitado(db::TField& Campo);
    void lembrarNomes();
    void lembrarItem();
    TDMClientes& clientes();
    TDMFuncionarios& funcionarios();
};

}  // namespace quarv
