// The parameters window's service check against the fake authority.
#include "business/invoices/issuing/ServicosFiscaisParametros.h"

#include <gtest/gtest.h>

#include "common/BaseTesteParametros.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/CadastroTeste.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/testing/AutoridadeFalsaTransporte.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "framework/Interfaces.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/xml/testing/TestCertificates.h"
#include "registers/parameters/ParametrosDados.h"

#ifdef QUARV_TESTE_QT
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>

#include "fiscal/nfse/ConfiguracaoNFSe.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/REZoNFSeXWebservicesResponse.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "common/BinarioDados.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/os/Folders.h"
#include "platform/ui/StdCtrls.h"
#include "registers/parameters/EnderecosNFSeDialog.h"
#include "registers/parameters/UnitParametros.h"
#endif

using namespace quarv;

namespace {

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";
const std::string SchemasCTe = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";

TEST(ServicosFiscaisParametros, TiposSSLDaLista) {
    struct {
        int indice;
        TSSLType tipo;
        bool rebaixado;
    } casos[] = {{0, LT_all, false},     {1, LT_TLSv1_2, true},  {3, LT_TLSv1_2, true},
                 {4, LT_TLSv1_2, true},  {5, LT_TLSv1_2, false}, {6, LT_TLSv1_3, false}};
    for (const auto& c : casos) {
        bool r = !c.rebaixado;
        EXPECT_EQ(TipoSSLDaLista(c.indice, &r), c.tipo) << c.indice;
        EXPECT_EQ(r, c.rebaixado) << c.indice;
    }
}

TEST(ServicosFiscaisParametros, StatusDoServicoDaNFe) {
    db::TIBDatabase& bd = teste::BaseParametros();
    GravarConfiguracao("nfe.path_schemas", TipoConfigTexto, rtl::Variant(Schemas), &bd);
    ExcluirConfiguracao("nfe.versao_xml", &bd);   // the built-in layout, 4.00
    ExcluirConfiguracao("nfe.versao_qrcode", &bd);
    const std::string pasta = xml::teste::PastaTeste("servicos-parametros");
    rtl::ForceDirectories(pasta);
    teste::TAutoridadeFalsa autoridade{Schemas};
    xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicos());
    xml::teste::GravarArquivo(pasta + "/ca.pem", teste::TAutoridadeFalsa::CertificadoAutoridadePem());
    const auto cliente = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA:11222333000181");

    // The authority's chain trusted as the station's, set in the fiscal page.
    rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", pasta + "/ca.pem");
    struct TSemAutoridades {
        ~TSemAutoridades() { rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Certificado", "ArquivoCA"); }
    } semAutoridades;
    TServicosFiscaisParametros servicos(&bd);
    servicos.AntesDeConsultar = [&](TConfiguracoesNFe& c) {
        c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
        EXPECT_EQ(c.Arquivos().PathSchemas(), Schemas + "/");
        EXPECT_EQ(c.WebServices().SSLType(), LT_TLSv1_2) << "TLS 1.0 chosen, 1.2 used";
    };
    TConfiguracaoConsultaServico c;
    c.Certificado = cliente.Pkcs12;
    c.Senha = cliente.Senha;
    c.UF = "SP";
    c.Producao = false;
    c.TipoSSL = 3;
    const std::string r = servicos.ConsultarServicoNFe(c);
    EXPECT_NE(r.find("Status: 107 - "), std::string::npos) << r;
    EXPECT_NE(r.find("UF: SP"), std::string::npos) << r;
    EXPECT_EQ(autoridade.Requisicoes("NFeStatusServico4"), 1);
    for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;

