#include "platform/rtl/PoolBlocos.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace rtl {

namespace {
constexpr std::size_t kAlinhamento = alignof(std::max_align_t);
constexpr std::size_t Arredondar(std::size_t n) { return (n + kAlinhamento - 1) / kAlinhamento * kAlinhamento; }
}  // namespace

// A freed block holds the next free block of its slab.
struct TPoolBlocos::Livre {
    Livre* proximo;
};

// Each block is preceded by a word naming its slab.
struct alignas(std::max_align_t) TPoolBlocos::Laje {
    Laje* anterior = nullptr;
    Laje* proxima = nullptr;
    Livre* livres = nullptr;
    std::size_t usados = 0;
    std::size_t intocados = 0;  // blocks at the end never handed out yet
    bool naLista = false;
    char* blocos() { return reinterpret_cast<char*>(this) + Arredondar(sizeof(Laje)); }
};

TPoolBlocos::TPoolBlocos(std::size_t tamanho, std::size_t porLaje)
    : passo_(Arredondar(sizeof(Laje*)) + Arredondar(tamanho ? tamanho : 1)),
      porLaje_(porLaje ? porLaje : std::max<std::size_t>(1, (64 * 1024 - Arredondar(sizeof(Laje))) / passo_)) {}

TPoolBlocos::~TPoolBlocos() {
    // Blocks still out at the end of the program stay valid: only the slabs with
    // nothing in use are released.
    if (vazia_) std::free(vazia_);
    for (Laje* l = comLivres_; l;) {
        Laje* p = l->proxima;
        if (l->usados == 0) std::free(l);
        l = p;
    }
}

void* TPoolBlocos::Alocar() {
    std::lock_guard<std::mutex> trava(m_);
    return tirar();
}

void TPoolBlocos::Alocar(void** blocos, std::size_t quantos) {
    std::lock_guard<std::mutex> trava(m_);
    std::size_t feitos = 0;
    try {
        while (feitos < quantos) {
            Laje* l = comLivres_;
            if (l && !l->livres && l->intocados > 1) {
                // Blocks never handed out, one after another at the end of the
                // slab: all but the last taken at once (the slab stays in the
                // list; tirar takes the last and sees it full).
                const std::size_t k = std::min(quantos - feitos, l->intocados - 1);
                char* b = l->blocos() + passo_ * (porLaje_ - l->intocados);
                for (std::size_t i = 0; i < k; ++i, b += passo_) {
                    *reinterpret_cast<Laje**>(b) = l;
                    blocos[feitos++] = b + Arredondar(sizeof(Laje*));
                }
                l->intocados -= k;
                l->usados += k;
                continue;
            }
            blocos[feitos++] = tirar();
        }
    } catch (...) {
        for (std::size_t i = 0; i < feitos; ++i) devolver(blocos[i]);
        throw;
    }
}

void* TPoolBlocos::tirar() {
    Laje* l = comLivres_;
    if (!l) {
        l = vazia_;
        vazia_ = nullptr;
        if (!l) {
            void* m = std::malloc(Arredondar(sizeof(Laje)) + passo_ * porLaje_);
            if (!m) throw std::bad_alloc();
            l = new (m) Laje;
            l->intocados = porLaje_;
            ++lajes_;
        }
        l->naLista = true;
        l->anterior = nullptr;
        l->proxima = comLivres_;
        if (comLivres_) comLivres_->anterior = l;
        comLivres_ = l;
    }
    char* b;
    if (l->livres) {
        b = reinterpret_cast<char*>(l->livres) - Arredondar(sizeof(Laje*));
        l->livres = l->livres->proximo;
    } else {
        b = l->blocos() + passo_ * (porLaje_ - l->intocados);
        --l->intocados;
        *reinterpret_cast<Laje**>(b) = l;
    }
    ++l->usados;
    if (!l->livres && l->intocados == 0) {
        // Full: out of the list until a block comes back.
        if (l->anterior) l->anterior->proxima = l->proxima;
        else comLivres_ = l->proxima;
        if (l->proxima) l->proxima->anterior = l->anterior;
        l->naLista = false;
    }
    return b + Arredondar(sizeof(Laje*));
}

void TPoolBlocos::Liberar(void* bloco) noexcept {
    if (!bloco) return;
    std::lock_guard<std::mutex> trava(m_);
    devolver(bloco);
}

void TPoolBlocos::Liberar(void* const* blocos, std::size_t quantos) noexcept {
    std::lock_guard<std::mutex> trava(m_);
    for (std::size_t i = 0; i < quantos;) {
        if (!blocos[i]) {
            ++i;
            continue;
        }
        // A run of blocks of one slab (a set's rows, fetched one after
        // another, lie one after another): when it is all the slab still
        // lends, the slab goes at once, with no free list threaded.
        Laje* l = lajeDe(blocos[i]);
        std::size_t j = i + 1;
        while (j < quantos && blocos[j] && lajeDe(blocos[j]) == l) ++j;
        if (j - i == l->usados) {
            l->usados = 0;
            soltar(l);
        } else {
            for (std::size_t k = i; k < j; ++k) devolver(blocos[k]);
        }
        i = j;
    }
}

TPoolBlocos::Laje* TPoolBlocos::lajeDe(void* bloco) noexcept {
    return *reinterpret_cast<Laje**>(static_cast<char*>(bloco) - Arredondar(sizeof(Laje*)));
}

void TPoolBlocos::devolver(void* bloco) noexcept {
    char* b = static_cast<char*>(bloco) - Arredondar(sizeof(Laje*));
    Laje* l = *reinterpret_cast<Laje**>(b);
    auto* livre = static_cast<Livre*>(bloco);
    livre->proximo = l->livres;
    l->livres = livre;
    --l->usados;
    if (!l->naLista) {
        l->naLista = true;
        l->anterior = nullptr;
        l->proxima = comLivres_;
        if (comLivres_) comLivres_->anterior = l;
        comLivres_ = l;
    }
    if (l->usados == 0) soltar(l);
}

void TPoolBlocos::soltar(Laje* l) noexcept {
    if (l->naLista) {
        if (l->anterior) l->anterior->proxima = l->proxima;
        else comLivres_ = l->proxima;
        if (l->proxima) l->proxima->anterior = l->anterior;
        l->naLista = false;
    }
    if (vazia_) {
        std::free(l);
        --lajes_;
        return;
    }
    // Kept for the next round, as new.
    l->livres = nullptr;
    l->intocados = porLaje_;
    vazia_ = l;
}

std::size_t TPoolBlocos::Lajes() const {
    std::lock_guard<std::mutex> trava(m_);
    return lajes_;
}

}  // namespace rtl
