// Paper notes on pre-printed forms: the layout file, the printout on the
// text page and through a template of ours.
#include "business/invoices/windows/NotaFiscalPapel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "business/invoices/windows/ImpressaoNotaFiscalData.h"
#include "business/invoices/windows/ModeloNotaFiscal.h"
#include "business/invoices/windows/NotaFiscalSelecao.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/EdicaoNumero.h"
#include "framework/ModeloDFFrame.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/ui/StdCtrls.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "framework/PaginaTexto.h"
#include "platform/os/Folders.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv {
namespace {

// Checks paper invoice printing from the layout file to the printed bytes. The cases without a
// database build a sample note in memory, lay it out through montar and compare the page text by
// line and column; others look at the printer bytes or at the report made from the same page. The
// database cases insert notes, call the print functions or drive the selection window, and read
// the result from fixture members that a registered output handler fills. Files go to one
// temporary folder shared by the whole run, and watched folders must show no writes while
// printing.
const char* const Area = "notas-papel";

// The static local makes the folder on the first call and returns the same path afterwards, so
// files written by one test are still there for the next. Give a new file a name no other test
// relies on being absent, such as naoexiste.lnf or sumiu.lnf.
std::string pasta() {
    static const std::string p = rtl::CreateTempDir({}, "quarv-notas-papel");
    return p;
}

// The lines of a page (1-based) of the preview text.
std::vector<std::string> linhasDaPagina(const std::string& texto, int pagina) {
    const std::vector<std::string> paginas = rtl::SplitString(texto, "\f");
    std::vector<std::string> r{""};
    for (const std::string& l : rtl::SplitString(paginas.at(static_cast<size_t>(pagina - 1)), "\n")) r.push_back(l);
    return r;
}

// The line total is worked out here from quantity and unit price, and the ICMS base is set to the
// same amount: 2.5 at 4 gives 10 for both. The unit price is a whole number of currency units.
TItemNotaPapel item(const std::string& codigo, const std::string& descricao, double qtd, int unit, int cfop) {
    TItemNotaPapel i;
    i.Codigo = codigo;
    i.Descricao = descricao;
    i.Unidade = "UN";
    i.Quantidade = qtd;
    i.ValorUnitario = rtl::Currency(unit);
    i.ValorTotal = rtl::Currency::FromDouble(qtd * unit);
    i.ICMS = 18;
    i.ICMSBase = i.ValorTotal;
    i.CFOP = cfop;
    return i;
}

// Many expected strings below depend on these values, so a change here reaches the golden page and
// the line checks too. The accented names matter: the preview keeps the accents while the printer
// bytes are expected without them.
TNotaPapel notaExemplo() {
    TNotaPapel n;
    n.Id = 1;
    n.Numero = 123;
    n.Modelo = "01";
    n.Serie = "1";
    n.Tipo = "S";
    n.NaturezaOperacao = "VENDA DE MERCADORIA";
    n.DataEmissao = rtl::EncodeDate(2026, 12, 1);
    n.DataSaida = rtl::EncodeDate(2026, 12, 2);
    n.Nome = "JOSÉ DA SILVA COMÉRCIO LTDA";
    n.CPFCNPJ = "12.345.678/0001-95";
    n.Endereco = "RUA DAS FLORES 10, Nº 25";
    n.Bairro = "JARDIM DAS OLIVEIRAS DO SUL";
    n.Cidade = "CAMPINAS";
    n.UF = "SP";
    n.CEP = "13010-000";
    n.IE = "123456789";
    n.Telefone = "(19) 3232-1234 ramal 5";
    // The three items come to 20 + 10 + 1234 = 1264, the product total below. 18% of that is the
    // 227.52 of ICMS, and the discount of 4 leaves 1260 for the note. Two different CFOP codes are
    // used so that the page has to show them joined, as 5.102/5.405.
    n.Itens = {item("P1", "PARAFUSO SEXTAVADO", 10, 2, 5102), item("P2", "PORCA", 2.5, 4, 5102),
               item("P3", "ARRUELA", 1, 1234, 5405)};
    n.BaseCalcICMS = n.ValorTotalProdutos = rtl::Currency(1264);
    n.ValorICMS = rtl::Currency::FromDouble(227.52);
    n.ValorDesconto = rtl::Currency(4);
    n.ValorTotalNota = rtl::Currency(1260);
    n.FretePorConta = 1;
    n.NomeTransportador = "TRANSPORTES RÁPIDOS";
    n.Placa = "ABC1D23";
    n.UFPlaca = "SP";
    n.CPFCNPJTransportador = "98.765.432/0001-10";
    n.EnderecoTransportador = "AV. BRASIL 100";
    n.CidadeTransportador = "SÃO PAULO";
    n.UFTransportador = "SP";
    n.IETransportador = "111222333";
    n.QuantVolumes = 2;
    n.EspecieVolumes = "CAIXA";
    n.PesoBruto = 12.5;
    n.PesoLiquido = 11;
    n.Mensagem = "Pedido 4711";
    n.Textos = {{1, "Obrigado pela preferência"}, {0, "Documento emitido por ME ou EPP optante pelo Simples Nacional"}};
    n.DadosAdicionais = "Vendedor: ANA";
    return n;
}

// Lays the note out on a fresh page and returns the preview text. The date and time passed are
// fixed at 2 December 2026, 14:35, so the result does not change with the clock and can be
// compared with a stored page. The page count is handed back when a pointer is given.
std::string montar(const TNotaPapel& n, const TModeloNF& m, int* paginas = nullptr) {
    TPaginaTexto pg = PaginaNotaPapel(m);
    MontarNotaPapel(pg, n, m, rtl::EncodeDateTime(2026, 12, 2, 14, 35, 0, 0));
    if (paginas) *paginas = pg.Paginas();
    return pg.Texto();
}

TEST(ModeloNotaFiscal, AMissingFileReadsTheDefaultsAndWordsAndBigNumbersReadAsTheFileSays) {
    TModeloNF m;
    // The file must not exist. Loading it raises no error: the path is still kept in Arquivo and
    // every value checked below is a default.
    m.Carregar(pasta() + "/naoexiste.lnf");
    EXPECT_EQ(m.Arquivo, pasta() + "/naoexiste.lnf");
    EXPECT_EQ(m.Linhas, 66);
    EXPECT_EQ(m.Colunas, 80);
    EXPECT_EQ(m.TamanhoFonte, 1);
    EXPECT_FALSE(m.DescontoPorItem);
    // The defaults differ by block: without a file, instalments and services count as absent,
    // while the items block counts as present.
    EXPECT_TRUE(m.Parcelamento.Inexistente);
    EXPECT_EQ(m.Parcelamento.Colunas, 1);
    EXPECT_TRUE(m.ServicosNota.Inexistente);
    EXPECT_FALSE(m.ItensNota.Inexistente);
    EXPECT_EQ(m.NumeroNF.X, 0);
    EXPECT_EQ(m.NumeroNF.TamanhoFonte, 4);
    EXPECT_EQ(m.Transportador.Nome.TamanhoFonte, 4);
    // Nothing positioned prints.
    EXPECT_EQ(montar(notaExemplo(), m), "");

    const std::string arq = pasta() + "/proprio.lnf";
    // The section and key in lower case show that names are matched without regard to case. Each
    // of the other entries holds a value that is not a plain number or flag, or one too large for
    // a byte.
    rtl::WriteFileBytes(arq,
                        "[itensnota.inexistente]\nvalue=1\n[ServicosNota.Inexistente]\nValue=0\n"
                        "[NumeroNF]\nX=yes\nY=71\nTamanhoFonte=260\nAlinhamento=257\nInexistente=sim\n"
                        "[Saida]\nInexistente=2\n[Pagina]\nLinhas=abc\nColunas=0x20\n");
    // The same object is loaded a second time, so values from the first load must give way:
    // ServicosNota.Inexistente goes from true to false here.
    m.Carregar(arq);
    EXPECT_TRUE(m.ItensNota.Inexistente);
    EXPECT_FALSE(m.ServicosNota.Inexistente);
    // A word where a number belongs reads as the default: "yes" gives 0 here, and "abc" for Linhas
    // gives 66 below.
    EXPECT_EQ(m.NumeroNF.X, 0);
    EXPECT_EQ(m.NumeroNF.Y, 71);
    EXPECT_EQ(m.NumeroNF.TamanhoFonte, 4);
    // Only the low byte of the number is left: 257 - 256 = 1, and likewise 260 - 256 = 4 for the
    // font size above.
    EXPECT_EQ(m.NumeroNF.Alinhamento, 1);
    // For a flag, the word "sim" is not a number and reads as false, while 2 for Saida reads as
    // true, so a number other than 1 can also set it.
    EXPECT_FALSE(m.NumeroNF.Inexistente);
    EXPECT_TRUE(m.Saida.Inexistente);
    EXPECT_EQ(m.Linhas, 66);
}

TEST(ModeloNotaFiscal, SavingModelTwoKeepsOtherKeysAndPythonReadsTheTable) {
    const std::string arq = pasta() + "/Modelo002.lnf";
    // The existing file has a section of its own, a key the layout does not know and an X that
    // must be replaced. Saving has to merge into this file instead of rewriting it from nothing.
    rtl::WriteFileBytes(arq, "[Minha]\nChave=Valor mantido\n[NUMERONF]\nX=99\nExtra=1\n");
    const TModeloNF m = ModeloNFPadrao(2);
    m.Gravar(arq);
    TModeloNF lido;
    lido.Carregar(arq);
    // X is the line and Y the column of a field, counted from 1. The 99 in the file has been
    // replaced by the 3 of model two.
    EXPECT_EQ(lido.NumeroNF.X, 3);
    EXPECT_EQ(lido.Linhas, 88);
    EXPECT_EQ(lido.Transportador.Endereco.Tamanho, 40);
    EXPECT_EQ(lido.ItensNota.ValorUnitario.Mascara, ",0.00");
    const rtl::TMemIniFile ini(arq);
    EXPECT_EQ(ini.ReadString("Minha", "Chave", ""), "Valor mantido");
    EXPECT_EQ(ini.ReadString("NumeroNF", "Extra", ""), "1");
    rtl::teste::GuardarAmostraArquivo(Area, "Modelo002.lnf", arq);

    // An outside reader of INI files gets the table's values.
    const std::string script = pasta() + "/ler.py";
    // The parser treats section names as case-sensitive, so looking up NUMERONF works because
    // saving kept the spelling already in the file. Interpolation is off so that a percent sign in
    // a value would be taken as it stands. The list of the first four sections also fixes their
    // order: the ones already there come first.
    rtl::WriteFileBytes(script,
                        "import configparser,sys\n"
                        "c=configparser.ConfigParser(interpolation=None)\n"
                        "c.read(sys.argv[1],encoding='cp1252')\n"
                        "print(c['Pagina']['Linhas'],c['NUMERONF']['X'],c['NUMERONF']['Y'],c['Saida']['Y'],"
                        "c['CFOP']['Y'],c['Destinatario.Telefone']['Tamanho'],c['ItensNota.LinhaInicial']['Value'],"
                        "c['ItensNota.Quantidade']['Mascara'],c['ItensNota.Desconto']['Inexistente'],"
                        "c['BaseCalcICMS']['Alinhamento'],c['ValorTotalNota']['Tamanho'],"
                        "c['Volumes.PesoBruto']['Mascara'],c['NumeroNFSelo']['Y'],c['NumeroNFRecibo']['X'],"
                        "c['Parcelamento.Inexistente']['Value'],c['Minha']['Chave'],list(c.sections())[:4])\n");
    const std::string saida = pasta() + "/saida.txt";
    // Needs python3 on the path. The fatal assertion stops here when the script fails, so the
    // comparison below does not run on missing or partial output.
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + arq + "' > '" + saida + "'").c_str()), 0);
    EXPECT_EQ(rtl::ReadFileBytes(saida),
              "88 3 71 53 26 15 29 ,0.## 1 1 78 ,0.00kg 37 82 1 Valor mantido ['Minha', 'NUMERONF', 'Pagina', "
              "'NotaFiscal']\n");
}

