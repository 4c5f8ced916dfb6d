#pragma once
// A whole-number box: takes digits (and a leading minus), shows its value in
// a display format while it does not have the focus ("00000" gives 00012)
// and the plain number while it is edited. An empty box reads as 0.
#include <cstdint>
#include <string>

#include "platform/ui/StdCtrls.h"

namespace quarv {

class TEdicaoNumero : public ui::TCustomEdit {
public:
    explicit TEdicaoNumero(ui::TComponent* AOwner = nullptr);

    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string_view f);

    bool Vazio() const;
    int64_t Valor() const;
    // Shows the value; with notificar false, OnChange is not raised.
    void SetValor(int64_t v, bool notificar = true);
    void Limpar(bool notificar = true);

protected:
    void TypeChar(char32_t c) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // The text for the value, formatted unless the box is being edited.
    std::string texto(int64_t v, bool editando) const;
    void mostrar(bool editando);
    std::string displayFormat_;
};

}  // namespace quarv
