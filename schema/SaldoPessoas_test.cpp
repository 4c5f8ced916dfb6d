// A person's balance kept as rows of its changes (PESSOAS_SALDO) and read
// as their sum: a database made before keeps the balances it had stored,
// the movements move them as before, the rows are joined now and then, and
// they go with their person.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBScript.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Format.h"
#include "schema/Esquema.h"

using namespace db;
using namespace quarv;

namespace {

std::string Valor(TIBDatabase& bd, const std::string& sql) { return test::FirstValue(bd, sql); }

// A database as a program before the balance rows made it: every other
// step run and recorded, the definitions not yet run.
void BaseAntiga(TIBDatabase& bd) {
    test::CreateTestDatabase(bd, "saldo_antigo.fdb");
    test::ExecuteStatements(bd, {"create table GERAL_ESQUEMA (PASSO integer not null, NOME varchar(63), "
                                 "DATAHORA timestamp default localtimestamp, constraint PK_GERAL_ESQUEMA primary key "
                                 "(PASSO))"});
    for (const TPassoEsquema& passo : PassosEsquema()) {
        if (passo.Numero == 977 || passo.Numero == 994 || passo.Numero == 995) continue;
        TIBTransaction tr(&bd);
        TIBScript script(&bd, &tr);
        script.Script().SetText(std::string(passo.Script));
        script.ExecuteScript();
        TIBSQL reg(&bd, &tr);
        reg.SQL().SetText("insert into GERAL_ESQUEMA (PASSO, NOME) values (:PASSO, :NOME)");
        reg.ParamByName("PASSO")->SetAsInteger(passo.Numero);
        reg.ParamByName("NOME")->SetAsString(passo.Nome);
        reg.ExecQuery();
        tr.Commit();
    }
}

TEST(SaldoPessoas, StoredBalancesAreCarriedOverAndMoveAsBefore) {
    TIBDatabase bd;
    BaseAntiga(bd);
    test::ExecuteStatements(bd, {
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (1, 'COM MOVIMENTOS')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (2, 'COM SALDO TRAZIDO')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (3, 'SEM NADA')",
        "insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values (1, current_date, 1, 'C', 100)",
        "insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values (2, current_date, 1, 'D', 30.25)",
        // A balance stored by an older program that no movement here explains.
        "update PESSOAS set SALDO = 12.34 where CODIGO = 2",
    });
    // The balances as the server writes them.
    const std::string saldos = "select list(SALDO, ' ') from (select SALDO from PESSOAS order by CODIGO)";
    ASSERT_EQ(Valor(bd, saldos), "69.75 12.34 0.00");
    EXPECT_EQ(AtualizarBaseDados(bd), 3);
    EXPECT_EQ(Valor(bd, saldos), "69.75 12.34 0.00") << "as they were stored";
    EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO"), "2");

    // A movement edited and removed moves the balance as before.
    test::ExecuteStatements(bd, {"insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values "
                                 "(3, current_date, 3, 'D', 20)",
                                 "update FICHA_PESSOA set VALOR = 40 where NUMLANCTO = 1",
                                 "delete from FICHA_PESSOA where NUMLANCTO = 2"});
    EXPECT_EQ(Valor(bd, saldos), "40.00 12.34 -20.00");
    // Each statement of its own, as stations save (read committed): the
    // rows already committed are joined now and then, and the sum stays.
    for (int i = 0; i < 200; ++i) {
        TIBTransaction tr(&bd);
        for (const char* p : {"read_committed", "rec_version", "wait"}) tr.Params().Add(p);
        TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("execute procedure SP_SALDO_PESSOA_SOMAR 1, 0.5");
        q.ExecQuery();
        tr.Commit();
    }
    EXPECT_EQ(Valor(bd, "select list(SALDO) from PESSOAS where CODIGO = 1"), "140.00");
    const int linhas = std::stoi(Valor(bd, "select count(*) from PESSOAS_SALDO where PESSOA = 1"));
    EXPECT_LT(linhas, 100) << "the rows were never joined";
    // Two stations joining the rows of one person at once: the second
    // meets the first one's deletions and gives way, at once or when the
    // first commits; no row is counted twice.
    for (const char* espera : {"nowait", "lock_timeout=5"}) {
        TIBDatabase outra;
        outra.DatabaseName = bd.DatabaseName;
        outra.Params() = bd.Params();
        outra.Open();
        TIBTransaction primeira(&bd), segunda(&outra);
        for (TIBTransaction* tr : {&primeira, &segunda})
            for (const char* p : {"read_committed", "rec_version"}) tr->Params().Add(p);
        primeira.Params().Add("nowait");
        if (std::string(espera) != "nowait") segunda.Params().Add("wait");
        segunda.Params().Add(espera);
        TIBSQL a(&bd, &primeira), b(&outra, &segunda);
        a.SQL().SetText("execute procedure SP_SALDO_PESSOA_JUNTAR 1");
        b.SQL().SetText("execute procedure SP_SALDO_PESSOA_JUNTAR 1");
        test::ExecuteStatements(bd, {"execute procedure SP_SALDO_PESSOA_SOMAR 1, 1",
                                     "execute procedure SP_SALDO_PESSOA_SOMAR 1, -1"});
        primeira.StartTransaction();
        a.ExecQuery();
        segunda.StartTransaction();
        std::thread confirmar([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            primeira.Commit();
        });
        // The second fails (a conflict without waiting, "cannot update
        // erased record" after the wait); whatever it did is committed.
        bool cedeu = false;
        try {
            b.ExecQuery();
        } catch (const EIBError&) {
            cedeu = true;
        }
        confirmar.join();
        segunda.Commit();
        EXPECT_TRUE(cedeu) << espera;
        EXPECT_EQ(Valor(bd, "select list(SALDO) from PESSOAS where CODIGO = 1"), "140.00") << espera;
        EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO where PESSOA = 1"), "1") << espera;
    }
    // Zero, and a change under a cent, add no row.
    const std::string antes = Valor(bd, "select count(*) from PESSOAS_SALDO");
    test::ExecuteStatements(bd, {"execute procedure SP_SALDO_PESSOA_SOMAR 3, 0",
                                 "execute procedure SP_SALDO_PESSOA_SOMAR 3, 0.004",
                                 "execute procedure SP_SALDO_PESSOA_SOMAR null, 10"});
    EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO"), antes);

    // The rows follow a change of the person's code and go with the person.
    test::ExecuteStatements(bd, {"update PESSOAS set CODIGO = 7 where CODIGO = 2"});
    EXPECT_EQ(Valor(bd, "select list(SALDO) from PESSOAS where CODIGO = 7"), "12.34");
    test::ExecuteStatements(bd, {"delete from PESSOAS where CODIGO = 7"});
    EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO where PESSOA in (2, 7)"), "0");
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    bd.DropDatabase();
}

// A new database made by the tool, as a shop starts with.
void BaseNova(TIBDatabase& bd, const std::string& nome) {
    (void)test::TempFolder();
    static test::TempFolderCleanup limpeza;
    const std::string caminho = test::TempFolder() + "/" + nome;
    TOpcoesBaseDados o;
    o.SenhaInicial = "segredo";
    o.GravacaoForcada = false;
    CriarBaseDados(caminho, o);
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
}

constexpr int Cliente = 10, Fornecedor = 20;

// What the test reads of a person, each by a query of its own: the stored
// balance, the statement's sum, and what the open titles owe (receivables
// as a debit, payables as a credit).
struct TLeitura {
    std::string Saldo, Extrato, Titulos;
};
TLeitura Ler(TIBDatabase& bd, int pessoa) {
    const std::string p = std::to_string(pessoa);
    return {Valor(bd, "select cast(cast(SALDO as numeric(18,2)) as varchar(20)) from PESSOAS where CODIGO = " + p),
            Valor(bd, "select cast(cast(coalesce(sum(VALOR_DC), 0) as numeric(18,2)) as varchar(20)) from SP_HISTORICO_PESSOA("
                      "'0100-01-01', '9999-12-31 23:59:59', " + p + ")"),
            Valor(bd, "select cast(cast(coalesce((select -sum(VALOR_DEVIDO) from RECEBER where CLIENTE = " + p +
                      " and SITUACAO = 0), 0) + coalesce((select sum(DEVIDO) from PAGAR where FORNECEDOR = " + p +
                      " and QUITADO = 'N'), 0) as numeric(18,2)) as varchar(20)) from RDB$DATABASE")};
}

// Dates relative to today, so the verdict is the same on any day.
std::string Dia(int dias) { return "(current_date + " + std::to_string(dias) + ")"; }

std::string Titulo(const std::string& numdoc, const char* valor, const char* fatura = "null") {
    return "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
           "CARENCIA, NUMFATURA) values ('" + numdoc + "', " + Dia(-60) + ", " + Dia(-60) + ", 10, " + Dia(-30) +
           ", " + valor + ", 2, 1, 5, " + fatura + ")";
}
// A receipt as the settlement writes it: what was received, with the fine,
// interest and discount it carried.
std::string Recebimento(const std::string& numdoc, int numrec, int dia, const char* multa, const char* juros,
                        const char* desconto, const char* recebido) {
    return rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, "
                       "FORMA_PAGAMENTO, CONTA) values ('%s', %d, %s, %s, %s, %s, %s, 1, 99999)",
                       {numdoc, numrec, Dia(dia), multa, juros, desconto, recebido});
}
std::string Conta(int id, const char* valor) {
    return rtl::Format("insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR) values "
                       "(%d, %s, %s, 20, %s, %s)",
                       {id, Dia(-40), Dia(-40), Dia(-10), valor});
}
std::string Pagamento(int id, const char* juros, const char* desconto, const char* pago) {
    return rtl::Format("insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, JUROPAGO, DESCONTO, VALORPAGO, "
                       "FORMA_PAGAMENTO, CONTA) values (%d, 1, %s, %s, %s, %s, 1, 99999)",
                       {id, Dia(-5), juros, desconto, pago});
}

