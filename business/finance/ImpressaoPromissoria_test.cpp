/*
 * Prints promissory notes and booklets from a small set of receivables and checks the pages,
 * dialogs and saved choices that come out. The text tests read the captured page, which holds the
 * last print alone; the graphic tests read the spooler's jobs instead. A print that yields nothing
 * leaves the earlier capture standing, so the checks for silence clear the text first. Expected
 * dialogs are queued before the call that raises them. The amounts in words are compared
 * separately with those of a Python program, and the last tests drive the after-sale documents,
 * the receivables module and the selection windows.
 */
#include "business/finance/ImpressaoPromissoria.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ModelosImpressao.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/UnitSEPromissoria.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioDados.h"
#include "framework/SelecaoTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;

namespace {

// Sale 9501 of client 8711 (a company, with an address) on three instalments
// and a down payment; receivables of a person (8712, "F") and of one of no
// type (8713).
void DadosPromissorias(db::TIBDatabase* bd) {
    // The deletes come first because the sale and its receivables are plain inserts and would
    // clash with rows left by an earlier run. The shared registers use "update or insert", so they
    // can stay in the database between tests. The figures agree with one another: a subtotal of
    // 400 is the down payment of 100 plus three instalments of 100.
    Executar(*bd, {"delete from RECEBIMENTOS", "delete from RECEBER where NUMDOC starting with 'PN'",
                   "delete from VENDAS where NUMERO = 9501",
                   "update or insert into CIDADES (CODIGO, CIDADE, UF) values (9101, 'GOIÂNIA', 'GO') matching "
                   "(CODIGO)",
                   "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9101, "
                   "'RUA DAS NOTAS', '10', 'SETOR SUL', '74000-000', 9101) matching (ID)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA, ENDERECO) "
                   "values (8711, 'COMPRADORA LTDA', '11222333000181', 'J', 9101) matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                   "(8712, 'MARIA PESSOA', '11144477735', 'F') matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                   "(8713, 'SEM TIPO', '', null) matching (CODIGO)",
                   "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE) values (8711, 1, 0) matching (CODIGO)",
                   "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA) values (1, 'DINHEIRO', 'DIN') "
                   "matching (CODIGO)",
                   "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC) values (9101, '3X', "
                   "'PRZ', 3) matching (CODIGO)",
                   "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, PRAZO) values "
                   "(9501, 'V', date '2026-06-01', 8711, 7, 400, 9101)",
                   "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, FORMA_PAGAMENTO, CONTA) "
                   "values (9501, 1, 'EN', 100, 1, 99999)"});
    // Instalment i falls due on the 10th of month i + 6, so July, August and September. The month
    // is written after a literal 0, which suits months of one digit: a fourth instalment would
    // need another date format. The promotional discount of 5 is on the first instalment alone,
    // and the others get 0.
    for (int i = 1; i <= 3; ++i)
        Executar(*bd, {rtl::Format("insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, "
                                   "TAXAJUROS, NUMFATURA, NUMPARCELA, VALORFATURA, FORMAPAGTO, PROMOCIONAL) "
                                   "values ('PN9501/%d', 8711, date '2026-06-01', date '2026-0%d-10', 100, 3, "
                                   "9501, %d, 300, 1, %d)",
                                   {i, i + 6, i, i == 1 ? 5 : 0})});
    // Neither row has an invoice number, so a print by sale 9501 leaves both out and the tests ask
    // for them by document. The 1234.56 brings a thousand and cents into the amount in words,
    // while 10 gives a short text that is easy to find.
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values ('PNF', 8712, "
                   "date '2026-06-01', date '2026-06-30', 1234.56)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values ('PNX', 8713, "
                   "date '2026-06-01', date '2026-06-30', 10)"});
}

// Takes away the receivables and the sale. The people, the city and the address remain, and the
// next set-up overwrites them.
void LimparPromissorias(db::TIBDatabase* bd) {
    Executar(*bd, {"delete from RECEBER where NUMDOC starting with 'PN'", "delete from VENDAS where NUMERO = 9501"});
}

