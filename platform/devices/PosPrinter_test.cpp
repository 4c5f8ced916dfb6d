/*
 * Checks the receipt printer at two levels: markup, text and measure helpers are compared with
 * literal bytes and strings, while whole jobs travel over loopback TCP, a raw queue hook or a file
 * and are decoded back by the virtual printer. A network test starts the virtual printer first,
 * since its port name exists once it listens, then prints, waits for the receipts and reads them.
 * The hooks for serial paths and the raw queue are global, so the test that sets one also takes it
 * out.
 */
#include "platform/devices/PosPrinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using namespace dev;
using dev::teste::TImpressoraVirtual;

namespace {

// Gives upper-case byte pairs parted by spaces, so a failed comparison shows which command byte
// differs. The loop variable is unsigned because a byte such as 0xE7 in a signed char would give a
// negative index into the digits.
std::string Hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        if (!r.empty()) r += ' ';
        r += d[c >> 4];
        r += d[c & 15];
    }
    return r;
}

// In the Epson QR row the fourth command has length 05 00: three command bytes (31 50 30) plus the
// two bytes of "AB"; the 06 in the second command is the tagged width. In the Daruma row 04 00
// counts width, level and the two content bytes.
TEST(PosPrinterMarcacao, CadaModeloTemSeusComandos) {
    struct Caso {
        TREZoPosPrinterModelo modelo;
        const char* marcacao;
        const char* bytes;
    } casos[] = {
        {ppEscPosEpson, "<n>A</n>", "1B 45 01 41 1B 45 00"},
        {ppEscBematech, "<n>A</n>", "1B 45 41 1B 46"},
        {ppEscPosEpson, "<c>A</c>", "1B 4D 01 41 1B 4D 00"},
        {ppEscDaruma, "<c>A</c>", "0F 41 12"},
        {ppEscPosEpson, "<e>A</e>", "1D 21 10 41 1D 21 00"},
        {ppEscBematech, "<e>A</e>", "1B 57 01 41 1B 57 00"},
        {ppEscPosEpson, "</ce>A", "1B 61 01 41"},
        {ppEscDaruma, "</ad>A", "1B 6A 02 41"},
        {ppEscPosEpson, "</corte_total>", "1D 56 00"},
        {ppEscBematech, "</corte>", "1B 6D"},
        {ppEscPosEpson, "</logo>", "1C 70 01 00"},
        {ppEscPosEpson, "<mp>x</mp>", "1B 4C 78 0C"},
        {ppEscBematech, "<mp>x</mp>", "78"},   // no page mode: the tags are dropped
        {ppTexto, "</ce><n>A</n></corte><qrcode>Q</qrcode>", "41"},
        {ppEscPosEpson, "a<b>c", "61 3C 62 3E 63"},   // not a tag of ours: kept
        {ppEscPosEpson, "<qrcode_largura>6</qrcode_largura><qrcode>AB</qrcode>",
         "1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 06 1D 28 6B 03 00 31 45 30 "
         "1D 28 6B 05 00 31 50 30 41 42 1D 28 6B 03 00 31 51 30"},
        {ppEscBematech, "<qrcode_error>1</qrcode_error><qrcode>AB</qrcode>", "1D 6B 51 01 04 00 01 02 00 41 42"},
        {ppEscDaruma, "<qrcode>AB</qrcode>", "1B 81 04 00 04 4C 41 42"},
    };
    for (const auto& c : casos) {
        TREZoPosPrinter p;
        p.SetModelo(c.modelo);
        p.LinhasEntreCupons = c.modelo == ppEscPosEpson ? 0 : 5;
        if (c.modelo == ppEscBematech) p.LinhasEntreCupons = 0;
        EXPECT_EQ(Hex(p.DecodificarTags(c.marcacao)), c.bytes) << c.modelo << " " << c.marcacao;
    }
}

