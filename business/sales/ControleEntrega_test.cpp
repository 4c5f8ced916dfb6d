// The "Controle de Entrega" of a delivery: the text page (its continuation
// marks, page header, observations and signature lines), the receipt
// printer's lines, and the items as the delivery's rows read them, grouped
// by order or summed over the orders.
#include "business/sales/ControleEntrega.h"

#include <gtest/gtest.h>

#include "business/sales/PreviaTeste.h"
#include "business/sales/VendasTeste.h"
#include "common/Parametro.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

TEmpresaControleEntrega EmpresaEntrega() {
    TEmpresaControleEntrega e;
    e.Nome = "MATERIAIS SOL";
    e.RazaoSocial = "MATERIAIS SOL LTDA";
    e.CNPJCPF = "12.345.678/0001-90";
    e.InscricaoEstadual = "13.123.456-7";
    e.Logradouro = "AV. BRASIL";
    e.Numero = "1000";
    e.Bairro = "CENTRO";
    e.CEP = "78000-100";
    e.Cidade = "CUIABÁ";
    e.UF = "MT";
    e.Endereco = "AV. BRASIL, 1000 - CENTRO";
    e.Telefone = "6530000000";
    return e;
}

// Delivery 12: three orders of five items each (a product name longer than
// its column, a quantity with decimals and thousands) and two observation
// lines, the first longer than a line.
TDadosControleEntrega Entrega12() {
    TDadosControleEntrega d;
    d.Encontrado = true;
    d.ID = 12;
    d.Emissao = rtl::EncodeDate(2026, 12, 17) + rtl::EncodeTime(9, 30, 0, 0);
    d.Destinatario = 201;
    d.NomeDestinatario = "CLIENTE CARLOS";
    d.CPFCNPJ = "12345678909";
    d.Telefone = "65999887766";
    d.Endereco = "RUA DAS FLORES, 10";
    d.Bairro = "CENTRO";
    d.CEP = "76800-000";
    d.Cidade = "PORTO VELHO";
    d.UF = "RO";
    d.Observacoes = "Entregar pelo portão dos fundos; o cliente avisa o vigia da chegada do caminhão e confere "
                    "as peças\r\nLigar antes";
    for (int p = 0; p < 3; ++p)
        for (int i = 1; i <= 5; ++i) {
            TItemControleEntrega it;
            it.Pedido = 9101 + p;
            it.Item = i;
            it.DataVenda = rtl::EncodeDate(2026, 12, 10 + p);
            it.Funcionario = 101;
            it.NomeVendedor = "VENDEDORA ANA MARIA DE SOUZA";
            it.Produto = "P" + std::to_string(p * 5 + i);
            it.Descricao = i == 1 ? "CIMENTO PORTLAND CP II 50KG SACO REFORÇADO EXTRA FORTE" : "AREIA MÉDIA";
            it.Quantidade = i == 2 ? 1234.5 : i;
            it.Unidade = i == 3 ? "SACO" : "UN";
            d.Itens.push_back(it);
        }
    return d;
}

std::vector<std::string> LinhasPagina(const std::string& pagina) {
    std::vector<std::string> r;
    size_t ini = 0;
    for (size_t fim; (fim = pagina.find('\n', ini)) != std::string::npos; ini = fim + 1)
        r.push_back(pagina.substr(ini, fim - ini));
    if (ini < pagina.size()) r.push_back(pagina.substr(ini));
    return r;
}

std::vector<std::string> PaginasTexto(const std::string& texto) {
    std::vector<std::string> r;
    size_t ini = 0;
    for (size_t fim; (fim = texto.find('\f', ini)) != std::string::npos; ini = fim + 1)
        r.push_back(texto.substr(ini, fim - ini));
    r.push_back(texto.substr(ini));
    return r;
}

}  // namespace

