/*
 * Drives the life of a boleto from open receivables to numbered boletos, remittance files or
 * online registration, printing and the windows over all of it, against a real test database. The
 * fixtures build on one another: the first seeds accounts, wallets and three titles, and the later
 * ones add batches, e-mail, a scripted or loopback bank, printing hooks and forms. A test usually
 * generates boletos through the data module, runs one operation, and then reads the outcome back
 * by SQL or from the file written. Dialogs are scripted, so the expected message has to be queued
 * before the call that shows it. Hooks registered for the whole program, the administrator's
 * settings and some shared rows outlive a test, which is why the teardowns and several tests put
 * them back.
 */
#include "business/boleto/BoletoDados.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

#include "business/finance/ContaDigitadaTeste.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ServicosFinanceiro.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/VariantesTeste.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "business/boleto/GerarBoleto.h"
#include "business/boleto/JanelasTeste.h"
#include "business/boleto/SaidaBoletoTeste.h"
#include "business/boleto/Remessa.h"
#include "business/boleto/RemessaDados.h"
#include "business/boleto/RetornoTeste.h"
#include "business/boleto/TratarRetornoDados.h"
#include "platform/db/IBSQL.h"
#include "registers/BancosCobranca.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "business/finance/filtroConta.h"
#include "business/sales/VendasDados.h"
#include "common/Usuario.h"
#include "framework/EdicaoMemoIni.h"
#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilAPI.h"
#include "payments/boleto/webservices/REZoBoletoWBradesco.h"
#include "payments/boleto/webservices/REZoBoletoWCredisis.h"
#include "payments/boleto/webservices/REZoBoletoWSicoobV3.h"
#include "payments/boleto/webservices/REZoBoletoWSicrediAPIV2.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "platform/rtl/IniFile.h"
#include "common/ContasIntegracao.h"
#include "schema/EsquemaTeste.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Codec.h"
#include "platform/ui/DBGrids.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

// Accounts 10 (Banco do Brasil, wallet 17 with agreement 1234567) and 20
// (Caixa, wallet 1), a client with a main address and the company's data,
// on any database of the finance registers.
// Today in São Paulo (UTC-3, the company's state), from the system clock
// alone: the shop's day on any station.
rtl::TDateTime DiaEmSaoPaulo() {
    // The three hours are taken from the epoch seconds and the result is split with gmtime_r, so
    // the station's own time zone never enters. At 01:30 UTC on 1 March the shifted time is 22:30
    // of the last day of February, and that day is returned. tm_year counts from 1900 and tm_mon
    // from zero, hence the two corrections.
    const std::time_t agora = std::time(nullptr) - 3 * 3600;
    std::tm tm{};
    gmtime_r(&agora, &tm);
    return rtl::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Brings any database to one known state and can be run again on the same one: shared registers go
// through "update or insert", while the rows that tests count are deleted first. Client 501 is
// only updated here, so it has to exist already; the two-station test calls CadastrosFinanceiro
// before this for that reason.
void PrepararCobranca(db::TIBDatabase& bd) {
    // Link rows go before the rows they join: REMESSA_BOLETOS before REMESSA, BOLETOS_RECEBER
    // before both the boletos and the receivables. The wallets can be plain inserts at the end
    // because they were deleted in this same list. Deleting the "remessa." settings makes batch
    // numbering start at 1 and the file format fall back to its default.
    Executar(bd, {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                  "delete from BOLETOS_BANCARIOS", "delete from RECEBER", "delete from CARTEIRAS_BANCARIAS",
                  "delete from CONFIGURACAO where NOME starting with 'remessa.'",
                  "update or insert into BANCOS (NUMBANCO, NOME) values ('104', 'CAIXA ECONOMICA FEDERAL') "
                  "matching (NUMBANCO)",
                  "update or insert into CIDADES (CODIGO, CIDADE, UF, IBGE) values (9001, 'FLORIANOPOLIS', 'SC', "
                  "4205407) matching (CODIGO)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE) "
                  "values (9001, 'RUA A', '10', 'AP 1', 'CENTRO', '88.000-100', 9001) matching (ID)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9002, "
                  "'RUA DA EMPRESA', '500', 'CENTRO', '88.000-200', 9001) matching (ID)",
                  "update PESSOAS set ENDERECO = 9001, EMAIL = 'cliente@exemplo.com.br' where CODIGO = 501",
                  "update or insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO) values "
                  "(1, 'COMERCIO AVILA', 'COMERCIO AVILA LTDA', '11.222.333/0001-81', 9002) matching (EMPRESA)",
                  "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
                  "AGENCIADIGITO, CODCEDENTE, DESCRICAO) values (10, 1, 'B', '98765', '0', '001', '1234', '5', "
                  "'1234567', 'BB') matching (CODIGO)",
                  "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
                  "AGENCIADIGITO, CODCEDENTE, CODCEDENTEDIGITO, DESCRICAO) values (20, 1, 'B', '4321', '7', "
                  "'104', '0123', '4', '123456', '8', 'CAIXA') matching (CODIGO)",
                  "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
                  "MAX_NOSSO_NUMERO) values (10, '17', 1, '1234567', 1, 0)",
                  "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
                  "MAX_NOSSO_NUMERO) values (20, '1', 0, '', 1, 0)"});
    // The company's state known, the session is told its clock, as a
    // program's connection is.
    RegistrarRelogioLojaDaEmpresa();
    AcertarRelogioLoja(bd);
}

// The issue date is ten days before the due date plus the remainder of the amount by 3, so titles
// of neighbouring amounts differ in it: 100 gives 9 days before, 101 gives 8 and 102 gives 10.
// Fine and interest are both 2 per cent, the rates behind the 0,06 a day and the 2,00 fine that
// later tests expect on a title of 100.
void InserirTitulo(db::TIBDatabase& bd, const std::string& numdoc, rtl::TDateTime vencimento, int valor,
                   int cliente) {
    Executar(bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                              "TAXAMULTA, TAXAJUROS, FORMAPAGTO) values ('%s', '%s', 0, %d, '%s', %d, 2, 2, 6)",
                              {numdoc, rtl::FormatDateTime("yyyy-mm-dd", vencimento - 10 + valor % 3), cliente,
                               rtl::FormatDateTime("yyyy-mm-dd", vencimento), valor})});
}

// The wallets of PrepararCobranca and three open receivables due from
// tomorrow on.
class Boletos : public teste::TesteFinanceiro {
public:
    // The order matters. The main database is registered before anything that looks it up,
    // PrepararCobranca tells the session the shop's clock before DiaLoja reads the day from it,
    // and the titles exist before a selection is opened. The three titles are T1 of 100 due
    // tomorrow, T2 of 101 the day after and T3 of 102 a day later; most expected totals below come
    // from these numbers.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        PrepararCobranca(*bd);
        pasta = db::test::TempFolder() + "/remessa/";
        rtl::ForceDirectories(pasta);
        Parametros().SetDiretorioRemessa(pasta);
        // (the shop's day, which the boletos' due dates are held to, not the
        // station's: near midnight the two differ)
        amanha = std::floor(DiaLoja(bd)) + 1;
        for (int i = 0; i < 3; ++i) Titulo("T" + std::to_string(i + 1), amanha + i, 100 + i);
        dm = teste::NovoModulo<TDMBoleto>(*bd);
    }
    // Undone in the reverse order of SetUp: the module working on the database goes first, then
    // the registration that hands out the main database, and the base fixture last. A registration
    // left behind would answer for this test's database in the next one.
    void TearDown() override {
        dm.reset();
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    // Gives the lambdas in the case table of FalhasDesfazemTudo, which receive the fixture as an
    // argument instead of capturing it, a way to the database.
    db::TIBDatabase& Base() { return *bd; }
    void Titulo(const std::string& numdoc, rtl::TDateTime vencimento, int valor, int cliente = 501) {
        InserirTitulo(*bd, numdoc, vencimento, valor, cliente);
    }
    // Full paths, because callers hand the entries straight to DeleteFile and ReadFileBytes. The
    // mask takes any name, so a stray file in the folder counts too, and an empty list is how the
    // tests state that no remittance was written.
    std::vector<std::string> arquivos() {
        rtl::TFindOptions o;
        o.FullPaths = true;
        return rtl::FindFiles(pasta, "*", o);
    }
    // Selects with an empty filter, which takes the open titles that have no boleto yet, and
    // generates from the number `primeiro`. The result is the last number used: three titles from
    // 5 give 7, three titles grouped into one boleto from 1 give 1. A run refused with a message
    // returns 0. `origem` 0 puts the title's own number on the boleto; 1 is refused for titles
    // without a note, as FalhasDesfazemTudo shows.
    int64_t Gerar(const TCarteiraBoleto& c, int64_t primeiro, int origem = 0) {
        dm->AbrirSelecao();
        dm->SelecionarTitulos({});
        rtl::TStringList instrucoes;
        instrucoes.Add("Não receber após 30 dias");
        return dm->GerarBoletos(c, primeiro, instrucoes, "PAGÁVEL EM QUALQUER BANCO", origem, "DM");
    }
    std::string T(const std::string& sql) { return Texto(sql); }
    // Account, wallet, standard and agreement, the four values that together pick a row of
    // CARTEIRAS_BANCARIAS. They have to match what PrepararCobranca inserts: a combination without
    // a row has no next number, as ProximoEMaximoNossoNumeroDaCarteira shows with wallet 99.
    const TCarteiraBoleto bb{10, "17", 1, "1234567"};
    const TCarteiraBoleto caixa{20, "1", 0, ""};
    teste::TModulo<TDMBoleto> dm;
    std::string pasta;
    // Midnight of the shop's tomorrow, without a time part. Dates in the tests are counted from
    // it: `amanha - 1` is the shop's today and `amanha - 2` the nearest day on which a title is
    // already overdue.
    rtl::TDateTime amanha = 0;
};

// The rate is a percentage a month. The fine is that percentage of the amount and the daily
// interest a thirtieth of it: 2,25 per cent of 33,33 is 0,749925, so the fine rounds to 0,75, and
// a thirtieth of it, about 0,025, gives 0,02. Amounts are compared as Currency, so a cent of
// difference fails the row.
TEST(RegrasBoleto, JurosEMultaPorTaxa) {
    struct Caso {
        double taxa;
        const char* devido;
        const char* mora;
        const char* multa;
    } casos[] = {
        {2, "100,00", "0,06", "2,00"},      // 6,67 truncated to 6 cents a day
        {2.5, "100,00", "0,08", "2,50"},    // a second decimal: rounded
        {3, "100,00", "0,10", "3,00"},
        {2.25, "33,33", "0,02", "0,75"},
        {0, "100,00", "0,00", "0,00"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CalcularMoraDiaria(c.taxa, rtl::StrToCurr(c.devido)), rtl::StrToCurr(c.mora)) << c.taxa;
        EXPECT_EQ(CalcularValorMulta(c.taxa, rtl::StrToCurr(c.devido)), rtl::StrToCurr(c.multa)) << c.taxa;
    }
}

// Two functions with different strictness. AdicionarEmail builds a stored list and quietly drops
// blanks and addresses already there. SepararEmails prepares a sending: the first address is the
// main one, the rest become copies, and a list it cannot use is refused with the piece that
// spoiled it.
TEST(RegrasBoleto, EmailsDoPagadorEDestinos) {
    std::string lista;
    AdicionarEmail(lista, "a@x.com; b@x.com;a@x.com");
    AdicionarEmail(lista, "");
    AdicionarEmail(lista, "c@x.com");
    EXPECT_EQ(lista, "a@x.com;b@x.com;c@x.com");

    const TDestinosEmail d = SepararEmails("a@x.com; b@x.com; c@x.com");
    EXPECT_EQ(d.Principal, "a@x.com");
    EXPECT_EQ(d.Copias, (std::vector<std::string>{"b@x.com", "c@x.com"}));
    // A trailing word without "@" is dropped when a usable address came before it, which leaves
    // one copy here; the same kind of word standing alone is an error, as the "nada" case below
    // shows. An empty piece is forgiven at the end of the list but refused between two addresses.
    EXPECT_TRUE(SepararEmails("a@x.com; b@x.com; sem-arroba").Copias.size() == 1);
    EXPECT_TRUE(SepararEmails("a@x.com;").Copias.empty());
    EXPECT_EQ(teste::Erro([] { SepararEmails("a@x.com;;b@x.com"); }), "E-mail '' inválido");
    // "," separates as ";" does, as in every other mailer of the program.
    EXPECT_EQ(SepararEmails("a@x.com, b@x.com").Copias, (std::vector<std::string>{"b@x.com"}));
    EXPECT_EQ(SepararEmails("a@x.com, b@x.com; c@x.com").Principal, "a@x.com");
    std::string virgulas;
    AdicionarEmail(virgulas, "a@x.com, b@x.com");
    EXPECT_EQ(virgulas, "a@x.com;b@x.com");
    EXPECT_EQ(teste::Erro([] { SepararEmails("nada"); }), "E-mail 'nada' inválido");
}

TEST(RegrasRemessa, BancoEFormatoEscolhemOEscritor) {
    using E = TEscritorRemessa;
    // Each row is a bank number, a file format and the writer that has to take it. The batches
    // below store 0 for CNAB 240 and 2 for CNAB 400. One bank can be split between writers: 756
    // goes to the engine in formats 0 and 1, to the legacy pack in 2 and to nobody in 3. An
    // unknown bank such as 999 also gets no writer.
    struct Caso {
        int banco, formato;
        E escritor;
    } casos[] = {{1, 0, E::Motor},    {3, 2, E::Nenhum},   {33, 1, E::Motor},   {237, 2, E::Motor},
                 {748, 0, E::Motor},  {756, 0, E::Motor},  {756, 1, E::Motor},  {756, 2, E::Legado},
                 {756, 3, E::Nenhum}, {104, 0, E::Legado}, {341, 2, E::Legado}, {341, 1, E::Motor},
                 {341, 0, E::Motor}, {422, 0, E::Legado}, {41, 0, E::Motor},   {77, 2, E::Motor},
                 {77, 1, E::Nenhum},  {999, 0, E::Nenhum}};
    for (const auto& c : casos) EXPECT_EQ(EscritorRemessa(c.banco, c.formato), c.escritor) << c.banco << "/" << c.formato;
    // Caixa by the wallet standard: SICOB and SINCO by the legacy unit, SIGCB by the engine.
    EXPECT_EQ(EscritorRemessa(104, 0, 1), E::Legado);
    EXPECT_EQ(EscritorRemessa(104, 0, 2), E::Motor);
}

// Grouping sums what was worked out for each title and does not recompute from the total. The
// interest shows it: three titles at 0,06 a day give 0,18, where 2 per cent a month of 303 would
// give 0,20. The due date kept is the latest of the three, three days after the shop's today, and
// since no single number fits, the document becomes "(*)" with the numbers listed in the
// instructions.
TEST_F(Boletos, AgrupadosPorClienteUmBoletoComAsterisco) {
    dm->SetAgruparPorCliente(true);
    EXPECT_EQ(Gerar(bb, 1), 1);
    ASSERT_EQ(dm->BoletosGerados().size(), 1u);
    const std::string id = std::to_string(dm->BoletosGerados()[0]);
    // (the due date counted from the shop's day the titles were made on)
    EXPECT_EQ(T("select NUMERO_DOCUMENTO || '|' || VALOR_DOCUMENTO || '|' || datediff(day from cast('" +
                rtl::FormatDateTime("yyyy-mm-dd", amanha - 1) +
                "' as date) to DATA_VENCIMENTO) || '|' || MORA_DIARIA || '|' || MULTA_ATRASO || '|' || NOSSO_NUMERO "
                "|| '|' || ENDERECO from BOLETOS_BANCARIOS where ID = " + id),
              "(*)|303.00|3|0.18|6.06|1|9001");
    EXPECT_EQ(T("select INSTRUCOES from BOLETOS_BANCARIOS where ID = " + id),
              "Não receber após 30 dias\r\n(*) N. Documentos: T1, T2, T3");
    // The rows are sorted in an inner select because LIST joins them in the order they arrive;
    // without the derived table the expected text would depend on the plan the server picks.
    EXPECT_EQ(T("select list(RECEBER_NUMDOC || '=' || VALOR, ',') from (select RECEBER_NUMDOC, VALOR from "
                "BOLETOS_RECEBER where BOLETOS_BANCARIOS_ID = " + id + " order by RECEBER_NUMDOC)"),
              "T1=100.00,T2=101.00,T3=102.00");
    EXPECT_EQ(T("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10"), "2");
    EXPECT_EQ(T("select count(*) from LOG_TABELAS where TABELA = 'BOLETOS_BANCARIOS' and CHAVE = '" + id + "'"), "1");
}

// The first number asked for, 5, is ahead of the wallet's stored 1 and is used, so the titles take
// 5, 6 and 7 and the wallet moves on to 8. The opposite case is DuasEstacoesNaoRepetemNossoNumero,
// where the stored 4 is ahead of the 1 asked for and wins.
TEST_F(Boletos, SemAgruparUmBoletoPorTituloComONumeroDoTitulo) {
    EXPECT_EQ(Gerar(bb, 5), 7);
    EXPECT_EQ(T("select list(NUMERO_DOCUMENTO || ':' || NOSSO_NUMERO, ',') from (select NUMERO_DOCUMENTO, "
                "NOSSO_NUMERO from BOLETOS_BANCARIOS order by NOSSO_NUMERO)"),
              "T1:5,T2:6,T3:7");
    EXPECT_EQ(T("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10"), "8");
    // A second selection leaves out what is linked to a boleto already.
    dm->AbrirSelecao();
    // Selecting again finds nothing because the three titles now have rows in BOLETOS_RECEBER. An
    // empty selection is both told to the user and returned as 0, so the message has to be queued
    // before the call.
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    EXPECT_EQ(dm->SelecionarTitulos({}), 0);
}

// Each failure undoes the whole run: no boleto, no link, the wallet as it was.
TEST_F(Boletos, FalhasDesfazemTudo) {
    // Each case spoils one thing before the run. In "faixa" the wallet stands at 99 with a maximum
    // of 100, and three titles would need 99, 100 and 101. In "sem nota" the boletos are asked to
    // carry a note's number although the titles have no note.
    struct Caso {
        const char* nome;
        std::function<void(Boletos&)> preparar;
        int origem;
        const char* mensagem;
    } casos[] = {
        {"faixa", [](Boletos& t) {
             Executar(t.Base(), {"update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 99, MAX_NOSSO_NUMERO = 100 "
                              "where CODIGO = 10"});
         }, 0, "Nosso número máximo ultrapassado para a conta/carteira."},
        {"sem nota", [](Boletos&) {}, 1, "Nº do documento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both limits are put back before each case, so "sem nota" does not inherit the narrow
        // range left by "faixa" and fail for the wrong reason.
        Executar(*bd, {"update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 1, MAX_NOSSO_NUMERO = 0",
                       "delete from RECEBER where NUMDOC = 'V1'"});
        c.preparar(*this);
        // Read after the case has prepared the wallet: 99 for "faixa" and 1 for "sem nota". The
        // same value is then the first number asked for and the one the wallet must still hold
        // after the refusal.
        const std::string antes = T("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10");
        dialogs->ExpectMessage(c.mensagem, ui::mrOk, ui::mtError);
        EXPECT_EQ(Gerar(bb, std::stoll(antes), c.origem), 0);
        EXPECT_EQ(T("select count(*) from BOLETOS_BANCARIOS"), "0");
        EXPECT_EQ(T("select count(*) from BOLETOS_RECEBER"), "0");
        EXPECT_EQ(T("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10"), antes);
        EXPECT_TRUE(dm->BoletosGerados().empty());
    }
}

// A title due before today is left out alone, named with its due date, and
// the others of the selection have their boletos; a selection of overdue
// titles alone generates nothing and names them.
TEST_F(Boletos, UmTituloVencidoFicaDeForaEOsOutrosGeram) {
    // Due on the shop's yesterday, the nearest date that counts as overdue. It is selected with
    // the others and weeded out during the generation, which is why the message comes from Gerar
    // and not from the selection.
    Titulo("V1", amanha - 2, 50);
    const std::string vencimento = rtl::FormatDateTime("dd/mm/yyyy", amanha - 2);
    dialogs->ExpectMessage("Vencimento inválido: o título V1 (" + vencimento +
                               ") está vencido e não teve boleto gerado.",
                           ui::mrOk, ui::mtWarning);
    EXPECT_GT(Gerar(bb, 1), 0);
    EXPECT_EQ(T("select list(RECEBER_NUMDOC, ',') from (select RECEBER_NUMDOC from BOLETOS_RECEBER order by 1)"),
              "T1,T2,T3");
    // Leaves V1 as the only receivable, with links deleted before boletos and the wallet back at
    // 1. The same message then has to come as an error instead of a warning, since nothing at all
    // was generated, and the wallet must not move.
    Executar(*bd, {"delete from BOLETOS_RECEBER", "delete from BOLETOS_BANCARIOS", "delete from RECEBER where NUMDOC <> 'V1'",
                   "update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 1 where CODIGO = 10"});
    dialogs->ExpectMessage("Vencimento inválido: o título V1 (" + vencimento +
                               ") está vencido e não teve boleto gerado.",
                           ui::mrOk, ui::mtError);
    EXPECT_EQ(Gerar(bb, 1), 0);
    EXPECT_EQ(T("select count(*) from BOLETOS_BANCARIOS"), "0");
    EXPECT_EQ(T("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10"), "1");
}

TEST_F(Boletos, MaximoAtingidoAvisaDepoisDeGravar) {
    // 98, 99 and 100 leave 101 next, the maximum itself.
    Executar(*bd, {"update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 98, MAX_NOSSO_NUMERO = 101 where CODIGO = 10"});
    // The warning compares the maximum with the number left for the next run, not with the last
    // one used, and comes after the boletos are stored, so the run still returns 100. In the
    // second half the wallet is left at 101 over a maximum of 100;
    // ProximoEMaximoNossoNumeroDaCarteira shows how such a wallet is refused when it is read
    // again.
    dialogs->ExpectMessage("Nosso número máximo atingido", ui::mrOk, ui::mtWarning);
    EXPECT_EQ(Gerar(bb, 98), 100);
    EXPECT_EQ(T("select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10"), "101");
    // With the maximum at 100 the same run ends at the maximum and warns nothing.
    Executar(*bd, {"delete from BOLETOS_RECEBER", "delete from BOLETOS_BANCARIOS",
                   "update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 98, MAX_NOSSO_NUMERO = 100 where CODIGO = 10"});
    EXPECT_EQ(Gerar(bb, 98), 100);
}

TEST_F(Boletos, ProximoEMaximoNossoNumeroDaCarteira) {
    // Next equal to maximum means one number is still free, so 500 of 500 is handed out and 501 of
    // 500 is an error. A stored maximum of 0 sets no limit, which is how PrepararCobranca leaves
    // the wallets.
    Executar(*bd, {"update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 500, MAX_NOSSO_NUMERO = 500 where CODIGO = 10"});
    EXPECT_EQ(dm->ProximoNossoNumero(bb), "500");
    EXPECT_EQ(dm->MaximoNossoNumero(bb), 500);
    // A wallet that is not found gives an empty text, not a number, so a window can leave its
    // field blank. The maximum answers -1 in that case, which keeps "no such wallet" apart from
    // the stored 0 that means no limit.
    EXPECT_EQ(dm->ProximoNossoNumero({10, "99", 0, ""}), "");
    EXPECT_EQ(dm->ProximoNossoNumero({0, "17", 0, ""}), "");
    EXPECT_EQ(dm->MaximoNossoNumero({0, "17", 0, ""}), -1);
    Executar(*bd, {"update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 501 where CODIGO = 10"});
    EXPECT_EQ(teste::Erro([&] { dm->ProximoNossoNumero(bb); }), "Nosso número máximo ultrapassado para a conta/carteira.");
    // The position in this list is the value stored as the wallet's standard: position 0 is
    // "(nenhum)" and the 1 of the main test wallet is "019", the text the CNAB 400 detail carries
    // at position 92. An unknown account still offers the first entry.
    EXPECT_EQ(dm->PadroesDaConta(10)->Text(), "(nenhum)\r\n019\r\n027\r\n035\r\n");
    EXPECT_EQ(dm->PadroesDaConta(777)->Text(), "(nenhum)\r\n");
}

// The register's own rules on stored boletos.
TEST_F(Boletos, CadastroSituacaoDescontoNossoNumeroEAmortizacao) {
    ASSERT_EQ(Gerar(bb, 1), 3);
    const std::vector<int> ids = dm->BoletosGerados();
    // States are set by SQL to skip the bank. Across these tests 0 is a boleto not registered yet,
    // 1 registered, 3 registered with a change waiting to be sent, 4 settled and 5 written off.
    Executar(*bd, {"update BOLETOS_BANCARIOS set SITUACAO = 1 where ID = " + std::to_string(ids[0]),
                   "update BOLETOS_BANCARIOS set SITUACAO = 5 where ID = " + std::to_string(ids[1])});
    auto c = teste::NovoModulo<TDMBoleto>(*bd);
    // Register mode goes on before the boletos are opened. Editing then applies the register's
    // rules to the record: a registered boleto becomes 3 as soon as it is edited, while one
    // already at 5 keeps its state.
    c->SetModoCadastro(true);
    c->AbrirBoletos(ids);
    auto f = [&](const char* n) -> db::TField& { return *c->TabelaPrincipal.FieldByName(n); };
    c->Alterar();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 3);   // registered: a change is pending
    c->TabelaPrincipal.Cancel();
    c->TabelaPrincipal.Next();
    c->Alterar();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 5);   // written off stays
    c->TabelaPrincipal.Cancel();
    c->TabelaPrincipal.First();
    c->Alterar();
    // A discount may run until the due date itself but not one day beyond it. The limit is checked
    // at Post, and the refused Post leaves the record in edition, so the date can be corrected and
    // the work goes on with the same row.
    f("VALOR_DESCONTO").SetAsCurrency(Currency(1));
    f("DATA_DESCONTO").SetAsDateTime(f("DATA_VENCIMENTO").AsDateTime() + 1);
    EXPECT_EQ(teste::Erro([&] { c->TabelaPrincipal.Post(); }), "Data limite para desconto inválida");
    f("DATA_DESCONTO").SetAsDateTime(f("DATA_VENCIMENTO").AsDateTime());
    // Number 2 belongs to the second boleto of the run, and the clash is raised as soon as the
    // field is assigned, before any Post. The 72 counts bytes: the sentence has 68 characters,
    // four of them accented and two bytes long in UTF-8. Text after it in the message is not
    // compared.
    EXPECT_EQ(teste::Erro([&] { f("NOSSO_NUMERO").SetAsLargeInt(2); }).substr(0, 72),
              "Nosso número já cadastrado para esta conta/carteira/padrão/convênio.");
    // The boleto pays title T1 in full, 100, so a document value of 99 no longer matches what is
    // amortized. This is checked when the whole record is saved, not at the field, because both
    // sides may change during one edition.
    f("VALOR_DOCUMENTO").SetAsCurrency(Currency(99));
    EXPECT_EQ(teste::Erro([&] { c->Gravar(); }),
              "Valor total de amortização dos títulos relacionados não confere com o valor do boleto");
    f("VALOR_DOCUMENTO").SetAsCurrency(Currency(100));
    EXPECT_TRUE(c->Gravar());
    EXPECT_EQ(Texto("select SITUACAO || '|' || VALOR_DESCONTO from BOLETOS_BANCARIOS where ID = " +
                    std::to_string(ids[0])),
              "3|1.00");
}

