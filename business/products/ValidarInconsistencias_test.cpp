// "Validar inconsistências" from the product register: the NCM rule, the
// scan of active products, the bulk fix with its audit rows (all or
// nothing) and the printed list.
#include "business/products/ValidarInconsistenciasProdutosForm.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/RelogioLojaTeste.h"

#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/UnitProdutos.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "framework/RelatorioDados.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Quoted SQL date for the process's own today plus dias, so data(-1) is yesterday's literal. It
// follows the process clock, not the shop's day, which is why TheRule rewrites both end dates
// before it checks them.
std::string data(int dias) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), dias)) + "'"; }

// Seeds the NCM codes and the products NC-1 to NC-9, one case per product, and drives the window
// over them. The tests compare exact lists and counts, so a product added here changes the
// expected lists below.
class ValidarNCM : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        // Each insert matches on its key, so leftovers of an earlier run are overwritten instead
        // of failing. Old audit rows are deleted here because TearDown removes only the products
        // and Logs() expects to count from zero.
        std::vector<std::string> sql = {
            "update or insert into SECOES (CODIGO, DESCRICAO) values (57, 'NCM DOS TESTES') matching (CODIGO)",
            "update or insert into NCM (CODIGO, TIPO, DESCRICAO) values ('12345678', 4, 'VIGENTE') matching (CODIGO)",
            "update or insert into NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_FINAL) values ('22222222', 4, 'ATE HOJE', " +
                data(0) + ") matching (CODIGO)",
            "update or insert into NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_FINAL) values ('33333333', 4, 'ATE ONTEM', " +
                data(-1) + ") matching (CODIGO)",
            "update or insert into NCM (CODIGO, TIPO, DESCRICAO) values ('44444444', 2, 'OUTRO TIPO') matching (CODIGO)",
            "delete from LOG_TABELAS where TABELA = 'PRODUTOS' and CHAVE starting with 'NC-'",
        };
        // The cases in order: zeros on a product, empty, seven characters, in force, ending today,
        // ended yesterday, a code of another TIPO, an inactive product with no code, and zeros
        // again for the row that becomes a service.
        for (auto [codigo, ncm, situacao] :
             {std::tuple{"NC-1", "00000000", "A"}, std::tuple{"NC-2", "", "A"}, std::tuple{"NC-3", "1234567", "A"},
              std::tuple{"NC-4", "12345678", "A"}, std::tuple{"NC-5", "22222222", "A"}, std::tuple{"NC-6", "33333333", "A"},
              std::tuple{"NC-7", "44444444", "A"}, std::tuple{"NC-8", "", "I"},
              std::tuple{"NC-9", "00000000", "A"}})
            sql.push_back(rtl::Format("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                                      "FORNECEDOR_CUSTO, PCOMPRA, PVISTA, NCM, SITUACAO) values ('%s', 'PRODUTO %s', 57, "
                                      "'UN', 1, 7001, 1, 2, '%s', '%s') matching (CODIGO)",
                                      {std::string(codigo), std::string(codigo), std::string(ncm), std::string(situacao)}));
        // The shared insert does not name TIPO, so NC-9 is turned into a service afterwards. It
        // differs from NC-1 in that field alone, which makes it the proof that zeros are accepted
        // on a service.
        sql.push_back("update PRODUTOS set TIPO = 9 where CODIGO = 'NC-9'");   // a service
        Executar(*bd, sql);
    }
    void TearDown() override {
        Executar(*bd, {"delete from PRODUTOS where CODIGO starting with 'NC-'"});
        teste::TesteProdutos::TearDown();
    }
    // The window through the register's button, run by the handler.
    void PelaJanela(const std::function<void(TFormValidarInconsistenciasProdutos&)>& usar) {
        // The registered factory captures this test by reference, so it must not outlive the call;
        // the registrations are cleared at the end of this method.
        auto* menu = teste::NovoMenuPrincipal([&] {
            RegistrarTela("ProdutosServios1",
                          TTela{&typeid(TFormProdutos), [&](ui::TComponent* dono) -> ui::TCustomForm* {
                                    auto* m = ui::New<TDMProdutos>(nullptr, bd);
                                    return ui::New<TFormProdutos>(dono, m, true);
                                }, {}});
        });
        menu->Item("ProdutosServios1")->Click();
        auto* f = ui::Screen().FindForm<TFormProdutos>();
        ASSERT_NE(f, nullptr);
        // Queued before the click because the modal window runs inside Click(): the handler does
        // the whole test body and then closes the window, which lets Click() return.
        dialogs->ExpectModal("FormValidarInconsistenciasProdutos", [&](ui::TCustomForm& janela) {
            usar(dynamic_cast<TFormValidarInconsistenciasProdutos&>(janela));
            janela.Close();
        });
        f->btnValidarInconsistencias->Click();
        ui::Free(f);
        LimparRegistrosMenu();
    }
    // Walks the window's own dataset and leaves its cursor at the end, so a caller that needs a
    // current row must Locate again. Other products in the database may be inconsistent too;
    // keeping only codes that begin with "NC-" makes the exact comparison possible.
    static std::vector<std::string> Listados(TFormValidarInconsistenciasProdutos& j) {
        std::vector<std::string> r;
        for (j.cdsProdutos.First(); !j.cdsProdutos.Eof(); j.cdsProdutos.Next()) {
            const std::string c = j.cdsProdutos.FieldByName("CODIGO")->AsString();
            if (c.rfind("NC-", 0) == 0) r.push_back(c);
        }
        return r;
    }
    // Replaces the grid's selection. Marking works on the current row, so Locate has to come first
    // for each code; the ASSERT stops at a code that is not listed, before the wrong row gets
    // marked.
    static void Selecionar(TFormValidarInconsistenciasProdutos& j, std::initializer_list<const char*> codigos) {
        j.grdProdutos->SelectedRows().Clear();
        for (const char* c : codigos) {
            ASSERT_TRUE(j.cdsProdutos.Locate("CODIGO", rtl::Variant(std::string(c)))) << c;
            j.grdProdutos->SelectedRows().SetCurrentRowSelected(true);
        }
    }
    std::string NCM(const char* codigo) {
        return Valor(*bd, std::string("select trim(NCM) from PRODUTOS where CODIGO = '") + codigo + "'");
    }
    // Counted over the whole test, not per fix: after two products are corrected it stays "2"
    // until another audit row is committed.
    std::string Logs() {
        return Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'PRODUTOS' and TIPO = 'A' and CHAVE "
                          "starting with 'NC-'");
    }
};