TEST(PosPrinterMarcacao, PaginaDeCodigo) {
    TREZoPosPrinter p;
    EXPECT_EQ(p.DecodificarTags("Ação"), "Acao");   // no code page: accents removed
    p.PaginaDeCodigo = pc850;
    EXPECT_EQ(Hex(p.DecodificarTags("Ação")), "41 87 C6 6F");
    p.PaginaDeCodigo = pc1252;
    EXPECT_EQ(Hex(p.DecodificarTags("Ação")), "41 E7 E3 6F");
    // 1B 40 resets the printer and with it the chosen code page, so the selection 1B 74 10 has to
    // follow; 10 hex is 16, the value the virtual printer reads as Windows-1252.
    EXPECT_EQ(Hex(p.DecodificarTags("</zera>")), "1B 40 1B 74 10");
}

TEST(PosPrinterTexto, JustificarEQuebrar) {
    // The parts take 8 + 5 characters, so the bar becomes 7 spaces. With two bars in a width of 7,
    // the 4 spare spaces split into 2 and 2.
    EXPECT_EQ(Justificar("TOTAL R$|43,21", 20), "TOTAL R$       43,21");
    EXPECT_EQ(Justificar("a|b|c", 7), "a  b  c");
    EXPECT_EQ(Justificar("sem barra", 20), "sem barra");
    // The text is cut to 10 characters first, which drops the bar and the value after it; trimming
    // the trailing space then leaves 9 characters.
    EXPECT_EQ(Justificar("Descrição longa demais|9,99", 10), "Descrição");
    // Width 9 covers "um dois t", so the break falls at the space before "tres". Text with no
    // break character is cut at the width, and a "-" stays at the end of its line while a space is
    // dropped.
    EXPECT_EQ(QuebrarLinhas("um dois tres quatro", 9), "um dois\ntres\nquatro");
    EXPECT_EQ(QuebrarLinhas("CNPJ: 1 <n>NOME</n>", 10), "CNPJ: 1\n<n>NOME</n>");   // tags take no room
    EXPECT_EQ(QuebrarLinhas("abcdefghij", 4), "abcd\nefgh\nij");
    EXPECT_EQ(QuebrarLinhas("linha\r\noutra", 40), "linha\noutra");
    EXPECT_EQ(QuebrarLinhas("EMITIDA EM AMBIENTE - SEM VALOR", 22, '-'), "EMITIDA EM AMBIENTE -\nSEM VALOR");
}

TEST(PosPrinterPortas, NomesQueNaoSaoPortasSaoRecusados) {
    for (const char* nome : {"", "COM", "COM0", "LPT1", "tcp:host", "tcp:a b:9100", "tcp:h:99999", "RAW:", "RAW:-o",
                             "RAW:a b", "RAW:a/b", "USB:../../etc/passwd", "/etc/passwd", "|lp"}) {
        EXPECT_FALSE(NomePortaValido(nome)) << nome;
        TREZoPosPrinter p;
        p.Porta = nome;
        EXPECT_THROW(p.Ativar(), EPosPrinterErro) << nome;
    }
    for (const char* nome : {"COM1", "com12:", "tcp:127.0.0.1:9100", "tcp:impressora.local:9100", "RAW:EPSON_TM",
                             "USB", "USB:lp0", "USB:/tmp/x"})
        EXPECT_TRUE(NomePortaValido(nome)) << nome;
    // The hook replaces the mapping from COM names to devices. COM4 gets a relative path here,
    // which is refused; nullptr brings back the built-in mapping, where COM2 is ttyS1, one below
    // the port number.
    DefinirCaminhosSeriais([](int n) { return n == 3 ? std::string("/dev/pts/7") : std::string("rel/ativo"); });
    EXPECT_EQ(CaminhoPortaSerial("COM3"), "/dev/pts/7");
    EXPECT_THROW(CaminhoPortaSerial("COM4"), EPortaErro);
    DefinirCaminhosSeriais(nullptr);
    EXPECT_EQ(CaminhoPortaSerial("COM2"), "/dev/ttyS1");
}

