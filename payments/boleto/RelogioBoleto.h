#pragma once
// The clock the engine dates its files and titles by: the station's, moved
// by what the program sets while it writes or reads them (the shop's clock,
// on a station kept in another zone).
#include "platform/rtl/DateTime.h"

namespace quarv::boleto {

rtl::TDateTime AgoraBoleto();
// AgoraBoleto's day.
rtl::TDateTime HojeBoleto();

// While it lives, the engine's clock reads `Agora` now and runs on from it,
// in the thread that made it.
class TRelogioBoleto {
public:
    explicit TRelogioBoleto(rtl::TDateTime Agora);
    ~TRelogioBoleto();
    TRelogioBoleto(const TRelogioBoleto&) = delete;
    TRelogioBoleto& operator=(const TRelogioBoleto&) = delete;

private:
    double anterior_;
};

}  // namespace quarv::boleto
