/*
 * Checks the NFS-e component from the city table up to the response objects. Most tests build a
 * TAmbienteNFSe, which supplies a component and a folder of its own, and many load the small
 * TabelaTeste in place of the shipped table so that the expected addresses and providers are
 * known. Expected failures go through ErroDe, which turns an exception into text to compare. The
 * tests of the built-in table count its rows, so a change to the shipped data has to be matched
 * here.
 */
#include "fiscal/nfse/REZoNFSeX.h"

#include <gtest/gtest.h>

#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXDANFSeClass.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/REZoNFSeXWebservicesResponse.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ProvedorTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;

// Returns the message of the exception f throws, or "sem exceção" when it throws none, so a
// missing exception shows up as a text mismatch. Only types derived from std::exception are turned
// into text; others reach the test framework.
template <class F>
std::string ErroDe(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "sem exceção";
}

// ---------------------------------------------------------------------------
// The city table

TEST(NFSeCidades, ReadingRules) {
    // Each line feeds one reading rule: a key before any section, spaces around name and value, a
    // commented key, a line without "=", a repeated key, a value that itself holds "=", and a
    // repeated section.
    const TIniCidades ini(
        "antes=ignorado\r\n"
        "[1100015]\r\n"
        "   Nome  =  Cacoal   \r\n"
        ";Provedor=Ginfes\r\n"
        "linha sem igual\r\n"
        "UF=RO\r\n"
        "UF=AC\r\n"
        "[PROVEDOR]\r\n"
        "ProRecepcionar=a=b\r\n"
        "[1100015]\r\n"
        "Nome=Segunda\r\n");
    EXPECT_EQ(ini.ReadString("1100015", "Nome"), "Segunda");   // the section's last occurrence
    // The first [1100015] had UF twice, but the later section replaces it whole and has no UF;
    // repeated sections are not merged.
    EXPECT_FALSE(ini.ValueExists("1100015", "UF"));
    // Section and key match without regard to case, and only the first "=" splits the line, so the
    // value is "a=b".
    EXPECT_EQ(ini.ReadString("provedor", "prorecepcionar"), "a=b");
    EXPECT_FALSE(ini.ValueExists("PROVEDOR", ";Provedor"));
    EXPECT_EQ(ini.ReadString("x", "y", "padrão"), "padrão");
    // The repeated [1100015] counts once, [PROVEDOR] is the second, and the key ahead of any
    // section opens none.
    EXPECT_EQ(ini.QuantidadeSecoes(), 2);

    // Plain "\n" line ends work too. Within a single section the last of two equal keys wins, so
    // UF is "AC".
    const TIniCidades repetida("[1]\nUF=RO\nUF=AC\n;Provedor=Ginfes\n");
    EXPECT_EQ(repetida.ReadString("1", "UF"), "AC");
    EXPECT_FALSE(repetida.ValueExists("1", "Provedor"));

    // Not valid UTF-8: read as Windows-1252.
    const TIniCidades latin(rtl::FromUtf8("[3550308]\nNome=São Paulo\n", rtl::TEncoding::Windows1252));
    // In Windows-1252 the "ã" is a lone byte E3, which in UTF-8 would have to be followed by two
    // continuation bytes; the "o" after it makes the text invalid UTF-8 and brings in the
    // fallback.
    EXPECT_EQ(latin.ReadString("3550308", "Nome"), "São Paulo");
}

