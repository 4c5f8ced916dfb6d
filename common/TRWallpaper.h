#pragma once
// The wallpaper control: a picture drawn centred, tiled (odd rows or odd
// columns shifted by an offset), stretched over the whole control, or
// stretched to the largest rectangle of its own proportions that fits,
// centred. The main window's background and the picture viewer use it.
#include <vector>

#include "common/Parametro.h"
#include "platform/ui/ExtCtrls.h"

namespace quarv {

// Which tiles an offset shifts: odd rows sideways, or odd columns downwards.
enum TOffsetMode { omRows, omColumns };

// Where a picture of pw x ph is drawn in a control of cw x ch, in drawing
// order; nothing without a picture.
std::vector<ui::TRect> PosicoesWallpaper(TTRWallpaperStyle Estilo, int cw, int ch, int pw, int ph, int Offset = 0,
                                         TOffsetMode Modo = omRows);

class TTRWallpaper : public ui::TImage {
public:
    explicit TTRWallpaper(ui::TComponent* AOwner = nullptr);
    TTRWallpaperStyle Style() const { return FStyle; }
    // Sets the style and repaints.
    void SetStyle(TTRWallpaperStyle Valor);
    int Offset() const { return FOffset; }
    void SetOffset(int Valor);
    TOffsetMode OffsetMode() const { return FOffsetMode; }
    void SetOffsetMode(TOffsetMode Valor);
    // The rectangles of the current size and picture.
    std::vector<ui::TRect> Posicoes() const;

private:
    TTRWallpaperStyle FStyle = trwCentered;
    int FOffset = 0;
    TOffsetMode FOffsetMode = omRows;
};

}  // namespace quarv
