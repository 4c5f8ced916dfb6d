/*
 * Runs the collection printout against the finance test database and checks the text that comes
 * out. DadosCobranca writes two fixed notes, whose dates put one title past its grace and another
 * inside it, and LimparCobranca takes them away before and after a test. The listing is read from
 * captured text pages, the letter and the receipt from the jobs of the test spooler. Masking also
 * goes through the saved user settings, because the one-argument AjustarCnpjCpf reads them at the
 * call. Page counts and totals follow from the rows of DadosCobranca, so a change there moves
 * expected numbers in several tests.
 */
#include "business/finance/ImpressaoCobranca.h"

#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/UnitSECobranca.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "platform/ui/Menus.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;

namespace {

// Items go first, since they name both a note and a title. Notes and items are deleted without a
// condition, which lets the runs for note 0 expect exact page counts; titles are limited to the
// prefix 'CB-'. The city, address and people of DadosCobranca stay in the base.
void LimparCobranca(db::TIBDatabase* bd) {
    Executar(*bd, {"delete from ITCOBRANCA", "delete from COBRANCA",
                   "delete from RECEBER where NUMDOC starting with 'CB-'"});
}

// Note 901 (collector 502, collection date 2026-07-05) with 55 titles of
// client 8721 and one of 8722 (a promotional discount of 5 with 3 days of
// grace after 2026-07-01), and note 902 with one title.
void DadosCobranca(db::TIBDatabase* bd) {
    // Rows left by a broken-off run would collide with the plain inserts below.
    LimparCobranca(bd);
    // The order follows the references: city, address, person, note, title, item. City, address
    // and people are upserted because LimparCobranca leaves them behind. CB-P and CB-Q carry the
    // same value, discount and due date, so their printed lines differ through the collection date
    // (5 July against 3 July, grace to 4 July) and the charges on the item of CB-P.
    Executar(*bd, {"update or insert into CIDADES (CODIGO, CIDADE, UF) values (9102, 'ANÁPOLIS', 'GO') matching "
                   "(CODIGO)",
                   "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9102, "
                   "'RUA DA COBRANÇA', '5', 'CENTRO', '75000-000', 9102) matching (ID)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, "
                   "TIPO_PESSOA, ENDERECO, TELEFONE, CONTATO) values (8721, 'DEVEDOR MUITOS', 'MUITOS', "
                   "'111.444.777-35', 'F', 9102, '6233334444', 'JOSE') matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA, ENDERECO) "
                   "values (8722, 'EMPRESA DEVEDORA', '11.222.333/0001-81', 'J', 9102) matching (CODIGO)",
                   "insert into COBRANCA (NUMERO, DATA, DATACOB, COBRADOR, OBSERVACOES) values (901, "
                   "date '2026-06-30', date '2026-07-05', 502, 'LEVAR OS CARNÊS')",
                   "insert into COBRANCA (NUMERO, DATA, DATACOB, COBRADOR) values (902, date '2026-06-30', "
                   "date '2026-07-03', 502)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, PROMOCIONAL, CARENCIA, "
                   "HISTORICO) values ('CB-P', 8722, date '2026-06-01', date '2026-07-01', 100, 5, 3, "
                   "'COM DESCONTO')",
                   "insert into ITCOBRANCA (NUMERO, NUMDOC, MULTA, JUROS, TAXA_COBRANCA) values (901, 'CB-P', 2, "
                   "1, 3)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, PROMOCIONAL, CARENCIA) "
                   "values ('CB-Q', 8722, date '2026-06-01', date '2026-07-01', 100, 5, 3)",
                   "insert into ITCOBRANCA (NUMERO, NUMDOC) values (902, 'CB-Q')"});
    // Fifty-five titles of 10 give the client total of 550,00 and carry note 901 onto a second
    // page. The two-digit number makes CB-01 to CB-55 sort the same as text and as numbers.
    for (int i = 1; i <= 55; ++i)
        Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values "
                                   "('CB-%2.2d', 8721, date '2026-06-01', date '2026-06-20', 10)",
                                   {i}),
                       rtl::Format("insert into ITCOBRANCA (NUMERO, NUMDOC) values (901, 'CB-%2.2d')", {i})});
}

