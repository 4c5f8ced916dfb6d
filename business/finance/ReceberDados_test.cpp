/*
 * Drives the receivables module TDMReceber as its form would: a title is opened, fields are set,
 * receipts are appended and the whole is saved or given up, and the result is read back both from
 * the module's fields and from the tables by SQL. Dialogs are scripted through `dialogs` before
 * the call that opens them, because the answer is needed while that call is still running. The
 * global Usuario decides which rights apply, so both fixtures copy it first and put it back at the
 * end. The first fixture works on one connection with the title tables emptied; the second puts
 * two modules on two connections to the same database to interleave their saves.
 */
#include "business/finance/ReceberDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/FichaPessoaDados.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "business/finance/TipoDocumentoDados.h"
#include "common/PastasTeste.h"
#include "common/UnitAcesso.h"
#include "common/Usuario.h"
#include "framework/JanelasCadastro.h"
#include "framework/UnitPesquisar.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "registers/ClassesClienteDados.h"
#include "schema/EsquemaTeste.h"

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;
using quarv::teste::Valor;
using rtl::Currency;

namespace {

// One module and one emptied set of titles per test. Tests may change Usuario freely, since
// TearDown restores the whole object.
class Receber : public teste::TesteFinanceiro {
protected:
    // The base runs first because `bd` is used right after it. Receipts are deleted before the
    // titles they name, and the tables must start empty: several tests count or list them with no
    // filter.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RECEBER", "delete from SITUACAO_RECEBER"});
        // Copied before the two assignments below, otherwise TearDown would restore the test user.
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        // With Master at 1 the tests pass the authorisation checks; those that want a refusal set
        // it to 0 and then remove the single right they examine.
        Usuario.Master = 1;
        dm = teste::NovoModulo<TDMReceber>(*bd);
        // `hoje` comes from the program's clock while much of the SQL uses the server's
        // current_date; tests mixing the two take them to be the same day.
        hoje = rtl::Date();
    }
    // Undoes SetUp in reverse: the module was built on `bd`, so it goes before the base is torn
    // down.
    void TearDown() override {
        dm.reset();
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    // T reads the title's current row and R the current receipt. The field is looked up again at
    // each call, so the same expression gives another value after a Localizar, an Append or a
    // Delete.
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& R(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    // Joins the stored totals into one comparable string: received, fine, interest, still owed,
    // situation, days since the last receipt. "40.0000;0.0000;0.0000;60.0000;0;21" is 40 received
    // without charges, 60 owed, open, last receipt 21 days ago. ULTREC is null without receipts
    // and a null would blank the whole concatenation, hence the coalesce to -1.
    std::string Linha(const std::string& numdoc) {
        return Texto("select VALORREC || ';' || VALOR_MULTA || ';' || JUROS || ';' || VALOR_DEVIDO || ';' || "
                     "SITUACAO || ';' || coalesce(datediff(day from ULTREC to current_date), -1) from RECEBER "
                     "where NUMDOC = '" + numdoc + "'");
    }
    // Leaves the title in insertion, unsaved: the caller must end with Gravar or Desistir. Setting
    // the client also brings in the charges of its class, which later tests read as 3 % interest,
    // 2 % fine and 5 days of grace. The value of 100 is that of one instalment, not a total to be
    // divided.
    void NovoTitulo(const char* numero, int parcelas, rtl::TDateTime vencimento) {
        dm->Novo();
        T("NUMDOC").SetAsString(numero);
        T("CLIENTE").SetAsInteger(501);
        T("VALOR").SetAsCurrency(Currency(100));
        T("DATAVENCTO").SetAsDateTime(vencimento);
        T("HISTORICO").SetAsString("VENDA DE TESTE");
        dm->SetNumeroParcelas(parcelas);
    }
    // A collector, customers of two sellers, an inactive method and a
    // revenue whose group has a cost centre.
    void Cadastros() {
        // SetUp does not clear these tables, so "update or insert ... matching" lets the rows be
        // written again by another test. PADFUNCIONARIO is what separates the two customers: 8602
        // belongs to employee 8601, 8603 to 7, the code given to Usuario. Rows referred to by
        // others come first, as in cost centre, group, revenue.
        Executar(*bd, {
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (8601, 'COBRADOR JOAO') matching (CODIGO)",
            "update or insert into FUNCIONARIOS (CODIGO) values (8601) matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (8602, 'CLIENTE DE OUTRO') matching (CODIGO)",
            "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE, PADFUNCIONARIO) values (8602, 1, 0, 8601) "
            "matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (8603, 'CLIENTE MEU') matching (CODIGO)",
            "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE, PADFUNCIONARIO) values (8603, 1, 0, 7) "
            "matching (CODIGO)",
            "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO) values "
            "(8610, 'FORMA INATIVA', 'INA', 0, 0) matching (CODIGO)",
            "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('CCR', 'CENTRO RECEBER') matching (CODIGO)",
            "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('GRP RECEBER', 'CCR') matching (GRUPO)",
            "update or insert into DESPESA (DESPESA, GRUPO) values ('RECEITA TESTE', 'GRP RECEBER') matching (DESPESA)",
        });
    }
    // A full copy, not a reference, so later changes to the global do not reach it.
    TUsuario usuarioAntes;
    teste::TModulo<TDMReceber> dm;
    rtl::TDateTime hoje = 0;
};

// The method by its code or abbreviation (active ones only), the collector
// among the employees, the cost centre by its code, a revenue giving its
// group and the group its cost centre; the instalments copy them but not
// the promotional discount.
TEST_F(Receber, TheTitleLooksUpItsMethodCollectorAndCostCentre) {
    Cadastros();
    NovoTitulo("L1", 1, hoje);
    // Code and abbreviation are two entries to the same choice: setting either one fills the other
    // and the description.
    T("FORMAPAGTO").SetAsInteger(6);
    EXPECT_EQ(T("SIGLA_FP").AsString(), "BOL");
    EXPECT_EQ(T("DESCRICAO_FP").AsString(), "BOLETO BANCÁRIO");
    // 8610 exists but with SITUACAO 0, so it is refused like an unknown code. Erro hands back the
    // exception's message, and the field must still hold the 6 accepted before.
    EXPECT_EQ(Erro([&] { T("FORMAPAGTO").SetAsInteger(8610); }),
              "# Forma de pagamento do título '8610' não cadastrado");
    EXPECT_EQ(T("FORMAPAGTO").AsInteger(), 6);
    // The abbreviation is found whatever its case, and the field ends up with the registered
    // spelling, DIN.
    T("SIGLA_FP").SetAsString("din");
    EXPECT_EQ(T("FORMAPAGTO").AsInteger(), 1);
    EXPECT_EQ(T("DESCRICAO_FP").AsString(), "DINHEIRO");
    EXPECT_EQ(Erro([&] { T("SIGLA_FP").SetAsString("INA"); }), "Sigla 'INA' não encontrado");
    EXPECT_EQ(T("FORMAPAGTO").AsInteger(), 1);
    EXPECT_EQ(T("SIGLA_FP").AsString(), "DIN");

    // 501 is a valid customer but not an employee, which shows that the collector is looked up
    // among the employees.
    EXPECT_EQ(Erro([&] { T("COBRADOR").SetAsInteger(501); }), "# Cobrador '501' não cadastrado");
    T("COBRADOR").SetAsInteger(8601);
    EXPECT_EQ(T("NOME_COBRADOR").AsString(), "COBRADOR JOAO");
    EXPECT_EQ(Erro([&] { T("CENTRO_CUSTO").SetAsString("NADA"); }), "Centro de custo 'NADA' não encontrado");
    // The revenue is set before the cost centre is blanked, so that the blank has something to
    // clear. Typed text of a single space counts as empty: the code becomes null and its
    // description goes with it.
    T("RECEITA").SetAsString("RECEITA TESTE");
    T("CENTRO_CUSTO").SetText(" ");
    EXPECT_TRUE(T("CENTRO_CUSTO").IsNull());
    EXPECT_EQ(T("DESCRICAO_CCUSTO").AsString(), "");
    T("GRUPO").SetAsString("GRP RECEBER");   // the group's cost centre again
    EXPECT_EQ(T("GRUPO").AsString(), "GRP RECEBER");
    EXPECT_EQ(T("CENTRO_CUSTO").AsString(), "CCR");
    EXPECT_EQ(T("DESCRICAO_CCUSTO").AsString(), "CENTRO RECEBER");

    // The discount belongs to the first instalment alone: L1/1 is saved with 5.0000 and L1/2 with
    // 0.0000, while method, collector and cost centre are the same in both.
    T("PROMOCIONAL").SetAsCurrency(Currency(5));
    dm->SetNumeroParcelas(2);
    dialogs->ExpectMessage("Serão gerados 2 documentos. Confirma?", ui::mrYes);
    ASSERT_TRUE(dm->Gravar());
    // The inner select sorts the rows before list() joins them; list() itself promises no order.
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || FORMAPAGTO || ':' || COBRADOR || ':' || CENTRO_CUSTO || ':' || "
                    "PROMOCIONAL, ' ') from (select * from RECEBER order by NUMDOC)"),
              "L1/1:1:8601:CCR:5.0000 L1/2:1:8601:CCR:0.0000");
}

