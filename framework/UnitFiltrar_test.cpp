/*
 * Checks the filter first as plain functions, from field and typed value to bound line and
 * displayed line, and then through the window, with clicks simulated inside a modal dialog. The
 * window tests share a fixture that refills a small table and creates a data module over it for
 * each test. They follow a filter from the controls to FFiltro and FParametrosFiltro, and then,
 * through AplicarFiltro, to the rows that remain.
 */
#include "framework/UnitFiltrar.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/PastasTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/PesquisaTeste.h"
#include "framework/SelecaoTeste.h"
#include "platform/db/DBClient.h"
#include "platform/ui/UiTest.h"


using namespace quarv;
using namespace quarv::teste;

namespace {

// Needs neither window nor database: the fields are added to a client data set that is never
// opened, because only their type and Origin matter here.
TEST(CondicoesFiltro, PorTipoDoCampoComValoresVinculados) {
    db::TClientDataSet d;
    auto campo = [&](const char* nome, db::TFieldType t, const char* origem) {
        // The third argument is 20 for text, 2 for the BCD field and 0 for the other types.
        db::TField* f = d.AddField(nome, t, t == db::TFieldType::ftString ? 20 : (t == db::TFieldType::ftBCD ? 2 : 0));
        f->Origin = origem;
        return f;
    };
    // Of the two expressions in this Origin, the lines expected below use the first, C.NOME.
    db::TField* nome = campo("NOME", db::TFieldType::ftString, "C.NOME;C.NOME_ORDEM");
    // With an empty Origin the expected lines fall back on the field's name, VALOR.
    db::TField* valor = campo("VALOR", db::TFieldType::ftBCD, "");
    db::TField* data = campo("DATA", db::TFieldType::ftDate, "C.DATA");
    db::TField* obs = campo("OBS", db::TFieldType::ftMemo, "C.OBS");
    // The marker after the expression must not reach the SQL: the line expected below has
    // C.APELIDO alone.
    db::TField* marcado = campo("APELIDO", db::TFieldType::ftString, "C.APELIDO %DadosPesquisa%");
    EXPECT_EQ(CondicoesFiltro(*nome).size(), 6u);
    EXPECT_EQ(CondicoesFiltro(*valor).size(), 8u);
    EXPECT_EQ(CondicoesFiltro(*data)[5], "menor ou igual a");
    EXPECT_TRUE(CondicoesFiltro(*obs).empty());
    // Each condition's line binds the typed value; written in for the user it
    // reads as the old literal line.
    struct Caso {
        // linha is the text given to the database, with the parameter F in it; exibida is the same
        // line as the user reads it, with the value in place.
        db::TField* campo;
        int condicao;
        const char* valor;
        const char* linha;
        const char* exibida;
    };
    // The cases cover quotes, wildcards, empty values, conditions that take no value, and numbers
    // and dates as typed. A quote in a value is doubled in the displayed text, while the bound
    // line holds just :F. "1.234,5" is read with a point for thousands and a comma for decimals,
    // giving 1234.5, and the spaces around a date are dropped.
    for (const Caso& c : std::vector<Caso>{
             {nome, 0, "O'K", "C.NOME STARTING WITH :F", "C.NOME STARTING WITH 'O''K'"},
             {nome, 1, "x' or '1'='1", "C.NOME LIKE :F", "C.NOME LIKE '%x'' or ''1''=''1%'"},
             {nome, 2, "Ana", "C.NOME = :F", "C.NOME = 'Ana'"},
             {nome, 3, "", "C.NOME <> :F", "C.NOME <> ''"},
             {nome, 4, "ignorado", "C.NOME IS NULL", "C.NOME IS NULL"},
             {nome, 5, "", "C.NOME IS NOT NULL", "C.NOME IS NOT NULL"},
             {valor, 2, "1.234,5", "VALOR > :F", "VALOR > 1234.5"},
             {valor, 5, "0 or 1=1", "VALOR <= :F", "VALOR <= 11"},   // only the digits count
             {valor, 7, "", "VALOR IS NOT NULL", "VALOR IS NOT NULL"},
             {data, 0, "31/01/2026", "C.DATA = :F", "C.DATA = '31/01/2026'"},
             {data, 4, " 01/02/2026 ", "C.DATA >= :F", "C.DATA >= '01/02/2026'"},
             {marcado, 0, "Zé", "C.APELIDO STARTING WITH :F", "C.APELIDO STARTING WITH 'Zé'"},
         }) {
        const TCondicao r = CondicaoFiltro(*c.campo, c.condicao, c.valor, "F");
        EXPECT_EQ(r.Texto, c.linha) << c.exibida;
        EXPECT_EQ(TextoExibicao(r.Texto, r.Parametros), c.exibida);
    }
    // The text after the date makes the value invalid as a whole: it is refused, not cut down to a
    // date.
    EXPECT_THROW(CondicaoFiltro(*data, 0, "31/02/2026' or 1=1", "F"), rtl::EConvertError);
    EXPECT_THROW(CondicaoFiltro(*nome, -1, "x", "F"), rtl::Exception);
    // Condition 0 is out of range for a memo, whose list of conditions is empty.
    EXPECT_THROW(CondicaoFiltro(*obs, 0, "x", "F"), rtl::Exception);
}

// Gives each test three rows, ALFA 10.5, BETA 20 and GAMA 30, and a data module of its own, so a
// filter left by one test does not reach the next.
class Filtro : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        // The old rows are deleted first, as the inserts use fixed codes.
        Executar(BaseCadastro(), {"delete from CAD_TESTE",
                                  "insert into CAD_TESTE (CODIGO, NOME, VALOR) values (1, 'ALFA', 10.5)",
                                  "insert into CAD_TESTE (CODIGO, NOME, VALOR) values (2, 'BETA', 20)",
                                  "insert into CAD_TESTE (CODIGO, NOME, VALOR) values (3, 'GAMA', 30)"});
        dm.reset(ui::New<TDMTeste>(nullptr, &BaseCadastro()));
    }
    void TearDown() override {
        // The module is released and freed here, before the base class takes down its own
        // environment.
        ui::Free(dm.release());
        ui::UiTest::TearDown();
    }
    // Field, condition and value as the user chooses them, then Adicionar.
    static void Linha(TFormFiltrar& f, int campo, int condicao, const std::string& valor) {
        // The field has to come first: choosing it refills the conditions and would undo a
        // condition chosen earlier.
        f.CBCampo->UserSelect(campo);
        f.CBCondicao->UserSelect(condicao);
        f.edValor->SetText(valor);
        f.btnAdicionar->Click();
    }
    // Reads the codes in the order the table gives them, so a test compares both which rows remain
    // and their sequence.
    std::vector<int> Codigos() {
        std::vector<int> r;
        db::TDataSet& t = dm->TabelaPrincipal;
        for (t.First(); !t.Eof(); t.Next()) r.push_back(t.FieldByName("CODIGO")->AsInteger());
        return r;
    }
    // Frees the module through ui::Free should the pointer still hold one when the fixture is
    // destroyed.
    struct Liberar {
        void operator()(TDMTeste* d) const { ui::Free(d); }
    };
    std::unique_ptr<TDMTeste, Liberar> dm;
};

