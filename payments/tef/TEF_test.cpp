// The TEF component and the CliSiTef binding and provider, against the
// stand-in library of testing/.
#include <gtest/gtest.h>

#include <cstdlib>

#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFD.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace quarv::tef;

namespace {

class TEF : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = rtl::CreateTempDir({}, "quarv-tef");
        registro = pasta + "/registro.txt";
        ::setenv("QUARV_CLISITEF_REGISTRO", registro.c_str(), 1);
        ::unsetenv("QUARV_CLISITEF_STATUS");
    }
    void TearDown() override {
        ::unsetenv("QUARV_CLISITEF_REGISTRO");
        ::unsetenv("QUARV_CLISITEF_STATUS");
        rtl::DeleteTree(pasta);
    }
    // A component with every host event and the provider's prompts set.
    void Preparar(TREZoTEFD& t) {
        t.SetPathBackup(pasta + "/backup/");
        t.OnExibeMsg = [](TREZoTEFDOperacaoMensagem, const std::string&, int&) {};
        t.OnComandaECF = [](TREZoTEFDOperacaoECF, TREZoTEFDResp&, int&) {};
        t.OnComandaECFAbreVinculado = [](const std::string&, const std::string&, double, int&) {};
        t.OnComandaECFImprimeVia = [](TREZoTEFDTipoRelatorio, int, const std::string&, int&) {};
        t.OnInfoECF = [](TREZoTEFDInfoECF, std::string&) {};
        t.OnAguardaResp = [](const std::string&, int, bool&) {};
        t.OnGravarLog = [this](TREZoTEFDTipo, const std::string& l, bool& tratado) {
            log.push_back(l);
            tratado = true;
        };
        t.TEFCliSiTef().OnExibeMenu = [](const std::string&, const std::vector<std::string>&, int&, bool&) {};
        t.TEFCliSiTef().OnObtemCampo = [](const std::string&, int, int, int, std::string&, bool&, bool&) {};
        t.TEFCliSiTef().API().PathDLL = QUARV_CLISITEF_COMPLETA;
    }
    std::vector<std::string> Registro() const {
        std::vector<std::string> linhas;
        if (!rtl::FileExists(registro)) return linhas;
        for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n"))
            if (!l.empty()) linhas.push_back(l);
        return linhas;
    }
    std::string pasta, registro;
    std::vector<std::string> log;
};

