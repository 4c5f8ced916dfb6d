#include "framework/DadosMCadastro.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBError.h"
#include "platform/db/RespostaCommit.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/Folders.h"
#include "platform/os/System.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"
#include "schema/EsquemaTeste.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

class Cadastro : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &BaseCadastro();
        Executar(*bd, {"delete from CAD_TESTE", "delete from LOG_TABELAS where TABELA = 'CAD_TESTE'",
                       "delete from CONFIGURACAO where NOME starting with 'detalhes_transacao_'",
                       "set generator GEN_CAD_TESTE to 0"});
        dm.reset(ui::New<TDMTeste>(nullptr, bd));
        dm->FUsuario = 7;
        dm->FNomeUsuario = "MARIA";
    }
    void TearDown() override {
        ui::Free(dm.release());
        // Other tests of the program use the same table.
        Executar(*bd, {"delete from CAD_TESTE", "delete from LOG_TABELAS where TABELA = 'CAD_TESTE'"});
        ui::UiTest::TearDown();
    }
    // Three rows: 1 ALFA, 2 BETA, 3 GAMA.
    void Linhas() {
        Executar(*bd, {"insert into CAD_TESTE (CODIGO, NOME, VALOR) values (1, 'ALFA', 10.5)",
                       "insert into CAD_TESTE (CODIGO, NOME, VALOR) values (2, 'BETA', 20)",
                       "insert into CAD_TESTE (CODIGO, NOME, VALOR) values (3, 'GAMA', 30)",
                       "set generator GEN_CAD_TESTE to 3"});
    }
    // The test database through a connection of another station.
    void AbrirOutraEstacao(db::TIBDatabase& outra) {
        outra.DatabaseName = bd->DatabaseName;
        outra.Params() = bd->Params();
        outra.Open();
    }
    // A short save of that station: it writes now and commits ms later, on
    // the thread returned.
    static std::jthread Segurar(db::TIBDatabase& outra, const char* sql, int ms) {
        auto tr = NovaTransacao(&outra);
        db::TIBSQL q(&outra, tr.get());
        tr->StartTransaction();
        q.SQL().SetText(sql);
        q.ExecQuery();
        return std::jthread([tr = std::move(tr), ms]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            tr->Commit();
        });
    }
    int Contar(const std::string& sql) { return std::stoi(Valor(*bd, sql)); }
    int Logs(const std::string& tipo) {
        return Contar("select count(*) from LOG_TABELAS where TABELA = 'CAD_TESTE' and TIPO = '" + tipo + "'");
    }
    // The rows of the connections that published who they are.
    int Detalhes() { return Contar("select count(*) from CONFIGURACAO where NOME starting with 'detalhes_conexao_'"); }

    db::TIBDatabase* bd = nullptr;
    struct Liberar {
        void operator()(TDMTeste* d) const { ui::Free(d); }
    };
    std::unique_ptr<TDMTeste, Liberar> dm;
};

TEST_F(Cadastro, NovoGravaComCodigoDoGeradorERegistraInclusao) {
    dm->Novo();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("DELTA");
    dm->FJustificativa = "cadastro inicial";
    dm->FSupervisor = 3;
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(dm->GetChavePrincipal(), "1");
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE where CODIGO = 1"), "DELTA");
    EXPECT_EQ(Valor(*bd, "select CHAVE || '|' || USUARIO || '|' || SUPERVISOR || '|' || JUSTIFICATIVA from "
                         "LOG_TABELAS where TABELA = 'CAD_TESTE' and TIPO = 'I'"),
              "1|7|3|cadastro inicial");
    EXPECT_TRUE(dm->FJustificativa.empty());
    EXPECT_EQ(Detalhes(), 1);   // the connection's, while it is connected
}

// A module as a window makes it: created, never connected by its caller.
// Its own data sets and inner modules take the main connection at creation
// (once), and the one its creator names when it names one.
class TDMComLados : public TDMTeste {
public:
    explicit TDMComLados(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr)
        : TDMTeste(AOwner, BancoDados) {
        dstLado.SetTransaction(&TRLocal);
        dstLado.SelectSQL().SetText("select count(*) from CAD_TESTE");
    }
    db::TIBDataSet dstLado;
    TDMTeste* FInterno = nullptr;
    int Ligacoes = 0;
    void DataModuleCreate() override {
        TDMTeste::DataModuleCreate();
        FInterno = ui::New<TDMTeste>(this, FBancoDados);
    }
    void AoAlterarBancoDados() override {
        TDMTeste::AoAlterarBancoDados();
        ++Ligacoes;
        dstLado.SetDatabase(FBancoDados);
    }
};

TEST_F(Cadastro, ModuloCriadoJaTemAConexaoEmTodosOsSeusDados) {
    RegistrarBancoPrincipal([this] { return bd; });
    struct TSemPrincipal {
        ~TSemPrincipal() { RegistrarBancoPrincipal({}); }
    } semPrincipal;
    Linhas();
    {
        std::unique_ptr<TDMComLados, void (*)(TDMComLados*)> m(ui::New<TDMComLados>(nullptr),
                                                              [](TDMComLados* d) { ui::Free(d); });
        EXPECT_EQ(m->Ligacoes, 1) << "connected once, when whole";
        ASSERT_NE(m->FInterno, nullptr);
        EXPECT_EQ(m->FInterno->FBancoDados, bd);
        m->dstLado.Open();
        EXPECT_EQ(m->dstLado.Fields()[0]->AsInteger(), 3);
        m->Novo();
        m->TabelaPrincipal.FieldByName("NOME")->SetAsString("DELTA");
        EXPECT_TRUE(m->Gravar());
        EXPECT_EQ(Valor(*bd, "select count(*) from CAD_TESTE"), "4");
    }
    // The connection named at creation is the module's, its inner ones' too.
    db::TIBDatabase outro;
    std::unique_ptr<TDMComLados, void (*)(TDMComLados*)> m(ui::New<TDMComLados>(nullptr, &outro),
                                                          [](TDMComLados* d) { ui::Free(d); });
    EXPECT_EQ(m->FBancoDados, &outro);
    EXPECT_EQ(m->TabelaPrincipal.Database(), &outro);
    EXPECT_EQ(m->FInterno->FBancoDados, &outro);
}