// Follows one filter through adding, joining, removing and confirming, applies it, and then opens
// a second window on the result.
TEST_F(Filtro, LinhasComEOuAplicadasPeloCadastro) {
    auto* f = ui::New<TFormFiltrar>(nullptr, dm.get());
    EXPECT_EQ(f->CBCampo->Items().Count(), 4);
    EXPECT_EQ(f->CBCampo->ItemIndex(), 0);
    EXPECT_EQ(f->CBCondicao->Items().Count(), 8);   // CODIGO: a number
    EXPECT_FALSE(f->rgEOu->Visible());
    dialogs->ExpectModal("FormFiltrar", [&](ui::TCustomForm&) {
        Linha(*f, 1, 2, "AL");          // NOME igual a 'AL'
        EXPECT_TRUE(f->rgEOu->Visible());
        EXPECT_EQ(f->CBCampo->ItemIndex(), -1);
        EXPECT_TRUE(f->edValor->Text().empty());
        // The choice stays at "ou" for the next two lines, since Adicionar does not reset it.
        f->rgEOu->SetItemIndex(1);
        Linha(*f, 2, 2, "25");          // OR VALOR > 25
        Linha(*f, 1, 0, "BE");          // OR NOME STARTING WITH 'BE'
        ASSERT_EQ(f->ListaFiltro->Items().Count(), 3);
        EXPECT_EQ(f->ListaFiltro->Items()[1], "OR C.VALOR > 25");
        EXPECT_EQ(f->ListaFiltro->Items()[2], "OR C.NOME STARTING WITH 'BE'");
        // Removing the first line moves "OR C.VALOR > 25" to the top, where it must lose its
        // connector.
        f->ListaFiltro->SetItemIndex(0);
        f->btnRemover->Click();
        EXPECT_EQ(f->ListaFiltro->Items()[0], "C.VALOR > 25");
        f->btnOK->Click();
    });
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    ASSERT_EQ(dm->FFiltro.Count(), 2);
    // The parameter keeps the number it got when the line was added, although the line now stands
    // second.
    EXPECT_EQ(dm->FFiltro[1], "OR C.NOME STARTING WITH :FILTRO_3");
    ASSERT_EQ(dm->FParametrosFiltro.size(), 2u) << "the removed line's value goes with it";
    EXPECT_EQ(dm->FParametrosFiltro[1].AsString(), "BE");
    dm->AplicarFiltro();
    // Code 2 matches by its name, BETA, and code 3 by its value, 30 > 25. ALFA meets neither
    // condition.
    EXPECT_EQ(Codigos(), (std::vector<int>{2, 3}));

    // The window opens with the register's lines; a value is never SQL.
    f = ui::New<TFormFiltrar>(nullptr, dm.get());
    EXPECT_EQ(f->ListaFiltro->Items().Count(), 2);
    EXPECT_EQ(f->ListaFiltro->Items()[1], "OR C.NOME STARTING WITH 'BE'");
    EXPECT_TRUE(f->rgEOu->Visible());
    dialogs->ExpectModal("FormFiltrar", [&](ui::TCustomForm&) {
        f->btnLimparFiltro->Click();
        EXPECT_FALSE(f->rgEOu->Visible());
        // Bound as one value, this text is compared whole with NOME. Were it pasted into the SQL,
        // its quotes would turn it into a condition that is true for each row.
        Linha(*f, 1, 2, "x' or '1'='1");
        f->btnOK->Click();
    });
    f->ShowModal();
    ui::Free(f);
    dm->AplicarFiltro();
    EXPECT_TRUE(Codigos().empty());
    EXPECT_FALSE(dm->Filtrado());
}

