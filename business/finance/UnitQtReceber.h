#pragma once
// "Quitação de contas a receber": the open titles picked by filters or from a
// collection note, their amounts reviewed and adjusted, the way the money
// came in chosen, and the settlement posted. Opened from the main menu on a
// working list of its own, or by the collection agenda on a list it filled.
#include <memory>

#include "business/finance/QuitacaoReceberDados.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TEditNumero;
class TEditMoeda;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TProgressBar;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMFormaPagamento;
class TDMPessoas2;
class TEdicaoData;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroFuncionario;
class TframeFiltroConta;
class TframeFiltroDataIniFin;
class TframeJurosCarencia;

class TFormQtReceber : public ui::TForm, public IObservadorQuitacao {
public:
    explicit TFormQtReceber(ui::TComponent* AOwner);
    // On a list already filled (the window frees it).
    TFormQtReceber(ui::TComponent* AOwner, TDMQuitacaoReceber* Modulo);
    ~TFormQtReceber() override;

    ui::TComboBox* cbFiltro = nullptr;
    ui::TGroupBox* GBFiltroREC = nullptr;
    ui::TEditMoeda* edLimite = nullptr;
    ui::TEdit* edNumAutorizacao = nullptr;
    TFrameFiltroCliente* FrameDevedor = nullptr;
    ui::TEdit* edCidade = nullptr;
    ui::TEditNumero* edLote = nullptr;
    ui::TEditNumero* edVenda = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFPFiltro = nullptr;
    TframeFiltroDataIniFin* FrameEmissao = nullptr;
    ui::TGroupBox* GBFiltroCOB = nullptr;
    ui::TEditNumero* edCobranca = nullptr;
    TEdicaoData* edDataQuitacao = nullptr;
    ui::TButton* BtAdicionar = nullptr;
    ui::TDBGrid* GrdQuitacao = nullptr;
    ui::TPopupMenu* MenuGrade = nullptr;
    ui::TMenuItem* Removeritem1 = nullptr;
    ui::TMenuItem* Removertodos1 = nullptr;
    ui::TMenuItem* Mostrardetalhesdottulo1 = nullptr;
    ui::TMenuItem* Mostrardetalhesdavenda1 = nullptr;
    ui::TEditMoeda* edValorRecebido = nullptr;
    ui::TEditMoeda* edTotalDesc = nullptr;
    ui::TEditMoeda* edTotalJuros = nullptr;
    ui::TEditMoeda* edTotalMulta = nullptr;
    ui::TSpeedButton* btnTotalDesc = nullptr;
    ui::TSpeedButton* btnTotalJuros = nullptr;
    ui::TSpeedButton* btnTotalMulta = nullptr;
    ui::TEditMoeda* edTaxaCobranca = nullptr;
    ui::TEditMoeda* edComissao = nullptr;
    TframeJurosCarencia* FrameJurosCarencia = nullptr;
    ui::TCheckBox* chkConcederDescontoAntecipado = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFP = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TLabel* lbCarteira = nullptr;
    ui::TComboBox* cbCarteira = nullptr;
    TFrameFiltroFuncionario* FrameResponsavel = nullptr;
    ui::TEdit* edDataCredito = nullptr;
    ui::TCheckBox* chkImprimirRecibos = nullptr;
    ui::TCheckBox* chkImprimirListagem = nullptr;
    ui::TButton* BtQuitar = nullptr;
    ui::TButton* BtCancelar = nullptr;
    ui::TProgressBar* Barra = nullptr;
    ui::TLabel* LbAguarde = nullptr;

    TDMQuitacaoReceber& Modulo() const { return *FDM; }
    void Atualizar() override;
    void NovaQuitacao();
    void BtAdicionarClick();
    void BtQuitarClick();
    void cbFiltroChange();
    void FrameFPChange();
    void CodigoContaChange();
    void JurosCarenciaChange();
    void chkConcederDescontoAntecipadoClick();
    void edDataQuitacaoChange();
    // Leaving a total: its amount spread over the titles.
    void edTotalExit(ui::TEditMoeda* Edit);
    // The percentage dialog on the titles' due total into the edit.
    void CalcularPercentualSubTotal(ui::TEditMoeda* Edit);

private:
    void montar();
    void atualizarDataCredito();
    void lerOpcoesImpressao();
    void gravarOpcoesImpressao();
    void limparFiltros();
    void carregarTaxas();

    TDMQuitacaoReceber* FDM = nullptr;
    bool FProprio = true;
    db::TDataSource FDSSelecao;
    TDMFormaPagamento* FDMFormaPagamento = nullptr;
    TDMFormaPagamento* FDMFormaFiltro = nullptr;
    rtl::TDateTime FVencimentoInicial = 0, FVencimentoFinal = 0, FEmissaoInicial = 0, FEmissaoFinal = 0;
    int FDiasCredito = 0;
    bool FProximoDiaUtil = false;
};

// A grid over the settlement list: entered on its first column (a new row
// when the list is empty); Enter moves to the next writable column, and from
// the last posts the row and goes to the next (a new one at the end); "," and
// "." type the decimal separator in a number; each title drawn in its
// colour, as the background of the focused cell, the text of the others.
void PrepararGradeQuitacao(ui::TDBGrid& Grade, TDMQuitacaoReceber& DM);
void RegistrarQuitacaoReceber();

}  // namespace quarv
