#pragma once
// The access-code dialog ("Código de acesso") that guards the stock
// adjustments: asked twice when the company's parameters row is created,
// once before an adjustment. The dialog only collects the text; the callers
// keep and compare it through the one password routine (common/Senhas).
#include <string>
#include <string_view>

#include "framework/UnitMDialogo.h"

namespace ui {
class TEdit;
class TLabel;
}  // namespace ui

namespace quarv {

class TFormSenha : public TdlgModelo {
public:
    explicit TFormSenha(ui::TComponent* AOwner = nullptr);

    // With the confirmation the window is 194 pixels high (else 142) and
    // shows "Confirmação" and its edit.
    void SetConfirmar(bool valor);
    bool Confirmar() const { return FConfirmar; }
    // The code typed; with the confirmation asked, a confirmation that
    // differs (exactly) raises "Confirmação de senha não confere".
    std::string GetCodigoAcesso() const;

    ui::TLabel* Label1;
    ui::TEdit* edCodigoAcesso;
    ui::TLabel* lblConfirmacao;
    ui::TEdit* edConfirmacao;

private:
    bool FConfirmar = false;
};

inline constexpr const char* MsgConfirmacaoSenhaNaoConfere = "Confirmação de senha não confere";
inline constexpr const char* MsgCodigoAcessoInvalido = "Código de acesso inválido";

// The stored form of a new access code (the one password routine), asked
// with confirmation. Cancelled: EAbort (the row that asks it is not
// posted); a confirmation that differs raises "Confirmação de senha não
// confere".
std::string PedirNovoCodigoAcesso(ui::TComponent* dono = nullptr);
// Asks the code once and compares it with the stored one (the current or
// the older MD5 form): false when the dialog is cancelled; "Código de
// acesso inválido" when it differs.
bool ConferirCodigoAcesso(std::string_view armazenado, ui::TComponent* dono = nullptr);

}  // namespace quarv
