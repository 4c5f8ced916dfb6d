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

    // The dates as typed (none filled, an empty one 0, whatever the flags),
    // then the hours added to them, the start's from its first second, the
    // end's to its last: "Hora inicial inválida", "Hora final inválida" (a
    // box with blanks too), and "Hora final não pode ser inferior a data
    // inicial".
    bool Validar(bool PreencherVazias = false, bool NaoExigir = false) override;
    // Both dates emptied, the hours "00:00" and "23:59".
    void Limpar() override;

    // Date and hour of each end (0 when its date is empty).
    rtl::TDateTime GetDataHoraInicial() const;
    rtl::TDateTime GetDataHoraFinal() const;
    void SetDataHoraInicial(rtl::TDateTime d);
    void SetDataHoraFinal(rtl::TDateTime d);

private:
    // The hour typed with the seconds given; false when it is no hour.
    static bool hora(const ui::TMaskEdit& e, const char* segundos, rtl::TDateTime& out);
    rtl::TDateTime horaInicialPropria_ = 0, horaFinalPropria_ = 0;
};

}  // namespace quarv
