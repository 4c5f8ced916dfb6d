/*
 * Drives the main window, its login, the menu rights, the background tasks and the group register
 * through scripted dialogs, against databases built from the schema. The suites derived from
 * Principal share one database file, made once, so what a test leaves in it is met by the tests
 * after it; that is why many of them put rows back. A test there works over two connections, the
 * program's own in dados and bd, which plays another station and checks what was written. Answers
 * to dialogs are queued before the action that opens them, since a modal window holds the code
 * that shows it. Timers follow the test clock, advanced by hand, while database events arrive in
 * real time and are waited for in Esperar.
 */
#include "erp/UnitPrincipal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <set>
#include <thread>

#include "business/sales/AgendaServicosForm.h"
#include "common/AcessoDados.h"
#include "common/Funcoes.h"
#include "common/MenuFrame.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Progresso.h"
#include "common/Senhas.h"
#include "common/TransacaoPropria.h"
#include "common/UnitAcesso.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/DadosMCadastro.h"
#include "framework/InterfacesCobranca.h"
#include "framework/InterfacesCompras.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/ui/Backend.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/parameters/ParametrosDados.h"
#include "registers/parameters/UnitParametros.h"
#include "erp/TarefasThread.h"
#include "erp/UnitFechar.h"
#include "registers/GruposDados.h"
#include "registers/ServicosPessoas.h"
#include "registers/UnitDefineAcesso.h"
#include "registers/UnitDefineGrupos.h"
#include "registers/UnitGrupos.h"
#include "registers/IBPTDados.h"
#include "registers/UsuariosPesquisa.h"

#ifdef QUARV_TESTE_QT
#include "common/BackupForm.h"
#include "common/FAtualizador.h"
#include "common/UnitSobre.h"
#include "framework/HistoricoAlteracoes.h"
#include "framework/UnitFiltrar.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "registers/BancosDados.h"
#include "registers/Cadastros.h"
#include "registers/UnitBancos.h"
#endif
#include "erp/PrincipalTeste.h"
#include "schema/Esquema.h"

using namespace quarv;

