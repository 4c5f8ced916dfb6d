#include "framework/filtroDataHoraIniFin.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"

namespace quarv {

namespace {
const rtl::TDateTime FimDoDia = rtl::EncodeTime(23, 59, 59, 0);

ui::TMaskEdit* CaixaHora(ui::TFrame* dono, const char* nome, int x, int y) {
    auto* e = new ui::TMaskEdit(dono);
    e->SetName(nome);
    e->SetEditMask("!90:00;1;_");
    e->SetBounds(x, y, 45, 21);
    e->SetParent(dono);
    return e;
}
}  // namespace

TFrameFiltroDataHoraIniFin::TFrameFiltroDataHoraIniFin(ui::TComponent* AOwner) : TframeFiltroDataIniFin(AOwner) {
    SetBounds(0, 0, 212, 61);
    lblData->SetAnchors(ui::akLeft | ui::akTop);
    edHoraINI = CaixaHora(this, "edHoraINI", 167, 16);
    edHoraFIN = CaixaHora(this, "edHoraFIN", 167, 40);
}

bool TFrameFiltroDataHoraIniFin::hora(const ui::TMaskEdit& e, rtl::TDateTime padrao, rtl::TDateTime& out) {
    const std::string t = rtl::Trim(rtl::StringReplace(e.Text(), "_", "", rtl::rfReplaceAll));
    if (t.empty() || t == ":") {
        out = padrao;
        return true;
    }
    return rtl::TryStrToTime(t, out);
}

bool TFrameFiltroDataHoraIniFin::Validar(bool PreencherVazias, bool NaoExigir) {
    bool ok = TframeFiltroDataIniFin::Validar(PreencherVazias, NaoExigir);
    rtl::TDateTime h = 0;
    if (!hora(*edHoraINI, 0, h)) {
        ui::MessageBox("", "Hora inicial inválida!", ui::mtError, ui::mbOK);
        if (edHoraINI->CanFocus()) edHoraINI->SetFocus();
        ok = false;
    }
    if (!hora(*edHoraFIN, FimDoDia, h)) {
        ui::MessageBox("", "Hora final inválida!", ui::mtError, ui::mbOK);
        if (edHoraFIN->CanFocus()) edHoraFIN->SetFocus();
        ok = false;
    }
    if (ok) {
        const rtl::TDateTime ini = GetDataHoraInicial(), fin = GetDataHoraFinal();
        if (ini != 0 && fin != 0 && fin < ini) {
            ui::MessageBox("", "Data final não pode ser inferior à data inicial", ui::mtError, ui::mbOK);
            if (edHoraINI->CanFocus()) edHoraINI->SetFocus();
            ok = false;
        }
    }
    return ok;
}

void TFrameFiltroDataHoraIniFin::Limpar() {
    TframeFiltroDataIniFin::Limpar();
    edHoraINI->SetText("");
    edHoraFIN->SetText("");
}

rtl::TDateTime TFrameFiltroDataHoraIniFin::GetDataHoraInicial() const {
    const rtl::TDateTime d = edDataINI->Vazia() ? 0 : edDataINI->Data();
    rtl::TDateTime h = 0;
    if (d <= 0 || !hora(*edHoraINI, 0, h)) return d;
    return rtl::DateOf(d) + h;
}

rtl::TDateTime TFrameFiltroDataHoraIniFin::GetDataHoraFinal() const {
    const rtl::TDateTime d = edDataFIN->Vazia() ? 0 : edDataFIN->Data();
    rtl::TDateTime h = 0;
    if (d <= 0 || !hora(*edHoraFIN, FimDoDia, h)) return d;
    return rtl::DateOf(d) + h;
}

void TFrameFiltroDataHoraIniFin::SetDataHoraInicial(rtl::TDateTime d) {
    SetDataInicial(rtl::DateOf(d));
    edHoraINI->SetText(d > 0 ? rtl::FormatDateTime("hh:nn", d) : std::string());
}

void TFrameFiltroDataHoraIniFin::SetDataHoraFinal(rtl::TDateTime d) {
    SetDataFinal(rtl::DateOf(d));
    edHoraFIN->SetText(d > 0 ? rtl::FormatDateTime("hh:nn", d) : std::string());
}

}  // namespace quarv
