/*
 * Builds the picture window in code and runs it modally. The constructor lays out the controls and
 * attaches the handlers for Esc and for the remembered position; MostrarImagem creates the window,
 * hands it the picture, waits for it to close and frees it.
 */
#include "common/MostrarImagemDialog.h"

#include "common/Funcoes.h"
#include "common/TRWallpaper.h"
#include "platform/ui/ExtCtrls.h"

namespace quarv {

TdlgMostrarImagem::TdlgMostrarImagem(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgMostrarImagem");
    SetCaption("Imagem");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(632);
    SetClientHeight(433);
    // The form sees keys before the focused control does, so Esc works wherever the focus is.
    KeyPreview = true;
    pnlTopo = ui::Place<ui::TPanel>(this, this, "pnlTopo", ui::alTop);
    pnlTopo->SetHeight(20);
    pnlTopo->SetCaption("Pressione ESC para fechar");
    shpMoldura = ui::Place<ui::TShape>(this, this, "shpMoldura", 4, 24, 624, 405);
    shpMoldura->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    // Inside the frame drawn around it, a pixel in on each side.
    imgImagem = new TTRWallpaper(this);
    imgImagem->SetName("imgImagem");
    imgImagem->SetParent(this);
    // The frame at 4, 24 measuring 624 by 405 gives a picture at 5, 25 measuring 622 by 403,
    // leaving the frame's line uncovered.
    imgImagem->SetBounds(shpMoldura->Left() + 1, shpMoldura->Top() + 1, shpMoldura->Width() - 2,
                         shpMoldura->Height() - 2);
    imgImagem->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    imgImagem->SetStyle(trwFit);
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_ESCAPE) {
            SetModalResult(ui::mrCancel);
            // Zero marks the key as handled, so nothing else acts on it.
            k = 0;
        }
    };
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

void MostrarImagem(const ui::TPicture& Imagem) {
    auto* d = ui::New<TdlgMostrarImagem>(nullptr);
    try {
        d->imgImagem->Picture() = Imagem;
        d->imgImagem->PictureChanged();
        d->ShowModal();
    } catch (...) {
        // The window has no owner to free it, so it is freed here too before the exception goes
        // on.
        ui::Free(d);
        throw;
    }
    ui::Free(d);
}

}  // namespace quarv
