#pragma once
// For tests of the masks a user's rights put on values: the fields a right
// masks are found from its own setter, never listed by hand. Include only
// from *_test.cpp files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/DB.h"

namespace quarv::teste {

// Runs the setter with the right and without it, and compares the display
// formats of every field of the sets: each field it changes is hidden
// without the right (so that the grid, the edits, a print, a copy and an
// export show its mask alone) and shown with it. Returns the names of those
// fields; none is a failure.
inline std::vector<std::string> ConferirMascarasDoDireito(const std::vector<db::TDataSet*>& conjuntos,
                                                          const std::function<void(bool pode)>& aplicar) {
    auto formatos = [&] {
        std::vector<std::string> r;
        for (db::TDataSet* d : conjuntos)
            for (db::TField* f : d->Fields()) r.push_back(f->DisplayFormat + "\n" + f->EditFormat);
        return r;
    };
    aplicar(true);
    const std::vector<std::string> com = formatos();
    aplicar(false);
    const std::vector<std::string> sem = formatos();
    std::vector<std::string> mascarados;
    size_t i = 0;
    for (db::TDataSet* d : conjuntos)
        for (db::TField* f : d->Fields()) {
            if (com[i] != sem[i]) {
                mascarados.push_back(f->FieldName());
                EXPECT_TRUE(f->ValueHidden()) << f->FieldName() << " without the right: " << f->DisplayFormat;
            }
            ++i;
        }
    aplicar(true);
    i = 0;
    for (db::TDataSet* d : conjuntos)
        for (db::TField* f : d->Fields()) {
            if (com[i] != sem[i]) {
                EXPECT_FALSE(f->ValueHidden()) << f->FieldName() << " with the right";
            }
            ++i;
        }
    EXPECT_FALSE(mascarados.empty()) << "the setter masks nothing";
    return mascarados;
}

}  // namespace quarv::teste