// The text pages caught and kept as samples.
class Promissorias : public teste::TesteFinanceiro {
protected:
    // The base fixture runs first because the data is written through its connection. The
    // temporary folders exist before a print can write a layout or an INI file.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        DadosPromissorias(bd);
        saida = std::make_unique<teste::TPaginasCapturadas>("receber");
    }
    // Undone in the reverse order: the rows must go while the base fixture still holds the
    // connection, so its own TearDown comes last.
    void TearDown() override {
        saida.reset();
        LimparPromissorias(bd);
        pastas.reset();
        TesteFinanceiro::TearDown();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    std::unique_ptr<teste::TPaginasCapturadas> saida;
    // The tests read an empty return as "no such line", hence the many comparisons with "".
    std::string Linha(const std::string& p) const { return saida->Linha(p); }
    int Contar(const std::string& p) const { return saida->Contar(p); }
    void Amostra(const std::string& n) const { saida->Amostra(n); }
    void Limpar() { saida->Limpar(); }
};

// The framed note: one a page, 80 columns; "emos" and the CNPJ line for a
// company and for a client of no type, "ei" and CPF for a person.
TEST_F(Promissorias, TheFramedNote) {
    ImprimirPromissoria(tpMatricial, 9501, "", true, true, "", bd);
    Amostra("promissoria-texto.txt");
    EXPECT_EQ(saida->Titulo, "Nota promissória");
    EXPECT_EQ(saida->Paginas, 3);
    // A page after the first may begin with a form feed on its first line. It is taken off before
    // measuring, or that line would count 81 characters and fail; empty lines are skipped.
    for (std::string l : rtl::SplitString(saida->Texto, "\n")) {
        if (!l.empty() && l[0] == '\f') l.erase(0, 1);
        if (!l.empty()) {
            EXPECT_EQ(rtl::Length(l), 80) << l;
        }
    }
    EXPECT_NE(Linha("Vencimento:       10 de julho de 2026 |"), "") << saida->Texto;
    EXPECT_NE(Linha("| Numero: PN9501/1                              R$:       100,00 |"), "");
    EXPECT_NE(saida->Texto.find("pagaremos por esta única via"), std::string::npos);
    EXPECT_NE(Linha("| Pagável em: GOIÂNIA/GO"), "");
    // The register holds the bare digits 11222333000181, so this line also shows that the
    // punctuation is added while printing.
    EXPECT_NE(Linha("| 11.222.333/0001-81 "), "") << "the client's document formatted";
    EXPECT_NE(Linha("| CNPJ                                 ______"), "");
    EXPECT_NE(Linha("| RUA DAS NOTAS, 10"), "");

    // Both are asked for by document, with sale 0. The client of no type shares the company's
    // wording on this note, which differs from what the pre-printed form does with the same
    // client.
    struct Caso {
        const char *numdoc, *verbo, *documento;
    } const casos[] = {{"PNF", "pagarei por", "| CPF      "}, {"PNX", "pagaremos por", "| CNPJ     "}};
    for (const Caso& c : casos) {
        ImprimirPromissoria(tpMatricial, 0, c.numdoc, true, true, "", bd);
        EXPECT_EQ(saida->Paginas, 1);
        EXPECT_NE(saida->Texto.find(c.verbo), std::string::npos) << c.numdoc << "\n" << saida->Texto;
        EXPECT_NE(Linha(c.documento), "") << c.numdoc;
    }
    // Reads the page of the loop's last case, PNX, whose value is 10. Adding a case after it would
    // change what is checked here.
    EXPECT_NE(saida->Texto.find("DEZ REAIS"), std::string::npos);

    // Bad input: its message, nothing printed.
    saida->Texto.clear();
    // Type 7 is refused with an exception, so no dialog is expected for it, unlike the empty
    // selections that follow.
    EXPECT_EQ(Erro([&] { ImprimirPromissoria(7, 9501, "", true, true, "", bd); }), "Tipo de impressão inválida");
    // The quotes have to count as part of the document number. Read as SQL, '1'='1' would hold for
    // all receivables and pages would come out. AvisarVazio is false, so the empty result passes
    // without a message.
    ImprimirPromissoria(tpMatricial, 0, "NADA' or '1'='1", false, true, "", bd);
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    // The same empty selection with AvisarVazio on, which now has to raise the queued message. The
    // text was cleared before these calls, so an empty capture at the end covers the three of
    // them.
    ImprimirPromissoria(tpMatricial, 0, "NADA", true, true, "", bd);
    EXPECT_EQ(saida->Texto, "");
}