TEST_F(Cadastro, AlterarGravaERegistraAlteracaoSemSupervisorDeOutraEdicao) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("CODIGO", "2"));
    dm->FSupervisor = 5;
    dm->Alterar();   // a supervisor set before counts for no later change
    EXPECT_EQ(dm->FSupervisor, 0);
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("BETA 2");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE where CODIGO = 2"), "BETA 2");
    EXPECT_EQ(Logs("A"), 1);
    EXPECT_EQ(Valor(*bd, "select coalesce(SUPERVISOR, -1) from LOG_TABELAS where TIPO = 'A'"), "-1");
}

TEST_F(Cadastro, GravacaoRecusadaNaoContaComoGravadaENadaEscreve) {
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("RECUSADO");
    dm->HookAntesGravar = [](bool& cancelar) { cancelar = true; };
    EXPECT_FALSE(dm->Gravar());   // no dialog expected
    EXPECT_TRUE(dm->GravacaoCancelada());
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "RECUSADO");
    EXPECT_EQ(Contar("select count(*) from CAD_TESTE"), 0);
    dm->HookAntesGravar = nullptr;
    EXPECT_TRUE(dm->Gravar());
    EXPECT_FALSE(dm->GravacaoCancelada());
}

// A save that fails after the rows were written leaves nothing behind (rows,
// change-log row), keeps the edits to save again, and saving again writes once.
TEST_F(Cadastro, FalhaAntesDeConfirmarDesfazTudoEMantemEdicao) {
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("EPSILON");
    dm->HookAntesConfirmar = [] { throw rtl::Exception("conferência recusou"); };
    dialogs->ExpectMessage("Erro na gravação do registro.", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_FALSE(dm->GravacaoCancelada());
    EXPECT_EQ(dialogs->Shown().back().Text, "Erro na gravação do registro.\r\n\r\nMensagem: conferência recusou");
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "EPSILON");
    EXPECT_TRUE(dm->TabelaPrincipal.UpdatesPending());
    std::ifstream arquivo(ArquivoLog({}, rtl::Now()));
    std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    EXPECT_NE(conteudo.find("[E] TDMTeste[] : conferência recusou"), std::string::npos) << conteudo;
    dm->TRLocal.CommitRetaining();   // what stayed pending on the transaction, if anything
    EXPECT_EQ(Contar("select count(*) from CAD_TESTE"), 0);
    EXPECT_EQ(Logs("I"), 0);
    // The connection's details stay.
    EXPECT_EQ(Detalhes(), 1);

    dm->HookAntesConfirmar = nullptr;
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Contar("select count(*) from CAD_TESTE where NOME = 'EPSILON'"), 1);
    EXPECT_EQ(Logs("I"), 1);
}

// A required field left empty: the save is refused and the user told; the
// log keeps a warning, not an error line (the user corrects it).
TEST_F(Cadastro, CampoObrigatorioNuloImpedeAGravacao) {
    dm->Novo();
    dialogs->ExpectMessage("Mensagem: Informe o valor do campo 'Nome'", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(Contar("select count(*) from CAD_TESTE"), 0);
    std::ifstream arquivo(ArquivoLog({}, rtl::Now()));
    std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    EXPECT_NE(conteudo.find("[A] TDMTeste[] : Informe o valor do campo 'Nome'"), std::string::npos) << conteudo;
    EXPECT_EQ(conteudo.find("[E] TDMTeste[] : Informe o valor"), std::string::npos) << conteudo;
}

TEST_F(Cadastro, ErroDoBancoMostraTextoDoFirebirdEVoltaParaEdicao) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString(std::string(60, 'X'));
    // A value the column refuses (a trigger-free way to a server error).
    Executar(*bd, {"alter table CAD_TESTE add constraint CK_CAD_TESTE check (NOME <> '" + std::string(60, 'X') + "')"});
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    Executar(*bd, {"alter table CAD_TESTE drop constraint CK_CAD_TESTE"});
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(Detalhes(), 1);
    dm->Desistir(false);
    EXPECT_EQ(Detalhes(), 1);
    EXPECT_FALSE(dm->TabelaPrincipal.Active());
}

TEST_F(Cadastro, ExcluirRegistraJustificativaEApagaOLinha) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("CODIGO", "3"));
    dm->Justificativa = "duplicado";
    EXPECT_TRUE(dm->Excluir());
    EXPECT_EQ(Contar("select count(*) from CAD_TESTE"), 2);
    EXPECT_EQ(Valor(*bd, "select CHAVE || '|' || JUSTIFICATIVA from LOG_TABELAS where TIPO = 'E'"), "3|duplicado");
}

TEST_F(Cadastro, ExcluirSemLinhaAfetadaOuListaVaziaNadaConfirma) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("CODIGO", "2"));
    Executar(*bd, {"delete from CAD_TESTE where CODIGO = 2"});   // another station
    dm->TabelaPrincipal.RefreshSQL().Clear();                    // so the row stays on screen
    dialogs->ExpectMessage("Erro na exclusão do registro. Mensagem: Nenhum registro selecionado", ui::mrOk);
    EXPECT_FALSE(dm->Excluir());
    EXPECT_EQ(Logs("E"), 0);
    EXPECT_EQ(dm->TabelaPrincipal.RecordCount(), 1);

    ASSERT_FALSE(dm->Localizar("CODIGO", "99"));
    dialogs->ExpectMessage("Erro na exclusão do registro. Mensagem: Nenhum registro selecionado", ui::mrOk);
    EXPECT_FALSE(dm->Excluir());
}

