/*
 * Checks the update path end to end: version comparison, signature checks, the swap from a network
 * folder, the download from the version service and the trust in its certificate authorities. The
 * fixture Atualizacao prepares a key, the INI, a network folder and a station folder under a
 * temporary root, and ServicoVersao adds a fake server to it. Programs and installers are small
 * shell scripts that leave a file behind, so a test can tell whether they ran. Dialogs are
 * scripted with ExpectMessage before the call that shows them, because the answer is needed while
 * that call runs.
 */
#include "common/Atualizador.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/AssinaturaTeste.h"
#include "common/Funcoes.h"
#include "common/PastasTeste.h"
#include "common/Progresso.h"
#include "common/MenuPrincipal.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;
using namespace rtl;

namespace {

TEST(MaiorVersao, ComparesUpToFourDottedParts) {
    struct Caso {
        const char *a, *b, *maior;
    } casos[] = {
        {"2.22.0.9", "2.22.0.10", "2.22.0.10"}, {"2.3", "2.3.0.0", ""},   {"", "1.0", "1.0"},
        {"1.0", "", "1.0"},                     {"1.2", "1.2", ""},       {"1.2.0.30", "1.2.0.29", "1.2.0.30"},
        {"1.x.1", "1.0.0", "1.x.1"},            {"1.2.3.4.9", "1.2.3.4", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(MaiorVersao(c.a, c.b), c.maior) << c.a << " / " << c.b;
}

using Chave = teste::TChaveAssinatura;

// The folder estacao holds the program to be replaced and rede the one offered. A test that does
// not call Publicar has no origin file.
class Atualizacao : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        WriteFileBytes(raiz + "/chave.pem", chave.PublicaPem());
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        // This named key takes the place of the built-in one, so the tests can sign with their own
        // chave.
        ini.WriteString("Atualizador", "ChavePublica", raiz + "/chave.pem");
        ini.WriteString("Atualizador", "Origem", raiz + "/rede/QUARVERP");
        ForceDirectories(raiz + "/rede");
        ForceDirectories(raiz + "/estacao");
        WriteFileBytes(raiz + "/estacao/QUARVERP", "programa antigo");
        atualizador.Executavel = raiz + "/estacao/QUARVERP";
        atualizador.VersaoAtual = [] { return std::string("1.0.0.1"); };
    }
    // A program on the network that writes a mark when started.
    void Publicar(const std::string& versao, bool assinar, const std::string& sobre = {}) {
        // The exit stands before the version block so that the shell never runs the block as
        // commands, while FileVersion can still be read from the file's bytes.
        std::string programa = "#!/bin/sh\ntouch \"" + raiz + "/iniciado\"\nexit 0\nQUARV_VERSION_BLOCK:FileVersion=" +
                               versao + ";ProductVersion=1.0;";
        // The NUL is part of the signed bytes, so it is appended before both the write and the
        // signature.
        programa += '\0';
        WriteFileBytes(raiz + "/rede/QUARVERP", programa);
        // With sobre the signature is well formed but made over other bytes, which imitates a
        // program altered after signing.
        if (assinar) WriteFileBytes(raiz + "/rede/QUARVERP.sig", chave.Assinar(sobre.empty() ? programa : sobre));
    }
    Chave chave;
    TAtualizador atualizador;
};

// Starts from one valid combination and changes one thing at a time: the signed bytes, the key
// pair, then an empty key. Each change must turn the result false on its own.
TEST_F(Atualizacao, SignatureChecksTheBytesAgainstTheKey) {
    WriteFileBytes(raiz + "/f", "conteudo");
    EXPECT_TRUE(AssinaturaValida(raiz + "/f", chave.Assinar("conteudo"), chave.PublicaPem()));
    EXPECT_FALSE(AssinaturaValida(raiz + "/f", chave.Assinar("outro"), chave.PublicaPem()));
    EXPECT_FALSE(AssinaturaValida(raiz + "/f", chave.Assinar("conteudo"), Chave().PublicaPem()));
    EXPECT_FALSE(AssinaturaValida(raiz + "/f", chave.Assinar("conteudo"), ""));
    EXPECT_FALSE(AssinaturaConfiguradaValida(raiz + "/f")) << "no .sig beside it";
}

TEST_F(Atualizacao, ANewerSignedOriginReplacesTheProgramAndStartsIt) {
    Publicar("1.0.0.2", true);
    EXPECT_EQ(atualizador.VersaoOrigem(), "1.0.0.2");
    dialogs->ExpectMessage("Há uma nova versão disponível (1.0.0.2). Deseja atualizar agora?", ui::mrYes);
    ASSERT_TRUE(atualizador.AtualizarSistema(true));
    EXPECT_EQ(ReadFileBytes(raiz + "/estacao/QUARVERP"), ReadFileBytes(raiz + "/rede/QUARVERP"));
    // The replaced program stays beside the new one as .old with its former bytes.
    EXPECT_EQ(ReadFileBytes(raiz + "/estacao/QUARVERP.old"), "programa antigo");
    // The new program is a separate process, so its mark may appear after AtualizarSistema has
    // returned. The loop waits at most 200 x 10 ms = 2 s.
    for (int i = 0; i < 200 && !FileExists(raiz + "/iniciado"); ++i) usleep(10000);
    EXPECT_TRUE(FileExists(raiz + "/iniciado"));
}

// With perguntar false no question comes, so the only dialog in each round is the error. The first
// round has no .sig file, the second has one made over other bytes.
TEST_F(Atualizacao, AnUnsignedOrTamperedOriginIsRefusedAndTheProgramStays) {
    Publicar("1.0.0.2", false);
    dialogs->ExpectMessage("assinatura válida", ui::mrOk, ui::mtError);
    EXPECT_FALSE(atualizador.AtualizarSistema(false));
    Publicar("1.0.0.2", true, "outro conteúdo");
    dialogs->ExpectMessage("assinatura válida", ui::mrOk, ui::mtError);
    EXPECT_FALSE(atualizador.AtualizarSistema(false));
    EXPECT_EQ(ReadFileBytes(raiz + "/estacao/QUARVERP"), "programa antigo");
    EXPECT_FALSE(FileExists(raiz + "/estacao/QUARVERP.new"));
    EXPECT_FALSE(FileExists(raiz + "/iniciado"));
}

TEST_F(Atualizacao, TheSameOrAnOlderVersionDoesNothingWithoutAsking) {
    Publicar("1.0.0.1", true);
    EXPECT_FALSE(atualizador.AtualizarSistema(true));
    Publicar("0.9", true);
    EXPECT_FALSE(atualizador.AtualizarSistema(true));
    Publicar("1.0.0.2", true);
    dialogs->ExpectMessage("Deseja atualizar agora?", ui::mrNo);
    EXPECT_FALSE(atualizador.AtualizarSistema(true));
    EXPECT_EQ(ReadFileBytes(raiz + "/estacao/QUARVERP"), "programa antigo");
}

}  // namespace

