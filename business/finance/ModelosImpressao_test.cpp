/*
 * Checks the cheque digit, the layout files and the serial cheque reader. The layout tests save a
 * model to a file under the Layouts folder, load it into a fresh object and compare the two; a
 * damaged file and a missing one show what loading falls back to. The reader tests send bursts
 * through a simulated device that stands behind COM4 and poll the port as a timer would. Expected
 * error messages are announced to the dialog stub before the call that shows them.
 */
#include "business/finance/ModelosImpressao.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "business/finance/LeitoraCheques.h"
#include "common/PastasTeste.h"
#include "platform/devices/Portas.h"
#include "platform/devices/testing/ParceiroSerial.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

std::string AmostrasLayout() {
    return rtl::amostras::PastaAmostras("caixa");
}

// The digits of a small script written apart (dados_teste/digito_cheque.py):
// remainders 0 (123456) and 1 (104: 10 becomes 0) included.
TEST(DigitoCheque, AgreesWithTheIndependentScript) {
    // 103 is 000103: 3*2 + 0*3 + 1*4 = 10, and 11 - 10 gives 1. 104 sums to 12, remainder 1, so 10
    // becomes 0; 123456 sums to 77, remainder 0, so the digit is 0.
    for (const auto& [numero, digito] : {std::pair{0, 0}, {1, 9}, {4, 3}, {101, 5}, {102, 3}, {103, 1}, {104, 0},
                                         {500, 2}, {77777, 3}, {123456, 0}, {123457, 9}, {999999, 0}})
        EXPECT_EQ(DigitoCheque(numero), digito) << numero;
    EXPECT_EQ(FormatarNumeroCheque(103), "000103-1");
}

class Layouts : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
};

// A layout written and read back is the same model; the built-in cheque
// layout goes to Layouts/Modelo001.lch; a missing file reads as defaults.
TEST_F(Layouts, ALayoutReadsBackAsItWasWritten) {
    const std::string arquivo = ArquivoModeloPadrao(0, ".lch");
    EXPECT_EQ(std::filesystem::path(arquivo).filename(), "Modelo001.lch");
    EXPECT_EQ(std::filesystem::path(arquivo).parent_path().filename(), "Layouts");
    TModeloCheque padrao = TModeloCheque::Padrao();
    // Gives one item a picture, a spacing and an alignment, so the comparison after loading also
    // covers these with values other than their initial ones.
    padrao.DefinirItem(TModeloCheque::AnoEmissao, 11, 75, 0, 1, false, "yy", 2);
    padrao.Salvar(arquivo);
    TModeloCheque lido;
    lido.Carregar(arquivo);
    EXPECT_EQ(lido, padrao);
    EXPECT_EQ(lido.Itens[TModeloCheque::Valor].Y, 62);
    // The default of -1 makes a key missing from the file fail here, while TModeloCheque would
    // hide it behind its own initial 2.
    EXPECT_EQ(rtl::TIniFile(arquivo).ReadInteger("Pagina", "TamanhoFonte", -1), 2);
    std::filesystem::copy_file(arquivo, AmostrasLayout() + "/Modelo001.lch", std::filesystem::copy_options::overwrite_existing);

    TModeloPromissoria nota = TModeloPromissoria::Padrao();
    const std::string lpr = ArquivoModeloPadrao(0, ".lpr");
    nota.Salvar(lpr);
    TModeloPromissoria notaLida;
    notaLida.Carregar(lpr);
    EXPECT_EQ(notaLida, nota);
    EXPECT_EQ(notaLida.Itens[TModeloPromissoria::Valor].Mascara, ",0.00");
    EXPECT_EQ(notaLida.Itens[TModeloPromissoria::Valor].Alinhamento, 1);
    EXPECT_EQ(notaLida.Itens[TModeloPromissoria::CPFTestemunha2].TamanhoFonte, 4);
    std::filesystem::copy_file(lpr, AmostrasLayout() + "/Modelo001.lpr", std::filesystem::copy_options::overwrite_existing);

    TModeloCheque vazio;
    vazio.Carregar(arquivo + ".nao-existe");
    // A new TModeloCheque has Linhas 0, so 24 shows that Carregar assigned its defaults even
    // though there was no file.
    EXPECT_EQ(vazio.Linhas, 24);
    EXPECT_EQ(vazio.Itens[TModeloCheque::Valor], TItemModelo{});
}

