/*
 * Runs the cash desk window against a Firebird test database, with the answers to its dialogs
 * queued before the click that opens them. The fixture empties the cash tables and sets a known
 * maximum, so a balance can be checked as a plain sum of what the test itself booked. Tests act
 * through the buttons of the desk or straight on the sale rows, then compare the form, MOVCONTAS
 * and the operator's printed report. The global Usuario decides whose money is shown or booked, so
 * tests that change it put it back. A second fixture, built with Qt alone, opens the desk from the
 * main menu and checks the layout of its views.
 */
#include "erp/CentralCaixaForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "business/finance/CaixaDados.h"
#include "business/finance/CaixaOperador.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "business/finance/ResumoFinanceiro.h"
#include "business/finance/UnitCaixa.h"
#include "business/finance/UnitSECaixa.h"
#include "business/sales/VendasTeste.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/MenuPrincipal.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/UnitMCadastro.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;

namespace {

// One constant serves both ends: SetUp stores its hash in the employee's row, and ADayAtTheDesk
// types it into the supervisor's window. Changing it in one place alone would make that login
// fail.
constexpr const char* kSenha = "chefe";

class CentralCaixa : public teste::VendasTeste {
protected:
    // The base goes first because the statements below need its connection. The menu is built over
    // the main form, so the form has to exist and carry its name before TMenuPrincipal is
    // constructed.
    void SetUp() override {
        VendasTeste::SetUp();
        // The cash tables start empty, so sums such as 210 or 55 hold exactly. Interval 0 keeps
        // the timer from refreshing between two steps of a test. Employee 990300 is no master; the
        // cash right comes through group K with MANTEMCAIXA = 1, which is what the reopening
        // relies on. "Matching" makes the inserts repeatable when the rows are still there from an
        // earlier test.
        teste::Executar(*bd, {
            "delete from CAIXA", "delete from CAIXA_INDIVIDUAL", "delete from MOVCONTAS",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
            "('parametros.geral.saldo_caixa_diario_maximo', 3, '100') matching (NOME)",
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('central_caixa.intervalo_atualizacao', 1, "
            "'0') matching (NOME)",
            "update or insert into GRUPOS (CODIGO, DESCRICAO, MANTEMCAIXA) values ('K', 'CAIXA', 1) matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (990300, 'F', 'MANTEM') "
            "matching (CODIGO)",
            "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (990300, 'MANTEM', '" +
                GerarHashSenha(kSenha, 1000) + "', 'S', 0) matching (CODIGO)",
            "update or insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (990300, 'K') matching "
            "(FUNCIONARIO, GRUPO)"});
        LimparRegistrosMenu();
        ui::Application().CreateForm(principal);
        principal->SetName("FormPrincipal");
        menu = new TMenuPrincipal(*principal);
        RegistrarTela<TFormCaixa>("MovimentodoCaixa1");
    }
    // The base is torn down last since the deletes above it still use the connection. The two
    // kinds of settings written by SetUp go away here, so other tests on the same database don't
    // inherit the maximum of 100 or the stopped timer.
    void TearDown() override {
        ui::Free(principal);
        LimparRegistrosMenu();
        teste::Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'central_caixa.'",
                              "delete from CONFIGURACAO where NOME = 'parametros.geral.saldo_caixa_diario_maximo'"});
        VendasTeste::TearDown();
    }
    // The cash register window, as the desk opens it for a supply or a bleed.
    void Lancamento(const char* historico, int valor) {
        // Nothing opens yet: this queues the steps that run when the next FormCaixa is shown, so
        // the call must come before the click on the supply or bleed button. The lambda runs after
        // this function has returned, hence the copy capture. For historico only the pointer is
        // copied, so the text must outlive the click, as a string literal does.
        dialogs->ExpectModal("FormCaixa", [=](ui::TCustomForm& f) {
            auto& caixa = dynamic_cast<TFormCaixa&>(f);
            db::TDataSet& t = caixa.GetDM()->TabelaPrincipal;
            t.FieldByName("HISTORICO")->SetAsString(historico);
            t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(valor));
            caixa.BtGravar->Click();
        });
    }
    // The sum of the day's cash money of the responsible, written apart.
    std::string SaldoDoDia(int responsavel) {
        // Adds up signed amounts of cash account 99999 for one responsible, up to and including
        // today. It equals the day's balance because SetUp emptied MOVCONTAS. Coalesce turns "no
        // rows" into 0, and the cast drops the decimals so that the text compares with
        // FormatCurr("0", ...); amounts with cents would not suit it.
        return Texto(rtl::Format("select cast(coalesce(sum(VALOR_DC), 0) as integer) from VW_MOVCONTAS where "
                                 "CONTA = 99999 and RESPONSAVEL = %d and DATA <= current_date",
                                 {responsavel}));
    }
    ui::TForm* principal = nullptr;
    TMenuPrincipal* menu = nullptr;
};

