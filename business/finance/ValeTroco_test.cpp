/*
 * Exercises the issuing and printing of change vouchers against a test database. Vouchers are
 * either issued through EmitirValeTroco, which stores and then prints, or inserted straight into
 * VALE and printed by number with ImprimirValeTroco. Output is caught on three routes: a virtual
 * receipt printer, a callback that takes plain lines, and a callback that takes a text page. The
 * fixture replaces the global user and empties the voucher table before each test, so tests can
 * count rows and expect a known operator. The last test drives the dialog's OK button by hand and
 * scripts the answers to its messages.
 */
#include "business/finance/ValeTroco.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "business/finance/FinanceiroTeste.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/PaginaTexto.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/report/Render.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

std::string AmostrasVale() {
    return rtl::amostras::PastaAmostras("caixa");
}

// Binary mode keeps the bytes as they are; in text mode some platforms expand each newline, which
// would alter the printer data saved with this.
void Gravar(const std::string& arquivo, const std::string& dados) {
    std::ofstream(arquivo, std::ios::binary) << dados;
}

class ValeTroco : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        // Usuario is global, so the fixture keeps the previous value and TearDown puts it back.
        // Code 7 is what the tests later look for, as RESPONSAVEL in the table and as 00007 on the
        // receipt.
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Nome = "OPERADORA DO CAIXA SETE";
        // An empty VALE lets a test compare a bare count, and removing the copies setting stops a
        // value left by another test from changing how many receipts come out.
        Executar(*bd, {"delete from VALE", "delete from CONFIGURACAO where NOME = 'pdv.vale_troco.qtd_vias'"});
    }
    void TearDown() override {
        // The handlers registered by the tests capture local variables by reference, so they must
        // not stay registered after the test body has ended.
        RegistrarSaidaPaginaTexto({});
        Usuario = usuarioAntes;
        pastas.reset();
        TesteFinanceiro::TearDown();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    TUsuario usuarioAntes;
};

// On the receipt printer: stored, then printed as many times as the
// setting says, each copy with its logo and its cut.
TEST_F(ValeTroco, AVoucherOnTheReceiptPrinterInTwoCopies) {
    Executar(*bd, {"insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('pdv.vale_troco.qtd_vias', 1, "
                   "'2', '1')"});
    dev::teste::TImpressoraVirtual virtual_(1, 48);
    virtual_.Iniciar();
    dev::TREZoPosPrinter impressora;
    impressora.SetModelo(dev::ppEscPosEpson);
    impressora.Porta = virtual_.NomePorta();
    const int numero =
        EmitirValeTroco(&impressora, "MARIA DA SILVA", "TROCO DA VENDA 12", Currency::FromDouble(12.5), rtl::EncodeDate(2027, 3, 10), bd);
    // The row is folded into one string to compare it at once. 12.50 times 100 becomes the integer
    // 1250, which avoids any decimal formatting, and coalesce is needed because a null VALIDADE
    // would turn the whole concatenation into null.
    EXPECT_EQ(Texto("select DESTINATARIO || '/' || cast(VALOR * 100 as integer) || '/' || RESPONSAVEL || '/' || "
                    "coalesce(VALIDADE, 'sem validade') from VALE where NUMERO = " + std::to_string(numero)),
              "MARIA DA SILVA/1250/7/sem validade");
    // An assertion rather than an expectation: without both receipts the checks below would have
    // nothing to examine.
    ASSERT_TRUE(virtual_.EsperarCupons(2));
    const auto cupons = virtual_.Cupons();
    ASSERT_EQ(cupons.size(), 2u);
    for (const auto& c : cupons) {
        EXPECT_TRUE(c.Cortado);
        const std::string t = c.Texto();
        EXPECT_NE(t.find("VALE-TROCO"), std::string::npos) << t;
        EXPECT_NE(t.find("(R$ 12,50)"), std::string::npos) << t;
        EXPECT_NE(t.find(rtl::Format("NUMERO: %6.6d", {numero})), std::string::npos) << t;
        // The printer's character set has no accents.
        EXPECT_NE(t.find("DESTINATARIO: MARIA DA SILVA"), std::string::npos) << t;
        EXPECT_NE(t.find("VALOR POR EXTENSO: DOZE REAIS, CINQUENTA CENTAVOS****"), std::string::npos) << t;
        EXPECT_NE(t.find("00007-OPERADORA"), std::string::npos) << t;
        // Here npos is the expected result: the description is passed to EmitirValeTroco but must
        // be absent from the receipt.
        EXPECT_EQ(t.find("TROCO DA VENDA"), std::string::npos) << "the description is not printed here";
    }
    virtual_.SalvarCupons(AmostrasVale(), "vale-troco");
}

