#include "business/finance/CaixaOperador.h"

#include <gtest/gtest.h>

#include <optional>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ManutencaoContaDados.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "common/Usuario.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;

namespace {

// Operator 7 at the counter today, the session on the shop's clock.
class CaixaOperador : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        teste::TesteFinanceiro::SetUp();
        relogio.emplace(*bd);
        antes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Nome = "ANA DE SOUZA LIMA";
        Usuario.Master = 0;
        teste::Executar(*bd, {"delete from CAIXA", "delete from CAIXA_INDIVIDUAL", "delete from MOVCONTAS",
                              "delete from CAIXA_OPERADOR_LANCTOS",
                              "delete from CONFIGURACAO where NOME = 'resumo_diario.mostrar_entradas'"});
    }
    void TearDown() override {
        // The day's sales and receipt leave the client's balance as it was.
        teste::Executar(*bd, {"delete from RECEBIMENTOS where NUMDOC = 'OP-1'", "delete from RECEBER where NUMDOC = 'OP-1'",
                              "delete from VENDAS where NUMERO between 9701 and 9709"});
        Usuario = antes;
        relogio.reset();
        teste::TesteFinanceiro::TearDown();
    }
    static std::string Linhas(const std::vector<std::string>& l) {
        std::string r;
        for (const auto& x : l) r += x + "\n";
        return r;
    }
    TUsuario antes;
    std::optional<teste::TSessaoNoRelogioDaLoja> relogio;
};

// A withdrawal of 1234,5 with a long description: stored cut to 65, its
// receipt with the two sides of the value line on one 55-column line.
TEST_F(CaixaOperador, WithdrawalAndItsReceipt) {
    const std::string longa(80, 'X');
    TLancamentoCaixa l{"", "RETIRADA", "ECF", "", longa, rtl::Currency::FromDouble(1234.5), 7};
    const int n = LancarSangria(l, bd);
    EXPECT_EQ(teste::Valor(*bd, "select coalesce(CONTA_CREDITO, 0) || '/' || CONTA_DEBITO || '/' || char_length(HISTORICO) "
                                "|| '/' || TIPOLANCTO || '/' || RESPONSAVEL || '/' || iif(DATA = DIA_LOJA(), 'HOJE', 'ERRO') || '/' || "
                                "coalesce(CENTRO_CUSTO, 'nulo') from MOVCONTAS where NUMLANCTO = " + std::to_string(n)),
              "0/99999/65/LD/7/HOJE/nulo");
    l.Valor = rtl::Currency(10);
    const int s = LancarSuprimento(l, bd);
    EXPECT_EQ(teste::Valor(*bd, "select CONTA_CREDITO || '/' || coalesce(CONTA_DEBITO, 0) from MOVCONTAS where NUMLANCTO = " +
                                    std::to_string(s)),
              "99999/0");

    const auto m = LinhasSuprimentoSangria(false, rtl::Currency::FromDouble(1234.5), longa, false, bd);
    const std::string t = Linhas(m);
    const std::string valor = "(-) Saída do Caixa" + std::string(55 - 18 - 18, ' ') + "Valor: R$ 1.234,50";
    EXPECT_NE(t.find("\n<c>" + valor + "\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\n(=) TOTAL R$" + std::string(55 - 12 - 8, ' ') + "1.234,50\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nHistórico: " + longa + "\n"), std::string::npos) << "printed whole";
    EXPECT_NE(t.find("<n><e><ce>SANGRIA</ce></e></n>"), std::string::npos) << t;
    EXPECT_NE(t.find("     00007-ANA\n"), std::string::npos) << "the name's first word: " << t;

    const std::string plano = Linhas(LinhasSuprimentoSangria(true, rtl::Currency(10), "TROCO", true, bd));
    EXPECT_EQ(plano.find('<'), std::string::npos) << plano;
    EXPECT_NE(plano.find("\n(+) Entrada no Caixa" + std::string(48 - 20 - 15, ' ') + "Valor: R$ 10,00\n"),
              std::string::npos)
        << plano;
    EXPECT_NE(plano.find(std::string(19, ' ') + "SUPRIMENTO"), std::string::npos) << plano;
}

