/*
 * Tests the offsetting from the data module up to its window and its printed demonstrative,
 * against a test database. The main fixture inserts the same titles for each test, sets the rights
 * in the global Usuario and puts everything back afterwards. Results are read by SQL or through
 * short text summaries of the lines and titles, so one comparison covers a whole state. Answers to
 * dialogs are queued before the action that opens them, so an expectation has to stand ahead of
 * its trigger. With QUARV_TESTE_QT defined, the two windows are also shown under Qt.
 */
#include "business/finance/CompensacaoContasDados.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "business/finance/CompensacaoContas.h"
#include "business/finance/CompensacaoContasSelecao.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/filtroDataIniFin.h"
#include "business/finance/FinanceiroTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/UnitPesquisar.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/ui/Buttons.h"
#include "business/finance/PagarDados.h"
#include "business/finance/ReceberDados.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/Usuario.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;
using rtl::Currency;

namespace teste_compensacao {

// Writes an amount with two decimals and a point, whichever of comma or point the format settings
// use: eighty gives "80.00". Expected texts can then be plain literals.
std::string M(const Currency& c) {
    std::string s = rtl::FormatCurr("0.00", c);
    for (char& ch : s)
        if (ch == ',') ch = '.';
    return s;
}

// Person 501 owes the company and is owed by it: payables 100,00 and 30,00
// (due in that order), a receivable of 80,00; a payable and a receivable of
// another person; a cashier with the cash rights and one without.
class Compensacao : public teste::TesteFinanceiro {
protected:
    // Runs once for the suite. The rows go in by "update or insert" with a matching key, so a
    // second run on the same database rewrites them instead of duplicating them.
    static void SetUpTestSuite() {
        db::TIBDatabase& bd = teste::BaseFinanceiro();
        std::vector<std::string> sql = {
            "update or insert into GRUPOS (CODIGO, DESCRICAO, MANTEMCAIXA) values ('K', 'CAIXA', 1) matching (CODIGO)"};
        for (const auto& [codigo, matricula] : {std::pair{990600, "CAIXAK"}, std::pair{990601, "SEMCAIXA"}}) {
            const std::string c = std::to_string(codigo);
            sql.push_back("update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c +
                          ", 'F', '" + matricula + "') matching (CODIGO)");
            sql.push_back("update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (" +
                          c + ", '" + matricula + "', '" + GerarHashSenha("chefe", 1000) + "', 'S', 0) matching (CODIGO)");
        }
        // Group K has MANTEMCAIXA 1 and 990600 alone is put in it. Neither user is a master, so
        // this membership is what sets the two apart in ReversalAsksASupervisor.
        sql.push_back("update or insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (990600, 'K') "
                      "matching (FUNCIONARIO, GRUPO)");
        Executar(bd, sql);
    }
    void SetUp() override {
        TesteFinanceiro::SetUp();
        // Before the inserts, since the titles use fixed keys such as 9101 that would collide with
        // rows left by an interrupted run.
        Limpar();
        usuarioAntes = Usuario;
        // An ordinary user with the cash right, which lets Excluir go ahead without asking a
        // supervisor. Tests that need other rights change Usuario themselves; TearDown restores
        // the copy taken above.
        Usuario.Codigo = 7;
        Usuario.Master = 0;
        Usuario.ManterCaixa = true;
        // The due dates matter: 9101 falls due five days before 9102, so it is listed first, and
        // balancing, which trims from the last line, reaches 9102 before it.
        Executar(*bd, {"insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR) "
                       "values (9101, 'P-100', current_date - 30, current_date - 30, current_date - 10, 100, 501)",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR) "
                       "values (9102, 'P-30', current_date - 30, current_date - 30, current_date - 5, 30, 501)",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR) "
                       "values (9103, 'OUTRO', current_date - 30, current_date - 30, current_date - 5, 10, 502)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                       "values ('R80', 501, current_date - 30, current_date - 3, 80, 0, 5)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                       "values ('ROUTRO', 502, current_date - 30, current_date - 3, 10, 0, 5)"});
        dm = teste::NovoModulo<TDMCompensacaoContas>(*bd);
    }
    void TearDown() override {
        // A test stopped halfway by a failed ASSERT leaves the offset in edit. It is abandoned
        // first, then the module is destroyed, and then the rows it was reading are deleted.
        if (dm && dm->EmEdicao()) dm->Desistir();
        dm.reset();
        Limpar();
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    // Deletes from the dependent rows upwards: links, offsets, cash movements, receipts and
    // payments, and the titles after them. The log rows go too, because the reversal test expects
    // a count of exactly one.
    void Limpar() {
        Executar(*bd, {"delete from COMPENSACAO_PAGAMENTOS", "delete from COMPENSACAO_RECEBIMENTOS",
                       "delete from COMPENSACAO_CONTAS", "delete from MOVCONTAS where TIPOLANCTO in ('RC', 'PG')",
                       "delete from RECEBIMENTOS", "delete from PAGAMENTOS", "delete from PAGAR",
                       "delete from RECEBER", "delete from SITUACAO_RECEBER",
                       "delete from LOG_TABELAS where TABELA = 'COMPENSACAO_CONTAS'"});
    }
    // The person has to be set before titles are added, since adding looks for that person's
    // titles. The date is left as Novo gives it, which the first test finds to be today.
    void Nova() {
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(501);
    }
    // "id:amount" of the payable lines, "numdoc:amount" of the receivable lines.
    std::string Linhas() {
        // Each side ends with " |", so an offset without lines reads " | |" and one with a line on
        // each side "9102:30.00 | R80:30.00 |". The loops move the cursors: both datasets are left
        // on their last line, whose fields a test may then read.
        std::string r;
        for (auto [d, chave, valor] : {std::tuple{&dm->dstCompensacaoPagar, "PAGAR_ID", "VALORPAGO"},
                                       std::tuple{&dm->dstCompensacaoReceber, "RECEBER_NUMDOC", "VALORREC"}}) {
            for (d->First(); !d->Eof(); d->Next())
                r += (r.empty() ? "" : " ") + d->FieldByName(chave)->AsString() + ":" +
                     M(d->FieldByName(valor)->AsCurrency());
            r += " |";
        }
        return r;
    }
    // Payables as "ID:QUITADO:DEVIDO" in ID order, then R80 as "NUMDOC:SITUACAO:VALORREC". The
    // amounts run in opposite directions: the first is what is still owed, the second what has
    // been received. Offsetting 80 therefore turns 9101 from 100.00 to 20.00 and R80 from 0.00 to
    // 80.00.
    std::string Titulos() {
        return Texto("select list(T, ' ') from (select ID || ':' || QUITADO || ':' || cast(DEVIDO as numeric(18,2)) T "
                     "from PAGAR where FORNECEDOR = 501 order by ID)") +
               " " +
               Texto("select NUMDOC || ':' || SITUACAO || ':' || cast(VALORREC as numeric(18,2)) from RECEBER "
                     "where NUMDOC = 'R80'");
    }
    TUsuario usuarioAntes;
    teste::TModulo<TDMCompensacaoContas> dm;
};

