// The price list opened from the menu: the price-table list and its limits,
// the enabling rules, the text page against golden files at 80, 96 and 136
// columns, and the template.
#include "business/reports/UnitSEListaPrecos.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/products/filtroPreco.h"
#include "business/reports/UnitSEEstoque.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/EdicaoMemoIni.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/PaginaTexto.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Bought in June 2020 (the lists ask for entries of that month): rice and
// beans of supplier 7003 in section 60, salt of supplier 7004 in section 61
// with no price, an inactive sugar; price tables 1 ATACADO, 3 VAREJO and the
// three-digit 123 PROMOCIONAL.
void Precos(db::TIBDatabase& bd) {
    // Runs the inserts once per process, though SetUp calls this before each test; a second pass
    // would insert the same codes again. The flag doesn't look at bd, so all callers must pass the
    // same database, as the fixture does through Banco().
    static bool feitos = false;
    if (feitos) return;
    feitos = true;
    // The two prices are pasted into the SQL without quotes, so they must be written with a
    // decimal point ("25.9"), whatever the screen format is. The preco argument goes to PVISTA,
    // the cash price, and a "0" there is what makes a product unpriced.
    auto produto = [](const char* codigo, const char* descricao, int secao, int fornecedor, const char* preco,
                      const char* compra, const char* situacao) {
        return "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, EMBALAGEM, "
               "PVISTA, PCOMPRA, SITUACAO) values ('" + std::string(codigo) + "', '" + descricao + "', " +
               std::to_string(secao) + ", 'CX', 12, " + std::to_string(fornecedor) + ", 'FARDO', " + preco + ", " +
               compra + ", '" + situacao + "')";
    };
    // Rows that others refer to come first: sections and people, then suppliers, products and
    // prices, and the purchase last. Price table 1 is used below but not created here, so
    // ReferenciasProdutos has to run before this. LP-2 has no price in table 3 and LP-4 has none
    // in any table, so the page with three tables also meets gaps.
    std::vector<std::string> sql = {
        "insert into SECOES (CODIGO, DESCRICAO) values (60, 'GRAOS')",
        "insert into SECOES (CODIGO, DESCRICAO) values (61, 'TEMPEROS')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7003, 'ATACADISTA CENTRAL', 0)",
        "insert into FORNECEDORES (CODIGO) values (7003)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7004, 'BENEFICIADORA SUL', 0)",
        "insert into FORNECEDORES (CODIGO) values (7004)",
        "insert into PRECOS (CODIGO, DESCRICAO, SITUACAO) values (3, 'VAREJO', 0)",
        "insert into PRECOS (CODIGO, DESCRICAO, SITUACAO) values (123, 'PROMOCIONAL', 0)",
        produto("LP-1", "ARROZ TIPO 1 5KG", 60, 7003, "25.9", "18", "A"),
        produto("LP-2", "FEIJAO CARIOCA 1KG", 60, 7003, "8.49", "5.2", "A"),
        produto("LP-3", "SAL GROSSO", 61, 7004, "0", "1.5", "A"),
        produto("LP-4", "ACUCAR CRISTAL", 60, 7003, "4.5", "3", "I"),
        "insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('LP-1', 1, 23.5)",
        "insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('LP-1', 3, 27)",
        "insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('LP-2', 1, 7.99)",
        "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-6001, 'CP', 7003, '2020-06-15')"};
    int item = 0;
    for (const char* p : {"LP-1", "LP-2", "LP-3", "LP-4"}) {
        // The item number also sets the quantity: 12, 24, 36 and 48 UN, which at 12 per CX is 1 to
        // 4 whole boxes.
        ++item;
        sql.push_back("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
                      "values (-6001, " + std::to_string(item) + ", '" + p + "', " + std::to_string(item * 12) +
                      ", 'UN', 1, 0)");
    }
    Executar(bd, sql);
}

