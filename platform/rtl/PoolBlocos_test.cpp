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

}  // namespace