// Returns a printer already past Ativar, which checks the names without connecting, so a port that
// refuses connections still gets through here. The code page follows the model: 850 for Bematech,
// 1252 for Daruma and none for the others, whose accents are therefore stripped.
TREZoPosPrinter Impressora(TREZoPosPrinterModelo m, const std::string& porta) {
    TREZoPosPrinter p;
    p.SetModelo(m);
    p.Porta = porta;
    p.PaginaDeCodigo = m == ppEscBematech ? pc850 : m == ppEscDaruma ? pc1252 : pcNenhuma;
    p.Ativar();
    return p;
}

// A receipt through TCP for each model: lines with their attributes, the QR
// data, the cut and the drawer come back out of the virtual printer.
TEST(PosPrinterImpressoraVirtual, CupomDeCadaModeloPelaRede) {
    for (auto modelo : {ppTexto, ppEscPosEpson, ppEscBematech, ppEscDaruma}) {
        TImpressoraVirtual v(modelo);
        v.Iniciar();
        TREZoPosPrinter p = Impressora(modelo, v.NomePorta());
        // The text model has no condensed font: its line has the normal columns.
        const int largura = modelo == ppTexto ? 48 : 64;
        p.Buffer = {"</zera></ce><n>MERCADO BOM PREÇO</n>", "</ae><c>" + Justificar("TOTAL R$|43,21", largura) + "</c>",
                    "</linha_simples>", "<qrcode>https://exemplo.gov.br/qr?p=1</qrcode>", "</corte>"};
        p.Imprimir();
        EXPECT_TRUE(p.Buffer.empty());
        // The drawer pulse is a separate job sent after the cut, so it decodes into a second
        // receipt that holds just the drawer. That is why two receipts are awaited, and one for
        // the text model.
        if (modelo != ppTexto) p.AbrirGaveta(2);
        ASSERT_TRUE(v.EsperarCupons(modelo == ppTexto ? 1 : 2)) << modelo;
        const auto cupons = v.Cupons();
        const auto& c = cupons.at(0);
        const std::string esperado = modelo == ppEscPosEpson || modelo == ppTexto ? "MERCADO BOM PRECO" : "MERCADO BOM PREÇO";
        ASSERT_GE(c.Linhas.size(), 3u) << modelo;
        EXPECT_EQ(c.Linhas[0].Texto, esperado);
        // 13 is the length of "TOTAL R$" plus "43,21": 64 condensed columns leave 51 spaces, 48
        // normal ones leave 35.
        EXPECT_EQ(c.Linhas[1].Texto, "TOTAL R$" + std::string(static_cast<size_t>(largura - 13), ' ') + "43,21");
        EXPECT_EQ(c.Linhas[2].Texto, std::string(48, '-'));
        if (modelo == ppTexto) continue;
        EXPECT_TRUE(c.Linhas[0].Negrito);
        EXPECT_EQ(c.Linhas[0].Alinhamento, 1);
        EXPECT_TRUE(c.Linhas[1].Condensado);
        EXPECT_EQ(c.Linhas[1].Alinhamento, 0);
        EXPECT_TRUE(c.Cortado);
        ASSERT_EQ(c.QRCodes.size(), 1u);
        EXPECT_EQ(c.QRCodes[0], "https://exemplo.gov.br/qr?p=1");
        ASSERT_EQ(cupons.at(1).Gavetas.size(), 1u);
        // Drawer 2 was asked for, but the simulator records ESC p from model 3 as drawer 1.
        EXPECT_EQ(cupons.at(1).Gavetas[0], modelo == ppEscDaruma ? 1 : 2);
        v.SalvarCupons(dev::teste::PastaSaidaTeste("devices"), "cupom-modelo" + std::to_string(modelo));
    }
}

