/*
 * Runs the SPED Fiscal writer against a test company's database and compares the text it writes,
 * register by register, with expected lines. A fixture gives each of its tests a folder, a TDMSPED
 * set to January 2025 and the path of the file. A test puts documents into the tables, picks the
 * month, writes the file and reads it back; a checker then judges it, and spoiled copies show what
 * is refused. The database is shared between the tests, so several of them rely on guards whose
 * destructors take their rows out again or restore what they changed.
 */
#include "business/declarations/DadosSPED.h"

#include <gtest/gtest.h>

#include "business/purchases/UnitCompras.h"
#include "platform/ui/DBCtrls.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "common/Parametro.h"
#include "common/Progresso.h"
#include "business/declarations/CamposDelimitados.h"
#include "business/declarations/ConferenciaSPEDFiscal.h"
#include "business/declarations/DadosSintegra.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/purchases/DadosCompras.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "framework/VariantesTeste.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using rtl::EncodeDate;

namespace {

// Holds what a run needs: the folder, the path of the file and the data module. A test that
// changes the module's file name has to change arquivo too when it wants Gerar and TearDown to
// look at that file.
class GeracaoSPED : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pasta = rtl::CreateTempDir({}, "quarv-sped-");
        ::setenv("XDG_DATA_HOME", (pasta + "/dados").c_str(), 1);
        // The module works on the database the other tests use as well, so what a test writes to
        // the tables outlives the module.
        dm = std::make_unique<TDMSPED>(nullptr, &teste::BaseEmpresaSPED());
        dm->SetFinalidade("0");
        dm->SetPerfil('A');
        // January 2025 is only the starting point; tests of another month call Periodo again or
        // set the dates themselves.
        Periodo(2025, 1, "12.345.678/0001-95");
    }
    // The month of the file, named as the fiscal-files dialog names it.
    void Periodo(int Ano, int Mes, const std::string& CNPJ) {
        dm->SetDataInicial(EncodeDate(Ano, Mes, 1));
        // The last day follows the month's length, 31 for January and 28 for February 2025, so the
        // period is a whole month.
        dm->SetDataFinal(EncodeDate(Ano, Mes, rtl::DaysInAMonth(Ano, Mes)));
        // The path is kept in the fixture as well as in the module, because the tests read the
        // file back from it.
        arquivo = pasta + "/" + NomeArquivoSPEDFiscal(CNPJ, EncodeDate(Ano, Mes, 1));
        dm->SetNomeArquivo(arquivo);
    }
    void TearDown() override {
        // The module goes before the folder that holds its file is deleted.
        dm.reset();
        // Every file a test leaves goes through the checker.
        if (!arquivo.empty() && rtl::FileExists(arquivo)) {
            // A file that does not exist is no failure here: several tests expect that none is
            // written.
            int codigo = 0;
            const std::string saida = teste::VerificarSPED(arquivo, codigo);
            // EXPECT lets the rest of TearDown run. An ASSERT would return here and leave the
            // folder, the environment variable and the base class's own TearDown undone.
            EXPECT_EQ(codigo, 0) << rtl::ExtractFileName(arquivo) << "\n" << saida;
        }
        rtl::DeleteTree(pasta);
        ::unsetenv("XDG_DATA_HOME");
        ui::UiTest::TearDown();
    }
    // The month's file written: each file written keeps its sample
    // (<test>-<nome>-<file name>) and goes through the checker.
    bool Gerar(const std::string& nome) {
        // The writer's own answer is handed back, so a caller can assert on it; when it is false,
        // no sample is kept and the checker is not called.
        const bool gerado = dm->GerarArquivo();
        if (gerado) {
            rtl::teste::GuardarAmostraArquivo("sped", nome + "-" + rtl::ExtractFileName(arquivo), arquivo);
            int codigo = 0;
            const std::string saida = teste::VerificarSPED(arquivo, codigo);
            // A refusal is recorded as a failure but does not stop the helper. ASSERT could not
            // stand here, as it returns without a value and this function gives a bool.
            EXPECT_EQ(codigo, 0) << nome << "\n" << saida;
        }
        return gerado;
    }
    // Reads the run's log and splits it at CR LF. No log file gives an empty list, which callers
    // catch with their own assertions on the size.
    std::vector<std::string> Log() {
        const std::string log = spedfiscal::TDeclaracaoSPED::ArquivoLogSped();
        if (!rtl::FileExists(log)) return {};
        std::string t = rtl::ReadFileBytes(log);
        std::vector<std::string> linhas;
        // i is where the next line starts. After the last CR LF it must equal the length of the
        // text; a tail without its CR LF leaves it short, and the check below the loop reports
        // that.
        size_t i = 0, j;
        while ((j = t.find("\r\n", i)) != std::string::npos) linhas.push_back(t.substr(i, j - i)), i = j + 2;
        EXPECT_EQ(i, t.size()) << "every log line ends with CR LF";
        return linhas;
    }
    std::string pasta, arquivo;
    std::unique_ptr<TDMSPED> dm;
};

// Follows one whole month from the header to the log, then spoils copies of the good file to prove
// that the checker sees each kind of fault. The amounts expected here come from the documents
// MesFiscal puts into January 2025.
TEST_F(GeracaoSPED, TheFixtureMonthGivesAFileTheCheckerAccepts) {
    // MesFiscal gives the month with the codes of its people and documents, so the expected lines
    // can be put together from them instead of from fixed codes.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    dm->SetDataInicial(mes.DataInicial);
    dm->SetDataFinal(mes.DataFinal);
    arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, mes.DataInicial);
    dm->SetNomeArquivo(arquivo);
    dm->GerarArquivo();
    EXPECT_EQ(rtl::ExtractFileName(arquivo), "SPEDFISCAL_12345678000195_202501.txt");
    ASSERT_TRUE(rtl::FileExists(arquivo));
    // The good text stays unchanged for the whole test; each spoiled copy below starts from it.
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", rtl::ExtractFileName(arquivo), bytes);
    // The first line carries layout 019, purpose 0 and, near its end, profile A as SetUp chose
    // them. Dates are written as day, month and year without separators, and the CNPJ without its
    // punctuation.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
              "|0000|019|0|01012025|31012025|EMPRESA DEMONSTRACAO LTDA|12345678000195||DF|0734567800155|5300108|||A|1|");
    // A block without data still opens and closes: B001 says 1, and B990 counts both lines, its
    // own included.
    EXPECT_NE(bytes.find("\r\n|B001|1|\r\n|B990|2|\r\n"), std::string::npos);
    // The text searched for runs over several lines, so it proves their order as well as their
    // contents. 1990 counts 1001, 1010 and itself, hence 3.
    EXPECT_NE(bytes.find("\r\n|K001|1|\r\n|K990|2|\r\n|1001|0|\r\n|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|\r\n|1990|3|\r\n"
                         "|9001|0|"),
              std::string::npos)
        << "block K before block 1, block 1 before block 9";

    // A short name for the checker: it returns the complaints as text and gives its exit code
    // through the second argument, 0 for an accepted file.
    auto verificar = [](const std::string& caminho, int& codigo) { return teste::VerificarSPED(caminho, codigo); };
    int codigo = 0;
    const std::string saida = verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // The checker sees a wrong count and a line without its CR.
    std::string errado = bytes;
    // The old and the new text have the same length, so the rest of the file does not move.
    errado.replace(errado.find("|B990|2|"), 8, "|B990|3|");
    // The match starts at the CR, and one character is erased: the line before E001 now ends with
    // a lone LF.
    errado.erase(errado.find("\r\n|E001|"), 1);
    rtl::WriteFileBytes(pasta + "/errado.txt", errado);
    const std::string queixa = verificar(pasta + "/errado.txt", codigo);
    EXPECT_NE(codigo, 0);
    EXPECT_NE(queixa.find("bloco B: |B990|3| mas o bloco tem 2 linhas"), std::string::npos) << queixa;
    EXPECT_NE(queixa.find("quebra de linha que não é CR LF"), std::string::npos) << queixa;
    // And what the practical guide asks of the registers' contents.
    std::string guia = bytes;
    // The ICMS of one C190 goes from 348 to 349 while its C170 and C100 keep 348, so the one
    // change has to be reported against each of them.
    guia.replace(guia.find("|C190|000|2102|12|2900|2900|348|"), 32, "|C190|000|2102|12|2900|2900|349|");
    const size_t fornecedor = guia.find("|0150|" + std::to_string(mes.Fornecedor) + "|");
    // Six characters for |0150| and the digits of the code are replaced; the bar after the code
    // stays. C100 still names the old code, which no 0150 declares any more.
    guia.replace(fornecedor, 6 + std::to_string(mes.Fornecedor).size(), "|0150|99999");
    rtl::WriteFileBytes(pasta + "/errado.txt", guia);
    const std::string guiaQueixa = verificar(pasta + "/errado.txt", codigo);
    EXPECT_NE(guiaQueixa.find("C190 VL_ICMS 349 mas os C170 somam 348.00"), std::string::npos) << guiaQueixa;
    EXPECT_NE(guiaQueixa.find("C100 000003101: VL_ICMS 348 mas os C190 somam 349.00"), std::string::npos)
        << guiaQueixa;
    EXPECT_NE(guiaQueixa.find("C100 usa participante '" + std::to_string(mes.Fornecedor) + "'"), std::string::npos)
        << guiaQueixa;
    // E110: the issued notes', consumer note's, reduced coupons' and issued
    // CT-e's ICMS are its debits, the purchases', bill's and bought CT-e's its
    // credits; its balance adds up; the obligations are what it asks to pay.
    EXPECT_NE(bytes.find("\r\n|E110|424,53|0|0|0|721,2|0|0|0|0|0|0|0|296,67|0|\r\n"), std::string::npos);
    // The same raised C190 also brings the sum of the analytic credits to 722.20, one above the
    // 721,2 that E110 still says.
    EXPECT_NE(guiaQueixa.find("E110 VL_TOT_CREDITOS 721,2 mas os registros analíticos somam 722.20"), std::string::npos)
        << guiaQueixa;
    // With debits of 430 the credit to carry over should be 721.20 - 430 = 291.20, but the line
    // keeps 296,67, which is 721.20 - 424.53.
    std::string apuracao = bytes;
    apuracao.replace(apuracao.find("|E110|424,53|"), 13, "|E110|430|");
    // An obligation of 10 is put in front of E300, while E110 asks for nothing to be paid.
    apuracao.insert(apuracao.find("|E300|"), "|E116|000|10|10022025|1234|||||012025|\r\n");
    rtl::WriteFileBytes(pasta + "/errado.txt", apuracao);
    const std::string apuracaoQueixa = verificar(pasta + "/errado.txt", codigo);
    for (const char* q : {"E110 VL_TOT_DEBITOS 430 mas os registros analíticos somam 424.53",
                          "E110 VL_SLD_CREDOR_TRANSPORTAR 296,67 mas a conta dá 291.20",
                          "E116 somam 10.00 mas E110 pede 0.00"})
        EXPECT_NE(apuracaoQueixa.find(q), std::string::npos) << q << "\n" << apuracaoQueixa;
    // The total the module keeps after the run is the credit that E110 shows.
    EXPECT_EQ(dm->TotalCreditosICMS, rtl::Currency::FromDouble(721.20));
    // One spoiled copy per rule of the published layout and of the documents
    // against their analytic registers and directions.
    const std::string nome = "DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA";
    // Each row holds a text to find, its replacement and the complaint expected. Each is tried on
    // a copy of its own, so one change cannot hide or cause the complaint of another. The long
    // name has 40 characters and 61 X, 101 against a limit of 100; the extra X| makes 39 fields of
    // 38.
    const struct {
        std::string de, para, queixa;
    } estragos[] = {
        {"|3550308||RUA DOS ATACADISTAS|", "|355030||RUA DOS ATACADISTAS|",
         "0150 campo 8 COD_MUN: 6 dígitos, o leiaute pede 7"},
        {"|" + nome + "|", "|" + nome + std::string(61, 'X') + "|", "0150 campo 3 NOME: 101 caracteres, máximo 100"},
        {"|C170|1|1001||100|UN|", "|C170|1|1001||100,123456|UN|",
         "C170 campo 5 QTD: '100,123456' não é um número com até 5 decimais após vírgula"},
        {"|C170|1|1001||100|UN|", "|C170|1|1001||100|UN|X|", "C170 com 39 campos, o leiaute tem 38"},
        {"|D190|000|2353|12|120|120|14,4|", "|D190|000|2353|12|120|120|14,5|", "D100 VL_ICMS 14,4 mas os D190 somam 14.50"},
        {"|C590|000|1556|25|300|300|75|", "|C590|000|1556|25|300|290|75|", "C500 VL_BC_ICMS 300 mas os C590 somam 290.00"},
        {"|D190|000|6357|12|250|", "|D190|000|2357|12|250|", "D190 com CFOP 2357 num documento de saída (D100 IND_OPER 1)"},
        {"|C170|1|1001||100|UN|1800|0|0|000|2102|", "|C170|1|1001||100|UN|1800|0|0|000|5102|",
         "C170 com CFOP 5102 num documento de entrada (C100 IND_OPER 0)"},
        {"|C490|000|5102|", "|C490|000|1102|", "C490 com CFOP 1102, que não é de saída"},
        {"|1010|N|N|N|N|N|N|N|", "|1010|N|N|N|N|N|N|S|", "1010 IND_CART S mas o arquivo não tem registro 1600/1601"},
    };
    for (const auto& e : estragos) {
        std::string copia = bytes;
        const size_t onde = copia.find(e.de);
        // A text that is not found would make replace throw at npos. The assertion stops first and
        // names the text.
        ASSERT_NE(onde, std::string::npos) << e.de;
        copia.replace(onde, e.de.size(), e.para);
        // The same path is written over for each case, so one spoiled file exists at a time.
        rtl::WriteFileBytes(pasta + "/errado.txt", copia);
        const std::string q = verificar(pasta + "/errado.txt", codigo);
        EXPECT_NE(codigo, 0) << e.queixa;
        EXPECT_NE(q.find(e.queixa), std::string::npos) << e.queixa << "\n" << q;
    }
    rtl::DeleteFile(pasta + "/errado.txt");

    const auto log = Log();
    ASSERT_GE(log.size(), 5u);
    EXPECT_TRUE(rtl::StartsStr("--- GERAÇÃO INICIADA EM ", log.front())) << log.front();
    // A step is logged as hours, minutes, seconds and milliseconds, a dash and a name without
    // blanks.
    const std::regex passo(R"(\d\d:\d\d:\d\d,\d\d\d - \S+)");
    const std::vector<std::string> rotulos = {
        " - Validação", " - AtualizarInventario", " - AtualizarEstoqueEscriturado", " - GerarRegistros005_0100",
        " - GerarRegistros0150_0175", " - GerarRegistros0190_0200", " - GerarRegistros0300_0305",
        " - GerarRegistros0400_0450_0460", " - GerarRegistros0500_0600", " - GerarRegistrosC100",
        " - GerarRegistrosC300", " - GerarRegistrosC400", " - GerarRegistrosC500", " - GerarRegistrosD100",
        " - GerarRegistrosD500", " - GerarBlocoE", " - GerarRegistrosG100", " - GerarRegistrosH000",
        " - GerarRegistrosK000", " - FecharArquivo", " - SaveToFile"};
    // One opening line, 21 steps, one closing line and three more make 26. A step added to the
    // writer or dropped from it shows here before the names are compared.
    ASSERT_EQ(log.size(), 1 + rotulos.size() + 1 + 3);
    for (size_t i = 0; i < rotulos.size(); ++i) {
        EXPECT_TRUE(std::regex_match(log[1 + i], passo)) << log[1 + i];
        // The time stamp hh:mm:ss,mmm is 12 characters long, so the rest starts at the blank
        // before the dash. Comparing place by place also fixes the order: the inventory and the
        // stock on record are worked out before the first register is written.
        EXPECT_EQ(log[1 + i].substr(12), rotulos[i]);
    }
    EXPECT_TRUE(rtl::StartsStr("--- GERAÇÃO FINALIZADA EM ", log[1 + rotulos.size()]));
    EXPECT_EQ(log.back(), "");
    EXPECT_EQ(dm->Progresso(), nullptr) << "the progress window is gone";
}

