#include <gtest/gtest.h>

#include <string>

#include "business/banking/OFXReader.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Format.h"

// A statement as a bank's internet banking writes it, typed here from the
// format: its header of code page 1252 and CRLF lines, the sign-on block,
// the account of a bank of four digits, the dates in the bank's own zone
// (and one in GMT, one of the day alone), a payment of "-1.234,56" and its
// reversal written as the same DEBIT of a positive amount, a fee.
namespace quarv::teste::extrato_banco {

TEST(ExtratoDoBanco, AStatementAsTheBankWritesItReadsWithItsReversalReported) {
    std::string texto;
    for (const char* linha :
         {"OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE", "ENCODING:USASCII", "CHARSET:1252",
          "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE", "", "<OFX>", "<SIGNONMSGSRSV1>", "<SONRS>",
          "<STATUS>", "<CODE>0", "<SEVERITY>INFO", "</STATUS>", "<DTSERVER>20270104103000[-3:BRT]", "<LANGUAGE>POR",
          "</SONRS>", "</SIGNONMSGSRSV1>", "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1001", "<STATUS>", "<CODE>0",
          "<SEVERITY>INFO", "</STATUS>", "<STMTRS>", "<CURDEF>BRL", "<BANKACCTFROM>", "<BANKID>0341",
          "<BRANCHID>1234", "<ACCTID>56789-0", "<ACCTTYPE>CHECKING", "</BANKACCTFROM>", "<BANKTRANLIST>",
          "<DTSTART>20270101000000[-3:BRT]", "<DTEND>20270104000000[-3:BRT]", "<STMTTRN>", "<TRNTYPE>DEBIT",
          "<DTPOSTED>20270102000000[-3:BRT]", "<TRNAMT>-1.234,56", "<FITID>20270102001", "<CHECKNUM>000123",
          "<MEMO>PAGTO FORNECEDOR", "</STMTTRN>", "<STMTTRN>", "<TRNTYPE>DEBIT", "<DTPOSTED>20270102",
          "<TRNAMT>1.234,56", "<FITID>20270102002", "<MEMO>ESTORNO PAGTO FORNECEDOR", "</STMTTRN>", "<STMTTRN>",
          "<TRNTYPE>FEE", "<DTPOSTED>20270103120000.000[-03:BRT]", "<TRNAMT>-12,50", "<FITID>20270103001",
          "<MEMO>TARIFA MANUTENÇÃO", "</STMTTRN>", "<STMTTRN>", "<TRNTYPE>CREDIT", "<DTPOSTED>20270104020000[+0:GMT]",
          "<TRNAMT>2500.00", "<FITID>20270104001", "<MEMO>TED RECEBIDA", "</STMTTRN>", "</BANKTRANLIST>",
          "<LEDGERBAL>", "<BALAMT>10.000,00", "<DTASOF>20270104103000[-3:BRT]", "</LEDGERBAL>", "</STMTRS>",
          "</STMTTRNRS>", "</BANKMSGSRSV1>", "</OFX>"})
        texto += std::string(linha) + "\r\n";
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(rtl::FromUtf8(texto, rtl::TEncoding::Windows1252)));
    EXPECT_EQ(r.Banco, 341);
    EXPECT_EQ(r.Conta, "56789-0");
    ASSERT_EQ(r.Quantidade(), 4);
    std::string lido;
    for (const TOFXItem& i : r.Itens())
        lido += std::string(i.Tipo) + " " + rtl::FormatDateTime("dd/mm/yyyy", i.Data) + " " +
                rtl::CurrToStr(i.Valor) + " " + std::string(i.Identificador) + " " + std::string(i.Documento) + " " +
                std::string(i.Historico) + "|";
    EXPECT_EQ(lido,
              "DEBIT 02/01/2027 -1234,56 20270102001 000123 PAGTO FORNECEDOR|"
              "DEBIT 02/01/2027 1234,56 20270102002  ESTORNO PAGTO FORNECEDOR|"
              "FEE 03/01/2027 -12,5 20270103001  TARIFA MANUTENÇÃO|"
              "CREDIT 04/01/2027 2500 20270104001  TED RECEBIDA|");
    EXPECT_EQ(rtl::CurrToStr(r.SaldoFinal), "10000");
    EXPECT_EQ(rtl::CurrToStr(r.SaldoInicial), "7512,5");
    // The reversal, read as written, is told to the user by the line its
    // transaction begins on, its amount and its type.
    ASSERT_EQ(r.Avisos.size(), 1u);
    EXPECT_EQ(r.Avisos[0].rfind("Linha 48: o valor (TRNAMT) 1234,56 não condiz com o tipo (TRNTYPE) DEBIT", 0), 0u)
        << r.Avisos[0];
}

}  // namespace quarv::teste::extrato_banco
