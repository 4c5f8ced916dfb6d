// The exports for the accountant on the fixture month (MesFiscalTeste.h).
#include "business/declarations/ExportarDados.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "business/declarations/ConfigDominioDados.h"
#include "business/declarations/LayoutSCI.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/invoices/issuing/CartaCorrecaoDados.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/finance/PagarDados.h"
#include "business/finance/ReceberDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Smtp.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Zip.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

// A copy of a file written for an outside party, under both sample areas.
void Amostra(const std::string& nome, const std::string& caminho) {
    rtl::teste::GuardarAmostraArquivo("exportacao", nome, caminho);
    rtl::teste::GuardarAmostraArquivo("contabil", nome, caminho);
}

// A missing file reads as empty text, so an expectation on its content fails and prints what it
// got.
std::string LerArquivo(const std::string& caminho) {
    return rtl::FileExists(caminho) ? rtl::ReadFileBytes(caminho) : std::string();
}

// The month with one payment of the second purchase's first instalment and
// one receipt of the GO sale's first instalment, entered through payables and
// receivables, and the Domínio settings of their people, accounts and model.
class ExportacaoDominio : public ui::UiTest {
protected:
    // Static because googletest builds a new fixture object for each test while the database stays
    // the same. Without it the second test would enter another payment and another receipt, and
    // the single 5100 and 5200 lines expected below would double.
    static inline bool lancados = false;
    void SetUp() override {
        ui::UiTest::SetUp();
        mes = &teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        // The exports query the registered main database and ignore the connection they are
        // handed, so the fixture base has to be registered before any of them runs.
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-dominio-");
        // Usuario is global to the program; the copy kept here goes back in TearDown, so that
        // later tests don't run as this user.
        usuarioAntes = Usuario;
        Usuario.Codigo = 501;
        Usuario.Master = 1;
        if (!lancados) {
            Lancar();
            lancados = true;
        }
        // Runs before each test, not once like Lancar, because the tests below delete or null
        // these very values. "matching (NOME)" lets the statements run again over existing rows.
        // The template of 5110 ends in [X], a name that is no column, and the one of 5210 is
        // deleted so that its default comes into play.
        Executar(*bd, {"update TIPO_DF set CODIGO_DOMINIO = 36 where CODIGO = '55'",
                       "update CONTAS set CODIGO_CONTABIL = 5 where CODIGO = 99999",
                       "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                       "('exportar.dominio.conta_contabil_fornecedor." + std::to_string(mes->Fornecedor) +
                           "', 4, '2101', '') matching (NOME)",
                       "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                       "('exportar.dominio.conta_contabil_cliente." + std::to_string(mes->ClienteGO) +
                           "', 4, '1120', '') matching (NOME)",
                       "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                       "('exportar.dominio.reg_5110.historico', 4, 'Pagto NF [NOTAFISCAL] - [NOME_FORNECEDOR] [X]', "
                       "'0') matching (NOME)",
                       "delete from CONFIGURACAO where NOME = 'exportar.dominio.reg_5210.historico'"});
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        LiberarParametros();
        RegistrarBancoPrincipal({});
        // The folder goes with whatever the test wrote in it, the spoiled copies included.
        rtl::DeleteTree(pasta);
        ui::UiTest::TearDown();
    }
    void Lancar() {
        {
            auto dm = teste::NovoModulo<TDMPagar>(*bd);
            // The lowest ID of the purchase's payables is taken as its first instalment, the one
            // whose due date the file is expected to show.
            const std::string id = Valor(*bd, "select min(ID) from PAGAR where COMPRA = " + std::to_string(mes->Compras[1]));
            ASSERT_TRUE(dm->Localizar("ID", id));
            dm->Alterar();
            dm->TabelaDetalhe.Append();
            // The payment date, 21 January, differs from the due date, 7 February, so a record
            // with the two swapped would not match the expected line.
            dm->TabelaDetalhe.FieldByName("DATAPAGTO")->SetAsDateTime(EncodeDate(2025, 1, 21));
            dm->TabelaDetalhe.FieldByName("VALORPAGO")->SetAsCurrency(Currency::FromDouble(1182.5));
            dm->TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            dm->TabelaDetalhe.Post();
            ASSERT_TRUE(dm->Gravar());
        }
        {
            auto dm = teste::NovoModulo<TDMReceber>(*bd);
            // Same choice as for the payable: the lowest NUMDOC of the sale stands for its first
            // instalment. The module of the payment has already been destroyed at the brace above.
            const std::string numdoc = Valor(*bd, "select min(NUMDOC) from RECEBER where NUMFATURA = " +
                                                      std::to_string(mes->Vendas[1]));
            ASSERT_TRUE(dm->Localizar("NUMDOC", numdoc));
            dm->Alterar();
            dm->TabelaDetalhe.Append();
            dm->TabelaDetalhe.FieldByName("DATAREC")->SetAsDateTime(EncodeDate(2025, 1, 28));
            dm->TabelaDetalhe.FieldByName("VALORREC")->SetAsCurrency(Currency(793));
            dm->TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            dm->TabelaDetalhe.Post();
            ASSERT_TRUE(dm->Gravar());
        }
    }
    // Goes straight to the writing step, so the tests that use it need no expected dialog for the
    // folder or for the success message.
    std::string Exportar() { return TDMExportar::GerarArquivoDominio(pasta, mes->DataInicial, mes->DataFinal); }
    // The message of the export's error, and that no file was left.
    std::string Erro() {
        try {
            Exportar();
        } catch (const rtl::Exception& e) {
            // Checked inside the handler, while the folder is still as the failed export left it.
            // The folder is new for each test, so any file found would come from this run.
            EXPECT_TRUE(rtl::FindFiles(pasta).empty());
            return e.what();
        }
        // A text that equals no expected message: a test that waited for an error fails showing
        // that the export went through.
        return "(exported)";
    }
    const teste::TMesFiscal* mes = nullptr;
    db::TIBDatabase* bd = nullptr;
    std::string pasta;
    TUsuario usuarioAntes;
};

// The month's payment and receipt with their amounts, dates and accounts,
// accepted by the checker, which refuses a copy spoiled against each of its
// rules naming the line; a note in edition (its receipt is no receipt of an
// issued note) gives no 5200.
TEST_F(ExportacaoDominio, ThePaymentAndTheReceiptOfTheMonth) {
    // Dialogs are announced before the call that opens them. The folder exists already, so the
    // question about creating it is not expected and only the success message is.
    dialogs->ExpectMessage("Arquivo gerado com sucesso no caminho " + pasta +
                               "/DOMINIO_LC_12345678000195_20250101_20250131.txt",
                           ui::mrOk);
    TDMExportar::ExportarDominio(bd, pasta, mes->DataInicial, mes->DataFinal);
    const std::string arquivo = pasta + "/DOMINIO_LC_12345678000195_20250101_20250131.txt";
    const std::string texto = LerArquivo(arquivo);
    Amostra("DOMINIO_LC.txt", arquivo);
    // Every line ends in CR LF, so splitting yields one empty piece after the last: five records
    // give six pieces.
    const auto linhas = rtl::SplitString(texto, "\r\n");
    ASSERT_EQ(linhas.size(), 6u) << texto;   // 5 lines and the empty text after the last CR LF
    EXPECT_EQ(linhas[0], "|0000|12345678000195|");
    // The second purchase's first instalment, due 07/02, paid 1.182,50 on
    // 21/01 from the cash account (5) to the supplier's (2101).
    EXPECT_EQ(linhas[1], "|5100|36|1||3102|07/02/2025|21/01/2025|1182,5|0|0|0|0|0|0|0|0|0|0|");
    // Only the start is compared because the supplier's name, which follows the dash, belongs to
    // the fixture month. The text up to there proves that [NOTAFISCAL] was replaced by 3102.
    EXPECT_TRUE(linhas[2].starts_with("|5110|21/01/2025|2101|5|1182,5||Pagto NF 3102 - ")) << linhas[2];
    EXPECT_NE(linhas[2].find(" *|"), std::string::npos) << "an unknown column gives *: " << linhas[2];
    // The GO sale's first instalment, due 15/02, 793,00 received on 28/01
    // into the cash account (5) from the client's (1120).
    EXPECT_EQ(linhas[3], "|5200|36|1||2|15/02/2025|28/01/2025|793|0|0|0|0|0|0|0|0|0|0|0|0|0|");
    EXPECT_TRUE(linhas[4].starts_with("|5210|28/01/2025|5|1120|793||")) << linhas[4];
    // SetUp deleted this setting, so the row found now was put there by the export when it read
    // the template.
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'exportar.dominio.reg_5210.historico'"),
              "[HISTORICO]") << "the default template is stored";

    // Runs the Python checker on a file against the table of the layout. Its output is returned
    // and its exit code goes to codigo, which each call overwrites.
    auto verificar = [](const std::string& caminho, int& codigo) {
        return teste::ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR
                                      "/tools/verificar_dominio.py '" + caminho +
                                      "' " QUARV_DECLARATIONS_DIR "/data/DominioC.tsv",
                                      codigo);
    };
    int codigo = 0;
    const std::string saida = verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // One record of each kind, which is what one payment and one receipt must give.
    EXPECT_EQ(saida, "0000=1 5100=1 5110=1 5200=1 5210=1\n");
    // Returns the whole text with one piece of one line exchanged, leaving texto untouched so that
    // each spoiled copy has a single error. The line index counts from 0, while the checker's
    // messages count from 1: linhas[4] is "linha 5".
    auto trocar = [&](size_t linha, const std::string& de, const std::string& para) {
        std::string t = texto;
        const size_t i = t.find(linhas[linha]);
        std::string l = linhas[linha];
        EXPECT_NE(l.find(de), std::string::npos) << l;
        l.replace(l.find(de), de.size(), para);
        return t.replace(i, linhas[linha].size(), l);
    };
    const struct {
        const char* regra;
        std::string texto, falta;
    } estragados[] = {
        {"an entry apart from its payment", trocar(2, "|1182,5|", "|1128,5|"), "linha 2: 5100 de 1182.50, os seus 5110 somam 1128.50"},
        {"an entry on another day", trocar(4, "|28/01/2025|", "|29/01/2025|"), "linha 5: 5210 de 29/01/2025, o 5200 da linha 4 é de 28/01/2025"},
        {"an entry without its account", trocar(4, "|5|1120|", "||1120|"), "linha 5: 5210 com conta de débito ''"},
        {"an entry without its receipt", rtl::StringReplace(texto, linhas[3] + "\r\n", "", {}), "linha 4: 5210 sem o seu 5200"},
        {"a payment dated on no day", trocar(1, "|21/01/2025|", "|32/01/2025|"), "linha 2: 5100 com data de pagamento '32/01/2025' inválida"},
    };
    for (const auto& e : estragados) {
        SCOPED_TRACE(e.regra);
        // The same file is overwritten for each copy, so the folder holds the good export and the
        // latest spoiled one.
        rtl::WriteFileBytes(pasta + "/estragado.txt", e.texto);
        const std::string falhas = verificar(pasta + "/estragado.txt", codigo);
        EXPECT_NE(codigo, 0);
        EXPECT_NE(falhas.find(e.falta), std::string::npos) << falhas;
    }

    // The sale's note back in edition: its receipt is no receipt of a note.
    const std::string nota = Valor(*bd, "select ID_NOTAFISCAL from NOTASFISCAIS where TIPO = 'S' and MODELO = '55' and "
                                        "SERIE = '1' and NUMERO = 2 and SITUACAO = 0");
    ASSERT_FALSE(nota.empty());
    Executar(*bd, {"update NOTASFISCAIS set SITUACAO = 4 where ID_NOTAFISCAL = " + nota});
    // The file is read while the note is in state 4, and the state goes back before the
    // expectations. The name is that of the first export, so the text must be taken from the new
    // run.
    const std::string emEdicao = LerArquivo(Exportar());
    Executar(*bd, {"update NOTASFISCAIS set SITUACAO = 0 where ID_NOTAFISCAL = " + nota});
    EXPECT_EQ(emEdicao.find("|5200|"), std::string::npos) << emEdicao;
    // The payment is still there: its query joins the note of the purchase and has no condition on
    // the state of a sale's note.
    EXPECT_NE(emEdicao.find("|5100|"), std::string::npos) << emEdicao;
}

TEST_F(ExportacaoDominio, AMissingAccountOrSpeciesCodeStopsWithItsMessageAndNoFile) {
    // Deletes the setting that SetUp wrote; nothing puts it back until the third case, and the
    // next test's SetUp writes it again anyway.
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'exportar.dominio.conta_contabil_fornecedor." +
                   std::to_string(mes->Fornecedor) + "'"});
    EXPECT_EQ(Erro(), "5110: Conta contábil não configurada para o fornecedor [" + std::to_string(mes->Fornecedor) +
                          ": " + Valor(*bd, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = " +
                                                std::to_string(mes->Fornecedor)) +
                          "]");
    // The supplier's account is still missing here, yet the message expected is about the species
    // code: the 5100 record is built before the 5110 entry, so its check is the first to throw.
    Executar(*bd, {"update TIPO_DF set CODIGO_DOMINIO = null where CODIGO = '55'"});
    EXPECT_EQ(Erro(), "5100: Código de Espécie de Nota não configurado para o modelo [55: " +
                          Valor(*bd, "select DESCRICAO from TIPO_DF where CODIGO = '55'") + "]");
    // The species code and the supplier's account come back so that only the account's own code is
    // missing. Both of its sources are emptied, the CODIGO_CONTABIL column and the older setting.
    // A plain insert is enough for the supplier, whose row was deleted at the start of the test.
    Executar(*bd, {"update TIPO_DF set CODIGO_DOMINIO = 36 where CODIGO = '55'",
                   "update CONTAS set CODIGO_CONTABIL = null where CODIGO = 99999",
                   "delete from CONFIGURACAO where NOME starting with 'exportar.dominio.conta_contabil_conta.'",
                   "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                   "('exportar.dominio.conta_contabil_fornecedor." + std::to_string(mes->Fornecedor) + "', 4, '2101', '')"});
    EXPECT_EQ(Erro(), "5110: Conta contábil não configurada para a conta [99999: " +
                          Valor(*bd, "select NUMERO from CONTAS where CODIGO = 99999") + "]");
    // The older setting of an account without CODIGO_CONTABIL still serves.
    Executar(*bd, {"insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                   "('exportar.dominio.conta_contabil_conta.99999', 4, '7', '')"});
    // CODIGO_CONTABIL is still null, so the account can only come from the setting just inserted.
    EXPECT_NO_THROW(Exportar());
}

TEST_F(ExportacaoDominio, AnEmptyPeriodGivesTheHeaderAloneAndAMissingFolderIsAskedFor) {
    // Two levels that do not exist, so that creating the folder means creating its parent too.
    const std::string nova = pasta + "/a/b";
    // The answer No must leave everything as it was: no folder and no success message, since no
    // second dialog is announced for this call.
    dialogs->ExpectMessage("Diretório '" + nova + "' não existe. Deseja criá-lo agora?", ui::mrNo);
    TDMExportar::ExportarDominio(bd, nova, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31));
    EXPECT_FALSE(rtl::DirectoryExists(nova));
    dialogs->ExpectMessage("Diretório '" + nova + "' não existe. Deseja criá-lo agora?", ui::mrYes);
    dialogs->ExpectMessage("Arquivo gerado com sucesso no caminho " + nova +
                               "/DOMINIO_LC_12345678000195_20240101_20240131.txt",
                           ui::mrOk);
    TDMExportar::ExportarDominio(bd, nova, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31));
    // The fixture's payment and receipt are of January 2025, so both queries come back empty for
    // January 2024. The header is written before the queries run and stands alone.
    EXPECT_EQ(LerArquivo(nova + "/DOMINIO_LC_12345678000195_20240101_20240131.txt"), "|0000|12345678000195|\r\n");
}

// Works on a dataset in memory, since the replacement needs only a row with named columns and no
// database.
TEST(HistoricoDominio, MarkersTakeTheRowsColumns) {
    db::TClientDataSet d;
    d.FieldDefs().Add("NOTAFISCAL", db::TFieldType::ftInteger);
    d.FieldDefs().Add("NOME_FORNECEDOR", db::TFieldType::ftString, 40);
    d.FieldDefs().Add("HISTORICO", db::TFieldType::ftString, 60);
    d.CreateDataSet();
    d.Append();
    d.FieldByName("NOTAFISCAL")->SetAsInteger(123);
    d.FieldByName("NOME_FORNECEDOR")->SetAsString("ACME LTDA");
    // The value itself contains two markers, one of them its own name. Replacing it again would
    // put the same text in over and over.
    d.FieldByName("HISTORICO")->SetAsString("Ref. [HISTORICO] e [NOTAFISCAL]");
    d.Post();
    // The cases cover two columns in one template, a name in small letters that still finds its
    // column, an unknown name that gives "*", a template without markers, a "[" that is never
    // closed, and a value with brackets followed by a real marker, where the search has to resume
    // after the value.
    const std::pair<const char*, const char*> casos[] = {
        {"Pagto NF [NOTAFISCAL] - [NOME_FORNECEDOR]", "Pagto NF 123 - ACME LTDA"},
        {"[nome_fornecedor] [NADA]", "ACME LTDA *"},
        {"sem marcadores", "sem marcadores"},
        {"aberto [NOTAFISCAL", "aberto [NOTAFISCAL"},
        // A history typed with brackets is written as it is (it once looped for ever).
        {"[HISTORICO] / [NOTAFISCAL]", "Ref. [HISTORICO] e [NOTAFISCAL] / 123"},
    };
    for (const auto& [modelo, texto] : casos) EXPECT_EQ(TDMExportar::SubstituirMarcadores(modelo, d), texto);
}

}  // namespace