// A day at the desk: a pending order closed into a sale, a supply, the
// warning above the maximum, a bleed, the closing with its final balance,
// an entry refused on the closed day, and the reopening by a cashier who
// needs a supervisor.
TEST_F(CentralCaixa, ADayAtTheDesk) {
    // One P1 costs 10, which is where the 10 in the later balance of 210 comes from. Type "P"
    // leaves the order pending, so it appears in the first view of the desk.
    NovaVenda(201, 1, "P");
    NovoItem("P1", 1);
    ASSERT_TRUE(dm->Gravar());
    const int pedido = Cab("NUMERO").AsInteger();

    auto* f = new TFormCentralCaixa(nullptr, bd);
    EXPECT_FALSE(f->tmrAtualizar->Enabled()) << "interval 0: nothing refreshes by itself";
    EXPECT_EQ(f->Visao(), 0);
    EXPECT_EQ(f->rgCaixa->ItemIndex(), 1) << "Individual at start";
    EXPECT_EQ(f->Responsavel(), 101);
    // The desk reads through its own DMVendas, not through the dm that stored the order, so the
    // order must be saved before the form is built. Locate puts the pending list on the row that
    // AbrirPedidoSelecionado then opens.
    ASSERT_TRUE(f->DMVendas->dstPedidosPendentes.Locate("NUMERO", rtl::Variant(pedido)));
    f->AbrirPedidoSelecionado();
    ASSERT_EQ(f->Visao(), 1);
    EXPECT_TRUE(f->btnFecharPedido->Enabled());
    EXPECT_FALSE(f->btnValeTroco->Enabled()) << "not a sale";
    EXPECT_FALSE(f->btnGerarNota->Enabled());
    dialogs->ExpectMessage("Confirma o fechamento do pedido?", ui::mrYes);
    f->btnFecharPedido->Click();
    // Closing turns the same row from "P" into "V" and keeps its number; no second record is
    // looked for. The buttons follow the new type: closing is no longer offered and the invoice
    // is.
    EXPECT_EQ(Texto("select TIPO from VENDAS where NUMERO = " + std::to_string(pedido)), "V");
    EXPECT_FALSE(f->btnFecharPedido->Enabled());
    EXPECT_TRUE(f->btnGerarNota->Enabled());
    EXPECT_FALSE(f->btnValeTroco->Enabled()) << "no change";

    f->rbLancamentos->SetChecked(true);
    f->SetVisao(2);
    Lancamento("SUPRIMENTO DO DIA", 200);
    f->btnSuprimento->Click();
    // A supply credits account 99999, while the bleed further down debits it. The responsible is
    // 101 because the desk stands on "Individual" with the current user.
    EXPECT_EQ(Texto("select DESPESA || '/' || cast(VALOR as integer) || '/' || RESPONSAVEL from MOVCONTAS where "
                    "CONTA_CREDITO = 99999 and HISTORICO = 'SUPRIMENTO DO DIA'"),
              "SUPRIMENTO/200/101");
    // The figure on the form is compared with a query that doesn't go through the form. 10 from
    // the sale plus 200 of supply give 210, over the maximum of 100, so the warning shows.
    EXPECT_EQ(rtl::FormatCurr("0", f->Saldo()), SaldoDoDia(101));
    EXPECT_EQ(SaldoDoDia(101), "210") << "the order closed into a sale paid 10 in cash";
    EXPECT_TRUE(f->AvisoVisivel()) << "above the maximum of 100";
    EXPECT_EQ(f->edSituacao->Text(), "ABERTO");
    EXPECT_EQ(f->btnFecharReabrir->Caption(), "Fechar movimento");

    Lancamento("SANGRIA DO DIA", 150);
    f->btnSangria->Click();
    EXPECT_EQ(Texto("select DESPESA || '/' || cast(VALOR as integer) from MOVCONTAS where CONTA_DEBITO = 99999 and "
                    "HISTORICO = 'SANGRIA DO DIA'"),
              "SANGRIA/150");
    // 210 less the bleed of 150 leaves 60, which is under 100 and takes the warning away. The desk
    // refreshes after the entry by itself; the test asks for no update.
    EXPECT_EQ(rtl::FormatCurr("0", f->Saldo()), SaldoDoDia(101));
    EXPECT_FALSE(f->AvisoVisivel());

    // The whole cash shows no warning (responsible 0).
    f->rgCaixa->SetItemIndex(0);
    EXPECT_EQ(f->Responsavel(), 0);
    EXPECT_FALSE(f->AvisoVisivel());
    f->rgCaixa->SetItemIndex(1);

    dialogs->ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    f->btnFecharReabrir->Click();
    EXPECT_EQ(f->edSituacao->Text(), "FECHADO");
    EXPECT_EQ(f->btnFecharReabrir->Caption(), "Reabrir movimento");
    // The closing stores the balance at that moment with the responsible's day: state 1 and 60,
    // read as "1/60".
    EXPECT_EQ(Texto("select SITUACAO || '/' || cast(SALDO_FINAL as integer) from CAIXA_INDIVIDUAL where "
                    "RESPONSAVEL = 101 and DATA = current_date"),
              "1/" + SaldoDoDia(101));

    // An entry on the closed day is refused and stores nothing.
    dialogs->ExpectModal("FormCaixa", [&](ui::TCustomForm& janela) {
        auto& caixa = dynamic_cast<TFormCaixa&>(janela);
        db::TDataSet& t = caixa.GetDM()->TabelaPrincipal;
        t.FieldByName("HISTORICO")->SetAsString("TARDE DEMAIS");
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(5));
        // Queued from inside the window's steps because the message comes up while FormCaixa is
        // still open, during the click on BtGravar. After the refusal the entry is given up with
        // BtDesistir before the window is closed, so nothing is left in edit.
        dialogs->ExpectMessage("Movimento do dia já está fechado!", ui::mrOk);
        caixa.BtGravar->Click();
        caixa.BtDesistir->Click();
        caixa.BtFechar->Click();
    });
    f->btnSangria->Click();
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where HISTORICO = 'TARDE DEMAIS'"), "0");

    // A cashier without the cash right: a supervisor who holds it reopens.
    Usuario.Master = 0;
    // The closing above went through as master without asking for anybody. With both the master
    // flag and the cash right off, the reopening first opens FormAcesso, where 990300 identifies
    // itself, and then asks for the confirmation; the two expectations are queued in that order.
    Usuario.ManterCaixa = false;
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& janela) {
        auto& a = dynamic_cast<TFormAcesso&>(janela);
        EXPECT_EQ(a.Info, "Manutenção de caixa");
        ui::TypeText(a.edMatricula, "MANTEM");
        ui::TypeText(a.edSenha, kSenha);
        a.BtOK->Click();
    });
    dialogs->ExpectMessage("Confirma a reabertura do movimento?", ui::mrYes, ui::mtConfirmation);
    f->btnFecharReabrir->Click();
    EXPECT_EQ(f->edSituacao->Text(), "ABERTO");
    // Confirms that each queued dialog really appeared. The checks inside a queued lambda run only
    // if its window opens, so a supervisor's window that was never asked for has to be caught
    // here.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    Usuario.Master = 1;
    ui::Free(f);
}

