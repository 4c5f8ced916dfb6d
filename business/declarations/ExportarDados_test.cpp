// The exports for the accountant on the fixture month (MesFiscalTeste.h).
#include "business/declarations/ExportarDados.h"

#include <gtest/gtest.h>

#include "business/declarations/ConfigDominioDados.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/finance/PagarDados.h"
#include "business/finance/ReceberDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

std::string LerArquivo(const std::string& caminho) {
    return rtl::FileExists(caminho) ? rtl::ReadFileBytes(caminho) : std::string();
}

// The month with one payment of the second purchase's first instalment and
// one receipt of the GO sale's first instalment, entered through payables and
// receivables, and the Domínio settings of their people, accounts and model.
class ExportacaoDominio : public ui::UiTest {
protected:
    static inline bool lancados = false;
    void SetUp() override {
        ui::UiTest::SetUp();
        mes = &teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-dominio-");
        usuarioAntes = Usuario;
        Usuario.Codigo = 501;
        Usuario.Master = 1;
        if (!lancados) {
            Lancar();
            lancados = true;
        }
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
        rtl::DeleteTree(pasta);
        ui::UiTest::TearDown();
    }
    void Lancar() {
        {
            auto dm = teste::NovoModulo<TDMPagar>(*bd);
            const std::string id = Valor(*bd, "select min(ID) from PAGAR where COMPRA = " + std::to_string(mes->Compras[1]));
            ASSERT_TRUE(dm->Localizar("ID", id));
            dm->Alterar();
            dm->TabelaDetalhe.Append();
            dm->TabelaDetalhe.FieldByName("DATAPAGTO")->SetAsDateTime(EncodeDate(2025, 1, 21));
            dm->TabelaDetalhe.FieldByName("VALORPAGO")->SetAsCurrency(Currency::FromDouble(1182.5));
            dm->TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            dm->TabelaDetalhe.Post();
            ASSERT_TRUE(dm->Gravar());
        }
        {
            auto dm = teste::NovoModulo<TDMReceber>(*bd);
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
    std::string Exportar() { return TDMExportar::GerarArquivoDominio(pasta, mes->DataInicial, mes->DataFinal); }
    // The message of the export's error, and that no file was left.
    std::string Erro() {
        try {
            Exportar();
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(rtl::FindFiles(pasta).empty());
            return e.what();
        }
        return "(exported)";
    }
    const teste::TMesFiscal* mes = nullptr;
    db::TIBDatabase* bd = nullptr;
    std::string pasta;
    TUsuario usuarioAntes;
};

TEST_F(ExportacaoDominio, ThePaymentAndTheReceiptOfTheMonth) {
    dialogs->ExpectMessage("Arquivo gerado com sucesso no caminho " + pasta +
                               "/DOMINIO_LC_12345678000195_20250101_20250131.txt",
                           ui::mrOk);
    TDMExportar::ExportarDominio(bd, pasta, mes->DataInicial, mes->DataFinal);
    const std::string arquivo = pasta + "/DOMINIO_LC_12345678000195_20250101_20250131.txt";
    const std::string texto = LerArquivo(arquivo);
    rtl::teste::GuardarAmostraArquivo("exportacao", "DOMINIO_LC.txt", arquivo);
    rtl::teste::GuardarAmostraArquivo("contabil", "DOMINIO_LC.txt", arquivo);
    const auto linhas = rtl::SplitString(texto, "\r\n");
    ASSERT_EQ(linhas.size(), 6u) << texto;   // 5 lines and the empty text after the last CR LF
    EXPECT_EQ(linhas[0], "|0000|12345678000195|");
    EXPECT_TRUE(linhas[1].starts_with("|5100|36|1||3102|")) << linhas[1];
    EXPECT_TRUE(linhas[2].starts_with("|5110|21/01/2025|2101|5|")) << linhas[2];
    EXPECT_NE(linhas[2].find("|Pagto NF 3102 - "), std::string::npos) << linhas[2];
    EXPECT_NE(linhas[2].find(" *|"), std::string::npos) << "an unknown column gives *: " << linhas[2];
    EXPECT_TRUE(linhas[3].starts_with("|5200|36|1||2|")) << linhas[3];
    EXPECT_TRUE(linhas[4].starts_with("|5210|28/01/2025|5|1120|")) << linhas[4];
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'exportar.dominio.reg_5210.historico'"),
              "[HISTORICO]") << "the default template is stored";

    int codigo = 0;
    const std::string saida = teste::ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR
                                                     "/tools/verificar_dominio.py '" + arquivo +
                                                     "' " QUARV_DECLARATIONS_DIR "/data/DominioC.tsv",
                                                 codigo);
    EXPECT_EQ(codigo, 0) << saida;
    EXPECT_EQ(saida, "0000=1 5100=1 5110=1 5200=1 5210=1\n");
}