TEST(AlinharExtremos, SidesAndCut) {
    EXPECT_EQ(AlinharExtremos(" A |B ", 6), "A    B");
    EXPECT_EQ(AlinharExtremos("Saída|1", 7), "Saída 1") << "letters, not bytes";
    EXPECT_EQ(AlinharExtremos("ABCDEF|GH", 6), "ABCDEF");
    EXPECT_EQ(AlinharExtremos("SEM BARRA", 12), "SEM BARRA   ");
}

// A day of the operator: two cash sales by methods 1 and 3, a term sale, a
// down payment, a receipt and a withdrawal; another operator's sale.
TEST_F(CaixaOperador, MovementReport) {
    teste::Executar(*bd, {
        "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (1, 'DINHEIRO') matching (CODIGO)",
        "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (3, 'CARTAO') matching (CODIGO)",
        "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (5, 'CREDIARIO') matching (CODIGO)",
        "delete from VENDAS where NUMERO between 9701 and 9709",
        "delete from RECEBER where NUMDOC = 'OP-1'",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9701, 'V', DIA_LOJA(), 501, 7)",
        "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, VALOR_TROCO, CONTA) values "
        "(9701, 1, 'VV', 1, 60, 10, 99999)",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9702, 'V', DIA_LOJA(), 501, 7)",
        "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA) values "
        "(9702, 1, 'VV', 3, 30, 99999)",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9703, 'V', DIA_LOJA(), 501, 7)",
        "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA) values "
        "(9703, 1, 'EN', 1, 20, 99999)",
        "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (9703, 1, DIA_LOJA() + 30, "
        "80, 5)",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9704, 'V', DIA_LOJA(), 501, 8)",
        "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA) values "
        "(9704, 1, 'VV', 1, 999, 99999)",
        "insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR) values ('OP-1', 501, DIA_LOJA(), 40)",
        "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, RESPONSAVEL) values "
        "('OP-1', 1, DIA_LOJA(), 40, 1, 99999, 7)"});
    LancarSangria({"", "RETIRADA", "ECF", "", "SANGRIA", rtl::Currency(25), 7}, bd);

    std::string t = Linhas(MontarMovimentoCaixa(true, false, 0, bd));
    const auto pos = [&t](const std::string& s) { return t.find(s); };
    EXPECT_NE(pos("OPERADOR: 00007-ANA DE SOUZA LIMA\n"), std::string::npos) << t;
    EXPECT_NE(pos("DATA: " + rtl::DateToStr(teste::DiaDaLojaDoTeste()) + "\n"), std::string::npos) << "the shop's day: " << t;
    EXPECT_NE(pos(std::string(18, ' ') + "CAIXA ABERTO"), std::string::npos) << t;
    // Cash sales: what stayed of each method (the down payment with them).
    EXPECT_NE(pos("VENDAS À VISTA" + std::string(48 - 14 - 6, ' ') + "100,00\n"), std::string::npos) << t;
    EXPECT_NE(pos("     DINHEIRO" + std::string(43 - 8 - 5, ' ') + "70,00\n"), std::string::npos) << t;
    EXPECT_NE(pos("     CARTAO" + std::string(43 - 6 - 5, ' ') + "30,00\n"), std::string::npos) << t;
    EXPECT_EQ(pos("ENTRADAS"), std::string::npos) << t;
    EXPECT_NE(pos("VENDAS A PRAZO"), std::string::npos) << t;
    EXPECT_NE(pos("RECEBIMENTOS"), std::string::npos) << t;
    EXPECT_NE(pos("     RETIRADA"), std::string::npos) << t;
    EXPECT_LT(pos("VENDAS À VISTA"), pos("VENDAS A PRAZO"));
    EXPECT_LT(pos("VENDAS A PRAZO"), pos("RECEBIMENTOS"));
    EXPECT_LT(pos("RECEBIMENTOS"), pos("OUTROS DÉBITOS"));
    // 100 + 40 - 25; the term sale changes nothing.
    EXPECT_NE(pos("SALDO R$" + std::string(48 - 8 - 6, ' ') + "115,00\n"), std::string::npos) << t;
    EXPECT_EQ(pos("999"), std::string::npos) << "another operator's sale";

    // Down payments apart; markup lines of 55 columns.
    teste::Executar(*bd, {"insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('resumo_diario.mostrar_entradas', 1, "
                          "'1')"});
    t = Linhas(MontarMovimentoCaixa(false, true, 0, bd));
    EXPECT_NE(pos("<n><e><ce>MOVIMENTO DO CAIXA</ce></e></n>"), std::string::npos) << t;
    EXPECT_NE(pos("<c><n>VENDAS À VISTA" + std::string(55 - 14 - 5, ' ') + "80,00</n>\n"), std::string::npos) << t;
    EXPECT_NE(pos("<c><n>ENTRADAS" + std::string(55 - 8 - 5, ' ') + "20,00</n>\n"), std::string::npos) << t;
    rtl::teste::GuardarAmostra("caixa", "movimento-caixa.txt", t);

    // A day without anything: the state, one blank line, a zero balance.
    t = Linhas(MontarMovimentoCaixa(true, false, rtl::EncodeDate(2020, 1, 2), bd));
    EXPECT_NE(pos("DATA: 02/01/2020\n"), std::string::npos) << t;
    EXPECT_NE(pos("CAIXA ABERTO" + std::string(18, ' ') + "\n" + std::string(48, '-') + "\n \nSALDO R$"),
              std::string::npos)
        << t;
}

