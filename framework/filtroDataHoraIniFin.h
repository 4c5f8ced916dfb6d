#pragma once
// The period filter with hours: "Inicial:" and "Final:", each a date and an
// hour ("hh:nn"); an empty hour is the start of the first day and the end of
// the last one.
#include "framework/filtroDataIniFin.h"

namespace ui {
class TMaskEdit;
}

namespace quarv {

class TFrameFiltroDataHoraIniFin : public TframeFiltroDataIniFin {
public:
    explicit TFrameFiltroDataHoraIniFin(ui::TComponent* AOwner = nullptr);

    ui::TMaskEdit* edHoraINI;
    ui::TMaskEdit* edHoraFIN;

    // The dates as the base validates them, then the hours: "Hora inicial
    // inválida!", "Hora final inválida!", and an end before the start.
    bool Validar(bool PreencherVazias = false, bool NaoExigir = false) override;
    void Limpar() override;

    // Date and hour of each end (0 when its date is empty).
    rtl::TDateTime GetDataHoraInicial() const;
    rtl::TDateTime GetDataHoraFinal() const;
    void SetDataHoraInicial(rtl::TDateTime d);
    void SetDataHoraFinal(rtl::TDateTime d);

private:
    // The hour typed; false when it is no hour (an empty box gives padrao).
    static bool hora(const ui::TMaskEdit& e, rtl::TDateTime padrao, rtl::TDateTime& out);
};

}  // namespace quarv
