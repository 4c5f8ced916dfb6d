// The TEF component on its own: its settings, the host's "ECF" answers, the
// amount rules of a payment, the minimum time of a message and the handling
// of the pending payments that needs no manager.
#include <gtest/gtest.h>

#include "payments/tef/TEFD.h"
#include "payments/tef/TEFDClass.h"
#include "payments/tef/providers/Banese.h"
#include "payments/tef/providers/Cappta.h"
#include "payments/tef/testing/HostTEF.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

using namespace quarv::tef;
using quarv::tef::teste::THostTEF;

namespace {

class Componente : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = rtl::CreateTempDir({}, "quarv-tefd");
        rtl::SetDriveFolder('C', pasta + "/C");
        tef.SetPathBackup(pasta + "/backup");
        tef.Agora = [this] { return agora; };
        tef.Dormir = [this](int ms) {
            dormido += ms;
            agora = rtl::IncMilliSecond(agora, ms);
        };
        tef.ProcessarMensagens = nullptr;
    }
    void TearDown() override {
        rtl::SetDriveFolder('C', "");
        rtl::DeleteTree(pasta);
    }
    // A pending approved reply of the given payment index and amount.
    void Pendente(const std::string& indice, double valor, int ordem = 0, const std::string& header = "CRT") {
        auto r = std::make_unique<TREZoTEFDRespTXT>();
        r->Header = header;
        r->ValorTotal = valor;
        r->TipoGP = gpTefDial;
        r->SetIndiceFPG_ECF(indice);
        r->SetOrdemPagamento(ordem);
        tef.RespostasPendentes().Add(std::move(r));
    }
    template <class F> std::string Erro(F&& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return {};
    }

    std::string pasta;
    TREZoTEFD tef;
    rtl::TDateTime agora = rtl::EncodeDateTime(2026, 6, 15, 10, 0, 0, 0);
    int dormido = 0;
};

// A card number in any line the card road logs (a message or receipt of a
// provider's library) keeps its last four digits only, in the file and in
// the host's event, whole or printed in groups of 4 to 6 digits; shorter
// and longer numbers are left as they are.
TEST_F(Componente, NumerosDeCartaoMascaradosNoLog) {
    const std::string arquivo = pasta + "/tef.log";
    tef.SetArqLOG(arquivo);
    std::vector<std::string> doEvento;
    tef.OnGravarLog = [&](TREZoTEFDTipo, const std::string& l, bool&) { doEvento.push_back(l); };
    const std::pair<std::string, std::string> casos[] = {
        {"Buffer = CARTAO 4111111111111111 APROVADO", "Buffer = CARTAO ************1111 APROVADO"},
        {"PAN=4111111111111;x", "PAN=*********1111;x"},
        {"5500000000000000004 fim", "***************0004 fim"},
        {"NSU 123456789012 DOC 12345678901234567890", "NSU 123456789012 DOC 12345678901234567890"},
        // Printed in groups, as a receipt or a display shows it.
        {"CARTAO 5500 0000 0000 0004 10,00", "CARTAO **** **** **** 0004 10,00"},
        {"AMEX 3782-822463-10005", "AMEX ****-******-*0005"},
        {"03/01 16:23:48 NSU 1234 5678 FONE 3333-4444 CEP 01001-000",
         "03/01 16:23:48 NSU 1234 5678 FONE 3333-4444 CEP 01001-000"}};
    for (const auto& [linha, esperada] : casos) tef.GravaLog(linha);
    const std::string texto = rtl::ReadFileBytes(arquivo);
    for (size_t i = 0; i < std::size(casos); ++i) {
        ASSERT_LT(i, doEvento.size());
        EXPECT_EQ(doEvento[i], casos[i].second);
        EXPECT_NE(texto.find(casos[i].second), std::string::npos) << texto;
    }
    EXPECT_EQ(texto.find("4111111111111111"), std::string::npos) << texto;
}

TEST_F(Componente, AjustesComRegras) {
    tef.SetNumeroMaximoCartoes(-3);
    EXPECT_EQ(tef.NumeroMaximoCartoes(), 0);
    EXPECT_EQ(Erro([&] { tef.SetEsperaSleep(9); }), "Valor mínimo de EsperaSleep deve ser: 10");
    EXPECT_EQ(Erro([&] { tef.SetEsperaSleep(501); }), "Valor máximo de EsperaSleep deve ser: 500");
    tef.SetEsperaSleep(10);
    EXPECT_EQ(tef.EsperaSleep(), 10);

    // Settings that change how the pending payments are handled stay while
    // there are any.
    Pendente("01", 10);
    EXPECT_NE(Erro([&] { tef.SetMultiplosCartoes(true); }).find("Existem Respostas Pendentes"), std::string::npos);
    EXPECT_NE(Erro([&] { tef.SetAutoEfetuarPagamento(true); }).find("AutoEfetuarPagamento"), std::string::npos);
    EXPECT_FALSE(tef.MultiplosCartoes());
}

