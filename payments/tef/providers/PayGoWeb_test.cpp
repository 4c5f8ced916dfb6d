// The PayGo Web binding and provider against the stand-in library of
// testing/: loading and starting the library (events, functions, version,
// the user's environment), the settings' cuts, parameters, information and
// PIN-pad calls; a sale through every capture kind, confirmed; a cancelled
// dialogue reversed; pending transactions and backups settled; the
// validations and automatic answers of the capture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/PayGoWeb.h"
#include "payments/tef/providers/PayGoWebResposta.h"
#include "payments/tef/testing/HostTEF.h"
#include "payments/tef/testing/PGWebFalso.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/os/AmbienteUsuario.h"
#include "platform/os/Biblioteca.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace quarv::tef;
using quarv::tef::teste::OpcaoPGWeb;
using quarv::tef::teste::RegistroPGWeb;
using quarv::tef::teste::THostTEF;
using quarv::tef::teste::TPassoPGWeb;
using quarv::tef::teste::TRoteiroPGWeb;

namespace {

// Variables the binding reads or writes in the process environment. They are removed before and
// after each test, so neither the shell that runs the tests nor an earlier test decides which
// library is found or which settings apply.
const char* const VariaveisPGWeb[] = {"PathPGWebLib", "PGWebLibAtualiza", "PGWebLibPermiteAtualiza", "PontoDeCaptura",
                                      "CPFCNPJ"};

// Shared setup of the tests. A test writes the script in roteiro (steps, events, results,
// information), queues the operator's answers in escolhas and respostas, runs an operation, then
// compares the calls recorded by the library and the texts recorded by the event handlers.
class PayGoWeb : public ::testing::Test {
protected:
    // The order matters: the folder and XDG_CONFIG_HOME come first, so that the user's environment
    // file is written under the temporary folder. The paths are set before any test starts the
    // provider, because an initialised library refuses a new path. A failed ASSERT here skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        pasta = rtl::CreateTempDir({}, "quarv-tef-pgweb");
        ::setenv("XDG_CONFIG_HOME", (pasta + "/usuario").c_str(), 1);
        for (const char* v : VariaveisPGWeb) ::unsetenv(v);
        // The fixture opens the same file that the binding loads later, so the script changed here
        // is the one that answers the binding's calls.
        ASSERT_TRUE(biblioteca.Carregar(std::string(QUARV_PGWEB_COMPLETA) + "/PGWebLib.dll")) << biblioteca.Erro();
        // The exported address is cast to a function type and called at once. The pointer it
        // returns belongs to the library: it is not freed here and is of use only while biblioteca
        // stays loaded.
        roteiro = reinterpret_cast<quarv::tef::teste::TObterRoteiroPGWeb>(biblioteca.Endereco("QuarvPGWebRoteiro"))();
        roteiro->Limpar();
        // A fixed clock makes the idle-time checks repeatable. A test may move it by assigning
        // agora, because the Agora handler reads the member on each call.
        agora = rtl::EncodeDateTime(2026, 12, 18, 10, 20, 30, 0);
        quarv::tef::teste::PrepararTEFTeste(tef, pasta, agora);
        tef.Identificacao.SetNomeAplicacao("QUARV");
        tef.Identificacao.SetVersaoAplicacao("1.0");
        tef.Identificacao.SetSoftwareHouse("QUARV Sistemas");
        host = std::make_unique<THostTEF>(tef);
        // An empty string is recorded too. It marks the removal of the code from the screen, which
        // the sale test expects as its last entry.
        tef.OnExibeQRCode = [this](const std::string& d) { qrcodes.push_back(d); };
        p().SetPathDLL(std::string(QUARV_PGWEB_COMPLETA) + "/");
        p().SetDiretorioTrabalho(pasta + "/pgweb");
        Eventos(api());
    }
    // The host goes first, while the tef it was built on still exists, and the folder goes last.
    // The variables are removed again because starting the provider exports some of them, CPFCNPJ
    // for one.
    void TearDown() override {
        host.reset();
        for (const char* v : VariaveisPGWeb) ::unsetenv(v);
        ::unsetenv("XDG_CONFIG_HOME");
        rtl::DeleteTree(pasta);
    }
    TREZoTEFDPayGoWeb& p() { return tef.TEFPayGoWeb(); }
    TREZoTEFPGWebAPI& api() { return p().PGWebAPI(); }
    // Connects one binding instance to the fixture's queues and records. It takes the instance as
    // a parameter because some tests build their own beside the provider's, and calling it again
    // restores a handler that a test has set to null.
    void Eventos(TREZoTEFPGWebAPI& a) {
        // Waiting takes no time in the tests, so a loop that polls the PIN pad runs straight
        // through the scripted events.
        a.Dormir = [](int) {};
        a.Agora = [this] { return agora; };
        a.OnExibeMenu = [this](const std::string& titulo, const std::vector<std::string>& opcoes, int32_t& item,
                               bool& cancelado) {
            menus.push_back(titulo + ": " + rtl::JoinStrings(opcoes, "|"));
            // With no choice queued the menu is cancelled, so a test that queues too few answers
            // ends in a cancellation instead of waiting for input.
            if (escolhas.empty()) {
                cancelado = true;
                return;
            }
            // The value -99 is this fixture's marker for a window that fails with an exception. It
            // is read before the pop, so it stays at the front of the queue until the test assigns
            // a new one.
            if (escolhas.front() == -99) throw EREZoTEFDErro("Falha na janela");
            // The choice is handed over without a range check, so that tests can send an index
            // outside the menu and see how the binding takes it.
            item = escolhas.front();
            escolhas.pop_front();
        };
        a.OnObtemCampo = [this](const TREZoTEFPGWebAPIDefinicaoCampo& d, std::string& resposta, bool& validado,
                                bool& cancelado) {
            // The record has the form "title [mask] validation", for example "VENCIMENTO CARTAO
            // [@@/@@] 4".
            campos.push_back(d.Titulo + " [" + d.MascaraDeCaptura + "] " + std::to_string(d.ValidacaoDado));
            // Both an empty queue and the marker <cancela> cancel the field. The marker is
            // consumed, so answers queued behind it remain for the next field.
            if (respostas.empty() || respostas.front() == "<cancela>") {
                cancelado = true;
                if (!respostas.empty()) respostas.pop_front();
                return;
            }
            resposta = respostas.front();
            respostas.pop_front();
            // The marker <valida> is 8 characters long. The rest of the text becomes the answer,
            // blanks included, and validado tells the binding that the handler has already checked
            // it: "<valida> 12 " gives " 12 ".
            if (resposta.starts_with("<valida>")) {
                resposta = resposta.substr(8);
                validado = true;
            }
        };
        // Recorded as "terminal milliseconds text", for example "tmOperador 5000 SENHAS
        // DIFERENTES". Empty texts are left out, so exact comparisons of the list see just the
        // ones with content.
        a.OnExibeMensagem = [this](const std::string& m, TREZoTEFPGWebAPITerminalMensagem t, int32_t ms) {
            if (!m.empty()) mensagens.push_back(NomeTerminalMensagem(t) + " " + std::to_string(ms) + " " + m);
        };
        // Called while the binding waits for the PIN pad. Setting cancelarPinPad plays the
        // operator who gives up during the wait.
        a.OnAguardaPinPad = [this](TREZoTEFPGWebAPIOperacaoPinPad op, bool& cancelar) {
            esperas.push_back(NomeOperacaoPinPad(op));
            cancelar = cancelarPinPad;
        };
    }
    // The calls of one function recorded by the stand-in, emptied.
    std::vector<std::string> Chamadas(const std::string& funcao) {
        // A call matches when it equals the text or continues it after a bar, so one function name
        // that begins another does not match it, and a name with its first argument can be
        // searched as well. The record itself is left as it is: tests clear roteiro->chamadas
        // before the step they want to count.
        std::vector<std::string> r;
        for (const auto& c : roteiro->chamadas)
            if (c == funcao || c.starts_with(funcao + "|")) r.push_back(c);
        return r;
    }
    // Returns the value of the first entry with this code, so a parameter sent several times shows
    // its first value. The text "(ausente)" tells a parameter that was not sent from one sent
    // empty.
    std::string Parametro(uint16_t codigo) const {
        for (const auto& [c, v] : roteiro->parametros)
            if (c == codigo) return v;
        return "(ausente)";
    }
    // Turns the outcome into text, so one EXPECT_EQ covers success and failure. Exceptions outside
    // rtl::Exception pass through and fail the test, and "(sem erro)" doubles as the expected
    // value in tables.
    template <class F> std::string Erro(F&& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "(sem erro)";
    }
    // The final answer of an approved transaction.
    static TPassoPGWeb Aprovada(const std::string& nsu) {
        // The number given is repeated in the local reference, the external reference and the
        // receipt, so a later check can tell which transaction a confirmation or a printed receipt
        // belongs to.
        TPassoPGWeb s;
        // The amount is in the smallest unit: 1234 with exponent 2 is 12.34. The product name
        // holds the Latin-1 byte C9, and its literal is split in two because the D after it is
        // also a hexadecimal digit and would be read as part of the escape.
        s.info = {{PWINFO_TOTAMNT, "1234"},     {PWINFO_CURRENCY, "986"},     {PWINFO_CURREXP, "2"},
                  {PWINFO_CNFREQ, "1"},         {PWINFO_REQNUM, "77"},        {PWINFO_AUTLOCREF, "LOC" + nsu},
                  {PWINFO_AUTEXTREF, nsu},      {PWINFO_VIRTMERCH, "EST1"},   {PWINFO_AUTHSYST, "REDE"},
                  {PWINFO_AUTHCODE, "AUT9"},    {PWINFO_CARDTYPE, "1"},       {PWINFO_FINTYPE, "1"},
                  {PWINFO_PRODUCTNAME, "CR\xC9" "DITO"},  {PWINFO_RESULTMSG, "TRANSACAO APROVADA"},
                  {PWINFO_DATETIME, "20261218102030"},
                  {PWINFO_RCPTFULL, "LOJA EXEMPLO\r\nCREDITO 12,34\r\nNSU " + nsu}};
        return s;
    }

