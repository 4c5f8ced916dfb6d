// Client labels opened from the menu: the bound client query (3,000 listed
// clients in three lists, situations, birthdays, recency, classes), text
// labels two a row against their golden pages, the template path with the
// rows handed in, and the input that stops a run.
#include "business/reports/UnitSEEtiqClientes.h"

#include <gtest/gtest.h>

#include "business/products/filtroEtiqueta.h"
#include "business/reports/RelatoriosCadastrosTeste.h"
#include "business/reports/filtroClientes.h"
#include "common/UnitDados.h"
#include "framework/PaginaTexto.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// The codes the query of the filter selects, in its order.
std::vector<int> Selecionados(db::TIBDatabase& bd, const TFiltroEtiquetasClientes& f) {
    // A transaction of its own, begun after the test has written its data, so the query sees those
    // rows.
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBQuery q;
    q.SetDatabase(&bd);
    q.SetTransaction(&tr);
    q.SQL().SetText(MontarSQLClientes(f));
    AtribuirParametrosClientes(f, q);
    q.Open();
    std::vector<int> r;
    for (; !q.Eof(); q.Next()) r.push_back(q.FieldByName("CODIGO")->AsInteger());
    q.Close();
    tr.Commit();
    return r;
}

class EtiquetasClientes : public teste::TTesteRelatoriosCadastros {
protected:
    // The base class goes first, because the statements below need the database it provides.
    void SetUp() override {
        TTesteRelatoriosCadastros::SetUp();
        // Label 7501 prints two to a row on 80 columns: a margin of 2 and two widths of 38. 7502
        // is a graphic label and 7503 a template one. Number 7599 lies in the cleared range and is
        // not inserted, so it can stand for a label that does not exist.
        Executar(*bd, {"delete from ETIQUETAS where CODIGO between 7501 and 7599",
                       "insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (7501, 'CLIENTES 2 POR LINHA', "
                       "'M', 0)",
                       "insert into ETIQ_MAT (CODIGO, ALTETIQ, LARGETIQ, LARGPAG, ME, EPL, TAMFONTE, ESPLIN) values "
                       "(7501, 4, 38, 80, 2, 2, 0, 6)",
                       "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA) values "
                       "(7501, 0, 1, 'NOME_RAZAOSOCIAL', 1, 1)",
                       "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA) values "
                       "(7501, 0, 2, 'ENDERECO', 2, 1)",
                       "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA) values "
                       "(7501, 0, 3, 'CEP', 3, 1)",
                       "insert into ETIQ_CAMPOS (CODIGO, ETIQ, ITEM, CAMPO, LINHA, COLUNA) values "
                       "(7501, 0, 4, 'CIDADE', 3, 12)",
                       "insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (7502, 'GRAFICA', 'G', 0)",
                       "insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (7503, 'MODELO', 'R', 0)",
                       "insert into ETIQ_RELATORIO (CODIGO, NOME_RELATORIO) values (7503, 'EtiquetaClientes1')"});
        // Takes the place of the real output and keeps what would have been shown or printed. The
        // function holds a pointer to this fixture, so it must not stay registered beyond the
        // test.
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& titulo, bool visualizar) {
            paginas = p.Paginas();
            texto = p.Texto();
            titulo_ = titulo;
            visualizou = visualizar;
            relatorioTexto = p.Relatorio(titulo);
        }});
    }
    void TearDown() override {
        // Unregistered before the fixture goes away, as the function would otherwise write into a
        // destroyed object.
        RegistrarSaidaPaginaTexto({});
        TTesteRelatoriosCadastros::TearDown();
    }
    TFormSEEtiqClientes* Abrir() {
        return AbrirPeloMenu<TFormSEEtiqClientes>("Clientes3", "Etiquetas de Clientes - Seleção");
    }
    // These keep the values of the last output, so a test that expects none after an earlier run
    // has to set paginas back to 0 first.
    int paginas = 0;
    std::string texto, titulo_;
    bool visualizou = false;
    report::TPreparedReport relatorioTexto;
};

