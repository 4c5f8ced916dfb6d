/*
 * Drives the tables window and its loads end to end against a test database and one loopback HTTPS
 * server that plays both the tax authority's service and the maker's. The fixture's maps are the
 * server's whole content: route handlers build their answers from them at request time, so a test
 * shapes a scenario by changing a map and then opening the window or pressing a button. Results
 * are read back by SQL from the loaded tables and from the version settings in CONFIGURACAO.
 * Settings and maps must be in place before the window is made, because making it already asks for
 * the offered versions.
 */
#include "business/tax/ManutencaoTabelas.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "business/tax/ApuracaoPisCofinsDados.h"
#include "business/tax/ModeloDF.h"
#include "common/BaseTesteParametros.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/net/TabelasSped.h"
#include "platform/net/testing/TestServer.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/xml/testing/TestCertificates.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using namespace rtl;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Turns markup into element text, so that one XML document can travel inside another: "<id>"
// becomes "&lt;id&gt;". Each input character is looked at once, so the "&" of a replacement is not
// escaped again. Quotes stay as they are, which is enough for text but not for an attribute value.
std::string Escapar(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else if (c == '&') r += "&amp;";
        else r += c;
    }
    return r;
}

// Builds an archive in memory from pairs of member name and content, by way of a temporary file
// that is deleted before returning.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& membros) {
    const std::string caminho = CreateTempFile({}, "zip-teste", ".zip");
    {
        // The writer lives in its own block, so it is closed and destroyed before the file is read
        // back and deleted.
        TZipWriter z(caminho);
        for (const auto& [nome, dados] : membros) z.AddData(nome, dados);
        z.Close();
    }
    std::string bytes = ReadFileBytes(caminho);
    DeleteFile(caminho);
    return bytes;
}