    std::string pasta;
    // Declared before tef so that it is destroyed after it: members go in reverse order, and the
    // provider is torn down while this handle still holds the library and its script.
    os::TBibliotecaDinamica biblioteca;
    // Points into the library and is not owned by the fixture.
    TRoteiroPGWeb* roteiro = nullptr;
    rtl::TDateTime agora = 0;
    TREZoTEFD tef;
    std::unique_ptr<THostTEF> host;
    // What the handlers recorded, in the order of the calls. They grow through the whole test
    // unless it clears them.
    std::vector<std::string> menus, campos, mensagens, esperas, qrcodes;
    // Zero-based menu indexes, taken from the front, one for each menu shown.
    std::deque<int> escolhas;
    std::deque<std::string> respostas;
    bool cancelarPinPad = false;
};

// Starting is checked on separate instances first, since each refusal needs a binding that is not
// initialised yet. The full start and stop then run through the provider, with the user's
// environment file read back after each.
TEST_F(PayGoWeb, StartingChecksEventsFunctionsVersionAndWritesTheUserEnvironment) {
    {
        // The events in order: the first one missing is named.
        TREZoTEFPGWebAPI a;
        a.SetPathLib(std::string(QUARV_PGWEB_COMPLETA) + "/");
        a.SetDiretorioTrabalho(pasta + "/pgweb");
        EXPECT_EQ(Erro([&] { a.Inicializar(); }), "Evento OnObtemCampo não atribuido");
        Eventos(a);
        // The handlers are complete again except for this one, so the error can be due to this
        // event alone.
        a.OnExibeMenu = nullptr;
        EXPECT_EQ(Erro([&] { a.Inicializar(); }), "Evento OnExibeMenu não atribuido");
        Eventos(a);
        a.OnAguardaPinPad = nullptr;
        EXPECT_EQ(Erro([&] { a.Inicializar(); }), "Evento OnAguardaPinPad não atribuido");
        EXPECT_FALSE(a.Inicializada());
    }
    {
        TREZoTEFPGWebAPI a;
        Eventos(a);
        // This library lacks one of the functions the binding looks up. The error must name the
        // function and the full file path, and the instance must not count as initialised.
        a.SetPathLib(std::string(QUARV_PGWEB_SEM_CONSULTA) + "/");
        EXPECT_EQ(Erro([&] { a.Inicializar(); }), "Erro ao carregar a função: PW_iTransactionInquiry de: " +
                                                      std::string(QUARV_PGWEB_SEM_CONSULTA) + "/PGWebLib.dll");
        EXPECT_FALSE(a.Inicializada());
    }
    // Versions: one step below the minimum is refused, a higher third part accepted.
    const std::string nome = std::string(QUARV_PGWEB_COMPLETA) + "/PGWebLib.dll";
    // Each row gives the version the library reports, the result of its initialisation and the
    // expected error. The version with three parts passes because 0083 is already above 0082, so
    // no fourth part is needed. PWRET_INVCALL from the initialisation is accepted as a start,
    // while PWRET_WRITERR becomes a text naming the work folder.
    struct {
        const char* versao;
        int16_t init;
        std::string erro;
    } casos[] = {
        {"0004.0000.0082.0002", 0, "Biblioteca " + nome + " tem versão 0004.0000.0082.0002, inferior a 0004.0000.0082.0003"},
        {"0004.0000.0083", 0, "(sem erro)"},
        {"0004.0000.0082.0003", PWRET_INVCALL, "(sem erro)"},
        {"0004.0000.0082.0003", PWRET_WRITERR, "Falha de gravação no diretório " + pasta + "/pgweb"},
    };
    // A new instance for each row, so that a successful start in one row does not carry over to
    // the next.
    for (const auto& c : casos) {
        roteiro->versao = c.versao;
        roteiro->init = c.init;
        TREZoTEFPGWebAPI a;
        Eventos(a);
        // The path is given with the file name, and the binding still finds the library: it keeps
        // the folder part.
        a.SetPathLib(nome);
        a.SetDiretorioTrabalho(pasta + "/pgweb");
        EXPECT_EQ(Erro([&] { a.Inicializar(); }), c.erro) << c.versao;
        EXPECT_EQ(a.Inicializada(), c.erro == "(sem erro)") << c.versao;
    }
    // The last row leaves the initialisation answering PWRET_WRITERR, which would make the
    // provider's start below fail. Clearing also empties the recorded calls, so the one PW_iInit
    // expected next is the provider's own.
    roteiro->Limpar();

    // Punctuation is dropped and the first 11 digits are kept: 12.345.678/0001-95 becomes
    // 12345678000195 and then 12345678000.
    api().SetPontoCaptura("12.345.678/0001-95");
    api().SetCNPJEstabelecimento("11.222.333/0001-81");
    tef.Inicializar(gpPayGoWeb);
    EXPECT_TRUE(api().Inicializada());
    EXPECT_EQ(Chamadas("PW_iInit"), (std::vector<std::string>{"PW_iInit|" + pasta + "/pgweb"}));
    EXPECT_TRUE(rtl::DirectoryExists(pasta + "/pgweb"));
    const std::string ambiente = rtl::ReadFileBytes(os::ArquivoAmbienteUsuario());
    // Updating is switched off while the library is in use and on again after DesInicializar,
    // which is why the same key is checked twice with opposite values.
    EXPECT_NE(ambiente.find("PGWebLibPermiteAtualiza=False\n"), std::string::npos) << ambiente;
    EXPECT_NE(ambiente.find("PontoDeCaptura=12345678000\n"), std::string::npos) << ambiente;
    EXPECT_NE(ambiente.find("CPFCNPJ=11222333000181\n"), std::string::npos) << ambiente;
    // The value must reach the running process as well as the file, since a file written now does
    // not change the environment of a process already started.
    EXPECT_STREQ(::getenv("CPFCNPJ"), "11222333000181");
    EXPECT_EQ(Erro([&] { p().SetPathDLL("/outra/"); }), "Biblioteca PGWebLib já foi inicializada");
    tef.DesInicializar(gpPayGoWeb);
    EXPECT_FALSE(api().Inicializada());
    EXPECT_EQ(Chamadas("PW_End").size(), 1u);
    EXPECT_NE(rtl::ReadFileBytes(os::ArquivoAmbienteUsuario()).find("PGWebLibPermiteAtualiza=True\n"),
              std::string::npos);
    EXPECT_EQ(os::LerVariavelUsuario("PGWebLibPermiteAtualiza"), "True");
}

