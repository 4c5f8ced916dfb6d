// The inventory window opened from the menu: the dependencies between its
// options, the parameters, the two keys shared with the tax files, and the
// "Inventario1" template over products with stock counted, valued at the
// costs of a past date and as a count sheet.
#include "business/reports/UnitSEInventario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "business/products/ProdutosTeste.h"
#include "business/products/filtroSecao.h"
#include "business/reports/UnitSEEstoque.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/EdicaoData.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Section 62: a hammer counted 10 on 01/02/2026 whose replacement cost went
// from 10 to 12 on 15/02/2026 (today 12); a drill counted 3 at 100; an
// empty chisel; an inactive saw with 2; a consumption item with 5.
void Inventario(db::TIBDatabase& bd) {
    // The flag lasts as long as the process and is not tied to a database, so the rows go in on
    // the first call alone. Later tests count on getting the same base with these rows still in
    // it.
    static bool feito = false;
    if (feito) return;
    feito = true;
    // The cost is passed as text and placed unquoted in the SQL, so it must be a numeric literal
    // with a decimal point. All the products share section 62, the filter the tests set to keep
    // other rows out.
    auto produto = [](const char* codigo, const char* descricao, const char* custo, int tipo, const char* situacao) {
        return "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
               "TIPO, SITUACAO) values ('" + std::string(codigo) + "', '" + descricao + "', 62, 'UN', 1, 7001, " + custo +
               ", " + std::to_string(tipo) + ", '" + situacao + "')";
    };
    // The order of the statements matters. No history row is inserted here: the updates count on
    // the database writing HISTORICO_CUSTO when PRODUTOS changes. The first one moves the rows of
    // all five products to 20/01, before the price goes to 12, and the last one picks the new row
    // by PCOMPRA = 12. So 10 holds from 20/01 and 12 from 15/02.
    Executar(bd, {"insert into SECOES (CODIGO, DESCRICAO) values (62, 'INVENTARIO')", produto("IV-1", "MARTELO", "10", 0, "A"),
                  produto("IV-2", "FURADEIRA", "100", 0, "A"), produto("IV-3", "FORMAO", "7", 0, "A"),
                  produto("IV-4", "SERRA", "30", 0, "I"), produto("IV-7", "DETERGENTE", "4", 7, "A"),
                  "update HISTORICO_CUSTO set DATA_HORA = '2026-01-20 10:00' where PRODUTO starting with 'IV-'",
                  "update PRODUTOS set PCOMPRA = 12 where CODIGO = 'IV-1'",
                  "update HISTORICO_CUSTO set DATA_HORA = '2026-02-15 10:00' where PRODUTO = 'IV-1' and PCOMPRA = 12",
                  "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-6201, '2026-02-01', '2026-02-01')",
                  "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                  "values (-6201, 1, 'IV-1', 'UN', 1, 0, 10)",
                  "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                  "values (-6201, 2, 'IV-2', 'UN', 1, 0, 3)",
                  "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                  "values (-6201, 3, 'IV-4', 'UN', 1, 0, 2)",
                  "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                  "values (-6201, 4, 'IV-7', 'UN', 1, 0, 5)"});
}

// Fixture that opens the window as the menu does and reads back what was printed. Rows and
// settings outlive a test, so SetUp deletes the stored choices and each run helper sets its own
// section.
class RelatorioInventario : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        // Runs before the products go in: they name supplier 7001, which no statement in these
        // tests inserts.
        teste::ReferenciasProdutos(Banco());
        Inventario(Banco());
        // The callback holds this fixture, so TearDown must replace it with an empty one before
        // the object goes away.
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarRelatoriosPadrao();
        // Without these deletions a choice stored by an earlier test would come back, and the
        // checks on defaults would depend on the order of the tests.
        for (const char* chave : {"sped.inventario.origem_valor", "sped.inventario.usar_custo_atual",
                                  "relatorios.inventario.mostrar_uso_consumo", "relatorios.inventario.usar_modelo_antigo"})
            ExcluirConfiguracao(chave, &Banco());
        CopiarModelos("framework/Relatorios", {"RelatorioBase"});
        // Both templates must be in the folder before ImportarRelatoriosPasta reads it into the
        // database.
        CopiarModelos("business/reports/Relatorios", {"Inventario1"});
        ImportarRelatoriosPasta(&Banco());
    }
    void TearDown() override {
        // Drops the callback that captured this fixture; left registered, it would point at a
        // destroyed object in the next test.
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    // Goes through the real menu item, so registration, caption and click are covered too. The
    // result is null when no such window is open, which is why callers assert on it first; they
    // also free the window at the end.
    TFormSEInventario* PeloMenu() {
        auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
        EXPECT_EQ(menu->Item("Inventrio1")->Caption(), "&Inventário...");
        menu->Item("Inventrio1")->Click();
        return ui::Screen().FindForm<TFormSEInventario>();
    }
    // Reads the table directly instead of asking the settings code, so a check proves the value
    // reached the database and not just memory. The key is joined into the SQL as it is, so it
    // must contain no quote.
    std::string Guardado(const std::string& chave) {
        return teste::Valor(Banco(), "select VALOR from CONFIGURACAO where NOME = '" + chave + "'");
    }
    // The older layout, through its preview.
    std::string Visualizar(TFormSEInventario& f, const std::string& amostra) {
        f.FrameFiltroSecao->SetCodigo(62);
        std::string pdf;
        // The handler has to be set before the click, because the preview runs inside Click. It
        // renders while the window is still open, then closes it so that Click can return; the
        // cast to a reference throws if another kind of window appears.
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
            janela.Close();
        });
        f.BtVisualizar->Click();
        rtl::teste::GuardarAmostra("relatorios/produtos", amostra + ".pdf", pdf);
        return teste::TextoDoPdf(pdf, pasta);
    }
    std::string Imprimir(TFormSEInventario& f, const std::string& amostra) {
        // Set before every run, so the result does not depend on what the previous run left in the
        // section filter.
        f.FrameFiltroSecao->SetCodigo(62);
        f.BtImprimir->Click();
        return ImpressoComoAmostra("relatorios/produtos", amostra);
    }
};