// A name typed for the debtor opens "Pessoas em Receber" on the text, with
// the customers this seller may see; given up, the name comes back.
TEST_F(Receber, ATypedDebtorNameSearchesThePeopleTheUserMaySee) {
    Cadastros();
    InstalarJanelasCadastro();
    NovoTitulo("D1", 1, hoje);
    // Both settings must be off for the search to be narrowed to the customers whose
    // PADFUNCIONARIO is the user's code, 7.
    Usuario.Master = 0;
    Usuario.ConsultarOutrosClientes = 0;
    // This handler runs inside the SetAsString below, so it is registered first. The cast to a
    // reference throws if another kind of window opens, and Locate returning false is how the
    // hidden customer is noticed.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& janela) {
        auto& p = dynamic_cast<TFormPesquisar&>(janela);
        EXPECT_EQ(p.edPesquisa->Text(), "CLIENTE");
        p.Pesquisar();
        EXPECT_FALSE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(8602))) << "another seller's customer";
        ASSERT_TRUE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(8603)));
        p.BtnOKClick();
    });
    // Assigning a name is a search, not a plain store: the text "CLIENTE" ends as the chosen
    // person's full name, with the code and the charges of that person's class filled in.
    T("NOME_CLIENTE").SetAsString("CLIENTE");
    EXPECT_EQ(T("CLIENTE").AsInteger(), 8603);
    EXPECT_EQ(T("NOME_CLIENTE").AsString(), "CLIENTE MEU");
    EXPECT_EQ(T("TAXAJUROS").AsFloat(), 3) << "the class's charges";
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& janela) { janela.SetModalResult(ui::mrCancel); });
    // Text holding a quote and SQL words opens the search window like other text. With the window
    // cancelled, name and code both return to the last accepted customer.
    T("NOME_CLIENTE").SetAsString("'; delete from PESSOAS; --");
    EXPECT_EQ(T("NOME_CLIENTE").AsString(), "CLIENTE MEU");
    EXPECT_EQ(T("CLIENTE").AsInteger(), 8603);
    // The limit holds for a typed code too: 8602 exists, yet this user gets the same answer as for
    // an unregistered one.
    EXPECT_EQ(Erro([&] { T("CLIENTE").SetAsInteger(8602); }), "# Devedor '8602' não cadastrado");
    dm->Desistir();
}