// The settings are checked before the start, because they need no library. The parameter,
// information and PIN-pad calls follow on a started one, with the script deciding what each call
// answers.
TEST_F(PayGoWeb, SettingsParametersInformationAndThePinPad) {
    TREZoTEFPGWebAPI& a = api();
    a.SetSoftwareHouse(std::string(60, 'S'));
    EXPECT_EQ(a.SoftwareHouse(), std::string(50, 'S'));
    // The blanks are removed before the cut. Cutting the 123 characters to 100 first would leave
    // two blanks and 98 letters, and so 98 letters instead of 100 after trimming.
    a.SetNomeEstabelecimento("  " + std::string(120, 'N') + " ");
    EXPECT_EQ(a.NomeEstabelecimento(), std::string(100, 'N'));
    a.SetPontoCaptura("12.345.678/0001-95");
    EXPECT_EQ(a.PontoCaptura(), "12345678000");
    // The same number ending in 81 is accepted in the start test; here the check digit is wrong.
    // The setter throws and stores nothing, so the setting stays empty.
    EXPECT_EQ(Erro([&] { a.SetCNPJEstabelecimento("11.222.333/0001-82"); }), "SetCNPJEstabelecimento: CNPJ inválido");
    EXPECT_EQ(a.CNPJEstabelecimento(), "");
    a.SetPathLib("/opt/pgweb/PGWebLib.dll");
    EXPECT_EQ(a.PathLib(), "/opt/pgweb/");
    // The path check above pointed the binding at another folder, so the test library's folder is
    // put back before the start.
    p().SetPathDLL(std::string(QUARV_PGWEB_COMPLETA) + "/");

    tef.Inicializar(gpPayGoWeb);
    roteiro->chamadas.clear();
    // Only a key that is a whole number of 0 or more adds a parameter.
    for (const char* texto : {"37=1000", "abc=1", "=5", "-3=1", "sem igual", "40="}) a.AdicionarParametro(texto);
    // An empty value is still a value: "40=" goes out with nothing after the bar. The other
    // refused texts lead to no call and no error.
    EXPECT_EQ(Chamadas("PW_iAddParam"), (std::vector<std::string>{"PW_iAddParam|37|1000", "PW_iAddParam|40|"}));
    roteiro->resultadoParametro[PWINFO_TOTAMNT] = PWRET_INVPARAM;
    EXPECT_EQ(Erro([&] { a.AdicionarParametro(PWINFO_TOTAMNT, "x"); }), "Valor x Inválido para parâmetro PWINFO_TOTAMNT");
    // Card data refused or read back stays out of the error and the log.
    roteiro->resultadoParametro[PWINFO_CARDFULLPAN] = PWRET_INVPARAM;
    // Where other values are quoted in the error, this one gives just its length: the number has
    // 16 characters.
    EXPECT_EQ(Erro([&] { a.AdicionarParametro(PWINFO_CARDFULLPAN, "4111111111111111"); }),
              "Valor (16 caracteres ocultos) Inválido para parâmetro PWINFO_CARDFULLPAN");
    // The caller gets the real expiry date. The search of the log below shows that the value was
    // not written there on its way.
    roteiro->info[PWINFO_CARDEXPDATE] = "1147";
    EXPECT_EQ(a.ObterInfo(PWINFO_CARDEXPDATE), "1147");
    for (const char* segredo : {"4111111111111111", "1147"})
        EXPECT_EQ(rtl::JoinStrings(host->Log, "\n").find(segredo), std::string::npos) << segredo;

    // Information the script does not hold comes back as an empty string, not as an error.
    EXPECT_EQ(a.ObterInfo(PWINFO_AUTHCODE), "");
    // This result has a text of its own, while the next one, PWRET_PPCOMERR, is reported by its
    // symbolic name.
    roteiro->resultadoInfo[PWINFO_AUTHCODE] = PWRET_BUFOVFLW;
    EXPECT_EQ(Erro([&] { a.ObterInfo(PWINFO_AUTHCODE); }), "O valor da informação solicitada não cabe no Buffer alocado");
    roteiro->resultadoInfo[PWINFO_AUTHCODE] = PWRET_PPCOMERR;
    EXPECT_EQ(Erro([&] { a.ObterInfo(PWINFO_AUTHCODE); }), "PWRET_PPCOMERR");

    // The bar separates lines for the caller and goes to the PIN pad as a carriage return.
    a.ExibirMensagemPinPad("LINHA 1|LINHA 2");
    EXPECT_EQ(Chamadas("PW_iPPDisplay"), (std::vector<std::string>{"PW_iPPDisplay|LINHA 1\rLINHA 2"}));
    roteiro->textoPinPad = "12345678901";
    std::string cpf;
    EXPECT_TRUE(tef.CDP("F", cpf));
    EXPECT_EQ(cpf, "12345678901");
    EXPECT_EQ(Chamadas("PW_iPPGetUserData"), (std::vector<std::string>{"PW_iPPGetUserData|7|11|11|30"}));
    // A cancelled entry returns false and empties the output. The variable still held the digits
    // of the call before, so a value left over would be noticed.
    roteiro->dadoPinPad = PWRET_PPS_CANCEL;
    EXPECT_FALSE(tef.CDP("J", cpf));
    EXPECT_EQ(cpf, "");
    // An unknown capture type is an error of the caller and throws, unlike a cancellation, which
    // returns false.
    EXPECT_EQ(Erro([&] { tef.CDP("Z", cpf); }), "Captura Tipo: Z não suportada por: TREZoTEFDPayGoWeb");
}

