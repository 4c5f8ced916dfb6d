/*
 * Exercises the PIX text helpers and the BR Code classes through their public calls. The PixBase
 * tests call free functions and compare the text or value they return. The BRCode tests fill an
 * object through its setters, serialise it with AsString and, for round trips, feed that text to a
 * second object with SetAsString. Each test builds its own objects, so they can run in any order.
 * Where a rule's wording matters, the exception is caught and its message compared.
 */
#include "payments/pix/REZoPIXBRCode.h"

#include <gtest/gtest.h>

#include "platform/rtl/Strings.h"

using namespace quarv;

namespace {

const char* kURL = "pix.banco.example/qr/v2/9d36b84fc70b478fb95c12729b90ca25";

// Drops only the four CRC digits; the "6304" that announces them stays, since the CRC covers it
// too.
std::string SemCRC(const std::string& s) { return s.substr(0, s.size() - 4); }

// The empty text returns the register's starting value, which shows that no final XOR is applied.
TEST(PixBase, Crc16DaReferencia) {
    EXPECT_EQ(PixCRC16("123456789"), "29B1");
    EXPECT_EQ(PixCRC16(""), "FFFF");
}

// Each row is a key and the kind expected. The near misses differ from a valid key by one detail,
// such as a phone number one digit short or a random key without its dashes.
TEST(PixBase, TiposDeChave) {
    const struct {
        const char* chave;
        TREZoPIXTipoChave tipo;
    } casos[] = {
        {"11144477735", TREZoPIXTipoChave::tchCPF},
        {"11144477736", TREZoPIXTipoChave::tchNenhuma},   // wrong check digit: not a phone either
        {"11222333000181", TREZoPIXTipoChave::tchCNPJ},
        {"+5511987654321", TREZoPIXTipoChave::tchCelular},
        {"+551198765432", TREZoPIXTipoChave::tchNenhuma},
        {"11987654321", TREZoPIXTipoChave::tchNenhuma},
        {"loja@empresa.com.br", TREZoPIXTipoChave::tchEmail},
        {"loja@@empresa", TREZoPIXTipoChave::tchNenhuma},
        {"123e4567-e89b-12d3-a456-426614174000", TREZoPIXTipoChave::tchAleatoria},
        {"123e4567e89b12d3a456426614174000", TREZoPIXTipoChave::tchNenhuma},
        {"", TREZoPIXTipoChave::tchNenhuma},
    };
    // Streams the key into the failure message, so a broken row can be told from the others.
    for (const auto& c : casos) EXPECT_EQ(PixKeyKind(c.chave), c.tipo) << c.chave;
}

TEST(PixBase, TxIdEndToEndEIspb) {
    EXPECT_EQ(CheckTxId("", 35, 0), "");
    EXPECT_EQ(CheckTxId("", 35, 26), "Chave TxId inferior a 26 Caracteres");
    // Length is judged before the characters, so each of these inputs breaks just one rule.
    EXPECT_EQ(CheckTxId(std::string(36, 'a'), 35, 26), "Chave TxId excede 35 Caracteres");
    EXPECT_EQ(CheckTxId("abc-def", 35, 1), "Caracteres inválidos no TxId");
    EXPECT_EQ(CheckEndToEndId(""), "");
    EXPECT_EQ(CheckEndToEndId("E1234567820240101123456789abcdef"), "");
    EXPECT_EQ(CheckEndToEndId("E12345"), "EndToEndIdentification deve ser 32 caracteres alfanuméricos");
    EXPECT_EQ(CheckIspb(99999999), "");
    EXPECT_EQ(CheckIspb(100000000), "Código ISPB fora da Faixa, 0-99999999");
    const std::string id = NewPixId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(CheckTxId(id, 35, 26), "");
    EXPECT_EQ(FormatAsGuid(id).substr(8, 1), "-");
    // A fresh id has 32 characters and the four dashes make 36, the shape PixKeyKind accepts as a
    // random key.
    EXPECT_EQ(PixKeyKind(FormatAsGuid(id)), TREZoPIXTipoChave::tchAleatoria);
}

TEST(PixBase, ValoresEDatas) {
    EXPECT_EQ(AmountToPixText(rtl::Currency(10)), "10.00");
    // FromRaw counts ten-thousandths: 12345000 is 1234.50, while 5 and 50 are 0.0005 and 0.005,
    // either side of the rounding to cents.
    EXPECT_EQ(AmountToPixText(rtl::Currency::FromRaw(12345000)), "1234.50");
    EXPECT_EQ(AmountToPixText(rtl::Currency::FromRaw(5)), "0.00");
    EXPECT_EQ(AmountToPixText(rtl::Currency::FromRaw(50)), "0.01");
    // The last separator is the decimal one, so the point before the thousands is dropped.
    EXPECT_EQ(PixTextToAmount("1.234,56"), rtl::Currency::FromRaw(12345600));
    EXPECT_EQ(PixTextToAmount("1234.5"), rtl::Currency::FromRaw(12345000));
    EXPECT_EQ(PixTextToAmount(""), rtl::Currency());
    EXPECT_EQ(PixTextToAmount("abc"), rtl::Currency());

    for (const char* t : {"2024-03-05T10:20:30.123-03:00", "2024-03-05T10:20:30.000Z",
                          "2024-03-05T10:20:30.000+01:00"}) {
        const rtl::TDateTime d = PixTextToDateTime(t);
        // Needs both helpers to agree on the sign of the offset, because the text is rebuilt from
        // the value and the bias read separately.
        EXPECT_EQ(PixDateTimeToText(d, PixTextToBias(t)), t);
    }
    // The bias is what must be added to local time to reach UTC, hence positive west of Greenwich;
    // -1 reports that no offset was found.
    EXPECT_EQ(PixTextToBias("2024-03-05T10:20:30-03:00"), 180);
    EXPECT_EQ(PixTextToBias("2024-03-05T10:20:30+01:00"), -60);
    EXPECT_EQ(PixTextToBias("2024-03-05T10:20:30"), -1);
}

TEST(BRCode, EstaticoNaOrdemDoManual) {
    TREZoPIXQRCodeEstatico q;
    q.SetMerchantCity("São Paulo");          // set before the key: order does not matter
    q.SetMerchantName("Loja do Zé");
    q.SetTransactionAmount(rtl::Currency::FromRaw(105000));
    q.SetPixKey("loja@empresa.com.br");
    const std::string s = q.AsString();
    // Element 26 declares 41 characters: 4 + 14 for the first sub-element and 4 + 19 for the key.
    // Element 62 declares 7, the length of "0503***", which appears although no TxId was set.
    const std::string esperado =
        "000201"
        "2641" "0014br.gov.bcb.pix" "0119loja@empresa.com.br"
        "52040000" "5303986" "540510.50" "5802BR"
        "5910Loja do Ze" "6009Sao Paulo"
        "62070503***"
        "6304";
    // ASSERT stops the test here, as comparing the CRC of a different payload would only add
    // noise.
    ASSERT_EQ(SemCRC(s), esperado);
    EXPECT_EQ(s.substr(s.size() - 4), PixCRC16(esperado));
}

TEST(BRCode, DinamicoIdaEVolta) {
    TREZoPIXQRCodeDinamico q;
    q.SetMerchantName("Mercado Ávila Comércio de Alimentos");
    q.SetMerchantCity("Ribeirão das Neves");
    q.SetPostalCode("33.805-000");
    q.SetURL(std::string("https://") + kURL);
    q.SetTxId("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    q.SetTransactionAmount(rtl::Currency(25));
    const std::string s = q.AsString();
    EXPECT_EQ(q.MerchantName(), "Mercado Avila Comercio de");   // cut to 25 before the accents go
    EXPECT_EQ(q.MerchantCity(), "Ribeirao das Ne");
    // Element 01 with the value 12 is there although the test never sets it.
    EXPECT_NE(s.find("010212"), std::string::npos);
    // Reads the bytes as unsigned, so one above 0x7F fails the upper bound instead of turning
    // negative.
    for (unsigned char c : s) EXPECT_TRUE(c >= 0x20 && c <= 0x7E);

    TREZoPIXQRCodeDinamico lido;
    lido.SetAsString(s);
    EXPECT_EQ(lido.URL(), kURL);
    EXPECT_EQ(lido.TxId(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_EQ(lido.TransactionAmount(), rtl::Currency(25));
    EXPECT_EQ(lido.PostalCode(), "33805000");
    // Writing a code that was read must give the same bytes, which covers element order, fixed
    // values and CRC together.
    EXPECT_EQ(lido.AsString(), s);

    TREZoPIXQRCodeEstatico e;
    e.SetPixKey("+5511987654321");
    e.SetMerchantName("X");
    e.SetMerchantCity("Y");
    e.SetAdditionalInfo("Pedido 12");
    e.Setpss(12345);
    const std::string se = e.AsString();
    TREZoPIXQRCodeEstatico le;
    le.SetAsString(se);
    EXPECT_EQ(le.PixKey(), "+5511987654321");
    EXPECT_EQ(le.AdditionalInfo(), "Pedido 12");
    EXPECT_EQ(le.pss(), 12345);
    EXPECT_EQ(le.AsString(), se);
}

TEST(BRCode, LeituraConfereOCrcPelaPortaDeErros) {
    TREZoPIXQRCodeDinamico q;
    q.SetMerchantName("Loja");
    q.SetMerchantCity("Cidade");
    q.SetURL(kURL);
    std::string s = q.AsString();
    std::string errado = s;
    // Swaps the last digit for one sure to differ, so the CRC is wrong whatever the payload gave.
    errado[errado.size() - 1] = errado.back() == '0' ? '1' : '0';

    TREZoPIXQRCodeDinamico l;
    EXPECT_THROW(l.SetAsString(errado), EREZoPixException);
    // Removes eight characters from the end in all: the four digits and the "6304" before them.
    EXPECT_THROW(l.SetAsString(SemCRC(s).substr(0, s.size() - 8)), EREZoPixException);   // no CRC at all
    l.SetIgnoreErrors(true);
    EXPECT_NO_THROW(l.SetAsString(errado));
    // With errors ignored, the wrong CRC does not stop the fields from being read.
    EXPECT_EQ(l.URL(), kURL);
    // A code read in lower-case hex is the same code.
    l.SetIgnoreErrors(false);
    EXPECT_NO_THROW(l.SetAsString(SemCRC(s) + rtl::LowerCase(s.substr(s.size() - 4))));
}

TEST(BRCode, RegrasDasPropriedades) {
    TREZoPIXQRCodeDinamico d;
    d.SetTxId("   ");
    // A blank TxId is stored as the "***" placeholder rather than refused.
    EXPECT_EQ(d.TxId(), "***");
    try {
        // The two kinds of code have ranges that do not meet: the dynamic one starts at 26
        // characters and the static one, tested below, ends at 25.
        d.SetTxId(std::string(25, 'A'));
        FAIL();
    } catch (const EREZoPixException& e) {
        EXPECT_STREQ(e.what(), "Chave TxId inferior a 26 Caracteres");
    }
    TREZoPIXQRCodeEstatico e;
    try {
        e.SetTxId(std::string(26, 'A'));
        FAIL();
    } catch (const EREZoPixException& ex) {
        EXPECT_STREQ(ex.what(), "Chave TxId excede 25 Caracteres");
    }
    EXPECT_THROW(e.SetPixKey("qualquer coisa"), EREZoPixException);
    e.SetIgnoreErrors(true);
    e.SetPixKey("qualquer coisa");
    EXPECT_EQ(e.PixKey(), "qualquer coisa");
    EXPECT_THROW(e.SetMerchantCategoryCode(99), EREZoPixException);   // never gated
    e.SetMerchantCategoryCode(100);
    // Stored with four digits, so 100 gains a leading zero.
    EXPECT_EQ(e.GetValueID(52), "0100");
    e.SetTransactionAmount(rtl::Currency(3));
    // Setting a zero amount removes element 54 instead of writing "0.00".
    e.SetTransactionAmount(rtl::Currency());
    EXPECT_FALSE(e.Has(54));

    TREZoPIXQRCodeDinamico u;
    u.SetURL("  http://x.example/a  ");
    EXPECT_EQ(u.URL(), "http://x.example/a");

    // Mandatory fields through the gate.
    TREZoPIXQRCodeDinamico sem;
    sem.SetURL(kURL);
    try {
        (void)sem.AsString();
        FAIL();
    } catch (const EREZoPixException& ex) {
        // City is missing as well; the name is the one reported.
        EXPECT_STREQ(ex.what(), "Campo obrigatório, não informado: MerchantName");
    }
    TREZoPIXQRCodeEstatico semChave;
    semChave.SetMerchantName("a");
    semChave.SetMerchantCity("b");
    EXPECT_THROW((void)semChave.AsString(), EREZoPixException);
}

TEST(BRCode, InformacaoAdicionalLongaEncurtadaA99) {
    TREZoPIXQRCodeEstatico e;
    e.SetPixKey("123e4567-e89b-12d3-a456-426614174000");
    e.SetAdditionalInfo(std::string(80, 'x'));
    e.SetMerchantName("a");
    e.SetMerchantCity("b");
    (void)e.AsString();
    // The first sub-element takes 18 characters and the key 40, which leaves 41 of the 99: a
    // 4-character header and 37 of the 80 given.
    EXPECT_EQ(e.GetValueID(26).size(), 99u);
}

TEST(BRCode, ListasEmvInvalidas) {
    TREZoEMVList l;
    // ID 01 with length 00: a list refuses an element without a value.
    EXPECT_THROW(l.SetAsString("0100"), EREZoPixException);
    EXPECT_THROW(l.SetAsString("AB02xx"), EREZoPixException);
    // IDs and lengths have two digits each, so 100 fits neither.
    EXPECT_THROW(l.SetValueID(100, "a"), EREZoPixException);
    EXPECT_THROW(l.SetValueID(1, std::string(100, 'a')), EREZoPixException);
    TREZoTLV t;
    // Declares five characters and brings three.
    EXPECT_THROW(t.SetAsString("0105abc"), EREZoPixException);
    t.SetAsString("0103abc");
    EXPECT_EQ(t.V(), "abc");
}

}  // namespace