// Past line 30 the page is continued on a new one headed by the delivery and
// the page number; the order headers never leave an item alone on the next
// page; every line (the compressed order headers aside) is 80 wide and no
// page runs past its 33 lines; the signature closes the last page.
TEST(ControleEntregaTexto, PaginasComContinuacaoEAssinatura) {
    const TPaginasTexto pg = MontarControleEntregaMatricial(Entrega12(), EmpresaEntrega());
    const std::string texto = pg.Texto();
    rtl::teste::GuardarAmostra("entregas", "controle-entrega-12.txt", texto);
    rtl::teste::GuardarAmostra("entregas", "controle-entrega-12.prn", pg.DadosImpressora());
    EXPECT_EQ(texto, rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) +
                                        "/business/sales/testdata/controle-entrega-12.txt"));
    const std::vector<std::string> paginas = PaginasTexto(texto);
    ASSERT_EQ(paginas.size(), 2u);
    for (const std::string& p : paginas) {
        const std::vector<std::string> linhas = LinhasPagina(p);
        EXPECT_LE(linhas.size(), 33u);
        for (const std::string& l : linhas) {
            if (l.find("Pedido nº") == std::string::npos) {
                EXPECT_LE(rtl::Length(l), 80) << l;
            }
        }
    }
    const std::vector<std::string> p1 = LinhasPagina(paginas[0]), p2 = LinhasPagina(paginas[1]);
    EXPECT_EQ(p1[8], "|" + std::string(34, ' ') + "Nº 0000012" + std::string(34, ' ') + "|");
    EXPECT_EQ(rtl::Trim(p1[30]), "| >>>                                                                          |");
    EXPECT_EQ(rtl::Trim(p1[31]), "| >>> continua                                                                 |");
    EXPECT_EQ(p2[0], "| CONTROLE DE ENTREGA - Nº 0000012 - FOLHA: 002" + std::string(32, ' ') + "|");
    ASSERT_EQ(p2.size(), 33u);
    EXPECT_EQ(p2[31], "___/___/____  ___:___ __________________________________________________________");
    EXPECT_NE(paginas[1].find("Ligar antes"), std::string::npos);
    // No accents reach the printer.
    EXPECT_EQ(pg.DadosImpressora().find("Ã"), std::string::npos);
}

TEST(ControleEntregaTexto, MiniImpressora) {
    const std::vector<std::string> l = LinhasControleEntregaMiniImpressora(Entrega12(), EmpresaEntrega(), 64);
    std::string tudo;
    for (const std::string& s : l) tudo += s + "\n";
    rtl::teste::GuardarAmostra("entregas", "controle-entrega-12-mini.txt", tudo);
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l.front(), "</zera></ce></logo>");
    EXPECT_EQ(l.back(), "</corte_parcial>");
    EXPECT_NE(tudo.find("CNPJ: 12.345.678/0001-90 IE: 13.123.456-7\n"), std::string::npos);
    EXPECT_NE(tudo.find("<n>Nº 0000012</n>"), std::string::npos);
    EXPECT_NE(tudo.find("Pedido nº: 0009103\n"), std::string::npos);
    EXPECT_NE(tudo.find("</fn><ae><c>P2               1.234,5 UN  AREIA MÉDIA</c>"), std::string::npos) << tudo;
    EXPECT_NE(tudo.find("</fn><n><c>Entrega:</n> ___/___/_____ ___:___ " + std::string(33, '_') + "</c>"),
              std::string::npos);
}

