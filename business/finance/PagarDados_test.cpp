#include "business/finance/PagarDados.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/Usuario.h"
#include "framework/Interfaces.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/PessoasDados.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

// Two employees the scripted authorisation can type in: one whose group
// holds the payment-release right, one without rights.
constexpr const char* kLibera = "LIBERA";
constexpr const char* kSemDireito = "SEMDIREITO";
constexpr const char* kSenha = "chefe";
constexpr int kCodigoLibera = 990200;

class Pagar : public teste::TesteFinanceiro {
protected:
    static void SetUpTestSuite() {
        db::TIBDatabase& bd = teste::BaseFinanceiro();
        std::vector<std::string> sql = {
            "update or insert into GRUPOS (CODIGO, DESCRICAO, LIBERAR_PAGAMENTO) values ('L', 'LIBERA', 1) "
            "matching (CODIGO)"};
        for (const auto& [codigo, matricula] : {std::pair{kCodigoLibera, kLibera}, std::pair{990201, kSemDireito}}) {
            const std::string c = std::to_string(codigo);
            sql.push_back("update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c +
                          ", 'F', '" + matricula + "') matching (CODIGO)");
            sql.push_back("update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (" +
                          c + ", '" + matricula + "', '" + GerarHashSenha(kSenha, 1000) + "', 'S', 0) matching (CODIGO)");
        }
        sql.push_back("update or insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (990200, 'L') "
                      "matching (FUNCIONARIO, GRUPO)");
        Executar(bd, sql);
    }
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from PAGAMENTOS", "delete from PAGAR", "delete from FICHA_PESSOA where PESSOA = 501",
                       "update CLIENTES set LIMITE = 0, PADFUNCIONARIO = null"});
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
        dm = teste::NovoModulo<TDMPagar>(*bd);
    }
    void TearDown() override {
        dm.reset();
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& P(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    void Novo(const char* numero, const char* historico, int parcelas) {
        dm->Novo();
        T("NUMERO_DOCUMENTO").SetAsString(numero);
        T("NOME_CREDOR").SetAsString("ENERGIA");
        T("HISTORICO").SetAsString(historico);
        T("VALOR").SetAsCurrency(Currency(100));
        T("DATAVENCTO").SetAsDateTime(EncodeDate(2027, 1, 29));   // a Friday
        dm->SetNumeroParcelas(parcelas);
    }
    TUsuario usuarioAntes;
    teste::TModulo<TDMPagar> dm;
};

TEST_F(Pagar, MacrosNameTheDueMonth) {
    EXPECT_EQ(ExpandirMacrosHistorico("LUZ <<mes_vencimento_extenso>>/<<ano_vencimento>>", EncodeDate(2027, 3, 5)),
              "LUZ MARÇO/2027");
    EXPECT_EQ(ExpandirMacrosHistorico("SEM MACRO", EncodeDate(2027, 3, 5)), "SEM MACRO");
}

TEST_F(Pagar, ThreeMonthlyDocumentsPaidWithInterestAndDiscountAreSettled) {
    Novo("123", "LUZ <<mes_vencimento_extenso>> <<ano_vencimento>>", 3);
    T("MES_REFERENCIA").SetText("01/2027");
    EXPECT_EQ(T("MES_REFERENCIA").AsString(), "202701");
    dialogs->ExpectMessage("Serão gerados 3 documentos. Confirma?", ui::mrYes);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select list(NUMERO_DOCUMENTO || '|' || HISTORICO || '|' || DATAVENCTO || '|' || VALOR || '|' || "
                    "MES_REFERENCIA, ',') from (select * from PAGAR order by ID)"),
              "123/1|LUZ JANEIRO 2027|2027-01-29|100.0000|202701,"
              "123/2|LUZ FEVEREIRO 2027|2027-02-28|100.0000|202702,"
              "123/3|LUZ MARÇO 2027|2027-03-29|100.0000|202703");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'PAGAR' and TIPO = 'I'"), "3");

    ASSERT_TRUE(dm->Localizar("ID", Texto("select ID from PAGAR where NUMERO_DOCUMENTO = '123/2'")));
    EXPECT_EQ(T("NUMERO_DOCUMENTO").AsString(), "123/2");
    dm->Alterar();
    dm->TabelaDetalhe.Append();
    EXPECT_EQ(P("CONTA").AsInteger(), 99999);
    P("VALORPAGO").SetAsCurrency(Currency(100));
    P("JUROPAGO").SetAsCurrency(Currency(5));
    EXPECT_EQ(P("VALORPAGO").AsCurrency(), Currency(100)) << "a typed amount stays";
    P("DESCONTO").SetAsCurrency(Currency(2));
    EXPECT_EQ(P("VALORPAGO").AsCurrency(), Currency(98)) << "the discount comes off once the amount was adjusted";
    P("VALORPAGO").SetAsCurrency(Currency(103));
    P("FORMA_PAGAMENTO").SetAsInteger(1);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(T("VALORPAGO").AsCurrency(), Currency(103));
    EXPECT_EQ(T("DEVIDO").AsCurrency(), Currency());
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from PAGAMENTOS"), "1");
    EXPECT_EQ(Texto("select JUROS || ';' || DESCONTO || ';' || VALORPAGO || ';' || DEVIDO || ';' || QUITADO "
                    "from PAGAR where NUMERO_DOCUMENTO = '123/2'"),
              "5.0000;2.0000;103.0000;0.0000;S");
    EXPECT_EQ(Texto("select QUITADO from PAGAR where NUMERO_DOCUMENTO = '123/3'"), "N");
}