// The pre-printed note: the built-in layout written as Layouts/Modelo001.lpr
// when none is given; the verb by the client's type; the month as a number
// in a field of 2, as a name in a wider one; an invalid "LPP" reported.
TEST_F(Promissorias, ThePrePrintedNote) {
    // The empty layout name makes the print fall back on the built-in layout and write it to disk.
    // Index 0 corresponds to the file name Modelo001.lpr.
    ImprimirPromissoria(tpPreImpressoMatricial, 0, "PNF", true, true, "", bd);
    Amostra("promissoria-formulario.txt");
    const std::string modelo = ArquivoModeloPadrao(0, ".lpr");
    EXPECT_EQ(rtl::ExtractFileName(modelo), "Modelo001.lpr");
    ASSERT_TRUE(std::filesystem::exists(modelo));
    // Reading the file back and comparing it with Padrao() checks saving and loading together: a
    // setting lost on either side would make the two differ.
    TModeloPromissoria lido;
    lido.Carregar(modelo);
    EXPECT_EQ(lido, TModeloPromissoria::Padrao());
    EXPECT_EQ(saida->LinhasPagina, 22);
    EXPECT_NE(saida->Texto.find("junho"), std::string::npos) << saida->Texto;
    EXPECT_NE(saida->Texto.find("1.234,56"), std::string::npos);
    EXPECT_NE(saida->Texto.find("UM MIL E DUZENTOS"), std::string::npos);
    EXPECT_NE(saida->Texto.find(". * "), std::string::npos);

    // A layout of our own: the verb alone and the month at widths 2 and 9.
    TModeloPromissoria m;
    m.Linhas = 6;
    m.Colunas = 80;
    m.OitoLPP = false;
    m.TamFonte = 1;
    for (int i = 0; i < TModeloPromissoria::QtdItens; ++i)
        m.DefinirItem(static_cast<TModeloPromissoria::TItem>(i), 1, 1, 1, 0, true, "", 0, 1);
    m.DefinirItem(TModeloPromissoria::EiEmos, 1, 1, 4, 0, false, "", 0, 1);
    m.DefinirItem(TModeloPromissoria::MesVencimento, 2, 1, 2, 0, false, "", 0, 1);
    const std::string arquivo = rtl::ExtractFilePath(modelo) + "teste.lpr";
    // PN9501/1 is due in July, which a width of 2 prints as "07"; PNF is due in June and gives
    // "06". PNX is also due in June, but at width 9 it gives "junho". Its client has no type and
    // gets "ei" here, as a person does, although the framed note says "pagaremos" for the same
    // client.
    struct Caso {
        const char* numdoc;
        int largura;
        const char *verbo, *mes;
    } const casos[] = {{"PN9501/1", 2, "emos", "07"}, {"PNF", 2, "ei", "06"}, {"PNX", 9, "ei", "junho"}};
    for (const Caso& c : casos) {
        // The layout reaches the print as a file, so the new width has no effect until it is saved
        // again.
        m.Itens[TModeloPromissoria::MesVencimento].Tamanho = c.largura;
        m.Salvar(arquivo);
        ImprimirPromissoria(tpPreImpressoMatricial, 0, c.numdoc, true, true, arquivo, bd);
        const std::vector<std::string> l = rtl::SplitString(saida->Texto, "\n");
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(rtl::TrimRight(l[0]), c.verbo) << c.numdoc;
        EXPECT_EQ(rtl::TrimRight(l[1]), c.mes) << c.numdoc;
    }
    {
        // The model keeps the line density as the flag OitoLPP, which has no way to express 7. The
        // value is therefore written straight into the saved file, and UpdateFile puts it on disk
        // before the print reads it.
        rtl::TIniFile ini(arquivo);
        ini.WriteString("Pagina", "LPP", "7");
        ini.UpdateFile();
    }
    dialogs->ExpectMessage("Layout: LPP 7 inválido. Valores válidos: (6, 8)", ui::mrOk);
    ImprimirPromissoria(tpPreImpressoMatricial, 0, "PNF", true, true, arquivo, bd);
    // The queue being empty shows that the message did appear; a print that passed over the wrong
    // value would leave it pending.
    EXPECT_EQ(dialogs->Pending(), 0u);
}

