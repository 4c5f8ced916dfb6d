#include "business/finance/IntegracaoPIXCfgDialog.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "business/finance/ContasDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TdlgIntegracaoPIXCfg::TdlgIntegracaoPIXCfg(ui::TComponent* AOwner) : TdlgIntegracaoCfg(AOwner) {
    SetName("dlgIntegracaoPIXCfg");
    SetCaption("Integração PIX");
    SetClientWidth(460);
    SetClientHeight(464);
    DisporPainel(444, 412);
    ui::TWinControl* p = pnlDialog;
    lbPSP = ui::Place<ui::TLabel>(p, this, "lbPSP", 8, 8, 120, 13, "&PSP");
    cbPSP = ui::Place<ui::TComboBox>(p, this, "cbPSP", 8, 24, 200, 21);
    cbPSP->SetStyle(ui::csDropDownList);
    for (const char* s : {"(nenhum)", "Banco do Brasil", "Santander", "Itaú", "Sicoob", "Sicredi", "Shipay",
                          "PagSeguro", "GerenciaNet", "Bradesco", "Mercado Pago", "Cielo"})
        cbPSP->Items().Add(s);
    cbPSP->SetItemIndex(pspNenhum);
    cbPSP->OnChange = [this](ui::TObject*) { AtualizarControles(); };
    lbExpiracao = ui::Place<ui::TLabel>(p, this, "lbExpiracao", 224, 8, 200, 13, "&Tempo de vida da cobrança");
    edExpiracao = ui::Place<ui::TSpinEdit>(p, this, "edExpiracao", 224, 24, 80, 21);
    edExpiracao->SetMinValue(0);
    edExpiracao->SetMaxValue(31536000);
    edExpiracao->SetValue(3600);
    ui::Place<ui::TLabel>(p, this, "lbExpiracaoUnidade", 308, 28, 20, 13, "s");
    DisporComuns(54);
    btnGerarCertificados->OnClick = [this](ui::TObject*) { MostrandoErro([this] { btnGerarCertificadosClick(); }); };
    btnCarregarCertificado->OnClick = [this](ui::TObject*) {
        MostrandoErro([this] { btnCarregarCertificadoClick(); });
    };
    OnShow = [this](ui::TObject*) { FormShow(); };
    AtualizarControles();
}

TPSP TdlgIntegracaoPIXCfg::PSP() const { return static_cast<TPSP>(std::max(0, cbPSP->ItemIndex())); }
void TdlgIntegracaoPIXCfg::SetPSP(TPSP v) {
    cbPSP->SetItemIndex(v);
    AtualizarControles();
}
int TdlgIntegracaoPIXCfg::Expiracao() const { return edExpiracao->Value(); }
void TdlgIntegracaoPIXCfg::SetExpiracao(int v) { edExpiracao->SetValue(v); }

void TdlgIntegracaoPIXCfg::FormShow() {
    AtualizarControles();
    if (edExpiracao->CanFocus()) edExpiracao->SetFocus();
}

void TdlgIntegracaoPIXCfg::AtualizarControles() {
    const TPSP p = PSP();
    lbVersaoAPI->SetEnabled(p == pspBancoBrasil);
    edVersaoAPI->SetEnabled(p == pspBancoBrasil);
    LimitarVersaoAPI(1, p == pspBancoBrasil ? 2 : 1);
    gbChavePIX->SetEnabled(p != pspShipay);
    const bool id = p != pspNenhum && p != pspMercadoPago;
    lbClientID->SetVisible(id);
    edClientID->SetVisible(id);
    lbClientID->SetCaption(p == pspSantander ? "Consumer &ID" : "Client &ID");
    const bool secret = p != pspNenhum && p != pspSicoob && p != pspMercadoPago;
    lbClientSecret->SetVisible(secret);
    edClientSecret->SetVisible(secret);
    lbClientSecret->SetCaption(p == pspShipay      ? "&Secret Key"
                               : p == pspSantander ? "Consumer &Secret"
                                                   : "Client &Secret");
    const char* acesso = p == pspBancoBrasil   ? "Developer Application Key"
                         : p == pspItau        ? "Token temporário"
                         : p == pspShipay      ? "Access Key"
                         : p == pspMercadoPago ? "Access &token"
                                               : nullptr;
    lbAccessKey->SetVisible(acesso != nullptr);
    edAccessKey->SetVisible(acesso != nullptr);
    if (acesso) lbAccessKey->SetCaption(acesso);
    btnGerarCertificados->SetVisible(p == pspSantander || p == pspSicoob || p == pspSicredi || p == pspPagSeguro ||
                                     p == pspBradesco);
    btnCarregarCertificado->SetVisible(p == pspSicredi || p == pspGerenciaNet);
}