// A receipt from an offsetting is neither edited nor deleted. A new one
// takes the collection's fee and commission, the commission following its
// percentage; its method is typed by abbreviation; posted, it ends the
// collection and the title's remembered interest follows the mirrored
// total. The last receipt deleted gives its number back.
TEST_F(Receber, ReceiptsEndTheCollectionAndOffsettingsStay) {
    Cadastros();
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, PROMOCIONAL, TAXAJUROS, TAXAMULTA, "
                   "CARENCIA) values ('C1', 501, 100, current_date - 30, 0, 3, 0, 0)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('C1', 1, current_date - 40, 10, 1, 99999)",
                   "delete from COMPENSACAO_RECEBIMENTOS",
                   "insert into COMPENSACAO_RECEBIMENTOS (COMPENSACAO_ID, RECEBER_NUMDOC, RECEBIMENTO_NUMREC) values "
                   "(77, 'C1', 1)",
                   "update RECEBER set SITUACAO = 2, COBRADOR = 8601, TAXA_COBRANCA_ATUAL = 5, PERC_COMISSAO_ATUAL = 10 "
                   "where NUMDOC = 'C1'"});
    // With this on, the commission is part of what the debtor pays, so it is included in VALORREC.
    // The comparisons of `valor` and `comissao` below depend on it.
    dm->FCobrarComissaoCliente = true;
    ASSERT_TRUE(dm->Localizar("NUMDOC", "C1"));
    dm->Alterar();
    db::TIBDataSet& r = dm->TabelaDetalhe;
    // Confirms that the current receipt is the one tied to offsetting 77; otherwise the refusals
    // below would prove nothing.
    ASSERT_EQ(R("COMPENSACAO_ID").AsInteger(), 77);
    // Edit aborts without a dialog and leaves the dataset browsing, whereas Delete explains itself
    // with a warning before it aborts.
    EXPECT_THROW(r.Edit(), rtl::EAbort);
    EXPECT_EQ(r.State(), db::TDataSetState::dsBrowse);
    dialogs->ExpectMessage("Recebimento não pode ser excluído pois é proveniente de uma \"Compensação de Contas\"",
                           ui::mrOk, ui::mtWarning);
    EXPECT_THROW(r.Delete(), rtl::EAbort);
    EXPECT_EQ(r.RecordCount(), 1);

    r.Append();
    EXPECT_EQ(R("NUMREC").AsInteger(), 2);
    EXPECT_EQ(R("TAXA_COBRANCA").AsCurrency(), Currency(5));
    EXPECT_EQ(R("NOME_COBRADOR").AsString(), "COBRADOR JOAO");
    // The proposed amounts are kept as a baseline. Setting the percentage to 0 must take exactly
    // the commission out of the received value, and setting it back to 10 must restore both
    // figures with no rounding left over.
    const Currency comissao = R("VALOR_COMISSAO").AsCurrency(), valor = R("VALORREC").AsCurrency();
    ASSERT_GT(comissao, Currency());
    R("PERC_COMISSAO").SetAsFloat(0);
    EXPECT_EQ(R("VALOR_COMISSAO").AsCurrency(), Currency());
    EXPECT_EQ(R("VALORREC").AsCurrency(), valor - comissao) << "the commission charged to the debtor goes";
    R("PERC_COMISSAO").SetAsFloat(10);
    EXPECT_EQ(R("VALOR_COMISSAO").AsCurrency(), comissao);
    EXPECT_EQ(R("VALORREC").AsCurrency(), valor);
    // The credit date is counted from the receipt's date, which is today: 3 days give `hoje + 3`.
    R("DIAS_CREDITO").SetAsInteger(3);
    EXPECT_EQ(R("DATA_CREDITO").AsDateTime(), hoje + 3);
    EXPECT_EQ(Erro([&] { R("COBRADOR").SetAsInteger(501); }), "Cobrador '501' não encontrado");
    R("RESPONSAVEL").SetAsInteger(8601);
    // The description is the code padded to five digits followed by the first word of the name, so
    // 8601 and COBRADOR JOAO read "08601 - COBRADOR".
    EXPECT_EQ(R("DESCRICAO_RESPONSAVEL").AsString(), "08601 - COBRADOR");
    R("RESPONSAVEL").SetAsInteger(501);   // no employee: no error, no name
    EXPECT_EQ(R("RESPONSAVEL").AsInteger(), 501);
    EXPECT_EQ(Erro([&] { R("FORMA_PAGAMENTO").SetText("INA"); }), "FP 'INA' não encontrado");
    // The field stores a code but is typed and shown as an abbreviation: "chv" is stored as 2 and
    // displayed as CHV. An empty text makes it null, so a method is typed again before the Post.
    R("FORMA_PAGAMENTO").SetText("chv");
    EXPECT_EQ(R("FORMA_PAGAMENTO").AsInteger(), 2);
    EXPECT_EQ(R("FORMA_PAGAMENTO").DisplayText(), "CHV");
    R("FORMA_PAGAMENTO").SetText("");
    EXPECT_TRUE(R("FORMA_PAGAMENTO").IsNull());
    R("FORMA_PAGAMENTO").SetText("1");
    // Worked out before the Post, which adds this receipt's interest to the title's. The check
    // that the interest is above zero matters: with none, the later comparison would pass even if
    // nothing were mirrored.
    const Currency jurosTitulo = T("JUROS").AsCurrency() + R("JUROREC").AsCurrency();
    ASSERT_GT(R("JUROREC").AsCurrency(), Currency());
    r.Post();
    // Posting alone, before any save, takes the title out of collection: the collector, the fee
    // and the commission percentage are cleared and the situation goes from 2 back to 0.
    EXPECT_TRUE(T("COBRADOR").IsNull());
    EXPECT_EQ(T("NOME_COBRADOR").AsString(), "");
    EXPECT_EQ(T("TAXA_COBRANCA_ATUAL").AsCurrency(), Currency());
    EXPECT_EQ(T("PERC_COMISSAO_ATUAL").AsFloat(), 0);
    EXPECT_EQ(T("SITUACAO").AsInteger(), 0);
    EXPECT_EQ(T("JUROS").AsCurrency(), jurosTitulo);
    // Lowering the mirrored interest is a reduction to authorise.
    Usuario.Master = 0;
    Usuario.AlterarJurosDescRec = false;
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); })
        .ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    // The value that comes back is the one reached after the Post. If the module still remembered
    // the interest it read with the title, the refusal would restore an outdated total.
    T("JUROS").SetAsCurrency(jurosTitulo - Currency(1));
    EXPECT_EQ(T("JUROS").AsCurrency(), jurosTitulo);
    // Last moves to receipt 2, since the offsetting's receipt 1 cannot be deleted. The next number
    // follows the highest one left, so it is 2 again and not 3.
    r.Last();
    r.Delete();
    r.Append();
    EXPECT_EQ(R("NUMREC").AsInteger(), 2) << "the number of the receipt deleted";
    // The appended receipt is cancelled before the title's edit is given up, leaving no row of the
    // detail open.
    r.Cancel();
    dm->Desistir();
}

// The search grid's colour of a row is the last rule it matches.
TEST_F(Receber, TheSearchGridHighlightsGraceDueDatesAndSituations) {
    // H1 is 3 days late with 2 of grace, so overdue. H2 is not yet due and has a promotional
    // discount. H3 is 3 days late within 5 of grace, but in situation 6, which outranks the grace.
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, CARENCIA, PROMOCIONAL, SITUACAO) values "
                   "('H1', 501, 10, current_date - 3, 2, 0, 0)",
                   "insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, CARENCIA, PROMOCIONAL, SITUACAO) values "
                   "('H2', 501, 10, current_date + 3, 0, 1, 0)",
                   "insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, CARENCIA, PROMOCIONAL, SITUACAO) values "
                   "('H3', 501, 10, current_date - 3, 5, 0, 6)"});
    // Each rule tests the one field named in its Campo. The loop has no early exit, so a later
    // match overwrites an earlier one and the order of FRegistrosDestacados is the priority. The
    // result is empty when no rule matches.
    auto cor = [&](const char* numdoc) {
        EXPECT_TRUE(dm->Localizar("NUMDOC", numdoc));
        std::string legenda;
        for (const TRegistroDestacado& r : dm->FRegistrosDestacados)
            if (RegraAtende(r, *dm->TabelaPrincipal.FieldByName(r.Campo))) legenda = r.Legenda;
        return legenda;
    };
    EXPECT_EQ(cor("H1"), "Vencida");
    EXPECT_EQ(cor("H2"), "Promoção");
    EXPECT_EQ(cor("H3"), "Carteira");
    // With the situation back at 0 the same title falls to the grace rule, which it had been
    // matching underneath.
    Executar(*bd, {"update RECEBER set SITUACAO = 0 where NUMDOC = 'H3'"});
    EXPECT_EQ(cor("H3"), "Carência") << "due, but within the grace";
    // The receipt covers the full 10 and is inserted by SQL, so the settled state is seen without
    // the module's own Post or save having taken part.
    Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('H1', 1, current_date, 10, 1, 99999)"});
    EXPECT_EQ(cor("H1"), "Quitada");
}

