#pragma once
// For tests only: checks every table-driven enumeration of a descriptor list
// against the conversion rules, from the same tables the code uses.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <span>
#include <string>

#include "fiscal/dfe/pcnConversao.h"

namespace quarv {

inline std::string MudarCaixaTeste(std::string_view s, bool maiusculas) {
    std::string r(s);
    for (char& c : r) c = maiusculas ? char(std::toupper(static_cast<unsigned char>(c)))
                                     : char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

inline void VerificarDescritores(std::span<const TDescritorEnumerado> descritores) {
    std::set<std::string_view> tipos;
    for (const auto& d : descritores) {
        SCOPED_TRACE(std::string(d.Tipo));
        EXPECT_TRUE(tipos.insert(d.Tipo).second) << "listed twice";
        if (d.ParaStr) {
            ASSERT_FALSE(d.Escrita.empty());
            std::set<int> comEntrada;
            for (const auto& e : d.Escrita) {
                std::string_view esperado;
                for (const auto& f : d.Escrita)
                    if (f.Valor == e.Valor) esperado = f.Codigo;   // last entry wins
                EXPECT_EQ(d.ParaStr(e.Valor), esperado) << "value " << int(e.Valor);
                comEntrada.insert(e.Valor);
            }
            for (int v = 0; v < 256; ++v) {
                if (!comEntrada.count(v)) {
                    EXPECT_EQ(d.ParaStr(v), "") << "value " << v;
                }
            }
        }
        if (d.StrPara) {
            ASSERT_FALSE(d.Leitura.empty());
            for (const auto& e : d.Leitura) {
                int esperado = -1;
                for (const auto& f : d.Leitura)
                    if (MudarCaixaTeste(f.Codigo, false) == MudarCaixaTeste(e.Codigo, false))
                        esperado = f.Valor;   // last entry wins
                for (const std::string& texto :
                     {std::string(e.Codigo), MudarCaixaTeste(e.Codigo, true),
                      MudarCaixaTeste(e.Codigo, false)}) {
                    bool ok = false;
                    EXPECT_EQ(d.StrPara(ok, texto), esperado) << "code \"" << texto << "\"";
                    EXPECT_TRUE(ok) << "code \"" << texto << "\"";
                }
                // No trimming: a trailing blank is an unlisted code.
                bool ok = true;
                EXPECT_EQ(d.StrPara(ok, std::string(e.Codigo) + " "), d.Leitura[0].Valor);
                EXPECT_FALSE(ok);
            }
            bool ok = true;
            EXPECT_EQ(d.StrPara(ok, "?não listado?"), d.Leitura[0].Valor);
            EXPECT_FALSE(ok);
        }
        // Both directions over one table: every written code reads back to a
        // value that writes the same code.
        if (d.ParaStr && d.StrPara) {
            for (const auto& e : d.Escrita) {
                bool ok = false;
                const std::string codigo = d.ParaStr(e.Valor);
                const int lido = d.StrPara(ok, codigo);
                EXPECT_TRUE(ok) << "value " << int(e.Valor);
                EXPECT_EQ(d.ParaStr(lido), codigo) << "value " << int(e.Valor);
            }
        }
    }
}

}  // namespace quarv