// ---- The fiscal documents of the month ----

namespace {

// The XML of a note of the model, numbered; its access key in chave.
std::string XMLNota(int modelo, int numero, std::string& chave) {
    TREZoNFe c;
    TNFe& n = c.NotasFiscais().Add().NFe();
    // Model 65 takes the sample of an NFC-e, any other model the one-item note.
    if (modelo == 65) teste::NotaNFCe(n);
    else teste::NotaUmItem(n);
    // The number is set before the key is built, because the key contains it. The ID and the check
    // digit are then taken from the finished key, so the XML and the name expected for its file
    // agree.
    n.Ide.nNF = numero;
    chave = MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.serie, n.Ide.nNF, 1, n.Ide.cNF, modelo);
    n.infNFe.SetID("NFe" + chave);
    n.Ide.cDV = chave.back() - '0';
    if (modelo == 65) teste::PreencherSupl(n);
    // Read back through the component: n is a reference to the same note, so the changes above are
    // in the XML.
    return c.NotasFiscais()[0].GerarXML();
}

class ExportacaoDFe : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        mes = &teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-dfe-");
        const std::string modelos = std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/";
        // Received documents of earlier tests are cleared so that the counts of exported files
        // hold. The two settings point at the print models in the source tree, which the PDFs
        // need.
        std::vector<std::string> sql = {
            "delete from DFE_DESTINADOS",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('danfe.path_fr3', 4, '" +
                modelos + "DANFE.fr3', '') matching (NOME)",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('danfce.path_fr3', 4, '" +
                modelos + "DANFeNFCe.fr3', '') matching (NOME)"};
        Executar(*bd, sql);
        // Each note of the month with its stored XML, as the issuing leaves
        // it (the key the XML carries).
        db::TIBTransaction tr(bd);
        db::TIBSQL q(bd, &tr);
        tr.StartTransaction();
        // Incremented before use, so the notes get 701, 702 and so on, and each gets a key of its
        // own.
        int numero = 700;
        for (int id : mes->Notas) {
            const int modelo = std::stoi(Valor(*bd, "select MODELO from NOTASFISCAIS where ID_NOTAFISCAL = " +
                                                        std::to_string(id)));
            // Kept before the update below replaces it, in the order of mes->Notas: TearDown pairs
            // the two lists by index.
            chavesAntes.push_back(Valor(*bd, "select NFE_CHAVE from NOTASFISCAIS where ID_NOTAFISCAL = " +
                                                 std::to_string(id)));
            std::string chave;
            const std::string xml = XMLNota(modelo, ++numero, chave);
            chaves.push_back(chave);
            // The XML goes in under an ID derived from the note's, 900000 + id, and the note is
            // then pointed at it. With "matching (ID)" the next test's SetUp can store the row
            // again.
            q.SQL().SetText("update or insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values "
                            "(:ID, 0, :XML) matching (ID)");
            q.ParamByName("ID")->SetAsInteger(900000 + id);
            q.ParamByName("XML")->SetAsString(xml);
            q.ExecQuery();
            q.SQL().SetText("update NOTASFISCAIS set REPOSITORIO_ID = :R, NFE_CHAVE = :CHAVE where ID_NOTAFISCAL = :ID");
            q.ParamByName("R")->SetAsInteger(900000 + id);
            q.ParamByName("CHAVE")->SetAsString(chave);
            q.ParamByName("ID")->SetAsInteger(id);
            q.ExecQuery();
        }
        // A document received from the supplier, and one whose key would
        // climb out of the folder.
        q.SQL().SetText("insert into DFE_DESTINADOS (EMPRESA_ID, CHAVE_DFE, CNPJ, DATA_EMISSAO, SITUACAO_DFE, XML_DFE) "
                        "values (1, :CHAVE, '77889900000166', '2025-01-06', 0, :XML)");
        // The received document is a full NF-e with its own number, 801, so its key differs from
        // those of the company's notes. recebida keeps the key for the file name the tests expect.
        const std::string xml = XMLNota(55, 801, recebida);
        q.ParamByName("CHAVE")->SetAsString(recebida);
        q.ParamByName("XML")->SetAsString(xml);
        q.ExecQuery();
        // The same statement runs a second time with a key made of parent folder steps. The
        // exports must neither write nor count it.
        q.ParamByName("CHAVE")->SetAsString("../../../../../../../../tmp/quarv-fora-dfe-x");
        q.ParamByName("XML")->SetAsString("<fora/>");
        q.ExecQuery();
        // Committed before the test body, because the exports read in a transaction of their own
        // and would not see these rows otherwise.
        tr.Commit();
    }
    void TearDown() override {
        Executar(*bd, {"delete from DFE_DESTINADOS", "update NOTASFISCAIS set REPOSITORIO_ID = null"});
        // Each note gets back its own key from before the test; the link to the stored XML is
        // simply emptied for all of them in the statement above.
        for (size_t i = 0; i < chavesAntes.size(); ++i)
            Executar(*bd, {"update NOTASFISCAIS set NFE_CHAVE = '" + chavesAntes[i] + "' where ID_NOTAFISCAL = " +
                           std::to_string(mes->Notas[i])});
        LiberarParametros();
        RegistrarBancoPrincipal({});
        rtl::DeleteTree(pasta);
        ui::UiTest::TearDown();
    }
    const teste::TMesFiscal* mes = nullptr;
    db::TIBDatabase* bd = nullptr;
    std::string pasta, recebida;
    // chaves follows the order of mes->Notas; the tests take entries 0 and 1 as NF-e and entry 2
    // as the NFC-e.
    std::vector<std::string> chaves, chavesAntes;
};

