#pragma once
// "Fluxo de caixa": the cash-flow projection of the accounts in a grid, by
// year, month, week or free period, printed through the desktop's browser
// and exported to a spreadsheet, HTML, CSV or XML.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TGroupBox;
class TLabel;
class TRadioButton;
class TRadioGroup;
class TSaveDialog;
}  // namespace ui

namespace quarv {

class TDMFluxoCaixa;
class TFrameFiltroCCusto;
class TframeFiltroConta;
class TframeFiltroDataIniFin;

class TFormFluxoCaixa : public ui::TForm {
public:
    explicit TFormFluxoCaixa(ui::TComponent* AOwner);
    ~TFormFluxoCaixa() override;

    ui::TRadioGroup* rgTipoFluxoCaixa = nullptr;
    ui::TComboBox* cbAno = nullptr;
    ui::TComboBox* cbMes = nullptr;
    ui::TComboBox* cbSemana = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TButton* btnListaExclusao = nullptr;
    TFrameFiltroCCusto* FrameCCusto = nullptr;
    ui::TGroupBox* gbAgrupamento = nullptr;
    ui::TRadioButton* rbDetalhado = nullptr;
    ui::TRadioButton* rbSimplificado = nullptr;
    ui::TCheckBox* chkIgnorarTransferencias = nullptr;
    ui::TCheckBox* chkIgnorarLancamentosEmFicha = nullptr;
    ui::TLabel* lblDataPrevisaoReceitas = nullptr;
    ui::TButton* btnAtualizar = nullptr;
    ui::TButton* btnImprimir = nullptr;
    ui::TButton* btnExportar = nullptr;
    ui::TDBGrid* grdFluxoCaixa = nullptr;
    ui::TSaveDialog* SaveDialog1 = nullptr;

    TDMFluxoCaixa& Modulo() const { return *FDM; }
    // The accounts left out when all are chosen (decimal codes).
    std::vector<std::string> ContasExcluidas;
    // The HTML file of the last print, removed when the window closes.
    const std::string& ArquivoTemporario() const { return FArquivoTemporario; }

    void rgTipoFluxoCaixaClick();
    void cbAnoChange();
    void cbSemanaChange();
    void btnAtualizarClick();
    void btnListaExclusaoClick();
    void btnImprimirClick();
    void btnExportarClick();

private:
    std::unique_ptr<TDMFluxoCaixa> FDM;
    db::TDataSource FDS;
    std::string FArquivoTemporario;
    void montar();
    void lerOpcoes();
    void gravarOpcoes();
    void montarSemanas();
    void mostrarPeriodo();
    int anoEscolhido() const;
    bool lerAno(int& ano) const;
    void apagarTemporario();
};

void RegistrarFluxoCaixa();

}  // namespace quarv
