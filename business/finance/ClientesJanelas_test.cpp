/*
 * Tests the customer class window and the customer history window through their controls and
 * datasets, on the finance test database, and calls the row colour rule and the report functions
 * directly. A scene object replaces the global user and the registered main database and puts both
 * back when it is destroyed. The history tests add two titles, place a data module on customer
 * 8731 and only then build the window over that module. The printed history is checked as plain
 * text, and builds with QUARV_TESTE_QT also draw both windows and save them as images.
 */
#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/UnitClassesCli.h"
#include "business/finance/UnitHistoricoCli.h"
#include "common/MenuPrincipal.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/VariantesTeste.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "common/UnitDados.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ClassesClienteDados.h"
#include "registers/ContatosDados.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// The customer of the history tests, with an address.
void ClienteDoHistorico(db::TIBDatabase& bd) {
    // Each row is matched on its key, so running this again updates it instead of adding a second
    // one. The order follows the references: city 9103, the address in that city, person 8731 at
    // that address, then the customer entry for that person.
    Executar(bd, {"update or insert into CIDADES (CODIGO, CIDADE, UF) values (9103, 'CATALÃO', 'GO') matching "
                   "(CODIGO)",
                   "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9103, "
                   "'RUA DO HISTÓRICO', '7', 'CENTRO', '75700-000', 9103) matching (ID)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA, ENDERECO) "
                   "values (8731, 'CLIENTE DO HISTÓRICO', '111.444.777-35', 'F', 9103) matching (CODIGO)",
                   "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE) values (8731, 1, 0) matching "
                   "(CODIGO)"});
}

// The history's scene: the main database, a master user and the customer;
// its titles and receipts are gone when it ends.
struct CenaHistorico {
    // The registered function captures this, so the scene must stay at one address while it is
    // registered; the fixtures keep it on the heap through a unique_ptr. The previous user is
    // copied in the initialiser list, before Master is changed.
    explicit CenaHistorico(db::TIBDatabase& banco) : bd(banco), usuarioAntes(Usuario) {
        RegistrarBancoPrincipal([this] { return &bd; });
        Usuario.Master = 1;
        ClienteDoHistorico(bd);
    }
    // The registration is cleared here because its function would otherwise point to a destroyed
    // scene. RECEBIMENTOS is emptied completely, while RECEBER loses only titles starting with
    // HC-, so new test titles need that prefix to be removed. The customer, address and city rows
    // stay.
    ~CenaHistorico() {
        Usuario = usuarioAntes;
        RegistrarBancoPrincipal({});
        Executar(bd, {"delete from RECEBIMENTOS", "delete from RECEBER where NUMDOC starting with 'HC-'"});
    }
    db::TIBDatabase& bd;
    TUsuario usuarioAntes;
};

