// A shop's database of the previous release brought up to this one: its
// level compared with the program's, the update run whole or cut short at
// any statement and finished, two stations updating at once, and a database
// of a newer release (or an account that may not change it) refused with
// nothing written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/db/SharedEngine.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Hash.h"
#include "schema/Esquema.h"
#include "schema/EsquemaTeste.h"
#include "schema/testing/BaseAnterior.h"
#include "schema/testing/RetratoBanco.h"

using namespace db;
using namespace quarv;

namespace {

// The secrets the previous release sealed (their sealed text is all the
// update may see of them).
const std::vector<std::pair<std::string, std::string>> kSegredos = {
    {"CSC", "{qv2}c2VsYWRvIGRvIENTQw=="}, {"SMTP", "{qv2}c2VsYWRvIGRhIHNlbmhh"}, {"PIX", "{qv2}c2VsYWRvIGRvIFBTUA=="}};

TOpcoesBaseDados OpcoesTeste() {
    TOpcoesBaseDados o;
    o.Usuario = "SYSDBA";
    o.Senha = "masterkey";
    o.GravacaoForcada = false;
    return o;
}

void AbrirBase(TIBDatabase& bd, const std::string& caminho) {
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
}

// The previous release's database with the shop's data, made once; each test
// takes a copy of it.
const std::string& BaseDaLoja() {
    static const std::string caminho = [] {
        (void)test::TempFolder();
        static test::TempFolderCleanup limpeza;
        const std::string c = test::TempFolder() + "/loja-anterior.fdb";
        teste::CriarLojaAnterior(c, kSegredos);
        return c;
    }();
    return caminho;
}

std::string CopiaDaLoja(const std::string& nome) {
    const std::string destino = test::TempFolder() + "/" + nome;
    std::filesystem::copy_file(BaseDaLoja(), destino, std::filesystem::copy_options::overwrite_existing);
    return destino;
}

std::string ValorDe(TIBDatabase& bd, const std::string& sql) { return test::FirstValue(bd, sql); }

std::vector<std::string> ConferirLoja(TIBDatabase& bd) { return teste::ConferirLojaAnterior(bd, kSegredos); }

// The level's lists, sorted, as texts.
std::string ListaPassos(const std::vector<int>& passos) {
    std::string r;
    for (int p : passos) r += (r.empty() ? "" : " ") + std::to_string(p);
    return r;
}

// The program's steps the previous release had not, from both lists.
std::vector<int> PassosNovos() {
    std::set<int> anteriores;
    for (const auto& [nome, texto] : teste::LancamentoAnterior().Passos) anteriores.insert(std::stoi(nome));
    std::vector<int> r;
    for (const TPassoEsquema& p : PassosEsquema())
        if (!anteriores.count(p.Numero)) r.push_back(p.Numero);
    return r;
}

}  // namespace

