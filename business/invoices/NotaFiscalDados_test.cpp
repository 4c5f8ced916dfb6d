#include "business/invoices/NotaFiscalDados.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "business/invoices/NotasTeste.h"
#include "common/PastasTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"
#include "schema/EsquemaTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class GeracaoNota : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    const rtl::TDateTime hoje = rtl::Date();

    void SetUp() override {
        ui::UiTest::SetUp();
        static bool preparado = false;
        if (!preparado) teste::PrepararCadastrosNotas(bd);
        preparado = true;
        Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'",
                      "delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"});
        teste::VendaTeste(bd, 9301, 9201, {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}});
        teste::VendaTeste(bd, 9302, 9202, {{"NF1", "UN", 1, 1, "100"}});
    }

    int gerar(const std::string& modelo, const std::vector<std::string>& origens, int numero, int destinacao = 1,
              int presenca = 1, int tipo = 0, int cfop = 0) {
        TDMNotaFiscal dm(nullptr, &bd);
        dm.Usuario = 77;
        return dm.GerarNotaFiscal(modelo, "1", tipo, cfop, "", origens, numero, destinacao, 0, presenca, 5, 0, hoje,
                                  hoje, dados, opcoes);
    }
    std::string linhas(const std::string& sql) {
        return Valor(bd, "select list(L, ' | ') from (" + sql + ")");
    }
    std::string nada() {
        return Valor(bd, "select (select count(*) from NOTASFISCAIS) || '/' || (select count(*) from ITENS_NOTAFISCAL) "
                         "|| '/' || (select count(*) from VENDAS_NOTASFISCAIS) || '/' || coalesce((select VALOR from "
                         "CONFIGURACAO where NOME = 'notafiscal.proximo_numero_55_1'), '-') from RDB$DATABASE");
    }
};

