/*
 * Prints trade bills from a few known receivables and compares the page text with the expected
 * lines, columns and amounts. The first fixture hooks the text-page output and keeps the last page
 * set caught, which its tests search line by line. The graphic fixture reads the jobs left in a
 * spooler instead, and catches text pages only for the bill of a whole sale. The tests share one
 * database, global registrations and INI settings, so each one puts back what it changed before
 * the next runs. Expected dialogs have to be queued before the call that raises them.
 */
#include "business/finance/ImpressaoDuplicata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef QUARV_TESTE_QT
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ModelosImpressao.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/RenegociacaoReceberDados.h"
#include "business/finance/UnitSEDuplicata.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/PastasTeste.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "framework/SelecaoTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;

namespace {

// Bills of the debtors 501 (a CPF) and 8701 (a CNPJ), their pages caught and
// kept as samples under test-output/receber.
class Duplicatas : public teste::TesteFinanceiro {
protected:
    // Two titles cover the two cases of the figures: D1 has rates of 2% and 3%, a discount of 5
    // and no fine charged, while D2 already carries a fine of 10. Neither belongs to a sale until
    // a test sets NUMFATURA.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RENEGOCIACAO_RECEBER", "delete from RECEBER",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, TIPO_PESSOA) values "
                       "(8701, 'COMERCIO DE TESTE LTDA', '11.222.333/0001-81', '123456789', 'J') matching (CODIGO)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
                       "PROMOCIONAL, VALOR_MULTA, NUMFATURA) values ('D1', 8701, date '2026-06-01', date "
                       "'2026-07-01', 150, 2, 3, 5, 0, null)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
                       "PROMOCIONAL, VALOR_MULTA) values ('D2', 501, date '2026-06-01', date '2026-08-01', "
                       "1234.56, 2, 3, 0, 10)"});
        // The hook takes the place of the real output, so nothing is printed or shown. It
        // overwrites the three fields on every run, so they describe the last print alone. It
        // holds this fixture's pointer and must be taken off before the fixture dies.
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& titulo, bool) {
            texto = p.Texto();
            this->titulo = titulo;
            paginas = p.Paginas();
        }});
        pasta = rtl::amostras::PastaAmostras("receber");
    }
    void TearDown() override {
        // Taken off first, since the hook writes to fields of this object.
        RegistrarSaidaPaginaTexto({});
        Executar(*bd, {"delete from RENEGOCIACAO_RECEBER", "delete from RECEBER"});
        TesteFinanceiro::TearDown();
    }
    void Amostra(const std::string& nome) { std::ofstream(pasta + "/" + nome) << texto; }
    // The printed line that holds the text (empty when none).
    std::string Linha(const std::string& parte) const {
        // Returns the first match in page order. A search made inside the result also fails when
        // the line is missing, because find on an empty string gives npos.
        for (const std::string& l : rtl::SplitString(texto, "\n"))
            if (l.find(parte) != std::string::npos) return l;
        return {};
    }
    // Keeps its old content when a call prints nothing, so a test that expects silence clears it
    // beforehand.
    std::string texto, titulo, pasta;
    int paginas = 0;
};

