// Imports from other systems' files: the pharmacy price guide (all or
// nothing, only "Farmacias.txt" taken out of the zip), a SPED Fiscal file
// (units, products, tax rules and the inventory as an adjustment) and the
// source that is not available.
#include "business/products/DMImportar.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "business/products/ProdutosTeste.h"
#include "business/products/UnitImportar.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// A price-guide line: the fields at their positions, blanks between.
std::string LinhaGuia(const std::string& codigo, const std::string& nome1, const std::string& nome2,
                      const std::string& fabrica, const std::string& consumidor) {
    std::string l(230, ' ');
    auto por = [&](size_t pos, const std::string& v) { l.replace(pos - 1, v.size(), v); };
    por(1, "06");
    por(29, codigo);
    por(72, nome1);
    por(107, nome2);
    por(184, fabrica);      // 6 + 2 digits
    por(216, consumidor);
    return l;
}

// A zip of stored entries written byte by byte, so that any name can be
// put in it (the zip writer refuses the unsafe ones).
std::string ZipArmazenado(const std::vector<std::pair<std::string, std::string>>& entradas) {
    std::string zip, central;
    auto u16 = [](std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); };
    auto u32 = [&](std::string& s, uint32_t v) { u16(s, uint16_t(v & 0xFFFF)), u16(s, uint16_t(v >> 16)); };
    for (const auto& [nome, dados] : entradas) {
        const uint32_t crc = rtl::Crc32(dados), deslocamento = uint32_t(zip.size());
        u32(zip, 0x04034b50);
        for (uint16_t v : std::initializer_list<uint16_t>{20, 0, 0, 0, 0x21}) u16(zip, v);
        u32(zip, crc);
        u32(zip, uint32_t(dados.size()));
        u32(zip, uint32_t(dados.size()));
        u16(zip, uint16_t(nome.size()));
        u16(zip, 0);
        zip += nome + dados;
        u32(central, 0x02014b50);
        for (uint16_t v : std::initializer_list<uint16_t>{20, 20, 0, 0, 0, 0x21}) u16(central, v);
        u32(central, crc);
        u32(central, uint32_t(dados.size()));
        u32(central, uint32_t(dados.size()));
        u16(central, uint16_t(nome.size()));
        for (uint16_t v : std::initializer_list<uint16_t>{0, 0, 0, 0}) u16(central, v);
        u32(central, 0);
        u32(central, deslocamento);
        central += nome;
    }
    const uint32_t inicio = uint32_t(zip.size());
    zip += central;
    u32(zip, 0x06054b50);
    for (uint16_t v : std::initializer_list<uint16_t>{0, 0, uint16_t(entradas.size()), uint16_t(entradas.size())})
        u16(zip, v);
    u32(zip, uint32_t(central.size()));
    u32(zip, inicio);
    u16(zip, 0);
    return zip;
}

class Importar : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        raiz = rtl::CreateTempDir({}, "importar-test");
        pasta = raiz + "/guia";
        rtl::ForceDirectories(pasta);
        for (auto [codigo, descricao, compra, vista] :
             {std::tuple{"7891", "DIPIRONA 500MG", "4", "9"}, {"7892", "PARACETAMOL 750MG", "3.5", "7.9"}})
            Executar(*bd, {rtl::Format("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, "
                                       "FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, PVISTA) values ('%s', '%s', 1, "
                                       "'UN', 1, 7001, %s, %s) matching (CODIGO)",
                                       {std::string(codigo), std::string(descricao), std::string(compra),
                                        std::string(vista)})});
    }
    void TearDown() override {
        rtl::DeleteTree(raiz);
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
    void Zip(const std::vector<std::pair<std::string, std::string>>& entradas) {
        rtl::WriteFileBytes(pasta + "/Farmacias.zip", ZipArmazenado(entradas));
    }
    std::string Precos() {
        return Valor(*bd, "select list(CODIGO || '=' || DESCRICAO || ';' || cast(PCOMPRA as numeric(9,2)) || ';' || "
                          "cast(PVISTA as numeric(9,2)), ' ') from (select * from PRODUTOS where CODIGO in ('7891', "
                          "'7892') order by CODIGO)");
    }
    std::string Guia() {
        return LinhaGuia("7891", "Dipirona 500mg", "cx 10 comprimidos", "00000450", "00001090") + "\r\n" +
               LinhaGuia("7892", "PARACETAMOL", "750MG", "00000350", "00000790") + "\r\n" +
               LinhaGuia("9999", "NAO CADASTRADO", "", "00000100", "00000200") + "\r\n" + "01 CABECALHO\r\n";
    }
    std::string raiz, pasta;
};