// A month whose assessments are missing: every missing one named in one
// message, and no file. A state whose notes have no DIFAL needs none, and a
// state is named once.
TEST_F(GeracaoSPED, AMonthWithoutItsAssessmentsGivesNoFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::MesFiscal(*dialogs);
    // The amounts go into the SQL as they stand, so they have to be numbers in its notation. The
    // id serves as the note's number too.
    auto nota = [](int id, const char* uf, const char* difal, const char* fcp) {
        return rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO, TIPO, MODELO, DATAEMISSAO, "
                           "UF_DESTINATARIO, VALOR_ICMS_UF_DEST, VALOR_ICMS_UF_REM, VALOR_FCP_UF_DEST) values (%d, %d, "
                           "0, 'S', '55', '2025-06-10', '%s', %s, 0, %s)",
                           {id, id, uf, difal, fcp});
    };
    // Both notes to BA carry amounts, 10 and 2, then 5 and 1; the one to MG has zeros in both
    // columns.
    teste::Executar(bd, {nota(990001, "BA", "10", "2"), nota(990002, "BA", "5", "1"), nota(990003, "MG", "0", "0")});
    // The destructor runs even when an assertion returns early. Left in place, these notes would
    // make a later file of June ask for assessments.
    struct TLimpar {
        db::TIBDatabase& bd;
        ~TLimpar() {
            teste::Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL between 990001 and 990003",
                                 "delete from APURACAO_ICMS where DATA_INICIAL = '2025-06-01'"});
        }
    } limpar{bd};
    Periodo(2025, 6, "12.345.678/0001-95");
    // Gives the text of the refusal. When no exception comes it gives a marker instead, so a run
    // that succeeds against expectation fails the comparison and shows why.
    auto mensagem = [&] {
        try {
            dm->GerarArquivo();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return std::string("(nenhuma)");
    };
    // The kinds come in a fixed order, the normal assessment first, then DIFAL, then FCP, with a
    // single CR between them. The last two name their states in brackets.
    EXPECT_EQ(mensagem(),
              "Não há apuração de ICMS Normal lançada para o período\r"
              "Não há apuração de ICMS Diferencial de Alíquota lançada para o período para as UF [BA]\r"
              "Não há apuração de ICMS FCP lançada para o período para as UF [BA]");
    EXPECT_FALSE(rtl::FileExists(arquivo));
    // With the state's DIFAL assessment, the rest is still asked for.
    teste::Executar(bd, {"insert into APURACAO_ICMS (ID, DATA_INICIAL, DATA_FINAL, TIPO_APURACAO, UF) values "
                         "(gen_id(GEN_APURACAO_ICMS, 1), '2025-06-01', '2025-06-30', 1, 'BA')"});
    // The DIFAL line is gone and the other two stay, FCP for the same state included: each kind of
    // assessment is asked for on its own.
    EXPECT_EQ(mensagem(),
              "Não há apuração de ICMS Normal lançada para o período\r"
              "Não há apuração de ICMS FCP lançada para o período para as UF [BA]");
    EXPECT_FALSE(rtl::FileExists(arquivo));
}

// An electricity bill (model 06), a telephone bill (model 21) and a freight
// CT-e (model 57) booked as purchases: their C500/C590, D500/D590 and
// D100/D190 (the CFOP their fiscal records give), whose ICMS is among E110's
// credits.
TEST_F(GeracaoSPED, AnElectricityBillGivesItsC500) {
    // Four bills of three models go in as purchases of May 2025. Three count and the fourth is
    // cancelled, so the file shows both the full registers and the short form of a cancelled
    // document.
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    // The electricity (9001) and freight (9003) products are the month's.
    teste::Executar(bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-05-01'",
                         "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO) "
                         "values ('9002', 'SERVICO DE TELEFONIA', 1, 'UN', " + std::to_string(mes.Fornecedor) +
                             ", 7) matching (CODIGO)"});
    {
        // The assessment is made through its own module rather than by SQL. The delete above takes
        // out one that an earlier run may have left for the same month.
        auto apuracao = teste::NovoModulo<TDMApuracaoICMS>(bd);
        apuracao->Novo();
        teste::MesDaApuracao(apuracao->TabelaPrincipal, 2025, 5);
        ASSERT_TRUE(apuracao->Gravar());
    }
    // A bill of the model booked as a purchase of one item.
    auto conta = [&](const char* modelo, const char* produto, int numero, int valor, int aliquota) {
        // Bills are issued on the 2nd and entered on the 5th of May, the two dates expected in the
        // registers. Each call passes 1253, while the analytic lines expected below carry CFOP
        // 2556.
        teste::NovaContaComprada(bd, mes.Fornecedor, modelo, produto, numero, EncodeDate(2025, 5, 2),
                                 EncodeDate(2025, 5, 5), rtl::Currency(valor), aliquota, 1253);
    };
    // The ICMS follows from value and rate: 200 at 25 % is 50, 100 at 10 % is 10, and 150 at 12 %
    // is 18. Together they are the 78 that E110 shows as credits.
    conta("06", "9001", 5001, 200, 25);
    conta("21", "9002", 5002, 100, 10);
    conta("57", "9003", 5003, 150, 12);
    // A second CT-e, its fiscal entry cancelled.
    conta("57", "9003", 5004, 80, 12);
    // Situation 1 cancels the fiscal entry. The key is set with it because the cancelled D100 is
    // expected to keep one. Its ICMS, 80 at 12 % or 9.60, stays out of the 78.
    teste::Executar(bd, {"update SINTEGRA_R50M set SITUACAO = 1, CHAVE_NFE = "
                         "'35250577889900000166570010000050041000050040' where ID_R50M = (select ID_R50M from COMPRAS "
                         "where NOTAFISCAL = 5004 and DATAENTRADA = '2025-05-05')"});
    // The CT-e's fiscal entry carries an observation with an adjustment.
    teste::Executar(bd, {"update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (9101, 1, 'FRETE', "
                         "'Crédito do frete conforme regime especial') matching (CODIGO)",
                         "insert into SINTEGRA_TEXTOS (ID_R50M, TEXTO) select ID_R50M, 9101 from COMPRAS where "
                         "NOTAFISCAL = 5003 and DATAENTRADA = '2025-05-05'",
                         "insert into SINTEGRA_TEXTOS_AJUSTES (ID_R50M, ITEM, TEXTO, COD_AJUSTE, "
                         "DESCRICAO_COMPLEMENTAR, BASECALC_ICMS, ALIQ_ICMS, VALOR_ICMS, VALOR_OUTROS) select ID_R50M, 1, "
                         "9101, 'DF10000001', 'REGIME ESPECIAL', 150, 12.125, 18.19, 0 from COMPRAS where NOTAFISCAL = "
                         "5003 and DATAENTRADA = '2025-05-05'"});
    Periodo(2025, 5, mes.CNPJ);
    ASSERT_TRUE(dm->GerarArquivo());
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", "energia-" + rtl::ExtractFileName(arquivo), bytes);
    // The last two amounts agree with 1,65 % and 7,6 % of the 200 less its ICMS of 50: 2,475,
    // written 2,48, and 11,4.
    EXPECT_NE(bytes.find("\r\n|C500|0|1|" + std::to_string(mes.Fornecedor) + "|06|00|1|||000005001|02052025|05052025|200|0|200|0|0|0|200|50|0|0||2,48|11,4|"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\r\n|C590|000|2556|25|200|200|50|0|0|0||\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\n|D500|0|1|" + std::to_string(mes.Fornecedor) +
                         "|21|00|1||000005002|02052025|05052025|100|0|100|0|0|0|100|10||0|0||"),
              std::string::npos)
        << bytes;
    // The telephone bill's 100 at 10 % gives 10, in an analytic line of the same shape as the
    // electricity bill's.
    EXPECT_NE(bytes.find("\r\n|D590|000|2556|10|100|100|10|0|0|0||\r\n"), std::string::npos) << bytes;
    // The adjustment's rate is stored as 12.125 and written with two decimals as 12,13; its value
    // of 18,19 is taken as stored, not worked out from the 150.
    EXPECT_NE(bytes.find("\r\n|D190|000|2556|12|150|150|18|0||\r\n|D195|9101||\r\n"
                         "|D197|DF10000001|REGIME ESPECIAL||150|12,13|18,19|0|\r\n"),
              std::string::npos)
        << "the observation after the analytic totals\n" << bytes;
    // The text that D195 names has to be declared in block 0 as well.
    EXPECT_NE(bytes.find("\r\n|0460|9101|"), std::string::npos);
    // A cancelled document gives its model, situation, number and key; the participant, the dates
    // and the amounts stay empty, which the run of bars stands for.
    EXPECT_NE(bytes.find("\r\n|D100|0|1||57|02|1||000005004|35250577889900000166570010000050041000050040|" +
                         std::string(15, '|') + "\r\n|D"),
              std::string::npos)
        << "a cancelled CT-e keeps its key and has no D190\n" << bytes;
    // No sale was made in May, so the debits are 0. The fifth figure is the credits of the three
    // bills in force.
    EXPECT_NE(bytes.find("\r\n|E110|0|0|0|0|78|"), std::string::npos);
    int codigo = 0;
    const std::string saida = teste::VerificarSPED(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
}

// Paper consumer notes (model 02), declared once by the file's profile.
// Profile A lists each normal note with its items (C350 with the buyer's CPF
// of 11 digits, C370, C390) and no runs. Profile B gives them by runs (C300
// per day, series and run of consecutive numbers, a cancelled number inside
// its run, listed in C310 and counted in the run's total, a repeated number
// ending a run and starting the next, the first holding both notes) with
// their analytic totals (C320) and items (C321); profile C the runs without
// items. Either way E110's debits are the ICMS of what was written.
TEST_F(GeracaoSPED, ConsumerNotesGiveTheirRunsAndEachNote) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    // The statements are gathered and run in one call. The obligation of 48 is the ICMS of the
    // notes in force, 20 + 16 + 6 + 6; the checker compares the sum of E116 with what E110 asks
    // for, so the two must agree.
    std::vector<std::string> sql = {
        "delete from APURACAO_ICMS where DATA_INICIAL = '2025-10-01'",
        "insert into APURACAO_ICMS (ID, DATA_INICIAL, DATA_FINAL, TIPO_APURACAO) values (gen_id(GEN_APURACAO_ICMS, 1), "
        "'2025-10-01', '2025-10-31', 0)",
        "insert into ICMS_RECOLHER (ID, ITEM, OBRIGACAO, VALOR, DATA_VENCIMENTO, MES_REFERENCIA, CODIGO_RECEITA) select "
        "ID, 1, '000', 48, '2025-11-10', '102025', '1325' from APURACAO_ICMS where DATA_INICIAL = '2025-10-01'"};
    // (id, number, situation, total, products, discount); the last two, of
    // series 2, repeat a number.
    struct TNota { int Id, Numero, Situacao; const char *Total, *Produtos, *Desconto; };
    // Series 1 has the numbers 1, 2, 3, 5 and 6: the gap at 4 splits it into the runs 1 to 3 and 5
    // to 6. Number 2 is cancelled. Series 2 has number 3 twice, under two ids.
    for (const TNota& n : {TNota{990101, 1, 0, "100", "100", "0"}, TNota{990102, 2, 1, "10", "10", "0"},
                           TNota{990103, 3, 0, "90", "95", "5"}, TNota{990104, 5, 0, "30", "30", "0"},
                           TNota{990105, 6, 0, "30", "30", "0"}, TNota{990106, 3, 0, "20", "20", "0"},
                           TNota{990107, 3, 0, "15", "15", "0"}})
        sql.push_back(rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, TIPO, MODELO, SERIE, NUMERO, SITUACAO, "
                                  "DATAEMISSAO, CPFCNPJ_DESTINATARIO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, "
                                  "VALOR_TOTAL_SERVICOS, VALOR_DESCONTO, VALOR_TOTAL_PIS, VALOR_TOTAL_COFINS) values "
                                  "(%d, 1, '02', '%d', %d, %d, '2025-10-06', '123.456.789-09', %s, %s, 0, %s, 0, 0)",
                                  {n.Id, n.Id < 990106 ? 1 : 2, n.Numero, n.Situacao, n.Total, n.Produtos,
                                   n.Desconto}));
    // (note, item, product, quantity, total, discount, CST, base, ICMS; rate 20 % when taxed)
    struct TItem { int Nota, Item; const char *Produto, *Quantidade, *Total, *Desconto, *CST, *Base, *ICMS; };
    // In note 990103 the first item has 55 less 5, a base of 50, and the second a value of 40 with
    // a base of 30, which the CST 020 line shows as a reduction of 10. The items of CST 040 have
    // neither rate nor ICMS.
    for (const TItem& i : {TItem{990101, 1, "1001", "2", "100", "0", "000", "100", "20"},
                           TItem{990102, 1, "1002", "1", "10", "0", "000", "10", "2"},
                           TItem{990103, 1, "1001", "1", "55", "5", "000", "50", "10"},
                           TItem{990103, 2, "1002", "1", "40", "0", "020", "30", "6"},
                           TItem{990104, 1, "1003", "1", "30", "0", "000", "30", "6"},
                           TItem{990105, 1, "1003", "1", "30", "0", "000", "30", "6"},
                           TItem{990106, 1, "1002", "1", "20", "0", "040", "0", "0"},
                           TItem{990107, 1, "1002", "1", "15", "0", "040", "0", "0"}})
        sql.push_back(rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, "
                                  "VALOR_TOTAL, VALOR_DESCONTO, ICMS_CST, CFOP, ICMS, ICMS_BASECALC, VALOR_ICMS) values "
                                  "(%d, %d, '%s', %s, 'UN', %s, %s, '%s', 5102, %d, %s, %s)",
                                  {i.Nota, i.Item, i.Produto, i.Quantidade, i.Total, i.Desconto, i.CST,
                                   std::string(i.CST) == "040" ? 0 : 20, i.Base, i.ICMS}));
    teste::Executar(bd, sql);
    // The items are deleted before the notes they belong to. June to October each have one test at
    // most that uses the month, so deleting the assessment by its first day is enough.
    struct TLimpar {
        db::TIBDatabase& bd;
        ~TLimpar() {
            teste::Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL between 990101 and 990107",
                                 "delete from NOTASFISCAIS where ID_NOTAFISCAL between 990101 and 990107",
                                 "delete from APURACAO_ICMS where DATA_INICIAL = '2025-10-01'"});
        }
    } limpar{bd};
    Periodo(2025, 10, mes.CNPJ);
    ASSERT_TRUE(dm->GerarArquivo());
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", "nfvc-A-" + rtl::ExtractFileName(arquivo), bytes);
    // Cuts out the lines of the consumer notes. The start skips the CR LF in front of the first C3
    // line. The length is counted from that CR LF, two characters earlier, so the cut takes in the
    // CR LF that ends the last line.
    auto grupos = [](const std::string& texto) {
        const size_t inicio = texto.find("\r\n|C3");
        if (inicio == std::string::npos) return std::string();
        return texto.substr(inicio + 2, texto.find("\r\n|C990|") - inicio);
    };
    EXPECT_EQ(grupos(bytes),
              "|C350|1||1|06102025|12345678909|100|100|0|0|0||\r\n"
              "|C370|1|1001|2|UN|100|0|\r\n"
              "|C390|000|5102|20|100|100|20|0||\r\n"
              "|C350|1||3|06102025|12345678909|95|90|5|0|0||\r\n"
              "|C370|1|1001|1|UN|55|5|\r\n"
              "|C370|2|1002|1|UN|40|0|\r\n"
              "|C390|000|5102|20|50|50|10|0||\r\n"
              "|C390|020|5102|20|40|30|6|10||\r\n"
              "|C350|1||5|06102025|12345678909|30|30|0|0|0||\r\n"
              "|C370|1|1003|1|UN|30|0|\r\n"
              "|C390|000|5102|20|30|30|6|0||\r\n"
              "|C350|1||6|06102025|12345678909|30|30|0|0|0||\r\n"
              "|C370|1|1003|1|UN|30|0|\r\n"
              "|C390|000|5102|20|30|30|6|0||\r\n"
              "|C350|2||3|06102025|12345678909|20|20|0|0|0||\r\n"
              "|C370|1|1002|1|UN|20|0|\r\n"
              "|C390|040|5102|0|20|0|0|0||\r\n"
              "|C350|2||3|06102025|12345678909|15|15|0|0|0||\r\n"
              "|C370|1|1002|1|UN|15|0|\r\n"
              "|C390|040|5102|0|15|0|0|0||\r\n");
    // The cancelled note's ICMS of 2 is left out. With it the debits would be 50.
    EXPECT_NE(bytes.find("\r\n|E110|48|"), std::string::npos) << "the notes' ICMS, once";
    int codigo = 0;
    const std::string saida = teste::VerificarSPED(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // The checker refuses the buyer's CPF padded to 14 digits (it would read
    // as a CNPJ), and the notes declared twice: a run of profile A's notes
    // beside them, or E110 counting the notes once where they are twice.
    std::string cnpj = bytes;
    // The text between the bars is 22 characters: 8 of the date, 11 of the CPF and 3 bars. Three
    // zeros in front make the number 14 digits long without making it a valid CNPJ.
    cnpj.replace(cnpj.find("|06102025|12345678909|"), 22, "|06102025|00012345678909|");
    rtl::WriteFileBytes(pasta + "/errado.txt", cnpj);
    std::string queixa = teste::VerificarSPED(pasta + "/errado.txt", codigo);
    EXPECT_NE(queixa.find("C350 campo 6 '00012345678909' não é CPF nem CNPJ válido"), std::string::npos) << queixa;
    std::string duas = bytes;
    // The inserted run covers notes 1 to 3, which C350 declares already. Its analytic line adds 30
    // of ICMS, so the sum becomes 78.00 against the 48 of E110.
    duas.insert(duas.find("|C350|"), "|C300|02|1||1|3|06102025|200|0|0||\r\n|C320|000|5102|20|150|150|30|0||\r\n");
    rtl::WriteFileBytes(pasta + "/errado.txt", duas);
    queixa = teste::VerificarSPED(pasta + "/errado.txt", codigo);
    for (const char* q : {"C300 num arquivo de perfil A, que declara as notas de venda a consumidor em C350",
                          "nota de venda a consumidor 1/1 de 06102025 declarada em C350 e no C300 de 1 a 3",
                          "E110 VL_TOT_DEBITOS 48 mas os registros analíticos somam 78.00"})
        EXPECT_NE(queixa.find(q), std::string::npos) << q << "\n" << queixa;
    rtl::DeleteFile(pasta + "/errado.txt");

    // The run 1 to 3 totals 100 + 10 + 90 = 200. Its CST 000 line joins the 100 of note 1 with the
    // 50 left of note 3's first item, 150 with an ICMS of 30, and product 1001 counts 2 + 1 = 3
    // units. Notes 5 and 6 join into 60, and the two notes numbered 3 of series 2 into 35.
    const std::string corridas =
        "|C300|02|1||1|3|06102025|200|0|0||\r\n"
        "|C310|2|\r\n"
        "|C320|000|5102|20|150|150|30|0||\r\n"
        "|C321|1001|3|UN|150|5|150|30|0|0|\r\n"
        "|C320|020|5102|20|40|30|6|10||\r\n"
        "|C321|1002|1|UN|40|0|30|6|0|0|\r\n"
        "|C300|02|1||5|6|06102025|60|0|0||\r\n"
        "|C320|000|5102|20|60|60|12|0||\r\n"
        "|C321|1003|2|UN|60|0|60|12|0|0|\r\n"
        "|C300|02|2||3|3|06102025|35|0|0||\r\n"
        "|C320|040|5102|0|35|0|0|0||\r\n"
        "|C321|1002|2|UN|35|0|0|0|0|0|\r\n"
        "|C300|02|2||3|3|06102025|0|0|0||\r\n";
    auto semItens = [](std::string t) {
        // Erases one C321 line at a time, its CR LF included, and searches again from the start
        // until none is left.
        for (size_t p; (p = t.find("|C321|")) != std::string::npos;) t.erase(p, t.find("\r\n", p) + 2 - p);
        return t;
    };
    // Profile C is expected to give the same runs as profile B, so its text is made from that one
    // and the two cannot drift apart.
    for (const auto& [perfil, esperado] : {std::pair{'B', corridas}, std::pair{'C', semItens(corridas)}}) {
        // A fresh module is made for each profile, so nothing the former run worked out carries
        // over. It has to be given the dates, purpose and file name that SetUp gave to the other
        // one.
        auto outro = std::make_unique<TDMSPED>(nullptr, &bd);
        outro->SetDataInicial(EncodeDate(2025, 10, 1));
        outro->SetDataFinal(EncodeDate(2025, 10, 31));
        outro->SetFinalidade("0");
        outro->SetPerfil(perfil);
        outro->SetNomeArquivo(arquivo);
        ASSERT_TRUE(outro->GerarArquivo()) << perfil;
        const std::string texto = rtl::ReadFileBytes(arquivo);
        rtl::teste::GuardarAmostra("sped", std::string("nfvc-") + perfil + "-" + rtl::ExtractFileName(arquivo), texto);
        EXPECT_EQ(grupos(texto), esperado) << perfil;
        EXPECT_NE(texto.find("\r\n|E110|48|"), std::string::npos) << perfil;
        // The comma operator runs the checker first and then gives the code it has just set; as
        // two separate arguments the order would not be certain.
        EXPECT_EQ((teste::VerificarSPED(arquivo, codigo), codigo), 0) << perfil;
    }
}