TEST_F(ExportacaoDFe, TheMonthsDocumentsInTheirFoldersWithPDFsZippedAndMailed) {
    net::teste::TServidorSmtpTeste smtp({net::teste::TModoTlsSmtp::StartTls, "loja", "segredo", 0, "exportacao"});
    // The test server presents a certificate of the test authority, which the mail client has to
    // accept for the StartTls session to open.
    net::ConfiarAutoridadesSmtp(net::teste::TServidorTeste::Autoridade().CertPem);
    // The port is the one the test server was given, so it is written into the setting at run
    // time. The password is not among the settings: the export asks for it in a dialog announced
    // below.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                   "('email.smtp.servername', 4, '127.0.0.1', '') matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                   "('email.smtp.port', 0, '" + std::to_string(smtp.Porta()) + "', '25') matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                   "('email.smtp.username', 4, 'loja', '') matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                   "('email.smtp.email', 4, 'fiscal@loja.com.br', '') matching (NOME)"});
    TOpcoesExportarDFe o;
    // PDFs and mail are off by default and have to be asked for; the kinds of document are on.
    o.PDF = true;
    o.Email = true;
    // The list ends in ";", and the confirmation that follows names two recipients: the empty
    // piece after the last separator is no address.
    dialogs->ExpectInput("Informe os destinatários dos e-mails separados por ;",
                         std::string("contador@escritorio.com.br;copia@escritorio.com.br;"));
    dialogs->ExpectMessage("Destinatários do e-mail:\r\rcontador@escritorio.com.br\rcopia@escritorio.com.br", ui::mrYes);
    dialogs->ExpectInput("Senha do SMTP", std::string("segredo"));
    // Two notes, one NFC-e and the received NF-e, each with its PDF.
    dialogs->ExpectMessage("Exportação de documentos fiscais eletrônicos concluída!\r\n\r\n8 arquivos exportados",
                           ui::mrOk, ui::mtInformation);
    // The system's temporary folder is everyone's: a link left at the pack's
    // name there, and a run killed before with its pack in the user's
    // private folder.
    const std::string nomeZip = "DFeXML_12345678000195_20250101_20250131.zip";
    const std::string comum = pasta + "-tmp", privado = pasta + "-privado.txt";
    // Mode 01777 gives the folder the permissions of a shared temporary folder: anyone may create
    // files in it, but only the owner may remove them.
    rtl::ForceDirectories(comum);
    ::chmod(comum.c_str(), 01777);
    // The link planted in the shared folder leads to this file. If the pack were written under its
    // name there, the bytes would land here and the text compared after the export would change.
    rtl::WriteFileBytes(privado, "do dono");
    ::symlink(privado.c_str(), (comum + "/" + nomeZip).c_str());
    // From here to the end of the test the temporary folder of the process is the one prepared
    // above; the variable is set for as long as this object lives.
    const rtl::test::TVariavelDefinida tmp("TMPDIR", comum);
    const std::string execucao = os::GetSpecialFolder(os::TSpecialFolder::Runtime, true);
    // The child ends at once and is waited for, which yields the number of a process that is
    // certainly over. It goes into the folder name below, so the leftover looks like that of a
    // killed run and not of one still working.
    const pid_t morto = ::fork();
    if (morto == 0) ::_exit(0);
    ::waitpid(morto, nullptr, 0);
    const std::string sobra = execucao + "/temp-contador-" + std::to_string(morto) + "-Ab12Cd";
    rtl::ForceDirectories(sobra);
    rtl::WriteFileBytes(sobra + "/" + nomeZip, "de uma execução interrompida");
    TDMExportar::ExportarDFe(bd, pasta, mes->DataInicial, mes->DataFinal, o);
    // The pack was made and removed in the user's private folder alone.
    EXPECT_EQ(rtl::ReadFileBytes(privado), "do dono");
    // Directories are listed too, so the planted link must be the only thing there: the export
    // left nothing of its own in the shared folder.
    EXPECT_EQ(rtl::FindFiles(comum, "*", {.Files = true, .Directories = true}), std::vector<std::string>{nomeZip});
    // Covers both the pack of this run, removed after sending, and the folder of the finished
    // process, which the export is expected to sweep.
    EXPECT_TRUE(rtl::FindFiles(execucao, "temp-contador-*", {.Files = true, .Directories = true}).empty())
        << "the pack, or the killed run's, is still in the private folder";

    // The two NF-e and the NFC-e go to different folders according to the model, and the received
    // note goes to a third although it is an NF-e as well.
    for (const std::string& nome : {"NFe/" + chaves[0] + "-nfe.xml", "NFe/" + chaves[1] + "-nfe.xml",
                                    "NFCe/" + chaves[2] + "-nfe.xml", "DFeDestinados/" + recebida + "-nfe.xml"}) {
        EXPECT_TRUE(rtl::FileExists(pasta + "/" + nome)) << nome;
        const std::string pdf = rtl::ChangeFileExt(pasta + "/" + nome, ".pdf");
        ASSERT_TRUE(rtl::FileExists(pdf)) << pdf;
        int codigo = 0;
        // Extracting the text shows that the PDF opens and has content, which its mere existence
        // would not.
        const std::string texto = teste::ExecutarComando("pdftotext '" + pdf + "' -", codigo);
        EXPECT_EQ(codigo, 0) << texto;
        EXPECT_FALSE(texto.empty());
    }
    Amostra("DANFE.pdf", pasta + "/NFe/" + chaves[0] + "-nfe.pdf");
    // The eight steps up in the planted key end at the root, so a file written under it would
    // appear at this path.
    EXPECT_FALSE(rtl::FileExists("/tmp/quarv-fora-dfe-x-nfe.xml")) << "nothing outside the folder";
    EXPECT_TRUE(rtl::FindFiles(pasta + "/DFeDestinados", "*.xml").size() == 1);

    // The mail: one message to the accountant with the copy and the zip.
    auto r = smtp.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Para, (std::vector<std::string>{"contador@escritorio.com.br", "copia@escritorio.com.br"}));
    // The attachment is cut out of the raw message: from its name, the first blank line ends the
    // part's headers and is 4 characters long, and the next line that starts with "--" is the
    // boundary closing it.
    const size_t i = r[0].Dados.find("name=\"" + nomeZip + "\"");
    ASSERT_NE(i, std::string::npos) << r[0].Dados.substr(0, 2000);
    const size_t inicio = r[0].Dados.find("\r\n\r\n", i) + 4;
    const size_t fim = r[0].Dados.find("\r\n--", inicio);
    std::string b64 = r[0].Dados.substr(inicio, fim - inicio);
    // Mail folds base64 into lines, so the breaks are taken out before decoding.
    std::erase(b64, '\r');
    std::erase(b64, '\n');
    const std::string zip = rtl::teste::GuardarAmostra("exportacao", nomeZip, rtl::Base64Decode(b64));
    rtl::teste::GuardarAmostra("contabil", nomeZip, rtl::Base64Decode(b64));
    int codigo = 0;
    // The variable has the name of the namespace it is initialised from. This compiles because a
    // name before "::" is looked up among namespaces, types and templates only.
    const std::string teste = teste::ExecutarComando("unzip -t '" + zip + "'", codigo);
    EXPECT_EQ(codigo, 0) << teste;
    const auto entradas = rtl::ZipList(zip);
    // Four documents and their four PDFs, the same eight the final message counted.
    EXPECT_EQ(entradas.size(), 8u);
    // Names in the pack are relative and without "..", so unpacking it stays within the folder
    // chosen.
    for (const auto& e : entradas) {
        EXPECT_NE(e.Name.front(), '/') << e.Name;
        EXPECT_EQ(e.Name.find(".."), std::string::npos) << e.Name;
    }
}