TEST_F(RelatorioInventario, OpcoesEParametros) {
    TFormSEInventario* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Inventário - Seleção");
    // The keys shared with the tax files, made with their defaults.
    EXPECT_EQ(f->rgPreco->ItemIndex(), 1);
    // Both rows were deleted in SetUp, so finding them here shows that opening the window is
    // enough to create them, with no report run.
    EXPECT_EQ(Guardado("sped.inventario.origem_valor"), "1");
    EXPECT_EQ(Guardado("sped.inventario.usar_custo_atual"), "0");
    EXPECT_EQ(f->edDataEstoque->Data(), rtl::Date());
    EXPECT_EQ(f->edCasasDecimaisQtd->Value(), 3);
    // The average cost takes no current price.
    f->chkUsarCustoAtual->SetChecked(true);
    f->rgPreco->SetItemIndex(2);
    // The handler is called by hand after the index is set, so the check does not rely on
    // SetItemIndex raising the click. Index 2 is the average cost; 0 is the purchase price, 1 the
    // replacement cost and 3 the managerial cost.
    f->rgPrecoClick();
    EXPECT_FALSE(f->chkUsarCustoAtual->Enabled());
    EXPECT_FALSE(f->chkUsarCustoAtual->Checked());
    // The count sheet forces zero and negative stock, today and no price.
    f->edDataEstoque->SetData(rtl::EncodeDate(2026, 1, 1));
    // Ticking the box is enough to apply its dependencies: no handler is called here, and the date
    // set just above to 01/01/2026 must already be back at today.
    f->chkConferencia->SetChecked(true);
    EXPECT_TRUE(f->chkMostrarEstoqueAtual->Enabled());
    EXPECT_TRUE(f->chkMostrarZeradoNegativo->Checked());
    EXPECT_FALSE(f->chkMostrarZeradoNegativo->Enabled());
    EXPECT_FALSE(f->rgPreco->Enabled());
    EXPECT_EQ(f->edDataEstoque->Data(), rtl::Date());
    // Zero or negative inactive: only with zero or negative and inactive shown.
    EXPECT_TRUE(f->chkMostrarZeradoNegativoInativo->Enabled());
    f->chkIgnorarInativos->SetChecked(true);
    EXPECT_FALSE(f->chkMostrarZeradoNegativoInativo->Enabled());
    // The CST: only with a tax.
    EXPECT_FALSE(f->edCodCST->Enabled());
    EXPECT_FALSE(f->chkAgruparCST->Enabled());
    TParametroArray p = f->ParametrosRelatorio();
    // An assertion, since the lookups below mean little if the list is incomplete. A parameter
    // added to or removed from the report has to change this number as well.
    ASSERT_EQ(p.size(), 29u);
    // Takes p by reference, so after p is filled again further down the same lambda reads the new
    // list. A name that is not there gives "?", which matches no expected value, so a missing
    // parameter fails instead of passing as empty text.
    auto valor = [&](const char* nome) {
        for (const TParametro& x : p)
            if (x.Nome == nome) return x.Valor.AsString();
        return std::string("?");
    };
    // The parameter is one less than the combo's index: choosing item 3 below gives 2, and -1
    // stands for no tax chosen.
    EXPECT_EQ(valor("IMPOSTO"), "-1");
    // The box for the current stock is enabled on the count sheet but not ticked, hence 0. Once
    // the count sheet is off the parameter is 1 although the box was not touched.
    EXPECT_EQ(valor("MOSTRAR_ESTOQUE_ATUAL"), "0");
    EXPECT_EQ(valor("TIPO_MATERIAL_USO_CONSUMO"), "7");
    EXPECT_EQ(valor("TIPO_ATIVO_IMOBILIZADO"), "8");
    EXPECT_EQ(valor("TIPO_SERVICO"), "9");
    f->cbImpostoCST->SetItemIndex(3);
    f->AtualizarCST();
    EXPECT_TRUE(f->edCodCST->Enabled());
    f->chkConferencia->SetChecked(false);
    p = f->ParametrosRelatorio();
    EXPECT_EQ(valor("IMPOSTO"), "2");
    EXPECT_EQ(valor("MOSTRAR_ESTOQUE_ATUAL"), "1") << "always outside the count sheet";

    // A bad last-sale date: its message, nothing run or stored.
    f->FrameUltVenda->edDataINI->SetText("31/13/2026");
    // Month 13 makes the date invalid. The expected message is queued first because it appears
    // during the call that follows.
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk);
    f->VisualizaImprime(f->BtImprimir);
    EXPECT_TRUE(spooler.trabalhos.empty());
    // The price group was moved to 2 earlier in this test, so a stored "1" shows that the date is
    // checked before the choices are written.
    EXPECT_EQ(Guardado("sped.inventario.origem_valor"), "1");
    ui::Free(f);
}

