/*
 * Tests of fiscal note generation from sales and other source documents, run against a Firebird
 * database and checked through the rows that end up in its tables. A test registers products, tax
 * rules and source documents with SQL, calls TDMNotaFiscal::GerarNotaFiscal through a small helper
 * or directly, and compares the note's columns, joined into one text, with a literal. The fixtures
 * share one database for the whole process, so a setting or product a test changes stays changed
 * until some later step puts it back. A source document that already has a note is refused, which
 * is why tests that use a sale twice delete its link rows in between. The last part leaves the
 * shared database and sets two connections against each other over one note number.
 */
#include "business/invoices/NotaFiscalDados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "business/invoices/NotasTeste.h"
#include "common/Funcoes.h"
#include "registers/IBPTDados.h"
#include "registers/IBPTTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "common/PastasTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"
#include "schema/EsquemaTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Fixture for notes generated from sales. Each test starts without notes, links or number
// sequences and with sales 9301 and 9302 written afresh, while the registers (products, clients,
// tax rules) stay in the database from test to test. A test that alters a register has to undo it,
// or the next one computes other taxes.
class GeracaoNota : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    // A reference to the shared test database, which the fixture neither opens nor closes.
    db::TIBDatabase& bd = teste::BaseVariantes();
    // Passed unchanged to each generation of the test. GoogleTest builds a new fixture object per
    // test, so an option set in one test does not reach the next.
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    // Read once per test, so the two dates handed to a generation are equal even if midnight
    // passes between the calls.
    const rtl::TDateTime hoje = rtl::Date();

    void SetUp() override {
        ui::UiTest::SetUp();
        // One flag for the process, shared with the derived fixture, whose set-up also runs this
        // method. It is set after the registration returns, so if that throws, the next test tries
        // again.
        static bool preparado = false;
        if (!preparado) teste::PrepararCadastrosNotas(bd);
        preparado = true;
        // The link rows go before the notes they name. The sequence rows are removed by prefix,
        // covering every model and series, so numbering starts without a stored next number. The
        // offline NFC-e setting is cleared here because the test that turns it on leaves it in
        // place.
        Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'",
                      "delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"});
        // The fields are product, unit, units per package, quantity and price of the unit sold.
        // Sale 9301 to client 9201 is 2 boxes of 12 at 120 plus 10 units at 5, 290 in all; sale
        // 9302 to client 9202, of another state, is one unit at 100. Many expected values below
        // follow from these figures.
        teste::VendaTeste(bd, 9301, 9201, {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}});
        teste::VendaTeste(bd, 9302, 9202, {{"NF1", "UN", 1, 1, "100"}});
    }

    // Generates a note of series 1 dated today and returns its id. The parameters are not in the
    // order of GerarNotaFiscal: tipo and cfop come last here and third and fourth there, so that
    // most tests can leave them at 0. destinacao and presenca are neighbouring ints, which the
    // compiler will not tell apart if swapped.
    int gerar(const std::string& modelo, const std::vector<std::string>& origens, int numero, int destinacao = 1,
              int presenca = 1, int tipo = 0, int cfop = 0) {
        // A new module for each call, so two generations of one test share nothing but the
        // database and the option structures.
        TDMNotaFiscal dm(nullptr, &bd);
        // An arbitrary user number, recognised again in the log row of the first test.
        dm.Usuario = 77;
        return dm.GerarNotaFiscal(modelo, "1", tipo, cfop, "", origens, numero, destinacao, 0, presenca, 5, 0, hoje,
                                  hoje, dados, opcoes);
    }
    // The message a generation fails with.
    static std::string erro(const std::function<void()>& f) {
        // A call that does not throw returns a marker text, so a missing error shows up as an
        // unequal message. Exceptions that are not rtl::Exception pass through and fail the test.
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.what();
        }
        return "(sem erro)";
    }
    // Joins the rows of a select into one text separated by bars. The select has to name its
    // single column L, and its own order by sets the order of the parts. Concatenation with a null
    // gives null and the list leaves null rows out, so nullable columns need a coalesce or their
    // row disappears from the result.
    std::string linhas(const std::string& sql) {
        return Valor(bd, "select list(L, ' | ') from (" + sql + ")");
    }
    // A fingerprint of what a generation may leave behind: notes, items, sale links and the next
    // number of model 55 series 1, with a dash where no sequence row exists. Taken before and
    // after a failing call, two equal texts mean that none of the four moved. The sequences of
    // other models are not part of it.
    std::string nada() {
        return Valor(bd, "select (select count(*) from NOTASFISCAIS) || '/' || (select count(*) from ITENS_NOTAFISCAL) "
                         "|| '/' || (select count(*) from VENDAS_NOTASFISCAIS) || '/' || coalesce((select VALOR from "
                         "CONFIGURACAO where NOME = 'notafiscal.proximo_numero_55_1'), '-') from RDB$DATABASE");
    }
};

