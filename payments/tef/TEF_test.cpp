// The TEF component and the CliSiTef binding and provider, against the
// stand-in library of testing/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFD.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace quarv::tef;

namespace {

// Fixture for the tests below. Each test gets its own folder holding two files shared with the
// library under test: registro, where the library logs its calls, and roteiro, the script that
// decides its answers. The lists of the fixture record what the component asks of the host, and
// its scalar fields decide how the host replies.
class TEF : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths must be known before the library is first called, because it learns them from
        // the environment variables set below.
        pasta = rtl::CreateTempDir({}, "quarv-tef");
        registro = pasta + "/registro.txt";
        roteiro = pasta + "/roteiro.txt";
        ::setenv("QUARV_CLISITEF_REGISTRO", registro.c_str(), 1);
        ::setenv("QUARV_CLISITEF_ROTEIRO", roteiro.c_str(), 1);
        ::unsetenv("QUARV_CLISITEF_STATUS");
    }
    // Environment variables belong to the process, so one left set would reach the next test. That
    // matters most for the status, which SetUp also clears and which makes the configuration fail.
    void TearDown() override {
        ::unsetenv("QUARV_CLISITEF_REGISTRO");
        ::unsetenv("QUARV_CLISITEF_ROTEIRO");
        ::unsetenv("QUARV_CLISITEF_STATUS");
        rtl::DeleteTree(pasta);
    }
    // A component with every host event and the provider's prompts set.
    void Preparar(TREZoTEFD& t) {
        // Given with a trailing separator on purpose: after Inicializar the component must report
        // the path without it and have created the folder.
        t.SetPathBackup(pasta + "/backup/");
        // These handlers do nothing. They exist because Inicializar throws when an event it needs
        // is unassigned.
        t.OnExibeMsg = [](TREZoTEFDOperacaoMensagem, const std::string&, int&) {};
        t.OnComandaECF = [](TREZoTEFDOperacaoECF, TREZoTEFDResp&, int&) {};
        t.OnComandaECFAbreVinculado = [](const std::string&, const std::string&, double, int&) {};
        t.OnComandaECFImprimeVia = [](TREZoTEFDTipoRelatorio, int, const std::string&, int&) {};
        t.OnInfoECF = [](TREZoTEFDInfoECF, std::string&) {};
        t.OnAguardaResp = [](const std::string&, int, bool&) {};
        // The handler captures the fixture, so log outlives the component that writes to it, and a
        // test can still read the lines after the component is gone.
        t.OnGravarLog = [this](TREZoTEFDTipo, const std::string& l, bool& tratado) {
            log.push_back(l);
            tratado = true;
        };
        t.TEFCliSiTef().OnExibeMenu = [](const std::string&, const std::vector<std::string>&, int&, bool&) {};
        t.TEFCliSiTef().OnObtemCampo = [](const std::string&, int, int, int, TREZoTEFDCliSiTefOperacaoCampo, std::string&, bool&, bool&) {};
        // The folder is set on the API object before Inicializar, which loads the library from it.
        t.TEFCliSiTef().API().PathDLL = QUARV_CLISITEF_COMPLETA;
    }
    // A missing file means that no call was logged yet and gives an empty list, so a test can
    // assert silence before the library is ever loaded. Empty pieces, such as the one after the
    // final line break, are dropped.
    std::vector<std::string> Registro() const {
        std::vector<std::string> linhas;
        if (!rtl::FileExists(registro)) return linhas;
        for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n"))
            if (!l.empty()) linhas.push_back(l);
        return linhas;
    }
    // The library calls of one kind ("Inicia", "Continua", "Finaliza" ...),
    // read back as UTF-8.
    std::vector<std::string> Chamadas(const std::string& tipo) const {
        std::vector<std::string> r;
        // The kind must be followed by "|" or be the entire line, so a kind that is merely the
        // beginning of another does not match. Call order is kept: back() is the latest call, and
        // earlier transactions of the same test stay in the list.
        for (const std::string& l : Registro())
            if (l.starts_with(tipo + "|") || l == tipo) r.push_back(rtl::ToUtf8(l, rtl::TEncoding::Windows1252));
        return r;
    }
    // The stand-in's script, written in its 8-bit code page.
    void Roteiro(const std::vector<std::string>& linhas) {
        std::string texto;
        // The break is added here, one per entry. A "\\n" inside an entry stays a backslash and an
        // "n", so a receipt of two lines still occupies one script line.
        for (const std::string& l : linhas) texto += l + "\n";
        rtl::WriteFileBytes(roteiro, rtl::FromUtf8(texto, rtl::TEncoding::Windows1252));
    }
    // A component with the provider initialised, its messages and prompts
    // recorded and answered from the lists.
    void PrepararDialogo(TREZoTEFD& t) {
        // Starts from the silent handlers and replaces those the dialogue uses. Inicializar comes
        // last because it checks the events.
        Preparar(t);
        t.OnExibeMsg = [this](TREZoTEFDOperacaoMensagem op, const std::string& m, int& r) {
            // Recorded as the ordinal of the operation, a colon and the text: a question is
            // "1:CONFIRMA ?", and removing the operator's message is "3:" with no text.
            mensagens.push_back(std::to_string(op) + ":" + m);
            // An empty list answers yes, so confirmations go ahead unless a test queues something
            // else. The front is read here and removed on the next line, one entry per question.
            r = op == opmYesNo ? (simNao.empty() ? TEFmrYes : simNao.front()) : TEFmrOK;
            if (op == opmYesNo && !simNao.empty()) simNao.erase(simNao.begin());
        };
        t.OnAguardaResp = [this](const std::string& arquivo, int, bool& interromper) {
            esperas.push_back(arquivo);
            // The wait is identified by its name, such as "52" or "23". With interromperEm left
            // empty, those waits are not interrupted.
            interromper = interromperEm == arquivo;
        };
        t.OnInfoECF = [this](TREZoTEFDInfoECF op, std::string& r) {
            // The subtotal is larger than any amount paid in these tests, and the state is taken
            // from the field estado.
            r = op == ineEstadoECF ? estado : op == ineSubTotal ? "9999,00" : "0";
        };
        t.TEFCliSiTef().OnExibeMenu = [this](const std::string& titulo, const std::vector<std::string>& opcoes, int& item,
                                             bool& voltar) {
            menus.push_back(titulo + ">" + rtl::JoinStrings(opcoes, ";"));
            // The index counts from zero: 1 picks "2:Parcelado" out of "1:A Vista;2:Parcelado",
            // and -1 stands for no choice.
            item = escolha;
            voltar = voltarMenu;
        };
        t.TEFCliSiTef().OnObtemCampo = [this](const std::string& titulo, int minimo, int maximo, int tipo,
                                              TREZoTEFDCliSiTefOperacaoCampo op, std::string& resposta, bool&,
                                              bool& voltar) {
            // Recorded before the answer is replaced, so the last part is what the component
            // offered. That is how the tests see prepared answers, for example
            // "Cheque>0-40:517:0:" followed by the cheque's digits.
            campos.push_back(titulo + ">" + std::to_string(minimo) + "-" + std::to_string(maximo) + ":" +
                             std::to_string(tipo) + ":" + std::to_string(op) + ":" + resposta);
            // Typed answers are used up in order. Once the list is empty the offered answer goes
            // back unchanged, as if the operator had just accepted it.
            if (!digitar.empty()) {
                resposta = digitar.front();
                digitar.erase(digitar.begin());
            }
            voltar = voltarCampo;
        };
        t.Inicializar(gpCliSiTef);
    }
    std::string pasta, registro, roteiro;
    std::vector<std::string> mensagens, esperas, menus, campos, digitar;
    std::vector<int> simNao;
    std::string interromperEm, estado = "P";
    int escolha = 0;
    bool voltarMenu = false, voltarCampo = false;
    std::vector<std::string> log;
};

