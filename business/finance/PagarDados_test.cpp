#include "business/finance/PagarDados.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/Usuario.h"
#include "framework/FiltrosTeste.h"
#include "framework/Interfaces.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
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
    // The search window: searches the text (or takes what it lists) and
    // confirms the row whose column holds the value.
    void Escolher(const std::string& campo, const std::string& valor, const std::string& texto = {}) {
        dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa(campo, valor, texto));
    }
    void Desistir() {
        dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    }
    // The message of the exception the action raises.
    template <class F>
    std::string Erro(F&& acao) {
        try {
            acao();
        } catch (const rtl::Exception& e) {
            return e.what();
        }
        return "(accepted)";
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
// ten days after today on (a debit entry), and its limit is 50. The
// payable itself is owed to 501 from its issue, today. Every date is the
// test's clock's: the balance is weighed on both sides of the debit entry
// on any day the test runs.
TEST_F(Pagar, ACreditorOverItsLimitNeedsARelease) {
    const rtl::TDateTime hoje = rtl::Date(), debito = hoje + 10;
    Executar(*bd, {"update CLIENTES set LIMITE = 50 where CODIGO = 501",
                   "insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, PESSOA, HISTORICO, DC, VALOR) values "
                   "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '" + rtl::FormatDateTime("yyyy-mm-dd", debito) +
                       "', 'F1', 501, 'ADIANTAMENTO', 'D', 20)"});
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
    P("DATAPAGTO").SetAsDateTime(debito - 1);
    P("VALORPAGO").SetAsCurrency(Currency(140));
    EXPECT_EQ(P("VALORPAGO").AsCurrency(), Currency(140));
    autorizar(nullptr, kSenha, "80,00");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    EXPECT_THROW(P("DATAPAGTO").SetAsDateTime(debito), rtl::Exception);
    EXPECT_EQ(P("DATAPAGTO").AsDateTime(), debito - 1);

    // The user's own right releases without asking anyone.
    Usuario.LiberarPagamento = 1;
    dialogs->ExpectMessage("Limite de crédito ultrapassado", ui::mrOk);
    P("DATAPAGTO").SetAsDateTime(debito);
    EXPECT_EQ(P("DATAPAGTO").AsDateTime(), debito);
    // Dated before the payable's issue (today), the payment meets the
    // balance of that day, which holds neither the payable nor the debit
    // entry: 0 - 140.
    dialogs->ExpectMessage("Limite de crédito ultrapassado\rSaldo Atual: R$ 0,00", ui::mrOk, ui::mtInformation);
    P("DATAPAGTO").SetAsDateTime(hoje - 1);
    EXPECT_EQ(P("DATAPAGTO").AsDateTime(), hoje - 1);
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

TEST_F(Pagar, TheSearchGridShowsDueOverdueAndSettledRows) {
    const TRegistrosDestacados& r = dm->FRegistrosDestacados;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Campo, "DATAVENCTO");
    EXPECT_EQ(r[0].Operador, 4) << "greater than or equal to today";
    EXPECT_EQ(r[0].Valor.AsDateTime(), rtl::Date());
    EXPECT_EQ(r[0].Cor, ui::clGreen);
    EXPECT_EQ(r[0].Legenda, "A Vencer");
    EXPECT_EQ(r[1].Campo, "DATAVENCTO");
    EXPECT_EQ(r[1].Operador, 1) << "less than today";
    EXPECT_EQ(r[1].Cor, ui::clRed);
    EXPECT_EQ(r[1].Legenda, "Vencida");
    EXPECT_EQ(r[2].Campo, "QUITADO");
    EXPECT_EQ(r[2].Valor.AsString(), "S");
    EXPECT_EQ(r[2].Cor, ui::clSilver) << "the last rule: a settled row is silver whatever its date";
    EXPECT_EQ(r[2].Legenda, "Quitada");
}

// The method of a payment: by its code typed as the acronym, by its
// acronym, by a part of its description (the search on it), or through the
// search of the methods allowed in payments; its account becomes the payment's.
TEST_F(Pagar, APaymentsMethodIsFoundByCodeAcronymOrDescription) {
    Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                   "(8, 1, 'B', '9876-5', '001') matching (CODIGO)",
                   "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, "
                   "PAGAR_CONTA) values (60, 'TRANSFERENCIA', 'TRF', 1, 0, 8, 1) matching (CODIGO)",
                   "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, PAGAR_CONTA) "
                   "values (61, 'TRANSFERENCIA ANTIGA', 'TRA', 0, 0, 1) matching (CODIGO)"});
    Novo("M1", "LUZ", 1);
    dm->PesquisarFormaPagamento();   // no payment yet: nothing to search for
    dm->TabelaDetalhe.Append();
    P("SIGLA_FP").SetAsString("CHV");
    EXPECT_EQ(P("FORMA_PAGAMENTO").AsInteger(), 2);
    EXPECT_EQ(P("DESCRICAO_FP").AsString(), "CHEQUE À VISTA");
    P("SIGLA_FP").SetAsString("60");
    EXPECT_EQ(P("FORMA_PAGAMENTO").AsInteger(), 60);
    EXPECT_EQ(rtl::Trim(P("SIGLA_FP").AsString()), "TRF");
    EXPECT_EQ(P("DESCRICAO_FP").AsString(), "TRANSFERENCIA");
    EXPECT_EQ(P("CONTA").AsInteger(), 8) << "the method's account";
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "9876-5");
    P("SIGLA_FP").SetAsString("trf");   // the same method: its own acronym back
    EXPECT_EQ(rtl::Trim(P("SIGLA_FP").AsString()), "TRF");

    // Unknown, or not allowed in payments: refused, the method stays.
    EXPECT_EQ(Erro([&] { P("SIGLA_FP").SetAsString("CRT"); }), "Forma de Pagamento 'CRT' não encontrada");
    EXPECT_EQ(Erro([&] { P("SIGLA_FP").SetAsString("4"); }), "Forma de pagamento '4' não encontrada");
    EXPECT_EQ(Erro([&] { P("FORMA_PAGAMENTO").SetAsInteger(777); }), "Forma de pagamento '777' não encontrada");
    EXPECT_EQ(P("FORMA_PAGAMENTO").AsInteger(), 60);
    EXPECT_EQ(rtl::Trim(P("SIGLA_FP").AsString()), "TRF");

    // A part of the description: the search on it chooses; given up, the
    // description comes back.
    Escolher("CODIGO", "1", "DIN");
    P("DESCRICAO_FP").SetAsString("DIN");
    EXPECT_EQ(P("FORMA_PAGAMENTO").AsInteger(), 1);
    EXPECT_EQ(P("DESCRICAO_FP").AsString(), "DINHEIRO");
    EXPECT_EQ(rtl::Trim(P("SIGLA_FP").AsString()), "DIN");
    EXPECT_EQ(P("CONTA").AsInteger(), 99999);
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "CAIXA");
    Desistir();
    P("DESCRICAO_FP").SetAsString("O'NEIL; drop");
    EXPECT_EQ(P("FORMA_PAGAMENTO").AsInteger(), 1);
    EXPECT_EQ(P("DESCRICAO_FP").AsString(), "DINHEIRO");

    // The search lists active methods allowed in payments only.
    dm->TabelaDetalhe.Post();
    dialogs->ExpectModal("FormPesquisar", [escolher = teste::EscolherNaPesquisa("CODIGO", "6")](ui::TCustomForm& f) {
        auto& p = dynamic_cast<TFormPesquisar&>(f);
        p.edPesquisa->SetText("");
        p.Pesquisar();
        EXPECT_FALSE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(61))) << "an inactive method";
        escolher(f);
    });
    dm->PesquisarFormaPagamento();
    EXPECT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsEdit) << "the payment row put into edit";
    EXPECT_EQ(P("FORMA_PAGAMENTO").AsInteger(), 6);
    EXPECT_EQ(rtl::Trim(P("SIGLA_FP").AsString()), "BOL");
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select FORMA_PAGAMENTO from PAGAMENTOS"), "6");
    dm->PesquisarFormaPagamento();   // not being edited: nothing
    Executar(*bd, {"delete from FORMA_PAGAMENTO where CODIGO in (60, 61)"});
}