// The previous release's database, with a shop's data in it, meets this
// program: it is behind by exactly the steps that release had not, its
// version that release's; the update brings it to this program's level, every
// step recorded, every definition in this program's text (with this
// version), and to the same structure a new database of this program has;
// the balances, the stock, the titles' situations and the sealed secrets
// are then what the documents say.
TEST(AtualizacaoDaVersaoAnterior, ABaseDaVersaoAnteriorChegaAoNivelDestaComOsDadosInteiros) {
    const std::string caminho = CopiaDaLoja("inteira.fdb");
    TIBDatabase bd;
    AbrirBase(bd, caminho);
    const TNivelEsquema antes = NivelBaseDados(bd);
    EXPECT_EQ(antes.VersaoBanco, teste::LancamentoAnterior().Versao);
    EXPECT_EQ(ListaPassos(antes.PassosFaltando), ListaPassos(PassosNovos()));
    EXPECT_EQ(ListaPassos(antes.PassosDesconhecidos), "");
    EXPECT_TRUE(antes.Atras());
    EXPECT_FALSE(antes.Adiante());
    // The balances as that release's rule left them are not what the titles
    // owe (the update's steps bring them there).
    EXPECT_NE(ConferirLoja(bd), std::vector<std::string>{});
    std::vector<std::string> contado;
    EXPECT_EQ(AtualizarBaseDados(bd, [&](const std::string& m) { contado.push_back(m); }),
              static_cast<int>(PassosNovos().size()));
    ASSERT_FALSE(contado.empty());
    EXPECT_EQ(contado.front().rfind("Atualizando o banco de dados: passo " + std::to_string(PassosNovos().front()), 0),
              0u)
        << contado.front();
    const TNivelEsquema depois = NivelBaseDados(bd);
    EXPECT_FALSE(depois.Atras()) << depois.DescricaoBanco();
    EXPECT_FALSE(depois.Adiante()) << depois.DescricaoBanco();
    EXPECT_EQ(LerVersaoBanco(bd), VersaoPrograma());
    for (const auto& [nome, texto] : TextosDefinicoes())
        EXPECT_EQ(ValorDe(bd, "select HASH from GERAL_DEFINICOES where NOME = '" + std::string(nome) + "'"),
                  rtl::SHA256Hex(texto))
            << nome;
    for (const std::string& f : ConferirLoja(bd)) ADD_FAILURE() << f;
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    // The sales that release kept without a term stay, and are changed as
    // before; a sale written now without one is refused naming it, and
    // with its term it is taken.
    ASSERT_NE(ValorDe(bd, "select count(*) from VENDAS where PRAZO is null"), "0");
    test::ExecuteStatements(bd, {"update VENDAS set OBS_CUPOM = 'CONFERIDA' where PRAZO is null"});
    const std::string prazo = ValorDe(bd, "select min(CODIGO) from PRAZOS");
    ASSERT_NE(prazo, "");
    const std::string semPrazo = "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (990701, 'V', "
                                 "current_date, 10, 1)";
    for (const std::string& recusada :
         {semPrazo, std::string("update VENDAS set PRAZO = null where NUMERO = (select min(NUMERO) from VENDAS "
                                "where PRAZO is not null)")}) {
        if (recusada != semPrazo)
            test::ExecuteStatements(bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values "
                                         "(990702, 'V', current_date, 10, 1, " + prazo + ")"});
        try {
            test::ExecuteStatements(bd, {recusada});
            ADD_FAILURE() << "taken: " << recusada;
        } catch (const db::EIBError& e) {
            EXPECT_NE(e.Message().find("não tem prazo: informe o prazo da venda"), std::string::npos) << e.Message();
        }
    }
    EXPECT_EQ(ValorDe(bd, "select count(*) from VENDAS where NUMERO >= 990701"), "1");

    // The structure a new database of this program has.
    TOpcoesBaseDados o = OpcoesTeste();
    o.SenhaInicial = "segredo";
    const std::string nova = test::TempFolder() + "/nova-para-comparar.fdb";
    std::filesystem::remove(nova);
    CriarBaseDados(nova, o);
    TIBDatabase bdNova;
    AbrirBase(bdNova, nova);
    std::map<std::string, std::string> a = teste::RetratoBanco(bd, false), b = teste::RetratoBanco(bdNova, false);
    EXPECT_EQ(teste::DiferencasRetrato(a, b), "");
    bdNova.DropDatabase();
    bd.DropDatabase();
}