TEST_F(Cadastro, ExclusaoCanceladaPelaJustificativaNaoApaga) {
    struct TDMJustifica : TDMTeste {
        using TDMTeste::TDMTeste;
        std::string GetJustificativaExclusao() override { throw rtl::Exception("Operação cancelada pelo usuário"); }
    };
    Linhas();
    std::unique_ptr<TDMJustifica, void (*)(TDMJustifica*)> d(ui::New<TDMJustifica>(nullptr, bd),
                                                             [](TDMJustifica* p) { ui::Free(p); });
    ASSERT_TRUE(d->Localizar("CODIGO", "1"));
    dialogs->ExpectMessage("Mensagem: Operação cancelada pelo usuário", ui::mrOk);
    EXPECT_FALSE(d->Excluir());
    EXPECT_EQ(Contar("select count(*) from CAD_TESTE"), 3);
    EXPECT_EQ(d->TabelaPrincipal.RecordCount(), 1);
}

TEST_F(Cadastro, SemTabelaDeLogNaoRegistraNemVerificaAlteracaoExterna) {
    dm->TabelaLog.clear();
    Linhas();
    EXPECT_EQ(dm->GravarLog(0, db::TDataSetState::dsEdit, rtl::Variant(), "", nullptr), 0);
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    Executar(*bd, {"update CAD_TESTE set NOME = 'OUTRA' where CODIGO = 1"});
    dm->VerificarAlteracaoExterna();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "ALFA");
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("VALOR")->SetAsFloat(1);
    EXPECT_TRUE(dm->Gravar());
    EXPECT_EQ(Contar("select count(*) from LOG_TABELAS where TABELA = 'CAD_TESTE'"), 0);
    EXPECT_FALSE(dm->TemReplicacao());
}

TEST_F(Cadastro, AlteracaoDeOutraEstacaoRecarregaORegistro) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dm->VerificarAlteracaoExterna();   // nothing newer yet
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "ALFA");
    Executar(*bd, {"update CAD_TESTE set NOME = 'OUTRA' where CODIGO = 1",
                   "select ID_LOG from SP_GERALOG('CAD_TESTE', 'A', '1', 2, null, 'OUTRO', "
                   "dateadd(1 minute to localtimestamp), null)"});
    dm->VerificarAlteracaoExterna();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "OUTRA");
}

// A register whose data sit on a database without change log (a bare one
// with only CAD_TESTE) keeps its log, history and external-change check on
// the database given for them.
class CadastroLogEmOutroBanco : public Cadastro {
protected:
    void SetUp() override {
        Cadastro::SetUp();
        static db::TIBDatabase base;
        if (!base.Connected()) {
            db::test::CreateTestDatabase(base, "cadastro_dados.fdb");
            Executar(base, TabelasTeste());
            // Where a connection tells the other stations who holds its locks.
            Executar(base, {"create table CONFIGURACAO (NOME varchar(120) not null primary key, TIPO smallint, "
                            "VALOR varchar(240), VALOR_PADRAO varchar(240))"});
        }
        dados = &base;
        Executar(*dados, {"delete from CAD_TESTE", "set generator GEN_CAD_TESTE to 0"});
        // The module of this case, made on the data's connection.
        dm.reset(ui::New<TDMTeste>(nullptr, dados));
        dm->FUsuario = 7;
        dm->FNomeUsuario = "MARIA";
        dm->SetBancoDadosLog(bd);
    }
    int ContarDados(const std::string& sql) { return std::stoi(Valor(*dados, sql)); }
    db::TIBDatabase* dados = nullptr;
};

TEST_F(CadastroLogEmOutroBanco, IncluirAlterarExcluirRegistramNoBancoDoLog) {
    EXPECT_TRUE(dm->LogEmOutroBanco());
    EXPECT_EQ(dm->BancoDadosLog(), bd);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("DELTA");
    dm->FJustificativa = "primeiro";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*dados, "select NOME from CAD_TESTE where CODIGO = 1"), "DELTA");
    EXPECT_EQ(Valor(*bd, "select CHAVE || '|' || USUARIO || '|' || JUSTIFICATIVA from LOG_TABELAS "
                         "where TABELA = 'CAD_TESTE' and TIPO = 'I'"),
              "1|7|primeiro");
    EXPECT_FALSE(dm->TRLog.InTransaction());

    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("DELTA 2");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Logs("A"), 1);
    dm->Justificativa = "fim";
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(ContarDados("select count(*) from CAD_TESTE"), 0);
    EXPECT_EQ(Valor(*bd, "select CHAVE || '|' || JUSTIFICATIVA from LOG_TABELAS where TABELA = 'CAD_TESTE' and "
                         "TIPO = 'E'"),
              "1|fim");
    // A uniqueness check reads the data's table, not the log's name.
    dm->TabelaLog = "CAD_TESTE_HISTORICO";
    dm->Novo();
    EXPECT_TRUE(dm->ChavePrincipalDisponivel());
    dm->Desistir();
}

// The log row is written before the data commit: a save that fails after it
// (or whose log cannot be written) leaves neither the record nor its row.
TEST_F(CadastroLogEmOutroBanco, FalhaDesfazDadosELog) {
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("EPSILON");
    dm->HookAntesConfirmar = [] { throw rtl::Exception("conferência recusou"); };
    dialogs->ExpectMessage("Erro na gravação do registro.", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_FALSE(dm->TRLog.InTransaction());
    dm->TRLocal.CommitRetaining();
    EXPECT_EQ(ContarDados("select count(*) from CAD_TESTE"), 0);
    EXPECT_EQ(Logs("I"), 0);

    dm->HookAntesConfirmar = nullptr;
    dm->TabelaLog = std::string(80, 'X');   // longer than LOG_TABELAS.TABELA takes
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->TRLocal.CommitRetaining();
    EXPECT_EQ(ContarDados("select count(*) from CAD_TESTE"), 0);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "EPSILON");

    dm->TabelaLog = "CAD_TESTE";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(ContarDados("select count(*) from CAD_TESTE"), 1);
    EXPECT_EQ(Logs("I"), 1);
}