void TdlgIntegracaoPIXCfg::btnGerarCertificadosClick() {
    bool gerou = false;
    switch (PSP()) {
        case pspSantander: {
            std::string chave, certificado;
            AbrirCertificadoA1(chave, certificado);
            SetCertificado(certificado);
            gerou = true;
            break;
        }
        case pspSicoob: gerou = ExtrairCertificadoA1("SicoobCertificado.pem", "SicoobChavePrivada.key"); break;
        case pspSicredi: gerou = GerarChaveCSRSicredi(); break;
        case pspPagSeguro: gerou = ExtrairCertificadoA1("PagSeguroCertificado.pem", "PagSeguroChavePrivada.key"); break;
        case pspBradesco: gerou = ExtrairCertificadoA1("BradescoCertificado.pem", ""); break;
        default: break;
    }
    if (gerou) ui::MessageDlg("Certificados gerados com sucesso", ui::mtInformation, ui::mbOK);
}

void TdlgIntegracaoPIXCfg::btnCarregarCertificadoClick() {
    std::string texto;
    if (PSP() == pspSicredi) {
        if (CarregarArquivoTexto("Selecione o arquivo da chave privada (*.key) gerada",
                                 "Arquivo KEY (*.key)|*.key|Todos os arquivos (*.*)|*.*", texto))
            SetChavePrivada(texto);
        if (CarregarArquivoTexto("Selecione o certificado CSR gerado",
                                 "Arquivo CSR (*.csr)|*.csr|Todos os arquivos (*.*)|*.*", texto))
            SetCertificadoCSR(texto);
        if (CarregarArquivoTexto("Selecione o certificado disponibilizado pelo banco",
                                 "Arquivo PEM (*.pem)|*.pem|Todos os arquivos (*.*)|*.*", texto))
            SetCertificado(texto);
    } else if (PSP() == pspGerenciaNet) {
        // A PKCS#12 is binary: its bytes are kept Base64-encoded, unharmed.
        ui::TOpenDialog d;
        d.Title = "Selecione o certificado P12 / PFX disponibilizado pelo prestador";
        d.Filter = "Certificado digital (*.p12;*.pfx)|*.p12;*.pfx|Todos os arquivos (*.*)|*.*";
        d.FileMustExist = true;
        if (d.Execute()) SetCertificado(rtl::Base64Encode(rtl::ReadFileBytes(d.FileName)));
    }
}

void ConfigurarIntegracaoPIXConta(TDMContas& dm) {
    const int codigo = dm.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    std::unique_ptr<TdlgIntegracaoPIXCfg, void (*)(ui::TComponent*)> dlg(ui::New<TdlgIntegracaoPIXCfg>(nullptr),
                                                                       ui::Free);
    dlg->CodigoConta = codigo;
    std::unique_ptr<TConfiguracaoPIX> cfg = GetConfiguracaoPIX(codigo);
    dlg->SetPSP(cfg->PSP);
    dlg->SetVersaoAPI(cfg->VersaoAPI);
    dlg->SetExpiracao(cfg->Expiracao);
    dlg->SetTimeout(cfg->Timeout);
    dlg->SetChavePIX(cfg->ChavePIX);
    dlg->SetClientID(cfg->ClientID);
    dlg->SetClientSecret(cfg->ClientSecret);
    dlg->SetAccessKey(cfg->AccessKey);
    dlg->SetChavePrivada(cfg->ChavePrivada);
    dlg->SetCertificado(cfg->Certificado);
    dlg->SetCertificadoCSR(cfg->CertificadoCSR);
    if (cfg->PSP == pspNenhum) dlg->SetPSP(PSPDoNumero(dm.TabelaPrincipal.FieldByName("NUMBANCO")->AsString()));
    if (dlg->ShowModal() != ui::mrOk) return;
    cfg->SetPSP(dlg->PSP());
    cfg->SetVersaoAPI(dlg->VersaoAPI());
    cfg->SetExpiracao(dlg->Expiracao());
    cfg->SetTimeout(dlg->Timeout());
    cfg->SetChavePIX(dlg->ChavePIX());
    cfg->SetClientID(dlg->ClientID());
    cfg->SetClientSecret(dlg->ClientSecret());
    cfg->SetAccessKey(dlg->AccessKey());
    cfg->SetChavePrivada(dlg->ChavePrivada());
    cfg->SetCertificado(dlg->Certificado());
    cfg->SetCertificadoCSR(dlg->CertificadoCSR());
    cfg->Gravar(codigo);
    ui::MessageDlg("Configurações salvas", ui::mtInformation, ui::mbOK);
}

void RegistrarIntegracaoContas() {
    RegistrarDialogosIntegracaoConta({ConfigurarIntegracaoBoletoConta, ConfigurarIntegracaoPIXConta});
}

}  // namespace quarv
