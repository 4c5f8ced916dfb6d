#pragma once
// The fixture of the sales, receivables and fiscal report tests: an ordinary
// master user, the finance database as the main one, the windows opened from
// the main menu, the base template in the store; each printout kept as a
// sample of its area. Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "business/finance/FinanceiroTeste.h"
#include "business/reports/RelatoriosVendas.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/Relatorios.h"
#include "framework/UnitMSelecRel.h"
#include "framework/SelecaoTeste.h"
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
        return TextoDoPdf(pdf, pasta);
    }
    static void Conter(const std::string& texto, std::initializer_list<const char*> partes, const char* caso) {
        for (const char* p : partes) EXPECT_NE(texto.find(p), std::string::npos) << caso << ": " << p << "\n" << texto;
    }

private:
    std::string area_;
    TUsuario antes_;
    TMenuPrincipal* menu_ = nullptr;
};

}  // namespace quarv::teste