// Runs against the table shipped in the program, so the expected values are data and not
// behaviour: a row that changes there changes here.
TEST(NFSeCidades, BuiltInTable) {
    const TIniCidades ini(TextoServicosNFSe());
    // The 44 provider sections and the 5,571 municipalities.
    EXPECT_EQ(ini.QuantidadeSecoes(), 44 + 5571);
    for (const char* p : {"ABase", "Fiorilli", "PadraoNacional", "SafeWeb", "SH3", "Siam", "WebFisco"})
        EXPECT_TRUE(ini.SectionExists(p)) << p;
    // The rows the table itself gives.
    // (a city the table leaves to the shop's choice)
    EXPECT_TRUE(ini.ValueExists("1100015", "Provedor"));
    // The key is present with an empty value. ValueExists tells this apart from a key that is
    // absent, as Versao is on the next line.
    EXPECT_EQ(ini.ReadString("1100015", "Provedor"), "");
    EXPECT_FALSE(ini.ValueExists("1100015", "Versao"));
    EXPECT_EQ(ini.ReadString("1100023", "Provedor"), "Fiorilli");
    EXPECT_EQ(ini.ReadString("1100023", "Versao"), "2.00");
    EXPECT_EQ(ini.ReadString("1200203", "Provedor"), "Betha");
    // (its member's schema requires the signature the row's Params refused)
    EXPECT_FALSE(ini.ValueExists("1301902", "Params"));
    EXPECT_EQ(ini.ReadString("5216403", "Provedor"), "PadraoNacional");
    EXPECT_EQ(ini.ReadString("5221858", "Provedor"), "Governa");
    EXPECT_EQ(ini.ReadString("5221858", "Versao"), "1.01");
    EXPECT_EQ(ini.ReadString("5221858", "Params"), "VersaoArquivo:1|VersaoImpressao:3");
    EXPECT_EQ(ini.ReadString("1100015", "Nome"), "Alta Floresta D'Oeste");
    EXPECT_EQ(ini.ReadString("3550308", "Nome"), "São Paulo");
    EXPECT_EQ(ini.ReadString("5300108", "UF"), "DF");
    EXPECT_TRUE(ini.ValueExists("3550308", "Provedor"));
    EXPECT_EQ(ini.ReadString("PadraoNacional", "ProRecepcionar"), "https://sefin.nfse.gov.br/sefinnacional");
    EXPECT_EQ(ini.ReadString("PadraoNacional", "HomRecepcionar"),
              "https://sefin.producaorestrita.nfse.gov.br/SefinNacional");
    EXPECT_EQ(ini.ReadString("PadraoNacional", "ProConsultarDFe"), "https://adn.nfse.gov.br/contribuintes");

    // Every municipality of the federal table, with its name and state, and
    // a provider the program has: its own where the table knows it, the
    // national standard otherwise; the row that came without one left to the
    // shop's choice.
    rtl::TStringList linhas;
    // The reference list comes from the data folder given at build time, so the shipped table is
    // compared with a source other than itself.
    linhas.SetText(rtl::ReadFileBytes(std::string(QUARV_DATA_DIR) + "/referencia/municipios-ibge-siafi.csv"));
    int municipios = 0, nacionais = 0;
    for (int i = 1; i < linhas.Count(); ++i) {
        const std::vector<std::string> c = rtl::SplitString(linhas[i], ",");
        // ASSERT ends the test at a short row, before c[1] and c[5] would be read past its end.
        ASSERT_GE(c.size(), 7u) << linhas[i];
        const std::string& codigo = c[0];
        ++municipios;
        EXPECT_EQ(ini.ReadString(codigo, "Nome"), c[1]) << codigo;
        // Column 5 holds the state as a number, and CodigoUFParaUF turns it into the letters the
        // table stores.
        EXPECT_EQ(ini.ReadString(codigo, "UF"), CodigoUFParaUF(std::stoi(c[5]))) << codigo;
        const std::string provedor = ini.ReadString(codigo, "Provedor");
        // 1100015 is left out because its Provedor is empty, which names no provider.
        if (codigo != "1100015") {
            EXPECT_NE(StrToProvedor(provedor), proNenhum) << codigo << " " << provedor;
        }
        if (provedor == "PadraoNacional") ++nacionais;
    }
    EXPECT_EQ(municipios, 5571);
    // 5571 - 4 - 24 - 1 = 5542 rows. Moving a city to or from the national provider changes this
    // sum.
    EXPECT_EQ(nacionais, 5571 - 4 - 24 - 1)
        << "the four rows of other providers, the 24 cities of their own members and the one without";
}

// ---------------------------------------------------------------------------
// Configuration