// A day of cash, card and PIX sales on the methods as the database ships
// them (cards and PIX without an account): each is listed by its method and
// counted in the SALDO; a PIX charge still unpaid is not, nor a row moved to
// another operator.
TEST_F(CaixaOperador, EveryTakingIsListedByItsMethodWhateverItsAccount) {
    ASSERT_EQ(teste::Valor(*bd, "select count(*) from FORMA_PAGAMENTO where CODIGO in (4, 7, 8) and CONTA is null"),
              "3");
    std::vector<std::string> comandos = {"delete from VENDAS where NUMERO between 9701 and 9709"};
    const struct {
        int numero, forma, pix;
        const char *recebido, *troco, *conta;
    } linhas[] = {{9701, 1, 0, "50", "5", "99999"}, {9702, 4, 0, "120", "0", "null"}, {9703, 7, 0, "30", "0", "null"},
                  {9704, 8, 2, "42.50", "0", "null"}, {9705, 8, 1, "77", "0", "null"}};
    for (const auto& l : linhas) {
        comandos.push_back(rtl::Format("insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, %d, 'V', "
                                       "DIA_LOJA(), 501, 7)",
                                       {l.numero}));
        comandos.push_back(rtl::Format("insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, "
                                       "VALOR_TROCO, CONTA, PIX_SITUACAO) values (%d, 1, 'VV', %d, %s, %s, %s, %d)",
                                       {l.numero, l.forma, l.recebido, l.troco, l.conta, l.pix}));
    }
    teste::Executar(*bd, comandos);
    const std::string t = Linhas(MontarMovimentoCaixa(true, false, 0, bd));
    const auto linha = [](const std::string& nome, const std::string& valor) {
        return "     " + nome + std::string(static_cast<size_t>(43 - rtl::Length(nome) - rtl::Length(valor)), ' ') +
               valor + "\n";
    };
    for (const auto& [nome, valor] : {std::pair<std::string, std::string>{"DINHEIRO", "45,00"},
                                      {"CARTÃO DE CRÉDITO", "120,00"},
                                      {"CARTÃO DE DÉBITO", "30,00"},
                                      {"PIX", "42,50"}})
        EXPECT_NE(t.find(linha(nome, valor)), std::string::npos) << nome << "\n" << t;
    EXPECT_NE(t.find("VENDAS À VISTA" + std::string(48 - 14 - 6, ' ') + "237,50\n"), std::string::npos) << t;
    EXPECT_NE(t.find("SALDO R$" + std::string(48 - 8 - 6, ' ') + "237,50\n"), std::string::npos) << t;
    // Moved to another operator: booked back on the day, gone from this report.
    teste::Executar(*bd, {"update VENDA_AVISTA set RESPONSAVEL = 8 where NUMERO = 9703"});
    const std::string depois = Linhas(MontarMovimentoCaixa(true, false, 0, bd));
    EXPECT_EQ(depois.find("CARTÃO DE DÉBITO"), std::string::npos) << depois;
    EXPECT_NE(depois.find("SALDO R$" + std::string(48 - 8 - 6, ' ') + "207,50\n"), std::string::npos) << depois;
}