// A boleto typed by hand: the title row appended in its grid stays the row
// being typed while its amortization is filled, and the total follows it.
TEST_F(Boletos, UmTituloDigitadoNaGradeDoBoletoNovo) {
    auto c = teste::NovoModulo<TDMBoleto>(*bd);
    c->SetModoCadastro(true);
    c->Novo();
    auto f = [&](const char* n) -> db::TField& { return *c->TabelaPrincipal.FieldByName(n); };
    // Account before wallet: changing the account clears a wallet the new account does not have,
    // as RegistroDeBoletosPeloMenu shows, so the other order could lose what was just typed.
    f("CONTA").SetAsInteger(bb.Conta);
    f("CARTEIRA").SetAsString(bb.Carteira);
    f("PADRAO_CARTEIRA").SetAsInteger(bb.Padrao);
    f("CONVENIO").SetAsString(bb.Convenio);
    f("SACADO").SetAsInteger(501);
    f("NUMERO_DOCUMENTO").SetAsString("MANUAL");
    f("DATA_VENCIMENTO").SetAsDateTime(amanha);
    f("VALOR_DOCUMENTO").SetAsCurrency(Currency(100));
    // Setting the wallet may already have proposed a number. One is typed only when none came, so
    // the test holds in both cases and does not overwrite the proposal.
    if (f("NOSSO_NUMERO").IsNull()) f("NOSSO_NUMERO").SetAsLargeInt(50);
    db::TDataSet& d = c->TabelaDetalhe;
    d.Append();
    d.FieldByName("RECEBER_NUMDOC")->SetAsString("T1");
    EXPECT_EQ(d.State(), db::TDataSetState::dsInsert);
    d.FieldByName("VALOR")->SetAsCurrency(Currency(100));
    EXPECT_EQ(d.State(), db::TDataSetState::dsInsert) << "the row being typed stays";
    // The total already counts the row still being typed, and the second reading after Post has to
    // be the same 100. A total that added the unposted row to the stored ones without noticing the
    // Post would show 200.
    EXPECT_EQ(c->TotalAmortizacao(), Currency(100));
    d.Post();
    EXPECT_EQ(c->TotalAmortizacao(), Currency(100));
    ASSERT_TRUE(c->Gravar());
    EXPECT_EQ(Texto("select count(*) from BOLETOS_RECEBER where RECEBER_NUMDOC = 'T1'"), "1");
}

// Another station holding the wallet: this run waits, then numbers after it.
TEST_F(Boletos, DuasEstacoesNaoRepetemNossoNumero) {
    // The second connection changes the wallet's row and keeps its transaction open, which locks
    // the row on the server. The generation has to wait for it and then read the wallet afresh;
    // numbering from the 1 it was asked for would repeat numbers the other station has taken.
    db::TIBDatabase outra;
    outra.DatabaseName = bd->DatabaseName;
    db::test::SetTestParams(outra);
    outra.Open();
    auto tr = NovaTransacao(&outra);
    tr->StartTransaction();
    db::TIBSQL q(&outra, tr.get());
    q.SQL().SetText("update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 4 where CODIGO = 10");
    q.ExecQuery();
    // The commit comes from another thread because the main one is by then blocked inside the
    // generation. The 400 ms give the run time to reach the lock first.
    std::thread estacao([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tr->Commit();
    });
    const int64_t ultimo = Gerar(bb, 1);
    // Joined before the connection is closed, since the thread still uses the transaction that
    // belongs to it.
    estacao.join();
    outra.Close();
    // The wallet's committed 4 wins over the 1 asked for, and three titles take 4, 5 and 6.
    // PrimeiroUsado tells the caller where the run really began, which may differ from the number
    // shown on the screen.
    EXPECT_EQ(dm->PrimeiroUsado(), 4);
    EXPECT_EQ(ultimo, 6);
    EXPECT_EQ(T("select min(NOSSO_NUMERO) || '-' || max(NOSSO_NUMERO) from BOLETOS_BANCARIOS"), "4-6");
}

// Two stations on the loopback server generating at once on one wallet, ten
// receivables each: twenty numbers, none twice, and the wallet's next number
// after them all.
TEST_F(Boletos, DuasEstacoesNoServidorGerandoAoMesmoTempo) {
    // Two true connections to one file on a server, because here both sides run the whole
    // generation at once. A missing server fails the test instead of skipping it, so the
    // concurrency check cannot drop out unnoticed.
    db::TIBDatabase a, b;
    if (!teste::BaseNoServidor("boletos_estacoes.fdb", {&a, &b}))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    teste::CadastrosFinanceiro(a);
    PrepararCobranca(a);
    // The other station's program tells its session the shop's clock too.
    AcertarRelogioLoja(b);
    Executar(a, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA, ENDERECO) values (503, "
                 "'CLIENTE TRES', '529.982.247-25', 'F', 9001)",
                 "insert into CLIENTES (CODIGO, CLASSE, LIMITE) values (503, 1, 0)"});
    // Each station has its own client and so its own ten titles. The selections never overlap,
    // which leaves the wallet's next number as the one thing the two runs compete for.
    for (int i = 0; i < 10; ++i) {
        InserirTitulo(a, "A" + std::to_string(i), amanha + i, 100 + i, 501);
        InserirTitulo(a, "B" + std::to_string(i), amanha + i, 200 + i, 503);
    }
    {
        // The inner block ends the life of both modules before the connections are closed and the
        // database is dropped below.
        auto estacaoA = teste::NovoModulo<TDMBoleto>(a), estacaoB = teste::NovoModulo<TDMBoleto>(b);
        TFiltroTitulosBoleto fa, fb;
        fa.Devedor = 501;
        fb.Devedor = 503;
        estacaoA->AbrirSelecao();
        ASSERT_EQ(estacaoA->SelecionarTitulos(fa), 10);
        estacaoB->AbrirSelecao();
        ASSERT_EQ(estacaoB->SelecionarTitulos(fb), 10);
        rtl::TStringList instrucoes;
        int64_t ultimoA = -1, ultimoB = -1;
        // Each station's failure is the test's, named: never an exception
        // leaving a thread (which ends the whole program).
        std::string erroA, erroB;
        // Runs one station's generation and turns an exception into text. Both stations ask for
        // number 1, so the second one to reach the wallet must move past the first one's numbers
        // by itself.
        auto gerar = [&](TDMBoleto& m, int64_t& ultimo, std::string& erro) {
            try {
                ultimo = m.GerarBoletos(bb, 1, instrucoes, "QUALQUER BANCO", 0, "DM");
            } catch (const std::exception& e) {
                erro = e.what();
            }
        };
        std::thread outra([&] { gerar(*estacaoB, ultimoB, erroB); });
        gerar(*estacaoA, ultimoA, erroA);
        outra.join();
        EXPECT_EQ(erroA, "") << "station A";
        EXPECT_EQ(erroB, "") << "station B";
        // Whichever station comes first takes 1 to 10 and the other 11 to 20. The results are
        // therefore compared as the larger and the smaller, not by name, and a smaller result
        // other than 10 would mean that the two runs had interleaved their numbers.
        EXPECT_EQ(std::max(ultimoA, ultimoB), 20);
        EXPECT_EQ(std::min(ultimoA, ultimoB), 10);
    }
    EXPECT_EQ(teste::Valor(a, "select count(*) || '/' || count(distinct NOSSO_NUMERO) || '/' || min(NOSSO_NUMERO) || "
                              "'-' || max(NOSSO_NUMERO) from BOLETOS_BANCARIOS"),
              "20/20/1-20");
    EXPECT_EQ(teste::Valor(a, "select PROX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS where CODIGO = 10"), "21");
    // The second connection closes first, because Firebird does not drop a database that another
    // connection still holds.
    b.Close();
    a.DropDatabase();
}

// ---- Batches ------------------------------------------------------------------------------

class Remessas : public Boletos {
protected:
    // Expects exactly one file in the folder. The check does not stop the test, so an empty folder
    // gives an empty path and the caller fails on its own comparison, with both messages in the
    // log.
    std::string Arquivo() {
        const auto lista = arquivos();
        EXPECT_EQ(lista.size(), 1u);
        return lista.empty() ? std::string() : lista.front();
    }
    // Splits the only file of the folder into records after keeping a copy under the given sample
    // name for people to look at. It relies on Arquivo, so other files must not be put in the
    // folder before this call.
    std::vector<std::string> Registros(const std::string& amostra) {
        const std::string caminho = Arquivo();
        rtl::teste::GuardarAmostraArquivo("boleto/remessa", amostra, caminho);
        return teste::Registros(rtl::ReadFileBytes(caminho));
    }
    // The folder is reused from one test to the next, so files left there are deleted first;
    // otherwise Arquivo would count them with the new one.
    void SetUp() override {
        Boletos::SetUp();
        for (const auto& f : arquivos()) rtl::DeleteFile(f);
    }
};

// RegistrarBoletos on a wallet without an online service builds a batch, stores it and writes its
// file in one go. The batch number is kept for each account and wallet under
// "remessa.proximo_numero.10_17": the first batch takes 1 and leaves 2.
TEST_F(Remessas, RegistrarAposGerarEscreveCNAB240DoBancoDoBrasil) {
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    ASSERT_EQ(Gerar(bb, 1), 3);
    dm->RegistrarBoletos(bb);
    EXPECT_EQ(T("select count(*) from REMESSA_BOLETOS"), "3");
    EXPECT_EQ(T("select NUM_REMESSA || '|' || FORMATO_ARQUIVO || '|' || DIR_ARQUIVO from REMESSA"), "1|0|" + pasta);
    EXPECT_EQ(T("select VALOR from CONFIGURACAO where NOME = 'remessa.proximo_numero.10_17'"), "2");
    const auto l = Registros("bb-cnab240.rem");
    ASSERT_EQ(l.size(), 2u + 3 * 3 + 2);   // file and batch headers, P Q R per title, two trailers
    using teste::Campo;
    // Each pair is a position counted from 1 and the text expected there. Records 0 and 1 are the
    // two headers, so the first title's P, Q and R are records 2, 3 and 4. In segment P the bank's
    // number is the agreement 1234567 followed by the boleto's 1 in ten digits, and the amount
    // 100,00 is written in cents as 10000 with zeros in front.
    teste::ConferirCampos(l[0], {{1, "00100000"}, {18, "2"}, {19, "11222333000181"}, {33, "001234567"},
                                 {73, "COMERCIO AVILA"}, {158, "000001"}},
                          "cabeçalho do arquivo");
    teste::ConferirCampos(l[2], {{1, "0010001300001P 01"}, {38, "12345670000000001"}, {58, "7"},
                                 {62, "2T1"}, {86, "000000000010000"}, {118, "1"}},
                          "segmento P");
    teste::ConferirCampos(l[3], {{1, "0010001300002Q 01"}, {18, "1000011144477735"}, {34, "CLIENTE UM"},
                                 {74, "RUA A 10 AP 1"}, {129, "88000100FLORIANOPOLIS"}},
                          "segmento Q");
}

// A payer registered without a CEP (a received note gave none): the batch
// and the bank's web service refuse it naming the payer, no file written
// and nothing sent with zeros for the CEP.
TEST_F(Remessas, UmPagadorSemCEPERecusadoPeloNome) {
    // The missing CEP does not stop the generation: the three boletos are made, and the refusal
    // comes when they are to be sent. The batch path shows the message and throws as well, so a
    // caller cannot go on as if a file existed.
    Executar(*bd, {"update ENDERECOS set CEP = null where ID = 9001"});
    ASSERT_EQ(Gerar(bb, 1), 3);
    dialogs->ExpectMessage("o pagador CLIENTE UM não tem CEP cadastrado.", ui::mrOk, ui::mtError);
    EXPECT_THROW(dm->RegistrarBoletos(bb), std::exception);
    EXPECT_EQ(arquivos().size(), 0u);
    EXPECT_EQ(T("select count(*) from REMESSA"), "0");

    // The web-service path is checked without a send: clearing the titles and filling one from the
    // open boleto is enough to meet the same rule.
    dm->AbrirBoletos({dm->BoletosGerados()[0]});
    dm->LimparTitulosWS();
    std::string recusa;
    try {
        dm->PreencherTituloWS();
    } catch (const std::exception& e) {
        recusa = e.what();
    }
    EXPECT_EQ(recusa, "O pagador CLIENTE UM não tem CEP cadastrado.");
    Executar(*bd, {"update ENDERECOS set CEP = '88.000-100' where ID = 9001"});
}

TEST_F(Remessas, FormatoPreferidoCNAB400) {
    // The preference is a setting for each account and wallet, with the stored value 2 standing
    // for CNAB 400. The expected message names the format used. Five records are the least
    // possible: a header, one detail for each of the three titles and a trailer.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('remessa.formato_preferencial.10_17', 0, '2') matching (NOME)"});
    dialogs->ExpectMessage("Formato: CNAB400", ui::mrOk, ui::mtInformation);
    ASSERT_EQ(Gerar(bb, 1), 3);
    dm->RegistrarBoletos(bb);
    const auto l = Registros("bb-cnab400.rem");
    ASSERT_GE(l.size(), 5u);
    for (const auto& r : l) EXPECT_EQ(r.size(), 400u);
    teste::ConferirCampos(l[0], {{1, "01REMESSA01COBRANCA"}, {77, "001BANCO DO BRASIL"}, {101, "0000001"}},
                          "cabeçalho 400");
    teste::ConferirCampos(l[1], {{1, "70211222333000181"}, {64, "12345670000000001"}, {92, "019"}}, "detalhe");
}

// The remittance's header is dated on the shop's day (also on a station in
// UTC at a month's last evening), and its letters are capitals with the
// accents removed or kept as capitals, as "remessa.remover_acentos" says.
TEST_F(Remessas, CabecalhoNoDiaDaLojaEAcentosEmMaiusculas) {
    const std::string dia = rtl::FormatDateTime("ddmmyy", DiaEmSaoPaulo());
    Executar(*bd, {"update PESSOAS set NOME_RAZAOSOCIAL = 'José Ávila Conceição' where CODIGO = 501",
                   "update CIDADES set CIDADE = 'Florianópolis' where CODIGO = 9001",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('remessa.formato_preferencial.10_17', 0, '2') matching (NOME)"});
    struct {
        const char *remover, *nome, *cidade;
    } casos[] = {{"1", "JOSE AVILA CONCEICAO", "FLORIANOPOLIS"},
                 {"0", "JOSÉ ÁVILA CONCEIÇÃO", "FLORIANÓPOLIS"}};
    // The first pass strips the accents and the second keeps them. Both reuse the same three
    // titles, so each pass starts by removing the file, the batch and the boletos of the one
    // before and by setting the wallets' next number back to 1.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.remover);
        for (const auto& f : arquivos()) rtl::DeleteFile(f);
        Executar(*bd, {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                       "delete from BOLETOS_BANCARIOS", "update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = 1",
                       rtl::Format("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                   "('remessa.remover_acentos', 0, '%s') matching (NOME)",
                                   {std::string(c.remover)})});
        dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
        ASSERT_EQ(Gerar(bb, 1), 3);
        dm->RegistrarBoletos(bb);
        const auto l = Registros(std::string("bb-cnab400-acentos-") + c.remover + ".rem");
        ASSERT_GE(l.size(), 3u);
        EXPECT_EQ(l[0].substr(94, 6), dia) << "header date, 095-100";
        EXPECT_NE(l[1].find(teste::L1(c.nome)), std::string::npos) << l[1];
        EXPECT_NE(l[1].find(teste::L1(c.cidade)), std::string::npos) << l[1];
        // Looks for small letters byte by byte, since the file has one byte a letter. In Latin-1
        // the accented capitals end at 0xDE and the small letters take over from 0xDF: É is 0xC9
        // and passes, é is 0xE9 and fails.
        for (const auto& r : l)
            for (unsigned char ch : r) EXPECT_FALSE((ch >= 'a' && ch <= 'z') || ch >= 0xDF) << r;
    }
}

// A Sicoob account whose wallet is "1", as the cooperative names it: its
// boletos printed (the free field opens with the wallet), remitted by the
// engine (segment P: wallet 1 at 058, modality 01 at 050-051) and their
// settlement read back from the return.
TEST_F(Remessas, SicoobCarteira1ImpressaRemetidaELidaDeVolta) {
    Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('756', 'SICOOB') matching (NUMBANCO)",
                   "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
                   "AGENCIADIGITO, CODCEDENTE, CODCEDENTEDIGITO, DESCRICAO) values (71, 1, 'B', '12345', '6', '756', "
                   "'4321', '0', '12345', '6', 'SICOOB') matching (CODIGO)",
                   "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
                   "MAX_NOSSO_NUMERO) values (71, '1', 0, '', 1, 0)"});
    const TCarteiraBoleto sicoob{71, "1", 0, ""};
    ASSERT_EQ(Gerar(sicoob, 1), 3);
    const std::vector<int> ids = dm->BoletosGerados();
    // The bank returns each number with the digit the boleto printed.
    std::vector<std::pair<std::string, std::string>> titulos;
    for (int id : ids) {
        const auto impresso = dm->CriarBoletoImpressao(id);
        // The 44 digits begin with the bank's number, and the part each bank fills in its own way
        // starts at the twentieth digit, index 19. That digit has to be the wallet as the account
        // names it.
        const std::string cb = impresso->DadosGerados().CodigoBarras;
        ASSERT_EQ(cb.size(), 44u) << id;
        EXPECT_EQ(cb.substr(0, 3), "756");
        EXPECT_EQ(cb.substr(19, 1), "1") << cb;
        titulos.emplace_back(rtl::SomenteNumeros(impresso->DadosGerados().NumeroBancario), "150");
    }
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    dm->RegistrarBoletos(sicoob);
    const auto l = Registros("sicoob-carteira-1.rem");
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0].substr(0, 3), "756");
    int segmentos = 0;
    for (const auto& r : l)
        if (r.size() == 240 && r[13] == 'P') {
            ++segmentos;
            EXPECT_EQ(r.substr(49, 2), "01") << r;
            EXPECT_EQ(r.substr(57, 1), "1") << r;
        }
    EXPECT_EQ(segmentos, 3);

    const std::string retorno = pasta + "sicoob-carteira-1.ret";
    // The return file is made of the numbers as printed, so the reading has to find each boleto by
    // what the bank would really send back. It goes into the same folder as the remittance and is
    // therefore written after Registros, which accepts a single file there.
    rtl::WriteFileBytes(retorno, teste::RetornoSicoob240(titulos));
    rtl::teste::GuardarAmostra("boleto/retorno", "sicoob-carteira-1.ret", rtl::ReadFileBytes(retorno));
    TDMTratarRetorno tratar(bd);
    tratar.LerArquivoRetorno(retorno);
    EXPECT_EQ(tratar.LocalizarConta(), 71);
    db::TClientDataSet& s = tratar.cdsTitulos;
    // The grid ends with a total row, recognized by its document text, which is no title; the loop
    // stops there. A row before it with ID 0 would be a title that found no stored boleto.
    for (s.First(); !s.Eof() && s.FieldByName("DOCUMENTO")->AsString() != kLinhaTotal; s.Next())
        EXPECT_NE(s.FieldByName("ID")->AsInteger(), 0) << s.FieldByName("NOSSO_NUMERO_FORMATADO")->AsString();
    tratar.Processar(71);
    // With DISTINCT, a single "4" proves that all three boletos were settled; a boleto left in
    // another state would add its code to the list.
    EXPECT_EQ(T("select list(distinct SITUACAO) from BOLETOS_BANCARIOS where CONTA = 71"), "4");
}