// An account code the accounts register does not offer changes nothing:
// the number shown stays.
TEST_F(Pagar, APaymentAccountNotOfferedChangesNothing) {
    Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                   "(8, 1, 'B', '9876-5', '001') matching (CODIGO)"});
    Novo("C1", "LUZ", 1);
    dm->TabelaDetalhe.Append();
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "CAIXA");
    EXPECT_NO_THROW(P("CONTA").SetAsInteger(424242));
    EXPECT_EQ(P("CONTA").AsInteger(), 424242);
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "CAIXA");
    P("CONTA").SetAsInteger(8);
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "9876-5");
    P("CONTA").SetAsInteger(99999);
    EXPECT_EQ(P("DESCRICAO_CONTA").AsString(), "CAIXA");
    dm->Desistir();
}

// The creditor, the cost centre and the responsible: a code gives the name,
// a part of the name the code (through the search on it), and the searches
// write the code chosen; an expense brings its group, a group its cost centre.
TEST_F(Pagar, CreditorCostCentreAndResponsibleAreLookedUp) {
    Executar(*bd, {"update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('ADM', 'ADMINISTRATIVO') "
                   "matching (CODIGO)",
                   "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('LOJA', 'LOJA CENTRO') "
                   "matching (CODIGO)",
                   "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('ESCRITORIO', 'ADM') matching (GRUPO)",
                   "update or insert into DESPESA (DESPESA, GRUPO) values ('PAPELARIA', 'ESCRITORIO') "
                   "matching (DESPESA)"});
    dm->PesquisarCredor();        // not being edited: no search
    dm->PesquisarCentroCusto();
    Novo("K1", "LUZ", 1);

    EXPECT_EQ(Erro([&] { T("CENTRO_CUSTO").SetAsString("NADA"); }), "Centro de custo 'NADA' não encontrado");
    T("CENTRO_CUSTO").SetText("LOJA");
    EXPECT_EQ(T("DESCRICAO_CCUSTO").AsString(), "LOJA CENTRO");
    T("CENTRO_CUSTO").SetText(" ");
    EXPECT_TRUE(T("CENTRO_CUSTO").IsNull()) << "empty text clears the code";
    EXPECT_TRUE(T("DESCRICAO_CCUSTO").IsNull());
    Escolher("CODIGO", "ADM", "ADMIN");
    T("DESCRICAO_CCUSTO").SetAsString("ADMIN");
    EXPECT_EQ(T("CENTRO_CUSTO").AsString(), "ADM");
    EXPECT_EQ(T("DESCRICAO_CCUSTO").AsString(), "ADMINISTRATIVO");
    Desistir();
    T("DESCRICAO_CCUSTO").SetAsString("OUTRO");
    EXPECT_EQ(T("DESCRICAO_CCUSTO").AsString(), "ADMINISTRATIVO") << "the accepted description back";
    Escolher("CODIGO", "LOJA");
    dm->PesquisarCentroCusto();
    EXPECT_EQ(T("CENTRO_CUSTO").AsString(), "LOJA");
    EXPECT_EQ(T("DESCRICAO_CCUSTO").AsString(), "LOJA CENTRO");
    T("DESPESA").SetAsString("PAPELARIA");
    EXPECT_EQ(T("GRUPO").AsString(), "ESCRITORIO");
    EXPECT_EQ(T("CENTRO_CUSTO").AsString(), "ADM");
    EXPECT_EQ(T("DESCRICAO_CCUSTO").AsString(), "ADMINISTRATIVO");
    T("DESPESA").SetAsString("SEM REGISTRO");
    EXPECT_EQ(T("GRUPO").AsString(), "ESCRITORIO") << "no group for it: the group stays";

    Escolher("CODIGO", "502", "FORNECEDOR");
    T("NOME_FORNECEDOR").SetAsString("FORNECEDOR");
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 502);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "FORNECEDOR DOIS");
    EXPECT_EQ(T("NOME_CREDOR").AsString(), "FORNECEDOR DOIS");
    Desistir();
    T("NOME_FORNECEDOR").SetAsString("NINGUEM");
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 502);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "FORNECEDOR DOIS");
    Escolher("CODIGO", "501");
    dm->PesquisarCredor();
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 501);
    EXPECT_EQ(T("NOME_CREDOR").AsString(), "CLIENTE UM");
    T("FORNECEDOR").Clear();
    EXPECT_TRUE(T("NOME_FORNECEDOR").IsNull());
    EXPECT_EQ(T("NOME_CREDOR").AsString(), "CLIENTE UM") << "the free-text name stays";

    // The responsible of a payment: the current user on a new row; an
    // employee by code or by name; a person who is no employee refused.
    Usuario.Codigo = kCodigoLibera;
    dm->TabelaDetalhe.Append();
    EXPECT_EQ(P("RESPONSAVEL").AsInteger(), kCodigoLibera);
    EXPECT_EQ(P("NOME_RESPONSAVEL").AsString(), kLibera);
    EXPECT_EQ(P("DESC_RESPONSAVEL").AsString(), "990200 - LIBERA");
    EXPECT_EQ(Erro([&] { P("RESPONSAVEL").SetAsInteger(501); }), "Responsável '501' não encontrado");
    Escolher("CODIGO", "990201", "SEMDIR");
    P("NOME_RESPONSAVEL").SetAsString("SEMDIR");
    EXPECT_EQ(P("RESPONSAVEL").AsInteger(), 990201);
    EXPECT_EQ(P("NOME_RESPONSAVEL").AsString(), kSemDireito);
    Escolher("CODIGO", "990200");
    dm->PesquisarResponsavel();
    EXPECT_EQ(P("RESPONSAVEL").AsInteger(), kCodigoLibera);
    P("RESPONSAVEL").Clear();
    EXPECT_TRUE(P("NOME_RESPONSAVEL").IsNull());
    dm->Desistir();
}