// Drives the real form against the shared test database and catches the text pages in memory
// instead of showing them. What SetUp registers is global and captures this fixture, so TearDown
// has to undo it.
class RelatorioListaPrecos : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        Precos(Banco());
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarRelatoriosPadrao();
        // Stored choices outlive a form, so they are cleared to start each test from the defaults.
        // Without this, price tables saved by one test would come back in the next, and the checks
        // for an unset Preco1 and for double spacing by default would depend on the test order.
        GetIniFile().EraseSection("ListaPrecos");
        ExcluirConfiguracao("lista_precos.usar_espacamento_duplo", &Banco());
        // Templates are copied before the import, which takes them from the folder into the
        // database.
        CopiarModelos("framework/Relatorios", {"RelatorioBase"});
        CopiarModelos("business/reports/Relatorios", {"ListaPrecos1"});
        ImportarRelatoriosPasta(&Banco());
        // Runs for each text page sent out and also checks its title and that it was a preview.
        // The text is added to a list, while colunas and cpi keep just the latest page's values,
        // so a test reads them right after its click.
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& titulo, bool visualizar) {
            paginas.push_back(p.Texto());
            EXPECT_EQ(titulo, "Lista de Preços");
            EXPECT_TRUE(visualizar);
            colunas = p.Colunas();
            cpi = p.CPI();
        }});
    }
    void TearDown() override {
        // The output and database handlers hold this fixture's address, so they are replaced by
        // empty ones before it is destroyed.
        RegistrarSaidaPaginaTexto({});
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    // Opens the form as a user would, so the menu entry and its registration are tested too. The
    // result is null if no such form opened, hence the ASSERT_NE in the callers, which also free
    // the form.
    TFormSEListaPrecos* PeloMenu() {
        auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
        EXPECT_EQ(menu->Item("ListadePreos1")->Caption(), "&Lista de preços...");
        menu->Item("ListadePreos1")->Click();
        return ui::Screen().FindForm<TFormSEListaPrecos>();
    }
    // Sets the code in the inner frame and in FPreco, then calls the button's handler directly.
    // Code 0 is the cash price, shown as "00 - A VISTA".
    static void Adicionar(TFormSEListaPrecos& f, int preco) {
        f.frameFiltroPrecos->frameFiltroPreco->SetCodigo(preco);
        f.frameFiltroPrecos->FPreco = preco;
        f.frameFiltroPrecos->BtAddPrecoClick();
    }
    // The page's text, today's date masked, against the golden file.
    void ConferirOuro(const std::string& nome) {
        // A failed ASSERT leaves this helper but not the test that called it, so later pages are
        // still checked.
        ASSERT_FALSE(paginas.empty());
        std::string texto = paginas.back();
        const std::string hoje = rtl::FormatDateTime("dd/mm/yyyy", rtl::Date());
        // The mask is as long as the date, ten characters, so the columns stay aligned. It has no
        // digits, so a replaced date can't match again and the loop ends.
        for (size_t p; (p = texto.find(hoje)) != std::string::npos;) texto.replace(p, hoje.size(), "DD/MM/AAAA");
        // Handed over before the golden file is looked for, so the sample is produced even when
        // that file is absent or differs.
        rtl::teste::GuardarAmostra("relatorios/produtos", nome + ".txt", texto);
        const std::string ouro = std::string(QUARV_SOURCE_DIR) + "/business/reports/testdata/" + nome + ".txt";
        ASSERT_TRUE(rtl::FileExists(ouro)) << ouro;
        EXPECT_EQ(texto, rtl::ReadFileBytes(ouro)) << nome;
    }
    std::vector<std::string> paginas;
    int colunas = 0, cpi = 0;
};