TEST_F(TEF, BibliotecaPelaPastaOuPeloNomeEFuncaoAusenteNomeada) {
    TREZoTEFCliSiTefAPI api;
    // A folder with or without its trailing separator; blanks: the bare name.
    for (const std::string& p : {std::string(QUARV_CLISITEF_COMPLETA), std::string(QUARV_CLISITEF_COMPLETA) + "/"}) {
        // The same object is loaded and released in each pass, so the second pass also proves that
        // loading works again after a release.
        api.PathDLL = p;
        EXPECT_EQ(api.NomeCompleto(), std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll");
        api.SetInicializada(true);
        EXPECT_TRUE(api.Inicializada());
        EXPECT_TRUE(api.VerificaPresencaPinPad());
        api.SetInicializada(false);
        EXPECT_FALSE(api.Inicializada());
    }
    api.PathDLL = "   ";
    // A path of blanks counts as no path: no separator is put before the name.
    EXPECT_EQ(api.NomeCompleto(), "CliSiTef32I.dll");
    try {
        api.SetInicializada(true);
        FAIL() << "the system has no such library";
    } catch (const EREZoTEFErro& e) {
        // When the library itself cannot be found, the error names the first function looked up,
        // not the missing file alone.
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
    // A load that fails halfway must not leave the object marked as initialised, although the
    // other functions were found.
    EXPECT_FALSE(api.Inicializada());
    // Every call loads first, so the failure reaches the caller.
    EXPECT_THROW(api.DefineMensagemPermanentePinPad("x"), EREZoTEFErro);
}

TEST_F(TEF, TextosDosCodigos) {
    // Each case names the translator to use, because initialisation and transaction statuses have
    // separate tables. Zero gives an empty text in both, and so does 4 in the initialisation
    // table. In the transaction table the sign matters: 7 is a refusal by the authoriser and -7 an
    // internal error, each with its number in the text.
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
            // With no event assigned, the error names OnExibeMsg.
            EXPECT_EQ(e.Message(), "Evento \"OnExibeMsg\" não programado");
        }
        Preparar(t);
        t.OnAguardaResp = nullptr;
        EXPECT_THROW(t.Inicializar(gpCliSiTef), EREZoTEFDErro);
        // Running Preparar again restores the event removed above, so OnObtemCampo is the one
        // missing now and must be the one named.
        Preparar(t);
        t.TEFCliSiTef().OnObtemCampo = nullptr;
        try {
            t.Inicializar(gpCliSiTef);
            FAIL();
        } catch (const EREZoTEFDErro& e) {
            EXPECT_EQ(e.Message(), "Evento \"OnObtemCampo\" não programado");
        }
        // The events are checked before the library is configured, so none of the failed attempts
        // left a call in the register.
        EXPECT_TRUE(Registro().empty());
    }

    // Drops what the first component may have logged, so that log.front() below is the
    // configuration line of the second one.
    log.clear();
    TREZoTEFD t;
    Preparar(t);
    // The outer blanks are removed and the name is cut to eight characters: "QUARV SISTEMAS"
    // reaches the library as "QUARV SI", directly followed by "10".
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
    // The library receives both CNPJs in full; the masking checked below applies to the log line
    // alone. A CNPJ has 14 digits, within the masked range of 13 to 19, so ten asterisks and the
    // last four digits remain.
    EXPECT_EQ(Registro()[0], "Configura|127.0.0.1|00000042|CS000003|0|"
                             "[PortaPinPad=3;VersaoAutomacaoCielo=QUARV SI10];"
                             "[ParmsClient=1=11222333000181;2=44555666000199]");
    ASSERT_FALSE(log.empty());
    // The log masks every run of a card number's length, the CNPJs too.
    EXPECT_EQ(log.front(), "*** ConfiguraIntSiTefInterativoEx. EnderecoIP: 127.0.0.1 CodigoLoja: 00000042 "
                           "NumeroTerminal: CS000003 Resultado: 0 ParametrosAdicionais: "
                           "[PortaPinPad=3;VersaoAutomacaoCielo=QUARV SI10];"
                           "[ParmsClient=1=**********0181;2=**********0199]");
    // The pin pad's message reaches the library in its 8-bit code page.
    t.ExibirMensagemPinPad("PADARIA SÃO JOÃO");
    ASSERT_EQ(Registro().size(), 2u);
    // Compared with the raw register, since Chamadas would turn the bytes back into UTF-8. In
    // Windows-1252 "Ã" is the single byte C3, where UTF-8 needs two.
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
    // A refused configuration rolls back both levels, the component and the loaded API, so neither
    // claims to be ready after the exception.
    EXPECT_FALSE(t.Inicializado());
    EXPECT_FALSE(t.TEFCliSiTef().API().Inicializada());
    // Another provider without the events it needs is refused; the pin pad needs one.
    EXPECT_THROW(t.Inicializar(gpPayGoWeb), EREZoTEFErro);
    // Nothing was initialised on this component, and the refusal names the class TREZoTEFDPayGo,
    // not the CliSiTef provider.
    TREZoTEFD outro;
    try {
        outro.ExibirMensagemPinPad("x");
        FAIL();
    } catch (const EREZoTEFDErro& e) {
        EXPECT_EQ(e.Message(), "ExibirMensagemPinPad não disponível para: TREZoTEFDPayGo");
    }
}

