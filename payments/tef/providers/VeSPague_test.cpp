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

// SetServico empties the parameters but keeps the cached sequence and adds one to it: 0 gives 1,
// and 41 set by hand gives 42. Clear puts the cache back to 0, which is why the last request is
// numbered 1 again and not 43.
TEST(VeSPagueCmd, ServiceRequestsCarryTheNextSequenceAndStatusOne) {
    TREZoTEFDVeSPagueCmd c;
    c.SetServico("iniciar");
    EXPECT_EQ(c.Sequencial(), 1) << "1 after a fresh start";
    c.SetSequencial(41);
    c.AddParamString("aplicacao", "QUARV");
    c.SetServico("iniciar");
    // The earlier "aplicacao" line must be gone, and the three that remain stand in the order they
    // are added, since the whole vector is compared.
    EXPECT_EQ(c.Params(), (std::vector<std::string>{"sequencial=\"42\"", "retorno=\"1\"", "servico=\"iniciar\""}));
    EXPECT_EQ(c.Servico(), "iniciar");
    EXPECT_EQ(c.Retorno(), 1);
    EXPECT_EQ(c.SequencialServico(), 42);
    EXPECT_EQ(c.FrameEnvio(), "sequencial=\"42\"\r\nretorno=\"1\"\r\nservico=\"iniciar\"\r\n");
    c.Clear();
    c.SetServico("consultar");
    EXPECT_EQ(c.Sequencial(), 1);
}

// Quotes inside a value are not escaped when stored. The reader takes one quote off each end and
// no more, so the pair around R$ 10,00 survives even though the value itself is quoted.
TEST(VeSPagueCmd, AQuoteInsideAValueIsKeptAndOnlyTheOuterPairStripped) {
    TREZoTEFDVeSPagueCmd c;
    c.AddParamString("mensagem", "Confirma \"R$ 10,00\"?");
    EXPECT_EQ(c.Params().back(), "mensagem=\"Confirma \"R$ 10,00\"?\"");
    EXPECT_EQ(c.GetParamString("mensagem"), "Confirma \"R$ 10,00\"?");
    // Adding a name that is already there overwrites its line, so a name never appears twice and
    // the count stays at 1.
    c.AddParamString("mensagem", "outra");   // replaces
    EXPECT_EQ(c.Params().size(), 1u);
    // An absent parameter reads as empty text, the same as one sent empty; a caller cannot tell
    // the two apart through this reader.
    EXPECT_EQ(c.GetParamString("ausente"), "");
}

// A received frame: a value over two lines keeps its break, one that begins
// with a break keeps it too, accents come as their characters, and the
// frame goes back out as it came.
TEST(VeSPagueCmd, AReceivedFrameKeepsLineBreaksInsideValues) {
    // Each value here tries the rule for where a value ends. The break after "inserido" follows no
    // quote, the opening quote before "VIA CLIENTE" is followed by a break yet must not close the
    // value, and in "X" followed by two quotes only the last one stands before a line break.
    const std::string frame = "sequencial=\"7\"\r\nretorno=\"1\"\r\n"
                              "mensagem=\"Cartão inserido\r\nDigite a senha\"\r\n"
                              "transacao_comprovante_1via=\"\r\nVIA CLIENTE\"\r\n"
                              "estabelecimento=\"LOJA \"X\"\"\r\n";
    TREZoTEFDVeSPagueCmd c;
    c.SetFrameEnvio(frame);
    // Five names on seven text lines: the two breaks inside values must not start new parameters.
    // It is an ASSERT because Params()[2] is read further down.
    ASSERT_EQ(c.Params().size(), 5u);
    EXPECT_FALSE(c.IsColeta());
    EXPECT_EQ(c.Sequencial(), 7);
    // Line breaks inside values come as LF (the frame's CR LF are its line ends).
    EXPECT_EQ(c.GetParamString("mensagem"), "Cartão inserido\nDigite a senha");
    // In the stored form ã is its Windows-1252 byte E3 and the LF is 0A, both written as escapes,
    // which keeps every parameter on one physical line. Printable ASCII, the quotes included,
    // stays as it is.
    EXPECT_EQ(c.Params()[2], "mensagem=\"Cart\\xE3o inserido\\x0ADigite a senha\"");
    EXPECT_EQ(c.GetParamString("transacao_comprovante_1via"), "\nVIA CLIENTE");
    EXPECT_EQ(c.GetParamString("estabelecimento"), "LOJA \"X\"");
    // Escapes become characters again on the way out. The breaks inside values go out as the
    // single LF they were stored as, and CR LF appears only at the end of a parameter.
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
    // Both pairs of names are present on purpose, with different statuses and numbers: the
    // automacao_coleta_ parameters turn the message into a collection step, and from then on
    // Retorno and Sequencial read 2 and 3 instead of 9 and 12.
    c.SetFrameEnvio("automacao_coleta_sequencial=\"3\"\r\nautomacao_coleta_retorno=\"2\"\r\nretorno=\"9\"\r\n"
                    "sequencial=\"12\"\r\n");
    EXPECT_TRUE(c.IsColeta());
    EXPECT_EQ(c.Retorno(), 2);
    EXPECT_EQ(c.Sequencial(), 3);
    // The writers follow the same switch as the readers: 4 and 0 land under the collection names,
    // and "retorno" keeps its 9.
    c.SetSequencial(4);
    c.SetRetorno(0);
    EXPECT_EQ(c.GetParamInteger("automacao_coleta_sequencial"), 4);
    EXPECT_EQ(c.GetParamInteger("automacao_coleta_retorno"), 0);
    EXPECT_EQ(c.GetParamInteger("retorno"), 9);
    // The step went through 3 and 4, yet the service's number is still 12. It is kept apart from
    // Sequencial, whose value belongs to the step while one is being answered.
    EXPECT_EQ(c.SequencialServico(), 12);
}