struct TPasso {
    const char* Nome;
    std::vector<std::string> Comandos;
    int Pessoa;
    const char* Saldo;
};

// The roads that move a title, each in turn: a term sale, settled on time,
// within the grace, late with fine and interest, twice in part, with a
// discount, with the interest waived, three titles renegotiated into four,
// a sale cancelled after a part of it was received, a term sale returned
// and the refund paid in part; a supplier's four
// payables settled with discounts and interest; a purchase on term whose
// payables are written net of the taxes withheld, both paid.
std::vector<TPasso> Caminhos() {
    return {
        {"venda a prazo",
         {"insert into VENDAS (PRAZO, NUMERO, DATA, CLIENTE, FUNCIONARIO, TIPO, SUBTOTAL) values (1, 1, " + Dia(-60) +
              ", 10, 1, 'V', 500)",
          Titulo("V1/1", "100", "1"), Titulo("V1/2", "100", "1"), Titulo("V1/3", "100", "1"),
          Titulo("V1/4", "100", "1"), Titulo("V1/5", "100", "1")},
         Cliente, "-500.00"},
        {"quitado em dia", {Recebimento("V1/1", 1, -30, "0", "0", "0", "100")}, Cliente, "-400.00"},
        {"na carência", {Recebimento("V1/2", 1, -26, "0", "0", "0", "100")}, Cliente, "-300.00"},
        {"com atraso, multa e juros", {Recebimento("V1/3", 1, -20, "2", "0.80", "0", "102.80")}, Cliente, "-200.00"},
        {"em parte, a primeira", {Recebimento("V1/4", 1, -20, "2", "0.40", "0", "42.40")}, Cliente, "-160.00"},
        {"em parte, a segunda", {Recebimento("V1/4", 2, -10, "0", "0.30", "0", "60.30")}, Cliente, "-100.00"},
        {"com desconto", {Recebimento("V1/5", 1, -30, "0", "0", "10", "90")}, Cliente, "0.00"},
        {"juros dispensados",
         {Titulo("D1", "150"), Recebimento("D1", 1, -15, "0", "0", "0", "150")}, Cliente, "0.00"},
        {"três títulos", {Titulo("R1", "100"), Titulo("R2", "100"), Titulo("R3", "100")}, Cliente, "-300.00"},
        {"renegociados em quatro",
         {"insert into RENEGOCIACAO_RECEBER (NUMERO, DATA, PESSOA, QTD_PARCELAS, VALOR_TOTAL) values (1, " + Dia(-1) +
              ", 10, 4, 305.70)",
          "insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, "
          "VALOR_RENEGOCIADO, VALOR_QUITADO) values (1, 'R1', 2, 0.90, 102.90, 100)",
          "insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, "
          "VALOR_RENEGOCIADO, VALOR_QUITADO) values (1, 'R2', 2, 0.90, 102.90, 100)",
          "insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, "
          "VALOR_RENEGOCIADO, VALOR_QUITADO) values (1, 'R3', 2, 0.90, 99.90, 100)",
          "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, RENEGOCIACAO_NUMERO, "
          "RENEGOCIACAO_PARCELA) select 'RN00001/0' || P, " + Dia(-1) + ", " + Dia(-1) + ", 10, " + Dia(29) +
              " + 30 * P, iif(P < 3, 76.43, 76.42), 1, P from (select 1 P from RDB$DATABASE union all select 2 "
              "from RDB$DATABASE union all select 3 from RDB$DATABASE union all select 4 from RDB$DATABASE)"},
         Cliente, "-305.70"},
        {"parcela paga com juros", {Recebimento("RN00001/01", 1, 0, "0", "0.25", "0", "76.68")}, Cliente, "-229.27"},
        {"venda cancelada depois de um recebimento",
         {"insert into VENDAS (PRAZO, NUMERO, DATA, CLIENTE, FUNCIONARIO, TIPO, SUBTOTAL) values (1, 2, " + Dia(-60) +
              ", 10, 1, 'V', 80)",
          Titulo("V2/1", "80", "2"), Recebimento("V2/1", 1, -20, "1", "0", "0", "31"),
          "delete from RECEBER where NUMFATURA = 2", "delete from VENDAS where NUMERO = 2"},
         Cliente, "-229.27"},
        {"venda a prazo devolvida",
         {"insert into VENDAS (PRAZO, NUMERO, DATA, CLIENTE, FUNCIONARIO, TIPO, SUBTOTAL) values (1, 3, " + Dia(-20) +
              ", 10, 1, 'V', 60)",
          Titulo("V3/1", "60", "3"),
          "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (3, 'DV', 10, " + Dia(-5) + ")",
          "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, VALOR, DATAVENCTO) values (3, 1, 1, 60, " + Dia(25) + ")",
          "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR, COMPRA, PARCELA) values "
          "(30, " + Dia(-5) + ", " + Dia(-5) + ", 10, " + Dia(25) + ", 60, 3, 1)"},
         Cliente, "-229.27"},
        {"reembolso em parte", {Pagamento(30, "0", "0", "25")}, Cliente, "-254.27"},
        {"quatro contas a pagar",
         {Conta(1, "500"), Conta(2, "400"), Conta(3, "463.83"), Conta(4, "300")}, Fornecedor, "1663.83"},
        {"pagas com descontos e juros",
         {Pagamento(1, "0", "10", "490"), Pagamento(2, "0", "3.33", "396.67"), Pagamento(3, "3.21", "0", "467.04"),
          Pagamento(4, "0", "0", "300")},
         Fornecedor, "0.00"},
        {"compra a prazo com retenção",
         {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (4, 'CP', 20, " + Dia(-30) + ")",
          "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, VALOR, VALOR_RETENCAO, DATAVENCTO) values (4, 1, 1, 300, "
          "15, " + Dia(-10) + ")",
          "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, VALOR, VALOR_RETENCAO, DATAVENCTO) values (4, 2, 1, 300, "
          "15, " + Dia(-5) + ")",
          "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR, COMPRA, PARCELA) values "
          "(41, " + Dia(-30) + ", " + Dia(-30) + ", 20, " + Dia(-10) + ", 285, 4, 1)",
          "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR, COMPRA, PARCELA) values "
          "(42, " + Dia(-30) + ", " + Dia(-30) + ", 20, " + Dia(-5) + ", 285, 4, 2)"},
         Fornecedor, "570.00"},
        {"pagas as parcelas líquidas", {Pagamento(41, "0", "0", "285"), Pagamento(42, "0", "0", "285")},
         Fornecedor, "0.00"},
    };
}