TEST_F(EtiquetasClientes, TresMilClientesEmTresListas) {
    // 3,500 clients, 3,000 of them listed.
    Executar(*bd, {"execute block as declare i integer = 0; begin "
                   "while (i < 3500) do begin "
                   "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO, TIPO_PESSOA) values "
                   "(20001 + :i, 'CLIENTE ' || (20001 + :i), 7501, 'F'); "
                   "insert into CLIENTES (CODIGO, SITUACAO) values (20001 + :i, 'P'); i = i + 1; end end"});
    TFiltroEtiquetasClientes f;
    // 3,000 codes split into 1499 + 1499 + 2, which covers two full lists and a short last one.
    for (int i = 0; i < 3000; ++i) f.Clientes.push_back(20001 + i);
    const std::string sql = MontarSQLClientes(f);
    const auto pos = sql.find("and (CL.CODIGO in (");
    ASSERT_NE(pos, std::string::npos);
    // The seams between lists: code 1499 ends the first one and 2998, twice 1499, ends the second.
    // No comma may stand before the closing parenthesis.
    EXPECT_NE(sql.find(":CLIENTE_1499)\nor CL.CODIGO in (\n:CLIENTE_1500,"), std::string::npos);
    EXPECT_NE(sql.find(":CLIENTE_2998)\nor CL.CODIGO in (\n:CLIENTE_2999,\n:CLIENTE_3000\n))"), std::string::npos);
    size_t listas = 0;
    // Moves one character past each match so that the next search finds the following list. No
    // product filter is set, so the text counted here comes from the client lists alone.
    for (size_t p = 0; (p = sql.find("CL.CODIGO in (", p)) != std::string::npos; ++p) ++listas;
    EXPECT_EQ(listas, 3u);
    const std::vector<int> r = Selecionados(*bd, f);
    // The 500 clients left off the list must not appear, and none may be lost or doubled at a
    // seam.
    ASSERT_EQ(r.size(), 3000u);
    // The rows come ordered by name, so the ends of the range are looked up rather than read from
    // the first and last row.
    EXPECT_EQ(*std::min_element(r.begin(), r.end()), 20001);
    EXPECT_EQ(*std::max_element(r.begin(), r.end()), 23000);
    Executar(*bd, {"delete from CLIENTES where CODIGO > 20000", "delete from PESSOAS where CODIGO > 20000"});
}

TEST_F(EtiquetasClientes, FiltrosDaConsulta) {
    // Last purchases 5, 100 and 200 days ago for 7501, 7502 and 7503; 7504 and 7505 have none. The
    // recency, period and class cases below rest on these distances.
    Executar(*bd, {"delete from VENDAS where NUMERO between 7501 and 7599",
                   "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
                   "(1, 7501, 'V', current_date - 5, 7501, 7590, 100)",
                   "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
                   "(1, 7502, 'V', current_date - 100, 7502, 7590, 900)",
                   "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
                   "(1, 7503, 'V', current_date - 200, 7503, 7590, 10)"});
    struct Caso {
        const char* nome;
        TFiltroEtiquetasClientes filtro;
        std::vector<int> esperados;
    };
    // Starts from a default filter and changes only what a case names, so each case shows the
    // effect of its own fields.
    auto com = [](auto ajustar) {
        TFiltroEtiquetasClientes f;
        ajustar(f);
        return f;
    };
    // The expected codes are in the order of the query, by name unless the birthday order is asked
    // for. Client 7506 is inactive, so it shows up just where 'I' is listed.
    const Caso casos[] = {
        {"no situation: the inactive left out", {}, {7501, 7502, 7503, 7504, 7505}},
        {"Inativo listed", com([](auto& f) { f.Situacoes = "IV"; }), {7502, 7506}},
        {"a quote in a city is a value", com([](auto& f) { f.Cidade = "X' or '1'='1"; }), {}},
        {"city and district", com([](auto& f) {
             // Both conditions have to hold, so the result is narrower than either the city or the
             // district alone could give.
             f.Cidade = "ARIQUEMES";
             f.Bairro = "JARDIM";
         }), {7502}},
        {"region", com([](auto& f) { f.Regiao = "NORTE"; }), {7503, 7505}},
        {"birthdays 01/03 to 31/03", com([](auto& f) {
             // Bound as "0301" and "0331", and both ends are included.
             f.AnivInicial = "01/03";
             f.AnivFinal = "31/03";
         }), {7501, 7505}},
        {"a day without a month bounds nothing", com([](auto& f) {
             // The start has no month, so its flag is 0 and the end alone counts. That lets in
             // 7503, whose birthday falls before March and who is missing from the case above.
             f.AnivInicial = "10/  ";
             f.AnivFinal = "31/03";
         }), {7501, 7503, 7505}},
        {"ordered by birthday", com([](auto& f) { f.OrdenarAniversario = true; }), {7503, 7501, 7505, 7504, 7502}},
        {"no sale in 30 days", com([](auto& f) { f.DiasUltCompra = 30; }), {7502, 7503, 7504, 7505}},
        {"bought in the weeks around 200 days ago", com([](auto& f) {
             // A window of 20 days around the sale made 200 days ago; the sales at 5 and 100 days
             // fall outside it.
             f.DataCompraInicial = rtl::Date() - 210;
             f.DataCompraFinal = rtl::Date() - 190;
         }), {7503}},
        {"bought from one date on", com([](auto& f) { f.DataCompraInicial = rtl::Date() - 10; }), {7501}},
        {"class A: the biggest buyer of the year", com([](auto& f) { f.Classificacao = "A"; }), {7502}},
        {"class E: no sale in the year", com([](auto& f) { f.Classificacao = "E"; }), {7504, 7505}},
        {"listed", com([](auto& f) { f.Clientes = {7505, 7501}; }), {7501, 7505}},
    };
    // Compares whole vectors, so the order is tested along with the selection: the case listing
    // 7505 before 7501 still expects them by name.
    for (const Caso& c : casos) EXPECT_EQ(Selecionados(*bd, c.filtro), c.esperados) << c.nome;
    Executar(*bd, {"delete from VENDAS where NUMERO between 7501 and 7599"});
}

