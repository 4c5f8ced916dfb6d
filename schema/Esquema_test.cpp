#include "schema/Esquema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "schema/Municipios.h"

using namespace db;
using namespace quarv;

namespace {

// One database made by the tool for the whole program.
class EsquemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        (void)test::TempFolder();
        static test::TempFolderCleanup cleanup;
        caminho = test::TempFolder() + "/esquema.fdb";
        TOpcoesBaseDados o;
        o.SenhaInicial = "segredo";
        o.GravacaoForcada = false;
        CriarBaseDados(caminho, o);
    }
    void SetUp() override {
        bd.DatabaseName = caminho;
        test::SetTestParams(bd);
        bd.Open();
        tr = std::make_unique<TIBTransaction>(&bd);
    }
    // Each statement in turn, committed together.
    void executar(std::initializer_list<const char*> comandos) {
        TIBSQL q(&bd, tr.get());
        for (const char* sql : comandos) {
            q.SQL().SetText(sql);
            q.ExecQuery();
        }
        tr->Commit();
    }
    std::string umValor(const std::string& sql) {
        TIBSQL q(&bd, tr.get());
        q.SQL().SetText(sql);
        q.ExecQuery();
        return q.Eof() ? "<nenhum>" : q.Fields(0)->AsString();
    }
    // Each trigger and procedure of the catalogue (and each function, when
    // asked), by name, with its source in capitals.
    std::vector<std::pair<std::string, std::string>> fontesDoCatalogo(bool comFuncoes) {
        TIBSQL q(&bd, tr.get());
        q.SQL().SetText(
            std::string("select trim(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE from RDB$TRIGGERS\n"
                        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0\n"
                        "union all\n"
                        "select trim(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE from RDB$PROCEDURES\n"
                        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0") +
            (comFuncoes ? "\nunion all\nselect trim(RDB$FUNCTION_NAME), RDB$FUNCTION_SOURCE from RDB$FUNCTIONS\n"
                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"
                        : ""));
        std::vector<std::pair<std::string, std::string>> r;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            std::string fonte = q.Fields(1)->AsString();
            for (char& c : fonte) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            r.emplace_back(q.Fields(0)->AsString(), std::move(fonte));
        }
        q.Close();
        return r;
    }
    static inline std::string caminho;
    TIBDatabase bd;
    std::unique_ptr<TIBTransaction> tr;
};

}  // namespace

TEST_F(EsquemaTest, CreatedDatabaseIsStampedAndHasCompanyAndFirstUser) {
    EXPECT_EQ(LerVersaoBanco(bd), VersaoPrograma());
    EXPECT_FALSE(VersaoPrograma().empty());
    EXPECT_EQ(PassoAtual(bd), PassosEsquema().back().Numero);
    EXPECT_EQ(umValor("select count(*) from GERAL"), "1");
    EXPECT_EQ(umValor("select NOMEEMPRESA from PARAMETROS where EMPRESA = 1"), "EMPRESA DEMONSTRAÇÃO");
    EXPECT_EQ(umValor("select CNPJ from PARAMETROS where EMPRESA = 1"), "11.222.333/0001-81");
    EXPECT_EQ(umValor("select E.CEP from PARAMETROS P join ENDERECOS E on E.ID = P.ENDERECO"), "70.000-000");
    EXPECT_EQ(umValor("select FU.SENHA from FUNCIONARIOS FU join PESSOAS PE on PE.CODIGO = FU.CODIGO "
                      "where FU.MATRICULA = 'ADMIN' and FU.USUARIO = 'S' and FU.MASTER = 1 and PE.SITUACAO = 0"),
              rtl::MD5Hex("segredo"));
    // The defaults of a new company row.
    EXPECT_EQ(umValor("select IMPCOMP || RAMOCOML || DECFIXOPVENDA || BLOQVDPRZDIAS from PARAMETROS"), "SV230");
    EXPECT_EQ(bd.GetFieldNames("GRUPOS").size(), 44u);
}

TEST_F(EsquemaTest, EveryMunicipalityIsLoadedOnceAndAMergeKeepsWhatIsThere) {
    ASSERT_EQ(Municipios().size(), 5571u);
    EXPECT_EQ(umValor("select count(*) from CIDADES"), "5571");
    EXPECT_EQ(umValor("select count(distinct IBGE) from CIDADES where PAIS = 1058"), "5571");
    EXPECT_EQ(umValor("select CIDADE || '-' || UF from CIDADES where IBGE = 3550308"), "São Paulo-SP");
    EXPECT_EQ(umValor("select CI.CIDADE from PARAMETROS P join ENDERECOS E on E.ID = P.ENDERECO "
                      "join CIDADES CI on CI.CODIGO = E.CIDADE"), "Brasília");
    // An older database: a city renamed by the user and two missing.
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText("update CIDADES set CIDADE = 'SAO PAULO' where IBGE = 3550308");
    q.ExecQuery();
    q.SQL().SetText("delete from CIDADES where IBGE in (1100015, 5300108) and CODIGO not in "
                    "(select CIDADE from ENDERECOS)");
    q.ExecQuery();
    EXPECT_EQ(CarregarMunicipios(bd, *tr), 1);
    EXPECT_EQ(CarregarMunicipios(bd, *tr), 0);
    EXPECT_EQ(umValor("select CIDADE from CIDADES where IBGE = 3550308"), "SAO PAULO");
    EXPECT_EQ(umValor("select CIDADE || '-' || UF from CIDADES where IBGE = 1100015"), "Alta Floresta D'Oeste-RO");
    tr->Rollback();
}

TEST_F(EsquemaTest, UpgradeIsIdempotentAndRefusesANewerDatabase) {
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    EXPECT_EQ(LerVersaoBanco(bd), VersaoPrograma());
    EXPECT_EQ(umValor("select count(*) from GERAL"), "1");

    TIBSQL q(&bd, tr.get());
    q.SQL().SetText("update GERAL set VERSAO_BANCO = '999.0.0'");
    q.ExecQuery();
    tr->Commit();
    EXPECT_THROW(AtualizarBaseDados(bd), EEsquema);
    EXPECT_EQ(LerVersaoBanco(bd), "999.0.0");
    q.SQL().SetText("update GERAL set VERSAO_BANCO = '0.1'");   // an older program's
    q.ExecQuery();
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    EXPECT_EQ(LerVersaoBanco(bd), VersaoPrograma());
}

TEST_F(EsquemaTest, AStepMissingBelowTheLastOneRecordedStillRuns) {
    // A database made before a lower-numbered step was written: the step is
    // not in its record, though later ones are.
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText("drop index IX_RECEBIMENTOS_DATAREC_DESC");
    q.ExecQuery();
    q.SQL().SetText("delete from GERAL_ESQUEMA where PASSO = 91");
    q.ExecQuery();
    tr->Commit();
    ASSERT_GT(PassoAtual(bd), 91);
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    EXPECT_EQ(umValor("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IX_RECEBIMENTOS_DATAREC_DESC'"), "1");
    EXPECT_EQ(umValor("select NOME from GERAL_ESQUEMA where PASSO = 91"), "091_financeiro_indices");
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
}