// A title overdue and received in full, and one to fall due.
void TitulosDoHistorico(db::TIBDatabase& bd) {
    // Dates are relative to current_date, so the titles keep their states whatever day the tests
    // run. HC-1 fell due 30 days ago and was received 26 days ago, which makes it 4 days late;
    // HC-2 falls due in 30 days and has no receipt. The payment method is matched on its code
    // because the scene does not delete it, whereas the titles are plain inserts that count on the
    // scene's clean-up.
    Executar(bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values ('HC-1', 8731, "
                 "current_date - 40, current_date - 30, 100)",
                 "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values ('HC-2', 8731, "
                 "current_date - 40, current_date + 30, 50)",
                 "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (1, 'DINHEIRO') matching "
                 "(CODIGO)",
                 "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                 "('HC-1', 1, current_date - 26, 100, 1, 99999)"});
}

class JanelasClientes : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        // The base set-up comes first because the scene dereferences the bd it provides.
        pastas = std::make_unique<teste::TPastasTemporarias>();
        cena = std::make_unique<CenaHistorico>(*bd);
    }
    void TearDown() override {
        // The scene's destructor still runs SQL on bd, so it has to go before the base tear-down.
        cena.reset();
        pastas.reset();
        TesteFinanceiro::TearDown();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    std::unique_ptr<CenaHistorico> cena;
};

// The class window from the main menu: each kind shows what it needs, the
// fine box grows to at least 151 with its tiers and shrinks back; the
// interest box takes the height left with its tiers and is pinned to the top
// without them.
TEST_F(JanelasClientes, TheClassWindowLaysItselfOut) {
    // Menu registrations outlive a single test, so they are cleared before this one adds its own
    // and again at the end.
    LimparRegistrosMenu();
    RegistrarClassesCli();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    ASSERT_NE(ClasseFormClassesCli(), nullptr);
    menu->Item("ClassesdeClientes1")->Click();
    auto* f = ui::Screen().FindForm<TFormClassesCli>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Classes de Clientes");
    TDMClassesCliente* dm = f->DMClasses();
    ASSERT_NE(dm, nullptr);
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    // The field writes below need the record in edit mode; Desistir at the end drops them, leaving
    // class 1 as stored.
    dm->Alterar();
    // Writes only to the dataset and never calls the form, so the layout checks also prove that
    // the window reacts to field changes.
    auto definir = [&](const char* campo, int valor) {
        dm->TabelaPrincipal.FieldByName(campo)->SetAsInteger(valor);
    };
    // Both kinds are set explicitly so that the starting layout does not depend on what class 1
    // holds.
    definir("TIPO_MULTA", 0);
    definir("TIPO_JUROS", 0);
    // The expected height is the combo's bottom edge plus a margin of 15, taken from the live
    // control so that it follows the control's real size.
    const int baseCombo = f->cbTipoMulta->Top() + f->cbTipoMulta->Height() + 15;
    EXPECT_TRUE(f->edMulta->Visible());
    EXPECT_FALSE(f->pnMulta->Visible());
    EXPECT_EQ(f->gbMulta->Height(), baseCombo);
    EXPECT_EQ(f->gbJuros->Height(), f->cbTipoJuros->Top() + f->cbTipoJuros->Height() + 15);
    EXPECT_FALSE(f->grdJuros->Visible());

    definir("TIPO_MULTA", 1);
    EXPECT_FALSE(f->edMulta->Visible());
    EXPECT_TRUE(f->pnMulta->Visible());
    EXPECT_GE(f->gbMulta->Height(), 151);
    EXPECT_EQ(f->pnMulta->Height(), f->gbMulta->Height() - f->pnMulta->Top() - 15);
    EXPECT_EQ(f->GrdDetalhe->Parent(), f->pnMulta) << "the fine tiers' grid fills the panel";
    definir("TIPO_JUROS", 1);
    EXPECT_TRUE(f->grdJuros->Visible());
    EXPECT_FALSE(f->edJuros->Visible());
    EXPECT_TRUE(f->edCarencia->Visible());
    // The box's bottom edge must lie 8 above the bottom of the scrolling area's client height.
    EXPECT_EQ(f->gbJuros->Top() + f->gbJuros->Height(), f->SBEdicao->ClientHeight() - 8)
        << "the interest tiers take the height left";
    // The interest kind stays at 1, so the fine box has to shrink back while the interest tiers
    // are still showing.
    definir("TIPO_MULTA", 0);
    EXPECT_EQ(f->gbMulta->Height(), baseCombo);
    dm->Desistir();
    ui::Free(f);
    LimparRegistrosMenu();
    ui::Free(principal);
}

// The history rows' colours by the first rule that holds.
TEST_F(JanelasClientes, HistoryRowColours) {
    db::TClientDataSet d;
    d.AddField("ESTADO", db::TFieldType::ftString, 20);
    d.AddField("VALORPROM", db::TFieldType::ftBCD, 4);
    d.CreateDataSet();
    // The pairs show which rule wins: with a promotional value of 5, QUITADA stays silver and
    // VENCIDA stays red, but A VENCER turns purple, and green without it. OUTRO covers a state
    // that no rule names.
    struct Caso {
        const char* estado;
        double promocional;
        ui::TColor cor;
    } const casos[] = {{"A VISTA", 0, ui::clSilver},   {"QUITADA", 5, ui::clSilver},  {"RENEGOCIADA", 0, ui::clTeal},
                       {"PERDIDA", 0, ui::clGray},     {"VENCIDA", 5, ui::clRed},     {"A VENCER", 5, ui::clPurple},
                       {"A VENCER", 0, ui::clGreen},   {"CARENCIA", 0, ui::clOlive},  {"OUTRO", 0, ui::clBlack}};
    for (const Caso& c : casos) {
        d.Append();
        d.FieldByName("ESTADO")->SetAsString(c.estado);
        d.FieldByName("VALORPROM")->SetAsCurrency(rtl::Currency::FromDouble(c.promocional));
        d.Post();
        // CorLinha reads the dataset's current record, which after Post is the row just added.
        EXPECT_EQ(TFormHistoricoCli::CorLinha(d), c.cor) << c.estado << " " << c.promocional;
    }
}

// The history window of a client: its purchase figures, the receipt rows,
// the sort by a title (descending on the second click, ascending on the
// third; a calculated column changes nothing) and the report functions.
TEST_F(JanelasClientes, TheHistoryWindow) {
    TitulosDoHistorico(*bd);
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "8731", 0, false));
    auto* f = ui::New<TFormHistoricoCli>(nullptr, *dm);
    f->FormShow();
    EXPECT_EQ(f->Caption(), "Histórico do cliente");
    // Only HC-1 has a receipt, so the average is its own delay: due 30 days ago, paid 26 days ago,
    // 4 days.
    EXPECT_EQ(f->edMediaAtraso->Text(), "4,00 dias");
    EXPECT_EQ(f->edQtdCompras->Text(), "0");
    db::TIBDataSet& h = dm->QyHistorico;
    ASSERT_TRUE(h.Active());
    // Counts by walking the dataset, which leaves the cursor at the end; a check that reads a
    // field afterwards must move to a row first.
    auto linhas = [&] {
        int n = 0;
        for (h.First(); !h.Eof(); h.Next()) ++n;
        return n;
    };
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(f->grdHistorico->Columns()[0]->TitleCaption(), "Emissão");
    EXPECT_EQ(f->grdHistorico->Columns()[f->grdHistorico->Columns().Count() - 1]->TitleCaption(), "Últ. cobrança");

    f->chkMostrarRecebimentos->SetChecked(true);
    f->chkMostrarRecebimentos->OnClick(f->chkMostrarRecebimentos);
    EXPECT_EQ(linhas(), 3) << "the receipt on a row of its own";

    // Finds a column by its field name, so the checks do not depend on column order. An unknown
    // name gives null, which would go straight to OrdenarPor.
    auto coluna = [&](const char* campo) -> ui::TColumn* {
        for (int i = 0; i < f->grdHistorico->Columns().Count(); ++i)
            if (f->grdHistorico->Columns()[i]->FieldName() == campo) return f->grdHistorico->Columns()[i];
        return nullptr;
    };
    // The sort shows up as the last line of the dataset's select, so that line tells which order
    // is in force.
    auto ultima = [&] { return rtl::Trim(h.SelectSQL()[h.SelectSQL().Count() - 1]); };
    f->OrdenarPor(coluna("VENCTO"));
    EXPECT_EQ(ultima(), "order by VENCTO");
    f->OrdenarPor(coluna("VENCTO"));
    EXPECT_EQ(ultima(), "order by VENCTO desc");
    h.First();
    // HC-2 falls due 60 days after HC-1, so it leads in descending order.
    EXPECT_EQ(h.FieldByName("NUMDOC")->AsString(), "HC-2");
    f->OrdenarPor(coluna("VENCTO"));
    EXPECT_EQ(ultima(), "order by VENCTO");
    f->OrdenarPor(coluna("VALORDEVIDO"));
    EXPECT_EQ(ultima(), "order by VENCTO") << "a calculated column is not sorted";
    EXPECT_TRUE(h.Active());

    // The report's functions, by their exact names.
    const rtl::TDateTime venc = rtl::EncodeDate(2026, 6, 1);
    // A rate of 2.0 on 100 gives 2; the ten days between the two dates do not multiply it.
    const auto multa = FuncaoRelatorioHistoricoCli(
        "CALCULARMULTA", {rtl::Variant(rtl::Currency::FromDouble(100)), rtl::Variant(rtl::Currency::FromDouble(100)),
                          rtl::Variant::FromDate(venc), rtl::Variant::FromDate(venc + 10), rtl::Variant(2.0),
                          rtl::Variant(0), rtl::Variant(rtl::Currency())});
    ASSERT_TRUE(multa.has_value());
    EXPECT_EQ(multa->AsCurrency(), rtl::Currency::FromDouble(2));
    // 100 less 5 less 30 gives 65. The due date and the last date are both venc, so the case sits
    // exactly on the last day the 30 still counts.
    const auto devido = FuncaoRelatorioHistoricoCli(
        "CALCULARVALORDEVIDO",
        {rtl::Variant(100.0), rtl::Variant(0.0), rtl::Variant(0.0), rtl::Variant(0.0), rtl::Variant(5.0),
         rtl::Variant(0.0), rtl::Variant(0.0), rtl::Variant(30.0), rtl::Variant(0.0), rtl::Variant::FromDate(venc),
         rtl::Variant::FromDate(0), rtl::Variant(0), rtl::Variant(false), rtl::Variant::FromDate(venc)});
    ASSERT_TRUE(devido.has_value());
    EXPECT_DOUBLE_EQ(devido->AsDouble(), 65.0) << "the promotional discount until the due date";
    EXPECT_FALSE(FuncaoRelatorioHistoricoCli("CalcularMulta", {}));
    // The window was built over *dm, so it is freed before dm leaves scope.
    ui::Free(f);
}