namespace {

net::teste::TRespostaTeste Resposta(int status, std::string corpo) {
    net::teste::TRespostaTeste r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    return r;
}

// The version service and the download site faked on loopback.
class ServicoVersao : public Atualizacao {
protected:
    void SetUp() override {
        // The base goes first: it writes the key file and the INI entry that the signature check
        // needs.
        Atualizacao::SetUp();
        const std::string pem = raiz + "/autoridade.pem";
        WriteFileBytes(pem, net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("ServicosWeb", "Endereco", servidor.Url(""));
        ini.WriteString("ServicosWeb", "Autoridades", pem);
        instalador = "#!/bin/sh\necho \"$@\" > \"" + raiz + "/instalado\"\n";
        // The handler reads oferecida when the request comes, so a test can still change it after
        // SetUp. The request body is kept in corpo for inspection.
        servidor.Rota("POST", "/ws/TRWS_UltimaVersao3.php", [this](const net::teste::TRequisicaoTeste& r) {
            corpo = r.Corpo;
            return Resposta(200, "[{\"VERSAO\":\"" + oferecida + "\",\"URL\":\"/baixar/setup_quarv\"}]");
        });
        servidor.Rota("GET", "/baixar/setup_quarv", [this](const net::teste::TRequisicaoTeste&) {
            // The response takes its copy of instalador before aoBaixar runs, so the hook cannot
            // alter what is served.
            net::teste::TRespostaTeste r = Resposta(200, instalador);
            if (aoBaixar) aoBaixar();
            return r;
        });
        // An empty assinatura answers 404, which is how a test publishes an installer without a
        // signature.
        servidor.Rota("GET", "/baixar/setup_quarv.sig", [this](const net::teste::TRequisicaoTeste&) {
            return Resposta(assinatura.empty() ? 404 : 200, assinatura);
        });
        dados.CNPJCPF = "12.345.678/0001-95";
        dados.NomeUsuario = "Ana";
        dados.TerminaisAtivos = 2;
        dados.UsuariosAtivos = 3;
        dados.VersaoPrograma = "2.22.0.9";
    }
    std::string oferecida = "2.22.0.10";
    std::string instalador, assinatura, corpo;
    TDadosSobre dados;
    std::function<void()> aoBaixar;   // on the server's thread, when the download is asked
    // Last, so that it stops (and its handlers end) before the members they use go.
    net::teste::TServidorTeste servidor;
};

TEST_F(ServicoVersao, ASignedDownloadIsHandedOverAndStarted) {
    assinatura = chave.Assinar(instalador);
    std::string entregue;
    dados.ArmazenarAtualizacao = [&](const std::string& arquivo, const std::string& versao) { entregue = versao + " " + arquivo; };
    dialogs->ExpectMessage("Há uma atualização disponível 2.22.0.10", ui::mrYes);
    ASSERT_TRUE(ProcurarAtualizacao(dados, "2.22", true));
    EXPECT_NE(corpo.find("VERSAO_MAIOR=2&VERSAO_MENOR=22&NOME_SISTEMA="), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("&CNPJ=12345678000195&NOME_USUARIO=Ana&VERSAO=2.22.0.9&TERMINAIS_ATIVOS=2&USUARIOS_ATIVOS=3"),
              std::string::npos) << corpo;
    // BancoDados is empty in this test, so neither the name nor the size goes out.
    EXPECT_EQ(corpo.find("BANCO_DADOS"), std::string::npos);
    EXPECT_EQ(entregue.substr(0, 10), "2.22.0.10 ");
    EXPECT_EQ(ui::Screen().FindForm<TFProgresso>(), nullptr) << "the progress window is gone";
    // The installer runs on its own: its line may come a little later than its file.
    for (int i = 0; i < 500 && !(FileExists(raiz + "/instalado") && FileSize(raiz + "/instalado") > 0); ++i)
        usleep(10000);
    // The script echoes its arguments, so this file proves both the start and the switches.
    EXPECT_EQ(ReadFileBytes(raiz + "/instalado"), "/silent /run\n");
    // The installer runs from the downloaded file, so the call leaves it in place and the test
    // removes it. The refusal tests expect no setup_quarv in the temporary folder.
    const std::string baixado = entregue.substr(10);
    DeleteFile(baixado);
    DeleteFile(baixado + ".sig");
}

// assinatura stays empty, so the .sig request gets 404. The user has already accepted by then, and
// still neither the hand-over nor the start may happen.
TEST_F(ServicoVersao, AnUnsignedDownloadIsRefusedAndNotKept) {
    bool entregue = false;
    dados.ArmazenarAtualizacao = [&](const std::string&, const std::string&) { entregue = true; };
    dialogs->ExpectMessage("Deseja atualizar agora?", ui::mrYes);
    dialogs->ExpectMessage("não tem uma assinatura válida", ui::mrOk, ui::mtError);
    EXPECT_FALSE(ProcurarAtualizacao(dados, "2.22", false));
    EXPECT_FALSE(entregue);
    EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(GetTempDir()) + "setup_quarv"));
    EXPECT_FALSE(FileExists(raiz + "/instalado"));
}

