// The providers with rules of their own: the default files of the plain
// managers, the Banese and TicketCar clients against the fake manager, the
// fields of the PayGo and Scope/GetCard managers, the PayGo network table
// and the Cappta library slot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/Banese.h"
#include "payments/tef/providers/Cappta.h"
#include "payments/tef/providers/DialScopeGetcard.h"
#include "payments/tef/providers/PayGo.h"
#include "payments/tef/providers/PayGoRedes.h"
#include "payments/tef/providers/ProvedoresTXT.h"
#include "payments/tef/providers/TicketCar.h"
#include "payments/tef/testing/GerenciadorFalso.h"
#include "payments/tef/testing/HostTEF.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv::tef;
using quarv::tef::teste::TGerenciadorFalso;
using quarv::tef::teste::THostTEF;

namespace {

class Provedores : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = rtl::CreateTempDir({}, "quarv-tef-prov");
        rtl::SetDriveFolder('C', pasta + "/C");
        tef.SetPathBackup(pasta + "/backup");
        tef.SetEsperaSleep(10);
        tef.ProcessarMensagens = nullptr;
        // A clock that runs with the pauses, so the clients' fixed pauses and
        // the minimum display times pass at once.
        agora = rtl::Now();
        tef.Agora = [this] { return agora; };
        tef.Dormir = [this](int ms) {
            ::usleep(static_cast<useconds_t>(std::min(ms, 10)) * 100);
            agora = rtl::IncMilliSecond(agora, ms);
        };
        host = std::make_unique<THostTEF>(tef);
        // A wait that never ends would hang the test (its clock runs ten times faster).
        host->AoAguardar = [](const std::string&, int segundos, bool& interromper) {
            if (segundos > 300) interromper = true;
        };
    }
    void TearDown() override {
        g.reset();
        host.reset();
        rtl::SetDriveFolder('C', "");
        rtl::DeleteTree(pasta);
    }
    TGerenciadorFalso& Gerenciador(TREZoTEFDClass& p, const std::string& modo, const std::vector<std::string>& passos) {
        g = std::make_unique<TGerenciadorFalso>(pasta, modo, p.ArqReq(), p.ArqResp(), p.ArqSTS(), p.ArqTemp(), passos);
        g->Iniciar();
        return *g;
    }
    std::string Mensagens() const { return rtl::JoinStrings(host->Mensagens, "\n"); }
    template <class F> std::string Erro(F&& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "(sem erro)";
    }

    std::string pasta;
    rtl::TDateTime agora = 0;
    TREZoTEFD tef;
    std::unique_ptr<THostTEF> host;
    std::unique_ptr<TGerenciadorFalso> g;
};

// A reply of the given class read from lines.
template <class R> R Resposta(const std::vector<std::string>& linhas, bool reduzida = false) {
    R r;
    r.Conteudo().SetTexto(rtl::JoinStrings(linhas, "\r\n"));
    r.ViaClienteReduzida = reduzida;
    r.ConteudoToProperty();
    return r;
}

TEST_F(Provedores, ArquivosPadraoDosGerenciadores) {
    EXPECT_EQ(tef.TEFHiper().ArqTemp(), "c:\\HiperTEF\\req\\IntPos.tmp");
    EXPECT_EQ(tef.TEFHiper().ArqReq(), "C:\\HiperTEF\\req\\IntPos.001");
    EXPECT_EQ(tef.TEFConvCard().ArqSTS(), "C:\\ger_convenio\\rx\\crtsol.ok");
    EXPECT_EQ(tef.TEFDial().GPExeName(), "C:\\TEF_DIAL\\tef_dial.exe");
    EXPECT_EQ(tef.TEFDialScopeGetcard().Name(), "Dial_ScopeGetcard");

    const char* antes = std::getenv("ProgramFiles(x86)");
    const std::string guardado = antes ? antes : "";
    ::setenv("ProgramFiles(x86)", "D:\\Prog", 1);
    EXPECT_EQ(ExecutavelAuttar(), "D:\\Prog\\Auttar\\IntegradorTEF-IP.exe");
    if (antes) ::setenv("ProgramFiles(x86)", guardado.c_str(), 1);
    else ::unsetenv("ProgramFiles(x86)");

    // The component names the files of a file provider only.
    tef.SetGPAtual(gpTefDial);
    EXPECT_EQ(tef.ArqReq(), "C:\\TEF_DIAL\\req\\intpos.001");
    tef.SetGPAtual(gpBanese);
    EXPECT_EQ(tef.ArqReq(), "");
    EXPECT_EQ(tef.TEFBanese().ArqReq(), "C:\\bcard\\req\\pergunta.txt");
}

