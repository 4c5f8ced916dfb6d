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
#include "platform/db/IBDatabase.h"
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
    // The last field starts at column 216 and takes 8 characters, so it ends at 223, inside the
    // 230 blanks. A field that is too long overwrites the next one: nome1 has the 35 columns from
    // 72 to 106.
    std::string l(230, ' ');
    // Positions count from 1, as in a fixed-width layout. Exactly v.size() characters are
    // replaced, so later columns never shift: por(29, "7891") fills indexes 28 to 31.
    auto por = [&](size_t pos, const std::string& v) { l.replace(pos - 1, v.size(), v); };
    por(1, "06");
    por(29, codigo);
    por(72, nome1);
    por(107, nome2);
    // Prices carry no decimal point: "00000450" must come out of the import as 4.50.
    por(184, fabrica);      // 6 + 2 digits
    por(216, consumidor);
    return l;
}

// A zip of stored entries written byte by byte, so that any name can be
// put in it (the zip writer refuses the unsafe ones).
std::string ZipArmazenado(const std::vector<std::pair<std::string, std::string>>& entradas) {
    // Local entries and central directory records are built in the same pass but kept apart,
    // because the zip format puts the whole directory after the last entry.
    std::string zip, central;
    // Zip numbers are little-endian, so the low byte goes first: 0x04034b50 is written as 50 4B 03
    // 04, the "PK" mark of a local header. u32 is two u16 calls, low half first.
    auto u16 = [](std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); };
    auto u32 = [&](std::string& s, uint32_t v) { u16(s, uint16_t(v & 0xFFFF)), u16(s, uint16_t(v >> 16)); };
    for (const auto& [nome, dados] : entradas) {
        // The offset has to be taken before the header is appended, since the directory record
        // points at the header's first byte. It is 0 for the first entry.
        const uint32_t crc = rtl::Crc32(dados), deslocamento = uint32_t(zip.size());
        u32(zip, 0x04034b50);
        // Version needed, flags, method, time and date, in that order. Method 0 means stored,
        // which is why the two sizes written below are both the plain data size.
        for (uint16_t v : std::initializer_list<uint16_t>{20, 0, 0, 0, 0x21}) u16(zip, v);
        u32(zip, crc);
        u32(zip, uint32_t(dados.size()));
        u32(zip, uint32_t(dados.size()));
        u16(zip, uint16_t(nome.size()));
        // The extra field has length 0, so the data starts right after the name.
        u16(zip, 0);
        zip += nome + dados;
        u32(central, 0x02014b50);
        // A directory record has one more field here than the local header, the version that made
        // it, before the same version, flags, method, time and date.
        for (uint16_t v : std::initializer_list<uint16_t>{20, 20, 0, 0, 0, 0x21}) u16(central, v);
        u32(central, crc);
        u32(central, uint32_t(dados.size()));
        u32(central, uint32_t(dados.size()));
        u16(central, uint16_t(nome.size()));
        // Lengths of the extra field and of the comment, the disk number and the internal
        // attributes. The 32-bit external attributes and the local header's offset follow.
        for (uint16_t v : std::initializer_list<uint16_t>{0, 0, 0, 0}) u16(central, v);
        u32(central, 0);
        u32(central, deslocamento);
        central += nome;
    }
    // Must be read before the directory is appended: it is the directory's start, which the
    // closing record stores.
    const uint32_t inicio = uint32_t(zip.size());
    zip += central;
    u32(zip, 0x06054b50);
    // Two disk numbers, then the entry count for this disk and in total. With no entries the whole
    // zip is just this 22-byte closing record, which is how the "nenhum arquivo" case is made.
    for (uint16_t v : std::initializer_list<uint16_t>{0, 0, uint16_t(entradas.size()), uint16_t(entradas.size())})
        u16(zip, v);
    u32(zip, uint32_t(central.size()));
    u32(zip, inicio);
    u16(zip, 0);
    return zip;
}

