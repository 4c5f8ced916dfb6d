/*
 * Keeps the last copy as either text or picture, since storing one empties the other, and passes
 * each change on to the application's backend.
 */
#include "platform/ui/Clipbrd.h"

#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"

namespace ui {

void TClipboard::SetAsText(const std::string& texto) {
    texto_ = texto;
    imagem_.Clear();
    Application().Backend().SetClipboard(texto_, nullptr);
}

// A false answer from the backend discards t, so the paste falls back to texto_.
std::string TClipboard::TextoColado() const {
    std::string t;
    return Application().Backend().ClipboardText(t) ? t : texto_;
}

void TClipboard::Assign(const TPicture& imagem) {
    texto_.clear();
    imagem_ = imagem;
    Application().Backend().SetClipboard({}, &imagem_);
}

void TClipboard::Clear() {
    texto_.clear();
    imagem_.Clear();
    Application().Backend().SetClipboard({}, nullptr);
}

TClipboard& Clipboard() {
    static TClipboard c;
    return c;
}

}  // namespace ui
