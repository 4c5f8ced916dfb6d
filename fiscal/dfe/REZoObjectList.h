#pragma once
// TREZoObjectList<T>: an ordered list that owns its items and frees them when
// it is cleared, when an item is deleted or replaced, and when it is destroyed.
// The collections of the fiscal document models are made of it: New (and its
// synonym Add) creates an item with its constructor defaults, appends it and
// returns it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exception.h"

namespace quarv {

template <class T>
class TREZoObjectList {
public:
    using Item = T;

    TREZoObjectList() = default;
    TREZoObjectList(const TREZoObjectList&) = delete;
    TREZoObjectList& operator=(const TREZoObjectList&) = delete;
    TREZoObjectList(TREZoObjectList&&) noexcept = default;
    TREZoObjectList& operator=(TREZoObjectList&&) noexcept = default;
    ~TREZoObjectList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    T& Items(int i) { return *items_[checked(i)]; }
    const T& Items(int i) const { return *items_[checked(i)]; }
    T& operator[](int i) { return Items(i); }
    const T& operator[](int i) const { return Items(i); }
    // Replaces item i (the old one is freed); a null item is refused.
    void SetItems(int i, std::unique_ptr<T> item) {
        if (!item) throw rtl::EListError("Item nulo não pode ser atribuído à lista");
        items_[checked(i)] = std::move(item);
    }

    T& New() {
        items_.push_back(std::make_unique<T>());
        return *items_.back();
    }
    T& Add() { return New(); }

    void Delete(int i) { items_.erase(items_.begin() + checked(i)); }
    void Clear() { items_.clear(); }

    T& Last() { return Items(Count() - 1); }
    const T& Last() const { return Items(Count() - 1); }

    // Range-for over the items (as references).
    template <class It, class V>
    struct Iterador {
        It it;
        V& operator*() const { return **it; }
        Iterador& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const Iterador& o) const { return it != o.it; }
    };
    auto begin() { return Iterador<typename Lista::iterator, T>{items_.begin()}; }
    auto end() { return Iterador<typename Lista::iterator, T>{items_.end()}; }
    auto begin() const { return Iterador<typename Lista::const_iterator, const T>{items_.begin()}; }
    auto end() const { return Iterador<typename Lista::const_iterator, const T>{items_.end()}; }

private:
    using Lista = std::vector<std::unique_ptr<T>>;
    size_t checked(int i) const {
        if (i < 0 || i >= Count())
            throw rtl::EListError("Índice da lista fora dos limites (" + std::to_string(i) + ")");
        return static_cast<size_t>(i);
    }
    Lista items_;
};

}  // namespace quarv
