// The file-exchange providers against the fake manager (a process of its
// own on the same folders): the operations, a sale paid with cards, the
// manager that is late, absent or answers wrongly, and the recovery after
// the point of sale was killed with payments approved.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "payments/tef/TEFD.h"
#include "payments/tef/TEFDClass.h"
#include "payments/tef/testing/GerenciadorFalso.h"
#include "payments/tef/testing/HostTEF.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

extern char** environ;

using namespace quarv::tef;
using quarv::tef::teste::TGerenciadorFalso;
using quarv::tef::teste::THostTEF;

namespace {

const char* const VariavelFilho = "QUARV_TEF_FILHO";

std::string Valor(double v) { return rtl::FormatFloat("0.00", v); }

class GerenciadorTEF : public ::testing::Test {
protected:
    void SetUp() override {
        const char* filho = std::getenv(VariavelFilho);
        pasta = filho ? filho : rtl::CreateTempDir({}, "quarv-tef-ger");
        rtl::SetDriveFolder('C', pasta + "/C");
        Novo();
    }
    void TearDown() override {
        g.reset();
        host.reset();
        tef.reset();
        rtl::SetDriveFolder('C', "");
        if (!std::getenv(VariavelFilho)) {
            ::chmod((pasta + "/backup").c_str(), 0700);
            rtl::DeleteTree(pasta);
        }
    }
    // A new point of sale on the same folders (as after a restart).
    void Novo() {
        host.reset();
        tef = std::make_unique<TREZoTEFD>();
        tef->SetPathBackup(pasta + "/backup");
        tef->SetEsperaSleep(10);
        tef->SetEsperaSTS(3);
        tef->ProcessarMensagens = nullptr;
        host = std::make_unique<THostTEF>(*tef);
        // A wait that never ends would hang the test: given up after 30 s.
        host->AoAguardar = [](const std::string&, int segundos, bool& interromper) {
            if (segundos > 30) interromper = true;
        };
    }
    TGerenciadorFalso& Gerenciador(TREZoTEFDTipo gp, const std::vector<std::string>& passos = {}) {
        TREZoTEFDClass& p = tef->Provedor(gp);
        g = std::make_unique<TGerenciadorFalso>(pasta, "txt", p.ArqReq(), p.ArqResp(), p.ArqSTS(), p.ArqTemp(), passos);
        return *g;
    }
    void Iniciar(TREZoTEFDTipo gp, const std::vector<std::string>& passos = {}) {
        Gerenciador(gp, passos).Iniciar();
        tef->Inicializar(gp);
    }
    // The headers of the requests the manager took, in order; the checks
    // that it is active (before every request) only when asked for.
    std::vector<std::string> Cabecalhos(bool comATV = false) const {
        std::vector<std::string> r;
        for (const std::string& n : g->Requisicoes()) {
            const std::string h = n.substr(4, n.size() - 8);
            if (comATV || h != "ATV") r.push_back(h);
        }
        return r;
    }
    // The n-th request of a header, as the manager received it.
    std::string Pedido(const std::string& header, int n = 0) const {
        const std::vector<std::string> todos = g->Requisicoes();
        for (size_t i = 0; i < todos.size(); ++i)
            if (todos[i].substr(4, todos[i].size() - 8) == header && n-- == 0) return g->Requisicao(i);
        return {};
    }
    std::vector<std::string> Backups() const {
        return rtl::FindFiles(pasta + "/backup", "REZo_*.tef");
    }
    std::string Mensagens() const { return rtl::JoinStrings(host->Mensagens, "\n"); }
    void Venda(double total) {
        host->Estado = "V";
        host->SubTotal = total;
    }

