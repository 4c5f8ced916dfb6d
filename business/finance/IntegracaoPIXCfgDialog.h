#pragma once
// "Integração PIX": the PIX charges of one account: the provider (PSP)
// whose API creates them, the API version, the charge's lifetime, the
// time-out, the receiving key and the credentials the provider demands,
// with the certificate material each provider requires (from the company's
// A1 certificate, a key and signing request for Sicredi, or files the
// provider handed out).
#include <string>

#include "business/finance/IntegracaoBoletoCfgDialog.h"

namespace quarv {

class TdlgIntegracaoPIXCfg : public TdlgIntegracaoCfg {
public:
    explicit TdlgIntegracaoPIXCfg(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbPSP = nullptr;
    ui::TComboBox* cbPSP = nullptr;
    ui::TLabel* lbExpiracao = nullptr;
    ui::TSpinEdit* edExpiracao = nullptr;

    int CodigoConta = 0;   // kept, not edited

    TPSP PSP() const;
    void SetPSP(TPSP v);
    int Expiracao() const;
    void SetExpiracao(int v);

    void FormShow();
    void btnGerarCertificadosClick();
    void btnCarregarCertificadoClick();

protected:
    void AtualizarControles() override;
};

// The PIX settings of the register's current account: read, shown, stored
// on OK with "Configurações salvas".
void ConfigurarIntegracaoPIXConta(TDMContas& Contas);
// Makes the accounts register open these dialogs.
void RegistrarIntegracaoContas();

}  // namespace quarv