// A table of money made by a step after the one that guarded the dates of
// its time (its due date named as one) is guarded by the update that runs
// that step: a due date of 1899 refused naming its table and column, a
// sound one taken. An update that runs no step writes nothing again.
TEST_F(EsquemaTest, AMoneyTableOfALaterStepHasItsDatesGuardedByTheUpdate) {
    TIBSQL q(&bd, tr.get());
    // What the later step made, and that step not yet in the record.
    q.SQL().SetText("create table PARCELAS_DE_UM_PASSO_NOVO (ID integer not null, DATA_VENCIMENTO date, "
                    "VALOR numeric(15, 2))");
    q.ExecQuery();
    tr->Commit();
    q.SQL().SetText("drop index IX_RECEBIMENTOS_DATAREC_DESC");
    q.ExecQuery();
    q.SQL().SetText("delete from GERAL_ESQUEMA where PASSO = 91");
    q.ExecQuery();
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    auto inserir = [&](const char* vencimento) -> std::string {
        try {
            q.SQL().SetText(std::string("insert into PARCELAS_DE_UM_PASSO_NOVO (ID, DATA_VENCIMENTO, VALOR) values "
                                        "(1, '") + vencimento + "', 10)");
            q.ExecQuery();
            tr->Commit();
            return "";
        } catch (const std::exception& e) {
            tr->Rollback();
            return e.what();
        }
    };
    const std::string recusa = inserir("1899-12-30");
    EXPECT_NE(recusa.find("A data 30/12/1899 do campo DATA_VENCIMENTO de PARCELAS_DE_UM_PASSO_NOVO"), std::string::npos)
        << recusa;
    EXPECT_EQ(inserir("2027-10-01"), "");
    EXPECT_EQ(umValor("select count(*) from PARCELAS_DE_UM_PASSO_NOVO"), "1");
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    q.Close();
    tr->Commit();
    bd.Close();   // the table the statements used is free to drop
    bd.Open();
    executar({"drop table PARCELAS_DE_UM_PASSO_NOVO"});
}

// The fiscal environment: a new database's company starts in homologation;
// on an older database, a key absent or holding only the default a reader
// wrote follows whether the company has had a document authorised, and a
// value chosen stays.
TEST_F(EsquemaTest, AmbienteFiscalHomologacaoAteAEmpresaTerEmitido) {
    for (const char* chave : {"nfe.ambiente", "cte.ambiente", "mdfe.ambiente", "nfse.ambiente"})
        EXPECT_EQ(umValor(std::string("select VALOR || ':' || coalesce(VALOR_PADRAO, '-') from CONFIGURACAO "
                                      "where NOME = '") + chave + "'"),
                  "2:-")
            << chave;
    struct Caso {
        const char* emitida;   // a note's authorisation protocol, or null
        const char* nfe;       // the rows before the step: VALOR/VALOR_PADRAO, or absent
        const char* cte;
        const char* esperado;  // nfe.ambiente and cte.ambiente after it
    } const casos[] = {
        {nullptr, "'1', '1'", nullptr, "2 2"},                 // defaults a reader wrote: homologation
        {"'135240000000001'", "'1', '1'", nullptr, "1 1"},     // it issued: production stays
        {nullptr, "'1', null", "'1', '2'", "1 1"},             // chosen: kept
        {"'135240000000001'", "'2', null", nullptr, "2 1"},    // homologation chosen after issuing: kept
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nfe) + " / " + (c.emitida ? c.emitida : "-"));
        TIBSQL q(&bd, tr.get());
        auto sql = [&](const std::string& t) {
            q.SQL().SetText(t);
            q.ExecQuery();
            q.Close();
        };
        sql("delete from NOTASFISCAIS where ID_NOTAFISCAL = 99701");
        if (c.emitida)
            sql(std::string("insert into NOTASFISCAIS (ID_NOTAFISCAL, NFE_PROTOCOLO_AUTORIZACAO) values (99701, ") +
                c.emitida + ")");
        sql("delete from CONFIGURACAO where NOME in ('nfe.ambiente', 'cte.ambiente')");
        sql(std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('nfe.ambiente', 0, ") + c.nfe +
            ")");
        if (c.cte)
            sql(std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('cte.ambiente', 0, ") +
                c.cte + ")");
        sql("delete from GERAL_ESQUEMA where PASSO = 997");
        tr->Commit();
        EXPECT_EQ(AtualizarBaseDados(bd), 1);
        tr->StartTransaction();
        EXPECT_EQ(umValor("select (select VALOR from CONFIGURACAO where NOME = 'nfe.ambiente') || ' ' || "
                          "(select VALOR from CONFIGURACAO where NOME = 'cte.ambiente') from RDB$DATABASE"),
                  c.esperado);
    }
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText("delete from NOTASFISCAIS where ID_NOTAFISCAL = 99701");
    q.ExecQuery();
    tr->Commit();
}

