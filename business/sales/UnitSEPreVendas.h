#pragma once
// The pre-sales report selections: by period (with the delivery forecast,
// sellers and client, grouped by seller or by client) and by product (with
// sellers, products, client, section, supplier and brand, in four exclusive
// groupings), complete or simplified.
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroFuncionarios;
class TframeFiltroProdutos;
class TframeFiltroSecao;
class TDMMarcas;

class TFormSEPreVendas : public TFormMSelecRel {
public:
    explicit TFormSEPreVendas(ui::TComponent* AOwner);

    TframeFiltroDataIniFin *framePeriodo = nullptr, *framePrevisao = nullptr;
    TframeFiltroFuncionarios* frameVendedores = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    ui::TRadioGroup* rgTipoRelatorio = nullptr;
    ui::TCheckBox *chkAgruparVendedor = nullptr, *chkAgruparCliente = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0, FPrevisaoInicial = 0, FPrevisaoFinal = 0;
    std::vector<int> FVendedores;
};

class TFormSEPreVendasProduto : public TFormMSelecRel {
public:
    explicit TFormSEPreVendasProduto(ui::TComponent* AOwner);
    ~TFormSEPreVendasProduto() override;

    TframeFiltroDataIniFin* framePeriodo = nullptr;
    TframeFiltroFuncionarios* frameVendedores = nullptr;
    TframeFiltroProdutos* frameProdutos = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroSecao* frameSecao = nullptr;
    TframeFiltroFornecedor* frameFornecedor = nullptr;
    TFrameFiltroCampoEstrangeiro* frameMarca = nullptr;
    ui::TRadioGroup* rgTipoRelatorio = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkAgruparCliente = nullptr,
                  *chkAgruparMarca = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<int> FVendedores;
    std::vector<std::string> FProdutos;
    int FSecao = 0, FFornecedor = 0;
    TDMMarcas* FDMMarcas = nullptr;
};

// The menu items "Por &período..." and "Por pr&oduto..." of the pre-sales
// reports and their templates.
void RegistrarSelecoesPreVendas();

}  // namespace quarv