// A local instance that is never started checks how the library file is located. The provider's
// instance then checks the log lines and the timing of the idle call.
TEST_F(PayGoWeb, LibraryLocationDebugSwitchIdleCallsAndTheLog) {
    {
        TREZoTEFPGWebAPI a;
        std::vector<std::string> log;
        a.OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
        // With no path set and the variable absent, the plain file name is what remains.
        EXPECT_EQ(a.LibFullName(), "PGWebLib.dll");
        // The environment's path when it names a file, the debug build beside it.
        const std::string normal = pasta + "/PGWebLib/PGWebLib.dll", debug = pasta + "/PGWebLib/DEBUG/PGWebLib.dll";
        rtl::ForceDirectories(pasta + "/PGWebLib/DEBUG");
        // One byte is enough, as this part of the test looks the file up without loading it.
        rtl::WriteFileBytes(normal, "x");
        ASSERT_TRUE(a.SetPathPGWebLib(normal));
        EXPECT_EQ(a.LibFullName(), normal);
        EXPECT_EQ(log.back(), "LibFullName: Usando Path da Váriável de Ambiente \"PathPGWebLib\": " + normal);
        // The debug file does not exist yet, so the switch is refused and the flag keeps its old
        // value. Once the file is written below, the same call succeeds.
        EXPECT_EQ(Erro([&] { a.SetIsDebug(true); }), "Biblioteca não encontrada: " + debug);
        EXPECT_FALSE(a.IsDebug());
        rtl::WriteFileBytes(debug, "x");
        a.SetIsDebug(true);
        // The switch rewrites the variable itself by putting the DEBUG folder into the path, and
        // switching back takes it out again.
        EXPECT_EQ(a.GetPathPGWebLib(), debug);
        a.SetIsDebug(false);
        EXPECT_EQ(a.GetPathPGWebLib(), normal);
        EXPECT_NE(rtl::ReadFileBytes(os::ArquivoAmbienteUsuario()).find("PathPGWebLib=" + normal), std::string::npos);
        // A path set on the binding goes before the variable, even though no such folder has been
        // created.
        a.SetPathLib(pasta + "/outra/");
        EXPECT_EQ(a.LibFullName(), pasta + "/outra/PGWebLib.dll");
        ::setenv("PGWebLibAtualiza", " TRUE ", 1);
        // Blanks around the word and its case do not matter.
        EXPECT_TRUE(a.GetPGWebLibAtualiza());
        ::unsetenv("PathPGWebLib");
        ::unsetenv("PGWebLibAtualiza");
    }
    std::vector<std::string> log;
    api().OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
    tef.Inicializar(gpPayGoWeb);
    // Every call logged by its symbolic names before it, and its result after.
    log.clear();
    api().AdicionarParametro(PWINFO_TOTAMNT, "1000");
    EXPECT_EQ(log, (std::vector<std::string>{"PW_iAddParam( PWINFO_TOTAMNT, 1000 )", "  PWRET_OK"}));

    // The idle call the library asks for: at once when due, else on the timer.
    roteiro->chamadas.clear();
    // The text is year, month, day, hour, minute and second with two digits each. This one is
    // 10:20:00, thirty seconds before the fixture's clock of 10:20:30, so the call is due at once.
    api().ProcessarTempoOcioso("261218102000");
    EXPECT_EQ(Chamadas("PW_iIdleProc").size(), 1u);
    // 10:30:00 is still ahead of the clock, so no second call is made and the time is kept for
    // later.
    api().ProcessarTempoOcioso("261218103000");
    EXPECT_TRUE(Chamadas("PW_iIdleProc").size() == 1u);
    EXPECT_EQ(api().ProximoTempoOcioso(), rtl::EncodeDateTime(2026, 12, 18, 10, 30, 0, 0));
    // A text that is no date leaves the planned time untouched.
    api().ProcessarTempoOcioso("nada");
    EXPECT_EQ(api().ProximoTempoOcioso(), rtl::EncodeDateTime(2026, 12, 18, 10, 30, 0, 0));
    // After a transaction the library's time is read and, once reached, the call made.
    agora = rtl::EncodeDateTime(2026, 12, 18, 10, 31, 0, 0);
    // The clock now stands at 10:31:00, one minute past this time, so the transaction below must
    // end with an idle call.
    roteiro->info[PWINFO_IDLEPROCTIME] = "261218103000";
    // The time the idle call answers with becomes the next one planned, 11:00:00 in this case.
    roteiro->proximoOcioso = "261218110000";
    api().IniciarTransacao(PWOPER_ADMIN);
    api().ExecutarTransacao();
    // The count includes the call made above, since the record was not cleared in between.
    EXPECT_EQ(Chamadas("PW_iIdleProc").size(), 2u);
    EXPECT_EQ(api().ProximoTempoOcioso(), rtl::EncodeDateTime(2026, 12, 18, 11, 0, 0, 0));
    // The handler holds a reference to the local log, which is destroyed when the test ends, while
    // the binding lives on until the fixture goes.
    api().OnGravarLog = nullptr;
}

