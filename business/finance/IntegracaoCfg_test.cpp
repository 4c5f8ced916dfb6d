#include "business/finance/IntegracaoBoletoCfgDialog.h"
#include "business/finance/IntegracaoPIXCfgDialog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "business/finance/ContasDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/UnitContas.h"
#include "common/BinarioDados.h"
#include "common/ContasIntegracao.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/testing/TestCertificates.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace teste_integracao_cfg {

// The company's A1 certificate stored as the parameters window stores it,
// with its password.
void GuardarCertificadoEmpresa(db::TIBDatabase& bd, const xml::teste::TCertificadoTeste& c, const std::string& senha) {
    auto tr = NovaTransacao(&bd);
    DMBinario().GuardarConteudo(c.Pkcs12, "CERT_A1", *tr);
    tr->Commit();
    TParametros(&bd).SetSenhaCertificado(senha);
}

const xml::teste::TCertificadoTeste& Certificado() {
    static const xml::teste::TCertificadoTeste c = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.Senha = "senha-a1";
        return xml::teste::GerarCertificadoTeste(o);
    }();
    return c;
}

// The PEM blocks of a text (what lies outside BEGIN/END dropped), with LF.
std::string BlocosPEM(const std::string& texto) {
    std::string r;
    bool dentro = false;
    for (std::string l : rtl::SplitString(texto, "\n")) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind("-----BEGIN", 0) == 0) dentro = true;
        if (dentro) r += l + "\n";
        if (l.rfind("-----END", 0) == 0) dentro = false;
    }
    return r;
}

std::string Comando(const std::string& cmd) {
    std::string saida;
    if (FILE* p = ::popen((cmd + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) saida.append(buf, n);
        if (::pclose(p) != 0) saida = "falhou: " + saida;
    }
    return saida;
}

unsigned Modo(const std::string& arquivo) {
    struct stat st{};
    return ::stat(arquivo.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class IntegracaoCfg : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        RegistrarIntegracaoContas();
        razaoSocial = Texto("select coalesce(RAZAOSOCIAL, '') from PARAMETROS where EMPRESA = 1");
        email = Texto("select coalesce(EMAIL, '') from PARAMETROS where EMPRESA = 1");
        Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'contas.integracao_'",
                       "delete from BINARIO where DESCRICAO = 'CERT_A1'",
                       "update PARAMETROS set RAZAOSOCIAL = 'Água & Cia. Comércio Ltda', EMAIL = "
                       "'contato@empresa.com.br'"});
        GuardarCertificadoEmpresa(*bd, Certificado(), Certificado().Senha);
        pasta = xml::teste::PastaTeste("integracao-cfg");
    }
    void TearDown() override {
        Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'contas.integracao_' or NOME = "
                       "'parametros.senhacertificado'",
                       "delete from BINARIO where DESCRICAO = 'CERT_A1'"});
        auto tr = NovaTransacao(bd);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(bd, tr.get());
        q.SQL().SetText("update PARAMETROS set RAZAOSOCIAL = :R, EMAIL = :E where EMPRESA = 1");
        q.ParamByName("R")->SetAsString(razaoSocial);
        q.ParamByName("E")->SetAsString(email);
        q.ExecQuery();
        guarda.Commit();
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    std::string Pasta(const std::string& nome) {
        const std::string p = pasta + "/" + nome;
        std::filesystem::create_directories(p);
        return p;
    }
    std::string pasta, razaoSocial, email;
    teste::TPastasTemporarias pastas;
};