namespace {

// A new database made from the schema in the test folder, connected on bd.
void CriarBase(db::TIBDatabase& bd, const std::string& nome) {
    // Static, so it is built at the first call and destroyed at program exit; an ordinary local
    // would go when this function returns, with the new database about to be used.
    static db::test::TempFolderCleanup limpeza;
    TOpcoesBaseDados opcoes;
    opcoes.GravacaoForcada = false;
    opcoes.Senha = "masterkey";
    // The path goes into the property first because CriarBaseDados is given it from there and Open
    // then connects to the same file.
    bd.DatabaseName = db::test::TempFolder() + "/" + nome;
    CriarBaseDados(bd.DatabaseName, opcoes);
    db::test::SetTestParams(bd);
    bd.Open();
}

using teste::Sql;
using teste::Valor;

// Makes one person who can log in: a PESSOAS row and a FUNCIONARIOS row under the same CODIGO,
// with USUARIO 'S'. The person's name is built from the login, so "ANA" becomes "PESSOA ANA", the
// text the status bar and search tests expect.
void Funcionario(db::TIBDatabase& bd, int codigo, const std::string& matricula, int master) {
    Sql(bd, rtl::Format("insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO) "
                        "values (%d, 'F', 'PESSOA %s', '%s', 0)",
                        {codigo, matricula, matricula}));
    // The stored password is the hash of the login in lower case: "ANA" logs in with "ana", which
    // is what EsperarLogin types. Changing one side alone would make every scripted login fail.
    Sql(bd, rtl::Format("insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) "
                        "values (%d, '%s', '%s', 'S', %d)",
                        {codigo, matricula, GerarHashSenha(rtl::LowerCase(matricula)), master}));
}

// The smallest register module that can be created: it supplies just the main query. The user
// switch test needs one open to see its user and supervisor fields follow the new login.
struct TDMTeste : TDMCadastro {
    using TDMCadastro::TDMCadastro;
    std::string GetSQLPrincipal() override { return "select CODIGO, DESCRICAO from GRUPOS"; }
};

// Fixture of the main window tests. It keeps a database for the whole run and gives each test a
// fresh data module, a second connection, cleared user globals and helpers to log in, post events
// and wait for them.
class Principal : public ui::UiTest {
protected:
    // GoogleTest calls this once for each suite that inherits it, so with Grupos and the window
    // suite it can run more than once in a process. The null test on caminho_ lets the first call
    // alone build the database and insert the fixed users and groups.
    static void SetUpTestSuite() {
        // Placed before the early return so it is applied for each suite, and before Funcionario
        // produces the first password hash.
        DefinirIteracoesSenha(1000);
        if (caminho_) return;   // one database for the suites of this file
        db::TIBDatabase bd;
        CriarBase(bd, "principal.fdb");
        // A copy on the heap, because bd is local to this function and the path must outlast it.
        // The pointer also serves as the mark that the database exists.
        caminho_ = new std::string(bd.DatabaseName);
        Funcionario(bd, 101, "ANA", 0);
        Funcionario(bd, 102, "BETO", 1);
        Funcionario(bd, 103, "CAIO", 0);   // in no group
        Sql(bd, "insert into GRUPOS (CODIGO, DESCRICAO) values ('A', 'CAIXA')");
        Sql(bd, "insert into GRUPOS (CODIGO, DESCRICAO) values ('B', 'VENDAS')");
        Sql(bd, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (101, 'A')");
        Sql(bd, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (101, 'B')");
        // ANA belongs to both groups, so her rights are the union of these rows: Pessoas1 from A
        // and Lanamento2 from B. Bancos1 has a row in each group, but with level 0, which lets the
        // tests tell "a row exists" from "the right is granted".
        Sql(bd, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('A', 'Pessoas1', 1)");
        Sql(bd, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('A', 'Bancos1', 0)");
        Sql(bd, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('B', 'Lanamento2', 1)");
        Sql(bd, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('B', 'Bancos1', 0)");
        // Without a CNPJ the start-up leaves the program disconnected, as the EmpresaSemCNPJ tests
        // show, so the shared database needs one before any login can work. NOMEEMPRESA is what
        // the window's caption begins with.
        Sql(bd, "update PARAMETROS set CNPJ = '11.222.333/0001-81', NOMEEMPRESA = 'EMPRESA TESTE' "
                "where EMPRESA = 1");
        // The start-up backup check would ask the maker's service.
        GravarConfiguracao("backup.notificar_avisos", TipoConfigBooleano, 0, &bd);
        bd.Close();
    }

    // The order matters: the base fixture comes first, then the path and the cleared globals, and
    // the data module last, since it connects as it is constructed and takes its database from
    // that configuration.
    void SetUp() override {
        ui::UiTest::SetUp();
        auto& c = TFormCaminhoBD::Configuracao();
        c.SetTipoServidor(tsLocal);
        c.SetProtocolo(pbLocal);
        c.SetCaminhoBD(*caminho_);
        // Usuario and NumeroAcesso are globals that outlive a test; left as they were, a test
        // could find the previous one's user still logged in.
        LimparUsuario(Usuario);
        NumeroAcesso = 0;
        LiberarParametros();   // none left bound to another test's database
        bd.DatabaseName = *caminho_;
        db::test::SetTestParams(bd);
        bd.Open();
        dados = std::make_unique<TDMDados>(nullptr, std::vector<std::string>{"-x"});
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise run
        // against a data module without a connection.
        ASSERT_TRUE(dados->Conectado());
    }
    // Undoes SetUp from the top down: the windows go before the data module they work on, and the
    // parameters and the second connection before the base fixture.
    void TearDown() override {
        ui::Application().DestroyComponents();
        dados.reset();
        LiberarParametros();
        bd.Close();
        ui::UiTest::TearDown();
    }

    // The login dialog answered with the login (its password is the login in
    // lower case); empty cancels it.
    void EsperarLogin(const std::string& matricula) {
        // Only queues the answer; the lambda runs later, when the login opens, so it holds its own
        // copy of matricula instead of a reference to an argument that may be gone. The cast to a
        // reference throws if another kind of form turns up under this name.
        dialogs->ExpectModal("FormAcesso", [matricula](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormAcesso&>(form);
            if (matricula.empty()) {
                f.BtCancelar->Click();
                return;
            }
            ui::TypeText(f.edMatricula, matricula);
            ui::TypeText(f.edSenha, rtl::LowerCase(matricula));
            f.BtOK->Click();
        });
    }
    // Queues the login, creates the window, which asks for it, and shows the window, which applies
    // the rights. The application owns the result, so TearDown destroys it unless the test frees
    // it earlier. A test that expects no login must create the window itself, or the queued answer
    // would stay unused.
    TFormPrincipal* Abrir(const std::string& matricula) {
        EsperarLogin(matricula);
        auto* f = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
        f->Show();
        return f;
    }
    static bool Visivel(TFormPrincipal& f, const char* item) { return ItemVisivelAoUsuario(f.Item(item)); }
    // The event as another station posts it.
    void Postar(const std::string& evento) {
        // POST_EVENT exists only in procedural SQL, hence the execute block around it. Firebird
        // hands the event to listeners when the transaction commits, and it reaches the program
        // asynchronously, so callers follow this with Esperar.
        Sql(bd, "execute block as begin post_event '" + evento + "'; end");
    }
    // Runs the loop until the condition holds (events arrive on their own thread).
    static void Esperar(const std::function<bool()>& condicao) {
        // Real time, not the test clock: the events come from another thread, which advancing the
        // test clock would not hurry. After ten seconds the wait simply returns, with no failure
        // of its own, so callers check the condition again afterwards.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condicao() && std::chrono::steady_clock::now() < limite) {
            // What arrived on the event thread is handled here, on the test's own thread; without
            // this call the condition could stay false however long the loop slept.
            ui::Application().ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static std::string* caminho_;
    teste::TPastasTemporarias pastas;
    db::TIBDatabase bd;   // a second station on the same database
    // Replaced by tests that need the connection made anew. They reset it before constructing the
    // next one, so that two data modules never exist together.
    std::unique_ptr<TDMDados> dados;
};
std::string* Principal::caminho_ = nullptr;

// Checks that the login's user search returns the login name: the search is by person name,
// "PESSOA CAIO", yet the field receives "CAIO".
TEST_F(Principal, PesquisaDoLoginNaJanelaDePesquisaDosUsuarios) {
    // A global registration, so it is taken back with nullptr at the end; a failing EXPECT does
    // not skip that line.
    RegistrarPesquisaUsuariosLogin();
    dialogs->ExpectModal("FormAcesso", [this](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormAcesso&>(form);
        // F5 in the login: the search window over the users, by name.
        dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& janela) {
            auto& p = static_cast<TFormPesquisar&>(janela);
            const int campo = p.CBCampoPesq->Items().IndexOf("Nome");
            // Inside a lambda ASSERT leaves only the lambda, so on failure the search window
            // closes without a choice and the test goes on to its later checks.
            ASSERT_GE(campo, 0);
            p.CBCampoPesq->SetItemIndex(campo);
            p.edPesquisa->SetText("PESSOA CAIO");
            p.BtPesquisar->Click();
            EXPECT_EQ(p.QyPesquisa().RecordCount(), 1);
            p.btnOK->Click();
        });
        // The search window's answer was queued just above, from inside the login's own answer,
        // because the key press opens it on top of the login and does not return until it closes.
        ui::SendKey(f.edMatricula, ui::VK_F5);
        EXPECT_EQ(f.edMatricula->Text(), "CAIO");
        // The search button, cancelled: the login stays.
        dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& janela) {
            static_cast<TFormPesquisar&>(janela).btnCancelar->Click();
        });
        f.btnPesqUsuario->Click();
        EXPECT_EQ(f.edMatricula->Text(), "CAIO");
        ui::TypeText(f.edSenha, "caio");
        f.BtOK->Click();
    });
    auto* f = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
    f->Show();
    EXPECT_EQ(Usuario.Codigo, 103);
    // Problems the scripted dialogs recorded, rather than threw, are turned into failures of this
    // test here.
    for (const auto& falha : dialogs->Failures()) ADD_FAILURE() << falha;
    RegistrarPesquisaUsuarios(nullptr);
}

// Walks through everything an ordinary login should produce: captions, timer, idle limit, visible
// menu items and buttons, status bar and menu search. ANA's two groups are what the expectations
// are computed from.
TEST_F(Principal, LoginDeUsuarioComumMostraOsItensDosSeusGrupos) {
    TFormPrincipal* f = Abrir("ANA");
    EXPECT_EQ(Usuario.Codigo, 101);
    EXPECT_EQ(FormPrincipal, f);
    EXPECT_EQ(f->Caption(), "EMPRESA TESTE - Teralim QUARV");
    EXPECT_EQ(ui::Application().Title(), "EMPRESA TESTE - Teralim QUARV");
    EXPECT_TRUE(f->tmrTarefas->Enabled());
    // The tick is 5000 ms, the unit the idle test counts in: each tick adds five seconds to the
    // idle time.
    EXPECT_EQ(f->tmrTarefas->Interval(), 5000u);
    EXPECT_EQ(f->LimiteOcioso(), rtl::EncodeTime(0, 5, 0, 0));

    // Granted items come with every menu above them; a right of 0 grants
    // nothing; the always-offered items stay.
    EXPECT_TRUE(Visivel(*f, "Pessoas1"));
    // Granted by B while Pessoas1 comes from A, so the two groups add up. ContasaReceber1 and
    // Movimentao1 have no row in ACESSO and show as menus above a granted item; Bancos1 has rows
    // of level 0 and Quitao2 has none, and both stay hidden.
    EXPECT_TRUE(Visivel(*f, "Lanamento2"));
    EXPECT_TRUE(Visivel(*f, "ContasaReceber1"));
    EXPECT_TRUE(Visivel(*f, "Movimentao1"));
    EXPECT_FALSE(Visivel(*f, "Bancos1"));
    EXPECT_FALSE(Visivel(*f, "Quitao2"));
    EXPECT_FALSE(Visivel(*f, "Manuteno1"));
    for (const char* sempre : {"Cadastros1", "Sair1", "Ajuda1", "Sobre1"}) EXPECT_TRUE(Visivel(*f, sempre)) << sempre;
    // A hidden item must also lose its shortcut, otherwise the key would still reach it. For the
    // Master in the user switch test the same item has Shift+F11.
    EXPECT_EQ(f->Item("CentraldeAutorizao1")->ShortCut(), 0);
    // The tool buttons follow their items.
    EXPECT_TRUE(f->CoolBar1->Visible());
    EXPECT_TRUE(f->Botao("btnPessoas1")->Visible());
    EXPECT_TRUE(f->Botao("btnContasaReceber1")->Visible());
    EXPECT_FALSE(f->Botao("btnSadasVendas1")->Visible());
    EXPECT_TRUE(f->Botao("btSair")->Visible());

    // The status bar.
    EXPECT_EQ(f->sbPrincipal->Panels(0).Text, rtl::FormatDateTime("dd/mm/yyyy", rtl::Now()));
    EXPECT_EQ(f->sbPrincipal->Panels(3).Text, GetCaminhoBaseDados());
    EXPECT_EQ(f->sbPrincipal->Panels(4).Text, TruncarNaPalavra("PESSOA ANA", 255));
    // The path panel takes what the others leave: they use 74 + 40 + 100 + 100 + 12 = 326 pixels,
    // so a client width of 1000 would give it 674.
    EXPECT_EQ(f->sbPrincipal->Panels(3).Width, f->ClientWidth() - 74 - 40 - 100 - 100 - 12);
    // A window too narrow for the path: its start (the server) and its end
    // (the file) around "…", inside the panel's room.
    {
        const int largura = f->Width();
        // 326 pixels for the fixed panels plus 160 makes 486, so the path panel gets no more than
        // 160 pixels and the path has to be shortened.
        f->SetWidth(74 + 40 + 100 + 100 + 12 + 160);
        f->AtualizarBarraStatus();
        const std::string caminho = GetCaminhoBaseDados(), painel = f->sbPrincipal->Panels(3).Text;
        const size_t reticencias = painel.find("…");
        ASSERT_NE(reticencias, std::string::npos) << painel;
        // The ellipsis takes several bytes in UTF-8, so its length is asked of a string instead of
        // being taken as 1; otherwise the end part would begin with leftover bytes.
        const std::string fim = painel.substr(reticencias + std::string("…").size());
        EXPECT_TRUE(caminho.starts_with(painel.substr(0, reticencias))) << painel;
        EXPECT_TRUE(!fim.empty() && caminho.ends_with(fim)) << painel;
        // Measured in pixels with the bar's own font, as a count of characters would not tell
        // whether the text fits. Eight pixels of the panel are kept free of text.
        EXPECT_LE(ui::Application().Backend().TextWidth(f->sbPrincipal->Font(), painel),
                  f->sbPrincipal->Panels(3).Width - 8)
            << painel;
        f->SetWidth(largura);
        f->AtualizarBarraStatus();
        // Back at the old width the whole path returns, which proves that the text is worked out
        // from the path each time and not from the shortened text.
        EXPECT_EQ(f->sbPrincipal->Panels(3).Text, caminho);
    }

    // Ctrl+K searches the menu among the items the user sees.
    ASSERT_NE(f->frameMenu, nullptr);
    EXPECT_FALSE(f->frameMenu->Visible());
    ui::SendKeyDown(f, 'K', ui::ssCtrl);
    EXPECT_TRUE(f->frameMenu->Visible());
    // The filter looks among the items this user can see: "pessoas" finds the one granted item,
    // while "bancos", which exists but is hidden from ANA, finds nothing.
    f->frameMenu->Filtrar("pessoas");
    ASSERT_EQ(f->frameMenu->Entradas().size(), 1u);
    EXPECT_EQ(f->frameMenu->Entradas()[0]->Name(), "Pessoas1");
    f->frameMenu->Filtrar("bancos");
    EXPECT_TRUE(f->frameMenu->Entradas().empty());
    ui::SendKeyDown(f, 'K', ui::ssCtrl);
    EXPECT_FALSE(f->frameMenu->Visible());
}

// The item is guarded by a configuration value: with two of the origins the click raises an
// exception with the explanation, and with otDadosProprios it gets past the guard to the next
// message.
TEST_F(Principal, AtualizarTributosSoComTributosPorDadosProprios) {
    TFormPrincipal* f = Abrir("BETO");
    for (int origem : {otNenhum, otFonteIBPT}) {
        GravarConfiguracao("impostos.origem_tributos", TipoConfigInteiro, origem, &bd);
        try {
            f->Item("Atualizartotaldetributosdeprodutos1")->Click();
            // Reached only when the click raised nothing; the message names the origin so the
            // failing pass of the loop can be told.
            ADD_FAILURE() << "opened with origin " << origem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Opção disponível apenas quando configurado para informar tributos por dados "
                                   "próprios.\rAcesse a opção Manutenção > Parâmetros > Fiscal e verifique as "
                                   "configurações");
        }
    }
    GravarConfiguracao("impostos.origem_tributos", TipoConfigInteiro, otDadosProprios, &bd);
    dialogs->ExpectMessage("Esta tela não está disponível nesta versão.", ui::mrOk, ui::mtInformation);
    f->Item("Atualizartotaldetributosdeprodutos1")->Click();
    // The configuration lives in the shared database, so it goes back to otNenhum for the tests
    // that follow.
    GravarConfiguracao("impostos.origem_tributos", TipoConfigInteiro, otNenhum, &bd);
}

// With the taxes from the IBPT source the table in force is loaded at start.
TEST_F(Principal, TabelaIBPTCarregadaAoIniciar) {
    Sql(bd, "delete from TABELA_IBPT");
    // One row valid from yesterday for two months whose file text has a header line, a CR LF and a
    // single product line for code 22030000. The line's own start date is built to match, with
    // lpad giving two digits: a start on 9 March is written 09/03.
    Sql(bd, "insert into TABELA_IBPT (VERSAO, VIGENCIA_INICIAL, VIGENCIA_FINAL, ARQ_TABELA) values ('T1', "
            "current_date - 1, current_date + 60, 'cabecalho' || ascii_char(13) || ascii_char(10) || "
            "'22030000;;0;Cervejas;16.65;20.40;25.00;0.00;' || "
            "lpad(extract(day from current_date - 1), 2, '0') || '/' || lpad(extract(month from current_date - 1), 2, '0') || "
            "'/' || extract(year from current_date - 1) || ';31/12/2099;K;T1;F')");
    for (int origem : {otNenhum, otFonteIBPT}) {
        GravarConfiguracao("impostos.origem_tributos", TipoConfigInteiro, origem, &bd);
        db::TIBDatabase fechada;   // emptied first
        // The module is shared by the whole program and would keep the table from an earlier
        // start. Refreshed over a connection that was never opened it ends up empty, so a hit
        // further down can only come from the start being tested.
        DMIbpt().SetDatabase(&fechada);
        DMIbpt().Atualizar();
        // Detached before the loop's local connection is destroyed, otherwise the shared module
        // would keep a pointer to it.
        DMIbpt().SetDatabase(nullptr);
        TFormPrincipal* f = Abrir("BETO");
        // Both outcomes in one line: for otNenhum the code must not be found, for otFonteIBPT it
        // must.
        EXPECT_EQ(DMIbpt().Procurar("22030000") != nullptr, origem == otFonteIBPT) << origem;
        ui::Free(f);
    }
    GravarConfiguracao("impostos.origem_tributos", TipoConfigInteiro, otNenhum, &bd);
    Sql(bd, "delete from TABELA_IBPT");
}

// Something scheduled for today opens the service agenda at start, modally.
TEST_F(Principal, AgendaDeServicosAbreAoIniciarComAgendamentoHoje) {
    RegistrarTelaAgendaServicos();
    // An appointment for current_date is what triggers the window. The fixed ID of -64 lets the
    // clean-up delete exactly this row.
    Sql(bd, "insert into AGENDA_SERVICOS (ID, DATA, SITUACAO, OBJETO_ID, CLIENTE, SERVICO) values (-64, current_date, "
            "0, -64, 101, 'X')");
    // Cleans up in a destructor, so the appointment and the registered screen go away even if the
    // test leaves early through an exception.
    struct TLimpar {
        db::TIBDatabase& bd;
        ~TLimpar() {
            Sql(bd, "delete from AGENDA_SERVICOS where ID = -64");
            LimparRegistrosMenu();
        }
    } limpar{bd};
    bool aberta = false;
    // Queued in the order in which the dialogs open: the login at creation, then the agenda.
    EsperarLogin("BETO");
    dialogs->ExpectModal("FormAgendaServicos", [&](ui::TCustomForm& f) {
        aberta = true;
        // Setting a modal result is what closes the agenda; without it the start-up would stay
        // inside the modal window.
        f.SetModalResult(ui::mrCancel);
    });
    auto* f = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
    f->Show();
    EXPECT_TRUE(aberta);
    ui::Free(f);
}

// A station that monitors the NFC-e opens the monitor at login only for a
// user whose rights show its item: the cashier without them gets none.
TEST_F(Principal, MonitorNFCeAoIniciarSoComODireitoDoItem) {
    // The parameter and the registered screen both outlast the test, so the destructor resets them
    // however the test ends.
    struct TLimpar {
        ~TLimpar() {
            LimparRegistrosMenu();
            TParametros().SetMonitorarNFe(false);
        }
    } limpar;
    int abertos = 0;
    // Puts a plain form behind the item and counts how often it is created. Only the count
    // matters, so the real monitor is not needed.
    RegistrarTela("MonitorNFCe1", TTela{&typeid(ui::TForm),
                                        [&abertos](ui::TComponent* dono) -> ui::TCustomForm* {
                                            ++abertos;
                                            auto* f = ui::New<ui::TForm>(dono);
                                            f->SetCaption("Monitor NFC-e");
                                            return f;
                                        },
                                        {}});
    TParametros().SetMonitorarNFe(true);
    // ANA has no right to the item, so the station's setting alone must not open the monitor;
    // BETO, a Master, sees the item and gets it once.
    TFormPrincipal* f = Abrir("ANA");
    EXPECT_FALSE(Visivel(*f, "MonitorNFCe1"));
    EXPECT_EQ(abertos, 0) << "opened for a user without the item's right";
    ui::Free(f);
    f = Abrir("BETO");
    EXPECT_EQ(abertos, 1);
    ui::Free(f);
}

// The program closed (its window, a signal) while its user waits for a
// supervisor: the request is cancelled with the session, never left pending
// for the centre to offer.
TEST_F(Principal, FecharComRequisicaoAguardandoACancela) {
    // Closes the main window from inside an open authorisation request, the moment at which a
    // pending row could be left behind. The flags are recorded in the callback because the states
    // they note exist only while the dialog stands.
    TFormPrincipal* principal = Abrir("ANA");
    TUsuario autorizador;
    bool aguardava = false, parou = false;
    dialogs
        ->ExpectModal("FormAcesso",
                      [&](ui::TCustomForm& form) {
                          auto& a = dynamic_cast<TFormAcesso&>(form);
                          // Asks for the justification, answered by the ExpectInput queued below,
                          // and leaves the dialog waiting for a supervisor.
                          a.btnSolicitar->Click();
                          aguardava = a.Aguardando();
                          // Called directly while the authorisation dialog is still on top;
                          // closing has to stop the wait by itself, which parou then records.
                          principal->FormClose();
                          parou = !a.Aguardando();
                          a.SetModalResult(ui::mrCancel);
                      })
        .ExpectInput("Justificativa", std::string("cliente antigo"));
    auto* f = ui::New<TFormAcesso>(nullptr, &bd);
    // The same form serves as login and as supervisor authorisation; the caption makes it the
    // latter, and TrocarUsuario is tested below with a form told apart in the same way.
    f->SetCaption(CaptionAutorizacao);
    f->Info = "Desconto de 20% na venda 9";
    f->SetUsuario(&autorizador);
    f->ShowModal();
    ui::Free(f);
    EXPECT_TRUE(aguardava);
    EXPECT_TRUE(parou);
    // list() joins the states of all matching rows with commas, so equality with one value proves
    // both that the request was cancelled and that there is just one.
    EXPECT_EQ(Valor(bd, "select list(SITUACAO) from AUTORIZACAO where INFO = 'Desconto de 20% na venda 9'"),
              std::to_string(SituacaoCancelada));
    EXPECT_EQ(Usuario.Codigo, 0) << "the session ended";
    Sql(bd, "delete from AUTORIZACAO where INFO = 'Desconto de 20% na venda 9'");
    ui::Free(principal);
}

// Cancelling the login at start must end the application, with the show sequence still run through
// once.
TEST_F(Principal, LoginCanceladoEncerraAAplicacao) {
    // The show sequence still runs to its end once: the due-date warning
    // is asked for.
    struct TCobrancaTeste : IServicosCobranca {
        int avisos = 0;
        bool ExisteAgendaCobrancaHoje() override { return false; }
        void AvisarVencimentos(bool, bool, bool, bool) override { ++avisos; }
        void AplicarNovoUsuario() override {}
        TDMCadastro* CriarDMCobranca(ui::TComponent*, db::TIBDatabase*, bool) override { return nullptr; }
    } cobranca;
    // Registered before the window is created, so that the notices at start go through it, and
    // removed below while the local object still exists.
    RegistrarServicosCobranca(&cobranca);
    TFormPrincipal* f = Abrir("");
    RegistrarServicosCobranca(nullptr);
    EXPECT_EQ(Usuario.Codigo, 0);
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_FALSE(f->tmrTarefas->Enabled() && Usuario.Codigo > 0);
    EXPECT_EQ(cobranca.avisos, 1);
}

// Switches from ANA to CAIO to BETO in one window and checks that nothing of the former user's
// rights or session stays. It ends with the case in which the switch must not happen.
TEST_F(Principal, TrocarUsuarioEncerraASessaoEAplicaOsDireitosDoNovo) {
    TFormPrincipal* f = Abrir("ANA");
    // Kept in a local because the global takes the next session's number at the switch, and the
    // closed session's row is looked up later.
    const int sessaoAna = NumeroAcesso;
    ASSERT_GT(sessaoAna, 0);

    // A register module open meanwhile, with CAIO as the supervisor of its
    // pending change.
    auto* modulo = new TDMTeste(f);
    // CAIO supervises a change made by ANA. When he logs in himself he becomes FUsuario, and the
    // supervisor field must drop to 0.
    modulo->FSupervisor = 103;
    modulo->FUsuario = 101;

    // A user whose groups grant nothing: no tool bar, only what is always offered.
    EsperarLogin("CAIO");
    f->TrocarUsuario(false);
    EXPECT_EQ(Usuario.Codigo, 103);
    EXPECT_EQ(modulo->FUsuario, 103);
    EXPECT_EQ(modulo->FNomeUsuario, "PESSOA CAIO");
    EXPECT_EQ(modulo->FSupervisor, 0) << "one cannot authorise oneself";
    // Status 0 is what a session ended by a switch gets; one ended for idleness gets 5, as the
    // idle test checks.
    EXPECT_EQ(Valor(bd, rtl::Format("select STATUS from LOG_ACESSO where ID_ACESSO = %d", {sessaoAna})), "0");
    EXPECT_FALSE(f->CoolBar1->Visible());
    EXPECT_FALSE(Visivel(*f, "Pessoas1"));
    EXPECT_TRUE(Visivel(*f, "Sair1"));
    EXPECT_TRUE(f->tmrTarefas->Enabled());

    // The menu's item switches too; a Master sees everything, the tool bar
    // as it was.
    EsperarLogin("BETO");
    // Goes through the menu's dispatch instead of calling the method, so the wiring of the item is
    // covered too.
    f->MenuPrincipal->Executar("TrocarUsurio1");
    EXPECT_EQ(Usuario.Codigo, 102);
    EXPECT_EQ(f->sbPrincipal->Panels(4).Text, TruncarNaPalavra("PESSOA BETO", 255));
    EXPECT_TRUE(Visivel(*f, "Bancos1"));
    EXPECT_TRUE(Visivel(*f, "Manuteno1"));
    EXPECT_TRUE(f->Botao("btnSadasVendas1")->Visible());
    EXPECT_FALSE(f->CoolBar1->Visible());
    EXPECT_EQ(f->Item("CentraldeAutorizao1")->ShortCut(), ui::TextToShortCut("Shift+F11"));
    // Discontinued items stay hidden, even for a Master, unless re-enabled.
    EXPECT_FALSE(Visivel(*f, "CuponsFiscais1"));
    EXPECT_FALSE(Visivel(*f, "Equipamentos1"));
    // The test never wrote this row, so the switch for a discontinued item is already there with
    // '0' by the time the rights have been applied.
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'habilitar_controle_depreciado.ReduoZ1'"), "0");
    Sql(bd, "update CONFIGURACAO set VALOR = '1' where NOME = 'habilitar_controle_depreciado.CuponsFiscais1'");
    // The switch is read when the rights are applied, so changing the row has no effect on the
    // menu until this call.
    f->AplicarPermissoesMenu();
    EXPECT_TRUE(Visivel(*f, "CuponsFiscais1"));
    Sql(bd, "update CONFIGURACAO set VALOR = '0' where NOME = 'habilitar_controle_depreciado.CuponsFiscais1'");

    // A supervisor authorisation in progress keeps the session.
    auto* aut = new TFormAcesso(nullptr);
    // Never shown: the form only has to exist with this caption for the automatic switch to leave
    // the session alone. No login answer is queued, so a switch that went ahead would find none.
    aut->SetCaption(CaptionAutorizacao);
    f->TrocarUsuario(true);
    EXPECT_EQ(Usuario.Codigo, 102);
    EXPECT_FALSE(f->tmrTarefas->Enabled());
    // Created without an owner, so nothing else frees it; left behind, it would go on holding the
    // session.
    ui::Free(aut);
}

// Counts idle time in ticks of five seconds against a limit of twelve. Two ticks make 10 seconds
// and stay below it; the third makes 15 and ends the session.
TEST_F(Principal, OciosidadeDesconectaOUsuarioMasNaoSobProgresso) {
    Sql(bd, "update PARAMETROS set TEMPO_OCIOSIDADE = '00:00:12' where EMPRESA = 1");
    TFormPrincipal* f = Abrir("ANA");
    // The window has taken the limit by now, so the shared row can go back to five minutes at once
    // without affecting this test.
    Sql(bd, "update PARAMETROS set TEMPO_OCIOSIDADE = '00:05:00' where EMPRESA = 1");
    const int sessao = NumeroAcesso;
    // Times are fractions of a day, so one tick is 5000 / 86400000, about 0.0000579. The tolerance
    // of 1e-9 day is under a tenth of a millisecond.
    const double tick = 5000 / rtl::MSecsPerDay;

    clock->Advance(5000);
    EXPECT_NEAR(f->TempoOcioso(), tick, 1e-9);
    // The user's input, once the application is idle again, resets the count.
    f->EventosAppMessage();
    // The reset takes two steps: the message notes that there was input and the idle handler then
    // zeroes the count, so the two are called in this order.
    f->EventosAppIdle();
    EXPECT_EQ(f->TempoOcioso(), 0);

    clock->Advance(5000);
    // A progress window: no count while it stands, and input still resets.
    auto* progresso = TFProgresso::Inicializar("Processando...", 10, false);
    // Two ticks pass while the progress window stands, yet the count keeps the single tick from
    // before it.
    clock->Advance(10000);
    EXPECT_NEAR(f->TempoOcioso(), tick, 1e-9);
    f->EventosAppMessage();
    f->EventosAppIdle();
    EXPECT_EQ(f->TempoOcioso(), 0);
    ui::Free(progresso);

    // Three quiet ticks reach the limit: the session ends as idle and the
    // login comes back; cancelled, the program ends.
    EsperarLogin("");
    // Starts from the zero left by the last reset, so exactly three ticks are needed. The login
    // answer is queued beforehand because the dialog opens inside this call.
    clock->Advance(15000);
    EXPECT_EQ(Valor(bd, rtl::Format("select STATUS from LOG_ACESSO where ID_ACESSO = %d", {sessao})), "5");
    EXPECT_EQ(Usuario.Codigo, 0);
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_FALSE(f->tmrTarefas->Enabled());
}

// The database as it was before the program met it.
std::string RetratoDaBase(db::TIBDatabase& bd) {
    // Joins counts, configuration names and values, the version and the latest definition date
    // into one text, so that two snapshots compare with one equality. The coalesce calls are
    // needed because in SQL a null joined to text makes the whole result null, and with it the
    // comparison meaningless.
    return Valor(bd, "select count(*) || ';' || coalesce(list(NOME || '=' || coalesce(VALOR, '')), '') "
                     "from CONFIGURACAO") +
           "|" + Valor(bd, "select count(*) from LOG_ACESSO") + "|" + Valor(bd, "select VERSAO_BANCO from GERAL") +
           "|" + Valor(bd, "select count(*) || ';' || coalesce(max(DATAHORA), '') from GERAL_DEFINICOES");
}

// A database of an older version is brought up to the program's as the data
// module connects, and the program goes on to its login.
TEST_F(Principal, BaseDeVersaoMaisAntigaAtualizadaAoConectar) {
    // Sets back the version stamp alone; the tables themselves are already at the newest step. The
    // data module from SetUp is connected by then, so it must be dropped and built again for the
    // upgrade on connecting to run.
    Sql(bd, "update GERAL set VERSAO_BANCO = '0.0.1'");
    dados.reset();
    dados = std::make_unique<TDMDados>(nullptr, std::vector<std::string>{"-x"});
    EXPECT_TRUE(dados->Conectado());
    EXPECT_FALSE(dados->BancoAdiante());
    EXPECT_EQ(Valor(bd, "select VERSAO_BANCO from GERAL"), VersaoPrograma());
    TFormPrincipal* f = Abrir("BETO");
    EXPECT_EQ(Usuario.Codigo, 102);
    EXPECT_TRUE(f->tmrTarefas->Enabled());
}

// A database of a newer release (ahead of the program) is only read: the
// program says so with both levels, looks for its own update and ends, with
// nothing written and no login.
TEST_F(Principal, BaseDeVersaoMaisNovaLidaSemNadaAlteradoEOProgramaTermina) {
    const std::string versao = Valor(bd, "select VERSAO_BANCO from GERAL");
    // The number of the last schema step. Only the version stamp is altered, so program and
    // database are at the same step and the message shows this number for both.
    const std::string passo = std::to_string(PassosEsquema().back().Numero);
    Sql(bd, "update GERAL set VERSAO_BANCO = '99.0.0'");
    // Puts the real version back in its destructor. Were 99.0.0 left behind, every later test
    // would find a database ahead of the program.
    struct TVolta {
        db::TIBDatabase& bd;
        std::string versao;
        ~TVolta() { Sql(bd, "update GERAL set VERSAO_BANCO = '" + versao + "'"); }
    } volta{bd, versao};
    // Taken after the stamp was changed and before the data module connects, so the comparison at
    // the end covers connecting as well as creating and showing the window.
    const std::string antes = RetratoDaBase(bd);
    dados.reset();
    dados = std::make_unique<TDMDados>(nullptr, std::vector<std::string>{"-x"});
    EXPECT_TRUE(dados->BancoAdiante());
    dialogs->ExpectMessage(std::string(MsgVersaoIncompativel) + "\r\rVersão do Sistema: " + VersaoPrograma() + " (passo " +
                               passo + ")\rVersão do Banco de Dados: 99.0.0 (passo " + passo +
                               ")\r\rO banco de dados está numa versão mais nova do sistema (99.0.0).",
                           ui::mrOk, ui::mtError);
    // The maker's service, where the update would be looked for, is not set here.
    dialogs->ExpectMessage("Os serviços do fabricante não estão configurados", ui::mrOk, ui::mtError);
    // Created without Abrir, since no login may be asked for and a queued answer would be left
    // over.
    auto* f = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
    f->Show();
    EXPECT_TRUE(ui::Application().Terminated());
    // Zero and -1 both stand for nobody logged in, so anything not above zero passes.
    EXPECT_LE(Usuario.Codigo, 0) << "no login on a newer database";
    EXPECT_EQ(RetratoDaBase(bd), antes);
}

// A database that falls behind the program after it connected (here: its
// version put back) is refused at the main window: disconnected, nothing
// written, only the way to another database offered.
TEST_F(Principal, BaseDeOutraVersaoRecusadaSemNadaAlterado) {
    const std::string versao = Valor(bd, "select VERSAO_BANCO from GERAL");
    const std::string passo = std::to_string(PassosEsquema().back().Numero);
    // Here the data module stays connected, unlike in the two tests above, so the upgrade made on
    // connecting does not run and the main window has to notice the difference itself.
    Sql(bd, "update GERAL set VERSAO_BANCO = '0.0.1'");
    const std::string antes = RetratoDaBase(bd);
    dialogs->ExpectMessage(std::string(MsgVersaoIncompativel) + "\r\rVersão do Sistema: " + VersaoPrograma() + " (passo " +
                               passo + ")\rVersão do Banco de Dados: 0.0.1 (passo " + passo + ")",
                           ui::mrOk, ui::mtError);
    // The check at creation disconnects, and the window then works in a state of its own: user
    // code -1, name "(desconectado)", timer stopped and the caption without a company name. The
    // program is not ended, so that another database can be chosen.
    auto* f = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
    f->Show();
    EXPECT_FALSE(dados->Conectado());
    EXPECT_EQ(Usuario.Codigo, -1);
    EXPECT_EQ(Usuario.Nome, "(desconectado)");
    EXPECT_FALSE(ui::Application().Terminated());
    EXPECT_FALSE(f->tmrTarefas->Enabled());
    EXPECT_EQ(f->Caption(), CaptionPrincipal);
    // Only the way to another database is offered.
    EXPECT_TRUE(Visivel(*f, "CaminhodoBancodeDados1"));
    EXPECT_FALSE(Visivel(*f, "Parmetros1"));
    EXPECT_FALSE(Visivel(*f, "Pessoas1"));
    EXPECT_TRUE(Visivel(*f, "Sair1"));
    EXPECT_EQ(RetratoDaBase(bd), antes);
    Sql(bd, "update GERAL set VERSAO_BANCO = '" + versao + "'");
}

TEST_F(Principal, VersaoPublicadaIgualEmOutraCaixaConfirma) {
    // Published as 1.2.3-RC while the executable reports 1.2.3-rc: the comparison must ignore
    // case, or the version would never be confirmed.
    Sql(bd, "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('geral.versao_disponivel', 4, "
            "'1.2.3-RC') matching (NOME)");
    EsperarLogin("BETO");
    ui::Application().CreateForm(FormPrincipal);
    // Creation has already run the check with the real file version, which does not match, so the
    // published version is still unconfirmed. The replaced VersaoArquivo takes effect at the
    // explicit call below.
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'geral.versao_disponivel.confirmado'"), "0");
    FormPrincipal->VersaoArquivo = [] { return std::string("1.2.3-rc"); };
    FormPrincipal->VerificarVersaoPrograma();
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'geral.versao_disponivel.confirmado'"), "1");
    // The prefix match removes both the version and its ".confirmado" companion.
    Sql(bd, "delete from CONFIGURACAO where NOME starting with 'geral.versao_disponivel'");
}

// Stores an installer in the database, marks it confirmed and checks that it is still not started,
// as confirmation by itself is not enough without a valid signature.
TEST_F(Principal, AtualizacaoPeloBancoSoIniciaComAssinaturaValida) {
    EsperarLogin("BETO");
    ui::Application().CreateForm(FormPrincipal);
    TFormPrincipal* f = FormPrincipal;
    std::vector<std::string> iniciados;
    // Replaced before anything is stored, so a start would be recorded in the vector and no
    // process would run.
    f->IniciarAtualizacao = [&](const std::string& a) { iniciados.push_back(a); };
    // The installer a download left, stored for the other stations.
    const std::string instalador = pastas.raiz + "/instalador.exe";
    rtl::WriteFileBytes(instalador, "MZ instalador");
    // Writes the file into BINARIO and publishes its version as unconfirmed, so other stations do
    // not take it until one of them sets the confirmation to 1.
    f->ArmazenarAtualizacao(instalador, "99.1");
    EXPECT_EQ(Valor(bd, "select count(*) from BINARIO where DESCRICAO = 'QUARV_UPDATE'"), "1");
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'geral.versao_disponivel'"), "99.1");
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'geral.versao_disponivel.confirmado'"), "0");

    // Confirmed, but without the maker's signature: logged, nothing started.
    Sql(bd, "update CONFIGURACAO set VALOR = '1' where NOME = 'geral.versao_disponivel.confirmado'");
    // Version 99.1 is confirmed at this point, so the signature is the remaining obstacle. A
    // refusal must leave the program connected and running.
    f->VerificarVersaoPrograma();
    EXPECT_TRUE(iniciados.empty());
    EXPECT_TRUE(dados->Conectado());
    EXPECT_FALSE(ui::Application().Terminated());
    Sql(bd, "delete from CONFIGURACAO where NOME starting with 'geral.versao_disponivel'");
    Sql(bd, "delete from BINARIO where DESCRICAO starting with 'QUARV_UPDATE'");
}

TEST_F(Principal, EmpresaSemCNPJDeixaOProgramaDesconectado) {
    Sql(bd, "update PARAMETROS set CNPJ = '' where EMPRESA = 1");
    auto* f = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
    // Put back between creation and showing: the company was checked at creation, so the window
    // stays disconnected although the row is valid again by the time it is shown.
    Sql(bd, "update PARAMETROS set CNPJ = '11.222.333/0001-81' where EMPRESA = 1");
    f->Show();
    EXPECT_FALSE(dados->Conectado());
    EXPECT_EQ(Usuario.Nome, "(desconectado)");
    EXPECT_TRUE(Visivel(*f, "CaminhodoBancodeDados1"));
    EXPECT_FALSE(Visivel(*f, "Pessoas1"));
}

// With the parameters window registered, a company without CNPJ goes
// through it at start: closed still without one, the program goes on
// disconnected; a valid CNPJ saved there lets that start and the next go on.
TEST_F(Principal, EmpresaSemCNPJPassaPelaJanelaDeParametros) {
    // Three starts in a row on one database: the parameters window given up, then filled in, then
    // no longer needed.
    RegistrarTelaParametros();
    Sql(bd, "update PARAMETROS set CNPJ = '' where EMPRESA = 1");
    dialogs->ExpectModal("FormParametros", [](ui::TCustomForm& form) {
        auto& p = dynamic_cast<TFormParametros&>(form);
        EXPECT_EQ(p.Caption(), "Parâmetros");
        p.BtDesistir->Click();
        p.SetModalResult(ui::mrCancel);
    });
    ui::TCustomForm* f = CriarFormPrincipal();
    f->Show();
    // Nothing pending means the queued parameters window did open; a start that skipped it would
    // leave the answer in the queue.
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_FALSE(dados->Conectado());
    EXPECT_EQ(Usuario.Nome, "(desconectado)");
    ui::Free(f);

    dados.reset();
    // The first start disconnected the data module, so the second needs a new one. The parameters
    // are released as well, so that none loaded before is reused.
    dados = std::make_unique<TDMDados>(nullptr, std::vector<std::string>{"-x"});
    ASSERT_TRUE(dados->Conectado());
    LiberarParametros();
    // The address needs a city that exists, and any will do, so the lowest code in the table is
    // taken.
    const int cidade = std::stoi(Valor(bd, "select first 1 CODIGO from CIDADES order by CODIGO"));
    dialogs->ExpectModal("FormParametros", [cidade](ui::TCustomForm& form) {
        auto& p = dynamic_cast<TFormParametros&>(form);
        TDMParametros& dm = *p.DM();
        // Entered as bare digits through SetText, the way a user types; the row read back below
        // holds the punctuated form.
        dm.TabelaPrincipal.FieldByName("CNPJ")->SetText("11222333000181");
        dm.dstEnderecos.FieldByName("LOGRADOURO")->SetAsString("RUA A");
        dm.dstEnderecos.FieldByName("CEP")->SetAsString("76.801-000");
        dm.dstEnderecos.FieldByName("CIDADE")->SetAsInteger(cidade);
        p.BtGravar->Click();
    });
    EsperarLogin("BETO");
    f = CriarFormPrincipal();
    f->Show();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_TRUE(dados->Conectado());
    EXPECT_EQ(Valor(bd, "select CNPJ from PARAMETROS where EMPRESA = 1"), "11.222.333/0001-81");
    ui::Free(f);

    EsperarLogin("BETO");   // and no parameters window
    f = CriarFormPrincipal();
    f->Show();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_TRUE(dados->Conectado());
    ui::Free(f);
    // An empty TTela takes the window's factory away again, so later tests without a CNPJ do not
    // come through the parameters window.
    RegistrarTela("Parmetros1", TTela{});
}

// ---- The shutdown countdown ------------------------------------------------------

TEST_F(Principal, ContagemDeFechamentoEncerraOuCancela) {
    // Calls the handlers directly, without a running clock. Two ticks bring the count from 30 to
    // 28; the button to end now does not end the program itself but makes the next tick do it.
    TFormFechar f;
    EXPECT_EQ(f.Caption(), "Encerrar aplicação");
    EXPECT_EQ(f.lblMensagem->Caption(), "Uma estação solicitou o fechamento do sistema");
    EXPECT_EQ(f.lblContagem->Caption(), "O sistema será encerrado automaticamente em 30 segundos!");
    f.tmrContagemTimer();
    f.tmrContagemTimer();
    EXPECT_EQ(f.lblContagem->Caption(), "O sistema será encerrado automaticamente em 28 segundos!");
    // "Encerrar agora!": the next second ends the program.
    f.btnEncerrarClick();
    EXPECT_FALSE(ui::Application().Terminated());
    f.tmrContagemTimer();
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_FALSE(f.tmrContagem->Enabled());

    // Cancelled: the count stops and nothing ends.
    TFormFechar g;
    g.btnCancelarClick();
    EXPECT_TRUE(g.Cancelado());
    EXPECT_FALSE(g.tmrContagem->Enabled());
}

// "fechar" from another station: this one counts down and ends; a cancel keeps it.
TEST_F(Principal, FecharPostadoPorOutraEstacao) {
    TFormPrincipal* f = Abrir("BETO");
    ASSERT_EQ(Usuario.Codigo, 102);
    // An empty queue shows that the event arrived and the countdown was opened and answered; the
    // wait gives up after the limit in Esperar.
    auto esperarContagem = [&] { Esperar([&] { return dialogs->Pending() == 0; }); };
    auto postar = [&] { Postar("fechar"); };

    int64_t inicio = 0;
    dialogs->ExpectModal("FormFechar", [&](ui::TCustomForm& form) {
        auto& fechar = dynamic_cast<TFormFechar&>(form);
        EXPECT_EQ(fechar.Segundos(), 30);
        fechar.btnCancelar->Click();
    });
    postar();
    esperarContagem();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_FALSE(ui::Application().Terminated());

    dialogs->ExpectModal("FormFechar", [&](ui::TCustomForm& form) {
        auto& fechar = dynamic_cast<TFormFechar&>(form);
        inicio = clock->NowMs();
        // Advanced while the countdown stands modal: three ticks take it from 30 to 27. The click
        // and one more second end it, so 4000 ms pass in all.
        clock->Advance(3000);
        EXPECT_EQ(fechar.lblContagem->Caption(), "O sistema será encerrado automaticamente em 27 segundos!");
        fechar.btnEncerrar->Click();
        clock->Advance(1000);
    });
    postar();
    esperarContagem();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_EQ(clock->NowMs() - inicio, 4000) << "ended at the next second, not after 30";
    (void)f;
}

TEST_F(Principal, IndicadoresDeAutorizacoesEAgendaPelosEventos) {
    struct TCobrancaTeste : IServicosCobranca {
        bool ExisteAgendaCobrancaHoje() override { return true; }
        void AvisarVencimentos(bool, bool, bool, bool) override {}
        void AplicarNovoUsuario() override {}
        TDMCadastro* CriarDMCobranca(ui::TComponent*, db::TIBDatabase*, bool) override { return nullptr; }
    } cobranca;
    // Opened before the billing service is registered, so both indicators start off and what
    // switches them on later can only be the events.
    TFormPrincipal* f = Abrir("BETO");
    EXPECT_FALSE(f->AutorizacoesPendentes());
    EXPECT_FALSE(f->AgendaCobrancaHoje());
    EXPECT_EQ(f->Item("CentraldeAutorizao1")->ImageIndex, 21);

    RegistrarServicosCobranca(&cobranca);
    // A request of a living session (this connection's).
    Sql(bd, "insert into AUTORIZACAO (ID, SITUACAO, EMISSOR, INFO, CONEXAO) values (gen_id(GEN_AUTORIZACAO_ID, 1), 0, "
            "101, 'x', current_connection)");
    // The request was inserted over bd, whose connection is still open, so it counts as coming
    // from a living session. The event carries no data; it only tells the program to look again.
    Postar("novaaut");
    Postar("modagenda");
    Esperar([&] { return f->AutorizacoesPendentes() && f->AgendaCobrancaHoje(); });
    EXPECT_TRUE(f->AutorizacoesPendentes());
    EXPECT_EQ(f->Item("CentraldeAutorizao1")->ImageIndex, 22);
    // The button keeps the index of its picture in Tag, so item and button must change together:
    // 21 becomes 22 while requests are pending, and 24 marks an agenda for today.
    EXPECT_EQ(f->Botao("btnCentraldeAutorizao1")->Tag, 22);
    EXPECT_TRUE(f->AgendaCobrancaHoje());
    EXPECT_EQ(f->Item("ContasaReceber1")->ImageIndex, 24);
    EXPECT_EQ(f->Botao("btnContasaReceber1")->Tag, 24);

    // Taking the request out of state 0 is not noticed until the event is posted again.
    Sql(bd, "update AUTORIZACAO set SITUACAO = 3");
    Postar("novaaut");
    Esperar([&] { return !f->AutorizacoesPendentes(); });
    EXPECT_EQ(f->Item("CentraldeAutorizao1")->ImageIndex, 21);
    RegistrarServicosCobranca(nullptr);
}

// ---- Background tasks ---------------------------------------------------------

class TComprasTeste : public IServicosCompras {
public:
    // Runs on the task's thread as well as on the test's. It notes which kind was asked for and on
    // what connection, then waits for as long as segurar is set, which keeps a task running at
    // will.
    void ConsultarDocumentosDestinados(TDocumentoDestinado tipo, db::TIBDatabase& bd) override {
        std::unique_lock<std::mutex> g(m);
        // True only for an open connection that is not the program's main one, since the
        // background task must not share that with the user interface.
        consultas.push_back({tipo, bd.Connected() && &bd != GetBancoDados()});
        // The wait gives up the mutex while it sleeps, which is what lets Liberar take it; the
        // condition is tested first, so with segurar false there is no wait at all.
        liberado.wait(g, [this] { return !segurar; });
    }
    void AvisarDocumentosNaoManifestados() override {}
    TDMCadastro* CriarDMCompras(ui::TComponent*, db::TIBDatabase*) override { return nullptr; }
    ui::TFrame* CriarFrameFiltroFornecedor(ui::TComponent*, int*) override { return nullptr; }
    void LimparFiltroFornecedor(ui::TFrame&) override {}
    // Changes the flag under the same mutex the waiting thread tests it with, so the wake-up
    // cannot fall between that test and the sleep.
    void Liberar() {
        std::lock_guard<std::mutex> g(m);
        segurar = false;
        liberado.notify_all();
    }
    std::mutex m;
    std::condition_variable liberado;
    bool segurar = false;
    // Written on the task's thread under m; the test reads it after a run made on its own thread.
    std::vector<std::pair<TDocumentoDestinado, bool>> consultas;   // kind, on a connection of its own
};

TEST_F(Principal, TarefasRespeitamOIntervaloDeCadaConsultaEUmaDeCadaVez) {
    TComprasTeste compras;
    RegistrarServicosCompras(&compras);
    const auto contexto = TTarefasThread::ContextoAtual(true);
    // The intervals are kept per database, so the section name contains the database's name.
    const std::string secao = "Tarefas." + NomeBaseDados();
    const rtl::TDateTime agora = rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(9, 0, 0, 0);
    {
        // The block closes this object before the task opens the same file through one of its own.
        rtl::TIniFile ini(contexto.ArquivoIniUsuario);
        ini.WriteInteger(secao, "ConsultarCTeDestinados.MinutosIntervalo", 10);
        // CTe ran 9 minutes ago with an interval of 10 and is not due; MDFe ran 5 minutes ago with
        // the default of 5 and is just due; NFe has no entry and is due. Two queries are therefore
        // expected, NFe first.
        ini.WriteDateTime(secao, "ConsultarCTeDestinados", rtl::IncMinute(agora, -9));
        ini.WriteDateTime(secao, "ConsultarMDFeDestinados", rtl::IncMinute(agora, -5));   // default 5
    }
    // Runs the task on the test's thread with the time passed in, so the result is there on return
    // and does not depend on the real clock.
    TTarefasThread::Executar(contexto, agora);
    ASSERT_EQ(compras.consultas.size(), 2u);
    EXPECT_EQ(compras.consultas[0].first, TDocumentoDestinado::NFe);
    EXPECT_TRUE(compras.consultas[0].second);
    EXPECT_EQ(compras.consultas[1].first, TDocumentoDestinado::MDFe);
    EXPECT_EQ(rtl::TIniFile(contexto.ArquivoIniUsuario).ReadDateTime(secao, "ConsultarNFeDestinadas", 0), agora);

    // Without the purchases item nothing is checked.
    compras.consultas.clear();
    // An hour later every interval has passed, so an empty list can only come from the context
    // without the purchases item.
    TTarefasThread::Executar(TTarefasThread::ContextoAtual(false), rtl::IncMinute(agora, 60));
    EXPECT_TRUE(compras.consultas.empty());

    // One task at a time: a tick while one runs starts none.
    compras.segurar = true;
    ASSERT_TRUE(TTarefasThread::Iniciar(TTarefasThread::ContextoAtual(true)));
    EXPECT_TRUE(TTarefasThread::EmExecucao());
    EXPECT_FALSE(TTarefasThread::Iniciar(TTarefasThread::ContextoAtual(true)));
    // Must come before AguardarTermino: the task is held in its query and the wait for its end
    // would never return.
    compras.Liberar();
    TTarefasThread::AguardarTermino();
    EXPECT_FALSE(TTarefasThread::EmExecucao());
    // Only after the thread has ended, as it could still be calling the local object.
    RegistrarServicosCompras(nullptr);
}

// ---- Menu rights and the group picker -------------------------------------------

TEST_F(Principal, DefineAcessoPorGrupoConfirmadoOuDesfeitoComoUmTodo) {
    TFormPrincipal* principal = Abrir("BETO");
    const std::string antes = Valor(bd, "select list(GRUPO || ITEMMENU || NIVEL) from ACESSO");
    // Runs the whole editing session in the window and ends it with OK or cancel, so the same
    // changes are seen once discarded and once kept.
    auto editar = [&](bool confirmar) {
        dialogs->ExpectModal("FormDefineAcesso", [&, confirmar](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormDefineAcesso&>(form);
            ASSERT_NE(f.Item("Lanamento2"), nullptr);
            EXPECT_EQ(f.Item("Lanamento2")->Caption(), "&Lançamento...");
            EXPECT_TRUE(f.Grupos.Botao('A')->Enabled());
            EXPECT_EQ(f.Grupos.Botao('A')->Hint(), "CAIXA");
            EXPECT_FALSE(f.Grupos.Botao('C')->Enabled());
            // A group before any command: nothing.
            f.Grupos.Botao('B')->Click();
            // No command has been chosen yet, so the click has nothing to apply to and the button
            // does not stay down.
            EXPECT_FALSE(f.Grupos.Botao('B')->Down());
            // A submenu is not a command.
            f.Item("Cadastros1")->Click();
            EXPECT_TRUE(f.ItemAtual().empty());
            f.Item("Pessoas1")->Click();
            EXPECT_EQ(f.Caption(), "Pessoas");
            EXPECT_TRUE(f.Grupos.Botao('A')->Down());
            EXPECT_FALSE(f.Grupos.Botao('B')->Down());
            // For Pessoas1 the grant moves from A to B. Visiting Bancos1 and returning shows that
            // the window holds unsaved changes per item until it is closed.
            f.Grupos.Botao('B')->Click();   // granted
            f.Grupos.Botao('A')->Click();   // withdrawn
            f.Item("Bancos1")->Click();
            EXPECT_FALSE(f.Grupos.Botao('A')->Down()) << "a right of 0";
            f.Item("Pessoas1")->Click();
            EXPECT_EQ(f.Grupos.GetGruposSelecionados(), "B") << "its own changes, not yet kept";
            (confirmar ? f.btnOK : f.btnCancelar)->Click();
        });
        principal->MenuPrincipal->Executar("DefineAcesso1");
    };
    editar(false);
    // The whole table is compared, not just the edited item, so a partly written change would show
    // up.
    EXPECT_EQ(Valor(bd, "select list(GRUPO || ITEMMENU || NIVEL) from ACESSO"), antes);

    editar(true);
    // Withdrawing sets the level to 0 and keeps the row, while the grant to B adds a row of level
    // 1.
    EXPECT_EQ(Valor(bd, "select NIVEL from ACESSO where GRUPO = 'A' and ITEMMENU = 'Pessoas1'"), "0");
    EXPECT_EQ(Valor(bd, "select NIVEL from ACESSO where GRUPO = 'B' and ITEMMENU = 'Pessoas1'"), "1");
    // ANA is in both groups: still sees the item.
    EsperarLogin("ANA");
    principal->TrocarUsuario(false);
    EXPECT_TRUE(Visivel(*principal, "Pessoas1"));
    Sql(bd, "update ACESSO set NIVEL = 1 where GRUPO = 'A' and ITEMMENU = 'Pessoas1'");
    Sql(bd, "delete from ACESSO where GRUPO = 'B' and ITEMMENU = 'Pessoas1'");
}

TEST_F(Principal, DefinirGruposSoComOsGruposExistentes) {
    TFormDefineGrupos f;
    EXPECT_EQ(f.Caption(), "Definir grupos");
    // One button for each possible group code: ten digits and twenty-six letters.
    ASSERT_EQ(f.Grupos.Botoes().size(), 36u);
    EXPECT_EQ(f.Grupos.Botao('0')->Caption(), "0");
    f.SetGruposDisponiveis(ListaGrupos());
    EXPECT_TRUE(f.Grupos.Botao('A')->Enabled());
    EXPECT_EQ(f.Grupos.Botao('B')->Hint(), "VENDAS");
    EXPECT_FALSE(f.Grupos.Botao('Z')->Enabled());
    // Z does not exist as a group, so it is dropped from the selection instead of being pressed on
    // a disabled button.
    f.SetGruposSelecionados("BZ");
    EXPECT_TRUE(f.Grupos.Botao('B')->Down());
    EXPECT_FALSE(f.Grupos.Botao('Z')->Down());
    f.Grupos.Botao('A')->Click();
    // The result follows the order of the buttons: B was selected before A, yet it reads "AB".
    EXPECT_EQ(f.GetGruposSelecionados(), "AB");
    f.Grupos.Botao('B')->Click();
    EXPECT_EQ(f.GetGruposSelecionados(), "A");
    EXPECT_EQ(DescricaoGrupo('Q'), "");
}

#ifdef QUARV_TESTE_QT
// The main window of a user of the groups, with its menu, through the Qt
// backend (offscreen), saved for the reviewer.
TEST_F(Principal, JanelaPrincipalNoQtSalvaComoImagem) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string saida = rtl::amostras::PastaAmostras("quarverp");
    // Static because Qt keeps references to argc and argv for as long as its application object
    // lives, which is beyond this test.
    static int argc = 1;
    static char nome[] = "QUARVERP";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    // Set again after the backend is installed, so the login that follows is still answered by the
    // script.
    ui::Application().SetInteraction(dialogs);

    TFormPrincipal* f = Abrir("ANA");
    ui::Application().ProcessMessages();
    const std::string arquivo = saida + "/FormPrincipal.png";
    // Deleted first, so that a picture from an earlier run cannot satisfy the size check.
    rtl::DeleteFile(arquivo);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_GT(rtl::FileSize(arquivo), 0);

    // The group window on group A, in edit.
    auto* grupos = ui::New<TFormGrupos>(nullptr);
    grupos->Show();
    ASSERT_TRUE(grupos->DMGrupos()->Localizar("CODIGO", "A"));
    grupos->DMGrupos()->Alterar();
    ui::Application().ProcessMessages();
    const std::string janelaGrupos = saida + "/FormGrupos.png";
    rtl::DeleteFile(janelaGrupos);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*grupos, janelaGrupos));
    // Leaves edit mode without writing, so opening the group for its picture changes nothing in
    // the shared database.
    grupos->DMGrupos()->Desistir();
    ui::Free(grupos);
}
#endif