// A date of money typed outside those accepted (a year of four digits that
// is no year of the shop's: 0027, 2207) is refused naming the field, the
// field left as it was; 1900 and 2099 are taken.
TEST_F(Pagar, ADateOfMoneyOutsideTheYearsAcceptedIsRefusedNamingTheField) {
    dm->Novo();
    for (const char* texto : {"01/10/0027", "01/10/2207", "31/12/1899"}) {
        try {
            T("DATAEMISSAO").SetText(texto);
            ADD_FAILURE() << texto << " taken";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.what(), "A data " + std::string(texto) +
                                    " do campo 'Emissão' está fora das datas aceitas (de 01/01/1900 a 31/12/2099)");
        }
    }
    for (const char* texto : {"01/01/1900", "31/12/2099"}) {
        T("DATAEMISSAO").SetText(texto);
        EXPECT_EQ(T("DATAEMISSAO").AsString(), texto);
    }
    dm->Desistir();
}

TEST_F(Pagar, ADocumentNumberAlreadyUsedForTheCreditorIsWarnedAbout) {
    Executar(*bd, {"insert into PAGAR (ID, NUMERO_DOCUMENTO, NOME_CREDOR, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR) "
                   "values (910, 'NF-9', 'ENERGIA', current_date, current_date, current_date, 10)",
                   "insert into PAGAR (ID, NUMERO_DOCUMENTO, FORNECEDOR, NOME_CREDOR, DATAEMISSAO, DATALANCTO, "
                   "DATAVENCTO, VALOR) values (911, 'NF-8', 502, 'FORNECEDOR DOIS', current_date, current_date, "
                   "current_date, 10)"});
    const std::string aviso = "Documento com mesma numeração já lançado!\r\n\r\nCredor: ";
    dm->Novo();
    T("NUMERO_DOCUMENTO").SetAsString("NF-9");   // no creditor yet: no check
    dialogs->ExpectMessage(aviso + "ENERGIA\r\nNº documento: NF-9", ui::mrOk, ui::mtWarning);
    T("NOME_CREDOR").SetAsString("ENERGIA");
    EXPECT_EQ(T("NOME_CREDOR").AsString(), "ENERGIA") << "only a warning";
    T("NOME_CREDOR").SetAsString("AGUA");         // another creditor: nothing
    T("NUMERO_DOCUMENTO").SetAsString("NF-8");
    dialogs->ExpectMessage(aviso + "00502 - FORNECEDOR DOIS\r\nNº documento: NF-8", ui::mrOk, ui::mtWarning);
    T("FORNECEDOR").SetAsInteger(502);
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 502);
    dm->Desistir();
    // The payable itself does not count.
    ASSERT_TRUE(dm->Localizar("ID", "910"));
    dm->Alterar();
    T("NUMERO_DOCUMENTO").SetAsString("NF-9");
    dm->Desistir();
}