// Fixture shared by the import tests: it registers the test database as the main one, creates a
// temporary folder with "guia" inside it, and puts two products with known names and prices in
// PRODUTOS. Derived fixtures call its SetUp first and its TearDown last, because their own steps
// use the folder and the connection it prepares.
class Importar : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        // The lambda captures this fixture and reads bd when it is called, so it must not stay
        // registered after the fixture is gone; TearDown replaces it with an empty one.
        RegistrarBancoPrincipal([this] { return bd; });
        raiz = rtl::CreateTempDir({}, "importar-test");
        pasta = raiz + "/guia";
        rtl::ForceDirectories(pasta);
        // Only the first element names std::tuple: the list's type is deduced from it and the
        // second braces are converted to that type.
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
    // Written under one fixed name, so the loop over refused zips tests a new archive on each
    // round.
    void Zip(const std::vector<std::pair<std::string, std::string>>& entradas) {
        rtl::WriteFileBytes(pasta + "/Farmacias.zip", ZipArmazenado(entradas));
    }
    // Both products in one string, so one comparison covers names and prices. The ordered
    // subselect fixes the order of list(), and the casts give two decimals. A null column would
    // make that product's text null, and list() would leave it out.
    std::string Precos() {
        return Valor(*bd, "select list(CODIGO || '=' || DESCRICAO || ';' || cast(PCOMPRA as numeric(9,2)) || ';' || "
                          "cast(PVISTA as numeric(9,2)), ' ') from (select * from PRODUTOS where CODIGO in ('7891', "
                          "'7892') order by CODIGO)");
    }
    // Each line is a different case: 7891 changes in name and prices; 7892 joins to "PARACETAMOL
    // 750MG" with 3.50 and 7.90, just what is registered; 9999 has no product; the last is not an
    // "06" line and is far shorter than the price columns.
    std::string Guia() {
        return LinhaGuia("7891", "Dipirona 500mg", "cx 10 comprimidos", "00000450", "00001090") + "\r\n" +
               LinhaGuia("7892", "PARACETAMOL", "750MG", "00000350", "00000790") + "\r\n" +
               LinhaGuia("9999", "NAO CADASTRADO", "", "00000100", "00000200") + "\r\n" + "01 CABECALHO\r\n";
    }
    std::string raiz, pasta;
};

// What Precos() gives right after SetUp; a refused import has to leave exactly this.
const char* const PrecosAntes = "7891=DIPIRONA 500MG;4.00;9.00 7892=PARACETAMOL 750MG;3.50;7.90";

// The two name fields are joined with a blank and put in capitals, giving "DIPIRONA 500MG CX 10
// COMPRIMIDOS", and "00001090" becomes 10.90. The count is 1 because 7892 already had the same
// data.
TEST_F(Importar, GuiaAtualizaSoOsProdutosQueMudaram) {
    Zip({{"Farmacias.txt", Guia()}, {"LEIAME.txt", "outro arquivo"}});
    TDMImportar dm(nullptr, bd);
    // The import shows this message itself before returning, so the answer must be queued before
    // the call.
    dialogs->ExpectMessage("Importação concluída. 1 registros atualizados", ui::mrOk);
    EXPECT_EQ(dm.ImportarGuiaFarmacia(pasta), 1);
    EXPECT_EQ(Precos(), "7891=DIPIRONA 500MG CX 10 COMPRIMIDOS;4.50;10.90 7892=PARACETAMOL 750MG;3.50;7.90");
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS where CODIGO = '9999'"), "0") << "no product is created";
    // The extracted price file must not be left behind in the source folder, nor, as checked
    // below, in the current directory.
    EXPECT_FALSE(rtl::FileExists(pasta + "/Farmacias.txt"));
    EXPECT_FALSE(rtl::FileExists(pasta + "/LEIAME.txt")) << "only the price file leaves the zip";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "Farmacias.txt"));
}

TEST_F(Importar, GuiaRecusadoNaoMudaNada) {
    // The third case holds a complete price file beside a bad name: one bad entry must refuse the
    // whole zip, not just be skipped. The fourth shows that even the price file is refused when it
    // sits in a subfolder.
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
            // Reached only when nothing was raised; without it, an import that wrongly succeeds
            // would skip the message check.
            ADD_FAILURE() << c.erro;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.erro);
        }
        EXPECT_EQ(Precos(), PrecosAntes) << c.erro;
        // The archive lies in raiz/guia, so an entry "../x" written as named would land in raiz/x.
        EXPECT_FALSE(std::filesystem::exists(raiz + "/x"));
    }
    try {
        dm.ImportarQuarv();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Importação QUARV não disponível neste módulo.");
    }
}