// The per-item rows of a note follow their item's number. A database made
// before has references without the update rule; the step remakes them,
// keeping each one's columns and rule on delete.
TEST_F(EsquemaTest, NoteItemRowsFollowTheirItemsNumber) {
    const std::string regras =
        "select list(trim(C.RDB$RELATION_NAME) || ':' || trim(R.RDB$UPDATE_RULE) || '/' || trim(R.RDB$DELETE_RULE), ' ') "
        "from (select * from RDB$REF_CONSTRAINTS order by RDB$CONSTRAINT_NAME) R join RDB$RELATION_CONSTRAINTS C on "
        "(C.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME) join RDB$RELATION_CONSTRAINTS U on (U.RDB$CONSTRAINT_NAME = "
        "R.RDB$CONST_NAME_UQ) where U.RDB$RELATION_NAME = 'ITENS_NOTAFISCAL'";
    // A new database holds only notes of the current layout.
    EXPECT_EQ(umValor("select VALOR from CONFIGURACAO where NOME = 'notasfiscais.dados.versao_atualizada'"), "2.5.0.0");
    const std::string novas = umValor(regras);
    for (const char* t : {"ITENSNF_ICMS_MONOFASICO", "ITENSNF_ICMS_UF_DEST", "ITENSNF_IMPORTACAO", "ITENSNF_TRIBUTAVEL",
                          "ITENSNF_IMPORTACAO_ADICAO", "ITENSNF_EXPORTACAO"})
        EXPECT_NE(novas.find(std::string(t) + ":CASCADE/CASCADE"), std::string::npos) << t << " in " << novas;
    // As an older database had them: one without either rule.
    TIBSQL q(&bd, tr.get());
    for (const char* sql :
         {"alter table ITENSNF_TRIBUTAVEL drop constraint FK_ITENSNF_TRIBUTAVEL_ITEM",
          "alter table ITENSNF_EXPORTACAO drop constraint FK_ITENSNF_EXPORTACAO_ITEM",
          "alter table ITENSNF_TRIBUTAVEL add constraint FK_ITENSNF_TRIBUTAVEL_ITEM foreign key (ID_NOTAFISCAL, ITEM) "
          "references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on delete cascade",
          "alter table ITENSNF_EXPORTACAO add constraint FK_ITENSNF_EXPORTACAO_ITEM foreign key (ID_NOTAFISCAL, "
          "ITEM_NOTAFISCAL) references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM)",
          "delete from GERAL_ESQUEMA where PASSO = 124"}) {
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    tr->Commit();
    const std::string velhas = umValor(regras);
    EXPECT_NE(velhas.find("ITENSNF_TRIBUTAVEL:RESTRICT/CASCADE"), std::string::npos) << velhas;
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    const std::string depois = umValor(regras);
    EXPECT_NE(depois.find("ITENSNF_TRIBUTAVEL:CASCADE/CASCADE"), std::string::npos) << depois;
    EXPECT_NE(depois.find("ITENSNF_EXPORTACAO:CASCADE/RESTRICT"), std::string::npos) << depois;
    EXPECT_EQ(umValor("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME in "
                      "('FK_ITENSNF_TRIBUTAVEL_ITEM', 'FK_ITENSNF_EXPORTACAO_ITEM')"),
              "2");
    // A renumbered item takes its rows along.
    for (const char* sql :
         {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO) values (1, 1)",
          "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) values (1, 3)",
          "insert into ITENSNF_TRIBUTAVEL (ID_NOTAFISCAL, ITEM, UNIDADE) values (1, 3, 'KG')",
          "insert into ITENSNF_EXPORTACAO (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM) values (1, 3, 1)",
          "update ITENS_NOTAFISCAL set ITEM = 2 where ID_NOTAFISCAL = 1 and ITEM = 3"}) {
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    EXPECT_EQ(umValor("select ITEM || UNIDADE from ITENSNF_TRIBUTAVEL where ID_NOTAFISCAL = 1"), "2KG");
    EXPECT_EQ(umValor("select ITEM_NOTAFISCAL from ITENSNF_EXPORTACAO where ID_NOTAFISCAL = 1"), "2");
    tr->Rollback();
}

// A database that ran the stock step before the sale items' cost trigger,
// the early exit of their stock trigger and the price update's "only where
// changed" were added to it, and the later steps of stock before their
// definitions were written once, gets them from the definitions as a new
// database has them; the definitions do not run again while their text
// stays as it ran.
TEST_F(EsquemaTest, TheSaleItemsUpkeepOfAnOlderStockStepIsBroughtUpToDate) {
    const std::string definicoes =
        "select (select list(trim(RDB$TRIGGER_NAME) || ':' || RDB$TRIGGER_TYPE || ':' || RDB$TRIGGER_SEQUENCE || ':' "
        "|| coalesce(RDB$TRIGGER_INACTIVE, 0) || ':' || RDB$TRIGGER_SOURCE, '|') from (select * from RDB$TRIGGERS "
        "where RDB$RELATION_NAME = 'ITVENDA' order by RDB$TRIGGER_NAME)) || '|' || (select RDB$PROCEDURE_SOURCE "
        "from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'SP_VENDAS_ATUPRECOS') from RDB$DATABASE";
    const std::string novas = umValor(definicoes);
    ASSERT_NE(novas.find("ITVENDA_CUSTO_BI:1:20:0:"), std::string::npos) << novas;
    // As the stock step first made them (the bodies' variables are no
    // parameters).
    TIBSQL q(&bd, tr.get());
    q.SetParamCheck(false);
    for (const char* sql :
         {"drop trigger ITVENDA_CUSTO_BI",
          "alter trigger ITVENDA_ESTOQUE_AIUD as begin "
          "if (updating and new.PRODUTO is distinct from old.PRODUTO "
          "and not exists(select 1 from PRODUTOS where CODIGO = old.PRODUTO)) then exit; "
          "if (not inserting) then "
          "execute procedure SP_MOVER_ESTOQUE(old.PRODUTO, old.NUMERO_SERIE, old.ESTOQUE_BASE, -1, null, null); "
          "if (not deleting) then "
          "execute procedure SP_MOVER_ESTOQUE(new.PRODUTO, new.NUMERO_SERIE, new.ESTOQUE_BASE, 1, "
          "case when new.ESTOQUE_BASE <> 0 then new.DATA_ESTOQUE end, null); end",
          "alter procedure SP_VENDAS_ATUPRECOS (EMPRESA integer, NUMERO integer) as "
          "declare variable ITEM integer; declare variable PRODUTO varchar(16); declare variable DATA date; "
          "declare variable CUSTO numeric(18,4); begin "
          "select DATA from VENDAS where NUMERO = :NUMERO into :DATA; "
          "for select ITEM, PRODUTO from ITVENDA where NUMERO = :NUMERO into :ITEM, :PRODUTO do begin "
          "select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA) into :CUSTO; "
          "update ITVENDA set CUSTO_MEDIO = :CUSTO where NUMERO = :NUMERO and ITEM = :ITEM; end end",
          "delete from GERAL_ESQUEMA where PASSO in (196, 198)", "delete from GERAL_DEFINICOES"}) {
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    tr->Commit();
    EXPECT_EQ(umValor(definicoes).find("ITVENDA_CUSTO_BI"), std::string::npos);
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 2);
    EXPECT_EQ(umValor(definicoes), novas);
    EXPECT_EQ(umValor("select NOME from GERAL_ESQUEMA where PASSO = 196"), "196_estoque_vendas");
    EXPECT_EQ(umValor("select char_length(trim(HASH)) from GERAL_DEFINICOES where NOME = 'estoque'"), "64");
    tr->Commit();
    q.SQL().SetText("drop trigger ITVENDA_CUSTO_BI");
    q.ExecQuery();
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    EXPECT_EQ(umValor(definicoes).find("ITVENDA_CUSTO_BI"), std::string::npos);
    q.SQL().SetText("delete from GERAL_DEFINICOES");
    q.ExecQuery();
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    EXPECT_EQ(umValor(definicoes), novas);
    tr->Commit();
}

// A database whose sales were recorded before their cash payments were
// movements: the step writes the movement of every cash row of a sale on a
// day still open for its account and responsible, none for an order, an
// unpaid PIX charge or a closed day; the definitions then keep each one
// (a change of the row rewrites its movement, never a second).
// Every trigger and procedure that books money (writes an account movement
// or a cheque's situation) dates it on the shop's day, DIA_LOJA(), never on
// the server's own clock: listed from the database's own catalogue.
TEST_F(EsquemaTest, EveryTriggerAndProcedureThatBooksMoneyDatesItOnTheShopsDay) {
    std::vector<std::string> lidos, doServidor;
    for (const auto& [nome, fonte] : fontesDoCatalogo(false)) {
        const bool escreve = [&] {
            for (const char* t : {"INTO MOVCONTAS", "UPDATE MOVCONTAS", "DELETE FROM MOVCONTAS", "INTO CHEQUES_SITUACAO"})
                if (fonte.find(t) != std::string::npos) return true;
            return false;
        }();
        if (!escreve) continue;
        lidos.push_back(nome);
        for (const char* relogio : {"CURRENT_DATE", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP", "'NOW'", "'TODAY'"})
            if (fonte.find(relogio) != std::string::npos) doServidor.push_back(nome + ": " + relogio);
    }
    EXPECT_EQ(doServidor, std::vector<std::string>{});
    for (const char* esperado : {"VENDA_AVISTA_MOVCONTAS", "SP_MOVCONTAS_AVISTA", "SP_MOVCONTAS_AVISTA_AJUSTE",
                                 "SP_MOVCONTAS_AVISTA_POSTERIOR", "RECEBIMENTOS_MOVCONTAS", "PAGAMENTOS_MOVCONTAS",
                                 "PCCOMPRA_MOVCONTAS", "CHEQUES_SITUACAO_AIU"})
        EXPECT_NE(std::find(lidos.begin(), lidos.end(), esperado), lidos.end()) << esperado << " was not looked at";
}

// A date of money outside 01/01/1900 to 31/12/2099 is refused by the
// database whoever writes it (isql here, as a tool would), naming its table
// and column; the edges are taken. The dates of money are found in the
// catalogue: every date of a table whose rows check the station's clock,
// and in any table the dates named as a due date, a payment, a receipt, an
// issue, an invoice, an entry or a desk's day; each is checked by its
// table's trigger.
TEST_F(EsquemaTest, AMoneyDateOutsideTheCenturiesIsRefusedByTheDatabase) {
    bd.Close();
    const std::string script = test::TempFolder() + "/datas_de_dinheiro.sql";
    auto isql = [&](const std::string& sql) {
        std::ofstream(script) << "set bail on;\n" << sql << "\ncommit;\n";
        std::string saida;
        if (FILE* p = ::popen(("isql-fb -user SYSDBA -ch UTF8 -i '" + script + "' '" + caminho + "' 2>&1").c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) saida += buf;
            ::pclose(p);
        }
        return saida;
    };
    auto pagar = [](int id, const char* vencimento) {
        return "insert into PAGAR (ID, NOME_CREDOR, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR) values (" +
               std::to_string(id) + ", 'ENERGIA', '2027-01-04', '2027-01-04', '" + vencimento + "', 10);";
    };
    const std::string recusa = isql(pagar(991750, "1899-12-30"));
    EXPECT_NE(recusa.find("E_DATA_DE_DINHEIRO"), std::string::npos) << recusa;
    EXPECT_NE(recusa.find("A data 30/12/1899 do campo DATAVENCTO de PAGAR está fora das datas aceitas"),
              std::string::npos)
        << recusa;
    EXPECT_NE(isql(pagar(991751, "2100-01-01")).find("A data 01/01/2100 do campo DATAVENCTO de PAGAR"), std::string::npos);
    EXPECT_EQ(isql(pagar(991752, "1900-01-01") + "\n" + pagar(991753, "2099-12-31") +
                   "\nupdate PAGAR set DATAVENCTO = '2099-12-31' where ID = 991752;"),
              "");
    EXPECT_NE(isql("update PAGAR set DATAEMISSAO = '1027-02-05' where ID = 991752;").find("DATAEMISSAO de PAGAR"),
              std::string::npos);
    bd.Open();
    EXPECT_EQ(umValor("select list(ID || ':' || DATAVENCTO || ':' || DATAEMISSAO, ' ') from (select * from PAGAR "
                      "where ID between 991750 and 991753 order by ID)"),
              "991752:2099-12-31:2027-01-04 991753:2099-12-31:2027-01-04");

    std::vector<std::string> semGuarda, lidas;
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(
        "select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), upper(t.RDB$TRIGGER_SOURCE)\n"
        "from RDB$RELATION_FIELDS rf\n"
        "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE\n"
        "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME\n"
        "left join RDB$TRIGGERS t on t.RDB$RELATION_NAME = rf.RDB$RELATION_NAME and t.RDB$TRIGGER_NAME starting with "
        "'DATAS_'\n"
        "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null and f.RDB$FIELD_TYPE in (12, 35)\n"
        "  and (exists (select 1 from RDB$TRIGGERS c where c.RDB$RELATION_NAME = rf.RDB$RELATION_NAME\n"
        "               and c.RDB$TRIGGER_NAME = trim(rf.RDB$RELATION_NAME) || '_RELOGIO')\n"
        "       or trim(rf.RDB$FIELD_NAME) similar to\n"
        "          '%(VENC|PAGTO|PAGAMENTO|DATAREC|EMISSAO|LANCTO|LANCAMENTO|FATURA|DATA_CAIXA|DATA_MOVIMENTO)%')");
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const std::string coluna = q.Fields(0)->AsString() + "." + q.Fields(1)->AsString();
        lidas.push_back(coluna);
        if (q.Fields(2)->AsString().find("CONFERIR_DATA_DE_DINHEIRO('" + q.Fields(0)->AsString() + "', '" +
                                         q.Fields(1)->AsString() + "', NEW." + q.Fields(1)->AsString() + ")") ==
            std::string::npos)
            semGuarda.push_back(coluna);
    }
    q.Close();
    EXPECT_EQ(semGuarda, std::vector<std::string>{});
    for (const char* esperada : {"PAGAR.DATAVENCTO", "PCCOMPRA.DATAVENCTO", "PAGAMENTOS.DATAPAGTO", "RECEBER.DATAVENCTO",
                                 "RECEBIMENTOS.DATAREC", "MOVCONTAS.DATA", "CAIXA.DATA", "NOTASFISCAIS.DATAEMISSAO",
                                 "PARCELAS_NOTAFISCAL.DATA_VENCTO", "COMPRAS.DATAFATURA", "NF_DA.DATA_VENCIMENTO",
                                 "MANIFESTO_PAGAMENTO_PARCELAS.DATA_VENCIMENTO"})
        EXPECT_NE(std::find(lidas.begin(), lidas.end(), esperada), lidas.end()) << esperada << " was not looked at";
    executar({"delete from PAGAR where ID between 991750 and 991753"});
}

// Every rule of the database that counts a day (a title overdue, a
// situation's date, the twelve months of a client's class, the year of a
// taxation kept, the day a cost held) counts the shop's, DIA_LOJA(): the
// server's clock is read only by the shop's clock itself and by stamps that
// decide no day (the order of a person's versions, how long
// a wait for a stock balance has lasted, the server's clock a station far
// off it is told of). Listed from the database's own catalogue: triggers,
// procedures and functions.
TEST_F(EsquemaTest, NoRuleOfTheDatabaseCountsTheServersDay) {
    const std::vector<std::string> doServidorSemDia = {"AGORA_LOJA", "CONFERIR_RELOGIO_ESTACAO",
                                                       "ENDERECOS_HISTORICO", "PESSOAS_HISTORICO", "SP_MOVER_ESTOQUE"};
    std::vector<std::string> doServidor, lidos;
    for (const auto& [nome, fonte] : fontesDoCatalogo(true)) {
        lidos.push_back(nome);
        for (const char* relogio : {"CURRENT_DATE", "CURRENT_TIME", "LOCALTIME", "'NOW'", "'TODAY'", "'YESTERDAY'",
                                    "'TOMORROW'"})
            if (fonte.find(relogio) != std::string::npos) {
                doServidor.push_back(nome);
                break;
            }
    }
    std::sort(doServidor.begin(), doServidor.end());
    EXPECT_EQ(doServidor, doServidorSemDia);
    for (const char* esperado : {"RECEBER_SITUACAO_BU", "RECEBER_SITUACAO_AU", "SP_HISTORICOCLI",
                                 "SP_CLASSIFICACAOCLIENTES", "PROD_TRIB_ANO_ANTERIOR", "PRODUTOS_HISTORICOS", "DIA_LOJA"})
        EXPECT_NE(std::find(lidos.begin(), lidos.end(), esperado), lidos.end()) << esperado << " was not looked at";
}

TEST_F(EsquemaTest, TheCashPaymentsOfEarlierSalesBecomeMovementsOnOpenDaysOnly) {
    TIBSQL q(&bd, tr.get());
    // As an older database had them: no trigger writes the movements.
    executar({"drop trigger VENDA_AVISTA_MOVCONTAS", "drop trigger VENDAS_MOVCONTAS",
              "delete from GERAL_DEFINICOES where NOME = 'vendas_caixa'", "delete from GERAL_ESQUEMA where PASSO = 993",
              "insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO) values (99999, 5, '2026-03-02', 1)",
              "insert into CAIXA (CONTA, DATA, SITUACAO) values (7, '2026-03-02', 1)",
              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 1, 'V', '2026-03-03', 1, 5)",
              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 2, 'V', '2026-03-02', 1, 5)",
              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 3, 'P', '2026-03-03', 1, 5)",
              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 4, 'V', '2026-03-02', 1, 6)",
              // Sale 1: cash with change and a PIX charge not paid; sale 2
              // on cashier 5's closed day; the order; sale 4 on cashier 6's
              // open day, into the cash and into account 7 (closed).
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO, CONTA, RESPONSAVEL) values "
              "(1, 1, 'VV', 50, 4.5, 99999, 5)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA, PIX_SITUACAO) values "
              "(1, 2, 'VV', 20, 99999, 1)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA, RESPONSAVEL) values "
              "(2, 1, 'VV', 30, 99999, 5)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA) values (3, 1, 'EN', 10, 99999)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA) values (4, 1, 'EN', 15, 99999)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, CONTA) values (4, 2, 'VV', 25, 7)"});
    const std::string movimentos =
        "select list(NUMVENDA || '/' || AVISTA_ITEM || ':' || CONTA_CREDITO || ':' || trim(TIPOLANCTO) || ':' || "
        "VALOR || ':' || RESPONSAVEL, ' ') from (select * from MOVCONTAS where NUMVENDA is not null order by 1)";
    EXPECT_EQ(umValor(movimentos), "");
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    EXPECT_EQ(umValor(movimentos), "1/1:99999:VV:45.5000:5 4/1:99999:EN:15.0000:6");
    tr->Commit();
    // A change of an earlier day's row now is money of today.
    executar({"update VENDA_AVISTA set VALOR_RECEBIDO = 60 where NUMERO = 1 and ITEM = 1"});
    EXPECT_EQ(umValor(movimentos), "1/1:99999:VV:45.5000:5 4/1:99999:EN:15.0000:6 1/1:99999:RV:10.0000:5");
    tr->Commit();
    executar({"delete from CAIXA", "delete from CAIXA_INDIVIDUAL", "delete from VENDAS",
              "delete from MOVCONTAS where NUMVENDA is not null"});
    EXPECT_EQ(umValor("select count(*) from MOVCONTAS"), "0");
    tr->Commit();
}

