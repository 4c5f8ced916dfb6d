/*
 * Lays the inherited labels and date boxes out on one line and adds the "a" between them;
 * validation stays that of the base class.
 */
#include "framework/filtroDataIniFinH.h"

namespace quarv {

TframeFiltroDataIniFinH::TframeFiltroDataIniFinH(ui::TComponent* AOwner) : TframeFiltroDataIniFin(AOwner) {
    SetBounds(0, 0, 283, 21);
    // The base frame's parts, placed again on one line.
    lblData->SetAnchors(ui::akLeft | ui::akTop);
    lblData->SetBounds(0, 4, 27, 13);
    // Set on the label itself, so GetCaption still returns "Data" without the colon.
    lblData->SetCaption("Data:");
    lblDataIni->SetCaption("");
    lblDataIni->Hide();
    lblDataFin->Hide();
    edDataINI->SetBounds(60, 0, 101, 21);
    edDataFIN->SetBounds(182, 0, 101, 21);
    lblA = ui::Place<ui::TLabel>(this, this, "lblA", 168, 4, 6, 13, "a");
}

}  // namespace quarv
