#pragma once
// The field window of a card transaction: one typed value the TEF provider
// asks for, with its minimum and maximum length and the keys its kind
// accepts.
#include <string>

#include "payments/tef/CliSiTef.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TPanel;
}  // namespace ui

namespace quarv::pdv {

class TFormEditTef : public ui::TForm {
public:
    explicit TFormEditTef(ui::TComponent* owner = nullptr);
    ui::TPanel* pnlTitulo;
    ui::TEdit* edtResposta;
    ui::TButton* btOK;
    ui::TButton* btRetornar;

    void SetTitulo(const std::string& titulo);
    int TamanhoMinimo = 0;
    int TamanhoMaximo = 19;
    tef::TREZoTEFDCliSiTefOperacaoCampo Operacao = tef::tcString;
    int TipoCampo = 0;
    std::string Resposta() const;
    void SetResposta(const std::string& r);
    // False shows the answer as "*".
    void SetMostrarResposta(bool mostrar);

    void FormShow();
    // A key typed in the window or its controls: dropped (0) when the kind
    // or the length refuses it; Esc closes.
    void FormKeyPress(char32_t& key);
    // OK: refused, the focus back in the field, while the answer is shorter
    // than the minimum.
    void OKClick();
};

}  // namespace quarv::pdv