// "Geral" keeps the current user as the responsible of a master's supply;
// once the master's own cash of the day is closed the supply is refused in
// the closing's own words, with nothing of the engine's text, and the log
// holds a refusal, not an error.
TEST_F(CentralCaixa, GeralKeepsTheCurrentUserAndAClosedDayIsRefusedPlainly) {
    auto* f = new TFormCentralCaixa(nullptr, bd);
    f->rbLancamentos->SetChecked(true);
    f->SetVisao(2);
    const std::string hoje = teste::DataSQL(rtl::Date());
    f->rgCaixa->SetItemIndex(0);
    Lancamento("SUPRIMENTO GERAL", 40);
    f->btnSuprimento->Click();
    // In SQL a null joined with || makes the whole text null. The coalesce to -9 keeps a missing
    // responsible visible in the failure message instead of an empty result. "Geral" makes
    // Responsavel() return 0, yet the entry must carry the current user's code.
    EXPECT_EQ(Texto("select coalesce(RESPONSAVEL, -9) || '/' || cast(VALOR as integer) from MOVCONTAS "
                    "where HISTORICO = 'SUPRIMENTO GERAL'"),
              std::to_string(Usuario.Codigo) + "/40")
        << "the current user is the responsible";

    // The day is closed by the procedure directly and not by the desk's button. The form opened
    // earlier isn't told, so the refusal has to come from the save itself.
    teste::Executar(*bd, {"execute procedure SP_FECHAR_CAIXA(99999, " + hoje + ", " + std::to_string(Usuario.Codigo) +
                          ", 101, 0)"});
    const std::string log = ArquivoLog({}, rtl::Now());
    // Remembers where the log ends now, or 0 when there is no file yet. Reading later starts at
    // this offset, so lines written by earlier tests can't satisfy or spoil the checks.
    const auto tamanho = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
    dialogs->ExpectModal("FormCaixa", [&](ui::TCustomForm& janela) {
        auto& caixa = dynamic_cast<TFormCaixa&>(janela);
        db::TDataSet& t = caixa.GetDM()->TabelaPrincipal;
        t.FieldByName("HISTORICO")->SetAsString("GERAL FECHADO");
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(5));
        dialogs->ExpectMessage("Movimento do dia já está fechado!", ui::mrOk, ui::mtError);
        caixa.BtGravar->Click();
        caixa.BtDesistir->Click();
        caixa.BtFechar->Click();
    });
    f->btnSuprimento->Click();
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where HISTORICO = 'GERAL FECHADO'"), "0");
    // The loop skips dialogs with other texts and would check nothing if none matched; visto makes
    // that case fail. For the matching one, neither the caption nor the text may carry wording of
    // the database engine, but the account must be named.
    bool visto = false;
    for (const auto& d : dialogs->Shown()) {
        if (d.Text.find("Movimento do dia") == std::string::npos) continue;
        visto = true;
        EXPECT_EQ(d.Caption.find("Firebird"), std::string::npos) << d.Caption;
        for (const char* motor : {"EXCEÇÃO", "Código de Erro", "335544517", "At procedure", "E_MOVIMENTO_FECHADO"})
            EXPECT_EQ(d.Text.find(motor), std::string::npos) << motor << " in " << d.Text;
        EXPECT_NE(d.Text.find("Conta: 99999"), std::string::npos) << d.Text;
    }
    EXPECT_TRUE(visto);
    std::ifstream arquivo(log);
    arquivo.seekg(static_cast<std::streamoff>(tamanho));
    const std::string novo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    EXPECT_EQ(novo.find("[E]"), std::string::npos) << novo;
    EXPECT_NE(novo.find("[A] TDMCaixa"), std::string::npos) << novo;
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ui::Free(f);
}