namespace {

// The child's side of the tests below, run as a process of its own on the
// database named (the parent's engine lock folder inherited): the update,
// killed (SIGKILL, as a power cut or the task manager ends it) at the n-th
// point of it, or held at its first point until the file named exists.
int AtualizarComoEstacao(const std::string& caminho) {
    const char* matar = std::getenv("QUARV_MATAR_NO_PONTO");
    const char* segurar = std::getenv("QUARV_SEGURAR_ATE");
    const char* avisar = std::getenv("QUARV_AVISAR_EM");
    int pontos = 0;
    const int alvo = matar ? std::atoi(matar) : 0;
    bool segurou = false;
    ObservarAtualizacao([&](const TPontoAtualizacao&) {
        if (++pontos == alvo) ::raise(SIGKILL);
        if (segurar && !segurou) {
            segurou = true;
            if (avisar) std::ofstream(avisar) << "segurando\n";
            while (!std::filesystem::exists(segurar)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    TIBDatabase bd;
    AbrirBase(bd, caminho);
    const int passos = AtualizarBaseDados(bd, [](const std::string& m) { std::cout << m << std::endl; });
    std::cout << "passos: " << passos << std::endl;
    return passos;
}

int EsperarProcesso(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::string TextoDoArquivo(const std::string& arquivo) {
    std::ifstream f(arquivo);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(AtualizacaoInterrompida, Estacao) {
    const char* banco = std::getenv("QUARV_ATUALIZAR_BANCO");
    if (!banco) GTEST_SKIP() << "runs as a station of the tests of an update cut short or run twice at once";
    // As the programs run the embedded engine: several processes on one file
    // (the lock folder the parent's, inherited).
    db::PrepararMotorEmbarcado();
    AtualizarComoEstacao(banco);
}

// The update killed at every point of every step and definition it runs
// (before each statement, after each one and before its commit, before each
// record): the database is then still behind, and the next update finishes
// it; the result is, table by table and row by row, what the update run in
// one go gives.
TEST(AtualizacaoInterrompida, MortaEmCadaInstrucaoAProximaTerminaEOsDadosFicamInteiros) {
    const std::string referencia = CopiaDaLoja("referencia.fdb");
    std::map<std::string, std::string> esperado;
    int pontos = 0;
    {
        TIBDatabase bd;
        AbrirBase(bd, referencia);
        ObservarAtualizacao([&](const TPontoAtualizacao&) { ++pontos; });
        AtualizarBaseDados(bd);
        ObservarAtualizacao({});
        esperado = teste::RetratoBanco(bd);
        bd.DropDatabase();
    }
    ASSERT_GT(pontos, 2 * static_cast<int>(PassosNovos().size()));
    const std::string saida = test::TempFolder() + "/morta.saida";
    for (int n = 1; n <= pontos; ++n) {
        SCOPED_TRACE("morta no ponto " + std::to_string(n) + " de " + std::to_string(pontos));
        const std::string caminho = CopiaDaLoja("morta.fdb");
        std::filesystem::remove(saida);
        const pid_t pid = teste::IniciarDeNovo({"--gtest_filter=AtualizacaoInterrompida.Estacao"},
                                               {"QUARV_ATUALIZAR_BANCO=" + caminho,
                                                "QUARV_MATAR_NO_PONTO=" + std::to_string(n)},
                                               saida);
        ASSERT_GT(pid, 0);
        const int status = EsperarProcesso(pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << TextoDoArquivo(saida);
        TIBDatabase bd;
        AbrirBase(bd, caminho);
        EXPECT_TRUE(NivelBaseDados(bd).Atras()) << "an update cut short is still to finish";
        std::vector<std::string> contado;
        AtualizarBaseDados(bd, [&](const std::string& m) { contado.push_back(m); });
        const std::string diferencas = teste::DiferencasRetrato(teste::RetratoBanco(bd), esperado);
        EXPECT_EQ(diferencas, "");
        EXPECT_FALSE(NivelBaseDados(bd).Atras());
        bd.DropDatabase();
        if (!diferencas.empty()) break;
    }
}

// Two stations start the update at once: the second waits for the first,
// telling so, and finds nothing left to do; neither meets an engine's error.
TEST(AtualizacaoInterrompida, DuasAtualizacoesAoMesmoTempoASegundaEsperaAPrimeira) {
    const std::string caminho = CopiaDaLoja("duas.fdb");
    const std::string pasta = test::TempFolder();
    for (const char* f : {"/duas-segurando", "/duas-soltar", "/duas-1.saida", "/duas-2.saida"})
        std::filesystem::remove(pasta + f);
    const pid_t primeira = teste::IniciarDeNovo(
        {"--gtest_filter=AtualizacaoInterrompida.Estacao"},
        {"QUARV_ATUALIZAR_BANCO=" + caminho, "QUARV_SEGURAR_ATE=" + pasta + "/duas-soltar",
         "QUARV_AVISAR_EM=" + pasta + "/duas-segurando"},
        pasta + "/duas-1.saida");
    ASSERT_GT(primeira, 0);
    for (int i = 0; i < 1500 && !std::filesystem::exists(pasta + "/duas-segurando"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(pasta + "/duas-segurando")) << TextoDoArquivo(pasta + "/duas-1.saida");
    const pid_t segunda = teste::IniciarDeNovo({"--gtest_filter=AtualizacaoInterrompida.Estacao"},
                                               {"QUARV_ATUALIZAR_BANCO=" + caminho}, pasta + "/duas-2.saida");
    ASSERT_GT(segunda, 0);
    for (int i = 0; i < 1500 && TextoDoArquivo(pasta + "/duas-2.saida").find("Outra estação") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(pasta + "/duas-soltar") << "\n";
    const int s1 = EsperarProcesso(primeira), s2 = EsperarProcesso(segunda);
    const std::string t1 = TextoDoArquivo(pasta + "/duas-1.saida"), t2 = TextoDoArquivo(pasta + "/duas-2.saida");
    EXPECT_TRUE(WIFEXITED(s1) && WEXITSTATUS(s1) == 0) << t1;
    EXPECT_TRUE(WIFEXITED(s2) && WEXITSTATUS(s2) == 0) << t2;
    EXPECT_NE(t1.find("passos: " + std::to_string(PassosNovos().size())), std::string::npos) << t1;
    EXPECT_NE(t2.find("Outra estação está atualizando o banco de dados; aguardando que ela termine..."),
              std::string::npos)
        << t2;
    EXPECT_NE(t2.find("passos: 0"), std::string::npos) << t2;
    TIBDatabase bd;
    AbrirBase(bd, caminho);
    EXPECT_FALSE(NivelBaseDados(bd).Atras());
    for (const std::string& f : ConferirLoja(bd)) ADD_FAILURE() << f;
    bd.DropDatabase();
}

// The version text moves with the schema: a program whose steps or
// definitions are not the previous release's says a version above that
// release's, which the older programs compare with theirs.
TEST(NivelDoEsquema, AVersaoDoProgramaPassaADaVersaoAnteriorQuandoOEsquemaMuda) {
    const teste::TLancamentoAnterior& anterior = teste::LancamentoAnterior();
    bool mudou = !PassosNovos().empty();
    for (const auto& [nome, texto] : TextosDefinicoes()) {
        bool igual = false;
        for (const auto& [n, t] : anterior.Definicoes)
            if (n == nome && t == texto) igual = true;
        mudou = mudou || !igual;
    }
    ASSERT_TRUE(mudou) << "nothing to tell: the schema is the previous release's";
    EXPECT_GT(CompararVersoes(VersaoPrograma(), anterior.Versao), 0)
        << "the version " << VersaoPrograma() << " (CMakeLists.txt) is not above the previous release's, "
        << anterior.Versao << ", whose programs would take this schema for theirs";
}

namespace {

// Each statement on a transaction of its own (the bodies' variables are no
// parameters).
void ExecutarCada(TIBDatabase& bd, const std::vector<std::string>& sqls) {
    for (const std::string& s : sqls) {
        TIBTransaction tr(&bd);
        TTransactionGuard guarda(tr);
        TIBSQL q(&bd, &tr);
        q.SetParamCheck(false);
        q.SQL().SetText(s);
        q.ExecQuery();
        guarda.Commit();
    }
}

}  // namespace

// Every way a database differs from the program puts it behind the program
// (the update brings it up) or ahead of it (a newer release's: refused with
// both levels, nothing written); a step numbered below the highest one the
// database holds, arriving in a later release, is still behind.
TEST(NivelDoEsquema, CadaDiferencaDoBancoOPoeAtrasOuAdianteDoPrograma) {
    (void)test::TempFolder();
    const std::string caminho = test::TempFolder() + "/nivel.fdb";
    std::filesystem::remove(caminho);
    TOpcoesBaseDados o = OpcoesTeste();
    CriarBaseDados(caminho, o);
    TIBDatabase bd;
    AbrirBase(bd, caminho);
    const std::vector<TPassoEsquema>& passos = PassosEsquema();
    ASSERT_GE(passos.size(), 3u);
    // A step below the highest: the one before the last.
    const TPassoEsquema& abaixo = passos[passos.size() - 2];
    const std::string n = std::to_string(abaixo.Numero);
    // A step this program does not know, between two it does.
    int desconhecido = passos.back().Numero + 1;
    for (size_t i = 1; i < passos.size(); ++i)
        if (passos[i].Numero - passos[i - 1].Numero > 1) desconhecido = passos[i - 1].Numero + 1;
    const std::string d = std::to_string(desconhecido);
    const std::string versao = VersaoPrograma(), hash = rtl::SHA256Hex(TextosDefinicoes().front().second);
    const std::string definicao(TextosDefinicoes().front().first);
    struct TCaso {
        const char* Nome;
        std::vector<std::string> Fazer, Desfazer;
        bool Atras, Adiante;
    };
    const std::vector<TCaso> casos = {
        {"no nível do programa", {}, {}, false, false},
        {"sem um passo abaixo do último",
         {"delete from GERAL_ESQUEMA where PASSO = " + n},
         {"insert into GERAL_ESQUEMA (PASSO, NOME) values (" + n + ", '" + abaixo.Nome + "')"}, true, false},
        {"com um passo que o programa não conhece",
         {"insert into GERAL_ESQUEMA (PASSO, NOME) values (" + d + ", 'outro')"},
         {"delete from GERAL_ESQUEMA where PASSO = " + d}, false, true},
        {"sem um passo e com um desconhecido",
         {"delete from GERAL_ESQUEMA where PASSO = " + n,
          "insert into GERAL_ESQUEMA (PASSO, NOME) values (" + d + ", 'outro')"},
         {"delete from GERAL_ESQUEMA where PASSO = " + d,
          "insert into GERAL_ESQUEMA (PASSO, NOME) values (" + n + ", '" + abaixo.Nome + "')"},
         false, true},
        {"de versão mais antiga", {"update GERAL set VERSAO_BANCO = '0.9'"},
         {"update GERAL set VERSAO_BANCO = '" + versao + "'"}, true, false},
        {"de versão mais nova", {"update GERAL set VERSAO_BANCO = '99.0'"},
         {"update GERAL set VERSAO_BANCO = '" + versao + "'"}, false, true},
        {"com uma definição de outro texto",
         {"update GERAL_DEFINICOES set HASH = 'x' where NOME = '" + definicao + "'"},
         {"update GERAL_DEFINICOES set HASH = '" + hash + "' where NOME = '" + definicao + "'"}, true, false},
        {"com uma definição de versão mais nova",
         {"update GERAL_DEFINICOES set HASH = 'x', VERSAO = '99.0' where NOME = '" + definicao + "'"},
         {"update GERAL_DEFINICOES set HASH = '" + hash + "', VERSAO = '" + versao + "' where NOME = '" + definicao +
          "'"},
         false, true},
        {"com um passo interrompido",
         {"insert into GERAL_ESQUEMA_ANDAMENTO (UNIDADE, HASH, FEITAS) values ('P" + n + "', 'x', 0)"},
         {"delete from GERAL_ESQUEMA_ANDAMENTO"}, true, false},
        {"com um passo desconhecido interrompido",
         {"insert into GERAL_ESQUEMA_ANDAMENTO (UNIDADE, HASH, FEITAS) values ('P" + d + "', 'x', 1)"},
         {"delete from GERAL_ESQUEMA_ANDAMENTO"}, false, true},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        ExecutarCada(bd, c.Fazer);
        const TNivelEsquema nivel = NivelBaseDados(bd);
        EXPECT_EQ(nivel.Atras(), c.Atras) << nivel.DescricaoBanco();
        EXPECT_EQ(nivel.Adiante(), c.Adiante) << nivel.DescricaoBanco();
        if (c.Adiante) {
            const auto antes = teste::RetratoBanco(bd);
            try {
                AtualizarBaseDados(bd);
                ADD_FAILURE() << "a database ahead of the program was taken";
            } catch (const EEsquemaIncompativel& e) {
                EXPECT_NE(e.Message().find("A versão do banco de dados é incompatível com esta versão do sistema."),
                          std::string::npos);
                EXPECT_NE(e.Message().find("Versão do Sistema: " + versao + " (passo " +
                                           std::to_string(passos.back().Numero) + ")"),
                          std::string::npos)
                    << e.Message();
                EXPECT_NE(e.Message().find("Versão do Banco de Dados: " + nivel.DescricaoBanco()), std::string::npos)
                    << e.Message();
                EXPECT_NE(e.Message().find("Nada foi alterado"), std::string::npos) << e.Message();
            }
            EXPECT_EQ(teste::DiferencasRetrato(teste::RetratoBanco(bd), antes), "") << "a database ahead was written";
        }
        ExecutarCada(bd, c.Desfazer);
        EXPECT_FALSE(NivelBaseDados(bd).Atras());
        EXPECT_FALSE(NivelBaseDados(bd).Adiante());
    }
    // The step below the highest is the one behind.
    ExecutarCada(bd, {"delete from GERAL_ESQUEMA where PASSO = " + n});
    EXPECT_EQ(ListaPassos(NivelBaseDados(bd).PassosFaltando), n);
    ExecutarCada(bd, {"insert into GERAL_ESQUEMA (PASSO, NOME) values (" + n + ", '" + abaixo.Nome + "')"});
    bd.DropDatabase();
}

// A database behind the program, opened by an account that may not change
// its structure (a server's database that the owner gave the users' account
// the rights on its tables): refused, naming both levels and the command an
// administrator runs; nothing written.
TEST(NivelDoEsquema, UmaContaQueNaoPodeAlterarOBancoERecusadaComOQueExecutar) {
    const std::string caminho = CopiaDaLoja("sem-direito.fdb");
    {
        TIBDatabase dono;
        AbrirBase(dono, caminho);
        std::vector<std::string> direitos;
        TIBTransaction tr(&dono);
        TTransactionGuard guarda(tr);
        TIBSQL q(&dono, &tr);
        q.SQL().SetText("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
        for (q.ExecQuery(); !q.Eof(); q.Next()) direitos.push_back("grant all on " + q.Fields(0)->AsString() + " to VENDEDOR");
        q.Close();
        guarda.Commit();
        ExecutarCada(dono, direitos);
    }
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    bd.Params().Add("user_name=VENDEDOR");
    bd.Params().Add("lc_ctype=ISO8859_1");
    bd.Open();
    const auto antes = teste::RetratoBanco(bd);
    const TNivelEsquema nivel = NivelBaseDados(bd);
    ASSERT_TRUE(nivel.Atras());
    try {
        AtualizarBaseDados(bd);
        ADD_FAILURE() << "the update ran for an account that may not change the database";
    } catch (const EEsquemaIncompativel& e) {
        EXPECT_EQ(e.Message().rfind(MensagemVersaoIncompativel(nivel), 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find("Versão do Banco de Dados: " + teste::LancamentoAnterior().Versao + " (passo "),
                  std::string::npos)
            << e.Message();
        EXPECT_NE(e.Message().find("\"VENDEDOR\" não pode alterar"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("quarv-schema atualizar " + caminho), std::string::npos) << e.Message();
    }
    EXPECT_EQ(teste::DiferencasRetrato(teste::RetratoBanco(bd), antes), "");
    bd.Close();
}
