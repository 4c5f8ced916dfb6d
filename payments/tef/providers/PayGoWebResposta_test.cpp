// The PayGo Web reply: a credit sale's information mapped onto the common
// reply, then the edge cases of amounts, card kinds, receipt copies, the
// card brand's precedence, instalments and the operator text.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "payments/tef/providers/PayGoRedes.h"
#include "payments/tef/providers/PayGoWebCodigos.h"
#include "payments/tef/providers/PayGoWebResposta.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Informacao.h"

using namespace quarv::tef;

namespace {

// A reply with the information as the provider stores it (escaped).
TREZoTEFDRespPayGoWeb RespostaPGWeb(std::initializer_list<std::pair<uint16_t, std::string>> info,
                               bool reduzida = false) {
    TREZoTEFDRespPayGoWeb r;
    for (const auto& [codigo, valor] : info) {
        rtl::TREZoInformacao i;
        // Receipts hold line breaks, so values go in through SetAsBinary, the counterpart of the
        // AsBinary the mapping reads them with.
        i.SetAsBinary(valor);
        // Sequence 0 is the one the mapping looks up for receipts, instalments and the result.
        r.Conteudo().GravaInformacao(codigo, 0, i);
    }
    // Must be set before the conversion, which reads it when choosing the customer copy.
    r.ViaClienteReduzida = reduzida;
    r.ConteudoToProperty();
    return r;
}

TEST(PayGoWebResposta, ACreditSaleFillsTheReply) {
    // The three time stamps differ only in their seconds (15, 20 and 25), so a mix-up between the
    // local, host and receipt times would show.
    const TREZoTEFDRespPayGoWeb r = RespostaPGWeb({
        {PWINFO_RET, "0"},
        {PWINFO_POSID, "POS-7"},
        {PWINFO_TOTAMNT, "1234"},
        {PWINFO_CURRENCY, "986"},
        {PWINFO_FISCALREF, "000123"},
        {PWINFO_CARDTYPE, "1"},
        {PWINFO_PRODUCTNAME, "CREDITO A VISTA"},
        {PWINFO_DATETIME, "20231105143015"},
        {PWINFO_REQNUM, "778899"},
        {PWINFO_VIRTMERCH, "LOJA 1"},
        {PWINFO_FINTYPE, "1"},
        {PWINFO_CNFREQ, "1"},
        {PWINFO_AUTLOCREF, "LOC-1"},
        {PWINFO_AUTEXTREF, "EXT-9"},
        {PWINFO_AUTHCODE, "AUT123"},
        {PWINFO_AUTDATETIME, "20231105143020"},
        {PWINFO_DISCOUNTAMT, "100"},
        {PWINFO_CASHBACKAMT, "0"},
        {PWINFO_CARDNAME, "00001"},
        {PWINFO_BOARDINGTAX, "150"},
        {PWINFO_TIPAMOUNT, "50"},
        {PWINFO_CARDENTMODE, "256"},
        {PWINFO_CARDFULLPAN, "5555444433331111"},
        {PWINFO_CARDEXPDATE, "1228"},
        {PWINFO_CHOLDERNAME, "MARIA S"},
        {PWINFO_DATETIMERCPT, "20231105143025"},
        {PWINFO_RCPTCHOLDER, "VIA CLIENTE\r\nR$ 12,34"},
        {PWINFO_RCPTMERCH, "VIA LOJA\r\nR$ 12,34\r\nASSINATURA"},
        {PWINFO_RESULTMSG, "\rAPROVADA"},
    });
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.SerialPOS, "POS-7");
    // An amount without a separator is in cents: 1234 is 12.34.
    EXPECT_DOUBLE_EQ(r.ValorTotal, 12.34);
    EXPECT_EQ(r.Moeda, 0);
    EXPECT_EQ(r.DocumentoVinculado, "000123");
    EXPECT_TRUE(r.Credito);
    EXPECT_FALSE(r.Debito);
    EXPECT_EQ(r.Instituicao, "CREDITO A VISTA");
    EXPECT_DOUBLE_EQ(r.DataHoraTransacaoLocal, rtl::EncodeDateTime(2023, 11, 5, 14, 30, 15, 0));
    // The same code fills a number and a text; the text keeps the digits exactly as they came.
    EXPECT_EQ(r.NumeroLoteTransacao, 778899);
    EXPECT_EQ(r.NSU_TEF, "778899");
    EXPECT_EQ(r.Estabelecimento, "LOJA 1");
    // A financing type of 1 has no case of its own and takes the default, a sale paid at once.
    EXPECT_EQ(r.TipoOperacao, opAvista);
    EXPECT_TRUE(r.Confirmar);
    EXPECT_EQ(r.Finalizacao, "LOC-1");
    // One external reference fills the NSU, the PSP code and the fiscal authorisation; the
    // authorisation code below has its own source.
    EXPECT_EQ(r.NSU, "EXT-9");
    EXPECT_EQ(r.CodigoPSP, "EXT-9");
    EXPECT_EQ(r.NFCeSAT.Autorizacao, "EXT-9");
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "AUT123");
    EXPECT_DOUBLE_EQ(r.DataHoraTransacaoHost, rtl::EncodeDateTime(2023, 11, 5, 14, 30, 20, 0));
    EXPECT_DOUBLE_EQ(r.Desconto, 1);
    // 150 and 50 cents, that is 1.50 + 0.50.
    EXPECT_DOUBLE_EQ(r.TaxaServico, 2) << "boarding tax and tip add up";
    // Both 1 and 256 count as a typed card number.
    EXPECT_TRUE(r.Digitado);
    EXPECT_EQ(r.BIN, "5555444433331111");
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, "1111");
    EXPECT_EQ(r.NFCeSAT.DataExpiracao, "1228");
    EXPECT_EQ(r.NFCeSAT.DonoCartao, "MARIA S");
    // With neither a network nor a standard name in the reply, the brand is the raw
    // PWINFO_CARDNAME value.
    EXPECT_EQ(r.NFCeSAT.Bandeira, "00001");
    EXPECT_EQ(r.CodigoBandeiraPadrao, "00001");
    EXPECT_DOUBLE_EQ(r.DataHoraTransacaoComprovante, rtl::EncodeDateTime(2023, 11, 5, 14, 30, 25, 0));
    EXPECT_EQ(r.ImagemComprovante1aVia, (std::vector<std::string>{"VIA CLIENTE", "R$ 12,34"}));
    EXPECT_EQ(r.ImagemComprovante2aVia, (std::vector<std::string>{"VIA LOJA", "R$ 12,34", "ASSINATURA"}));
    // The longer copy counts: two customer lines against three of the establishment.
    EXPECT_EQ(r.QtdLinhasComprovante, 3);
    // No instalment count was given, so no list is built although there is a total.
    EXPECT_EQ(r.QtdParcelas, 0);
    EXPECT_TRUE(r.Parcelas.empty());
    EXPECT_EQ(r.TextoEspecialOperador, "APROVADA") << "the leading carriage return removed";
}

