/*
 * Tests the About window against a local server that plays the version service, and in one test
 * against a real test database. SetUp writes the key and settings files and defines two routes:
 * one offers a version, the other serves the download. Tests queue the dialogs they expect, click,
 * and then check the captions, the captured request body and that nothing was handed over or left
 * behind. Usuario and the menu registrations are global, so the tests that change them reset them
 * at the end.
 */
#include "common/UnitSobre.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "common/BackupTeste.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace rtl;

namespace {

// The version service offering a newer version whose download carries no
// signature, and a public key the download would have to match.
class JanelaSobre : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        // A new Ed25519 key pair for each test. Only the public half is written to disk; the
        // private half is freed when SetUp ends.
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
        std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_PUBKEY(b.get(), k.get());
        char* p = nullptr;
        // The pointer leads into the BIO's own buffer, so the bytes are copied to a string while b
        // is still alive.
        const long n = BIO_get_mem_data(b.get(), &p);
        WriteFileBytes(raiz + "/chave.pem", std::string(p, static_cast<size_t>(n)));
        WriteFileBytes(raiz + "/autoridade.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Atualizador", "ChavePublica", raiz + "/chave.pem");
        ini.WriteString("ServicosWeb", "Endereco", servidor.Url(""));
        // Names the test server's own authority certificate as the one to use for the service.
        ini.WriteString("ServicosWeb", "Autoridades", raiz + "/autoridade.pem");
        // The route captures the fixture and builds its answer on each request, so a test may
        // change oferecida after SetUp. The body is kept for later checks.
        servidor.Rota("POST", "/ws/TRWS_UltimaVersao3.php", [this](const net::teste::TRequisicaoTeste& r) {
            corpo = r.Corpo;
            net::teste::TRespostaTeste resposta;
            // The URL has no host, so the download comes from this same server.
            resposta.Corpo = "[{\"VERSAO\":\"" + oferecida + "\",\"URL\":\"/baixar/setup_quarv\"}]";
            return resposta;
        });
        servidor.Rota("GET", "/baixar/setup_quarv", [](const net::teste::TRequisicaoTeste&) {
            net::teste::TRespostaTeste resposta;
            resposta.Corpo = "#!/bin/sh\nexit 0\n";
            return resposta;
        });
        dados.CNPJCPF = "12345678000195";
        dados.NomeUsuario = "Ana";
        dados.TerminaisAtivos = 2;
        dados.UsuariosAtivos = 3;
        dados.BancoDados = "EMPRESA.FDB";
        dados.TamanhoMB = 120;
        dados.VersaoPrograma = "2.22.0.9";
        dados.ArmazenarAtualizacao = [this](const std::string&, const std::string&) { entregue = true; };
    }
    // The constructor takes VersaoProduto from the running test program, so it is replaced here
    // with a known value before any click. The caller frees the form.
    TFormSobre* Abrir() {
        auto* f = ui::New<TFormSobre>(nullptr, dados);
        f->VersaoProduto = "2.22";
        return f;
    }
    net::teste::TServidorTeste servidor;
    std::string oferecida = "2.22.0.10";
    std::string corpo;
    // Set only by the hand-over callback, so false proves that no installer was passed on.
    bool entregue = false;
    TDadosSobre dados;
};

TEST_F(JanelaSobre, ShowsTheFiguresAndRefusesAnUnsignedDownload) {
    TFormSobre* f = Abrir();
    EXPECT_EQ(f->Caption(), "Sobre...");
    EXPECT_EQ(f->lblCompilacao->Caption(), "Compilação 2.22.0.9");
    EXPECT_EQ(f->lblCNPJ->Caption(), "CPF/CNPJ: 12.345.678/0001-95");
    EXPECT_EQ(f->lblTamanho->Caption(), "Tamanho: 120 MB");
    // Queued before the click, because both messages are answered while Click is still running:
    // yes to the update, then OK to the signature error.
    dialogs->ExpectMessage("Há uma atualização disponível 2.22.0.10", ui::mrYes)
        .ExpectMessage("não tem uma assinatura válida", ui::mrOk, ui::mtError);
    f->btnAtualizacao->Click();
    // The product version "2.22" travels as two fields, major 2 and minor 22.
    EXPECT_NE(corpo.find("VERSAO_MAIOR=2&VERSAO_MENOR=22&"), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("&BANCO_DADOS=EMPRESA.FDB&TAMANHO_DADOS=120"), std::string::npos) << corpo;
    EXPECT_FALSE(entregue);
    // The refused download must not remain in the temporary folder.
    EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(GetTempDir()) + "setup_quarv"));
    ui::Free(f);
}

TEST_F(JanelaSobre, TheCheckWithoutTheWindowSaysWhenThereIsNothingNewer) {
    // The same version as dados.VersaoPrograma, so the service has nothing newer to offer.
    oferecida = "2.22.0.9";
    dialogs->ExpectMessage("Você já tem a última versão disponível", ui::mrOk);
    EXPECT_FALSE(MostrarSobreEAtualizar(dados, "2.22", true));
    // The form created for the check must be gone once the call returns.
    EXPECT_EQ(ui::Screen().FindForm<TFormSobre>(), nullptr);
}

