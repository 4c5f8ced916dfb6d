#pragma once
// For the sources of the enumeration modules only: the macros that turn one
// conversion table into its typed functions and its descriptor, so that every
// table is written once, as data.
#include "fiscal/dfe/pcnConversao.h"

// Value to code and code to value over one table. Writing gives the code
// also as a view of the table's constant text (ParaStr followed by "Vista";
// "" for a value with no code).
#define QUARV_CONVERSAO(Tipo, ParaStr, StrPara, tabela) \
    QUARV_ESCRITA(Tipo, ParaStr, tabela)               \
    QUARV_LEITURA(Tipo, StrPara, tabela)

#define QUARV_ESCRITA(Tipo, ParaStr, tabela)                           \
    std::string_view ParaStr##Vista(Tipo v) {                            \
        static const ::quarv::TIndiceEnumerado indice(tabela);           \
        return indice.Codigo(static_cast<int>(v));                       \
    }                                                                    \
    std::string ParaStr(Tipo v) { return std::string(ParaStr##Vista(v)); }

#define QUARV_LEITURA(Tipo, StrPara, tabela)                                   \
    Tipo StrPara(bool& ok, std::string_view s) {                               \
        return static_cast<Tipo>(::quarv::StrParaEnumerado(ok, s, tabela));     \
    }

// Descriptor entries (a table for writing and one for reading).
#define QUARV_DESCRITOR2(Tipo, ParaStr, StrPara, tabEscrita, tabLeitura)                 \
    ::quarv::TDescritorEnumerado {                                                       \
        #Tipo, tabEscrita, tabLeitura,                                                   \
            [](int v) { return ParaStr(static_cast<Tipo>(v)); },                         \
            [](bool& ok, std::string_view s) { return static_cast<int>(StrPara(ok, s)); } \
    }
#define QUARV_DESCRITOR(Tipo, ParaStr, StrPara, tabela) \
    QUARV_DESCRITOR2(Tipo, ParaStr, StrPara, tabela, tabela)
#define QUARV_DESCRITOR_LEITURA(Tipo, StrPara, tabela)                                   \
    ::quarv::TDescritorEnumerado {                                                       \
        #Tipo, {}, tabela, nullptr,                                                      \
            [](bool& ok, std::string_view s) { return static_cast<int>(StrPara(ok, s)); } \
    }
#define QUARV_DESCRITOR_ESCRITA(Tipo, ParaStr, tabela)                                   \
    ::quarv::TDescritorEnumerado {                                                       \
        #Tipo, tabela, {}, [](int v) { return ParaStr(static_cast<Tipo>(v)); }, nullptr  \
    }

// A unit lists its tables once, as
//   #define TABELAS(X, X2, L, E) X(Tipo, ParaStr, StrPara, tabela) ...
// (X: one table both ways; X2: a writing and a reading table; L: read only;
// E: write only) and expands the list twice: QUARV_FUNCOES for the typed
// functions, QUARV_DESCRITORES inside the descriptor array.
#define QUARV_F_X(T, P, S, t) QUARV_CONVERSAO(T, P, S, t)
#define QUARV_F_X2(T, P, S, te, tl) QUARV_ESCRITA(T, P, te) QUARV_LEITURA(T, S, tl)
#define QUARV_F_L(T, S, t) QUARV_LEITURA(T, S, t)
#define QUARV_F_E(T, P, t) QUARV_ESCRITA(T, P, t)
#define QUARV_D_X(T, P, S, t) QUARV_DESCRITOR(T, P, S, t),
#define QUARV_D_X2(T, P, S, te, tl) QUARV_DESCRITOR2(T, P, S, te, tl),
#define QUARV_D_L(T, S, t) QUARV_DESCRITOR_LEITURA(T, S, t),
#define QUARV_D_E(T, P, t) QUARV_DESCRITOR_ESCRITA(T, P, t),
#define QUARV_FUNCOES(TABELAS) TABELAS(QUARV_F_X, QUARV_F_X2, QUARV_F_L, QUARV_F_E)
#define QUARV_DESCRITORES(TABELAS) TABELAS(QUARV_D_X, QUARV_D_X2, QUARV_D_L, QUARV_D_E)