TEST_F(ExportacaoDFe, PendingNotesAskAndNoDocumentsGiveZero) {
    const std::string id = std::to_string(mes->Notas[0]);
    // Puts one NF-e in state 4, which the export must report as in edition or pending before it
    // writes anything.
    Executar(*bd, {"update NOTASFISCAIS set SITUACAO = 4 where ID_NOTAFISCAL = " + id});
    TOpcoesExportarDFe o;
    dialogs->ExpectMessage("Há 1 notas fiscais em edição ou pendentes para o modelo 55 no período informado", ui::mrNo);
    // Answering No is not a quiet return here, unlike in ExportarDominio: the export throws, and
    // the handler checks the message. ADD_FAILURE covers the run that goes on regardless.
    try {
        TDMExportar::ExportarDFe(bd, pasta, mes->DataInicial, mes->DataFinal, o);
        ADD_FAILURE() << "not stopped";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Processo interrompido pelo usuário");
    }
    Executar(*bd, {"update NOTASFISCAIS set SITUACAO = 0 where ID_NOTAFISCAL = " + id});
    // With the note back in state 0 and a month without documents there is nothing to ask. The
    // export still ends with its message, counting zero, and creates no file.
    dialogs->ExpectMessage("0 arquivos exportados", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarDFe(bd, pasta, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31), o);
    EXPECT_TRUE(rtl::FindFiles(pasta).empty());
}

}  // namespace

namespace {

// Puts back what a case of a test changed in the fixture database.
struct TRestaurar {
    db::TIBDatabase& bd;
    std::vector<std::string> sql;
    // Runs when the scope ends, also after an ASSERT that returns early or an exception, so the
    // fixture base does not keep a test's values. LiberarParametros follows the statements because
    // they may have changed PARAMETROS.
    ~TRestaurar() {
        Executar(bd, sql);
        LiberarParametros();
    }
};

const char* const cnpjAlfanumerico = "12.ABC.345/01DE-35";

// The layout holds the company's inscription in 14 digits: a company of an
// alphanumeric CNPJ stops the file naming the record and the field, and no
// file is written, where its digits alone ("00001234501 35", another
// document) were; a company of digits is written as before.
TEST_F(ExportacaoDominio, AnAlphanumericCompanyCnpjStopsTheFileNamingItsRecord) {
    const std::string antes = Valor(*bd, "select CNPJ from PARAMETROS where EMPRESA = 1");
    // Two ways of storing a CNPJ with letters, masked in capitals and bare in small letters. The
    // message must quote the value as it is stored.
    for (const std::string& cnpj : {std::string(cnpjAlfanumerico), std::string("12abc34501de35")}) {
        SCOPED_TRACE(cnpj);
        Executar(*bd, {"update PARAMETROS set CNPJ = '" + cnpj + "' where EMPRESA = 1"});
        const TRestaurar restaurar{*bd, {"update PARAMETROS set CNPJ = '" + antes + "' where EMPRESA = 1"}};
        // Needed after the change to PARAMETROS, so that the export takes the company's new CNPJ;
        // the restoring object does the same on its way out.
        LiberarParametros();
        EXPECT_EQ(Erro(), "O CNPJ " + cnpj +
                              " (0000: inscrição da empresa) é alfanumérico, e o leiaute do arquivo da Domínio só "
                              "admite CPF/CNPJ de dígitos: o arquivo não foi gravado.");
    }
    // Outside the loop the restoring object has already put the old CNPJ back, so this is the
    // ordinary export.
    const std::string arquivo = Exportar();
    EXPECT_EQ(rtl::ExtractFileName(arquivo), "DOMINIO_LC_12345678000195_20250101_20250131.txt");
    EXPECT_TRUE(LerArquivo(arquivo).starts_with("|0000|12345678000195|\r\n")) << LerArquivo(arquivo);
}

}  // namespace

// ---- The programs beside the system ----

namespace {

class ExportacaoProgramas : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        // Called for its effect alone, the fixture month being in the database; the tests that
        // need its codes ask for it again.
        teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-programas-");
    }
    void TearDown() override {
        LiberarParametros();
        RegistrarBancoPrincipal({});
        rtl::DeleteTree(pasta);
        ui::UiTest::TearDown();
    }
    // Reads a file of the export and keeps a sample of it on the way, so the name must be relative
    // to the test's folder.
    std::string Arquivo(const std::string& nome) {
        const std::string a = pasta + "/" + nome;
        Amostra(nome, a);
        return LerArquivo(a);
    }
    db::TIBDatabase* bd = nullptr;
    std::string pasta;
};

TEST(FormatosProgramas, PhonesAndCents) {
    // Ten digits: area 61 and number 33445566, with a zero put before the area. The second
    // argument is not used in this case.
    EXPECT_EQ(FormatarTelefoneYamaha("(61) 3344-5566", "61"), "061-33445566");
    EXPECT_EQ(FormatarTelefoneYamaha("3344-5566", "62"), "062-33445566") << "the company's own area code";
    // Eleven digits fit neither form, so only the mask is removed.
    EXPECT_EQ(FormatarTelefoneYamaha("61 99876-5432", "61"), "61998765432");
    // The raw value has four decimals: 125000 is 12,50, that is 1250 cents, filled to seven
    // places. In the next case 12345,67 gives seven digits for a width of three and is not cut.
    EXPECT_EQ(FormatarNumeroSemSeparador(7, rtl::Currency::FromRaw(125000)), "0001250");
    EXPECT_EQ(FormatarNumeroSemSeparador(3, rtl::Currency::FromRaw(123456700)), "1234567");
}

TEST_F(ExportacaoProgramas, TheScaleFilesByteForByte) {
    // One section marked for the scale and one not, so that the default choice and an explicit one
    // give different files.
    Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO, BALANCA) values (5, 'AÇOUGUE', 'S') matching (CODIGO)",
                   "update or insert into SECOES (CODIGO, DESCRICAO, BALANCA) values (6, 'PADARIA', 'N') matching (CODIGO)"});
    const std::string campos = "(CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, PVISTA, SITUACAO, FRACIONADO, VALIDADE)";
    // The codes are chosen for the limits of the formats: a short number, two of seven characters
    // and one with letters, all in the scale section, and one in the other section. FRACIONADO
    // tells the products sold by weight from those sold by unit.
    Executar(*bd, {"update or insert into PRODUTOS " + campos + " values ('123', 'PÃO DE QUEIJO', 5, 'UN', 0, 12.90, 'A', 'N', 5) matching (CODIGO)",
                   "update or insert into PRODUTOS " + campos + " values ('1000000', 'ALCATRA', 5, 'UN', 0, 39.99, 'A', 'S', 3) matching (CODIGO)",
                   "update or insert into PRODUTOS " + campos + " values ('1000001', 'PICANHA', 5, 'UN', 0, 69.90, 'A', 'S', 3) matching (CODIGO)",
                   "update or insert into PRODUTOS " + campos + " values ('ABC', 'COSTELA', 5, 'UN', 0, 29.90, 'A', 'S', 3) matching (CODIGO)",
                   "update or insert into PRODUTOS " + campos + " values ('124', 'BAGUETE', 6, 'UN', 0, 8.5, 'A', 'N', 2) matching (CODIGO)"});
    // An empty list of sections means those marked for the scale, so BAGUETE stays out.
    TDMExportar::ExportarTSC(bd, pasta, {});
    // In the first line P follows the code of a fractioned product, the price 39,99 is written
    // 0003999 in cents and the 3 days of validity 003. The second has U for a product sold by
    // unit. Text is one byte per letter: \xC3 is the Ã, and the escape stops at the O, which is no
    // hexadecimal digit.
    EXPECT_EQ(Arquivo("CADTXT.TXT"),
              "1000000PALCATRA               0003999003\r\n"
              "000123UP\xC3O DE QUEIJO         0001290005\r\n");
    EXPECT_EQ(Arquivo("SETORTXT.TXT"),
              "A\xC7OUGUE     10000000000000\r\n"
              "A\xC7OUGUE     0001230000000\r\n");
    // Naming section 6 overrides its BALANCA "N". The file of the first call is replaced and not
    // added to, as the single line shows.
    TDMExportar::ExportarTSC(bd, pasta, {6});
    EXPECT_EQ(Arquivo("CADTXT.TXT"), "000124UBAGUETE               0000850002\r\n") << "chosen sections, scale or not";

    // A short code that is no number stops the scale file.
    EXPECT_THROW(TDMExportar::ExportarMGV5(bd, pasta, {5}), rtl::Exception);
    Executar(*bd, {"delete from PRODUTOS where CODIGO = 'ABC'"});
    // With ABC gone the file can be written. Product 123 is the only one left in the section with
    // a short code, which gives one line and the empty piece after its break.
    TDMExportar::ExportarMGV5(bd, pasta, {5});
    const std::string mgv = Arquivo("txitens.txt");
    // The temporary name must be gone once the final file is in place.
    EXPECT_FALSE(rtl::FileExists(pasta + "/txitens.tmp"));
    const auto linhas = rtl::SplitString(mgv, "\r\n");
    ASSERT_EQ(linhas.size(), 2u) << "the seven-character codes are left out";
    // The tail of this start is the product: code 000123, price 001290 in cents and 005 days of
    // validity.
    EXPECT_EQ(linhas[0].substr(0, 20), "01011000123001290005");
    EXPECT_EQ(linhas[0].size(), 320u);
    // Empties both sections of products, so the next call has nothing to export and must say so in
    // a message instead of throwing.
    Executar(*bd, {"delete from PRODUTOS where CODIGO in ('123', '124', '1000000', '1000001', 'ABC')"});
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarMGV5(bd, pasta, {6});
}

