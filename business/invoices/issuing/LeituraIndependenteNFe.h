#pragma once
// For the tests of the NF-e imports: a stored note held to an independent
// reading of its file. Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::teste {

// The file's columns as python3 reads them (testdata/colunas_nfe.py, none of
// the system's code), against the stored note of that ID: more than
// `minimo` of them.
inline void ConferirComLeituraIndependente(db::TIBDatabase& bd, const std::string& arquivo, int id, int minimo = 100) {
    const std::string saida = arquivo + ".colunas";
    ASSERT_EQ(std::system(("python3 '" + std::string(QUARV_SOURCE_DIR) + "/business/invoices/issuing/testdata/colunas_nfe.py' '" +
                           arquivo + "' > '" + saida + "'")
                              .c_str()),
              0);
    std::istringstream linhas(rtl::ReadFileBytes(saida));
    std::string linha;
    int conferidas = 0;
    while (std::getline(linhas, linha)) {
        const size_t p1 = linha.find('.'), p2 = linha.find('.', p1 + 1), ig = linha.find('=');
        ASSERT_TRUE(p1 != std::string::npos && p2 != std::string::npos && ig != std::string::npos) << linha;
        const std::string tabela = linha.substr(0, p1), item = linha.substr(p1 + 1, p2 - p1 - 1),
                          coluna = linha.substr(p2 + 1, ig - p2 - 1);
        std::string esperado = linha.substr(ig + 1);
        std::string sql = "select " + coluna + " from ";
        if (tabela == "N") sql += "NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id);
        else
            sql += std::string(tabela == "I" ? "ITENS_NOTAFISCAL" : "SERVICOS_NOTAFISCAL") +
                   " where ID_NOTAFISCAL = " + std::to_string(id) + " and ITEM = " + item;
        const std::string lido = rtl::Trim(Valor(bd, sql));
        // A text is kept to its column's width (the file keeps it whole).
        const std::string tabelaSQL = tabela == "N" ? "NOTASFISCAIS" : tabela == "I" ? "ITENS_NOTAFISCAL" : "SERVICOS_NOTAFISCAL";
        const std::string largura =
            Valor(bd, "select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on F.RDB$FIELD_NAME = "
                      "R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = '" + tabelaSQL + "' and R.RDB$FIELD_NAME = '" +
                      coluna + "' and F.RDB$FIELD_TYPE in (14, 37)");
        if (!largura.empty()) esperado = rtl::Copy(esperado, 1, std::stoi(largura));
        char* fim1 = nullptr;
        char* fim2 = nullptr;
        const std::string a = rtl::StringReplace(lido, ",", ".", rtl::rfReplaceAll);
        const double x = std::strtod(a.c_str(), &fim1), y = std::strtod(esperado.c_str(), &fim2);
        const bool numeros = !a.empty() && !esperado.empty() && *fim1 == 0 && *fim2 == 0;
        if (numeros) EXPECT_NEAR(x, y, 1e-4) << linha;
        else EXPECT_EQ(lido, rtl::Trim(esperado)) << linha;
        ++conferidas;
    }
    EXPECT_GT(conferidas, minimo);
}

}  // namespace quarv::teste
