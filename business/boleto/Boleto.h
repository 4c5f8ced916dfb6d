#pragma once
// "Boletos bancários": the register window of one stored boleto with the
// receivables it settles, and its operations (generation, print, e-mail,
// the bank's online services, the PIX text); and the document that prints
// the boletos of an order once the operation that made them is done.
#include "business/finance/Documento.h"
#include "framework/UnitMCadastro1xNQUARV.h"

namespace ui {
class TButton;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TDBValueComboBox;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMBoleto;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormBoleto : public TFormMCadastro1xNQUARV {
public:
    explicit TFormBoleto(ui::TComponent* AOwner);
    TFormBoleto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormBoleto() override;

    TframeEdicaoCampoEstrangeiroLabelTop* FrameConta = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FramePagador = nullptr;
    ui::TDBEdit* edLocalPagamento = nullptr;
    ui::TDBEdit* edEmailEnviado = nullptr;   // when the boleto was mailed under its number
    ui::TDBComboBox* cbCarteira = nullptr;
    ui::TDBValueComboBox* cbPadrao = nullptr;
    ui::TDBComboBox* cbConvenio = nullptr;
    ui::TDBValueComboBox* cbSituacao = nullptr;
    ui::TDBMemo* mmInstrucoes = nullptr;
    ui::TGroupBox* gbEndereco = nullptr;
    ui::TButton* btnPesquisarEndereco = nullptr;
    ui::TButton* btnAdicionarEndereco = nullptr;
    ui::TButton* btnGerarBoletos = nullptr;
    ui::TButton* btnImprimir = nullptr;
    ui::TButton* btnEnviarEmail = nullptr;
    ui::TButton* btnRegistrarOnline = nullptr;
    ui::TButton* btnConsultarOnline = nullptr;
    ui::TButton* btnBaixarOnline = nullptr;
    ui::TButton* btnCopiarQrCode = nullptr;
    ui::TLabel* lbTitulosVinculados = nullptr;
    ui::TLabel* lbTotalAmortizacao = nullptr;
    ui::TEdit* edTotalAmortizacao = nullptr;

    TDMBoleto* DMBoleto() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

    void btnGerarBoletosClick();
    // The current boleto on the user's form kind, previewed.
    void btnImprimirClick();
    void btnEnviarEmailClick();
    // The linked receivables' total, red when it differs from the value.
    void AtualizarAmortizacao();
    void ContaAlterada();

private:
    void montar();
    bool FSomandoAmortizacao = false;
};

// Prints, while its flag is set, every boleto linked to the receivables of
// the order (nothing, and no message, when there is none).
class TBoleto : public TDocumento {
public:
    std::string NomeClasse() const override { return "TBoleto"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The register in the main menu ("&Boletos...") and the document of the
// orders' print list.
void RegistrarTelaBoleto();

}  // namespace quarv