// A database whose cash rows were booked by the older rule: a cash row left
// with the state of an older PIX charge got no movement, a card row was
// credited in full on the sale's date. The step brings the movements of open
// days to the rule of the definitions: the cash row gets its movement, the
// card row moves to its credit date for what was kept less its fee; a PIX
// row cancelled stays without one, and a closed day keeps what it has.
TEST_F(EsquemaTest, TheCashRowsOfOpenDaysFollowTheirMethodAndCreditDate) {
    TIBSQL q(&bd, tr.get());
    executar({"drop trigger VENDA_AVISTA_MOVCONTAS", "drop trigger VENDAS_MOVCONTAS", "drop trigger PCCOMPRA_MOVCONTAS",
              "delete from GERAL_DEFINICOES where NOME in ('vendas_caixa', 'compras_caixa')",
              "delete from GERAL_ESQUEMA where PASSO in (991, 996)",
              // A sale's return refunded in cash, a purchase on term.
              "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (1, 'DV', 1, '2026-03-03')",
              "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (2, 'CP', 1, '2026-03-03')",
              "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, CONTA, RESPONSAVEL) values "
              "(1, 1, 0, '2026-03-03', 12, 99999, 5)",
              "insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, DATAVENCTO, VALOR, RESPONSAVEL) values "
              "(2, 1, 1, '2026-04-03', 40, 5)",
              "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) values "
              "(901, 'PIX', 1, 0, 7, '17')",
              "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) values "
              "(902, 'CARTAO', 1, 0, 8, '03')",
              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 1, 'V', '2026-03-03', 1, 5)",
              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 2, 'V', '2026-03-02', 1, 5)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, PIX_SITUACAO) "
              "values (1, 1, 'VV', 1, 20, 99999, 3)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, PIX_SITUACAO) "
              "values (1, 2, 'VV', 901, 30, 7, 3)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, TAXA_ADM, "
              "DIAS_CREDITO) values (1, 3, 'VV', 902, 100, 8, 2.5, 30)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, TAXA_ADM, "
              "DIAS_CREDITO) values (2, 1, 'VV', 902, 100, 8, 2.5, 30)",
              "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, TIPOLANCTO, NUMVENDA, AVISTA_ITEM) "
              "values (9001, '2026-03-03', 8, 100, 'VV', 1, 3)",
              "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, TIPOLANCTO, NUMVENDA, AVISTA_ITEM) "
              "values (9002, '2026-03-02', 8, 100, 'VV', 2, 1)",
              "insert into CAIXA (CONTA, DATA, SITUACAO) values (8, '2026-03-02', 1)"});
    const std::string movimentos =
        "select list(NUMVENDA || '/' || AVISTA_ITEM || ':' || CONTA_CREDITO || ':' || trim(TIPOLANCTO) || ':' || "
        "VALOR || ':' || DATA, ' ') from (select * from MOVCONTAS where NUMVENDA is not null "
        "order by NUMVENDA, AVISTA_ITEM)";
    EXPECT_EQ(AtualizarBaseDados(bd), 2);
    EXPECT_EQ(umValor(movimentos),
              "1/1:99999:VV:20.0000:2026-03-03 1/3:8:VV:97.5000:2026-04-02 2/1:8:VV:100.0000:2026-03-02");
    EXPECT_EQ(umValor("select list(NUMCOMPRA || '/' || AVISTA_ITEM || ':' || CONTA_DEBITO || ':' || trim(TIPOLANCTO) "
                      "|| ':' || VALOR || ':' || DATA || ':' || RESPONSAVEL) from MOVCONTAS where NUMCOMPRA is not null"),
              "1/1:99999:DV:12.0000:2026-03-03:5");
    tr->Commit();
    // The money moved on days now past: their sales deleted leave today's
    // "EV" and, for the card, "EC" beside them, taken away here with the rest.
    executar({"delete from CAIXA", "delete from VENDAS", "delete from COMPRAS",
              "delete from FORMA_PAGAMENTO where CODIGO in (901, 902)"});
    EXPECT_EQ(umValor("select list(AVISTA_ITEM || ':' || trim(TIPOLANCTO), ' ') from (select * from MOVCONTAS "
                      "where NUMVENDA = 1 order by DATA)"),
              "1:VV 3:VV 1:EV 3:EC");
    executar({"delete from MOVCONTAS where NUMVENDA is not null"});
    EXPECT_EQ(umValor("select count(*) from MOVCONTAS"), "0");
    tr->Commit();
}