// The rule the counter and the notes in edition share, on the shop's day
// (quarv_products_virada_do_mes runs it at 22:30 of 31/01 in São Paulo with
// the engine in UTC): both days of validity count, a code not yet in force or
// ended the day before does not, "00000000" is a service's only, and a table
// not loaded yet takes any code of 8 characters but "00000000".
TEST_F(ValidarNCM, TheRule) {
    const teste::TRelogioLojaSaoPaulo relogio(*bd);
    // Read from the database function, so the offsets below are counted from the shop's day even
    // when the process or the engine is already on another date.
    const std::string hoje = Valor(*bd, "select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE");
    // An absent offset becomes SQL null, an open end of the validity; 0 is the shop's day itself
    // and -1 the day before.
    auto dia = [&](const std::optional<int>& d) {
        return d ? "cast('" + hoje + "' as date) + " + std::to_string(*d) : std::string("null");
    };
    // The fixture's "today" and "yesterday" as the shop counts them.
    Executar(*bd, {"update NCM set VIGENCIA_FINAL = " + dia(0) + " where CODIGO = '22222222'",
                   "update NCM set VIGENCIA_FINAL = " + dia(-1) + " where CODIGO = '33333333'"});
    // inicio and fim affect only the cases that ask for 55555555. The other cases leave them
    // absent, and that row is then inserted with both ends open without touching their result.
    struct Caso {
        const char* ncm;
        bool servico, valido;
        std::optional<int> inicio = {}, fim = {};   // of 55555555, from the shop's day
        bool tabelaVazia = false;
    } const casos[] = {
        {"00000000", true, true},   {"00000000", false, false}, {"", true, false},
        {"1234567", false, false},  {"12345678", false, true},  {"22222222", false, true},
        {"33333333", false, false}, {"44444444", false, false}, {"99999999", false, false},
        {"55555555", false, true, 0, 0}, {"55555555", false, false, 1, {}}, {"55555555", false, true, -30, 0},
        {"55555555", false, false, {}, -1}, {"55555555", false, true, {}, 1},
        {"99999999", false, true, {}, {}, true}, {"00000000", false, false, {}, {}, true},
        {"00000000", true, true, {}, {}, true}, {"1234567", false, false, {}, {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ncm) + (c.servico ? " serviço " : " ") + dia(c.inicio) + " a " + dia(c.fim) +
                     (c.tabelaVazia ? " tabela vazia" : ""));
        // The row is rebuilt for each case, so no validity carries over from the one before:
        // offsets 0 and 0 make a code valid for a single day, while 1 and none make one that
        // starts tomorrow.
        Executar(*bd, {"delete from NCM where CODIGO = '55555555'",
                       "insert into NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL) values ('55555555', "
                       "4, 'NOVO', " + dia(c.inicio) + ", " + dia(c.fim) + ")"});
        // The unloaded table is imitated by moving the TIPO 4 rows to 40. The row 44444444 of TIPO
        // 2 stays, so "empty" here means no row of TIPO 4, not no row at all.
        if (c.tabelaVazia) Executar(*bd, {"update NCM set TIPO = 40 where TIPO = 4"});
        // EXPECT rather than ASSERT, so that a failed case still reaches the line that puts TIPO 4
        // back; otherwise the later cases would run against the emptied table.
        EXPECT_EQ(TFormValidarInconsistenciasProdutos::NCMValido(c.ncm, bd, c.servico), c.valido);
        if (c.tabelaVazia) Executar(*bd, {"update NCM set TIPO = 4 where TIPO = 40"});
    }
    Executar(*bd, {"delete from NCM where CODIGO = '55555555'"});
}

