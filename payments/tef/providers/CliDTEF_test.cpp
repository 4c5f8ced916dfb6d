// The CliDTEF provider against the stand-in library of testing/: the
// exports resolved and refused, every operation kind with its export and
// argument forms, receipts printed in management reports, the reply built
// from the receipt and the library's logs, the confirmations, the pin pad.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/CliDTEF.h"
#include "payments/tef/providers/CliDTEFResposta.h"
#include "payments/tef/testing/HostTEF.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace quarv::tef;
using quarv::tef::teste::THostTEF;

namespace {

class CliDTEF : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = rtl::CreateTempDir({}, "quarv-tef-dtef");
        registro = pasta + "/registro.txt";
        roteiro = pasta + "/roteiro.txt";
        ::setenv("QUARV_DPOS_REGISTRO", registro.c_str(), 1);
        ::setenv("QUARV_DPOS_ROTEIRO", roteiro.c_str(), 1);
        ::setenv("QUARV_DPOS_PASTA", (pasta + "/resp/").c_str(), 1);
        ::setenv("QUARV_DPOS_TERMINAL", "001", 1);
        rtl::ForceDirectories(pasta + "/resp");
        agora = rtl::EncodeDateTime(2026, 12, 18, 10, 20, 30, 0);
        quarv::tef::teste::PrepararTEFTeste(tef, pasta, agora);
        tef.Identificacao.SetNomeAplicacao("QUARV");
        tef.Identificacao.SetVersaoAplicacao("1.0");
        host = std::make_unique<THostTEF>(tef);
        d().PathDLL = QUARV_DPOS_COMPLETA;
        d().SetArqResp(pasta + "/resp/");
        d().NumeroTerminal = "001";
        d().OnExibeMenu = [this](const std::string& titulo, const std::vector<std::string>& opcoes, int& item,
                                 bool& voltar) {
            menus.push_back(titulo + ": " + rtl::JoinStrings(opcoes, "|"));
            const int escolha = escolhas.empty() ? -1 : escolhas.front();
            if (!escolhas.empty()) escolhas.erase(escolhas.begin());
            // -2: back to the menu; -30: back with the choice 30.
            if (escolha == -2 || escolha == -30) voltar = true;
            item = escolha == -30 ? 30 : escolha == -2 ? item : escolha;
        };
        d().OnObtemInformacao = [this](int& item) { item = tipoCartao; };
    }
    void TearDown() override {
        host.reset();
        for (const char* v : {"QUARV_DPOS_REGISTRO", "QUARV_DPOS_ROTEIRO", "QUARV_DPOS_PASTA", "QUARV_DPOS_TERMINAL"})
            ::unsetenv(v);
        rtl::DeleteTree(pasta);
    }
    TREZoTEFDCliDTEF& d() { return tef.TEFCliDTEF(); }
    void Roteiro(const std::string& texto) { rtl::WriteFileBytes(roteiro, texto); }
    std::vector<std::string> Chamadas() {
        std::vector<std::string> r;
        if (rtl::FileExists(registro))
            for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n"))
                if (!l.empty()) r.push_back(l);
        rtl::DeleteFile(registro);
        return r;
    }
    template <class F> std::string Erro(F&& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "(sem erro)";
    }

    std::string pasta, registro, roteiro;
    rtl::TDateTime agora = 0;
    TREZoTEFD tef;
    std::unique_ptr<THostTEF> host;
    std::vector<std::string> menus;
    std::vector<int> escolhas;
    int tipoCartao = 1;
};

