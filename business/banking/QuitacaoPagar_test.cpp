#include "business/banking/QuitacaoPagarDados.h"

#include <gtest/gtest.h>

#include <tuple>

#include <latch>
#include <thread>

#include "business/banking/BancoTeste.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "framework/Bloqueios.h"
#include "platform/db/IBSQL.h"
#include "schema/EsquemaTeste.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

constexpr int kCredor = 502;   // "FORNECEDOR DOIS"
const rtl::TDateTime kQuitacao = EncodeDate(2026, 4, 10);

class QuitacaoPagar : public teste::TesteBanco {
protected:
    void SetUp() override {
        TesteBanco::SetUp();
        Executar(*bd, {"delete from FICHA_PESSOA where PESSOA = 502", "delete from CHEQUE_PAGAMENTO", "delete from CHEQUES", "delete from MOVCONTAS",
                       "delete from PAGAMENTOS", "delete from PAGAR",
                       "update or insert into CLIENTES (CODIGO, LIMITE) values (502, 0) matching (CODIGO)"});
        // Three open payables of one creditor, oldest first, and one of
        // a creditor without register.
        Pagar(9001, "NF-1", "2026-04-01", "60", kCredor, "FORNECEDOR DOIS");
        Pagar(9002, "NF-2", "2026-04-05", "50", kCredor, "FORNECEDOR DOIS");
        Pagar(9003, "NF-3", "2026-04-20", "30", kCredor, "FORNECEDOR DOIS");
        dm = new TDMQuitacaoPagar(nullptr, bd);
        dm->SetDataQuitacao(kQuitacao);
        dm->NovaQuitacao();
    }
    void TearDown() override {
        delete dm;
        TesteBanco::TearDown();
    }
    void Pagar(int id, const char* doc, const char* vencimento, const char* valor, int credor, const char* nome) {
        Executar(*bd, {rtl::Format("insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, "
                                   "VALOR, FORNECEDOR, NOME_CREDOR, QUITADO) values (%d, '%s', '2026-03-01', "
                                   "'2026-03-01', '%s', %s, %s, '%s', 'N')",
                                   {id, std::string(doc), std::string(vencimento), std::string(valor),
                                    credor ? std::to_string(credor) : std::string("null"), std::string(nome)})});
    }
    void Adicionar(Currency limite = Currency(), int credor = 0) {
        dm->AdicionarContas("", "", true, true, 1, nullptr, nullptr, credor, limite, 0, "", 0, 0);
    }
    db::TField& S(const char* c) { return *dm->cdsSelecao.FieldByName(c); }
    std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    TDMQuitacaoPagar* dm = nullptr;
};

// A limit of 100 over 60, 50 and 30 takes 60 and 40 and stops; adding
// again skips what is listed and takes no limit.
TEST_F(QuitacaoPagar, AddingWithinALimit) {
    Adicionar(Currency(100));
    ASSERT_EQ(dm->cdsSelecao.RecordCount(), 2);
    ASSERT_TRUE(dm->cdsSelecao.Locate("ID", 9001));
    EXPECT_EQ(S("VALOR_PAGO").AsCurrency(), Currency(60));
    ASSERT_TRUE(dm->cdsSelecao.Locate("ID", 9002));
    EXPECT_EQ(S("VALOR_PAGO").AsCurrency(), Currency(40));
    EXPECT_EQ(S("VALOR_RESTANTE").AsCurrency(), Currency(10));
    EXPECT_EQ(S("SIGLA_FP").AsString(), "DIN");
    EXPECT_EQ(dm->TotalQuitacao(), Currency(100));
    Adicionar(Currency(30));
    EXPECT_EQ(dm->cdsSelecao.RecordCount(), 3);
    ASSERT_TRUE(dm->cdsSelecao.Locate("ID", 9003));
    EXPECT_EQ(S("VALOR_PAGO").AsCurrency(), Currency(30)) << "the listed ones took no limit";
    ASSERT_TRUE(dm->cdsTotalCredor.Locate("CODIGO", kCredor));
    EXPECT_EQ(dm->cdsTotalCredor.FieldByName("VALOR_PAGO")->AsCurrency(), Currency(130));
    EXPECT_FALSE(dm->CredorComAtencao()) << "a creditor without a limit is never flagged";

    // A typed ID already listed, or one that does not exist.
    dm->cdsSelecao.Append();
    EXPECT_EQ(Erro([&] { S("ID").SetAsInteger(9001); }), "Documento #9001 já lançado");
    EXPECT_EQ(Erro([&] { S("ID").SetAsInteger(4711); }), "ID '4711' não encontrado");
    dm->cdsSelecao.Cancel();
    EXPECT_EQ(dm->cdsSelecao.RecordCount(), 3);
}