// What each bank and API version shows of the boleto settings.
TEST_F(IntegracaoCfg, BoletoControlsByBankAndVersion) {
    auto* d = ui::New<TdlgIntegracaoBoletoCfg>(nullptr);
    EXPECT_EQ(d->Caption(), "Integração boleto bancário online");
    EXPECT_EQ(d->cbBancoCobranca->Items().Count(), 6);
    struct Caso {
        TBancoCobranca banco;
        int versaoPedida;
        bool versao;
        int versaoFinal;
        const char* id;       // caption, "" hidden
        bool secret;
        const char* acesso;   // caption, "" hidden
        bool gerar, carregar;
    } const casos[] = {
        {bcoNenhum, 1, false, 1, "", false, "", false, false},
        {bcoBancoBrasil, 1, false, 1, "Client &ID", true, "Developer Application Key", false, false},
        {bcoCrediSis, 1, false, 1, "", false, "Chave de acesso", false, false},
        {bcoSicoob, 1, true, 2, "Client &ID", false, "", true, false},
        {bcoSicoob, 3, true, 3, "Client &ID", false, "", true, false},
        {bcoSicredi, 1, true, 1, "Client &ID", true, "", true, true},
        {bcoSicredi, 2, true, 2, "Client &ID", true, "Access token", false, false},
        {bcoSicredi, 3, true, 2, "Client &ID", true, "Access token", false, false},
        {bcoBradesco, 2, false, 1, "Client &Key", false, "", true, true},
    };
    for (const Caso& c : casos) {
        d->SetBancoCobranca(c.banco);
        d->SetVersaoAPI(c.versaoPedida);
        const std::string s = rtl::Format("%d v%d", {static_cast<int>(c.banco), c.versaoPedida});
        EXPECT_EQ(d->edVersaoAPI->Enabled(), c.versao) << s;
        EXPECT_EQ(d->VersaoAPI(), c.versaoFinal) << s;
        EXPECT_EQ(d->edClientID->Visible(), *c.id != 0) << s;
        if (*c.id) {
            EXPECT_EQ(d->lbClientID->Caption(), c.id) << s;
        }
        EXPECT_EQ(d->edClientSecret->Visible(), c.secret) << s;
        EXPECT_EQ(d->edAccessKey->Visible(), *c.acesso != 0) << s;
        if (*c.acesso) {
            EXPECT_EQ(d->lbAccessKey->Caption(), c.acesso) << s;
        }
        EXPECT_EQ(d->btnGerarCertificados->Visible(), c.gerar) << s;
        EXPECT_EQ(d->btnCarregarCertificado->Visible(), c.carregar) << s;
    }
    // Sicoob's version cannot go below 2, even typed.
    d->SetBancoCobranca(bcoSicoob);
    d->edVersaoAPI->SetValue(1);
    EXPECT_EQ(d->VersaoAPI(), 2);
    // Switching Sicredi from 1 to 2 by the edit.
    d->SetBancoCobranca(bcoSicredi);
    d->edVersaoAPI->SetValue(1);
    EXPECT_TRUE(d->btnGerarCertificados->Visible());
    d->edVersaoAPI->SetText("2");
    EXPECT_FALSE(d->btnGerarCertificados->Visible());
    EXPECT_FALSE(d->btnCarregarCertificado->Visible());
    EXPECT_TRUE(d->edAccessKey->Visible());
    EXPECT_EQ(d->lbAccessKey->Caption(), "Access token");
    // The receiving key only for boletos linked to PIX; the secrets masked.
    EXPECT_FALSE(d->gbChavePIX->Enabled());
    EXPECT_FALSE(d->edChavePIX->Enabled());
    d->chkVinculadoPIX->SetChecked(true);
    EXPECT_TRUE(d->gbChavePIX->Enabled());
    EXPECT_TRUE(d->cbTipoChavePIX->Enabled());
    EXPECT_NE(d->edClientSecret->PasswordChar(), U'\0');
    EXPECT_NE(d->edAccessKey->PasswordChar(), U'\0');
    ui::Free(d);
}