#ifdef QUARV_TESTE_QT
// The layout check over every window the menu opens (the screens the units
// registered, the special items) and the dialogs they lead to: the login,
// the main window, a register's search, filter and change history. Each
// window's picture stays in build/test-output/quarverp/janelas.
class JanelasDoMenu : public Principal {
protected:
    // The base SetUp comes first because the dialogs object passed to the Qt installation is made
    // there. The registrations then supply the screens that the loop over the menu looks up.
    void SetUp() override {
        Principal::SetUp();
        saida = ui::qt::InstallForTest(dialogs, "quarverp/janelas");
        RegistrarTelasCadastrosBasicos();
        RegistrarCadastrosPessoas();
        RegistrarJanelaBackup();
        RegistrarJanelaAtualizador();
        RegistrarJanelaSobre();
    }
    // The faults of the window, as failures of the test; its picture.
    void Verificar(ui::TCustomForm& form) {
        // Lets pending layout and painting happen before the picture is taken. Files are named
        // after the form, so a window with the same name replaces the earlier picture.
        ui::Application().ProcessMessages();
        ui::qt::SaveScreenshot(form, saida + "/" + form.Name() + ".png");
        ++verificadas;
    }
    std::string saida;
    int verificadas = 0;
};

TEST_F(JanelasDoMenu, NenhumTextoCortadoNenhumBotaoInvisivel) {
    // Every window of the menu as an ordinary user opens it, who writes
    // nothing into the machine-wide or the program folder; the station's
    // administrator's own (the backup schedule, which keeps its settings
    // there) as she does.
    const std::set<std::string> doAdministrador = {"ManutenodeBackup1"};
    // Runs the opening as it is, except for the items in doAdministrador, which go through the
    // station administrator's wrapper.
    const auto comoQuemAbre = [&](const std::string& item, const std::function<void()>& abrir) {
        if (doAdministrador.count(item)) quarv::vigia::ComoAdministradorDaEstacao(abrir);
        else abrir();
    };
    // Written out instead of using EsperarLogin so that the login window itself is examined before
    // it is answered.
    dialogs->ExpectModal("FormAcesso", [this](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormAcesso&>(form);
        Verificar(f);
        ui::TypeText(f.edMatricula, "BETO");
        ui::TypeText(f.edSenha, "beto");
        f.BtOK->Click();
    });
    auto* principal = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
    principal->Show();
    Verificar(*principal);

    // Every screen a menu item opens.
    std::vector<std::string> abertas;
    for (const TItemMenuPrincipal& item : ItensMenuPrincipal()) {
        const TTela* tela = TelaDoItem(item.Nome);
        // Items without a registered screen, and registrations without a factory, have no window
        // to open here.
        if (!tela || !tela->Criar) continue;
        comoQuemAbre(item.Nome, [&] {
            ui::TCustomForm* form = tela->Criar(nullptr);
            form->Show();
            Verificar(*form);
            ui::Free(form);
        });
        abertas.push_back(item.Nome);
    }
    // Guards against a loop that passes because it skipped everything, for example when a
    // registration is missing.
    EXPECT_GE(abertas.size(), 9u);

    // The items with a handler of their own: each shows its window modally.
    for (const char* item : {"Sobre1", "CaminhodoBancodeDados1", "ManutenodeBackup1"}) {
        bool vista = false;
        dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
            Verificar(f);
            vista = true;
            f.SetModalResult(ui::mrCancel);
        });
        comoQuemAbre(item, [&] { principal->MenuPrincipal->Executar(item); });
        EXPECT_TRUE(vista) << item;
        for (const auto& f : dialogs->Failures()) ADD_FAILURE() << item << ": " << f;
        // Empties the queue and the failures so that one item's trouble is not reported again
        // under the next.
        dialogs->Clear();
    }

    // A register's own dialogs: search, filter and change history.
    Sql(bd, "update or insert into BANCOS (NUMBANCO, NOME) values ('341', 'BANCO ITAU') matching (NUMBANCO)");
    auto* bancos = ui::New<TFormBancos>(nullptr);
    bancos->Show();
    dialogs->ExpectModal("FormPesquisar", [this](ui::TCustomForm& f) {
        auto& p = dynamic_cast<TFormPesquisar&>(f);
        p.BtPesquisar->Click();
        Verificar(p);
        p.btnOK->Click();
    });
    bancos->BtPesquisar->Click();
    dialogs->ExpectModal("FormFiltrar", [this](ui::TCustomForm& f) {
        Verificar(f);
        f.SetModalResult(ui::mrCancel);
    });
    bancos->BtFiltrar->Click();
    auto* historico = new TFormHistoricoAlt(nullptr, "BANCOS", "341");
    historico->Show();
    Verificar(*historico);
    ui::Free(historico);
    Verificar(*bancos);
    ui::Free(bancos);
    // With nine menu screens the count is 18: login, main window, nine screens, three special
    // items, search, filter, history and the banks window. The bound lies slightly below that.
    EXPECT_GE(verificadas, 16);
    for (const auto& f : dialogs->Failures()) ADD_FAILURE() << f;
}
#endif

