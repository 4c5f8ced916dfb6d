/*
 * Checks how a return file becomes a list of titles and what processing that list books, first on
 * the plain rule functions, then against a database, then through the window and the report. The
 * database tests write a Banco do Brasil file, read it with a TDMTratarRetorno, change the
 * selection in cdsTitulos, run Processar and compare the tables through SQL. Reading must come
 * before selecting and processing, since each step works on the list the previous one left. The
 * Retornos fixture rebuilds its account, boletos and receivables before each test, so the expected
 * numbers all start from that seed.
 */
#include "business/boleto/TratarRetornoDados.h"

#include <gtest/gtest.h>

#include <cmath>

#include "business/finance/FinanceiroTeste.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "business/boleto/RetornoTeste.h"
#include "payments/boleto/REZoBoletoConversao.h"
#include "payments/boleto/legacy/LegCobranca.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipalTeste.h"
#include "business/boleto/JanelasTeste.h"
#include "business/boleto/Remessa.h"
#include "business/boleto/TratarRetorno.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::RetornoBB240;
using rtl::Currency;

namespace {

// Amounts given here use a decimal comma ("300,01"), while SQL literals and database text use a
// point ("300.01"); mixing the two breaks the parse or the comparison.
Currency C(const char* s) { return rtl::StrToCurr(s); }

TEST(RegrasRetorno, RateioTruncaNoCentavoELevaASobra) {
    // 10.00 of interest over receivables of 100.00, 100.00 and 100.01.
    Currency sobra;
    const Currency face = C("300,01");
    EXPECT_EQ(RatearValor(sobra, C("10"), C("100"), face), C("3,33"));
    EXPECT_EQ(RatearValor(sobra, C("10"), C("100"), face), C("3,33"));
    EXPECT_EQ(RatearValor(sobra, C("10"), C("100,01"), face), C("3,34"));
    Currency s2;
    // A single receivable worth the whole face value takes the whole amount and leaves nothing to
    // carry.
    EXPECT_EQ(RatearValor(s2, C("300,01"), C("300,01"), face), C("300,01"));
    EXPECT_EQ(s2, Currency());
    Currency s3;
    // A zero face value would be a division by zero, so it has to raise instead of returning a
    // share.
    EXPECT_THROW(RatearValor(s3, C("10"), C("10"), Currency()), rtl::Exception);
}

// Pins three tables together: the reader by bank and line length, the action of each occurrence
// kind, and the texts shown to the user.
TEST(RegrasRetorno, LeitorPeloBancoETamanhoEAcoes) {
    // The same bank may change reader with the line length: 756 goes to the engine at 240 and to
    // the legacy pack at 400, while 77 is read at 400 and refused at 240. A bank in neither reader
    // gives Nenhum at any length listed here.
    struct {
        int banco;
        size_t tamanho;
        TLeitorRetorno leitor;
    } casos[] = {{1, 240, TLeitorRetorno::Motor},    {1, 400, TLeitorRetorno::Motor},
                 {33, 240, TLeitorRetorno::Motor},   {748, 400, TLeitorRetorno::Motor},
                 {756, 240, TLeitorRetorno::Motor},  {756, 400, TLeitorRetorno::Legado},
                 {237, 240, TLeitorRetorno::Motor},  {237, 400, TLeitorRetorno::Legado},
                 {104, 400, TLeitorRetorno::Legado}, {104, 240, TLeitorRetorno::Legado},
                 {341, 240, TLeitorRetorno::Motor},  {341, 400, TLeitorRetorno::Legado},
                 {422, 240, TLeitorRetorno::Motor},  {422, 400, TLeitorRetorno::Legado},
                 {41, 400, TLeitorRetorno::Motor},   {41, 240, TLeitorRetorno::Motor},
                 {77, 400, TLeitorRetorno::Motor},   {77, 240, TLeitorRetorno::Nenhum},
                 {399, 240, TLeitorRetorno::Legado}, {389, 240, TLeitorRetorno::Nenhum},
                 {999, 400, TLeitorRetorno::Nenhum}};
    for (const auto& c : casos)
        EXPECT_EQ(LeitorRetorno(c.banco, c.tamanho), c.leitor) << c.banco << "/" << c.tamanho;
    EXPECT_EQ(DescricaoAcao(4), "Liquidar título");
    // 9 is one past the last action, atDebitarTarifa = 8, so the text is empty rather than an
    // error.
    EXPECT_EQ(DescricaoAcao(9), "");
    // Each engine text the actions name is one of the engine's kinds.
    int comAcao = 0, tarifas = 0;
    // Walks every engine kind, so a kind added, renamed or moved to another action changes one of
    // the two counts below.
    for (int t = 0; t < boleto::QuantidadeTiposOcorrencia; ++t) {
        if (AcaoOcorrenciaMotor(t) != 0) ++comAcao;
        if (std::string_view(boleto::TipoOcorrenciaTexto(t)).starts_with("Retorno Tarifa")) {
            ++tarifas;
            EXPECT_EQ(AcaoOcorrenciaMotor(t), 8);
        }
    }
    EXPECT_EQ(tarifas, 23);
    // Adds up to 108 kinds with an action. Kinds left out of the sum are expected to give 0, so a
    // new mapping needs this sum updated too.
    EXPECT_EQ(comAcao, 1 + 26 + 3 + 9 + 16 + 5 + 2 + 23 + 23);
    // The one event the two libraries class apart.
    int estorno = -1;
    // The kind is found by its text, not by a fixed index, so reordering the engine's list does
    // not disturb the check; estorno stays -1 if the text is gone.
    for (int t = 0; t < boleto::QuantidadeTiposOcorrencia; ++t)
        if (std::string_view(boleto::TipoOcorrenciaTexto(t)) == "Retorno Baixa Ou Liquidacao Estornada") estorno = t;
    // For the same reversal event the engine gives 2 (atRegistrado) and the legacy pack 5
    // (atBaixado), so the action of this row depends on which reader took the file.
    EXPECT_EQ(AcaoOcorrenciaMotor(estorno), 2);
    EXPECT_EQ(AcaoOcorrenciaLegado(legado::toRetornoBaixaOuLiquidacaoEstornada), 5);
    EXPECT_EQ(DescricaoOcorrenciaLegado(legado::toRetornoLiquidado), "O título foi liquidado");
    // A remittance kind is not something a return reports, so it falls to the generic text.
    EXPECT_EQ(DescricaoOcorrenciaLegado(legado::toRemessaBaixar), "Outra ocorrência não identificada");
}

// Account 10 of Banco do Brasil (wallet 17, agreement 1234567; the bank's
// returns give the account number as the beneficiary code); boleto 1
// (nosso número 99, 300.01) over receivables R1, R2 and R3 of 100.00,
// 100.00 and 100.01; boleto 2 (nosso número 100) over R4.
class Retornos : public teste::TesteFinanceiro {
public:
    // Builds the seed in dependency order: link rows and receipts are deleted before the boletos
    // and receivables they refer to, and the account and receivables are written before the
    // boletos that use them.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        // Code that asks for the main database instead of receiving one gets the test base;
        // TearDown withdraws this registration.
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        // The "retorno." settings are deleted as well, because the module reads them when it is
        // created: a value left by another test would change whether files are moved or which date
        // is used.
        Executar(*bd,
                 {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                  "delete from BOLETOS_BANCARIOS", "delete from RECEBIMENTOS",
                  "delete from MOVCONTAS", "delete from RECEBER", "delete from CARTEIRAS_BANCARIAS",
                  "delete from CONFIGURACAO where NOME starting with 'retorno.'",
                  "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
                  "AGENCIADIGITO, CODCEDENTE, DESCRICAO) values (10, 1, 'B', '98765', '0', '001', '1234', '5', "
                  "'0098765', 'BB') matching (CODIGO)",
                  "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO) values (10, '17', 1, "
                  "'1234567')"});
        // R1, R2 and R3 add up to 300.01, the face value of boleto 1, which is what lets the
        // shares of a payment close to the cent.
        for (auto [numdoc, valor] : std::vector<std::pair<const char*, const char*>>{
                 {"R1", "100"}, {"R2", "100"}, {"R3", "100.01"}, {"R4", "50"}})
            Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, "
                                       "VALOR, FORMAPAGTO) values ('%s', '2024-05-01', 0, 501, '2024-05-20', %s, 6)",
                                       {numdoc, valor})});
        // Boleto 1 starts in situation 1 and boleto 2 in situation 0; the tests compare against
        // these when a run should have changed nothing. Each BOLETOS_RECEBER row holds the part of
        // the boleto that belongs to one receivable.
        Executar(*bd,
                 {"insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, CONTA, "
                  "CARTEIRA, PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, SITUACAO) values "
                  "(1, '2024-05-20', 'B1', 99, 10, '17', 1, '1234567', 300.01, 501, 'QUALQUER BANCO', 1)",
                  "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, CONTA, "
                  "CARTEIRA, PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, SITUACAO) values "
                  "(2, '2024-05-20', 'B2', 100, 10, '17', 1, '1234567', 50, 501, 'QUALQUER BANCO', 0)",
                  "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (1, 'R1', 100)",
                  "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (1, 'R2', 100)",
                  "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (1, 'R3', 100.01)",
                  "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (2, 'R4', 50)"});
        // The trailing slash matters: file names are appended to pasta directly.
        pasta = db::test::TempFolder() + "/retorno/";
        rtl::ForceDirectories(pasta);
        Parametros().SetDiretorioRetorno(pasta);
    }
    // The provider is cleared before the base class tears down, so nothing can reach the database
    // through it afterwards.
    void TearDown() override {
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    // Writes the content byte for byte, with no line ending added, so a test may pass an empty or
    // truncated file. The returned full path is what LerArquivoRetorno takes.
    std::string Arquivo(const std::string& nome, const std::string& conteudo) {
        rtl::WriteFileBytes(pasta + nome, conteudo);
        rtl::teste::GuardarAmostra("boleto/retorno", nome, conteudo);
        return pasta + nome;
    }
    // Settlement of boleto 1 with 10.00 of interest and 2.50 of tariff, the
    // rejection of boleto 2, and a tariff debit for a title of no boleto.
    std::string ArquivoBB(const std::string& nome = "bb-cnab240.ret") {
        // Each title gives nosso número, occurrence, face value, tariff and interest; amounts are
        // 15 digits with the last two as cents, so "000000000030001" is 300.01. In the list, 06
        // becomes atLiquidar, 03 atRejeitado and 28 atDebitarTarifa.
        return Arquivo(nome, RetornoBB240({{99, "06", "000000000030001", "000000000000250",
                                                         "000000000001000"},
                                                        {100, "03", "000000000005000", "000000000000000",
                                                         "000000000000000"},
                                                        {555, "28", "000000000000000", "000000000000100",
                                                         "000000000000000"}}));
    }
    // Shorthand for the base class's query that returns one value as text, which is why the checks
    // below compare strings.
    std::string T(const std::string& sql) { return Texto(sql); }
    std::string pasta;
};