// Follows one title through its life: split in three, partly received before the due date, settled
// late, then reopened. Each stage is checked on the stored row, and each depends on the receipts
// left by the stage before.
TEST_F(Receber, InstalmentsThenReceiptsKeepTheStoredTotalsRight) {
    // Twenty days late is well past the 5 days of grace, so a receipt dated today must carry fine
    // and interest.
    const rtl::TDateTime vencimento = hoje - 20;
    NovoTitulo("123", 3, vencimento);
    EXPECT_EQ(T("TAXAJUROS").AsFloat(), 3) << "the client class's charges";
    EXPECT_EQ(T("TAXAMULTA").AsFloat(), 2);
    EXPECT_EQ(T("CARENCIA").AsInteger(), 5);
    dialogs->ExpectMessage("Serão gerados 3 documentos. Confirma?", ui::mrYes);
    ASSERT_TRUE(dm->Gravar());
    // The month difference runs from each due date to that of the first, so later instalments come
    // out negative: 0, -1 and -2 mean one month apart. Each one has the full 100.
    EXPECT_EQ(Texto("select list(NUMDOC || '=' || VALOR || '@' || datediff(month from DATAVENCTO to "
                    "(select DATAVENCTO from RECEBER where NUMDOC = '123/1')), ',') from "
                    "(select NUMDOC, VALOR, DATAVENCTO from RECEBER order by NUMDOC)"),
              "123/1=100.0000@0,123/2=100.0000@-1,123/3=100.0000@-2");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and TIPO = 'I' and CHAVE in "
                    "('123/1', '123/2', '123/3')"),
              "3");

    // 40.00 on the day before the due date
    ASSERT_TRUE(dm->Localizar("NUMDOC", "123/1"));
    dm->Alterar();
    dm->TabelaDetalhe.Append();
    // Append proposes a receipt for today that settles the title: 100 + fine of 2 (2 % of 100) +
    // interest of 2 = 104.
    EXPECT_EQ(R("MULTAREC").AsCurrency(), Currency(2)) << "today is past the grace";
    EXPECT_EQ(R("JUROREC").AsCurrency(), Currency(2)) << "100 x 3% / 30 x 20 days";
    EXPECT_EQ(R("VALORREC").AsCurrency(), Currency(104));
    // Changing the date works the proposal out again. One day before the due date there is neither
    // fine nor interest, so the received value drops from 104 to 100.
    R("DATAREC").SetAsDateTime(vencimento - 1);
    EXPECT_EQ(R("MULTAREC").AsCurrency(), Currency());
    EXPECT_EQ(R("VALORREC").AsCurrency(), Currency(100));
    R("VALORREC").SetAsCurrency(Currency(40));
    R("FORMA_PAGAMENTO").SetAsInteger(1);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(T("VALORREC").AsCurrency(), Currency(40)) << "mirrored before the save";
    ASSERT_TRUE(dm->Gravar());
    // 40 received leaves 60 owed and the title open. The 21 days are the 20 since the due date
    // plus the one before it on which the receipt was dated.
    EXPECT_EQ(Linha("123/1"), "40.0000;0.0000;0.0000;60.0000;0;21");

    // the rest, late: the fine on the face value, interest on the balance
    dm->Alterar();
    dm->TabelaDetalhe.Append();
    EXPECT_EQ(R("NUMREC").AsInteger(), 2);
    // The fine stays 2 % of the 100 of face value although 40 has been received. No fine was
    // recorded by the first receipt, so it is still due.
    EXPECT_EQ(R("MULTAREC").AsCurrency(), Currency(2));
    EXPECT_EQ(R("JUROREC").AsCurrency(), Currency::FromRaw(12000)) << "60 x 3% / 30 x 20 days";
    // FromRaw counts ten-thousandths, so 632000 is 63.20: the balance of 60, the fine of 2 and the
    // interest of 1.20.
    EXPECT_EQ(R("VALORREC").AsCurrency(), Currency::FromRaw(632000));
    R("FORMA_PAGAMENTO").SetAsInteger(1);
    dm->TabelaDetalhe.Post();
    ASSERT_TRUE(dm->Gravar());
    // 40 + 63.20 = 103.20 received in all, of which 3.20 are charges; nothing is owed, the
    // situation is 1 and the last receipt is today's.
    EXPECT_EQ(Linha("123/1"), "103.2000;2.0000;1.2000;0.0000;1;0");
    EXPECT_TRUE(dm->TituloQuitado());
    // The situation history gains a row when the situation changes. The partial receipt left the
    // title open, so the settlement is the only entry so far.
    EXPECT_EQ(Texto("select list(SITUACAO) from SITUACAO_RECEBER where NUMDOC = '123/1'"), "1");

    // deleting the last receipt reopens the title
    dm->Alterar();
    // Moves to receipt 2 before deleting; the stored row must then equal the one checked after the
    // first receipt, including ULTREC falling back to the earlier date.
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Linha("123/1"), "40.0000;0.0000;0.0000;60.0000;0;21");
    EXPECT_EQ(Texto("select list(SITUACAO) from (select SITUACAO from SITUACAO_RECEBER where NUMDOC = '123/1' "
                    "order by ID)"),
              "1,0");
}