TEST_F(CliDTEF, InitialisationNeedsBothEventsAndEveryExport) {
    auto semMenu = std::move(d().OnExibeMenu);
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpCliDTEF); }), "Evento \"OnExibeMenu\" não programado");
    d().OnExibeMenu = std::move(semMenu);
    auto semInformacao = std::move(d().OnObtemInformacao);
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpCliDTEF); }), "Evento \"OnObtemInformacao\" não programado");
    d().OnObtemInformacao = std::move(semInformacao);
    {
        TREZoTEFD outro;
        THostTEF h(outro);
        outro.SetPathBackup(pasta + "/backup");
        outro.TEFCliDTEF().PathDLL = QUARV_DPOS_SEM_QRCODE;
        outro.TEFCliDTEF().OnExibeMenu = d().OnExibeMenu;
        outro.TEFCliDTEF().OnObtemInformacao = d().OnObtemInformacao;
        EXPECT_EQ(Erro([&] { outro.Inicializar(gpCliDTEF); }), "Erro ao carregar a função:TransacaoQRCode de: DPOSDRV.DLL");
        EXPECT_FALSE(outro.TEFCliDTEF().Inicializado());
    }
    Chamadas();
    tef.Inicializar(gpCliDTEF);
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"InicializaDPOS", "IdentificacaoAutomacaoComercial|QUARV|1.0|11"}));
    EXPECT_EQ(Erro([&] { d().AtivarGP(); }), "CliDTEF não pode ser ativado localmente");
    tef.DesInicializar(gpCliDTEF);
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"FinalizaDPOS"}));
}

