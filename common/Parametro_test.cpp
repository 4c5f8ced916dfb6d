/*
 * Runs the key store, the company row and the path helpers against a test database and temporary
 * folders, and checks both what a read returns and which rows it leaves behind. The database tests
 * put rows in place with Colocar or Executar, call the parameter functions, and look at the raw
 * rows with Linhas. Changes made through Executar are plain SQL that the parameter code is not
 * told about, so they play another station; GravarConfiguracao, the setters and
 * ParametrosAlterados play this program. The rows outlive a test, so tests that change the company
 * name put it back before they end, and keys starting with k are cleared by Colocar.
 */
#include "common/Parametro.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/Funcoes.h"
#include "common/BaseTesteParametros.h"
#include "common/LeiturasLembradas.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

using namespace quarv;

namespace {

// One stored key as the tests compare it. TIPO is left out, so a row written with another type
// still compares equal here.
struct TLinha {
    std::string Nome, Valor, Padrao;
    // Lets EXPECT_EQ compare whole vectors of rows, so an extra, missing or reordered row fails as
    // well as a wrong value.
    bool operator==(const TLinha&) const = default;
};
// Found by GoogleTest through the namespace of TLinha. It prints the length and the first 12
// characters, because a failing case may hold parts of 240 characters.
void PrintTo(const TLinha& l, std::ostream* os) {
    *os << l.Nome << "=" << l.Valor.size() << ":" << l.Valor.substr(0, 12) << "/" << l.Padrao.substr(0, 12);
}

// Every row of the keys that start with the name, in name order.
std::vector<TLinha> Linhas(db::TIBDatabase& bd, const std::string& chave) {
    db::TIBSQL q;
    auto* tr = CriarTransacaoBD(q, &bd);
    // The match is by prefix: asking for k also returns k.reccount, k1 and any other key beginning
    // with k. The order puts k first, then k.reccount, then k1, and the expected lists are written
    // in that order.
    q.SQL().SetText("select NOME, VALOR, VALOR_PADRAO from CONFIGURACAO where NOME starting with :N order by NOME");
    q.ParamByName("N")->SetAsString(chave);
    tr->StartTransaction();
    std::vector<TLinha> r;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        r.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsString()});
    // The rows are copied into r before the commit, since the cursor belongs to this transaction.
    tr->Commit();
    return r;
}

// Runs one statement in its own transaction and commits it. Without rows the statement runs once
// as it stands; with rows it runs once per row, and must then have the parameters NOME, VALOR and
// PADRAO.
void Executar(db::TIBDatabase& bd, const std::string& sql, const std::vector<TLinha>& linhas = {}) {
    db::TIBSQL q;
    auto* tr = CriarTransacaoBD(q, &bd);
    tr->StartTransaction();
    q.SQL().SetText(sql);
    // An empty list means a statement without parameters, not nothing to do, so callers with a
    // parameterized insert must not pass an empty list.
    if (linhas.empty()) q.ExecQuery();
    for (const auto& l : linhas) {
        q.ParamByName("NOME")->SetAsString(l.Nome);
        q.ParamByName("VALOR")->SetAsString(l.Valor);
        q.ParamByName("PADRAO")->SetAsString(l.Padrao);
        q.ExecQuery();
    }
    tr->Commit();
}

// Sets the starting state of a test: the keys beginning with k are replaced by the given rows, all
// with TIPO 4. Keys with other beginnings, such as parametros.csrt, stay as they are.
void Colocar(db::TIBDatabase& bd, const std::vector<TLinha>& linhas) {
    Executar(bd, "delete from CONFIGURACAO where NOME starting with 'k'");
    // With no rows Executar would run the insert once with its parameters unset, so the call is
    // skipped.
    if (!linhas.empty())
        Executar(bd, "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, 4, :VALOR, :PADRAO)",
                 linhas);
}