// A deletion whose commit fails is told and undone: nothing of it stays on
// the transaction for a later commit to write without its log row.
TEST_F(CadastroLogEmOutroBanco, ExclusaoQueNaoConfirmaNaoFicaPendente) {
    Executar(*dados,
             {"insert into CAD_TESTE (CODIGO, NOME) values (1, 'ALFA')",
              "create exception E_TESTE_CONFIRMAR 'confirmação recusada'",
              "create trigger TESTE_EXCLUIR for CAD_TESTE after delete as begin "
              "rdb$set_context('USER_SESSION', 'FALHAR_CONFIRMACAO', '1'); end",
              "create trigger TESTE_CONFIRMAR on transaction commit as begin "
              "if (rdb$get_context('USER_SESSION', 'FALHAR_CONFIRMACAO') = '1') then begin "
              "rdb$set_context('USER_SESSION', 'FALHAR_CONFIRMACAO', null); exception E_TESTE_CONFIRMAR; end end"});
    struct Limpar {
        db::TIBDatabase* bd;
        ~Limpar() {
            Executar(*bd,
                     {"drop trigger TESTE_CONFIRMAR", "drop trigger TESTE_EXCLUIR", "drop exception E_TESTE_CONFIRMAR"});
        }
    } limpar{dados};
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->Excluir());
    EXPECT_FALSE(dm->TRLog.InTransaction());
    dm->TRLocal.CommitRetaining();   // what stayed pending on the transaction, if anything
    EXPECT_EQ(ContarDados("select count(*) from CAD_TESTE where CODIGO = 1"), 1);
    EXPECT_EQ(Logs("E"), 0);
}

// The log's commit failing after the data committed: the save counts, the
// user is warned, the log transaction ends.
TEST_F(CadastroLogEmOutroBanco, LogQueNaoConfirmaAvisaEMantemAGravacao) {
    Executar(*bd, {"create exception E_TESTE_LOG 'histórico recusado'",
                   "create trigger TESTE_LOG for LOG_TABELAS after insert as begin "
                   "if (new.JUSTIFICATIVA = 'FALHAR') then rdb$set_context('USER_SESSION', 'FALHAR_LOG', '1'); end",
                   "create trigger TESTE_LOG_CONFIRMAR on transaction commit as begin "
                   "if (rdb$get_context('USER_SESSION', 'FALHAR_LOG') = '1') then begin "
                   "rdb$set_context('USER_SESSION', 'FALHAR_LOG', null); exception E_TESTE_LOG; end end"});
    struct Limpar {
        db::TIBDatabase* bd;
        ~Limpar() {
            Executar(*bd, {"drop trigger TESTE_LOG_CONFIRMAR", "drop trigger TESTE_LOG", "drop exception E_TESTE_LOG"});
        }
    } limpar{bd};
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("ZETA");
    dm->FJustificativa = "FALHAR";
    dialogs->ExpectMessage("Registro gravado, mas o histórico de alterações não pôde ser gravado.", ui::mrOk,
                           ui::mtWarning);
    EXPECT_TRUE(dm->Gravar());
    EXPECT_FALSE(dm->TRLog.InTransaction());
    EXPECT_FALSE(dm->EmEdicao());
    EXPECT_EQ(ContarDados("select count(*) from CAD_TESTE where NOME = 'ZETA'"), 1);
    EXPECT_EQ(Logs("I"), 0);
    // The next save logs again.
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("ZETA 2");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Logs("A"), 1);
}

TEST_F(CadastroLogEmOutroBanco, AlteracaoDeOutraEstacaoLidaNoBancoDoLog) {
    Executar(*dados, {"insert into CAD_TESTE (CODIGO, NOME) values (1, 'ALFA')"});
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dm->VerificarAlteracaoExterna();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "ALFA");
    Executar(*dados, {"update CAD_TESTE set NOME = 'OUTRA' where CODIGO = 1"});
    Executar(*bd, {"select ID_LOG from SP_GERALOG('CAD_TESTE', 'A', '1', 2, null, 'OUTRO', "
                   "dateadd(1 minute to localtimestamp), null)"});
    dm->VerificarAlteracaoExterna();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "OUTRA");
    // A row on a transaction of the data is refused, never written apart from it.
    db::TIBTransaction outra(dados);
    EXPECT_THROW(dm->GravarLogTabela('A', "CAD_TESTE", rtl::Variant("1"), "", &outra), rtl::Exception);
    EXPECT_EQ(Logs("A"), 1);
}

TEST_F(Cadastro, GravarLogDeExclusaoExigeChave) {
    EXPECT_THROW(dm->GravarLog(1, db::TDataSetState::dsBrowse, rtl::Variant(), "", nullptr), rtl::Exception);
    int id = dm->GravarLog(2, db::TDataSetState::dsBrowse, rtl::Variant(), "outro", nullptr);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Valor(*bd, "select TIPO || coalesce(CHAVE, '-') from LOG_TABELAS where ID = " + std::to_string(id)), "X-");
    int id2 = dm->GravarLogTabela('E', "OUTRA_TABELA", rtl::Variant("9"), "j", nullptr);
    EXPECT_EQ(Valor(*bd, "select TABELA || CHAVE || TIPO from LOG_TABELAS where ID = " + std::to_string(id2)),
              "OUTRA_TABELA9E");
    Executar(*bd, {"delete from LOG_TABELAS where TABELA = 'OUTRA_TABELA'"});
}

// Typed texts reach the statement only as literals of the checked type.
TEST_F(Cadastro, LocalizarNaoDeixaOTextoMudarOSQL) {
    Linhas();
    EXPECT_FALSE(dm->Localizar("NOME", "x' or '1'='1"));
    EXPECT_FALSE(dm->Localizar("C.NOME", "x' or '1'='1", 2));
    EXPECT_EQ(Contar("select count(*) from CAD_TESTE"), 3);
    EXPECT_THROW(dm->Localizar("CODIGO", "1 or 1=1"), rtl::Exception);
    EXPECT_THROW(dm->Localizar("VALOR", "1) or (1=1"), rtl::Exception);
    EXPECT_TRUE(dm->Localizar("NOME", "O'BRIEN") == false);
    Executar(*bd, {"insert into CAD_TESTE (CODIGO, NOME) values (4, 'O''BRIEN')"});
    EXPECT_TRUE(dm->Localizar("NOME", "O'BRIEN"));
}

