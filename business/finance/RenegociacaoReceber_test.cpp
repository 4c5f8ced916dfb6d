#include "business/finance/RenegociacaoReceberDados.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "business/finance/FinanceiroTeste.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

// Titles of the debtor 501 valued on 30/06/2026.
class Renegociacao : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Limpar();
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
        dm = teste::NovoModulo<TDMRenegociacaoReceber>(*bd);
        dm->FConcederDesconto = false;
        dm->FCobrarComissaoCliente = true;
    }
    void TearDown() override {
        dm.reset();
        Limpar();
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    void Limpar() {
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RENEGOCIACAO_RECEBER", "delete from RECEBER",
                       "delete from SITUACAO_RECEBER"});
    }
    // A title of 501 due Dias days from the renegotiation date.
    void Titulo(const std::string& numdoc, double valor, int dias, int carencia = 0, double multaRegistrada = 0,
                double promocional = 0, int situacao = 0) {
        char sql[512];
        std::snprintf(sql, sizeof sql,
                      "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
                      "CARENCIA, VALOR_MULTA, PROMOCIONAL, SITUACAO, FORMAPAGTO) values ('%s', 501, '2026-05-01', "
                      "dateadd(%d day to date '2026-06-30'), %.2f, 2, 3, %d, %.2f, %.2f, %d, 5)",
                      numdoc.c_str(), dias, valor, carencia, multaRegistrada, promocional, situacao);
        Executar(*bd, {sql});
    }
    void Nova() {
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(rtl::EncodeDate(2026, 6, 30));
        dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(501);
    }
    db::TField& T(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    db::TField& P(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }
    std::string Parcelas() {
        return Texto("select list(NUMDOC || ':' || VALOR || ':' || coalesce(VALORREC, 0), ' ') from "
                     "(select * from RECEBER where NUMDOC starting with 'RN' order by NUMDOC)");
    }
    std::string Recebimentos() {
        return Texto("select list(NUMDOC || '#' || NUMREC || ':' || VALORREC || ':' || DATAREC || ':' || CONTA, ' ') "
                     "from (select * from RECEBIMENTOS order by NUMDOC, NUMREC)");
    }
    void Gerar(int parcelas) {
        dm->GerarParcelas(5, parcelas, "", "", "RENEGOCIAÇÃO", 30, rtl::EncodeDate(2026, 7, 30));
    }
    TUsuario usuarioAntes;
    teste::TModulo<TDMRenegociacaoReceber> dm;
};

// Each title valued on the renegotiation's date: the fine once and on the
// face amount after the grace, interest for every day late once the grace
// is exceeded, the promotional discount only until the grace ends.
TEST_F(Renegociacao, TitlesAreValuedOnTheRenegotiationDate) {
    struct Caso {
        const char* numdoc;
        int dias, carencia;
        double multaRegistrada, promocional;
        const char* esperado;   // fine;interest;renegotiated
    } casos[] = {
        {"NO-DIA", 0, 0, 0, 5, "0;0;95"},             // on the due date: the promotional discount
        {"CARENCIA5", -5, 10, 0, 5, "0;0;95"},        // five days late within ten days of grace
        {"CARENCIA11", -11, 10, 0, 5, "2;1,1;103,1"}, // beyond it: fine on VALOR, eleven days of interest
        {"MULTA-JA", -11, 0, 1, 0, "0;1,11;102,11"},  // a fine recorded is not charged again
    };
    for (const Caso& c : casos) Titulo(c.numdoc, 100, c.dias, c.carencia, c.multaRegistrada, c.promocional);
    Nova();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numdoc);
        dm->AdicionarTitulo(c.numdoc);
        ASSERT_TRUE(dm->TabelaDetalhe.Locate("NUMDOC_RECEBER", rtl::Variant(std::string(c.numdoc))));
        const std::string valores = rtl::Format("%s;%s;%s", {T("VALOR_MULTA").AsString(), T("VALOR_JUROS").AsString(),
                                                            T("VALOR_RENEGOCIADO").AsString()});
        EXPECT_EQ(valores, c.esperado);
    }
    EXPECT_EQ(P("VALOR_TOTAL").AsCurrency(), Currency::FromDouble(95 + 95 + 103.1 + 102.11));

    // Early payment with the discount granted: none on the due date, the
    // monthly rate back for each day before it.
    Titulo("ANTES", 100, 10);
    dm->FConcederDesconto = true;
    dm->AdicionarTitulo("ANTES");
    EXPECT_EQ(T("VALOR_DESCONTO").AsCurrency(), Currency(1));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(99));

    // A fine changed adjusts the renegotiated value; one typed by hand stays.
    dm->TabelaDetalhe.Edit();
    T("VALOR_MULTA").SetAsCurrency(Currency(3));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(102));
    T("VALOR_RENEGOCIADO").SetAsCurrency(Currency(90));
    T("VALOR_JUROS").SetAsCurrency(Currency(4));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(90));
    dm->TabelaDetalhe.Post();

    // Unknown and settled numbers are refused; the row stays to be typed.
    Titulo("QUITADO", 100, 0, 0, 0, 0, 1);
    for (const char* n : {"NADA", "QUITADO"}) {
        dm->TabelaDetalhe.Append();
        EXPECT_EQ(Erro([&] { T("NUMDOC_RECEBER").SetAsString(n); }),
                  rtl::Format("Docto. Nº '%s' não encontrado", {std::string(n)}));
        dm->TabelaDetalhe.Cancel();
    }
    dm->Desistir();
}