TEST_F(ExportacaoProgramas, TheEcfFilesReplaceTheOldOnesAndYamahaCountsItsLines) {
    // The second round finds the files of the first in the folder and has to replace them.
    for (int vez = 0; vez < 2; ++vez) {
        dialogs->ExpectMessage("Processo concluído!", ui::mrOk, ui::mtInformation);
        TDMExportar::ExportarSistemaECF(bd, pasta);
    }
    for (const char* nome : {"CLIENTES", "SETORES", "PRODUTOS"}) {
        EXPECT_FALSE(rtl::FileExists(pasta + "/" + nome + ".TMP")) << nome;
        const std::string texto = Arquivo(std::string(nome) + ".DAT");
        EXPECT_TRUE(texto.starts_with("~QUARV\r\n")) << nome;
        // The first line is the one line that may end in a break, and only when the file has no
        // other; otherwise the last record ends the file.
        EXPECT_FALSE(texto.ends_with("\r\n") && texto != "~QUARV\r\n") << "no break after the last line of " << nome;
    }
    EXPECT_TRUE(rtl::FileExists(pasta + "/FLAG.ECF"));
    // Records have a fixed width, 23 characters for a section and 154 for a client, so a field too
    // long or too short shows in the size. The first line is not a record and is passed over.
    for (const std::string& l : rtl::SplitString(Arquivo("SETORES.DAT"), "\r\n"))
        if (l != "~QUARV") {
            EXPECT_EQ(l.size(), 23u) << l;
        }
    for (const std::string& l : rtl::SplitString(Arquivo("CLIENTES.DAT"), "\r\n"))
        if (l != "~QUARV") {
            EXPECT_EQ(l.size(), 154u) << l;
        }

    dialogs->ExpectMessage("Registros exportados: 0", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarYamaha(bd, pasta, EncodeDate(2025, 1, 1), EncodeDate(2025, 1, 31));
    const auto arquivos = rtl::FindFiles(pasta, "YSG_*.txt");
    ASSERT_EQ(arquivos.size(), 1u);
    // Accepts the search result both as a bare name and as a path, adding the folder only to the
    // former.
    const std::string yamaha = arquivos[0].find('/') == std::string::npos ? pasta + "/" + arquivos[0] : arquivos[0];
    Amostra("YSG.txt", yamaha);
    const std::string texto = LerArquivo(yamaha);
    // No vehicle was invoiced in the month, yet the header and the closing line are written.
    EXPECT_TRUE(texto.starts_with("1;01;")) << texto;
    EXPECT_NE(texto.find(";YSG;12345678000195;FATURAMENTO DE VEICULOS;\r\n"), std::string::npos) << texto;
    EXPECT_TRUE(texto.ends_with("\r\n0;03;\r\n")) << texto;
}

// The ECF front end's client file holds a CPF/CNPJ in 14 digits: a client
// of an alphanumeric CNPJ stops the export naming the client, and none of
// its files is written. The Yamaha file, ";"-delimited, takes the letters:
// the company's CNPJ is written whole in its header and its name, as the
// buyers' already were, where its digits alone were another document.
TEST_F(ExportacaoProgramas, AnAlphanumericCnpjStopsTheEcfFilesAndIsWrittenWholeForYamaha) {
    const std::string cliente = std::to_string(teste::MesFiscal(*dialogs).ClienteGO);
    const std::string documento = Valor(*bd, "select CPF_CNPJ from PESSOAS where CODIGO = " + cliente);
    const std::string empresa = Valor(*bd, "select CNPJ from PARAMETROS where EMPRESA = 1");
    {
        Executar(*bd, {"update PESSOAS set CPF_CNPJ = '" + std::string(cnpjAlfanumerico) + "' where CODIGO = " + cliente});
        const TRestaurar restaurar{*bd, {"update PESSOAS set CPF_CNPJ = '" + documento + "' where CODIGO = " + cliente}};
        // Here the error reaches the user in a dialog and not as an exception, so the call returns
        // normally. The folder must still be empty, which also covers temporary files.
        dialogs->ExpectMessage("Erro na abertura dos dados de origem.\r\rMensagem: O CNPJ " + std::string(cnpjAlfanumerico) +
                                   " (CLIENTES.DAT: CPF/CNPJ do cliente " + cliente +
                                   ") é alfanumérico, e o leiaute do sistema ECF só admite CPF/CNPJ de dígitos",
                               ui::mrOk, ui::mtError);
        TDMExportar::ExportarSistemaECF(bd, pasta);
        EXPECT_TRUE(rtl::FindFiles(pasta).empty());
    }
    dialogs->ExpectMessage("Processo concluído!", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarSistemaECF(bd, pasta);
    // The stored document may carry a mask, so its digits are taken and filled up to the 14 places
    // of the field before the search.
    EXPECT_NE(Arquivo("CLIENTES.DAT").find(CompletarDireita(rtl::SomenteNumeros(documento), 14)), std::string::npos);

    // The first two rows store one CNPJ in different forms and must be written alike, whole and in
    // capitals; the third is the company's usual one.
    const struct {
        std::string cnpj, escrito;
    } casos[] = {{cnpjAlfanumerico, "12ABC34501DE35"}, {"12abc34501de35", "12ABC34501DE35"},
                 {empresa, "12345678000195"}};
    int caso = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cnpj);
        Executar(*bd, {"update PARAMETROS set CNPJ = '" + c.cnpj + "' where EMPRESA = 1"});
        const TRestaurar restaurar{*bd, {"update PARAMETROS set CNPJ = '" + empresa + "' where EMPRESA = 1"}};
        LiberarParametros();
        // A folder for each case: two cases write one CNPJ.
        const std::string ysg = pasta + "/yamaha-" + std::to_string(++caso);
        ASSERT_TRUE(rtl::ForceDirectories(ysg));
        dialogs->ExpectMessage("Registros exportados: 0", ui::mrOk, ui::mtInformation);
        TDMExportar::ExportarYamaha(bd, ysg, EncodeDate(2025, 1, 1), EncodeDate(2025, 1, 31));
        const auto arquivos = rtl::FindFiles(ysg, "*");
        ASSERT_EQ(arquivos.size(), 1u);
        const std::string yamaha = arquivos[0].find('/') == std::string::npos ? ysg + "/" + arquivos[0] : arquivos[0];
        const std::string texto = LerArquivo(yamaha);
        EXPECT_NE(texto.find(";YSG;" + c.escrito + ";FATURAMENTO DE VEICULOS;\r\n"), std::string::npos) << texto;
        // The file is named by the moment its header carries.
        ASSERT_GE(texto.size(), 24u);
        const std::string data = texto.substr(5, 10), hora = texto.substr(16, 8);
        // The date is turned round for the name: a header with 21/01/2025 and 10:20:30 needs a
        // name ending in 20250121_102030.txt.
        EXPECT_EQ(rtl::ExtractFileName(yamaha), "YSG_" + c.escrito + data.substr(6, 4) + data.substr(3, 2) +
                                                    data.substr(0, 2) + "_" + hora.substr(0, 2) + hora.substr(3, 2) +
                                                    hora.substr(6, 2) + ".txt")
            << texto.substr(0, 24);
    }
}

TEST_F(ExportacaoProgramas, AYamahaVehicleWithoutDiscountKeepsItsValue) {
    const std::string campos = "(CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, PVISTA, SITUACAO, FRACIONADO, VALIDADE)";
    // The export reaches the vehicle through all these rows: the product, its mark as a vehicle,
    // the serial number with the chassis, the note and the item that ties serial number and note
    // together.
    Executar(*bd, {"update or insert into PRODUTOS " + campos + " values ('MOTO1', 'MOTO 150', 5, 'UN', 0, 15000, 'A', 'N', 0) matching (CODIGO)",
                   "insert into PRODUTO_VEICULO (CODIGO) values ('MOTO1')",
                   "insert into SERIACAO (CODIGO, NUMERO_SERIE, CHASSI) values ('MOTO1', 'S1', '9C2KC0810FR000001')",
                   "insert into NOTASFISCAIS (ID_NOTAFISCAL, TIPO, MODELO, SERIE, NUMERO, SITUACAO, DATAEMISSAO, "
                   "CODIGO_DESTINATARIO, NOME_DESTINATARIO) values (990301, 'S', '55', '1', 77, 0, '2025-03-10', "
                   "(select min(CODIGO) from PESSOAS), 'COMPRADOR')",
                   // No discount recorded: the column is left empty.
                   "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, NUMERO_SERIE, QUANTIDADE, UNIDADE, "
                   "VALOR_TOTAL) values (990301, 1, 'MOTO1', 'S1', 1, 'UN', 15000)"});
    // A local guard, so the rows go away even when an ASSERT below leaves the test early. Other
    // tests of this database count on no vehicle being invoiced.
    struct TLimpar {
        db::TIBDatabase& bd;
        ~TLimpar() {
            Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = 990301",
                          "delete from PRODUTOS where CODIGO = 'MOTO1'"});
        }
    } limpar{*bd};
    dialogs->ExpectMessage("Registros exportados: 1", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarYamaha(bd, pasta, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
    const auto arquivos = rtl::FindFiles(pasta, "YSG_*.txt");
    ASSERT_EQ(arquivos.size(), 1u);
    const std::string yamaha = arquivos[0].find('/') == std::string::npos ? pasta + "/" + arquivos[0] : arquivos[0];
    const std::string texto = LerArquivo(yamaha);
    // In SQL a value minus null is null, so an item with an empty discount could lose its value on
    // the way. The line must show the full 15000.
    EXPECT_NE(texto.find(";10/03/2025;15000;9C2KC0810FR000001;"), std::string::npos) << texto;
}

}  // namespace

