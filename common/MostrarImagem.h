#pragma once
// Shows a picture in the "Imagem" window, fitted in a frame, modally; Esc
// closes it.
namespace ui {
class TPicture;
}  // namespace ui

namespace quarv {

void MostrarImagem(const ui::TPicture& Imagem);

}  // namespace quarv