// ---- Banese ----------------------------------------------------------------------

TEST_F(Provedores, BaneseVendaConfirmadaAntesDeImprimir) {
    EXPECT_EQ(TREZoTEFDBanese::LinhaVenda(10.50), "SP0001TTTTC000000001050");
    TREZoTEFDBanese& b = tef.TEFBanese();
    Gerenciador(b, "banese", {R"({"header": "C"})", R"({"header": "C", "resultado": "05", "texto": "SALDO INSUFICIENTE"})"});
    tef.Inicializar(gpBanese);
    tef.SetAutoFinalizarCupom(false);
    host->Estado = "V";
    host->SubTotal = 30;

    const std::string hora = rtl::FormatDateTime("hhnnss", agora);
    EXPECT_TRUE(tef.CRT(10.50, "01"));
    ASSERT_EQ(tef.RespostasPendentes().Count(), 1);
    const TREZoTEFDResp& r = tef.RespostasPendentes().Objects(0);
    EXPECT_EQ(r.NSU, hora);
    EXPECT_DOUBLE_EQ(r.ValorTotal, 10.50);
    ASSERT_FALSE(r.ImagemComprovante1aVia.empty());
    EXPECT_EQ(rtl::Trim(r.ImagemComprovante1aVia[0]), "BANESE CARD COMPROVANTE DE VENDA");
    EXPECT_EQ(r.ImagemComprovante1aVia, r.ImagemComprovante2aVia);
    EXPECT_EQ(r.ModalidadePagtoDescrita, "T.E.F.");
    const std::string bkp = rtl::ReadFileBytes(rtl::ToNativePath(b.ArqRespBkp));
    EXPECT_EQ(bkp.substr(18, 2), "00");
    // Confirmed at once, before anything printed.
    EXPECT_TRUE(g->AguardarRequisicoes(2));
    const std::vector<std::string> pedidos = g->Requisicoes();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0], "001-BANESE-SP0001TTTTC.txt");
    EXPECT_EQ(pedidos[1], "002-BANESE-CF0000TTTT0.txt");
    EXPECT_EQ(g->Requisicao(0), "SP0001TTTTC000000001050\r\n");
    EXPECT_EQ(host->Contar("Via"), 0);

    // Refused: the client's text, and no payment.
    EXPECT_FALSE(tef.CRT(10, "01"));
    EXPECT_NE(Mensagens().find("SALDO INSUFICIENTE"), std::string::npos);
    EXPECT_EQ(tef.RespostasPendentes().Count(), 1);
    EXPECT_EQ(g->Erros(), "");
    g->GuardarAmostras("Banese");

    // Cheques are not taken; nothing is written.
    const size_t antes = g->Requisicoes().size();
    EXPECT_FALSE(tef.CHQ(5, "02"));
    EXPECT_EQ(g->Requisicoes().size(), antes);
}