TEST_F(ServicoVersao, TheDownloadShowsItsProgressWindowAndStopsWhenTheUserCancels) {
    // The extra 4 MiB of # give the cancel time to arrive during the download, and are a mere
    // comment to the shell.
    instalador.append(4u << 20, '#');
    // Signed after the padding, so the signature is valid and only the cancel can prevent the
    // start.
    assinatura = chave.Assinar(instalador);
    bool entregue = false;
    dados.ArmazenarAtualizacao = [&](const std::string&, const std::string&) { entregue = true; };
    dialogs->ExpectMessage("Há uma atualização disponível", ui::mrYes);
    std::string status;
    bool parar = false;
    // The user presses the stop button once the download has begun.
    aoBaixar = [&] {
        // The hook runs on the server's thread, so the click is posted to the interface's own
        // queue. Without a window the lambda returns early, status stays empty and the checks
        // below fail.
        ui::Application().Post([&] {
            TFProgresso* p = ui::Screen().FindForm<TFProgresso>();
            if (!p) return;
            status = p->Status();
            parar = p->btnParar->Visible();
            p->btnParar->Click();
        });
    };
    EXPECT_FALSE(ProcurarAtualizacao(dados, "2.22", true)) << "a cancelled download starts nothing";
    EXPECT_EQ(status.rfind("Baixando setup_quarv", 0), 0u) << status;
    EXPECT_TRUE(parar) << "the window offers the stop button";
    EXPECT_EQ(ui::Screen().FindForm<TFProgresso>(), nullptr) << "the progress window is gone";
    EXPECT_FALSE(entregue);
    EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(GetTempDir()) + "setup_quarv"));
    EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(GetTempDir()) + "setup_quarv.partial"));
    EXPECT_EQ(dialogs->Shown().size(), 1u) << "a cancel is not an error";
    ui::Application().ProcessMessages();   // nothing of this test runs later
}