// The text bill: the debtor's CNPJ and state registration (18 characters)
// or CPF and RG, the promotional discount, the fine and daily interest of the
// value kind, the amount in words on one line or two, the notes column.
TEST_F(Duplicatas, TheTextBill) {
    // Sale 0 and renegotiation 0 leave the document number as the one filter, so a single bill
    // comes out.
    ImprimirDuplicata(idMatricial, true, 0, true, "", true, tvValorPrincipal, "D1", 0, bd);
    Amostra("duplicata-texto.txt");
    EXPECT_EQ(titulo, "Duplicata");
    EXPECT_EQ(paginas, 1);
    EXPECT_NE(Linha("CNPJ:     11.222.333/0001-81").find("INSC.EST.: 123456789"), std::string::npos);
    EXPECT_NE(Linha("Desconto de: R$ 5,00 até o vencimento."), "");
    // The fine is 2% of 150, which is 3,00. The interest is 3% of 150, or 4,50 a month, spread
    // over 30 days: 0,15 a day. The blank after 0,15 proves that no digit follows or was cut.
    const std::string condicoes = Linha("Multa por atraso: R$ 3,00; Juros por dia: R$ 0,15 ");
    EXPECT_NE(condicoes, "") << "the interest per day whole";
    // Copy counts from 1, so this takes columns 68 to 80: a blank, the bar that closes the text,
    // ten blanks of the notes column and the outer bar. A longer conditions text would push these
    // bars to the right.
    EXPECT_EQ(rtl::Copy(condicoes, 68, 13), " |          |") << "inside the frame";
    // A short amount ends on the first line; asterisks fill the rest of it and the whole second
    // line.
    EXPECT_NE(Linha("| Valor por | CENTO E CINQUENTA REAIS*"), "") << texto;
    EXPECT_NE(Linha("|  Extenso  | ****************************************************"), "");
    // D1 has no sale and no note here, so the notes column shows a blank to be filled in by hand.
    EXPECT_NE(Linha("|NF:_______|"), "") << "neither notes nor coupon";
    EXPECT_NE(Linha("| 150,00       D1         |  01/07/2026  |"), "");
    // The frame must fit 80 columns. Empty lines and the form feed that ends a page are not part
    // of it.
    for (const std::string& l : rtl::SplitString(texto, "\n"))
        if (!l.empty() && l != "\f") {
            EXPECT_LE(rtl::Length(l), 80) << l;
        }

    // Value kind 1 on a title already fined: no fine; CPF and RG; the
    // amount in words continued on the second line.
    ImprimirDuplicata(idMatricial, true, 0, true, "", true, tvValorDevido, "D2", 0, bd);
    EXPECT_NE(Linha("CPF:      111.444.777-35").find("RG:"), std::string::npos);
    // D2 already has its fine of 10 inside the amount due, so announcing a further fine would
    // charge it twice.
    EXPECT_NE(Linha("Multa por atraso: R$ 0,00"), "");
    const std::string extenso2 = Linha("|  Extenso  |");
    // The words overflow the first line, and the asterisks start only after the last word on the
    // second.
    EXPECT_NE(extenso2.find("SEIS CENTAVOS*"), std::string::npos) << extenso2;
    EXPECT_NE(Linha("| Valor por | UM MIL E DUZENTOS"), "") << texto;
    EXPECT_EQ(Linha("| Valor por |").find('*'), std::string::npos) << "a long amount fills the first line with blanks";

    // Both titles: one bill a page; nothing found reports only when asked.
    ImprimirDuplicata(idMatricial, true, 0, true, "", true, tvValorPrincipal, "", 0, bd);
    // With no filter given, both titles match, and the page count shows that each starts a page of
    // its own.
    EXPECT_EQ(paginas, 2);
    texto.clear();
    // With AvisarVazio false no dialog is queued, so the call has to return quietly.
    ImprimirDuplicata(idMatricial, true, 0, false, "", true, tvValorPrincipal, "NADA", 0, bd);
    EXPECT_EQ(texto, "");
    // Queued before the call, which then finds its answer waiting.
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    ImprimirDuplicata(idMatricial, true, 0, true, "", true, tvValorPrincipal, "NADA", 0, bd);
    // Kinds run from 0 to 3; any other number is refused with an error that names it.
    EXPECT_EQ(Erro([&] { ImprimirDuplicata(7, true, 0, true, "", true, 0, "D1", 0, bd); }),
              "Tipo de impressão da duplicata inválido: 7");

    // A sale with two notes (one of them listed twice): each number once, in
    // seven digits, over two lines of the notes column.
    Executar(*bd, {"delete from VENDAS where NUMERO = 9611",
                   "delete from NOTASFISCAIS where ID_NOTAFISCAL in (9611, 9612)",
                   "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
                   "(1, 9611, 'V', date '2026-06-01', 8701, 7, 150)",
                   "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (9611, 123, 0)",
                   "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, SITUACAO) values (9612, 124, 4)",
                   "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (9611, 9611)",
                   "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (9611, 9612)",
                   "update RECEBER set NUMFATURA = 9611, ID_NOTAFISCAL = 9611 where NUMDOC = 'D1'"});
    // Note 9611 is reached twice, by the receivable's own ID_NOTAFISCAL and by the sale's list,
    // while 9612 comes from the list alone.
    ImprimirDuplicata(idMatricial, true, 0, true, "", true, tvValorPrincipal, "D1", 0, bd);
    const std::vector<std::string> linhas = rtl::SplitString(texto, "\n");
    ASSERT_GE(linhas.size(), 9u) << texto;
    // The index counts from 0, so this is the eighth printed line. The cell is ten wide: "NF " and
    // seven digits fill it on the first line, and the second number is padded with three blanks.
    EXPECT_NE(linhas[7].find("|NF 0000123|"), std::string::npos) << texto;
    EXPECT_NE(linhas[8].find("|0000124   |"), std::string::npos) << texto;
    EXPECT_EQ(Linha("NF:_______"), "");
    // The link is cleared before the sale and notes it points to are deleted, and later tests find
    // D1 without a sale again.
    Executar(*bd, {"update RECEBER set NUMFATURA = null, ID_NOTAFISCAL = null where NUMDOC = 'D1'",
                   "delete from VENDAS where NUMERO = 9611",
                   "delete from NOTASFISCAIS where ID_NOTAFISCAL in (9611, 9612)"});
}

