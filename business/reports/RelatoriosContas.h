#pragma once
// The settled accounts: the payables paid ("CtasPagas1", on a landscape
// page "CtasPagas2") and the receipts of receivables ("CtasRecebidas1/2").
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TEdit;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TEdicaoNumero;
class TFrameFiltroCCusto;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroFormaPagto;
class TFrameFiltroFuncionario;
class TframeFiltroCampo;
class TframeFiltroConta;
class TframeFiltroDataIniFin;
class TframeFiltroFuncionarios;

// A grouping box with its "Simplificado".
struct TAgrupamentoSimplificado {
    ui::TCheckBox* Agrupar = nullptr;
    ui::TCheckBox* Simplificado = nullptr;
};

// Ticking one grouping of the family clears the others; each "Simplificado"
// is offered exactly while its grouping is ticked.
void AplicarAgrupamento(ui::TObject* Sender, const std::vector<TAgrupamentoSimplificado>& Familia);

// A grouping box at (X, Y) with its "Simplificado" beside it (offered only
// while the grouping is ticked).
TAgrupamentoSimplificado CaixasAgrupamento(TFormMSelecRel& F, const char* Nome, const char* NomeSimplificado,
                                           const char* Texto, int X, int Y, const char* TextoSimplificado = "Simplificado");
// The payment-method filter at (X, Y) over a register module of its own
// (Modulo; the window frees it), captioned Titulo.
TFrameFiltroFormaPagto* QuadroFormaPagto(TFormMSelecRel& F, TDMCadastro*& Modulo, const char* Titulo, int X, int Y);
// A person's code filter ("00000", NOME_RAZAOSOCIAL) at (X, Y) over Pessoas.
TFrameFiltroCampoEstrangeiro* QuadroPessoa(TFormMSelecRel& F, TDMCadastro* Pessoas, const char* Nome, const char* Titulo,
                                           int X, int Y);
// The people register module of a window (the main connection).
TDMCadastro* NovoModuloPessoas();
// Whether any "Simplificado" of the family is ticked.
bool AlgumSimplificado(const std::vector<TAgrupamentoSimplificado>& Familia);

class TFormSECtasPagas : public TFormMSelecRel {
public:
    explicit TFormSECtasPagas(ui::TComponent* AOwner);
    ~TFormSECtasPagas() override;
    TframeFiltroDataIniFin *FramePagto = nullptr, *FrameVencto = nullptr, *FrameEmissao = nullptr,
                           *FrameLancamento = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameCredor = nullptr;
    TframeFiltroCampo *FrameNomeCredor = nullptr, *FrameDespesa = nullptr, *FrameGrupo = nullptr,
                      *FrameDestino = nullptr;
    TFrameFiltroFormaPagto* FrameFormaPagto = nullptr;
    TFrameFiltroCCusto* FrameCCusto = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TCheckBox *chkCooperado = nullptr, *chkNaoCooperado = nullptr;
    TAgrupamentoSimplificado agFP, agDespesaGrupo, agCredor, agConta;
    ui::TCheckBox *chkAgruparCCusto = nullptr, *chkAgruparTipoFornecedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FPagtoIni = 0, FPagtoFin = 0, FVenctoIni = 0, FVenctoFin = 0, FEmissaoIni = 0, FEmissaoFin = 0,
                   FLanctoIni = 0, FLanctoFin = 0;

private:
    std::vector<TAgrupamentoSimplificado> familia() const { return {agFP, agDespesaGrupo, agCredor, agConta}; }
    TDMCadastro *FDMFormaPagto = nullptr, *FDMPessoas = nullptr;
};

class TFormSECtasRecebidas : public TFormMSelecRel {
public:
    explicit TFormSECtasRecebidas(ui::TComponent* AOwner);
    ~TFormSECtasRecebidas() override;
    TframeFiltroDataIniFin *FrameRecebimento = nullptr, *FrameLancto = nullptr, *FrameVencto = nullptr,
                           *FrameEmissao = nullptr, *FrameCredito = nullptr;
    ui::TEdit* edNumDoc = nullptr;
    TEdicaoNumero* edNumPedido = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameDevedor = nullptr, *FrameIndicador = nullptr;
    TFrameFiltroFuncionario *FrameResponsavel = nullptr, *FrameCobrador = nullptr;
    TFrameFiltroFormaPagto* FrameFormaPagto = nullptr;
    TframeFiltroFuncionarios* FrameVendedores = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    TframeFiltroCampo *FrameReceita = nullptr, *FrameGrupo = nullptr;
    TFrameFiltroCCusto* FrameCCusto = nullptr;
    ui::TGroupBox* gbRelacionamento = nullptr;
    std::vector<ui::TCheckBox*> chkRelacionamento;
    TAgrupamentoSimplificado agReceitaGrupo, agDevedor, agCobrador, agConta, agFPV, agVendedor, agIndicador;
    ui::TCheckBox* chkAgruparCCusto = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void MenuRelacionamentoClick(bool Marcar);
    rtl::TDateTime FRecIni = 0, FRecFin = 0, FLanctoIni = 0, FLanctoFin = 0, FVenctoIni = 0, FVenctoFin = 0,
                   FEmissaoIni = 0, FEmissaoFin = 0, FCreditoIni = 0, FCreditoFin = 0;
    std::vector<int> FVendedores;

private:
    std::vector<TAgrupamentoSimplificado> familia() const {
        return {agReceitaGrupo, agDevedor, agCobrador, agConta, agFPV, agVendedor, agIndicador};
    }
    TDMCadastro *FDMFormaPagto = nullptr, *FDMPessoas = nullptr;
};

}  // namespace quarv