TEST(ModeloNotaFiscal, TheFourBuiltInLayoutsDifferWhereTheTableSays) {
    // The member parcelas holds the expected Inexistente flag, so true means that the layout has
    // no instalment block; model 3 alone has one. Model 4 alone has a discount for each item, and
    // there the discount column's own Inexistente must be the opposite of descontoPorItem.
    struct Caso {
        int modelo, linhas, numeroX, itens, totalNota, telefoneY;
        bool parcelas, descontoPorItem;
    } casos[] = {{1, 80, 4, 24, 76, 34, true, false},
                 {2, 88, 3, 29, 78, 32, true, false},
                 {3, 88, 3, 27, 78, 35, false, false},
                 {4, 66, 4, 27, 78, 34, true, true}};
    for (const Caso& c : casos) {
        const TModeloNF m = ModeloNFPadrao(c.modelo);
        SCOPED_TRACE(c.modelo);
        EXPECT_EQ(m.Linhas, c.linhas);
        EXPECT_EQ(m.NumeroNF.X, c.numeroX);
        EXPECT_EQ(m.ItensNota.LinhaInicial, c.itens);
        EXPECT_EQ(m.ServicosNota.LinhaInicial, c.itens);
        EXPECT_EQ(m.ValorTotalNota.Tamanho, c.totalNota);
        EXPECT_EQ(m.Destinatario.Telefone.Y, c.telefoneY);
        EXPECT_EQ(m.Parcelamento.Inexistente, c.parcelas);
        EXPECT_EQ(m.DescontoPorItem, c.descontoPorItem);
        EXPECT_EQ(m.ItensNota.Desconto.Inexistente, !c.descontoPorItem);
        // Zero means that the layout names no last line for the item band. The long-note test
        // below sets one to force a second page.
        EXPECT_EQ(m.ItensNota.LinhaFinal, 0);
        EXPECT_TRUE(m.ServicosNota.Inexistente);
        EXPECT_EQ(m.Parcelamento.Colunas, 6);
        EXPECT_EQ(m.Parcelamento.TamanhoColuna, 23);
        EXPECT_EQ(m.TamanhoFonte, 1);
        EXPECT_EQ(m.Colunas, 80);
    }
}