const char* TabelaTeste =
    "[AEG]\n"
    "ProRecepcionar=https://pro.exemplo/ws\n"
    "ProCancelarNFSe=https://pro.exemplo/cancela\n"
    "HomRecepcionar=https://hom.exemplo/ws\n"
    "[PadraoNacional]\n"
    "ProRecepcionar=https://nacional.exemplo/sefin\n"
    "ProLinkURL=https://nacional.exemplo/c/?chave=%CodVerif%\n"
    "[1100015]\n"
    "Nome=Alta Floresta D'Oeste\nUF=RO\nProvedor=aeg\nVersao=2.04\n"
    "ProCancelarNFSe=https://cidade.exemplo/cancela\n"
    "ProNameSpace=urn:cidade\n"
    "[1100023]\n"
    "Nome=Ariquemes\nUF=RO\nProvedor=\n"
    "[1100031]\n"
    "Nome=Cabixi\nUF=RO\nProvedor=AEG\nVersao=9.99\n";

// Follows one configuration through a series of selections, so each step starts from the state the
// one before left.
TEST(NFSeConfiguracao, MunicipalitySelection) {
    TAmbienteNFSe a("selecao");
    TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
    a.UsarCidade(1100015, TabelaTeste);
    // The row says "aeg" in lower case and still selects proAEG; its "2.04" becomes ve204.
    EXPECT_EQ(g.Provedor, proAEG);
    EXPECT_EQ(g.Versao, ve204);
    EXPECT_EQ(g.xMunicipio(), "Alta Floresta D'Oeste");
    EXPECT_EQ(g.xUF(), "RO");

    // A city without a provider, and an unknown city.
    EXPECT_EQ(ErroDe([&] { g.SetCodigoMunicipio(1100023); }),
              "CodIBGE/Município: [1100023/Ariquemes] não está associado a nenhum Provedor.");
    // An unknown city has no name to show, so this message carries the code alone, while the one
    // above gives code and name.
    EXPECT_EQ(ErroDe([&] { g.SetCodigoMunicipio(9999999); }), "Código do Município [9999999] não Encontrado.");
    // A version that names none gives 1.00.
    g.SetCodigoMunicipio(1100031);
    // The row asks for "9.99", which matches no known version.
    EXPECT_EQ(g.Versao, ve100);
    // 0 keeps the provider.
    g.SetCodigoMunicipio(0);
    // The code itself does become 0, but proAEG remains from the selection of 1100031 just before.
    EXPECT_EQ(g.CodigoMunicipio(), 0);
    EXPECT_EQ(g.Provedor, proAEG);

    // Under the national layout even a city without a provider gets it.
    g.LayoutNFSe = lnfsPadraoNacionalv1;
    // The same city failed above under the other layout. The layout is set first because the
    // selection takes it into account when it runs.
    g.SetCodigoMunicipio(1100023);
    EXPECT_EQ(g.Provedor, proPadraoNacional);
    // The row of 1100023 has no Versao, so the version is ve100 here as well.
    EXPECT_EQ(g.Versao, ve100);
    EXPECT_EQ(g.xProvedor(), "PadraoNacional");
}

