#pragma once
// Field rules switched off while a document's values are written as they
// are (a copy, an import): each handler put aside and put back when the
// holder goes, however the writing ends.
#include <utility>
#include <vector>

#include "platform/db/DB.h"

namespace quarv {

class TRegrasDesligadas {
public:
    TRegrasDesligadas() = default;
    TRegrasDesligadas(const TRegrasDesligadas&) = delete;
    TRegrasDesligadas& operator=(const TRegrasDesligadas&) = delete;
    void desligar(db::TField* f, bool validar, bool mudar) {
        guardadas.push_back({f, validar, mudar, validar ? std::move(f->OnValidate) : nullptr,
                             mudar ? std::move(f->OnChange) : nullptr});
        if (validar) f->OnValidate = nullptr;
        if (mudar) f->OnChange = nullptr;
    }
    ~TRegrasDesligadas() {
        for (auto& g : guardadas) {
            if (g.validar) g.f->OnValidate = std::move(g.v);
            if (g.mudar) g.f->OnChange = std::move(g.m);
        }
    }

private:
    struct TGuardada {
        db::TField* f;
        bool validar, mudar;
        db::TFieldNotifyEvent v, m;
    };
    std::vector<TGuardada> guardadas;
};

}  // namespace quarv