// Adds what the SPED import depends on: a known company in PARAMETROS, a person in charge for the
// adjustment, and a database without the product SP-1 and the unit FR. The company's former data
// is read before it is changed and written back in TearDown, since the database is shared with
// other tests.
class ImportarSped : public Importar {
protected:
    void SetUp() override {
        Importar::SetUp();
        // Concatenating a null gives null in SQL, so without the coalesce one empty column would
        // lose the other value too.
        empresaAntes = Valor(*bd, "select coalesce(CNPJ, '') || '|' || coalesce(NOMEEMPRESA, '') from PARAMETROS "
                                  "where EMPRESA = 1");
        // Order matters among the deletes: the adjustment items that name SP-1 go before the
        // product, and the product before its unit FR. The log of PRODUTOS is emptied so that
        // later counts see only this test's changes.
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
        // The first "|" is the separator, because the CNPJ before it has none; a name that
        // contains one is still restored whole.
        const size_t barra = empresaAntes.find('|');
        Executar(*bd, {"update PARAMETROS set CNPJ = '" + empresaAntes.substr(0, barra) + "', NOMEEMPRESA = '" +
                       empresaAntes.substr(barra + 1) + "' where EMPRESA = 1"});
        LiberarParametros();
        Importar::TearDown();
    }
    std::string empresaAntes;
    // Puts the "0000" line ahead of the given lines. Counting the register as field 0, the name is
    // field 5 and the CNPJ field 6. Every call rewrites the same sped.txt, so a test imports one
    // file at a time.
    std::string Arquivo(const std::string& cnpj, const std::vector<std::string>& corpo) {
        std::string t = "|0000|017|0|01012026|31012026|EMPRESA DO ARQUIVO|" + cnpj + "||SP|\r\n";
        for (const std::string& l : corpo) t += l + "\r\n";
        const std::string a = pasta + "/sped.txt";
        rtl::WriteFileBytes(a, t);
        return a;
    }
    // Queues the answers to the two questions in the order they are asked. Needed before each run
    // that goes past them, including runs that fail later, because the questions come before the
    // company check.
    void Padroes() {
        dialogs->ExpectInput("seção padrão", std::string("1"));
        dialogs->ExpectInput("fornecedor padrão", std::string("7001"));
    }
};

TEST_F(ImportarSped, ArquivoCompletoEOutraEmpresa) {
    // SP-1 has its NCM in field 7 and its ICMS rate in field 11. In the inventory item, 6 units at
    // 12,50 make the 75,00 that follows. 7892 repeats the registered description and unit, to show
    // that an unchanged product is not written.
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
    // The file's first unit line was not saved, so the company is checked before any writing.
    EXPECT_EQ(Valor(*bd, "select count(*) from UNIDADES where UNIDADE = 'FR'"), "0");

    Padroes();
    // The shared database may already hold adjustments, so the test compares with the count before
    // the run.
    const std::string ajustesAntes = Valor(*bd, "select count(*) from AJUSTE");
    // The file has bare digits and PARAMETROS the punctuated form, so the match must ignore
    // punctuation.
    dm.ImportarSpedFiscal(Arquivo("11222333000181", corpo));
    // The "0190" line has no factor; the import gives the new unit a factor of 1.
    EXPECT_EQ(Valor(*bd, "select DESCRICAO || ';' || cast(FATOR as integer) from UNIDADES where UNIDADE = 'FR'"),
              "FRASCO;1");
    // Section 1 and supplier 7001 are not in the file: they are the answers queued by Padroes().
    EXPECT_EQ(Valor(*bd, "select DESCRICAO || ';' || CODIGO_BARRAS || ';' || UNIDADE || ';' || NCM || ';' || SECAO "
                         "|| ';' || FORNECEDOR_CUSTO from PRODUTOS where CODIGO = 'SP-1'"),
              "XAROPE 100ML;7899570000014;FR;30049099;1;7001");
    // The 12 in field 11 has to lead to a tax rule with that rate, linked to the product as its
    // outgoing rule.
    EXPECT_EQ(Valor(*bd, "select T.ICMS_CST || ';' || cast(T.ALIQUOTA as integer) from PRODUTOS_TRIBUTACOES E "
                         "join TRIBUTACOES T on T.CODIGO = E.TRIB_SAIDA where E.PRODUTO = 'SP-1'"),
              "000;12");
    EXPECT_EQ(Valor(*bd, "select count(*) from AJUSTE"), std::to_string(std::stoi(ajustesAntes) + 1));
    // The highest NUMERO is the adjustment just made. Its date is the inventory's, 31122025, and
    // not a date from the file's period in January 2026.
    EXPECT_EQ(Valor(*bd, "select first 1 A.DATA || ';' || I.PRODUTO || ';' || cast(I.ESTOQUEREAL as integer) || ';' "
                         "|| cast(I.PVISTA as numeric(9,2)) from AJUSTE A join ITAJUSTE I on I.NUMERO = A.NUMERO "
                         "order by A.NUMERO desc"),
              "2025-12-31;SP-1;6;12.50");
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'PRODUTOS' and CHAVE = '7892'"), "0")
        << "an item registered with the same data is left alone";
    // The supplier answered is also kept as a setting, the same one the point-of-sale fixture
    // stores beforehand.
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'importar.spedfiscal.cod_fornecedor'"), "7001");
}