// A damaged note layout: an "LPP" other than 6 or 8 is reported and read as 6.
TEST_F(Layouts, ADamagedNoteLayoutIsReported) {
    const std::string lpr = ArquivoModeloPadrao(1, ".lpr");
    std::ofstream(lpr) << "[Pagina]\nLinhas=30\nLPP=7\n[Numero]\nX=abc\nY=4\n";
    dialogs->ExpectMessage("Layout: LPP 7 inválido. Valores válidos: (6, 8)", ui::mrOk, ui::mtError);
    TModeloPromissoria m;
    m.Carregar(lpr);
    // OitoLPP starts as true; false proves that the bad LPP was read as 6 and not just left alone.
    EXPECT_FALSE(m.OitoLPP);
    EXPECT_EQ(m.Linhas, 30);
    EXPECT_EQ(m.Itens[TModeloPromissoria::Numero].X, 0) << "a value that is no number reads as the default";
    EXPECT_EQ(m.Itens[TModeloPromissoria::Numero].Y, 4);
}

// The reader on a pseudo-terminal: each burst is one text; nothing waiting
// gives an empty text at once; a second open of the held port fails with
// its message and leaves the first one reading.
class LeitoraCheques : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        // Port number 4 alone leads to the simulated reader; another number gets an empty path.
        dev::DefinirCaminhosSeriais([this](int n) { return n == 4 ? leitora.Caminho() : std::string(); });
    }
    void TearDown() override {
        // The port is closed while the reader still exists, and the path function is removed
        // because it captures this fixture.
        FecharPortaSerial();
        dev::DefinirCaminhosSeriais(nullptr);
        ui::UiTest::TearDown();
    }
    // What arrives within a second, read as a timer does.
    std::string Ler() {
        // Up to 100 polls 10 ms apart; the first text that is not empty ends the wait, and silence
        // gives an empty text.
        for (int i = 0; i < 100; ++i) {
            std::string t = LerPortaSerial();
            if (!t.empty()) return t;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    dev::teste::TLeitorSimulado leitora;
};

TEST_F(LeitoraCheques, BurstsArriveAsTexts) {
    teste::TPastasTemporarias pastas;
    EXPECT_EQ(LerConfigLeitoraCheques().Parametros, "2400,o,7,1");
    EXPECT_FALSE(LerConfigLeitoraCheques().Habilitada);
    EXPECT_EQ(LerPortaSerial(), "") << "no port open";
    ASSERT_TRUE(AbrirPortaSerial("COM4", "2400,o,7,1"));
    EXPECT_EQ(LerPortaSerial(), "");
    leitora.Enviar("<00123458<0180001015>");
    EXPECT_EQ(Ler(), "<00123458<0180001015>");
    leitora.Enviar("100001234563:");
    EXPECT_EQ(Ler(), "100001234563:");

    dialogs->ExpectMessage("Porta Serial COM4 não disponível. configure os paramentros da porta serial", ui::mrOk,
                           ui::mtError);
    EXPECT_FALSE(AbrirPortaSerial("COM4", "2400,o,7,1")) << "the port is held";
    leitora.Enviar("X");
    EXPECT_EQ(Ler(), "X") << "the first screen still reads";
    dialogs->ExpectMessage("Não é permitido montar os parametros da Porta2400,z,7,1", ui::mrOk, ui::mtError);
    EXPECT_FALSE(AbrirPortaSerial("COM4", "2400,z,7,1"));
    // The first close finds the port open and says true; the second has nothing left to close and
    // says false.
    EXPECT_TRUE(FecharPortaSerial());
    EXPECT_FALSE(FecharPortaSerial());
}

}  // namespace
