#pragma once
// "Integração boleto bancário online": the online registration of the
// boletos of one wallet of an account (the bank's service, API version,
// time-out, the PIX key of boletos with a QR code and the credentials), and
// the certificate material the banks ask for: the key and certificate of
// the company's A1 certificate as PEM files, or, for Sicredi, a new key
// pair with its signing request. The PIX settings dialog shares the key
// detection and both certificate steps (TdlgIntegracaoCfg).
//
// The credentials never reach a log; key files are written owner-only.
#include <string>

#include "common/ContasIntegracao.h"
#include "framework/UnitMDialogo.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TSpinEdit;
}  // namespace ui

namespace quarv {

// The PIX key types, as the type combo shows them.
enum TTipoChavePIX { tcpInvalida, tcpCPF, tcpCNPJ, tcpEmail, tcpCelular, tcpAleatoria };

// What the boleto and PIX settings dialogs share: the API version, the
// time-out, the receiving key with its type, the credentials and the
// certificate buttons, and the key, certificate and request they hold.
class TdlgIntegracaoCfg : public TdlgModelo {
public:
    explicit TdlgIntegracaoCfg(ui::TComponent* AOwner);

    ui::TLabel* lbVersaoAPI = nullptr;
    ui::TSpinEdit* edVersaoAPI = nullptr;
    ui::TLabel* lbTimeout = nullptr;
    ui::TSpinEdit* edTimeout = nullptr;
    ui::TLabel* lbTimeoutUnidade = nullptr;
    ui::TGroupBox* gbChavePIX = nullptr;
    ui::TLabel* lbChavePIX = nullptr;
    ui::TEdit* edChavePIX = nullptr;
    ui::TLabel* lbTipoChavePIX = nullptr;
    ui::TComboBox* cbTipoChavePIX = nullptr;
    ui::TLabel* lbClientID = nullptr;
    ui::TEdit* edClientID = nullptr;
    ui::TLabel* lbClientSecret = nullptr;
    ui::TEdit* edClientSecret = nullptr;
    ui::TLabel* lbAccessKey = nullptr;
    ui::TEdit* edAccessKey = nullptr;
    ui::TButton* btnGerarCertificados = nullptr;
    ui::TButton* btnCarregarCertificado = nullptr;

    int VersaoAPI() const;
    void SetVersaoAPI(int v);
    int Timeout() const;
    void SetTimeout(int v);
    std::string ChavePIX() const;
    void SetChavePIX(const std::string& v);
    std::string ClientID() const;
    void SetClientID(const std::string& v);
    std::string ClientSecret() const;
    void SetClientSecret(const std::string& v);
    std::string AccessKey() const;
    void SetAccessKey(const std::string& v);
    const std::string& ChavePrivada() const { return FChavePrivada; }
    void SetChavePrivada(std::string v) { FChavePrivada = std::move(v); }
    const std::string& Certificado() const { return FCertificado; }
    void SetCertificado(std::string v) { FCertificado = std::move(v); }
    const std::string& CertificadoCSR() const { return FCertificadoCSR; }
    void SetCertificadoCSR(std::string v) { FCertificadoCSR = std::move(v); }

    // The type of a PIX key: a valid CPF, else a valid CNPJ, else an e-mail
    // address, else "+55" and 14 characters a mobile number, else a GUID a
    // random key; else invalid.
    static TTipoChavePIX DetectarTipoChavePIX(const std::string& Chave);
    // The company's A1 certificate opened with its password: its key and
    // certificate (PEM, CR LF) held, then written into the folder the user
    // chooses under the names given (an empty name writes nothing). False
    // when the folder is not chosen; the certificate layer's error raised.
    bool ExtrairCertificadoA1(const std::string& ArquivoCertificado, const std::string& ArquivoChave);
    // A new 2048-bit key and a signing request for Sicredi's API, written as
    // "SicrediChavePrivada.key" and "SicrediCertificado.csr" into the
    // folder chosen. False when an overwrite is refused or no folder chosen.
    bool GerarChaveCSRSicredi();

protected:
    // Refreshes the controls by the chosen bank or provider.
    virtual void AtualizarControles() = 0;
    void edChavePIXChange();
    // The API version's allowed range, the value kept within it.
    void LimitarVersaoAPI(int Minimo, int Maximo);
    // The company's A1 certificate, opened (the certificate layer's errors).
    static void AbrirCertificadoA1(std::string& ChavePem, std::string& CertificadoPem);
    // A text file chosen in an open dialog, its line breaks made CR LF;
    // false when cancelled.
    static bool CarregarArquivoTexto(const std::string& Titulo, const std::string& Filtro, std::string& Texto);
    // Lays out the shared controls from the top given; returns the next top.
    int DisporComuns(int Topo);
    bool FAtualizando = false;

private:
    std::string FChavePrivada, FCertificado, FCertificadoCSR;
};

class TdlgIntegracaoBoletoCfg : public TdlgIntegracaoCfg {
public:
    explicit TdlgIntegracaoBoletoCfg(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbBancoCobranca = nullptr;
    ui::TComboBox* cbBancoCobranca = nullptr;
    ui::TCheckBox* chkVinculadoPIX = nullptr;

    // The wallet the dialog was opened for (kept, not edited).
    int CodigoConta = 0;
    std::string Carteira, Convenio;
    int Padrao = 0;

    TBancoCobranca BancoCobranca() const;
    void SetBancoCobranca(TBancoCobranca v);
    bool VinculadoPIX() const;
    void SetVinculadoPIX(bool v);

    void FormShow();
    void btnGerarCertificadosClick();
    void btnCarregarCertificadoClick();

protected:
    void AtualizarControles() override;
};

// The bank proposed for an account's bank number (NUMBANCO read as an
// integer): Banco do Brasil, CrediSis, Sicoob, Sicredi and Bradesco.
TBancoCobranca BancoCobrancaDoNumero(const std::string& NumBanco);
// Likewise the PIX provider: Banco do Brasil, Santander, Bradesco, Itaú,
// Sicredi and Sicoob.
TPSP PSPDoNumero(const std::string& NumBanco);
class TDMContas;
// The online boleto settings of the register's current wallet (the bank
// proposed by the account's number when none is stored): read, shown,
// stored on OK with "Configurações salvas"; nothing on cancel.
void ConfigurarIntegracaoBoletoConta(TDMContas& Contas);

// Text with its line breaks made CR LF.
std::string QuebrasCRLF(const std::string& Texto);

}  // namespace quarv