TEST_F(GeracaoNota, ASaleToAnInStateContributorBecomesAnNFe) {
    const int id = gerar("55", {"9301"}, 1);
    // The slash separates GTIN from CODIGO_BARRAS, so a code stored in the wrong one of the two
    // columns is noticed. The box carries its own GTIN here; the taxable-unit row checked next
    // carries that of the single unit.
    EXPECT_EQ(linhas("select CFOP || ' ' || COD_ITEM || ' ' || coalesce(GTIN, '') || '/' || coalesce(CODIGO_BARRAS, '') "
                     "|| ' ' || QUANTIDADE || ' ' || UNIDADE || ' ' || VALOR_TOTAL || ' ' || ICMS_CST || ' ' || "
                     "ICMS_BASECALC || ' ' || VALOR_ICMS || ' ' || PIS_CST || ' ' || PIS_BASECALC || ' ' || VALOR_PIS "
                     "|| ' ' || VALOR_COFINS L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id) +
                     " order by ITEM"),
              "5102 NF1 7891000315507/ 2.0000 CX 240.00 000 240.0000 43.20 01 196.8000 3.25 14.96 | "
              "5405 NF2 / 10.0000 UN 50.00 060 0.0000 0.00 04 0.0000 0.00 0.00");
    // The boxes in the taxable unit.
    EXPECT_EQ(Valor(bd, "select ITEM || ' ' || UNIDADE || ' ' || cast(QUANTIDADE as numeric(18,4)) || ' ' || "
                        "cast(VALOR_UNITARIO as numeric(18,4)) || ' ' || "
                        "coalesce(GTIN, '') || '/' || CODIGO_BARRAS from ITENSNF_TRIBUTAVEL where ID_NOTAFISCAL = " +
                        std::to_string(id)),
              "1 UN 24.0000 10.0000 7891000315491/");
    // The header sums the items: 240 + 50 = 290 of products, while the ICMS base of 240 comes from
    // the first item alone. With no freight or discount the note's total equals that of the
    // products.
    EXPECT_EQ(Valor(bd, "select SITUACAO || ' ' || NUMERO || ' ' || MODELO || ' ' || SERIE || ' ' || TIPO || ' ' || "
                        "VALOR_TOTAL_PRODUTOS || ' ' || BASECALC_ICMS || ' ' || VALOR_ICMS || ' ' || VALOR_TOTAL_PIS "
                        "|| ' ' || VALOR_TOTAL_COFINS || ' ' || VALOR_TOTAL_NOTA || ' ' || NATUREZA_OPERACAO || ' ' || "
                        "FRETE_POR_CONTA || ' ' || NFE_TIPO_EMISSAO || ' ' || NFE_FINALIDADE || ' ' || UF_DESTINATARIO "
                        "|| ' ' || IE_DESTINATARIO || ' ' || TELEFONE_DESTINATARIO || ' ' || MUNICIPIO_DESTINATARIO "
                        "from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)),
              "4 1 55 1 S 290.0000 240.0000 43.2000 3.25 14.96 290.0000 VENDA 9 1 1 SP 110042490114 (11) "
              "3333-4444  São Paulo");
    // The link row is what later marks the sale as already having a note.
    EXPECT_EQ(Valor(bd, "select NUMERO from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)), "9301");
    // The sequence holds the next number to use, not the last one used: after note 1 it is 2.
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'notafiscal.proximo_numero_55_1'"), "2");
    // The log row carries the user number that gerar sets in the module.
    EXPECT_EQ(Valor(bd, "select TIPO || ' ' || USUARIO from LOG_TABELAS where TABELA = 'NOTASFISCAIS' and CHAVE = '" +
                        std::to_string(id) + "'"),
              "I 77");
    // A cash sale writes no instalment.
    EXPECT_EQ(Valor(bd, "select count(*) from PARCELAS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id)), "0");
    // Generating number 100 while the sequence holds 2 sets it to 101.
    teste::VendaTeste(bd, 9303, 9201, {{"NF1", "UN", 1, 1, "10"}});
    gerar("55", {"9303"}, 100);
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'notafiscal.proximo_numero_55_1'"), "101");
}

// A sale on instalments: the note's instalments are its receivables, which
// name the note; a receivable of a cancelled note takes the new one, one of
// a valid note of its own keeps it.
TEST_F(GeracaoNota, TheReceivablesOfASaleOnInstalmentsNameItsNote) {
    // Paid in three instalments instead of cash.
    Executar(bd, {"delete from RECEBER where NUMFATURA = 9301", "delete from VENDA_AVISTA where NUMERO = 9301",
                  "insert into NOTASFISCAIS (ID_NOTAFISCAL, SITUACAO, NUMERO, MODELO, SERIE, TIPO) values (9990, 1, 90, "
                  "'55', '1', 'S')",
                  "insert into NOTASFISCAIS (ID_NOTAFISCAL, SITUACAO, NUMERO, MODELO, SERIE, TIPO) values (9991, 0, 91, "
                  "'55', '1', 'S')"});
    // One instalment and one receivable per turn, 30 days apart. Receivable 1 names no note, 2
    // names note 9990 (situation 1, cancelled) and 3 names note 9991 (situation 0, valid), which
    // are the three cases the generation has to tell apart.
    for (int p = 1; p <= 3; ++p) {
        const std::string n = std::to_string(p);
        // The instalments are 96.66 + 96.66 + 96.68 = 290.00, the exact total of the sale; the
        // last one takes the two cents that the division leaves over.
        Executar(bd, {"insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR) values (9301, " + n +
                          ", current_date + " + std::to_string(30 * p) + ", " + (p < 3 ? "96.66" : "96.68") + ")",
                      "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, NUMFATURA, "
                      "NUMPARCELA, ID_NOTAFISCAL) values ('9301/" + n + "', current_date, current_date, 9201, "
                      "current_date + " + std::to_string(30 * p) + ", 96.66, 9301, " + n + ", " +
                          (p == 2 ? "9990" : p == 3 ? "9991" : "null") + ")"});
    }
    // No other test turns this option on; the receivables checked below are those of a generation
    // run with it.
    opcoes.AtualizarParcelas = true;
    const int id = gerar("55", {"9301"}, 1);
    EXPECT_EQ(Valor(bd, "select count(*) from PARCELAS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id)), "3");
    // Receivable 1 had no note and 2 had a cancelled one, so both now name the new note.
    // Receivable 3 keeps 9991, because overwriting it would detach a valid note from its
    // receivable.
    EXPECT_EQ(linhas("select NUMDOC || '=' || coalesce(ID_NOTAFISCAL, 0) L from RECEBER where NUMFATURA = 9301 "
                     "order by NUMDOC"),
              "9301/1=" + std::to_string(id) + " | 9301/2=" + std::to_string(id) + " | 9301/3=9991");
    // The fixture's set-up does not delete from these two tables, so the instalments of 9301 are
    // removed here, before later tests treat that sale as a cash sale.
    Executar(bd, {"delete from RECEBER where NUMFATURA = 9301", "delete from PCVENDA where NUMERO = 9301"});
}

// The sale goes to a consumer (destinacao 0) of MG and not in person (presenca 2). The note
// charges the interstate rate of 12 %, and the distance to the 18 % of the destination is recorded
// in a table of its own.
TEST_F(GeracaoNota, ASaleToAConsumerOfAnotherStateCarriesTheInterstateDifference) {
    // Sale 9302 is one unit at 100, so the amounts below read directly as percentages.
    const int id = gerar("55", {"9302"}, 1, 0, 2);
    const std::string n = std::to_string(id);
    // The -1 stands for a null ICMS_FCP: the item has no poverty fund rate of its own, since the
    // fund due to the destination is kept in the table read next.
    EXPECT_EQ(Valor(bd, "select CFOP || ' ' || ICMS || ' ' || ICMS_BASECALC || ' ' || VALOR_ICMS || ' ' || "
                        "VALOR_ICMS_FCP || ' ' || coalesce(ICMS_FCP, -1) from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + n),
              "6108 12.0000 100.0000 12.00 0.00 -1.0000");
    // On a base of 100.00 the destination state gets 18 - 12 = 6 %, 6.00, plus 2 % for the poverty
    // fund, 2.00. The whole difference belongs to the destination, so the origin's share is 0.00.
    EXPECT_EQ(Valor(bd, "select ICMS_BASECALC_UF_DEST || ' ' || ICMS_UF_DEST || ' ' || ICMS_INTERESTADUAL || ' ' || "
                        "ICMS_FCP_UF_DEST || ' ' || VALOR_FCP_UF_DEST || ' ' || VALOR_ICMS_UF_DEST || ' ' || "
                        "VALOR_ICMS_UF_REM from ITENSNF_ICMS_UF_DEST where ID_NOTAFISCAL = " + n),
              "100.00 18.0000 12.0000 2.0000 2.00 6.00 0.00");
    // The header keeps the destination's fund (2.00) apart from the note's own VALOR_FCP, which
    // stays 0.00. Adding the two together would make this line fail.
    EXPECT_EQ(Valor(bd, "select VALOR_FCP || ' ' || VALOR_FCP_UF_DEST || ' ' || VALOR_ICMS_UF_DEST || ' ' || "
                        "DESTINO_OPERACAO || ' ' || UF_DESTINATARIO from NOTASFISCAIS where ID_NOTAFISCAL = " + n),
              "0.00 2.00 6.00 0 MG");
    // In person, the goods are taken at the company: no difference, a delivery row.
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS"});
    // The same sale with presenca 1. Its link was deleted just above, otherwise the generation
    // would refuse it, and it takes number 2 because the first note still exists.
    const int presencial = gerar("55", {"9302"}, 2, 0, 1);
    EXPECT_EQ(Valor(bd, "select count(*) from ITENSNF_ICMS_UF_DEST where ID_NOTAFISCAL = " + std::to_string(presencial)),
              "0");
    // The row has the client's name with the city and state where the goods change hands, São
    // Paulo, although the client lives in MG.
    EXPECT_EQ(Valor(bd, "select NOME || ' ' || CIDADE || ' ' || UF from NF_ENTREGA where ID_NOTAFISCAL = " +
                        std::to_string(presencial)),
              "JOAO DA SILVA São Paulo SP");
}

// A sale may have one note per model: a second NFC-e is refused, while an NF-e is accepted
// afterwards and points back to the NFC-e. No link is deleted between the three calls, since the
// refusal and the reference both depend on them.
TEST_F(GeracaoNota, AnNFCeOfflineAndThenAnNFeThatReferencesIt) {
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('nfce.contingencia_offline', 1, '1', '0') matching (NOME)"});
    // Model 65 is the NFC-e and the trailing 0 marks a sale to a final consumer.
    const int nfce = gerar("65", {"9301"}, 7, 0);
    // In order: situation 4, destination of the operation 1, freight 9, emission type 9 and no
    // instalments. The emission type of 9 is that of offline contingency, from the setting
    // switched on above; an ordinary note in this file has 1.
    EXPECT_EQ(Valor(bd, "select SITUACAO || ' ' || DESTINO_OPERACAO || ' ' || FRETE_POR_CONTA || ' ' || NFE_TIPO_EMISSAO "
                        "|| ' ' || (select count(*) from PARCELAS_NOTAFISCAL P where P.ID_NOTAFISCAL = N.ID_NOTAFISCAL) "
                        "from NOTASFISCAIS N where ID_NOTAFISCAL = " + std::to_string(nfce)),
              "4 1 9 9 0");
    // The NFC-e keeps the CFOPs of an ordinary sale, 5102 and 5405 for the item under
    // substitution, which contrast with those of the NF-e below.
    EXPECT_EQ(linhas("select CFOP L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(nfce) +
                     " order by ITEM"),
              "5102 | 5405");
    // A second NFC-e for the sale is refused.
    try {
        // Number 8 is free, so the refusal can come only from the sale already having a note of
        // this model.
        gerar("65", {"9301"}, 8, 0);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Já existe nota fiscal autorizada ou em edição para a origem selecionada");
    }
    const int nfe = gerar("55", {"9301"}, 1);
    // Both items change to 5929, the CFOP of a sale already registered on a consumer receipt,
    // whatever CFOP they had on the NFC-e.
    EXPECT_EQ(linhas("select CFOP L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(nfe) +
                     " order by ITEM"),
              "5929 | 5929");
    // The referenced access key has 44 digits: 2 of the state, 4 of year and month, 14 of the
    // CNPJ, then 2 of the model. So the digits from position 20 must read 65, the NFC-e, and not
    // the 55 of the note that does the referencing; 35 at the start is the code of São Paulo.
    const std::string chave = Valor(bd, "select CHAVE_NFE from NF_NFE where ID_NOTAFISCAL = " + std::to_string(nfe));
    EXPECT_EQ(chave.size(), 44u);
    EXPECT_EQ(chave.substr(0, 2), "35");
    EXPECT_EQ(chave.substr(20, 2), "65");
}

// Failures at every stage, from invalid arguments to an error in the last write, must leave the
// database as it was. The first note exists so that number 1 is taken and the sequence stands at
// 2, a state that the cases and the second trigger count on.
TEST_F(GeracaoNota, FailuresWriteNothing) {
    gerar("55", {"9301"}, 1);
    // Without this, 9301 would be refused for already having a note before the check that a case
    // is meant to reach.
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS"});
    // Taken after the first note and after the link deletion, so that neither counts as a change
    // made by a failure.
    const std::string antes = nada();
    // Three lines that stay three items: the two NF1 lines have different prices, 10 and 9, and so
    // do not merge. The trigger below needs a third item to fire on.
    teste::VendaTeste(bd, 9304, 9201, {{"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 1, "5"}, {"NF1", "UN", 1, 2, "9"}});
    teste::VendaTeste(bd, 9305, 9201, {{"NF1", "UN", 1, 1, "10"}});
    // NF3 is registered without a row in PRODUTOS_TRIBUTACOES. Two tests further down give the
    // same code a rule for SP, so this case depends on running before them, as it does in the
    // order of declaration.
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO) values "
                  "('NF3', 'SEM REGRA', 901, 'UN', 9901, 0) matching (CODIGO)"});
    teste::VendaTeste(bd, 9306, 9201, {{"NF3", "UN", 1, 1, "10"}});
    // One failing call: the arguments that vary and the complete message it must produce.
    struct Caso {
        const char* modelo;
        std::vector<std::string> origens;
        int numero, tipo;
        const char* mensagem;
    };
    // Most cases ask for number 2, which is free, so that the number already taken does not hide
    // the error under test; the third asks for 1 on purpose. An empty selection and an unknown
    // number give the same message. A source that is not a number is rejected with its text quoted
    // back, so it does not act as part of a query. Sales 9301 and 9302 together have two
    // recipients.
    const Caso casos[] = {
        {"57", {"9301"}, 2, 0, "Modelo 57 inválido"},
        {"55", {"9301"}, 2, 11, "Tipo de Nota Fiscal inválido"},
        {"55", {"9301"}, 1, 0, "Nota Fiscal já existe.\r\rModelo: 55\rSérie: 1\rNúmero: 0000001"},
        {"55", {}, 2, 0, "Nenhum registro selecionado"},
        {"55", {"999999"}, 2, 0, "Nenhum registro selecionado"},
        {"55", {"1) or (1=1"}, 2, 0, "'1) or (1=1' não é um número de documento válido"},
        {"55", {"9301", "9302"}, 2, 0,
         "Seleção contém mais de um destinatário, tipo, transportador, tipo de intermediação ou com nota fiscal "
         "autorizada ou em edição. Não é possível emitir a nota fiscal"},
        {"55", {"9306"}, 2, 0,
         "Tributação não definida para a UF do remetente/destinatário.\r\rCódigo do produto: 'NF3'\r"
         "UF do remetente/destinatário: 'SP'"},
    };
    // A case that does not throw is reported without ending the loop, so the others still run. The
    // comparison with the snapshot follows each case and not just the last, which ties a stray row
    // to the call that left it.
    for (const Caso& c : casos) {
        try {
            gerar(c.modelo, c.origens, c.numero, 1, 1, c.tipo);
            ADD_FAILURE() << c.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        EXPECT_EQ(nada(), antes) << c.mensagem;
    }
    // A fault while writing the third item leaves nothing behind.
    Executar(bd, {"create exception E_TERCEIRO_ITEM 'terceiro item'",
                  "create trigger T_TERCEIRO_ITEM for ITENS_NOTAFISCAL before insert as begin "
                  "if (new.ITEM = 3) then exception E_TERCEIRO_ITEM; end"});
    // When the trigger raises, two items have already been inserted, so an unchanged count proves
    // that they were rolled back. The error comes from the database, hence the wide exception
    // type.
    EXPECT_THROW(gerar("55", {"9304"}, 2), std::exception);
    // The trigger must go before the next generation of three items, but the exception stays,
    // since the second trigger raises it as well.
    Executar(bd, {"drop trigger T_TERCEIRO_ITEM"});
    EXPECT_EQ(nada(), antes);
    // So does a fault while moving the sequence on, the last write.
    Executar(bd, {"create trigger T_SEQUENCIA for CONFIGURACAO before update as begin "
                  "if (new.NOME = 'notafiscal.proximo_numero_55_1' and new.VALOR = '3') then exception "
                  "E_TERCEIRO_ITEM; end"});
    // The sequence stands at 2, and note 2 would move it to 3, the value the trigger waits for. By
    // then the header and the items have been written, so this checks that the sequence belongs to
    // the same transaction as they do.
    EXPECT_THROW(gerar("55", {"9304"}, 2), std::exception);
    // The trigger first: Firebird does not drop an exception that a trigger still uses.
    Executar(bd, {"drop trigger T_SEQUENCIA", "drop exception E_TERCEIRO_ITEM"});
    EXPECT_EQ(nada(), antes);
    // The same sale and number now succeed, so the two failed attempts left neither the number
    // taken nor the sale linked.
    EXPECT_GT(gerar("55", {"9304"}, 2), 0);
}

// The rule of the client's record comes first, then that of the note's
// CFOP, then the product's for the state; an automatic CFOP has no rule.
TEST_F(GeracaoNota, TheRuleOfTheNotesCFOPStandsBetweenTheClientsAndTheProducts) {
    // Rules with rates that nothing else here uses, 7 % for the CFOP and 4 % for the client, so
    // that the rate on an item tells which rule was applied. The products' own rule gives 18 %.
    Executar(bd, {"update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                  "(9121, '1', '0', '00', 7) matching (CODIGO)",
                  "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                  "(9122, '1', '0', '00', 4) matching (CODIGO)",
                  "update CFOP set TRIBUTACAO = 9121 where CFOP = 5102"});
    // CST and rate of each item of a note, in item order.
    auto aliquotas = [&](int id) {
        return linhas("select ICMS_CST || ' ' || ICMS L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " +
                      std::to_string(id) + " order by ITEM");
    };
    // With cfop 0 the NF1 item still ends up in 5102, but the rule stored for 5102 is not used:
    // the items keep their products' 18 % and substitution. The rule counts only when the caller
    // names the CFOP.
    EXPECT_EQ(aliquotas(gerar("55", {"9301"}, 1)), "000 18.0000 | 060 0.0000");
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS"});
    // With 5102 given, its rule covers both items, and NF2 even loses its substitution: 000 at 7 %
    // instead of 060.
    EXPECT_EQ(aliquotas(gerar("55", {"9301"}, 2, 1, 1, 0, 5102)), "000 7.0000 | 000 7.0000");
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "update CLIENTES set PADTRIBUTACAO = 9122 where CODIGO = 9201"});
    // The CFOP is given and still has its rule, so the 4 % expected below shows the client's rule
    // winning over it.
    const std::string cliente = aliquotas(gerar("55", {"9301"}, 3, 1, 1, 0, 5102));
    // Client 9201 and CFOP 5102 serve nearly all the other tests, so both are restored before the
    // result is looked at.
    Executar(bd, {"update CLIENTES set PADTRIBUTACAO = null where CODIGO = 9201",
                  "update CFOP set TRIBUTACAO = null where CFOP = 5102"});
    EXPECT_EQ(cliente, "000 4.0000 | 000 4.0000");
}

// Sales 9307 and 9308 each sell 2 of NF1 at 10, which become one item of 4 worth 40.00. The unit
// at 12 is the same product at another price and stays an item of its own. Grouping is the
// default; another test turns it off by a setting.
TEST_F(GeracaoNota, EqualItemsOfTwoSalesMerge) {
    teste::VendaTeste(bd, 9307, 9201, {{"NF1", "UN", 1, 2, "10"}});
    teste::VendaTeste(bd, 9308, 9201, {{"NF1", "UN", 1, 2, "10"}, {"NF1", "UN", 1, 1, "12"}});
    const int id = gerar("55", {"9307", "9308"}, 1);
    EXPECT_EQ(linhas("select QUANTIDADE || '@' || VALOR_TOTAL L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " +
                     std::to_string(id) + " order by VALOR_TOTAL"),
              "1.0000@12.00 | 4.0000@40.00");
}

// Notes generated from the other source documents: returns to a supplier,
// transfers, purchase entries (with their import declaration), receivables,
// exchanges and deliveries.
class GeracaoOrigens : public GeracaoNota {
protected:
    // Empties the source tables, details before headers, and then runs the base set-up. Two tables
    // are cleaned by a range alone: stock movements need ids from 9700 to 9799 and receivables a
    // document number starting with R9, so new tests have to stay within these or their rows
    // outlive them.
    void SetUp() override {
        // The sources first: they hold the sales that the base set-up replaces.
        Executar(bd, {"delete from ITEM_DEVOLUCAO_FORNECEDOR", "delete from DEVOLUCAO_FORNECEDOR",
                      "delete from MOVIMENTO_PRODUTO where ID between 9700 and 9799", "delete from ITTRANSF",
                      "delete from TRANSFERENCIA", "delete from DOC_IMPORTACAO", "delete from PCCOMPRA",
                      "delete from ITCOMPRA", "delete from COMPRAS", "delete from RECEBER where NUMDOC starting with 'R9'",
                      "delete from ITTROCA", "delete from TROCAS", "delete from ITEM_ENTREGA", "delete from ENTREGA"});
        GeracaoNota::SetUp();
        // Separate from the flag of the same name in the base set-up, because these registrations
        // are needed only by this fixture. They run after the base has created the products and
        // the supplier they update.
        static bool preparado = false;
        if (!preparado)
            Executar(bd, {
                // The supplier sits in the company's state; entries take the entry rule.
                "update PESSOAS set ENDERECO = 9201, TIPO_PESSOA = 'J', CPF_CNPJ = '11.222.333/0001-81', "
                "RG_IE = '110042490114', TIPO_IE = '1' where CODIGO = 9901",
                "update or insert into CLIENTES (CODIGO) values (9901) matching (CODIGO)",
                "update PRODUTOS_TRIBUTACOES set TRIB_ENTRADA = TRIB_SAIDA where UF = 'SP'",
            });
        preparado = true;
        // Replaces the 9301 of the base set-up with single units: 4 x 10 = 40 and 10 x 5 = 50. The
        // exchange, delivery and receivable tests take parts of these two items.
        teste::VendaTeste(bd, 9301, 9201, {{"NF1", "UN", 1, 4, "10"}, {"NF2", "UN", 1, 10, "5"}});
    }
    // A return to the supplier of one item from the stock movement.
    void devolucao(int id, int numero, int fornecedor, int movimento, const std::string& produto, int quantidade,
                   int valorUnitario) {
        // The item row holds no values of its own: product, quantity and price are in the stock
        // movement it points to, so that row is inserted first. The id joins the rows, while
        // numero is what a generation receives as its source, so the two must not be confused.
        const std::string i = std::to_string(id), m = std::to_string(movimento);
        Executar(bd, {"insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE, "
                      "VALOR_UNITARIO, VALOR_DESCONTO) values (" + m + ", 2, '" + produto + "', " +
                          std::to_string(quantidade) + ", 'UN', 1, " + std::to_string(valorUnitario) + ", 0)",
                      "insert into DEVOLUCAO_FORNECEDOR (ID, NUMERO, DATA, TIPO, FORNECEDOR) values (" + i + ", " +
                          std::to_string(numero) + ", current_date, 0, " + std::to_string(fornecedor) + ")",
                      "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (" + i + ", " + m +
                          ", 1)"});
    }
    // Generates an NF-e from the kind of document that tipo selects: in these tests 1 is a return
    // to a supplier, 3 a transfer, 5 a purchase, 8 a receivable, 9 an exchange and 10 a delivery.
    // The default 0 of gerar is a sale.
    int gerarDe(int tipo, const std::vector<std::string>& origens, int numero) {
        return gerar("55", origens, numero, 1, 1, tipo);
    }
    // Direction (S out, E in), purpose, nature, recipient, totals and payment type of a note as
    // one text. No column is wrapped in coalesce, so a null in any of them makes the whole text
    // null and the comparison fail.
    std::string cabecalho(int id) {
        return Valor(bd, "select TIPO || ' ' || NFE_FINALIDADE || ' ' || NATUREZA_OPERACAO || ' ' || CODIGO_DESTINATARIO "
                         "|| ' ' || VALOR_TOTAL_PRODUTOS || ' ' || VALOR_TOTAL_NOTA || ' ' || TIPO_PAGAMENTO from "
                         "NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id));
    }
    // The items of a note, joined in item order. The cast fixes the unit value at four decimals,
    // so it prints the same way whatever the column's own type.
    std::string itens(int id) {
        return Valor(bd, "select list(L, ' | ') from (select CFOP || ' ' || COD_ITEM || ' ' || QUANTIDADE || ' ' || "
                         "cast(VALOR_UNITARIO as numeric(18,4)) || ' ' || VALOR_TOTAL || ' ' || VALOR_DESCONTO || ' ' || ICMS_CST || ' ' || "
                         "VALOR_ICMS || ' ' || PIS_CST L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " +
                         std::to_string(id) + " order by ITEM)");
    }
};

// Both documents keep their note in a column of their own row, ID_NOTAFISCAL, rather than in the
// link table that sales use. That column is what makes the second attempt on the return fail.
TEST_F(GeracaoOrigens, AReturnToTheSupplierAndATransfer) {
    devolucao(1, 501, 9901, 9701, "NF1", 3, 10);
    const int id = gerarDe(1, {"501"}, 1);
    // Purpose 4 marks a return of goods, against the 1 of the transfer below, and payment type 9
    // goes with both. The total is 3 x 10 = 30, on which 18 % ICMS gives the 5.40 of the item.
    EXPECT_EQ(cabecalho(id), "S 4 DEVOLUÇÃO 9901 30.0000 30.0000 9");
    // The return's own values; PIS and COFINS of a return are 99.
    EXPECT_EQ(itens(id), "5202 NF1 3.0000 10.0000 30.00 0.0000 000 5.40 99");
    // The link back to the return, written by the generation itself.
    EXPECT_EQ(Valor(bd, "select ID_NOTAFISCAL from DEVOLUCAO_FORNECEDOR where NUMERO = 501"), std::to_string(id));
    // A second note for the same return is refused: it already has an NF-e.
    EXPECT_EQ(erro([&] { gerarDe(1, {"501"}, 2); }),
              "Já existe nota fiscal autorizada ou em edição para a origem selecionada");

    // A transfer: its cost, the note number written back; a remittance
    // listed as a transfer has no header.
    Executar(bd, {
        "insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA, PESSOA) values (601, 'S', current_date, 9201)",
        "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, PCUSTO, VALORTOTAL) values "
        "(601, 1, 'NF1', 2, 'UN', 1, 7.5, 15)",
        "insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA, PESSOA) values (602, 'R', current_date, 9201)",
        "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, PCUSTO, VALORTOTAL) values "
        "(602, 1, 'NF1', 1, 'UN', 1, 7.5, 7.5)",
    });
    // Valued at cost: 2 x 7.5 = 15.00, with 18 % ICMS of 2.70.
    const int t = gerarDe(3, {"601"}, 5);
    EXPECT_EQ(cabecalho(t), "S 1 TRANSFERÊNCIA 9201 15.0000 15.0000 9");
    EXPECT_EQ(itens(t), "5152 NF1 2.0000 7.5000 15.00 0.0000 000 2.70 99");
    // The transfer receives the id together with the model, series and number of the note, 55, 1
    // and 5.
    EXPECT_EQ(Valor(bd, "select ID_NOTAFISCAL || ' ' || MODELO || ' ' || SERIE || ' ' || NOTAFISCAL from TRANSFERENCIA "
                        "where NUMERO = 601"),
              std::to_string(t) + " 55 1 5");
    EXPECT_EQ(erro([&] { gerarDe(3, {"602"}, 6); }), "Nenhum registro selecionado");
}

// The items of a return take the product's rule of the company's state,
// its observation texts the rule of the supplier's state.
TEST_F(GeracaoOrigens, AReturnsTextsFollowTheSuppliersStateItsItemsTheCompanys) {
    // The two states differ in both rate and text: SP has rule 9111 with 18 % and text 9411, MG
    // rule 9113 with 12 % and text 9412. The result therefore shows which state each part came
    // from. Supplier 9903 uses an address outside the company's state.
    Executar(bd, {
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, RG_IE, TIPO_IE, SITUACAO, "
        "ENDERECO) values (9903, 'FORNECEDOR MG', 'J', '11.222.333/0001-81', '0623079040081', '1', 0, 9202) matching "
        "(CODIGO)",
        "update or insert into FORNECEDORES (CODIGO) values (9903) matching (CODIGO)",
        "update or insert into CLIENTES (CODIGO) values (9903) matching (CODIGO)",
        "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (9411, 2, 'SP', 'Regra de SP') matching "
        "(CODIGO)",
        "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (9412, 2, 'MG', 'Regra de MG') matching "
        "(CODIGO)",
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values (9111, '1', "
        "'0', '00', 18) matching (CODIGO)",
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values (9113, '1', "
        "'0', '00', 12) matching (CODIGO)",
        "update or insert into TRIBUTACOES_OBSFISCAL (CODIGO, TEXTO) values (9111, 9411) matching (CODIGO, TEXTO)",
        "update or insert into TRIBUTACOES_OBSFISCAL (CODIGO, TEXTO) values (9113, 9412) matching (CODIGO, TEXTO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, PIS_CST, "
        "COFINS_CST) values ('NF9', 'FEIJAO', 901, 'UN', 9903, 0, '07133319', '01', '01') matching (CODIGO)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF9', 'SP', 9111) matching "
        "(PRODUTO, UF)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF9', 'MG', 9113) matching "
        "(PRODUTO, UF)",
    });
    // Two units at 50 make 100.00, so the ICMS amount reads as the rate.
    devolucao(2, 502, 9903, 9702, "NF9", 2, 50);
    const int id = gerarDe(1, {"502"}, 1);
    // Out of state: the interstate CFOP, but SP's 18 % on the item.
    EXPECT_EQ(itens(id), "6202 NF9 2.0000 50.0000 100.00 0.0000 000 18.00 99");
    // Only the MG text appears. If the texts followed the items' rule, 9411 would be listed here
    // instead.
    EXPECT_EQ(Valor(bd, "select list(TEXTO) from NOTASFISCAIS_TEXTOS where ID_NOTAFISCAL = " + std::to_string(id)),
              "9412");
}

// An entry note: the supplier is the recipient, the direction is E and the CFOPs start with 1.
// Instalments, payments and the import declaration come from the purchase, and the note's id and
// number go back to it.
TEST_F(GeracaoOrigens, APurchaseEntryWithItsInstalmentsPaymentsAndImportDeclaration) {
    // Items of 100 and 30, and instalments of the same amounts, the first with a retention of 30.
    // The two lines are of one product at different prices, so they remain two items. The setting
    // at the end decides whether the instalments are taken gross or net of the retention.
    Executar(bd, {
        "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, DATAENTRADA) values (701, 'CP', 0, 9901, "
        "current_date)",
        "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, "
        "VDESCONTO) values (701, 1, 'NF1', 10, 'UN', 1, 10, 100, 0)",
        "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, "
        "VDESCONTO) values (701, 2, 'NF1', 5, 'UN', 1, 6, 30, 0)",
        "insert into PCCOMPRA (NUMPEDIDO, PARCELA, NUMERO_DOC, FORMA_PAGAMENTO, TIPO, DATAVENCTO, VALOR, "
        "VALOR_RETENCAO) values (701, 1, 'DOC-1', 5, 1, current_date + 30, 100, 30)",
        "insert into PCCOMPRA (NUMPEDIDO, PARCELA, NUMERO_DOC, FORMA_PAGAMENTO, TIPO, DATAVENCTO, VALOR) values "
        "(701, 2, 'DOC-2', 5, 1, current_date + 60, 30)",
        "insert into DOC_IMPORTACAO (NUMPEDIDO, NUMERO, DATA_DI, LOCAL_DESEMBARACO, UF_DESEMBARACO, VIA_TRANSPORTE, "
        "TIPO_INTERMEDIO, UF_TERCEIRO, COD_EXPORTADOR) values (701, 'DI-0001', current_date, 'SANTOS', 'SP', 1, 1, "
        "'SP', 'EXP1')",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('notafiscal.valor_parcela_compra', "
        "3, '1', '0') matching (NOME)",
    });
    const int id = gerarDe(5, {"701"}, 1);
    // 100 + 30 = 130; the retention lowers the instalments but not the note.
    EXPECT_EQ(cabecalho(id), "E 1 COMPRA 9901 130.0000 130.0000 1");
    EXPECT_EQ(itens(id), "1102 NF1 10.0000 10.0000 100.00 0.0000 000 18.00 01 | "
                         "1102 NF1 5.0000 6.0000 30.00 0.0000 000 5.40 01");
    // Instalments with their document numbers, less the retention (setting 1).
    EXPECT_EQ(Valor(bd, "select list(NUM_PARCELA || ' ' || NUMERO || ' ' || VALOR, ' | ') from (select * from "
                        "PARCELAS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id) + " order by NUM_PARCELA)"),
              "1 DOC-1 70.0000 | 2 DOC-2 30.0000");
    // The payments are net of the retention as well, 100 - 30 = 70, and the payment method 5 of
    // the purchase becomes the two-digit code 05.
    EXPECT_EQ(Valor(bd, "select list(ITEM || ' ' || TIPO_PAGAMENTO || ' ' || VALOR || ' ' || FORMA_PAGAMENTO, ' | ') "
                        "from (select * from NF_PAGAMENTOS where ID_NOTAFISCAL = " + std::to_string(id) +
                        " order by ITEM)"),
              "1 1 70.00 05 | 2 1 30.00 05");
    // The invoice subtotal stays at the full 130.00, although the instalments add up to 100, and
    // the retention is not shown as a discount.
    EXPECT_EQ(Valor(bd, "select FATURA_SUBTOTAL || ' ' || FATURA_DESCONTO from NOTASFISCAIS where ID_NOTAFISCAL = " +
                        std::to_string(id)),
              "130.00 0.00");
    // The declaration on every item, each as its item 1.
    EXPECT_EQ(Valor(bd, "select list(ITEM_NOTAFISCAL || '/' || ITEM || ' ' || NUMERO_DOCUMENTO || ' ' || "
                        "LOCAL_DESEMBARACO || ' ' || UF_ADQUIRENTE || ' ' || COD_EXPORTADOR, ' | ') from (select * from "
                        "ITENSNF_IMPORTACAO where ID_NOTAFISCAL = " + std::to_string(id) + " order by ITEM_NOTAFISCAL)"),
              "1/1 DI-0001 SANTOS SP EXP1 | 2/1 DI-0001 SANTOS SP EXP1");
    // No condition on the number is needed: the set-up empties COMPRAS, so 701 is its only row.
    // The model is trimmed because the column is padded to a fixed width.
    EXPECT_EQ(Valor(bd, "select ID_NOTAFISCAL || ' ' || trim(MODELO) || ' ' || SERIE || ' ' || NOTAFISCAL from COMPRAS"),
              std::to_string(id) + " 55 1 1");

    // A second purchase with its own declaration stops the note; nothing is written.
    Executar(bd, {"update COMPRAS set ID_NOTAFISCAL = null", "delete from NOTASFISCAIS",
                  "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, DATAENTRADA) values (702, 'CP', "
                  "0, 9901, current_date)",
                  "insert into DOC_IMPORTACAO (NUMPEDIDO, NUMERO) values (702, 'DI-0002')"});
    // The message ends in a space, which the exact comparison requires. Purchase 701 had its note
    // cleared above, since otherwise that would be the reason for the refusal.
    EXPECT_EQ(erro([&] { gerarDe(5, {"701", "702"}, 2); }), "Há mais de um documento de importação ");
    // count over a column skips nulls, so the second 0 means that neither purchase was given a
    // note id.
    EXPECT_EQ(Valor(bd, "select count(*) || ' ' || (select count(ID_NOTAFISCAL) from COMPRAS) from NOTASFISCAIS"),
              "0 0");
}

// A note for a receivable does not divide the sale by the amount due: it lists the sale's items
// with quantity 1 each, while the invoice and instalment data come from the receivable.
TEST_F(GeracaoOrigens, AReceivableListsItsSaleItemsOnePerUnitValue) {
    // Ten percent off item 1 is 4 on its 40, which the note scales down to one unit. Both
    // receivables belong to sale 9301, as instalments 1 and 2.
    Executar(bd, {
        "update ITVENDA set PDESCONTO = 10 where NUMERO = 9301 and ITEM = 1",
        "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, NUMFATURA, NUMPARCELA) "
        "values ('R9301-1', current_date, current_date, 9201, current_date + 30, 45, 9301, 1)",
        "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, NUMFATURA, NUMPARCELA) "
        "values ('R9301-2', current_date, current_date, 9201, current_date + 60, 45, 9301, 2)",
    });
    const int id = gerarDe(8, {"R9301-1"}, 1);
    // Quantity 1, the unit value, the discount scaled to one unit (4 / 40 × 10).
    EXPECT_EQ(itens(id), "5102 NF1 1.0000 10.0000 10.00 1.0000 000 1.62 01 | "
                         "5405 NF2 1.0000 5.0000 5.00 0.0000 060 0.00 04");
    // The invoice data are those of the receivable, 45.00, and not the 15.00 that the listed items
    // add up to.
    EXPECT_EQ(Valor(bd, "select FATURA_NUMERO || ' ' || FATURA_SUBTOTAL from NOTASFISCAIS where ID_NOTAFISCAL = " +
                        std::to_string(id)),
              "R9301-1 45.00");
    // The instalment number is the sale number padded to seven digits, a slash and the instalment
    // padded to two: 9301 and 1 give 0009301/01.
    EXPECT_EQ(Valor(bd, "select NUMERO || ' ' || VALOR from PARCELAS_NOTAFISCAL where ID_NOTAFISCAL = " +
                        std::to_string(id)),
              "0009301/01 45.0000");
    // The receivable is marked with its note, which is why it is cleared before being used again
    // below.
    EXPECT_EQ(Valor(bd, "select ID_NOTAFISCAL from RECEBER where NUMDOC = 'R9301-1'"), std::to_string(id));
    // Both receivables of the sale: its items twice.
    Executar(bd, {"update RECEBER set ID_NOTAFISCAL = null", "delete from NOTASFISCAIS"});
    // The two items appear once per receivable, 2 x (10 + 5) = 30.00 in four rows. Equal items of
    // receivables are not merged, unlike those of two sales.
    const int dois = gerarDe(8, {"R9301-1", "R9301-2"}, 2);
    EXPECT_EQ(Valor(bd, "select count(*) || ' ' || sum(VALOR_TOTAL) from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " +
                        std::to_string(dois)),
              "4 30.00");
}

// Two documents that each refer to one item of a sale. Their prices come from that sale item,
// since neither the exchange row nor the delivery row states one.
TEST_F(GeracaoOrigens, AnExchangeAndADeliveryReferencingTheSalesNFe) {
    // The sale already has an authorised NF-e with its key. A delivered sale
    // item takes the CFOP of a delivery of goods sold for future delivery.
    Executar(bd, {
        "insert into NOTASFISCAIS (ID_NOTAFISCAL, SITUACAO, NUMERO, MODELO, SERIE, TIPO, NFE_CHAVE) values (9999, 0, "
        "900, '55', '1', 'S', '35250111222333000181550010000009001000009999')",
        "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (9301, 9999)",
        "insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, VALORTOTAL, TOTALCOMISSAO) values (801, current_date, "
        "9201, 9902, 20, 0)",
        "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (801, 9301, 1, 2, 'UN', 1)",
        "insert into ENTREGA (ID, TIPO, DESTINATARIO, ENDERECO) values (901, 0, 9201, 9201)",
        "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values "
        "(901, 9301, 2, 6, 'UN', 1)",
    });
    // Two of the four NF1 come back at 10 each: 20.00 with 18 % ICMS of 3.60. The goods enter, so
    // the note is an E with CFOP 1202.
    const int troca = gerarDe(9, {"801"}, 1);
    EXPECT_EQ(cabecalho(troca), "E 1 DEVOLUÇÃO PARA TROCA 9201 20.0000 20.0000 2");
    EXPECT_EQ(itens(troca), "1202 NF1 2.0000 10.0000 20.00 0.0000 000 3.60 01");
    EXPECT_EQ(Valor(bd, "select ID_NOTAFISCAL from TROCAS"), std::to_string(troca));

    // Six of the ten NF2 sold are delivered, 6 x 5 = 30.00. The note takes only the quantity of
    // the delivery, not that of the sale.
    const int entrega = gerarDe(10, {"901"}, 2);
    EXPECT_EQ(cabecalho(entrega), "S 1 VENDA 9201 30.0000 30.0000 9");
    EXPECT_EQ(itens(entrega), "5117 NF2 6.0000 5.0000 30.00 0.0000 060 0.00 04");
    // The key is that of note 9999, reached from the delivered item through its sale.
    EXPECT_EQ(Valor(bd, "select CHAVE_NFE from NF_NFE where ID_NOTAFISCAL = " + std::to_string(entrega)),
              "35250111222333000181550010000009001000009999");
    EXPECT_EQ(Valor(bd, "select ID_NOTAFISCAL from ENTREGA"), std::to_string(entrega));
    // No separate delivery address is written, even though the source is a delivery.
    EXPECT_EQ(Valor(bd, "select count(*) from NF_ENTREGA where ID_NOTAFISCAL = " + std::to_string(entrega)), "0");
}

// Purchase 711 already names a note and 712 does not, while type and supplier are the same, so the
// note is the only thing that sets them apart. A selection mixed in this way has to be refused as
// a whole instead of producing a note for the free purchase alone.
TEST_F(GeracaoOrigens, TwoPurchasesOfOneSupplierOfWhichOneHasANote) {
    Executar(bd, {
        "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, DATAENTRADA, ID_NOTAFISCAL) values "
        "(711, 'CP', 0, 9901, current_date, 9998)",
        "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, DATAENTRADA) values (712, 'CP', 0, 9901, "
        "current_date)",
    });
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves its long remainder out.
    EXPECT_EQ(erro([&] { gerarDe(5, {"711", "712"}, 1); }).rfind("Seleção contém mais de um destinatário", 0),
              0u);
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "0");
}

// Three services of a sale on an RPS: one row each, or one unified row with
// a line per service.
TEST_F(GeracaoNota, ServicesOfAnRPSOneRowEachOrUnified) {
    // SV1 is a service (type 9) whose rule has incidence 2, ISS, at 5 %. The last setting maps the
    // service code to an activity code: its name ends in 1401, the LST of the product, and its
    // value appears in the CNAE_LST column below.
    Executar(bd, {
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
        "(9104, '2', '0', '41', 5) matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, PIS_CST, COFINS_CST, "
        "LST, NBS) values ('SV1', 'INSTALACAO', 901, 'UN', 9901, 9, '01', '01', '1401', '') matching (CODIGO)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('SV1', 'SP', 9104) "
        "matching (PRODUTO, UF)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ("
        "'notasfiscais.servicos.cnae_lst.1401', 0, '3321000', '') matching (NOME)",
    });
    teste::VendaTeste(bd, 9311, 9201, {{"SV1", "UN", 1, 1, "100"}, {"SV1", "UN", 1, 2, "50"}, {"SV1", "UN", 1, 1, "30"}});
    // Model 3R is the RPS. Its rows go to SERVICOS_NOTAFISCAL, not to the items table that goods
    // use.
    const int separados = gerar("3R", {"9311"}, 1);
    // ISS at 5 % is 5.00 on each 100.00 and 1.50 on 30.00. The second service is 2 x 50.
    EXPECT_EQ(linhas("select ITEM || ' ' || COD_ITEM || ' ' || VALOR_TOTAL || ' ' || BASE_CALCULO || ' ' || VALOR_ISS || "
                     "' ' || TIPO_SERVICO || ' ' || CNAE_LST || ' ' || CFOP L from SERVICOS_NOTAFISCAL where "
                     "ID_NOTAFISCAL = " + std::to_string(separados) + " order by ITEM"),
              "1 SV1 100.00 100.00 5.00 1401 3321000 5933 | 2 SV1 100.00 100.00 5.00 1401 3321000 5933 | "
              "3 SV1 30.00 30.00 1.50 1401 3321000 5933");
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ("
                  "'notafiscal.unificar_servicos', 1, '1', '0') matching (NOME)"});
    // Uses the same sale after its link was deleted. The first note stays, because its PIS is
    // needed for the comparison below.
    const int unificado = gerar("3R", {"9311"}, 2);
    // Removed straight after the generation, so that later tests of services are not unified.
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'notafiscal.unificar_servicos'"});
    // The single row has no product code, quantity 1 and the sum as its price: 100 + 100 + 30 =
    // 230 and 5.00 + 5.00 + 1.50 = 11.50 of ISS. The expected PIS is added up from the separate
    // rows of the first note, so unifying may not change the tax by a cent.
    EXPECT_EQ(Valor(bd, "select ITEM || ' ' || coalesce(COD_ITEM, '-') || ' ' || DESCRICAO || ' ' || QUANTIDADE || ' ' "
                        "|| UNIDADE || ' ' || VALOR_UNITARIO || ' ' || VALOR_TOTAL || ' ' || BASE_CALCULO || ' ' || "
                        "VALOR_ISS || ' ' || VALOR_PIS from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " +
                        std::to_string(unificado)),
              "1 - [SERVICO UNIFICADO] 1.0000 UN 230.0000 230.00 230.00 11.50 " +
                  Valor(bd, "select '' || sum(VALOR_PIS) from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " +
                                std::to_string(separados)));
    // One line per service, with CR LF between the lines and none after the last, and amounts
    // written with a decimal comma.
    EXPECT_EQ(Valor(bd, "select INFORMACOES_ADICIONAIS from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " +
                        std::to_string(unificado)),
              "SV1 - INSTALACAO (QTD: 1 VL. UNIT: 100,00 VL. TOTAL: 100,00)\r\n"
              "SV1 - INSTALACAO (QTD: 2 VL. UNIT: 50,00 VL. TOTAL: 100,00)\r\n"
              "SV1 - INSTALACAO (QTD: 1 VL. UNIT: 30,00 VL. TOTAL: 30,00)");
}

// A service to a client of another state takes the product's rule for that
// state: without one of ISS incidence (or under a client's rule of ICMS) the
// generation names the service, the state and the rule to register, and
// writes nothing; with it registered, the note is made.
TEST_F(GeracaoNota, AServiceToAClientOfAnotherStateNeedsTheProductsRuleForThatState) {
    // SV2 starts with a rule for SP alone. Rule 9105 and person 9203 are also registered by other
    // tests with other contents, so each test writes its own version before generating.
    Executar(bd, {
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
        "(9105, '2', '0', '41', 3) matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, PIS_CST, COFINS_CST, "
        "LST, NBS) values ('SV2', 'MANUTENCAO', 901, 'UN', 9901, 9, '01', '01', '1401', '') matching (CODIGO)",
        "delete from PRODUTOS_TRIBUTACOES where PRODUTO = 'SV2'",
        "insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('SV2', 'SP', 9105)",
        // a company of Belo Horizonte whose client record carries an ICMS rule
        "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9203, 'AV. AFONSO PENA', "
        "'1500', 'CENTRO', '30130-005', (select first 1 CODIGO from CIDADES where IBGE = 3106200)) matching (ID)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, RG_IE, TIPO_IE, SITUACAO, "
        "ENDERECO) values (9203, 'OFICINA MINEIRA LTDA', 'J', '11.222.333/0001-81', '0623079040081', '1', 0, 9203) "
        "matching (CODIGO)",
        "update or insert into CLIENTES (CODIGO, PADTRIBUTACAO) values (9203, 9103) matching (CODIGO)",
    });
    // Client 9202 has no rule of its own, so the product's rule decides. Client 9203 carries rule
    // 9103, of ICMS, which comes before that of the product.
    teste::VendaTeste(bd, 9312, 9202, {{"SV2", "UN", 1, 1, "80"}});
    teste::VendaTeste(bd, 9313, 9203, {{"SV2", "UN", 1, 1, "80"}});
    // One snapshot for the three failures that follow; the link and note counts would reveal an
    // RPS left half written.
    const std::string antes = nada();
    // The parts of the message that the cases have in common; the middle names the rule that
    // stands in the way.
    const std::string nenhum = "Nenhum item tributado pelo ISSQN foi localizado na origem informada: ";
    const std::string cadastre = ". Cadastre no produto a tributação da UF MG, de incidência ISS.";
    // First stage: SV2 has no rule at all for MG, which gives the general message about missing
    // taxation.
    EXPECT_EQ(erro([&] { gerar("3R", {"9312"}, 1); }),
              "Tributação não definida para a UF do remetente/destinatário.\r\rCódigo do produto: 'SV2'\r"
              "UF do remetente/destinatário: 'MG'");
    // Second stage: a rule for MG exists, but its incidence is ICMS, so the message names that
    // rule, the service and the state.
    Executar(bd, {"insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('SV2', 'MG', 9103)"});
    EXPECT_EQ(erro([&] { gerar("3R", {"9312"}, 1); }),
              nenhum + "a tributação 9103 do serviço SV2 - MANUTENCAO para a UF MG não é de incidência ISS" + cadastre);
    // Third stage: the product is now right for MG, and only the rule in the client's record
    // stands in the way. The message therefore points to the client and not to the product.
    Executar(bd, {"update PRODUTOS_TRIBUTACOES set TRIB_SAIDA = 9105 where PRODUTO = 'SV2' and UF = 'MG'"});
    EXPECT_EQ(erro([&] { gerar("3R", {"9313"}, 1); }),
              nenhum + "o serviço SV2 - MANUTENCAO segue a tributação do cliente ou do CFOP da nota, que não é de "
                       "incidência ISS. Cadastre essa tributação com incidência ISS ou retire-a do cliente.");
    EXPECT_EQ(nada(), antes);
    // The consumer of MG, refused twice above, now gets the note: 80.00 at 3 % is 2.40 of ISS.
    const int id = gerar("3R", {"9312"}, 1);
    EXPECT_EQ(Valor(bd, "select COD_ITEM || ' ' || VALOR_TOTAL || ' ' || VALOR_ISS from SERVICOS_NOTAFISCAL where "
                        "ID_NOTAFISCAL = " + std::to_string(id)),
              "SV2 80.00 2.40");
}

// A benefit code with a reduced base collects what the reduction leaves out;
// a note linked to an NFC-e collects its base and ICMS per product.
TEST_F(GeracaoNota, ICMSAdjustmentsOfABenefitAndOfANoteLinkedToAnNFCe) {
    // Rule 9105 taxes at 18 % on a base reduced by 33.33 % and carries a benefit code together
    // with text 9401. NF3 is the product under that rule.
    Executar(bd, {
        "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (9401, 1, 'BENEFICIO', 'Redução de base') "
        "matching (CODIGO)",
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, ICMS_REDUCAO_BC, "
        "COD_AJUSTE) values (9105, '1', '0', '20', 18, 33.33, 'SP10090719') matching (CODIGO)",
        "update or insert into TRIBUTACOES_OBSFISCAL (CODIGO, TEXTO) values (9105, 9401) matching (CODIGO, TEXTO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, PIS_CST, "
        "COFINS_CST) values ('NF3', 'FEIJAO', 901, 'UN', 9901, 0, '07133399', '01', '01') matching (CODIGO)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF3', 'SP', 9105) "
        "matching (PRODUTO, UF)",
    });
    // NF3 appears at two prices and so gives two items, whose adjustments have to be added
    // together. NF1 has no benefit code and must not produce a row.
    teste::VendaTeste(bd, 9312, 9201, {{"NF3", "UN", 1, 1, "100"}, {"NF3", "UN", 1, 1, "50"}, {"NF1", "UN", 1, 1, "10"}});
    const int id = gerar("55", {"9312"}, 1);
    // 150 of which 49.99 left out of the base; 27.00 - 18.00 of ICMS.
    EXPECT_EQ(linhas("select TEXTO || ' ' || ITEM || ' ' || COD_AJUSTE || ' [' || COD_ITEM || '] ' || BASECALC_ICMS || "
                     "' ' || ALIQ_ICMS || ' ' || VALOR_ICMS || ' ' || VALOR_OUTROS L from NOTASFISCAIS_TEXTOS_AJUSTES "
                     "where ID_NOTAFISCAL = " + std::to_string(id)),
              "9401 1 SP10090719 [] 49.99 18.0000 9.00 33.33");
    // The text is on the note once, although two items carry its rule.
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS_TEXTOS where TEXTO = 9401 and ID_NOTAFISCAL = " +
                        std::to_string(id)),
              "1");

    // The same sale first as an NFC-e; the NF-e then references it and,
    // with the linked-note code set, collects per product.
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS",
                  "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, CFOP_5929) values (9402, 1, '5929', "
                  "'Nota vinculada', 1) matching (CODIGO)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ("
                  "'efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf', 0, 'SP20000000', '') matching (NOME)"});
    // The NFC-e has to come first: the NF-e counts as linked only when the sale already has one.
    gerar("65", {"9312"}, 1, 0);
    const int vinculada = gerar("55", {"9312"}, 2);
    // The setting and the text's mark are withdrawn before the check, so that later notes
    // referencing an NFC-e do not collect these rows.
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf'",
                  "update TEXTOS set CFOP_5929 = 0 where CODIGO = 9402"});
    // The benefit row is the same as before, followed by one row per product under text 9402. NF3
    // adds up its two reduced bases, 66.67 + 33.34 = 100.01, with 18.00 of ICMS; NF1 has its full
    // 10.00 with 1.80. The row numbers run on across both texts.
    EXPECT_EQ(linhas("select TEXTO || ' ' || ITEM || ' ' || COD_AJUSTE || ' [' || COD_ITEM || '] ' || BASECALC_ICMS || "
                     "' ' || VALOR_ICMS L from NOTASFISCAIS_TEXTOS_AJUSTES where ID_NOTAFISCAL = " +
                     std::to_string(vinculada) + " order by ITEM"),
              "9401 1 SP10090719 [] 49.99 9.00 | 9402 2 SP20000000 [NF3] 100.01 18.00 | "
              "9402 3 SP20000000 [NF1] 10.00 1.80");
}

// The tax burden from the IBPT table: national goods take the national
// federal rate.
TEST_F(GeracaoNota, TaxBurdenFromTheIBPTTable) {
    // The table file is placed in the temporary folder of the test.
    const std::string arquivo = pastas.raiz + "/ibpt.csv";
    teste::CarregarTabelaIBPTArroz(bd, arquivo, *dialogs);
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ("
                  "'impostos.origem_tributos', 3, '2', '0') matching (NOME)"});
    // A sale to a consumer of another state. Notes generated without the setting above keep
    // CARGA_TRIBUTARIA null.
    const int id = gerar("55", {"9302"}, 1, 0, 2);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'impostos.origem_tributos'", "delete from TABELA_IBPT"});
    // Called once the table is empty, so that the shared IBPT module follows the database again
    // and not the rows just deleted.
    DMIbpt().Atualizar();
    // The column holds text, with a decimal comma and no trailing zero.
    EXPECT_EQ(Valor(bd, "select CARGA_TRIBUTARIA from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id)),
              "22,2");
}

// A recipient whose registration the authority reports as not enabled: the
// user is asked and may stop the note.
TEST_F(GeracaoNota, ARecipientNotEnabledAtTheAuthorityAsksTheUser) {
    // A local HTTP server in place of the state authority. It lives only as long as this test, so
    // its address must not remain in the settings.
    net::teste::TServidorTeste sefaz({false});
    // Every GET gets the same answer, whatever path or registration is asked for: the company
    // exists but is not enabled.
    sefaz.Rota("GET", "*", [](const net::teste::TRequisicaoTeste&) {
        net::teste::TRespostaTeste r;
        r.Corpo = R"({"razao": "LOJA DE RONDONIA", "situacao": "NAO HABILITADO"})";
        r.ContentType = "application/json";
        return r;
    });
    // Person 9203 becomes a taxpayer of Rondônia, and the query address is pointed at the local
    // server. Another test uses the same person number with other data, hence the complete
    // rewrite.
    Executar(bd, {"update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, CEP, CIDADE) values (9203, 'RUA UM', '1', '76801-000', "
                  "(select first 1 CODIGO from CIDADES where IBGE = 1100205)) matching (ID)",
                  "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, RG_IE, TIPO_IE, "
                  "SITUACAO, ENDERECO) values (9203, 'LOJA DE RONDONIA', 'J', '11.444.777/0001-61', '00000000625213', "
                  "'1', 0, 9203) matching (CODIGO)",
                  "update or insert into CLIENTES (CODIGO) values (9203) matching (CODIGO)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ("
                  "'notasfiscais.validar_ie_habilitada.url', 0, '" + sefaz.Url("") + "', '') matching (NOME)"});
    teste::VendaTeste(bd, 9313, 9203, {{"NF1", "UN", 1, 1, "10"}});
    const std::string antes = nada();
    // The expected dialog and its answer are set before the generation, which asks while it is
    // running. Answering No is what turns the warning into the error checked next.
    dialogs->ExpectMessage("IE do destinatário não está habilitada na SEFAZ", ui::mrNo);
    EXPECT_EQ(erro([&] { gerar("55", {"9313"}, 1); }), "Processo interrompido pelo usuário");
    // Without this, later notes to taxpayers could query a server that no longer exists.
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'notasfiscais.validar_ie_habilitada.url'"});
    EXPECT_EQ(nada(), antes);
}

// The transporter of a sale and its vehicles: the first tractor and the first
// two trailers as the register holds them, each with the transporter's RNTRC
// when it owns the vehicle and the owner's otherwise; a transporter without
// vehicles still goes on the note, with none.
TEST_F(GeracaoNota, TheSalesTransporterWithItsTractorAndFirstTwoTrailers) {
    // Transporter 9250 has three trailers and two tractors. Storage order and RENAVAM order are
    // opposed on purpose: by RENAVAM the note would get CAV5E55 and REB4D44, in the order of the
    // register it gets CAV2B22, REB1A11 and REB3C33. Transporter 9251 has neither vehicles nor an
    // address.
    Executar(bd, {
        "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9250, 'RODOVIA 10', "
        "'5', 'DISTRITO', '13000-000', (select first 1 CODIGO from CIDADES where IBGE = 3106200)) matching (ID)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, RG_IE, SITUACAO, ENDERECO) "
        "values (9250, 'TRANSPORTES LIGEIRO LTDA', 'J', '11.222.333/0001-81', '0623079040081', 0, 9250) matching (CODIGO)",
        "update or insert into TRANSPORTADORES (CODIGO, RNTRC) values (9250, '12345678') matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, SITUACAO) values (9251, 'FRETES SEM "
        "FROTA', 'J', 0) matching (CODIGO)",
        "update or insert into TRANSPORTADORES (CODIGO, RNTRC) values (9251, '87654321') matching (CODIGO)",
        "delete from TRANSPORTADORES_VEICULOS where CODIGO = 9250",
        // Stored in this order; the RENAVAMs run the other way.
        "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF) values "
        "(9250, '00000000009', 'REB1A11', 1, 0, 'MG')",
        "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF, "
        "RNTRC_PROPRIETARIO) values (9250, '00000000008', 'CAV2B22', 0, 1, 'SP', '55550001')",
        "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF, "
        "RNTRC_PROPRIETARIO) values (9250, '00000000007', 'REB3C33', 1, 1, 'PR', '55550002')",
        "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF) values "
        "(9250, '00000000006', 'REB4D44', 1, 0, 'RS')",
        "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE, UF) values "
        "(9250, '00000000005', 'CAV5E55', 0, 0, 'GO')",
        "update VENDAS set TRANSPORTADOR = 9250 where NUMERO = 9301",
        "update VENDAS set TRANSPORTADOR = 9251 where NUMERO = 9302"});
    // One module for the three generations of this test, called directly because gerar fixes the
    // eleventh argument at 5 and this test needs 0.
    TDMNotaFiscal dm(nullptr, &bd);
    auto gerarComFrete = [&](const std::vector<std::string>& vendas, int numero) {
        return std::to_string(dm.GerarNotaFiscal("55", "1", 0, 0, "", vendas, numero, 1, 0, 1, 0, 0, hoje, hoje,
                                                 dados, opcoes));
    };
    // The transporter row of a note, with a dash for each null and plate, RNTRC and state of each
    // vehicle joined by slashes. Keeping null apart from empty text matters for the transporter
    // without data.
    auto transportador = [&](const std::string& id) {
        return Valor(bd, "select ITEM || '|' || NOME || '|' || coalesce(CPF_CNPJ, '-') || '|' || coalesce(IE, '-') || "
                         "'|' || coalesce(ENDERECO, '-') || '|' || coalesce(BAIRRO, '-') || '|' || coalesce(CIDADE, '-') "
                         "|| '|' || coalesce(UF, '-') || '|' || coalesce(CEP, '-') || '|' || coalesce(PLACA_VEICULO, "
                         "'-') || '/' || coalesce(RNTRC_VEICULO, '-') || '/' || coalesce(UF_PLACAVEICULO, '-') || '|' || "
                         "coalesce(PLACA_VEICULO2, '-') || '/' || coalesce(RNTRC_VEICULO2, '-') || '/' || "
                         "coalesce(UF_PLACAVEICULO2, '-') || '|' || coalesce(PLACA_VEICULO3, '-') || '/' || "
                         "coalesce(RNTRC_VEICULO3, '-') || '/' || coalesce(UF_PLACAVEICULO3, '-') from NF_TRANSPORTADOR "
                         "where ID_NOTAFISCAL = " + id);
    };
    // REB1A11 belongs to the transporter and gets its RNTRC, 12345678; the other two vehicles
    // belong to third parties and bring the 5555 numbers of their owners. The third trailer and
    // the second tractor are left out. The blank after each plate is the padding of a fixed-width
    // column.
    EXPECT_EQ(transportador(gerarComFrete({"9301"}, 1)),
              "1|TRANSPORTES LIGEIRO LTDA|11.222.333/0001-81|0623079040081|RODOVIA 10, 5|DISTRITO|Belo Horizonte|MG|-|"
              "CAV2B22 /55550001/SP|REB1A11 /12345678/MG|REB3C33 /55550002/PR");
    // Without an address record the ENDERECO column is an empty text, hence the two bars in a row,
    // while the other missing columns are null.
    EXPECT_EQ(transportador(gerarComFrete({"9302"}, 2)), "1|FRETES SEM FROTA|-|-||-|-|- |-|-/-/- |-/-/- |-/-/- ");
    // Two sales of one recipient with other transporters make no one note.
    Executar(bd, {"update VENDAS set CLIENTE = 9201, ENDERECO = 9201 where NUMERO = 9302"});
    EXPECT_EQ(erro([&] { gerarComFrete({"9301", "9302"}, 3); }),
              "Seleção contém mais de um destinatário, tipo, transportador, tipo de intermediação ou com nota fiscal "
              "autorizada ou em edição. Não é possível emitir a nota fiscal");
    Executar(bd, {"update VENDAS set TRANSPORTADOR = null where NUMERO in (9301, 9302)"});
}

// The specific services of a sale (freight, insurance, expenses) are spread
// over its goods by their values, to the cent: each flagged value counts once
// in its own total, which the goods' shares add up to (a service of no kind
// and a discount beside them moving nothing).
TEST_F(GeracaoNota, TheSalesSpecificServicesSpreadOverItsGoods) {
    std::vector<std::string> sql;
    // Four products of type 9. The first three get a row in SERVICO_ESPECIFICO with different
    // flags below, while SV4 gets none: a service unknown to that table.
    for (const char* p : {"SE1", "SE2", "SE3", "SV4"})
        sql.push_back(std::string("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, "
                                  "TIPO, NCM, PIS_CST, COFINS_CST) values ('") + p + "', 'SERVICO " + p +
                      "', 901, 'UN', 9901, 9, '00000000', '01', '01') matching (CODIGO)");
    sql.push_back("update or insert into SERVICO_ESPECIFICO (CODIGO, FRETE, SEGURO, DESPESA) values ('SE1', 1, 0, 0) "
                  "matching (CODIGO)");
    // SE2 is flagged both as insurance and as expense, so its full value has to count in each of
    // the two totals.
    sql.push_back("update or insert into SERVICO_ESPECIFICO (CODIGO, FRETE, SEGURO, DESPESA) values ('SE2', 0, 1, 1) "
                  "matching (CODIGO)");
    // SE3 has a row with no flag set, which must have the same effect as having no row.
    sql.push_back("update or insert into SERVICO_ESPECIFICO (CODIGO, FRETE, SEGURO, DESPESA) values ('SE3', 0, 0, 0) "
                  "matching (CODIGO)");
    Executar(bd, sql);
    // The goods are NF1 at 300 and NF2 at 100, a proportion of three to one. The services stand
    // between them, so the numbers of the note's items differ from those of the sale's.
    teste::VendaTeste(bd, 9301, 9201,
                      {{"NF1", "UN", 1, 3, "100"}, {"SE1", "UN", 1, 1, "30"}, {"SE2", "UN", 1, 2, "10"},
                       {"NF2", "UN", 1, 1, "100"}, {"SE1", "UN", 1, 1, "15.5"}, {"SE3", "UN", 1, 1, "7"},
                       {"SV4", "UN", 1, 1, "9"}});
    // Item 5 is the second freight line: 15.50 less 10 % is 13.95.
    Executar(bd, {"update ITVENDA set PDESCONTO = 10 where NUMERO = 9301 and ITEM = 5"});
    const std::string id = std::to_string(gerar("55", {"9301"}, 1));
    // Freight is 30 + 13.95 = 43.95, and the 2 x 10 of SE2 count as 20 of insurance and 20 of
    // expenses. The note totals 400 + 43.95 + 20 + 20 = 483.95; the 7 of SE3 and the 9 of SV4
    // appear nowhere.
    EXPECT_EQ(Valor(bd, "select VALOR_FRETE || ' ' || VALOR_SEGURO || ' ' || DESPESAS_ACESSORIAS || ' ' || "
                        "VALOR_TOTAL_PRODUTOS || ' ' || VALOR_TOTAL_NOTA from NOTASFISCAIS where ID_NOTAFISCAL = " + id),
              "43.9500 20.0000 20.0000 400.0000 483.9500");
    // Freight by value: 43.95 x 300 / 400 = 32.9625, rounded to 32.96, and 10.99 for NF2, which
    // together make 43.95 again. The other two divide evenly into 15 and 5.
    EXPECT_EQ(linhas("select ITEM || ' ' || COD_ITEM || ' ' || VALOR_FRETE || ' ' || VALOR_SEGURO || ' ' || "
                     "VALOR_DESPESAS L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + id + " order by ITEM"),
              "1 NF1 32.9600 15.0000 15.0000 | 2 NF2 10.9900 5.0000 5.0000");
}

// Every row a generation wrote, in every table that names the note, with
// every column but the note's id and today's dates and times: one line per
// row, "TABLE COLUMN=value ...", the rows of a table in the order of their text.
std::string notaEscrita(db::TIBDatabase& bd, int id) {
    // A transaction of its own, started after the generation has finished, so it reads what was
    // committed. One transaction serves all the queries below.
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(&bd);
    tr.StartTransaction();
    std::vector<std::string> tabelas;
    {
        db::TIBSQL q(&bd, &tr);
        // The table names come from the Firebird catalogue: every ordinary table with an
        // ID_NOTAFISCAL column, in name order. A new table of that kind is thus covered without a
        // change here. The seven excluded tables are source documents that point to a note but are
        // not part of it; VENDAS_NOTASFISCAIS stays in. The trim removes the padding of catalogue
        // names.
        q.SQL().SetText("select trim(RF.RDB$RELATION_NAME) from RDB$RELATION_FIELDS RF inner join RDB$RELATIONS R on "
                        "(R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) where RF.RDB$FIELD_NAME = 'ID_NOTAFISCAL' and "
                        "R.RDB$VIEW_BLR is null and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$RELATION_NAME not in "
                        "('VENDAS', 'RECEBER', 'COMPRAS', 'TRANSFERENCIA', 'DEVOLUCAO_FORNECEDOR', 'TROCAS', "
                        "'ENTREGA') order by 1");
        for (q.ExecQuery(); !q.Eof(); q.Next()) tabelas.push_back(q.Fields(0)->AsString());
    }
    std::string r;
    for (const std::string& t : tabelas) {
        db::TIBSQL q(&bd, &tr);
        // All columns, in the order the table defines them, so a column added to the schema
        // changes the expected texts.
        q.SQL().SetText("select * from " + t + " where ID_NOTAFISCAL = " + std::to_string(id));
        std::vector<std::string> linhas;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            std::string l = t;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const db::TField* f = q.Fields(i);
                const db::TFieldType tipo = f->DataType();
                // These differ from run to run. Dates and times are recognised by type, not by
                // name, so new ones are left out as well.
                if (f->FieldName() == "ID_NOTAFISCAL" || tipo == db::TFieldType::ftDate ||
                    tipo == db::TFieldType::ftTime || tipo == db::TFieldType::ftDateTime)
                    continue;
                // Null is written as a word and an empty text as nothing after the equals sign, so
                // the two remain distinguishable. Numbers appear with the decimal comma of
                // AsString.
                l += " " + f->FieldName() + "=" + (f->IsNull() ? std::string("null") : f->AsString());
            }
            linhas.push_back(l + "\n");
        }
        // The select has no order by, so the lines are sorted as text to make the result
        // repeatable. From ten items on, ITEM=10 would come before ITEM=2.
        std::sort(linhas.begin(), linhas.end());
        for (const std::string& l : linhas) r += l;
    }
    tr.Commit();
    return r;
}

// A note's every row and column as the generation writes them: one sale (boxes
// in their taxable unit, goods under ST, floating weights, a discount), and two
// sales of one client whose items are not grouped, each paying its share.
TEST_F(GeracaoNota, TheNotesRowsAsWritten) {
    // Weights with many decimals, so that the sums depend on rounding, and grouping switched off,
    // so that each sale line stays an item even when the product repeats.
    Executar(bd, {"update PRODUTOS set PESOBRUTO = 0.79813, PESOLIQ = 0.5 where CODIGO = 'NF1'",
                  "update PRODUTOS set PESOBRUTO = 2.6369, PESOLIQ = 1.237 where CODIGO = 'NF2'",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('notafiscal.agrupar_itens', 1, '0', '1') matching (NOME)"});
    teste::VendaTeste(bd, 9301, 9201,
                      {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}, {"NF1", "UN", 1, 3, "10.5"}});
    teste::VendaTeste(bd, 9303, 9201, {{"NF2", "UN", 1, 4, "5.25"}, {"NF1", "UN", 1, 1, "7"}});
    // The discount on item 3 is 10 % of 31.50, 3.15. Sale 9303 gets a discount of 1.5 on the sale
    // as a whole, and its cash payment is lowered by the same amount so that the sale still
    // balances.
    Executar(bd, {"update ITVENDA set PDESCONTO = 10 where NUMERO = 9301 and ITEM = 3",
                  "update VENDAS set VDESCONTO = 1.5 where NUMERO = 9303",
                  "update VENDA_AVISTA set VALOR_RECEBIDO = VALOR_RECEBIDO - 1.5 where NUMERO = 9303"});
    const int um = gerar("55", {"9301"}, 1);
    // Frees 9301 for the second note. As a result the first note's text below contains no link
    // row, while that of the second one ends with two.
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS"});
    const int ambas = gerar("55", {"9301", "9303"}, 2);
    // Restored before the comparisons: other tests expect products without weight and grouped
    // items.
    Executar(bd, {"update PRODUTOS set PESOBRUTO = 0, PESOLIQ = 0 where CODIGO in ('NF1', 'NF2')",
                  "delete from CONFIGURACAO where NOME = 'notafiscal.agrupar_itens'"});
    // Products 240 + 50 + 31.50 = 321.50, less 3.15 makes 318.35, which is also the payment. The
    // ICMS base is 240 + 28.35 = 268.35. Gross weight is 27 units of NF1 x 0.79813 plus 10 of NF2
    // x 2.6369 = 47.91851, stored as 47,9185.
    EXPECT_EQ(notaEscrita(bd, um),
              "ITENSNF_TRIBUTAVEL ITEM=1 GTIN=7891000315491 CODIGO_BARRAS= QUANTIDADE=24 UNIDADE=UN VALOR_UNITARIO=10\n"
              "ITENS_NOTAFISCAL ITEM=1 COD_ITEM=NF1 DESCRICAO=ARROZ TIPO 1 GTIN=7891000315507 CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5102 CLASS_FISCAL=10063021 EX_IPI= QUANTIDADE=2 UNIDADE=CX VALOR_UNITARIO=120 ICMS=18 IPI=0 II=0 PIS=1,65 COFINS=7,6 VALOR_DESCONTO=0 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=240 ICMS_CST=000 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=240 ICMS_DIFERIMENTO=0 VALOR_ICMS=43,2 VALOR_ICMS_OPERACAO=43,2 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=01 COFINS_CST=01 PIS_BASECALC=196,8 COFINS_BASECALC=196,8 VALOR_PIS=3,25 VALOR_COFINS=14,96 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "ITENS_NOTAFISCAL ITEM=2 COD_ITEM=NF2 DESCRICAO=CERVEJA GTIN= CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5405 CLASS_FISCAL=22030000 EX_IPI= QUANTIDADE=10 UNIDADE=UN VALOR_UNITARIO=5 ICMS=0 IPI=0 II=0 PIS=0 COFINS=0 VALOR_DESCONTO=0 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=50 ICMS_CST=060 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=0 ICMS_DIFERIMENTO=0 VALOR_ICMS=0 VALOR_ICMS_OPERACAO=0 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=04 COFINS_CST=04 PIS_BASECALC=0 COFINS_BASECALC=0 VALOR_PIS=0 VALOR_COFINS=0 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "ITENS_NOTAFISCAL ITEM=3 COD_ITEM=NF1 DESCRICAO=ARROZ TIPO 1 GTIN=7891000315491 CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5102 CLASS_FISCAL=10063021 EX_IPI= QUANTIDADE=3 UNIDADE=UN VALOR_UNITARIO=10,5 ICMS=18 IPI=0 II=0 PIS=1,65 COFINS=7,6 VALOR_DESCONTO=3,15 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=31,5 ICMS_CST=000 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=28,35 ICMS_DIFERIMENTO=0 VALOR_ICMS=5,1 VALOR_ICMS_OPERACAO=5,1 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=01 COFINS_CST=01 PIS_BASECALC=23,25 COFINS_BASECALC=23,25 VALOR_PIS=0,38 VALOR_COFINS=1,77 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "NF_PAGAMENTOS ITEM=1 TIPO_PAGAMENTO=0 FORMA_PAGAMENTO=01 DESCRICAO=DINHEIRO VALOR=318,35 VALOR_TROCO=0 CNPJ_OPERADORA_CARTAO=null BANDEIRA_CARTAO=null CODIGO_AUTORIZACAO_CARTAO= CNPJ_RECEBEDOR=null\n"
              "NOTASFISCAIS NUMERO=1 SITUACAO=4 MODELO=55 SERIE=1 TIPO=S DESTINO_OPERACAO=0 DESTINACAO_MERCADORIAS=1 NFE_PRESENCA=1 BASECALC_ICMS=268,35 VALOR_ICMS=48,3 BASECALC_ICMS_SUBST=0 VALOR_ICMS_SUBST=0 VALOR_TOTAL_PRODUTOS=321,5 VALOR_TOTAL_SERVICOS=0 VALOR_FRETE=0 VALOR_SEGURO=0 DESPESAS_ACESSORIAS=0 VALOR_DESCONTO=3,15 VALOR_TOTAL_IPI=0 VALOR_TOTAL_IPI_DEVOLUCAO=0 VALOR_TOTAL_ISSQN=0 VALOR_TOTAL_PIS=3,63 VALOR_TOTAL_COFINS=16,73 VALOR_TOTAL_II=0 VALOR_TOTAL_CREDITO_SN=0 VALOR_ICMS_DESON=0 VALOR_FCP=0 VALOR_FCP_ST=0 VALOR_FCP_UF_DEST=0 VALOR_ICMS_UF_DEST=0 VALOR_ICMS_UF_REM=0 BASECALC_QTD_ICMS_MONO=0 VALOR_ICMS_MONO=0 BASECALC_QTD_ICMS_MONO_RETEN=0 VALOR_ICMS_MONO_RETEN=0 BASECALC_QTD_ICMS_MONO_RET=0 VALOR_ICMS_MONO_RET=0 VALOR_TOTAL_NOTA=318,35 TIPO_PAGAMENTO=0 FRETE_POR_CONTA=9 QUANT_VOLUMES_TRANSP=null ESPECIE_VOLUMES_TRANSP=null MARCA_VOLUMES=null NUMERO_VOLUMES=null PESO_BRUTO=47,9185 PESO_LIQUIDO=25,87 NATUREZA_OPERACAO=VENDA IE_SUBST_TRIBUTARIO=null CRT=3 CODIGO_DESTINATARIO=9201 NOME_DESTINATARIO=MERCADO BOM LTDA CPFCNPJ_DESTINATARIO=11.444.777/0001-61 IE_DESTINATARIO=110042490114 TIPO_IE_DESTINATARIO=1 DOC_ESTRANGEIRO_DESTINATARIO=null SUFRAMA_DESTINATARIO=null LOGRADOURO_DESTINATARIO=AV. PAULISTA NUMERO_DESTINATARIO=1000 COMPLEMENTO_DESTINATARIO=null BAIRRO_DESTINATARIO=BELA VISTA CEP_DESTINATARIO=01310-100  MUNICIPIO_DESTINATARIO=São Paulo UF_DESTINATARIO=SP TELEFONE_DESTINATARIO=(11) 3333-4444  EMAIL_DESTINATARIO=null DADOS_ADICIONAIS= MENSAGEM_CORPONOTA= NFE_TIPO_EMISSAO=1 NFE_FINALIDADE=1 FATURA_NUMERO=null FATURA_SUBTOTAL=null FATURA_DESCONTO=null FATURA_TIPO=null FATURA_DESCRICAO_TIPO=null LOCAL_EMBARQUE=null UF_EMBARQUE=null LOCAL_DESPACHO=null NFE_CHAVE=null NFE_RECIBO=null NFE_PROTOCOLO_AUTORIZACAO=null NFE_PROTOCOLO_CANCELAMENTO=null NFE_PROTOCOLO_EPEC=null RPS_SERIE=null RPS_NUMERO=null REPOSITORIO_ID=null NFE_CANCELAMENTO_XML_ID=null NFE_EPEC_XML_ID=null REM_DESON_ICMS_VALOR_NF=null NFSE_MUNICIPIO=null NFSE_PROVEDOR=null NATUREZA_BC_CREDITO=null\n");
    // The items of 9303 follow those of 9301 as numbers 4 and 5, worth 21 + 7 = 28, so the note
    // comes to 318.35 + 28 = 346.35. The two cash payments form one row of that amount, and the
    // note's discount is still the 3.15 of item 3. The weight is 28 x 0.79813 + 14 x 2.6369 =
    // 59.26424.
    EXPECT_EQ(notaEscrita(bd, ambas),
              "ITENSNF_TRIBUTAVEL ITEM=1 GTIN=7891000315491 CODIGO_BARRAS= QUANTIDADE=24 UNIDADE=UN VALOR_UNITARIO=10\n"
              "ITENS_NOTAFISCAL ITEM=1 COD_ITEM=NF1 DESCRICAO=ARROZ TIPO 1 GTIN=7891000315507 CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5102 CLASS_FISCAL=10063021 EX_IPI= QUANTIDADE=2 UNIDADE=CX VALOR_UNITARIO=120 ICMS=18 IPI=0 II=0 PIS=1,65 COFINS=7,6 VALOR_DESCONTO=0 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=240 ICMS_CST=000 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=240 ICMS_DIFERIMENTO=0 VALOR_ICMS=43,2 VALOR_ICMS_OPERACAO=43,2 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=01 COFINS_CST=01 PIS_BASECALC=196,8 COFINS_BASECALC=196,8 VALOR_PIS=3,25 VALOR_COFINS=14,96 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "ITENS_NOTAFISCAL ITEM=2 COD_ITEM=NF2 DESCRICAO=CERVEJA GTIN= CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5405 CLASS_FISCAL=22030000 EX_IPI= QUANTIDADE=10 UNIDADE=UN VALOR_UNITARIO=5 ICMS=0 IPI=0 II=0 PIS=0 COFINS=0 VALOR_DESCONTO=0 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=50 ICMS_CST=060 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=0 ICMS_DIFERIMENTO=0 VALOR_ICMS=0 VALOR_ICMS_OPERACAO=0 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=04 COFINS_CST=04 PIS_BASECALC=0 COFINS_BASECALC=0 VALOR_PIS=0 VALOR_COFINS=0 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "ITENS_NOTAFISCAL ITEM=3 COD_ITEM=NF1 DESCRICAO=ARROZ TIPO 1 GTIN=7891000315491 CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5102 CLASS_FISCAL=10063021 EX_IPI= QUANTIDADE=3 UNIDADE=UN VALOR_UNITARIO=10,5 ICMS=18 IPI=0 II=0 PIS=1,65 COFINS=7,6 VALOR_DESCONTO=3,15 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=31,5 ICMS_CST=000 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=28,35 ICMS_DIFERIMENTO=0 VALOR_ICMS=5,1 VALOR_ICMS_OPERACAO=5,1 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=01 COFINS_CST=01 PIS_BASECALC=23,25 COFINS_BASECALC=23,25 VALOR_PIS=0,38 VALOR_COFINS=1,77 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "ITENS_NOTAFISCAL ITEM=4 COD_ITEM=NF2 DESCRICAO=CERVEJA GTIN= CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5405 CLASS_FISCAL=22030000 EX_IPI= QUANTIDADE=4 UNIDADE=UN VALOR_UNITARIO=5,25 ICMS=0 IPI=0 II=0 PIS=0 COFINS=0 VALOR_DESCONTO=0 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=21 ICMS_CST=060 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=0 ICMS_DIFERIMENTO=0 VALOR_ICMS=0 VALOR_ICMS_OPERACAO=0 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=04 COFINS_CST=04 PIS_BASECALC=0 COFINS_BASECALC=0 VALOR_PIS=0 VALOR_COFINS=0 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "ITENS_NOTAFISCAL ITEM=5 COD_ITEM=NF1 DESCRICAO=ARROZ TIPO 1 GTIN=7891000315491 CODIGO_BARRAS= NUMERO_SERIE=null CFOP=5102 CLASS_FISCAL=10063021 EX_IPI= QUANTIDADE=1 UNIDADE=UN VALOR_UNITARIO=7 ICMS=18 IPI=0 II=0 PIS=1,65 COFINS=7,6 VALOR_DESCONTO=0 VALOR_FRETE=0 VALOR_SEGURO=0 VALOR_DESPESAS=0 VALOR_TOTAL=7 ICMS_CST=000 ICMS_MODALIDADE_BC=3 ICMS_REDUCAO_BC=0 ICMS_BASECALC=7 ICMS_DIFERIMENTO=0 VALOR_ICMS=1,26 VALOR_ICMS_OPERACAO=1,26 VALOR_ICMS_DIFERIDO=0 ICMS_BASECALC_FCP=0 ICMS_DIFERIMENTO_FCP=0 ICMS_FCP=0 VALOR_ICMS_FCP=0 VALOR_ICMS_FCP_DIFERIDO=0 VALOR_ICMS_FCP_EFETIVO=0 ICMS_MOTIVO_DESON=null VALOR_ICMS_DESON=0 CEST= ICMS_MODALIDADE_BC_ST=4 ICMS_MARGEM_ST=0 ICMS_REDUCAO_BC_ST=0 ICMS_BASECALC_ST=0 ICMS_ST=0 VALOR_ICMS_ST=0 ICMS_BASECALC_FCP_ST=0 ICMS_FCP_ST=0 VALOR_ICMS_FCP_ST=0 ICMS_MOTIVO_DESON_ST=null VALOR_ICMS_DESON_ST=0 IPI_CST= IPI_BASECALC=0 VALOR_IPI=0 IPI_COD_ENQ= II_BASECALC=0 VALOR_II=0 PIS_CST=01 COFINS_CST=01 PIS_BASECALC=5,74 COFINS_BASECALC=5,74 VALOR_PIS=0,09 VALOR_COFINS=0,44 FUNRURAL_BASECALC=0 VALOR_FUNRURAL=0 FUNRURAL=0 CSOSN=null CREDITO_SN=0 VALOR_CREDITO_SN=0 INFORMACOES_ADICIONAIS= CARGA_TRIBUTARIA=null COD_BENEFICIO_FISCAL= SOMAR_TOTAL=1 PERC_DEVOLUCAO=null VALOR_IPI_DEVOLUCAO=null PEDCOMPRA_NUMERO=null PEDCOMPRA_ITEM=null\n"
              "NF_PAGAMENTOS ITEM=1 TIPO_PAGAMENTO=0 FORMA_PAGAMENTO=01 DESCRICAO=DINHEIRO VALOR=346,35 VALOR_TROCO=0 CNPJ_OPERADORA_CARTAO=null BANDEIRA_CARTAO=null CODIGO_AUTORIZACAO_CARTAO= CNPJ_RECEBEDOR=null\n"
              "NOTASFISCAIS NUMERO=2 SITUACAO=4 MODELO=55 SERIE=1 TIPO=S DESTINO_OPERACAO=0 DESTINACAO_MERCADORIAS=1 NFE_PRESENCA=1 BASECALC_ICMS=275,35 VALOR_ICMS=49,56 BASECALC_ICMS_SUBST=0 VALOR_ICMS_SUBST=0 VALOR_TOTAL_PRODUTOS=349,5 VALOR_TOTAL_SERVICOS=0 VALOR_FRETE=0 VALOR_SEGURO=0 DESPESAS_ACESSORIAS=0 VALOR_DESCONTO=3,15 VALOR_TOTAL_IPI=0 VALOR_TOTAL_IPI_DEVOLUCAO=0 VALOR_TOTAL_ISSQN=0 VALOR_TOTAL_PIS=3,72 VALOR_TOTAL_COFINS=17,17 VALOR_TOTAL_II=0 VALOR_TOTAL_CREDITO_SN=0 VALOR_ICMS_DESON=0 VALOR_FCP=0 VALOR_FCP_ST=0 VALOR_FCP_UF_DEST=0 VALOR_ICMS_UF_DEST=0 VALOR_ICMS_UF_REM=0 BASECALC_QTD_ICMS_MONO=0 VALOR_ICMS_MONO=0 BASECALC_QTD_ICMS_MONO_RETEN=0 VALOR_ICMS_MONO_RETEN=0 BASECALC_QTD_ICMS_MONO_RET=0 VALOR_ICMS_MONO_RET=0 VALOR_TOTAL_NOTA=346,35 TIPO_PAGAMENTO=0 FRETE_POR_CONTA=9 QUANT_VOLUMES_TRANSP=null ESPECIE_VOLUMES_TRANSP=null MARCA_VOLUMES=null NUMERO_VOLUMES=null PESO_BRUTO=59,2642 PESO_LIQUIDO=31,318 NATUREZA_OPERACAO=VENDA IE_SUBST_TRIBUTARIO=null CRT=3 CODIGO_DESTINATARIO=9201 NOME_DESTINATARIO=MERCADO BOM LTDA CPFCNPJ_DESTINATARIO=11.444.777/0001-61 IE_DESTINATARIO=110042490114 TIPO_IE_DESTINATARIO=1 DOC_ESTRANGEIRO_DESTINATARIO=null SUFRAMA_DESTINATARIO=null LOGRADOURO_DESTINATARIO=AV. PAULISTA NUMERO_DESTINATARIO=1000 COMPLEMENTO_DESTINATARIO=null BAIRRO_DESTINATARIO=BELA VISTA CEP_DESTINATARIO=01310-100  MUNICIPIO_DESTINATARIO=São Paulo UF_DESTINATARIO=SP TELEFONE_DESTINATARIO=(11) 3333-4444  EMAIL_DESTINATARIO=null DADOS_ADICIONAIS= MENSAGEM_CORPONOTA= NFE_TIPO_EMISSAO=1 NFE_FINALIDADE=1 FATURA_NUMERO=null FATURA_SUBTOTAL=null FATURA_DESCONTO=null FATURA_TIPO=null FATURA_DESCRICAO_TIPO=null LOCAL_EMBARQUE=null UF_EMBARQUE=null LOCAL_DESPACHO=null NFE_CHAVE=null NFE_RECIBO=null NFE_PROTOCOLO_AUTORIZACAO=null NFE_PROTOCOLO_CANCELAMENTO=null NFE_PROTOCOLO_EPEC=null RPS_SERIE=null RPS_NUMERO=null REPOSITORIO_ID=null NFE_CANCELAMENTO_XML_ID=null NFE_EPEC_XML_ID=null REM_DESON_ICMS_VALOR_NF=null NFSE_MUNICIPIO=null NFSE_PROVEDOR=null NATUREZA_BC_CREDITO=null\n"
              "VENDAS_NOTASFISCAIS NUMERO=9301\n"
              "VENDAS_NOTASFISCAIS NUMERO=9303\n");
}

// A sale paid first by PIX and then in cash: its note's payment rows in
// that order, not by the methods' codes.
TEST_F(GeracaoNota, ThePaymentRowsFollowTheSalesOrder) {
    teste::VendaTeste(bd, 9305, 9201, {{"NF1", "UN", 1, 10, "10"}});
    // The existing cash row moves to place 2 with 40 before the new row of 60 takes place 1, so
    // the two never hold the same item number. Together they still pay the 100 of the sale.
    Executar(bd, {"update VENDA_AVISTA set ITEM = 2, VALOR_RECEBIDO = 40 where NUMERO = 9305",
                  "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, FORMA_PAGAMENTO, CONTA) values "
                  "(9305, 1, 'VV', 60, 8, (select min(CODIGO) from CONTAS))"});
    const int id = gerar("55", {"9305"}, 3);
    // Method 8 of the sale becomes code 17, PIX, and cash is 01. Sorting by code would put cash
    // first, so the order shown can come only from the item numbers.
    EXPECT_EQ(Valor(bd, "select list(FORMA_PAGAMENTO || ':' || VALOR, ' ') from (select * from NF_PAGAMENTOS "
                        "where ID_NOTAFISCAL = " + std::to_string(id) + " order by ITEM)"),
              "17:60.00 01:40.00");
}

// The note's items follow their numbers in the sale, whatever order the
// sale's rows are stored in (here renumbered backwards after being written).
TEST_F(GeracaoNota, ItemsFollowTheirNumbersNotTheirStorage) {
    teste::VendaTeste(bd, 9301, 9201, {{"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 2, "5"}, {"NF1", "UN", 1, 3, "7"}});
    // Items 1, 2 and 3 become 9, 8 and 7, so the row stored last now has the lowest number.
    Executar(bd, {"update ITVENDA set ITEM = 10 - ITEM where NUMERO = 9301"});
    const std::string id = std::to_string(gerar("55", {"9301"}, 1));
    // The former third item, 3 x 7 = 21.00, comes first. The note counts its own items from 1
    // instead of copying 7, 8 and 9.
    EXPECT_EQ(linhas("select ITEM || ' ' || COD_ITEM || ' ' || VALOR_TOTAL L from ITENS_NOTAFISCAL where "
                     "ID_NOTAFISCAL = " + id + " order by ITEM"),
              "1 NF1 21.00 | 2 NF2 10.00 | 3 NF1 10.00");
}

// The note's gross and net weights add up the sale items' weights: the
// product's weight per unit of its own factor, in the unit sold.
TEST_F(GeracaoNota, TheNotesWeightsAddUpItsSaleItems) {
    // The weights of NF1 refer to 3 units, so one unit weighs a third of them. NF2 has no net
    // weight, and that null has to count as zero instead of making the whole sum null.
    Executar(bd, {"update PRODUTOS set PESOBRUTO = 0.55, PESOLIQ = 0.5, FATOR_UNIDADE = 3 where CODIGO = 'NF1'",
                  "update PRODUTOS set PESOBRUTO = 1.237, PESOLIQ = null where CODIGO = 'NF2'"});
    teste::VendaTeste(bd, 9301, 9201,
                      {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}, {"NF1", "UN", 1, 7, "10"}});
    teste::VendaTeste(bd, 9303, 9201, {{"NF2", "UN", 1, 3, "5"}});
    // One note for each sale, to be compared with the joint note made below.
    const std::string um = std::to_string(gerar("55", {"9301"}, 1)), dois = std::to_string(gerar("55", {"9303"}, 2));
    // Both sales already have notes, so their links are removed before they are taken together.
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS"});
    const std::string ambas = std::to_string(gerar("55", {"9301", "9303"}, 3));
    // The factor is reset together with the weights, since a factor of 3 left behind would change
    // weights computed in later tests.
    Executar(bd, {"update PRODUTOS set PESOBRUTO = 0, PESOLIQ = 0, FATOR_UNIDADE = 1 where CODIGO in ('NF1', 'NF2')"});
    // NF1 has 24 + 7 = 31 units: 31 / 3 x 0.55 = 5.6833 gross and 31 / 3 x 0.5 = 5.1667 net. With
    // 10 x 1.237 of NF2 the first note weighs 18.0533, the second 3 x 1.237 = 3.7110, and the
    // joint note the sum, 21.7643.
    EXPECT_EQ(linhas("select PESO_BRUTO || ' ' || PESO_LIQUIDO L from NOTASFISCAIS where ID_NOTAFISCAL in (" + um +
                     ", " + dois + ", " + ambas + ") order by ID_NOTAFISCAL"),
              "18.0533 5.1667 | 3.7110 0.0000 | 21.7643 5.1667");
}

// Weights are floating sums: added in another order, the same three weights
// give another last place once rounded to four places, so the note's weight
// keeps the one pass over the sale's items that sums it, in its order.
TEST_F(GeracaoNota, WeightsSummedInAnotherOrderMayRoundElsewhere) {
    // The exact sum is 4.27575, halfway between two values of four decimals, so the tiny error of
    // binary addition decides which way it rounds. The exponent makes the literals double
    // precision; plain decimals would be added exactly and show no difference.
    EXPECT_EQ(Valor(bd, "select cast((0.79813e0 + 2.6369e0) + 0.84072e0 as numeric(18,4)) || ' ' || "
                        "cast((0.84072e0 + 2.6369e0) + 0.79813e0 as numeric(18,4)) from RDB$DATABASE"),
              "4.2757 4.2758");
    // Gross weights run 0.79813, 2.6369, 0.84072 over the three products and net weights the same
    // values backwards. One note thus exercises both orders of addition, and its two weights
    // should differ in the last place.
    Executar(bd, {"update PRODUTOS set PESOBRUTO = 0.79813, PESOLIQ = 0.84072, FATOR_UNIDADE = 1 where CODIGO = 'NF1'",
                  "update PRODUTOS set PESOBRUTO = 2.6369, PESOLIQ = 2.6369, FATOR_UNIDADE = 1 where CODIGO = 'NF2'",
                  "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, "
                  "PIS_CST, COFINS_CST, PESOBRUTO, PESOLIQ) values ('NF3', 'PRODUTO NF3', 901, 'UN', 9901, 0, "
                  "'10063021', '01', '01', 0.84072, 0.79813) matching (CODIGO)",
                  "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF3', 'SP', 9101) "
                  "matching (PRODUTO, UF)"});
    // One unit of each product, so no multiplication alters the weights before they are added.
    teste::VendaTeste(bd, 9301, 9201, {{"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 1, "10"}, {"NF3", "UN", 1, 1, "10"}});
    const std::string id = std::to_string(gerar("55", {"9301"}, 1));
    // NF3 has weights in this test only, but it is reset with the others because the product
    // remains in the database.
    Executar(bd, {"update PRODUTOS set PESOBRUTO = 0, PESOLIQ = 0 where CODIGO in ('NF1', 'NF2', 'NF3')"});
    // In the items' order, as the generation summed them before its reads were
    // folded (the same weights in the other order, as the literals above).
    EXPECT_EQ(Valor(bd, "select PESO_BRUTO || ' ' || PESO_LIQUIDO from NOTASFISCAIS where ID_NOTAFISCAL = " + id),
              "4.2757 4.2758");
}

// The observations of a source document, of its person and of its receipt.
TEST_F(GeracaoNota, ObservationsOfTheSourceItsPersonAndItsReceipt) {
    // The text contains a CR LF in the middle, so the first check also shows that the lines are
    // returned as separate entries.
    Executar(bd, {"update VENDAS set OBSERVACOES = 'Entregar pela manhã' || ascii_char(13) || ascii_char(10) || "
                  "'Portão azul', OBS_CUPOM = 'Cupom 1' where NUMERO = 9301",
                  "update PESSOAS set OBSERVACOES = 'Cliente antigo' where CODIGO = 9201"});
    using V = std::vector<std::string>;
    // These are static and need only the database: the first argument is the kind of source, 0 for
    // a sale, and the second its number. The person's text is found through the document, since
    // the client code 9201 is never passed.
    EXPECT_EQ(TDMNotaFiscal::ObservacoesOrigem(0, "9301", &bd), (V{"Entregar pela manhã", "Portão azul"}));
    EXPECT_EQ(TDMNotaFiscal::ObservacoesPessoa(0, "9301", &bd), (V{"Cliente antigo"}));
    EXPECT_EQ(TDMNotaFiscal::ObservacoesCupom(0, "9301", &bd), (V{"Cupom 1"}));
    // A purchase (5) has no receipt, so the answer is an empty list and not an error. An unknown
    // document is answered the same way below, whereas an invalid kind, 11, throws.
    EXPECT_EQ(TDMNotaFiscal::ObservacoesCupom(5, "9301", &bd), V{});
    EXPECT_EQ(TDMNotaFiscal::ObservacoesOrigem(0, "999999", &bd), V{});
    EXPECT_THROW(TDMNotaFiscal::ObservacoesOrigem(11, "9301", &bd), rtl::Exception);
}

// Two stations on the test server taking one number: one note, one clear error.
TEST(GeracaoNotaServidor, TwoStationsTakingOneNumber) {
    teste::TPastasTemporarias pastas;
    // Two connections to one database on a real server, since a conflict between transactions
    // needs two separate attachments.
    db::TIBDatabase a, b;
    if (!teste::BaseNoServidor("notas.fdb", {&a, &b}))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    // The registers are prepared again, because this database is new and has nothing in common
    // with that of the fixtures.
    teste::PrepararCadastrosNotas(a);
    teste::VendaTeste(a, 9301, 9201, {{"NF1", "UN", 1, 1, "10"}});
    teste::VendaTeste(a, 9302, 9201, {{"NF1", "UN", 1, 1, "20"}});
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    // Each module works through its own connection, like two stations in a shop. Sales 9301 and
    // 9302 are different, so the note number is all they compete for.
    TDMNotaFiscal estacaoA(nullptr, &a), estacaoB(nullptr, &b);
    std::string erroB;
    // Called in the middle of station A's generation, while its transaction is still open. Both
    // run in one thread, so A cannot finish until B returns: B has to fail at once, because
    // waiting for A would block the test for ever.
    estacaoA.AoReservarNumero = [&] {
        try {
            estacaoB.GerarNotaFiscal("55", "1", 0, 0, "", {"9302"}, 1, 1, 0, 1, 5, 0, rtl::Date(), rtl::Date(), dados,
                                     opcoes);
        } catch (const rtl::Exception& e) {
            // Kept for checking afterwards. Letting the exception out of the callback would carry
            // it into A's generation and break the wrong one.
            erroB = e.what();
        }
    };
    // Station A must succeed in spite of the attempt made inside its own call.
    EXPECT_GT(estacaoA.GerarNotaFiscal("55", "1", 0, 0, "", {"9301"}, 1, 1, 0, 1, 5, 0, rtl::Date(), rtl::Date(), dados,
                                       opcoes),
              0);
    EXPECT_EQ(erroB,
              "A numeração da nota fiscal (modelo 55, série 1) está em uso por outra estação. Aguarde o término da "
              "outra geração e tente novamente.");
    // Counted over the other sale as well: B's failed attempt left no note.
    EXPECT_EQ(Valor(a, "select count(*) from NOTASFISCAIS"), "1");
    // Once the first note is committed the number is simply taken.
    try {
        // The same call as in the callback, now after A's commit. The number is no longer in use
        // by another station but exists, so the message is the ordinary one and waiting would not
        // help.
        estacaoB.GerarNotaFiscal("55", "1", 0, 0, "", {"9302"}, 1, 1, 0, 1, 5, 0, rtl::Date(), rtl::Date(), dados,
                                 opcoes);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Nota Fiscal já existe.\r\rModelo: 55\rSérie: 1\rNúmero: 0000001");
    }
    EXPECT_EQ(Valor(a, "select count(*) from NOTASFISCAIS"), "1");
    // Station B disconnects first, as Firebird will not drop a database while another connection
    // is attached to it.
    b.Close();
    a.DropDatabase();
}

}  // namespace

namespace {

// With the diagnostics switch on, the composed item select is kept under the
// user's data folder (never beside the program).
TEST_F(GeracaoNota, DiagnosticsSwitchKeepsTheItemSelect) {
    ::setenv("QUARV_DEPURAR_SQL", "1", 1);
    // The switch is an environment variable, set for this one call and removed directly afterwards
    // so that other generations do not write the file.
    gerar("55", {"9301"}, 1);
    ::unsetenv("QUARV_DEPURAR_SQL");
    const std::string arquivo = PastaDados() + "Debug/SQLItensBase.sql";
    // Stops the test when the file is absent, because file_size would throw on it.
    ASSERT_TRUE(std::filesystem::exists(arquivo));
    // A lower bound, enough to tell a composed select from an empty or cut-off file without fixing
    // its text.
    EXPECT_GT(std::filesystem::file_size(arquivo), 100u);
}

}  // namespace
