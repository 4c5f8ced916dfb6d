#pragma once
// Blocks of one size handed out from slabs, for objects made and freed by the
// thousand (the titles of a bank return file): no trip to the general heap per
// object, and a slab goes back to the heap as soon as its last block is freed
// (one empty slab is kept for the next round).
#include <cstddef>
#include <mutex>

namespace rtl {

class TPoolBlocos {
public:
    // Blocks of `tamanho` bytes, `porLaje` of them in each slab (0: as many as fit
    // in 64 KiB, below the size the heap would map on its own for each slab).
    explicit TPoolBlocos(std::size_t tamanho, std::size_t porLaje = 0);
    ~TPoolBlocos();
    TPoolBlocos(const TPoolBlocos&) = delete;
    TPoolBlocos& operator=(const TPoolBlocos&) = delete;

    // Aligned as operator new aligns; std::bad_alloc when memory runs out.
    void* Alocar();
    // `quantos` blocks under one lock, into `blocos`.
    void Alocar(void** blocos, std::size_t quantos);
    // A block from Alocar of this pool (nullptr is ignored).
    void Liberar(void* bloco) noexcept;
    // Many blocks of this pool under one lock (a set closing its rows).
    void Liberar(void* const* blocos, std::size_t quantos) noexcept;

    // Slabs the pool holds now, the kept empty one included.
    std::size_t Lajes() const;

private:
    struct Laje;
    struct Livre;
    // An emptied slab: out of the list, kept as the empty one or freed.
    void soltar(Laje* l) noexcept;
    static Laje* lajeDe(void* bloco) noexcept;
    void devolver(void* bloco) noexcept;
    void* tirar();

    mutable std::mutex m_;
    std::size_t passo_, porLaje_;
    Laje* comLivres_ = nullptr;  // slabs with a free block, in a ring-free list
    Laje* vazia_ = nullptr;      // the one empty slab kept
    std::size_t lajes_ = 0;
};

}  // namespace rtl
