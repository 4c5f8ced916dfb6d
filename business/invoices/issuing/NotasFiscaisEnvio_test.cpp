// What the sending of a note's NF-e leaves behind when something goes wrong
// after the authority answered or while it was being asked: the document
// stored before it went out, an authorisation whose save failed, an answer
// that never came, and an authority that holds another version of the note.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "platform/db/IBSQL.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using quarv::teste::Configurar;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// The engine shared between processes: the interrupted issuing runs its
// starts of the program as child processes on this program's database.
const bool motorCompartilhado = db::PrepararMotorEmbarcado();

using F = teste::TAutoridadeFalsa::TFalha;

class EnvioNFe : public teste::TEmissaoTeste {
protected:
    void SetUp() override {
        teste::TEmissaoTeste::SetUp();
        Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
        novoModulo();
    }
    std::string xmlGuardado(int id) {
        return nota(id, "(select ARQUIVO_XML from REPOSITORIO_XML where ID = REPOSITORIO_ID)");
    }
    // The message Desistir refuses with ("" when it did not refuse).
    std::string desistir() {
        try {
            dm->Desistir();
        } catch (const rtl::Exception& e) {
            return e.what();
        }
        return {};
    }
};

// Before the first byte goes out the signed document is committed in the
// note's repository row; a refusal of the authority takes it away again.
TEST_F(EnvioNFe, TheSignedDocumentIsStoredBeforeItIsSentAndARefusalRemovesIt) {
    const int id = teste::NotaDeVenda(bd, "55", 9601, 9201, {{"NF1", "UN", 1, 2, "10"}}, 101);
    std::string visto;
    dm->AntesDeEnviarDocumento = [&] { visto = xmlGuardado(id); };
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    EXPECT_NE(visto.find("<Signature"), std::string::npos) << visto.substr(0, 200);
    EXPECT_EQ(visto.find("<nfeProc"), std::string::npos);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1);
    conferirAutorizada(id, "55");

    // A schema refusal (225): the authority keeps nothing, nor does the note.
    const int outra = teste::NotaDeVenda(bd, "55", 9602, 9201, {{"NF1", "UN", 1, 2, "10"}}, 102);
    visto.clear();
    autoridade.Roteiro({"NFeAutorizacao4", F::Nenhuma, 225});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    teste::AbrirNota(*dm, outra);
    dm->Alterar();
    dm->GerarNFe();
    EXPECT_ANY_THROW(dm->EnviarNFe());
    EXPECT_NE(visto.find("<Signature"), std::string::npos);
    EXPECT_TRUE(dm->GetXMLNota().empty());
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(nota(outra, "coalesce(REPOSITORIO_ID, 0)"), "0");
    EXPECT_TRUE(dm->PodeEditarNota());
    semErros();
}

// A recipient the NF-e cannot name (no CPF or CNPJ, as the counter's
// consumer; or zeros typed in its place) is refused naming the client before
// anything is sent; the same note given the client's CNPJ goes.
TEST_F(EnvioNFe, ARecipientWithoutADocumentIsRefusedNamingTheClientBeforeSending) {
    const int id = teste::NotaDeVenda(bd, "55", 9605, 9201, {{"NF1", "UN", 1, 2, "10"}}, 105);
    const std::string cnpj = nota(id, "CPFCNPJ_DESTINATARIO");
    const std::string nome = nota(id, "NOME_DESTINATARIO");
    for (const char* documento : {"null", "''", "'00.000.000/0000-00'"}) {
        SCOPED_TRACE(documento);
        Executar(bd, {std::string("update NOTASFISCAIS set CPFCNPJ_DESTINATARIO = ") + documento +
                      " where ID_NOTAFISCAL = " + std::to_string(id)});
        teste::AbrirNota(*dm, id);
        dm->Alterar();
        std::string erro;
        try {
            dm->GerarNFe();
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, "O destinatário " + nome + " (cliente 9201) não tem CPF nem CNPJ, que a NF-e exige: informe-o "
                        "no cadastro do cliente ou na nota antes de enviá-la");
        dm->Desistir();
    }
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 0) << "nothing sent";
    Executar(bd, {"update NOTASFISCAIS set CPFCNPJ_DESTINATARIO = '" + cnpj + "' where ID_NOTAFISCAL = " +
                  std::to_string(id)});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    semErros();
}

