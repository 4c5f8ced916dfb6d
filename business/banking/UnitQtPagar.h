#pragma once
// "Quitação de contas a pagar": payables gathered by filters (or typed),
// their interest, discount, amount and method reviewed (F4 splits a
// payment over several methods), and settled from one account, with the
// cheques and receipts asked for. Opened from the menu, or by the bank
// reconciliation for a statement line (date, account and limit set).
#include "business/banking/QuitacaoPagarDados.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TEditMoeda;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TProgressBar;
class TRadioGroup;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMPessoas2;
class TEdicaoData;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCompra;
class TFrameFiltroFuncionario;
class TframeFiltroConta;
class TframeFiltroDataIniFin;

class TFormQtPagar : public ui::TForm, public IObservadorQuitacao {
public:
    explicit TFormQtPagar(ui::TComponent* AOwner, db::TIBDatabase* BancoDados = nullptr);
    ~TFormQtPagar() override;

    TEdicaoData* edDataQuitacao = nullptr;
    ui::TGroupBox* gbFiltro = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TComboBox* FrameDespesa = nullptr;
    ui::TComboBox* FrameGrupo = nullptr;
    ui::TComboBox* FrameCredorAvulso = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameCredor = nullptr;
    TFrameFiltroCompra* FramePedido = nullptr;
    ui::TCheckBox* chkCooperado = nullptr;
    ui::TCheckBox* chkNaoCooperado = nullptr;
    ui::TEditMoeda* edLimite = nullptr;
    ui::TEdit* edSaldo = nullptr;
    ui::TButton* btnTransferirSaldo = nullptr;
    ui::TButton* btnImprimirHistorico = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFormaPagto = nullptr;
    ui::TGroupBox* gbContabilizar = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    TFrameFiltroFuncionario* FrameResponsavel = nullptr;
    ui::TCheckBox* chkEmitirCheques = nullptr;
    ui::TRadioGroup* rgEmitirCheques = nullptr;
    ui::TCheckBox* chkImprimirCheques = nullptr;
    ui::TCheckBox* chkImprimirRecibos = nullptr;
    ui::TCheckBox* chkOrdenarSelecao = nullptr;
    ui::TButton* BtAdicionar = nullptr;
    ui::TButton* BtQuitar = nullptr;
    ui::TButton* BtCancelar = nullptr;
    ui::TEdit* edTotalQuitacao = nullptr;
    ui::TEdit* edTotalDescontos = nullptr;
    ui::TEdit* edTotalJuros = nullptr;
    ui::TProgressBar* Barra = nullptr;
    ui::TLabel* LbAguarde = nullptr;
    ui::TPageControl* pcPagamentos = nullptr;
    ui::TTabSheet* tsPagamentos = nullptr;
    ui::TTabSheet* tsTotalCredor = nullptr;
    ui::TDBGrid* GrdQuitacao = nullptr;
    ui::TDBGrid* grdTotalCredor = nullptr;
    ui::TPopupMenu* MenuSelecao = nullptr;
    ui::TPopupMenu* MenuCredor = nullptr;
    ui::TMenuItem* PagarcomPIX1 = nullptr;
    ui::TMenuItem* MenuItem1 = nullptr;

    TDMQuitacaoPagar& Modulo() const { return *FDM; }
    void Atualizar() override;
    void Reiniciar();
    void BtAdicionarClick();
    void BtQuitarClick();
    void CredorPeriodoChange();
    void FrameContaCodigoChange();
    void chkEmitirChequesClick();
    void btnTransferirSaldoClick();
    void btnImprimirHistoricoClick();
    void edDataQuitacaoChange();
    // The split window on the current row (only from the amount's column).
    void AbrirDesdobramento();
    // The colour of the current row's cells: red once due before the
    // settlement date, green otherwise.
    ui::TColor CorLinha();

private:
    void montar();
    void limparFiltros();
    void listarValores(ui::TComboBox& Caixa, const char* Coluna);
    void imprimirCheques(int Conta, int Primeiro, int Ultimo);
    void oferecerRecibos();

    TDMQuitacaoPagar* FDM = nullptr;
    TDMPessoas2* FDMPessoas = nullptr;
    db::TDataSource FDSSelecao, FDSCredor;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

void RegistrarQuitacaoPagar();

}  // namespace quarv
