// QUARVERP and the NFS-e as a user meets them: the program starts as it
// does (its own registration, a new database, the Qt backend offscreen); the
// company's settings name a city table folder ("nfse.path_config") whose
// table gives the company's city to a provider; the note module then issues
// a batch of one RPS against a fake city server (SysISS), and, with the
// table giving the city to the national standard, one DPS against a fake
// national service; the parameters window's NFS-e page lists the city
// provider's natures and regimes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "apps/RegistroQUARVERP.h"
#include "apps/RoteiroJanelas.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderPadraoNacional.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/NacionalTeste.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/json/Json.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"
#include "registers/parameters/UnitParametros.h"

using namespace quarv;
using nfse::teste::TRequisicaoTeste;
using nfse::teste::TServidorCidade;

namespace {

const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
// The demonstration company of a new database stands in Brasília.
constexpr int Brasilia = 5300108;

std::string Pasta() { return rtl::teste::PastaAmostras("nfse-programa"); }

// What a user sets up: the station's certificate file and its password,
// homologation, the folder of the city table, and the schema folder where
// this build installs it (the test's program folder has none).
void ConfigurarEmpresa(db::TIBDatabase& bd, const std::string& pasta) {
    const auto& c = nfse::teste::TAmbienteNFSe::Certificado();
    rtl::WriteFileBytes(pasta + "/certificado.pfx", c.Pkcs12);
    TParametros par(&bd);
    par.SetArquivoCertificadoEstacao(pasta + "/certificado.pfx");
    par.SetSenhaCertificado(c.Senha);
    GravarConfiguracao("parametros.biblioteca_dfe", 0, rtl::Variant(0), &bd);
    GravarConfiguracao("nfse.ambiente", 0, rtl::Variant(std::string("2")), &bd);
    GravarConfiguracao("nfse.path_config", 0, rtl::Variant(pasta + "/NFSe"), &bd);
    GravarConfiguracao("nfse.path_schemas", 0, rtl::Variant(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas"), &bd);
    rtl::ForceDirectories(pasta + "/NFSe");
}

void Tabela(const std::string& pasta, const std::string& texto) {
    rtl::WriteFileBytes(pasta + "/NFSe/REZoNFSeXServicos.ini", texto);
}

struct TLiberar {
    void operator()(TDMNotasFiscais* d) const { ui::Free(d); }
};
using TModulo = std::unique_ptr<TDMNotasFiscais, TLiberar>;

// The module a note screen makes, its files in the test folder and its
// fake servers trusted.
TModulo Modulo(db::TIBDatabase& bd, const std::string& pasta) {
    TModulo m(ui::New<TDMNotasFiscais>(nullptr, &bd));
    nfse::TConfiguracoesNFSe& c = m->NFSe().Configuracoes();
    xml::teste::GravarArquivo(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
    c.Certificados().SetArquivoCA(pasta + "/ca.pem");
    c.Arquivos().SetPathSalvar(pasta + "/Docs");
    c.Arquivos().PathGer = pasta + "/Ger";
    m->NFSe().Aguardar = [](unsigned) {};
    return m;
}

nfse::TNFSe& Rps(nfse::TREZoNFSeX& c, const std::string& numero) {
    nfse::TNFSe& x = c.NotasFiscais().New().NFSe();
    x.IdentificacaoRps.Numero = numero;
    x.IdentificacaoRps.Serie = "1";
    x.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
    x.Competencia = rtl::EncodeDate(2024, 3, 2);
    x.verAplic = "QUARVERP";
    x.tpEmit = nfse::tePrestador;
    x.OptanteSN = nfse::osnNaoOptante;
    x.RegimeEspecialTributacao = nfse::retNenhum;
    x.Prestador.IdentificacaoPrestador.CpfCnpj = c.Configuracoes().Geral().Emitente.CNPJ;
    x.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
    x.Prestador.Endereco.CodigoMunicipio = std::to_string(Brasilia);
    x.Prestador.Endereco.UF = "DF";
    x.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    x.Tomador.RazaoSocial = "Cliente Teste";
    x.Tomador.Endereco.CodigoMunicipio = std::to_string(Brasilia);
    x.Tomador.Endereco.CEP = "70000000";
    x.Tomador.Endereco.Endereco = "Rua B";
    x.Tomador.Endereco.Numero = "1";
    x.Tomador.Endereco.Bairro = "Centro";
    x.Servico.CodigoMunicipio = std::to_string(Brasilia);
    x.Servico.ItemListaServico = "010701";
    x.Servico.Discriminacao = "Suporte tecnico";
    x.Servico.Valores.ValorServicos = 100;
    x.Servico.Valores.Aliquota = 5;
    x.Servico.Valores.tribMun.tribISSQN = nfse::tis1;
    x.Servico.Valores.tribMun.tpRetISSQN = nfse::tri1;
    x.Servico.Valores.totTrib.indTotTrib = nfse::itt0;
    return x;
}

// The SysISS emission: the envelope and its signed batch.
void EmitirSysISS(db::TIBDatabase& bd, const std::string& pasta) {
    TServidorCidade s;
    Tabela(pasta, "[SysISS]\n[" + std::to_string(Brasilia) + "]\nNome=Brasília\nUF=DF\nProvedor=SysISS\nVersao=2.02\n"
                  "HomRecepcionar=" + s.Url("/ws") + "\n");
    std::string envio;
    s.Rota("POST", "/ws", [&](const TRequisicaoTeste& q) {
        envio = q.Corpo;
        return TServidorCidade::Soap11("<ws.ENVIARLOTERPSSINCRONOResponse><Enviarloterpssincronoout>" +
                                       xml::EscapeText("<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf +
                                                       "\"><Protocolo>P1</Protocolo></EnviarLoteRpsSincronoResposta>") +
                                       "</Enviarloterpssincronoout></ws.ENVIARLOTERPSSINCRONOResponse>");
    });
    auto m = Modulo(bd, pasta);
    ASSERT_TRUE(m->Config().NFSeConfigurado);
    nfse::TREZoNFSeX& c = m->NFSe();
    ASSERT_NE(c.Provider(), nullptr);
    EXPECT_EQ(c.Configuracoes().Geral().Provedor, nfse::proSysISS);
    c.Configuracoes().Certificados().SetArquivoCA(pasta + "/ca.pem");
    Rps(c, "15");
    c.EmitirLote("10");
    const nfse::TNFSeEmiteResponse& r = c.WebService().Emite;
    EXPECT_EQ(r.Protocolo, "P1") << r.Erros.Texto();
    ASSERT_FALSE(envio.empty()) << r.Erros.Texto();
    // The envelope of the typical member: "ws" bound to "ws", an empty
    // header, the escaped batch in "ws:Enviarloterpssincronoin".
    const std::string inicio = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                               "xmlns:ws=\"ws\"><soapenv:Header/><soapenv:Body><ws:ws.ENVIARLOTERPSSINCRONO>"
                               "<ws:Enviarloterpssincronoin>&lt;EnviarLoteRpsSincronoEnvio xmlns=\"" +
                               NsAbrasf + "\"&gt;&lt;LoteRps Id=\"Lote_10\" versao=\"2.02\"&gt;";
    EXPECT_EQ(envio.rfind(inicio, 0), 0u) << envio.substr(0, 400);
    const size_t a = envio.find("<ws:Enviarloterpssincronoin>") + 28;
    const std::string lote = nfse::DecodificarEntidades(envio.substr(a, envio.find("</ws:Enviarloterpssincronoin>") - a));
    rtl::teste::GuardarAmostra("nfse/SysISS202", "envio-programa-soap.xml", envio);
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/SysISS202", "lote-programa.xml", lote);
    const std::string comando = "xmlsec1 --verify --id-attr:Id LoteRps --trusted-pem '" + pasta + "/ca.pem' '" +
                                arquivo + "' >'" + pasta + "/xmlsec.log' 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0) << rtl::ReadFileBytes(pasta + "/xmlsec.log");
}

// The national standard: the packed, signed DPS reaches the fake service
// and the authorised NFS-e it returns is recorded.
void EmitirNacional(db::TIBDatabase& bd, const std::string& pasta) {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    TServidorCidade s(o);
    Tabela(pasta, "[PadraoNacional]\nHomRecepcionar=" + s.Url("/SefinNacional") + "\n[" + std::to_string(Brasilia) +
                      "]\nNome=Brasília\nUF=DF\nProvedor=PadraoNacional\n");
    const std::string chave = "53001082123456780001950000000000001242490000000010";
    std::string dps;
    s.Rota("POST", "/SefinNacional/nfse", [&](const TRequisicaoTeste& q) {
        dps = nfse::TREZoNFSeProviderPadraoNacional::Desempacotar(
            json::ParseJSON(q.Corpo).AsObject().GetString("dpsXmlGZipB64"));
        const std::string assinada = nfse::teste::NFSeNacionalTeste(dps, chave, "77", "Brasília");
        return TServidorCidade::Json("{\"tipoAmbiente\":2,\"chaveAcesso\":\"" + chave + "\",\"nfseXmlGZipB64\":\"" +
                                         nfse::TREZoNFSeProviderPadraoNacional::Empacotar(assinada) + "\"}",
                                     201);
    });
    auto m = Modulo(bd, pasta);
    ASSERT_TRUE(m->Config().NFSeConfigurado);
    nfse::TREZoNFSeX& c = m->NFSe();
    EXPECT_EQ(c.Configuracoes().Geral().Provedor, nfse::proPadraoNacional);
    c.Configuracoes().Certificados().SetArquivoCA(pasta + "/ca.pem");
    Rps(c, "25");
    c.EmitirLote("1");
    const nfse::TNFSeEmiteResponse& r = c.WebService().Emite;
    ASSERT_FALSE(dps.empty()) << r.Erros.Texto();
    EXPECT_NE(dps.find("<infDPS Id=\"DPS"), std::string::npos) << dps.substr(0, 300);
    EXPECT_EQ(r.NumeroNota, "77") << r.Erros.Texto();
    rtl::teste::GuardarAmostra("nfse", "dps-programa.xml", dps);
}

// The parameters window's NFS-e page shows the lists of the city's provider.
class TInteracaoParametros : public teste::TInteracaoRoteiro {
public:
    using TInteracaoRoteiro::TInteracaoRoteiro;
    int Naturezas = -1, Regimes = -1;
    std::string PrimeiroRegime;
    void ModalStarted(ui::TCustomForm& form) override {
        if (auto* p = dynamic_cast<TFormParametros*>(&form)) Ler(*p);
        TInteracaoRoteiro::ModalStarted(form);
    }
    void Ler(TFormParametros& p) {
        auto* natureza = dynamic_cast<ui::TComboBox*>(p.ControleOpcao("nfse.natureza_operacao"));
        auto* regime = dynamic_cast<ui::TComboBox*>(p.ControleOpcao("nfse.regime_especial_tributacao"));
        if (!natureza || !regime) return;
        Naturezas = natureza->Items().Count();
        Regimes = regime->Items().Count();
        // (the first, "no regime", has no text of the provider's)
        if (Regimes > 1) PrimeiroRegime = regime->Items()[1];
        // The NFS-e page as the user opens it, pictured with its layout check.
        for (ui::TWinControl* w = p.pcFiscal->Parent(); w; w = w->Parent())
            if (auto* folha = dynamic_cast<ui::TTabSheet*>(w)) {
                p.PCEdicao->SetActivePage(folha);
                break;
            }
        p.pcFiscal->SetActivePage(p.pcFiscal->Pages(2));
        ui::Application().ProcessMessages();
        Figura = Pasta() + "/parametros-nfse.png";
        ui::qt::SaveScreenshot(p, Figura);
    }
    std::string Figura;
};

}  // namespace

TEST(NFSePrograma, QUARVERPIssuesThroughItsOwnStartUp) {
    ui::ResetApplication();
    teste::TRoteiroJanelas roteiro(Pasta());
    auto interacao = std::make_shared<TInteracaoParametros>(roteiro);
    auto ini = RegistrarQUARVERP();
    teste::IniciarOffscreen(ini, "QUARVERP", interacao);
    const std::string pasta = Pasta() + "/dados";
    ui::Application().Post([&] {
        ui::TCustomForm* principal = ui::Application().MainForm();
        ASSERT_NE(principal, nullptr);
        db::TIBDatabase* bd = GetBancoDados();
        ASSERT_NE(bd, nullptr);
        rtl::ForceDirectories(pasta);
        ConfigurarEmpresa(*bd, pasta);
        EmitirSysISS(*bd, pasta);
        EmitirNacional(*bd, pasta);

        // Back to SysISS: its lists on the NFS-e page.
        Tabela(pasta, "[" + std::to_string(Brasilia) + "]\nNome=Brasília\nUF=DF\nProvedor=SysISS\nVersao=2.02\n");
        TMenuPrincipal* menu = TMenuPrincipal::De(*principal);
        ASSERT_NE(menu, nullptr);
        roteiro.Passo("Parmetros1", [&] { menu->Executar("Parmetros1"); });
        roteiro.Origem = "(saída)";
        principal->Close();
    });
    EXPECT_EQ(ExecutarSistema(ini), 0);
    roteiro.EscreverListas();
    EXPECT_EQ(interacao->Naturezas, 103);
    EXPECT_EQ(interacao->Regimes, 24);
    EXPECT_FALSE(interacao->PrimeiroRegime.empty());
    EXPECT_FALSE(roteiro.Janelas.empty());
    EXPECT_TRUE(rtl::FileExists(interacao->Figura));
    EXPECT_TRUE(rtl::FileExists(Pasta() + "/parametros-nfse.layout.txt"));
}