// Booklets of three, four and six rows: the down payment first when asked,
// each coupon once a copy; only the shop's copy; the coupons' own values.
TEST_F(Promissorias, Booklets) {
    // Each row gives the booklet type, the page's lines and columns, and the sample's name. Six
    // rows of coupons need the taller page of 88 lines; the other two fit in 66.
    struct Caso {
        int tipo, linhas, colunas;
        const char* amostra;
    } const casos[] = {{tc3Folhas, 66, 132, "carne-3.txt"}, {tc4Folhas, 66, 140, "carne-4.txt"},
                       {tc6Folhas, 88, 140, "carne-6.txt"}};
    for (const Caso& c : casos) {
        ImprimirCarne(c.tipo, 9501, "", vcCliente | vcLoja, true, true, true, bd);
        Amostra(c.amostra);
        EXPECT_EQ(saida->Titulo, "Carnê");
        EXPECT_EQ(saida->LinhasPagina, c.linhas);
        EXPECT_EQ(saida->Colunas, c.colunas);
        // One down payment and three instalments make four coupons, and two copies make eight. So
        // "Entrada" appears twice and the instalment numbers six times.
        EXPECT_EQ(Contar("Entrada"), 2) << c.amostra;
        EXPECT_EQ(Contar("PN9501/"), 6) << c.amostra;
        // The three-row booklet ends the copy's name with a dot and the other two with a frame
        // bar. The count that does not apply is 0, so the sum is the number of client copies in
        // all three layouts.
        EXPECT_EQ(Contar("Cliente  .") + Contar(" Cliente |"), 4) << c.amostra << "\n" << saida->Texto;
        // Eight coupons, two a row.
        const int fileiras = c.tipo == tc3Folhas ? 3 : c.tipo == tc4Folhas ? 4 : 6;
        // The division rounds up over the four rows. Three rows a page give (4 + 2) / 3 = 2 pages,
        // four give 7 / 4 = 1 and six give 9 / 6 = 1.
        EXPECT_EQ(saida->Paginas, (4 + fileiras - 1) / fileiras) << c.amostra;
        // The first coupon is the down payment (before the instalments by date).
        EXPECT_LT(saida->Texto.find("Entrada"), saida->Texto.find("PN9501/1")) << c.amostra;
    }
    // 100 at 3 % a month: 0,10 a day; the promotional discount shown on its coupon.
    ImprimirCarne(tc4Folhas, 9501, "PN9501/1", vcLoja, true, true, true, bd);
    // The call passes both the sale and the document, and asks for the down payment too. The
    // document prevails: one coupon remains, in the shop's copy alone.
    EXPECT_EQ(Contar("Entrada"), 0) << "with a document the down payment is left out";
    EXPECT_EQ(Contar("PN9501/1"), 1);
    EXPECT_EQ(Contar("Loja |"), 1);
    EXPECT_EQ(Contar("Cliente |"), 0);
    EXPECT_NE(Linha("Juros/Dia R$.:       0,10     Desc. Promocional:         5,00"), "") << saida->Texto;
    EXPECT_NE(Linha("* Desconto promocional para pagamento até o vencimento *"), "");
    EXPECT_NE(Linha("Parc.: 01/03"), "");
    // DIN is the short name of payment form 1, which the receivable holds by its code.
    EXPECT_NE(Linha("FP: DIN"), "");
    ImprimirCarne(tc3Folhas, 9501, "", vcLoja, false, true, true, bd);
    EXPECT_EQ(Contar("Nº Documento..: PN9501/"), 3);
    EXPECT_EQ(Contar("Loja  ."), 3);
    EXPECT_NE(Linha("Juros/Dia R$..:           0,10"), "") << saida->Texto;

    // The capture still holds the booklet printed just before. Without this clear the check after
    // the unknown type would fail even though nothing was printed.
    saida->Texto.clear();
    ImprimirCarne(9, 9501, "", vcLoja, false, true, true, bd);
    EXPECT_EQ(saida->Texto, "") << "an unknown type prints nothing";
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    ImprimirCarne(tc3Folhas, 0, "NADA", vcLoja, false, true, true, bd);
}