// The user's table file lays its keys over the built-in table: the rest of
// a city's row, and every other row, stay as shipped; the selection says
// where the city's row came from. A file in Windows-1252 reads as well.
TEST(NFSeConfiguracao, TheUsersTableOverridesTheBuiltInOneKeyByKey) {
    TAmbienteNFSe a("tabela-usuario");
    TConfiguracoesNFSe& c = a.Componente.Configuracoes();
    const std::string arquivo = a.Pasta + "/REZoNFSeXServicos.ini";
    // The file mixes the three cases: a city already shipped with only two keys given, a provider
    // section with one address, and a city the shipped table lacks. The "í" of the last one makes
    // the Windows-1252 bytes matter.
    rtl::WriteFileBytes(arquivo, rtl::FromUtf8("; a city of its own\r\n[3550308]\r\nProvedor=AEG\r\nVersao=2.02\r\n"
                                               "[PadraoNacional]\r\nHomRecepcionar=https://127.0.0.1:1/sefin\r\n"
                                               "[9999999]\r\nNome=Município Novo\r\nUF=SP\r\nProvedor=AEG\r\n",
                                               rtl::TEncoding::Windows1252));
    // The path is given before the city is chosen, so the selection already works with the user's
    // keys.
    c.Arquivos().SetIniServicos(arquivo);
    TGeralConfNFSe& g = c.Geral();
    g.SetCodigoMunicipio(3550308);
    EXPECT_EQ(g.Provedor, proAEG);
    EXPECT_EQ(g.Versao, ve202);
    EXPECT_EQ(g.xMunicipio(), "São Paulo") << "the shipped name stays";
    EXPECT_EQ(g.xUF(), "SP");
    EXPECT_EQ(g.OrigemMunicipio(), omArquivoUsuario);
    const TIniCidades& ini = g.PIniParams();
    EXPECT_EQ(ini.ReadString("PadraoNacional", "HomRecepcionar"), "https://127.0.0.1:1/sefin");
    // Only HomRecepcionar was given in the file, so the production address of the same section is
    // still the shipped one.
    EXPECT_EQ(ini.ReadString("PadraoNacional", "ProRecepcionar"), "https://sefin.nfse.gov.br/sefinnacional");
    EXPECT_EQ(ini.ReadString("5221858", "Params"), "VersaoArquivo:1|VersaoImpressao:3");
    // 44 + 5571 + 1 = 5616: [9999999] is new, while [3550308] and [PadraoNacional] lay their keys
    // over sections that already exist.
    EXPECT_EQ(ini.QuantidadeSecoes(), 44 + 5571 + 1);
    g.SetCodigoMunicipio(9999999);
    EXPECT_EQ(g.xMunicipio(), "Município Novo");
    EXPECT_EQ(g.OrigemMunicipio(), omArquivoUsuario);
    g.SetCodigoMunicipio(3170206);
    EXPECT_EQ(g.Provedor, proPadraoNacional);
    EXPECT_EQ(g.xProvedor(), "PadraoNacional");
    EXPECT_EQ(g.xMunicipio(), "Uberlândia");
    // The file does change the PadraoNacional section this city uses, yet the origin is the
    // program's table: it tells where the city's own row came from, not its provider's.
    EXPECT_EQ(g.OrigemMunicipio(), omTabelaPrograma);

    // An empty file leaves the built-in table.
    TAmbienteNFSe b("tabela-usuario-vazia");
    // Just a space and a line break: the file exists but holds no key.
    rtl::WriteFileBytes(b.Pasta + "/vazia.ini", " \r\n");
    b.Componente.Configuracoes().Arquivos().SetIniServicos(b.Pasta + "/vazia.ini");
    b.Componente.Configuracoes().Geral().SetCodigoMunicipio(3550308);
    // Without the override the same city gets its shipped provider, where the first half of the
    // test got proAEG.
    EXPECT_EQ(b.Componente.Configuracoes().Geral().Provedor, proISSSaoPaulo);
    EXPECT_EQ(b.Componente.Configuracoes().Geral().OrigemMunicipio(), omTabelaPrograma);
}