// A list is one value: each item gets its own quotes, the items are joined with ";", and the whole
// is quoted again, so the line starts and ends with two quotes. The reader removes the outer pair
// before it splits.
TEST(VeSPagueCmd, ListsInsideOneValue) {
    TREZoTEFDVeSPagueCmd c;
    c.AddParamStrings("transacao_opcao", {"Crédito", "Débito à vista", "Voucher"});
    EXPECT_EQ(c.Params().back(), R"(transacao_opcao=""Crédito";"Débito à vista";"Voucher"")");
    EXPECT_EQ(c.GetParamStrings("transacao_opcao"),
              (std::vector<std::string>{"Crédito", "Débito à vista", "Voucher"}));
    // Through the wire: the accents travel as their characters and come back.
    TREZoTEFDVeSPagueCmd r;
    // FrameEnvio turns the escapes into characters and SetFrameEnvio turns them back, so the two
    // commands must agree on the items even after a full trip.
    r.SetFrameEnvio(c.FrameEnvio());
    EXPECT_EQ(r.GetParamStrings("transacao_opcao"), c.GetParamStrings("transacao_opcao"));
    // An absent list has no items at all, rather than one empty item.
    EXPECT_TRUE(r.GetParamStrings("ausente").empty());
}

TEST(VeSPagueCmd, DatesAndNumbersInValues) {
    using rtl::EncodeDate;
    using rtl::EncodeDateTime;
    using rtl::EncodeTime;
    // Each text stands beside the value it must read as. Day-first and year-first dates give the
    // same result, a time alone is only the fraction of a day, and missing milliseconds count as
    // 0. A date without separators gives 0, and so does an impossible part: hour 25 voids the
    // whole text although its date is good.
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
    // A TDateTime is a floating-point count of days, so the comparison allows for rounding; the
    // text is printed to show which row failed.
    for (const auto& d : datas) EXPECT_DOUBLE_EQ(DataHoraVeSPague(d.texto), d.esperado) << d.texto;

    TREZoTEFDVeSPagueCmd c;
    const rtl::TDateTime quando = EncodeDateTime(2024, 2, 29, 8, 5, 9, 7);
    // The type letter works in lower case too, and a letter other than D, H or T, here 'X', writes
    // date and time together.
    c.AddParamDateTime("d", quando, 'd');
    c.AddParamDateTime("h", quando, 'H');
    c.AddParamDateTime("t", quando, 'T');
    c.AddParamDateTime("x", quando, 'X');
    EXPECT_EQ(c.GetParamString("d"), "2024-02-29");
    // Every part is padded to its full width, so 7 milliseconds come out as 007; written as .7
    // they would look like 700.
    EXPECT_EQ(c.GetParamString("h"), "08:05:09.007");
    EXPECT_EQ(c.GetParamString("t"), "08:05:09.007");
    EXPECT_EQ(c.GetParamString("x"), "2024-02-29 08:05:09.007");
    EXPECT_DOUBLE_EQ(c.GetParamDateTime("x"), quando);

    // Numbers are written with "." and only the digits they need: 10 has no decimals, 0.1 shows no
    // rounding tail, and 1234567.89 gets neither thousands separators nor an exponent.
    c.AddParamDouble("a", 12.5);
    c.AddParamDouble("b", 10);
    c.AddParamDouble("c", 0.1);
    c.AddParamDouble("d2", 1234567.89);
    EXPECT_EQ(c.GetParamString("a"), "12.5");
    EXPECT_EQ(c.GetParamString("b"), "10");
    EXPECT_EQ(c.GetParamString("c"), "0.1");
    EXPECT_EQ(c.GetParamString("d2"), "1234567.89");
    // The writers produce "." only, but the reader must take a comma as well, since the client's
    // replies carry amounts such as "100,00".
    c.AddParamString("virgula", "12,34");
    c.AddParamString("texto", "doze");
    EXPECT_DOUBLE_EQ(c.GetParamDouble("virgula"), 12.34);
    EXPECT_DOUBLE_EQ(c.GetParamDouble("a"), 12.5);
    // Text that is no number reads as 0 without an error, so "doze" and "0" look alike to the
    // caller.
    EXPECT_EQ(c.GetParamDouble("texto"), 0);
    EXPECT_EQ(c.GetParamInteger("texto"), 0);
    c.AddParamInteger("n", -42);
    EXPECT_EQ(c.GetParamInteger("n"), -42);
}