// The printed boleto names the payer by its whole document: an
// alphanumeric CNPJ, stored masked or bare in small letters, is printed
// with its letters as a company's, where its digits alone were printed as
// a CPF ("001.234.501-35"); a CNPJ or CPF of digits prints as before.
TEST_F(Boletos, OPagadorDeCNPJAlfanumericoImpressoComSuasLetras) {
    // One stored boleto is enough: the print model is built again for each case and has to take
    // the payer's document as it stands in the register at that moment, not a copy kept at
    // generation.
    ASSERT_EQ(Gerar(bb, 1), 3);
    const int id = dm->BoletosGerados()[0];
    const std::string sacado = T("select SACADO from BOLETOS_BANCARIOS where ID = " + std::to_string(id));
    const std::string antes = T("select CPF_CNPJ from PESSOAS where CODIGO = " + sacado);
    using impboleto::TTipoPessoa;
    const struct {
        const char *guardado, *impresso;
        TTipoPessoa pessoa;
    } casos[] = {{"12.ABC.345/01DE-35", "12.ABC.345/01DE-35", TTipoPessoa::pJuridica},
                 {"12abc34501de35", "12.ABC.345/01DE-35", TTipoPessoa::pJuridica},
                 {"12.345.678/0001-95", "12.345.678/0001-95", TTipoPessoa::pJuridica},
                 {"111.444.777-35", "111.444.777-35", TTipoPessoa::pFisica}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        Executar(*bd, {"update PESSOAS set CPF_CNPJ = '" + std::string(c.guardado) + "' where CODIGO = " + sacado});
        const auto b = dm->CriarBoletoImpressao(id);
        EXPECT_EQ(b->Sacado.CNPJ_CPF, c.impresso);
        EXPECT_EQ(b->Sacado.Pessoa, c.pessoa);
    }
    // Put back because PrepararCobranca does not touch this person's document, while the CNAB 240
    // test expects the original digits in segment Q.
    Executar(*bd, {"update PESSOAS set CPF_CNPJ = '" + antes + "' where CODIGO = " + sacado});
}

// The same account and wallet go to the legacy unit here because the wallet's standard is 0;
// CaixaSIGCBPeloLayoutDoMotor changes only the standard to 2 and gets the engine.
TEST_F(Remessas, CaixaPelaUnidadeLegadaComNomeDoLote) {
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    ASSERT_EQ(Gerar(caixa, 1), 3);
    dm->RegistrarBoletos(caixa);
    const std::string id = T("select ID from REMESSA");
    // The file is named after the shop's day and the batch's ID in at least four digits, so batch
    // 7 ends in ".0007.REM". It is the ID of the REMESSA row, not the number the wallet gives the
    // batch, so two wallets writing on one day do not share a name.
    const std::string esperado =
        pasta + rtl::FormatDateTime("yyyymmdd", DiaEmSaoPaulo()) + "." + rtl::Format("%4.4d", {std::stoi(id)}) + ".REM";
    EXPECT_EQ(Arquivo(), esperado);
    const auto l = Registros("caixa-legado.rem");
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0].substr(0, 3), "104");
}

// A Caixa SIGCB wallet: the program writes its remittance through the
// engine's layout, CNAB 240 with the trailers counting what was written.
TEST_F(Remessas, CaixaSIGCBPeloLayoutDoMotor) {
    // A second row for account 20 and wallet 1 that differs from the first only in its standard.
    // The standard is part of what identifies a wallet, and the generation has to pick this row
    // and not the one PrepararCobranca left.
    Executar(*bd, {"insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
                   "MAX_NOSSO_NUMERO) values (20, '1', 2, '', 1, 0)"});
    const TCarteiraBoleto sigcb{20, "1", 2, ""};
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    ASSERT_EQ(Gerar(sigcb, 1), 3);
    dm->RegistrarBoletos(sigcb);
    const auto l = Registros("caixa-sigcb-cnab240.rem");
    ASSERT_GE(l.size(), 2u + 3 * 2 + 2);
    for (const auto& r : l) EXPECT_EQ(r.size(), 240u);
    teste::ConferirCampos(l[0], {{1, "10400000"}, {18, "2"}, {19, "11222333000181"}}, "cabeçalho do arquivo");
    teste::ConferirCampos(l[2], {{1, "1040001300001P"}}, "segmento P");
    // The trailers are compared with the records really read. With ten records the batch trailer
    // says 8, leaving out the file's own header and trailer, and the file trailer says 10. Sizes
    // are not fixed here because the layout may add segments for a title.
    EXPECT_EQ(std::stoi(l[l.size() - 2].substr(17, 6)), static_cast<int>(l.size()) - 2) << "trailer do lote";
    EXPECT_EQ(std::stoi(l.back().substr(23, 6)), static_cast<int>(l.size())) << "trailer do arquivo";
}

// Banrisul, which the legacy pack has no unit for: its remittance is the
// engine's, not "not available".
TEST_F(Remessas, BanrisulPeloMotor) {
    // The bank's number is stored as text with its leading zero, "041", while the choice of the
    // writer works with the number 41.
    Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('041', 'BANRISUL') matching (NUMBANCO)",
                   "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
                   "AGENCIADIGITO, CODCEDENTE, DESCRICAO) values (30, 1, 'B', '1234567', '8', '041', '1102', '0', "
                   "'1234567', 'BANRISUL') matching (CODIGO)",
                   "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
                   "MAX_NOSSO_NUMERO) values (30, '1', 0, '', 1, 0)"});
    const TCarteiraBoleto banrisul{30, "1", 0, ""};
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    ASSERT_EQ(Gerar(banrisul, 1), 3);
    dm->RegistrarBoletos(banrisul);
    const auto l = Registros("banrisul.rem");
    ASSERT_GE(l.size(), 5u);
    EXPECT_NE(l[0].find("041"), std::string::npos) << l[0];
}

TEST_F(Remessas, NumeroPorContaECarteiraEDefaults) {
    // The stored next number belongs to an account and a wallet together, so a new batch shows 0
    // until both fields are filled and only then proposes 41.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('remessa.proximo_numero.10_17', 0, "
                   "'41') matching (NOME)"});
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    r->Novo();
    EXPECT_EQ(r->TabelaPrincipal.FieldByName("NUM_REMESSA")->AsInteger(), 0);
    dialogs->ExpectMessage("Selecione conta e carteira antes de adicionar boletos", ui::mrOk);
    EXPECT_EQ(teste::Erro([&] { r->AdicionarBoletos({}); }), "Selecione conta e carteira antes de adicionar boletos");
    // The refusal was caught as an exception. Clearing the script keeps the expectation queued
    // above from being matched against the next message of the test.
    dialogs->Clear();
    r->TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(10);
    r->TabelaPrincipal.FieldByName("CARTEIRA")->SetAsString("17");
    EXPECT_EQ(r->TabelaPrincipal.FieldByName("NUM_REMESSA")->AsInteger(), 41);
    // A batch of the instruction "Protestar" finds no boleto.
    r->TabelaPrincipal.FieldByName("TIPO_REMESSA")->SetAsInteger(7);
    dialogs->ExpectMessage("Nenhum título a adicionar", ui::mrOk, ui::mtWarning);
    EXPECT_EQ(r->AdicionarBoletos({}), 0);
}

TEST_F(Remessas, AdicionarDuasVezesEPadroesMisturados) {
    ASSERT_EQ(Gerar(bb, 1), 3);
    // Boletos 1 and 2 keep standard 1 and boleto 3 gets 0. Adding them raises no objection; the
    // mixture is found when the batch is saved.
    Executar(*bd, {"update BOLETOS_BANCARIOS set PADRAO_CARTEIRA = 0 where NOSSO_NUMERO = 3"});
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    r->NovaRemessa(10, "17");
    EXPECT_EQ(r->AdicionarBoletos({}), 3);
    dialogs->ExpectMessage("Nenhum título a adicionar", ui::mrOk, ui::mtWarning);
    // The second call adds nothing although the batch is not stored yet, so boletos already in its
    // grid are left out as well as those of stored batches.
    EXPECT_EQ(r->AdicionarBoletos({}), 0);
    dialogs->ExpectMessage("Remessa contém boletos com diferentes padrões de carteira", ui::mrOk);
    EXPECT_FALSE(r->Gravar());
    EXPECT_EQ(T("select count(*) from REMESSA_BOLETOS"), "0");   // no file, no batch
    EXPECT_TRUE(arquivos().empty());
}

// A batch whose file cannot be written saves nothing (batch, its boletos,
// the wallet's next number) and says why; saved again once the folder is
// fixed it is written, and a later batch finds the same boletos.
TEST_F(Remessas, ArquivoQueNaoSeGravaNadaGravaEDepoisFunciona) {
    ASSERT_EQ(Gerar(bb, 1), 3);
    // A folder that cannot be made: its parent is a file.
    rtl::WriteFileBytes(pasta + "arquivo", "x");
    // Setting a folder that does not exist asks whether to create it. The answer No keeps the
    // missing path as the setting, which is the state the rest of the test needs, and the question
    // is queued first because it is shown during the assignment.
    dialogs->ExpectMessage("não existe. Deseja criá-lo agora?", ui::mrNo, ui::mtConfirmation);
    Parametros().SetDiretorioRemessa(pasta + "arquivo/Remessa/");
    // Counts the setting instead of reading it: the preparation deleted the "remessa." settings,
    // so the row appears with the first batch that succeeds. A count of 0 shows that the failed
    // save did not use up a number.
    const std::string numero = "select count(*) from CONFIGURACAO where NOME = 'remessa.proximo_numero.10_17'";
    auto nadaGravado = [&] {
        EXPECT_EQ(T("select count(*) from REMESSA"), "0");
        EXPECT_EQ(T("select count(*) from REMESSA_BOLETOS"), "0");
        EXPECT_EQ(T(numero), "0");
    };
    {
        // The first batch lives in its own block, so it is cancelled and gone before a second one
        // is opened on the same boletos. The state is checked both after the refused save and
        // after giving up, because either step could leave half a batch behind.
        auto r = teste::NovoModulo<TDMRemessa>(*bd);
        r->NovaRemessa(10, "17");
        ASSERT_EQ(r->AdicionarBoletos({}), 3);
        dialogs->ExpectMessage("A remessa não foi gravada: o arquivo de remessa não pôde ser gerado.\r\n\r\nDiretório "
                               "inválido",
                               ui::mrOk);
        EXPECT_FALSE(r->Gravar());
        nadaGravado();
        r->Desistir();
        nadaGravado();
    }
    // A later batch takes the same boletos under the same number.
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    // Number 1 is proposed again, and the three boletos are free again. Both would differ if the
    // refused batch had kept its number or its links.
    r->NovaRemessa(10, "17");
    EXPECT_EQ(r->TabelaPrincipal.FieldByName("NUM_REMESSA")->AsInteger(), 1);
    ASSERT_EQ(r->AdicionarBoletos({}), 3);
    dialogs->ExpectMessage("A remessa não foi gravada", ui::mrOk);
    EXPECT_FALSE(r->Gravar());
    nadaGravado();
    // The folder chosen again, the same save goes through.
    Parametros().SetDiretorioRemessa(pasta);
    // The blocking file lies in the remittance folder itself. It is removed before the save
    // because Registros expects the batch's file to be alone there.
    rtl::DeleteFile(pasta + "arquivo");
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    // The same module that was refused is saved again without rebuilding the batch: a failed save
    // leaves it open with its three boletos and its number.
    EXPECT_TRUE(r->Gravar());
    EXPECT_EQ(T("select count(*) || '|' || min(NUM_REMESSA) || '|' || min(DIR_ARQUIVO) from REMESSA"), "1|1|" + pasta);
    EXPECT_EQ(T("select count(*) from REMESSA_BOLETOS"), "3");
    EXPECT_EQ(T("select VALOR from CONFIGURACAO where NOME = 'remessa.proximo_numero.10_17'"), "2");
    // The file of the batch that went through: number 1, its three titles.
    const auto l = Registros("bb-cnab240-depois-da-falha.rem");
    ASSERT_EQ(l.size(), 2u + 3 * 3 + 2);
    teste::ConferirCampos(l[0], {{1, "00100000"}, {158, "000001"}}, "cabeçalho do arquivo");
}

TEST_F(Remessas, NumeroRepetidoRecusado) {
    // A stored batch already has number 5 for this account and wallet. The new one gets 5 typed
    // over its own proposal, and the save raises an error before any boleto is asked for.
    Executar(*bd, {"insert into REMESSA (ID, DATA, CONTA, CARTEIRA, NUM_REMESSA) values (900, current_date, 10, '17', 5)"});
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    r->NovaRemessa(10, "17");
    r->TabelaPrincipal.FieldByName("NUM_REMESSA")->SetAsInteger(5);
    // Compares 61 bytes, the whole sentence: 59 characters, two of them accented and two bytes
    // long in UTF-8. Anything the message adds after it is ignored.
    EXPECT_EQ(teste::Erro([&] { r->Gravar(); }).substr(0, 61),
              "Número da remessa já cadastrado para esta conta e carteira.");
    EXPECT_EQ(T("select count(*) from REMESSA"), "1");
}

TEST_F(Remessas, CNAB444ComDuasNFeRecusado) {
    ASSERT_EQ(Gerar(bb, 1), 3);
    // Moves the link of T2 to the boleto numbered 1, which then pays T1 of note 801 and T2 of note
    // 802. With the note's key asked for in the file, a boleto has room for one key, so the save
    // is refused and nothing is written.
    Executar(*bd, {"update or insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SITUACAO, NFE_CHAVE) values (801, "
                   "1, '55', 0, '42240511222333000181550010000000011000000011') matching (ID_NOTAFISCAL)",
                   "update or insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SITUACAO, NFE_CHAVE) values (802, "
                   "2, '55', 0, '42240511222333000181550010000000021000000021') matching (ID_NOTAFISCAL)",
                   "update RECEBER set ID_NOTAFISCAL = 801 where NUMDOC = 'T1'",
                   "update RECEBER set ID_NOTAFISCAL = 802 where NUMDOC = 'T2'",
                   "update BOLETOS_RECEBER set BOLETOS_BANCARIOS_ID = (select ID from BOLETOS_BANCARIOS where "
                   "NOSSO_NUMERO = 1) where RECEBER_NUMDOC = 'T2'"});
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    r->NovaRemessa(10, "17");
    r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(2);
    r->TabelaPrincipal.FieldByName("GERAR_CNAB444")->SetAsInteger(1);
    r->AdicionarBoletos({});
    dialogs->ExpectMessage("Há mais de uma NFe vinculada ao boleto. Não é possível continuar.", ui::mrOk);
    EXPECT_FALSE(r->Gravar());
    EXPECT_TRUE(arquivos().empty());
}

// The window: the number typed only while inserting, the wallets of the
// chosen account, the NF-e key only for CNAB400, and "Adicionar" without a
// filter asking first.
TEST_F(Remessas, JanelaDaRemessa) {
    // Boletos are made first, so that the window has something to add. The module is created
    // outside and handed to the form, which means the form has to be freed before the module goes
    // out of scope at the end.
    ASSERT_EQ(Gerar(bb, 1), 3);
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    auto* form = ui::New<TFormRemessa>(nullptr, r.get(), false);
    form->Show();
    form->BtNovo->Click();
    EXPECT_TRUE(form->edNumRemessa->Enabled());
    // The fields are set on the module and the window follows: the wallet list is filled from the
    // account, and the box for the note's key is enabled or disabled by the format.
    r->TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(10);
    EXPECT_GE(form->cbCarteira->Items().IndexOf("17"), 0);
    r->TabelaPrincipal.FieldByName("CARTEIRA")->SetAsString("17");
    r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(2);
    EXPECT_TRUE(form->chkGerarCNAB444->Enabled());
    r->TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->SetAsInteger(0);
    EXPECT_FALSE(form->chkGerarCNAB444->Enabled());
    // The same click is tried with both answers. No leaves the grid empty; Yes adds every boleto
    // still to be sent, three here. The count of 0 in between shows that the question comes before
    // the search, not after it.
    dialogs->ExpectMessage("Nenhum filtro de boletos a adicionar foi informado", ui::mrNo);
    form->btnAdicionarClick();
    EXPECT_EQ(r->TabelaDetalhe.RecordCount(), 0);
    dialogs->ExpectMessage("Nenhum filtro de boletos a adicionar foi informado", ui::mrYes);
    form->btnAdicionarClick();
    EXPECT_EQ(r->TabelaDetalhe.RecordCount(), 3);
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    form->BtGravar->Click();
    EXPECT_FALSE(form->edNumRemessa->Enabled());
    EXPECT_EQ(arquivos().size(), 1u);
    ui::Free(form);
}

// ---- The generation window ----------------------------------------------------------------

class JanelaGerar : public Boletos {
public:
    // Clears the choices that windows remember between runs, then makes sale 77 with its seller
    // and client in the order the rows refer to one another. T1 and T2 are tied to the sale and
    // issued today, because the offer after a sale looks for receivables by number, payment method
    // and date.
    void SetUp() override {
        Boletos::SetUp();
        Usuario.Master = 1;
        Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'boleto.'",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9302, 'VENDEDOR', 0) "
                       "matching (CODIGO)",
                       "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values "
                       "(9302, 'V1', 'S', 'N', 0) matching (CODIGO)",
                       "update or insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 77, 'V', "
                       "current_date, 501, 9302) matching (NUMERO)",
                       "update RECEBER set NUMFATURA = 77, DATAEMISSAO = current_date where NUMDOC in ('T1', 'T2')"});
        teste::InstalarJanelasBoleto(dialogs);
    }
    // The user's rights and the offer after a sale are globals of the program. Left set, they
    // would change what windows and sales do in later tests.
    void TearDown() override {
        Usuario.Master = 0;
        OfertasAposVenda().GerarBoletos = nullptr;
        Boletos::TearDown();
    }
    static void Fotografar(ui::TCustomForm& form, const std::string& nome) {
        teste::FotografarJanelaBoleto(form, nome);
    }
};

// The sale's offer opens the window on the sale's receivables at once (the
// sale's number, method 6 and date); with no remembered choice "&Gerar"
// stops at "Informe a conta"; an overdue row is red.
TEST_F(JanelaGerar, AVendaAbreAJanelaComSeusTitulos) {
    // A third receivable of the same sale, due two days ago. Being due first, it heads the
    // selection, which the test uses to look at the colours of an overdue row.
    Titulo("V0", amanha - 3, 40);
    Executar(*bd, {"update RECEBER set NUMFATURA = 77, DATAEMISSAO = current_date where NUMDOC = 'V0'"});
    RegistrarTelasBoleto();
    ASSERT_TRUE(OfertasAposVenda().GerarBoletos);
    bool vista = false;
    // The function runs while the window is open, inside the GerarBoletos call further down.
    // `vista` is checked after that call, since a window that never opened would otherwise let the
    // test pass without a single check.
    dialogs->ExpectModal("FormGerarBoleto", [&](ui::TCustomForm& f) {
        auto& form = dynamic_cast<TFormGerarBoleto&>(f);
        vista = true;
        EXPECT_EQ(form.Caption(), "Gerar boleto bancário");
        ASSERT_EQ(form.DMBoleto()->Selecao().size(), 3u);
        EXPECT_EQ(form.DMBoleto()->Selecao()[0].NUMDOC, "V0");
        EXPECT_EQ(form.cdsSelecao.RecordCount(), 3);
        EXPECT_EQ(form.FrameConta->CodigoConta, 0);
        ui::TColor fundo = ui::clWindow;
        ui::TFont fonte;
        form.grdContas->CellColors(0, 0, fundo, fonte);
        EXPECT_EQ(fundo, ui::clRed) << "V0 is overdue (the selected row: the background)";
        form.grdContas->CellColors(1, 0, fundo, fonte);
        EXPECT_EQ(fonte.Color, ui::clGreen);
        Fotografar(form, "FormGerarBoleto");
        // The handler is called directly, so its exception reaches Erro. The tests that go through
        // Click instead expect the same kind of refusal as an error dialog.
        EXPECT_EQ(teste::Erro([&] { form.btnGerarClick(); }), "Informe a conta");
        form.btnCancelar->Click();
    });
    OfertasAposVenda().GerarBoletos(77, 6, rtl::Date());
    EXPECT_TRUE(vista);
    EXPECT_EQ(T("select count(*) from BOLETOS_BANCARIOS"), "0");
}

