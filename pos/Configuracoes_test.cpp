/*
 * Checks how TConfiguracoes reads its INI file, which setters write it back, and how the printer
 * port is put together. Tests that depend on the contents write the file first, and those that
 * check the result open it again through a new TIniFile, to see what reached the disk and not what
 * the first reader holds.
 */
#include "pos/Configuracoes.h"

#include <gtest/gtest.h>

#include "pos/TestePDV.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"

using namespace quarv::pdv;

namespace {

// The tests share one file path under the environment's root, so text left by one is still there
// for the next until Escrever replaces it. SetUp calls Ambiente for its effect and discards the
// result.
class ConfiguracoesTerminal : public ::testing::Test {
protected:
    void SetUp() override { (void)quarv::pdv::teste::Ambiente(); }
    std::string arquivo() const { return quarv::pdv::teste::Ambiente().raiz + "/PDVQUARV.ini"; }
    // Starts the file with the given text.
    void Escrever(const std::string& texto) { rtl::WriteFileBytes(arquivo(), texto); }
};

TEST_F(ConfiguracoesTerminal, SemSecaoINFLeOsPadroes) {
    // There is a section, but no "INF", so all printer values below must come from defaults while
    // the cash number comes from the file.
    Escrever("[DocFiscal]\nNumCaixa=3\n");
    rtl::TIniFile ini(arquivo());
    TConfiguracoes c(&ini);
    EXPECT_EQ(c.INF_Modelo, 1);
    EXPECT_EQ(c.INF_Tipo, quarv::pdv::tcSerial);
    EXPECT_EQ(c.GetPortaINFPosPrinter(), "COM1");
    EXPECT_EQ(c.INF_BaudRate, 9600);
    EXPECT_EQ(c.INF_DataBits, 8);
    EXPECT_EQ(c.INF_Colunas, 48);
    EXPECT_EQ(c.INF_Gaveta, 1);
    EXPECT_EQ(c.DocFiscal_NumCaixa, 3);
    EXPECT_EQ(c.ChaveConjunto, ccFicha);
    EXPECT_FALSE(c.GetINF_IsModeloGrafico());
}

TEST_F(ConfiguracoesTerminal, ProtocoloSobreModeloEGraficoComoMenosUm) {
    // "Modelo" alone is read with one added, 0 giving 1 and 2 giving 3. "Protocolo" is taken as it
    // stands and wins when both are present.
    struct {
        const char* inf;
        int modelo;
    } casos[] = {{"Modelo=0\n", 1}, {"Modelo=2\n", 3}, {"Modelo=2\nProtocolo=4\n", 4},
                 {"Protocolo=-1\n", ModeloImpressoraGrafico}};
    for (auto caso : casos) {
        Escrever(std::string("[INF]\n") + caso.inf);
        rtl::TIniFile ini(arquivo());
        TConfiguracoes c(&ini);
        EXPECT_EQ(c.INF_Modelo, caso.modelo) << caso.inf;
    }
    // The graphic model is written back as -1, and "Modelo" is left alone.
    rtl::TIniFile ini(arquivo());
    // This reads the file left by the last case, "Protocolo=-1", so that case must stay last in
    // the table.
    TConfiguracoes c(&ini);
    ASSERT_TRUE(c.GetINF_IsModeloGrafico());
    c.SetINF_Colunas(40);
    rtl::TIniFile lido(arquivo());
    EXPECT_EQ(lido.ReadString("INF", "Protocolo", ""), "-1");
    EXPECT_EQ(lido.ReadInteger("INF", "Colunas", 0), 40);
}

TEST_F(ConfiguracoesTerminal, ChaveOrcamentoAntigaPassaAChaveConjunto) {
    Escrever("[OpcoesGerais]\nChaveOrcamento=2\n");
    rtl::TIniFile ini(arquivo());
    TConfiguracoes c(&ini);
    EXPECT_EQ(c.ChaveConjunto, ccPacote);
    c.SetDocFiscal_Mensagem("Volte sempre");
    rtl::TIniFile lido(arquivo());
    // The default of -9 tells a key that was not written from one written with 2. The old key is
    // carried over by a setter for an unrelated field.
    EXPECT_EQ(lido.ReadInteger("OpcoesGerais", "ChaveConjunto", -9), 2);
    EXPECT_EQ(lido.ReadString("DocFiscal", "Mensagem", ""), "Volte sempre");
}

TEST_F(ConfiguracoesTerminal, SettersQueSoGuardamNaoEscrevem) {
    Escrever("[Balanca]\nPorta=COM1\n");
    rtl::TIniFile ini(arquivo());
    TConfiguracoes c(&ini);
    c.SetBalanca_Porta("COM4");
    c.SetExibirQrCode(eqrTela);
    // A new reader still finds COM1, which shows that the two setters above changed memory only.
    EXPECT_EQ(rtl::TIniFile(arquivo()).ReadString("Balanca", "Porta", ""), "COM1");
    c.SetBalanca_Timeout(2000);   // a writing setter carries the stored ones too
    rtl::TIniFile lido(arquivo());
    EXPECT_EQ(lido.ReadString("Balanca", "Porta", ""), "COM4");
    EXPECT_EQ(lido.ReadInteger("TEF", "QrCode", 0), 1);
    EXPECT_EQ(lido.ReadInteger("Balanca", "Timeout", 0), 2000);
    // A value nobody set must not appear in the file as a key.
    EXPECT_FALSE(lido.ValueExists("NFCe", "CaminhoCertificado"));
}

// The port comes from fields set in memory, so the file's contents do not matter. The last row
// uses 9, outside the enumeration, and expects the serial port as the fallback.
TEST_F(ConfiguracoesTerminal, PortaDaImpressoraPeloTipo) {
    rtl::TIniFile ini(arquivo());
    TConfiguracoes c(&ini);
    c.INF_EnderecoTcp = "10.0.0.5";
    c.INF_PortaTcp = 9100;
    c.INF_ImpressoraGrafico = "Caixa";
    c.INF_PortaSerial = "COM3";
    struct {
        quarv::pdv::TTipoComunicacao tipo;
        const char* driver;
        const char* porta;
    } casos[] = {{quarv::pdv::tcSerial, "", "COM3"},     {quarv::pdv::tcTCP, "", "tcp:10.0.0.5:9100"}, {quarv::pdv::tcRaw, "", "RAW:Caixa"},
                 {quarv::pdv::tcUSB, "", "USB"},         {quarv::pdv::tcUSB, "X", "USB:X"},
                 {static_cast<quarv::pdv::TTipoComunicacao>(9), "", "COM3"}};
    for (auto caso : casos) {
        // Type and driver are both set for every row, because the same object is reused and a
        // driver left over would change the USB result.
        c.INF_Tipo = caso.tipo;
        c.INF_DriverUSB = caso.driver;
        EXPECT_EQ(c.GetPortaINFPosPrinter(), caso.porta);
    }
}

}  // namespace