TEST_F(Provedores, BaneseReimpressaoSemRespostaGuardada) {
    TREZoTEFDBanese& b = tef.TEFBanese();
    Gerenciador(b, "banese", {});
    tef.Inicializar(gpBanese);
    EXPECT_EQ(Erro([&] { tef.ADM(); }), "Evento \"OnObtemInformacao\" não programado");
    b.OnObtemInformacao = [](int& item) { item = 1; };
    EXPECT_FALSE(tef.ADM());
    EXPECT_EQ(Mensagens(), "Não existe arquivo de resposta para imprimir");
    EXPECT_EQ(host->Contar("Via"), 0);

    // The day's summary: asked, confirmed and printed at once; no backup stays.
    b.OnObtemInformacao = [](int& item) { item = 2; };
    EXPECT_TRUE(tef.ADM());
    EXPECT_EQ(host->Contar("Via trGerencial 1"), 1);
    EXPECT_TRUE(rtl::FindFiles(pasta + "/backup", "*.tef").empty());
}

TEST_F(Provedores, BaneseEsperaInterrompidaErroDeArquivo) {
    TREZoTEFDBanese& b = tef.TEFBanese();
    Gerenciador(b, "banese", {R"({"header": "C", "status": "nenhum"})"});
    tef.Inicializar(gpBanese);
    host->Estado = "V";
    host->SubTotal = 10;
    host->AoAguardar = [](const std::string&, int segundos, bool& interromper) { interromper = segundos >= 1; };
    EXPECT_EQ(Erro([&] { tef.CRT(10, "01"); }), "Arquivo: " + b.ArqSTS() + " não encontrado");
    EXPECT_FALSE(rtl::FileExists(b.ArqReq()));
    EXPECT_EQ(tef.RespostasPendentes().Count(), 0);
}

// ---- TicketCar -------------------------------------------------------------------

class TicketCar : public Provedores {
protected:
    void SetUp() override {
        Provedores::SetUp();
        TREZoTEFDTicketCar& t = tef.TEFTicketCar();
        // The client program is started for each request; here it only has to exist.
        const std::string exe = rtl::ToNativePath(t.GPExeName());
        rtl::ForceDirectories(rtl::ExtractFileDir(exe));
        rtl::WriteFileBytes(exe, "#!/bin/sh\nexit 0\n");
        ::chmod(exe.c_str(), 0700);
        t.OnObtemDadosVenda = [](int& gnf, int& coo, int& cnf, int& produto, int& prodServ, int& iss, int& tot,
                                 std::string& codTCS, std::string& descricao, double& quant, double& desconto,
                                 double& unitario) {
            gnf = 1, coo = 123, cnf = 2, produto = 7, prodServ = 0, iss = 0, tot = 3;
            codTCS = "01";
            descricao = "DIESEL S10";
            quant = 8.23;
            desconto = 0;
            unitario = 1.5;
        };
    }
};

TEST_F(TicketCar, LinhasDaVenda) {
    const std::vector<std::string> l = tef.TEFTicketCar().LinhasRequisicao("CRT", 12.34);
    EXPECT_NE(std::find(l.begin(), l.end(), "510-000 = 1234"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "519-000 = 1500"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "507-000 = 823"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "509-001 = DIESEL S10"), l.end());
    EXPECT_EQ(l.front(), "500-000 = CRT");
    EXPECT_EQ(l.back(), "999-999 = 0");
}