TEST_F(CliDTEF, EachOperationKindCallsItsExportWithItsArgumentForms) {
    tef.Inicializar(gpCliDTEF);
    tef.SetAutoFinalizarCupom(false);
    Chamadas();
    EXPECT_EQ(TREZoTEFDCliDTEF::ValorDPOS(10.5), "000000001050");
    EXPECT_EQ(TREZoTEFDCliDTEF::DocumentoDPOS("12345678"), "123456");
    EXPECT_EQ(TREZoTEFDCliDTEF::DocumentoDPOS("7"), "000007");

    // The card kinds of a sale (the host answers the kind).
    struct Cartao {
        int tipo;
        std::string chamada;
    };
    for (const Cartao& c : std::vector<Cartao>{{1, "TransacaoCartaoCredito|000000001050|123456|102030"},
                                               {2, "TransacaoCartaoDebito|000000001050|123456|102030"},
                                               {3, "TransacaoCartaoVoucher|000000001050|123456|102030"},
                                               {10, "TransacaoCartaoFrota|000000001050|123456|102030"},
                                               {13, "TransacaoQRCode|000000001050|123456|102030|"}}) {
        SCOPED_TRACE(c.tipo);
        tipoCartao = c.tipo;
        host->Estado = "V";
        host->SubTotal = 10.5;
        Roteiro("comprovante=CARTAO\\nNSU D-TEF: 1\\nVIA 2\n");
        EXPECT_EQ(Erro([&] { EXPECT_TRUE(tef.CRT(10.5, "03", "12345678")); }), "(sem erro)");
        const std::vector<std::string> ch = Chamadas();
        ASSERT_GE(ch.size(), 3u);
        EXPECT_EQ(ch[0], c.chamada);
        EXPECT_EQ(ch[1], "ObtemLogUltimaTransacao|");
        EXPECT_EQ(ch[2], "ObtemLogUltimaTransacao|LOGESTENDIDO");
        EXPECT_EQ(Erro([&] { tef.CancelarTransacoesPendentes(); }), "(sem erro)");
        tef.ApagarRespostasPendentes();
        Chamadas();
    }
    host->Estado = "V";
    tipoCartao = 5;
    Roteiro("comprovante=CHEQUE\n");
    EXPECT_TRUE(tef.CHQ(10.5, "02", "7"));
    EXPECT_EQ(Chamadas().front(), "TransacaoCheque|000000001050|000007|102030|00|000|00000000|000");
    tef.CancelarTransacoesPendentes();
    tef.ApagarRespostasPendentes();

    // Kinds the library does not have, no kind, a refused transaction.
    host->Estado = "V";
    tipoCartao = 0;
    EXPECT_EQ(Erro([&] { tef.CRT(10.5, "03"); }), "Tipo de cartão não informado");
    tipoCartao = 4;
    EXPECT_EQ(Erro([&] { tef.CRT(10.5, "03"); }), "Retorno DTEF -> -1");
    tipoCartao = 15;
    EXPECT_EQ(Erro([&] { tef.CRT(10.5, "03"); }), "Retorno DTEF -> -1");
    tipoCartao = 1;
    Roteiro("status=-43\n");
    EXPECT_EQ(Erro([&] { tef.CRT(10.5, "03"); }), "Retorno DTEF -> -43");
    EXPECT_TRUE(tef.RespostasPendentes().Vazia());
    Chamadas();

    // The administrative menu: each choice, its export, its receipt in a
    // management report, confirmed and finalised.
    struct Adm {
        int escolha;
        std::string roteiro, chamada, controle;
        bool imprime;
    };
    const std::string comprovante = "comprovante=ADMINISTRATIVO\\nLINHA 2\n";
    for (const Adm& a : std::vector<Adm>{
             {0, comprovante + "controle=654321\n", "TransacaoCancelamentoPagamento", "654321", true},
             {1, comprovante + "ultimo=1\n", "TransacaoConsultaParcelas|102030", "102030", true},
             {2, comprovante + "ultimo=1\n", "TransacaoReimpressaoCupom", "102030", true},
             {2, comprovante, "TransacaoReimpressaoCupom", "102030", false},   // no ULTIMO.PRN
             {3, comprovante, "TransacaoResumoVendas|102030", "102030", true},
             {5, comprovante, "TransacaoRecargaCelular|u16:00|u16:000000000|102030", "102030", true},
             {6, comprovante + "controle=87654321\n", "TransacaoCancelamentoPagamentoCompleta|zerados|S|Q",
              "87654321", true}}) {
        SCOPED_TRACE(a.chamada);
        agora = rtl::EncodeDateTime(2026, 12, 18, 10, 20, 30, 0);   // the printing's pauses move the clock
        host->Estado = "L";
        Roteiro(a.roteiro);
        const int antes = host->Contar("Via trGerencial 1");
        escolhas = {a.escolha};
        EXPECT_EQ(Erro([&] { EXPECT_TRUE(tef.ADM()); }), "(sem erro)");
        EXPECT_EQ(host->Contar("Via trGerencial 1") - antes, a.imprime ? 1 : 0);
        EXPECT_FALSE(tef.TecladoBloqueado()) << "the printing releases what it blocked";
        const std::vector<std::string> ch = Chamadas();
        ASSERT_EQ(ch.size(), 3u);
        EXPECT_EQ(ch[0], a.chamada);
        EXPECT_EQ(ch[1], "ConfirmaCartaoCredito|" + a.controle);
        EXPECT_EQ(ch[2], "FinalizaTransacao");
        EXPECT_FALSE(rtl::FileExists(pasta + "/resp/ULTIMO.PRN"));
        EXPECT_TRUE(rtl::FindFiles(pasta + "/backup", "*.tef").empty());
    }
    EXPECT_EQ(menus.front(), "Selecione a operação desejada: Cancelamento|Consulta de Parcelas|Reimpressão|Resumo das "
                             "Vendas|Resgate de Prêmios|Recarga de Celular|Cancelamento via Qr Code");
    host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/CliDTEF"), "administrativo");
    // The prize redemption ends at the library's answer.
    agora = rtl::EncodeDateTime(2026, 12, 18, 10, 20, 30, 0);
    escolhas = {4};
    EXPECT_EQ(Erro([&] { EXPECT_TRUE(tef.ADM()); }), "(sem erro)");
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"TransacaoResgatePremio|000000|102030"}));
    // Back to the menu, then 30: nothing runs; a choice outside: -1.
    menus.clear();
    escolhas = {-2, -30};
    EXPECT_FALSE(tef.ADM());
    EXPECT_EQ(menus.size(), 2u);
    escolhas = {9};
    EXPECT_EQ(Erro([&] { tef.ADM(); }), "Retorno DTEF -> -1");
    EXPECT_TRUE(Chamadas().empty());
    // A missing receipt still confirms and finalises the administrative one.
    Roteiro("");
    agora = rtl::EncodeDateTime(2026, 12, 18, 10, 20, 30, 0);
    escolhas = {3};
    EXPECT_THROW(tef.ADM(), EREZoTEFErro);
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"TransacaoResumoVendas|102030", "ConfirmaCartaoCredito|102030",
                                                    "FinalizaTransacao"}));
}