// What each provider shows of the PIX settings.
TEST_F(IntegracaoCfg, PIXControlsByProvider) {
    auto* d = ui::New<TdlgIntegracaoPIXCfg>(nullptr);
    EXPECT_EQ(d->Caption(), "Integração PIX");
    struct Caso {
        TPSP psp;
        int versaoMaxima;
        bool chave;
        const char* id;
        const char* secret;
        const char* acesso;
        bool gerar, carregar;
    } const casos[] = {
        {pspNenhum, 1, true, "", "", "", false, false},
        {pspBancoBrasil, 2, true, "Client &ID", "Client &Secret", "Developer Application Key", false, false},
        {pspSantander, 1, true, "Consumer &ID", "Consumer &Secret", "", true, false},
        {pspItau, 1, true, "Client &ID", "Client &Secret", "Token temporário", false, false},
        {pspSicoob, 1, true, "Client &ID", "", "", true, false},
        {pspSicredi, 1, true, "Client &ID", "Client &Secret", "", true, true},
        {pspShipay, 1, false, "Client &ID", "&Secret Key", "Access Key", false, false},
        {pspPagSeguro, 1, true, "Client &ID", "Client &Secret", "", true, false},
        {pspGerenciaNet, 1, true, "Client &ID", "Client &Secret", "", false, true},
        {pspBradesco, 1, true, "Client &ID", "Client &Secret", "", true, false},
        {pspMercadoPago, 1, true, "", "", "Access &token", false, false},
        {pspCielo, 1, true, "Client &ID", "Client &Secret", "", false, false},
    };
    for (const Caso& c : casos) {
        d->SetPSP(c.psp);
        d->SetVersaoAPI(2);
        const std::string s = d->cbPSP->Text();
        EXPECT_EQ(d->VersaoAPI(), c.versaoMaxima) << s;
        EXPECT_EQ(d->edVersaoAPI->Enabled(), c.psp == pspBancoBrasil) << s;
        EXPECT_EQ(d->gbChavePIX->Enabled(), c.chave) << s;
        EXPECT_EQ(d->edClientID->Visible(), *c.id != 0) << s;
        if (*c.id) {
            EXPECT_EQ(d->lbClientID->Caption(), c.id) << s;
        }
        EXPECT_EQ(d->edClientSecret->Visible(), *c.secret != 0) << s;
        if (*c.secret) {
            EXPECT_EQ(d->lbClientSecret->Caption(), c.secret) << s;
        }
        EXPECT_EQ(d->edAccessKey->Visible(), *c.acesso != 0) << s;
        if (*c.acesso) {
            EXPECT_EQ(d->lbAccessKey->Caption(), c.acesso) << s;
        }
        EXPECT_EQ(d->btnGerarCertificados->Visible(), c.gerar) << s;
        EXPECT_EQ(d->btnCarregarCertificado->Visible(), c.carregar) << s;
    }
    ui::Free(d);
}

TEST_F(IntegracaoCfg, PixKeyTypes) {
    const std::pair<const char*, TTipoChavePIX> casos[] = {
        {"11144477735", tcpCPF},
        {"111.444.777-35", tcpCPF},
        {"11222333000181", tcpCNPJ},
        {"financeiro@empresa.com.br", tcpEmail},
        {"+5569987654321", tcpCelular},
        {"69987654321", tcpInvalida},
        {"+556998765432", tcpInvalida},
        {"123e4567-e89b-12d3-a456-426614174000", tcpAleatoria},
        {"123E4567-E89B-12D3-A456-426614174000", tcpAleatoria},
        {"123e4567e89b12d3a456426614174000", tcpInvalida},
        {"11144477736", tcpInvalida},
        {"", tcpInvalida},
    };
    for (const auto& [chave, tipo] : casos) EXPECT_EQ(TdlgIntegracaoCfg::DetectarTipoChavePIX(chave), tipo) << chave;
    auto* d = ui::New<TdlgIntegracaoPIXCfg>(nullptr);
    d->edChavePIX->SetText("+5569987654321");
    EXPECT_EQ(d->cbTipoChavePIX->Text(), "Celular");
    d->edChavePIX->SetText("financeiro@empresa.com.br");
    EXPECT_EQ(d->cbTipoChavePIX->Text(), "E-mail");
    ui::Free(d);
}