// The operator's movement report at the counter and the desk agree on a day
// of PIX into the cash: a charge still unpaid brings nothing in, one paid
// and refunded the same day is in and out again, one of yesterday confirmed
// today is today's; the report shows the refund and the late confirmation
// on their own lines.
TEST_F(CentralCaixa, TheOperatorsReportAndTheDeskAgreeOnADayOfPIX) {
    // Dates reach the statements as raw SQL text. That lets a literal like this one and the
    // expression current_date go through the same parameter of venda without quoting.
    const std::string ontem = teste::DataSQL(rtl::IncDay(rtl::Date(), -1));
    teste::Executar(*bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                          "values (22, 'PIX CAIXA', 1, 0, 99999, '17') matching (CODIGO)"});
    // As the counter records its sales: the PIX rows with their state.
    auto venda = [&](int numero, const std::string& dia, int forma, int valor, int situacao) {
        // Writes the sale and its payment row straight into the tables, without the sale window,
        // so each PIX state can be set at will. The charge's identifier is derived from the sale
        // number, 9901 giving TX9901, and stays distinct per sale.
        const std::string n = std::to_string(numero), v = std::to_string(valor);
        teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, TOTALGERAL) "
                              "values (" + n + ", 'V', " + dia + ", 201, 101, 1, " + v + ")",
                              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, "
                              "RESPONSAVEL, PIX_SITUACAO, PIX_TXID) values (" + n + ", 1, 'VV', " +
                                  std::to_string(forma) + ", " + v + ", 99999, 101, " + std::to_string(situacao) +
                                  ", 'TX" + n + "')"});
    };
    venda(9901, "current_date", 22, 10, 1);   // unpaid
    venda(9902, "current_date", 22, 20, 2);   // paid, refunded below
    venda(9903, ontem, 22, 25, 1);            // unpaid yesterday, confirmed below
    venda(9904, "current_date", 1, 30, 0);    // cash
    // Sale 9902 stands at 2, paid, and moves to 4 as a refund; 9903 stands at 1, unpaid, and moves
    // to 2 as confirmed. Both go through the function that the program uses, because the cash
    // movements that follow from the change are what the report is tested on.
    GravarSituacaoPIXAVista(bd, 9902, 1, 4, 2);
    GravarSituacaoPIXAVista(bd, 9903, 1, 2, 1, "E12345678202612161000abcdefghijk");

    std::string t;
    for (const std::string& l : MontarMovimentoCaixa(true, false, 0, bd)) t += l + "\n";
    // Rebuilds one printed line: a on the left, b on the right, w letters wide. Letters are
    // counted by skipping UTF-8 continuation bytes, so "À" counts once: "VENDAS À VISTA" is 14
    // letters, "50,00" is 5, leaving 29 spaces of 48. b is measured in bytes and must be plain
    // ASCII. The two must fit in w together, since the unsigned subtraction would wrap to a huge
    // count. Indented lines use 43 after five spaces, again 48.
    auto linha = [](const std::string& a, const std::string& b, size_t w) {
        size_t letras = 0;
        for (unsigned char c : a) letras += (c & 0xC0) != 0x80;
        return a + std::string(w - letras - b.size(), ' ') + b + "\n";
    };
    // Worked out from the four sales: 20 of PIX and 30 of cash are sales of today, 50. The unpaid
    // 10 counts nowhere. Yesterday's 25 arrives on its own line and the refund takes 20 out, so 50
    // + 25 - 20 = 55.
    EXPECT_NE(t.find(linha("VENDAS À VISTA", "50,00", 48)), std::string::npos) << t;
    EXPECT_NE(t.find("     " + linha("PIX CAIXA", "20,00", 43)), std::string::npos) << "the unpaid charge is no sale: " << t;
    EXPECT_NE(t.find(linha("RECEBIDO APÓS A VENDA", "25,00", 48)), std::string::npos) << t;
    EXPECT_NE(t.find(linha("ESTORNOS E CANCELAMENTOS", "-20,00", 48)), std::string::npos) << t;
    EXPECT_NE(t.find(linha("SALDO R$", "55,00", 48)), std::string::npos) << t;

    auto* f = new TFormCentralCaixa(nullptr, bd);
    f->rbLancamentos->SetChecked(true);
    f->SetVisao(2);
    EXPECT_EQ(f->Responsavel(), 101);
    // The same 55 that the report printed, reached through the desk's own summary. The two must
    // not drift apart, since a cashier compares one with the other.
    EXPECT_EQ(f->Saldo(), rtl::Currency(55)) << "the desk's balance of the day";
    ui::Free(f);
    teste::Executar(*bd, {"delete from VENDAS where NUMERO between 9901 and 9904", "delete from MOVCONTAS",
                          "delete from FORMA_PAGAMENTO where CODIGO = 22"});
}