// ---- SCI ----

namespace {

TEST(LayoutSCI, ColumnsByKind) {
    TLayoutSCI l;
    // The number of columns is part of each format; adding or dropping one shifts everything
    // behind it for the program that reads the file.
    EXPECT_EQ(l.Clientes().Quantidade(), 23);
    EXPECT_EQ(l.Fornecedores().Quantidade(), 24);
    EXPECT_EQ(l.Produtos().Quantidade(), 39);
    EXPECT_EQ(l.Inventario().Quantidade(), 17);
    auto& c = l.Clientes();
    c.Campo("Codigo")->SetValor(rtl::Variant(123));
    c.Campo("TipoPessoa")->SetValor(rtl::Variant(0));
    c.Campo("CnpjCpf")->SetValor(rtl::Variant("12345678000195"));
    // The name has 45 letters and the column holds 40, so the text below must show it cut. The
    // nickname contains double quotes, which delimit text in this format and have to come out as
    // single ones.
    c.Campo("Nome")->SetValor(rtl::Variant(std::string(45, 'N')));
    c.Campo("Apelido")->SetValor(rtl::Variant("A \"LOJA\""));
    c.Campo("DataCadastro")->SetValor(rtl::Variant::FromDate(EncodeDate(2024, 3, 5)));
    const std::string t = c.Texto();
    // The order of the columns is the layout's, not that of the calls: the nickname stands before
    // the name although it was set after it. The code is filled to six digits.
    EXPECT_TRUE(t.starts_with("000123,0,\"12345678000195\",\"A 'LOJA'\",\"" + std::string(40, 'N') + "\",\"\",")) << t;
    // 23 columns have 22 separators. The count is valid because none of the sample values contains
    // a comma.
    EXPECT_EQ(std::count(t.begin(), t.end(), ','), 22);
    EXPECT_NE(t.find(",\"20240305\","), std::string::npos);
    EXPECT_EQ(c.Campo("codigo"), nullptr) << "names match exactly";
    auto& p = l.Produtos();
    p.Campo("AliqIPI")->SetValor(rtl::Variant(7.5));
    p.Campo("CstIpiSaida")->SetValor(rtl::Variant(50));
    // A numeric column that was never set gives zero with its own number of decimals, four for
    // this one, two for AliqIPI and none for the CST.
    EXPECT_EQ(p.Campo("AliqICMS")->Texto(), "0.0000") << "never set";
    EXPECT_EQ(p.Campo("AliqIPI")->Texto(), "7.50");
    EXPECT_EQ(p.Campo("CstIpiSaida")->Texto(), "50");
    p.Campo("AliqICMS")->SetValor(rtl::Variant(18));
    EXPECT_EQ(p.Campo("AliqICMS")->Texto(), "18.0000");
    // The records are separate: filling the client's code leaves the supplier's at zero.
    EXPECT_EQ(l.Fornecedores().Campo("Codigo")->Texto(), "000000");
}

// The inventory file: python's csv reads its columns; a zero quantity goes
// to the error list, the other items into the file.
TEST(ExportacaoSCI, AZeroQuantityGoesToTheErrorList) {
    db::TClientDataSet itens;
    itens.FieldDefs().Add("CODIGO", db::TFieldType::ftString, 16);
    itens.FieldDefs().Add("ESTOQUE", db::TFieldType::ftFloat);
    itens.FieldDefs().Add("TOTAL", db::TFieldType::ftCurrency);
    itens.FieldDefs().Add("CST", db::TFieldType::ftString, 3);
    itens.FieldDefs().Add("ALIQUOTA", db::TFieldType::ftFloat);
    itens.FieldDefs().Add("BASECALC_ICMS", db::TFieldType::ftCurrency);
    itens.FieldDefs().Add("CONTA_INVENTARIO", db::TFieldType::ftString, 60);
    itens.CreateDataSet();
    // Appends one item; CST and rate are the same for all, and the tax base repeats the total.
    auto item = [&](const char* codigo, double estoque, double total, const char* conta) {
        itens.Append();
        itens.FieldByName("CODIGO")->SetAsString(codigo);
        itens.FieldByName("ESTOQUE")->SetAsFloat(estoque);
        itens.FieldByName("TOTAL")->SetAsCurrency(Currency::FromDouble(total));
        itens.FieldByName("CST")->SetAsString("060");
        itens.FieldByName("ALIQUOTA")->SetAsFloat(18);
        itens.FieldByName("BASECALC_ICMS")->SetAsCurrency(Currency::FromDouble(total));
        itens.FieldByName("CONTA_INVENTARIO")->SetAsString(conta);
        itens.Post();
    };
    // The first item gives a unit value of 55 / 10 = 5,5. The second has no quantity to divide by,
    // which is the case under test. The third has no account of its own, and the call below passes
    // an empty general account as well, so it shows the column left empty.
    item("1001", 10, 55, "1.1.3.01");
    item("1002", 0, 0, "");
    item("1003", 3, 10, "");
    const std::string pasta = rtl::CreateTempDir({}, "quarv-sci-");
    const auto erros = TDMExportar::ExportarInventarioSCI(itens, pasta, EncodeDate(2024, 12, 31), "");
    // The item that failed does not stop the others: one line of error here, two records in the
    // file.
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_TRUE(erros[0].starts_with("[E] INVENTARIO.TXT [1002]: ")) << erros[0];
    const std::string arquivo = pasta + "/INVENTARIO.TXT";
    Amostra("INVENTARIO.TXT", arquivo);
    int codigo = 0;
    const std::string saida = teste::ExecutarComando(
        std::string(QUARV_PYTHON) + " -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], encoding='cp1252', "
        "newline=''))); print(len(r), [len(x) for x in r], r[0][0], r[0][2], r[0][3], r[0][6], r[0][11], r[1][6], "
        "repr(r[1][8]))\" '" + arquivo + "'",
        codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // Two rows of 17 columns each. Of the first item come its code, the quantity and unit value
    // with four decimals, and the CST 060 written as 0/60; the last value is the empty account of
    // item 1003.
    EXPECT_EQ(saida, "2 [17, 17] 1001 10.0000 5.5000 0 0/60 1 ''\n");
    rtl::DeleteTree(pasta);
}

}  // namespace

namespace {

// The four files of the fixture month, read back by python's csv.
TEST_F(ExportacaoProgramas, SCIFilesOfTheMonth) {
    // All four kinds are asked for, so each of the files in the table below must exist.
    TDMExportar::ExportarSCI(bd, pasta, EncodeDate(2025, 1, 31), true, true, true, 0, true, "1.1.3.99");
    const std::pair<const char*, int> arquivos[] = {
        {"CLIENTES.TXT", 23}, {"FORNECEDORES.TXT", 24}, {"PRODUTOS.TXT", 39}, {"INVENTARIO.TXT", 17}};
    // The script prints the set of row lengths. A single number means that all rows have the same
    // columns; a quote or comma that slipped through unescaped would add a second number.
    for (const auto& [nome, colunas] : arquivos) {
        const std::string a = pasta + "/" + nome;
        ASSERT_TRUE(rtl::FileExists(a)) << nome;
        Amostra(nome, a);
        int codigo = 0;
        const std::string saida = teste::ExecutarComando(
            std::string(QUARV_PYTHON) + " -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], encoding='cp1252', "
            "newline=''))); print(len(r) > 0, sorted(set(len(x) for x in r)))\" '" + a + "'",
            codigo);
        EXPECT_EQ(saida, "True [" + std::to_string(colunas) + "]\n") << nome;
    }
    EXPECT_NE(LerArquivo(pasta + "/FORNECEDORES.TXT").find("\"77889900000166\""), std::string::npos);
}

// The SCI files take a CPF/CNPJ as text: an alphanumeric CNPJ stored in
// small letters or masked is written whole in capitals, one of digits as
// before.
TEST_F(ExportacaoProgramas, SCIWritesAnAlphanumericCnpjWhole) {
    const std::string cliente = std::to_string(teste::MesFiscal(*dialogs).ClienteGO);
    const std::string documento = Valor(*bd, "select CPF_CNPJ from PESSOAS where CODIGO = " + cliente);
    // The first two cases must be written alike, whatever the mask or the case of the stored
    // letters; the third, all digits, loses only its mask.
    const struct {
        std::string cnpj, escrito;
    } casos[] = {{"12.abc.345/01de-35", "12ABC34501DE35"}, {cnpjAlfanumerico, "12ABC34501DE35"},
                 {documento, rtl::SomenteNumeros(documento)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cnpj);
        Executar(*bd, {"update PESSOAS set CPF_CNPJ = '" + c.cnpj + "' where CODIGO = " + cliente});
        const TRestaurar restaurar{*bd, {"update PESSOAS set CPF_CNPJ = '" + documento + "' where CODIGO = " + cliente}};
        // Only the clients are exported, and each case overwrites the file of the one before.
        TDMExportar::ExportarSCI(bd, pasta, EncodeDate(2025, 1, 31), true, false, false, 0, false, "1.1.3.99");
        Amostra("CLIENTES.TXT", pasta + "/CLIENTES.TXT");
        int codigo = 0;
        // Finds the client by code with the filling zeros removed, so "000123" matches 123. The
        // list is printed whole: a client written twice would give two entries and fail the
        // comparison.
        const std::string saida = teste::ExecutarComando(
            std::string(QUARV_PYTHON) + " -c \"import csv,sys; print([x[2] for x in csv.reader(open(sys.argv[1], "
            "encoding='cp1252', newline='')) if x[0].strip().lstrip('0') == sys.argv[2]])\" '" + pasta +
                "/CLIENTES.TXT' '" + cliente + "'",
            codigo);
        EXPECT_EQ(saida, "['" + c.escrito + "']\n");
    }
}

// A supplier that is also a rural-producer client is marked so; a fuel
// product carries its ANP code.
TEST_F(ExportacaoProgramas, SCIRuralProducerAndANPCode) {
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    const std::string fornecedor = std::to_string(mes.Fornecedor), produto = mes.Produtos[0];
    // Remembered before the insert below, because undoing it differs: a supplier that was a client
    // already keeps the row with the mark off, and one that was not loses the row.
    const bool cliente = Valor(*bd, "select count(*) from CLIENTES where CODIGO = " + fornecedor) != "0";
    Executar(*bd, {"update or insert into CLIENTES (CODIGO, PRODUTOR_RURAL) values (" + fornecedor + ", 1) matching (CODIGO)",
                   "update or insert into PRODUTO_COMBUSTIVEL (CODIGO, CODIGO_ANP) values ('" + produto +
                       "', '210203001') matching (CODIGO)"});
    TDMExportar::ExportarSCI(bd, pasta, EncodeDate(2025, 1, 31), false, true, true, 0, false, "1.1.3.99");
    // Put back before the files are looked at, so the expectations cannot leave the marks in the
    // base.
    Executar(*bd, {cliente ? "update CLIENTES set PRODUTOR_RURAL = 0 where CODIGO = " + fornecedor
                           : "delete from CLIENTES where CODIGO = " + fornecedor,
                   "delete from PRODUTO_COMBUSTIVEL where CODIGO = '" + produto + "'"});
    // Columns read by python's csv: ProdutorRural is the 17th of a supplier,
    // CodCombustivelANP the 24th of a product.
    auto coluna = [this](const char* arquivo, const std::string& codigo, int indice) {
        int codigoSaida = 0;
        return teste::ExecutarComando(
            std::string(QUARV_PYTHON) + " -c \"import csv,sys; print([x[" + std::to_string(indice) +
                "] for x in csv.reader(open(sys.argv[1], encoding='cp1252', newline='')) if "
                "x[0].strip().lstrip('0') == sys.argv[2]])\" '" + pasta + "/" + arquivo + "' '" + codigo + "'",
            codigoSaida);
    };
    Amostra("FORNECEDORES.TXT", pasta + "/FORNECEDORES.TXT");
    Amostra("PRODUTOS.TXT", pasta + "/PRODUTOS.TXT");
    EXPECT_EQ(coluna("FORNECEDORES.TXT", fornecedor, 16), "['S']\n");
    EXPECT_EQ(coluna("PRODUTOS.TXT", produto, 23), "['210203001']\n");
}

}  // namespace

namespace {

// An NFS-e's number and series name its file with letters, digits, "_" and
// "-" only; one without stored XML gives no file.
TEST_F(ExportacaoDFe, NFSeNamesStayInTheFolderAndOnlyWrittenFilesCount) {
    // The first note has a series with "../" in it and a stored XML; the second is sound but has
    // no REPOSITORIO_ID.
    Executar(*bd, {"insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (990001, 0, '<nfse/>')",
                   "insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO, SITUACAO, DATAEMISSAO, "
                   "REPOSITORIO_ID) values (990001, '3E', '../A', 9001, 0, '2025-01-12', 990001)",
                   "insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO, SITUACAO, DATAEMISSAO) values "
                   "(990002, '3E', 'A', 9002, 0, '2025-01-13')"});
    TOpcoesExportarDFe o;
    // Leaves NFS-e as the only kind, so the month's other notes don't enter the count.
    o.NFe = o.NFCe = o.CTe = o.MDFe = o.DFeDestinados = o.Eventos = false;
    dialogs->ExpectMessage("1 arquivos exportados", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarDFe(bd, pasta, mes->DataInicial, mes->DataFinal, o);
    Executar(*bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL in (990001, 990002)",
                   "delete from REPOSITORIO_XML where ID = 990001"});
    // Number 9001 and series "../A" give 9001A: the dots and the slash drop out, and the file
    // stays in its folder.
    EXPECT_EQ(LerArquivo(pasta + "/NFSe/9001A-nfse.xml"), "<nfse/>");
    EXPECT_EQ(rtl::FindFiles(pasta + "/NFSe").size(), 1u);
}

}  // namespace

namespace {

// CT-e and MDF-e of the period with their stored XML; the MDF-e step takes
// no person filter; a key that is not 44 digits names no file.
TEST_F(ExportacaoDFe, TransportDocumentsInTheirFolders) {
    const std::string cte = "53250112345678000195570010000000011000000011";
    const std::string mdfe = "53250112345678000195580010000000011000000012";
    // (a CT-e of an issuer of an alphanumeric CNPJ, its key with its letters)
    const std::string alfanumerica = quarv::teste::ChaveAlfanumerica(57);
    // Three CT-e and one MDF-e. The second CT-e has a path for a key and must give no file; the
    // third has letters in its key and must be accepted. The manifest has no person at all.
    Executar(*bd, {"insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CTE_CHAVE, CTE_XML, "
                   "CODIGO_TOMADOR) values (990101, '57', 1, 1, 0, '2025-01-14 10:00:00', '" + cte +
                       "', '<cteProc/>', " + std::to_string(mes->ClienteDF) + ")",
                   "insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CTE_CHAVE, CTE_XML) "
                   "values (990102, '57', 1, 2, 0, '2025-01-15 10:00:00', '../../cte', '<fora/>')",
                   "insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CTE_CHAVE, CTE_XML, "
                   "CODIGO_TOMADOR) values (990103, '57', 1, 3, 0, '2025-01-17 10:00:00', '" + alfanumerica +
                       "', '<cteProc n=\"3\"/>', " + std::to_string(mes->ClienteDF) + ")",
                   "insert into MANIFESTO (ID, MODELO, SERIE, NUMERO, SITUACAO, DATAHORA_EMISSAO, MDFE_CHAVE, "
                   "MDFE_XML) values (990201, '58', 1, 1, 0, '2025-01-16 10:00:00', '" + mdfe + "', '<mdfeProc/>')"});
    TOpcoesExportarDFe o;
    o.NFe = o.NFCe = o.NFSe = o.DFeDestinados = o.Eventos = false;
    o.Destinatario = mes->ClienteDF;
    // Two CT-e and the MDF-e. The filter by person set above applies to the former only, otherwise
    // the manifest would be missing from the count.
    dialogs->ExpectMessage("3 arquivos exportados", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarDFe(bd, pasta, mes->DataInicial, mes->DataFinal, o);
    Executar(*bd, {"delete from CONHECIMENTO where ID in (990101, 990102, 990103)",
                   "delete from MANIFESTO where ID = 990201"});
    EXPECT_EQ(LerArquivo(pasta + "/CTe/" + cte + "-cte.xml"), "<cteProc/>");
    EXPECT_EQ(LerArquivo(pasta + "/CTe/" + alfanumerica + "-cte.xml"), "<cteProc n=\"3\"/>");
    EXPECT_EQ(LerArquivo(pasta + "/MDFe/" + mdfe + "-mdfe.xml"), "<mdfeProc/>");
    // Counts the folder as well, so a file under a name nobody foresaw would be noticed.
    EXPECT_EQ(rtl::FindFiles(pasta + "/CTe").size(), 2u);
}

}  // namespace

namespace {

// A correction letter of the month lands in EventoNFe under its type, key
// and sequence, in the month the authority registered it: one of 31/12 at
// 23:50 in Brasília, recorded on 01/01 by a server kept in UTC, goes into
// December's pack, not January's.
TEST_F(ExportacaoDFe, CorrectionLettersAsEvents) {
    const std::string nota = std::to_string(mes->Notas[0]);
    // Two letters of the same note, told apart by their sequence. The second has DATA on 1 January
    // but DATAHORA_AUTORIZACAO on 31 December: the two columns point to different months, and the
    // latter has to decide.
    Executar(*bd, {"insert into NF_CC (ID_NOTAFISCAL, NUMERO, DATA, PROTOCOLO_AUTORIZACAO, DATAHORA_AUTORIZACAO, "
                   "CC_XML) values (" + nota + ", 1, '2025-01-11', '153250000000999', '2025-01-11 09:00:00', "
                   "'<procEventoNFe/>')",
                   "insert into NF_CC (ID_NOTAFISCAL, NUMERO, DATA, PROTOCOLO_AUTORIZACAO, DATAHORA_AUTORIZACAO, "
                   "CC_XML) values (" + nota + ", 2, '2025-01-01', '153240000000998', '2024-12-31 23:50:00', "
                   "'<procEventoNFe>31/12</procEventoNFe>')"});
    // The letters hang on a note of the shared month, so they are deleted even if an expectation
    // ends the test early.
    struct TApagar {
        db::TIBDatabase& bd;
        std::string nota;
        ~TApagar() { Executar(bd, {"delete from NF_CC where ID_NOTAFISCAL = " + nota}); }
    } apagar{*bd, nota};
    TOpcoesExportarDFe o;
    // NF-e and events stay on. January then counts three files, the month's two NF-e and the first
    // letter.
    o.NFCe = o.CTe = o.MDFe = o.NFSe = o.DFeDestinados = false;
    dialogs->ExpectMessage("3 arquivos exportados", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarDFe(bd, pasta + "/janeiro", mes->DataInicial, mes->DataFinal, o);
    // The name is the type 110110, the key of the note and the sequence in two digits.
    EXPECT_EQ(LerArquivo(pasta + "/janeiro/EventoNFe/110110" + chaves[0] + "01-procEventoNFe.xml"), "<procEventoNFe/>");
    EXPECT_FALSE(rtl::FileExists(pasta + "/janeiro/EventoNFe/110110" + chaves[0] + "02-procEventoNFe.xml"));
    dialogs->ExpectMessage("1 arquivos exportados", ui::mrOk, ui::mtInformation);
    // December has no note of the fixture, so the single file is the second letter: an event is
    // taken by its own date and not by that of its note.
    TDMExportar::ExportarDFe(bd, pasta + "/dezembro", rtl::EncodeDate(2024, 12, 1), rtl::EncodeDate(2024, 12, 31), o);
    EXPECT_EQ(LerArquivo(pasta + "/dezembro/EventoNFe/110110" + chaves[0] + "02-procEventoNFe.xml"),
              "<procEventoNFe>31/12</procEventoNFe>");
}

}  // namespace

namespace {

// The company moved to Rio Branco (Acre, five hours behind UTC; its notes
// are authorised by the virtual authority, on Brasília's clock), with a
// client there, for as long as the test lives.
class EventosNoAcre : public teste::TEmissaoTeste {
protected:
    void SetUp() override {
        teste::TEmissaoTeste::SetUp();
        // Moves the issuer's address, and with it the state, and creates a recipient in the same
        // state. Product NF1 needs a tax rule for AC, without which the sale would have none to
        // follow there.
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 1200401), "
                      "CEP = '69900-000' where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)",
                      "update PARAMETROS set INSCEST = '0100482300112' where EMPRESA = 1",
                      "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9203, "
                      "'RUA DO ACRE', '10', 'CENTRO', '69900-010', (select first 1 CODIGO from CIDADES where IBGE = "
                      "1200401)) matching (ID)",
                      "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, TIPO_IE, SITUACAO, "
                      "ENDERECO) values (9203, 'MARIA DO ACRE', 'F', '111.444.777-35', '9', 0, 9203) matching (CODIGO)",
                      "update or insert into CLIENTES (CODIGO) values (9203) matching (CODIGO)",
                      "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('NF1', 'AC', 9101) "
                      "matching (PRODUTO, UF)"});
        teste::Configurar(bd, "nfe.webservice.uf", "AC");
        const std::string modelos = std::string(QUARV_SOURCE_DIR) + "/fiscal/printouts/Report/";
        // Both print models are needed, that of the note and that of the events, since the test
        // below asks for PDFs of the two.
        teste::Configurar(bd, "danfe.path_fr3", modelos + "DANFE.fr3");
        teste::Configurar(bd, "danfe.path_evento_fr3", modelos + "EVENTOS.fr3");
        teste::Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
        RegistrarBancoPrincipal([this] { return &bd; });
        LiberarParametros();
        // The printouts' module of the program is made once, with the
        // models of the database it was first asked on (another test's).
        LiberarImpressaoDANFE();
        // Made last, after the settings and the main database are in place.
        novoModulo();
    }
    void TearDown() override {
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3550308), "
                      "CEP = '01001-000' where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)",
                      "delete from PRODUTOS_TRIBUTACOES where PRODUTO = 'NF1' and UF = 'AC'",
                      "delete from NF_CC"});
        RegistrarBancoPrincipal({});
        LiberarParametros();
        // The printing module now holds this database's models; releasing it lets the next test
        // start from its own.
        LiberarImpressaoDANFE();
        teste::TEmissaoTeste::TearDown();
    }
};

