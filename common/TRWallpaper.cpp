#include "common/TRWallpaper.h"

#include <cstdlib>

namespace quarv {

namespace {
ui::TRect retangulo(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
}  // namespace

std::vector<ui::TRect> PosicoesWallpaper(TTRWallpaperStyle Estilo, int cw, int ch, int pw, int ph, int Offset,
                                         TOffsetMode Modo) {
    std::vector<ui::TRect> r;
    if (pw <= 0 || ph <= 0) return r;
    switch (Estilo) {
    case trwCentered: r.push_back(retangulo((cw - pw) / 2, (ch - ph) / 2, pw, ph)); break;
    case trwTile: {
        // The vertical shift of odd columns, or the horizontal one of odd rows.
        const int c = Modo == omColumns ? Offset - ph : 0;
        const int d = Modo == omRows ? Offset - pw : 0;
        const int n = (std::abs(Offset - pw) + cw) / pw;
        const int m = (std::abs(c) + ch) / ph;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= m; ++j) {
                const int dy = Modo == omColumns && i % 2 ? c : 0;
                const int dx = Modo == omRows && j % 2 ? d : 0;
                r.push_back(retangulo(dx + i * pw, dy + j * ph, pw, ph));
            }
        break;
    }
    case trwStreched: r.push_back(retangulo(0, 0, cw, ch)); break;
    case trwFit:
        if (ch > 0 && static_cast<double>(cw) / ch >= static_cast<double>(pw) / ph) {
            const int w = static_cast<int>(static_cast<double>(ch) / ph * pw);
            r.push_back(retangulo((cw - w) / 2, 0, w, ch));
        } else {
            const int h = static_cast<int>(static_cast<double>(cw) / pw * ph);
            r.push_back(retangulo(0, (ch - h) / 2, cw, h));
        }
        break;
    }
    return r;
}

TTRWallpaper::TTRWallpaper(ui::TComponent* AOwner) : ui::TImage(AOwner) {
    Placements = [this](int w, int h) {
        return PosicoesWallpaper(FStyle, w, h, Picture().Width(), Picture().Height(), FOffset, FOffsetMode);
    };
}

void TTRWallpaper::SetStyle(TTRWallpaperStyle Valor) {
    FStyle = Valor;
    Repaint();
}

void TTRWallpaper::SetOffset(int Valor) {
    FOffset = Valor;
    Repaint();
}

void TTRWallpaper::SetOffsetMode(TOffsetMode Valor) {
    FOffsetMode = Valor;
    Repaint();
}

std::vector<ui::TRect> TTRWallpaper::Posicoes() const { return Placements(Width(), Height()); }

}  // namespace quarv