// Authorised, and the save fails (another station holds the note's row):
// the nfeProc is in the repository and in the NF-e folder, the edit cannot
// be given up, and a fresh start's pending batch records the note.
TEST_F(EnvioNFe, AnAuthorisationWhoseSaveFailsStaysStoredAndIsRecordedLater) {
    const int id = teste::NotaDeVenda(bd, "55", 9603, 9201, {{"NF1", "UN", 1, 2, "10"}}, 103);
    db::TIBTransaction outra(&bd);
    dm->AntesDeEnviarDocumento = [&] {
        outra.StartTransaction();
        db::TIBSQL q(&bd, &outra);
        q.SQL().SetText("update NOTASFISCAIS set MARCA_VOLUMES = 'X' where ID_NOTAFISCAL = " + std::to_string(id));
        q.ExecQuery();
    };
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectMessage("", ui::mrOk);
    teste::AbrirNota(*dm, id);
    EXPECT_THROW(dm->EnviarSemXML(), rtl::EAbort);
    outra.Rollback();
    const std::string chave = dm->TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(nota(id, "SITUACAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "4-");
    const std::string guardado = xmlGuardado(id);
    EXPECT_NE(guardado.find("<nfeProc"), std::string::npos);
    EXPECT_NE(guardado.find("<nProt>" + autoridade.ProtocoloDe(chave) + "</nProt>"), std::string::npos);
    const auto arquivos = rtl::FindFiles(pastas.raiz + "/nfe", "*" + chave + "-nfe.xml",
                                         rtl::TFindOptions{true, true, false, true, true});
    ASSERT_EQ(arquivos.size(), 1u);
    EXPECT_NE(rtl::ReadFileBytes(arquivos[0]).find("<nfeProc"), std::string::npos);

    // Giving up the edit would drop the protocol: refused, with the reason.
    EXPECT_NE(desistir().find("ainda não foi gravada"), std::string::npos);
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));

    // The program ends here; the next start's batch settles the note.
    dm.reset();
    novoModulo();
    dialogs->ExpectMessage("Processamento de NF-e's pendentes concluído", ui::mrOk);
    const TResultadoLote r = dm->AtualizarSituacaoNFeEmEdicao();
    EXPECT_EQ(r.Autorizadas, 1);
    conferirAutorizada(id, "55");
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1);
    semErros();
}

// The answer of a synchronous sending never comes (time-out, or the
// authority closing the connection once it read the note): the edit cannot
// be given up unsaved, and the print road asks the authority before anything
// is sent again: the document it authorised is recorded, one it never got
// goes again as stored.
TEST_F(EnvioNFe, AnAnswerThatNeverCameIsAskedForBeforeTheDocumentGoesAgain) {
    struct Caso {
        const char* nome;
        F falha;
        bool processado;   // the authority got the document before the answer was lost
        int envios;
    } const casos[] = {{"authorised, answer lost", F::Demorar, true, 1},
                       {"never received", F::Demorar, false, 2},
                       {"authorised, the connection closed without an answer", F::FecharConexao, true, 1}};
    int numero = 104;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = teste::NotaDeVenda(bd, "55", 9500 + numero, 9201, {{"NF1", "UN", 1, 2, "10"}}, numero);
        ++numero;
        novoModulo();
        // Room for the handshake on a loaded machine: the request reaches the
        // authority before the answer is lost.
        dm->NFE().Configuracoes().WebServices().SetTimeOut(1500);
        const int antes = autoridade.Requisicoes("NFeAutorizacao4");
        autoridade.Roteiro({"NFeAutorizacao4", c.falha, 0, 4000, c.processado});
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        teste::AbrirNota(*dm, id);
        dm->Alterar();
        dm->GerarNFe();
        EXPECT_ANY_THROW(dm->EnviarNFe());
        const std::string assinado = xmlGuardado(id);
        EXPECT_NE(assinado.find("<Signature"), std::string::npos);
        EXPECT_NE(desistir().find("a resposta não chegou"), std::string::npos);
        ASSERT_TRUE(dm->Gravar());
        EXPECT_FALSE(dm->PodeEditarNota());
        // Printing settles it first.
        if (!c.processado) dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        dm->EnviarSemXML();
        conferirAutorizada(id, "55");
        // A reused connection the authority closes before any answer is sent
        // once more by the transfer library on its own: the second sending
        // meets 204, which settles the note the same way.
        const int envios = autoridade.Requisicoes("NFeAutorizacao4") - antes;
        if (c.falha == F::FecharConexao) EXPECT_TRUE(envios == 1 || envios == 2) << envios;
        else EXPECT_EQ(envios, c.envios);
        // The authorised document is the one stored before the first sending.
        const std::string xml = xmlGuardado(id);
        const size_t a = assinado.find("<DigestValue>");
        ASSERT_NE(a, std::string::npos);
        EXPECT_NE(xml.find(assinado.substr(a, 60)), std::string::npos);
    }
    semErros();
}

