/*
 * Drives the account register and the payment-method register against a real database: a test puts
 * rows in by SQL, works the module as a screen would, then reads the tables back by SQL to see
 * what was really stored. Two fixtures empty the tables their tests fill, so codes and counts in
 * the expectations can be literal. Search windows and message boxes are answered by expectations
 * queued on the shared dialogs object, and these have to be queued before the call that opens the
 * dialog. Tests that change the built-in payment methods hold a guard object that writes the old
 * values back when it goes out of scope.
 */
#include "business/finance/ContasDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/MascarasTeste.h"
#include "business/finance/ContaDigitadaTeste.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/UnitContas.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/UnitPesquisar.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/BancosCobranca.h"
#include "framework/VariantesTeste.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Starts each test with the cash desk as the one account in CONTAS. Tests can then count accounts
// and name codes outright, as long as they allow for 99999 being there.
class Contas : public teste::TesteFinanceiro {
protected:
    // The base set-up runs first because the deletes need its database handle. Groups and wallets
    // are deleted before the accounts they belong to. With the generator at 0 the next account
    // registered takes code 1, unless a test moves the generator itself.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from CONTA_GRUPO", "delete from CARTEIRAS_BANCARIAS", "delete from CONTAS where CODIGO <> 99999",
                       "set generator GEN_CONTAS_CODIGO to 0"});
    }
    // The next search window: the row whose column has the value is chosen
    // (an empty value cancels).
    void Escolher(const char* coluna, const rtl::Variant& valor, bool todos = false) {
        dialogs->ExpectModal("FormPesquisar", [coluna, valor, todos](ui::TCustomForm& form) {
            auto& p = static_cast<TFormPesquisar&>(form);
            if (todos) p.edPesquisa->SetText("");
            p.Pesquisar();
            if (!valor.IsNull() && p.QyPesquisa().Locate(coluna, valor)) p.BtnOKClick();
            else form.SetModalResult(ui::mrCancel);
        });
    }
};

