#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/report/Render.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testing/Digitar.h"
#include "pos/Dados.h"
#include "pos/RelatorioDM.h"
#include "pos/SuprimentoSangria.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

// Operator 7011 at a terminal with a receipt printer.
class CaixaPDV : public ::testing::Test {
protected:
    void SetUp() override {
        (void)Ambiente();
        antes = Usuario;
        Usuario.Codigo = 7011;
        Usuario.Nome = "CAIXA DO BALCAO";
        Usuario.Master = false;
        ExecutarSQL("delete from CAIXA_INDIVIDUAL where RESPONSAVEL = 7011");
        ExecutarSQL("delete from MOVCONTAS where RESPONSAVEL = 7011");
        // What the report booked for them goes too (the clearing is no
        // user's action to be booked).
        ExecutarSQL("delete from CAIXA_OPERADOR_LANCTOS where RESPONSAVEL = 7011");
        virtual_.Iniciar();
        impressora.SetModelo(dev::ppEscPosEpson);
        impressora.Porta = virtual_.NomePorta();
    }
    void TearDown() override {
        Usuario = antes;
        LiberarDMRelatorio();
    }
    TUsuario antes;
    TDialogos dialogos;
    dev::teste::TImpressoraVirtual virtual_{1, 48};
    dev::TREZoPosPrinter impressora;
};

// A withdrawal of 1234,5 with an 80-character description: stored cut,
// its receipt on the receipt printer with both sides of the value line.
TEST_F(CaixaPDV, WithdrawalOnTheReceiptPrinter) {
    pdv::TDMDados dm;
    const std::string descricao = "SANGRIA PARA DEPOSITO NO BANCO DO CAIXA DO BALCAO DA LOJA DO CENTRO DA CIDADE 12";
    ASSERT_EQ(descricao.size(), 80u);
    dm.LancarSangria("", "SANGRIA", "ECF", "", descricao, rtl::Currency::FromDouble(1234.5), Usuario.Codigo);
    EXPECT_EQ(ValorSQL("select char_length(HISTORICO) || '/' || CONTA_DEBITO from MOVCONTAS where RESPONSAVEL = 7011"),
              "65/99999");
    dm.ImprimirSangria(&impressora, rtl::Currency::FromDouble(1234.5), "DINHEIRO", descricao, false);
    ASSERT_TRUE(virtual_.EsperarCupons(1));
    const std::string t = virtual_.Cupons()[0].Texto();
    EXPECT_NE(t.find("(-) Saida do Caixa" + std::string(19, ' ') + "Valor: R$ 1.234,50"), std::string::npos) << t;
    EXPECT_NE(t.find("(=) TOTAL R$" + std::string(35, ' ') + "1.234,50"), std::string::npos) << t;
    EXPECT_NE(t.find("DA CIDADE 12"), std::string::npos) << "the whole description is printed: " << t;
    EXPECT_EQ(t.find("DINHEIRO"), std::string::npos) << "the method is not printed";
    EXPECT_TRUE(virtual_.Cupons()[0].Cortado);
    virtual_.SalvarCupons(rtl::teste::PastaAmostras("pos"), "sangria");
}