// At 22:30 in São Paulo, 01:30 of the next day on a server in UTC: a title
// due today is not late, one due yesterday is a day late, a title settled
// or opened again now is so today, and a client's twelve months end today:
// the shop's day, not the server's. The shop's clock is put at 22:30 of the
// day before the server's, whatever the day and the zone of the run.
TEST_F(Receber, At2230InSaoPauloTheRulesCountTheShopsDayNotTheServers) {
    // The day before the server's, with the time cut off. A TDateTime counts days, so 22.5 / 24
    // adds 22 hours and 30 minutes.
    const rtl::TDateTime dia = std::floor(double(DataHoraServidor(bd))) - 1;
    // Kept in a named variable so that it lives until the end of the test; a temporary would be
    // destroyed at the end of this line.
    teste::TRelogioLojaMovido relogio(*bd, dia + 22.5 / 24);
    ASSERT_EQ(DiaLoja(bd), dia);
    // The shop's day as a SQL literal, used in place of current_date, which would give the
    // server's day.
    const std::string d = "date '" + rtl::FormatDateTime("yyyy-mm-dd", dia) + "'";
    // Leftovers are removed first so that the inserts do not collide: the sale, then the client,
    // then the person. DL-3 is settled by renegotiating its full value of 10, with no receipt
    // involved.
    Executar(*bd, {"delete from VENDAS where NUMERO = 9798", "delete from CLIENTES where CODIGO = 598",
                   "delete from PESSOAS where CODIGO = 598",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR) values ('DL-1', 501, " + d + ", 10)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR) values ('DL-2', 501, " + d + " - 1, 10)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR) values ('DL-3', 501, " + d + " - 5, 10)",
                   "update RECEBER set VALOR_RENEGOCIADO = 10 where NUMDOC = 'DL-3'",
                   "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA) values (598, 'CLIENTE DO ANO', 'F')",
                   "insert into CLIENTES (CODIGO, CLASSE) values (598, 1)",
                   // Bought on the first of the shop's twelve months.
                   "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 9798, 'V', "
                   "dateadd(-12 month to " + d + ") + 1, 598, 7)"});
    // Shows the dates as days away from the shop's day: "1 0" is settled on that day, and a row
    // stamped with the server's day would read "1 1".
    const std::string situacao = "select list(SITUACAO || ' ' || (DATA - " + d +
                                 "), ',') from (select SITUACAO, DATA from SITUACAO_RECEBER where NUMDOC = 'DL-3' "
                                 "order by ID)";
    // Each query gives another answer if days are counted by the server: DL-1 would be a day late,
    // DL-2 two days. For client 598 a window ending a day later would also start a day later,
    // leaving out the only sale.
    const struct {
        std::string Consulta, Esperado;
    } casos[] = {
        {"select ESTADO || ' ' || ATRASO from SP_HISTORICOCLI(501, 'N') where NUMDOC = 'DL-1'", "A VENCER 0"},
        {"select ESTADO || ' ' || ATRASO from SP_HISTORICOCLI(501, 'N') where NUMDOC = 'DL-2'", "VENCIDA 1"},
        {"select SITUACAO || ' ' || (DATA_SITUACAO - " + d + ") from RECEBER where NUMDOC = 'DL-3'", "1 0"},
        {situacao, "1 0"},
        {"select trim(iif(CLASSIFICACAO = 'E', 'sem compras', 'comprou')) from SP_CLASSIFICACAOCLIENTES "
         "where CLIENTE = 598",
         "comprou"},
    };
    for (const auto& c : casos) EXPECT_EQ(Texto(c.Consulta), c.Esperado) << c.Consulta;
    // Taking the renegotiated value back reopens the title; the history keeps the settlement and
    // adds the reopening, both on the shop's day.
    Executar(*bd, {"update RECEBER set VALOR_RENEGOCIADO = 0 where NUMDOC = 'DL-3'"});
    EXPECT_EQ(Texto("select SITUACAO || ' ' || (DATA_SITUACAO - " + d + ") from RECEBER where NUMDOC = 'DL-3'"), "0 0");
    EXPECT_EQ(Texto(situacao), "1 0,0 0");
    // SetUp does not clear these tables, so the test removes its own rows.
    Executar(*bd, {"delete from VENDAS where NUMERO = 9798", "delete from CLIENTES where CODIGO = 598",
                   "delete from PESSOAS where CODIGO = 598"});
}

// At 22:30 in São Paulo, with the server already on the next day, a
// collection scheduled for this afternoon of the shop's day is today's, and
// one scheduled for the server's day is not yet.
TEST_F(Receber, TheCollectionsOfTodayAreThoseOfTheShopsDay) {
    // Same clock as in the previous test: 22:30 of the day before the server's.
    const rtl::TDateTime dia = std::floor(double(DataHoraServidor(bd))) - 1;
    teste::TRelogioLojaMovido relogio(*bd, dia + 22.5 / 24);
    const std::string d = "timestamp '" + rtl::FormatDateTime("yyyy-mm-dd", dia) + " 15:00:00'";
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, AGENDA_COBRANCA) values ('AG-1', 501, " +
                   d + ", 10, " + d + ")"});
    EXPECT_TRUE(ExisteAgendaCobrancaHoje(bd)) << "this afternoon's";
    // Adding 1 to a timestamp moves it a whole day, to 15:00 of the server's day. A check by the
    // server's date would give both answers the other way round.
    Executar(*bd, {"update RECEBER set AGENDA_COBRANCA = AGENDA_COBRANCA + 1 where NUMDOC = 'AG-1'"});
    EXPECT_FALSE(ExisteAgendaCobrancaHoje(bd)) << "tomorrow's";
}