// The limit takes the oldest titles first, the last one for what is left of
// it, and the search stops there.
TEST_F(Renegociacao, TheLimitTakesTheOldestTitlesFirst) {
    Titulo("L1", 100, 0);
    Titulo("L2", 80, 5);
    Titulo("L3", 50, 10);
    Nova();
    dm->AdicionarTitulos(0, false, Currency(150), 0, 0, 0, 0);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("NUMDOC_RECEBER", rtl::Variant(std::string("L2"))));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(50));
    EXPECT_EQ(P("VALOR_TOTAL").AsCurrency(), Currency(150));
    EXPECT_EQ(Erro([&] { dm->AdicionarTitulos(0, false, Currency(), rtl::EncodeDate(2030, 1, 1), 0, 0, 0); }),
              "Nenhum registro selecionado");
    P("PESSOA").Clear();
    EXPECT_EQ(Erro([&] { dm->AdicionarTitulos(0, false, Currency(), 0, 0, 0, 0); }),
              "Valor do campo 'Devedor' não pode ser nulo");
    dm->Desistir();
}

// 100,00 in three gives 33,34, 33,33, 33,33 as receivables RN.../01 to /03;
// the titles are taken by the database and settled; regenerated as four,
// the receipts above an instalment move on with their own date and account.
TEST_F(Renegociacao, InstalmentsBecomeReceivablesAndReceiptsMove) {
    Titulo("A1", 60, 0);
    Titulo("A2", 40, 0);
    Nova();
    dm->AdicionarTitulos(0, false, Currency(), 0, 0, 0, 0);
    Gerar(3);
    ASSERT_TRUE(dm->Gravar());
    const int n = P("NUMERO").AsInteger();
    const std::string rn = rtl::Format("RN%5.5d/", {n});
    EXPECT_EQ(Parcelas(), rn + "01:33.3400:0.0000 " + rn + "02:33.3300:0.0000 " + rn + "03:33.3300:0.0000");
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || VALOR_RENEGOCIADO || ':' || SITUACAO, ' ') from "
                    "(select * from RECEBER where NUMDOC starting with 'A' order by NUMDOC)"),
              "A1:60.0000:1 A2:40.0000:1");
    EXPECT_EQ(Texto(rtl::Format("select HISTORICO || '|' || DATAVENCTO from RECEBER where NUMDOC = '%s03'", {rn})),
              rtl::Format("RENEGOCIAÇÃO Nº  %5.5d, PARC. 3/3|2026-09-28", {n}));
    EXPECT_EQ(Texto(rtl::Format("select QTD_PARCELAS from RENEGOCIACAO_RECEBER where NUMERO = %d", {n})), "3");
    EXPECT_EQ(Texto(rtl::Format("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and "
                                "JUSTIFICATIVA = 'Renegociação nº %d'", {n})),
              "3");

    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s01', 1, '2026-07-10', 33.34, 1, 77)", {rn}).c_str(),
                   rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s02', 1, '2026-07-20', 20, 1, 99999)", {rn}).c_str()});
    dm->Atualizar();
    dm->Alterar();
    Gerar(4);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Parcelas(), rn + "01:25.0000:25.0000 " + rn + "02:25.0000:25.0000 " + rn + "03:25.0000:3.3400 " + rn +
                              "04:25.0000:0.0000");
    EXPECT_EQ(Recebimentos(), rn + "01#1:25.0000:2026-07-10:77 " + rn + "02#1:20.0000:2026-07-20:99999 " + rn +
                                  "02#2:5.0000:2026-07-10:77 " + rn + "03#1:3.3400:2026-07-10:77");

    // Back to three: the fourth goes without a question (nothing received).
    dm->Alterar();
    Gerar(3);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from RECEBER where NUMDOC starting with 'RN'"), "3");
}

