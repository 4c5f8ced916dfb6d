#pragma once
// A text put into an edit as a user puts it: typed key by key, or pasted
// over what the edit holds (the edit takes the focus first, as for a user).
#include <string_view>

#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"

namespace ui::teste {

inline void Digitar(TCustomEdit* e, std::string_view texto, bool colado) {
    e->SetFocus();
    e->SelectAll();
    if (colado) e->SetSelText(texto);
    else TypeText(e, texto);
}

}  // namespace ui::teste