TEST_F(TEF, ServicosDiretosDaBibliotecaEAreasDeResposta) {
    TREZoTEFCliSiTefAPI api;
    api.PathDLL = QUARV_CLISITEF_COMPLETA;
    // The pin-pad reads never load the library themselves.
    EXPECT_EQ(api.ObtemDadoPinPadDiretoEx(1, "k", "i"), "");
    EXPECT_EQ(api.LeDigitoPinPad("x"), "");
    EXPECT_TRUE(Registro().empty());
    api.SetInicializada(true);
    // A fixed clock makes the date and time sent to the library predictable: 20261217 and 102030
    // in the register line expected below.
    api.Agora = [] { return rtl::EncodeDateTime(2026, 12, 17, 10, 20, 30, 0); };

    struct {
        const char* roteiro;
        int sts;
        // The script gives the status and the reply area. A positive status is the number of
        // characters that count: 5 of "12345678" gives "12345", and 6 of "AB    X" gives "AB" and
        // four blanks, which are then trimmed. A negative status gives no reply.
        const char* rx;
    } diretos[] = {{"direto|5|12345678", 5, "12345"}, {"direto|-3|12345678", -3, ""}, {"direto|6|AB    X", 6, "AB"}};
    for (const auto& c : diretos) {
        Roteiro({c.roteiro});
        // Both outputs start with leftovers, so the case with status -3 fails if the call returns
        // without clearing rx.
        std::string rx = "antes";
        int16_t codigo = 9;
        EXPECT_EQ(api.EnviaRecebeSiTefDireto(1, 2, 3, "DADOS", rx, codigo, 30, "123", true, "op"), c.sts);
        EXPECT_EQ(rx, c.rx) << c.roteiro;
    }
    EXPECT_EQ(Chamadas("Direto").back(), "Direto|1|2|3|DADOS|6|20001|30|123|20261217|102030|op|1");

    // Just the result 1 means a pin pad is present. The 2 guards against reading any nonzero or
    // positive value as yes.
    for (const auto& [resultado, presente] : {std::pair{"0", false}, {"2", false}, {"-1", false}, {"1", true}}) {
        Roteiro({std::string("presenca|") + resultado});
        EXPECT_EQ(api.VerificaPresencaPinPad(), presente) << resultado;
    }

    // The four characters at the front of the area are not part of the document. Kind 2 also skips
    // two characters after the first eight, which is why "I" and "J" are missing from its result.
    struct {
        int tipo;
        const char* area;
        const char* lido;
    } documentos[] = {
        {1, "0111123.456.789-09", "123.456.789-09"},
        {2, "0202ABCDEFGHIJKLMNOPQRS", "ABCDEFGHKLMNOPQRS"},
        {3, "0111(11) 98765-4321    ", "(11) 98765-432"},
        {4, "0111123.456.789-09", ""},
    };
    for (const auto& c : documentos) {
        // The register accumulates, so it is removed before each case; otherwise the count below
        // would include the reads of earlier kinds.
        std::filesystem::remove(registro);
        Roteiro({std::string("pinpad|0|") + c.area});
        EXPECT_EQ(api.ObtemDadoPinPadDiretoEx(c.tipo, "chave", "id"), c.lido) << c.tipo;
        // Another kind of document never reaches the library.
        EXPECT_EQ(Chamadas("DadoPinPad").size(), c.tipo == 4 ? 0u : 1u);
    }
    Roteiro({"pinpad|0|7    "});
    EXPECT_EQ(api.LeDigitoPinPad("Digite"), "7");
    // The area still holds a digit, but a negative status means it must not be returned.
    Roteiro({"pinpad|-6|7"});
    EXPECT_EQ(api.LeDigitoPinPad("Digite"), "");
}