// The tax authority's tables service and the maker's link list and zipped
// tables, on one loopback HTTPS server.
class ManutencaoTabelas : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    // One table as the fake service offers it. Versao is both what the list announces and what a
    // download must ask for; any other version gets a 404.
    struct TTabelaFalsa {
        std::string Versao;
        std::string Conteudo;
        std::string Hash;  // empty: the content's MD5
    };

    void SetUp() override {
        ui::UiTest::SetUp();
        db::TIBDatabase& bd = teste::BaseParametros();
        RegistrarBancoPrincipal([&bd] { return &bd; });
        // The client accepts the server's certificate only through this authority, so both INI
        // sections below name the file. Both also name the same server as their address, which
        // makes its host a permitted one for downloads.
        WriteFileBytes(raiz + "/autoridade.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("TabelasSPED", "Endereco", servidor.Url(""));
        ini.WriteString("TabelasSPED", "Autoridades", raiz + "/autoridade.pem");
        ini.WriteString("ServicosWeb", "Endereco", servidor.Url(""));
        ini.WriteString("ServicosWeb", "Autoridades", raiz + "/autoridade.pem");
        // A new database's state of the tables the tests load.
        Executar(bd, {"delete from CONFIGURACAO where NOME starting with 'sistema.tabela.'", "delete from NCM_CEST",
                      "delete from NCM where CODIGO starting with '9'", "delete from CEST",
                      "delete from TIPO_NATUREZA_RECEITA_PIS_COF where CODIGO in ('101', '201', '1234')",
                      "delete from CIDADES where IBGE in (5399901, 5399902)"});
        // Four rows for the four validity cases: no dates (kept), starting in 2099 (left out),
        // ended in 2000 (left out), and 2020 to 2099 (kept). A load therefore leaves 0100100 and
        // 0100400.
        sped[996] = {"3", "CODIGO|DESCRICAO|INICIO|FIM\n0100100|Sem datas||\n0100200|Futura|01/01/2099|\n"
                          "0100300|Vencida||01/01/2000\n0100400|Em vigor|01/01/2020|31/12/2099\n", ""};
        // The second line has "9999999" where a name belongs and must not become a city. The IBGE
        // code 5399901 begins with 53, the Federal District, hence the "DF" expected later.
        sped[4] = {"2", "COD|NOME\n5399901|Cidade Nova do Teste\n5399902|9999999\n", ""};
        // Ten columns, with PIS in the ninth and COFINS in the tenth. The first row carries an
        // overlong description, a decimal comma and a COFINS that is no number; the second has a
        // code of four characters, which the load drops.
        sped[164] = {"1", "COD|DESC|INI|FIM|NCM|NCMEX|EXIPI|X|PIS|COFINS\n101|" + std::string(300, 'd') +
                              "|01012020||2710|||0|1,65|x\n1234|Quatro digitos|01012020||||||1|1\n", ""};
        // Nine columns, one fewer than table 164, so PIS and COFINS sit one place further left.
        // Dates here are eight digits without slashes, unlike those of the CEST rows.
        sped[162] = {"1", "COD|DESC|INI|FIM|NCM|NCMEX|EXIPI|PIS|COFINS\n201|Diferenciada|01012020|31122030|2710.12"
                          "|||2.5|11.5\n", ""};
        // The keys are the table's identifier in capitals followed by "_ARQUIVO" or "_VERSAO".
        links["NCM_ARQUIVO"] = servidor.Url("/tabelas/ncm.zip");
        links["NCM_VERSAO"] = "2025.1";
        links["NCM_CEST_ARQUIVO"] = servidor.Url("/tabelas/ncm_cest.zip");
        links["NCM_CEST_VERSAO"] = "5";
        // Between them the two rows leave each optional column empty once: the first has no end
        // date and no parent, the second no type and no start date. Codes begin with 9 so that the
        // cleaning above finds them without touching other NCM rows.
        zips["/tabelas/ncm.zip"] = Zip({{"ncm.txt", "CODIGO|TIPO|DESCRICAO|INI|FIM|PAI\n90000001|1|Primeiro "
                                                    "código|01012022||\n90000002||Segundo código||31122030|90000001\n"}});
        // The pairs name only NCM and CEST codes that the rows above load.
        zips["/tabelas/ncm_cest.zip"] = Zip({{"ncm_cest.txt", "NCM|CEST\n90000001|0100100\n90000002|0100400\n"}});

        // Later routes win: the zips answer what the others do not.
        servidor.Rota("GET", "*", [this](const net::teste::TRequisicaoTeste& r) {
            std::lock_guard trava(mutex);
            net::teste::TRespostaTeste resposta;
            // Drops the query: "/tabelas/ncm.zip?a=1" is looked up as "/tabelas/ncm.zip". Without
            // a "?" find gives npos and the whole path is kept.
            std::string caminho = r.Caminho.substr(0, r.Caminho.find('?'));
            const auto z = zips.find(caminho);
            if (z == zips.end()) resposta.Status = 404;
            else resposta.Corpo = z->second;
            resposta.ContentType = "application/zip";
            return resposta;
        });
        servidor.Rota("GET", "/spedtabelas/WsConsulta/WsConsulta.asmx/consultarVersoesTabelasExternas",
                      [this](const net::teste::TRequisicaoTeste& r) {
                          std::lock_guard trava(mutex);
                          std::string meta = "<pacotes><pacote><desc>Tabelas " + r.Parametro("codigoSistema") + "</desc>";
                          // Each table is listed by the system the tests give it.
                          for (const auto& [id, t] : sped) {
                              // Tables 162, 164, 241 and 242 are answered to a system other than
                              // "spedfiscal", the rest to "spedfiscal" alone. A new fixture table
                              // of the former kind must be added here, or it is listed under the
                              // wrong system.
                              const bool fiscal = id != 162 && id != 164 && id != 241 && id != 242;
                              if (fiscal != (r.Parametro("codigoSistema") == "spedfiscal")) continue;
                              meta += "<tabela><id>" + std::to_string(id) + "</id><tipo>1</tipo><desc>T" +
                                      std::to_string(id) + "</desc><versao>" + t.Versao +
                                      "</versao><dtCriacao>01/01/2020</dtCriacao><dtVersao>01/01/2025</dtVersao><hash>" +
                                      (t.Hash.empty() ? MD5Hex(t.Conteudo) : t.Hash) + "</hash></tabela>";
                          }
                          meta += "</pacote></pacotes>";
                          net::teste::TRespostaTeste resposta;
                          resposta.ContentType = "text/xml";
                          // The metadata is an XML document held as escaped text in metadadosXml,
                          // so it is escaped once, after it is complete. The download address
                          // points back to this server.
                          resposta.Corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><RespostaConsulta "
                                           "xmlns=\"http://www.sped.fazenda.gov.br/\"><urlDownloadArquivo>" +
                                           servidor.Url("/spedtabelas/AppConsulta/obterTabelaExterna.aspx") +
                                           "</urlDownloadArquivo><metadadosXml>" + Escapar(meta) +
                                           "</metadadosXml></RespostaConsulta>";
                          return resposta;
                      });
        servidor.Rota("GET", "/spedtabelas/AppConsulta/obterTabelaExterna.aspx", [this](const net::teste::TRequisicaoTeste& r) {
            std::lock_guard trava(mutex);
            net::teste::TRespostaTeste resposta;
            // The request must carry a numeric idTabela: stoi throws on an empty or non-numeric
            // value.
            const auto t = sped.find(std::stoi(r.Parametro("idTabela")));
            if (t == sped.end() || t->second.Versao != r.Parametro("versao")) {
                resposta.Status = 404;
                return resposta;
            }
            resposta.Corpo = t->second.Conteudo;
            return resposta;
        });
        // The link list is an INI text written anew from the map at each request, so a changed
        // link shows up the next time the list is fetched.
        servidor.Rota("GET", "/ws/links.txt", [this](const net::teste::TRequisicaoTeste&) {
            std::lock_guard trava(mutex);
            net::teste::TRespostaTeste resposta;
            resposta.Corpo = "[TABELAS]\n";
            for (const auto& [k, v] : links) resposta.Corpo += k + "=" + v + "\n";
            return resposta;
        });
    }
    void TearDown() override {
        // Withdraws the connection given in SetUp, so that code run after this test does not reach
        // it through the registration.
        RegistrarBancoPrincipal({});
        ui::UiTest::TearDown();
    }

    // The caller owns the window, which has no owner component. The lines already hold their
    // versions and highlighting on return.
    std::unique_ptr<TFormManutencaoTabelas> Janela() {
        return std::unique_ptr<TFormManutencaoTabelas>(ui::New<TFormManutencaoTabelas>(nullptr));
    }
    static int Linha(TFormManutencaoTabelas& f, const std::string& id) {
        for (int i = 1; i < f.lbTabelas->Count(); ++i)
            if (f.Tabela(i)->Identificador == id) return i;
        return -1;
    }
    db::TIBDatabase& bd() { return teste::BaseParametros(); }
    // The aggregate yields one row even when no setting matches, so a missing key and an empty
    // value both read as "". A test that must tell them apart counts the rows instead.
    std::string Versao(const std::string& id) {
        return Valor(bd(), "select coalesce(max(VALOR), '') from CONFIGURACAO where NOME = 'sistema.tabela." + id + ".versao'");
    }

    // Held by each route handler while it reads the maps, so the handlers answer one at a time.
    std::mutex mutex;
    std::map<int, TTabelaFalsa> sped;
    std::map<std::string, std::string> links;
    std::map<std::string, std::string> zips;
    // Declared last so that it is destroyed first: its handlers use the mutex and the maps above
    // through this.
    net::teste::TServidorTeste servidor;
};

