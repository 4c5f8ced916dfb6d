// The V&SPague client's messages: the command's sequence and status, values
// with quotes and line breaks through a received frame and back, lists and
// dates inside values, and the reply of a transaction mapped onto the
// common reply.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "payments/tef/providers/VeSPague.h"
#include "platform/rtl/DateTime.h"

using namespace quarv::tef;

namespace {

TEST(VeSPagueCmd, ServiceRequestsCarryTheNextSequenceAndStatusOne) {
    TREZoTEFDVeSPagueCmd c;
    c.SetServico("iniciar");
    EXPECT_EQ(c.Sequencial(), 1) << "1 after a fresh start";
    c.SetSequencial(41);
    c.AddParamString("aplicacao", "QUARV");
    c.SetServico("iniciar");
    EXPECT_EQ(c.Params(), (std::vector<std::string>{"sequencial=\"42\"", "retorno=\"1\"", "servico=\"iniciar\""}));
    EXPECT_EQ(c.Servico(), "iniciar");
    EXPECT_EQ(c.Retorno(), 1);
    EXPECT_EQ(c.SequencialServico(), 42);
    EXPECT_EQ(c.FrameEnvio(), "sequencial=\"42\"\r\nretorno=\"1\"\r\nservico=\"iniciar\"\r\n");
    c.Clear();
    c.SetServico("consultar");
    EXPECT_EQ(c.Sequencial(), 1);
}

TEST(VeSPagueCmd, AQuoteInsideAValueIsKeptAndOnlyTheOuterPairStripped) {
    TREZoTEFDVeSPagueCmd c;
    c.AddParamString("mensagem", "Confirma \"R$ 10,00\"?");
    EXPECT_EQ(c.Params().back(), "mensagem=\"Confirma \"R$ 10,00\"?\"");
    EXPECT_EQ(c.GetParamString("mensagem"), "Confirma \"R$ 10,00\"?");
    c.AddParamString("mensagem", "outra");   // replaces
    EXPECT_EQ(c.Params().size(), 1u);
    EXPECT_EQ(c.GetParamString("ausente"), "");
}

// A received frame: a value over two lines keeps its break, one that begins
// with a break keeps it too, accents come as their characters, and the
// frame goes back out as it came.
TEST(VeSPagueCmd, AReceivedFrameKeepsLineBreaksInsideValues) {
    const std::string frame = "sequencial=\"7\"\r\nretorno=\"1\"\r\n"
                              "mensagem=\"Cartão inserido\r\nDigite a senha\"\r\n"
                              "transacao_comprovante_1via=\"\r\nVIA CLIENTE\"\r\n"
                              "estabelecimento=\"LOJA \"X\"\"\r\n";
    TREZoTEFDVeSPagueCmd c;
    c.SetFrameEnvio(frame);
    ASSERT_EQ(c.Params().size(), 5u);
    EXPECT_FALSE(c.IsColeta());
    EXPECT_EQ(c.Sequencial(), 7);
    // Line breaks inside values come as LF (the frame's CR LF are its line ends).
    EXPECT_EQ(c.GetParamString("mensagem"), "Cartão inserido\nDigite a senha");
    EXPECT_EQ(c.Params()[2], "mensagem=\"Cart\\xE3o inserido\\x0ADigite a senha\"");
    EXPECT_EQ(c.GetParamString("transacao_comprovante_1via"), "\nVIA CLIENTE");
    EXPECT_EQ(c.GetParamString("estabelecimento"), "LOJA \"X\"");
    EXPECT_EQ(c.FrameEnvio(), "sequencial=\"7\"\r\nretorno=\"1\"\r\n"
                              "mensagem=\"Cartão inserido\nDigite a senha\"\r\n"
                              "transacao_comprovante_1via=\"\nVIA CLIENTE\"\r\n"
                              "estabelecimento=\"LOJA \"X\"\"\r\n");
}

// A collection step reports its status and sequence under its own names;
// its sequence does not move the service's.
TEST(VeSPagueCmd, ACollectionStepUsesItsOwnStatusAndSequence) {
    TREZoTEFDVeSPagueCmd c;
    c.SetServico("executar");
    c.SetSequencial(12);
    c.SetFrameEnvio("automacao_coleta_sequencial=\"3\"\r\nautomacao_coleta_retorno=\"2\"\r\nretorno=\"9\"\r\n"
                    "sequencial=\"12\"\r\n");
    EXPECT_TRUE(c.IsColeta());
    EXPECT_EQ(c.Retorno(), 2);
    EXPECT_EQ(c.Sequencial(), 3);
    c.SetSequencial(4);
    c.SetRetorno(0);
    EXPECT_EQ(c.GetParamInteger("automacao_coleta_sequencial"), 4);
    EXPECT_EQ(c.GetParamInteger("automacao_coleta_retorno"), 0);
    EXPECT_EQ(c.GetParamInteger("retorno"), 9);
    EXPECT_EQ(c.SequencialServico(), 12);
}

TEST(VeSPagueCmd, ListsInsideOneValue) {
    TREZoTEFDVeSPagueCmd c;
    c.AddParamStrings("transacao_opcao", {"Crédito", "Débito à vista", "Voucher"});
    EXPECT_EQ(c.Params().back(), R"(transacao_opcao=""Crédito";"Débito à vista";"Voucher"")");
    EXPECT_EQ(c.GetParamStrings("transacao_opcao"),
              (std::vector<std::string>{"Crédito", "Débito à vista", "Voucher"}));
    // Through the wire: the accents travel as their characters and come back.
    TREZoTEFDVeSPagueCmd r;
    r.SetFrameEnvio(c.FrameEnvio());
    EXPECT_EQ(r.GetParamStrings("transacao_opcao"), c.GetParamStrings("transacao_opcao"));
    EXPECT_TRUE(r.GetParamStrings("ausente").empty());
}

TEST(VeSPagueCmd, DatesAndNumbersInValues) {
    using rtl::EncodeDate;
    using rtl::EncodeDateTime;
    using rtl::EncodeTime;
    const struct {
        const char* texto;
        rtl::TDateTime esperado;
    } datas[] = {
        {"05/11/2023 14:30:15.250", EncodeDateTime(2023, 11, 5, 14, 30, 15, 250)},
        {"2023-11-05 14:30:15.250", EncodeDateTime(2023, 11, 5, 14, 30, 15, 250)},
        {"2023-11-05", EncodeDate(2023, 11, 5)},
        {"14:30:15.250", EncodeTime(14, 30, 15, 250)},
        {"2023-11-05 14:30:15", EncodeDateTime(2023, 11, 5, 14, 30, 15, 0)},
        {"20231105", 0},
        {"2023-13-05", 0},
        {"05/11/2023 25:00:00.000", 0},
        {"", 0},
    };
    for (const auto& d : datas) EXPECT_DOUBLE_EQ(DataHoraVeSPague(d.texto), d.esperado) << d.texto;

    TREZoTEFDVeSPagueCmd c;
    const rtl::TDateTime quando = EncodeDateTime(2024, 2, 29, 8, 5, 9, 7);
    c.AddParamDateTime("d", quando, 'd');
    c.AddParamDateTime("h", quando, 'H');
    c.AddParamDateTime("t", quando, 'T');
    c.AddParamDateTime("x", quando, 'X');
    EXPECT_EQ(c.GetParamString("d"), "2024-02-29");
    EXPECT_EQ(c.GetParamString("h"), "08:05:09.007");
    EXPECT_EQ(c.GetParamString("t"), "08:05:09.007");
    EXPECT_EQ(c.GetParamString("x"), "2024-02-29 08:05:09.007");
    EXPECT_DOUBLE_EQ(c.GetParamDateTime("x"), quando);

    c.AddParamDouble("a", 12.5);
    c.AddParamDouble("b", 10);
    c.AddParamDouble("c", 0.1);
    c.AddParamDouble("d2", 1234567.89);
    EXPECT_EQ(c.GetParamString("a"), "12.5");
    EXPECT_EQ(c.GetParamString("b"), "10");
    EXPECT_EQ(c.GetParamString("c"), "0.1");
    EXPECT_EQ(c.GetParamString("d2"), "1234567.89");
    c.AddParamString("virgula", "12,34");
    c.AddParamString("texto", "doze");
    EXPECT_DOUBLE_EQ(c.GetParamDouble("virgula"), 12.34);
    EXPECT_DOUBLE_EQ(c.GetParamDouble("a"), 12.5);
    EXPECT_EQ(c.GetParamDouble("texto"), 0);
    EXPECT_EQ(c.GetParamInteger("texto"), 0);
    c.AddParamInteger("n", -42);
    EXPECT_EQ(c.GetParamInteger("n"), -42);
}

// A finished sale's parameters as the provider stores them in the reply.
TEST(VeSPagueResp, TheTransactionsParametersFillTheReply) {
    TREZoTEFDVeSPagueCmd c;
    c.SetFrameEnvio("transacao_administradora=\"MASTERCARD\"\r\n"
                    "transacao_autorizacao=\"A1B2C3\"\r\n"
                    "transacao_codigo_vespague=\"987654321\"\r\n"
                    "transacao_comprovante_1via=\"\"\r\n"
                    "transacao_comprovante_2via=\"LOJA X\r\nCREDITO\r\nR$ 100,00\"\r\n"
                    "transacao_data=\"05/11/2023 14:30:15.250\"\r\n"
                    "transacao_financiado=\"Administradora\"\r\n"
                    "transacao_nsu=\"000123\"\r\n"
                    "transacao_pagamento=\"Parcelado\"\r\n"
                    "transacao_parcela=\"3\"\r\n"
                    "transacao_parcela_valor=\"\"100,00\";\"33,33\";\"33,33\";\"33,34\"\"\r\n"
                    "transacao_parcela_vencimento=\"\"05/11/2023\";\"05/12/2023\";\"05/01/2024\";\"05/02/2024\"\"\r\n"
                    "transacao_produto=\"Crédito Parcelado\"\r\n"
                    "transacao_tipo_cartao=\"Credito\"\r\n"
                    "transacao_valor=\"100,00\"\r\n"
                    "transacao_valor_ajuste=\"1.5\"\r\n"
                    "transacao_valor_saque=\"0\"\r\n"
                    "transacao_valor_taxa_servico=\"9\"\r\n"
                    "transacao_rede_cnpj=\"01425787000104\"\r\n"
                    "transacao_cartao_numero=\"1234\"\r\n"
                    "estabelecimento=\"LOJA X\"\r\n");
    TREZoTEFDRespVeSPague r;
    for (const std::string& l : c.Params()) {
        const size_t igual = l.find('=');
        r.GravaInformacao(l.substr(0, igual), l.substr(igual + 1));
    }
    r.Conteudo().GravaInformacao(27, 0, "FIN-77");
    r.ConteudoToProperty();
    EXPECT_TRUE(r.TransacaoAprovada());
    EXPECT_EQ(r.NFCeSAT.Bandeira, "MASTERCARD");
    EXPECT_EQ(r.NomeAdministradora, "MASTERCARD");
    EXPECT_EQ(r.Rede, "MASTERCARD");
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "A1B2C3");
    EXPECT_EQ(r.NFCeSAT.Autorizacao, "A1B2C3");
    EXPECT_EQ(r.NumeroLoteTransacao, 987654321);
    EXPECT_TRUE(r.ImagemComprovante1aVia.empty());
    EXPECT_EQ(r.ImagemComprovante2aVia, (std::vector<std::string>{"LOJA X", "CREDITO", "R$ 100,00"}));
    EXPECT_EQ(r.QtdLinhasComprovante, 3) << "the second copy's when the first is empty";
    EXPECT_DOUBLE_EQ(r.DataHoraTransacaoComprovante, rtl::EncodeDateTime(2023, 11, 5, 14, 30, 15, 250));
    EXPECT_EQ(r.TipoParcelamento, 1);
    EXPECT_EQ(r.NSU, "000123");
    EXPECT_EQ(r.ModalidadePagto, "Parcelado");
    EXPECT_EQ(r.QtdParcelas, 3);
    EXPECT_EQ(r.ModalidadePagtoDescrita, "Crédito Parcelado") << "decoded, not as stored";
    EXPECT_EQ(r.TipoTransacao, 10);
    EXPECT_TRUE(r.Credito);
    EXPECT_FALSE(r.Debito);
    EXPECT_DOUBLE_EQ(r.ValorTotal, 100);
    EXPECT_DOUBLE_EQ(r.Desconto, 1.5);
    EXPECT_EQ(r.Finalizacao, "FIN-77");
    EXPECT_EQ(r.Estabelecimento, "LOJA X");
    EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, "01425787000104");
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, "1234");
    // Four items in each list: the instalments are the last three.
    ASSERT_EQ(r.Parcelas.size(), 3u);
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Valor, 33.33);
    EXPECT_DOUBLE_EQ(r.Parcelas[2].Valor, 33.34);
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2023, 12, 5));
    EXPECT_DOUBLE_EQ(r.Parcelas[2].Vencimento, rtl::EncodeDate(2024, 2, 5));

    // A debit card, the shop financing, lists of different sizes: no instalments.
    r.GravaInformacao("transacao_tipo_cartao", "\"debito\"");
    r.GravaInformacao("transacao_financiado", "\"ESTABELECIMENTO\"");
    r.GravaInformacao("transacao_parcela_vencimento", "\"\"05/11/2023\";\"05/12/2023\"\"");
    r.Parcelas.clear();
    r.Credito = false;
    r.ConteudoToProperty();
    EXPECT_EQ(r.TipoTransacao, 20);
    EXPECT_TRUE(r.Debito);
    EXPECT_EQ(r.TipoParcelamento, 0);
    EXPECT_TRUE(r.Parcelas.empty());
}

}  // namespace