// The script has three steps that ask for data and a fourth that approves. The same sale is then
// printed, confirmed and cancelled, and a second sale checks that an administrative transaction in
// between does not disturb its confirmation.
TEST_F(PayGoWeb, ASaleThroughEveryCaptureKindIsConfirmed) {
    tef.Inicializar(gpPayGoWeb);
    // Keeps the sale pending after approval, so that printing and confirming can be called and
    // checked one at a time.
    tef.SetAutoFinalizarCupom(false);
    host->Estado = "V";
    host->SubTotal = 12.34;
    roteiro->chamadas.clear();

    TPassoPGWeb digitacao;
    digitacao.resultado = PWRET_MOREDATA;
    PW_GetData menu = RegistroPGWeb(PWDAT_MENU, PWINFO_FINTYPE, "FORMA DE PAGAMENTO");
    OpcaoPGWeb(menu, "A VISTA", "1");
    OpcaoPGWeb(menu, "PARCELADO", "2");
    // Makes the options appear with their number in front, as in "1 - A VISTA".
    menu.bTeclasDeAtalho = 1;
    PW_GetData telefone = RegistroPGWeb(PWDAT_TYPED, PWINFO_PHONEFULLNO, "TELEFONE");
    std::strcpy(telefone.szMascaraDeCaptura, "(@@) @@@@@-@@@@");
    PW_GetData cartao = RegistroPGWeb(PWDAT_CARDINF, PWINFO_CARDFULLPAN, "DIGITE O CARTAO");
    // With 1 the number is asked on the screen; the record of the next step has 2 and is read by
    // the PIN pad.
    cartao.ulTipoEntradaCartao = 1;
    digitacao.dados = {menu, telefone, cartao};

    TPassoPGWeb pinpad;
    pinpad.resultado = PWRET_MOREDATA;
    PW_GetData leitura = RegistroPGWeb(PWDAT_CARDINF, PWINFO_CARDFULLPAN);
    leitura.ulTipoEntradaCartao = 2;
    PW_GetData barras = RegistroPGWeb(PWDAT_BARCODE, PWINFO_BARCODE, "CODIGO DE BARRAS");
    barras.bTipoEntradaCodigoBarras = 2;
    PW_GetData qr = RegistroPGWeb(PWDAT_DSPQRCODE, PWINFO_AUTHPOSQRCODE, "LEIA O QR CODE");
    // The QR code record is there twice on purpose, to show that a repeated announcement does not
    // display the code again.
    pinpad.dados = {leitura, RegistroPGWeb(PWDAT_PPENCPIN, 0), barras, qr, qr,
                    RegistroPGWeb(PWDAT_DSPCHECKOUT, PWINFO_AUTHPOSQRCODE, "APROXIME"),
                    RegistroPGWeb(PWDAT_PPREMCRD, 0)};
    // The content of the QR code is read from the information, while the prompt of the record is
    // just the text shown with it.
    pinpad.info = {{PWINFO_AUTHPOSQRCODE, "QR-DADOS-1"}};
    TPassoPGWeb chip;
    chip.resultado = PWRET_MOREDATA;
    // The record has no prompt, so the title expected later, "INFORME A SENHA DO GERENTE", must
    // come from the binding.
    PW_GetData senha = RegistroPGWeb(PWDAT_USERAUTH, PWINFO_AUTHMNGTUSER);
    // The position in this list is the argument of the PIN-pad calls: the first record gives
    // PW_iPPGetData|0, the second PW_iPPGoOnChip|1, and so on to PW_iPPTestKey|6. Reordering the
    // records means changing those expectations.
    chip.dados = {RegistroPGWeb(PWDAT_PPENTRY, 0),    RegistroPGWeb(PWDAT_CARDOFF, 0),
                  RegistroPGWeb(PWDAT_CARDONL, 0),    RegistroPGWeb(PWDAT_PPCONF, 0),
                  RegistroPGWeb(PWDAT_PPGENCMD, 0),   RegistroPGWeb(PWDAT_PPDATAPOSCNF, 0),
                  RegistroPGWeb(PWDAT_TSTKEY, 0),     senha};
    roteiro->passos = {digitacao, pinpad, chip, Aprovada("000123")};
    // The PIN-pad loop receives these in turn: a text to show, which is taken from display, then
    // nothing yet, which leads to a wait, then results that end the operation.
    roteiro->eventos = {PWRET_DISPLAY, PWRET_NOTHING, PWRET_OK, PWRET_OK, PWRET_OK};
    roteiro->display = "INSIRA OU PASSE O CARTAO";
    // The index counts from zero, so 1 picks PARCELADO and the value sent is that option's "2".
    escolhas = {1};
    // The order is that of the questions: telephone, card number, two expiry dates, bar code and
    // the manager's password.
    respostas = {"(11) 98765-4321", "4111111111111111", "1340", "1230", "34191790010104351004791020150008291070026000",
                 "5813"};

    ASSERT_TRUE(tef.CRT(12.34, "03", "77")) << rtl::JoinStrings(mensagens, "\n");
    EXPECT_EQ(Chamadas("PW_iNewTransac"), (std::vector<std::string>{"PW_iNewTransac|33"}));
    // The amount goes out in the smallest unit: 12.34 with exponent 2 becomes 1234.
    EXPECT_EQ(Parametro(PWINFO_TOTAMNT), "1234");
    EXPECT_EQ(Parametro(PWINFO_CURREXP), "2");
    EXPECT_EQ(Parametro(PWINFO_CURRENCY), "986");
    // The third argument of CRT. It is also kept in the answer, where field 899-102 is checked
    // below.
    EXPECT_EQ(Parametro(PWINFO_FISCALREF), "77");
    // 396 with withdrawal and discount: the component supports both by default.
    EXPECT_EQ(Parametro(PWINFO_AUTCAP), "399");
    EXPECT_EQ(Parametro(PWINFO_AUTNAME), "QUARV");
    EXPECT_EQ(Parametro(PWINFO_AUTDEV), "QUARV Sistemas");
    EXPECT_EQ(Parametro(PWINFO_MERCHADDDATA4), "REZoTEFPGWebAPI 1.0.1");
    EXPECT_EQ(Parametro(PWINFO_FINTYPE), "2");
    EXPECT_EQ(Parametro(PWINFO_PHONEFULLNO), "(11) 98765-4321");
    EXPECT_EQ(Parametro(PWINFO_CARDFULLPAN), "4111111111111111");
    // "1340" is no month: asked again, "1230" accepted.
    EXPECT_EQ(Parametro(PWINFO_CARDEXPDATE), "1230");
    EXPECT_EQ(Parametro(PWINFO_BARCODE), "34191790010104351004791020150008291070026000");
    EXPECT_EQ(Parametro(PWINFO_BARCODENTMODE), "2");
    EXPECT_EQ(menus, (std::vector<std::string>{"FORMA DE PAGAMENTO: 1 - A VISTA|2 - PARCELADO"}));
    EXPECT_EQ(campos[1], "DIGITE O CARTAO [] 0");
    // No record asks for the expiry date by itself: the question follows from the typed card
    // number. It appears twice because the first answer was refused.
    EXPECT_EQ(campos[2], "VENCIMENTO CARTAO [@@/@@] 4");
    EXPECT_EQ(campos[3], "VENCIMENTO CARTAO [@@/@@] 4");
    EXPECT_EQ(Chamadas("PW_iPPGetCard"), (std::vector<std::string>{"PW_iPPGetCard|0"}));
    EXPECT_EQ(Chamadas("PW_iPPGetPIN"), (std::vector<std::string>{"PW_iPPGetPIN|1"}));
    EXPECT_EQ(Chamadas("PW_iPPRemoveCard").size(), 1u);
    for (const char* f : {"PW_iPPGetData|0", "PW_iPPGoOnChip|1", "PW_iPPFinishChip|2", "PW_iPPConfirmData|3",
                          "PW_iPPGenericCMD|4", "PW_iPPDataConfirmation|5", "PW_iPPTestKey|6"})
        EXPECT_EQ(Chamadas(f).size(), 1u) << f;
    EXPECT_EQ(campos.back(), "INFORME A SENHA DO GERENTE [] 100");
    EXPECT_EQ(Parametro(PWINFO_AUTHMNGTUSER), "5813");
    // Passwords and card data stay out of the log.
    const std::string log = rtl::JoinStrings(host->Log, "\n");
    for (const char* segredo : {"5813", "4111111111111111", "1230"})
        EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
    // The call is still logged with its parameter's name. The value alone is replaced, by its
    // length.
    EXPECT_NE(log.find("PW_iAddParam( PWINFO_CARDFULLPAN, (16 caracteres ocultos) )"), std::string::npos);
    EXPECT_EQ(esperas[0], "ppGetCard");
    EXPECT_EQ(std::count(esperas.begin(), esperas.end(), "ppLerQRCode"), 3);
    const std::string todas = rtl::JoinStrings(mensagens, "\n");
    EXPECT_NE(todas.find("tmTodas -1 INSIRA OU PASSE O CARTAO"), std::string::npos) << todas;
    // The checkout text goes to the customer's display alone, while the card prompts go to all
    // displays.
    EXPECT_NE(todas.find("tmCliente -1 APROXIME"), std::string::npos) << todas;
    EXPECT_NE(todas.find("tmTodas -1 REMOVER O CARTAO"), std::string::npos) << todas;
    // The same QR code announced twice is shown once, and removed at the end.
    EXPECT_EQ(qrcodes, (std::vector<std::string>{"QR-DADOS-1", ""}));

    // A reference to the provider's answer, not a copy. The cancellation below takes its arguments
    // through it.
    TREZoTEFDResp& r = p().Resp();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_TRUE(r.Confirmar);
    EXPECT_DOUBLE_EQ(r.ValorTotal, 12.34);
    EXPECT_EQ(r.NSU, "000123");
    // The Latin-1 byte of the script has been converted, so the name compares equal to the text of
    // this source file.
    EXPECT_EQ(r.Instituicao, "CRÉDITO");
    EXPECT_EQ(r.Conteudo().LeInformacao(899, 102).AsString(), "77");
    ASSERT_EQ(tef.RespostasPendentes().Count(), 1);

    // The receipt printed, then the sale confirmed.
    roteiro->chamadas.clear();
    tef.ImprimirTransacoesPendentes();
    // An ASSERT, because the next line takes the first receipt and the list must not be empty.
    ASSERT_TRUE(host->Impressora.EsperarCupons(1));
    EXPECT_NE(host->Impressora.Cupons().front().Texto().find("NSU 000123"), std::string::npos);
    tef.ConfirmarTransacoesPendentes();
    // The five references are the ones Aprovada("000123") put into the final answer.
    EXPECT_EQ(Chamadas("PW_iConfirmation"),
              (std::vector<std::string>{"PW_iConfirmation|289|77|LOC000123|000123|EST1|REDE"}));
    host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/PayGoWeb"), "venda");

    // A cancellation of this sale carries the original transaction's fields.
    roteiro->passos = {Aprovada("000124")};
    tef.SetAutoFinalizarCupom(true);
    // The call passes the network, number, date, amount and authorisation code. The local
    // reference, request number and merchant checked below are not among the arguments, so the
    // provider has to supply them from what it kept of the sale.
    EXPECT_TRUE(p().CNC(r.Rede, r.NSU, r.DataHoraTransacaoLocal, r.ValorTotal, r.CodigoAutorizacaoTransacao));
    EXPECT_EQ(Parametro(PWINFO_TRNORIGNSU), "000123");
    // Day, month and year with two digits each: 18 December 2026 is 181226.
    EXPECT_EQ(Parametro(PWINFO_TRNORIGDATE), "181226");
    EXPECT_EQ(Parametro(PWINFO_TRNORIGTIME), "102030");
    EXPECT_EQ(Parametro(PWINFO_TRNORIGAMNT), "1234");
    EXPECT_EQ(Parametro(PWINFO_TRNORIGAUTHCODE), "AUT9");
    EXPECT_EQ(Parametro(PWINFO_TRNORIGLOCREF), "LOC000123");
    EXPECT_EQ(Parametro(PWINFO_TRNORIGREQNUM), "77");
    EXPECT_EQ(Parametro(PWINFO_VIRTMERCH), "EST1");

    // An administrative transaction between a sale and its confirmation: the
    // sale is confirmed with its own references.
    host->Estado = "V";
    host->SubTotal = 12.34;
    tef.SetAutoFinalizarCupom(false);
    roteiro->passos = {Aprovada("000125")};
    ASSERT_TRUE(tef.CRT(12.34, "03", "78"));
    TPassoPGWeb adm;
    // Request number and merchant differ from the sale's 77 and EST1, so a confirmation built from
    // the latest transaction would show 88 and EST2.
    adm.info = {{PWINFO_REQNUM, "88"}, {PWINFO_VIRTMERCH, "EST2"}, {PWINFO_RESULTMSG, "OK"}};
    roteiro->passos = {adm};
    EXPECT_TRUE(p().ADM());
    roteiro->chamadas.clear();
    tef.ConfirmarTransacoesPendentes();
    EXPECT_EQ(Chamadas("PW_iConfirmation"),
              (std::vector<std::string>{"PW_iConfirmation|289|77|LOC000125|000125|EST1|REDE"}));
}