// Three files that must be refused before any title is read: one that does not exist, one with no
// bytes, and one whose first line has 399 characters, neither 240 nor 400.
TEST_F(Retornos, ArquivoInvalidoFaltandoOuVazio) {
    TDMTratarRetorno dm(bd);
    struct {
        std::string caminho, mensagem;
    } casos[] = {
        {pasta + "nada.ret", "Arquivo '" + pasta + "nada.ret' não encontrado."},
        {Arquivo("vazio.ret", ""), "Arquivo de retorno inválido ou vazio"},
        {Arquivo("curta.ret", std::string(399, '0') + "\r\n"), "Arquivo de retorno inválido ou vazio"},
    };
    for (const auto& c : casos) {
        // Reaching ADD_FAILURE means the read did not raise; it records the case by path and lets
        // the loop go on to the others.
        try {
            dm.LerArquivoRetorno(c.caminho);
            ADD_FAILURE() << c.caminho;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
    // The totals row is there even before a file.
    EXPECT_EQ(dm.QuantidadeTitulos(), 0);
    EXPECT_EQ(T("select count(*) from RECEBIMENTOS"), "0");
}

// Follows one file through its whole life: listed, processed, processed again, moved. The three
// titles cover a matched settlement, a matched rejection and a tariff for a number no boleto has.
TEST_F(Retornos, BancoDoBrasilListadoProcessadoEDeNovoSemEfeito) {
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(ArquivoBB());
    EXPECT_EQ(dm.QuantidadeTitulos(), 3);
    // Only the bank code and separator are compared, so the bank's name may change without
    // breaking the test.
    EXPECT_EQ(dm.DescricaoBanco().substr(0, 6), "001 - ");
    EXPECT_EQ(dm.LocalizarConta(), 10);
    db::TClientDataSet& s = dm.cdsTitulos;
    // Three titles plus the totals row; QuantidadeTitulos does not count the latter, RecordCount
    // does.
    ASSERT_EQ(s.RecordCount(), 4);
    s.First();
    EXPECT_EQ(s.FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->AsInteger(), atLiquidar);
    EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->DisplayText(), "Liquidar título");
    // What was charged is the face value plus interest: 300.01 + 10.00 = 310.01.
    EXPECT_EQ(s.FieldByName("VALOR_COBRADO")->AsCurrency(), C("310,01"));
    EXPECT_EQ(s.FieldByName("DATA_VENCTO")->AsDateTime(), rtl::EncodeDate(2024, 5, 20));
    s.Next();
    EXPECT_EQ(s.FieldByName("ID")->AsInteger(), 2);
    EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->AsInteger(), atRejeitado);
    s.Next();
    // ID 0 marks a title with no boleto, and its due date stays null. The row still starts
    // selected because its action is only a tariff debit; a settlement without a boleto starts
    // unselected instead.
    EXPECT_EQ(s.FieldByName("ID")->AsInteger(), 0);
    EXPECT_TRUE(s.FieldByName("DATA_VENCTO")->IsNull());
    EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 1);
    EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->AsInteger(), atDebitarTarifa);
    s.Next();
    EXPECT_EQ(s.FieldByName("DOCUMENTO")->AsString(), kLinhaTotal);
    // 300.01 + 50.00 + 0.00 for the face values, and 2.50 + 0.00 + 1.00 = 3.50 for the tariffs:
    // the totals cover the selected rows, here all three.
    EXPECT_EQ(s.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), C("350,01"));
    EXPECT_EQ(s.FieldByName("TARIFA")->AsCurrency(), C("3,50"));

    // Counted before the run and subtracted later, so log rows written by the seed itself do not
    // enter the check.
    const int logsAntes = std::stoi(T("select count(*) from LOG_TABELAS where TABELA = 'RECEBER'"));
    std::vector<std::string> progresso;
    dm.SetOnProgresso([&](int total, const std::string& texto, int) {
        // The total passed is 4 because it includes the totals row, although the callback comes
        // only three times, once per title.
        EXPECT_EQ(total, 4);
        progresso.push_back(texto);
    });
    dm.Processar(10);
    ASSERT_EQ(progresso.size(), 3u);
    EXPECT_EQ(progresso[0], "Liquidar título [0000000099, NF99]");
    // Each receipt is the receivable's value plus its share of the interest: 100 + 3.33, 100 +
    // 3.33 and 100.01 + 3.34, together the 310.01 charged. The inner ordered select fixes the
    // order in which list() joins the rows.
    EXPECT_EQ(T("select list(NUMDOC || ':' || NUMREC || ':' || JUROREC || ':' || VALORREC || ':' || DIAS_CREDITO || "
                "':' || CONTA || ':' || FORMA_PAGAMENTO, ' ') from (select * from RECEBIMENTOS order by NUMDOC)"),
              "R1:1:3.3300:103.3300:2:10:6 R2:1:3.3300:103.3300:2:10:6 R3:1:3.3400:103.3500:2:10:6");
    // Boleto 1 goes from 1 to 4 by settlement and boleto 2 from 0 to 2 by rejection.
    EXPECT_EQ(T("select list(ID || ':' || SITUACAO, ' ') from (select * from BOLETOS_BANCARIOS order by ID)"),
              "1:4 2:2");
    // Two entries and not three: the rejected title carries a zero tariff, and nothing is booked
    // for it. The title without a boleto still has its tariff booked.
    EXPECT_EQ(T("select list(NUMDOC || ':' || VALOR || ':' || HISTORICO || ':' || CONTA_DEBITO, ' ') from "
                "(select * from MOVCONTAS where TIPOLANCTO = 'TA' order by NUMDOC)"),
              "555:1.0000:TAR. COBRANÇA - 0000000555:10 99:2.5000:TAR. COBRANÇA - 0000000099:10");
    // One log row for each receivable of boleto 1; R4, whose boleto was only rejected, is not
    // touched.
    EXPECT_EQ(std::stoi(T("select count(*) from LOG_TABELAS where TABELA = 'RECEBER'")) - logsAntes, 3);

    // Again: nothing new.
    dm.Processar(10);
    // The second run uses the same list with the same selection, so what prevents double booking
    // must come from the run itself and not from rows being unticked.
    EXPECT_EQ(T("select count(*) from RECEBIMENTOS"), "3");
    EXPECT_EQ(T("select count(*) from MOVCONTAS where TIPOLANCTO = 'TA'"), "2");

    // The file goes to the processed folder.
    dm.MoverArquivoProcessado(pasta + "bb-cnab240.ret");
    // Moving is a separate call made after Processar, and it happens here because the setting is
    // on by default.
    EXPECT_FALSE(rtl::FileExists(pasta + "bb-cnab240.ret"));
    EXPECT_TRUE(rtl::FileExists(rtl::IncludeTrailingPathDelimiter(Parametros().GetDiretorioRetornoProcessado()) +
                                "bb-cnab240.ret"));
}