TEST_F(RelatorioListaPrecos, ListaDeTabelasDePreco) {
    TFormSEListaPrecos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Lista de Preços - Seleção");
    // "Lista de Preços 1": the text page's options are off.
    EXPECT_EQ(f->CBRelatorio->ItemIndex(), 0);
    EXPECT_FALSE(f->chkMostrarEstoque->Enabled());
    EXPECT_FALSE(f->cbCodIdentificacao->Enabled());
    f->CBRelatorio->SetItemIndex(1);
    f->CBRelatorioChange();
    EXPECT_TRUE(f->chkMostrarEstoque->Enabled());
    EXPECT_TRUE(f->chkUsarEspacamentoDuplo->Checked()) << "the key's default";
    // Index 2 identifies products by bar code, so a separate bar code column would only repeat it
    // and its box goes off.
    f->cbCodIdentificacao->SetItemIndex(2);
    f->CBRelatorioChange();
    EXPECT_FALSE(f->chkMostrarCodigoBarras->Enabled());

    // The unit price is offered with exactly one price table: enabled after the first is added,
    // disabled after the second.
    Adicionar(*f, 0);
    EXPECT_TRUE(f->chkMostrarPrecoUnit->Enabled()) << "one table";
    Adicionar(*f, 123);
    EXPECT_FALSE(f->chkMostrarPrecoUnit->Enabled());
    EXPECT_EQ(f->frameFiltroPrecos->LsPrecos->Items()[0], "00 - A VISTA");
    EXPECT_EQ(f->frameFiltroPrecos->LsPrecos->Items()[1], "123 - PROMOCIONAL");
    // Already listed; then four more reach the limit, and a seventh is refused.
    dialogs->ExpectMessage("Preço já incluído na lista!", ui::mrOk, ui::mtInformation);
    Adicionar(*f, 123);
    // The refused duplicate left two entries, so these four make six. Table 4 has no description
    // but still takes a slot.
    for (int p : {1, 2, 3, 4}) Adicionar(*f, p);
    EXPECT_EQ(f->frameFiltroPrecos->LsPrecos->Items().Count(), 6);
    EXPECT_EQ(f->frameFiltroPrecos->LsPrecos->Items()[5], "") << "a table that does not exist";
    dialogs->ExpectMessage("Limite de Preços atingido!", ui::mrOk, ui::mtError);
    Adicionar(*f, 5);
    // Slots keep the order of adding. Here 0 is a real choice, the cash price, and -1 marks a free
    // slot, so a test for "empty" must not compare with 0.
    EXPECT_EQ(f->FPrecosLista, (TPrecosLista{0, 123, 1, 2, 3, 4}));
    // The three-digit table removed by its code.
    f->frameFiltroPrecos->LsPrecos->SetItemIndex(1);
    // Removal frees the slot without moving the others, while the visible list closes up. From
    // here row 1 of the list is slot 2 of FPrecosLista, so a row number can't be used as a slot
    // index.
    f->frameFiltroPrecos->BtRemPrecoClick();
    EXPECT_EQ(f->FPrecosLista, (TPrecosLista{0, -1, 1, 2, 3, 4}));
    EXPECT_EQ(f->frameFiltroPrecos->LsPrecos->Items().Count(), 5);
    EXPECT_EQ(dialogs->Pending(), 0u);

    // A bad date: its message; nothing stored.
    f->frameFiltroDataIniFin->edDataINI->SetText("32/01/2020");
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk);
    f->VisualizaImprime(f->BtVisualizar);
    // The -9 is the default passed to the read; getting it back proves that the key was never
    // written.
    EXPECT_EQ(GetIniFile().ReadInteger("ListaPrecos", "Preco1", -9), -9);
    EXPECT_TRUE(paginas.empty());

    // The slots come back from the INI; one that is no integer is empty.
    GetIniFile().WriteString("ListaPrecos", "Preco1", "1; drop table PRODUTOS");
    GetIniFile().WriteInteger("ListaPrecos", "Preco2", 3);
    // Loading replaces the whole selection: the five tables chosen above are gone. Keys count from
    // 1 and slots from 0, so Preco2 lands in slot 1.
    f->frameFiltroPrecos->Carregar();
    EXPECT_EQ(f->FPrecosLista, (TPrecosLista{-1, 3, -1, -1, -1, -1}));
    EXPECT_EQ(f->frameFiltroPrecos->LsPrecos->Items().Count(), 1);
    ui::Free(f);
}

