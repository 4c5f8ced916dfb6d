// The XML vault upload against a fake vault on 127.0.0.1: the address with
// the token and e-mail encoded, the retries, the answer read and the month's
// log line; disabled without token or e-mail.
#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "business/invoices/issuing/CofreSIEGFalso.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class CofreSIEG : public ::testing::Test {
protected:
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseEmissao();
    teste::TCofreSIEGFalso cofre;

    void SetUp() override {
        Executar(bd, {"delete from CONFIGURACAO where NOME starting with 'sieg.'"});
        GravarConfiguracao("sieg.url", TipoConfigTexto, rtl::Variant(cofre.URLBase()), &bd);
        GravarConfiguracao("sieg.path_log", TipoConfigTexto, rtl::Variant(pastas.raiz + "/log{anomes}"), &bd);
        GravarConfiguracao("sieg.tentativas", 0, rtl::Variant(3), &bd);
        TParametros par(&bd);
        par.SetChaveSIEG("chave+secreta&x=1");
        par.SetEmailSIEG("fiscal@empresa.com.br");
        teste::TCofreSIEGFalso::Preparar(&bd);
    }
    void TearDown() override { TIntegracaoSIEG::SetDatabase(nullptr); }
    std::string log() {
        const std::string arq = pastas.raiz + "/log" + rtl::FormatDateTime("yyyymm", rtl::Now()) + "/SIEG" +
                                rtl::FormatDateTime("yyyymm", rtl::Now()) + ".log";
        return rtl::FileExists(arq) ? rtl::ReadFileBytes(arq) : std::string();
    }
    // The line's fields after the date and time.
    static std::string campos(const std::string& linha) { return linha.substr(linha.find(';') + 1); }
};

TEST_F(CofreSIEG, EnviaComTokenEEmailCodificadosERegistraALinhaDoMes) {
    TIntegracaoSIEG::ValidarDiretorios();
    EXPECT_EQ(log(), "");   // the month's file exists, empty
    TIntegracaoSIEG::Enviar("<nfeProc>á</nfeProc>", "65", "35000000000000000000650010000000011000000010");
    const auto r = cofre.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ApiKey, "chave+secreta&x=1");   // one parameter, decoded back whole
    EXPECT_EQ(r[0].Email, "fiscal@empresa.com.br");
    EXPECT_EQ(r[0].ContentType, "text/xml");
    EXPECT_EQ(r[0].Corpo, "<nfeProc>á</nfeProc>");
    const std::string l = log();
    ASSERT_EQ(l.substr(0, 1), "\"");
    EXPECT_EQ(l.size() - l.rfind("\r\n"), 2u);
    EXPECT_EQ(campos(l), "\"1\";\"65\";\"35000000000000000000650010000000011000000010\";\"200\";\"\";"
                         "\"Xml armazenado com sucesso\"\r\n");
}

TEST_F(CofreSIEG, TentaAteOLimiteEAFalhaFicaSoNoLog) {
    struct Caso {
        std::vector<int> roteiro;
        size_t pedidos;
        const char* campos;
    };
    for (const Caso& c : {Caso{{500, 503, 200}, 3, "\"1\";\"55\";\"K\";\"200\";\"\";\"Xml armazenado com sucesso\"\r\n"},
                          Caso{{500, 500, 500}, 3, "\"0\";\"55\";\"K\";\"500\";\"Falha\";\"Erro interno\"\r\n"},
                          // 203 does not raise: "1", though the client's answer is false.
                          Caso{{203}, 1, "\"1\";\"55\";\"K\";\"203\";\"\";\"Xml armazenado com sucesso\"\r\n"}}) {
        TIntegracaoSIEG::ValidarDiretorios();   // the issuing modules check the folder first
        const size_t antes = cofre.Recebidos().size();
        const std::string logAntes = log();
        cofre.Roteiro(c.roteiro);
        EXPECT_NO_THROW(TIntegracaoSIEG::Enviar("<x/>", "55", "K"));
        EXPECT_EQ(cofre.Recebidos().size() - antes, c.pedidos);
        EXPECT_EQ(campos(log().substr(logAntes.size())), c.campos);
    }
    cofre.Roteiro({203});
    EXPECT_FALSE(ObterCofreSIEG().Enviar("<x/>", 0));
    EXPECT_EQ(ObterCofreSIEG().StatusCode(), 203);
}