// A line the import cannot take stops it before anything is written, even
// when it comes after units and products it would have saved.
TEST_F(ImportarSped, LinhaInvalidaNaoGravaNada) {
    const std::vector<std::string> antes = {"|0190|FR|FRASCO|", "|0200|SP-1|XAROPE 100ML|||FR|00|||||12|"};
    // The first two cases have an item with no open adjustment: one lacks "H005", the other comes
    // after "H990" has closed the block. Then come a month 13, a date of seven digits, and numbers
    // with two commas in an item and in a product's rate.
    const struct {
        std::vector<std::string> linhas;
        const char* erro;
    } casos[] = {
        {{"|H010|7891|UN|6|9,00|54,00|0||"}, "Ajuste não está em edição"},
        {{"|H005|31122025|0|01|", "|H990|3|", "|H010|7891|UN|6|9,00|54,00|0||"}, "Ajuste não está em edição"},
        {{"|H005|31132025|150,00|01|"}, "Data do inventário inválida: 31132025"},
        {{"|H005|3112025|150,00|01|"}, "Data do inventário inválida: 3112025"},
        {{"|H005|31122025|150,00|01|", "|H010|SP-1|FR|6|1,2,5|75,00|0||"},
         "'1,2,5' não é um valor de ponto flutuante válido"},
        {{"|0200|SP-2|OUTRO|||FR|00|||||1,,2|"}, "'1,,2' não é um valor de ponto flutuante válido"},
    };
    TDMImportar dm(nullptr, bd);
    const std::string ajustesAntes = Valor(*bd, "select count(*) from AJUSTE");
    for (const auto& c : casos) {
        // The bad lines go after the good ones, so an import that wrote while reading would
        // already have saved FR and SP-1.
        std::vector<std::string> corpo = antes;
        corpo.insert(corpo.end(), c.linhas.begin(), c.linhas.end());
        Padroes();
        try {
            dm.ImportarSpedFiscal(Arquivo("11222333000181", corpo));
            ADD_FAILURE() << c.erro;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), c.erro);
        }
        EXPECT_EQ(Valor(*bd, "select count(*) from UNIDADES where UNIDADE = 'FR'"), "0") << c.erro;
        EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS where CODIGO = 'SP-1'"), "0") << c.erro;
        EXPECT_EQ(Valor(*bd, "select count(*) from AJUSTE"), ajustesAntes) << c.erro;
    }
    // Cancelling a question ends it at once.
    dialogs->ExpectInput("seção padrão", std::nullopt);
    dm.ImportarSpedFiscal(Arquivo("99888777000166", {}));
    EXPECT_THROW(dm.ImportarSpedFiscal(pasta + "/nao-existe.txt"), rtl::Exception);
}