// A note of a company in Acre authorised, corrected and cancelled: the
// authority registers each event on Brasília's clock, and the note keeps
// each on Acre's; the month's pack of the accountant takes both in the month
// of the shop's day they were registered on, and their printouts say so.
// The test runs at 23:50 of 31 January in Acre too (faketime), when Brasília
// is already on 1 February: the events were kept on the next day, and
// January's pack held the note without them.
TEST_F(EventosNoAcre, ACancellationAndACorrectionAreInThePackOfTheShopsMonth) {
    const TTimeZoneConf estado;
    // A TDateTime counts days, so a minute is 1/1440 of one.
    const double minuto = 1.0 / (24 * 60);
    const int id = teste::NotaDeVenda(bd, "55", 9601, 9203, {{"NF1", "UN", 1, 1, "10"}}, 70);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    ASSERT_EQ(nota(id, "SITUACAO"), "0");
    const std::string chave = nota(id, "NFE_CHAVE");
    // An access key begins with the code of the issuer's state, 12 for Acre: the note really was
    // issued from there.
    ASSERT_EQ(chave.substr(0, 2), "12");

    // The letter is written through its own module; the note is then reopened so that its list of
    // letters includes the new one, and the letter is located before sending.
    auto cartas = teste::NovoModulo<TDMCartaCorrecao>(bd);
    cartas->SetNotaFiscal(id);
    cartas->Novo();
    cartas->TabelaPrincipal.FieldByName("TEXTO_CORRECAO")->SetAsString("Onde se le RUA DO ACRE leia-se RUA DO ACRE, 10");
    ASSERT_TRUE(cartas->Gravar());
    teste::AbrirNota(*dm, id);
    ASSERT_TRUE(dm->dstCC.Locate("NUMERO", rtl::Variant(1)));
    dialogs->ExpectMessage("135 - ", ui::mrOk, ui::mtInformation);
    // Taken right before the request, on Acre's clock, to be compared with the instant the note
    // keeps.
    const rtl::TDateTime correcao = AgoraNoFuso("AC", estado);
    ASSERT_EQ(dm->EnviarCartaCorrecao().cStat, 135);
    // Reopened because the sending changed the note's records; the cancellation starts from the
    // stored state.
    teste::AbrirNota(*dm, id);
    const rtl::TDateTime cancelamento = AgoraNoFuso("AC", estado);
    dm->CancelarNFe("Cancelamento por erro de digitacao", false);
    ASSERT_EQ(nota(id, "SITUACAO"), "1");

    // Each kept on Acre's clock, the instant the authority registered it.
    auto guardado = [&](const std::string& sql) {
        rtl::TDateTime d = 0;
        EXPECT_TRUE(rtl::TryStrToDateTime(Valor(bd, sql), d)) << sql;
        return d;
    };
    const rtl::TDateTime cc = guardado("select DATAHORA_AUTORIZACAO from NF_CC where ID_NOTAFISCAL = " +
                                       std::to_string(id));
    const rtl::TDateTime canc = guardado("select NFE_DATAHORA_CANCELAMENTO from NOTASFISCAIS where ID_NOTAFISCAL = " +
                                         std::to_string(id));
    // Acre is two hours behind Brasília, so an instant kept on the wrong clock would be 120
    // minutes off, far outside the tolerance of two that covers the time the request takes.
    EXPECT_NEAR(cc, correcao, 2 * minuto);
    EXPECT_NEAR(canc, cancelamento, 2 * minuto);

    // The pack of the shop's month holds the note and both events, with the
    // events' printouts; the next month's holds none of them.
    const rtl::TDateTime dia = std::floor(canc);
    int ano = 0, mes = 0, d = 0;
    rtl::DecodeDate(dia, ano, mes, d);
    // The day before the first of the next month is the last of this one: for 31 January the
    // period is 1 to 31 January, with no table of month lengths.
    const rtl::TDateTime inicio = rtl::EncodeDate(ano, mes, 1), fim = rtl::IncMonth(inicio, 1) - 1;
    TOpcoesExportarDFe o;
    o.NFCe = o.CTe = o.MDFe = o.NFSe = o.DFeDestinados = false;
    o.PDF = true;
    // Only part of the message is given, without the number, since this test checks the files by
    // name.
    dialogs->ExpectMessage("arquivos exportados", ui::mrOk, ui::mtInformation);
    TDMExportar::ExportarDFe(&bd, pastas.raiz + "/mes", inicio, fim, o);
    const std::string eventos = pastas.raiz + "/mes/EventoNFe/";
    // 110110 is the correction letter and 110111 the cancellation. Each is number 01, as sequences
    // count within a type.
    for (const std::string& tipo : {std::string("110110"), std::string("110111")}) {
        const std::string xml = eventos + tipo + chave + "01-procEventoNFe.xml";
        EXPECT_TRUE(rtl::FileExists(xml)) << xml;
        EXPECT_TRUE(rtl::FileExists(rtl::ChangeFileExt(xml, ".pdf"))) << xml;
    }
    EXPECT_TRUE(rtl::FileExists(pastas.raiz + "/mes/NFe/" + chave + "-nfe.xml"));
    int codigo = 0;
    const std::string impresso = teste::ExecutarComando(
        "pdftotext -raw '" + eventos + "110111" + chave + "01-procEventoNFe.pdf' -", codigo);
    EXPECT_EQ(codigo, 0) << "pdftotext (poppler-utils)";
    // The printout shows the time to the minute, so the stored instant is formatted the same way
    // before the search.
    EXPECT_NE(impresso.find(rtl::FormatDateTime("dd/mm/yyyy hh:nn", canc)), std::string::npos)
        << rtl::FormatDateTime("dd/mm/yyyy hh:nn", canc) << "\n" << impresso;
    rtl::teste::GuardarAmostraArquivo("contabil", "cancelamento-acre.pdf",
                                      eventos + "110111" + chave + "01-procEventoNFe.pdf");
    dialogs->ExpectMessage("arquivos exportados", ui::mrOk, ui::mtInformation);
    // The same options over the following month, which starts the day after fim. Neither event may
    // turn up there, which is what would happen if Brasília's date decided near midnight.
    TDMExportar::ExportarDFe(&bd, pastas.raiz + "/seguinte", fim + 1, rtl::IncMonth(fim + 1, 1) - 1, o);
    for (const std::string& tipo : {std::string("110110"), std::string("110111")})
        EXPECT_FALSE(rtl::FileExists(pastas.raiz + "/seguinte/EventoNFe/" + tipo + chave + "01-procEventoNFe.xml"))
            << tipo;
    semErros();
}

}  // namespace