// One window serves three runs in turn, and each run changes just the options it is about; the
// price choice from the first stays in force for the second.
TEST_F(RelatorioInventario, ModeloValoradoEConferencia) {
    TFormSEInventario* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // At 10/02/2026 the hammer cost 10; purchase price chosen.
    f->rgPreco->SetItemIndex(0);
    f->rgPrecoClick();
    // This date falls between the two cost rows of the hammer, 20/01 at 10 and 15/02 at 12, so a
    // report that took the latest cost would print 12,00 and fail.
    f->edDataEstoque->SetData(rtl::EncodeDate(2026, 2, 10));
    std::string texto = Imprimir(*f, "Inventario1");
    // The expected pieces have no spaces because the text read from the PDF is compared without
    // them. The values are 3 x 100 = 300, 10 x 10 = 100 and 2 x 30 = 60, which gives 15 units and
    // 460,00. The inactive saw is listed since inactive products are not being ignored.
    for (const char* s : {"Inventário", "FolhaNº1", "3,000UNIV-2FURADEIRA100,00300,00", "10,000UNIV-1MARTELO10,00100,00",
                          "2,000UNIV-4SERRA30,0060,00", "TotalGeral-Ítens:3Estoque:15460,00"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    // The chisel is missing for having no stock, and the detergent for being a consumption item
    // (type 7) while that option is off.
    for (const char* s : {"FORMAO", "DETERGENTE"}) EXPECT_EQ(texto.find(s), std::string::npos) << s << "\n" << texto;
    // What is stored is the index of the price group, so 0 means the purchase price.
    EXPECT_EQ(Guardado("sped.inventario.origem_valor"), "0") << "the choice shared with the tax files";

    // Today's costs, by section, with consumption items.
    f->chkAgruparSecao->SetChecked(true);
    f->chkMostrarUsoConsumo->SetChecked(true);
    f->edDataEstoque->SetData(rtl::Date());
    texto = Imprimir(*f, "Inventario1-Secao");
    // With today's date the hammer takes the later cost, 10 x 12 = 120, and the detergent adds 5 x
    // 4 = 20 as the fourth item. The section code is padded to five digits.
    for (const char* s : {"Seção:00062-INVENTARIO", "5,000UNIV-7DETERGENTE4,0020,00", "10,000UNIV-1MARTELO12,00120,00",
                          "Total-Ítens:4"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    // Stored by running the report with the box ticked; SetUp had removed the key.
    EXPECT_EQ(Guardado("relatorios.inventario.mostrar_uso_consumo"), "1");

    // The count sheet: every product, a line to write on, no values.
    f->chkConferencia->SetChecked(true);
    texto = Imprimir(*f, "Inventario1-Conferencia");
    // Five items: the four of the previous run plus the chisel, which has no stock but is let in
    // because the count sheet forces the zero and negative option.
    for (const char* s : {"ContagemUn.ProdutoDescriçãoReferência", "__________UNIV-3FORMAO", "TotalGeral-Ítens:5"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("Total R$"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Estoque:"), std::string::npos) << texto;
    ui::Free(f);
}

// Groups nested section > location > output tax rule, each with its totals,
// and the lots of a product under it: the report's quantities, unit values,
// line totals, group totals and lot lines compared with what the rows
// registered below give, worked out here. The shop's products in locations
// "INV-A1" to "INV-B1" of two sections, two tax rules of the company's
// state; a nut counted 12,5 at 0,75 (9,375, to the cent 9,38); a screw whose
// lots moved (L1 in 120 and out 20, L2 in 80, L3 in 10 and out 10) and a
// sandpaper of no stock, left out.
namespace {
// One product both as it is inserted and as it is expected on paper. Money and stock are whole
// numbers, so expected totals are worked out without floating-point error: 235 cents is 2,35 and
// 12500 thousandths is 12,5.
struct TItemInventario {
    std::string Codigo, Descricao;
    int Secao;
    std::string Locacao;
    int Tributacao;
    long CustoCentavos;
    long MilesimosEstoque;   // its stock, in thousandths of its unit
};
// A lot as it should be printed, with its balance after all the movements. The validity is display
// text, so it cannot be sorted as it stands.
struct TLoteInventario {
    std::string Produto, Numero, Validade;   // validity as dd/mm/yyyy
    long Milesimos;
};
// The stock here is not inserted: it must agree by hand with the adjustments in
// InventarioAgrupado. The screw's 180000 is L1 with 120 - 20 = 100 plus L2 with 80, and L3 ends at
// nothing. A change in either place needs the same change in the other.
const std::vector<TItemInventario>& ItensInventario() {
    static const std::vector<TItemInventario> itens{
        {"IV-11", "PARAFUSO", 63, "INV-A1", 6301, 15, 180000},  {"IV-12", "PORCA", 63, "INV-A1", 6302, 75, 12500},
        {"IV-13", "ARRUELA", 63, "INV-A2", 6301, 235, 7000},     {"IV-14", "BROCA", 64, "INV-A1", 6301, 1990, 3000},
        {"IV-15", "LIXA", 64, "INV-B1", 6302, 110, 0},           {"IV-16", "REBITE", 63, "INV-A1", 6301, 33, 3000}};
    return itens;
}
// L3 is left out because its balance ends at zero, and the test checks that it is not printed.
const std::vector<TLoteInventario>& LotesInventario() {
    static const std::vector<TLoteInventario> lotes{{"IV-11", "L1", "31/03/2027", 100000},
                                                    {"IV-11", "L2", "31/12/2026", 80000}};
    return lotes;
}

// Called by the one test that needs it, after SetUp. The codes share the prefix IV- with section
// 62, so the history update in Inventario, which goes by that prefix, must have run before these
// rows exist.
void InventarioAgrupado(db::TIBDatabase& bd) {
    static bool feito = false;
    if (feito) return;
    feito = true;
    std::vector<std::string> sql{
        "insert into SECOES (CODIGO, DESCRICAO) values (63, 'ALFA')",
        "insert into SECOES (CODIGO, DESCRICAO) values (64, 'BETA')",
        "insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values (6301, '1', '0', '00', 18)",
        "insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values (6302, '1', '0', '00', 12)",
        "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-6301, '2026-02-01', '2026-02-01')",
        "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-6302, '2026-02-05', '2026-02-05')"};
    // Runs on across both adjustments, so the two lines of -6302 are items 8 and 9 and no number
    // is repeated.
    int item = 0;
    for (const TItemInventario& i : ItensInventario()) {
        // The price is built from whole cents as a literal with a decimal point: 15 becomes 0.15
        // and 1990 becomes 19.90. The two-digit padding matters for cents below ten, where 205
        // would otherwise turn into 2.5.
        sql.push_back(rtl::Format("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, LOCACAO, UNIDADE, FATOR_UNIDADE, "
                                  "FORNECEDOR_CUSTO, PCOMPRA, TIPO, SITUACAO) values ('%s', '%s', %d, '%s', 'UN', 1, "
                                  "7001, %s, 0, 'A')",
                                  {i.Codigo, i.Descricao, i.Secao, i.Locacao,
                                   std::to_string(i.CustoCentavos / 100) + "." + rtl::Format("%.2d", {static_cast<int>(i.CustoCentavos % 100)})}));
        // The state is looked up from the address of company 1 instead of being fixed, so the rule
        // applies wherever the test company is located. If that chain of joins finds nothing, no
        // row is inserted and no error is raised; the test would then fail on the missing tax
        // group.
        sql.push_back(rtl::Format("insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) select '%s', CI.UF, %d "
                                  "from PARAMETROS PA join ENDERECOS EN on EN.ID = PA.ENDERECO join CIDADES CI on "
                                  "CI.CODIGO = EN.CIDADE where PA.EMPRESA = 1",
                                  {i.Codigo, i.Tributacao}));
    }
    // A null serie becomes an SQL null, for products without lots. The movement is the difference
    // between the two quantities: from 120 to 100 takes 20 out.
    auto ajuste = [&](int numero, const char* produto, const char* serie, const char* antes, const char* depois) {
        sql.push_back(rtl::Format("insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, NUMERO_SERIE, UNIDADE, FATOR_UNIDADE, "
                                  "ESTOQUEATUAL, ESTOQUEREAL) values (%d, %d, '%s', %s, 'UN', 1, %s, %s)",
                                  {numero, ++item, produto, serie ? "'" + std::string(serie) + "'" : std::string("null"),
                                   antes, depois}));
    };
    // The lots are registered before the adjustments that name them. The first element spells out
    // its type so that the two in plain braces are taken as the same pair.
    for (const auto& [lote, validade] : {std::pair<const char*, const char*>{"L1", "2027-03-31"}, {"L2", "2026-12-31"},
                                         {"L3", "2026-06-30"}})
        sql.push_back(rtl::Format("insert into SERIACAO (CODIGO, NUMERO_SERIE, DATA_FABRICACAO, DATA_VALIDADE) values "
                                  "('IV-11', '%s', null, '%s')",
                                  {lote, validade}));
    ajuste(-6301, "IV-11", "L1", "0", "120");
    ajuste(-6301, "IV-11", "L2", "0", "80");
    ajuste(-6301, "IV-11", "L3", "0", "10");
    ajuste(-6301, "IV-12", nullptr, "0", "12.5");
    ajuste(-6301, "IV-13", nullptr, "0", "7");
    ajuste(-6301, "IV-14", nullptr, "0", "3");
    ajuste(-6301, "IV-16", nullptr, "0", "3");
    // The second adjustment starts from the quantities the first one left, 120 in L1 and 10 in L3,
    // so that lots with movement out are covered as well.
    ajuste(-6302, "IV-11", "L1", "120", "100");
    ajuste(-6302, "IV-11", "L3", "10", "0");
    Executar(bd, sql);
}

// Brazilian figures as the report prints them, from whole numbers.
std::string Milhares(long inteiro) {
    std::string s = std::to_string(inteiro);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ".");
    return s;
}
// 938 gives 9,38 and 5 gives 0,05. As with Milhares, negative amounts are outside its range.
std::string Centavos(long c) { return Milhares(c / 100) + "," + rtl::Format("%.2d", {static_cast<int>(c % 100)}); }
std::string TresCasas(long m) { return Milhares(m / 1000) + "," + rtl::Format("%.3d", {static_cast<int>(m % 1000)}); }
// The form used in the totals, where trailing zeros and then a bare comma are dropped: 12500 gives
// 12,5 and 180000 gives 180, while TresCasas gives 12,500 and 180,000.
std::string AteTresCasas(long m) {   // ",0.###"
    std::string d = rtl::Format("%.3d", {static_cast<int>(m % 1000)});
    while (!d.empty() && d.back() == '0') d.pop_back();
    return Milhares(m / 1000) + (d.empty() ? "" : "," + d);
}
}  // namespace

TEST_F(RelatorioInventario, GruposAninhadosESeriacao) {
    InventarioAgrupado(Banco());
    TFormSEInventario* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // Sets every option again, so the second run does not depend on what the first left behind.
    // The ASSERT inside returns from the lambda alone, which is why the lambda must return
    // nothing.
    auto escolher = [f](bool seriacao) {
        f->rgPreco->SetItemIndex(0);
        f->rgPrecoClick();
        // The bounds are compared as text: INV-A1, INV-A2 and INV-B1 all sort between INV-A and
        // INV-C. No section is set in this test, so the locations are what keeps the other
        // products out.
        f->frameFiltroLocacaoIni->SetText("INV-A");
        f->frameFiltroLocacaoFin->SetText("INV-C");
        f->chkAgruparSecao->SetChecked(true);
        f->chkAgruparLocacao->SetChecked(true);
        f->cbImpostoCST->SetItemIndex(1);
        // Has to come after the tax is chosen and before the grouping box is ticked, since that
        // box is disabled while no tax is selected.
        f->AtualizarCST();
        ASSERT_TRUE(f->chkAgruparCST->Enabled());
        f->chkAgruparCST->SetChecked(true);
        f->chkMostrarDetalhesSeriacao->SetChecked(seriacao);
    };
    escolher(true);
    f->BtImprimir->Click();
    const std::string texto = ImpressoComoAmostra("relatorios/produtos", "Inventario1-Grupos");

    // The lines expected, in order: the products with stock sorted by
    // section (its description), location, rule and description, each
    // group's header on its change and footers innermost first.
    std::vector<TItemInventario> linhas;
    for (const TItemInventario& i : ItensInventario())
        if (i.MilesimosEstoque > 0) linhas.push_back(i);
    const std::map<int, std::string> secoes{{63, "ALFA"}, {64, "BETA"}};
    // The result is ALFA with A1/6301 (PARAFUSO, REBITE), A1/6302 (PORCA) and A2/6301 (ARRUELA),
    // then BETA with A1/6301 (BROCA). The section code follows its description so that two
    // sections of the same name would not mix.
    std::sort(linhas.begin(), linhas.end(), [&](const TItemInventario& a, const TItemInventario& b) {
        return std::tie(secoes.at(a.Secao), a.Secao, a.Locacao, a.Tributacao, a.Descricao) <
               std::tie(secoes.at(b.Secao), b.Secao, b.Locacao, b.Tributacao, b.Descricao);
    });
    struct TTotal {
        int Itens = 0;
        long Milesimos = 0, Centavos = 0;
    };
    auto rodape = [](const char* titulo, const TTotal& t) {
        return std::string(titulo) + "-Ítens:" + std::to_string(t.Itens) + "Estoque:" + AteTresCasas(t.Milesimos) +
               Centavos(t.Centavos);
    };
    std::vector<std::string> esperado;
    TTotal nivel[3], geral;
    std::vector<std::string> chave;
    // Goes one step past the last row: on that pass agora is empty, so the groups still open get
    // their footers before the loop ends.
    for (size_t n = 0; n <= linhas.size(); ++n) {
        std::vector<std::string> agora;
        if (n < linhas.size()) {
            const TItemInventario& i = linhas[n];
            agora = {"Seção:" + rtl::Format("%.5d", {i.Secao}) + "-" + secoes.at(i.Secao), "Locação:" + i.Locacao,
                     "Tributação:" + rtl::Format("%.5d", {i.Tributacao}) + "-"};
        }
        // Finds the outermost level whose header changed. Everything inside it changes too, even
        // when its own text is equal: from ARRUELA to BROCA the rule is 6301 on both sides, but
        // the section differs, so mudou is 0 and all three groups close and reopen.
        size_t mudou = 0;
        while (!chave.empty() && mudou < 3 && !agora.empty() && agora[mudou] == chave[mudou]) ++mudou;
        // Before the first row there is no open group and so no footer. The loop runs from level 2
        // down to mudou, and its test comes before the decrement so the unsigned counter never has
        // to go below zero.
        if (!chave.empty())
            for (size_t g = 3; g-- > mudou;) {
                esperado.push_back(rodape("Total", nivel[g]));
                // Cleared once printed, so the next group of this level starts counting from
                // nothing.
                nivel[g] = {};
            }
        if (n == linhas.size()) break;
        for (size_t g = mudou; g < 3; ++g) esperado.push_back(agora[g]);
        chave = agora;
        const TItemInventario& i = linhas[n];
        // The line total: stock times the unit value, to the cent, halves up.
        const long total = (i.MilesimosEstoque * i.CustoCentavos + 500) / 1000;
        esperado.push_back(TresCasas(i.MilesimosEstoque) + "UN" + i.Codigo + i.Descricao + Centavos(i.CustoCentavos) +
                           Centavos(total));
        // Its lots, the first to expire first.
        std::vector<TLoteInventario> lotes;
        for (const TLoteInventario& l : LotesInventario())
            if (l.Produto == i.Codigo) lotes.push_back(l);
        // Turns 31/12/2026 into 20261231, which sorts as text in date order. L2 therefore comes
        // before L1, the reverse of their numbers.
        auto anoMesDia = [](const std::string& d) { return d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2); };
        std::sort(lotes.begin(), lotes.end(), [&](const TLoteInventario& a, const TLoteInventario& b) {
            return anoMesDia(a.Validade) < anoMesDia(b.Validade);
        });
        for (const TLoteInventario& l : lotes)
            esperado.push_back(TresCasas(l.Milesimos) + "Lote/Série:" + l.Numero + "-Validade:" + l.Validade);
        // Each product counts at once in its three groups and in the grand total. The totals add
        // the rounded line values, not exact ones: 27,00 + 0,99 + 9,38 + 16,45 + 59,70 = 113,52
        // for five items and 205,5 units.
        for (TTotal* t : {&nivel[0], &nivel[1], &nivel[2], &geral}) {
            ++t->Itens;
            t->Milesimos += i.MilesimosEstoque;
            t->Centavos += total;
        }
    }
    esperado.push_back(rodape("TotalGeral", geral));
    // Each search starts where the previous match ended, so the order of the lines is checked and
    // not just their presence. A line that is missing leaves the position alone, and the ones
    // after it are still compared.
    size_t desde = 0;
    for (const std::string& e : esperado) {
        const size_t onde = texto.find(e, desde);
        EXPECT_NE(onde, std::string::npos) << e << " after position " << desde << "\n" << texto;
        if (onde != std::string::npos) desde = onde + e.size();
    }
    // The expected rule headers stop at the dash, so the rates are looked for separately here.
    for (const char* s : {"Alíquota:18%", "Alíquota:12%"}) EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    for (const char* s : {"LIXA", "Lote/Série:L3"}) EXPECT_EQ(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(Guardado("relatorios.inventario.mostrar_detalhes_seriacao"), "1");

    // Without the details, no lot line.
    escolher(false);
    f->BtImprimir->Click();
    const std::string semLotes = ImpressoComoAmostra("relatorios/produtos", "Inventario1-GruposSemSeriacao");
    EXPECT_EQ(semLotes.find("Lote/Série"), std::string::npos) << semLotes;
    // The grand total must be the same as with the lots shown, which proves that the lot lines add
    // nothing to it.
    EXPECT_NE(semLotes.find(esperado.back()), std::string::npos) << semLotes;
    ui::Free(f);
}

// Each value origin at a past date and today, from the costs registered: a
// valve bought at 10 with freight 2 and operating expenses of 20 % on
// 20/01/2026 (replacement 12, managerial 15), its purchase price 20 from
// 15/02/2026 (22 and 27,50); purchases of 3 for 30,00 on 25/01 and 1 for
// 40,00 on 20/02 (average 10 at 10/02, 17,50 after) and a count of +4 on
// 01/02. Beside it a pin counted -2, an inactive ring with none and an
// inactive lock washer with 5: listed by the zero and negative options.
namespace {
// Section 65 and the prefix IW- keep these rows apart from the IV- ones, whose history is moved by
// prefix.
void InventarioValores(db::TIBDatabase& bd) {
    static bool feito = false;
    if (feito) return;
    feito = true;
    auto produto = [](const char* codigo, const char* descricao, const char* custo, const char* situacao) {
        return "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
               "FRETE, DESP_OPERACIONAIS, TIPO, SITUACAO) values ('" + std::string(codigo) + "', '" + descricao +
               "', 65, 'UN', 1, 7001, " + custo + ", 2, 20, 0, '" + situacao + "')";
    };
    // The previous stock is fixed at 0, so the quantity given is the whole movement. With the
    // purchase of 3 on 25/01, the count of 4 makes 7 at 10/02, and the purchase of 20/02 makes 8
    // today.
    auto item = [](int ajuste, int n, const char* produto, const char* quantidade) {
        return rtl::Format("insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, "
                           "ESTOQUEREAL) values (%d, %d, '%s', 'UN', 1, 0, %s)",
                           {ajuste, n, produto, quantidade});
    };
    // Returns the header first and then its single item, in the order they must be inserted. The
    // total is for the whole line: 30 for 3 units is a cost of 10 each.
    auto compra = [](int numero, const char* data, const char* quantidade, const char* total) {
        return std::vector<std::string>{
            rtl::Format("insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (%d, 'CP', 7001, '%s')",
                        {numero, data}),
            rtl::Format("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
                        "values (%d, 1, 'IW-1', %s, 'UN', 1, %s)",
                        {numero, quantidade, total})};
    };
    std::vector<std::string> sql{"insert into SECOES (CODIGO, DESCRICAO) values (65, 'VALORES')",
                                 produto("IW-1", "VALVULA", "10", "A"),
                                 produto("IW-2", "PINO", "2", "A"),
                                 produto("IW-3", "ANEL", "1", "I"),
                                 produto("IW-4", "TRAVA", "3", "I"),
                                 "update HISTORICO_CUSTO set DATA_HORA = '2026-01-20 10:00' where PRODUTO starting with 'IW-'",
                                 "update PRODUTOS set PCOMPRA = 20 where CODIGO = 'IW-1'",
                                 "update HISTORICO_CUSTO set DATA_HORA = '2026-02-15 10:00' where PRODUTO = 'IW-1' and "
                                 "PCOMPRA = 20",
                                 "insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO) values (-6501, '2026-02-01', "
                                 "'2026-02-01')",
                                 item(-6501, 1, "IW-1", "4"), item(-6501, 2, "IW-2", "-2"), item(-6501, 3, "IW-4", "5")};
    for (const auto& c : {compra(96501, "2026-01-25", "3", "30"), compra(96502, "2026-02-20", "1", "40")})
        sql.insert(sql.end(), c.begin(), c.end());
    Executar(bd, sql);
}
}  // namespace

TEST_F(RelatorioInventario, CadaOrigemDeValorNaDataEHoje) {
    InventarioValores(Banco());
    TFormSEInventario* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // The costs registered, in cents: before and after 15/02 the purchase
    // price, freight 2,00, expenses 20 %.
    const long frete = 200, compraAntes = 1000, compraDepois = 2000;
    auto reposicao = [&](long compra) { return compra + frete; };
    // The expenses are a share of the resulting cost, so the replacement cost is divided by 0,80
    // and not raised by 20 %: 1200 x 100 / 80 = 1500, and 2200 gives 2750. Both divide evenly, so
    // whole cents lose nothing.
    auto gerencial = [&](long compra) { return reposicao(compra) * 100 / 80; };
    const rtl::TDateTime passado = rtl::EncodeDate(2026, 2, 10);
    // Here preco is the index of the price group and atual the box for current costs. Where atual
    // is set with the past date, the quantity stays at 7 and only the cost moves to today's. There
    // is no such row for the average cost, since that choice disables the box.
    const struct {
        const char* caso;
        rtl::TDateTime data;
        int preco;
        bool atual;
        long milesimos, centavos;
    } casos[] = {
        {"purchase price at 10/02", passado, 0, false, 7000, compraAntes},
        {"replacement cost at 10/02", passado, 1, false, 7000, reposicao(compraAntes)},
        {"average cost at 10/02: the purchase of 25/01", passado, 2, false, 7000, 3000 / 3},
        {"managerial cost at 10/02", passado, 3, false, 7000, gerencial(compraAntes)},
        {"today's purchase price", passado, 0, true, 7000, compraDepois},
        {"today's replacement cost", passado, 1, true, 7000, reposicao(compraDepois)},
        {"today's managerial cost", passado, 3, true, 7000, gerencial(compraDepois)},
        {"average cost today: both purchases", rtl::Date(), 2, false, 8000, (3000 + 4000) / 4},
        {"replacement cost today", rtl::Date(), 1, false, 8000, reposicao(compraDepois)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        f->FrameFiltroSecao->SetCodigo(65);
        f->rgPreco->SetItemIndex(c.preco);
        // Called before the box for current costs is set, because choosing the average cost clears
        // and disables that box.
        f->rgPrecoClick();
        f->chkUsarCustoAtual->SetChecked(c.atual);
        f->edDataEstoque->SetData(c.data);
        f->BtImprimir->Click();
        // The suffixes give each case its own sample, so no run overwrites the one before it.
        const std::string texto = ImpressoComoAmostra("relatorios/produtos", "Inventario1-Origem" + std::to_string(c.preco) +
                                                                                (c.atual ? "-atual" : "") +
                                                                                (c.data == passado ? "-passado" : ""));
        const long total = (c.milesimos * c.centavos + 500) / 1000;
        const std::string linha = TresCasas(c.milesimos) + "UNIW-1VALVULA" + Centavos(c.centavos) + Centavos(total);
        EXPECT_NE(texto.find(linha), std::string::npos) << linha << "\n" << texto;
        // The inactive lock washer's 5, listed for its stock.
        EXPECT_NE(texto.find("5,000UNIW-4TRAVA"), std::string::npos) << texto;
        // The pin's stock is negative, so it stays out while the zero and negative option is off.
        EXPECT_EQ(texto.find("PINO"), std::string::npos) << texto;
    }

    // Zero and negative stock: the pin's -2 at 2,00 with the first option, the
    // inactive ring's none with the second as well.
    f->FrameFiltroSecao->SetCodigo(65);
    f->rgPreco->SetItemIndex(0);
    f->rgPrecoClick();
    f->chkUsarCustoAtual->SetChecked(false);
    f->edDataEstoque->SetData(rtl::Date());
    f->chkMostrarZeradoNegativo->SetChecked(true);
    f->BtImprimir->Click();
    std::string texto = ImpressoComoAmostra("relatorios/produtos", "Inventario1-Negativo");
    EXPECT_NE(texto.find("-2,000UNIW-2PINO2,00-4,00"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("ANEL"), std::string::npos) << texto;
    // Three items with 8 - 2 + 5 = 11 units, worth 16000 - 400 + 1500 = 17100 cents, so the text
    // ends in 11171,00. The negative line lowers both the quantity and the value.
    EXPECT_NE(texto.find("TotalGeral-Ítens:3Estoque:11" + Centavos(8 * compraDepois - 2 * 200 + 5 * 300)), std::string::npos)
        << texto;
    f->FrameFiltroSecao->SetCodigo(65);
    // Ticked again before the option for inactive products, which is enabled only while this one
    // is on.
    f->chkMostrarZeradoNegativo->SetChecked(true);
    f->chkMostrarZeradoNegativoInativo->SetChecked(true);
    f->rgPreco->SetItemIndex(0);
    f->rgPrecoClick();
    f->BtImprimir->Click();
    texto = ImpressoComoAmostra("relatorios/produtos", "Inventario1-ZeradoInativo");
    EXPECT_NE(texto.find("0,000UNIW-3ANEL1,000,00"), std::string::npos) << texto;
    ui::Free(f);
}

// Where the older layouts are enabled: the old layout at a past date, by
// section, then as a count sheet with the stock beside the count.
TEST_F(RelatorioInventario, ModeloAntigo) {
    // Set before the window is opened, so that the box for the older layout is already visible
    // when the test looks for it.
    GravarConfiguracao("relatorios.habilitar_modelos_antigos", TipoConfigBooleano, rtl::Variant(1), &Banco());
    TFormSEInventario* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->chkUsarModeloAntigo->Visible());
    // Ticked on purpose, so that finding it cleared below shows the older layout turning it off.
    f->chkMostrarDetalhesSeriacao->SetChecked(true);
    f->chkUsarModeloAntigo->SetChecked(true);
    EXPECT_EQ(Guardado("relatorios.inventario.usar_modelo_antigo"), "1") << "stored at the click";
    EXPECT_FALSE(f->cbImpostoCST->Enabled());
    // The tax combo is locked at item 1 instead of being emptied, which is why grouping by CST
    // stays available.
    EXPECT_EQ(f->cbImpostoCST->ItemIndex(), 1);
    EXPECT_TRUE(f->chkAgruparCST->Enabled());
    EXPECT_FALSE(f->FrameUltVenda->Enabled());
    EXPECT_FALSE(f->chkMostrarDetalhesSeriacao->Checked());
    f->rgPreco->SetItemIndex(0);
    f->rgPrecoClick();
    f->chkAgruparSecao->SetChecked(true);
    f->edDataEstoque->SetData(rtl::EncodeDate(2026, 2, 10));
    std::string texto = Visualizar(*f, "InventarioModeloAntigo");
    // The amounts are those of the newer layout at the same date, but quantities here print
    // without fixed decimals: 3 and not 3,000.
    for (const char* s : {"Inventário-Posiçãoem10/02/2026", "Seção:00062INVENTARIO", "3UNIV-2FURADEIRA100,00300,00",
                          "10UNIV-1MARTELO10,00100,00", "2UNIV-4SERRA30,0060,00", "TotalGeralÍtens:3Estoque:15460,00"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("FORMAO"), std::string::npos) << texto;
    // The choice returns with the window; the count sheet lists the empty
    // chisel too, no values.
    EXPECT_TRUE(f->chkUsarModeloAntigo->Checked());
    f->chkConferencia->SetChecked(true);
    f->chkMostrarEstoqueAtual->SetChecked(true);
    texto = Visualizar(*f, "InventarioModeloAntigo-Conferencia");
    // The 0 before the line to write on is the chisel's stock, printed because the current stock
    // is shown. There are four items, not the five of the newer count sheet, since consumption
    // items are not ticked in this test.
    for (const char* s : {"Quant.ContagemUn.ProdutoDescriçãoReferência", "0________UNIV-3FORMAO", "TotalGeralÍtens:4"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("Total R$"), std::string::npos) << texto;
    ui::Free(f);
    // The base is shared and SetUp does not delete this key, so it is put back to 0 for the tests
    // that follow.
    GravarConfiguracao("relatorios.habilitar_modelos_antigos", TipoConfigBooleano, rtl::Variant(0), &Banco());
}

}  // namespace