// A refund and a late confirmation made by another user from the list of
// open charges are that user's money: booked under them, they show in their
// report and not in the seller's.
TEST_F(CentralCaixa, ARefundAndALateConfirmationAreTheActingUsers) {
    const std::string ontem = teste::DataSQL(rtl::IncDay(rtl::Date(), -1));
    teste::Executar(*bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                          "values (22, 'PIX CAIXA', 1, 0, 99999, '17') matching (CODIGO)"});
    // The first tuple fixes the element type of the list, and the second braces are converted to
    // it. Its date is spelled as std::string because a bare literal would deduce a char pointer,
    // which ontem can't become.
    for (const auto& [n, dia, situacao] : {std::tuple{9912, std::string("current_date"), 2}, {9913, ontem, 1}})
        teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, TOTALGERAL) "
                              "values (" + std::to_string(n) + ", 'V', " + dia + ", 201, 101, 1, 20)",
                              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, "
                              "RESPONSAVEL, PIX_SITUACAO, PIX_TXID) values (" + std::to_string(n) +
                                  ", 1, 'VV', 22, 20, 99999, 101, " + std::to_string(situacao) + ", 'TX" +
                                  std::to_string(n) + "')"});
    // A full copy of the user, so that the assignment further down brings back all fields and not
    // just the code and name changed here.
    const TUsuario vendedora = Usuario;
    Usuario.Codigo = 990300;
    Usuario.Nome = "MANTEM";
    GravarSituacaoPIXAVista(bd, 9912, 1, 4, 2);
    GravarSituacaoPIXAVista(bd, 9913, 1, 2, 1, "E12345678202612161000abcdefghijk");
    // Sale 9912 was paid, so it has the seller's VV and then the refund's EV. Sale 9913 was unpaid
    // when inserted and has no VV, just the RV of its confirmation. The inner ordering fixes the
    // sequence in the joined text.
    EXPECT_EQ(Texto("select list(TIPOLANCTO || ':' || RESPONSAVEL, ' ') from (select TIPOLANCTO, RESPONSAVEL from "
                    "MOVCONTAS where NUMVENDA in (9912, 9913) order by NUMVENDA, NUMLANCTO)"),
              "VV:101 EV:990300 RV:990300")
        << "the sale's own movement stays the seller's";
    // MontarMovimentoCaixa takes no user: it follows the global Usuario. The same call is made
    // once as 990300 and once more after the seller is restored, and the two reports must differ.
    std::string quemAgiu;
    for (const std::string& l : MontarMovimentoCaixa(true, false, 0, bd)) quemAgiu += l + "\n";
    EXPECT_NE(quemAgiu.find("RECEBIDO APÓS A VENDA"), std::string::npos) << quemAgiu;
    EXPECT_NE(quemAgiu.find("ESTORNOS E CANCELAMENTOS"), std::string::npos) << quemAgiu;
    Usuario = vendedora;
    std::string vendedor;
    for (const std::string& l : MontarMovimentoCaixa(true, false, 0, bd)) vendedor += l + "\n";
    EXPECT_EQ(vendedor.find("RECEBIDO APÓS A VENDA"), std::string::npos) << vendedor;
    EXPECT_EQ(vendedor.find("ESTORNOS E CANCELAMENTOS"), std::string::npos) << vendedor;
    teste::Executar(*bd, {"delete from VENDAS where NUMERO between 9912 and 9913", "delete from MOVCONTAS",
                          "delete from FORMA_PAGAMENTO where CODIGO = 22"});
}

