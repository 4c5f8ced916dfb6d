/*
 * Tests the person accounts from the outside: the selection report, the receipt of one entry, and
 * typing entries from the people register. The report tests print from templates imported into the
 * test store and look for pieces of text in the result. The last test works through real windows,
 * with handlers queued in advance to play the user inside each modal one. Global state such as the
 * user, the menu registry and the main database is set for a test and must be put back after it.
 */
#include "business/finance/UnitFichaPessoa.h"

#include <gtest/gtest.h>

#include "business/finance/FichaPessoaDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ServicosFinanceiro.h"
#include "business/finance/UnitTipoDocumento.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/RelatorioDados.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"
#include "registers/HistoricoPessoa.h"

using namespace quarv;
using quarv::teste::Executar;

namespace teste_ficha {

// Entries of two people under two document types, one of whose prefixes
// holds an apostrophe; the two templates of the account sheet in the store.
class FichaPessoaRelatorios : public teste::TTesteModelosFinanceiro {
protected:
    // Entries 7101 and 7103 are debits of 300 and 120 for person 501 under ADI, and 7102 is a
    // credit of 45.50 for person 502 under D'A. The dates, 2 March, 5 March and 10 April, let a
    // period separate them.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarFichaPessoa();
        ImportarModelos({"FichaPessoa1", "FichaPessoa2"});
        Executar(*bd, {"delete from FICHA_PESSOA",
                       "update or insert into TIPO_DOCUMENTO (PREFIXO, DESCRICAO, DC, CONTA) values ('ADI', "
                       "'ADIANTAMENTO', 'D', 99999) matching (PREFIXO)",
                       "update or insert into TIPO_DOCUMENTO (PREFIXO, DESCRICAO, DC, CONTA) values ('D''A', "
                       "'DEVOLUÇÃO AVULSA', 'C', 99999) matching (PREFIXO)",
                       "insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, HISTORICO, DC, VALOR, PESSOA, TIPO, CONTA) "
                       "values (7101, '2026-03-02', 'A1', 'ADIANTAMENTO MARCO', 'D', 300, 501, 'ADI', 99999)",
                       "insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, HISTORICO, DC, VALOR, PESSOA, TIPO, CONTA) "
                       "values (7102, '2026-03-05', 'D1', 'DEVOLUCAO', 'C', 45.5, 502, 'D''A', 99999)",
                       "insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, HISTORICO, DC, VALOR, PESSOA, TIPO, CONTA) "
                       "values (7103, '2026-04-10', 'A2', 'ADIANTAMENTO ABRIL', 'D', 120, 501, 'ADI', 99999)"});
        // The callback reads bd when it is called and captures this fixture, so TearDown withdraws
        // it before the fixture goes away.
        RegistrarBancoPrincipal([this] { return bd; });
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        // Entries are deleted before the document types they refer to.
        Executar(*bd, {"delete from FICHA_PESSOA", "delete from TIPO_DOCUMENTO"});
        TTesteModelosFinanceiro::TearDown();
    }
};