// The refresh of pending notes meets an answer it cannot read (a
// retConsSitNFe without its cStat): the note counted among the errors with
// its log line, left pending; the next refresh, answered soundly, settles it.
TEST_F(EnvioNFe, AnUnreadableQueryAnswerIsAnErrorOfTheRefresh) {
    const int id = teste::NotaDeVenda(bd, "55", 9620, 9201, {{"NF1", "UN", 1, 2, "10"}}, 120);
    novoModulo();
    dm->NFE().Configuracoes().WebServices().SetTimeOut(1500);
    autoridade.Roteiro({"NFeAutorizacao4", F::Demorar, 0, 4000, true});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    teste::AbrirNota(*dm, id);
    dm->Alterar();
    dm->GerarNFe();
    EXPECT_ANY_THROW(dm->EnviarNFe());
    ASSERT_TRUE(dm->Gravar());
    const std::string chave = dm->TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString();
    dm.reset();
    novoModulo();
    // Written from the retConsSitNFe 4.00 layout, its cStat left out.
    teste::TAutoridadeFalsa::TPasso ilegivel;
    ilegivel.Servico = "NFeConsultaProtocolo4";
    ilegivel.Resposta = [chave](const std::string&) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
               "soap-envelope\"><soap:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
               "NFeConsultaProtocolo4\"><retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
               "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><xMotivo>Autorizado o uso da NF-e</xMotivo>"
               "<cUF>35</cUF><dhRecbto>" + teste::Agora() + "</dhRecbto><chNFe>" + chave +
               "</chNFe></retConsSitNFe></nfeResultMsg></soap:Body></soap:Envelope>";
    };
    autoridade.Roteiro(ilegivel);
    dialogs->ExpectMessage("0 notas autorizadas\r\n1 notas com erro", ui::mrOk);
    TResultadoLote r = dm->AtualizarSituacaoNFeEmEdicao();
    EXPECT_EQ(r.Autorizadas, 0);
    EXPECT_EQ(r.Erros, 1);
    EXPECT_EQ(nota(id, "SITUACAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "4-");
    dialogs->ExpectMessage("Processamento de NF-e's pendentes concluído", ui::mrOk);
    r = dm->AtualizarSituacaoNFeEmEdicao();
    EXPECT_EQ(r.Autorizadas, 1);
    conferirAutorizada(id, "55");
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1);
}

