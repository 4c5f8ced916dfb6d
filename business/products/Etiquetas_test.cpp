// Label layouts and product labels: the layout register, the chooser's
// stored default, the three ways of printing and the selection window.
#include <gtest/gtest.h>

#include <cmath>

#include "business/products/EtiquetasDados.h"
#include "business/products/ImpEtiquetas.h"
#include "business/products/RelatorioProdutosTeste.h"
#include "business/products/UnitEtiquetas.h"
#include "business/products/UnitSEEtiqProdutos.h"
#include "business/products/abarra.h"
#include "business/products/filtroEtiqueta.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/EdicaoMemoIni.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroProduto.h"
#include "platform/os/Folders.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/report/Printer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

using K = report::TPrimitive::Kind;

// Common ground for the label tests. A run of ImprimirEtiquetasProdutos leaves its result in one
// of two places: graphic and custom layouts go through report::Printer(), whose Document() stays
// readable after the run and whose spooled file lands in impressora, while text-printer layouts
// reach the callback registered with RegistrarSaidaPaginaTexto, which copies them into paginas,
// bytes and texto. Both the printer and the callback are global, so TearDown has to detach what
// SetUp attached.
class Etiquetas : public teste::TTesteRelatorioProdutos {
protected:
    void SetUp() override {
        teste::TTesteRelatorioProdutos::SetUp();
        // Two conditions, because the tests insert layouts with numbers from 9100 up, while a
        // layout created through the data module gets its number there and can be recognised only
        // by its description.
        Executar(*bd, {"delete from ETIQUETAS where CODIGO >= 9100 or DESCRICAO starting with 'TESTE ETQ'"});
        // The bar codes are picked for the EAN-13 cases. ET-1 and ET-2 have 13 digits but a last
        // digit that is not the check digit, and ET-3 has a single digit, which no EAN-13 can be
        // made of. Tests count on the price 12.5 as well.
        for (auto [codigo, descricao, barras] : {std::tuple{"ET-1", "ETIQUETA UM", "7895550001230"},
                                                 {"ET-2", "ETIQUETA DOIS", "7895550009990"},
                                                 {"ET-3", "ETIQUETA TRES", "1"}})
            Executar(*bd, {rtl::Format("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, "
                                       "FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, CODIGO_BARRAS) values ('%s', '%s', "
                                       "1, 'UN', 1, 7001, 12.5, '%s') matching (CODIGO)",
                                       {std::string(codigo), std::string(descricao), std::string(barras)})});
        // The printer keeps a pointer to a member of this fixture, so it must be taken back before
        // the fixture is destroyed.
        report::Printer().SetSpooler(&impressora);
        // The page is read while the callback runs and only copies are kept. A second print in the
        // same test overwrites the first, so the checks come right after the print they belong to.
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& titulo, bool visualizar) {
            paginas = p.Paginas();
            bytes = p.DadosImpressora();
            texto = p.Texto();
            tituloTexto = titulo;
            visualizouTexto = visualizar;
        }});
    }
    void TearDown() override {
        // A test that stopped halfway may have left a job open; it is dropped while the spooler is
        // still attached. The callback, which captured this, is then replaced by an empty one
        // before the base class tears down the rest.
        report::Printer().Abort();
        report::Printer().SetSpooler(nullptr);
        RegistrarSaidaPaginaTexto({});
        teste::TTesteRelatorioProdutos::TearDown();
    }
    // A layout of labels 2 by 2 in printer pixels, with the product code as
    // text on each label.
    void LayoutGrafico(int codigo, int medidas = 0) {
        // The numbers here and the arithmetic in Rotulos belong together: margins of 100 down and
        // 50 across, steps of 600 and 1200, and the field at 10 down and 20 across. Change one and
        // Rotulos reports wrong cells. MEDIDAS is 0 for pixels and 1 for millimetres.
        Executar(*bd, {rtl::Format("insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (%d, "
                                   "'TESTE ETQ G', 'G', %d)",
                                   {codigo, medidas}),
                       rtl::Format("insert into ETIQ_GRF (CODIGO, MS, DV, LPP, ME, DH, EPL, TAMFONTE) values "
                                   "(%d, 100, 600, 2, 50, 1200, 2, 8)",
                                   {codigo}),
                       rtl::Format("insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, "
                                   "CDB_LARG, IMG, TXT_ANTES) values (%d, 1, 1, 'CODIGO', 10, 20, 1000, 'N', 0, "
                                   "'N', 'Cód. ')",
                                   {codigo}),
                       // A field of client labels is never printed on product labels.
                       rtl::Format("insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, "
                                   "CDB_LARG, IMG) values (%d, 0, 1, 'NOME_RAZAOSOCIAL', 0, 0, 100, 'N', 0, 'N')",
                                   {codigo})});
    }
    // The label texts of each page as "row,col:text", the row and column
    // found back from the pixel position.
    std::vector<std::string> Rotulos() {
        std::vector<std::string> paginasTexto;
        // Item positions are in millimetres on the page, and the layout was given in pixels at 300
        // to the inch, so this is the size of one pixel.
        const double px = 25.4 / 300;
        for (const auto& pg : report::Printer().Document().Pages) {
            std::string s;
            for (const auto& it : pg.Items) {
                // Bar codes and pictures are passed over, so a page without text gives an empty
                // string and still counts as a page.
                if (it.kind != K::Text) continue;
                // Rounded and not truncated: 1270 pixels may come back from millimetres as
                // 1269.999, and a cut to 1269 would move the label to the column before.
                const int x = static_cast<int>(std::lround(it.X / px)), y = static_cast<int>(std::lround(it.Y / px));
                // Example: a label in the second column has its text at 50 + 1200 + 20 = 1270, and
                // (1270 - 70) / 1200 + 1 gives 2. In the second row it is at 100 + 600 + 10 = 710,
                // and (710 - 110) / 600 + 1 gives 2.
                const int coluna = (x - 20 - 50) / 1200 + 1, linha = (y - 10 - 100) / 600 + 1;
                if (!s.empty()) s += " ";
                s += rtl::Format("%d,%d:%s", {linha, coluna, it.Text});
            }
            paginasTexto.push_back(s);
        }
        return paginasTexto;
    }
    // Stands in for the real spooler: it takes the bytes of the file during the call, so the
    // checks do not depend on the file still being there afterwards. A pdf left empty means that
    // no job got this far.
    struct TImpressora : report::TSpooler {
        void PrintFile(const report::TPrintJob& job, const std::string& arquivo) override {
            titulo = job.Title;
            pdf = rtl::ReadFileBytes(arquivo);
        }
        std::string titulo, pdf;
    } impressora;
    int paginas = 0;
    std::string bytes, texto, tituloTexto;
    bool visualizouTexto = false;
};