// The selection's parameters by what they select: the type as a bound text
// (an apostrophe selects its rows), the person, the groupings, empty dates
// as no limit; an invalid period runs nothing.
TEST_F(FichaPessoaRelatorios, TheSelection) {
    auto* f = ui::New<TFormFichaPessoaSelecao>(nullptr);
    EXPECT_EQ(f->Caption(), "Lançamentos em ficha - Seleção");
    // Zeros and empty texts leave a criterion unset. With none set, the debits total 300 + 120 =
    // 420,00 and the credits 45,50. March with D'A leaves D1 alone; March with person 501 leaves
    // A1, as A2 is from April; up to 4 March leaves A1 again, as D1 is from the 5th.
    struct Caso {
        int de, ate;   // days of March 2026 (0: empty)
        const char* tipo;
        int pessoa;
        bool agruparTipo, agruparPessoa;
        std::vector<std::string> tem, naoTem;
        const char* amostra;
    } const casos[] = {
        {0, 0, "", 0, false, false, {"A1", "D1", "A2", "Totaldoperíodo420,0045,50"}, {}, "ficha-todos"},
        {1, 31, "D'A", 0, false, false, {"D1", "Totaldoperíodo0,0045,50"}, {"A1", "A2"}, "ficha-tipo-apostrofo"},
        {1, 31, "", 501, true, false, {"ADI-ADIANTAMENTO", "A1", "Total300,000,00"}, {"D1", "A2"}, "ficha-pessoa-tipo"},
        {0, 4, "", 0, false, true, {"00501-CLIENTEUM", "A1"}, {"D1", "A2"}, "ficha-ate-dia-4"},
    };
    for (const Caso& c : casos) {
        // One window serves the four cases, so each starts by resetting it; a period or a person
        // left from the case before would narrow the next one.
        f->NovaSelecao();
        if (c.de) f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, c.de));
        if (c.ate) f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, c.ate));
        f->FrameTipoDocumento->edPrefixo->SetText(c.tipo);
        if (c.pessoa) f->FramePessoa->SetCodigo(c.pessoa);
        f->chkAgruparTipoDocumento->SetChecked(c.agruparTipo);
        f->chkAgruparPessoa->SetChecked(c.agruparPessoa);
        f->BtImprimir->Click();
        // The expected texts are written without spaces, as in "Totaldoperíodo420,0045,50", where
        // the debit and credit totals stand side by side.
        Conferir(c.amostra, "Lançamentosemficha", c.tem, c.naoTem);
    }
    PeriodoInvalidoNaoImprime(*f);
    ui::Free(f);
}

