/*
 * Gives four report selection windows one shape: each derives from TFormMSelecRel, keeps its
 * filter frames and controls as public pointers, and overrides NovaSelecao and VisualizaImprime.
 * With the controls public, a caller can set a filter and then run the report through the button
 * inherited from the base. Dates, product lists and register modules are private members of the
 * window that uses them, so the windows share no state declared here.
 * RegistrarSelecoesEntregasServicos ties them to the menu, which is how they are normally opened.
 */
#pragma once
// Report selections of deliveries and services: deliveries by carrier,
// expected deliveries (pre-sales, quotations and scheduled services), the
// services performed, and the price reductions and increases given in sales.
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
// Forward declarations are enough because the windows hold pointers; code that touches a control
// must include that control's own header.
class TCheckBox;
class TComboBox;
class TEdit;
class TEditNumero;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroFuncionario;
class TFrameFiltroVendedor;
class TframeFiltroCidadeRegiao;
class TframeFiltroDataIniFin;
class TframeFiltroProdutos;

class TFormSelecaoEntregasTransportador : public TFormMSelecRel {
public:
    explicit TFormSelecaoEntregasTransportador(ui::TComponent* AOwner);
    ~TFormSelecaoEntregasTransportador() override;

    TframeFiltroDataIniFin *FrameDataEntrega = nullptr, *FrameDataVenda = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameTransportador = nullptr;
    ui::TComboBox* cbSituacao = nullptr;
    ui::TCheckBox* chkMostrarEntregasNaVenda = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    // Two separate periods, one on the delivery date and one on the sale date, both zero until a
    // value is assigned.
    rtl::TDateTime FEntregaInicial = 0, FEntregaFinal = 0, FVendaInicial = 0, FVendaFinal = 0;
    TDMCadastro* FDMTransportadores = nullptr;
};

class TFormSelecaoPrevisaoEntregas : public TFormMSelecRel {
public:
    explicit TFormSelecaoPrevisaoEntregas(ui::TComponent* AOwner);
    ~TFormSelecaoPrevisaoEntregas() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameMarca = nullptr, *FrameTransportador = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    ui::TComboBox* cbUF = nullptr;
    // Grouping by date combines with another grouping, while client and product exclude each
    // other.
    ui::TCheckBox *chkAgruparData = nullptr, *chkAgruparCliente = nullptr, *chkAgruparProduto = nullptr,
                  *chkAgruparMarca = nullptr, *chkAgruparCidadeRegiao = nullptr;
    // At least one of these three kinds must be ticked, or the run is refused with a message.
    ui::TCheckBox *chkPreVendas = nullptr, *chkOrcamentos = nullptr, *chkAgendamentos = nullptr;
    ui::TCheckBox *chkMostrarValores = nullptr, *chkMostrarPeso = nullptr, *chkMostrarObservacoes = nullptr,
                  *chkMostrarPrazo = nullptr, *chkMostrarTotalizacao = nullptr, *chkMostrarProdutos = nullptr,
                  *chkMostrarServicos = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    // The display boxes with their keys in the user's INI and defaults.
    struct TCaixaLembrada {
        // Caixa points at a live control, so a list of these entries is usable only while the
        // window exists.
        ui::TCheckBox* Caixa;
        // The key need not be the control's name: chkPreVendas is stored as "PreVendas", but
        // chkMostrarServicos under its own name. Changing a key makes the user's stored choice
        // unreachable.
        const char* Chave;
        bool Padrao;
    };
    // Built anew on each call from the current pointers, so the boxes must already have been
    // created.
    std::vector<TCaixaLembrada> lembradas() const;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<std::string> FProdutos;
    TDMCadastro *FDMMarcas = nullptr, *FDMTransportadores = nullptr;
};

// Unlike its three siblings this window holds no register module and declares no destructor.
class TFormServicosExecutadosSelecao : public TFormMSelecRel {
public:
    explicit TFormServicosExecutadosSelecao(ui::TComponent* AOwner);

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroFuncionario* FrameExecutor = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    // Not remembered between runs: it is clear again after the report has been shown.
    ui::TCheckBox* chkMostrarPercentualComissao = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

class TFormAbatimentosAcrescimosSelecao : public TFormMSelecRel {
public:
    explicit TFormAbatimentosAcrescimosSelecao(ui::TComponent* AOwner);
    ~TFormAbatimentosAcrescimosSelecao() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr, *FrameMarca = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    ui::TCheckBox *chkAgruparProduto = nullptr, *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr,
                  *chkAgruparVendedor = nullptr, *chkAgruparCliente = nullptr, *chkAgruparMarca = nullptr,
                  *chkAgruparCidadeRegiao = nullptr;
    // Two of these boxes depend on other controls: chkSimplificadoProduto is enabled while
    // grouping by product, chkUsarPrecoAtual once cbPrecoBase stands at index 1.
    ui::TCheckBox *chkSimplificadoProduto = nullptr, *chkOrdenarPercentual = nullptr,
                  *chkListarItensSemAbatimentoAcrescimo = nullptr, *chkUsarPrecoAtual = nullptr;
    ui::TEditNumero *edPercentualInicial = nullptr, *edPercentualFinal = nullptr;
    // Index 2 of cbPercentualTipo asks for increases alone, which is refused unless the base is
    // the table price.
    ui::TComboBox *cbPercentualTipo = nullptr, *cbPrecoBase = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    void atualizarSimplificado();
    void atualizarPrecoAtual();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<std::string> FProdutos;
    TDMCadastro *FDMSecoes = nullptr, *FDMFornecedores = nullptr, *FDMMarcas = nullptr;
};

// The four menu items and their report templates.
void RegistrarSelecoesEntregasServicos();

}  // namespace quarv