// The Part's case: 100,00 and 30,00 against 80,00. Balanced from the last
// payable: the 30,00 line goes, the 100,00 one keeps 80,00. Saved: one
// payment, one confirmed receipt on the offset's date, the links, and the
// cash account's money in and out; the payable left with 20,00.
TEST_F(Compensacao, OffsettingAndReversal) {
    Nova();
    EXPECT_TRUE(dm->PessoaEditavel());
    dm->AdicionarContas(0, 0, 0);
    EXPECT_EQ(Linhas(), "9101:100.00 9102:30.00 | R80:80.00 |");
    EXPECT_FALSE(dm->PessoaEditavel());
    dm->AdicionarContas(0, 0, 0);
    EXPECT_EQ(Linhas(), "9101:100.00 9102:30.00 | R80:80.00 |") << "adding twice adds nothing";
    // Unequal totals: refused, nothing written.
    EXPECT_EQ(Erro([&] { dm->Gravar(); }), "Totais de contas a pagar e receber não conferem");
    EXPECT_EQ(Texto("select count(*) from PAGAMENTOS"), "0");
    // The refused save leaves the offset in edit, so the same lines can still be balanced. The
    // payables exceed by 130 - 80 = 50: the last line, 9102, gives its 30 and disappears, and the
    // other 20 come off 9101.
    dm->ConciliarContas();
    EXPECT_EQ(Linhas(), "9101:80.00 | R80:80.00 |");
    EXPECT_EQ(M(dm->TotalPagar()) + " " + M(dm->TotalReceber()), "80.00 80.00");
    ASSERT_TRUE(dm->Gravar());
    const std::string id = dm->TabelaPrincipal.FieldByName("ID")->AsString();
    // Firebird turns a date joined by || into yyyy-mm-dd text. A date column read on its own comes
    // from Texto as dd/mm/yyyy, as TypedTitlesAndTheirRules expects.
    const std::string hoje = rtl::FormatDateTime("yyyy-mm-dd", rtl::Date());
    // The amount is joined without a cast, so it shows the four decimals of the column, unlike the
    // two of M and Titulos.
    EXPECT_EQ(Texto("select list(ID || '#' || NUMPAG || ':' || VALORPAGO || ':' || DATAPAGTO) from PAGAMENTOS"),
              "9101#1:80.0000:" + hoje);
    EXPECT_EQ(Texto("select list(NUMDOC || '#' || NUMREC || ':' || VALORREC || ':' || CONFIRMADO || ':' || "
                    "DATA_CONFIRMACAO) from RECEBIMENTOS"),
              "R80#1:80.0000:1:" + hoje);
    EXPECT_EQ(Texto("select count(*) from COMPENSACAO_PAGAMENTOS where COMPENSACAO_ID = " + id) + " " +
                  Texto("select count(*) from COMPENSACAO_RECEBIMENTOS where COMPENSACAO_ID = " + id),
              "1 1");
    // 9101 has 100 - 80 = 20 left and stays unsettled, 9102 was dropped from the offset and keeps
    // its 30, and R80 is received in full.
    EXPECT_EQ(Titulos(), "9101:N:20.00 9102:N:30.00 R80:1:80.00");
    // Credits less debits on account 99999: the 80 of the receipt and the 80 of the payment cancel
    // out, so the offset leaves the balance as it was.
    EXPECT_EQ(Texto("select coalesce(sum(iif(CONTA_CREDITO = 99999, VALOR, 0)), 0) - "
                    "coalesce(sum(iif(CONTA_DEBITO = 99999, VALOR, 0)), 0) from MOVCONTAS where TIPOLANCTO in ('RC', 'PG')"),
              "0");
    // A saved offset is not edited, and its payment and receipt are not
    // deleted one by one from the payables and receivables windows.
    dm->Alterar();
    EXPECT_FALSE(dm->EmEdicao());
    {
        // Master for this block, so that the refusals below come from the rows' origin in an
        // offset and not from a missing right. It goes back to 0 at the end, leaving the reversal
        // to rest on the cash right.
        Usuario.Master = 1;
        auto pagar = teste::NovoModulo<TDMPagar>(*bd);
        ASSERT_TRUE(pagar->Localizar("ID", "9101"));
        pagar->Alterar();
        ASSERT_EQ(pagar->TabelaDetalhe.RecordCount(), 1);
        dialogs->ExpectMessage("Pagamento não pode ser excluído pois é proveniente de uma compensação de contas",
                               ui::mrOk, ui::mtWarning);
        // EAbort is the exception that shows no message of its own; the warning queued above has
        // already told the user why. Raising it stops the deletion, and Desistir then takes the
        // title out of edit.
        EXPECT_THROW(pagar->TabelaDetalhe.Delete(), rtl::EAbort);
        pagar->Desistir();
        auto receber = teste::NovoModulo<TDMReceber>(*bd);
        ASSERT_TRUE(receber->Localizar("NUMDOC", "R80"));
        receber->Alterar();
        dialogs->ExpectMessage("Recebimento não pode ser excluído pois é proveniente de uma", ui::mrOk, ui::mtWarning);
        EXPECT_THROW(receber->TabelaDetalhe.Delete(), rtl::EAbort);
        receber->Desistir();
        Usuario.Master = 0;
    }

    // Reversed by a user with the cash rights: everything back as it was.
    ASSERT_TRUE(dm->Excluir());
    // Five counts joined into one text: a digit other than 0 shows by its place which table kept
    // rows.
    EXPECT_EQ(Texto("select count(*) from PAGAMENTOS") + Texto("select count(*) from RECEBIMENTOS") +
                  Texto("select count(*) from COMPENSACAO_CONTAS") +
                  Texto("select count(*) from COMPENSACAO_PAGAMENTOS") +
                  Texto("select count(*) from COMPENSACAO_RECEBIMENTOS"),
              "00000");
    // The payable owes its full 100 again, and R80 is back to situation 0 with nothing received.
    EXPECT_EQ(Titulos(), "9101:N:100.00 9102:N:30.00 R80:0:0.00");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'COMPENSACAO_CONTAS' and TIPO = 'E'"), "1");
    EXPECT_FALSE(dm->Excluir()) << "nothing left to reverse";
}

