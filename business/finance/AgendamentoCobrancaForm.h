#pragma once
// "Agenda de Cobrança - Agendamento": open titles picked by debtor, sale and
// dates, and scheduled for collection at a day and hour with the debtors'
// observations of that day. Opened on a list of its own, or on one the
// agenda filled for a rescheduling; the window frees the list either way.
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TEditNumero;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TMemo;
class TProgressBar;
}  // namespace ui

namespace quarv {

class TDMQuitacaoReceber;
class TEdicaoData;
class TFrameFiltroCliente;
class TframeFiltroDataIniFin;

class TFormAgendamentoCobranca : public ui::TForm {
public:
    explicit TFormAgendamentoCobranca(ui::TComponent* AOwner);
    TFormAgendamentoCobranca(ui::TComponent* AOwner, TDMQuitacaoReceber* Modulo);
    ~TFormAgendamentoCobranca() override;

    TEdicaoData* edData = nullptr;
    ui::TMaskEdit* edHora = nullptr;
    ui::TMemo* mmObservacoes = nullptr;
    ui::TGroupBox* gbFiltro = nullptr;
    TFrameFiltroCliente* FrameDevedor = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    ui::TEditNumero* edVenda = nullptr;
    TframeFiltroDataIniFin* FrameEmissao = nullptr;
    ui::TButton* BtAdicionar = nullptr;
    ui::TDBGrid* GrdTitulos = nullptr;
    ui::TButton* BtOk = nullptr;
    ui::TButton* BtCancelar = nullptr;
    ui::TProgressBar* Barra = nullptr;
    ui::TLabel* LbAguarde = nullptr;

    TDMQuitacaoReceber& Modulo() const { return *FDM; }
    // The day and hour typed handed to the list, which may keep an earlier
    // accepted day; the fields then show what it accepted.
    void edDataHoraChange();
    void BtAdicionarClick();
    void BtOkClick();

private:
    void montar();
    void mostrarData();

    TDMQuitacaoReceber* FDM = nullptr;
    bool FProprio = true;
    db::TDataSource FDS;
    rtl::TDateTime FVencimentoInicial = 0, FVencimentoFinal = 0, FEmissaoInicial = 0, FEmissaoFinal = 0;
};

}  // namespace quarv