// The pre-printed form: the default model written as "ModeloPadrao.ldp" and
// read back the same; each value at its line and column; a field marked
// "Inexistente" is left out; a missing layout puts nothing anywhere usable.
TEST_F(Duplicatas, ThePrePrintedForm) {
    teste::TPastasTemporarias pastas;
    const std::string padrao = GravarModeloPadraoDuplicata();
    EXPECT_EQ(rtl::ExtractFileName(padrao), "ModeloPadrao.ldp");
    TModeloDuplicata lido;
    lido.Carregar(padrao);
    // Comparing the whole model catches a field that is written but not read back, or the reverse.
    EXPECT_EQ(lido, TModeloDuplicata::Padrao());
    std::filesystem::copy_file(padrao, pasta + "/ModeloPadrao.ldp", std::filesystem::copy_options::overwrite_existing);

    ImprimirDuplicata(idPreImpressoMatricial, true, 0, true, padrao, true, tvValorPrincipal, "D1", 0, bd);
    Amostra("duplicata-formulario.txt");
    const std::vector<std::string> linhas = rtl::SplitString(texto, "\n");
    // Stops the test here when the page is short, since the lines below are indexed up to 28.
    ASSERT_GE(linhas.size(), 30u);
    EXPECT_EQ(rtl::Copy(linhas[12], 40, 12), "D1          ") << "Documento at line 13, column 40";
    // The field is ten wide from column 27: four blanks and the six characters of 150,00.
    EXPECT_EQ(rtl::Copy(linhas[12], 27, 10), "    150,00") << "ValorDocumento right-aligned";
    EXPECT_EQ(rtl::Copy(linhas[19], 27, 22), "COMERCIO DE TESTE LTDA");
    // The words take 23 characters and 27 asterisks complete the 50 of the field.
    EXPECT_EQ(rtl::Copy(linhas[28], 27, 50), "CENTO E CINQUENTA REAIS" + std::string(27, '*'));

    TModeloDuplicata semSacado = TModeloDuplicata::Padrao();
    // The flag removes the field whatever its position says; the rest of the model stays as in the
    // default.
    semSacado.Itens[TModeloDuplicata::Sacado].Inexistente = true;
    const std::string arquivo = pastas.raiz + "/sem-sacado.ldp";
    semSacado.Salvar(arquivo);
    ImprimirDuplicata(idPreImpressoMatricial, true, 0, true, arquivo, true, tvValorPrincipal, "D1", 0, bd);
    EXPECT_EQ(texto.find("COMERCIO DE TESTE"), std::string::npos);

    TModeloDuplicata ausente;
    // Loading a file that does not exist raises no error: positions stay at 0 and the page keeps
    // 44 lines.
    ausente.Carregar(pastas.raiz + "/nao-existe.ldp");
    EXPECT_EQ(ausente.Itens[TModeloDuplicata::Sacado].X, 0);
    EXPECT_EQ(ausente.Linhas, 44);
}