// The older point-of-sale program's database, made for the test with the
// main connection's user: its four tables with a few rows each.
class ImportarPDV : public Importar {
protected:
    // Builds the source database in the temporary folder, then adds to the main one what the
    // import needs there: an employee whose code can clash with a client's, the default supplier
    // and a fiscal printer.
    void SetUp() override {
        Importar::SetUp();
        arquivo = raiz + "/pdv.fdb";
        db::TIBDatabase pdv;
        ConexaoPDV(pdv);
        pdv.Params().Add("default_character_set=WIN1252");
        pdv.CreateDatabase();
        // Products have a numeric CODIGO and a text REFERENCIA; it is REFERENCIA that becomes the
        // product's code in the main database.
        Executar(pdv, {"create table SECOES (CODIGO integer, DESCRICAO varchar(40), EXPORTAR_PARA_BALANCA integer)",
                       "create table TRIBUTACOES (CODIGO integer, ICMS_ORIGEM char(1), ST char(1), ALIQUOTA numeric(9,2), "
                       "INCIDENCIA char(1), INDICE_IF integer)",
                       "create table PRODUTOS (CODIGO integer, REFERENCIA varchar(20), DESCRICAO varchar(60), SECAO "
                       "integer, TRIBUTACAO integer, VALORUNIT numeric(15,2), SITUACAO char(1), NCM varchar(8), EX_IPI "
                       "varchar(3), NBS varchar(9), CARGA_TRIBUTARIA numeric(9,2))",
                       "create table CLIENTES (CODIGO integer, NOMERAZAO varchar(60), APELIDOFANTASIA varchar(60), CPFCNPJ "
                       "varchar(20), RGIE varchar(20), ENDERECO varchar(60), BAIRRO varchar(30), CIDADE varchar(50), UF "
                       "char(2), CEP varchar(10), TELEFONE varchar(20), SITUACAO char(1), OBSERVACOES varchar(60))"});
        // 7891 matches a product already registered and PDV-SERV does not, so both editing and
        // inserting are covered. The first client's address is longer than one field, and the
        // second's city is not registered.
        Executar(pdv, {"insert into SECOES values (951, 'BEBIDAS E AÇÚCAR', 1)",
                       "insert into SECOES values (950, 'LIMPEZA', 0)",
                       "insert into TRIBUTACOES values (951, '0', 'F', 0, '0', 1)",
                       "insert into TRIBUTACOES values (952, '2', 'T', 18, '1', 2)",
                       "insert into TRIBUTACOES values (953, '0', 'X', 7, '0', 3)",
                       "insert into PRODUTOS values (1, '7891', 'DIPIRONA DO PDV', 950, 951, 12.5, 'A', '30049099', "
                       "'', '', 10.5)",
                       "insert into PRODUTOS values (2, 'PDV-SERV', 'INSTALAÇÃO', 951, 952, 30, 'I', '00000000', '', "
                       "'101011000', 0)",
                       "insert into CLIENTES values (8801, 'JOSÉ DA SILVA', 'ZÉ', '123.456.789-09', 'MG123', "
                       "'RUA DAS FLORES COMPRIDAS DEMAIS APTO 56 BLOCO B', 'CENTRO', 'SAO PAULO', 'sp', '01001-000', "
                       "'11 5555', 'B', 'não vem')",
                       "insert into CLIENTES values (8802, 'MARIA NOVA', '', '', '', 'RUA UM', 'VILA', 'CIDADE "
                       "INVENTADA DO PDV', 'MG', '30000-000', '', 'A', '')"});
        // Closed before the test starts, so the import opens the file through its own connection.
        pdv.Close();
        Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (8803, 'OPERADOR DO CAIXA') "
                       "matching (CODIGO)",
                       "update or insert into FUNCIONARIOS (CODIGO) values (8803) matching (CODIGO)",
                       "update or insert into CONFIGURACAO (NOME, VALOR) values "
                       "('importar.spedfiscal.cod_fornecedor', '7001') matching (NOME)"});
        // The rules' INDICE_IF values are stored per printer, so a printer must exist for them to
        // be checked.
        Executar(*bd, {"update or insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_CAIXA) values "
                       "(9611, 1, 'ECF DO PDV', 1) matching (IMPFISCAL_ID)"});
        funcionario = "8803";
    }
    void TearDown() override {
        // The shared database gets back what the import changed.
        Executar(*bd, {"delete from PRODUTOS where CODIGO = 'PDV-SERV'",
                       "update PRODUTOS set SECAO = 1 where CODIGO = '7891'",
                       "delete from PRODUTOS_TRIBUTACOES where TRIB_SAIDA between 951 and 953",
                       "delete from IMPFISCAIS where IMPFISCAL_ID = 9611",
                       "delete from TRIBUTACOES where CODIGO between 951 and 953",
                       "delete from SECOES where CODIGO in (950, 951)",
                       "delete from FUNCIONARIOS where CODIGO = 8803",
                       "delete from PESSOAS where CODIGO in (8801, 8802, 8803)",
                       "delete from CONFIGURACAO where NOME = 'importar.spedfiscal.cod_fornecedor'",
                       "delete from CIDADES where CIDADE = 'CIDADE INVENTADA DO PDV'"});
        Importar::TearDown();
    }
    // Takes the user and password from the main connection. Call it once on a new object before
    // opening or creating the database, since it adds parameters to the list.
    void ConexaoPDV(db::TIBDatabase& pdv) const {
        pdv.DatabaseName = arquivo;
        pdv.Params().Add("user_name=" + bd->ParamValue("user_name"));
        pdv.Params().Add("password=" + bd->ParamValue("password"));
        pdv.Params().Add("lc_ctype=WIN1252");
    }
    std::string arquivo, funcionario;
};