// A finished sale's parameters as the provider stores them in the reply.
TEST(VeSPagueResp, TheTransactionsParametersFillTheReply) {
    // Runs a finished transaction the whole way: frame to parameters, parameters to the reply's
    // stored content, content to its properties. The second half changes a few stored values and
    // converts again to reach the other branches.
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
    // The line is cut at its first "=", so a value may hold further ones. What follows is still
    // quoted and escaped; GravaInformacao does the decoding, and the caller must not strip
    // anything beforehand.
    for (const std::string& l : c.Params()) {
        const size_t igual = l.find('=');
        r.GravaInformacao(l.substr(0, igual), l.substr(igual + 1));
    }
    // Finalizacao is not among the client's parameters. It is stored apart, under 27, and has to
    // be there before ConteudoToProperty runs, which copies it to the property.
    r.Conteudo().GravaInformacao(27, 0, "FIN-77");
    r.ConteudoToProperty();
    EXPECT_TRUE(r.TransacaoAprovada());
    // One parameter, transacao_administradora, fills three properties: the card brand, the
    // administrator's name and the network.
    EXPECT_EQ(r.NFCeSAT.Bandeira, "MASTERCARD");
    EXPECT_EQ(r.NomeAdministradora, "MASTERCARD");
    EXPECT_EQ(r.Rede, "MASTERCARD");
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, "A1B2C3");
    EXPECT_EQ(r.NFCeSAT.Autorizacao, "A1B2C3");
    // The client's code becomes a number here, while NSU below stays text; as a number "000123"
    // would lose its leading zeros.
    EXPECT_EQ(r.NumeroLoteTransacao, 987654321);
    EXPECT_TRUE(r.ImagemComprovante1aVia.empty());
    EXPECT_EQ(r.ImagemComprovante2aVia, (std::vector<std::string>{"LOJA X", "CREDITO", "R$ 100,00"}));
    EXPECT_EQ(r.QtdLinhasComprovante, 3) << "the second copy's when the first is empty";
    EXPECT_DOUBLE_EQ(r.DataHoraTransacaoComprovante, rtl::EncodeDateTime(2023, 11, 5, 14, 30, 15, 250));
    // 1 means the administrator finances the instalments; the second half gets 0 for the shop.
    EXPECT_EQ(r.TipoParcelamento, 1);
    EXPECT_EQ(r.NSU, "000123");
    EXPECT_EQ(r.ModalidadePagto, "Parcelado");
    EXPECT_EQ(r.QtdParcelas, 3);
    EXPECT_EQ(r.ModalidadePagtoDescrita, "Crédito Parcelado") << "decoded, not as stored";
    // 10 goes with a credit card and 20 with a debit card, both taken from transacao_tipo_cartao
    // and not from the product's name.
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
    // The amounts are 100,00, 33,33, 33,33 and 33,34. With transacao_parcela at 3 the first item
    // is skipped, so Parcelas[0] is the second item of each list, 33.33 due on 05/12/2023, and the
    // three add up to the sale's 100.
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Valor, 33.33);
    EXPECT_DOUBLE_EQ(r.Parcelas[2].Valor, 33.34);
    EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2023, 12, 5));
    EXPECT_DOUBLE_EQ(r.Parcelas[2].Vencimento, rtl::EncodeDate(2024, 2, 5));

    // A debit card, the shop financing, lists of different sizes: no instalments.
    r.GravaInformacao("transacao_tipo_cartao", "\"debito\"");
    // The frame had "Administradora" and "Credito"; the shop is now in capitals and the card type
    // in small letters, because neither comparison may depend on case.
    r.GravaInformacao("transacao_financiado", "\"ESTABELECIMENTO\"");
    // Two due dates now stand against four amounts. Items can no longer be paired by position, so
    // no instalment is made rather than one with the wrong date.
    r.GravaInformacao("transacao_parcela_vencimento", "\"\"05/11/2023\";\"05/12/2023\"\"");
    // Emptied by hand so that the check below sees only what the second conversion adds.
    r.Parcelas.clear();
    r.Credito = false;
    r.ConteudoToProperty();
    EXPECT_EQ(r.TipoTransacao, 20);
    EXPECT_TRUE(r.Debito);
    EXPECT_EQ(r.TipoParcelamento, 0);
    EXPECT_TRUE(r.Parcelas.empty());
}

}  // namespace

// ---- the provider against the fake client --------------------------------------------------

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "payments/tef/TEFD.h"
#include "payments/tef/testing/HostTEF.h"
#include "payments/tef/testing/VeSPagueFalso.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

using quarv::tef::teste::THostTEF;
using quarv::tef::teste::TVeSPagueFalso;

namespace {

// Drives the provider over a real TCP port against a scripted client. The host's prompts are
// answered from escolha and respostas and recorded in menus and campos, so a test sets its answers
// first, runs one operation and then compares what was asked. Each test has its own folder, host
// and provider.
class VeSPague : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = rtl::CreateTempDir({}, "quarv-tef-vsp");
        agora = rtl::Now();
        quarv::tef::teste::PrepararTEFTeste(tef, pasta, agora);
        host = std::make_unique<THostTEF>(tef);
        // A wait the fake never ends fails the test instead of hanging it.
        host->AoAguardar = [this](const std::string&, int, bool& interromper) {
            // esperas is never set back within a test: the first 100 waits go on and the 101st is
            // interrupted, whichever exchange it belongs to.
            interromper = ++esperas > 100;
        };
        v().Aplicacao = "QUARV";
        v().AplicacaoVersao = "1.0";
        v().Terminal = "PDV01";
        // A literal address in place of the default "localhost", since the tests compare error
        // texts that contain it.
        v().EnderecoIP = "127.0.0.1";
        // The smallest wait SetTimeOut accepts, to keep the tests with silences short.
        v().SetTimeOut(100);
        v().OnExibeMenu = [this](const std::string& titulo, const std::vector<std::string>& opcoes,
                                 const std::vector<std::string>& memo, int& item) {
            // Recorded before the choice is made, so the number at the end is the one the provider
            // passed in, not the one the test picks.
            menus.push_back(titulo + ": " + rtl::JoinStrings(opcoes, "|") + " [" + rtl::JoinStrings(memo, "|") + "] " +
                            std::to_string(item));
            // A negative escolha leaves the item untouched, which plays a host that closes the
            // menu without choosing.
            if (escolha >= 0) item = escolha;
        };
        v().OnObtemCampo = [this](const std::string& titulo, const std::string& mascara, char tipo, std::string& r,
                                  bool& digitado) {
            campos.push_back(titulo + " " + mascara + " " + tipo);
            // Answers are used up from the front, one for each field asked, so they must be listed
            // in the order of the script's fields. When none is left the answer is empty.
            r = respostas.empty() ? std::string() : respostas.front();
            if (!respostas.empty()) respostas.erase(respostas.begin());
            // An empty answer counts as not typed, whether it was listed as "" or the list ran
            // out; the provider then aborts the step.
            digitado = !r.empty();
        };
    }
    // The order matters: the fake and the host go first, while tef and the folder they were given
    // still exist, and the folder is deleted last.
    void TearDown() override {
        falso.reset();
        host.reset();
        rtl::DeleteTree(pasta);
    }
    TREZoTEFDVeSPague& v() { return tef.TEFVeSPague(); }
    // The fake client with these steps, the provider pointed at it and initialised.
    void Iniciar(const std::vector<std::string>& passos, bool inicializar = true) {
        // The fake is started before its port is read, and the provider has the port before
        // Inicializar, which already connects and opens the conversation.
        falso = std::make_unique<TVeSPagueFalso>(pasta, passos);
        falso->Iniciar();
        v().Porta = std::to_string(falso->Porta());
        if (inicializar) tef.Inicializar(gpVeSPague);
    }
    std::string Mensagens() const { return rtl::JoinStrings(host->Mensagens, "\n"); }
    // Looks for a part of a line, so a short text also matches longer ones: "conexão 1" would be
    // found in "conexão 10".
    bool NoLog(const std::string& texto) const {
        return std::any_of(host->Log.begin(), host->Log.end(),
                           [&](const std::string& l) { return l.find(texto) != std::string::npos; });
    }
    // Returns the message of the exception f raises, or a fixed text when it raises none, so a
    // missing error shows up as a failed comparison. Exceptions of other types are not caught
    // here.
    template <class F> std::string Erro(F&& f) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "(sem erro)";
    }

    std::string pasta;
    rtl::TDateTime agora = 0;
    int esperas = 0;
    // Declared before host and falso, so it is destroyed after them; host is built on it.
    TREZoTEFD tef;
    std::unique_ptr<THostTEF> host;
    std::unique_ptr<TVeSPagueFalso> falso;
    std::vector<std::string> menus, campos, respostas;
    // 0 picks the first option of every menu unless a test says otherwise.
    int escolha = 0;
};

