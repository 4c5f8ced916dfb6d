// The CliDTEF reply: receipt and transaction logs (fixtures laid out at the
// log's positions) turned into reply fields, and the fields read back into
// the reply, by card kind.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "payments/tef/providers/CliDTEFResposta.h"
#include "platform/rtl/DateTime.h"

using namespace quarv::tef;

namespace {

// A log of blanks with texts at 1-based positions.
std::string LogCom(std::vector<std::pair<size_t, std::string>> campos, size_t tamanho = 258) {
    std::string l(tamanho, ' ');
    for (const auto& [p, t] : campos) l.replace(p - 1, t.size(), t);
    return l;
}

std::string Valor(const std::vector<std::string>& linhas, const std::string& chave) {
    for (const std::string& l : linhas)
        if (l.rfind(chave + " = ", 0) == 0) return l.substr(chave.size() + 3);
    return "<ausente>";
}

TREZoTEFDRespCliDTEF Ler(const std::vector<std::string>& linhas) {
    TREZoTEFDRespCliDTEF r;
    r.Conteudo().SetConteudo(linhas);
    r.ConteudoToProperty();
    return r;
}

const std::vector<std::string> kComprovante = {"LOJA X", "DEBITO", "NSU D-TEF: 123456", "VIA LOJA", "ASSINATURA"};

TEST(CliDTEFResposta, ADebitSaleWithCashBack) {
    const std::string log = LogCom({{11, "CDB"}, {14, "05112023"}, {22, "143015"}, {60, "07"}, {112, "AV"},
                                    {167, "AUT123"}, {215, "000000002000"}}) +
                            std::string("\0lixo depois do zero", 20);
    const std::string estendido = LogCom({{51, "000000000150"}, {75, "0002"}, {120, "01425787000104"}});
    const std::vector<std::string> l = MontarResposta("000042", kComprovante, log, estendido);
    EXPECT_EQ(l.front(), "134-000 = 000042");
    EXPECT_EQ(Valor(l, "100-000"), "0100");
    EXPECT_EQ(Valor(l, "101-000"), "Cart\\xE3o de D\\xE9bito");
    EXPECT_EQ(Valor(l, "102-000"), "T.E.F.");
    EXPECT_EQ(Valor(l, "105-000"), "20231105143015");
    EXPECT_EQ(Valor(l, "121-000"), "LOJA X\\x0D\\x0ADEBITO\\x0D\\x0ANSU D-TEF: 123456\\x0D\\x0A");
    EXPECT_EQ(Valor(l, "122-000"), "VIA LOJA\\x0D\\x0AASSINATURA\\x0D\\x0A");
    EXPECT_EQ(Valor(l, "123-000"), "<ausente>") << "recharge fields only for code 04";
    EXPECT_EQ(Valor(l, "130-000"), "2000");
    EXPECT_EQ(Valor(l, "131-000"), "07");
    EXPECT_EQ(Valor(l, "132-000"), "0002");
    EXPECT_EQ(Valor(l, "133-000"), "AUT123");
    EXPECT_EQ(Valor(l, "135-000"), "150");
    EXPECT_EQ(Valor(l, "140-000"), "01425787000104");

    // The reply: the amount comes from the internal field; withdrawal adds,
    // discount subtracts.
    std::vector<std::string> conteudo = l;
    conteudo.push_back("899-103 = 10000");
    const TREZoTEFDRespCliDTEF r = Ler(conteudo);
    EXPECT_TRUE(r.TransacaoAprovada());
    EXPECT_EQ(r.NSU, "000042");
    EXPECT_EQ(r.ModalidadePagto, "0100");
    EXPECT_EQ(r.ModalidadePagtoExtenso, "Cartão de Débito");
    EXPECT_DOUBLE_EQ(r.DataHoraTransacaoComprovante, rtl::EncodeDateTime(2023, 11, 5, 14, 30, 15, 0));
    EXPECT_DOUBLE_EQ(r.DataHoraTransacaoHost, r.DataHoraTransacaoComprovante);
    EXPECT_EQ(r.ImagemComprovante1aVia, (std::vector<std::string>{"LOJA X", "DEBITO", "NSU D-TEF: 123456"}));
    EXPECT_EQ(r.ImagemComprovante2aVia, (std::vector<std::string>{"VIA LOJA", "ASSINATURA"}));
    EXPECT_DOUBLE_EQ(r.Saque, 20);
    EXPECT_DOUBLE_EQ(r.Desconto, 1.5);
    EXPECT_DOUBLE_EQ(r.ValorTotal, 100 + 20 - 1.5);
    EXPECT_EQ(r.Instituicao, "07");
    EXPECT_EQ(r.CodigoBandeiraPadrao, "0002");
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "AUT123");
    EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, "01425787000104");
}