// Sicoob's files from the company's A1 certificate: the key and the
// certificate as openssl gives them, owner-only, written again without a
// question; a wrong password or a cancelled folder writes nothing.
TEST_F(IntegracaoCfg, SicoobFilesFromTheA1Certificate) {
    const std::string p12 = pasta + "/empresa.p12";
    rtl::WriteFileBytes(p12, Certificado().Pkcs12);
    const std::string senha = " -passin pass:" + Certificado().Senha;
    const std::string chaveOpenssl = BlocosPEM(Comando("openssl pkcs12 -in '" + p12 + "' -nocerts -nodes" + senha));
    const std::string certOpenssl = BlocosPEM(Comando("openssl pkcs12 -in '" + p12 + "' -nokeys -clcerts" + senha));
    ASSERT_NE(chaveOpenssl.find("PRIVATE KEY"), std::string::npos) << chaveOpenssl;

    auto* d = ui::New<TdlgIntegracaoBoletoCfg>(nullptr);
    d->SetBancoCobranca(bcoSicoob);
    const std::string destino = Pasta("sicoob");
    for (int vez = 0; vez < 2; ++vez) {
        dialogs->ExpectFile(ui::TDialogKind::Folder, {destino});
        dialogs->ExpectMessage("Certificados gerados com sucesso", ui::mrOk, ui::mtInformation);
        d->btnGerarCertificados->Click();
        const std::string chave = destino + "/SicoobChavePrivada.key", cert = destino + "/SicoobCertificado.pem";
        EXPECT_EQ(BlocosPEM(rtl::ReadFileBytes(chave)), chaveOpenssl);
        EXPECT_EQ(BlocosPEM(rtl::ReadFileBytes(cert)), certOpenssl);
        EXPECT_EQ(Modo(chave), 0600u);
        EXPECT_EQ(Modo(cert), 0600u);
        EXPECT_NE(rtl::ReadFileBytes(chave).find("\r\n"), std::string::npos);
    }
    EXPECT_EQ(BlocosPEM(d->ChavePrivada()), chaveOpenssl);
    EXPECT_EQ(d->Certificado().find("\n", 0), d->Certificado().find("\r\n") + 1) << "CR LF line breaks";

    // Cancelling the folder keeps what was taken and writes nothing.
    const std::string outra = Pasta("cancelada");
    dialogs->ExpectFile(ui::TDialogKind::Folder, {});
    d->btnGerarCertificados->Click();
    EXPECT_TRUE(rtl::FindFiles(outra).empty());

    // PIX: Bradesco writes the certificate only (the key stays in the
    // dialog); Santander takes the certificate without asking for a folder.
    auto* x = ui::New<TdlgIntegracaoPIXCfg>(nullptr);
    x->SetPSP(pspBradesco);
    const std::string bradesco = Pasta("bradesco");
    dialogs->ExpectFile(ui::TDialogKind::Folder, {bradesco});
    dialogs->ExpectMessage("Certificados gerados com sucesso", ui::mrOk);
    x->btnGerarCertificados->Click();
    EXPECT_EQ(rtl::FindFiles(bradesco), std::vector<std::string>{"BradescoCertificado.pem"});
    EXPECT_EQ(BlocosPEM(x->ChavePrivada()), chaveOpenssl);
    x->SetPSP(pspSantander);
    x->SetCertificado("");
    x->SetChavePrivada("");
    dialogs->ExpectMessage("Certificados gerados com sucesso", ui::mrOk);
    x->btnGerarCertificados->Click();
    EXPECT_EQ(BlocosPEM(x->Certificado()), certOpenssl);
    EXPECT_TRUE(x->ChavePrivada().empty());
    ui::Free(x);

    // A wrong password: the certificate layer's message, no file, no folder asked.
    TParametros(bd).SetSenhaCertificado("errada");
    auto* e = ui::New<TdlgIntegracaoBoletoCfg>(nullptr);
    e->SetBancoCobranca(bcoBradesco);
    dialogs->ExpectMessage("Senha do certificado digital incorreta", ui::mrOk);
    e->btnGerarCertificados->Click();
    EXPECT_TRUE(e->ChavePrivada().empty());
    EXPECT_EQ(dialogs->Pending(), 0u);
    ui::Free(e);
    ui::Free(d);
}

