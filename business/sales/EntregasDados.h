#pragma once
// "Entregas": deliveries of sale items (ENTREGA) to one recipient, picked up
// or transported, with the quantity of each order item they carry
// (ITEM_ENTREGA). What is scheduled, under way or delivered of an order
// item never passes what was sold less what was given up or returned; a
// failed delivery ("Não entregue") commits nothing, so its items can go on
// another one. Deliveries move no stock: the sale did.
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

// SITUACAO of a delivery.
inline constexpr int EntregaEmEntrega = 0;
inline constexpr int EntregaEntregue = 1;
inline constexpr int EntregaNaoEntregue = 2;
inline constexpr int EntregaAgendada = 3;
// The texts of the situations and of the reasons of non-delivery, by code.
const std::vector<std::string>& TextosSituacaoEntrega();
const std::vector<std::string>& TextosMotivoNaoEntrega();

inline constexpr const char* MsgNadaAEntregar = "Nada a entregar para este pedido/item";
inline constexpr const char* MsgQuantidadeEntregaMaior =
    "Quantidade de entrega não pode ser maior que quantidade a entregar";
inline constexpr const char* MsgPedidoOutroDestinatario = "Pedido informado não pertence ao destinatário da entrega";

// An order item as the delivery rules read it, with what other deliveries,
// exchanges given up and returns already took of it, all in its own unit.
struct TItemAEntregar {
    int Numero = 0, Item = 0, Cliente = 0;
    std::string Produto, Descricao, Unidade, ListaNotas;
    int CupomFiscal = 0;
    bool TemCupom = false;
    double Vendido = 0, Fator = 1, PesoLiquido = 0, PesoBruto = 0;
    double Entregue = 0, Trocado = 0, Devolvido = 0;
    double AEntregar() const { return Vendido - Entregue - Trocado - Devolvido; }
};

// The select of order items with their committed quantities: the delivery
// :ID_ENTREGA excluded; Condicoes are added to its where (sales of type "V"
// with delivery when SoVendasComEntrega).
std::string SQLItensAEntregar(const std::string& Condicoes, bool SoVendasComEntrega);

class TDMEndereco;
class TDMPessoas2;

class TDMEntregas : public TDMCadastro1xNQUARV {
public:
    explicit TDMEntregas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    ~TDMEntregas() override;

    db::TIBDataSet dstNF;   // the note link of the current delivery

    // ---- Framework ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "ENTREGA"; }
    void GetDataSets(TADataSets& DataSets) override;
    void AoAlterarBancoDados() override;
    // Every item checked again against what may be delivered (a delivery
    // brought back from "Não entregue" commits its items again).
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

    // ---- Operations ----
    // Appends the deliverable order items of the selection: Pedido 0 any
    // order of the recipient, an empty Produto any product, a zero date no
    // bound, Quantidade 0 everything deliverable (else spread over the
    // rows, in the order they come, until it is used up).
    void AdicionarItens(int Pedido, const std::string& Produto, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                        double Quantidade);
    int GetSituacao();
    // The order item with what is committed of it by other deliveries;
    // false when there is no such item (of a sale with delivery, with
    // SoVendasComEntrega).
    bool LerItemAEntregar(int Numero, int Item, bool SoVendasComEntrega, TItemAEntregar& Lido);
    bool CabecalhoEmEdicao() const;
    // The searches of the window's buttons, each only while the delivery is
    // edited: the recipient among the active people, an address of the
    // recipient, a new address typed in "Endereço".
    void PesquisarDestinatario();
    void PesquisarEndereco();
    void AdicionarEndereco();
    // "Selecionar Nota Fiscal": a note chosen in the notes' search, linked
    // with the delivery's save (a delivery never saved links none). Offered
    // while editing, to the master user or while no note is linked.
    bool PodeSelecionarNotaFiscal();
    void PesquisarNotaFiscal();
    void PesquisarNotaFiscal(int IDNotaFiscal);
    // "Gerar nota fiscal" of the stored delivery (origin kind 10).
    void GerarNotaFiscal();
    // The "Controle de Entrega" of the current delivery, in the layout of
    // "entregas.layout_impressao".
    void ImprimirControleEntrega();
    TDMPessoas2& Pessoas();
    TDMEndereco& Enderecos();

private:
    TDMPessoas2* FPessoas = nullptr;
    TDMEndereco* FEnderecos = nullptr;
    std::string FNomeDestinatario;   // the recipient last looked up by code
    // The item fields, found once (a selection fills thousands of rows).
    struct {
        db::TField *Id, *Numero, *Item, *Produto, *Descricao, *Quantidade, *Unidade, *Fator, *Lista, *Cupom,
            *PesoLiquido, *PesoBruto, *NotaFiscal, *PesoLiquidoTotal, *PesoBrutoTotal;
    } FCampos{};
    bool FPreenchendoItem = false;

    int idAtual();
    void validarItem(db::TField& Campo);
    void validarQuantidade(db::TField& Campo);
    void preencherItem(const TItemAEntregar& Item, double Quantidade);
    void validarDestinatario(db::TField& Campo);
    void nomeDestinatarioDigitado(db::TField& Campo);
    void nomeDestinatarioAlterado(db::TField& Campo);
    void validarEndereco(db::TField& Campo);
    void aplicarEndereco(int Endereco);
    void juntarDataHora(const char* DataHora, const char* Hora);
    void abrirItens();
    void notaAlterada(db::TField& Campo);
};

}  // namespace quarv