TEST_F(ManutencaoTabelas, TheMenuWindowListsInstalledAndOfferedVersionsOfTheThirtyThreeTables) {
#ifdef QUARV_TESTE_QT
    ui::qt::InstallForTest(dialogs, "tabelas");
#endif
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    // The checks sit in the callback and would be silently skipped if the window did not open;
    // this flag makes that a failure.
    bool aberta = false;
    // Registered before the menu item runs, since the callback is what closes the modal window.
    dialogs->ExpectModal("FormManutencaoTabelas", [&](ui::TCustomForm& janela) {
        auto& f = dynamic_cast<TFormManutencaoTabelas&>(janela);
        aberta = true;
        EXPECT_EQ(f.Caption(), "Manutenção de Tabelas");
        // The header and the 33 tables.
        ASSERT_EQ(f.lbTabelas->Count(), 34);
        EXPECT_EQ(f.lbTabelas->Items()[0],
                  PadRight("Identificador", 20) + "|" + PadRight("Descrição", 80) + "|Atual     |Disponível");
        EXPECT_TRUE(f.LinhaDestacada(0));
        const int cest = Linha(f, "cest");
        EXPECT_EQ(f.lbTabelas->Items()[cest],
                  PadRight("cest", 20) + "|" +
                      PadRight("Código CEST - Código Especificador da Substituição Tributária", 80) + "|" +
                      PadRight("", 10) + "|" + PadRight("3", 10));
        // Nothing is installed and "3" is offered, so the two versions differ.
        EXPECT_TRUE(f.LinhaDestacada(cest));
        EXPECT_TRUE(f.LinhaDestacada(Linha(f, "ncm")));
        // Absent from the service's list: no offered version, drawn normal.
        EXPECT_FALSE(f.LinhaDestacada(Linha(f, "anp")));
        // Only tables 162 and 164 stand at version "1" in the fixture, and neither is listed for
        // "spedfiscal", so this also shows that the second system's list is asked for.
        EXPECT_EQ(f.Tabela(Linha(f, "tp_natrec_pc_um"))->GetVersaoDisponivel(), "1");
        EXPECT_EQ(f.Tabela(Linha(f, "ibptax"))->Identificador, "ibptax");
        f.btnFechar->Click();
    });
    menu->Executar("Atualizartabelas1");
    EXPECT_TRUE(aberta);
    // A missing version key is stored empty when first read.
    EXPECT_EQ(Valor(bd(), "select count(*) from CONFIGURACAO where NOME = 'sistema.tabela.municipio.versao'"), "1");
    // The registrations outlive the menu of this test and would otherwise show up in the next one.
    LimparRegistrosMenu();
}

