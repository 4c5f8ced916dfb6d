#pragma once
// The products not sold in a period or in the last days, months or years
// ("VendasProduto2", lending "TempoAtras") and the sales without a lot
// ("VendasSemLote1").
#include <optional>
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TPanel;
class TRadioGroup;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TFrameFiltroVendedor;
class TframeFiltroCampo;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroSecao;

// The first day of the last N days (0), months (1) or years (2) up to Final:
// Final less N days; moved back N months, plus a day; its year less N, plus
// a day (29 February into a year without it counts from 28 February).
rtl::TDateTime InicioIntervalo(rtl::TDateTime Final, int N, int Tipo);

// "TEMPOATRAS" of a date: the years, months and days from it to the
// server's date; nothing for another name.
std::optional<rtl::Variant> FuncaoTempoAtras(const std::string& Nome, const std::vector<rtl::Variant>& Args);

class TFSEProdNaoVendidos : public TFormMSelecRel {
public:
    explicit TFSEProdNaoVendidos(ui::TComponent* AOwner);
    ui::TRadioGroup* rgSelecaoPeriodo = nullptr;
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    ui::TPanel* pnIntervalo = nullptr;
    ui::TSpinEdit* edIntervalo = nullptr;
    ui::TComboBox* cbTipoIntervalo = nullptr;
    TFrameFiltroVendedor* frameFiltroFuncionario = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkMostrarSemEstoque = nullptr, *chkMostrarProdEstBaixo = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void rgSelecaoPeriodoClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    int FSecao = 0, FFornecedor = 0;
};

class TFSEVendasSemLote : public TFormMSelecRel {
public:
    explicit TFSEVendasSemLote(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroCampo* FrameCidade = nullptr;
    ui::TCheckBox* chkAgruparCidade = nullptr;
    ui::TRadioGroup* rgTipoRelatorio = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

}  // namespace quarv

namespace quarv {

class TFrameFiltroCliente;

// Sales by supplier and customer ("VendasFornecCli1/2") and, with the
// section, by supplier, section and customer ("VendasFornecSecCli1/2").
class TFormSEVendasFornecCli : public TFormMSelecRel {
public:
    explicit TFormSEVendasFornecCli(ui::TComponent* AOwner) : TFormSEVendasFornecCli(AOwner, false) {}
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroFornecedor* FrameFornecedor = nullptr;
    TframeFiltroSecao* FrameSecao = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    ui::TRadioGroup* rgTipoRel = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

protected:
    TFormSEVendasFornecCli(ui::TComponent* AOwner, bool ComSecao, bool Orcamentos = false);

private:
    bool FComSecao, FOrcamentos;
    int FFornecedor = 0, FSecao = 0;
};

class TFormSEVendasFornecSecaoCli : public TFormSEVendasFornecCli {
public:
    explicit TFormSEVendasFornecSecaoCli(ui::TComponent* AOwner) : TFormSEVendasFornecCli(AOwner, true) {}
};

// The quotations by supplier, section and customer ("OrcamentosFSC1/2").
class TFormSEOrcamentosFornecSecaoCli : public TFormSEVendasFornecCli {
public:
    explicit TFormSEOrcamentosFornecSecaoCli(ui::TComponent* AOwner) : TFormSEVendasFornecCli(AOwner, true, true) {}
};

}  // namespace quarv

namespace quarv {

class TDMCidades;
class TFrameFiltroCampoEstrangeiro;

// The members of the cooperative ("ListagemCooperado1").
class TFormSECooperados : public TFormMSelecRel {
public:
    explicit TFormSECooperados(ui::TComponent* AOwner);
    ~TFormSECooperados() override;
    TframeFiltroDataIniFin *FrameAdmissao = nullptr, *FrameSaida = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameCidade = nullptr;
    ui::TRadioGroup* rgExibicaoAfastados = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FAdmIni = 0, FAdmFin = 0, FSaidaIni = 0, FSaidaFin = 0;

private:
    TDMCidades* FDMCidades = nullptr;
};

}  // namespace quarv