TEST_F(TEF, BibliotecaPelaPastaOuPeloNomeEFuncaoAusenteNomeada) {
    TREZoTEFCliSiTefAPI api;
    // A folder with or without its trailing separator; blanks: the bare name.
    for (const std::string& p : {std::string(QUARV_CLISITEF_COMPLETA), std::string(QUARV_CLISITEF_COMPLETA) + "/"}) {
        api.PathDLL = p;
        EXPECT_EQ(api.NomeCompleto(), std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll");
        api.SetInicializada(true);
        EXPECT_TRUE(api.Inicializada());
        EXPECT_TRUE(api.VerificaPresencaPinPad());
        api.SetInicializada(false);
        EXPECT_FALSE(api.Inicializada());
    }
    api.PathDLL = "   ";
    EXPECT_EQ(api.NomeCompleto(), "CliSiTef32I.dll");
    try {
        api.SetInicializada(true);
        FAIL() << "the system has no such library";
    } catch (const EREZoTEFErro& e) {
        EXPECT_EQ(e.Message(), "Erro ao carregar a função:ConfiguraIntSiTefInterativoEx de: CliSiTef32I.dll");
    }
    // The other ten resolve; the missing one is named after the colon.
    api.PathDLL = QUARV_CLISITEF_SEM_LEDIGITO;
    try {
        api.SetInicializada(true);
        FAIL() << "LeDigitoPinPad is missing";
    } catch (const EREZoTEFErro& e) {
        EXPECT_EQ(e.Message(), "Erro ao carregar a função:LeDigitoPinPad de: CliSiTef32I.dll");
    }
    EXPECT_FALSE(api.Inicializada());
    // Every call loads first, so the failure reaches the caller.
    EXPECT_THROW(api.DefineMensagemPermanentePinPad("x"), EREZoTEFErro);
}

TEST_F(TEF, TextosDosCodigos) {
    struct {
        int32_t sts;
        bool inicializacao;
        const char* texto;
    } casos[] = {
        {4, true, ""},
        {0, true, ""},
        {3, true, "Código de terminal inválido"},
        {0, false, ""},
        {-2, false, "Operação cancelada pelo operador"},
        {7, false, "Negada pelo autorizador (7)"},
        {-7, false, "Erros detectados internamente pela rotina (-7)"},
        {-100, false, "Result interno do módulo"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.inicializacao ? TREZoTEFCliSiTefAPI::TraduzirErroInicializacao(c.sts)
                                  : TREZoTEFCliSiTefAPI::TraduzirErroTransacao(c.sts),
                  c.texto)
            << c.sts;
}

TEST_F(TEF, InicializarPedeOsEventosConfiguraABibliotecaEFalaComOPinPad) {
    {
        TREZoTEFD t;
        try {
            t.Inicializar(gpCliSiTef);
            FAIL();
        } catch (const EREZoTEFDErro& e) {
            EXPECT_EQ(e.Message(), "Evento \"OnExibeMsg\" não programado");
        }
        Preparar(t);
        t.OnAguardaResp = nullptr;
        EXPECT_THROW(t.Inicializar(gpCliSiTef), EREZoTEFDErro);
        Preparar(t);
        t.TEFCliSiTef().OnObtemCampo = nullptr;
        try {
            t.Inicializar(gpCliSiTef);
            FAIL();
        } catch (const EREZoTEFDErro& e) {
            EXPECT_EQ(e.Message(), "Evento \"OnObtemCampo\" não programado");
        }
        EXPECT_TRUE(Registro().empty());
    }

    log.clear();
    TREZoTEFD t;
    Preparar(t);
    t.Identificacao.SetSoftwareHouse("  QUARV SISTEMAS  ");
    t.OnComandaECFSubtotaliza = [](double, int&) {};
    TREZoTEFDCliSiTef& c = t.TEFCliSiTef();
    c.EnderecoIP = "127.0.0.1";
    c.CodigoLoja = "00000042";
    c.NumeroTerminal = "CS000003";
    c.PortaPinPad = 3;
    c.CNPJEstabelecimento = "11222333000181";
    c.CNPJSoftwareHouse = "44555666000199";
    t.Inicializar(gpCliSiTef);
    EXPECT_TRUE(t.Inicializado());
    EXPECT_TRUE(rtl::DirectoryExists(pasta + "/backup"));
    EXPECT_EQ(t.PathBackup(), pasta + "/backup");
    ASSERT_EQ(Registro().size(), 1u);
    EXPECT_EQ(Registro()[0], "Configura|127.0.0.1|00000042|CS000003|0|"
                             "[PortaPinPad=3;VersaoAutomacaoCielo=QUARV SI10];"
                             "[ParmsClient=1=11222333000181;2=44555666000199]");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "*** ConfiguraIntSiTefInterativoEx. EnderecoIP: 127.0.0.1 CodigoLoja: 00000042 "
                           "NumeroTerminal: CS000003 Resultado: 0 ParametrosAdicionais: "
                           "[PortaPinPad=3;VersaoAutomacaoCielo=QUARV SI10];"
                           "[ParmsClient=1=11222333000181;2=44555666000199]");
    // The pin pad's message reaches the library in its 8-bit code page.
    t.ExibirMensagemPinPad("PADARIA SÃO JOÃO");
    ASSERT_EQ(Registro().size(), 2u);
    EXPECT_EQ(Registro()[1], "Mensagem|PADARIA S\xC3O JO\xC3O");
    t.DesInicializar();
    EXPECT_FALSE(t.Inicializado());
}

TEST_F(TEF, ConfiguracaoRecusadaDesfazAInicializacao) {
    ::setenv("QUARV_CLISITEF_STATUS", "10", 1);
    TREZoTEFD t;
    Preparar(t);
    try {
        t.Inicializar(gpCliSiTef);
        FAIL();
    } catch (const EREZoTEFDErro& e) {
        EXPECT_TRUE(e.Message().starts_with("Erro de acesso na pasta CliSiTef")) << e.Message();
    }
    EXPECT_FALSE(t.Inicializado());
    EXPECT_FALSE(t.TEFCliSiTef().API().Inicializada());
    // Another provider kind is not in this version; the pin pad needs one.
    EXPECT_THROW(t.Inicializar(gpPayGoWeb), EREZoTEFDErro);
    TREZoTEFD outro;
    try {
        outro.ExibirMensagemPinPad("x");
        FAIL();
    } catch (const EREZoTEFDErro& e) {
        EXPECT_EQ(e.Message(), "ExibirMensagemPinPad não disponível para: TREZoTEFDPayGo");
    }
}

}  // namespace