TEST_F(ManutencaoTabelas, UpdatingLoadsEachDifferingTableOnceAndASecondLoadLeavesTheSameRows) {
    // A row of an earlier load, absent from the file, to show that the table is emptied first.
    Executar(bd(), {"insert into CEST (CODIGO, DESCRICAO) values ('9999999', 'ANTIGO')"});
    auto f = Janela();
    f->btnAtualizarClick();
    // CEST: emptied first, then only the codes valid today.
    EXPECT_EQ(Valor(bd(), "select list(CODIGO, ',') from (select CODIGO from CEST order by CODIGO)"), "0100100,0100400");
    // Municipalities: the "9999999" line left out; a new city gets a fresh code.
    EXPECT_EQ(Valor(bd(), "select list(CIDADE || '/' || UF || '/' || IBGE) from CIDADES where IBGE in (5399901, 5399902)"),
              "Cidade Nova do Teste/DF/5399901");
    EXPECT_EQ(Valor(bd(), "select count(*) from CIDADES C where C.CODIGO > 0 and C.IBGE = 5399901"), "1");
    // Revenue natures: table 164 keeps codes of up to three characters, CST 03
    // and 04, a PIS of "1,65" and a COFINS that is no number as 0; the
    // description cut at 256 characters; table 162 gives CST 02 and 04.
    EXPECT_EQ(Valor(bd(), "select list(CST || ' ' || CODIGO || ' ' || char_length(DESCRICAO) || ' ' || DATA_INICIAL || ' ' "
                          "|| coalesce(DATA_FINAL, '-') || ' ' || LISTA_NCM || ' ' || PIS || ' ' || COFINS, '; ') from "
                          "(select * from TIPO_NATUREZA_RECEITA_PIS_COF where CODIGO in ('101', '201', '1234') order by "
                          "CODIGO, CST)"),
              "03 101 256 2020-01-01 - 2710 1.6500 0.0000; 04 101 256 2020-01-01 - 2710 1.6500 0.0000; "
              "02 201 12 2020-01-01 2030-12-31 2710.12 2.5000 11.5000; "
              "04 201 12 2020-01-01 2030-12-31 2710.12 2.5000 11.5000");
    EXPECT_EQ(Valor(bd(), "select list(CODIGO || ' ' || coalesce(TIPO, '-') || ' ' || coalesce(VIGENCIA_INICIAL, '-') || ' ' "
                          "|| coalesce(VIGENCIA_FINAL, '-') || ' ' || trim(coalesce(CODIGO_PAI, '-')), '; ') from (select * from "
                          "NCM where CODIGO starting with '9' order by CODIGO)"),
              "90000001 1 2022-01-01 - -; 90000002 - - 2030-12-31 90000001");
    EXPECT_EQ(Valor(bd(), "select count(*) from NCM_CEST"), "2");
    EXPECT_EQ(Versao("cest"), "3");
    EXPECT_EQ(Versao("ncm"), "2025.1");
    EXPECT_EQ(Versao("ncm_cest"), "5");
    EXPECT_EQ(Versao("anp"), "");
    EXPECT_FALSE(f->LinhaDestacada(Linha(*f, "cest")));
    EXPECT_FALSE(f->LinhaDestacada(Linha(*f, "ncm_cest")));

    // Equal versions: nothing loads again.
    Executar(bd(), {"delete from CEST where CODIGO = '0100100'"});
    // The installed "3" equals the offered "3", so the row just deleted must stay away: a reload
    // would bring the count back to 2.
    f->btnAtualizarClick();
    EXPECT_EQ(Valor(bd(), "select count(*) from CEST"), "1");

    // Loaded anew (the versions forgotten): the same rows, no duplicate.
    Executar(bd(), {"delete from CONFIGURACAO where NOME starting with 'sistema.tabela.'"});
    // Reads the versions again after the settings were deleted behind the window's back; the table
    // now compares "" with "5" and is due once more.
    f->btnVerificarClick();
    EXPECT_TRUE(f->LinhaDestacada(Linha(*f, "ncm_cest")));
    f->btnAtualizarClick();
    EXPECT_EQ(Valor(bd(), "select count(*) from NCM_CEST"), "2");
    EXPECT_EQ(Valor(bd(), "select count(*) from CIDADES where IBGE = 5399901"), "1");
    // Two codes with two CST each: 101 under 03 and 04, 201 under 02 and 04.
    EXPECT_EQ(Valor(bd(), "select count(*) from TIPO_NATUREZA_RECEITA_PIS_COF where CODIGO in ('101', '201')"), "4");
    EXPECT_EQ(Versao("ncm_cest"), "5");
}