// A database whose sale movements were kept before they named what the desk
// booked: each gets what the operator's report showed of it, the row's
// method, and a card's sale movement its sale's day and the amount kept
// before the fee (its money reaching the account on its credit date); any
// other its own day and amount; a movement whose row is gone no method.
TEST_F(EsquemaTest, TheSaleMovementsKeptBeforeGetWhatTheDeskBooked) {
    TIBSQL q(&bd, tr.get());
    executar({"drop trigger VENDA_AVISTA_MOVCONTAS", "drop trigger VENDAS_MOVCONTAS",
              "delete from GERAL_DEFINICOES where NOME = 'vendas_caixa'", "delete from GERAL_ESQUEMA where PASSO = 1001",
              "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) values "
              "(902, 'CARTAO', 1, 0, 8, '03')",
              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 1, 'V', '2026-03-03', 1, 5)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, VALOR_TROCO, CONTA) "
              "values (1, 1, 'VV', 1, 50, 4.5, 99999)",
              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, TAXA_ADM, "
              "DIAS_CREDITO) values (1, 2, 'VV', 902, 100, 8, 2.5, 30)",
              "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, TIPOLANCTO, NUMVENDA, AVISTA_ITEM) "
              "values (9001, '2026-03-03', 99999, 45.5, 'VV', 1, 1)",
              "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, TIPOLANCTO, NUMVENDA, AVISTA_ITEM) "
              "values (9002, '2026-04-02', 8, 97.5, 'VV', 1, 2)",
              "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, VALOR, TIPOLANCTO, NUMVENDA, AVISTA_ITEM) "
              "values (9003, '2026-04-10', 8, 97.5, 'EC', 1, 2)",
              "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, TIPOLANCTO, NUMVENDA, AVISTA_ITEM) "
              "values (9004, '2026-03-04', 99999, 10, 'RV', 1, 3)"});
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    EXPECT_EQ(umValor("select list(NUMLANCTO || ':' || coalesce(FORMA_PAGAMENTO, '-') || ':' || DATA_CAIXA || ':' || "
                      "VALOR_CAIXA, ' ') from (select * from MOVCONTAS where NUMVENDA = 1 order by NUMLANCTO)"),
              "9001:1:2026-03-03:45.5000 9002:902:2026-03-03:100.0000 9003:902:2026-04-10:97.5000 "
              "9004:-:2026-03-04:10.0000");
    tr->Commit();
    executar({"delete from VENDAS", "delete from MOVCONTAS where NUMVENDA is not null",
              "delete from FORMA_PAGAMENTO where CODIGO = 902"});
}

