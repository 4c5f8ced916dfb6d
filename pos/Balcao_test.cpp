// The counter's small services: the insert dialog, the cash day's state and
// the printouts of the text and graphic printers.
#include <gtest/gtest.h>

#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/testing/Digitar.h"
#include "pos/AbrirOrcamento.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"
#include "business/finance/ManutencaoContaDados.h"
#include "registers/GruposDados.h"
#include "pos/RelatorioDM.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

// Runs the dialog on the scripted UI. The test environment is prepared before the UI, and the
// shared settings are dropped after it, so that the next test reads them from the INI instead of
// finding this one's object.
class DialogoInserir : public ui::UiTest {
protected:
    void SetUp() override {
        (void)Ambiente();
        UiTest::SetUp();
    }
    void TearDown() override {
        UiTest::TearDown();
        LiberarConfiguracoes();
    }
};

// The kind ticked in the dialog is a setting of the terminal, not part of the answer: it must
// survive Cancel. The dialog is also checked for its caption, its number format and its refusals.
TEST_F(DialogoInserir, AbreNaChaveDoTerminalEGuardaAEscolhaMesmoCancelando) {
    // Differs from the default, ccFicha, so that finding rbPacote ticked proves that the dialog
    // read the setting.
    Configuracoes().SetChaveConjunto(ccPacote);
    auto* d = ui::New<TdlgInserirConjunto>(&ui::Application());
    // The script is registered before ShowModal, further down, and works on the dialog while that
    // call is running.
    dialogs->ExpectModal("dlgInserirConjunto", [this](ui::TCustomForm& f) {
        auto& dlg = static_cast<TdlgInserirConjunto&>(f);
        EXPECT_TRUE(dlg.rbPacote->Checked());
        EXPECT_EQ(dlg.lblNumero->Caption(), "Informe o código do pacote:");
        dlg.rbFicha->SetChecked(true);
        EXPECT_EQ(dlg.lblNumero->Caption(), "Informe o número da ficha:");
        dlg.SetNumero(42);
        EXPECT_EQ(dlg.edNumero->Text(), "0000042");
        EXPECT_EQ(dlg.Numero(), 42);
        // A number typed or pasted that is none is refused naming the kind
        // ticked and asked again; the dialog stays open.
        struct Caso {
            const char* texto;
            bool colado;
        };
        // Covers a letter among digits, a thousands separator and a negative number, which is an
        // integer but still refused. The pasted case takes the other path of the typing helper.
        for (const Caso& c : {Caso{"12a", false}, Caso{"1.250", true}, Caso{"-5", false}}) {
            ui::teste::Digitar(dlg.edNumero, c.texto, c.colado);
            // The expected message is queued before the click, since the click is what raises it.
            // Its field name, 'Ficha', follows the button ticked above.
            dialogs->ExpectMessage(std::string("'") + c.texto + "' não é um valor válido para o campo 'Ficha'", ui::mrOk);
            dlg.btnOK->Click();
            EXPECT_EQ(dlg.ModalResult(), ui::mrNone) << c.texto;
            // Nothing pending shows that the message really appeared; without this check a silent
            // refusal would pass.
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        }
        // Selects the refused text first, so that the new number replaces it instead of being
        // inserted into it.
        dlg.edNumero->SelectAll();
        dlg.edNumero->SetSelText("0000043");
        EXPECT_EQ(dlg.Numero(), 43);
        dlg.btnCancelar->Click();
    });
    EXPECT_EQ(d->ShowModal(), ui::mrCancel);
    EXPECT_EQ(d->ChaveConjunto(), ccFicha);
    // Drops the settings held in memory, so the next line reads the file and not the value the
    // dialog left behind.
    LiberarConfiguracoes();
    EXPECT_EQ(Configuracoes().ChaveConjunto, ccFicha);   // written to the INI at once
    // Ticking rbFicha had unticked rbPacote, so clearing it leaves no kind chosen, and asking for
    // one must raise.
    d->rbFicha->SetChecked(false);
    try {
        (void)d->ChaveConjunto();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Não foi possível determinar a chave do conjunto");
    }
    // The dialog outlives ShowModal, which is why it could still be questioned above; it is freed
    // here by hand.
    ui::Free(d);
}