// The window keeps its tables client: the authorities of the station's
// file are taken at each download, so one taken off the file (the file
// replaced) while the window is open is no longer trusted.
TEST_F(ManutencaoTabelas, AnAuthorityTakenOffTheFileWhileTheWindowIsOpenIsNoLongerTrusted) {
    const std::string arquivo = raiz + "/autoridades-tabelas.pem";
    WriteFileBytes(arquivo, net::teste::TServidorTeste::Autoridade().CertPem);
    // A file of its own, used by the SPED section only. The maker's section keeps the file from
    // SetUp, which is why its tables still load below.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("TabelasSPED", "Autoridades", arquivo);
    auto f = Janela();
    // Shows that the connection worked with the authority in place, so the failure further down
    // comes from the replacement.
    ASSERT_TRUE(f->LinhaDestacada(Linha(*f, "cest"))) << "the service listed the tables";
    // The new content is a valid certificate of another authority, so what fails is trust in the
    // server and not the reading of the file.
    ReplaceFileBytes(arquivo, xml::teste::GerarAutoridadeTeste("OUTRA AUTORIDADE").CertPem, 0644);   // a new file in its place
    EXPECT_THROW(f->btnAtualizarClick(), std::exception);
    EXPECT_EQ(Versao("ncm"), "2025.1") << "the maker's tables, of another file, load";
    EXPECT_EQ(Versao("cest"), "") << "the authority taken off is still trusted";
    // The refusal must come while connecting: no download request may have reached the server.
    for (const auto& r : servidor.Recebidas())
        EXPECT_EQ(r.Caminho.find("obterTabelaExterna"), std::string::npos) << r.Caminho;
}