// A PIX of yesterday's sale passed through cash to a card today: what came
// in as a PIX is given back as one ("ESTORNO PIX DA VENDA"), whatever the
// row was in between; a PIX row with no charge brings money in as any row
// does, never "PIX CONFIRMADO".
TEST_F(CentralCaixa, APixPassedThroughCashToACardIsGivenBackAsAPix) {
    const std::string ontem = teste::DataSQL(rtl::IncDay(rtl::Date(), -1));
    teste::Executar(*bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                          "values (22, 'PIX CAIXA', 1, 0, 99999, '17') matching (CODIGO)",
                          "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, "
                          "ANALITICA) values (502, 1, 'B', current_date, '555-1', 'BANCO DO CARTAO', 1, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                          "values (14, 'DEBITO LOJA', 1, 0, 502, '04') matching (CODIGO)",
                          "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, TOTALGERAL) values "
                          "(9931, 'V', " + ontem + ", 201, 101, 1, 30)",
                          "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, "
                          "RESPONSAVEL, PIX_SITUACAO, PIX_TXID) values (9931, 1, 'VV', 22, 30, 99999, 101, 2, 'TX9931')"});
    // Two separate updates because the path matters: first PIX to cash inside the same account
    // 99999, then cash to a card on account 502. The database itself writes the movements, as the
    // test touches only VENDA_AVISTA. The list would show a second debit after a "|", so the match
    // also proves that the money left the cash once.
    teste::Executar(*bd, {"update VENDA_AVISTA set FORMA_PAGAMENTO = 1, PIX_SITUACAO = 0 where NUMERO = 9931"});
    teste::Executar(*bd, {"update VENDA_AVISTA set FORMA_PAGAMENTO = 14, CONTA = 502 where NUMERO = 9931"});
    EXPECT_EQ(Texto("select list(HISTORICO, '|') from MOVCONTAS where NUMVENDA = 9931 and CONTA_DEBITO = 99999"),
              "ESTORNO PIX DA VENDA 0009931");
    // Yesterday's cash row made today a PIX with no charge, for more: what
    // comes in now confirmed no charge.
    teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, TOTALGERAL) values "
                          "(9932, 'V', " + ontem + ", 201, 101, 1, 20)",
                          "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, "
                          "RESPONSAVEL) values (9932, 1, 'VV', 1, 20, 99999, 101)"});
    // The value goes up from 20 to 25 and the row becomes a PIX at state 0 with no identifier. The
    // incoming movement must therefore read as an ordinary receipt.
    teste::Executar(*bd, {"update VENDA_AVISTA set FORMA_PAGAMENTO = 22, PIX_SITUACAO = 0, VALOR_RECEBIDO = 25 "
                          "where NUMERO = 9932"});
    EXPECT_EQ(Texto("select list(HISTORICO, '|') from MOVCONTAS where NUMVENDA = 9932 and TIPOLANCTO = 'RV'"),
              "RECEBIMENTO DA VENDA 0009932");
    teste::Executar(*bd, {"delete from VENDAS where NUMERO in (9931, 9932)", "delete from MOVCONTAS",
                          "delete from FORMA_PAGAMENTO where CODIGO in (14, 22)"});
}

// A day's report printed again gives what it gave that day: yesterday a
// card credited two days later and cash; today, in the sale window, the
// card's row becomes cash and the cash's row a card. Yesterday's report
// keeps each movement under the method it was booked with and for what the
// desk took; today's counts the card back and the cash out under the methods
// they were booked with, and the new payments under theirs; the desk's
// yesterday keeps its balance.
TEST_F(CentralCaixa, ADaysReportPrintedAgainGivesWhatItGaveThatDay) {
    const rtl::TDateTime hoje = DiaLoja(bd), ontem = rtl::IncDay(hoje, -1);
    // The card pays into account 502 with a fee and a delay of two days. Both are set on purpose
    // to tempt the report into another amount or day; it still has to give 50,00 on the day of the
    // sale.
    teste::Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, "
                          "ANALITICA) values (502, 1, 'B', current_date, '555-1', 'BANCO DO CARTAO', 1, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                          "TAXA_ADM, DIAS_CREDITO) values (14, 'DEBITO LOJA', 1, 0, 502, '04', 2, 2) "
                          "matching (CODIGO)"});
    // Goes through the sale module this time, dated yesterday before saving. P2 once comes to 50
    // and P1 three times to 30. The save is checked with EXPECT since ASSERT can't be used in a
    // lambda that returns a value.
    auto venda = [&](const char* produto, double quantidade, int forma) {
        NovaVenda(201, 1);
        Cab("DATA").SetAsDateTime(ontem);
        NovoItem(produto, quantidade);
        dm->dstAVista.Append();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(forma);
        dm->dstAVista.Post();
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsString();
    };
    const std::string noCartao = venda("P2", 1, 14), emDinheiro = venda("P1", 3, 1);
    // The report without its last lines (the time it was printed).
    auto relatorio = [&](rtl::TDateTime dia) {
        // Joins the lines up to and including the balance and stops there. What follows holds the
        // printing time, which would make two prints of the same day differ.
        std::string t;
        for (const std::string& l : MontarMovimentoCaixa(true, false, dia, bd)) {
            t += l + "\n";
            if (l.rfind("SALDO R$", 0) == 0) break;
        }
        return t;
    };
    auto linha = [](const std::string& a, const std::string& b, size_t w) {
        size_t letras = 0;
        for (unsigned char c : a) letras += (c & 0xC0) != 0x80;
        return a + std::string(w - letras - b.size(), ' ') + b + "\n";
    };
    const std::string naqueleDia = relatorio(ontem);
    EXPECT_NE(naqueleDia.find(linha("VENDAS À VISTA", "80,00", 48)), std::string::npos) << naqueleDia;
    EXPECT_NE(naqueleDia.find("     " + linha("DEBITO LOJA", "50,00", 43)), std::string::npos)
        << "a card as taken, before the acquirer's fee: " << naqueleDia;
    EXPECT_NE(naqueleDia.find("     " + linha("DINHEIRO", "30,00", 43)), std::string::npos) << naqueleDia;
    auto* f = new TFormCentralCaixa(nullptr, bd);
    f->rbLancamentos->SetChecked(true);
    f->SetVisao(2);
    f->SetDia(ontem);
    // Just the 30 in cash belongs to account 99999; the card's 50 went to account 502. The value
    // is kept to be compared after the payments are swapped.
    const rtl::Currency saldoOntem = f->Saldo();
    EXPECT_EQ(saldoOntem, rtl::Currency(30));

    // Reopens a stored sale and changes its payment method through the module, in the order the
    // module needs: find, edit, open the payment for editing, post the row, save. An ASSERT
    // failing in here leaves the lambda but not the test, so the checks after it still run.
    auto trocar = [&](const std::string& n, int forma) {
        ASSERT_TRUE(dm->Localizar("NUMERO", n));
        dm->Alterar();
        dm->EditarPagamentoAVista();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(forma);
        dm->dstAVista.Post();
        ASSERT_TRUE(dm->Gravar());
    };
    trocar(noCartao, 1);
    trocar(emDinheiro, 14);
    EXPECT_EQ(relatorio(ontem), naqueleDia);
    const std::string deHoje = relatorio(hoje);
    // The swap seen from today: the cash row is now a card for 30 and the card row is now cash for
    // 50. The old payments go back as -50 on the card and -30 in cash, -80 together, so 30 + 50 -
    // 80 = 0. The heading and its "DINHEIRO" line are searched as one text, which requires them to
    // follow each other.
    EXPECT_NE(deHoje.find(linha("VENDAS À VISTA", "30,00", 48)), std::string::npos) << deHoje;
    EXPECT_NE(deHoje.find("     " + linha("DEBITO LOJA", "30,00", 43)), std::string::npos) << deHoje;
    EXPECT_NE(deHoje.find(linha("RECEBIDO APÓS A VENDA", "50,00", 48) + "     " + linha("DINHEIRO", "50,00", 43)),
              std::string::npos)
        << deHoje;
    EXPECT_NE(deHoje.find(linha("ESTORNOS E CANCELAMENTOS", "-80,00", 48)), std::string::npos) << deHoje;
    EXPECT_NE(deHoje.find("     " + linha("DEBITO LOJA", "-50,00", 43)), std::string::npos)
        << "the card counted back as it was taken: " << deHoje;
    EXPECT_NE(deHoje.find("     " + linha("DINHEIRO", "-30,00", 43)), std::string::npos)
        << "the cash out under the method it came in by: " << deHoje;
    EXPECT_NE(deHoje.find(linha("SALDO R$", "0,00", 48)), std::string::npos) << deHoje;
    f->SetDia(ontem);
    EXPECT_EQ(f->Saldo(), saldoOntem) << "the desk's yesterday";
    ui::Free(f);
    teste::Executar(*bd, {"delete from VENDAS where NUMERO in (" + noCartao + ", " + emDinheiro + ")",
                          "delete from MOVCONTAS", "delete from FORMA_PAGAMENTO where CODIGO = 14",
                          "delete from CONTAS where CODIGO = 502"});
}