// The renegotiation's "&Duplicata": the bills of its receivables only.
TEST_F(Duplicatas, TheBillsOfARenegotiation) {
    // The renegotiation reaches the printing through this registration, so it has to come before
    // the print; the empty one at the end removes it.
    RegistrarImpressaoDuplicata();
    auto dm = teste::NovoModulo<TDMRenegociacaoReceber>(*bd);
    dm->Novo();
    // The debtor is set before the title is added, and D1 belongs to this same debtor.
    dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(8701);
    dm->AdicionarTitulo("D1");
    // The second argument asks for two instalments, which gives the two pages expected below.
    dm->GerarParcelas(5, 2, "", "", "RENEGOCIAÇÃO", 30, rtl::Date() + 30);
    ASSERT_TRUE(dm->Gravar());
    dm->ImprimirDuplicatasRenegociacao();
    Amostra("duplicatas-renegociacao.txt");
    EXPECT_EQ(paginas, 2);
    // The new receivables are numbered from the renegotiation, padded to five digits: number 12
    // gives "RN00012/01" for its first instalment.
    EXPECT_NE(texto.find(rtl::Format("RN%5.5d/01", {dm->TabelaPrincipal.FieldByName("NUMERO")->AsInteger()})),
              std::string::npos);
    // The title that was renegotiated gets no bill, just those that replace it.
    EXPECT_EQ(texto.find("| D1 "), std::string::npos);
    RegistrarImpressoesReceber({});
}

// The bills printed after a sale: only with the kind's flag set, by the
// user's settings over the machine-wide ones, silent when the sale has none.
TEST_F(Duplicatas, TheSaleKindFollowsTheSettings) {
    teste::TPastasTemporarias pastas;
    // TDuplicata::Imprimir takes no database, so the printing works on the main one, which is
    // pointed at the test's here.
    RegistrarBancoPrincipal([this] { return bd; });
    Executar(*bd, {"update RECEBER set NUMFATURA = 4321 where NUMDOC = 'D1'"});
    const std::string padrao = GravarModeloPadraoDuplicata();
    {
        // Only the machine-wide file is written, so what is read next shows the defaults a user
        // without settings gets. "TipoDuplicata" is left out on purpose of the check on
        // PorDocumento.
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        comum.WriteBool("Comprovante", "TDuplicata", true);
        comum.WriteInteger("Duplicata", "TipoImpressao", idPreImpressoMatricial);
        comum.WriteString("Duplicata", "Layout", padrao);
        comum.UpdateFile();
    }
    const TConfigDuplicata lida = LerConfigDuplicata();
    EXPECT_TRUE(lida.PorDocumento) << "one bill per receivable by default";
    EXPECT_EQ(lida.Layout, padrao);
    TDuplicata d;
    d.Carregar();
    ASSERT_TRUE(d.GetImprimir());
    d.Imprimir(4321, true);
    std::vector<std::string> linhas = rtl::SplitString(texto, "\n");
    ASSERT_GE(linhas.size(), 13u);
    EXPECT_EQ(rtl::Copy(linhas[12], 40, 2), "D1") << "the machine-wide pre-printed form";
    EXPECT_EQ(paginas, 1) << "only the sale's receivable";

    // The user's file now wins over the machine-wide one. The object is not loaded again, so the
    // settings are read at every print and not kept in it.
    GravarConfigDuplicata({true, idMatricial, ""});
    d.Imprimir(4321, true);
    EXPECT_NE(Linha("| 150,00       D1         |"), "") << "the user's text bill";
    texto.clear();
    // No dialog is queued, so a message here would not go unnoticed.
    d.Imprimir(999, true);
    EXPECT_EQ(texto, "") << "a sale without receivables prints nothing and says nothing";
    d.SetImprimir(false);
    d.Imprimir(4321, true);
    EXPECT_EQ(texto, "");
    // The default passed is true, so reading false proves that SetImprimir wrote the key to the
    // user's file.
    EXPECT_FALSE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Comprovante", "TDuplicata", true));
    RegistrarBancoPrincipal({});
}