// Without the cash rights a supervisor is asked: one without them is
// refused and nothing is reversed; one with them reverses and is named.
TEST_F(Compensacao, ReversalAsksASupervisor) {
    Nova();
    dm->AdicionarContas(0, 0, 0);
    dm->ConciliarContas();
    ASSERT_TRUE(dm->Gravar());
    // The right is taken away after the save, so the reversal is the one step that runs without
    // it.
    Usuario.ManterCaixa = false;
    // Queues one answer to the access window, so it is called once ahead of each Excluir. The
    // answer runs later, inside Excluir, when this lambda's parameter is gone; the inner lambda
    // therefore captures matricula by value.
    auto autorizar = [&](const char* matricula) {
        dialogs->ExpectModal("FormAcesso", [=](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormAcesso&>(form);
            // A find result of 0 means the text begins with these words. The person must also
            // appear in it, with the code padded to five digits: 501 as [00501].
            EXPECT_EQ(f.Info.find("Excluir compensação "), 0u) << f.Info;
            EXPECT_NE(f.Info.find(": CLIENTE UM [00501]"), std::string::npos) << f.Info;
            ui::TypeText(f.edMatricula, matricula);
            ui::TypeText(f.edSenha, "chefe");
            f.BtOK->Click();
        });
    };
    autorizar("SEMCAIXA");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    // Two dialogs are met in turn, the access window and then the refusal. The payment counted
    // next is still there, so nothing was undone before the permission was checked.
    EXPECT_FALSE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from PAGAMENTOS"), "1");
    autorizar("CAIXAK");
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from PAGAMENTOS"), "0");
    // The log names the supervisor who authorised, 990600, and not the user at work, whose code is
    // 7.
    EXPECT_EQ(Texto("select SUPERVISOR from LOG_TABELAS where TABELA = 'COMPENSACAO_CONTAS' and TIPO = 'E'"), "990600");
}

