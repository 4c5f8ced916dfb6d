#pragma once
// The INI keys of a configuration part as one table: each row names the
// section, the key and how the value is taken from and given back to the
// part, so writing and reading a part walk the same rows and a key is spelled
// once. Rows are made by:
//   Campo<&T::membro>(secao, "Chave")         a public or befriended field
//   Propriedade<&T::Get, &T::Set>(secao, "Chave")  a getter and its setter
//   {secao, "Chave", gravar, ler}              anything else (secrets...)
// Booleans go through ReadBool/WriteBool, texts through ReadString/
// WriteString, integers and enumerations through their ordinal numbers
// (an unsigned value never reads below 0).
// Rows of the document section are skipped when the configuration has no
// section name; the others are always written and read.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/IniFile.h"

namespace quarv::ini {

enum class TSecao : unsigned char { DFe, Proxy, Documento };

template <class P>
struct TChave {
    using FnGravar = void (*)(const P&, rtl::TCustomIniFile&, std::string_view secao, std::string_view chave);
    using FnLer = void (*)(P&, const rtl::TCustomIniFile&, std::string_view secao, std::string_view chave);
    TSecao Secao;
    std::string_view Nome;
    FnGravar Gravar;
    FnLer Ler;
};

namespace detalhe {

template <class V>
void Gravar(rtl::TCustomIniFile& ini, std::string_view s, std::string_view k, const V& v) {
    if constexpr (std::is_same_v<V, bool>)
        ini.WriteBool(s, k, v);
    else if constexpr (std::is_same_v<V, std::string>)
        ini.WriteString(s, k, v);
    else
        ini.WriteInteger(s, k, static_cast<int>(v));
}

template <class V>
V Ler(const rtl::TCustomIniFile& ini, std::string_view s, std::string_view k, const V& atual) {
    if constexpr (std::is_same_v<V, bool>)
        return ini.ReadBool(s, k, atual);
    else if constexpr (std::is_same_v<V, std::string>)
        return ini.ReadString(s, k, atual);
    else if constexpr (std::is_unsigned_v<V> && !std::is_enum_v<V>)
        return static_cast<V>(std::max(0, ini.ReadInteger(s, k, static_cast<int>(atual))));
    else
        return static_cast<V>(ini.ReadInteger(s, k, static_cast<int>(atual)));
}

template <class M>
struct Membro;
template <class P, class V>
struct Membro<V P::*> {
    using Parte = P;
    using Valor = V;
};

template <class F>
struct Getter;
template <class P, class R>
struct Getter<R (P::*)() const> {
    using Parte = P;
    using Valor = std::remove_cvref_t<R>;
};

}  // namespace detalhe

template <auto M>
constexpr auto Campo(TSecao secao, std::string_view nome) {
    using P = typename detalhe::Membro<decltype(M)>::Parte;
    return TChave<P>{secao, nome,
                     [](const P& p, rtl::TCustomIniFile& ini, std::string_view s, std::string_view k) {
                         detalhe::Gravar(ini, s, k, p.*M);
                     },
                     [](P& p, const rtl::TCustomIniFile& ini, std::string_view s, std::string_view k) {
                         p.*M = detalhe::Ler(ini, s, k, p.*M);
                     }};
}

template <auto Get, auto Set>
constexpr auto Propriedade(TSecao secao, std::string_view nome) {
    using P = typename detalhe::Getter<decltype(Get)>::Parte;
    using V = typename detalhe::Getter<decltype(Get)>::Valor;
    return TChave<P>{secao, nome,
                     [](const P& p, rtl::TCustomIniFile& ini, std::string_view s, std::string_view k) {
                         detalhe::Gravar(ini, s, k, (p.*Get)());
                     },
                     [](P& p, const rtl::TCustomIniFile& ini, std::string_view s, std::string_view k) {
                         (p.*Set)(detalhe::Ler<V>(ini, s, k, (p.*Get)()));
                     }};
}

inline std::string_view NomeSecao(TSecao secao, std::string_view sessaoDocumento) {
    switch (secao) {
        case TSecao::DFe: return "DFe";
        case TSecao::Proxy: return "Proxy";
        case TSecao::Documento: return sessaoDocumento;
    }
    return {};
}

template <class P>
void Gravar(std::span<const TChave<P>> chaves, const P& parte, rtl::TCustomIniFile& ini,
            std::string_view sessaoDocumento) {
    for (const auto& c : chaves) {
        const std::string_view s = NomeSecao(c.Secao, sessaoDocumento);
        if (!s.empty()) c.Gravar(parte, ini, s, c.Nome);
    }
}

template <class P>
void Ler(std::span<const TChave<P>> chaves, P& parte, const rtl::TCustomIniFile& ini,
         std::string_view sessaoDocumento) {
    for (const auto& c : chaves) {
        const std::string_view s = NomeSecao(c.Secao, sessaoDocumento);
        if (!s.empty()) c.Ler(parte, ini, s, c.Nome);
    }
}

}  // namespace quarv::ini