TEST(PosPrinterImpressoraVirtual, OQrCodeDoPngEhLegivel) {
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_FAIL() << "zbarimg (zbar-tools) não instalado";
    TImpressoraVirtual v(1);
    v.Iniciar();
    TREZoPosPrinter p = Impressora(ppEscPosEpson, v.NomePorta());
    p.Buffer = {"Consulta", "<qrcode>https://exemplo.gov.br/nfce?p=4321|2|1|1|ABCDEF</qrcode>"};
    p.Imprimir();
    ASSERT_TRUE(v.EsperarCupons(1));
    const std::string pasta = dev::teste::PastaSaidaTeste("devices");
    v.SalvarCupons(pasta, "qrcode");
    const std::string cmd = "zbarimg --raw -q " + pasta + "/qrcode-1.png > " + pasta + "/qrcode-1.lido";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(rtl::Trim(rtl::ReadFileBytes(pasta + "/qrcode-1.lido")), "https://exemplo.gov.br/nfce?p=4321|2|1|1|ABCDEF");
}

TEST(PosPrinterImpressoraVirtual, ModoPaginaComRegioes) {
    TImpressoraVirtual v(1);
    v.Iniciar();
    TREZoPosPrinter p = Impressora(ppEscPosEpson, v.NomePorta());
    p.Buffer = {"<mp>" + p.ConfigurarRegiaoModoPagina(0, 0, 270, 300, 0) + "<qrcode>X</qrcode>",
                p.ConfigurarRegiaoModoPagina(270, 0, 325, 300, 0) + "linha 1\nlinha 2</mp>", "fim"};
    p.Imprimir();
    ASSERT_TRUE(v.EsperarCupons(1));
    const auto c = v.Cupons().at(0);
    EXPECT_EQ(c.Regioes, (std::vector<std::string>{"0,0,270,300,0", "270,0,325,300,0"}));
    // The first empty line is the feed after the QR entry. The form feed that closes page mode
    // ends "linha 2", and the feed of that same entry then adds another empty line, which puts
    // "fim" at index 4.
    EXPECT_EQ(c.Texto(), "\nlinha 1\nlinha 2\n\nfim");
    EXPECT_TRUE(c.Linhas[1].ModoPagina);
    EXPECT_FALSE(c.Linhas[4].ModoPagina);
    EXPECT_EQ(p.TagsNaoSuportadas(), "");
    p.SetModelo(ppEscBematech);
    EXPECT_EQ(p.TagsNaoSuportadas(), "<mp>");
}

// Against the idle byte 0x12, the second row adds bit 0x04 and reads as an open drawer; with the
// inverted sensor the idle byte itself reads as open.
TEST(PosPrinterStatus, BitsDaRespostaEGavetaInvertida) {
    struct Caso {
        int modelo;
        unsigned char s1, s2, s4, enq;
        bool invertido;
        TREZoPosPrinterStatus esperado;
    } casos[] = {
        {1, 0x12, 0x12, 0x12, 0, false, stOK},
        {1, 0x16, 0x12, 0x12, 0, false, stGavetaAberta},
        {1, 0x12, 0x12, 0x12, 0, true, stGavetaAberta},
        {1, 0x1A, 0x16, 0x72, 0, false, stErro | stOffLine | stTampaAberta | stSemPapel},
        {1, 0x12, 0x12, 0x1E, 0, false, stPoucoPapel},
        {2, 0, 0, 0, 0x20, false, stErro | stSemPapel},
        {3, 0, 0, 0, 0x04, true, stOK},
    };
    for (const auto& c : casos) {
        TImpressoraVirtual v(c.modelo);
        // The answers are set before Iniciar because the server thread reads these fields without
        // a lock.
        v.StatusImpressora = c.s1;
        v.StatusOffline = c.s2;
        v.StatusPapel = c.s4;
        v.StatusEnq = c.enq;
        v.Iniciar();
        TREZoPosPrinter p = Impressora(static_cast<TREZoPosPrinterModelo>(c.modelo), v.NomePorta());
        p.ConfigGaveta.SinalInvertido = c.invertido;
        EXPECT_EQ(p.LerStatusImpressora(), c.esperado) << c.modelo << " " << int(c.s1);
    }
}