// A supplier's payables typed in the register and paid there: one paid in
// two parts (with interest, then with a discount), one paid with interest and
// a discount at once, and one paid and its payment removed. After each step
// the balance and the statement's sum are what the shop owes the supplier,
// worked out here: each payment settles what it paid less its interest plus
// its discount.
TEST_F(Pagar, TheSuppliersBalanceIsWhatTheShopOwesAfterEachPaymentTypedOnItsPayable) {
    constexpr int kFornecedor = 8660;
    const std::string f = std::to_string(kFornecedor);
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + f +
                   ", 'J', 'FORNECEDOR DAS PARCELAS') matching (CODIGO)"});
    const auto ler = [&] {
        return Texto("select cast(cast(SALDO as numeric(18,2)) as varchar(20)) from PESSOAS where CODIGO = " + f) +
               " " +
               Texto("select cast(cast(coalesce(sum(VALOR_DC), 0) as numeric(18,2)) as varchar(20)) from "
                     "SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', " + f + ")");
    };
    for (const auto& [numero, valor] : {std::pair{"FP-1", 300}, std::pair{"FP-2", 150}, std::pair{"FP-3", 80}}) {
        dm->Novo();
        T("NUMERO_DOCUMENTO").SetAsString(numero);
        T("FORNECEDOR").SetAsInteger(kFornecedor);
        T("HISTORICO").SetAsString("MERCADORIA");
        T("VALOR").SetAsCurrency(Currency(valor));
        // A business day, which the register takes without a warning.
        T("DATAVENCTO").SetAsDateTime(DataCredito(rtl::Date(), 15, true));
        ASSERT_TRUE(dm->Gravar()) << numero;
    }
    EXPECT_EQ(ler(), "530.00 530.00");
    const auto id = [&](const char* numero) {
        return Texto("select ID from PAGAR where NUMERO_DOCUMENTO = '" + std::string(numero) + "'");
    };
    struct TPagamento {
        const char* Numero;
        double Pago, Juros, Desconto;
        const char* Leitura;
    };
    // FP-1: 104,50 paid with 4,50 of interest settle 100,00; 194,00 with
    // 6,00 off settle 200,00. FP-2: 152,00 with 3,00 and 1,00 settle 150,00.
    for (const TPagamento& p : {TPagamento{"FP-1", 104.50, 4.50, 0, "430.00 430.00"},
                                TPagamento{"FP-1", 194, 0, 6, "230.00 230.00"},
                                TPagamento{"FP-2", 152, 3, 1, "80.00 80.00"},
                                TPagamento{"FP-3", 80, 0, 0, "0.00 0.00"}}) {
        ASSERT_TRUE(dm->Localizar("ID", id(p.Numero))) << p.Numero;
        dm->Alterar();
        dm->TabelaDetalhe.Append();
        if (p.Juros != 0) P("JUROPAGO").SetAsCurrency(Currency::FromDouble(p.Juros));
        if (p.Desconto != 0) P("DESCONTO").SetAsCurrency(Currency::FromDouble(p.Desconto));
        P("VALORPAGO").SetAsCurrency(Currency::FromDouble(p.Pago));
        P("FORMA_PAGAMENTO").SetAsInteger(1);
        dm->TabelaDetalhe.Post();
        ASSERT_TRUE(dm->Gravar()) << p.Numero;
        EXPECT_EQ(ler(), p.Leitura) << p.Numero;
    }
    EXPECT_EQ(Texto("select list(NUMERO_DOCUMENTO || ':' || QUITADO, ' ') from (select * from PAGAR where "
                    "FORNECEDOR = " + f + " order by NUMERO_DOCUMENTO)"),
              "FP-1:S FP-2:S FP-3:S");
    // The last payment removed: the shop owes FP-3 again.
    ASSERT_TRUE(dm->Localizar("ID", id("FP-3")));
    dm->Alterar();
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(ler(), "80.00 80.00");
    EXPECT_EQ(Texto("select QUITADO from PAGAR where NUMERO_DOCUMENTO = 'FP-3'"), "N");
}

}  // namespace
