#pragma once
// Sales by customer ("VendasCliente1", with a list of note numbers), by city
// ("VendasCidade1") and the discounts granted in a period
// ("DescontosPeriodo1").
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TEditNumero;
class TListBox;
class TRadioGroup;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMClassesCliente;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroVendedor;
class TframeFiltroCidadeRegiao;
class TframeFiltroDataIniFin;
class TframeFiltroFuncionarios;

class TFormSEVendasCliente : public TFormMSelecRel {
public:
    explicit TFormSEVendasCliente(ui::TComponent* AOwner);
    ~TFormSEVendasCliente() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    ui::TComboBox* cbUF = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameClasse = nullptr;
    ui::TRadioGroup *rgTipoPessoa = nullptr, *rgTipoRelatorio = nullptr;
    TEdicaoNumero* edNumeroNF = nullptr;
    ui::TSpeedButton* btnPesquisarNF = nullptr;
    ui::TButton *btnAddNF = nullptr, *btnExcluirNF = nullptr, *btnLimparNF = nullptr;
    ui::TListBox* lbNotas = nullptr;
    ui::TCheckBox *chkAgruparNF = nullptr, *chkAbaterDevolucoes = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // "Adicionar": the typed number into the list.
    void btnAddNFClick();
    // F5 or the search button: the fiscal-note search; the chosen note's
    // number into the edit.
    void PesquisarNotaFiscal();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMClassesCliente* FDMClasses = nullptr;
};

class TFormSEVendasCidade : public TFormMSelecRel {
public:
    explicit TFormSEVendasCidade(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroFuncionarios* FrameListaVendedor = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    ui::TComboBox* cbUF = nullptr;
    ui::TRadioGroup* rgTipo = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<int> FVendedores;
};

class TFormSEDescontosPeriodo : public TFormMSelecRel {
public:
    explicit TFormSEDescontosPeriodo(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    ui::TCheckBox *chkAgruparCidadeRegiao = nullptr, *chkOrdenarDesconto = nullptr, *chkAgruparVendedor = nullptr,
                  *chkMediaGeral = nullptr;
    ui::TEditNumero *edDescINI = nullptr, *edDescFIN = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void RGTipoRelClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

// The customers' purchases month by month over a year or the last twelve
// months ("HistoricoVendas1").
class TFormHistoricoVendasSelecao : public TFormMSelecRel {
public:
    explicit TFormHistoricoVendasSelecao(ui::TComponent* AOwner);
    ui::TComboBox* cbAno = nullptr;
    ui::TRadioGroup* rgOrdenacao = nullptr;
    ui::TCheckBox *chkListarInativos = nullptr, *chkListarClientesSemMovimento = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

// The twelve months (year × 100 + month) of a year, or with Ano 0 the
// twelve ending with Hoje's month.
std::vector<int> MesesHistorico(int Ano, rtl::TDateTime Hoje);

}  // namespace quarv