TEST(PayGoWebResposta, AmountsCardKindsAndTheCancelledTransactionsDate) {
    // Three spellings of one amount: cents without a separator, a decimal point and a decimal
    // comma.
    EXPECT_DOUBLE_EQ(RespostaPGWeb({{PWINFO_TOTAMNT, "1050"}}).ValorTotal, 10.5);
    EXPECT_DOUBLE_EQ(RespostaPGWeb({{PWINFO_TOTAMNT, "10.50"}}).ValorTotal, 10.5);
    EXPECT_DOUBLE_EQ(RespostaPGWeb({{PWINFO_TOTAMNT, "10,50"}}).ValorTotal, 10.5);
    // The kinds are matched as whole values, not as bits: 3 is neither 1 and 2 together nor any
    // other known kind.
    const TREZoTEFDRespPayGoWeb tres = RespostaPGWeb({{PWINFO_CARDTYPE, "3"}});
    EXPECT_FALSE(tres.Credito || tres.Debito || tres.Voucher);
    EXPECT_TRUE(RespostaPGWeb({{PWINFO_CARDTYPE, "2"}}).Debito);
    EXPECT_TRUE(RespostaPGWeb({{PWINFO_CARDTYPE, "4"}}).Voucher);
    EXPECT_EQ(RespostaPGWeb({{PWINFO_CURRENCY, "840"}}).Moeda, 1);
    // The original date puts the day first (05112023 is 5 November 2023), unlike the full time
    // stamps, which start with the year.
    const TREZoTEFDRespPayGoWeb c = RespostaPGWeb({{PWINFO_TRNORIGDATE, "05112023"}, {PWINFO_TRNORIGTIME, "143015"},
                                              {PWINFO_TRNORIGNSU, "111"}, {PWINFO_TRNORIGAMNT, "5000"}});
    // The sum of two lines: the date gives the whole days and 143015 the fraction for 14:30:15.
    EXPECT_DOUBLE_EQ(c.DataHoraTransacaoCancelada, rtl::EncodeDateTime(2023, 11, 5, 14, 30, 15, 0));
    EXPECT_EQ(c.NSUTransacaoCancelada, "111");
    EXPECT_DOUBLE_EQ(c.ValorOriginal, 50);
    // A post-dated sale keeps its date; any other kind drops it.
    EXPECT_DOUBLE_EQ(RespostaPGWeb({{PWINFO_FINTYPE, "8"}, {PWINFO_INSTALLMDATE, "05122023"}}).DataPreDatado,
                     rtl::EncodeDate(2023, 12, 5));
    // Type 2 is an instalment sale, so the date read in the loop is set back to zero afterwards.
    EXPECT_EQ(RespostaPGWeb({{PWINFO_FINTYPE, "2"}, {PWINFO_INSTALLMDATE, "05122023"}}).DataPreDatado, 0);
    EXPECT_EQ(RespostaPGWeb({{PWINFO_FINTYPE, "2"}}).ParceladoPor, parcADM);
    EXPECT_EQ(RespostaPGWeb({{PWINFO_FINTYPE, "4"}}).ParceladoPor, parcLoja);
    EXPECT_EQ(RespostaPGWeb({{PWINFO_FINTYPE, "16"}}).TipoOperacao, opOutras);
}