// A printer that takes the question and never answers is a read error; a
// port that cannot answer at all (the text model) only has no serial link.
TEST(PosPrinterStatus, SemRespostaEErroDeLeituraSaoDistintos) {
    for (int modelo : {1, 2}) {
        TImpressoraVirtual v(modelo);
        v.ResponderStatus = false;
        v.Iniciar();
        TREZoPosPrinter p = Impressora(static_cast<TREZoPosPrinterModelo>(modelo), v.NomePorta());
        p.TimeoutRespostaMs = 100;
        EXPECT_EQ(p.LerStatusImpressora(), stErroLeitura | stErro) << modelo;
    }
    TImpressoraVirtual v(1);
    v.Iniciar();
    EXPECT_EQ(Impressora(ppTexto, v.NomePorta()).LerStatusImpressora(), stSemResposta);
}

TEST(PosPrinterPortas, PortaQueRecusaEsvaziaOBufferEAvisa) {
    TImpressoraVirtual v(1);
    v.Iniciar();
    const std::string porta = v.NomePorta();
    // Iniciar had to run first to obtain a real port number; Recusar then closes it, so the name
    // stays valid while the connection is refused.
    v.Recusar();
    TREZoPosPrinter p = Impressora(ppEscPosEpson, porta);
    p.Buffer = {"linha"};
    try {
        p.Imprimir();
        FAIL();
    } catch (const EPosPrinterErro& e) {
        EXPECT_NE(std::string(e.what()).find("Erro ao abrir a porta da impressora " + porta), std::string::npos);
    }
    EXPECT_TRUE(p.Buffer.empty());
    EXPECT_EQ(p.LerStatusImpressora(), stErro | stOffLine);
}

TEST(PosPrinterPortas, RawVaiParaAFilaEUsbParaOArquivo) {
    std::string fila, dados;
    DefinirEnvioRaw([&](const std::string& f, const std::string& d) {
        fila = f;
        dados = d;
    });
    TREZoPosPrinter raw = Impressora(ppEscPosEpson, "RAW:TM20");
    raw.ImprimirRelatorio({"um", "dois"}, 2, false);
    // The hook holds references to this test's locals and must be removed before they go out of
    // scope.
    DefinirEnvioRaw(nullptr);
    EXPECT_EQ(fila, "TM20");
    TImpressoraVirtual decod(1);
    decod.Decodificar(dados);
    // Texto puts no newline after the last line, so the blank lines that end a copy show one
    // newline fewer at the end than between the two copies.
    EXPECT_EQ(decod.Cupons().at(0).Texto(), "um\ndois\n\n\n\n\n\n\num\ndois\n\n\n\n\n\n");

    const std::string arquivo = std::filesystem::temp_directory_path().string() + "/cupom-usb.bin";
    std::filesystem::remove(arquivo);
    TREZoPosPrinter usb = Impressora(ppEscDaruma, "USB:" + arquivo);
    usb.Imprimir("<n>Olá</n></corte>");
    TImpressoraVirtual arq(3);
    arq.Decodificar(rtl::ReadFileBytes(arquivo));
    ASSERT_EQ(arq.Cupons().size(), 1u);
    EXPECT_EQ(arq.Cupons()[0].Linhas[0].Texto, "Olá");
    EXPECT_TRUE(arq.Cupons()[0].Cortado);
    std::filesystem::remove(arquivo);
}

TEST(PosPrinterMedidas, AlturasEColunas) {
    TREZoPosPrinter p;
    EXPECT_EQ(p.ColunasFonteCondensada(), 64);
    EXPECT_EQ(p.ColunasFonteExpandida(), 24);
    // 90 dots for 3 lines means 30 a line while EspacoEntreLinhas is 0; a set spacing replaces
    // that, giving 3 x 40 = 120.
    EXPECT_EQ(p.CalcularAlturaTexto(3), 90);
    p.EspacoEntreLinhas = 40;
    EXPECT_EQ(p.CalcularAlturaTexto(3), 120);
    p.ConfigQRCode.LarguraModulo = 4;
    // Three characters fit the smallest QR symbol, 21 modules a side, so the height is 84 dots.
    EXPECT_EQ(p.CalcularAlturaQRCodeAlfaNumM("ABC"), 21 * 4);
    EXPECT_FALSE(TREZoPosPrinter::ArquivoBMPMonocromatico("/nao/existe.bmp"));
}

}  // namespace