TEST_F(Pagar, NotesAreCopiedAsTheSettingAndTheAnswersSay) {
    auto observacoes = [&] {
        return Texto("select list(coalesce(OBSERVACOES, '-'), ',') from (select * from PAGAR order by ID)");
    };
    // Asked at each document until Yes: the second is left without them,
    // the third and fourth get them.
    ExcluirConfiguracao("pagar.copiar_observacoes", bd);
    Novo("55", "ALUGUEL", 4);
    T("OBSERVACOES").SetAsString("CONTRATO 9");
    dialogs->ExpectMessage("Serão gerados 4 documentos", ui::mrYes)
        .ExpectMessage("Copiar observações?", ui::mrNo)
        .ExpectMessage("Copiar observações?", ui::mrYes);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(observacoes(), "CONTRATO 9,-,CONTRATO 9,CONTRATO 9");
    // Set to 0: copied without asking.
    Executar(*bd, {"delete from PAGAR", "update CONFIGURACAO set VALOR = '0' where NOME = 'pagar.copiar_observacoes'"});
    Novo("56", "ALUGUEL", 2);
    T("OBSERVACOES").SetAsString("CONTRATO 9");
    dialogs->ExpectMessage("Serão gerados 2 documentos", ui::mrYes);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(observacoes(), "CONTRATO 9,CONTRATO 9");
    ExcluirConfiguracao("pagar.copiar_observacoes", bd);
}