// One run through the window where each step starts from the data the previous one left: five
// products listed, two corrected, a failed fix that must leave the remaining three as they were,
// and those three printed.
TEST_F(ValidarNCM, ScanFixInBulkAndPrint) {
    PelaJanela([&](TFormValidarInconsistenciasProdutos& j) {
        EXPECT_FALSE(j.btnImprimir->Enabled());
        j.btnIniciar->Click();
        // The caption is already back to "Iniciar" when Click() returns, so the scan has finished
        // and the list can be read without waiting.
        EXPECT_EQ(j.btnIniciar->Caption(), "Iniciar");
        // NC-4 and NC-5 have codes in force, the latter on its last day, NC-8 is inactive and NC-9
        // is a service; the other five are listed.
        EXPECT_EQ(Listados(j), (std::vector<std::string>{"NC-1", "NC-2", "NC-3", "NC-6", "NC-7"}));
        ASSERT_TRUE(j.cdsProdutos.Locate("CODIGO", rtl::Variant(std::string("NC-3"))));
        EXPECT_EQ(j.cdsProdutos.FieldByName("MENSAGEM")->AsString(), "'1234567': NCM expirado, inválido ou inexistente");
        EXPECT_TRUE(j.btnImprimir->Enabled());

        // A code that is not valid changes nothing.
        Selecionar(j, {"NC-2", "NC-3"});
        // Without its dot the text is 1234567, seven digits, so the rule refuses it. The message
        // shows the cleaned code, not the typed one.
        dialogs->ExpectInput("Informe o NCM:", std::string("1234.567"));
        dialogs->ExpectMessage("NCM 1234567 inválido. Informe um NCM válido", ui::mrOk);
        j.NCM1->Click();
        EXPECT_EQ(NCM("NC-2"), "");

        // Typed with dots: eight digits into both, an audit row each.
        dialogs->ExpectInput("Informe o NCM:", std::string("1234.56.78"));
        // The selection of NC-2 and NC-3 is not made again, so this also shows that a refused code
        // leaves it in place.
        j.NCM1->Click();
        EXPECT_EQ(NCM("NC-2"), "12345678");
        EXPECT_EQ(NCM("NC-3"), "12345678");
        EXPECT_EQ(Logs(), "2");
        // No new scan was started: the corrected products leave the list as part of the fix
        // itself.
        EXPECT_EQ(Listados(j), (std::vector<std::string>{"NC-1", "NC-6", "NC-7"}));

        // One that fails undoes the others of the same fix.
        Executar(*bd, {"create exception E_TESTE_NCM 'recusado pelo teste'",
                       "create trigger TR_TESTE_NCM for PRODUTOS before update as begin "
                       "if (new.CODIGO = 'NC-7') then exception E_TESTE_NCM; end"});
        // Nothing stops NC-6 from being updated by itself, so finding its old code afterwards
        // shows that the failure on NC-7 undid the whole fix.
        Selecionar(j, {"NC-6", "NC-7"});
        // A code in force, so it passes the rule and the failure can only come from the trigger.
        dialogs->ExpectInput("Informe o NCM:", std::string("12345678"));
        dialogs->ExpectMessage("Ocorreu um erro na atualização dos dados", ui::mrOk, ui::mtError);
        j.NCM1->Click();
        // The trigger goes first because it depends on the exception. Both are dropped before the
        // checks, so a failed check does not leave products that refuse updates.
        Executar(*bd, {"drop trigger TR_TESTE_NCM", "drop exception E_TESTE_NCM"});
        EXPECT_EQ(NCM("NC-6"), "33333333");
        // Still the two rows of the earlier fix: the audit rows of the failed one were undone with
        // the products.
        EXPECT_EQ(Logs(), "2");
        EXPECT_EQ(Listados(j), (std::vector<std::string>{"NC-1", "NC-6", "NC-7"}));

        // The printed list.
        TDMRelatorio& r = DMRelatorio();
        r.SetBancoDados(bd);
        // The layout is loaded from the source tree, so the list is printed with the current XML
        // rather than with whatever layout the database holds.
        r.ImportarRelatorio("RelatorioBase", "RelatorioBase", 0,
                            std::string(QUARV_SOURCE_DIR) + "/framework/Relatorios/RelatorioBase.xml");
        const std::string pdf = pastas->raiz + "/RelatorioBase.pdf";
        // The preview is modal as well, so its handler must be queued before the print button is
        // clicked. It saves the rendered report to a PDF while the preview still exists, then
        // closes it.
        dialogs->ExpectModal("", [&](ui::TCustomForm& previa) {
            report::SavePdf(dynamic_cast<report::TFormVisualizaRelatorio&>(previa).Relatorio(), pdf);
            previa.SetModalResult(ui::mrOk);
        });
        j.btnImprimir->Click();
        rtl::teste::GuardarAmostraArquivo("produtos", "RelatorioBase-inconsistencias.pdf", pdf);
        // Asserted because the text file read next exists only if the conversion worked.
        ASSERT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode, 0);
        const std::string texto = rtl::ReadFileBytes(pdf + ".txt");
        for (const char* esperado : {"Relatório de Inconsistências", "NC-6", "'44444444': NCM expirado", "Total Geral"})
            EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    });
}