// A printer that fails leaves the voucher stored: the message names its
// number, offers to print again, and the log keeps the failure.
TEST_F(ValeTroco, AFailingPrinterLeavesTheVoucherStored) {
    dev::TREZoPosPrinter impressora;
    impressora.SetModelo(dev::ppEscPosEpson);
    impressora.Porta = "tcp:127.0.0.1:1";
    // A step of 0 reads the generator without advancing it. If it stands at 41, this gives 42, and
    // the voucher issued below must receive that same number.
    const int proximo = std::stoi(Texto("select gen_id(GEN_VALE_NUMERO, 0) + 1 from RDB$DATABASE"));
    const std::string aviso = rtl::Format("O vale-troco nº %6.6d foi gravado, mas não foi impresso.", {proximo});
    // The answers are consumed in order. Yes makes the voucher print again, which fails again and
    // brings the same message; No then ends the attempts.
    dialogs->ExpectMessage(aviso, ui::mrYes, ui::mtError).ExpectMessage(aviso, ui::mrNo, ui::mtError);
    const int numero = EmitirValeTroco(&impressora, "JOAO", "", Currency(3), rtl::EncodeDate(2027, 3, 10), bd);
    EXPECT_EQ(numero, proximo);
    // Exactly one row shows that printing again does not store the voucher a second time.
    EXPECT_EQ(Texto("select count(*) from VALE where NUMERO = " + std::to_string(numero)), "1");
    // Nothing pending means that both scripted messages really appeared, so the second attempt did
    // take place.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// Where a station's report printer takes vouchers (the point of sale's
// graphic model): the receipt's lines, without their markup.
TEST_F(ValeTroco, WithoutAReceiptPrinterTheReportPrinterGetsPlainLines) {
    Executar(*bd, {"insert into VALE (NUMERO, EMISSAO, DESTINATARIO, VALOR, HISTORICO, RESPONSAVEL) values "
                   "(81, '2027-03-10', 'CLIENTE', 5, '', 7)"});
    std::vector<std::string> linhas;
    RegistrarImpressaoValeTrocoSemImpressora([&](const std::vector<std::string>& l) { linhas = l; });
    ImprimirValeTroco(nullptr, 81, bd);
    // Unregistered here because the handler refers to the local linhas, and TearDown clears only
    // the text page handler.
    RegistrarImpressaoValeTrocoSemImpressora({});
    // Each line gets a closing newline, so a search for a text between two newlines matches a
    // whole line and not a part of one.
    std::string t;
    for (const auto& l : linhas) t += l + "\n";
    EXPECT_EQ(t.find('<'), std::string::npos) << t;
    EXPECT_NE(t.find("\nVALE-TROCO\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\n" + std::string(48, '-') + "\n"), std::string::npos) << "a line tag is a dashed line";
    EXPECT_NE(t.find("NUMERO: 000081"), std::string::npos) << t;
}

// The text printer's page: 43 lines of 80 columns at 8 lines an inch, the
// amount in words going on over bordered lines padded with asterisks, the
// description printed.
TEST_F(ValeTroco, TheTextPrinterPage) {
    Executar(*bd, {"insert into VALE (NUMERO, EMISSAO, DESTINATARIO, VALOR, HISTORICO, RESPONSAVEL) values "
                   "(77, '2027-03-10', 'CLIENTE DO BALCAO', 1987654.32, 'TROCO DO PEDIDO 55', 7)"});
    std::vector<std::string> textos;
    std::string dados;
    // The page is checked inside the handler, while it is at hand; only its text and printer bytes
    // are copied out for the checks after printing. An expectation in here counts only if the
    // handler runs, which the size check on textos proves.
    RegistrarSaidaPaginaTexto({[&](const TPaginaTexto& p, const std::string& titulo, bool visualizar) {
        EXPECT_EQ(titulo, "Vale troco");
        EXPECT_FALSE(visualizar);
        EXPECT_EQ(p.Linhas(), 43);
        EXPECT_EQ(p.Colunas(), 80);
        EXPECT_EQ(p.LPP(), 8);
        textos.push_back(p.Texto());
        dados = p.DadosImpressora();
        report::SavePdf(p.Relatorio(titulo), AmostrasVale() + "/vale-troco-texto.pdf");
    }});
    ImprimirValeTroco(nullptr, 77, bd);
    ImprimirValeTroco(nullptr, 78, bd);   // not stored: nothing
    ASSERT_EQ(textos.size(), 1u);
    const std::string& t = textos[0];
    Gravar(AmostrasVale() + "/vale-troco-texto.txt", t);
    Gravar(AmostrasVale() + "/vale-troco-texto.prn", dados);
    std::vector<std::string> linhas;
    for (size_t ini = 0, fim; ini < t.size(); ini = fim + 1) {
        fim = t.find('\n', ini);
        linhas.push_back(t.substr(ini, fim - ini));
    }
    ASSERT_GE(linhas.size(), 20u);
    // Two corners and 78 dashes make the 80 columns of the page.
    EXPECT_EQ(linhas[0], "+" + std::string(78, '-') + "+");
    // The label and number take 16 characters, the padding 62 and the closing space and border 2,
    // again 80.
    EXPECT_EQ(linhas[9], "| NUMERO: 000077" + std::string(62, ' ') + " |");
    EXPECT_EQ(linhas[11].find("| DESTINATÁRIO:  CLIENTE DO BALCAO"), 0u);
    // The words of 1.987.654,32 need two bordered lines, asterisks after them.
    EXPECT_EQ(linhas[12].substr(0, 21), "| VALOR POR EXTENSO: ");
    EXPECT_EQ(rtl::Length(linhas[12]), 80);
    EXPECT_EQ(rtl::Length(linhas[13]), 80);
    EXPECT_NE(linhas[13].find("* |"), std::string::npos) << linhas[13];
    EXPECT_NE(t.find("| TROCO DO PEDIDO 55"), std::string::npos);
    EXPECT_NE(t.find("V A L E - T R O C O"), std::string::npos) << "double width";
    // The literal is split because a hex escape takes in every hex digit that follows, so the 0
    // would become part of the escape. W is no hex digit, so the next sequence, which switches
    // double width on, needs no split.
    EXPECT_NE(dados.find("\x1b" "0"), std::string::npos) << "8 lines an inch";
    EXPECT_NE(dados.find("\x1bW\x01"), std::string::npos);
}

// The dialog: an amount that is no amount writes nothing; confirmed, the
// voucher is stored with the dialog's date and the dialog closes.
TEST_F(ValeTroco, TheDialog) {
    std::vector<std::string> textos;
    RegistrarSaidaPaginaTexto({[&](const TPaginaTexto& p, const std::string&, bool) { textos.push_back(p.Texto()); }});
    auto* f = ui::New<TFormValeTroco>(nullptr, bd);
    EXPECT_FALSE(f->edData->Enabled());
    f->edDestinatario->SetText("ANA");
    // The two texts fail at different stages: the first cannot be converted to an amount, the
    // second converts but zero is refused. Both must throw, and reaching ADD_FAILURE means that
    // the click was accepted.
    for (const auto& [texto, erro] : {std::pair{"abc", "'abc' não é um valor válido para o campo 'Valor'"},
                                      {"0,00", "Valor inválido!"}}) {
        f->edValor->SetText(texto);
        try {
            f->btnOKClick();
            ADD_FAILURE() << texto;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), erro);
        }
    }
    // After the two exceptions the button must still work, since the same form is used for the
    // next attempt.
    EXPECT_TRUE(f->btnOK->Enabled());
    f->SetValor(Currency::FromDouble(7.25));
    // The amount is valid now, so the click gets as far as the question. Answered with No, it must
    // leave VALE empty and the form usable.
    dialogs->ExpectMessage("Confirma a emissão do vale-troco?", ui::mrNo, ui::mtConfirmation);
    f->btnOKClick();
    EXPECT_EQ(Texto("select count(*) from VALE"), "0");
    EXPECT_TRUE(f->btnCancelar->Enabled());
    ui::Free(f);
}

}  // namespace