void Pessoas(TIBDatabase& bd) {
    test::ExecuteStatements(bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (10, 'CLIENTE')",
                                 "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (20, 'FORNECEDOR')"});
}

// A person whose balance a transaction moved some seventy times (past a
// join of its rows committed before) and that the same transaction then
// deletes: the person and every row of its balance go, in a snapshot
// transaction as in a read-committed one.
TEST(SaldoPessoas, APersonMovedAndDeletedInOneTransactionGoesWithItsRows) {
    TIBDatabase bd;
    BaseNova(bd, "saldo_excluida.fdb");
    for (const std::vector<const char*>& isolamento :
         {std::vector<const char*>{"concurrency", "nowait"}, {"read_committed", "rec_version", "nowait"}}) {
        SCOPED_TRACE(isolamento[0]);
        test::ExecuteStatements(bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (77, 'PESSOA EXCLUIDA')",
                                     "execute procedure SP_SALDO_PESSOA_SOMAR 77, 5"});
        TIBTransaction tr(&bd);
        for (const char* p : isolamento) tr.Params().Add(p);
        TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("execute procedure SP_SALDO_PESSOA_SOMAR 77, 1");
        for (int i = 0; i < 70; ++i) {
            q.ExecQuery();
            q.Close();
        }
        q.SQL().SetText("delete from PESSOAS where CODIGO = 77");
        try {
            q.ExecQuery();
            tr.Commit();
        } catch (const EIBError& e) {
            ADD_FAILURE() << e.what();
            tr.Rollback();
        }
        EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS where CODIGO = 77"), "0");
        EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO where PESSOA = 77"), "0");
        test::ExecuteStatements(bd, {"delete from PESSOAS where CODIGO = 77"});
    }
}