TEST(PayGoWebResposta, ReceiptCopies) {
    // Customer copy only, no merchant receipt: no establishment copy.
    TREZoTEFDRespPayGoWeb r = RespostaPGWeb({{PWINFO_RCPTPRN, "1"}, {PWINFO_RCPTCHOLDER, "CLIENTE"}});
    EXPECT_EQ(r.ImagemComprovante1aVia, std::vector<std::string>{"CLIENTE"});
    EXPECT_TRUE(r.ImagemComprovante2aVia.empty());
    // ... with one, it is printed all the same.
    r = RespostaPGWeb({{PWINFO_RCPTPRN, "1"}, {PWINFO_RCPTCHOLDER, "CLIENTE"}, {PWINFO_RCPTMERCH, "LOJA"}});
    // The merchant text alone brings this copy, against a choice of 1.
    EXPECT_EQ(r.ImagemComprovante2aVia, std::vector<std::string>{"LOJA"});
    // Only the full receipt: both copies.
    r = RespostaPGWeb({{PWINFO_RCPTFULL, "COMPLETO\r\nLINHA 2"}});
    // No choice is given, which stands for 3, and with the specific receipts missing the full one
    // serves both sides.
    EXPECT_EQ(r.ImagemComprovante1aVia, (std::vector<std::string>{"COMPLETO", "LINHA 2"}));
    EXPECT_EQ(r.ImagemComprovante2aVia, r.ImagemComprovante1aVia);
    // The short customer copy when asked for, the full one when it is missing.
    r = RespostaPGWeb({{PWINFO_RCPTCHOLDER, "LONGA"}, {PWINFO_RCPTCHSHORT, "CURTA"}}, true);
    EXPECT_EQ(r.ImagemComprovante1aVia, std::vector<std::string>{"CURTA"});
    r = RespostaPGWeb({{PWINFO_RCPTCHOLDER, "LONGA"}}, true);
    // The short form was asked for but is blank, so the long one is used before the full receipt
    // would be.
    EXPECT_EQ(r.ImagemComprovante1aVia, std::vector<std::string>{"LONGA"});
    // Establishment copy only.
    r = RespostaPGWeb({{PWINFO_RCPTPRN, "2"}, {PWINFO_RCPTFULL, "COMPLETO"}, {PWINFO_RCPTCHOLDER, "CLIENTE"}});
    // A customer text is present, but a choice of 2 leaves it out; the establishment copy falls
    // back to the full receipt.
    EXPECT_TRUE(r.ImagemComprovante1aVia.empty());
    EXPECT_EQ(r.ImagemComprovante2aVia, std::vector<std::string>{"COMPLETO"});
}