TEST_F(CofreSIEG, SemTokenOuEmailNadaEEnviadoNemRegistrado) {
    TParametros(&bd).SetEmailSIEG("");
    teste::TCofreSIEGFalso::Preparar(&bd);
    TIntegracaoSIEG::ValidarDiretorios();
    TIntegracaoSIEG::Enviar("<x/>", "65", "K");
    EXPECT_TRUE(cofre.Recebidos().empty());
    EXPECT_FALSE(rtl::DirectoryExists(pastas.raiz + "/log" + rtl::FormatDateTime("yyyymm", rtl::Now())));
    // Filled again, AtualizarConfiguracao takes it into the existing client.
    TParametros(&bd).SetEmailSIEG("outro@empresa.com.br");
    TIntegracaoSIEG::AtualizarConfiguracao();
    TIntegracaoSIEG::ValidarDiretorios();
    TIntegracaoSIEG::Enviar("<x/>", "65", "K");
    ASSERT_EQ(cofre.Recebidos().size(), 1u);
    EXPECT_EQ(cofre.Recebidos()[0].Email, "outro@empresa.com.br");
}

TEST_F(CofreSIEG, PastaDeLogQueNaoPodeSerCriada) {
    rtl::WriteFileBytes(pastas.raiz + "/arquivo", "x");
    GravarConfiguracao("sieg.path_log", TipoConfigTexto, rtl::Variant(pastas.raiz + "/arquivo/log"), &bd);
    teste::TCofreSIEGFalso::Preparar(&bd);
    try {
        TIntegracaoSIEG::ValidarDiretorios();
        FAIL() << "a pasta sob um arquivo foi aceita";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Sem permissão de escrita no diretório " + pastas.raiz + "/arquivo/log");
    }
}

}  // namespace

namespace {

// The process keeps one vault client: the station's authorities are what
// its file holds at each send, so one taken off the file (the file
// replaced) stops being trusted at the next send, and one put back is
// trusted again, without a restart.
TEST_F(CofreSIEG, UmaAutoridadeTiradaDoArquivoDaEstacaoNaoEMaisConfiavel) {
    const auto daEstacao = xml::teste::GerarAutoridadeTeste("AUTORIDADE DA ESTACAO");
    const auto outra = xml::teste::GerarAutoridadeTeste("OUTRA AUTORIDADE");
    net::teste::TOpcoesServidorTeste opcoes;
    opcoes.Emissor = &daEstacao;
    teste::TCofreSIEGFalso cofreDaEstacao(opcoes);
    GravarConfiguracao("sieg.url", TipoConfigTexto, rtl::Variant(cofreDaEstacao.URLBase()), &bd);
    GravarConfiguracao("sieg.tentativas", 0, rtl::Variant(1), &bd);
    const std::string arquivo = pastas.raiz + "/autoridades-estacao.pem";
    xml::teste::GravarArquivo(arquivo, daEstacao.CertPem);
    rtl::TIniFile(ArquivoIniUsuario()).WriteString("Certificado", "ArquivoCA", arquivo);
    struct TSemAutoridades {
        ~TSemAutoridades() { rtl::TIniFile(ArquivoIniUsuario()).DeleteKey("Certificado", "ArquivoCA"); }
    } semAutoridades;
    teste::TCofreSIEGFalso::Preparar(&bd);
    const std::string chave = "35000000000000000000650010000000011000000010";
    TIntegracaoSIEG::Enviar("<nfeProc>1</nfeProc>", "65", chave);
    ASSERT_EQ(cofreDaEstacao.Recebidos().size(), 1u);
    // Another file in its place, without the station's authority.
    rtl::ReplaceFileBytes(arquivo, outra.CertPem, 0644);
    TIntegracaoSIEG::Enviar("<nfeProc>2</nfeProc>", "65", chave);
    EXPECT_EQ(cofreDaEstacao.Recebidos().size(), 1u) << "the authority taken off is still trusted";
    EXPECT_NE(log().find("\"0\";\"65\""), std::string::npos) << log();
    // And put back.
    rtl::ReplaceFileBytes(arquivo, outra.CertPem + daEstacao.CertPem, 0644);
    TIntegracaoSIEG::Enviar("<nfeProc>3</nfeProc>", "65", chave);
    ASSERT_EQ(cofreDaEstacao.Recebidos().size(), 2u);
    EXPECT_EQ(cofreDaEstacao.Recebidos()[1].Corpo, "<nfeProc>3</nfeProc>");
}

}  // namespace