// One method with and without an account on one day: a debit card sale of
// 30,00 taken while the method had no account, then the method given its
// bank account and a second sale of 30,00, and a cash sale of 30,00 beside
// them: the card's line is both sales, and the balance every taking.
TEST_F(CaixaOperador, AMethodWithAndWithoutAnAccountOnOneDayIsOneLineOfBoth) {
    teste::Executar(*bd, {"delete from VENDAS where NUMERO between 9701 and 9709",
                          "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values "
                          "(9711, 1, 'B', '9711-0', 'CONTA DO CARTAO') matching (CODIGO)"});
    const struct {
        int numero, forma;
        const char* conta;
    } vendas[] = {{9706, 7, "null"}, {9707, 7, "9711"}, {9708, 1, "99999"}};
    for (const auto& v : vendas)
        teste::Executar(*bd, {rtl::Format("insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, %d, "
                                          "'V', DIA_LOJA(), 501, 7)",
                                          {v.numero}),
                              rtl::Format("insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, "
                                          "VALOR_RECEBIDO, VALOR_TROCO, CONTA, PIX_SITUACAO) values (%d, 1, 'VV', %d, "
                                          "30, 0, %s, 0)",
                                          {v.numero, v.forma, v.conta})});
    const std::string t = Linhas(MontarMovimentoCaixa(true, false, 0, bd));
    const std::string debito = "     CARTÃO DE DÉBITO" + std::string(43 - 16 - 5, ' ') + "60,00\n";
    EXPECT_NE(t.find(debito), std::string::npos) << t;
    EXPECT_EQ(t.find("CARTÃO DE DÉBITO", t.find("CARTÃO DE DÉBITO") + 1), std::string::npos) << "one line: " << t;
    EXPECT_NE(t.find("VENDAS À VISTA" + std::string(48 - 14 - 5, ' ') + "90,00\n"), std::string::npos) << t;
    EXPECT_NE(t.find("SALDO R$" + std::string(48 - 8 - 5, ' ') + "90,00\n"), std::string::npos) << t;
    teste::Executar(*bd, {"delete from VENDAS where NUMERO between 9701 and 9709", "delete from CONTAS where CODIGO = 9711"});
}