// "&Comprovante..." of an entry: the receipt of that entry.
TEST_F(FichaPessoaRelatorios, TheReceiptOfAnEntry) {
    auto dm = teste::NovoModulo<TDMFichaPessoa>(*bd);
    // Entry 7102 is chosen because its type holds an apostrophe and it is a credit, so the receipt
    // has to show both D'A and "Crédito".
    ASSERT_TRUE(dm->Localizar("NUMLANCTO", "7102"));
    auto* f = ui::New<TFormFichaPessoa>(nullptr, dm.get(), false);
    // Queued before the click, because the preview is modal: the click returns only once this
    // handler has closed it.
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& p) { p.Close(); });
    f->Comprovante1->Click();
    const std::string texto = ImpressoComoAmostra("financeiro", "ficha-comprovante");
    for (const char* t : {"Comprovantedelançamentoemficha", "Lançamentonº0007102", "00502-FORNECEDORDOIS",
                          "D'A-DEVOLUÇÃOAVULSA", "Crédito", "DEVOLUCAO", "ValorR$45,50"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    ui::Free(f);
}

// The people register's statement: "No&vo" types an entry for the person in
// "Lançamento em Ficha", "A&lterar" changes it there and "E&xcluir" deletes
// it; the statement and the balance follow each at once.
TEST_F(FichaPessoaRelatorios, TypedEntriesFromThePeopleRegister) {
    RegistrarFinanceiro();
    // Taken before the global user is changed and restored at the end, as later tests share it.
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    // The entries' responsible: the user, an employee.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (7190, 'CAIXA DA FICHA') matching (CODIGO)",
                   "update or insert into FUNCIONARIOS (CODIGO) values (7190) matching (CODIGO)"});
    // A new entry takes its responsible from the user, and that field is looked up among the
    // employees, hence the person and the employee just stored under 7190.
    Usuario.Codigo = 7190;
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    auto* pessoas = ui::New<TDMContatos>(nullptr, bd);
    auto* janela = ui::New<TFormContatos>(nullptr, pessoas, false);
    janela->Show();
    ASSERT_TRUE(pessoas->Localizar("CODIGO", "501", 0, false));
    janela->BtAlterar->Click();
    janela->btnAbrirHistorico->Click();
    db::TDataSet& h = pessoas->TabelaDetalhe;
    // Returns with the cursor on the row found, and the checks on VALOR that follow read that row.
    // When nothing matches, the dataset is left at its end.
    auto linha = [&h](const char* historico) {
        for (h.First(); !h.Eof(); h.Next())
            if (h.FieldByName("HISTORICO")->AsString() == historico) return true;
        return false;
    };
    // Reads the field afresh at each call, so comparing it with antesSaldo shows whether the
    // screen was refreshed.
    auto saldo = [&] { return pessoas->TabelaPrincipal.FieldByName("SALDO")->AsCurrency(); };
    const rtl::Currency antesSaldo = saldo();
    TFrameHistoricoPessoa& ficha = *janela->FrameHistorico;

    // Plays the user in the entry window. PESSOA is checked before anything is typed, which shows
    // that the person came from the register and not from the handler.
    dialogs->ExpectModal("FormFichaPessoa", [](ui::TCustomForm& j) {
        auto& f = dynamic_cast<TFormFichaPessoa&>(j);
        EXPECT_TRUE(f.edData->Focused());
        db::TDataSet& t = f.DMFichaPessoa()->TabelaPrincipal;
        EXPECT_EQ(t.FieldByName("PESSOA")->AsInteger(), 501);
        t.FieldByName("TIPO")->SetAsString("ADI");
        t.FieldByName("CONTA")->SetAsInteger(99999);
        t.FieldByName("HISTORICO")->SetAsString("ACERTO DIGITADO");
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(40));
        f.BtGravar->Click();
    });
    ficha.btnNovo->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_TRUE(linha("ACERTO DIGITADO")) << "the statement shows the new entry";
    EXPECT_EQ(h.FieldByName("VALOR")->AsCurrency(), rtl::Currency(40));
    // A debit lowers the person's balance, here by the 40 just typed.
    EXPECT_EQ(saldo(), antesSaldo - rtl::Currency(40));

    // The search moved the statement's cursor by code, so the buttons are brought up to date for
    // the row it stands on before one is clicked.
    ficha.AtualizarBotoes();
    ASSERT_TRUE(ficha.btnAlterar->Enabled());
    dialogs->ExpectModal("FormFichaPessoa", [](ui::TCustomForm& j) {
        auto& f = dynamic_cast<TFormFichaPessoa&>(j);
        db::TDataSet& t = f.DMFichaPessoa()->TabelaPrincipal;
        // Confirms that the window opened on the row selected in the statement and not on another
        // entry.
        EXPECT_EQ(t.FieldByName("HISTORICO")->AsString(), "ACERTO DIGITADO");
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(55));
        f.BtGravar->Click();
    });
    ficha.btnAlterar->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_TRUE(linha("ACERTO DIGITADO"));
    EXPECT_EQ(h.FieldByName("VALOR")->AsCurrency(), rtl::Currency(55));
    // The balance is 55 below the start, not 95: the change replaces the earlier 40 instead of
    // adding to it.
    EXPECT_EQ(saldo(), antesSaldo - rtl::Currency(55));

    ficha.AtualizarBotoes();
    dialogs->ExpectMessage("Confirma a operação do ítem?", ui::mrYes);
    ficha.btnExcluir->Click();
    EXPECT_FALSE(linha("ACERTO DIGITADO")) << "deleted";
    // With the entry gone the balance is back at its starting value, and the count below confirms
    // that the row has left the table too.
    EXPECT_EQ(saldo(), antesSaldo);
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from FICHA_PESSOA where HISTORICO = 'ACERTO DIGITADO'"), "0");

    // The person was opened for editing by BtAlterar, so that edit is given up first. Then the
    // window is freed before the module whose data it shows.
    pessoas->Desistir();
    ui::Free(janela);
    ui::Free(pessoas);
    LimparRegistrosMenu();
    ui::Free(principal);
    Usuario = antes;
    // The employee row goes first, since it shares its code with the person row.
    Executar(*bd, {"delete from FUNCIONARIOS where CODIGO = 7190", "delete from PESSOAS where CODIGO = 7190"});
}

}  // namespace teste_ficha
