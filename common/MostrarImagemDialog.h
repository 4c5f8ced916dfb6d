#pragma once
// "Imagem": a picture shown fitted in a frame, modally; Esc closes it.
#include "common/MostrarImagem.h"
#include "platform/ui/Forms.h"

namespace ui {
class TPanel;
class TPicture;
class TShape;
}  // namespace ui

namespace quarv {

class TTRWallpaper;

class TdlgMostrarImagem : public ui::TForm {
public:
    explicit TdlgMostrarImagem(ui::TComponent* AOwner = nullptr);
    ui::TPanel* pnlTopo = nullptr;
    ui::TShape* shpMoldura = nullptr;
    TTRWallpaper* imgImagem = nullptr;
};

}  // namespace quarv