TEST_F(EtiquetasClientes, DuasPorLinhaCincoClientesTresPaginas) {
    auto* f = Abrir();
    ASSERT_NE(f, nullptr);
    f->frameEtiqueta->SetEtiqueta(7501);
    // Added out of order on purpose: the list keeps the order of entry, while the labels follow
    // the order of the query.
    for (int c : {7505, 7502, 7501, 7504, 7503}) {
        f->frameFiltroClientes->frameFiltroCliente->SetCodigo(c);
        f->frameFiltroClientes->btAddProdutoClick();
    }
    EXPECT_EQ(f->FClientes, (std::vector<int>{7505, 7502, 7501, 7504, 7503}));
    EXPECT_EQ(f->frameFiltroClientes->ListaCliente->Items()[1], "07502 - BRUNO D'ÁVILA");
    // A repeated client stops with its message and leaves the list as it was.
    f->frameFiltroClientes->frameFiltroCliente->SetCodigo(7502);
    // The refusal arrives as an exception, so the failure line after the call is reached only if
    // the repeat was accepted.
    try {
        f->frameFiltroClientes->btAddProdutoClick();
        ADD_FAILURE() << "repeated";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Cliente 07502 - BRUNO D'ÁVILA já está na lista!");
    }
    EXPECT_EQ(f->FClientes.size(), 5u);
    f->frameFiltroClientes->frameFiltroCliente->Limpar();
    EXPECT_THROW(f->frameFiltroClientes->btAddProdutoClick(), rtl::Exception) << "Informe o cliente a adicionar!";
    // Removing one from the middle keeps list and codes in step.
    f->frameFiltroClientes->ListaCliente->SetItemIndex(3);
    f->frameFiltroClientes->btRemProdutoClick();
    EXPECT_EQ(f->FClientes, (std::vector<int>{7505, 7502, 7501, 7503}));
    // Puts the fifth client back, which the page count below needs: five labels at two a row make
    // three pages, against two for four labels.
    f->frameFiltroClientes->frameFiltroCliente->SetCodigo(7504);
    f->frameFiltroClientes->btAddProdutoClick();

    f->BtVisualizar->Click();
    EXPECT_EQ(paginas, 3) << "two labels a row: the last page holds one";
    EXPECT_TRUE(visualizou);
    EXPECT_EQ(titulo_, "Etiquetas de Clientes");
    const std::string golden = rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) +
                                                  "/business/reports/testdata/etiquetas-clientes.txt");
    // Compared character for character, so a shift of one column or a changed line break fails;
    // the text is printed on a mismatch.
    EXPECT_EQ(texto, golden) << texto;
    rtl::teste::GuardarAmostra("relatorios/compras-clientes", "etiquetas-clientes.pdf",
                               report::RenderPdf(relatorioTexto));
    // The window is new again; the label stays the default.
    EXPECT_TRUE(f->FClientes.empty());
    EXPECT_EQ(f->frameEtiqueta->GetEtiqueta(), 7501);
    // The run is over and the button has to be usable again.
    EXPECT_TRUE(f->BtVisualizar->Enabled());
}