TEST(SaldoPessoas, AfterEveryRoadThatMovesATitleTheBalanceIsWhatTheOpenTitlesOwe) {
    TIBDatabase bd;
    BaseNova(bd, "saldo_caminhos.fdb");
    Pessoas(bd);
    for (const TPasso& passo : Caminhos()) {
        test::ExecuteStatements(bd, passo.Comandos);
        const TLeitura l = Ler(bd, passo.Pessoa);
        EXPECT_EQ(l.Titulos, passo.Saldo) << passo.Nome << ": the fixture's own sum";
        EXPECT_EQ(l.Saldo, l.Titulos) << passo.Nome;
        EXPECT_EQ(l.Extrato, l.Titulos) << passo.Nome;
    }
    // The statement tells the receipt, its charges and its discount apart.
    EXPECT_EQ(Valor(bd, "select list(HISTORICO || ' ' || DC || ' ' || VALOR, '; ') from (select * from "
                        "SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', 10) where NUMDOC in ('V1/3', "
                        "'V1/5', 'R3') order by NUMDOC, HISTORICO)"),
              "DOCUMENTO R3 D 100.00; RENEGOCIAÇÃO DO DOCUMENTO R3 C 100.00; MULTA, JUROS E TAXAS DO DOCUMENTO "
              "V1/3 D 2.80; RECEBIMENTO DO DOCUMENTO V1/3 C 102.80; DESCONTO NO DOCUMENTO V1/5 C 10.00; "
              "RECEBIMENTO DO DOCUMENTO V1/5 C 90.00");
    // The taxes withheld from the purchase are told as such.
    EXPECT_EQ(Valor(bd, "select list(DESPESA || ' ' || HISTORICO || ' ' || DC || ' ' || VALOR, '; ') from (select * "
                        "from SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', 20) where NUMDOC = '0000004' "
                        "order by DC)"),
              "COMPRAS COMPRA Nº 0000004 C 600.00; RETENÇÃO RETENÇÃO DA COMPRA Nº 0000004 D 30.00");
    // A receipt and a payment of an offset are told as one.
    test::ExecuteStatements(bd, {"insert into COMPENSACAO_CONTAS (ID, DATA, PESSOA) values (1, current_date, 10)",
                                 "insert into COMPENSACAO_RECEBIMENTOS (COMPENSACAO_ID, RECEBER_NUMDOC, "
                                 "RECEBIMENTO_NUMREC) values (1, 'V1/1', 1)"});
    EXPECT_EQ(Valor(bd, "select list(distinct DESPESA) from SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', "
                        "10) where NUMDOC in ('V1/1', 'V1/2')"),
              "COMPENSAÇÃO,RECEBIMENTOS");
    // A receipt removed gives the title back its debt.
    test::ExecuteStatements(bd, {"delete from RECEBIMENTOS where NUMDOC = 'V1/3'",
                                 "delete from PAGAMENTOS where ID = 1"});
    EXPECT_EQ(Ler(bd, Cliente).Saldo, "-354.27");
    EXPECT_EQ(Ler(bd, Fornecedor).Saldo, "500.00");
    bd.DropDatabase();
}