// Receipts and payments booked before their movements carried the title's or
// bill's category: the step gives it to the movements of open days; a closed
// day keeps what it was closed with.
TEST_F(EsquemaTest, TheReceiptsAndPaymentsMovementsGetTheirTitlesCategory) {
    executar({"insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA, GRUPO, CENTRO_CUSTO) "
              "values (71, '2026-03-01', '2026-03-01', '2026-03-10', 388.95, 'ENERGIA', 'FIXAS', 'LOJA')",
              "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values "
              "(71, 1, '2026-03-03', 388.95, 99999)",
              "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, RECEITA, "
              "GRUPO) values ('T-71', 2, '2026-03-01', '2026-03-01', '2026-03-10', 546, 0, 'VENDAS', 'BALCAO')",
              "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
              "('T-71', 1, '2026-03-03', 500, 1, 99999)",
              "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
              "('T-71', 2, '2026-03-02', 46, 1, 99999)",
              // As an older database wrote them.
              "update MOVCONTAS set DESPESA = null, GRUPO = null, CENTRO_CUSTO = null where TIPOLANCTO in ('RC', 'PG')",
              "insert into CAIXA (CONTA, DATA, SITUACAO) values (99999, '2026-03-02', 1)",
              "delete from GERAL_ESQUEMA where PASSO = 1721"});
    const std::string movimentos =
        "select list(trim(TIPOLANCTO) || ':' || cast(DATA as date) || ':' || coalesce(DESPESA, '-') || '/' || "
        "coalesce(GRUPO, '-') || '/' || coalesce(CENTRO_CUSTO, '-'), ' ') from (select * from MOVCONTAS "
        "where TIPOLANCTO in ('RC', 'PG') order by NUMLANCTO)";
    EXPECT_EQ(umValor(movimentos), "PG:2026-03-03:-/-/- RC:2026-03-03:-/-/- RC:2026-03-02:-/-/-");
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    EXPECT_EQ(umValor(movimentos), "PG:2026-03-03:ENERGIA/FIXAS/LOJA RC:2026-03-03:VENDAS/BALCAO/- RC:2026-03-02:-/-/-");
    tr->Commit();
    executar({"delete from CAIXA", "delete from PAGAR where ID = 71", "delete from RECEBER where NUMDOC = 'T-71'"});
    EXPECT_EQ(umValor("select count(*) from MOVCONTAS where TIPOLANCTO in ('RC', 'PG')"), "0");
    tr->Commit();
}