TEST_F(EtiquetasClientes, TamanhoDaFonteNaPagina) {
    auto* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Code 2: 17 characters an inch, on the page and in each field.
    Executar(*bd, {"update ETIQ_MAT set TAMFONTE = 2 where CODIGO = 7501"});
    f->frameEtiqueta->SetEtiqueta(7501);
    // Written straight into the list box, as its text is all Filtro() looks at; it becomes the
    // letter 'V'.
    f->ListaSituacao->Items().Add("VIP");
    f->BtVisualizar->Click();
    EXPECT_EQ(paginas, 1);
    ASSERT_FALSE(relatorioTexto.Pages.empty());
    // Guards the loop: without it the test would pass even if the name were on no item and no size
    // were compared.
    bool achou = false;
    for (const auto& p : relatorioTexto.Pages[0].Items)
        if (p.Text.find("BRUNO") != std::string::npos) {
            achou = true;
            // A font of 12 points is taken as 10 characters an inch, so 17 an inch needs 12 × 10 /
            // 17, about 7.06 points.
            EXPECT_NEAR(p.Font.Size, 12.0 * 10 / 17, 0.01) << "17 characters an inch";
        }
    EXPECT_TRUE(achou);
    // Any other code stops the run.
    Executar(*bd, {"update ETIQ_MAT set TAMFONTE = 5 where CODIGO = 7501"});
    // The label is chosen again because a finished run resets the window. "VIP" stays in the list,
    // so the query still finds a client; with no rows the run would end in a message before the
    // size code is read.
    f->frameEtiqueta->SetEtiqueta(7501);
    paginas = 0;
    try {
        f->BtImprimir->Click();
        ADD_FAILURE() << "printed";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Tamanho da fonte inválida");
    }
    // The exception comes before any output, and the assertion after it checks that the button
    // recovers from a failed run as well.
    EXPECT_EQ(paginas, 0);
    EXPECT_TRUE(f->BtImprimir->Enabled());
    Executar(*bd, {"update ETIQ_MAT set TAMFONTE = 0 where CODIGO = 7501"});
    EXPECT_EQ(CPIDoTamanhoFonte(0), 10);
    EXPECT_EQ(CPIDoTamanhoFonte(1), 12);
}

TEST_F(EtiquetasClientes, ModeloComOsClientesEntregues) {
    Modelos({"EtiquetaClientes1"});
    auto* f = Abrir();
    ASSERT_NE(f, nullptr);
    f->frameEtiqueta->SetEtiqueta(7503);
    // Two situations, joined by "or": clients of either one are expected, while Ana Paula, who has
    // neither, must be absent.
    f->ListaSituacao->Items().Add("VIP");
    f->ListaSituacao->Items().Add("Com restrições");
    std::string t = Imprimir(*f, "etiqueta-clientes-modelo");
    // The expected texts are written without blanks, the form in which the text of the finished
    // report is compared.
    Conter(t, {"BRUNOD'ÁVILA", "AV.BRASIL,45", "CARLASOUZA", "76900-000JI-PARANÁ-RO"}, "R");
    EXPECT_EQ(t.find("ANAPAULA"), std::string::npos) << t;
    // The volume label of the catalogue over the same rows.
    CopiarModelos("business/reports/Relatorios", {"EtiquetaVolume1"});
    ImportarRelatoriosPasta(bd);
    Executar(*bd, {"update ETIQ_RELATORIO set NOME_RELATORIO = 'EtiquetaVolume1' where CODIGO = 7503"});
    f->frameEtiqueta->SetEtiqueta(7503);
    // The situations survive a run, so they are cleared here; left in place, they would filter the
    // client listed next as well.
    f->ListaSituacao->Clear();
    f->frameFiltroClientes->frameFiltroCliente->SetCodigo(7505);
    f->frameFiltroClientes->btAddProdutoClick();
    t = Imprimir(*f, "etiqueta-volume");
    Conter(t, {"DESTINATÁRIO", "EDUARDOLIMA", "Clientenº07505"}, "volume");
    // Puts the template name back to the value given in SetUp().
    Executar(*bd, {"update ETIQ_RELATORIO set NOME_RELATORIO = 'EtiquetaClientes1' where CODIGO = 7503"});
}