// The balance's triggers and statement as the first finance step made them:
// each taken from that step's own text.
void DefinicoesAntigas(TIBDatabase& bd) {
    std::string_view texto;
    for (const TPassoEsquema& passo : PassosEsquema())
        if (passo.Numero == 170) texto = passo.Script;
    ASSERT_FALSE(texto.empty());
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    q.SetParamCheck(false);
    for (const char* inicio : {"create procedure SP_HISTORICO_PESSOA ", "create trigger RECEBER_SALDO for",
                               "create trigger RECEBIMENTOS_SALDO for", "create trigger PAGAR_SALDO for",
                               "create trigger PAGAMENTOS_SALDO for", "create trigger COMPRAS_SALDO for",
                               "create trigger PCCOMPRA_SALDO for"}) {
        const size_t de = texto.find(inicio);
        ASSERT_NE(de, std::string_view::npos) << inicio;
        const size_t ate = texto.find("end^", de);
        ASSERT_NE(ate, std::string_view::npos) << inicio;
        q.SQL().SetText("create or alter " + std::string(texto.substr(de + 7, ate + 3 - de - 7)));
        q.ExecQuery();
    }
    tr.Commit();
}

// A database whose balances moved by the former rule, through a discount,
// a late settlement with fine and interest, a renegotiation, a sale's
// return and its refund, and a
// supplier's payments with discounts and interest, with a balance an older
// program stored beyond its movements: the step brings each to what its
// titles owe and keeps what no movement explains.
TEST(SaldoPessoas, TheStepBringsEveryStoredBalanceToWhatTheTitlesOwe) {
    TIBDatabase bd;
    BaseNova(bd, "saldo_passo.fdb");
    Pessoas(bd);
    DefinicoesAntigas(bd);
    test::ExecuteStatements(bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (30, 'SALDO TRAZIDO')",
                                 "execute procedure SP_SALDO_PESSOA_SOMAR 30, 12.34",
                                 "execute procedure SP_SALDO_PESSOA_SOMAR 10, -5"});
    for (const TPasso& passo : Caminhos()) test::ExecuteStatements(bd, passo.Comandos);
    EXPECT_EQ(Ler(bd, Cliente).Saldo, "-623.52") << "as the former rule left it";
    EXPECT_EQ(Ler(bd, Fornecedor).Saldo, "40.12") << "as the former rule left it";
    test::ExecuteStatements(bd, {"delete from GERAL_ESQUEMA where PASSO in (1380, 1490)",
                                 "delete from GERAL_DEFINICOES where NOME = 'historico_pessoa'"});
    EXPECT_EQ(AtualizarBaseDados(bd), 2);
    for (int pessoa : {Cliente, Fornecedor}) {
        const TLeitura l = Ler(bd, pessoa);
        EXPECT_EQ(l.Extrato, l.Titulos) << pessoa;
    }
    EXPECT_EQ(Ler(bd, Cliente).Saldo, "-259.27") << "what the titles owe, and the 5,00 no movement explains";
    EXPECT_EQ(Ler(bd, Fornecedor).Saldo, "0.00");
    EXPECT_EQ(Valor(bd, "select cast(SALDO as varchar(20)) from PESSOAS where CODIGO = 30"), "12.34");
    // The definitions as the step left them move the balance by the rule.
    test::ExecuteStatements(bd, {Titulo("N1", "50"), Recebimento("N1", 1, -10, "1", "0.50", "2", "49.50")});
    EXPECT_EQ(Ler(bd, Cliente).Saldo, "-259.27");
    bd.DropDatabase();
}

}  // namespace