std::string Texto(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// A value is stored in parts of 240 characters, so 600 make 240 + 240 + 120. Each part has its own
// letter, which makes a lost or swapped part visible in the joined text.
const std::string s600 = Texto('a', 240) + Texto('b', 240) + Texto('c', 120);
const std::string s100 = Texto('z', 100);
// How s600 lies in the table: a count row holding 3, then the parts numbered from 1. There is no
// row named k itself while the value is long.
const std::vector<TLinha> trespartes = {
    {"k.reccount", "3", "1"}, {"k1", Texto('a', 240), ""}, {"k2", Texto('b', 240), ""}, {"k3", Texto('c', 120), ""}};

// One case of the table test: the rows before, an action, a read of key k, then the value and the
// rows expected. The rows are compared after the read, so they include what the read itself wrote
// back.
struct TCaso {
    const char* Descricao;
    std::vector<TLinha> Antes;
    // Null when the case is about the read alone.
    std::function<void(db::TIBDatabase*)> Acao;   // then the key is read
    std::string PadraoLeitura;
    // Passed to the read as its write-back choice: whether a missing key is stored with the
    // default.
    bool Gravar;
    std::string Esperado;
    std::vector<TLinha> Depois;
    bool Desconectado = false;   // action and read on a closed connection
};

// Every case goes through the same steps in the loop at the end, and each starts with Colocar, so
// the cases do not depend on each other's order.
TEST(Configuracao, CasosDoArmazemDeChaves) {
    db::TIBDatabase& bd = teste::BaseParametros();
    const std::string d600 = Texto('d', 600);
    // Same length as d600 and equal to it for 300 characters. The first part of 240 is therefore
    // the same in both, and the difference starts inside the second.
    const std::string d600b = Texto('d', 300) + Texto('e', 300);
    const std::vector<TCaso> casos = {
        {"missing key is written with its default", {}, nullptr, "abc", true, "abc", {{"k", "abc", "abc"}}},
        {"missing key without write-back", {}, nullptr, "abc", false, "abc", {}},
        {"a value at its default follows a new default", {{"k", "abc", "abc"}}, nullptr, "xyz", true, "xyz",
         {{"k", "abc", "abc"}}},
        {"the default's text in another case is the default", {{"k", "ABC", "abc"}}, nullptr, "new", true, "new",
         {{"k", "ABC", "abc"}}},
        {"a value the user chose stays", {{"k", "mine", "abc"}}, nullptr, "xyz", true, "mine",
         {{"k", "mine", "abc"}}},
        {"600 characters make three parts and a count", {},
         [](db::TIBDatabase* b) { GravarConfiguracao("k", TipoConfigTexto, s600, b, false, ""); }, "", true, s600,
         trespartes},
        {"a shorter rewrite drops the count and leaves the parts unread", trespartes,
         [](db::TIBDatabase* b) { GravarConfiguracao("k", TipoConfigTexto, s100, b, false, ""); }, "", true, s100,
         [&] {
             // The count row is replaced by the short value under k. The three old parts remain in
             // the table, but without a count they are not joined to the value.
             auto l = trespartes;
             l.erase(l.begin());
             l.insert(l.begin(), {"k", s100, ""});
             return l;
         }()},
        {"deleting a long key on the given connection removes its parts", trespartes,
         [](db::TIBDatabase* b) { ExcluirConfiguracao("k", b); }, "def", true, "def", {{"k.reccount", "3", "1"}}},
        {"a missing part reads as the default and writes nothing", {trespartes[0], trespartes[1], trespartes[3]},
         nullptr, "def", true, "def", {trespartes[0], trespartes[1], trespartes[3]}},
        {"a long value at its default follows a new long default", {},
         [&](db::TIBDatabase* b) { GravarConfiguracao("k", TipoConfigTexto, d600, b, false, d600); }, d600b, true,
         d600b,
         {{"k.reccount", "3", "1"},
          {"k1", Texto('d', 240), Texto('d', 240)},
          {"k2", Texto('d', 240), Texto('d', 240)},
          {"k3", Texto('d', 120), Texto('d', 120)}}},
        {"integer 0 at its default 0 is deleted", {{"k", "5", "0"}},
         [](db::TIBDatabase* b) { GravarConfiguracao("k", TipoConfigInteiro, 0, b, true, 0); }, "7", false, "7", {}},
        {"text 0 at its default 0 is written", {},
         [](db::TIBDatabase* b) { GravarConfiguracao("k", TipoConfigTexto, "0", b, true, "0"); }, "0", false, "0",
         {{"k", "0", "0"}}},
        {"an empty text at its empty default is deleted", {{"k", "x", ""}},
         [](db::TIBDatabase* b) { GravarConfiguracao("k", TipoConfigTexto, "", b, true, ""); }, "p", false, "p", {}},
        {"a closed connection reads empty and writes nothing", {{"k", "abc", "abc"}},
         [](db::TIBDatabase* b) {
             // Neither the write nor the deletion may reach the table or raise: the row abc is
             // expected unchanged afterwards.
             GravarConfiguracao("k", TipoConfigTexto, "novo", b);
             ExcluirConfiguracao("k", b);
         },
         "def", true, "", {{"k", "abc", "abc"}}, true},
    };
    // Never opened, so it serves as the closed connection for the cases that ask for one.
    db::TIBDatabase fechada;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        Colocar(bd, c.Antes);
        // The rows are placed and checked on the open connection even in the closed case; the
        // action and the read alone use the closed one.
        db::TIBDatabase* alvo = c.Desconectado ? &fechada : &bd;
        if (c.Acao) c.Acao(alvo);
        // Filled with a text that no case expects, so a read that leaves v untouched fails, also
        // where the expected value is empty.
        std::string v = "lixo";
        LerConfiguracao("k", c.PadraoLeitura, c.Gravar, v, alvo);
        EXPECT_EQ(v, c.Esperado);
        EXPECT_EQ(Linhas(bd, "k"), c.Depois);
    }
}