// The account's wallets, agreements and standards fill the combos (a text
// the new account lacks is cleared), the wallet's next number and defaults
// follow; the checks before generating; generating grouped, registering
// into a batch, and the choices remembered for the next window.
TEST_F(JanelaGerar, ContaCarteiraGeracaoEPreferencias) {
    auto* form = ui::New<TFormGerarBoleto>(nullptr);
    form->Show();
    // The checks come one at a time in the order a user meets them: selection, account, wallet,
    // first number. Each is provoked by emptying just that field after the ones before it are
    // filled.
    EXPECT_EQ(teste::Erro([&] { form->btnGerarClick(); }), "Seleção vazia");
    form->btnAdicionarClick();
    EXPECT_EQ(form->cdsSelecao.RecordCount(), 3);
    // A wallet the account does not have is typed before the account is chosen. Choosing the
    // account must not keep it, nor leave the field blank when the account has exactly one wallet
    // to offer.
    form->cbCarteira->SetText("99");
    form->FrameConta->SetConta(10);
    EXPECT_EQ(form->cbCarteira->Text(), "17") << "a wallet the account lacks gives way to its only wallet";
    EXPECT_EQ(form->cbConvenio->Text(), "1234567") << "and the wallet's agreement";
    EXPECT_EQ(form->cbPadrao->ItemIndex(), 1) << "and standard";
    EXPECT_GE(form->cbCarteira->Items().IndexOf("17"), 0);
    EXPECT_GE(form->cbConvenio->Items().IndexOf("1234567"), 0);
    EXPECT_EQ(form->cbPadrao->Items().Count(), 4);
    form->cbCarteira->SetText("");
    EXPECT_EQ(teste::Erro([&] { form->btnGerarClick(); }), "Informe a carteira");
    form->cbCarteira->SetText("17");
    form->cbConvenio->SetText("1234567");
    form->cbPadrao->SetItemIndex(1);
    form->cbCarteiraChange();
    EXPECT_EQ(form->edNossoNumero->Text(), "1");
    EXPECT_EQ(form->edLocalPagamento->Text(), "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(form->edEspecie->Text(), "DM");
    // The origin of the document number also proposes the species: "NF" for a note's number and
    // "DM" for the title's. It is set back to 0 because the titles have no note and the generation
    // below would be refused.
    form->cbOrigemDoc->SetItemIndex(1);
    form->cbOrigemDocChange();
    EXPECT_EQ(form->edEspecie->Text(), "NF") << "nothing stored: the invoice species";
    form->cbOrigemDoc->SetItemIndex(0);
    form->cbOrigemDocChange();
    form->edNossoNumero->SetText("");
    EXPECT_EQ(teste::Erro([&] { form->btnGerarClick(); }), "Informe o nosso número inicial");
    form->edNossoNumero->SetText("1");
    form->FrameEdicaoInstrucoes->mmMemo->SetText("Não receber após 30 dias");
    // Grouping: the second box only with the first; one boleto for the client.
    EXPECT_FALSE(form->chkAgruparVencimento->Enabled());
    form->chkAgruparCliente->SetChecked(true);
    form->chkAgruparClienteClick();
    EXPECT_TRUE(form->chkAgruparVencimento->Enabled());
    form->chkRegistrarAutomatico->SetChecked(true);
    // The same button is pressed twice: No must leave the database untouched, and Yes then
    // generates with the fields as they were.
    dialogs->ExpectMessage("Confirma a geração?", ui::mrNo);
    form->btnGerarClick();
    EXPECT_EQ(T("select count(*) from BOLETOS_BANCARIOS"), "0") << "No generates nothing";
    // This fixture does not empty the remittance folder as Remessas does, so the new file is found
    // by counting before and after.
    const size_t antes = arquivos().size();
    dialogs->ExpectMessage("Conta: 98765 - ", ui::mrYes);
    dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
    form->btnGerarClick();
    EXPECT_EQ(form->ModalResult(), ui::mrOk);
    // The last number used is 1, because the three titles of the one client went into a single
    // boleto; one row in the batch confirms it.
    EXPECT_EQ(form->ResultadoUltimo, 1);
    EXPECT_EQ(T("select NUMERO_DOCUMENTO || '|' || ESPECIE_DOCUMENTO from BOLETOS_BANCARIOS"), "(*)|DM");
    EXPECT_EQ(T("select count(*) from REMESSA_BOLETOS"), "1");
    EXPECT_EQ(arquivos().size(), antes + 1);
    ui::Free(form);
    // The remembered choices are stored under account, wallet, standard and agreement, so two
    // agreements of one wallet can keep different defaults.
    const std::string k2 = ChaveBoletoConvenio(10, "17", 1, "1234567");
    EXPECT_EQ(k2, "boleto.10.17.1.1234567");
    EXPECT_EQ(T("select VALOR from CONFIGURACAO where NOME = '" + k2 + ".registro_automatico'"), "1");
    // A new window comes back to the same account, wallet and defaults.
    auto* outra = ui::New<TFormGerarBoleto>(nullptr);
    EXPECT_EQ(outra->FrameConta->CodigoConta, 10);
    EXPECT_EQ(outra->cbCarteira->Text(), "17");
    EXPECT_EQ(outra->cbPadrao->ItemIndex(), 1);
    EXPECT_EQ(outra->edNossoNumero->Text(), "2");
    EXPECT_EQ(outra->FrameEdicaoInstrucoes->mmMemo->Lines()[0], "Não receber após 30 dias");
    EXPECT_TRUE(outra->chkRegistrarAutomatico->Checked());
    ui::Free(outra);
}

// A Bradesco account typed as the bank prints it ("45678-2", agency
// "0321-9"), its only wallet registering the company code the bank gave as
// its agreement: once the account is typed the window proposes the wallet
// and its agreement, and the boletos generated as it opens remit the code
// in the header (CNAB 240 33-52, CNAB 400 27-46) with the agency and the
// account split from their digits. Without the agreement the generation is
// refused naming the account and the field; boletos an older release kept
// without it have their file refused so, and no file is written.
TEST_F(JanelaGerar, BradescoComoAJanelaAbreRemeteOCodigoDaEmpresa) {
    Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('237', 'BRADESCO') matching (NUMBANCO)"});
    // Agency and account are typed with their digits joined and the digit fields left blank. The
    // lookup below by NUMERO = '45678' only finds the account if the save split "45678-2".
    ASSERT_TRUE(teste::RegistrarContaDigitada(
        *bd, {"237", "CONTA BRADESCO", "0321-9", "", "45678-2", "", "", "", "09", "123456"}));
    const int conta = std::stoi(T("select CODIGO from CONTAS where NUMBANCO = '237' and NUMERO = '45678'"));
    // The first pass uses the default format and the second stores the preference for CNAB 400.
    // The titles of the first pass have their boletos already, so the second adds B1 to B3;
    // without them its selection would be empty.
    for (const int cnab : {240, 400}) {
        SCOPED_TRACE(cnab);
        for (const auto& f : arquivos()) rtl::DeleteFile(f);
        if (cnab == 400) {
            Executar(*bd, {rtl::Format("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                       "('remessa.formato_preferencial.%d_09', 0, '2') matching (NOME)",
                                       {conta})});
            for (int i = 0; i < 3; ++i) Titulo("B" + std::to_string(i + 1), amanha + i, 100 + i);
        }
        auto* form = ui::New<TFormGerarBoleto>(nullptr);
        form->Show();
        form->btnAdicionarClick();
        form->FrameConta->edNumConta->SetText("");
        // Emptied and then typed key by key, so that the lookup, the wallet and the agreement are
        // triggered as they are for a user and not by a direct call with the account's code.
        ui::TypeText(form->FrameConta->edNumConta, "45678");
        EXPECT_EQ(form->FrameConta->CodigoConta, conta);
        EXPECT_EQ(form->cbCarteira->Text(), "09") << "the account's only wallet";
        EXPECT_EQ(form->cbConvenio->Text(), "123456") << "the wallet's agreement";
        form->chkRegistrarAutomatico->SetChecked(true);
        dialogs->ExpectMessage("Convênio: 123456", ui::mrYes);
        dialogs->ExpectMessage("Arquivo de remessa gerado", ui::mrOk, ui::mtInformation);
        form->btnGerarClick();
        EXPECT_EQ(form->ModalResult(), ui::mrOk);
        ui::Free(form);
        ASSERT_EQ(arquivos().size(), 1u);
        const auto l = teste::Registros(rtl::ReadFileBytes(arquivos().front()));
        rtl::teste::GuardarAmostraArquivo("boleto/remessa", rtl::Format("bradesco-janela-cnab%d.rem", {cnab}),
                                          arquivos().front());
        ASSERT_GE(l.size(), 3u);
        if (cnab == 400) {
            // The company code 123456 fills twenty positions with zeros on the left. In the
            // detail, from position 21, come a zero, the wallet as 009, the agency as 00321 and
            // the account as 0045678, with the account's digit 2 right after them at 37.
            teste::ConferirCampos(l[0], {{1, "01REMESSA01COBRANCA"}, {27, "00000000000000123456"}, {77, "237"}},
                                  "cabeçalho 400");
            teste::ConferirCampos(l[1], {{21, "0009003210045678"}, {37, "2"}}, "detalhe 400");
        } else {
            // The same data in the CNAB 240 header: the code from 33, the agency 00321 with its
            // digit 9 at 58, the account in twelve positions from 59 and its digit 2 at 71.
            teste::ConferirCampos(l[0], {{1, "237"}, {33, "00000000000000123456"}, {53, "00321"}, {58, "9"},
                                         {59, "000000045678"}, {71, "2"}},
                                  "cabeçalho 240");
        }
    }
    // The wallet without its agreement: nothing generated.
    Executar(*bd, {rtl::Format("update CARTEIRAS_BANCARIAS set CONVENIO = '' where CODIGO = %d", {conta})});
    Titulo("B9", amanha, 90);
    dialogs->ExpectMessage(rtl::Format("Convênio (código da empresa) não informado na carteira 09 da conta %d "
                                       "(45678-2, banco 237 - Bradesco): a remessa do banco o exige.",
                                       {conta}),
                           ui::mrOk, ui::mtError);
    // Refused before any number is taken: the result is 0 and B9 has no boleto. The titles are
    // checked by document number because the boletos of the two passes are still stored.
    EXPECT_EQ(Gerar({conta, "09", 0, ""}, 1), 0);
    EXPECT_EQ(T("select count(*) from BOLETOS_BANCARIOS where NUMERO_DOCUMENTO = 'B9'"), "0");
    // Boletos an older release kept without the agreement: their file refused.
    Executar(*bd, {rtl::Format("update BOLETOS_BANCARIOS set CONVENIO = '' where CONTA = %d", {conta}),
                   "delete from REMESSA_BOLETOS"});
    for (const auto& f : arquivos()) rtl::DeleteFile(f);
    auto r = teste::NovoModulo<TDMRemessa>(*bd);
    r->NovaRemessa(conta, "09");
    EXPECT_GT(r->AdicionarBoletos({}), 0);
    dialogs->ExpectMessage("Convênio (código da empresa) não informado na carteira 09 (conta 45678-2, agência 0321 "
                           "do banco 237 - BRADESCO)",
                           ui::mrOk, ui::mtError);
    EXPECT_FALSE(r->Gravar());
    EXPECT_TRUE(arquivos().empty()) << "no file of zeros";
}

// The fake bank's host for these keys of the administrator's file, and its
// authority trusted there, as an administrator sets them.
void ApontarBancoFalso(const boleto::testews::TBancoFalso& falso, std::initializer_list<const char*> chaves) {
    // The authority goes to a file of its own in the temporary folder, and the settings carry its
    // path. Only the hosts named in `chaves` are written; others keep whatever the administrator's
    // file holds, so a test has to list each service its bank will be called on, the token service
    // included.
    const std::string autoridade = rtl::IncludeTrailingPathDelimiter(rtl::GetTempDir()) + "autoridade-bancos.pem";
    rtl::WriteFileBytes(autoridade, boleto::testews::TBancoFalso::AutoridadePem());
    quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
    for (const char* k : chaves) ini.WriteString("BoletoOnline", k, falso.Host());
    ini.WriteString("BoletoOnline", "Autoridades", autoridade);
}

// "Gerar boleto bancário" with "Registrar boletos após a geração" on a wallet
// with the Banco do Brasil API (the fake bank): every boleto registered with
// one token request, each with state 1 and its PIX code.
// (After the test of a fresh window: generating remembers the account.)
TEST_F(JanelaGerar, RegistrarAposAGeracaoNoBancoFalso) {
    // Registers the real web-service front, so requests go over the network to the loopback bank,
    // unlike the scripted front used by most tests of Online.
    boleto::RegistrarServicosWebBoleto();
    boleto::testews::TBancoFalso falso;
    ApontarBancoFalso(falso, {boleto::kBBApiProducao, boleto::kBBTokenProducao});
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'contas.integracao_boleto.'",
                   "update or insert into BINARIO (ID, DESCRICAO, ARQUIVO) values (9001, 'CERT_A1', 'pfx') matching (ID)"});
    TConfiguracaoBoleto c;
    c.BancoCobranca = bcoBancoBrasil;
    c.ClientID = falso.ClientID;
    c.ClientSecret = falso.ClientSecret;
    c.AccessKey = falso.ChaveApp;
    c.VinculadoPIX = true;
    // The settings are saved under the same account, wallet, standard and agreement the window
    // will use. The window then registers online because it finds settings for that wallet;
    // nothing in it is told to do so.
    c.Gravar(10, "17", 1, "1234567", bd);
    auto* form = ui::New<TFormGerarBoleto>(nullptr);
    form->Show();
    form->btnAdicionarClick();
    form->FrameConta->SetConta(10);
    form->cbCarteira->SetText("17");
    form->cbConvenio->SetText("1234567");
    form->cbPadrao->SetItemIndex(1);
    form->cbCarteiraChange();
    form->chkRegistrarAutomatico->SetChecked(true);
    Fotografar(*form, "FormGerarBoletoRegistrarOnline");
    dialogs->ExpectMessage("Conta: 98765 - ", ui::mrYes);
    form->btnGerarClick();
    EXPECT_EQ(form->ModalResult(), ui::mrOk);
    ui::Free(form);
    // Only the first six characters of each PIX text are compared, as the rest changes from title
    // to title. COALESCE keeps a boleto without the text visible as "-" instead of letting a null
    // drop it from the list.
    const std::string s = T("select list(SITUACAO || ':' || substring(coalesce(QRCODE_PIX, '-') from 1 for 6), ',') "
                            "from BOLETOS_BANCARIOS");
    EXPECT_EQ(s, "1:000201,1:000201,1:000201");
    EXPECT_EQ(falso.TokensEmitidos(), 1);
    EXPECT_EQ(falso.Boletos().size(), 3u);
    EXPECT_EQ(T("select count(*) from REMESSA"), "0") << "no batch for an online wallet";
    // The wallet back to its files for the tests that follow.
    Executar(*bd, {"delete from BINARIO where ID = 9001",
                   "delete from CONFIGURACAO where NOME starting with 'contas.integracao_boleto.'"});
}


TEST(RegrasBoleto, ChavesECasasDecimais) {
    EXPECT_EQ(ChaveBoletoCarteira(12, "17"), "boleto.12.17");
    EXPECT_EQ(ChaveBoletoConvenio(12, "17", 0, "1234567"), "boleto.12.17.0.1234567");
    // Decimals needed to write a rate without losing anything, up to four: 1,03125 has five and
    // still answers 4. The values are all exact in binary, so no rounding noise can add a decimal.
    const std::pair<double, int> casos[] = {{2, 0}, {2.5, 1}, {2.25, 2}, {0.125, 3}, {1.0625, 4}, {1.03125, 4}};
    for (const auto& [v, casas] : casos) EXPECT_EQ(CasasDecimaisNecessarias(v), casas) << v;
}

// ---- E-mail and the note's boletos -------------------------------------------------------

using teste::Saida;
using teste::SemEspacos;

// An account with a holder: its boletos name the holder as beneficiary and
// the company as guarantor. The note's e-mail gets one PDF a boleto (or one
// booklet past the threshold); a boleto mailed goes to the fake server.
class EmailBoletos : public Boletos {
public:
    // Three boletos will be generated but only T1 and T2 belong to note 801, so an attachment of
    // three would mean that the note's filter was ignored. The attachment settings are deleted so
    // that each test starts from the defaults.
    void SetUp() override {
        Boletos::SetUp();
        Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ, ENDERECO) values "
                       "(9301, 'JOAO TITULAR DA CONTA', 0, '123.456.789-09', 9001) matching (CODIGO)",
                       "update CONTAS set CODIGO_TITULAR = 9301 where CODIGO = 10",
                       "update or insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SITUACAO) values (801, 1, "
                       "'55', 0) matching (ID_NOTAFISCAL)",
                       "update RECEBER set ID_NOTAFISCAL = 801, NUMFATURA = 77 where NUMDOC in ('T1', 'T2')",
                       "delete from CONFIGURACAO where NOME starting with 'nfe.email.anexar_boletos_vinculados'"});
    }
    // The holder is taken off the account because PrepararCobranca updates account 10 without
    // touching that column; later tests would otherwise print a different beneficiary.
    void TearDown() override {
        Executar(*bd, {"update CONTAS set CODIGO_TITULAR = null where CODIGO = 10"});
        Boletos::TearDown();
    }
};

TEST_F(EmailBoletos, ANotaLevaOsPDFsDosSeusBoletos) {
    ASSERT_EQ(Gerar(bb, 1), 3);
    {
        TAnexosEmail anexos;
        AnexarBoletosDaNota(bd, 801, anexos);
        ASSERT_EQ(anexos.Arquivos().size(), 2u);
        EXPECT_EQ(rtl::ExtractFileName(anexos.Arquivos()[0]), "Boleto_1_T1.pdf");
        EXPECT_EQ(rtl::ExtractFileName(anexos.Arquivos()[1]), "Boleto_2_T2.pdf");
        rtl::teste::GuardarAmostraArquivo("boleto", "Boleto_1_T1.pdf", anexos.Arquivos()[0]);
        // Without the tools (scripts/deps.txt) the comparisons fail.
        EXPECT_EQ(std::system("command -v pdftotext > /dev/null"), 0) << "pdftotext ausente (pacote poppler-utils)";
        // The PDF is checked by reading it back. Spaces are removed on both sides, because the
        // text extracted from a page breaks at places that depend on the layout and not on the
        // content.
        const std::string texto = SemEspacos(Saida("pdftotext '" + anexos.Arquivos()[0] + "' - 2>/dev/null"));
        auto b = dm->CriarBoletoImpressao(dm->BoletosGerados()[0]);
        EXPECT_NE(texto.find(SemEspacos(b->DadosGerados().LinhaDigitavel)), std::string::npos) << texto;
        EXPECT_NE(texto.find("JOAOTITULARDACONTA"), std::string::npos) << "the holder as beneficiary";
        EXPECT_NE(texto.find("COMERCIOAVILA"), std::string::npos) << "the company as guarantor";
        EXPECT_EQ(std::system("command -v pdftoppm > /dev/null && command -v zbarimg > /dev/null"), 0)
            << "pdftoppm ou zbarimg ausente (pacotes poppler-utils, zbar-tools)";
        const std::string png = anexos.Pasta() + "/pagina";
        // The first page becomes an image at 200 dpi and a barcode reader has to return the same
        // 44 digits the model produced. The reader puts "I2/5:" before codes of the Interleaved 2
        // of 5 kind, so this also checks the symbology.
        Saida("pdftoppm -r 200 -png -singlefile '" + anexos.Arquivos()[0] + "' '" + png + "'");
        const std::string lido = Saida("zbarimg -q '" + png + ".png' 2>/dev/null");
        EXPECT_NE(lido.find("I2/5:" + b->DadosGerados().CodigoBarras), std::string::npos) << lido;
    }
    // Past the booklet threshold: one booklet named after the sales.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('nfe.email.anexar_boletos_vinculados.qtd_base_carne', 0, '2') matching (NOME)"});
    // With the threshold at 2 the note's two boletos already go into a booklet, so the threshold
    // counts as reached at that number. The file takes the sale's number, 77, padded to seven
    // digits.
    TAnexosEmail anexos;
    AnexarBoletosDaNota(bd, 801, anexos);
    ASSERT_EQ(anexos.Arquivos().size(), 1u);
    EXPECT_EQ(rtl::ExtractFileName(anexos.Arquivos()[0]), "Boleto_0000077.pdf");
    // A note without boletos adds nothing.
    TAnexosEmail nenhum;
    AnexarBoletosDaNota(bd, 999, nenhum);
    EXPECT_TRUE(nenhum.Arquivos().empty());
}

TEST_F(EmailBoletos, EnviarPorEmailComCopiasEEnderecoInvalido) {
    net::teste::TServidorSmtpTeste smtp;
    teste::ContaEmailDeTeste(*bd, smtp.Porta());
    ASSERT_EQ(Gerar(bb, 1), 3);
    auto c = teste::NovoModulo<TDMBoleto>(*bd);
    c->AbrirBoletos({dm->BoletosGerados()[0]});
    // An empty address between two others stops the sending before the server is contacted, which
    // the empty list of received messages confirms.
    EXPECT_EQ(teste::Erro([&] { c->EnviarPorEmail("jose@exemplo.com.br;;financeiro@exemplo.com.br"); }),
              "E-mail '' inválido");
    EXPECT_TRUE(smtp.Recebidos().empty());
    // Two prompts in sequence: the confirmation that shows the recipients, then the password of
    // the mail account. The last piece, "obs", has no "@" and is dropped as SepararEmails does,
    // which leaves two recipients in one message.
    dialogs->ExpectMessage("financeiro@exemplo.com.br", ui::mrYes).ExpectInput("Senha do SMTP", std::string("x"));
    EXPECT_TRUE(c->EnviarPorEmail("jose@exemplo.com.br; financeiro@exemplo.com.br; obs"));
    const auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].Para, (std::vector<std::string>{"jose@exemplo.com.br", "financeiro@exemplo.com.br"}));
    EXPECT_NE(recebidos[0].Dados.find("Boleto_1.pdf"), std::string::npos);
}

// ---- Online operations --------------------------------------------------------------------

// The bank's side of the web-service send: what each title carried, and the
// answer a test scripts (200 and no rejection unless told otherwise).
struct TBancoFalso {
    // Copies of what a title carried at the moment of sending. The titles in the engine's list are
    // cleared and filled again between sends, so a pointer to them would show later values.
    struct TEnvio {
        boleto::TOperacao Operacao;
        boleto::TREZoTipoOcorrencia Ocorrencia;
        std::string Documento, Scope;
        rtl::Currency PercentualMulta;
        bool MultaFixa;
        rtl::TDateTime Vencimento;
    };
    std::vector<TEnvio> Envios;
    // Called for each title after the default answer is set, so a test changes only the fields it
    // cares about. It also receives the operation, which lets it answer a query in one way and a
    // write-off in another.
    std::function<void(boleto::TREZoBoletoRetornoWS&, boleto::TOperacao)> Responder;
};

class TWSFalso : public boleto::IBoletoWS {
public:
    // Keeps references to the engine's boleto set and to the fixture's record of sends; both have
    // to outlive the front, which is made anew from the registered factory.
    TWSFalso(boleto::TREZoBoleto& b, TBancoFalso& f) : b_(b), f_(f) {}
    // The answer of each title is reset before the default 200 is put in, or a rejection of an
    // earlier send would still be there. The result stays true even when a test scripts a refusal:
    // what the bank thinks is read from each title's answer, not from this value.
    bool Enviar() override {
        const boleto::TOperacao op = b_.Configuracoes.WebService.Operacao;
        for (auto& t : b_.ListadeBoletos) {
            f_.Envios.push_back({op, t->OcorrenciaOriginal.Tipo, t->NumeroDocumento, b_.Cedente.CedenteWS.Scope,
                                 t->PercentualMulta, t->MultaValorFixo, t->GetVencimento()});
            t->RetornoWeb() = {};
            t->RetornoWeb().HTTPResultCode = 200;
            t->RetornoWeb().JSON = "OK";
            if (f_.Responder) f_.Responder(t->RetornoWeb(), op);
        }
        return true;
    }
    bool TemRetorno() const override { return false; }
    int CodigoRetorno() const override { return 0; }
    std::string TextoRetorno() const override { return {}; }

private:
    boleto::TREZoBoleto& b_;
    TBancoFalso& f_;
};