// Each of the three accounts added meets a different default: 1 is active and numbered and is
// offered, 2 is inactive (FMostrarInativos is false), 3 has only blanks for its number
// (FIncluirSemNumero is false). Account 99999 comes in through FIncluirContaCaixa.
TEST_F(Contas, ALookupWithDefaultOptionsOffersActiveNumberedAccountsAndTheCashDesk) {
    Executar(*bd, {"insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO) values (1, 1, 'B', '1234-5')",
                   "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO) values (2, 0, 'B', '999')",
                   "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO) values (3, 1, 'O', '  ')"});
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    dm->Localizar("CODIGO", "0", 1);
    std::vector<int> codigos;
    for (dm->TabelaPrincipal.First(); !dm->TabelaPrincipal.Eof(); dm->TabelaPrincipal.Next())
        codigos.push_back(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    // Sorted so that the comparison is about which accounts are offered and not about the order in
    // which the module lists them.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<int>{1, ContaCaixa}));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("CODIGO")->DisplayText(), "1") << "";

    // A negative code sends SelecionarConta down the search by number. True with code 0 and an
    // empty number means that the search ran and matched nothing; false is kept for a cancelled
    // window.
    int codigo = -1;
    std::string numero = "x' or '1'='1";
    EXPECT_TRUE(dm->SelecionarConta(codigo, numero));
    EXPECT_EQ(codigo, 0) << "the typed number is a value, not SQL";
    EXPECT_EQ(numero, "");
    numero = "1234-5";
    // The call before wrote 0 into codigo, and 0 counts as a code to look up. It has to go back to
    // -1 or the number would be ignored.
    codigo = -1;
    EXPECT_TRUE(dm->SelecionarConta(codigo, numero));
    EXPECT_EQ(codigo, 1);
    // With a code of 0 or more the number passed in plays no part: numero still holds "1234-5"
    // here and is overwritten with the cash desk's.
    codigo = ContaCaixa;
    EXPECT_TRUE(dm->SelecionarConta(codigo, numero));
    EXPECT_EQ(numero, "CAIXA");
    EXPECT_FALSE(dm->TabelaPrincipal.Active());
    // Three accounts inserted plus the cash desk: the quoted text given as a number neither added
    // nor removed a row.
    EXPECT_EQ(Texto("select count(*) from CONTAS"), "4");
    // The balances a lookup without them hides, found from the setter.
    TADataSets conjuntos;
    // The module hands over its own data sets, and the helper is given the setter to switch the
    // right on and off. The result must name exactly the two balance fields, so another field
    // masked by SetMostrarSaldos would fail here too.
    dm->GetDataSets(conjuntos);
    EXPECT_EQ(teste::ConferirMascarasDoDireito({conjuntos.begin(), conjuntos.end()},
                                               [&dm](bool pode) { dm->SetMostrarSaldos(pode); }),
              (std::vector<std::string>{"SALDO_CONTABIL", "SALDO_CONCILIADO"}));
}

// The bank number is matched by value, so "001", "1" and " 1 " give the same four variants. An
// empty text, one that is no number and a bank without variants of its own each give a list of
// one, "Único", so a caller always has an entry 0 for these cases.
TEST_F(Contas, LayoutVariantsByBank) {
    struct {
        const char* banco;
        int quantos;
        const char* primeiro;
    } casos[] = {{"001", 4, "(nenhum)"}, {"1", 4, "(nenhum)"}, {" 1 ", 4, "(nenhum)"}, {"097", 2, "0"},
                 {"104", 3, "SICOB"},    {"756", 2, "Nosso número com 7 dígitos + DV"},
                 {"", 1, "Único"},       {"abc", 1, "Único"}, {"341", 1, "Único"}, {"422", 2, "Único"}};
    for (const auto& c : casos) {
        auto l = PadroesCarteira(c.banco);
        ASSERT_EQ(l->Count(), c.quantos) << c.banco;
        EXPECT_EQ((*l)[0], c.primeiro) << c.banco;
    }
    // Each variant a standard chooses has its name at its number.
    for (const TFormatoCobranca& f : FormatosCobranca()) {
        // A negative Padrao means that the format is not tied to a variant, so there is no list
        // position to check.
        if (f.Padrao < 0) continue;
        auto l = PadroesCarteira(std::to_string(f.Banco));
        // Stops the test before the next line would index past the end: a variant at position 2
        // needs a list of at least 3.
        ASSERT_GT(l->Count(), f.Padrao) << f.Banco;
        // Compared in lower case because the two tables may write the same variant with different
        // capitals; the position and the wording must still agree.
        EXPECT_EQ(rtl::LowerCase((*l)[f.Padrao]), rtl::LowerCase(f.Variante)) << f.Banco;
    }
}

// Follows one account from Novo to the saved rows. The order of the steps matters: the bank is set
// before the wallet is appended because the wallet's first PADRAO comes from it, and the generator
// is set to 100 so that the account saved is 101.
TEST_F(Contas, AnAccountWithAWalletGroupAccessAndItsLevelInTheChart) {
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    // the upper level: a synthetic account at level 3
    Executar(*bd, {"insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, CLASSIFICACAO, DESCRICAO, GRAU, ANALITICA, "
                   "NATUREZA) values (50, 1, 'O', 'S1', '1.1.01', 'BANCOS', 3, 0, 1)",
                   "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, GRAU, ANALITICA) values (51, 1, 'O', 'A5', 5, 1)",
                   "set generator GEN_CONTAS_CODIGO to 100"});
    dm->Novo();
    auto& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("TIPO")->AsString(), "B");
    EXPECT_EQ(t.FieldByName("SITUACAO")->AsInteger(), 1);
    // "CAIXA" belongs to the cash desk and is refused in small letters too, at the moment the
    // field is set and not at the save.
    EXPECT_THROW(t.FieldByName("NUMERO")->SetAsString("caixa"), rtl::Exception);
    t.FieldByName("NUMERO")->SetAsString("4567-8");
    t.FieldByName("DESCRICAO")->SetAsString("CONTA MOVIMENTO");
    t.FieldByName("NUMBANCO")->SetAsString("756");
    t.FieldByName("AGENCIA")->SetAsString("4321");
    t.FieldByName("AGENCIADIGITO")->SetAsString("9");
    t.FieldByName("CODCEDENTE")->SetAsString("123456");
    t.FieldByName("CODCEDENTEDIGITO")->SetAsString("7");
    EXPECT_EQ(t.FieldByName("NOME_BANCO")->AsString(), "SICOOB");
    EXPECT_THROW(t.FieldByName("NUMBANCO")->SetAsString("999"), rtl::Exception);
    // Account 51 is analytic and at level 5, the default of FGrauMaximo, so nothing can hang below
    // it. Account 50 is synthetic at level 3 and is accepted next, which puts the new account at
    // level 3 + 1 = 4.
    EXPECT_THROW(t.FieldByName("CODIGO_OWNER")->SetAsInteger(51), rtl::Exception) << "analytic at the top level";
    t.FieldByName("CODIGO_OWNER")->SetAsInteger(50);
    EXPECT_EQ(t.FieldByName("GRAU")->AsInteger(), 4);
    // Choosing the upper level starts the classification with that account's own, "1.1.01", and a
    // dot, ready for the user to type the rest. At level 4, still above the last one, the account
    // is itself synthetic (ANALITICA 0).
    EXPECT_EQ(t.FieldByName("CLASSIFICACAO")->AsString(), "1.1.01.");
    EXPECT_EQ(t.FieldByName("ANALITICA")->AsInteger(), 0);
    t.FieldByName("CLASSIFICACAO")->SetAsString("1.1.01.001");
    // Without an upper level the account goes back to level 1, but the classification has been
    // completed by hand by now and is not thrown away. Choosing account 50 again must not replace
    // it either: the saved row reads 4;0;1.1.01.001.
    t.FieldByName("CODIGO_OWNER")->Clear();
    EXPECT_EQ(t.FieldByName("GRAU")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("CLASSIFICACAO")->AsString(), "1.1.01.001") << "a typed classification stays";
    t.FieldByName("CODIGO_OWNER")->SetAsInteger(50);
    dm->TabelaDetalhe.Append();
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("PADRAO")->AsInteger(), 1) << "Sicoob starts at 8 digits";
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("PADRAO")->DisplayText(), "Nosso número com 8 dígitos");
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("MAX_NOSSO_NUMERO")->DisplayText(), "(não definido)");
    dm->TabelaDetalhe.FieldByName("CARTEIRA")->SetAsString("1");
    dm->TabelaDetalhe.FieldByName("CONVENIO")->SetAsString("123456");
    // SetText takes the text as the screen shows it, and the field keeps the number in front: "1 -
    // Data de início..." is stored as 1, as the query after the save confirms.
    dm->TabelaDetalhe.FieldByName("TIPO_DATA_MORA_MULTA")->SetText("1 - Data de início de cobrança");
    dm->TabelaDetalhe.Post();
    // A wallet with no agreement: kept as an empty agreement.
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("CARTEIRA")->SetAsString("9");
    dm->TabelaDetalhe.Post();
    // Group A is set twice on purpose: the second call must find the row already there, since the
    // saved list has a single A1. Level 0 is kept as a row of its own (B0) and still counts as no
    // access.
    dm->DefinirAcessoGrupo('A', 1);
    dm->DefinirAcessoGrupo('B', 0);
    dm->DefinirAcessoGrupo('A', 1);
    EXPECT_TRUE(dm->GrupoTemAcesso('A'));
    EXPECT_FALSE(dm->GrupoTemAcesso('B'));
    // The wallets and the group rows are written by this one call together with the account. The
    // test stops here if it fails, because all the queries below read what it stored.
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select GRAU || ';' || ANALITICA || ';' || CLASSIFICACAO from CONTAS where CODIGO = 101"),
              "4;0;1.1.01.001");
    EXPECT_EQ(Texto("select NUMERO || ';' || NUMERODIGITO from CONTAS where CODIGO = 101"), "4567;8")
        << "the digit typed with the number goes to its field";
    EXPECT_EQ(Texto("select CARTEIRA || ';' || PADRAO || ';' || CONVENIO || ';' || TIPO_DATA_MORA_MULTA "
                    "from CARTEIRAS_BANCARIAS where CODIGO = 101"),
              "1;1;123456;1");
    // In SQL a null joined with || makes the whole text null, and list skips nulls. The result
    // "9::0" therefore proves that CONVENIO was stored as an empty text; a null would have left
    // nothing to compare.
    EXPECT_EQ(Texto("select list(CARTEIRA || ':' || CONVENIO || ':' || MAX_NOSSO_NUMERO, ' ') from (select * from "
                    "CARTEIRAS_BANCARIAS where CODIGO = 101 and CARTEIRA = '9')"),
              "9::0");
    EXPECT_EQ(Texto("select list(GRUPO || NIVEL, ',') from (select GRUPO, NIVEL from CONTA_GRUPO where CONTA = 101 "
                    "order by GRUPO)"),
              "A1,B0");
    EXPECT_EQ(CarteirasBancarias(101, bd)->Count(), 2);
    // These two are the layout variants of the account's bank, 756, as in the test of variants by
    // bank. They are not its two wallets, which happen to give the same count.
    EXPECT_EQ(PadroesCarteiraConta(101, bd)->Count(), 2);
}