// ---- The group register --------------------------------------------------------

class Grupos : public Principal {
protected:
    // Adds the accounts and the employee the group tests need, then creates a register module of
    // its own for each test.
    void SetUp() override {
        Principal::SetUp();
        static bool preparado = false;
        // The plain inserts have fixed codes and would collide on a second run against the same
        // database, so they are done once per process.
        if (!preparado) {
            Sql(bd, "update or insert into BANCOS (NUMBANCO, NOME) values ('001', 'BANCO TESTE') matching (NUMBANCO)");
            Sql(bd, "insert into CONTAS (CODIGO, TIPO, NUMERO, NUMBANCO) values (5, 'B', '12345', '001')");
            Sql(bd, "update or insert into CONTAS (CODIGO, TIPO, NUMERO) values (99999, 'C', 'CAIXA') matching (CODIGO)");
            Sql(bd, "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values (104, 'F', "
                    "'PESSOA DUDA', 0)");
            // An employee with USUARIO 'N', needed for the case in which a group refuses a member
            // who is not a user.
            Sql(bd, "insert into FUNCIONARIOS (CODIGO, MATRICULA, USUARIO) values (104, 'DUDA', 'N')");
            preparado = true;
        }
        dm = ui::New<TDMGrupos>(nullptr);
    }
    // The module goes before the base TearDown takes away the connection it works on.
    void TearDown() override {
        ui::Free(dm);
        Principal::TearDown();
    }
    db::TField& Campo(const char* nome) { return *dm->TabelaPrincipal.FieldByName(nome); }
    // Returns the message of the exception raised, or a marker text when none is, so a missing
    // error shows up as an ordinary mismatch. Exceptions of other types pass through.
    static std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "<nenhum>";
    }
    TDMGrupos* dm = nullptr;
};