// A title's and a bill's category changed after they were paid: their
// movements of open days take the new one, a closed day's keep what it was
// closed with, and the edit itself is kept.
TEST_F(EsquemaTest, ACategoryChangedLaterReachesTheMovementsOfOpenDaysOnly) {
    executar({"insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA, GRUPO) "
              "values (72, '2026-03-01', '2026-03-01', '2026-03-10', 2000, 'DIVERSAS', 'FIXAS')",
              "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values (72, 1, '2026-03-02', 500, 99999)",
              "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values (72, 2, '2026-03-03', 1500, 99999)",
              "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, RECEITA, "
              "GRUPO) values ('T-72', 2, '2026-03-01', '2026-03-01', '2026-03-10', 546, 0, 'VENDAS', 'BALCAO')",
              "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
              "('T-72', 1, '2026-03-02', 46, 1, 99999)",
              "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
              "('T-72', 2, '2026-03-03', 500, 1, 99999)",
              "insert into CAIXA (CONTA, DATA, SITUACAO) values (99999, '2026-03-02', 1)",
              "update PAGAR set DESPESA = 'ALUGUEL', GRUPO = 'OCUPACAO', CENTRO_CUSTO = 'LOJA' where ID = 72",
              "update RECEBER set RECEITA = 'SERVICOS', GRUPO = null where NUMDOC = 'T-72'"});
    EXPECT_EQ(umValor("select DESPESA || '/' || GRUPO from PAGAR where ID = 72"), "ALUGUEL/OCUPACAO");
    EXPECT_EQ(umValor("select RECEITA || '/' || coalesce(GRUPO, '-') from RECEBER where NUMDOC = 'T-72'"),
              "SERVICOS/-");
    EXPECT_EQ(umValor("select list(trim(TIPOLANCTO) || ':' || cast(DATA as date) || ':' || coalesce(DESPESA, '-') || "
                      "'/' || coalesce(GRUPO, '-') || '/' || coalesce(CENTRO_CUSTO, '-'), ' ') from (select * from "
                      "MOVCONTAS where TIPOLANCTO in ('RC', 'PG') order by TIPOLANCTO, DATA)"),
              "PG:2026-03-02:DIVERSAS/FIXAS/- PG:2026-03-03:ALUGUEL/OCUPACAO/LOJA RC:2026-03-02:VENDAS/BALCAO/- "
              "RC:2026-03-03:SERVICOS/-/-");
    tr->Commit();
    executar({"delete from CAIXA", "delete from PAGAR where ID = 72", "delete from RECEBER where NUMDOC = 'T-72'"});
    EXPECT_EQ(umValor("select count(*) from MOVCONTAS where TIPOLANCTO in ('RC', 'PG')"), "0");
    tr->Commit();
}

// The sellers' commission payables written with four decimals: the open
// ones come to the cent, a paid one and a payable of no sale keep theirs.
TEST_F(EsquemaTest, OpenCommissionPayablesAreRoundedToTheCent) {
    TIBSQL q(&bd, tr.get());
    for (const char* sql : {"delete from GERAL_ESQUEMA where PASSO = 992",
                            "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, VALORPAGO) values "
                            "(801, '2026-03-03', '2026-03-03', '2026-04-03', 1.2299, 0)",
                            "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, VALORPAGO) values "
                            "(802, '2026-03-03', '2026-03-03', '2026-04-03', 1.2299, 1)",
                            "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, VALORPAGO) values "
                            "(803, '2026-03-03', '2026-03-03', '2026-04-03', 3.3333, 0)",
                            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, COMISSAO_PAGAR_ID) values "
                            "(1, 1, 'V', '2026-03-03', 1, 5, 801)",
                            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, COMISSAO_PAGAR_ID) values "
                            "(1, 2, 'V', '2026-03-03', 1, 5, 802)"}) {
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    tr->Commit();
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    EXPECT_EQ(umValor("select list(ID || ':' || VALOR, ' ') from (select * from PAGAR order by ID)"),
              "801:1.2300 802:1.2299 803:3.3333");
    tr->Commit();
    for (const char* sql : {"delete from VENDAS", "delete from PAGAR"}) {
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    tr->Commit();
}

TEST(Esquema, EmptyDatabaseIsBroughtUpStepByStep) {
    TIBDatabase bd;
    test::CreateTestDatabase(bd, "vazio.fdb");
    EXPECT_EQ(LerVersaoBanco(bd), "");
    EXPECT_EQ(PassoAtual(bd), 0);
    EXPECT_EQ(AtualizarBaseDados(bd), static_cast<int>(PassosEsquema().size()));
    EXPECT_EQ(LerVersaoBanco(bd), VersaoPrograma());
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    EXPECT_TRUE(bd.GetFieldNames("FUNCIONARIOS").size() > 5);
    bd.DropDatabase();
}

// A database left half-made by a program killed while making it is not taken
// for a ready one: it is made beside its final name, which it takes only when
// whole, with the forced writes asked for; an existing database is refused.
TEST(Esquema, ANewDatabaseTakesItsNameOnlyWhenWholeAndKeepsForcedWrites) {
    (void)test::TempFolder();
    const std::string caminho = test::TempFolder() + "/nova.fdb";
    rtl::ForceDirectories(test::TempFolder());
    {
        std::ofstream sobra(caminho + ".criando");
        sobra << "restos de uma criação interrompida";
    }
    TOpcoesBaseDados o;
    o.SenhaInicial = "segredo";
    CriarBaseDados(caminho, o);
    EXPECT_TRUE(rtl::FileExists(caminho));
    EXPECT_FALSE(rtl::FileExists(caminho + ".criando"));
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
    {
        TIBTransaction tr(&bd);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText("select MON$FORCED_WRITES from MON$DATABASE");
        q.ExecQuery();
        EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
        EXPECT_EQ(LerVersaoBanco(bd), VersaoPrograma());
    }
    bd.Close();
    EXPECT_THROW(CriarBaseDados(caminho, o), EEsquema);
    bd.Open();
    bd.DropDatabase();
}

// A terminal's recovery file made by an earlier version (without the table
// of its PIX charges) gets it when the program connects, once, and keeps
// its sales.
TEST(Esquema, AnOlderRecoveryFileGetsTheTableOfPIXCharges) {
    (void)test::TempFolder();
    rtl::ForceDirectories(test::TempFolder());
    const std::string caminho = test::TempFolder() + "/PDVQUARV-antigo.FDB";
    rtl::DeleteFile(caminho);
    TOpcoesBaseDados o;
    o.GravacaoForcada = false;
    CriarBaseLocal(TBaseLocal::Recuperacao, caminho, o);
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
    auto executar = [&](const std::string& sql) {
        TIBTransaction tr(&bd);
        TTransactionGuard g(tr);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText(sql);
        q.ExecQuery();
        std::string r = q.Eof() || q.FieldCount() == 0 ? "" : q.Fields(0)->AsString();
        q.Close();
        g.Commit();
        return r;
    };
    executar("drop table PIX_COBRANCA");
    executar("insert into VENDA (NUMERO) values (7)");
    AtualizarBaseLocal(TBaseLocal::Recuperacao, bd);
    AtualizarBaseLocal(TBaseLocal::Recuperacao, bd);   // nothing left to add
    executar("insert into PIX_COBRANCA (TXID, NUMERO, CONTA, VALOR) values ('tx1', 7, 99999, 20)");
    EXPECT_EQ(executar("select c.TXID || '/' || c.SITUACAO || '/' || c.GRAVADA || '/' || c.ESTORNO || '/' || "
                       "(select count(*) from VENDA) from PIX_COBRANCA c"),
              "tx1/1/0/0/1");
    bd.DropDatabase();
}

// A terminal's card file made by an earlier version (without the columns
// of the card's NFC-e data) gets them when the program connects, once.
TEST(Esquema, AnOlderTerminalCardFileGetsTheColumnsItLacks) {
    (void)test::TempFolder();
    rtl::ForceDirectories(test::TempFolder());
    const std::string caminho = test::TempFolder() + "/DADOS-antigo.FDB";
    rtl::DeleteFile(caminho);
    TOpcoesBaseDados o;
    o.GravacaoForcada = false;
    CriarBaseLocal(TBaseLocal::Pagamentos, caminho, o);
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
    auto executar = [&](const std::string& sql) {
        TIBTransaction tr(&bd);
        TTransactionGuard g(tr);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText(sql);
        q.ExecQuery();
        std::string r = q.Eof() || q.FieldCount() == 0 ? "" : q.Fields(0)->AsString();
        q.Close();
        g.Commit();
        return r;
    };
    executar("alter table PAGAMENTOS drop BANDEIRA, drop AUTORIZACAO");
    executar("insert into PAGAMENTOS (NUMERO, VALOR, NSU) values (7, 10, '123')");
    AtualizarBaseLocal(TBaseLocal::Pagamentos, bd);
    AtualizarBaseLocal(TBaseLocal::Pagamentos, bd);   // nothing left to add
    executar("update PAGAMENTOS set BANDEIRA = '02', AUTORIZACAO = 'A123' where NSU = '123'");
    EXPECT_EQ(executar("select NUMERO || '/' || BANDEIRA || '/' || AUTORIZACAO from PAGAMENTOS"), "7/02/A123");
    bd.DropDatabase();
}

// A shop's new database sells at the counter at once: a consumer client (at
// the shop's address) and a cash term, named as the counter's defaults; the
// first user keeps the first person's code. A test database (the default) brings its own.
TEST(Esquema, AShopsNewDatabaseHasTheCountersConsumerAndCashTerm) {
    (void)test::TempFolder();
    rtl::ForceDirectories(test::TempFolder());
    const std::string caminho = test::TempFolder() + "/loja.fdb";
    TOpcoesBaseDados o;
    o.SenhaInicial = "segredo";
    o.GravacaoForcada = false;
    o.CadastrosBalcao = true;
    CriarBaseDados(caminho, o);
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
    {
        TIBTransaction tr(&bd);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText(
            "select PE.NOME_RAZAOSOCIAL || '|' || PE.SITUACAO || '|' || coalesce(CL.CLASSE, 0) || '|' || PZ.DESCRICAO || "
            "'|' || trim(PZ.TIPOVENDA) || '|' || PZ.QTPARC || '|' || (select min(CODIGO) from FUNCIONARIOS) || '|' || "
            "(select count(*) from PRAZOS) || '|' || CI.IBGE from PARAMETROS PA join PESSOAS PE on PE.CODIGO = "
            "PA.PDV_CLIENTE_PADRAO join ENDERECOS EN on EN.ID = PE.ENDERECO join CIDADES CI on CI.CODIGO = EN.CIDADE "
            "join CLIENTES CL on CL.CODIGO = PE.CODIGO join PRAZOS PZ on PZ.CODIGO = PA.PDV_PRAZO_PADRAO "
            "where PA.EMPRESA = 1");
        q.ExecQuery();
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Fields(0)->AsString(), "CONSUMIDOR FINAL|0|1|À VISTA|V|0|1|1|5300108");
    }
    bd.DropDatabase();
}