TEST_F(Componente, EventosExigidosAoInicializar) {
    THostTEF host(tef);
    tef.OnAguardaResp = nullptr;
    // Only the library provider needs the wait event.
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpCliSiTef); }), "Evento \"OnAguardaResp\" não programado");
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpBanese); }), "");
    EXPECT_TRUE(tef.Inicializado(gpBanese));
    tef.DesInicializar(gpBanese);
    tef.OnInfoECF = nullptr;
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpBanese); }), "Evento \"OnInfoECF\" não programado");
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpPayGoWeb); }), "Evento \"OnInfoECF\" não programado");
}

TEST_F(Componente, InicializarTodosJuntaOsErros) {
    THostTEF host(tef);
    tef.TEFBanese().Habilitado = true;
    tef.TEFCappta().Habilitado = true;
    tef.TEFCappta().PathDLL = pasta + "/sem-biblioteca";
    const std::string erro = Erro([&] { tef.Inicializar(); });
    EXPECT_NE(erro.find("Cappta.Gp.Api.Com.dll"), std::string::npos) << erro;
    EXPECT_TRUE(tef.TEFBanese().Inicializado());
    EXPECT_FALSE(tef.TEFCappta().Inicializado());
}

TEST_F(Componente, RespostasDoECF) {
    THostTEF host(tef);
    std::string estado, subtotal, apagar;
    tef.OnInfoECF = [&](TREZoTEFDInfoECF op, std::string& r) {
        r = op == ineEstadoECF ? estado : op == ineSubTotal ? subtotal : apagar;
    };
    estado = "livre";
    EXPECT_EQ(tef.EstadoECF(), 'L');
    estado = "X";
    const std::string letras = Erro([&] { tef.EstadoECF(); });
    for (const char* l : {"\"L\" = Livre", "\"V\" = Venda", "\"P\" - Pagamento", "\"N\" - Recebimento Não Fiscal",
                          "\"O\" - Outro"})
        EXPECT_NE(letras.find(l), std::string::npos) << l;

    subtotal = apagar = "abc";
    EXPECT_EQ(Erro([&] { tef.InfoECFAsDouble(ineSubTotal, -98787158); }),
              "Erro na conversão do Valor Retornado de: OnInfoECF( ineSubTotal)");
    EXPECT_EQ(tef.InfoECFAsDouble(ineTotalAPagar, 0), 0);
    subtotal = "1234,565";
    EXPECT_DOUBLE_EQ(tef.InfoECFAsDouble(ineSubTotal), 1234.57);
    subtotal = "12.5";
    EXPECT_DOUBLE_EQ(tef.InfoECFAsDouble(ineSubTotal), 12.5);

    // A host that keeps answering nothing is asked a few times, then it is a printer error.
    int perguntas = 0;
    tef.OnInfoECF = [&](TREZoTEFDInfoECF, std::string&) { ++perguntas; };
    try {
        tef.EstadoECF();
        FAIL();
    } catch (const EREZoTEFDECF& e) {
        EXPECT_EQ(e.Message(), "Sem resposta de \"OnInfoECF( ineEstadoECF )\"");
    }
    EXPECT_EQ(perguntas, TentativasTEF);

    // A printer command not handled, or a missing payment event.
    tef.OnComandaECF = [](TREZoTEFDOperacaoECF, TREZoTEFDResp&, int&) {};
    EXPECT_EQ(Erro([&] { tef.ComandarECF(opeFechaCupom); }), "Operação [opeFechaCupom] não tratada em \"OnComandaECF\"");
    tef.OnComandaECFPagamento = nullptr;
    EXPECT_EQ(Erro([&] { tef.ECFPagamento("01", 10); }), "\"OnComandaECFPagamento\" não tratada");
}

TEST_F(Componente, ValorDoPagamentoContraOSaldo) {
    THostTEF host(tef);
    host.Estado = "V";
    host.SubTotal = 50.00;
    TREZoTEFDClass& p = tef.Provedor(gpTefDial);
    const std::string limite = "Operação TEF deve ser limitada ao Saldo restante a Pagar";
    struct {
        double troco, valor;
        std::string erro;
    } casos[] = {
        {0, 50.00, ""},
        {0, 50.01, limite},
        {0, 0, "Valor inválido"},
        {0, -5, "Valor inválido"},
        {10, 60.00, ""},
        {10, 60.01, ""},
        {10, 60.02, "Operação TEF permite Troco Máximo de R$ " + rtl::FormatFloat("0.00", 10.0)},
    };
    for (const auto& c : casos) {
        tef.TrocoMaximo = c.troco;
        EXPECT_EQ(Erro([&] { p.ValidarValorPagamento(c.valor); }), c.erro) << c.troco << " " << c.valor;
    }
    tef.TrocoMaximo = 0;

    // An approved card not yet registered lowers what is left to pay.
    Pendente("01", 20);
    EXPECT_EQ(Erro([&] { p.ValidarValorPagamento(30.01); }), limite);
    EXPECT_EQ(Erro([&] { p.ValidarValorPagamento(30.00); }), "");

    // With a card limit, the last card allowed must pay the whole rest.
    tef.RespostasPendentes().Clear();
    host.SubTotal = 100;
    tef.SetMultiplosCartoes(true);
    tef.SetNumeroMaximoCartoes(2);
    Pendente("01", 20);
    EXPECT_EQ(Erro([&] { p.ValidarValorPagamento(10); }),
              "Multiplos Cartões Limitado a 2 operações.\r\nEsta Operação TEF deve ser igual ao Saldo a Pagar");
    EXPECT_EQ(Erro([&] { p.ValidarValorPagamento(80); }), "");
    Pendente("01", 30);
    EXPECT_EQ(Erro([&] { p.ValidarValorPagamento(0.01); }), "Multiplos Cartões Limitado a 2 operações.");

    host.Estado = "L";
    EXPECT_EQ(Erro([&] { p.ValidarValorPagamento(1); }),
              "ECF deve estar em Estado de \"Venda\", \"Pagamento\" ou \"Não Fiscal\"");
}

