/*
 * Checks TOFXReader and LerValorOFX against statements built in memory and fixture files on disk,
 * comparing items, balances, warnings and error texts with exact expected values. Many tests build
 * their text with extrato and transacao, change it by string edits and read it through LerTexto;
 * the line numbers in expected messages are either counted from the text or written out for the
 * fixed layout of extrato. Tests of refusals usually load a good statement first, so that they can
 * also check that the reader still holds it afterwards. The last tests run ofxdump as a child
 * process, parse what it prints and compare that with the reader's own result, so they need that
 * program installed.
 */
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
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

// The trailing slash is needed: the tests append bare file names to this.
const std::string kDados = std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/";

std::string extrato(const std::string& transacoes, const std::string& saldo = "<BALAMT>1000.00") {
    return "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<STMTRS><BANKACCTFROM>\n<BANKID>104\n<ACCTID>000123456\n"
           "<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n" +
           transacoes + "</BANKTRANLIST>\n<LEDGERBAL>\n" + saldo + "\n</LEDGERBAL></STMTRS>\n</OFX>\n";
}

// A transaction whose type agrees with its amount's sign.
std::string transacao(const std::string& valor, const std::string& data = "20240131120000[-3:BRT]",
                      const std::string& extra = "") {
    // The type follows from the first character alone, so a malformed amount such as "-1.23,56"
    // still gets DEBIT and the amount is what the reader objects to. The fields have no end tags,
    // as SGML allows, and extra must bring its own line break or the end tag lands on its line.
    return std::string("<STMTTRN>\n<TRNTYPE>") + (valor.starts_with('-') ? "DEBIT" : "CREDIT") + "\n<DTPOSTED>" + data +
           "\n<TRNAMT>" + valor + "\n" + extra + "</STMTTRN>\n";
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
    // Worked back from the final balance: 1000,00 less transactions totalling -150,00 gives
    // 1150,00. With the cheque at -300,00, the other two lines must add up to 150,00.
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
    // Three items have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(r.Item(3), rtl::Exception);
    // Removal comes last because the checks above address the items by their position as read.
    r.Excluir(0);
    EXPECT_EQ(r.Quantidade(), 2);
    r.Limpar();
    EXPECT_EQ(r.Quantidade(), 0);
}

// OFX 2 is XML: the same statement laid out one tag a line, all on one line,
// or with its values closed and escaped, reads the same.
TEST(OFXReader, AnXMLStatementInAnyLayout) {
    // The bank is written with a leading zero, "0341", and is expected as the number 341, while
    // the account is a text and keeps every character. The escaped "&amp;" in the memo must come
    // back as a plain "&".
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
    // A line break goes between two tags that touch, while a value stays on the line of its own
    // tags, since "<CODE>0</CODE>" contains no "><". After the insertion the second tag starts at
    // i + 2, so the search goes on from there and does not meet the same pair again.
    for (size_t i = linhas.find("><"); i != std::string::npos; i = linhas.find("><", i + 2)) linhas.insert(i + 1, "\n");
    const std::string cabecalho = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"220\"?>\n";
    // The last text has no declaration before its root, so the reader has to manage with the tags
    // alone.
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
        // 1000,00 less (-150,00 + 200,00) is 950,00.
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
    // The second statement goes inside the same root, before its end tag. Appended after it, the
    // text would be refused for content after the end and the check of two accounts would not be
    // reached.
    duas.insert(duas.find("</OFX>"), segunda);
    std::string xml = duas;
    // Erasing moves the next character to position i, so the search resumes at i and not after it;
    // consecutive line breaks are all removed.
    for (size_t i = xml.find('\n'); i != std::string::npos; i = xml.find('\n', i)) xml.erase(i, 1);
    // The second text replaces the SGML header with the OFX 2 declaration and has the whole
    // statement on one line. Its fields are still left open, since only the line breaks were taken
    // out.
    for (const std::string& texto : {duas, "<?OFX OFXHEADER=\"200\"?>" + xml.substr(xml.find("<OFX>"))}) {
        try {
            r.LerTexto(texto);
            // Reached when LerTexto returns instead of throwing. The failure is recorded without
            // leaving the loop, so the other form is still tried.
            ADD_FAILURE() << "two accounts read as one";
        } catch (const EOFXInvalido& e) {
            EXPECT_NE(std::string(e.what()).find("mais de uma conta (000123456 e 000999999)"), std::string::npos)
                << e.what();
        }
        // The refused texts hold two transactions, so a count of 1 shows that nothing of them was
        // taken over.
        EXPECT_EQ(r.Quantidade(), 1);
        EXPECT_EQ(r.Conta, "000123456");
    }
}

TEST(OFXReader, FilesThatAreNoStatement) {
    TOFXReader r;
    r.OFXFile = kDados + "nao-existe.ofx";
    EXPECT_FALSE(r.Ler());
    // The block and its amount are readable, but without the root the answer is a plain false. An
    // exception here would fail the test, since nothing catches it.
    EXPECT_FALSE(r.LerTexto("<STMTTRN>\n<TRNAMT>10.00\n</STMTTRN>\n")) << "no <OFX> line";
    EXPECT_EQ(r.Quantidade(), 0);
}