    std::string pasta;
    std::unique_ptr<TREZoTEFD> tef;
    std::unique_ptr<THostTEF> host;
    std::unique_ptr<TGerenciadorFalso> g;
};

TEST_F(GerenciadorTEF, CadaProvedorDeArquivos) {
    const TREZoTEFDTipo tipos[] = {gpTefDial,     gpTefDisc,    gpHiperTef,      gpTefGpu,        gpTefAuttar,
                                   gpGoodCard,    gpFoxWin,     gpPetrocard,     gpCrediShop,     gpConvCard,
                                   gpCliSiTefModular, gpTefDirecao, gpTefElgin, gpTefDialScopeGetcard, gpPayGo};
    for (TREZoTEFDTipo gp : tipos) {
        Novo();
        const std::string nome = tef->Provedor(gp).Name();
        SCOPED_TRACE(nome);
        Iniciar(gp, {R"({"header": "CRT"})", R"({"header": "CRT", "resposta": "recusar"})"});
        EXPECT_TRUE(tef->Inicializado(gp));

        // A sale paid by one card: the coupon finished, the receipt printed
        // in a linked coupon, the card confirmed and its backup gone.
        Venda(10.50);
        EXPECT_TRUE(tef->CRT(10.50, "01", "123"));
        EXPECT_EQ(host->Estado, "L");
        EXPECT_EQ(host->Contar("AbreVinculado 123 01 " + Valor(10.50)), 1);
        EXPECT_EQ(tef->RespostasPendentes().Count(), 0);
        EXPECT_TRUE(Backups().empty());

        // An administrative reply is printed at once in a report and confirmed.
        EXPECT_TRUE(tef->ADM());
        EXPECT_EQ(host->Contar("ECF opeAbreGerencial"), 1);
        EXPECT_TRUE(Backups().empty());

        // A refused card changes nothing in the sale.
        Venda(5);
        EXPECT_FALSE(tef->CRT(5, "01"));
        EXPECT_EQ(host->Estado, "V");
        EXPECT_EQ(host->Contar("Pagamento"), 1);
        EXPECT_NE(Mensagens().find("TRANSACAO NEGADA"), std::string::npos);

        // Undoing a transaction by hand; Auttar's manager tells the operator itself.
        host->Estado = "L";
        host->Mensagens.clear();
        tef->NCN("REDEFALSA", "001234", "F1", 7.5);
        if (gp == gpTefAuttar) EXPECT_EQ(Mensagens(), "");
        else EXPECT_EQ(Mensagens(), "Última Transação TEF foi cancelada\r\n\r\nRede: REDEFALSA\r\nNSU: 001234\r\nValor: " +
                                        Valor(7.5));

        // A cancellation and a pre-authorisation print at once and are confirmed;
        // the customer's document; a cheque paying a sale.
        EXPECT_TRUE(tef->CNC("REDEFALSA", "001234", rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0), 7.5));
        EXPECT_TRUE(tef->PRE(12));
        std::string documento;
        EXPECT_TRUE(tef->CDP("F", documento));
        EXPECT_EQ(documento, "12345678909");
        Venda(20);
        EXPECT_TRUE(tef->CHQ(20, "02", "124", "12345678"));
        EXPECT_EQ(host->Estado, "L");

        const std::vector<std::string> esperado = {"CRT", "CNF", "ADM", "CNF", "CRT", "NCN", "CNC",
                                                   "CNF", "PRE", "CNF", "CDP", "CHQ", "CNF"};
        EXPECT_EQ(Cabecalhos(), esperado);
        EXPECT_EQ(g->Erros(), "");
        g->GuardarAmostras(nome);
        g.reset();
        host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/" + nome), "comprovante");
    }
}