// The person by a typed name: the people search on names beginning with
// it; a name nobody was chosen for goes back to the person's own.
TEST_F(Compensacao, ThePersonByName) {
    Usuario.Master = 1;   // sees every person
    dm->Novo();
    // Held by reference because the module writes to this same field: the typed text is replaced
    // by the chosen person's name, and reading it again shows the result.
    db::TField& nome = *dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL");
    // Queued before the assignment below, since setting the field is itself what opens the search.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) {
        auto& p = dynamic_cast<TFormPesquisar&>(form);
        p.Pesquisar();
        // The person is located by code, whatever else the search lists. A failed ASSERT here
        // leaves just this lambda, without pressing OK.
        ASSERT_TRUE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(501)));
        p.BtnOKClick();
    });
    nome.SetAsString("CLIENTE");
    // Nothing pending means the queued search window was really opened; without this, an unopened
    // search could go unnoticed.
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("PESSOA")->AsInteger(), 501);
    EXPECT_EQ(nome.AsString(), "CLIENTE UM");
    // The cancelled search: the person stays 501 and the typed text gives way to the name that
    // belongs to that code.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) { form.SetModalResult(ui::mrCancel); });
    nome.SetAsString("NINGUEM");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("PESSOA")->AsInteger(), 501);
    EXPECT_EQ(nome.AsString(), "CLIENTE UM");
    nome.SetAsString("cliente um");
    EXPECT_EQ(dialogs->Pending(), 0u) << "the same name in other case searches nothing";
    dm->Desistir();
}

