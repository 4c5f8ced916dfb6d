#pragma once
// "Quitação de cheques": the station's list of received cheques to settle,
// gathered by filters or typed by entry number, with their interest and
// discount, settled with one date, payee and phone.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TDBGrid;
class TEdit;
class TGroupBox;
class TLabel;
class TProgressBar;
}  // namespace ui

namespace quarv {

class TDMQuitacaoCheques;
class TEdicaoData;
class TframeFiltroDataIniFin;
class TframeFiltroLoteCheques;

class TFormQtCheques : public ui::TForm {
public:
    explicit TFormQtCheques(ui::TComponent* AOwner, db::TIBDatabase* BancoDados = nullptr, std::string Estacao = {});
    ~TFormQtCheques() override;

    TEdicaoData* edDataQuitacao = nullptr;
    ui::TComboBox* cbFavorecido = nullptr;
    ui::TEdit* edTelefone = nullptr;
    ui::TGroupBox* gbFiltro = nullptr;
    ui::TEditNumero* edCheque = nullptr;
    TframeFiltroLoteCheques* FrameLote = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TButton* BtAdicionar = nullptr;
    ui::TDBGrid* GrdCheques = nullptr;
    ui::TEdit* edTotal = nullptr;
    ui::TButton* BtQuitar = nullptr;
    ui::TButton* BtCancelar = nullptr;
    ui::TProgressBar* Barra = nullptr;
    ui::TLabel* LbAguarde = nullptr;

    TDMQuitacaoCheques& Modulo() const { return *FDM; }
    void NovaQuitacao();
    void BtAdicionarClick();
    void BtQuitarClick();
    void AtualizarTotal();

private:
    void montar();
    TDMQuitacaoCheques* FDM = nullptr;
    db::TDataSource FDSCheques;
    rtl::TDateTime FVencimentoInicial = 0, FVencimentoFinal = 0;
};

void RegistrarQuitacaoCheques();

}  // namespace quarv