// Creates group C from its defaults to its saved rows, then loads a member to see the rights
// arrive.
TEST_F(Grupos, NovoGrupoComSeusPadroesMembrosEContas) {
    dm->Novo();
    EXPECT_EQ(Campo("ALTERACLI").AsInteger(), 0);
    EXPECT_EQ(Campo("ALTERAR_ORCAMENTO_PREVENDA").AsInteger(), 1);
    EXPECT_EQ(Campo("CONSULTAR_CLIENTES").AsInteger(), 1);
    EXPECT_EQ(Campo("EXCLUIPRO").AsInteger(), 0);
    EXPECT_EQ(dm->TiposSaidaHabilitados(), "VOSCPM");
    // The duplicate is refused as the field is set, not when the record is saved; the module stays
    // usable and the next line assigns a free code.
    EXPECT_EQ(Erro([&] { Campo("CODIGO").SetAsString("A"); }), "Código 'A' já está cadastrado");
    Campo("CODIGO").SetAsString("C");
    Campo("DESCRICAO").SetAsString("GERENCIA");
    // Levels stay within 0 to 2.
    Campo("ALTERACLI").SetAsInteger(3);
    // Out of range levels are brought to the nearest limit without an error: 3 becomes 2 and -1
    // becomes 0.
    EXPECT_EQ(Campo("ALTERACLI").AsInteger(), 2);
    Campo("ALTERAPRO").SetAsInteger(-1);
    EXPECT_EQ(Campo("ALTERAPRO").AsInteger(), 0);
    dm->SetTiposSaidaHabilitados("MV");
    EXPECT_EQ(dm->TiposSaidaHabilitados(), "VM") << "in the order V, O, S, C, P, M";

    db::TIBDataSet& membros = dm->TabelaDetalhe;
    membros.Append();
    // Both refusals happen on assignment and leave the new row open, so the valid employee can go
    // into that same row afterwards. The name is then filled in from the person's record.
    EXPECT_EQ(Erro([&] { membros.FieldByName("FUNCIONARIO")->SetAsInteger(999); }),
              "Funcionário '999' não encontrado");
    EXPECT_EQ(Erro([&] { membros.FieldByName("FUNCIONARIO")->SetAsInteger(104); }),
              "Funcionário 'PESSOA DUDA' não está definido como usuário");
    membros.FieldByName("FUNCIONARIO")->SetAsInteger(103);
    EXPECT_EQ(membros.FieldByName("NOME")->AsString(), "PESSOA CAIO");
    membros.Post();

    db::TIBDataSet& contas = dm->dstContaGrupo;
    contas.Append();
    EXPECT_EQ(Erro([&] { contas.FieldByName("CONTA")->SetAsInteger(77); }), "Conta '77' não cadastrado");
    contas.FieldByName("CONTA")->SetAsInteger(5);
    EXPECT_EQ(contas.FieldByName("NUMERO")->AsString(), "12345");
    EXPECT_EQ(contas.FieldByName("NOME_BANCO")->AsString(), "BANCO TESTE");
    EXPECT_EQ(contas.FieldByName("TIPO")->DisplayText(), "Bancária");
    EXPECT_EQ(contas.FieldByName("CONTA")->DisplayText(), "00005");
    contas.Post();
    contas.Append();
    contas.FieldByName("CONTA")->SetAsInteger(ContaCaixa);
    // The cash account shows a dash in place of its number, while an ordinary account is padded to
    // five digits, so 5 appears as 00005.
    EXPECT_EQ(contas.FieldByName("CONTA")->DisplayText(), "-");
    EXPECT_EQ(contas.FieldByName("NUMERO")->DisplayText(), "CAIXA");
    EXPECT_EQ(contas.FieldByName("TIPO")->DisplayText(), "Caixa");
    contas.Post();

    ASSERT_TRUE(dm->Gravar());
    // The columns run together: GERENCIA, level 2 for ALTERACLI, level 0 for ALTERAPRO and the
    // output types VM.
    EXPECT_EQ(Valor(bd, "select DESCRICAO || ALTERACLI || ALTERAPRO || TIPO_SAIDA_HABILITADO from GRUPOS "
                        "where CODIGO = 'C'"),
              "GERENCIA20VM");
    EXPECT_EQ(Valor(bd, "select list(FUNCIONARIO) from FUNCIONARIO_GRUPO where GRUPO = 'C'"), "103");
    EXPECT_EQ(Valor(bd, "select count(*) from CONTA_GRUPO where GRUPO = 'C' and NIVEL = 1"), "2");
    EXPECT_EQ(ListaGrupos().find('C') != std::string::npos, true);
    // The member's rights come with the next login.
    TDMAcesso acesso;
    TUsuario u;
    acesso.SetUsuario(&u);
    // Loads CAIO into a separate user object, leaving the global one alone. The level 2 that
    // reaches AlterarPessoa is the one group C has in ALTERACLI.
    acesso.CarregarUsuario(103);
    EXPECT_EQ(u.AlterarPessoa, 2);
}

