/*
 * Builds the small controls the ore windows share: report-menu items, the search button of a code
 * box and a client filter. Menu and button clicks pass through Protegido, so an rtl::Exception
 * raised by the action is shown to the user.
 */
#include "ore/JanelasMinerio.h"

#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "ore/ConsultasQuarv.h"
#include "ore/UnitDados.h"
#include "platform/db/DB.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv::vovozez {

ui::TMenuItem* ItemRelatorio(ui::TPopupMenu* menu, const std::string& nome, const std::string& caption,
                             std::function<void()> acao) {
    auto* i = new ui::TMenuItem(menu->Owner());
    i->SetName(nome);
    i->SetCaption(caption);
    // Without an action OnClick stays unset. Wrapping the empty function would throw
    // std::bad_function_call on a click.
    if (acao) i->OnClick = Protegido(std::move(acao));
    menu->Items().Add(i);
    return i;
}

ui::TSpeedButton* BotaoPesquisa(ui::TWinControl* pai, const std::string& nome, int x, int y, ui::TEdit* caixa,
                                std::function<void()> Pesquisar) {
    auto* b = ui::Place<ui::TSpeedButton>(pai, nome, x, y, 23, 22);
    b->Flat = true;
    b->SetHint("Pesquisar (F5)");
    b->ShowHint = true;
    ui::LoadStockGlyph(b->Glyph(), "search");
    b->OnClick = Protegido(Pesquisar);
    // The handler keeps a bare pointer to the button, so the button must live as long as the box
    // can receive keys.
    caixa->OnKeyDown = [b](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // Zeroing the key marks F5 as handled. A disabled button blocks the shortcut as well.
        k = 0;
        if (b->Enabled()) b->Click();
    };
    return b;
}

TFrameFiltroCampoEstrangeiro* FrameClienteQuarv(ui::TWinControl* pai, ui::TComponent* dono, const char* nome,
                                                const char* rotulo, int x, int y) {
    auto* clientes = ui::New<TDMCliente>(dono, nullptr, true);
    clientes->SetMostrarInativos(true);
    auto* f = ColocarFrame<TFrameFiltroCampoEstrangeiro>(pai, dono, nome, x, y);
    f->Inicializar(rotulo, clientes, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    return f;
}

}  // namespace quarv::vovozez