// Stored delivery 12 of client 201: 3 and 4 P2 of orders 9103 and 9104.
static void Entrega12Gravada(db::TIBDatabase& bd) {
    Executar(bd, {"delete from ITEM_ENTREGA", "delete from ENTREGA", "delete from VENDAS"});
    for (int n : {9103, 9104}) {
        const std::string s = std::to_string(n);
        Executar(bd, {"insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA) values (1, " + s +
                          ", 'V', current_date, 201, 101, 1)",
                      "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                      "VALORTOTAL) values (" + s + ", 1, 'P2', 4, 'UN', 1, 1, 4)"});
    }
    Executar(bd, {"insert into ENTREGA (ID, SITUACAO, DESTINATARIO, OBSERVACOES) values (12, 0, 201, 'Ligar antes')",
                  "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values "
                  "(12, 9103, 1, 3, 'UN', 1)",
                  "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values "
                  "(12, 9104, 1, 4, 'UN', 1)"});
}

// The rows of a stored delivery: grouped by order each order item keeps its
// line; not grouped, one product's quantities of two orders add up. The
// layout setting chooses the output; 4 prints nothing.
TEST(ControleEntregaTexto, DaEntregaGravadaPelaConfiguracao) {
    db::TIBDatabase& bd = teste::BaseVendas();
    Entrega12Gravada(bd);
    const TDadosControleEntrega agrupada = LerDadosControleEntrega(12, true, &bd);
    ASSERT_TRUE(agrupada.Encontrado);
    EXPECT_EQ(agrupada.NomeDestinatario, "CLIENTE CARLOS");
    ASSERT_EQ(agrupada.Itens.size(), 2u);
    EXPECT_EQ(agrupada.Itens[0].Pedido, 9103);
    EXPECT_EQ(agrupada.Itens[1].Quantidade, 4);
    EXPECT_FALSE(agrupada.Itens[0].NomeVendedor.empty());
    const TDadosControleEntrega somada = LerDadosControleEntrega(12, false, &bd);
    ASSERT_EQ(somada.Itens.size(), 1u);
    EXPECT_EQ(somada.Itens[0].Quantidade, 7);
    EXPECT_EQ(somada.Itens[0].Pedido, 0);
    EXPECT_FALSE(LerDadosControleEntrega(13, false, &bd).Encontrado);

    std::string titulo;
    std::vector<std::string> mini;
    RegistrarSaidaTexto({[&](const TPaginasTexto& p, const std::string& t, const std::string&) {
                             titulo = t;
                             EXPECT_NE(p.Texto().find("Ligar antes"), std::string::npos);
                         },
                         {}});
    RegistrarSaidaMiniImpressora({[&](const std::vector<std::string>& l, int) { mini = l; }});
    auto layout = [&](const char* v) {
        GravarConfiguracao("entregas.layout_impressao", TipoConfigTexto, rtl::Variant(std::string(v)), &bd);
        ImprimirControleEntrega(12, &bd);
    };
    layout("4");
    EXPECT_TRUE(titulo.empty());
    EXPECT_TRUE(mini.empty());
    layout("1");
    EXPECT_EQ(titulo, "Controle de Entrega - 000012");
    layout("3");
    ASSERT_FALSE(mini.empty());
    EXPECT_EQ(mini.back(), "</corte_parcial>");
    RegistrarSaidaTexto({});
    RegistrarSaidaMiniImpressora({});
    ExcluirConfiguracao("entregas.layout_impressao", &bd);
    Executar(bd, {"delete from ITEM_ENTREGA", "delete from ENTREGA", "delete from VENDAS"});
}

// Layouts 0 and 2: the A4 form and the receipt-roll report of the stored
// delivery, grouped by order or summed, each kept as a PDF sample.
class ControleEntregaGrafico : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
};

TEST_F(ControleEntregaGrafico, FormularioEBobina) {
    db::TIBDatabase& bd = teste::BaseVendas();
    Entrega12Gravada(bd);
    for (const auto& [layout, nome] : {std::pair{"0", "Entregas1"}, std::pair{"2", "Entregas4"}}) {
        SCOPED_TRACE(nome);
        GravarConfiguracao("entregas.layout_impressao", TipoConfigTexto, rtl::Variant(std::string(layout)), &bd);
        for (bool agrupar : {true, false}) {
            GravarConfiguracao("entregas.agrupar_pedido", TipoConfigBooleano, rtl::Variant(agrupar ? 1 : 0), &bd);
            const std::string texto = teste::TextoDaPrevia(*dialogs, bd, pastas.raiz, "entregas", nome,
                                                           [&] { ImprimirControleEntrega(12, &bd); });
            for (const char* esperado : {"CONTROLE DE ENTREGA", "Nº 0000012", "CLIENTE CARLOS", "ARGAMASSA",
                                         "Ligar antes", "Assinatura"})
                EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
            EXPECT_EQ(texto.find("Pedido nº: 0009103") != std::string::npos, agrupar) << texto;
            EXPECT_EQ(texto.find("Pedido nº: 0009104") != std::string::npos, agrupar) << texto;
            // Summed over the orders: one line of 7.
            EXPECT_EQ(texto.find(" 7 ") != std::string::npos || texto.find(" 7\n") != std::string::npos, !agrupar)
                << texto;
        }
    }
    ExcluirConfiguracao("entregas.layout_impressao", &bd);
    ExcluirConfiguracao("entregas.agrupar_pedido", &bd);
    Executar(bd, {"delete from ITEM_ENTREGA", "delete from ENTREGA", "delete from VENDAS"});
}