// What the parameters window sets goes into the user's table file key by
// key: a value replaces the key, an empty one takes it out, the rest of the
// file (and its encoding) stays; a file that cannot be written is named.
TEST(NFSeConfiguracao, KeysWrittenIntoTheUsersTable) {
    TAmbienteNFSe a("tabela-usuario-gravada");
    const std::string arquivo = a.Pasta + "/NFSe/REZoNFSeXServicos.ini";
    // The spaces around the address are there on purpose; the value read back below has none.
    GravarChavesTabelaUsuario(arquivo, "4106902", {{"ProRecepcionar", " https://cwb.teste/ws "}});
    // Adds a section as if typed by hand, in Windows-1252, behind what the first call wrote. From
    // here on the file is not valid UTF-8, and the next call has to cope with that.
    rtl::WriteFileBytes(arquivo, rtl::ReadFileBytes(arquivo) +
                                     rtl::FromUtf8("; São Paulo à mão\r\n[3550308]\r\nNome=São Paulo\r\n"
                                                   "HomRecepcionar=https://velho\r\n",
                                                   rtl::TEncoding::Windows1252));
    // One call covers three cases: ProRecepcionar and ProNameSpace are new to the section, and the
    // empty HomRecepcionar takes out the address typed by hand.
    GravarChavesTabelaUsuario(arquivo, "3550308",
                              {{"ProRecepcionar", "https://sp.teste/ws"}, {"HomRecepcionar", ""}, {"ProNameSpace", "urn:sp"}});
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    EXPECT_FALSE(rtl::IsValidUtf8(bytes)) << "the file stays in Windows-1252";
    const TIniCidades ini(bytes);
    EXPECT_EQ(ini.ReadString("4106902", "ProRecepcionar"), "https://cwb.teste/ws");
    // Nome was not among the keys passed, so it has to survive, accent included.
    EXPECT_EQ(ini.ReadString("3550308", "Nome"), "São Paulo");
    EXPECT_EQ(ini.ReadString("3550308", "ProRecepcionar"), "https://sp.teste/ws");
    EXPECT_EQ(ini.ReadString("3550308", "ProNameSpace"), "urn:sp");
    EXPECT_FALSE(ini.ValueExists("3550308", "HomRecepcionar"));
    // No key lookup would show a lost comment line, so the bytes are searched. They are converted
    // first because the literal here is UTF-8.
    EXPECT_NE(rtl::ToUtf8(bytes, rtl::TEncoding::Windows1252).find("; São Paulo à mão"), std::string::npos);
    // A folder that cannot be made.
    rtl::WriteFileBytes(a.Pasta + "/arquivo", "x");
    // "arquivo" was just written as a file, so no folder of that name can be made to hold t.ini.
    const std::string erro = ErroDe([&] { GravarChavesTabelaUsuario(a.Pasta + "/arquivo/t.ini", "1", {{"A", "b"}}); });
    // Only the path is looked for, which leaves the rest of the wording free.
    EXPECT_NE(erro.find(a.Pasta + "/arquivo/t.ini"), std::string::npos) << erro;
}

TEST(NFSeConfiguracao, NoProviderNoOperation) {
    // No city is selected, so the component has no provider. Each operation has to report exactly
    // that, even EmitirLote and EnviarEvento, for which nothing was added either.
    TAmbienteNFSe a("sem-provedor");
    for (auto f : std::initializer_list<std::function<void()>>{
             [&] { a.Componente.EmitirLote("1"); }, [&] { a.Componente.ConsultarSituacao("p"); },
             [&] { a.Componente.ConsultarDFe(int64_t{1}); }, [&] { a.Componente.EnviarEvento(); }})
        EXPECT_EQ(ErroDe(f), "Nenhum provedor selecionado");
}

