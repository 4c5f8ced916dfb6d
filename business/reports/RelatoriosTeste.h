#pragma once
// The fixture of the sales, receivables and fiscal report tests: an ordinary
// master user, the finance database as the main one, the windows opened from
// the main menu, the base template in the store; each printout kept as a
// sample of its area. Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "business/finance/FinanceiroTeste.h"
#include "business/products/ProdutosTeste.h"
#include "business/reports/RelatoriosVendas.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/Relatorios.h"
#include "framework/UnitMSelecRel.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"

namespace quarv::teste {

// The sales reports' own database, with the finance registers: the other
// report tests' months of movements stay out of their totals.
inline db::TIBDatabase& BaseRelatoriosVendas() {
    static db::TIBDatabase bd;
    if (!bd.Connected()) {
        CriarBaseTeste(bd, "relatorios-vendas.fdb");
        Executar(bd, TabelasTeste());
        CadastrosFinanceiro(bd);
    }
    return bd;
}

class TTesteSelecoesRelatorio : public TTesteModelosFinanceiro {
protected:
    explicit TTesteSelecoesRelatorio(std::string area) : area_(std::move(area)) {}
    db::TIBDatabase& Banco() override { return BaseRelatoriosVendas(); }
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        antes_ = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        bd = &Banco();
        RegistrarBancoPrincipal([this] { return bd; });
        RegistrarRelatoriosPadrao();
        CopiarModelos("framework/Relatorios", {"RelatorioBase"});
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        Usuario = antes_;
        TTesteModelosFinanceiro::TearDown();
    }
    // Our templates put in the store with the base.
    void Modelos(std::initializer_list<const char*> nomes) {
        CopiarModelos("business/reports/Relatorios", nomes);
        EXPECT_EQ(ImportarRelatoriosPasta(bd), static_cast<int>(nomes.size()) + 1);
    }
    template <class F>
    F* PeloMenu(const char* item, const char* titulo) {
        if (!menu_) menu_ = NovoMenuPrincipal([] { RegistrarRelatoriosVendas(); });
        menu_->Item(item)->Click();
        F* f = ui::Screen().FindForm<F>();
        EXPECT_NE(f, nullptr) << item;
        if (f) {
            EXPECT_EQ(f->Caption(), titulo);
        }
        return f;
    }
    // Printed, its PDF kept; the text without blanks.
    std::string Imprimir(TFormMSelecRel& f, const std::string& amostra) {
        const size_t n = spooler.trabalhos.size();
        f.BtImprimir->Click();
        ultimoPdf.clear();
        EXPECT_EQ(spooler.trabalhos.size(), n + 1) << amostra;
        return ImpressoComoAmostra(area_, amostra);
    }
    // A layout run through its preview, its PDF kept.
    std::string Visualizar(TFormMSelecRel& f, const std::string& amostra) {
        std::string pdf;
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
            janela.Close();
        });
        f.BtVisualizar->Click();
        rtl::teste::GuardarAmostra(area_, amostra + ".pdf", pdf);
        ultimoPdf = pdf;
        return TextoDoPdf(pdf, pasta);
    }
    // The pages of the PDF last previewed or printed, each as text without
    // blanks, as pdftotext reads them.
    std::vector<std::string> PaginasDoUltimo() {
        const std::string pdf = ultimoPdf.empty() ? DMRelatorio().GerarPdf() : ultimoPdf;
        ultimoPdf.clear();
        const std::string arq = pasta + "/paginas.pdf", txt = pasta + "/paginas.txt";
        rtl::WriteFileBytes(arq, pdf);
        EXPECT_EQ(std::system(("pdftotext '" + arq + "' '" + txt + "'").c_str()), 0);
        std::vector<std::string> paginas(1);
        for (char c : rtl::ReadFileBytes(txt)) {
            if (c == '\f') paginas.emplace_back();
            else if (c != ' ' && c != '\n') paginas.back() += c;
        }
        if (paginas.back().empty()) paginas.pop_back();
        return paginas;
    }
    static void Conter(const std::string& texto, std::initializer_list<const char*> partes, const char* caso) {
        for (const char* p : partes) EXPECT_NE(texto.find(p), std::string::npos) << caso << ": " << p << "\n" << texto;
    }

private:
    std::string area_, ultimoPdf;
    TUsuario antes_;
    TMenuPrincipal* menu_ = nullptr;
};