// GoogleTest builds a new object of this class for a test, so the notes, the captured pages and
// the temporary folders start afresh and one test does not see what another printed.
class Cobrancas : public teste::TesteFinanceiro {
protected:
    // bd belongs to the base class, so its SetUp runs before the data is written; the capture
    // starts last, when there is something to print.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        DadosCobranca(bd);
        saida = std::make_unique<teste::TPaginasCapturadas>("receber");
    }
    // The reverse of SetUp: the capture ends first, and the rows are deleted while bd can still be
    // used, before the base class closes down.
    void TearDown() override {
        saida.reset();
        LimparCobranca(bd);
        pastas.reset();
        TesteFinanceiro::TearDown();
    }
    // Pointers, so that SetUp and TearDown decide when the folders and the capture begin and end,
    // and not the fixture's constructor and destructor.
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    std::unique_ptr<teste::TPaginasCapturadas> saida;
};

// The listing of a long note: the header again on page 2, the client blocks
// and their totals, the masked numbers, the promotional discount inside its
// grace; a second note on a page of its own.
TEST_F(Cobrancas, TheListing) {
    // Note 901 of whatever collector, settled titles included, as a preview, in order 2 and
    // without date limits. The final date comes before the initial one in the arguments.
    ImprimirCobranca(901, 0, true, true, trcListagem, ecNaoExibir, 2, 0, 0, bd);
    saida->Amostra("cobranca-listagem.txt");
    EXPECT_EQ(saida->Titulo, "Emissão de cobrança");
    EXPECT_EQ(saida->LinhasPagina, 66);
    EXPECT_EQ(saida->Paginas, 2);
    EXPECT_EQ(saida->Contar("EMISSÃO DE COBRANÇA - Nº 00901"), 2);
    EXPECT_NE(saida->Linha("Página: 001"), "");
    EXPECT_NE(saida->Linha("Página: 002"), "") << saida->Texto;
    EXPECT_NE(saida->Linha("NOME DO COBRADOR: FORNECEDO Página: 001"), "") << "the name cut before the page number";
    EXPECT_NE(saida->Linha("COBRANÇA: 05/07/2026"), "");
    EXPECT_NE(saida->Linha("OBS.: LEVAR OS CARNÊS"), "");
    EXPECT_NE(saida->Linha("    CLIENTE: 8721 DEVEDOR MUITOS (MUITOS)"), "");
    EXPECT_NE(saida->Linha("    CNPJ/CPF: ***.***.***-**"), "") << "every digit hidden";
    EXPECT_NE(saida->Linha("    CNPJ/CPF: **.***.***/****-**"), "");
    EXPECT_NE(saida->Linha("(62) 3333-4444"), "");
    // Title CB-P: 100 + fine 2 + interest 1 + fee 3 - promotional 5 on 05/07 (grace to 04/07? no: 01/07 + 3).
    const std::string p = saida->Linha("CB-P        01/06/26 01/07/26 COM DESCONTO");
    ASSERT_NE(p, "") << saida->Texto;
    // From position 54 on, the line holds the eight value columns, past document, dates and
    // history. Comparing them as one string checks the column positions along with the amounts:
    // 100 + 2 + 1 + 3 = 106, with the discount, the fifth column, at 0,00.
    EXPECT_EQ(rtl::TrimRight(p.substr(54)),
              "    100,00      2,00      1,00      0,00      0,00      3,00       0,00     106,00")
        << "collected after the grace: no promotional discount";
    EXPECT_NE(saida->Linha("TOTAL DO CLIENTE:").find("550,00"), std::string::npos);
    // 550,00 of client 8721 and 106,00 of client 8722 make 656,00.
    const std::string geral = saida->Linha("TOTAL GERAL:");
    EXPECT_NE(geral.find("2 clientes"), std::string::npos);
    EXPECT_NE(geral.find("656,00"), std::string::npos) << geral;
    EXPECT_NE(saida->Linha("OBSERVAÇÕES:......."), "");
    for (std::string l : rtl::SplitString(saida->Texto, "\n"))
        EXPECT_LE(rtl::Length(l), 140) << l;

    // Inside the grace the discount is deducted, in its column and in the total.
    saida->Limpar();
    ImprimirCobranca(902, 0, true, true, trcListagem, ecExibirCompletos, 0, 0, 0, bd);
    const std::string q = saida->Linha("CB-Q ");
    // Note 902 is collected on 3 July and the grace runs to 4 July, so the fifth column shows 5,00
    // and the total is 100 - 5 = 95.
    EXPECT_EQ(rtl::TrimRight(q.substr(54)),
              "    100,00      0,00      0,00      0,00      5,00      0,00       0,00      95,00")
        << q;
    EXPECT_NE(saida->Linha("CNPJ/CPF: 11.222.333/0001-81"), "");
    // The amount the report templates ask for has to agree with the total column of the listing,
    // on either side of the grace.
    EXPECT_EQ(CalculaValorDevido(902, "CB-Q", true, bd), rtl::Currency::FromDouble(95));
    EXPECT_EQ(CalculaValorDevido(901, "CB-P", true, bd), rtl::Currency::FromDouble(106));

    // Both notes, each from a page of its own; a settled title hidden on request.
    ImprimirCobranca(0, 502, true, true, trcListagem, ecNaoExibir, 0, 0, 0, bd);
    // Two pages of note 901 and one of note 902.
    EXPECT_EQ(saida->Paginas, 3);
    // A receipt of the full 95 settles CB-Q. SITUACAO is not written here, so the assertion that
    // follows makes sure the database changed the title before the next run relies on it.
    Executar(*bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (1, 'DINHEIRO') matching "
                   "(CODIGO)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('CB-Q', 1, date '2026-07-01', 95, 1, 99999)"});
    ASSERT_EQ(Texto("select SITUACAO from RECEBER where NUMDOC = 'CB-Q'"), "1");
    // Emptied first, so that text from an earlier run cannot be taken for the output of one that
    // should print nothing.
    saida->Limpar();
    ImprimirCobranca(902, 0, false, true, trcListagem, ecNaoExibir, 0, 0, 0, bd);
    EXPECT_EQ(saida->Texto, "") << "nothing found prints nothing";
    // Notes 901 and 902 were issued on 30 June, a day past this final date.
    ImprimirCobranca(0, 0, true, true, trcListagem, ecNaoExibir, 0, rtl::EncodeDate(2026, 6, 29), 0, bd);
    EXPECT_EQ(saida->Texto, "") << "issued after the final date";
    // The initial date belongs to the range: 30 June itself still brings the three pages.
    ImprimirCobranca(0, 0, true, true, trcListagem, ecNaoExibir, 0, 0, rtl::EncodeDate(2026, 6, 30), bd);
    EXPECT_EQ(saida->Paginas, 3);
    EXPECT_EQ(saida->Contar("CB-Q "), 1) << "settled titles shown when asked";
    saida->Limpar();
    // The two notes belong to collector 502.
    ImprimirCobranca(0, 501, true, true, trcListagem, ecNaoExibir, 0, 0, 0, bd);
    EXPECT_EQ(saida->Texto, "") << "another collector's notes";
    // LimparCobranca does not touch RECEBIMENTOS, so the receipt has to go here, before TearDown
    // deletes its title.
    Executar(*bd, {"delete from RECEBIMENTOS where NUMDOC = 'CB-Q'"});
}

