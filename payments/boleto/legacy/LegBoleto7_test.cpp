// The legacy pack's printed boleto form.
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegBoleto7.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/os/Process.h"
#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Strings.h"
#ifdef QUARV_HAS_QT
#include "platform/report/Preview.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using namespace quarv::legado;
using rtl::EncodeDate;

namespace {

// Adds a Caixa title to the shared bank fixture. That title has a beneficiary code of its own, set
// after the common data.
class LegBoleto : public legado::teste::LegBancoTeste {
protected:
    static TLegTitulo TituloCaixa() {
        TLegTitulo t = Titulo("104", "1", "987654", "1234,56");
        t.Cedente.CodigoCedente = "123456";
        return t;
    }
};

using legado::teste::SaidaDe;
using legado::teste::TemPrograma;

// The texts of a page, by the form's field names as the layout placed them.
std::vector<const report::TPrimitive*> TextosCom(const report::TPage& p, const std::string& texto) {
    // Compares the whole text, so a primitive that merely contains the wanted words is not
    // returned. The pointers lead into the page's Items and hold as long as the page lives and
    // that list is not changed.
    std::vector<const report::TPrimitive*> r;
    for (const auto& i : p.Items)
        if (i.kind == report::TPrimitive::Kind::Text && i.Text == texto) r.push_back(&i);
    return r;
}

// Follows one fully filled title through the three copies, then the cases that change the path: no
// instructions, another kind of inscription, a carnê, a copied title and a bank without a unit.
TEST_F(LegBoleto, PreencheAsTresPartes) {
    TLegTitulo t = Titulo("356", "2", "12345", "1234,56");
    t.Cedente.ContaBancaria.NumeroConta = "123456";
    t.AceiteDocumento = adSim;
    t.DataProtesto = EncodeDate(2024, 6, 1);
    // No DataDesconto goes with it, so the discount line ends after "antecipação"; the second
    // title below has the date and gets the longer text.
    t.ValorDesconto = rtl::StrToCurr("1,5");
    t.ValorMoraJuros = rtl::StrToCurr("0,35");
    t.DataMoraJuros = EncodeDate(2024, 5, 21);
    // No DataAbatimento is set, so the expected line falls back to the due date, 20/05/2024.
    t.ValorAbatimento = rtl::StrToCurr("10");
    t.Instrucoes.Add("Não receber após 30 dias");
    TBoleto* b = t.CriarBoleto();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Relatorio().Title(), "Cobrança - Banco Real ABN AMRO - Sacado: José da Silva");
    // The order comes from the function that builds the lines, not from the assignments above: the
    // rebate is set after the interest and still prints second.
    const std::string instrucoes =
        "Protestar em 01/06/2024\nConceder abatimento de R$ 10,00 para pagamento até 20/05/2024\n"
        "Conceder desconto de R$ 1,50 por dia de antecipação\n"
        "Cobrar juros de R$ 0,35 por dia de atraso para pagamento a partir de 21/05/2024\nNão receber após 30 dias";
    for (const std::string s : {"", "2", "3"}) {
        EXPECT_EQ(b->Valor("txtNomeBanco" + s), "Banco Real ABN AMRO");
        EXPECT_EQ(b->Valor("txtCodigoBanco" + s), "356-5");
        EXPECT_EQ(b->Valor("txtLocalPagamento" + s), "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
        EXPECT_EQ(b->Valor("txtDataVencimento" + s), "20/05/2024");
        EXPECT_EQ(b->Valor("txtNomeCedente" + s), "COMÉRCIO ÁVILA");
        EXPECT_EQ(b->Valor("txtAgenciaCodigoCedente" + s), "1234/0123456-1");
        EXPECT_EQ(b->Valor("txtNossoNumero" + s), "0000000012345");
        EXPECT_EQ(b->Valor("txtCodigoBaixa" + s), "0000000012345");
        EXPECT_EQ(b->Valor("txtEspecieDocumento" + s), "DM");
        EXPECT_EQ(b->Valor("txtCarteira" + s), "02");
        EXPECT_EQ(b->Valor("txtAceite" + s), "S");
        // Both sides read the current date, as the form takes the day of filling and not a date of
        // the title.
        EXPECT_EQ(b->Valor("txtDataProcessamento" + s), rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
        EXPECT_EQ(b->Valor("txtValorDocumento" + s), "1.234,56");
        EXPECT_EQ(b->Valor("txtEspecieMoeda" + s), "R$");
        EXPECT_EQ(b->Valor("txtInstrucoes" + s), instrucoes);
        EXPECT_EQ(b->Valor("txtSacadoNome" + s), "JOSÉ DA SILVA");
        EXPECT_EQ(b->Valor("txtSacadoCPFCGC" + s), "CPF: 123.456.789-09");
        EXPECT_EQ(b->Valor("txtSacadoRuaNumeroComplemento" + s), "RUA A, 10   AP 1");
        EXPECT_EQ(b->Valor("txtSacadoCEPBairroCidadeEstado" + s), "88000-100    CENTRO    FLORIANÓPOLIS    SC");
    }
    // Copied into a string of its own, since GerarCodigoBarra is called again below and the form
    // must match what a later call gives too.
    const std::string codigo = t.GerarCodigoBarra().Codigo;
    EXPECT_EQ(b->Valor("imgCodigoBarras3"), codigo);
    EXPECT_EQ(b->Valor("txtLinhaDigitavel3"), t.GerarCodigoBarra().LinhaDigitavel());

    // Nothing to instruct: empty boxes; a company and another document; the
    // discount with its date; filling again replaces the lines.
    TLegTitulo v = Titulo("356", "2", "1");
    v.Sacado.TipoInscricao = tiPessoaJuridica;
    v.Sacado.NumeroCPFCGC = "11222333000181";
    TBoleto* bv = v.CriarBoleto();
    // The title has no dates, amounts or lines to instruct, so nothing is joined and the text
    // stays empty.
    EXPECT_EQ(bv->Valor("txtInstrucoes3"), "");
    EXPECT_EQ(bv->Valor("txtAceite2"), "N");
    EXPECT_EQ(bv->Valor("txtSacadoCPFCGC"), "CNPJ: 11.222.333/0001-81");
    v.Sacado.TipoInscricao = tiOutro;
    v.Sacado.NumeroCPFCGC = "RG 1234567";
    v.ValorDesconto = rtl::StrToCurr("2");
    v.DataDesconto = EncodeDate(2024, 5, 15);
    // Fills the same form again instead of calling CriarBoleto, which would destroy the form bv
    // points to.
    v.PrepararBoleto(bv, nullptr);
    EXPECT_EQ(bv->Valor("txtSacadoCPFCGC2"), "RG 1234567");
    EXPECT_EQ(bv->Valor("txtInstrucoes"), "Conceder desconto de R$ 2,00 por dia de antecipação para pagamento até 15/05/2024");

    // A carnê title gives no form and only names the caller's report.
    TLegTitulo carne = Titulo("356", "2", "2");
    carne.TipoDocumento = tdCarne;
    // Callers must test for null before using the form, as the list does when it builds its pages.
    EXPECT_EQ(carne.CriarBoleto(), nullptr);
    report::TReport relatorioCarne;
    carne.PrepararBoleto(nullptr, &relatorioCarne);
    EXPECT_EQ(relatorioCarne.Title(), "Cobrança - Banco Real ABN AMRO - Sacado: José da Silva");

    // A copy of a title starts without the form; a bank without a unit stops the filling.
    TLegTitulo copia = t;
    // The form of t is still alive here, so the copy's new form cannot have the same address, and
    // the comparison shows that the two titles do not share one.
    EXPECT_EQ(copia.CriarBoleto() == b, false);
    TLegTitulo semUnidade = Titulo("999", "1", "1");
    EXPECT_THROW(semUnidade.CriarBoleto(), ELegCobranca);
}

// Runs the print event through a real layout, once for each side of the carriage return test.
TEST_F(LegBoleto, LocalDePagamentoEmDuasLinhasEm6Pontos) {
    for (const auto& [local, tamanho] : {std::pair{std::string("Pagável em qualquer banco"), 8.0},
                                         std::pair{std::string("Pagável em qualquer banco\r\naté o vencimento"), 6.0}}) {
        TLegTitulo t = Titulo("353", "5", "12345");
        t.LocalPagamento = local;
        report::TPreparedReport r;
        t.CriarBoleto()->Preparar(r);
        ASSERT_EQ(r.Pages.size(), 1u);
        // The form stores the place of payment in upper case, so the search text has to be
        // converted the same way; the line break stays inside it.
        const auto textos = TextosCom(r.Pages[0], rtl::AnsiUpperCase(local));
        // One page holds three copies, hence three primitives with this text.
        ASSERT_EQ(textos.size(), 3u) << local;
        for (const auto* p : textos) EXPECT_EQ(p->Font.Size, tamanho) << local;
    }
}

// Caixa, Santander 353 and Real 356 boletos and a carnê title: three pages.
TEST_F(LegBoleto, RelatorioDaListaEmPdf) {
    TLegTitulo caixa = TituloCaixa();
    TLegTitulo santander = Titulo("353", "5", "12345", "150,75");
    TLegTitulo real = Titulo("356", "2", "777", "99,90");
    real.Instrucoes.Add("Após o vencimento, multa de 2%");
    TLegTitulo carne = Titulo("353", "5", "888");
    // The carnê stands between two printed titles, so the test also shows that a skipped title
    // leaves no blank page and the following one moves up.
    for (auto* t : {&caixa, &santander, &carne, &real}) c.Titulos.Adicionar(*t);
    // The list's copy does not carry the kind of document: it is set on the copy.
    c.Titulos.Items(2).TipoDocumento = tdCarne;
    const report::TPreparedReport r = c.Titulos.Relatorio();
    ASSERT_EQ(r.Pages.size(), 3u);
    // An empty list means that the check reports no text as too large for its box.
    EXPECT_EQ(report::CheckTextFit(r), std::vector<std::string>());
    const std::string pasta = rtl::teste::PastaAmostras("boleto/legado");
    const std::string pdf = pasta + "/boletos-formulario-legado.pdf";
    report::TPdfInfo info;
    // A fixed date keeps the time of the run out of the sample file.
    info.CreationDate = "2024-05-10T10:00:00";
    report::SavePdf(r, pdf, info);
    // The Arial of the form is drawn as Liberation Sans.
    for (const auto& i : r.Pages[0].Items)
        if (i.kind == report::TPrimitive::Kind::Text) {
            ASSERT_EQ(i.Font.Family, "Arial");
        }
    // The PDF is already saved at this point, so the sample exists even where the tools are
    // missing and the rest is skipped.
    if (!TemPrograma("pdftotext") || !TemPrograma("zbarimg") || !TemPrograma("pdffonts"))
        GTEST_SKIP() << "pdftotext, pdffonts ou zbarimg ausente";
    EXPECT_NE(SaidaDe("pdffonts \"$1\"", pdf, pdf + ".fontes.txt").find("LiberationSans"), std::string::npos);
    std::string texto;
    // Blanks and breaks depend on how pdftotext arranges the page, so they are dropped and the
    // expected texts below are written without them.
    for (char ch : SaidaDe("pdftotext \"$1\" -", pdf, pdf + ".txt"))
        if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\f') texto += ch;
    for (const char* cabecalho :
         {"RecibodoSacado", "FichadeCaixa", "Autenticaçãomecânica-FichadeCompensação", "Apósovencimento,multade2%"})
        EXPECT_NE(texto.find(cabecalho), std::string::npos) << cabecalho;
    int pagina = 0;
    // The carnê is left out to keep pagina in step with the pages: 0 is Caixa, 1 Santander and 2
    // Real.
    for (TLegTitulo* t : {&caixa, &santander, &real}) {
        std::string linha;
        for (char ch : t->GerarCodigoBarra().LinhaDigitavel())
            if (ch != ' ') linha += ch;
        EXPECT_NE(texto.find(linha), std::string::npos) << linha;
        const std::string png = pasta + "/boleto-legado-" + std::to_string(pagina + 1) + ".png";
        report::SavePng(r.Pages[static_cast<size_t>(pagina)], png, 200);
        // zbarimg prints the kind of code before the digits, "I2/5:" for interleaved 2 of 5, so
        // this checks that the drawn bars can be read back as Codigo.
        EXPECT_NE(SaidaDe("zbarimg -q \"$1\"", png, png + ".txt").find("I2/5:" + t->GerarCodigoBarra().Codigo),
                  std::string::npos)
            << pagina;
        ++pagina;
    }
    // The cut lines are vector dots in the PDF.
    if (TemPrograma("pdftocairo")) {
        const std::string svg = pasta + "/boletos-formulario-legado.svg";
        // Converts just the first page, which is enough to look for the dash pattern of the cut
        // lines.
        os::RunProgram("pdftocairo", {"-svg", "-f", "1", "-l", "1", pdf, svg}, 60000);
        EXPECT_NE(rtl::ReadFileBytes(svg).find("stroke-dasharray"), std::string::npos);
    }
}

#ifdef QUARV_HAS_QT
TEST_F(LegBoleto, VisualizacaoDaLista) {
    // Qt keeps references to argc and argv while its application object lives, so they are static.
    // The 0 given to setenv leaves a platform already chosen in the environment in force.
    static int argc = 1;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char nome[] = "quarv_boleto_legacy_test";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    c.Titulos.Adicionar(TituloCaixa());
    c.Titulos.Adicionar(Titulo("353", "5", "12345"));
    // Held by shared_ptr because the preview form is given the pages and is used after this call.
    auto paginas = std::make_shared<report::TPreparedReport>(c.Titulos.Relatorio());
    auto* f = ui::New<report::TFormVisualizaRelatorio>(&ui::Application(), paginas);
    f->SetWindowState(ui::wsNormal);
    f->SetClientWidth(900);
    f->SetClientHeight(730);   // within a station's screen of 1366 x 768
    f->Show();
    // Lets the pending show and paint events run, so that the screenshot has the drawn form.
    ui::Application().ProcessMessages();
    const std::string arquivo = rtl::teste::PastaAmostras("boleto/legado") + "/VisualizacaoBoletoLegado.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_GT(rtl::FileSize(arquivo), 0);
    ui::Free(f);
}
#endif

}  // namespace