TEST(NFSeConfiguracao, IniRoundTripSealsTheSecrets) {
    TAmbienteNFSe a("ini");
    TConfiguracoesNFSe& c = a.Componente.Configuracoes();
    a.UsarCidade(1100015, TabelaTeste);
    TGeralConfNFSe& g = c.Geral();
    g.CNPJPrefeitura = "11222333000181";
    g.ConsultaLoteAposEnvio = false;
    g.LayoutNFSe = lnfsProvedor;
    g.FormatoDiscriminacao = fdJson;
    g.Emitente.CNPJ = "12345678000195";
    g.Emitente.WSUser = "usuario";
    g.Emitente.WSSenha = "senha-secreta";
    g.Emitente.WSChaveAcesso = "chave-de-acesso";
    g.Emitente.DadosEmitente.NomeFantasia = "Loja Teste";
    rtl::TMemIniFile ini(a.Pasta + "/conf.ini", rtl::TEncoding::UTF8);
    c.GravarIni(ini);
    // The ini object keeps its changes in memory; without this call the file read on the next line
    // would not hold them.
    ini.UpdateFile();
    const std::string texto = rtl::ReadFileBytes(a.Pasta + "/conf.ini");
    // Searches the raw file, not the parsed values, so a secret written in clear under any key
    // would be found.
    EXPECT_EQ(texto.find("senha-secreta"), std::string::npos);
    EXPECT_EQ(texto.find("chave-de-acesso"), std::string::npos);

    TAmbienteNFSe b("ini-leitura");
    // The second component gets the same table before LerIni, because reading the settings selects
    // city 1100015 and that needs its row and the AEG section.
    b.Componente.Configuracoes().WebServices().Params.SetText(TabelaTeste);
    b.Componente.CarregarIniServicos(false);
    rtl::TMemIniFile lido(a.Pasta + "/conf.ini", rtl::TEncoding::UTF8);
    // The counter is static and shared by the whole test program, so only its increase says
    // anything.
    const int antes = teste::TProvedorTesteABRASF::Criados;
    b.Componente.Configuracoes().LerIni(lido);
    EXPECT_EQ(teste::TProvedorTesteABRASF::Criados, antes + 1);   // the selection ran once
    const TGeralConfNFSe& h = b.Componente.Configuracoes().Geral();
    EXPECT_EQ(h.Provedor, proAEG);
    EXPECT_EQ(h.CodigoMunicipio(), 1100015);
    EXPECT_EQ(h.CNPJPrefeitura, "11222333000181");
    EXPECT_FALSE(h.ConsultaLoteAposEnvio);
    EXPECT_EQ(h.FormatoDiscriminacao, fdJson);
    EXPECT_EQ(h.Emitente.WSUser, "usuario");
    // The sealed secret comes back as clear text in memory; just the file holds it sealed.
    EXPECT_EQ(h.Emitente.WSSenha, "senha-secreta");
    EXPECT_EQ(h.Emitente.WSChaveAcesso, "chave-de-acesso");
    EXPECT_EQ(h.Emitente.DadosEmitente.NomeFantasia, "Loja Teste");
    ASSERT_NE(b.Componente.Provider(), nullptr);
}

TEST(NFSeConfiguracao, AddressesOfCityAndProvider) {
    TAmbienteNFSe a("enderecos");
    a.UsarCidade(1100015, TabelaTeste);
    // The addresses are read from the provider object, since that is where the city's row and the
    // provider's section have been combined.
    const TConfigWebServices& w = a.Componente.Provider()->ConfigWebServices();
    // The city's empty ProRecepcionar: every production address from the provider's section.
    EXPECT_EQ(w.Producao.Recepcionar, "https://pro.exemplo/ws");
    EXPECT_EQ(w.Producao.CancelarNFSe, "https://pro.exemplo/cancela");
    EXPECT_EQ(w.Homologacao.Recepcionar, "https://hom.exemplo/ws");
    // The namespace does not follow the addresses: the city's "urn:cidade" is used although its
    // addresses are not.
    EXPECT_EQ(w.Producao.NameSpace, "urn:cidade");
}

TEST(NFSeConfiguracao, StorageFolders) {
    TAmbienteNFSe a("pastas");
    TArquivosConfNFSe& arq = a.Componente.Configuracoes().Arquivos();
    arq.PathGer = a.Pasta + "/Ger";
    // Without the literal no "NFSe" folder goes between PathGer and "Recibos"; the last part of
    // the test turns it on and expects "/Ger/NFSe/Recibos/".
    arq.AdicionarLiteral = false;
    const std::string rps = arq.ObterPathRps(0, "12345678000195", "");
    EXPECT_EQ(rps, a.Pasta + "/Ger/Recibos/");
    EXPECT_TRUE(rtl::DirectoryExists(rps));
    arq.PathNFSe = a.Pasta + "/Notas";
    // Notes and events share one folder under these settings.
    EXPECT_EQ(arq.ObterPathNotas(0, "", ""), arq.ObterPathEventos(0, "", ""));
    // Asked without making it (notes not kept): the same name, nothing on disk.
    arq.PathNFSe = a.Pasta + "/NaoGuardadas";
    // The fourth argument turns off the creation of the folder. The check after it depends on
    // nothing having used this path before, hence a new PathNFSe.
    EXPECT_EQ(arq.ObterPathNotas(0, "", "", false), a.Pasta + "/NaoGuardadas/");
    EXPECT_FALSE(rtl::DirectoryExists(a.Pasta + "/NaoGuardadas"));
    // The same call without that argument makes the folder.
    EXPECT_TRUE(rtl::DirectoryExists(arq.ObterPathNotas(0, "", "")));
    // The literal (the folder ordering is fixed at its first use with a flag).
    arq.AdicionarLiteral = true;
    EXPECT_EQ(arq.ObterPathRps(0, "12345678000195", ""), a.Pasta + "/Ger/NFSe/Recibos/");
    // "/TabServicos.ini" is 16 characters long, so this compares the end of the path whatever
    // folder precedes it. A path shorter than that makes substr throw.
    EXPECT_EQ(arq.GetIniTabServicos().substr(arq.GetIniTabServicos().size() - 16), "/TabServicos.ini");
}