// The report of a day is what was booked that day: printed on the day and
// again the next day, after the day's receipt and supply were undone and
// its term sale and withdrawal changed, it is the same; the undoing is the
// next day's.
TEST_F(CaixaOperador, TheReportOfADayPrintedAgainTheNextDayIsTheSame) {
    teste::Executar(*bd, {
        "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (1, 'DINHEIRO') matching (CODIGO)",
        "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (5, 'CREDIARIO') matching (CODIGO)",
        "delete from VENDAS where NUMERO between 9701 and 9709",
        "delete from RECEBER where NUMDOC = 'OP-1'",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9705, 'V', DIA_LOJA(), 501, 7)",
        "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (9705, 1, DIA_LOJA() + 30, "
        "80, 5)",
        "insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR) values ('OP-1', 501, DIA_LOJA(), 40)",
        "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, RESPONSAVEL) values "
        "('OP-1', 1, DIA_LOJA(), 40, 1, 99999, 7)"});
    const int suprimento = LancarSuprimento({"", "TROCO", "ECF", "", "SUPRIMENTO", rtl::Currency(15), 7}, bd);
    const int sangria = LancarSangria({"", "RETIRADA", "ECF", "", "SANGRIA", rtl::Currency(25), 7}, bd);
    // The report without its last line, the instant it was printed.
    const auto relatorio = [&](rtl::TDateTime dia) {
        std::vector<std::string> l = MontarMovimentoCaixa(true, false, dia, bd);
        if (l.size() >= 2) l.erase(l.end() - 2);
        return Linhas(l);
    };
    const std::string noDia = relatorio(0);
    ASSERT_NE(noDia.find("RECEBIMENTOS"), std::string::npos) << noDia;
    ASSERT_NE(noDia.find("VENDAS A PRAZO"), std::string::npos) << noDia;
    ASSERT_NE(noDia.find("OUTROS CRÉDITOS" + std::string(48 - 15 - 5, ' ') + "15,00\n"), std::string::npos) << noDia;
    ASSERT_NE(noDia.find("OUTROS DÉBITOS" + std::string(48 - 14 - 6, ' ') + "-25,00\n"), std::string::npos) << noDia;
    const rtl::TDateTime hoje = DiaLoja(bd);

    // The next morning the receipt is undone and the term sale changed: the
    // shop's clock a day ahead, then as it was.
    teste::TRelogioLojaMovido amanha(*bd, AgoraLoja(bd) + 1);
    ASSERT_EQ(DiaLoja(bd), hoje + 1);
    teste::Executar(*bd, {"delete from RECEBIMENTOS where NUMDOC = 'OP-1'",
                          "update PCVENDA set VALOR = 50 where NUMERO = 9705",
                          "delete from MOVCONTAS where NUMLANCTO = " + std::to_string(suprimento),
                          "update MOVCONTAS set VALOR = 5 where NUMLANCTO = " + std::to_string(sangria)});
    EXPECT_EQ(relatorio(hoje), noDia);
    const std::string seguinte = relatorio(0);
    EXPECT_NE(seguinte.find("RECEBIMENTOS" + std::string(48 - 12 - 6, ' ') + "-40,00\n"), std::string::npos)
        << seguinte;
    EXPECT_NE(seguinte.find("VENDAS A PRAZO" + std::string(48 - 14 - 6, ' ') + "-30,00\n"), std::string::npos)
        << seguinte;
    EXPECT_NE(seguinte.find("OUTROS CRÉDITOS" + std::string(48 - 15 - 6, ' ') + "-15,00\n"), std::string::npos)
        << seguinte;
    EXPECT_NE(seguinte.find("OUTROS DÉBITOS" + std::string(48 - 14 - 5, ' ') + "20,00\n"), std::string::npos)
        << seguinte;
    // -40 given back, 15 taken back, 20 less withdrawn.
    EXPECT_NE(seguinte.find("SALDO R$" + std::string(48 - 8 - 6, ' ') + "-35,00\n"), std::string::npos) << seguinte;
}

// Closing twice, reopening a day never closed, and the state on the report.
TEST_F(CaixaOperador, ClosingAndReopeningTheOperatorsDay) {
    TDMManutencaoConta m(bd);
    try {
        ReabrirCaixaOperador(m, bd);
        ADD_FAILURE() << "never closed";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Caixa desse dia ainda não foi fechado");
    }
    dialogs->ExpectMessage("Confirma o fechamento", ui::mrNo, ui::mtConfirmation);
    EXPECT_FALSE(FecharCaixaOperador(m, bd)) << "declined";
    dialogs->ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    EXPECT_TRUE(FecharCaixaOperador(m, bd));
    EXPECT_NE(Linhas(MontarMovimentoCaixa(true, false, 0, bd)).find("CAIXA FECHADO"), std::string::npos);
    try {
        FecharCaixaOperador(m, bd);
        ADD_FAILURE() << "closed twice";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Caixa já está fechado");
    }
    Usuario.ManterCaixa = true;
    dialogs->ExpectMessage("Confirma a reabertura", ui::mrYes, ui::mtConfirmation);
    EXPECT_TRUE(ReabrirCaixaOperador(m, bd));
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}