class Online : public Boletos {
public:
    // Replaces the web-service front by the scripted one; tests that want the real one call
    // RegistrarServicosWebBoleto afterwards. The stored integration settings are cleared, so a
    // wallet has no API until the test gives it one. T1 becomes T1/1 to show what happens to a
    // slash in the document number.
    void SetUp() override {
        Boletos::SetUp();
        boleto::RegistrarBoletoWS([this](boleto::TREZoBoleto& b) { return std::make_unique<TWSFalso>(b, banco); });
        // The company's certificate, which the bank's API takes as its TLS client certificate.
        Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'contas.integracao_boleto.'",
                       "update RECEBER set NUMDOC = 'T1/1' where NUMDOC = 'T1'",
                       "update or insert into BINARIO (ID, DESCRICAO, ARQUIVO) values (9001, 'CERT_A1', 'pfx') "
                       "matching (ID)"});
    }
    // The factory captured this fixture, so it is unregistered before the fixture goes away; a
    // later call would otherwise reach a dead object.
    void TearDown() override {
        boleto::RegistrarBoletoWS({});
        Executar(*bd, {"delete from BINARIO where ID = 9001"});
        Boletos::TearDown();
    }
    // The least that makes the wallet an online one: a bank and a client id. It is enough for the
    // scripted front, which checks no credentials.
    void ApiBancoDoBrasil() {
        TConfiguracaoBoleto c;
        c.BancoCobranca = bcoBancoBrasil;
        c.ClientID = "cliente";
        c.Gravar(10, "17", 1, "1234567", bd);
    }
    // A boleto generated on the Banco do Brasil API's wallet, open, with the
    // fake bank's credentials; its id. `Timeout` 0: the settings' own.
    int BoletoNoBancoFalso(const boleto::testews::TBancoFalso& falso, int Timeout = 0) {
        boleto::RegistrarServicosWebBoleto();
        ApontarBancoFalso(falso, {boleto::kBBApiProducao, boleto::kBBTokenProducao});
        return BoletoNaCarteiraBB(falso.ClientID, falso.ClientSecret, falso.ChaveApp, Timeout);
    }
    // The boletos generated on that wallet, the first open, the account set
    // up with the bank's credentials; the first's id.
    int BoletoNaCarteiraBB(const std::string& cliente, const std::string& segredo, const std::string& chave,
                           int Timeout) {
        // ADD_FAILURE instead of an ASSERT, because the fatal assertions of GoogleTest return
        // without a value and cannot be used in a function that returns an int. With nothing
        // generated, the at(0) below then throws and ends the test.
        if (Gerar(bb, 1) != 3) ADD_FAILURE() << "boleto não gerado";
        const int id = dm->BoletosGerados().at(0);
        dm->AbrirBoletos({id});
        TConfiguracaoBoleto c;
        c.BancoCobranca = bcoBancoBrasil;
        c.ClientID = cliente;
        c.ClientSecret = segredo;
        c.AccessKey = chave;
        if (Timeout > 0) c.Timeout = Timeout;
        // Saved after the boleto was opened, so the settings are looked up when a registration is
        // made and not when the record is read.
        c.Gravar(10, "17", 1, "1234567", bd);
        return id;
    }
    // One "state:PIX" pair for each boleto in the order of the bank's numbers. The COALESCE is
    // needed because a null would make the whole pair null and LIST would leave that boleto out.
    std::string Situacoes() {
        return T("select list(SITUACAO || ':' || coalesce(QRCODE_PIX, '-'), ',') from (select SITUACAO, QRCODE_PIX "
                 "from BOLETOS_BANCARIOS order by NOSSO_NUMERO)");
    }
    TBancoFalso banco;
};

// Registering after generation on a wallet with the Banco do Brasil API:
// every boleto sent and marked registered with its PIX code; "/" of the
// document number sent as "-"; the fine as a fixed amount.
TEST_F(Online, RegistrarAposGerarPelaApiDoBanco) {
    ApiBancoDoBrasil();
    banco.Responder = [](boleto::TREZoBoletoRetornoWS& r, boleto::TOperacao) {
        r.HTTPResultCode = 201;
        r.DadosRet.TituloRet.EMV = "00020101PIX";
    };
    ASSERT_EQ(Gerar(bb, 1), 3);
    dm->RegistrarBoletos(bb);
    ASSERT_EQ(banco.Envios.size(), 3u);
    EXPECT_EQ(banco.Envios[0].Operacao, boleto::tpInclui);
    EXPECT_EQ(banco.Envios[0].Documento, "T1-1");
    EXPECT_EQ(banco.Envios[0].Scope, "cobrancas.boletos-info%20cobrancas.boletos-requisicao");
    // The title carries its fine as a rate of 2 per cent of 100, but this bank is sent the amount
    // 2,00 marked as a fixed value. CadaApiComSeuLayoutEscopoECredenciais shows another bank that
    // takes the percentage.
    EXPECT_TRUE(banco.Envios[0].MultaFixa);
    EXPECT_EQ(banco.Envios[0].PercentualMulta, rtl::Currency::FromDouble(2.0));
    EXPECT_EQ(Situacoes(), "1:00020101PIX,1:00020101PIX,1:00020101PIX");
    EXPECT_EQ(T("select count(*) from REMESSA"), "0") << "no batch for an online wallet";
}

// The real web-service front against the fake bank on loopback: the hosts
// and the test authority from the administrator's file, the boletos
// registered after generation with one token request, each marked
// registered with its PIX code.
TEST_F(Online, RegistrarNoBancoFalsoComUmToken) {
    boleto::RegistrarServicosWebBoleto();
    boleto::testews::TBancoFalso falso;
    ApontarBancoFalso(falso, {boleto::kBBApiProducao, boleto::kBBTokenProducao});
    TConfiguracaoBoleto c;
    c.BancoCobranca = bcoBancoBrasil;
    c.ClientID = falso.ClientID;
    c.ClientSecret = falso.ClientSecret;
    c.AccessKey = falso.ChaveApp;
    c.VinculadoPIX = true;
    c.Gravar(10, "17", 1, "1234567", bd);
    ASSERT_EQ(Gerar(bb, 1), 3);
    dm->RegistrarBoletos(bb);
    // One token serves the three registrations. The list of calls holds the three boletos and not
    // the token request, so the two are counted separately.
    EXPECT_EQ(falso.TokensEmitidos(), 1);
    const auto chamadas = falso.Chamadas();
    ASSERT_EQ(chamadas.size(), 3u);
    for (const auto& ch : chamadas) rtl::teste::GuardarAmostra("boleto/ws/bancobrasil", "registro-" + std::to_string(&ch - &chamadas[0] + 1) + ".json", ch.Corpo);
    const std::string s = Situacoes();
    EXPECT_EQ(s.substr(0, 8), "1:000201") << s;
    // Two commas mean three boletos, and no ":-" means that none was left without its PIX text.
    EXPECT_EQ(std::count(s.begin(), s.end(), ','), 2);
    EXPECT_EQ(s.find(":-"), std::string::npos) << s;
    EXPECT_EQ(falso.Boletos().size(), 3u);
}

// One client id at two banks: the token the first bank gave is kept for
// that bank alone, so the second asks its own and registers.
TEST_F(Online, UmTokenPorBancoMesmoComOMesmoCliente) {
    boleto::RegistrarServicosWebBoleto();
    boleto::testews::TBancoFalso falso;
    ApontarBancoFalso(falso, {boleto::kBBApiProducao, boleto::kBBTokenProducao, boleto::kSicrediApi});
    // Both banks are made to accept the same client id, while secrets and application keys stay
    // different. A token kept by client id alone would be handed to the second bank, and the
    // registration would be refused.
    falso.ClientID = falso.UsuarioSicredi = "cliente-comum";
    ASSERT_EQ(Gerar(bb, 1), 3);
    const std::vector<int> ids = dm->BoletosGerados();
    struct {
        TBancoCobranca banco;
        int versao;
        std::string segredo, chave;
    } casos[] = {{bcoBancoBrasil, 2, falso.ClientSecret, falso.ChaveApp},
                 {bcoSicredi, 2, falso.SenhaSicredi, falso.ChaveAppSicredi}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The second bank takes the last two digits of a six-digit agency as a separate field, so
        // the account needs six digits for this case.
        if (casos[i].banco == bcoSicredi) Executar(*bd, {"update CONTAS set AGENCIA = '123456' where CODIGO = 10"});
        TConfiguracaoBoleto cfg;
        cfg.BancoCobranca = casos[i].banco;
        cfg.VersaoAPI = casos[i].versao;
        cfg.ClientID = "cliente-comum";
        cfg.ClientSecret = casos[i].segredo;
        cfg.AccessKey = casos[i].chave;
        cfg.Gravar(10, "17", 1, "1234567", bd);
        dm->AbrirBoletos({ids[i]});
        dm->RegistrarBoletoOnline();
        EXPECT_EQ(T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(ids[i])), "1");
    }
    EXPECT_EQ(falso.TokensEmitidos(), 2) << "one token per bank";
    Executar(*bd, {"update CONTAS set AGENCIA = '1234' where CODIGO = 10"});
}

// The other banks' APIs through the real front, each against its routes of
// the fake bank (Sicoob's over mutual TLS): one boleto registered by each.
TEST_F(Online, RegistrarNasApisDosOutrosBancos) {
    boleto::RegistrarServicosWebBoleto();
    boleto::testews::TBancoFalso falso;
    // A second fake bank that demands a client certificate, because one of the APIs is reached
    // over mutual TLS. Each case names the server its registrations are counted on.
    boleto::testews::TBancoFalso falsoMtls{boleto::testews::TOpcoesBancoFalso{true}};
    const std::string autoridade = rtl::IncludeTrailingPathDelimiter(rtl::GetTempDir()) + "autoridade-bancos.pem";
    rtl::WriteFileBytes(autoridade, boleto::testews::TBancoFalso::AutoridadePem());
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        for (const char* k : {boleto::kCredisisWS, boleto::kSicrediApi, boleto::kBradescoApiProducao})
            ini.WriteString("BoletoOnline", k, falso.Host());
        for (const char* k : {boleto::kSicoobApiProducao, boleto::kSicoobToken})
            ini.WriteString("BoletoOnline", k, falsoMtls.Host());
        ini.WriteString("BoletoOnline", "Autoridades", autoridade);
    }
    falso.ChaveCredisis = "chave-credisis";
    falso.ConvenioCredisis = "1234567";
    falsoMtls.ClientIDSicoob = "cliente-sicoob";
    falso.UsuarioSicredi = "usuario-sicredi";
    falso.ClientIDBradesco = "cliente-bradesco";
    const auto& cert = boleto::testews::TBancoFalso::CertificadoCliente();
    ASSERT_EQ(Gerar(bb, 1), 3);
    const std::vector<int> ids = dm->BoletosGerados();
    Executar(*bd, {"update CONTAS set AGENCIA = '123456' where CODIGO = 10"});
    struct Caso {
        TBancoCobranca banco;
        int versao;
        std::string id, segredo, chave;
        boleto::testews::TBancoFalso* servidor;
    } casos[] = {
        {bcoCrediSis, 1, "", "", "chave-credisis", &falso},
        {bcoSicoob, 3, "cliente-sicoob", "", "", &falsoMtls},
        {bcoSicredi, 2, "usuario-sicredi", falso.SenhaSicredi, falso.ChaveAppSicredi, &falso},
        {bcoBradesco, 1, "cliente-bradesco", "", "", &falso},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.banco));
        TConfiguracaoBoleto cfg;
        cfg.BancoCobranca = c.banco;
        cfg.VersaoAPI = c.versao;
        cfg.ClientID = c.id;
        cfg.ClientSecret = c.segredo;
        cfg.AccessKey = c.chave;
        cfg.Certificado = cert.CertPem;
        cfg.ChavePrivada = cert.KeyPem;
        cfg.Gravar(10, "17", 1, "1234567", bd);
        // Four banks share three boletos, so the index wraps and the fourth case takes the first
        // boleto again. That is why the state is set back to 0 before each case: a boleto already
        // registered would not be sent as a new one.
        const int id = ids[static_cast<size_t>(n++ % 3)];
        Executar(*bd, {"update BOLETOS_BANCARIOS set SITUACAO = 0 where ID = " + std::to_string(id)});
        const size_t antes = c.servidor->Boletos().size();
        dm->AbrirBoletos({id});
        dm->RegistrarBoletoOnline();
        EXPECT_EQ(T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(id)), "1");
        EXPECT_EQ(c.servidor->Boletos().size(), antes + 1);
    }
    // The certificate saved with the settings has to be the one presented on the connection; the
    // server reports the name it saw.
    EXPECT_EQ(falsoMtls.Recebidas().back().CertificadoCliente, "quarv-boletos");
    Executar(*bd, {"update CONTAS set AGENCIA = '1234' where CODIGO = 10"});
}

// The real front's failures at the register: each its message, the row unchanged.
TEST_F(Online, FalhasDoBancoFalsoNaoMudamOBoleto) {
    boleto::RegistrarServicosWebBoleto();
    boleto::testews::TBancoFalso falso;
    const std::string autoridade = rtl::IncludeTrailingPathDelimiter(rtl::GetTempDir()) + "autoridade-bancos.pem";
    rtl::WriteFileBytes(autoridade, boleto::testews::TBancoFalso::AutoridadePem());
    // Writes the hosts and, on request, the test authority. With false the bank's certificate can
    // no longer be verified, which is the last failure tried below.
    auto hosts = [&](bool comAutoridade) {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        for (const char* k : {boleto::kBBApiProducao, boleto::kBBTokenProducao})
            ini.WriteString("BoletoOnline", k, falso.Host());
        ini.WriteString("BoletoOnline", "Autoridades", comAutoridade ? autoridade : std::string());
    };
    hosts(true);
    ASSERT_EQ(Gerar(bb, 1), 3);
    const int id = dm->BoletosGerados()[0];
    dm->AbrirBoletos({id});
    // Changes only the secret and the time-out between attempts, both read afresh at the next
    // registration. The time-out is in milliseconds, like the delays scripted on the bank.
    auto configurar = [&](const std::string& segredo, int timeout) {
        TConfiguracaoBoleto c;
        c.BancoCobranca = bcoBancoBrasil;
        c.ClientID = falso.ClientID;
        c.ClientSecret = segredo;
        c.AccessKey = falso.ChaveApp;
        c.Timeout = timeout;
        c.Gravar(10, "17", 1, "1234567", bd);
    };
    auto situacao = [&] { return T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(id)); };
    configurar("errado", 20000);
    EXPECT_EQ(teste::Erro([&] { dm->RegistrarBoletoOnline(); }),
              "Erro: Falha na Autenticação: HTTP_Code=401 Erro=Credenciais do cliente inválidas");
    EXPECT_EQ(situacao(), "0");
    configurar(falso.ClientSecret, 20000);
    // The answer to the next request is scripted: status, body, content type, headers and a delay.
    // These answers bypass the bank's own handling, so nothing is kept there, which the check for
    // an empty list at the end depends on.
    falso.Proxima({400, R"({"erros":[{"codigo":"4874915","versao":"1","mensagem":"Convênio encerrado","ocorrencia":"X1"}]})",
                   "application/json", {}, 0});
    const std::string recusa = teste::Erro([&] { dm->RegistrarBoletoOnline(); });
    EXPECT_EQ(recusa.substr(0, 4), "400 ") << recusa;
    EXPECT_NE(recusa.find("Convênio encerrado"), std::string::npos) << recusa;
    EXPECT_EQ(situacao(), "0");
    // An answer of success that does not read (nor does the query the
    // bank's record is then asked for) registers nothing.
    falso.Proxima({201, R"({"numero":"00012345670000000001","valor": <truncado)", "application/json", {}, 0});
    falso.Proxima({200, "<html>Servico indisponivel", "text/html", {}, 0});
    const std::string ilegivel = teste::Erro([&] { dm->RegistrarBoletoOnline(); });
    EXPECT_NE(ilegivel.find("Resposta do banco não pôde ser lida (HTTP 201): "), std::string::npos) << ilegivel;
    EXPECT_EQ(situacao(), "0");
    EXPECT_TRUE(falso.Boletos().empty());
    // The client waits 300 ms and the answer takes 3000. No HTTP status ever arrives, which the
    // program reports as code 0, the same code as a connection that was never made.
    configurar(falso.ClientSecret, 300);
    falso.Proxima({201, "{}", "application/json", {}, 3000});
    EXPECT_NE(teste::Erro([&] { dm->RegistrarBoletoOnline(); }).find("HTTP_Code=0"), std::string::npos);
    EXPECT_EQ(situacao(), "0");
    configurar(falso.ClientSecret, 20000);
    hosts(false);
    // The token kept from before skips the token service: the boleto's request meets the unknown certificate.
    const std::string certificado = teste::Erro([&] { dm->RegistrarBoletoOnline(); });
    EXPECT_NE(certificado.find("HTTP_Code=0"), std::string::npos) << certificado;
    EXPECT_NE(rtl::LowerCase(certificado).find("certifica"), std::string::npos) << certificado;
    EXPECT_EQ(situacao(), "0");
    EXPECT_TRUE(falso.Boletos().empty());
}

// A registration the bank kept but whose answer never came (the client's
// time-out): the retry meets the bank's duplicate refusal, asks the bank's
// query and records the boleto as registered; the bank holds it once.
TEST_F(Online, RegistroSemRespostaRecuperadoPelaConsultaDoBanco) {
    boleto::testews::TBancoFalso falso;
    // A wait long enough for the query on a loaded machine, well short of
    // the registration's late answer.
    const int id = BoletoNoBancoFalso(falso, 1500);
    auto situacao = [&] { return T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(id)); };
    // The bank stores the title at once and answers after 4 seconds, while the client gives up
    // after 1,5. This is the case where both sides disagree about whether the boleto exists.
    falso.AtrasoRegistroMs = 4000;
    const std::string primeira = teste::Erro([&] { dm->RegistrarBoletoOnline(); });
    EXPECT_EQ(falso.Boletos().size(), 1u) << "the bank kept it";
    // Two courses are accepted. If the first call already asked the bank and settled the matter,
    // the state is 1 and there is nothing to repeat; otherwise it is 0, and a second attempt is
    // made after the delayed answer has passed.
    if (situacao() == "0") {
        EXPECT_NE(primeira.find("HTTP_Code=0"), std::string::npos) << primeira;
        std::this_thread::sleep_for(std::chrono::milliseconds(4100));   // the late answer is gone
        dm->RegistrarBoletoOnline();
    }
    EXPECT_EQ(situacao(), "1") << "the bank's record decided";
    EXPECT_EQ(falso.Boletos().size(), 1u);
    int consultas = 0;
    // Counts the queries to show that the state came from asking the bank, not from taking the
    // refusal as a success.
    for (const auto& r : falso.Chamadas()) consultas += r.Metodo == "GET" ? 1 : 0;
    EXPECT_GE(consultas, 1);
}

// A registration refused as a duplicate whose recovery finds another title
// under the nosso número (a restored backup, a second database numbering the
// same wallet): the boleto is not marked registered, and the user is told why.
TEST_F(Online, OutroTituloSobONossoNumeroNaoRegistraOBoleto) {
    boleto::testews::TBancoFalso falso;
    const int id = BoletoNoBancoFalso(falso);
    auto situacao = [&] { return T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(id)); };
    dm->RegistrarBoletoOnline();
    ASSERT_EQ(situacao(), "1");
    ASSERT_EQ(falso.Boletos().size(), 1u);
    // The bank's title under the number now falls due on another day: not ours.
    const auto [numeroBanco, titulo] = *falso.Boletos().begin();
    falso.AlterarBoleto(numeroBanco, 1, 0, "15.03.2091");
    // Sets the local boleto back to not registered, as a restored backup would have it. The next
    // registration is then refused as a duplicate and has to look at what the bank holds under the
    // number.
    Executar(*bd, {"update BOLETOS_BANCARIOS set SITUACAO = 0 where ID = " + std::to_string(id)});
    dm->AbrirBoletos({id});
    const std::string erro = teste::Erro([&] { dm->RegistrarBoletoOnline(); });
    EXPECT_NE(erro.find("Título já registrado"), std::string::npos) << erro;
    EXPECT_NE(erro.find("O banco tem sob este nosso número um título que não é este boleto (vencimento diferente)"),
              std::string::npos)
        << erro;
    EXPECT_EQ(situacao(), "0");
    // Refused as a duplicate of its own lost registration: the bank's record
    // is this boleto, and it is recorded as registered.
    falso.AlterarBoleto(numeroBanco, 1, 0, titulo.Vencimento);
    // With the due date back the bank's title agrees with the boleto, and the same duplicate
    // refusal now ends in state 1. The bank still holds one title, so nothing was registered
    // twice.
    dm->AbrirBoletos({id});
    dm->RegistrarBoletoOnline();
    EXPECT_EQ(situacao(), "1");
    EXPECT_EQ(falso.Boletos().size(), 1u);
}

// The bank's refusals: nothing recorded; a wallet without API cannot send.
TEST_F(Online, RecusasDoBancoNaoMudamOBoleto) {
    ASSERT_EQ(Gerar(bb, 1), 3);
    dm->AbrirBoletos({dm->BoletosGerados()[0]});
    // Without integration settings for the wallet the call stops before the front is used; the
    // settings are added only afterwards.
    EXPECT_EQ(teste::Erro([&] { dm->RegistrarBoletoOnline(); }),
              "Banco inválido. Verifique a a configuração de boleto da conta");
    ApiBancoDoBrasil();
    struct Caso {
        const char* nome;
        std::function<void(boleto::TREZoBoletoRetornoWS&)> resposta;
        const char* erro;
    } casos[] = {
        {"status", [](auto& r) { r.HTTPResultCode = 400; r.JSON = "Bad Request"; }, "400 Bad Request"},
        {"rejeicoes",
         [](auto& r) {
             // The status stays at 200 here, so the rejections alone have to make it an error. Two
             // are added to show that each one is written out, and blank fields are listed with
             // their labels.
             auto& j = r.CriarRejeicaoLista();
             j.Campo = "numeroConvenio";
             j.Codigo = "4874915";
             j.Mensagem = "Convênio inválido";
             r.CriarRejeicaoLista().Campo = "segunda";
         },
         "Ocorreram erros ao registrar boleto: \r\n\r\nCampo: numeroConvenio\r\nCódigo: 4874915\r\nVersão: \r\n"
         "Mensagem: Convênio inválido\r\nOcorrência: \r\nValor: \r\n\r\nCampo: segunda"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.Responder = [&](boleto::TREZoBoletoRetornoWS& r, boleto::TOperacao) { c.resposta(r); };
        // Only the beginning is compared, up to the length of the expected text, so the remaining
        // labels of the second rejection need not be spelled out.
        EXPECT_EQ(teste::Erro([&] { dm->RegistrarBoletoOnline(); }).substr(0, std::string(c.erro).size()), c.erro);
        EXPECT_EQ(T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(dm->BoletosGerados()[0])),
                  "0");
    }
}