// The graphic notes and booklets: the store's templates get the rows as a
// data set, each document with its amount in words and its "ei"/"emos"; the
// booklet one coupon a copy, the summary one line a coupon.
class PromissoriasGraficas : public teste::TTesteModelosFinanceiro {
protected:
    // The templates are imported before a print asks for them, and the data comes last, as in the
    // text fixture. The registration made here is global to the process, so TearDown replaces it
    // with an empty one.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarImpressaoPromissoria();
        ImportarModelos({"Promissoria1", "Promissoria2", "Carne1", "Carne2", "Carne3"});
        DadosPromissorias(bd);
    }
    void TearDown() override {
        RegistrarImpressoesReceber({});
        LimparPromissorias(bd);
        TTesteModelosFinanceiro::TearDown();
    }
};

TEST_F(PromissoriasGraficas, NotesAndBooklets) {
    ImprimirPromissoria(tpGrafico, 9501, "", true, false, "", bd);
    // Visualizar is false, so the print goes to the fake spooler as one job that holds the three
    // notes.
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    std::string texto = ImpressoComoAmostra("receber", "promissoria-grafico");
    // One occurrence per number shows that the sale's rows do not repeat among the notes. PNF
    // belongs to no sale and has to be absent.
    for (const char* numero : {"PN9501/1", "PN9501/2", "PN9501/3"}) EXPECT_EQ(teste::Ocorrencias(texto, numero), 1) << numero;
    EXPECT_EQ(teste::Ocorrencias(texto, "pagaremos"), 3) << texto;
    EXPECT_NE(texto.find(teste::SemBrancos(ValorPorExtenso(100))), std::string::npos) << texto;
    EXPECT_EQ(texto.find("PNF"), std::string::npos);
    // The note's preview opens on the whole page.
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& f) {
        // Proves the opening zoom indirectly. Page width has to give another value, or the
        // comparison would mean nothing; going back to the whole page must then restore the zoom
        // the window opened with.
        auto& v = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        const int zoom = v.Zoom();
        v.ZoomLarguraPagina();
        EXPECT_NE(v.Zoom(), zoom);
        v.ZoomPaginaInteira();
        EXPECT_EQ(v.Zoom(), zoom);
        v.Close();
    });
    ImprimirPromissoria(tpGrafico, 9501, "", true, true, "", bd);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_EQ(spooler.trabalhos.size(), 1u) << "shown, not printed";

    // A person's note on the pre-printed form, by its document alone.
    ImprimirPromissoria(tpPreImpressoGrafico, 0, "PNF", true, false, "", bd);
    ASSERT_EQ(spooler.trabalhos.size(), 2u);
    texto = ImpressoComoAmostra("receber", "promissoria-formulario-grafico");
    EXPECT_NE(texto.find("PNF"), std::string::npos);
    EXPECT_NE(texto.find("pagarei"), std::string::npos) << texto;
    EXPECT_NE(texto.find(teste::SemBrancos(ValorPorExtenso(1234.56))), std::string::npos) << texto;
    EXPECT_EQ(texto.find("PN9501"), std::string::npos);

    // The booklet drawn whole: the down payment first, one coupon a copy.
    ImprimirCarne(tcGrafico, 9501, "", vcCliente | vcLoja, true, false, true, bd);
    ASSERT_EQ(spooler.trabalhos.size(), 3u);
    texto = ImpressoComoAmostra("receber", "carne-grafico");
    EXPECT_EQ(teste::Ocorrencias(texto, "PN9501/1"), 2) << texto;
    // The sample's text has its blanks removed, so the label and the value are searched for as one
    // word.
    EXPECT_EQ(teste::Ocorrencias(texto, "NºDocumento:Entrada"), 2) << texto;
    EXPECT_LT(texto.find("Entrada"), texto.find("PN9501/1"));
    // Four coupons each have one shop copy: the down payment and three instalments.
    EXPECT_EQ(teste::Ocorrencias(texto, "Loja"), 4);
    ImprimirCarne(tcGrafico, 9501, "PN9501/2", vcLoja, true, false, true, bd);
    texto = ImpressoComoAmostra("receber", "carne-grafico-loja");
    EXPECT_EQ(teste::Ocorrencias(texto, "PN9501/2"), 1) << "the shop's copy of the one document, no down payment";
    EXPECT_EQ(texto.find("Entrada"), std::string::npos);

    // The summary of due dates lists each coupon once; the pre-printed form.
    ImprimirCarne(tcResumoVencimentos, 9501, "", vcCliente | vcLoja, false, false, true, bd);
    // Both copies are asked for, yet each number is expected once: the summary does not multiply
    // its lines by the copies as the drawn booklet does.
    texto = ImpressoComoAmostra("receber", "carne-resumo");
    for (const char* numero : {"PN9501/1", "PN9501/2", "PN9501/3"}) EXPECT_EQ(teste::Ocorrencias(texto, numero), 1) << texto;
    ImprimirCarne(tcPreImpressoGrafico, 9501, "", vcCliente, false, false, true, bd);
    texto = ImpressoComoAmostra("receber", "carne-formulario-grafico");
    EXPECT_NE(texto.find("PN9501/3"), std::string::npos);
    EXPECT_NE(texto.find("COMPRADORA"), std::string::npos);

    // Nothing selected: the message, no job.
    const size_t trabalhos = spooler.trabalhos.size();
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    ImprimirPromissoria(tpGrafico, 0, "NADA", true, false, "", bd);
    dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk);
    ImprimirCarne(tcGrafico, 0, "NADA", vcLoja, false, false, true, bd);
    EXPECT_EQ(spooler.trabalhos.size(), trabalhos);
}

