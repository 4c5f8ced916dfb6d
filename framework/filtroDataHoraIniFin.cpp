/*
 * Extends the date range with an hour box for each end. Validar lets the base class parse the
 * dates into the target variables, then adds the hours to them in place. The GetDataHora and
 * SetDataHora methods work on the boxes directly and leave those variables alone. The initial hour
 * counts from second 00 and the final one to second 59, so the default hours cover whole days.
 */
#include "framework/filtroDataHoraIniFin.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"

namespace quarv {

namespace {

ui::TMaskEdit* CaixaHora(ui::TFrame* dono, const char* nome, int x, int y) {
    auto* e = ui::Place<ui::TMaskEdit>(dono, dono, nome, x, y, 45, 21);
    // The 1 in the mask keeps the colon in Text, and hora counts on it when it asks for five
    // characters.
    e->SetEditMask("!90:00;1;_");
    return e;
}
}  // namespace

TFrameFiltroDataHoraIniFin::TFrameFiltroDataHoraIniFin(ui::TComponent* AOwner) : TframeFiltroDataIniFin(AOwner) {
    SetBounds(0, 0, 212, 61);
    lblData->SetAnchors(ui::akLeft | ui::akTop);
    edHoraINI = CaixaHora(this, "edHoraINI", 167, 16);
    edHoraFIN = CaixaHora(this, "edHoraFIN", 167, 40);
    // Whole days until other hours are typed.
    edHoraINI->SetText("00:00");
    edHoraFIN->SetText("23:59");
}

// The hour typed ("hh:nn") with the seconds given (":00" from the start
// of the minute, ":59" to its end); blanks are no hour.
bool TFrameFiltroDataHoraIniFin::hora(const ui::TMaskEdit& e, const char* segundos, rtl::TDateTime& out) {
    // Trimming comes first, so " 8:00" shrinks to four characters and is refused by its size,
    // while "08:0_" is refused for its blank. "25:00" passes both tests and fails in TryStrToTime.
    const std::string t = rtl::Trim(e.Text());
    if (t.find_first_of(" _") != std::string::npos || t.size() != 5) return false;
    return rtl::TryStrToTime(t + segundos, out);
}

bool TFrameFiltroDataHoraIniFin::Validar(bool, bool) {
    // The dates as typed, none filled, an empty one allowed (0).
    if (!TframeFiltroDataIniFin::Validar(false, true)) return false;
    // The same choice of target as in the base class. With the owner's variable set, the base has
    // just written the date there; otherwise it went to a private field of the base, so the date
    // is read again through the getter.
    rtl::TDateTime& ini = DataInicial ? *DataInicial : horaInicialPropria_;
    rtl::TDateTime& fin = DataFinal ? *DataFinal : horaFinalPropria_;
    if (!DataInicial) ini = GetDataInicial();
    if (!DataFinal) fin = GetDataFinal();
    bool ok = true;
    rtl::TDateTime h = 0;
    // A bad initial hour does not end the method, so one call can report both hours.
    if (!hora(*edHoraINI, ":00", h)) {
        if (edHoraINI->CanFocus()) edHoraINI->SetFocus();
        ui::MessageBox("", "Hora inicial inválida", ui::mtError, ui::mbOK);
        ok = false;
    } else {
        // The date was written afresh in this call, so hours do not pile up when Validar runs
        // again.
        ini += h;
    }
    if (!hora(*edHoraFIN, ":59", h)) {
        if (edHoraFIN->CanFocus()) edHoraFIN->SetFocus();
        ui::MessageBox("", "Hora final inválida", ui::mtError, ui::mbOK);
        ok = false;
    } else {
        fin += h;
    }
    // The base has already compared the dates, so this catches hours out of order within one day,
    // such as 18:00 to 17:30. It is skipped after a bad hour, when one end would lack its time.
    if (ok && fin > 0 && fin < ini) {
        ui::MessageBox("", "Hora final não pode ser inferior a data inicial", ui::mtError, ui::mbOK);
        if (edHoraINI->CanFocus()) edHoraINI->SetFocus();
        ok = false;
    }
    return ok;
}

void TFrameFiltroDataHoraIniFin::Limpar() {
    TframeFiltroDataIniFin::Limpar();
    edHoraINI->SetText("00:00");
    edHoraFIN->SetText("23:59");
}

rtl::TDateTime TFrameFiltroDataHoraIniFin::GetDataHoraInicial() const {
    const rtl::TDateTime d = edDataINI->Vazia() ? 0 : edDataINI->Data();
    rtl::TDateTime h = 0;
    // With a date but no valid hour, the date alone is returned and no message is shown.
    if (d <= 0 || !hora(*edHoraINI, ":00", h)) return d;
    return rtl::DateOf(d) + h;
}

rtl::TDateTime TFrameFiltroDataHoraIniFin::GetDataHoraFinal() const {
    const rtl::TDateTime d = edDataFIN->Vazia() ? 0 : edDataFIN->Data();
    rtl::TDateTime h = 0;
    if (d <= 0 || !hora(*edHoraFIN, ":59", h)) return d;
    return rtl::DateOf(d) + h;
}

void TFrameFiltroDataHoraIniFin::SetDataHoraInicial(rtl::TDateTime d) {
    SetDataInicial(rtl::DateOf(d));
    edHoraINI->SetText(d > 0 ? rtl::FormatDateTime("hh:nn", d) : std::string("00:00"));
}

void TFrameFiltroDataHoraIniFin::SetDataHoraFinal(rtl::TDateTime d) {
    SetDataFinal(rtl::DateOf(d));
    // Seconds are dropped here and read back as 59: an end set to 17:30:10 shows "17:30" and
    // GetDataHoraFinal gives 17:30:59. A zero date brings back the default hour.
    edHoraFIN->SetText(d > 0 ? rtl::FormatDateTime("hh:nn", d) : std::string("23:59"));
}

}  // namespace quarv