// Typed titles: only the person's open ones, once each; the numbers of a
// title without receipts start at 1; balancing needs both sides; a date
// change moves every line; the settings leave out titles without a note
// from bulk adding, not from typing.
TEST_F(Compensacao, TypedTitlesAndTheirRules) {
    Nova();
    db::TIBDataSet& r = dm->dstCompensacaoReceber;
    db::TIBDataSet& p = dm->dstCompensacaoPagar;
    // Types a title the way a grid does: new line, key field, post. Returns "" when the line is
    // accepted, otherwise the message of the refusal. The line is cancelled on refusal, or the
    // dataset would still be inserting when the next call appends. Both the field assignment and
    // the post are inside the try, as either may refuse.
    auto digitar = [&](db::TIBDataSet& d, const char* campo, const std::string& valor) {
        d.Append();
        try {
            d.FieldByName(campo)->SetAsString(valor);
            d.Post();
        } catch (const rtl::Exception& e) {
            d.Cancel();
            return e.Message();
        }
        return std::string();
    };
    // With both sides empty the receivables are the ones reported; the payables' message appears
    // further down, once R80 is listed.
    EXPECT_EQ(Erro([&] { dm->ConciliarContas(); }), "Nenhuma conta a receber foi relacionada.");
    // ROUTRO exists, but belongs to person 502, and is answered as not found. The same goes for
    // payable 9103 below.
    EXPECT_EQ(digitar(r, "RECEBER_NUMDOC", "ROUTRO"), "Nº documento 'ROUTRO' não encontrado");
    EXPECT_EQ(digitar(r, "RECEBER_NUMDOC", "R80"), "");
    EXPECT_EQ(r.FieldByName("RECEBIMENTO_NUMREC")->AsInteger(), 1);
    EXPECT_EQ(digitar(r, "RECEBER_NUMDOC", "R80"), "Nº documento 'R80' já lançado");
    EXPECT_EQ(Erro([&] { dm->ConciliarContas(); }), "Nenhuma conta a pagar foi relacionada.");
    EXPECT_EQ(digitar(p, "PAGAR_ID", "9103"), "ID '9103' não encontrado");
    EXPECT_EQ(digitar(p, "PAGAR_ID", "9102"), "");
    // Typing the ID alone fills the line: the document number and, as the amount, the whole open
    // 30.
    EXPECT_EQ(p.FieldByName("NUMERO_DOCUMENTO")->AsString() + " " + M(p.FieldByName("VALORPAGO")->AsCurrency()),
              "P-30 30.00");
    EXPECT_EQ(digitar(p, "PAGAR_ID", "9102"), "ID '9102' já lançado");
    // Balancing the receivable side: 80,00 down to 30,00.
    dm->ConciliarContas();
    EXPECT_EQ(Linhas(), "9102:30.00 | R80:30.00 |");
    // Changed while the offset is still in edit. Linhas has left each dataset on its single line,
    // so the next check reads the dates of those two lines directly.
    dm->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(rtl::Date() - 2);
    EXPECT_EQ(rtl::FormatDateTime("dd", r.FieldByName("DATAREC")->AsDateTime()) +
                  rtl::FormatDateTime("dd", p.FieldByName("DATAPAGTO")->AsDateTime()),
              rtl::FormatDateTime("dd", rtl::Date() - 2) + rtl::FormatDateTime("dd", rtl::Date() - 2));
    ASSERT_TRUE(dm->Gravar());
    // 9102 is paid in full, 30 - 30 = 0, and becomes settled. R80 has received 30 of its 80 and
    // keeps situation 0, which is why it can be typed again below.
    EXPECT_EQ(Titulos(), "9101:N:100.00 9102:S:0.00 R80:0:30.00") << "the receivable stays open for the rest";
    EXPECT_EQ(Texto("select DATAREC from RECEBIMENTOS"), rtl::FormatDateTime("dd/mm/yyyy", rtl::Date() - 2));

    // Titles without a note left out of bulk adding by the setting.
    GravarConfiguracao("compensacao.adicionar.contas_sem_nota_fiscal", 1, rtl::Variant(0), bd);
    // The setting was stored after dm was created and still takes effect on this offset. None of
    // the seeded titles has a note, so bulk adding finds nothing and just the two separators
    // remain.
    Nova();
    dm->AdicionarContas(0, 0, 0);
    EXPECT_EQ(Linhas(), " | |");
    EXPECT_EQ(digitar(r, "RECEBER_NUMDOC", "R80"), "");
    // Number 1 was used by the receipt saved above, so the next is 2; the amount offered is the
    // rest, 80 - 30 = 50.
    EXPECT_EQ(r.FieldByName("RECEBIMENTO_NUMREC")->AsInteger(), 2);
    EXPECT_EQ(M(r.FieldByName("VALORREC")->AsCurrency()), "50.00");
    dm->Desistir();
    // Limpar does not touch CONFIGURACAO. Left at 0, the setting would make the bulk adding of
    // later tests on this database come back empty.
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'compensacao.'"});
}

