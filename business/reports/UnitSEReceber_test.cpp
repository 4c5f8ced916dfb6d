// The receivables report opened from the menu over open titles of three
// debtors: the charges the template asks of the lent functions, the
// groupings and summary form, the relationship filter and a bad date; and
// the functions themselves against the receivable routines.
#include "business/reports/UnitSEReceber.h"

#include <gtest/gtest.h>

#include <ctime>

#include "business/reports/RelatoriosTeste.h"
#include "business/finance/ServicosFinanceiro.h"
#include "business/reports/RelatoriosVendas.h"
#include "common/EncargosReceber.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

rtl::Variant C(double v) { return rtl::Variant(rtl::Currency::FromDouble(v)); }
rtl::Variant D(int a, int m, int d) { return rtl::Variant::FromDate(rtl::EncodeDate(a, m, d)); }

// Today in São Paulo (UTC-3, the company's state), from the system clock
// alone: what the position date is by default on any station or server.
int DiaEmSaoPaulo() {
    const std::time_t t = std::time(nullptr) - 3 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return static_cast<int>(rtl::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
}

// Each function by its template name answers what the routine gives.
TEST(FuncoesReceber, IguaisAsRotinasDoReceber) {
    const rtl::TDateTime venc = rtl::EncodeDate(2026, 5, 10);
    const auto money = [](double v) { return rtl::Currency::FromDouble(v); };
    struct Caso {
        const char* nome;
        std::vector<rtl::Variant> args;
        rtl::Currency esperado;
        const char* porque;
    } const casos[] = {
        {"CalcularMulta", {C(100), C(100), D(2026, 5, 10), D(2026, 5, 10), rtl::Variant(2.0), rtl::Variant(0), C(0)},
         CalcularMulta(0, money(100), money(100), venc, venc, 2, money(0)), "due today: no fine"},
        {"CALCULARMULTA", {C(100), C(100), D(2026, 5, 10), D(2026, 5, 11), rtl::Variant(2.0), rtl::Variant(0), C(0)},
         money(2), "a day late: the fine on the face value"},
        {"calcularmulta", {C(100), C(0), D(2026, 5, 10), D(2026, 6, 11), rtl::Variant(2.0), rtl::Variant(0), C(0)},
         money(0), "paid down to 0: no fine"},
        {"CalcularJuros", {C(100), D(2026, 5, 11), D(2026, 5, 10), rtl::Variant::FromDate(0), rtl::Variant(3.0), rtl::Variant(0)},
         money(0.10), "one day of 3 % a month"},
        {"CalcularJuros", {C(100), D(2026, 5, 30), D(2026, 5, 10), D(2026, 5, 20), rtl::Variant(3.0), rtl::Variant(5)},
         CalcularJuros(5, money(100), rtl::EncodeDate(2026, 5, 30), venc, rtl::EncodeDate(2026, 5, 20), 3),
         "from the receipt after the grace"},
        {"CalcularDesconto", {C(100), D(2026, 3, 31), D(2026, 5, 10), rtl::Variant(3.0), rtl::Variant(true)}, money(4),
         "40 days early at 3 %: 4 %"},
        {"CalcularDesconto", {C(100), D(2026, 3, 31), D(2026, 5, 10), rtl::Variant(3.0), rtl::Variant(false)}, money(0),
         "not granted"},
        {"CalcularValorComissaoCobrador", {C(90), C(0), C(0), C(0), rtl::Variant(10.0), rtl::Variant(true)}, money(10),
         "charged to the debtor: grossed up"},
        {"CalcularValorComissaoCobrador", {C(90), C(0), C(0), C(0), rtl::Variant(10.0), rtl::Variant(false)}, money(9),
         "on the amount"},
        {"CalcularValorDevido",
         {C(100), C(0), C(0), C(0), C(5), C(0), C(0), C(30), C(0), D(2026, 5, 10), rtl::Variant::FromDate(0),
          rtl::Variant(0), rtl::Variant(false), D(2026, 5, 10)},
         money(65), "the promotional discount until the due date"},
        {"CalcularValorDevido",
         {C(100), C(0), C(0), C(0), C(5), C(0), C(0), C(30), C(0), D(2026, 5, 10), rtl::Variant::FromDate(0),
          rtl::Variant(0), rtl::Variant(false), D(2026, 5, 11)},
         money(70), "none after it"},
    };
    for (const Caso& c : casos) {
        const auto r = ExecutarFuncaoReceberRelatorio(c.nome, c.args);
        ASSERT_TRUE(r.has_value()) << c.porque;
        EXPECT_EQ(rtl::Currency::FromDouble(r->AsDouble()), c.esperado) << c.porque;
    }
    EXPECT_FALSE(ExecutarFuncaoReceberRelatorio("CalcularTaxa", {C(1)}).has_value());
    EXPECT_FALSE(ExecutarFuncaoReceberRelatorio("CalcularMulta", {C(1)}).has_value()) << "too few arguments";
}

// Debtors: 5101 a client of the city ALFÂNDEGA (region NORTE), 5102 a
// supplier only, 5103 a client kept out of receivables reports. The
// position date is 20/05/2026.
class RelatorioReceber : public teste::TTesteSelecoesRelatorio {
protected:
    RelatorioReceber() : TTesteSelecoesRelatorio("relatorios/vendas") {}
    void SetUp() override {
        TTesteSelecoesRelatorio::SetUp();
        // The session told the shop's clock, as a program's connection is.
        RegistrarRelogioLojaDaEmpresa();
        AcertarRelogioLoja(*bd);
        Modelos({"Receber1"});
        Executar(*bd, {
            "delete from RECEBIMENTOS", "delete from RECEBER",
            "update or insert into CIDADES (CODIGO, CIDADE, UF) values (9101, 'ALFÂNDEGA', 'MG') matching (CODIGO)",
            "update or insert into ENDERECOS (ID, LOGRADOURO, CEP, CIDADE) values (9101, 'RUA A', '35500-000', 9101) "
            "matching (ID)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO, TELEFONE) values "
            "(5101, 'ANTÔNIO DEVEDOR', 9101, '3732221111') matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5102, 'BRASA FORNECEDORA') matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (5103, 'CLIENTE OCULTO') matching (CODIGO)",
            "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE, REGIAO, NCONTAREC) values (5101, 1, 0, 'NORTE', 'N') "
            "matching (CODIGO)",
            "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE, NCONTAREC) values (5103, 1, 0, 'S') matching (CODIGO)",
            "update or insert into FORNECEDORES (CODIGO) values (5102) matching (CODIGO)",
            // Ten days late at 2 % fine and 3 % a month: 100 + 2 + 1.
            "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, TAXAMULTA, "
            "TAXAJUROS, CARENCIA, HISTORICO) values ('RC-1', 5101, '2026-04-10', '2026-04-10', '2026-05-10', 100, 0, 2, "
            "3, 0, 'PARCELA 1')",
            // Due in 40 days: nothing accrues (no early discount granted).
            "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, TAXAMULTA, "
            "TAXAJUROS, CARENCIA, HISTORICO) values ('RC-2', 5101, '2026-04-10', '2026-04-10', '2026-06-29', 50, 0, 2, "
            "3, 0, 'PARCELA 2')",
            // Partly received, due on the position date: 50 due, no charges.
            "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, "
            "TAXAMULTA, TAXAJUROS) values ('RC-3', 5102, '2026-05-01', '2026-05-01', '2026-05-20', 80, 0, 2, 3)",
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
            "('RC-3', 1, '2026-05-05', 30, 1, 99999)",
            // Settled, and a hidden client's: never listed.
            "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) values "
            "('RC-4', 5101, '2026-04-01', '2026-05-01', 70, 1)",
            "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) values "
            "('RC-5', 5103, '2026-04-01', '2026-05-01', 90, 0)"});
    }
    void TearDown() override {
        AcertarRelogioLoja(*bd, DataHoraServidor(bd));   // the other tests' session as it was
        Executar(*bd, {"delete from RECEBER"});
        TTesteSelecoesRelatorio::TearDown();
    }
    TFormSEReceber* PeloMenu() { return TTesteSelecoesRelatorio::PeloMenu<TFormSEReceber>("ContasaReceber2", "Contas a receber - Seleção"); }
    std::string Imprimir(TFormSEReceber& f, const std::string& amostra) {
        f.edDataBase->SetData(rtl::EncodeDate(2026, 5, 20));
        return TTesteSelecoesRelatorio::Imprimir(f, amostra);
    }
};

TEST_F(RelatorioReceber, EncargosAgrupamentosERelacionamentos) {
    TFormSEReceber* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Contas a receber - Seleção");
    EXPECT_EQ(f->edDataBase->Data(), DiaEmSaoPaulo());
    EXPECT_EQ(f->rgJurosCare->ItemIndex(), 0);
    EXPECT_FALSE(f->edJuros->Enabled());
    EXPECT_TRUE(f->chkMostrarTituloVinculadoFichaPessoa->Checked());
    for (ui::TCheckBox* c : f->chkRelacionamento) EXPECT_TRUE(c->Checked());

    std::string texto = Imprimir(*f, "Receber1");
    for (const char* esperado : {"Contasareceber", "Posiçãoem:20/05/2026",
                                 "RC-1ANTÔNIODEVEDOR10/05/2026100,003,00103,00",
                                 "RC-2ANTÔNIODEVEDOR29/06/202650,000,0050,00",
                                 "RC-3BRASAFORNECEDORA20/05/202650,000,0050,00",
                                 "TotalGeral-Quant.:3200,003,00203,00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    for (const char* fora : {"RC-4", "RC-5"}) EXPECT_EQ(texto.find(fora), std::string::npos) << fora;
    // The filters return to their defaults after a run.
    EXPECT_EQ(f->edDataBase->Data(), DiaEmSaoPaulo());

    // By debtor: the history column and the debtor's totals; in summary
    // form the totals alone.
    f->chkAgruparDevedor->SetChecked(true);
    EXPECT_TRUE(f->chkSimplificadoDevedor->Enabled());
    texto = Imprimir(*f, "Receber1-devedor");
    for (const char* esperado : {"Devedor:05101-ANTÔNIODEVEDORTelefone:(37)3222-1111", "RC-1PARCELA1",
                                 "Total", "Quant.:2150,003,00153,00", "Quant.:150,000,0050,00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    f->chkAgruparDevedor->SetChecked(true);
    f->chkSimplificadoDevedor->SetChecked(true);
    texto = Imprimir(*f, "Receber1-devedor-simplificado");
    EXPECT_NE(texto.find("Quant.:2150,003,00153,00"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("RC-1"), std::string::npos) << texto;

    // Grouping by due date excludes the seller grouping; by city.
    f->chkAgruparVendedor->SetChecked(true);
    f->chkAgruparVencimento->SetChecked(true);
    EXPECT_FALSE(f->chkAgruparVendedor->Checked());
    f->chkAgruparCidadeRegiao->SetChecked(true);
    texto = Imprimir(*f, "Receber1-vencimento-cidade");
    for (const char* esperado : {"Vencimento:10/05/2026", "Cidade:ALFÂNDEGARegião:NORTE", "Cidade:(semcidade)"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

    // Typed interest without grace: no fine (its rate is 0), ten days at 6 %.
    f->rgJurosCare->SetItemIndex(1);
    f->rgJurosCareClick();
    EXPECT_TRUE(f->edJuros->Enabled());
    f->edJuros->SetText("6,00");
    f->edCarencia->SetText("0");
    texto = Imprimir(*f, "Receber1-juros-digitados");
    EXPECT_NE(texto.find("RC-1ANTÔNIODEVEDOR10/05/2026100,002,00102,00"), std::string::npos) << texto;

    // Only the debtors with no client register: the supplier's title.
    f->MenuRelacionamentoClick(false);
    f->chkRelacionamento[1]->SetChecked(true);
    texto = Imprimir(*f, "Receber1-fornecedores");
    EXPECT_NE(texto.find("RC-3"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("RC-1"), std::string::npos) << texto;
    ui::Free(f);
}

// A past position is the titles as they stood that day: what was received
// after it is still due then, a title settled after it is listed, and one
// issued after it is not.
TEST_F(RelatorioReceber, PosicaoPassadaSemOQueVeioDepois) {
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, "
                   "TAXAMULTA, TAXAJUROS) values ('RC-6', 5102, '2026-04-15', '2026-04-15', '2026-05-15', 60, 0, 0, 0)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, "
                   "TAXAMULTA, TAXAJUROS) values ('RC-7', 5102, '2026-05-21', '2026-05-21', '2026-06-21', 40, 0, 0, 0)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('RC-6', 1, '2026-05-25', 60, 1, 99999)",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('RC-3', 2, '2026-05-22', 20, 1, 99999)"});
    ASSERT_EQ(teste::Valor(*bd, "select SITUACAO from RECEBER where NUMDOC = 'RC-6'"), "1");
    TFormSEReceber* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    const std::string texto = Imprimir(*f, "Receber1-posicao-passada");
    for (const char* esperado : {"RC-3BRASAFORNECEDORA20/05/202650,000,0050,00",
                                 "RC-6BRASAFORNECEDORA15/05/202660,000,0060,00", "TotalGeral-Quant.:4260,003,00263,00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("RC-7"), std::string::npos) << "issued after the position: " << texto;
    ui::Free(f);
}

// A date that cannot be read: its message, nothing printed.
TEST_F(RelatorioReceber, DataInvalidaNaoImprime) {
    TFormSEReceber* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    f->FrameVencimento->edDataINI->SetText("31/02/2026");
    dialogs->ExpectMessage("Data inicial inválida!", ui::mrOk, ui::mtError);
    f->BtImprimir->Click();
    EXPECT_TRUE(spooler.trabalhos.empty());
    ui::Free(f);
}

}  // namespace

#include "common/Parametro.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"

namespace {

// With the old models enabled, the old layout prints the same totals as
// "Receber1" at today's position, by debtor too; choosing it fixes the
// relationship boxes and the position date.
TEST_F(RelatorioReceber, ModeloAntigoComOsMesmosTotais) {
    GravarConfiguracao("relatorios.habilitar_modelos_antigos", TipoConfigBooleano, rtl::Variant(1), bd);
    TFormSEReceber* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->chkUsarModeloAntigo->Visible());
    auto totais = [](const std::string& texto, const std::string& depois) {
        const size_t p = texto.find(depois);
        return p == std::string::npos ? std::string() : texto.substr(p + depois.size(), 22);
    };
    for (bool devedor : {false, true}) {
        SCOPED_TRACE(devedor);
        f->chkAgruparDevedor->SetChecked(devedor);
        f->BtImprimir->Click();
        const std::string modelo = ImpressoComoAmostra("relatorios/vendas", devedor ? "Receber1-hoje-devedor" : "Receber1-hoje");
        f->chkUsarModeloAntigo->SetChecked(true);
        f->chkUsarModeloAntigoClick();
        EXPECT_FALSE(f->gbRelacionamento->Enabled());
        EXPECT_FALSE(f->edDataBase->Enabled());
        f->chkAgruparDevedor->SetChecked(devedor);
        std::string pdf;
        dialogs->ExpectModal("", [&](ui::TCustomForm& janela) {
            pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(janela).Relatorio());
            janela.Close();
        });
        f->BtVisualizar->Click();
        rtl::teste::GuardarAmostra("relatorios/vendas", devedor ? "REReceber-devedor.pdf" : "REReceber.pdf", pdf);
        const std::string antigo = teste::TextoDoPdf(pdf, pasta);
        const std::string esperado = totais(modelo, "TotalGeral-Quant.:3");
        ASSERT_FALSE(esperado.empty()) << modelo;
        EXPECT_NE(antigo.find("ContasaReceber"), std::string::npos) << antigo;
        EXPECT_NE(antigo.find("TotalGeralQuant.:3" + esperado.substr(0, esperado.find("QUARVERP"))), std::string::npos)
            << esperado << "\n" << antigo;
        if (devedor) {
            EXPECT_NE(antigo.find("Devedor:05101-ANTÔNIODEVEDORTelefone:(37)3222-1111"), std::string::npos) << antigo;
            EXPECT_NE(antigo.find("RC-1PARCELA1"), std::string::npos) << antigo;
        }
        // The choice comes back; the next run of the loop starts with the template.
        EXPECT_TRUE(f->chkUsarModeloAntigo->Checked());
        f->chkUsarModeloAntigo->SetChecked(false);
        f->chkUsarModeloAntigoClick();
    }
    GravarConfiguracao("relatorios.habilitar_modelos_antigos", TipoConfigBooleano, rtl::Variant(0), bd);
    ui::Free(f);
}

}  // namespace
