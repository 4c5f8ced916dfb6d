#pragma once
// "Histórico de Preços - Seleção": the cost and sale-price history of the
// products ("HistoricoPrecos1") over a period, by section, supplier and
// product range, optionally only the products of chosen purchase entries.
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TEditNumero;
class TStringGrid;
}  // namespace ui

namespace quarv {

class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroPreco;
class TframeFiltroProduto;
class TframeFiltroSecao;

struct TEntradaCompra {
    int NumPedido = 0;
    rtl::TDateTime DataEntrada = 0;
    std::string NotaFiscal, NomeFornecedor;
    rtl::Currency TotalNota;
};
using TEntradaCompraArray = std::vector<TEntradaCompra>;

class TFormSEHistoricoPrecos : public TFormMSelecRel {
public:
    explicit TFormSEHistoricoPrecos(ui::TComponent* AOwner = nullptr);

    TframeFiltroDataIniFin* framePeriodo = nullptr;
    TframeFiltroSecao* frameSecao = nullptr;
    ui::TCheckBox* chkAgruparSecao = nullptr;
    TframeFiltroFornecedor* frameFornecedor = nullptr;
    ui::TEditNumero* edPedido = nullptr;
    ui::TButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    ui::TStringGrid* grdPedidos = nullptr;
    TframeFiltroProduto *frameProdutoInicial = nullptr, *frameProdutoFinal = nullptr;
    ui::TCheckBox *chkMostrarCustos = nullptr, *chkMostrarVenda = nullptr;
    TframeFiltroPreco* framePreco = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void btnAdicionarClick();
    void chkMostrarVendaClick();
    void AtualizarGradePedidos();
    // The chosen entries' numbers, joined with "," ("" when none).
    std::string ListaPedidos() const;
    const TEntradaCompraArray& Pedidos() const { return FPedidos; }

    // As the purchase register opens it: the entry added and the period
    // from its date to today.
    void AbrirDaEntrada(int NumPedido);

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    int FSecao = 0, FFornecedor = 0, FPreco = 0;
    std::string FProdutoInicial, FProdutoFinal;
    TEntradaCompraArray FPedidos;
};

// The selection of the main menu's item and of the purchase register.
void RegistrarHistoricoPrecos();
// Opens the selection for a purchase entry (the purchase register's item).
void AbrirHistoricoPrecosEntrada(int NumPedido);

}  // namespace quarv
