/*
 * Checks file storage in BINARIO against a real database: the checksum text, storing, replacing,
 * exporting and deleting, the refusal of duplicates and the behaviour without a connection. Each
 * test writes small files into a temporary folder, passes them through the module and compares the
 * bytes that come back, while row counts are taken by a separate query. The database is shared
 * between the tests, so the rows they store have to be removed before the next one starts.
 */
#include "common/BinarioDados.h"

#include <gtest/gtest.h>

#include "common/BaseTesteParametros.h"
#include "common/CRC.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

class Binario : public ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pasta = rtl::CreateTempDir({}, "quarv-binario");
        m.SetDatabase(&teste::BaseParametros());
        // A row left by an earlier test would do more than spoil the counts: duplicates are
        // refused under any description, so storing the same bytes again would raise.
        m.DeletarArquivo("A");
        m.DeletarArquivo("B");
    }
    void TearDown() override {
        rtl::DeleteTree(pasta);
        UiTest::TearDown();
    }
    std::string Arquivo(const std::string& nome, const std::string& bytes) {
        std::string c = pasta + "/" + nome;
        rtl::WriteFileBytes(c, bytes);
        return c;
    }
    // Counts with its own query and not through the module, so an extra row cannot hide behind
    // LerArquivo, which returns just the first.
    int Linhas(const std::string& descricao) {
        db::TIBSQL q;
        auto* tr = CriarTransacaoBD(q, &teste::BaseParametros());
        tr->StartTransaction();
        q.SQL().SetText("select count(*) from BINARIO where DESCRICAO = :D");
        q.ParamByName("D")->SetAsString(descricao);
        q.ExecQuery();
        int n = q.Fields(0)->AsInteger();
        tr->Commit();
        return n;
    }
    std::string pasta;
    TDMBinario m;
};

TEST_F(Binario, HashDeArquivo) {
    // The text has at least six hex digits: zero gives "000000", 0x0000ABCD gives "00ABCD", and a
    // larger CRC takes all eight.
    EXPECT_EQ(TextoHash(CalcularHashArquivo(Arquivo("vazio", ""))), "000000");
    EXPECT_EQ(TextoHash(CalcularHashArquivo(Arquivo("abc", "abc"))), "352441C2");
    EXPECT_EQ(TextoHash(0x00ABCDEF), "ABCDEF");
    EXPECT_EQ(TextoHash(0x0000ABCD), "00ABCD");
    // Across blocks: the same as the whole text's CRC; the bar ends at the size.
    std::string grande(20000, '\0');
    // The cast keeps the low byte, so index 37 gives 259 and stores 3. As 7 is odd, each run of
    // 256 bytes holds every value once.
    for (size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 7);
    ui::TProgressBar barra;
    EXPECT_EQ(CalcularHashArquivo(Arquivo("grande", grande), &barra), rtl::Crc32(grande));
    EXPECT_EQ(barra.Max(), 20000);
    EXPECT_EQ(barra.Position(), 20000);
}

TEST_F(Binario, GuardarExportarApagar) {
    // The explicit length of 8 is needed: built from the bare literal, the string would end at its
    // leading zero byte and be empty.
    const std::string a = Arquivo("a.bin", std::string("\0\1bytes\xff", 8));
    EXPECT_THROW(m.CarregarArquivo(pasta + "/nada", "A", true), rtl::Exception);
    EXPECT_TRUE(m.CarregarArquivo(a, "A", true));
    EXPECT_TRUE(m.ArquivoCarregado(a));
    EXPECT_EQ(m.ExportarArquivo("A", pasta + "/saida"), pasta + "/saida");
    EXPECT_EQ(rtl::ReadFileBytes(pasta + "/saida"), std::string("\0\1bytes\xff", 8));
    EXPECT_EQ(m.GetArquivo("A")->Size(), 8);
    // The same bytes again under a description kept as the key.
    try {
        m.CarregarArquivo(a, "A", true);
        // Reached only when nothing was thrown. The try form is used because the message matters,
        // not just the exception type.
        ADD_FAILURE() << "stored twice";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Arquivo já carregado");
    }
    // Another file under that description replaces it.
    EXPECT_TRUE(m.CarregarArquivo(Arquivo("a2.bin", "novo"), "A", true));
    // With the description as key, the second file took over the row instead of adding one.
    EXPECT_EQ(Linhas("A"), 1);
    EXPECT_EQ(rtl::ReadFileBytes(m.ExportarArquivo("A", pasta + "/saida")), "novo");
    EXPECT_TRUE(m.DeletarArquivo("A"));
    EXPECT_TRUE(m.DeletarArquivo("A")) << "nothing to delete is no error";
    try {
        m.ExportarArquivo("A", pasta + "/saida");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Arquivo \"A\" não existe na base de dados");
    }
}

TEST_F(Binario, MesmoArquivoSoUmaVezCRCIgualNaoBasta) {
    const std::string captura = Arquivo("tela.png", "PNG same pixels");
    EXPECT_TRUE(m.CarregarArquivo(captura, "B", false));
    // The same file again, under any description, key or not.
    for (const auto& [descricao, chave] : {std::pair{"B", false}, {"C", true}, {"D", false}}) {
        // Names the description in a failure, as the three cases share the same lines.
        SCOPED_TRACE(descricao);
        try {
            m.CarregarArquivo(captura, descricao, chave);
            ADD_FAILURE() << "stored twice";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Arquivo já carregado");
        }
    }
    EXPECT_EQ(Linhas("B"), 1);
    // Two different files with one CRC ("plumless"/"buckeroo" collide): the
    // second is not the first.
    ASSERT_EQ(rtl::Crc32("plumless"), rtl::Crc32("buckeroo"));
    EXPECT_TRUE(m.CarregarArquivo(Arquivo("p", "plumless"), "A", true));
    // The CRC finds the row of "plumless", but its bytes differ, so "buckeroo" counts as not
    // stored and may replace it under A.
    EXPECT_FALSE(m.ArquivoCarregado(Arquivo("q", "buckeroo")));
    EXPECT_TRUE(m.CarregarArquivo(Arquivo("q", "buckeroo"), "A", true));
    EXPECT_EQ(rtl::ReadFileBytes(m.ExportarArquivo("A", pasta + "/saida")), "buckeroo");
}

TEST_F(Binario, SemConexao) {
    // Not null, just never opened. The file does exist, so false can come only from the connection
    // test and not from the missing-file check.
    db::TIBDatabase fechada;
    m.SetDatabase(&fechada);
    const std::string a = Arquivo("a.bin", "x");
    EXPECT_FALSE(m.ArquivoCarregado(a));
    EXPECT_FALSE(m.CarregarArquivo(a, "A", true));
}

}  // namespace