TEST_F(ExportacaoDominio, AMissingAccountOrSpeciesCodeStopsWithItsMessageAndNoFile) {
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'exportar.dominio.conta_contabil_fornecedor." +
                   std::to_string(mes->Fornecedor) + "'"});
    EXPECT_EQ(Erro(), "5110: Conta contábil não configurada para o fornecedor [" + std::to_string(mes->Fornecedor) +
                          ": " + Valor(*bd, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = " +
                                                std::to_string(mes->Fornecedor)) +
                          "]");
    Executar(*bd, {"update TIPO_DF set CODIGO_DOMINIO = null where CODIGO = '55'"});
    EXPECT_EQ(Erro(), "5100: Código de Espécie de Nota não configurado para o modelo [55: " +
                          Valor(*bd, "select DESCRICAO from TIPO_DF where CODIGO = '55'") + "]");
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
    EXPECT_NO_THROW(Exportar());
}

TEST_F(ExportacaoDominio, AnEmptyPeriodGivesTheHeaderAloneAndAMissingFolderIsAskedFor) {
    const std::string nova = pasta + "/a/b";
    dialogs->ExpectMessage("Diretório '" + nova + "' não existe. Deseja criá-lo agora?", ui::mrNo);
    TDMExportar::ExportarDominio(bd, nova, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31));
    EXPECT_FALSE(rtl::DirectoryExists(nova));
    dialogs->ExpectMessage("Diretório '" + nova + "' não existe. Deseja criá-lo agora?", ui::mrYes);
    dialogs->ExpectMessage("Arquivo gerado com sucesso no caminho " + nova +
                               "/DOMINIO_LC_12345678000195_20240101_20240131.txt",
                           ui::mrOk);
    TDMExportar::ExportarDominio(bd, nova, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31));
    EXPECT_EQ(LerArquivo(nova + "/DOMINIO_LC_12345678000195_20240101_20240131.txt"), "|0000|12345678000195|\r\n");
}

TEST(HistoricoDominio, MarkersTakeTheRowsColumns) {
    db::TClientDataSet d;
    d.FieldDefs().Add("NOTAFISCAL", db::TFieldType::ftInteger);
    d.FieldDefs().Add("NOME_FORNECEDOR", db::TFieldType::ftString, 40);
    d.CreateDataSet();
    d.Append();
    d.FieldByName("NOTAFISCAL")->SetAsInteger(123);
    d.FieldByName("NOME_FORNECEDOR")->SetAsString("ACME LTDA");
    d.Post();
    const std::pair<const char*, const char*> casos[] = {
        {"Pagto NF [NOTAFISCAL] - [NOME_FORNECEDOR]", "Pagto NF 123 - ACME LTDA"},
        {"[nome_fornecedor] [NADA]", "ACME LTDA *"},
        {"sem marcadores", "sem marcadores"},
        {"aberto [NOTAFISCAL", "aberto [NOTAFISCAL"},
    };
    for (const auto& [modelo, texto] : casos) EXPECT_EQ(TDMExportar::SubstituirMarcadores(modelo, d), texto);
}

}  // namespace