TEST_F(TEF, RespostaGuardaOsCamposEConverteEmPropriedades) {
    TREZoTEFDRespCliSiTef r;
    // Field 600 keeps each occurrence under its own index, from 1 on, while a repeated 134
    // overwrites the value at index 0.
    r.GravaInformacao(600, "A");
    r.GravaInformacao(600, "B");
    r.GravaInformacao(134, "1");
    r.GravaInformacao(134, "2");
    EXPECT_EQ(r.LeInformacao(600, 1).AsString(), "A");
    EXPECT_EQ(r.LeInformacao(600, 2).AsString(), "B");
    EXPECT_EQ(r.LeInformacao(134, 0).AsString(), "2");
    // Control characters are stored as visible "\x0A" and "\x0D" text, which keeps the value on
    // one line. The conversion turns them back into breaks and takes CR LF as one, so this gives
    // four lines and not five.
    r.GravaInformacao(121, "L1\nL2\r\nL3\rL4");
    EXPECT_EQ(r.LeInformacao(121, 0).AsString(), "L1\\x0AL2\\x0D\\x0AL3\\x0DL4");
    r.ConteudoToProperty();
    EXPECT_EQ(r.ImagemComprovante1aVia, (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
    EXPECT_EQ(r.QtdLinhasComprovante, 4);
    // This reply has a receipt and asks for confirmation; the replies further down that carry none
    // expect false.
    EXPECT_TRUE(r.Confirmar);
    EXPECT_EQ(r.NSU, "2");

    struct {
        const char* modalidade;
        bool debito, credito;
        TREZoTEFRespParceladoPor por;
        // The first two digits give the kind of card, 01 debit and 02 credit, and the next two the
        // plan: 00 at sight, 01 predated, 03 instalments by the administrator. "03xx" is neither
        // kind, and its unreadable plan falls back to at sight.
        TREZoTEFRespTipoOperacao operacao;
    } modalidades[] = {{"0203", false, true, parcADM, opParcelado},
                       {"0100", true, false, parcNenhum, opAvista},
                       {"0101", true, false, parcNenhum, opPreDatado},
                       {"03xx", false, false, parcNenhum, opAvista}};
    for (const auto& c : modalidades) {
        TREZoTEFDRespCliSiTef m;
        m.GravaInformacao(100, c.modalidade);
        m.ConteudoToProperty();
        EXPECT_EQ(m.Debito, c.debito) << c.modalidade;
        EXPECT_EQ(m.Credito, c.credito) << c.modalidade;
        EXPECT_EQ(m.ParceladoPor, c.por) << c.modalidade;
        EXPECT_EQ(m.TipoOperacao, c.operacao) << c.modalidade;
    }

    // The request's amount, the withdrawal and the acquirer's discount, in
    // whichever order they arrive.
    for (bool inverso : {false, true}) {
        // Amounts arrive as digits without a separator, the last two being cents: 100,00 requested
        // plus 10,00 withdrawn minus 2,50 discount is 107,50. Both orders must agree, so the total
        // cannot depend on which field was stored first.
        TREZoTEFDRespCliSiTef v;
        if (inverso) v.GravaInformacao(4029, "250");
        v.GravaInformacao(130, "1000");
        v.Conteudo().GravaInformacao(899, 103, std::string_view("10000"));
        if (!inverso) v.GravaInformacao(4029, "250");
        v.ConteudoToProperty();
        EXPECT_DOUBLE_EQ(v.ValorTotal, 107.50);
        EXPECT_DOUBLE_EQ(v.Desconto, 2.50);
        EXPECT_FALSE(v.Confirmar);
        // No NSU was stored, so the reply is not a success although it has amounts.
        EXPECT_FALSE(v.Sucesso);
    }

    // Three instalments with no amounts or dates: even shares, the rest on
    // the last, due every 30 days from the host's time.
    TREZoTEFDRespCliSiTef p;
    p.Conteudo().GravaInformacao(899, 103, std::string_view("10000"));
    p.GravaInformacao(505, "3");
    p.GravaInformacao(105, "20261217103000");
    p.GravaInformacao(133, "777");
    p.GravaInformacao(501, "1");
    p.ConteudoToProperty();
    ASSERT_EQ(p.Parcelas.size(), 3u);
    const rtl::TDateTime host = rtl::EncodeDateTime(2026, 12, 17, 10, 30, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // 100,00 divided by three is 33,33 after rounding; the last share takes what is left,
        // 100,00 - 66,66 = 33,34, so the shares add up to the total.
        EXPECT_DOUBLE_EQ(p.Parcelas[i].Valor, i < 2 ? 33.33 : 33.34);
        // Dates count in days, so the first instalment falls on 16 January 2027 at 10:30. The
        // tolerance of 1e-6 day is below a tenth of a second.
        EXPECT_NEAR(p.Parcelas[i].Vencimento, host + 30.0 * (i + 1), 1e-6);
    }
    EXPECT_FALSE(p.Confirmar);
    EXPECT_TRUE(p.Sucesso);   // the TEF NSU is enough
    EXPECT_EQ(p.TipoPessoa, 'F');
    // Converting the same reply again must recompute the property from the new field: "1" gives
    // 'F' and "0" gives 'J'.
    p.GravaInformacao(501, "0");
    p.ConteudoToProperty();
    EXPECT_EQ(p.TipoPessoa, 'J');
}

// A credit card in three instalments through every kind of step the
// dialogue meets, then its confirmation.
TEST_F(TEF, CartaoPeloDialogoEConfirmacaoUnica) {
    TREZoTEFD t;
    PrepararDialogo(t);
    TREZoTEFDCliSiTef& c = t.TEFCliSiTef();
    c.SetDocumentoFiscal("000123");
    // Fixed here because the opening call and the later confirmation must carry the same document,
    // date and time, 20261217 and 090807.
    c.SetDataHoraFiscal(rtl::EncodeDateTime(2026, 12, 17, 9, 8, 7, 0));
    // After "passo" come the command, the field, the minimum and maximum lengths and the text.
    // Steps that expect something back end with the answer and the navigation due on the next
    // call; a mismatch shows up as a "Divergencia" line. The status 10000 keeps the dialogue
    // going, and "fim" ends it.
    Roteiro({
        "inicia|10000",
        "passo|4|0|0|0|Forma de pagamento||0",
        "passo|21|0|0|0|1:A Vista;2:Parcelado|2|0",
        "passo|30|505|1|2|Numero de parcelas|3|0",
        "passo|34|504|1|12|Taxa de serviço|1.234,50|0",
        "passo|20|0|0|0||0|0",
        "passo|3|0|0|0|Aguarde@processando||0",
        "passo|0|134|0|0|123456",
        "passo|0|133|0|0|999",
        "passo|0|156|0|0|REDE",
        "passo|0|950|0|0|01027058000191",
        "passo|0|121|0|0|VIA CLIENTE\\nCartão ****1234",
        "passo|0|122|0|0|VIA LOJA",
        "passo|0|505|0|0|3",
        "passo|22|0|0|0|",
        "fim|0",
    });
    // One answer for each of the two field prompts, in script order. The amount "1234,5" must go
    // back formatted as "1.234,50", which is what its step expects.
    digitar = {"3", "1234,5"};
    escolha = 1;
    ASSERT_TRUE(t.CRT(1234.5, "01"));
    EXPECT_EQ(c.UltimoSTS(), 0);
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
    ASSERT_EQ(Chamadas("Inicia").size(), 1u);
    EXPECT_EQ(Chamadas("Inicia")[0], "Inicia|0|1.234,50|000123|20261217|090807||[10]");
    // The title came from command 4, which shows nothing itself; the component keeps it until the
    // menu of command 21 opens.
    EXPECT_EQ(menus, (std::vector<std::string>{"Forma de pagamento>1:A Vista;2:Parcelado"}));
    EXPECT_EQ(campos, (std::vector<std::string>{"Numero de parcelas>1-2:505:0:", "Taxa de serviço>1-12:504:1:"}));
    // Commands 20 and 22 arrived without text, so the component supplies "CONFIRMA ?" and
    // "PRESSIONE <ENTER>". In the operator's message the "@" becomes a line break.
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "1:CONFIRMA ?"), mensagens.end());
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "2:Aguarde\r\nprocessando"), mensagens.end());
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "0:PRESSIONE <ENTER>"), mensagens.end());
    // The buffer of each step is the library's 20001 bytes.
    EXPECT_TRUE(Chamadas("Continua")[0].ends_with("|20001"));

    ASSERT_EQ(t.RespostasPendentes().Count(), 1);
    TREZoTEFDResp& r = t.RespostasPendentes().Objects(0);
    EXPECT_EQ(r.NSU, "123456");
    EXPECT_EQ(r.Rede, "REDE");
    EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, "01027058000191");
    EXPECT_EQ(r.QtdParcelas, 3);
    EXPECT_DOUBLE_EQ(r.ValorTotal, 1234.5);
    EXPECT_EQ(r.ImagemComprovante1aVia, (std::vector<std::string>{"VIA CLIENTE", "Cartão ****1234"}));
    EXPECT_EQ(r.DocumentoVinculado, "000123");
    // Until it is confirmed the reply exists both in the pending list and in its backup file, and
    // the library has not been told the outcome.
    EXPECT_TRUE(rtl::FileExists(r.ArqBackup()));
    EXPECT_TRUE(Chamadas("Finaliza").empty());

    t.ConfirmarTransacoesPendentes();
    // The first call empties the pending list, so this second one finds nothing and must not
    // finalise the transaction again.
    t.ConfirmarTransacoesPendentes();
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_EQ(Chamadas("Finaliza")[0], "Finaliza|1|000123|20261217|090807|");
    EXPECT_EQ(t.RespostasPendentes().Count(), 0);
}