// A non-master cashier works on "Individual" with their own code; the
// change voucher is offered only for a sale with change; F8 on a text
// printer opens no drawer.
TEST_F(CentralCaixa, RulesOfTheDesk) {
    // The user is made an ordinary one before the form is built, so the desk finds these rights
    // from its first moment.
    UsuarioComum();
    auto* f = new TFormCentralCaixa(nullptr, bd);
    f->Show();
    ui::Application().ProcessMessages();
    EXPECT_FALSE(f->rgCaixa->Enabled());
    EXPECT_EQ(f->rgCaixa->ItemIndex(), 1);
    EXPECT_FALSE(f->FrameResponsavel->Enabled());
    EXPECT_EQ(f->Responsavel(), 101);

    NovaVenda(201, 1, "V");
    NovoItem("P1", 1);
    ASSERT_TRUE(dm->Gravar());
    const int venda = Cab("NUMERO").AsInteger();
    // Moves the desk's own sales module to the sale stored through dm. The buttons must react to
    // that change of record, as no action of the desk is called here.
    ASSERT_TRUE(f->DMVendas->Localizar("NUMERO", std::to_string(venda)));
    EXPECT_FALSE(f->btnValeTroco->Enabled()) << "no change";
    EXPECT_FALSE(f->btnEmitirNFCe->Enabled()) << "no NFC-e token";

    {
        // The setting must be on disk before F8 is handled, so it is flushed with UpdateFile and
        // the writer is gone at the end of the block.
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("INF", "Protocolo", "14");
        ini.UpdateFile();
    }
    dialogs->ExpectMessage("Não há impressora não fiscal configurada para abertura de gaveta", ui::mrOk, ui::mtError);
    ui::TKey f8 = ui::VK_F8;
    // Calls the form's key handler directly, so the outcome doesn't depend on which control has
    // the focus. The key is a variable because the handler takes it together with the sender and
    // shift state.
    f->OnKeyDown(f, f8, {});
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_FALSE(f->lbGaveta->Font().Style & ui::fsBold) << "back to normal";
    f->Close();
    ui::Application().ProcessMessages();
}