// Sicredi's request: a 2048-bit key and a request signed with SHA-256 with
// the subject of the cooperative's API, both owner-only; a second
// generation asks before overwriting; the three files loaded replace them.
TEST_F(IntegracaoCfg, SicrediKeyAndRequest) {
    auto* d = ui::New<TdlgIntegracaoPIXCfg>(nullptr);
    d->SetPSP(pspSicredi);
    const std::string destino = Pasta("sicredi");
    dialogs->ExpectInput("Informe o e-mail do associado a ser gerado no certificado CSR", "associado@empresa.com.br");
    dialogs->ExpectFile(ui::TDialogKind::Folder, {destino});
    dialogs->ExpectMessage("Certificados gerados com sucesso", ui::mrOk);
    d->btnGerarCertificados->Click();
    ASSERT_EQ(dialogs->Pending(), 0u);
    const std::string chave = destino + "/SicrediChavePrivada.key", csr = destino + "/SicrediCertificado.csr";
    EXPECT_EQ(Modo(chave), 0600u);
    EXPECT_EQ(Modo(csr), 0600u);
    const std::string assunto = Comando("openssl req -in '" + csr + "' -verify -noout -subject -nameopt RFC2253");
    EXPECT_NE(assunto.find("verify OK"), std::string::npos) << assunto;
    EXPECT_NE(assunto.find("emailAddress=associado@empresa.com.br,CN=api-pix-AguaCiaComercioLtda,OU=API PIX "
                           "Sicredi,O=Confederacao Interestadual das Cooperativas Ligadas ao Sicredi,L=Porto Alegre,"
                           "ST=Rio Grande do Sul,C=BR"),
              std::string::npos)
        << assunto;
    EXPECT_NE(Comando("openssl req -in '" + csr + "' -noout -text").find("sha256WithRSAEncryption"), std::string::npos);
    const std::string texto = Comando("openssl pkey -in '" + chave + "' -noout -text");
    EXPECT_NE(texto.find("2048 bit"), std::string::npos) << texto;
    EXPECT_NE(texto.find("publicExponent: 65537"), std::string::npos) << texto;
    EXPECT_EQ(BlocosPEM(d->CertificadoCSR()), BlocosPEM(rtl::ReadFileBytes(csr)));
    const std::string chaveGerada = d->ChavePrivada();

    // Again: overwriting the key accepted, the request refused: nothing changes.
    dialogs->ExpectMessage("Chave privada já foi criada. Deseja sobrescrever?", ui::mrYes, ui::mtConfirmation);
    dialogs->ExpectMessage("Certificado CSR já foi gerado. Deseja sobrescrever?", ui::mrNo, ui::mtConfirmation);
    d->btnGerarCertificados->Click();
    EXPECT_EQ(d->ChavePrivada(), chaveGerada);

    // The three files loaded: the bank's certificate among them.
    const std::string outros = Pasta("sicredi-carregados");
    rtl::WriteFileBytes(outros + "/outra.key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    rtl::WriteFileBytes(outros + "/outro.csr", "-----BEGIN CERTIFICATE REQUEST-----\nBBBB\n-----END CERTIFICATE REQUEST-----\n");
    rtl::WriteFileBytes(outros + "/banco.pem", Certificado().CertPem);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {outros + "/outra.key"});
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {outros + "/outro.csr"});
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {outros + "/banco.pem"});
    d->btnCarregarCertificado->Click();
    EXPECT_EQ(d->ChavePrivada(), "-----BEGIN PRIVATE KEY-----\r\nAAAA\r\n-----END PRIVATE KEY-----\r\n");
    EXPECT_EQ(d->CertificadoCSR(),
              "-----BEGIN CERTIFICATE REQUEST-----\r\nBBBB\r\n-----END CERTIFICATE REQUEST-----\r\n");
    EXPECT_EQ(BlocosPEM(d->Certificado()), BlocosPEM(Certificado().CertPem));
    // A cancelled dialog skips only its own file.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {});
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {});
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {outros + "/outra.key"});
    d->btnCarregarCertificado->Click();
    EXPECT_NE(d->CertificadoCSR().find("BBBB"), std::string::npos);
    EXPECT_NE(d->Certificado().find("AAAA"), std::string::npos);

    // GerenciaNet's PKCS#12 kept as its bytes, Base64-encoded; both extensions offered.
    d->SetPSP(pspGerenciaNet);
    const std::string p12 = outros + "/gerencianet.p12";
    rtl::WriteFileBytes(p12, Certificado().Pkcs12);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {p12});
    d->btnCarregarCertificado->Click();
    EXPECT_EQ(rtl::Base64Decode(d->Certificado()), Certificado().Pkcs12);
    const auto mostrados = dialogs->Shown();
    ASSERT_FALSE(mostrados.empty());
    EXPECT_EQ(mostrados.back().Text, "Selecione o certificado P12 / PFX disponibilizado pelo prestador");
    ui::Free(d);
}