// Interest and discount move the amount unless it was typed in the same
// edit; the amount never passes what is due.
TEST_F(QuitacaoPagar, InterestDiscountAndAmount) {
    Adicionar();
    ASSERT_TRUE(dm->cdsSelecao.Locate("ID", 9001));
    dm->cdsSelecao.Edit();
    S("JUROS").SetAsCurrency(Currency(5));
    EXPECT_EQ(S("VALOR_PAGO").AsCurrency(), Currency(65));
    S("DESCONTO").SetAsCurrency(Currency(2));
    EXPECT_EQ(S("VALOR_PAGO").AsCurrency(), Currency(63));
    dm->cdsSelecao.Post();
    EXPECT_EQ(dm->TotalJuros(), Currency(5));
    EXPECT_EQ(dm->TotalDesconto(), Currency(2));

    ASSERT_TRUE(dm->cdsSelecao.Locate("ID", 9002));
    dm->cdsSelecao.Edit();
    S("VALOR_PAGO").SetAsCurrency(Currency(20));
    S("JUROS").SetAsCurrency(Currency(3));
    EXPECT_EQ(S("VALOR_PAGO").AsCurrency(), Currency(20)) << "typed in the same edit";
    EXPECT_EQ(Erro([&] { S("VALOR_PAGO").SetAsCurrency(teste::Reais("53,01")); }),
              "Valor pago não pode ser superior ao valor da conta");
    dm->cdsSelecao.Post();
    ASSERT_TRUE(dm->cdsTotalCredor.Locate("CODIGO", kCredor));
    EXPECT_EQ(dm->cdsTotalCredor.FieldByName("VALOR_PAGO")->AsCurrency(), Currency(63 + 20 + 30));
}

// A payable split over two methods shows "-"; typing on the row makes it
// one payment again. A split larger than what remains is refused.
TEST_F(QuitacaoPagar, SplitPayments) {
    Executar(*bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, PAGAR_CONTA) values "
                   "(3, 'CHEQUE', 'CHQ', 1, 1) matching (CODIGO)"});
    Adicionar();
    ASSERT_TRUE(dm->cdsSelecao.Locate("ID", 9001));
    dm->FiltrarPagamentos();
    ASSERT_TRUE(dm->AlterarPagamento());
    dm->ConfirmarPagamento(1, Currency(), Currency(), Currency(20));
    dm->NovoPagamento();
    EXPECT_EQ(Erro([&] { dm->ConfirmarPagamento(3, Currency(), Currency(), teste::Reais("40,01")); }),
              "Valor pago não pode ser superior ao valor da conta");
    dm->ConfirmarPagamento(3, Currency(), Currency(), Currency(40));
    dm->CancelarFiltroPagamentos();
    dm->cdsSelecao.CheckBrowseMode();
    EXPECT_EQ(S("SIGLA_FP").AsString(), "-");
    EXPECT_EQ(S("FORMA_PAGAMENTO").AsInteger(), -1);
    EXPECT_EQ(S("VALOR_PAGO").AsCurrency(), Currency(60));
    EXPECT_EQ(dm->cdsPagamentos.RecordCount(), 4);
    dm->cdsSelecao.Edit();
    S("VALOR_PAGO").SetAsCurrency(Currency(50));
    dm->cdsSelecao.Post();
    dm->FiltrarPagamentos();
    EXPECT_EQ(dm->cdsPagamentos.RecordCount(), 1) << "collapsed into one payment";
    EXPECT_EQ(dm->ValorAtual(), Currency(50));
    dm->CancelarFiltroPagamentos();
}