// Two guarantees on what gets booked: a repeated line counts once, and a run that fails halfway
// leaves no trace.
TEST_F(Retornos, DuasLinhasDoMesmoTituloUmaFalhaDesfazTudo) {
    // Boleto 2 (R4) settled by two lines of one file: the first processed,
    // the second listed as a repetition, left out of the totals and never
    // selected (not by "Todos" either).
    TDMTratarRetorno dm(bd);
    // The second line has 2.00 of interest and the first none, yet it is still a repetition: the
    // match is by nosso número and occurrence, not by amounts.
    dm.LerArquivoRetorno(Arquivo("duas.ret", RetornoBB240({{100, "06", "000000000005000", "000000000000100",
                                                             "000000000000000"},
                                                            {100, "06", "000000000005000", "000000000000100",
                                                             "000000000000200"}})));
    dm.MarcarTodos();
    db::TClientDataSet& s = dm.cdsTitulos;
    s.First();
    s.Next();
    EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 0);
    EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->DisplayText(), kAvisoRepetido);
    s.Last();
    // With the copy counted these would be 100.00 and 2.00.
    EXPECT_EQ(s.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), C("50"));
    EXPECT_EQ(s.FieldByName("TARIFA")->AsCurrency(), C("1"));
    dm.Processar(10);
    // One receipt of 50.00, so the 2.00 of interest on the copy was not booked either.
    EXPECT_EQ(T("select list(NUMREC || ':' || VALORREC, ' ') from (select * from RECEBIMENTOS order by NUMREC)"),
              "1:50.0000");
    EXPECT_EQ(T("select count(*) || ':' || sum(VALOR) from MOVCONTAS where TIPOLANCTO = 'TA'"), "1:1.0000");

    // A failing insert on the third receivable leaves nothing, the list as it was.
    Executar(*bd, {"delete from RECEBIMENTOS", "delete from MOVCONTAS where TIPOLANCTO = 'TA'",
                   "create exception E_TESTE_RETORNO 'falha de teste'",
                   "create trigger TESTE_RETORNO for RECEBIMENTOS before insert as begin if (new.NUMDOC = 'R3') then "
                   "exception E_TESTE_RETORNO; end"});
    // A new module reads the file afresh, with the trigger in place; boleto 2 still carries the
    // situation the first run gave it.
    TDMTratarRetorno outro(bd);
    outro.LerArquivoRetorno(ArquivoBB());
    // Taken from the database rather than written as a constant, because the first part of this
    // test already changed boleto 2.
    const std::string situacoes = T("select list(SITUACAO) from (select SITUACAO from BOLETOS_BANCARIOS order by ID)");
    const int linhas = outro.cdsTitulos.RecordCount();
    try {
        outro.Processar(10);
        FAIL();
    } catch (const rtl::Exception& e) {
        // rfind with position 0 tests for a prefix: the receivable's number must be named, while
        // the text after "Mensagem: " comes from the database.
        EXPECT_EQ(e.Message().rfind("Ocorreu um erro ao lançar o recebimento da conta a receber nº R3\r\n\r\nMensagem: ", 0),
                  0u)
            << e.Message();
    }
    // R1 and R2 had been inserted before R3 raised, so zero rows here shows that the whole
    // transaction was rolled back, not just the failing statement.
    EXPECT_EQ(T("select count(*) from RECEBIMENTOS"), "0");
    EXPECT_EQ(T("select count(*) from MOVCONTAS where TIPOLANCTO = 'TA'"), "0");
    EXPECT_EQ(T("select list(SITUACAO) from (select SITUACAO from BOLETOS_BANCARIOS order by ID)"), situacoes);
    EXPECT_EQ(outro.cdsTitulos.RecordCount(), linhas);
    EXPECT_TRUE(rtl::FileExists(pasta + "bb-cnab240.ret"));
    // The trigger goes first, since it uses the exception.
    Executar(*bd, {"drop trigger TESTE_RETORNO", "drop exception E_TESTE_RETORNO"});
}

