#pragma once
// "Gerar boleto bancário": open receivables gathered into a selection by
// filters ("Adicionar", as often as needed) and turned into boletos of one
// account and wallet, optionally handed to the bank right after. The window
// remembers the last account and wallet in the INI files and the per-wallet
// defaults (instructions, place of payment, species...) in the key store.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/DBClient.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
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
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMBoleto;
class TDMCidades;
class TDMClientes;
class TDMFormaPagamento;
class TFrameEdicaoMemoIni;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroConta;
class TframeFiltroDataIniFinH;
class TframeFiltroDocumento;
class TframeFiltroPedido;

// The per-wallet key prefixes: k1 "boleto.<account>.<wallet>" and k2 k1 +
// ".<standard>.<agreement>".
std::string ChaveBoletoCarteira(int Conta, const std::string& Carteira);
std::string ChaveBoletoConvenio(int Conta, const std::string& Carteira, int Padrao, const std::string& Convenio);
// The decimals a typed percentage needs (0 to 4).
int CasasDecimaisNecessarias(double Percentual);

class TFormGerarBoleto : public ui::TForm {
public:
    explicit TFormGerarBoleto(ui::TComponent* AOwner = nullptr);
    ~TFormGerarBoleto() override;

    // Presets, set before showing: any of them fills the selection at once.
    int PresetPedido = 0;
    int PresetFormaPagamento = 0;
    rtl::TDateTime PresetEmissao = 0;

    // Results, valid after the window closed with OK.
    int ResultadoConta = 0;
    std::string ResultadoCarteira, ResultadoConvenio;
    int ResultadoPadrao = 0;
    int64_t ResultadoPrimeiro = 0, ResultadoUltimo = 0;

    ui::TGroupBox* gbFiltro = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFiltroCliente = nullptr;
    TframeFiltroPedido* FramePedido = nullptr;
    TframeFiltroDocumento* FrameDocumento = nullptr;
    TframeFiltroDataIniFinH* FrameEmissao = nullptr;
    TframeFiltroDataIniFinH* FrameVencimento = nullptr;
    ui::TEdit* edCidade = nullptr;
    ui::TSpeedButton* btnPesqCidade = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFormaPagto = nullptr;
    ui::TCheckBox* chkIncluirVinculados = nullptr;
    ui::TCheckBox* chkUsarTaxaMultaJurosPadrao = nullptr;
    ui::TLabel* lbMulta = nullptr;
    ui::TLabel* lbJuros = nullptr;
    ui::TEdit* edMulta = nullptr;
    ui::TEdit* edJuros = nullptr;
    ui::TCheckBox* chkUsarDescontoPadrao = nullptr;
    ui::TLabel* lbDesconto = nullptr;
    ui::TLabel* lbDiasDesconto = nullptr;
    ui::TEditMoeda* edDesconto = nullptr;
    ui::TEdit* edDiasDesconto = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TCheckBox* chkAgruparCliente = nullptr;
    ui::TCheckBox* chkAgruparVencimento = nullptr;
    ui::TDBGrid* grdContas = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TComboBox* cbCarteira = nullptr;
    ui::TComboBox* cbConvenio = nullptr;
    ui::TComboBox* cbPadrao = nullptr;
    ui::TEdit* edNossoNumero = nullptr;
    ui::TEdit* edLocalPagamento = nullptr;
    ui::TEdit* edEspecie = nullptr;
    ui::TComboBox* cbOrigemDoc = nullptr;
    TFrameEdicaoMemoIni* FrameEdicaoInstrucoes = nullptr;
    ui::TCheckBox* chkRegistrarAutomatico = nullptr;
    ui::TButton* btnGerar = nullptr;
    ui::TButton* btnCancelar = nullptr;

    TDMBoleto* DMBoleto() const { return FDMBoleto; }
    // The selection as the grid shows it.
    db::TClientDataSet cdsSelecao;

    void FormShow();
    void FormClose();
    void btnAdicionarClick();
    void btnGerarClick();
    void btnPesqCidadeClick();
    void edCidadeEnter();
    void edCidadeExit();
    void cbCarteiraChange();
    void cbOrigemDocChange();
    void CodigoContaChange();
    void chkAgruparClienteClick();
    void chkAgruparVencimentoClick();
    void chkUsarDescontoPadraoClick();
    void chkUsarTaxaMultaJurosPadraoClick();
    void edPercentualEditExit(ui::TEdit& Edit);

    void AdicionarSelecao();
    void LimparFiltros();
    void CarregarConfiguracoes();
    void CarregarConfiguracoesCarteira();
    void SalvarConfiguracoes();
    void SalvarConfiguracoesCarteira();

private:
    void montar();
    void mostrarSelecao();
    void habilitar(bool Valor);
    int conta() const;
    std::string chave2() const;
    // The registered wallet the boxes point at, filled where they leave it
    // open: the account's only wallet (on choosing the account), the
    // wallet's standard and agreement.
    void proporCarteira(bool Carteira);
    bool FPropondo = false;
    db::TDataSource FDSSelecao;
    TDMBoleto* FDMBoleto = nullptr;                  // owned
    TDMClientes* FDMClientes = nullptr;              // owned
    TDMCidades* FDMCidades = nullptr;                // owned
    TDMFormaPagamento* FDMFormaPagamento = nullptr;  // owned
    rtl::TDateTime FEmissao[2] = {0, 0}, FVencimento[2] = {0, 0};
    std::string FCidadeAnterior;
};

// The window for a stored sale (its number, payment method and date as the
// presets), modal; the sale's after-sale offer.
void MostrarGerarBoletoVenda(int Numero, int FormaPagamento, rtl::TDateTime Data);

// The window shown modally on its own: true, with the wallet and the range
// it generated, when it closed with boletos made.
struct TBoletosGerados {
    int Conta = 0, Padrao = 0;
    std::string Carteira, Convenio;
    int64_t Primeiro = 0, Ultimo = 0;
};
bool MostrarGerarBoleto(TBoletosGerados& Gerados);

}  // namespace quarv