TEST_F(RelatorioListaPrecos, PaginaDeTextoEmTresLarguras) {
    TFormSEListaPrecos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    // Empties the price list row by row, then adds the tables for this round. The check boxes are
    // not reset, so they carry over: the third page still has supplier grouping and double spacing
    // from the second.
    auto preparar = [&](std::initializer_list<int> precos) {
        f->CBRelatorio->SetItemIndex(1);
        f->CBRelatorioChange();
        f->frameFiltroDataIniFin->edDataINI->SetText("01/06/2020");
        f->frameFiltroDataIniFin->edDataFIN->SetText("30/06/2020");
        while (f->frameFiltroPrecos->LsPrecos->Items().Count() > 0) {
            f->frameFiltroPrecos->LsPrecos->SetItemIndex(0);
            f->frameFiltroPrecos->BtRemPrecoClick();
        }
        for (int p : precos) Adicionar(*f, p);
    };
    // No price table, listing unpriced goods, by section, single spacing,
    // with a long observation: 80 columns.
    preparar({});
    f->chkSemPreco->SetChecked(true);
    f->chkUsarEspacamentoDuplo->SetChecked(false);
    // One text longer than the 80 columns with blanks to break at, then one of 90 characters with
    // none, so both ways of wrapping are covered.
    f->FrameObservacoes->mmMemo->Lines().Add(
        "Precos sujeitos a alteracao sem aviso previo. Consulte condicoes especiais para compras acima de dez fardos "
        "e entregas na regiao metropolitana.");
    f->FrameObservacoes->mmMemo->Lines().Add(std::string(90, 'X'));
    f->BtVisualizar->Click();
    EXPECT_EQ(colunas, 80);
    EXPECT_EQ(cpi, 10);
    ConferirOuro("ListaPrecos-80");
    EXPECT_FALSE(f->chkUsarEspacamentoDuplo->Checked()) << "the key kept";

    // The cash price alone with its unit price, by supplier, double
    // spacing: 96 columns; the unpriced salt is left out.
    preparar({0});
    f->chkSemPreco->SetChecked(false);
    f->chkMostrarPrecoUnit->SetChecked(true);
    f->chkAgruparFornecedor->SetChecked(true);
    f->chkUsarEspacamentoDuplo->SetChecked(true);
    f->BtVisualizar->Click();
    EXPECT_EQ(colunas, 96);
    EXPECT_EQ(cpi, 12);
    ConferirOuro("ListaPrecos-96");
    EXPECT_TRUE(f->chkUsarEspacamentoDuplo->Checked());

    // Three tables, stock and cost, the inactive sugar too: 136 columns;
    // the salt's supplier, all skipped, gets no header.
    preparar({0, 1, 3});
    f->chkMostrarEstoque->SetChecked(true);
    f->chkMostrarPrecoCusto->SetChecked(true);
    f->chkInativos->SetChecked(true);
    f->BtVisualizar->Click();
    EXPECT_EQ(colunas, 136);
    EXPECT_EQ(cpi, 17);
    ConferirOuro("ListaPrecos-136");
    // The third slot holds table code 3, which shows that a completed run stores the selection.
    EXPECT_EQ(GetIniFile().ReadInteger("ListaPrecos", "Preco3", -9), 3);
    ui::Free(f);
}

// Leaves CBRelatorio at its first entry, so the job goes through the template and its text comes
// from ImpressoComoAmostra, not from paginas.
TEST_F(RelatorioListaPrecos, Modelo) {
    TFormSEListaPrecos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    f->frameFiltroDataIniFin->edDataINI->SetText("01/06/2020");
    f->frameFiltroDataIniFin->edDataFIN->SetText("30/06/2020");
    f->FrameObservacoes->mmMemo->Lines().Add("Validos ate o fim do mes.");
    f->BtImprimir->Click();
    const std::string texto = ImpressoComoAmostra("relatorios/produtos", "ListaPrecos1");
    // The expected pieces are written without blanks, as the sampled text has none. The second
    // runs from the section header through both products, so it also checks their order and that
    // nothing stands between them. The total is 2 because LP-3 has no price and LP-4 is inactive.
    for (const char* s : {"ListadePreços", "Seção:00060-GRAOSLP-1ARROZTIPO15KGFARDOCX25,90LP-2FEIJAOCARIOCA1KGFARDOCX8,49",
                          "TotalGeral:2produtos", "Observações:Validosateofimdomes."})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("SALGROSSO"), std::string::npos) << "no price: " << texto;
    EXPECT_EQ(texto.find("ACUCAR"), std::string::npos) << "inactive: " << texto;
    ui::Free(f);
}

}  // namespace
