#include "business/banking/OFXReader.h"

#include "business/banking/BancoTeste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

const std::string kDados = std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/";

std::string extrato(const std::string& transacoes, const std::string& saldo = "<BALAMT>1000.00") {
    return "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<BANKACCTFROM>\n<BANKID>104\n<ACCTID>000123456\n"
           "<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n" +
           transacoes + "</BANKTRANLIST>\n<LEDGERBAL>\n" + saldo + "\n</LEDGERBAL>\n</OFX>\n";
}

std::string transacao(const std::string& valor, const std::string& data = "20240131120000[-3:BRT]",
                      const std::string& extra = "") {
    return "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>" + data + "\n<TRNAMT>" + valor + "\n" + extra + "</STMTTRN>\n";
}

TEST(OFXReader, AStatementWithItsHeaderBalancesAndLines) {
    TOFXReader r;
    r.OFXFile = kDados + "extrato_bb.ofx";
    ASSERT_TRUE(r.Ler());
    EXPECT_EQ(r.Banco, 1);
    EXPECT_EQ(r.Conta, "12345-6");
    EXPECT_EQ(r.TipoConta, "CHECKING");
    ASSERT_EQ(r.Quantidade(), 3);
    EXPECT_EQ(r.SaldoFinal, teste::Reais("1000,00"));
    EXPECT_EQ(r.SaldoInicial, teste::Reais("1150,00"));
    const TOFXItem& cheque = r.Item(0);
    EXPECT_EQ(cheque.Tipo, "CHECK");
    EXPECT_EQ(cheque.Data, EncodeDate(2024, 1, 31));
    EXPECT_EQ(cheque.Valor, teste::Reais("-300,00"));
    EXPECT_EQ(cheque.Documento, "123");
    EXPECT_EQ(cheque.Identificador, "202401310001");
    EXPECT_EQ(cheque.Historico, "CHEQUE COMPENSADO") << "memo closed by its end tag";
    EXPECT_EQ(r.Item(1).Historico, "TED RECEBIDA") << "memo without end tag";
    EXPECT_EQ(r.Item(1).Documento, "");
    EXPECT_EQ(r.Item(2).Historico, "tarifa bancaria") << "lower-case tags";
    EXPECT_EQ(r.Item(2).Data, EncodeDate(2024, 2, 2));
    EXPECT_THROW(r.Item(3), rtl::Exception);
    r.Excluir(0);
    EXPECT_EQ(r.Quantidade(), 2);
    r.Limpar();
    EXPECT_EQ(r.Quantidade(), 0);
}

// OFX 2 is XML: the same statement laid out one tag a line, all on one line,
// or with its values closed and escaped, reads the same.
TEST(OFXReader, AnXMLStatementInAnyLayout) {
    const std::string corpo =
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE></STATUS></SONRS></SIGNONMSGSRSV1>"
        "<BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>BRL</CURDEF><BANKACCTFROM><BANKID>0341</BANKID>"
        "<ACCTID>1234-5</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM><BANKTRANLIST>"
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240131120000[-3:BRT]</DTPOSTED><TRNAMT>-150.00</TRNAMT>"
        "<FITID>A1</FITID><MEMO>PAG &amp; CIA</MEMO></STMTTRN>"
        "<STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20240201</DTPOSTED><TRNAMT>200.00</TRNAMT>"
        "<FITID>A2</FITID><CHECKNUM>77</CHECKNUM></STMTTRN></BANKTRANLIST>"
        "<LEDGERBAL><BALAMT>1000.00</BALAMT><DTASOF>20240201</DTASOF></LEDGERBAL></STMTRS></STMTTRNRS>"
        "</BANKMSGSRSV1></OFX>";
    std::string linhas = corpo;
    for (size_t i = linhas.find("><"); i != std::string::npos; i = linhas.find("><", i + 2)) linhas.insert(i + 1, "\n");
    const std::string cabecalho = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"220\"?>\n";
    for (const std::string& texto : {cabecalho + corpo, cabecalho + linhas, corpo}) {
        SCOPED_TRACE(texto.substr(0, 60));
        TOFXReader r;
        ASSERT_TRUE(r.LerTexto(texto));
        EXPECT_EQ(r.Banco, 341);
        EXPECT_EQ(r.Conta, "1234-5");
        ASSERT_EQ(r.Quantidade(), 2);
        EXPECT_EQ(r.Item(0).Valor, teste::Reais("-150,00"));
        EXPECT_EQ(r.Item(0).Historico, "PAG & CIA");
        EXPECT_EQ(r.Item(0).Data, EncodeDate(2024, 1, 31));
        EXPECT_EQ(r.Item(1).Documento, "77");
        EXPECT_EQ(r.SaldoFinal, teste::Reais("1000,00"));
        EXPECT_EQ(r.SaldoInicial, teste::Reais("950,00"));
    }
}