// The four built-in layouts are delivered with the programs as the files a
// print of each writes (Layouts/Modelo00N.lnf beside the programs), so that
// the custom layout's default exists on an installed copy.
TEST(ModeloNotaFiscal, TheDeliveredLayoutsAreTheBuiltInOnes) {
    const std::string gravados = pasta() + "/entregues";
    rtl::ForceDirectories(gravados);
    for (int modelo = 1; modelo <= 4; ++modelo) {
        // The number is padded to three digits, so 1 becomes Modelo001.lnf.
        const std::string nome = rtl::Format("Modelo%3.3d.lnf", {modelo});
        SCOPED_TRACE(nome);
        ModeloNFPadrao(modelo).Gravar(gravados + "/" + nome);
        const std::string entregue = std::string(QUARV_SOURCE_DIR) + "/business/invoices/windows/Layouts/" + nome;
        ASSERT_TRUE(rtl::FileExists(entregue));
        // Compares the bytes of the whole file, so key order and line ends count as well as
        // values. A change to a built-in layout or to how Gravar writes it needs the delivered
        // files renewed along with it.
        EXPECT_EQ(rtl::ReadFileBytes(entregue), rtl::ReadFileBytes(gravados + "/" + nome));
    }
}

TEST(NotaFiscalPapel, BuiltInLayoutTwoGivesTheGoldenPage) {
    int paginas = 0;
    const std::string texto = montar(notaExemplo(), ModeloNFPadrao(2), &paginas);
    EXPECT_EQ(paginas, 1);
    rtl::teste::GuardarAmostra(Area, "modelo2-previa.txt", texto);
    TPaginaTexto pg = PaginaNotaPapel(ModeloNFPadrao(2));
    // The printer sample is made with a zero date and time and is stored without being compared
    // here. The golden comparison below uses the text from montar, with its fixed time.
    MontarNotaPapel(pg, notaExemplo(), ModeloNFPadrao(2), 0);
    rtl::teste::GuardarAmostra(Area, "modelo2-impressora.prn", pg.DadosImpressora(liEscP));
    EXPECT_EQ(texto, rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/business/invoices/windows/testdata/NotaModelo2.txt"));
}

TEST(NotaFiscalPapel, ALongNoteGoesOnOverPagesWithTheTotalsOnTheLast) {
    TModeloNF m = ModeloNFPadrao(2);
    m.ItensNota.LinhaFinal = 32;   // items on lines 29 to 31
    TNotaPapel n = notaExemplo();
    n.Itens.push_back(item("P4", "PREGO", 100, 1, 5102));
    n.Itens.push_back(item("P5", "BUCHA", 3, 1, 5102));
    int paginas = 0;
    const std::string texto = montar(n, m, &paginas);
    rtl::teste::GuardarAmostra(Area, "nota-longa-previa.txt", texto);
    ASSERT_EQ(paginas, 2);
    const auto p1 = linhasDaPagina(texto, 1), p2 = linhasDaPagina(texto, 2);
    // The line named by LinhaFinal takes no item: it carries the continuation mark, so the last
    // item of the page stands one line above it.
    EXPECT_EQ(p1[32], ">>> CONTINUA");
    EXPECT_NE(p1[31].find("ARRUELA"), std::string::npos);
    // On a page that is not the last, the total's place is filled with asterisks, so a partial
    // page cannot be read as having a total.
    EXPECT_NE(p1[53].find("**********"), std::string::npos);
    EXPECT_EQ(p1[53].find("1.264,00"), std::string::npos);
    // The first and the last match are at the same place, so the discount text occurs once in the
    // whole note. It is found on the second page below.
    EXPECT_EQ(texto.find("Desconto:"), texto.rfind("Desconto:"));
    EXPECT_NE(p2[3].find("0000123"), std::string::npos);
    EXPECT_NE(p2[11].find("5.102/5.405"), std::string::npos);
    EXPECT_NE(p2[29].find("PREGO"), std::string::npos);
    EXPECT_NE(p2[30].find("BUCHA"), std::string::npos);
    // The amount comes from the note's own fields and is not added up from the items: with the two
    // new ones the items come to 1264 + 100 + 3 = 1367, and 1.264,00 is still printed.
    EXPECT_NE(p2[53].find("1.264,00"), std::string::npos);
    EXPECT_NE(p2[49].find("Desconto: R$ 4,00"), std::string::npos);

    // A last item on the line before the band's end: no continuation.
    n.Itens.resize(3);
    EXPECT_EQ(montar(n, m, &paginas).find("CONTINUA"), std::string::npos);
    EXPECT_EQ(paginas, 1);
}

TEST(NotaFiscalPapel, SixInstalmentsSideBySideTheAmountInWordsOfAllEight) {
    TModeloNF m = ModeloNFPadrao(3);
    m.Parcelamento.Inexistente = false;
    m.Parcelamento.Numero = TCampoNF{0, 1, 1, false, 0, "", 0, 4};
    m.Parcelamento.TotalExtenso = TCampoNF{24, 3, 60, false, 0, "", 0, 4};
    TNotaPapel n = notaExemplo();
    n.Itens.clear();
    // Eight instalments of 100 to 800, due on the 10th of January to August 2027, for a layout
    // that has room for six. They add up to 3600, while the first six would give only 2100, so the
    // words show which of them were counted.
    for (int i = 1; i <= 8; ++i) n.Parcelas.push_back({i, rtl::EncodeDate(2027, i, 10), rtl::Currency(100 * i)});
    const std::string texto = montar(n, m);
    rtl::teste::GuardarAmostra(Area, "parcelas-6x23-previa.txt", texto);
    const auto l = linhasDaPagina(texto, 1);
    // 17 cpi on a 10 cpi page: each instalment starts 23 columns of the page after the other.
    TPaginaTexto esperado(88, 80, 10, 8);
    // Builds the expected line with the page class itself, since text at 17 characters an inch
    // does not fall on the page's own columns. Number, amount and due date start at 1, 3 and 12,
    // plus 23 for each instalment before; for the third (c = 2) that is 47, 49 and 58.
    for (int c = 0; c < 6; ++c) {
        esperado.Escrever(22, 1 + c * 23, rtl::IntToStr(c + 1), etNormal, 17);
        esperado.Escrever(22, 3 + c * 23, AlinharDireita(rtl::FormatCurr(",0.00", rtl::Currency(100 * (c + 1))), 8),
                          etNormal, 17);
        esperado.Escrever(22, 12 + c * 23, rtl::Format("10/%2.2d/27", {c + 1}), etNormal, 17);
    }
    // Takes the last line of the trimmed text, which is the one line written. If trimming leaves
    // no line break, rfind gives npos, and npos + 1 wraps to 0, so the whole text is used.
    EXPECT_EQ(l[22], rtl::Trim(esperado.Texto()).substr(rtl::Trim(esperado.Texto()).rfind('\n') + 1));
    // The seventh instalment is due in July, so its date on the page would mean that more than six
    // were printed.
    EXPECT_EQ(texto.find("07/27"), std::string::npos);
    EXPECT_NE(l[24].find("TRES MIL E SEISCENTOS REAIS"), std::string::npos) << l[24];
}

TEST(NotaFiscalPapel, FontElementsGoOutAsPrinterCodes) {
    TModeloNF m = ModeloNFPadrao(1);
    m.NumeroNF.TamanhoFonte = efNegrito;
    m.Destinatario.Nome.TamanhoFonte = efItalico;
    m.Destinatario.CPFCNPJ.TamanhoFonte = efSublinhado;
    m.NaturezaOperacao.TamanhoFonte = efExpandido;
    m.DataEmissao.TamanhoFonte = efComp20;
    TPaginaTexto pg = PaginaNotaPapel(m);
    MontarNotaPapel(pg, notaExemplo(), m, 0);
    const std::string bytes = pg.DadosImpressora(liEscP);
    // The literals are split because a hex escape takes in every hex digit that follows: written
    // in one piece, \x1b and E would be read as a single, longer number. ESC E switches bold on
    // right before the padded note number.
    EXPECT_NE(bytes.find("\x1b" "E0000123"), std::string::npos);
    // Bold is ended with ESC F before italics start with ESC 4, and ESC 5 closes them after the
    // name. The accents are gone in the printer bytes.
    EXPECT_NE(bytes.find("\x1b" "F\x1b" "4JOSE DA SILVA COMERCIO LTDA\x1b" "5"), std::string::npos);
    // Underline is switched off by ESC - and a zero byte. That byte is added as a std::string
    // because a plain literal would end at it and the search would miss it.
    EXPECT_NE(bytes.find("\x1b" "F\x1b-\x01" "12.345.678/0001-95\x1b-" + std::string(1, '\0')), std::string::npos);
    EXPECT_NE(bytes.find("\x1bW\x01" "\x1b" "FVENDA"), std::string::npos);
    // 20 characters an inch is made of two codes: ESC M for 12 an inch and the condensed code 0x0F
    // after it.
    EXPECT_NE(bytes.find("\x1bM\x0f"), std::string::npos);
    // The explicit length of 5 stops before the C, so the bytes compared are the reset, the line
    // spacing and the ESC that opens the next command.
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x1b@\x1b" "0\x1b" "C", 5));   // 8 lines an inch
    const report::TPreparedReport r = pg.Relatorio("Nota Fiscal");
    bool italico = false, sublinhado = false;
    // The same page as a report has no printer codes: italics must show up as a font property,
    // with the accent kept, and underlining as a drawn line. Either may be anywhere on the first
    // page, so the flags gather over all its items.
    for (const auto& p : r.Pages[0].Items) {
        italico = italico || (p.Font.Italic && p.Text.find("JOSÉ") == 0);
        sublinhado = sublinhado || p.kind == report::TPrimitive::Kind::Line;
    }
    EXPECT_TRUE(italico);
    EXPECT_TRUE(sublinhado);
}

TEST(NotaFiscalPapel, TransportStopsAtAFieldWithoutPositionAndTotalsFollowTheirWidth) {
    TModeloNF m = ModeloNFPadrao(1);
    TNotaPapel n = notaExemplo();
    m.Saida.Inexistente = true;
    m.Entrada = TCampoNF{5, 60, 0, false, 0, "", 0, 4};
    // Width 0 has two meanings that depend on the alignment: with alignment 0 nothing is printed,
    // so 227,52 is missing, while with alignment 1 the whole amount is printed, here 1.264,00 from
    // column 1.
    m.ValorICMS.Tamanho = 0;
    m.ValorICMS.Alinhamento = 0;
    m.BaseCalcICMS.Tamanho = 0;   // alignment 1: the whole value
    std::string texto = montar(n, m);
    auto l = linhasDaPagina(texto, 1);
    EXPECT_EQ(l[5], "");   // an exit note: no mark where only the entry box exists
    EXPECT_EQ(l[55].find("227,52"), std::string::npos);
    EXPECT_EQ(l[55].substr(0, 8), "1.264,00");
    EXPECT_NE(texto.find("TRANSPORTES"), std::string::npos);
    // Zero for both line and column means no position. The carrier's name is enough to stop the
    // rest of the transport block: the kind of volume and the gross weight disappear too, although
    // their own fields were not changed.
    m.Transportador.Nome.X = m.Transportador.Nome.Y = 0;
    texto = montar(n, m);
    EXPECT_EQ(texto.find("TRANSPORTES"), std::string::npos);
    EXPECT_EQ(texto.find("CAIXA"), std::string::npos);
    EXPECT_EQ(texto.find("12,50kg"), std::string::npos);
}

TEST(NotaFiscalPapel, MoneyIsPrintedAsTheMaskFormatterGivesIt) {
    const TModeloNF m = ModeloNFPadrao(1);   // the note total ends at column 76 of line 58
    // Covers zero, negative amounts, neighbours such as 49 and 50 on both sides of zero, and
    // numbers beyond 32 bits. The LL suffix gives all the list's elements one type, which the loop
    // over a braced list needs.
    for (int64_t raw : {0LL, 4LL, 49LL, 50LL, 12345LL, 1234567895LL, 10000000000LL, 9999995LL, -1LL, -49LL, -50LL,
                        -12345678950LL}) {
        TNotaPapel n = notaExemplo();
        n.ValorTotalNota = rtl::Currency::FromRaw(raw);
        const std::string linha = linhasDaPagina(montar(n, m), 1)[58];
        EXPECT_EQ(rtl::Trim(linha), rtl::FormatCurr(",0.00", n.ValorTotalNota)) << raw;
        // The line must end exactly where the field does, whatever the length of the amount. The
        // sample's usual 1.260,00 has 8 characters and would fill columns 69 to 76.
        EXPECT_EQ(linha.size(), 76u) << raw;
    }
}

// ---------------------------------------------------------------- with the database

class NotaPapelBanco : public teste::TelasNotasTeste {
protected:
    // Replaces the output of text pages with a handler that copies the page's text, printer bytes,
    // title, preview flag and page count into the fixture. Each output overwrites the one before,
    // so a test sees the latest. The base class is set up first because the database is used right
    // after, to remove carrier rows that could join the notes of a test.
    void SetUp() override {
        teste::TelasNotasTeste::SetUp();
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& t, bool v) {
            texto = p.Texto();
            bytes = p.DadosImpressora(liEscP);
            titulo = t;
            visualizou = v;
            paginas = p.Paginas();
        }});
        Executar(*bd, {"delete from NF_TRANSPORTADOR"});
    }
    // The handler holds a pointer to this fixture, so it is withdrawn before the fixture goes
    // away; a later print would otherwise write into a destroyed object.
    void TearDown() override {
        RegistrarSaidaPaginaTexto({});
        teste::TelasNotasTeste::TearDown();
    }
    // Inserts a note with one item of 3 at 10, which gives the 30 used for its totals, and returns
    // its id. The id comes from the generator and is read back as the highest one with that
    // number, so if a number is used twice the newest note is returned.
    int nota(const std::string& modelo, int numero, const std::string& destinatario) {
        Executar(*bd, {rtl::Format(
                          "insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO, TIPO, NATUREZA_OPERACAO, "
                          "DATAEMISSAO, DATASAIDA, NOME_DESTINATARIO, LOGRADOURO_DESTINATARIO, NUMERO_DESTINATARIO, "
                          "VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, BASECALC_ICMS, SITUACAO, REPOSITORIO_ID) values "
                          "(gen_id(GEN_NOTASFISCAIS_ID, 1), '%s', '1', %d, 'S', 'VENDA', '2026-12-01', '2026-12-01', "
                          "'%s', 'RUA A', '7', 30, 30, 30, 0, 1)",
                          {modelo, numero, destinatario})});
        const int id = std::stoi(Valor(*bd, rtl::Format("select max(ID_NOTAFISCAL) from NOTASFISCAIS where NUMERO = %d", {numero})));
        Executar(*bd, {rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, "
                                   "UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, ICMS, "
                                   "ICMS_BASECALC, CARGA_TRIBUTARIA) values (%d, 1, 'A1', 'CANETA AZUL', 'UN', 3, 10, "
                                   "30, 0, 5102, 18, 30, 10)",
                                   {id})});
        return id;
    }
    std::string texto, bytes, titulo;
    bool visualizou = false;
    int paginas = 0;
};