// The totals row has to follow every change of selection, stay last and never become selectable
// itself.
TEST_F(Retornos, SelecaoETotalSemprePorUltimo) {
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(ArquivoBB());
    db::TClientDataSet& s = dm.cdsTitulos;
    s.First();
    s.Edit();
    // Posting the row is enough to refresh the totals: with boleto 1 out, 50.00 from boleto 2 and
    // 0.00 from the tariff title remain.
    s.FieldByName("ACAO")->SetAsInteger(0);
    s.Post();
    s.Last();
    EXPECT_EQ(s.FieldByName("DOCUMENTO")->AsString(), kLinhaTotal);
    EXPECT_EQ(s.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), C("50"));
    dm.DesmarcarTodos();
    s.Last();
    EXPECT_EQ(s.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), Currency());
    dm.MarcarTodos();
    s.Last();
    // MarcarTodos skips the totals row; selected, it would be added into its own sum.
    EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 0);
    EXPECT_EQ(s.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), C("350,01"));
    // Still four rows after several recalculations: the totals row is updated in place, not added
    // again.
    EXPECT_EQ(s.RecordCount(), 4);
    // Account 0: no tariff; nothing selected: an empty run.
    dm.DesmarcarTodos();
    dm.Processar(0);
    EXPECT_EQ(T("select count(*) from RECEBIMENTOS"), "0");
    // A failed read keeps the list of the last file.
    EXPECT_THROW(dm.LerArquivoRetorno(pasta + "outro.ret"), rtl::Exception);
    EXPECT_EQ(s.RecordCount(), 4);
    // The title count stays with the old list too, so the two never describe different files.
    EXPECT_EQ(dm.QuantidadeTitulos(), 3);
}

