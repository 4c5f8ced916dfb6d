#pragma once
// The items sold on promotion, a layout of its own grouped by supplier,
// seller or customer.
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TEdit;
class TEditNumero;
}  // namespace ui

namespace quarv {

class TFrameFiltroCliente;
class TFrameFiltroVendedor;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroProduto;
class TframeFiltroSecao;

// The report title: the design's, then the period when both dates are set,
// then the percentage range.
std::string TituloItensVendProm(rtl::TDateTime Inicial, rtl::TDateTime Final, double PercIni, double PercFin);

class TFormSEItensVendProm : public TFormMSelecRel {
public:
    explicit TFormSEItensVendProm(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TframeFiltroProduto *frameFiltroProdutoIni = nullptr, *frameFiltroProdutoFin = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TFrameFiltroVendedor* frameFiltroFuncionario = nullptr;
    TFrameFiltroCliente* frameFiltroCliente = nullptr;
    ui::TEditNumero *edPercINI = nullptr, *edPercFIN = nullptr;
    ui::TCheckBox *chkAgruparFornec = nullptr, *chkAgruparVendedor = nullptr, *chkAgruparCliente = nullptr,
                  *chkOrdenarPercentual = nullptr, *chkIncluirItensSemPromocao = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // "Incluir ítens sem promoção" only while the range starts at 0 (its
    // check kept).
    void edPercINIChange();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::string FProdutoIni, FProdutoFin;

private:
    int FSecao = 0, FFornecedor = 0;
};

}  // namespace quarv