TEST_F(CliDTEF, ASaleReadsReceiptAndLogsAndTheLastOfTwoConfirmationsFinalises) {
    tef.Inicializar(gpCliDTEF);
    tef.SetMultiplosCartoes(true);
    tef.SetAutoFinalizarCupom(false);
    host->Estado = "V";
    host->SubTotal = 30;
    // The logs at their positions: kind, date, time, authorisation.
    std::string log(258, ' ');
    log.replace(10, 3, "CCR");
    log.replace(13, 8, "18122026");
    log.replace(21, 6, "102030");
    log.replace(111, 2, "AV");
    log.replace(166, 6, "AUT777");
    Roteiro("comprovante=LOJA\\nNSU D-TEF: 000042\\nVIA CLIENTE\nlog=" + log + "\n");
    tipoCartao = 1;
    EXPECT_TRUE(tef.CRT(10, "03", "55"));
    agora = rtl::IncSecond(agora, 1);
    EXPECT_TRUE(tef.CRT(20, "03", "55"));
    ASSERT_EQ(tef.RespostasPendentes().Count(), 2);
    const TREZoTEFDResp& r = tef.RespostasPendentes().Objects(0);
    EXPECT_EQ(r.NSU, "102030");
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "AUT777");
    EXPECT_EQ(r.ModalidadePagtoExtenso, "Cartão de Crédito");
    EXPECT_DOUBLE_EQ(r.ValorTotal, 10);
    EXPECT_EQ(r.ImagemComprovante1aVia, (std::vector<std::string>{"LOJA", "NSU D-TEF: 000042"}));
    EXPECT_EQ(r.ImagemComprovante2aVia, (std::vector<std::string>{"VIA CLIENTE"}));
    EXPECT_EQ(r.DocumentoVinculado, "55");
    Chamadas();

    tef.ConfirmarTransacoesPendentes();
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"ConfirmaCartaoCredito|102030", "ConfirmaCartaoCredito|102031",
                                                    "FinalizaTransacao"}));

    // Answered 11: not done, finalised without confirming.
    Roteiro("confirma=11\n");
    d().CNF("REDE", "102031", "", "56");
    EXPECT_NE(rtl::JoinStrings(host->Mensagens, "\n").find("Transação não efetuada."), std::string::npos);
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"ConfirmaCartaoCredito|102031", "FinalizaTransacao"}));
}

TEST_F(CliDTEF, PendingBackupsConfirmedAndThePinPad) {
    tef.Inicializar(gpCliDTEF);
    // Two replies left backed up by an earlier run.
    for (const std::string nsu : {"000101", "000102"}) {
        TREZoTEFDRespCliDTEF r;
        r.Conteudo().SetConteudo(MontarResposta(nsu, {"COMPROVANTE"}, std::string(258, ' '), {}));
        r.Conteudo().GravaInformacao(899, 102, "DOC" + nsu);
        r.Conteudo().GravarArquivo(pasta + "/backup/REZo_CliDTEF_" + nsu.substr(3) + ".tef");
    }
    Chamadas();
    tipoCartao = 1;
    d().ConfirmarEReimprimirTransacoesPendentes();
    // Outside a sale every confirmation finalises.
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"ConfirmaCartaoCredito|000101", "FinalizaTransacao",
                                                    "ConfirmaCartaoCredito|000102", "FinalizaTransacao"}));
    EXPECT_TRUE(rtl::FindFiles(pasta + "/backup", "*.tef").empty());
    EXPECT_NE(host->Mensagens.back().find("Favor Re-Imprimir Ultimo Cupom \r\nNSU: 000101\r\nNSU: 000102"),
              std::string::npos)
        << host->Mensagens.back();

    Roteiro("pinpad=12345678901\n");
    EXPECT_EQ(d().ColetaPinPad(tpColDigCPF), "12345678901");
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"TransacaoEspecial|121|111101" + std::string(32, ' ')}));
    Roteiro("pinpad=\n");
    EXPECT_EQ(d().ColetaPinPad(tpColDigCNPJ), "");
    EXPECT_EQ(Chamadas(), (std::vector<std::string>{"TransacaoEspecial|121|141413" + std::string(32, ' ')}));
    Roteiro("status=3\n");
    EXPECT_EQ(d().ColetaPinPad(tpColDigCPF), "");
}

}  // namespace