// A bank account typed as the bank prints it, its digit after a dash: the
// save puts the digit in its field, or refuses the account naming the field
// when the dash is followed by no single character or the digit field holds
// another one; nothing is saved then. A wallet whose boleto cannot be
// printed is refused at the save, naming the bank's rule (Caixa's SIGCB
// wallets are 1 and 2; the "RG" the boleto prints is not one of them).
TEST_F(Contas, ADigitTypedWithTheNumberGoesToItsFieldOrTheSaveIsRefusedNamingIt) {
    // Written with matching so that it works whether or not the bank is already registered; the
    // register refuses an account whose bank it does not know.
    Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('237', 'BRADESCO') matching (NUMBANCO)",
                   "update or insert into BANCOS (NUMBANCO, NOME) values ('104', 'CAIXA') matching (NUMBANCO)"});
    // One account as typed, with the outcome expected: recusa is the full message when the save is
    // refused, salvo the stored fields when it goes through, and one of the two is null in each
    // row. The rows go through a digit in the number only, the same digit in both places with
    // blanks around the dash, a small x stored as X, two different digits, two characters after
    // the dash, none after it, and a wallet that the bank's layout does not take or does.
    struct Caso {
        const char *banco, *numero, *digito, *agencia, *agenciaDigito, *cedente, *carteira;
        int padrao;
        const char* recusa;   // null: saved
        const char* salvo;    // NUMERO;NUMERODIGITO;AGENCIA;AGENCIADIGITO
    } casos[] = {
        {"237", "45678-2", "", "0321-9", "", "", "09", 0, nullptr, "45678;2;0321;9"},
        {"237", "45678 - 2", "2", "0321", "9", "", "09", 0, nullptr, "45678;2;0321;9"},
        {"237", "1234-x", "", "0321", "9", "", "09", 0, nullptr, "1234;X;0321;9"},
        {"237", "45678-2", "3", "0321", "9", "", "09", 0,
         "Número \"45678-2\": o dígito 2 não é o do campo \"Dígito\" (3).", nullptr},
        {"237", "45678-23", "", "0321", "9", "", "09", 0,
         "Número \"45678-23\": o dígito vai no campo \"Dígito\", de um caractere, e o número sem ele.", nullptr},
        {"237", "45678", "2", "0321-", "", "", "09", 0,
         "Agência \"0321-\": o dígito vai no campo \"Dígito da agência\", de um caractere, e o número sem ele.",
         nullptr},
        {"104", "4321", "7", "0123", "4", "123456", "RG", 2,
         "Carteira \"RG\" do banco 104 - Caixa: o boleto não pode ser impresso. Carteira inválida. Carteiras válidas para o "
         "padrão SIGCB são 1 (registrada) e 2 (sem registro)",
         nullptr},
        {"104", "4321", "7", "0123", "4", "123456", "1", 2, nullptr, "4321;7;0123;4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " " + c.carteira);
        // Each case starts without accounts, so the query at the end of the loop sees only what
        // this case saved. An account left over from the case before would hide a refusal that
        // stored something.
        Executar(*bd, {"delete from CARTEIRAS_BANCARIAS", "delete from CONTAS where CODIGO <> 99999"});
        if (c.recusa) dialogs->ExpectMessage(c.recusa, ui::mrOk, ui::mtError);
        // The agreement is filled in for bank 237 only, "123456", and left empty for 104. The call
        // returns whether the account was saved, which must be so exactly when no refusal is
        // expected.
        EXPECT_EQ(teste::RegistrarContaDigitada(*bd, {c.banco, "CONTA MOVIMENTO", c.agencia, c.agenciaDigito, c.numero,
                                                      c.digito, c.cedente, "", c.carteira,
                                                      std::string(c.banco) == "237" ? "123456" : "", c.padrao}),
                  c.recusa == nullptr);
        // The digit fields may be null, and a null would drop the account from the list. With
        // coalesce, an account stored in spite of a refusal would show up here instead of reading
        // as none.
        EXPECT_EQ(Texto("select list(NUMERO || ';' || coalesce(NUMERODIGITO, '') || ';' || AGENCIA || ';' || "
                        "coalesce(AGENCIADIGITO, ''), ' ') from CONTAS where CODIGO <> 99999"),
                  c.salvo ? c.salvo : "");
    }
    // An account an older release saved with that wallet takes an edit of
    // its description; a change of its bank fields meets the wallet's rule.
    Executar(*bd, {"delete from CARTEIRAS_BANCARIAS", "delete from CONTAS where CODIGO <> 99999",
                   "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
                   "AGENCIADIGITO, CODCEDENTE, DESCRICAO) values (70, 1, 'B', '4321', '7', '104', '0123', '4', "
                   "'123456', 'CAIXA')",
                   "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO, PROX_NOSSO_NUMERO, "
                   "MAX_NOSSO_NUMERO) values (70, 'RG', 2, '', 1, 0)"});
    // Account 70 and its wallet "RG" went in by SQL, past the checks of the register. Editing the
    // description leaves the bank fields alone and saves; changing the number brings the wallet's
    // rule in and the save is refused.
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "70"));
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("CAIXA MATRIZ");
    EXPECT_TRUE(dm->Gravar());
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NUMERO")->SetAsString("4322");
    dialogs->ExpectMessage("Carteira \"RG\" do banco 104 - Caixa: o boleto não pode ser impresso.", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    // The description is from the first save and the number is still the old one, so the refused
    // save wrote nothing.
    EXPECT_EQ(Texto("select NUMERO || ';' || DESCRICAO from CONTAS where CODIGO = 70"), "4321;CAIXA MATRIZ");
}