TEST_F(Cadastro, LocalizarPorOperadoresEVariosCriterios) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("NOME", "GA", 2));
    EXPECT_EQ(dm->TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger(), 3);
    ASSERT_TRUE(dm->Localizar("CODIGO", "1", 1));
    dm->TabelaPrincipal.FetchAll();
    EXPECT_EQ(dm->TabelaPrincipal.RecordCount(), 2);
    ASSERT_TRUE(dm->Localizar("VALOR", "10,5"));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger(), 1);
    EXPECT_TRUE(dm->LocalizarVarios({{"NOME", "BETA"}, {"C.VALOR", "20"}}));
    EXPECT_FALSE(dm->LocalizarVarios({{"NOME", "BETA"}, {"VALOR", "30"}}));
    EXPECT_FALSE(dm->Localizar("CODIGO", ""));   // an empty number compares with 0
    EXPECT_THROW(dm->LocalizarVarios({{"NOME", "A", 0, true}, {"CODIGO", "1", 0, true}}), rtl::Exception);
}

TEST_F(Cadastro, FiltroMantemAListaAoDesistir) {
    Linhas();
    dm->AplicarFiltro();   // no lines: nothing happens
    EXPECT_FALSE(dm->TabelaPrincipal.Active());
    dm->FFiltro.Add("C.VALOR >= 20");
    dm->FFiltro.Add("AND C.NOME <> 'GAMA'");
    dm->AplicarFiltro();
    EXPECT_TRUE(dm->Filtrado());
    EXPECT_EQ(dm->TabelaPrincipal.RecordCount(), 1);
    dm->Alterar();
    dm->Desistir(false);
    EXPECT_TRUE(dm->TabelaPrincipal.Active());
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "BETA");
    dm->SetFiltrado(false);
    dm->Desistir(false);
    EXPECT_FALSE(dm->TabelaPrincipal.Active());
}

TEST_F(Cadastro, ChaveDeVariosCamposEDisponibilidade) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("CODIGO", "2"));
    EXPECT_FALSE(dm->ChavePrincipalDisponivel());
    EXPECT_TRUE(dm->RegistroNaoExiste({"CODIGO"}, true));   // only the record itself has it
    EXPECT_FALSE(dm->RegistroNaoExiste({"NOME", "VALOR"}, false));
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("ALFA");
    EXPECT_FALSE(dm->RegistroNaoExiste({"NOME"}, true));
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("ZETA'");
    EXPECT_TRUE(dm->RegistroNaoExiste({"NOME"}, true));
    dm->Desistir(true);

    db::TIBDataSet& t = dm->TabelaPrincipal;
    t.Close();
    t.FieldByName("VALOR")->Tag = 1;
    t.SelectSQL().SetText("select 15 as CODIGO, cast(null as varchar(60)) as NOME, cast(2 as numeric(15,2)) as VALOR, "
                          "cast(null as date) as DATA from RDB$DATABASE");
    t.Open();
    EXPECT_EQ(dm->GetChavePrincipal(), "15~2");
    t.FieldByName("VALOR")->Tag = 0;
    EXPECT_NE(dm->GetSQLNovo().find("where C.CODIGO is null"), std::string::npos);
}

TEST_F(Cadastro, SequenciaComNomeDeGeradorVerificado) {
    dm->SetValorSequencia(99);
    EXPECT_EQ(dm->GetValorSequencia(), 99);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("CEM");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger(), 100);
    dm->TabelaPrincipal.GeneratorField.Generator = "GEN_CAD_TESTE to 0; drop table X";
    EXPECT_THROW(dm->SetValorSequencia(1), rtl::Exception);
    EXPECT_THROW(dm->GetValorSequencia(), rtl::Exception);
}

TEST_F(Cadastro, ReplicacaoPelosGatilhos) {
    EXPECT_FALSE(dm->TemReplicacao());
    Executar(*bd, {"create trigger REPL_CAD_TESTE for CAD_TESTE after insert as begin end"});
    EXPECT_TRUE(dm->TemReplicacao());
    Executar(*bd, {"drop trigger REPL_CAD_TESTE"});
}

TEST_F(Cadastro, DescricaoDoBloqueio) {
    GravarConfiguracao("detalhes_transacao_4242", TipoConfigTexto, rtl::Variant("12;JOSE;CAIXA1;10.0.0.5"), bd);
    db::EIBError conflito(db::isc::lock_conflict, -913,
                          {"lock conflict on no wait transaction", "-deadlock",
                           "-update conflicts with concurrent update", "-concurrent transaction number is 4242"});
    EXPECT_EQ(dm->DescreverBloqueio(conflito), "Bloqueado pelo usuário: 00012:JOSE no terminal CAIXA1 (10.0.0.5)");
    // The form a server gives: a deadlock naming the concurrent transaction.
    db::EIBError doServidor(db::isc::deadlock, -913,
                            {"deadlock", "update conflicts with concurrent update",
                             "concurrent transaction number is 4242"},
                            {db::isc::deadlock, db::isc::update_conflict});
    EXPECT_EQ(dm->DescreverBloqueio(doServidor), "Bloqueado pelo usuário: 00012:JOSE no terminal CAIXA1 (10.0.0.5)");
    ExcluirConfiguracao("detalhes_transacao_4242", bd);
    db::EIBError outro(db::isc::foreign_key, -530, {"violation of FOREIGN KEY constraint"});
    EXPECT_EQ(dm->DescreverBloqueio(outro), "");
    // A holder no longer there (its short save ended), or not named at all:
    // plain words.
    db::EIBError terminou(db::isc::deadlock, -913,
                          {"deadlock", "update conflicts with concurrent update",
                           "concurrent transaction number is 987654321"},
                          {db::isc::deadlock, db::isc::update_conflict});
    EXPECT_EQ(dm->DescreverBloqueio(terminou),
              "Outra estação estava gravando os mesmos dados ao mesmo tempo. Tente gravar novamente.");
    db::EIBError semNumero(db::isc::deadlock, -913, {"deadlock", "lock time-out on wait transaction"},
                           {db::isc::deadlock, db::isc::lock_timeout});
    EXPECT_EQ(dm->DescreverBloqueio(semNumero), dm->DescreverBloqueio(terminou));
    // Without details: the server's monitoring tables, here on a running
    // transaction of a connection of this process that published nothing.
    db::TIBDatabase outra;
    AbrirOutraEstacao(outra);
    db::TIBTransaction tr(&outra);
    tr.StartTransaction();
    db::EIBError semDetalhes(db::isc::lock_conflict, -913,
                             {"lock conflict on no wait transaction",
                              "-concurrent transaction number is " + std::to_string(tr.TransactionID())});
    // It names the program and the station the connection told the server.
    const std::string bloqueio = dm->DescreverBloqueio(semDetalhes);
    EXPECT_EQ(bloqueio, "Bloqueado pelo processo " + rtl::ExtractFileName(os::ProgramFileName()) + " (" +
                            std::to_string(::getpid()) + ") no terminal " + os::ComputerName());
    EXPECT_NE(os::ComputerName(), "");
    tr.Commit();
}

