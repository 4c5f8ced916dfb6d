/*
 * Declares a form that owns its data module, with controls held as plain pointers that stay null
 * until the constructor places them. The data source dsTitulos joins the module's dataset to the
 * grid, so the steps from opening a file to OK work on the module's rows.
 */
#pragma once
// "Tratar retorno": a bank return file opened, what each title will cause
// reviewed and chosen, the account chosen, and the run.
#include <memory>
#include <string>

#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TGroupBox;
class TLabel;
class TOpenDialog;
class TProgressBar;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMTratarRetorno;
class TframeFiltroConta;

class TFormTratarRetorno : public ui::TForm {
public:
    explicit TFormTratarRetorno(ui::TComponent* AOwner = nullptr);
    // Defined in the .cpp, where TDMTratarRetorno is a complete type, as unique_ptr needs in order
    // to delete it.
    ~TFormTratarRetorno() override;

    ui::TLabel* lbArquivoRetorno = nullptr;
    ui::TEdit* edArquivoRetorno = nullptr;
    ui::TSpeedButton* btnProcurar = nullptr;
    ui::TButton* btnAbrir = nullptr;
    ui::TGroupBox* gbInformacoes = nullptr;
    ui::TLabel *lbTitulos = nullptr, *lbBanco = nullptr, *lbCedente = nullptr;
    ui::TLabel *lbTitulosValor = nullptr, *lbBancoValor = nullptr, *lbCedenteValor = nullptr;
    TframeFiltroConta* frameFiltroConta = nullptr;
    ui::TDBGrid* grdTitulos = nullptr;
    ui::TButton *btnSelectAll = nullptr, *btnSelectNone = nullptr, *btnRelatorio = nullptr, *btnOK = nullptr,
                *btnFechar = nullptr;
    ui::TProgressBar* pbProgresso = nullptr;
    ui::TLabel* lbProgresso = nullptr;
    db::TDataSource dsTitulos;

    // The reference is valid only as long as the form lives.
    TDMTratarRetorno& Modulo() { return *FDM; }

    void btnProcurarClick();
    void edArquivoRetornoChange();
    void btnAbrirClick();
    void btnSelectAllClick();
    void btnSelectNoneClick();
    void btnRelatorioClick();
    void btnOKClick();
    void AtualizarInformacoes();
    void Progresso(int Total, const std::string& Texto, int Posicao);
    // Toggles the current row's choice (not on the totals row).
    void AlternarSelecao();
    void ExibirProgresso(bool Visivel);
    bool LinhaTotal() const;
    void LimparTela();

private:
    void habilitarBotoes();
    // Declared after dsTitulos and so destroyed before it, which is why the destructor detaches
    // the dataset.
    std::unique_ptr<TDMTratarRetorno> FDM;
};

void RegistrarTelaTratarRetorno();

}  // namespace quarv
