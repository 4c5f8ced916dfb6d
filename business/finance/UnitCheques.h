#pragma once
// "Cheques": the cheque register window. Issued cheques show their account
// and their links to payments and person-account entries; received ones
// their issuer, bank account and client. A cheque reader on a serial port
// fills the received cheque from its CMC-7 line.
#include "framework/UnitMCadastro.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TDBValueComboBox;
class TPanel;
class TSpeedButton;
class TSpinEdit;
class TTabSheet;
class TTimer;
}  // namespace ui

namespace quarv {

struct TTela;

class TDMCheques;

class TFormCheques : public TFormMCadastro {
public:
    explicit TFormCheques(ui::TComponent* AOwner);
    TFormCheques(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBValueComboBox* cbTipo = nullptr;
    ui::TDBValueComboBox* cbSituacao = nullptr;
    ui::TDBEdit* edNumLancto = nullptr;
    ui::TDBEdit* edDataSituacao = nullptr;
    ui::TDBEdit* edNumCheque = nullptr;
    ui::TDBEdit* edDataEmissao = nullptr;
    ui::TDBEdit* edDataVencto = nullptr;
    ui::TDBEdit* edControle = nullptr;
    ui::TDBEdit* edValor = nullptr;
    ui::TDBEdit* edJuros = nullptr;
    ui::TDBEdit* edDesconto = nullptr;
    ui::TDBEdit* edValorTotal = nullptr;
    ui::TDBEdit* edTelefone = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    // The issued cheque.
    ui::TPanel* pnEmitido = nullptr;
    ui::TDBEdit* edConta = nullptr;
    ui::TDBEdit* edNumConta = nullptr;
    ui::TDBEdit* edFavorecido = nullptr;
    ui::TSpinEdit* edFolha = nullptr;
    ui::TButton* btnImprimir = nullptr;
    // The received cheque.
    ui::TPanel* pnRecebido = nullptr;
    ui::TDBEdit* edEmitente = nullptr;
    ui::TDBEdit* edNomeEmitente = nullptr;
    ui::TDBEdit* edDataEntrada = nullptr;
    ui::TDBEdit* edNumBanco = nullptr;
    ui::TDBEdit* edNomeBanco = nullptr;
    ui::TDBEdit* edAgencia = nullptr;
    ui::TDBEdit* edContaEmit = nullptr;
    ui::TDBEdit* edCliente = nullptr;
    ui::TDBEdit* edNomeCliente = nullptr;
    ui::TSpeedButton* btnCalcularJuros = nullptr;
    ui::TButton* btnLeitora = nullptr;
    // The links.
    ui::TTabSheet* TSAssociacoes = nullptr;
    ui::TDBGrid* grdPagamentos = nullptr;
    ui::TDBGrid* grdFichaPessoa = nullptr;
    ui::TButton* btnAssociarPagamento = nullptr;
    ui::TButton* btnDesassociarPagamento = nullptr;
    ui::TButton* btnAssociarFicha = nullptr;
    ui::TButton* btnDesassociarFicha = nullptr;
    db::TDataSource dsPagamentos, dsFichaPessoa;
    ui::TTimer* tmrLeitora = nullptr;
    bool PortaAberta = false;

    TDMCheques* DMCheques() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormShow(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void BtGravarClick(ui::TObject* Sender) override;
    void BtDesistirClick(ui::TObject* Sender) override;
    // One tick of the reader's timer.
    void tmrLeitoraTimer();
    // "Obter dados da leitora de cheques (F4)".
    void btnLeitoraClick();

private:
    void montar();
    void reiniciarLeitora();
};

// The cheques' window while the main menu's "Cadastro1" is visible.
const TTela* ClasseFormCheques();

}  // namespace quarv
