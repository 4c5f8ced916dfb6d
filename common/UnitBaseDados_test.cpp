#include "common/UnitBaseDados.h"

#include <gtest/gtest.h>

#include "platform/rtl/Files.h"

using namespace quarv;

namespace {

// A record written byte by byte as the file holds it.
std::string RegistroManual(int32_t ordinal, const std::string& caminho1252, const std::string& descricao1252,
                           int32_t icone) {
    std::string r(524, '\x55');   // unspecified bytes hold garbage
    auto i32 = [&](size_t pos, int32_t v) {
        for (int i = 0; i < 4; ++i) r[pos + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    i32(0, ordinal);
    r[4] = static_cast<char>(caminho1252.size());
    r.replace(5, caminho1252.size(), caminho1252);
    r[260] = static_cast<char>(descricao1252.size());
    r.replace(261, descricao1252.size(), descricao1252);
    i32(516, icone);
    i32(520, 0x12345678);
    return r;
}

class BaseDat : public ::testing::Test {
protected:
    void SetUp() override { pasta = rtl::CreateTempDir({}, "quarv-basedat"); }
    void TearDown() override { rtl::DeleteTree(pasta); }
    std::string pasta;
    std::string arquivo() const { return pasta + "/BASE.DAT"; }
};

TEST_F(BaseDat, LeArquivoFeitoAMaoEmWindows1252) {
    std::string dados = RegistroManual(7, "C:\\Dados\\EMPRESA.FDB", "Empresa Matriz", 3) +
                        RegistroManual(9, "srv:/dados/filial.fdb", "Filial S\xE3o Jos\xE9", 32) +
                        std::string(100, '\0');   // a torn last record is left out
    rtl::WriteFileBytes(arquivo(), dados);
    TBaseDados lista(arquivo());
    ASSERT_EQ(lista.Quantidade(), 2);
    EXPECT_EQ(lista.Registros()[0].Caminho, "C:\\Dados\\EMPRESA.FDB");
    EXPECT_EQ(lista.Registros()[0].Ordinal, 0) << "renumbered from the list order";
    EXPECT_EQ(lista.Registros()[0].Icone, 3);
    EXPECT_EQ(lista.Registros()[1].Descricao, "Filial São José");
    EXPECT_EQ(lista.Registros()[1].Ordinal, 1);
    EXPECT_EQ(lista.CaminhoPorDescricao("Filial São José"), "srv:/dados/filial.fdb");

    lista.Salvar();
    const std::string salvo = rtl::ReadFileBytes(arquivo());
    ASSERT_EQ(salvo.size(), 2 * 524u);
    // Byte for byte where the format says something; zeros elsewhere.
    EXPECT_EQ(salvo.substr(0, 524), TBaseDados::CodificarRegistro(lista.Registros()[0]));
    EXPECT_EQ(salvo.substr(524 + 260, 16), std::string("\x0F") + "Filial S\xE3o Jos\xE9");
    EXPECT_EQ(salvo.substr(524, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(salvo.substr(524 + 516, 8), std::string("\x20\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(salvo[5 + 21], '\0');
}

TEST_F(BaseDat, CriaVazioAdicionaRemoveESalva) {
    {
        TBaseDados lista(arquivo());
        EXPECT_EQ(lista.Quantidade(), 0);
        EXPECT_TRUE(rtl::FileExists(arquivo())) << "created empty";
        lista.Adicionar({99, "/a.fdb", "Igual", 1});
        lista.Adicionar({0, "/b.fdb", "Igual", 2});
        lista.Adicionar({0, "/c.fdb", "Outra", 3});
        lista.Adicionar({0, std::string(300, 'x'), "Longa", 4});
        EXPECT_EQ(lista.Registros()[0].Ordinal, 0);
        EXPECT_EQ(lista.Registros()[2].Ordinal, 2);
        EXPECT_EQ(lista.CaminhoPorDescricao("Igual"), "/a.fdb") << "the first of equal descriptions";
        lista.Remover("Igual");
        EXPECT_EQ(lista.CaminhoPorDescricao("Igual"), "/b.fdb");
        EXPECT_EQ(lista.CaminhoPorDescricao("igual"), "") << "exact comparison";
        lista.Salvar();
    }
    TBaseDados lida(arquivo());
    ASSERT_EQ(lida.Quantidade(), 3);
    EXPECT_EQ(lida.Registros()[0].Caminho, "/b.fdb");
    EXPECT_EQ(lida.Registros()[1].Descricao, "Outra");
    EXPECT_EQ(lida.Registros()[2].Caminho, std::string(255, 'x')) << "cut to 255 characters";
}

}  // namespace