// What a statement may lack or repeat and a reader would otherwise fill in:
// a statement without its ledger balance reads as one of no balance (never
// 0,00); a balance block without its amount, a file of no statement or of
// no account, and two transactions of one FITID are refused, the last
// naming both lines; the reader keeps what it held.
TEST(OFXReader, NoBalanceNoStatementNoAccountOrARepeatedFITID) {
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(extrato(transacao("200.00"))));
    EXPECT_TRUE(r.TemSaldo);
    // 1000,00 less the single credit of 200,00.
    EXPECT_EQ(r.SaldoInicial, teste::Reais("800,00"));
    std::string semSaldo = extrato(transacao("200.00"));
    // The cut runs from the opening of the balance block up to the end of the statement, so the
    // block's own end tag goes with it and no block is left open.
    semSaldo.erase(semSaldo.find("<LEDGERBAL>"), semSaldo.find("</STMTRS>") - semSaldo.find("<LEDGERBAL>"));
    ASSERT_TRUE(r.LerTexto(semSaldo));
    EXPECT_FALSE(r.TemSaldo);
    EXPECT_EQ(r.SaldoFinal, Currency());
    // The statement still has its credit of 200,00; working back from a balance of zero would give
    // -200,00 here.
    EXPECT_EQ(r.SaldoInicial, Currency()) << "no balance worked out from none";
    ASSERT_EQ(r.Quantidade(), 1);

    // The line of position p is one more than the line breaks before it. The position must be one
    // that was found: npos would step outside the text.
    const auto linhaDe = [](const std::string& texto, size_t p) {
        return 1 + static_cast<int>(std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
    };
    const std::string vazio = extrato("", "<DTASOF>20240131");
    std::string semConta = extrato(transacao("1.00"));
    semConta.erase(semConta.find("<ACCTID>"), semConta.find("<ACCTTYPE>") - semConta.find("<ACCTID>"));
    const std::string repetido =
        extrato(transacao("1.00", "20240131", "<FITID>A1\n") + transacao("2.00", "20240131", "<FITID>A2\n") +
                transacao("-3.00", "20240131", "<FITID>A1\n"));
    const size_t primeiro = repetido.find("<STMTTRN>"), terceiro = repetido.rfind("<STMTTRN>");
    const struct {
        std::string nome, texto, mensagem;
    } casos[] = {
        {"LEDGERBAL sem BALAMT", vazio,
         rtl::Format("Saldo (LEDGERBAL) sem o valor (BALAMT) na linha %d do extrato",
                     {linhaDe(vazio, vazio.find("<LEDGERBAL>"))})},
        {"OFX vazio", "<OFX></OFX>", "O arquivo OFX não traz um extrato (<STMTRS> ou <CCSTMTRS>)"},
        {"OFX SGML vazio", "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<SIGNONMSGSRSV1>\n</SIGNONMSGSRSV1>\n</OFX>\n",
         "O arquivo OFX não traz um extrato (<STMTRS> ou <CCSTMTRS>)"},
        {"sem ACCTID", semConta, "O extrato OFX não traz a conta (ACCTID)"},
        {"FITID repetido", repetido,
         rtl::Format("Lançamento FITID \"A1\" na linha %d do extrato: o mesmo FITID do lançamento da linha %d: o "
                     "banco identifica cada lançamento por um FITID próprio",
                     {linhaDe(repetido, terceiro), linhaDe(repetido, primeiro)})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Stays empty when nothing is thrown, so a text read by mistake shows up as a difference
        // from the expected message.
        std::string lido;
        try {
            r.LerTexto(c.texto);
        } catch (const EOFXInvalido& e) {
            lido = e.what();
        }
        EXPECT_EQ(lido, c.mensagem);
        // What the reader holds is the statement without a balance read above: one item and
        // TemSaldo false. The text with the repeated FITID has three items and a balance, so
        // either value would change if it were taken over.
        EXPECT_EQ(r.Quantidade(), 1);
        EXPECT_FALSE(r.TemSaldo);
    }
}

// Any amount the format writes: a sign, a point or a comma as the decimal
// mark, none to several decimals; never a thousands mark.
TEST(OFXReader, Amounts) {
    // The field valor is the expected amount with a decimal comma and is not looked at when le is
    // false.
    struct Caso {
        const char* texto;
        bool le;
        const char* valor;
    };
    // A lone mark is the decimal one, so "1.234" is one and 234 thousandths, not a thousand. In
    // "-1.234,56" the two kinds differ and the first separates thousands, giving -1234,56;
    // "1.234.56" has two marks of one kind and no decimal mark, so it is refused. Groups must have
    // three digits, which rules out "12.34,56" and "1.2345,67". Zeros past the fourth decimal are
    // dropped ("3.14000000" is 3,14), but the final 5 of "10.12345" would be lost, so it is
    // refused. Digits are required on both sides of the decimal mark.
    for (const Caso& c : std::initializer_list<Caso>{{"-150.00", true, "-150,00"},
                                                     {"-150,00", true, "-150,00"},
                                                     {" +7.05 ", true, "7,05"},
                                                     {"-150", true, "-150,00"},
                                                     {"12,5", true, "12,50"},
                                                     {"-50.5", true, "-50,50"},
                                                     {"1.234", true, "1,234"},
                                                     {"0.1250", true, "0,125"},
                                                     {"3.14000000", true, "3,14"},
                                                     {"-1.234,56", true, "-1234,56"},
                                                     {"1,234.56", true, "1234,56"},
                                                     {"1.234.567,89", true, "1234567,89"},
                                                     {"1.2.3,45", false, ""},
                                                     {"12.34,56", false, ""},
                                                     {"1.234.56", false, ""},
                                                     {"1.2345,67", false, ""},
                                                     {"10.12345", false, ""},
                                                     {"1O.00", false, ""},
                                                     {"1e3", false, ""},
                                                     {"--1.00", false, ""},
                                                     {"12.", false, ""},
                                                     {"", false, ""},
                                                     {"-", false, ""},
                                                     {".50", false, ""}}) {
        // Declared inside the loop so that an amount left by one row cannot pass for the result of
        // the next.
        Currency v;
        EXPECT_EQ(LerValorOFX(c.texto, v), c.le) << c.texto;
        if (c.le) {
            EXPECT_EQ(v, teste::Reais(c.valor)) << c.texto;
        }
    }
}

// Statements as the format writes them, through the reconciliation's
// reader: SGML (1.x) and XML (2.x), one tag a line or the whole statement
// on one line; each missing field, each type against each sign, each
// amount form: the items read, or the exact refusal.
TEST(OFXReader, StatementsAsTheFormatWritesThem) {
    using TCampos = std::vector<std::pair<std::string, std::string>>;
    // The field quebra is put after every tag or field and is empty for the one-line forms. The
    // break after the root is a field of its own so that a statement can be on one line with only
    // its root set apart.
    struct TForma {
        const char* nome;
        bool xml;
        const char* quebra;
        const char* aposOFX;   // after the <OFX> tag
    };
    const TForma formas[] = {{"SGML por linha", false, "\r\n", "\r\n"},
                             {"SGML em uma linha", false, "", ""},
                             {"SGML em uma linha após <OFX>", false, "", "\r\n"},
                             {"XML por linha", true, "\n", "\n"},
                             {"XML em uma linha", true, "", ""},
                             {"XML em uma linha após <OFX>", true, "", "\n"}};
    // The statement of these transactions in that form.
    auto montar = [](const TForma& f, const std::vector<TCampos>& transacoes) {
        // A std::string and not the bare pointer, because two C strings cannot be joined with + in
        // the expressions below.
        const std::string q = f.quebra;
        auto campo = [&](const std::string& tag, const std::string& v) {
            return "<" + tag + ">" + v + (f.xml ? "</" + tag + ">" : "") + q;
        };
        std::string t = f.xml ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + q + "<?OFX OFXHEADER=\"200\" VERSION=\"220\"?>" + q
                              : "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n";
        t += "<OFX>" + std::string(f.aposOFX) + "<BANKMSGSRSV1>" + q + "<STMTTRNRS>" + q + "<STMTRS>" + q + "<BANKACCTFROM>" + q +
             campo("BANKID", "104") + campo("ACCTID", "000123456") + "</BANKACCTFROM>" + q + "<BANKTRANLIST>" + q;
        for (const TCampos& c : transacoes) {
            t += "<STMTTRN>" + q;
            for (const auto& [tag, v] : c) t += campo(tag, v);
            t += "</STMTTRN>" + q;
        }
        // The balance is the same for every case, so the expected opening balance is 1000,00 less
        // the sum of the case's transactions.
        t += "</BANKTRANLIST>" + q + "<LEDGERBAL>" + q + campo("BALAMT", "1000.00") + "</LEDGERBAL>" + q +
             "</STMTRS>" + q + "</STMTTRNRS>" + q + "</BANKMSGSRSV1>" + q + "</OFX>" + q;
        return t;
    };
    // The date and the memo are the same for every transaction because the loop at the end checks
    // each item read against those two values.
    auto lancamento = [](const std::string& tipo, const std::string& valor, const std::string& fitid) {
        return TCampos{{"TRNTYPE", tipo}, {"DTPOSTED", "20240131120000[-3:BRT]"}, {"TRNAMT", valor},
                       {"FITID", fitid}, {"MEMO", "PAG &amp; CIA"}};
    };
    // Takes the fields by value: the removal works on a copy, and calls can be nested to leave out
    // more than one field.
    auto sem = [](TCampos c, const std::string& tag) {
        std::erase_if(c, [&](const auto& p) { return p.first == tag; });
        return c;
    };
    struct Caso {
        std::string nome;
        std::vector<TCampos> transacoes;
        // Two marks are filled in for each form, since the same case falls on different lines: %d
        // becomes the line of the transaction's opening tag and %v the line of its amount.
        std::string lido;   // "tipo valor FITID" of each item, or the refusal
        // A 0-based index into transacoes. A case whose text has %d or %v must set it, because
        // with -1 the search for the line does not run and the first line of the text would be
        // named.
        int transacaoRecusada = -1;   // whose line the refusal names
    };
    std::vector<Caso> casos{
        {"dois lançamentos", {lancamento("DEBIT", "-150.00", "A1"), lancamento("CREDIT", "200.00", "A2")},
         "DEBIT -150,00 A1|CREDIT 200,00 A2|saldo inicial 950,00"},
        {"sem TRNAMT", {lancamento("DEBIT", "-1.00", "A1"), sem(lancamento("DEBIT", "-1.00", "B7"), "TRNAMT")},
         "Lançamento FITID \"B7\" na linha %d do extrato: sem o valor (TRNAMT)", 1},
        {"sem DTPOSTED", {sem(lancamento("CREDIT", "5.00", "B8"), "DTPOSTED")},
         "Lançamento FITID \"B8\" na linha %d do extrato: sem a data (DTPOSTED)", 0},
        {"sem FITID nem TRNAMT", {sem(sem(lancamento("CREDIT", "5.00", ""), "FITID"), "TRNAMT")},
         "Lançamento sem FITID na linha %d do extrato: sem o valor (TRNAMT)", 0},
    };
    // Each type the format defines, with money in and money out.
    const std::pair<const char*, int> tipos[] = {
        {"CREDIT", 1},      {"DEBIT", -1},  {"INT", 0},       {"DIV", 1},         {"FEE", -1},
        {"SRVCHG", -1},     {"DEP", 1},     {"ATM", 0},       {"POS", 0},         {"XFER", 0},
        {"CHECK", -1},      {"PAYMENT", -1}, {"CASH", -1},    {"DIRECTDEP", 1},   {"DIRECTDEBIT", -1},
        {"REPEATPMT", -1},  {"OTHER", 0}};
    // The number beside a type is 1 for money in, -1 for money out and 0 where either sign fits.
    // Every type is tried with a credit, a debit and a zero amount.
    for (const auto& [tipo, sinal] : tipos)
        for (const char* valor : {"10.00", "-10.00", "0.00"}) {
            // The zero is compared as text before the first character is looked at; otherwise
            // "0.00" would count as a credit and a type such as FEE would be expected to give a
            // warning.
            const int deste = std::string(valor) == "0.00" ? 0 : valor[0] == '-' ? -1 : 1;
            // A contradiction needs two signs that are both known and differ. FEE with 10.00 has
            // -1 against 1 and expects a warning after the opening balance of 990,00; FEE with
            // 0.00 and ATM with -10.00 expect none.
            const bool contra = sinal != 0 && deste != 0 && sinal != deste;
            // A sign against the type (a reversal) is read as written and
            // reported, never a refusal of the statement.
            casos.push_back({std::string(tipo) + " " + valor, {lancamento(tipo, valor, "T1")},
                             std::string(tipo) + " " + rtl::FormatCurr("0.00", Currency::FromDouble(std::stod(valor))) +
                                 " T1|saldo inicial " +
                                 rtl::FormatCurr("0.00", Currency(1000) - Currency::FromDouble(std::stod(valor))) +
                                 (contra ? std::string("|Linha %d: o valor (TRNAMT) ") + (deste > 0 ? "10,00" : "-10,00") +
                                               " não condiz com o tipo (TRNTYPE) " + tipo + ", de " +
                                               (sinal > 0 ? "crédito" : "débito") + "; lido como o banco o escreveu, " +
                                               (deste > 0 ? "um crédito" : "um débito")
                                         : std::string()),
                             contra ? 0 : -1});
        }
    // Each amount form.
    for (const auto& [valor, lido] : std::vector<std::pair<std::string, std::string>>{
             {"-50.5", "-50,50"}, {"-50,5", "-50,50"}, {"-50", "-50,00"}, {"-0.1", "-0,10"}, {"-7.0500", "-7,05"},
             {"-1.234,56", "-1234,56"}, {"-1,234.56", "-1234,56"}}) {
        // std::stod takes a point here, so the comma of the expected text is swapped first:
        // "-50,50" becomes "-50.50", and 1000 - (-50.50) gives the expected opening balance of
        // 1050,50.
        casos.push_back({"valor " + valor, {lancamento("DEBIT", valor, "V1")},
                         "DEBIT " + lido + " V1|saldo inicial " +
                             rtl::FormatCurr("0.00", Currency(1000) - Currency::FromDouble(std::stod(lido.substr(0, lido.find(',')) + "." + lido.substr(lido.find(',') + 1))))});
    }
    // The message must quote the value exactly as the bank wrote it and name the line of the
    // amount, not the line where the transaction starts.
    for (const char* valor : {"-1.2.3,45", "-12.34,56", "-1.234.56", "-.50", "-1e3", "-10.12345", "-10,00-"})
        casos.push_back({std::string("valor ") + valor, {lancamento("DEBIT", valor, "V2")},
                         std::string("Valor inválido em TRNAMT na linha %v do extrato: \"") + valor + "\"", 0});

    for (const TForma& f : formas)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(f.nome) + ": " + c.nome);
            const std::string texto = montar(f, c.transacoes);
            // The line of the refused transaction's <STMTTRN> (of its amount for a value).
            auto linhaDe = [&](const std::string& marca) {
                // Each pass moves to the next opening tag, so an index of 1 takes two passes and
                // ends at the second transaction. Searching from p + 1 leaves the tag just found;
                // at the start it skips only position 0, which belongs to the header. The optional
                // mark is then sought from that transaction onwards, so an earlier transaction's
                // amount is not taken for it.
                size_t p = 0;
                for (int k = 0; k <= c.transacaoRecusada; ++k) p = texto.find("<STMTTRN>", p + 1);
                if (!marca.empty()) p = texto.find(marca, p);
                return 1 + static_cast<int>(std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
            };
            std::string esperado = c.lido;
            // A case has at most one of each mark, so a single replacement is enough.
            if (const size_t d = esperado.find("%d"); d != std::string::npos) esperado.replace(d, 2, std::to_string(linhaDe("")));
            if (const size_t v = esperado.find("%v"); v != std::string::npos) esperado.replace(v, 2, std::to_string(linhaDe("<TRNAMT>")));
            TOFXReader r;
            std::string lido;
            try {
                // A false return adds a text that no case expects, so it cannot pass as a
                // statement without items.
                if (!r.LerTexto(texto)) lido = "não é extrato";
                for (const TOFXItem& i : r.Itens()) {
                    EXPECT_EQ(i.Data, EncodeDate(2024, 1, 31));
                    EXPECT_EQ(i.Historico, "PAG & CIA");
                    lido += std::string(i.Tipo) + " " + rtl::FormatCurr("0.00", i.Valor) + " " + std::string(i.Identificador) + "|";
                }
                lido += "saldo inicial " + rtl::FormatCurr("0.00", r.SaldoInicial);
                // Warnings are joined after the balance in every case. One that was not expected
                // therefore changes the text and fails the comparison, just as a missing one does.
                for (const std::string& a : r.Avisos) lido += "|" + a;
                EXPECT_EQ(r.Banco, 104);
                EXPECT_EQ(r.Conta, "000123456");
                EXPECT_EQ(r.SaldoFinal, Currency(1000));
            } catch (const EOFXInvalido& e) {
                // Replaces whatever was gathered, so a refusal is compared by its message alone.
                lido = e.what();
            }
            EXPECT_EQ(lido, esperado);
        }
}