TEST_F(TicketCar, VendaAdministrativoEErros) {
    TREZoTEFDTicketCar& t = tef.TEFTicketCar();
    Gerenciador(t, "ticketcar",
                {R"({"header": "CRT", "campos": {"133-000": "AUT1"}})",
                 R"({"header": "ADM", "comprovante": ["FECHAMENTO", "TOTAL 12,34"]})",
                 R"({"header": "CRT", "erro": "CARTAO BLOQUEADO"})", R"({"header": "CRT", "status": "nenhum"})"});
    tef.Inicializar(gpTicketCar);
    tef.SetAutoFinalizarCupom(false);
    host->Estado = "V";
    host->SubTotal = 50;

    const std::string hora = rtl::FormatDateTime("hhnnss", agora);
    EXPECT_TRUE(tef.CRT(12.34, "01"));
    ASSERT_EQ(tef.RespostasPendentes().Count(), 1);
    const TREZoTEFDResp& r = tef.RespostasPendentes().Objects(0);
    EXPECT_EQ(r.NSU, hora);
    EXPECT_EQ(r.ModalidadePagtoDescrita, "T.E.F.");
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "AUT1");
    EXPECT_DOUBLE_EQ(r.ValorTotal, 12.34);
    ASSERT_EQ(r.ImagemComprovante1aVia.size(), 2u);
    EXPECT_EQ(r.ImagemComprovante1aVia[0], "TICKET CAR");

    // The administrative reply: its two lines in one report.
    host->Estado = "L";
    EXPECT_TRUE(tef.ADM());
    EXPECT_EQ(host->Contar("ECF opeAbreGerencial"), 1);
    EXPECT_EQ(host->Contar("Via trGerencial 1"), 1);
    host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/TicketCar"), "administrativo");
    const auto cupons = host->Impressora.Cupons();
    ASSERT_FALSE(cupons.empty());
    EXPECT_NE(cupons.back().Texto().find("FECHAMENTO"), std::string::npos);
    EXPECT_NE(cupons.back().Texto().find("TOTAL 12,34"), std::string::npos);

    // The client's error text is shown and the sale fails.
    host->Estado = "V";
    EXPECT_THROW(tef.CRT(10, "01"), EREZoTEFErro);
    EXPECT_NE(Mensagens().find("CARTAO BLOQUEADO"), std::string::npos);

    // An interrupted wait ends the sale and removes the request.
    host->AoAguardar = [](const std::string&, int segundos, bool& interromper) { interromper = segundos >= 1; };
    EXPECT_THROW(tef.CRT(10, "01"), EREZoTEFErro);
    EXPECT_FALSE(rtl::FileExists(t.ArqReq()));
    EXPECT_EQ(tef.RespostasPendentes().Count(), 1);
    EXPECT_EQ(g->Erros(), "");
    g->GuardarAmostras("TicketCar");
}

// ---- PayGo and Scope/GetCard -----------------------------------------------------

TEST_F(Provedores, CapacidadesAnunciadas) {
    TREZoTEFDPayGo& p = tef.TEFPayGo();
    TREZoTEFDDialScopeGetcard& s = tef.TEFDialScopeGetcard();
    EXPECT_EQ(p.Capacidades(), 143);
    EXPECT_EQ(s.Capacidades(), 15);
    tef.ImprimirViaClienteReduzida = true;
    EXPECT_EQ(p.Capacidades(), 159);
    EXPECT_EQ(s.Capacidades(), 31);
    tef.ImprimirViaClienteReduzida = false;
    tef.SetAutoEfetuarPagamento(true);
    EXPECT_EQ(s.Capacidades(), 0);
    tef.SuportaDesconto = false;
    EXPECT_EQ(p.Capacidades(), 5);

    // The identification: the company name, else the software house.
    auto campo716 = [&](const std::string& razao, const std::string& casa) {
        tef.Identificacao.SetRazaoSocial(razao);
        tef.Identificacao.SetSoftwareHouse(casa);
        TREZoTEFDReq req;
        req.SetHeader("CRT");
        CompletarIdentificacaoTEF(tef, req, "210", 31);
        EXPECT_EQ(req.Conteudo().LeInformacao(706, 0).AsString(), "31");
        return rtl::Trim(req.Conteudo().LeInformacao(716, 0).AsString());
    };
    EXPECT_EQ(campo716("  QUARV LTDA ", "CASA"), "QUARV LTDA");
    EXPECT_EQ(campo716("", "CASA"), "CASA");
    EXPECT_EQ(campo716("", ""), "");
}