// The window from the main menu: the note settings' boxes stored as they
// are clicked; receivables alone, then both sides; the person fixed once a
// title is listed; balanced and saved with the totals shown.
TEST_F(Compensacao, TheWindow) {
    // The function captures the fixture, so it has to be withdrawn before the test ends, as the
    // last lines do.
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal([this] {
        // The menu entry builds the window on the fixture's own module, so its data can be checked
        // from here. The factory runs at the click on the menu item, not at this registration.
        RegistrarTela("CompensaodeContas1", TTela{&typeid(TFormCompensacaoContas),
                                                  [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                                      return ui::New<TFormCompensacaoContas>(dono, dm.get(), false);
                                                  },
                                                  {}});
    });
    Usuario.Master = 1;
    menu->Item("CompensaodeContas1")->Click();
    auto* f = ui::Screen().FindForm<TFormCompensacaoContas>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Compensação de contas");
    // No value is stored at this point, so the checked box is the default.
    EXPECT_TRUE(f->chkAddContasSemNF->Checked());
    f->chkAddContasSemNF->SetChecked(false);
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'compensacao.adicionar.contas_sem_nota_fiscal'"), "0");
    // The second box depends on the first: with titles without a note left out, it is disabled and
    // shows as unchecked.
    EXPECT_FALSE(f->chkAddContasAvulsas->Enabled());
    EXPECT_FALSE(f->chkAddContasAvulsas->Checked());
    f->chkAddContasSemNF->SetChecked(true);
    f->chkAddContasAvulsas->SetChecked(true);
    EXPECT_TRUE(f->chkAddContasAvulsas->Enabled());
    EXPECT_FALSE(f->BtAlterar->Enabled());

    f->BtNovo->Click();
    // Hides the fixture's pointer of the same name; the window was built on that very module, so
    // both reach the same offset.
    TDMCompensacaoContas& dm = *f->DMCompensacao();
    dm.TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(501);
    EXPECT_EQ(dm.TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "CLIENTE UM");
    EXPECT_TRUE(f->FramePessoa->Enabled());
    // The item index matches the Tipo of AdicionarContas, so 2 lists the receivables alone. After
    // adding, the box returns to 0, both sides.
    f->cbTipoDocumento->SetItemIndex(2);
    f->btnAdicionar->Click();
    EXPECT_EQ(dm.dstCompensacaoReceber.RecordCount(), 1);
    EXPECT_EQ(dm.dstCompensacaoPagar.RecordCount(), 0);
    EXPECT_EQ(f->cbTipoDocumento->ItemIndex(), 0);
    EXPECT_FALSE(f->FramePessoa->Enabled()) << "the person is fixed once a title is listed";
    EXPECT_FALSE(f->btnConciliarContas->Enabled());
    // Now adds both sides. R80 is already listed and is not repeated, so the two payables are what
    // is new: 100 + 30 against 80.
    f->btnAdicionar->Click();
    EXPECT_EQ(dm.dstCompensacaoPagar.RecordCount(), 2);
    EXPECT_EQ(f->edTotalPagar->Text() + " " + f->edTotalReceber->Text(), "R$ 130,00 R$ 80,00");
    // Balancing is offered once both sides have a line; with the receivable alone the button was
    // disabled.
    ASSERT_TRUE(f->btnConciliarContas->Enabled());
    f->btnConciliarContas->Click();
    EXPECT_EQ(f->edTotalPagar->Text(), "R$ 80,00");
    f->BtGravar->Click();
    EXPECT_FALSE(dm.EmEdicao());
    EXPECT_EQ(Texto("select count(*) from COMPENSACAO_CONTAS"), "1");
    f->Close();
    // Lets the messages queued by the closing run while the menu and the module still exist. The
    // registrations, which captured the fixture, are cleared next, and then the menu form is
    // freed.
    ui::Application().ProcessMessages();
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'compensacao.'"});
}