TEST_F(EtiquetasClientes, EntradaInvalidaNaoRoda) {
    auto* f = Abrir();
    ASSERT_NE(f, nullptr);
    // No label.
    f->frameEtiqueta->SetEtiqueta(7599);
    try {
        f->BtVisualizar->Click();
        ADD_FAILURE() << "ran without a label";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Selecione a etiqueta para impressão");
    }
    EXPECT_EQ(paginas, 0);
    // A graphic label is not printed here.
    f->frameEtiqueta->SetEtiqueta(7502);
    // The expected message is announced before the click, because the dialog opens during it.
    dialogs->ExpectMessage("Formato gráfico não disponível", ui::mrOk);
    f->BtVisualizar->Click();
    // Birthdays that are no dates, and an unreadable purchase date.
    f->frameEtiqueta->SetEtiqueta(7501);
    struct {
        const char *ini, *fin, *msg;
    } const casos[] = {{"31/02", "", "Aniversário inicial inválido!"},
                       {"01/01", "15/13", "Aniversário final inválido!"}};
    for (const auto& c : casos) {
        f->edAnivINI->SetText(c.ini);
        f->edAnivFIN->SetText(c.fin);
        dialogs->ExpectMessage(c.msg, ui::mrOk);
        f->BtVisualizar->Click();
        // Nothing has been output in this test so far, so the count is still at its initial 0.
        EXPECT_EQ(paginas, 0) << c.msg;
    }
    // The same day at both ends selects that single birthday, "0229" to "0229", and one client
    // fits on one page.
    f->edAnivINI->SetText("29/02");
    f->edAnivFIN->SetText("29/02");
    f->BtVisualizar->Click();
    EXPECT_EQ(paginas, 1) << "29/02 is a birthday";
    EXPECT_NE(texto.find("CARLA SOUZA"), std::string::npos) << texto;
    // Situations: none chosen, a repeat.
    dialogs->ExpectMessage("Escolha a situação a adicionar!", ui::mrOk);
    // Nothing is chosen in the box, since the finished run has set it back to no selection.
    f->btnAdicionarSituacaoClick();
    // Index 1 is "Padrão"; it is added once, and the second attempt must leave the count at 1.
    f->CBSituacao->SetItemIndex(1);
    f->btnAdicionarSituacaoClick();
    dialogs->ExpectMessage("Situação Padrão já está na lista!", ui::mrOk);
    f->btnAdicionarSituacaoClick();
    EXPECT_EQ(f->ListaSituacao->Items().Count(), 1);
    // Nobody selected.
    f->edAnivINI->SetText("01/01");
    f->edAnivFIN->SetText("02/01");
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    // The 29/02 run left this at 1, so it is reset to show that an empty selection outputs no
    // page.
    paginas = 0;
    f->BtVisualizar->Click();
    EXPECT_EQ(paginas, 0);
    EXPECT_EQ(f->ListaSituacao->Items().Count(), 1) << "the situations stay after a run";
}

TEST_F(EtiquetasClientes, AdicionarPorAniversario) {
    auto* f = Abrir();
    ASSERT_NE(f, nullptr);
    // The end has only its month, and the missing day is filled with 31: the range runs from
    // "0315" to "0331".
    f->edAnivINI->SetText("15/03");
    f->edAnivFIN->SetText("  /03");
    f->btnAddClientesAnivClick();
    EXPECT_EQ(f->FClientes, (std::vector<int>{7501, 7505})) << "active clients only";
    // Looks for digits only, because the emptied mask may still return its slash and blanks.
    EXPECT_EQ(f->edAnivINI->Text().find_first_of("0123456789"), std::string::npos);
    // Again: the ones listed are skipped without a word.
    f->edAnivINI->SetText("01/02");
    // The wider range, "0201" to "0331", finds the two clients already listed and 7503 as well;
    // only 7503 is appended, at the end.
    f->edAnivFIN->SetText("31/03");
    f->btnAddClientesAnivClick();
    EXPECT_EQ(f->FClientes, (std::vector<int>{7501, 7505, 7503}));
}

}  // namespace