TEST_F(ServicoVersao, NoNewerVersionIsSaidOnlyWhenAsked) {
    // Equal to dados.VersaoPrograma, so there is nothing to offer. The first call is not
    // interactive and has no dialog scripted; only the second one expects the message.
    oferecida = "2.22.0.9";
    dados.BancoDados = "EMPRESA.FDB";
    dados.TamanhoMB = 120;
    EXPECT_FALSE(ProcurarAtualizacao(dados, "2.22", false));
    EXPECT_NE(corpo.find("&BANCO_DADOS=EMPRESA.FDB&TAMANHO_DADOS=120&"), std::string::npos);
    dialogs->ExpectMessage("Você já tem a última versão disponível", ui::mrOk);
    EXPECT_FALSE(ProcurarAtualizacao(dados, "2.22", true));
}

}  // namespace

namespace {

// The maker's services client is one for the process: the authorities are
// what the administrator's file holds at each request, so one taken off the
// file (the file replaced) is no longer trusted, and one put back is again.
TEST(ServicosFabricante, AnAuthorityTakenOffTheFileIsNoLongerTrusted) {
    teste::TPastasTemporarias pastas;
    const auto doFabricante = xml::teste::GerarAutoridadeTeste("AUTORIDADE DO FABRICANTE");
    const auto outra = xml::teste::GerarAutoridadeTeste("OUTRA AUTORIDADE");
    net::teste::TOpcoesServidorTeste opcoes;
    // The server's certificate comes from doFabricante, so each call succeeds or fails by whether
    // that authority is in the file.
    opcoes.Emissor = &doFabricante;
    net::teste::TServidorTeste servidor(opcoes);
    servidor.Rota("GET", "/ws/WsIpExterno.php", [](const net::teste::TRequisicaoTeste&) {
        net::teste::TRespostaTeste r;
        r.Corpo = R"({"REMOTE_ADDR":"200.1.2.3"})";
        return r;
    });
    const std::string arquivo = pastas.raiz + "/autoridades.pem";
    WriteFileBytes(arquivo, doFabricante.CertPem);
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("ServicosWeb", "Endereco", servidor.Url(""));
        ini.WriteString("ServicosWeb", "Autoridades", arquivo);
    }
    auto trocar = [&](const std::string& pem) {
        ReplaceFileBytes(arquivo, pem, 0644);   // a new file in its place
    };
    EXPECT_EQ(ConsultarIPExterno(), "200.1.2.3");
    trocar(outra.CertPem);
    EXPECT_THROW(ConsultarIPExterno(), std::exception) << "the authority taken off is still trusted";
    // Still the one request of the first call: the refused connection ended before a request was
    // received.
    EXPECT_EQ(servidor.Recebidas().size(), 1u);
    // The file may hold several authorities, and here the matching one stands second.
    trocar(outra.CertPem + doFabricante.CertPem);
    EXPECT_EQ(ConsultarIPExterno(), "200.1.2.3");
}

}  // namespace
