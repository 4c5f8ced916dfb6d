/*
 * Tests the clearing of a user's fields and the life of the credentials file: its text, path, mode
 * and encoding, then a single reading that removes it. The file tests run in a temporary folder
 * that stands in for the user's runtime folder.
 */
#include "common/Usuario.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/Global.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/VariavelAmbiente.h"

using namespace quarv;

namespace {

TEST(Usuario, LimparUsuarioEPermissoes) {
    TUsuario u;
    u.Codigo = 7;
    u.Nome = "ANA";
    u.Matricula = "ANA";
    u.Master = 1;
    u.AlterarPessoa = 2;
    u.VerPCusto = true;
    u.LimiteDescVenda = 5.5;
    u.TiposSaidaPermitidos = "VOSCPM,VO";
    u.PDV_Manutencao = true;
    // Rights of each kind (number, flag, limit, text) were set above, so their defaults can be
    // told from leftovers.
    LimparPermissoes(u);
    EXPECT_EQ(u.Codigo, 7);
    EXPECT_EQ(u.Nome, "ANA");
    EXPECT_EQ(u.Master, 1);
    EXPECT_EQ(u.AlterarPessoa, 0);
    EXPECT_FALSE(u.VerPCusto);
    EXPECT_EQ(u.LimiteDescVenda, 0);
    EXPECT_TRUE(u.TiposSaidaPermitidos.empty());
    EXPECT_FALSE(u.PDV_Manutencao);
    LimparUsuario(u);
    EXPECT_EQ(u.Codigo, 0);
    EXPECT_TRUE(u.Nome.empty());
    EXPECT_EQ(u.Master, 0);
    // Matricula survives both clearing functions.
    EXPECT_EQ(u.Matricula, "ANA");
}

class ArquivoAcesso : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = rtl::CreateTempDir({}, "quarv-acesso");
        ::chmod(pasta.c_str(), 0700);
        // The runtime folder is looked up through this variable, so the file lands in the
        // temporary folder, which must exist by now.
        execucao.emplace("XDG_RUNTIME_DIR", pasta);
    }
    void TearDown() override {
        // The variable goes first, so that it does not point to a deleted folder.
        execucao.reset();
        rtl::DeleteTree(pasta);
    }
    std::string pasta;
    // Optional, so that its life can start after the folder is made and end before it is removed.
    std::optional<rtl::test::TVariavelDefinida> execucao;
};

TEST_F(ArquivoAcesso, TextoArquivoPrivadoELidoUmaVez) {
    TInfoAcesso info;
    info.SetSessao(57);
    info.SetUsuario(12);
    info.SetMatricula("ANA");
    info.SetSenha("0CC175B9C0F1B6A831C399E269772661");
    info.SetDataHora(rtl::EncodeDateTime(2025, 3, 2, 14, 30, 0, 0));
    EXPECT_EQ(info.GetTexto(), "57;12;ANA;0CC175B9C0F1B6A831C399E269772661;02/03/2025 14:30:00");
    // A date alone has a time of zero, so the text ends after the year.
    info.SetDataHora(rtl::EncodeDate(2025, 3, 2));
    info.SetMatricula("");
    EXPECT_EQ(info.GetTexto(), "57;12;0CC175B9C0F1B6A831C399E269772661;02/03/2025") << "empty values are skipped";
    info.SetMatricula("ANA");

    const std::string arquivo = info.GravarArquivo();
    EXPECT_EQ(arquivo, pasta + "/login57.qvx");
    struct stat st{};
    ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string conteudo = rtl::ReadFileBytes(arquivo);
    EXPECT_EQ(conteudo, CodificarTexto(info.GetTexto()) + "\r\n");
    EXPECT_EQ(conteudo.find("0CC175B9"), std::string::npos) << "the digest is not in the clear";

    // Equality with the original text shows that the line ending is stripped and that decoding
    // reverses the encoding.
    EXPECT_EQ(TInfoAcesso::ConsumirArquivo(57), info.GetTexto());
    EXPECT_FALSE(rtl::FileExists(arquivo));
    EXPECT_EQ(TInfoAcesso::ConsumirArquivo(57), "") << "one reading only";
}

}  // namespace