    // A wrong password stops before sending.
    c.Senha = "errada";
    EXPECT_THROW(servicos.ConsultarServicoNFe(c), EREZoDFeException);
    EXPECT_EQ(autoridade.Requisicoes("NFeStatusServico4"), 1);
    ExcluirConfiguracao("nfe.path_schemas", &bd);
}

// The CT-e fake with its services file and authority in a folder of their
// own, and a client certificate of the test authority.
struct TAutoridadeCTe {
    explicit TAutoridadeCTe(const std::string& nome) : pasta(xml::teste::PastaTeste(nome)) {
        rtl::ForceDirectories(pasta);
        xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicosCTe());
        xml::teste::GravarArquivo(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
    }
    // Points the component at the fake.
    void Apontar(TConfiguracoesCTe& c) const {
        c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
        c.Certificados().SetArquivoCA(pasta + "/ca.pem");
    }
    const std::string pasta;
    teste::TAutoridadeFalsaTransporte autoridade{SchemasCTe};
    const xml::teste::TCertificadoTeste cliente =
        net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
};

// The CT-e check: layout 4.00 unless "cte.versao_xml" names one, the schema
// folder of "cte.path_schemas" (written with its default when missing), the
// state service's answer shown.
TEST(ServicosFiscaisParametros, StatusDoServicoDoCTe) {
    db::TIBDatabase& bd = teste::BaseParametros();
    ExcluirConfiguracao("cte.path_schemas", &bd);
    ExcluirConfiguracao("cte.versao_xml", &bd);
    const TAutoridadeCTe fake("servicos-parametros-cte");
    auto& autoridade = fake.autoridade;
    const auto& cliente = fake.cliente;

    TServicosFiscaisParametros servicos(&bd);
    cte::TVersaoCTe versao{};
    std::string schemas;
    servicos.AntesDeConsultarCTe = [&](TConfiguracoesCTe& c) {
        versao = c.Geral().VersaoDF();
        schemas = c.Arquivos().PathSchemas();
        fake.Apontar(c);
    };
    TConfiguracaoConsultaServico c;
    c.Certificado = cliente.Pkcs12;
    c.Senha = cliente.Senha;
    c.UF = "MG";
    c.Producao = true;
    c.TipoSSL = 5;
    // The default folder (none here) is used.
    EXPECT_THROW(servicos.ConsultarServicoCTe(c), EREZoDFeException);
    EXPECT_EQ(schemas, rtl::IncludeTrailingPathDelimiter(ExpandirCaminho("{app}\\Schemas\\CTe")));
    EXPECT_EQ(autoridade.Requisicoes("CTeStatusServicoV4"), 0);

    GravarConfiguracao("cte.path_schemas", TipoConfigTexto, rtl::Variant(SchemasCTe), &bd);
    const std::string r = servicos.ConsultarServicoCTe(c);
    EXPECT_NE(r.find("Status: 107 - "), std::string::npos) << r;
    EXPECT_EQ(autoridade.Requisicoes("/CTe_MG_P/CTeStatusServicoV4"), 1) << "the state's production service";
    EXPECT_EQ(versao, cte::ve400);
    EXPECT_EQ(schemas, SchemasCTe + "/");
    EXPECT_EQ(autoridade.Requisicoes("CTeStatusServicoV4"), 1);

    // Layout 3.00 chosen: taken (the published addresses have no 3.00 status
    // service, so the request stops there); an unknown layout keeps 4.00.
    GravarConfiguracao("cte.versao_xml", TipoConfigTexto, rtl::Variant(std::string("1")), &bd);
    EXPECT_ANY_THROW(servicos.ConsultarServicoCTe(c));
    EXPECT_EQ(versao, cte::ve300);
    GravarConfiguracao("cte.versao_xml", TipoConfigTexto, rtl::Variant(std::string("7")), &bd);
    servicos.ConsultarServicoCTe(c);
    EXPECT_EQ(versao, cte::ve400);
    for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    ExcluirConfiguracao("cte.versao_xml", &bd);
    ExcluirConfiguracao("cte.path_schemas", &bd);
}

// The NFS-e lists' texts from the provider of the city: a code without
// provider gives no regime list and the standard nature texts. The
// provider line names the city's provider, version and table.
TEST(ServicosFiscaisParametros, TextosDasListasNFSe) {
    TServicosFiscaisParametros servicos;
    EXPECT_ANY_THROW(servicos.DescricaoRegimeEspecialNFSe(9999999, 1));
    EXPECT_EQ(servicos.DescricaoNaturezaOperacaoNFSe(9999999, 1), "1 - Tributação no município");
    EXPECT_EQ(servicos.DescricaoNaturezaOperacaoNFSe(9999999, 500), "");
    EXPECT_EQ(servicos.ProvedorNFSe(9999999), "Provedor: Código do Município [9999999] não Encontrado.");
    EXPECT_EQ(servicos.ProvedorNFSe(1100015), "Provedor: a escolher em \"Endereços...\"");
    EXPECT_EQ(servicos.ProvedorNFSe(3539103), "Provedor: PadraoNacional 1.00 (tabela do programa)");
    EXPECT_EQ(servicos.ProvedorNFSe(1100205), "Provedor: ISSPortoVelho 2.00 (tabela do programa)");
    EXPECT_EQ(servicos.ProvedorNFSe(1100023), "Provedor: Fiorilli 2.00 (tabela do programa)");
}

#ifdef QUARV_TESTE_QT
class StatusCTeJanela : public ui::qt::QtUiTest {};

// "Status CT-e" of the parameters window against the fake: the answer in a
// real message box (screenshots kept in the output folder's "StatusCTe").
TEST_F(StatusCTeJanela, RespostaDoServico) {
    db::TIBDatabase& bd = teste::BaseParametros();
    GravarConfiguracao("cte.path_schemas", TipoConfigTexto, rtl::Variant(SchemasCTe), &bd);
    ExcluirConfiguracao("cte.versao_xml", &bd);
    const TAutoridadeCTe fake("servicos-parametros-cte-janela");
    auto& autoridade = fake.autoridade;
    const auto& cliente = fake.cliente;
    const std::string& pasta = fake.pasta;
    TServicosFiscaisParametros servicos(&bd);
    servicos.AntesDeConsultarCTe = [&](TConfiguracoesCTe& c) { fake.Apontar(c); };
    RegistrarServicosFiscaisParametros(&servicos);
    xml::teste::GravarArquivo(pasta + "/cert.pfx", cliente.Pkcs12);
    DMBinario().SetDatabase(&bd);
    DMBinario().DeletarArquivo("CERT_A1");
    ASSERT_TRUE(DMBinario().CarregarArquivo(pasta + "/cert.pfx", "CERT_A1", true));

    auto* dm = ui::New<TDMParametros>(nullptr, &bd);
    auto* form = ui::New<TFormParametros>(nullptr, dm, false);
    form->Show();
    form->ControleOpcao("nfe.webservice.uf")->SetText("SP");
    static_cast<ui::TComboBox*>(form->ControleOpcao("parametros.biblioteca_dfe"))->SetItemIndex(biOpenSSL);
    form->ControleOpcao("parametros.senhacertificado")->SetText(cliente.Senha);
    const std::string dir = OutputDir() + "/StatusCTe";
    std::filesystem::remove_all(dir);
    {
        ui::qt::TScreenshotDirSet saida(dir);
        ui::Application().SetInteraction(ui::qt::MakeQtInteraction());
        ui::qt::AcceptNextMessageBox();
        form->btnConsultarServicoCTe->Click();
        ui::Application().SetInteraction(dialogs);
    }
    RegistrarServicosFiscaisParametros(nullptr);
    std::string mensagem;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("Mensagem-") && e.path().extension() == ".txt" &&
            !e.path().filename().string().ends_with(".layout.txt")) {
            std::ifstream texto(e.path());
            mensagem.assign(std::istreambuf_iterator<char>(texto), std::istreambuf_iterator<char>());
            EXPECT_TRUE(std::filesystem::exists(e.path().parent_path() / (e.path().stem().string() + ".png")));
        }
    EXPECT_NE(mensagem.find("Status: 107 - "), std::string::npos) << mensagem;
    EXPECT_EQ(autoridade.Requisicoes("/CTe_SP_H/CTeStatusServicoV4"), 1) << "the environment on screen";
    for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    ui::Free(form);
    ui::Free(dm);
    DMBinario().DeletarArquivo("CERT_A1");
    DMBinario().SetDatabase(nullptr);
    ExcluirConfiguracao("cte.path_schemas", &bd);
}

