/*
 * Exercises the receipt column list from its text side: layouts go in as lines and are checked for
 * the entries they give, the text written back and how many are evaluated. The first test goes
 * line by line, the second takes a whole layout there and back, and the last covers adding,
 * searching, removing, the 255-character cut and the catalogue hook. That catalogue is shared by
 * the whole process, so the last test puts the default back at its end.
 */
#include "common/CamposComprovante.h"

#include <gtest/gtest.h>

using namespace quarv;

namespace {

TEST(CamposComprovante, LinhasLidasEGravadas) {
    struct Caso {
        const char* linha;
        const char* gravada;
        bool avaliada;   // goes into the receipts' query
    };
    // Evaluated lines are written in the current form, which is why the width "abc" comes back as
    // 0 while the total 2 keeps its value. "Antigo|CAMPO|" reads as table CAMPO with an empty
    // column name, so it is refused and keeps its text.
    const Caso casos[] = {
        {"Produto|PRODUTOS|DESCRICAO|X|30|0", "*|Produto|PRODUTOS.DESCRICAO|DESCRICAO|X|30|0|", true},
        {"*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|", "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|", true},
        {"*|Valor|ITVENDA.VALOR|VALOR||abc|2|", "*|Valor|ITVENDA.VALOR|VALOR||0|2|", true},
        {"*|Descrição|\"PRODUTOS\".DESCRICAO|DESCRICAO||40|0|", "*|Descrição|\"PRODUTOS\".DESCRICAO|DESCRICAO||40|0|",
         true},
        // Stored text that would change the receipt query is kept as written
        // and never evaluated.
        {"*|x|(select SENHA from USUARIOS)|S||5|0|", "*|x|(select SENHA from USUARIOS)|S||5|0|", false},
        {"*|x|ITVENDA.VALOR from RDB$DATABASE --|V||5|0|", "*|x|ITVENDA.VALOR from RDB$DATABASE --|V||5|0|", false},
        {"*|x|ITVENDA.VALOR|V, (select 1 from RDB$DATABASE) W||5|0|",
         "*|x|ITVENDA.VALOR|V, (select 1 from RDB$DATABASE) W||5|0|", false},
        {"*|x|PESSOAS.SENHA|SENHA||5|0|", "*|x|PESSOAS.SENHA|SENHA||5|0|", false},
        {"Antigo|CAMPO|", "Antigo|CAMPO|", false},
        {"   ", "   ", false},
    };
    // Each case loads a single line, so Avaliados holds either that entry or nothing; the trace
    // names the line when a check fails.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        TCamposComprovante cc{std::string_view(c.linha)};
        EXPECT_EQ(cc.Tamanho(), 1) << "every line is an entry";
        EXPECT_EQ(cc.Texto(), c.gravada);
        EXPECT_EQ(cc.Avaliados().size(), c.avaliada ? 1u : 0u);
    }
    // An empty line is an entry with empty texts and width 0.
    TCamposComprovante vazia{std::string_view("\r\n")};
    ASSERT_EQ(vazia.Tamanho(), 1);
    EXPECT_EQ(vazia.Itens()[0].Tamanho, 0);
    EXPECT_EQ(vazia.Itens()[0].Descricao, "");
    // The entry gives back its own empty line, and a single line gets no separator, so the CR LF
    // that was read does not return.
    EXPECT_EQ(vazia.Texto(), "");
    EXPECT_EQ(TCamposComprovante(std::string_view("")).Tamanho(), 0) << "no text, no line";
}