// Covers the three kinds of collection step in one sale: options shown as a menu, a typed field,
// and a yes/no pair put to the operator as a question. The final reply is then registered, printed
// and confirmed.
TEST_F(VeSPague, CardSaleThroughMenuFieldAndYesNoStepsConfirmedAndPrinted) {
    // Each entry pairs what the provider must send with what the client answers. A reply with
    // automacao_coleta_ parameters asks for another step; the one with "servico" and "retorno"
    // ends the transaction. The request with retorno 0 after it is the confirmation, and
    // "finalizar" closes the conversation.
    Iniciar({
        R"({"espera": {"servico": "executar", "transacao": "Cartao Vender", "transacao_valor": "12.34",
                       "transacao_valor_ajuste": "0", "transacao_opcao": null},
            "resposta": {"automacao_coleta_sequencial": 1, "automacao_coleta_retorno": 0,
                         "automacao_coleta_mensagem": "Forma de pagamento",
                         "automacao_coleta_opcao": ["A vista", "Parcelado"],
                         "automacao_coleta_video_mensagem": "Escolha\r\nno menu"}})",
        R"({"espera": {"automacao_coleta_sequencial": "1", "automacao_coleta_retorno": "0",
                       "automacao_coleta_informacao": "A vista"},
            "resposta": {"automacao_coleta_sequencial": 2, "automacao_coleta_retorno": 0,
                         "automacao_coleta_mensagem": "Últimos 4 dígitos", "automacao_coleta_tipo": "N",
                         "automacao_coleta_mascara": "9999"}})",
        R"({"espera": {"automacao_coleta_sequencial": "2", "automacao_coleta_informacao": "1234"},
            "resposta": {"automacao_coleta_sequencial": 3, "automacao_coleta_retorno": 0,
                         "automacao_coleta_mensagem": "Confirma a venda?", "automacao_coleta_opcao": ["Sim", "Não"]}})",
        R"({"espera": {"automacao_coleta_sequencial": "3", "automacao_coleta_informacao": "Sim"},
            "resposta": {"servico": "executar", "sequencial": 2, "retorno": 0, "transacao_nsu": "000123",
                         "transacao_autorizacao": "AUT9", "transacao_administradora": "VISA",
                         "transacao_produto": "Crédito à vista", "transacao_tipo_cartao": "Credito",
                         "transacao_valor": "12.34", "transacao_data": "18/12/2026 10:30:00.000",
                         "transacao_comprovante_1via": "VISA CREDITO\r\nVALOR: 12,34\r\nNSU: 000123",
                         "transacao_comprovante_2via": "VIA CLIENTE\r\nVALOR: 12,34"}})",
        R"({"espera": {"servico": "executar", "transacao": "Cartao Vender", "retorno": "0", "sequencial": "2"},
            "resposta": {"retorno": 1}})",
        R"({"espera": {"servico": "finalizar"}, "resposta": {"retorno": 1}})",
    });
    host->Estado = "V";
    host->SubTotal = 12.34;
    // One answer is enough: the menu takes escolha and the yes/no step goes through the host's
    // message.
    respostas = {"1234"};
    EXPECT_TRUE(tef.CRT(12.34, "03", "COO1"));

    // Exactly one menu: the options "Sim" and "Não" must not open a second. The menu comes in at
    // -1, with the two-line video message split into two memo lines.
    EXPECT_EQ(menus, (std::vector<std::string>{"Forma de pagamento: A vista|Parcelado [Escolha|no menu] -1"}));
    EXPECT_EQ(campos, (std::vector<std::string>{"Últimos 4 dígitos 9999 N"}));
    EXPECT_NE(Mensagens().find("Confirma a venda?"), std::string::npos);
    // Registered, printed in the linked coupon and confirmed by its name and sequence.
    EXPECT_EQ(host->Contar("Via trVinculado 1"), 1);
    EXPECT_EQ(host->Contar("Via trVinculado 2"), 1);
    // No pending reply and no backup file may remain once the sale is confirmed; either would mark
    // it as still open.
    EXPECT_TRUE(tef.RespostasPendentes().Vazia());
    EXPECT_EQ(rtl::FindFiles(pasta + "/backup", "*.tef").size(), 0u);
    ASSERT_TRUE(host->Impressora.EsperarCupons(1));   // the printer's bytes arrive on their own time
    const auto cupons = host->Impressora.Cupons();
    ASSERT_FALSE(cupons.empty());
    EXPECT_NE(cupons.front().Texto().find("NSU: 000123"), std::string::npos);
    host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/VeSPague"), "venda");

    const TREZoTEFDResp& r = v().Resp();
    EXPECT_EQ(r.NSU, "000123");
    EXPECT_EQ(r.ModalidadePagtoDescrita, "Crédito à vista");
    // Name and sequence of the "executar" request, which is number 2 because the conversation's
    // start took 1. The confirmation in the script is sent with these same two values.
    EXPECT_EQ(r.Finalizacao, "Cartao Vender|2");
    EXPECT_DOUBLE_EQ(r.ValorTotal, 12.34);
    EXPECT_EQ(r.DocumentoVinculado, "COO1");
    EXPECT_NE(falso->Quadro(0).find("aplicacao=\"QUARV\"\r\nversao=\"1.0\""), std::string::npos) << falso->Quadro(0);
    // The six scripted exchanges plus the "iniciar" that Inicializar sent before them.
    EXPECT_EQ(falso->Quadros().size(), 7u);
    EXPECT_EQ(falso->Erros(), "");
    falso->GuardarAmostras("VeSPague/venda");
}