// The window from the menu: "&Abrir" only for an existing file, the file's
// information and proposed account (changed before "OK"), the totals row
// never toggled, and "OK" booking to the chosen account, moving the file
// and clearing the screen.
TEST_F(Retornos, JanelaPeloMenu) {
    // The windows are answered by scripted expectations, which must be registered before the click
    // that opens them.
    teste::InstalarJanelasBoleto(dialogs);
    Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values (11, 1, "
                   "'B', '11111', '001', 'BB 2') matching (CODIGO)"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasBoleto(); });
    const std::string arquivo = ArquivoBB("janela.ret");
    bool vista = false;
    // The callback runs while the window is open, inside the menu click further down; vista proves
    // that it ran, since otherwise none of its checks would have been made.
    dialogs->ExpectModal("FormTratarRetorno", [&](ui::TCustomForm& f) {
        auto& form = dynamic_cast<TFormTratarRetorno&>(f);
        vista = true;
        EXPECT_EQ(form.Caption(), "Tratar retorno");
        EXPECT_FALSE(form.btnAbrir->Enabled());
        EXPECT_FALSE(form.btnRelatorio->Enabled());
        form.edArquivoRetorno->SetText(pasta + "nada.ret");
        EXPECT_FALSE(form.btnAbrir->Enabled());
        form.edArquivoRetorno->SetText(arquivo);
        ASSERT_TRUE(form.btnAbrir->Enabled());
        form.btnAbrir->Click();
        EXPECT_EQ(form.lbTitulosValor->Caption(), "3");
        EXPECT_EQ(form.lbBancoValor->Caption(), form.Modulo().DescricaoBanco());
        // The account is proposed from the file's own identifiers, before the user picks one.
        EXPECT_EQ(form.frameFiltroConta->CodigoConta, 10);
        EXPECT_TRUE(form.btnRelatorio->Enabled());
        EXPECT_TRUE(form.btnOK->Enabled());
        db::TDataSet& s = form.Modulo().cdsTitulos;
        s.Last();
        // Toggling on the totals row must leave its ACAO at 0.
        form.AlternarSelecao();
        EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 0);
        EXPECT_EQ(s.FieldByName("DOCUMENTO")->AsString(), kLinhaTotal);
        s.First();
        s.Next();
        form.AlternarSelecao();   // the rejection left out
        s.Last();
        // 350.01 less the 50.00 of the rejected title just unticked.
        EXPECT_EQ(s.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), C("300,01"));
        teste::FotografarJanelaBoleto(form, "FormTratarRetorno");
        // Changed after the list was loaded under account 10, so the run has to look the titles up
        // again under account 11.
        form.frameFiltroConta->SetConta(11);
        form.btnOK->Click();
        EXPECT_EQ(form.edArquivoRetorno->Text(), "");
        EXPECT_EQ(form.lbTitulosValor->Caption(), "");
        EXPECT_TRUE(s.IsEmpty());
        form.btnFechar->Click();
    });
    menu->Item("ratarRetorno1")->Click();
    EXPECT_TRUE(vista);
    // The run books to the account chosen: its tariffs there; the boletos,
    // which are account 10's, are not matched under account 11.
    EXPECT_EQ(T("select list(distinct CONTA_DEBITO) from MOVCONTAS where TIPOLANCTO = 'TA'"), "11");
    EXPECT_EQ(T("select count(*) from RECEBIMENTOS"), "0");
    EXPECT_EQ(T("select list(ID || ':' || SITUACAO, ' ') from (select * from BOLETOS_BANCARIOS order by ID)"),
              "1:1 2:0");
    // The window moves the file by itself after a successful run; no test code asks for it here.
    EXPECT_FALSE(rtl::FileExists(arquivo));
    LimparRegistrosMenu();
}