// A CT-e the company issued within the state, made in its register: its
// D100 and D190, its ICMS among E110's debits.
TEST_F(GeracaoSPED, AnIssuedCTeGivesItsD100) {
    // One CT-e is declared first; then a complement is added and the month is written again, so
    // the second file holds both documents.
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    teste::Executar(
        bd, {"delete from APURACAO_ICMS where DATA_INICIAL = '2025-08-01'",
             "insert into APURACAO_ICMS (ID, DATA_INICIAL, DATA_FINAL, TIPO_APURACAO) values (gen_id(GEN_APURACAO_ICMS, "
             "1), '2025-08-01', '2025-08-31', 0)",
             "insert into ICMS_RECOLHER (ID, ITEM, OBRIGACAO, VALOR, DATA_VENCIMENTO, MES_REFERENCIA, CODIGO_RECEITA) "
             "select ID, 1, '000', 24, '2025-09-10', '082025', '1325' from APURACAO_ICMS where DATA_INICIAL = "
             "'2025-08-01'"});
    // The CFOP is added only when the table lacks it. The guard below does not delete it, so a
    // later run finds it there.
    if (teste::Valor(bd, "select count(*) from CFOP where CFOP = 5353") == "0")
        teste::NovoCFOP(bd, 5353, "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL");
    // The same DF client stands at both ends, so the freight stays within the state and no D101 is
    // due. 12 % of 200 is the 24 of the obligation.
    const int id =
        teste::NovoCTeEmitido(bd, mes.ClienteDF, mes.ClienteDF, EncodeDate(2025, 8, 12), rtl::Currency(200), 12, 5353);
    // The guard needs the id the CT-e got when it was made, so it can only be set up after that.
    struct TLimpar {
        db::TIBDatabase& bd;
        int id;
        ~TLimpar() {
            teste::Executar(bd, {"delete from CONHECIMENTO where ID = " + std::to_string(id),
                                 "delete from APURACAO_ICMS where DATA_INICIAL = '2025-08-01'"});
        }
    } limpar{bd, id};
    // Number and key come joined by a bar, just as they stand side by side in D100. The number is
    // padded to 9 digits, so what follows the tenth character is the key alone, which the
    // complement needs below.
    const std::string numeroChave = teste::Valor(
        bd, "select lpad(NUMERO, 9, '0') || '|' || CTE_CHAVE from CONHECIMENTO where ID = " + std::to_string(id));
    Periodo(2025, 8, mes.CNPJ);
    ASSERT_TRUE(dm->GerarArquivo());
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", "cte-" + rtl::ExtractFileName(arquivo), bytes);
    // Both places are the same municipality. The line is searched for with its CR LF at both ends,
    // so a field too many or too few fails too.
    EXPECT_NE(bytes.find("\r\n|D100|1|0|" + std::to_string(mes.ClienteDF) + "|57|00|1||" + numeroChave +
                         "|12082025|12082025|0||200|0|1|200|200|24|0|||5300108|5300108|\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\r\n|D190|000|5353|12|200|200|24|0||\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\r\n|D101|"), std::string::npos) << "no DIFAL within the state";
    // The debits are the CT-e's ICMS and nothing else, since August has no other document of this
    // test.
    EXPECT_NE(bytes.find("\r\n|E110|24|"), std::string::npos);
    int codigo = 0;
    const std::string saida = teste::VerificarSPED(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;

    // Its complement, billed to the sender (the DF client) for the goods
    // it sent to the GO client: the taker is D100's participant, its
    // freight the sender's (IND_FRT 0), the complementary document's
    // situation 06, the CT-e it complements named.
    const std::string chave = numeroChave.substr(10);
    // 12 % of 50 is 6. The recipient is the GO client this time, and the CT-e to complement goes
    // in by its key.
    const int complemento = teste::NovoCTeEmitido(bd, mes.ClienteDF, mes.ClienteGO, EncodeDate(2025, 8, 14),
                                                  rtl::Currency(50), 12, 5353, 0, {0, 1, chave});
    // The obligation rises to 24 + 6 = 30. Left at 24 it would no longer match the E110 of the new
    // file.
    teste::Executar(bd, {"update ICMS_RECOLHER set VALOR = 30 where ID = (select ID from APURACAO_ICMS where "
                         "DATA_INICIAL = '2025-08-01')"});
    // Local objects are destroyed in reverse order, so the complement is deleted before the CT-e
    // whose key it holds.
    struct TLimparComplemento {
        db::TIBDatabase& bd;
        int id;
        ~TLimparComplemento() { teste::Executar(bd, {"delete from CONHECIMENTO where ID = " + std::to_string(id)}); }
    } limparComplemento{bd, complemento};
    const std::string chaveComplemento = teste::Valor(
        bd, "select lpad(NUMERO, 9, '0') || '|' || CTE_CHAVE from CONHECIMENTO where ID = " + std::to_string(complemento));
    ASSERT_TRUE(dm->GerarArquivo());
    const std::string comComplemento = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", "cte-complementar-" + rtl::ExtractFileName(arquivo), comComplemento);
    EXPECT_NE(comComplemento.find("\r\n|D100|1|0|" + std::to_string(mes.ClienteDF) + "|57|06|1||" + chaveComplemento +
                                  "|14082025|14082025|1|" + chave + "|50|0|0|50|50|6|0|||5300108|5208707|\r\n"),
              std::string::npos)
        << comComplemento;
    // What follows << is evaluated only when the comparison fails, so the checker runs a second
    // time just to give its text.
    EXPECT_EQ((teste::VerificarSPED(arquivo, codigo), codigo), 0) << teste::VerificarSPED(arquivo, codigo);
    // A complement declared as a regular document, or without the CT-e it
    // complements, is refused by the checker.
    for (const auto& [de, para, queixa] :
         {std::tuple{std::string("|57|06|1||") + chaveComplemento, std::string("|57|00|1||") + chaveComplemento,
                     "D100 de CT-e complementar com COD_SIT 00"},
          std::tuple{"|1|" + chave + "|50|", std::string("|1||50|"), "D100 de CT-e complementar sem CHV_CTE_REF"}}) {
        std::string errado = comComplemento;
        // Without this check a text not found would make the replace throw and hide which case it
        // was.
        ASSERT_NE(errado.find(de), std::string::npos) << de;
        errado.replace(errado.find(de), de.size(), para);
        rtl::WriteFileBytes(pasta + "/errado.txt", errado);
        EXPECT_NE(teste::VerificarSPED(pasta + "/errado.txt", codigo).find(queixa), std::string::npos) << queixa;
        // The spoiled file is removed after each case, so the next one starts without it.
        rtl::DeleteFile(pasta + "/errado.txt");
    }
}

// The published versions from the first layout on; a period before it or
// after the last known year is refused naming the version that is missing
// and the setting that gives it, which then gives it.
TEST_F(GeracaoSPED, APeriodWithoutLayoutIsRefusedUntilItsVersionIsGiven) {
    // The layout version depends on the first day of the period. The test covers a period before
    // the known versions, one after them, the known ones themselves and a version given in the
    // settings.
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // One day before the first known period and one after the last. Each message names the year's
    // own setting, so the administrator knows which key to fill.
    const struct {
        rtl::TDateTime inicio;
        const char* mensagem;
    } recusados[] = {
        {EncodeDate(2007, 12, 1), "Versão do leiaute do SPED Fiscal (EFD ICMS/IPI) de 12/2007 não conhecida por esta "
                                  "versão do QUARV (a primeira conhecida é a 001, de 01/2008).\r\rO administrador pode "
                                  "informar o código da versão publicada para 2007 na configuração "
                                  "\"efd_icms_ipi.versao_leiaute.2007\"."},
        {EncodeDate(2027, 1, 1), "Versão do leiaute do SPED Fiscal (EFD ICMS/IPI) de 01/2027 não conhecida por esta "
                                 "versão do QUARV (a última conhecida é a 020, de 2026).\r\rO administrador pode "
                                 "informar o código da versão publicada para 2027 na configuração "
                                 "\"efd_icms_ipi.versao_leiaute.2027\"."},
    };
    for (const auto& r : recusados) {
        // The log is deleted first, so that the count of lines below speaks of this run alone.
        rtl::DeleteFile(spedfiscal::TDeclaracaoSPED::ArquivoLogSped());
        // Only the first day changes; the last day and the file name stay those of SetUp.
        dm->SetDataInicial(r.inicio);
        try {
            dm->GerarArquivo();
            // FAIL ends the test at once if the period is accepted. Only the exception leads on to
            // the checks of the log.
            FAIL();
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), r.mensagem);
        }
        const auto log = Log();
        // A single line means the refusal came before the first step, Validação, was logged.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(rtl::StartsStr("--- GERAÇÃO INICIADA EM ", log[0]));
        EXPECT_FALSE(rtl::FileExists(arquivo));
    }
    // The year's key waits, empty, for the administrator.
    EXPECT_EQ(teste::Valor(bd, "select count(*) from CONFIGURACAO where NOME = 'efd_icms_ipi.versao_leiaute.2027' and "
                               "coalesce(VALOR, '') = ''"),
              "1");
    // The code follows the month, not just the year: June 2012 gives 005 and July 2012 gives 006.
    // For 2026 both the first and the last month give 020.
    const struct {
        rtl::TDateTime inicio;
        const char* codigo;
    } versoes[] = {{EncodeDate(2008, 1, 1), "001"}, {EncodeDate(2011, 12, 1), "004"}, {EncodeDate(2012, 6, 1), "005"},
                   {EncodeDate(2012, 7, 1), "006"}, {EncodeDate(2013, 1, 1), "007"}, {EncodeDate(2020, 5, 1), "014"},
                   {EncodeDate(2025, 12, 1), "019"}, {EncodeDate(2026, 1, 1), "020"}, {EncodeDate(2026, 12, 1), "020"}};
    // The lookup is called on its own here, so no file has to be written for nine periods.
    for (const auto& v : versoes) EXPECT_EQ(VersaoLeiauteSPED(v.inicio, &bd), v.codigo) << v.codigo;
    // A code has three digits, so 21 is refused, with the setting and the value named in the
    // message; 021 is taken further down.
    GravarConfiguracao("efd_icms_ipi.versao_leiaute.2027", TipoConfigTexto, rtl::Variant(std::string("21")), &bd);
    try {
        VersaoLeiauteSPED(EncodeDate(2027, 3, 1), &bd);
        ADD_FAILURE() << "a code of two digits";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find("inválido na configuração \"efd_icms_ipi.versao_leiaute.2027\": '21'"),
                  std::string::npos)
            << e.Message();
    }
    GravarConfiguracao("efd_icms_ipi.versao_leiaute.2027", TipoConfigTexto, rtl::Variant(std::string("021")), &bd);
    EXPECT_EQ(VersaoLeiauteSPED(EncodeDate(2027, 3, 1), &bd), "021");
    // Both years' settings are taken out again. Left there, the 021 for 2027 would turn the
    // refusal tested above into a file on the next run.
    ExcluirConfiguracao("efd_icms_ipi.versao_leiaute.2027", &bd);
    ExcluirConfiguracao("efd_icms_ipi.versao_leiaute.2007", &bd);
}

// GerarArquivo does not return until the run is over, so the click is queued beforehand and gets
// handled while the run goes on.
TEST_F(GeracaoSPED, TheStopButtonEndsTheRunWithoutAFile) {
    // The user presses "Parar" on the run's progress window.
    ui::Application().Post([] {
        // The window belongs to the run and the test has no pointer to it, so it is looked for by
        // type among the open forms. Other forms are passed over.
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* p = dynamic_cast<TFProgresso*>(ui::Screen().Forms(i))) p->btnParar->Click();
    });
    try {
        dm->GerarArquivo();
        // A run that ends normally has ignored the button. An exception of another type is not
        // caught here and fails the test as well.
        FAIL();
    } catch (const EProcessoInterrompido& e) {
        EXPECT_EQ(e.Message(), "Processo interrompido pelo usuário");
    }
    EXPECT_FALSE(rtl::FileExists(arquivo));
    // The window must be gone after an interruption too, not just after a complete run.
    EXPECT_EQ(dm->Progresso(), nullptr);
}

TEST_F(GeracaoSPED, AFailedSaveAsksAgainAndNoGivesUp) {
    // The folder falta is not made, so the save has to fail. arquivo keeps its old path, where no
    // file exists, and TearDown has nothing to check.
    dm->SetNomeArquivo(pasta + "/falta/" + rtl::ExtractFileName(arquivo));
    // Two dialogs are expected in turn. Yes to the first makes the writer try the save again,
    // which fails the same way; No to the second ends the run without an exception.
    dialogs->ExpectMessage("Erro na gravação do arquivo\r\rMensagem: ", ui::mrYes, ui::mtError);
    dialogs->ExpectMessage("\r\rTentar novamente?", ui::mrNo, ui::mtError);
    dm->GerarArquivo();   // returns normally
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    // After a refusal to try again the log closes with the cancellation, not with the line of a
    // finished run.
    EXPECT_EQ(log.back(), "--- GERAÇÃO CANCELADA");
    // A save that failed must not stand among the steps done.
    for (const auto& l : log) EXPECT_EQ(l.find("SaveToFile"), std::string::npos);
    EXPECT_TRUE(rtl::FindFiles(pasta).empty());
}

}  // namespace