TEST_F(ImportarPDV, RegistrosComOsCodigosDeOrigem) {
    TDMImportar dm(nullptr, bd);
    dialogs->ExpectMessage("Processo concluído com sucesso", ui::mrOk);
    dm.ImportarPDV(arquivo);
    // EXPORTAR_PARA_BALANCA 1 becomes "S" and 0 becomes "N".
    EXPECT_EQ(Valor(*bd, "select list(CODIGO || '=' || DESCRICAO || ';' || BALANCA, ' ') from (select * from SECOES "
                         "where CODIGO in (950, 951) order by CODIGO)"),
              "950=LIMPEZA;N 951=BEBIDAS E AÇÚCAR;S");
    // ST "X" keeps the new rule's type; the incidence is one past the source's.
    EXPECT_EQ(Valor(*bd, "select list(CODIGO || '=' || ICMS_ORIGEM || ICMS_TIPO || ';' || INCIDENCIA || ';' || "
                         "cast(ALIQUOTA as numeric(9,2)), ' ') from (select * from TRIBUTACOES where CODIGO between "
                         "951 and 953 order by CODIGO)"),
              "951=060;1;0.00 952=200;2;18.00 953=000;1;7.00");
    // The rule's fiscal-printer index in the printer's row of the rule.
    const char* indices = "select list(TRIBUTACAO || '=' || SEQUENCIA, ' ') from (select * from IMPFISCAL_TRIBUTACOES "
                          "where IMPFISCAL_ID = 9611 and TRIBUTACAO between 951 and 953 order by TRIBUTACAO)";
    EXPECT_EQ(Valor(*bd, indices), "951=1 952=2 953=3");
    // 7891 is edited in place and takes the source's name, price and section. PDV-SERV, which has
    // an NBS code, gets type 9 instead of 0 and keeps its "I" situation.
    EXPECT_EQ(Valor(*bd, "select list(CODIGO || '=' || DESCRICAO || ';' || TIPO || ';' || SECAO || ';' || UNIDADE || "
                         "';' || cast(PVISTA as numeric(9,2)) || ';' || SITUACAO || ';' || coalesce(NCM, '') || ';' || "
                         "trim(coalesce(NBS, '-')), ' ') from (select * from PRODUTOS where CODIGO in ('7891', 'PDV-SERV') "
                         "order by CODIGO)"),
              "7891=DIPIRONA DO PDV;0;950;UN;12.50;A;30049099;- PDV-SERV=INSTALAÇÃO;9;951;UN;30.00;I;00000000;101011000");
    EXPECT_EQ(Valor(*bd, "select list(PRODUTO || '=' || TRIB_SAIDA, ' ') from (select * from PRODUTOS_TRIBUTACOES "
                         "where PRODUTO in ('7891', 'PDV-SERV') order by PRODUTO)"),
              "7891=951 PDV-SERV=952");
    // The address is cut after 30 characters, "RUA DAS FLORES COMPRIDAS DEMAI", and the rest goes
    // to the complement. "SAO PAULO" with "sp" finds the registered "São Paulo/SP", so neither
    // accents nor capitals count in the search; the unknown city is created.
    EXPECT_EQ(Valor(*bd, "select list(P.CODIGO || '=' || P.NOME_RAZAOSOCIAL || ';' || coalesce(P.APELIDO_FANTASIA, '') "
                         "|| ';' || coalesce(P.CPF_CNPJ, '') || ';' || coalesce(P.RG_IE, '') || ';' || E.LOGRADOURO || "
                         "';' || coalesce(E.COMPLEMENTO, '') || ';' || E.BAIRRO || ';' || C.CIDADE || '/' || C.UF, ' ') "
                         "from (select * from PESSOAS where CODIGO in (8801, 8802) order by CODIGO) P join "
                         "PESSOA_ENDERECO PE on PE.PESSOA_CODIGO = P.CODIGO join ENDERECOS E on E.ID = "
                         "PE.ENDERECO_ID join CIDADES C on C.CODIGO = E.CIDADE"),
              "8801=JOSÉ DA SILVA;ZÉ;123.456.789-09;MG123;RUA DAS FLORES COMPRIDAS DEMAI;S APTO 56 BLOCO B;CENTRO;São "
              "Paulo/SP 8802=MARIA NOVA;;;;RUA UM;;VILA;CIDADE INVENTADA DO PDV/MG");
    // Run again: every row is found by its code and edited, nothing doubles.
    dialogs->ExpectMessage("Processo concluído com sucesso", ui::mrOk);
    dm.ImportarPDV(arquivo);
    EXPECT_EQ(Valor(*bd, "select count(*) from CIDADES where CIDADE = 'CIDADE INVENTADA DO PDV'"), "1");
    // One address for each of the two clients, even after the second run.
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOA_ENDERECO where PESSOA_CODIGO in (8801, 8802)"), "2");
    EXPECT_EQ(Valor(*bd, indices), "951=1 952=2 953=3");
}