// A title paid short of what it charged (100,00 paid 90,00, a tariff of
// 1,50), its line twice in the file: the window lists the copy marked and
// unselectable, its totals are what the run books, the run books what was
// paid and leaves the balance open, and the user is told both amounts.
TEST_F(Retornos, JanelaPagoAMenosERepetidoComoOBancoPagou) {
    teste::InstalarJanelasBoleto(dialogs);
    Executar(*bd, {"insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, FORMAPAGTO) "
                   "values ('R5', '2024-05-01', 0, 501, '2024-05-20', 100, 6)",
                   "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, CONTA, "
                   "CARTEIRA, PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, SITUACAO) values "
                   "(3, '2024-05-20', 'B3', 200, 10, '17', 1, '1234567', 100, 501, 'QUALQUER BANCO', 1)",
                   "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (3, 'R5', 100)"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasBoleto(); });
    // The sixth field is the amount paid, 90.00 against a face value of 100.00; the titles of the
    // other tests leave it out.
    const teste::TTituloRetorno pago{200, "06", "000000000010000", "000000000000150", "000000000000000",
                                     "000000000009000"};
    const std::string arquivo = Arquivo("pago-a-menos.ret", RetornoBB240({pago, pago}));
    // Kept outside the callback so that the totals shown on screen can be compared with what the
    // run booked once the window has closed.
    Currency totalPago, totalTarifa;
    dialogs->ExpectModal("FormTratarRetorno", [&](ui::TCustomForm& f) {
        auto& form = dynamic_cast<TFormTratarRetorno&>(f);
        form.edArquivoRetorno->SetText(arquivo);
        form.btnAbrir->Click();
        db::TDataSet& s = form.Modulo().cdsTitulos;
        s.First();
        EXPECT_EQ(s.FieldByName("VALOR_PAGO")->AsCurrency(), C("90"));
        EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 1);
        s.Next();
        EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 0) << "the copy";
        EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->DisplayText(), kAvisoRepetido);
        form.AlternarSelecao();
        EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 0) << "the copy cannot be ticked";
        // "Select all" must not pick up the copy either: the totals stay at 100.00 and not 200.00.
        form.btnSelectAll->Click();
        s.Last();
        ASSERT_EQ(s.FieldByName("DOCUMENTO")->AsString(), kLinhaTotal);
        EXPECT_EQ(s.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), C("100"));
        totalPago = s.FieldByName("VALOR_PAGO")->AsCurrency();
        totalTarifa = s.FieldByName("TARIFA")->AsCurrency();
        teste::FotografarJanelaBoleto(form, "FormTratarRetorno");
        // The expectation comes before OK because the warning appears during that click. The
        // balance is 100.00 - 90.00 = 10.00.
        dialogs->ExpectMessage("Título NF200 (nosso número 0000000200) liquidado parcialmente: pagos R$ 90,00 de "
                               "R$ 100,00 cobrados; o saldo de R$ 10,00 fica em aberto.",
                               ui::mrOk, ui::mtWarning);
        form.btnOK->Click();
        form.btnFechar->Click();
    });
    menu->Item("ratarRetorno1")->Click();
    EXPECT_EQ(totalPago, C("90"));
    EXPECT_EQ(totalTarifa, C("1,5"));
    EXPECT_EQ(T("select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS where NUMDOC = 'R5'"), "1:90.0000");
    // Situation 0 with 10.00 still due: a partial payment does not close the receivable.
    EXPECT_EQ(T("select SITUACAO || ':' || (VALOR - VALORREC) from RECEBER where NUMDOC = 'R5'"), "0:10.0000")
        << "the balance left open";
    // The full tariff of 1.50 is booked once, neither reduced for the partial payment nor doubled
    // by the copy.
    EXPECT_EQ(T("select count(*) || ':' || sum(VALOR) from MOVCONTAS where TIPOLANCTO = 'TA'"), "1:1.5000");
    LimparRegistrosMenu();
}