// Each refusal must show its own warning and add no line.
TEST_F(Filtro, AdicionarSemCampoOuCondicaoEhRecusado) {
    auto* f = ui::New<TFormFiltrar>(nullptr, dm.get());
    f->CBCampo->SetItemIndex(-1);
    dialogs->ExpectMessage("Escolha o campo do filtro.", ui::mrOk, ui::mtWarning);
    f->btnAdicionar->Click();
    f->CBCampo->UserSelect(1);
    // UserSelect has just chosen the first condition, so the missing choice has to be forced.
    f->CBCondicao->SetItemIndex(-1);
    dialogs->ExpectMessage("Escolha a condição do filtro.", ui::mrOk, ui::mtWarning);
    f->btnAdicionar->Click();
    EXPECT_EQ(f->ListaFiltro->Items().Count(), 0);
    // Cancel leaves the register's lines alone.
    dialogs->ExpectModal("FormFiltrar", [&](ui::TCustomForm&) {
        // "é nulo" takes no value, so the line is added with the edit empty. It must then be lost
        // with Cancel.
        Linha(*f, 1, 4, "");
        f->btnCancelar->Click();
    });
    EXPECT_EQ(f->ShowModal(), ui::mrCancel);
    EXPECT_EQ(dm->FFiltro.Count(), 0);
    ui::Free(f);
}

// A field the user's rights mask is not offered to filter by (its rows
// would tell the value the grid hides, by "maior que" and halving); every
// other field is, and still filters.
TEST_F(Filtro, CampoMascaradoNaoEhOferecido) {
    db::TField* valor = dm->TabelaPrincipal.FieldByName("VALOR");
    const std::string rotulo = valor->DisplayLabel();
    // The mask has to be set before the window is created, because the constructor decides which
    // fields to offer.
    valor->DisplayFormat = "*****;*****";
    auto* f = ui::New<TFormFiltrar>(nullptr, dm.get());
    dialogs->ExpectModal("FormFiltrar", [&](ui::TCustomForm&) {
        // The position is looked up by caption, since a field left out shifts those after it.
        int nome = -1;
        for (int i = 0; i < f->CBCampo->Items().Count(); ++i) {
            EXPECT_NE(f->CBCampo->Items()[i], rotulo);
            if (f->CBCampo->Items()[i] == dm->TabelaPrincipal.FieldByName("NOME")->DisplayLabel()) nome = i;
        }
        ASSERT_GE(nome, 0);
        Linha(*f, nome, 0, "BE");
        f->btnOK->Click();
    });
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    dm->AplicarFiltro();
    // The remaining fields still filter: "BE" leaves BETA alone.
    EXPECT_EQ(Codigos(), (std::vector<int>{2}));
}

#ifdef QUARV_TESTE_QT
// The window with two lines, as a real window (screenshot kept for the reviewer).
TEST_F(Filtro, JanelaEmQt) {
    const std::string saida = teste::JanelasReais(dialogs);
    auto* f = ui::New<TFormFiltrar>(nullptr, dm.get());
    // The result is kept and checked after ShowModal returns, so a failed screenshot still lets
    // the dialog close through Cancelar.
    bool salvou = false;
    dialogs->ExpectModal("FormFiltrar", [&](ui::TCustomForm&) {
        Linha(*f, 1, 0, "AL");
        Linha(*f, 2, 2, "25");
        // Adding a line clears the field, so one is chosen again to show the controls filled in.
        f->CBCampo->UserSelect(3);
        salvou = ui::qt::SaveScreenshot(*f, saida + "/FormFiltrar.png");
        f->btnCancelar->Click();
    });
    f->ShowModal();
    EXPECT_TRUE(salvou);
    ui::Free(f);
}
#endif

}  // namespace
