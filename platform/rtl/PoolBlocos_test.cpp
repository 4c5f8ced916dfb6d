#include "platform/rtl/PoolBlocos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

using rtl::TPoolBlocos;

TEST(PoolBlocos, BlocosDistintosAlinhadosEReusados) {
    TPoolBlocos pool(40, 4);
    std::vector<void*> v;
    for (int i = 0; i < 10; ++i) {
        void* p = pool.Alocar();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, i, 40);  // the whole block is the caller's
        v.push_back(p);
    }
    EXPECT_EQ(std::set<void*>(v.begin(), v.end()).size(), v.size());
    EXPECT_EQ(pool.Lajes(), 3u);  // 4 + 4 + 2
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 40; ++j) ASSERT_EQ(static_cast<unsigned char*>(v[i])[j], i);
    // A freed block is handed out again before any new slab is taken.
    pool.Liberar(v[5]);
    EXPECT_EQ(pool.Alocar(), v[5]);
    EXPECT_EQ(pool.Lajes(), 3u);
    for (void* p : v) pool.Liberar(p);
    // Emptied slabs go back to the heap, one is kept for the next round.
    EXPECT_EQ(pool.Lajes(), 1u);
    pool.Liberar(nullptr);
}

TEST(PoolBlocos, OrdemQualquerDeLiberacao) {
    TPoolBlocos pool(24, 8);
    std::mt19937 g(7);
    std::vector<void*> vivos;
    for (int rodada = 0; rodada < 50; ++rodada) {
        for (int i = 0; i < 37; ++i) {
            auto* p = static_cast<std::uint64_t*>(pool.Alocar());
            p[0] = reinterpret_cast<std::uintptr_t>(p);
            vivos.push_back(p);
        }
        std::shuffle(vivos.begin(), vivos.end(), g);
        const size_t metade = vivos.size() / 2;
        for (size_t i = metade; i < vivos.size(); ++i) pool.Liberar(vivos[i]);
        vivos.resize(metade);
        for (void* p : vivos) ASSERT_EQ(*static_cast<std::uint64_t*>(p), reinterpret_cast<std::uintptr_t>(p));
    }
    for (void* p : vivos) pool.Liberar(p);
    EXPECT_EQ(pool.Lajes(), 1u);
}

TEST(PoolBlocos, EmLote) {
    TPoolBlocos pool(32, 4);
    // Blocks taken and given back many at a time.
    std::vector<void*> v(10);
    pool.Alocar(v.data(), v.size());
    EXPECT_EQ(std::set<void*>(v.begin(), v.end()).size(), v.size());
    EXPECT_EQ(pool.Lajes(), 3u);
    // Part of the blocks in one call (a null among them is ignored): their
    // slabs stay while they hold another block.
    std::vector<void*> lote(v.begin(), v.begin() + 5);
    lote.push_back(nullptr);
    pool.Liberar(lote.data(), lote.size());
    EXPECT_EQ(pool.Lajes(), 3u);
    const std::set<void*> livres(v.begin(), v.begin() + 5);
    void* p = pool.Alocar();
    EXPECT_TRUE(livres.count(p));
    v[0] = p;
    std::vector<void*> resto = {v[0]};
    resto.insert(resto.end(), v.begin() + 5, v.end());
    pool.Liberar(resto.data(), resto.size());
    EXPECT_EQ(pool.Lajes(), 1u);
}

TEST(PoolBlocos, LoteDeLajesInteiras) {
    // Slabs A and B full, C lending 2 of its 4: a set's rows given back in
    // the order they were taken, a slab at a time.
    TPoolBlocos pool(32, 4);
    std::vector<void*> v(10);
    pool.Alocar(v.data(), v.size());
    for (size_t i = 0; i < v.size(); ++i) *static_cast<std::uint64_t*>(v[i]) = i;
    auto intactos = [&](const std::vector<size_t>& quais) {
        for (size_t i : quais) ASSERT_EQ(*static_cast<std::uint64_t*>(v[i]), i);
    };
    // B whole, in one run: it is kept as the empty slab; A and C untouched.
    pool.Liberar(v.data() + 4, 4);
    EXPECT_EQ(pool.Lajes(), 3u);
    intactos({0, 1, 2, 3, 8, 9});
    // C's two free blocks come first, then B's four, never a block in use.
    std::vector<void*> novos(6);
    pool.Alocar(novos.data(), novos.size());
    const std::set<void*> c(v.begin() + 8, v.end()), b(v.begin() + 4, v.begin() + 8);
    for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(c.count(novos[i]) || b.count(novos[i]));
    for (size_t i = 2; i < 6; ++i) EXPECT_TRUE(b.count(novos[i]));
    EXPECT_EQ(pool.Lajes(), 3u);
    // Runs shorter than what their slab lends (A and C taking turns, the new
    // blocks among them) leave every slab standing until its last block.
    std::vector<void*> alternados = {v[0], novos[0], v[1], v[8], v[2]};
    pool.Liberar(alternados.data(), alternados.size());
    EXPECT_EQ(pool.Lajes(), 3u);
    intactos({3, 9});
    std::vector<void*> resto = {v[3], novos[1], v[9], novos[2], novos[3], novos[4], novos[5]};
    pool.Liberar(resto.data(), resto.size());
    EXPECT_EQ(pool.Lajes(), 1u);
    // The pool still lends as new.
    std::vector<void*> depois(9);
    pool.Alocar(depois.data(), depois.size());
    EXPECT_EQ(std::set<void*>(depois.begin(), depois.end()).size(), depois.size());
    EXPECT_EQ(pool.Lajes(), 3u);
    pool.Liberar(depois.data(), depois.size());
    EXPECT_EQ(pool.Lajes(), 1u);
}

}  // namespace