// The administrative call first asks the client what it can do and shows that in a menu. The card
// sale and the cheque query are left out, as they have calls of their own (CRT and CHQ).
TEST_F(VeSPague, AdministrativeListOffersTheClientsOtherTransactionsSorted) {
    // Two "consultar" answers, one for each ADM call. Only the second is followed by an
    // "executar", which proves that the first call ran nothing.
    Iniciar({
        R"({"espera": {"servico": "consultar"},
            "resposta": {"retorno": 1, "transacao": ["Cartao Vender", "Administracao Reimprimir", "Cheque Consultar",
                                                     "Administracao Cancelar", "Digital Pagar"]}})",
        R"({"espera": {"servico": "consultar"},
            "resposta": {"retorno": 1, "transacao": ["Cartao Vender", "Administracao Reimprimir"]}})",
        R"({"espera": {"servico": "executar", "transacao": "Administracao Reimprimir", "transacao_valor": null},
            "resposta": {"retorno": 1, "transacao_comprovante_1via": "REIMPRESSAO\r\nNSU: 000123"}})",
        R"({"espera": {"servico": "finalizar"}, "resposta": {"retorno": 1}})",
    });
    // The host leaves the choice as it came (the number listed): nothing is run.
    escolha = -1;
    // Leaving the menu without a choice is no error: ADM still returns true.
    EXPECT_TRUE(tef.ADM());
    ASSERT_EQ(menus.size(), 1u);
    // The 5 counts the transactions the client listed, not the three on show, so an untouched
    // choice lies past the end of the menu and selects nothing.
    EXPECT_EQ(menus[0], "Escolha a Transação: Administracao Cancelar|Administracao Reimprimir|Digital Pagar [] 5");
    escolha = 0;
    host->Estado = "L";
    EXPECT_TRUE(tef.ADM());
    EXPECT_EQ(host->Contar("ECF opeAbreGerencial"), 1);
    EXPECT_EQ(host->Contar("Via trGerencial 1"), 1);
    host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/VeSPague"), "administrativo");
    EXPECT_EQ(falso->Erros(), "");
    falso->GuardarAmostras("VeSPague/administrativo");
}

// Typed date, document and value are gathered over three steps. The step that announces the
// authorisation is held until the operator confirms them: a yes answers it with status 0, a no
// with 9, and the client then ends the transaction with an error.
TEST_F(VeSPague, CancellationAsksOnceWithTheSaleDataAndANoAbortsTheStep) {
    // Four exchanges shared by both runs. They are separated by commas inside one string, so one
    // element of the script may hold several exchanges.
    const std::string coletas = R"(
        {"espera": {"servico": "executar", "transacao": "Administracao Cancelar", "transacao_nsu": "000123",
                    "transacao_data": "17/12/2026", "transacao_valor": "12.34"},
         "resposta": {"automacao_coleta_sequencial": 3, "automacao_coleta_retorno": 0,
                      "automacao_coleta_mensagem": "Data da venda", "automacao_coleta_tipo": "X"}},
        {"espera": {"automacao_coleta_sequencial": "3", "automacao_coleta_informacao": "171226"},
         "resposta": {"automacao_coleta_sequencial": 4, "automacao_coleta_retorno": 0,
                      "automacao_coleta_mensagem": "Documento", "automacao_coleta_tipo": "X"}},
        {"espera": {"automacao_coleta_sequencial": "4", "automacao_coleta_informacao": "000123"},
         "resposta": {"automacao_coleta_sequencial": 5, "automacao_coleta_retorno": 0,
                      "automacao_coleta_mensagem": "Valor da venda", "automacao_coleta_tipo": "N"}},
        {"espera": {"automacao_coleta_sequencial": "5", "automacao_coleta_informacao": "12.34"},
         "resposta": {"automacao_coleta_sequencial": 6, "automacao_coleta_retorno": 0,
                      "automacao_coleta_mensagem": "Solicitando autorizacao"}})";
    Iniciar({
        coletas,
        R"({"espera": {"automacao_coleta_sequencial": "6", "automacao_coleta_retorno": "0"},
            "resposta": {"servico": "executar", "sequencial": 2, "retorno": 0, "transacao_nsu": "000124",
                         "transacao_administradora": "VISA",
                         "transacao_comprovante_1via": "CANCELAMENTO\r\nVALOR: 12,34"}})",
        R"({"espera": {"servico": "executar", "transacao": "Administracao Cancelar", "retorno": "0",
                       "sequencial": "2"}, "resposta": {"retorno": 1}})",
        R"({"espera": {"servico": "finalizar"}, "resposta": {"retorno": 1}})",
        coletas,
        R"({"espera": {"automacao_coleta_sequencial": "6", "automacao_coleta_retorno": "9",
                       "automacao_coleta_informacao": null},
            "resposta": {"servico": "executar", "retorno": 5, "mensagem": "Transação cancelada"}})",
    });
    const rtl::TDateTime data = rtl::EncodeDate(2026, 12, 17);
    // Same order as the script's fields: date, document, value. The date goes to the client
    // exactly as typed, 171226 for 17/12/2026.
    respostas = {"171226", "000123", "12.34"};
    host->Estado = "L";
    EXPECT_TRUE(tef.CNC("VISA", "000123", data, 12.34));
    // The question shows what the operator typed, not the arguments of CNC, hence 171226 and not a
    // formatted date.
    const std::string pergunta = "Data da Venda: 171226\r\nValor da Venda: 12.34\r\nDocto: 000123\r\n\r\n"
                                 "Confirma o cancelamento desta transação?";
    EXPECT_EQ(std::count(host->Mensagens.begin(), host->Mensagens.end(), pergunta), 1);
    EXPECT_EQ(host->Contar("Via trGerencial 1"), 1);
    host->SalvarComprovantes(dev::teste::PastaSaidaTeste("tef/VeSPague"), "cancelamento");

    // The first run used up the list, so the second needs it filled again.
    respostas = {"171226", "000123", "12.34"};
    host->Respostas = {TEFmrNo};
    EXPECT_EQ(Erro([&] { tef.CNC("VISA", "000123", data, 12.34); }), "Transação cancelada");
    // The count covers both runs, so it staying at 1 means that the refused cancellation printed
    // nothing.
    EXPECT_EQ(host->Contar("Via trGerencial 1"), 1);
    EXPECT_EQ(falso->Erros(), "");
    falso->GuardarAmostras("VeSPague/cancelamento");
}