// Two payments of a payable with three earlier ones are numbered 4 and 5;
// each payment debits its account through its movement.
TEST_F(QuitacaoPagar, SettlingNumbersThePaymentsAndMovesTheAccount) {
    for (int n = 1; n <= 3; ++n)
        Executar(*bd, {rtl::Format("insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values "
                                   "(9003, %d, '2026-03-15', 1, 99999)",
                                   {n})});
    Adicionar(Currency(), kCredor);
    ASSERT_TRUE(dm->cdsSelecao.Locate("ID", 9003));
    EXPECT_EQ(S("VALOR_DEVIDO").AsCurrency(), Currency(27));
    dm->FiltrarPagamentos();
    ASSERT_TRUE(dm->AlterarPagamento());
    dm->ConfirmarPagamento(1, Currency(), Currency(), Currency(7));
    dm->NovoPagamento();
    dm->ConfirmarPagamento(1, Currency(), Currency(), Currency(20));
    dm->CancelarFiltroPagamentos();
    int cheque = 0;
    ASSERT_TRUE(dm->Quitar(nullptr, nullptr, false, cheque, false, 77, teste::kContaBB));
    EXPECT_EQ(Texto("select list(NUMPAG || ':' || cast(VALORPAGO as integer), ' ') from (select NUMPAG, VALORPAGO "
                    "from PAGAMENTOS where ID = 9003 and NUMPAG > 3 order by NUMPAG)"),
              "4:7 5:20");
    ASSERT_EQ(dm->ItensQuitados().size(), 4u);
    EXPECT_EQ(dm->ItensQuitados()[0].Documento, "9001");
    EXPECT_EQ(Texto("select QUITADO from PAGAR where ID = 9003"), "S");
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where CONTA_DEBITO = 21 and PAGAR_ID is not null and "
                    "TIPOLANCTO not in ('LD', 'TA', 'FP')"),
              "4");
    EXPECT_EQ(Texto("select cast(cast(sum(VALOR) as numeric(18,2)) as varchar(20)) from MOVCONTAS "
                    "where CONTA_DEBITO = 21"),
              "137.00");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'PAGAR' and CHAVE = '9003' and TIPO = 'A'"),
              "2");
}

// The creditor's balance, the statement's running sum and what its open
// payables owe (by a query of the test's own) agree before and after a
// settlement with discounts and interest: a payment moves the balance by
// the principal it settles, so the settled creditor is owed nothing.
TEST_F(QuitacaoPagar, TheCreditorsBalanceIsWhatItsOpenPayablesOwe) {
    const auto ler = [&] { return teste::SaldoExtratoTitulos(*bd, kCredor); };
    EXPECT_EQ(ler(), "140.00 140.00 140.00");
    Adicionar(Currency(), kCredor);
    for (const auto& [id, campo, valor] : {std::tuple{9001, "DESCONTO", "10,00"}, std::tuple{9002, "JUROS", "3,21"},
                                           std::tuple{9003, "DESCONTO", "3,33"}}) {
        ASSERT_TRUE(dm->cdsSelecao.Locate("ID", id));
        dm->cdsSelecao.Edit();
        S(campo).SetAsCurrency(teste::Reais(valor));
        dm->cdsSelecao.Post();
    }
    EXPECT_EQ(dm->TotalQuitacao(), teste::Reais("129,88"));
    int cheque = 0;
    ASSERT_TRUE(dm->Quitar(nullptr, nullptr, false, cheque, false, 77, teste::kContaBB));
    EXPECT_EQ(Texto("select count(*) from PAGAR where FORNECEDOR = 502 and QUITADO = 'S'"), "3");
    EXPECT_EQ(ler(), "0.00 0.00 0.00");
}