namespace {

using quarv::teste::Executar;

// Booked purchases of March 2025 written straight into the tables, one per
// rule of the received documents; each case checks its C100 group.
struct TItemCaso {
    // Value, base and ICMS are pasted into the SQL as they stand, so their decimals take a point.
    // The value is also turned into a number for the purchase's subtotal.
    const char* CST;
    int CFOP;
    double Aliquota;
    const char* Valor;
    const char* Base;
    const char* ICMS;
    // With these defaults a case names the product, the unit and the factor only when they matter
    // to it.
    const char* Produto = "1001";
    const char* Unidade = "UN";
    // How many of the product's own units one purchase unit holds, for instance 12 for a box.
    double Fator = 1;
};
// One booked purchase with the lines it should give. Numero is more than the invoice number:
// GravarCompra uses it for the purchase and its fiscal entry too, so cases of one test need
// different numbers.
struct TCompraCaso {
    const char* nome;
    int Numero;
    int Situacao;            // of the fiscal entry
    // When set, GravarCompra also moves the entry back to 27/02/2025, so the purchase reaches the
    // March file by its booking date.
    const char* Extemporanea;   // booking date, or null
    const char* Serie;
    const char* AdDesconto;
    const char* Desconto;
    const char* Frete;
    std::vector<TItemCaso> Itens;
    // An empty text leaves that line of the group uncompared, and lines beyond the end of the list
    // are not compared either.
    std::vector<std::string> esperado;   // the group's lines, "{F}" the supplier, "{K}" the key
};

// The supplier's NF-e key of the number, its check digit computed.
std::string Chave(int numero) {
    // 22 fixed digits, 3 of the series, 9 of the number and 9 more make 43; the check digit brings
    // the key to 44. The series in the key is 001 whatever series the case has.
    const std::string corpo = "3525037788990000016655" + rtl::Format("%.3d%.9d", {1, numero}) + "123456789";
    int digito = 0;
    CalcularDigitoChave(corpo, digito);
    return corpo + std::to_string(digito);
}

// Writes one purchase into the purchase tables and the fiscal tables behind them. The two sides
// are tied by ids taken from the case's number, so the rows can be found again by a range of
// numbers.
void GravarCompra(db::TIBDatabase& bd, int fornecedor, const TCompraCaso& c, const char* entrada = "2025-03-05") {
    const std::string n = std::to_string(c.Numero);
    // The header's subtotal is the sum of the items' values, so a case cannot give a purchase that
    // disagrees with itself there.
    double subtotal = 0;
    for (const auto& i : c.Itens) subtotal += rtl::TextToNumber(i.Valor);
    // The quotes are part of the value, because null has to go into the SQL without them.
    const std::string extemp = c.Extemporanea ? std::string("'") + c.Extemporanea + "'" : "null";
    std::vector<std::string> sql = {
        "insert into SINTEGRA_R50M (ID_R50M, MODELO, SERIE, SITUACAO, DATA_ESCRITURACAO_EXTEMPORANEA, CHAVE_NFE) "
        "values (" + n + ", '55', '" + c.Serie + "', " + std::to_string(c.Situacao) + ", " + extemp + ", '" +
            Chave(c.Numero) + "')",
        "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, MODELO, SERIE, NOTAFISCAL, FORNECEDOR, DATAFATURA, "
        "DATAENTRADA, SUBTOTAL, DESCONTO, FRETE, AD_DSC_TNOTA, ID_R50M, CHAVE_DFE, MODALIDADE_FRETE) values (" + n + ", 'CP', 1, '55', '" +
            c.Serie + "', " + n + ", " + std::to_string(fornecedor) + ", '2025-03-02', '" +
            (c.Extemporanea ? "2025-02-27" : entrada) + "', " + rtl::NumberToText(subtotal) + ", " + c.Desconto +
            ", " + c.Frete + ", '" + c.AdDesconto + "', " + n + ", '" + Chave(c.Numero) + "', '" +
            (rtl::TextToNumber(c.Frete) > 0 ? "1" : "0") + "')"};
    int item = 0;
    for (const auto& i : c.Itens) {
        ++item;
        // The item's fiscal id is the number times ten plus its place: item 2 of 9105 is 91052.
        // The ids stay distinct as long as a purchase has at most ten items.
        const std::string r54 = std::to_string(c.Numero * 10 + item);
        sql.push_back("insert into SINTEGRA_R54 (ID_R54, ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, "
                      "VALOR_ICMS) values (" + r54 + ", " + n + ", " + std::to_string(i.CFOP) + ", " +
                      rtl::NumberToText(i.Aliquota) + ", " + i.Valor + ", " + i.Base + ", " + i.ICMS + ")");
        // The fiscal line of the CFOP and rate sums its items.
        sql.push_back("merge into SINTEGRA_R50D D using (select " + n + " ID_R50M, " + std::to_string(i.CFOP) +
                      " CFOP, " + rtl::NumberToText(i.Aliquota) + " ALIQUOTA, " + i.Valor + " VALOR_TOTAL, " + i.Base +
                      " BASECALC_ICMS, " + i.ICMS + " VALOR_ICMS from RDB$DATABASE) N on D.ID_R50M = N.ID_R50M and "
                      "D.CFOP = N.CFOP and D.ALIQUOTA = N.ALIQUOTA when matched then update set D.VALOR_TOTAL = "
                      "D.VALOR_TOTAL + N.VALOR_TOTAL, D.BASECALC_ICMS = D.BASECALC_ICMS + N.BASECALC_ICMS, "
                      "D.VALOR_ICMS = D.VALOR_ICMS + N.VALOR_ICMS when not matched then insert (ID_R50M, CFOP, "
                      "ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, VALOR_ICMS) values (N.ID_R50M, N.CFOP, N.ALIQUOTA, "
                      "N.VALOR_TOTAL, N.BASECALC_ICMS, N.VALOR_ICMS)");
        // The item points to its fiscal line through ID_R54, so that line is inserted first.
        sql.push_back("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                      "VALORTOTAL, CFOP, CST_ICMS, ICMS, ID_R54) values (" + n + ", " + std::to_string(item) + ", '" +
                      i.Produto + "', 1, '" + i.Unidade + "', " + rtl::NumberToText(i.Fator) + ", " + i.Valor + ", " +
                      i.Valor + ", " + std::to_string(i.CFOP) + ", '" + i.CST + "', " + rtl::NumberToText(i.Aliquota) +
                      ", " + r54 + ")");
    }
    // The statements run in the order they were added: the fiscal entry, the purchase that names
    // it, then the lines of each item.
    Executar(bd, sql);
}

// The purchases of a case's numbers, removed before the case and after it.
struct TComprasDoCaso {
    db::TIBDatabase& bd;
    int de, ate;
    // Deleting on construction clears what an earlier run that broke off may have left; inserting
    // the same ids again could then fail.
    TComprasDoCaso(db::TIBDatabase& b, int d, int a) : bd(b), de(d), ate(a) { Apagar(); }
    ~TComprasDoCaso() { Apagar(); }
    void Apagar() const {
        // Both ends of the range belong to it, so a case with one purchase gives the same number
        // twice.
        const std::string faixa = " between " + std::to_string(de) + " and " + std::to_string(ate);
        Executar(bd, {"delete from ITCOMPRA where NUMPEDIDO" + faixa, "delete from COMPRAS where NUMPEDIDO" + faixa,
                      "delete from SINTEGRA_R50M where ID_R50M" + faixa});
    }
};

// Collects the lines of one document: its C100 and the C1 lines after it, up to the next C100 or
// the first line of another kind. An unknown number gives an empty list.
std::vector<std::string> GrupoC100(const std::string& arquivo, int numero) {
    std::vector<std::string> grupo;
    // The number is searched for as C100 writes it, with 9 digits between bars: 9101 becomes
    // |000009101|.
    const std::string marca = rtl::Format("|%.9d|", {numero});
    size_t i = 0, j;
    bool dentro = false;
    while ((j = arquivo.find("\r\n", i)) != std::string::npos) {
        const std::string l = arquivo.substr(i, j - i);
        i = j + 2;
        // C100 is tested first because it begins with |C1 too. It decides afresh whether the group
        // is the wanted one; the other C1 lines keep that answer, and a line of another kind ends
        // the group.
        if (l.rfind("|C100|", 0) == 0) dentro = l.find(marca) != std::string::npos;
        else if (l.rfind("|C1", 0) != 0) dentro = false;
        if (dentro) grupo.push_back(l);
    }
    return grupo;
}

// The cases are written to the database together and come out in one file, so each is also tested
// beside the others.
TEST_F(GeracaoSPED, TheReceivedDocumentsFollowTheirRules) {
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // In the last case the two items at 18 % join although another stands between them: 50 + 50
    // with an ICMS of 9 + 9. The CST 020 item has a value of 1000 and a base of 600, a reduction
    // of 400. Its five empty texts pass over the C100 and the four C170.
    const std::vector<TCompraCaso> casos = {
        {"a cancelled NF-e keeps its identification and key, no children", 9101, 1, nullptr, "1", "S", "0", "0",
         {{"000", 2102, 12, "100", "100", "12"}},
         {"|C100|0|1||55|02|1|000009101|{K}" + std::string(21, '|')}},
        {"cancelled and booked late: 03", 9102, 1, "2025-03-10", "1", "S", "0", "0",
         {{"000", 2102, 12, "100", "100", "12"}},
         {"|C100|0|1||55|03|1|000009102|{K}" + std::string(21, '|')}},
        {"series 890: 08", 9103, 0, nullptr, "890", "S", "0", "0", {{"000", 2102, 12, "100", "100", "12"}},
         {"|C100|0|1|{F}|55|08|890|000009103|{K}|02032025|05032025|100|2|0|0|100|0|0|0|0|100|12|0|0|0|0|0|0|0|"}},
        {"series 889 and a discount not in the note: 00, discount 0 everywhere", 9104, 0, nullptr, "889", "N", "10",
         "5", {{"000", 2102, 12, "100", "100", "12"}},
         {"|C100|0|1|{F}|55|00|889|000009104|{K}|02032025|05032025|100|2|0|0|100|1|0|0|0|100|12|0|0|0|0|0|0|0|",
          "|C170|1|1001||1|UN|100|0|0|000|2102||100|12|12|0|0|0|0|||0|0|0||0|0|0|0|0||0|0|0|0|0||0|",
          "|C190|000|2102|12|100|100|12|0|0|0|0||"}},
        {"rates 12 and 18 in first-item order, a CST 020 reduction, CFOP 1605 a debit", 9105, 0, nullptr, "1", "S",
         "0", "0",
         {{"000", 2102, 18, "50", "50", "9"}, {"020", 2102, 12, "1000", "600", "72"}, {"000", 2102, 18, "50", "50",
                                                                                          "9"},
          {"000", 1605, 0, "10", "0", "4"}},
         {"", "", "", "", "", "|C190|000|2102|18|100|100|18|0|0|0|0||", "|C190|020|2102|12|1000|600|72|0|0|400|0||",
          "|C190|000|1605|0|10|0|4|0|0|0|0||"}},
    };
    // Made before the purchases are inserted, so it both clears the range and removes the new rows
    // when the test ends.
    const TComprasDoCaso limpeza{bd, 9101, 9105};
    for (const auto& c : casos) GravarCompra(bd, mes.Fornecedor, c);
    Periodo(2025, 3, mes.CNPJ);
    ASSERT_TRUE(Gerar("entradas"));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    // The debits of the file are those the assessment's recalculation counts.
    EXPECT_EQ(dm->TotalDebitosICMS,
              CalcularDebitosICMS(taOperacoesProprias, "", EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31), &bd).Total);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto grupo = GrupoC100(bytes, c.Numero);
        // The loop below indexes the group by the places of the expected lines, so a shorter group
        // has to stop the test here.
        ASSERT_GE(grupo.size(), c.esperado.size());
        // A cancelled document is its C100 alone. For the others the group may be longer than the
        // list of lines compared.
        if (c.Situacao != 0) {
            EXPECT_EQ(grupo.size(), 1u) << "no children";
        }
        for (size_t k = 0; k < c.esperado.size(); ++k) {
            if (c.esperado[k].empty()) continue;
            std::string e = c.esperado[k];
            // The marks are replaced here because the supplier's code and the key are not known
            // when the table of cases is written. The inner loop goes on until no mark is left in
            // the line.
            for (auto [de, para] : {std::pair<std::string, std::string>{"{F}", std::to_string(mes.Fornecedor)},
                                    {"{K}", Chave(c.Numero)}})
                for (size_t p; (p = e.find(de)) != std::string::npos;) e.replace(p, de.size(), para);
            EXPECT_EQ(grupo[k], e);
        }
    }
    // Credits: 12 and 12, then 9 + 72 + 9; the cancelled ones add nothing, CFOP 1605 is a debit.
    EXPECT_EQ(dm->TotalCreditosICMS, rtl::Currency(114));

    // Profile C: no C170, the C190 still.
    dm->SetPerfil('C');
    // The same module writes the month again with the new profile. The group shrinks to two lines,
    // the C100 and its one C190.
    ASSERT_TRUE(Gerar("entradas-perfil-C"));
    const auto perfilC = GrupoC100(rtl::ReadFileBytes(arquivo), 9104);
    EXPECT_EQ(perfilC.size(), 2u);
    EXPECT_EQ(perfilC.back(), "|C190|000|2102|12|100|100|12|0|0|0|0||");
}

// C100's IND_FRT is the freight mode of the entry's note, each one the entry
// window offers as chosen; an entry without it (saved by a version that kept
// none, and no step gave it one) stops the file naming the entry, never a
// mode made up from its freight value.
TEST_F(GeracaoSPED, C100sFreightModeIsTheOneTheEntryHolds) {
    // One purchase is written once for each mode, changing just the mode, so a difference in the
    // field can come from nowhere else.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TComprasDoCaso limpeza{bd, 9107, 9107};
    // A freight value of 5 is given on purpose: at the end the mode is taken away, and the value
    // alone must not bring one back. The list of expected lines is empty because a single field is
    // looked at.
    GravarCompra(bd, mes.Fornecedor, {"", 9107, 0, nullptr, "1", "S", "0", "5", {{"000", 2102, 12, "120", "120", "14.4"}},
                                      {}});
    Periodo(2025, 3, mes.CNPJ);
    // The modes the entry's window offers.
    const std::vector<std::string> modos = teste::ModalidadesFreteDaJanela(bd);
    // The modes come from the window, not from a list in the test. The count catches a window that
    // offers none, which would let the loop pass without testing anything.
    ASSERT_EQ(modos.size(), 6u);
    for (const std::string& modo : modos) {
        SCOPED_TRACE(modo);
        Executar(bd, {"update COMPRAS set MODALIDADE_FRETE = '" + modo + "' where NUMPEDIDO = 9107"});
        // The former mode's file is deleted first, so the lines read belong to this run.
        rtl::DeleteFile(arquivo);
        ASSERT_TRUE(Gerar("frete-" + modo));
        const auto grupo = GrupoC100(rtl::ReadFileBytes(arquivo), 9107);
        ASSERT_FALSE(grupo.empty());
        // Counted from 0 at the register's name, place 16 of C100 is the freight mode, the field
        // right after the value of the goods.
        EXPECT_EQ(declaracoes::CampoOuVazio(declaracoes::CamposDelimitados(grupo[0]), 16), modo) << grupo[0];
    }
    // A null stands for an entry that holds no mode. The message below has to name the note, the
    // entry and the field, so that the user can find what to complete.
    Executar(bd, {"update COMPRAS set MODALIDADE_FRETE = null where NUMPEDIDO = 9107"});
    rtl::DeleteFile(arquivo);
    try {
        dm->GerarArquivo();
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "A nota fiscal 9107 (modelo 55, série 1) da entrada 9107 não tem o que o registro C100 "
                               "exige: a modalidade do frete da nota (IND_FRT).\r\rComplete os dados fiscais da "
                               "entrada e gere o arquivo novamente.");
    }
    EXPECT_FALSE(rtl::FileExists(arquivo));
}