// Each part ends the dialogue in a different way: the operator cancels, the window throws, the
// data kind is unknown, or a parameter is refused while opening. In each case the binding must
// close the transaction and leave nothing half open.
TEST_F(PayGoWeb, ACancelledOrFailedDialogueIsReversed) {
    tef.Inicializar(gpPayGoWeb);
    host->Estado = "V";
    host->SubTotal = 50;
    // Two texts for one cancellation: the first is shown to the operator, the second on the PIN
    // pad.
    roteiro->info = {{PWINFO_CNCDSPMSG, "OPERACAO CANCELADA"}, {PWINFO_CNCPPMSG, "CANCELADA"}};
    TPassoPGWeb passo;
    passo.resultado = PWRET_MOREDATA;
    PW_GetData menu = RegistroPGWeb(PWDAT_MENU, PWINFO_FINTYPE, "FORMA");
    OpcaoPGWeb(menu, "A VISTA", "1");
    // The menu is answered, the typed field is cancelled, and the second menu must not appear.
    // This is why one menu is expected in the record.
    passo.dados = {menu, RegistroPGWeb(PWDAT_TYPED, PWINFO_PHONEFULLNO, "TELEFONE"), menu};
    // PWINFO_CNFREQ at 1 means that the host expects a confirmation, so the cancellation has to be
    // reported to it with these references.
    passo.info = {{PWINFO_CNFREQ, "1"}, {PWINFO_REQNUM, "9"}, {PWINFO_AUTLOCREF, "L9"}, {PWINFO_AUTEXTREF, "E9"},
                  {PWINFO_VIRTMERCH, "V9"}, {PWINFO_AUTHSYST, "REDE"}};
    roteiro->passos = {passo};
    escolhas = {0};
    respostas = {"<cancela>"};
    roteiro->chamadas.clear();
    EXPECT_FALSE(tef.CRT(50, "03"));
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_NE(rtl::JoinStrings(mensagens, "\n").find("tmOperador 5000 OPERACAO CANCELADA"), std::string::npos);
    EXPECT_EQ(Chamadas("PW_iPPDisplay"), (std::vector<std::string>{"PW_iPPDisplay|CANCELADA"}));
    EXPECT_EQ(Chamadas("PW_iConfirmation"),
              (std::vector<std::string>{"PW_iConfirmation|" + std::to_string(PWCNF_REV_ABORT) + "|9|L9|E9|V9|REDE"}));
    // The library's last result was a request for more data. The stored result must be the
    // cancellation instead.
    EXPECT_EQ(api().DadosDaTransacao().ValueInfo(PWINFO_RET), std::to_string(PWRET_CANCEL));
    EXPECT_FALSE(p().Resp().Sucesso);
    EXPECT_EQ(tef.RespostasPendentes().Count(), 0);

    // A failing window ends the dialogue with its text; an approval with an
    // operator message is a failure.
    passo.dados = {menu};
    roteiro->passos = {passo};
    // Makes the menu handler throw. CRT must catch it, return false and show the exception's text
    // to the operator.
    escolhas = {-99};
    mensagens.clear();
    EXPECT_FALSE(tef.CRT(50, "03"));
    EXPECT_NE(rtl::JoinStrings(mensagens, "\n").find("tmOperador 5000 Falha na janela"), std::string::npos);
    EXPECT_NE(api().DadosDaTransacao().ValueInfo(PWINFO_RET), "0");

    // A data kind that cannot be handled.
    passo.dados = {RegistroPGWeb(7, PWINFO_FINTYPE)};
    roteiro->passos = {passo};
    mensagens.clear();
    EXPECT_FALSE(tef.CRT(50, "03"));
    EXPECT_NE(rtl::JoinStrings(mensagens, "\n").find("Não sei tratar Tipo de Dado: 7"), std::string::npos);

    // Opening while open; a parameter refused while opening reverses.
    api().IniciarTransacao(PWOPER_ADMIN);
    EXPECT_EQ(Erro([&] { api().IniciarTransacao(PWOPER_ADMIN); }), "Já foi iniciada uma Transação");
    // Runs the open transaction to its end, so that the next opening fails because of its
    // parameter and not because one is already open.
    api().ExecutarTransacao();
    // The application name is sent as part of opening. When it is refused, the error reaches the
    // caller and the transaction must no longer count as open.
    roteiro->resultadoParametro[PWINFO_AUTNAME] = PWRET_INVPARAM;
    EXPECT_EQ(Erro([&] { api().IniciarTransacao(PWOPER_ADMIN); }), "Valor QUARV Inválido para parâmetro PWINFO_AUTNAME");
    EXPECT_FALSE(api().EmTransacao());
}

// The host answers a request with an older transaction that is still unsettled. The provider's
// setting decides whether it is confirmed or reversed, and both values are tried in the loop.
TEST_F(PayGoWeb, APendingTransactionReportedByTheHostIsSettledByTheRule) {
    tef.Inicializar(gpPayGoWeb);
    for (const bool confirmar : {true, false}) {
        p().SetConfirmarTransacoesPendentes(confirmar);
        TPassoPGWeb pendente;
        pendente.resultado = PWRET_FROMHOSTPENDTRN;
        // The pending transaction has its own set of codes, apart from those of the current one.
        // The confirmation must carry these values.
        pendente.info = {{PWINFO_PNDAUTHSYST, "REDE"}, {PWINFO_PNDVIRTMERCH, "V1"}, {PWINFO_PNDREQNUM, "5"},
                         {PWINFO_PNDAUTLOCREF, "L5"}, {PWINFO_PNDAUTEXTREF, "E5"}};
        roteiro->passos = {pendente};
        roteiro->chamadas.clear();
        std::string mensagem;
        // The handler records the text and leaves the status alone, so the provider's setting
        // decides.
        p().OnAvaliarTransacaoPendente = [&](uint32_t&, const std::string& m, TREZoTEFDResp&) { mensagem = m; };
        // The result is false even when the pending transaction is confirmed, since the operation
        // asked for was not carried out.
        EXPECT_FALSE(tef.ADM(gpPayGoWeb));
        const uint32_t status = confirmar ? PWCNF_CNF_MANU_AUT : PWCNF_REV_MANU_AUT;
        EXPECT_EQ(Chamadas("PW_iConfirmation"),
                  (std::vector<std::string>{"PW_iConfirmation|" + std::to_string(status) + "|5|L5|E5|V1|REDE"}));
        EXPECT_EQ(mensagem, "Transação Pendente.\r\nREDE\r\nNSU: E5");
    }
    // Without the provider the binding's own rule: a handler's 0 leaves it.
    TREZoTEFPGWebAPI& a = api();
    a.OnAvaliarTransacaoPendente = [](uint32_t& s, const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&) { s = 0; };
    TPassoPGWeb pendente;
    pendente.resultado = PWRET_FROMHOSTPENDTRN;
    roteiro->passos = {pendente};
    roteiro->chamadas.clear();
    a.IniciarTransacao(PWOPER_ADMIN);
    EXPECT_FALSE(a.ExecutarTransacao());
    EXPECT_TRUE(Chamadas("PW_iConfirmation").empty());
}