TEST_F(Grupos, ContaRemovidaFicaComNivelZeroEVoltaAoSerIncluida) {
    Sql(bd, "insert into GRUPOS (CODIGO, DESCRICAO) values ('D', 'CONTAS')");
    Sql(bd, "insert into CONTA_GRUPO (CONTA, GRUPO, NIVEL) values (5, 'D', 1)");
    ASSERT_TRUE(dm->Localizar("CODIGO", "D"));
    ASSERT_EQ(dm->dstContaGrupo.RecordCount(), 1);
    dm->Alterar();
    // Deleting the account in the dataset does not delete the row: once saved it remains with
    // level 0, and the refreshed list leaves it out.
    dm->dstContaGrupo.Delete();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select NIVEL from CONTA_GRUPO where GRUPO = 'D' and CONTA = 5"), "0");
    dm->Atualizar();
    EXPECT_EQ(dm->dstContaGrupo.RecordCount(), 0);

    dm->Alterar();
    dm->dstContaGrupo.Append();
    dm->dstContaGrupo.FieldByName("CONTA")->SetAsInteger(5);
    // Posting a pair that already exists at level 0 has to bring that row back to 1 instead of
    // failing as a duplicate.
    dm->dstContaGrupo.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select NIVEL from CONTA_GRUPO where GRUPO = 'D' and CONTA = 5"), "1");
}