TEST_F(NotaPapelBanco, BuiltInLayoutWritesItsFileAndPrintsEachPaperNoteOnce) {
    // Three consecutive numbers with an electronic note, model 55, in the middle: a print of model
    // 01 has to pass over 502 and give one page each for 501 and 503.
    const int id = nota("01", 501, "CLIENTE UM");
    const int eletronica = nota("55", 502, "CLIENTE ELETRONICO");
    nota("01", 503, "CLIENTE TRES");
    // Two carrier rows: the note's own and one sent by event.
    Executar(*bd, {rtl::Format("insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, TIPO_ENVIO) values "
                               "(%d, 1, 'TRANSPORTADORA EVENTO', 2)", {id}),
                   rtl::Format("insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, TIPO_ENVIO) values "
                               "(%d, 2, 'TRANSPORTADORA PROPRIA', 1)", {id})});
    // Created before the print, so that whatever the print writes to the watched folders is listed
    // by Escritas.
    const vigia::TPastasIntocadas intocadas;
    // No id and a range of 0 to 0 take in every note of the model and series. Layout index 1
    // stands for built-in model two, as the indexes start at 0; the last argument asks for
    // printing, not preview.
    ImprimirNotaFiscalLayout(0, "01", "1", 0, 0, 1, false);
    EXPECT_EQ(intocadas.Escritas(), std::vector<std::string>{});
    EXPECT_FALSE(visualizou);
    EXPECT_EQ(titulo, "Nota Fiscal");
    // Note 501 has two carrier rows and must still give a single page. Its own carrier has the
    // higher ITEM, so taking the first row would print the wrong name.
    EXPECT_EQ(paginas, 2);
    EXPECT_NE(texto.find("CLIENTE UM"), std::string::npos);
    EXPECT_NE(texto.find("CLIENTE TRES"), std::string::npos);
    EXPECT_EQ(texto.find("ELETRONICO"), std::string::npos);
    EXPECT_NE(texto.find("RUA A, Nº 7"), std::string::npos);
    EXPECT_NE(texto.find("TRANSPORTADORA PROPRIA"), std::string::npos);
    EXPECT_EQ(texto.find("EVENTO"), std::string::npos);
    rtl::teste::GuardarAmostra(Area, "modelo2-banco-previa.txt", texto);
    rtl::teste::GuardarAmostra(Area, "modelo2-banco-impressora.prn", bytes);
    // The template of the user's own layouts, in the user's data folder.
    const std::string arquivo = os::GetSpecialFolder(os::TSpecialFolder::UserData) + "/Teralim Rudaziza/" +
                                NomeAplicacao() + "/Layouts/Modelo002.lnf";
    ASSERT_TRUE(rtl::FileExists(arquivo));

    // A custom layout: the written file with the number moved; one note by its id.
    TModeloNF m;
    m.Carregar(arquivo);
    m.NumeroNF.Y = 60;
    m.Gravar(pasta() + "/Personalizado.lnf");
    ImprimirNotaFiscalModelo(id, "", "", 0, 0, pasta() + "/Personalizado.lnf", true);
    EXPECT_TRUE(visualizou);
    EXPECT_EQ(paginas, 1);
    // Column 60 counted from 1 is offset 59 in the string; model two puts the number at 71. The
    // offset shows that the edited file was used.
    EXPECT_EQ(linhasDaPagina(texto, 1)[3].find("0000501"), 59u);
    rtl::teste::GuardarAmostra(Area, "personalizado-previa.txt", texto);
    rtl::teste::GuardarAmostra(Area, "personalizado-impressora.prn", bytes);
    EXPECT_EQ(texto, rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/business/invoices/windows/testdata/NotaPersonalizada.txt"));

    // A range of another model, or an electronic note's ID under a paper
    // model, holds no paper note: refused, where a blank form was printed.
    texto = "?";
    const struct {
        int id;
        std::string modelo, mensagem;
    } nenhuma[] = {
        {0, "55", "Nenhuma nota fiscal em papel do modelo 55 na seleção informada"},
        {eletronica, "01", rtl::Format("A nota fiscal de ID %d não é uma nota em papel do modelo 01", {eletronica})},
    };
    for (const auto& c : nenhuma) {
        try {
            // With an id the range is passed as zeros, otherwise as 500 to 510. That range does
            // contain note 502 of model 55, so the refusal comes from the model not being a paper
            // one and not from an empty range.
            ImprimirNotaFiscalLayout(c.id, c.modelo, "1", c.id ? 0 : 500, c.id ? 0 : 510, 0, true);
            ADD_FAILURE() << c.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
    EXPECT_EQ(texto, "?") << "nothing printed";
}

TEST_F(NotaPapelBanco, ATemplateOfOursGivesItsVariablesAndAForeignOneIsRefused) {
    const int id = nota("01", 601, "CLIENTE MODELO");
    const std::string modelo = pasta() + "/Nota.fr3";
    // The template mixes plain variables in square brackets with a band repeated over the
    // frxProdutos dataset. Its numero comes out as 601, without the leading zeros that the text
    // layouts print.
    rtl::WriteFileBytes(modelo,
                        "<report title=\"Nota\">\n"
                        "  <page size=\"A4\" orientation=\"portrait\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"/>\n"
                        "  <dataset name=\"frxProdutos\"/>\n"
                        "  <dataset name=\"frxParcelas\"/>\n"
                        "  <title height=\"20\">\n"
                        "    <text left=\"0\" top=\"0\" width=\"190\" height=\"6\">Nota [numero] de [Destinatario_Nome]</text>\n"
                        "    <text left=\"0\" top=\"7\" width=\"190\" height=\"6\">Total [ValorTotalNota] Frete [Frete]</text>\n"
                        "  </title>\n"
                        "  <master dataset=\"frxProdutos\" height=\"6\">\n"
                        "    <text left=\"0\" top=\"0\" width=\"190\" height=\"6\">Item [frxProdutos.DESCRICAO]</text>\n"
                        "  </master>\n"
                        "</report>\n");
    std::string pdf;
    // The answer to the preview has to be set up before the print call, which opens the window.
    // The PDF is rendered inside the callback, while the preview form exists, and the modal result
    // then closes it.
    dialogs->ExpectModal("", [&](ui::TCustomForm& p) {
        pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(p).Relatorio());
        p.SetModalResult(ui::mrOk);
    });
    ImprimirNotaFiscalModelo(id, "", "", 0, 0, modelo, true);
    ASSERT_FALSE(pdf.empty());
    const std::string arq = rtl::teste::GuardarAmostra(Area, "modelo-proprio.pdf", pdf);
    const std::string txt = pasta() + "/pdf.txt";
    // Needs the pdftotext program. Its text output lets the page be searched without depending on
    // how the PDF is encoded.
    ASSERT_EQ(std::system(("pdftotext '" + arq + "' '" + txt + "'").c_str()), 0);
    const std::string lido = rtl::ReadFileBytes(txt);
    EXPECT_NE(lido.find("Nota 601 de CLIENTE MODELO"), std::string::npos) << lido;
    EXPECT_NE(lido.find("Frete 0"), std::string::npos) << lido;
    EXPECT_NE(lido.find("Item CANETA AZUL"), std::string::npos) << lido;

    // Upper case ".FR3" is read as a text layout, and it holds none: refused
    // naming it, where it printed a form of defaults (nothing positioned).
    const std::string maiusculo = pasta() + "/Nota.FR3";
    rtl::WriteFileBytes(maiusculo, rtl::ReadFileBytes(modelo));
    try {
        ImprimirNotaFiscalModelo(id, "", "", 0, 0, maiusculo, true);
        ADD_FAILURE() << "printed";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "O arquivo " + maiusculo + " não contém um layout de nota fiscal");
    }
    // Still empty after both calls: a template goes to the report preview and not through the text
    // page handler, and the refused file printed nothing.
    EXPECT_EQ(texto, "");

    const std::string estranho = pasta() + "/Outro.fr3";
    // Well-formed XML with another root element, so the refusal rests on the report format and not
    // on a broken file.
    rtl::WriteFileBytes(estranho, "<?xml version=\"1.0\"?>\n<TfrxReport Version=\"6\"><TfrxReportPage/></TfrxReport>\n");
    try {
        ImprimirNotaFiscalModelo(id, "", "", 0, 0, estranho, true);
        ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find("não está no formato de relatório do sistema"), std::string::npos) << e.Message();
    }
}