// Backup files are written as an earlier run would leave them, then the provider is started. The
// first start has one unconfirmed and one confirmed backup with confirming switched off; the
// second has one unconfirmed backup with it switched on.
TEST_F(PayGoWeb, BackupsOfAnEarlierRunAreSettledAtStart) {
    auto backup = [&](const std::string& nsu, bool cnfEnviado) {
        TREZoTEFDRespPayGoWeb r;
        // The loop's range is a member of a temporary. Binding the reference to it keeps the whole
        // temporary alive until the loop ends.
        for (const auto& [codigo, valor] : Aprovada(nsu).info) {
            rtl::TREZoInformacao i;
            i.SetAsBinary(valor);
            r.Conteudo().GravaInformacao(codigo, 0, i);
        }
        r.Conteudo().GravaInformacao(PWINFO_RET, 0, std::string_view("0"));
        r.Conteudo().GravaInformacao(899, 100, std::string_view("CRT"));
        // This mark chooses the way of undoing: a transaction not yet confirmed can be reversed, a
        // confirmed one needs a cancellation transaction.
        r.SetCNFEnviado(cnfEnviado);
        r.Conteudo().GravarArquivo(pasta + "/backup/REZo_PayGoWeb_" + nsu + ".tef");
    };
    rtl::ForceDirectories(pasta + "/backup");
    backup("000201", false);
    backup("000202", true);
    p().SetConfirmarTransacoesPendentes(false);
    // The cancellation of 000202 is a transaction of its own and needs an approval, which gets the
    // number 000203.
    roteiro->passos = {Aprovada("000203")};
    tef.Inicializar(gpPayGoWeb);
    // The unconfirmed one reversed, the confirmed one cancelled by a whole cancellation.
    EXPECT_EQ(Chamadas("PW_iConfirmation"),
              (std::vector<std::string>{"PW_iConfirmation|" + std::to_string(PWCNF_REV_PWR_AUT) +
                                        "|77|LOC000201|000201|EST1|REDE",
                                        // the cancellation transaction itself, confirmed after printing
                                        "PW_iConfirmation|289|77|LOC000203|000203|EST1|REDE"}));
    EXPECT_EQ(Chamadas("PW_iNewTransac"), (std::vector<std::string>{"PW_iNewTransac|252", "PW_iNewTransac|34"}));
    // Nothing may be left behind, including any backup of the cancellation itself, or the next
    // start would settle it again.
    EXPECT_TRUE(rtl::FindFiles(pasta + "/backup", "REZo_PayGoWeb_*.tef").empty());
    const std::string todas = rtl::JoinStrings(host->Mensagens, "\n");
    EXPECT_NE(todas.find("Transação TEF Cancelada.\r\n000201\r\n000202\r\n"), std::string::npos) << todas;
    // The backups are settled while starting, so the provider has to be stopped before a second
    // set can be tried.
    tef.DesInicializar(gpPayGoWeb);

    backup("000301", false);
    p().SetConfirmarTransacoesPendentes(true);
    std::vector<std::string> avaliadas;
    // The status is not changed here either. The handler is there to capture the text built from
    // the backup: date, amount, network, number and authorisation.
    p().OnAvaliarTransacaoPendente = [&](uint32_t&, const std::string& m, TREZoTEFDResp&) { avaliadas.push_back(m); };
    roteiro->chamadas.clear();
    tef.Inicializar(gpPayGoWeb);
    EXPECT_EQ(Chamadas("PW_iConfirmation"),
              (std::vector<std::string>{"PW_iConfirmation|" + std::to_string(PWCNF_CNF_MANU_AUT) +
                                        "|77|LOC000301|000301|EST1|REDE"}));
    ASSERT_EQ(avaliadas.size(), 1u);
    EXPECT_EQ(avaliadas[0], "Transação Pendente.\r\n18/12/2026 10:20:30\r\nR$ 12,34\r\nREDE\r\nNSU: 000301 - Autorização: AUT9");
    EXPECT_NE(host->Mensagens.back().find("Transação TEF Confirmada.\r\nFavor reimprimir último Comprovante.\r\n000301"),
              std::string::npos)
        << host->Mensagens.back();
}

TEST_F(PayGoWeb, FieldValidations) {
    // An empty expected text means the answer is accepted. Month 13 is refused in 1330; 29
    // February is refused in 2027 and accepted in the leap year 2028. A maximum of 100 still
    // admits 100 and refuses 101. A limit of 0 is not applied: with minimum 10 and maximum 0, the
    // answer 9 is reported as too small and not as too large.
    struct {
        uint8_t validacao;
        uint8_t tipos;
        uint32_t minimo, maximo;
        const char* resposta;
        const char* texto;
    } casos[] = {
        {PWVAL_Modulo10, 0, 0, 0, "79927398711", ""},
        {PWVAL_Modulo10, 0, 0, 0, "79927398710", "INVALIDO"},
        {PWVAL_Modulo10, 0, 0, 0, "", "INVALIDO"},
        {PWVAL_CPF_CNPJ, 0, 0, 0, "111.444.777-35", ""},
        {PWVAL_CPF_CNPJ, 0, 0, 0, "11.222.333/0001-81", ""},
        {PWVAL_CPF_CNPJ, 0, 0, 0, "111.444.777-36", "INVALIDO"},
        {PWVAL_MMAA, 0, 0, 0, "12/30", ""},
        {PWVAL_MMAA, 0, 0, 0, "1330", "INVALIDO"},
        {PWVAL_DDMMAA, 0, 0, 0, "290227", "INVALIDO"},
        {PWVAL_DDMMAA, 0, 0, 0, "29/02/28", ""},
        {PWVAL_NaoVazio, 0, 0, 0, "", "INVALIDO"},
        {PWVAL_Nenhuma, PWTYP_Numerico, 0, 100, "101", "MAIOR"},
        {PWVAL_Nenhuma, PWTYP_Numerico, 0, 100, "100", ""},
        {PWVAL_Nenhuma, PWTYP_Numerico, 10, 0, "9", "MENOR"},
        {PWVAL_Nenhuma, PWTYP_Numerico, 0, 0, "abc", ""},
    };
    for (const auto& c : casos) {
        TREZoTEFPGWebAPIDefinicaoCampo d;
        d.ValidacaoDado = c.validacao;
        d.TiposEntradaPermitidos = c.tipos;
        d.ValorMinimo = c.minimo;
        d.ValorMaximo = c.maximo;
        // Three different texts, so the one returned shows which check refused the answer.
        d.MsgValidacao = "INVALIDO";
        d.MsgDadoMaior = "MAIOR";
        d.MsgDadoMenor = "MENOR";
        std::string resposta = c.resposta;
        // The cast prints the validation as a number; a uint8_t would be written as a character.
        EXPECT_EQ(api().ValidarRespostaCampo(resposta, d), c.texto) << int(c.validacao) << " " << c.resposta;
    }
    // A failed check without the library's text still fails, with a text of its own.
    TREZoTEFPGWebAPIDefinicaoCampo d;
    d.ValidacaoDado = PWVAL_Modulo10;
    std::string resposta = "12";
    EXPECT_EQ(api().ValidarRespostaCampo(resposta, d), "Valor inválido");
}