TEST_F(Grupos, GrupoComUsuariosNaoEExcluidoETiposNulosValemTodos) {
    Sql(bd, "update GRUPOS set TIPO_SAIDA_HABILITADO = null where CODIGO = 'B'");
    ASSERT_TRUE(dm->Localizar("CODIGO", "B"));
    // A null in the column means that no restriction was ever set, so all six output types count
    // as enabled.
    EXPECT_EQ(dm->TiposSaidaHabilitados(), "VOSCPM");
    dialogs->ExpectMessage("Não é possível excluir um grupo que contém usuários.", ui::mrOk, ui::mtWarning);
    // Refused with the warning queued above and a false result, because ANA is a member of B; the
    // row is still there afterwards.
    EXPECT_FALSE(dm->Excluir());
    EXPECT_EQ(Valor(bd, "select count(*) from GRUPOS where CODIGO = 'B'"), "1");
    // The members are the group's own when moving between groups.
    ASSERT_TRUE(dm->Localizar("CODIGO", "A"));
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("NOME")->AsString(), "PESSOA ANA");
}

// Checks that the controls follow the module's state, locked while browsing and open while
// editing, and that the level controls and buttons write the values expected in the table.
TEST_F(Grupos, JanelaDeGruposNiveisETiposDeSaida) {
    Sql(bd, "update GRUPOS set ALTERACLI = 2, TIPO_SAIDA_HABILITADO = null where CODIGO = 'A'");
    auto* f = ui::New<TFormGrupos>(nullptr);
    f->Show();
    EXPECT_EQ(f->Caption(), "Grupos");
    EXPECT_EQ(f->edCodigo->CharCase(), ui::ecUpperCase);
    TDMGrupos* g = f->DMGrupos();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(f->DsContas.DataSet(), &g->dstContaGrupo);
    auto campo = [g](const char* nome) { return g->TabelaPrincipal.FieldByName(nome)->AsInteger(); };
    ASSERT_TRUE(g->Localizar("CODIGO", "A"));
    const auto* cli = f->Nivel("ALTERACLI");
    ASSERT_NE(cli, nullptr);
    EXPECT_TRUE(cli->Marca->Checked());
    EXPECT_FALSE(cli->Edicao->Enabled()) << "not editing";
    EXPECT_FALSE(f->gbPermissoes->Enabled());
    for (char t : std::string("VOSCPM")) EXPECT_TRUE(f->BotaoTipoSaida(t)->Down()) << t;
    // Browsing, the accounts grid takes no typing (no row to be lost).
    EXPECT_TRUE(f->grdContas->ReadOnly());
    // Typing into the grid while browsing must not start an edit, as that would open a row nobody
    // asked for.
    f->grdContas->SetFocus();
    ui::TypeText(f->grdContas, "5");
    EXPECT_FALSE(db::InEditModes(g->dstContaGrupo.State()));

    g->Alterar();
    EXPECT_FALSE(f->grdContas->ReadOnly());
    EXPECT_TRUE(f->gbPermissoes->Enabled());
    EXPECT_TRUE(cli->Edicao->Enabled());
    // The tick box and the number are one value: unticking writes 0 and locks the spin button, and
    // ticking again starts at 1, not at the former 2.
    cli->Marca->Toggle();   // unticked: level 0, edit and spin off
    EXPECT_EQ(campo("ALTERACLI"), 0);
    EXPECT_FALSE(cli->Mais->Enabled());
    cli->Marca->Toggle();   // ticked: level 1
    EXPECT_EQ(campo("ALTERACLI"), 1);
    cli->Mais->Click();
    // The first click takes the level from 1 to 2; the second changes nothing because 2 is the
    // highest.
    cli->Mais->Click();
    EXPECT_EQ(campo("ALTERACLI"), 2);
    const auto* os = f->Nivel("ALTERAOS");
    ASSERT_NE(os, nullptr);
    EXPECT_FALSE(os->Marca->Checked());
    // Each level control tells what the levels allow.
    EXPECT_EQ(cli->Marca->Hint(), "Nível 1 - Permite alteração do cadastro\n"
                                  "Nível 2 - Permite alteração do cadastro e alteração da situação do cliente");
    // Eight bytes for seven characters, as the accented letter takes two in UTF-8.
    EXPECT_EQ(os->Edicao->Hint().substr(0, 8), "Nível 1");
    EXPECT_NE(f->Nivel("ALTERAPRO")->Mais->Hint().find("Nível 2 - Permite alteração completa do cadastro"),
              std::string::npos);
    f->BotaoTipoSaida('O')->Click();
    f->BotaoTipoSaida('M')->Click();
    // All six were pressed because the column was null; the two clicks lift O and M, which leaves
    // V, S, C and P.
    EXPECT_EQ(g->TiposSaidaHabilitados(), "VSCP");
    f->Permissao("EXCLUIPRO")->Toggle();
    EXPECT_EQ(campo("EXCLUIPRO"), 1);
    ASSERT_TRUE(g->Gravar());
    EXPECT_EQ(Valor(bd, "select ALTERACLI || TIPO_SAIDA_HABILITADO || EXCLUIPRO from GRUPOS where CODIGO = 'A'"),
              "2VSCP1");
    Sql(bd, "update GRUPOS set EXCLUIPRO = 0, TIPO_SAIDA_HABILITADO = null where CODIGO = 'A'");
    ui::Free(f);
}

