#pragma once
// The clipboard: a text or a picture. What the program copies is kept here
// and handed to the backend, which puts it on the window system's clipboard
// (the headless backend keeps nothing else); reading gives the last copy.
#include <string>

#include "platform/ui/Graphics.h"

namespace ui {

class TClipboard {
public:
    void SetAsText(const std::string& texto);
    // The text copied last (empty after a picture).
    const std::string& AsText() const { return texto_; }
    // What a paste takes: the window system's text, else the last copy.
    std::string TextoColado() const;
    void Assign(const TPicture& imagem);
    bool HasPicture() const { return !imagem_.Empty(); }
    // The picture copied last (empty after a text).
    const TPicture& Picture() const { return imagem_; }
    void Clear();

private:
    std::string texto_;
    TPicture imagem_;
};

TClipboard& Clipboard();

}  // namespace ui