// From the accounts register: the full-access check, the bank proposed by
// the account's number, the settings of the wallet stored on OK (secrets
// sealed), nothing on cancel, the new values shown at the next opening.
TEST_F(IntegracaoCfg, StoredThroughTheAccounts) {
    Executar(*bd, {"delete from CARTEIRAS_BANCARIAS where CODIGO = 7701", "delete from CONTAS where CODIGO = 7701",
                   "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values (7701, 1, 'B', '77-1', '756')",
                   "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO) values (7701, '1', 1, "
                   "'123456')"});
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "7701"));
    ASSERT_EQ(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger(), 7701);
    Usuario.Master = 0;
    EXPECT_THROW(
        {
            try {
                dm->ConfigurarIntegracaoBoleto();
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Usuário sem permissão para esta operação");
                throw;
            }
        },
        rtl::Exception);
    EXPECT_THROW(dm->ConfigurarIntegracaoPIX(), rtl::Exception);
    Usuario.Master = 1;
    const std::string prefixo = "contas.integracao_boleto.7701_1_1_123456.";
    dialogs->ExpectModal("dlgIntegracaoBoletoCfg", [](ui::TCustomForm& f) {
        auto& d = static_cast<TdlgIntegracaoBoletoCfg&>(f);
        EXPECT_EQ(d.BancoCobranca(), bcoSicoob) << "proposed by the bank number 756";
        EXPECT_EQ(d.VersaoAPI(), 2);
        EXPECT_EQ(d.Timeout(), 5000);
        d.edTimeout->SetValue(7000);
        d.edClientID->SetText("cliente-sicoob");
        d.SetChavePrivada("-----BEGIN PRIVATE KEY-----\r\nSEGREDO-CHAVE\r\n-----END PRIVATE KEY-----");
        d.btnOk->Click();
    });
    dialogs->ExpectMessage("Configurações salvas", ui::mrOk, ui::mtInformation);
    // Through the accounts window's button.
    auto* janela = ui::New<TFormContas>(nullptr, dm.get(), false);
    janela->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "7701"));
    janela->btnIntegracaoBoleto->Click();
    ASSERT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = '" + prefixo + "timeout'"), "7000");
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = '" + prefixo + "psp'"), "3");
    EXPECT_EQ(Texto("select count(*) from CONFIGURACAO where VALOR containing 'SEGREDO-CHAVE'"), "0");
    EXPECT_EQ(Texto("select count(*) from CONFIGURACAO where NOME = '" + prefixo + "chave_privada'"), "1");

    // Cancelled: nothing written; reopened: the stored values.
    dialogs->ExpectModal("dlgIntegracaoBoletoCfg", [](ui::TCustomForm& f) {
        auto& d = static_cast<TdlgIntegracaoBoletoCfg&>(f);
        EXPECT_EQ(d.Timeout(), 7000);
        EXPECT_NE(d.ChavePrivada().find("SEGREDO-CHAVE"), std::string::npos);
        d.edTimeout->SetValue(9000);
        d.btnCancelar->Click();
    });
    dm->ConfigurarIntegracaoBoleto();
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = '" + prefixo + "timeout'"), "7000");

    dialogs->ExpectModal("dlgIntegracaoPIXCfg", [](ui::TCustomForm& f) {
        auto& d = static_cast<TdlgIntegracaoPIXCfg&>(f);
        EXPECT_EQ(d.PSP(), pspSicoob);
        EXPECT_EQ(d.Expiracao(), 3600);
        d.SetPSP(pspBancoBrasil);
        d.SetVersaoAPI(2);
        d.edClientSecret->SetText("SEGREDO-PIX-1");
        d.edAccessKey->SetText("SEGREDO-PIX-2");
        d.edChavePIX->SetText("11222333000181");
        d.btnOk->Click();
    });
    dialogs->ExpectMessage("Configurações salvas", ui::mrOk, ui::mtInformation);
    janela->btnIntegracaoPIX->Click();
    ASSERT_EQ(dialogs->Pending(), 0u);
    ui::Free(janela);
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'contas.integracao_pix.7701.psp'"), "1");
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'contas.integracao_pix.7701.versao_api'"), "2");
    EXPECT_EQ(Texto("select count(*) from CONFIGURACAO where VALOR containing 'SEGREDO-PIX'"), "0");
    const auto pix = GetConfiguracaoPIX(7701, bd);
    EXPECT_EQ(pix->ClientSecret, "SEGREDO-PIX-1");
    EXPECT_EQ(pix->AccessKey, "SEGREDO-PIX-2");
    EXPECT_EQ(pix->ChavePIX, "11222333000181");
    Usuario.Master = 0;
    Executar(*bd, {"delete from CARTEIRAS_BANCARIAS where CODIGO = 7701", "delete from CONTAS where CODIGO = 7701"});
}

}  // namespace teste_integracao_cfg

#ifdef QUARV_TESTE_QT
namespace teste_integracao_cfg {

class IntegracaoCfgJanela : public ui::qt::QtUiTest {};

TEST_F(IntegracaoCfgJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    auto* b = ui::New<TdlgIntegracaoBoletoCfg>(nullptr);
    b->SetBancoCobranca(bcoBancoBrasil);
    b->SetVinculadoPIX(true);
    MostrarConferirELiberar(b, "dlgIntegracaoBoletoCfg");
    auto* p = ui::New<TdlgIntegracaoPIXCfg>(nullptr);
    p->SetPSP(pspBancoBrasil);
    MostrarConferirELiberar(p, "dlgIntegracaoPIXCfg");
    RegistrarBancoPrincipal({});
}

}  // namespace teste_integracao_cfg
#endif