TEST_F(Pagar, BadInputChangesNothing) {
    Novo("123", "CONTA DE LUZ DO DEPOSITO CENTRAL <<mes_vencimento_extenso>>", 3);
    dialogs->ExpectMessage("Serão gerados 3 documentos", ui::mrYes)
        .ExpectMessage("O tamanho do campo 'Histórico' é maior que o permitido para a parcela 2", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();

    Novo(std::string(28, '9').c_str(), "LUZ", 10);
    dialogs->ExpectMessage("Serão gerados 10 documentos", ui::mrYes)
        .ExpectMessage("Quantidade de dígitos no número do documento não é suficiente", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();

    Novo("77", "LUZ", 2);
    dm->TabelaDetalhe.Append();
    P("VALORPAGO").SetAsCurrency(Currency(10));
    dm->TabelaDetalhe.Post();
    dialogs->ExpectMessage("Serão gerados 2 documentos", ui::mrYes)
        .ExpectMessage("Contas a pagar com várias parcelas não podem ter pagamentos lançados", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    EXPECT_EQ(Texto("select count(*) from PAGAR"), "0");
}

TEST_F(Pagar, APurchasePayableKeepsWhatThePurchaseGaveIt) {
    Executar(*bd, {"insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, COMPRA) "
                   "values (900, '0000012/01', current_date, current_date, current_date, 80, 12)"});
    ASSERT_TRUE(dm->Localizar("ID", "900"));
    EXPECT_FALSE(dm->PermiteAlterarDados());
    EXPECT_FALSE(dm->PermiteAlterarNumero()) << "the update would keep the stored number";
    dm->Alterar();
    T("VALOR").SetAsCurrency(Currency(1));
    T("NUMERO_DOCUMENTO").SetAsString("OUTRO");
    T("OBSERVACOES").SetAsString("VISTO");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select VALOR || ';' || NUMERO_DOCUMENTO || ';' || OBSERVACOES from PAGAR where ID = 900"),
              "80.0000;0000012/01;VISTO");
}

// The creditor's balance is its account statement's: 501 owes us 20 from
// 10/02/2027 on (a debit entry), and its limit is 50.
TEST_F(Pagar, ACreditorOverItsLimitNeedsARelease) {
    Executar(*bd, {"update CLIENTES set LIMITE = 50 where CODIGO = 501",
                   "insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, PESSOA, HISTORICO, DC, VALOR) values "
                   "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '2027-02-10', 'F1', 501, 'ADIANTAMENTO', 'D', 20)"});
    ASSERT_EQ(Texto("select SALDO from PESSOAS where CODIGO = 501"), "-20");
    Usuario.Master = 0;
    Usuario.LiberarPagamento = 0;
    Usuario.ConsultarOutrosClientes = 1;
    const auto autorizar = [&](const char* matricula, const char* senha, const std::string& saldo = "-20,00") {
        dialogs->ExpectMessage("Limite de crédito ultrapassado\rSaldo Atual: R$ " + saldo, ui::mrOk,
                               ui::mtInformation)
            .ExpectModal("FormAcesso", [=](ui::TCustomForm& form) {
                auto& f = dynamic_cast<TFormAcesso&>(form);
                EXPECT_EQ(f.Info, "Liberar pagamento: limite de crédito ultrapassado. Credor: 00501 - CLIENTE UM");
                if (!matricula) {
                    f.BtCancelar->Click();
                    return;
                }
                ui::TypeText(f.edMatricula, matricula);
                ui::TypeText(f.edSenha, senha);
                f.BtOK->Click();
            });
    };
    dm->Novo();
    T("NUMERO_DOCUMENTO").SetAsString("L1");
    T("DATAVENCTO").SetAsDateTime(EncodeDate(2027, 1, 29));
    T("FORNECEDOR").SetAsInteger(501);
    EXPECT_EQ(T("NOME_CREDOR").AsString(), "CLIENTE UM");
    T("VALOR").SetAsCurrency(Currency(-25));   // -20 - 25 is within -50: no question
    EXPECT_EQ(T("VALOR").AsCurrency(), Currency(-25));

    // -20 - 40 passes the limit (with a zero balance it would not): refused
    // when cancelled and when the authoriser lacks the right.
    for (const char* matricula : {static_cast<const char*>(nullptr), kSemDireito}) {
        autorizar(matricula, kSenha);
        dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
        EXPECT_THROW(T("VALOR").SetAsCurrency(Currency(-40)), rtl::Exception) << (matricula ? matricula : "cancel");
        EXPECT_EQ(T("VALOR").AsCurrency(), Currency(-25));
    }
    // A supervisor holding the release right lets it through and signs the save.
    autorizar(kLibera, kSenha);
    T("VALOR").SetAsCurrency(Currency(-40));
    EXPECT_EQ(T("VALOR").AsCurrency(), Currency(-40));
    EXPECT_EQ(dm->FSupervisor, kCodigoLibera);
    T("VALOR").SetAsCurrency(Currency(100));   // owing more lowers nothing
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select SUPERVISOR from LOG_TABELAS where TABELA = 'PAGAR' and CHAVE = '" + T("ID").AsString() +
                    "'"),
              std::to_string(kCodigoLibera));
    EXPECT_EQ(Texto("select SALDO from PESSOAS where CODIGO = 501"), "80") << "the payable is owed to 501";

    // A payment is weighed against the balance on its date: paying 140 of
    // the 100 owed leaves 100 - 140 the day before the debit entry, within
    // the limit, and 80 - 140 on its day.
    dm->Alterar();
    dm->TabelaDetalhe.Append();
    P("DATAPAGTO").SetAsDateTime(EncodeDate(2027, 2, 9));
    P("VALORPAGO").SetAsCurrency(Currency(140));
    EXPECT_EQ(P("VALORPAGO").AsCurrency(), Currency(140));
    autorizar(nullptr, kSenha, "80,00");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    EXPECT_THROW(P("DATAPAGTO").SetAsDateTime(EncodeDate(2027, 2, 10)), rtl::Exception);
    EXPECT_EQ(P("DATAPAGTO").AsDateTime(), EncodeDate(2027, 2, 9));

    // The user's own right releases without asking anyone.
    Usuario.LiberarPagamento = 1;
    dialogs->ExpectMessage("Limite de crédito ultrapassado", ui::mrOk);
    P("DATAPAGTO").SetAsDateTime(EncodeDate(2027, 2, 10));
    EXPECT_EQ(P("DATAPAGTO").AsDateTime(), EncodeDate(2027, 2, 10));
    dm->Desistir();

    // A creditor without a client row has no limit.
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(502);
    T("VALOR").SetAsCurrency(Currency(-1000));
    EXPECT_EQ(T("VALOR").AsCurrency(), Currency(-1000));
    dm->Desistir();

    // Another seller's client is no creditor for a user who may not see it.
    Usuario.ConsultarOutrosClientes = 0;
    dm->Novo();
    try {
        T("FORNECEDOR").SetAsInteger(501);
        ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Credor '501' não cadastrado");
    }
    dm->Desistir();
}