// ---------------------------------------------------------------------------
// Component utilities

TEST(NFSeComponente, PrintoutContract) {
    TAmbienteNFSe a("danfse");
    EXPECT_EQ(ErroDe([&] { a.Componente.NotasFiscais().Imprimir(); }), "Componente DANFSE não associado.");
    {
        // Lives in an inner scope so that it is destroyed while the component still exists; the
        // check after the scope depends on that order.
        TREZoNFSeXDANFSeClass d;
        a.Componente.SetDANFSE(&d);
        // SetDANFSE sets both directions of the link: the component knows the printout and the
        // printout knows the component.
        EXPECT_EQ(d.REZoNFSe(), &a.Componente);
        // With the base class linked, the call gets through to the printout, whose own method
        // raises this text.
        EXPECT_EQ(ErroDe([&] { a.Componente.NotasFiscais().Imprimir(); }), "ImprimirDANFSe");
        a.Componente.SetDANFSE(nullptr);
        EXPECT_EQ(d.REZoNFSe(), nullptr);
        // Linked again after being undone by hand, so that the destructor has a link to remove.
        a.Componente.SetDANFSE(&d);
    }
    // The printout unlinked itself when it went away.
    EXPECT_EQ(a.Componente.DANFSE(), nullptr);
}

TEST(NFSeComponente, StatusIntegrityAndLink) {
    TAmbienteNFSe a("utilitarios");
    int mudancas = 0;
    a.Componente.OnStatusChange = [&] { ++mudancas; };
    a.Componente.SetStatus(sxOcioso);
    a.Componente.SetStatus(sxEmissao);
    a.Componente.SetStatus(sxEmissao);
    // Three calls, one notification: sxOcioso is already the state at the start, the first
    // sxEmissao changes it, and the second repeats it.
    EXPECT_EQ(mudancas, 1);

    // The space is dropped before hashing, so "a b" gives the digest of "ab", in lower-case
    // hexadecimal.
    EXPECT_EQ(a.Componente.CalcularIntegridade("a b"), rtl::LowerCase(rtl::SHA512Hex("ab")));
    EXPECT_EQ(ErroDe([&] { a.Componente.CalcularIntegridade(""); }), "Stream vazio");

    // The added [AEG] section replaces the one in TabelaTeste, by the rule ReadingRules checks, so
    // its only key is this link template. The key is a Hom one, so the link is built for the test
    // environment.
    a.UsarCidade(1100015, std::string(TabelaTeste) + "[AEG]\nHomLinkURL=https://l/?n=%NumeroNFSe%&c=%CodVerif%\n");
    // The first argument fills %NumeroNFSe% and the second %CodVerif%; the two empty ones have no
    // placeholder in this template.
    EXPECT_EQ(a.Componente.ObterLinkNFSe("12", "AB", "", ""), "https://l/?n=12&c=AB");
}

// ---------------------------------------------------------------------------
// Model and responses