// An amount the dialogue asks for is read as a number edit reads what is
// typed in it; a text that is no amount is refused, quoted, and asked again,
// never sent as 0,00.
TEST_F(TEF, ValorDigitadoLidoComoNumaCaixaDeNumero) {
    TREZoTEFD t;
    PrepararDialogo(t);
    Roteiro({
        "inicia|10000",
        "passo|34|504|1|12|Valor do saque|1,50|0",
        "passo|34|504|1|12|Valor do saque|15,00|0",
        "passo|34|504|1|12|Valor do saque|1.234.567,00|0",
        "passo|34|504|1|12|Valor do saque|2,50|0",
        "fim|-40",
    });
    // A single point is the decimal sign, so "1.500" is 1,50, but repeated points separate
    // thousands, so "1.234.567" keeps its value. "R$" is ignored. "abc" and "-2,5" are refused at
    // the fourth step, which then accepts "2.5".
    digitar = {"1.500", "R$ 15,00", "1.234.567", "abc", "-2,5", "2.5"};
    EXPECT_FALSE(t.CRT(10, "01"));
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
    // Four steps, plus one repeated prompt for each of the two refused texts.
    EXPECT_EQ(campos.size(), 6u);
    for (const char* recusado : {"abc", "-2,5"})
        EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                            std::string("0:'") + recusado + "' não é um valor válido para o campo 'Valor do saque'"),
                  mensagens.end())
            << recusado;
}