// An instalment lowered below what was received on it, with nothing after it
// to take the rest: the receipt is cut and the warning gives the amount.
TEST_F(Renegociacao, ReceiptsWithNowhereToGoAreReported) {
    Titulo("B1", 100, 0);
    Nova();
    dm->AdicionarTitulo("B1");
    Gerar(2);
    ASSERT_TRUE(dm->Gravar());
    const std::string rn = rtl::Format("RN%5.5d/", {P("NUMERO").AsInteger()});
    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s02', 1, '2026-07-10', 50, 1, 99999)", {rn}).c_str()});
    dm->Atualizar();
    dm->Alterar();
    for (auto [parcela, valor] : {std::pair{1, 80}, std::pair{2, 20}}) {
        ASSERT_TRUE(dm->dstParcelamento.Locate("PARCELA", rtl::Variant(parcela)));
        dm->dstParcelamento.Edit();
        dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency(valor));
        dm->dstParcelamento.Post();
    }
    dialogs->ExpectMessage("R$ 30,00 em recebimentos foram excluídos.", ui::mrOk);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Recebimentos(), rn + "02#1:20.0000:2026-07-10:99999");

    // Two instalments again from three: the third has receipts, so it asks.
    dm->Alterar();
    Gerar(3);
    ASSERT_TRUE(dm->Gravar());
    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s03', 1, '2026-07-11', 10, 1, 99999)", {rn}).c_str()});
    dm->Alterar();
    dialogs->ExpectMessage("Há R$ 10,00 em recebimentos para esta parcela.", ui::mrNo);
    Gerar(2);
    EXPECT_EQ(dm->dstParcelamento.RecordCount(), 3) << "a no stops the generation there";
    dm->Desistir();
}

// Bad input saves nothing: instalments that do not add up, a count below one.
// A renegotiation with receipts cannot be deleted; one without takes its
// receivables along and gives the titles their amounts back.
TEST_F(Renegociacao, BadInputAndDeletion) {
    Titulo("C1", 100, 0);
    Nova();
    dm->AdicionarTitulo("C1");
    EXPECT_EQ(Erro([&] { Gerar(0); }), "Quantidade de parcelas inválida");
    Gerar(2);
    dm->dstParcelamento.Edit();
    dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency(49));
    dm->dstParcelamento.Post();
    EXPECT_EQ(Erro([&] { dm->Gravar(); }),
              "Valor total do parcelamento é diferente do valor total renegociado\r\rValor das parcelas: 99,00\r"
              "Valor renegociado: 100,00");
    EXPECT_EQ(Texto("select count(*) from RENEGOCIACAO_RECEBER"), "0");
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));
    Gerar(2);
    ASSERT_TRUE(dm->Gravar());
    const std::string rn = rtl::Format("RN%5.5d/", {P("NUMERO").AsInteger()});

    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s01', 1, '2026-07-10', 5, 1, 99999)", {rn}).c_str()});
    EXPECT_EQ(Erro([&] { dm->Excluir(); }),
              "Renegociação com recebimentos lançados não pode ser excluída. Exclua os recebimentos antes.");
    Executar(*bd, {"delete from RECEBIMENTOS"});
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from RECEBER where NUMDOC starting with 'RN'"), "0");
    EXPECT_EQ(Texto("select VALOR_RENEGOCIADO || ':' || SITUACAO from RECEBER where NUMDOC = 'C1'"), "0.0000:0");
}

}  // namespace