TEST(PayGoWebResposta, TheCardBrandsPrecedence) {
    EXPECT_EQ(RespostaPGWeb({{PWINFO_CARDNAME, "00002"}}).NFCeSAT.Bandeira, "00002");
    const TREZoTEFDRespPayGoWeb padrao = RespostaPGWeb({{PWINFO_CARDNAME, "00002"}, {PWINFO_CARDNAMESTD, "MASTERCARD"}});
    // PWINFO_CARDNAME may fill the empty brand first, but the standard name then replaces it.
    EXPECT_EQ(padrao.NFCeSAT.Bandeira, "MASTERCARD");
    EXPECT_EQ(padrao.NomeAdministradora, "MASTERCARD");
    // The network found by its name: its name, CNPJ and code.
    TabelaRedesPayGo().Load();
    // Takes the first entry that has a PGWeb name, so the test does not depend on which networks
    // the table lists.
    const TREZoTEFPayGoRede* rede = nullptr;
    for (int i = 0; i < TabelaRedesPayGo().Count() && !rede; ++i)
        if (!TabelaRedesPayGo().Objects(i).NomePGWeb.empty()) rede = &TabelaRedesPayGo().Objects(i);
    // ASSERT ends the test here, before the null pointer would be used below.
    ASSERT_NE(rede, nullptr);
    const TREZoTEFDRespPayGoWeb r = RespostaPGWeb({{PWINFO_AUTHSYST, rede->NomePGWeb}, {PWINFO_CARDNAME, "00002"}});
    EXPECT_EQ(r.Rede, rede->NomePGWeb);
    // The network's name fills the empty brand, and PWINFO_CARDNAME then finds it taken and leaves
    // it alone.
    EXPECT_EQ(r.NFCeSAT.Bandeira, rede->NomePGWeb);
    EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, rede->CNPJ);
    char cod[8];
    // Formatted as the mapping does it, with zeros up to three digits, so the texts can be
    // compared directly.
    std::snprintf(cod, sizeof cod, "%03d", rede->CodSATCFe);
    EXPECT_EQ(r.NFCeSAT.CodCredenciadora, cod);
    // A name the table does not know leaves the acquirer's CNPJ as it was, empty in a new reply.
    EXPECT_EQ(RespostaPGWeb({{PWINFO_AUTHSYST, "REDE QUE NAO EXISTE"}}).NFCeSAT.CNPJCredenciadora, "");
}