// After a sale the two kinds print by the user's flags and settings; the
// receivables window's "&Promissória" prints the title's note.
// The amount in words the notes, booklets and receipts print names the same
// numbers as an independent speller (num2words, pt_BR). The two write them in
// their own styles, which are set aside: our words have no accents, "UM MIL"
// for a thousand, commas between groups and before the cents and "DE REAL"
// after cents alone; the speller joins with "e" and says "zero reais" before
// cents alone.
TEST(ValorPorExtensoIndependente, AgreesWithNum2words) {
    // Both texts go through the same steps, so a difference that remains is one of numbers and not
    // of style. Commas become blanks before the split, which keeps "REAIS," and "REAIS" equal, and
    // the joining "E" is dropped wherever it stands.
    auto normalizado = [](std::string t) {
        t = rtl::UpperCase(rtl::Trim(t));
        for (const auto& [acentuada, simples] : {std::pair{"Á", "A"}, std::pair{"á", "A"}, std::pair{"ã", "A"},
                                                std::pair{"õ", "O"}, std::pair{"ê", "E"}, std::pair{"é", "E"}})
            t = rtl::StringReplace(t, acentuada, simples, rtl::rfReplaceAll);
        std::vector<std::string> palavras;
        for (const std::string& p : rtl::SplitString(rtl::StringReplace(t, ",", " ", rtl::rfReplaceAll), " "))
            if (!p.empty() && p != "E") palavras.push_back(p);
        // Applies at the start of the text alone: "UM MIL DUZENTOS" becomes "MIL DUZENTOS", while
        // the thousands inside a larger number stay as they are.
        if (palavras.size() > 1 && palavras[0] == "UM" && palavras[1] == "MIL") palavras.erase(palavras.begin());
        // For 0.50 the speller's "ZERO REAIS CINQUENTA CENTAVOS" loses its first two words, and
        // our "CINQUENTA CENTAVOS DE REAL" loses its last two. Both end as "CINQUENTA CENTAVOS".
        // The size tests keep a text made up of just those two words whole.
        if (palavras.size() > 2 && palavras[0] == "ZERO" && palavras[1] == "REAIS")
            palavras.erase(palavras.begin(), palavras.begin() + 2);
        if (palavras.size() > 2 && palavras[palavras.size() - 2] == "DE" && palavras.back() == "REAL")
            palavras.resize(palavras.size() - 2);
        std::string r;
        for (const std::string& p : palavras) r += (r.empty() ? "" : " ") + p;
        return r;
    };
    // Covers the places where the wording changes: a round hundred, a thousand with and without a
    // remainder, cents alone, one real in the singular, a whole million and the largest amount
    // below it.
    const double valores[] = {100, 1234.56, 80, 1001, 0.5, 1, 101.01, 21000.10, 2000000, 999999.99, 1500.25};
    // The program prints one line for each value in the order of the array, and the comparison
    // pairs the two by index. Rounding with llround makes 1234.56 the integer 123456 even when the
    // product falls slightly short of it.
    std::string programa = "from num2words import num2words\n";
    // Cents as integers: no decimal separator of any locale in the program.
    for (double v : valores)
        programa += "print(num2words(" + std::to_string(std::llround(v * 100)) + " / 100, lang='pt_BR', to='currency'))\n";
    // The process number keeps test runs that share the temporary folder from overwriting each
    // other's program.
    const std::string arquivo = rtl::GetTempDir() + "/extenso-" + std::to_string(::getpid()) + ".py";
    rtl::WriteFileBytes(arquivo, programa);
    std::string saida;
    if (FILE* p = ::popen(("/usr/bin/python3 '" + arquivo + "'").c_str(), "r")) {
        char linha[512];
        while (std::fgets(linha, sizeof linha, p)) saida += linha;
        ::pclose(p);
    }
    std::remove(arquivo.c_str());
    const std::vector<std::string> esperados = rtl::SplitString(saida, "\n");
    // If Python or its module is missing, the output has too few lines and the test stops here,
    // before the loop would read past the end. More lines are accepted, because the final line
    // break can leave an empty one.
    ASSERT_GE(esperados.size(), std::size(valores)) << "python3-num2words: " << saida;
    for (size_t i = 0; i < std::size(valores); ++i)
        EXPECT_EQ(normalizado(ValorPorExtenso(valores[i])), normalizado(esperados[i])) << valores[i];
}