// A ticked settlement that matched no boleto books its tariff only: the
// window says so before anything is booked, and books nothing when told
// No. A return of no titles says so when it is opened.
TEST_F(Retornos, JanelaAvisaAntesDeLancarSoATarifaEUmRetornoSemTitulos) {
    teste::InstalarJanelasBoleto(dialogs);
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasBoleto(); });
    const std::string semBoleto = Arquivo(
        "sem-boleto.ret", RetornoBB240({{555, "06", "000000000010000", "000000000000250", "000000000000000"}}));
    // A well-formed file with no titles, unlike the file of zero bytes that another test expects
    // to be refused.
    const std::string vazio = Arquivo("vazio.ret", RetornoBB240({}));
    dialogs->ExpectModal("FormTratarRetorno", [&](ui::TCustomForm& f) {
        auto& form = dynamic_cast<TFormTratarRetorno&>(f);
        form.edArquivoRetorno->SetText(vazio);
        dialogs->ExpectMessage("Nenhum título no arquivo de retorno", ui::mrOk, ui::mtInformation);
        form.btnAbrir->Click();
        // "0" says a file was read and held no titles; a cleared screen shows an empty caption
        // instead.
        EXPECT_EQ(form.lbTitulosValor->Caption(), "0");
        form.edArquivoRetorno->SetText(semBoleto);
        form.btnAbrir->Click();
        db::TDataSet& s = form.Modulo().cdsTitulos;
        s.First();
        ASSERT_EQ(s.FieldByName("NOME_CLIENTE")->AsString(), kBoletoNaoEncontrado);
        // The row starts unticked, so one toggle selects it; without this the run would have
        // nothing to book and no reason to ask.
        form.AlternarSelecao();   // ticked by the user
        const char* aviso = "1 título marcado não corresponde a nenhum boleto do sistema";
        dialogs->ExpectMessage(aviso, ui::mrNo, ui::mtWarning);
        form.btnOK->Click();
        EXPECT_EQ(T("select count(*) from MOVCONTAS"), "0") << "No books nothing";
        // Since the list and selection survive a No, the second OK works without opening the file
        // again.
        EXPECT_EQ(form.edArquivoRetorno->Text(), semBoleto) << "the file stays open";
        dialogs->ExpectMessage(aviso, ui::mrYes, ui::mtWarning);
        form.btnOK->Click();
        form.btnFechar->Click();
    });
    menu->Item("ratarRetorno1")->Click();
    // The title's 2.50 tariff goes to account 10, the one in use when OK was pressed, and no
    // receipt is made.
    EXPECT_EQ(T("select list(VALOR) from MOVCONTAS where TIPOLANCTO = 'TA' and CONTA_DEBITO = 10"), "2.5000");
    EXPECT_EQ(T("select count(*) from RECEBIMENTOS"), "0");
    LimparRegistrosMenu();
}

// The return report: every title of the file, selected or not, with the
// bank's reasons under the occurrence, on the file's beneficiary and bank.
class RetornoRelatorio : public teste::TTesteModelosFinanceiro {
protected:
    // The report needs its template copied and imported into the database before it can be
    // produced, and this fixture brings its own database and folder, so it does not share the
    // Retornos seed.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        bd = &Banco();
        RegistrarBancoPrincipal([this] { return bd; });
        RegistrarTelaTratarRetorno();
        CopiarModelos("business/boleto/Relatorios", {"RetornoCobranca1"});
        // At least one report must have been imported; with none, the test below would have no
        // template to run.
        EXPECT_GE(ImportarRelatoriosPasta(bd), 1);
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        TTesteModelosFinanceiro::TearDown();
    }
};