TEST(NFSeModelo, NewNoteAndClear) {
    TNFSe n;
    EXPECT_EQ(n.NaturezaOperacao, no1);
    EXPECT_EQ(n.OptanteSimplesNacional, snNao);
    EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(n.Tomador.TomadorExterior, snNao);
    // Checks the default unit and also leaves one item in the list for Clear to remove further
    // down.
    EXPECT_EQ(n.Servico.ItemServico.New().Unidade, "UN");

    n.IdentificacaoRps.Numero = "10";
    n.Prestador.RazaoSocial = "Prestador";
    n.Tomador.RazaoSocial = "Tomador";
    // Every list gets an item first; on a list that was empty all along, the checks after Clear
    // would prove nothing.
    n.Servico.Deducao.New();
    n.CondicaoPagamento.Parcelas.New();
    n.Quartos.New();
    n.email.New();
    n.Despesa.New();
    n.Genericos.New();
    n.Clear();
    // Clear of a note is partial: the RPS number and both parties keep their values while the
    // lists are emptied.
    EXPECT_EQ(n.IdentificacaoRps.Numero, "10");
    EXPECT_EQ(n.Prestador.RazaoSocial, "Prestador");
    EXPECT_EQ(n.Tomador.RazaoSocial, "Tomador");
    EXPECT_TRUE(n.Servico.ItemServico.Empty());
    EXPECT_TRUE(n.Servico.Deducao.Empty());
    EXPECT_TRUE(n.CondicaoPagamento.Parcelas.Empty());
    EXPECT_TRUE(n.Quartos.Empty());
    EXPECT_TRUE(n.email.Empty());
    EXPECT_TRUE(n.Despesa.Empty());
    EXPECT_TRUE(n.Genericos.Empty());
}

TEST(NFSeModelo, LinkTemplate) {
    TNFSe n;
    n.Numero = "77";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    // Day and month differ, so a swap in the formatted date would show: 20240302 against 20240203.
    n.DataEmissao = rtl::EncodeDate(2024, 3, 2);
    TLinkNFSeParam p;
    p.ProLinkURL = "pro/%NumeroNFSe%";
    p.HomLinkURL = "hom/%Cnpj%/%CnpjComMascara%/%DataEmissao:YYYYMMDD%";
    // With Ambiente untouched the production template is the one used; setting it to 1 below
    // switches to the Hom template.
    EXPECT_EQ(n.LinkNFSe(&p), "pro/77");
    p.Ambiente = 1;
    // The same CNPJ appears twice, as plain digits and with its mask, and the format after the
    // colon shapes the date.
    EXPECT_EQ(n.LinkNFSe(&p), "hom/12345678000195/12.345.678/0001-95/20240302");
    // Without parameters there is no template, and the link is empty instead of an error.
    EXPECT_EQ(n.LinkNFSe(nullptr), "");
}

TEST(NFSeRespostas, ClearKeepsWhatItMust) {
    TNFSeConsultarDFeResponse dfe;
    // Read before any call to Clear, so this checks what the constructor leaves.
    EXPECT_EQ(dfe.NSU, -1);
    TNFSeConsultaNFSeResponse consulta;
    EXPECT_EQ(consulta.Metodo, svConsultarNFSe);
    ASSERT_NE(consulta.InfConsultaNFSe, nullptr);

    TNFSeEmiteResponse emite;
    // Set to something other than the default, or the check after Clear could not tell a reset
    // from no change.
    emite.ModoEnvio = mdGerarNFSe;
    emite.CodigoVerificacao = "x";
    // Three items, because a loop deleting from index 0 upwards would skip some: it would remove
    // the first and the third and leave the second.
    for (int i = 0; i < 3; ++i) emite.Erros.Adicionar("E", "erro");
    emite.Alertas.Adicionar("A", "alerta");
    emite.DataCanc = 5;
    emite.Clear();
    EXPECT_EQ(emite.ModoEnvio, mdLoteAssincrono);
    EXPECT_TRUE(emite.Erros.Empty());
    EXPECT_TRUE(emite.Alertas.Empty());
    EXPECT_EQ(emite.DataCanc, 0);   // (no date of an earlier operation carried into the next)

    TNFSeCancelaNFSeResponse canc;
    canc.InfCancelamento->NumeroNFSe = "9";
    canc.Clear();
    // Read again through the response: Clear has replaced the record, so a pointer saved before it
    // would no longer be valid.
    EXPECT_EQ(canc.InfCancelamento->NumeroNFSe, "");

    TNFSeConsultarEventoResponse eventos;
    // The base class starts this field at tevCancelamento, so the value shows that the constructor
    // ran this type's own Clear.
    EXPECT_EQ(eventos.tpEvento, tevNenhum);
}

}  // namespace
}  // namespace quarv::nfse