// Follows one layout through the data module from creation to deletion. The saved state is read
// back with SQL from the tables themselves, so the checks do not rest on what the module holds in
// memory.
TEST_F(Etiquetas, CadastroDoLayout) {
    auto* dm = ui::New<TDMEtiquetas>(nullptr, bd);
    dm->Novo();
    EXPECT_EQ(dm->GetTipo(), 'G');
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("MEDIDAS")->AsInteger(), 1) << "millimetres";
    // A new layout opens both side rows at once, graphic and text-printer, each with its own
    // defaults, although the type starts as G. Both are saved further down, so a later change of
    // type finds its measures.
    EXPECT_EQ(dm->TBEtiq_Grf.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(dm->TBEtiq_Grf.FieldByName("TAMFONTE")->AsInteger(), 10);
    EXPECT_EQ(dm->TBEtiq_Mat.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(dm->TBEtiq_Mat.FieldByName("ESPLIN")->AsInteger(), 6);
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("TESTE ETQ CADASTRO");

    // Two fields, the second given up: the next one takes the number after
    // the first.
    dm->NovoItem(false);
    dm->TBEtiq_Campos.FieldByName("CAMPO")->SetAsString("DESCRICAO");
    dm->GravarItem();
    dm->NovoItem(false);
    dm->TBEtiq_Campos.FieldByName("CAMPO")->SetAsString("PVISTA");
    dm->CancelarItem();
    dm->NovoItem(false);
    EXPECT_EQ(dm->TBEtiq_Campos.FieldByName("ITEM")->AsInteger(), 2);
    dm->TBEtiq_Campos.FieldByName("CAMPO")->SetAsString("CODIGO_BARRAS");
    dm->TBEtiq_Campos.FieldByName("CDB")->SetAsString("S");
    // Marking the field as a bar code fills in the kind. Fields not marked keep it null, which
    // shows as "-" in the list read back below.
    EXPECT_EQ(dm->TBEtiq_Campos.FieldByName("CDB_TIPO")->AsInteger(), tbEAN13);
    dm->GravarItem();
    // A client-label field beside them, and back to the product list.
    dm->AbrirCampos(teClientes);
    // Product and client fields share one dataset and are shown one list at a time. Numbering
    // restarts in each list, hence item 1 here although the products already have two.
    EXPECT_TRUE(dm->TBEtiq_Campos.IsEmpty());
    dm->NovoItem(false);
    EXPECT_EQ(dm->TBEtiq_Campos.FieldByName("ITEM")->AsInteger(), 1);
    dm->TBEtiq_Campos.FieldByName("CAMPO")->SetAsString("NOME_RAZAOSOCIAL");
    dm->GravarItem();
    dm->AbrirCampos(teProdutos);
    // The product fields come back although nothing has been saved yet, so switching lists must
    // not lose pending rows. The single Gravar that follows writes both lists.
    EXPECT_EQ(dm->TBEtiq_Campos.RecordCount(), 2);
    ASSERT_TRUE(dm->Gravar());

    // Copied out of the record now, because lado is used again after Excluir, when the record is
    // gone.
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // Runs a query with the layout's number put in the place of its one %s and returns the value
    // as text.
    auto lado = [&](const char* sql) { return Valor(*bd, rtl::Format(sql, {codigo})); };
    EXPECT_EQ(lado("select TAMFONTE || '/' || MS from ETIQ_GRF where CODIGO = %s"), "10/0");
    EXPECT_EQ(lado("select ESPLIN || '/' || EPL from ETIQ_MAT where CODIGO = %s"), "6/0");
    // Each entry reads list:item:field:bar-code mark and kind. List 0 holds client fields and list
    // 1 product fields, so "1:2:CODIGO_BARRAS:S0" is the second product field, a bar code of kind
    // 0, which is tbEAN13.
    EXPECT_EQ(lado("select list(ETIQ || ':' || ITEM || ':' || CAMPO || ':' || CDB || coalesce(CDB_TIPO, '-'), ' ') "
                   "from (select * from ETIQ_CAMPOS where CODIGO = %s order by ETIQ, ITEM)"),
              "0:1:NOME_RAZAOSOCIAL:N- 1:1:DESCRICAO:N- 1:2:CODIGO_BARRAS:S0");
    EXPECT_EQ(lado("select count(*) from ETIQ_RELATORIO where CODIGO = %s"), "0") << "a G layout keeps none";

    // "R" names its template; back to "G" the row goes.
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("R");
    // The template's row has to be ready for editing as soon as the type becomes R, since its name
    // is set before anything is saved.
    dm->dstEtiqRelatorio.FieldByName("NOME_RELATORIO")->SetAsString("EtiquetaProdutos1");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(lado("select NOME_RELATORIO from ETIQ_RELATORIO where CODIGO = %s"), "EtiquetaProdutos1");
    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("G");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(lado("select count(*) from ETIQ_RELATORIO where CODIGO = %s"), "0");

    // The field names offered are the registers' own columns.
    rtl::TStringList campos;
    // The names offered follow the list opened last: products here, then clients after the next
    // AbrirCampos.
    dm->CarregarCampos(campos);
    EXPECT_GE(campos.IndexOf("CODIGO_BARRAS"), 0);
    EXPECT_GE(campos.IndexOf("PVISTA"), 0);
    dm->AbrirCampos(teClientes);
    dm->CarregarCampos(campos);
    EXPECT_GE(campos.IndexOf("NOME_RAZAOSOCIAL"), 0);

    // Deleting the layout takes its rows with it.
    dm->Excluir();
    EXPECT_EQ(lado("select count(*) from ETIQ_CAMPOS where CODIGO = %s"), "0");
    ui::Free(dm);
}

// Builds up the order in which the chooser looks for its default, from weakest to strongest:
// nothing stored, the machine's file, the user's file, then the choice saved by the user in this
// frame. Each step leaves the weaker values in place, so the result shows which one wins.
TEST_F(Etiquetas, PadraoDoEscolhedor) {
    // The two layouts differ in description, type and unit, so each getter shows which one was
    // loaded.
    Executar(*bd, {"insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (9103, 'TESTE ETQ TRES', 'M', 0)",
                   "insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (9107, 'TESTE ETQ SETE', 'R', 1)"});
    auto* dono = ui::New<ui::TForm>(nullptr);
    auto* f = new TframeFiltroEtiqueta(dono);
    f->SetName("frameEtiqueta");
    f->CarregarPadrao();
    EXPECT_EQ(f->GetEtiqueta(), 0) << "nothing stored";
    EXPECT_EQ(f->Tipo(), "");
    {
        // The machine's file is written through the administrator's class and the user's with a
        // plain TIniFile. The inner block ends the writer's life before the frame reads the file.
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        comum.WriteInteger("Etiquetas", "ModeloPadrao", 9103);
        comum.UpdateFile();
    }
    f->CarregarPadrao();
    EXPECT_EQ(f->GetEtiqueta(), 9103);
    EXPECT_EQ(f->Descricao(), "TESTE ETQ TRES");
    EXPECT_EQ(f->Tipo(), "M");
    EXPECT_EQ(f->Medidas(), 0);
    {
        rtl::TIniFile usuario(ArquivoIniUsuario());
        // 9999 is a number without a layout. It still beats the machine's 9103: the chooser keeps
        // the number, shows no description or type, and does not fall back to the weaker default.
        usuario.WriteInteger("Etiquetas", "ModeloPadrao", 9999);
        usuario.UpdateFile();
    }
    f->CarregarPadrao();
    EXPECT_EQ(f->GetEtiqueta(), 9999) << "the user's over the machine's";
    EXPECT_EQ(f->Descricao(), "") << "no such layout";
    EXPECT_EQ(f->Tipo(), "");
    // The user's choice for this database and frame wins over both.
    f->SetEtiqueta(9107);
    EXPECT_EQ(f->Medidas(), 1);
    f->SalvarPadrao();
    // Cleared first, so that the 9107 found afterwards can only come from what was stored.
    f->SetEtiqueta(0);
    f->CarregarPadrao();
    EXPECT_EQ(f->GetEtiqueta(), 9107);
    EXPECT_EQ(f->Tipo(), "R");
    ui::Free(dono);
}

// Checks the filling of pages and the counting of products on a sheet of 2 by 2 labels. Labels run
// along a row before going down to the next.
TEST_F(Etiquetas, GraficoPreencheAPaginaSemPaginaSobrando) {
    LayoutGrafico(9110);
    ImprimirEtiquetasProdutos(false, {{"ET-1", 1}, {" ET-2 ", 3}}, 1, 1, 9110, 0, false, "", false);
    EXPECT_EQ(impressora.titulo, "Etiquetas");
    // 1 + 3 labels fill the four places exactly. The comparison is with a list of one page, so an
    // empty page added after the last label would fail it.
    EXPECT_EQ(Rotulos(), std::vector<std::string>({"1,1:Cód. ET-1 1,2:Cód. ET-2 2,1:Cód. ET-2 2,2:Cód. ET-2"}))
        << "the codes are trimmed";
    // The count is answered from the list of the last print, so it is asked before the next one
    // replaces it.
    EXPECT_EQ(GetQuantidadeEtiquetas(" et-2"), 3) << "compared without regard to case";

    // A fifth label starts the second page.
    ImprimirEtiquetasProdutos(false, {{"ET-1", 1}, {"ET-2", 4}}, 1, 1, 9110, 0, false, "", false);
    EXPECT_EQ(Rotulos(), std::vector<std::string>({"1,1:Cód. ET-1 1,2:Cód. ET-2 2,1:Cód. ET-2 2,2:Cód. ET-2",
                                                   "1,1:Cód. ET-2"}));
    rtl::teste::GuardarAmostra("etiquetas", "grafico-2x2.pdf", impressora.pdf);

    // Starting at column 2; a product listed twice prints once, with the
    // first count; a count of 0 prints nothing.
    ImprimirEtiquetasProdutos(false, {{"ET-1", 2}, {"ET-1", 5}, {"ET-2", 0}}, 1, 2, 9110, 0, false, "", false);
    // The place skipped is the first of row 1, so two labels take 1,2 and 2,1. Counts of 5 or 7
    // would show that the repeated row had replaced or increased the first one.
    EXPECT_EQ(Rotulos(), std::vector<std::string>({"1,2:Cód. ET-1 2,1:Cód. ET-1"}));
    ImprimirEtiquetasProdutos(false, {{"ET-2", 0}}, 1, 1, 9110, 0, false, "", false);
    // A product with a count of 0 is still a product selected: the run ends with one blank page,
    // not with the error that an empty list raises.
    EXPECT_EQ(Rotulos(), std::vector<std::string>({""})) << "an empty document";
    // ET-1 was in the run before but not in this one, and a code outside the last list answers 0.
    EXPECT_EQ(GetQuantidadeEtiquetas("ET-1"), 0);
}

// A graphic label's price prints as money: 4,50 and 1.234,50, where the
// product's price went out as typed by the number ("R$ 4,5", "R$ 1234,5").
TEST_F(Etiquetas, GraficoMostraOPrecoComoDinheiro) {
    LayoutGrafico(9112);
    // The price takes the code's place in the layout at the same position, so the fixed offsets in
    // Rotulos still apply. The two prices cover the added zero and the thousands point.
    Executar(*bd, {"delete from ETIQ_CAMPOS where CODIGO = 9112 and ETIQ = 1",
                   "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, CDB_LARG, IMG, "
                   "TXT_ANTES) values (9112, 1, 1, 'PVISTA', 10, 20, 1000, 'N', 0, 'N', 'R$ ')",
                   "update PRODUTOS set PVISTA = 4.5 where CODIGO = 'ET-1'",
                   "update PRODUTOS set PVISTA = 1234.5 where CODIGO = 'ET-2'"});
    ImprimirEtiquetasProdutos(false, {{"ET-1", 1}, {"ET-2", 1}}, 1, 1, 9112, 0, false, "", false);
    EXPECT_EQ(Rotulos(), std::vector<std::string>({"1,1:R$ 4,50 1,2:R$ 1.234,50"}));
    Executar(*bd, {"update PRODUTOS set PVISTA = 12.5 where CODIGO in ('ET-1', 'ET-2')"});
}

TEST_F(Etiquetas, GraficoEmMilimetrosComBarrasEImagem) {
    LayoutGrafico(9111, 1);
    // Millimetres at 300 dpi: 25.362 mm to the inch.
    EXPECT_THROW(ImprimirEtiquetasProdutos(false, {}, 1, 1, 9111, 1, false, "", false), rtl::Exception)
        << "Nenhum registro selecionado";
    // These functions count 25.362 mm to the inch, so 50.724 mm gives 600. Rotulos undoes the
    // page's own 25.4, which is another conversion.
    EXPECT_EQ(MmParaPixelX(25.362), 300);
    EXPECT_EQ(MmParaPixelY(50.724), 600);
    // The layout's own row still says millimetres; the 0 passed here is what switches the
    // functions back to pixels. So the unit comes from the argument and not from the table.
    EXPECT_THROW(ImprimirEtiquetasProdutos(false, {}, 1, 1, 9111, 0, false, "", false), rtl::Exception);
    EXPECT_EQ(MmParaPixelX(25.9), 25) << "pixels are truncated";

    // The layout is rewritten with sizes that make sense in millimetres and gets a bar code and a
    // picture. For a picture, IMG is S and CAMPO holds a file name instead of a column.
    Executar(*bd, {"update ETIQ_GRF set MS = 2, DV = 20, ME = 2, DH = 50 where CODIGO = 9111",
                   "update ETIQ_CAMPOS set TAM = 40, LINHA = 0, COLUNA = 0 where CODIGO = 9111",
                   "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, CDB_LARG, CDB_TIPO, "
                   "IMG) values (9111, 1, 2, 'CODIGO_BARRAS', 5, 0, 1, 'S', 3, 0, 'N')",
                   "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, CDB_LARG, IMG) "
                   "values (9111, 1, 3, 'logo.bmp', 0, 30, 10, 'N', 5, 'S')"});
    // The picture is read from the labels' images folder only.
    EXPECT_THROW(ImprimirEtiquetasProdutos(false, {{"ET-1", 1}}, 1, 1, 9111, 1, false, "", false), rtl::Exception);
    // The picture is missing, so the run fails after the layout was accepted. The job must not
    // stay open, or the prints that follow would start inside it.
    EXPECT_FALSE(report::Printer().Printing());
    const std::string bmp = rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/business/products/testdata/etiqueta.bmp");
    // Stops here if the sample picture cannot be read, as otherwise the trouble would show up
    // later as a failed print.
    ASSERT_FALSE(bmp.empty());
    rtl::WriteFileBytes(PastaImagensEtiquetas() + "logo.bmp", bmp);
    // One label with a usable bar code and one without. A bar code that cannot be made does not
    // stop the run, so the picture is expected on both labels.
    ImprimirEtiquetasProdutos(false, {{"ET-1", 1}, {"ET-3", 1}}, 1, 1, 9111, 1, false, "", false);
    const auto& itens = report::Printer().Document().Pages.at(0).Items;
    std::vector<std::string> barras;
    int imagens = 0;
    for (const auto& it : itens) {
        if (it.kind == K::Barcode) barras.push_back(it.Modules);
        if (it.kind == K::Image) ++imagens;
    }
    // 13 digits with a wrong check digit: the first 12 and their own.
    ASSERT_EQ(barras.size(), 1u);
    // For 789555000123 the digits in odd places add up to 23 and those in even places to 22, which
    // counts three times: 23 + 66 = 89, so the check digit is 1. The product's code ends in 0, and
    // the printed bars must carry the 1.
    EXPECT_EQ(barras[0], GerarEAN13("789555000123"));
    EXPECT_EQ(imagens, 2);
    bool erro = false;
    for (const auto& it : itens) erro = erro || (it.kind == K::Text && it.Text == "Erro");
    EXPECT_TRUE(erro) << "a code EAN-13 cannot carry prints \"Erro\"";
    rtl::teste::GuardarAmostra("etiquetas", "grafico-mm.pdf", impressora.pdf);

    // A picture name cannot leave the folder.
    Executar(*bd, {"update ETIQ_CAMPOS set CAMPO = '..' where CODIGO = 9111 and ITEM = 3"});
    EXPECT_THROW(ImprimirEtiquetasProdutos(false, {{"ET-1", 1}}, 1, 1, 9111, 1, false, "", false), rtl::Exception);

    // The pictures the user chooses are the user's; one the administrator put
    // in the machine-wide settings folder is printed too.
    EXPECT_EQ(PastaImagensEtiquetas().rfind(os::GetSpecialFolder(os::TSpecialFolder::UserData) + "/", 0), 0u);
    Executar(*bd, {"update ETIQ_CAMPOS set CAMPO = 'maquina.bmp' where CODIGO = 9111 and ITEM = 3"});
    const std::string maquina = PastaComum() + "Etiquetas/Imagens/";
    // Writing in the machine-wide folder is done as the administrator, here and for the removal at
    // the end. The file exists only there, so the picture printed next cannot have come from the
    // user's folder.
    vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(maquina);
        rtl::WriteFileBytes(maquina + "maquina.bmp", bmp);
    });
    ImprimirEtiquetasProdutos(false, {{"ET-1", 1}}, 1, 1, 9111, 1, false, "", false);
    imagens = 0;
    // Read again from the printer, since itens refers to the document of an earlier print.
    for (const auto& it : report::Printer().Document().Pages.at(0).Items) imagens += it.kind == K::Image;
    EXPECT_EQ(imagens, 1);
    // The folder is shared by the machine's users, so it is removed for the sake of the tests that
    // come after.
    vigia::ComoAdministrador([&] { rtl::DeleteTree(PastaComum() + "Etiquetas"); });
}

