/*
 * Declares selection forms whose frames write the period, products, section and supplier into the
 * form's own fields, while Parametros builds the report's parameter list from fields and frames.
 * The two product windows inherit the common filters from one base; the two period windows derive
 * straight from TFormMSelecRel and hold their own dates. NovaSelecao resets filters, and
 * VisualizaImprime validates, runs the report and passes on to the base class.
 */
#pragma once
// The goods that came back: the clients' exchanges by product and by period
// ("TrocasProduto1", "TrocasPeriodo1") and the returns to suppliers by
// product and by period ("DevolucaoFornecedor2/3", "DevolucaoFornecedor1").
#include <string>

#include "business/products/filtroProdutos.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroPedido;
class TframeFiltroSecao;

// The product codes of a list, one a line (a bound list).
std::string ListaProdutos(const TStr16Array& Produtos);

// The period, product list, section and supplier of the product windows.
class TFormSEPorProdutoDevolvido : public TFormMSelecRel {
public:
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TframeFiltroSecao* FrameSecao = nullptr;
    TframeFiltroFornecedor* FrameFornecedor = nullptr;
    // Edited in place by FrameProdutos through a pointer, so it must live as long as that frame.
    TStr16Array FProdutos;
    // Targets of FramePeriodo; they are settled by its Validar, so read them after it has
    // succeeded.
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

protected:
    // Protected because this class is only a base: a derived constructor has to add its controls
    // and call NovaSelecao.
    TFormSEPorProdutoDevolvido(ui::TComponent* AOwner, const char* Nome, const char* Titulo, int Altura);
    void LimparProdutos();
    // Next free vertical position while the constructors lay out the window; the base leaves it
    // below the supplier frame.
    int y = 0;
    // Bound to the frames with SetVariavel; the parameters take the codes from the frames'
    // GetCodigo.
    int FSecao = 0, FFornecedor = 0;
};

class TFormSETrocasProduto : public TFormSEPorProdutoDevolvido {
public:
    explicit TFormSETrocasProduto(ui::TComponent* AOwner);
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroPedido* FramePedido = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    TParametroArray Parametros();
};

class TFormSEDevFornProduto : public TFormSEPorProdutoDevolvido {
public:
    explicit TFormSEDevFornProduto(ui::TComponent* AOwner);
    ui::TRadioGroup* RGTipoRel = nullptr;
    ui::TCheckBox* chkMostrarQuantidadeZero = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    TParametroArray Parametros() const;
};

class TFormSETrocasPeriodo : public TFormMSelecRel {
public:
    explicit TFormSETrocasPeriodo(ui::TComponent* AOwner);
    ~TFormSETrocasPeriodo() override;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameCliente = nullptr;
    TframeFiltroPedido* FramePedido = nullptr;
    ui::TComboBox* CBSituacao = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    TParametroArray Parametros();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    // Created by the constructor and released by the destructor; null when the people services are
    // not available.
    TDMCadastro* FDMClientes = nullptr;
};

class TFormSEDevFornPeriodo : public TFormMSelecRel {
public:
    explicit TFormSEDevFornPeriodo(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    TParametroArray Parametros() const;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    // Bound to the supplier frame; it keeps its address for the life of the form.
    int FFornecedor = 0;
};

}  // namespace quarv