// Shows how stored texts turn into booleans and integers, and that the two types differ on a
// closed connection.
TEST(Configuracao, LeiturasTipadas) {
    db::TIBDatabase& bd = teste::BaseParametros();
    Colocar(bd, {{"kb.s", "S", "0"}, {"kb.t", "true", "0"}, {"kb.1", "1", "0"}, {"ki", "abc", "0"}});
    // The default passed is true, so a false result must come from the stored text. S and true
    // both read as false; 1 reads as true.
    EXPECT_FALSE(LerConfiguracaoBool("kb.s", true, false, &bd));
    EXPECT_FALSE(LerConfiguracaoBool("kb.t", true, false, &bd));
    EXPECT_TRUE(LerConfiguracaoBool("kb.1", false, false, &bd));
    // A text that is no integer gives the default passed by the caller, not the VALOR_PADRAO of 0
    // in the row.
    EXPECT_EQ(LerConfiguracaoInt("ki", 42, false, &bd), 42);
    // A missing integer key with write-back stores 5933 both as the value and as the default.
    EXPECT_EQ(LerConfiguracaoInt("knova", 5933, true, &bd), 5933);
    EXPECT_EQ(Linhas(bd, "knova"), (std::vector<TLinha>{{"knova", "5933", "5933"}}));

    db::TIBDatabase fechada;
    // On a closed connection the boolean is false although its default is true, while the integer
    // below gives its default 9.
    EXPECT_FALSE(LerConfiguracaoBool("kb.1", true, true, &fechada));
    EXPECT_EQ(LerConfiguracaoInt("ki", 9, true, &fechada), 9);
}

// Several stations starting together on a new database read the same
// missing key with write-back: the one that meets another's write, still
// open or committed, reads the key again instead of failing.
TEST(Configuracao, UmaChaveQueOutraEstacaoGravaAoMesmoTempo) {
    db::TIBDatabase& bd = teste::BaseParametros();
    Colocar(bd, {});
    // A second connection object to the same database, with its own transactions, plays the other
    // station.
    db::TIBDatabase outra;
    outra.DatabaseName = bd.DatabaseName;
    outra.Params() = bd.Params();
    outra.Open();
    // Declared before q, so the query is destroyed before the transaction it uses.
    auto tr = NovaTransacao(&outra);
    db::TIBSQL q(&outra, tr.get());
    tr->StartTransaction();
    q.SQL().SetText("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('kcorrida', 0, '7', '5')");
    // Not committed yet: the reader on bd does not see this row, but its own insert of the same
    // name runs into it.
    q.ExecQuery();
    std::string v = "?";
    EXPECT_NO_THROW(LerConfiguracao("kcorrida", "5", true, v, &bd, 0)) << "the other station's write still open";
    // The other row is still invisible, so the default 5 comes back and not the 7 being written.
    EXPECT_EQ(v, "5");
    tr->Commit();
    // Met after the other committed: what it wrote is read.
    Executar(bd, "delete from CONFIGURACAO where NOME = 'kcorrida'");
    {
        // The scope makes the next case possible: it remembers the key as missing, so the later
        // read with write-back tries to insert a row that has been committed meanwhile.
        TLeiturasLembradas lembradas(&bd);
        EXPECT_EQ(LerConfiguracaoInt("kcorrida", 5, false, &bd), 5) << "missing, as read first";
        Executar(outra, "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('kcorrida', 0, '7', '5')");
        // The insert meets the committed row and the key is read again, which gives 7. Were the
        // remembered absence trusted, the result would be the default 9.
        EXPECT_EQ(LerConfiguracaoInt("kcorrida", 9, true, &bd), 7);
    }
    // The row keeps the other station's default 5; the 9 of the later read was not written over
    // it.
    EXPECT_EQ(Linhas(bd, "kcorrida"), (std::vector<TLinha>{{"kcorrida", "7", "5"}}));
    outra.Close();
}