// C100's ICMS totals are its C190 rows' sums: two items of one CFOP and rate
// give one fiscal line of both; a stored total edited away from the items
// stops the file, naming the note. 1010 says "S" only for the groups the file
// holds: the card option on, in a month without card receipts, gives "N".
TEST_F(GeracaoSPED, C100AgreesWithItsC190AndBlock1SaysWhatFollows) {
    // First the month is written with a purchase that agrees with itself; then its stored total is
    // changed, and the same month must be refused.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TComprasDoCaso limpeza{bd, 9106, 9106};
    // Two items of one CST, CFOP and rate join: 120 + 10 = 130 and 14.4 + 1.2 = 15,6.
    GravarCompra(bd, mes.Fornecedor, {"", 9106, 0, nullptr, "1", "S", "0", "0",
                                      {{"000", 2102, 12, "120", "120", "14.4"}, {"000", 2102, 12, "10", "10", "1.2"}},
                                      {}});
    Periodo(2025, 3, mes.CNPJ);
    // The option is switched on, yet March has no card receipt. The flag in 1010 must follow from
    // the lines of the file, not from the option.
    dm->SetGerarRegistro1601(true);
    ASSERT_TRUE(Gerar("c190"));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    const auto grupo = GrupoC100(bytes, 9106);
    // The C100, two C170 and one C190 make four lines at the least, so the first and the last can
    // be taken without another check.
    ASSERT_GE(grupo.size(), 4u);
    EXPECT_NE(grupo[0].find("|130|0|0|0|0|130|15,6|0|0|"), std::string::npos) << grupo[0];
    EXPECT_EQ(grupo.back(), "|C190|000|2102|12|130|130|15,6|0|0|0|0||");
    EXPECT_NE(bytes.find("\r\n|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("|1601|"), std::string::npos);

    // The stored line keeps only the second item's share, 10 and 1.20, while the items still add
    // up to 130 and 15.60. The message must show both pairs.
    Executar(bd, {"update SINTEGRA_R50D set BASECALC_ICMS = 10, VALOR_ICMS = 1.2 where ID_R50M = 9106"});
    rtl::DeleteFile(arquivo);
    try {
        dm->GerarArquivo();
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Os totais da nota fiscal 9106 (modelo 55, série 1) da entrada 9106 não conferem com "
                               "os seus itens: base do ICMS 10,00 na nota, 130,00 nos itens; ICMS 1,20 na nota, "
                               "15,60 nos itens.\r\rCorrija os dados fiscais da entrada e gere o arquivo novamente.");
    }
    EXPECT_FALSE(rtl::FileExists(arquivo));
}

// An issued note's C100 carries its stored totals: one whose ICMS or IPI
// totals no longer add up from its items stops the file too, naming the note,
// and leaves no file behind.
TEST_F(GeracaoSPED, AnIssuedNoteWhoseTotalsDifferFromItsItemsStopsTheFile) {
    // The note belongs to January, the period SetUp chose, so the dates are not set again here.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string id = std::to_string(mes.Notas[0]);
    struct TDevolver {
        db::TIBDatabase& bd;
        std::string id;
        ~TDevolver() {
            Executar(bd, {"update NOTASFISCAIS set VALOR_ICMS = VALOR_ICMS - 5, VALOR_TOTAL_IPI = "
                          "coalesce(VALOR_TOTAL_IPI, 0) - 2 where ID_NOTAFISCAL = " + id});
        }
    };
    // The totals are raised by fixed amounts rather than set to new ones, so the guard can take
    // the same 5 and 2 back without knowing the old figures.
    Executar(bd, {"update NOTASFISCAIS set VALOR_ICMS = VALOR_ICMS + 5, VALOR_TOTAL_IPI = coalesce(VALOR_TOTAL_IPI, "
                  "0) + 2 where ID_NOTAFISCAL = " + id});
    // The guard is made after the update: its destructor subtracts, so it may exist only once the
    // amounts have been added.
    const TDevolver devolver{bd, id};
    try {
        dm->GerarArquivo();
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        const std::string m = e.Message();
        // Finding the text at position 0 means the message begins with it. The comparison stops
        // before the ICMS figures, which depend on the fixture's note.
        EXPECT_EQ(m.rfind("Os totais da nota fiscal 1 (modelo 55, série 1) emitida em 10/01/2025 não conferem com os "
                          "seus itens: ICMS ", 0), 0u) << m;
        // The items carry no IPI, so the 2 that were added stand against 0,00.
        EXPECT_NE(m.find("; IPI 2,00 na nota, 0,00 nos itens.\r\rCorrija os totais da nota e gere o arquivo "
                         "novamente."), std::string::npos) << m;
        // The base was not changed and still agrees, so a message that named it would blame the
        // wrong total.
        EXPECT_EQ(m.find("base do ICMS"), std::string::npos) << m;
    }
    EXPECT_FALSE(rtl::FileExists(arquivo));
}

// The documents an issued note refers to by key: an own note and a booked
// purchase give their C113 with the day of issue; a key the database does not
// know gives none (its day of issue is unknown) and is named in the log.
TEST_F(GeracaoSPED, ANotesReferencedKeysGiveTheirC113) {
    // One issued note refers to three keys, each of a different kind: an own note, a booked
    // purchase and a document unknown to the database.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The key is built once and used twice, as the key of note 990022 and as the key the other
    // note refers to; the two have to be the same for the lookup to find the note.
    const std::string propria = MontarChaveAcesso(53, EncodeDate(2025, 3, 3), "12345678000195", 1, 990022, 1, 990022, 55);
    // It has the 44 digits of a key, but no row inserted here holds it.
    const std::string desconhecida = "35250399887766000155550010000777771000000019";
    const TCompraCaso compra = {"a booked purchase", 9106, 0, nullptr, "1", "S", "0", "0",
                                {{"000", 2102, 12, "100", "100", "12"}}, {}};
    // One function does the deletes before and after the test, so both remove the same rows.
    auto limpar = [&] {
        Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL in (990021, 990022)",
                      "delete from ITCOMPRA where NUMPEDIDO = 9106", "delete from COMPRAS where NUMPEDIDO = 9106",
                      "delete from SINTEGRA_R50M where ID_R50M = 9106"});
    };
    struct TLimpar {
        std::function<void()> f;
        ~TLimpar() { f(); }
    } limpeza{limpar};
    limpar();
    GravarCompra(bd, mes.Fornecedor, compra);
    // Two issued NF-e of the DF client, each of one item, with its key.
    const std::string cliente = std::to_string(mes.ClienteDF);
    // One item of CST 040 without ICMS, so the totals of both notes can stay without it too.
    auto item = [](int id) {
        return "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, VALOR_TOTAL, CFOP, "
               "ICMS_CST) values (" + std::to_string(id) + ", 1, '1001', 1, 'UN', 100, 5102, '040')";
    };
    // The note referred to goes in first, then the one that refers to it, and last the three keys
    // under the second note's id. They are inserted in another order than the one expected in the
    // file.
    Executar(bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SERIE, SITUACAO, TIPO, MODELO, DATAEMISSAO, "
                  "NFE_CHAVE, CODIGO_DESTINATARIO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS) values (990022, 990022, '1', "
                  "0, 'S', '55', '2025-03-03', '" + propria + "', " + cliente + ", 100, 100)",
                  item(990022),
                  "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SERIE, SITUACAO, TIPO, MODELO, DATAEMISSAO, "
                  "NFE_CHAVE, CODIGO_DESTINATARIO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS) values (990021, 990021, '1', "
                  "0, 'S', '55', '2025-03-12', '" +
                      MontarChaveAcesso(53, EncodeDate(2025, 3, 12), "12345678000195", 1, 990021, 1, 990021, 55) + "', " +
                      cliente + ", 100, 100)",
                  item(990021),
                  "insert into NF_NFE (ID_NOTAFISCAL, CHAVE_NFE) values (990021, '" + propria + "')",
                  "insert into NF_NFE (ID_NOTAFISCAL, CHAVE_NFE) values (990021, '" + Chave(9106) + "')",
                  "insert into NF_NFE (ID_NOTAFISCAL, CHAVE_NFE) values (990021, '" + desconhecida + "')"});
    Periodo(2025, 3, mes.CNPJ);
    ASSERT_TRUE(Gerar("c113"));
    const auto grupo = GrupoC100(rtl::ReadFileBytes(arquivo), 990021);
    std::vector<std::string> c113;
    // The purchase's key begins with 35 and the own note's with 53, so the purchase comes first.
    // The other lines of the group are not the matter of this test.
    for (const std::string& l : grupo)
        if (l.rfind("|C113|", 0) == 0) c113.push_back(l);
    // In the order of the keys.
    EXPECT_EQ(c113, (std::vector<std::string>{
                        "|C113|0|1|" + std::to_string(mes.Fornecedor) + "|55|1||000009106|02032025|" + Chave(9106) + "|",
                        "|C113|1|0|" + cliente + "|55|1||000990022|03032025|" + propria + "|"}))
        << rtl::ReadFileBytes(arquivo);
    // Reads the log again at each call, so it answers for the latest run. Both the phrase and the
    // key must stand in the same line.
    auto nomeada = [&](const std::string& chave) {
        for (const std::string& l : Log())
            if (l.find("C113 omitido") != std::string::npos && l.find(chave) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(nomeada(desconhecida)) << "the key left out is named in the log";
    // A purchase booked without its invoice date: no C113 without a day.
    Executar(bd, {"update COMPRAS set DATAFATURA = null where NUMPEDIDO = 9106"});
    // The purchase is still known, but its day of issue is not, so it is treated as the unknown
    // key was: its C113 is left out and its key goes to the log.
    ASSERT_TRUE(Gerar("c113-sem-data-da-fatura"));
    c113.clear();
    for (const std::string& l : GrupoC100(rtl::ReadFileBytes(arquivo), 990021))
        if (l.rfind("|C113|", 0) == 0) c113.push_back(l);
    EXPECT_EQ(c113, (std::vector<std::string>{"|C113|1|0|" + cliente + "|55|1||000990022|03032025|" + propria + "|"}));
    EXPECT_TRUE(nomeada(Chave(9106)));
}

// An issued note reversing a credit (CFOP 5605) adds to the credits only, in
// the file and in the assessment's recalculation; a paper note (model 01)
// sold on credit gives its bill as title kind "99" with a description.
TEST_F(GeracaoSPED, AnIssuedReversalIsACreditAndAPaperNoteGivesItsBill) {
    // Compares the month before and after two notes are added, so the test does not depend on what
    // else March holds.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    auto limpar = [&] { Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL in (990031, 990032)"}); };
    struct TLimpar {
        std::function<void()> f;
        ~TLimpar() { f(); }
    } limpeza{limpar};
    limpar();
    const rtl::TDateTime inicio = EncodeDate(2025, 3, 1), fim = EncodeDate(2025, 3, 31);
    Periodo(2025, 3, mes.CNPJ);
    // This first file gives the starting totals. They are read at once, because the next run works
    // them out anew.
    ASSERT_TRUE(Gerar("antes-das-notas"));
    const rtl::Currency debitos = dm->TotalDebitosICMS, creditos = dm->TotalCreditosICMS;
    // The assessment's own calculation gets a starting point as well, so that both ways of
    // counting are held to the same change.
    const TResultadoApuracaoICMS debitosApuracao = CalcularDebitosICMS(taOperacoesProprias, "", inicio, fim, &bd),
                                 creditosApuracao = CalcularCreditosICMS(taOperacoesProprias, "", inicio, fim, &bd);

    // A note's ICMS totals are its items' (the one item below: base 100);
    // the NF-e with its key, both to the DF client.
    auto nota = [&](int id, const char* modelo, int pagamento, const char* icms) {
        // Only the NF-e has a key, quoted here so that it can go straight into the SQL; the paper
        // note gets an unquoted null.
        const std::string chave = std::string(modelo) == "55" ? "'" + MontarChaveAcesso(53, EncodeDate(2025, 3, 14),
                                                                                         "12345678000195", 1, id, 1,
                                                                                         id, 55) + "'"
                                                              : std::string("null");
        return rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SERIE, SITUACAO, TIPO, MODELO, "
                           "DATAEMISSAO, TIPO_PAGAMENTO, FATURA_NUMERO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, "
                           "BASECALC_ICMS, VALOR_ICMS, NFE_CHAVE, CODIGO_DESTINATARIO) values (%d, %d, '1', 0, 'S', "
                           "'%s', '2025-03-14', %d, 'FAT-%d', 100, 100, 100, %s, %s, %d)",
                           {id, id, modelo, pagamento, id, icms, chave, mes.ClienteDF});
    };
    // The rate stays 7 in both notes while the ICMS is given by the caller: 7 for the reversal, 0
    // for the paper note.
    auto item = [](int id, int cfop, const char* icms) {
        return rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, "
                           "VALOR_TOTAL, CFOP, ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS) values (%d, 1, '1001', 1, "
                           "'UN', 100, %d, '090', 100, 7, %s)",
                           {id, cfop, icms});
    };
    // The note of CFOP 5605 has payment type 0 and no instalments. The paper note has payment type
    // 1 and two, 60 and 40, which make up its 100.
    Executar(bd, {nota(990031, "55", 0, "7"), item(990031, 5605, "7"), nota(990032, "01", 1, "0"),
                  item(990032, 5102, "0"),
                  "insert into PARCELAS_NOTAFISCAL (ID_NOTAFISCAL, NUM_PARCELA, DATA_VENCTO, VALOR) values "
                  "(990032, 1, '2025-04-14', 60)",
                  "insert into PARCELAS_NOTAFISCAL (ID_NOTAFISCAL, NUM_PARCELA, DATA_VENCTO, VALOR) values "
                  "(990032, 2, '2025-05-14', 40)"});
    ASSERT_TRUE(Gerar("estorno-e-papel"));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    EXPECT_EQ(GrupoC100(bytes, 990031).back(), "|C190|090|5605|7|100|100|7|0|0|0|0||");
    // Just the difference counts: 7 more credits, while the debits are compared with the starting
    // total itself and must not move.
    EXPECT_EQ(dm->TotalCreditosICMS - creditos, rtl::Currency(7));
    EXPECT_EQ(dm->TotalDebitosICMS, debitos);
    // The recalculation has to move by the same 7, or the file and the assessment would disagree
    // for the month.
    EXPECT_EQ(CalcularCreditosICMS(taOperacoesProprias, "", inicio, fim, &bd).Total - creditosApuracao.Total,
              rtl::Currency(7));
    EXPECT_EQ(CalcularDebitosICMS(taOperacoesProprias, "", inicio, fim, &bd).Total, debitosApuracao.Total);

    const auto papel = GrupoC100(bytes, 990032);
    std::vector<std::string> fatura;
    // The beginning |C14 takes both the bill's C140 and the C141 of its instalments.
    for (const std::string& l : papel)
        if (l.rfind("|C14", 0) == 0) fatura.push_back(l);
    // C140 says 2 instalments and 100 in all; the two C141 give 60 and 40 with their due dates,
    // numbered from 1.
    EXPECT_EQ(fatura, (std::vector<std::string>{"|C140|0|99|DUPLICATA MERCANTIL|FAT-990032|2|100|",
                                                "|C141|1|14042025|60|", "|C141|2|14052025|40|"}))
        << bytes;
}

// A return to the supplier of goods bought with IPI, whose NF-e gives back
// the 10,00 of IPI it credited (its IPIDevol): C100's and C190's IPI carry
// it, C190's value with it, and Sintegra's record 54 its IPI.
TEST_F(GeracaoSPED, AReturnsGivenBackIPIIsTheDocumentsIPI) {
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // A unique_ptr used as a guard: it does not own the database, and its deleter runs the delete
    // when the test ends. The pointer must not be null, or the deleter would not be called.
    const std::unique_ptr<void, std::function<void(void*)>> fim(
        &bd, [](void* b) { Executar(*static_cast<db::TIBDatabase*>(b), {"delete from NOTASFISCAIS where ID_NOTAFISCAL = 990041"}); });
    const std::string chave = MontarChaveAcesso(53, EncodeDate(2025, 3, 18), "12345678000195", 1, 990041, 1, 990041, 55);
    // The note's own IPI is 0 and the IPI given back is 10, which is why its total is 110 for
    // goods of 100. The item carries the same 10.
    Executar(bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SERIE, SITUACAO, TIPO, MODELO, NFE_FINALIDADE, "
                  "DATAEMISSAO, TIPO_PAGAMENTO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, BASECALC_ICMS, VALOR_ICMS, "
                  "VALOR_TOTAL_IPI, VALOR_TOTAL_IPI_DEVOLUCAO, NFE_CHAVE, CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, "
                  "IE_DESTINATARIO, UF_DESTINATARIO) values (990041, 990041, '1', 0, 'S', '55', 4, '2025-03-18', 0, "
                  "110, 100, 100, 12, 0, 10, '" + chave + "', " + std::to_string(mes.Fornecedor) +
                      ", '77889900000166', '110042490114', 'SP')",
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, QUANTIDADE, UNIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, CFOP, ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS, PERC_DEVOLUCAO, "
                  "VALOR_IPI_DEVOLUCAO, SOMAR_TOTAL) values (990041, 1, '1001', 'ARROZ TIPO 1 5KG', 1, 'UN', 100, "
                  "100, 6202, '000', 100, 12, 12, 100, 10, 1)"});
    Periodo(2025, 3, mes.CNPJ);
    ASSERT_TRUE(Gerar("ipi-devolvido"));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    const auto grupo = GrupoC100(bytes, 990041);
    ASSERT_FALSE(grupo.empty()) << bytes;
    // The ending starts at the note's total and holds the IPI of 10 after the base of 100 and the
    // ICMS of 12.
    EXPECT_TRUE(rtl::EndsStr("|110|0|0|0|100||0|0|0|100|12|0|0|10|0|0|0|0|", grupo.front())) << grupo.front();
    // The value is 110, the IPI included, while the base stays 100. The 10 appears again in its
    // own field.
    EXPECT_EQ(grupo.back(), "|C190|000|6202|12|110|100|12|0|0|0|10||");

    // The other declaration is made from the same note and month, so both have to show the
    // given-back IPI.
    TDMSintegra sintegra(nullptr, &bd);
    sintegra.DataInicial = EncodeDate(2025, 3, 1);
    sintegra.DataFinal = EncodeDate(2025, 3, 31);
    sintegra.NomeArquivo = pasta + "/sintegra.txt";
    sintegra.Gerar();
    const std::string s = rtl::ReadFileBytes(sintegra.NomeArquivo);
    rtl::teste::GuardarAmostra("sintegra", "ipi-devolvido-sintegra.txt", s);
    std::string r54;
    // Lines have fixed places instead of bars: the record's type is in the first 2 characters and
    // the number in the 6 that start at place 21, counted from 0.
    for (size_t i = 0, j; (j = s.find("\r\n", i)) != std::string::npos; i = j + 2)
        if (s.compare(i, 2, "54") == 0 && s.compare(i + 21, 6, "990041") == 0) r54 = s.substr(i, j - i);
    ASSERT_FALSE(r54.empty()) << s;
    // Twelve digits without a separator, the last two being cents: 000000001000 is 10,00.
    EXPECT_EQ(r54.substr(110, 12), "000000001000") << "record 54's IPI";
    int codigo = 0;
    EXPECT_EQ((teste::VerificarSintegra(sintegra.NomeArquivo, codigo), codigo), 0)
        << teste::VerificarSintegra(sintegra.NomeArquivo, codigo);
}