// Two operators through the evening of one shop's day and the morning of the
// next: at 23:50 in the shop's clock each puts a supply in his drawer; the
// first closes his day at 23:55 and is refused another supply on it, while
// the second still books one at 23:58; at 00:05 the first's new day is open
// and takes his supply. Each report of each day lists its operator's own
// entries, the first's closed day as closed.
TEST_F(CaixaOperador, TwoOperatorsAcrossTheShopsMidnight) {
    const rtl::TDateTime dia = std::floor(double(AgoraLoja(bd)));
    const auto relatorio = [&](int operador, rtl::TDateTime d) {
        const TUsuario eu = Usuario;
        Usuario.Codigo = operador;
        const std::string t = Linhas(MontarMovimentoCaixa(true, false, d, bd));
        Usuario = eu;
        return t;
    };
    const auto creditos = [](const std::string& valor) {
        return "OUTROS CRÉDITOS" + std::string(48 - 15 - rtl::Length(valor), ' ') + valor + "\n";
    };
    // The closed day is opened again for the tests that follow.
    struct TReabrir {
        db::TIBDatabase& bd;
        ~TReabrir() { teste::Executar(bd, {"delete from CAIXA_INDIVIDUAL", "delete from MOVCONTAS"}); }
    } reabrir{*bd};
    TDMManutencaoConta m(bd);
    {
        teste::TRelogioLojaMovido noite(*bd, dia + 23.0 / 24 + 50.0 / 1440);
        LancarSuprimento({"", "TROCO", "ECF", "", "SUPRIMENTO", rtl::Currency(100), 7}, bd);
        LancarSuprimento({"", "TROCO", "ECF", "", "SUPRIMENTO", rtl::Currency(40), 8}, bd);
    }
    {
        teste::TRelogioLojaMovido noite(*bd, dia + 23.0 / 24 + 55.0 / 1440);
        dialogs->ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
        EXPECT_TRUE(FecharCaixaOperador(m, bd));
        try {
            LancarSuprimento({"", "TROCO", "ECF", "", "SUPRIMENTO", rtl::Currency(5), 7}, bd);
            ADD_FAILURE() << "a supply on the closed day";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Movimento do dia já está fechado!"), std::string::npos) << e.what();
        }
    }
    {
        teste::TRelogioLojaMovido noite(*bd, dia + 23.0 / 24 + 58.0 / 1440);
        LancarSuprimento({"", "TROCO", "ECF", "", "SUPRIMENTO", rtl::Currency::FromDouble(2.5), 8}, bd);
    }
    {
        teste::TRelogioLojaMovido manha(*bd, dia + 1 + 5.0 / 1440);
        ASSERT_EQ(DiaLoja(bd), dia + 1);
        LancarSuprimento({"", "TROCO", "ECF", "", "SUPRIMENTO", rtl::Currency(20), 7}, bd);
        const std::string hoje7 = relatorio(7, 0), ontem7 = relatorio(7, dia), ontem8 = relatorio(8, dia),
                          hoje8 = relatorio(8, 0);
        EXPECT_NE(hoje7.find("CAIXA ABERTO"), std::string::npos) << hoje7;
        EXPECT_NE(hoje7.find(creditos("20,00")), std::string::npos) << hoje7;
        EXPECT_NE(ontem7.find("CAIXA FECHADO"), std::string::npos) << ontem7;
        EXPECT_NE(ontem7.find(creditos("100,00")), std::string::npos) << ontem7;
        EXPECT_NE(ontem8.find("CAIXA ABERTO"), std::string::npos) << ontem8;
        EXPECT_NE(ontem8.find(creditos("42,50")), std::string::npos) << ontem8;
        EXPECT_EQ(hoje8.find("OUTROS CRÉDITOS"), std::string::npos) << hoje8;
    }
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

}  // namespace