// No scan has run and no input dialog is queued, so the refusal has to come before the selection
// is looked at and before a code is asked.
TEST_F(ValidarNCM, AUserWhoMayNotChangeProductsIsRefused) {
    Usuario.Master = 0;
    Usuario.AlterarProduto = 1;
    TFormValidarInconsistenciasProdutos j(nullptr, bd);
    dialogs->ExpectMessage("Usuário sem permissão para esta operação", ui::mrOk);
    j.NCM1->Click();
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace {

class ValidarNCMJanela : public ui::qt::QtUiTest {};

// The window as a real one with a scan's list (screenshot and layout check).
TEST_F(ValidarNCMJanela, Screenshot) {
    // Owns the database the window works on, so the window is freed before this object goes out of
    // scope.
    teste::TAmbienteProdutos ambiente;
    db::TIBDatabase& bd = ambiente.bd;
    // The seven-character code makes sure the scan has something to list. The key begins with
    // "NCJ-", which the "NC-" filters and deletes of the other fixture do not match.
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                  "NCM) values ('NCJ-1', 'PRODUTO SEM NCM', 5, 'PC', 1, 7001, '1234567') matching (CODIGO)"});
    auto* f = ui::New<TFormValidarInconsistenciasProdutos>(nullptr, &bd);
    f->Show();
    f->btnIniciar->Click();
    ui::Application().ProcessMessages();
    // Locate also makes this row the current one for the screenshot. Being an EXPECT, a miss still
    // lets the window be freed and the product deleted.
    EXPECT_TRUE(f->cdsProdutos.Locate("CODIGO", rtl::Variant(std::string("NCJ-1"))));
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormValidarInconsistenciasProdutos.png"));
    ui::Free(f);
    Executar(bd, {"delete from PRODUTOS where CODIGO = 'NCJ-1'"});
}

}  // namespace
#endif