// A paper note's item of PIS and COFINS CST 03 (24 units at R$ 0,25 and
// R$ 1,20 a unit): its C170 carries the quantity base and the rate per unit,
// no base and no percentage, and the checker accepts the month; the line
// spoiled by hand (an amount apart from quantity × rate, a percentage beside
// the rate per unit) is refused by the checker; the item without its rate
// per unit stops the file naming it.
TEST_F(GeracaoSPED, APaperNotesCST03ItemGoesByItsQuantityAndRatePerUnit) {
    // The month is written with a sound item first, then two spoiled copies go to the checker, and
    // last the item itself loses a rate.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The note gone before and after the test.
    struct TNotaDoTeste {
        // The deletes run on construction and on destruction, which covers a note left behind by a
        // run that broke off.
        db::TIBDatabase& bd;
        explicit TNotaDoTeste(db::TIBDatabase& b) : bd(b) { apagar(); }
        ~TNotaDoTeste() { apagar(); }
        void apagar() { Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = 990033"}); }
    } nota{bd};
    Periodo(2025, 3, mes.CNPJ);
    // 24 units at 0.25 are 6 and at 1.20 are 28.8, the same amounts as the totals of the note. The
    // base column of PIS and COFINS holds the quantity, not money.
    Executar(bd, {rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SERIE, SITUACAO, TIPO, MODELO, "
                              "DATAEMISSAO, TIPO_PAGAMENTO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, BASECALC_ICMS, "
                              "VALOR_ICMS, VALOR_TOTAL_PIS, VALOR_TOTAL_COFINS, CODIGO_DESTINATARIO) values (990033, "
                              "990033, '1', 0, 'S', '01', '2025-03-14', 0, 100, 100, 100, 0, 6, 28.8, %d)",
                              {mes.ClienteDF}),
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, VALOR_TOTAL, CFOP, "
                  "ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS, PIS_CST, PIS_BASECALC, PIS, VALOR_PIS, COFINS_CST, "
                  "COFINS_BASECALC, COFINS, VALOR_COFINS) values (990033, 1, '1001', 24, 'UN', 100, 5102, '090', 100, "
                  "7, 0, '03', 24, 0.25, 6, '03', 24, 1.2, 28.8)"});
    ASSERT_TRUE(Gerar("cst03-por-unidade"));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    const auto grupo = GrupoC100(bytes, 990033);
    std::string c170;
    for (const std::string& l : grupo)
        if (l.rfind("|C170|", 0) == 0) c170 = l;
    // After each CST come two zeros for the base in money and the percentage, then the quantity,
    // the rate per unit and the amount.
    EXPECT_NE(c170.find("|03|0|0|24|0,25|6|03|0|0|24|1,2|28,8|"), std::string::npos) << c170;
    // The first case raises the PIS amount to 7 where 24 × 0.25 gives 6.00. The second moves
    // quantity and rate into the places of base and percentage and leaves the amount right, so
    // only the form is at fault.
    for (const auto& [de, para, falta] :
         {std::tuple<const char*, const char*, const char*>{"|03|0|0|24|0,25|6|", "|03|0|0|24|0,25|7|",
                                                            "C170 VL_PIS 7, 24 × R$ 0,25 por unidade dá 6.00"},
          {"|03|0|0|24|0,25|6|", "|03|24|0,25|0|0|6|",
           "C170 do CST 03 do PIS sem a quantidade da base e a alíquota por unidade (ou com base e alíquota percentual)"}}) {
        SCOPED_TRACE(falta);
        std::string errado = bytes;
        const size_t i = errado.find(de);
        ASSERT_NE(i, std::string::npos);
        errado.replace(i, std::string(de).size(), para);
        // The copy keeps the file's name in a folder of its own, so the good file stays as it was.
        const std::string copia = pasta + "/errado/" + rtl::ExtractFileName(arquivo);
        rtl::ForceDirectories(pasta + "/errado");
        rtl::WriteFileBytes(copia, errado);
        int codigo = 0;
        const std::string saida = teste::VerificarSPED(copia, codigo);
        EXPECT_NE(codigo, 0);
        EXPECT_NE(saida.find(falta), std::string::npos) << saida;
    }
    // Only the COFINS rate is set to 0 and the PIS stays complete, so the message has to name
    // COFINS.
    Executar(bd, {"update ITENS_NOTAFISCAL set COFINS = 0 where ID_NOTAFISCAL = 990033"});
    rtl::DeleteFile(arquivo);
    EXPECT_EQ(teste::Erro([&] { dm->GerarArquivo(); }),
              "O item 1 (produto 1001) da nota fiscal 990033 tem o CST 03 da COFINS (alíquota por unidade de medida) "
              "sem a alíquota em reais por unidade.\r\rInforme no item a quantidade da base e a alíquota em reais por "
              "unidade e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(arquivo));
}

// Every model of the issued notes block C declares, in force and cancelled,
// complete and with one of the things the layout requires of it missing:
// the access key (an NF-e's or NFC-e's, cancelled too), the participant (but
// an NFC-e's) or the items that give its analytic register. The file stops
// naming the note and what it lacks; it is written (and checked) when the
// model or the situation does not require it.
TEST_F(GeracaoSPED, AnIssuedNoteLackingWhatItsModelRequiresStopsTheFile) {
    // The models come from the writer's own list, so a model added there is tested here without a
    // change to the loops.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    auto limpar = [&] { Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = 990041"}); };
    struct TLimpar {
        std::function<void()> f;
        ~TLimpar() { f(); }
    } limpeza{limpar};
    Periodo(2025, 3, mes.CNPJ);
    // falta is the place in this list: 0 leaves the note complete, and the text is the one the
    // message must give.
    const char* const faltas[] = {"", "a chave de acesso (CHV_NFE)", "o participante (COD_PART)",
                                  "itens que deem o seu registro analítico (C190)"};
    // Counts the refusals, so that the final check proves each expected one was reached.
    int paradas = 0;
    for (const std::string& modelo : sped::ModelosNotasC100())
        for (int situacao : {0, 1})
            for (int falta = 0; falta < 4; ++falta) {
                SCOPED_TRACE(modelo + (situacao ? " cancelada" : " normal") + " sem " + faltas[falta]);
                // The same id is used for each combination, so the former note has to go before
                // the next is inserted.
                limpar();
                rtl::DeleteFile(arquivo);
                // 55 and 65 are the models with an access key. For another model the key is null
                // in any case, so falta 1 is the same as a complete note.
                const bool eletronica = modelo == "55" || modelo == "65";
                const std::string chave =
                    eletronica && falta != 1
                        ? "'" + MontarChaveAcesso(53, EncodeDate(2025, 3, 14), "12345678000195", 1, 990041, 1, 990041,
                                                  std::stoi(modelo)) + "'"
                        : std::string("null");
                // The header keeps its values of 100 in each combination; just the situation,
                // model, key and participant change.
                std::vector<std::string> sql = {rtl::Format(
                    "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SERIE, SITUACAO, TIPO, MODELO, DATAEMISSAO, "
                    "NFE_CHAVE, CODIGO_DESTINATARIO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS) values (990041, 990041, "
                    "'1', %d, 'S', '%s', '2025-03-14', %s, %s, 100, 100)",
                    {situacao, modelo, chave, falta == 2 ? std::string("null") : std::to_string(mes.ClienteDF)})};
                if (falta != 3)
                    sql.push_back("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, QUANTIDADE, UNIDADE, "
                                  "VALOR_TOTAL, CFOP, ICMS_CST) values (990041, 1, '1001', 1, 'UN', 100, 5102, '040')");
                Executar(bd, sql);
                // The key is required in both situations, the participant and the items only of a
                // note in force. Model 65 needs no participant.
                const bool exige = (falta == 1 && eletronica) ||
                                   (situacao == 0 && ((falta == 2 && modelo != "65") || falta == 3));
                // Where nothing required is absent the file has to be written, and Gerar sends it
                // to the checker, so a rule that is too strict fails here.
                if (!exige) {
                    EXPECT_TRUE(Gerar("c100-" + modelo + "-" + std::to_string(situacao) + "-" + std::to_string(falta)));
                    continue;
                }
                ++paradas;
                EXPECT_EQ(teste::Erro([&] { dm->GerarArquivo(); }),
                          "A nota fiscal 990041 (modelo " + modelo + ", série 1) emitida em 14/03/2025 não tem o que o "
                          "registro C100 exige: " + faltas[falta] + ".\r\rComplete a nota e gere o arquivo "
                          "novamente.");
                EXPECT_FALSE(rtl::FileExists(arquivo));
            }
    // Two electronic models in two situations give 4, four models that need a participant give 4,
    // and five models that need items give 5: 13 refusals in all.
    EXPECT_EQ(paradas, 2 * 2 + 4 + 5) << "the keys of both situations, the participants and the items in force";
}

// Two purchases of April bring in products, units and participants with awkward data, and the
// lines of block 0 show what the writer keeps, pads or leaves empty.
TEST_F(GeracaoSPED, BlockZeroDeclaresWhatTheDocumentsUse) {
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The order goes from the dependent rows to those they point to: items before purchases,
    // products after their units and taxations, people before addresses and cities.
    auto limpar = [&] {
        Executar(bd, {"delete from ITCOMPRA where NUMPEDIDO between 9201 and 9203",
                      "delete from COMPRAS where NUMPEDIDO between 9201 and 9203",
                      "delete from SINTEGRA_R50M where ID_R50M between 9201 and 9203",
                      "delete from PRODUTOS_UNIDADES where PRODUTO in ('2101', '2102')",
                      "delete from PRODUTOS_TRIBUTACOES where PRODUTO in ('2101', '2102')",
                      "delete from PRODUTOS where CODIGO in ('2101', '2102')",
                      "delete from PESSOAS where CODIGO in (9201, 9202)",
                      "delete from ENDERECOS where ID in (9201, 9202)", "delete from CIDADES where CODIGO = 9201"});
    };
    struct TLimpar {
        std::function<void()> f;
        ~TLimpar() { f(); }
    } limpeza{limpar};
    limpar();
    // The inserts go the other way round, the city before its address and the address before the
    // person. The rows changed by update or insert are units and a taxation that may exist
    // already.
    Executar(bd, {
        "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 1) matching (UNIDADE)",
        "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('PC', 'PECA', 1) matching (UNIDADE)",
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, ALIQUOTA_ADREM) "
        "values (3, '1', '0', '02', 20, 1.5) matching (CODIGO)",
        // A barcode with a wrong check digit, a 7-digit NCM and a CEST of zeros.
        "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, NCM, CEST, CODIGO_BARRAS, TIPO, "
        "FORNECEDOR_CUSTO) values ('2101', 'CAFE MOIDO 500G', 1, 'UN', 1, '9999999', '0000000', '7891234567891', 0, " +
            std::to_string(mes.Fornecedor) + ")",
        "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS) values ('2101', 'CX', 12, "
        "'7891234567891')",
        "insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('2101', 'DF', 1)",
        // Single-phase fuel: the ad rem rate.
        "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, NCM, TIPO, FORNECEDOR_CUSTO) values "
        "('2102', 'GASOLINA C', 1, 'UN', 1, '27101259', 0, " + std::to_string(mes.Fornecedor) + ")",
        "insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('2102', 'DF', 3)",
        // A foreign supplier and one whose IE reads " isento ".
        "insert into CIDADES (CODIGO, CIDADE, UF, IBGE, PAIS) values (9201, 'MIAMI', 'EX', 9999999, 2496)",
        "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9201, 'OCEAN DRIVE', '1', "
        "'SOUTH BEACH', '00000-000', 9201)",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, SUFRAMA, ENDERECO) values (9201, "
        "'J', 'FLORIDA FOODS INC', '11.222.333/0001-81', '123', '123456789', 9201)",
        "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9202, 'RUA DO COMERCIO', '5', "
        "'CENTRO', '70000-000', (select first 1 CODIGO from CIDADES where UF = 'DF' and IBGE = 5300108))",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, ENDERECO) values (9202, 'J', "
        "'ATACADO ISENTO LTDA', '11.444.777/0001-61', ' isento ', 9202)",
    });
    // The coffee comes in boxes of 12 and the fuel in a unit of factor 1/3, so both need a
    // conversion line and the second has no exact decimal form.
    const TCompraCaso cafe{"", 9201, 0, nullptr, "1", "S", "0", "0",
                           {{"000", 2102, 12, "120", "120", "14.4", "2101", "CX", 12}, {"000", 2102, 12, "10", "10",
                                                                                          "1.2", "2102", "PC", 1.0 / 3}},
                           {}};
    // The second supplier sells the coffee in its own unit, which brings that supplier into the
    // file without a new unit.
    const TCompraCaso isento{"", 9202, 0, nullptr, "1", "S", "0", "0", {{"000", 2102, 12, "10", "10", "1.2", "2101",
                                                                         "UN", 1}},
                             {}};
    // 9201 is a supplier's code and a purchase's number at the same time; the two have nothing to
    // do with each other.
    GravarCompra(bd, 9201, cafe, "2025-04-05");
    GravarCompra(bd, 9202, isento, "2025-04-06");
    Periodo(2025, 4, mes.CNPJ);
    ASSERT_TRUE(dm->GerarArquivo());
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", rtl::ExtractFileName(arquivo), bytes);
    int codigo = 0;
    const std::string saida = teste::VerificarSPED(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // The country code is padded to five digits, so 2496 becomes 02496. The factor 1/3 ends at
    // 0,333333. The foreign supplier's CNPJ and registrations are in the table and still must not
    // be written.
    const std::vector<std::pair<const char*, std::string>> casos = {
        {"a foreign participant keeps name, country and address only",
         "|0150|9201|FLORIDA FOODS INC|02496||||||OCEAN DRIVE|1||SOUTH BEACH|"},
        {"an IE of isento is left empty", "|0150|9202|ATACADO ISENTO LTDA|01058|11444777000161|||5300108||RUA DO COMERCIO|5||CENTRO|"},
        {"wrong barcode, 7-digit NCM and zero CEST stay empty", "|0200|2101|CAFE MOIDO 500G|||UN|00|||||20||"},
        {"one 0220 per unit, the product's barcode kept", "|0220|CX|12|7891234567891|"},
        {"the ad rem rate of a single-phase fuel", "|0200|2102|GASOLINA C|||UN|00|27101259||||1,5||"},
        {"a factor of 1/3 to six decimals", "|0220|PC|0,333333||"},
        {"the units of the documents", "|0190|CX|CAIXA|"},
    };
    // Each line is looked for with its CR LF on both sides, so it has to match as a whole and not
    // just in part.
    for (const auto& [nome, linha] : casos) EXPECT_NE(bytes.find("\r\n" + linha + "\r\n"), std::string::npos) << nome;
    // A second line for the box without the barcode would declare the unit twice.
    EXPECT_EQ(bytes.find("|0220|CX|12||"), std::string::npos) << "the purchase's CX is the same unit";
}

// With block K on, the stock on record lists its items (all with stock at
// the period end) and the file still holds only declared codes.
TEST_F(GeracaoSPED, BlockKOnListsTheStockOnRecord) {
    // Block K needs both settings, the switch and the layout; layout 1 is the one chosen here.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    dm->SetGerarBlocoK(true);
    dm->SetLeiauteBlocoK(1);
    arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, mes.DataInicial);
    dm->SetNomeArquivo(arquivo);
    ASSERT_TRUE(dm->GerarArquivo());
    rtl::teste::GuardarAmostra("sped", "blocoK-" + rtl::ExtractFileName(arquivo), rtl::ReadFileBytes(arquivo));
    // The record set that AtualizarEstoqueEscriturado fills can still be read after the run. It
    // takes in only products with a stock above 0, so it is empty if none is found.
    EXPECT_FALSE(dm->RegistroK200.IsEmpty());
    int codigo = 0;
    const std::string saida = teste::VerificarSPED(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // A product that stands in block K alone would have to be declared in 0200 as well; 1003 is
    // looked for there.
    EXPECT_NE(rtl::ReadFileBytes(arquivo).find("|0200|1003|"), std::string::npos);
}

// Register 1601: the person an account names receives the sale's PIX and
// is a participant of the file.
TEST_F(GeracaoSPED, TheReceiverOfAnElectronicPaymentIsAParticipant) {
    // The same month is written twice with the same data, with the register and without it, so the
    // participant can only come from the option.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The payment method, the account and the method's kind are read from the sale, not assumed,
    // and the kind is kept to be put back.
    const std::string venda = std::to_string(mes.Vendas[0]);
    const std::string forma = quarv::teste::Valor(bd, "select first 1 FORMA_PAGAMENTO from VENDA_AVISTA where NUMERO = " + venda);
    const std::string conta = quarv::teste::Valor(bd, "select first 1 coalesce(CONTA, 0) from VENDA_AVISTA where NUMERO = " + venda);
    const std::string tipo = quarv::teste::Valor(bd, "select TIPO_NFCE from FORMA_PAGAMENTO where CODIGO = " + forma);
    // With an empty code the statements below would end in an unfinished where, so the test stops
    // before they are run.
    ASSERT_FALSE(forma.empty());
    auto restaurar = [&] {
        Executar(bd, {"update FORMA_PAGAMENTO set TIPO_NFCE = '" + tipo + "' where CODIGO = " + forma,
                      "delete from CONFIGURACAO where NOME = 'contas." + conta + ".pessoa'",
                      "delete from PESSOAS where CODIGO = 9401", "delete from ENDERECOS where ID = 9401"});
    };
    struct TFim {
        std::function<void()> f;
        ~TFim() { f(); }
    } fim{restaurar};
    // Kind 17 is PIX in the NFC-e's table of payments. The setting named after the account gives
    // the person who receives it, here 9401.
    Executar(bd, {"update FORMA_PAGAMENTO set TIPO_NFCE = '17' where CODIGO = " + forma,
                  "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9401, 'SETOR BANCARIO "
                  "SUL', '1', 'ASA SUL', '70070-000', (select first 1 CODIGO from CIDADES where UF = 'DF' and IBGE = "
                  "5300108))",
                  "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, ENDERECO) values (9401, 'J', "
                  "'INSTITUICAO DE PAGAMENTO SA', '11.222.333/0001-81', 9401)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('contas." + conta +
                      ".pessoa', 4, '9401') matching (NOME)"});
    dm->SetGerarRegistro1601(true);
    ASSERT_TRUE(Gerar("com-1601"));
    EXPECT_NE(rtl::ReadFileBytes(arquivo).find("|0150|9401|INSTITUICAO DE PAGAMENTO SA|"), std::string::npos);
    // The person and the setting are still in the tables; with the option off nothing names them,
    // so the 0150 has to go.
    dm->SetGerarRegistro1601(false);
    ASSERT_TRUE(Gerar("sem-1601"));
    EXPECT_EQ(rtl::ReadFileBytes(arquivo).find("|0150|9401|"), std::string::npos);
}

}  // namespace