// A client whose code already belongs to an employee is reported and skipped while the rest of the
// import goes on; a file that does not exist raises an error instead.
TEST_F(ImportarPDV, CodigoDeFuncionarioEArquivoAusente) {
    ASSERT_FALSE(funcionario.empty());
    const std::string nome = Valor(*bd, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = " + funcionario);
    // Name and document together, so that a change to either one shows up in the comparison after
    // the import.
    const std::string antes = Valor(*bd, "select NOME_RAZAOSOCIAL || coalesce(CPF_CNPJ, '') from PESSOAS where CODIGO = " + funcionario);
    {
        // The block ends the test's own connection before the import opens the same file.
        db::TIBDatabase pdv;
        ConexaoPDV(pdv);
        pdv.Open();
        Executar(pdv, {"update CLIENTES set CODIGO = " + funcionario + " where CODIGO = 8802"});
        pdv.Close();
    }
    TDMImportar dm(nullptr, bd);
    // "%5.5d" pads with zeros, so the message says 08803. The two messages are queued in the order
    // they appear: the client's error, then the end of the import.
    dialogs->ExpectMessage(rtl::Format("Erro ao importar cliente %5.5d - MARIA NOVA. Código já em uso pelo usuário %s",
                                       {rtl::StrToInt(funcionario), nome}),
                           ui::mrOk);
    dialogs->ExpectMessage("Processo concluído com sucesso", ui::mrOk);
    dm.ImportarPDV(arquivo);
    EXPECT_EQ(Valor(*bd, "select NOME_RAZAOSOCIAL || coalesce(CPF_CNPJ, '') from PESSOAS where CODIGO = " + funcionario),
              antes);
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS where CODIGO = 8801"), "1") << "the other client is saved";
    for (const std::string& a : {pasta + "/nao-existe.fdb", std::string()}) {
        try {
            dm.ImportarPDV(a);
            ADD_FAILURE() << a;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), rtl::Format("Arquivo '%s' não encontrado.", {a}));
        }
    }
}

#ifdef QUARV_TESTE_QT
TEST_F(Importar, JanelaNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/produtos");
    // One picture per import source. The change handler is called directly after the index is set
    // and before the form is shown, and messages are processed so that the window is drawn before
    // it is saved.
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