// A code page the statement declares and the reader does not know is
// refused, naming it; the ones the banks write read.
TEST(OFXReader, AnUnknownCodePageIsRefused) {
    // The literal is split after \xC9 because the B that follows is a hexadecimal digit and would
    // be taken into the escape. The byte C9 is "É" in both Windows-1252 and ISO-8859-1.
    const std::string corpo = extrato(transacao("-1.00", "20240131", "<MEMO>D\xC9" "BITO\n"));
    // Drops the header written by extrato so that each case can put its own declaration in front
    // of the same statement.
    const std::string sgml = corpo.substr(corpo.find("<OFX>"));
    struct Caso {
        std::string texto, erro;
    };
    // Either declaration is enough for a refusal: EBCDIC is refused although the CHARSET beside it
    // is a known one. An empty erro marks a text that must read. The one that declares UTF-8 has
    // the byte C9 followed by a plain B, which is no valid UTF-8 sequence, and is still expected
    // to give "É".
    for (const Caso& c : std::vector<Caso>{
             {"OFXHEADER:100\r\nENCODING:USASCII\r\nCHARSET:KOI8-R\r\n\r\n" + sgml,
              "Codificação 'KOI8-R' do extrato não reconhecida"},
             {"OFXHEADER:100\r\nENCODING:EBCDIC\r\nCHARSET:1252\r\n\r\n" + sgml,
              "Codificação 'EBCDIC' do extrato não reconhecida"},
             {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<?OFX OFXHEADER=\"200\"?>\n" + sgml,
              "Codificação 'KOI8-R' do extrato não reconhecida"},
             {"OFXHEADER:100\r\nENCODING:USASCII\r\nCHARSET:1252\r\n\r\n" + sgml, ""},
             {"OFXHEADER:100\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n\r\n" + sgml, ""},
             {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + sgml, ""}}) {
        SCOPED_TRACE(c.texto.substr(0, 50));
        TOFXReader r;
        try {
            ASSERT_TRUE(r.LerTexto(c.texto));
            // Reached when nothing was thrown, so a case that expects a refusal fails here.
            EXPECT_EQ(c.erro, "");
            ASSERT_EQ(r.Quantidade(), 1);
            EXPECT_EQ(r.Item(0).Historico, "DÉBITO");
        } catch (const EOFXInvalido& e) {
            EXPECT_EQ(std::string(e.what()), c.erro);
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
             {extrato(transacao("-10.00") + transacao("-1.23,56")),
              "Valor inválido em TRNAMT na linha 19 do extrato: \"-1.23,56\""},
             {extrato(transacao("12,5,0")), "Valor inválido em TRNAMT na linha 14 do extrato: \"12,5,0\""},
             {extrato(transacao("1.00", "20240231")), "Data inválida em DTPOSTED na linha 13 do extrato: \"20240231\""},
             {extrato(transacao("1.00"), "<BALAMT>1.00,00"),
              "Valor inválido em BALAMT na linha 18 do extrato: \"1.00,00\""},
             {"<OFX>\n<STMTTRN>\n<TRNAMT>1.00\n<STMTTRN>\n", "Bloco <STMTTRN> sem fim na linha 4 do extrato"},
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
            // The expected message is printed to tell which case failed, as this loop sets no
            // trace.
            ADD_FAILURE() << c.mensagem;
        } catch (const EOFXInvalido& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        // Two items, the bank and the balance of the statement read first: each refused text must
        // leave all of them as they were.
        EXPECT_EQ(r.Quantidade(), 2);
        EXPECT_EQ(r.Banco, 104);
        EXPECT_EQ(r.SaldoFinal, teste::Reais("1000,00"));
    }
}

TEST(OFXReader, BlocksAndBalances) {
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(extrato(transacao("200.00") + transacao("-50.00", "20240131", "<CHECKNUM>77\n"))));
    EXPECT_EQ(r.SaldoFinal, teste::Reais("1000,00"));
    // 1000,00 less (200,00 - 50,00) is 850,00.
    EXPECT_EQ(r.SaldoInicial, teste::Reais("850,00"));
    EXPECT_EQ(r.Item(1).Documento, "77");
    EXPECT_EQ(r.Item(1).Data, EncodeDate(2024, 1, 31));
    // A transaction on one line reads as one of several lines.
    ASSERT_TRUE(r.LerTexto(extrato("<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240131<TRNAMT>9.99</STMTTRN>\n")));
    ASSERT_EQ(r.Quantidade(), 1);
    EXPECT_EQ(r.Item(0).Valor, teste::Reais("9,99"));
    EXPECT_EQ(r.Item(0).Data, EncodeDate(2024, 1, 31));
    // 1000,00 less 9,99; the items and balances of the statement before it must be gone.
    EXPECT_EQ(r.SaldoInicial, teste::Reais("990,01"));
    // An empty statement reads (with no lines).
    ASSERT_TRUE(r.LerTexto(extrato("")));
    EXPECT_EQ(r.Quantidade(), 0);
    // A statement in the banks' single-byte page.
    ASSERT_TRUE(r.LerTexto(extrato(transacao("1.00", "20240131", "<MEMO>D\xC9" "BITO\n"))));
    // The header written by extrato declares no character set, so the byte C9 has to be read as
    // "É" without being told the page.
    EXPECT_EQ(r.Item(0).Historico, "DÉBITO");
}