// Cheques by creditor: one cheque of the sum with three links; by payment:
// one cheque each, numbered on from the first.
TEST_F(QuitacaoPagar, Cheques) {
    Adicionar();
    int cheque = 500;
    ASSERT_TRUE(dm->Quitar(nullptr, nullptr, true, cheque, true, 77, teste::kContaBB));
    EXPECT_EQ(cheque, 500) << "the last number used";
    EXPECT_EQ(Texto("select NUMCHEQUE || ' ' || cast(VALOR as integer) || ' ' || TIPO || ' ' || FAVORECIDO || ' ' || "
                    "CONTA from CHEQUES"),
              "500 140 E FORNECEDOR DOIS 21");
    EXPECT_EQ(Texto("select count(*) from CHEQUE_PAGAMENTO"), "3");
    EXPECT_EQ(dm->ProximoNumeroCheque(teste::kContaBB), 501);

    Executar(*bd, {"delete from CHEQUE_PAGAMENTO", "delete from CHEQUES", "delete from PAGAMENTOS"});
    dm->NovaQuitacao();
    Adicionar();
    cheque = 120;
    ASSERT_TRUE(dm->Quitar(nullptr, nullptr, false, cheque, true, 77, teste::kContaBB));
    EXPECT_EQ(cheque, 122);
    EXPECT_EQ(Texto("select list(NUMCHEQUE || ':' || cast(VALOR as integer), ' ') from (select NUMCHEQUE, VALOR from "
                    "CHEQUES order by NUMCHEQUE)"),
              "120:60 121:50 122:30");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'CHEQUES' and TIPO = 'I'"), "6");
}

// A payable another station paid after it was listed here is refused in
// plain words, and nothing of this settlement is written: the other
// station's payment is the only one.
TEST_F(QuitacaoPagar, APayablePaidMeanwhileByAnotherStationIsRefused) {
    Adicionar();
    Executar(*bd, {"insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA, RESPONSAVEL) values "
                   "(9002, 1, '2026-04-09', 50, 99999, 78)"});
    dialogs->ExpectMessage("Erro na baixa da conta\r\n\r\nID: 9002\r\nNº documento: NF-2.\r\n\r\nMensagem: A conta foi "
                           "paga por outra estação enquanto esta quitação era feita. Nada foi gravado.",
                           ui::mrOk, ui::mtError);
    int cheque = 10;
    EXPECT_FALSE(dm->Quitar(nullptr, nullptr, false, cheque, true, 77, teste::kContaBB));
    EXPECT_EQ(cheque, 10);
    EXPECT_EQ(Texto("select count(*) || ':' || min(RESPONSAVEL) || ':' || sum(VALORPAGO) from PAGAMENTOS"),
              "1:78:50.0000");
    EXPECT_EQ(Texto("select count(*) from CHEQUES"), "0");
}

// A failure on the second payable leaves the first unpaid too, names the
// second, and keeps the list.
TEST_F(QuitacaoPagar, AFailureWritesNothing) {
    Adicionar();
    Executar(*bd, {"delete from PAGAR where ID = 9002"});
    dialogs->ExpectMessage("Erro na baixa da conta\r\n\r\nID: 9002\r\nNº documento: NF-2.", ui::mrOk, ui::mtError);
    int cheque = 10;
    EXPECT_FALSE(dm->Quitar(nullptr, nullptr, false, cheque, true, 77, teste::kContaBB));
    EXPECT_EQ(cheque, 10);
    EXPECT_EQ(Texto("select count(*) from PAGAMENTOS"), "0");
    EXPECT_EQ(Texto("select count(*) from CHEQUES"), "0");
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS"), "0");
    EXPECT_EQ(dm->cdsSelecao.RecordCount(), 3);
    EXPECT_TRUE(dm->ItensQuitados().empty());
}

