#pragma once
// "Contas a receber": the open receivable titles with what each debtor owes
// at a position date (template "Receber1", to which the window lends the
// receivable routines as functions).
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
class TEditNumero;
class TGroupBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMClassesCliente;
class TDMFormaPagamento;
class TDMPessoas2;
class TEdicaoData;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCCusto;
class TframeFiltroCampo;
class TframeFiltroCidadeRegiao;
class TframeFiltroDataIniFin;
class TframeFiltroFuncionarios;

class TFormSEReceber : public TFormMSelecRel {
public:
    explicit TFormSEReceber(ui::TComponent* AOwner);
    ~TFormSEReceber() override;

    TframeFiltroDataIniFin *FrameVencimento = nullptr, *FrameEmissao = nullptr, *FrameLancamento = nullptr,
                           *FrameAgendamento = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameDevedor = nullptr, *FrameTipoDoc = nullptr, *FrameClasseCliente = nullptr;
    TframeFiltroCidadeRegiao* frameFiltroCidadeRegiao = nullptr;
    TframeFiltroFuncionarios* FrameVendedores = nullptr;
    ui::TComboBox* cbTipoConvenio = nullptr;
    TframeFiltroCampo *FrameReceita = nullptr, *FrameGrupo = nullptr;
    TFrameFiltroCCusto* FrameCCusto = nullptr;
    ui::TRadioGroup* rgJurosCare = nullptr;
    ui::TEditNumero *edJuros = nullptr, *edCarencia = nullptr;
    ui::TGroupBox* gbRelacionamento = nullptr;
    // "Cliente", "Fornecedor", "Cooperado", "Funcionário", "Convênio",
    // "Transportador", "(nenhum)".
    std::vector<ui::TCheckBox*> chkRelacionamento;
    ui::TCheckBox* chkMostrarTituloVinculadoFichaPessoa = nullptr;
    TEdicaoData* edDataBase = nullptr;
    ui::TLabel* lblDataBase = nullptr;
    ui::TCheckBox *chkAgruparVencimento = nullptr, *chkAgruparAgendamento = nullptr, *chkAgruparVendedor = nullptr,
                  *chkAgruparCidadeRegiao = nullptr, *chkSimplificadoCidadeRegiao = nullptr,
                  *chkAgruparDevedor = nullptr, *chkSimplificadoDevedor = nullptr,
                  *chkAgruparReceitaGrupo = nullptr, *chkSimplificadoReceitaGrupo = nullptr,
                  *chkAgruparCCusto = nullptr, *chkUsarModeloAntigo = nullptr;
    std::vector<int> FVendedores;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void rgJurosCareClick();
    // The old layout chosen: the filters it ignores are fixed (every
    // relationship, linked titles, today's position).
    void chkUsarModeloAntigoClick();
    bool ModeloAntigo() const;
    // "&Marcar todos" (true) and "&Desmarcar todos" (false).
    void MenuRelacionamentoClick(bool marcar);
    // The parameters of "Receber1" as the filters stand (after Validar).
    TParametroArray Parametros() const;

private:
    void opcoesAgrupamento(ui::TCheckBox* clicado);
    void executarModeloAntigo(bool visualizar);
    rtl::TDateTime FVencIni = 0, FVencFin = 0, FEmisIni = 0, FEmisFin = 0, FLancIni = 0, FLancFin = 0,
                   FAgIni = 0, FAgFin = 0;
    TDMPessoas2* FDMPessoas = nullptr;
    TDMFormaPagamento* FDMFormaPagamento = nullptr;
    TDMClassesCliente* FDMClasses = nullptr;
};

// The handler the window installs on the report store: the five receivable
// functions of the templates (see ExecutarFuncaoReceber).
std::optional<rtl::Variant> ExecutarFuncaoReceberRelatorio(const std::string& Nome,
                                                           const std::vector<rtl::Variant>& Args);

}  // namespace quarv