// The note holds another version of its document than the authorised one
// (rebuilt with the current time after an authorisation it lost): the query
// records the authority's protocol and the authorised XML, from the
// distribution or, where that has none, from this station's files, tells
// the user, and nothing is sent again.
TEST_F(EnvioNFe, AQueryWithAnotherDigestRecordsTheAuthorisedDocument) {
    Configurar(bd, "nfe.usar_hora_atual_emissao", "1", 1);
    struct Caso {
        const char* nome;
        bool distribuicao;
        const char* origem;
    } const casos[] = {{"by the distribution", true, "distribuição"}, {"from the NF-e folder", false, "arquivo"}};
    int numero = 110;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novoModulo();
        const int id = teste::NotaDeVenda(bd, "55", 9500 + numero, 9201, {{"NF1", "UN", 1, 2, "10"}}, numero);
        ++numero;
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        emitir(id);
        const std::string autorizado = xmlGuardado(id);
        const std::string chave = nota(id, "NFE_CHAVE");
        // The state the lost save left: no protocol, and a rebuilt document
        // signed a second later.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        novoModulo();
        teste::AbrirNota(*dm, id);
        dm->GerarNFe();
        dm->NFE().NotasFiscais().Assinar(true);
        const std::string refeito = dm->NFE().NotasFiscais()[0].XMLAssinado();
        ASSERT_EQ(dm->NFE().NotasFiscais()[0].NumID(), chave);
        {
            db::TIBTransaction tr(&bd);
            tr.StartTransaction();
            db::TIBSQL q(&bd, &tr);
            q.SQL().SetText("update REPOSITORIO_XML set ARQUIVO_XML = :X where ID = (select REPOSITORIO_ID from "
                            "NOTASFISCAIS where ID_NOTAFISCAL = :ID)");
            q.ParamByName("X")->SetAsString(refeito);
            q.ParamByName("ID")->SetAsInteger(id);
            q.ExecQuery();
            q.Close();
            q.SQL().SetText("update NOTASFISCAIS set SITUACAO = 4, NFE_CHAVE = null, NFE_PROTOCOLO_AUTORIZACAO = "
                            "null where ID_NOTAFISCAL = :ID");
            q.ParamByName("ID")->SetAsInteger(id);
            q.ExecQuery();
            tr.Commit();
        }
        // The re-signing did not take the place of the authorised file.
        const auto arquivos = rtl::FindFiles(pastas.raiz + "/nfe", "*" + chave + "-nfe.xml",
                                             rtl::TFindOptions{true, true, false, true, true});
        ASSERT_EQ(arquivos.size(), 1u);
        EXPECT_NE(rtl::ReadFileBytes(arquivos[0]).find("<nfeProc"), std::string::npos);
        // Without the distribution's document: only another one's summary.
        if (!c.distribuicao)
            autoridade.Distribuicao("<docZip NSU=\"000000000000001\" schema=\"resNFe_v1.01.xsd\">" +
                                    rtl::Base64Encode(rtl::GzipCompress(
                                        "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
                                        "<chNFe>" + std::string(44, '1') + "</chNFe></resNFe>")) +
                                    "</docZip>");
        novoModulo();
        teste::AbrirNota(*dm, id);
        dialogs->ExpectMessage(std::string("conteúdo diferente do XML gravado"), ui::mrOk);
        EXPECT_EQ(dm->ConsultarNFe(true, true), 100);
        ASSERT_FALSE(dialogs->Shown().empty());
        const std::string aviso = dialogs->Shown().back().Text;
        EXPECT_NE(aviso.find(c.origem), std::string::npos) << aviso;
        autoridade.Distribuicao({});
        conferirAutorizada(id, "55");
        const std::string dv = "<DigestValue>";
        EXPECT_EQ(xmlGuardado(id).substr(xmlGuardado(id).find(dv), 60), autorizado.substr(autorizado.find(dv), 60));
        // Printing sends nothing again.
        const int envios = autoridade.Requisicoes("NFeAutorizacao4");
        dm->EnviarSemXML();
        EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), envios);
    }
}

// ---- Issuing killed at any moment ---------------------------------------------------------

// Answers every question as a user going on would (Yes, else OK).
class TUsuarioQueSegue : public ui::IInteraction {
public:
    ui::TModalResult MessageBox(const ui::TMessageRequest& r) override {
        return (r.Buttons & ui::mbYes) ? ui::mrYes : ui::mrOk;
    }
    bool Input(const ui::TInputRequest&, std::string&) override { return false; }
    bool FileDialog(const ui::TFileRequest&, std::vector<std::string>&) override { return false; }
    void ModalStarted(ui::TCustomForm&) override {}
};