// The stored text of a number must not depend on the station: 1.5 as a decimal is kept with a
// comma, 1500.25 as money with a point, and both readers take either separator.
TEST(Configuracao, DecimalEMoedaEmFormaFixa) {
    db::TIBDatabase& bd = teste::BaseParametros();
    Colocar(bd, {});
    GravarConfiguracao("kd", TipoConfigDecimal, 1.5, &bd);
    GravarConfiguracao("km", TipoConfigMoeda, rtl::Currency::FromDouble(1500.25), &bd);
    EXPECT_EQ(Linhas(bd, "kd"), (std::vector<TLinha>{{"kd", "1,5", ""}}));
    EXPECT_EQ(Linhas(bd, "km"), (std::vector<TLinha>{{"km", "1500.25", ""}}));
    // Either separator reads back, whatever station wrote it.
    EXPECT_DOUBLE_EQ(TextoConfiguracaoParaDecimal("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(TextoConfiguracaoParaDecimal("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(TextoConfiguracaoParaDecimal("-0,25"), -0.25);
    EXPECT_EQ(TextoConfiguracaoParaMoeda("1500.25"), rtl::Currency::FromDouble(1500.25));
    EXPECT_EQ(TextoConfiguracaoParaMoeda("1500,25"), rtl::Currency::FromDouble(1500.25));
    // A text that is no number raises here, unlike LerConfiguracaoInt, which falls back to its
    // default.
    EXPECT_THROW(TextoConfiguracaoParaDecimal("abc"), rtl::EConvertError);
}

// The key store is read on the connection's kept select: a change another
// transaction committed is seen at the next read. Inside a remembered scope
// each key and company column is read once; a write of this program (on any
// connection object) makes the keys read again; the scope's end forgets all.
TEST(Configuracao, LeiturasLembradas) {
    db::TIBDatabase& bd = teste::BaseParametros();
    Colocar(bd, {{"kl", "1", ""}});
    // Reads without write-back, so the read itself never changes the rows under test.
    auto ler = [&] {
        std::string v;
        LerConfiguracao("kl", "", false, v, &bd);
        return v;
    };
    // A new object at each call, so whatever is remembered between two calls is held by the scope
    // and not by the object.
    auto razao = [&] { return TParametros(&bd).GetParametro("RAZAOSOCIAL"); };
    const std::string razaoAntes = razao();
    EXPECT_EQ(ler(), "1");
    Executar(bd, "update CONFIGURACAO set VALOR = '2' where NOME = 'kl'");
    EXPECT_EQ(ler(), "2") << "a committed change is seen without a scope";
    {
        TLeiturasLembradas lembradas(&bd);
        EXPECT_EQ(ler(), "2");
        EXPECT_EQ(razao(), razaoAntes);
        // Both changes go in by SQL while the scope is open, so the scope has no sign of them and
        // must go on giving the old values.
        Executar(bd, "update CONFIGURACAO set VALOR = '3' where NOME = 'kl'");
        Executar(bd, "update PARAMETROS set RAZAOSOCIAL = 'OUTRA' where EMPRESA = 1");
        EXPECT_EQ(ler(), "2") << "remembered";
        EXPECT_EQ(razao(), razaoAntes) << "remembered";
        {
            TLeiturasLembradas dentro(&bd);
            EXPECT_EQ(ler(), "3") << "an inner scope reads for itself";
        }
        // Another key than kl is written on purpose: a write drops the remembered reads of the
        // other keys too, so kl now shows 3.
        GravarConfiguracao("koutra", TipoConfigTexto, rtl::Variant(std::string("x")), &bd);
        EXPECT_EQ(ler(), "3") << "a write makes the keys read again";
        std::string nova;
        // Write-back still works inside a scope: the missing key is stored with its default, as
        // the rows below confirm.
        LerConfiguracao("knova", "padrao", true, nova, &bd);
        EXPECT_EQ(nova, "padrao");
        EXPECT_EQ(Linhas(bd, "knova"), (std::vector<TLinha>{{"knova", "padrao", "padrao"}}));
    }
    EXPECT_EQ(razao(), "OUTRA");
    // The company row is shared with other tests, one of which expects its original name.
    Executar(bd, "update PARAMETROS set RAZAOSOCIAL = '" + razaoAntes + "' where EMPRESA = 1");
    Executar(bd, "update CONFIGURACAO set VALOR = '4' where NOME = 'kl'");
    EXPECT_EQ(ler(), "4") << "forgotten at the scope's end";
}

// A scope on a connection reads at once, at its first read, the keys and
// company columns the previous scope at its level read there: what was
// committed before that moment, and then remembered as any read.
TEST(Configuracao, LeiturasLembradasLidasDeUmaVez) {
    db::TIBDatabase& bd = teste::BaseParametros();
    // kp2 is stored as a long value with two short parts, so it reads as lon + go = longo.
    Colocar(bd, {{"kp1", "a", ""}, {"kp2.reccount", "2", "1"}, {"kp21", "lon", ""}, {"kp22", "go", ""}});
    Executar(bd, "delete from CONFIGURACAO where NOME = 'kp3'");
    auto ler = [&](const char* k) {
        std::string v;
        LerConfiguracao(k, "padrao", false, v, &bd);
        return v;
    };
    auto coluna = [&](const char* c) { return TParametros(&bd).GetParametro(c); };
    const std::string razao = coluna("RAZAOSOCIAL"), uf = coluna("CI.UF");
    {
        TLeiturasLembradas primeira(&bd);
        // The joined reads are a, longo and padrao. kp3 has no row, and asking for it still puts
        // it among the keys the next scope reads ahead.
        EXPECT_EQ(ler("kp1") + ler("kp2") + ler("kp3"), "alongopadrao");
        EXPECT_EQ(coluna("RAZAOSOCIAL") + coluna("CI.UF"), razao + uf);
    }
    // Committed between the two scopes, so the second scope must see these values and not what the
    // first one read.
    Executar(bd, "update CONFIGURACAO set VALOR = 'b' where NOME = 'kp1'");
    Executar(bd, "update CONFIGURACAO set VALOR = 'cur' where NOME = 'kp21'");
    Executar(bd, "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('kp3', 4, 'c', '')");
    Executar(bd, "update PARAMETROS set RAZAOSOCIAL = 'SEGUNDA' where EMPRESA = 1");
    {
        // Its first key read also fetches kp2 and kp3, because the scope before it read them. From
        // then on changes by SQL are not noticed.
        TLeiturasLembradas segunda(&bd);
        EXPECT_EQ(ler("kp1"), "b") << "read at the scope's first read";
        Executar(bd, "update CONFIGURACAO set VALOR = 'd' where NOME = 'kp3'");
        Executar(bd, "update CONFIGURACAO set VALOR = 'X' where NOME = 'kp22'");
        EXPECT_EQ(ler("kp3"), "c") << "read with the first, so before the change";
        // The parts were fetched as cur and go with the first read; the X stored in kp22 since
        // then does not show.
        EXPECT_EQ(ler("kp2"), "curgo") << "a long value's count and parts too";
        // Must come before the next change: this first column read is the one that also fetches
        // RAZAOSOCIAL.
        EXPECT_EQ(coluna("CI.UF"), uf);
        Executar(bd, "update PARAMETROS set RAZAOSOCIAL = 'TERCEIRA' where EMPRESA = 1");
        EXPECT_EQ(coluna("RAZAOSOCIAL"), "SEGUNDA") << "read with the first column";
        GravarConfiguracao("koutra", TipoConfigTexto, rtl::Variant(std::string("y")), &bd);
        EXPECT_EQ(ler("kp3"), "d") << "a write makes the keys read again";
        // The scope before did not ask for kp4, so it was not read ahead, and it still has to give
        // its default.
        EXPECT_EQ(ler("kp4"), "padrao") << "a key not read before is read alone";
    }
    Executar(bd, "update PARAMETROS set RAZAOSOCIAL = '" + razao + "' where EMPRESA = 1");
    EXPECT_EQ(ler("kp3"), "d");
}

// Reads kept from one piece of work to the next (a module's builds): the
// next one reads none of the keys and columns again, until this program
// changes its parameters (the parameters window saving, a key written) or
// a new store (a new module) reads them; a secret is never kept.
TEST(Configuracao, LeiturasGuardadasEntrePecasDeTrabalho) {
    db::TIBDatabase& bd = teste::BaseParametros();
    Colocar(bd, {{"kg1", "a", ""}, {"kg2.reccount", "2", "1"}, {"kg21", "lon", ""}, {"kg22", "go", ""}});
    TParametros(&bd).SetCSRT("segredo-1");
    auto ler = [&](const char* k) {
        std::string v;
        LerConfiguracao(k, "padrao", false, v, &bd);
        return v;
    };
    auto coluna = [&](const char* c) { return TParametros(&bd).GetParametro(c); };
    const std::string razao = coluna("RAZAOSOCIAL");
    // The stored form of segredo-1, kept so that plain SQL can put it back later without SetCSRT,
    // which would count as a change by this program.
    const std::string csrt = Linhas(bd, "parametros.csrt").at(0).Valor;
    // Plays the other station: four rows change by SQL, and the parameter generation stays as it
    // was.
    auto outraEstacao = [&](const std::string& kg1, const std::string& kg21, const std::string& razaoSocial,
                            const std::string& segredo) {
        Executar(bd, "update CONFIGURACAO set VALOR = '" + kg1 + "' where NOME = 'kg1'");
        Executar(bd, "update CONFIGURACAO set VALOR = '" + kg21 + "' where NOME = 'kg21'");
        Executar(bd, "update PARAMETROS set RAZAOSOCIAL = '" + razaoSocial + "' where EMPRESA = 1");
        Executar(bd, "update CONFIGURACAO set VALOR = '" + segredo + "' where NOME = 'parametros.csrt'");
    };
    // Holds the reads between pieces of work. It must outlive each scope built on it, since the
    // scope in peca ends with every call.
    TLeiturasGuardadas guardadas;
    // One piece of work: a scope over the kept reads, then two keys, a company column and the
    // secret joined into one text.
    auto peca = [&] {
        TLeiturasLembradas lembradas(&bd, guardadas);
        return ler("kg1") + "|" + ler("kg2") + "|" + coluna("RAZAOSOCIAL") + "|" + TParametros(&bd).GetCSRT();
    };
    EXPECT_EQ(peca(), "a|longo|" + razao + "|segredo-1");
    // Another station stores new values (the secret sealed as this program would).
    TParametros(&bd).SetCSRT("segredo-2");
    const std::string csrt2 = Linhas(bd, "parametros.csrt").at(0).Valor;
    // Taken after SetCSRT, so the comparison further down shows that a piece of work reading
    // parameters does not itself count as a change.
    const unsigned geracao = GeracaoParametros();
    outraEstacao("b", "cur", "SEGUNDA", csrt2);
    // SetCSRT was a change of this program: the next piece reads all again,
    // and the one after keeps what it read.
    EXPECT_EQ(peca(), "b|curgo|SEGUNDA|segredo-2");
    EXPECT_EQ(GeracaoParametros(), geracao);
    outraEstacao("c", "X", "TERCEIRA", csrt);
    EXPECT_EQ(peca(), "b|curgo|SEGUNDA|segredo-1") << "kept but the secret, read at every piece";
    {
        // A store of its own starts empty, so it reads the current c and TERCEIRA while guardadas
        // still holds the older values.
        TLeiturasGuardadas nova;   // a new module
        TLeiturasLembradas lembradas(&bd, nova);
        EXPECT_EQ(ler("kg1") + coluna("RAZAOSOCIAL"), "cTERCEIRA");
    }
    ParametrosAlterados();   // as the parameters window does after it saves
    EXPECT_EQ(peca(), "c|Xgo|TERCEIRA|segredo-1");
    // A key written during a piece: the next reads again.
    {
        // kg1 is read as c and then changed to d by SQL. The write of kgoutra is what makes the
        // next piece drop the kept c and find d.
        TLeiturasLembradas lembradas(&bd, guardadas);
        EXPECT_EQ(ler("kg1"), "c");
        Executar(bd, "update CONFIGURACAO set VALOR = 'd' where NOME = 'kg1'");
        GravarConfiguracao("kgoutra", TipoConfigTexto, rtl::Variant(std::string("y")), &bd);
    }
    EXPECT_EQ(peca(), "d|Xgo|TERCEIRA|segredo-1");
    // Puts the company name and the first secret back, and announces the change so that no kept
    // read outlives the test.
    Executar(bd, "update PARAMETROS set RAZAOSOCIAL = '" + razao + "' where EMPRESA = 1");
    Executar(bd, "update CONFIGURACAO set VALOR = '" + csrt + "' where NOME = 'parametros.csrt'");
    ParametrosAlterados();
}

// A parameters object that keeps its reads (a module's, from build to
// build) reads each parameter once; a change stored by another program is
// seen once this program changes its parameters (the parameters window
// saving, any key written) or by a new object. Secrets are read, and opened,
// at every call.
TEST(Configuracao, ParametrosMantidosAteAlteracao) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros(&bd).SetOrigemTributos(TOrigemTributos(1));
    TParametros(&bd).SetCSRT("segredo-1");
    const std::string razao = TParametros(&bd).GetRazaoSocial();
    // The object under test. The writes go through other TParametros objects, so a change made by
    // this program must reach it without a direct call.
    TParametros mantido(&bd);
    // Comes before the first getters, so that their results are among the reads the object keeps.
    mantido.ManterLeituras();
    EXPECT_EQ(static_cast<int>(mantido.GetOrigemTributos()), 1);
    EXPECT_EQ(mantido.GetRazaoSocial(), razao);
    EXPECT_EQ(mantido.GetCSRT(), "segredo-1");
    // As another station would store them.
    Executar(bd, "update CONFIGURACAO set VALOR = '2' where NOME = 'impostos.origem_tributos'");
    Executar(bd, "update PARAMETROS set RAZAOSOCIAL = 'OUTRA RAZAO' where EMPRESA = 1");
    // Read before SetCSRT replaces it: this is the stored form of segredo-1, put back by SQL
    // below.
    const std::string csrt = Linhas(bd, "parametros.csrt").at(0).Valor;
    TParametros(&bd).SetCSRT("segredo-2");
    EXPECT_EQ(mantido.GetCSRT(), "segredo-2") << "a secret is read at every call";
    Executar(bd, "update CONFIGURACAO set VALOR = '" + csrt + "' where NOME = 'parametros.csrt'");
    EXPECT_EQ(mantido.GetCSRT(), "segredo-1");
    // The secret's write was a change of this program: the others are read again.
    EXPECT_EQ(static_cast<int>(mantido.GetOrigemTributos()), 2);
    EXPECT_EQ(mantido.GetRazaoSocial(), "OUTRA RAZAO");
    // These updates go by SQL, so no change of this program is announced and the object stays at 2
    // and OUTRA RAZAO until ParametrosAlterados.
    Executar(bd, "update CONFIGURACAO set VALOR = '0' where NOME = 'impostos.origem_tributos'");
    Executar(bd, "update PARAMETROS set RAZAOSOCIAL = '" + razao + "' where EMPRESA = 1");
    EXPECT_EQ(static_cast<int>(mantido.GetOrigemTributos()), 2) << "kept until this program changes them";
    EXPECT_EQ(mantido.GetRazaoSocial(), "OUTRA RAZAO");
    EXPECT_EQ(static_cast<int>(TParametros(&bd).GetOrigemTributos()), 0) << "a new object reads them";
    ParametrosAlterados();   // as the parameters window does after it saves
    EXPECT_EQ(static_cast<int>(mantido.GetOrigemTributos()), 0);
    EXPECT_EQ(mantido.GetRazaoSocial(), razao);
}

class ParametrosPastas : public teste::PastasTemporarias {};

// Columns are read by name: bare for the company row, CI. for its city and EN. for its address,
// with the prefix in either case.
TEST_F(ParametrosPastas, LinhaDaEmpresaETerminal) {
    db::TIBDatabase& bd = teste::BaseParametros();
    TParametros p(&bd);
    EXPECT_EQ(p.GetParametro("RAZAOSOCIAL"), "EMPRESA DEMONSTRAÇÃO LTDA");
    EXPECT_EQ(p.GetParametro("CI.UF"), "DF");
    EXPECT_EQ(p.GetParametro("en.LOGRADOURO"), "RUA DE DEMONSTRAÇÃO");
    // A text that is more than a column name, and a prefix that is not known, both raise instead
    // of giving an empty value.
    EXPECT_THROW(p.GetParametro("CNPJ from RDB$DATABASE --"), rtl::Exception);
    EXPECT_THROW(p.GetParametro("XX.CNPJ"), rtl::Exception);

    db::TIBDatabase fechada;
    // The same object moved to a closed connection gives an empty text, not an error and not the
    // name it read before.
    p.SetDatabase(&fechada);
    EXPECT_EQ(p.GetParametro("RAZAOSOCIAL"), "");

    // Asked without writing into the station's settings.
    EXPECT_TRUE(p.PodeGravarTerminal());
    // The question above must leave no trace: the common INI file still does not exist after it.
    EXPECT_FALSE(rtl::FileExists(ArquivoIniComum()));
}

TEST_F(ParametrosPastas, CachesDaJustificativa) {
    db::TIBDatabase& bd = teste::BaseParametros();
    Colocar(bd, {});
    // With these keys gone both getters start from their defaults, false and 0.
    Executar(bd, "delete from CONFIGURACAO where NOME starting with 'parametros.'");
    TParametros p(&bd);
    EXPECT_FALSE(p.GetJustificarExclusao());
    EXPECT_EQ(p.GetQtdMinimaCaracteresJustificativaExclusao(), 0);
    // Another station's change is seen only by a new object.
    GravarConfiguracao("parametros.justificar_exclusao", TipoConfigBooleano, 1, &bd, false, 0);
    // This object has already read the flag and keeps it although ManterLeituras was not called,
    // and even though the write came from this program.
    EXPECT_FALSE(p.GetJustificarExclusao());
    EXPECT_TRUE(TParametros(&bd).GetJustificarExclusao());
}

TEST_F(ParametrosPastas, CaminhosEIniDoPDV) {
    const rtl::TDateTime hoje = rtl::Date();
    const std::string ano = rtl::FormatDateTime("yyyy", hoje), mes = rtl::FormatDateTime("mm", hoje),
                      dia = rtl::FormatDateTime("dd", hoje);
    // The placeholder stands for the folder without its final separator, because the texts bring
    // their own slash.
    const std::string app = rtl::ExcludeTrailingPathDelimiter(PastaAplicacao());
    // Placeholders match in any case. On 15 March 2024 the text would end in /x/202403/2024-03-15.
    EXPECT_EQ(ExpandirCaminho("{APP}/x/{AnoMes}/{ano}-{MES}-{dia}"),
              app + "/x/" + ano + mes + "/" + ano + "-" + mes + "-" + dia);
    // A stored Windows text comes out with the system's separators; the
    // user's data folder is where the program writes.
    EXPECT_EQ(ExpandirCaminho("{dados}\\ArquivosNFE\\WS\\{anomes}"),
              PastaDados() + "ArquivosNFE/WS/" + ano + mes);
    // PastaDados already ends in a separator, and the slash after the placeholder must not double
    // it.
    EXPECT_EQ(ExpandirPastas("{dados}/Remessa/"), PastaDados() + "Remessa/");
    const std::string pdv = ArquivoIniPDV();
    // The point of sale has an INI of its own, so its path must not carry this application's name.
    EXPECT_EQ(pdv.find(NomeAplicacao()), std::string::npos);
    EXPECT_NE(pdv.find("PDVQUARV"), std::string::npos);
    EXPECT_EQ(GetIniFile3().FileName(), pdv);
    EXPECT_EQ(GetIniFile().FileName(), ArquivoIniUsuario());
}

}  // namespace