TEST_F(Etiquetas, MatricialUmaPaginaPorLinhaDeEtiquetas) {
    // Sizes here are in characters and lines: labels 26 wide, three to a row, with a margin of 2.
    // The price and the bar code are there to show how numbers are written and that bars are left
    // out.
    Executar(*bd, {"insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (9120, 'TESTE ETQ M', 'M', 1)",
                   "insert into ETIQ_MAT (CODIGO, ALTETIQ, LARGETIQ, LARGPAG, ME, EPL, TAMFONTE, ESPLIN) values "
                   "(9120, 4, 26, 80, 2, 3, 0, 6)",
                   "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, CDB_LARG, IMG) "
                   "values (9120, 1, 1, 'DESCRICAO', 1, 1, 12, 'N', 0, 'N')",
                   "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, CDB_LARG, IMG, "
                   "TXT_ANTES) values (9120, 1, 2, 'PVISTA', 2, 1, 20, 'N', 0, 'N', 'R$ ')",
                   "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA, TAM, CDB, CDB_LARG, IMG, "
                   "CDB_TIPO) values (9120, 1, 3, 'CODIGO_BARRAS', 3, 1, 1, 'S', 3, 'N', 0)"});
    ImprimirEtiquetasProdutos(false, {{"ET-1", 3}, {"ET-2", 3}}, 1, 1, 9120, 1, true, "", false);
    EXPECT_EQ(paginas, 2) << "two rows of three labels, no page after the sixth";
    EXPECT_TRUE(visualizouTexto);
    EXPECT_EQ(tituloTexto, "Etiquetas");
    // Cut to the field's length, numbers as ",0.00##", no bar codes.
    const std::string sp(15, ' ');
    // ETIQUETA UM has 11 characters, and 11 + 15 spaces make the label's width of 26. The two
    // spaces in front are the margin.
    EXPECT_NE(texto.find("  ETIQUETA UM" + sp + "ETIQUETA UM" + sp + "ETIQUETA UM"), std::string::npos) << texto;
    EXPECT_NE(texto.find("  R$ 12,50"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("789"), std::string::npos) << texto;
    // ETIQUETA DOIS has 13 characters and the field takes 12. The line break straight after it
    // shows that the last label in a row is not filled up with spaces.
    EXPECT_NE(texto.find("ETIQUETA DOI\n"), std::string::npos) << "cut to 12 characters: " << texto;
    ASSERT_FALSE(bytes.empty());
    rtl::teste::GuardarAmostra("etiquetas", "matricial.prn", bytes);

    // Starting at column 3: one label, then a new page for the rest.
    ImprimirEtiquetasProdutos(false, {{"ET-1", 2}}, 1, 3, 9120, 1, false, "", false);
    // Column 3 is the last of the row, so the second label starts another row, and in text
    // printing each row of labels is a page.
    EXPECT_EQ(paginas, 2);
}

TEST_F(Etiquetas, ErrosDaImpressao) {
    LayoutGrafico(9130);
    EXPECT_THROW(ImprimirEtiquetasProdutos(false, {{"NAO-HA", 1}}, 1, 1, 9130, 0, false, "", false), rtl::Exception)
        << "Nenhum registro selecionado";
    // Only the product fields go. The client field from LayoutGrafico stays, so the message also
    // shows that client fields do not count as something to print.
    Executar(*bd, {"delete from ETIQ_CAMPOS where CODIGO = 9130 and ETIQ = 1"});
    try {
        ImprimirEtiquetasProdutos(false, {{"ET-1", 1}}, 1, 1, 9130, 0, false, "", false);
        ADD_FAILURE() << "printed without fields";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum campo selecionado para imprimir.\rVerifique a configuração da etiqueta");
    }
    EXPECT_FALSE(report::Printer().Printing());
    // A layout that does not exist prints nothing.
    ImprimirEtiquetasProdutos(false, {{"ET-1", 1}}, 1, 1, 9199, 0, false, "", false);
    // The missing layout ends the run without an exception. As nothing was ever spooled in this
    // test, the check covers the two refused runs as well.
    EXPECT_TRUE(impressora.pdf.empty());
}

TEST_F(Etiquetas, PersonalizadoRecebeOsProdutosEAQuantidade) {
    // A custom layout only names its template, so the template has to be copied, registered and
    // imported into the database before the print can find it.
    CopiarModelos("business/products/Relatorios", {"EtiquetaProdutos1"});
    RegistrarEtiquetas();
    EXPECT_GE(ImportarRelatoriosPasta(bd), 1);
    Executar(*bd, {"insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (9140, 'TESTE ETQ R', 'R', 1)",
                   "insert into ETIQ_RELATORIO (CODIGO, NOME_RELATORIO) values (9140, 'EtiquetaProdutos1')"});
    // A code with a quote in it is only a value.
    ImprimirEtiquetasProdutos(true, {{"ET-1", 2}, {"ET-2", 7}, {"X') or (1=1", 1}}, 1, 1, 9140, 1, false,
                              "Lote de dezembro", false);
    // The text comes back without spaces, which is why the expected pieces are written that way.
    const std::string t = ImpressoComoAmostra("etiquetas", "personalizado");
    EXPECT_NE(t.find("Porcompra/entradaLotededezembro"), std::string::npos) << t;
    EXPECT_NE(t.find("ET-1-ETIQUETAUM"), std::string::npos) << t;
    EXPECT_NE(t.find("2etiqueta(s)"), std::string::npos) << t;
    EXPECT_NE(t.find("7etiqueta(s)"), std::string::npos) << t;
    // Read as part of the query, the third code would select every product and ET-3 would appear.
    // Its absence shows that the code was compared as plain text and matched nothing.
    EXPECT_EQ(t.find("ET-3"), std::string::npos) << t;
}

// Adds the registration of the label screens, which must come after the base SetUp and before any
// window is opened from the menu.
class EtiquetasJanela : public Etiquetas {
protected:
    void SetUp() override {
        Etiquetas::SetUp();
        RegistrarEtiquetas();
    }
    TFormSEEtiqProdutos* Selecao() { return Abrir<TFormSEEtiqProdutos>("Produtos2"); }
    // The message a refused run raises.
    static std::string Recusa(TFormSEEtiqProdutos& f, ui::TObject* botao) {
        try {
            // The handler is called directly with the button as sender, since the button tells it
            // whether to print or preview. The exception then arrives here, and "(printed)" marks
            // a run that raised none.
            f.VisualizaImprime(botao);
        } catch (const rtl::Exception& e) {
            return e.what();
        }
        return "(printed)";
    }
};

TEST_F(EtiquetasJanela, SelecaoPorProdutoEPorCompra) {
    LayoutGrafico(9150);
    // A purchase left by an earlier run is removed first, items before the purchase they belong
    // to, as the same number is inserted again.
    Executar(*bd, {"delete from ITCOMPRA where NUMPEDIDO = 957501", "delete from COMPRAS where NUMPEDIDO = 957501",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA) values (957501, 'CP', "
                   "7001, '2026-12-01', '2026-12-01')"});
    // ET-2 comes in two items, 1.4 + 1.2 = 2.6, which rounds to 3. Rounding each item before
    // adding would give 1 + 1 = 2, so the numbers tell the two ways apart.
    for (auto [item, produto, quant] : {std::tuple{1, "ET-2", "1.4"}, {2, "ET-2", "1.2"}, {3, "ET-1", "1"}})
        Executar(*bd, {rtl::Format("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, "
                                   "VALORTOTAL, VALOR_CONTABIL) values (957501, %d, '%s', %s, 'UN', 1, 1, 1)",
                                   {item, std::string(produto), std::string(quant)})});
    TFormSEEtiqProdutos* f = Selecao();
    ASSERT_NE(f, nullptr);
    auto& lista = f->cdsEtiquetas;
    EXPECT_EQ(f->edLinha->Text(), "1");
    EXPECT_EQ(f->frameEtiqueta->GetEtiqueta(), 0);

    // The three refusals also fix the order of the checks: the layout is asked for first, and the
    // preview of a graphic layout is refused before the empty list is noticed.
    EXPECT_EQ(Recusa(*f, f->BtImprimir), "Selecione a etiqueta para impressão");
    f->frameEtiqueta->SetEtiqueta(9150);
    EXPECT_EQ(Recusa(*f, f->BtImprimir), "Nenhum registro selecionado");
    EXPECT_EQ(Recusa(*f, f->BtVisualizar), "Visualização não disponível para este formato");

    // By product: the quantity typed is added to the product's row.
    f->frameProduto->SetProduto("ET-1");
    f->edQuantidade->SetText("2");
    f->btAdicionar->Click();
    EXPECT_EQ(f->frameProduto->GetProduto(), "");
    EXPECT_EQ(f->edQuantidade->Text(), "1");
    f->frameProduto->SetProduto("ET-1");
    // The box went back to 1 after the first addition, so this one adds 1 to the 2 already there
    // and the row ends at 3.
    f->btAdicionar->Click();
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName("QUANTIDADE")->AsInteger(), 3);
    // By purchase: each product's sum, rounded.
    f->rgTipo->SetItemIndex(1);
    EXPECT_FALSE(f->pnProduto->Visible());
    // Typed as no purchase's number, it is refused naming the box, not taken
    // as none; nothing is added.
    f->edCompra->SetFocus();
    ui::TypeText(f->edCompra, "957.501");
    try {
        f->btAdicionar->Click();
        ADD_FAILURE() << "957.501 read";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'957.501' não é um valor válido para o campo 'Compra/entrada'");
    }
    EXPECT_EQ(lista.RecordCount(), 1);
    f->edCompra->SetText("957501");
    f->btAdicionar->Click();
    EXPECT_EQ(f->edCompra->Text(), "");
    // A typed 0 is taken as no purchase: it raises nothing and adds no row, so the count below is
    // still that of the purchase before it.
    f->edCompra->SetText("0");
    f->btAdicionar->Click();
    ASSERT_EQ(lista.RecordCount(), 2);
    ASSERT_TRUE(lista.Locate("CODIGO", rtl::Variant("ET-1")));
    // 3 added by product and 1 from the purchase: both ways of adding feed the same row.
    EXPECT_EQ(lista.FieldByName("QUANTIDADE")->AsInteger(), 4);
    ASSERT_TRUE(lista.Locate("CODIGO", rtl::Variant("ET-2")));
    EXPECT_EQ(lista.FieldByName("QUANTIDADE")->AsInteger(), 3) << "2.6 rounded";
    // Typed in the grid: an unknown code is refused, a known one is described.
    lista.Append();
    try {
        lista.FieldByName("CODIGO")->SetAsString("NAO-HA");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Código 'NAO-HA' não encontrado");
    }
    // The refused code left the new row open for editing, so another can be typed in the same row.
    // Setting the code is what fetches the description.
    lista.FieldByName("CODIGO")->SetAsString("ET-2");
    EXPECT_EQ(lista.FieldByName("DESCRICAO")->AsString(), "ETIQUETA DOIS");
    // Rows typed in the grid are not merged with an existing one, so the list now has ET-2 twice,
    // with 3 and with 2.
    lista.FieldByName("QUANTIDADE")->SetAsInteger(2);
    lista.Post();

    f->frameObservacoes->mmMemo->SetText("Natal");
    f->VisualizaImprime(f->BtImprimir);
    // The row typed twice counts once, with its first quantity.
    EXPECT_EQ(Rotulos(), std::vector<std::string>({"1,1:Cód. ET-1 1,2:Cód. ET-1 2,1:Cód. ET-1 2,2:Cód. ET-1",
                                                   "1,1:Cód. ET-2 1,2:Cód. ET-2 2,1:Cód. ET-2"}));
    EXPECT_TRUE(lista.IsEmpty()) << "the list is emptied after the print";
    EXPECT_TRUE(f->BtImprimir->Enabled());
    EXPECT_EQ(f->rgTipo->ItemIndex(), 0);
    EXPECT_EQ(f->frameEtiqueta->GetEtiqueta(), 9150) << "the layout is kept as the default";
    EXPECT_EQ(f->frameObservacoes->mmMemo->Text(), "Natal");

    // A failing print empties the list all the same.
    Executar(*bd, {"delete from ETIQ_CAMPOS where CODIGO = 9150"});
    f->frameProduto->SetProduto("ET-1");
    f->btAdicionar->Click();
    EXPECT_EQ(Recusa(*f, f->BtImprimir),
              "Nenhum campo selecionado para imprimir.\rVerifique a configuração da etiqueta");
    EXPECT_TRUE(lista.IsEmpty());
    EXPECT_TRUE(f->BtImprimir->Enabled());
}