class ProvedorNFSeJanela : public ui::qt::QtUiTest {
protected:
    // The NFS-e page's "Endereços..." dialog, filled by `preencher` and
    // confirmed; `antesDeGravar` runs before the page is saved.
    void EditarEnderecos(db::TIBDatabase& bd, const std::function<void(TdlgEnderecosNFSe&)>& preencher,
                         const std::function<void()>& antesDeGravar = {}) {
        TServicosFiscaisParametros servicos(&bd);
        RegistrarServicosFiscaisParametros(&servicos);
        auto* dm = ui::New<TDMParametros>(nullptr, &bd);
        auto* form = ui::New<TFormParametros>(nullptr, dm, false);
        form->SetFecharAoGravar(false);
        form->Show();
        EXPECT_TRUE(form->btnEnderecosNFSe->Visible());
        dialogs->ExpectModal("dlgEnderecosNFSe", [&](ui::TCustomForm& f) {
            auto& d = static_cast<TdlgEnderecosNFSe&>(f);
            preencher(d);
            EXPECT_EQ(ui::qt::UnknownLayoutFaults(d), std::vector<std::string>{});
            d.btnOk->Click();
        });
        form->btnEnderecosNFSe->Click();
        if (antesDeGravar) antesDeGravar();
        form->BtGravar->Click();
        ui::Free(form);
        ui::Free(dm);
        RegistrarServicosFiscaisParametros(nullptr);
    }
};