// Tag names in any case, names that only look like known ones, and the
// texts kept with the reading: they outlive the statement's text and a
// reader copied from the first, also past the reader's block size.
TEST(OFXReader, TagNamesAndTheTextsKept) {
    TOFXReader r;
    const std::string longo(70000, 'x');
    {
        // The names in mixed case must be recognised and the two lookalikes ignored. Taken for
        // MEMO, <MEMOS> would be a second memo in the transaction; taken for STMTTRN, the tag with
        // a control byte would open a block inside an open one. Either would refuse the statement.
        // This transaction also has no TRNTYPE and is expected to read all the same.
        std::string texto = extrato("<stmttrn>\n<TrnAmt>-1.00\n<DtPosted>20240131\n<memo>Primeiro\n<MEMOS>outro\n<\x0fSTMTTRN>\n"
                                    "<CheckNum>12\n</StmtTrn>\n" +
                                    transacao("2.00", "20240131", "<MEMO>" + longo + "\n<FITID>F2\n"));
        ASSERT_TRUE(r.LerTexto(texto));
        // Overwrites the text before it is destroyed. A view that still pointed into it would then
        // show question marks or touch freed memory, instead of seeming right by chance.
        std::fill(texto.begin(), texto.end(), '?');
    }
    const TOFXReader copia = r;
    // Reading again replaces what r holds, so from here on the copy alone keeps the texts of the
    // first statement alive.
    r.LerTexto(extrato(""));
    ASSERT_EQ(copia.Quantidade(), 2);
    EXPECT_EQ(copia.Item(0).Valor, -Currency(1));
    EXPECT_EQ(copia.Item(0).Historico, "Primeiro");
    EXPECT_EQ(copia.Item(0).Documento, "12");
    EXPECT_EQ(copia.Item(1).Historico, longo);
    EXPECT_EQ(copia.Item(1).Identificador, "F2");
    EXPECT_EQ(copia.Item(1).Tipo, "CREDIT");
}