// Three ways for a save with several instalments to be refused. In each, Gravar returns false
// after its own message, and at the end neither table holds a row.
TEST_F(Receber, BadInstalmentsChangeNothing) {
    // Instalments are numbered with a suffix such as "/12", which would make this nine-digit
    // number twelve characters long.
    NovoTitulo("123456789", 12, hoje);
    dialogs->ExpectMessage("Serão gerados 12 documentos. Confirma?", ui::mrYes)
        .ExpectMessage("Quant. de dígitos no Nº Documento não será suficiente", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    // The title stays in insertion after the refusal, with its data still in the form, so it has
    // to be given up before the next Novo.
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    dm->Desistir();

    // A shorter number and only two instalments, so that the posted receipt is the one reason left
    // for refusing.
    NovoTitulo("1234567", 2, hoje);
    dm->TabelaDetalhe.Append();
    R("FORMA_PAGAMENTO").SetAsInteger(1);
    dm->TabelaDetalhe.Post();
    dialogs->ExpectMessage("Serão gerados 2 documentos. Confirma?", ui::mrYes)
        .ExpectMessage("Contas a receber com várias parcelas não podem ter recebimentos lançados", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();

    // The same title without a receipt would be accepted; here it is the answer No that stops it,
    // and the module says so in a second message.
    NovoTitulo("1234567", 2, hoje);
    dialogs->ExpectMessage("Serão gerados 2 documentos. Confirma?", ui::mrNo)
        .ExpectMessage("Processo interrompido pelo usuário", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from RECEBER"), "0");
    EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS"), "0");
}

// Lowering a charge, dating a receipt back and editing a title each need a right. When the user
// lacks it and the authorisation window is cancelled, the value accepted before must return, along
// with the amounts derived from it.
TEST_F(Receber, RefusedAuthorisationsRestoreTheRememberedValues) {
    // Ten days late, so past the 5 of grace: the receipt below then has interest to reduce. The
    // title is saved while the user still has Master.
    NovoTitulo("900", 1, hoje - 10);
    ASSERT_TRUE(dm->Gravar());
    Usuario.Master = 0;
    // Editing stays allowed and only reductions are barred, so the window seen below can come from
    // the reduction alone.
    Usuario.AlterarRec = true;
    Usuario.AlterarJurosDescRec = false;
    // Stands for an authoriser who closes the window without signing in; the module then shows its
    // message about insufficient permissions, which is why the two are scripted in that order.
    auto recusar = [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); };
    ASSERT_TRUE(dm->Localizar("NUMDOC", "900"));
    dm->Alterar();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    dialogs->ExpectModal("FormAcesso", recusar)
        .ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    T("TAXAJUROS").SetAsFloat(2);
    EXPECT_EQ(T("TAXAJUROS").AsFloat(), 3);
    T("TAXAJUROS").SetAsFloat(4);   // raising needs no right
    EXPECT_EQ(T("TAXAJUROS").AsFloat(), 4);

    dm->TabelaDetalhe.Append();
    const Currency juros = R("JUROREC").AsCurrency();
    const Currency valor = R("VALORREC").AsCurrency();
    ASSERT_GT(juros, Currency());
    dialogs->ExpectModal("FormAcesso", recusar)
        .ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    // Setting the interest to zero is the largest reduction possible. The received value is
    // checked as well, since it includes the interest and would be wrong if only one of them came
    // back.
    R("JUROREC").SetAsCurrency(Currency());
    EXPECT_EQ(R("JUROREC").AsCurrency(), juros);
    EXPECT_EQ(R("VALORREC").AsCurrency(), valor);
    R("MULTAREC").SetAsCurrency(R("MULTAREC").AsCurrency() + Currency(1));   // raising a charge needs nothing
    EXPECT_EQ(R("VALORREC").AsCurrency(), valor + Currency(1)) << "the received value follows";
    // Also drops the unsaved 4 % rate, so the part on dates starts from the title as stored.
    dm->Desistir();

    ASSERT_TRUE(dm->Localizar("NUMDOC", "900"));
    dm->Alterar();
    dm->TabelaDetalhe.Append();
    // Another title was received in three days' time: dating this receipt
    // before that needs the right to, a later date does not.
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR) values ('901', 501, current_date, 10)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('901', 1, current_date + 3, 10, 1, 99999)"});
    // The handler first checks the reason shown to the authoriser: the date typed, two days ahead,
    // against the last receipt of a different title, three days ahead.
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& f) {
               EXPECT_EQ(dynamic_cast<TFormAcesso&>(f).Info,
                         "Data de recebimento (" + rtl::FormatDateTime("dd/mm/yyyy", rtl::Date() + 2) +
                             ") inferior à data do último recebimento (" +
                             rtl::FormatDateTime("dd/mm/yyyy", rtl::Date() + 3) + ")");
               f.SetModalResult(ui::mrCancel);
           })
        .ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    R("DATAREC").SetAsDateTime(hoje + 2);
    EXPECT_EQ(R("DATAREC").AsDateTime(), hoje) << "the accepted date comes back";
    R("DATAREC").SetAsDateTime(hoje + 4);
    EXPECT_EQ(R("DATAREC").AsDateTime(), hoje + 4);
    // With the right held, tomorrow is accepted although it is before that last receipt, and no
    // window is scripted because none should open.
    Usuario.QtDataAnt = true;
    R("DATAREC").SetAsDateTime(hoje + 1);
    EXPECT_EQ(R("DATAREC").AsDateTime(), hoje + 1) << "held by the user's own right";
    Usuario.QtDataAnt = false;
    dm->Desistir();

    // Without this right the question comes at Alterar itself, and the title is left browsing.
    // There is no edit to give up afterwards.
    Usuario.AlterarRec = false;
    ASSERT_TRUE(dm->Localizar("NUMDOC", "900"));
    dialogs->ExpectModal("FormAcesso", recusar)
        .ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    dm->Alterar();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse) << "editing refused";
}