// Without a receipt printer (the graphic model) the movement report goes
// plain to the report printer.
TEST_F(CaixaPDV, MovementOnTheGraphicPrinter) {
    pdv::TDMDados dm;
    dm.LancarSuprimento("", "SUPRIMENTO", "ECF", "", "TROCO INICIAL", rtl::Currency(50), Usuario.Codigo);
    std::string texto;
    DMRelatorio().EscolherImpressora = [](report::TPrintJob& j) {
        j.Printer = "GRAFICA";
        return true;
    };
    DMRelatorio().ImprimirPaginas = [&](const report::TPreparedReport& p, const report::TPrintJob&) {
        for (const auto& pg : p.Pages)
            for (const auto& i : pg.Items) texto += i.Text;
        report::SavePdf(p, rtl::teste::PastaAmostras("pos") + "/" + rtl::teste::CasoDeTeste() + "-movimento.pdf");
    };
    dm.ImprimirMovimento(nullptr, 0);
    EXPECT_NE(texto.find("MOVIMENTO DO CAIXA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("OPERADOR: 07011-CAIXA DO BALCAO"), std::string::npos) << texto;
    EXPECT_NE(texto.find("OUTROS CRÉDITOS"), std::string::npos) << texto;
    EXPECT_NE(texto.find("SALDO R$" + std::string(35, ' ') + "50,00"), std::string::npos) << texto;
    EXPECT_EQ(texto.find('<'), std::string::npos) << "no markup on paper";
}

// A day of the operator's cash: a supply of 100,00, two cash sales (50,00
// received with 5,00 of change, 20,00) and a withdrawal of 30,00, printed
// on the receipt printer and, for the graphic model, on the report printer:
// both give the groups and the balance of 135,00.
TEST_F(CaixaPDV, MovementOfADayOnBothPrinters) {
    ExecutarSQL("delete from VENDAS where FUNCIONARIO = 7011");
    pdv::TDMDados dm;
    // The counter's sales of its today (the shop's).
    const std::string hoje = "'" + rtl::FormatDateTime("yyyy-mm-dd", dm.DataAtual()) + "'";
    for (const auto& [numero, recebido, troco] : {std::tuple{97011, "50", "5"}, std::tuple{97012, "20", "0"}}) {
        const std::string n = std::to_string(numero);
        // In one transaction, as the counter records a sale.
        ExecutarSQL("execute block as begin insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, HORA, CLIENTE, FUNCIONARIO, "
                    "EMITIUCUPOM) values (1, " + n + ", 'V', " + hoje +
                    ", current_time, coalesce((select min(CODIGO) from CLIENTES), 0), 7011, 'N'); "
                    "insert into VENDA_AVISTA (NUMERO, ITEM, FORMA_PAGAMENTO, TIPO, VALOR_RECEBIDO, VALOR_TROCO, "
                    "RESPONSAVEL, CONTA) values (" + n + ", 1, 1, 'VV', " + recebido + ", " + troco +
                    ", 7011, 99999); end");
    }
    dm.LancarSuprimento("", "SUPRIMENTO", "ECF", "", "TROCO INICIAL", rtl::Currency(100), Usuario.Codigo);
    dm.LancarSangria("", "SANGRIA", "ECF", "", "DEPOSITO", rtl::Currency(30), Usuario.Codigo);
    // Each group's line and the balance's, with their amounts (the receipt
    // printer prints the letters without accents).
    auto conferir = [](const std::string& texto) {
        auto valor = [&](const std::string& rotulo) {
            for (const std::string& l : rtl::SplitString(texto, "\n"))
                if (l.starts_with(rotulo)) return rtl::Trim(l.substr(l.find_last_of(' ') + 1));
            return std::string("(sem a linha " + rotulo + ")");
        };
        EXPECT_EQ(valor("VENDAS "), "65,00") << texto;
        EXPECT_EQ(valor("OUTROS CR"), "100,00") << texto;
        EXPECT_EQ(valor("OUTROS D"), "-30,00") << texto;
        EXPECT_EQ(valor("SALDO R$"), "135,00") << texto;
    };
    dm.ImprimirMovimento(&impressora, 0);
    ASSERT_TRUE(virtual_.EsperarCupons(1));
    conferir(virtual_.Cupons()[0].Texto());
    virtual_.SalvarCupons(rtl::teste::PastaAmostras("pos"), "movimento-do-dia");
    std::string grafico;
    DMRelatorio().EscolherImpressora = [](report::TPrintJob& j) {
        j.Printer = "GRAFICA";
        return true;
    };
    DMRelatorio().ImprimirPaginas = [&](const report::TPreparedReport& p, const report::TPrintJob&) {
        for (const auto& pg : p.Pages)
            for (const auto& i : pg.Items) grafico += i.Text;
        report::SavePdf(p, rtl::teste::PastaAmostras("pos") + "/movimento-do-dia.pdf");
    };
    dm.ImprimirMovimento(nullptr, 0);
    conferir(grafico);
    ExecutarSQL("delete from VENDAS where FUNCIONARIO = 7011");
}

// Closing prints the day's report; closing again is refused and prints
// nothing.
TEST_F(CaixaPDV, ClosingPrintsTheReportOnce) {
    pdv::TDMDados dm;
    dialogos.script.ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    dm.FecharMovimento(&impressora);
    ASSERT_TRUE(virtual_.EsperarCupons(1));
    EXPECT_NE(virtual_.Cupons()[0].Texto().find("CAIXA FECHADO"), std::string::npos) << virtual_.Cupons()[0].Texto();
    try {
        dm.FecharMovimento(&impressora);
        ADD_FAILURE() << "closed twice";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Caixa já está fechado");
    }
    EXPECT_FALSE(virtual_.EsperarCupons(2, 300));
}

// The entry window without the accounting fields: the kind's defaults go
// with the movement; no amount is refused; Alt+F9 only recolours the
// amount; a printer that fails leaves one movement, and OK then prints it.
TEST_F(CaixaPDV, SupplyWindowRecordsOnceAndPrintsAgain) {
    ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'pdv.suprimento.' or NOME = "
                "'pdv.habilitar_campos_contabeis'");
    pdv::TDMDados dm;
    impressora.Porta = "tcp:127.0.0.1:1";   // nobody listens
    auto* f = new TFormSuprimentoSangria(nullptr, dm, &impressora);
    f->SetTipoLancamento(tlSangria);
    EXPECT_EQ(f->Caption(), "Sangria");
    f->SetTipoLancamento(tlSuprimento);
    EXPECT_EQ(f->Caption(), "Suprimento");
    EXPECT_FALSE(f->pnContabil->Visible());
    EXPECT_EQ(f->cbDespesa->Text(), "SUPRIMENTO");
    EXPECT_EQ(f->cbGrupo->Text(), "ECF");
    EXPECT_EQ(f->edDescricaoFormaPagto->Text(), ValorSQL("select DESCRICAO from FORMA_PAGAMENTO where CODIGO = 1"));

    dialogos.script.ExpectMessage("Valor deve ser maior que zero", ui::mrOk, ui::mtError);
    f->btnOK->Click();
    const ui::TColor antes = f->edValorPago->Font().Color;
    // Alt+F9 from the control that has the focus.
    ui::SendKeyDown(f->ActiveControl() ? f->ActiveControl() : f, ui::VK_F9, ui::ssAlt);
    EXPECT_NE(f->edValorPago->Font().Color, antes);
    EXPECT_EQ(f->Caption(), "Suprimento") << "only the colour changes";

    f->edValorPago->SetText("1.234,50");
    f->edDiscriminacao->SetText("TROCO DO DIA");
    // A payment code typed or pasted that is no code is refused naming the
    // box, nothing recorded; the code typed shows its description.
    struct Caso {
        const char* texto;
        bool colado;
    };
    for (const Caso& c : {Caso{"1.5", false}, Caso{"1a", true}, Caso{"-1", false}}) {
        ui::teste::Digitar(f->edFormaPagto, c.texto, c.colado);
        EXPECT_EQ(f->edDescricaoFormaPagto->Text(), "") << c.texto;
        dialogos.script.ExpectMessage(std::string("'") + c.texto + "' não é um valor válido para o campo 'Forma de pagto.'",
                                      ui::mrOk, ui::mtError);
        f->btnOK->Click();
        EXPECT_EQ(f->ModalResult(), ui::mrNone) << c.texto;
    }
    EXPECT_EQ(ValorSQL("select count(*) from MOVCONTAS where RESPONSAVEL = 7011"), "0");
    f->edFormaPagto->SelectAll();
    ui::TypeText(f->edFormaPagto, "1");
    EXPECT_EQ(f->edDescricaoFormaPagto->Text(), ValorSQL("select DESCRICAO from FORMA_PAGAMENTO where CODIGO = 1"));
    dialogos.script.ExpectMessage("Confirma a emissão o Suprimento no valor de R$ 1.234,50?", ui::mrYes,
                                  ui::mtConfirmation);
    dialogos.script.ExpectMessage("", ui::mrOk, ui::mtError);   // the printer's failure
    f->btnOK->Click();
    EXPECT_EQ(f->ModalResult(), ui::mrNone) << "the window stays open";
    const std::string movimento = "select count(*) || '/' || max(DESPESA) || '/' || max(GRUPO) || '/' || "
                                  "max(cast(VALOR * 100 as integer)) from MOVCONTAS where RESPONSAVEL = 7011";
    EXPECT_EQ(ValorSQL(movimento), "1/SUPRIMENTO/ECF/123450");
    impressora.Porta = virtual_.NomePorta();
    f->btnOK->Click();   // no second question, no second movement
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
    EXPECT_EQ(ValorSQL(movimento), "1/SUPRIMENTO/ECF/123450");
    ASSERT_TRUE(virtual_.EsperarCupons(1));
    EXPECT_NE(virtual_.Cupons()[0].Texto().find("SUPRIMENTO"), std::string::npos);
    ui::Free(f);
}

// With the accounting fields: the lists hold the registers' values and a
// default missing from them is added and chosen; other lists are refused.
TEST_F(CaixaPDV, AccountingFieldsAndTheirLists) {
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.habilitar_campos_contabeis', 1, "
                "'1') matching (NOME)");
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                "('contabil.permitir_edicao_despesa_grupo', 1, '0') matching (NOME)");
    ExecutarSQL("update or insert into DESPESA (DESPESA) values ('ALUGUEL') matching (DESPESA)");
    LiberarParametros();
    pdv::TDMDados dm;
    auto* f = new TFormSuprimentoSangria(nullptr, dm, &impressora);
    f->SetTipoLancamento(tlSangria);
    EXPECT_TRUE(f->pnContabil->Visible());
    EXPECT_EQ(f->Height(), 304);
    EXPECT_EQ(f->cbDespesa->Style(), ui::csDropDownList);
    EXPECT_GE(f->cbDespesa->Items().IndexOf("ALUGUEL"), 0);
    EXPECT_EQ(f->cbDespesa->Text(), "SANGRIA") << "added to the list and chosen";
    EXPECT_GE(f->cbDespesa->Items().IndexOf("SANGRIA"), 0);
    ui::Free(f);
    ui::TComboBox lista;
    EXPECT_THROW(dm.PopularComboBox(lista, "SENHA", "FUNCIONARIOS"), rtl::Exception);
    ExecutarSQL("delete from CONFIGURACAO where NOME in ('pdv.habilitar_campos_contabeis', "
                "'contabil.permitir_edicao_despesa_grupo')");
    LiberarParametros();
}

}  // namespace
