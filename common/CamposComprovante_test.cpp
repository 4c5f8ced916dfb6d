#include "common/CamposComprovante.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"

using namespace quarv;

namespace {

TEST(CamposComprovante, LinhasLidasEGravadas) {
    struct Caso {
        const char* linha;
        const char* gravada;   // empty: no entry
    };
    const Caso casos[] = {
        {"Produto|PRODUTOS|DESCRICAO|X|30|0", "*|Produto|PRODUTOS.DESCRICAO|DESCRICAO|X|30|0|"},
        {"*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|", "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|"},
        {"*|Valor|ITVENDA.VALOR|VALOR||abc|2|", "*|Valor|ITVENDA.VALOR|VALOR||0|2|"},
        {"*|Descrição|\"PRODUTOS\".DESCRICAO|DESCRICAO||40|0|", "*|Descrição|\"PRODUTOS\".DESCRICAO|DESCRICAO||40|0|"},
        // Stored text that would change the receipt query gives no entry.
        {"*|x|(select SENHA from USUARIOS)|S||5|0|", ""},
        {"*|x|ITVENDA.VALOR from RDB$DATABASE --|V||5|0|", ""},
        {"*|x|ITVENDA.VALOR|V, (select 1 from RDB$DATABASE) W||5|0|", ""},
        {"*|x|PESSOAS.SENHA|SENHA||5|0|", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        TCamposComprovante cc{std::string_view(c.linha)};
        EXPECT_EQ(cc.Texto(), c.gravada);
        EXPECT_EQ(cc.Tamanho(), *c.gravada ? 1 : 0);
    }
    TCamposComprovante dois(std::string_view("*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|\r\n\r\n"
                                             "Produto|PRODUTOS|DESCRICAO|X|30|0"));
    EXPECT_EQ(dois.Tamanho(), 2);
    EXPECT_TRUE(dois.Pesquisa("QUANTIDADE")->Totalizar);
    EXPECT_EQ(dois.Texto(), "*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE|0.000|10|1|\r\n"
                            "*|Produto|PRODUTOS.DESCRICAO|DESCRICAO|X|30|0|");
}

TEST(CamposComprovante, ListaPesquisaExclusaoECortes) {
    TCamposComprovante cc;
    rtl::TStringList l;
    EXPECT_TRUE(cc.Grava(l));
    EXPECT_EQ(l.Count(), 0);
    cc.Inclui({"Produto", "PRODUTOS.DESCRICAO", "DESCRICAO", "", 40, 0});
    cc.Inclui({"Qtd", "ITVENDA.QUANTIDADE", "QUANTIDADE", "0.000", 10, 1});
    EXPECT_THROW(cc.Inclui({"x", "1) union select SENHA", "X", "", 1, 0}), rtl::Exception);
    EXPECT_EQ(cc.Pesquisa("descricao"), nullptr);
    ASSERT_NE(cc.Pesquisa("DESCRICAO"), nullptr);
    cc.Exclui("DESCRICAO");
    cc.Exclui("NADA");
    EXPECT_EQ(cc.Tamanho(), 1);
    EXPECT_EQ(cc.Itens()[0].NomeCampo, "QUANTIDADE");

    // What remains after each cut keeps 255 characters: a long caption pushes
    // the rest of the line out.
    const std::string longa = "*|" + std::string(300, 'd') + "|ITVENDA.VALOR|VALOR||5|0|";
    EXPECT_EQ(TCamposComprovante(std::string_view(longa)).Tamanho(), 0);
    const std::string cabe = "*|" + std::string(200, 'd') + "|ITVENDA.VALOR|VALOR||5|0|";
    TCamposComprovante c2{std::string_view(cabe)};
    ASSERT_EQ(c2.Tamanho(), 1);
    EXPECT_EQ(c2.Itens()[0].Descricao.size(), 200u);
    EXPECT_EQ(c2.Itens()[0].Tamanho, 5);

    RegistrarCatalogoCamposComprovante([](std::string_view t, std::string_view c) {
        return t == "ITVENDA" && c == "VALOR";
    });
    EXPECT_EQ(TCamposComprovante(std::string_view("*|Qtd|ITVENDA.QUANTIDADE|QUANTIDADE||10|1|")).Tamanho(), 0);
    EXPECT_EQ(TCamposComprovante(std::string_view("*|V|ITVENDA.VALOR|VALOR||10|1|")).Tamanho(), 1);
    RegistrarCatalogoCamposComprovante(nullptr);
}

}  // namespace