// One start of the program in the loop below ("database|folder|note|fail"
// in QUARV_EMISSAO_FILHO): the pending batch settles what an earlier start
// left, then the note is issued; with "fail" another station holds the
// note's row while it is sent, so its save fails. Runs only as the child.
TEST(EmissaoInterrompida, UmaPartida) {
    const char* pedido = std::getenv("QUARV_EMISSAO_FILHO");
    if (!pedido) GTEST_SKIP() << "runs as the child process of the interrupted issuing only";
    const std::vector<std::string> p = rtl::SplitString(pedido, "|");
    ASSERT_EQ(p.size(), 4u);
    ui::ResetApplication();
    ui::Application().SetInteraction(std::make_shared<TUsuarioQueSegue>());
    db::TIBDatabase bd;
    bd.DatabaseName = p[0];
    db::test::SetTestParams(bd);
    bd.Open();
    auto apontar = [&](TDMNotasFiscais& m) {
        TConfiguracoesNFe& c = m.NFE().Configuracoes();
        c.Arquivos().SetIniServicos(p[1] + "/servicos.ini");
        c.Certificados().SetArquivoCA(p[1] + "/ca.pem");
        m.NFE().CarregarIniServicos(false);
        m.NFE().WebServices().Retorno.Aguardar = [](unsigned) {};
    };
    {
        auto lote = teste::NovoModulo<TDMNotasFiscais>(bd);
        apontar(*lote);
        try {
            lote->AtualizarSituacaoNFeEmEdicao();
        } catch (const std::exception&) {
        }
    }
    auto dm = teste::NovoModulo<TDMNotasFiscais>(bd);
    apontar(*dm);
    teste::AbrirNota(*dm, std::stoi(p[2]));
    db::TIBTransaction outra(&bd);
    if (p[3] == "1")
        dm->AntesDeEnviarDocumento = [&] {
            outra.StartTransaction();
            db::TIBSQL q(&bd, &outra);
            q.SQL().SetText("update NOTASFISCAIS set MARCA_VOLUMES = 'X' where ID_NOTAFISCAL = " + p[2]);
            q.ExecQuery();
        };
    try {
        dm->EnviarSemXML();
    } catch (const std::exception&) {
    }
    if (outra.InTransaction()) outra.Rollback();
}

// Starts the child; waits for it, or kills it (SIGKILL) after the delay
// given. True when it was killed while running.
// Each start has an engine lock folder of its own: a child killed inside the
// engine's shared lock table leaves its mutex held, and whoever attached
// through that table next would wait on it for ever.
bool Partida(const std::string& pedido, int matarApos, int& duracao) {
    const std::string programa = os::ProgramFileName();
    static int partidas = 0;
    const std::string travas = db::PrepararPastaTravasMotor() + "/partida-" + std::to_string(++partidas);
    std::filesystem::create_directories(travas);
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QUARV_EMISSAO_FILHO", pedido.c_str(), 1);
        ::setenv("FIREBIRD_LOCK", travas.c_str(), 1);
        const int nulo = ::open("/dev/null", O_WRONLY);
        if (nulo >= 0) {
            ::dup2(nulo, 1);
            ::dup2(nulo, 2);
        }
        ::execl(programa.c_str(), programa.c_str(), "--gtest_filter=EmissaoInterrompida.UmaPartida",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    bool morto = false;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        const auto passado =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
        if ((matarApos >= 0 && passado >= matarApos) || passado > 120000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            morto = true;
            break;
        }
        ::usleep(2000);
    }
    duracao = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count());
    return morto;
}

// This program keeps no attachment to the database while the child runs,
// so that the child and this program never work on the file at once.
bool PartidaDesligada(db::TIBDatabase& bd, const std::string& pedido, int matarApos, int& duracao) {
    bd.Close();
    const bool morto = Partida(pedido, matarApos, duracao);
    bd.Open();
    return morto;
}