// The letter and the two-copy receipt: the store's templates get the note's
// rows as a data set and ask the program for each title's amount due and
// for the customer number as the user's setting shows it.
class CobrancasGraficas : public teste::TTesteModelosFinanceiro {
protected:
    // The templates go into the store before a test asks for a letter or a receipt; the notes come
    // last, written to the bd of the base class.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarSelecaoCobranca();
        ImportarModelos({"Cobranca2", "Cobranca3"});
        DadosCobranca(bd);
    }
    // The rows go while the base class still holds the database.
    void TearDown() override {
        LimparCobranca(bd);
        TTesteModelosFinanceiro::TearDown();
    }
};

TEST_F(CobrancasGraficas, TheLetterAndTheReceipt) {
    TConfigCobranca config;
    config.ExibirCnpjCpf = ecAnonimizarTodos;
    // The choice is saved as well as passed: the report function AJUSTARCNPJCPF gets the number
    // alone and takes the way of showing it from the saved settings, so these have to be written
    // before the print.
    GravarConfigCobranca(config);
    ImprimirCobranca(901, 0, true, false, trcCarta, ecAnonimizarTodos, 0, 0, 0, bd);
    // Without preview the letter goes to the spooler as a job. This is an assertion because the
    // text is read from that job next.
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    // The text is searched without blanks, which is why the expected strings below have none.
    std::string texto = ImpressoComoAmostra("receber", "cobranca-carta");
    EXPECT_EQ(teste::Ocorrencias(texto, "CARTADECOBRANÇA"), 2) << "one letter a client";
    EXPECT_NE(texto.find("Totaldevido550,00"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Totaldevido106,00"), std::string::npos) << "fine, interest and fee, past the grace";
    // In this mode the CPF loses its first six digits and the CNPJ its first five.
    EXPECT_NE(texto.find("***.***.777-35"), std::string::npos);
    EXPECT_NE(texto.find("**.***.333/0001-81"), std::string::npos);
    EXPECT_NE(texto.find("05/07/2026"), std::string::npos) << "the collection date";

    config.ExibirCnpjCpf = ecExibirCompletos;
    GravarConfigCobranca(config);
    ImprimirCobranca(902, 0, true, false, trcRecibo2Vias, ecExibirCompletos, 0, 0, 0, bd);
    // The spooler still holds the letter's job, so the receipt is the second.
    ASSERT_EQ(spooler.trabalhos.size(), 2u);
    texto = ImpressoComoAmostra("receber", "cobranca-recibo");
    EXPECT_EQ(teste::Ocorrencias(texto, "R$95,00"), 2) << "inside the grace, less the discount: " << texto;
    EXPECT_EQ(teste::Ocorrencias(texto, "NOVENTAECINCO"), 2) << "the amount in words on each copy";
    // Ties the words found on the receipt to what ValorPorExtenso gives for the same amount.
    EXPECT_EQ(teste::SemBrancos(ValorPorExtenso(95)), "NOVENTAECINCOREAIS");
    EXPECT_EQ(teste::Ocorrencias(texto, "11.222.333/0001-81"), 2);
    EXPECT_NE(texto.find("1ªvia-Cliente"), std::string::npos);
    EXPECT_NE(texto.find("2ªvia-Cobrador"), std::string::npos);
    EXPECT_EQ(texto.find("CB-P"), std::string::npos) << "only the note asked for";
}

// The customer number shown each way, and the report functions by their
// exact upper-case names.
TEST_F(Cobrancas, MaskingAndTheReportFunctions) {
    // An alphanumeric CNPJ of 11 digits is a company's: its letters are
    // hidden with its digits, and it is never anonymised as a CPF.
    struct Caso {
        // A row holds the mode and how a CPF, a numeric CNPJ and an alphanumeric CNPJ come out
        // under it.
        int modo;
        const char *cpf, *cnpj, *alfanumerico;
    } const casos[] = {
        {ecNaoExibir, "***.***.***-**", "**.***.***/****-**", "**.***.***/****-**"},
        {ecAnonimizarCPF, "***.***.777-35", "11.222.333/0001-81", "12.ABC.345/0001-77"},
        {ecAnonimizarTodos, "***.***.777-35", "**.***.333/0001-81", "**.***.345/0001-77"},
        {ecExibirCompletos, "111.444.777-35", "11.222.333/0001-81", "12.ABC.345/0001-77"},
    };
    // The mode is streamed to the checks, so a failure tells which row it belongs to.
    for (const Caso& c : casos) {
        EXPECT_EQ(AjustarCnpjCpf("111.444.777-35", c.modo), c.cpf) << c.modo;
        EXPECT_EQ(AjustarCnpjCpf("11.222.333/0001-81", c.modo), c.cnpj) << c.modo;
        EXPECT_EQ(AjustarCnpjCpf("12.ABC.345/0001-77", c.modo), c.alfanumerico) << c.modo;
    }
    // The limit counts digits, not characters: 1 and 2 are hidden, the letter is kept uncounted, 3
    // is hidden and 4 is past the limit.
    EXPECT_EQ(MascararDigitos("12a34", 3), "**a*4");
    TConfigCobranca config;
    config.ExibirCnpjCpf = ecAnonimizarTodos;
    GravarConfigCobranca(config);
    EXPECT_EQ(AjustarCnpjCpf("11.222.333/0001-81"), "**.***.333/0001-81") << "the user's setting at each call";

    // The arguments are the note and then the title. Note 902 is inside the grace, so the result
    // is 95 again.
    const auto devido = FuncaoRelatorioCobranca("CALCULAVALORDEVIDO", {rtl::Variant(902), rtl::Variant("CB-Q")}, true, bd);
    ASSERT_TRUE(devido.has_value());
    EXPECT_EQ(devido->AsCurrency(), rtl::Currency::FromDouble(95));
    const auto ajustado = FuncaoRelatorioCobranca("AJUSTARCNPJCPF", {rtl::Variant("111.444.777-35")}, true, bd);
    ASSERT_TRUE(ajustado.has_value());
    EXPECT_EQ(ajustado->AsString(), "***.***.777-35");
    // Valid arguments under a mixed-case name still give an empty optional, which is how the
    // caller learns that the name is not one of these functions.
    EXPECT_FALSE(FuncaoRelatorioCobranca("CalculaValorDevido", {rtl::Variant(902), rtl::Variant("CB-Q")}, true, bd));
    EXPECT_FALSE(FuncaoRelatorioCobranca("OUTRA", {}, true, bd));
}

// The selection window from the main menu: the settings it opens with and
// keeps, and a run of the listing.
TEST_F(Cobrancas, TheSelectionWindow) {
    // The window finds its database through this registration. The lambda holds the fixture, so it
    // has to be replaced by an empty one before the test ends.
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal(RegistrarSelecaoCobranca);
    menu->Item("EmissodeCobrana2")->Click();
    auto* f = ui::Screen().FindForm<TFormSECobranca>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Emissão de cobrança - Seleção");
    // With no settings saved yet, the window opens on the defaults of TConfigCobranca: settled
    // titles shown and order 0.
    EXPECT_TRUE(f->chkMostrarQuitadas->Checked());
    EXPECT_EQ(f->rgOrdenacao->ItemIndex(), 0);
    EXPECT_EQ(f->rgRelatorio->Items().Count(), 3);
    // The index in the group is the stored value, so its items have to keep the order of
    // TExibirCnpjCpf.
    f->rgCnpjCpf->SetItemIndex(ecExibirCompletos);
    f->rgOrdenacao->SetItemIndex(2);
    f->BtVisualizar->Click();
    // With no filter chosen the run covers notes 901 and 902, two pages and one.
    EXPECT_EQ(saida->Paginas, 3);
    EXPECT_NE(saida->Linha("CNPJ/CPF: 111.444.777-35"), "");
    // Read from the settings and not from the window, to prove that the run saved its choices.
    const TConfigCobranca c = LerConfigCobranca();
    EXPECT_EQ(c.ExibirCnpjCpf, ecExibirCompletos);
    EXPECT_EQ(c.Ordenacao, 2);
    EXPECT_EQ(f->rgCnpjCpf->ItemIndex(), ecExibirCompletos) << "the new selection reloads the choices";
    // The window goes first, then the menu registrations and the menu form, and last the link to
    // this fixture's database.
    ui::Free(f);
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

#ifdef QUARV_TESTE_QT
// Built on the Qt test base, without the notes that the other fixtures write.
class CobrancaJanela : public ui::qt::QtUiTest {};

TEST_F(CobrancaJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    // The window is created directly, without the menu, but a database still has to be registered
    // for it.
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    auto* f = ui::New<TFormSECobranca>(nullptr);
    f->Show();
    // The pending messages are handled first, so that the layout is settled when it is checked and
    // the picture taken.
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormSECobranca.png"));
    ui::Free(f);
    RegistrarBancoPrincipal({});
}
#endif

}  // namespace