// The PIX window and the receipt printout are other subsystems': the payable
// hands them the current payment, and says so when they are not there.
TEST_F(Pagar, ThePIXWindowAndTheReceiptGetTheCurrentPayment) {
    Executar(*bd, {"delete from PESSOA_CHAVE_PIX where CODIGO = 501",
                   "insert into PESSOA_CHAVE_PIX (CODIGO, ITEM, TIPO, CHAVE) values (501, 1, 2, 'um@exemplo.com.br')",
                   "insert into PESSOA_CHAVE_PIX (CODIGO, ITEM, TIPO, CHAVE) values (501, 2, 4, "
                   "'123e4567-e89b-12d3-a456-426614174000')"});
    Novo("777", "ALUGUEL", 1);
    T("FORNECEDOR").SetAsInteger(501);
    T("NOME_CREDOR").SetAsString("IMOBILIARIA UM");
    dm->TabelaDetalhe.Append();
    P("VALORPAGO").SetAsCurrency(Currency(40));
    P("FORMA_PAGAMENTO").SetAsInteger(1);
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());

    RegistrarPagamentoPIX(nullptr);
    RegistrarReciboPagamento(nullptr);
    EXPECT_THROW(dm->PagarComPIX(), EServicoIndisponivel);
    EXPECT_THROW(dm->ImprimirRecibo(), EServicoIndisponivel);

    std::vector<TPagamentoPIX> pix;
    std::vector<TReciboPagamento> recibos;
    RegistrarPagamentoPIX([&](const TPagamentoPIX& p) { pix.push_back(p); });
    RegistrarReciboPagamento([&](const TReciboPagamento& r) { recibos.push_back(r); });
    dm->PagarComPIX();
    ASSERT_EQ(pix.size(), 1u);
    EXPECT_EQ(pix[0].Chaves, std::vector<std::string>(
                                 rtl::SplitString(TDMPessoas::ChavesPIXPessoa(501, bd), ";")));
    EXPECT_EQ(pix[0].Chaves.size(), 2u);
    EXPECT_EQ(pix[0].Favorecido, "IMOBILIARIA UM");
    EXPECT_EQ(pix[0].Documento, "777");
    EXPECT_EQ(pix[0].Valor, Currency(40));

    dialogs->ExpectMessage("Confirma a impressão do recibo de pagamento?", ui::mrNo);
    dm->ImprimirRecibo();
    EXPECT_TRUE(recibos.empty());
    dialogs->ExpectMessage("Confirma a impressão do recibo de pagamento?", ui::mrYes);
    dm->ImprimirRecibo();
    ASSERT_EQ(recibos.size(), 1u);
    EXPECT_EQ(recibos[0].Tipo, 0);
    EXPECT_EQ(recibos[0].Documento, T("ID").AsString());
    EXPECT_EQ(recibos[0].Numero, P("NUMPAG").AsInteger());
    EXPECT_FALSE(recibos[0].Visualizar);
    EXPECT_EQ(recibos[0].DataInicial, rtl::MinDateTime);
    EXPECT_EQ(recibos[0].DataFinal, rtl::MaxDateTime);
    EXPECT_EQ(recibos[0].NomeCredor, "");
    EXPECT_EQ(recibos[0].Pessoa, 0);

    // A payable without a registered creditor has no keys to offer.
    dm->Alterar();
    T("FORNECEDOR").Clear();
    ASSERT_TRUE(dm->Gravar());
    dm->PagarComPIX();
    ASSERT_EQ(pix.size(), 2u);
    EXPECT_TRUE(pix[1].Chaves.empty());
    RegistrarPagamentoPIX(nullptr);
    RegistrarReciboPagamento(nullptr);
    Executar(*bd, {"delete from PESSOA_CHAVE_PIX where CODIGO = 501"});
}

}  // namespace