// Sellers 5201 ANA and 5202 BETO; products VV-1 and VV-2 of section 58 and
// supplier 5102 (commission 3 % cash, 4 % term). Sale 91001 (ANA, cash,
// 05/03): VV-1 2 x 100 at 5 % (above) and VV-2 1 x 100 at 2 %; one VV-1
// returned on 10/03. Sale 91002 (BETO, 30 days, 20/03): VV-2 1.5 x 100 at
// 4 % (equal to the term commission). Sale 91003 (ANA, 02/04): VV-1 0.8 x 100.
inline void VendasDoTeste(db::TIBDatabase& bd) {
    ReferenciasProdutos(bd);
    Executar(bd, {
        "delete from ITTROCA where NUMERO = 91001", "delete from TROCAS where NUMERO = 91001",
        "delete from ITVENDA where NUMERO between 91001 and 91009", "delete from VENDAS where NUMERO between 91001 and 91009",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5101, 'ANTÔNIO DEVEDOR') matching (CODIGO)",
        "update or insert into CLIENTES (CODIGO, LIMITE) values (5101, 0) matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5102, 'BRASA FORNECEDORA') matching (CODIGO)",
        "update or insert into FORNECEDORES (CODIGO) values (5102) matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5201, 'ANA VENDEDORA') matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5202, 'BETO VENDEDOR') matching (CODIGO)",
        "update or insert into FUNCIONARIOS (CODIGO, VENDEDOR) values (5201, 'S') matching (CODIGO)",
        "update or insert into FUNCIONARIOS (CODIGO, VENDEDOR) values (5202, 'S') matching (CODIGO)",
        "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (91, 'A VISTA', 'V') matching (CODIGO)",
        "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (92, '30 DIAS', 'P') matching (CODIGO)",
        "update or insert into SECOES (CODIGO, DESCRICAO) values (58, 'FERRAGENS') matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, COMISSAO, "
        "COMISSAOP) values ('VV-1', 'PARAFUSO', 58, 'UN', 1, 5102, 100, 3, 4) matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, COMISSAO, "
        "COMISSAOP) values ('VV-2', 'PORCA', 58, 'UN', 1, 5102, 100, 3, 4) matching (CODIGO)",
        "update PARAMETROS set TIPOCOMI = 'P' where EMPRESA = 1",
        "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO, TIPOCOM) values "
        "(91001, 'V', '2026-03-05', 5101, 5201, 300, 91, 'P')",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, COMISSAO) "
        "values (91001, 1, 'VV-1', 2, 'UN', 1, 100, 200, 5)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, COMISSAO) "
        "values (91001, 2, 'VV-2', 1, 'UN', 1, 100, 100, 2)",
        "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO, TIPOCOM) values "
        "(91002, 'V', '2026-03-20', 5101, 5202, 150, 92, 'P')",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, COMISSAO) "
        "values (91002, 1, 'VV-2', 1.5, 'UN', 1, 100, 150, 4)",
        "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO, TIPOCOM) values "
        "(91003, 'V', '2026-04-02', 5101, 5201, 80, 91, 'P')",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, COMISSAO) "
        "values (91003, 1, 'VV-1', 0.8, 'UN', 1, 100, 80, 9)",
        "insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, VALORTOTAL, TOTALCOMISSAO, PEDIDO) values "
        "(91001, '2026-03-10', 5101, 5201, 100, 0, 91001)",
        "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (91001, 91001, 1, 1, 'UN', 1)"});
}

// The report fixture with the sales above.
class TTesteRelatoriosVendas : public TTesteSelecoesRelatorio {
protected:
    explicit TTesteRelatoriosVendas(std::string area = "relatorios/vendas") : TTesteSelecoesRelatorio(std::move(area)) {}
    void SetUp() override {
        TTesteSelecoesRelatorio::SetUp();
        VendasDoTeste(*bd);
    }
    void TearDown() override {
        Executar(*bd, {"update PARAMETROS set TIPOCOMI = 'F' where EMPRESA = 1"});
        TTesteSelecoesRelatorio::TearDown();
    }
    static void Periodo(TframeFiltroDataIniFin& f, int mesIni, int diaIni, int mesFin, int diaFin) {
        f.SetDataInicial(rtl::EncodeDate(2026, mesIni, diaIni));
        f.SetDataFinal(rtl::EncodeDate(2026, mesFin, diaFin));
    }
};

}  // namespace quarv::teste