// Through the menu's window, as an ordinary user: the machine-wide folder and
// the program folder are written by no choice, preview or print.
TEST_F(NotaPapelBanco, TheSelectionFromTheMenuPrintsPaperNotesAndRemembersItsChoices) {
    // Two neighbouring notes of the same model and series, so that a range of 701 to 701 can be
    // seen to leave 702 out.
    nota("01", 701, "CLIENTE SELECAO");
    nota("01", 702, "CLIENTE FORA");
    // A layout delivered with the programs, with the number moved.
    TModeloNF entregue = ModeloNFPadrao(2);
    entregue.NumeroNF.Y = 60;
    const std::string pastaEntregue = os::GetSpecialFolder(os::TSpecialFolder::Program) + "/Layouts";
    // The program folder is written with administrator rights, and before the watch on the folders
    // begins, so that this preparation is not counted as a write by the window.
    quarv::vigia::ComoAdministrador([&] {
        rtl::ForceDirectories(pastaEntregue);
        entregue.Gravar(pastaEntregue + "/Modelo001.lnf");
    });
    const vigia::TPastasIntocadas intocadas;
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    // Registered after the clearing above and before Executar, which finds the window by its menu
    // name; in another order the entry would not be there.
    RegistrarTelasNotasFiscais();
    menu->Executar("NotaFiscal1");
    TFormSENotaFiscal* f = nullptr;
    for (int i = 0; i < ui::Screen().FormCount() && !f; ++i) f = dynamic_cast<TFormSENotaFiscal*>(ui::Screen().Forms(i));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Nota fiscal - Seleção");
    // An NF-e by default: no paper controls; it needs an id.
    EXPECT_EQ(f->FrameModeloDF->GetModelo(), "55");
    EXPECT_FALSE(f->cbLayoutNF->Visible());
    // Clicks preview and expects an exception whose message contains the given text. The button
    // must be enabled again afterwards, so that the user can correct the choice and try once more.
    auto falha = [&](const std::string& mensagem) {
        try {
            f->BtVisualizar->Click();
            ADD_FAILURE() << "no error: " << mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message().find(mensagem), std::string::npos) << e.Message();
        }
        EXPECT_TRUE(f->BtVisualizar->Enabled());
    };
    falha("Informe a ID da nota fiscal");
    // The note filter looks its note up and searches the register.
    const int id = std::stoi(Valor(*bd, "select ID_NOTAFISCAL from NOTASFISCAIS where NUMERO = 701"));
    f->FrameNF->SetIDNotaFiscal(id);
    EXPECT_EQ(f->FrameNF->Descricao(), "CLIENTE SELECAO");
    bool pesquisou = false;
    dialogs->ExpectModal("", [&](ui::TCustomForm& p) {
        pesquisou = true;
        p.SetModalResult(ui::mrCancel);
    });
    f->FrameNF->Pesquisar();
    EXPECT_TRUE(pesquisou);
    // Empties the filter again, so that the prints below select by model and number range and not
    // by this id.
    f->FrameNF->Clear();

    f->FrameModeloDF->SetModelo("01");
    // The change handlers are called by hand after values are set from code, here and for the
    // layout list, before the state of the dependent controls is checked.
    f->FrameModeloDFChange();
    EXPECT_TRUE(f->cbLayoutNF->Visible());
    EXPECT_EQ(f->cbLayoutNF->ItemIndex(), 0);
    EXPECT_FALSE(f->edLayoutNF->Enabled());
    f->cbLayoutNF->SetItemIndex(1);
    f->cbLayoutNFChange();
    f->edNotaInicial->SetValor(701);
    f->edNotaFinal->SetValor(701);
    f->Show();
    ui::Application().ProcessMessages();
    f->BtVisualizar->Click();
    EXPECT_TRUE(visualizou);
    EXPECT_EQ(paginas, 1);
    EXPECT_NE(texto.find("CLIENTE SELECAO"), std::string::npos);
    EXPECT_EQ(texto.find("CLIENTE FORA"), std::string::npos);
    // A successful preview clears the selection, so the layout and the range are entered again
    // before the real print.
    f->cbLayoutNF->SetItemIndex(1);
    f->cbLayoutNFChange();
    f->edNotaInicial->SetValor(701);
    f->edNotaFinal->SetValor(701);
    f->BtImprimir->Click();
    EXPECT_FALSE(visualizou);
    EXPECT_NE(texto.find("CLIENTE SELECAO"), std::string::npos);
    EXPECT_EQ(texto.find("CLIENTE FORA"), std::string::npos);
    // Cleared, and the choices back from the user's file.
    EXPECT_EQ(f->edNotaInicial->Valor(), 0);
    EXPECT_EQ(f->FrameModeloDF->GetModelo(), "01");
    EXPECT_EQ(f->cbLayoutNF->ItemIndex(), 1);
    EXPECT_EQ(GetIniFile().ReadString("FormSENotaFiscal", "cbLayoutNF", ""), "1");
    // The form chosen is the notes register's too.
    EXPECT_EQ(GetIniFile().ReadInteger("Padrao", "ModeloFormNF", -1), 1);

    // Built-in form 0 printed: its template is written under its own name,
    // a built-in layout that yields to a delivered one of that name.
    f->cbLayoutNF->SetItemIndex(0);
    f->cbLayoutNFChange();
    f->edNotaInicial->SetValor(701);
    f->edNotaFinal->SetValor(701);
    f->BtVisualizar->Click();
    EXPECT_EQ(paginas, 1);
    const std::string pastaDoUsuario = os::GetSpecialFolder(os::TSpecialFolder::UserData) + "/Teralim Rudaziza/" +
                                       NomeAplicacao() + "/Layouts/";
    EXPECT_TRUE(rtl::FileExists(pastaDoUsuario + "Modelo001.lnf"));
    EXPECT_EQ(rtl::ReadFileBytes(pastaDoUsuario + "Modelo001.lnf"), ModeloNFPadrao(1).Texto());

    // A custom layout: by default the one delivered with the programs, while
    // the user has none of that name of her own: form 0 printed before, or
    // a built-in layout an earlier version's print left under that name.
    const auto entregueNaImpressao = [&](const char* caso) {
        SCOPED_TRACE(caso);
        GetIniFile().WriteInteger("FormSENotaFiscal", "cbLayoutNF", 4);
        GetIniFile().DeleteKey("FormSENotaFiscal", "edLayoutNF");
        f->NovaSelecao();
        ASSERT_TRUE(f->edLayoutNF->Enabled());
        EXPECT_EQ(f->edLayoutNF->Text(), pastaEntregue + "/Modelo001.lnf");
        f->edNotaInicial->SetValor(701);
        f->edNotaFinal->SetValor(701);
        f->BtVisualizar->Click();
        EXPECT_EQ(linhasDaPagina(texto, 1)[3].find("0000701"), 59u) << texto;
    };
    entregueNaImpressao("after form 0");
    // A window opened on another form: the custom layout chosen in the list
    // offers the same file, not an empty field.
    GetIniFile().WriteInteger("FormSENotaFiscal", "cbLayoutNF", 0);
    f->edLayoutNF->SetText("");
    f->NovaSelecao();
    ASSERT_FALSE(f->edLayoutNF->Enabled());
    f->cbLayoutNF->SetItemIndex(4);
    f->cbLayoutNFChange();
    EXPECT_EQ(f->edLayoutNF->Text(), pastaEntregue + "/Modelo001.lnf");
    // The user's copy is byte for byte what the built-in layout would write, so it does not count
    // as a layout of her own and the delivered file is still offered.
    ModeloNFPadrao(1).Gravar(pastaDoUsuario + "Modelo001.lnf");
    entregueNaImpressao("an earlier version's built-in layout");
    // The user's own layout of that name comes first.
    TModeloNF proprio = ModeloNFPadrao(1);
    // Moving one field is enough to make the file differ from the built-in layout, and it then
    // takes precedence over the delivered one.
    proprio.NumeroNF.Y = 50;
    proprio.Gravar(pastaDoUsuario + "Modelo001.lnf");
    GetIniFile().DeleteKey("FormSENotaFiscal", "edLayoutNF");
    f->NovaSelecao();
    EXPECT_EQ(f->edLayoutNF->Text(), pastaDoUsuario + "Modelo001.lnf");
    rtl::DeleteFile(pastaDoUsuario + "Modelo001.lnf");
    // A custom layout whose file is gone, is empty or is not named would
    // print a blank form: refused, naming the file, nothing printed and the
    // attempt's choices not kept.
    const std::string vazio = pasta() + "/vazio.lnf";
    // Only blanks and a line end: the file has a size, yet it must be reported as empty.
    rtl::WriteFileBytes(vazio, " \r\n");
    // A cheque's layout and a plain text chosen by mistake.
    const std::string cheque = pasta() + "/Modelo001.lch", texto_ = pasta() + "/notas.txt";
    rtl::WriteFileBytes(cheque, "[Pagina]\r\nLinhas=24\r\nColunas=96\r\n[Valor]\r\nX=2\r\nY=70\r\n");
    rtl::WriteFileBytes(texto_, "NOTAS DE JANEIRO\r\n701 CLIENTE SELECAO\r\n");
    const struct {
        std::string arquivo, mensagem;
    } recusas[] = {
        {pasta() + "/sumiu.lnf", "Arquivo de layout da nota fiscal não encontrado: " + pasta() + "/sumiu.lnf"},
        {vazio, "Arquivo de layout da nota fiscal vazio: " + vazio},
        {cheque, "O arquivo " + cheque + " não contém um layout de nota fiscal"},
        {texto_, "O arquivo " + texto_ + " não contém um layout de nota fiscal"},
        {"", "Informe o arquivo de layout da nota fiscal"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.mensagem);
        f->cbLayoutNF->SetItemIndex(4);
        f->cbLayoutNFChange();
        // Set after the change handler, because that handler fills an empty field with the default
        // layout. The other way round, the case with no file name would not stay empty.
        f->edLayoutNF->SetText(r.arquivo);
        const int antes = paginas;
        falha(r.mensagem);
        EXPECT_EQ(paginas, antes);
        // The default "?" keeps a missing key from reading as an empty string, which would look
        // like the kept choice in the case with no file name.
        EXPECT_NE(GetIniFile().ReadString("FormSENotaFiscal", "edLayoutNF", "?"), r.arquivo);
    }

    // A remembered index outside the list is refused.
    GetIniFile().WriteInteger("FormSENotaFiscal", "cbLayoutNF", 7);
    f->NovaSelecao();
    EXPECT_EQ(f->cbLayoutNF->ItemIndex(), -1);
    falha("Selecione o modelo de layout");
    // Looked at after the previews, the print and the refusals, so it covers everything the window
    // did since the watch began.
    EXPECT_EQ(intocadas.Escritas(), std::vector<std::string>{});
    // These two keys belong to settings shared beyond this window, so they are removed to keep
    // later tests from starting with this one's choices.
    GetIniFile().DeleteKey("Padrao", "ModeloFormNF");
    GetIniFile().DeleteKey("Padrao", "LayoutNF");
    ui::Free(f);
    ui::Free(principal);
    LimparRegistrosMenu();
}

}  // namespace
}  // namespace quarv