// The NFS-e page names the provider and version the company's city takes
// and the table they came from: the program's (built in, or delivered in the
// program folder), then the user's file of the folder an administrator names
// in "nfse.path_config", which gives the city its own provider.
TEST_F(ProvedorNFSeJanela, OProvedorDaCidadeDaEmpresa) {
    db::TIBDatabase& bd = teste::BaseParametros();
    const std::string endereco = "(select ENDERECO from PARAMETROS where EMPRESA = 1)";
    const std::string cidade = teste::Valor(bd, "select CIDADE from ENDERECOS where ID = " + endereco);
    teste::Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3106200) "
                         "where ID = " + endereco});
    const std::string entregue = PastaAplicacao() + "NFSe/REZoNFSeXServicos.ini";
    const std::string pasta = db::test::TempFolder() + "/parametros-nfse";
    rtl::ForceDirectories(pasta);
    rtl::DeleteFile(pasta + "/REZoNFSeXServicos.ini");
    auto legenda = [&] {
        TServicosFiscaisParametros servicos(&bd);
        RegistrarServicosFiscaisParametros(&servicos);
        auto* dm = ui::New<TDMParametros>(nullptr, &bd);
        auto* form = ui::New<TFormParametros>(nullptr, dm, false);
        form->Show();
        const auto* l = dynamic_cast<ui::TLabel*>(form->FindComponent("lblProvedorNFSe"));
        const std::string texto = l ? l->Caption() : "(sem rótulo)";
        ui::Free(form);
        ui::Free(dm);
        RegistrarServicosFiscaisParametros(nullptr);
        return texto;
    };
    EXPECT_EQ(legenda(), "Provedor: BHISS 1.00 (tabela do programa)");
    rtl::ForceDirectories(PastaAplicacao() + "NFSe");
    rtl::WriteFileBytes(entregue, "[3106200]\nProvedor=ISSNet\n");
    EXPECT_EQ(legenda(), "Provedor: ISSNet 1.00 (tabela do programa)");
    GravarConfiguracao("nfse.path_config", TipoConfigTexto, rtl::Variant(pasta), &bd);
    rtl::WriteFileBytes(pasta + "/REZoNFSeXServicos.ini", "[3106200]\nProvedor=Betha\n");
    EXPECT_EQ(legenda(), "Provedor: Betha 1.00 (tabela do usuário)");
    rtl::DeleteTree(PastaAplicacao() + "NFSe");
    teste::Executar(bd, {"update ENDERECOS set CIDADE = " + cidade + " where ID = " + endereco});
    ExcluirConfiguracao("nfse.path_config", &bd);
}