// The demonstrative of the offsets: by ID from the offsetting window's
// "&Demonstrativo", and from the selection by period and person; an
// invalid period runs nothing.
class CompensacaoRelatorio : public teste::TTesteModelosFinanceiro {
protected:
    // The base class comes first, as it prepares what the import and the database need. This
    // fixture inserts no titles; the test brings its own.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarSelecaoCompensacao();
        ImportarModelos({"CompensacaoContas1"});
        RegistrarBancoPrincipal([this] { return bd; });
    }
    // The base class goes last, because the deletions still use its database.
    void TearDown() override {
        RegistrarBancoPrincipal({});
        Executar(*bd, {"delete from COMPENSACAO_PAGAMENTOS", "delete from COMPENSACAO_RECEBIMENTOS",
                       "delete from COMPENSACAO_CONTAS", "delete from MOVCONTAS where TIPOLANCTO in ('RC', 'PG')",
                       "delete from RECEBIMENTOS", "delete from PAGAMENTOS", "delete from PAGAR", "delete from RECEBER",
                       "delete from SITUACAO_RECEBER"});
        TTesteModelosFinanceiro::TearDown();
    }
};

TEST_F(CompensacaoRelatorio, TheDemonstrative) {
    const TUsuario antes = Usuario;
    Usuario.Codigo = 7;
    Usuario.ManterCaixa = true;
    // Fixed dates in 2026 instead of current_date, so that the printed text is the same on
    // whatever day the test runs.
    Executar(*bd, {"delete from PAGAMENTOS", "delete from PAGAR", "delete from RECEBIMENTOS", "delete from RECEBER",
                   "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR) "
                   "values (9201, 'NF 77', '2026-02-01', '2026-02-01', '2026-03-01', 100, 501)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                   "values ('RX1', 501, '2026-02-01', '2026-03-02', 60, 0, 5)"});
    auto dm = teste::NovoModulo<TDMCompensacaoContas>(*bd);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(501);
    dm->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(rtl::EncodeDate(2026, 3, 5));
    dm->AdicionarContas(0, 0, 0);
    // The payable of 100 is cut by 40 to meet the receivable of 60, hence the two totals of 60,00
    // in the print.
    dm->ConciliarContas();
    ASSERT_TRUE(dm->Gravar());
    // Five digits with leading zeros, as the report prints the number: offset 12 is looked for as
    // 00012.
    const std::string id = rtl::FormatFloat("00000", dm->TabelaPrincipal.FieldByName("ID")->AsInteger());
    auto* janela = ui::New<TFormCompensacaoContas>(nullptr, dm.get(), false);
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& p) { p.Close(); });
    janela->Demonstrativo1->Click();
    // The first list holds texts that must be in the print, the second texts that must not. They
    // are written without blanks, so the spacing of the layout does not matter.
    Conferir("compensacao-demonstrativo", "CompensaçãodeContas-Demonstrativo",
             {"Compensaçãonº" + id + "de05/03/2026-00501CLIENTEUM", "ContaareceberRX11", "ContaapagarNF771",
              "Totais60,0060,00"},
             {});
    // Created without an owner, so it is freed by hand, while the module it was built on still
    // exists.
    ui::Free(janela);

    auto* f = ui::New<TFormCompensacaoContasSelecao>(nullptr);
    EXPECT_EQ(f->Caption(), "Compensação de Contas - Seleção");
    // The offset is dated 5 March and the period starts on the 6th, so its title RX1 must be
    // missing from the print. BtImprimir is not the preview button, so no dialog is queued.
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 6));
    f->BtImprimir->Click();
    Conferir("compensacao-depois-do-dia-5", "CompensaçãodeContas-Demonstrativo", {}, {"RX1"});
    f->FramePessoa->SetCodigo(501);
    f->BtImprimir->Click();
    Conferir("compensacao-da-pessoa", "CompensaçãodeContas-Demonstrativo", {"ContaareceberRX1"}, {});
    PeriodoInvalidoNaoImprime(*f);
    ui::Free(f);
    // This fixture keeps no copy of Usuario, unlike Compensacao, so the test restores it itself.
    Usuario = antes;
}

}  // namespace teste_compensacao

#ifdef QUARV_TESTE_QT
namespace teste_compensacao {

class CompensacaoJanela : public ui::qt::QtUiTest {};

TEST_F(CompensacaoJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    // Registered before the windows are created, since here they are given no module of their own
    // to work on. The function captures nothing, as this class does not have the finance fixture's
    // database member.
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    MostrarConferirELiberar(ui::New<TFormCompensacaoContas>(nullptr), "FormCompensacaoContas");
    MostrarConferirELiberar(ui::New<TFormCompensacaoContasSelecao>(nullptr), "FormCompensacaoContasSelecao");
    RegistrarBancoPrincipal({});
}

}  // namespace teste_compensacao
#endif