TEST_F(Provedores, PedidosDoPayGo) {
    TREZoTEFDPayGo& p = tef.TEFPayGo();
    rtl::ForceDirectories(rtl::ToNativePath("C:\\PAYGO\\REQ"));
    Gerenciador(p, "txt", {});
    tef.Inicializar(gpPayGo);
    host->Estado = "L";
    EXPECT_TRUE(tef.ADM());
    EXPECT_TRUE(tef.CNC("REDE", "123", rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0), 10));
    tef.NCN("REDE", "123", "F1");
    auto pedido = [&](const std::string& h) {
        for (size_t i = 0; i < g->Requisicoes().size(); ++i)
            if (g->Requisicoes()[i].find("-" + h + ".") != std::string::npos) return g->Requisicao(i);
        return std::string();
    };
    const std::string adm = pedido("ADM"), cnc = pedido("CNC"), atv = pedido("ATV"), ncn = pedido("NCN"),
                      cnf = pedido("CNF");
    EXPECT_NE(adm.find("725-000 = REZoTEFDPayGo 1.0.2"), std::string::npos);
    EXPECT_NE(adm.find("706-000 = 143"), std::string::npos);
    EXPECT_EQ(adm.find("717-000"), std::string::npos);
    EXPECT_NE(cnc.find("717-000 = 260305140709"), std::string::npos);
    EXPECT_NE(cnc.find("725-000"), std::string::npos);
    for (const std::string* r : {&atv, &ncn, &cnf}) {
        ASSERT_FALSE(r->empty());
        EXPECT_EQ(r->find("725-000"), std::string::npos) << *r;
        EXPECT_EQ(r->find("706-000"), std::string::npos) << *r;
    }
    EXPECT_EQ(g->Erros(), "");
    g->GuardarAmostras("PagGo-pedidos");
}

TEST_F(Provedores, PayGoUsaAPastaDoDial) {
    // A terminal with only Dial's folder takes Dial's files; with both, PayGo's stay.
    rtl::ForceDirectories(rtl::ToNativePath("C:\\TEF_DIAL\\req"));
    TREZoTEFDPayGo& p = tef.TEFPayGo();
    {
        TREZoTEFD outro;
        THostTEF h(outro);
        outro.SetPathBackup(pasta + "/backup");
        outro.SetEsperaSleep(10);
        outro.SetAutoAtivarGP(false);
        TGerenciadorFalso dial(pasta + "/dial", "txt", "C:\\TEF_DIAL\\req\\intpos.001", "C:\\TEF_DIAL\\resp\\intpos.001",
                               "C:\\TEF_DIAL\\resp\\intpos.sts", "C:\\TEF_DIAL\\req\\intpos.tmp");
        dial.Iniciar();
        outro.Inicializar(gpPayGo);
        EXPECT_EQ(outro.TEFPayGo().ArqReq(), "C:\\TEF_DIAL\\req\\intpos.001");
        EXPECT_EQ(outro.TEFPayGo().ArqSTS(), "C:\\TEF_DIAL\\resp\\intpos.sts");
        EXPECT_EQ(outro.TEFPayGo().GPExeName(), "C:\\TEF_DIAL\\tef_dial.exe");
    }
    rtl::ForceDirectories(rtl::ToNativePath("C:\\PAYGO\\REQ"));
    Gerenciador(p, "txt", {});
    tef.Inicializar(gpPayGo);
    EXPECT_EQ(p.ArqReq(), "C:\\PAYGO\\REQ\\intpos.001");
}