// A company in Belo Horizonte, whose member the program's table names
// without addresses: its emission is told the address it lacks, before
// anything is built; on the NFS-e page the user types the two addresses and
// the service namespace that member needs in place of the shipped one (the
// keys it does not need are not asked), saved with the row into the user's
// table file ("NFSe" in the user's data folder while no administrator names
// another folder: the program folder and the machine-wide one are written
// by nobody); the next emission reaches the city's server.
TEST_F(ProvedorNFSeJanela, EnderecosDigitadosNaJanela) {
    db::TIBDatabase& bd = teste::BaseParametros();
    const std::string endereco = "(select ENDERECO from PARAMETROS where EMPRESA = 1)";
    const std::string cidade = teste::Valor(bd, "select CIDADE from ENDERECOS where ID = " + endereco);
    teste::Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3106200) "
                         "where ID = " + endereco});
    ExcluirConfiguracao("nfse.path_config", &bd);
    const std::string pasta = os::GetSpecialFolder(os::TSpecialFolder::UserData) + "/" + PastaFabricante + "/" +
                              NomeAplicacao() + "/NFSe";
    rtl::DeleteTree(pasta);
    const vigia::TPastasIntocadas intocadas;
    nfse::RegistrarProvedoresNFSe();
    nfse::teste::TServidorCidade s;
    s.Rota("POST", "/bh", [](const auto&) { return nfse::teste::TServidorCidade::FalhaSoap11("soap:Server", "teste"); });
    // An emission of the note module's table (the folder the setting names).
    auto emitir = [&] {
        nfse::teste::TAmbienteNFSe a("parametros-nfse-emissao");
        a.UsarEmitente();
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_DATA_DIR) + "/schemas/nfse/");
        UsarTabelaCidadesNFSe(a.Componente, &bd);
        nfse::TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.ConsultaLoteAposEnvio = false;
        g.SetCodigoMunicipio(3106200);
        nfse::TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        nfse::teste::PreencherRpsServico(n, "15", "3106200");
        nfse::teste::PreencherTomador(n, "3106200", "MG");
        n.Servico.CodigoTributacaoMunicipio = "010700188";
        a.Componente.EmitirLote("10");
        return a.Componente.WebService().Emite.Erros.Texto();
    };
    const std::string antes = emitir();
    EXPECT_NE(antes.find("X010 - O endereço de envio de lote do provedor BHISS para Belo Horizonte/MG não está "
                         "configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › NFS-e › \"Endereços...\"."),
              std::string::npos)
        << antes;
    EXPECT_TRUE(s.Recebidas().empty());

    EditarEnderecos(bd, [&](TdlgEnderecosNFSe& d) {
        EXPECT_EQ(d.lblProvedor->Caption(), "Provedor: BHISS 1.00 (tabela do programa)");
        EXPECT_EQ(d.edtProducao->Text(), "");
        EXPECT_TRUE(d.edtNameSpace->Visible());
        EXPECT_FALSE(d.edtXMLNameSpace->Visible());
        EXPECT_FALSE(d.edtSoapAction->Visible());
        ui::TypeText(d.edtProducao, s.Url("/bh"));
        ui::TypeText(d.edtHomologacao, " " + s.Url("/bh") + " ");
        // (the shipped table's namespace, which this user replaces)
        EXPECT_EQ(d.edtNameSpace->Text(), "http://ws.bhiss.pbh.gov.br");
        d.edtNameSpace->SetText("");
        ui::TypeText(d.edtNameSpace, "http://ws.bh.teste");
        EXPECT_TRUE(ui::qt::SaveScreenshot(d, ui::qt::QtUiTest::OutputDir() + "/dlgEnderecosNFSe.png"));
    }, [&] { EXPECT_FALSE(rtl::FileExists(pasta + "/REZoNFSeXServicos.ini")) << "held until the save"; });

    const rtl::TIniFile ini(pasta + "/REZoNFSeXServicos.ini", rtl::TEncoding::UTF8);
    EXPECT_EQ(ini.ReadString("3106200", "ProRecepcionar", ""), s.Url("/bh"));
    EXPECT_EQ(ini.ReadString("3106200", "HomRecepcionar", ""), s.Url("/bh"));
    EXPECT_EQ(ini.ReadString("3106200", "HomNameSpace", ""), "http://ws.bh.teste");
    EXPECT_FALSE(ini.ValueExists("3106200", "ProXMLNameSpace"));
    const std::string depois = emitir();
    EXPECT_EQ(depois.find("X010"), std::string::npos) << depois;
    EXPECT_EQ(depois.find("X011"), std::string::npos) << depois;
    ASSERT_EQ(s.Recebidas().size(), 1u) << depois;
    EXPECT_EQ(nfse::teste::TServidorCidade::AcaoDe(s.Recebidas()[0]).rfind("http://ws.bh.teste/", 0), 0u);
    EXPECT_EQ(intocadas.Escritas("REZoNFSeXServicos.ini"), std::vector<std::string>{});
    teste::Executar(bd, {"update ENDERECOS set CIDADE = " + cidade + " where ID = " + endereco});
    ExcluirConfiguracao("nfse.path_config", &bd);
}