// What an independent reader (libofx's ofxdump) reads of each fixture: the
// amounts and dates of every transaction and the ledger balance.
struct TLidoExterno {
    // Two parallel lists: entry i of each belongs to transaction i. They are filled from separate
    // lines of output, so the tests compare their sizes before indexing.
    std::vector<std::string> valores, datas;
    std::string saldo;
};

// Returns what the command writes to its standard output. The command goes through the shell, so
// callers quote file names, and its exit status is dropped: a command that fails is seen by its
// empty or short output.
std::string executar(const std::string& comando) {
    std::string saida;
    // The stream must be closed with pclose, which also waits for the child process. A null
    // pointer is not passed to the deleter, so a failed popen needs no closing.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(comando.c_str(), "r"), pclose);
    if (!p) return saida;
    // Reads until fread returns 0; just the bytes it reports are appended, so a short last block
    // brings in nothing left over from the block before.
    std::array<char, 4096> b{};
    while (size_t n = fread(b.data(), 1, b.size(), p.get())) saida.append(b.data(), n);
    return saida;
}

// Gives an empty text both when the key is absent and when nothing follows it, so callers need a
// single test to skip the line.
std::string depoisDe(const std::string& linha, const std::string& chave) {
    const size_t p = linha.find(chave);
    return p == std::string::npos ? std::string() : rtl::Trim(linha.substr(p + chave.size()));
}