const char* const PrecosAntes = "7891=DIPIRONA 500MG;4.00;9.00 7892=PARACETAMOL 750MG;3.50;7.90";

TEST_F(Importar, GuiaAtualizaSoOsProdutosQueMudaram) {
    Zip({{"Farmacias.txt", Guia()}, {"LEIAME.txt", "outro arquivo"}});
    TDMImportar dm(nullptr, bd);
    dialogs->ExpectMessage("Importação concluída. 1 registros atualizados", ui::mrOk);
    EXPECT_EQ(dm.ImportarGuiaFarmacia(pasta), 1);
    EXPECT_EQ(Precos(), "7891=DIPIRONA 500MG CX 10 COMPRIMIDOS;4.50;10.90 7892=PARACETAMOL 750MG;3.50;7.90");
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS where CODIGO = '9999'"), "0") << "no product is created";
    EXPECT_FALSE(rtl::FileExists(pasta + "/Farmacias.txt"));
    EXPECT_FALSE(rtl::FileExists(pasta + "/LEIAME.txt")) << "only the price file leaves the zip";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "Farmacias.txt"));
}

TEST_F(Importar, GuiaRecusadoNaoMudaNada) {
    const struct {
        std::vector<std::pair<std::string, std::string>> entradas;
        const char* erro;
    } casos[] = {
        {{}, "Erro: nenhum arquivo no arquivo .zip"},
        {{{"Outro.txt", "x"}}, "Erro: arquivo Farmacias.txt não encontrado"},
        {{{"Farmacias.txt", Guia()}, {"../x", "fora"}}, "Erro: nome de arquivo inválido no arquivo .zip: ../x"},
        {{{"sub/Farmacias.txt", Guia()}}, "Erro: nome de arquivo inválido no arquivo .zip: sub/Farmacias.txt"},
    };
    TDMImportar dm(nullptr, bd);
    for (const auto& c : casos) {
        Zip(c.entradas);
        try {
            dm.ImportarGuiaFarmacia(pasta);
            ADD_FAILURE() << c.erro;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.erro);
        }
        EXPECT_EQ(Precos(), PrecosAntes) << c.erro;
        EXPECT_FALSE(std::filesystem::exists(raiz + "/x"));
    }
    try {
        dm.ImportarQuarv();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Importação QUARV não disponível neste módulo.");
    }
}

class ImportarSped : public Importar {
protected:
    void SetUp() override {
        Importar::SetUp();
        empresaAntes = Valor(*bd, "select coalesce(CNPJ, '') || '|' || coalesce(NOMEEMPRESA, '') from PARAMETROS "
                                  "where EMPRESA = 1");
        Executar(*bd, {"update PARAMETROS set CNPJ = '11.222.333/0001-81', NOMEEMPRESA = 'EMPRESA DO TESTE' where "
                       "EMPRESA = 1",
                       "delete from ITAJUSTE where PRODUTO = 'SP-1'", "delete from PRODUTOS where CODIGO = 'SP-1'",
                       "delete from UNIDADES where UNIDADE = 'FR'",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (5701, "
                       "'ESTOQUISTA', 0) matching (CODIGO)", "delete from LOG_TABELAS where TABELA = 'PRODUTOS'",
                       // Other tests insert tax rules with fixed small codes:
                       // the rules made here take codes far above them.
                       "execute block as declare n integer; begin select maxvalue(coalesce(max(CODIGO), 0), 5700) "
                       "from TRIBUTACOES into n; if (gen_id(GEN_TRIBUTACOES_CODIGO, 0) < n) then execute statement "
                       "'set generator GEN_TRIBUTACOES_CODIGO to ' || n; end"});
        LiberarParametros();
        Usuario.Codigo = 5701;   // the adjustment's person in charge
    }
    void TearDown() override {
        const size_t barra = empresaAntes.find('|');
        Executar(*bd, {"update PARAMETROS set CNPJ = '" + empresaAntes.substr(0, barra) + "', NOMEEMPRESA = '" +
                       empresaAntes.substr(barra + 1) + "' where EMPRESA = 1"});
        LiberarParametros();
        Importar::TearDown();
    }
    std::string empresaAntes;
    std::string Arquivo(const std::string& cnpj, const std::vector<std::string>& corpo) {
        std::string t = "|0000|017|0|01012026|31012026|EMPRESA DO ARQUIVO|" + cnpj + "||SP|\r\n";
        for (const std::string& l : corpo) t += l + "\r\n";
        const std::string a = pasta + "/sped.txt";
        rtl::WriteFileBytes(a, t);
        return a;
    }
    void Padroes() {
        dialogs->ExpectInput("seção padrão", std::string("1"));
        dialogs->ExpectInput("fornecedor padrão", std::string("7001"));
    }
};

TEST_F(ImportarSped, ArquivoCompletoEOutraEmpresa) {
    const std::vector<std::string> corpo = {
        "|0190|FR|FRASCO|",
        "|0190|UN|UNIDADE|",
        "|0200|SP-1|XAROPE 100ML|7899570000014||FR|00|30049099||||12|",
        "|0200|7892|PARACETAMOL 750MG|||UN|00|||||0|",
        "|H005|31122025|150,00|01|",
        "|H010|SP-1|FR|6|12,50|75,00|0||",
        "|H990|4|"};
    TDMImportar dm(nullptr, bd);
    // Another company's file stops at its first line.
    Padroes();
    try {
        dm.ImportarSpedFiscal(Arquivo("99888777000166", corpo));
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "CNPJ do arquivo é diferente da empresa atual\r\rCNPJ do arquivo: 99.888.777/0001-66 - EMPRESA DO "
                  "ARQUIVO\rCNPJ da empresa atual: 11.222.333/0001-81 - EMPRESA DO TESTE");
    }
    EXPECT_EQ(Valor(*bd, "select count(*) from UNIDADES where UNIDADE = 'FR'"), "0");