// A row the user (or an administrator) adds for the company's city, naming a
// member that no shipped row names: the NFS-e page asks for every key the
// member reads, its own keys included, in the member's words (a key where
// the member has a value of its own said to be optional); what is typed is
// saved into the user's table (a parameter of the member into the row's
// Params, beside those the row had) and the next emission is built from it.
TEST_F(ProvedorNFSeJanela, ChavesDoMembroDeUmaLinhaDoUsuario) {
    db::TIBDatabase& bd = teste::BaseParametros();
    const std::string endereco = "(select ENDERECO from PARAMETROS where EMPRESA = 1)";
    const std::string cidade = teste::Valor(bd, "select CIDADE from ENDERECOS where ID = " + endereco);
    teste::Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3539103) "
                         "where ID = " + endereco});
    ExcluirConfiguracao("nfse.path_config", &bd);
    const std::string pasta = os::GetSpecialFolder(os::TSpecialFolder::UserData) + "/" + PastaFabricante + "/" +
                              NomeAplicacao() + "/NFSe";
    nfse::RegistrarProvedoresNFSe();
    nfse::teste::TServidorCidade s;
    s.Rota("POST", "/nfse", [](const auto&) { return nfse::teste::TServidorCidade::FalhaSoap11("soap:Server", "teste"); });
    struct TCaso {
        const char* Linha;                       // the row's provider and version
        std::vector<const char*> Visiveis;       // the edits shown
        std::vector<std::string> Rotulos;        // their labels, in the order above
        std::vector<std::string> Digitados;      // what the user types, in the order above
        std::vector<std::pair<const char*, const char*>> Gravadas;   // the row's keys afterwards
        const char* Acao;                        // the next emission's SOAP action
    };
    const std::vector<TCaso> casos = {
        {"Provedor=VersaTecnologia\nVersao=2.02\nParams=NaoDividir100:\n",
         {"edtNameSpace", "edtXMLNameSpace", "edtChave1"},
         {"&Namespace do serviço:", "Namespace das &mensagens:",
          "Endereço do &serviço (host e caminho, sem \"http://\" nem \"/webservice...\"):"},
         {"http://nfse.versa.teste/ ", "http://www.abrasf.org.br/nfse.xsd", " nfse.versa.teste/ "},
         {{"ProNameSpace", "http://nfse.versa.teste/"},
          {"Params", "NaoDividir100:|URLProducao:nfse.versa.teste/|URLHomologacao:nfse.versa.teste/"}},
         "http://nfse.versa.teste/webservices/2.02/servicos#RecepcionarLoteRpsSincrono"},
        {"Provedor=EL\nVersao=1.00\n",
         {"edtXMLNameSpace", "edtChave1"},
         {"Namespace das &mensagens:", "Namespace do serviço \"&el\":"},
         {"http://www.el.com.br/nfse", "http://el.teste/servico"},
         {{"ProXMLNameSpace", "http://www.el.com.br/nfse"}, {"HomNameSpaceEL", "http://el.teste/servico"}},
         nullptr},
        {"Provedor=Abaco\nVersao=1.00\n",
         {"edtNameSpace"},
         {"&Namespace do serviço (vazio: o padrão do provedor):"},
         {""},
         {},
         nullptr},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Linha);
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
        rtl::WriteFileBytes(pasta + "/REZoNFSeXServicos.ini", std::string("[3539103]\n") + c.Linha);
        EditarEnderecos(bd, [&](TdlgEnderecosNFSe& d) {
            ui::TypeText(d.edtProducao, s.Url("/nfse"));
            ui::TypeText(d.edtHomologacao, s.Url("/nfse"));
            std::vector<ui::TEdit*> edits = {d.edtNameSpace, d.edtXMLNameSpace, d.edtSoapAction};
            edits.insert(edits.end(), d.edtOutras.begin(), d.edtOutras.end());
            std::vector<std::string> visiveis;
            for (ui::TEdit* e : edits)
                if (e->Visible()) visiveis.push_back(e->Name());
            EXPECT_EQ(visiveis, std::vector<std::string>(c.Visiveis.begin(), c.Visiveis.end()));
            for (size_t i = 0; i < c.Visiveis.size() && i < visiveis.size(); ++i) {
                auto* e = static_cast<ui::TEdit*>(d.FindComponent(c.Visiveis[i]));
                const auto* l = dynamic_cast<ui::TLabel*>(d.FindComponent(std::string("lb") + (c.Visiveis[i] + 3)));
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->Caption(), c.Rotulos[i]);
                if (!c.Digitados[i].empty()) ui::TypeText(e, c.Digitados[i]);
            }
            EXPECT_TRUE(ui::qt::SaveScreenshot(d, ui::qt::QtUiTest::OutputDir() + "/dlgEnderecosNFSe-usuario-" +
                                                      std::to_string(&c - casos.data()) + ".png"));
        });
        const rtl::TIniFile ini(pasta + "/REZoNFSeXServicos.ini", rtl::TEncoding::UTF8);
        for (const auto& [chave, valor] : c.Gravadas) EXPECT_EQ(ini.ReadString("3539103", chave, ""), valor) << chave;
        if (!c.Acao) continue;
        nfse::teste::TAmbienteNFSe a("parametros-nfse-usuario");
        a.UsarEmitente();
        UsarTabelaCidadesNFSe(a.Componente, &bd);
        nfse::TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.ConsultaLoteAposEnvio = false;
        g.SetCodigoMunicipio(3539103);
        nfse::TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        nfse::teste::PreencherRpsServico(n, "15", "3539103");
        nfse::teste::PreencherTomador(n, "3539103", "SP");
        const size_t antes = s.Recebidas().size();
        a.Componente.EmitirLote("10");
        ASSERT_EQ(s.Recebidas().size(), antes + 1) << a.Componente.WebService().Emite.Erros.Texto();
        EXPECT_EQ(nfse::teste::TServidorCidade::AcaoDe(s.Recebidas().back()), c.Acao);
    }
    rtl::DeleteTree(pasta);
    teste::Executar(bd, {"update ENDERECOS set CIDADE = " + cidade + " where ID = " + endereco});
}