// The bank, holder and institution: a code shows its name, a typed name
// searches for its code, a name nobody chose goes back to the code's name.
// The bank's codes are copied from its papers: one longer than its column
// is refused as it is typed, naming the field, where the engine's
// truncation message came at the save; one that fits is taken.
TEST_F(Contas, ACodeLongerThanItsColumnIsRefusedNamingIt) {
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    dm->Novo();
    auto& t = dm->TabelaPrincipal;
    std::string erro;
    try {
        // Twenty-one characters, one more than the field takes. Caught by hand and not with
        // EXPECT_THROW because the message must name the field by its label, not by its column.
        t.FieldByName("CODCEDENTE")->SetAsString("123456789012345678901");
    } catch (const rtl::Exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro, "O campo \"Código do beneficiário\" aceita no máximo 20 caracteres.");
    EXPECT_THROW(t.FieldByName("AGENCIA")->SetAsString("123456789"), rtl::Exception);
    EXPECT_THROW(t.FieldByName("NUMERO")->SetAsString("12345678901"), rtl::Exception);
    // After three refusals the record is still being edited and takes a code that fits, so a
    // refusal does not cost the user the rest of what was typed.
    t.FieldByName("CODCEDENTE")->SetAsString("1234567890");
    EXPECT_EQ(t.FieldByName("CODCEDENTE")->AsString(), "1234567890");
    t.Cancel();
}

// The beneficiary codes banks print longer than ten characters (C6's
// twelve digits, Safra's fourteen on Bradesco's scheme, Daycoval's twenty)
// are typed and saved whole, and read back as typed.
TEST_F(Contas, OCodigoDoBeneficiarioComoOBancoImprimeEGuardadoInteiro) {
    Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('336', 'C6') matching (NUMBANCO)"});
    // Twelve, fourteen and twenty characters: the last is exactly the longest the field accepts.
    // The one with leading zeros shows that the code is kept as text, since a number would lose
    // them.
    for (const char* codigo : {"123456789012", "00000123456708", "12345678901234567890"}) {
        SCOPED_TRACE(codigo);
        auto dm = teste::NovoModulo<TDMContas>(*bd);
        dm->Novo();
        auto& t = dm->TabelaPrincipal;
        // The three accounts share bank, agency and number, so the code is repeated in the
        // description to let the query below find the right row.
        t.FieldByName("DESCRICAO")->SetAsString(std::string("COBRANCA ") + codigo);
        t.FieldByName("NUMBANCO")->SetAsString("336");
        t.FieldByName("AGENCIA")->SetAsString("0001");
        t.FieldByName("NUMERO")->SetAsString("1234567");
        t.FieldByName("NUMERODIGITO")->SetAsString("8");
        try {
            t.FieldByName("CODCEDENTE")->SetAsString(codigo);
            EXPECT_TRUE(dm->Gravar());
        } catch (const std::exception& e) {
            // A failure is recorded and the loop goes on, so one code that is refused does not
            // hide the result of the others. The edit is cancelled first because the record is
            // still open.
            ADD_FAILURE() << e.what();
            t.Cancel();
            continue;
        }
        EXPECT_EQ(teste::Valor(*bd, std::string("select CODCEDENTE from CONTAS where DESCRICAO = 'COBRANCA ") + codigo + "'"),
                  codigo);
    }
}

// A wallet is the bank's boleto collection: an account of a bank whose
// layout writes no remittance and reads no return (Sudameris, 347, whose
// boleto is printed only) takes none, the refusal naming the field and the
// banks that do; an account of Banco do Brasil takes its wallet 17, one of
// CrediSIS its wallet.
TEST_F(Contas, AWalletOnlyOnABankOfTheCollectionList) {
    Executar(*bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('347', 'SUDAMERIS') matching (NUMBANCO)",
                   "update or insert into BANCOS (NUMBANCO, NOME) values ('097', 'CREDISIS') matching (NUMBANCO)"});
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    for (const char* banco : {"347", "001", "097"}) {
        SCOPED_TRACE(banco);
        dm->Novo();
        auto& t = dm->TabelaPrincipal;
        t.FieldByName("NUMERO")->SetAsString(std::string("4567") + banco);
        t.FieldByName("DESCRICAO")->SetAsString("CONTA DE COBRANCA");
        t.FieldByName("NUMBANCO")->SetAsString(banco);
        dm->TabelaDetalhe.Append();
        std::string erro;
        try {
            // The refusal comes from the wallet's field but depends on the account's bank, set a
            // few lines before on the master record. Here the wallet is only typed, never posted.
            dm->TabelaDetalhe.FieldByName("CARTEIRA")->SetAsString("17");
        } catch (const rtl::Exception& e) {
            erro = e.what();
        }
        // The list of banks in the message is taken from BancosDeCobrancaTexto, so a bank added to
        // the collection list does not break this test.
        if (std::string(banco) == "347")
            EXPECT_EQ(erro, "Carteira: o banco \"347\" da conta não tem cobrança por boleto (bancos com cobrança: " +
                                BancosDeCobrancaTexto() + ").");
        else
            EXPECT_EQ(erro, "");
        // The wallet is cancelled before its account, and both before the next Novo, so the module
        // goes into the next bank with nothing pending.
        dm->TabelaDetalhe.Cancel();
        t.Cancel();
    }
}