// Another station's short save holds a row this save writes: the save waits
// for it, meets its commit as a conflict and is written again, once, with
// the key it drew and nothing shown; the log tells the tries.
TEST_F(Cadastro, UmaGravacaoQueEncontraOutraEstacaoGravandoGravaDeNovo) {
    Linhas();
    db::TIBDatabase outra;
    AbrirOutraEstacao(outra);
    // An edit of the row the other station is saving.
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("DESTA ESTACAO");
    // (Joined however the test ends.)
    std::jthread outraGravando = Segurar(outra, "update CAD_TESTE set VALOR = 7 where CODIGO = 1", 300);
    EXPECT_TRUE(dm->Gravar());
    outraGravando.join();
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE where CODIGO = 1"), "DESTA ESTACAO");
    EXPECT_EQ(Logs("A"), 1);
    // A new record whose save writes, before its commit, a row the other
    // station holds: written again with the number it drew the first time.
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("NOVO");
    dm->HookAntesConfirmar = [&] {
        db::TIBSQL q(bd, &dm->TRLocal);
        q.SQL().SetText("update CAD_TESTE set VALOR = VALOR + 1 where CODIGO = 2");
        q.ExecQuery();
    };
    outraGravando = Segurar(outra, "update CAD_TESTE set VALOR = 50 where CODIGO = 2", 300);
    EXPECT_TRUE(dm->Gravar());
    outraGravando.join();
    EXPECT_EQ(dm->GetChavePrincipal(), "4");
    EXPECT_EQ(Valor(*bd, "select gen_id(GEN_CAD_TESTE, 0) from RDB$DATABASE"), "4") << "one number drawn";
    EXPECT_EQ(Valor(*bd, "select count(*) || ':' || min(CODIGO) from CAD_TESTE where NOME = 'NOVO'"), "1:4");
    EXPECT_EQ(Valor(*bd, "select VALOR from CAD_TESTE where CODIGO = 2"), "51");
    EXPECT_EQ(Logs("I"), 1);
    EXPECT_TRUE(dialogs->Shown().empty());
    std::ifstream log(ArquivoLog({}, rtl::Now()));
    const std::string texto((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // (A new record's key is taken before the save, empty.)
    for (const char* linha : {"[A] TDMTeste[1] : conflito na tentativa 1 (", "[A] TDMTeste[] : conflito na tentativa 1 ("})
        EXPECT_NE(texto.find(linha), std::string::npos) << texto;
    outra.Close();
}

// A save whose commit's answer is lost, and which the server did not keep:
// killed before its pages reached the disk, it came back and handed the
// save's audit id out again, to another station's save. The save is not
// taken for kept by that row: the user is told the connection was lost, and
// the next save writes it, once.
TEST_F(Cadastro, UmaGravacaoCortadaNoCommitNaoTomaPorSuaALinhaDeOutraEstacaoComOMesmoNumero) {
    // As the programs' connection: made again on the next use once lost.
    rtl::TFlagGuard sobDemanda(bd->ConectarSobDemanda);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("DELTA");
    bool cortado = false, dentro = false;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction& tr) {
        if (cortado || dentro || &tr != &dm->TRLocal) return false;
        rtl::TFlagGuard g(dentro);   // (the statements' own commits)
        const std::string id = Valor(*bd, "select max(ID) from LOG_TABELAS where TABELA = 'CAD_TESTE'");
        const std::string codigo = dm->GetChavePrincipal();
        // What the server holds after its restart: not this save, and the
        // other station's row under its audit id.
        Executar(*bd, {"delete from CAD_TESTE where CODIGO = " + codigo,
                       "delete from LOG_TABELAS where ID = " + id,
                       "insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, DATAHORA, USUARIO, TERMINAL) values (" + id +
                           ", 'CAD_TESTE', '" + codigo + "', 'I', localtimestamp, 8, 'OUTRA')"});
        cortado = true;
        return true;
    };
    dialogs->ExpectMessage(db::ConnectionLostText(), ui::mrOk);
    const bool gravada = dm->Gravar();
    db::teste::RespostaDoCommitPerdida() = nullptr;
    ASSERT_TRUE(cortado) << "the save's commit was never cut";
    EXPECT_FALSE(gravada) << "told saved, and the server does not hold it";
    EXPECT_EQ(Valor(*bd, "select count(*) from CAD_TESTE where NOME = 'DELTA'"), "0");
    // Saved again: written once, with an audit row of its own.
    dialogs->Clear();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select count(*) from CAD_TESTE where NOME = 'DELTA'"), "1");
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'CAD_TESTE' and TIPO = 'I' and MARCA is not "
                         "null and CHAVE = '" + dm->GetChavePrincipal() + "'"),
              "1");
    EXPECT_TRUE(dialogs->Shown().empty());
}