// ObterDados is called directly with hand-made records, inside a transaction opened by hand, so
// each capture rule can be tried without a full script.
TEST_F(PayGoWeb, CaptureRepetitionsDoubleEntryAndAutomaticAnswers) {
    tef.Inicializar(gpPayGoWeb);
    TREZoTEFPGWebAPI& a = api();
    a.IniciarTransacao(PWOPER_ADMIN);
    // The records are taken by value, so the binding gets a writable copy and the test's own
    // record can be used again. Clearing the parameters first lets Parametro see the values of
    // this call alone.
    auto obter = [&](std::vector<PW_GetData> registros) {
        roteiro->parametros.clear();
        return a.ObterDados(registros.data(), static_cast<int16_t>(registros.size()));
    };
    // Captured three times; 0 counts as once.
    PW_GetData tres = RegistroPGWeb(PWDAT_TYPED, PWINFO_PHONEFULLNO, "NUMERO");
    tres.bNumeroCapturas = 3;
    respostas = {"1", "2", "3", "4"};
    EXPECT_EQ(obter({tres, RegistroPGWeb(PWDAT_TYPED, PWINFO_PRODUCTID, "PRODUTO")}), PWRET_OK);
    // Three captures of the first record and one of the second, whose count was left unset.
    EXPECT_EQ(roteiro->parametros.size(), 4u);

    // Double entry: a different second answer shows the text and asks the confirmation again.
    PW_GetData dupla = RegistroPGWeb(PWDAT_TYPED, PWINFO_PHONEFULLNO, "SENHA");
    dupla.bValidacaoDado = PWVAL_DuplaDigitacao;
    std::strcpy(dupla.szMsgConfirmacao, "CONFIRME A SENHA");
    std::strcpy(dupla.szMsgValidacao, "SENHAS DIFERENTES");
    campos.clear();
    mensagens.clear();
    // 1234 is the first entry, 4321 the confirmation that differs, and the second 1234 the
    // confirmation that matches. The first entry is not asked again, so one title SENHA is
    // followed by two confirmations.
    respostas = {"1234", "4321", "1234"};
    EXPECT_EQ(obter({dupla}), PWRET_OK);
    EXPECT_EQ(Parametro(PWINFO_PHONEFULLNO), "1234");
    EXPECT_EQ(campos, (std::vector<std::string>{"SENHA [] 6", "CONFIRME A SENHA [] 6", "CONFIRME A SENHA [] 6"}));
    EXPECT_EQ(mensagens, (std::vector<std::string>{"tmOperador 5000 SENHAS DIFERENTES"}));

    // A handler that validates keeps its answer untrimmed; the CNPJ goes as digits.
    PW_GetData cnpj = RegistroPGWeb(PWDAT_TYPED, PWINFO_MERCHCNPJCPF, "CNPJ");
    // Reducing the CNPJ to digits happens even though the handler has validated the answer, while
    // the blanks in the free field below are kept.
    respostas = {"<valida> 11.222.333/0001-81 "};
    EXPECT_EQ(obter({cnpj}), PWRET_OK);
    EXPECT_EQ(Parametro(PWINFO_MERCHCNPJCPF), "11222333000181");
    PW_GetData livre = RegistroPGWeb(PWDAT_TYPED, PWINFO_PHONEFULLNO, "LIVRE");
    respostas = {"<valida> 12 "};
    EXPECT_EQ(obter({livre}), PWRET_OK);
    EXPECT_EQ(Parametro(PWINFO_PHONEFULLNO), " 12 ");

    // A menu answer equal to the number of options, or negative, is a cancellation.
    PW_GetData menu = RegistroPGWeb(PWDAT_MENU, PWINFO_FINTYPE, "FORMA");
    OpcaoPGWeb(menu, "A VISTA", "1");
    OpcaoPGWeb(menu, "PARCELADO", "2");
    // The menu has two options, so 0 and 1 are its valid indexes and 2 is the first one past the
    // end.
    for (int escolha : {2, -1}) {
        escolhas = {escolha};
        EXPECT_EQ(obter({menu}), PWRET_CANCEL) << escolha;
    }

    // Automatic answers: the host's parameters, the settings.
    menus.clear();
    // The entry is "code=value", where the value is that of the option and not its index: 2
    // selects PARCELADO. The menu handler must not be called at all.
    a.ParametrosAdicionais().Add(std::to_string(PWINFO_FINTYPE) + "=2");
    EXPECT_EQ(obter({menu}), PWRET_OK);
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(Parametro(PWINFO_FINTYPE), "2");
    a.ParametrosAdicionais().Clear();
    a.ParametrosAdicionais().Add(std::to_string(PWINFO_FINTYPE) + "=9");
    // A prepared value that matches no option is an error. The operator is not asked instead.
    EXPECT_EQ(Erro([&] { obter({menu}); }), "ParametrosAdicionais: Valor 9 é inválido para PWINFO_FINTYPE");
    a.ParametrosAdicionais().Clear();
    // The setting has no port, and the answer is expected with one appended.
    a.SetEnderecoIP("10.0.0.5");
    a.SetPontoCaptura("123");
    // No answers are left in the queue, so a question put to the operator would be cancelled.
    // PWRET_OK therefore shows that the three values came from the binding.
    EXPECT_EQ(obter({RegistroPGWeb(PWDAT_TYPED, PWINFO_DESTTCPIP), RegistroPGWeb(PWDAT_TYPED, PWINFO_POSID),
                     RegistroPGWeb(PWDAT_TYPED, PWINFO_USINGPINPAD)}),
              PWRET_OK);
    EXPECT_EQ(Parametro(PWINFO_DESTTCPIP), "10.0.0.5:17502");
    EXPECT_EQ(Parametro(PWINFO_POSID), "123");
    EXPECT_EQ(Parametro(PWINFO_USINGPINPAD), "1");

    // A card read cancelled on the PIN pad asks the number typed when so set.
    PW_GetData leitura = RegistroPGWeb(PWDAT_CARDINF, PWINFO_CARDFULLPAN, "CARTAO");
    // With 3 the card may be read or typed, which is what allows the change to typing after the
    // cancelled read.
    leitura.ulTipoEntradaCartao = 3;
    // With 1 the expiry date is not asked: one answer is queued and the capture still succeeds.
    // The typed card of the sale test does not set this field and is asked for the date.
    leitura.bCapturarDataVencCartao = 1;
    a.PerguntarCartaoDigitadoAposCancelarLeitura = true;
    roteiro->eventos = {PWRET_CANCEL};
    respostas = {"5555444433332222"};
    EXPECT_EQ(obter({leitura}), PWRET_OK);
    EXPECT_EQ(Parametro(PWINFO_CARDFULLPAN), "5555444433332222");
    // The operator cancelling the PIN-pad wait aborts.
    roteiro->eventos = {PWRET_NOTHING};
    // The event reports nothing yet, so the binding waits, and the handler then asks to cancel.
    // The operation on the PIN pad has to be stopped with PW_iPPAbort before the cancellation is
    // returned.
    cancelarPinPad = true;
    EXPECT_EQ(obter({RegistroPGWeb(PWDAT_PPENCPIN, 0)}), PWRET_CANCEL);
    // The calls were not cleared in this test, so the count also shows that the card read
    // cancelled on the PIN pad itself needed no abort.
    EXPECT_EQ(Chamadas("PW_iPPAbort").size(), 1u);
    // Closes the transaction opened by hand at the start of the test.
    a.ExecutarTransacao();
}

}  // namespace