// Each of the three look-ups is a pair of fields, code and name. Whichever side is set, the name
// left on the screen must be the one given by the code, also after a cancelled search or a refused
// code.
TEST_F(Contas, TheNameOfABankHolderOrInstitutionIsTheOneItsCodeGives) {
    // People who are not clients: any user finds them.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                   "(9501, 'TITULAR TRES', '529.982.247-25', 'F') matching (CODIGO)"});
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    auto& t = dm->TabelaPrincipal;
    dm->Novo();
    t.FieldByName("CODIGO_TITULAR")->SetAsInteger(502);
    EXPECT_EQ(t.FieldByName("NOME_TITULAR")->AsString(), "FORNECEDOR DOIS [11.222.333/0001-81]");
    // Queued before the name is set because the assignment itself opens the search window and
    // returns only after it has closed.
    Escolher("CODIGO", 9501);
    t.FieldByName("NOME_TITULAR")->SetAsString("TITULAR");
    EXPECT_EQ(t.FieldByName("CODIGO_TITULAR")->AsInteger(), 9501);
    EXPECT_EQ(t.FieldByName("NOME_TITULAR")->AsString(), "TITULAR TRES [529.982.247-25]");
    Escolher("CODIGO", rtl::Variant());
    t.FieldByName("NOME_TITULAR")->SetAsString("qualquer");
    EXPECT_EQ(t.FieldByName("CODIGO_TITULAR")->AsInteger(), 9501);
    EXPECT_EQ(t.FieldByName("NOME_TITULAR")->AsString(), "TITULAR TRES [529.982.247-25]") << "cancelled: put back";

    try {
        t.FieldByName("CODIGO_INSTITUICAO")->SetAsInteger(999);
        ADD_FAILURE() << "an unknown institution was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Instituição financeira '999' não encontrado");
    }
    // The refused code is not left in the field: it stays null, as it was before.
    EXPECT_TRUE(t.FieldByName("CODIGO_INSTITUICAO")->IsNull());
    // PesquisarInstituicao is the button's way in, with no name typed, so the search text is
    // cleared and person 502 is picked from the whole result. The institution shows the plain
    // name, while the holder above shows it with the document in brackets.
    Escolher("CODIGO", 502, true);
    dm->PesquisarInstituicao();
    EXPECT_EQ(t.FieldByName("CODIGO_INSTITUICAO")->AsInteger(), 502);
    EXPECT_EQ(t.FieldByName("NOME_INSTITUICAO")->AsString(), "FORNECEDOR DOIS");
    t.FieldByName("CODIGO_INSTITUICAO")->Clear();
    EXPECT_EQ(t.FieldByName("NOME_INSTITUICAO")->AsString(), "");

    Escolher("NUMBANCO", std::string("756"));
    t.FieldByName("NOME_BANCO")->SetAsString("sic");
    // Trimmed because the column may come back padded with blanks.
    EXPECT_EQ(rtl::Trim(t.FieldByName("NUMBANCO")->AsString()), "756");
    EXPECT_EQ(t.FieldByName("NOME_BANCO")->AsString(), "SICOOB");
    Escolher("NUMBANCO", std::string("001"), true);
    dm->PesquisarBanco();
    EXPECT_EQ(t.FieldByName("NOME_BANCO")->AsString(), "BANCO DO BRASIL");
    dm->Desistir();
    // No search window is queued at this point, so the call has to return without opening one.
    dm->PesquisarTitular();   // not editing: no search window
}

// Typing the upper level's classification chooses that account.
TEST_F(Contas, TheUpperLevelByItsClassification) {
    Executar(*bd, {"insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, CLASSIFICACAO, DESCRICAO, GRAU, ANALITICA, "
                   "NATUREZA) values (60, 1, 'O', 'S2', '2.1', 'FORNECEDORES', 2, 0, 2)"});
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    auto& t = dm->TabelaPrincipal;
    dm->Novo();
    // The typed classification is turned into the account's code, and the rest follows from that
    // account: its description, its NATUREZA 2, and level 2 + 1 = 3.
    t.FieldByName("CLASS_OWNER")->SetAsString("2.1");
    EXPECT_EQ(t.FieldByName("CODIGO_OWNER")->AsInteger(), 60);
    EXPECT_EQ(t.FieldByName("DESCRICAO_OWNER")->AsString(), "FORNECEDORES");
    EXPECT_EQ(t.FieldByName("NATUREZA")->AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("GRAU")->AsInteger(), 3);
    try {
        t.FieldByName("CLASS_OWNER")->SetAsString("9.9");
        ADD_FAILURE() << "an unknown classification was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Classificação superior '9.9' não encontrada");
    }
    // An unknown classification changes neither field. The text goes back to "2.1", so what is
    // shown and the code kept still speak of the same account.
    EXPECT_EQ(t.FieldByName("CLASS_OWNER")->AsString(), "2.1");
    EXPECT_EQ(t.FieldByName("CODIGO_OWNER")->AsInteger(), 60);
    // An empty classification means no upper level: the code is cleared, and level and NATUREZA
    // return to 1, which is what an account at the top has.
    t.FieldByName("CLASS_OWNER")->SetAsString("");
    EXPECT_TRUE(t.FieldByName("CODIGO_OWNER")->IsNull());
    EXPECT_EQ(t.FieldByName("GRAU")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("NATUREZA")->AsInteger(), 1);
    t.FieldByName("CODIGO_OWNER")->SetText("");
    EXPECT_TRUE(t.FieldByName("CODIGO_OWNER")->IsNull());
    Escolher("CODIGO", 60, true);
    dm->PesquisarContaSuperior();
    EXPECT_EQ(t.FieldByName("CLASS_OWNER")->AsString(), "2.1");
    dm->Desistir();
}

// A new bank account saved in the accounts window while cash methods of the
// bank kind have no account of their own (a new database's cards, PIX and
// deposit) is offered to them: refused, none changes; taken, each gets it as
// its own, the cash, the term methods and a method that has an account
// keep theirs, and the next account saved offers nothing.
// Every method of the register as it is, put back at the end of the test.
class TFormasGuardadas {
public:
    // Takes the methods as one text, such as "7:0:B:0:1" for code, TIPO, TIPO_CONTA, CONTA and
    // SITUACAO, with a blank between methods. Nulls are replaced because a single one would make
    // its method vanish from the list: an empty TIPO_CONTA or a CONTA of 0 stands for null, and a
    // null SITUACAO is read as 1.
    explicit TFormasGuardadas(db::TIBDatabase& bd)
        : bd_(bd),
          antes_(teste::Valor(bd, "select list(CODIGO || ':' || TIPO || ':' || coalesce(trim(TIPO_CONTA), '') || ':' || "
                                  "coalesce(CONTA, 0) || ':' || coalesce(SITUACAO, 1), ' ') from FORMA_PAGAMENTO")) {}
    // Being a destructor, it also runs when an ASSERT ends the test early. It updates the rows by
    // code and neither adds nor deletes methods. The check on five parts is an EXPECT because
    // gtest's ASSERT cannot be used in a destructor.
    ~TFormasGuardadas() {
        for (const std::string& f : rtl::SplitString(antes_, " ")) {
            const std::vector<std::string> v = rtl::SplitString(f, ":");
            EXPECT_EQ(v.size(), 5u) << f;
            if (v.size() != 5u) continue;
            Executar(bd_, {"update FORMA_PAGAMENTO set TIPO = " + v[1] + ", TIPO_CONTA = " +
                           (v[2].empty() ? std::string("null") : "'" + v[2] + "'") + ", CONTA = " +
                           (v[3] == "0" ? std::string("null") : v[3]) + ", SITUACAO = " + v[4] + " where CODIGO = " + v[0]});
        }
    }
    // The tests assert that this is false before changing anything: with an empty snapshot there
    // would be nothing to put back.
    bool Vazio() const { return antes_.empty(); }

private:
    // Kept as a reference, so the database must outlive the guard; in these tests it belongs to
    // the fixture.
    db::TIBDatabase& bd_;
    std::string antes_;
};

