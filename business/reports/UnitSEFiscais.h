#pragma once
// The fiscal report selections: fiscal data by CFOP ("DadosFiscaisPorCFOP1",
// complete, and "DadosFiscaisPorCFOP2", simplified), the fiscal documents
// ("NotasFiscais1") and the tax summary ("ResumoTributario1").
#include <optional>
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMCFOP;
class TDMPessoas2;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiroLabelTop;
class TFrameModeloDF;
class TframeFiltroDataIniFin;
class TframeFiltroProduto;

class TFormSEDadosFiscaisPorCFOP : public TFormMSelecRel {
public:
    explicit TFormSEDadosFiscaisPorCFOP(ui::TComponent* AOwner);
    ~TFormSEDadosFiscaisPorCFOP() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TRadioGroup* rgTipo = nullptr;
    ui::TGroupBox* gbFornecedor = nullptr;
    ui::TCheckBox *chkCooperado = nullptr, *chkNaoCooperado = nullptr, *chkCupomFiscal = nullptr,
                  *chkAgruparCFOP = nullptr, *chkAgruparData = nullptr, *chkAgruparRemDest = nullptr,
                  *chkMostrarCC = nullptr, *chkAgruparItem = nullptr;
    TEdicaoNumero* edCFOP = nullptr;
    ui::TComboBox *cbRelatorio = nullptr, *cbAgruparCST = nullptr;
    ui::TLabel* lblAgruparCST = nullptr;
    ui::TEdit* edCodCST = nullptr;
    TFrameFiltroCampoEstrangeiroLabelTop* FrameRemetenteDestinatario = nullptr;
    TframeFiltroProduto* FrameCodItem = nullptr;
    std::string FCodItem;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void cbRelatorioChange();
    void rgTipoClick();
    void cbAgruparCSTChange();
    TParametroArray Parametros() const;

    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMPessoas2* FDMPessoas = nullptr;
};

class TFormSENotasFiscais : public TFormMSelecRel {
public:
    explicit TFormSENotasFiscais(ui::TComponent* AOwner);
    ~TFormSENotasFiscais() override;

    TframeFiltroDataIniFin *FrameEmissao = nullptr, *FrameEntradaSaida = nullptr, *FramePeriodoCC = nullptr;
    ui::TRadioGroup* rgTipo = nullptr;
    ui::TCheckBox *chkAgruparTipo = nullptr, *chkCooperado = nullptr, *chkNaoCooperado = nullptr,
                  *chkAgruparModeloSerie = nullptr, *chkMostrarCC = nullptr, *chkMostrarDadosAdicionais = nullptr,
                  *chkMostrarItens = nullptr;
    TFrameFiltroCampoEstrangeiroLabelTop *FrameRemetenteDestinatario = nullptr, *FrameCFOP = nullptr;
    ui::TComboBox *cbUF = nullptr, *cbEmissao = nullptr, *cbSituacao = nullptr;
    TFrameModeloDF* FrameModelo = nullptr;
    ui::TEdit* edSerie = nullptr;
    ui::TButton *btnSerieTop = nullptr, *btnSerieBottom = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void chkMostrarCCClick();
    void btnSerieTopClick();
    void btnSerieBottomClick();
    TParametroArray Parametros() const;

    rtl::TDateTime FEmisIni = 0, FEmisFin = 0, FESIni = 0, FESFin = 0, FCCIni = 0, FCCFin = 0;

private:
    TDMPessoas2* FDMPessoas = nullptr;
    TDMCFOP* FDMCFOP = nullptr;
};

class TFormSEResumoTributario : public TFormMSelecRel {
public:
    explicit TFormSEResumoTributario(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

// The rounding the CFOP template calls: "SIMPLEROUNDTO" of a value, to two
// decimals with halves away from zero; nothing for another name.
std::optional<rtl::Variant> FuncaoArredondamento(const std::string& Nome, const std::vector<rtl::Variant>& Args);
// The next or the previous series: an integer one up or down, else the
// character after or before the first one ("" counting as "0").
std::string SerieVizinha(const std::string& Serie, int Passo);

}  // namespace quarv