TEST_F(RetornoRelatorio, TodosOsTitulosDoArquivo) {
    const std::string caminho = rtl::IncludeTrailingPathDelimiter(pasta) + "relatorio.ret";
    rtl::WriteFileBytes(caminho, RetornoBB240({{99, "06", "000000000030001", "000000000000250", "000000000001000"},
                                               {100, "03", "000000000005000", "000000000000000", "000000000000000"}}));
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(caminho);
    // Everything is unticked on purpose: both titles must still appear in the report.
    dm.DesmarcarTodos();
    dm.VisualizarRelatorio(false);
    // The expected texts are written without spaces ("001-BancodoBrasil"), the form in which the
    // report's text is compared.
    Conferir("retorno-cobranca", "RetornodeCobrança",
             {"0000000099", "0000000100", "300,01", "50,00", "001-BancodoBrasil", "COMERCIOAVILA", "relatorio.ret"},
             {});
}

}  // namespace

namespace {

// A return spoiled on its way (cut short, a line cut, a field garbled) is
// refused with a message and changes nothing: never a settlement read from
// blanks.
TEST_F(Retornos, ArquivoEstragadoRecusadoSemMudarNada) {
    const std::string bom = RetornoBB240({{99, "06", "000000000030001", "000000000000250", "000000000001000"}});
    const size_t t = bom.find("\r\n", bom.find("\r\n") + 2) + 2;   // boleto 99's segment T
    const size_t u = t + 242;                                       // and its segment U
    // Overwrites without changing the length, so the line still has 240 characters and only the
    // field's content can be the reason for refusal.
    auto trocar = [&](size_t pos, const std::string& por) {
        return bom.substr(0, pos) + por + bom.substr(pos + por.size());
    };
    const std::string incompleto = "Arquivo de retorno incompleto ou corrompido: ";
    struct {
        const char* nome;
        std::string conteudo, erro;
    } casos[] = {
        {"cortado-no-u", bom.substr(0, u + 100), incompleto + "a linha 4 tem 100 caracteres, e não 240."},
        {"linha-curta", bom.substr(0, u + 60) + "\r\n" + bom.substr(u + 242),
         incompleto + "a linha 4 tem 60 caracteres, e não 240."},
        {"sem-trailer", bom.substr(0, bom.size() - 242), incompleto + "falta o registro trailer do arquivo."},
        // An amount that is no amount refuses the return, named by its place.
        {"valor-com-letra", trocar(t + 81, "00000000003X001"),
         "Valor inválido em linha 3, posições 82 a 96: '00000000003X001'"},
        {"valor-pago-com-sinal", trocar(u + 77, "-00000000000250"),
         "Valor inválido em linha 4, posições 78 a 92: '-00000000000250'"},
        {"juros-em-branco-no-meio", trocar(u + 17, "0000000  000010"),
         "Valor inválido em linha 4, posições 18 a 32: '0000000  000010'"},
        // What a settlement pays is never read from blanks.
        {"valor-pago-em-branco", trocar(u + 77, std::string(15, ' ')),
         "Valor inválido em linha 4, posições 78 a 92: '" + std::string(15, ' ') + "'"},
    };
    // Joins receipts, boleto situations, account entries and receivable situations into one
    // string, so a change in any of them shows up in a single comparison.
    auto estado = [&] {
        return T("select list(NUMDOC || ':' || VALORREC, ' ') from RECEBIMENTOS") + "|" +
               T("select list(ID || ':' || SITUACAO, ' ') from (select * from BOLETOS_BANCARIOS order by ID)") + "|" +
               T("select list(NUMDOC || ':' || VALOR, ' ') from MOVCONTAS") + "|" +
               T("select list(NUMDOC || ':' || SITUACAO, ' ') from (select * from RECEBER order by NUMDOC)");
    };
    const std::string antes = estado();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string erro;
        try {
            TDMTratarRetorno dm(bd);
            dm.LerArquivoRetorno(Arquivo(std::string("estragado-") + c.nome + ".ret", c.conteudo));
            // Reached only if the read wrongly accepts the file; the run would then book something
            // and estado() would differ as well.
            dm.Processar(10);
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
        // An empty erro, meaning nothing was raised, fails here too.
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(estado(), antes);
    }
    // The sound file still settles, even with the face value left blank
    // (what was paid is there; the face value is the boleto's own).
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(Arquivo("estragado-nao-valor-em-branco.ret", trocar(t + 81, std::string(15, ' '))));
    dm.Processar(10);
    // Same amounts as with the intact file, so the shares were worked out on the boleto's 300.01
    // and not on the blank field, which would have given a zero divisor.
    EXPECT_EQ(T("select list(NUMDOC || ':' || VALORREC, ' ') from (select * from RECEBIMENTOS order by NUMDOC)"),
              "R1:103.3300 R2:103.3300 R3:103.3500");
}

}  // namespace