// Ordered by code in the inner query so that neighbours can be looked for in one piece, such as
// "7:B:0 8:B:0".
const char* const FormasDoTeste = "select list(CODIGO || ':' || trim(TIPO_CONTA) || ':' || coalesce(CONTA, 0), ' ') "
                                  "from (select * from FORMA_PAGAMENTO where CODIGO in (1, 6, 7, 8, 9) order by CODIGO)";

TEST_F(Contas, ANewBankAccountIsOfferedToTheMethodsWithoutOne) {
    const std::string formas = FormasDoTeste;
    // Created before the first update, since the snapshot must hold the values from before the
    // test.
    TFormasGuardadas guardadas(*bd);
    ASSERT_FALSE(guardadas.Vazio());
    // Methods 7 and 8 become the ones without an account, and 9 gets the cash desk as its own, to
    // show that a method already served is passed over.
    Executar(*bd, {"update FORMA_PAGAMENTO set TIPO = 0, TIPO_CONTA = 'B', CONTA = null, SITUACAO = 1 where CODIGO in "
                   "(7, 8)",
                   "update FORMA_PAGAMENTO set TIPO_CONTA = '9', CONTA = 99999 where CODIGO = 9"});
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    auto* janela = ui::New<TFormContas>(nullptr, dm.get(), false);
    janela->Show();
    // Registers an account the way a user does, through the window's buttons and typed keys,
    // because the offer to the methods belongs to saving there. The state dsBrowse at the end
    // tells that the save went through.
    auto nova = [&](const char* descricao, const char* numero) {
        janela->BtNovo->Click();
        janela->CBTipo->SetItemIndex(0);   // "Bancária"
        janela->CBTipo->Click();
        for (const auto& [campo, texto] : {std::pair{"edDescricao", descricao}, {"edNumero", numero}}) {
            auto* ed = janela->Find<ui::TWinControl>(campo);
            ASSERT_NE(ed, nullptr) << campo;
            ed->SetFocus();
            ui::TypeText(ed, texto);
        }
        janela->BtGravar->Click();
        EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse) << descricao;
    };
    const std::string pergunta = "CARTÃO DE DÉBITO e PIX sem conta: cada pagamento delas pede a conta bancária. Usar a "
                                 "conta ";
    dialogs->ExpectMessage(pergunta + "BANCO RECUSADO como", ui::mrNo, ui::mtConfirmation);
    nova("BANCO RECUSADO", "4321");
    EXPECT_EQ(dialogs->Pending(), 0u);
    const std::string semConta = teste::Valor(*bd, formas);
    // After the refusal both methods still ask for a bank account (B) and have none (0).
    EXPECT_NE(semConta.find("7:B:0 8:B:0"), std::string::npos) << semConta;
    dialogs->ExpectMessage(pergunta + "BANCO DA LOJA como", ui::mrYes, ui::mtConfirmation);
    nova("BANCO DA LOJA", "88001");
    EXPECT_EQ(dialogs->Pending(), 0u);
    // Read from the record instead of assumed, because the refused account before it has taken a
    // code too.
    const std::string loja = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    const std::string depois = teste::Valor(*bd, formas);
    // Accepting changes two columns of each method: TIPO_CONTA goes from B to 9, the
    // "(pré-definida)" kind, and CONTA takes the new account. Method 9 keeps 99999.
    EXPECT_NE(depois.find("7:9:" + loja + " 8:9:" + loja + " 9:9:99999"), std::string::npos) << depois;
    // Compares the part of the text in front of method 7, which is methods 1 and 6, before and
    // after the accepted offer.
    EXPECT_EQ(depois.substr(0, depois.find(" 7:")), semConta.substr(0, semConta.find(" 7:")))
        << "the cash and the term methods keep theirs";
    nova("BANCO TERCEIRO", "5555");   // no method left without an account: nothing asked
    // Created without an owner, so the test frees it, and does so while the module it works on
    // still exists.
    ui::Free(janela);
}

// A new database's first start: the methods without an account are offered
// the accounts window while the shop has no bank account, its one bank
// account when it has one, and nothing once none is left without.
TEST_F(Contas, TheFirstStartOffersTheMethodsWithoutAnAccountTheShopsAccount) {
    TFormasGuardadas guardadas(*bd);
    ASSERT_FALSE(guardadas.Vazio());
    Executar(*bd, {"update FORMA_PAGAMENTO set TIPO = 0, TIPO_CONTA = 'B', CONTA = null, SITUACAO = 1 where CODIGO in "
                   "(7, 8)",
                   "update FORMA_PAGAMENTO set TIPO_CONTA = '9', CONTA = 99999 where CODIGO = 9"});
    const std::string semConta = teste::Valor(*bd, FormasDoTeste);
    const std::string formas = "CARTÃO DE DÉBITO e PIX sem conta: cada pagamento delas pede a conta bancária. ";
    int aberturas = 0;
    auto abrir = [&] { ++aberturas; };
    // The count is kept across both rounds: No leaves it at 0, Yes brings it to 1. The callback
    // here only counts and registers nothing, so the shop still has no bank account in the second
    // round and the same question comes again.
    for (auto [resposta, abertas] : {std::pair{ui::mrNo, 0}, {ui::mrYes, 1}}) {
        dialogs->ExpectMessage(formas + "Cadastrar agora a conta bancária da loja em Cadastros -> Contas?", resposta,
                               ui::mtConfirmation);
        ProporContaAsFormasNoInicio(bd, abrir);
        EXPECT_EQ(dialogs->Pending(), 0u);
        EXPECT_EQ(aberturas, abertas);
        EXPECT_EQ(teste::Valor(*bd, FormasDoTeste), semConta) << "no method is given an account by the window's offer";
    }
    // A bank account inactive is none; the shop's one active account is
    // offered as theirs.
    Executar(*bd, {"insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (5, 0, 'B', '777', 'ANTIGA')",
                   "insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (6, 1, 'B', '88001', "
                   "'BANCO DA LOJA')"});
    dialogs->ExpectMessage(formas + "Usar a conta BANCO DA LOJA como", ui::mrYes, ui::mtConfirmation);
    // Account 5 is inactive and does not count, which leaves 6 as the one bank account. It is
    // offered directly, so the accounts window is not opened and the count stays at 1.
    ProporContaAsFormasNoInicio(bd, abrir);
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(aberturas, 1);
    const std::string depois = teste::Valor(*bd, FormasDoTeste);
    EXPECT_NE(depois.find("7:9:6 8:9:6 9:9:99999"), std::string::npos) << depois;
    ProporContaAsFormasNoInicio(bd, abrir);   // none left without: nothing asked
    EXPECT_EQ(aberturas, 1);
}