// The cash day's state: the person's own closing, or the whole account's
// when asked (or for responsible 0), on that day or later.
TEST(CaixaDoDia, SituacaoPeloUltimoFechamento) {
    (void)Ambiente();
    // Both tables are emptied first, because the answer depends on the latest closings found in
    // them.
    ExecutarSQL("delete from CAIXA");
    ExecutarSQL("delete from CAIXA_INDIVIDUAL");
    ExecutarSQL("insert into CAIXA (CONTA, DATA, SITUACAO) values (99999, '2026-03-10', 1)");
    ExecutarSQL("insert into CAIXA (CONTA, DATA, SITUACAO) values (99999, '2026-03-12', 0)");   // reopened
    ExecutarSQL("insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO) values (99999, 7, '2026-03-11', 1)");
    db::TIBDatabase bd;
    bd.DatabaseName = Ambiente().banco;
    db::test::SetTestParams(bd);
    bd.Open();
    TDMManutencaoConta m(&bd);
    // Adds 0.75 of a day, that is 18:00, to each date asked, while the closings are stored at
    // midnight.
    const auto dia = [](int d) { return rtl::EncodeDate(2026, 3, d) + 0.75; };   // times are ignored
    // Person 7 closed on the 11th: the 9th and the 11th are closed, the 12th is open. Person 8 has
    // no closing and is open on the 10th, unless the whole account is asked for, which closed that
    // day. The row of the 12th has state 0 and does not count, so the account is open on the 11th.
    // Responsible 0 gets the account's answers even without asking for them.
    struct Caso {
        int responsavel;
        bool geral;
        int dia;
        TSituacaoMovimento esperado;
    } casos[] = {
        {7, false, 11, scFechado}, {7, false, 12, scAberto}, {7, false, 9, scFechado},
        {8, false, 10, scAberto},  {8, true, 10, scFechado}, {8, true, 11, scAberto},
        {0, false, 10, scFechado}, {0, false, 11, scAberto},
    };
    for (const auto& c : casos)
        EXPECT_EQ(m.GetSituacao(ContaCaixa, c.responsavel, c.geral, dia(c.dia)), c.esperado)
            << c.responsavel << " " << c.geral << " " << c.dia;
    // The reopened 12th is passed over for the 10th. An account without any closing gives 0.
    EXPECT_EQ(m.UltimoFechamento(ContaCaixa, 0, true), rtl::EncodeDate(2026, 3, 10));
    EXPECT_EQ(m.UltimoFechamento(1, 0, true), 0);
    bd.Close();
}

// Checks the printed form by line index, so a line added or removed near the top shifts the checks
// below it.
TEST(Duplicata, LinhasDaFaturaComExtensoEAceite) {
    TDuplicata d;
    d.DataEmissao = rtl::EncodeDate(2026, 3, 10);
    d.DataVencto = rtl::EncodeDate(2026, 4, 10);
    d.ValorFatura = 300;
    d.Valor = 100;
    d.MoraDReal = 0.1;
    d.NumFatura = 1234;
    d.QtParc = 3;
    d.NumDoc = "1234/1";
    d.Cliente = 42;
    d.NomeRazaoSocial = "CLIENTE DE TESTE";
    d.CPFCNPJ = "12.345.678/0001-95";
    d.RGIE = "123456";
    TEmpresaDuplicata e{"MERCADO", "MERCADO BOM PRECO LTDA", "11.222.333/0001-81", "RUA A", "10", "CENTRO", "9087",
                        "76800-000", "PORTO VELHO", "RO"};
    const auto l = TDMRelatorio::LinhasDuplicata(d, e, rtl::EncodeDate(2026, 3, 10));
    // Each line must measure exactly 80, or the right edge of the frame would not line up.
    for (const std::string& linha : l) EXPECT_EQ(rtl::Length(linha), 80) << linha;
    EXPECT_EQ(l[1], "| MERCADO                                       | DUPLICATA DE VENDA MERCANTIL |");
    EXPECT_EQ(rtl::TrimRight(l[4].substr(0, 30)), "| RUA A, 10, CENTRO");
    // The invoice number is padded to seven digits and the number of instalments to two; the last
    // box stays blank.
    EXPECT_EQ(l[9], "| 300,00        0001234 03 | 100,00       1234/1     |  10/04/2026  |          |");
    EXPECT_EQ(l[14], "|           | Sacado:   CLIENTE DE TESTE                           Cód.: 00042 |");
    EXPECT_NE(l[18].find("CGC:      12.345.678/0001-95"), std::string::npos);
    EXPECT_NE(l[18].find("INSC.EST.: 123456"), std::string::npos);
    // "CEM REAIS" is short: the first line filled with "*", the second all "*".
    EXPECT_EQ(l[20], "|           | Valor por | CEM REAIS" + std::string(43, '*') + " |");
    // The field for the amount in words is 52 wide: "CEM REAIS" takes 9 and 43 asterisks fill the
    // rest of the first line, so the second has 52.
    EXPECT_EQ(l[21], "|           |  Extenso  | " + std::string(52, '*') + " |");
    // Counted from the end, because the acknowledgement above it varies in length.
    EXPECT_NE(l[l.size() - 3].find("Data Aceite: 10/03/2026"), std::string::npos);
    // A CPF in place of a CNPJ changes the labels of the same line from CGC and INSC.EST. to CPF
    // and RG.
    d.CPFCNPJ = "123.456.789-09";
    const auto pf = TDMRelatorio::LinhasDuplicata(d, e, 0);
    EXPECT_NE(pf[18].find("CPF:      123.456.789-09"), std::string::npos);
    EXPECT_NE(pf[18].find("RG: 123456"), std::string::npos);
    // A long company name wraps the acknowledgement over more lines.
    e.RazaoSocial = std::string(60, 'X');
    EXPECT_GT(TDMRelatorio::LinhasDuplicata(d, e, 0).size(), l.size());
}