// One component runs a series of transactions, so state carries over: the events and answers set
// for one case stay in force until a later line changes them.
TEST_F(TEF, RestricoesRespostasPreparadasEFinalizacaoDosDialogosInterrompidos) {
    TREZoTEFD t;
    t.Identificacao.SetSoftwareHouse("QUARV");
    PrepararDialogo(t);
    TREZoTEFDCliSiTef& c = t.TEFCliSiTef();
    c.SetDocumentoFiscal("000555");

    // Refused: no pending reply, nothing finalised; with the error display
    // the translated status is shown.
    c.ExibirErroRetorno = true;
    Roteiro({"inicia|10000", "fim|-40"});
    EXPECT_FALSE(t.CRT(10, "01"));
    EXPECT_EQ(t.RespostasPendentes().Count(), 0);
    EXPECT_EQ(mensagens.back(), "0:Transação negada pelo SiTef");
    // With the automation rule (software house, subtotal event, no automatic
    // payment) a payment's restrictions ask for the special treatment.
    t.OnComandaECFSubtotaliza = [](double, int&) {};
    c.Restricoes = "0";
    // The dialogue ends at its opening call, which suffices here because only the restrictions
    // passed to that call are examined.
    Roteiro({"inicia|-2"});
    EXPECT_FALSE(t.CRT(10, "01"));
    EXPECT_TRUE(Chamadas("Inicia").back().ends_with("|0{TipoTratamento=4}")) << Chamadas("Inicia").back();

    // A cheque without its CMC7 line: the bank fields padded, the person and
    // the date as prepared answers the dialogue offers for their fields.
    c.Restricoes.clear();
    Roteiro({"inicia|10000", "passo|30|517|0|40|Cheque|0:00000100230000000045600007890|0", "fim|-2"});
    // The bank, branch, account and cheque numbers "1", "23", "456" and "789" are joined in that
    // order, each filled with zeros on the left, and the empty parts are zeros too. The result is
    // what field 517 offers below.
    EXPECT_FALSE(t.CHQ(10, "02", "", "", 'J', "12.345.678/0001-95", rtl::EncodeDate(2026, 12, 20), "1", "23", "",
                       "456", "", "789"));
    // Restricoes is empty again, so the component's own restriction for cheques is used. The
    // suffix remains because the subtotal event is still assigned.
    EXPECT_TRUE(Chamadas("Inicia").back().ends_with("|[15;25]{TipoTratamento=4}")) << Chamadas("Inicia").back();
    EXPECT_EQ(campos.back(), "Cheque>0-40:517:0:0:00000100230000000045600007890");
    EXPECT_TRUE(c.Respostas.empty());   // finished with the transaction

    // Choosing nothing cancels: navigation -1 on the next call.
    Roteiro({"inicia|10000", "passo|21|0|0|0|1:Cheque;2:Debito||-1", "cancelado|-2"});
    escolha = -1;
    EXPECT_FALSE(t.CRT(10, "01"));
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
    // Going back from a field: navigation 1 and both messages removed.
    mensagens.clear();
    voltarCampo = true;
    Roteiro({"inicia|10000", "passo|30|0|0|5|Campo||1", "fim|-2"});
    EXPECT_FALSE(t.CRT(10, "01"));
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "3:"), mensagens.end());
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "5:"), mensagens.end());
    // Must be reset, or the field prompts of the last cancellation would also go back instead of
    // returning their prepared answers.
    voltarCampo = false;

    // The host interrupts on "52": undone at once; during a cancellation
    // (field 110 seen) the same finalisation confirms.
    interromperEm = "52";
    Roteiro({"inicia|10000", "passo|52|0|0|0|||-1", "cancelado|-15"});
    EXPECT_FALSE(t.CRT(10, "01"));
    // The first 17 characters cover the undo flag 0 and the document number, leaving out the date
    // and time, which this test does not fix.
    EXPECT_EQ(Chamadas("Finaliza").back().substr(0, 17), "Finaliza|0|000555");
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "0:Transação T.E.F. não efetuada.\r\nFavor reter o Cupom"),
              mensagens.end());
    Roteiro({"inicia|10000", "passo|0|110|0|0|1", "passo|52|0|0|0|||-1", "cancelado|-15"});
    EXPECT_FALSE(t.CNC("REDE", "123", rtl::EncodeDate(2026, 12, 1), 15.5));
    EXPECT_EQ(Chamadas("Finaliza").back().substr(0, 11), "Finaliza|1|");
    EXPECT_TRUE(std::any_of(mensagens.begin(), mensagens.end(), [](const std::string& m) {
        return m.starts_with("0:Transação T.E.F. realizada com sucesso.");
    }));
    // Each of the two interrupted dialogues asked the host once, and no other step so far opened a
    // wait.
    EXPECT_EQ(esperas, (std::vector<std::string>{"52", "52"}));
    // The cancellation's prepared answers and the "23" wait the operator can end.
    interromperEm = "23";
    // digitar is empty, so the answers sent back are those CNC prepared from its arguments: 15.5
    // as "15,50" for field 146 and "123" for field 516.
    Roteiro({"inicia|10000", "passo|30|146|0|10|Valor|15,50|0", "passo|30|516|0|10|NSU|123|0",
             "passo|23|0|0|0|Retire o cartão||-1", "cancelado|-6"});
    EXPECT_FALSE(t.CNC("REDE", "123", rtl::EncodeDate(2026, 12, 1), 15.5));
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
    // A cancellation opens with function 200, where the card payment above opened with 0.
    EXPECT_TRUE(Chamadas("Inicia").back().starts_with("Inicia|200|")) << Chamadas("Inicia").back();
}

}  // namespace