// "Imprimir" in the history window: the store's template runs its own select
// on the customer and asks the window for each title's amount due.
class HistoricoImpresso : public teste::TTesteModelosFinanceiro {
protected:
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarHistoricoCli();
        ImportarModelos({"HistoricoCliente1"});
        cena = std::make_unique<CenaHistorico>(*bd);
    }
    void TearDown() override {
        cena.reset();
        TTesteModelosFinanceiro::TearDown();
    }
    std::unique_ptr<CenaHistorico> cena;
};

TEST_F(HistoricoImpresso, ThePrintedHistory) {
    TitulosDoHistorico(*bd);
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "8731", 0, false));
    auto* f = ui::New<TFormHistoricoCli>(nullptr, *dm);
    f->FormShow();
    // One copy, in preview.
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& v) { v.Close(); });
    // The click opens the preview as a modal window, so the expectation must already be in place;
    // its callback closes the preview and lets the handler return.
    f->btnImprimir->OnClick(f->btnImprimir);
    std::string texto = ImpressoComoAmostra("receber", "historico-cliente");
    // The printed text is searched without spaces, so the expected strings are written joined up.
    EXPECT_NE(texto.find("HISTÓRICODOCLIENTE"), std::string::npos) << texto;
    EXPECT_NE(texto.find("CLIENTEDOHISTÓRICO"), std::string::npos);
    EXPECT_NE(texto.find("HC-1"), std::string::npos);
    EXPECT_NE(texto.find("QUITADA"), std::string::npos);
    // Amount due and state are matched as neighbours: HC-2 has 50 open and nothing paid, and is
    // not yet due.
    EXPECT_NE(texto.find("50,00AVENCER"), std::string::npos) << "the open title due in full";
    EXPECT_EQ(texto.find("RECEBIMENTO"), std::string::npos) << "receipts only when asked";

    f->chkMostrarRecebimentos->SetChecked(true);
    f->chkMostrarRecebimentos->OnClick(f->chkMostrarRecebimentos);
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& v) { v.Close(); });
    f->btnImprimir->OnClick(f->btnImprimir);
    texto = ImpressoComoAmostra("receber", "historico-cliente-recebimentos");
    EXPECT_NE(texto.find("RECEBIMENTO"), std::string::npos) << texto;
    // HC-1's receipt paid 100, so a balance worked out on the receipt's own row could appear as a
    // negative amount.
    EXPECT_EQ(texto.find("-100,00"), std::string::npos) << "a receipt's row shows only what it paid";
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
// This fixture does not derive from the finance one, so the test sets up folders, database and
// user itself and restores the user and registration at the end.
class JanelasClientesQt : public ui::qt::QtUiTest {};

TEST_F(JanelasClientesQt, Screenshots) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseFinanceiro();
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    RegistrarBancoPrincipal([&] { return &bd; });
    auto* c = ui::New<TFormClassesCli>(nullptr);
    c->Show();
    // Pending events are handled first, so that the layout check and the screenshot see the window
    // after it has been laid out.
    ui::Application().ProcessMessages();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults found.
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*c), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*c, OutputDir() + "/FormClassesCli.png"));
    ui::Free(c);
    auto dm = teste::NovoModulo<TDMContatos>(bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "8731", 0, false));
    auto* h = ui::New<TFormHistoricoCli>(nullptr, *dm);
    h->Show();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*h), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*h, OutputDir() + "/FormHistoricoCli.png"));
    ui::Free(h);
    Usuario = antes;
    RegistrarBancoPrincipal({});
}
#endif

}  // namespace