#ifdef QUARV_TESTE_QT
// Shows the windows with the Qt backend and saves pictures of them. The menu entry is registered
// here with its own factory, so each opening gets a new data module.
TEST_F(EtiquetasJanela, JanelasNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/produtos");
    RegistrarTela("ConfigurarEtiquetas1", TTela{&typeid(TFormEtiquetas), [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                                    auto* m = ui::New<TDMEtiquetas>(nullptr, bd);
                                                    return ui::New<TFormEtiquetas>(dono, m, true);
                                                }, {}});
    menu->Item("ConfigurarEtiquetas1")->Click();
    auto* f = ui::Screen().FindForm<TFormEtiquetas>();
    ASSERT_NE(f, nullptr);
    // Pending events are handled before controls are read or a picture is taken, so that both see
    // the window as it settles.
    ui::Application().ProcessMessages();
    f->BtNovo->Click();
    f->edDescricao->SetText("TESTE ETQ JANELA");
    ui::Application().ProcessMessages();
    EXPECT_TRUE(f->gbGrafico->Visible());
    EXPECT_TRUE(f->gbCampos->Visible());
    EXPECT_TRUE(f->btAdicionarCampo->Enabled());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormEtiquetas.png"));
    // The answer to the dialog is set up before the call that opens it, because that call does not
    // return until the dialog closes. The answer must therefore end by clicking a button.
    dialogs->ExpectModal("FormNovoCampo", [&](ui::TCustomForm& d) {
        auto& c = static_cast<TFormNovoCampo&>(d);
        EXPECT_GE(c.cbCampo->Items().IndexOf("DESCRICAO"), 0);
        c.cbCampo->SetText("DESCRICAO");
        c.edLinha->SetText("3");
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(c, saida + "/FormNovoCampo.png"));
        c.btnOk->Click();
    });
    f->AdicionarCampo();
    EXPECT_EQ(f->DMEtiquetas()->TBEtiq_Campos.RecordCount(), 1);
    dialogs->ExpectModal("FormNovaImagem", [&](ui::TCustomForm& d) {
        auto& c = static_cast<TFormNovaImagem&>(d);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(c, saida + "/FormNovaImagem.png"));
        c.btnCancelar->Click();
    });
    f->AdicionarImagem();
    EXPECT_EQ(f->DMEtiquetas()->TBEtiq_Campos.RecordCount(), 1) << "cancelled: not added";
    // The text-printer measures when the type changes.
    f->rgTipo->SetItemIndex(1);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(f->gbMatricial->Visible());
    EXPECT_FALSE(f->gbGrafico->Visible());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormEtiquetas-matricial.png"));
    // The layout is given up and not saved, so the selection window opened next does not depend on
    // it.
    f->BtDesistir->Click();

    TFormSEEtiqProdutos* s = Selecao();
    ASSERT_NE(s, nullptr);
    s->frameProduto->SetProduto("ET-1");
    s->btAdicionar->Click();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*s, saida + "/FormSEEtiqProdutos.png"));
}
#endif

}  // namespace
