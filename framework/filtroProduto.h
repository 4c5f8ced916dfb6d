#pragma once
// The product filter: the product code typed (kept in a text variable of
// the owner) with its description; a frame may be linked as the end of a
// range, which never stays below the start chosen here.
#include <string>
#include <string_view>

#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TDMCadastro;

class TframeFiltroProduto : public ui::TFrame {
public:
    // Creates its own product module (internal mode, inactive products
    // hidden); without the products subsystem nothing is found.
    explicit TframeFiltroProduto(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lblProduto;
    ui::TEdit* edProduto;
    ui::TEdit* edDescProduto;
    ui::TSpeedButton* btnPesqProduto;

    // The owner's variable that always holds the typed code.
    std::string* Produto = nullptr;

    std::string GetProduto() const { return edProduto->Text(); }
    void SetProduto(std::string_view codigo) { edProduto->SetText(codigo); }
    // Shown with ":" unless it already ends with one.
    void SetCaption(std::string_view s);
    // The "up to" frame of a range.
    void SetFrameFinal(TframeFiltroProduto* f) { FFrameFinal = f; }
    void SetOnChange(ui::TNotifyEvent e) { FOnChange = std::move(e); }
    void Limpar() { edProduto->Clear(); }
    void SetFocus();
    void SetEnabled(bool e);

    // F5 and the button: the product search; a chosen product becomes the
    // code (and the end of the range when that is below it).
    void Pesquisar();
    // The product chosen in the search becomes the code; a linked end of the
    // range whose code is below it (as text; empty lowest) takes it too.
    void Escolher(const std::string& codigo);
    TDMCadastro* DataModule() const { return FDataModule; }

private:
    void codigoAlterado();
    TDMCadastro* FDataModule = nullptr;
    TframeFiltroProduto* FFrameFinal = nullptr;
    ui::TNotifyEvent FOnChange;
};

}  // namespace quarv