TEST(PayGoWebResposta, Instalments) {
    TREZoTEFDRespPayGoWeb r = RespostaPGWeb({{PWINFO_TOTAMNT, "10000"}, {PWINFO_INSTALLMENTS, "3"},
                                        {PWINFO_DATETIME, "20231105143015"}, {PWINFO_AUTEXTREF, "N1"}});
    // ASSERT rather than EXPECT, because the elements are indexed next.
    ASSERT_EQ(r.Parcelas.size(), 3u);
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Valor, 33.33);
    EXPECT_DOUBLE_EQ(r.Parcelas[1].Valor, 33.33);
    // The last one carries the rounding difference: 100.00 - 2 x 33.33 = 33.34.
    EXPECT_DOUBLE_EQ(r.Parcelas[2].Valor, 33.34);
    const rtl::TDateTime dia = rtl::EncodeDate(2023, 11, 5);
    // Counted from midnight: the sale's 14:30:15 is dropped before the 30 days are added.
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, dia + 30);
    // Third due date: 30 days to the first and 30 more for each of the two after it.
    EXPECT_DOUBLE_EQ(r.Parcelas[2].Vencimento, dia + 90);
    EXPECT_EQ(r.Parcelas[1].NSUParcela, "N1");
    // The first one's amount and date given.
    r = RespostaPGWeb({{PWINFO_TOTAMNT, "10000"}, {PWINFO_INSTALLMENTS, "3"}, {PWINFO_INSTALLM1AMT, "5000"},
                  {PWINFO_INSTALLMAMNT, "2000"}, {PWINFO_INSTALLMDATE, "10122023"}});
    ASSERT_EQ(r.Parcelas.size(), 3u);
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Valor, 50);
    EXPECT_DOUBLE_EQ(r.Parcelas[1].Valor, 20);
    // What remains, 100 - 50 - 20, and not the 20 given for the other instalments.
    EXPECT_DOUBLE_EQ(r.Parcelas[2].Valor, 30);
    // A given date is used as it is; the 30 days are only added from the second instalment on.
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2023, 12, 10));
    // One instalment takes the whole total.
    r = RespostaPGWeb({{PWINFO_TOTAMNT, "10000"}, {PWINFO_INSTALLMENTS, "1"}, {PWINFO_INSTALLMAMNT, "2000"}});
    ASSERT_EQ(r.Parcelas.size(), 1u);
    // The only instalment is also the last, so it takes the total and the given 20.00 is ignored.
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Valor, 100);
}

TEST(PayGoWebResposta, SuccessConfirmationAndOperatorText) {
    TREZoTEFDRespPayGoWeb r = RespostaPGWeb({{PWINFO_RET, "-2497"}, {PWINFO_CNCDSPMSG, "CANCELADA PELO CLIENTE"},
                                        {PWINFO_RESULTMSG, "ERRO"}});
    // Any result other than 0 is a failure, and only then is the cancellation message considered,
    // ahead of the result message.
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.TextoEspecialOperador, "CANCELADA PELO CLIENTE");
    r = RespostaPGWeb({{PWINFO_RET, "-2497"}, {PWINFO_RESULTMSG, "ERRO"}});
    EXPECT_EQ(r.TextoEspecialOperador, "ERRO");
    r = RespostaPGWeb({{PWINFO_RET, "0"}});
    // Neither message is present, so the fixed text stands in and the operator text is not left
    // blank.
    EXPECT_EQ(r.TextoEspecialOperador, "TRANSACAO FINALIZADA");
    // A QR code needs confirmation whatever the library says.
    r = RespostaPGWeb({{PWINFO_RET, "0"}, {PWINFO_CNFREQ, "0"}, {PWINFO_AUTHPOSQRCODE, "000201..."}});
    // The flag read as 0 is overruled after the loop by the non-empty QR code.
    EXPECT_TRUE(r.Confirmar);
    EXPECT_EQ(r.QRCode, "000201...");
    EXPECT_FALSE(RespostaPGWeb({{PWINFO_CNFREQ, "0"}}).Confirmar);
    // Banricompras on Vero without an authorisation code: the NSU.
    r = RespostaPGWeb({{PWINFO_PRODUCTNAME, "Banricompras"}, {PWINFO_AUTHSYST, "vero"}, {PWINFO_AUTEXTREF, "987"}});
    // Product and network are written in mixed and lower case here, as the comparison ignores
    // case.
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "987");
    r = RespostaPGWeb({{PWINFO_PRODUCTNAME, "Banricompras"}, {PWINFO_AUTHSYST, "REDE"}, {PWINFO_AUTEXTREF, "987"}});
    // The product alone is not enough: on another network the code stays empty although an NSU is
    // present.
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "");
}

}  // namespace