// The statements of two accounts in one file are refused, in either form,
// and the reader keeps what it held.
TEST(OFXReader, AFileOfTwoAccountsIsRefused) {
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(extrato(transacao("-10.00"))));
    const std::string segunda = "<STMTRS>\n<BANKACCTFROM>\n<BANKID>104\n<ACCTID>000999999\n</BANKACCTFROM>\n"
                                "<BANKTRANLIST>\n" + transacao("-20.00") + "</BANKTRANLIST>\n</STMTRS>\n";
    std::string duas = extrato(transacao("-10.00"));
    duas.insert(duas.find("</OFX>"), segunda);
    std::string xml = duas;
    for (size_t i = xml.find('\n'); i != std::string::npos; i = xml.find('\n', i)) xml.erase(i, 1);
    for (const std::string& texto : {duas, "<?OFX OFXHEADER=\"200\"?>" + xml.substr(xml.find("<OFX>"))}) {
        try {
            r.LerTexto(texto);
            ADD_FAILURE() << "two accounts read as one";
        } catch (const EOFXInvalido& e) {
            EXPECT_NE(std::string(e.what()).find("mais de uma conta (000123456 e 000999999)"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(r.Quantidade(), 1);
        EXPECT_EQ(r.Conta, "000123456");
    }
}

TEST(OFXReader, FilesThatAreNoStatement) {
    TOFXReader r;
    r.OFXFile = kDados + "nao-existe.ofx";
    EXPECT_FALSE(r.Ler());
    EXPECT_FALSE(r.LerTexto("<STMTTRN>\n<TRNAMT>10.00\n</STMTTRN>\n")) << "no <OFX> line";
    EXPECT_EQ(r.Quantidade(), 0);
}

TEST(OFXReader, Amounts) {
    struct Caso {
        const char* texto;
        bool le;
        const char* valor;
    };
    for (const Caso& c : std::initializer_list<Caso>{{"-150.00", true, "-150,00"},
                                                     {"-150,00", true, "-150,00"},
                                                     {"-1.234,56", true, "-1234,56"},
                                                     {"1,234.56", true, "1234,56"},
                                                     {" +7.05 ", true, "7,05"},
                                                     {"-150", false, ""},
                                                     {"12,5", false, ""},
                                                     {"1.234", false, ""},
                                                     {"12.345", false, ""},
                                                     {"1O.00", false, ""},
                                                     {"", false, ""},
                                                     {".50", false, ""}}) {
        Currency v;
        EXPECT_EQ(LerValorOFX(c.texto, v), c.le) << c.texto;
        if (c.le) {
            EXPECT_EQ(v, teste::Reais(c.valor)) << c.texto;
        }
    }
}

// A statement that does not read names its line and leaves the reader as an
// earlier reading left it.
TEST(OFXReader, ABadStatementChangesNothing) {
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(extrato(transacao("-10.00") + transacao("20.00"))));
    ASSERT_EQ(r.Quantidade(), 2);
    struct Caso {
        std::string texto, mensagem;
    };
    for (const Caso& c : std::vector<Caso>{
             {extrato(transacao("-10.00") + transacao("-150")), "Valor inválido na linha 19 do extrato: \"-150\""},
             {extrato(transacao("12,5")), "Valor inválido na linha 14 do extrato: \"12,5\""},
             {extrato(transacao("1.00", "20240231")), "Data inválida na linha 13 do extrato: \"20240231\""},
             {extrato(transacao("1.00"), "<BALAMT>1000"), "Valor inválido na linha 18 do extrato: \"1000\""},
             {"<OFX>\n<STMTTRN>\n<TRNAMT>1.00\n", "Bloco <STMTTRN> sem fim no extrato"},
             {"<OFX>\n<LEDGERBAL>\n<BALAMT>1.00\n", "Bloco <LEDGERBAL> sem fim no extrato"},
             // Cut short between its lines or before its balance: never a
             // statement of fewer lines.
             {extrato(transacao("-10.00") + transacao("20.00")).substr(
                  0, extrato(transacao("-10.00") + transacao("20.00")).find("<STMTTRN>")),
              "Extrato OFX incompleto: o arquivo termina antes do fim do extrato (</OFX>)"},
             {extrato(transacao("-10.00")).substr(0, extrato(transacao("-10.00")).find("</BANKTRANLIST>")),
              "Extrato OFX incompleto: o arquivo termina antes do fim do extrato (</OFX>)"}}) {
        try {
            r.LerTexto(c.texto);
            ADD_FAILURE() << c.mensagem;
        } catch (const EOFXInvalido& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        EXPECT_EQ(r.Quantidade(), 2);
        EXPECT_EQ(r.Banco, 104);
        EXPECT_EQ(r.SaldoFinal, teste::Reais("1000,00"));
    }
}

TEST(OFXReader, BlocksAndBalances) {
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(extrato(transacao("200.00") + transacao("-50.00", "20240131", "<CHECKNUM>77\n"))));
    EXPECT_EQ(r.SaldoFinal, teste::Reais("1000,00"));
    EXPECT_EQ(r.SaldoInicial, teste::Reais("850,00"));
    EXPECT_EQ(r.Item(1).Documento, "77");
    EXPECT_EQ(r.Item(1).Data, EncodeDate(2024, 1, 31));
    // A transaction closed on its own line is empty; tags of that line are
    // not read.
    ASSERT_TRUE(r.LerTexto(extrato("<STMTTRN><TRNAMT>9.99</STMTTRN>\n")));
    ASSERT_EQ(r.Quantidade(), 1);
    EXPECT_EQ(r.Item(0).Valor, Currency());
    EXPECT_EQ(r.SaldoInicial, r.SaldoFinal);
    // An empty statement reads (with no lines).
    ASSERT_TRUE(r.LerTexto(extrato("")));
    EXPECT_EQ(r.Quantidade(), 0);
    // A statement in the banks' single-byte page.
    ASSERT_TRUE(r.LerTexto(extrato(transacao("1.00", "20240131", "<MEMO>D\xC9" "BITO\n"))));
    EXPECT_EQ(r.Item(0).Historico, "DÉBITO");
}

// Tag names in any case, names that only look like known ones, and the
// texts kept with the reading: they outlive the statement's text and a
// reader copied from the first, also past the reader's block size.
TEST(OFXReader, TagNamesAndTheTextsKept) {
    TOFXReader r;
    const std::string longo(70000, 'x');
    {
        std::string texto = extrato("<stmttrn>\n<TrnAmt>-1.00\n<memo>Primeiro\n<MEMOS>outro\n<\x0fSTMTTRN>\n"
                                    "<CheckNum>12\n</StmtTrn>\n" +
                                    transacao("2.00", "20240131", "<MEMO>" + longo + "\n<FITID>F2\n"));
        ASSERT_TRUE(r.LerTexto(texto));
        std::fill(texto.begin(), texto.end(), '?');
    }
    const TOFXReader copia = r;
    r.LerTexto(extrato(""));
    ASSERT_EQ(copia.Quantidade(), 2);
    EXPECT_EQ(copia.Item(0).Valor, -Currency(1));
    EXPECT_EQ(copia.Item(0).Historico, "Primeiro");
    EXPECT_EQ(copia.Item(0).Documento, "12");
    EXPECT_EQ(copia.Item(1).Historico, longo);
    EXPECT_EQ(copia.Item(1).Identificador, "F2");
    EXPECT_EQ(copia.Item(1).Tipo, "DEBIT");
}

// What an independent reader (libofx's ofxdump) reads of each fixture: the
// amounts and dates of every transaction and the ledger balance.
struct TLidoExterno {
    std::vector<std::string> valores, datas;
    std::string saldo;
};

std::string executar(const std::string& comando) {
    std::string saida;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(comando.c_str(), "r"), pclose);
    if (!p) return saida;
    std::array<char, 4096> b{};
    while (size_t n = fread(b.data(), 1, b.size(), p.get())) saida.append(b.data(), n);
    return saida;
}