// A creditor past its credit limit is flagged; settling then needs a
// supervisor, whose refusal settles nothing.
TEST_F(QuitacaoPagar, ACreditorPastItsLimitNeedsASupervisor) {
    Executar(*bd, {"update CLIENTES set LIMITE = 50 where CODIGO = 502",
                   "insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, PESSOA, HISTORICO, DC, VALOR) values "
                   "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '2026-03-10', 'F1', 502, 'ADIANTAMENTO', 'D', 100)"});
    Usuario.ConsultarOutrosClientes = 1;
    Adicionar();
    EXPECT_TRUE(dm->CredorComAtencao());
    Usuario.Master = 0;
    Usuario.LiberarPagamento = 0;
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormAcesso&>(form);
        EXPECT_EQ(f.Info, "Liberar pagamento: Limite de crédito ultrapassado.");
        f.BtCancelar->Click();
    });
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk);
    int cheque = 0;
    EXPECT_FALSE(dm->Quitar(nullptr, nullptr, false, cheque, false, 77, teste::kContaBB));
    EXPECT_EQ(Texto("select count(*) from PAGAMENTOS"), "0");
    // Lowering the amounts under the limit lifts the flag.
    for (dm->cdsSelecao.First(); !dm->cdsSelecao.Eof(); dm->cdsSelecao.Next()) {
        dm->cdsSelecao.Edit();
        S("VALOR_PAGO").SetAsCurrency(Currency(1));
        dm->cdsSelecao.Post();
    }
    EXPECT_FALSE(dm->CredorComAtencao());
}

// Two stations on the test server paying the same two payables: at once,
// each in the order of its own list, one pays both and the other, having
// waited for it, is told they were paid meanwhile and writes nothing; while
// a third station holds one (editing it, or paying it), a settlement is
// refused with which of the two, and writes nothing.
class QuitacaoPagarDuasEstacoes : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        if (!teste::BaseNoServidor("quitacao_pagar.fdb", {&bdA, &bdB}))
            GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
        teste::CadastrosFinanceiro(bdA);
        teste::CadastrosBanco(bdA);
        // Due on the shop's day, the one the stations select by.
        Executar(bdA, {"insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAVENCTO, DATAEMISSAO, DATALANCTO, VALOR, "
                       "FORNECEDOR, NOME_CREDOR, QUITADO) values (9001, 'NF-1', DIA_LOJA() + 5, DIA_LOJA(), "
                       "DIA_LOJA(), 50, 502, 'FORNECEDOR DOIS', 'N')",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAVENCTO, DATAEMISSAO, DATALANCTO, VALOR, "
                       "FORNECEDOR, NOME_CREDOR, QUITADO) values (9002, 'NF-2', DIA_LOJA() + 9, DIA_LOJA(), "
                       "DIA_LOJA(), 50, 502, 'FORNECEDOR DOIS', 'N')"});
        usuarioAntes = Usuario;
        Usuario.Codigo = 77;
        Usuario.Master = 1;
    }
    void TearDown() override {
        if (bdB.Connected()) bdB.Close();
        if (bdA.Connected()) bdA.DropDatabase();
        Usuario = usuarioAntes;
        ui::UiTest::TearDown();
    }
    // A station's settlement of the payables due on the days given, in that order.
    static std::unique_ptr<TDMQuitacaoPagar> Estacao(db::TIBDatabase& bd, std::initializer_list<int> dias) {
        auto dm = std::make_unique<TDMQuitacaoPagar>(nullptr, &bd);
        const rtl::TDateTime hoje = DiaLoja(&bd);
        dm->SetDataQuitacao(hoje);
        dm->NovaQuitacao();
        for (int d : dias)
            dm->AdicionarContas("", "", true, true, 1, nullptr, nullptr, 0, Currency(), 0, "", hoje + d, hoje + d);
        return dm;
    }
    // Another station's connection to the same database.
    void TerceiraEstacao(db::TIBDatabase& outra) { teste::OutraEstacaoNoServidor(outra, bdA); }
    TUsuario usuarioAntes;
    db::TIBDatabase bdA, bdB;
};