// A save cut at its commit while the server cannot be reached to ask
// (whether it kept it is not known), and that edit given up: the next
// record's save is written, never answered by the earlier save's fate.
TEST_F(Cadastro, OutraGravacaoDepoisDeUmaCortadaSemRespostaEGravadaEnaoTomadaPorEla) {
    rtl::TFlagGuard sobDemanda(bd->ConectarSobDemanda);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("DELTA");
    // The save's commit and then the question that follows it cut.
    int cortes = 0;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction& tr) {
        if (cortes == 0 && &tr != &dm->TRLocal) return false;
        return ++cortes <= 2;
    };
    dialogs->ExpectMessage("ainda não se sabe", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    db::teste::RespostaDoCommitPerdida() = nullptr;
    ASSERT_EQ(cortes, 2);
    dm->Desistir();
    dialogs->Clear();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("EPSILON");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select count(*) from CAD_TESTE where NOME = 'EPSILON'"), "1") << "told saved, not written";
    EXPECT_TRUE(dialogs->Shown().empty()) << dialogs->Shown().front().Text;
}

// A row every station writes (the stock of a product all of them sell) met
// at try after try, each time held by another station's short save that
// then ends: every try could succeed, so the save goes on past the count of
// tries while they have taken less than the waits for a lock would, and is
// written once with nothing shown. A row held through every wait (another
// user's open edit) is told after those tries, with the rows as they were.
TEST_F(Cadastro, ConflitosSeguidosDeGravacoesCurtasNaoEsgotamAsTentativas) {
    Linhas();
    db::TIBDatabase outra;
    AbrirOutraEstacao(outra);
    constexpr int kConflitos = 8;
    int tentativas = 0;
    std::jthread outraGravando;
    dm->HookAntesConfirmar = [&] {
        // A wait that ran out before the other station's save ended (a loaded
        // machine) leaves that save holding the row: it ends before the next
        // try, so that only the tries asked for meet a conflict.
        if (outraGravando.joinable()) outraGravando.join();
        if (++tentativas <= kConflitos) {
            // The other station writes the row first, while this save waits for it.
            outraGravando = Segurar(outra, "update CAD_TESTE set VALOR = VALOR + 1 where CODIGO = 2", 30);
        }
        db::TIBSQL q(bd, &dm->TRLocal);
        q.SQL().SetText("update CAD_TESTE set VALOR = VALOR + 100 where CODIGO = 2");
        q.ExecQuery();
    };
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("DESTA ESTACAO");
    EXPECT_TRUE(dm->Gravar());
    if (outraGravando.joinable()) outraGravando.join();
    EXPECT_EQ(tentativas, kConflitos + 1);
    EXPECT_TRUE(dialogs->Shown().empty());
    EXPECT_EQ(Valor(*bd, "select VALOR from CAD_TESTE where CODIGO = 2"), std::to_string(20 + kConflitos + 100));
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE where CODIGO = 1"), "DESTA ESTACAO");
    EXPECT_EQ(Logs("A"), 1);

    // Held through every wait: told, and nothing of the save is written.
    auto segura = NovaTransacao(&outra);
    db::TIBSQL q(&outra, segura.get());
    segura->StartTransaction();
    q.SQL().SetText("update CAD_TESTE set VALOR = 0 where CODIGO = 2");
    q.ExecQuery();
    tentativas = kConflitos;   // no more short saves of the other station
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("OUTRA VEZ");
    dialogs->ExpectMessage("Registro em uso na rede", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    segura->Commit();
    EXPECT_GE(tentativas - kConflitos, 5) << "the tries of a row held through each wait";
    EXPECT_EQ(Valor(*bd, "select NOME from CAD_TESTE where CODIGO = 1"), "DESTA ESTACAO");
    EXPECT_EQ(Logs("A"), 1);
    outra.Close();
}

// Who holds the rows is written once for the connection, not at each save,
// and again when it changes.
TEST_F(Cadastro, DetalhesDoBloqueioUmaVezPorConexao) {
    Linhas();
    auto gravar = [&](const char* nome) {
        ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
        dm->Alterar();
        dm->TabelaPrincipal.FieldByName("NOME")->SetAsString(nome);
        ASSERT_TRUE(dm->Gravar());
    };
    gravar("UM");
    const std::string chave = Valor(*bd, "select 'detalhes_conexao_' || CURRENT_CONNECTION from RDB$DATABASE");
    const std::string ler = "select VALOR from CONFIGURACAO where NOME = '" + chave + "'";
    EXPECT_EQ(Valor(*bd, ler).rfind("7;MARIA;", 0), 0u) << Valor(*bd, ler);
    Executar(*bd, {"update CONFIGURACAO set VALOR = 'MARCA' where NOME = '" + chave + "'"});
    gravar("DOIS");
    EXPECT_EQ(Valor(*bd, ler), "MARCA");
    dm->FNomeUsuario = "JOANA";
    gravar("TRES");
    EXPECT_EQ(Valor(*bd, ler).rfind("7;JOANA;", 0), 0u) << Valor(*bd, ler);
}

TEST_F(Cadastro, NomeDaTelaEDestaques) {
    EXPECT_EQ(dm->GetNomeTela(), "DMTeste");
    dm->AdicionarCampoDestacado("NOME");
    dm->AdicionarRegistroDestacado("VALOR", 3, rtl::Variant(10), 255, "Caros");
    ASSERT_EQ(dm->FRegistrosDestacados.size(), 1u);
    EXPECT_EQ(dm->FRegistrosDestacados[0].Legenda, "Caros");
    EXPECT_FALSE(dm->FRegistrosDestacados[0].Esconder);
    EXPECT_EQ(dm->FCamposDestacados, TCampoDestacadoArray{"NOME"});
    EXPECT_EQ(dm->SetModoInterno(true), dm.get());
    EXPECT_TRUE(dm->FModoInterno);
}

}  // namespace

// ---- Two stations on the test server ------------------------------------------------

