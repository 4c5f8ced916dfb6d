#pragma once
// "Lotes de pedidos": a batch of invoiced orders filled by a selection of
// orders (range, period, city, seller), and its report "Lotes por cidade"
// (the selection `TFormSELotesCidade` over the templates "LotesCidade1",
// portrait, and "LotesCidade2", landscape).
#include <string>
#include <vector>

#include "framework/UnitMCadastro1xN.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TDBEdit;
class TEdit;
class TMenuItem;
}  // namespace ui

namespace quarv {

class TDMLotesPedido;
class TEdicaoNumero;
class TframeFiltroDataIniFin;
class TframeFiltroLotePedidos;
class TframeFiltroPedido;
class TframeFiltroProdutos;
struct TTela;

class TFormLotes : public TFormMCadastro1xN {
public:
    explicit TFormLotes(ui::TComponent* AOwner);
    TFormLotes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edNumero = nullptr, *edDataSaida = nullptr, *edValorTotal = nullptr;
    TEdicaoNumero *edPedidoInicial = nullptr, *edPedidoFinal = nullptr, *edVendedor = nullptr;
    TframeFiltroDataIniFin* framePeriodo = nullptr;
    ui::TEdit* edCidade = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TMenuItem *Romaneio1 = nullptr, *PorProduto1 = nullptr, *PorCidade1 = nullptr;

    TDMLotesPedido* DMLotes() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    // "Adicionar": the orders of the selection into the batch being edited.
    void btnAdicionarClick();

private:
    void montar();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

class TFormSELotesCidade : public TFormMSelecRel {
public:
    explicit TFormSELotesCidade(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroLotePedidos* FrameLote = nullptr;
    // The caller's batch (0 from the menu), taken by the next new selection.
    void SetLote(int Lote);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FLote = 0;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

// "Lotes por produto - Seleção": the products of the batches' orders (the
// template "LotesProduto1"), by period, order, batch and a product list.
class TFormSELotesProduto : public TFormMSelecRel {
public:
    explicit TFormSELotesProduto(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroPedido* FramePedido = nullptr;
    TframeFiltroLotePedidos* FrameLote = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    // The caller's batch (0 from the menu), taken by every new selection.
    void SetLote(int Lote);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FLote = 0;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<std::string> FProdutos;
};

void RegistrarTelasLotes();

}  // namespace quarv