// The selection window from the main menu: the settings it opens with, what
// a bill by sale leaves out, the form that needs a layout, and a run by
// document on the amount due that keeps the choices for next time.
TEST_F(Duplicatas, TheSelectionWindow) {
    teste::TPastasTemporarias pastas;
    // Settings unlike the defaults, so that the window is seen to read them: by sale, pre-printed,
    // with a layout name.
    GravarConfigDuplicata({false, idPreImpressoMatricial, "x.ldp"});
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal(RegistrarSelecaoDuplicata);
    menu->Item("Duplicata1")->Click();
    auto* f = ui::Screen().FindForm<TFormSEDuplicata>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Duplicata - Seleção");
    EXPECT_TRUE(f->rbPedido->Checked());
    EXPECT_EQ(f->edLayout->Text(), "x.ldp");
    EXPECT_FALSE(f->edNumDocumento->Enabled()) << "by sale: one bill for the whole sale";
    EXPECT_FALSE(f->FrameRenegociacao->edNumero->Enabled());
    EXPECT_FALSE(f->rgValorDupli->Enabled());
    EXPECT_TRUE(f->edLayout->Enabled());
    // Writes the built-in model to disk and puts its path in the layout box, in place of "x.ldp".
    f->CriarModeloPadrao();
    EXPECT_EQ(rtl::ExtractFileName(f->edLayout->Text()), "ModeloPadrao.ldp");
    EXPECT_TRUE(std::filesystem::exists(f->edLayout->Text()));

    f->rbDocumento->SetChecked(true);
    f->rbDocumento->Click();
    f->cbFormulario->SetItemIndex(idMatricial);
    // Setting the index in code does not raise OnChange, so the handler is called by hand to
    // update which boxes are enabled.
    f->cbFormulario->OnChange(f->cbFormulario);
    EXPECT_TRUE(f->edNumDocumento->Enabled());
    EXPECT_FALSE(f->edLayout->Enabled()) << "the text bill needs no layout";
    f->edNumDocumento->SetText("D2");
    f->rgValorDupli->SetItemIndex(tvValorDevido);
    f->BtVisualizar->Click();
    // D2 is worth 1.234,56 and carries a fine of 10,00, so the amount due is 1.244,56.
    EXPECT_NE(Linha("1.244,56"), "") << "the amount due: value plus the fine charged\n" << texto;
    EXPECT_EQ(texto.find("COMERCIO DE TESTE"), std::string::npos) << "only document D2";
    // Read back from the INI files, so the run itself saved the choices, without a separate save
    // step.
    const TConfigDuplicata c = LerConfigDuplicata();
    EXPECT_TRUE(c.PorDocumento);
    EXPECT_EQ(c.TipoImpressao, idMatricial);
    EXPECT_EQ(f->edNumDocumento->Text(), "") << "the selection is reset after the run";
    EXPECT_TRUE(f->rbDocumento->Checked());

    f->edNumDocumento->SetText("NADA");
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    f->BtVisualizar->Click();
    // A renegotiation typed as no number is refused naming its box; one
    // that does not exist selects nothing either.
    texto.clear();
    // The thousands point makes the text no valid number. The error must reach the caller before
    // anything is selected, so no dialog is queued for this click.
    ui::TypeText(f->FrameRenegociacao->edNumero, "9.999");
    try {
        f->BtVisualizar->Click();
        ADD_FAILURE() << "9.999 read";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'9.999' não é um valor válido para o campo 'Renegociação nº'");
    }
    EXPECT_EQ(texto, "");
    f->FrameRenegociacao->edNumero->SetText("9999");
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    f->BtVisualizar->Click();
    EXPECT_EQ(texto, "");
    // Zero pending means that both queued messages were really shown, not just allowed.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ui::Free(f);
    // The registrations are global and would otherwise add their items to the next test's menu.
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}