TEST_F(ManutencaoTabelas, AFailingStatementRollsBackItsTableOnlyAndEndsTheRun) {
    // The second relation names a CEST code too long for its column.
    zips["/tabelas/ncm_cest.zip"] = Zip({{"ncm_cest.txt", "NCM|CEST\n90000001|0100100\n90000002|010040099\n"}});
    auto f = Janela();
    EXPECT_THROW(f->btnAtualizarClick(), std::exception);
    EXPECT_EQ(Versao("ncm"), "2025.1") << "the tables before it stay loaded";
    EXPECT_EQ(Versao("cest"), "3");
    EXPECT_EQ(Valor(bd(), "select count(*) from NCM_CEST"), "0");
    EXPECT_EQ(Versao("ncm_cest"), "");
    // The municipalities come after ncm_cest in the run, while ncm and cest come before it.
    EXPECT_EQ(Valor(bd(), "select count(*) from CIDADES where IBGE = 5399901"), "0") << "the run ended there";
    // The button must be usable again although the click ended in an exception.
    EXPECT_TRUE(f->btnAtualizar->Enabled());

    // A date that is not eight digits is refused before anything runs.
    zips["/tabelas/ncm_cest.zip"] = Zip({{"ncm_cest.txt", "NCM|CEST\n90000001|0100100\n"}});
    // With its version forgotten the table is due again; otherwise the equal versions would skip
    // it and the bad date would never be read.
    Executar(bd(), {"delete from CONFIGURACAO where NOME = 'sistema.tabela.ncm.versao'"});
    zips["/tabelas/ncm.zip"] = Zip({{"ncm.txt", "C|T|D|I|F|P\n90000003|1|X|2022-01-01||\n"}});
    try {
        f->btnAtualizarClick();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Data inválido '2022-01-01' na linha 2"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(Valor(bd(), "select count(*) from NCM where CODIGO = '90000003'"), "0");
}

TEST_F(ManutencaoTabelas, ZipsAndHashesThatAreNotTheTablesAreRefused) {
    // A member named "../x" beside the table's own: only the table's member
    // is read and nothing is written out of the archive.
    std::string zip = Zip({{"ab/x", "fora"}, {"ncm_cest.txt", "NCM|CEST\n90000001|0100100\n"}});
    // Both names have four characters, so the sizes and offsets recorded in the archive stay
    // right. The loop goes on until the name is replaced everywhere, since a zip holds it in the
    // member's own header and again in the central directory.
    for (size_t p; (p = zip.find("ab/x")) != std::string::npos;) zip.replace(p, 4, "../x");
    zips["/tabelas/ncm_cest.zip"] = zip;
    // The download of the municipalities does not match its listed hash.
    sped[4].Hash = MD5Hex("outra coisa");
    auto f = Janela();
    try {
        f->btnAtualizarClick();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Erro ao baixar a tabela SPED 4"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Hash"), std::string::npos) << e.Message();
    }
    // The relation beside the odd member was loaded: ncm_cest runs before the municipalities,
    // whose download then ends the run.
    EXPECT_EQ(Valor(bd(), "select count(*) from NCM_CEST"), "1");
    EXPECT_FALSE(FileExists(GetTempDir() + "/x"));
    EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(GetTempDir()) + "../x"));
    EXPECT_EQ(Versao("municipio"), "");
    EXPECT_EQ(Valor(bd(), "select count(*) from CIDADES where IBGE = 5399901"), "0");

    // An archive without entries.
    sped[4].Hash.clear();
    Executar(bd(), {"delete from CONFIGURACAO where NOME = 'sistema.tabela.ncm.versao'"});
    // The zip format's end record by itself: a signature of 4 bytes and 18 zero bytes, 22 in all,
    // announcing no entries. The explicit length builds the signature from exactly four bytes.
    zips["/tabelas/ncm.zip"] = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    try {
        f->btnAtualizarClick();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Erro ao descompactar tabela");
    }

    // A table address off the configured hosts is not fetched.
    links["NCM_ARQUIVO"] = "http://127.0.0.1:" + std::to_string(servidor.Porta()) + "/tabelas/ncm.zip";
    // A new window makes new table objects, which read the changed link list. The ncm table is
    // still due, as the failed load above stored no version.
    auto g = Janela();
    try {
        g->btnAtualizarClick();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("não permitido"), std::string::npos) << e.Message();
    }
}

TEST(TabelasSped, DownloadsGoOnlyToTheConfiguredHostsOverHttps) {
    // The host is compared without regard to case, and ":443" equals no port at all. Refused are
    // plain http, a host not named, another port, and an address whose permitted name stands
    // before the "@", where it is only user information and the real host is outro.com.
    const struct {
        const char* url;
        bool permitido;
    } casos[] = {{"https://sped.exemplo.gov.br/x?y=1", true},   {"https://SPED.exemplo.gov.br:443/x", true},
                 {"https://espelho.exemplo.com.br/t.zip", true}, {"http://sped.exemplo.gov.br/x", false},
                 {"https://outro.exemplo.com/x", false},        {"https://sped.exemplo.gov.br@outro.com/x", false},
                 {"https://sped.exemplo.gov.br:8443/x", false}};
    for (const auto& c : casos)
        EXPECT_EQ(net::UrlEmHostPermitido(c.url, "https://sped.exemplo.gov.br", {"espelho.exemplo.com.br"}), c.permitido)
            << c.url;
}

}  // namespace