// An amount whose words need more than the 52 columns of one line.
TEST(Duplicata, ExtensoLongoQuebraEmDuasLinhas) {
    TDuplicata d;
    d.Valor = 1777777.77;
    TEmpresaDuplicata e;
    const auto l = TDMRelatorio::LinhasDuplicata(d, e, 0);
    // Skips the 26 columns of frame and label, leaving just the 52 of the field on each line.
    const std::string p1 = l[20].substr(26, 52), p2 = l[21].substr(26, 52);
    // The first line ends in a space and holds no asterisk: the text breaks between words and is
    // padded with blanks. Asterisks fill only what follows the end of the text, on the second
    // line.
    EXPECT_EQ(p1.back(), ' ');
    EXPECT_EQ(p2.back(), '*');
    EXPECT_EQ(rtl::Trim(p1).find('*'), std::string::npos);
}

// Two hooks stand in for the printer dialog and for the printing itself, so the test sees which
// printer was chosen and what page would go to it.
TEST(RelatorioTexto, ImprimeNaImpressoraDoTerminalOuPergunta) {
    (void)Ambiente();
    TDMRelatorio r;
    std::string impressora;
    int perguntas = 0;
    r.EscolherImpressora = [&](report::TPrintJob& j) {
        ++perguntas;
        j.Printer = "ESCOLHIDA";
        return true;
    };
    // The lines arrive as one text item, joined by line breaks, on a single page of width 80.
    r.ImprimirPaginas = [&](const report::TPreparedReport& p, const report::TPrintJob& j) {
        impressora = j.Printer;
        ASSERT_EQ(p.Pages.size(), 1u);
        EXPECT_DOUBLE_EQ(p.Pages[0].Width, 80);
        EXPECT_EQ(p.Pages[0].Items.at(0).Text, "linha 1\nlinha 2");
    };
    // With no printer in the settings the user is asked; once BALCAO is named the job goes
    // straight there, so the count of questions stays at 1.
    Configuracoes().SetINF_ImpressoraGrafico("");
    EXPECT_TRUE(r.Imprimir({"linha 1", "linha 2"}, false));
    EXPECT_EQ(impressora, "ESCOLHIDA");
    Configuracoes().SetINF_ImpressoraGrafico("BALCAO");
    EXPECT_TRUE(r.Imprimir({"linha 1", "linha 2"}, false));
    EXPECT_EQ(impressora, "BALCAO");
    EXPECT_EQ(perguntas, 1);
    // Clears the name in the file as well, since the setter writes it; otherwise later tests would
    // find BALCAO.
    Configuracoes().SetINF_ImpressoraGrafico("");
    LiberarConfiguracoes();
}

}  // namespace