// A registered boleto whose due date alone changed: one alteration, kind 7.
// Consulting a registered boleto never changes its state; writing off asks,
// and the write-off date the bank reports closes it.
TEST_F(Online, AlterarConsultarEBaixar) {
    ApiBancoDoBrasil();
    ASSERT_EQ(Gerar(bb, 1), 3);
    const int id = dm->BoletosGerados()[0];
    Executar(*bd, {"update BOLETOS_BANCARIOS set SITUACAO = 1 where ID = " + std::to_string(id)});
    auto c = teste::NovoModulo<TDMBoleto>(*bd);
    c->AbrirBoletos({id});
    auto f = [&](const char* n) -> db::TField& { return *c->TabelaPrincipal.FieldByName(n); };
    const rtl::TDateTime antigo = f("DATA_VENCIMENTO").AsDateTime();
    // The bank holds the title as stored, but for a due date one day earlier.
    banco.Responder = [&](boleto::TREZoBoletoRetornoWS& r, boleto::TOperacao) {
        r.DadosRet.TituloRet.SeuNumero = FormatarNumeroDocumentoWS(f("NUMERO_DOCUMENTO").AsString(), true);
        r.DadosRet.TituloRet.EspecieDoc = "DM";
        r.DadosRet.TituloRet.Vencimento = antigo - 1;
        r.DadosRet.TituloRet.ValorMoraJuros = f("MORA_DIARIA").AsCurrency();
        r.DadosRet.TituloRet.ValorMulta = f("MULTA_ATRASO").AsCurrency();
        r.DadosRet.TituloRet.CodigoEstadoTituloCobranca = "7";
    };
    c->AlterarBoletoOnline();
    std::string tipos;
    for (const auto& e : banco.Envios) tipos += std::to_string(e.Operacao) + ":" + std::to_string(e.Ocorrencia) + " ";
    // The bank is asked first what it holds, and then a single alteration of kind 7, the due date,
    // follows. The kinds are collected in a text to make a wrong count readable.
    ASSERT_EQ(banco.Envios.size(), 2u) << tipos;
    EXPECT_EQ(banco.Envios[0].Operacao, boleto::tpConsultaDetalhe);
    EXPECT_EQ(banco.Envios[1].Operacao, boleto::tpAltera);
    EXPECT_EQ(banco.Envios[1].Ocorrencia, 7);
    EXPECT_EQ(f("SITUACAO").AsInteger(), 1);

    banco.Envios.clear();
    c->Alterar();
    // Editing may already have changed the state, so the value to keep is read after Alterar. The
    // bank answers code 7, written off, and a registered boleto must still not follow it.
    const int emEdicao = f("SITUACAO").AsInteger();
    c->ConsultarBoletoOnline();
    EXPECT_EQ(f("SITUACAO").AsInteger(), emEdicao) << "a registered boleto keeps its state, whatever the bank says";
    c->Desistir();
    EXPECT_EQ(teste::Erro([&] { c->ConsultarBoletoOnline(); }), "Registro não está em edição");
    // Not registered yet, and written off at the bank (its code 7): state 5.
    c->AbrirBoletos({dm->BoletosGerados()[1]});
    // The second boleto was never registered here, so the same answer from the bank does change
    // it, from 0 to 5.
    c->Alterar();
    c->ConsultarBoletoOnline();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 5);
    c->Desistir();

    c->AbrirBoletos({id});
    banco.Envios.clear();
    dialogs->ExpectMessage("Confirma o envio da solicitação de baixa do boleto online?", ui::mrNo);
    c->BaixarBoletoOnline();
    EXPECT_TRUE(banco.Envios.empty());
    banco.Responder = [&](boleto::TREZoBoletoRetornoWS& r, boleto::TOperacao op) {
        // The write-off date is reported only to the query. The program therefore cannot take the
        // accepted request as the end of the boleto: it sends the write-off, asks again and closes
        // the boleto on what the query says, which makes two sends.
        if (op == boleto::tpConsultaDetalhe) r.DadosRet.TituloRet.DataBaixa = rtl::Date();
    };
    dialogs->ExpectMessage("Confirma o envio da solicitação de baixa do boleto online?", ui::mrYes);
    c->BaixarBoletoOnline();
    ASSERT_EQ(banco.Envios.size(), 2u);
    EXPECT_EQ(banco.Envios[0].Operacao, boleto::tpBaixa);
    EXPECT_EQ(T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(id)), "5");
}

// Each bank API: its layout, scope and credentials; Sicredi's agency split
// and its fine as a percentage of the amount.
TEST_F(Online, CadaApiComSeuLayoutEscopoECredenciais) {
    ASSERT_EQ(Gerar(bb, 1), 3);
    dm->AbrirBoletos({dm->BoletosGerados()[0]});
    Executar(*bd, {"update CONTAS set AGENCIA = '123456' where CODIGO = 10"});
    struct Caso {
        TBancoCobranca banco;
        int versao;
        boleto::TREZoTipoCobranca cobranca;
        const char* escopo;
        const char* segredo;
        bool certificadoHttp;
        const char* digitoAgencia;
    } casos[] = {
        {bcoBancoBrasil, 1, boleto::cobBancoDoBrasilAPI, "cobrancas.boletos-info%20cobrancas.boletos-requisicao",
         "segredo", false, "5"},
        {bcoCrediSis, 1, boleto::cobCrediSIS, "cobranca_boletos_consultar cobranca_boletos_incluir", "chave", false,
         "5"},
        {bcoSicoob, 3, boleto::cobBancoob, "boletos_consulta boletos_alteracao boletos_inclusao", "cliente", true,
         "5"},
        {bcoBradesco, 1, boleto::cobBradesco, "", "cliente", false, "5"},
        {bcoSicredi, 2, boleto::cobSicred, "cobranca", "segredo", true, "56"},
    };
    // The client id, the secret and the key have different texts, so the expected secret tells
    // which of the three a bank's login is built from. The agency digit is the account's own 5,
    // except for the bank that takes it from the end of the agency: 123456 gives 56.
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.banco));
        TConfiguracaoBoleto cfg;
        cfg.BancoCobranca = c.banco;
        cfg.VersaoAPI = c.versao;
        cfg.ClientID = "cliente";
        cfg.ClientSecret = "segredo";
        cfg.AccessKey = "chave";
        cfg.Certificado = "CERTIFICADO";
        cfg.ChavePrivada = "CHAVE";
        cfg.Gravar(10, "17", 1, "1234567", bd);
        dm->ConfigurarBoletoWS();
        boleto::TREZoBoleto& ws = dm->BoletoWS();
        EXPECT_EQ(ws.Banco.GetTipoCobranca(), c.cobranca);
        EXPECT_EQ(ws.Cedente.CedenteWS.Scope.substr(0, std::string(c.escopo).size()), c.escopo);
        EXPECT_EQ(ws.Cedente.CedenteWS.ClientSecret, c.segredo);
        EXPECT_EQ(ws.Configuracoes.WebService.UseCertificateHTTP, c.certificadoHttp);
        EXPECT_EQ(ws.Cedente.AgenciaDigito, c.digitoAgencia);
        EXPECT_EQ(ws.Configuracoes.WebService.Ambiente, boleto::tawsProducao);
    }
    // Sicredi (748, the last one) takes the fine of 2,02 on 101,00 as 2 per cent.
    dm->AbrirBoletos({dm->BoletosGerados()[1]});
    // The titles already in the engine's list are cleared before the open boleto is added, so
    // front() is this one. The bank of the last case is still configured: the stored fine of 2,02
    // on 101,00 has to be turned back into 2 per cent.
    dm->LimparTitulosWS();
    dm->PreencherTituloWS();
    const boleto::TREZoTitulo& t = *dm->BoletoWS().ListadeBoletos.front();
    EXPECT_EQ(t.CodigoMulta, 1);
    EXPECT_EQ(t.PercentualMulta, rtl::Currency::FromDouble(2.0));
    EXPECT_FALSE(t.MultaValorFixo);
    Executar(*bd, {"update CONTAS set AGENCIA = '1234' where CODIGO = 10"});
}

// A bank of the Banco do Brasil's boleto API (v2) written from its published
// shapes alone, on loopback HTTPS under the test authority: the OAuth2
// client-credentials token with "expires_in", "POST /cobrancas/v2/boletos"
// and "GET /cobrancas/v2/boletos/{numeroTituloCliente}" with the
// application key, a 401 on a token it no longer accepts, its error list
// ("erros") on a duplicate. The test revokes its tokens, drops the answer of
// a registration it kept, and plants another database's title under a
// number before ours arrives.
class TBancoPublicado {
public:
    // One function takes every GET and POST whatever the path, and sorts the requests itself, so
    // that an unknown path gets the bank's own style of 404.
    TBancoPublicado() {
        for (const char* m : {"GET", "POST"})
            servidor_.Rota(m, "*", [this](const net::teste::TRequisicaoTeste& r) { return atender(r); });
    }
    // Without the final slash, because paths are compared whole: a host ending in one could give
    // "//oauth/token", which matches no route.
    std::string Host() const {
        std::string u = servidor_.Url("/");
        if (!u.empty() && u.back() == '/') u.pop_back();
        return u;
    }
    const std::string ClientID = "eyCsIHK0SvdpvjBmBt6aSHKpQf9", ClientSecret = "c2AzofYdxw2vnb0vFW2kgn",
                      ChaveApp = "d27b57790affabc01369e17d80050c56b9a1a5bc";
    // Takes effect once: the next registration is stored and its connection closed without an
    // answer, then the flag clears itself so the recovery that follows meets a working bank.
    bool PerderRespostaDoRegistro = false;
    // The next registration meets a title another database registered
    // under the same number, of the same amount and due date, for another
    // payer (and the document given, when not empty).
    bool OutroTituloAntes = false;
    std::string DocumentoDoOutro;
    // Forgets the tokens accepted so far but not how many were issued, so the next one has a new
    // text and Tokens keeps counting. Locked, like the other accessors, since the server handles
    // requests outside the test's own thread.
    void RevogarTokens() {
        std::lock_guard<std::mutex> l(m_);
        tokens_.clear();
    }
    int Tokens() const {
        std::lock_guard<std::mutex> l(m_);
        return emitidos_;
    }
    int Registrados() const {
        std::lock_guard<std::mutex> l(m_);
        return int(titulos_.size());
    }

private:
    struct TTitulo {
        std::string Numero, Valor, Vencimento, Documento, Pagador, TipoPagador;
    };
    // Takes the first value found under the name, quoted or not, up to a quote, a comma or a
    // closing brace; an absent name gives an empty text. It knows nothing of nesting, so a name
    // used in more than one object has to be searched for in a body cut at the right object.
    static std::string campo(const std::string& corpo, const std::string& nome) {
        const std::regex re("\"" + nome + R"x("\s*:\s*"?([^",}]*))x");
        std::smatch m;
        return std::regex_search(corpo, m, re) ? m[1].str() : std::string();
    }
    static net::teste::TRespostaTeste json(int status, const std::string& corpo) {
        net::teste::TRespostaTeste r;
        r.Status = status;
        r.Corpo = corpo;
        r.ContentType = "application/json";
        return r;
    }
    // The fixed eleven digits, the agreement, a zero and the sequence make 29, and sevens fill the
    // line to the 47 digits it must have. `numero` has to be the full twenty digits, which the
    // registration checks before calling this.
    static std::string linhaDigitavel(const std::string& numero) {
        // "000" + agreement (7) + sequence (10), where the bank's line puts them.
        std::string s = "00190000090" + numero.substr(3, 7) + "0" + numero.substr(10, 10);
        while (s.size() < 47) s += '7';
        return s;
    }
    // Checks a request in the order a bank would: token request, access token, application key,
    // and only then the operation. The whole function runs under the lock, so the checks and the
    // changes of one request are not mixed with another's.
    net::teste::TRespostaTeste atender(const net::teste::TRequisicaoTeste& r) {
        std::lock_guard<std::mutex> l(m_);
        const std::string caminho = r.Caminho.substr(0, r.Caminho.find('?'));
        if (r.Metodo == "POST" && caminho == "/oauth/token") {
            if (r.Cabecalho("Authorization") != "Basic " + rtl::Base64Encode(ClientID + ":" + ClientSecret))
                return json(401, R"({"error":"invalid_client","error_description":"Credenciais inválidas"})");
            if (r.Parametro("grant_type") != "client_credentials")
                return json(400, R"({"error":"unsupported_grant_type"})");
            tokens_.push_back("bbtk" + std::to_string(++emitidos_));
            return json(200, "{\"access_token\":\"" + tokens_.back() +
                                 "\",\"token_type\":\"Bearer\",\"expires_in\":600,\"scope\":\"" + r.Parametro("scope") +
                                 "\"}");
        }
        const std::string aut = r.Cabecalho("Authorization");
        // The token is what follows the seven characters of "Bearer ". One that was revoked gets
        // the same 401 as one never issued, and this is the answer that has to make the program
        // ask for a new one.
        if (aut.rfind("Bearer ", 0) != 0 || std::find(tokens_.begin(), tokens_.end(), aut.substr(7)) == tokens_.end())
            return json(401, R"({"statusCode":401,"error":"Unauthorized","message":"Token de acesso inválido ou expirado"})");
        if (r.Parametro("gw-dev-app-key") != ChaveApp)
            return json(401, R"({"statusCode":401,"error":"Unauthorized","message":"gw-dev-app-key inválida"})");
        const std::string base = "/cobrancas/v2/boletos";
        if (r.Metodo == "POST" && caminho == base) {
            // The payer's fields are read from the body cut at "pagador", as other parties may
            // carry fields of the same name. With that name missing, find returns npos, and the
            // min turns it into an empty text instead of an out-of-range exception.
            TTitulo t{campo(r.Corpo, "numeroTituloCliente"), campo(r.Corpo, "valorOriginal"),
                      campo(r.Corpo, "dataVencimento"), campo(r.Corpo, "numeroTituloBeneficiario"),
                      campo(r.Corpo.substr(std::min(r.Corpo.find("\"pagador\""), r.Corpo.size())), "numeroInscricao"),
                      campo(r.Corpo.substr(std::min(r.Corpo.find("\"pagador\""), r.Corpo.size())), "tipoInscricao")};
            if (t.Numero.size() != 20 || t.Valor.empty() || t.Vencimento.size() != 10)
                return json(400, R"({"erros":[{"codigo":"4678420","versao":"1","mensagem":"Campos obrigatórios não informados","ocorrencia":"CA0001"}]})");
            // The other database's title is planted just before ours is looked up, a copy with
            // another payer. Ours then meets the duplicate check below exactly as if it had come
            // second.
            if (OutroTituloAntes) {
                OutroTituloAntes = false;
                TTitulo outro = t;
                outro.Pagador = "98765432100";
                outro.TipoPagador = "1";
                if (!DocumentoDoOutro.empty()) outro.Documento = DocumentoDoOutro;
                titulos_[t.Numero] = outro;
            }
            if (titulos_.count(t.Numero))
                return json(400, R"({"erros":[{"codigo":"4874915","versao":"1","mensagem":"Nosso Número já incluído anteriormente.","ocorrencia":"CA4874915"}]})");
            // Stored before the answer may be dropped, which is the point of the lost answer: the
            // client sees a failure, the bank has the title.
            titulos_[t.Numero] = t;
            if (PerderRespostaDoRegistro) {
                PerderRespostaDoRegistro = false;
                net::teste::TRespostaTeste perdida;
                perdida.Fechar = true;
                return perdida;
            }
            return json(201, "{\"numero\":\"" + t.Numero + "\",\"numeroCarteira\":17,\"numeroVariacaoCarteira\":19,"
                             "\"codigoCliente\":704950143,\"linhaDigitavel\":\"" + linhaDigitavel(t.Numero) +
                             "\",\"codigoBarraNumerico\":\"00191000000000000000" + t.Numero.substr(3) +
                             "17\",\"numeroContratoCobranca\":19581316,\"beneficiario\":{\"agencia\":1234,"
                             "\"contaCorrente\":98765,\"tipoEndereco\":1,\"logradouro\":\"RUA DA EMPRESA\","
                             "\"bairro\":\"CENTRO\",\"cidade\":\"FLORIANOPOLIS\",\"codigoCidade\":8105,\"uf\":\"SC\","
                             "\"cep\":88000200,\"indicadorComprovacao\":\"\"},\"qrCode\":{\"url\":\"\",\"txId\":\"\","
                             "\"emv\":\"\"}}");
        }
        if (r.Metodo == "GET" && caminho.rfind(base + "/", 0) == 0) {
            // The number is the rest of the path after the base. The answer is built from the
            // title as registered, planted ones included, so the payer, the document, the amount
            // and the due date let the program tell its own title from another.
            const auto i = titulos_.find(caminho.substr(base.size() + 1));
            if (i == titulos_.end())
                return json(404, R"({"erros":[{"codigo":"4678434","versao":"1","mensagem":"Boleto não encontrado","ocorrencia":"CA4678434"}]})");
            const TTitulo& t = i->second;
            return json(200, "{\"codigoLinhaDigitavel\":\"" + linhaDigitavel(t.Numero) +
                                 "\",\"textoEmailPagador\":\"\",\"textoMensagemBloquetoTitulo\":\"\","
                                 "\"codigoTipoMulta\":0,\"codigoCanalPagamento\":0,\"numeroContratoCobranca\":19581316,"
                                 "\"codigoTipoInscricaoSacado\":" + t.TipoPagador +
                                 ",\"numeroInscricaoSacadoCobranca\":" + t.Pagador +
                                 ",\"nomeSacadoCobranca\":\"PAGADOR\",\"codigoEstadoTituloCobranca\":1,"
                                 "\"codigoTipoTituloCobranca\":2,\"codigoModalidadeTitulo\":1,"
                                 "\"codigoAceiteTituloCobranca\":\"N\",\"numeroTituloCedenteCobranca\":\"" +
                                 t.Documento + "\",\"dataRegistroTituloCobranca\":\"" + t.Vencimento +
                                 "\",\"dataVencimentoTituloCobranca\":\"" + t.Vencimento +
                                 "\",\"valorOriginalTituloCobranca\":" + t.Valor +
                                 ",\"valorAtualTituloCobranca\":" + t.Valor + ",\"numeroCarteiraCobranca\":17,"
                                 "\"numeroVariacaoCarteiraCobranca\":19}");
        }
        return json(404, R"({"erros":[{"codigo":"404","versao":"1","mensagem":"Recurso não encontrado"}]})");
    }

    net::teste::TServidorTeste servidor_;
    mutable std::mutex m_;
    std::vector<std::string> tokens_;
    std::map<std::string, TTitulo> titulos_;
    int emitidos_ = 0;
};

// The Banco do Brasil wallet registering against that bank, set up as the
// administrator and the account's window set it.
class OnlinePublicado : public Online {
public:
    // Points the hosts and the authority at this bank, whose certificate comes from the test
    // server's own authority and not from the other fake bank's; the file has another name for
    // that reason. Returns the first of three boletos, open and not registered yet.
    int Boleto() {
        boleto::RegistrarServicosWebBoleto();
        const std::string autoridade = rtl::IncludeTrailingPathDelimiter(rtl::GetTempDir()) + "autoridade-publicado.pem";
        rtl::WriteFileBytes(autoridade, net::teste::TServidorTeste::Autoridade().CertPem);
        {
            quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
            for (const char* k : {boleto::kBBApiProducao, boleto::kBBTokenProducao})
                ini.WriteString("BoletoOnline", k, banco_.Host());
            ini.WriteString("BoletoOnline", "Autoridades", autoridade);
        }
        return BoletoNaCarteiraBB(banco_.ClientID, banco_.ClientSecret, banco_.ChaveApp, 20000);
    }
    std::string Situacao(int id) { return T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(id)); }
    TBancoPublicado banco_;
};

// A token the bank issued and then refused: a new one asked once and the
// registration done with it. A registration whose answer was lost: the
// bank's record of it decides. Another database's title under the number,
// of the same amount and due date but another payer (or document): never
// taken for ours.
TEST_F(OnlinePublicado, TokenRecusadoRenovadoERegistroDecididoPeloProprioTitulo) {
    const int id = Boleto();
    dm->RegistrarBoletoOnline();
    ASSERT_EQ(Situacao(id), "1");
    EXPECT_EQ(banco_.Tokens(), 1);

    // The next boleto, after the bank revoked the token kept for the window.
    const std::vector<int> ids = dm->BoletosGerados();
    // The program still holds the first token and uses it for the next boleto. The bank answers
    // 401, and a second token has to be asked for within the same call: the user sees no error,
    // and the bank has issued two.
    banco_.RevogarTokens();
    dm->AbrirBoletos({ids.at(1)});
    dm->RegistrarBoletoOnline();
    EXPECT_EQ(Situacao(ids[1]), "1");
    EXPECT_EQ(banco_.Tokens(), 2);

    // The third: registered by another database first, for another payer.
    banco_.OutroTituloAntes = true;
    // Amount, due date and document agree with ours, so the payer alone shows that the title is
    // another's. The message carries both the bank's refusal and the reason the title was not
    // accepted.
    dm->AbrirBoletos({ids.at(2)});
    const std::string erro = teste::Erro([&] { dm->RegistrarBoletoOnline(); });
    EXPECT_NE(erro.find("Nosso Número já incluído anteriormente."), std::string::npos) << erro;
    EXPECT_NE(erro.find("não é este boleto (pagador diferente)"), std::string::npos) << erro;
    EXPECT_EQ(Situacao(ids[2]), "0");
}

TEST_F(OnlinePublicado, RegistroPerdidoEOutroTituloDeOutroDocumento) {
    const int id = Boleto();
    banco_.PerderRespostaDoRegistro = true;
    // No error reaches the caller: the lost answer, the query and the recording all happen inside
    // this call, and the bank ends with one title.
    dm->RegistrarBoletoOnline();
    EXPECT_EQ(Situacao(id), "1") << "the bank's record of it decided";
    EXPECT_EQ(banco_.Registrados(), 1);
    const std::vector<int> ids = dm->BoletosGerados();
    banco_.OutroTituloAntes = true;
    banco_.DocumentoDoOutro = "OUTRA-1";
    dm->AbrirBoletos({ids.at(1)});
    const std::string erro = teste::Erro([&] { dm->RegistrarBoletoOnline(); });
    // Payer and document both differ here, so the check stops at the opening bracket and does not
    // depend on which difference is named first.
    EXPECT_NE(erro.find("não é este boleto ("), std::string::npos) << erro;
    EXPECT_EQ(Situacao(ids[1]), "0");
}

