#pragma once
// For tests: a connection told the shop's clock as the program tells it, the
// shop in São Paulo (UTC-3, no summer time), for the test's lifetime; the
// session goes back to the server's clock after it.
#include <chrono>

#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"

namespace quarv::teste {

struct TRelogioLojaSaoPaulo {
    db::TIBDatabase& bd;
    explicit TRelogioLojaSaoPaulo(db::TIBDatabase& banco) : bd(banco) {
        RegistrarRelogioLoja([](db::TIBDatabase&) {
            using namespace std::chrono;
            return rtl::TDateTime(duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 +
                                  25569.0 - 3.0 / 24);
        });
        AcertarRelogioLoja(bd);
    }
    ~TRelogioLojaSaoPaulo() {
        RegistrarRelogioLoja({});
        AcertarRelogioLoja(bd, DataHoraServidor(&bd));
    }
    TRelogioLojaSaoPaulo(const TRelogioLojaSaoPaulo&) = delete;
    TRelogioLojaSaoPaulo& operator=(const TRelogioLojaSaoPaulo&) = delete;
};

}  // namespace quarv::teste