TEST(CliDTEFResposta, CardKindsFormsAndTheirFields) {
    // Unknown kind, no "NSU D-TEF": every line in the first copy.
    std::vector<std::string> l =
        MontarResposta("1", {"A", "B"}, LogCom({{11, "XYZ"}, {112, "PC"}}), LogCom({{51, "000000000000"}}));
    EXPECT_EQ(Valor(l, "100-000"), "9903");
    EXPECT_EQ(Valor(l, "101-000"), "Outros Cart\\xF5es");
    EXPECT_EQ(Valor(l, "122-000"), "");
    EXPECT_EQ(Valor(l, "130-000"), "<ausente>");
    EXPECT_EQ(Valor(l, "131-000"), "<ausente>");
    EXPECT_EQ(Valor(l, "135-000"), "<ausente>") << "zeros write no discount";
    TREZoTEFDRespCliDTEF r = Ler(l);
    EXPECT_EQ(r.ImagemComprovante1aVia, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(r.ImagemComprovante2aVia.empty());
    EXPECT_EQ(r.ModalidadePagtoExtenso, "Outros Cartões");

    // QR code: the authorisation from position 147.
    l = MontarResposta("2", {}, LogCom({{11, "QRC"}, {147, "QR0001"}, {167, "OUTRO1"}}), "");
    EXPECT_EQ(Valor(l, "100-000"), "05");
    EXPECT_EQ(Valor(l, "133-000"), "QR0001");
    // Private credit: the institution from position 50.
    l = MontarResposta("3", {}, LogCom({{11, "CCD"}, {50, "12"}, {60, "99"}, {112, "PS"}}), "");
    EXPECT_EQ(Valor(l, "100-000"), "0602");
    EXPECT_EQ(Valor(l, "131-000"), "12");
    // A phone recharge: its six fields, trimmed.
    l = MontarResposta("4", {},
                              LogCom({{11, "CEL"}, {14, "05112023"}, {22, "143015"}, {47, " 11987654321"},
                                      {62, "20.00"}, {74, "OP1"}, {81, "OPERADORA UM"}}),
                              "");
    EXPECT_EQ(Valor(l, "123-000"), "05112023");
    EXPECT_EQ(Valor(l, "124-000"), "143015");
    EXPECT_EQ(Valor(l, "125-000"), "11987654321");
    EXPECT_EQ(Valor(l, "126-000"), "20.00");
    EXPECT_EQ(Valor(l, "127-000"), "OP1");
    EXPECT_EQ(Valor(l, "128-000"), "OPERADORA UM");
    r = Ler(l);
    EXPECT_EQ(r.NumeroRecargaCelular, "11987654321");
    EXPECT_DOUBLE_EQ(r.ValorRecargaCelular, 20);
    EXPECT_EQ(r.CodigoOperadoraCelular, "OP1");
    EXPECT_EQ(r.NomeOperadoraCelular, "OPERADORA UM");
}

TEST(CliDTEFResposta, PersonChequeAndInstalmentFields) {
    const TREZoTEFDRespCliDTEF r = Ler({"501-000 = 0", "502-000 = 11222333000181", "505-000 = 2",
                                        "141-001 = 05122023", "142-001 = 5000", "141-002 = 05012024",
                                        "142-002 = 5000", "613-000 = 12345678901234567890123456789012",
                                        "626-000 = 001", "158-000 = REDE7"});
    EXPECT_EQ(r.TipoPessoa, 'J');
    EXPECT_EQ(r.DocumentoPessoa, "11222333000181");
    ASSERT_EQ(r.Parcelas.size(), 2u);
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2023, 12, 5));
    EXPECT_DOUBLE_EQ(r.Parcelas[1].Valor, 50);
    EXPECT_EQ(r.Cheque, "123456");
    EXPECT_EQ(r.Banco, "001");
    EXPECT_EQ(r.CodigoRedeAutorizada, "REDE7");
    EXPECT_EQ(Ler({"501-000 = 1"}).TipoPessoa, 'F');
}

}  // namespace