// The elements with an "Id" attribute of a document, for xmlsec1's --id-attr.
std::string AtributosIdXmlsec(const std::string& texto) {
    static const std::regex id(R"re(<(?:[\w.-]+:)?([\w.-]+)\s[^>]*\bId=")re");
    std::set<std::string> nomes;
    for (auto i = std::sregex_iterator(texto.begin(), texto.end(), id); i != std::sregex_iterator(); ++i)
        nomes.insert((*i)[1].str());
    std::string r;
    for (const std::string& n : nomes) r += " --id-attr:Id '" + n + "'";
    return r;
}

// A company in Goiânia or Joinville, cities whose members build the
// messages' namespace from the table: the NFS-e page asks for every key the
// member needs (Goiânia: the service's and the messages' namespaces;
// Joinville: nothing but the addresses, its namespace the host the user
// types); once typed and saved, the issued message carries an absolute
// namespace, and xmlsec1 canonicalises it and verifies its signature.
TEST_F(ProvedorNFSeJanela, CidadesQueMontamONameSpace) {
    db::TIBDatabase& bd = teste::BaseParametros();
    const std::string endereco = "(select ENDERECO from PARAMETROS where EMPRESA = 1)";
    const std::string cidade = teste::Valor(bd, "select CIDADE from ENDERECOS where ID = " + endereco);
    nfse::RegistrarProvedoresNFSe();
    struct TCaso {
        int Ibge;
        const char* Nome;
        const char* UF;
        bool PedeNameSpaces;
        const char* NameSpaceMensagem;   // "" the host of the address
    };
    for (const TCaso& c : {TCaso{5208707, "Goiânia", "GO", true, "http://nfse.goiania.teste/xsd/nfse_gyn_v02.xsd"},
                           TCaso{4209102, "Joinville", "SC", false, ""}}) {
        SCOPED_TRACE(c.Nome);
        teste::Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = " +
                             std::to_string(c.Ibge) + ") where ID = " + endereco});
        // The user's table where the window writes it while no administrator
        // names another folder.
        ExcluirConfiguracao("nfse.path_config", &bd);
        const std::string pasta = os::GetSpecialFolder(os::TSpecialFolder::UserData) + "/" + PastaFabricante + "/" +
                                  NomeAplicacao() + "/NFSe";
        rtl::DeleteTree(pasta);
        const vigia::TPastasIntocadas intocadas;
        nfse::teste::TServidorCidade s;
        s.Rota("POST", "/nfse", [](const auto&) { return nfse::teste::TServidorCidade::FalhaSoap11("soap:Server", "teste"); });
        std::string mensagem, pastaEmissao;
        // An emission of the note module's table (the folder the setting names).
        auto emitir = [&] {
            nfse::teste::TAmbienteNFSe a("parametros-nfse-ns-" + std::to_string(c.Ibge));
            a.UsarEmitente();
            UsarTabelaCidadesNFSe(a.Componente, &bd);
            nfse::TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
            g.ConsultaLoteAposEnvio = false;
            g.SetCodigoMunicipio(c.Ibge);
            a.Componente.NotasFiscais().Clear();
            nfse::TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
            nfse::teste::PreencherRpsServico(n, "15", std::to_string(c.Ibge));
            nfse::teste::PreencherTomador(n, std::to_string(c.Ibge), c.UF);
            n.Servico.CodigoTributacaoMunicipio = "0107";
            a.Componente.EmitirLote("10");
            mensagem = a.Componente.WebService().Emite.ArquivoEnvio;
            pastaEmissao = a.Pasta;
            return a.Componente.WebService().Emite.Erros.Texto();
        };
        const std::string antes = emitir();
        EXPECT_NE(antes.find("X010 - "), std::string::npos) << antes;

        EditarEnderecos(bd, [&](TdlgEnderecosNFSe& d) {
            EXPECT_EQ(d.edtNameSpace->Visible(), c.PedeNameSpaces);
            if (c.PedeNameSpaces) {   // in the member's words
                const auto* l = dynamic_cast<ui::TLabel*>(d.FindComponent("lbXMLNameSpace"));
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->Caption(), "Endereço base dos sche&mas (sem \"/xsd/...\"):");
            }
            EXPECT_EQ(d.edtXMLNameSpace->Visible(), c.PedeNameSpaces);
            EXPECT_FALSE(d.edtSoapAction->Visible());
            ui::TypeText(d.edtProducao, s.Url("/nfse"));
            ui::TypeText(d.edtHomologacao, s.Url("/nfse"));
            if (c.PedeNameSpaces) {
                ui::TypeText(d.edtNameSpace, "http://nfse.goiania.teste");
                ui::TypeText(d.edtXMLNameSpace, "http://nfse.goiania.teste");
            }
            EXPECT_TRUE(ui::qt::SaveScreenshot(d, ui::qt::QtUiTest::OutputDir() + "/dlgEnderecosNFSe-" +
                                                      std::to_string(c.Ibge) + ".png"));
        });

        const std::string depois = emitir();
        EXPECT_EQ(depois.find("X010"), std::string::npos) << depois;
        EXPECT_EQ(depois.find("X011"), std::string::npos) << depois;
        ASSERT_EQ(s.Recebidas().size(), 1u) << depois;
        const std::string esperado =
            *c.NameSpaceMensagem ? std::string(c.NameSpaceMensagem) : "http://" + nfse::HostDaUrl(s.Url("/nfse"));
        EXPECT_NE(mensagem.find(" xmlns=\"" + esperado + "\""), std::string::npos) << mensagem.substr(0, 300);
        const std::string arquivo = pastaEmissao + "/mensagem.xml";
        xml::teste::GravarArquivo(arquivo, mensagem);
        const std::string comando = "xmlsec1 --verify --node-xpath \"(//*[local-name()='Signature'])[1]\"" +
                                    AtributosIdXmlsec(mensagem) + " --trusted-pem '" + pastaEmissao + "/ca.pem' '" +
                                    arquivo + "' >'" + arquivo + ".xmlsec.txt' 2>&1";
        EXPECT_EQ(std::system(comando.c_str()), 0) << rtl::ReadFileBytes(arquivo + ".xmlsec.txt");
        EXPECT_EQ(intocadas.Escritas("REZoNFSeXServicos.ini"), std::vector<std::string>{});
        rtl::DeleteTree(pasta);
    }
    teste::Executar(bd, {"update ENDERECOS set CIDADE = " + cidade + " where ID = " + endereco});
}
#endif

}  // namespace