TEST_F(GerenciadorTEF, PedidosDeUmaVendaComCartao) {
    Iniciar(gpTefAuttar);
    Venda(30);
    tef->SetAutoFinalizarCupom(false);
    EXPECT_TRUE(tef->CRT(10, "01", "55"));
    EXPECT_TRUE(tef->CRT(20, "02", "55"));
    tef->FinalizarCupom();
    tef->ImprimirTransacoesPendentes();
    const std::vector<std::string> esperado = {"CRT", "CRT", "CNF", "CNF"};
    ASSERT_EQ(Cabecalhos(), esperado);
    EXPECT_EQ(g->Erros(), "");

    // The request of a card: its amount and document; the second card of
    // the sale and its confirmation are marked for Auttar's manager.
    const std::string primeiro = Pedido("CRT"), segundo = Pedido("CRT", 1);
    EXPECT_NE(primeiro.find("003-000 = 1000\r\n"), std::string::npos);
    EXPECT_NE(primeiro.find("002-000 = 55\r\n"), std::string::npos);
    EXPECT_EQ(primeiro.find("099-000"), std::string::npos);
    EXPECT_NE(segundo.find("099-000 = 1\r\n"), std::string::npos);
    EXPECT_EQ(primeiro.substr(primeiro.size() - 13), "999-999 = 0\r\n");
    // Each confirmation names the card it confirms.
    EXPECT_NE(Pedido("CNF").find("012-000 = 001001"), std::string::npos);
    EXPECT_NE(Pedido("CNF", 1).find("012-000 = 001002"), std::string::npos);
}