// A title carrying an invoice number can still be opened, but its value and due date are fixed;
// only data such as the notes is saved.
TEST_F(Receber, ATitleFromASaleKeepsItsCommercialData) {
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, VALOR, DATAVENCTO, NUMFATURA, PROMOCIONAL) values "
                   "('V1', 501, 50, current_date, 77, 0)"});
    ASSERT_TRUE(dm->Localizar("NUMDOC", "V1"));
    // NUMFATURA 77 is what sets this title apart from those typed in the other tests.
    EXPECT_FALSE(dm->TituloEditavel());
    dm->Alterar();
    // These two assignments raise nothing, yet the saved row still shows 50 and a due date of
    // today, while the notes set with them are kept.
    T("VALOR").SetAsCurrency(Currency(999));
    T("DATAVENCTO").SetAsDateTime(hoje + 30);
    T("OBSERVACOES").SetAsString("NOTA");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select VALOR || ';' || datediff(day from current_date to DATAVENCTO) || ';' || OBSERVACOES "
                    "from RECEBER where NUMDOC = 'V1'"),
              "50.0000;0;NOTA");
    // Its boletos' numbers and the method of its last receipt are read with it.
    Executar(*bd, {"delete from BOLETOS_RECEBER",
                   "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, NOSSO_NUMERO) values (1, 'V1', "
                   "'000123')",
                   "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, NOSSO_NUMERO) values (2, 'V1', "
                   "'000124')",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('V1', 1, current_date, 5, 1, 99999)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('V1', 2, current_date, 5, 2, 99999)"});
    // The boletos and receipts went in by SQL, so the title is located again to read them.
    ASSERT_TRUE(dm->Localizar("NUMDOC", "V1"));
    const std::string lista = T("LISTA_NOSSO_NUMERO").AsString();
    // Looks for each number on its own, so neither the order nor the separator of the list
    // matters.
    EXPECT_NE(lista.find("000123"), std::string::npos) << lista;
    EXPECT_NE(lista.find("000124"), std::string::npos) << lista;
    // The register searches in them too.
    ASSERT_TRUE(dm->Localizar("LISTA_NOSSO_NUMERO", "000123", 2));
    EXPECT_EQ(T("NUMDOC").AsString(), "V1");
    // Both receipts have today's date, so the number decides: receipt 2, with method 2 (CHV), and
    // not receipt 1 with DIN.
    EXPECT_EQ(T("SIGLA_FPRB").AsString(), "CHV") << "the later number of the day";
    EXPECT_EQ(EncargosClasseCliente(502, bd).TaxaJuros, 0) << "no class, no charges";
    EXPECT_EQ(DevedorDoTitulo("V1", bd), 501);
    // A situation code without a name raises an exception instead of returning an empty text.
    EXPECT_THROW(NomeSituacaoReceber(7), rtl::Exception);
}


// A client of a class the shop registers (2 % of fine, 1 % a month, 5 days
// of grace) with five titles typed in the receivables: after each receipt
// typed on its title (on time, on the last day of grace, a day past it, twice
// in part, with a discount), a receipt removed and a debit typed in the
// client's account, the balance and the statement's sum are what the client
// owes as worked out here from the charge rules (fine on the face value,
// interest a thirtieth of the monthly rate a day from the due date once past
// the grace, charges recorded once), and the late title's receipt reads in
// the statement as received, charged and taken back.
TEST_F(Receber, TheBalanceIsWhatTheClientOwesAfterEachReceiptTypedOnItsTitle) {
    constexpr int kCliente = 8650;
    const std::string c = std::to_string(kCliente);
    // The class is registered through its own module, as a user would do it, and its code is read
    // only after the save.
    auto classes = teste::NovoModulo<TDMClassesCliente>(*bd);
    classes->Novo();
    db::TDataSet& cl = classes->TabelaPrincipal;
    cl.FieldByName("DESCRICAO")->SetAsString("A PRAZO COM CARÊNCIA");
    cl.FieldByName("MULTA_ATRASO")->SetAsFloat(2);
    cl.FieldByName("TAXAJUROS")->SetAsFloat(1);
    cl.FieldByName("CARENCIA")->SetAsInteger(5);
    ASSERT_TRUE(classes->Gravar());
    const std::string classe = std::to_string(cl.FieldByName("CODIGO")->AsInteger());
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c +
                       ", 'F', 'CLIENTE DA CARÊNCIA') matching (CODIGO)",
                   "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE) values (" + c + ", " + classe +
                       ", 500) matching (CODIGO)"});
    auto tipos = teste::NovoModulo<TDMTipoDocumento>(*bd);
    // The document type may already be there, so it is created only when missing. DC "D" makes it
    // a debit, which gives the entry at the end of the test its sign.
    if (!tipos->Localizar("PREFIXO", "TXC")) {
        tipos->Novo();
        tipos->TabelaPrincipal.FieldByName("PREFIXO")->SetAsString("TXC");
        tipos->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("TAXA DE CADASTRO");
        tipos->TabelaPrincipal.FieldByName("DC")->SetAsString("D");
        ASSERT_TRUE(tipos->Gravar());
    }

    // Saves one title due the given number of days from today. The rates are never typed here:
    // they must arrive from the client's class, and are checked before the save.
    const auto titulo = [&](const char* numdoc, double valor, int diasVencimento) {
        dm->Novo();
        T("NUMDOC").SetAsString(numdoc);
        T("CLIENTE").SetAsInteger(kCliente);
        T("VALOR").SetAsCurrency(Currency::FromDouble(valor));
        T("DATAVENCTO").SetAsDateTime(hoje + diasVencimento);
        T("FORMAPAGTO").SetAsInteger(1);
        EXPECT_EQ(T("TAXAMULTA").AsFloat(), 2) << numdoc;
        EXPECT_EQ(T("TAXAJUROS").AsFloat(), 1) << numdoc;
        EXPECT_EQ(T("CARENCIA").AsInteger(), 5) << numdoc;
        ASSERT_TRUE(dm->Gravar()) << numdoc;
    };
    // The due dates sit on both sides of the grace of 5 days: -5 is its last day and bears no
    // charge, -6 is the first day that does.
    titulo("SD-PRAZO", 100, 10);
    titulo("SD-CARENC", 100, -5);
    titulo("SD-ATRASO", 150, -6);
    titulo("SD-PARTES", 200, -36);
    titulo("SD-DESC", 80, 3);
    // balance, statement's sum: what the client owes, negative
    const auto ler = [&] {
        // Reads the stored balance and the sum of the statement, two separate results that must
        // agree, each cast to two decimals so they compare as text.
        return Texto("select cast(cast(SALDO as numeric(18,2)) as varchar(20)) from PESSOAS where CODIGO = " + c) +
               " " +
               Texto("select cast(cast(coalesce(sum(VALOR_DC), 0) as numeric(18,2)) as varchar(20)) from "
                     "SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', " + c + ")");
    };
    EXPECT_EQ(ler(), "-630.00 -630.00");

    // The readings accumulate, so the rows must stay in this order. SD-ATRASO brings in 153.30 but
    // lowers the debt by 150, from 430 to 280, because its 3.30 of charges are recorded as owed at
    // the same time. SD-PARTES then goes down by 53.60 and 46.40, exactly 100, and stays open with
    // the other 100.
    struct TRecebimento {
        const char* Titulo;
        double Multa, Juros;   // what the receipt proposes, by the rules
        double Recebido;       // typed (0: as proposed)
        double Desconto;
        const char* Leitura;
    };
    // SD-ATRASO: 150 x 2 % = 3,00; 150 x 1 % / 30 x 6 days = 0,30.
    // SD-PARTES: 200 x 2 % = 4,00; 200 x 1 % / 30 x 36 days = 2,40; 60,00
    // received settle 53,60 of it; then no fine again and no day since the
    // last receipt: 46,40 settle 46,40.
    for (const TRecebimento& r : {TRecebimento{"SD-PRAZO", 0, 0, 0, 0, "-530.00 -530.00"},
                                  TRecebimento{"SD-CARENC", 0, 0, 0, 0, "-430.00 -430.00"},
                                  TRecebimento{"SD-ATRASO", 3, 0.30, 0, 0, "-280.00 -280.00"},
                                  TRecebimento{"SD-PARTES", 4, 2.40, 60, 0, "-226.40 -226.40"},
                                  TRecebimento{"SD-PARTES", 0, 0, 46.40, 0, "-180.00 -180.00"},
                                  TRecebimento{"SD-DESC", 0, 0, 0, 8, "-100.00 -100.00"}}) {
        ASSERT_TRUE(dm->Localizar("NUMDOC", r.Titulo));
        dm->Alterar();
        dm->TabelaDetalhe.Append();
        EXPECT_EQ(R("MULTAREC").AsCurrency(), Currency::FromDouble(r.Multa)) << r.Titulo;
        EXPECT_EQ(R("JUROREC").AsCurrency(), Currency::FromDouble(r.Juros)) << r.Titulo;
        // Typing the discount lowers the proposal: SD-DESC goes from 80 to 72 received, and 72 + 8
        // settle it.
        if (r.Desconto != 0) R("DESCONTO").SetAsCurrency(Currency::FromDouble(r.Desconto));
        if (r.Recebido != 0) R("VALORREC").SetAsCurrency(Currency::FromDouble(r.Recebido));
        R("FORMA_PAGAMENTO").SetAsInteger(1);
        dm->TabelaDetalhe.Post();
        ASSERT_TRUE(dm->Gravar()) << r.Titulo;
        EXPECT_EQ(ler(), r.Leitura) << r.Titulo;
    }
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || SITUACAO, ' ') from (select * from RECEBER where CLIENTE = " + c +
                    " order by NUMDOC)"),
              "SD-ATRASO:1 SD-CARENC:1 SD-DESC:1 SD-PARTES:0 SD-PRAZO:1");
    // One title's lines of the statement: the text, debit or credit, and the amount.
    const auto linhas = [&](const char* numdoc) {
        return Texto("select list(HISTORICO || ' ' || DC || ' ' || VALOR, '; ') from SP_HISTORICO_PESSOA("
                     "'0100-01-01', '9999-12-31 23:59:59', " + c + ") where NUMDOC = '" + numdoc + "'");
    };
    // The lines must cancel out for a settled title: 150.00 + 3.30 of debits against 153.30 of
    // credit.
    EXPECT_EQ(linhas("SD-ATRASO"), "DOCUMENTO SD-ATRASO D 150.00; RECEBIMENTO DO DOCUMENTO SD-ATRASO C 153.30; "
                                   "MULTA, JUROS E TAXAS DO DOCUMENTO SD-ATRASO D 3.30");
    EXPECT_EQ(linhas("SD-DESC"), "DOCUMENTO SD-DESC D 80.00; RECEBIMENTO DO DOCUMENTO SD-DESC C 72.00; "
                                 "DESCONTO NO DOCUMENTO SD-DESC C 8.00");

    // The late title's receipt removed: it owes its face value again.
    ASSERT_TRUE(dm->Localizar("NUMDOC", "SD-ATRASO"));
    // The charges leave with the receipt that recorded them, so the debt grows by 150 and not by
    // 153.30: from 100 to 250.
    dm->Alterar();
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Delete();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(ler(), "-250.00 -250.00");
    EXPECT_EQ(linhas("SD-ATRASO"), "DOCUMENTO SD-ATRASO D 150.00");

    // A debit typed in the client's account by the user, an employee.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (7, 'F', 'CAIXA') "
                   "matching (CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO) values (7) matching (CODIGO)"});
    // An entry outside the titles must reach both figures as well: 250 + 25.50 = 275.50.
    auto ficha = teste::NovoModulo<TDMFichaPessoa>(*bd);
    ficha->Novo();
    ficha->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(kCliente);
    ficha->TabelaPrincipal.FieldByName("TIPO")->SetAsString("TXC");
    ficha->TabelaPrincipal.FieldByName("HISTORICO")->SetAsString("TAXA DE CADASTRO");
    ficha->TabelaPrincipal.FieldByName("VALOR")->SetAsCurrency(Currency::FromDouble(25.50));
    ASSERT_TRUE(ficha->Gravar());
    EXPECT_EQ(ler(), "-275.50 -275.50");
}

}  // namespace