// "Wed Jan 31 13:00:00 2024 UTC" as "31/01/2024".
std::string dataExterna(const std::string& t) {
    // An unknown month makes at() throw, which fails the test instead of comparing a wrong date.
    static const std::map<std::string, int> meses{{"Jan", 1}, {"Feb", 2}, {"Mar", 3}, {"Apr", 4},
                                                  {"May", 5}, {"Jun", 6}, {"Jul", 7}, {"Aug", 8},
                                                  {"Sep", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
    std::istringstream in(t);
    // The weekday and the time are read just to step over them; the zone after the year is left
    // unread.
    std::string semana, mes, hora;
    int dia = 0, ano = 0;
    in >> semana >> mes >> dia >> hora >> ano;
    // Padded with zeros so that it can be compared as text with a date formatted as dd/mm/yyyy:
    // day 2 of "Feb" gives "02/02/2024".
    return rtl::Format("%.2d/%.2d/%.4d", {dia, meses.at(mes), ano});
}

// ofxdump's "-1234.56".
Currency externo(std::string t) {
    // The amount is given to StrToCurr with a decimal comma: "-1234.56" becomes "-1234,56".
    std::replace(t.begin(), t.end(), '.', ',');
    return rtl::StrToCurr(t);
}

TLidoExterno lerComOfxdump(const std::string& arquivo) {
    TLidoExterno l;
    // TZ fixes the zone at three hours behind UTC (POSIX counts west as positive), so the zone of
    // the machine running the test plays no part in the dates. Error output is discarded, and the
    // quotes around the file name mean that it must not contain a single quote itself.
    for (const std::string& linha : rtl::SplitString(executar("TZ='<-03>3' ofxdump '" + arquivo + "' 2>/dev/null"), "\n")) {
        if (std::string v = depoisDe(linha, "Total money amount:"); !v.empty()) l.valores.push_back(v);
        if (std::string v = depoisDe(linha, "Date posted:"); !v.empty()) l.datas.push_back(dataExterna(v));
        // Overwritten at each match, so the last ledger balance printed is the one kept.
        if (std::string v = depoisDe(linha, "Ledger balance:"); !v.empty()) l.saldo = v;
    }
    return l;
}

// One statement a file, each field once a transaction: a field given twice
// (whichever the reader reads), a second statement or anything after the
// end is refused naming its line, in the SGML and the XML form alike; the
// reader keeps what it held.
TEST(OFXReader, AFieldTwiceASecondStatementOrContentAfterTheEndIsRefused) {
    // The fields of a transaction the reader reads, and a second value of each.
    const std::pair<const char*, const char*> campos[] = {{"TRNTYPE", "CREDIT"},   {"DTPOSTED", "20240215"},
                                                          {"TRNAMT", "-5000.00"},  {"FITID", "B2"},
                                                          {"CHECKNUM", "78"},      {"MEMO", "outro"}};
    auto linhaDe = [](const std::string& texto, size_t p) {
        return 1 + static_cast<int>(std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
    };
    // The statement in SGML (one tag a line) or in XML on one line.
    auto forma = [](std::string sgml, bool xml) {
        if (!xml) return sgml;
        std::string x;
        // Starts at the root, which leaves the SGML header out, and joins the trimmed lines into
        // one.
        for (const std::string& l : rtl::SplitString(sgml.substr(sgml.find("<OFX>")), "\n")) {
            const std::string t = rtl::Trim(l);
            if (t.empty()) continue;
            const size_t f = t.find('>');
            x += t;
            // A line that goes on after its first tag, and does not begin with an end tag, gets
            // the end tag of that name. In "<BANKID>104" the ">" is at 7, so substr(1, 6) gives
            // BANKID and the line becomes "<BANKID>104</BANKID>".
            if (f + 1 < t.size() && t[0] == '<' && t[1] != '/') x += "</" + t.substr(1, f - 1) + ">";
        }
        return "<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\" VERSION=\"220\"?>\n" + x + "\n";
    };
    struct Caso {
        std::string nome, texto, mensagem;
    };
    std::vector<Caso> casos;
    // Has all six fields the loop repeats, so whichever is added is a second one.
    const std::string base = transacao("-5.00", "20240131", "<FITID>A1\n<CHECKNUM>77\n<MEMO>PAGAMENTO\n");
    for (const bool xml : {false, true})
        for (const auto& [campo, outro] : campos) {
            const std::string t = std::string("<") + campo + ">";
            std::string repetido = base;
            repetido.insert(repetido.find("</STMTTRN>"), t + outro + "\n");
            const std::string texto = forma(extrato(transacao("1.00") + repetido), xml);
            // Searching from the end finds the second of the two, which is the one the message
            // must name.
            const size_t p = texto.rfind(t);
            casos.push_back({std::string(xml ? "XML " : "SGML ") + campo + " repetido", texto,
                             rtl::Format("Campo repetido em %s na linha %d do extrato: \"%s\"",
                                         {std::string(campo), linhaDe(texto, p), std::string(outro)})});
        }
    {
        const std::string texto = extrato(transacao("1.00"), "<BALAMT>1000.00\n<BALAMT>10.00");
        casos.push_back({"BALAMT repetido", texto,
                         rtl::Format("Campo repetido em BALAMT na linha %d do extrato: \"10.00\"",
                                     {linhaDe(texto, texto.rfind("<BALAMT>"))})});
    }
    for (const bool xml : {false, true}) {
        const std::string um = forma(extrato(transacao("-5.00")), xml);
        const std::string nome = xml ? "XML " : "SGML ";
        // Two statements of the one account, one after the other.
        const std::string dois = um + forma(extrato(transacao("-7.00")), xml);
        casos.push_back({nome + "dois extratos", dois,
                         rtl::Format("Um segundo extrato (<OFX>) na linha %d do extrato. Importe um extrato por "
                                     "arquivo.",
                                     {linhaDe(dois, dois.find("<OFX>", um.size()))})});
        // Appended as SGML lines to both forms. The line expected is the first one after the
        // statement: 21 in SGML, 3 in XML.
        const std::string depois = um + forma(transacao("-7.00"), false);
        casos.push_back({nome + "lançamento após o fim", depois,
                         rtl::Format("Conteúdo após o fim do extrato (</OFX>) na linha %d do extrato",
                                     {linhaDe(depois, um.size())})});
        // The blank lines between are passed over, and the line named is that of the first real
        // text: 23 in SGML, 5 in XML.
        const std::string texto = um + "\n\n  SALDO FINAL 1000,00\n";
        casos.push_back({nome + "texto após o fim", texto,
                         rtl::Format("Conteúdo após o fim do extrato (</OFX>) na linha %d do extrato",
                                     {linhaDe(texto, texto.find("SALDO"))})});
        // The empty message marks a text that must read: white space and a final control byte do
        // not count as content after the end.
        casos.push_back({nome + "um extrato, brancos após o fim", um + "\r\n \t\r\n\x1a", ""});
    }
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(extrato(transacao("-10.00") + transacao("20.00"))));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string lido;
        try {
            EXPECT_TRUE(r.LerTexto(c.texto));
            EXPECT_EQ(r.Quantidade(), 1);
        } catch (const EOFXInvalido& e) {
            lido = e.what();
            // The statement held has two items and the texts that must read have one, so the count
            // tells which of the two the reader is left with.
            EXPECT_EQ(r.Quantidade(), 2);
        }
        EXPECT_EQ(lido, c.mensagem);
        // Loaded again for every case because a text that reads replaces the two items the next
        // refusal is checked against.
        ASSERT_TRUE(r.LerTexto(extrato(transacao("-10.00") + transacao("20.00"))));
    }
}

TEST(OFXReader, ReadsAsAnIndependentReader) {
    // The suite needs it (scripts/deps.txt): without it the test fails, named.
    if (executar("command -v ofxdump").empty()) GTEST_FAIL() << "ofxdump (Debian package ofx) not installed";
    for (const char* nome : {"extrato_bb.ofx", "extrato_sicoob.ofx"}) {
        TOFXReader r;
        r.OFXFile = kDados + nome;
        ASSERT_TRUE(r.Ler()) << nome;
        const TLidoExterno e = lerComOfxdump(r.OFXFile);
        // These two stop the test on a difference, because the loop below indexes both lists by
        // the reader's own count.
        ASSERT_EQ(e.valores.size(), static_cast<size_t>(r.Quantidade())) << nome;
        ASSERT_EQ(e.datas.size(), e.valores.size()) << nome;
        for (int i = 0; i < r.Quantidade(); ++i) {
            EXPECT_EQ(r.Item(i).Valor, externo(e.valores[i])) << nome << " " << i;
            // Compared as text, which leaves the time of day out: the two readers need to agree on
            // the day alone.
            EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", r.Item(i).Data), e.datas[i]) << nome << " " << i;
        }
        EXPECT_EQ(r.SaldoFinal, externo(e.saldo)) << nome;
    }
}

// A root with its attributes (as OFX 2 writes its namespace), tags with
// attributes and memos in CDATA sections read as the independent reader
// reads them: the sections' text as written, "&", "<" and ">" included.
TEST(OFXReader, AnAttributedRootAndCDATAReadAsAnIndependentReader) {
    const std::string texto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n"
        "<OFX xmlns=\"http://ofx.net/ifx/2.0/ofx\" xml:lang='pt-BR'>\n"
        "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
        "<DTSERVER>20240131120000</DTSERVER><LANGUAGE>POR</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
        "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
        "<STMTRS><CURDEF>BRL</CURDEF>\n"
        "<BANKACCTFROM><BANKID>104</BANKID><ACCTID>000123456</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n"
        "<BANKTRANLIST><DTSTART>20240101120000</DTSTART><DTEND>20240131120000</DTEND>\n"
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240131120000</DTPOSTED><TRNAMT>-5.00</TRNAMT>"
        "<FITID>A1</FITID><MEMO><![CDATA[PAG & CIA <LTDA>]]></MEMO></STMTTRN>\n"
        "<STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20240131120000</DTPOSTED><TRNAMT>20.00</TRNAMT>"
        "<FITID>A2</FITID><MEMO>TED <![CDATA[de A&B]]> &amp; cia</MEMO></STMTTRN>\n"
        "</BANKTRANLIST>\n<LEDGERBAL><BALAMT>1000.00</BALAMT><DTASOF>20240131120000</DTASOF></LEDGERBAL>"
        "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(texto));
    EXPECT_EQ(r.Banco, 104);
    EXPECT_EQ(r.Conta, "000123456");
    ASSERT_EQ(r.Quantidade(), 2);
    EXPECT_EQ(r.Item(0).Historico, "PAG & CIA <LTDA>");
    // Text outside the section has its "&amp;" decoded, while the "&" inside it stays as written;
    // the parts are joined with their spaces kept.
    EXPECT_EQ(r.Item(1).Historico, "TED de A&B & cia");
    EXPECT_EQ(r.Item(1).Identificador, "A2");
    // 1000,00 less (-5,00 + 20,00) is 985,00.
    EXPECT_EQ(r.SaldoInicial, teste::Reais("985,00"));
    // Attributes on any tag, a quoted ">" inside one.
    std::string atributos = texto;
    // The counts 9 and 8 are the lengths of "<STMTTRN>" and "<TRNAMT>", so each tag is replaced
    // whole, in the first transaction. Ending the tag at the quoted ">" would leave the rest of
    // the attribute as text.
    atributos.replace(atributos.find("<STMTTRN>"), 9, "<STMTTRN id=\"t>1\">");
    atributos.replace(atributos.find("<TRNAMT>"), 8, "<TRNAMT moeda='BRL'>");
    ASSERT_TRUE(r.LerTexto(atributos));
    ASSERT_EQ(r.Quantidade(), 2);
    EXPECT_EQ(r.Item(0).Valor, teste::Reais("-5,00"));
    EXPECT_EQ(r.Item(0).Historico, "PAG & CIA <LTDA>");
    // A section left open names its line.
    std::string aberta = texto;
    // Removing the first end mark alone is not enough: the section would run on and close at the
    // end mark of the second memo. The text is therefore cut just before that one too.
    aberta.erase(aberta.find("]]>"), 3);
    aberta = aberta.substr(0, aberta.find("]]>"));
    try {
        r.LerTexto(aberta);
        ADD_FAILURE() << "an open CDATA read";
    } catch (const EOFXInvalido& e) {
        EXPECT_STREQ(e.what(), "Seção CDATA sem fim na linha 8 do extrato");
    }

    if (executar("command -v ofxdump").empty()) GTEST_FAIL() << "ofxdump (Debian package ofx) not installed";
    const std::string arquivo = (std::filesystem::temp_directory_path() / "ofx_atributos_cdata.ofx").string();
    // ofxdump reads from a file, so the same text the reader took from memory is written out for
    // it.
    rtl::WriteFileBytes(arquivo, texto);
    std::vector<std::string> memos;
    // lerComOfxdump does not collect the memos, so they are taken from a run of their own.
    for (const std::string& linha : rtl::SplitString(executar("TZ='<-03>3' ofxdump '" + arquivo + "' 2>/dev/null"), "\n"))
        if (std::string v = depoisDe(linha, "Extra transaction information (memo):"); !v.empty()) memos.push_back(v);
    const TLidoExterno e = lerComOfxdump(arquivo);
    // The reader last held the version with extra attributes; the original is read again so that
    // both programs are compared on the same text.
    ASSERT_TRUE(r.LerTexto(texto));
    // The sizes must be right before the loop below indexes the two lists.
    ASSERT_EQ(e.valores.size(), 2u);
    ASSERT_EQ(memos.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.Item(i).Valor, externo(e.valores[static_cast<size_t>(i)]));
        EXPECT_EQ(r.Item(i).Historico, memos[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(r.SaldoFinal, externo(e.saldo));
}

}  // namespace