TEST_F(Provedores, RespostaDoPayGo) {
    struct {
        std::string campo739, codigo, bandeira, cnpj;
    } redes[] = {
        {"1", "025", "REDECARD", "01.425.787/0001-04"},
        {"4", "999", "BANRISUL", "92.702.067/0001-96"},
        {"0", "0", "", ""},
        {"XYZ", "XYZ", "", ""},
    };
    for (const auto& c : redes) {
        const auto r = Resposta<TREZoTEFDRespPayGo>({"739-000 = " + c.campo739});
        EXPECT_EQ(r.NFCeSAT.CodCredenciadora, c.codigo) << c.campo739;
        EXPECT_EQ(r.NFCeSAT.Bandeira, c.bandeira) << c.campo739;
        EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, c.cnpj) << c.campo739;
    }
    EXPECT_EQ(Resposta<TREZoTEFDRespPayGo>({"740-000 = 411122"}).NFCeSAT.UltimosQuatroDigitos, "1122");
    EXPECT_EQ(Resposta<TREZoTEFDRespPayGo>({"740-000 = 411"}).NFCeSAT.UltimosQuatroDigitos, "411");
    EXPECT_EQ(Resposta<TREZoTEFDRespPayGo>({"732-000 = 5"}).TipoOperacao, opPreDatado);
    const auto semTipo = Resposta<TREZoTEFDRespPayGo>({"011-000 = 10", "731-000 = 3"});
    EXPECT_FALSE(semTipo.Credito);
    EXPECT_FALSE(semTipo.Debito);
}

TEST_F(Provedores, ViasDiferenciadas) {
    const std::vector<std::string> base = {"028-000 = 2",         "029-001 = \"PADRAO 1\"", "029-002 = \"PADRAO 2\"",
                                           "710-000 = 1",         "711-001 = \"REDUZIDA\"", "712-000 = 3",
                                           "713-001 = \"CLI 1\"", "713-002 = \"CLI \"\"2\"\"\"", "713-003 = CLI 3",
                                           "714-000 = 2",         "715-001 = \"LOJA 1\"",   "715-002 = \"LOJA 2\""};
    auto com = [&](std::vector<std::string> mais) {
        std::vector<std::string> l = base;
        l.insert(l.end(), mais.begin(), mais.end());
        return l;
    };
    // Both copies, each from its fields; quotes around a line go, inner ones stay.
    auto ambas = Resposta<TREZoTEFDRespScopeGetcard>(base);
    EXPECT_EQ(ambas.ImagemComprovante1aVia, (std::vector<std::string>{"CLI 1", "CLI \"\"2\"\"", "CLI 3"}));
    EXPECT_EQ(ambas.ImagemComprovante2aVia, (std::vector<std::string>{"LOJA 1", "LOJA 2"}));

    auto cliente = Resposta<TREZoTEFDRespScopeGetcard>(com({"737-000 = 1"}));
    EXPECT_TRUE(cliente.ImagemComprovante2aVia.empty());
    EXPECT_EQ(cliente.ImagemComprovante1aVia.size(), 3u);

    auto loja = Resposta<TREZoTEFDRespPayGo>(com({"737-000 = 2"}));
    EXPECT_TRUE(loja.ImagemComprovante1aVia.empty());
    EXPECT_EQ(loja.QtdLinhasComprovante, 2);
    // Without establishment lines, it takes the standard receipt.
    auto padrao = Resposta<TREZoTEFDRespPayGo>({"028-000 = 2", "029-001 = A", "029-002 = B", "737-000 = 2",
                                                "714-000 = 0"});
    EXPECT_EQ(padrao.ImagemComprovante2aVia, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(padrao.ImagemComprovante1aVia.empty());

    // The reduced copy asked for but not sent: the full one.
    std::vector<std::string> vinte = {"710-000 = 0", "712-000 = 20"};
    for (int i = 1; i <= 20; ++i) vinte.push_back((i < 10 ? "713-00" : "713-0") + std::to_string(i) + " = L");
    EXPECT_EQ(Resposta<TREZoTEFDRespScopeGetcard>(vinte, true).ImagemComprovante1aVia.size(), 20u);
    EXPECT_EQ(Resposta<TREZoTEFDRespScopeGetcard>(base, true).ImagemComprovante1aVia,
              std::vector<std::string>{"REDUZIDA"});

    EXPECT_TRUE(Resposta<TREZoTEFDRespScopeGetcard>(base).Confirmar);
    EXPECT_FALSE(Resposta<TREZoTEFDRespScopeGetcard>(com({"729-000 = 1"})).Confirmar);
}

// ---- The PayGo network table -----------------------------------------------------

TEST_F(Provedores, TabelaDeRedes) {
    TREZoTEFPayGoTabelaRedes t(pasta + "/nao-existe.txt");
    const TREZoTEFPayGoRede* visa = t.Find(44);
    ASSERT_NE(visa, nullptr);
    EXPECT_EQ(visa->NomeTrad, "VISANET");
    EXPECT_EQ(visa->NomePGWeb, "CIELO");
    EXPECT_EQ(visa->CodSATCFe, 12);
    EXPECT_EQ(visa->CNPJ, "01.027.058/0001-91");
    ASSERT_NE(t.FindPGWeb(" rede "), nullptr);
    EXPECT_EQ(t.FindPGWeb(" rede ")->Codigo, 52);
    EXPECT_EQ(t.FindPGWeb("ALELO")->Codigo, 95);
    EXPECT_EQ(t.Find(4)->CodSATCFe, 999);
    EXPECT_EQ(t.Find(9999), nullptr);
    EXPECT_EQ(t.Count(), 87);

    // A file of the installation replaces the whole table.
    const std::string arquivo = pasta + "/RedesPayGo.txt";
    rtl::WriteFileBytes(arquivo, "#comentario\r\nXX|INVALIDA|||\r\n120|NOVA REDE|||\r\n044|OUTRA|CIELO|012|1\r\n");
    const std::string antes = t.FileName();
    EXPECT_EQ(Erro([&] { t.SetFileName(pasta + "/outra.txt"); }), "Arquivo: " + pasta + "/outra.txt não encontrado");
    EXPECT_EQ(t.FileName(), antes);
    EXPECT_EQ(t.Count(), 87);
    t.SetFileName(arquivo);
    ASSERT_NE(t.Find(120), nullptr);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Find(120)->CodSATCFe, 999);
    EXPECT_EQ(t.Find(120)->CNPJ, "");
    EXPECT_EQ(t.Find(44)->NomeTrad, "OUTRA");
    EXPECT_EQ(t.Find(1), nullptr);
}

