#include "business/banking/QuitacaoPagarDados.h"

#include <gtest/gtest.h>

#include "business/banking/BancoTeste.h"
#include "common/UnitAcesso.h"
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
    EXPECT_EQ(Texto("select cast(sum(VALOR) as integer) from MOVCONTAS where CONTA_DEBITO = 21"), "137");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'PAGAR' and CHAVE = '9003' and TIPO = 'A'"),
              "2");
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

}  // namespace