namespace {

class DuasEstacoes : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        if (!teste::BaseNoServidor("cadastro.fdb", {&bdA, &bdB}))
            GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
        Executar(bdA, teste::TabelasTeste());
        Executar(bdA, {"insert into CAD_TESTE (CODIGO, NOME) values (1, 'ORIGINAL')"});
        estacaoA.reset(Estacao(bdA, 12, "JOSE"));
        estacaoB.reset(Estacao(bdB, 34, "ANA"));
    }
    void TearDown() override {
        estacaoA.reset();
        estacaoB.reset();
        if (bdB.Connected()) bdB.Close();
        if (bdA.Connected()) bdA.DropDatabase();
        ui::UiTest::TearDown();
    }
    static TDMTeste* Estacao(db::TIBDatabase& bd, int usuario, const char* nome) {
        auto* dm = ui::New<TDMTeste>(nullptr, &bd);
        dm->FUsuario = usuario;
        dm->FNomeUsuario = nome;
        EXPECT_TRUE(dm->Localizar("CODIGO", "1"));
        dm->Alterar();
        return dm;
    }
    struct Liberar {
        void operator()(TDMTeste* d) const { ui::Free(d); }
    };
    db::TIBDatabase bdA, bdB;
    std::unique_ptr<TDMTeste, Liberar> estacaoA, estacaoB;
};

// The second station meets the first one's lock while the first is saving:
// it is told who holds the row and keeps its edits; the first saves; the
// second saves after it.
TEST_F(DuasEstacoes, SegundaEstacaoSabeQuemBloqueiaENadaSePerde) {
    estacaoA->TabelaPrincipal.FieldByName("NOME")->SetAsString("DA ESTACAO A");
    estacaoB->TabelaPrincipal.FieldByName("NOME")->SetAsString("DA ESTACAO B");
    const std::string terminal = rtl::Trim(NomeComputador());
    bool bGravou = true;
    estacaoA->HookAntesConfirmar = [&] {
        dialogs->ExpectMessage("Bloqueado pelo usuário: 00012:JOSE no terminal " + terminal + " (", ui::mrOk);
        bGravou = estacaoB->Gravar();
    };
    ASSERT_TRUE(estacaoA->Gravar());
    EXPECT_FALSE(bGravou);
    EXPECT_EQ(estacaoB->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(estacaoB->TabelaPrincipal.FieldByName("NOME")->AsString(), "DA ESTACAO B");
    EXPECT_EQ(Valor(bdB, "select NOME from CAD_TESTE where CODIGO = 1"), "DA ESTACAO A");
    // Each station published who it is once, for its connection.
    EXPECT_EQ(Valor(bdB, "select count(*) from CONFIGURACAO where NOME starting with 'detalhes_conexao_'"), "2");

    ASSERT_TRUE(estacaoB->Gravar());
    EXPECT_EQ(Valor(bdA, "select NOME from CAD_TESTE where CODIGO = 1"), "DA ESTACAO B");
    EXPECT_EQ(Valor(bdA, "select count(*) from LOG_TABELAS where TABELA = 'CAD_TESTE' and TIPO = 'A'"), "2");
    EXPECT_EQ(Valor(bdA, "select count(*) from CONFIGURACAO where NOME starting with 'detalhes_conexao_'"), "2");
    // A station that disconnects takes its details away.
    estacaoB.reset();
    bdB.Close();
    EXPECT_EQ(Valor(bdA, "select count(*) from CONFIGURACAO where NOME starting with 'detalhes_conexao_'"), "1");
}

// A lock held by a program that published nothing is named from the server's
// monitoring tables: its program and its station.
TEST_F(DuasEstacoes, BloqueioSemDetalhesPeloMonitoramento) {
    db::TIBTransaction tr(&bdA);
    tr.Params().Add("read_committed");
    tr.Params().Add("rec_version");
    tr.Params().Add("nowait");
    db::TIBSQL q(&bdA, &tr);
    tr.StartTransaction();
    q.SQL().SetText("update CAD_TESTE set NOME = 'SEGURANDO' where CODIGO = 1");
    q.ExecQuery();
    estacaoB->TabelaPrincipal.FieldByName("NOME")->SetAsString("ESPERANDO");
    dialogs->ExpectMessage("Bloqueado pelo processo ", ui::mrOk);
    EXPECT_FALSE(estacaoB->Gravar());
    // The station the holder's connection came from, by its name.
    const std::string texto = dialogs->Shown().back().Text;
    const size_t terminal = texto.find("no terminal ");
    ASSERT_NE(terminal, std::string::npos) << texto;
    EXPECT_TRUE(rtl::SameText(texto.substr(terminal + 12, os::ComputerName().size()), os::ComputerName())) << texto;
    tr.Rollback();
    EXPECT_TRUE(estacaoB->Gravar());
    EXPECT_EQ(Valor(bdA, "select NOME from CAD_TESTE where CODIGO = 1"), "ESPERANDO");
}

}  // namespace

// ---- Through the search window -------------------------------------------------------

namespace {

TEST_F(Cadastro, PesquisarReabreComOEscolhidoOuNadaQuandoCancelado) {
    Linhas();
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        p.CBCampoPesq->SetItemIndex(1);   // Nome
        p.edPesquisa->SetText("BE");
        p.Pesquisar();
        p.BtnOKClick();
    });
    EXPECT_TRUE(dm->Pesquisar(false));
    ASSERT_EQ(dm->TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "BETA");

    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) { form.SetModalResult(ui::mrCancel); });
    EXPECT_FALSE(dm->Pesquisar(false));
    EXPECT_TRUE(dm->TabelaPrincipal.Active());
    EXPECT_TRUE(dm->TabelaPrincipal.IsEmpty());
}

TEST_F(Cadastro, LocalizarInterativoAbreAPesquisaPreenchida) {
    Linhas();
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) { form.SetModalResult(ui::mrCancel); });
    EXPECT_FALSE(dm->Localizar("NOME", "GA", 0, true));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "ALFA");   // left as it was

    std::string texto;
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        texto = p.edPesquisa->Text();
        p.BtnOKClick();
    });
    EXPECT_TRUE(dm->LocalizarVarios({{"C.NOME", "GA", 0, true}, {"VALOR", "30"}}));
    EXPECT_EQ(texto, "GA");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOME")->AsString(), "GAMA");
}

}  // namespace