std::string depoisDe(const std::string& linha, const std::string& chave) {
    const size_t p = linha.find(chave);
    return p == std::string::npos ? std::string() : rtl::Trim(linha.substr(p + chave.size()));
}

// "Wed Jan 31 13:00:00 2024 UTC" as "31/01/2024".
std::string dataExterna(const std::string& t) {
    static const std::map<std::string, int> meses{{"Jan", 1}, {"Feb", 2}, {"Mar", 3}, {"Apr", 4},
                                                  {"May", 5}, {"Jun", 6}, {"Jul", 7}, {"Aug", 8},
                                                  {"Sep", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
    std::istringstream in(t);
    std::string semana, mes, hora;
    int dia = 0, ano = 0;
    in >> semana >> mes >> dia >> hora >> ano;
    return rtl::Format("%.2d/%.2d/%.4d", {dia, meses.at(mes), ano});
}

// ofxdump's "-1234.56".
Currency externo(std::string t) {
    std::replace(t.begin(), t.end(), '.', ',');
    return rtl::StrToCurr(t);
}

TLidoExterno lerComOfxdump(const std::string& arquivo) {
    TLidoExterno l;
    for (const std::string& linha : rtl::SplitString(executar("ofxdump '" + arquivo + "' 2>/dev/null"), "\n")) {
        if (std::string v = depoisDe(linha, "Total money amount:"); !v.empty()) l.valores.push_back(v);
        if (std::string v = depoisDe(linha, "Date posted:"); !v.empty()) l.datas.push_back(dataExterna(v));
        if (std::string v = depoisDe(linha, "Ledger balance:"); !v.empty()) l.saldo = v;
    }
    return l;
}

TEST(OFXReader, ReadsAsAnIndependentReader) {
    if (executar("command -v ofxdump").empty()) GTEST_SKIP() << "ofxdump (Debian package ofx) not installed";
    for (const char* nome : {"extrato_bb.ofx", "extrato_sicoob.ofx"}) {
        TOFXReader r;
        r.OFXFile = kDados + nome;
        ASSERT_TRUE(r.Ler()) << nome;
        const TLidoExterno e = lerComOfxdump(r.OFXFile);
        ASSERT_EQ(e.valores.size(), static_cast<size_t>(r.Quantidade())) << nome;
        ASSERT_EQ(e.datas.size(), e.valores.size()) << nome;
        for (int i = 0; i < r.Quantidade(); ++i) {
            EXPECT_EQ(r.Item(i).Valor, externo(e.valores[i])) << nome << " " << i;
            EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", r.Item(i).Data), e.datas[i]) << nome << " " << i;
        }
        EXPECT_EQ(r.SaldoFinal, externo(e.saldo)) << nome;
    }
}

}  // namespace