// The accounts window's balances are the account's movements: the book
// balance what entered less what left, the reconciled one the sides
// reconciled with the bank, a transfer counted on each of its sides; equal
// to the movements by a query of MOVCONTAS itself.
TEST_F(Contas, TheBalancesShownAreTheAccountsMovements) {
    Executar(*bd, {"insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (1, 1, 'B', '1234-5', 'BANCO')",
                   "delete from MOVCONTAS where 1 in (CONTA_DEBITO, CONTA_CREDITO)"});
    // An SQL expression pasted into each insert, so that each movement draws its own number from
    // the generator.
    const std::string n = "gen_id(GEN_MOVCONTAS_NUMLANCTO, 1)";
    // Into account 1 go 100.25 and 4.75, out of it 30.50 and 10.00: 105.00 - 40.50 = 64.50.
    // Reconciled on its own side are only the deposit of 100.25 and the withdrawal of 10.00:
    // 90.25. The transfer of 4.75 has the flag at 0 and the fee has none set.
    Executar(*bd, {"insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, CREDITO_CONCILIADO) values (" +
                       n + ", current_date, 1, 100.25, 'DEPOSITO', 1)",
                   "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, VALOR, HISTORICO) values (" + n +
                       ", current_date, 1, 30.5, 'TARIFA')",
                   "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, VALOR, HISTORICO, "
                   "DEBITO_CONCILIADO, TIPOLANCTO) values (" + n + ", current_date, 1, 99999, 10, 'SAQUE', 1, 'TR')",
                   "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, VALOR, HISTORICO, "
                   "CREDITO_CONCILIADO, TIPOLANCTO) values (" + n + ", current_date, 99999, 1, 4.75, 'DEPOSITO', 0, 'TR')"});
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    // In cents, as the two sides read them.
    const auto saldo = [&](const char* c) {
        // Rounded to whole cents because the value passes through a double, where a plain cut
        // could lose a cent.
        return std::to_string(std::llround(dm->TabelaPrincipal.FieldByName(c)->AsCurrency().ToDouble() * 100));
    };
    const auto movimentos = [&](const std::string& credito, const std::string& debito) {
        // Each side of a movement is tested by itself, with its own reconciled flag, as a transfer
        // may be reconciled in one account and not in the other. The coalesce gives 0 when the
        // account has no movements.
        return teste::Valor(*bd, "select cast(100 * coalesce(sum(iif(CONTA_CREDITO = 1" + credito +
                                     ", VALOR, 0)) - sum(iif(CONTA_DEBITO = 1" + debito +
                                     ", VALOR, 0)), 0) as bigint) from MOVCONTAS where 1 in (CONTA_DEBITO, CONTA_CREDITO)");
    };
    EXPECT_EQ(saldo("SALDO_CONTABIL"), movimentos("", ""));
    EXPECT_EQ(saldo("SALDO_CONCILIADO"), movimentos(" and CREDITO_CONCILIADO = 1", " and DEBITO_CONCILIADO = 1"));
    // The comparisons above would also hold if both sides were wrong in the same way, so the
    // amounts worked out by hand are checked as well.
    EXPECT_EQ(saldo("SALDO_CONTABIL"), "6450");
    EXPECT_EQ(saldo("SALDO_CONCILIADO"), "9025");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SALDO_CONTABIL")->DisplayText(), "64,50");
    // The fixture clears accounts but not their movements, so the test takes its own away.
    Executar(*bd, {"delete from MOVCONTAS where 1 in (CONTA_DEBITO, CONTA_CREDITO)"});
}

TEST_F(Contas, TheCashDeskCannotBeDeleted) {
    auto dm = teste::NovoModulo<TDMContas>(*bd);
    dm->Localizar("CODIGO", "99999");
    EXPECT_THROW(dm->Excluir(), rtl::Exception);
    EXPECT_EQ(Texto("select NUMERO from CONTAS where CODIGO = 99999"), "CAIXA");
}

// Keeps the built-in methods, codes 1 to 9, and removes the others, rates first because they
// belong to a method. A method registered by a test therefore gets code 10.
class FormasPagamento : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from FORMA_PAGAMENTO_TAXA", "delete from FORMA_PAGAMENTO where CODIGO > 9"});
    }
};

TEST_F(FormasPagamento, RatesByNumberOfInstalments) {
    auto dm = teste::NovoModulo<TDMFormaPagamento>(*bd);
    dm->Novo();
    auto& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("CODIGO")->AsInteger(), 10) << "the highest code plus one";
    EXPECT_EQ(t.FieldByName("TIPO_NFCE")->AsString(), "01");
    EXPECT_EQ(t.FieldByName("HERDAR_TAXA")->AsInteger(), 1);
    t.FieldByName("DESCRICAO")->SetAsString("CARTÃO PARCELADO");
    t.FieldByName("SIGLA")->SetAsString("CPA");
    t.FieldByName("TIPO")->SetAsInteger(1);
    t.FieldByName("HERDAR_TAXA")->SetAsInteger(0);
    // Rates are given for 1, 3 and 6 instalments only; the gaps are what the table of cases below
    // is about.
    for (auto [n, taxa] : {std::pair{1, 2.5}, {3, 3.25}, {6, 4.0}}) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("NUM_PARCELAS")->SetAsInteger(n);
        dm->TabelaDetalhe.FieldByName("TAXA_ADM")->SetAsFloat(taxa);
        dm->TabelaDetalhe.Post();
    }
    dm->TabelaDetalhe.Append();
    // A new rate row proposes the highest number of instalments so far plus one: 6 + 1 = 7.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("NUM_PARCELAS")->AsInteger(), 7);
    dm->TabelaDetalhe.Cancel();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(t.FieldByName("SIGLA_DESCRICAO")->AsString(), "CPA.CARTÃO PARCELADO");
    // The rate used is that of the highest row not above the number asked: 2 falls back to the row
    // for 1 (2.5), 5 to the row for 3 (3.25), 12 to the row for 6 (4). Zero instalments lie below
    // the first row and give 0.
    const std::pair<int, double> casos[] = {{0, 0}, {1, 2.5}, {2, 2.5}, {3, 3.25}, {5, 3.25}, {6, 4}, {12, 4}};
    for (auto [n, taxa] : casos) EXPECT_DOUBLE_EQ(dm->GetTaxaParcelas(n), taxa) << n;
    EXPECT_EQ(TipoFormaPagamento(10, bd), 1);
    EXPECT_TRUE(dm->PodeExcluir());
    // A module with no method opened has no rates to look in, and asking it raises an error
    // instead of returning 0.
    auto fechado = teste::NovoModulo<TDMFormaPagamento>(*bd);
    EXPECT_THROW(fechado->GetTaxaParcelas(1), rtl::Exception);
}