// ---- Cappta --------------------------------------------------------------------

TEST_F(Provedores, CapptaLigaABibliotecaEOperacoesIndisponiveis) {
    TREZoTEFDCappta& c = tef.TEFCappta();
    for (const std::string& p : {std::string("C:\\X"), std::string("C:\\X\\")}) {
        c.PathDLL = p;
        EXPECT_EQ(c.NomeCompleto(), "C:\\X\\Cappta.Gp.Api.Com.dll");
    }
    c.PathDLL = QUARV_CAPPTA_SEM_REIMPRIMIR;
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpCappta); }),
              "Erro ao carregar a função:ReimprimirUltimoCupom de: Cappta.Gp.Api.Com.dll");
    c.PathDLL = QUARV_CAPPTA_COMPLETA;
    tef.Inicializar(gpCappta);
    EXPECT_TRUE(c.Inicializado());
    for (size_t i = 0; i < TREZoTEFDCappta::Funcoes.size(); ++i) EXPECT_NE(c.Endereco(i), nullptr) << i;
    void* primeira = c.Endereco(0);
    tef.Inicializar(gpCappta);
    EXPECT_EQ(c.Endereco(0), primeira);

    host->Estado = "V";
    host->SubTotal = 10;
    EXPECT_EQ(Erro([&] { tef.CRT(10, "01"); }), "Operação CRT do TEF Cappta não disponível nesta versão");
    tef.DesInicializar(gpCappta);
    EXPECT_EQ(c.Endereco(0), nullptr);
}

}  // namespace