// An undo is the transaction's own name and number sent with status 9. When the client answers 5,
// the provider goes on to the pending transaction, which finds the sale by NSU and value instead.
TEST_F(VeSPague, UndoAnsweredFiveTurnsIntoThePendingHandling) {
    Iniciar({
        R"({"espera": {"servico": "executar", "transacao": "Cartao Vender", "retorno": "9", "sequencial": "7"},
            "resposta": {"retorno": 5, "mensagem": "Transação não encontrada"}})",
        R"({"espera": {"servico": "executar", "transacao": "Administracao Pendente", "transacao_nsu": "000123",
                       "transacao_valor": "12.34", "transacao_opcao": null},
            "resposta": {"retorno": 1, "mensagem": "Pendência desfeita"}})",
        R"({"espera": {"servico": "finalizar"}, "resposta": {"retorno": 1}})",
        R"({"espera": {"servico": "executar", "retorno": "9", "sequencial": "8"},
            "resposta": {"retorno": 5}})",
        R"({"espera": {"servico": "executar", "transacao": "Administracao Pendente", "transacao_opcao": "Confirmar"},
            "resposta": {"retorno": 1, "mensagem": "Pendência confirmada"}})",
    });
    // The third argument is a reply's Finalizacao: it is split at "|" into the name and the number
    // 7 that the script expects.
    v().NCN("VISA", "000123", "Cartao Vender|7", 12.34);
    EXPECT_NE(Mensagens().find("Pendência desfeita"), std::string::npos);

    // With pending transactions to confirm, the option goes once.
    v().TemPendencias = true;
    // With the flag set the pending request carries the option "Confirmar". Flag and option are
    // both cleared afterwards; left set, they would make the next pending handling confirm a sale
    // that was to be undone.
    v().NCN("VISA", "000123", "Cartao Vender|8", 12.34);
    EXPECT_FALSE(v().TemPendencias);
    EXPECT_EQ(v().TransacaoOpcao, "");
    EXPECT_NE(Mensagens().find("Pendência confirmada"), std::string::npos);
    EXPECT_EQ(falso->Erros(), "");
    falso->GuardarAmostras("VeSPague/pendencia");
}

// Three cases on one refused port: no client to start, a client that starts but never listens, and
// one that listens after a pause. Each builds on the settings of the one before, so their order
// matters.
TEST_F(VeSPague, ConnectionRefusedStartsTheClientAndTriesTenTimes) {
    // 99 is just below the limit and must raise an error; 100 itself is accepted.
    EXPECT_EQ(Erro([&] { v().SetTimeOut(99); }), "Valor mínimo deve ser 100");
    v().SetTimeOut(100);
    EXPECT_EQ(v().TimeOut(), 100);

    // A port nobody listens on, so the connection is refused at once instead of timing out.
    const int porta = quarv::tef::teste::PortaLivre();
    v().Porta = std::to_string(porta);
    // Without the client's arguments it is not started.
    v().SetGPExeName(pasta + "/nada.sh");
    // Kept for the second case, which must fail with exactly the same text after its tries.
    const std::string semCliente = Erro([&] { tef.Inicializar(gpVeSPague); });
    EXPECT_EQ(semCliente, "Erro ao conectar no V&SPague\r\nEndereço: 127.0.0.1\r\nPorta: " + std::to_string(porta) +
                              "\r\nErro: 10061-Conexão recusada");
    EXPECT_FALSE(NoLog("Tentativa de conexão"));

    // A client program that never listens: ten more tries.
    rtl::WriteFileBytes(pasta + "/nada.sh", "#!/bin/sh\nexit 0\n");
    ::chmod((pasta + "/nada.sh").c_str(), 0700);
    // Setting the arguments is what allows the provider to start the program; the file name alone
    // was not enough above.
    v().GPExeParams = "127.0.0.1 " + std::to_string(porta);
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpVeSPague); }), semCliente);
    EXPECT_TRUE(NoLog("Ativando V&SPague Client: " + pasta + "/nada.sh 127.0.0.1 " + std::to_string(porta)));
    EXPECT_TRUE(NoLog("Tentativa de conexão 9"));
    // The tries are numbered from 0, so ten of them end at 9 and a line with 10 would mean one too
    // many.
    EXPECT_FALSE(NoLog("Tentativa de conexão 10"));

    // The client started on the refused port answers within the tries.
    falso = std::make_unique<TVeSPagueFalso>(pasta, std::vector<std::string>{}, porta);
    // The test does not start this fake itself. The script is handed over as the client program,
    // and only the provider's launch makes the port answer.
    v().SetGPExeName(falso->CriarExecutavel(pasta + "/cliente.sh"));
    // The previous case logged tries as well; without this the checks below could be met by its
    // lines.
    host->Log.clear();
    // Each pause lasts until the started program listens (at most five times
    // the pause), however loaded the machine.
    tef.Dormir = [this](int ms) {
        falso->AguardarInicio(ms * 5);
        // The test's clock moves by the pause asked for, however long the real wait took.
        agora = rtl::IncMilliSecond(agora, ms);
    };
    tef.Inicializar(gpVeSPague);
    EXPECT_TRUE(v().Inicializado());
    EXPECT_TRUE(falso->AguardarInicio());
    EXPECT_TRUE(NoLog("Tentativa de conexão 0"));
    EXPECT_TRUE(NoLog("VeSPague Inicializado VeSPague"));
    EXPECT_EQ(falso->Erros(), "");
}

