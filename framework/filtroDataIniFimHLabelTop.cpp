#include "framework/filtroDataIniFimHLabelTop.h"

namespace quarv {

TFrameFiltroDataIniFimHLabelTop::TFrameFiltroDataIniFimHLabelTop(ui::TComponent* AOwner)
    : TframeFiltroDataIniFinH(AOwner) {
    SetBounds(0, 0, 207, 38);
    // The base frame's parts, placed again with the caption above the dates.
    lblData->SetBounds(0, 0, 23, 13);
    lblData->SetCaption("Data");
    edDataINI->SetBounds(0, 16, 93, 21);
    edDataFIN->SetBounds(114, 16, 93, 21);
    lblA->SetBounds(100, 20, 6, 13);
}

}  // namespace quarv