// Issuing NF-e killed at random moments, some rounds with a save that
// fails, a fresh start after each: every document the authority authorised
// ends recorded on its note with its nfeProc, no number is left without its
// authorisation, and no number ever went out under two keys.
TEST_F(EnvioNFe, AnIssuingKilledAtAnyMomentLosesNothing) {
    ASSERT_TRUE(motorCompartilhado);
    // Each build takes the time of the moment: a document built again is
    // another one (another digest) for the same key.
    Configurar(bd, "nfe.usar_hora_atual_emissao", "1", 1);
    const std::string banco = bd.DatabaseName;
    std::mt19937 sorte(20261217);
    std::vector<int> notas;
    auto novaNota = [&] {
        const int n = 300 + static_cast<int>(notas.size());
        notas.push_back(teste::NotaDeVenda(bd, "55", 9000 + n, 9201, {{"NF1", "UN", 1, 2, "10"}}, n));
    };
    auto autorizada = [&](int id) {
        return nota(id, "SITUACAO") == "0" && !nota(id, "NFE_PROTOCOLO_AUTORIZACAO").empty();
    };
    novaNota();
    // A start left alone shows how long one takes.
    int duracao = 0;
    PartidaDesligada(bd, banco + "|" + pastas.raiz + "|" + std::to_string(notas.back()) + "|0", -1, duracao);
    ASSERT_TRUE(autorizada(notas.back())) << "a start without a kill issues the note";
    // Kills fall inside the shortest start seen so far (the first one, on a
    // cold engine, is the slowest), so that most rounds are cut somewhere.
    int total = std::max(duracao, 100);
    int rodadas = 0, mortes = 0, falhas = 0;
    for (; rodadas < 16; ++rodadas) {
        if (autorizada(notas.back())) novaNota();
        const bool falhar = sorte() % 4 == 0;
        falhas += falhar;
        const int momento = static_cast<int>(sorte() % static_cast<unsigned>(total));
        int d = 0;
        const bool morto =
            PartidaDesligada(bd, banco + "|" + pastas.raiz + "|" + std::to_string(notas.back()) + "|" + (falhar ? "1" : "0"),
                             momento, d);
        mortes += morto;
        if (!morto) total = std::max(std::min(total, d), 100);
    }
    // The last start of each note, left to finish.
    for (int id : notas)
        for (int i = 0; i < 3 && !autorizada(id); ++i)
            PartidaDesligada(bd, banco + "|" + pastas.raiz + "|" + std::to_string(id) + "|0", -1, duracao);
    const std::map<std::string, std::string> autorizadas = autoridade.Autorizadas();
    std::cout << "[ kill loop ] one start " << duracao << " ms, " << rodadas << " rounds, " << mortes << " killed, " << falhas
              << " with a failing save, " << notas.size() << " notes, " << autorizadas.size() << " authorised, "
              << autoridade.Requisicoes("NFeAutorizacao4") << " sendings" << std::endl;
    EXPECT_GT(mortes, rodadas / 3);
    EXPECT_EQ(autorizadas.size(), notas.size());
    for (const auto& [chave, protocolo] : autorizadas) {
        SCOPED_TRACE(chave);
        const std::string id = Valor(bd, "select ID_NOTAFISCAL from NOTASFISCAIS where NFE_CHAVE = '" + chave + "'");
        ASSERT_FALSE(id.empty()) << "an authorised document without its note";
        conferirAutorizada(std::stoi(id), "55");
    }
    for (int id : notas) EXPECT_TRUE(autorizada(id)) << "note " << id << " left without its authorisation";
    // One key per number.
    std::map<std::string, std::set<std::string>> chavesPorNumero;
    for (const std::string& chave : autoridade.ChavesRecebidas()) chavesPorNumero[chave.substr(6, 28)].insert(chave);
    for (const auto& [numero, chaves] : chavesPorNumero) EXPECT_EQ(chaves.size(), 1u) << numero;
}

}  // namespace

