#pragma once
// "Conciliação Bancária": an account's bank statement (OFX) beside its
// movements not yet reconciled; cheques matched by number and value, other
// movements marked by a double click, a movement typed for a statement line
// or a settlement started from one, and the marks written with "&Gravar".
#include <string>

#include "business/banking/ConciliacaoBancariaDados.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TLabel;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TframeFiltroConta;
class TframeFiltroDataIniFin;

class TFormConciliacaoBancaria : public ui::TForm, public IObservadorQuitacao {
public:
    explicit TFormConciliacaoBancaria(ui::TComponent* AOwner, db::TIBDatabase* BancoDados = nullptr);
    ~TFormConciliacaoBancaria() override;

    TframeFiltroConta* FrameConta = nullptr;
    ui::TEdit* edArquivo = nullptr;
    ui::TButton* btnProcurar = nullptr;
    TframeFiltroDataIniFin* FramePeriodoExtrato = nullptr;
    TframeFiltroDataIniFin* FramePeriodoMovimento = nullptr;
    ui::TDBGrid* grdExtrato = nullptr;
    ui::TDBGrid* grdMovimento = nullptr;
    ui::TLabel* lbConciliado = nullptr;
    ui::TLabel* lbAConciliar = nullptr;
    ui::TButton* btnConciliar = nullptr;
    ui::TButton* btnGravar = nullptr;
    ui::TButton* btnCancelar = nullptr;
    ui::TPopupMenu* MenuExtrato = nullptr;
    ui::TMenuItem* Lanarmovimento1 = nullptr;
    ui::TMenuItem* Iniciarquitaodecontasapagar1 = nullptr;
    ui::TMenuItem* Iniciarquitaodecontasareceber1 = nullptr;

    TDMConciliacaoBancaria& Modulo() const { return *FDM; }
    void Atualizar() override;
    void btnProcurarClick();
    // The statement file read, its account selected, the movements of the
    // period loaded and the cheques matched.
    void CarregarArquivo(const std::string& Arquivo);
    void btnConciliarClick();
    void btnGravarClick();
    void ContaChange();
    void Lanarmovimento1Click();
    void Iniciarquitaodecontasapagar1Click();
    void Iniciarquitaodecontasareceber1Click();

private:
    void montar();
    std::string linhaDC();
    TDMConciliacaoBancaria* FDM = nullptr;
    db::TDataSource FDSExtrato, FDSMovimento;
    rtl::TDateTime FExtratoInicial = 0, FExtratoFinal = 0, FMovimentoInicial = 0, FMovimentoFinal = 0;
};

void RegistrarConciliacaoBancaria();

}  // namespace quarv
