#pragma once
// "Parâmetros" of VOVOZEZ: the default ore product, the impurity tolerances
// and penalty rates, the iron limit and LME fee, the LME table by tin grade
// and the three switches of weighing and billing.
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TEditNumero;
class TGroupBox;
class TLabel;
class TStringGrid;
}  // namespace ui

namespace quarv::vovozez {

class TFormParametro : public ui::TForm {
public:
    explicit TFormParametro(ui::TComponent* AOwner);

    ui::TEdit* edProduto;
    ui::TLabel* lblDescricaoProduto;
    ui::TCheckBox* chkPermitirAlteracaoProduto;
    ui::TCheckBox* chkNumeracaoLoteManual;
    ui::TCheckBox* chkProcessoDNPMAutomatico;
    ui::TEditNumero* edDescTeor[7];
    ui::TEditNumero* edValorPenal[7];
    ui::TEditNumero* edTeorFerroPenalidade;
    ui::TEditNumero* edTaxaLME;
    ui::TStringGrid* grdTabelaLME;
    ui::TEditNumero* edSnContido;
    ui::TEditNumero* edLMEPrazo;
    ui::TEditNumero* edLMEVista;
    ui::TButton* btnAdicionarLME;
    ui::TButton* btnExcluirLME;
    ui::TButton* btnGravar;
    ui::TButton* btnDesistir;

    void FormShow();
    // Saves the row, the LME table and the fourteen impurity keys in one
    // transaction, then the five switches and rates; closes on success.
    void Gravar();
    void AdicionarLinhaLME();
    void ExcluirLinhaLME();
    void AtualizarDescricaoProduto();
};

}  // namespace quarv::vovozez