TEST_F(Promissorias, AfterASaleAndFromTheReceivables) {
    // The documents printed after a sale take no database argument, so they need the main one
    // registered.
    RegistrarBancoPrincipal([this] { return bd; });
    TConfigCarne carne;
    carne.Formulario = tc3Folhas;
    carne.ViaCliente = false;
    GravarConfigCarne(carne);
    // Nothing about copies is passed to the booklet: it reads the settings saved just above. The
    // client's copy is off, so three instalments give three coupons, and the down payment stays
    // out by default.
    TCarne c;
    c.SetImprimir(true);
    c.Imprimir(9501, true);
    EXPECT_EQ(Contar("Nº Documento..: PN9501/"), 3);
    EXPECT_EQ(Contar("Cliente  ."), 0);
    TNotaPromissoria n;
    n.SetImprimir(true);
    n.Imprimir(9501, true);
    EXPECT_EQ(saida->Titulo, "Nota promissória");
    EXPECT_EQ(saida->Paginas, 3);
    // Opened after both prints, because the "print this document" choice is stored under the class
    // name in the user's INI.
    const rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_TRUE(ini.ReadBool("Comprovante", "TCarne", false));
    EXPECT_TRUE(ini.ReadBool("Comprovante", "TNotaPromissoria", false));
    saida->Texto.clear();
    n.SetImprimir(false);
    n.Imprimir(9501, true);
    EXPECT_EQ(saida->Texto, "");

    RegistrarImpressaoPromissoria();
    // Follows the path of the receivables window: the module is placed on PNF and prints through
    // the registered procedure. One page shows that the current title alone is taken.
    auto dm = teste::NovoModulo<TDMReceber>(*bd);
    ASSERT_TRUE(dm->Localizar("NUMDOC", "PNF"));
    dm->ImprimirPromissoria();
    EXPECT_EQ(saida->Paginas, 1);
    EXPECT_NE(saida->Texto.find("MARIA PESSOA"), std::string::npos);
    // The registered function captures this fixture, so it must not remain once the test is over.
    RegistrarBancoPrincipal({});
}