// The business program's "Sobre..." on its connected database: the figures
// come from the database, and the update check refuses an unsigned download.
TEST_F(JanelaSobre, TheMenuOpensTheWindowOnTheConnectedDatabaseAndRefusesAnUnsignedDownload) {
    teste::TEstacaoTeste estacao("estacao_sobre.fdb", "12.345.678/0001-95");
    ASSERT_TRUE(estacao.dm->Conectado());
    {
        db::TIBDatabase& bd = estacao.dm->BDDados;
        auto tr = NovaTransacao(&bd);
        tr->StartTransaction();
        db::TIBSQL q(&bd, tr.get());
        q.SQL().SetText("delete from LOG_ACESSO");   // the station's own connection
        q.ExecQuery();
        // The update below ages each row by (ID_ACESSO - 101) * 13 days: 0, 13, 26 and 39. The
        // last falls outside the 30-day window, which leaves stations 7 and 8 and users 1 and 2,
        // hence the two counts of 2. Were row 104 counted, both would be 3.
        q.SQL().SetText(
            "insert into LOG_ACESSO (ID_ACESSO, USUARIO, ID_MAQUINA, DATAHORA_ACESSO) "
            "select 101, 1, 7, current_timestamp from RDB$DATABASE union all "
            "select 102, 2, 7, current_timestamp from RDB$DATABASE union all "
            "select 103, 1, 8, current_timestamp from RDB$DATABASE union all "
            "select 104, 3, 9, current_timestamp from RDB$DATABASE");
        q.ExecQuery();
        // The insert stamps the server's time; the older accesses get theirs after.
        q.SQL().SetText("update LOG_ACESSO set DATAHORA_ACESSO = current_timestamp - (ID_ACESSO - 101) * 13");
        q.ExecQuery();
        q.SQL().SetText("update PARAMETROS set NOMEEMPRESA = 'MERCADO BOA VISTA' where EMPRESA = 1");
        q.ExecQuery();
        // The window reads in a transaction of its own, so the rows must be committed before it
        // opens.
        tr->Commit();
    }
    Usuario.Nome = "MARIA DA SILVA";
    // DadosSobreDoModulo sets no program version, so the offer is compared with the test program's
    // own and has to be higher than that.
    oferecida = "99.0.0.0";
    LimparRegistrosMenu();
    RegistrarJanelaSobre();
    ui::TForm principal;
    TMenuPrincipal menu(principal);
    // The callback runs while the window is open. The update click inside it raises the two
    // messages queued below, and the OK click then closes the window.
    dialogs->ExpectModal("FormSobre", [](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormSobre&>(form);
        EXPECT_EQ(f.lblCNPJ->Caption(), "CPF/CNPJ: 12.345.678/0001-95");
        EXPECT_EQ(f.lblNome->Caption(), "Nome: MERCADO BOA VISTA") << "the company's name, not the user's";
        EXPECT_EQ(f.lblTerminais->Caption(), "Terminais ativos: 2");
        EXPECT_EQ(f.lblUsuarios->Caption(), "Usuários ativos: 2");
        EXPECT_EQ(f.lblBanco->Caption(), "Banco de dados: estacao_sobre.fdb");
        EXPECT_EQ(f.lblTerminais->Cursor(), ui::crHandPoint) << "a link to the active terminals";
        f.btnAtualizacao->Click();
        f.btnOK->Click();
    });
    dialogs->ExpectMessage("Há uma atualização disponível 99.0.0.0", ui::mrYes)
        .ExpectMessage("não tem uma assinatura válida", ui::mrOk, ui::mtError);
    menu.Executar("Sobre1");
    // Global state is put back so that later tests do not see this user or this menu action.
    Usuario.Nome.clear();
    LimparRegistrosMenu();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    // The formatted CNPJ is sent as digits only, and of "MARIA DA SILVA" only the first word.
    EXPECT_NE(corpo.find("&CNPJ=12345678000195&NOME_USUARIO=MARIA&"), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("&BANCO_DADOS=estacao_sobre.fdb&TAMANHO_DADOS="), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("&TERMINAIS_ATIVOS=2&USUARIOS_ATIVOS=2"), std::string::npos) << corpo;
    EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(GetTempDir()) + "setup_quarv"));
    EXPECT_EQ(ui::Screen().FindForm<TFormSobre>(), nullptr);
}

// Takes the link through three states: a user who is not Master is refused, a Master finds no such
// screen registered, and after registration the screen opens once.
TEST_F(JanelaSobre, TerminaisAtivosSoParaUsuarioMaster) {
    int abertos = 0;
    // With this callback set, FormCreate turns both counters into links; without it they would
    // stay plain labels.
    dados.MostrarTerminaisAtivos = [&] { MostrarTerminaisAtivos(); };
    TFormSobre* f = Abrir();
    EXPECT_EQ(f->lblUsuarios->Font().Color, ui::clBlue);
    LimparRegistrosMenu();
    Usuario.Master = 0;
    // The inner handler checks the text and throws again, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        try { f->lblTerminais->Click(); } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Usuário sem permissão para esta operação");
            throw;
        },
        rtl::Exception);
    Usuario.Master = 1;
    // No screen has been registered under this name yet, so the click ends in the notice.
    dialogs->ExpectMessage("Esta tela não está disponível nesta versão.", ui::mrOk, ui::mtInformation);
    f->lblUsuarios->Click();
    // The factory counts its calls and returns a plain form, named so that ExpectModal can
    // recognise it.
    RegistrarTela("TFormTerminaisAtivos", TTela{nullptr, [&](ui::TComponent* dono) -> ui::TCustomForm* {
                                                    ++abertos;
                                                    auto* t = new ui::TForm(dono);
                                                    t->SetName("FormTerminaisAtivos");
                                                    return t;
                                                }, {}});
    dialogs->ExpectModal("FormTerminaisAtivos", [](ui::TCustomForm& t) { t.SetModalResult(ui::mrOk); });
    f->lblTerminais->Click();
    EXPECT_EQ(abertos, 1);
    Usuario.Master = 0;
    LimparRegistrosMenu();
    ui::Free(f);
}

}  // namespace
