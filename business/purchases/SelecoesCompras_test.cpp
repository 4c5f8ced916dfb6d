// The purchases' report selections opened through the menu: their
// parameters as tables, their errors, and every purchases template
// previewed to a PDF kept as a sample.
#include "business/purchases/SelecoesCompras.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/DevolucaoFornecedorDados.h"
#include "business/purchases/filtroCompra.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"

using namespace quarv;
using quarv::teste::Executar;

namespace teste_selecoes {

// The text follows the order of the names asked for, not that of the parameters. A name that is
// not among them adds nothing, so a parameter that was lost shows up as a shorter string in the
// comparison.
std::string Tabela(const TParametroArray& p, std::initializer_list<const char*> nomes) {
    std::string s;
    for (const char* n : nomes)
        for (const TParametro& x : p)
            if (x.Nome == n) s += std::string(n) + "=" + x.Valor.AsString() + ";";
    return s;
}

class SelecoesCompras : public teste::TesteProdutos {
protected:
    // The base class goes first, because the lines after it already use its bd. The product is
    // written with "matching (CODIGO)", so a row SC1 left by an earlier run is rewritten instead
    // of breaking the insert.
    void SetUp() override {
        TesteProdutos::SetUp();
        RegistrarBancoPrincipal([b = bd] { return b; });
        Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                       "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO) values ('SC1', 'ALICATE', 1, 'UN', 1, 7001, 5, "
                       "'A', 0) matching (CODIGO)",
                       "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S'"});
        menu = teste::NovoMenuPrincipal([] { RegistrarSelecoesCompras(); });
        DMRelatorio().SetBancoDados(bd);
        DMRelatorio().SetNomeEmpresa("EMPRESA DO TESTE").SetCodEmpresa(1);
    }
    // The log rows are deleted while the connection is still registered and in use. The registered
    // lambda holds its own copy of bd, so it is replaced by an empty one before the base class
    // tears down.
    void TearDown() override {
        Executar(*bd, {"delete from LOG_TABELAS where TABELA in ('COMPRAS', 'DEVOLUCAO_FORNECEDOR')"});
        LimparRegistrosMenu();
        RegistrarBancoPrincipal({});
        TesteProdutos::TearDown();
    }
    template <class T>
    T* Abrir(const char* item) {
        // The form is found by its type after the click, so a menu item that opens nothing gives
        // null. The check here does not stop the test, since the fatal assertions need a function
        // returning void; callers repeat it with ASSERT_NE and free the form themselves.
        menu->Item(item)->Click();
        T* f = ui::Screen().FindForm<T>();
        EXPECT_NE(f, nullptr) << item;
        return f;
    }
    // The template previewed through the action; its PDF kept as a sample,
    // its text returned.
    std::string Previa(const std::string& nome, const std::function<void()>& acao) {
        // The template is imported from the source tree on each call, so the preview shows the XML
        // as it stands there and not a copy stored earlier.
        DMRelatorio().ImportarRelatorio(nome, nome, 0,
                                        std::string(QUARV_SOURCE_DIR) + "/business/purchases/Relatorios/" + nome + ".xml");
        // Stays empty until the modal handler runs, which is how a preview that never opened is
        // told from one that did.
        std::string pdf;
        // The handler has to be in place before the action runs, as the preview is modal and would
        // otherwise wait for a user. A dialog of another type makes the reference cast throw.
        dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
            pdf = pastas->raiz + "/" + nome + ".pdf";
            report::SavePdf(dynamic_cast<report::TFormVisualizaRelatorio&>(f).Relatorio(), pdf);
            f.SetModalResult(ui::mrOk);
        });
        acao();
        if (pdf.empty()) {
            ADD_FAILURE() << nome << ": no preview";
            return {};
        }
        rtl::teste::GuardarAmostraArquivo("compras", nome + ".pdf", pdf);
        // When the conversion fails the text is empty, so a caller looking for a word in it gets
        // npos and its own expectation fails.
        if (os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode != 0) return {};
        return rtl::ReadFileBytes(pdf + ".txt");
    }
    TMenuPrincipal* menu = nullptr;
};

