/*
 * Declares three report selection windows that derive from TFormMSelecRel and override the same
 * two steps, NovaSelecao to reset the filters and VisualizaImprime to send them to the report. The
 * controls are public pointers, null until the constructor sets them. Chosen dates, and the
 * sellers of the term sales, live in fields of the form whose addresses the frames receive, so
 * these fields link the frames to the report.
 */
#pragma once
// The open payables ("Pagar1"), the sales on term ("VendasAPrazo1") and the
// cash takings of the sales ("VendasAVista1").
#include <vector>

#include "business/reports/RelatoriosContas.h"

namespace ui {
class TCheckBox;
}  // namespace ui

namespace quarv {

// A forward declaration is enough for types held by pointer. TAgrupamentoSimplificado is held by
// value below and needs its full definition.
class TEdicaoData;
class TFrameFiltroCliente;
class TframeFiltroCidadeRegiao;

class TFormSEPagar : public TFormMSelecRel {
public:
    explicit TFormSEPagar(ui::TComponent* AOwner);
    ~TFormSEPagar() override;
    TframeFiltroDataIniFin *FrameVencimento = nullptr, *FrameEmissao = nullptr, *FrameLancamento = nullptr,
                           *FrameAgendamento = nullptr;
    ui::TCheckBox* chkAgruparVencimento = nullptr;
    // frameFiltroCredor filters by the creditor's name as text, while FrameCredor below yields a
    // code.
    TframeFiltroCampo *FrameDespesa = nullptr, *FrameGrupo = nullptr, *frameFiltroCredor = nullptr,
                      *FrameDestino = nullptr;
    TAgrupamentoSimplificado agDespesaGrupo, agCredor;
    ui::TCheckBox *chkAgruparTipoDocumento = nullptr, *chkAgruparCCusto = nullptr, *chkAgruparTipoFornecedor = nullptr;
    TFrameFiltroCCusto* FrameCCusto = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameCredor = nullptr;
    TFrameFiltroFormaPagto* FrameTipoDocumento = nullptr;
    ui::TCheckBox *chkCooperado = nullptr, *chkNaoCooperado = nullptr, *chkMostrarTituloVinculadoFichaPessoa = nullptr;
    TEdicaoData* edDataBase = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The creditor, expense/group and document-type groupings exclude one
    // another; each of the first two offers its "Relatório simplificado".
    void chkAgruparClick(ui::TObject* Sender);
    // One start and end pair for each of the four period frames, which hold their addresses.
    rtl::TDateTime FVenctoIni = 0, FVenctoFin = 0, FEmissaoIni = 0, FEmissaoFin = 0, FLanctoIni = 0, FLanctoFin = 0,
                   FAgendaIni = 0, FAgendaFin = 0;

private:
    // Owned by the form and freed in its destructor.
    TDMCadastro *FDMPessoas = nullptr, *FDMFormaPagto = nullptr;
};

class TFormSEVendasAPrazo : public TFormMSelecRel {
public:
    explicit TFormSEVendasAPrazo(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroFuncionarios* FrameVendedores = nullptr;
    TFrameFiltroCliente* frameFiltroCliente = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    TAgrupamentoSimplificado agVendedor, agCliente, agCidadeRegiao;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    // Filled through FrameVendedores, which points to it.
    std::vector<int> FVendedores;

private:
    // Returns copies of the pairs, whose pointers still lead to the same check boxes. Call it only
    // once the constructor has set all three.
    std::vector<TAgrupamentoSimplificado> familia() const { return {agVendedor, agCliente, agCidadeRegiao}; }
};

class TFormSEVendasAVista : public TFormMSelecRel {
public:
    explicit TFormSEVendasAVista(ui::TComponent* AOwner);
    ~TFormSEVendasAVista() override;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroFormaPagto* FrameFormaPagto = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TFrameFiltroFuncionario *FrameVendedor = nullptr, *FrameResponsavel = nullptr;
    ui::TCheckBox *chkAgruparFPV = nullptr, *chkAgruparCliente = nullptr, *chkMostrarVV = nullptr, *chkMostrarEN = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMCadastro* FDMFormaPagto = nullptr;
};

}  // namespace quarv