// The widths the user gave the grids come back on the next desk (only the
// resized grid's, and not once switched off); the entries' report menu
// opens the selections on the desk's day, each only when its menu item is
// the user's.
TEST_F(CentralCaixa, LayoutAndReportMenu) {
    auto* f = new TFormCentralCaixa(nullptr, bd);
    // Stands in for the user dragging a column: index 3 gets a width of 321, an odd value that a
    // default is unlikely to equal. The orders' grid is left alone so the test can tell the two
    // apart.
    f->grdLancamentos->ColumnResized(3, 321);
    f->Close();
    ui::Application().ProcessMessages();
    f = new TFormCentralCaixa(nullptr, bd);
    EXPECT_EQ(f->grdLancamentos->Columns()[3]->Width(), 321);
    // Widths are kept in the INI file under the form's name, with the dataset's name plus the
    // column index as key. The key ending in "0" is the first column of the orders' grid and must
    // be absent.
    const std::string secao = f->Name(), conjunto = f->DMVendas->dstPedidosPendentes.Name;
    EXPECT_FALSE(GetIniFile().ValueExists(secao, conjunto + "0")) << "the orders' grid was not resized";

    // A fixed day in the past, so a selection that opened on today instead of the desk's day would
    // be noticed.
    f->SetDia(rtl::EncodeDate(2024, 2, 5));
    // The items are enabled or disabled when the menu pops up. The handler is called again after
    // the registrations below, because the state from this first call wouldn't change by itself.
    f->MenuRelatorios->OnPopup(f->MenuRelatorios);
    EXPECT_FALSE(f->MovimentodoCaixa1->Enabled()) << "no screen behind the main-menu item";
    RegistrarSelecaoCaixa();
    RegistrarResumoFinanceiro();
    f->MenuRelatorios->OnPopup(f->MenuRelatorios);
    ASSERT_TRUE(f->MovimentodoCaixa1->Enabled());
    ASSERT_TRUE(f->ResumoFinanceiroDiario1->Enabled());
    f->MovimentodoCaixa1->Click();
    // The click returns nothing, so the selection is looked for among the open forms by its type.
    // Should several be open, the last one in the list is taken.
    TFormSECaixa* caixa = nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* c = dynamic_cast<TFormSECaixa*>(ui::Screen().Forms(i))) caixa = c;
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->FramePeriodo->GetDataInicial(), rtl::EncodeDate(2024, 2, 5));
    EXPECT_EQ(caixa->FramePeriodo->GetDataFinal(), rtl::EncodeDate(2024, 2, 5));
    f->ResumoFinanceiroDiario1->Click();
    TFormSEResumoFin* resumo = FormAbertoPorModo(0);
    EXPECT_EQ(resumo->edDia->Data(), rtl::EncodeDate(2024, 2, 5));
    ui::Free(resumo);
    ui::Free(caixa);
    f->Close();
    ui::Application().ProcessMessages();

    // The width 321 was stored by the earlier desks; switched off, it must not be applied. The
    // setting is turned on again at the end because the INI object is shared with whatever runs
    // next.
    GetIniFile().WriteBool("Configurações", "SalvarLarguraColunas", false);
    f = new TFormCentralCaixa(nullptr, bd);
    EXPECT_NE(f->grdLancamentos->Columns()[3]->Width(), 321) << "not kept when switched off";
    f->Close();
    ui::Application().ProcessMessages();
    GetIniFile().WriteBool("Configurações", "SalvarLarguraColunas", true);
}

#ifdef QUARV_TESTE_QT
// Doesn't derive from VendasTeste, so the test below prepares the database, user, main form and
// menu on its own and undoes them itself.
class CentralCaixaJanela : public ui::qt::QtUiTest {};

// "Cen&tral de caixa..." of the main menu opens the desk; its three views
// hold their layout.
TEST_F(CentralCaixaJanela, TheDeskFromTheMenu) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVendas();
    const TUsuario antes = Usuario;
    Usuario.Codigo = 101;
    Usuario.Master = 1;
    // The provider holds a reference to the local bd. It is replaced by an empty one at the end of
    // the test so that it isn't called after this scope is left.
    RegistrarBancoPrincipal([&bd] { return &bd; });
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    // A factory is given instead of the plain registration by type, since the desk needs the
    // test's database besides its owner. The menu item's click runs it.
    RegistrarTela("CentraldoCaixa1", TTela{&typeid(TFormCentralCaixa), [&bd](ui::TComponent* dono) -> ui::TCustomForm* {
                                              return new TFormCentralCaixa(dono, &bd);
                                          }, {}});
    EXPECT_EQ(menu->Item("CentraldoCaixa1")->Caption(), "Cen&tral de caixa...");
    menu->Item("CentraldoCaixa1")->Click();
    auto* f = ui::Screen().FindForm<TFormCentralCaixa>();
    ASSERT_NE(f, nullptr);
    const std::string pasta = OutputDir() + "/caixa";
    std::filesystem::create_directories(pasta);
    for (int visao : {0, 1, 2}) {
        f->SetVisao(visao);
        // Lets the view that was just chosen be laid out and painted before it is measured and
        // saved; each view gets its own numbered picture.
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << visao;
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, pasta + "/FormCentralCaixa-" + std::to_string(visao) + ".png"));
    }
    f->Close();
    ui::Application().ProcessMessages();
    ui::Free(principal);
    LimparRegistrosMenu();
    RegistrarBancoPrincipal({});
    Usuario = antes;
}
#endif

}  // namespace