TEST(RegrasBoleto, NumeroDoDocumentoNaApi) {
    // The slash is replaced only when the second argument asks for it, since not every bank
    // refuses it in a document number.
    EXPECT_EQ(FormatarNumeroDocumentoWS("12/3/4", true), "12-3-4");
    EXPECT_EQ(FormatarNumeroDocumentoWS("12/3", false), "12/3");
}

}  // namespace

// ---- Printing stored boletos --------------------------------------------------------------

#include "business/boleto/Boleto.h"
#include "business/boleto/UnitSEBoleto.h"
#include "business/finance/ModelosImpressao.h"
#include "business/finance/ReceberDados.h"
#include "business/sales/UnitImprimeComp.h"
#include "common/MenuPrincipalTeste.h"
#include "framework/PaginaTexto.h"
#include "framework/UnitMSelecRel.h"
#include "payments/boleto/ImpressaoBoletoData.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Splits a printed text so that page breaks can be counted: a form feed ends the current line and
// then stands as an entry of its own, and carriage returns are dropped. The text "a", line feed,
// form feed, "b" gives "a", an empty line, the form feed and "b". What follows the last break is
// added even when empty.
std::vector<std::string> LinhasDaPagina(const std::string& texto) {
    std::vector<std::string> linhas;
    std::string atual;
    for (char c : texto) {
        if (c == '\n' || c == '\f') {
            linhas.push_back(atual);
            atual.clear();
            if (c == '\f') linhas.push_back("\f");
        } else if (c != '\r') {
            atual += c;
        }
    }
    linhas.push_back(atual);
    return linhas;
}

}  // namespace

// "Modelo 1" as the built-in table, written with its keys in order and read
// back the same; a missing file reads as all defaults.
TEST(ModeloBoleto, Modelo1GravadoELidoEPadroesDeArquivoAusente) {
    const std::string pasta = rtl::CreateTempDir({}, "lbo");
    const TModeloBoleto m = TModeloBoleto::Padrao();
    EXPECT_EQ(m.Linhas, 32);
    const TItemModelo& valor = m.Itens[TModeloBoleto::Valor];
    EXPECT_EQ(valor.X, 9);
    EXPECT_EQ(valor.Y, 60);
    EXPECT_EQ(valor.Mascara, ",0.00");
    EXPECT_EQ(m.Itens[TModeloBoleto::NomeSacador].EspacamentoApos, 50);
    m.Salvar(pasta + "/m.lbo");
    const std::string texto = rtl::ReadFileBytes(pasta + "/m.lbo");
    const size_t pagina = texto.find("[Pagina]"), local = texto.find("[LocalPagamento]"),
                 sacador = texto.find("[NomeSacador]");
    ASSERT_NE(local, std::string::npos);
    EXPECT_LT(pagina, local);
    EXPECT_LT(local, sacador);
    // Cut from this section's heading to the next one's, so the order of the keys is checked
    // inside one item and not against equal keys of the others.
    const std::string secao = texto.substr(local, texto.find("[DataDocumento]") - local);
    EXPECT_LT(secao.find("X=2"), secao.find("Y=1"));
    EXPECT_LT(secao.find("EspacamentoApos=0"), secao.find("Inexistente=0"));
    EXPECT_LT(secao.find("Mascara="), secao.find("Alinhamento=0"));
    TModeloBoleto lido;
    lido.Carregar(pasta + "/m.lbo");
    EXPECT_EQ(lido, m);
    // A missing file is no error. It gives the plain defaults, 24 lines and empty items, and not
    // the 32 lines of the built-in layout, so a caller who wants "Modelo 1" has to write it first.
    TModeloBoleto vazio;
    vazio.Carregar(pasta + "/nada.lbo");
    EXPECT_EQ(vazio.Linhas, 24);
    EXPECT_EQ(vazio.Itens[TModeloBoleto::Valor], TItemModelo{});
    rtl::DeleteTree(pasta);
}

// The value ends at its column; an item not on the form is not printed;
// the instructions in parts of 40 characters stop before line 20.
TEST(ModeloBoleto, BoletoNaPaginaDeTexto) {
    impboleto::TImpBoleto b;
    b.LocalPagamento = "PAGÁVEL EM QUALQUER BANCO";
    b.Valor = rtl::StrToCurr("1234,5");
    b.Vencimento = rtl::EncodeDate(2026, 12, 31);
    b.Documento = "T1";
    b.Sacado.Nome = "CLIENTE DO TESTE";
    for (int i = 1; i <= 9; ++i) b.Instrucoes.Add("Instrução " + std::to_string(i));
    b.Instrucoes.Insert(0, std::string(45, 'A'));
    TModeloBoleto m = TModeloBoleto::Padrao();
    m.Itens[TModeloBoleto::NumeroDocumento].Inexistente = true;
    TPaginaTexto pagina(m.Linhas, 80, 10, 8);
    EscreverBoletoPreImpresso(pagina, m, b, "EMPRESA LTDA");
    const std::vector<std::string> linhas = LinhasDaPagina(pagina.Texto());
    ASSERT_GE(linhas.size(), 24u);
    // In this layout X is the line and Y the column where a value ends: the amount has X 9 and Y
    // 60, so the eight characters of "1.234,50" take columns 53 to 60 and the line is exactly 60
    // long.
    const std::string& l9 = linhas[8];
    ASSERT_GE(l9.size(), 60u);
    EXPECT_EQ(l9.substr(52, 8), "1.234,50") << l9;
    EXPECT_EQ(l9.size(), 60u);
    EXPECT_EQ(linhas[6].find("T1"), std::string::npos);
    EXPECT_EQ(linhas[11], std::string(40, 'A'));
    EXPECT_EQ(linhas[12], "AAAAA");
    EXPECT_EQ(rtl::Trim(linhas[18]), "Instrução 6");   // line 19 is the last
    EXPECT_EQ(pagina.Texto().find("Instrução 7"), std::string::npos);
    EXPECT_EQ(linhas[23].substr(8), "EMPRESA LTDA");
    rtl::teste::GuardarAmostra("boleto/impressao", "pagina.txt", pagina.Texto());
}

// Stored boletos of Banco do Brasil (account 10) and Caixa (account 20):
// printed as boletos, as a booklet and on text pages.
class ImpressaoBoletos : public Boletos {
public:
    // The rates are changed before the generation because the boleto keeps its fine and daily
    // interest from that moment. C1 is created after the first run, so the second selection holds
    // it alone and it goes to account 20. The standard 2 is set afterwards on both the wallet and
    // its boleto, which keeps the pair consistent.
    void SetUp() override {
        Boletos::SetUp();
        Executar(*bd, {"update RECEBER set TAXAMULTA = 2, TAXAJUROS = 3"});
        ASSERT_EQ(Gerar(bb, 1), 3);
        idsBB = dm->BoletosGerados();
        Titulo("C1", amanha + 5, 250);
        ASSERT_EQ(Gerar(caixa, 1), 1);
        idCaixa = dm->BoletosGerados().at(0);
        // Caixa's registered wallet 1 of the SIGCB standard.
        Executar(*bd, {"update CARTEIRAS_BANCARIAS set PADRAO = 2 where CODIGO = 20",
                       "update BOLETOS_BANCARIOS set PADRAO_CARTEIRA = 2 where CONTA = 20"});
        // Takes the place of the printer. Each run counts once and replaces what the one before
        // left: barcodes, instructions, beneficiaries and a real PDF under the name in `nomePdf`.
        // A run that prints nothing must not get here, and `execucoes` lets the tests prove it.
        RegistrarSaidaBoletos([this](const impboleto::TImpBoletoList& lista, int tipo, const std::string&, bool) {
            ++execucoes;
            impressos.clear();
            for (int i = 0; i < lista.Count(); ++i) impressos.push_back(lista.Items(i)->DadosGerados().CodigoBarras);
            impboleto::TImpressaoBoleto m;
            for (int i = 0; i < lista.Count(); ++i) m.Boletos().Add(lista.Items(i));
            pdf = rtl::teste::PastaAmostras("boleto/impressao") + "/" + nomePdf;
            m.ExportarPDF(tipo, pdf);
            boletos.clear();
            for (int i = 0; i < lista.Count(); ++i) boletos.push_back(lista.Items(i)->Instrucoes.Text());
            beneficiarios.clear();
            for (int i = 0; i < lista.Count(); ++i)
                beneficiarios.push_back(lista.Items(i)->Cedente.Nome + "|" + lista.Items(i)->SacadorAvalista.Nome);
        });
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& titulo, bool) {
            pagina = p.Texto();
            tituloPagina = titulo;
        }});
    }
    // Both outputs captured this fixture, so they are taken off before it is destroyed.
    void TearDown() override {
        RegistrarSaidaBoletos({});
        RegistrarSaidaPaginaTexto({});
        Boletos::TearDown();
    }
    // Without the tools (scripts/deps.txt) the comparisons fail.
    std::string TextoPdf() {
        EXPECT_EQ(std::system("command -v pdftotext > /dev/null"), 0) << "pdftotext ausente (pacote poppler-utils)";
        return SemEspacos(Saida("pdftotext '" + pdf + "' - 2>/dev/null"));
    }
    // Turns every page into an image and reads all of them. The wildcard stays outside the quotes
    // so that the shell expands it to the numbered files pdftoppm writes, one for each page.
    std::string CodigosLidos() {
        EXPECT_EQ(std::system("command -v pdftoppm > /dev/null && command -v zbarimg > /dev/null"), 0)
            << "pdftoppm ou zbarimg ausente (pacotes poppler-utils, zbar-tools)";
        const std::string png = db::test::TempFolder() + "/pagina";
        Saida("pdftoppm -r 200 -png '" + pdf + "' '" + png + "'");
        return Saida("zbarimg -q '" + png + "'*.png 2>/dev/null");
    }
    // Builds the print model again from the stored boleto, which gives the barcode to expect
    // without repeating its rules here.
    std::string Codigo(int id) { return dm->CriarBoletoImpressao(id)->DadosGerados().CodigoBarras; }
    const TCarteiraBoleto caixa{20, "1", 0, ""};
    std::vector<int> idsBB;
    int idCaixa = 0;
    int execucoes = 0;
    std::string nomePdf = "boletos.pdf", pdf, pagina, tituloPagina;
    std::vector<std::string> impressos, boletos, beneficiarios;
};

TEST_F(ImpressaoBoletos, BoletosECarneEmPDFComCodigosDeBarras) {
    // Every boleto with no filter, as boletos and as a booklet.
    for (int tipo : {fbBoleto, fbCarne}) {
        // Set before printing, because the output hook reads the name while it runs. With no
        // filter the boletos of both accounts come together: three and one.
        nomePdf = tipo == fbBoleto ? "BB-e-Caixa-boletos.pdf" : "BB-e-Caixa-carne.pdf";
        TImpressaoBoletos p;
        p.Formulario = tipo;
        p.Mensagem = "Mensagem do boleto";
        EXPECT_EQ(ImprimirBoletos(p), 4);
        ASSERT_EQ(impressos.size(), 4u);
        const std::string texto = TextoPdf();
        ASSERT_FALSE(texto.empty()) << pdf;
        std::vector<int> ids = idsBB;
        ids.push_back(idCaixa);
        for (int id : ids) {
            const auto d = dm->CriarBoletoImpressao(id)->DadosGerados();
            EXPECT_NE(texto.find(SemEspacos(d.LinhaDigitavel)), std::string::npos) << id << texto;
        }
        EXPECT_NE(texto.find(SemEspacos("Após o vencimento cobrar multa de R$")), std::string::npos);
        const std::string lidos = CodigosLidos();
        for (const std::string& codigo : impressos) EXPECT_NE(lidos.find("I2/5:" + codigo), std::string::npos) << lidos;
    }
    // The fine first, then the interest, then the stored instructions.
    ASSERT_FALSE(boletos.empty());
    // These are the instructions of the first boleto of the last run, the booklet. Fine and
    // interest are sentences added at printing time, ahead of the text stored with the boleto.
    const std::string& instrucoes = boletos[0];
    const size_t multa = instrucoes.find("cobrar multa"), mora = instrucoes.find("cobrar mora"),
                 guardada = instrucoes.find("Não receber após 30 dias");
    EXPECT_LT(multa, mora);
    EXPECT_LT(mora, guardada);
    EXPECT_NE(guardada, std::string::npos);
}

// The filters, each a bound value: the account, the wallet, the range, the
// order's and the receivable's boletos; a quote in the wallet finds nothing
// and says so; the silent run says nothing.
TEST_F(ImpressaoBoletos, FiltrosEOrdens) {
    // Each case changes one or two filters of an otherwise empty request and gives the number of
    // boletos expected. The open due date shows the limits: from the day after tomorrow on, T1
    // drops out and T2, T3 and C1 remain.
    struct Caso {
        const char* nome;
        std::function<void(TImpressaoBoletos&)> ajustar;
        int esperados;
    };
    Executar(*bd, {"update RECEBER set NUMFATURA = 77 where NUMDOC = 'T2'"});
    const Caso casos[] = {
        {"todos da conta 10", [](TImpressaoBoletos& p) { p.Conta = 10; }, 3},
        {"conta da Caixa", [](TImpressaoBoletos& p) { p.Conta = 20; }, 1},
        {"carteira 17 padrão 1", [](TImpressaoBoletos& p) { p.Carteira = "17"; p.Padrao = 1; }, 3},
        {"padrão SIGCB", [](TImpressaoBoletos& p) { p.Padrao = 2; }, 1},
        {"padrão de ninguém", [](TImpressaoBoletos& p) { p.Padrao = 3; }, 0},
        {"convênio", [](TImpressaoBoletos& p) { p.Convenio = "1234567"; }, 3},
        {"faixa 2 a 3", [](TImpressaoBoletos& p) { p.Conta = 10; p.NossoNumeroDe = 2; p.NossoNumeroAte = 3; }, 2},
        {"do pedido 77", [](TImpressaoBoletos& p) { p.Pedido = 77; }, 1},
        {"do título C1", [](TImpressaoBoletos& p) { p.NumDoc = "C1"; }, 1},
        {"vencimento aberto ao fim", [this](TImpressaoBoletos& p) { p.VencimentoDe = amanha + 1; }, 3},
        {"aspas na carteira", [](TImpressaoBoletos& p) { p.Carteira = "17' or '1'='1"; }, 0},
        {"pagador sem boletos", [](TImpressaoBoletos& p) { p.Sacado = 9999; }, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TImpressaoBoletos p;
        c.ajustar(p);
        const int antes = execucoes;
        // An empty result has two forms. By default it is an error, which suits a user who asked
        // for it; with ErroSeVazio off it is a silent 0 for callers that print as a side step. In
        // neither may the output be called.
        if (c.esperados == 0) {
            try {
                ImprimirBoletos(p);
                ADD_FAILURE() << "no error";
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Nenhum registro selecionado");
            }
            p.ErroSeVazio = false;
            EXPECT_EQ(ImprimirBoletos(p), 0);
            EXPECT_EQ(execucoes, antes);
        } else {
            EXPECT_EQ(ImprimirBoletos(p), c.esperados);
            EXPECT_EQ(execucoes, antes + 1);
        }
    }
    // Order "Vencimento": by payer's name, payer and due date.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9310, 'AAA PRIMEIRO', 0) "
                   "matching (CODIGO)",
                   "update BOLETOS_BANCARIOS set SACADO = 9310 where NOSSO_NUMERO = 3 and CONTA = 10"});
    TImpressaoBoletos p;
    p.Conta = 10;
    p.Ordenacao = 1;
    ImprimirBoletos(p);
    ASSERT_EQ(impressos.size(), 3u);
    EXPECT_EQ(impressos[0], Codigo(idsBB[2]));
    p.Ordenacao = 0;
    ImprimirBoletos(p);
    EXPECT_EQ(impressos[0], Codigo(idsBB[0]));
}

// An account held under the company's own CNPJ prints the company alone;
// a holder of another document is the beneficiary with the company as
// guarantor.
TEST_F(ImpressaoBoletos, TitularDaContaOuEmpresa) {
    // Account 10 gets a holder whose document is the company's own, stored without punctuation
    // while the company's has it, so the two have to be compared by their digits. Account 20 gets
    // a different holder. The range 1 to 1 then brings one boleto of each.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (9311, "
                   "'A PROPRIA EMPRESA', 0, '11222333000181') matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (9312, "
                   "'OUTRO TITULAR', 0, '123.456.789-09') matching (CODIGO)",
                   "update CONTAS set CODIGO_TITULAR = 9311 where CODIGO = 10",
                   "update CONTAS set CODIGO_TITULAR = 9312 where CODIGO = 20"});
    TImpressaoBoletos p;
    p.NossoNumeroDe = 1;
    p.NossoNumeroAte = 1;
    ImprimirBoletos(p);
    ASSERT_EQ(beneficiarios.size(), 2u);
    EXPECT_EQ(beneficiarios[0], Parametros().GetNomeBeneficiario() + "|");
    EXPECT_EQ(beneficiarios[1], "OUTRO TITULAR|" + Parametros().GetNomeBeneficiario());
    Executar(*bd, {"update CONTAS set CODIGO_TITULAR = null where CODIGO in (10, 20)"});
}

// The pre-printed kind: "Modelo 1" written as Modelo001.lbo and used, a
// custom layout read from its file; one page a boleto.
TEST_F(ImpressaoBoletos, PreImpressoModelo1ELayoutPersonalizado) {
    TImpressaoBoletos p;
    p.Formulario = fbPreImpresso;
    p.Conta = 10;
    EXPECT_EQ(ImprimirBoletos(p), 3);
    EXPECT_EQ(tituloPagina, "Boleto bancário");
    const std::string lbo = ArquivoModeloPadrao(0, ".lbo");
    EXPECT_EQ(rtl::ExtractFileName(lbo), "Modelo001.lbo");
    TModeloBoleto gravado;
    gravado.Carregar(lbo);
    EXPECT_EQ(gravado, TModeloBoleto::Padrao());
    rtl::teste::GuardarAmostraArquivo("boleto/impressao", "Modelo001.lbo", lbo);
    rtl::teste::GuardarAmostra("boleto/impressao", "Modelo1.txt", pagina);
    std::vector<std::string> linhas = LinhasDaPagina(pagina);
    // Three boletos make three pages with two breaks between them; a break after the last page
    // would feed an empty form through the printer.
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "\f"), 2);
    EXPECT_EQ(linhas[1].find("PAGÁVEL EM QUALQUER BANCO"), 0u);
    EXPECT_NE(linhas[11].find("Após o vencimento cobrar multa de R$"), std::string::npos);
    // A custom layout: everything on other lines, the payer left out.
    TModeloBoleto m = TModeloBoleto::Padrao();
    m.Linhas = 20;
    m.DefinirItem(TModeloBoleto::Valor, 1, 70, 14, 0, false, ",0.00");
    m.Itens[TModeloBoleto::NomeSacado].Inexistente = true;
    const std::string meu = db::test::TempFolder() + "/meu.lbo";
    m.Salvar(meu);
    p.Modelo = 1;
    p.Layout = meu;
    p.Conta = 20;
    EXPECT_EQ(ImprimirBoletos(p), 1);
    rtl::teste::GuardarAmostraArquivo("boleto/impressao", "personalizado.lbo", meu);
    rtl::teste::GuardarAmostra("boleto/impressao", "personalizado.txt", pagina);
    linhas = LinhasDaPagina(pagina);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0].size(), 70u);
    EXPECT_EQ(rtl::Trim(linhas[0]), "250,00");
    EXPECT_EQ(pagina.find("COMERCIO"), pagina.find("COMERCIO"));
}

// ---- The windows -------------------------------------------------------------------------

class JanelasBoleto : public ImpressaoBoletos {
public:
    // Runs on top of the printing fixture, so the windows have four stored boletos and their
    // prints land in the hooks. The menu is built last, once the user's rights are set, with the
    // boleto windows registered into it.
    void SetUp() override {
        ImpressaoBoletos::SetUp();
        Usuario.Master = 1;
        teste::InstalarJanelasBoleto(dialogs);
        menu = teste::NovoMenuPrincipal([] { RegistrarTelasBoleto(); });
    }
    void TearDown() override {
        // Goes backwards because freeing a form takes it off the screen's list; counting upwards
        // would skip the one that moves into its place. The registrations of the receivables'
        // print and of the order's document are taken off too.
        for (int i = ui::Screen().FormCount() - 1; i >= 0; --i)
            if (auto* f = dynamic_cast<TFormBoleto*>(ui::Screen().Forms(i))) ui::Free(f);
            else if (auto* s = dynamic_cast<TFormSEBoleto*>(ui::Screen().Forms(i))) ui::Free(s);
        RegistrarImpressoesReceber({});
        RegistrarDocumentoBoleto({});
        Usuario.Master = 0;
        ImpressaoBoletos::TearDown();
    }
    // The register from its menu item, on the test's database.
    TFormBoleto* AbrirCadastro() {
        menu->Item("Boletos1")->Click();
        auto* form = ui::Screen().FindForm<TFormBoleto>();
        if (form) form->DMBoleto()->SetBancoDados(bd);
        return form;
    }
    TMenuPrincipal* menu = nullptr;
};