TEST_F(SelecoesCompras, RetentionsPassTheTypeAndItsKind) {
    auto* f = Abrir<TFormSelecaoRetencoesEntrada>("Retenes1");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Retenções na entrada - Seleção");
    struct Caso {
        int item;
        const char* esperado;
    };
    // temTIPO tells how TIPO is to be read: -1 comes with the group "(T", 0 with the group "(C"
    // and 1 with a single type such as DV. The two parameters are compared together because
    // neither is enough alone.
    for (const Caso& c : {Caso{0, "TIPO=(T;temTIPO=-1;"}, Caso{1, "TIPO=(C;temTIPO=0;"},
                          Caso{9, "TIPO=DV;temTIPO=1;"}}) {
        f->cbTipoEntrada->SetItemIndex(c.item);
        EXPECT_EQ(Tabela(f->Parametros(), {"TIPO", "temTIPO"}), c.esperado);
    }
    f->FrameRemetente->SetCodigo(7001);
    f->chkAgruparRemetente->SetChecked(true);
    EXPECT_EQ(Tabela(f->Parametros(), {"REMETENTE", "AGRUPAR_REMETENTE"}), "REMETENTE=7001;AGRUPAR_REMETENTE=1;");
    // A purchase with its retentions reaches the report.
    auto compras = teste::NovoModulo<TDMCompras>(*bd);
    compras->Novo();
    compras->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    compras->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(8870);
    compras->TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
    compras->TabelaDetalhe.Append();
    compras->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("SC1");
    compras->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(10);
    compras->TabelaDetalhe.Post();
    compras->dstRetencao.FieldByName("VALOR_INSS")->SetAsCurrency(rtl::Currency(3));
    compras->GerarParcelas(5, 1, "", "", "COMPRAS", 7001, 30, rtl::EncodeDate(2027, 3, 10));
    ASSERT_TRUE(compras->Gravar());
    // The loop above left the combo on item 9, type DV, so the type is set again before the
    // preview. The 3,00 looked for in the text is the INSS of 3 given to dstRetencao, printed with
    // a decimal comma.
    f->cbTipoEntrada->SetItemIndex(1);
    const std::string texto = Previa("RetencoesEntrada1", [&] { f->BtVisualizar->Click(); });
    EXPECT_NE(texto.find("FORNECEDOR UM"), std::string::npos) << texto;
    EXPECT_NE(texto.find("3,00"), std::string::npos) << texto;
    f->NovaSelecao();
    EXPECT_EQ(f->FrameRemetente->GetCodigo(), 0);
    EXPECT_FALSE(f->chkAgruparRemetente->Checked());
    ui::Free(f);
}

TEST_F(SelecoesCompras, TheHistoryMonthsFollowTheYearChosen) {
    auto* f = Abrir<TFormHistoricoComprasSelecao>("Histricodecompras1");
    ASSERT_NE(f, nullptr);
    // The day is fixed before NovaSelecao, which works out the years and the months from it. With
    // the real date the expected texts would change from month to month.
    f->Hoje = rtl::EncodeDate(2025, 5, 20);
    f->NovaSelecao();
    ASSERT_EQ(f->cbAno->Items()[0], "Últimos 12 meses");
    EXPECT_EQ(f->cbAno->Items()[1], "2025");
    // The entry of the last twelve months plus 100 more, the first of which is the year of Hoje.
    EXPECT_EQ(f->cbAno->Items().Count(), 101);
    auto meses = [&] {
        const std::vector<std::string> m = f->Meses();
        return m.front() + ".." + m.back() + " " + f->edMesInicial->Text() + "-" + f->edMesFinal->Text();
    };
    // The range ends in the month of Hoje and counts it: from May 2025 eleven months back is June
    // 2024, which gives twelve columns.
    EXPECT_EQ(meses(), "202406..202505 06/2024-05/2025");
    EXPECT_TRUE(f->edMesInicial->ReadOnly());
    // Setting the combo from code is followed by an explicit AtualizarMeses, which moves the
    // months to January to December of the year chosen.
    f->cbAno->SetItemIndex(f->cbAno->Items().IndexOf("2023"));
    f->AtualizarMeses();
    EXPECT_EQ(meses(), "202301..202312 01/2023-12/2023");
    EXPECT_EQ(Tabela(f->Parametros(), {"ANO", "MES1", "MES12", "ORDENACAO", "MOSTRAR_INATIVOS", "MOSTRAR_SEM_MOVIMENTO"}),
              "ANO=2023;MES1=202301;MES12=202312;ORDENACAO=0;MOSTRAR_INATIVOS=1;MOSTRAR_SEM_MOVIMENTO=0;");
    // The listing of the suppliers' purchases.
    EXPECT_NE(Previa("HistoricoCompras1", [&] { f->BtVisualizar->Click(); }).find("Histórico de compras"),
              std::string::npos);
    // The statement: "Personalizado" opens the months; a supplier is needed.
    f->rgRelatorio->SetItemIndex(1);
    // Nothing is called between the choice of the statement and these checks, so the radio group
    // itself has to bring the form up to date when its index is set.
    EXPECT_FALSE(f->rgOrdenacao->Visible());
    EXPECT_EQ(f->cbAno->Items()[1], "Personalizado");
    f->cbAno->SetItemIndex(1);
    f->AtualizarMeses();
    EXPECT_FALSE(f->edMesInicial->ReadOnly());
    // No single year is chosen, so ANO is 0. The columns start again at 202406, the twelve months
    // up to Hoje, although 2023 was the last year picked.
    EXPECT_EQ(Tabela(f->Parametros(), {"ANO", "MES1"}), "ANO=0;MES1=202406;");
    try {
        // The method is called directly so that its exception reaches this test. Afterwards the
        // button must be enabled, or the user could not try again once the supplier is given.
        f->VisualizaImprime(f->BtVisualizar);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Informe o fornecedor");
    }
    EXPECT_TRUE(f->BtVisualizar->Enabled());
    f->FrameFornecedor->SetCodigo(7001);
    EXPECT_NE(Previa("HistoricoCompras2", [&] { f->BtVisualizar->Click(); }).find("Período: 06/2024 a 05/2025"),
              std::string::npos);
    ui::Free(f);
}

