#include "framework/BotoesEdicaoPeqFrame.h"

#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFrameBotoesEdicaoPeq::TFrameBotoesEdicaoPeq(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 72, 24);
    auto botao = [this](const char* nome, int x, int tag, const char* dica, const char* glifo,
                        ui::TNotifyEvent TFrameBotoesEdicaoPeq::*evento) {
        auto* b = ui::Place<ui::TSpeedButton>(this, nome, x, 0, 23, 22);
        b->Flat = true;
        b->Tag = tag;
        b->SetHint(dica);
        b->ShowHint = true;
        ui::LoadStockGlyph(b->Glyph(), glifo);
        b->OnClick = [this, evento](ui::TObject* sender) {
            if (this->*evento) (this->*evento)(sender);
        };
        return b;
    };
    btnNovo = botao("btnNovo", 0, 0, "Novo", "add", &TFrameBotoesEdicaoPeq::OnNovoClick);
    btnAlterar = botao("btnAlterar", 24, 1, "Alterar", "open", &TFrameBotoesEdicaoPeq::OnAlterarClick);
    btnExcluir = botao("btnExcluir", 48, 2, "Remover", "remove", &TFrameBotoesEdicaoPeq::OnExcluirClick);
}

}  // namespace quarv