TEST_F(GerenciadorTEF, DoisCartoesNumCupomVinculado) {
    const std::string duasVias =
        R"({"header": "CRT", "comprovante": ["VIA CLIENTE", "L2"], "via2": ["VIA LOJA", "L2"]})";
    Iniciar(gpTefDial, {duasVias, duasVias});
    tef->SetMultiplosCartoes(true);
    Venda(100);
    EXPECT_TRUE(tef->CRT(40, "01"));
    ASSERT_EQ(Backups(), std::vector<std::string>{"REZo_TEF_DIAL_001.tef"});
    const std::string primeiro = pasta + "/backup/REZo_TEF_DIAL_001.tef";
    EXPECT_EQ(rtl::ReadFileBytes(primeiro).find("899-001 = S"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(primeiro.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The second card first confirms the first one, and its backup says so.
    bool visto = false;
    tef->OnAntesFinalizarRequisicao = [&](TREZoTEFDReq& req) {
        if (req.Header() != "CRT") return;
        visto = true;
        EXPECT_NE(rtl::ReadFileBytes(primeiro).find("899-001 = S"), std::string::npos);
    };
    EXPECT_TRUE(tef->CRT(60, "01"));
    EXPECT_TRUE(visto);
    const std::vector<std::string> esperado = {"CRT", "CNF", "CRT", "CNF"};
    EXPECT_EQ(Cabecalhos(), esperado);

    EXPECT_EQ(host->Contar("AbreVinculado"), 1);
    EXPECT_EQ(host->Contar("AbreVinculado  01 " + Valor(100)), 1);
    EXPECT_EQ(host->Contar("Via trVinculado"), 4);
    EXPECT_EQ(host->Contar("ECF opePulaLinhas"), 3);
    EXPECT_EQ(host->Contar("Msg opmDestaqueVia"), 3);
    EXPECT_EQ(host->Contar("ECF opeFechaVinculado"), 1);
    EXPECT_EQ(host->Contar("Pagamento 01 " + Valor(100)), 1);
    EXPECT_TRUE(Backups().empty());
    EXPECT_EQ(g->Erros(), "");
    host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/dois-cartoes"), "cupom");
}

TEST_F(GerenciadorTEF, ChequeNumRelatorioDepoisDoCupomVinculado) {
    Iniciar(gpTefDial);
    tef->CHQEmGerencial = true;
    tef->SetAutoFinalizarCupom(false);
    Venda(50);
    EXPECT_TRUE(tef->CHQ(20, "02", "", "12345678"));
    EXPECT_TRUE(tef->CRT(30, "01"));
    std::vector<int> ordens;
    tef->OnDepoisConfirmarTransacoes = [&](TREZoTEFRespostas& r) {
        for (int i = 0; i < r.Count(); ++i) ordens.push_back(r.Objects(i).OrdemPagamento());
    };
    tef->FinalizarCupom();
    tef->ImprimirTransacoesPendentes();
    EXPECT_EQ(ordens, (std::vector<int>{999, 1}));
    // The card's linked coupon first, then the cheque's report.
    std::vector<std::string> impressao;
    for (const std::string& c : host->Chamadas)
        if (c.starts_with("AbreVinculado") || c.starts_with("Via") || c == "ECF opeFechaVinculado" ||
            c == "ECF opeAbreGerencial" || c == "ECF opeFechaGerencial")
            impressao.push_back(c);
    const std::vector<std::string> esperado = {"AbreVinculado  01 " + Valor(30), "Via trVinculado 1",
                                               "Via trVinculado 2", "ECF opeFechaVinculado", "ECF opeAbreGerencial",
                                               "Via trGerencial 1", "Via trGerencial 2", "ECF opeFechaGerencial"};
    EXPECT_EQ(impressao, esperado);
    const std::vector<std::string> pedidos = {"CHQ", "CRT", "CNF", "CNF"};
    EXPECT_EQ(Cabecalhos(), pedidos);
}

TEST_F(GerenciadorTEF, RecusaDoSaldoComCartaoAprovadoDesfazAVenda) {
    Iniciar(gpTefDial, {R"({"header": "CRT"})", R"({"header": "CRT", "resposta": "recusar"})"});
    tef->SetAutoFinalizarCupom(false);
    Venda(100);
    EXPECT_TRUE(tef->CRT(40, "01"));
    host->RespostaPadrao = TEFmrNo;
    EXPECT_FALSE(tef->CRT(60, "02"));
    EXPECT_NE(Mensagens().find("Gostaria de continuar a transação com outra(s) forma(s) de pagamento ?"),
              std::string::npos);
    EXPECT_EQ(host->Contar("ECF opeCancelaCupom"), 1);
    const std::vector<std::string> esperado = {"CRT", "CRT", "NCN"};
    EXPECT_EQ(Cabecalhos(), esperado);
    EXPECT_EQ(tef->RespostasPendentes().Count(), 0);
    EXPECT_TRUE(Backups().empty());
}

TEST_F(GerenciadorTEF, FalhaDeImpressaoDesfazOsCartoes) {
    Iniciar(gpTefDial);
    Venda(30);
    host->FalharImpressoes = 1000;
    host->RespostaPadrao = TEFmrNo;
    EXPECT_TRUE(tef->CRT(10, "01"));
    // The last card is approved, but its receipts never print: both are undone.
    tef->CRT(20, "01");
    const std::vector<std::string> esperado = {"CRT", "CRT", "NCN", "NCN"};
    EXPECT_EQ(Cabecalhos(), esperado);
    EXPECT_EQ(host->Contar("ECF opeCancelaCupom"), 1);
    EXPECT_TRUE(Backups().empty());
    EXPECT_EQ(tef->RespostasPendentes().Count(), 0);
}

TEST_F(GerenciadorTEF, ConfirmarAntesDosComprovantesApagaSemDesfazer) {
    Iniciar(gpTefDial);
    tef->ConfirmarAntesDosComprovantes = true;
    Venda(30);
    host->FalharImpressoes = 1000;
    host->RespostaPadrao = TEFmrNo;
    EXPECT_TRUE(tef->CRT(30, "01"));
    const std::vector<std::string> esperado = {"CRT", "CNF"};
    EXPECT_EQ(Cabecalhos(), esperado);
    EXPECT_TRUE(Backups().empty());
}

TEST_F(GerenciadorTEF, GerenciadorAtrasadoEAtivadoUmaVez) {
    // The first acknowledgement comes late; the executable is started and
    // the check repeated once.
    TGerenciadorFalso& ger = Gerenciador(gpTefDial, {R"({"header": "ATV", "status": "atraso", "atraso": 2})"});
    ger.Iniciar();
    tef->SetEsperaSTS(1);
    const std::string marca = pasta + "/ativado";
    const std::string exe = pasta + "/C/TEF_DIAL/tef_dial.exe";
    rtl::ForceDirectories(rtl::ExtractFileDir(exe));
    rtl::WriteFileBytes(exe, "#!/bin/sh\necho ok > '" + marca + "'\n");
    ::chmod(exe.c_str(), 0700);
    tef->Inicializar(gpTefDial);
    EXPECT_TRUE(rtl::FileExists(marca));
    EXPECT_NE(Mensagens().find("O Gerenciador Padrão não está ativo e será ativado automaticamente!"),
              std::string::npos);
    const std::vector<std::string> esperado = {"ATV", "ATV"};
    EXPECT_EQ(Cabecalhos(true), esperado);

    // Without the automatic start the late manager is not active.
    tef->DesInicializar(gpTefDial);
    tef->SetAutoAtivarGP(false);
    g.reset();
    Gerenciador(gpTefDial, {R"({"header": "ATV", "status": "nenhum"})"}).Iniciar();
    try {
        tef->Inicializar(gpTefDial);
        FAIL();
    } catch (const EREZoTEFDGPNaoResponde& e) {
        EXPECT_EQ(e.Message(), "O gerenciador padrão TEF_DIAL não está ativo !");
    }
    EXPECT_FALSE(tef->Inicializado(gpTefDial));
}

TEST_F(GerenciadorTEF, ExecutavelIniciaOGerenciador) {
    TGerenciadorFalso& ger = Gerenciador(gpTefDial);
    tef->Provedor(gpTefDial).SetGPExeName(ger.CriarExecutavel("C:\\TEF_DIAL\\tef_dial.exe"));
    // The manager is a process of its own: on a loaded machine it takes
    // seconds to start, and the waits end as soon as it answers.
    tef->SetEsperaSTS(15);
    tef->Inicializar(gpTefDial);
    EXPECT_TRUE(ger.AguardarInicio(15000));
    EXPECT_TRUE(tef->ADM());
}

TEST_F(GerenciadorTEF, RespostasErradasSaoDesprezadas) {
    Iniciar(gpTefDial, {R"({"header": "ADM", "resposta": "outro_id"})", R"({"header": "ADM", "resposta": "sem_trailer"})"});
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(tef->ADM());
        EXPECT_EQ(host->Contar("Via trGerencial 1"), i + 1);
    }
    int desprezadas = 0;
    for (const std::string& l : host->Log)
        if (l.find("Arquivo inválido desprezado") != std::string::npos) ++desprezadas;
    EXPECT_EQ(desprezadas, 2);
}

TEST_F(GerenciadorTEF, EsperaInterrompidaEOutrasOperacoes) {
    Iniciar(gpTefDial, {R"({"header": "ADM", "resposta": "nunca"})",
                        R"({"header": "CHQ", "comprovante": [], "campos": {"030-000": "ANOTE NO VERSO"}})"});
    const std::string resp = tef->ArqResp();
    host->AoAguardar = [&](const std::string& arquivo, int segundos, bool& interromper) {
        if (arquivo == resp && segundos >= 1) interromper = true;
    };
    try {
        tef->ADM();
        FAIL();
    } catch (const EREZoTEFArquivo& e) {
        EXPECT_EQ(e.Message(), "Arquivo: " + resp + " não encontrado");
    }
    EXPECT_FALSE(tef->AguardandoResposta());

    // A cheque approved without receipt: the operator's text first.
    host->AoAguardar = nullptr;
    Venda(20);
    tef->SetAutoFinalizarCupom(false);
    EXPECT_TRUE(tef->CHQ(20, "04", "", "12345678"));
    EXPECT_EQ(host->Mensagens.front(), "ANOTE NO VERSO");
    EXPECT_EQ(host->Contar("Subtotaliza"), 0);

    std::string documento;
    EXPECT_TRUE(tef->CDP("F", documento));
    EXPECT_EQ(documento, "12345678909");
    host->Estado = "L";
    EXPECT_TRUE(tef->CNC("REDEFALSA", "001050", rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0), 12.34, "A1"));
    EXPECT_TRUE(tef->PRE(15));
    const std::string cnc = Pedido("CNC");
    EXPECT_NE(cnc.find("000-000 = CNC"), std::string::npos);
    EXPECT_NE(cnc.find("003-000 = 1234"), std::string::npos);
    EXPECT_NE(cnc.find("012-000 = 001050"), std::string::npos);
    EXPECT_NE(cnc.find("022-000 = 05032026"), std::string::npos);
    EXPECT_EQ(g->Erros(), "");
}

// ---- After the point of sale was killed ------------------------------------------

// Run as a process of its own by the recovery tests: two cards approved,
// then killed before the coupon was finished.
TEST_F(GerenciadorTEF, FilhoDuasAprovacoes) {
    if (!std::getenv(VariavelFilho)) GTEST_SKIP() << "run by the recovery tests";
    Venda(100);
    tef->SetAutoFinalizarCupom(false);
    tef->Inicializar(gpTefDial);
    tef->CRT(40, "01");
    tef->CRT(60, "01");
    ::raise(SIGKILL);
}

class RecuperacaoTEF : public GerenciadorTEF {
protected:
    // The manager runs; a child point of sale approves two cards and dies.
    void VendaInterrompida() {
        Gerenciador(gpTefDial).Iniciar();
        ::setenv(VariavelFilho, pasta.c_str(), 1);
        const std::string filtro = "--gtest_filter=GerenciadorTEF.FilhoDuasAprovacoes";
        char programa[] = "/proc/self/exe";
        std::vector<char*> argv = {programa, const_cast<char*>(filtro.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, programa, nullptr, nullptr, argv.data(), environ), 0);
        ::unsetenv(VariavelFilho);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::vector<std::string> esperado = {"REZo_TEF_DIAL_001.tef", "REZo_TEF_DIAL_002.tef"};
        ASSERT_EQ(Backups(), esperado);
        requisicoes = Cabecalhos().size();
    }
    std::vector<std::string> Novas() const {
        std::vector<std::string> c = Cabecalhos();
        return {c.begin() + static_cast<long>(requisicoes), c.end()};
    }
    size_t requisicoes = 0;
};

TEST_F(RecuperacaoTEF, CupomFechadoConfirmaOsCartoes) {
    VendaInterrompida();
    tef->ConfirmarAntesDosComprovantes = true;
    host->Estado = "L";
    tef->Inicializar(gpTefDial);
    const std::vector<std::string> esperado = {"CNF", "CNF"};
    EXPECT_EQ(Novas(), esperado);
    EXPECT_TRUE(Backups().empty());
    const std::string m = Mensagens();
    EXPECT_NE(m.find("Transação T.E.F. realizada com sucesso."), std::string::npos);
    EXPECT_NE(m.find("NSU: 001001\r\nNSU: 001002\r\n"), std::string::npos) << m;
}

TEST_F(RecuperacaoTEF, VendaAbertaDesfazOsCartoes) {
    VendaInterrompida();
    // The first card had been confirmed: it is cancelled, after the other is undone.
    const std::string primeiro = pasta + "/backup/REZo_TEF_DIAL_001.tef";
    std::string texto = rtl::ReadFileBytes(primeiro);
    texto = rtl::StringReplace(texto, "899-001 = N", "899-001 = S", rtl::rfReplaceAll);
    if (texto.find("899-001 = S") == std::string::npos) {
        const size_t fim = texto.find("999-999");
        texto.insert(fim, "899-001 = S\r\n");
    }
    rtl::WriteFileBytes(primeiro, texto);
    host->Estado = "V";
    tef->Inicializar(gpTefDial);
    // The cancellation's receipt is printed and confirmed like any other.
    const std::vector<std::string> esperado = {"NCN", "CNC", "CNF"};
    EXPECT_EQ(Novas(), esperado);
    EXPECT_TRUE(Backups().empty());
    EXPECT_NE(Pedido("NCN").find("012-000 = 001002"), std::string::npos);
    EXPECT_NE(Pedido("CNC").find("012-000 = 001001"), std::string::npos);
    EXPECT_EQ(g->Erros(), "");
}

// A folder whose files cannot be deleted while the object lives: read-only
// for an ordinary user; for root (whom permissions do not bind) immutable,
// or else mounted read-only when the test runs in a mount namespace of its
// own. Impossivel() says why neither could be done.
class TPastaSemApagar {
public:
    explicit TPastaSemApagar(const std::string& pasta) : pasta_(pasta) {
        if (::geteuid() != 0) {
            ::chmod(pasta_.c_str(), 0500);
            modo_ = Modo::Permissao;
            return;
        }
        const int fd = ::open(pasta_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) modo_ = Modo::Imutavel;
        }
        if (fd >= 0) ::close(fd);
        if (modo_ != Modo::Nenhum) return;
        if (std::getenv("QUARV_TESTE_ISOLADO") &&
            ::mount(pasta_.c_str(), pasta_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            if (::mount(nullptr, pasta_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
                modo_ = Modo::Montagem;
            else
                ::umount2(pasta_.c_str(), 0);
        }
    }
    ~TPastaSemApagar() {
        switch (modo_) {
        case Modo::Permissao: ::chmod(pasta_.c_str(), 0700); break;
        case Modo::Imutavel: {
            const int fd = ::open(pasta_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                (void)::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
            break;
        }
        case Modo::Montagem: ::umount2(pasta_.c_str(), 0); break;
        case Modo::Nenhum: break;
        }
    }
    bool Impossivel() const { return modo_ == Modo::Nenhum; }

private:
    enum class Modo { Nenhum, Permissao, Imutavel, Montagem };
    std::string pasta_;
    Modo modo_ = Modo::Nenhum;
};

TEST_F(RecuperacaoTEF, BackupQueNaoSeApagaFicaParaODiaSeguinte) {
    VendaInterrompida();
    tef->ConfirmarAntesDosComprovantes = true;
    host->Estado = "L";
    {
        TPastaSemApagar semApagar(pasta + "/backup");
        if (semApagar.Impossivel())
            GTEST_SKIP() << "root without an immutable folder or a mount namespace of its own";
        try {
            tef->Inicializar(gpTefDial);
            FAIL();
        } catch (const EREZoTEFErro& e) {
            EXPECT_EQ(e.Message().rfind("Erro ao apagar o arquivo:", 0), 0u) << e.Message();
        }
    }
    EXPECT_EQ(Backups().size(), 2u);
    EXPECT_FALSE(tef->Inicializado(gpTefDial));
}

}  // namespace

namespace {

// With the debug log on, the exchanged files are logged whole but for the
// card's number and expiry.
TEST_F(GerenciadorTEF, LogDeDepuracaoSemODadoDoCartao) {
    tef->Provedor(gpTefDial).LogDebug = true;
    Iniciar(gpTefDial, {R"({"header": "CRT", "campos": {"740-000": "4111111111111111", "747-000": "1147"}})"});
    Venda(10);
    tef->SetAutoFinalizarCupom(false);
    EXPECT_TRUE(tef->CRT(10, "01", "56"));
    const std::string log = rtl::JoinStrings(host->Log, "\n");
    EXPECT_NE(log.find("740-000 = (16 caracteres ocultos)"), std::string::npos) << log;
    EXPECT_NE(log.find("003-000 = 1000"), std::string::npos) << "the rest of the files is logged";
    for (const char* s : {"4111111111111111", "1147"}) EXPECT_EQ(log.find(s), std::string::npos) << s;
}

}  // namespace