// ---- Two stations on the test server ------------------------------------------------

namespace {

// A receivables module that lets the test act while its save holds the title.
class TDMReceberEstacao : public TDMReceber {
public:
    using TDMReceber::TDMReceber;
    // The base does its part first, then the callback runs, still inside Gravar and before the
    // save is confirmed. That is the moment at which another station finds the title held.
    void AntesConfirmar() override {
        TDMReceber::AntesConfirmar();
        if (AoConfirmar) AoConfirmar();
    }
    // Empty unless a test sets it, and then the module behaves as the plain one.
    std::function<void()> AoConfirmar;
};

// A title can only be found held by someone else from another connection, so this fixture needs a
// server and two connections to one database, each with its own module.
class ReceberDuasEstacoes : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        // GTEST_FAIL returns from SetUp at once and the test body is skipped, but TearDown still
        // runs, hence its Connected checks.
        if (!teste::BaseNoServidor("receber.fdb", {&bdA, &bdB}))
            GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
        teste::CadastrosFinanceiro(bdA);
        Executar(bdA, {"insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, PROMOCIONAL, TAXAMULTA, TAXAJUROS, "
                       "CARENCIA, SITUACAO) values ('00000001', 501, current_date + 10, 100, 0, 2, 3, 5, 0)"});
        // Both stations share the one global user; what sets them apart is the connection.
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
        estacaoA = teste::NovoModulo<TDMReceberEstacao>(bdA);
        estacaoB = teste::NovoModulo<TDMReceberEstacao>(bdB);
    }
    // Modules go before the connections they use. B is closed before A drops the database, since
    // Firebird refuses to drop one that another connection has open.
    void TearDown() override {
        estacaoA.reset();
        estacaoB.reset();
        if (bdB.Connected()) bdB.Close();
        if (bdA.Connected()) bdA.DropDatabase();
        Usuario = usuarioAntes;
        ui::UiTest::TearDown();
    }
    // The title opened for a receipt of the given amount, not yet saved.
    static void Receber(TDMReceber& dm, int centavos) {
        // The amount comes in whole cents so that it stays exact: 4000 gives 40.00. Post puts the
        // receipt in the module only; nothing is written until Gravar.
        ASSERT_TRUE(dm.Localizar("NUMDOC", "00000001"));
        dm.Alterar();
        dm.TabelaDetalhe.Append();
        dm.TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        dm.TabelaDetalhe.FieldByName("VALORREC")->SetAsCurrency(Currency(centavos) / 100);
        dm.TabelaDetalhe.Post();
    }
    TUsuario usuarioAntes;
    db::TIBDatabase bdA, bdB;
    teste::TModulo<TDMReceberEstacao> estacaoA, estacaoB;
};

// The second station saving while the first holds the title is told who
// holds it and keeps its receipt; saved afterwards, both receipts count.
TEST_F(ReceberDuasEstacoes, TheSecondIsToldWhoHoldsTheTitleAndNoTotalIsLost) {
    // Both receipts are entered before either is saved, so neither station has seen the other's.
    Receber(*estacaoA, 4000);
    Receber(*estacaoB, 3000);
    // Starts as true so that the test fails if the callback is never run.
    bool bGravou = true;
    // B saves from inside A's save, at the point where A holds the title. The message is scripted
    // here, just before the call that shows it.
    estacaoA->AoConfirmar = [&] {
        dialogs->ExpectMessage("Bloqueado pelo usuário: ", ui::mrOk);
        bGravou = estacaoB->Gravar();
    };
    ASSERT_TRUE(estacaoA->Gravar());
    EXPECT_FALSE(bGravou);
    // B is still editing, so its receipt can be saved again without being typed again.
    EXPECT_EQ(estacaoB->TabelaPrincipal.State(), db::TDataSetState::dsEdit);
    // Read through B's connection: A's receipt is there and the refused one left nothing behind.
    EXPECT_EQ(Valor(bdB, "select count(*) || ';' || sum(VALORREC) from RECEBIMENTOS"), "1;40.0000");

    // The callback refers to locals of this test while the module lives on until TearDown, so it
    // is dropped once used.
    estacaoA->AoConfirmar = nullptr;
    ASSERT_TRUE(estacaoB->Gravar());
    // B's receipt was entered when the title had none on file, yet it is stored as number 2: A's
    // saved receipt is taken into account.
    EXPECT_EQ(Valor(bdA, "select list(NUMREC || ':' || VALORREC, ' ') from RECEBIMENTOS"), "1:40.0000 2:30.0000");
    // 40 + 30 = 70 of 100, so the title stays open. A total built only from what B had read would
    // have stored 30.
    EXPECT_EQ(Valor(bdA, "select VALORREC || ';' || SITUACAO from RECEBER where NUMDOC = '00000001'"), "70.0000;0");
}

}  // namespace