namespace {

using quarv::teste::Executar;

// February of the fixture month with what blocks G, H, K and 1 report: a CIAP
// asset bought on January's first purchase, a production run of a finished
// product from 1002 and a card payment (operating revenue credited to the
// bank account of a payment institution). December's purchase is the stock
// of 31 December.
TEST_F(GeracaoSPED, FebruaryGivesTheInventoryTheCIAPTheProductionAndTheElectronicPayments) {
    // One February file with blocks G, H, K and 1 filled at once. The inserted rows have fixed
    // ids, mainly from 9501 on, and each expected line can be traced back to one of them.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The asset's document is January's first purchase, so its key is read from there and must
    // come back in G130.
    const std::string chave =
        quarv::teste::Valor(bd, "select CHAVE_DFE from COMPRAS where NUMPEDIDO = " + std::to_string(mes.Compras[0]));
    auto limpar = [&] {
        Executar(bd, {"delete from TRANSFORMACAO where ID between 9501 and 9503",
                      "delete from MOVIMENTO_PRODUTO where ID between 9501 and 9506",
                      "delete from PRODUTO_ATIVOIMOB where CODIGO = '1004'", "delete from PRODUTOS where CODIGO = '1004'",
                      "delete from MOVIMENTACAO_CIAP_OC where ID = 9501", "delete from APURACAO_ICMS where ID = 9501",
                      "delete from MOVCONTAS where NUMLANCTO = 9501", "delete from CONTAS where CODIGO = 9501",
                      "delete from DESPESA where DESPESA = 'VENDAS CARTAO'",
                      "delete from CONFIGURACAO where NOME = 'contas.9501.pessoa'",
                      "delete from PESSOAS where CODIGO = 9502", "delete from ENDERECOS where ID = 9502"});
    };
    // Run once before the inserts as well, since rows left by a run that broke off would clash
    // with the fixed ids.
    limpar();
    struct TFim {
        std::function<void()> f;
        ~TFim() { f(); }
    } fim{limpar};
    // In the production rows the entry is what was made and the exit what was used up: order OP-1
    // makes 5 of 1004 from 10 of 1002. The second order has production type 1 and gives K250, the
    // third has type 1 and gives K290.
    Executar(bd, {
        // The finished product (type 04), also the CIAP asset.
        "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO) values ('1004', 'CESTA "
        "BASICA', 1, 'UN', " + std::to_string(mes.Fornecedor) + ", 4)",
        "insert into PRODUTO_ATIVOIMOB (CODIGO, ID_BEM) values ('1004', 'BEM-1004')",
        "insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL, ORDEM_PRODUCAO_ID, TIPO, TIPO_PRODUCAO) values (9501, "
        "'2025-02-03', '2025-02-05', 'OP-1', 0, 0)",
        "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE) values (9501, 14, '1004', 5, 'UN')",
        "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE) values (9502, 13, '1002', 10, 'UN')",
        "insert into TRANSFORMACAO_ENTRADA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID) values (9501, 1, 9501)",
        "insert into TRANSFORMACAO_SAIDA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID, DATA, ENTRADA_ID, ENTRADA_ITEM) values "
        "(9501, 1, 9502, '2025-02-04', 9501, 1)",
        // The same product made by a third party, and a joint production.
        "insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL, ORDEM_PRODUCAO_ID, TIPO, TIPO_PRODUCAO) values (9502, "
        "'2025-02-10', '2025-02-20', 'OP-2', 0, 1)",
        "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE) values (9503, 14, '1004', 2, 'UN')",
        "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE) values (9504, 13, '1003', 4, 'UN')",
        "insert into TRANSFORMACAO_ENTRADA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID) values (9502, 1, 9503)",
        "insert into TRANSFORMACAO_SAIDA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID, DATA, ENTRADA_ID, ENTRADA_ITEM) values "
        "(9502, 1, 9504, '2025-02-12', 9502, 1)",
        "insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL, ORDEM_PRODUCAO_ID, TIPO, TIPO_PRODUCAO) values (9503, "
        "'2025-02-21', null, 'OP-3', 1, 0)",
        "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE) values (9505, 14, '1004', 1, 'UN')",
        "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE) values (9506, 13, '1002', 3, 'UN')",
        "insert into TRANSFORMACAO_ENTRADA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID) values (9503, 1, 9505)",
        "insert into TRANSFORMACAO_SAIDA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID, DATA) values (9503, 1, 9506, "
        "'2025-02-22')",
        // February's ICMS assessment with its CIAP: one asset movement with
        // an other-credit line and January's first purchase as its document.
        "insert into APURACAO_ICMS (ID, DATA_INICIAL, DATA_FINAL, TIPO_APURACAO, UF) values (9501, '2025-02-01', "
        "'2025-02-28', 0, 'DF')",
        "insert into APURACAO_CIAP (ID, SALDO_ANTERIOR, VALOR_PARCELAS, VALOR_SAIDAS_TRIBEXP, VALOR_TOTAL_SAIDAS, INDICE, "
        "VALOR_ICMS, OUTROS_CREDITOS) values (9501, 480, 10, 900, 1000, 0.9, 9, 9)",
        "insert into MOVIMENTACAO_CIAP (ID, CODIGO_BEM, DATA, TIPO, VALOR_ICMS_OP, VALOR_ICMS_ST, VALOR_ICMS_FRETE, "
        "VALOR_ICMS_DIFERENCIAL, NUM_PARCELA, VALOR_PARCELA) values (9501, '1004', '2025-02-10', 'IM', 480, 0, 0, 0, 1, "
        "10)",
        "insert into MOVIMENTACAO_CIAP_OC (ID, CODIGO_BEM, TIPO, ITEM, DATA_INICIAL, DATA_FINAL, NUM_PARCELA, "
        "VALOR_PARCELA, VALOR_SAIDAS_OC, VALOR_TOTAL_SAIDAS, INDICE, VALOR_ICMS) values (9501, '1004', 'IM', 1, "
        "'2025-02-01', '2025-02-28', 1, 10, 900, 1000, 0.9, 9)",
        "insert into MOVIMENTACAO_CIAP_DF (ID, CODIGO_BEM, TIPO, EMISSAO, COD_PARTICIPANTE, MODELO, SERIE, NUMERO, "
        "CHAVE_NFE_CTE, ITEM, CODIGO_ITEM) values (9501, '1004', 'IM', 1, " + std::to_string(mes.Fornecedor) +
            ", '55', '1', 3101, '" + chave + "', 1, '1001')",
        // The card operator's deposit of the month's card sales.
        "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9502, 'SETOR BANCARIO SUL', '2', "
        "'ASA SUL', '70070-000', (select first 1 CODIGO from CIDADES where UF = 'DF' and IBGE = 5300108))",
        "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, ENDERECO) values (9502, 'J', "
        "'CREDENCIADORA DE CARTOES SA', '11.222.333/0001-81', 9502)",
        "insert into CONTAS (CODIGO, TIPO, DESCRICAO, CODIGO_INSTITUICAO) values (9501, 'B', 'CONTA CARTOES', 9502)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('contas.9501.pessoa', 4, '9502') matching (NOME)",
        "insert into DESPESA (DESPESA, DESPESA_OPERACIONAL) values ('VENDAS CARTAO', 1)",
        "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, DESPESA, VALOR, TIPOLANCTO) values (9501, '2025-02-14', "
        "9501, 'VENDAS CARTAO', 250, 'LD')",
    });
    dm->SetDataInicial(EncodeDate(2025, 2, 1));
    dm->SetDataFinal(EncodeDate(2025, 2, 28));
    dm->SetGerarBlocoK(true);
    dm->SetLeiauteBlocoK(1);
    // The deposit of 250 shows in 1601 only with this option on.
    dm->SetGerarRegistro1601(true);
    // And a monthly inventory taken for a change of taxation: with H020.
    dm->SetGerarInventario(true);
    // Type 0 asks for the inventory of the period's last day. In February AtualizarInventario adds
    // the one of 31 December, so this file has two.
    dm->SetTipoInventario(0);
    dm->SetMotivoInventario("02");
    arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, EncodeDate(2025, 2, 1));
    dm->SetNomeArquivo(arquivo);
    ASSERT_TRUE(dm->GerarArquivo());
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", rtl::ExtractFileName(arquivo), bytes);
    int codigo = 0;
    const std::string saida = teste::VerificarSPED(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const std::string fornecedor = std::to_string(mes.Fornecedor);
    // Each pair has a name for the failure message and the beginning of a line. OP-3 has no final
    // date, so its K290 has an empty field and its product the quantity 0. In G110 the 9 is 10 ×
    // 0,9.
    const std::pair<const char*, std::string> linhas[] = {
        {"year-end inventory", "|H005|31122024|"},
        {"December's purchase in stock", "|H010|1001|UN|"},
        {"the production order", "|K230|03022025|05022025|OP-1|1004|5|"},
        {"what it consumed", "|K235|04022025|1002|10||"},
        {"made by a third party", "|K250|20022025|1004|2|"},
        {"with its input", "|K255|12022025|1003|4||"},
        {"the joint production, still open", "|K290|21022025||OP-3|"},
        {"its product (not finished in the month)", "|K291|1004|0|"},
        {"its input", "|K292|1002|3|"},
        {"the CIAP totals: index 900 / 1000, appropriated 10 × 0.9, its other credit",
         "|G110|01022025|28022025|480|10|900|1000|0,9|9|9|"},
        {"the asset movement", "|G125|BEM-1004|10022025|IM|480|0|0|0|001|10|"},
        {"its other credit", "|G126|01022025|28022025|1|10|900|1000|0,9|9|"},
        {"its document", "|G130|1|" + fornecedor + "|55|1|000003101|" + chave + "|10022025||"},
        {"the document's item", "|G140|1|1001|100|UN|480|0|0|0|"},
        {"the groups of block 1", "|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"},
        {"the card receipts", "|1601|9502||0|0|250|"},
    };
    // The CR LF in front ties the text to the start of a line; the end is left open, as some lines
    // go on with fields not looked at here.
    for (const auto& [nome, linha] : linhas) EXPECT_NE(bytes.find("\r\n" + linha), std::string::npos) << nome;
    // The checker refuses a G110 that does not follow from its G125 and G126.
    {
        std::string errado = bytes;
        const std::string g110 = "|G110|01022025|28022025|480|10|900|1000|0,9|9|9|";
        // The index, the credit and the other credits are all changed, but two complaints are
        // looked for: 900 / 1000 is 0.9000, and the G126 add up to 9.00.
        errado.replace(errado.find(g110), g110.size(), "|G110|01022025|28022025|480|10|900|1000|0,1235|1,23|0|");
        rtl::WriteFileBytes(pasta + "/errado.txt", errado);
        const std::string queixa = teste::VerificarSPED(pasta + "/errado.txt", codigo);
        for (const char* q : {"G110 IND_PER_SAI 0,1235 mas 900 / 1000 dá 0.9000",
                              "G110 SOM_ICMS_OC 0 mas os G126 somam 9.00"})
            EXPECT_NE(queixa.find(q), std::string::npos) << q << "\n" << queixa;
        rtl::DeleteFile(pasta + "/errado.txt");
    }
    EXPECT_NE(bytes.find("\r\n|K200|28022025|"), std::string::npos);
    EXPECT_NE(bytes.find("|0150|9502|CREDENCIADORA DE CARTOES SA|"), std::string::npos) << "1601 names a participant";
    // The H005 totals only the items it lists: the ten 1001 of December at
    // their replacement cost, 17,50 less the credits of its ICMS (12 %), PIS
    // (1,65 %) and COFINS (7,6 %).
    const size_t h005 = bytes.find("|H005|31122024|");
    ASSERT_NE(h005, std::string::npos);
    // The credits take 12 + 1,65 + 7,6 = 21,25 % off, which leaves 78,75 %. Of 17,50 that is
    // 13,78125, and ten of them are 137,81.
    EXPECT_EQ(bytes.substr(h005, bytes.find("\r\n", h005) - h005), "|H005|31122024|137,81|01|");
    // The search starts at the year-end inventory, so finding the period's one also proves that it
    // comes after it.
    const size_t mensal = bytes.find("|H005|28022025|", h005);
    ASSERT_NE(mensal, std::string::npos) << "the period inventory follows the year-end one";
    EXPECT_NE(bytes.find("|02|\r\n|H010|", mensal), std::string::npos);
    // Cut at H990, so that the counts below cover the period's inventory alone.
    const std::string periodo = bytes.substr(mensal, bytes.find("|H990|") - mensal);
    size_t h010 = 0, h020 = 0;
    // The place moves on by one after each match, so the loop goes to the next item and ends when
    // none is left.
    for (size_t p = 0; (p = periodo.find("|H010|", p)) != std::string::npos; ++p) ++h010;
    for (size_t p = 0; (p = periodo.find("|H020|", p)) != std::string::npos; ++p) ++h020;
    // Zero items would make the next comparison true without proving anything.
    EXPECT_GT(h010, 0u);
    EXPECT_EQ(h020, h010) << "each item of an inventory for another reason has its ICMS";
    // The first H020 after the year-end inventory is also the first one after the period's, so
    // there is none between the two.
    EXPECT_EQ(bytes.find("|H020|", h005), bytes.find("|H020|", mensal)) << "none in the year-end inventory";

    // The simplified layout lists the orders without their inputs; the one
    // restricted to the stock stops at K280.
    for (int leiaute : {0, 2}) {
        // Layout 1 was covered above, so the other two are written here with the same data.
        dm->SetLeiauteBlocoK(leiaute);
        ASSERT_TRUE(Gerar("blocoK-leiaute-" + std::to_string(leiaute)));
        const std::string k = rtl::ReadFileBytes(arquivo);
        // Being there has to agree with the layout being 0: these registers are expected in layout
        // 0 and refused in layout 2 by the same comparison.
        for (const char* r : {"K230", "K250", "K290", "K291"})
            EXPECT_EQ(k.find(std::string("\r\n|") + r + "|") != std::string::npos, leiaute == 0) << leiaute << " " << r;
        // The inputs are absent from both layouts, the simplified and the restricted one, while
        // K200 stays in both.
        for (const char* r : {"K235", "K255", "K292"})
            EXPECT_EQ(k.find(std::string("\r\n|") + r + "|"), std::string::npos) << leiaute << " " << r;
        EXPECT_NE(k.find("\r\n|K200|"), std::string::npos);
        EXPECT_NE(k.find("\r\n|K010|" + std::to_string(leiaute) + "|"), std::string::npos);
    }
}

// No fixture is needed: the function works from its arguments alone, without database or file.
TEST(SPEDInventario, TheICMSOfAnItemTakesTheEarlierRateForTaxPaidBefore) {
    const struct {
        const char* cst;
        double aliquota, anterior;
        const char* valor;
    } casos[] = {{"000", 18, 12, "18"}, {"060", 18, 12, "12"}, {"160", 18, 0, "0"}, {"020", 7.5, 12, "7,5"}};
    // On a base of 100 the result is the rate that was used. CST 060 takes the earlier 12 and not
    // 18, and 160 takes an earlier rate of 0, so the last two digits decide and not the first. CST
    // 020 stays with its present 7,5.
    for (const auto& c : casos)
        EXPECT_EQ(rtl::CurrToStr(ValorICMSInventario(c.cst, rtl::Currency(100), c.aliquota, c.anterior)), c.valor)
            << c.cst;
    // 17 % of 33.33 is 5.6661, which has to come out as 5.67; a value cut off at two decimals
    // would be 5.66.
    EXPECT_EQ(ValorICMSInventario("000", rtl::Currency::FromDouble(33.33), 17, 0), rtl::Currency::FromDouble(5.67))
        << "to the cent, halves away from zero (5.6661)";
}

}  // namespace