// ---- A new database ------------------------------------------------------------

TEST(PrincipalCadastroInicial, BaseSemFuncionariosEntraParaCadastrarOPrimeiro) {
    // Does its set-up by hand because it needs a database without employees, which the shared
    // fixture's is not. With nobody to log in, the program enters as a provisional Master so that
    // the first user can be registered.
    teste::TPastasTemporarias pastas;
    ui::ResetApplication();
    auto dialogs = std::make_shared<ui::TScriptedInteraction>();
    ui::Application().SetInteraction(dialogs);
    auto& c = TFormCaminhoBD::Configuracao();
    c.SetTipoServidor(tsLocal);
    c.SetProtocolo(pbLocal);
    {
        // The block closes this connection before the data module opens its own on the same file.
        db::TIBDatabase bd;
        CriarBase(bd, "vazia.fdb");
        c.SetCaminhoBD(bd.DatabaseName);
        // With a CNPJ present the company check passes, so the missing employees and accounts are
        // what shape this start.
        Sql(bd, "update PARAMETROS set CNPJ = '11.222.333/0001-81' where EMPRESA = 1");
        GravarConfiguracao("backup.notificar_avisos", TipoConfigBooleano, 0, &bd);
    }
    LimparUsuario(Usuario);
    LiberarParametros();
    // The shipped cards, PIX and deposit have no account: the first start
    // offers the accounts window to register the shop's bank account.
    int contas = 0;
    // A plain form stands behind the accounts item and counts its openings; answering yes to the
    // question below has to lead here exactly once.
    RegistrarTela("ContasBancrias1", TTela{&typeid(ui::TForm),
                                           [&contas](ui::TComponent* dono) -> ui::TCustomForm* {
                                               ++contas;
                                               auto* j = ui::New<ui::TForm>(dono);
                                               j->SetCaption("Contas");
                                               return j;
                                           },
                                           {}});
    struct TLimpar {
        ~TLimpar() { LimparRegistrosMenu(); }
    } limpar;
    dialogs->ExpectMessage("As formas de pagamento CARTÃO DE CRÉDITO, CARTÃO DE DÉBITO, PIX e DEPÓSITO BANCÁRIO sem "
                           "conta: cada pagamento delas pede a conta bancária. Cadastrar agora a conta bancária da loja "
                           "em Cadastros -> Contas?",
                           ui::mrYes, ui::mtConfirmation);
    auto dados = std::make_unique<TDMDados>(nullptr, std::vector<std::string>{"-x"});
    auto* f = dynamic_cast<TFormPrincipal*>(CriarFormPrincipal());
    f->Show();
    EXPECT_EQ(contas, 1) << "the accounts window was not opened from the first start's offer";
    EXPECT_EQ(dialogs->Pending(), 0u);
    // The code -1 is shared with the disconnected state, so the name "(cadastrar)" and the Master
    // flag are what tell the two apart.
    EXPECT_EQ(Usuario.Codigo, -1);
    EXPECT_EQ(Usuario.Nome, "(cadastrar)");
    EXPECT_TRUE(Usuario.Master);
    EXPECT_TRUE(ItemVisivelAoUsuario(f->Item("Pessoas1")));
    EXPECT_TRUE(ItemVisivelAoUsuario(f->Item("Grupos1")));
    EXPECT_FALSE(ui::Application().Terminated());
    for (const auto& falha : dialogs->Failures()) ADD_FAILURE() << falha;
    // The same order as the fixture's TearDown: windows first, then the data module and the
    // parameters, and the application last.
    ui::Application().DestroyComponents();
    dados.reset();
    LiberarParametros();
    ui::ResetApplication();
}

}  // namespace