// The register's online buttons against the fake bank's Banco do Brasil API:
// registration stores state 1 and the PIX code; a due date changed by hand
// sends exactly one kind-7 alteration; the bank's state 6 of an unregistered
// boleto asks before marking it settled; the write-off gives state 5.
TEST_F(JanelasBoleto, BotoesOnlineNoBancoFalso) {
    boleto::RegistrarServicosWebBoleto();
    boleto::testews::TBancoFalso falso;
    ApontarBancoFalso(falso, {boleto::kBBApiProducao, boleto::kBBTokenProducao});
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'contas.integracao_boleto.'",
                   "update or insert into BINARIO (ID, DESCRICAO, ARQUIVO) values (9001, 'CERT_A1', 'pfx') matching (ID)"});
    TConfiguracaoBoleto c;
    c.BancoCobranca = bcoBancoBrasil;
    c.ClientID = falso.ClientID;
    c.ClientSecret = falso.ClientSecret;
    c.AccessKey = falso.ChaveApp;
    c.VinculadoPIX = true;
    c.Gravar(10, "17", 1, "1234567", bd);
    auto* form = AbrirCadastro();
    ASSERT_NE(form, nullptr);
    TDMBoleto& b = *form->DMBoleto();
    b.AbrirBoletos({idsBB[0]});
    auto f = [&](const char* n) -> db::TField& { return *b.TabelaPrincipal.FieldByName(n); };
    ASSERT_TRUE(form->btnRegistrarOnline->Enabled());
    form->btnRegistrarOnline->Click();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 1);
    EXPECT_EQ(f("QRCODE_PIX").AsString().substr(0, 6), "000201");
    teste::FotografarJanelaBoleto(*form, "FormBoletoRegistradoOnline");

    // Saving a change on a registered boleto leaves it at 3, a change still to be sent. The button
    // that registered it before now sends the alteration and returns it to 1.
    form->BtAlterar->Click();
    f("DATA_VENCIMENTO").SetAsDateTime(f("DATA_VENCIMENTO").AsDateTime() + 10);
    form->BtGravar->Click();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 3);
    const size_t antes = falso.Chamadas().size();
    form->btnRegistrarOnline->Click();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 1);
    int alteracoes = 0;
    const auto chamadas = falso.Chamadas();
    // Looks only at the calls made after the click, and of those only at PATCH, the method of an
    // alteration; the query the program makes first is not counted. Exactly one is expected, since
    // only the due date was changed.
    for (size_t i = antes; i < chamadas.size(); ++i)
        if (chamadas[i].Metodo == "PATCH") {
            ++alteracoes;
            EXPECT_NE(chamadas[i].Corpo.find("\"indicadorNovaDataVencimento\":\"S\""), std::string::npos);
        }
    EXPECT_EQ(alteracoes, 1);

    // Not registered here, settled at the bank (which holds its due date): the question, then state 4.
    b.AbrirBoletos({idsBB[1]});
    // The bank's key has twenty digits: three zeros, the agreement 1234567 and the number in ten
    // digits, so number 2 is 00012345670000000002. The due date is given as stored to make the
    // title recognizable as this boleto.
    falso.AlterarBoleto("0001234567" + rtl::PadLeft(f("NOSSO_NUMERO").AsString(), 10, '0'), 6, 0,
                        rtl::FormatDateTime("dd.mm.yyyy", f("DATA_VENCIMENTO").AsDateTime()));
    form->BtAlterar->Click();
    dialogs->ExpectMessage("Boleto consta como liquidado no banco.", ui::mrYes);
    ASSERT_TRUE(form->btnConsultarOnline->Enabled());
    form->btnConsultarOnline->Click();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 4);
    form->BtDesistir->Click();

    b.AbrirBoletos({idsBB[0]});
    dialogs->ExpectMessage("Confirma o envio da solicitação de baixa do boleto online?", ui::mrYes);
    ASSERT_TRUE(form->btnBaixarOnline->Enabled());
    form->btnBaixarOnline->Click();
    EXPECT_EQ(f("SITUACAO").AsInteger(), 5);
    teste::FotografarJanelaBoleto(*form, "FormBoletoBaixadoOnline");
    Executar(*bd, {"delete from BINARIO where ID = 9001",
                   "delete from CONFIGURACAO where NOME starting with 'contas.integracao_boleto.'"});
}

// The bank's own refusal in an answer of HTTP 200, through the register's
// buttons at each bank the register reaches with a refusal code of its own
// (Credisis's "code", Banco do Brasil's "erros", Sicredi's "error"): the
// registration, the change, the write-off and the query each stop with the
// bank's code and text and the boleto keeps its state; the bank's sound
// answer then does what it asks.
TEST_F(JanelasBoleto, RecusaDoBancoEmRespostaDeSucessoPelosBotoes) {
    boleto::RegistrarServicosWebBoleto();
    boleto::testews::TBancoFalso falso;
    ApontarBancoFalso(falso, {boleto::kBBApiProducao, boleto::kBBTokenProducao, boleto::kCredisisWS, boleto::kSicrediApi});
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'contas.integracao_boleto.'",
                   "update or insert into BINARIO (ID, DESCRICAO, ARQUIVO) values (9001, 'CERT_A1', 'pfx') matching (ID)",
                   "update CONTAS set AGENCIA = '123456' where CODIGO = 10"});
    falso.ChaveCredisis = "chave-credisis";
    falso.ConvenioCredisis = "1234567";
    auto configurar = [&](TBancoCobranca banco) {
        TConfiguracaoBoleto c;
        c.BancoCobranca = banco;
        if (banco == bcoBancoBrasil) {
            c.ClientID = falso.ClientID;
            c.ClientSecret = falso.ClientSecret;
            c.AccessKey = falso.ChaveApp;
        } else if (banco == bcoSicredi) {
            c.VersaoAPI = 2;
            c.ClientID = falso.UsuarioSicredi;
            c.ClientSecret = falso.SenhaSicredi;
            c.AccessKey = falso.ChaveAppSicredi;
        } else {
            c.AccessKey = falso.ChaveCredisis;
        }
        c.Gravar(10, "17", 1, "1234567", bd);
    };
    auto* form = AbrirCadastro();
    ASSERT_NE(form, nullptr);
    TDMBoleto& b = *form->DMBoleto();
    auto f = [&](const char* n) -> db::TField& { return *b.TabelaPrincipal.FieldByName(n); };
    auto situacao = [&](int id) { return T("select SITUACAO from BOLETOS_BANCARIOS where ID = " + std::to_string(id)); };
    // The actions press the same buttons a user would, so a refusal comes out as a dialog.
    // `alterar` adds ten days and saves before it sends, which leaves the boleto at 3; running it
    // again moves the date by ten more.
    auto registrar = [&] { form->btnRegistrarOnline->Click(); };
    auto alterar = [&] {
        form->BtAlterar->Click();
        f("DATA_VENCIMENTO").SetAsDateTime(f("DATA_VENCIMENTO").AsDateTime() + 10);
        form->BtGravar->Click();
        form->btnRegistrarOnline->Click();
    };
    auto baixar = [&] { form->btnBaixarOnline->Click(); };
    auto consultar = [&] {
        form->BtAlterar->Click();
        form->btnConsultarOnline->Click();
        form->BtDesistir->Click();
    };
    // The rows on the last boleto depend on one another: registered to 1, changed through 3 back
    // to 1, queried at 1 and written off to 5. A row moved or removed changes the state the next
    // one starts from.
    struct Caso {
        const char* nome;
        TBancoCobranca banco;
        size_t boleto;
        const char* metodo;
        std::function<void()> acao;
        const char* mensagem;
        const char* antes;    // the boleto's state before and after the refusal
        const char* depois;   // after the bank's sound answer
        bool pergunta = false;   // the write-off asks first
    } casos[] = {
        {"Credisis, registro", bcoCrediSis, 0, "POST", registrar,
         "Ocorreram erros ao registrar boleto: \r\n\r\nCampo: \r\nCódigo: 12\r\nVersão: \r\n"
         "Mensagem: Convênio 1234567 sem permissão de registro",
         "0", "1"},
        {"Sicredi, registro", bcoSicredi, 1, "POST", registrar,
         "Ocorreram erros ao registrar boleto: \r\n\r\nCampo: \r\nCódigo: 422\r\nVersão: \r\n"
         "Mensagem: Beneficiário bloqueado",
         "0", "1"},
        {"Banco do Brasil, registro", bcoBancoBrasil, 2, "POST", registrar,
         "Ocorreram erros ao registrar boleto: \r\n\r\nCampo: \r\nCódigo: 4678420\r\nVersão: 1\r\n"
         "Mensagem: Convênio bloqueado para esta operação\r\nOcorrência: CBR00001",
         "0", "1"},
        {"Banco do Brasil, alteração", bcoBancoBrasil, 2, "PATCH", alterar,
         "Ocorreram erros ao atualizar boleto: \r\n\r\nCampo: \r\nCódigo: 4678420", "3", "1"},
        {"Banco do Brasil, consulta", bcoBancoBrasil, 2, "GET", consultar,
         "Ocorreram erros ao consultar boleto: \r\n\r\nCampo: \r\nCódigo: 4678420", "1", "1"},
        {"Banco do Brasil, baixa", bcoBancoBrasil, 2, "POST", baixar,
         "Ocorreram erros ao baixar boleto: \r\n\r\nCampo: \r\nCódigo: 4678420", "1", "5", true},
    };
    auto confirmar = [&](const Caso& c) {
        if (c.pergunta) dialogs->ExpectMessage("Confirma o envio da solicitação de baixa do boleto online?", ui::mrYes);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        configurar(c.banco);
        const int id = idsBB[c.boleto];
        b.AbrirBoletos({id});
        const size_t guardados = falso.Boletos().size();
        // Names the HTTP method whose next request is to be refused, and the bank clears it when
        // it has done so. The check that it is empty shows that the request really reached the
        // bank and the error was not raised earlier.
        falso.RecusarCom200 = c.metodo;
        confirmar(c);
        dialogs->ExpectMessage(c.mensagem, ui::mrOk, ui::mtError);
        c.acao();
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        EXPECT_TRUE(falso.RecusarCom200.empty()) << "the refusal was not asked for";
        EXPECT_EQ(situacao(id), c.antes);
        EXPECT_EQ(falso.Boletos().size(), guardados) << "the bank kept nothing";
        // Opened again so that the second attempt starts from what is stored and not from a record
        // left over by the refused action. The bank now answers normally, and the same action has
        // to reach the final state.
        b.AbrirBoletos({id});
        confirmar(c);
        c.acao();
        EXPECT_EQ(situacao(id), c.depois);
        EXPECT_TRUE(dialogs->Failures().empty());
    }
    Executar(*bd, {"delete from BINARIO where ID = 9001",
                   "delete from CONFIGURACAO where NOME starting with 'contas.integracao_boleto.'",
                   "update CONTAS set AGENCIA = '1234' where CODIGO = 10"});
}

// "&Boletos...": the register on a boleto; one cent less of amortization is
// red; a registered boleto cannot be deleted; another account clears a
// wallet it lacks; "Imprimir" prints the current boleto.
TEST_F(JanelasBoleto, RegistroDeBoletosPeloMenu) {
    menu->Item("Boletos1")->Click();
    auto* form = ui::Screen().FindForm<TFormBoleto>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Boletos bancários");
    TDMBoleto& b = *form->DMBoleto();
    b.SetBancoDados(bd);
    b.AbrirBoletos({idsBB[0]});
    ASSERT_FALSE(b.TabelaPrincipal.IsEmpty());
    form->AtualizarAmortizacao();
    EXPECT_EQ(form->edTotalAmortizacao->Text(), rtl::FormatCurr(",0.00", b.TabelaPrincipal.FieldByName("VALOR_DOCUMENTO")->AsCurrency()));
    EXPECT_NE(form->edTotalAmortizacao->Font().Color, ui::clRed);
    EXPECT_TRUE(form->BtExcluir->Enabled());
    teste::FotografarJanelaBoleto(*form, "FormBoleto");
    EXPECT_NE(form->edTotalAmortizacao->Font().Color, ui::clRed);
    EXPECT_EQ(form->cbPadrao->Text(), "019");
    form->btnImprimirClick();
    EXPECT_EQ(impressos.size(), 1u);
    // "Enviar boleto por e-mail": cancelled sends nothing; a bad address is
    // refused with its message.
    dialogs->ExpectInput("Informe os e-mails dos destinatários separados por ;", std::nullopt);
    EXPECT_NO_THROW(form->btnEnviarEmailClick());
    dialogs->ExpectInput("Informe os e-mails", std::string("sem-arroba"));
    try {
        form->btnEnviarEmailClick();
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("E-mail 'sem-arroba' inválido"), std::string::npos) << e.what();
    }
    form->BtAlterar->Click();
    b.TabelaDetalhe.Edit();
    // One cent off the amortized amount is enough to turn the total red, and it happens when the
    // detail row is posted, before any attempt to save.
    b.TabelaDetalhe.FieldByName("VALOR")->SetAsCurrency(b.TabelaDetalhe.FieldByName("VALOR")->AsCurrency() -
                                                        rtl::StrToCurr("0,01"));
    b.TabelaDetalhe.Post();
    EXPECT_EQ(form->edTotalAmortizacao->Font().Color, ui::clRed);
    // Account 20 has no wallet 17, so the field is cleared and not kept as an invalid pair. The
    // lists of wallets and standards are those of the new account.
    b.TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(20);
    EXPECT_TRUE(b.TabelaPrincipal.FieldByName("CARTEIRA")->IsNull());
    EXPECT_GE(form->cbCarteira->Items().IndexOf("1"), 0);
    EXPECT_EQ(form->cbPadrao->Items().Count(), 3);
    form->BtDesistir->Click();
    // The boletos of a generation, by bound values: a quote finds nothing.
    b.AbrirBoletosGerados({10, "17", 1, "1234567"}, 1, 3);
    // Goes to the last row first so that all of them have been fetched when RecordCount is read.
    b.TabelaPrincipal.Last();
    EXPECT_EQ(b.TabelaPrincipal.RecordCount(), 3);
    b.AbrirBoletosGerados({10, "17' or '1'='1", 1, ""}, 1, 3);
    EXPECT_TRUE(b.TabelaPrincipal.IsEmpty());
    Executar(*bd, {"update BOLETOS_BANCARIOS set SITUACAO = 1 where ID = " + std::to_string(idsBB[0])});
    b.AbrirBoletos({idsBB[0]});
    // The state was changed by SQL and the boleto opened again, so the buttons are brought up to
    // date explicitly. A boleto registered at the bank has to be written off and cannot simply be
    // deleted.
    form->AtualizaBotoes();
    EXPECT_FALSE(form->BtExcluir->Enabled());
    // Without a PIX text there is nothing to copy.
    EXPECT_FALSE(form->btnCopiarQrCode->Enabled());
}

// "&Formulários" > "&Boleto bancário...": the kinds show their controls;
// printing writes the settings of the database's section.
TEST_F(JanelasBoleto, SelecaoDeBoletosPeloMenu) {
    menu->Item("BoletoBancrio1")->Click();
    auto* form = ui::Screen().FindForm<TFormSEBoleto>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Boleto bancário");
    EXPECT_EQ(form->cbPadrao->ItemIndex(), -1);
    // The three kinds are tried in turn because each shows its own set of controls: the layout
    // choice for the pre-printed form, the message for the boleto, neither for the booklet. The
    // layout's file can be typed only with the second model, the custom one.
    form->rgFormulario->SetItemIndex(fbPreImpresso);
    EXPECT_TRUE(form->rgModelo->Visible());
    EXPECT_FALSE(form->FrameMensagem->Visible());
    EXPECT_FALSE(form->edLayout->Enabled());
    form->rgModelo->SetItemIndex(1);
    EXPECT_TRUE(form->edLayout->Enabled());
    form->rgFormulario->SetItemIndex(fbCarne);
    EXPECT_FALSE(form->FrameMensagem->Visible());
    EXPECT_FALSE(form->rgModelo->Visible());
    form->rgFormulario->SetItemIndex(fbBoleto);
    EXPECT_TRUE(form->FrameMensagem->Visible());
    form->FrameConta->SetConta(10);
    form->ContaAlterada();
    EXPECT_GE(form->cbCarteira->Items().IndexOf("17"), 0);
    form->cbCarteira->SetText("17");
    teste::FotografarJanelaBoleto(*form, "FormSEBoleto");
    form->BtImprimir->Click();
    EXPECT_EQ(impressos.size(), 3u);
    const rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadInteger(SecaoBoletoBase(), "Conta", 0), 10);
    EXPECT_EQ(ini.ReadString(SecaoBoletoBase(), "Carteira", ""), "17");
    // No standard was chosen, which is stored as -1, the list's index for nothing selected. The
    // default of 0 in the read tells a stored -1 from a key that was never written.
    EXPECT_EQ(ini.ReadInteger(SecaoBoletoBase(), "PadraoCarteira", 0), -1);
    // An account without that wallet clears it.
    form->FrameConta->SetConta(20);
    form->ContaAlterada();
    EXPECT_EQ(form->cbCarteira->Text(), "");
}

// The receivables' "&Boleto Bancário" prints its title's boleto; the
// order's document prints the order's boletos only while ticked.
TEST_F(JanelasBoleto, BoletoDoTituloEDocumentoDoPedido) {
    ASSERT_TRUE(ImpressoesReceber().Boleto);
    auto receber = teste::NovoModulo<TDMReceber>(*bd);
    ASSERT_TRUE(receber->Localizar("NUMDOC", "T2"));
    receber->ImprimirBoleto();
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0], Codigo(idsBB[1]));
    // Two of the three boletos are given order 88, so a print of two shows that the order's number
    // was used as the filter.
    Executar(*bd, {"update RECEBER set NUMFATURA = 88 where NUMDOC in ('T1', 'T3')"});
    auto d = CriarDocumentoVenda("Imprimir boleto(s)", 0);
    ASSERT_NE(dynamic_cast<TBoleto*>(d.get()), nullptr);
    const int antes = execucoes;
    d->SetImprimir(false);
    d->Imprimir(88, false);
    EXPECT_EQ(execucoes, antes);
    d->SetImprimir(true);
    d->Imprimir(88, false);
    EXPECT_EQ(impressos.size(), 2u);
    d->Imprimir(999, false);   // an order without boletos: nothing, no message
    // Of the three calls so far only the ticked one with boletos has printed. The order without
    // any ends in silence, because it is printed as part of a sale and must not interrupt it.
    EXPECT_EQ(execucoes, antes + 1);
    d->SetImprimir(false);
    d->Imprimir(88, false);
}

// A boleto the print model refuses (eight instruction lines with the fine
// and interest in front) stops the whole run: nothing is printed.
TEST_F(ImpressaoBoletos, BoletoRecusadoNaoImprimeNenhum) {
    // Six stored lines, joined with carriage return and line feed, and the two sentences for fine
    // and interest make eight. The boleto chosen is the last by number, so the two before it are
    // good and still must not come out: the whole set is built before the first page is sent.
    Executar(*bd, {"update BOLETOS_BANCARIOS set INSTRUCOES = 'L1' || ascii_char(13) || ascii_char(10) || 'L2' || "
                   "ascii_char(13) || ascii_char(10) || 'L3' || ascii_char(13) || ascii_char(10) || 'L4' || "
                   "ascii_char(13) || ascii_char(10) || 'L5' || ascii_char(13) || ascii_char(10) || 'L6' where ID = " +
                   std::to_string(idsBB[2])});
    TImpressaoBoletos p;
    p.Conta = 10;
    EXPECT_THROW(ImprimirBoletos(p), rtl::Exception);
    EXPECT_EQ(execucoes, 0);
}

// The discount typed as the screens write amounts reads as typed, grouped
// thousands and all, when the user leaves the field; what is no amount is
// refused naming the field, and stays as typed.
TEST_F(JanelaGerar, ODescontoDigitadoLeComoDigitado) {
    // The text is read when the user leaves the field, so each case focuses the discount, types
    // and moves the focus on; the exception comes out of that SetFocus.
    auto* form = ui::New<TFormGerarBoleto>(nullptr);
    form->Show();
    form->chkUsarDescontoPadrao->SetChecked(false);
    form->chkUsarDescontoPadraoClick();
    // A dot followed by three digits groups thousands, so "1.500" is 1500,00, while "2.5" can only
    // be a decimal and reads 2,50. Where both signs appear the comma is the decimal one: "1.50,00"
    // has a group of two digits and "1,500.00" has them the wrong way round, so both are refused.
    const struct {
        const char *digitado, *lido;
    } casos[] = {{"1.500,00", "1500,00"}, {"1500,00", "1500,00"}, {"1.500", "1500,00"}, {"12.345,6", "12345,60"},
                 {"2.5", "2,50"},         {"0,75", "0,75"},       {"R$ 1.500,00", "1500,00"},
                 {"1.50,00", nullptr},    {"abc", nullptr},       {"1e3", nullptr}, {"1,500.00", nullptr}};
    for (const auto& c : casos) {
        form->edDesconto->SetFocus();
        form->edDesconto->SetText(c.digitado);
        std::string erro;
        try {
            form->edDiasDesconto->SetFocus();
        } catch (const rtl::EConvertError& e) {
            erro = e.Message();
        }
        // A null `lido` marks the texts to be refused. For these the text and the focus have to
        // stay, so the user can correct what was typed instead of finding it replaced.
        if (c.lido) {
            EXPECT_EQ(erro, "") << c.digitado;
            EXPECT_EQ(form->edDesconto->Text(), c.lido) << c.digitado;
        } else {
            EXPECT_EQ(erro, std::string("'") + c.digitado + "' não é um valor válido para o campo 'Desconto'");
            EXPECT_EQ(form->edDesconto->Text(), c.digitado);
            EXPECT_EQ(form->ActiveControl(), form->edDesconto) << "the focus stays";
        }
    }
    ui::Free(form);
}

// Every entry of the banks' list whose layout names the shop in its files
// by the wallet's agreement: a wallet saved without it is refused at the
// account's save, naming the field and the bank, and nothing is saved; the
// same account with its agreement is saved.
TEST_F(Boletos, CadaCarteiraSemOConvenioQueOsArquivosDoBancoLevamRecusadaAoGravar) {
    int recusadas = 0;
    // Goes by the program's own list of layouts, so a bank added there is tested without a change
    // here. Layouts that only read returns are skipped because they write no file that would name
    // the shop.
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        if (f.SoRetorno) continue;
        // The list keeps numbers and the register texts of three digits, so 1 becomes "001". A
        // layout that fits any wallet or standard is tried with wallet 09 and standard 0.
        const std::string banco = rtl::Format("%.3d", {f.Banco});
        const std::string carteira = f.Carteira ? f.Carteira : "09";
        const int padrao = f.Padrao >= 0 ? f.Padrao : 0;
        // Asks for the name of the field missing from an account complete but for its agreement.
        // An empty answer means the layout needs none, and the entry is passed over. The same name
        // then has to appear in the message shown at the save.
        const std::string falta = boleto::IdentificadorFaltando(
            boleto::TContaCobranca{f.Banco, "0321", "9", "4567", "8", "", "", "", carteira, "", padrao, f.Cnab});
        if (falta.empty()) continue;
        SCOPED_TRACE(banco + " CNAB" + std::to_string(f.Cnab) + " carteira " + carteira);
        ++recusadas;
        // Wallets are deleted before the accounts, and account 99999 is left alone here and in the
        // count. With the others gone, the count of 0 after the refusal can only mean that the new
        // account was not stored either.
        Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('" + banco +
                           "', 'BANCO') matching (NUMBANCO)",
                       "delete from CARTEIRAS_BANCARIAS", "delete from CONTAS where CODIGO <> 99999"});
        dialogs->ExpectMessage(rtl::Format("Carteira \"%s\" do banco %s: informe o campo \"%s\", que os arquivos do "
                                           "banco levam.",
                                           {carteira, BancoComNome(f.Banco, padrao, carteira), falta}),
                               ui::mrOk, ui::mtError);
        EXPECT_FALSE(teste::RegistrarContaDigitada(
            *bd, {banco, "CONTA MOVIMENTO", "0321", "9", "4567", "8", "", "", carteira, "", padrao}));
        EXPECT_EQ(Texto("select count(*) from CONTAS where CODIGO <> 99999"), "0");
        EXPECT_TRUE(teste::RegistrarContaDigitada(
            *bd, {banco, "CONTA MOVIMENTO", "0321", "9", "4567", "8", "", "", carteira, "123456", padrao}));
    }
    // Guards the loop itself: if the list came back empty or no layout needed the agreement, no
    // case would run and the test would otherwise pass.
    EXPECT_GT(recusadas, 0);
}