namespace {

// An authority written apart from the program's and from the fixture's
// fake, pointed at by the services settings as an administrator would,
// closes the connection once it has read the note: the note is told sent
// without an answer and cannot be edited; the refresh of pending notes
// settles it by the protocol query, answered by hand from the
// retConsSitNFe 4.00 layout under a prefix of the authority's choice.
TEST_F(EnvioNFe, AnAuthorityWrittenApartThatDropsTheConnectionIsSettledByTheRefresh) {
    quarv::teste::TAutoridadeAParte aparte;
    const std::string envio = "/ws/nfeautorizacao4.asmx", consulta = "/ws/nfeconsultaprotocolo4.asmx",
                      cadastro = "/ws/cadconsultacadastro4.asmx";
    // (the station's services settings, where the fixture's fake was named)
    const std::string ini = pastas.raiz + "/servicos.ini";
    xml::teste::GravarArquivo(ini, "[NFe_SP_H]\nNfeStatusServico_4.00=" + aparte.Url("/ws/nfestatusservico4.asmx") +
                                       "\nNfeAutorizacao_4.00=" + aparte.Url(envio) +
                                       "\nNfeConsultaProtocolo_4.00=" + aparte.Url(consulta) +
                                       "\nNfeConsultaCadastro_4.00=" + aparte.Url(cadastro) + "\n");
    const int id = teste::NotaDeVenda(bd, "55", 9640, 9201, {{"NF1", "UN", 1, 2, "10"}}, 188);
    novoModulo();
    // The recipient's registration, enabled (retConsCad 2.00).
    const std::string ie = rtl::SomenteNumeros(nota(id, "IE_DESTINATARIO"));
    const std::string cnpj = rtl::SomenteNumeros(nota(id, "CPFCNPJ_DESTINATARIO"));
    aparte.Responder(
        cadastro,
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
         "<soap:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><retConsCad "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><verAplic>SP_NFE_PL009_V4</verAplic>"
         "<cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF><IE>" + ie + "</IE><dhCons>" +
         quarv::teste::AgoraBrasilia() + "</dhCons><cUF>35</cUF><infCad><IE>" + ie + "</IE><CNPJ>" + cnpj +
         "</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe><xNome>CLIENTE</xNome>"
         "</infCad></infCons></retConsCad></nfeResultMsg></soap:Body></soap:Envelope>"},
        true);
    aparte.Responder(envio, {"", true});
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    teste::AbrirNota(*dm, id);
    dm->Alterar();
    dm->GerarNFe();
    std::string erro;
    try {
        dm->EnviarNFe();
    } catch (const std::exception& ex) {
        erro = ex.what();
    }
    EXPECT_FALSE(erro.empty());
    EXPECT_NE(desistir().find("a resposta não chegou"), std::string::npos) << erro;
    ASSERT_TRUE(dm->Gravar());
    EXPECT_FALSE(dm->PodeEditarNota());
    EXPECT_EQ(aparte.Pedidos(envio), 1u);
    const auto [chave, digest] = quarv::teste::ChaveEDigest(xmlGuardado(id), "NFe");
    ASSERT_FALSE(chave.empty());
    dm.reset();
    novoModulo();
    const std::string nProt = "135270000188001";
    auto e = [](const std::string& nome, const std::string& valor) {
        return quarv::teste::Elemento("ns2", nome, valor);
    };
    const std::string resposta =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\">"
        "<ns2:retConsSitNFe xmlns:ns2=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" +
        e("tpAmb", "2") + e("verAplic", "SP_NFE_PL009_V4") + e("cStat", "100") + e("xMotivo", "Autorizado o uso da NF-e") +
        e("cUF", "35") + e("dhRecbto", quarv::teste::AgoraBrasilia()) + e("chNFe", chave) +
        "<ns2:protNFe versao=\"4.00\"><ns2:infProt>" + e("tpAmb", "2") + e("verAplic", "SP_NFE_PL009_V4") +
        e("chNFe", chave) + e("dhRecbto", quarv::teste::AgoraBrasilia()) + e("nProt", nProt) + e("digVal", digest) +
        e("cStat", "100") + e("xMotivo", "Autorizado o uso da NF-e") +
        "</ns2:infProt></ns2:protNFe></ns2:retConsSitNFe></nfeResultMsg></soap:Body></soap:Envelope>";
    aparte.Responder(consulta, {resposta});
    dialogs->ExpectMessage("Processamento de NF-e's pendentes concluído", ui::mrOk);
    const TResultadoLote r = dm->AtualizarSituacaoNFeEmEdicao();
    EXPECT_EQ(r.Autorizadas, 1);
    EXPECT_EQ(nota(id, "SITUACAO || '|' || NFE_PROTOCOLO_AUTORIZACAO || '|' || NFE_CHAVE"), "0|" + nProt + "|" + chave);
    const std::string xml = xmlGuardado(id);
    EXPECT_TRUE(std::regex_search(xml, std::regex("<([A-Za-z0-9]+:)?nProt>" + nProt + "</"))) << xml;
    EXPECT_EQ(aparte.Pedidos(envio), 1u) << "the note was sent again";
}

}  // namespace