TEST_F(SelecoesCompras, OrdersByProductTakeOnlyPurchaseOrders) {
    auto compras = teste::NovoModulo<TDMCompras>(*bd);
    compras->Novo();
    compras->TabelaPrincipal.FieldByName("TIPO")->SetAsString("PC");
    compras->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    compras->TabelaDetalhe.Append();
    compras->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("SC1");
    compras->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(4);
    compras->TabelaDetalhe.Post();
    ASSERT_TRUE(compras->Gravar());
    // The number is read after the order is saved, and the selection below finds the order in the
    // database by it.
    const int pedido = compras->TabelaPrincipal.FieldByName("NUMPEDIDO")->AsInteger();
    // The order's own printouts.
    EXPECT_NE(Previa("PedCompra1", [&] { compras->ImprimirPedidoCompra(); }).find("ALICATE"), std::string::npos);

    auto* f = Abrir<TFormPedCompraProdutoSelecao>("Pedidosporproduto1");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->grdPedidos->RowCount(), 2) << "a header and one empty row";
    f->AdicionarPedido();   // no number: nothing
    EXPECT_TRUE(f->Pedidos.empty());
    f->FramePedido->SetNumero(9999999);
    try {
        f->AdicionarPedido();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Pedido de compra não localizado");
    }
    f->FramePedido->SetNumero(pedido);
    f->AdicionarPedido();
    ASSERT_EQ(f->Pedidos.size(), 1u);
    EXPECT_EQ(f->grdPedidos->Cells(3, 1), "FORNECEDOR UM");
    EXPECT_EQ(f->FramePedido->GetNumero(), 0);
    // The same order a second time is refused with an exception and the list keeps its single
    // entry, so LISTA_PEDIDOS cannot repeat a number.
    f->FramePedido->SetNumero(pedido);
    EXPECT_THROW(f->AdicionarPedido(), rtl::Exception);
    EXPECT_EQ(f->Pedidos.size(), 1u);
    // The second code matches no product made here and carries a quote. The codes travel joined by
    // a line break as one value, "SC1", break, "X'2", and the preview below must still run with
    // them and list the ALICATE.
    f->Produtos = {"SC1", "X'2"};
    f->cbSituacao->SetItemIndex(1);
    EXPECT_EQ(Tabela(f->Parametros(), {"LISTA_PRODUTOS", "LISTA_PEDIDOS", "SITUACAO_PEDIDO", "TIPO_RELATORIO"}),
              "LISTA_PRODUTOS=SC1\nX'2;LISTA_PEDIDOS=" + std::to_string(pedido) +
                  ";SITUACAO_PEDIDO=1;TIPO_RELATORIO=-1;")
        << "lists as values, a quote only text";
    EXPECT_NE(Previa("ListagemPedCompra2", [&] { f->BtVisualizar->Click(); }).find("ALICATE"), std::string::npos);
    // Row 0 of the grid is the header, so the first order sits in row 1. RemoverPedido works on
    // the selected row.
    f->grdPedidos->SetRow(1);
    f->RemoverPedido();
    EXPECT_TRUE(f->Pedidos.empty());
    ui::Free(f);
}

// The entry listing and the return statement.
TEST_F(SelecoesCompras, TheEntryAndReturnPrintouts) {
    auto compras = teste::NovoModulo<TDMCompras>(*bd);
    compras->Novo();
    compras->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    compras->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(8871);
    compras->TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
    compras->TabelaDetalhe.Append();
    compras->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("SC1");
    compras->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(2);
    compras->TabelaDetalhe.Post();
    compras->GerarParcelas(5, 1, "", "", "COMPRAS", 7001, 30, rtl::EncodeDate(2027, 3, 10));
    ASSERT_TRUE(compras->Gravar());
    EXPECT_NE(Previa("ListagemEntrada1", [&] { compras->ImprimirListagem(); }).find("ALICATE"), std::string::npos);
    // The return is made only after the purchase of 2 units is saved, and gives back 1 of the same
    // product to the same supplier.
    auto devolucao = teste::NovoModulo<TDMDevolucaoFornecedor>(*bd);
    devolucao->Novo();
    devolucao->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    devolucao->TabelaDetalhe.Append();
    devolucao->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("SC1");
    devolucao->TabelaDetalhe.FieldByName("QUANTIDADE")->SetAsFloat(1);
    devolucao->TabelaDetalhe.Post();
    ASSERT_TRUE(devolucao->Gravar());
    EXPECT_NE(Previa("DevolucaoFornecedor1", [&] { devolucao->ImprimirDemonstrativo(); }).find("ALICATE"),
              std::string::npos);
}

}  // namespace teste_selecoes