    Padroes();
    const std::string ajustesAntes = Valor(*bd, "select count(*) from AJUSTE");
    dm.ImportarSpedFiscal(Arquivo("11222333000181", corpo));
    EXPECT_EQ(Valor(*bd, "select DESCRICAO || ';' || cast(FATOR as integer) from UNIDADES where UNIDADE = 'FR'"),
              "FRASCO;1");
    EXPECT_EQ(Valor(*bd, "select DESCRICAO || ';' || CODIGO_BARRAS || ';' || UNIDADE || ';' || NCM || ';' || SECAO "
                         "|| ';' || FORNECEDOR_CUSTO from PRODUTOS where CODIGO = 'SP-1'"),
              "XAROPE 100ML;7899570000014;FR;30049099;1;7001");
    EXPECT_EQ(Valor(*bd, "select T.ICMS_CST || ';' || cast(T.ALIQUOTA as integer) from PRODUTOS_TRIBUTACOES E "
                         "join TRIBUTACOES T on T.CODIGO = E.TRIB_SAIDA where E.PRODUTO = 'SP-1'"),
              "000;12");
    EXPECT_EQ(Valor(*bd, "select count(*) from AJUSTE"), std::to_string(std::stoi(ajustesAntes) + 1));
    EXPECT_EQ(Valor(*bd, "select first 1 A.DATA || ';' || I.PRODUTO || ';' || cast(I.ESTOQUEREAL as integer) || ';' "
                         "|| cast(I.PVISTA as numeric(9,2)) from AJUSTE A join ITAJUSTE I on I.NUMERO = A.NUMERO "
                         "order by A.NUMERO desc"),
              "2025-12-31;SP-1;6;12.50");
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'PRODUTOS' and CHAVE = '7892'"), "0")
        << "an item registered with the same data is left alone";
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'importar.spedfiscal.cod_fornecedor'"), "7001");
}

TEST_F(ImportarSped, InventarioForaDeOrdem) {
    TDMImportar dm(nullptr, bd);
    Padroes();
    const std::string ajustesAntes = Valor(*bd, "select count(*) from AJUSTE");
    try {
        dm.ImportarSpedFiscal(Arquivo("11222333000181", {"|H010|7891|UN|6|9,00|54,00|0||"}));
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Ajuste não está em edição");
    }
    EXPECT_EQ(Valor(*bd, "select count(*) from AJUSTE"), ajustesAntes);
    // Cancelling a question ends it at once.
    dialogs->ExpectInput("seção padrão", std::nullopt);
    dm.ImportarSpedFiscal(Arquivo("99888777000166", {}));
    EXPECT_THROW(dm.ImportarSpedFiscal(pasta + "/nao-existe.txt"), rtl::Exception);
}

#ifdef QUARV_TESTE_QT
TEST_F(Importar, JanelaNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/produtos");
    for (int fonte : {0, 1}) {
        auto* f = ui::New<TFormImportar>(nullptr);
        f->cbImportarDe->SetItemIndex(fonte);
        f->cbImportarDeChange();
        f->Show();
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormImportar-" + std::to_string(fonte) + ".png"));
        ui::Free(f);
    }
}
#endif

}  // namespace