// The graphic forms: the store's templates get the bills as a data set, each
// document number with its amount in words; by sale, one bill for the whole
// sale with its total.
class DuplicatasGraficas : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseFinanceiro(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        RegistrarImpressaoDuplicata();
        // The templates are copied first because the import reads them from the folder into the
        // database.
        CopiarModelos("business/finance/Relatorios", {"Duplicata1", "Duplicata2"});
        EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 2);
        // The two titles of sale 4322 add up to its subtotal: 150 + 1234,56 = 1384,56, the total
        // expected on the bill by sale.
        Executar(Banco(), {"delete from RECEBIMENTOS", "delete from RENEGOCIACAO_RECEBER", "delete from RECEBER",
                           "delete from VENDAS where NUMERO = 4322",
                           "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values (1, 4322, 'V', "
                           "date '2026-06-01', 501, 7, 1384.56)",
                           "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, NUMFATURA) values "
                           "('G1', 501, date '2026-06-01', date '2026-07-01', 150, 4322)",
                           "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, NUMFATURA) values "
                           "('G2', 501, date '2026-06-01', date '2026-08-01', 1234.56, 4322)"});
        saida = std::make_unique<teste::TPaginasCapturadas>("receber");
    }
    void TearDown() override {
        // Ends the capture of text pages before the base class takes its own set-up apart.
        saida.reset();
        RegistrarImpressoesReceber({});
        Executar(Banco(), {"delete from RECEBER", "delete from VENDAS where NUMERO = 4322"});
        teste::TTesteRelatorio::TearDown();
    }
    std::unique_ptr<teste::TPaginasCapturadas> saida;
};

TEST_F(DuplicatasGraficas, TemplatesAndTheBillOfASale) {
    db::TIBDatabase* bd = &Banco();
    // Visualizar is false, so the output goes to the spooler. Both bills travel in one job.
    ImprimirDuplicata(idGrafico, true, 4322, true, "", false, tvValorPrincipal, "", 0, bd);
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    std::string texto = ImpressoComoAmostra("receber", "duplicata-grafico");
    for (const char* numero : {"G1", "G2"}) EXPECT_NE(texto.find(numero), std::string::npos) << numero;
    // The text read back from the job is compared without blanks, so the expected words lose
    // theirs too.
    EXPECT_NE(texto.find(teste::SemBrancos(ValorPorExtenso(150))), std::string::npos) << texto;
    EXPECT_NE(texto.find(teste::SemBrancos(ValorPorExtenso(1234.56))), std::string::npos) << texto;
    EXPECT_NE(texto.find("1.234,56"), std::string::npos);

    // The layout is empty because the graphic form takes its positions from the template, not from
    // a layout file.
    ImprimirDuplicata(idPreImpressoGrafico, true, 0, true, "", false, tvValorPrincipal, "G2", 0, bd);
    ASSERT_EQ(spooler.trabalhos.size(), 2u);
    texto = ImpressoComoAmostra("receber", "duplicata-formulario-grafico");
    EXPECT_NE(texto.find("G2"), std::string::npos);
    EXPECT_EQ(texto.find("G1"), std::string::npos) << "only the document asked for";
    EXPECT_NE(texto.find(teste::SemBrancos(ValorPorExtenso(1234.56))), std::string::npos) << texto;

    // By sale: one bill numbered by the sale, for its total, with no due date.
    ImprimirDuplicata(idMatricial, false, 4322, true, "", true, tvValorPrincipal, "", 0, bd);
    saida->Amostra("duplicata-venda.txt");
    EXPECT_EQ(saida->Paginas, 1);
    // The bill carries the sale's number instead of a document's, and its due date stays blank
    // because the titles fall due on different days.
    EXPECT_NE(saida->Linha("| 1.384,56     4322       |              |"), "") << saida->Texto;
    // Just the first 20 characters are searched, since a long amount in words breaks across two
    // lines.
    EXPECT_NE(saida->Texto.find(ValorPorExtenso(1384.56).substr(0, 20)), std::string::npos);
    EXPECT_EQ(saida->Texto.find("G1"), std::string::npos);
    ImprimirDuplicata(idGrafico, false, 4322, true, "", false, tvValorPrincipal, "", 0, bd);
    texto = ImpressoComoAmostra("receber", "duplicata-venda-grafico");
    EXPECT_NE(texto.find("4322"), std::string::npos);
    EXPECT_NE(texto.find(teste::SemBrancos(ValorPorExtenso(1384.56))), std::string::npos) << texto;
}

#ifdef QUARV_TESTE_QT
class DuplicataJanela : public ui::qt::QtUiTest {};

// Draws the selection window with the real Qt widgets, checks its layout and saves a picture of
// it. The messages are processed after Show so that sizes are settled before either step.
TEST_F(DuplicataJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    auto* f = ui::New<TFormSEDuplicata>(nullptr);
    f->Show();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormSEDuplicata.png"));
    ui::Free(f);
}
#endif

}  // namespace