// One conversation after another on the same provider, each broken in a different way. The
// sequence runs across the failures, so the exchanges cannot be reordered without changing the
// expected numbers.
TEST_F(VeSPague, ResendsSilencesDropsAndAbortedSteps) {
    // The numbers follow the client's: request 2 is answered with 40, so it is sent again as 40.
    // After that "finalizar" is 41, the new "iniciar" 42, the silent "executar" 43 and the abort
    // step 44.
    Iniciar({
        // Status 2: the same request again under the client's number.
        R"({"espera": {"servico": "executar", "transacao": "Administracao Reimprimir", "sequencial": "2"},
            "resposta": {"retorno": 2, "sequencial": 40}})",
        R"({"espera": {"servico": "executar", "transacao": "Administracao Reimprimir", "sequencial": "40"},
            "reenvio": true, "resposta": {"retorno": 1, "sequencial": 40, "mensagem": "Nada a reimprimir"}})",
        R"({"espera": {"servico": "finalizar", "sequencial": "41"}, "resposta": {"retorno": 1},
            "fechar_depois": true})",
        // The connection dropped after that: the next message reconnects once.
        R"({"espera": {"servico": "iniciar", "sequencial": "42"}, "resposta": {"retorno": 1}})",
        // A silence the host interrupts: the abort step, then the client's answer.
        R"({"espera": {"servico": "executar", "sequencial": "43"}, "silencio": true})",
        R"({"espera": {"automacao_coleta_sequencial": "44", "automacao_coleta_retorno": "9"},
            "resposta": {"servico": "executar", "retorno": 5, "mensagem": "Operação interrompida"}})",
        // A field left empty aborts the step.
        R"({"espera": {"servico": "executar"},
            "resposta": {"automacao_coleta_sequencial": 1, "automacao_coleta_retorno": 0,
                         "automacao_coleta_mensagem": "Senha do supervisor", "automacao_coleta_tipo": "X"}})",
        R"({"espera": {"automacao_coleta_sequencial": "1", "automacao_coleta_retorno": "9",
                       "automacao_coleta_informacao": null},
            "resposta": {"servico": "executar", "retorno": 9, "mensagem": "Dados inválidos"}})",
        R"({"espera": {"servico": "finalizar"}, "resposta": {"retorno": 1}})",
        // A client that drops the connection instead of answering.
        R"({"espera": {"servico": "iniciar"}, "resposta": {"retorno": 1}})",
        R"({"espera": {"servico": "executar"}, "fechar": true})",
    });
    // With a transaction named here ADM runs it directly, which is why the script has no
    // "consultar" and no menu is answered.
    v().TransacaoADM = "Administracao Reimprimir";
    EXPECT_TRUE(tef.ADM());
    EXPECT_NE(Mensagens().find("Nada a reimprimir"), std::string::npos);
    ::usleep(500000);   // the client drops the connection while the point of sale is idle

    int rodadas = 0;
    host->AoAguardar = [&](const std::string& arquivo, int segundos, bool& interromper) {
        EXPECT_EQ(arquivo, "23");
        EXPECT_EQ(segundos, 0);
        // True in the second round only, so the wait for the client's answer to the abort is left
        // to finish. The guard on the next line takes over past 100 rounds.
        interromper = ++rodadas == 2;
        if (rodadas > 100) interromper = true;
    };
    // The interruption itself raises nothing: the abort step goes out first, and the error text is
    // the client's message in its answer.
    EXPECT_EQ(Erro([&] { tef.ADM(); }), "Operação interrompida");
    EXPECT_TRUE(NoLog("** Tentando Re-conexao"));
    EXPECT_TRUE(NoLog("** Interrompido pelo usuário **"));
    // A lower bound, since the number of further rounds depends on how fast the client answers.
    EXPECT_GE(rodadas, 2);

    respostas = {""};
    EXPECT_EQ(Erro([&] { tef.ADM(); }), "Dados inválidos");
    // This line belongs to status 9 in the final reply; the abort above ended with 5.
    EXPECT_TRUE(NoLog("** Erro de dados inválidos **"));

    // Only the start and the end of the text are compared, as the port between them changes from
    // run to run. A connection lost while waiting reports 10057, unlike the 10061 of a refused
    // one.
    const std::string queda = Erro([&] { tef.ADM(); });
    EXPECT_TRUE(queda.starts_with("Erro ao Receber resposta do V&SPague\r\nEndereço: 127.0.0.1\r\nPorta: ")) << queda;
    EXPECT_TRUE(queda.ends_with("Erro: 10057-Não conectado")) << queda;
    EXPECT_EQ(falso->Erros(), "");
    falso->GuardarAmostras("VeSPague/falhas");
}

