#pragma once
// The titles the boleto benchmarks write: n titles of one carteira, due
// over two months from 2026-03-01, each for a person in Florianópolis.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "payments/boleto/REZoBoleto.h"
#include "bench/lado_a_lado.h"
#include "platform/rtl/DateTime.h"

namespace bench {

inline void AdicionarTitulos(quarv::boleto::TREZoBoleto& c, int n, const std::string& carteira) {
    using namespace quarv::boleto;
    for (int i = 0; i < n; ++i) {
        TREZoTitulo& t = c.AdicionarTitulo();
        t.SetCarteira(carteira);
        t.SetNossoNumero(std::to_string(i + 1));
        t.SetVencimento(rtl::EncodeDate(2026, 3, 1) + i % 60);
        t.DataDocumento = rtl::EncodeDate(2026, 2, 1);
        t.SetValorDocumento(rtl::Currency::FromRaw(1000000 + 10000LL * (i % 5000)));
        t.NumeroDocumento = "NF" + std::to_string(100000 + i);
        t.SeuNumero = std::to_string(i + 1);
        t.Sacado().Pessoa = pFisica;
        t.Sacado().NomeSacado = "CLIENTE NUMERO " + std::to_string(i);
        t.Sacado().CNPJCPF = "12345678909";
        t.Sacado().Logradouro = "RUA DAS FLORES";
        t.Sacado().Numero = std::to_string(i % 900);
        t.Sacado().Bairro = "CENTRO";
        t.Sacado().CEP = "88000100";
        t.Sacado().Cidade = "FLORIANOPOLIS";
        t.Sacado().UF = "SC";
    }
}

// The lines of a file's text (its LF characters).
inline size_t ContarLinhas(const char* d, size_t n) {
    size_t linhas = 0;
    for (size_t i = 0; i < n; ++i) linhas += d[i] == '\n';
    return linhas;
}

// The number at a record's 1-based position, of n characters (n < 24).
inline long long NumeroEm(const char* l, int de, int n) {
    char b[24];
    std::memcpy(b, l + de - 1, static_cast<size_t>(n));
    b[n] = 0;
    return std::strtoll(b, nullptr, 10);
}

// Nine rounds of two ways of one work side by side, each giving a count
// that must be `esperado`; the benchmark fails with `erro` otherwise.
inline void ContagemLadoALado(benchmark::State& state, const std::string& nomeA, const std::function<size_t()>& a,
                              const std::string& nomeB, const std::function<size_t()>& b, size_t esperado,
                              const char* erro) {
    bool certo = true;
    for (auto _ : state)
        LadoALado(
            state, 9, nomeA, [&](int) { return Medir([&] { certo &= a() == esperado; }); }, nomeB,
            [&](int) { return Medir([&] { certo &= b() == esperado; }); });
    if (!certo) state.SkipWithError(erro);
}

}  // namespace bench