// The two selection windows from the main menu: the types, the layout box
// only for the pre-printed text note, the down payment tick off while a
// document is typed, an unknown sale refused, the choices kept.
TEST_F(Promissorias, TheSelectionWindows) {
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal(RegistrarSelecaoPromissoria);

    menu->Item("NotaPromissria1")->Click();
    auto* p = ui::Screen().FindForm<TFormSEPromissoria>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), "Promissória - Seleção");
    EXPECT_EQ(p->cbTipo->Items().Count(), 4);
    // The window suggests a layout although its box is disabled: the default type is not the one
    // that uses it.
    EXPECT_EQ(rtl::ExtractFileName(p->edLayout->Text()), "Promissoria1.lpr");
    EXPECT_FALSE(p->edLayout->Enabled());
    p->cbTipo->SetItemIndex(tpPreImpressoMatricial);
    // Setting the index from code does not raise the change event, so the handler is called by
    // hand as a user's choice would do.
    p->cbTipo->OnChange(p->cbTipo);
    EXPECT_TRUE(p->edLayout->Enabled());
    p->cbTipo->SetItemIndex(tpMatricial);
    p->cbTipo->OnChange(p->cbTipo);
    p->FramePedido->SetText("999999");
    // The sale is checked before printing, and the error leaves the window usable: the next lines
    // type a valid number into the same form.
    EXPECT_EQ(Erro([&] { p->BtVisualizar->Click(); }), "Pedido 999999 não localizado");
    p->FramePedido->SetText("9501");
    p->BtVisualizar->Click();
    EXPECT_EQ(saida->Paginas, 3);
    // The choices are saved as part of the print, and the sale's box is emptied for the next
    // selection.
    EXPECT_EQ(LerConfigPromissoria(true).Formulario, tpMatricial);
    EXPECT_EQ(p->FramePedido->Text(), "");
    ui::Free(p);

    menu->Item("Carn1")->Click();
    auto* c = ui::Screen().FindForm<TFormSECarne>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Caption(), "Carnê - Seleção");
    EXPECT_EQ(c->cbFormulario->Items().Count(), 6);
    EXPECT_TRUE(c->chkViaCliente->Checked());
    c->chkIncluirEntrada->SetChecked(true);
    // Typing a document disables the down payment box, and clearing the document enables it again.
    // This matches the print, which leaves the down payment out when a document is given.
    c->edNumDocumento->SetText("PN9501/2");
    EXPECT_FALSE(c->chkIncluirEntrada->Enabled());
    c->edNumDocumento->SetText("");
    EXPECT_TRUE(c->chkIncluirEntrada->Enabled());
    c->FramePedido->SetText("9501");
    c->chkViaCliente->SetChecked(false);
    c->cbFormulario->SetItemIndex(tc6Folhas);
    c->BtVisualizar->Click();
    EXPECT_EQ(saida->LinhasPagina, 88);
    // With the client's copy unticked, the down payment appears on the shop's coupon alone.
    EXPECT_EQ(Contar("Entrada"), 1);
    const TConfigCarne lida = LerConfigCarne();
    EXPECT_EQ(lida.Formulario, tc6Folhas);
    EXPECT_TRUE(lida.IncluirEntrada);
    EXPECT_FALSE(lida.ViaCliente);
    EXPECT_TRUE(lida.ViaLoja);
    EXPECT_TRUE(c->chkIncluirEntrada->Checked()) << "the new selection reloads the choices";
    ui::Free(c);
    // The registrations of menu and database outlive the test unless they are taken back, so both
    // are cleared along with the main form.
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

#ifdef QUARV_TESTE_QT
class PromissoriaJanelas : public ui::qt::QtUiTest {};

TEST_F(PromissoriaJanelas, Screenshots) {
    // This fixture does not derive from the financial one, so it creates its own folders and opens
    // the windows without sale data.
    teste::TPastasTemporarias pastas;
    for (ui::TForm* f : std::initializer_list<ui::TForm*>{ui::New<TFormSEPromissoria>(nullptr),
                                                          ui::New<TFormSECarne>(nullptr)}) {
        f->Show();
        // Pending events are handled first, so that the layout check and the picture see the
        // window as it is shown.
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << f->Name();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/" + f->Name() + ".png"));
        ui::Free(f);
    }
}
#endif

}  // namespace