namespace {

// An export declaration endorsed in the month: one 1100 per registration,
// each followed by its own direct-export documents; the country without its
// check digit.
TEST_F(GeracaoSPED, TheExportDeclarationsOfTheMonthGiveBlockOnesExports) {
    // One declaration holds two registrations and each of them one document. The document is the
    // same note both times, told apart by its item.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // The key is that of January's first issued note, so the export refers to a document the file
    // declares too.
    const std::string chave =
        quarv::teste::Valor(bd, "select NFE_CHAVE from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(mes.Notas[0]));
    // Deleting the declaration's own row is the whole cleanup of this test, before and after it.
    auto limpar = [&] { quarv::teste::Executar(bd, {"delete from DECLARACAO_EXPORTACAO where ID = 9801"}); };
    limpar();
    struct TFim {
        std::function<void()> f;
        ~TFim() { f(); }
    } fim{limpar};
    // The declaration goes in first, then its registrations, then the documents, which name the
    // registration by RE_ITEM. Products 1001 and 1002 show later which document belongs to which.
    quarv::teste::Executar(bd, {
        "insert into DECLARACAO_EXPORTACAO (ID, TIPO, NUMERO, DATA, NATUREZA, DATA_AVERBACAO, PAIS) values (9801, 0, "
        "'2500000001', '2025-01-12', 0, '2025-01-25', 1058)",
        "insert into DECLARACAO_EXPORTACAO_RE (ID, ITEM, NUMERO, DATA, NUMERO_CHC, DATA_CHC, TIPO_CHC) values (9801, 1, "
        "'250000000001', '2025-01-12', 'BL-1', '2025-01-14', '01')",
        "insert into DECLARACAO_EXPORTACAO_RE (ID, ITEM, NUMERO, DATA, NUMERO_CHC, DATA_CHC, TIPO_CHC) values (9801, 2, "
        "'250000000002', '2025-01-13', 'BL-2', '2025-01-15', '01')",
        "insert into DECLARACAO_EXPORTACAO_DF (ID, RE_ITEM, ITEM, DFE_CHAVE, MODELO, SERIE, NUMERO, DATA_EMISSAO, "
        "COD_ITEM) values (9801, 1, 1, '" + chave + "', '55', '1', 1, '2025-01-10', '1001')",
        "insert into DECLARACAO_EXPORTACAO_DF (ID, RE_ITEM, ITEM, DFE_CHAVE, MODELO, SERIE, NUMERO, DATA_EMISSAO, "
        "COD_ITEM) values (9801, 2, 1, '" + chave + "', '55', '1', 1, '2025-01-10', '1002')",
    });
    arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, mes.DataInicial);
    dm->SetNomeArquivo(arquivo);
    ASSERT_TRUE(Gerar("exportacao"));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    // The endorsement date, 25/01/2025, lies in the month, which is what HaDeclaracoesExportacao
    // asks about; that turns the first flag of 1010 to S.
    EXPECT_NE(bytes.find("\r\n|1010|S|N|N|N|N|N|N|N|N|N|N|N|N|\r\n"), std::string::npos);
    const size_t primeiro = bytes.find("\r\n|1100|");
    ASSERT_NE(primeiro, std::string::npos);
    // From the first 1100 to the closing line of the block, so the searches below cannot match a
    // line of another block.
    const std::string bloco = bytes.substr(primeiro, bytes.find("|1990|") - primeiro);
    // The country 1058 is written as 105. The text runs on into 1105, so the document has to
    // follow its own registration directly.
    EXPECT_NE(bloco.find("|1100|0|2500000001|12012025|0|250000000001|12012025|BL-1|14012025|25012025|01|105|\r\n|1105|55|1|"),
              std::string::npos)
        << bloco;
    EXPECT_NE(bloco.find("|" + chave + "|10012025|1001|"), std::string::npos) << bloco;
    // The declaration's number and date are repeated in the second 1100, with the second
    // registration's number.
    EXPECT_NE(bloco.find("|1100|0|2500000001|12012025|0|250000000002|"), std::string::npos);
    EXPECT_NE(bloco.find("|10012025|1002|"), std::string::npos) << "the second registration's own document";
}

// The last check of the whole file holds the rules the checker holds. Each
// case spoils the data the fixture month is made from where no block writer
// looks: the writer stops naming the register and what disagrees, and writes
// nothing; the same month written with that check off is a file the checker
// refuses for the same register. The sound month passes both.
namespace {
// The statements that give a spoiled month its data back, run when the
// case ends however it ends.
struct TRestaurarAoSair {
    // Both members are references, so the database and the list of statements have to outlive the
    // guard.
    db::TIBDatabase& bd;
    const std::vector<std::string>& sql;
    // Runs on each way out of the case, a failed assertion included, so the next case starts from
    // the month as it was.
    ~TRestaurarAoSair() { teste::Executar(bd, sql); }
};
}  // namespace

// Each case goes through three stages: spoil the data, see the writer refuse it, then write it
// anyway and see the checker refuse it with the same words.
TEST_F(GeracaoSPED, DataThatBreakTheLayoutsRulesStopTheFileNamingTheRegister) {
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, mes.DataInicial);
    dm->SetNomeArquivo(arquivo);
    const std::string cupom = "IMPFISCAL_ID = " + std::to_string(mes.ImpFiscal) + " and COO = 101";
    const std::string cte = "ID = " + std::to_string(mes.CTeEmitido);
    const std::string ipi = "DATA_INICIAL = '2025-01-01' and DATA_FINAL = '2025-01-31'";
    // The IPI case adds 7 and takes it off again by the dates alone, so exactly one assessment
    // must match them.
    ASSERT_EQ(teste::Valor(bd, "select count(*) from APURACAO_IPI where " + ipi), "1");
    const std::string finalidade = teste::Valor(bd, "select CTE_FINALIDADE from CONHECIMENTO where " + cte);
    // The old value goes back between quotes. An empty one would restore something other than what
    // was read, so the test ends here instead.
    ASSERT_FALSE(finalidade.empty());
    const std::string cliente = "CODIGO = " + std::to_string(mes.ClienteGO);
    const std::string ie = teste::Valor(bd, "select RG_IE from PESSOAS where " + cliente);
    ASSERT_FALSE(ie.empty());
    const std::string descricao = teste::Valor(bd, "select DESCRICAO from PRODUTOS where CODIGO = '1001'");
    ASSERT_FALSE(descricao.empty());
    // The rule is kept once per case and looked for in both answers, which is what proves that the
    // writer and the checker agree.
    struct TCaso {
        const char* Nome;
        std::vector<std::string> Estragar, Restaurar;
        std::string Regra;   // the fault, as the writer and the checker name it
    };
    // The CPF has the right length and wrong check digits, the registration has 15 digits for a
    // limit of 14, and the description gets a bare LF, which breaks its 0200 in two. The IPI case
    // names just the field, as the figures depend on the month.
    const TCaso casos[] = {
        // A coupon's buyer with a CPF whose check digits are wrong (an old
        // import's): C460's CPF_CNPJ.
        {"cpf-do-cupom", {"update CUPOM_FISCAL set CPFCNPJ_DESTINATARIO = '123.456.789-00' where " + cupom},
         {"update CUPOM_FISCAL set CPFCNPJ_DESTINATARIO = null where " + cupom},
         "C460 campo 9 '12345678900' não é CPF nem CNPJ válido"},
        // The issued CT-e without its kind: D100's TP_CT-e.
        {"cte-sem-tipo", {"update CONHECIMENTO set CTE_FINALIDADE = null where " + cte},
         {"update CONHECIMENTO set CTE_FINALIDADE = '" + finalidade + "' where " + cte}, "D100 de CT-e sem TP_CT-e"},
        // A client's state registration of 15 characters (the register takes
        // 20): 0150's IE, of at most 14.
        {"ie-longa", {"update PESSOAS set RG_IE = '109876547000001' where " + cliente},
         {"update PESSOAS set RG_IE = '" + ie + "' where " + cliente}, "0150 campo 7 IE: 15 caracteres, máximo 14"},
        // A product's description of two lines (pasted into the register):
        // 0200 would be two lines of the file.
        {"descricao-em-duas-linhas",
         {"update PRODUTOS set DESCRICAO = DESCRICAO || ascii_char(10) || 'TIPO 1' where CODIGO = '1001'"},
         {"update PRODUTOS set DESCRICAO = '" + descricao + "' where CODIGO = '1001'"},
         "quebra de linha que não é CR LF"},
        // The saved IPI assessment whose debits are no longer its lines': E520
        // against its E510.
        {"ipi", {"update APURACAO_IPI set TOTAL_DEBITOS = TOTAL_DEBITOS + 7 where " + ipi},
         {"update APURACAO_IPI set TOTAL_DEBITOS = TOTAL_DEBITOS - 7 where " + ipi},
         "E520 VL_DEB_IPI"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        teste::Executar(bd, caso.Estragar);
        // The guard follows the spoiling and lasts for this pass of the loop. The statements it
        // refers to belong to the table of cases, which outlives it.
        const TRestaurarAoSair restaurar{bd, caso.Restaurar};
        rtl::DeleteFile(arquivo);
        // Set in each case, since the second half of the case turns the check off.
        dm->SetConferirConteudo(true);
        try {
            dm->GerarArquivo();
            ADD_FAILURE() << "no error";
        } catch (const spedfiscal::EConteudoSPED& e) {
            // The message begins with the month and the statement that nothing was written, then
            // gives a line of the file with what contradicts the layout.
            EXPECT_EQ(e.Message().rfind("O SPED Fiscal de 01/2025 não foi gravado: os registros abaixo contradizem o "
                                        "leiaute.\r\rlinha ", 0), 0u) << e.Message();
            EXPECT_NE(e.Message().find(": " + caso.Regra), std::string::npos) << e.Message();
        }
        EXPECT_FALSE(rtl::FileExists(arquivo));
        // Written all the same, the checker refuses it for that register.
        dm->SetConferirConteudo(false);
        ASSERT_TRUE(dm->GerarArquivo());
        rtl::teste::GuardarAmostraArquivo("sped", std::string("recusado-") + caso.Nome + "-" +
                                                      rtl::ExtractFileName(arquivo), arquivo);
        int codigo = 0;
        const std::string saida = teste::VerificarSPED(arquivo, codigo);
        // Refused by the checker too, so the writer's check is not stricter than the checker for
        // this fault.
        EXPECT_NE(codigo, 0);
        EXPECT_NE(saida.find(": " + caso.Regra), std::string::npos) << saida;
        // The refused file is deleted because TearDown would send it to the checker and fail the
        // test.
        rtl::DeleteFile(arquivo);
        dm->SetConferirConteudo(true);
    }
    // Restored, the month is written again and the checker accepts it.
    ASSERT_TRUE(Gerar("conferido"));
}

// The layout holds a participant's or a buyer's CNPJ in 14 digits: a
// client or a coupon's buyer of a CNPJ of the alphanumeric form stops the
// file naming the register, the field and whose it is, and no file is
// written; its digits alone (another document) are never written in its
// place.
TEST_F(GeracaoSPED, AnAlphanumericCnpjStopsTheFileNamingItsRegister) {
    // The rule is tested in two places: a participant's register and the buyer of a coupon, whose
    // number comes from another table.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, mes.DataInicial);
    dm->SetNomeArquivo(arquivo);
    const std::string cliente = "CODIGO = " + std::to_string(mes.ClienteGO);
    const std::string cupom = "IMPFISCAL_ID = " + std::to_string(mes.ImpFiscal) + " and COO = 101";
    // The number in use is read first, so the client gets its own back afterwards.
    const std::string documento = teste::Valor(bd, "select CPF_CNPJ from PESSOAS where " + cliente);
    // The client must be a company, or the value put in would be judged as a CPF.
    ASSERT_EQ(teste::Valor(bd, "select TIPO_PESSOA from PESSOAS where " + cliente), "J");
    // Each expected text begins with the number as it was typed, then names the register and the
    // person or field. The client's name is read from the table, so the text follows the data.
    const struct {
        const char* nome;
        std::vector<std::string> estragar, restaurar;
        std::string esperado;
    } casos[] = {
        {"participante", {"update PESSOAS set CPF_CNPJ = '12.ABC.345/01DE-35' where " + cliente},
         {"update PESSOAS set CPF_CNPJ = '" + documento + "' where " + cliente},
         "O CNPJ 12.ABC.345/01DE-35 (0150: Participante " + std::to_string(mes.ClienteGO) + " - " +
             teste::Valor(bd, "select NOME_RAZAOSOCIAL from PESSOAS where " + cliente) + ") é alfanumérico"},
        {"comprador-do-cupom", {"update CUPOM_FISCAL set CPFCNPJ_DESTINATARIO = '12.ABC.345/01DE-35' where " + cupom},
         {"update CUPOM_FISCAL set CPFCNPJ_DESTINATARIO = null where " + cupom},
         "O CNPJ 12.ABC.345/01DE-35 (C460: CPF/CNPJ do adquirente) é alfanumérico"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        teste::Executar(bd, caso.estragar);
        // Restores the number at the end of this pass, so the second case is not stopped by the
        // first one's client.
        const TRestaurarAoSair restaurar{bd, caso.restaurar};
        rtl::DeleteFile(arquivo);
        try {
            dm->GerarArquivo();
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            // The message has to begin with the expected text; the sentence about digits is looked
            // for separately because other words stand between them.
            EXPECT_EQ(e.Message().rfind(caso.esperado, 0), 0u) << e.Message();
            EXPECT_NE(e.Message().find("o leiaute do SPED Fiscal só admite CPF/CNPJ de dígitos"), std::string::npos)
                << e.Message();
        }
        EXPECT_FALSE(rtl::FileExists(arquivo));
    }
    // With both numbers back the month is written again, which proves that the restoring worked
    // and that the numbers alone were the cause.
    ASSERT_TRUE(Gerar("conferido-depois-do-cnpj-alfanumerico"));
}

// The writer's rules of the contents are the checker's: the fixture month's
// file spoiled at random (a field's value changed or emptied, a line
// dropped or repeated), each spoiled file refused by both or by neither.
// QUARV_SEMENTE gives another seed (the failing one is printed).
TEST_F(GeracaoSPED, TheWritersRulesAndTheCheckerJudgeSpoiledFilesAlike) {
    // The two sets of rules are compared with each other rather than with fixed answers, so the
    // test needs no list of which change is a fault.
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    arquivo = pasta + "/" + NomeArquivoSPEDFiscal(mes.CNPJ, mes.DataInicial);
    dm->SetNomeArquivo(arquivo);
    ASSERT_TRUE(Gerar("sorteio"));
    // Splitting at CR LF gives one more, empty, piece after the last line; the check below makes
    // sure of it, and it is left out when the lines are handed on.
    const std::vector<std::string> linhas = rtl::SplitString(rtl::ReadFileBytes(arquivo), "\r\n");
    ASSERT_GT(linhas.size(), 100u);
    ASSERT_TRUE(linhas.back().empty());
    const std::string pastaSorteio = pasta + "/sorteio";
    ASSERT_TRUE(rtl::ForceDirectories(pastaSorteio));
    // Half the changes fall in the documents and the assessments (blocks C
    // to H), where the rules meet one another.
    std::vector<size_t> documentos;
    // A register's line begins with a bar, so its block is the letter at place 1. The size is
    // looked at first because the last piece is empty.
    for (size_t k = 0; k < linhas.size(); ++k)
        if (linhas[k].size() > 1 && std::string("CDEGH").find(linhas[k][1]) != std::string::npos)
            documentos.push_back(k);
    // Guards the choice below: with too few such lines the changes would fall on the same ones
    // again and again.
    ASSERT_GT(documentos.size(), 20u);
    const std::string nome = rtl::ExtractFileName(arquivo);
    // The values are put in place of a field's own: an empty one, zero, a negative, too many
    // decimals, a number with a letter, a date and the date 31/02/2025, which does not exist.
    const int recusados = teste::JulgarEstragosAoAcaso(
        std::vector<std::string>(linhas.begin(), linhas.end() - 1), documentos,
        {"", "0", "1", "-1", "1,5", "12,345", "99999", "1A", "01012025", "31022025"}, pastaSorteio + "/" + nome,
        teste::VerificarSPED, [](const std::vector<std::string>& l) {
            // The writer's rules get the lines in memory with the name of the file, while the
            // checker reads the spoiled file from the disk.
            return spedfiscal::RegrasDoConteudoSPEDFiscal(l, "SPEDFISCAL_12345678000195_202501.txt");
        });
    // Two judges that accept everything would agree as well, so a fair number of refusals is
    // needed for the agreement to mean something.
    EXPECT_GT(recusados, 10) << "the spoiled files are mostly refused";
    rtl::DeleteTree(pastaSorteio);
}

}  // namespace