TEST_F(Componente, MensagemFicaOTempoMinimo) {
    THostTEF host(tef);
    tef.DoExibeMsg(opmExibirMsgOperador, "APROVADA", true);
    // The customer's display has a clock of its own.
    tef.DoExibeMsg(opmExibirMsgCliente, "RETIRE O CARTAO");
    EXPECT_EQ(dormido, 0);
    tef.DoExibeMsg(opmExibirMsgOperador, "");
    EXPECT_GE(dormido, 5000);
    EXPECT_LT(dormido, 5000 + tef.EsperaSleep() + 1);
    // Once cleared, the next message does not wait.
    dormido = 0;
    tef.DoExibeMsg(opmExibirMsgOperador, "OUTRA");
    EXPECT_EQ(dormido, 0);
}

TEST_F(Componente, GruposPelaOrdemDoPagamento) {
    Pendente("01", 10, 2);
    Pendente("02", 20, 0);
    Pendente("01", 5, 2);
    Pendente("03", 30, 1);
    TREZoTEFDArrayGrupoRespostasPendentes g;
    tef.AgruparRespostasPendentes(g);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].IndiceFPG_ECF, "02");
    EXPECT_EQ(g[1].IndiceFPG_ECF, "03");
    EXPECT_EQ(g[2].IndiceFPG_ECF, "01");
    EXPECT_DOUBLE_EQ(g[2].Total, 15);
}

TEST_F(Componente, FinalizarCupomRegistraOsPagamentosEmOrdem) {
    THostTEF host(tef);
    host.Estado = "P";
    host.SubTotal = 100;
    tef.CHQEmGerencial = true;
    Pendente("01", 40);
    Pendente("03", 25, 0, "CHQ");
    Pendente("02", 35);
    tef.FinalizarCupom();
    TREZoTEFDRespostasPendentes& p = tef.RespostasPendentes();
    EXPECT_EQ(p.Objects(0).OrdemPagamento(), 1);
    EXPECT_EQ(p.Objects(1).OrdemPagamento(), 999);
    EXPECT_EQ(p.Objects(2).OrdemPagamento(), 2);
    // The order is kept in the stored reply too.
    EXPECT_EQ(p.Objects(2).Conteudo().LeInformacao(899, 3).AsInteger(), 2);

    std::vector<std::string> pagamentos;
    for (const std::string& c : host.Chamadas)
        if (c.starts_with("Pagamento") || c.starts_with("ECF opeFechaCupom")) pagamentos.push_back(c);
    const std::vector<std::string> esperado = {"Pagamento 01 " + rtl::FormatFloat("0.00", 40.0),
                                               "Pagamento 03 " + rtl::FormatFloat("0.00", 25.0),
                                               "Pagamento 02 " + rtl::FormatFloat("0.00", 35.0), "ECF opeFechaCupom"};
    EXPECT_EQ(pagamentos, esperado);
    EXPECT_EQ(host.Estado, "L");
    EXPECT_EQ(host.Chamadas.back(), "Bloqueia NAO");
}

TEST_F(Componente, FinalizarCupomSemFimCancelaOCupom) {
    THostTEF host(tef);
    // A host that stays in payment whatever it is told.
    tef.OnComandaECF = [&](TREZoTEFDOperacaoECF op, TREZoTEFDResp&, int& r) {
        host.Chamadas.push_back(std::string("ECF ") + NomeOperacaoECF(op));
        r = 1;
    };
    host.Estado = "P";
    host.SubTotal = 0;
    host.RespostaPadrao = TEFmrNo;
    Pendente("01", 40, 1);
    tef.FinalizarCupom();
    EXPECT_EQ(host.Mensagens.back(), "Erro na impressão.\r\nDeseja tentar novamente ?");
    EXPECT_EQ(host.Contar("ECF opeCancelaCupom"), 1);
    // The cards of the abandoned sale were undone: nothing stays pending.
    EXPECT_EQ(tef.RespostasPendentes().Count(), 0);
}

}  // namespace