TEST_F(QuitacaoPagarDuasEstacoes, AtOnceInOppositeOrdersOnePaysBothTheOtherIsToldSo) {
    Executar(bdA, {// Each payment takes a moment to write, as on a busy
                   // network: the two settlements overlap.
                   "create or alter trigger TESTE_PAGAMENTO_LENTO for PAGAMENTOS after insert as "
                   "declare variable i integer = 0; begin while (i < 400000) do i = i + 1; end"});
    auto a = Estacao(bdA, {5, 9});
    auto b = Estacao(bdB, {9, 5});
    ASSERT_EQ(a->cdsSelecao.RecordCount(), 2);
    ASSERT_EQ(b->cdsSelecao.RecordCount(), 2);
    dialogs->ExpectMessage("foi paga por outra estação enquanto esta quitação era feita. Nada foi gravado.", ui::mrOk,
                           ui::mtError);
    std::latch largada(2);
    // (What a station meets besides, an unexpected message among it, is
    // kept for the test to tell.)
    auto quitar = [&largada](TDMQuitacaoPagar& dm, int responsavel, bool& pago, std::string& erro) {
        largada.arrive_and_wait();
        int cheque = 0;
        try {
            pago = dm.Quitar(nullptr, nullptr, false, cheque, false, responsavel, teste::kContaBB);
        } catch (const std::exception& e) {
            erro = e.what();
        }
    };
    bool pagoA = false, pagoB = false;
    std::string erroA, erroB;
    std::thread estacaoA(quitar, std::ref(*a), 77, std::ref(pagoA), std::ref(erroA));
    std::thread estacaoB(quitar, std::ref(*b), 78, std::ref(pagoB), std::ref(erroB));
    estacaoA.join();
    estacaoB.join();
    Executar(bdA, {"drop trigger TESTE_PAGAMENTO_LENTO"});
    EXPECT_EQ(erroA + erroB, "");
    EXPECT_NE(pagoA, pagoB);
    EXPECT_EQ(dialogs->Shown().size(), 1u);
    EXPECT_EQ(teste::Valor(bdA, "select count(*) || ':' || count(distinct RESPONSAVEL) || ':' || sum(VALORPAGO) "
                                "from PAGAMENTOS"),
              "2:1:100.0000");
}

TEST_F(QuitacaoPagarDuasEstacoes, HeldByAnotherStationTellsWhetherItIsBeingPaidOrEdited) {
    auto a = Estacao(bdA, {5});
    for (const bool pagando : {false, true}) {
        db::TIBDatabase outra;
        TerceiraEstacao(outra);
        auto tr = NovaTransacao(&outra);
        db::TIBSQL q(&outra, tr.get());
        tr->StartTransaction();   // transaction by hand: the other station's write, still going on
        if (pagando) {
            MarcarQuitacao(*tr, &outra);
            q.SQL().SetText("select ID from PAGAR where ID = 9001 with lock");
        } else {
            q.SQL().SetText("update PAGAR set HISTORICO = 'OUTRA' where ID = 9001");
        }
        q.ExecQuery();
        q.Close();
        dialogs->ExpectMessage(std::string("Erro na baixa da conta\r\n\r\nID: 9001\r\nNº documento: NF-1.\r\n\r\n"
                                           "Mensagem: A conta ") +
                                   (pagando ? "está sendo paga por outra estação. Tente novamente em instantes."
                                            : "está em edição em outra estação. Tente novamente quando ela gravar "
                                              "ou desistir da edição.\r\nBloqueado pelo"),
                               ui::mrOk, ui::mtError);
        int cheque = 0;
        EXPECT_FALSE(a->Quitar(nullptr, nullptr, false, cheque, false, 77, teste::kContaBB));
        EXPECT_EQ(teste::Valor(bdA, "select count(*) from PAGAMENTOS"), "0");
        tr->Rollback();
        outra.Close();
    }
    int cheque = 0;
    EXPECT_TRUE(a->Quitar(nullptr, nullptr, false, cheque, false, 77, teste::kContaBB)) << "once let go";
    EXPECT_EQ(teste::Valor(bdA, "select count(*) || ':' || sum(VALORPAGO) from PAGAMENTOS"), "1:50.0000");
}

}  // namespace