TEST_F(GeracaoNota, ASaleToAnInStateContributorBecomesAnNFe) {
    const int id = gerar("55", {"9301"}, 1);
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
              "1 UN 24.0000 10.0000 /2000000000015");
    EXPECT_EQ(Valor(bd, "select SITUACAO || ' ' || NUMERO || ' ' || MODELO || ' ' || SERIE || ' ' || TIPO || ' ' || "
                        "VALOR_TOTAL_PRODUTOS || ' ' || BASECALC_ICMS || ' ' || VALOR_ICMS || ' ' || VALOR_TOTAL_PIS "
                        "|| ' ' || VALOR_TOTAL_COFINS || ' ' || VALOR_TOTAL_NOTA || ' ' || NATUREZA_OPERACAO || ' ' || "
                        "FRETE_POR_CONTA || ' ' || NFE_TIPO_EMISSAO || ' ' || NFE_FINALIDADE || ' ' || UF_DESTINATARIO "
                        "|| ' ' || IE_DESTINATARIO || ' ' || TELEFONE_DESTINATARIO || ' ' || MUNICIPIO_DESTINATARIO "
                        "from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)),
              "4 1 55 1 S 290.0000 240.0000 43.2000 3.25 14.96 290.0000 VENDA 9 1 1 SP 110042490114 (11) "
              "3333-4444  São Paulo");
    EXPECT_EQ(Valor(bd, "select NUMERO from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)), "9301");
    EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'notafiscal.proximo_numero_55_1'"), "2");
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

TEST_F(GeracaoNota, ASaleToAConsumerOfAnotherStateCarriesTheInterstateDifference) {
    const int id = gerar("55", {"9302"}, 1, 0, 2);
    const std::string n = std::to_string(id);
    EXPECT_EQ(Valor(bd, "select CFOP || ' ' || ICMS || ' ' || ICMS_BASECALC || ' ' || VALOR_ICMS || ' ' || "
                        "VALOR_ICMS_FCP || ' ' || coalesce(ICMS_FCP, -1) from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + n),
              "6108 12.0000 100.0000 12.00 0.00 -1.0000");
    EXPECT_EQ(Valor(bd, "select ICMS_BASECALC_UF_DEST || ' ' || ICMS_UF_DEST || ' ' || ICMS_INTERESTADUAL || ' ' || "
                        "ICMS_FCP_UF_DEST || ' ' || VALOR_FCP_UF_DEST || ' ' || VALOR_ICMS_UF_DEST || ' ' || "
                        "VALOR_ICMS_UF_REM from ITENSNF_ICMS_UF_DEST where ID_NOTAFISCAL = " + n),
              "100.00 18.0000 12.0000 2.0000 2.00 6.00 0.00");
    EXPECT_EQ(Valor(bd, "select VALOR_FCP || ' ' || VALOR_FCP_UF_DEST || ' ' || VALOR_ICMS_UF_DEST || ' ' || "
                        "DESTINO_OPERACAO || ' ' || UF_DESTINATARIO from NOTASFISCAIS where ID_NOTAFISCAL = " + n),
              "0.00 2.00 6.00 0 MG");
    // In person, the goods are taken at the company: no difference, a delivery row.
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS"});
    const int presencial = gerar("55", {"9302"}, 2, 0, 1);
    EXPECT_EQ(Valor(bd, "select count(*) from ITENSNF_ICMS_UF_DEST where ID_NOTAFISCAL = " + std::to_string(presencial)),
              "0");
    EXPECT_EQ(Valor(bd, "select NOME || ' ' || CIDADE || ' ' || UF from NF_ENTREGA where ID_NOTAFISCAL = " +
                        std::to_string(presencial)),
              "JOAO DA SILVA São Paulo SP");
}

TEST_F(GeracaoNota, AnNFCeOfflineAndThenAnNFeThatReferencesIt) {
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                  "('nfce.contingencia_offline', 1, '1', '0') matching (NOME)"});
    const int nfce = gerar("65", {"9301"}, 7, 0);
    EXPECT_EQ(Valor(bd, "select SITUACAO || ' ' || DESTINO_OPERACAO || ' ' || FRETE_POR_CONTA || ' ' || NFE_TIPO_EMISSAO "
                        "|| ' ' || (select count(*) from PARCELAS_NOTAFISCAL P where P.ID_NOTAFISCAL = N.ID_NOTAFISCAL) "
                        "from NOTASFISCAIS N where ID_NOTAFISCAL = " + std::to_string(nfce)),
              "4 1 9 9 0");
    EXPECT_EQ(linhas("select CFOP L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(nfce) +
                     " order by ITEM"),
              "5102 | 5405");
    // A second NFC-e for the sale is refused.
    try {
        gerar("65", {"9301"}, 8, 0);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Já existe nota fiscal autorizada ou em edição para a origem selecionada");
    }
    const int nfe = gerar("55", {"9301"}, 1);
    EXPECT_EQ(linhas("select CFOP L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(nfe) +
                     " order by ITEM"),
              "5929 | 5929");
    const std::string chave = Valor(bd, "select CHAVE_NFE from NF_NFE where ID_NOTAFISCAL = " + std::to_string(nfe));
    EXPECT_EQ(chave.size(), 44u);
    EXPECT_EQ(chave.substr(0, 2), "35");
    EXPECT_EQ(chave.substr(20, 2), "65");
}

TEST_F(GeracaoNota, FailuresWriteNothing) {
    gerar("55", {"9301"}, 1);
    Executar(bd, {"delete from VENDAS_NOTASFISCAIS"});
    const std::string antes = nada();
    teste::VendaTeste(bd, 9304, 9201, {{"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 1, "5"}, {"NF1", "UN", 1, 2, "9"}});
    teste::VendaTeste(bd, 9305, 9201, {{"NF1", "UN", 1, 1, "10"}});
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO) values "
                  "('NF3', 'SEM REGRA', 901, 'UN', 9901, 0) matching (CODIGO)"});
    teste::VendaTeste(bd, 9306, 9201, {{"NF3", "UN", 1, 1, "10"}});
    struct Caso {
        const char* modelo;
        std::vector<std::string> origens;
        int numero, tipo;
        const char* mensagem;
    };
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
    EXPECT_THROW(gerar("55", {"9304"}, 2), std::exception);
    Executar(bd, {"drop trigger T_TERCEIRO_ITEM", "drop exception E_TERCEIRO_ITEM"});
    EXPECT_EQ(nada(), antes);
    EXPECT_GT(gerar("55", {"9304"}, 2), 0);
}

TEST_F(GeracaoNota, EqualItemsOfTwoSalesMerge) {
    teste::VendaTeste(bd, 9307, 9201, {{"NF1", "UN", 1, 2, "10"}});
    teste::VendaTeste(bd, 9308, 9201, {{"NF1", "UN", 1, 2, "10"}, {"NF1", "UN", 1, 1, "12"}});
    const int id = gerar("55", {"9307", "9308"}, 1);
    EXPECT_EQ(linhas("select QUANTIDADE || '@' || VALOR_TOTAL L from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " +
                     std::to_string(id) + " order by VALOR_TOTAL"),
              "1.0000@12.00 | 4.0000@40.00");
}

// Two stations on the test server taking one number: one note, one clear error.
TEST(GeracaoNotaServidor, TwoStationsTakingOneNumber) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase a, b;
    if (!teste::BaseNoServidor("notas.fdb", {&a, &b}))
        GTEST_SKIP() << "no Firebird server for the tests (scripts/test-services.sh)";
    teste::PrepararCadastrosNotas(a);
    teste::VendaTeste(a, 9301, 9201, {{"NF1", "UN", 1, 1, "10"}});
    teste::VendaTeste(a, 9302, 9201, {{"NF1", "UN", 1, 1, "20"}});
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    TDMNotaFiscal estacaoA(nullptr, &a), estacaoB(nullptr, &b);
    std::string erroB;
    estacaoA.AoReservarNumero = [&] {
        try {
            estacaoB.GerarNotaFiscal("55", "1", 0, 0, "", {"9302"}, 1, 1, 0, 1, 5, 0, rtl::Date(), rtl::Date(), dados,
                                     opcoes);
        } catch (const rtl::Exception& e) {
            erroB = e.what();
        }
    };
    EXPECT_GT(estacaoA.GerarNotaFiscal("55", "1", 0, 0, "", {"9301"}, 1, 1, 0, 1, 5, 0, rtl::Date(), rtl::Date(), dados,
                                       opcoes),
              0);
    EXPECT_EQ(erroB,
              "A numeração da nota fiscal (modelo 55, série 1) está em uso por outra estação. Aguarde o término da "
              "outra geração e tente novamente.");
    EXPECT_EQ(Valor(a, "select count(*) from NOTASFISCAIS"), "1");
    // Once the first note is committed the number is simply taken.
    try {
        estacaoB.GerarNotaFiscal("55", "1", 0, 0, "", {"9302"}, 1, 1, 0, 1, 5, 0, rtl::Date(), rtl::Date(), dados,
                                 opcoes);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Nota Fiscal já existe.\r\rModelo: 55\rSérie: 1\rNúmero: 0000001");
    }
    EXPECT_EQ(Valor(a, "select count(*) from NOTASFISCAIS"), "1");
    b.Close();
    a.DropDatabase();
}

}  // namespace

namespace {

// With the diagnostics switch on, the composed item select is kept under the
// program's folder.
TEST_F(GeracaoNota, DiagnosticsSwitchKeepsTheItemSelect) {
    ::setenv("QUARV_DEPURAR_SQL", "1", 1);
    gerar("55", {"9301"}, 1);
    ::unsetenv("QUARV_DEPURAR_SQL");
    const std::string arquivo = os::GetSpecialFolder(os::TSpecialFolder::Program) + "/Debug/SQLItensBase.sql";
    ASSERT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_GT(std::filesystem::file_size(arquivo), 100u);
}

}  // namespace