// Status 4 in place of 1 means the conversation is not open. The start is repeated up to
// TentativasSessao times, 3 by default, and the last status goes into the error.
TEST_F(VeSPague, AConversationTheClientDoesNotStartEndsAfterAFewTries) {
    const std::string recusa = R"({"espera": {"servico": "iniciar"}, "resposta": {"retorno": 4}})";
    // Not initialised here, because the error has to be raised inside Erro, where it is caught.
    Iniciar({recusa, recusa, recusa}, false);
    EXPECT_EQ(Erro([&] { tef.Inicializar(gpVeSPague); }), "O V&SPague não iniciou a conversa (retorno 4)");
    // Three starts and nothing else: no fourth try, and no "finalizar" for a conversation that
    // never began.
    EXPECT_EQ(falso->Quadros().size(), 3u);
    EXPECT_EQ(falso->Erros(), "");
}

}  // namespace

namespace {

// Typed card number, expiry, security code and password: the frames go out
// with them (the client needs them) but no log line, backup or file of the
// run holds them.
TEST_F(VeSPague, TypedCardDataAndPasswordsNeverReachTheLog) {
    // In the order the script asks for them. They are searched for later in everything the run
    // wrote, so no other text of the run may contain them; the card number in the final reply is
    // masked for that reason.
    const std::vector<std::string> segredos = {"4111111111111111", "1147", "8642", "Sup3r#Senha"};
    // Builds the inside of a "resposta" object for one typed field. The texts go in without JSON
    // escaping, so they must hold no quotes or backslashes.
    auto coleta = [](int seq, const std::string& mensagem, const std::string& mascara, const char* tipo) {
        return "\"automacao_coleta_sequencial\": " + std::to_string(seq) +
               ", \"automacao_coleta_retorno\": 0, \"automacao_coleta_mensagem\": \"" + mensagem +
               "\", \"automacao_coleta_tipo\": \"" + tipo + "\", \"automacao_coleta_mascara\": \"" + mascara + "\"";
    };
    // The script must expect the real values: hiding applies to the log, and a masked value sent
    // to the client would fail these entries.
    Iniciar({
        R"({"espera": {"servico": "executar", "transacao": "Cartao Vender"}, "resposta": {)" +
            coleta(1, "Número do cartão", "9999999999999999", "N") + "}}",
        R"({"espera": {"automacao_coleta_sequencial": "1", "automacao_coleta_informacao": "4111111111111111"},
            "resposta": {)" + coleta(2, "Validade (MMAA)", "9999", "N") + "}}",
        R"({"espera": {"automacao_coleta_sequencial": "2", "automacao_coleta_informacao": "1147"},
            "resposta": {)" + coleta(3, "Código de segurança", "9999", "N") + "}}",
        R"({"espera": {"automacao_coleta_sequencial": "3", "automacao_coleta_informacao": "8642"},
            "resposta": {)" + coleta(4, "Senha do supervisor", "********", "A") + "}}",
        R"({"espera": {"automacao_coleta_sequencial": "4", "automacao_coleta_informacao": "Sup3r#Senha"},
            "resposta": {"servico": "executar", "sequencial": 2, "retorno": 0, "transacao_nsu": "000124",
                         "transacao_administradora": "VISA", "transacao_tipo_cartao": "Credito",
                         "transacao_cartao_numero": "411111******1111", "transacao_valor": "12.34",
                         "transacao_data": "18/12/2026 10:30:00.000",
                         "transacao_comprovante_1via": "VISA CREDITO\r\nVALOR: 12,34\r\nNSU: 000124"}})",
        R"({"espera": {"servico": "executar", "transacao": "Cartao Vender", "retorno": "0", "sequencial": "2"},
            "resposta": {"retorno": 1}})",
        R"({"espera": {"servico": "finalizar"}, "resposta": {"retorno": 1}})",
    });
    // The log goes to its file as well.
    tef.TEFVeSPague().ArqLOG = pasta + "/vespague.log";
    // Replaces the host's log handler. The line is still collected in memory, and tratado = false
    // leaves it to be written to the file too, so both places can be searched.
    tef.OnGravarLog = [this](TREZoTEFDTipo, const std::string& linha, bool& tratado) {
        host->Log.push_back(linha);
        tratado = false;
    };
    host->Estado = "V";
    host->SubTotal = 12.34;
    // A copy: the field prompt removes answers from respostas, while segredos has to stay whole
    // for the search at the end.
    respostas = segredos;
    EXPECT_TRUE(tef.CRT(12.34, "03", "COO2"));
    EXPECT_EQ(falso->Erros(), "");
    std::string tudo = rtl::JoinStrings(host->Log, "\n");
    rtl::TFindOptions todos;
    // Subfolders are included so that backups are read too, and full paths are needed both to open
    // the files and to recognise the fake's own.
    todos.Recursive = todos.FullPaths = true;
    // Every file of the run but the fake client's own (its script and the frames it received).
    for (const std::string& f : rtl::FindFiles(pasta, "*", todos))
        if (f != falso->Saida && !f.starts_with(falso->Saida + "/") && !f.ends_with("/vespague.json") &&
            !f.ends_with(".sh"))
            tudo += rtl::ReadFileBytes(f);
    // The marker gives the length of what it replaces, 16 for the card number. Finding it shows
    // that the field was logged and hidden, not simply left out.
    EXPECT_NE(tudo.find("(16 caracteres ocultos)"), std::string::npos);
    // Without this check the search for the secrets would also pass if nothing had been logged.
    EXPECT_NE(tudo.find("transacao_nsu"), std::string::npos) << "the frames are still logged";
    for (const std::string& s : segredos) EXPECT_EQ(tudo.find(s), std::string::npos) << s;
    // The loop above reads whatever files exist, so a log file that was never written would go
    // unnoticed there.
    ASSERT_TRUE(rtl::FileExists(pasta + "/vespague.log"));
    // Copied to the test output folder, because TearDown deletes pasta with everything in it.
    rtl::WriteFileBytes(dev::teste::PastaSaidaTeste("tef/VeSPague") + "/cartao-digitado.log",
                        rtl::ReadFileBytes(pasta + "/vespague.log"));
}

}  // namespace
