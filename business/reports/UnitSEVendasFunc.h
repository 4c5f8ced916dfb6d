#pragma once
// The sales report selections by seller, payment term, supplier and section
// (templates "VendasFunc1/3/4", "VendasFuncPrazo1", "VendasFornec1",
// "VendasSecao1") and the items sold above the product's commission (a
// layout of its own).
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
}  // namespace ui

namespace quarv {

class TFrameFiltroVendedor;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroSecao;

// What the sales windows of a seller and a period share.
class TFormSEVendasPeriodoBase : public TFormMSelecRel {
public:
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

protected:
    TFormSEVendasPeriodoBase(ui::TComponent* AOwner, const char* nome, const char* titulo, int altura);
    // The period filled (an empty end stands for the open end); false when
    // a date cannot be read.
    bool ValidarPeriodo();
    void ParametrosPeriodo(TParametroArray& p) const;
    // The next free row of the filters.
    int y = 0;
};

class TFormSEVendasFunc : public TFormSEVendasPeriodoBase {
public:
    explicit TFormSEVendasFunc(ui::TComponent* AOwner);
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    ui::TComboBox* cbRelatorio = nullptr;   // "Completo", "Simplificado", "Apenas totais - por mês", "... geral"
    ui::TCheckBox* chkAbaterDevolucoes = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

class TFormSEVendasFuncPrazo : public TFormSEVendasPeriodoBase {
public:
    explicit TFormSEVendasFuncPrazo(ui::TComponent* AOwner);
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

class TFormSEVendasFornec : public TFormSEVendasPeriodoBase {
public:
    explicit TFormSEVendasFornec(ui::TComponent* AOwner);
    TframeFiltroFornecedor* FrameFornecedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FFornecedor = 0;
};

class TFormSEVendasSecao : public TFormSEVendasPeriodoBase {
public:
    explicit TFormSEVendasSecao(ui::TComponent* AOwner);
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FSecao = 0;
};

class TFormSEVendasAcimaComissao : public TFormSEVendasPeriodoBase {
public:
    explicit TFormSEVendasAcimaComissao(ui::TComponent* AOwner);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

// The title of the layout: "Vendas Acima da Comissão", with " - " and the
// period when both dates are above 0.
std::string TituloVendasAcimaComissao(rtl::TDateTime Inicial, rtl::TDateTime Final);

}  // namespace quarv