// The account by its number and the agreement by its name: a number nobody
// has and a name nobody chose give back what the codes give.
TEST_F(FormasPagamento, TheAccountByItsNumberAndTheAgreementByItsName) {
    // The address needs a city that exists, so whichever comes first in the table is used.
    const std::string cidade = Texto("select first 1 CODIGO from CIDADES");
    Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                   "(9401, 1, 'B', '9401-X', '756') matching (CODIGO)",
                   "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values "
                   "(9401, 'RUA A', '10', 'CENTRO', '70.000-001', " + cidade + ") matching (ID)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO) values "
                   "(9401, 'ADMINISTRADORA Y', 9401) matching (CODIGO)",
                   "update or insert into CONVENIO (CODIGO, TIPO) values (9401, 1) matching (CODIGO)"});
    auto dm = teste::NovoModulo<TDMFormaPagamento>(*bd);
    auto& t = dm->TabelaPrincipal;
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    dm->Alterar();
    // Typed with a small x and found all the same; the field then shows the number as the account
    // has it, "9401-X".
    t.FieldByName("NUMERO_CONTA")->SetAsString("9401-x");
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 9401);
    EXPECT_EQ(t.FieldByName("NUMERO_CONTA")->AsString(), "9401-X");
    EXPECT_EQ(t.FieldByName("DESCRICAO_CONTA")->AsString(), "SICOOB");
    // No such account (the code typed where the number goes): told, and put back.
    EXPECT_EQ(teste::Erro([&] { t.FieldByName("NUMERO_CONTA")->SetAsString("9401"); }),
              "Conta '9401' não encontrada: informe o número da conta (Cadastros -> Contas)");
    EXPECT_EQ(t.FieldByName("NUMERO_CONTA")->AsString(), "9401-X");
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 9401);
    // An account "(pré-definida)" is not kept without its account.
    t.FieldByName("TIPO_CONTA")->SetAsString("9");
    // TIPO_CONTA 9 promises an account of the method's own, so clearing it is allowed while
    // editing but the save is refused. The database still has 99999, and the account is set again
    // to let the edit go on.
    t.FieldByName("CONTA")->Clear();
    EXPECT_EQ(teste::Erro([&] { dm->Gravar(); }),
              "Informe a conta da forma de pagamento DINHEIRO: o tipo da conta é \"(pré-definida)\"");
    EXPECT_EQ(Texto("select CONTA from FORMA_PAGAMENTO where CODIGO = 1"), "99999");
    t.FieldByName("CONTA")->SetAsInteger(9401);

    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        p.Pesquisar();
        if (p.QyPesquisa().Locate("CODIGO", rtl::Variant(9401))) p.BtnOKClick();
        else form.SetModalResult(ui::mrCancel);
    });
    t.FieldByName("NOME_PESSOA")->SetAsString("admin");
    EXPECT_EQ(t.FieldByName("PESSOA")->AsInteger(), 9401);
    EXPECT_EQ(t.FieldByName("NOME_PESSOA")->AsString(), "ADMINISTRADORA Y");
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) { form.SetModalResult(ui::mrCancel); });
    // The search is cancelled, so the name typed is dropped in favour of the one that belongs to
    // PESSOA 9401.
    t.FieldByName("NOME_PESSOA")->SetAsString("outro");
    EXPECT_EQ(t.FieldByName("NOME_PESSOA")->AsString(), "ADMINISTRADORA Y");
    EXPECT_THROW(t.FieldByName("PESSOA")->SetAsInteger(501), rtl::Exception) << "not an agreement";
    // The edit is given up before the clean-up, so method 1 never refers to account 9401 in the
    // database when that account is deleted.
    dm->Desistir();
    Executar(*bd, {"delete from CONVENIO where CODIGO = 9401", "delete from CONTAS where CODIGO = 9401"});
}

TEST_F(FormasPagamento, BuiltInMethodsStayAndFiltersNarrowTheLookup) {
    auto dm = teste::NovoModulo<TDMFormaPagamento>(*bd);
    dm->Localizar("CODIGO", "5");
    EXPECT_FALSE(dm->PodeExcluir());
    EXPECT_THROW(dm->Excluir(), rtl::Exception);
    EXPECT_EQ(Texto("select count(*) from FORMA_PAGAMENTO where CODIGO between 1 and 9"), "9");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SITUACAO")->DisplayText(), "1-Ativo");

    // Method 9 is made inactive by SQL for this test and set back to active further down, because
    // the fixture does not restore the built-in methods.
    Executar(*bd, {"update FORMA_PAGAMENTO set SITUACAO = 0 where CODIGO = 9"});
    dm->SetMostrarInativos(false);
    dm->SetFiltroTipo(FiltroFormaPagarConta);
    dm->Localizar("CODIGO", "0", 1);
    std::string codigos;
    for (dm->TabelaPrincipal.First(); !dm->TabelaPrincipal.Eof(); dm->TabelaPrincipal.Next())
        codigos += dm->TabelaPrincipal.FieldByName("CODIGO")->AsString() + ",";
    // Looking for "9," is exact only because the fixture has removed the codes above 9; with a
    // code 19 in the list the text would match that one too.
    EXPECT_EQ(codigos.find("9,"), std::string::npos) << codigos;
    EXPECT_EQ(codigos.find("5,"), std::string::npos) << "not allowed in payments";
    EXPECT_NE(codigos.find("1,"), std::string::npos);
    Executar(*bd, {"update FORMA_PAGAMENTO set SITUACAO = 1 where CODIGO = 9"});

    auto tipos = ListaTiposNFCe();
    ASSERT_EQ(tipos->Count(), 22);
    // Entry 0 is empty, the choice of no type, so the types themselves start at position 1.
    EXPECT_EQ((*tipos)[0], "");
    EXPECT_EQ((*tipos)[1], "01 - Dinheiro");
}

}  // namespace