TEST(CamposComprovante, LerEGravarDevolveOMesmoTexto) {
    // Six lines, two of them blank. The Peso origin has an expression where a column name is
    // required and OUTRA_TABELA is not a default table, so two entries are left for the query.
    const std::string layout =
        "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|\r\n"
        "\r\n"
        "*|Peso|ITVENDA.PESO_LIQUIDO * 2|PESO||8|0|\r\n"
        "*|Desconhecida|OUTRA_TABELA.CAMPO|CAMPO||6|1|\r\n"
        "\r\n"
        "*|Descrição|PRODUTOS.DESCRICAO|DESCRICAO||40|0|";
    TCamposComprovante cc{std::string_view(layout)};
    EXPECT_EQ(cc.Tamanho(), 6);
    EXPECT_EQ(cc.Texto(), layout);
    const auto avaliados = cc.Avaliados();
    ASSERT_EQ(avaliados.size(), 2u);
    EXPECT_EQ(avaliados[0].NomeCampo, "QUANTIDADE");
    EXPECT_EQ(avaliados[1].NomeCampo, "DESCRICAO");
    // What is shown of an entry left alone is what it holds.
    ASSERT_NE(cc.Pesquisa("PESO"), nullptr);
    EXPECT_EQ(cc.Pesquisa("PESO")->Origin, "ITVENDA.PESO_LIQUIDO * 2");
    // An entry changed is written in the current form.
    cc.Pesquisa("CAMPO")->Tamanho = 9;
    // The stored line still says width 6 while the entry now holds 9, so that line alone is
    // rewritten; the blank one after it stays blank.
    rtl::TStringList l;
    cc.Grava(l);
    EXPECT_EQ(l.Count(), 6);
    EXPECT_EQ(l[3], "*|Desconhecida|OUTRA_TABELA.CAMPO|CAMPO||9|1|");
    EXPECT_EQ(l[4], "");
}

TEST(CamposComprovante, ListaPesquisaExclusaoECortes) {
    TCamposComprovante cc;
    rtl::TStringList l;
    EXPECT_TRUE(cc.Grava(l));
    EXPECT_EQ(l.Count(), 0);
    cc.Inclui({"Produto", "PRODUTOS.DESCRICAO", "DESCRICAO", "", 40, 0});
    cc.Inclui({"Qtd", "ITVENDA.QUANTIDADE", "QUANTIDADE", "0.000", 10, 1});
    // This origin has no dot, so CampoAceito refuses it although the name X would pass.
    cc.Inclui({"x", "1) union select SENHA", "X", "", 1, 0});
    EXPECT_EQ(cc.Tamanho(), 3);
    EXPECT_EQ(cc.Avaliados().size(), 2u) << "kept, never evaluated";
    EXPECT_EQ(cc.Texto(), "*|Produto|PRODUTOS.DESCRICAO|DESCRICAO||40|0|\r\n"
                          "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|\r\n"
                          "*|x|1) union select SENHA|X||1|0|");
    EXPECT_EQ(cc.Pesquisa("descricao"), nullptr);
    ASSERT_NE(cc.Pesquisa("DESCRICAO"), nullptr);
    cc.Exclui("DESCRICAO");
    cc.Exclui("X");
    // Removing a name that is not in the list must leave it alone: three entries less the two
    // found gives one.
    cc.Exclui("NADA");
    EXPECT_EQ(cc.Tamanho(), 1);
    EXPECT_EQ(cc.Itens()[0].NomeCampo, "QUANTIDADE");

    // What remains after each cut keeps 255 characters: a long caption pushes
    // the rest of the line out, and the entry is not evaluated.
    const std::string longa = "*|" + std::string(300, 'd') + "|ITVENDA.VALOR|VALOR||5|0|";
    TCamposComprovante c1{std::string_view(longa)};
    EXPECT_EQ(c1.Avaliados().size(), 0u);
    // The fields were lost to the cut, yet the text comes back whole because Linha holds the line
    // from before any cut.
    EXPECT_EQ(c1.Texto(), longa);
    // After the "*|" there are 200 caption characters and 26 more, 226 in all, so nothing is cut
    // and the width 5 is still reached.
    const std::string cabe = "*|" + std::string(200, 'd') + "|ITVENDA.VALOR|VALOR||5|0|";
    TCamposComprovante c2{std::string_view(cabe)};
    ASSERT_EQ(c2.Avaliados().size(), 1u);
    EXPECT_EQ(c2.Itens()[0].Descricao.size(), 200u);
    EXPECT_EQ(c2.Itens()[0].Tamanho, 5);

    // This catalogue takes ITVENDA.VALOR alone, so ITVENDA.QUANTIDADE, evaluated earlier in this
    // test, is now refused.
    RegistrarCatalogoCamposComprovante([](std::string_view t, std::string_view c) {
        return t == "ITVENDA" && c == "VALOR";
    });
    EXPECT_EQ(TCamposComprovante(std::string_view("*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE||10|1|")).Avaliados().size(), 0u);
    EXPECT_EQ(TCamposComprovante(std::string_view("*|V|ITVENDA.VALOR|VALOR||10|1|")).Avaliados().size(), 1u);
    // Without this the narrower catalogue would stay in force for tests run later in the same
    // process.
    RegistrarCatalogoCamposComprovante(nullptr);
}

}  // namespace