TEST_F(EsquemaTest, ChangeLogProcedureAsExecuteAndAsSelect) {
    TIBSQL exec(&bd, tr.get());
    exec.SQL().Add("execute procedure SP_GERALOG(:TABELA, :TIPO, :CHAVE, :USUARIO, :SUPERVISOR, :TERMINAL, :DATAHORA, :JUSTIFICATIVA);");
    exec.ParamByName("TABELA")->SetAsString("PESSOAS");
    exec.ParamByName("TIPO")->SetAsString("A");
    exec.ParamByName("CHAVE")->SetAsString("15");
    exec.ParamByName("USUARIO")->SetAsInteger(1);
    exec.ParamByName("SUPERVISOR")->Clear();
    exec.ParamByName("TERMINAL")->SetAsString("CAIXA01");
    exec.ParamByName("DATAHORA")->Clear();
    exec.ParamByName("JUSTIFICATIVA")->SetAsString("Correção do endereço");
    exec.ExecQuery();
    int id1 = exec.FieldByName("ID_LOG")->AsInteger();
    EXPECT_GT(id1, 0);

    TIBSQL sel(&bd, tr.get());
    sel.SQL().Add("select ID_LOG from SP_GERALOG('PESSOAS', 'E', '16', 1, 2, 'CAIXA01', :DATAHORA, null)");
    sel.ParamByName("DATAHORA")->SetAsDateTime(45000.5);
    sel.ExecQuery();
    int id2 = sel.FieldByName("ID_LOG")->AsInteger();
    EXPECT_EQ(id2, id1 + 1);
    sel.Close();

    TIBSQL rows(&bd, tr.get());
    rows.SQL().Add("select ID, TIPO, CHAVE, DATAHORA, SUPERVISOR, JUSTIFICATIVA from LOG_TABELAS where ID in (:A, :B) order by ID");
    rows.ParamByName("A")->SetAsInteger(id1);
    rows.ParamByName("B")->SetAsInteger(id2);
    rows.ExecQuery();
    ASSERT_FALSE(rows.Eof());
    EXPECT_EQ(rows.FieldByName("TIPO")->AsString(), "A");
    EXPECT_FALSE(rows.FieldByName("DATAHORA")->IsNull());   // the server's time
    EXPECT_GT(rows.FieldByName("DATAHORA")->AsDateTime(), 45000.5 + 365);
    EXPECT_TRUE(rows.FieldByName("SUPERVISOR")->IsNull());
    EXPECT_EQ(rows.FieldByName("JUSTIFICATIVA")->AsString(), "Correção do endereço");
    rows.Next();
    EXPECT_DOUBLE_EQ(rows.FieldByName("DATAHORA")->AsDateTime(), 45000.5);
    EXPECT_EQ(rows.FieldByName("SUPERVISOR")->AsInteger(), 2);

    TIBSQL ev(&bd, tr.get());
    ev.SQL().Add("execute procedure SP_GERAEVENTO(:EVENTO)");
    ev.ParamByName("EVENTO")->SetAsString("novamsg");
    EXPECT_NO_THROW(ev.ExecQuery());

    // The access row takes the shop's time, as the change log does (a shop
    // eleven hours from the server here), and its id from the generator.
    TIBSQL relogio(&bd, tr.get());
    relogio.SQL().Add("select rdb$set_context('USER_TRANSACTION', 'RELOGIO_LOJA', '39600') from RDB$DATABASE");
    relogio.ExecQuery();
    TIBSQL acc(&bd, tr.get());
    acc.SQL().Add("insert into LOG_ACESSO (NOME_TERMINAL, STATUS, USUARIO) values ('CAIXA01', 1, 1) returning ID_ACESSO, "
                  "datediff(second from localtimestamp to DATAHORA_ACESSO)");
    acc.ExecQuery();
    EXPECT_GT(acc.FieldByName("ID_ACESSO")->AsInteger(), 0);
    EXPECT_NEAR(acc.Fields(1)->AsInteger(), 39600, 5);
    tr->Rollback();
}

TEST(Esquema, VersionsCompareByNumber) {
    EXPECT_EQ(CompararVersoes("1.10.0", "1.9.0"), 1);
    EXPECT_EQ(CompararVersoes("1.0", "1.0.0"), 0);
    EXPECT_EQ(CompararVersoes("1.0.0", "1.0.1"), -1);
}