namespace {

// The approximate-tax table of the company's state: downloaded, imported
// through the IBPT module, its version the newest stored one.
TEST_F(ManutencaoTabelas, TheIBPTTableOfTheCompanysStateIsImported) {
    // A validity from yesterday to thirty days ahead keeps the row in force on whatever day the
    // test runs.
    const std::string de = DateToStr(Date() - 1), ate = DateToStr(Date() + 30);
    // SetUp does not clear this table, so the test empties it before and after itself.
    Executar(bd(), {"delete from TABELA_IBPT"});
    // The address key ends in the company's state in capitals, while the version key is one for
    // all states.
    links["IBPTAX_ARQUIVO_" + UpperCase(Parametros().GetUF())] = servidor.Url("/tabelas/ibptax.zip");
    links["IBPTAX_VERSAO"] = "24.1.A";
    zips["/tabelas/ibptax.zip"] =
        Zip({{"ibptax.txt", "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                            "vigenciainicio;vigenciafim;chave;versao;fonte\r\n10063021;;0;Arroz;4.20;6.80;18.00;0.00;" +
                                de + ";" + ate + ";K1;24.1.A;IBPT\r\n"}});
    auto f = Janela();
    const int linha = Linha(*f, "ibptax");
    EXPECT_TRUE(f->LinhaDestacada(linha));
    f->btnAtualizarClick();
    // Read from the imported row, whose versao column carries the same "24.1.A" as the link list;
    // were they to differ, the line would stay highlighted.
    EXPECT_EQ(f->Tabela(linha)->GetVersaoAtual(), "24.1.A");
    EXPECT_FALSE(f->LinhaDestacada(linha));
    EXPECT_EQ(Versao("ibptax"), "") << "its version is the table's own, not a setting";
    Executar(bd(), {"delete from TABELA_IBPT"});
}

// The revenue codes of the PIS assessment: downloaded from the tables
// service into the stored file, those of the row's month listed (one that
// ends on the month's last day included).
TEST_F(ManutencaoTabelas, TheRevenueCodesOfTheAssessmentComeFromTheTablesService) {
    Executar(bd(), {"delete from APURACAO_PIS_COFINS", "delete from BINARIO where DESCRICAO starting with 'SPEDPISCOFINS'"});
    // Seen from February 2025: 691201 has no end, 810902 ends on the 28th, 810903 ended in January
    // and 999999 starts in March. Only the first two are listed.
    sped[242] = {"3",
                 "COD|DESC|INI|FIM\n691201|PIS NAO CUMULATIVO|01012020|\n810902|ENCERRA NO MES|01012020|28022025\n"
                 "810903|ENCERRADO|01012020|31012025\n999999|FUTURO|01032025|\n",
                 ""};
    auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd());
    dm->SetImposto(0);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(2);
    EXPECT_TRUE(dm->ListarCodigosReceita().empty()) << "nothing stored yet";
    // A client of the test's own, set up from the same INI section that the window uses.
    net::TSpedTabelas cliente;
    ConfigurarTabelasSped(cliente);
    dm->BaixarCodigosReceita(cliente);
    EXPECT_EQ(dm->ListarCodigosReceita(),
              (std::vector<std::string>{"691201 - PIS NAO CUMULATIVO", "810902 - ENCERRA NO MES"}));
    // A download that is not the listed table changes nothing.
    sped[242].Hash = MD5Hex("outra");
    // The list now gives a hash that the content does not match, so the download is refused and
    // the file stored before stays in use, still with its two codes.
    try {
        dm->BaixarCodigosReceita(cliente);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Erro ao baixar a tabela SPED");
    }
    EXPECT_EQ(dm->ListarCodigosReceita().size(), 2u);
    dm->Desistir();
    // The stored file lies outside what SetUp cleans, so it is removed here.
    Executar(bd(), {"delete from BINARIO where DESCRICAO starting with 'SPEDPISCOFINS'"});
}

}  // namespace
